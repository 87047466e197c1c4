#pragma once
// printf-style formatting in the C locale, whatever the machine's locale is (the process's
// setlocale and the calling thread's own uselocale are both left as they were).
#include <string>

namespace tsr::format {

std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::u16string PrintfU16(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Parses the longest decimal prefix ("  -1.5e3xyz" -> -1500) in the C locale; 0.0 when there is none.
// Grammar: C white space, an optional sign, digits with an optional '.' and fraction (at least one
// digit in all), then an optional exponent that is taken only when digits follow the 'e'. Only
// these decimal forms count: "inf", "nan" and hexadecimal are not numbers here. A value beyond the
// double range gives +/-HUGE_VAL, one below it 0, as strtod does.
// *consumed (when given) receives the number of characters used, 0 when nothing parsed.
double ParseDouble(std::u16string_view text, size_t* consumed = nullptr);

}  // namespace tsr::format
