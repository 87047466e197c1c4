#include "exchange/VtDocument.h"

#include "Classes/BuildConfiguration.h"

namespace tsr {

bool VtDocument::isLoopwayScheme(const String* scheme) {
    if (!scheme) return false;
    return scheme->u16() == EditAndReturnURLScheme()->u16();
}

}  // namespace tsr
