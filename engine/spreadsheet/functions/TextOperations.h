#pragma once
// The text work of the string functions, on plain UTF-16 texts so that it can be used (and tested)
// apart from argument handling. Counts and positions are UTF-16 code units; positions given on the
// sheet are 1-based. Operations that can fail answer 0 or a formula error code
// (WorksheetError::ErrorValue) and leave their output alone on failure.
#include <cstdint>
#include <string>
#include <string_view>

namespace tsr::TextOperations {

// The longest text a formula may produce.
inline constexpr size_t kMaxTextLength = 32767;

// A count or position argument as a whole number: truncated toward zero, saturating, NaN as 0.
int64_t WholeNumber(double value);

// The first / last `count` units; a negative count is an error, a count past the length keeps all.
int32_t Left(std::u16string* text, double count);
int32_t Right(std::u16string* text, double count);
// `count` units from the 1-based `start`; a start below 1 or a negative count is an error.
int32_t Mid(std::u16string* text, double start, double count);
// `count` units from the 1-based `start` replaced by `replacement`; a start past the end appends.
int32_t Replace(std::u16string* text, double start, double count, std::u16string_view replacement);
// Every occurrence of `sought` (left to right, not overlapping) replaced, or with `instance` > 0
// only that occurrence. An empty sought text changes nothing. Instance must be 0 (all) or above.
int32_t Substitute(std::u16string* text, std::u16string_view sought, std::u16string_view replacement, int64_t instance);
// The text `times` times; negative counts and results beyond kMaxTextLength are errors.
int32_t Rept(std::u16string* out, std::u16string_view text, double times);
// The character of a code 1 to 255 (Latin-1).
int32_t Char(std::u16string* out, double code);
// ROMAN: a whole number (truncated) from 0 to 3999 in Roman numerals; form 0 is the classic form
// (subtracting I from V and X, X from L and C, C from D and M), forms 1 to 4 allow each further
// subtraction one step more (form 1 also VL, VC, LD, LM; 2 IL, IC, XD, XM; 3 VD, VM; 4 ID, IM),
// so 499 is CDXCIX, LDVLIV, XDIX, VDIV, ID. "#VALUE!" for a number or form outside them.
int32_t Roman(std::u16string* out, double number, double form);
// ASC: full-width (double-byte) letters, digits and signs as their half-width forms, the
// ideographic space as a space, and katakana as half-width katakana (a voiced one as its kana and a
// separate voicing mark: "ガ" is "ｶﾞ"). Katakana without a half-width form (the small "ヮ", "ヵ",
// "ヶ", the old "ヰ", "ヱ"), hiragana and every other character stay as they are.
std::u16string Asc(std::u16string_view text);
// BAHTTEXT: the amount, rounded to the satang (a hundredth), in Thai words of baht ("บาท") and
// satang ("สตางค์"), "ถ้วน" after the baht where there are no satang; "ลบ" before a negative
// amount. "#NUM!" for an amount past 10^15 or not finite.
int32_t BahtText(std::u16string* out, double amount);
// Removes the control characters 0 to 31.
void Clean(std::u16string* text);
// Removes leading and trailing spaces (U+0020) and reduces inner runs of spaces to one.
void Trim(std::u16string* text);
// The first letter of each word upper case, every other letter lower case; any non-letter ends a
// word. Full Unicode letters and case mapping.
std::u16string Proper(std::u16string_view text);

// The FIXED text: the number rounded half away from zero to `decimals` (clamped to -127..127;
// negative rounds to tens, hundreds, ...), "." as the decimal point and, unless noCommas, "," between
// groups of three digits.
std::u16string FixedFormat(double number, double decimals, bool noCommas);
// The number rounded as FIXED rounds it, for the currency text of DOLLAR; sets *places to the
// decimals to show (0 for negative decimals).
double DollarRound(double number, double decimals, int32_t* places);

// True when the text is too long to be a formula result.
inline bool TooLong(const std::u16string& text) { return text.size() > kMaxTextLength; }

}  // namespace tsr::TextOperations
