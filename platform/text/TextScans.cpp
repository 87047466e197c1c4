#include "platform/text/TextScans.h"

#include <algorithm>
#include <cstring>

namespace tsr::text {

bool MarkLetterAndSpaceBreaks(std::u16string_view text, std::span<uint8_t> marks) {
    if (marks.size() != text.size() + 1) return false;
    if (!text.empty() && text[0] != u' ' && !IsASCIILetter(text[0])) return false;
    marks[0] = 1;
    if (text.empty()) return true;
    const size_t stopped = WalkLetterAndSpaceBreaks(text, 0, [&](size_t i) {
        marks[i] = 1;
        return false;
    });
    if (stopped == text.size()) return true;
    // Only the places before the other character were marked.
    std::fill(marks.begin(), marks.begin() + ptrdiff_t(stopped) + 1, uint8_t(0));
    return false;
}

size_t UnitsBelowASCIILimit(std::u16string_view text, char16_t limit) {
    constexpr uint64_t kHighBits = 0xFF80FF80FF80FF80u;
    // A unit below 0x80 plus this is at least 0x80 only where it is at least limit; no lane
    // carries into the next.
    const uint64_t lift = uint64_t(0x80 - std::min<char16_t>(limit, 0x80)) * 0x0001000100010001u;
    size_t i = 0;
    for (; i + 4 <= text.size(); i += 4) {
        uint64_t units;
        std::memcpy(&units, text.data() + i, sizeof units);
        if ((units & kHighBits) != 0 || ((units + lift) & kHighBits) != 0) break;
    }
    while (i < text.size() && text[i] < limit) ++i;
    return i;
}

size_t UnitsAboveAndNot(std::u16string_view text, char16_t low, char16_t other) {
    constexpr uint64_t kLanes = 0x0001000100010001u, kHighBits = 0x8000800080008000u;
    // Whether any lane is below bound (at most 0x8000): a lane that borrows from the next is below
    // it itself, so the answer is exact though the lane it names may not be.
    const auto anyBelow = [](uint64_t units, uint64_t bound) {
        return ((units - bound * kLanes) & ~units & kHighBits) != 0;
    };
    size_t i = 0;
    for (; i + 4 <= text.size(); i += 4) {
        uint64_t units;
        std::memcpy(&units, text.data() + i, sizeof units);
        if (anyBelow(units, uint64_t(low) + 1) || anyBelow(units ^ (uint64_t(other) * kLanes), 1)) break;
    }
    while (i < text.size() && text[i] > low && text[i] != other) ++i;
    return i;
}

}  // namespace tsr::text
