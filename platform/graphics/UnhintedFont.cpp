/*
 * Rewrites a TrueType font without its hinting, working on bytes in memory. The table directory is
 * read first and the tables worth keeping are copied; the glyphs are then stripped one by one into
 * a new "glyf", with a new "loca" built beside it. Only when both are complete are the copies
 * patched to agree with them and a fresh directory and the table data written out. A range that
 * fails its check on the way gives up the whole font, so no half-rewritten one is returned.
 */
#include "platform/graphics/UnhintedFont.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace tsr::graphics {

namespace {

// Font data is big-endian. Neither reader checks bounds, so the caller must have made sure of the
// 2 or 4 bytes.
uint16_t read16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
uint32_t read32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, uint16_t(v >> 16));
    put16(out, uint16_t(v));
}

struct Table {
    std::array<char, 4> tag;
    std::vector<uint8_t> data;
};

// The glyph without its instructions; false where its description runs past its own bytes.
bool appendGlyphWithoutInstructions(const uint8_t* glyph, size_t length, std::vector<uint8_t>& out) {
    // Two equal "loca" offsets mean a glyph with no outline, such as a space; it stays empty.
    if (length == 0) return true;
    if (length < 10) return false;
    const auto contours = int16_t(read16(glyph));
    if (contours >= 0) {
        // The instruction count follows the 10-byte header and one 2-byte end point per contour:
        // for 3 contours it is at 10 + 6 = 16.
        const size_t lengthAt = 10 + 2 * size_t(contours);
        if (lengthAt + 2 > length) return false;
        const size_t instructions = read16(glyph + lengthAt);
        if (lengthAt + 2 + instructions > length) return false;
        out.insert(out.end(), glyph, glyph + lengthAt);
        put16(out, 0);
        // The point flags and coordinates after the instructions are copied as they stand.
        out.insert(out.end(), glyph + lengthAt + 2 + instructions, glyph + length);
        return true;
    }
    // A composite: its components, each without the flag that says instructions follow the last.
    constexpr uint16_t kWords = 0x0001, kScale = 0x0008, kMore = 0x0020, kXYScale = 0x0040, kTwoByTwo = 0x0080,
                       kInstructions = 0x0100;
    const size_t start = out.size();
    out.insert(out.end(), glyph, glyph + 10);
    size_t at = 10;
    uint16_t flags = kMore;
    // Each component is 2 bytes of flags, 2 of glyph index, its arguments and perhaps a scale:
    // with word arguments and separate x and y scales, 4 + 4 + 4 = 12 bytes. The loop ends at the
    // last component, so instructions behind it are never copied.
    while (flags & kMore) {
        if (at + 4 > length) return false;
        flags = read16(glyph + at);
        size_t size = 4 + ((flags & kWords) ? 4 : 2);
        if (flags & kScale) size += 2;
        else if (flags & kXYScale) size += 4;
        else if (flags & kTwoByTwo) size += 8;
        if (at + size > length) return false;
        put16(out, uint16_t(flags & ~kInstructions));
        out.insert(out.end(), glyph + at + 2, glyph + at + size);
        at += size;
    }
    return out.size() > start;
}

uint32_t checksumOf(const std::vector<uint8_t>& data) {
    uint32_t sum = 0;
    for (size_t i = 0; i < data.size(); i += 4) {
        uint8_t word[4] = {0, 0, 0, 0};
        // A last word that is cut short counts as if padded with zeros, which matches the padding
        // written after each table.
        std::memcpy(word, data.data() + i, std::min<size_t>(4, data.size() - i));
        sum += read32(word);
    }
    return sum;
}

}  // namespace

std::optional<std::vector<uint8_t>> FontWithoutHinting(const uint8_t* data, size_t size) {
    if (!data || size < 12) return std::nullopt;
    const uint32_t version = read32(data);
    if (version != 0x00010000 && version != 0x74727565 /* 'true' */) return std::nullopt;
    const size_t count = read16(data + 4);
    if (12 + 16 * count > size) return std::nullopt;
    std::vector<Table> tables;
    const uint8_t* head = nullptr;
    const uint8_t* maxp = nullptr;
    const uint8_t* loca = nullptr;
    const uint8_t* glyf = nullptr;
    size_t headLength = 0, maxpLength = 0, locaLength = 0, glyfLength = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* record = data + 12 + 16 * i;
        const uint32_t offset = read32(record + 8), length = read32(record + 12);
        // Subtracting after the first test avoids a sum of offset and length that could wrap.
        if (offset > size || length > size - offset) return std::nullopt;
        const std::string_view tag(reinterpret_cast<const char*>(record), 4);
        if (tag == "cvt " || tag == "fpgm" || tag == "prep" || tag == "hdmx" || tag == "LTSH" || tag == "VDMX")
            continue;
        const uint8_t* table = data + offset;
        // These pointers go into the caller's data, not the copies, so the old glyphs stay
        // readable while the new ones are built.
        if (tag == "head") head = table, headLength = length;
        else if (tag == "maxp") maxp = table, maxpLength = length;
        else if (tag == "loca") loca = table, locaLength = length;
        else if (tag == "glyf") glyf = table, glyfLength = length;
        Table kept;
        std::memcpy(kept.tag.data(), record, 4);
        kept.data.assign(table, table + length);
        tables.push_back(std::move(kept));
    }
    // The lengths cover the fields read below: the "loca" format at byte 50 of "head" and the
    // glyph count at byte 4 of "maxp".
    if (!head || headLength < 54 || !maxp || maxpLength < 6 || !loca || !glyf) return std::nullopt;
    const bool longOffsets = int16_t(read16(head + 50)) != 0;
    const size_t glyphs = read16(maxp + 4);
    // There is one offset more than there are glyphs, so that offsetOf(i + 1) also ends the last
    // glyph.
    if (locaLength < (glyphs + 1) * (longOffsets ? 4 : 2)) return std::nullopt;
    const auto offsetOf = [&](size_t i) -> size_t {
        // Short offsets are stored halved: a stored 100 means byte 200.
        return longOffsets ? read32(loca + 4 * i) : size_t(read16(loca + 2 * i)) * 2;
    };
    std::vector<uint8_t> newGlyf, newLoca;
    newGlyf.reserve(glyfLength);
    for (size_t i = 0; i < glyphs; ++i) {
        // Taken before the glyph is appended, so it is the glyph's start; the padding below keeps
        // each start on a multiple of 4.
        put32(newLoca, uint32_t(newGlyf.size()));
        const size_t from = offsetOf(i), to = offsetOf(i + 1);
        if (to < from || to > glyfLength) return std::nullopt;
        if (!appendGlyphWithoutInstructions(glyf + from, to - from, newGlyf)) return std::nullopt;
        while (newGlyf.size() % 4) newGlyf.push_back(0);
    }
    put32(newLoca, uint32_t(newGlyf.size()));
    for (Table& table : tables) {
        const std::string_view tag(table.tag.data(), 4);
        if (tag == "glyf") table.data = newGlyf;
        else if (tag == "loca") table.data = newLoca;
        else if (tag == "head") {
            std::memset(table.data.data() + 8, 0, 4);  // checkSumAdjustment, which no reader checks
            // Format 1 announces long offsets, as put32 wrote them; a font that had short ones
            // would otherwise be misread.
            table.data[50] = 0;
            table.data[51] = 1;
        } else if (tag == "maxp" && table.data.size() >= 28) {
            table.data[26] = table.data[27] = 0;  // maxSizeOfInstructions
        }
    }
    std::vector<uint8_t> out;
    const auto n = uint16_t(tables.size());
    uint16_t power = 1, exponent = 0;
    while (power * 2 <= n) power *= 2, ++exponent;
    put32(out, version);
    put16(out, n);
    // These three fields serve a binary search of the directory. For 10 tables the largest power
    // of two is 8, giving 128, 3 and 160 - 128 = 32.
    put16(out, uint16_t(power * 16));
    put16(out, exponent);
    put16(out, uint16_t(n * 16 - power * 16));
    size_t offset = 12 + 16 * size_t(n);
    for (const Table& table : tables) {
        out.insert(out.end(), table.tag.begin(), table.tag.end());
        put32(out, checksumOf(table.data));
        put32(out, uint32_t(offset));
        put32(out, uint32_t(table.data.size()));
        // The directory keeps the true length while the offset moves on by the padded one: 54
        // bytes take up 56. The loop below must pad alike and keep the same table order, or the
        // offsets would point elsewhere.
        offset += (table.data.size() + 3) / 4 * 4;
    }
    for (const Table& table : tables) {
        out.insert(out.end(), table.data.begin(), table.data.end());
        while (out.size() % 4) out.push_back(0);
    }
    return out;
}

}  // namespace tsr::graphics
