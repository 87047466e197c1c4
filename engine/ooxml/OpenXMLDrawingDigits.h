#pragma once
// The integers of parsed attribute values, read where they lie in the parse's text. Nearly every
// number of a drawing is one to eight digits between double quotes; the readers of integer
// attributes take that form here, inline in the readers that read several of every shape, and
// leave everything else to the general reading (OpenXMLHelper::readIntegerAttributeOf).
#include <bit>
#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "engine/containers/XMLItem.h"

namespace tsr::OpenXMLHelper {

#ifdef __SSE2__
// For 1 to 8 digits that end where eight units end: the lanes that are digits (the last `count`).
struct alignas(16) DrawingDigitLanes {
    uint16_t keep[9][8];
};
consteval DrawingDigitLanes drawingDigitLanes() {
    DrawingDigitLanes lanes{};
    for (uint32_t count = 0; count <= 8; ++count)
        for (uint32_t lane = 8 - count; lane < 8; ++lane) lanes.keep[count][lane] = 0xFFFF;
    return lanes;
}
constexpr DrawingDigitLanes kDrawingDigitLanes = drawingDigitLanes();

// One to eight digits between '"' quotes of a parsed value with nothing set on it, the form of
// nearly every integer of a drawing, read as one vector of eight units that ends at the last
// digit: the units before the value (the opening quote and what the parse's text holds before it)
// are taken as '0'. Multiplying adjacent lanes by 10 and 1, then pairs by 100 and 1, then fours by
// 10000 and 1, gives the number in three steps. False (value untouched) for anything else, which
// the general reading decides.
[[gnu::always_inline]] inline bool readDrawingParsedDigits(const XMLAttribute* attribute, int32_t* value) {
    if (!attribute->ValueIsParsedSlice()) return false;
    const uint32_t length = attribute->m_uiValueLength;
    const uint32_t offset = attribute->m_uiValueOffset;
    // The eight units end at the closing quote; they must start inside the parse's text.
    if (length - 3 > 7 || uint64_t{offset} + length < 9) return false;
    const char16_t* quoted = attribute->ParsedText() + offset;
    if (quoted[0] != u'"' || quoted[length - 1] != u'"') return false;
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(quoted + length - 9));
    const __m128i keep = _mm_load_si128(reinterpret_cast<const __m128i*>(kDrawingDigitLanes.keep[length - 2]));
    const __m128i digits = _mm_and_si128(_mm_sub_epi16(units, _mm_set1_epi16(u'0')), keep);
    // A unit below '0' wraps round to a large number, so one test finds units on either side of the
    // digits: only a digit has nothing left when 9 is taken from it (the subtraction stops at 0).
    const __m128i beyondNine = _mm_subs_epu16(digits, _mm_set1_epi16(9));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(beyondNine, _mm_setzero_si128())) != 0xFFFF) return false;
    const __m128i pairs = _mm_madd_epi16(digits, _mm_set_epi16(1, 10, 1, 10, 1, 10, 1, 10));
    const __m128i fours = _mm_madd_epi16(_mm_packs_epi32(pairs, pairs), _mm_set_epi16(1, 100, 1, 100, 1, 100, 1, 100));
    const __m128i eights =
        _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_set_epi16(1, 10000, 1, 10000, 1, 10000, 1, 10000));
    *value = _mm_cvtsi128_si32(eights);
    return true;
}
#else
// Four digit values, one a unit (the most significant first in memory), to their pairs: the first
// two digits' number in the low half of the word, the last two's in the high half.
inline uint64_t drawingDigitPairs(uint64_t units) { return (units * 10 + (units >> 16)) & 0x0000FFFF0000FFFFull; }

// For 0 to 8 digits that end where the four units of a word end: which units of the last word
// (low) and of the one before it (high) are digits.
struct DrawingDigitLanes {
    uint64_t lowKeep[9];
    uint64_t highKeep[9];
};
consteval DrawingDigitLanes drawingDigitLanes() {
    DrawingDigitLanes lanes{};
    for (uint32_t count = 0; count <= 8; ++count) {
        for (uint32_t lane = 0; lane < 4; ++lane) {
            const uint64_t unit = uint64_t{0xFFFF} << (16 * lane);
            if (lane + count >= 4) lanes.lowKeep[count] |= unit;
            if (lane + count >= 8) lanes.highKeep[count] |= unit;
        }
    }
    return lanes;
}
constexpr DrawingDigitLanes kDrawingDigitLanes = drawingDigitLanes();

// One to eight digits between '"' quotes of a parsed value with nothing set on it, the form of
// nearly every integer of a drawing, read a word of four units at a time. The words end at the
// last digit, so the first may start up to two units before the opening quote, inside the parse's
// text; units that are not the value's are taken as '0'. False (value untouched) for anything
// else, which the general reading decides.
[[gnu::always_inline]] inline bool readDrawingParsedDigits(const XMLAttribute* attribute, int32_t* value) {
    if constexpr (std::endian::native != std::endian::little) return false;
    if (!attribute->ValueIsParsedSlice()) return false;
    const uint32_t length = attribute->m_uiValueLength;
    const uint32_t offset = attribute->m_uiValueOffset;
    if (length - 3 > 7 || offset < 2) return false;
    const char16_t* quoted = attribute->ParsedText() + offset;
    if (quoted[0] != u'"' || quoted[length - 1] != u'"') return false;
    const uint32_t count = length - 2;
    const char16_t* end = quoted + length - 1;
    uint64_t low;
    uint64_t high;
    std::memcpy(&low, end - 4, sizeof low);
    std::memcpy(&high, count > 4 ? end - 8 : end - 4, sizeof high);
    constexpr uint64_t kZeros = 0x0030003000300030ull;
    low = ((low ^ kZeros) & kDrawingDigitLanes.lowKeep[count]) ^ kZeros;
    high = ((high ^ kZeros) & kDrawingDigitLanes.highKeep[count]) ^ kZeros;
    // A unit is a digit when it and its sum with 0x46 are below 0x80 (at most '9') and taking '0'
    // from it leaves it below 0x80 (at least '0'). A unit below '0' borrows from the next one, but
    // shows itself first.
    constexpr uint64_t kHighBits = 0xFF80FF80FF80FF80ull;
    constexpr uint64_t kPastNine = 0x0046004600460046ull;
    const uint64_t lowDigits = low - kZeros;
    const uint64_t highDigits = high - kZeros;
    if (((low | high | (low + kPastNine) | (high + kPastNine) | lowDigits | highDigits) & kHighBits) != 0) return false;
    // The pairs of both words in one: the high word's pair of each half times 10000 and the low
    // word's, then the halves: (first * 100) + second, by one multiplication.
    const uint64_t halves = drawingDigitPairs(highDigits) * 10000 + drawingDigitPairs(lowDigits);
    *value = static_cast<int32_t>((halves * (1 + (uint64_t{100} << 32))) >> 32);
    return true;
}

#endif

}  // namespace tsr::OpenXMLHelper
