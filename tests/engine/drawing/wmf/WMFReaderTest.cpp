// The metafile reader over hand-made files: where records start, what ends a read, and that a
// record never reads past the bytes its size gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/wmf/WMFHelper.h"
#include "engine/foundation/ErrorOb.h"
#include "platform/foundation/Data.h"
#include "tests/engine/drawing/wmf/WMFBytes.h"

namespace {

using tsr::testing::WmfEOF;
using tsr::testing::WmfFile;
using tsr::testing::WmfPayload;
using tsr::testing::WmfRecord;

// Reads a whole file from memory. The ErrorOb is dropped on return, so tests judge a read only by
// the object they get back.
tsr::Ref<tsr::WMFObject> readWmfBytes(const std::vector<uint8_t>& bytes) {
    tsr::ErrorOb error;
    return tsr::WMFHelper::ReadFromWMFData(bytes.data(), uint32_t(bytes.size()), &error);
}

// Lists the function numbers in file order. It is used on files without a placeable header, where
// the metafile header is kept apart in m_pHeaderRecord and adds no entry.
std::vector<uint16_t> wmfFunctions(const tsr::WMFObject& metafile) {
    std::vector<uint16_t> functions;
    for (const auto& record : metafile.m_pRecords) functions.push_back(record->RecordFunction);
    return functions;
}

// Coordinates are stored with Y first, so this moves to x 10, y 20. Each of these two records is 5
// words, or 10 bytes.
const std::vector<uint8_t> kMoveTo = WmfRecord(0x0214, WmfPayload().W(20).W(10));
const std::vector<uint8_t> kLineTo = WmfRecord(0x0213, WmfPayload().W(40).W(30));

TEST(WMFReader, RecordsFollowTheHeaderWithOrWithoutThePlaceableOne) {
    auto plain = readWmfBytes(WmfFile({kMoveTo, WmfEOF()}));
    ASSERT_TRUE(plain);
    ASSERT_TRUE(dynamic_cast<tsr::META_HEADERRecord*>(plain->m_pHeaderRecord.get()));
    // The metafile header is not in the list here, because it is the header record itself.
    EXPECT_EQ(wmfFunctions(*plain), (std::vector<uint16_t>{0x0214, 0x0000}));
    auto* moveTo = dynamic_cast<tsr::META_MOVETORecord*>(plain->m_pRecords[0].get());
    ASSERT_TRUE(moveTo);
    EXPECT_EQ(moveTo->Y, 20);
    EXPECT_EQ(moveTo->X, 10);

    auto placeable = readWmfBytes(WmfFile({kMoveTo, WmfEOF()}, true));
    ASSERT_TRUE(placeable);
    auto* head = dynamic_cast<tsr::META_PLACEABLERecord*>(placeable->m_pHeaderRecord.get());
    ASSERT_TRUE(head);
    EXPECT_EQ(head->BoundingBox->Right, 300);
    EXPECT_EQ(head->BoundingBox->Bottom, 200);
    EXPECT_EQ(head->Inch, 1440);
    // The checksum is returned as stored. 0x1234 is not the XOR of the words before it, and the
    // read goes on all the same.
    EXPECT_EQ(head->Checksum, 0x1234);
    // With a placeable header the metafile header moves into the list, so the same two records
    // make three entries and the move-to is at index 1.
    ASSERT_EQ(placeable->m_pRecords.size(), 3u);
    auto* header = dynamic_cast<tsr::META_HEADERRecord*>(placeable->m_pRecords[0].get());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->HeaderSize, 9);
    EXPECT_EQ(header->Version_, 0x0300);
    EXPECT_EQ(placeable->m_pRecords[1]->RecordFunction, 0x0214);
}

TEST(WMFReader, DataShorterThanAHeaderGivesWhatWasComplete) {
    const std::vector<uint8_t> plain = WmfFile({kMoveTo, WmfEOF()});
    const std::vector<uint8_t> placeable = WmfFile({kMoveTo, WmfEOF()}, true);
    // header tells whether a header record is expected at all, records how many entries the list
    // must hold.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool header;
        size_t records;
    };
    // The plain file is 18 + 10 + 6 = 34 bytes and the placeable one 22 bytes longer. Each header
    // counts only once its last byte is there: 17 against 18, 21 against 22, and 39 against 22 +
    // 18 = 40, where the metafile header becomes the first record. Cutting 3 bytes leaves half of
    // the end record and cutting 6 removes it, so both keep just the move-to.
    const Case cases[] = {
        {"empty", {}, false, 0},
        {"17 bytes", std::vector<uint8_t>(plain.begin(), plain.begin() + 17), false, 0},
        {"18 bytes", std::vector<uint8_t>(plain.begin(), plain.begin() + 18), true, 0},
        {"placeable, 21 bytes", std::vector<uint8_t>(placeable.begin(), placeable.begin() + 21), false, 0},
        {"placeable, 22 bytes", std::vector<uint8_t>(placeable.begin(), placeable.begin() + 22), true, 0},
        {"placeable, 39 bytes", std::vector<uint8_t>(placeable.begin(), placeable.begin() + 39), true, 0},
        {"placeable, 40 bytes", std::vector<uint8_t>(placeable.begin(), placeable.begin() + 40), true, 1},
        {"ends inside a record", std::vector<uint8_t>(plain.begin(), plain.end() - 3), true, 1},
        {"no EOF record", std::vector<uint8_t>(plain.begin(), plain.end() - 6), true, 1},
    };
    for (const Case& c : cases) {
        auto metafile = readWmfBytes(c.bytes);
        // Even empty input gives an object, with no header and no records, and not a null
        // reference.
        ASSERT_TRUE(metafile) << c.name;
        EXPECT_EQ(bool(metafile->m_pHeaderRecord), c.header) << c.name;
        EXPECT_EQ(metafile->m_pRecords.size(), c.records) << c.name;
    }
}

TEST(WMFReader, UnknownFunctionsAreSkippedBySize) {
    // Function 1 with size 5 covers 10 bytes; 0x0118 has the ellipse's low byte under another
    // high byte and is unknown too.
    const std::vector<uint8_t> unknown = WmfRecord(0x0001, WmfPayload().W(0x0213).W(0), 5);
    // The size given by hand must match the real bytes, or the test would check a bad size and not
    // an unknown function.
    ASSERT_EQ(unknown.size(), 10u);
    const std::vector<uint8_t> notEllipse = WmfRecord(0x0118, WmfPayload().W(1).W(2).W(3).W(4));
    auto metafile = readWmfBytes(WmfFile({unknown, kMoveTo, notEllipse, kLineTo, WmfEOF()}));
    ASSERT_TRUE(metafile);
    // Skipped records leave no entry behind, so an index in the list is not a position in the
    // file.
    EXPECT_EQ(wmfFunctions(*metafile), (std::vector<uint16_t>{0x0214, 0x0213, 0x0000}));
}

TEST(WMFReader, TheEOFRecordEndsTheRead) {
    auto metafile = readWmfBytes(WmfFile({kMoveTo, WmfEOF(), kLineTo, WmfEOF()}));
    ASSERT_TRUE(metafile);
    // The line-to and the second end record are whole and valid, yet they are not read, as the
    // first end record stops the loop.
    EXPECT_EQ(wmfFunctions(*metafile), (std::vector<uint16_t>{0x0214, 0x0000}));
}

// Sizes that would not move the reader on, or that reach past the data, end the read as the end
// of the data does; the records before stay.
TEST(WMFReader, RecordSizesOutsideTheDataEndTheRead) {
    struct Case {
        const char* name;
        std::vector<uint8_t> record;
    };
    // The size includes the 3 words of the record's own header, so 0 and 2 are both too small to
    // be real, whether the function is known or not. A size of 100 words asks for 200 bytes, more
    // than the file has left.
    const Case cases[] = {
        {"unknown function, size 0", WmfRecord(0x0001, {}, 0)},
        {"relative mode, size 0", WmfRecord(0x0105, {}, 0)},
        {"pen, size 0", WmfRecord(0x02FA, WmfPayload().W(0).W(1).W(0).D(0), 0)},
        {"size 2", WmfRecord(0x0214, WmfPayload().W(1).W(2), 2)},
        {"size past the data", WmfRecord(0x0214, WmfPayload().W(1).W(2), 100)},
        {"size 0xFFFFFFFF", WmfRecord(0x0214, WmfPayload().W(1).W(2), 0xFFFFFFFF)},
        // Twice the size wraps to 6 in 32 bits.
        {"size 0x80000003", WmfRecord(0x0214, WmfPayload().W(1).W(2), 0x80000003)},
    };
    for (const Case& c : cases) {
        auto metafile = readWmfBytes(WmfFile({kLineTo, c.record, kMoveTo, WmfEOF()}));
        ASSERT_TRUE(metafile) << c.name;
        // Only the line-to in front survives. The reader does not search for the next good record,
        // so the move-to and the end record behind the bad one are lost too.
        EXPECT_EQ(wmfFunctions(*metafile), (std::vector<uint16_t>{0x0213})) << c.name;
    }
}

// Each record reads inside the bytes its size gives: a field past them is a short read, which
// drops the record and ends the read, instead of taking the next record's bytes.
TEST(WMFReader, ARecordNeverReadsIntoTheNext) {
    struct Case {
        const char* name;
        std::vector<uint8_t> record;
    };
    // The sizes here lie inside the data, and it is a field or a count in the payload that asks
    // for too much. The move-to has 8 bytes and so lacks its second coordinate; 1000 points need
    // 4000 bytes. Counts are signed where the names say negative: 0xFFFE is -2 and 0x8000 is
    // -32768. The two polygon counts add up to 131070, which does not fit in 16 bits.
    const Case cases[] = {
        {"move-to of 4 words", WmfRecord(0x0214, WmfPayload().W(1), 4)},
        {"text longer than the record", WmfRecord(0x0521, WmfPayload().W(40).Bytes({'a', 'b'}).W(0).W(0))},
        {"polygon of more points than the record", WmfRecord(0x0324, WmfPayload().W(1000).W(0).W(0))},
        {"palette of more entries than the record", WmfRecord(0x00F7, WmfPayload().W(0x300).W(500).D(0))},
        {"negative text length", WmfRecord(0x0521, WmfPayload().W(0xFFFE).W(0).W(0))},
        {"negative extended text length", WmfRecord(0x0A32, WmfPayload().W(0).W(0).W(0x8000).W(0).W(0))},
        {"poly-polygon counting more points than the record",
         WmfRecord(0x0538, WmfPayload().W(2).W(0xFFFF).W(0xFFFF).W(0).W(0))},
        {"pattern brush with a negative width",
         WmfRecord(0x01F9, WmfPayload().W(0).W(0xFFF8).W(8).W(2).B(1).B(1).Zeros(22).Zeros(16))},
        {"pattern brush larger than the record",
         WmfRecord(0x01F9, WmfPayload().W(0).W(0x7FFF).W(0x7FFF).W(2).B(1).B(32).Zeros(22))},
        {"bit-block with a negative bitmap height",
         WmfRecord(0x0922,
                   WmfPayload().D(0xCC0020).W(0).W(0).W(1).W(1).W(0).W(0).W(0).W(1).W(0x8000).W(2).B(1).B(1).Zeros(4))},
        {"escape with more data than the record", WmfRecord(0x0626, WmfPayload().W(0x000F).W(200).D(0))},
    };
    for (const Case& c : cases) {
        // The move-to behind the record supplies bytes that an unbounded read would take, so a
        // record built from them would appear in the list.
        auto metafile = readWmfBytes(WmfFile({kLineTo, c.record, kMoveTo, WmfEOF()}));
        ASSERT_TRUE(metafile) << c.name;
        EXPECT_EQ(wmfFunctions(*metafile), (std::vector<uint16_t>{0x0213})) << c.name;
    }
}

TEST(WMFReader, ARecordThatStopsEarlyIsFollowedFromWhereItStopped) {
    // A set-map-mode record of 5 words: its reader stops after the mode, and the next record is
    // taken from there: the spare word and the move-to's first word make a size past the data.
    const std::vector<uint8_t> longMapMode = WmfRecord(0x0103, WmfPayload().W(8).W(0), 5);
    auto metafile = readWmfBytes(WmfFile({longMapMode, kMoveTo, WmfEOF()}));
    ASSERT_TRUE(metafile);
    EXPECT_EQ(wmfFunctions(*metafile), (std::vector<uint16_t>{0x0103}));
    // Records that go to their end themselves, or whose optional word the size announces, are
    // followed by the next record.
    const std::vector<uint8_t> longPen = WmfRecord(0x02FA, WmfPayload().W(0).W(1).W(0).D(0xFF).D(0));
    const std::vector<uint8_t> bkMode = WmfRecord(0x0102, WmfPayload().W(1).W(0));
    const std::vector<uint8_t> relabs = WmfRecord(0x0105, WmfPayload().W(1).W(1));
    metafile = readWmfBytes(WmfFile({longPen, bkMode, relabs, kMoveTo, WmfEOF()}));
    ASSERT_TRUE(metafile);
    // The move-to and the end record at the close of the list prove that all three records before
    // them ended at the right byte.
    EXPECT_EQ(wmfFunctions(*metafile), (std::vector<uint16_t>{0x02FA, 0x0102, 0x0105, 0x0214, 0x0000}));
}

// The picture's type decides and not its content: the same bytes give nothing when marked EMF and
// a metafile when marked WMF.
TEST(WMFReader, OnlyWindowsMetafilePicturesAreRead) {
    const std::vector<uint8_t> bytes = WmfFile({kMoveTo, WmfEOF()});
    tsr::ImageAttributes1 picture;
    picture.m_pData_ = tsr::Data::create(bytes.data(), bytes.size());
    picture.m_type = tsr::ImageAttributes1::EMF;
    EXPECT_FALSE(tsr::WMFHelper::GetWMFObject(&picture));
    picture.m_type = tsr::ImageAttributes1::WMF;
    auto metafile = tsr::WMFHelper::GetWMFObject(&picture);
    ASSERT_TRUE(metafile);
    EXPECT_EQ(metafile->m_pRecords.size(), 2u);
}

}  // namespace
