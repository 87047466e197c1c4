#pragma once
// The text records that a shape's text box and the slide list's text both hold, made from the
// record type of the header read: a text header, characters or bytes atom also becomes the
// read-write state's current one (and clears what it replaces), so that the style atom after it
// knows how many characters its runs cover.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class MSOfficeRecordBase;

// None for a type neither list holds; context may be anything, only a PPTReadWriteHelper is told.
Ref<MSOfficeRecordBase> PPTMakeSharedTextRecord(uint16_t recType, Object* context);

}  // namespace tsr
