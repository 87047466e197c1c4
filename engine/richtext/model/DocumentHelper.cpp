#include "engine/richtext/model/DocumentHelper.h"

#include <cstdio>
#include <string>

#include "engine/foundation/RirizoReruzu_Compare.h"

namespace tsr::DocumentHelper {

namespace {

// The DOCX names of the section break types, indexed by type.
constexpr const char16_t* kSectionBreakTypeNames[] = {u"continuous", u"nextColumn", u"nextPage", u"evenPage",
                                                      u"oddPage"};

std::u16string asciiListNumberText(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

}  // namespace

const String* SBTXMLFromSectionBreakType(int32_t type) {
    static const Ref<String> names[] = {String::create(std::u16string_view(kSectionBreakTypeNames[0])),
                                        String::create(std::u16string_view(kSectionBreakTypeNames[1])),
                                        String::create(std::u16string_view(kSectionBreakTypeNames[2])),
                                        String::create(std::u16string_view(kSectionBreakTypeNames[3])),
                                        String::create(std::u16string_view(kSectionBreakTypeNames[4]))};
    return names[type >= 1 && type <= 4 ? type : 0].get();
}

int32_t SectionBreakTypeFromSBTXML(const String* name) {
    for (int32_t type = 0; type <= 4; ++type) {
        if (RirizoReruzu::MatchString(name, SBTXMLFromSectionBreakType(type))) return type;
    }
    return 2;
}

Ref<String> GetNumberStringForListStyle(int32_t format, uint32_t number) {
    Ref<String> text;
    switch (format) {
        case kListNone:
        case kListBullet: return String::create(std::u16string());
        case kListChicago: text = GetNumberStringForChicago(number); break;
        case kListDecimal: text = GetNumberStringForDecimal(number); break;
        case kListDecimalEnclosedCircle:
        case kListDecimalEnclosedCircleChinese: text = GetNumberStringForDecimalEnclosedCircle(number); break;
        case kListDecimalEnclosedFullstop: text = GetNumberStringForDecimalEnclosedFullStop(number); break;
        case kListDecimalEnclosedParen: text = GetNumberStringForDecimalEnclosedParen(number); break;
        case kListDecimalFullWidth: text = GetNumberStringForDecimalFullWidth(number); break;
        case kListDecimalHalfWidth: text = GetNumberStringForDecimalHalfWidth(number); break;
        case kListDecimalZero: text = GetNumberStringForDecimalZero(number); break;
        case kListHex: text = GetNumberStringForHex(number); break;
        case kListLowerLetter: text = GetNumberStringForLowerLetter(number); break;
        case kListLowerRoman: text = GetNumberStringForLowerRoman(number); break;
        case kListNumberInDash: text = GetNumberStringForNumberInDash(number); break;
        case kListOrdinal: text = GetNumberStringForOrdinal(number); break;
        case kListUpperLetter: text = GetNumberStringForUpperLetter(number); break;
        case kListUpperRoman: text = GetNumberStringForUpperRoman(number); break;
        default: break;
    }
    return text ? text : GetNumberStringForDecimal(number);
}

Ref<String> GetNumberStringForDecimal(uint32_t number) {
    return String::create(asciiListNumberText(std::to_string(number)));
}

Ref<String> GetNumberStringForEmbellishedDecimal(uint32_t number, char16_t first) {
    if (number > 20) return GetNumberStringForDecimal(number);
    return String::create(std::u16string(1, static_cast<char16_t>(first + number - 1)));
}

Ref<String> GetNumberStringForDecimalEnclosedCircle(uint32_t number) {
    return GetNumberStringForEmbellishedDecimal(number, u'\u2460');
}

Ref<String> GetNumberStringForDecimalEnclosedFullStop(uint32_t number) {
    return GetNumberStringForEmbellishedDecimal(number, u'\u2488');
}

Ref<String> GetNumberStringForDecimalEnclosedParen(uint32_t number) {
    return GetNumberStringForEmbellishedDecimal(number, u'\u2474');
}

Ref<MutableString> GetNumberStringForDecimalWithWidth(uint32_t number, char16_t zero) {
    std::u16string digits;
    for (uint32_t rest = number; rest != 0; rest /= 10) {
        digits.insert(digits.begin(), static_cast<char16_t>(zero + rest % 10));
    }
    return MutableString::create(digits);
}

Ref<String> GetNumberStringForDecimalFullWidth(uint32_t number) {
    return GetNumberStringForDecimalWithWidth(number, u'\uFF10');
}

Ref<String> GetNumberStringForDecimalHalfWidth(uint32_t number) {
    return GetNumberStringForDecimalWithWidth(number, u'0');
}

void AddAlphabetCharactersToArray(char16_t first, uint32_t count, char16_t* buffer, uint32_t start) {
    for (uint32_t k = 0; k < count; ++k) buffer[start + k] = static_cast<char16_t>(first + k);
}

Ref<MutableString> GetNumberStringForCharacterSet(uint32_t number, const char16_t* table, uint32_t length) {
    if (number == 0 || length == 0) return nullptr;
    const uint32_t repeat = (number - 1) / length + 1;
    if (repeat > kMaxListNumberTextLength) return nullptr;
    return MutableString::create(std::u16string(repeat, table[(number - 1) % length]));
}

namespace {

Ref<String> listNumberLetters(uint32_t number, char16_t first) {
    char16_t letters[26];
    AddAlphabetCharactersToArray(first, 26, letters, 0);
    return GetNumberStringForCharacterSet(number, letters, 26);
}

// clang-format off
constexpr char16_t kLowerRomanDigits[7] = {u'm', u'd', u'c', u'l', u'x', u'v', u'i'};
constexpr char16_t kUpperRomanDigits[7] = {u'M', u'D', u'C', u'L', u'X', u'V', u'I'};
constexpr char16_t kChicagoSymbols[4] = {u'*', u'\u2020', u'\u2021', u'\u00A7'};
// clang-format on

}  // namespace

Ref<String> GetNumberStringForLowerLetter(uint32_t number) { return listNumberLetters(number, u'a'); }

Ref<String> GetNumberStringForUpperLetter(uint32_t number) { return listNumberLetters(number, u'A'); }

uint32_t AppendRomanNumerals(uint32_t number, uint32_t unit, const char16_t* digits, uint32_t group,
                             MutableString* text) {
    std::u16string added;
    if (number >= 9 * unit) {
        added += {digits[group + 2], digits[group]};
        number -= 9 * unit;
    }
    if (number >= 5 * unit) {
        added += digits[group + 1];
        number -= 5 * unit;
    }
    if (number >= 4 * unit) {
        added += {digits[group + 2], digits[group + 1]};
        number -= 4 * unit;
    }
    while (number >= unit) {
        added += digits[group + 2];
        number -= unit;
    }
    text->append(added);
    return number;
}

Ref<MutableString> GetNumberStringForRoman(uint32_t number, const char16_t* digits) {
    // The thousands alone would otherwise build millions of digits before the length is checked.
    if (number / 1000 > kMaxListNumberTextLength) return nullptr;
    auto text = MutableString::create();
    text->append(std::u16string(number / 1000, digits[0]));
    number %= 1000;
    number = AppendRomanNumerals(number, 100, digits, 0, text);
    number = AppendRomanNumerals(number, 10, digits, 2, text);
    AppendRomanNumerals(number, 1, digits, 4, text);
    if (text->length() > kMaxListNumberTextLength) return nullptr;
    return text;
}

Ref<String> GetNumberStringForLowerRoman(uint32_t number) { return GetNumberStringForRoman(number, kLowerRomanDigits); }

Ref<String> GetNumberStringForUpperRoman(uint32_t number) { return GetNumberStringForRoman(number, kUpperRomanDigits); }

Ref<String> GetNumberStringForChicago(uint32_t number) {
    return GetNumberStringForCharacterSet(number, kChicagoSymbols, 4);
}

Ref<String> GetNumberStringForOrdinal(uint32_t number) {
    if (number == 0) return GetNumberStringForDecimal(number);
    const uint32_t lastTwo = number % 100;
    const char* suffix = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        if (number % 10 == 1) suffix = "st";
        else if (number % 10 == 2) suffix = "nd";
        else if (number % 10 == 3) suffix = "rd";
    }
    return String::create(asciiListNumberText(std::to_string(number) + suffix));
}

// Only 1 to 9 take the leading zero: a count of 0 is written "0", as other word processors draw it.
Ref<String> GetNumberStringForDecimalZero(uint32_t number) {
    if (number == 0 || number > 9) return GetNumberStringForDecimal(number);
    return String::create(asciiListNumberText("0" + std::to_string(number)));
}

Ref<String> GetNumberStringForHex(uint32_t number) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X", number);
    return String::create(asciiListNumberText(hex));
}

Ref<String> GetNumberStringForNumberInDash(uint32_t number) {
    return String::create(asciiListNumberText("-" + std::to_string(number) + "-"));
}

}  // namespace tsr::DocumentHelper
