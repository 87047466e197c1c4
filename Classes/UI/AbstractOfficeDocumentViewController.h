#pragma once
// The editors' base controller. The document wrapper knows its editor only under this type and
// tells it to close once the wrapper has closed; the editors define what closing does.
#include "platform/foundation/Object.h"

namespace tsr {

class AbstractOfficeDocumentViewController : public Object {
public:
    virtual void closeSheet() {}
};

}  // namespace tsr
