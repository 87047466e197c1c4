#pragma once
// What `tessary info` shows of an enhanced metafile.
#include <string>

namespace tsr {

// Prints the header kind, its bounds and frame, a warning for each header field out of its usual
// range, and each record's type and size as the file frames it on standard output; false, after
// saying why on standard error, when the file gives no metafile header.
bool PrintEMFInfo(const std::string& path);

}  // namespace tsr
