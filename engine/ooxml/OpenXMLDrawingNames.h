#pragma once
// Names of parsed elements and attributes compared by the drawing readers. A parsed item holds its
// name's length beside its other fields, while the name's text lies in the part's text, away from
// the item and long out of the caches when a reader walks a large tree: the length answers most
// comparisons with a different name alone, so that only a likely match costs a look at the text.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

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
// the names of the text's length (nearly always none or one), and each name's units as the words a
// comparison reads from a text of its length, so that a text is compared with a name without
// looking the name's units up. The drawing readers look up child and attribute names, preset names
// and pattern names this way.
inline constexpr size_t kDrawingIndexedLengths = 32;
// The words of the longest indexed name (drawingTextWord).
inline constexpr size_t kDrawingIndexedWords = (kDrawingIndexedLengths - 2) / 4 + 1;
template <size_t N>
struct DrawingNameIndex {
    uint8_t order[N] = {};  // positions in the list by name length, each length's in list order
    uint8_t first[kDrawingIndexedLengths + 1] = {};  // order[first[L]] .. order[first[L + 1] - 1]: length L
    uint64_t words[N][kDrawingIndexedWords] = {};  // in the order of `order`: each name's drawingTextWord
};

// The words a text of `length` units (1 to 31) is compared in, the j-th of them. For four units or
// more: the word of the first four units, the word of the last four (which overlaps the one before
// it where the length is not a multiple of four), then those of the four units at 4, 8, ... before
// the last; a name of eight units or fewer is then told by its first two words. For two or three
// units: the first two units and the last two in one word; for one: the unit. The units are
// counted from the low end, as a little-endian processor reads them from memory.
template <class Units>
constexpr uint64_t drawingTextWord(Units unitAt, size_t length, size_t j) {
    const auto word = [&unitAt](size_t at, size_t count) {
        uint64_t w = 0;
        for (size_t k = 0; k < count; ++k) w |= uint64_t{static_cast<uint16_t>(unitAt(at + k))} << (16 * k);
        return w;
    };
    if (length < 2) return word(0, length);
    if (length < 4) return word(0, 2) | (word(length - 2, 2) << 32);
    if (j == 0) return word(0, 4);
    if (j == 1 || 4 * (j - 1) + 4 >= length) return word(length - 4, 4);
    return word(4 * (j - 1), 4);
}

// The index of the N names nameAt(0) .. nameAt(N - 1), each 1 to 31 units long.
template <size_t N, class NameAt>
consteval DrawingNameIndex<N> drawingNameIndexOf(NameAt nameAt) {
    static_assert(N < 256);
    DrawingNameIndex<N> index;
    size_t placed = 0;
    for (size_t length = 0; length < kDrawingIndexedLengths; ++length) {
        index.first[length] = static_cast<uint8_t>(placed);
        for (size_t i = 0; i < N; ++i)
            if (nameAt(i).size() == length) index.order[placed++] = static_cast<uint8_t>(i);
    }
    index.first[kDrawingIndexedLengths] = static_cast<uint8_t>(placed);
    // A name this long, or an empty one (which a name the program set may equal whatever its held
    // length), is for a look without the index.
    if (placed != N || index.first[1] != 0) throw "every indexed name must be 1 to 31 units long";
    for (size_t k = 0; k < N; ++k) {
        const std::u16string_view name = nameAt(index.order[k]);
        for (size_t j = 0; j < kDrawingIndexedWords; ++j)
            index.words[k][j] = drawingTextWord([name](size_t at) { return name[at]; }, name.size(), j);
    }
    return index;
}

// Whether the `length` units at `text` (1 to 31) are the name of that length whose words these are.
// The words are read from the text in place; the last ends at the text's end, so nothing past it
// is read.
inline bool drawingTextHasWords(const char16_t* text, size_t length, const uint64_t* words) {
    if constexpr (std::endian::native != std::endian::little) {
        const auto unitAt = [text](size_t at) { return text[at]; };
        for (size_t j = 0; j < kDrawingIndexedWords; ++j)
            if (drawingTextWord(unitAt, length, j) != words[j]) return false;
        return true;
    }
    const auto wordAt = [](const char16_t* at, auto word) {
        std::memcpy(&word, at, sizeof word);
        return word;
    };
    if (length < 4) {
        if (length < 2) return text[0] == words[0];
        return (wordAt(text, uint32_t{}) | uint64_t{wordAt(text + length - 2, uint32_t{})} << 32) == words[0];
    }
    // The first word alone tells most names of one length apart.
    if (wordAt(text, uint64_t{}) != words[0] || wordAt(text + length - 4, uint64_t{}) != words[1]) return false;
    const uint64_t* word = words + 2;
    for (const char16_t* at = text + 4; at + 4 < text + length; at += 4)
        if (wordAt(at, uint64_t{}) != *word++) return false;
    return true;
}

// The position in the list of the name equal to the `length` units at `text`, or -1, where the
// list has names of that length (1 to 31); inline in the walks of an element's items.
template <size_t N>
[[gnu::always_inline]] inline int32_t drawingIndexedNameOfLength(const DrawingNameIndex<N>& index, const char16_t* text,
                                                                 size_t length) {
    for (uint32_t k = index.first[length]; k < index.first[length + 1]; ++k)
        if (drawingTextHasWords(text, length, index.words[k])) return index.order[k];
    return -1;
}

// Whether the list has names of that length.
template <size_t N>
bool drawingIndexHasLength(const DrawingNameIndex<N>& index, size_t length) {
    return length < kDrawingIndexedLengths && index.first[length] != index.first[length + 1];
}

// The position in the list of the name equal to the `length` units at `text`, or -1.
template <size_t N>
int32_t drawingIndexedNameOf(const DrawingNameIndex<N>& index, const char16_t* text, size_t length) {
    if (!drawingIndexHasLength(index, length)) return -1;
    return drawingIndexedNameOfLength(index, text, length);
}

// The position in the list of the name equal to the text, or -1.
template <size_t N>
int32_t drawingIndexedName(const DrawingNameIndex<N>& index, std::u16string_view text) {
    return drawingIndexedNameOf(index, text.data(), text.size());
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

// Whether the N - 1 units at `text` are the literal's, compared as drawingTextEquals compares with
// the length known when the program is built: the literal's words are constants then, and no call
// is made for the comparison (a library comparison of ten bytes was one).
template <size_t N>
[[gnu::always_inline]] constexpr bool drawingUnitsAre(const char16_t* text, const char16_t (&name)[N]) {
    if (std::is_constant_evaluated()) return std::u16string_view(text, N - 1) == std::u16string_view(name, N - 1);
    constexpr size_t kBytes = (N - 1) * sizeof(char16_t);
    const auto* left = reinterpret_cast<const unsigned char*>(text);
    const auto* right = reinterpret_cast<const unsigned char*>(name);
    const auto differs = [&](size_t at, auto word) {
        decltype(word) x, y;
        std::memcpy(&x, left + at, sizeof x);
        std::memcpy(&y, right + at, sizeof y);
        return x ^ y;
    };
    if constexpr (kBytes >= 8) {
        uint64_t difference = differs(kBytes - 8, uint64_t{});
        for (size_t at = 0; at + 8 < kBytes; at += 8) difference |= differs(at, uint64_t{});
        return difference == 0;
    } else if constexpr (kBytes >= 4) {
        return (differs(0, uint32_t{}) | differs(kBytes - 4, uint32_t{})) == 0;
    } else {
        return kBytes == 0 || differs(0, uint16_t{}) == 0;
    }
}

// Whether the item's name is a slice of the parse's text equal to the literal `name`, compared
// where it lies with the literal's length known when the program is built. False for a name the
// program set or one held elsewhere, which a caller then compares the general way: this is for
// recognising the common form of an element cheaply before a general look.
template <size_t N>
[[gnu::always_inline]] inline bool drawingParsedNameIs(const XMLItem* item, const char16_t (&name)[N]) {
    static_assert(N > 1);
    return item->NameIsParsedSlice() && item->m_uiNameLength == N - 1 &&
           drawingUnitsAre(item->ParsedText() + item->m_uiNameOffset, name);
}

// Whether a list of items (an element's attributes or children) is these two alone, in this order,
// named in place: the form files write an offset's x and y, an extent's cx and cy and a
// transform's a:off and a:ext in. Anything else is for a look by name.
template <class Items, size_t A, size_t B>
[[gnu::always_inline]] inline bool drawingPairAsWritten(const Items& items, const char16_t (&first)[A],
                                                        const char16_t (&second)[B]) {
    return items.count() == 2 && drawingParsedNameIs(items[0], first) && drawingParsedNameIs(items[1], second);
}

}  // namespace tsr::OpenXMLHelper
