#pragma once
// convert to .ppt: a binary slide show saved again through the records it was read into, written
// to a temporary file that replaces the target only when complete. A protected slide show stays
// protected with the password it was opened with. Nothing else becomes a .ppt: a presentation
// package holds no slide-show records to save.
#include <string>

namespace tsr {

struct CommandLine;

namespace PPTConvert {

// Whether the output is a binary slide show (.ppt), which this road alone writes.
bool IsSlideShowOutput(const std::string& out);
// Reports its failures on one line each and answers the exit status.
int Convert(const CommandLine& commandLine, const std::string& in, const std::string& out);

}  // namespace PPTConvert
}  // namespace tsr
