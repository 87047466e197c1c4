/*
 * Round-trips the records that are carried through from a binary document: bytes go into a
 * MemoryInputStream, a record or plex reads them, and what it writes is compared with the input.
 * Where the two differ, the expected bytes are a copy of the input with the dropped bits or words
 * cleared, so each test also states which parts do not survive. Input often has nonzero filler in
 * those parts to make the clearing visible. Several tests also pass a byte count larger than the
 * stream, which must make the read fail.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/formats/doc/ATNBE.h"
#include "engine/formats/doc/DocFieldRecords.h"
#include "engine/formats/doc/KeptRecords.h"
#include "engine/formats/doc/ProofingPlexes.h"
#include "engine/formats/doc/Spa.h"
#include "engine/formats/doc/TextBoxPlexes.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "tests/support/LittleEndian.h"
#include "tests/support/ReadErrorExpectation.h"
#include "tests/support/StreamBytes.h"

namespace tsr {
namespace {

std::vector<uint8_t> le16Bytes(std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> bytes;
    for (uint32_t word : words) tsr::testing::AppendLE16(bytes, word);
    return bytes;
}

std::vector<uint8_t> le32Bytes(std::initializer_list<uint32_t> values) {
    std::vector<uint8_t> bytes;
    for (uint32_t value : values) tsr::testing::AppendLE32(bytes, value);
    return bytes;
}

// Reads a plex of the given bytes whole, then gives what it writes.
std::vector<uint8_t> plexRoundTrip(PLC& plc, const std::vector<uint8_t>& bytes) {
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    // The plex gets only a byte count and derives its element count from it: n elements need n + 1
    // four-byte positions, so 20 bytes of four-byte elements give (20 − 4) / (4 + 4) = 2. EXPECT
    // is used because ASSERT cannot return from a function that has a result. The plex belongs to
    // the caller, who can inspect its elements afterwards.
    EXPECT_TRUE(plc.Read(&stream, uint32_t(bytes.size())));
    EXPECT_EQ(stream.GetOffset(), bytes.size());
    return tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return plc.Write(s); });
}

TEST(DTTM, PacksAndUnpacksItsFields) {
    // From the low end the fields take 6, 5, 5, 4, 9 and 3 bits. The low six bits of 0x1E give
    // minute 30, the third hex digit from the top with its neighbours, 0x0A5, gives year 165, and
    // the digit C gives month 12.
    Ref<DTTM> read = DTTM::initFromDWORD(0x0A5C8B1E);
    EXPECT_EQ(read->mint, 30);
    EXPECT_EQ(read->hr, 12);
    EXPECT_EQ(read->dom, 17);
    EXPECT_EQ(read->mon, 12);
    EXPECT_EQ(read->yr, 165);
    EXPECT_EQ(read->wdy, 0);
    EXPECT_EQ(read->ToDWORD(), 0x0A5C8B1Eu);
    // The weekday fills the top three bits, so 7 adds 0xE0000000 and leaves the other fields
    // alone.
    read->wdy = 7;
    EXPECT_EQ(read->ToDWORD(), 0xEA5C8B1Eu);
    // The arguments run from minute to year: 9 << 6, 1 << 11, 1 << 16 and 114 << 20 add up to
    // 0x07210A40.
    EXPECT_EQ(DTTM::initWithFields(0, 9, 1, 1, 114)->ToDWORD(), 0x07210A40u);
}

TEST(BookmarkRecords, CellsDropBitSevenAndStartsRenumberTheirEnds) {
    const std::vector<uint8_t> word = le16Bytes({0xC3A5});
    MemoryInputStream stream(word.data(), 2);
    BKC bkc;
    ASSERT_TRUE(bkc.Read(&stream));
    // 0xC3A5 splits into 0x25 in bits 0 to 6, 3 in bits 8 to 13, and the two flags in bits 14 and
    // 15. Bit 7 is set in the input but has no field, so 0xC325 is written.
    EXPECT_EQ(bkc.itcFirst, 0x25);
    EXPECT_EQ(bkc.itcLim, 3);
    EXPECT_TRUE(bkc.fNative);
    EXPECT_TRUE(bkc.fCol);
    EXPECT_EQ(tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return bkc.Write(s); }),
              le16Bytes({0xC325}));

    // Starts at 0, 4 and 8 whose ends are 0, 1 and 2; the ends' order differs from the starts'.
    Plcfbkf starts;
    const uint16_t ends[] = {1, 2, 0};
    for (uint32_t i = 0; i < 3; ++i) {
        Ref<FBKF> start = make<FBKF>();
        start->ibkl = ends[i];
        starts.AddElementEx(i * 4, start, 12, false, 0);
    }
    // The removed start pointed at end 1. Indexes above 1 move down to close the gap, so 2 becomes
    // 1, while 0 stays. Without this renumbering the remaining starts would point at the wrong
    // ends.
    starts.DeleteElementEx(0, 0);
    ASSERT_EQ(starts.m_uiElements, 2u);
    EXPECT_EQ(cast<FBKF>(starts.m_pElements->objectAtIndex(0))->ibkl, 1);
    EXPECT_EQ(cast<FBKF>(starts.m_pElements->objectAtIndex(1))->ibkl, 0);
    EXPECT_EQ(starts.m_pCPs[0], 4u);

    const std::vector<uint8_t> plex = tsr::testing::ConcatBytes({le32Bytes({2, 9, 20}), le16Bytes({1, 0xC3A5, 0, 0})});
    Plcfbkf read;
    std::vector<uint8_t> expected = plex;
    // Three positions take 12 bytes and ibkl two more, so offset 14 is the low byte of the first
    // cells word: 0xA5 becomes 0x25.
    expected[14] = 0x25;  // bit 7 of the cells word dropped
    EXPECT_EQ(plexRoundTrip(read, plex), expected);
}

TEST(BookmarkRecords, LengthOnlyElementsSizeTheirPlexes) {
    EXPECT_EQ(BKF::GetLength(), 6u);
    EXPECT_EQ(BKFD::GetLength(), 10u);
    EXPECT_EQ(BKLD::GetLength(), 8u);
    EXPECT_EQ(FBKFD::GetLength(), 6u);
    EXPECT_EQ(FBKLD::GetLength(), 4u);
    EXPECT_EQ(FBKF::GetLength(), 4u);
    // Ends are positions only.
    Plcfbkl ends;
    // With elements of length zero each position after the first counts as one element: (12 − 4) /
    // 4 = 2.
    EXPECT_EQ(plexRoundTrip(ends, le32Bytes({3, 7, 11})), le32Bytes({3, 7, 11}));
    EXPECT_EQ(ends.m_uiElements, 2u);
}

TEST(CommentRecords, ReferencesAndExtraDataRoundTrip) {
    // Initials "AB", author 3, two words not kept, tag 0x11223344.
    std::vector<uint8_t> atrd = le16Bytes({2, 'A', 'B', 0, 0, 0, 0, 0, 0, 0, 3, 0xAAAA, 0xBBBB});
    tsr::testing::AppendLE32(atrd, 0x11223344);
    MemoryInputStream stream(atrd.data(), uint32_t(atrd.size()));
    ATRDPre10 reference;
    ASSERT_TRUE(reference.Read(&stream));
    EXPECT_EQ(reference.xstUsrInitl->cch, 2);
    EXPECT_EQ(reference.xstUsrInitl->xcharArray[1], u'B');
    EXPECT_EQ(reference.ibst, 3);
    EXPECT_EQ(reference.lTagBkmk, 0x11223344);
    std::vector<uint8_t> expected = atrd;
    // The length word and nine characters take 20 bytes and ibst two more, which puts the two
    // unkept words at offsets 22 to 25, just before the tag.
    for (uint32_t at = 22; at < 26; ++at) expected[at] = 0;
    EXPECT_EQ(tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return reference.Write(s); }), expected);

    // Two extended records: the second is an ink comment replying at depth 1; bits other than 1
    // of the flags and the word after the date are not kept.
    const std::vector<uint8_t> extra =
        tsr::testing::ConcatBytes({le32Bytes({0x0A5C8B1E}), le16Bytes({0xFFFF}), le32Bytes({0, 0, 0}),
                                   le32Bytes({0x07210A40}), le16Bytes({0}), le32Bytes({1, 0, 0xFFFFFFFF})});
    struct CountCase {
        uint32_t count;
        uint32_t records;
    };
    // Each extended record is 18 bytes: date 4, spare word 2, then three four-byte values. The
    // counts therefore stand for two, one and no records, and a count of zero is a successful
    // read.
    for (const CountCase& c : {CountCase{36, 2}, CountCase{18, 1}, CountCase{0, 0}}) {
        MemoryInputStream extraStream(extra.data(), uint32_t(extra.size()));
        AtrdExtra read;
        EXPECT_TRUE(read.Read(&extraStream, c.count));
        EXPECT_EQ(read.commentTree->count(), c.records) << c.count;
        EXPECT_EQ(read.GetLength(), c.count);
    }
    MemoryInputStream extraStream(extra.data(), uint32_t(extra.size()));
    AtrdExtra read;
    ASSERT_TRUE(read.Read(&extraStream, 36));
    const auto* reply = cast<ATRDPost10>(read.commentTree->objectAtIndex(1));
    EXPECT_EQ(reply->cDepth, 1u);
    EXPECT_TRUE(reply->fInkAtn);
    const std::vector<uint8_t> written =
        tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return read.Write(s); });
    // Offset 4 is the spare word after the first date, read as 0xFFFF. Offset 32 is the flags of
    // the second record, 18 + 14, where only bit 1 of 0xFFFFFFFF is left.
    EXPECT_EQ(tsr::testing::LE16At(written, 4), 0);
    EXPECT_EQ(tsr::testing::LE32At(written, 32), 2u);
    // A count beyond the bytes left fails before anything is read.
    MemoryInputStream hostile(extra.data(), uint32_t(extra.size()));
    AtrdExtra none;
    EXPECT_FALSE(none.Read(&hostile, 0xFFFFFF00u));
    EXPECT_EQ(none.commentTree->count(), 0u);

    // A fresh record writes ten bytes without having been read: the word 0x0100, a zero double
    // word and −1.
    EXPECT_EQ(tsr::testing::BytesWrittenBy([](BaseBinaryOutputStream* s) { return make<ATNBE>()->Write(s); }),
              (std::vector<uint8_t>{0x00, 0x01, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(RevisionRecords, ThreadingTablesAndSaveIds) {
    // An empty extended string table: FF FF, count 0, no extra data.
    const std::vector<uint8_t> emptyTable = le16Bytes({0xFFFF, 0, 0});
    const std::vector<uint8_t> two = tsr::testing::ConcatBytes({emptyTable, emptyTable});
    MemoryInputStream stream(two.data(), uint32_t(two.size()));
    RmdThreading threading;
    // Only two tables are present, 12 bytes in all. The read stops at the byte count instead of
    // demanding the rest, and the write then supplies empty tables up to six, 36 bytes.
    ASSERT_TRUE(threading.Read(&stream, uint32_t(two.size())));
    EXPECT_EQ(stream.GetOffset(), two.size());
    EXPECT_EQ(tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return threading.Write(s); }),
              tsr::testing::ConcatBytes({two, two, two}));
    MemoryInputStream hostile(two.data(), uint32_t(two.size()));
    EXPECT_FALSE(make<RmdThreading>()->Read(&hostile, 0x7FFFFFFF));

    const std::vector<uint8_t> ids = {1, 2, 3, 4, 5};
    struct SaveIdCase {
        uint32_t count;
        bool reads;
        std::vector<uint8_t> written;
    };
    // A count below the stream's length takes just that many bytes, and 5 takes them all. One byte
    // too many, or a huge count, fails and leaves nothing to write.
    const SaveIdCase cases[] = {
        {0, true, {}}, {3, true, {1, 2, 3}}, {5, true, ids}, {6, false, {}}, {0xFFFFFFFF, false, {}}};
    for (const SaveIdCase& c : cases) {
        MemoryInputStream idStream(ids.data(), uint32_t(ids.size()));
        PLRSID plrsid;
        EXPECT_EQ(plrsid.Read(&idStream, c.count), c.reads) << c.count;
        EXPECT_EQ(tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return plrsid.Write(s); }), c.written);
    }
}

TEST(FieldRecords, FieldCharactersKeepBothBytes) {
    const std::vector<uint8_t> plex =
        tsr::testing::ConcatBytes({le32Bytes({0, 5, 9, 10}), std::vector<uint8_t>{0x13, 0x58, 0x14, 0xFF, 0x15, 0x80}});
    PLC_FLD fields;
    // The second byte of a field character is kept whole whatever its value; 0xFF and 0x80 show
    // that no bit is masked away.
    EXPECT_EQ(plexRoundTrip(fields, plex), plex);
    EXPECT_EQ(cast<FLD>(fields.m_pElements->objectAtIndex(0))->grffld, 0x58);
}

// One FTXBXS: the first two words, fReusable, then itxbxsDest, lid and txidUndo.
std::vector<uint8_t> storyBytes(uint32_t first, uint32_t second, uint16_t reusable, uint32_t lid) {
    // An element is 22 bytes, with fReusable at offset 8, itxbxsDest at 10, lid at 14 and txidUndo
    // at 18. The filler 0x5555 and 0x6666 is nonzero so that a dropped field shows up as a change.
    return tsr::testing::ConcatBytes(
        {le32Bytes({first, second}), le16Bytes({reusable}), le32Bytes({0x5555, lid, 0x6666})});
}

TEST(TextBoxPlexes, TheVariantFollowsTheFlagAndTheLastIsReusable) {
    const std::vector<uint8_t> plex =
        tsr::testing::ConcatBytes({le32Bytes({0, 4, 8, 9}), storyBytes(2, 0x7777, 0, 1025), storyBytes(1, 3, 2, 0),
                                   storyBytes(0xFFFFFFFF, 0, 0, 0)});
    PlcftxbxTxt stories;
    const std::vector<uint8_t> written = plexRoundTrip(stories, plex);
    const auto* used = cast<FTXBXS>(stories.m_pElements->objectAtIndex(0));
    // fReusable is 0 here, so the first word is read as cTxbx. The second story has a nonzero flag
    // and reads its two words as iNextReuse and cReusable.
    ASSERT_TRUE(cast<FTXBXNonReusable>(used->ftxbxsunion.get()));
    EXPECT_EQ(cast<FTXBXNonReusable>(used->ftxbxsunion.get())->cTxbx, 2);
    EXPECT_EQ(used->lid, 1025u);
    const auto* freeStory = cast<FTXBXS>(stories.m_pElements->objectAtIndex(1));
    ASSERT_TRUE(cast<FTXBXSReusable>(freeStory->ftxbxsunion.get()));
    EXPECT_EQ(cast<FTXBXSReusable>(freeStory->ftxbxsunion.get())->cReusable, 3u);
    const auto* last = cast<FTXBXS>(stories.m_pElements->objectAtIndex(2));
    // The last story's flag is also 0, yet it takes the reusable form because of its position. Its
    // first word is therefore the signed link −1, and the flag is still written as 0.
    ASSERT_TRUE(cast<FTXBXSReusable>(last->ftxbxsunion.get()));
    EXPECT_EQ(cast<FTXBXSReusable>(last->ftxbxsunion.get())->iNextReuse, -1);
    // The non-reusable's second word, itxbxsDest and txidUndo come back as 0; fReusable 2 as 1.
    const std::vector<uint8_t> expected = tsr::testing::ConcatBytes(
        {le32Bytes({0, 4, 8, 9}), storyBytes(2, 0, 0, 1025), storyBytes(1, 3, 1, 0), storyBytes(0xFFFFFFFF, 0, 0, 0)});
    // Since storyBytes puts its filler into the expected bytes too, the two unkept fields must be
    // cleared afterwards. Elements start at 16, after four positions, and lie 22 bytes apart.
    const auto zeroSkipped = [](std::vector<uint8_t> bytes) {
        for (uint32_t element = 0; element < 3; ++element) {
            const uint32_t at = 16 + element * 22;
            tsr::testing::PutLE32At(bytes, at + 10, 0);
            tsr::testing::PutLE32At(bytes, at + 18, 0);
        }
        return bytes;
    };
    EXPECT_EQ(written, zeroSkipped(expected));

    const std::vector<uint8_t> breaks =
        tsr::testing::ConcatBytes({le32Bytes({0, 4, 9}), le16Bytes({0, 0x1234, 0xFFFF, 0xFFFF, 0x1, 0x2})});
    PlcfTxbxBkd bkd;
    // Each break is three words, of which only the first is kept. In the first break 0x1234 and
    // 0xFFFF become 0; in the second, the leading 0xFFFF stays and reads as the signed index −1.
    EXPECT_EQ(plexRoundTrip(bkd, breaks),
              tsr::testing::ConcatBytes({le32Bytes({0, 4, 9}), le16Bytes({0, 0, 0, 0xFFFF, 0, 0})}));
    EXPECT_EQ(cast<Tbkd>(bkd.m_pElements->objectAtIndex(1))->itxbxs, -1);
}

TEST(ProofingPlexes, StateWordsAreKeptOrCleared) {
    const std::vector<uint8_t> plex =
        tsr::testing::ConcatBytes({le32Bytes({0, 3, 7, 12}), le16Bytes({0xFFFF, 0x01A5, 0x0010})});
    PLC_SPL spelling;
    // Spelling and grammar states return every bit, even those of 0xFFFF. The factoid plex reads
    // the same bytes but keeps only bits 0 to 6, so 0xFFFF becomes 0x007F and 0x01A5 becomes
    // 0x0025.
    EXPECT_EQ(plexRoundTrip(spelling, plex), plex);
    PLC_GRM grammar;
    EXPECT_EQ(plexRoundTrip(grammar, plex), plex);
    Plcffactoid factoids;
    EXPECT_EQ(plexRoundTrip(factoids, plex),
              tsr::testing::ConcatBytes({le32Bytes({0, 3, 7, 12}), le16Bytes({0x007F, 0x0025, 0x0010})}));
    // 0x25 has 5 in its low four bits, then bit 4 clear, bit 5 set and bit 6 clear, which are
    // splf, fError, fExtend and fTypo.
    const SPLS* state = cast<FactoidSpls>(factoids.m_pElements->objectAtIndex(1))->SPLS_.get();
    EXPECT_EQ(state->splf, 5);
    EXPECT_FALSE(state->fError);
    EXPECT_TRUE(state->fExtend);
    EXPECT_FALSE(state->fTypo);
    // An empty plex writes nothing.
    EXPECT_TRUE(tsr::testing::BytesWrittenBy([](BaseBinaryOutputStream* s) { return PLC_SPL().Write(s); }).empty());
}

TEST(KeptRecords, CustomisationsAreKeptWholeExceptALoneVersion) {
    struct TcgCase {
        std::vector<uint8_t> bytes;
        bool reads;
        std::vector<uint8_t> written;
    };
    // A version byte with nothing after it reads without error but is not written back; once data
    // follows, both are returned unchanged.
    const TcgCase cases[] = {
        {{0xFF}, true, {}},
        {{0xFF, 1, 2, 3}, true, {0xFF, 1, 2, 3}},
        {{}, true, {}},
    };
    for (const TcgCase& c : cases) {
        MemoryInputStream stream(c.bytes.data(), uint32_t(c.bytes.size()));
        Tcg tcg;
        EXPECT_EQ(tcg.Read(&stream, uint32_t(c.bytes.size())), c.reads);
        EXPECT_EQ(tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return tcg.Write(s); }), c.written);
    }
    // lcbCmds − 1 past the stream fails before a buffer is sized.
    const std::vector<uint8_t> shortCmds = {0xFF, 1};
    MemoryInputStream stream(shortCmds.data(), 2);
    Tcg tcg;
    EXPECT_FALSE(tcg.Read(&stream, 0xFFFFFFFF));
    EXPECT_TRUE(tcg.m_pCG->m_pData.empty());
}

TEST(KeptRecords, TheSavedSelectionDropsItsSpareBits) {
    std::vector<uint8_t> bytes =
        tsr::testing::ConcatBytes({le16Bytes({0xFFFF, 0x9AFF}), le32Bytes({10, 20, 0xDEAD, 4, 12}),
                                   le16Bytes({7, 0xBEEF}), le32Bytes({13}), le16Bytes({100, 200})});
    // The field offsets used below hold only if the assembled bytes have exactly the record's
    // length, so a mismatch stops the test here.
    ASSERT_EQ(bytes.size(), Selsf::GetLength());
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    Selsf selsf;
    ASSERT_TRUE(selsf.Read(&stream));
    // Every bit of the first word is set, so 0x7F shows that m_usForward is seven bits wide.
    // m_cbInsEnd is the top byte of the first four, 0x9A.
    EXPECT_EQ(selsf.m_usForward, 0x7F);
    EXPECT_TRUE(selsf.m_bPrefixW2007);
    EXPECT_EQ(selsf.m_cbInsEnd, 0x9A);
    EXPECT_EQ(selsf.m_cpFirst, 10u);
    EXPECT_EQ(selsf.m_cpLim, 20u);
    EXPECT_EQ(selsf.m_cpAnchorShrink, 13u);
    std::vector<uint8_t> expected = bytes;
    tsr::testing::PutLE32At(expected, 0, 0x9AFFBFDD);  // bits 1, 5 and 14 cleared
    // Offset 12 holds the unkept 0xDEAD; offsets 26 and 27 hold 0xBEEF, the spare word after the
    // 7.
    tsr::testing::PutLE32At(expected, 12, 0);
    expected[26] = expected[27] = 0;
    EXPECT_EQ(tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return selsf.Write(s); }), expected);
}

TEST(KeptRecords, RgDofrReadsOnlyListStyleEntries) {
    struct DofrCase {
        const char* name;
        std::vector<uint8_t> bytes;
        bool reads;
        std::vector<uint8_t> written;
    };
    // An entry starts with its size in bytes, its type and a record count, followed by four bytes
    // per record: 12 + 2 × 4 = 20.
    const std::vector<uint8_t> two = le32Bytes({20, 6, 2, 0x000C0003, 0x101E0004});
    // A negative count is taken as none and written back as 0. Entries are read until the byte
    // count is used up. A type other than 6 fails the whole read, as does a count that needs more
    // room than the entry's size leaves: 16 bytes hold one record, not 0x7FFFFFFF.
    const DofrCase cases[] = {
        {"count 0", le32Bytes({12, 6, 0}), true, le32Bytes({12, 6, 0})},
        {"negative count", le32Bytes({12, 6, 0xFFFFFFFF}), true, le32Bytes({12, 6, 0})},
        {"two records, bits 13-15 dropped", le32Bytes({20, 6, 2, 0x000C0003, 0xF01E0004}), true, two},
        {"two entries", tsr::testing::ConcatBytes({two, le32Bytes({12, 6, 0})}), true,
         tsr::testing::ConcatBytes({two, le32Bytes({12, 6, 0})})},
        {"another type", le32Bytes({12, 5, 0}), false, {}},
        {"count past the entry", le32Bytes({16, 6, 0x7FFFFFFF, 0x000C0003}), false, {}},
    };
    for (const DofrCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryInputStream stream(c.bytes.data(), uint32_t(c.bytes.size()));
        DofrhList list;
        EXPECT_EQ(list.Read(&stream, uint32_t(c.bytes.size())), c.reads);
        // A failed read carries no promise about the list's contents, so nothing is written or
        // compared for it.
        if (!c.reads) continue;
        EXPECT_EQ(tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return list.Write(s); }), c.written);
    }
    MemoryInputStream stream(two.data(), uint32_t(two.size()));
    DofrhList list;
    ASSERT_TRUE(list.Read(&stream, uint32_t(two.size())));
    const auto* entry = cast<DofrRglstsf>(list.m_pDofrhs->objectAtIndex(0));
    const auto* bulleted = cast<Lstsf>(entry->rglstsf->objectAtIndex(1));
    // 0x101E0004 has ilst in its low word. In the high word, 0x101E, the low 12 bits are istdList
    // and bit 12 is fStyleDef.
    EXPECT_EQ(bulleted->ilst, 4);
    EXPECT_EQ(bulleted->istdList, 0x1E);
    EXPECT_TRUE(bulleted->fStyleDef);
}

TEST(KeptRecords, RawPlexElementLengths) {
    EXPECT_EQ(ASUMY::GetLength(), 4u);
    EXPECT_EQ(FCKS::GetLength(), 10u);
    EXPECT_EQ(FCKSOLD::GetLength(), 16u);
    EXPECT_EQ(UIM::GetLength(), 20u);
    EXPECT_EQ(WKB::GetLength(), 12u);
    EXPECT_EQ(Tch::GetLength(), 4u);
    const std::vector<uint8_t> lego = {7, 0xEE, 0x34, 0x12};
    MemoryInputStream stream(lego.data(), 4);
    LEGOXTR_V11 record;
    ASSERT_TRUE(record.Read(&stream));
    EXPECT_EQ(record.ibst, 0x1234);
    // The byte between the first one and ibst is not kept, so 0xEE comes back as 0.
    EXPECT_EQ(tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return record.Write(s); }),
              (std::vector<uint8_t>{7, 0, 0x34, 0x12}));
}

TEST(Spa, AnchorsKeepTheirRectangleAndDropTheUnkeptBits) {
    // spid 1025, rectangle (100, -200, 1540, 1240), every flag bit set, cTxbx 3.
    const std::vector<uint8_t> spa = tsr::testing::ConcatBytes(
        {le32Bytes({1025, 100, uint32_t(-200), 1540, 1240}), le16Bytes({0xFFFF}), le32Bytes({3})});
    const std::vector<uint8_t> plex = tsr::testing::ConcatBytes({le32Bytes({5, 30}), spa});
    PlcfSpa anchors;
    // One anchor is 26 bytes and two positions take 8, so the 34 bytes give (34 − 4) / (4 + 26) =
    // 1 element.
    const std::vector<uint8_t> written = plexRoundTrip(anchors, plex);
    const auto* anchor = cast<Spa>(anchors.m_pElements->objectAtIndex(0));
    EXPECT_EQ(anchor->lid, 1025u);
    // The edges are signed: the bytes written from uint32_t(−200) must read back as −200.
    EXPECT_EQ(anchor->rca->top, -200);
    EXPECT_EQ(anchor->rca->right, 1540);
    // With every flag bit set, each field shows its largest value, and so its width: two bits for
    // bx, four each for wr and wrk.
    EXPECT_EQ(anchor->bx, 3);
    EXPECT_EQ(anchor->wr, 15);
    EXPECT_EQ(anchor->wrk, 15);
    EXPECT_TRUE(anchor->fBelowText);
    EXPECT_TRUE(anchor->fAnchorDock);
    // fHdr (bit 0), fRcaSimple (bit 13) and cTxbx come back as zero.
    EXPECT_EQ(tsr::testing::LE16At(written, 28), 0xDFFE);
    EXPECT_EQ(tsr::testing::LE32At(written, 30), 0u);
}

}  // namespace
}  // namespace tsr
