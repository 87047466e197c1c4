#pragma once
// A document of the application's own edit-and-return exchange. For now only its URL scheme test:
// the exchange itself is yet to come.
#include "platform/foundation/String.h"

namespace tsr {

class VtDocument : public Object {
public:
    // True when the scheme is exactly the exchange's configured scheme (case counts).
    static bool isLoopwayScheme(const String* scheme);
};

}  // namespace tsr
