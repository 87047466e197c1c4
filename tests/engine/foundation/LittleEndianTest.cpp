#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/foundation/LittleEndian.h"

using namespace tsr;

namespace {

using Bytes = std::vector<uint8_t>;

const Bytes kSpan = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09};

// The value of width bytes of kSpan from at; a failed read must hand back the caller's value,
// here width bytes of 0xEE.
uint64_t Expected(uint32_t at, uint32_t width) {
    uint64_t value = 0;
    for (uint32_t i = width; i-- > 0;) value = (value << 8) | kSpan[at + i];
    return value;
}
uint64_t Untouched(uint32_t width) {
    uint64_t value = 0;
    for (uint32_t i = 0; i < width; ++i) value = (value << 8) | 0xEE;
    return value;
}

template <typename T, bool (LittleEndianReader::*Read)(T*)>
bool ReadAs(LittleEndianReader& reader, uint64_t* value) {
    T field{};
    std::memset(&field, 0xEE, sizeof field);
    const bool ok = (reader.*Read)(&field);
    *value = field;
    return ok;
}

struct WidthCase {
    const char* name;
    uint32_t width;
    bool (*read)(LittleEndianReader&, uint64_t*);
    uint64_t (*readAt)(const LittleEndianReader&, uint64_t);
};

// Each read from every position of the span: the last read that fits ends exactly at the end; one
// byte later it fails, leaves the position and the value alone, and the fixed-offset form gives 0.
TEST(LittleEndianReader, ReadsStopAtTheEndAndLeaveThePositionAndValueAlone) {
    const WidthCase cases[] = {
        {"byte", 1, ReadAs<uint8_t, &LittleEndianReader::ReadByte>,
         [](const LittleEndianReader& r, uint64_t at) -> uint64_t { return r.ByteAt(at); }},
        {"word", 2, ReadAs<uint16_t, &LittleEndianReader::ReadWord>,
         [](const LittleEndianReader& r, uint64_t at) -> uint64_t { return r.WordAt(at); }},
        {"dword", 4, ReadAs<uint32_t, &LittleEndianReader::ReadDWord>,
         [](const LittleEndianReader& r, uint64_t at) -> uint64_t { return r.DWordAt(at); }},
    };
    const uint32_t size = uint32_t(kSpan.size());
    for (const WidthCase& c : cases) {
        for (uint32_t at = 0; at <= size + 1; ++at) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(at));
            const bool fits = at + c.width <= size;
            LittleEndianReader reader(kSpan.data(), size, at);
            uint64_t value = 0;
            EXPECT_EQ(c.read(reader, &value), fits);
            EXPECT_EQ(value, fits ? Expected(at, c.width) : Untouched(c.width));
            EXPECT_EQ(reader.GetPosition(), fits ? at + c.width : at);
            EXPECT_EQ(c.readAt(reader, at), fits ? Expected(at, c.width) : 0u);
        }
    }
}

TEST(LittleEndianReader, DoublesSkipsAndCharactersAreAllOrNothing) {
    Bytes bytes(8);
    LittleEndian::StoreDouble(bytes.data(), -2.5);
    bytes.push_back(0x41);
    LittleEndianReader reader(bytes.data(), uint32_t(bytes.size()));
    double value = 7;
    ASSERT_TRUE(reader.ReadDouble(&value));
    EXPECT_EQ(value, -2.5);
    EXPECT_FALSE(reader.ReadDouble(&value));
    EXPECT_EQ(value, -2.5);
    EXPECT_EQ(reader.DoubleAt(2), 0.0);  // one byte short
    EXPECT_FALSE(reader.Skip(2));
    EXPECT_EQ(reader.GetPosition(), 8u);

    // Two 16-bit units need four bytes; one byte is left, so nothing is taken.
    std::u16string text = u"x";
    EXPECT_FALSE(reader.ReadCharacters(2, true, &text));
    EXPECT_EQ(text, u"x");
    EXPECT_TRUE(reader.ReadCharacters(1, false, &text));
    EXPECT_EQ(text, u"xA");
    EXPECT_EQ(reader.GetRemaining(), 0u);

    // Three bytes hold three 8-bit characters but only one 16-bit one.
    const Bytes wide = {0x3B, 0x26, 0x41};
    LittleEndianReader units(wide.data(), 3);
    text.clear();
    EXPECT_FALSE(units.ReadCharacters(2, true, &text));
    EXPECT_TRUE(units.ReadCharacters(1, true, &text));
    EXPECT_EQ(text, u"\u263B");
    EXPECT_EQ(units.GetPosition(), 2u);
}

TEST(LittleEndianReader, OffsetsAndCountsFromAFileCannotWrapAround) {
    LittleEndianReader reader(kSpan.data(), uint32_t(kSpan.size()));
    EXPECT_TRUE(reader.HasAt(kSpan.size(), 0));
    EXPECT_FALSE(reader.HasAt(kSpan.size() + 1, 0));
    EXPECT_FALSE(reader.HasAt(1, 0xFFFFFFFFu));
    EXPECT_FALSE(reader.HasAt(0xFFFFFFFFu, 2));
    EXPECT_EQ(reader.WordAt(0xFFFFFFFFu), 0);
    std::u16string text;
    EXPECT_FALSE(reader.ReadCharacters(0x80000001u, true, &text));  // 2 x count overflows 32 bits
    EXPECT_EQ(LittleEndianReader(kSpan.data(), uint32_t(kSpan.size()), uint32_t(kSpan.size()) + 1).GetRemaining(), 0u);

    // A span without bytes holds nothing, whatever length it was given.
    LittleEndianReader none(nullptr, 100);
    uint8_t byte = 0;
    EXPECT_EQ(none.GetLength(), 0u);
    EXPECT_FALSE(none.ReadByte(&byte));
}

TEST(LittleEndianAppender, AppendsLowByteFirstAndPatchesOnlyInside) {
    Bytes bytes;
    LittleEndianAppender out(bytes);
    out.AppendByte(0x01);
    out.AppendWord(0x0302);
    out.AppendDWord(0x07060504);
    out.AppendCharacters(u"A\u263B", true);
    out.AppendCharacters(u"B\u0142", false);  // 8-bit characters keep their low byte
    out.AppendZeros(2);
    EXPECT_EQ(bytes, (Bytes{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x41, 0x00, 0x3B, 0x26, 0x42, 0x42, 0, 0}));

    EXPECT_TRUE(out.PutWordAt(13, 0xBBAA));
    EXPECT_FALSE(out.PutWordAt(14, 0xFFFF));
    EXPECT_FALSE(out.PutDWordAt(12, 0xFFFFFFFF));
    EXPECT_TRUE(out.PutDWordAt(11, 0x44332211));
    EXPECT_EQ(bytes.size(), 15u);
    EXPECT_EQ(Bytes(bytes.end() - 4, bytes.end()), (Bytes{0x11, 0x22, 0x33, 0x44}));

    out.AppendDouble(1.0);
    LittleEndianReader reader(bytes.data(), uint32_t(bytes.size()));
    EXPECT_EQ(reader.DoubleAt(15), 1.0);
}

}  // namespace
