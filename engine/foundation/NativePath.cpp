#include "engine/foundation/NativePath.h"

#include "platform/foundation/String.h"

namespace tsr {

std::optional<std::string> NativePath(const String* path) {
    if (!path || path->empty()) return std::nullopt;
    if (path->view().find(u'\0') != std::u16string_view::npos) return std::nullopt;
    return path->toUTF8();
}

}  // namespace tsr
