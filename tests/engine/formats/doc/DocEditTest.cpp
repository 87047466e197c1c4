// Editing the kept DOC file in memory: the run layer (splits, lookups, range setters), inserting
// text with the structures that follow it, and deleting ranges with the notes, sections,
// paragraphs, bookmarks and anchors they hold. Documents are built by hand, text from FC 0x800.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Properties.h"
#include "engine/formats/doc/DocHelper_TextWrite.h"
#include "engine/formats/doc/FKP.h"
#include "engine/formats/doc/PropertyRunPages.h"
#include "tests/engine/formats/doc/DocEditFixture.h"

using namespace tsr_doc_edit;

// ---- The run layer ----

// [12, 15) inside [10, 20) of 16-bit text: three runs, only the middle one changed, at FCs 2 bytes
// a character; a run exactly covered changes without a split; a range past the end is cut there.
TEST(DocEditTest, CharacterSetterSplitsAtTheRangeEdgesOnly) {
    EditDoc e(std::u16string(24, u'a') + u"\r", 25);
    e.characterPages({{{0, 10, kEditItalic}, {10, 20, kEditItalic}, {20, 25}}});
    e.doc->SetCharacterPropertyByte(12, 3, kEditBold, 1);
    const std::vector<EditRun> expected = {
        {0, 10, kEditItalic}, {10, 12, kEditItalic}, {12, 15, kEditItalic}, {15, 20, kEditItalic}, {20, 25}};
    EXPECT_EQ(e.characterRuns(), expected);
    tsr::PLC* characters = e.doc->m_pCHPXFKPs_.get();
    EXPECT_EQ(editRunOf(characters, 0, 2)->m_fcMin, kEditT + 24);
    EXPECT_EQ(editRunOf(characters, 0, 2)->m_fcMax, kEditT + 30);
    EXPECT_TRUE(editRunOf(characters, 0, 2)->FindSPRM(kEditBold));
    for (uint32_t other : {0u, 1u, 3u}) {
        EXPECT_FALSE(editRunOf(characters, 0, other)->FindSPRM(kEditBold)) << other;
        EXPECT_TRUE(editRunOf(characters, 0, other)->FindSPRM(kEditItalic)) << other;
    }

    e.doc->SetCharacterPropertyByte(0, 10, kEditUnderline, 1);
    EXPECT_EQ(e.characterRuns().size(), 5u);
    EXPECT_TRUE(editRunOf(characters, 0, 0)->FindSPRM(kEditUnderline));

    e.doc->SetCharacterPropertyByte(22, 100, kEditBold, 1);
    EXPECT_EQ(e.characterRuns().back(), (EditRun{22, 25, kEditBold}));
    const size_t before = e.characterRuns().size();
    e.doc->SetCharacterPropertyByte(25, 3, kEditItalic, 1);
    EXPECT_EQ(e.characterRuns().size(), before);

    // The deleter splits only runs that hold the modifier.
    e.doc->DeleteCharacterProperty(5, 15, kEditItalic);
    const std::vector<EditRun> after = {
        {0, 5, kEditItalic}, {5, 10, kEditUnderline}, {10, 12}, {12, 15, kEditBold}, {15, 20}, {20, 22},
        {22, 25, kEditBold}};
    EXPECT_EQ(e.characterRuns(), after);
}

// Split cases on a paragraph page of two pages: the page start, a run's start, a run's end (the
// next run, the next page's first run, nothing after the last), and inside a run (a copy with a
// zero extra slot right after the split run's slot).
TEST(DocEditTest, SplitFKPAndPXAnswersTheRunThatBeginsAtTheFC) {
    EditDoc e(u"aaaa\rbbbb\rcccc\r", 15);
    e.paragraphPages({{{0, 5, 1}, {5, 10, 2}}, {{10, 15, 3}}});
    tsr::PLC* paragraphs = e.doc->m_pPAPXFKPs_.get();
    auto* first = static_cast<tsr::FKP*>(paragraphs->m_pElements->objectAtIndex(0));
    uint8_t* extra = first->GetExtraData();
    for (uint32_t i = 0; i < 24; ++i) extra[i] = uint8_t(0xA0 + i / 12);

    EXPECT_EQ(e.doc->SplitFKPAndPX(paragraphs, 0, 1, e.fc(0)), editRunOf(paragraphs, 0, 0));
    EXPECT_EQ(e.doc->SplitFKPAndPX(paragraphs, 0, 1, e.fc(5)), editRunOf(paragraphs, 0, 1));
    EXPECT_EQ(e.doc->SplitFKPAndPX(paragraphs, 0, 0, e.fc(5)), editRunOf(paragraphs, 0, 1));
    EXPECT_EQ(e.doc->SplitFKPAndPX(paragraphs, 0, 1, e.fc(10)), editRunOf(paragraphs, 1, 0));
    EXPECT_EQ(e.doc->SplitFKPAndPX(paragraphs, 1, 0, e.fc(15)), nullptr);
    EXPECT_EQ(e.paragraphRuns().size(), 3u);

    tsr::DocHelper::SetPropertyByte(const_cast<tsr::PX*>(editRunOf(paragraphs, 0, 0)), kEditBold, 7);
    tsr::PX* added = e.doc->SplitFKPAndPX(paragraphs, 0, 0, e.fc(2));
    ASSERT_TRUE(added);
    EXPECT_EQ(added, editRunOf(paragraphs, 0, 1));
    const std::vector<EditRun> expected = {{0, 2, 1}, {2, 5, 1}, {5, 10, 2}, {10, 15, 3}};
    EXPECT_EQ(e.paragraphRuns(), expected);
    uint8_t value = 0;
    EXPECT_TRUE(tsr::DocHelper::GetPropertyByte(added, kEditBold, &value));
    EXPECT_EQ(value, 7);
    // The copy is deep: changing it leaves the original alone.
    tsr::DocHelper::SetPropertyByte(added, kEditBold, 9);
    EXPECT_TRUE(tsr::DocHelper::GetPropertyByte(editRunOf(paragraphs, 0, 0), kEditBold, &value));
    EXPECT_EQ(value, 7);
    ASSERT_EQ(first->m_ulExtraDataLength, 36u);
    const std::vector<uint8_t> slots(first->m_pExtraData__, first->m_pExtraData__ + 36);
    std::vector<uint8_t> expectedSlots(36, 0);
    std::fill(expectedSlots.begin(), expectedSlots.begin() + 12, 0xA0);
    std::fill(expectedSlots.begin() + 24, expectedSlots.end(), 0xA1);
    EXPECT_EQ(slots, expectedSlots);
}

// A range inside the second of three paragraphs that share one run splits it right after the
// first and second marks; only the middle run changes. A range at the end of the text does nothing.
TEST(DocEditTest, ParagraphSetterSplitsAtParagraphBoundaries) {
    EditDoc e(u"aaa\rbbbb\rcc\r", 12);
    e.paragraphPages({{{0, 12, 4}}});
    e.doc->SetParagraphPropertyByte(5, 2, kEditInTable, 1);
    const std::vector<EditRun> expected = {{0, 4, 4}, {4, 9, 4}, {9, 12, 4}};
    EXPECT_EQ(e.paragraphRuns(), expected);
    tsr::PLC* paragraphs = e.doc->m_pPAPXFKPs_.get();
    EXPECT_TRUE(editRunOf(paragraphs, 0, 1)->FindSPRM(kEditInTable));
    EXPECT_FALSE(editRunOf(paragraphs, 0, 0)->FindSPRM(kEditInTable));
    EXPECT_FALSE(editRunOf(paragraphs, 0, 2)->FindSPRM(kEditInTable));

    e.doc->DeleteParagraphProperty(0, 12, kEditInTable);
    EXPECT_FALSE(editRunOf(paragraphs, 0, 1)->FindSPRM(kEditInTable));
    e.doc->SetParagraphPropertyWORD(12, 1, kEditItap, 1);
    EXPECT_EQ(e.paragraphRuns(), expected);
}

// Lookups: the run at a CP with its indexes, across pages; nothing past the text.
TEST(DocEditTest, LookupsFindTheRunAtACPAndTheNextOne) {
    EditDoc e(u"ab\rcd\r", 6);
    e.paragraphPages({{{0, 3, 1}}, {{3, 6, 2}}});
    uint32_t page = 9, run = 9;
    tsr::PAPX* found = e.doc->GetPAPXAtOffset(4, &page, &run);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->m_usISTD, 2);
    EXPECT_EQ(page, 1u);
    EXPECT_EQ(run, 0u);
    EXPECT_EQ(e.doc->GetPAPXAtOffset(7, nullptr, nullptr), nullptr);
    EXPECT_EQ(e.doc->GetCHPXAtOffset(1, nullptr, nullptr), nullptr);
    page = 0;
    run = 0;
    tsr::PAPX* next = e.doc->GetNextPAPX(&page, &run);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->m_usISTD, 2);
    EXPECT_EQ(e.doc->GetNextPAPX(&page, &run), nullptr);
}

TEST(DocEditTest, ParagraphStartsByTheCharacterBefore) {
    EditDoc e(
        u"a\rb\x07"
        u"c\x0c"
        u"d\x0c"
        u"e\r",
        10);
    e.sections({0, 6, 10});
    struct Case {
        uint32_t cp;
        bool start, boundary;
    };
    // clang-format off
    const Case cases[] = {
        {0, true, true}, {1, false, false}, {2, true, true}, {4, true, false},
        {6, true, false}, {8, false, false}, {10, true, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(e.doc->IsStartOfParagraph(c.cp), c.start) << c.cp;
        EXPECT_EQ(e.doc->IsParagraphBoundary(c.cp), c.boundary) << c.cp;
    }
    EXPECT_TRUE(e.doc->IsInSectionTable(6));
    EXPECT_FALSE(e.doc->IsInSectionTable(8));
}

// ---- Inserting ----

// Three characters at the start, inside and at the end of a bold run between an italic and an
// underlined one, for each kind: which formatting the new text takes and how many runs follow.
TEST(DocEditTest, InsertionKindsChooseTheRunNewTextJoins) {
    struct Case {
        uint32_t kind, cp;
        uint16_t takes;
        size_t runs;
    };
    // clang-format off
    const Case cases[] = {
        {10, 4, kEditItalic, 3}, {10, 6, kEditBold, 3}, {10, 8, kEditBold, 3},
        {11, 4, kEditBold, 3},   {11, 6, kEditBold, 3}, {11, 8, kEditUnderline, 3},
        {12, 4, 0, 4},       {12, 6, 0, 5},     {12, 8, 0, 4},
        // At the start of a paragraph kind 10 joins the run after.
        {10, 0, kEditItalic, 3},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " at " << c.cp);
        EditDoc e(u"aaaaBBBBcccc\r", 13);
        e.characterPages({{{0, 4, kEditItalic}, {4, 8, kEditBold}, {8, 13, kEditUnderline}}});
        e.paragraphPages({{{0, 13, 1}}});
        e.doc->InsertTextIntoTextBuffer(u"xyz", 3, true, c.cp);
        e.doc->InsertedMainDocumentContent(c.cp, 3, c.kind);
        EXPECT_EQ(e.doc->m_pFIB->ccpText, 16u);
        EXPECT_EQ(e.text().substr(c.cp, 3), u"xyz");
        const std::vector<EditRun> runs = e.characterRuns();
        EXPECT_EQ(runs.size(), c.runs);
        uint32_t previousEnd = 0;
        bool covered = false;
        for (const EditRun& r : runs) {
            EXPECT_EQ(r.cpMin, previousEnd);
            previousEnd = r.cpMax;
            if (r.cpMin <= c.cp && c.cp + 3 <= r.cpMax) {
                covered = true;
                EXPECT_EQ(r.opCode, c.takes);
            }
        }
        EXPECT_TRUE(covered);
        EXPECT_EQ(previousEnd, 16u);
        EXPECT_EQ(e.paragraphRuns(), (std::vector<EditRun>{{0, 16, 1}}));
    }
}

// At the insertion point a section boundary stays (the text joins the following section), a
// bookmark, field or shape anchor moves, a piece boundary moves except at CP 0.
TEST(DocEditTest, InsertionMovesWhatStartsAtThePointButSectionBoundaries) {
    EditDoc e(
        u"abcd\x0c"
        u"efgh\r",
        10);
    e.characterPages({{{0, 10}}});
    e.paragraphPages({{{0, 5, 1}, {5, 10, 2}}});
    e.sections({0, 5, 10});
    e.doc->m_pPlcfbkf = make<tsr::GenericPLC>(4);
    fillEditPlex(e.doc->m_pPlcfbkf.get(), {5, 11});
    fillEditPlex(e.doc->m_pPlcffldMom.get(), {5, 11}, [](size_t) { return make<tsr::FLD>(); });
    fillEditPlex(e.doc->m_pPlcspaMom.get(), {5, 11}, [](size_t) { return make<tsr::Spa>(); });
    // A second piece at CP 5.
    tsr::PLC_PCD* pieces = e.doc->m_pCLX->m_pPCDT->m_pPlcPcd.get();
    Ref<tsr::PCD> second = make<tsr::PCD>();
    second->m_pFCCompressed->SetFC(e.fc(5));
    pieces->AddElementEx(5, second, 0, false, 0);

    e.doc->InsertTextIntoTextBuffer(u"XY", 2, true, 5);
    e.doc->InsertedMainDocumentContent(5, 2, 11);
    EXPECT_EQ(editPlexCPs(e.doc->m_pSectionTable.get()), (std::vector<uint32_t>{0, 5, 12}));
    auto* first = static_cast<tsr::SEPX*>(e.doc->m_pSections->objectAtIndex(0));
    auto* next = static_cast<tsr::SEPX*>(e.doc->m_pSections->objectAtIndex(1));
    EXPECT_EQ(first->m_cpMax_, 5u);
    EXPECT_EQ(next->m_cpMin_, 5u);
    EXPECT_EQ(next->m_cpMax_, 12u);
    EXPECT_EQ(editPlexCPs(e.doc->m_pPlcfbkf.get()), (std::vector<uint32_t>{7, 13}));
    EXPECT_EQ(editPlexCPs(e.doc->m_pPlcffldMom.get()), (std::vector<uint32_t>{7, 13}));
    EXPECT_EQ(editPlexCPs(e.doc->m_pPlcspaMom.get()), (std::vector<uint32_t>{7, 13}));
    EXPECT_EQ(editPlexCPs(pieces), (std::vector<uint32_t>{0, 7, 12}));
    EXPECT_EQ(second->m_pFCCompressed->GetFC(), e.fc(7));

    e.doc->InsertTextIntoTextBuffer(u"Z", 1, true, 0);
    e.doc->InsertedMainDocumentContent(0, 1, 10);
    EXPECT_EQ(editPlexCPs(pieces), (std::vector<uint32_t>{0, 8, 13}));
    EXPECT_EQ(editPlexCPs(e.doc->m_pSectionTable.get()), (std::vector<uint32_t>{0, 6, 13}));
    EXPECT_EQ(e.text(), u"Zabcd\x0cXYefgh\r");
}

// Text appended after the last run of the last page with kind 11 gets a run of its own without
// properties; with kind 10 the last run grows.
TEST(DocEditTest, AppendingAfterTheLastRun) {
    for (uint32_t kind : {10u, 11u}) {
        // No mark before the point: kind 10 stays 10.
        EditDoc e(u"abcd", 4);
        e.characterPages({{{0, 4, kEditBold}}});
        e.doc->InsertTextIntoTextBuffer(u"de", 2, true, 4);
        e.doc->DoInsertedDocumentContent(4, 2, kind);
        const std::vector<EditRun> expected =
            kind == 11 ? std::vector<EditRun>{{0, 4, kEditBold}, {4, 6}} : std::vector<EditRun>{{0, 6, kEditBold}};
        EXPECT_EQ(e.characterRuns(), expected) << kind;
        EXPECT_EQ(static_cast<tsr::FKP*>(e.doc->m_pCHPXFKPs_->m_pElements->objectAtIndex(0))->m_fcMax, e.fc(6));
    }
}

// An 8-bit text turns 16-bit first: the code page's curly quotes come out as such, and the runs
// and pieces move to the wider layout.
TEST(DocEditTest, InsertingWidensAnEightBitText) {
    EditDoc e(u"a\x93q\x94\r", 5, false);
    e.characterPages({{{0, 5, kEditBold}}});
    e.doc->InsertText(editString(u"\u20AC").get(), 1);
    EXPECT_TRUE(e.doc->m_bUnicodeText);
    EXPECT_EQ(e.text(), u"a\u20AC\u201Cq\u201D\r");
    EXPECT_EQ(e.characterRuns(), (std::vector<EditRun>{{0, 6, kEditBold}}));
    EXPECT_EQ(e.doc->GetTextPosition(2), e.fc(2));
}

// InsertText drops what new text must never carry (special character, picture, revision marks),
// whatever run it joined.
TEST(DocEditTest, InsertedTextCarriesNoSpecialOrRevisionModifiers) {
    EditDoc e(u"abcd\r", 5);
    e.characterPages({{{0, 5, kEditBold}}});
    tsr::PX* run = const_cast<tsr::PX*>(editRunOf(e.doc->m_pCHPXFKPs_.get(), 0, 0));
    tsr::DocHelper::SetPropertyByte(run, 0x0855, 1);
    tsr::DocHelper::SetPropertyByte(run, 0x0801, 1);
    e.doc->InsertText(editString(u"xy").get(), 2);
    const std::vector<EditRun> expected = {{0, 2, kEditBold}, {2, 4, kEditBold}, {4, 7, kEditBold}};
    EXPECT_EQ(e.characterRuns(), expected);
    const tsr::PX* inserted = editRunOf(e.doc->m_pCHPXFKPs_.get(), 0, 1);
    EXPECT_FALSE(inserted->FindSPRM(0x0855));
    EXPECT_FALSE(inserted->FindSPRM(0x0801));
    EXPECT_TRUE(editRunOf(e.doc->m_pCHPXFKPs_.get(), 0, 0)->FindSPRM(0x0855));
}

// The new mark ends a paragraph of its own; the table level sets or clears the table modifiers of
// that paragraph only. It never ends a nested cell, though the mark it splits from does.
TEST(DocEditTest, ParagraphBreakTableLevels) {
    struct Case {
        int32_t level;
        bool inTable;
        uint32_t itap;
    };
    const Case cases[] = {{-1, true, 3}, {0, false, 0}, {1, true, 1}, {2, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EditDoc e(u"abcd\r", 5);
        e.characterPages({{{0, 5}}});
        e.paragraphPages({{{0, 5, 1, 3}}});
        tsr::DocHelper::SetPropertyByte(const_cast<tsr::PX*>(editRunOf(e.doc->m_pPAPXFKPs_.get(), 0, 0)),
                                        kEditInnerCell, 1);
        e.doc->InsertParagraphBreak(2, c.level);
        EXPECT_EQ(e.text(), u"ab\rcd\r");
        EXPECT_EQ(e.doc->m_pFIB->ccpText, 6u);
        const std::vector<EditRun> expected = {{0, 3, 1}, {3, 6, 1}};
        EXPECT_EQ(e.paragraphRuns(), expected);
        const tsr::PX* ended = editRunOf(e.doc->m_pPAPXFKPs_.get(), 0, 0);
        uint8_t inTable = 0;
        uint32_t itap = 0;
        EXPECT_EQ(tsr::DocHelper::GetPropertyByte(ended, kEditInTable, &inTable), c.inTable);
        EXPECT_EQ(tsr::DocHelper::GetPropertyDWORD(ended, kEditItap, &itap) ? itap : 0, c.itap);
        EXPECT_FALSE(ended->FindSPRM(kEditInnerCell));
        // The paragraph after keeps its own.
        EXPECT_TRUE(editRunOf(e.doc->m_pPAPXFKPs_.get(), 0, 1)->FindSPRM(kEditItap));
        EXPECT_TRUE(editRunOf(e.doc->m_pPAPXFKPs_.get(), 0, 1)->FindSPRM(kEditInnerCell));
    }
}

// The first footnote gets the story's terminating mark and a second plex element; emptying the
// story takes them away again, with the mark after all stories.
TEST(DocEditTest, FootnoteStoryTerminatorComesAndGoes) {
    EditDoc e(u"ab\rfn\r\r", 3);
    e.doc->m_pFIB->ccpFtn = 3;
    e.characterPages({{{0, 7}}});
    e.paragraphPages({{{0, 3, 1}, {3, 7, 2}}});
    e.doc->m_pPlcffndTxt = make<tsr::GenericPLC>(0);
    fillEditPlex(e.doc->m_pPlcffndTxt.get(), {0, 3});
    e.doc->AddOrDeleteFootnoteDocumentTerminatorAsNecessary();
    EXPECT_EQ(e.text(), u"ab\rfn\r\r\r");
    EXPECT_EQ(e.doc->m_pFIB->ccpFtn, 4u);
    EXPECT_EQ(editPlexCPs(e.doc->m_pPlcffndTxt.get()), (std::vector<uint32_t>{0, 3, 4}));
    // The terminator is a paragraph of its own.
    EXPECT_EQ(e.paragraphRuns(), (std::vector<EditRun>{{0, 3, 1}, {3, 6, 2}, {6, 7, 2}, {7, 8, 2}}));
    e.doc->AddOrDeleteDocumentTerminatorAsNecessary();
    EXPECT_EQ(e.doc->m_cpFullTextLength, 8u);

    e.doc->DeleteFootnoteText(0, 3);
    EXPECT_EQ(e.doc->m_pFIB->ccpFtn, 1u);
    e.doc->AddOrDeleteFootnoteDocumentTerminatorAsNecessary();
    EXPECT_EQ(e.doc->m_pFIB->ccpFtn, 0u);
    e.doc->AddOrDeleteDocumentTerminatorAsNecessary();
    EXPECT_EQ(e.text(), u"ab\r");
    EXPECT_EQ(e.characterRuns(), (std::vector<EditRun>{{0, 3}}));
    EXPECT_EQ(e.paragraphRuns(), (std::vector<EditRun>{{0, 3, 1}}));
    EXPECT_EQ(editPlexCPs(e.doc->m_pCLX->m_pPCDT->m_pPlcPcd.get()), (std::vector<uint32_t>{0, 3}));
}

// A document of the main story alone has no mark after the stories; the first comment text adds it.
TEST(DocEditTest, FirstCommentTextAddsTheFinalMark) {
    EditDoc e(u"ab\r", 3);
    e.characterPages({{{0, 3}}});
    e.paragraphPages({{{0, 3, 1}}});
    e.doc->AddOrDeleteDocumentTerminatorAsNecessary();
    EXPECT_EQ(e.doc->m_cpFullTextLength, 3u);
    e.doc->InsertCommentText(editString(u"c\r").get(), 0, true);
    EXPECT_EQ(e.doc->m_pFIB->ccpAtn, 2u);
    e.doc->AddOrDeleteDocumentTerminatorAsNecessary();
    EXPECT_EQ(e.text(), u"ab\rc\r\r");
    EXPECT_EQ(e.characterRuns().back().cpMax, 6u);
    EXPECT_EQ(e.paragraphRuns().back(), (EditRun{5, 6, 1}));
}

// A CP past the end of its story is the caller's error: asserted in debug builds, and otherwise
// nothing changes.
TEST(DocEditTest, InsertionPastTheStoryIsRefused) {
    // CP 4 lies in the footnote story, past the main one.
    EditDoc e(u"ab\rfn\r\r", 3);
    e.doc->m_pFIB->ccpFtn = 3;
    e.characterPages({{{0, 3}, {3, 7, tsr::sprmCFSpec}}});
    EXPECT_DEBUG_DEATH(e.doc->InsertMainDocumentText(editString(u"x").get(), 4, false), "past the end");
    EXPECT_DEBUG_DEATH(e.doc->InsertTextIntoTextBuffer(u"x", 1, true, 9), "past the end");
    EXPECT_DEBUG_DEATH(e.doc->InsertText(editString(u"x").get(), 4), "past the end");
    EXPECT_DEBUG_DEATH(e.doc->InsertParagraphBreak(4, 1), "past the end");
#ifdef NDEBUG
    EXPECT_EQ(e.text(), u"ab\rfn\r\r");
    EXPECT_EQ(e.doc->m_pFIB->ccpText, 3u);
    EXPECT_EQ(e.characterRuns(), (std::vector<EditRun>{{0, 3}, {3, 7, tsr::sprmCFSpec}}));
#endif
}

// ---- Deleting ----

TEST(DocEditTest, DeletingTheWholeMainStoryKeepsItsLastMark) {
    EditDoc e(u"abc\rde\r", 7);
    e.characterPages({{{0, 4, kEditBold}, {4, 7, kEditItalic}}});
    e.paragraphPages({{{0, 4, 1}, {4, 7, 2}}});
    e.doc->DeleteContent(0, 7);
    EXPECT_EQ(e.text(), u"\r");
    EXPECT_EQ(e.doc->m_pFIB->ccpText, 1u);
    EXPECT_EQ(e.characterRuns(), (std::vector<EditRun>{{0, 1, kEditItalic}}));
    EXPECT_EQ(e.paragraphRuns(), (std::vector<EditRun>{{0, 1, 2}}));
    EXPECT_EQ(editPlexCPs(e.doc->m_pCLX->m_pPCDT->m_pPlcPcd.get()), (std::vector<uint32_t>{0, 1}));
}

// A footnote reference in the range takes the note's text, its text-plex element and its
// reference; being the last, it also takes the story's terminator and the final mark.
TEST(DocEditTest, DeletingAFootnoteReferenceTakesTheNote) {
    // Main "ab\x02cd\r" (6), footnote story "\x02note\r" and its terminator (7), the final mark.
    EditDoc e(
        u"ab\x02"
        u"cd\r\x02note\r\r\r",
        6);
    e.doc->m_pFIB->ccpFtn = 7;
    e.characterPages({{{0, 2}, {2, 3, kEditBold}, {3, 14}}});
    e.paragraphPages({{{0, 6, 1}, {6, 12, 2}, {12, 13, 3}, {13, 14, 4}}});
    e.doc->m_pPlcffndRef = make<tsr::GenericPLC>(2);
    fillEditPlex(e.doc->m_pPlcffndRef.get(), {2, 7}, [](size_t) {
        Ref<tsr::GenericPLCElement> element = make<tsr::GenericPLCElement>();
        element->m_ulDataLength = 2;
        element->m_pData = {1, 0};
        return element;
    });
    e.doc->m_pPlcffndTxt = make<tsr::GenericPLC>(0);
    fillEditPlex(e.doc->m_pPlcffndTxt.get(), {0, 6, 7});

    e.doc->DeleteContent(1, 3);
    EXPECT_EQ(e.text(), u"ad\r");
    EXPECT_EQ(e.doc->m_pFIB->ccpText, 3u);
    EXPECT_EQ(e.doc->m_pFIB->ccpFtn, 0u);
    EXPECT_EQ(e.doc->m_pPlcffndRef->m_uiElements, 0u);
    EXPECT_EQ(e.doc->m_pPlcffndRef->m_pElements->count(), 0u);
    EXPECT_EQ(e.doc->m_pPlcffndTxt->m_uiElements, 0u);
    EXPECT_EQ(e.characterRuns(), (std::vector<EditRun>{{0, 1}, {1, 3}}));
    EXPECT_EQ(e.paragraphRuns(), (std::vector<EditRun>{{0, 3, 1}}));
}

// Deleting a paragraph mark joins two paragraphs of one table level into the second one's run;
// at different levels the runs are only shortened.
TEST(DocEditTest, MergingParagraphsNeedsEqualTableLevels) {
    struct Case {
        uint32_t firstLevel, secondLevel;
        bool merged;
    };
    const Case cases[] = {{0, 0, true}, {1, 1, true}, {2, 2, true}, {1, 0, false}, {2, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.firstLevel << " and " << c.secondLevel);
        EditDoc e(u"ab\rcd\r", 6);
        e.characterPages({{{0, 6}}});
        e.paragraphPages({{{0, 3, 1, c.firstLevel}, {3, 6, 2, c.secondLevel}}});
        e.doc->DeleteMainDocumentText(2, 1);
        EXPECT_EQ(e.text(), u"abcd\r");
        const std::vector<EditRun> expected =
            c.merged ? std::vector<EditRun>{{0, 5, 2}} : std::vector<EditRun>{{0, 2, 1}, {2, 5, 2}};
        EXPECT_EQ(e.paragraphRuns(), expected);
        auto* page = static_cast<tsr::FKP*>(e.doc->m_pPAPXFKPs_->m_pElements->objectAtIndex(0));
        EXPECT_EQ(page->m_ulExtraDataLength, 12 * page->m_pPXs->count());
    }
    // Across pages the two pages meet at the merged run's start.
    EditDoc e(u"ab\rcd\r", 6);
    e.characterPages({{{0, 6}}});
    e.paragraphPages({{{0, 3, 1}}, {{3, 6, 2}}});
    e.doc->DeleteMainDocumentText(1, 2);
    EXPECT_EQ(e.paragraphRuns(), (std::vector<EditRun>{{0, 4, 2}}));
    auto* second = static_cast<tsr::FKP*>(e.doc->m_pPAPXFKPs_->m_pElements->objectAtIndex(1));
    EXPECT_EQ(second->m_fcMin, e.fc(0));
}

// A section break takes the following section's descriptor and its six header stories; the
// merged section keeps the first one's. A file without sections changes no section.
TEST(DocEditTest, DeletingASectionBreak) {
    // Main "ab\x0c" "cd\r", the header story "H1\r" (section 1's first story) and "\r", the final mark.
    EditDoc e(
        u"ab\x0c"
        u"cd\rH1\r\r\r",
        6);
    e.doc->m_pFIB->ccpHdd = 4;
    e.characterPages({{{0, 11}}});
    e.paragraphPages({{{0, 3, 1}, {3, 6, 2}, {6, 9, 3}, {9, 10, 3}, {10, 11, 4}}});
    e.sections({0, 3, 6});
    e.doc->m_pPlcfhdd = make<tsr::GenericPLC>(0);
    std::vector<uint32_t> stories(12, 0);
    stories.insert(stories.end(), {0, 3, 3, 3, 3, 3, 3, 4});
    fillEditPlex(e.doc->m_pPlcfhdd.get(), stories);

    e.doc->DeleteContent(2, 1);
    EXPECT_EQ(e.text(), u"abcd\r\r\r");
    EXPECT_EQ(e.doc->m_pFIB->ccpText, 5u);
    EXPECT_EQ(e.doc->m_pFIB->ccpHdd, 1u);
    EXPECT_EQ(editPlexCPs(e.doc->m_pSectionTable.get()), (std::vector<uint32_t>{0, 5}));
    EXPECT_EQ(static_cast<tsr::SED*>(e.doc->m_pSectionTable->m_pElements->objectAtIndex(0))->m_lFCSepX, 100);
    ASSERT_EQ(e.doc->m_pSections->count(), 1u);
    auto* kept = static_cast<tsr::SEPX*>(e.doc->m_pSections->objectAtIndex(0));
    EXPECT_EQ(kept->m_cpMin_, 0u);
    EXPECT_EQ(kept->m_cpMax_, 5u);
    EXPECT_EQ(static_cast<tsr::SPRM*>(kept->m_pPRLs->objectAtIndex(0))->m_usOpCode, 0x3000);
    std::vector<uint32_t> left(12, 0);
    left.insert(left.end(), {0, 1});
    EXPECT_EQ(editPlexCPs(e.doc->m_pPlcfhdd.get()), left);
    EXPECT_EQ(e.paragraphRuns(), (std::vector<EditRun>{{0, 5, 2}, {5, 6, 3}, {6, 7, 4}}));

    EditDoc bare(
        u"ab\x0c"
        u"cd\r",
        6);
    bare.characterPages({{{0, 6}}});
    bare.paragraphPages({{{0, 3, 1}, {3, 6, 2}}});
    bare.doc->DeleteContent(2, 1);
    EXPECT_EQ(bare.text(), u"abcd\r");
    EXPECT_EQ(bare.doc->m_pSections->count(), 0u);
}

// A comment whose whole range goes loses it: lTagBkmk -1, the name and both range elements gone.
// A bookmark collapses onto the deletion point.
TEST(DocEditTest, EmptiedRangesCollapse) {
    EditDoc e(u"abcdef\x05gh\r", 10);
    e.characterPages({{{0, 10}}});
    e.paragraphPages({{{0, 10, 1}}});
    fillEditPlex(e.doc->m_pPlcfAtnbkf.get(), {1, 11}, [](size_t) { return make<tsr::FBKF>(); });
    fillEditPlex(e.doc->m_pPlcfAtnbkl.get(), {3, 11});
    Ref<tsr::SttbfAtnBkmkEntry> name = make<tsr::SttbfAtnBkmkEntry>();
    name->m_pATNBE->lTag = 7;
    e.doc->m_pSttbfAtnbkmk->AddEntry(name.get(), 0);
    Ref<tsr::ATRDPre10> comment = make<tsr::ATRDPre10>();
    comment->lTagBkmk = 7;
    fillEditPlex(e.doc->m_pPlcfandRef.get(), {6, 11}, [&](size_t) { return comment; });
    e.doc->m_pPlcfbkf = make<tsr::GenericPLC>(4);
    e.doc->m_pPlcfbkl = make<tsr::GenericPLC>(0);
    fillEditPlex(e.doc->m_pPlcfbkf.get(), {2, 11});
    fillEditPlex(e.doc->m_pPlcfbkl.get(), {5, 11});

    e.doc->DeleteMainDocumentText(3, 1);
    EXPECT_EQ(editPlexCPs(e.doc->m_pPlcfbkl.get()), (std::vector<uint32_t>{4, 10}));
    EXPECT_EQ(comment->lTagBkmk, 7);
    e.doc->DeleteMainDocumentText(1, 2);
    EXPECT_EQ(comment->lTagBkmk, -1);
    EXPECT_EQ(e.doc->m_pSttbfAtnbkmk->GetEntryCount(), 0u);
    EXPECT_EQ(e.doc->m_pPlcfAtnbkf->m_uiElements, 0u);
    EXPECT_EQ(e.doc->m_pPlcfAtnbkl->m_uiElements, 0u);
    EXPECT_EQ(editPlexCPs(e.doc->m_pPlcfandRef.get()), (std::vector<uint32_t>{3, 8}));
    EXPECT_EQ(editPlexCPs(e.doc->m_pPlcfbkf.get()), (std::vector<uint32_t>{1, 8}));
    EXPECT_EQ(editPlexCPs(e.doc->m_pPlcfbkl.get()), (std::vector<uint32_t>{2, 8}));
    e.doc->DeleteMainDocumentText(0, 3);
    EXPECT_EQ(editPlexCPs(e.doc->m_pPlcfbkf.get()), (std::vector<uint32_t>{0, 5}));
    EXPECT_EQ(editPlexCPs(e.doc->m_pPlcfbkl.get()), (std::vector<uint32_t>{0, 5}));
    EXPECT_EQ(e.text(), u"\x05gh\r");
}

// A field-table entry names one mark: a deletion takes the entries of the marks it takes and moves
// the later ones, in the main story and in the text-box story alike. The story is "a{ PAGE |1}z"
// and a paragraph mark, its field's marks at 1, 8 and 10.
TEST(DocEditTest, DeletedFieldMarksTakeTheirFieldTableEntries) {
    const std::u16string story =
        u"a\x13 PAGE \x14"
        u"1\x15z\r";
    const struct Case {
        const char* name;
        uint32_t cp, length;
        std::vector<uint32_t> cps;  // the table's CPs after, its closing one last
    } cases[] = {
        {"the whole field", 1, 10, {3}},
        {"the text before it", 0, 1, {0, 7, 9, 12}},
        {"its result", 9, 1, {1, 8, 9, 12}},
        {"its end mark and the text after it", 10, 2, {1, 8, 11}},
    };
    for (const bool textbox : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(textbox ? "text box, " : "main story, ") + c.name);
            const std::u16string main = textbox ? u"ab\r" : story;
            EditDoc e(main + (textbox ? story : u""), uint32_t(main.size()));
            const uint32_t all = uint32_t(main.size() + (textbox ? story.size() : 0));
            e.characterPages({{{0, all}}});
            e.paragraphPages({{{0, all, 1}}});
            Ref<tsr::PLC_FLD> fields = make<tsr::PLC_FLD>();
            const uint8_t marks[] = {0x13, 0x14, 0x15};
            fillEditPlex(fields.get(), {1, 8, 10, 13}, [&](size_t i) { return make<tsr::FLD>(marks[i], 0); });
            if (textbox) {
                e.doc->m_pFIB->ccpTxbx = uint32_t(story.size());
                e.doc->m_pPlcffldTxbx = fields;
                e.doc->DeleteTextboxText(c.cp, c.length);
            } else {
                e.doc->m_pPlcffldMom = fields;
                e.doc->DeleteMainDocumentText(c.cp, c.length);
            }
            EXPECT_EQ(editPlexCPs(fields.get()), c.cps);
            EXPECT_EQ(fields->m_pElements->count(), c.cps.size() - 1);
        }
    }
}

// A shape anchor inside the range goes with its Spa, and the shapes whose anchors came after it
// name their anchors' new indexes.
TEST(DocEditTest, RemovedAnchorLowersTheLaterClientAnchors) {
    EditDoc e(
        u"a\x08"
        u"b\x08"
        u"c\x08"
        u"d\r",
        8);
    e.characterPages({{{0, 8}}});
    e.paragraphPages({{{0, 8, 1}}});
    fillEditPlex(e.doc->m_pPlcspaMom.get(), {1, 3, 5, 8}, [](size_t i) {
        Ref<tsr::Spa> anchor = make<tsr::Spa>();
        anchor->lid = uint32_t(1025 + i);
        return anchor;
    });
    e.doc->m_pOAContent = make<tsr::OfficeArtContent>();
    Ref<tsr::OfficeArtWordDrawing> drawing = make<tsr::OfficeArtWordDrawing>();
    tsr::OfficeArtSpgrContainer* group = drawing->container->CreateGroupShape();
    std::vector<Ref<tsr::DOCOfficeArtClientAnchor>> anchors;
    for (uint32_t i = 0; i < 3; ++i) {
        Ref<tsr::DOCOfficeArtSpContainer> shape = make<tsr::DOCOfficeArtSpContainer>();
        Ref<tsr::DOCOfficeArtClientAnchor> anchor = make<tsr::DOCOfficeArtClientAnchor>();
        anchor->clientanchor = i;
        shape->clientAnchor = anchor;
        anchors.push_back(anchor);
        Ref<tsr::DOCOfficeArtSpgrContainerFileBlock> block = make<tsr::DOCOfficeArtSpgrContainerFileBlock>();
        block->m_pContainedObject_ = shape;
        group->rgfb.push_back(block);
    }
    e.doc->m_pOAContent->Drawings.push_back(drawing);

    e.doc->DeleteMainDocumentText(2, 2);
    EXPECT_EQ(e.text(),
              u"a\x08"
              u"c\x08"
              u"d\r");
    EXPECT_EQ(editPlexCPs(e.doc->m_pPlcspaMom.get()), (std::vector<uint32_t>{1, 3, 6}));
    EXPECT_EQ(static_cast<tsr::Spa*>(e.doc->m_pPlcspaMom->m_pElements->objectAtIndex(1))->lid, 1027u);
    EXPECT_EQ(anchors[0]->clientanchor, 0u);
    EXPECT_EQ(anchors[2]->clientanchor, 1u);
}

// A range across a page boundary: the first page ends at S, the second starts there and ends
// where its last run ends; a page wholly inside goes.
TEST(DocEditTest, DeletingAcrossPageBoundaries) {
    EditDoc e(u"abcdefghijklmno\r", 16);
    e.characterPages({{{0, 5, kEditBold}}, {{5, 8, kEditItalic}}, {{8, 12, kEditUnderline}, {12, 16}}});
    e.paragraphPages({{{0, 16, 1}}});
    e.doc->DeleteMainDocumentText(3, 7);
    EXPECT_EQ(e.text(), u"abcklmno\r");
    EXPECT_EQ(e.characterRuns(), (std::vector<EditRun>{{0, 3, kEditBold}, {3, 5, kEditUnderline}, {5, 9}}));
    ASSERT_EQ(e.doc->m_pCHPXFKPs_->m_pElements->count(), 2u);
    auto* first = static_cast<tsr::FKP*>(e.doc->m_pCHPXFKPs_->m_pElements->objectAtIndex(0));
    auto* last = static_cast<tsr::FKP*>(e.doc->m_pCHPXFKPs_->m_pElements->objectAtIndex(1));
    EXPECT_EQ(first->m_fcMax, e.fc(3));
    EXPECT_EQ(last->m_fcMin, e.fc(3));
    EXPECT_EQ(last->m_fcMax, e.fc(9));
}

// A comment inserted as a new one takes the element that ends at the point; text added to an
// existing comment joins the element that begins there.
TEST(DocEditTest, CommentTextJoinsByWhetherTheCommentIsNew) {
    for (bool newComment : {false, true}) {
        SCOPED_TRACE(newComment);
        EditDoc e(u"ab\rcm\r\r", 3);
        e.doc->m_pFIB->ccpAtn = 3;
        e.characterPages({{{0, 7}}});
        e.doc->m_pPlcfandTxt = make<tsr::GenericPLC>(0);
        fillEditPlex(e.doc->m_pPlcfandTxt.get(), {0, 3});
        e.doc->InsertCommentText(editString(u"x").get(), 0, newComment);
        EXPECT_EQ(e.text(), u"ab\rxcm\r\r");
        EXPECT_EQ(e.doc->m_pFIB->ccpAtn, 4u);
        const std::vector<uint32_t> expected = {newComment ? 1u : 0u, 4};
        EXPECT_EQ(editPlexCPs(e.doc->m_pPlcfandTxt.get()), expected);
    }
}

// The text-box story: its mark goes in where its last box is empty and goes with its last
// character; the box and break plexes get their closing elements once.
TEST(DocEditTest, TextboxStoryTerminators) {
    EditDoc e(u"ab\rbox\r", 3);
    e.doc->m_pFIB->ccpTxbx = 4;
    e.characterPages({{{0, 7}}});
    e.paragraphPages({{{0, 3, 1}, {3, 7, 2}}});
    fillEditPlex(e.doc->m_pPlcftxbxTxt.get(), {0, 4, 5}, [](size_t) {
        Ref<tsr::FTXBXS> story = make<tsr::FTXBXS>();
        story->ftxbxsunion = make<tsr::FTXBXNonReusable>();
        return story;
    });
    e.doc->AddOrDeleteTextboxDocumentTerminatorAsNecessary();
    EXPECT_EQ(e.text(), u"ab\rbox\r\r");
    EXPECT_EQ(e.doc->m_pFIB->ccpTxbx, 5u);
    EXPECT_EQ(e.doc->m_pPlcftxbxTxt->m_uiElements, 2u);
    EXPECT_EQ(e.paragraphRuns().back(), (EditRun{7, 8, 2}));

    e.doc->EnsurePlcTxBxTxtTerminated();
    e.doc->EnsurePlcTxBxTxtTerminated();
    ASSERT_EQ(e.doc->m_pPlcftxbxTxt->m_uiElements, 3u);
    EXPECT_EQ(editPlexCPs(e.doc->m_pPlcftxbxTxt.get()), (std::vector<uint32_t>{0, 4, 6, 8}));
    auto* closing = static_cast<tsr::FTXBXS*>(e.doc->m_pPlcftxbxTxt->m_pElements->objectAtIndex(2));
    auto* reusable = dynamic_cast<tsr::FTXBXSReusable*>(closing->ftxbxsunion.get());
    ASSERT_TRUE(reusable);
    EXPECT_EQ(reusable->iNextReuse, -1);
    EXPECT_EQ(reusable->cReusable, 0u);

    fillEditPlex(e.doc->m_pPlcftxbxBkd.get(), {0, 5}, [](size_t) { return make<tsr::Tbkd>(); });
    e.doc->EnsurePlcTxBxBkdTerminated();
    e.doc->EnsurePlcTxBxBkdTerminated();
    EXPECT_EQ(editPlexCPs(e.doc->m_pPlcftxbxBkd.get()), (std::vector<uint32_t>{0, 5, 8}));
    EXPECT_EQ(static_cast<tsr::Tbkd*>(e.doc->m_pPlcftxbxBkd->m_pElements->objectAtIndex(1))->itxbxs, -1);

    e.doc->DeleteTextboxText(0, 4);
    e.doc->AddOrDeleteTextboxDocumentTerminatorAsNecessary();
    EXPECT_EQ(e.doc->m_pFIB->ccpTxbx, 0u);
    e.doc->AddOrDeleteDocumentTerminatorAsNecessary();
    EXPECT_EQ(e.text(), u"ab\r");
}

// Overwriting in place keeps the length; an 8-bit buffer is widened first.
TEST(DocEditTest, SetTextBufferTextOverwritesInPlace) {
    EditDoc e(u"abcd\r", 5, false);
    e.characterPages({{{0, 5}}});
    e.doc->SetTextBufferText(editString(u"\u2014Y").get(), 1);
    EXPECT_TRUE(e.doc->m_bUnicodeText);
    EXPECT_EQ(e.text(), u"a\u2014Yd\r");
    EXPECT_EQ(e.characterRuns(), (std::vector<EditRun>{{0, 5}}));
}

// The section contraction no edit calls: a section ending inside the range ends at its start, one
// inside it goes, one reaching past it starts at the range's start.
TEST(DocEditTest, ContractSectionsCutsTheSectionsToTheRange) {
    EditDoc e(std::u16string(14, u'a') + u"\r", 15);
    e.sections({0, 5, 10, 15});
    e.doc->ContractSections(3, 9);
    ASSERT_EQ(e.doc->m_pSections->count(), 2u);
    auto* first = static_cast<tsr::SEPX*>(e.doc->m_pSections->objectAtIndex(0));
    auto* last = static_cast<tsr::SEPX*>(e.doc->m_pSections->objectAtIndex(1));
    EXPECT_EQ(first->m_cpMin_, 0u);
    EXPECT_EQ(first->m_cpMax_, 3u);
    EXPECT_EQ(last->m_cpMin_, 3u);
    EXPECT_EQ(last->m_cpMax_, 6u);
    EXPECT_EQ(static_cast<tsr::SPRM*>(last->m_pPRLs->objectAtIndex(0))->m_usOpCode, 0x3002);
}

// At the boundary of two pages kind 10 lengthens the first page and its last run; kind 11 the
// second page's first run.
TEST(DocEditTest, InsertionAtAPageBoundary) {
    for (uint32_t kind : {10u, 11u}) {
        SCOPED_TRACE(kind);
        EditDoc e(u"aaaabbbb\r", 9);
        e.characterPages({{{0, 4, kEditBold}}, {{4, 9, kEditItalic}}});
        e.doc->InsertTextIntoTextBuffer(u"xyz", 3, true, 4);
        e.doc->InsertedMainDocumentContent(4, 3, kind);
        const std::vector<EditRun> expected = kind == 10
                                                  ? std::vector<EditRun>{{0, 7, kEditBold}, {7, 12, kEditItalic}}
                                                  : std::vector<EditRun>{{0, 4, kEditBold}, {4, 12, kEditItalic}};
        EXPECT_EQ(e.characterRuns(), expected);
        auto* first = static_cast<tsr::FKP*>(e.doc->m_pCHPXFKPs_->m_pElements->objectAtIndex(0));
        auto* second = static_cast<tsr::FKP*>(e.doc->m_pCHPXFKPs_->m_pElements->objectAtIndex(1));
        EXPECT_EQ(first->m_fcMax, second->m_fcMin);
        EXPECT_EQ(second->m_fcMin, e.fc(kind == 10 ? 7 : 4));
        EXPECT_EQ(second->m_fcMax, e.fc(12));
    }
}
