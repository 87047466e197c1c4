// Record classes read alone from a stream over one record's bytes: which fields they read and how
// many bytes they consume.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/drawing/wmf/WMFEscapeRecords.h"
#include "engine/drawing/wmf/WMFRecords.h"
#include "engine/foundation/MemoryInputStream.h"
#include "tests/engine/drawing/wmf/WMFBytes.h"
#include "tests/support/GeneratorCheck.h"
#include "tests/support/ReadErrorExpectation.h"

namespace {

using tsr::testing::WmfPayload;
using tsr::testing::WmfRecord;

// If the factory knows no class for the function number, record stays null and consumed stays 0,
// so the tests assert on the record before they use it.
struct WmfReadRecord {
    tsr::Ref<tsr::WMFRecordBase> record;
    uint32_t consumed = 0;
};

// The record its function names, read from a stream over bytes (a record followed by spare
// bytes when trailing is given, so that reading past the record shows).
WmfReadRecord readWmfRecordAlone(const std::vector<uint8_t>& record, size_t trailing = 0) {
    // The stream reads from this local copy, which ends with the function. The spare bytes go
    // after the record and leave its size field as it was.
    std::vector<uint8_t> bytes = record;
    bytes.insert(bytes.end(), trailing, 0xEE);
    tsr::MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    WmfReadRecord read;
    // The function number is the little-endian word at offset 4, behind the 4-byte size: 0x0830 is
    // stored as 30 08 and put together as 0x30 | 0x08 << 8. The record passed in must therefore
    // hold at least 6 bytes.
    read.record = tsr::CreateWMFRecord(uint16_t(bytes[4] | bytes[5] << 8));
    if (!read.record) return read;
    // This has to be an EXPECT, since gtest's ASSERT macros return without a value and don't
    // compile in a function that returns one.
    EXPECT_TRUE(read.record->ReadFromStream(&stream));
    // The stream starts at offset 0, so its position after the read is the number of bytes
    // consumed.
    read.consumed = stream.GetOffset();
    return read;
}

// Gives null both for an empty result and for a record of another class, so one assertion on the
// pointer covers the two. The pointer is borrowed from the Ref in read and must not outlive it.
template <class T>
T* as(const WmfReadRecord& read) {
    return dynamic_cast<T*>(read.record.get());
}

// Walks the whole 16-bit range and requires that the factory makes a record exactly where the name
// lookup gives a name. A type added to one side but not to the other fails here with its function
// number.
TEST(WMFRecords, EveryRecordTypeHasItsClassAndName) {
    int known = 0;
    // The counter is wider than the function number because a uint16_t would wrap from 0xFFFF to 0
    // and the loop would not end.
    for (uint32_t function = 0; function <= 0xFFFF; ++function) {
        tsr::Ref<tsr::WMFRecordBase> record = tsr::CreateWMFRecord(uint16_t(function));
        EXPECT_EQ(bool(record), tsr::WMFRecordFunctionName(uint16_t(function)) != nullptr) << function;
        if (record) ++known;
    }
    // The total has to be changed along with any record type that is added or removed; the loop
    // above can't notice a type lost from the factory and the names together.
    EXPECT_EQ(known, 70);
    EXPECT_TRUE(dynamic_cast<tsr::META_SETLAYOutRecord*>(tsr::CreateWMFRecord(0x0149).get()));
    EXPECT_TRUE(dynamic_cast<tsr::META_ESCAPERecord*>(tsr::CreateWMFRecord(0x0626).get()));
    EXPECT_STREQ(tsr::WMFRecordFunctionName(0x0A32), "META_EXTTEXTOUT");
    EXPECT_FALSE(tsr::CreateWMFRecord(0x0118));
}

// Tells apart two sizes: the bytes a read takes from the stream, and the length the object reports
// through GetLength. They differ for several types, so one must not be used in place of the other.
TEST(WMFRecords, BytesConsumed) {
    struct Case {
        const char* name;
        std::vector<uint8_t> record;
        uint32_t consumed;
        uint32_t length;  // GetLength
    };
    // Sizes include the 6-byte header. The text of five bytes is 6 + 2 for the count + 5 + 1 of
    // padding + 4 for the position = 18. The escape of five bytes takes 6 + 4 + 5 + 1 = 16 from
    // the stream, while its GetLength of 15 leaves the padding out. The longer pen is read to its
    // end at 24 but reports 16. A count of 0xFFFF is -1 as a signed word and gives no points, so 8
    // bytes remain.
    const Case cases[] = {
        {"chord", WmfRecord(0x0830, WmfPayload().Zeros(16)), 22, 22},
        {"pie", WmfRecord(0x081A, WmfPayload().Zeros(16)), 22, 22},
        {"polygon of no points", WmfRecord(0x0324, WmfPayload().W(0)), 8, 8},
        {"polyline of a negative count", WmfRecord(0x0325, WmfPayload().W(0xFFFF)), 8, 8},
        {"polygon of two points", WmfRecord(0x0324, WmfPayload().W(2).W(1).W(2).W(3).W(4)), 16, 16},
        {"background mode of 4 words", WmfRecord(0x0102, WmfPayload().W(2)), 8, 8},
        {"background mode of 5 words", WmfRecord(0x0102, WmfPayload().W(2).W(0)), 10, 10},
        {"fill mode of 4 words", WmfRecord(0x0106, WmfPayload().W(1)), 8, 10},
        {"fill mode of 5 words", WmfRecord(0x0106, WmfPayload().W(1).W(0)), 10, 10},
        {"text alignment of 5 words", WmfRecord(0x012E, WmfPayload().W(24).W(0)), 10, 10},
        {"layout", WmfRecord(0x0149, WmfPayload().W(1).W(0)), 10, 10},
        {"pen longer than it needs", WmfRecord(0x02FA, WmfPayload().W(0).W(1).W(0).D(0xFF).D(0).D(0)), 24, 16},
        {"relative mode", WmfRecord(0x0105, WmfPayload().W(1).W(0)), 10, 6},
        {"text of five bytes", WmfRecord(0x0521, WmfPayload().W(5).Bytes({'H', 'e', 'l', 'l', 'o'}).B(0).W(7).W(9)), 18,
         18},
        {"extended text without options nor spacing",
         WmfRecord(0x0A32, WmfPayload().W(1).W(2).W(3).W(0).Bytes({'a', 'b', 'c'}).B(0)), 18, 32},
        {"escape of five bytes", WmfRecord(0x0626, WmfPayload().W(0x000F).W(5).Bytes({1, 2, 3, 4, 5}).B(0)), 16, 15},
        {"bit-block without a bitmap", WmfRecord(0x0922, WmfPayload().D(0xCC0020).Zeros(14)), 24, 24},
        {"stretch-block without a bitmap", WmfRecord(0x0B23, WmfPayload().D(0xCC0020).Zeros(18)), 28, 28},
        {"8 × 8 one-bit pattern brush",
         WmfRecord(0x01F9, WmfPayload().W(0).W(8).W(8).W(2).B(1).B(1).Zeros(22).Zeros(16)), 54, 54},
    };
    for (const Case& c : cases) {
        // With 8 spare bytes behind the record, a read that goes too far shows as a larger count
        // instead of ending in a read error.
        WmfReadRecord read = readWmfRecordAlone(c.record, 8);
        ASSERT_TRUE(read.record) << c.name;
        EXPECT_EQ(read.consumed, c.consumed) << c.name;
        EXPECT_EQ(read.record->GetLength(), c.length) << c.name;
    }
}

// Covers records whose later fields move with a string, a count or an optional bitmap, so that a
// wrong length in front shows as a wrong value behind it.
TEST(WMFRecords, VariableFields) {
    WmfReadRecord text =
        readWmfRecordAlone(WmfRecord(0x0521, WmfPayload().W(5).Bytes({'H', 'e', 'l', 'l', 'o'}).B(0).W(7).W(9)));
    ASSERT_TRUE(as<tsr::META_TEXTOutRecord>(text));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(as<tsr::META_TEXTOutRecord>(text)->String_.get()), 5), "Hello");
    // The start position lies behind the padding byte of the odd-length string. Were that byte not
    // skipped, YStart would be read from 00 07 as 0x0700 instead of 7.
    EXPECT_EQ(as<tsr::META_TEXTOutRecord>(text)->YStart, 7);
    EXPECT_EQ(as<tsr::META_TEXTOutRecord>(text)->XStart, 9);

    // Clipped text with spacing values: the rectangle and the Dx follow the padded string.
    WmfReadRecord ext = readWmfRecordAlone(WmfRecord(
        0x0A32, WmfPayload().W(1).W(2).W(3).W(4).W(10).W(20).W(30).W(40).Bytes({'x', 'y', 'z'}).B(0).W(5).W(6).W(7)));
    auto* extText = as<tsr::META_EXTTEXTOutRecord>(ext);
    ASSERT_TRUE(extText);
    // 6 bytes of header, 8 of fixed words, 8 of rectangle, 4 of padded string and 6 of spacing
    // make 32.
    EXPECT_EQ(ext.consumed, 32u);
    EXPECT_EQ(extText->Rectangle.Left, 10);
    EXPECT_EQ(extText->Rectangle.Bottom, 40);
    ASSERT_TRUE(extText->Dx);
    EXPECT_EQ(extText->Dx[2], 7);

    // Points are signed; a count past the record is a short read.
    WmfReadRecord polygon = readWmfRecordAlone(WmfRecord(0x0324, WmfPayload().W(2).W(1).W(0xFFFE).W(3).W(0x8000)), 8);
    auto* points = as<tsr::META_POLYGONRecord>(polygon);
    ASSERT_TRUE(points);
    EXPECT_EQ(points->NumberofPoints, 2);
    // Coordinates are indexed as one flat list, x before y: index 1 is the first point's y, and
    // indexes 2 and 3 are the second point. 0xFFFE reads as -2 and 0x8000 as -32768.
    EXPECT_EQ(points->GetPointCoordinate(1), -2);
    EXPECT_EQ(points->GetPointCoordinate(2), 3);
    EXPECT_EQ(points->GetPointCoordinate(3), -32768);
    // Three points need 12 bytes and the record holds 8. The stream ends with the record here,
    // since spare bytes would let the read run on without an error.
    EXPECT_TRUE(tsr::testing::RaisesReadError([] {
        const std::vector<uint8_t> record = WmfRecord(0x0325, WmfPayload().W(3).W(1).W(2).W(3).W(4));
        tsr::MemoryInputStream stream(record.data(), uint32_t(record.size()));
        tsr::META_POLYLINERecord().ReadFromStream(&stream);
    }));

    WmfReadRecord bitblt = readWmfRecordAlone(WmfRecord(0x0922, WmfPayload().D(0xCC0020).Zeros(14)));
    auto* block = as<tsr::META_BITBLTRecord>(bitblt);
    ASSERT_TRUE(block);
    // The record's size is counted in 16-bit words: 6 + 4 + 14 = 24 bytes are 12 words.
    EXPECT_EQ(block->RecordSize, 12u);
    EXPECT_TRUE(block->WithoutBitmap);
    EXPECT_FALSE(block->Target);

    // With a bitmap: it follows XDest directly (no reserved word).
    WmfReadRecord withBitmap = readWmfRecordAlone(WmfRecord(
        0x0922, WmfPayload().D(0xCC0020).W(1).W(2).W(3).W(4).W(5).W(6).W(0).W(8).W(2).W(2).B(1).B(1).Zeros(4)));
    block = as<tsr::META_BITBLTRecord>(withBitmap);
    ASSERT_TRUE(block);
    EXPECT_FALSE(block->WithoutBitmap);
    // XDest is the sixth word after the raster operation, and the bitmap's type word comes next.
    // Were one more word skipped there, Width would come out as 2 instead of 8.
    EXPECT_EQ(block->XDest, 6);
    ASSERT_TRUE(block->Target);
    EXPECT_EQ(block->Target->Width, 8);
    // The length counts the bitmap's 10 bytes of leading fields as well: 10 + 2 × 2 = 14.
    EXPECT_EQ(block->Target->GetLength(), 14u);  // two rows of one 16-bit word

    WmfReadRecord pattern =
        readWmfRecordAlone(WmfRecord(0x01F9, WmfPayload().W(0).W(8).W(8).W(2).B(1).B(1).Zeros(22).Zeros(16)));
    ASSERT_TRUE(as<tsr::META_CREATEPATTERNBRUSHRecord>(pattern));
    // Eight rows of 2 bytes each. The 22 bytes between the bitmap's fields and its bits are not
    // part of the pattern.
    EXPECT_EQ(as<tsr::META_CREATEPATTERNBRUSHRecord>(pattern)->PatternLen, 16u);
}

// The face name's length comes from the record's size: never negative nor past the record, and
// at most the 32 bytes of Facename kept.
TEST(WMFRecords, FontFaceNameStaysInsideItsRecordAndBuffer) {
    // The 18 bytes in front of the face name: five words, from the height 0xFFF4 (-12) to the
    // weight 400, then eight single bytes. With the header they make 24, so the name starts at
    // offset 24.
    const std::vector<uint8_t> fixed =
        WmfPayload().W(0xFFF4).W(0).W(0).W(0).W(400).B(0xFF).B(1).B(0).B(0).B(0).B(0).B(0).B(0x22);
    // 39 letters and a zero. The zero lies past the 32 bytes kept, so the kept name has no
    // terminator.
    std::vector<uint8_t> longName(40, 'N');
    longName.back() = 0;
    struct Case {
        const char* name;
        std::vector<uint8_t> record;
        uint32_t consumed;
        std::string kept;
    };
    // The name's length is the record's size less 24 bytes: 30 - 24 = 6 for "Arial" with its zero,
    // 64 - 24 = 40 for the long name, and 9 × 2 - 24 = -6 for the last. The long name is consumed
    // whole although 32 bytes are kept, and the negative length reads no name but still consumes
    // the 24 fixed bytes.
    const Case cases[] = {
        {"Arial", WmfRecord(0x02FB, WmfPayload().Bytes(fixed).Bytes({'A', 'r', 'i', 'a', 'l', 0})), 30, "Arial"},
        {"forty bytes of name", WmfRecord(0x02FB, WmfPayload().Bytes(fixed).Bytes(longName)), 64, std::string(32, 'N')},
        // A size of 9 words leaves no room for the fixed bytes: the face-name length is negative.
        {"size 9", WmfRecord(0x02FB, WmfPayload().Bytes(fixed), 9), 24, ""},
    };
    for (const Case& c : cases) {
        WmfReadRecord read = readWmfRecordAlone(c.record, 8);
        auto* font = as<tsr::META_CREATEFONTINDIRECTRecord>(read);
        ASSERT_TRUE(font) << c.name;
        EXPECT_EQ(read.consumed, c.consumed) << c.name;
        // The comparison is bounded by the buffer's 32 bytes, because a name that fills it has no
        // zero to stop at.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(font->Font_.Facename),
                              strnlen(reinterpret_cast<const char*>(font->Font_.Facename), 32)),
                  c.kept)
            << c.name;
        EXPECT_EQ(font->Font_.Height, -12) << c.name;
        EXPECT_FALSE(font->Font_.Italic) << c.name;  // the byte 0xFF is not 1
        EXPECT_TRUE(font->Font_.Underline_) << c.name;
        EXPECT_EQ(font->Font_.PitchAndFamily_.Pitch, 0) << c.name;
        EXPECT_EQ(font->Font_.PitchAndFamily_.Family, 0x22) << c.name;
    }
}

// A region's scans are read while its scan count allows and its record has bytes; the record is
// consumed exactly either way.
TEST(WMFRecords, RegionScansStopAtTheCountOrTheRecord) {
    // Builds a region record whose stated scan count is independent of the scans that really
    // follow. A negative count goes in as its 16-bit pattern, -1 as 0xFFFF.
    auto region = [](int16_t scanCount, int scans) {
        WmfPayload payload;
        payload.W(0).W(6).D(0).W(0).W(uint16_t(scanCount)).W(0).W(0).W(0).W(100).W(100);
        // A scan is six words: the number of coordinates, top, bottom, left, right, and the number
        // again. That is 12 bytes, so region(2, 2) has 6 + 22 + 24 = 52 bytes.
        for (int i = 0; i < scans; ++i) payload.W(2).W(i).W(i + 1).W(0).W(50).W(2);
        return WmfRecord(0x06FF, payload);
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> record;
        size_t scans;
    };
    // For a count of 1 over three scans, one scan is kept and the remaining 24 bytes are still
    // consumed, which leaves the stream at the start of the next record. For a count of 7 over two
    // scans, the end of the record stops the loop.
    const Case cases[] = {
        {"count and scans agree", region(2, 2), 2},
        {"count above the scans", region(7, 2), 2},
        {"count below the scans", region(1, 3), 1},
        {"negative count", region(-1, 1), 0},
    };
    for (const Case& c : cases) {
        WmfReadRecord read = readWmfRecordAlone(c.record);
        auto* created = as<tsr::META_CREATEREGIONRecord>(read);
        ASSERT_TRUE(created) << c.name;
        EXPECT_EQ(created->Region_->aScans.size(), c.scans) << c.name;
        EXPECT_EQ(read.consumed, c.record.size()) << c.name;
    }
}

// The factory makes the general escape class for 0x0626, whatever the escape function inside, and
// that class keeps the data as bytes. ByteCount_ is 5 and doesn't include the padding byte.
TEST(WMFRecords, EscapeDataStaysRaw) {
    WmfReadRecord escape =
        readWmfRecordAlone(WmfRecord(0x0626, WmfPayload().W(0x000F).W(5).Bytes({1, 2, 3, 4, 5}).B(0)));
    auto* record = as<tsr::META_ESCAPERecord>(escape);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->EscapeFunction, 0x000F);
    EXPECT_EQ(record->ByteCount_, 5);
    EXPECT_EQ(std::vector<uint8_t>(record->EscapeData.get(), record->EscapeData.get() + 5),
              (std::vector<uint8_t>{1, 2, 3, 4, 5}));
}

// The caller names the class, since the typed escapes share the function number 0x0626 and the
// factory gives the general class for it. The result of the read is dropped: a read that returns
// false without raising does not count as an error here.
template <class T>
bool wmfEscapeRaises(const std::vector<uint8_t>& record) {
    return tsr::testing::RaisesReadError([&] {
        tsr::MemoryInputStream stream(record.data(), uint32_t(record.size()));
        T escape;
        escape.ReadFromStream(&stream);
    });
}

// Like the helper above, but for records expected to read; the object is returned for its fields
// to be checked.
template <class T>
tsr::Ref<T> readWmfEscape(const std::vector<uint8_t>& record) {
    tsr::MemoryInputStream stream(record.data(), uint32_t(record.size()));
    tsr::Ref<T> escape = tsr::make<T>();
    EXPECT_TRUE(escape->ReadFromStream(&stream));
    return escape;
}

TEST(WMFEscapeRecords, TypedEscapes) {
    auto postscript = readWmfEscape<tsr::ENCAPSULATED_POSTSCRIPTRecord>(
        WmfRecord(0x0626, WmfPayload().W(0x1014).W(36).D(32).D(1).D(1).D(2).D(3).D(4).D(5).D(6)));
    // The size field of 32 covers itself, the version and three points of 8 bytes: 4 + 4 + 24.
    // Nothing is left for Data, which stays null, and GetLength adds the 10 bytes in front: 42. A
    // size of 31 would leave -1 bytes, the error case further down.
    ASSERT_EQ(postscript->Points.size(), 3u);
    EXPECT_EQ(postscript->Points[2]->y, 6);
    EXPECT_FALSE(postscript->Data);
    EXPECT_EQ(postscript->GetLength(), 42u);

    // The colour table read from the record's first byte + Start.
    auto colorTable =
        readWmfEscape<tsr::GET_COLORTABLERecord>(WmfRecord(0x0626, WmfPayload().W(0x0005).W(4).W(12).B(9).B(8)));
    // Start is 12, which is just behind the header, the escape function, the byte count and Start
    // itself: 6 + 2 + 2 + 2. The first byte of the table is therefore the 9.
    ASSERT_TRUE(colorTable->ColorTableBuffer);
    EXPECT_EQ(colorTable->ColorTableBuffer[0], 9);
    EXPECT_EQ(colorTable->ColorTableBuffer[1], 8);

    // Negative lengths and a start outside the record are read errors, not allocations.
    EXPECT_TRUE(wmfEscapeRaises<tsr::ENCAPSULATED_POSTSCRIPTRecord>(
        WmfRecord(0x0626, WmfPayload().W(0x1014).W(32).D(31).D(1).Zeros(24))));
    // A byte count of 1 can't even hold the 2-byte Start and leaves a length of -1; in the next
    // case Start is 200 in a record of 14 bytes.
    EXPECT_TRUE(wmfEscapeRaises<tsr::GET_COLORTABLERecord>(WmfRecord(0x0626, WmfPayload().W(5).W(1).W(10))));
    EXPECT_TRUE(wmfEscapeRaises<tsr::GET_COLORTABLERecord>(WmfRecord(0x0626, WmfPayload().W(5).W(4).W(200).W(0))));
    EXPECT_FALSE(wmfEscapeRaises<tsr::SET_LINECAPRecord>(WmfRecord(0x0626, WmfPayload().W(0x15).W(4).D(2))));
    // The line cap is a 4-byte value. With 2 bytes there the read raises, although the byte count
    // still says 4.
    EXPECT_TRUE(wmfEscapeRaises<tsr::SET_LINECAPRecord>(WmfRecord(0x0626, WmfPayload().W(0x15).W(4).W(2))));
}

// Runs the generator script through the check helper and expects exit status 0; the script's
// output is shown on failure. Without Python 3 the test is skipped, so a pass elsewhere says
// nothing about the generated classes on that machine.
TEST(WMFRecords, GeneratedClassesMatchTheirTable) {
    if (!tsr::testing::HavePython3()) GTEST_SKIP() << "no python3";
    const tsr::testing::GeneratorRun run =
        tsr::testing::RunGeneratorCheck(std::string(TSR_SOURCE_DIR) + "/scripts/generate/wmf_records.py");
    EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
