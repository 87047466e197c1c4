#include "engine/spreadsheet/functions/TextOperations.h"

#include <algorithm>
#include <cmath>

#include "engine/foundation/NumericConversion.h"
#include "engine/spreadsheet/ErrorCode.h"
#include "engine/spreadsheet/functions/TextFunctionFormat.h"
#include "platform/foundation/TextServices.h"

namespace tsr::TextOperations {

namespace {

int32_t ClampDecimals(double decimals) {
    return static_cast<int32_t>(std::clamp<int64_t>(WholeNumber(decimals), -127, 127));
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

int64_t WholeNumber(double value) { return SaturatingCast<int64_t>(value); }

int32_t Left(std::u16string* text, double count) {
    const int64_t n = WholeNumber(count);
    if (n < 0) return ErrorValue;
    if (static_cast<uint64_t>(n) < text->size()) text->resize(static_cast<size_t>(n));
    return 0;
}

int32_t Right(std::u16string* text, double count) {
    const int64_t n = WholeNumber(count);
    if (n < 0) return ErrorValue;
    if (static_cast<uint64_t>(n) < text->size()) text->erase(0, text->size() - static_cast<size_t>(n));
    return 0;
}

int32_t Mid(std::u16string* text, double start, double count) {
    const int64_t s = WholeNumber(start);
    const int64_t n = WholeNumber(count);
    if (s < 1 || n < 0) return ErrorValue;
    if (static_cast<uint64_t>(s - 1) >= text->size()) {
        text->clear();
        return 0;
    }
    *text = text->substr(static_cast<size_t>(s - 1), static_cast<size_t>(std::min<int64_t>(n, INT32_MAX)));
    return 0;
}

int32_t Replace(std::u16string* text, double start, double count, std::u16string_view replacement) {
    const int64_t s = WholeNumber(start);
    const int64_t n = WholeNumber(count);
    if (s < 1 || n < 0) return ErrorValue;
    std::u16string result = *text;
    const uint64_t at = static_cast<uint64_t>(s - 1);
    if (at >= result.size()) {
        result.append(replacement);
    } else {
        const size_t length = static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(n), result.size() - at));
        result.replace(static_cast<size_t>(at), length, replacement);
    }
    if (TooLong(result)) return ErrorValue;
    *text = std::move(result);
    return 0;
}

int32_t Substitute(std::u16string* text, std::u16string_view sought, std::u16string_view replacement,
                   int64_t instance) {
    if (instance < 0) return ErrorValue;
    if (sought.empty()) return 0;
    std::u16string result;
    size_t from = 0;
    int64_t seen = 0;
    while (true) {
        const size_t at = text->find(sought, from);
        if (at == std::u16string::npos) break;
        ++seen;
        if (instance == 0 || seen == instance) {
            result.append(*text, from, at - from);
            result.append(replacement);
            if (result.size() > kMaxTextLength) return ErrorValue;
        } else {
            result.append(*text, from, at - from + sought.size());
        }
        from = at + sought.size();
        if (instance != 0 && seen == instance) break;
    }
    result.append(*text, from, std::u16string::npos);
    if (TooLong(result)) return ErrorValue;
    *text = std::move(result);
    return 0;
}

int32_t Rept(std::u16string* out, std::u16string_view text, double times) {
    const int64_t n = WholeNumber(times);
    if (n < 0) return ErrorValue;
    if (text.empty() || n == 0) {
        out->clear();
        return 0;
    }
    if (static_cast<uint64_t>(n) > kMaxTextLength / text.size()) return ErrorValue;
    std::u16string result;
    result.reserve(text.size() * static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) result.append(text);
    *out = std::move(result);
    return 0;
}

int32_t Char(std::u16string* out, double code) {
    const int64_t n = WholeNumber(code);
    if (n < 1 || n > 255) return ErrorValue;
    out->assign(1, static_cast<char16_t>(n));
    return 0;
}

void Clean(std::u16string* text) {
    text->erase(std::remove_if(text->begin(), text->end(), [](char16_t c) { return c < 0x20; }), text->end());
}

void Trim(std::u16string* text) {
    std::u16string result;
    result.reserve(text->size());
    bool pendingSpace = false;
    for (char16_t c : *text) {
        if (c == u' ') {
            pendingSpace = !result.empty();
            continue;
        }
        if (pendingSpace) result.push_back(u' ');
        pendingSpace = false;
        result.push_back(c);
    }
    *text = std::move(result);
}

std::u16string Proper(std::u16string_view text) {
    std::u16string result;
    result.reserve(text.size());
    bool inWord = false;
    for (size_t i = 0; i < text.size();) {
        // One code point at a time, so that letters outside the basic plane keep their pairs.
        size_t length = 1;
        uint32_t codePoint = text[i];
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            codePoint = 0x10000 + ((static_cast<uint32_t>(text[i]) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            length = 2;
        }
        const std::u16string_view unit = text.substr(i, length);
        if (text::IsLetter(codePoint)) {
            result.append(inWord ? text::ToLower(unit) : text::ToUpper(unit));
            inWord = true;
        } else {
            result.append(unit);
            inWord = false;
        }
        i += length;
    }
    return result;
}

std::u16string FixedFormat(double number, double decimals, bool noCommas) {
    const int32_t places = ClampDecimals(decimals);
    std::string integer, fraction;
    TextFunctionFormat::RoundedDecimal(number, places, &integer, &fraction);
    std::u16string text;
    const bool zero =
        integer.find_first_not_of('0') == std::string::npos && fraction.find_first_not_of('0') == std::string::npos;
    if (number < 0 && !zero) text.push_back(u'-');
    if (noCommas) {
        text.append(integer.begin(), integer.end());
    } else {
        text.append(TextFunctionFormat::GroupDigits(integer, u','));
    }
    if (!fraction.empty()) {
        text.push_back(u'.');
        text.append(fraction.begin(), fraction.end());
    }
    return text;
}

double DollarRound(double number, double decimals, int32_t* places) {
    const int32_t clamped = ClampDecimals(decimals);
    *places = std::max(clamped, 0);
    if (!std::isfinite(number)) return number;
    std::string integer, fraction;
    TextFunctionFormat::RoundedDecimal(number, clamped, &integer, &fraction);
    const std::string digits = fraction.empty() ? integer : integer + "." + fraction;
    const double magnitude = std::strtod(digits.c_str(), nullptr);
    return number < 0 ? -magnitude : magnitude;
}

int32_t Roman(std::u16string* out, double number, double form) {
    const double n = std::trunc(number), f = std::trunc(form);
    if (!(n >= 0.0 && n <= 3999.0) || !(f >= 0.0 && f <= 4.0)) return ErrorValue;
    struct Token {
        const char16_t* text;
        int32_t value;
        // The least form that writes it.
        int32_t form;
    };
    // clang-format off
    static constexpr Token kTokens[] = {
        {u"M", 1000, 0}, {u"IM", 999, 4}, {u"VM", 995, 3}, {u"XM", 990, 2}, {u"LM", 950, 1}, {u"CM", 900, 0},
        {u"D", 500, 0}, {u"ID", 499, 4}, {u"VD", 495, 3}, {u"XD", 490, 2}, {u"LD", 450, 1}, {u"CD", 400, 0},
        {u"C", 100, 0}, {u"IC", 99, 2}, {u"VC", 95, 1}, {u"XC", 90, 0},
        {u"L", 50, 0}, {u"IL", 49, 2}, {u"VL", 45, 1}, {u"XL", 40, 0},
        {u"X", 10, 0}, {u"IX", 9, 0}, {u"V", 5, 0}, {u"IV", 4, 0}, {u"I", 1, 0},
    };
    // clang-format on
    out->clear();
    int32_t left = static_cast<int32_t>(n);
    for (const Token& token : kTokens) {
        if (token.form > f) continue;
        while (left >= token.value) {
            out->append(token.text);
            left -= token.value;
        }
    }
    return 0;
}

}  // namespace tsr::TextOperations
