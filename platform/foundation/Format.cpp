#include "platform/foundation/Format.h"

#include <locale.h>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "platform/foundation/Utf.h"

namespace tsr::format {
namespace {

locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// Switches this thread to the C locale for the guard's life, whatever setlocale chose for the
// process: the decimal point of "%f" and strtod must not follow the user's language.
class CLocaleScope {
public:
    CLocaleScope() : m_previous(uselocale(cLocale())) {}
    ~CLocaleScope() { uselocale(m_previous); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_previous;
};

std::string formatList(const char* format, va_list args) {
    if (!format) return {};
    CLocaleScope scope;
    char buffer[256];
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (needed < 0) return {};
    if (static_cast<size_t>(needed) < sizeof buffer) return std::string(buffer, static_cast<size_t>(needed));
    std::string out(static_cast<size_t>(needed) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(needed));
    return out;
}

bool isSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

std::string Printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out = formatList(format, args);
    va_end(args);
    return out;
}

std::u16string PrintfU16(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string out = formatList(format, args);
    va_end(args);
    return utf::decodeUTF8Lossy(out);
}

double ParseDouble(std::u16string_view text, size_t* consumed) {
    if (consumed) *consumed = 0;
    // Find the longest prefix of the form [space][sign]digits[.digits][e[sign]digits] (at least
    // one mantissa digit), then let the C library convert exactly that: the conversion rounds
    // correctly, and it can no longer see "inf", "nan" or hexadecimal forms.
    size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    std::string number;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) number.push_back(static_cast<char>(text[i++]));
    size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) {
        number.push_back(static_cast<char>(text[i++]));
        ++digits;
    }
    if (i < text.size() && text[i] == u'.') {
        size_t j = i + 1;
        std::string fraction = ".";
        while (j < text.size() && isDigit(text[j])) fraction.push_back(static_cast<char>(text[j++]));
        if (digits > 0 || fraction.size() > 1) {
            digits += fraction.size() - 1;
            number += fraction;
            i = j;
        }
    }
    if (digits == 0) return 0.0;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-')) exponent.push_back(static_cast<char>(text[j++]));
        const size_t firstDigit = j;
        while (j < text.size() && isDigit(text[j])) exponent.push_back(static_cast<char>(text[j++]));
        if (j > firstDigit) {
            number += exponent;
            i = j;
        }
    }
    const double value = strtod_l(number.c_str(), nullptr, cLocale());
    if (consumed) *consumed = i;
    return value;
}

}  // namespace tsr::format
