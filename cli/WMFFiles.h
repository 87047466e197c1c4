#pragma once
// What `tessary info` shows of a Windows metafile.
#include <string>

namespace tsr {

// Prints the header kind, the bounding box (placeable files) and each record's function on
// standard output; false, after saying why on standard error, when the file gives no metafile.
bool PrintWMFInfo(const std::string& path);

}  // namespace tsr
