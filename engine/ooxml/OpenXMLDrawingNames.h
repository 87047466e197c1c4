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

// What a list of names known when the program is built says of a text before its units are read:
// the names of the text's length (nearly always none or one), and for each length a unit at which
// those names differ, so that one unit rules out most of them without a look at the whole text.
// The drawing readers look up child and attribute names, preset names and pattern names this way.
inline constexpr size_t kDrawingIndexedLengths = 32;
template <size_t N>
struct DrawingNameIndex {
    uint8_t order[N] = {};  // positions in the list by name length, each length's in list order
    uint8_t first[kDrawingIndexedLengths + 1] = {};  // order[first[L]] .. order[first[L + 1] - 1]: length L
    uint8_t probe[kDrawingIndexedLengths] = {};  // the unit that tells length L's names apart best
};

// The index of the N names nameAt(0) .. nameAt(N - 1), each 1 to 31 units long.
template <size_t N, class NameAt>
consteval DrawingNameIndex<N> drawingNameIndexOf(NameAt nameAt) {
    static_assert(N < 256);
    DrawingNameIndex<N> index;
    size_t placed = 0;
    for (size_t length = 0; length < kDrawingIndexedLengths; ++length) {
        index.first[length] = static_cast<uint8_t>(placed);
        size_t best = 0;
        size_t bestDistinct = 0;
        for (size_t at = 0; at < length; ++at) {
            size_t distinct = 0;
            for (size_t i = 0; i < N; ++i) {
                if (nameAt(i).size() != length) continue;
                bool seen = false;
                for (size_t j = 0; j < i; ++j) seen |= nameAt(j).size() == length && nameAt(j)[at] == nameAt(i)[at];
                distinct += seen ? 0 : 1;
            }
            if (distinct > bestDistinct) {
                best = at;
                bestDistinct = distinct;
            }
        }
        index.probe[length] = static_cast<uint8_t>(best);
        for (size_t i = 0; i < N; ++i)
            if (nameAt(i).size() == length) index.order[placed++] = static_cast<uint8_t>(i);
    }
    index.first[kDrawingIndexedLengths] = static_cast<uint8_t>(placed);
    // A name this long, or an empty one (which a name the program set may equal whatever its held
    // length), is for a look without the index.
    if (placed != N || index.first[1] != 0) throw "every indexed name must be 1 to 31 units long";
    return index;
}

// The position in the list of the name equal to the text, or -1.
template <size_t N, class NameAt>
int32_t drawingIndexedName(const DrawingNameIndex<N>& index, NameAt nameAt, std::u16string_view text) {
    const size_t length = text.size();
    if (length == 0 || length >= kDrawingIndexedLengths) return -1;
    const size_t probe = index.probe[length];
    for (uint32_t k = index.first[length]; k < index.first[length + 1]; ++k) {
        const uint8_t position = index.order[k];
        const std::u16string_view name = nameAt(position);
        if (name[probe] == text[probe] && drawingTextEquals(text, name)) return position;
    }
    return -1;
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
