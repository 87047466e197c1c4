#pragma once
// The application's table of user-visible texts ("Tsr_Localizable"). The engine asks it by key;
// a key without an entry answers nothing and the caller shows the key itself.
#include <optional>
#include <string_view>

namespace tsr::stringtable {

// The English text for key, or nothing when the table has no entry for it.
std::optional<std::u16string_view> Lookup(std::u16string_view key);

}  // namespace tsr::stringtable
