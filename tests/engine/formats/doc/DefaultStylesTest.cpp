/*
 * Builds a document with the default styles, writes its style sheet and checks the result both as
 * raw bytes and through the reader. newDocWithDefaultStyles adds the styles in a fixed order, and
 * a style's place in that order is the index (istd) by which other styles refer to it.
 * writeDefaultStyleSheet turns the document into bytes, and writtenStyleSlots cuts those into
 * slots without using the engine's reader, so a mistake shared by writer and reader can still
 * show. kDefaultStyleCases holds the expected values for the byte checks and the read-back alike.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOC_STD.h"
#include "engine/formats/doc/DocHelper_DefaultStyles.h"
#include "engine/formats/doc/DocHelper_Styles.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "tests/support/LittleEndian.h"
#include "tests/support/StreamBytes.h"

namespace tsr {
namespace {

// A DOC file being built from scratch: fontsBefore fonts, then "Helvetica"; the style-sheet header
// a new file gets; the default styles in their order, and the slot count.
Ref<DOCDocument> newDocWithDefaultStyles(uint32_t fontsBefore) {
    Ref<DOCDocument> document = make<DOCDocument>();
    // The filler fonts are named "Font A", "Font B" and so on. Their number decides the index of
    // the font added after them.
    for (uint32_t i = 0; i < fontsBefore; ++i) {
        Ref<FontTableEntry> font = make<FontTableEntry>();
        font->m_psString = String::create(u"Font " + std::u16string(1, char16_t(u'A' + i)));
        document->m_pFontTable->AddEntry(font.get(), i);
    }
    Ref<FontTableEntry> helvetica = make<FontTableEntry>();
    helvetica->m_psString = String::literal(u"helvetica");
    document->m_pFontTable->AddEntry(helvetica.get(), fontsBefore);

    STSHI* header = document->m_pSTSHI.get();
    // 18 bytes of base fields follow each slot's 2-byte cbStd, so a style's name starts at offset
    // 20 of its slot. The offsets used in the checks below rest on this value.
    header->cbSTDBaseInFile = 18;
    header->fStdStylenamesWritten = true;
    // The list set last has one word for each of these 156 built-in style identifiers, so the two
    // numbers have to change together.
    header->stiMaxWhenSaved = 156;
    // Slots 0 to 14 are the fixed ones, which is why Table Grid, the first style outside them,
    // comes at 15.
    header->istdMaxFixedWhenSaved = 15;
    header->nVerBuiltInNamesWhenSaved = 4;
    header->ftcAsci = header->ftcFE = header->ftcOther = 11;
    header->m_pGrflsdOrLocked = std::vector<uint32_t>(156, 0);

    DOCDocument* doc = document.get();
    // Empty entries hold the places of styles that are not defined, so that the next style lands
    // on its index.
    auto empties = [doc](int count) {
        for (int i = 0; i < count; ++i) DocHelper::AddEmptyStyleSheetEntry(doc);
    };
    // The order of the calls gives the indexes: Normal is 0, nine empties fill 1-9, then come 10,
    // 11 and 12, two empties at 13 and 14, Table Grid at 15, Hyperlink at 16, thirteen empties at
    // 17-29 and the list style at 30. A call added or moved shifts the styles behind it and breaks
    // references by index, such as Hyperlink's base 10.
    DocHelper::AddNormalStyleSheetEntry(doc);
    empties(9);
    DocHelper::AddDefaultParagraphFontStyleSheetEntry(doc);
    DocHelper::AddTableNormalStyleSheetEntry(doc);
    DocHelper::AddNoListStyleSheetEntry(doc);
    empties(2);
    DocHelper::AddTableGridStyleSheetEntry(doc);
    DocHelper::AddHyperlinkStyleSheetEntry(doc);
    empties(13);
    DocHelper::AddBulletListStyleSheetEntry(doc);
    // Taken after the last entry is added, so that the header's count agrees with the list: 31.
    header->cstd = uint16_t(document->m_pSTDs->count());
    return document;
}

// The written slots, each from its cbStd on, cut by their recorded sizes.
std::vector<std::vector<uint8_t>> writtenStyleSlots(const std::vector<uint8_t>& sheet) {
    std::vector<std::vector<uint8_t>> slots;
    // The sheet opens with the header's size in 2 bytes, then the header, and the first slot comes
    // right behind. The sheet must hold at least those 2 bytes.
    size_t at = 2 + (sheet[0] | sheet[1] << 8);
    while (at + 2 <= sheet.size()) {
        const size_t cbStd = sheet[at] | sheet[at + 1] << 8;
        // A slot whose recorded size runs past the sheet ends the walk and is left out; the
        // callers notice by the number of slots.
        if (at + 2 + cbStd > sheet.size()) break;
        slots.emplace_back(sheet.begin() + at, sheet.begin() + at + 2 + cbStd);
        at += 2 + cbStd;
        // Slots start at even offsets. The padding byte is skipped and belongs to no slot, so a
        // slot's size is exactly 2 + cbStd.
        at += at % 2;
    }
    return slots;
}

// Reads a little-endian word; at + 1 must lie inside the slot, as nothing is checked here.
uint16_t styleSlotWord(const std::vector<uint8_t>& slot, size_t at) { return uint16_t(slot[at] | slot[at + 1] << 8); }

// cbStd doesn't count its own 2 bytes. For Normal it is 18 of base, 16 of name (length, six
// letters, terminator), 4 of paragraph exception and 34 of character exception: 72. An istdBase of
// 0x0FFF means that the style has no base. stk is the kind of style: 1 paragraph, 2 character, 3
// table, 4 numbering, with 2, 1, 3 and 1 exceptions written.
struct DefaultStyleCase {
    uint16_t istd;
    const char16_t* name;
    uint16_t cbStd;
    uint16_t sti;
    uint16_t stk;
    uint16_t istdBase;
    uint16_t cupxWritten;  // exceptions the style's kind lays down
    uint16_t grfstd;  // f97LidsSet 0x4, fCopyLang 0x8, fSemiHidden 0x100, fInternalUse 0x400
    uint32_t rsid;
};

// clang-format off
const DefaultStyleCase kDefaultStyleCases[] = {
    {0,  u"Normal",                 72,  0,      1, 0x0FFF, 2, 0x040C, 0},
    {10, u"Default Paragraph Font", 68,  65,     2, 0x0FFF, 1, 0x050C, 0},
    {11, u"Table Normal",           82,  105,    3, 0x0FFF, 3, 0x050C, 0},
    {12, u"No List",                40,  107,    4, 0x0FFF, 1, 0x0500, 0},
    {15, u"Table Grid",             106, 154,    3, 11,     3, 0x040C, 0x00EC77C9},
    {16, u"Hyperlink",              54,  85,     2, 10,     1, 0x000C, 0x00A46198},
    {30, u"Li",                     46,  0x0FFE, 1, 0,      2, 0x0000, 0},
};
// clang-format on

std::vector<uint8_t> writeDefaultStyleSheet(DOCDocument* document) {
    MemoryOutputStream stream;
    EXPECT_TRUE(DocHelper::WriteStyleSheet(document, &stream));
    return tsr::testing::WrittenBytes(stream);
}

}  // namespace

// 31 slots written with 18-byte bases: each default style at its index with its base fields and
// cbStd, every other slot empty (cbStd 0).
TEST(DocDefaultStyles, ThirtyOneSlotsWithTheirSizesAndBases) {
    Ref<DOCDocument> document = newDocWithDefaultStyles(12);
    ASSERT_EQ(document->m_pSTDs->count(), 31u);
    const std::vector<uint8_t> sheet = writeDefaultStyleSheet(document.get());
    ASSERT_GE(sheet.size(), 4u);
    // The word at offset 2 is the header's first field, directly behind the header's size.
    EXPECT_EQ(styleSlotWord(sheet, 2), 31u);  // cstd
    const std::vector<std::vector<uint8_t>> slots = writtenStyleSlots(sheet);
    ASSERT_EQ(slots.size(), 31u);
    size_t named = 0;
    for (uint16_t istd = 0; istd < 31; ++istd) {
        SCOPED_TRACE(istd);
        const std::vector<uint8_t>& slot = slots[istd];
        // Stays null for an index that is not in the table, which then has to be an empty slot of
        // just its 2-byte cbStd.
        const DefaultStyleCase* expected = nullptr;
        for (const DefaultStyleCase& c : kDefaultStyleCases)
            if (c.istd == istd) expected = &c;
        if (!expected) {
            EXPECT_EQ(slot.size(), 2u);
            continue;
        }
        ++named;
        // 2 bytes of cbStd and 18 of base must be there before the words below are read.
        ASSERT_GE(slot.size(), 20u);
        EXPECT_EQ(styleSlotWord(slot, 0), expected->cbStd);
        EXPECT_EQ(styleSlotWord(slot, 2), expected->sti);  // fInvalHeight clear
        // The kind takes the low 4 bits and the base style the 12 above: Normal is 1 | 0x0FFF << 4
        // = 0xFFF1, and Hyperlink is 2 | 10 << 4 = 0x00A2.
        EXPECT_EQ(styleSlotWord(slot, 4), expected->stk | expected->istdBase << 4);
        EXPECT_EQ(styleSlotWord(slot, 6), expected->cupxWritten | istd << 4);  // istdNext is itself
        EXPECT_EQ(styleSlotWord(slot, 8), expected->cbStd);  // bchUpe
        EXPECT_EQ(styleSlotWord(slot, 10), expected->grfstd);
        EXPECT_EQ(styleSlotWord(slot, 12), 0u);  // istdLink, fHasOriginalStyle
        // The 32-bit id spans two words, the low one first.
        EXPECT_EQ(uint32_t(styleSlotWord(slot, 14) | styleSlotWord(slot, 16) << 16), expected->rsid);
        EXPECT_EQ(styleSlotWord(slot, 18), 0u);  // iPriority
        const std::u16string name(expected->name);
        // The name's length is at 20 and its letters start at 22, 2 bytes each, with a 2-byte
        // terminator behind them; for Normal that needs 36 bytes. The stored length doesn't count
        // the terminator.
        ASSERT_GE(slot.size(), 22 + 2 * name.size() + 2);
        EXPECT_EQ(styleSlotWord(slot, 20), name.size());
        std::u16string written;
        for (size_t i = 0; i < name.size(); ++i) written.push_back(char16_t(styleSlotWord(slot, 22 + 2 * i)));
        EXPECT_EQ(written, name);
    }
    // Makes sure that each row of the table was met, since a row with an index past 30 would
    // otherwise go unchecked.
    EXPECT_EQ(named, std::size(kDefaultStyleCases));
}

// "Normal" byte for byte: the name, a paragraph exception of istd 0 and eight character modifiers,
// the fonts naming "Helvetica" wherever the font table has it.
TEST(DocDefaultStyles, NormalNamesTheHelveticaFontByItsIndex) {
    // Two positions for the font show that its index is looked up: a fixed number could match one
    // of them but not both.
    for (uint32_t fontsBefore : {12u, 3u}) {
        SCOPED_TRACE(fontsBefore);
        Ref<DOCDocument> document = newDocWithDefaultStyles(fontsBefore);
        const std::vector<std::vector<uint8_t>> slots = writtenStyleSlots(writeDefaultStyleSheet(document.get()));
        ASSERT_EQ(slots.size(), 31u);
        std::vector<uint8_t> expected;
        // The ten words are cbStd and the 18 bytes of base. The fourth is the 2 exceptions in the
        // low bits with a next style of 0 above them, so 0x0002.
        for (uint16_t word : {72, 0, 0xFFF1, 0x0002, 72, 0x040C, 0, 0, 0, 0}) tsr::testing::AppendLE16(expected, word);
        tsr::testing::AppendLE16(expected, 6);
        for (char16_t unit : std::u16string(u"Normal")) tsr::testing::AppendLE16(expected, unit);
        tsr::testing::AppendLE16(expected, 0);
        for (uint16_t word : {2, 0}) tsr::testing::AppendLE16(expected, word);  // paragraph: cbUPX, istd
        // Eight modifiers of 4 bytes, a 2-byte code and a 2-byte operand each, make 32.
        tsr::testing::AppendLE16(expected, 32);
        const uint16_t f = uint16_t(fontsBefore);
        // The last two modifiers carry the font's index. The casts to int are needed because a
        // braced list in a range-for must have a single element type.
        for (uint16_t word : {0x4A43, 22, 0x485F, 0x0401, 0x4A61, 24, 0x486D, 0x0809, 0x4873, 0x0809, 0x4874, 0x0809,
                              0x4A4F, int(f), 0x4A51, int(f)})
            tsr::testing::AppendLE16(expected, word);
        EXPECT_EQ(slots[0], expected);
    }
}

// The table styles' exceptions, the character-only and paragraph-only kinds, and the bulleted-list
// style's spacing, as the reader finds them again.
TEST(DocDefaultStyles, ExceptionsReadBackAsBuilt) {
    Ref<DOCDocument> built = newDocWithDefaultStyles(12);
    const std::vector<uint8_t> sheet = writeDefaultStyleSheet(built.get());
    Ref<DOCDocument> read = make<DOCDocument>();
    // The reader finds the style sheet by the offset and length in the FIB. The stream holds
    // nothing but the sheet, so it starts at 0 and takes up the whole length.
    read->m_pFIB->fcStshf = 0;
    read->m_pFIB->lcbStshf = uint32_t(sheet.size());
    MemoryInputStream in(sheet.data(), uint32_t(sheet.size()));
    ASSERT_TRUE(DocHelper::ReadStyleSheet(&in, read.get()));
    ASSERT_EQ(read->m_pSTDs->count(), 31u);
    for (const DefaultStyleCase& c : kDefaultStyleCases) {
        SCOPED_TRACE(c.istd);
        auto* original = dynamic_cast<DOC_STD*>(built->m_pSTDs->objectAtIndex(c.istd));
        auto* again = dynamic_cast<DOC_STD*>(read->m_pSTDs->objectAtIndex(c.istd));
        ASSERT_TRUE(original);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->m_psName->u16(), std::u16string(c.name));
        EXPECT_EQ(again->stdf->stdfBase->cupx, c.cupxWritten);
        // A numbering style writes its paragraph exception alone, so no character exception is
        // expected back, whatever the built style has.
        EXPECT_TRUE(
            DOC_STD::MatchUPX(again->m_pCharacterUPX.get(), c.stk == 4 ? nullptr : original->m_pCharacterUPX.get()));
        // A character style must come back without the other two exceptions. The checks below
        // would use its null paragraph exception, hence the continue.
        if (c.stk == 2) {
            EXPECT_FALSE(again->m_pParagraphUPX);
            EXPECT_FALSE(again->m_pTableUPX);
            continue;
        }
        ASSERT_TRUE(again->m_pParagraphUPX);
        // The paragraph exception carries the style's own index, which has to agree with the slot
        // it was read from.
        EXPECT_EQ(again->m_pParagraphUPX->m_usParaISTD, c.istd);
        EXPECT_TRUE(again->m_pParagraphUPX->Match(original->m_pParagraphUPX.get()));
        EXPECT_TRUE(DOC_STD::MatchUPX(again->m_pTableUPX.get(), original->m_pTableUPX.get()));
    }
    // Table Grid's table exception: sprmTIstd, then six 8-byte borders behind a size byte; 57 bytes
    // with its cbUPX.
    auto* grid = dynamic_cast<DOC_STD*>(read->m_pSTDs->objectAtIndex(15));
    ASSERT_TRUE(grid && grid->m_pTableUPX);
    // 2 bytes of cbUPX, 4 of sprmTIstd, then a 2-byte code, the size byte and 6 × 8 bytes of
    // borders: 57.
    EXPECT_EQ(grid->m_pTableUPX->GetSize(3), 57u);
    ASSERT_EQ(grid->m_pTableUPX->m_sprms->count(), 2u);
    auto* borders = static_cast<SPRM*>(grid->m_pTableUPX->m_sprms->objectAtIndex(1));
    EXPECT_EQ(borders->m_usOpCode, 0xD613);
    ASSERT_EQ(borders->m_usParamSize, 48u);
    const std::vector<uint8_t> brc = {0x00, 0x00, 0x00, 0xFF, 0x04, 0x01, 0x00, 0x00};
    // Side n occupies bytes 8n to 8n + 7 of the operand, the last one 40 to 47, and the six sides
    // are alike. The size check above has to come first, as it keeps these reads inside the
    // operand.
    for (int side = 0; side < 6; ++side)
        EXPECT_EQ(std::vector<uint8_t>(borders->m_baParam + 8 * side, borders->m_baParam + 8 * side + 8), brc);
}

}  // namespace tsr
