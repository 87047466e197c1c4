#include "engine/spreadsheet/functions/TextOperations.h"

#include <algorithm>
#include <cmath>

#include "engine/foundation/NumericConversion.h"
#include "engine/spreadsheet/ErrorCode.h"
#include "engine/spreadsheet/functions/MathKernels.h"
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

namespace tsr::TextOperations {

namespace {

// The half-width form of each katakana from U+30A1 to U+30FC, and the voicing mark after it (0 for
// none, 1 the voiced mark, 2 the semi-voiced one); 0 for a katakana that has none.
struct HalfWidthKana {
    char16_t kana;
    uint8_t mark;
};

// clang-format off
constexpr HalfWidthKana kHalfWidthKatakana[] = {
    {0xFF67, 0}, {0xFF71, 0}, {0xFF68, 0}, {0xFF72, 0}, {0xFF69, 0}, {0xFF73, 0}, {0xFF6A, 0}, {0xFF74, 0},  // ァ..エ
    {0xFF6B, 0}, {0xFF75, 0},                                                                              // ォ オ
    {0xFF76, 0}, {0xFF76, 1}, {0xFF77, 0}, {0xFF77, 1}, {0xFF78, 0}, {0xFF78, 1}, {0xFF79, 0}, {0xFF79, 1},  // カ..ゲ
    {0xFF7A, 0}, {0xFF7A, 1},                                                                              // コ ゴ
    {0xFF7B, 0}, {0xFF7B, 1}, {0xFF7C, 0}, {0xFF7C, 1}, {0xFF7D, 0}, {0xFF7D, 1}, {0xFF7E, 0}, {0xFF7E, 1},  // サ..ゼ
    {0xFF7F, 0}, {0xFF7F, 1},                                                                              // ソ ゾ
    {0xFF80, 0}, {0xFF80, 1}, {0xFF81, 0}, {0xFF81, 1}, {0xFF6F, 0}, {0xFF82, 0}, {0xFF82, 1}, {0xFF83, 0},  // タ..テ
    {0xFF83, 1}, {0xFF84, 0}, {0xFF84, 1},                                                                 // デ ト ド
    {0xFF85, 0}, {0xFF86, 0}, {0xFF87, 0}, {0xFF88, 0}, {0xFF89, 0},                                       // ナ..ノ
    {0xFF8A, 0}, {0xFF8A, 1}, {0xFF8A, 2}, {0xFF8B, 0}, {0xFF8B, 1}, {0xFF8B, 2}, {0xFF8C, 0}, {0xFF8C, 1},  // ハ..ブ
    {0xFF8C, 2}, {0xFF8D, 0}, {0xFF8D, 1}, {0xFF8D, 2}, {0xFF8E, 0}, {0xFF8E, 1}, {0xFF8E, 2},             // プ..ポ
    {0xFF8F, 0}, {0xFF90, 0}, {0xFF91, 0}, {0xFF92, 0}, {0xFF93, 0},                                       // マ..モ
    {0xFF6C, 0}, {0xFF94, 0}, {0xFF6D, 0}, {0xFF95, 0}, {0xFF6E, 0}, {0xFF96, 0},                          // ャ..ヨ
    {0xFF97, 0}, {0xFF98, 0}, {0xFF99, 0}, {0xFF9A, 0}, {0xFF9B, 0},                                       // ラ..ロ
    {0, 0}, {0xFF9C, 0}, {0, 0}, {0, 0}, {0xFF66, 0}, {0xFF9D, 0}, {0xFF73, 1}, {0, 0}, {0, 0},            // ヮ..ヶ
    {0xFF9C, 1}, {0x30F0, 1}, {0x30F1, 1}, {0xFF66, 1}, {0xFF65, 0}, {0xFF70, 0},                          // ヷ..ー
};
// clang-format on

constexpr char16_t kVoicedMark = 0xFF9E;
constexpr char16_t kSemiVoicedMark = 0xFF9F;

}  // namespace

std::u16string Asc(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (const char16_t c : text) {
        if (c >= 0xFF01 && c <= 0xFF5E) {
            out += static_cast<char16_t>(c - 0xFF01 + 0x21);
        } else if (c == 0x3000) {
            out += u' ';
        } else if (c >= 0x30A1 && c <= 0x30FC && kHalfWidthKatakana[c - 0x30A1].kana != 0) {
            const HalfWidthKana& half = kHalfWidthKatakana[c - 0x30A1];
            out += half.kana;
            if (half.mark != 0) out += half.mark == 1 ? kVoicedMark : kSemiVoicedMark;
        } else {
            switch (c) {
                case 0x3001: out += u'\uFF64'; break;  // 、
                case 0x3002: out += u'\uFF61'; break;  // 。
                case 0x300C: out += u'\uFF62'; break;  // 「
                case 0x300D: out += u'\uFF63'; break;  // 」
                case 0x309B: out += kVoicedMark; break;
                case 0x309C: out += kSemiVoicedMark; break;
                default: out += c; break;
            }
        }
    }
    return out;
}

namespace {

constexpr std::u16string_view kThaiDigits[] = {u"ศูนย์", u"หนึ่ง", u"สอง", u"สาม", u"สี่",
                                               u"ห้า",  u"หก",  u"เจ็ด", u"แปด", u"เก้า"};
// The places of a group of six digits, from the units up.
constexpr std::u16string_view kThaiPlaces[] = {u"", u"สิบ", u"ร้อย", u"พัน", u"หมื่น", u"แสน"};

// A number below a million in words; nothing for 0. A one in the units after tens is "เอ็ด", two
// tens "ยี่สิบ", one ten "สิบ" alone.
void appendThaiBelowMillion(std::u16string& out, int64_t number) {
    for (int place = 5; place >= 0; --place) {
        int64_t power = 1;
        for (int i = 0; i < place; ++i) power *= 10;
        const int64_t digit = number / power % 10;
        if (digit == 0) continue;
        if (place == 1 && digit == 1) {
            // "สิบ" alone.
        } else if (place == 1 && digit == 2) {
            out += u"ยี่";
        } else if (place == 0 && digit == 1 && number % 100 > 9) {
            out += u"เอ็ด";
            continue;
        } else {
            out += kThaiDigits[digit];
        }
        out += kThaiPlaces[place];
    }
}

// Millions of millions repeat "ล้าน".
void appendThaiNumber(std::u16string& out, int64_t number) {
    if (number >= 1000000) {
        appendThaiNumber(out, number / 1000000);
        out += u"ล้าน";
        number %= 1000000;
    }
    appendThaiBelowMillion(out, number);
}

}  // namespace

int32_t BahtText(std::u16string* out, double amount) {
    if (!std::isfinite(amount) || std::fabs(amount) > 1e15) return ErrorNum;
    // Rounded to the satang as ROUND rounds (15.755 is 15.76), then the baht apart, so that a large
    // amount keeps its digits.
    const FunctionKernels::KernelResult rounded = FunctionKernels::Round(std::fabs(amount), 2.0);
    if (!rounded.ok()) return rounded.error;
    const double whole = std::trunc(rounded.value);
    const int64_t baht = static_cast<int64_t>(whole);
    const int64_t satang = static_cast<int64_t>(std::round((rounded.value - whole) * 100.0));
    std::u16string text;
    if (amount < 0.0 && (baht > 0 || satang > 0)) text += u"ลบ";
    if (baht > 0 || satang == 0) {
        if (baht == 0) text += kThaiDigits[0];
        appendThaiNumber(text, baht);
        text += u"บาท";
    }
    if (satang == 0) {
        text += u"ถ้วน";
    } else {
        appendThaiNumber(text, satang);
        text += u"สตางค์";
    }
    *out = std::move(text);
    return 0;
}

}  // namespace tsr::TextOperations
