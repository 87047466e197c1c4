#pragma once
// The number-format language of the TEXT function, and the decimal rounding that FIXED, DOLLAR and
// TEXT share.
//
// A format has up to four sections separated by ";" (positive; negative; zero; text), each with
// digit placeholders ("0", "#", "?"), the decimal and group characters of the engine's locale,
// "%" (scales by 100), scientific notation ("E+", "E-"), date and time codes (y, m, d, h, s,
// AM/PM, A/P, elapsed [h] [m] [s], fractions of a second), quoted literal text, "\" escapes, "_x"
// (a space), "*x" (a fill, dropped), "@" (the text itself) and "General". Colours, locale tags and
// conditions in brackets are read; conditions choose the section, and a currency tag ("[$€-2]")
// shows its symbol.
#include <cstdint>
#include <string>
#include <string_view>

namespace tsr::TextFunctionFormat {

// The magnitude of value rounded half away from zero to `decimals` decimals (negative: to tens,
// hundreds, ...), as decimal digits: the integer part ("0" for a value below 1) and exactly
// max(decimals, 0) fraction digits. Rounding works on the value's 15 significant digits, as
// spreadsheets do, so 1.005 rounds to 1.01 and 2.675 to 2.68. Value must be finite.
void RoundedDecimal(double value, int32_t decimals, std::string* integerDigits, std::string* fractionDigits);

// The integer digits with the group character after every third digit from the right.
std::u16string GroupDigits(std::string_view digits, char16_t group);

// What FormatNumber answers for a value outside the calendar (a negative number, a day after 9999)
// under date or time codes: no text, but no formula error either (TEXT shows the value's own text).
constexpr int32_t kNotADate = -1;

// A number through the format. Returns 0 and the text, kNotADate, or a formula error code (3,
// "#VALUE!") for a format that cannot be applied: an unterminated escape, mixed date and digit
// codes, a value that is not finite.
int32_t FormatNumber(double value, std::u16string_view format, bool date1904, std::u16string* out);

// A text through the format: its text section ("@" stands for the text), or the text unchanged
// when the format has none.
int32_t FormatText(std::u16string_view text, std::u16string_view format, std::u16string* out);
// Whether the format may have a text section (it holds an "@" or four sections), without parsing it.
bool MayHaveTextSection(std::u16string_view format);
// Whether the format has a text section that shows nothing (";;;", "0;-0;0;"): a text under it is
// not shown at all.
bool HidesText(std::u16string_view format);

}  // namespace tsr::TextFunctionFormat
