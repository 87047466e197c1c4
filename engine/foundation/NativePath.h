#pragma once
// Engine paths are UTF-16 strings; the file system takes UTF-8 C strings.
#include <optional>
#include <string>

namespace tsr {

class String;

// The UTF-8 form of a path; nothing for a null or empty path, or one holding
// U+0000, which a C string would silently cut into a different path.
std::optional<std::string> NativePath(const String* path);

}  // namespace tsr
