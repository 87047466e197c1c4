#pragma once
// What `tessary info` shows of an enhanced metafile.
#include <string>

namespace tsr {

// Prints the header kind, its bounds and frame, and each record's type on standard output; false,
// after saying why on standard error, when the file gives no metafile header.
bool PrintEMFInfo(const std::string& path);

}  // namespace tsr
