// The metafile objects and the time structures, read from hand-made bytes: sizes from counts,
// offsets from the record's start, and counts or offsets that reach past the data.
#include <gtest/gtest.h>

#include <vector>

#include "engine/drawing/emf/EMFObjects.h"
#include "engine/drawing/emf/FILE_TIME_.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "tests/engine/drawing/emf/EMFBytes.h"
#include "tests/support/ReadErrorExpectation.h"
#include "tests/support/StreamBytes.h"

namespace {

using tsr::testing::EmfPayload;
using tsr::testing::RaisesReadError;

// Accepts a set number of writes, then refuses every one.
class EmfCountedOutputStream : public tsr::MemoryOutputStream {
public:
    explicit EmfCountedOutputStream(int accepted) : m_accepted(accepted) {
        m_bWritesToMemory = false;  // every write is counted
    }
    int32_t WriteData(const void* buffer, uint32_t offset, uint32_t count) override {
        // With 2 accepted, the calls find 2, 1 and 0, so the third is refused before anything is
        // stored. The counter then goes on below zero, which keeps later calls refused too.
        if (m_accepted-- <= 0) return -1;
        return tsr::MemoryOutputStream::WriteData(buffer, offset, count);
    }

private:
    int m_accepted;
};

TEST(EMFTimeStructures, FileTimeFromAByteArrayIsHeldToTheArray) {
    // The first word is filler: a read that ignored the position would return 0xAAAAAAAA as the
    // low half.
    const std::vector<uint8_t> bytes = EmfPayload().D(0xAAAAAAAA).D(0x11223344).D(0x55667788);
    tsr::FILE_TIME_ time;
    // The position is passed by reference and moves past the eight bytes read, from 4 to 12.
    uint32_t position = 4;
    EXPECT_TRUE(time.ReadFromByteArray(bytes.data(), bytes.size(), position));
    EXPECT_EQ(time.dwLowDateTime, 0x11223344u);
    EXPECT_EQ(time.dwHighDateTime, 0x55667788u);
    EXPECT_EQ(position, 12u);

    // One byte short, and a position whose sum with 8 would wrap in 32 bits.
    for (const uint32_t start : {5u, 0xFFFFFFFCu}) {
        tsr::FILE_TIME_ untouched;
        // From 5 the read would end at 13 in an array of 12. From 0xFFFFFFFC a 32-bit sum gives 4,
        // which looks in range, so the bound has to be tested without that addition. In both cases
        // position and fields must stay as they were.
        position = start;
        EXPECT_TRUE(RaisesReadError([&] { untouched.ReadFromByteArray(bytes.data(), bytes.size(), position); }));
        EXPECT_EQ(position, start);
        EXPECT_EQ(untouched.dwLowDateTime, 0u);
    }
}

TEST(EMFTimeStructures, SystemTimeReadsAndWritesItsEightWords) {
    const std::vector<uint8_t> bytes = EmfPayload().W(2024).W(2).W(4).W(29).W(13).W(45).W(30).W(999);
    tsr::MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    tsr::SYSTEMTIME_ time;
    ASSERT_TRUE(time.ReadFromStream(&stream));
    EXPECT_EQ(time.wYear, 2024);
    EXPECT_EQ(time.wDay, 29);
    EXPECT_EQ(time.wMilliseconds, 999);
    EXPECT_EQ(tsr::testing::BytesWrittenBy([&](tsr::BaseBinaryOutputStream* out) { return time.WriteToStream(out); }),
              bytes);

    // Each word is a write of its own, so two accepted writes leave 2024 and 2, four bytes, in the
    // stream. The refused third must turn the result false, and what was already written stays.
    EmfCountedOutputStream refusesTheThird(2);
    EXPECT_FALSE(time.WriteToStream(&refusesTheThird));
    EXPECT_EQ(tsr::testing::WrittenBytes(refusesTheThird), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4));

    // Fifteen bytes hold seven words and half of the last, so the error must come from the final
    // field.
    tsr::MemoryInputStream shortStream(bytes.data(), 15);
    EXPECT_TRUE(RaisesReadError([&] { time.ReadFromStream(&shortStream); }));
}

TEST(EMFObjects, PaletteEntriesFollowTheirCounts) {
    // Four bytes of version and count, then four per entry. The second entry starts at byte 8 with
    // a zero, so its colours are bytes 9 to 11 in the order blue, green, red.
    const std::vector<uint8_t> bytes = EmfPayload().W(0x300).W(2).B(0).B(1).B(2).B(3).B(0).B(9).B(8).B(7);
    tsr::MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    tsr::LogPalette palette;
    ASSERT_TRUE(palette.ReadFromStream(&stream));
    ASSERT_EQ(palette.PaletteEntries.size(), 2u);
    EXPECT_EQ(palette.PaletteEntries[1]->Blue, 9);  // byte 9 of the structure
    EXPECT_EQ(palette.PaletteEntries[1]->Red, 7);
    EXPECT_EQ(palette.GetLength(), 12u);

    // Two entries need 8 bytes after the counts and 7 are left. The first entry would fit, so an
    // empty vector shows that the whole count was checked up front.
    tsr::MemoryInputStream truncated(bytes.data(), 11);
    tsr::LogPalette shortPalette;
    EXPECT_TRUE(RaisesReadError([&] { shortPalette.ReadFromStream(&truncated); }));
    EXPECT_TRUE(shortPalette.PaletteEntries.empty());  // refused before any entry was made
}

TEST(EMFObjects, PenStylesAndDesignAxesAreCountedBeforeTheyAreAllocated) {
    // count is what the structure claims and valuesPresent what really follows it. length is the
    // pen's, and is not looked at when reads is false.
    struct Case {
        uint32_t count;
        size_t valuesPresent;
        bool reads;
        uint32_t length;
    };
    // A pen is 24 fixed bytes plus 4 per style: 24 + 2 * 4 = 32. The count 0x40000001 times 4
    // wraps to 4 in 32 bits, which would seem to fit the 8 bytes present, so the product must not
    // be trusted at that width.
    for (const Case& c : {Case{2, 2, true, 32}, Case{0, 0, true, 24}, Case{3, 2, false, 0},
                          Case{0x40000001, 2, false, 0}, Case{0xFFFFFFFF, 2, false, 0}}) {
        SCOPED_TRACE(c.count);
        EmfPayload pen;
        pen.D(0x00010007).D(5).D(0).D(0x00FF00).D(0).D(c.count);
        EmfPayload axes;
        axes.D(0x08007664).D(c.count);
        for (size_t i = 0; i < c.valuesPresent; ++i) {
            pen.D(10 + uint32_t(i));
            axes.D(20 + uint32_t(i));
        }
        tsr::MemoryInputStream penStream(pen.bytes().data(), uint32_t(pen.bytes().size()));
        tsr::MemoryInputStream axesStream(axes.bytes().data(), uint32_t(axes.bytes().size()));
        tsr::LogPenEx logPen;
        tsr::DesignVector vector;
        if (!c.reads) {
            EXPECT_TRUE(RaisesReadError([&] { logPen.ReadFromStream(&penStream); }));
            EXPECT_TRUE(RaisesReadError([&] { vector.ReadFromStream(&axesStream); }));
            continue;
        }
        ASSERT_TRUE(logPen.ReadFromStream(&penStream));
        ASSERT_TRUE(vector.ReadFromStream(&axesStream));
        EXPECT_EQ(logPen.GetLength(), c.length);
        // The axes have 8 fixed bytes where the pen has 24, with equal counts of four-byte values
        // after them, so the lengths differ by 16.
        EXPECT_EQ(vector.GetLength(), c.length - 16);
        // A count of zero leaves the pointer null rather than pointing at an empty array.
        EXPECT_EQ(bool(logPen.StyleEntry), c.count != 0);
        EXPECT_EQ(bool(vector.Values), c.count != 0);
        if (c.count) {
            EXPECT_EQ(logPen.StyleEntry[1], 11u);
            EXPECT_EQ(vector.Values[1], 21);
        }
        EXPECT_EQ(logPen.ColorRef_->Green, 0xFF);
    }
}

// A record of 40 + 8 bytes: the text's fixed part at 8, then whatever the case puts after it.
std::vector<uint8_t> emfTextRecord(uint32_t chars, uint32_t offString, uint32_t offDx,
                                   const std::vector<uint8_t>& tail) {
    EmfPayload bytes;
    bytes.D(0x54).D(0);  // a record's type and size, which the text does not read
    // Ten words of four bytes end the fixed part at 48, where the tail begins. The 1, 2, 3, 4 are
    // the rectangle, and offDx comes last.
    bytes.D(7).D(8).D(chars).D(offString).D(0).D(1).D(2).D(3).D(4).D(offDx);
    return EmfPayload().Bytes(bytes).Bytes(tail);
}

TEST(EMFObjects, TextStringAndSpacingComeFromOffsetsInsideTheRecord) {
    // "Hi" at 48, its spacings at 52.
    const std::vector<uint8_t> record = emfTextRecord(2, 48, 52, EmfPayload().W('H').W('i').D(30).D(31));
    tsr::MemoryInputStream stream(record.data(), uint32_t(record.size()));
    // Reading starts at the text, past type and size, while the 0 passed below is the record's
    // start, from which offString and offDx are measured.
    stream.SetOffset(8);
    tsr::EmrText text;
    ASSERT_TRUE(text.ReadFromStream(&stream, 0));
    EXPECT_EQ(text.Reference->x, 7);
    EXPECT_EQ(text.Rectangle->Bottom, 4);
    ASSERT_TRUE(text.StringBuffer);
    EXPECT_EQ(text.StringBuffer[0], 'H');
    // The buffer is indexed in bytes, two to a character, so the second letter is at 2.
    EXPECT_EQ(text.StringBuffer[2], 'i');
    EXPECT_EQ(text.DxBuffer[1], 31u);
    // The spacings end at 52 + 2 * 4 = 60. That is counted from the record's start, not from the
    // text's at 8, and the stream is left at the same place.
    EXPECT_EQ(text.GetLength(), 60u);
    EXPECT_EQ(stream.GetOffset(), 60u);

    // With no characters there is nothing to fetch: both buffers stay null, an offDx equal to the
    // record's end is accepted, and the stream stops after the fixed part.
    const std::vector<uint8_t> empty = emfTextRecord(0, 0, 48, {});
    tsr::MemoryInputStream emptyStream(empty.data(), uint32_t(empty.size()));
    emptyStream.SetOffset(8);
    tsr::EmrText none;
    ASSERT_TRUE(none.ReadFromStream(&emptyStream, 0));
    EXPECT_FALSE(none.StringBuffer);
    EXPECT_FALSE(none.DxBuffer);
    EXPECT_EQ(emptyStream.GetOffset(), 48u);

    struct Hostile {
        const char* what;
        uint32_t chars, offString, offDx;
    };
    // The record ends at 60. A string at 58 needs 4 bytes and would end at 62; spacings at 53 need
    // 8 and would end at 61. The huge count asks for 0xFFFFFFFE bytes, and adding 48 in 32 bits
    // gives 46, which would look inside the record.
    for (const Hostile& h :
         {Hostile{"string past the end", 2, 58, 52}, Hostile{"spacing past the end", 2, 48, 53},
          Hostile{"offset that wraps", 2, 0xFFFFFFF0, 52}, Hostile{"huge count", 0x7FFFFFFF, 48, 52}}) {
        SCOPED_TRACE(h.what);
        // Twelve zero bytes are just enough for two characters and two spacings, so a case is
        // refused for its one bad value and not for a short record.
        const std::vector<uint8_t> bytes = emfTextRecord(h.chars, h.offString, h.offDx, EmfPayload().Zeros(12));
        tsr::MemoryInputStream hostile(bytes.data(), uint32_t(bytes.size()));
        hostile.SetOffset(8);
        tsr::EmrText text2;
        EXPECT_TRUE(RaisesReadError([&] { text2.ReadFromStream(&hostile, 0); }));
    }
}

TEST(EMFObjects, FontFaceNamesKeepAllTheirCharactersAsRead) {
    EmfPayload bytes;
    bytes.D(-12).D(0).D(0).D(0).D(700).B(1).B(0).B(0).B(0).B(0).B(0).B(0).B(0x22);
    // The 32 units fill the name with no terminator, so the last must survive as a letter's
    // successor, 'A' + 31, and not be overwritten by a zero. Code that uses Facename cannot count
    // on a null inside it.
    for (int i = 0; i < 32; ++i) bytes.W('A' + i);
    tsr::MemoryInputStream stream(bytes.bytes().data(), uint32_t(bytes.bytes().size()));
    tsr::LogFont font;
    ASSERT_TRUE(font.ReadFromStream(&stream));
    EXPECT_EQ(font.Height, -12);
    EXPECT_EQ(font.Weight_, 700);
    EXPECT_EQ(font.Italic, 1);
    EXPECT_EQ(font.PitchAndFamily_, 0x22);
    EXPECT_EQ(font.Facename[0], u'A');
    EXPECT_EQ(font.Facename[31], char16_t('A' + 31));
    // Five words, eight single bytes and 32 two-byte units: 20 + 8 + 64 = 92.
    EXPECT_EQ(stream.GetOffset(), 92u);
}

}  // namespace
