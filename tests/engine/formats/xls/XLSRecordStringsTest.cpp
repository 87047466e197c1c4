// Strings of the record model: the String record that runs on into Continue records, and the
// short string of a font's name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/xls/ShortXLUnicodeString.h"
#include "engine/formats/xls/XLSRecord.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "platform/foundation/Exception.h"
#include "tests/support/StreamBytes.h"

namespace tsr {
namespace {

using tsr::testing::WrittenBytes;

// Frames a body as number, length, bytes, both words low byte first: 0x003C with the body {0x00,
// 'd'} becomes 3C 00 02 00 00 64. The length is cut to 16 bits, so a body over 65535 bytes would
// get a header that does not match it.
void AppendRecord(std::vector<uint8_t>& stream, uint16_t number, const std::vector<uint8_t>& body) {
    stream.push_back(static_cast<uint8_t>(number));
    stream.push_back(static_cast<uint8_t>(number >> 8));
    stream.push_back(static_cast<uint8_t>(body.size()));
    stream.push_back(static_cast<uint8_t>(body.size() >> 8));
    stream.insert(stream.end(), body.begin(), body.end());
}

// The records of a written stream: number and body length of each.
std::vector<std::pair<uint16_t, uint16_t>> Frames(const std::vector<uint8_t>& bytes) {
    std::vector<std::pair<uint16_t, uint16_t>> frames;
    // Needs four bytes for a header, so a shorter tail ends the loop. A record with an empty body
    // still moves on by 4, so the walk comes to an end.
    for (size_t at = 0; at + 4 <= bytes.size();) {
        const uint16_t number = static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
        const uint16_t length = static_cast<uint16_t>(bytes[at + 2] | (bytes[at + 3] << 8));
        frames.emplace_back(number, length);
        at += 4 + length;
    }
    return frames;
}

// Writes the text, notes how it was cut into records, and reads it back from the same bytes.
// Nothing may be left in the stream, which shows that the reader takes in the last Continue record
// too. The checks are EXPECT ones because gtest's ASSERT macros need a function that returns void.
Ref<String> RoundTrip(const std::u16string& text, std::vector<std::pair<uint16_t, uint16_t>>* frames) {
    MemoryOutputStream out;
    EXPECT_TRUE(XLSDocHelper::WriteXLUnicodeString(&out, String::create(text).get()));
    const std::vector<uint8_t> bytes = WrittenBytes(out);
    if (frames) *frames = Frames(bytes);
    MemoryInputStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    Ref<String> read = XLSDocHelper::ReadXLUnicodeString(&in);
    EXPECT_EQ(in.GetBytesRemaining(), 0u);
    return read;
}

TEST(XLSSplitString, RecordsAreCutAtTheirLimits) {
    // The first record spends 3 bytes ahead of the text (a two-byte count and a width byte), a
    // Continue record only 1. With 8220 bytes at most, 8-bit text gets 8217 characters in the
    // first record and 8219 in each full Continue: 20000 = 8217 + 8219 + 3564, and the last body
    // is 3565 long. In 16-bit text a unit is not split: 3 + 2 * 4108 = 8219 leaves one byte
    // unused, while a Continue holds 1 + 2 * 4109 = 8219.
    struct Case {
        std::u16string text;
        std::vector<std::pair<uint16_t, uint16_t>> frames;
    } cases[] = {
        {std::u16string(8217, u'a'), {{0x0207, 8220}}},
        {std::u16string(8218, u'a'), {{0x0207, 8220}, {0x003C, 2}}},
        {std::u16string(4108, u'\u4e2d'), {{0x0207, 8219}}},
        {std::u16string(4109 + 4108, u'\u4e2d'), {{0x0207, 8219}, {0x003C, 8219}}},
        {std::u16string(20000, u'b'), {{0x0207, 8220}, {0x003C, 8220}, {0x003C, 3565}}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<uint16_t, uint16_t>> frames;
        Ref<String> read = RoundTrip(c.text, &frames);
        // Prints the text's length on a mismatch, which is enough to tell the cases apart.
        EXPECT_EQ(frames, c.frames) << c.text.size();
        ASSERT_TRUE(read);
        EXPECT_EQ(read->u16(), c.text);
    }
}

TEST(XLSSplitString, EmptyAndOverlongTexts) {
    MemoryOutputStream out;
    // An empty text and a null one both count as success and put no record in the stream, not even
    // a header.
    EXPECT_TRUE(XLSDocHelper::WriteXLUnicodeString(&out, String::create(std::u16string()).get()));
    EXPECT_TRUE(XLSDocHelper::WriteXLUnicodeString(&out, nullptr));
    EXPECT_TRUE(WrittenBytes(out).empty());
    // 65536 is one more than the 16-bit count can hold. The text is refused before a byte goes
    // out, so the stream is still empty afterwards.
    EXPECT_FALSE(XLSDocHelper::WriteXLUnicodeString(&out, String::create(std::u16string(65536, u'x')).get()));
    EXPECT_TRUE(WrittenBytes(out).empty());
}

TEST(XLSSplitString, PiecesOfDifferentWidthsJoin) {
    // "\xE9ab" as 8 bits, then "\u4e2dc" as 16 bits, then "d" as 8 bits again.
    std::vector<uint8_t> bytes;
    // The count of 6 covers the whole text, 3 + 2 + 1 characters over three records. Each Continue
    // body opens with its own width byte, so the reader has to take the width anew for each piece.
    AppendRecord(bytes, 0x0207, {6, 0, 0x00, 0xE9, 'a', 'b'});
    AppendRecord(bytes, 0x003C, {0x01, 0x2D, 0x4E, 'c', 0x00});
    AppendRecord(bytes, 0x003C, {0x00, 'd'});
    // A record after the text shows that the reader stops once it has its 6 characters and leaves
    // the next header unread.
    AppendRecord(bytes, 0x000A, {});
    MemoryInputStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    Ref<String> read = XLSDocHelper::ReadXLUnicodeString(&in);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->u16(), u"\u00e9ab\u4e2dcd");
    EXPECT_EQ(XLSDocHelper::PeekRecordNumber(&in), 0x000A);
}

TEST(XLSSplitString, BrokenStreams) {
    {
        // Cut short: the next record is not a Continue record and is left for the caller.
        std::vector<uint8_t> bytes;
        // Five characters are promised and two are there; the reader returns those two instead of
        // failing.
        AppendRecord(bytes, 0x0207, {5, 0, 0x00, 'a', 'b'});
        AppendRecord(bytes, 0x000A, {});
        MemoryInputStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
        EXPECT_EQ(XLSDocHelper::ReadXLUnicodeString(&in)->u16(), u"ab");
        EXPECT_EQ(XLSDocHelper::PeekRecordNumber(&in), 0x000A);
    }
    {
        // More bytes than the text needs, an odd byte in a 16-bit piece: passed over.
        std::vector<uint8_t> bytes;
        // The count of 1 decides the text, yet both spare bytes must be consumed too, or the next
        // header would be read from the middle of this body.
        AppendRecord(bytes, 0x0207, {1, 0, 0x00, 'a', 'z', 'z'});
        AppendRecord(bytes, 0x000A, {});
        MemoryInputStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
        EXPECT_EQ(XLSDocHelper::ReadXLUnicodeString(&in)->u16(), u"a");
        EXPECT_EQ(XLSDocHelper::PeekRecordNumber(&in), 0x000A);
    }
    {
        std::vector<uint8_t> bytes;
        // Two 16-bit characters need four bytes and the body has three: 'a', 0 makes one character
        // and the lone 'b' is dropped.
        AppendRecord(bytes, 0x0207, {2, 0, 0x01, 'a', 0, 'b'});
        AppendRecord(bytes, 0x000A, {});
        MemoryInputStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
        EXPECT_EQ(XLSDocHelper::ReadXLUnicodeString(&in)->u16(), u"a");
        EXPECT_EQ(XLSDocHelper::PeekRecordNumber(&in), 0x000A);
    }
    {
        // A body length beyond the stream.
        const uint8_t bytes[] = {0x07, 0x02, 0x40, 0x00, 3, 0, 0, 'a'};
        // The header declares 0x40 = 64 bytes but four follow. Unlike a text that is merely short
        // of its count, this raises.
        MemoryInputStream in(bytes, sizeof bytes);
        EXPECT_THROW(XLSDocHelper::ReadXLUnicodeString(&in), Exception);
    }
    {
        // An array cannot have zero elements in standard C++, so the empty stream comes from the
        // length passed. The result is a null string, not an exception.
        const uint8_t none[1] = {0};
        MemoryInputStream in(none, 0);
        EXPECT_FALSE(XLSDocHelper::ReadXLUnicodeString(&in));
    }
}

TEST(ShortXLUnicodeString, ReadWriteAndMatch) {
    const uint8_t bytes[] = {3, 0, 'A', 'B', 'C'};
    MemoryInputStream in(bytes, sizeof bytes);
    ShortXLUnicodeString narrow;
    ASSERT_TRUE(narrow.ReadFromStream(&in));
    EXPECT_EQ(narrow.GetString()->u16(), u"ABC");
    EXPECT_EQ(narrow.GetDataLength(), 5u);

    ShortXLUnicodeString wide;
    // SetString picks the 16-bit form even for plain ASCII, so the length is 2 + 3 * 2 = 8,
    // against 2 + 3 = 5 for the same text read as 8 bits.
    wide.SetString(u"ABC"_s.get());
    EXPECT_EQ(wide.GetDataLength(), 8u);
    MemoryOutputStream out;
    ASSERT_TRUE(wide.WriteToStream(&out));
    EXPECT_EQ(WrittenBytes(out), (std::vector<uint8_t>{3, 1, 'A', 0, 'B', 0, 'C', 0}));

    EXPECT_FALSE(narrow.Match(&wide));  // the same text in two widths
    Ref<XLSRecord> copy = narrow.Clone();
    EXPECT_TRUE(copy->Match(&narrow));
    EXPECT_TRUE(wide.Clone()->Match(&wide));

    // An 8-bit character above 0x7F must be widened without its sign: 0xFC is U+00FC, not U+FFFC.
    // The object is reused, so reading also replaces the earlier "ABC".
    const uint8_t high[] = {1, 0, 0xFC};
    MemoryInputStream highIn(high, sizeof high);
    narrow.ReadFromStream(&highIn);
    EXPECT_EQ(narrow.GetString()->u16(), u"\u00fc");

    const uint8_t cut[] = {4, 0, 'A'};
    MemoryInputStream cutIn(cut, sizeof cut);
    EXPECT_THROW(narrow.ReadFromStream(&cutIn), Exception);
}

TEST(ShortXLUnicodeString, LongTextsAreCutToTheCountByte) {
    ShortXLUnicodeString s;
    s.SetString(String::create(std::u16string(300, u'x')).get());
    EXPECT_EQ(s.cch, 255);
    EXPECT_EQ(s.GetString()->length(), 255u);
    // 254 units and a surrogate pair make 256. A plain cut at 255 would keep half of the pair, so
    // the text ends at 254.
    std::u16string paired(254, u'y');
    paired += u"\U0001F600";
    s.SetString(String::create(paired).get());
    EXPECT_EQ(s.cch, 254);  // the pair does not fit whole and is left out
}

}  // namespace
}  // namespace tsr
