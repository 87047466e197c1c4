// Editing the kept DOC file: paragraph styles and sections, one-character special runs, lists,
// tab stops and tables, on documents built by hand with text from FC 0x800.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper1.h"
#include "engine/formats/doc/DocHelper_Properties.h"
#include "engine/formats/doc/DocOperands.h"
#include "engine/formats/doc/DocPlainText.h"
#include "engine/formats/doc/KeptRecords.h"
#include "engine/formats/doc/ListTables.h"
#include "engine/formats/doc/PieceTable.h"
#include "engine/formats/doc/SPRM.h"
#include "engine/richtext/model/TabStop1.h"
#include "tests/engine/formats/doc/DocEditFixture.h"

namespace {

using namespace tsr_doc_edit;

// The result is the run the document itself holds. Several tests cast the const away to prepare a
// run directly, without going through the setter under test.
const tsr::PX* listsTablesParagraphRun(EditDoc& e, uint32_t cp) { return e.doc->GetPAPXAtOffset(cp, nullptr, nullptr); }

uint16_t listsTablesWord(const tsr::PX* run, uint16_t opCode) {
    // No test expects 0xDEAD, so a value that was never written shows up as a mismatch.
    uint16_t value = 0xDEAD;
    tsr::DocHelper::GetPropertyWORD(run, opCode, &value);
    return value;
}

tsr::TDefTableOperand listsTablesDefinition(const tsr::PX* run) {
    tsr::TDefTableOperand definition;
    const tsr::SPRM* sprm = run ? run->FindSPRM(tsr::sprmTDefTable) : nullptr;
    EXPECT_TRUE(sprm);
    // The failure is already recorded, so an empty operand is returned and the caller's own checks
    // go on without a null dereference.
    if (!sprm) return definition;
    uint8_t* bytes = sprm->GetData();
    EXPECT_TRUE(definition.Read(bytes, sprm->m_usParamSize));
    // GetData hands over a malloc'd buffer that the caller must free, here once the operand has
    // been read from it.
    std::free(bytes);
    return definition;
}

// A missing modifier gives an empty vector, so comparing with the expected bytes fails without a
// separate presence check.
std::vector<uint8_t> listsTablesData(const tsr::PX* run, uint16_t opCode) {
    const tsr::SPRM* sprm = run ? run->FindSPRM(opCode) : nullptr;
    if (!sprm) return {};
    uint8_t* bytes = sprm->GetData();
    std::vector<uint8_t> data(bytes, bytes + sprm->m_usParamSize);
    std::free(bytes);
    return data;
}

// A new row's end at the depth over columns equal cells: in-table flags, the gap, the borders,
// the definition, the table look, preferred widths, autofit, each border colour automatic a
// cell and the default padding, each modifier once and in that order.
void listsTablesExpectNewRowEnd(const tsr::PX* run, uint32_t depth, uint32_t columns) {
    // A fatal failure leaves only this helper. The calling test carries on with its next
    // statement.
    ASSERT_TRUE(run);
    std::vector<uint16_t> expected = {0x2416, 0x6649};
    // The row end is flagged by 0x2417 at depth 1. Deeper rows use 0x244C instead, together with
    // the nested cell flag 0x244B.
    if (depth == 1) {
        expected.push_back(0x2417);
    } else {
        expected.insert(expected.end(), {0x244B, 0x244C});
    }
    expected.insert(expected.end(), {0x9602, 0xD605, 0xD608, 0x740A, 0xD613, 0xF614, 0x3615, 0xF617, 0xF618, 0xD61A,
                                     0xD61B, 0xD61C, 0xD61D, 0xD634, 0xF661});
    std::vector<uint16_t> opCodes;
    for (uint32_t i = 0; i < run->m_pSPRMs->count(); ++i)
        opCodes.push_back(static_cast<const tsr::SPRM*>(run->m_pSPRMs->objectAtIndex(i))->m_usOpCode);
    // Comparing whole vectors catches a missing, repeated or misplaced modifier in one check.
    EXPECT_EQ(opCodes, expected);
    uint32_t itap = 0;
    EXPECT_TRUE(tsr::DocHelper::GetPropertyDWORD(run, 0x6649, &itap));
    EXPECT_EQ(itap, depth);
    EXPECT_EQ(listsTablesWord(run, 0x9602), 108);
    // Single black lines of width 4 all round, in the older and the newer form.
    std::vector<uint8_t> borders80, borders;
    // Six borders of 4 bytes in the older form and 8 in the newer make operands of 24 and 48
    // bytes.
    for (int side = 0; side < 6; ++side) {
        borders80.insert(borders80.end(), {4, 1, 0, 0});
        borders.insert(borders.end(), {0, 0, 0, 0xFF, 4, 1, 0, 0});
    }
    EXPECT_EQ(listsTablesData(run, 0xD605), borders80);
    EXPECT_EQ(listsTablesData(run, 0xD613), borders);
    uint32_t look = 0;
    EXPECT_TRUE(tsr::DocHelper::GetPropertyDWORD(run, 0x740A, &look));
    EXPECT_EQ(look, 0x01E00000u);
    EXPECT_EQ(listsTablesData(run, 0xD634), (std::vector<uint8_t>{0x00, 0x01, 0x0A, 0x03, 0x6C, 0x00}));
    for (uint16_t opCode : {0xF614, 0xF617, 0xF618, 0xF661}) EXPECT_EQ(listsTablesData(run, opCode).size(), 3u);
    std::vector<uint8_t> colors;
    // Four bytes a cell, so these operands must grow and shrink with the row: 8 bytes for two
    // cells, 12 for three.
    for (uint32_t i = 0; i < columns; ++i) colors.insert(colors.end(), {0, 0, 0, 0xFF});
    for (uint16_t opCode : {0xD61A, 0xD61B, 0xD61C, 0xD61D}) EXPECT_EQ(listsTablesData(run, opCode), colors) << opCode;
    const tsr::TDefTableOperand definition = listsTablesDefinition(run);
    // Fatal, because the loop below indexes the cell descriptors up to columns.
    ASSERT_EQ(definition.m_usColumns, columns);
    for (uint32_t i = 0; i < columns; ++i) {
        const auto* cell = static_cast<const tsr::TC80*>(definition.m_pTC80s->objectAtIndex(i));
        EXPECT_EQ(cell->pTcgrf->ftsWidth, 1) << i;  // automatic
        EXPECT_EQ(cell->wWidth, 0) << i;
    }
}

// Puts a style in slot istd. The slots before it that did not exist yet are filled with plain
// objects that are no styles, so a lookup has to cope with them.
void listsTablesAddStyle(EditDoc& e, uint32_t istd, uint16_t sti, uint16_t stk) {
    while (e.doc->m_pSTDs->count() <= istd) e.doc->m_pSTDs->addObject(make<tsr::Object>());
    Ref<tsr::DOC_STD> style = make<tsr::DOC_STD>();
    style->stdf->stdfBase->sti = sti;
    style->stdf->stdfBase->stk = stk;
    e.doc->m_pSTDs->replaceObjectAtIndex(istd, style);
}

}  // namespace

// ---- Styles, sections, special characters, fixed setters ----

TEST(DocEditListsTablesTest, StyleByBuiltInIdOnlyWhenTheFileHoldsOne) {
    EditDoc e(u"aa\rbb\rcc\r", 9);
    // One run covers all three paragraphs, so styling one of them has to split it.
    e.paragraphPages({{{0, 9, 7}}});
    listsTablesAddStyle(e, 15, 0x99, 1);
    struct Case {
        uint16_t sti, istd;
    };
    // Only 0x99 is found through a style in the file, in slot 15 where it was just added. The
    // other ids that resolve do so without any style present, and 0x98 resolves to nothing, which
    // is 0xFFFF.
    const Case cases[] = {{0, 0}, {1, 1}, {9, 9}, {0x41, 10}, {0x69, 11}, {0x6B, 12}, {0x99, 15}, {0x98, 0xFFFF}};
    for (const Case& c : cases) EXPECT_EQ(e.doc->GetISTDFromSTI(c.sti), c.istd) << c.sti;

    // CP 4 is inside the second paragraph, yet the style covers all of it, 3 to 6, and leaves
    // style 7 on both sides.
    e.doc->SetParagraphSTI(4, 1, 1);
    EXPECT_EQ(e.paragraphRuns(), (std::vector<EditRun>{{0, 3, 7}, {3, 6, 1}, {6, 9, 7}}));
    // No style carries 0x98: the paragraphs keep theirs rather than naming style 0xFFFF.
    e.doc->SetParagraphSTI(0, 9, 0x98);
    EXPECT_EQ(e.paragraphRuns(), (std::vector<EditRun>{{0, 3, 7}, {3, 6, 1}, {6, 9, 7}}));
    // The range runs from 7 to 12, past the text's end at 9. Only the last paragraph changes, and
    // it gets slot number 15 rather than the id 0x99.
    e.doc->SetParagraphSTI(7, 5, 0x99);
    EXPECT_EQ(e.paragraphRuns().back(), (EditRun{6, 9, 15}));
}

TEST(DocEditListsTablesTest, SectionSetterTakesEveryOverlappingSection) {
    EditDoc e(std::u16string(24, u'a') + u"\r", 25);
    // Three sections: 0 to 10, 10 to 20 and 20 to 25.
    e.sections({0, 10, 20, 25});
    auto has = [&](uint32_t section) {
        auto* sepx = static_cast<tsr::SEPX*>(e.doc->m_pSections->objectAtIndex(section));
        for (const Ref<tsr::Object>& s : sepx->m_pPRLs->objects())
            if (static_cast<tsr::SPRM*>(s.get())->m_usOpCode == 0x3228) return true;
        return false;
    };
    // Two characters from CP 9 are CPs 9 and 10, one on each side of the first boundary, so both
    // sections take the modifier.
    e.doc->SetSectionRTL(9, 2, true);
    EXPECT_TRUE(has(0));
    EXPECT_TRUE(has(1));
    EXPECT_FALSE(has(2));
    // CP 19 is the last character of section 1 and the range ends at 20, where section 2 starts.
    // Touching a boundary is not overlapping, so section 2 stays without the modifier.
    e.doc->SetSectionPropertyByte(19, 1, 0x3228, 1);
    EXPECT_TRUE(has(1));
    EXPECT_FALSE(has(2));
}

TEST(DocEditListsTablesTest, SpecialCharacterGetsARunOfItsOwn) {
    EditDoc e(std::u16string(9, u'a') + u"\r", 10);
    // CP 4 lies inside the italic run and CP 9 at the end of the plain one, which gives one split
    // in the middle and one at an edge.
    e.characterPages({{{0, 8, kEditItalic}, {8, 10}}});
    tsr::CHPX* run = e.doc->SetupSpecialCharacterProperty(4);
    ASSERT_TRUE(run);
    EXPECT_EQ(e.characterRuns(),
              (std::vector<EditRun>{{0, 4, kEditItalic}, {4, 5, 0x0855}, {5, 8, kEditItalic}, {8, 10}}));
    // The new run holds 0x0855 alone, so the italic of the run it was cut from is not carried
    // over.
    EXPECT_EQ(run->m_pSPRMs->count(), 1u);

    e.doc->SetupFootEndnoteCharacterProperties(9);
    // The plain run 8 to 10 is cut at 9. Its second half starts with 0x0855 and also holds 0x2A48,
    // which the comparison can't show because it sees first modifiers only.
    EXPECT_EQ(e.characterRuns().back(), (EditRun{9, 10, 0x0855}));
    EXPECT_TRUE(e.doc->GetCHPXAtOffset(9, nullptr, nullptr)->FindSPRM(0x2A48));

    // Pages that do not reach the position: nothing changes.
    EditDoc gap(std::u16string(9, u'a') + u"\r", 10);
    // The pages end at CP 5 although the text has ten characters, so CP 7 belongs to no run.
    gap.characterPages({{{0, 5, kEditItalic}}});
    EXPECT_EQ(gap.doc->SetupSpecialCharacterProperty(7), nullptr);
    gap.doc->SetupPictureCharacterProperties(7, 42);
    EXPECT_EQ(gap.characterRuns(), (std::vector<EditRun>{{0, 5, kEditItalic}}));
}

TEST(DocEditListsTablesTest, FixedSettersWriteBothModifiers) {
    EditDoc e(u"aa\rbb\r", 6);
    e.paragraphPages({{{0, 6}}});
    e.characterPages({{{0, 6}}});
    e.doc->SetParagraphRightMargin(0, 1, 300);
    // 0xFE98 is -360 as a signed 16-bit value, an indent to the left of the margin.
    e.doc->SetParagraphFirstLeftIndent(0, 1, 0xFE98);
    // Direction is kept at two levels: 0x2441 on the paragraph run and 0x085A on the character
    // runs below it. Both must stay off the first paragraph, though it shared its runs with the
    // second.
    e.doc->SetParagraphRTL(3, 2, true);
    const tsr::PX* first = listsTablesParagraphRun(e, 0);
    EXPECT_EQ(listsTablesWord(first, 0x845D), 300);
    EXPECT_EQ(listsTablesWord(first, 0x840E), 300);
    EXPECT_EQ(listsTablesWord(first, 0x8460), 0xFE98);
    EXPECT_EQ(listsTablesWord(first, 0x8411), 0xFE98);
    EXPECT_FALSE(first->FindSPRM(0x2441));
    EXPECT_TRUE(listsTablesParagraphRun(e, 3)->FindSPRM(0x2441));
    EXPECT_TRUE(e.doc->GetCHPXAtOffset(3, nullptr, nullptr)->FindSPRM(0x085A));
    EXPECT_FALSE(e.doc->GetCHPXAtOffset(0, nullptr, nullptr)->FindSPRM(0x085A));
}

TEST(DocHelper1Reading, TabCodesFromTheFile) {
    // Codes 5 and 6 have no type of their own and fall back to 0.
    const std::vector<std::pair<uint8_t, int32_t>> jcs{{0, 0}, {1, 1}, {3, 3}, {4, 4}, {5, 0}, {6, 0}};
    for (auto [jc, type] : jcs) EXPECT_EQ(tsr::DocHelper1::TabJCToType(jc), type) << int(jc);
    // The mapping is not one to one: 3 and 4 both give leader 3, and 5 gives the same leader as 1.
    const std::vector<std::pair<uint8_t, int32_t>> tlcs{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {5, 1}, {6, 0}};
    for (auto [tlc, leader] : tlcs) EXPECT_EQ(tsr::DocHelper1::TabLCToLeaderType(tlc), leader) << int(tlc);
    // Converting type 1 to the file's code and back must give 1 again, whatever the code is.
    EXPECT_EQ(tsr::DocHelper1::WRToWrapType(tsr::DocHelper1::WrapTypeToWR(1)), 1);
}

// ---- Lists and tab stops ----

TEST(DocEditListsTablesTest, NewListsTakeTheNextIdAndNineFixedLevels) {
    EditDoc e(u"a\r", 2);
    // The returned index counts from 1, while LFOAt and LSTFAt count from 0, so list 2 is entry 1
    // below. The flag chooses numbers (true) or bullets (false).
    EXPECT_EQ(e.doc->CreateList(false), 1u);
    EXPECT_EQ(e.doc->CreateList(true), 2u);
    EXPECT_EQ(e.doc->m_pListInfo->rgLfo->count(), 2u);
    EXPECT_EQ(e.doc->m_pListInfo->rgLfoData->count(), 2u);
    EXPECT_EQ(e.doc->m_pListNames->GetEntryCount(), 2u);
    EXPECT_EQ(e.doc->m_pListInfo->LFOAt(1)->lsid, 2);
    ASSERT_EQ(e.doc->m_pPlfLst->rgLstf->count(), 2u);
    EXPECT_EQ(e.doc->m_pPlfLst->LSTFAt(1)->lsid, 2u);
    EXPECT_FALSE(e.doc->GetListIsNumbered(1));
    EXPECT_TRUE(e.doc->GetListIsNumbered(2));
    // An index past the last list answers false.
    EXPECT_FALSE(e.doc->GetListIsNumbered(3));

    const auto* bullets = e.doc->m_pPlfLst->LSTFAt(0);
    // Fatal, since levels are indexed below. Levels also count from 0, so index 4 is the fifth.
    ASSERT_EQ(bullets->m_pLVLs->count(), 9u);
    const auto* level4 = static_cast<tsr::LVL*>(bullets->m_pLVLs->objectAtIndex(4));
    EXPECT_EQ(level4->pLvlf->nfc, 23);
    EXPECT_EQ(level4->pXst->rgtchar, (std::vector<char16_t>{u'o'}));
    auto sprmAt = [](tsr::MutableArray* list, uint32_t i) { return static_cast<tsr::SPRM*>(list->objectAtIndex(i)); };
    // Left indent 2160 with a first line at -360 puts the bullet at 1800 and its text at 2160.
    EXPECT_EQ(sprmAt(level4->grpprlPapx.get(), 0)->m_wParam, 2160);
    EXPECT_EQ(sprmAt(level4->grpprlPapx.get(), 1)->m_wParam, 0xFE98);
    const tsr::SPRM* tab = sprmAt(level4->grpprlPapx.get(), 2);
    ASSERT_EQ(tab->m_usParamSize, 5);
    // No tab removed, one added, its position low byte first: 0x0870 is 2160, the same as the left
    // indent, so the text after the bullet lines up with the lines below.
    EXPECT_EQ(std::vector<uint8_t>(tab->m_baParam, tab->m_baParam + 5), (std::vector<uint8_t>{0, 1, 0x70, 0x08, 6}));
    const std::vector<uint16_t> chpx{0x4A4F, 0x4A51, 0x4A5E, 0x286F, 0x6887, 0x4888};
    ASSERT_EQ(level4->grpprlChpx->count(), chpx.size());
    for (size_t i = 0; i < chpx.size(); ++i) EXPECT_EQ(sprmAt(level4->grpprlChpx.get(), i)->m_usOpCode, chpx[i]);
    EXPECT_EQ(sprmAt(level4->grpprlChpx.get(), 0)->m_wParam, 4);

    const auto* numbers = e.doc->m_pPlfLst->LSTFAt(1);
    const auto* level2 = static_cast<tsr::LVL*>(numbers->m_pLVLs->objectAtIndex(2));
    EXPECT_EQ(level2->pLvlf->nfc, 2);
    // Character 2 is no text but the placeholder for the number of level 2, followed by a full
    // stop. rgbxchNums holds its place in the string counted from 1, hence 1.
    EXPECT_EQ(level2->pXst->rgtchar, (std::vector<char16_t>{2, u'.'}));
    EXPECT_EQ(level2->pLvlf->rgbxchNums[0], 1);
    EXPECT_EQ(level2->grpprlChpx->count(), 2u);

    // Each new list also adds an entry to this parallel table, so its count must match the number
    // of lists.
    auto* styles = tsr::cast<tsr::DofrRglstsf>(e.doc->m_pRgdofr->m_pDofrhs->objectAtIndex(0));
    ASSERT_TRUE(styles);
    ASSERT_EQ(styles->rglstsf->count(), 2u);
    EXPECT_EQ(static_cast<tsr::Lstsf*>(styles->rglstsf->objectAtIndex(1))->istdList, 12);
}

// Each paragraph in a run of its own: a bulleted one after a bulleted one joins its list; a
// numbered one after it starts a list; an index already held stays; 0 and "no list" are none.
TEST(DocEditListsTablesTest, ListItemsJoinTheListBesideThemOrStartOne) {
    EditDoc e(u"a\rb\rc\rd\re\rf\r", 12);
    // Each paragraph is a letter and its mark, so paragraphs start at the even CPs.
    e.paragraphPages({{{0, 2, 3}, {2, 4, 3}, {4, 6, 3}, {6, 8, 3}, {8, 10, 3}, {10, 12, 3}}});
    listsTablesAddStyle(e, 30, 0x4000, 1);  // a paragraph style in the bullets' slot; 12 stays empty
    // The first bulleted paragraph finds no list beside it and starts list 1. The second joins it
    // at level 1, and the numbered one can't join bullets, so it starts list 2.
    e.doc->SetParagraphBulleted(0, 1, 0);
    e.doc->SetParagraphBulleted(2, 1, 1);
    e.doc->SetParagraphNumbered(4, 1, 0);
    EXPECT_EQ(listsTablesWord(listsTablesParagraphRun(e, 0), 0x460B), 1);
    EXPECT_EQ(listsTablesWord(listsTablesParagraphRun(e, 2), 0x460B), 1);
    EXPECT_EQ(listsTablesWord(listsTablesParagraphRun(e, 4), 0x460B), 2);
    // Both bulleted paragraphs move to style 30. The numbered one keeps 3, because slot 12 holds
    // only a placeholder and no style.
    EXPECT_EQ(e.paragraphRuns()[1].opCode, 30);
    EXPECT_EQ(e.paragraphRuns()[2].opCode, 3);
    uint8_t level = 0;
    EXPECT_TRUE(tsr::DocHelper::GetPropertyByte(listsTablesParagraphRun(e, 2), 0x260A, &level));
    EXPECT_EQ(level, 1);

    // Written straight into the runs to set up two states: 0xF801 for "no list" at CP 6, and
    // membership of bulleted list 1 at CP 10.
    tsr::DocHelper::SetPropertyWORD(const_cast<tsr::PX*>(listsTablesParagraphRun(e, 6)), 0x460B, 0xF801);
    tsr::DocHelper::SetPropertyWORD(const_cast<tsr::PX*>(listsTablesParagraphRun(e, 10)), 0x460B, 1);
    e.doc->SetParagraphNumbered(6, 1, 0);  // "no list": joins the numbered list before it
    e.doc->SetParagraphNumbered(10, 1, 0);  // keeps its bulleted list
    EXPECT_EQ(listsTablesWord(listsTablesParagraphRun(e, 6), 0x460B), 2);
    EXPECT_EQ(listsTablesWord(listsTablesParagraphRun(e, 10), 0x460B), 1);
    // Neither of the last two calls made a list: one joined list 2 and the other kept list 1.
    EXPECT_EQ(e.doc->m_pListInfo->rgLfo->count(), 2u);

    // CPs 0 to 2 touch the first two paragraphs. The index becomes 0 and the level modifier goes,
    // but the style stays at 30.
    e.doc->SetParagraphNoList(0, 3);
    EXPECT_EQ(listsTablesWord(listsTablesParagraphRun(e, 0), 0x460B), 0);
    EXPECT_FALSE(listsTablesParagraphRun(e, 2)->FindSPRM(0x260A));
    EXPECT_EQ(e.paragraphRuns()[1].opCode, 30);
}

TEST(DocEditListsTablesTest, TabStopsGoOnTheParagraphOnly) {
    EditDoc e(u"aa\rbb\rcc\r", 9);
    e.paragraphPages({{{0, 9}}});
    Ref<tsr::MutableArray> stops = tsr::MutableArray::create();
    auto stop = make<tsr::TabStop1>(false);
    // The position is in inches: 1.25 times 1440 is 1800 twips, or 0x0708, stored as 08 07. Type 3
    // fills the low bits of the last byte, and leader 1 is shifted up by three to give 0x08.
    stop->SetPosition_(1.25);
    stop->SetType_(3);
    stop->SetLeaderType_(1);
    stops->addObject(stop);
    Ref<tsr::Data> operand = tsr::DocHelper1::CreateTabsPapxOperand(stops.get());
    e.doc->SetParagraphTabStops(4, operand.get());
    // CP 4 is in the middle paragraph, so the single run becomes three and only the middle one
    // carries the stops.
    EXPECT_EQ(e.paragraphRuns().size(), 3u);
    const tsr::SPRM* sprm = listsTablesParagraphRun(e, 4)->FindSPRM(0xC60D);
    ASSERT_TRUE(sprm);
    uint8_t* bytes = sprm->GetData();
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + sprm->m_usParamSize),
              (std::vector<uint8_t>{0, 1, 0x08, 0x07, 0x03 | 0x08}));  // 1800 twips, decimal, dots
    std::free(bytes);
    EXPECT_FALSE(listsTablesParagraphRun(e, 0)->FindSPRM(0xC60D));
    EXPECT_FALSE(listsTablesParagraphRun(e, 7)->FindSPRM(0xC60D));
}

// ---- Tables ----

struct TableDoc : EditDoc {
    // Inserting at CP 3 falls exactly between the two paragraph runs but inside the only character
    // run.
    TableDoc() : EditDoc(u"ab\rcd\r", 6) {
        paragraphPages({{{0, 3}, {3, 6}}});
        characterPages({{{0, 6}}});
    }
};

TEST(DocEditListsTablesTest, InsertedTableIsMarksWithCellAndRowEndRuns) {
    for (uint32_t depth : {1u, 2u}) {
        TableDoc e;
        // Two columns and three rows. Each row is one mark per cell plus one for its end, so 3
        // marks a row and 9 in all, taking the main story from 6 to 15 characters.
        e.doc->InsertTable(3, depth, 2, 3);
        // Only depth 1 uses the cell mark 7. Nested cells and row ends are paragraph marks, told
        // apart by their modifiers alone.
        const char16_t mark = depth == 1 ? 7 : 13;
        EXPECT_EQ(e.text(), u"ab\r" + std::u16string(9, mark) + u"cd\r") << depth;
        EXPECT_EQ(e.doc->m_pFIB->ccpText, 15u);
        for (uint32_t cp = 3; cp < 12; ++cp) {
            const tsr::PX* run = listsTablesParagraphRun(e, cp);
            // The marks start at CP 3, so the rows end at 5, 8 and 11.
            const bool rowEnd = (cp - 3) % 3 == 2;
            // Each mark has a run that ends right after it. A shared run would give the cells the
            // row end's modifiers.
            EXPECT_EQ(run->m_fcMax, e.fc(cp + 1)) << cp;
            EXPECT_EQ(bool(run->FindSPRM(depth == 1 ? 0x2417 : 0x244C)), rowEnd) << cp;
            EXPECT_EQ(bool(run->FindSPRM(0x244B)), depth == 2) << cp;
        }
        EXPECT_FALSE(listsTablesParagraphRun(e, 12)->FindSPRM(0x2416));
        // Row 2, counted from 0, starts at 3 + 2 * 3 = 9. Row 4 does not exist and gives the "no
        // table" value.
        EXPECT_EQ(e.doc->FindRowStartOffset(3, depth, 2), 9u);
        EXPECT_EQ(e.doc->GetTableRowColumnCount(9, depth), 2u);
        EXPECT_EQ(e.doc->FindRowStartOffset(3, depth, 4), tsr::DOCDocument::kNoTableOffset);
        const tsr::TDefTableOperand row = listsTablesDefinition(listsTablesParagraphRun(e, 5));
        // The boundaries run from -108 to 8414, a width of 8522 and so 4261 a column: -108 + 4261
        // = 4153, and 4153 + 4261 = 8414.
        EXPECT_EQ(row.m_pXASs, (std::vector<int16_t>{-108, 4153, 8414}));
        for (uint32_t rowEnd : {5u, 8u, 11u}) listsTablesExpectNewRowEnd(listsTablesParagraphRun(e, rowEnd), depth, 2);
    }

    TableDoc lead;
    lead.doc->DoInsertTable(100, 1, 1, 1, true);  // past the story: at its end
    // The last argument puts an ordinary paragraph before the table. That is CP 6, outside the
    // table, and the single cell and its row end follow at 7 and 8.
    EXPECT_EQ(lead.text(), u"ab\rcd\r\r\a\a");
    EXPECT_FALSE(listsTablesParagraphRun(lead, 6)->FindSPRM(0x2416));
    EXPECT_TRUE(listsTablesParagraphRun(lead, 7)->FindSPRM(0x2416));
}

// A file read without pieces (it held no text) keeps what is typed into it in one stretch from
// T: each mark must find its own run, so a row's end is no cell, before a save as after it.
TEST(DocEditListsTablesTest, TableTypedIntoAFileWithoutPiecesEndsItsRow) {
    for (bool unicode : {false, true}) {
        EditDoc e(u"\r", 1, unicode);
        e.paragraphPages({{{0, 1}}});
        e.characterPages({{{0, 1}}});
        // Replaces the piece table that the fixture's constructor set up with an empty one, while
        // the text and its runs stay.
        e.doc->m_pCLX->m_pPCDT->m_pPlcPcd = make<tsr::PLC_PCD>();
        e.doc->InsertTable(0, 1, 2, 1);
        ASSERT_EQ(e.text(), u"\a\a\a\r") << unicode;
        // Checks the layout itself: each character must be where a single stretch from T puts it,
        // in either width.
        for (uint32_t cp = 0; cp < 4; ++cp) EXPECT_EQ(e.doc->GetTextPosition(cp), e.fc(cp)) << unicode << cp;
        // One tab between the two empty cells, then a newline for the row end and one for the
        // paragraph. A row end taken for a cell would change this.
        EXPECT_EQ(tsr::DocPlainText::MainStoryUTF8(e.doc.get()), "\t\n\n") << unicode;
    }
}

TEST(DocEditListsTablesTest, CellWidthsMoveTheBoundariesToTheRight) {
    TableDoc e;
    e.doc->InsertTable(3, 1, 3, 1);
    // Cells are at CPs 3, 4 and 5 and the row end at 6. Width edits change this run in place, so
    // the pointer serves for the whole test.
    tsr::PX* rowEnd = const_cast<tsr::PX*>(listsTablesParagraphRun(e, 6));
    tsr::TDefTableOperand definition = listsTablesDefinition(rowEnd);
    // Round numbers replace the default boundaries. There must be one more boundary than cells, so
    // four for three.
    definition.m_pXASs = {0, 1000, 2000, 3000};
    std::vector<uint8_t> bytes(definition.GetLength());
    definition.Write(bytes.data());
    tsr::DocHelper::SetPropertyData(rowEnd, tsr::sprmTDefTable, bytes.data(), uint16_t(bytes.size()));

    // Cell 1 starts at 1000, so its right edge moves from 2000 to 2500. The edge after it moves by
    // the same 500, from 3000 to 3500, and cell 2 keeps its width.
    e.doc->SetCellWidth(3, 1, 0, 1, 3, 1500);
    EXPECT_EQ(listsTablesDefinition(rowEnd).m_pXASs, (std::vector<int16_t>{0, 1000, 2500, 3500}));
    const tsr::TDefTableOperand widened = listsTablesDefinition(rowEnd);
    auto* cell = static_cast<tsr::TC80*>(widened.m_pTC80s->objectAtIndex(1));
    EXPECT_EQ(cell->wWidth, 1500);
    EXPECT_EQ(cell->pTcgrf->ftsWidth, 3);

    e.doc->SetCellWidth(3, 1, 0, 2, 1, 700);  // not twips: the descriptor only
    EXPECT_EQ(listsTablesDefinition(rowEnd).m_pXASs, (std::vector<int16_t>{0, 1000, 2500, 3500}));
    // The first edge moves from 1000 to 32000, a shift of 31000. That would put the others at
    // 33500 and 34500, so both stop at 32767.
    e.doc->SetCellDisplayedWidth(3, 1, 0, 0, 32000);  // boundaries stop at the 16-bit edge
    EXPECT_EQ(listsTablesDefinition(rowEnd).m_pXASs, (std::vector<int16_t>{0, 32000, 32767, 32767}));
    // The displayed width moves boundaries only. The cell's preferred width stays 0.
    EXPECT_EQ(static_cast<tsr::TC80*>(listsTablesDefinition(rowEnd).m_pTC80s->objectAtIndex(0))->wWidth, 0);

    const std::u16string before = e.text();
    e.doc->SetCellWidth(3, 1, 5, 0, 3, 100);  // no such row
    // The row has cells 0 to 2, so inserting at 9 and deleting 3 both miss and must leave the text
    // alone.
    e.doc->InsertTableCell(3, 1, 0, 9);
    e.doc->DeleteTableCell(3, 1, 0, 3);
    EXPECT_EQ(e.text(), before);
}

TEST(DocEditListsTablesTest, CellsInsertedAndDeletedMakeEqualColumns) {
    TableDoc e;
    e.doc->InsertTable(3, 1, 2, 2);
    // Row 1 starts at CP 6. With a third cell it has four marks, and its end moves from 8 to 9.
    e.doc->InsertTableCell(3, 1, 1, 0);
    EXPECT_EQ(e.doc->GetTableRowColumnCount(e.doc->FindRowStartOffset(3, 1, 1), 1), 3u);
    // The width 8522 does not divide by three. The first two columns get 2840 each and the last
    // takes the rest, 2842, so the row still ends at 8414.
    EXPECT_EQ(listsTablesDefinition(listsTablesParagraphRun(e, 9)).m_pXASs,
              (std::vector<int16_t>{-108, 2732, 5572, 8414}));
    // The row end is set up again for three cells, not given a second copy of anything.
    listsTablesExpectNewRowEnd(listsTablesParagraphRun(e, 9), 1, 3);
    e.doc->DeleteTableCell(3, 1, 1, 2);
    EXPECT_EQ(e.doc->GetTableRowColumnCount(6, 1), 2u);
    EXPECT_EQ(listsTablesDefinition(listsTablesParagraphRun(e, 8)).m_pXASs, (std::vector<int16_t>{-108, 4153, 8414}));
    listsTablesExpectNewRowEnd(listsTablesParagraphRun(e, 8), 1, 2);
    // One mark came and one went, so the count is the 6 original characters plus the 6 marks of a
    // two by two table.
    EXPECT_EQ(e.doc->m_pFIB->ccpText, 12u);
}

TEST(DocEditListsTablesTest, RowsInsertedCopyTheirNeighboursBoundaries) {
    TableDoc e;
    e.doc->InsertTable(3, 1, 2, 2);
    // The first boundary pair becomes -108 and 892, and the far edge follows by the same -3261,
    // from 8414 to 5153.
    e.doc->SetCellWidth(3, 1, 0, 0, 3, 1000);
    e.doc->InsertTableRow(3, 1, 0, 2);
    // Two added rows make four, and row 3 starts at 3 + 3 * 3 = 12.
    EXPECT_EQ(e.doc->FindRowStartOffset(3, 1, 3), 12u);
    EXPECT_EQ(listsTablesDefinition(listsTablesParagraphRun(e, 5)).m_pXASs, (std::vector<int16_t>{-108, 892, 5153}));
    e.doc->DeleteTableRow(3, 1, 0);
    // With one row deleted, only rows 0 to 2 are left.
    EXPECT_EQ(e.doc->FindRowStartOffset(3, 1, 3), tsr::DOCDocument::kNoTableOffset);
    e.doc->SetRowHeight(3, 1, 1, -400);
    e.doc->SetTableRTL(3, 1, 2, true);
    // A negative height is kept as its 16-bit pattern: -400 reads back as 0xFE70.
    EXPECT_EQ(listsTablesWord(listsTablesParagraphRun(e, 8), 0x9407), uint16_t(-400));
    EXPECT_EQ(listsTablesWord(listsTablesParagraphRun(e, 5), 0x560B), 1);
    EXPECT_EQ(listsTablesWord(listsTablesParagraphRun(e, 8), 0x560B), 1);
    // Removes all three remaining rows, leaving exactly the text from before the first insertion.
    e.doc->DeleteTable(3, 1, 2);
    EXPECT_EQ(e.text(), u"ab\rcd\r");
}

namespace {

// The cell shading a row end holds under the modifier; false when it holds none.
bool listsTablesShading(const tsr::PX* rowEnd, uint16_t opCode, tsr::DefTableShdOperand* shading) {
    const tsr::SPRM* sprm = rowEnd ? rowEnd->FindSPRM(opCode) : nullptr;
    if (!sprm) return false;
    uint8_t* bytes = sprm->GetData();
    shading->Read(bytes, sprm->m_usParamSize);
    std::free(bytes);
    return true;
}

}  // namespace

TEST(DocEditListsTablesTest, CellBackgroundIsStoredPerCell) {
    TableDoc e;
    e.doc->InsertTable(3, 1, 3, 1);
    e.doc->SetCellBackgroundColor(3, 1, 0, 1, 0xFF000000);
    // Index 7 is past the row's three cells. As the checks below show, the white lands on cell 0
    // and cell 2 stays automatic.
    e.doc->SetCellBackgroundColor(3, 1, 0, 7, 0xFFFFFF00);
    tsr::DefTableShdOperand shading;
    ASSERT_TRUE(listsTablesShading(listsTablesParagraphRun(e, 6), 0xD670, &shading));
    ASSERT_EQ(shading.m_pShds->count(), 3u);
    auto shd = [&](uint32_t i) { return static_cast<tsr::Shd*>(shading.m_pShds->objectAtIndex(i)); };
    EXPECT_EQ(shd(0)->cvBack, 0xFFFFFFu);
    EXPECT_EQ(shd(1)->cvFore, 0u);
    // The stored colour has its bytes the other way round: the top byte 0xFF of the argument ends
    // up lowest, and the argument's own lowest byte is dropped.
    EXPECT_EQ(shd(1)->cvBack, 0x000000FFu);
    EXPECT_EQ(shd(2)->cvBack, 0xFF000000u);
    EXPECT_EQ(shd(2)->cvFore, 0xFF000000u);
}

// A row end that carries the older shading modifier beside the raw one, as LibreOffice writes it,
// gets the new colour in both: LibreOffice reads the older one.
TEST(DocEditListsTablesTest, CellBackgroundAlsoGoesToTheOlderShadingOfTheRow) {
    TableDoc e;
    e.doc->InsertTable(3, 1, 2, 1);
    tsr::PX* rowEnd = const_cast<tsr::PX*>(listsTablesParagraphRun(e, 5));
    // A single ten-byte entry for a row of two cells, so colouring cell 1 has to extend the older
    // operand to two entries.
    const uint8_t autoShd[] = {0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0};
    tsr::DocHelper::SetPropertyData(rowEnd, 0xD612, autoShd, sizeof autoShd);
    e.doc->SetCellBackgroundColor(3, 1, 0, 1, 0xFF0000FF);
    for (const uint16_t opCode : {uint16_t(0xD612), uint16_t(0xD670)}) {
        SCOPED_TRACE(opCode);
        tsr::DefTableShdOperand shading;
        ASSERT_TRUE(listsTablesShading(rowEnd, opCode, &shading));
        ASSERT_EQ(shading.m_pShds->count(), 2u);
        EXPECT_EQ(static_cast<tsr::Shd*>(shading.m_pShds->objectAtIndex(1))->cvBack, 0x000000FFu);
    }
    // A row without the older modifier does not get one.
    e.doc->InsertTable(3, 1, 2, 1);
    // The second table goes in at CP 3, ahead of the first, so CP 5 is now the end of a new row
    // that never had the older modifier.
    e.doc->SetCellBackgroundColor(3, 1, 0, 0, 0xFF0000FF);
    EXPECT_FALSE(listsTablesParagraphRun(e, 5)->FindSPRM(0xD612));
}

// An outer row of two cells whose first cell holds a nested row of two cells. Cell columns are
// counted by body cell marks only, so the nested row's end is looked for among the outer row's
// marks: its properties land on the outer row's end.
TEST(DocEditListsTablesTest, NestedRowEndIsFoundAmongTheOuterRowsMarks) {
    EditDoc e(u"a\rb\r\r\ac\a\ax\r", 11);
    // The nested cells are 0 to 2 and 2 to 4, and the nested row ends at 4. The outer cells close
    // at 5 and 7, the outer row ends at 8, and the last run is body text.
    e.paragraphPages({{{0, 2, 0, 2}, {2, 4, 0, 2}, {4, 5, 0, 2}, {5, 6, 0, 1}, {6, 8, 0, 1}, {8, 9, 0, 1}, {9, 11}}});
    tsr::PX* innerEnd = const_cast<tsr::PX*>(listsTablesParagraphRun(e, 4));
    // The fixture sets only the in-table flag and the level, so the cell and row-end flags are
    // added here. Without them, nothing would tell the nested marks from ordinary paragraphs.
    for (uint32_t cp : {0u, 2u})
        tsr::DocHelper::SetPropertyByte(const_cast<tsr::PX*>(listsTablesParagraphRun(e, cp)), kEditInnerCell, 1);
    tsr::DocHelper::SetPropertyByte(innerEnd, 0x244C, 1);
    tsr::DocHelper::SetPropertyByte(const_cast<tsr::PX*>(listsTablesParagraphRun(e, 8)), 0x2417, 1);

    EXPECT_EQ(e.doc->GetTableRowColumnCount(0, 2), 2u);
    EXPECT_EQ(e.doc->GetTableRowColumnCount(0, 1), 2u);
    EXPECT_EQ(e.doc->FindColStartOffset(0, 2), 8u);  // the outer row's end, not 4
    e.doc->SetRowHeight(0, 2, 0, 500);
    EXPECT_FALSE(innerEnd->FindSPRM(0x9407));
    EXPECT_TRUE(listsTablesParagraphRun(e, 8)->FindSPRM(0x9407));
}
