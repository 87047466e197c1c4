/*
 * Checks the small fixed structures and the counted strings of the PPT records against literal
 * bytes. A table of cases sends each byte sequence through structureRoundTrip, which reads it into
 * a fresh value and writes that value back, so the field order is checked in both directions. The
 * checks on single fields then tell a wrong field order apart from one that merely reads and
 * writes the same way. The string test moves through a shared stream, so its reads depend on their
 * order. Both tests also cover input that ends too early.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/formats/ppt/records/PPTStructures.h"
#include "engine/foundation/MemoryInputStream.h"
#include "platform/foundation/String.h"
#include "tests/support/ReadErrorExpectation.h"
#include "tests/support/StreamBytes.h"

using namespace tsr;

namespace {

// Reads a value from bytes (which it must take whole), writes it back and answers what it wrote.
template <class T>
std::vector<uint8_t> structureRoundTrip(T& value, const std::vector<uint8_t>& bytes) {
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    EXPECT_TRUE(value.ReadFromStream(&stream, nullptr));
    // The offset must reach the end, otherwise a structure that skips its last field could still
    // pass the read check.
    EXPECT_EQ(stream.GetOffset(), bytes.size());
    return tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* out) { return value.WriteToStream(out, nullptr); });
}

}  // namespace

// Input and expected output are separate columns because the two can differ: the plain colour
// reads 0x40 in its fourth byte and writes 0.
TEST(PPTStructures, LayoutsAsBytes) {
    // Four little-endian 32-bit values. The last, 0xFFFFFFFC, is -4, so the case also shows that
    // the coordinates are signed.
    const std::vector<uint8_t> rectangle = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0xFC, 0xFF, 0xFF, 0xFF};
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::vector<uint8_t> written;
        // Each function names its own structure type, which lets one table hold unrelated types.
        // It checks fields after the round trip, so it also sees that writing left them as read.
        std::function<std::vector<uint8_t>(const std::vector<uint8_t>&)> roundTrip;
    };
    const Case cases[] = {
        {"colour: the unused byte is written as 0",
         {0x10, 0x20, 0x30, 0x40},
         {0x10, 0x20, 0x30, 0x00},
         [](const std::vector<uint8_t>& bytes) {
             ColorStruct color;
             auto written = structureRoundTrip(color, bytes);
             EXPECT_EQ(color.red, 0x10);
             EXPECT_EQ(color.green, 0x20);
             EXPECT_EQ(color.blue, 0x30);
             return written;
         }},
        {"indexed colour",
         {0x10, 0x20, 0x30, 0xFE},
         {0x10, 0x20, 0x30, 0xFE},
         [](const std::vector<uint8_t>& bytes) {
             ColorIndexStruct color;
             auto written = structureRoundTrip(color, bytes);
             EXPECT_EQ(color.index, 0xFE);
             return written;
         }},
        {"wide colour",
         {1, 2, 3, 4, 5, 6},
         {1, 2, 3, 4, 5, 6},
         [](const std::vector<uint8_t>& bytes) {
             WideColorStruct color;
             auto written = structureRoundTrip(color, bytes);
             // The channels are 16 bits wide, low byte first: bytes 5 and 6 give 0x0605.
             EXPECT_EQ(color.blue, 0x0605);
             return written;
         }},
        {"rectangle: top first, then left", rectangle, rectangle,
         [](const std::vector<uint8_t>& bytes) {
             RectStruct rect;
             auto written = structureRoundTrip(rect, bytes);
             EXPECT_EQ(rect.top, 1);
             EXPECT_EQ(rect.left, 2);
             EXPECT_EQ(rect.right, 3);
             EXPECT_EQ(rect.bottom, -4);
             return written;
         }},
        {"small rectangle: top first, then left",
         {1, 0, 2, 0, 3, 0, 0xFC, 0xFF},
         {1, 0, 2, 0, 3, 0, 0xFC, 0xFF},
         [](const std::vector<uint8_t>& bytes) {
             SmallRectStruct rect;
             auto written = structureRoundTrip(rect, bytes);
             EXPECT_EQ(rect.top, 1);
             EXPECT_EQ(rect.left, 2);
             // The same four values as the large rectangle in half the space: 0xFFFC as a signed
             // 16-bit value is -4.
             EXPECT_EQ(rect.bottom, -4);
             return written;
         }},
        {"scaling: x's ratio, then y's",
         {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0},
         {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0},
         [](const std::vector<uint8_t>& bytes) {
             ScalingStruct scaling;
             auto written = structureRoundTrip(scaling, bytes);
             // Checking the second and third values is enough to fix the order numerator,
             // denominator for x and then for y.
             EXPECT_EQ(scaling.x.denom, 2);
             EXPECT_EQ(scaling.y.numer, 3);
             return written;
         }},
        {"date and time",
         {0xE8, 7, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0},
         {0xE8, 7, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0},
         [](const std::vector<uint8_t>& bytes) {
             DateTimeStruct time;
             auto written = structureRoundTrip(time, bytes);
             // The bytes 0xE8 and 7 form 0x07E8, which is 2024. The milliseconds are the last of
             // the eight 16-bit words.
             EXPECT_EQ(time.datetime.wYear, 2024);
             EXPECT_EQ(time.datetime.wMilliseconds, 8);
             return written;
         }},
        {"CD track time",
         {1, 2, 3, 4},
         {1, 2, 3, 4},
         [](const std::vector<uint8_t>& bytes) {
             TmsfTimeStruct time;
             auto written = structureRoundTrip(time, bytes);
             EXPECT_EQ(time.frame, 4);
             return written;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.roundTrip(c.bytes), c.written);
    }

    // A short read raises the stream's read error.
    const std::vector<uint8_t> three = {1, 2, 3};
    MemoryInputStream stream(three.data(), 3);
    PointStruct point;
    EXPECT_TRUE(tsr::testing::RaisesReadError([&] { point.ReadFromStream(&stream, nullptr); }));
}

TEST(PPTStructures, CountedStrings) {
    // Two UTF-16 code units, low byte first: U+0068 and U+043A.
    const std::vector<uint8_t> text = {'h', 0, 0x3A, 0x04};
    MemoryInputStream stream(text.data(), uint32_t(text.size()));
    PrintableUnicodeString none;
    // The second argument counts characters, not bytes. A count of 0 succeeds and consumes
    // nothing, so the next read on this stream still starts at the text.
    ASSERT_TRUE(none.ReadFromStream(&stream, 0));
    EXPECT_EQ(stream.GetOffset(), 0u);
    // Even an empty string has a buffer ending in a 16-bit zero, so its bytes can be looked at
    // without a null check. The terminator is not part of what is written.
    EXPECT_EQ(none.m_pBytes[0], 0);
    EXPECT_EQ(none.m_pBytes[1], 0);
    EXPECT_TRUE(
        tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* out) { return none.WriteToStream(out); }).empty());

    PrintableUnicodeString two;
    ASSERT_TRUE(two.ReadFromStream(&stream, 2));
    // Two characters are four bytes; the length leaves out the terminator that follows at index 4.
    EXPECT_EQ(two.GetLength(), 4u);
    EXPECT_EQ(two.m_pBytes[4], 0);
    PrintableUnicodeString set;
    set.SetString(String::create(std::u16string(u"h\u043A")).get());
    // A string set from text must equal one read from a stream, whichever way the buffer was
    // filled.
    EXPECT_TRUE(set.Match(&two));
    // Setting an empty text over an existing one must bring the count back to 0, or the old
    // characters would still match.
    set.SetString(String::create(std::u16string()).get());
    EXPECT_EQ(set.m_ulChars, 0u);
    EXPECT_FALSE(set.Match(&two));

    // A count beyond the data raises before anything is allocated for it.
    MemoryInputStream shortStream(text.data(), uint32_t(text.size()));
    // Three characters need six bytes and the stream has four.
    PrintableUnicodeString tooLong;
    EXPECT_TRUE(tsr::testing::RaisesReadError([&] { tooLong.ReadFromStream(&shortStream, 3); }));

    PrintableAnsiString ansi;
    // The ANSI form keeps the low byte of each UTF-16 unit: U+0142 becomes 0x42, with no
    // replacement character and no change in the count.
    ansi.SetString(String::create(std::u16string(u"A\u0142z")).get());
    ASSERT_EQ(ansi.m_ulChars, 3u);
    EXPECT_EQ(tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* out) { return ansi.WriteToStream(out); }),
              (std::vector<uint8_t>{'A', 0x42, 'z'}));
}
