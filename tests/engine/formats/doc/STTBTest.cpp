/*
 * Checks string tables and their relatives byte by byte: the STTB base with its two layouts, the
 * derived tables whose entries carry extra data, counted Xst strings and the raw blocks of
 * GenericPLC. Most tests read a literal byte vector, inspect the entries and write the table
 * again, expecting the same bytes or a stated difference. A table is a header of entry count and
 * extra-data size, then per entry a length, UTF-16 text and the extra bytes; a leading 0xFFFF
 * marks the extended layout. Implausible counts make Read return false, while a stream that ends
 * inside an entry raises a read error. The DocHelper tests add the offset and length pair by which
 * a table is located in a larger stream.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/doc/DocHelper_Tables.h"
#include "engine/formats/doc/FIB.h"
#include "engine/formats/doc/GenericPLC.h"
#include "engine/formats/doc/STTB.h"
#include "engine/formats/doc/StringTables.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "tests/support/LittleEndian.h"
#include "tests/support/ReadErrorExpectation.h"
#include "tests/support/StreamBytes.h"

namespace tsr {
namespace {

std::vector<uint8_t> sttbBytesOf(STTB& table) {
    return tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return table.Write(s); });
}

// Gives a visible marker for an entry without a string, so that a null string and an empty one can
// be told apart.
std::u16string sttbStringAt(const STTB& table, uint32_t index) {
    const String* string = table.EntryAt(index)->m_psString.get();
    return string ? string->u16() : u"<none>";
}

// Entries "ab" and "" in a table of the given kind.
void addSttbAbAndEmpty(STTB& table) {
    // The temporary Ref is gone after this statement, so the table has to hold its own reference
    // to the entry.
    table.AddEntry(StringTableEntry::initWithString(String::literal(u"ab")).get(), 0);
    table.AddEntry(StringTableEntry::initWithString(String::literal(u"")).get(), 1);
}

// The extended length counts 16-bit units without a terminator: 2, then "ab". The other layout has
// a one-byte length that counts bytes and includes a zero terminator: "ab" is (2 + 1) * 2 = 6, and
// the empty string is 2. Both come to 14 bytes.
TEST(STTB, BothKindsOfTableWriteTheirFourteenBytesAndReadBack) {
    struct KindCase {
        bool extended;
        std::vector<uint8_t> bytes;
        std::u16string second;  // an extended count of 0 carries no string at all
    };
    const KindCase cases[] = {
        {true, {0xFF, 0xFF, 2, 0, 0, 0, 2, 0, 'a', 0, 'b', 0, 0, 0}, u"<none>"},
        {false, {2, 0, 0, 0, 6, 'a', 0, 'b', 0, 0, 0, 2, 0, 0}, u""},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.extended ? "extended" : "not extended");
        STTB written;
        written.m_bExtended = c.extended;
        addSttbAbAndEmpty(written);
        EXPECT_EQ(sttbBytesOf(written), c.bytes);

        MemoryInputStream stream(c.bytes.data(), uint32_t(c.bytes.size()));
        STTB read;
        // Starts from the wrong layout, so the test passes only if Read sets the flag from the
        // marker in the stream.
        read.m_bExtended = !c.extended;
        ASSERT_TRUE(read.Read(&stream));
        EXPECT_EQ(read.m_bExtended, c.extended);
        EXPECT_EQ(stream.GetOffset(), c.bytes.size());
        ASSERT_EQ(read.GetEntryCount(), 2u);
        EXPECT_EQ(sttbStringAt(read, 0), u"ab");
        EXPECT_EQ(sttbStringAt(read, 1), c.second);
        // The entry without a string and the one with an empty string both write a length of
        // nothing but zero units, so the bytes still agree.
        EXPECT_EQ(sttbBytesOf(read), c.bytes);
    }
}

TEST(STTB, ReadingTakesTheStringUpToItsFirstZeroAndTheCountAsGiven) {
    struct ReadCase {
        const char* name;
        bool fourByteCount;
        std::vector<uint8_t> bytes;
        std::vector<std::u16string> strings;
        // Where the stream must stand after the read; it shows which bytes were consumed even when
        // the strings alone would not.
        size_t endOffset;
    };
    // The first row has a header of 4 bytes, a length byte and 6 bytes of text, so it ends at 11,
    // though the string stops at its first zero. In the third row a count of 0x80000000 yields a
    // table without entries: reading succeeds and stops after the 8-byte header. The last row has
    // no 0xFFFF, so its count is two bytes wide even with the flag set.
    const ReadCase cases[] = {
        {"a 0 b reads as a, all six bytes consumed", false, {1, 0, 0, 0, 6, 'a', 0, 0, 0, 'b', 0}, {u"a"}, 11},
        // Five bytes make two units; the fifth byte is left for what follows.
        {"an odd byte count", false, {1, 0, 0, 0, 5, 'a', 0, 'b', 0, 0x7E}, {u"ab"}, 9},
        {"a 4-byte count with its top bit set", true, {0xFF, 0xFF, 0, 0, 0, 0x80, 0, 0, 1, 0, 'x', 0}, {}, 8},
        {"a 4-byte count is read only after the marker", true, {1, 0, 0, 0, 4, 'z', 0, 0, 0}, {u"z"}, 9},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryInputStream stream(c.bytes.data(), uint32_t(c.bytes.size()));
        STTB table;
        // The width of the count is not recorded in the stream, so it has to be set before Read,
        // unlike m_bExtended.
        table.m_b4ByteCDataSize = c.fourByteCount;
        ASSERT_TRUE(table.Read(&stream));
        ASSERT_EQ(table.GetEntryCount(), c.strings.size());
        for (uint32_t i = 0; i < c.strings.size(); ++i) EXPECT_EQ(sttbStringAt(table, i), c.strings[i]);
        EXPECT_EQ(stream.GetOffset(), c.endOffset);
    }
}

TEST(STTB, ACountTheStreamCannotHoldFailsBeforeMakingEntries) {
    // 65,534 entries promised (each at least its one-byte count field) in a stream of 8 bytes.
    const std::vector<uint8_t> notExtended = {0xFE, 0xFF, 0, 0, 2, 'a', 0, 0};
    // A 4-byte count of 2^31 - 1 entries, each at least two bytes.
    const std::vector<uint8_t> extended = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 1, 0, 'a', 0};
    // After the header only four bytes are left in either stream, far fewer than the entries
    // promised. The count is compared with the bytes left before entries are made, so Read returns
    // false rather than raising, and the table stays empty.
    for (const auto& bytes : {notExtended, extended}) {
        MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
        GenericSTTB table(true);
        EXPECT_FALSE(table.Read(&stream));
        EXPECT_EQ(table.GetEntryCount(), 0u);
    }
    // Exactly as many one-byte entries as bytes left is still a table.
    const std::vector<uint8_t> tight = {3, 0, 0, 0, 0, 0, 0};
    MemoryInputStream stream(tight.data(), uint32_t(tight.size()));
    STTB table;
    EXPECT_TRUE(table.Read(&stream));
    EXPECT_EQ(table.GetEntryCount(), 3u);
}

TEST(STTB, StreamsThatEndInsideAnEntryRaise) {
    // The counts here are plausible, so the check on the count lets them through and the stream
    // runs out later. In the last one, four extra bytes are promised and two are present.
    const std::vector<std::vector<uint8_t>> cuts = {
        {0xFF, 0xFF, 1},  // inside the count
        {1, 0, 0, 0, 6, 'a', 0},  // inside the characters
        {1, 0, 4, 0, 2, 0, 0, 0, 0},  // inside the extra data
    };
    for (const std::vector<uint8_t>& bytes : cuts) {
        MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
        STTB table;
        EXPECT_TRUE(tsr::testing::RaisesReadError([&] { table.Read(&stream); }));
    }
}

TEST(STTB, CountsAreWrittenInFieldsTheyFitOrTheWriteFails) {
    STTB table;
    table.m_bExtended = false;
    table.m_b4ByteCDataSize = true;
    // 126 units plus the terminator are 127 * 2 = 254 bytes, the largest even number that the
    // one-byte length can hold.
    table.AddEntry(StringTableEntry::initWithString(String::create(std::u16string(126, u'x'))).get(), 0);
    // Not extended, the count is read as 2 bytes, so it is written as 2 bytes whatever the flag.
    std::vector<uint8_t> bytes = sttbBytesOf(table);
    ASSERT_GE(bytes.size(), 5u);
    EXPECT_EQ(tsr::testing::LE16At(bytes, 0), 1u);
    // Two bytes of count and two of extra-data size come first, so offset 4 is the first entry's
    // length.
    EXPECT_EQ(bytes[4], 254);

    // 127 units need a byte count of 256: it would wrap to 0 and misframe the table.
    table.EntryAt(0)->m_psString = String::create(std::u16string(127, u'x'));
    // The length is one byte wide in this layout, so Write must return false instead of truncating
    // it.
    MemoryOutputStream stream;
    EXPECT_FALSE(table.Write(&stream));

    // Extended, the flag gives a 4-byte count and the same string fits a 16-bit field.
    table.m_bExtended = true;
    bytes = sttbBytesOf(table);
    // The marker is at 0, the four-byte count at 2, the extra-data size at 6 and the first entry's
    // length at 8. That length is 127 units, not bytes, and counts no terminator.
    EXPECT_EQ(tsr::testing::LE16At(bytes, 0), 0xFFFFu);
    EXPECT_EQ(tsr::testing::LE32At(bytes, 2), 1u);
    EXPECT_EQ(tsr::testing::LE16At(bytes, 8), 127u);

    tsr::testing::FailingOutputStream failing;
    EXPECT_FALSE(table.Write(&failing));
}

TEST(STTB, NewTableAndPlainEntriesExtraData) {
    // A new table is extended by default, so even an empty one writes the marker, a count of 0 and
    // an extra-data size of 0.
    STTB fresh;
    EXPECT_EQ(sttbBytesOf(fresh), (std::vector<uint8_t>{0xFF, 0xFF, 0, 0, 0, 0}));

    // Extra bytes are skipped by a plain entry and written back as zeros of the same number.
    const std::vector<uint8_t> bytes = {0xFF, 0xFF, 1, 0, 4, 0, 1, 0, 'q', 0, 9, 8, 7, 6};
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    SttbfBkmk table;
    ASSERT_TRUE(table.Read(&stream));
    // The number of extra bytes is remembered although their values are not; writing relies on it
    // to keep the layout.
    EXPECT_EQ(table.EntryAt(0)->m_ulExtraDataLength, 4u);
    EXPECT_EQ(sttbBytesOf(table), (std::vector<uint8_t>{0xFF, 0xFF, 1, 0, 4, 0, 1, 0, 'q', 0, 0, 0, 0, 0}));

    // An entry added since the read carries the table's extra bytes too, so the table reads back.
    table.AddEntry(StringTableEntry::initWithString(String::literal(u"r")).get(), 1);
    const std::vector<uint8_t> grown = sttbBytesOf(table);
    EXPECT_EQ(grown,
              (std::vector<uint8_t>{0xFF, 0xFF, 2, 0, 4, 0, 1, 0, 'q', 0, 0, 0, 0, 0, 1, 0, 'r', 0, 0, 0, 0, 0}));
    // The header promises four extra bytes per entry. If the added entry were written without
    // them, this read would run off the end of the stream.
    MemoryInputStream again(grown.data(), uint32_t(grown.size()));
    SttbfBkmk reread;
    ASSERT_TRUE(reread.Read(&again));
    ASSERT_EQ(reread.GetEntryCount(), 2u);
    EXPECT_EQ(sttbStringAt(reread, 1), u"r");
}

TEST(STTB, FindAddAndDeleteEntries) {
    STTB table;
    table.AddEntry(StringTableEntry::initWithString(String::literal(u"Times New Roman")).get(), 0);
    table.AddEntry(make<StringTableEntry>().get(), 7);  // past the end: appended
    // Inserting at 0 shifts the others up: Arial, Times New Roman, then the entry without a
    // string.
    table.AddEntry(StringTableEntry::initWithString(String::literal(u"Arial")).get(), 0);
    EXPECT_EQ(sttbStringAt(table, 0), u"Arial");
    EXPECT_EQ(table.FindStringEntryNoCase(String::literal(u"TIMES NEW ROMAN").get()), 1);
    // The entry at 2 has no string at all, and it still matches a search for the empty string.
    EXPECT_EQ(table.FindStringEntryNoCase(String::literal(u"").get()), 2);
    EXPECT_EQ(table.FindStringEntryNoCase(String::literal(u"Symbol").get()), -1);
    // DeleteEntry returns the number of entries left. Index 3 is past the end, so nothing is
    // removed and the count stays 3.
    EXPECT_EQ(table.DeleteEntry(3), 3u);
    EXPECT_EQ(table.DeleteEntry(0), 2u);
    EXPECT_EQ(sttbStringAt(table, 0), u"Times New Roman");
}

// Reads bytes into a table of the kind and checks the table writes them back unchanged.
template <class Table>
void expectSttbRoundTrip(Table& table, const std::vector<uint8_t>& bytes) {
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    // A fatal failure here leaves only this helper; the calling test carries on with whatever the
    // table holds.
    ASSERT_TRUE(table.Read(&stream));
    EXPECT_EQ(stream.GetOffset(), bytes.size());
    EXPECT_EQ(sttbBytesOf(table), bytes);
}

TEST(StringTables, GenericEntriesKeepTheirExtraBytes) {
    GenericSTTB table;
    EXPECT_FALSE(table.m_b4ByteCDataSize);
    EXPECT_TRUE(GenericSTTB(true).m_b4ByteCDataSize);
    // Both entries have six extra bytes. The second has a zero length, so its extra bytes follow
    // directly after the length field.
    expectSttbRoundTrip(table, {0xFF, 0xFF, 2, 0, 6, 0, 1, 0, 'a', 0, 1, 2, 3, 4, 5, 6, 0, 0, 9, 9, 9, 9, 9, 9});
    ASSERT_EQ(table.GetEntryCount(), 2u);
    // The cast is unchecked and relies on GenericSTTB making GenericSTTBEntry objects when it
    // reads.
    EXPECT_EQ(static_cast<GenericSTTBEntry*>(table.EntryAt(0))->m_pData, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
}

TEST(StringTables, CommentBookmarksCarryTheirATNBE) {
    SttbfAtnBkmk created;
    // The table sets its extra-data size to 10 on creation, before it has any entry.
    EXPECT_EQ(sttbBytesOf(created), (std::vector<uint8_t>{0xFF, 0xFF, 0, 0, 10, 0}));

    // The header takes 6 bytes and the zero length 2. Then come bmc at 8 (00 01 is 0x0100), lTag
    // at 10 (0x2A is 42) and four bytes at 14 that are read past and written as FF.
    const std::vector<uint8_t> bytes = {0xFF, 0xFF, 1, 0, 10, 0, 0, 0, 0x00, 0x01, 0x2A, 0, 0, 0, 1, 2, 3, 4};
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    SttbfAtnBkmk table;
    ASSERT_TRUE(table.Read(&stream));
    const ATNBE* atnbe = static_cast<SttbfAtnBkmkEntry*>(table.EntryAt(0))->m_pATNBE.get();
    EXPECT_EQ(atnbe->bmc, 0x0100);
    EXPECT_EQ(atnbe->lTag, 42u);
    std::vector<uint8_t> expected = bytes;
    for (size_t i = 14; i < 18; ++i) expected[i] = 0xFF;  // the bytes not kept
    EXPECT_EQ(sttbBytesOf(table), expected);
}

TEST(StringTables, ListTemplatesHoldValuesOrText) {
    // The length 18 counts 16-bit units, so it covers 36 bytes, which is nine four-byte values. An
    // entry of that length is read as values and not as text.
    std::vector<uint8_t> bytes = {0xFF, 0xFF, 3, 0, 0, 0, 18, 0};
    for (uint32_t v = 1; v <= 9; ++v) tsr::testing::AppendLE32(bytes, v * 0x01010101u);
    bytes.insert(bytes.end(), {0, 0});  // an entry of length 0
    bytes.insert(bytes.end(), {3, 0, 'a', 0, 'b', 0, 'c', 0});  // neither 0 nor 18: text
    SttbRgtplc table;
    expectSttbRoundTrip(table, bytes);
    ASSERT_EQ(table.GetEntryCount(), 3u);
    const auto* values = static_cast<RgtplcEntry*>(table.EntryAt(0));
    ASSERT_EQ(values->m_pTplcs.size(), 9u);
    EXPECT_EQ(values->m_pTplcs[8], 0x09090909u);
    // An entry that holds values has no string, so the two forms exclude each other when read.
    EXPECT_EQ(values->m_psString, nullptr);
    EXPECT_TRUE(static_cast<RgtplcEntry*>(table.EntryAt(1))->m_pTplcs.empty());
    EXPECT_TRUE(static_cast<RgtplcEntry*>(table.EntryAt(2))->m_pTplcs.empty());
    EXPECT_EQ(sttbStringAt(table, 2), u"abc");

    // Text set in memory is counted by its characters too.
    table.EntryAt(1)->m_psString = String::literal(u"xy");
    const std::vector<uint8_t> rewritten = sttbBytesOf(table);
    // The second entry's length field follows the 6-byte header, the first entry's 2-byte length
    // and its 36 bytes of values, so it is at offset 44.
    EXPECT_EQ(tsr::testing::LE16At(rewritten, 6 + 2 + 36), 2u);
}

TEST(StringTables, ThreadedCommentTablesReadFixedExtraData) {
    std::vector<uint8_t> message = {0xFF, 0xFF, 1, 0, 8, 0, 1, 0, 'm', 0};
    tsr::testing::AppendLE32(message, 0x12345678);
    // The last two bytes of the eight are a signed little-endian number: FE FF is 0xFFFE, or -2.
    message.insert(message.end(), {0, 0, 0xFE, 0xFF});
    STTB_Message messages;
    expectSttbRoundTrip(messages, message);
    const MDP* mdp = static_cast<MessageEntry*>(messages.EntryAt(0))->m_pMdp.get();
    EXPECT_EQ(mdp->m_dttm, 0x12345678u);
    EXPECT_EQ(mdp->m_nIbstAuthor, -2);

    // A table giving more extra bytes than the record: the rest is the entry's too, skipped when
    // read and padded when written, so the next entry reads where it starts.
    std::vector<uint8_t> padded = {0xFF, 0xFF, 2, 0, 12, 0};
    // The table declares 12 extra bytes and the record fills 8 of them, so each entry ends in 4
    // bytes of padding. If those were not skipped, the second entry would start on zeros and lose
    // its "n".
    for (const char16_t letter : {u'm', u'n'}) {
        padded.insert(padded.end(), {1, 0, uint8_t(letter), 0});
        tsr::testing::AppendLE32(padded, 0x12345678);
        padded.insert(padded.end(), {0, 0, 0xFE, 0xFF, 0, 0, 0, 0});
    }
    STTB_Message paddedMessages;
    expectSttbRoundTrip(paddedMessages, padded);
    ASSERT_EQ(paddedMessages.GetEntryCount(), 2u);
    EXPECT_EQ(sttbStringAt(paddedMessages, 1), u"n");
    EXPECT_EQ(static_cast<MessageEntry*>(paddedMessages.EntryAt(1))->m_pMdp->m_nIbstAuthor, -2);

    STTB_AuthorAttrib authors;
    expectSttbRoundTrip(authors, {0xFF, 0xFF, 1, 0, 2, 0, 0, 0, 0xFF, 0xFF});
    // The same two bytes FF FF are read as signed here, giving -1, and as unsigned in the
    // attribution table below, giving 0xFFFF.
    EXPECT_EQ(static_cast<AuthorAttribEntry*>(authors.EntryAt(0))->m_nAuthorIndex, -1);

    STTB_MessageAttrib attributions;
    expectSttbRoundTrip(attributions, {0xFF, 0xFF, 1, 0, 2, 0, 0, 0, 0xFF, 0xFF});
    EXPECT_EQ(static_cast<MessageAttribEntry*>(attributions.EntryAt(0))->m_nMessageIndex, 0xFFFF);
}

TEST(STTB, TablesReadAndWriteThroughTheirPair) {
    struct PairCase {
        const char* name;
        bool extended;
        // Set on the table and on its entries alike, because the header states one size for all of
        // them.
        uint16_t extraData;
    };
    const PairCase cases[] = {
        {"extended, no extra data", true, 0},
        {"extended, three bytes of extra data", true, 3},
        {"not extended, two bytes of extra data", false, 2},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        GenericSTTB table;
        table.m_bExtended = c.extended;
        table.m_nExtraData = c.extraData;
        for (const char16_t* text : {u"Liste 1", u"x"}) {
            Ref<GenericSTTBEntry> entry = make<GenericSTTBEntry>();
            entry->m_psString = String::literal(text);
            entry->m_ulExtraDataLength = c.extraData;
            // Filled with the text's first letter, so the extra bytes of the two entries differ
            // and a mix-up would show.
            entry->m_pData.assign(c.extraData, uint8_t(text[0]));
            table.AddEntry(entry.get(), table.GetEntryCount());
        }
        // Whatever comes before the table in the stream only moves its fc.
        MemoryOutputStream out;
        ASSERT_TRUE(out.Pad(3));
        FC_LCB pair;
        ASSERT_TRUE(DocHelper::WriteSTTB(&out, &table, &pair, false));
        const std::vector<uint8_t> written = tsr::testing::WrittenBytes(out);
        EXPECT_EQ(pair.m_fc, 3u);
        // The length covers the table alone, without the three bytes of padding before it.
        EXPECT_EQ(pair.m_lcb, written.size() - 3);
        EXPECT_EQ(std::vector<uint8_t>(written.begin() + 3, written.end()), sttbBytesOf(table));

        MemoryInputStream in(written.data(), uint32_t(written.size()));
        GenericSTTB read;
        // The stream still stands at 0, so ReadSTTB has to move to m_fc itself before it reads.
        ASSERT_TRUE(DocHelper::ReadSTTB(&in, &read, pair.m_fc, pair.m_lcb));
        EXPECT_EQ(in.GetOffset(), written.size());
        EXPECT_EQ(read.m_bExtended, c.extended);
        ASSERT_EQ(read.GetEntryCount(), 2u);
        EXPECT_EQ(sttbStringAt(read, 0), u"Liste 1");
        EXPECT_EQ(static_cast<GenericSTTBEntry*>(read.EntryAt(1))->m_pData, std::vector<uint8_t>(c.extraData, 'x'));
        EXPECT_EQ(sttbBytesOf(read), sttbBytesOf(table));
    }
}

TEST(STTB, PairsOfNoTableAndTablesPastTheStream) {
    const std::vector<uint8_t> bytes = {0xFF, 0xFF, 1, 0, 0, 0, 1, 0, 'a', 0};
    MemoryInputStream in(bytes.data(), uint32_t(bytes.size()));
    STTB table;
    // lcb 0 reads nothing wherever fc points.
    EXPECT_TRUE(DocHelper::ReadSTTB(&in, &table, 0xFFFFFFF0u, 0));
    EXPECT_EQ(in.GetOffset(), 0u);
    // Starting at 1, ten bytes would end at 11 in a stream of 10. The range is refused before the
    // table is touched.
    EXPECT_FALSE(DocHelper::ReadSTTB(&in, &table, 1, uint32_t(bytes.size())));
    EXPECT_EQ(table.GetEntryCount(), 0u);
    ASSERT_TRUE(DocHelper::ReadSTTB(&in, &table, 0, uint32_t(bytes.size())));
    EXPECT_EQ(table.GetEntryCount(), 1u);

    // An empty table is written only when forced: an extended header of six bytes.
    STTB empty;
    // The pair's offset is set to the current position even when nothing is written. A null table
    // writes nothing, forced or not, so after the forced empty table it gets offset 5 + 6 = 11 and
    // length 0.
    for (bool force : {false, true}) {
        SCOPED_TRACE(force ? "forced" : "not forced");
        MemoryOutputStream out;
        ASSERT_TRUE(out.Pad(5));
        FC_LCB pair;
        EXPECT_TRUE(DocHelper::WriteSTTB(&out, &empty, &pair, force));
        EXPECT_EQ(pair.m_fc, 5u);
        EXPECT_EQ(pair.m_lcb, force ? 6u : 0u);
        EXPECT_TRUE(DocHelper::WriteSTTB(&out, nullptr, &pair, force));
        EXPECT_EQ(pair.m_fc, force ? 11u : 5u);
        EXPECT_EQ(pair.m_lcb, 0u);
    }
}

TEST(Xst, CountedStrings) {
    Xst empty;
    EXPECT_EQ(tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return empty.Write(s); }),
              (std::vector<uint8_t>{0, 0}));

    // The count 2 is in 16-bit units, so the read takes 2 + 4 bytes and leaves the 0x55.
    const std::vector<uint8_t> bytes = {2, 0, 'a', 0, 'B', 0, 0x55};
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    Xst xst;
    ASSERT_TRUE(xst.Read(&stream));
    EXPECT_EQ(stream.GetOffset(), 6u);
    // The second argument set to true makes Match ignore case; the text must still have the same
    // length.
    EXPECT_TRUE(xst.Match(String::literal(u"aB").get(), false));
    EXPECT_FALSE(xst.Match(String::literal(u"Ab").get(), false));
    EXPECT_TRUE(xst.Match(String::literal(u"Ab").get(), true));
    EXPECT_FALSE(xst.Match(String::literal(u"aBc").get(), true));
    // Only a to z fold: é and É stay apart.
    Ref<Xst> accented = Xst::initWithString(String::literal(u"\u00e9").get());
    EXPECT_FALSE(accented->Match(String::literal(u"\u00c9").get(), true));

    // Three units are promised and one is present, so this raises instead of returning a shorter
    // string.
    const std::vector<uint8_t> cut = {3, 0, 'a', 0};
    MemoryInputStream cutStream(cut.data(), uint32_t(cut.size()));
    EXPECT_TRUE(tsr::testing::RaisesReadError([&] { Xst().Read(&cutStream); }));
}

TEST(Xst, AStringTooLongForTheCountIsRefused) {
    // cch is 16 bits wide, so 65535 units are the most it can state. One more would wrap the count
    // to 0, and initWithString returns null instead.
    Ref<Xst> longest = Xst::initWithString(String::create(std::u16string(65535, u'z')).get());
    ASSERT_TRUE(longest);
    EXPECT_EQ(longest->cch, 65535);
    EXPECT_EQ(Xst::initWithString(String::create(std::u16string(65536, u'z')).get()), nullptr);
}

TEST(GenericPLC, ElementsAreRawBlocksOfTheFixedLength) {
    struct PlexCase {
        // The element size is not in the stream; the caller gives it to the constructor.
        uint32_t elementLength;
        std::vector<uint8_t> bytes;
        uint32_t elements;
        std::vector<uint8_t> written;
    };
    // n elements need n + 1 positions of four bytes and n blocks of data, so the count is (size -
    // 4) / (4 + element length). Twelve bytes with length 0 give 8 / 4 = 2, and fourteen with
    // length 2 give 10 / 6 = 1 with four bytes over.
    const PlexCase cases[] = {
        // Positions only: three CPs, two elements without data.
        {0, {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}, 2, {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}},
        // Two CPs and one element of two bytes; the last four bytes are no element and not kept.
        {2, {1, 0, 0, 0, 2, 0, 0, 0, 0xAB, 0xCD, 9, 9, 9, 9}, 1, {1, 0, 0, 0, 2, 0, 0, 0, 0xAB, 0xCD}},
    };
    for (const PlexCase& c : cases) {
        SCOPED_TRACE(c.elementLength);
        MemoryInputStream stream(c.bytes.data(), uint32_t(c.bytes.size()));
        GenericPLC plex(c.elementLength);
        // No count is stored in the bytes, so Read needs the total size to work out how many
        // elements there are.
        ASSERT_TRUE(plex.Read(&stream, uint32_t(c.bytes.size())));
        EXPECT_EQ(plex.GetElementCount(), c.elements);
        EXPECT_EQ(plex.GetLength(), c.written.size());
        EXPECT_EQ(tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return plex.Write(s); }), c.written);
    }
}

}  // namespace
}  // namespace tsr
