// The record classes over hand-made records, each read as the reader reads it: from a stream
// that ends where the record's size says. Points, bitmaps, texts, fonts, comments and the counts
// and offsets a hostile record gives.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/drawing/emf/EMFRecords.h"
#include "engine/foundation/MemoryInputStream.h"
#include "tests/engine/drawing/emf/EMFBytes.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/GeneratorCheck.h"
#include "tests/support/ReadErrorExpectation.h"

namespace {

using tsr::testing::EmfPayload;
using tsr::testing::EmfRecord;
using tsr::testing::RaisesReadError;

// Comments all share type 0x46, so their class is chosen from the bytes after it; for other
// records the type is enough. The result is null for a comment kind that is skipped, and a comment
// cut before its public identifier raises the read error here, before any stream exists.
tsr::Ref<tsr::EMFRecordBase> createEmfRecordFor(const std::vector<uint8_t>& record) {
    const uint32_t type = tsr::testing::LE32At(record, 0);
    if (type == 0x46) return tsr::CreateEMFCommentRecord(record.data(), uint32_t(record.size()));
    return tsr::CreateEMFRecord(type);
}

// The record the reader would create for these bytes, read from them; where the read stopped.
template <class Record_>
tsr::Ref<Record_> readEmfRecord(const std::vector<uint8_t>& record, uint32_t* stoppedAt = nullptr) {
    tsr::Ref<tsr::EMFRecordBase> created = createEmfRecordFor(record);
    // A null `created` casts to null as well, so a skipped record and one of another class fail in
    // the same way.
    auto* typed = dynamic_cast<Record_*>(created.get());
    EXPECT_TRUE(typed) << "another class for this record";
    // ASSERT macros return without a value and cannot be used in a function that returns one. The
    // failure is noted above, and the null result lets the caller's own ASSERT_TRUE stop the test.
    if (!typed) return nullptr;
    // The stream begins at the record's type, so the offsets reported through stoppedAt count from
    // the record's start and can be compared with its size.
    tsr::MemoryInputStream stream(record.data(), uint32_t(record.size()));
    EXPECT_TRUE(typed->ReadFromStream(&stream));
    if (stoppedAt) *stoppedAt = stream.GetOffset();
    // Made while `created` still holds the object, which would otherwise be let go on return.
    return tsr::Ref<Record_>(typed);
}

// 16 bytes, left, top, right and bottom. Records with bounds therefore have their own fields from
// byte 24 on.
EmfPayload emfBounds() { return EmfPayload().D(1).D(2).D(300).D(400); }

TEST(EMFRecords, PolyRecordsHoldPointsOfTheKindTheirTypeSays) {
    // The first record is 8 + 16 + 4 + 3 × 4 = 40 bytes, four bytes a point. The third x, 0xFFFF,
    // must come out as -1, because small coordinates are signed.
    uint32_t stopped = 0;
    auto polygon = readEmfRecord<tsr::EMR_POLYGON16Record>(
        EmfRecord(0x56, emfBounds().D(3).W(1).W(2).W(3).W(4).W(0xFFFF).W(6)), &stopped);
    ASSERT_TRUE(polygon);
    EXPECT_TRUE(polygon->m_b3SmallPoints);
    ASSERT_EQ(polygon->aPoints_.size(), 3u);
    EXPECT_EQ(static_cast<tsr::PointS*>(polygon->aPoints_[2].get())->x, -1);
    EXPECT_EQ(polygon->Bounds__->Bottom, 400);
    EXPECT_EQ(polygon->GetLength(), 40u);
    EXPECT_EQ(stopped, 40u);

    // A count of zero is valid and gives an empty list, not a failed read.
    auto line = readEmfRecord<tsr::EMR_POLYLINERecord>(EmfRecord(0x04, emfBounds().D(0)));
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->m_b3SmallPoints);
    EXPECT_TRUE(line->aPoints_.empty());

    // One type byte follows for each point, after all the points: 8 + 16 + 4 + 12 + 3 = 43 bytes
    // read out of 44.
    auto draw = readEmfRecord<tsr::EMR_POLYDRAW16Record>(
        EmfRecord(0x5C, emfBounds().D(3).W(1).W(1).W(2).W(2).W(3).W(3).B(6).B(2).B(3)), &stopped);
    ASSERT_TRUE(draw);
    EXPECT_EQ(draw->abTypes[0], 6);
    EXPECT_EQ(draw->abTypes[2], 3);
    EXPECT_EQ(stopped, 43u);  // one fill byte left: the reader moves on to the record's end

    // Two polygons and 7 points in all, then the count of each, 3 and 4, then the points in one
    // run. The first six points are the 48 zero bytes, so the seventh is right only if the read
    // passed both counts and all the points before it.
    auto polygons = readEmfRecord<tsr::EMR_POLYPOLYGONRecord>(
        EmfRecord(0x08, emfBounds().D(2).D(7).D(3).D(4).Bytes(EmfPayload().Zeros(48)).D(70).D(-80)));
    ASSERT_TRUE(polygons);
    EXPECT_FALSE(polygons->HasSmallPoints());
    EXPECT_EQ(polygons->PolygonPointCount[0], 3u);
    EXPECT_EQ(polygons->PolygonPointCount[1], 4u);
    ASSERT_EQ(polygons->aPoints.size(), 7u);
    EXPECT_EQ(static_cast<tsr::PointL*>(polygons->aPoints[6].get())->y, -80);
}

TEST(EMFRecords, SimpleDrawingRecordsKeepTheirFields) {
    // 0x42B40000 is 90.0 as a 32-bit float; the angles are stored as floats and compared here as
    // numbers.
    const std::vector<uint8_t> arc = EmfRecord(0x29, EmfPayload().D(10).D(20).D(5).D(0).D(0x42B40000));
    ASSERT_EQ(arc.size(), 28u);
    auto angleArc = readEmfRecord<tsr::EMR_ANGLEARCRecord>(arc);
    ASSERT_TRUE(angleArc);
    EXPECT_EQ(angleArc->Center->y, 20);
    EXPECT_EQ(angleArc->Radius, 5u);
    EXPECT_EQ(angleArc->StartAngle, 0.0);
    EXPECT_EQ(angleArc->SweepAngle, 90.0);
    EXPECT_EQ(angleArc->GetLength(), 28u);

    // Two vertices of 16 bytes, each a position and four 16-bit colour channels, then one
    // rectangle of two vertex indexes. The last dword belongs to neither.
    auto gradient = readEmfRecord<tsr::EMR_GRADIENTFILLRecord>(EmfRecord(
        0x76,
        emfBounds().D(2).D(1).D(0).D(0).D(0).W(0xFF00).W(0).W(0).W(0).D(10).D(10).W(0).W(0).W(0xFF00).W(0).D(0).D(1).D(
            0xDEAD)));
    ASSERT_TRUE(gradient);
    // Vertices and shapes share this list, vertices first: 2 + 1 = 3 entries. The rectangle's
    // LowerRight is an index, so 1 means the second vertex.
    ASSERT_EQ(gradient->VertexData.size(), 3u);
    EXPECT_EQ(static_cast<tsr::TriVertex*>(gradient->VertexData[0].get())->Red, 0xFF00);
    EXPECT_EQ(static_cast<tsr::TriVertex*>(gradient->VertexData[1].get())->Blue, 0xFF00);
    auto* rectangle = dynamic_cast<tsr::GradientRectangle*>(gradient->VertexData[2].get());
    ASSERT_TRUE(rectangle);
    EXPECT_EQ(rectangle->LowerRight, 1u);
}

// Bounds, destination and the fields up to the bitmap's offsets, as the bit-block records lay them.
EmfPayload emfBitBltFields(uint32_t offBmi, uint32_t cbBmi, uint32_t offBits, uint32_t cbBits) {
    // Lays out 92 bytes, which with type and size make 100. A bitmap placed straight after these
    // fields therefore starts at offset 100, or at 128 in the mask record, which adds seven
    // dwords.
    EmfPayload fields = emfBounds();
    fields.D(5).D(6).D(70).D(80);  // xDest, yDest, cxDest, cyDest
    fields.D(0x00CC0020).D(0).D(0);  // raster operation, xSrc, ySrc
    // An identity transform: 0x3F800000 is 1.0 as a 32-bit float.
    fields.D(0x3F800000).D(0).D(0).D(0x3F800000).D(0).D(0);  // XformSrc
    fields.D(0x00FFFFFF).D(0);  // BkColorSrc, UsageSrc
    return fields.D(offBmi).D(cbBmi).D(offBits).D(cbBits);
}

TEST(EMFRecords, BitBltReadsItsBitmapAfterItsFieldsAndAPatternFillHasNone) {
    const std::vector<uint8_t> pattern = EmfRecord(0x4C, emfBitBltFields(0, 0, 0, 0));
    ASSERT_EQ(pattern.size(), 100u);
    uint32_t stopped = 0;
    auto fill = readEmfRecord<tsr::EMR_BITBLTRecord>(pattern, &stopped);
    ASSERT_TRUE(fill);
    EXPECT_FALSE(fill->BitmapBuffer);
    // This record has no source extent of its own, so both values come from the destination's, 70
    // by 80.
    EXPECT_EQ(fill->cxSrc, 70);
    EXPECT_EQ(fill->cySrc, 80);
    EXPECT_EQ(fill->BkColorSrc->Red, 0xFF);
    EXPECT_EQ(stopped, 100u);

    // Offsets that point nowhere: the bitmap is the 6 header and 2 bit bytes after the fields.
    auto blt = readEmfRecord<tsr::EMR_BITBLTRecord>(
        EmfRecord(0x4C, emfBitBltFields(0xFFFFFFF0, 6, 0xFFFFFFF0, 2).B(1).B(2).B(3).B(4).B(5).B(6).B(7).B(8)));
    ASSERT_TRUE(blt);
    ASSERT_TRUE(blt->BitmapBuffer);
    // 6 + 2 bytes taken in sequence from offset 100. Had the offsets been followed, the read would
    // have ended outside the record.
    EXPECT_EQ(std::vector<uint8_t>(blt->BitmapBuffer.get(), blt->BitmapBuffer.get() + 8),
              (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(EMFRecords, StretchDIBitsJoinsHeaderAndBitsWithoutWhatLiesBetween) {
    EmfPayload fields = emfBounds();
    // Destination and source positions come first here and the destination's extent only after the
    // offsets, unlike in emfBitBltFields, so that helper does not fit this record.
    fields.D(5).D(6).D(0).D(0).D(2).D(1);  // xDest, yDest, xSrc, ySrc, cxSrc, cySrc
    fields.D(80).D(12).D(96).D(8);  // the header at 80, the bits at 96: 4 bytes between
    fields.D(0).D(0x00CC0020).D(20).D(10);  // UsageSrc, raster operation, cxDest, cyDest
    // A 12-byte core header for a bitmap 2 wide and 1 high at 24 bits, then the gap, then the row.
    // Two pixels are 6 bytes, and rows are padded to a multiple of four, hence 8.
    fields.D(12).W(2).W(1).W(1).W(24).D(0xEEEEEEEE).D(0x11223344).D(0x55667788);
    const std::vector<uint8_t> record = EmfRecord(0x51, fields);
    ASSERT_EQ(record.size(), 104u);
    auto stretch = readEmfRecord<tsr::EMR_STRETCHDIBITSRecord>(record);
    ASSERT_TRUE(stretch);
    EXPECT_EQ(stretch->cbBmiSrc, 12u);
    EXPECT_EQ(stretch->cxDest, 20u);
    // The length still counts the 4 bytes of the gap: 80 + 12 + 4 + 8 = 104, while the joined
    // buffer holds 12 + 8 = 20.
    EXPECT_EQ(stretch->GetLength(), 104u);
    // Built from the record itself, bytes 80 to 92 and then 96 to 104. A plain copy from 80
    // onwards would bring in the 0xEE bytes at index 12.
    std::vector<uint8_t> expected(record.begin() + 80, record.begin() + 92);
    expected.insert(expected.end(), record.begin() + 96, record.end());
    EXPECT_EQ(std::vector<uint8_t>(stretch->BitmapBuffer.get(), stretch->BitmapBuffer.get() + 20), expected);
}

TEST(EMFRecords, MaskBltCopiesItsSourceButNotItsMask) {
    // The common fields end at 100 and seven mask dwords bring them to 128. From there the source
    // header runs to 140 and its bits to 144, then the mask's header to 156 and its bits to 160.
    EmfPayload fields = emfBitBltFields(128, 12, 140, 4);
    fields.D(0).D(0).D(0).D(144).D(12).D(156).D(4);  // xMask, yMask, UsageMask, the mask's parts
    fields.Zeros(12).D(0xA1A2A3A4).Zeros(12).D(0xB1B2B3B4);
    const std::vector<uint8_t> record = EmfRecord(0x4E, fields);
    ASSERT_EQ(record.size(), 160u);
    auto mask = readEmfRecord<tsr::EMR_MASKBLTRecord>(record);
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->offBitsMask, 156u);
    // Index 12 is the first byte after the 12-byte header. Dwords are stored low byte first, so
    // 0xA1A2A3A4 starts with 0xA4; the mask's bits would have given 0xB4.
    EXPECT_EQ(mask->BitmapBuffer[12], 0xA4);
    EXPECT_EQ(mask->cxSrc, mask->cxDest);
}

TEST(EMFRecords, TextRecordsResolveTheirOffsetsFromTheRecordsStart) {
    // The fields before the strings end at 40. Two text descriptions of 40 bytes each follow, so
    // the first string can start at 120.
    EmfPayload fields = emfBounds().D(1).D(0x3F800000).D(0x3F800000).D(2);  // mode, scales, cStrings
    fields.D(10).D(20).D(2).D(120).D(0).Zeros(16).D(124);  // "ab" at 120, spacing at 124
    fields.D(30).D(40).D(3).D(132).D(0).Zeros(16).D(140);  // "xyz" at 132, spacing at 140
    // The zero after "xyz" fills three 2-byte characters up to 8 bytes, so that the second spacing
    // array starts on a multiple of four, at 140.
    fields.W('a').W('b').D(7).D(8).W('x').W('y').W('z').W(0).D(9).D(9).D(9);
    const std::vector<uint8_t> record = EmfRecord(0x61, fields);
    ASSERT_EQ(record.size(), 152u);
    auto poly = readEmfRecord<tsr::EMR_POLYTEXTOutWRecord>(record);
    ASSERT_TRUE(poly);
    ASSERT_EQ(poly->wEmrText.size(), 2u);
    EXPECT_EQ(poly->wEmrText[0]->Reference->x, 10);
    EXPECT_EQ(poly->wEmrText[1]->Reference->y, 40);
    EXPECT_EQ(poly->wEmrText[1]->Chars, 3u);
    // StringBuffer is indexed in bytes and a character here takes two, so the second character is
    // at 2 and the third at 4. DxBuffer is indexed in whole dwords, one for each character.
    EXPECT_EQ(poly->wEmrText[0]->StringBuffer[2], 'b');
    EXPECT_EQ(poly->wEmrText[1]->StringBuffer[4], 'z');
    EXPECT_EQ(poly->wEmrText[0]->DxBuffer[1], 8u);

    // The 8-bit text holds one byte a character.
    EmfPayload ansi = emfBounds().D(1).D(0).D(0).D(0).D(0).D(3).D(76).D(0).Zeros(16).D(80);
    auto outA =
        readEmfRecord<tsr::EMR_EXTTEXTOutARecord>(EmfRecord(0x53, ansi.B('H').B('e').B('y').B(0).D(1).D(2).D(3)));
    ASSERT_TRUE(outA);
    EXPECT_EQ(outA->aEmrText->StringBuffer[2], 'y');
    EXPECT_EQ(outA->aEmrText->DxBuffer[2], 3u);

    // This record has no offsets: its text follows the 52 bytes of fields directly, and 52 + 12 =
    // 64.
    const EmfPayload small = EmfPayload().D(5).D(6).D(12).D(0x200).D(1).D(0).D(0).Bytes(emfBounds());
    auto smallText = readEmfRecord<tsr::EMR_SMALLTEXTOutRecord>(EmfRecord(0x6C, EmfPayload().Bytes(small).Zeros(12)));
    ASSERT_TRUE(smallText);
    EXPECT_EQ(smallText->m_ulTextStringLength, 12u);
    EXPECT_EQ(smallText->GetLength(), 64u);
    EXPECT_EQ(smallText->cChars, 12u);
}

TEST(EMFRecords, FontRecordsChooseTheirFontBySize) {
    // The plain font is 92 bytes: five dwords, eight single-byte fields and a face name of 32
    // characters. The name takes 30 of its 64 bytes and zeros fill the rest.
    EmfPayload logFont;
    logFont.D(-16).D(0).D(0).D(0).D(400).Zeros(8);
    for (const char16_t c : std::u16string(u"Liberation Sans")) logFont.W(c);
    logFont.Zeros(92 - 28 - 30);
    const std::vector<uint8_t> plain = EmfRecord(0x52, EmfPayload().D(3).Bytes(logFont));
    ASSERT_EQ(plain.size(), 104u);
    uint32_t stopped = 0;
    auto small = readEmfRecord<tsr::EMR_EXTCREATEFONTINDIRECTWRecord>(plain, &stopped);
    ASSERT_TRUE(small);
    auto* font = dynamic_cast<tsr::LogFont*>(small->elw.get());
    ASSERT_TRUE(font);
    // The cast above accepts derived classes too; this check makes sure the 92-byte font did not
    // become the extended one.
    EXPECT_FALSE(dynamic_cast<tsr::LogFontEx*>(small->elw.get()));
    EXPECT_EQ(font->Facename[1], u'i');
    EXPECT_EQ(stopped, 104u);

    // 256 bytes of further names bring the font to 348, and two dwords begin the design vector,
    // the second being its number of axes. With the 12 bytes in front the record is 368. The
    // larger size alone selects the class with axes, even when there are none.
    const std::vector<uint8_t> extended =
        EmfRecord(0x52, EmfPayload().D(3).Bytes(logFont).Zeros(256).D(0x08007664).D(0));
    ASSERT_EQ(extended.size(), 368u);
    auto large = readEmfRecord<tsr::EMR_EXTCREATEFONTINDIRECTWRecord>(extended, &stopped);
    ASSERT_TRUE(large);
    auto* withAxes = dynamic_cast<tsr::LogFontExDv*>(large->elw.get());
    ASSERT_TRUE(withAxes);
    EXPECT_EQ(withAxes->Height, -16);
    EXPECT_EQ(withAxes->DesignVector_->NumAxes, 0u);
    EXPECT_EQ(stopped, 368u);
}

TEST(EMFRecords, CommentsPassTheirPaddingAndPublicOnesTheirDescriptions) {
    // The data is 5 bytes, the identifier's four and one more, so the content ends at 17 and is
    // padded to 20.
    const std::vector<uint8_t> privateComment = EmfRecord(0x46, EmfPayload().D(5).D(0x12345678).B(9));
    ASSERT_EQ(privateComment.size(), 20u);
    uint32_t stopped = 0;
    auto comment = readEmfRecord<tsr::EMR_COMMENTRecord>(privateComment, &stopped);
    ASSERT_TRUE(comment);
    // For a private comment the identifier is part of PrivateData, which puts the 9 at index 4.
    EXPECT_EQ(comment->PrivateData[4], 9);
    // This class steps over its own padding, whereas the group comment below stops at the end of
    // its description.
    EXPECT_EQ(stopped, 20u);

    // 12 bytes up to the data, two identifiers, the bounds, the count and three 2-byte characters:
    // 12 + 8 + 16 + 4 + 6 = 46, and the data size of 34 is 46 - 12. Description is indexed by
    // character, not by byte.
    auto group = readEmfRecord<tsr::EMR_COMMENT_BEGINGROUP>(
        EmfRecord(0x46, EmfPayload().D(34).D(0x43494447).D(2).Bytes(emfBounds()).D(3).W('a').W('b').W('c')), &stopped);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->nDescription, 3u);
    EXPECT_EQ(group->Description[2], 'c');
    EXPECT_EQ(stopped, 46u);  // the reader passes the last 2 bytes over

    EmfPayload formats = EmfPayload().D(68).D(0x43494447).D(0x40000004).Bytes(emfBounds()).D(2);
    // Each format entry is four dwords with its data size third, here 10 and 6. The data of all
    // formats is kept as one block, its length being their sum, 16.
    formats.D(0x464D4520).D(0x10000).D(10).D(0).D(0x50444620).D(1).D(6).D(0);
    for (uint8_t i = 0; i < 16; ++i) formats.B(i);
    auto multi = readEmfRecord<tsr::EMR_COMMENT_MULTIFORMATSRecord>(EmfRecord(0x46, formats));
    ASSERT_TRUE(multi);
    ASSERT_EQ(multi->aFormats.size(), 2u);
    EXPECT_EQ(multi->m_ulFormatDataLength, 16u);
    EXPECT_EQ(multi->FormatData[15], 15);
}

TEST(EMFRecords, CommentsAreChosenByTheirIdentifiers) {
    struct Case {
        const char* what;
        std::vector<uint8_t> record;
        const std::type_info* type;  // none: skipped
    };
    // Gives a data size of 8, enough for both identifiers. The second one matters only when the
    // first marks a public comment; for the others it is filler.
    auto commentWith = [](uint32_t identifier, uint32_t publicIdentifier) {
        return EmfRecord(0x46, EmfPayload().D(8).D(identifier).D(publicIdentifier));
    };
    const std::vector<Case> cases = {
        {"short", EmfRecord(0x46, EmfPayload().D(0)), &typeid(tsr::EMR_COMMENTRecord)},
        {"begin group", commentWith(0x43494447, 2), &typeid(tsr::EMR_COMMENT_BEGINGROUP)},
        {"end group", commentWith(0x43494447, 3), &typeid(tsr::EMR_COMMENT_ENDGROUPRecord)},
        {"multiple formats", commentWith(0x43494447, 0x40000004), &typeid(tsr::EMR_COMMENT_MULTIFORMATSRecord)},
        {"windows metafile", commentWith(0x43494447, 0x80000001), &typeid(tsr::EMR_COMMENT_WINDOWS_METAFILERecord)},
        {"other public", commentWith(0x43494447, 0x40), nullptr},
        {"EMF+", commentWith(0x2B464D45, 0), &typeid(tsr::EMR_COMMENT_EMFPLUSRecord)},
        {"spool", commentWith(0, 0), &typeid(tsr::EMR_COMMENT_EMFSPOOLRecord)},
        {"private", commentWith(0x1234, 0), &typeid(tsr::EMR_COMMENTRecord)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tsr::Ref<tsr::EMFRecordBase> record = createEmfRecordFor(c.record);
        // Null is the expected answer for a kind that is skipped, and there is no object whose
        // class could be asked.
        if (!c.type) {
            EXPECT_FALSE(record);
            continue;
        }
        ASSERT_TRUE(record);
        const tsr::EMFRecordBase& created = *record;
        EXPECT_EQ(typeid(created), *c.type) << typeid(created).name();
    }
    // A public comment whose size stops before its public identifier.
    const std::vector<uint8_t> cut = EmfRecord(0x46, EmfPayload().D(4).D(0x43494447));
    EXPECT_TRUE(RaisesReadError([&] { tsr::CreateEMFCommentRecord(cut.data(), uint32_t(cut.size())); }));
}

TEST(EMFRecords, StateAndObjectRecordsKeepTheirFieldsAndDefaults) {
    // These three are asked without having been read, so the values are those the constructors
    // set.
    EXPECT_EQ(tsr::EMR_SETBKMODERecord().BackgroundMode_, 1u);
    EXPECT_EQ(tsr::EMR_SETMAPMODERecord().MapMode_, 1u);
    EXPECT_EQ(tsr::EMR_SETPOLYFILLMODERecord().PolygonFillMode_, 1u);

    // An entry is four bytes with red last, so the second one, 0, 4, 5, 6, has red 6. The length
    // is 8 + 12 + 2 × 4 = 28.
    auto entries = readEmfRecord<tsr::EMR_SETPALETTEENTRIESRecord>(
        EmfRecord(0x32, EmfPayload().D(1).D(0).D(2).B(0).B(1).B(2).B(3).B(0).B(4).B(5).B(6)));
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->aPalEntries.size(), 2u);
    EXPECT_EQ(entries->aPalEntries[1]->Red, 6);
    EXPECT_EQ(entries->GetLength(), 28u);

    auto pixel = readEmfRecord<tsr::EMR_PIXELFORMATRecord>(EmfRecord(0x68, EmfPayload().W(40).W(1).D(0x25).Zeros(32)));
    ASSERT_TRUE(pixel);
    // The record gives 40 here, but the field stays 0 after the read. The length does count the
    // whole 40-byte descriptor: 8 + 40 = 48.
    EXPECT_EQ(pixel->pfd->nSize, 0);
    EXPECT_EQ(pixel->GetLength(), 48u);

    uint32_t stopped = 0;
    auto linked =
        readEmfRecord<tsr::EMR_SETLINKEDUFISRecord>(EmfRecord(0x77, EmfPayload().D(1).D(7).D(8).Zeros(8)), &stopped);
    ASSERT_TRUE(linked);
    ASSERT_EQ(linked->ufis.size(), 1u);
    EXPECT_EQ(linked->ufis[0]->Index_, 8u);
    // One 8-byte identifier after the count ends at 8 + 4 + 8 = 20; the 8 bytes behind it are left
    // for the reader to pass over by size.
    EXPECT_EQ(stopped, 20u);

    // Both counts come before both arrays. The name is counted in 2-byte characters and the data
    // in bytes, so the data starts 4 bytes after the name does.
    auto escape = readEmfRecord<tsr::EMR_NAMEDESCAPERecord>(
        EmfRecord(0x6E, EmfPayload().D(0x1017).D(2).D(3).W('P').W('S').B(1).B(2).B(3)));
    ASSERT_TRUE(escape);
    EXPECT_EQ(escape->DriverName[1], 'S');
    EXPECT_EQ(escape->Data[2], 3);

    // Lengths of records with a fixed layout are known without a read: 8 bytes of type and size
    // plus 8, 20 and 28 bytes of fields.
    EXPECT_EQ(tsr::EMR_SETWINDOWEXTEXRecord().GetLength(), 16u);
    EXPECT_EQ(tsr::EMR_CREATEPENRecord().GetLength(), 28u);
    EXPECT_EQ(tsr::EMR_MODIFYWORLDTRANSFORMRecord().GetLength(), 36u);
}

// Each record states a count, size or offset its bytes do not hold; the read raises "Read Error"
// before anything of that size is allocated.
TEST(EMFRecords, CountsAndOffsetsPastTheRecordAreShortReads) {
    // As a count of 8-byte points or even of single bytes, this is far beyond any record here, yet
    // it is still positive as a signed 32-bit number, so a test for negative counts would not stop
    // it.
    const uint32_t huge = 0x7FFFFFFF;
    struct Case {
        const char* what;
        std::vector<uint8_t> record;
    };
    // Many values are picked to look small once 32-bit arithmetic wraps: 0x40000001 counts of 4
    // bytes come to 4, 0x20000000 linked fonts of 8 bytes to 0, 0x80000000 twice to 0, the format
    // sizes 0xFFFFFFFF + 2 to 1, and the offset 0xFFFFFFFC + 8 to 4. Others miss by little: the
    // text at 78 needs 4 bytes in a record of 80. The mask's range is checked too, although its
    // bytes are never copied.
    const std::vector<Case> cases = {
        {"poly points", EmfRecord(0x03, emfBounds().D(huge).Zeros(8))},
        {"poly16 points", EmfRecord(0x56, emfBounds().D(0xFFFFFFFF).Zeros(8))},
        {"poly-polygon counts", EmfRecord(0x08, emfBounds().D(0x40000001).D(0).Zeros(8))},
        {"poly-polygon points", EmfRecord(0x5B, emfBounds().D(1).D(huge).D(3).Zeros(8))},
        {"poly-draw types", EmfRecord(0x5C, emfBounds().D(3).Zeros(12))},
        {"poly-text strings", EmfRecord(0x61, emfBounds().D(1).D(0).D(0).D(0x10000000).Zeros(40))},
        {"text string offset",
         EmfRecord(0x54, emfBounds().D(1).D(0).D(0).D(0).D(0).D(2).D(78).D(0).Zeros(16).D(72).Zeros(4))},
        {"text spacing count",
         EmfRecord(0x54, emfBounds().D(1).D(0).D(0).D(0).D(0).D(0x40000000).D(0).D(0).Zeros(16).D(0))},
        {"gradient vertices", EmfRecord(0x76, emfBounds().D(huge).D(0).D(0).Zeros(16))},
        {"gradient triangles", EmfRecord(0x76, emfBounds().D(0).D(2).D(2).Zeros(16))},
        {"region data", EmfRecord(0x47, emfBounds().D(huge).D(0).Zeros(8))},
        {"inverted region", EmfRecord(0x49, emfBounds().D(20).Zeros(8))},
        {"clip region", EmfRecord(0x4B, EmfPayload().D(0xFFFFFFF0).D(1).Zeros(8))},
        {"bitmap bits past the record", EmfRecord(0x51, emfBounds().Zeros(24).D(80).D(0).D(80).D(4).Zeros(16))},
        {"bitmap offset that wraps", EmfRecord(0x51, emfBounds().Zeros(24).D(0xFFFFFFFC).D(8).D(0).D(0).Zeros(16))},
        {"bitblt bits after the fields", EmfRecord(0x4C, emfBitBltFields(0, 40, 0, 0x7FFFFFF0))},
        {"mask outside", EmfRecord(0x4E, emfBitBltFields(0, 0, 0, 0).D(0).D(0).D(0).D(0).D(0).D(130).D(8))},
        {"brush bitmap", EmfRecord(0x5E, EmfPayload().D(1).D(0).D(24).D(0xFFFFFFF0).D(24).D(0x20))},
        {"pen style entries", EmfRecord(0x5F, EmfPayload().D(1).Zeros(16).D(0).D(1).D(0).D(0).D(0).D(huge))},
        {"pen bitmap", EmfRecord(0x5F, EmfPayload().D(1).D(52).D(4).D(56).D(huge).Zeros(24).Zeros(4))},
        {"palette entries", EmfRecord(0x32, EmfPayload().D(1).D(0).D(3).Zeros(8))},
        {"linked fonts", EmfRecord(0x77, EmfPayload().D(0x20000000).Zeros(8))},
        {"profile name and data", EmfRecord(0x70, EmfPayload().D(0).D(0x80000000).D(0x80000000).Zeros(4))},
        {"colour match data", EmfRecord(0x79, EmfPayload().D(0).D(0).D(2).D(0xFFFFFFFF).Zeros(4))},
        {"escape data", EmfRecord(0x6A, EmfPayload().D(0x1017).D(huge))},
        {"escape driver name", EmfRecord(0x6E, EmfPayload().D(0x1017).D(huge).D(0))},
        {"OpenGL data", EmfRecord(0x67, emfBounds().D(20).Zeros(4))},
        {"colour space data", EmfRecord(0x7A, EmfPayload().D(1).Zeros(588).D(0).D(huge))},
        {"comment data", EmfRecord(0x46, EmfPayload().D(huge).D(0x1234))},
        {"spool below its two identifiers", EmfRecord(0x46, EmfPayload().D(7).D(0).D(0).Zeros(4))},
        {"format count", EmfRecord(0x46, EmfPayload().D(4).D(0x43494447).D(0x40000004).Bytes(emfBounds()).D(huge))},
        {"format data sum", EmfRecord(0x46, EmfPayload()
                                                .D(4)
                                                .D(0x43494447)
                                                .D(0x40000004)
                                                .Bytes(emfBounds())
                                                .D(2)
                                                .D(0)
                                                .D(0)
                                                .D(0xFFFFFFFF)
                                                .D(0)
                                                .D(0)
                                                .D(0)
                                                .D(2)
                                                .D(0)
                                                .Zeros(4))},
        {"group description", EmfRecord(0x46, EmfPayload().D(4).D(0x43494447).D(2).Bytes(emfBounds()).D(huge))},
        {"embedded metafile",
         EmfRecord(0x46, EmfPayload().D(4).D(0x43494447).D(0x80000001).D(0x10000).D(0).D(0).D(huge))},
        {"small text shorter than its fields", EmfRecord(0x6C, EmfPayload().Zeros(40))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Created outside the expectation below, so the error has to come from reading the fields
        // and not from choosing the class.
        tsr::Ref<tsr::EMFRecordBase> record = createEmfRecordFor(c.record);
        ASSERT_TRUE(record);
        // The stream ends with the record, which is what turns an oversized count into a short
        // read; over a whole file the same count could run into the records that follow.
        tsr::MemoryInputStream stream(c.record.data(), uint32_t(c.record.size()));
        EXPECT_TRUE(RaisesReadError([&] { record->ReadFromStream(&stream); }));
    }
    // A header's description or pixel format outside its record is left unread, and the header
    // ends at its size.
    for (const std::vector<uint8_t>& header :
         {tsr::testing::EmfHeader({120, 10, 108, 0, 0}), tsr::testing::EmfHeader({112, 0, 0, 0xFFFFFFF0, 112})}) {
        // Made directly, so the header's size and offsets do not choose the class here. In the
        // second header 112 + 0xFFFFFFF0 wraps to 96, which would seem to lie inside its 112
        // bytes.
        tsr::Ref<tsr::EmfMetafileHeaderExtension2> record = tsr::make<tsr::EmfMetafileHeaderExtension2>();
        tsr::MemoryInputStream stream(header.data(), uint32_t(header.size()));
        EXPECT_TRUE(record->ReadFromStream(&stream));
        EXPECT_FALSE(record->EmfDescriptionBuffer);
        EXPECT_FALSE(record->EmfPixelFormatBuffer);
        // The unread bytes are still passed over, so the next record would be found at the
        // header's size.
        EXPECT_EQ(stream.GetOffset(), uint32_t(header.size()));
    }
}

TEST(EMFRecords, GeneratedClassesMatchTheirTable) {
    // Without an interpreter the comparison cannot run, and the test is reported as skipped
    // instead of failed.
    if (!tsr::testing::HavePython3()) GTEST_SKIP() << "no python3";
    const tsr::testing::GeneratorRun run =
        tsr::testing::RunGeneratorCheck(std::string(TSR_SOURCE_DIR) + "/scripts/generate/emf_records.py");
    // The generated classes and the script's table have to change together. A non-zero status
    // fails the test, with the script's output as the explanation.
    EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
