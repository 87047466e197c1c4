#pragma once
// Locale-aware comparison, Unicode case mapping and character classes.
#include <cstdint>
#include <string>
#include <string_view>

namespace tsr::text {

// Collation for the current locale (the process's default ICU locale): negative, 0 or positive.
int LocalizedCompare(std::u16string_view a, std::u16string_view b);
int LocalizedCaseInsensitiveCompare(std::u16string_view a, std::u16string_view b);
// Full Unicode case mapping (lengths may change, e.g. U+00DF -> "SS").
std::u16string ToUpper(std::u16string_view text);
std::u16string ToLower(std::u16string_view text);
std::u16string Capitalize(std::u16string_view text);  // first letter of each word upper, the rest lower
// Simple one-to-one case folding of a single code unit, for searches whose match length
// must equal the sought text's length.
char16_t FoldCase(char16_t c);
bool IsLetter(uint32_t codePoint);
bool IsDigit(uint32_t codePoint);
bool IsWhiteSpace(uint32_t codePoint);
bool IsAlphanumeric(uint32_t codePoint);
bool IsPunctuation(uint32_t codePoint);
bool IsUpper(uint32_t codePoint);
bool IsLower(uint32_t codePoint);
// Sets the locale used by LocalizedCompare ("en_US", "de_DE", ...); for tests and start-up.
void SetCurrentLocale(const char* localeId);
const char* CurrentLocale();

}  // namespace tsr::text
