#pragma once
// The presentation screens' user-visible texts: a key of the application's string table, or the
// key itself where the table has no entry.
#include <optional>
#include <string_view>

#include "platform/foundation/StringTable.h"

namespace tsr {

inline Ref<String> presentationText(const char16_t* key) {
    if (std::optional<std::u16string_view> text = stringtable::Lookup(key)) return String::create(*text);
    return String::literal(key);
}

}  // namespace tsr
