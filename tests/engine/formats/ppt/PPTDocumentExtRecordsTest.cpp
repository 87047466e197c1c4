// The document settings of the version-9 and version-10 extensions, built byte by byte: the
// broadcast and web settings, the flag words that keep only their named bits, the comment authors
// and the slide list table.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/formats/ppt/records/PPTDocumentExt10Records.h"
#include "engine/formats/ppt/records/PPTDocumentExt9Records.h"
#include "engine/formats/ppt/records/PPTMailRecords.h"
#include "engine/formats/ppt/records/PPTStringAtoms.h"
#include "tests/support/ppt/PPTRecordTesting.h"

using namespace tsr;
using tsr::testing::AppendLE16;
using tsr::testing::AppendLE32;
using tsr::testing::ConcatBytes;
using tsr::testing::operator+;
using tsr::testing::PPTReadErrorReason;
using tsr::testing::PPTRecordBytes;
using tsr::testing::PPTStringAtomBytes;
using tsr::testing::PPTWrittenBytes;
using tsr::testing::ReadPPTRecordFrom;

namespace {

// The flag word 0x0A05 has bits 0, 2, 9 and 11 set, matching the four flags the broadcast test
// expects to be true.
std::vector<uint8_t> broadcastInfoAtomBytes() {
    std::vector<uint8_t> body;
    AppendLE16(body, 0x0A05);
    // Two system times of eight 16-bit fields, start and then end. The hour is the fifth field, so
    // the end time's wHour is 9. With the flag word the body comes to 34 bytes.
    for (uint16_t field : {2024, 5, 1, 6, 7, 8, 9, 10, 2024, 5, 1, 6, 9, 0, 0, 0}) AppendLE16(body, field);
    return PPTRecordBytes(0, 0, 0x177F, body);
}

// A broadcast container with the optional texts of the instances given and every required one.
std::vector<uint8_t> broadcastBytes(const std::vector<uint16_t>& optional) {
    // The order of the texts matters, because the container takes an optional text at its place.
    // Instances below 13 come first, in the order the caller lists them, so the list has to be
    // ascending.
    std::vector<uint8_t> body;
    for (uint16_t instance : optional)
        if (instance < 13) body = body + PPTStringAtomBytes(instance, u"opt" + std::u16string(1, u'A' + instance));
    // The last letter of a text encodes its instance: 'A' + 13 is 'N', so the first required text
    // is "reqN". A text taken into the wrong member would show by its letter.
    for (uint16_t instance = 13; instance <= 19; ++instance)
        body = body + PPTStringAtomBytes(instance, u"req" + std::u16string(1, u'A' + instance));
    // Instance 20 is optional too but stands behind the required texts, hence a second pass over
    // the list.
    for (uint16_t instance : optional)
        if (instance == 20) body = body + PPTStringAtomBytes(20, u"entry");
    return PPTRecordBytes(0xF, 0, 0x177E, body + broadcastInfoAtomBytes());
}

std::vector<uint8_t> le32Bytes(std::initializer_list<uint32_t> values) {
    std::vector<uint8_t> bytes;
    for (uint32_t value : values) AppendLE32(bytes, value);
    return bytes;
}

// The count in the size atom is independent of the number of entries appended, so a test can build
// a table that claims more or fewer entries than it holds. A count of -1 is stored as 0xFFFFFFFF.
std::vector<uint8_t> slideListTableBytes(int32_t count, int entries) {
    std::vector<uint8_t> body = PPTRecordBytes(0, 0, 0x2EEF, le32Bytes({uint32_t(count)}));
    // Entries differ by index: entry i has the slide id 256 + i and the high time word 0x01DA0000
    // + i, so a swapped or repeated entry is noticed.
    for (int i = 0; i < entries; ++i)
        body = body + PPTRecordBytes(0, 0, 0x2EF0, le32Bytes({uint32_t(256 + i), 0x01DA0000u + i, 0x12345678u}));
    return PPTRecordBytes(0xF, 0, 0x2EF1, body);
}

}  // namespace

TEST(PPTDocumentExtRecords, BroadcastTakesTheOptionalTextsItHoldsAndWritesThemBackInPlace) {
    struct Case {
        const char* what;
        std::vector<uint16_t> optional;
    };
    const Case cases[] = {
        {"the required texts only", {}},
        {"a title and a chat address", {1, 8}},
        {"every text", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = broadcastBytes(c.optional);
        auto broadcast = make<BroadcastDocInfo9Container>();
        ASSERT_TRUE(ReadPPTRecordFrom(broadcast.get(), bytes));
        // An optional member must be set exactly when the case lists its instance. A text taken
        // for its neighbour would fail one of the checks below.
        auto has = [&](uint16_t instance) {
            return std::find(c.optional.begin(), c.optional.end(), instance) != c.optional.end();
        };
        // Four of the thirteen optional texts are looked at directly. The comparison of the
        // written bytes further down covers the rest, since a lost or moved text would change
        // them.
        EXPECT_EQ(broadcast->bcTitleAtom != nullptr, has(1));
        EXPECT_EQ(broadcast->bcChatUrlAtom != nullptr, has(8));
        EXPECT_EQ(broadcast->bcEmailNameAtom != nullptr, has(7));
        EXPECT_EQ(broadcast->bcEntryIdAtom != nullptr, has(20));
        EXPECT_EQ(broadcast->bcAsdFileNameAtom->rh_.recInstance, 19);
        EXPECT_EQ(std::u16string(broadcast->bcPptFilesBaseDirAtom->m_str, broadcast->bcPptFilesBaseDirAtom->m_ulChars),
                  u"reqN");
        const BroadcastDocInfoAtom* info = broadcast->bcDocInfoAtom.get();
        EXPECT_TRUE(info->fSendAudio && info->fCameraRemote && info->fQuarterScreen && info->fRecordOnly);
        EXPECT_FALSE(info->fSendVideo || info->fShowTools);
        EXPECT_EQ(info->endTime.datetime.wHour, 9);
        EXPECT_EQ(PPTWrittenBytes(broadcast.get()), bytes);
        EXPECT_EQ(broadcast->GetLength(), bytes.size());
    }
}

TEST(PPTDocumentExtRecords, FlagWordsOfAllOnesWriteBackOnlyTheirNamedBits) {
    // The factories return the base type so that atoms of different classes fit in one table. body
    // is what is read and written is the same body with the unnamed bits cleared.
    struct Case {
        const char* what;
        std::function<Ref<PPTRecordBase>()> make;
        uint16_t type;
        std::vector<uint8_t> body;
        std::vector<uint8_t> written;
    };
    std::vector<uint8_t> html(16, 0xFF), htmlWritten(16, 0xFF);
    // Bytes 0 to 3, 11, 14 and 15 come back as 0 whatever was read, and byte 13 loses its top bit.
    // Byte 12 is the output type and keeps its value.
    for (int i : {0, 1, 2, 3, 11, 14, 15}) htmlWritten[i] = 0;
    htmlWritten[13] = 0x7F;
    std::vector<uint8_t> publish(13, 0xFF), publishWritten(13, 0xFF);
    // Byte 9 holds the flags, of which the low four bits survive. The three bytes after it are
    // written as 0, while bytes 0 to 8 are plain fields and stay as read.
    publishWritten[9] = 0x0F, publishWritten[10] = 0, publishWritten[11] = publishWritten[12] = 0;
    // The masks need not be one unbroken run of bits. The envelope flags keep 0x0B, bits 0, 1 and
    // 3, so bit 2 is cleared between two that are kept.
    const Case cases[] = {
        {"advisor flags", [] { return make<PresAdvisorFlags9Atom>(); }, 0x177A, le32Bytes({0xFFFFFFFF}),
         le32Bytes({0x7FF})},
        {"toolbar states", [] { return make<DocToolbarStates10Atom>(); }, 0x36B1, {0xFF}, {0x03}},
        {"privacy flags", [] { return make<FilterPrivacyFlags10Atom>(); }, 0x36B0, le32Bytes({0xFFFFFFFF}),
         le32Bytes({1})},
        {"envelope flags", [] { return make<EnvelopeFlags9Atom>(); }, 0x1784, le32Bytes({0xFFFFFFFF}),
         le32Bytes({0x0B})},
        {"web export", [] { return make<HTMLDocInfo9Atom>(); }, 0x177B, html, htmlWritten},
        {"web publishing", [] { return make<HTMLPublishInfoAtom>(); }, 0x177C, publish, publishWritten},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<PPTRecordBase> record = c.make();
        ASSERT_TRUE(ReadPPTRecordFrom(record.get(), PPTRecordBytes(0, 0, c.type, c.body)));
        // Type and length stay as read; clearing bits must not shorten the record.
        EXPECT_EQ(PPTWrittenBytes(record.get()), PPTRecordBytes(0, 0, c.type, c.written));
    }
}

TEST(PPTDocumentExtRecords, WebExportKeepsAnOutputTypeReadAndANewOneWritesOne) {
    std::vector<uint8_t> body(16, 0);
    // The output type is byte 12 of the body, so it stands at 8 + 12 in the written record, after
    // the header.
    body[12] = 3;
    auto read = make<HTMLDocInfo9Atom>();
    ASSERT_TRUE(ReadPPTRecordFrom(read.get(), PPTRecordBytes(0, 0, 0x177B, body)));
    EXPECT_EQ(read->outputType, 3);
    EXPECT_EQ(PPTWrittenBytes(read.get())[8 + 12], 3);
    // An atom that was never read starts with output type 1, not 0, so a default must not
    // overwrite a value that was read.
    EXPECT_EQ(PPTWrittenBytes(make<HTMLDocInfo9Atom>().get())[8 + 12], 1);
}

TEST(PPTDocumentExtRecords, WebPublishingTakesANamedShowOnlyWhenItIsThere) {
    std::vector<uint8_t> atom(13, 0);
    // Bytes 0 and 4 start the two slide numbers, 2 and 5. The flag byte 0x06 sets bits 1 and 2,
    // the two flags expected true below.
    atom[0] = 2, atom[4] = 5, atom[8] = 1, atom[9] = 0x06;
    // The named-show flag is set in both rounds, even when no name atom is there. Whether the
    // member is made depends on the record found in the bytes, not on the flag.
    for (bool named : {false, true}) {
        SCOPED_TRACE(named);
        const std::vector<uint8_t> bytes =
            PPTRecordBytes(0xF, 0, 0x177D,
                           ConcatBytes({PPTStringAtomBytes(0, u"talk.htm"),
                                        named ? PPTStringAtomBytes(1, u"Short") : std::vector<uint8_t>(),
                                        PPTRecordBytes(0, 0, 0x177C, atom)}));
        auto publishing = make<HTMLPublishInfo9Container>();
        ASSERT_TRUE(ReadPPTRecordFrom(publishing.get(), bytes));
        EXPECT_EQ(publishing->namedShowAtom != nullptr, named);
        const HTMLPublishInfoAtom* info = publishing->htmlPublishInfoAtom.get();
        EXPECT_EQ(info->startSlide, 2);
        EXPECT_EQ(info->endSlide, 5);
        EXPECT_TRUE(info->fUseNamedShowX && info->fLoadInBrowserX);
        EXPECT_FALSE(info->fUseSlideRangeX);
        EXPECT_EQ(PPTWrittenBytes(publishing.get()), bytes);
    }
}

TEST(PPTDocumentExtRecords, SlideListTableReadsTheEntriesItsCountGivesWithinItsBody) {
    {
        const std::vector<uint8_t> bytes = slideListTableBytes(3, 3);
        auto table = make<SlideListTable10Container>();
        ASSERT_TRUE(ReadPPTRecordFrom(table.get(), bytes));
        ASSERT_EQ(table->rgSlideListEntryAtom.size(), 3u);
        // The third entry has index 2, so its id is 256 + 2 = 258.
        EXPECT_EQ(table->rgSlideListEntryAtom[2]->slideIdRef, 258u);
        EXPECT_EQ(table->rgSlideListEntryAtom[1]->dwHighDateTime, 0x01DA0001u);
        EXPECT_EQ(PPTWrittenBytes(table.get()), bytes);
        // Cut to two entries, the table writes a size of 2.
        table->rgSlideListEntryAtom.pop_back();
        // The size atom is derived from the list when writing, so code that edits the entries has
        // no count to keep in step.
        EXPECT_EQ(PPTWrittenBytes(table.get()), slideListTableBytes(2, 2));
    }
    {
        // A negative count reads no entry; what follows the size atom stays inside the table.
        const std::vector<uint8_t> bytes = slideListTableBytes(-1, 1);
        auto table = make<SlideListTable10Container>();
        ASSERT_TRUE(ReadPPTRecordFrom(table.get(), bytes));
        EXPECT_TRUE(table->rgSlideListEntryAtom.empty());
        // The unread entry goes to the unknown records. The pointer is checked first, as it may be
        // null when nothing was left over.
        ASSERT_NE(table->m_pUnknownPPTRecords, nullptr);
        EXPECT_EQ(table->m_pUnknownPPTRecords->size(), 1u);
    }
    // A count the body cannot hold fails before any entry is made.
    auto huge = make<SlideListTable10Container>();
    // The failure must come as a reported reason, not just a false result. Entries are not made
    // one by one until the body runs out, which the empty list below confirms.
    EXPECT_NE(PPTReadErrorReason([&] { ReadPPTRecordFrom(huge.get(), slideListTableBytes(0x7FFFFFFF, 2)); }), "");
    EXPECT_TRUE(huge->rgSlideListEntryAtom.empty());
}

TEST(PPTDocumentExtRecords, CommentAuthorTakesANameOfAnyInstanceAndKeepsWhatFollowsItsChildren) {
    const std::vector<uint8_t> bytes =
        PPTRecordBytes(0xF, 0, 0x2EE4,
                       ConcatBytes({PPTStringAtomBytes(5, u"Ann"), PPTRecordBytes(0, 0, 0x2EE5, le32Bytes({4, 9})),
                                    PPTStringAtomBytes(0, u"after")}));
    // The second name atom has the same record type as the first, yet it is kept as unknown: the
    // name's place is before the index atom and has been passed.
    auto author = make<CommentIndex10Container>();
    ASSERT_TRUE(ReadPPTRecordFrom(author.get(), bytes));
    ASSERT_NE(author->authorNameAtom, nullptr);
    EXPECT_EQ(author->authorNameAtom->rh_.recInstance, 5);
    EXPECT_EQ(author->authorIndexAtom->colorIndex, 4);
    EXPECT_EQ(author->authorIndexAtom->commentIndexSeed, 9);
    ASSERT_NE(author->m_pUnknownPPTRecords, nullptr);
    EXPECT_EQ(author->m_pUnknownPPTRecords->size(), 1u);
    EXPECT_EQ(PPTWrittenBytes(author.get()), bytes);
}

TEST(PPTDocumentExtRecords, PhotoAlbumKeepsItsBytesAndWhatFollowsThem) {
    const std::vector<uint8_t> bytes = PPTRecordBytes(0, 0, 0x36B2, {7, 1, 4, 0xFE, 0xFF, 0xAA, 0xBB});
    auto album = make<PhotoAlbumInfo10Atom>();
    ASSERT_TRUE(ReadPPTRecordFrom(album.get(), bytes));
    // The byte is kept as the number read, 7, and not reduced to 0 or 1, or the round trip would
    // change it.
    EXPECT_EQ(album->fUseBlackWhite, 7);
    EXPECT_EQ(album->layout, 4);
    // The bytes FE FF make 0xFFFE, which is -2 as a signed 16-bit value.
    EXPECT_EQ(album->frameShape, -2);
    // The fields take five of the seven body bytes. The last two, AA BB, have no member but are
    // still written and counted in the length.
    EXPECT_EQ(PPTWrittenBytes(album.get()), bytes);
    EXPECT_EQ(album->GetLength(), bytes.size());
}
