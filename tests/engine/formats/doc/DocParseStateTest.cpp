// The conversion's reading state (run cursors, fields, list numbering, picture characters) and
// the routines beside it: row-end properties, text statistics, group-child anchors, identifiers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/officeart/OfficeArtShapes.h"
#include "engine/formats/doc/DocHelper_Conversion.h"
#include "engine/formats/doc/DocOperands.h"
#include "engine/formats/doc/DocParseState.h"
#include "engine/formats/doc/PAP.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/richtext/model/FloatingItem.h"
#include "tests/engine/formats/doc/DocEditFixture.h"

namespace {

using tsr::make;
using tsr::Ref;
using tsr_doc_edit::EditDoc;

}  // namespace

// Begin, begin, separator, end, end: the separator is the inner field's, the first end closes
// only it, and the second hands out the outer field with its one child.
TEST(DocParseStateTest, NestedFieldsPairUp) {
    // The field calls work without a document. With no field open, an end returns null and a
    // separator changes nothing, so a stray mark in the text starts no field.
    tsr::DocParseState state(nullptr);
    EXPECT_FALSE(state.EndField(0));
    state.FieldSeparator(0);
    EXPECT_FALSE(state.ParsingField());

    state.StartField(1);
    state.AppendFieldCharacter(u'A');
    state.StartField(2);
    state.AppendFieldCharacter(u'B');
    // This asks about the outermost field. It has no separator yet, so its data part is still
    // being read, however many fields are open inside it.
    EXPECT_TRUE(state.ParsingTopLevelFieldData());
    state.FieldSeparator(3);
    EXPECT_TRUE(state.ParsingTopLevelFieldData());
    // m_pCurrentField stays the outermost field while the chain is open, and its ParsingFieldData
    // answers for the innermost open one. The separator at 3 took the inner field past its data,
    // so this is false while the top-level answer above is still true.
    EXPECT_FALSE(state.m_pCurrentField->ParsingFieldData());
    // Null means that an inner field closed. The caller is handed a field when the outermost one
    // ends and reaches the inner ones through m_pSubFields.
    EXPECT_FALSE(state.EndField(4));
    EXPECT_TRUE(state.ParsingField());
    EXPECT_TRUE(state.m_pCurrentField->ParsingFieldData());
    state.FieldSeparator(5);
    EXPECT_FALSE(state.ParsingTopLevelFieldData());
    Ref<tsr::DocParseField> outer = state.EndField(6);
    ASSERT_TRUE(outer);
    EXPECT_FALSE(state.ParsingField());
    EXPECT_EQ(outer->m_ulStart, 1u);
    EXPECT_EQ(outer->m_ulSeparator, 5u);
    EXPECT_EQ(outer->m_ulEnd, 6u);
    // B arrived while the inner field was open, so it went to that field's data and is absent
    // here.
    EXPECT_EQ(outer->m_psFieldData->view(), u"A");
    ASSERT_EQ(outer->m_pSubFields->count(), 1u);
    const auto* inner = static_cast<tsr::DocParseField*>(outer->m_pSubFields->objectAtIndex(0));
    EXPECT_EQ(inner->m_ulStart, 2u);
    EXPECT_EQ(inner->m_ulSeparator, 3u);
    EXPECT_EQ(inner->m_ulEnd, 4u);
    EXPECT_EQ(inner->m_psFieldData->view(), u"B");
    // The link to the open subfield is cleared when that subfield closes. Otherwise the separator
    // at 5 would have gone to the closed inner field instead of the outer one.
    EXPECT_EQ(outer->m_pCurrentSubField, nullptr);
}

// A file nesting fields far past the cap: the tracked chain stops at the cap, the untracked
// begins' separators and ends are absorbed, and the outermost field still closes at its own end.
TEST(DocParseStateTest, FieldsPastTheNestingCapAreCountedNotKept) {
    constexpr uint32_t kDepth = 100000;
    tsr::DocParseState state(nullptr);
    for (uint32_t i = 0; i < kDepth; ++i) state.StartField(i);
    // Starts beyond the cap add nothing to the chain, so its length, and the depth of any walk
    // along it, stays bounded by the constant and not by the file.
    EXPECT_EQ(state.m_pCurrentField->OpenDepth(), tsr::DocParseState::kMostNestedFields);
    state.FieldSeparator(kDepth);
    // The separator belongs to the innermost begin, which is untracked. Had it reached the deepest
    // tracked field, that field would have left its data part and this would be false.
    EXPECT_TRUE(state.m_pCurrentField->ParsingFieldData());
    // ASSERT ends the test at the first end that hands out a field, where EXPECT could print close
    // to 100000 failures. One end is held back for the outermost field.
    for (uint32_t i = 1; i < kDepth; ++i) ASSERT_FALSE(state.EndField(kDepth + i)) << i;
    EXPECT_TRUE(state.ParsingField());
    Ref<tsr::DocParseField> outer = state.EndField(2 * kDepth);
    ASSERT_TRUE(outer);
    EXPECT_EQ(outer->m_ulEnd, 2 * kDepth);
    // The deepest tracked field ended with the cap's last untracked end absorbed before it.
    const tsr::DocParseField* field = outer.get();
    // The outermost field is the first of the chain, so one step fewer than the cap leads to the
    // deepest tracked field. Starts were numbered from 0, which makes its start the cap less one.
    for (uint32_t i = 1; i < tsr::DocParseState::kMostNestedFields; ++i)
        field = static_cast<const tsr::DocParseField*>(field->m_pSubFields->objectAtIndex(0));
    EXPECT_EQ(field->m_ulStart, tsr::DocParseState::kMostNestedFields - 1);
    // The first kDepth minus cap ends are absorbed, and the next one closes the deepest tracked
    // field. Were the cap 10, ends 1 to 99990 would be absorbed and end 99991 would close it, at
    // position 199991.
    EXPECT_EQ(field->m_ulEnd, kDepth + (kDepth - tsr::DocParseState::kMostNestedFields) + 1);
}

// The next number is one more than the last number registered for the level. Going back in time,
// an entry of another level at or below restartLimit that comes first restarts the count at 1, and
// entries of other levels above the limit are passed over.
TEST(DocParseStateTest, ListNumbersFromTheHistory) {
    struct Case {
        const char* name;
        std::vector<std::pair<uint32_t, uint32_t>> history;
        uint32_t level;
        uint8_t restartLimit;
        uint32_t expected;
    };
    // History entries are {level, number}, oldest first. In the second case level 1 lies above the
    // limit 0 and is passed over, so level 0 continues from 3 to 4. In the third, level 0 is
    // within the limit and comes after level 1's entry, so level 1 begins again at 1.
    const Case cases[] = {
        {"empty", {}, 0, 0, 1},
        {"same level after a deeper one", {{0, 3}, {1, 0}}, 0, 0, 4},
        {"after a shallower one within the limit", {{1, 2}, {0, 0}}, 1, 0, 1},
        {"shallower one above the limit is skipped", {{1, 2}, {2, 0}}, 1, 1, 3},
        {"only other levels above the limit", {{3, 2}}, 1, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new state for each case, because registered numbers stay in the history and would
        // change the next answer.
        tsr::DocParseState state(nullptr);
        for (const auto& [level, number] : c.history) state.RegisterListNumber(level, number);
        EXPECT_EQ(state.GetNextNumberForListLevel(c.level, c.restartLimit), c.expected);
    }
}

// A hostile file of many list paragraphs whose levels do not restart: each question looks at no
// more levels than a list has, however many items came before it.
TEST(DocParseStateTest, ListNumbersCostTheSameHoweverLongTheHistory) {
    tsr::DocParseState state(nullptr);
    constexpr uint32_t kItems = 200000;
    state.RegisterListNumber(2, 7);
    for (uint32_t i = 0; i < kItems; ++i) {
        state.RegisterListNumber(8, i);
        // Level 8 is above the limit 1, so its entries never restart level 2, and the answer stays
        // 7 + 1 = 8 although nothing is registered for level 2 in the loop.
        EXPECT_EQ(state.GetNextNumberForListLevel(2, 1), 8u);
    }
    // Level 3 has no entry at all, so its first number is 1.
    EXPECT_EQ(state.GetNextNumberForListLevel(3, 8), 1u);
    state.RegisterListNumber(1, 0);
    // The same history gives two answers. Level 1 is the newest entry: with a limit of 1 it
    // restarts level 2 at 1, and with a limit of 0 it is passed over and level 2 continues at 8.
    EXPECT_EQ(state.GetNextNumberForListLevel(2, 1), 1u);
    EXPECT_EQ(state.GetNextNumberForListLevel(2, 0), 8u);
    // The questions are the kItems of the loop and the three after it, each allowed one look per
    // level. Counting looks instead of measuring time keeps the result independent of the machine.
    EXPECT_LE(state.m_listHistory.LevelsLookedAt(),
              uint64_t(kItems + 3) * tsr::DocPlainText::ListLevelHistory::kLevels);
}

TEST(DocParseStateTest, ListInfosCountParagraphsPerLevel) {
    tsr::DocParseState state(nullptr);
    // The id finds an existing info before a new one is made. A second info for the same list
    // would start its counts over.
    tsr::CurrentListInfo* list = state.GetOrCreateListInfo(77);
    EXPECT_EQ(state.GetOrCreateListInfo(77), list);
    EXPECT_EQ(state.m_pListInfos->count(), 1u);
    EXPECT_EQ(list->GetParagraphNumberForLevel(0, 5), 5u);
    // A level's first paragraph is given the start number and later ones 0, so the return value is
    // not a running number. The running count is kept in m_uiNumber.
    EXPECT_EQ(list->GetParagraphNumberForLevel(0, 5), 0u);
    EXPECT_EQ(list->GetParagraphNumberForLevel(1, 3), 3u);
    EXPECT_EQ(list->GetParagraphNumberForLevel(0, 5), 0u);
    ASSERT_EQ(list->m_pLevelInfo->count(), 2u);
    // Three paragraphs at level 0 take the count from 5 through 6 to 7. Level 1 stands at 0 once a
    // level 0 paragraph has followed it, so a shallower paragraph leaves no count behind in the
    // deeper level.
    EXPECT_EQ(static_cast<tsr::ListLevelInfo*>(list->m_pLevelInfo->objectAtIndex(0))->m_uiNumber, 7u);
    EXPECT_EQ(static_cast<tsr::ListLevelInfo*>(list->m_pLevelInfo->objectAtIndex(1))->m_uiNumber, 0u);

    // The index follows the nearest earlier info of the same level unless a shallower one lies
    // between.
    tsr::DocParseState stack(nullptr);
    // Puts an info with a preset index on top of the stack. The index of a new info is what
    // SetupCurrentListInfoIndex is to fill in, so those infos are pushed with 0.
    auto push = [&](uint32_t level, uint32_t index) {
        Ref<tsr::CurrentListInfo> info = make<tsr::CurrentListInfo>(int32_t(level), level);
        info->m_uiIndex_ = index;
        stack.SetCurrentListInfo(info.get());
        return info;
    };
    push(1, 4);
    push(2, 9);
    Ref<tsr::CurrentListInfo> same = push(1, 0);
    tsr::DocHelper::SetupCurrentListInfoIndex(&stack, same.get());
    // The walk back passes the level 2 info, which is deeper, and stops at the first level 1 info:
    // 4 + 1 = 5.
    EXPECT_EQ(same->m_uiIndex_, 5u);
    push(0, 0);
    Ref<tsr::CurrentListInfo> behindShallower = push(1, 0);
    tsr::DocHelper::SetupCurrentListInfoIndex(&stack, behindShallower.get());
    // The level 0 info is met before any earlier level 1 info, so the numbering does not continue
    // and the index keeps its 0.
    EXPECT_EQ(behindShallower->m_uiIndex_, 0u);
    stack.ReplaceCurrentListInfo(same.get());
    EXPECT_EQ(stack.GetCurrentListInfo(), same.get());
    // Five infos were pushed, and a replacement takes the place of the top one instead of adding a
    // sixth.
    EXPECT_EQ(stack.m_pListInfos->count(), 5u);
    stack.EmptyListInfoStack();
    EXPECT_EQ(stack.GetCurrentListInfo(), nullptr);
}

TEST(DocParseStateTest, SpecialCharacterPictureInfo) {
    Ref<tsr::CHPX> run = make<tsr::CHPX>(0u, 2u);
    run->m_pSPRMs->addObject(tsr::SPRM::initWithDWord(0x6A03, 256));
    run->m_pSPRMs->addObject(tsr::SPRM::initWithByte(0x0806, 1));
    // The starting values are chosen to show what is written: 9 must give way to 256, while fOle2
    // starts true so that a run without its modifier can be seen to leave it alone.
    uint32_t location = 9;
    bool fData = false, fOle2 = true, deleted = false;
    // The return value is separate from the outputs: it is false here although the location and
    // fData have been filled from the run.
    EXPECT_FALSE(tsr::DocHelper::GetSpecialCharacterPictureInfo(run.get(), &location, &fData, &fOle2, &deleted));
    EXPECT_EQ(location, 256u);
    EXPECT_TRUE(fData);
    EXPECT_TRUE(fOle2);  // left as it was
    EXPECT_FALSE(deleted);
    run->m_pSPRMs->addObject(tsr::SPRM::initWithByte(0x0855, 1));
    run->m_pSPRMs->addObject(tsr::SPRM::initWithByte(0x080A, 0));
    run->m_pSPRMs->addObject(tsr::SPRM::initWithWord(0x4863, 3));
    // With the three added modifiers the result turns true, fOle2 is written as false and deleted
    // as true. The location and fData come from the modifiers already there.
    EXPECT_TRUE(tsr::DocHelper::GetSpecialCharacterPictureInfo(run.get(), &location, &fData, &fOle2, &deleted));
    EXPECT_FALSE(fOle2);
    EXPECT_TRUE(deleted);
    // Each output may be null when a caller needs nothing but the answer.
    EXPECT_TRUE(tsr::DocHelper::GetSpecialCharacterPictureInfo(run.get(), nullptr, nullptr, nullptr, nullptr));
}

// The runs are handed out one per paragraph from the one holding the start CP; past the last a
// default paragraph stays in the holder and the index still advances.
TEST(DocParseStateTest, NewPAPConsumesRunsInOrder) {
    EditDoc e(u"aaaa\rbbbb\rcccc\r", 15);
    e.paragraphPages({{{0, 5, 3}, {5, 10, 0, 1}, {10, 15, 4}}});
    e.characterPages({{{0, 7}, {7, 15}}});
    tsr::DocParseState state(e.doc.get());
    // CP 6 lies in the second paragraph run, 5 to 10, and in the first character run, 0 to 7, so
    // the two cursors start at 1 and 0.
    state.Setup(0, 6, e.doc->m_pPlcspaMom.get());
    EXPECT_EQ(state.m_uiPAPXIndex, 1u);
    EXPECT_EQ(state.m_uiCHPXIndex, 0u);
    Ref<tsr::ObjectRef> holder = make<tsr::ObjectRef>();
    tsr::PAPX* second = tsr::DocHelper::NewPAP(e.doc.get(), holder.get(), &state);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->m_fcMin, e.fc(5));
    // Held, so that the properties made later cannot take its address once it is freed.
    Ref<tsr::PAP> pap = tsr::cast<tsr::PAP>(holder->Object());
    ASSERT_TRUE(pap);
    EXPECT_EQ(pap->m_fInTable, 1);
    tsr::PAPX* third = tsr::DocHelper::NewPAP(e.doc.get(), holder.get(), &state);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->m_fcMin, e.fc(10));
    EXPECT_EQ(tsr::DocHelper::NewPAP(e.doc.get(), holder.get(), &state), nullptr);
    // Three calls moved the cursor from 1 to 4, one past the count of runs. Code that indexes with
    // it has to check the bound first.
    EXPECT_EQ(state.m_uiPAPXIndex, 4u);
    auto* fresh = tsr::cast<tsr::PAP>(holder->Object());
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, pap.get());
    // The holder has a new object with default values. Had the earlier one been kept, the table
    // flag of the second paragraph would carry over to text that has no run.
    EXPECT_EQ(fresh->m_fInTable, 0);

    // A position outside all runs gives 0, the same as a hit in the first run. The two setup calls
    // below tell the cases apart by their bool result.
    EXPECT_EQ(tsr::DocParseState::FindPXIndex(e.fc(100), state.GetPAPXs(nullptr)), 0u);
    EXPECT_TRUE(tsr::DocHelper::SetupDocParseStateForCHPX(e.doc.get(), &state, e.fc(8)));
    EXPECT_EQ(state.m_uiCHPXIndex, 1u);
    // When no run holds the position the call fails and the cursor stays where it was, at 4.
    EXPECT_FALSE(tsr::DocHelper::SetupDocParseStateForPAPX(e.doc.get(), &state, e.fc(100)));
    EXPECT_EQ(state.m_uiPAPXIndex, 4u);
}

// ---- Row ends, statistics, anchors, identifiers ----

namespace {

// Lists the modifiers in stored order with repeats kept, so a comparison notices a changed order
// or a modifier added twice.
std::vector<uint16_t> rowEndOpCodes(const tsr::PX* run) {
    std::vector<uint16_t> out;
    for (const Ref<tsr::Object>& entry : run->m_pSPRMs->objects())
        out.push_back(static_cast<tsr::SPRM*>(entry.get())->m_usOpCode);
    return out;
}

}  // namespace

// A row end is described by a fixed sequence of modifiers on the paragraph run. The nesting depth
// decides which end marks it has, and the cell count the size of the per-cell operands.
TEST(DocRowEndTest, ThreeCellsAtDepthOneAndTwo) {
    const std::vector<uint16_t> depthOne = {0x2416, 0x6649, 0x2417, 0x9602, 0xD605, 0xD608, 0x740A, 0xD613, 0xF614,
                                            0x3615, 0xF617, 0xF618, 0xD61A, 0xD61B, 0xD61C, 0xD61D, 0xD634, 0xF661};
    Ref<tsr::PAPX> run = make<tsr::PAPX>(0u, 2u);
    tsr::DocHelper::SetupRowEndParagraphProperties1(run.get(), 1, 3);
    EXPECT_EQ(rowEndOpCodes(run.get()), depthOne);
    // Again on the same run: each modifier replaced in place.
    tsr::DocHelper::SetupRowEndParagraphProperties1(run.get(), 1, 3);
    EXPECT_EQ(rowEndOpCodes(run.get()), depthOne);

    const tsr::SPRM* definition = run->FindSPRM(tsr::sprmTDefTable);
    ASSERT_TRUE(definition);
    tsr::TDefTableOperand table;
    ASSERT_TRUE(table.Read(definition->m_baParam, definition->m_usParamSize));
    // Three cells need four boundaries. The first is -108, the 108 twips of padding to the left of
    // the text edge, and the widths are 2840, 2840 and 2842, so the last cell takes up the
    // remainder.
    EXPECT_EQ(table.m_pXASs, (std::vector<int16_t>{-108, 2732, 5572, 8414}));
    for (const Ref<tsr::Object>& cell : table.m_pTC80s->objects())
        EXPECT_EQ(static_cast<tsr::TC80*>(cell.get())->pTcgrf->ftsWidth, 1);
    EXPECT_EQ(run->FindSPRM(0x6649)->m_dwParam, 1u);
    EXPECT_EQ(run->FindSPRM(0x740A)->m_dwParam, 0x01E00000u);
    EXPECT_EQ(run->FindSPRM(0xD61A)->m_usParamSize, 12u);
    const tsr::SPRM* padding = run->FindSPRM(0xD634);
    // The last two bytes are the width, low byte first: 0x006C is 108. The third byte selects the
    // sides, and 0x0A joins the 0x02 and 0x08 that appear separately when the two margins differ.
    EXPECT_EQ(std::vector<uint8_t>(padding->m_baParam, padding->m_baParam + padding->m_usParamSize),
              (std::vector<uint8_t>{0x00, 0x01, 0x0A, 0x03, 0x6C, 0x00}));
    EXPECT_EQ(run->FindSPRM(0x9602)->m_wParam, 108);

    Ref<tsr::PAPX> nested = make<tsr::PAPX>(0u, 2u);
    tsr::DocHelper::SetupRowEndParagraphProperties1(nested.get(), 2, 3);
    EXPECT_FALSE(nested->FindSPRM(0x2417));
    EXPECT_TRUE(nested->FindSPRM(0x244B));
    EXPECT_TRUE(nested->FindSPRM(0x244C));
    EXPECT_EQ(nested->FindSPRM(0x6649)->m_dwParam, 2u);
    // At depth two 0x2417 gives way to the pair 0x244B and 0x244C, one modifier more in total.
    EXPECT_EQ(rowEndOpCodes(nested.get()).size(), depthOne.size() + 1);

    // A row that stands where its table does: its cells from the first boundary, their widths,
    // and margins of two widths as two padding modifiers in the one's place; set again with equal
    // margins, one modifier there again.
    tsr::DocHelper::RowEdgeTwips edge;
    edge.firstBoundary = -1008;
    edge.leftPadding = 288;
    edge.rightPadding = 144;
    // Each boundary is the one before it plus a width: -1008 + 4320 = 3312, then 4312 and 6312.
    edge.widths = {4320, 1000, 2000};
    Ref<tsr::PAPX> placed = make<tsr::PAPX>(0u, 2u);
    tsr::DocHelper::SetupRowEndParagraphProperties1(placed.get(), 1, 3, edge);
    std::vector<uint16_t> twoPaddings = depthOne;
    // The second padding modifier stands directly beside the first, so the rest of the order is
    // unchanged.
    twoPaddings.insert(std::find(twoPaddings.begin(), twoPaddings.end(), 0xD634), 0xD634);
    EXPECT_EQ(rowEndOpCodes(placed.get()), twoPaddings);
    const tsr::SPRM* placedDefinition = placed->FindSPRM(tsr::sprmTDefTable);
    ASSERT_TRUE(placedDefinition);
    tsr::TDefTableOperand placedTable;
    ASSERT_TRUE(placedTable.Read(placedDefinition->m_baParam, placedDefinition->m_usParamSize));
    EXPECT_EQ(placedTable.m_pXASs, (std::vector<int16_t>{-1008, 3312, 4312, 6312}));
    std::vector<std::vector<uint8_t>> paddings;
    // FindSPRM returns a single modifier, so the list is walked to collect both. Their widths are
    // 0x0120 = 288 for the left side and 0x0090 = 144 for the right.
    for (const Ref<tsr::Object>& entry : placed->m_pSPRMs->objects())
        if (const auto* sprm = static_cast<tsr::SPRM*>(entry.get()); sprm->m_usOpCode == 0xD634)
            paddings.emplace_back(sprm->m_baParam, sprm->m_baParam + sprm->m_usParamSize);
    EXPECT_EQ(paddings, (std::vector<std::vector<uint8_t>>{{0x00, 0x01, 0x02, 0x03, 0x20, 0x01},
                                                           {0x00, 0x01, 0x08, 0x03, 0x90, 0x00}}));
    EXPECT_EQ(placed->FindSPRM(0x9602)->m_wParam, 288);
    tsr::DocHelper::SetupRowEndParagraphProperties1(placed.get(), 1, 3);
    // Going back to one padding has to remove the second modifier as well as rewrite the first. A
    // leftover would still set the right side to 144.
    EXPECT_EQ(rowEndOpCodes(placed.get()), depthOne);
}

TEST(DocTextStatsTest, WordsCharactersSpacesParagraphs) {
    struct Case {
        const char* name;
        std::u16string text;
        bool unicode;
        uint32_t words, characters, spaces, paragraphs;
    };
    // CR LF counts as one space and one paragraph break. A carriage return is a space too, so
    // three blanks and a return give 4, yet a paragraph without characters is not counted. The
    // no-break space is a character and joins y and z into one word, and a last paragraph counts
    // without a closing mark.
    const Case cases[] = {
        {"a b", u"a b", false, 2, 2, 1, 1},
        {"CR LF", u"a\r\nb", false, 2, 2, 1, 2},
        {"empty", u"", false, 0, 0, 0, 0},
        {"only spaces", u"   \r", false, 0, 0, 4, 0},
        {"16-bit em space and no-break space", u"x\u2003y\u00A0z\r", true, 2, 4, 2, 1},
        {"special characters count", u"\x01\x13 b", true, 2, 3, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes;
        for (char16_t ch : c.text) {
            bytes.push_back(uint8_t(ch));
            // Wide text is stored low byte first. The length passed below is in characters, not
            // bytes, for both widths.
            if (c.unicode) bytes.push_back(uint8_t(ch >> 8));
        }
        // The 9s show that each total is set and not added to. The line count is written as well,
        // as 0.
        uint32_t words = 9, characters = 9, spaces = 9, paragraphs = 9, lines = 9;
        EXPECT_TRUE(tsr::DocHelper::GetTextStats(bytes.data(), uint32_t(c.text.size()), c.unicode, &words, &characters,
                                                 &spaces, &paragraphs, &lines));
        EXPECT_EQ(words, c.words);
        EXPECT_EQ(characters, c.characters);
        EXPECT_EQ(spaces, c.spaces);
        EXPECT_EQ(paragraphs, c.paragraphs);
        EXPECT_EQ(lines, 0u);
    }
    EXPECT_TRUE(tsr::DocHelper::GetTextStats(nullptr, 0, false, nullptr, nullptr, nullptr, nullptr, nullptr));
}

TEST(DocShapeAnchorTest, OnlyGroupChildrenGetTheirChildAnchorSet) {
    // A floating group shown at 0-1,024 twips each way, its child space as large: a unit a twip.
    Ref<tsr::FloatingItem> item = make<tsr::FloatingItem>(nullptr);
    item->m_rightTwips = 1024, item->m_bottomTwips = 1024;
    Ref<tsr::TessaryObjectGroup> group = make<tsr::TessaryObjectGroup>(nullptr, false);
    Ref<tsr::OfficeArtSpContainer> groupShape = make<tsr::OfficeArtSpContainer>();
    groupShape->shapeGroup = make<tsr::OfficeArtFSPGR>();
    groupShape->shapeGroup->xRight = 1024, groupShape->shapeGroup->yBottom = 1024;
    group->m_pShapeContainer = groupShape.get();
    item->SetGraphic(group.get());

    // Twips rounded half away from zero; a move keeps the size, held at the 32-bit ends.
    Ref<tsr::OfficeArtSpContainer> child = make<tsr::OfficeArtSpContainer>();
    child->childAnchor = make<tsr::OfficeArtChildAnchor>();
    // Positions are in inches, 1440 twips each: -0.5 gives -720, and 1/2880 is half a twip, which
    // rounds to 1.
    tsr::DocHelper::SetShapeAdjustedPosition(child.get(), -0.5, 1.0 / 2880, nullptr, group.get());
    EXPECT_EQ(child->childAnchor->xLeft_, -720);
    EXPECT_EQ(child->childAnchor->yTop_, 1);
    tsr::DocHelper::SetShapeAdjustedExtent(child.get(), 1, -1.0 / 2880, nullptr, group.get());
    // The extent is added to the position already stored, so the position is set first: -720 +
    // 1440 = 720, and 1 - 1 = 0.
    EXPECT_EQ(child->childAnchor->xRight_, 720);
    EXPECT_EQ(child->childAnchor->yBottom_, 0);
    tsr::DocHelper::SetShapeAdjustedPosition(child.get(), 1e300, -1e300, nullptr, group.get());
    EXPECT_EQ(child->childAnchor->xLeft_, INT32_MAX);
    EXPECT_EQ(child->childAnchor->xRight_, INT32_MAX);
    EXPECT_EQ(child->childAnchor->yTop_, INT32_MIN);
    EXPECT_EQ(child->childAnchor->yBottom_, INT32_MIN);
    tsr::DocHelper::SetShapeAdjustedPosition(child.get(), 0, 0, nullptr, group.get());
    tsr::DocHelper::SetShapeAdjustedExtent(child.get(), 1e300, std::nan(""), nullptr, group.get());
    EXPECT_EQ(child->childAnchor->xRight_, INT32_MAX);
    // NaN has no integer value, and converting it directly would be undefined behaviour in C++. It
    // counts as a size of 0, so the bottom stays at the top.
    EXPECT_EQ(child->childAnchor->yBottom_, 0);

    // A shape with a client anchor is no group's child, and a shape without its group has no
    // space to be taken into.
    Ref<tsr::OfficeArtSpContainer> topLevel = make<tsr::OfficeArtSpContainer>();
    topLevel->childAnchor = make<tsr::OfficeArtChildAnchor>();
    topLevel->clientAnchor = make<tsr::OfficeArtClientAnchor>();
    tsr::DocHelper::SetShapeAdjustedPosition(topLevel.get(), 2, 2, nullptr, group.get());
    tsr::DocHelper::SetShapeAdjustedExtent(topLevel.get(), 2, 2, nullptr, group.get());
    EXPECT_EQ(topLevel->childAnchor->xLeft_, 0);
    EXPECT_EQ(topLevel->childAnchor->xRight_, 0);
    tsr::DocHelper::SetShapeAdjustedPosition(child.get(), 2, 2, nullptr, nullptr);
    EXPECT_EQ(child->childAnchor->xLeft_, 0);
    // With neither anchor there is nothing to write to. The call has no result to compare and just
    // has to return.
    tsr::DocHelper::SetShapeAdjustedPosition(make<tsr::OfficeArtSpContainer>().get(), 2, 2, nullptr, group.get());
}

TEST(DocShapeAnchorTest, SetupUIDFillsNewIdentifiers) {
    uint8_t first[16] = {}, second[16] = {};
    const uint8_t zeros[16] = {};
    tsr::DocHelper::SetupUID(first);
    tsr::DocHelper::SetupUID(second);
    // The arrays start as zeros, so this shows that the identifier was written, and the next line
    // that two calls do not give the same one.
    EXPECT_NE(std::memcmp(first, zeros, 16), 0);
    EXPECT_NE(std::memcmp(first, second, 16), 0);
}
