/*
 * Edits an attributed string through one shared range check and spells numbers as roman labels.
 * Both edit functions ask the check first and return without touching the string when it fails.
 */
#include "app/wordprocessor/layout/LayoutTextFunctions.h"

#include <string>

#include "platform/foundation/Log.h"

namespace tsr {

namespace {

bool rangeInsideString(const MutableAttributedString* string, NSRange range, const char* operation) {
    // The end is summed in 64 bits: location 4,294,967,295 with length 2 would wrap to 1 in 32
    // bits and pass. An empty range at the string's end is accepted.
    if (string && uint64_t(range.location) + range.length <= string->length()) return true;
    Log("%s: range (%u, %u) outside a string of %u characters", operation, range.location, range.length,
        string ? string->length() : 0u);
    return false;
}

}  // namespace


void AttributedStringReplaceString(MutableAttributedString* string, NSRange range, const String* text) {
    if (!rangeInsideString(string, range, "AttributedStringReplaceString")) return;
    // A null text deletes the range's characters.
    string->replaceCharactersInRange(range, text ? text : String::literal(u"").get());
}

void AttributedStringSetAttribute(MutableAttributedString* string, NSRange range, const String* name,
                                  Ref<Object> value) {
    if (!name || !rangeInsideString(string, range, "AttributedStringSetAttribute")) return;
    if (range.length == 0) return;
    string->addAttribute(name, std::move(value), range);
}

Ref<String> RomanListLabel(uint32_t number) {
    // clang-format off
    static constexpr struct { uint32_t value; const char16_t* digits; } kRomanDigits[] = {
        {1000, u"m"}, {900, u"cm"}, {500, u"d"}, {400, u"cd"}, {100, u"c"}, {90, u"xc"},
        {50, u"l"}, {40, u"xl"}, {10, u"x"}, {9, u"ix"}, {5, u"v"}, {4, u"iv"}, {1, u"i"},
    };
    // clang-format on
    std::u16string label;
    // A label of that many thousands would run to hundreds of letters: such numbers keep their digits.
    if (number >= 100000) return String::fromUTF8(std::to_string(number));
    // Values run downwards with the subtractive pairs among them, so taking the largest that fits
    // is enough: 1994 gives m, cm, xc, iv.
    for (const auto& digit : kRomanDigits)
        while (number >= digit.value) {
            label += digit.digits;
            number -= digit.value;
        }
    return String::create(std::move(label));
}

}  // namespace tsr
