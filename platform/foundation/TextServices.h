#pragma once
// Locale-aware comparison, Unicode case mapping and character classes.
#include <cstdint>
#include <string>
#include <string_view>

namespace tsr::text {

// Collation for the current locale (the process's default ICU locale, or en_US when the machine is
// set to the C/POSIX locale, whose collation orders by code): negative, 0 or positive.
// The case-insensitive form still tells accents apart ("e" sorts before "é"). Safe from any thread.
int LocalizedCompare(std::u16string_view a, std::u16string_view b);
int LocalizedCaseInsensitiveCompare(std::u16string_view a, std::u16string_view b);
// A key equal for two texts exactly when LocalizedCaseInsensitiveCompare finds them equal in the
// current locale, so that such matches can be looked up in a hash table instead of compared one by
// one. Keys from different locales do not mix: keep CurrentLocale() beside them.
std::string LocalizedCaseInsensitiveKey(std::u16string_view text);
// A key whose byte order (std::string's <) is LocalizedCompare's order in the current locale, so
// that a sort of many texts works each text's collation out once rather than at every comparison.
std::string LocalizedSortKey(std::u16string_view text);
// Whether LocalizedCompare / LocalizedCaseInsensitiveCompare find the texts equal, with the same
// answers, but without building the locale's collators where the answer is known: the same units
// are always equal, and where the locale collates as the root does (English, and so the C/POSIX
// machine), two ASCII texts are equal exactly when their units are the same once the controls the
// collation ignores are left out (letter case aside for the case-insensitive form). Building a
// collator loads megabytes of collation data, which a file's stream lookup by name (names such as
// "\x05SummaryInformation") would otherwise pay for.
bool LocalizedEqual(std::u16string_view a, std::u16string_view b);
bool LocalizedCaseInsensitiveEqual(std::u16string_view a, std::u16string_view b);
// Full Unicode case mapping (lengths may change, e.g. U+00DF -> "SS"), the same in every locale.
std::u16string ToUpper(std::u16string_view text);
std::u16string ToLower(std::u16string_view text);
// The first character of each word in title case, the rest lower case; words are separated by
// white space only ("o'neil" -> "O'neil").
std::u16string Capitalize(std::u16string_view text);
// Simple one-to-one case folding of a single code unit, for searches whose match length
// must equal the sought text's length. The ASCII units, most of what documents hold, are
// answered inline.
char16_t FoldCaseBeyondASCII(char16_t c);
inline char16_t FoldCase(char16_t c) {
    if (c < 0x80) return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
    return FoldCaseBeyondASCII(c);
}
// Where folded (each unit already passed through FoldCase, not empty) first occurs in text
// under FoldCase at or after start; npos when it does not.
size_t FindFolded(std::u16string_view text, std::u16string_view folded, size_t start = 0);
// Equality under FoldCase, unit by unit: the same answer in every locale.
bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b);
// Character classes by Unicode general category, as the platform's character sets define them.
bool IsLetter(uint32_t codePoint);  // L* and M* (combining marks count as letters)
bool IsDigit(uint32_t codePoint);  // Nd
bool IsWhiteSpace(uint32_t codePoint);  // the White_Space property: spaces, tabs and line ends
bool IsAlphanumeric(uint32_t codePoint);  // L*, M* and N*
bool IsPunctuation(uint32_t codePoint);  // P*
bool IsUpper(uint32_t codePoint);  // Lu and Lt
bool IsLower(uint32_t codePoint);  // Ll
// Sets the locale used by LocalizedCompare ("en_US", "de_DE", ...); for tests and start-up.
// Null or "" returns to the machine's locale.
void SetCurrentLocale(const char* localeId);
// The current locale's decimal and grouping separators (first code unit of each); '.' and ','
// when the locale gives none.
char16_t DecimalSeparator();
char16_t GroupingSeparator();
// The pointer stays valid for the life of the process.
const char* CurrentLocale();

}  // namespace tsr::text
