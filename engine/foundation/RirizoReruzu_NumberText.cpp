// Number text: integers and doubles written with printf-style formats in the C locale and then,
// where asked, given the engine's decimal separator; parsing with that separator; thousands
// separators; and the machine's default separators.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/foundation/NumericConversion.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/TextServices.h"

namespace tsr::RirizoReruzu {

namespace {


bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// True when the format holds exactly one conversion, its letter one of `letters`, with at most
// `maxLength` length modifiers from `lengths`, flags, and width and precision of at most four
// digits ('*' would read an argument we do not pass). "%%" is plain text. Formats reach us as
// strings, and a conversion that does not match the one argument is undefined behaviour.
bool IsSingleConversionFormat(std::string_view format, std::string_view letters, std::string_view lengths,
                              int maxLength) {
    int conversions = 0;
    size_t i = 0;
    auto digits = [&] {
        size_t start = i;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i;
        return i - start <= 4;
    };
    while (i < format.size()) {
        if (format[i++] != '%') continue;
        if (i < format.size() && format[i] == '%') {
            ++i;
            continue;
        }
        while (i < format.size() && std::string_view("-+ #0").find(format[i]) != std::string_view::npos) ++i;
        if (!digits()) return false;
        if (i < format.size() && format[i] == '.') {
            ++i;
            if (!digits()) return false;
        }
        int lengthCount = 0;
        while (i < format.size() && lengths.find(format[i]) != std::string_view::npos) {
            ++i;
            if (++lengthCount > maxLength) return false;
        }
        if (i >= format.size() || letters.find(format[i]) == std::string_view::npos) return false;
        ++i;
        ++conversions;
    }
    return conversions == 1;
}

std::u16string FormatInt(const String* format, int32_t value) {
    if (!format) return {};
    const std::string f = format->toUTF8();
    if (!IsSingleConversionFormat(f, "diuxXoc", "h", 2)) return {};
    return format::PrintfU16(f.c_str(), value);
}

std::u16string FormatDouble(const std::string& format, double value) {
    if (!IsSingleConversionFormat(format, "fFeEgGaA", "l", 1)) return {};
    return format::PrintfU16(format.c_str(), value);
}

void Localize(std::u16string& text) {
    const char16_t separator = get_cDecimalSeparator();
    if (separator == u'.') return;
    for (char16_t& c : text) {
        if (c == u'.') c = separator;
    }
}

void SetTarget(MutableString* target, std::u16string text, bool localize) {
    if (!target) return;
    if (localize) Localize(text);
    target->setString(text);
}

// Powers of ten that are exact doubles, as far as the rounding below scales.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9, 1e10,
                                        1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20};
constexpr int32_t kMostExactPlaces = 20;
constexpr double kTwoTo52 = 4503599627370496.0;
constexpr double kTwoTo63 = 9223372036854775808.0;
constexpr double kFewestPlacesByDigitsBelow = 131072.0;  // 2^17

// 10^0 to 10^20 as 128-bit wholes.
constexpr unsigned __int128 WidePowerOfTen(int32_t n) {
    unsigned __int128 p = 1;
    for (int32_t i = 0; i < n; ++i) p *= 10;
    return p;
}
constexpr unsigned __int128 kTenToThe19 = WidePowerOfTen(19);

// Written from the right into a buffer and appended at once: a unit at a time, the string's
// growth checks cost more than the digits (every number a sheet shows comes through here).
void AppendDigits(std::u16string& out, uint64_t magnitude, bool negative, int32_t places, char16_t point) {
    // 20 digits of a 64-bit magnitude or places + 1 of them, a point and a sign.
    char16_t text[kMostExactPlaces + 24];
    char16_t* start = std::end(text);
    int32_t count = 0;
    do {
        if (count == places && places > 0) *--start = point;
        *--start = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
        ++count;
    } while (magnitude != 0 || count <= places);
    if (negative) *--start = u'-';
    out.append(start, std::end(text));
}

// The text of "%.Nf" (N = places, none when negative) for Round(value, places), without the C
// formatter where its answer is known. Round scales by 10^N, nudges by a half and truncates to a
// whole W, and gives back W / 10^N. While |W| < 2^52 that quotient's double is within
// |W| * 2^-53 * 10^-N < half a unit of its last place of the exact W / 10^N, so "%.Nf", which
// rounds the double's exact value to N places, writes W's own digits. A whole number from 2^52
// on is left as it is by Round, and "%.0f" writes its exact digits. Anything else (not finite,
// beyond these bounds, more places than the scale has exact powers) answers false, having
// written nothing.
bool AppendRoundedFixed(std::u16string& out, double value, int32_t places, char16_t point) {
    if (places < 0) places = 0;
    if (places > kMostExactPlaces) return false;
    const double scaled = places >= 1 ? value * kExactPowersOfTen[places] : value;
    const double size = std::fabs(scaled);
    if (!(size < kTwoTo52)) {
        if (places != 0 || !(size < kTwoTo63)) return false;
        const int64_t whole = static_cast<int64_t>(value);
        AppendDigits(out, whole < 0 ? 0 - static_cast<uint64_t>(whole) : static_cast<uint64_t>(whole), whole < 0, 0,
                     point);
        return true;
    }
    const double nudged = scaled + (scaled > 0.0 ? 0.5 : -0.5);
    const int64_t whole = static_cast<int64_t>(nudged);
    const uint64_t magnitude = whole < 0 ? 0 - static_cast<uint64_t>(whole) : static_cast<uint64_t>(whole);
    if (magnitude >= (uint64_t(1) << 52)) return false;
    AppendDigits(out, magnitude, whole < 0, places, point);
    return true;
}

// The text "%.Nf" (N = places, 0 to 20) writes for a finite value whose scaled magnitude
// |value| * 10^N is 2^52 or more, which Round therefore leaves as it is; false, having written
// nothing, for anything else. The C formatter writes the exact binary value rounded to N places,
// half to even; so does this: the value is M * 2^E, M * 10^N (under 2^120) shifted right by -E is
// the scaled value's whole part and the bits shifted out its fraction. (The scaled magnitude's
// bound keeps -E under 69; a whole value from 2^63 on is left to the C formatter.)
bool AppendExactFixed(std::u16string& out, double value, int32_t places, char16_t point) {
    if (places < 0 || places > kMostExactPlaces || !std::isfinite(value)) return false;
    const double scaled = places >= 1 ? value * kExactPowersOfTen[places] : value;
    if (!(std::fabs(scaled) >= kTwoTo52)) return false;
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int32_t biased = static_cast<int32_t>((bits >> 52) & 0x7FF);
    const uint64_t fraction = bits & ((uint64_t(1) << 52) - 1);
    const uint64_t mantissa = biased == 0 ? fraction : fraction | (uint64_t(1) << 52);
    const int32_t exponent = (biased == 0 ? 1 : biased) - 1075;
    if (exponent >= 0) {
        if (!(std::fabs(value) < kTwoTo63)) return false;
        AppendDigits(out, mantissa << exponent, negative, 0, point);
        if (places > 0) {
            out.push_back(point);
            out.append(size_t(places), u'0');
        }
        return true;
    }
    const int32_t shift = -exponent;
    if (shift > 100) return false;
    const unsigned __int128 exact = static_cast<unsigned __int128>(mantissa) * WidePowerOfTen(places);
    unsigned __int128 whole = exact >> shift;
    const unsigned __int128 rest = exact - (whole << shift);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
    // Two 64-bit halves of at most 19 digits each, written from the right.
    char16_t text[2 * 20 + 4];
    char16_t* start = std::end(text);
    int32_t count = 0;
    uint64_t low = static_cast<uint64_t>(whole % kTenToThe19);
    uint64_t high = static_cast<uint64_t>(whole / kTenToThe19);
    do {
        if (count == places && places > 0) *--start = point;
        if (count == 19) {
            low = high;
            high = 0;
        }
        *--start = static_cast<char16_t>(u'0' + low % 10);
        low /= 10;
        ++count;
    } while (low != 0 || high != 0 || count <= places);
    if (negative) *--start = u'-';
    out.append(start, std::end(text));
    return true;
}

// The fewest places (up to ten) that show the value, rounded to ten places, within 10^-11. The
// places are found by rounding, as the text is written: a value a hair below a shorter decimal
// (0.29 is 0.28999...) or one whose rounding carries (1868.99999999999 shows as 1869) is shown
// without the trailing zeros that truncating would have asked for.
int32_t FewestPlaces(double value) {
    const double whole = RoundDown(value, 0);
    if (value - whole == 0.0) return 0;
    // Below 2^17 the value rounded to ten places is W / 10^10 for the whole W that rounding
    // makes, and the search below stops at W's last non-zero digit: there q is the double of the
    // same decimal as r, so the two are equal, and any fewer places give a decimal at least
    // 10^-10 away, which the doubles' spacing here (at most 2^-35) cannot bring within 10^-11.
    if (std::fabs(value) < kFewestPlacesByDigitsBelow) {
        const double scaled = value * kExactPowersOfTen[10];
        const int64_t rounded = static_cast<int64_t>(scaled + (scaled > 0.0 ? 0.5 : -0.5));
        uint64_t units = rounded < 0 ? 0 - static_cast<uint64_t>(rounded) : static_cast<uint64_t>(rounded);
        if (units == 0) return 0;
        int32_t places = 10;
        while (places > 0 && units % 10 == 0) {
            units /= 10;
            --places;
        }
        return places;
    }
    const double r = Round(value, 10);
    for (int32_t p = 0; p <= 9; ++p) {
        const double m = kPowersOfTen[p];
        const double q = std::round(r * m) / m;
        if (r - 1e-11 <= q && q <= r + 1e-11) return p;
    }
    return 10;
}

}  // namespace

void GetDefaultLocalSettings(char16_t* dateSeparator1, char16_t* dateSeparator2, char16_t* decimalSeparator,
                             char16_t* thousandSeparator, char16_t* listSeparator) {
    // 10 October 2004 in the short date style: the separator is whatever follows the first digits.
    calendar::DateFields fields;
    fields.year = 2004;
    fields.month = 10;
    fields.day = 10;
    const std::u16string shortDate = calendar::FormatDate(calendar::DateFromFields(fields, true),
                                                          calendar::Style::Short, calendar::Style::None, true);
    DeriveLocalSettings(shortDate, text::DecimalSeparator(), text::GroupingSeparator(), dateSeparator1, dateSeparator2,
                        decimalSeparator, thousandSeparator, listSeparator);
}

void FormatIntString_(ObjectRef* holder, const String* format, int32_t value) {
    const Ref<String> text = String::create(FormatInt(format, value));
    SetStringEx_(holder, text.get());
}

void FormatIntStringLiteral_(ObjectRef* holder, const String* format, int32_t value) {
    FormatIntString_(holder, format, value);
}

Ref<MutableString> IntString(const String* format, int32_t value) {
    return MutableString::create(FormatInt(format, value));
}

Ref<MutableString> IntStringLiteral(const String* format, int32_t value) { return IntString(format, value); }

void IntToString_(ObjectRef* holder, int32_t value, int32_t digits) {
    const char* format;
    switch (digits) {
        case 0: format = "%d"; break;
        case 1: format = "%01d"; break;
        case 2: format = "%02d"; break;
        default: return;
    }
    const Ref<String> text = String::create(format::PrintfU16(format, value));
    SetStringEx_(holder, text.get());
}

Ref<MutableString> IntToString(int32_t value, int32_t digits) {
    if (digits < 0 || digits > 2) return nullptr;
    ObjectRef holder;
    IntToString_(&holder, value, digits);
    return holder.TakeMutableStr();
}

double DoubleValue(const String* string) {
    if (!string) return 0.0;
    std::u16string text = string->u16();
    const char16_t separator = get_cDecimalSeparator();
    if (separator != u'.') {
        for (char16_t& c : text) {
            if (c == separator) c = u'.';
        }
    }
    return format::ParseDouble(text);
}

void FormatDoubleStringEx_(MutableString* target, const String* format, double value, bool localize) {
    if (!target) return;
    SetTarget(target, format ? FormatDouble(format->toUTF8(), value) : std::u16string(), localize);
}

void FormatDoubleStringLiteralEx(MutableString* target, const String* format, double value, bool localize) {
    FormatDoubleStringEx_(target, format, value, localize);
}

void AppendDoubleStringWithDecimalPlaces(std::u16string& out, double value, int32_t decimalPlaces, bool localize) {
    const char16_t point = localize ? get_cDecimalSeparator() : u'.';
    if (AppendRoundedFixed(out, value, decimalPlaces, point)) return;
    if (AppendExactFixed(out, value, decimalPlaces, point)) return;
    value = Round(value, decimalPlaces);
    std::string format;
    switch (decimalPlaces) {
        case 0: format = "%.0lf"; break;
        case 1: format = "%.1lf"; break;
        case 2: format = "%.2lf"; break;
        default:
            // A negative count would make "%0.-1f", which is no format at all; it rounds to a
            // whole number above, so it is written as one.
            format = decimalPlaces < 0 ? std::string("%.0lf") : "%0." + std::to_string(decimalPlaces) + "f";
            break;
    }
    std::u16string text = FormatDouble(format, value);
    if (localize) Localize(text);
    out += text;
}

void AppendDoubleString(std::u16string& out, double value, bool localize) {
    const size_t start = out.size();
    AppendDoubleStringWithDecimalPlaces(out, value, FewestPlaces(value), localize);
    // Where the places were asked for by a value whose binary neighbours lie further apart than
    // 10^-11 (from about 2^17 on), its text may still end in zeros: they are not shown.
    const char16_t point = localize ? get_cDecimalSeparator() : u'.';
    if (out.find(point, start) == std::u16string::npos) return;
    size_t end = out.size();
    while (end > start && out[end - 1] == u'0') --end;
    if (end > start && out[end - 1] == point) --end;
    out.resize(end);
}

void FormatDoubleStringWithDecimalPlacesEx(MutableString* target, double value, int32_t decimalPlaces, bool localize) {
    if (!target) return;
    std::u16string& text = target->mutableU16();
    text.clear();
    AppendDoubleStringWithDecimalPlaces(text, value, decimalPlaces, localize);
}

void FormatDoubleStringWithDecimalPlaces(MutableString* target, double value, int32_t decimalPlaces) {
    FormatDoubleStringWithDecimalPlacesEx(target, value, decimalPlaces, true);
}

void FormatDoubleStringEx(MutableString* target, double value, bool localize) {
    if (!target) return;
    std::u16string& text = target->mutableU16();
    text.clear();
    AppendDoubleString(text, value, localize);
}

void FormatDoubleString(MutableString* target, double value) { FormatDoubleStringEx(target, value, true); }

void FormatDoubleAsEngineeringString(MutableString* target, double value) {
    if (!target) return;
    SetTarget(target, format::PrintfU16("%e", value), true);
}

Ref<MutableString> DoubleString(double value) {
    std::u16string text = format::PrintfU16("%.2lf", value);
    Localize(text);
    return MutableString::create(text);
}

void AddThousandSeparators(MutableString* target) {
    if (target) AddThousandSeparators(target->mutableU16());
}

void AddThousandSeparators(std::u16string& text) {
    AddThousandSeparatorsWith(text, get_cDecimalSeparator(), get_cThousandSeparator());
}

void AddThousandSeparatorsWith(std::u16string& text, char16_t decimalSeparator, char16_t separator) {
    const size_t found = text.find(decimalSeparator);
    const size_t p = found == std::u16string::npos ? text.size() : found;
    if (p < 1) return;
    // Walking left from the decimal separator, a separator goes before every complete group of
    // three characters that has a digit to its left; insertions never move the part still to walk.
    size_t k = 1;
    for (size_t c = p; c >= 1; --c, ++k) {
        const size_t insertAt = c - 1;
        if (k % 3 == 0 && insertAt >= 1 && IsAsciiDigit(text[c - 2])) text.insert(insertAt, 1, separator);
        if (insertAt == 0) break;
    }
}

bool AppendShortestDoubleString(std::u16string& out, double value) {
    if (!std::isfinite(value)) return false;
    if (value == 0.0) {
        out.push_back(u'0');
        return true;
    }
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    if (written.ec != std::errc()) return false;
    out.append(digits, written.ptr);
    return true;
}

}  // namespace tsr::RirizoReruzu
