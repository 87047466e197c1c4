#include "engine/formats/xlsx/XLSXHelper.h"

namespace tsr::XLSXHelper {

// Ids below 50 are the built-in codes; a workbook's own codes follow them directly.
uint32_t GetFirstCustomNumFmtIndex() { return 50; }

}  // namespace tsr::XLSXHelper
