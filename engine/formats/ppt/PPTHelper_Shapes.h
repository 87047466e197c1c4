#pragma once
// What the builders of new shape records share between their sources.
#include "platform/foundation/Object.h"

namespace tsr {

class PPTOfficeArtClientTextbox;
class PPTRecordBase;

namespace PPTHelper {

// Appends the record to the text box in a choice child of the record's own header.
void appendTextClientRecord(PPTOfficeArtClientTextbox* box, Ref<PPTRecordBase> record);

}  // namespace PPTHelper
}  // namespace tsr
