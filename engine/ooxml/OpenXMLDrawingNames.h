#pragma once
// Names of parsed elements and attributes compared by the drawing readers. A parsed item holds its
// name's length beside its other fields, while the name's text lies in the part's text, away from
// the item and long out of the caches when a reader walks a large tree: the length answers most
// comparisons with a different name alone, so that only a likely match costs a look at the text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/containers/XMLItem.h"

namespace tsr::OpenXMLHelper {

// Equality of two texts, a word of memory at a time with no stop at the first difference. A string
// view's == stops there, a branch for each unit, which names sharing their first units
// ("a:solidFill", "a:srgbClr") keep guessing wrong on; names are a few words long. The last word
// is read ending at the text's end, overlapping the one before it where the length is not a
// whole number of words, so nothing past either text is read.
inline bool drawingTextEquals(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    const size_t bytes = a.size() * sizeof(char16_t);
    const auto* left = reinterpret_cast<const unsigned char*>(a.data());
    const auto* right = reinterpret_cast<const unsigned char*>(b.data());
    const auto differs = [&](size_t at, auto word) {
        decltype(word) x, y;
        std::memcpy(&x, left + at, sizeof x);
        std::memcpy(&y, right + at, sizeof y);
        return x ^ y;
    };
    if (bytes >= 8) {
        uint64_t difference = differs(bytes - 8, uint64_t{});
        for (size_t at = 0; at + 8 < bytes; at += 8) difference |= differs(at, uint64_t{});
        return difference == 0;
    }
    if (bytes >= 4) return (differs(0, uint32_t{}) | differs(bytes - 4, uint32_t{})) == 0;
    return bytes == 0 || differs(0, uint16_t{}) == 0;
}

// Whether the item's name cannot be a name of that (nonzero) length. Without a name the program
// set, NameView() is the held length's slice or empty, so a different length rules a match out;
// a set name is left for the text to decide.
inline bool drawingNameLengthRulesOut(const XMLItem* item, size_t wantedLength) {
    return wantedLength != 0 && item->m_uiNameLength != wantedLength && !item->NameOverride();
}

// NameView() == wanted, its text looked at only when the length allows it.
inline bool drawingNameEquals(const XMLItem* item, std::u16string_view wanted) {
    return !drawingNameLengthRulesOut(item, wanted.size()) && drawingTextEquals(item->NameView(), wanted);
}

}  // namespace tsr::OpenXMLHelper
