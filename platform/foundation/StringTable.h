#pragma once
// The application's table of user-visible texts ("Tsr_Localizable"). The engine asks it by key;
// a key without an entry answers nothing and the caller shows the key itself.
#include <optional>
#include <string_view>

namespace tsr::stringtable {

// The English text for key, or nothing when the table has no entry for it.
std::optional<std::u16string_view> Lookup(std::u16string_view key);

// The application's named tables: "Tsr_Localizable" (the table above) and "Calcora_functions"
// (the worksheet functions' help texts, StringTable_Functions.cpp). Nothing for another table or
// a key the table lacks.
inline constexpr std::u16string_view kLocalizableTable = u"Tsr_Localizable";
inline constexpr std::u16string_view kFunctionHelpTable = u"Calcora_functions";
std::optional<std::u16string_view> Lookup(std::u16string_view table, std::u16string_view key);

}  // namespace tsr::stringtable
