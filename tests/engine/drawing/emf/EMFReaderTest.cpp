// The metafile reader over hand-made files: which header class a header's size chooses, where the
// records after it start, which records are skipped, and what ends a read.
#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

#include "engine/drawing/emf/EMFHelper.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/foundation/ErrorOb.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"
#include "tests/engine/drawing/emf/EMFBytes.h"

namespace {

using tsr::testing::EmfEOF;
using tsr::testing::EmfFile;
using tsr::testing::EmfHeaderFields;
using tsr::testing::EmfPayload;
using tsr::testing::EmfRecord;

// The error object is local and dropped, so a test judges a read only by the object returned. Data
// that is cut short or badly framed still gives a metafile, holding whatever was read before the
// trouble.
tsr::Ref<tsr::EMFObject> readEmfBytes(const std::vector<uint8_t>& bytes) {
    tsr::ErrorOb error;
    return tsr::EMFHelper::ReadFromEMFData(bytes.data(), uint32_t(bytes.size()), &error);
}

// Lists just the records that were given an object, in reading order. The header sits apart in
// m_pHeaderRecord and a skipped record leaves only an entry in m_RecordFrames_, so neither appears
// here.
std::vector<uint32_t> emfTypes(const tsr::EMFObject& metafile) {
    std::vector<uint32_t> types;
    for (const auto& record : metafile.m_pRecords) types.push_back(record->Type_);
    return types;
}

// 12 bytes: type, size and one dword. After an 88-byte header this record ends at 100, and a
// kEmfMoveTo of 16 bytes after it ends at 116.
const std::vector<uint8_t> kEmfMapMode = EmfRecord(0x11, EmfPayload().D(8));
const std::vector<uint8_t> kEmfMoveTo = EmfRecord(0x1B, EmfPayload().D(10).D(20));

TEST(EMFReader, TheHeadersSizeChoosesItsClassAndWhereRecordsStart) {
    enum Kind { Plain, Ext1, Ext2 };
    struct Case {
        const char* what;
        EmfHeaderFields header;
        Kind kind;
    };
    // The header fields are its size, the description's length in 16-bit characters and its
    // offset, then the pixel format's length and offset. The fixed part ends at the smallest of
    // the size and the offsets in use: {120, 2, 108, 4, 100} ends it at 100, so the class is Ext1
    // although 120 bytes have room for Ext2. An offset counts even when its length is 0, and 96
    // bytes do not reach the first extension.
    const std::vector<Case> cases = {
        {"88 bytes", {88}, Plain},
        {"100 bytes", {100}, Ext1},
        {"108 bytes", {108}, Ext2},
        {"a description at 108", {128, 10, 108}, Ext2},
        {"an empty description at 100", {120, 0, 100}, Ext1},
        {"a pixel format before the description", {120, 2, 108, 4, 100}, Ext1},
        {"96 bytes", {96}, Plain},
        {"a size below 88", {60}, Plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = EmfFile({kEmfMapMode, EmfEOF()}, c.header);
        const size_t headerEnd = std::max<size_t>(c.header.size, 88);
        // The reader takes 88 bytes for the header even when the size says 60. The 28 zeros put in
        // at 60 move the first record to 88, where it is looked for.
        if (c.header.size < 88) bytes.insert(bytes.begin() + c.header.size, 88 - c.header.size, 0);
        // Description bytes that a reader starting too early would take for a record.
        for (size_t at = 108; at < headerEnd; ++at) bytes[at] = uint8_t(0xC0 + at % 16);
        auto metafile = readEmfBytes(bytes);
        ASSERT_TRUE(metafile);
        ASSERT_TRUE(metafile->m_pHeaderRecord);
        // Through a reference to a polymorphic class, typeid gives the class of the object itself.
        // Comparing it is stricter than dynamic_cast, which would also accept a derived class.
        const tsr::EMR_HEADERRecordBase& header = *metafile->m_pHeaderRecord;
        const std::type_info& expected = c.kind == Plain  ? typeid(tsr::EmfMetafileHeader)
                                         : c.kind == Ext1 ? typeid(tsr::EmfMetafileHeaderExtension1)
                                                          : typeid(tsr::EmfMetafileHeaderExtension2);
        EXPECT_EQ(typeid(header), expected) << typeid(header).name();
        // A read starting anywhere but at the header's end would meet other bytes than the map
        // mode's type, so this list also proves the starting position.
        EXPECT_EQ(emfTypes(*metafile), (std::vector<uint32_t>{0x11, 0x0E}));
        // Right lies within the first 60 bytes, so even the shortest header carries it.
        EXPECT_EQ(header.Header_->Bounds->Right, 100);
        // The short header's bytes from 60 on are the zeros this test put there.
        EXPECT_EQ(header.Header_->Millimeters->cx, c.header.size >= 88 ? 508u : 0u);
    }
}

TEST(EMFReader, HeaderBuffersHoldTheirBytes) {
    // Ten characters are 20 bytes, filling the header from 108 to its end at 128. Each byte is
    // then set to its own position, so a buffer copied from a wrong offset cannot compare equal.
    std::vector<uint8_t> bytes = EmfFile({EmfEOF()}, {128, 10, 108});
    for (size_t at = 108; at < 128; ++at) bytes[at] = uint8_t(at);
    auto described = readEmfBytes(bytes);
    ASSERT_TRUE(described);
    auto* ext2 = dynamic_cast<tsr::EmfMetafileHeaderExtension2*>(described->m_pHeaderRecord.get());
    ASSERT_TRUE(ext2);
    ASSERT_TRUE(ext2->EmfDescriptionBuffer);
    EXPECT_EQ(std::vector<uint8_t>(ext2->EmfDescriptionBuffer.get(), ext2->EmfDescriptionBuffer.get() + 20),
              std::vector<uint8_t>(bytes.begin() + 108, bytes.begin() + 128));
    // 508 millimetres in micrometres, the same width the first extension-free fields give.
    EXPECT_EQ(ext2->EmfHeaderExtension2->MicrometersX, 508000u);
    EXPECT_FALSE(ext2->EmfPixelFormatBuffer);

    // No description is declared here, yet the 8 bytes between the 88 fixed ones and the size of
    // 96 are kept as the description buffer. Its last byte, index 7, is the one at position 95.
    bytes = EmfFile({EmfEOF()}, {96});
    for (size_t at = 88; at < 96; ++at) bytes[at] = uint8_t(at);
    auto plain = readEmfBytes(bytes);
    ASSERT_TRUE(plain);
    auto* header = dynamic_cast<tsr::EmfMetafileHeader*>(plain->m_pHeaderRecord.get());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->m_ulDescriptionLength, 8u);
    EXPECT_EQ(header->EmfDescriptionBuffer[7], 95);
    ASSERT_EQ(plain->m_pRecords.size(), 1u);
    auto* eof = dynamic_cast<tsr::EMR_EOFRecord*>(plain->m_pRecords[0].get());
    ASSERT_TRUE(eof);
    // The end record is 20 bytes long: type, size, entry count, this offset and SizeLast, which
    // repeats the size.
    EXPECT_EQ(eof->offPalEntries, 16u);
    EXPECT_EQ(eof->SizeLast, 20u);

    // A description or pixel format that does not lie inside the header is left unread; the
    // records after the header read all the same.
    for (const EmfHeaderFields& fields : {EmfHeaderFields{120, 10, 108}, EmfHeaderFields{108, 0, 0, 40, 100}}) {
        // The description would end at 108 + 20 = 128, past 120, and the pixel format at 100 + 40
        // = 140, past 108. A range that does not fit has no say in the class either: the pixel
        // format's offset of 100 would otherwise make the second header an Ext1, and the cast
        // below would fail.
        auto outside = readEmfBytes(EmfFile({kEmfMapMode, EmfEOF()}, fields));
        ASSERT_TRUE(outside);
        auto* extended = dynamic_cast<tsr::EmfMetafileHeaderExtension2*>(outside->m_pHeaderRecord.get());
        ASSERT_TRUE(extended);
        EXPECT_FALSE(extended->EmfDescriptionBuffer);
        EXPECT_FALSE(extended->EmfPixelFormatBuffer);
        EXPECT_EQ(emfTypes(*outside), (std::vector<uint32_t>{0x11, 0x0E}));
    }
}

TEST(EMFReader, UnrecognisedTypesAndPublicCommentsOfOtherKindsAreSkippedBySize) {
    std::vector<std::vector<uint8_t>> records = {kEmfMapMode};
    for (const uint32_t type : {0x45u, 0x7Bu, 0x01u, 0x6Bu, 0x75u, 0u, 0x12345678u})
        records.push_back(EmfRecord(type, EmfPayload().D(0x11).D(12)));  // a record inside would be a MapMode
    // A public comment with a kind that has no class. It is skipped like an unknown type, although
    // type 0x46 itself is known.
    records.push_back(EmfRecord(0x46, EmfPayload().D(8).D(0x43494447).D(0x40)));
    records.push_back(kEmfMoveTo);
    records.push_back(EmfEOF());
    auto metafile = readEmfBytes(EmfFile(records));
    ASSERT_TRUE(metafile);
    EXPECT_EQ(emfTypes(*metafile), (std::vector<uint32_t>{0x11, 0x1B, 0x0E}));
    // Each is still framed, in file order, without an object.
    ASSERT_EQ(metafile->m_RecordFrames_.size(), records.size());
    // Frames do not count the header, so they line up with `records`. Of the 11 records the loop
    // visits 1 to 8, leaving out the map mode in front and the move and end records behind.
    for (size_t i = 1; i + 2 < records.size(); ++i) {
        EXPECT_EQ(metafile->m_RecordFrames_[i].type, tsr::testing::LE32At(records[i], 0));
        EXPECT_EQ(metafile->m_RecordFrames_[i].record, nullptr);
    }
}

TEST(EMFReader, EachRecordStartsWhereThePreviousOnesSizeEnds) {
    // The fields end at byte 43 and the record at 44. The comment after it likewise has 17 bytes
    // of content in a size of 20. Reading on from where a record's fields stop would put the next
    // one out of step.
    const std::vector<uint8_t> polyDraw =
        EmfRecord(0x5C, EmfPayload().D(0).D(0).D(9).D(9).D(3).W(1).W(1).W(2).W(2).W(3).W(3).B(6).B(2).B(3));
    const std::vector<uint8_t> comment = EmfRecord(0x46, EmfPayload().D(5).D(0x12345678).B(9));
    // A rectangle record with 8 bytes more than its fields.
    const std::vector<uint8_t> roomy = EmfRecord(0x2B, EmfPayload().D(1).D(2).D(3).D(4).D(0x11).D(12));
    // The 8 spare bytes in `roomy` look like the start of a map mode record, and a real one
    // follows the end record. Type 0x11 in the result would show that either had been read.
    auto metafile = readEmfBytes(EmfFile({polyDraw, comment, roomy, kEmfMoveTo, EmfEOF(), kEmfMapMode}));
    ASSERT_TRUE(metafile);
    // Nothing after EMR_EOF is read.
    EXPECT_EQ(emfTypes(*metafile), (std::vector<uint32_t>{0x5C, 0x46, 0x2B, 0x1B, 0x0E}));
    auto* moveTo = dynamic_cast<tsr::EMR_MOVETOEXRecord*>(metafile->m_pRecords[3].get());
    ASSERT_TRUE(moveTo);
    EXPECT_EQ(moveTo->Offset->y, 20);
}

TEST(EMFReader, SizesThatCannotBeReadEndTheReadWithTheRecordsBeforeThem) {
    struct Case {
        const char* what;
        std::vector<uint8_t> record;
    };
    // A size must cover at least the 8 bytes of type and size; with 0 the reader would never move
    // on. The last case starts at 88 + 12 = 100, and 100 + 0xFFFFFFF8 is 92 in 32 bits, a position
    // inside the record before it, so the size has to be compared with the bytes left and not
    // added first.
    const std::vector<Case> cases = {
        {"size 0", EmfRecord(0x11, EmfPayload().D(1), 0)},
        {"size 0 of a skipped type", EmfRecord(0x45, EmfPayload().D(1), 0)},
        {"size 4", EmfRecord(0x11, EmfPayload().D(1), 4)},
        {"size 7", EmfRecord(0x3B, {}, 7)},
        {"size past the data", EmfRecord(0x11, EmfPayload().D(1), 0x7FFFFFFF)},
        {"size that wraps the position", EmfRecord(0x45, EmfPayload().D(1), 0xFFFFFFF8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto metafile = readEmfBytes(EmfFile({kEmfMapMode, c.record, kEmfMoveTo, EmfEOF()}));
        ASSERT_TRUE(metafile);
        EXPECT_TRUE(metafile->m_pHeaderRecord);
        EXPECT_EQ(emfTypes(*metafile), (std::vector<uint32_t>{0x11}));
        // The unreadable record is not framed either, as it has no usable end.
        EXPECT_EQ(metafile->m_RecordFrames_.size(), 1u);
    }
}

// A record's size frames it whatever its content says: content that does not fit is passed over,
// listed by its type and size without an object, and the reading goes on after it.
TEST(EMFReader, ContentThatDoesNotFitItsSizeIsPassedOverBySize) {
    struct Case {
        const char* what;
        std::vector<uint8_t> record;
    };
    // Here the sizes are right and the contents are not: a move needs two dwords and has one, and
    // the font has 60 bytes where the smallest takes 92. The public comment claims 8 bytes of data
    // but the record ends after the first identifier.
    const std::vector<Case> cases = {
        {"fields past the size", EmfRecord(0x1B, EmfPayload().D(1))},
        {"a hostile count", EmfRecord(0x03, EmfPayload().Zeros(16).D(0x7FFFFFFF))},
        {"a font too short for itself", EmfRecord(0x52, EmfPayload().D(1).Zeros(60))},
        {"a public comment without its identifier", EmfRecord(0x46, EmfPayload().D(8).D(0x43494447))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto metafile = readEmfBytes(EmfFile({kEmfMapMode, c.record, kEmfMoveTo, EmfEOF()}));
        ASSERT_TRUE(metafile);
        EXPECT_EQ(emfTypes(*metafile), (std::vector<uint32_t>{0x11, 0x1B, 0x0E}));
        ASSERT_EQ(metafile->m_RecordFrames_.size(), 4u);
        const uint32_t type = tsr::testing::LE32At(c.record, 0);
        EXPECT_EQ(metafile->m_RecordFrames_[1].type, type);
        EXPECT_EQ(metafile->m_RecordFrames_[1].size, uint32_t(c.record.size()));
        EXPECT_EQ(metafile->m_RecordFrames_[1].record, nullptr);
        // Frame and record indexes drift apart once something is passed over: the move is frame 2
        // but object 1, and its frame points at the object that m_pRecords holds.
        EXPECT_EQ(metafile->m_RecordFrames_[2].record, metafile->m_pRecords[1].get());
    }
}

// A comment of fewer than four bytes of data has no identifier: the padding after its data is not
// taken for one (zeros there once chose the spool comment, whose read failed and ended the file).
TEST(EMFReader, ACommentWithLessDataThanAnIdentifierIsAPlainComment) {
    struct Case {
        uint32_t dataSize;
        uint32_t after;  // the four bytes after the data size: data, then padding
    };
    // Zeros would name a spool comment, "EMF+" an EMF+ one.
    for (const Case& c : {Case{0, 0}, Case{2, 0}, Case{3, 0}, Case{3, 0x2B464D45}}) {
        SCOPED_TRACE(c.dataSize);
        const std::vector<uint8_t> comment = EmfRecord(0x46, EmfPayload().D(c.dataSize).D(c.after));
        auto metafile = readEmfBytes(EmfFile({comment, kEmfMoveTo, EmfEOF()}));
        ASSERT_TRUE(metafile);
        EXPECT_EQ(emfTypes(*metafile), (std::vector<uint32_t>{0x46, 0x1B, 0x0E}));
        auto* plain = dynamic_cast<tsr::EMR_COMMENTRecord*>(metafile->m_pRecords[0].get());
        ASSERT_TRUE(plain);
        EXPECT_EQ(plain->DataSize, c.dataSize);
    }
}

TEST(EMFReader, DataEndingEarlyKeepsWhatWasRead) {
    const std::vector<uint8_t> whole = EmfFile({kEmfMapMode, kEmfMoveTo, EmfEOF()});
    // Tries every cut short of the whole 136 bytes, so the end record is never complete. A cut
    // below 88 gives a metafile without a header, not a null result.
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        auto metafile = readEmfBytes(std::vector<uint8_t>(whole.begin(), whole.begin() + length));
        ASSERT_TRUE(metafile);
        EXPECT_EQ(bool(metafile->m_pHeaderRecord), length >= 88);
        // A record counts only when all its bytes are there: 99 bytes give none, 100 the map mode,
        // 115 still one and 116 both.
        const size_t complete = length < 100 ? 0 : length < 116 ? 1 : 2;
        EXPECT_EQ(metafile->m_pRecords.size(), complete);
    }
}

TEST(EMFReader, PicturesOfOtherTypesAndMissingFilesGiveNone) {
    const std::vector<uint8_t> bytes = EmfFile({kEmfMapMode, EmfEOF()});
    tsr::ImageAttributes1 picture;
    picture.m_pData_ = tsr::Data::create(bytes.data(), bytes.size());
    // The bytes are a good EMF either way; the picture's declared type alone decides whether they
    // are read.
    picture.m_type = tsr::ImageAttributes1::WMF;
    EXPECT_FALSE(tsr::EMFHelper::GetEMFObject(&picture));
    picture.m_type = tsr::ImageAttributes1::EMF;
    auto metafile = tsr::EMFHelper::GetEMFObject(&picture);
    ASSERT_TRUE(metafile);
    EXPECT_EQ(emfTypes(*metafile), (std::vector<uint32_t>{0x11, 0x0E}));

    // A file that cannot be opened gives null, unlike empty data in memory, which gives an empty
    // metafile.
    tsr::ErrorOb error;
    EXPECT_FALSE(tsr::EMFHelper::ReadFromEMFFile(tsr::String::literal(u"/nonexistent/picture.emf").get(), &error));
}

}  // namespace
