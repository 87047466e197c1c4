#pragma once
// Fixed-width decimal fields of the date texts the services send.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tsr {

// The count digits at text[at] as a number; false when one is not a digit or the text is short.
inline bool CloudReadDigits(const std::string& text, size_t at, size_t count, int32_t& value) {
    if (at + count > text.size()) return false;
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// The same over text as the JSON readers hold it, without making a narrow copy first.
inline bool CloudReadDigits(std::u16string_view text, size_t at, size_t count, int32_t& value) {
    if (at + count > text.size()) return false;
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < u'0' || text[i] > u'9') return false;
        value = value * 10 + (text[i] - u'0');
    }
    return true;
}

}  // namespace tsr
