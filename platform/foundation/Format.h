#pragma once
// printf-style formatting in the C locale, whatever the machine's locale is.
#include <string>

namespace tsr::format {

std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::u16string PrintfU16(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Parses the longest decimal prefix ("  -1.5e3xyz" -> -1500) in the C locale; 0.0 when there is none.
// *consumed (when given) receives the number of characters used, 0 when nothing parsed.
double ParseDouble(std::u16string_view text, size_t* consumed = nullptr);

}  // namespace tsr::format
