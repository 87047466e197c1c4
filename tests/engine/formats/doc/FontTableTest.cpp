/*
 * Builds font tables byte by byte, reads them into STTB_FontTable and compares both the parsed
 * fields and the bytes written back. The two builders make one FFN and a whole non-extended table,
 * and the read and write helpers turn such bytes into a table and a table into bytes. Expected
 * output is mostly built with the same builders, so a change to the layout there moves input and
 * expectation together. The last test goes through DocHelper instead, where the position and
 * length come from the document's m_pFIB.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Fonts.h"
#include "engine/formats/doc/FontTable.h"
#include "engine/foundation/MemoryInputStream.h"
#include "tests/support/LittleEndian.h"
#include "tests/support/ReadErrorExpectation.h"
#include "tests/support/StreamBytes.h"

namespace tsr {
namespace {

using namespace std::string_literals;

// One FFN after its cchData: ffid, weight, chs, ixchSzAlt, PANOSE 1..10, signature 0x40..0x57,
// then the given UTF-16 units.
std::vector<uint8_t> ffnBytes(uint8_t ffid, int16_t weight, uint8_t ixchSzAlt, const std::u16string& units) {
    // The fixed part adds up to 39 bytes: 1 ffid, 2 weight, 1 chs, 1 ixchSzAlt, 10 PANOSE and 24
    // signature. The lengths 38, 39 and 255 in the tests below are counted from this sum.
    std::vector<uint8_t> bytes = {ffid};
    tsr::testing::AppendLE16(bytes, uint16_t(weight));
    bytes.push_back(0xEE);  // chs
    bytes.push_back(ixchSzAlt);
    for (uint8_t b = 1; b <= 10; ++b) bytes.push_back(b);
    for (uint8_t b = 0x40; b < 0x40 + 24; ++b) bytes.push_back(b);
    for (char16_t unit : units) tsr::testing::AppendLE16(bytes, unit);
    return bytes;
}

// A table that is not extended, one font per FFN, cbExtra and extra bytes as given.
std::vector<uint8_t> fontTableBytes(const std::vector<std::vector<uint8_t>>& ffns, uint16_t cbExtra = 0,
                                    uint8_t extraByte = 0) {
    std::vector<uint8_t> bytes;
    tsr::testing::AppendLE16(bytes, uint32_t(ffns.size()));
    tsr::testing::AppendLE16(bytes, cbExtra);
    for (const std::vector<uint8_t>& ffn : ffns) {
        // The length byte does not count itself: "Arial" with its terminator gives 39 + 12 = 51.
        // It holds one byte, so an FFN passed here has to stay within 255.
        bytes.push_back(uint8_t(ffn.size()));
        bytes.insert(bytes.end(), ffn.begin(), ffn.end());
        // The extra bytes follow the FFN and are not part of its length byte.
        bytes.insert(bytes.end(), cbExtra, extraByte);
    }
    return bytes;
}

std::vector<uint8_t> fontTableWritten(STTB_FontTable& table) {
    return tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return table.Write(s); });
}

// ASSERT_TRUE returns from this helper, not from the calling test, so a caller still runs on after
// a failed read. The offset check shows that the read used up the whole table and stopped exactly
// at its end.
void readFontTableBytes(STTB_FontTable& table, const std::vector<uint8_t>& bytes) {
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    ASSERT_TRUE(table.Read(&stream));
    EXPECT_EQ(stream.GetOffset(), bytes.size());
}

// The filler bytes differ from each other, so a field read from a shifted position shows up:
// PANOSE runs from 1 to 10, and signature byte 23 is 0x40 + 23 = 0x57. Bit 3 of ffid has to be
// clear for the bytes to come back equal, because the write clears it.
TEST(FontTable, ReadsTheFixedPartAndTheName) {
    // ffid 0x26: pitch 2, TrueType, family 2, spare bit 3 clear.
    const std::vector<uint8_t> bytes = fontTableBytes({ffnBytes(0x26, 700, 0, u"Arial\0"s)});
    STTB_FontTable table;
    readFontTableBytes(table, bytes);
    EXPECT_FALSE(table.m_bExtended);
    ASSERT_EQ(table.GetEntryCount(), 1u);
    const FontTableEntry* font = table.FontAt(0);
    EXPECT_EQ(font->m_psString->u16(), u"Arial");
    EXPECT_EQ(font->m_usPRQ, 2);
    EXPECT_TRUE(font->m_bTrueType);
    EXPECT_EQ(font->m_usFF, 2);
    EXPECT_EQ(font->m_nWeight, 700);
    EXPECT_EQ(font->m_cbChs, 0xEE);
    EXPECT_EQ(font->m_pPanose->bFamilyType, 1);
    EXPECT_EQ(font->m_pPanose->bHeight, 10);
    ASSERT_TRUE(font->m_pFontSignature);
    EXPECT_EQ((*font->m_pFontSignature)[23], 0x57);
    EXPECT_EQ(fontTableWritten(table), bytes);
}

TEST(FontTable, EntriesAreWrittenBackAsTheFormatCountsThem) {
    struct FfnCase {
        const char* name;
        // The FFN as read, again without its length byte; the table builder adds that from the
        // size, so a case that gains a terminator also expects a length larger by 2, such as 39
        // becoming 41.
        std::vector<uint8_t> ffn;
        uint16_t cbExtra;
        std::vector<uint8_t> written;  // the FFN written back after its cchData
        std::u16string fontName;
    };
    const FfnCase cases[] = {
        {"cchData 39: no name, written with the terminator alone", ffnBytes(0x00, 400, 0, u""), 0,
         ffnBytes(0x00, 400, 0, u"\0"s), u"<none>"},
        {"no terminator: every unit is the name, and one is added", ffnBytes(0x00, 400, 0, u"Sym"), 0,
         ffnBytes(0x00, 400, 0, u"Sym\0"s), u"Sym"},
        {"spare bits read as 1 are written as 0", ffnBytes(0xFF, 400, 0, u"X\0"s), 0, ffnBytes(0x77, 400, 0, u"X\0"s),
         u"X"},
        {"wWeight keeps its sign", ffnBytes(0x00, -1, 0, u"W\0"s), 0, ffnBytes(0x00, -1, 0, u"W\0"s), u"W"},
        {"cbExtra 4 writes four zero bytes", ffnBytes(0x00, 400, 0, u"E\0"s), 4, ffnBytes(0x00, 400, 0, u"E\0"s), u"E"},
        // ixchSzAlt 17 names the unit after "Liberation Serif" and its terminator.
        {"an alternate name is kept where ixchSzAlt points",
         ffnBytes(0x12, 400, 17, u"Liberation Serif\0Times New Roman\0"s), 0,
         ffnBytes(0x12, 400, 17, u"Liberation Serif\0Times New Roman\0"s), u"Liberation Serif"},
    };
    for (const FfnCase& c : cases) {
        SCOPED_TRACE(c.name);
        STTB_FontTable table;
        // The extra bytes are read as 0x5A but expected back as 0, which shows that their count is
        // kept and their content is not.
        readFontTableBytes(table, fontTableBytes({c.ffn}, c.cbExtra, 0x5A));
        ASSERT_EQ(table.GetEntryCount(), 1u);
        const String* name = table.FontAt(0)->m_psString.get();
        EXPECT_EQ(name ? name->u16() : u"<none>", c.fontName);
        EXPECT_EQ(table.m_nExtraData, c.cbExtra);
        EXPECT_EQ(fontTableWritten(table), fontTableBytes({c.written}, c.cbExtra, 0));
    }
}

// Two kinds of failure are kept apart: a length below the 39 fixed bytes makes Read return false,
// while data that runs out in the middle of a font raises a read error.
TEST(FontTable, ACountShorterThanTheFixedPartFailsTheRead) {
    std::vector<uint8_t> bytes = fontTableBytes({ffnBytes(0x00, 400, 0, u"A"), ffnBytes(0x00, 400, 0, u"B")});
    // Offset 4 follows the two-byte font count and the two-byte cbExtra.
    bytes[4] = 38;  // the first FFN's cchData
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    STTB_FontTable table;
    EXPECT_FALSE(table.Read(&stream));

    // One font that claims 41 bytes, of which two are there: the ffid and the first half of the
    // weight.
    const std::vector<uint8_t> cut = {1, 0, 0, 0, 41, 0, 0x90};
    MemoryInputStream cutStream(cut.data(), uint32_t(cut.size()));
    STTB_FontTable cutTable;
    EXPECT_TRUE(tsr::testing::RaisesReadError([&] { cutTable.Read(&cutStream); }));
}

TEST(FontTable, NamesOverTheOneByteCountFailTheWrite) {
    STTB_FontTable table;
    // A new table starts out extended, and that form has a two-byte count; the one-byte limit is
    // reached only with the flag cleared.
    table.m_bExtended = false;
    Ref<FontTableEntry> font = make<FontTableEntry>();
    font->m_psString = String::create(std::u16string(107, u'n'));  // 39 + 214 + 2 = 255
    table.AddEntry(font.get(), 0);
    const std::vector<uint8_t> bytes = fontTableWritten(table);
    ASSERT_GE(bytes.size(), 5u);
    EXPECT_EQ(bytes[4], 255);

    // The entry is changed after it was added, and the next write has to see the new name. One
    // more unit gives 39 + 216 + 2 = 257, which no longer fits in a byte.
    font->m_psString = String::create(std::u16string(108, u'n'));
    MemoryOutputStream stream;
    EXPECT_FALSE(table.Write(&stream));
}

TEST(FontTable, ANewEntryWritesDefaultsAndAZeroSignature) {
    STTB_FontTable table;
    EXPECT_TRUE(table.m_bExtended) << "a table read from no data stays as created";
    // The extended form starts with 0xFFFF, then the font count and cbExtra, both 0 here.
    EXPECT_EQ(fontTableWritten(table), (std::vector<uint8_t>{0xFF, 0xFF, 0, 0, 0, 0}));

    table.m_bExtended = false;
    Ref<FontTableEntry> font = make<FontTableEntry>();
    font->m_psString = String::literal(u"Q");
    EXPECT_FALSE(font->m_pFontSignature);
    table.AddEntry(font.get(), 0);
    // The first five zeros are ffid, the two weight bytes, chs and ixchSzAlt; the 2 is the first
    // PANOSE byte. The 24 zeros added next are what a null m_pFontSignature is written as.
    std::vector<uint8_t> ffn = {0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ffn.insert(ffn.end(), 24, 0);
    ffn.insert(ffn.end(), {'Q', 0, 0, 0});
    EXPECT_EQ(fontTableWritten(table), fontTableBytes({ffn}));
}

// The alternate name starts at unit 3, after "Ab" and its terminator, and has no terminator of its
// own. It comes back unchanged, so none is added behind it.
TEST(FontTable, AnExtendedTableCountsUnits) {
    std::vector<uint8_t> bytes = {0xFF, 0xFF, 1, 0, 0, 0};
    const std::vector<uint8_t> ffn = ffnBytes(0x04, 400, 3, u"Ab\0Cd"s);
    // The length here is two bytes wide and mixes its measures: 39 bytes of fixed part plus 5
    // UTF-16 units, so 44, where the one-byte form would count 39 + 10 = 49.
    tsr::testing::AppendLE16(bytes, 39 + 5);
    bytes.insert(bytes.end(), ffn.begin(), ffn.end());
    STTB_FontTable table;
    readFontTableBytes(table, bytes);
    EXPECT_TRUE(table.m_bExtended);
    EXPECT_EQ(table.FontAt(0)->m_psString->u16(), u"Ab");
    EXPECT_EQ(fontTableWritten(table), bytes);
}

TEST(FontTable, ReadAtThePlaceTheInformationBlockRecords) {
    const std::vector<uint8_t> table = fontTableBytes({ffnBytes(0x00, 400, 0, u"Arial\0"s)});
    std::vector<uint8_t> stream = {0xAA, 0xBB, 0xCC};
    stream.insert(stream.end(), table.begin(), table.end());
    const std::vector<uint8_t> cut = {1, 0, 0, 0, 41, 0, 0x90};
    struct PlaceCase {
        const char* name;
        // A reference, so the vector named by a case has to outlive the array of cases.
        const std::vector<uint8_t>& bytes;
        uint32_t fc, lcb;
        bool read;
        uint32_t fonts;
    };
    // The table is 4 + 1 + 51 = 56 bytes and the stream 59. Starting at 3 it ends exactly at the
    // end; starting at 4 it would need 60. The range of the cut stream does fit, so that case
    // fails inside the font.
    const PlaceCase cases[] = {
        {"after other bytes", stream, 3, uint32_t(table.size()), true, 1},
        {"length 0 reads nothing", stream, 3, 0, true, 0},
        {"recorded past the end", stream, 4, uint32_t(table.size()), false, 0},
        {"a stream that ends inside a font", cut, 0, uint32_t(cut.size()), false, 0},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<DOCDocument> document = make<DOCDocument>();
        document->m_pFIB->fcSttbfffn = c.fc;
        document->m_pFIB->lcbSttbfffn = c.lcb;
        MemoryInputStream input(c.bytes.data(), uint32_t(c.bytes.size()));
        // For the cut stream the result is false, although STTB_FontTable::Read raises an error on
        // the same bytes; callers of ReadFontTable get a plain result. With length 0 the document
        // still has a font table, an empty one.
        EXPECT_EQ(DocHelper::ReadFontTable(&input, document.get()), c.read);
        if (c.read) {
            EXPECT_EQ(document->m_pFontTable->GetEntryCount(), c.fonts);
        }
    }

    // Written where the stream stands, with no alignment, and recorded there.
    Ref<DOCDocument> document = make<DOCDocument>();
    document->m_pFIB->fcSttbfffn = 3;
    document->m_pFIB->lcbSttbfffn = uint32_t(table.size());
    MemoryInputStream input(stream.data(), uint32_t(stream.size()));
    ASSERT_TRUE(DocHelper::ReadFontTable(&input, document.get()));
    MemoryOutputStream output;
    // Five bytes put the output at an odd offset that also differs from the 3 used for reading, so
    // the check on fcSttbfffn fails if the old position is left in place or the start is aligned.
    output.Pad(5);
    ASSERT_TRUE(DocHelper::WriteFontTable(document.get(), &output));
    EXPECT_EQ(document->m_pFIB->fcSttbfffn, 5u);
    EXPECT_EQ(document->m_pFIB->lcbSttbfffn, table.size());
    const std::vector<uint8_t> written = tsr::testing::WrittenBytes(output);
    EXPECT_EQ(std::vector<uint8_t>(written.begin() + 5, written.end()), table);
}

}  // namespace
}  // namespace tsr
