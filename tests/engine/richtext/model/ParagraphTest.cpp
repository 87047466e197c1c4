// Paragraphs: lengths with the paragraph mark, list numbering, taking a style into the own one,
// the undo snapshots of paragraph formatting with what their restoring writes into the kept DOC
// file or DOCX package, and the writing of an inserted paragraph.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/ListInfo.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/NamedStyle.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/TabInfo.h"
#include "engine/richtext/undo/DocSetParagraphStyleUndoAction.h"
#include "tests/support/richtext/RecordingDOCDocument.h"
#include "tests/support/richtext/RecordingDOCXDocument.h"
#include "tests/support/richtext/TreeDump.h"

namespace tsr {
namespace {

// A document of one section; paragraphs are added to it.
struct ParagraphsFixture {
    Ref<Document1> document = make<Document1>();
    Section1* section = document->GetDocumentContent()->NewSection(0);

    Paragraph1* add(std::u16string text) {
        Paragraph1* paragraph = section->NewParagraph(0xFFFFFFFFu);
        if (!text.empty()) paragraph->NewTextRun(0)->SetText(String::create(text).get());
        return paragraph;
    }
    DocumentContent* content() const { return document->GetDocumentContent(); }
};

TEST(Paragraph, LengthsCountTheMarkOnceInBothOffsetSpacesAndHiddenTextOnlyInDOC) {
    struct Case {
        const char* name;
        bool mark;
        const char16_t* run;
        const char16_t* hidden;
        uint32_t glyphs, docCharacters;
    };
    const std::vector<Case> cases = {
        {"empty with a mark", true, nullptr, nullptr, 1, 1},
        {"empty without a mark", false, nullptr, nullptr, 0, 0},
        {"run of 5, hidden run of 3, mark", true, u"hello", u"old", 6, 9},
        {"run of 5, hidden run of 3, no mark", false, u"hello", u"old", 5, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto paragraph = make<Paragraph1>(c.mark);
        if (c.run) paragraph->NewTextRun(0xFFFFFFFFu)->SetText(String::literal(c.run).get());
        if (c.hidden) paragraph->NewHiddenTextRun(0xFFFFFFFFu)->SetText(String::literal(c.hidden).get());
        EXPECT_EQ(paragraph->GetGlyphLength(), c.glyphs);
        EXPECT_EQ(paragraph->GetDOCLength(), c.docCharacters);
        if (c.mark) {
            EXPECT_EQ(paragraph->GetCharacterAtOffset(c.glyphs - 1), 0x0D);
        }
    }
}

TEST(Paragraph, TextEndsEachMarkedParagraphWithCarriageReturnAndLineFeedUnlessCROnly) {
    ParagraphsFixture f;
    f.add(u"ab");
    f.add(u"c");
    EXPECT_EQ(f.section->GetText(false)->u16(), u"ab\r\nc\r\n");
    EXPECT_EQ(f.section->GetText(true)->u16(), u"ab\rc\r");
    auto placeholder = make<Paragraph1Placeholder>();
    EXPECT_EQ(placeholder->GetText(true)->u16(), u"\r");
}

// One paragraph of a numbering case: not in a list, bulleted, or numbered at a level with an
// explicit number (0: none).
struct ListPlace {
    enum Kind { plain, bulleted, numbered } kind;
    uint32_t level = 0;
    uint32_t number = 0;
    // The file's list it counts in, and whether its number 0 is a count of its own.
    uint32_t key = 0;
    bool fromZero = false;
};

void placeInList(Paragraph1* paragraph, const ListPlace& place) {
    if (place.kind == ListPlace::plain) return;
    ParagraphStyle1* style = paragraph->GetOrCreateParagraphStyle();
    style->SetList_(true);
    style->SetNumbered_(place.kind == ListPlace::numbered);
    style->SetIndentLevel_(place.level);
    if (place.number) style->SetNumber_(place.number);
    if (place.key) style->GetListInfo()->SetListKey_(place.key);
    if (place.fromZero) style->GetListInfo()->SetNumberFromZero_(true);
}

TEST(Paragraph, NumbersCountTheEarlierParagraphsOfTheSameLevelBackToAShallowerOne) {
    using P = ListPlace;
    struct Case {
        const char* name;
        std::vector<ListPlace> places;
        std::vector<std::optional<uint32_t>> numbers;  // none: not a numbered paragraph
    };
    const std::vector<Case> cases = {
        {"three at level 0", {{P::numbered}, {P::numbered}, {P::numbered}}, {1, 2, 3}},
        {"an explicit 5 first", {{P::numbered, 0, 5}, {P::numbered}, {P::numbered}}, {5, 6, 7}},
        {"a level-1 paragraph between is passed over", {{P::numbered}, {P::numbered, 1}, {P::numbered}}, {1, 1, 2}},
        {"level 0 continues after level-1 paragraphs",
         {{P::numbered}, {P::numbered, 1}, {P::numbered, 1}, {P::numbered}},
         {1, 1, 2, 2}},
        {"level 1 after level 0 starts again after each level-0 paragraph",
         {{P::numbered, 1}, {P::numbered}, {P::numbered, 1}, {P::numbered, 1}},
         {1, 1, 1, 2}},
        {"plain and bulleted paragraphs are passed over",
         {{P::numbered}, {P::plain}, {P::bulleted}, {P::numbered}},
         {1, std::nullopt, std::nullopt, 2}},
        {"an explicit number in the middle", {{P::numbered}, {P::numbered, 0, 9}, {P::numbered}}, {1, 9, 10}},
        {"another list's items stand between as plain text does",
         {{P::numbered, 0, 0, 1},
          {P::numbered, 0, 0, 1},
          {P::numbered, 0, 1, 2},
          {P::numbered, 1, 0, 2},
          {P::numbered, 0, 0, 1},
          {P::numbered, 1, 0, 1}},
         {1, 2, 1, 1, 3, 1}},
        {"a level counted from 0", {{P::numbered, 0, 0, 0, true}, {P::numbered}, {P::numbered}}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParagraphsFixture f;
        std::vector<Paragraph1*> paragraphs;
        for (const ListPlace& place : c.places) {
            paragraphs.push_back(f.add(u"x"));
            placeInList(paragraphs.back(), place);
        }
        for (size_t i = 0; i < paragraphs.size(); ++i) {
            SCOPED_TRACE("paragraph " + std::to_string(i));
            uint32_t number = 12345;
            const bool numbered = paragraphs[i]->GetParagraphNumber(&number);
            EXPECT_EQ(numbered, c.numbers[i].has_value());
            EXPECT_EQ(number, c.numbers[i].value_or(12345));
        }
    }
}

// What a reader keeps of its file's counts gives them back on the page, whatever they are, and
// the items that only count on renumber when an item is put in before them.
TEST(Paragraph, KeptFileCountsComeBackAndCountOnAfterAnEdit) {
    struct Item {
        uint32_t key, level, count;
    };
    struct Case {
        const char* name;
        std::vector<Item> items;
    };
    const std::vector<Case> cases = {
        {"counting on", {{1, 0, 1}, {1, 0, 2}, {1, 1, 1}, {1, 0, 3}}},
        {"a start, a restart and a start of 0", {{1, 0, 3}, {1, 0, 4}, {1, 0, 1}, {1, 1, 0}, {1, 1, 1}}},
        {"two lists interleaved", {{1, 0, 1}, {2, 0, 1}, {1, 0, 2}, {2, 0, 2}, {2, 1, 1}, {1, 0, 3}}},
        {"an override that counts apart and a return", {{1, 1, 1}, {1, 1, 2}, {1, 1, 99}, {1, 2, 1}, {1, 1, 3}}},
        {"a level that goes on past a shallower item", {{1, 1, 1}, {1, 0, 1}, {1, 1, 2}, {1, 1, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParagraphsFixture f;
        ListNumberKeeper keeper;
        std::vector<Paragraph1*> paragraphs;
        for (const Item& item : c.items) {
            paragraphs.push_back(f.add(u"x"));
            placeInList(paragraphs.back(), {ListPlace::numbered, item.level});
            keeper.StoreOn(paragraphs.back()->GetParagraphStyle()->GetListInfo(), item.key, item.level, item.count);
        }
        for (size_t i = 0; i < paragraphs.size(); ++i) {
            uint32_t number = 12345;
            EXPECT_TRUE(paragraphs[i]->GetParagraphNumber(&number));
            EXPECT_EQ(number, c.items[i].count) << "paragraph " << i;
        }
    }
    // A new item of list 1 after its first: the items that counted on count one more, the one the
    // file started again keeps its start.
    ParagraphsFixture f;
    ListNumberKeeper keeper;
    std::vector<Paragraph1*> paragraphs;
    for (const Item& item : std::vector<Item>{{1, 0, 1}, {1, 0, 2}, {2, 0, 1}, {1, 0, 3}, {1, 0, 7}}) {
        paragraphs.push_back(f.add(u"x"));
        placeInList(paragraphs.back(), {ListPlace::numbered, item.level});
        keeper.StoreOn(paragraphs.back()->GetParagraphStyle()->GetListInfo(), item.key, item.level, item.count);
    }
    Paragraph1* inserted = f.section->NewParagraph(1);
    placeInList(inserted, {ListPlace::numbered, 0, 0, 1});
    const std::vector<uint32_t> expected = {1, 3, 1, 4, 7};
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        uint32_t number = 0;
        EXPECT_TRUE(paragraphs[i]->GetParagraphNumber(&number));
        EXPECT_EQ(number, expected[i]) << "paragraph " << i << " after the insertion";
    }
    uint32_t number = 0;
    EXPECT_TRUE(inserted->GetParagraphNumber(&number));
    EXPECT_EQ(number, 2u);
}

TEST(Paragraph, NumberingCrossesContainersAndALongListInOneWalk) {
    ParagraphsFixture f;
    placeInList(f.add(u"a"), {ListPlace::numbered});
    Table1* table = f.section->NewTable(0xFFFFFFFFu);
    auto* inCell = cast<Paragraph1>(table->NewRow(0)->NewCell(0)->GetObject(0));
    placeInList(inCell, {ListPlace::numbered});
    Section1* second = f.content()->NewSection(0xFFFFFFFFu);
    // Deep enough that asking each earlier paragraph in turn would exhaust the stack.
    constexpr uint32_t kLong = 20000;
    Paragraph1* last = nullptr;
    for (uint32_t i = 0; i < kLong; ++i) {
        last = second->NewParagraph(0xFFFFFFFFu);
        placeInList(last, {ListPlace::numbered});
    }
    uint32_t number = 0;
    EXPECT_TRUE(inCell->GetParagraphNumber(&number));
    EXPECT_EQ(number, 2u);
    EXPECT_TRUE(last->GetParagraphNumber(&number));
    EXPECT_EQ(number, kLong + 2);
    EXPECT_TRUE(last->GetParagraphNumber(nullptr));
}

TEST(Paragraph, ModifyStyleTakesWhatThePartialStyleSetsAndEverythingWithAll) {
    ParagraphsFixture f;
    Paragraph1* paragraph = f.add(u"text");
    paragraph->GetOrCreateParagraphStyle()->SetFirstLineOffset_(0.25);
    paragraph->GetOrCreateParagraphStyle()->GetOrCreateLineSpacing()->SetLineSpacingPointSize_(18);

    auto centered = make<ParagraphStyle1>();
    centered->SetAlignment_(ParagraphStyle1::kAlignCenter);
    paragraph->ModifyStyle(centered.get(), false);
    ParagraphStyle1* own = paragraph->GetParagraphStyle();
    EXPECT_EQ(own->GetAlignment_(), ParagraphStyle1::kAlignCenter);
    EXPECT_EQ(own->GetFirstLineOffset_(), 0.25);
    EXPECT_FALSE(own->GetLineSpacing()->IsMultiplier());

    auto indented = make<ParagraphStyle1>();
    indented->GetOrCreateMarginInfo()->SetLeftMargin_(0.5);
    indented->SetNumbered_(true);
    paragraph->ModifyStyle(indented.get(), false);
    EXPECT_EQ(own->GetMarginInfo()->GetLeftMargin(), 0.5);
    EXPECT_EQ(own->GetMarginInfo()->GetBottomMargin(), 0.14);  // not set in the partial style
    bool numbered = false;
    EXPECT_TRUE(own->GetNumbered(&numbered));
    EXPECT_TRUE(numbered);

    // All properties, from a style without line spacing or margins: 1.15 lines, the rest its values.
    paragraph->ModifyStyle(centered.get(), true);
    EXPECT_TRUE(own->GetLineSpacing()->IsMultiplier());
    EXPECT_EQ(own->GetLineSpacing()->GetMultipler(), 1.15);
    EXPECT_EQ(own->GetFirstLineOffset_(), 0.0);
    EXPECT_EQ(own->GetMarginInfo()->GetLeftMargin(), 0.5);  // no margins to take
    EXPECT_TRUE(own->GetNumbered(&numbered));
    EXPECT_FALSE(numbered);

    Paragraph1* bare = f.add(u"");
    bare->ModifyStyle(nullptr, true);
    ASSERT_NE(bare->m_style, nullptr);
    EXPECT_EQ(bare->m_style->GetMask_(), 0u);
    EXPECT_EQ(bare->m_style->GetParentInfo(), f.content()->GetOrCreateDefaultParagraphStyle());
}

TEST(Paragraph, FactoriesPlaceTheirLeavesAndTheLargestFontSizeComesFromTheRuns) {
    ParagraphsFixture f;
    Paragraph1* paragraph = f.add(u"abc");
    EXPECT_EQ(paragraph->GetLargestFontSize(), 0.0);
    paragraph->NewPageBreak(0);
    paragraph->NewColumnBreak(1);
    paragraph->NewLine(true);
    Tsr_Field* field = paragraph->NewField();
    TextRun* big = paragraph->NewTextRun(1);
    big->GetOrCreateCharacterStyle()->SetFontSize_(24, 1);
    EXPECT_EQ(tsr::testing::richtext::nodeKindName(paragraph->GetObject(0)), "PageBreak");
    EXPECT_EQ(paragraph->GetObject(1), big);
    EXPECT_EQ(tsr::testing::richtext::nodeKindName(paragraph->GetObject(2)), "ColumnBreak");
    EXPECT_EQ(tsr::testing::richtext::nodeKindName(paragraph->GetObject(4)), "Line1");
    EXPECT_EQ(paragraph->GetObject(5), field);
    EXPECT_EQ(paragraph->GetLargestFontSize(), 24.0);

    // The leaf at an offset: an empty run at 1 is found only when empty leaves are not skipped.
    EXPECT_EQ(paragraph->DoGetParagraphObjectAtOffsetEx(1, false, nullptr, true), paragraph->GetObject(2));
    EXPECT_EQ(paragraph->DoGetParagraphObjectAtOffsetEx(1, false, nullptr, false), big);
    EXPECT_EQ(paragraph->DoGetParagraphObjectAtOffsetEx(9, false, nullptr, true), nullptr);
}

TEST(Paragraph, ANamedStyleGoesUnderTheOwnStylesOfTheParagraphAndItsRuns) {
    ParagraphsFixture f;
    Paragraph1* paragraph = f.add(u"ab");
    paragraph->NewPageBreak(0xFFFFFFFFu);
    auto heading = make<NamedStyle>(f.document.get());
    heading->m_pCharacterStyle->SetBold_(true);
    paragraph->ApplyNamedStyle(heading.get());
    ASSERT_NE(paragraph->m_style, nullptr);
    EXPECT_EQ(paragraph->m_style->GetNamedStyle(), heading.get());
    auto* run = cast<TextRun>(paragraph->GetObject(0));
    ASSERT_NE(run->GetStyle(), nullptr);
    EXPECT_EQ(run->GetStyle()->GetNamedStyle(), heading.get());
    EXPECT_EQ(run->GetStyle()->GetParentInfo(), nullptr);  // the named style replaces the inherited one
    bool bold = false;
    EXPECT_TRUE(run->GetCharacterStyle()->GetBold(&bold));
    EXPECT_TRUE(bold);
}

TEST(Paragraph, ACopyTakesACopyOfTheOwnStyleAndTheMarkFlag) {
    ParagraphsFixture f;
    Paragraph1* paragraph = f.add(u"abc");
    paragraph->SetHasEndMarker(false);
    paragraph->GetOrCreateParagraphStyle()->SetAlignment_(ParagraphStyle1::kAlignRight);
    auto params = CopyParams::initWithFlags(true, false, false);
    Ref<BaseChildObject1> copied = paragraph->copy(&params);
    auto* copy = cast<Paragraph1>(copied.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->m_bHasEndMarker);
    ASSERT_NE(copy->m_style, nullptr);
    EXPECT_NE(copy->m_style, paragraph->m_style);
    EXPECT_EQ(copy->m_style->GetOwner_(), copy);
    EXPECT_EQ(copy->m_style->GetAlignment_(), ParagraphStyle1::kAlignRight);
    EXPECT_EQ(copy->m_ulOriginalObjectNumber, paragraph->m_ulObjectNumber);
    ASSERT_EQ(copy->GetObjectCount(), 1u);
    EXPECT_EQ(cast<TextRun>(copy->GetObject(0))->GetText()->u16(), u"abc");
}

// Paragraph snapshots as the undo of a paragraph-style change takes and restores them.
Ref<MutableArray> snapshotParagraphs(DocumentContent* content) {
    auto list = MutableArray::create();
    Ref<DocumentPosition> start = content->newStartPosition();
    Ref<DocumentPosition> end = content->newOffsetPosition(content->GetGlyphLength());
    content->CopyParagraphStyles(start.get(), end.get(), list.get());
    return list;
}

uint32_t restoreParagraphs(DocumentContent* content, Array* list) {
    Ref<DocumentPosition> start = content->newStartPosition();
    Ref<DocumentPosition> end = content->newOffsetPosition(content->GetGlyphLength());
    uint32_t index = 0, offset = 0;
    content->SetParagraphStyles(start.get(), end.get(), list, &index, &offset);
    return index;
}

TEST(Paragraph, RestoringASnapshotWithoutStyleReleasesTheOwnStyleAndWritesWhatIsInherited) {
    for (bool docx : {false, true}) {
        SCOPED_TRACE(docx ? "DOCX" : "DOC");
        ParagraphsFixture f;
        f.add(u"ab");
        Paragraph1* fresh = f.add(u"cd");
        auto doc = make<tsr::testing::RecordingDOCDocument>(u"ab\rcd\r");
        auto package = make<tsr::testing::RecordingDOCXDocument>();
        auto docxParagraph = make<DOCXParagraph>();
        package->log().nameObject(docxParagraph.get(), "p2");
        if (docx) {
            f.document->GetDocumentModifier()->m_pDOCXDocument = package;
            fresh->SetDOCXDocumentObject(docxParagraph.get());
        } else {
            f.document->m_pDOCDocument = doc;
        }
        // The inherited formatting: the document's default is right aligned.
        f.content()->GetOrCreateDefaultParagraphStyle()->SetAlignment_(ParagraphStyle1::kAlignRight);
        Ref<MutableArray> list = snapshotParagraphs(f.content());
        ASSERT_EQ(list->count(), 2u);
        EXPECT_EQ(cast<Paragraph1Placeholder>(list->objectAtIndex(1))->m_uiLength, 3u);

        fresh->GetOrCreateParagraphStyle()->SetAlignment_(ParagraphStyle1::kAlignCenter);
        fresh->GetOrCreateParagraphStyle()->GetOrCreateMarginInfo()->SetLeftMargin_(0.5);
        EXPECT_EQ(restoreParagraphs(f.content(), list.get()), 2u);
        EXPECT_EQ(fresh->m_style, nullptr);
        // The margin info the own style made carried the paragraph defaults, 0.14 inch after.
        const std::vector<std::string> expected =
            docx ? std::vector<std::string>{"SetParagraphAlignment(p2, p2, true, 2)",
                                            "SetParagraphLeftMargin(p2, p2, true, 0)"}
                 : std::vector<std::string>{"SetParagraphAlignment(3, 3, 2)", "SetParagraphLeftMargin(3, 3, 0)"};
        EXPECT_EQ((docx ? package->log() : doc->log()).lines(), expected);
        EXPECT_TRUE((docx ? doc->log() : package->log()).lines().empty());
    }
}

// The whole road: the document's undoable edit, its undo and redo, with what reaches DOC.
TEST(Paragraph, FormattingGivenToAFreshParagraphIsTakenAwayByItsUndo) {
    ParagraphsFixture f;
    f.add(u"ab");
    Paragraph1* fresh = f.add(u"cd");
    auto doc = make<tsr::testing::RecordingDOCDocument>(u"ab\rcd\r");
    f.document->m_pDOCDocument = doc;
    f.document->GetUndoManager()->SetEnabled(true);
    auto centered = make<ParagraphStyle1>();
    centered->SetAlignment_(ParagraphStyle1::kAlignCenter);
    Ref<DocumentPosition> start = fresh->newStartPosition();
    Ref<DocumentPosition> end = fresh->newOffsetPosition(2);
    f.document->SetParagraphStyleEx(start.get(), end.get(), centered.get());
    ASSERT_NE(fresh->m_style, nullptr);
    EXPECT_EQ(fresh->m_style->GetAlignment_(), ParagraphStyle1::kAlignCenter);
    EXPECT_EQ(f.content()->GetObject(0)->GetObject(0)->GetParagraphStyle(), f.content()->GetParagraphStyle());

    ASSERT_TRUE(f.document->GetUndoManager()->Undo(nullptr));
    EXPECT_EQ(fresh->m_style, nullptr);
    ASSERT_TRUE(f.document->GetUndoManager()->Redo(nullptr));
    ASSERT_NE(fresh->m_style, nullptr);
    EXPECT_EQ(fresh->m_style->GetAlignment_(), ParagraphStyle1::kAlignCenter);
    EXPECT_EQ(doc->log().lines(), (std::vector<std::string>{
                                      "SetParagraphAlignment(3, 3, 1)",
                                      "SetParagraphAlignment(3, 3, 0)",
                                      "SetParagraphAlignment(3, 3, 1)",
                                  }));
}

TEST(Paragraph, APartialStyleReachesEveryParagraphOfTheRangeButNotOneTheRangeEndsAtTheStartOf) {
    ParagraphsFixture f;
    std::vector<Paragraph1*> paragraphs = {f.add(u"ab"), f.add(u"cd"), f.add(u"ef"), f.add(u"gh")};
    auto doc = make<tsr::testing::RecordingDOCDocument>(u"ab\rcd\ref\rgh\r");
    f.document->m_pDOCDocument = doc;
    auto numbered = make<ParagraphStyle1>();
    numbered->SetNumbered_(true);
    numbered->SetList_(true);
    Ref<DocumentPosition> start = paragraphs[0]->newOffsetPosition(1);
    Ref<DocumentPosition> end = paragraphs[2]->newStartPosition();
    f.content()->DoSetParagraphStyle(start.get(), end.get(), numbered.get(), false);
    const std::vector<uint32_t> expected = {1, 2};
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        SCOPED_TRACE("paragraph " + std::to_string(i));
        uint32_t number = 0;
        EXPECT_EQ(paragraphs[i]->GetParagraphNumber(&number), i < 2);
        if (i < 2) {
            EXPECT_EQ(number, expected[i]);
        }
    }
    EXPECT_EQ(doc->log().lines(), (std::vector<std::string>{"SetParagraphNumbered(0, 6, 0)"}));
}

TEST(Paragraph, RestoringASnapshotWithStyleGivesTheParagraphItsFormattingBack) {
    ParagraphsFixture f;
    Paragraph1* paragraph = f.add(u"ab");
    paragraph->GetOrCreateParagraphStyle()->SetAlignment_(ParagraphStyle1::kAlignJustified);
    paragraph->GetOrCreateParagraphStyle()->GetOrCreateTabInfo();
    Ref<MutableArray> list = snapshotParagraphs(f.content());
    paragraph->GetParagraphStyle()->SetAlignment_(ParagraphStyle1::kAlignLeft);
    paragraph->GetParagraphStyle()->SetFirstLineOffset_(1.0);
    ParagraphStyle1* own = paragraph->GetParagraphStyle();

    EXPECT_EQ(restoreParagraphs(f.content(), list.get()), 1u);
    EXPECT_EQ(paragraph->GetParagraphStyle(), own);
    EXPECT_EQ(own->GetAlignment_(), ParagraphStyle1::kAlignJustified);
    // The snapshot did not set a first-line offset, so the own style sets none now (it used to be
    // stamped with 0, hiding what the paragraph inherits); its tab info is a copy of the snapshot's.
    EXPECT_FALSE(own->GetFirstLineOffset(nullptr));
    EXPECT_EQ(own->GetMask_(), ParagraphStyle1::kAlignmentBit | ParagraphStyle1::kTabInfoBit);
    ASSERT_NE(own->GetTabInfo(), nullptr);
    EXPECT_EQ(own->GetTabInfo()->GetOwner_(), own);
}

TEST(Paragraph, InsertingIntoTheKeptFileWritesAMarkExceptForTheLastParagraphOfACell) {
    for (bool inCell : {false, true}) {
        SCOPED_TRACE(inCell ? "last paragraph of a cell" : "paragraph of a section");
        ParagraphsFixture f;
        Paragraph1* paragraph = f.add(u"ab");
        if (inCell) {
            TableCell1* cell = f.section->NewTable(0)->NewRow(0)->NewCell(0);
            paragraph = cast<Paragraph1>(cell->GetObject(0));
            paragraph->NewTextRun(0)->SetText(String::literal(u"ab").get());
        }
        auto doc = make<tsr::testing::RecordingDOCDocument>(u"");
        f.document->m_pDOCDocument = doc;
        Ref<DocumentPosition> at = f.content()->newStartPosition();
        paragraph->LowLevelInsertObjectContent(at.get(), nullptr);
        ASSERT_FALSE(doc->log().lines().empty());
        // No table starts at the mark, so the file is not told a table level (-1): only a mark at
        // the start of a table says whether it stands before the table or in its first cell.
        EXPECT_EQ(doc->log().lines()[0], inCell ? "InsertText(\"ab\", 0)" : "InsertParagraphBreak(0, -1)");
    }
}

}  // namespace
}  // namespace tsr
