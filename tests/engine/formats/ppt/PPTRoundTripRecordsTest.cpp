// The records that keep what the XML presentation format adds, built byte by byte, and the
// placeholder atom's part in building a slide's drawing objects.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/officeart/OfficeTraverser.h"
#include "engine/formats/ppt/records/PPTRoundTripRecords.h"
#include "engine/formats/ppt/records/PPTStringAtoms.h"
#include "tests/support/ppt/PPTRecordTesting.h"

using namespace tsr;
using tsr::testing::ConcatBytes;
using tsr::testing::LE32Bytes;
using tsr::testing::PPTReadErrorReason;
using tsr::testing::PPTRecordBytes;
using tsr::testing::PPTWrittenBytes;
using tsr::testing::ReadPPTRecordFrom;

namespace {

// Passes hand-built record bytes through the reader and the writer, then compares the fields, the
// bytes written back and the measured length. PPTRecordBytes puts a header before a body,
// ReadPPTRecordFrom fills a newly made record from the result, and PPTWrittenBytes gives what that
// record writes. The table-driven tests make a new record for each case, so no state passes from
// one case to the next. The last test reads no bytes: it sets a placeholder id directly and
// traverses the atom to see what happens to a shape held by the traverser above.
std::vector<uint8_t> roundTripDateBytes(uint16_t year, uint16_t month, uint16_t day) {
    std::vector<uint8_t> bytes;
    // Eight 16-bit values give 16 bytes, low byte first, with a zero between month and day: 2024,
    // 5, 6 starts E8 07 05 00 00 00 06 00. The last four values are fixed, so callers vary only
    // the date.
    for (uint16_t value : {year, month, uint16_t(0), day, uint16_t(10), uint16_t(20), uint16_t(30), uint16_t(400)})
        tsr::testing::AppendLE16(bytes, value);
    return bytes;
}

}  // namespace

TEST(PPTRoundTripRecords, AtomsReadTheirFieldsAndWriteNamedBitsAndZerosElsewhere) {
    // The body is what is read and written is what must come back; they differ where the record
    // has no field for some bits or bytes. The check takes the base type so that one table can
    // hold unrelated atoms, and its cast is valid only for the class that the same row's make
    // returns.
    struct Case {
        const char* what;
        std::function<Ref<PPTRecordBase>()> make;
        uint16_t type;
        std::vector<uint8_t> body;
        std::function<void(PPTRecordBase*)> check;
        std::vector<uint8_t> written;  // the body written back
    };
    const Case cases[] = {
        {"original main master id", [] { return make<RoundTripOriginalMainMasterId12Atom>(); }, 0x041C,
         LE32Bytes({0x80000001}),
         [](PPTRecordBase* r) {
             EXPECT_EQ(static_cast<RoundTripOriginalMainMasterId12Atom*>(r)->mainMasterId, 0x80000001u);
         },
         LE32Bytes({0x80000001})},
        {"composite master id", [] { return make<RoundTripCompositeMasterId12Atom>(); }, 0x041D, LE32Bytes({5}),
         [](PPTRecordBase* r) { EXPECT_EQ(static_cast<RoundTripCompositeMasterId12Atom*>(r)->compositeMasterId, 5u); },
         LE32Bytes({5})},
        {"shape id", [] { return make<RoundTripShapeId12Atom>(); }, 0x041F, LE32Bytes({3075}),
         [](PPTRecordBase* r) { EXPECT_EQ(static_cast<RoundTripShapeId12Atom*>(r)->shapeId, 3075u); },
         LE32Bytes({3075})},
        {"animation checksum", [] { return make<RoundTripAnimationHashAtom>(); }, 0x2B0D, LE32Bytes({0xDEADBEEF}),
         [](PPTRecordBase* r) {
             EXPECT_EQ(static_cast<RoundTripAnimationHashAtom*>(r)->animationChecksum, 0xDEADBEEFu);
         },
         LE32Bytes({0xDEADBEEF})},
        {"a placeholder id is an unsigned byte",
         [] { return make<RoundTripHFPlaceholder12Atom>(); },
         0x0420,
         {0xC8},
         [](PPTRecordBase* r) { EXPECT_EQ(static_cast<RoundTripHFPlaceholder12Atom*>(r)->placeholderId, 200); },
         {0xC8}},
        {"a new placeholder id",
         [] { return make<RoundTripNewPlaceholderId12Atom>(); },
         0x0BDD,
         {0xFF},
         [](PPTRecordBase* r) { EXPECT_EQ(static_cast<RoundTripNewPlaceholderId12Atom*>(r)->newPlaceholderId, 255); },
         {0xFF}},
        {"content master id: the unused bytes come back as 0", [] { return make<RoundTripContentMasterId12Atom>(); },
         0x0422, ConcatBytes({LE32Bytes({0x11223344}), {0x02, 0x80, 0xAB, 0xCD}}),
         [](PPTRecordBase* r) {
             // Fields are read low byte first, so 02 80 gives 0x8002. The AB CD after it reaches
             // no field, which is why the expected body ends in two zeros.
             auto* atom = static_cast<RoundTripContentMasterId12Atom*>(r);
             EXPECT_EQ(atom->mainMasterId, 0x11223344u);
             EXPECT_EQ(atom->contentMasterInstanceId, 0x8002);
         },
         ConcatBytes({LE32Bytes({0x11223344}), {0x02, 0x80, 0, 0}})},
        {"header and footer defaults: four bits",
         [] { return make<RoundTripHeaderFooterDefaults12Atom>(); },
         0x0424,
         {0xFF},
         [](PPTRecordBase* r) {
             // The input sets all eight bits but only the low four are written back, so 0xFF
             // becomes 0x0F.
             auto* atom = static_cast<RoundTripHeaderFooterDefaults12Atom*>(r);
             EXPECT_TRUE(atom->fIncludeDate && atom->fIncludeFooter && atom->fIncludeHeader &&
                         atom->fIncludeSlideNumber);
         },
         {0x0F}},
        {"header and footer defaults: date and header",
         [] { return make<RoundTripHeaderFooterDefaults12Atom>(); },
         0x0424,
         {0x05},
         [](PPTRecordBase* r) {
             // 0x05 sets bits 0 and 2 only. The row above sets every bit, so it could not show a
             // flag being read from its neighbour's bit; this one can.
             auto* atom = static_cast<RoundTripHeaderFooterDefaults12Atom*>(r);
             EXPECT_TRUE(atom->fIncludeDate && !atom->fIncludeFooter && atom->fIncludeHeader &&
                         !atom->fIncludeSlideNumber);
         },
         {0x05}},
        {"document flags: one bit",
         [] { return make<RoundTripDocFlags12Atom>(); },
         0x0425,
         {0xFF},
         [](PPTRecordBase* r) { EXPECT_TRUE(static_cast<RoundTripDocFlags12Atom*>(r)->fCompressPicturesOnSave); },
         {0x01}},
        {"colour mapping bytes are kept as they are",
         [] { return make<RoundTripColorMappingAtom>(); },
         0x040F,
         {'<', 'c', '/', '>', 0},
         [](PPTRecordBase* r) {
             // The closing zero counts as data here, not as a terminator: all five bytes must be
             // in the vector.
             EXPECT_EQ(static_cast<RoundTripColorMappingAtom*>(r)->colorMapping,
                       std::vector<uint8_t>({'<', 'c', '/', '>', 0}));
         },
         {'<', 'c', '/', '>', 0}},
        {"a slide library address with an odd byte",
         [] { return make<SlideLibUrlAtom>(); },
         0x0FBA,
         {'h', 0, 't', 0, '!'},
         [](PPTRecordBase* r) {
             // Five bytes hold two UTF-16 units and one byte over. The spare byte is kept apart
             // from the string and written after it, so the odd length survives the round trip.
             EXPECT_EQ(static_cast<SlideLibUrlAtom*>(r)->slideLibUrl, u"ht");
             EXPECT_EQ(r->m_pUnknownTrailingBytes->size(), 1u);
         },
         {'h', 0, 't', 0, '!'}},
        {"slide synchronisation times", [] { return make<SlideSyncInfoAtom12>(); }, 0x3715,
         ConcatBytes({roundTripDateBytes(2024, 5, 6), roundTripDateBytes(2023, 12, 31)}),
         [](PPTRecordBase* r) {
             // The modified time fills the first 16 bytes and the inserted time the next 16.
             // Taking the year from one and the day from the other shows that each was read from
             // its own half.
             auto* atom = static_cast<SlideSyncInfoAtom12*>(r);
             EXPECT_EQ(atom->dateTimeModified.datetime.wYear, 2024);
             EXPECT_EQ(atom->dateTimeInserted.datetime.wDay, 31);
         },
         ConcatBytes({roundTripDateBytes(2024, 5, 6), roundTripDateBytes(2023, 12, 31)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<PPTRecordBase> atom = c.make();
        // The type has to be set by construction alone, since nothing has been read yet.
        ASSERT_EQ(atom->rh_.recType, c.type);
        // The instance comes from the new atom because the rows do not state it; the expected
        // bytes below use it again after the read.
        ASSERT_TRUE(ReadPPTRecordFrom(atom.get(), PPTRecordBytes(0, atom->rh_.recInstance, c.type, c.body)));
        c.check(atom.get());
        const std::vector<uint8_t> written = PPTRecordBytes(0, atom->rh_.recInstance, c.type, c.written);
        EXPECT_EQ(PPTWrittenBytes(atom.get()), written);
        // The measured length includes the 8-byte header, so a 4-byte body measures 12.
        EXPECT_EQ(atom->GetLength(), written.size());
    }

    // A one-byte id held above a byte is written as its low byte.
    auto placeholder = make<RoundTripHFPlaceholder12Atom>();
    placeholder->placeholderId = 0x1234;
    EXPECT_EQ(PPTWrittenBytes(placeholder.get()), PPTRecordBytes(0, 0, 0x0420, {0x34}));
}

TEST(PPTRoundTripRecords, TheLayoutChecksumKeepsWhatFollowsItsTwoSums) {
    struct Case {
        const char* what;
        std::vector<uint8_t> body;
        size_t extra;  // kept after the sums; the read raises when the body is too short for them
        bool raises;
    };
    const Case cases[] = {
        {"8 bytes: the sums alone", LE32Bytes({1, 2}), 0, false},
        {"12 bytes: four more kept", LE32Bytes({1, 2, 0xFFEEDDCC}), 4, false},
        {"7 bytes: too short", {1, 0, 0, 0, 2, 0, 0}, 0, true},
        {"no body", {}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = PPTRecordBytes(0, 0, 0x0426, c.body);
        auto atom = make<RoundTripShapeCheckSumForCustomLayouts12Atom>();
        // A raised error comes back as its text, and an empty string means that nothing was
        // raised. The inner expectation is reached only if the read returns, and it must then have
        // succeeded.
        const std::string error = PPTReadErrorReason([&] { EXPECT_TRUE(ReadPPTRecordFrom(atom.get(), bytes)); });
        EXPECT_EQ(!error.empty(), c.raises) << error;
        if (c.raises) continue;
        EXPECT_EQ(atom->shapeCheckSum, 1u);
        EXPECT_EQ(atom->textCheckSum, 2u);
        EXPECT_EQ(atom->m_pExtraBytes.size(), c.extra);
        EXPECT_EQ(PPTWrittenBytes(atom.get()), bytes);
        EXPECT_EQ(atom->GetLength(), bytes.size());
    }
    // A body that claims more than the data holds is not read at all.
    std::vector<uint8_t> cut = PPTRecordBytes(0, 0, 0x0426, LE32Bytes({1, 2, 3}));
    // The record is 20 bytes, 8 of header and 12 of body. Cutting it to 18 leaves a header that
    // still claims 12 bytes where only 10 follow.
    cut.resize(cut.size() - 2);
    EXPECT_FALSE(PPTReadErrorReason([&] {
                     ReadPPTRecordFrom(make<RoundTripShapeCheckSumForCustomLayouts12Atom>().get(), cut);
                 }).empty());
}

TEST(PPTRoundTripRecords, BlobMembersWriteBackEveryByte) {
    const std::vector<uint8_t> body = {0x50, 0x4B, 3, 4, 0, 0xFF, 0x0F, 0, 0xBA, 0x0F};
    // The factories return the shared blob base, so one loop can check the length and bytes of six
    // classes that differ here only in record type.
    const std::pair<std::function<Ref<PPTBlobRecordBase>()>, uint16_t> blobs[] = {
        {[] { return make<RoundTripThemeAtom>(); }, 0x040E},
        {[] { return make<RoundTripContentMasterInfo12Atom>(); }, 0x041E},
        {[] { return make<RoundTripOArtTextStyles12Atom>(); }, 0x0423},
        {[] { return make<RoundTripNotesMasterTextStyles12Atom>(); }, 0x0427},
        {[] { return make<RoundTripCustomTableStyles12Atom>(); }, 0x0428},
        {[] { return make<RoundTripAnimationAtom>(); }, 0x2B0B},
    };
    for (const auto& [makeBlob, type] : blobs) {
        SCOPED_TRACE(type);
        Ref<PPTBlobRecordBase> blob = makeBlob();
        EXPECT_EQ(blob->rh_.recType, type);
        const std::vector<uint8_t> bytes = PPTRecordBytes(0, 0, type, body);
        ASSERT_TRUE(ReadPPTRecordFrom(blob.get(), bytes));
        // The data length counts the body alone, 10 bytes, while the whole record written below is
        // 18.
        EXPECT_EQ(blob->m_ulDataLength, body.size());
        EXPECT_EQ(PPTWrittenBytes(blob.get()), bytes);
    }
}

TEST(PPTRoundTripRecords, TheSlideSyncContainerNeedsAllThreeChildren) {
    // The server id and the address share type 0x0FBA; only the instance, 0 here and 1 for the
    // address, tells them apart.
    const std::vector<uint8_t> server = PPTRecordBytes(0, 0, 0x0FBA, {'s', 0, '1', 0});
    const std::vector<uint8_t> url = PPTRecordBytes(0, 1, 0x0FBA, {'h', 0, 't', 0, 't', 0, 'p', 0});
    const std::vector<uint8_t> times =
        PPTRecordBytes(0, 0, 0x3715, ConcatBytes({roundTripDateBytes(2024, 1, 2), roundTripDateBytes(2024, 3, 4)}));
    // Version 0xF marks a container. Its body is the three whole children, headers included: 12 +
    // 16 + 40 = 68 bytes, so the record is 76.
    const std::vector<uint8_t> bytes = PPTRecordBytes(0xF, 0, 0x3714, ConcatBytes({server, url, times}));
    auto container = make<RoundTripSlideSyncInfo12Container>();
    ASSERT_TRUE(ReadPPTRecordFrom(container.get(), bytes));
    // The count is in characters, not bytes: four bytes of UTF-16 give 2.
    EXPECT_EQ(container->serverId->m_str.m_ulChars, 2u);
    EXPECT_EQ(container->slideLibUrl->slideLibUrl, u"http");
    EXPECT_EQ(container->slideSyncInfoAtom12->dateTimeInserted.datetime.wMonth, 3);
    EXPECT_EQ(PPTWrittenBytes(container.get()), bytes);
    EXPECT_EQ(container->GetLength(), bytes.size());

    // With the times left out, the read reports failure by returning false, even though both
    // remaining children are well formed.
    EXPECT_FALSE(ReadPPTRecordFrom(make<RoundTripSlideSyncInfo12Container>().get(),
                                   PPTRecordBytes(0xF, 0, 0x3714, ConcatBytes({server, url}))));
}

// The atom is walked by the OfficeArt visitor of a shape's client data, whose parent is the
// traverser that builds the slide's drawing objects.
TEST(PPTRoundTripRecords, TheHeaderFooterPlaceholderSetsTheTypeOfTheShapeBeingBuilt) {
    struct Case {
        const char* what;
        int32_t placeholderId;
        bool currentShape;
        bool underBuilder;  // the visitor's parent builds the shapes
        int32_t shapeType;
    };
    // Ids up to 26 map to a shape type, and those past it give 0. The rows expecting 99 are those
    // where the atom must not reach the shape.
    const Case cases[] = {
        {"a title", 13, true, true, 1},
        {"a notes body", 12, true, true, 17},
        {"the last id", 26, true, true, 28},
        {"an id past the last", 27, true, true, 0},
        {"the highest a byte holds", 255, true, true, 0},
        {"no shape being built", 13, false, true, 99},
        {"a visitor with no builder above it", 13, true, false, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto atom = make<RoundTripHFPlaceholder12Atom>();
        atom->placeholderId = c.placeholderId;
        auto shape = make<QuilletRectangle>(nullptr);
        // 99 is a marker that no row expects as a mapped type, so an untouched shape can be told
        // from one set to 0.
        shape->SetShapeType_(99);
        OfficeTraverser builder(nullptr);
        if (c.currentShape) builder.m_pCurrentShape = shape.get();
        OfficeBinaryTraverserBase visitor;
        if (c.underBuilder) {
            // The atom looks for the builder in the parent of the visitor it is given. Passing the
            // builder itself, as the other branch does, therefore changes nothing even though it
            // holds a current shape.
            visitor.m_pParentTraverser = &builder;
            atom->Traverse(&visitor);
        } else {
            // The builder itself is no visitor's parent here.
            atom->Traverse(&builder);
        }
        EXPECT_EQ(shape->GetShapeType(), c.shapeType);
    }
}
