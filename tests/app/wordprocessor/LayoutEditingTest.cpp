// Typing and deleting through the layout state: when one paragraph frame is laid out again in
// place and when the pages are, what the caret's flags are after each kind of edit, the edits
// that are refused, and table styles written into the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/light/TableProperties.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentObject1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/DrawingImage.h"
#include "tests/app/wordprocessor/LayoutEditingTestSupport.h"
#include "tests/app/wordprocessor/PageLayoutTestSupport.h"

namespace tsr {
namespace {

using testing::layout::LayoutDocument;

const char16_t* const kEditedText =
    u"Typing into this paragraph keeps its frame the same height until a line more is needed, and "
    u"the paragraphs after it only move their offsets on, so a keystroke costs one frame of layout.";

bool typeOne(DocumentInfo* info, char16_t c) {
    return info->insertTextAtCurrentInsertionPoint(String::create(std::u16string(1, c)).get());
}

struct EditedPages {
    LayoutDocument d;
    Section1* section = d.addSection();
    Paragraph1* edited = d.addParagraph(section, kEditedText);
    Paragraph1* second = d.addParagraph(section, u"The second paragraph.");
    // shortLines: one-line paragraphs after the second, which move where the first page ends;
    // long: the paragraphs after them of three times the text, which a page's foot splits.
    explicit EditedPages(int shortLines = 0, bool long_ = false) {
        for (int i = 0; i < shortLines; ++i) d.addParagraph(section, u"A line.");
        static const std::u16string tripled = std::u16string(kEditedText) + u" " + kEditedText + u" " + kEditedText;
        for (int i = 0; i < 40; ++i) d.addParagraph(section, long_ ? tripled.c_str() : kEditedText);
    }
    Ref<DocumentInfo> info = DocumentInfo::initWithDocument(d.document.get(), 1);
    CoreTextPageInfo* page = nullptr;
    void layOut() {
        page = info->GetPageInfo(0);
        info->GetPageInfo(1);
    }
    ParagraphFrame* frameAt(uint32_t glyph) const {
        return page->GetParagraphFrameFromDocumentPosition(d.at(glyph).get(), true);
    }
};

TEST(LayoutEditing, AKeystrokeRelaysOneFrameUntilItsHeightChanges) {
    EditedPages e;
    e.layOut();
    ParagraphFrame* frame = e.frameAt(10);
    ASSERT_TRUE(frame);
    const uint32_t lines = frame->GetCountOfLines();
    const uint32_t secondStart = e.second->GetGlyphOffset();
    const uint32_t pageEnd = e.page->pageContinuationInfo()->GetFirstDocumentPosition()->glyphOffset();
    e.info->setInsertionPoint(e.d.at(20).get());
    EXPECT_FALSE(typeOne(e.info.get(), u'x')) << "the frame keeps its height";
    EXPECT_EQ(e.frameAt(secondStart + 1)->startPosition()->glyphOffset(), secondStart + 1)
        << "the next frame's offsets move on";
    EXPECT_EQ(e.page->pageContinuationInfo()->GetFirstDocumentPosition()->glyphOffset(), pageEnd + 1);
    EXPECT_EQ(e.info->insertionPoint()->glyphOffset(), 21u);
    EXPECT_TRUE(testing::layout::sameAsFreshLayout(e.info.get()));

    // Typing on until the paragraph needs a line more: that keystroke lays the pages out again.
    int typed = 0;
    bool grew = false;
    while (!grew && typed < 400) {
        const bool relaidOut = typeOne(e.info.get(), u'm');
        ++typed;
        ParagraphFrame* now = e.frameAt(10);
        grew = now->GetCountOfLines() > lines;
        if (!grew) ASSERT_FALSE(relaidOut) << "keystroke " << typed;
        else EXPECT_TRUE(relaidOut) << "keystroke " << typed;
    }
    ASSERT_TRUE(grew);
    EXPECT_TRUE(testing::layout::sameAsFreshLayout(e.info.get()));
    // And back: the backspace that pulls the last line up lays the pages out again.
    bool shrank = false;
    for (int i = 0; i < typed && !shrank; ++i) {
        const bool relaidOut = e.info->deleteBackwardFromInsertionPoint();
        shrank = e.frameAt(10)->GetCountOfLines() == lines;
        if (shrank) EXPECT_TRUE(relaidOut);
        else ASSERT_FALSE(relaidOut) << "backspace " << i + 1 << " keeps the frame's height";
    }
    EXPECT_TRUE(shrank);
    EXPECT_TRUE(testing::layout::sameAsFreshLayout(e.info.get()));

    // A page that holds no frame for the position cannot relay it.
    testing::layout::LayoutPage bare(e.d.document.get());
    EXPECT_TRUE(DocumentLayoutHelper::relayoutColumnAtDocumentPosition(e.d.at(20).get(), bare.page, 1, e.info.get()));
}

// What the layout answers it laid out again after each kind of edit: a keystroke inside a line
// that keeps its words the band of lines it changed on the caret's page, far less than the page;
// a paragraph mark or a range deleted the pages from the edit's page on; an edit the document
// made without the layout (an undo) every page, forgotten; a relayout that no edit asked for
// (a new page width) nothing. Each answer is given once.
TEST(LayoutEditing, TheLayoutSaysWhatAnEditLaidOutAgain) {
    enum class Said { Lines, Pages, Forgotten, Nothing };
    struct Case {
        const char* name;
        std::function<void(EditedPages&)> edit;
        Said said;
    };
    const Case cases[] = {
        {"a letter", [](EditedPages& e) { typeOne(e.info.get(), u'x'); }, Said::Lines},
        {"a backspace", [](EditedPages& e) { e.info->deleteBackwardFromInsertionPoint(); }, Said::Lines},
        {"a paragraph mark", [](EditedPages& e) { typeOne(e.info.get(), u'\n'); }, Said::Pages},
        {"a range deleted",
         [](EditedPages& e) {
             Ref<DocumentRange> r = e.d.document->newRange(5, 30);
             e.info->deleteContentInRange(r.get());
         },
         Said::Pages},
        {"an undo",
         [](EditedPages& e) {
             typeOne(e.info.get(), u'x');
             e.info->takeRelaidOut();
             e.d.document->GetUndoManager()->Undo(nullptr);
         },
         Said::Forgotten},
        {"a relayout no edit asked for",
         [](EditedPages& e) {
             e.info->takeRelaidOut();
             e.info->invalidateLayoutFrom(e.page);
         },
         Said::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditedPages e;
        e.layOut();
        e.info->setInsertionPoint(e.d.at(20).get());
        c.edit(e);
        const RelaidOut relaid = e.info->takeRelaidOut();
        EXPECT_EQ(relaid.any(), c.said != Said::Nothing);
        EXPECT_EQ(relaid.lines.has_value(), c.said == Said::Lines);
        EXPECT_EQ(relaid.forgotten, c.said == Said::Forgotten);
        if (relaid.any()) EXPECT_EQ(relaid.firstPage, 0);
        if (relaid.lines) {
            EXPECT_GT(relaid.lines->size.height, 0);
            // The lines about the caret and a line's room either side for marks.
            EXPECT_LT(relaid.lines->size.height, e.page->GetPaperHeight() * 72 / 10) << "a tenth of the page";
        }
        EXPECT_FALSE(e.info->takeRelaidOut().any()) << "said twice";
        EXPECT_TRUE(testing::layout::sameAsFreshLayout(e.info.get()));
    }
}

// The frames after an edit move their positions on with the text. Where the edit kept to one
// paragraph they keep the paragraphs they had found; where it joined or split paragraphs they find
// them again. Either way each position answers with the paragraph a fresh position there finds.
TEST(LayoutEditing, FramesMovedByAnEditFindTheParagraphsAFreshPositionFinds) {
    struct Case {
        const char* name;
        bool atSecond;  // the caret at the second paragraph's start, else inside the first
        char16_t typed;  // 0 for a backspace
    } cases[] = {
        {"a letter typed", false, u'x'},
        {"a letter backspaced", false, 0},
        {"a paragraph break typed", false, u'\n'},
        {"a paragraph mark backspaced, joining the second paragraph to the first", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditedPages e;
        e.layOut();
        const auto eachPosition = [&](const std::function<void(DocumentPosition*)>& visit) {
            for (int n : {0, 1})
                testing::layout::forEachParagraphFrame(e.info->GetPageInfo(n), [&](ParagraphFrame* frame) {
                    visit(frame->startPosition());
                    visit(frame->endPosition());
                });
        };
        // As the view's queries leave them: each position holding the paragraph it found.
        eachPosition([](DocumentPosition* position) { position->GetParagraph(); });
        e.info->setInsertionPoint(e.d.at(c.atSecond ? e.second->GetGlyphOffset() : 20).get());
        if (c.typed) typeOne(e.info.get(), c.typed);
        else e.info->deleteBackwardFromInsertionPoint();
        size_t checked = 0;
        eachPosition([&](DocumentPosition* position) {
            Ref<DocumentPosition> fresh = e.d.at(position->glyphOffset());
            EXPECT_EQ(position->GetParagraph(), fresh->GetParagraph()) << "at " << position->glyphOffset();
            ++checked;
        });
        EXPECT_GT(checked, 4u);
        EXPECT_TRUE(testing::layout::sameAsFreshLayout(e.info.get()));
    }
}

TEST(LayoutEditing, CaretFlagsAndResultAfterEachKindOfEdit) {
    struct Case {
        const char* name;
        bool paragraphBreak;  // type "\n" rather than a letter
        bool pendingStyle;
        bool selection;
        bool relaidOut, favourStart;
    } cases[] = {
        {"a letter", false, false, false, false, true},
        {"a line feed, stored as a paragraph mark", true, false, false, true, true},
        {"a letter with a pending style", false, true, false, true, true},
        {"a letter over a selection", false, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditedPages e;
        e.layOut();
        e.info->setFavoursStartOfLine(true);
        e.info->SetFavourEarlierPage(true);
        if (c.selection) {
            Ref<CharacterStyle> italic = make<CharacterStyle>();
            italic->SetItalic_(true);
            e.d.document->SetTextStyle(e.d.at(10).get(), e.d.at(15).get(), italic.get());
            e.info->invalidateLayoutFrom(e.page);
            e.info->GetPageInfo(0);
            e.info->SetSelectionRange(e.d.document->newRange(10, 15).get());
        } else {
            e.info->setInsertionPoint(e.d.at(10).get());
        }
        if (c.pendingStyle) {
            Ref<CharacterStyle> bold = make<CharacterStyle>();
            bold->SetBold_(true);
            e.info->SetNextCharacterStyle(bold.get());
        }
        const uint32_t length = e.d.document->GetGlyphLength();
        EXPECT_EQ(typeOne(e.info.get(), c.paragraphBreak ? u'\n' : u'q'), c.relaidOut);
        EXPECT_EQ(e.info->GetFavourStartOfLine(), c.favourStart);
        EXPECT_EQ(e.d.document->GetGlyphLength(), length + 1 - (c.selection ? 5 : 0));
        EXPECT_EQ(e.d.document->GetCharacterAtOffset(10), c.paragraphBreak ? u'\r' : u'q');
        EXPECT_EQ(e.info->insertionPoint()->glyphOffset(), 11u);
        EXPECT_TRUE(e.info->GetSelectionRange()->IsEmpty());
        EXPECT_EQ(e.info->GetNextCharacterStyle(), nullptr) << "a pending style is used once";
        if (c.paragraphBreak) EXPECT_FALSE(e.info->GetFavourEarlierPage());
        Ref<DocumentPosition> typed = e.d.at(10);
        typed->Move(1);
        CharacterStyle* style = typed->GetCharacterStyle();
        bool on = false;
        if (c.pendingStyle) EXPECT_TRUE(style && style->GetBold(&on) && on);
        if (c.selection) EXPECT_TRUE(style && style->GetItalic(&on) && on) << "the deleted text's style";
        EXPECT_TRUE(testing::layout::sameAsFreshLayout(e.info.get()));
    }
}

TEST(LayoutEditing, BackspacesThatJoinNothingAndStaleEditsChangeNothing) {
    LayoutDocument d;
    Section1* first = d.addSection();
    d.addParagraph(first, u"First section.");
    Section1* second = d.addSection();
    Paragraph1* opening = d.addParagraph(second, u"Second section.");
    Table1* table = second->NewTable(0xFFFFFFFFu);
    TableRow1* row = table->NewRow(0xFFFFFFFFu);
    TableCell1* cell = row->NewCell(0xFFFFFFFFu);
    cast<Paragraph1>(cell->GetObject(0))->NewTextRun(0)->SetText(String::literal(u"Cell.").get());
    Paragraph1* afterTable = d.addParagraph(second, u"After the table.");
    d.content()->ClearCache();
    Ref<DocumentInfo> info = DocumentInfo::initWithDocument(d.document.get(), 1);
    info->GetPageInfo(0);
    struct Case {
        const char* name;
        uint32_t at;
        bool deletes;
    } cases[] = {
        {"the start of the document", 0, false},
        {"the start of a table cell", cell->GetGlyphOffset(), false},
        {"right after a table", afterTable->GetGlyphOffset(), false},
        {"the start of a section's first paragraph joins the sections", opening->GetGlyphOffset(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t length = d.document->GetGlyphLength();
        info->setInsertionPoint(d.at(c.at).get());
        EXPECT_EQ(info->CanBackspace(info->insertionPoint()), c.deletes);
        const bool relaidOut = info->deleteBackwardFromInsertionPoint();
        EXPECT_EQ(d.document->GetGlyphLength(), c.deletes ? length - 1 : length);
        if (c.deletes) EXPECT_TRUE(relaidOut) << "a paragraph mark went";
        else EXPECT_FALSE(relaidOut);
    }

    // A position left beyond the text by an edit elsewhere: nothing is typed or deleted.
    const uint32_t length = d.document->GetGlyphLength();
    Ref<DocumentPosition> stale = make<DocumentPosition>(d.content(), int32_t(length + 40));
    info->setInsertionPoint(stale.get());
    EXPECT_FALSE(info->insertTextAtCurrentInsertionPoint(String::literal(u"lost").get()));
    EXPECT_FALSE(info->deleteBackwardFromInsertionPoint());
    Ref<DocumentPosition> from = d.at(2);
    info->deleteContentInRange(make<DocumentRange>(from.get(), stale.get()).get());
    EXPECT_EQ(d.document->GetGlyphLength(), length);
}

// After a backspace the caret favours the start of a line where it stands at a cell's start or
// has just left a table behind it; inside a paragraph it does not.
TEST(LayoutEditing, ABackspaceFavoursTheLineStartWhereItLeavesATable) {
    struct Case {
        const char* name;
        // The caret's place before the backspace, from the start of a paragraph or cell.
        int where;
        uint32_t fromStart;
        bool favourStart;
    } cases[] = {
        {"inside the paragraph before the table", 0, 4, false},
        {"behind the first letter of a cell", 1, 1, true},
        {"inside a cell", 1, 3, false},
        {"behind the first letter after the table", 2, 1, true},
        {"inside the paragraph after the table", 2, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutDocument d;
        Section1* section = d.addSection();
        Paragraph1* before = d.addParagraph(section, u"Before the table.");
        Table1* table = section->NewTable(0xFFFFFFFFu);
        TableCell1* cell = table->NewRow(0xFFFFFFFFu)->NewCell(0xFFFFFFFFu);
        cast<Paragraph1>(cell->GetObject(0))->NewTextRun(0)->SetText(String::literal(u"Cell text.").get());
        Paragraph1* after = d.addParagraph(section, u"After the table.");
        d.content()->ClearCache();
        Ref<DocumentInfo> info = DocumentInfo::initWithDocument(d.document.get(), 1);
        info->GetPageInfo(0);
        BaseChildObject1* starts[] = {before, cell, after};
        const uint32_t at = starts[c.where]->GetGlyphOffset() + c.fromStart;
        info->setInsertionPoint(d.at(at).get());
        info->setFavoursStartOfLine(!c.favourStart);
        const uint32_t length = d.document->GetGlyphLength();
        info->deleteBackwardFromInsertionPoint();
        EXPECT_EQ(d.document->GetGlyphLength(), length - 1);
        EXPECT_EQ(info->insertionPoint()->glyphOffset(), at - 1);
        EXPECT_EQ(info->GetFavourStartOfLine(), c.favourStart);
    }
}

TEST(LayoutEditing, RangesTextAndDeletionWithoutLayout) {
    EditedPages e;
    e.layOut();
    e.d.document->InsertText(e.d.at(3).get(), String::literal(u"\r").get());
    const std::u16string letters{e.d.document->GetCharacterAtOffset(2), e.d.document->GetCharacterAtOffset(4)};
    EXPECT_EQ(std::u16string(e.info->textFromSelection(e.d.document->newRange(2, 5).get())->view()), letters)
        << "a letter, a paragraph break and a letter give the two letters";
    e.info->invalidateLayoutFrom(e.page);
    e.info->GetPageInfo(0);
    const uint32_t length = e.d.document->GetGlyphLength();
    e.info->deleteContentInRange(e.d.document->newRange(30, 40).get());
    EXPECT_EQ(e.d.document->GetGlyphLength(), length - 10);
    EXPECT_FALSE(e.info->pageInfos()[0]->IsSetup()) << "nothing is laid out until a page is asked for";
    EXPECT_TRUE(e.info->GetSelectionRange()->IsEmpty());
    EXPECT_EQ(e.info->insertionPoint()->glyphOffset(), 30u);
    EXPECT_TRUE(testing::layout::sameAsFreshLayout(e.info.get()));
}

// Replacing a range's text writes the new text where the range was, whatever the caret and the
// selection were before: the caret far on, or a selection elsewhere that stays in the document.
TEST(LayoutEditing, ReplacedTextTakesTheRangesPlace) {
    const struct {
        const char* what;
        uint32_t caret, selectionEnd;  // a selection from the caret when the end is past it
    } cases[] = {{"the caret far after the range", 120, 0}, {"a selection elsewhere", 60, 70}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EditedPages e;
        e.layOut();
        auto characters = [&](uint32_t from, uint32_t to) {
            std::u16string text;
            for (uint32_t k = from; k < to; ++k) text += e.d.document->GetCharacterAtOffset(k);
            return text;
        };
        const uint32_t length = e.d.document->GetGlyphLength();
        const std::u16string expected = characters(0, 4) + u"XYZ" + characters(9, 200);
        e.info->setInsertionPoint(e.d.at(c.caret).get());
        if (c.selectionEnd > c.caret) e.info->SetSelectionRange(e.d.document->newRange(c.caret, c.selectionEnd).get());
        e.info->replaceTextInRange(e.d.document->newRange(4, 9).get(), String::literal(u"XYZ").get());
        EXPECT_EQ(e.d.document->GetGlyphLength(), length - 2);
        EXPECT_EQ(characters(0, 198), expected);
        EXPECT_EQ(e.info->insertionPoint()->glyphOffset(), 7u) << "the caret follows the new text";
        EXPECT_TRUE(testing::layout::sameAsFreshLayout(e.info.get()));
    }
}

// Eighty more paragraphs, and the first four pages laid out: their starts. The document goes on
// past them.
std::vector<uint32_t> fourPagesOfMore(EditedPages& e) {
    for (int i = 0; i < 80; ++i) e.d.addParagraph(e.section, kEditedText);
    std::vector<uint32_t> starts;
    for (int n = 0; n < 4; ++n) {
        CoreTextPageInfo* page = e.info->GetPageInfo(n);
        if (!page) return {};
        starts.push_back(page->startingDocumentPositionForInfo(e.info.get())->glyphOffset());
    }
    EXPECT_FALSE(e.info->GetPageInfo(3)->lastPage()) << "the document must go on past the pages laid out";
    return starts;
}

// An edit that lays its page out again forgets the layout of every page after it. The page of a
// position on one of those pages is that page, laid out again when asked: not a page further on,
// and without laying out new pages to the end of the document to find it.
TEST(LayoutEditing, ThePageOfAPositionOnAForgottenPageIsThatPage) {
    EditedPages e;
    const std::vector<uint32_t> starts = fourPagesOfMore(e);
    ASSERT_EQ(starts.size(), 4u);
    // Found among pages whose end is known: the first, the middle and the last of them.
    for (int n : {0, 2, 3}) {
        Ref<DocumentPosition> inside = e.d.at(starts[size_t(n)] + 5);
        EXPECT_EQ(e.info->GetPageContainingDocumentPosition(inside.get(), false)->pageNumber(), n);
    }
    Ref<DocumentPosition> boundary = e.d.at(starts[2]);
    EXPECT_EQ(e.info->GetPageContainingDocumentPosition(boundary.get(), true)->pageNumber(), 1)
        << "a page's end favours that page when asked to";
    EXPECT_EQ(e.info->GetPageContainingDocumentPosition(boundary.get(), false)->pageNumber(), 2);

    e.info->invalidateLayoutFrom(e.info->pageInfos()[0].get());
    DocumentLayoutHelper::EnsurePageSetup(0, e.info.get());
    Ref<DocumentPosition> onThird = e.d.at(starts[2] + 5);
    CoreTextPageInfo* found = e.info->GetPageContainingDocumentPosition(onThird.get(), false);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->pageNumber(), 2);
    EXPECT_TRUE(found->IsSetup());
    EXPECT_EQ(e.info->GetPageCount(), 4) << "no page was made beyond those the document had";
    EXPECT_FALSE(e.info->pageInfos()[3]->IsSetup()) << "nor one laid out past the page asked for";
}

// The page found last is asked first, and is the answer only where it is the first page that
// holds the position among pages whose end is known: asked in turn for positions further on,
// further back, at a boundary either way, and on a page whose layout an edit forgot, each answer
// is the one a first question would give.
TEST(LayoutEditing, ThePageOfAPositionFoundLastIsTheAnswerOnlyWhereItStillHoldsIt) {
    EditedPages e;
    const std::vector<uint32_t> starts = fourPagesOfMore(e);
    ASSERT_EQ(starts.size(), 4u);
    const struct Question {
        const char* name;
        int page;  // the position: five glyphs into this page, or at its start for a boundary
        bool atStart;  // at the page's start, where the page before ends
        bool favourEarlierPage;
        int expected;
    } questions[] = {
        {"on the last page laid out", 3, false, false, 3},
        {"on it again", 3, false, false, 3},
        {"further back", 1, false, false, 1},
        {"at the boundary after it, favouring it", 2, true, true, 1},
        {"at the same boundary, favouring the later page", 2, true, false, 2},
        {"on the first page", 0, false, false, 0},
        {"further on again", 2, false, false, 2},
    };
    for (const Question& q : questions) {
        SCOPED_TRACE(q.name);
        Ref<DocumentPosition> at = e.d.at(starts[size_t(q.page)] + (q.atStart ? 0 : 5));
        CoreTextPageInfo* found = e.info->GetPageContainingDocumentPosition(at.get(), q.favourEarlierPage);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->pageNumber(), q.expected);
    }
    // The page found last lies past pages whose layout an edit forgot, or is one of them: they are
    // laid out again and asked before it, and it is laid out again too before it answers, also
    // where the question favours the earlier page (a forgotten page has no end to compare with).
    for (int n : {3, 1}) {
        SCOPED_TRACE(n);
        Ref<DocumentPosition> inside = e.d.at(starts[size_t(n)] + 5);
        ASSERT_EQ(e.info->GetPageContainingDocumentPosition(inside.get(), true)->pageNumber(), n);
        e.info->invalidateLayoutFrom(e.info->pageInfos()[1].get());
        CoreTextPageInfo* found = e.info->GetPageContainingDocumentPosition(inside.get(), true);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->pageNumber(), n);
        EXPECT_TRUE(found->IsSetup());
        for (int before = 1; before < n; ++before) EXPECT_TRUE(e.info->pageInfos()[size_t(before)]->IsSetup());
    }
}

// Where a walk from the first page stops, laying nothing out: at the first page that holds the
// position, or at the first whose end is not known, which has to be laid out before it can say.
struct WalkStop {
    size_t page;
    bool endKnown;
};

WalkStop walkFromTheFirstPage(DocumentInfo* info, const DocumentPosition* position, bool favourEarlierPage) {
    const std::vector<Ref<CoreTextPageInfo>>& pages = info->pageInfos();
    const uint32_t at = position->GetGlyphOffset();
    for (size_t i = 0; i < pages.size(); ++i) {
        CoreTextPageInfo* page = pages[i].get();
        ColumnContinuationObject* continuation = page->pageContinuationInfo();
        DocumentPosition* end = continuation ? continuation->GetLastDocumentPosition() : nullptr;
        if (!page->IsSetup() || page->markedForDeletion() || (!page->lastPage() && !end)) return {i, false};
        if (page->lastPage()) return {i, true};
        const uint32_t e = end->GetGlyphOffset();
        if (at < e || (at == e && favourEarlierPage)) return {i, true};
    }
    return {pages.size(), false};
}

// The look-up keeps a count of the leading pages whose ends are known and asks only the pages
// after it. Changed in turn by every way the pages change (layout forgotten from a page, a page
// forgotten by its view, edits on a page before the one found last, pages dropped from the list,
// a page gained and lost at the end of the text), each answer must be the page a walk from the
// first page gives, with every page up to it laid out; where the walk needed no layout, the same
// page it stopped at.
TEST(LayoutEditing, ThePageOfAPositionIsWhatAWalkFromTheFirstPageGivesAfterEveryChange) {
    EditedPages e;
    const std::vector<uint32_t> starts = fourPagesOfMore(e);
    ASSERT_EQ(starts.size(), 4u);
    DocumentInfo* info = e.info.get();
    // Past the second page's first frames, where a letter relays its own frame alone.
    const uint32_t typedAt = starts[1] + (starts[2] - starts[1]) / 2;
    const uint32_t textEnd = e.d.document->GetDocumentContent()->GetGlyphLength() - 1;
    constexpr int kBreaks = 60;
    int pagesBeforeTheGain = 0, pagesWithTheGain = 0;
    const struct Step {
        const char* name;
        std::function<void()> change;
    } steps[] = {
        {"as laid out", [] {}},
        {"the layout forgotten from the third page", [&] { info->invalidateLayoutFrom(info->pageInfos()[2].get()); }},
        {"the second page forgotten by the view that showed it", [&] { info->pageInfos()[1]->setNeedsLayout(false); }},
        {"a letter typed on the second page",
         [&] {
             info->setInsertionPoint(e.d.at(typedAt).get());
             EXPECT_FALSE(typeOne(info, u'x')) << "the letter must relay its frame alone";
         }},
        {"a paragraph break typed after it", [&] { EXPECT_TRUE(typeOne(info, u'\n')); }},
        {"both backspaced",
         [&] {
             info->deleteBackwardFromInsertionPoint();
             info->deleteBackwardFromInsertionPoint();
         }},
        {"the pages from the fourth on dropped from the list",
         [&] {
             while (info->GetPageCount() > 3) info->pageInfos().pop_back();
         }},
        {"a page gained at the end of the text",
         [&] {
             pagesBeforeTheGain = info->GetPageCount();
             info->setInsertionPoint(e.d.at(textEnd).get());
             info->insertTextAtCurrentInsertionPoint(String::create(std::u16string(kBreaks, u'\n')).get());
         }},
        {"the page lost again",
         [&] {
             pagesWithTheGain = info->GetPageCount();
             Ref<DocumentRange> breaks = e.d.document->newRange(textEnd, textEnd + kBreaks);
             info->deleteContentInRange(breaks.get());
         }},
    };
    const struct Question {
        const char* name;
        uint32_t glyph;
        bool favourEarlierPage;
    } questions[] = {
        // The first question is on the page found last before the change.
        {"on the fourth page", starts[3] + 5, false},
        {"on the second page", starts[1] + 5, false},
        {"at the third page's start, favouring the second", starts[2], true},
        {"at the end of the text", textEnd, false},
        {"on the fourth page again", starts[3] + 5, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        for (const Question& q : questions) {
            SCOPED_TRACE(q.name);
            Ref<DocumentPosition> at = e.d.at(q.glyph);
            const WalkStop before = walkFromTheFirstPage(info, at.get(), q.favourEarlierPage);
            CoreTextPageInfo* found = info->GetPageContainingDocumentPosition(at.get(), q.favourEarlierPage);
            ASSERT_TRUE(found);
            const WalkStop after = walkFromTheFirstPage(info, at.get(), q.favourEarlierPage);
            ASSERT_TRUE(after.endKnown) << "page " << after.page << " before the answer was left without its layout";
            ASSERT_LT(after.page, info->pageInfos().size());
            EXPECT_EQ(found, info->pageInfos()[after.page].get())
                << "answered page " << found->pageNumber() << ", the walk gives " << after.page;
            if (before.endKnown) EXPECT_EQ(after.page, before.page);
        }
    }
    EXPECT_GT(pagesWithTheGain, pagesBeforeTheGain) << "the breaks must add a page";
    EXPECT_LT(info->GetPageCount(), pagesWithTheGain) << "and deleting them must drop it";
    EXPECT_TRUE(testing::layout::sameAsFreshLayout(info));
}

// The offsets after an edit are shifted by what the edit took, but a shift larger than the room
// before a frame stops at the edit (on a later page) or at the column's start (on the edit's own
// page): a deletion that reaches over a page's start leaves that page starting where the deletion
// did, and a shift never carries a frame into the page before.
TEST(LayoutEditing, AShiftStopsAtTheEditAndAtItsPagesStart) {
    struct Case {
        const char* name;
        int32_t fromNextPage;  // the edit, in glyphs from the second page's start
        int32_t shift;
        int32_t lowest;  // where the second page's frames may start at the earliest, from its start
    } cases[] = {
        {"a deletion from the first page reaching into the second", -3, -20, -3},
        {"a shift on the second page larger than the text before its frames", 2, -400, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditedPages e;
        e.layOut();
        CoreTextPageInfo* next = e.info->GetPageInfo(1);
        ASSERT_TRUE(next);
        const uint32_t nextStart = next->startingDocumentPositionForInfo(e.info.get())->glyphOffset();
        std::vector<uint32_t> before;
        testing::layout::forEachParagraphFrame(
            next, [&](ParagraphFrame* frame) { before.push_back(frame->startPosition()->glyphOffset()); });
        ASSERT_GE(before.size(), 2u);
        const uint32_t lowest = uint32_t(int32_t(nextStart) + c.lowest);
        const uint32_t edit = uint32_t(int32_t(nextStart) + c.fromNextPage);
        ASSERT_TRUE(std::any_of(before.begin(), before.end(), [&](uint32_t s) {
            return s > edit && int64_t(s) + c.shift < int64_t(lowest);
        })) << "the shift must reach over the start of a frame after the edit";

        Ref<DocumentPosition> at = e.d.at(edit);
        e.info->IncrementOffsetsInParagraphFramesAfter(at.get(), uint32_t(c.shift));
        std::vector<uint32_t> after;
        testing::layout::forEachParagraphFrame(
            next, [&](ParagraphFrame* frame) { after.push_back(frame->startPosition()->glyphOffset()); });
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i) {
            EXPECT_GE(after[i], lowest) << "frame " << i << " was at " << before[i];
            // A frame with room enough before it moves by the whole shift.
            if (int64_t(before[i]) + c.shift >= int64_t(lowest))
                EXPECT_EQ(int64_t(after[i]), int64_t(before[i]) + c.shift) << "frame " << i;
        }
        EXPECT_EQ(next->startingDocumentPositionForInfo(e.info.get())->glyphOffset(), lowest)
            << "the page starts where the shift stopped";
        // Each column's ends are its first and last frames' once the frames moved.
        for (int n : {0, 1})
            for (const Ref<ColumnInfo>& column : e.info->GetPageInfo(n)->columnInfos()) {
                if (!column || column->GetColumnFrames().empty()) continue;
                SCOPED_TRACE("page " + std::to_string(n));
                EXPECT_EQ(column->start()->glyphOffset(),
                          column->GetColumnFrames().front()->startPosition()->glyphOffset());
                EXPECT_EQ(column->end()->glyphOffset(), column->GetColumnFrames().back()->endPosition()->glyphOffset());
            }
    }
}

// The page as its page view draws it on white, at 72 pixels an inch: the bytes of its pixels.
std::vector<uint8_t> drawnPageBytes(DocumentInfo* info, CoreTextPageInfo* page) {
    Ref<CoreTextScrollView> scrollView = make<CoreTextScrollView>(Rect{{0, 0}, {800, 1000}});
    scrollView->setDocumentInfo(Ref<DocumentInfo>(info));
    scrollView->setPixelsPerLogicalUnit(72);
    Ref<CoreTextPageView> view = make<CoreTextPageView>(scrollView.get());
    view->setPageInfo(page);
    const auto w = uint32_t(page->GetPaperWidth() * 72), h = uint32_t(page->GetPaperHeight() * 72);
    Ref<graphics::Context> context = graphics::CreateBitmapContext(w, h);
    context->setFillColor(graphics::Color::whiteColor());
    context->fillRect({{0, 0}, {float(w), float(h)}});
    view->drawLayer(view->layer(), context.get());
    Ref<graphics::Image> image = context->makeImage();
    if (!image) return {};
    return std::vector<uint8_t>(image->bytes(), image->bytes() + size_t(image->bytesPerRow()) * image->height());
}

// A keystroke moves the offsets of every page after it; a page whose frames all move by the
// whole count keeps the count and moves them when it is next read, so that a key costs the same
// however long the document. Keys and backspaces near the start, then a far page read first in
// one way: its frames and ends, a caret's point on it, a hit on it, its drawing (an underlined run
// there is drawn from its offset in its frame). Each must answer as a fresh layout of the edited
// text does. Then a shift that cannot be kept (an edit reaching over the far page's start) is
// made on top of the kept one.
TEST(LayoutEditing, AFarPageReadAfterKeystrokesNearTheStartAnswersAsAFreshLayout) {
    enum class Read { Frames, CaretPoints, Hits, Drawing, ShiftNotKept };
    struct Case {
        const char* name;
        Read read;
    } cases[] = {
        {"its frames and ends", Read::Frames},
        {"caret points on it", Read::CaretPoints},
        {"hits on it", Read::Hits},
        {"its drawing", Read::Drawing},
        {"a shift reaching over its start", Read::ShiftNotKept},
    };
    constexpr int kFarPage = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditedPages e;
        for (int i = 0; i < 120; ++i) {
            Paragraph1* paragraph = e.d.addParagraph(e.section, kEditedText);
            if (i % 3 != 0) continue;
            TextRun* underlined = paragraph->NewTextRun(0xFFFFFFFFu);
            underlined->SetText(String::literal(u" and an underlined end").get());
            underlined->GetCharacterStyle()->SetUnderline_(true);
            e.d.content()->ClearCache();
        }
        for (int n = 0; n <= kFarPage + 1; ++n) ASSERT_TRUE(e.info->GetPageInfo(n)) << "page " << n;
        CoreTextPageInfo* far = e.info->pageInfos()[kFarPage].get();
        ASSERT_FALSE(far->HasDeferredOffsetShift());

        e.info->setInsertionPoint(e.d.at(20).get());
        for (char16_t key : std::u16string(u"abcde")) ASSERT_FALSE(typeOne(e.info.get(), key));
        for (int i = 0; i < 2; ++i) ASSERT_FALSE(e.info->deleteBackwardFromInsertionPoint());
        ASSERT_TRUE(far->HasDeferredOffsetShift()) << "the far page's frames were moved at each key";

        Ref<DocumentInfo> fresh = DocumentInfo::initWithDocument(e.d.document.get(), 1);
        CoreTextPageInfo* freshFar = nullptr;
        for (int n = 0; n <= kFarPage; ++n) freshFar = fresh->GetPageInfo(n);
        ASSERT_TRUE(freshFar);
        const uint32_t farStart = freshFar->startingDocumentPositionForInfo(fresh.get())->glyphOffset();
        const uint32_t farEnd = freshFar->GetEndingDocumentPosition(fresh.get())->glyphOffset();
        switch (c.read) {
            case Read::Frames:
                EXPECT_EQ(far->GetEndingDocumentPosition(e.info.get())->glyphOffset(), farEnd);
                EXPECT_EQ(far->startingDocumentPositionForInfo(e.info.get())->glyphOffset(), farStart);
                EXPECT_EQ(testing::layout::pageLines(e.d.document.get(), far),
                          testing::layout::pageLines(e.d.document.get(), freshFar));
                break;
            case Read::CaretPoints: {
                std::vector<uint32_t> differing;
                for (uint32_t g = farStart; g < farEnd; g += 7) {
                    const Point a = e.info->GetPointFromDocumentPosition(e.d.at(g).get(), false, true);
                    const Point b = fresh->GetPointFromDocumentPosition(e.d.at(g).get(), false, true);
                    if (!IsPointValid(b.x, b.y) || !(a == b)) differing.push_back(g);
                }
                EXPECT_TRUE(differing.empty()) << differing.size() << " glyphs, the first " << differing.front();
                break;
            }
            case Read::Hits: {
                std::vector<Point> differing;
                for (float y = 60; y < 740; y += 9)
                    for (float x = 80; x < 560; x += 37) {
                        bool startA = false, startB = false;
                        const uint32_t a = DocumentLayoutHelper::GetDocumentOffsetFromPointOnPage({x, y}, far, &startA);
                        const uint32_t b =
                            DocumentLayoutHelper::GetDocumentOffsetFromPointOnPage({x, y}, freshFar, &startB);
                        if (a != b || startA != startB) differing.push_back({x, y});
                    }
                EXPECT_TRUE(differing.empty()) << differing.size() << " points, the first at " << differing.front().x
                                               << ", " << differing.front().y;
                break;
            }
            case Read::Drawing: {
                const std::vector<uint8_t> drawn = drawnPageBytes(e.info.get(), far);
                ASSERT_FALSE(drawn.empty());
                EXPECT_TRUE(drawn == drawnPageBytes(fresh.get(), freshFar)) << "the far page's pixels differ";
                break;
            }
            case Read::ShiftNotKept: {
                // Twenty glyphs taken from three before the far page's start: its frames stop at the
                // edit, after the kept count is applied.
                Ref<DocumentPosition> at = e.d.at(farStart - 3);
                e.info->IncrementOffsetsInParagraphFramesAfter(at.get(), uint32_t(-20));
                EXPECT_FALSE(far->HasDeferredOffsetShift());
                std::vector<uint32_t> now, expected;
                testing::layout::forEachParagraphFrame(
                    far, [&](ParagraphFrame* frame) { now.push_back(frame->startPosition()->glyphOffset()); });
                testing::layout::forEachParagraphFrame(freshFar, [&](ParagraphFrame* frame) {
                    expected.push_back(std::max(frame->startPosition()->glyphOffset() - 20, farStart - 3));
                });
                EXPECT_EQ(now, expected);
                break;
            }
        }
    }
}

// A key that gains its paragraph a line moves every later line of the page down, and one at the
// page's foot on to the next page; a backspace that loses it moves them back up. The paragraphs it
// did not touch keep their lines wherever they go, and the pages must be those of a fresh layout:
// typed into the page's first paragraph, one in its middle, its last whole one, the one split at
// its foot, and the next page's first frame where that paragraph goes on (past its first line, and
// in its first line past the first word), whose page before stays as it was.
TEST(LayoutEditing, ALineGainedOrLostMovesTheLaterLinesAsAFreshLayoutPlacesThem) {
    enum class Place { PageFirst, Middle, LastWhole, SplitAtFoot, NextPageSecondLine, NextPageFirstLine };
    struct Case {
        const char* name;
        Place place;
    } cases[] = {
        {"the page's first paragraph", Place::PageFirst},
        {"a paragraph in the page's middle", Place::Middle},
        {"the page's last whole paragraph", Place::LastWhole},
        {"the paragraph split at the page's foot", Place::SplitAtFoot},
        {"the next page's first frame, past its first line", Place::NextPageSecondLine},
        {"the next page's first frame, in its first line", Place::NextPageFirstLine},
    };
    // As many short paragraphs as make the first page end inside a paragraph, two lines or more
    // of it on each page.
    int shortLines = 0;
    for (;; ++shortLines) {
        ASSERT_LT(shortLines, 12) << "no first page ends two lines into a paragraph";
        EditedPages e(shortLines, true);
        e.layOut();
        std::vector<ParagraphFrame*> frames;
        testing::layout::forEachParagraphFrame(e.page, [&](ParagraphFrame* frame) { frames.push_back(frame); });
        ParagraphFrame* nextFirst = nullptr;
        testing::layout::forEachParagraphFrame(e.info->GetPageInfo(1), [&](ParagraphFrame* frame) {
            if (!nextFirst) nextFirst = frame;
        });
        if (!frames.empty() && !frames.back()->endPosition()->IsAtStartOfParagraph() &&
            frames.back()->GetCountOfLines() >= 2 && nextFirst && nextFirst->GetCountOfLines() >= 2)
            break;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditedPages e(shortLines, true);
        e.layOut();
        std::vector<ParagraphFrame*> frames;
        testing::layout::forEachParagraphFrame(e.page, [&](ParagraphFrame* frame) { frames.push_back(frame); });
        ASSERT_GE(frames.size(), 5u);
        ParagraphFrame* split = frames.back();
        ASSERT_FALSE(split->endPosition()->IsAtStartOfParagraph()) << "the page's last paragraph goes on";
        CoreTextPageInfo* next = e.info->GetPageInfo(1);
        ASSERT_TRUE(next);
        ParagraphFrame* nextFirst = nullptr;
        testing::layout::forEachParagraphFrame(next, [&](ParagraphFrame* frame) {
            if (!nextFirst) nextFirst = frame;
        });
        ASSERT_TRUE(nextFirst && nextFirst->GetCountOfLines() >= 2);
        const auto lineStart = [](ParagraphFrame* frame, uint32_t line) {
            return frame->startPosition()->glyphOffset() +
                   uint32_t(CTLineGetStringRange(CTFrameGetLines(frame->GetTextFrame())[line].get()).location);
        };
        ParagraphFrame* typedInto = nullptr;
        uint32_t at = 0;
        switch (c.place) {
            case Place::PageFirst: typedInto = frames.front(), at = lineStart(typedInto, 1) + 5; break;
            case Place::Middle: typedInto = frames[frames.size() / 2], at = lineStart(typedInto, 1) + 5; break;
            case Place::LastWhole: typedInto = frames[frames.size() - 2], at = lineStart(typedInto, 1) + 5; break;
            case Place::SplitAtFoot: typedInto = split, at = split->startPosition()->glyphOffset() + 10; break;
            case Place::NextPageSecondLine: typedInto = nextFirst, at = lineStart(nextFirst, 1) + 5; break;
            case Place::NextPageFirstLine: typedInto = nextFirst, at = lineStart(nextFirst, 0) + 12; break;
        }
        const bool onNextPage = typedInto == nextFirst;
        // A paragraph after the one typed into on the same page, if any: its lines are kept.
        ParagraphFrame* later = nullptr;
        for (size_t i = 0; !onNextPage && i + 1 < frames.size(); ++i)
            if (frames[i] == typedInto && i + 2 < frames.size()) later = frames[i + 1];
        // The page's lines, held so that no line or frame made afterwards can take one's address:
        // the later paragraph's first line must be one of them (paragraphs of the same text are
        // laid out alike, and any of their lines may serve).
        std::vector<Ref<CTLine>> keptLines;
        for (ParagraphFrame* frame : frames)
            for (const Ref<CTLine>& line : CTFrameGetLines(frame->GetTextFrame())) keptLines.push_back(line);
        const Ref<ParagraphFrame> pageFirstFrame(frames.front());
        const uint32_t laterStart = later ? later->startPosition()->glyphOffset() : 0;
        const float laterTop = later ? later->GetRect().origin.y : 0;

        // Unless the typed frame ends, in two lines or fewer, the paragraph the page before began,
        // or that page held lines of it back: the lines the page before keeps of it then depend on
        // how many go on (a last line never stands alone), and that page is laid out again.
        const bool widowWatched =
            onNextPage && ((nextFirst->endPosition()->IsAtStartOfParagraph() && nextFirst->GetCountOfLines() <= 2) ||
                           split->LinesHeldBack());
        e.info->setInsertionPoint(e.d.at(at).get());
        int typed = 0;
        while (!typeOne(e.info.get(), u'm') && typed < 400) ++typed;
        ++typed;
        ASSERT_LE(typed, 400) << "no key gained a line";
        EXPECT_TRUE(testing::layout::sameAsFreshLayout(e.info.get())) << "after the key that gained a line";
        if (onNextPage && !widowWatched) {
            ParagraphFrame* first = nullptr;
            testing::layout::forEachParagraphFrame(e.info->GetPageInfo(0), [&](ParagraphFrame* frame) {
                if (!first) first = frame;
            });
            EXPECT_EQ(first, pageFirstFrame.get()) << "the page before was laid out again";
        }
        if (later) {
            ParagraphFrame* moved = e.info->GetPageInfo(0)->GetParagraphFrameFromDocumentPosition(
                e.d.at(laterStart + uint32_t(typed)).get(), true);
            ASSERT_TRUE(moved && moved->GetTextFrame());
            EXPECT_GT(moved->GetRect().origin.y, laterTop) << "the later paragraph moved down";
            const CTLine* first = CTFrameGetLines(moved->GetTextFrame()).front().get();
            EXPECT_TRUE(std::any_of(keptLines.begin(), keptLines.end(), [&](const Ref<CTLine>& line) {
                return line.get() == first;
            })) << "the later paragraph laid out again";
        }
        int deleted = 0;
        while (!e.info->deleteBackwardFromInsertionPoint() && deleted < typed) ++deleted;
        ASSERT_LT(deleted, typed) << "no backspace lost the line";
        EXPECT_TRUE(testing::layout::sameAsFreshLayout(e.info.get())) << "after the backspace that lost it";
    }
}

// A key that gains the typed paragraph a line, and the backspace that loses it, lay out the typed
// page and the next; where the page after them starts where it did, the later pages keep their
// layout with their offsets moved, and otherwise they are laid out again. Either way a far page
// read afterwards, by its frames and ends and by caret points on it, answers as a fresh layout
// does. Pages that each end at a page break with room to spare keep their starts; a first page
// of flowing text moves the second page's start, whose break keeps the third's; text flowing
// over every page moves them all.
TEST(LayoutEditing, AFarPageReadAfterALineGainedAndLostAnswersAsAFreshLayout) {
    enum class Flow { BreakEveryPage, FlowIntoABrokenPage, FlowThroughout };
    struct Case {
        const char* name;
        Flow flow;
        bool farKept;  // the far page's layout outlives the key that gains the line
    } cases[] = {
        {"every page ended by a break", Flow::BreakEveryPage, true},
        {"the typed page flowing into one ended by a break", Flow::FlowIntoABrokenPage, true},
        {"text flowing over every page", Flow::FlowThroughout, false},
    };
    constexpr int kFarPage = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutDocument d;
        Section1* section = d.addSection();
        Paragraph1* typedInto = d.addParagraph(section, kEditedText);
        const std::u16string tripled = std::u16string(kEditedText) + u" " + kEditedText + u" " + kEditedText;
        if (c.flow == Flow::FlowIntoABrokenPage)
            for (int i = 0; i < 14; ++i) d.addParagraph(section, tripled.c_str());
        // Paragraphs of several lines, so that a page's foot splits one and a line pushed off
        // the first page moves every later page's end.
        for (int i = 0; i < (c.flow == Flow::FlowThroughout ? 60 : 12); ++i) {
            Paragraph1* paragraph =
                d.addParagraph(section, c.flow == Flow::FlowThroughout ? tripled.c_str() : u"Short.");
            if (c.flow != Flow::FlowThroughout) paragraph->NewPageBreak(0xFFFFFFFFu);
        }
        d.addParagraph(section, u"The end.");
        d.content()->ClearCache();
        Ref<DocumentInfo> info = DocumentInfo::initWithDocument(d.document.get(), 1);
        for (int n = 0; n <= kFarPage + 1; ++n) ASSERT_TRUE(info->GetPageInfo(n)) << "page " << n;
        CoreTextPageInfo* far = info->pageInfos()[kFarPage].get();
        const uint32_t secondStart = info->pageInfos()[1]->startingDocumentPositionForInfo(info.get())->glyphOffset();

        const auto expectFarPageFresh = [&](const char* when) {
            SCOPED_TRACE(when);
            Ref<DocumentInfo> fresh = DocumentInfo::initWithDocument(d.document.get(), 1);
            CoreTextPageInfo* freshFar = nullptr;
            for (int n = 0; n <= kFarPage; ++n) freshFar = fresh->GetPageInfo(n);
            ASSERT_TRUE(freshFar);
            CoreTextPageInfo* edited = info->GetPageInfo(kFarPage);
            ASSERT_TRUE(edited);
            const uint32_t farStart = freshFar->startingDocumentPositionForInfo(fresh.get())->glyphOffset();
            const uint32_t farEnd = freshFar->GetEndingDocumentPosition(fresh.get())->glyphOffset();
            EXPECT_EQ(edited->startingDocumentPositionForInfo(info.get())->glyphOffset(), farStart);
            EXPECT_EQ(edited->GetEndingDocumentPosition(info.get())->glyphOffset(), farEnd);
            EXPECT_EQ(testing::layout::pageLines(d.document.get(), edited),
                      testing::layout::pageLines(d.document.get(), freshFar));
            std::vector<uint32_t> differing;
            for (uint32_t g = farStart; g < farEnd; g += 3) {
                const Point a = info->GetPointFromDocumentPosition(d.at(g).get(), false, true);
                const Point b = fresh->GetPointFromDocumentPosition(d.at(g).get(), false, true);
                if (!IsPointValid(b.x, b.y) || !(a == b)) differing.push_back(g);
            }
            EXPECT_TRUE(differing.empty()) << differing.size() << " glyphs, the first " << differing.front();
            EXPECT_TRUE(testing::layout::sameAsFreshLayout(info.get()));
        };

        // Where the first page flows on, the paragraph split at its foot is typed into: the line it
        // gains sends one on, and the second page starts elsewhere.
        uint32_t typedAt = typedInto->GetGlyphOffset() + 40;
        if (c.flow == Flow::FlowIntoABrokenPage)
            testing::layout::forEachParagraphFrame(info->pageInfos()[0].get(), [&](ParagraphFrame* frame) {
                typedAt = frame->startPosition()->glyphOffset() + 10;
            });
        info->setInsertionPoint(d.at(typedAt).get());
        // Where the first page flows on, typing goes on until a gained line moves the second
        // page's start: a line gained further down a split paragraph, or one that widow control
        // takes from the page's foot, leaves it where it was.
        const auto secondStartMoved = [&](int typed) {
            return info->GetPageInfo(1)->startingDocumentPositionForInfo(info.get())->glyphOffset() !=
                   secondStart + uint32_t(typed);
        };
        int typed = 0;
        for (bool gained = false; !gained && typed < 400;) {
            const bool relaidOut = typeOne(info.get(), u'm');
            ++typed;
            gained = relaidOut && (c.flow == Flow::BreakEveryPage || secondStartMoved(typed));
        }
        ASSERT_LT(typed, 400) << "no key gained a line";
        EXPECT_EQ(far->IsSetup(), c.farKept);
        expectFarPageFresh("after the key that gained a line");

        // Laid out again from the start, so that the backspace finds every page laid out.
        for (int n = 0; n <= kFarPage + 1; ++n) ASSERT_TRUE(info->GetPageInfo(n));
        int deleted = 0;
        while (!info->deleteBackwardFromInsertionPoint() && deleted < typed) ++deleted;
        ASSERT_LT(deleted, typed) << "no backspace lost the line";
        EXPECT_EQ(far->IsSetup(), c.farKept);
        expectFarPageFresh("after the backspace that lost it");
    }
}

// The key that gains a line lays out again the page typed into, and the next where the first no
// longer ends as it did. Where either of them is the text's last page, its layout has made the
// endnote pages that follow it afresh: the pages after it are then neither laid out as text nor
// forgotten, and the document keeps the pages, lines and endnotes of a fresh layout.
TEST(LayoutEditing, AKeyThatGainsALineNearTheEndKeepsTheEndnotePagesOfAFreshLayout) {
    struct Case {
        const char* name;
        int pagesBeforeTheLast;  // the page typed into, counted back from the text's last page
    } cases[] = {
        {"typed on the text's last page", 0},
        {"typed on the page before it", 1},
    };
    static const std::u16string longNote = std::u16string(kEditedText) + u" " + kEditedText + u" " + kEditedText;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutDocument d;
        Section1* section = d.addSection();
        std::vector<Paragraph1*> paragraphs;
        for (int i = 0; i < 80; ++i) {
            paragraphs.push_back(d.addParagraph(section, kEditedText));
            if (i % 8 == 0) d.addNote(paragraphs.back(), true, longNote.c_str());
        }
        Ref<DocumentInfo> info = DocumentInfo::initWithDocument(d.document.get(), 1);
        const std::vector<CoreTextPageInfo*> pages = testing::layout::layOutAllPages(info.get());
        size_t textPages = 0;
        while (textPages < pages.size() && !pages[textPages]->endNotesPageOnly()) ++textPages;
        ASSERT_GE(textPages, 3u);
        ASSERT_LT(textPages, pages.size()) << "the endnotes need pages of their own";
        CoreTextPageInfo* typedPage = pages[textPages - 1 - size_t(c.pagesBeforeTheLast)];

        // A paragraph the page holds whole and not in its first frame: the key lays out that page.
        uint32_t typedAt = 0;
        for (Paragraph1* paragraph : paragraphs) {
            const uint32_t start = paragraph->GetGlyphOffset();
            ParagraphFrame* frame = typedPage->GetParagraphFrameFromDocumentPosition(d.at(start + 20).get(), true);
            if (typedAt == 0 && frame && frame->startPosition()->glyphOffset() == start &&
                start > typedPage->startingDocumentPositionForInfo(info.get())->glyphOffset())
                typedAt = start + 20;
        }
        ASSERT_NE(typedAt, 0u) << "no paragraph of the page to type into";
        info->setInsertionPoint(d.at(typedAt).get());
        int typed = 0;
        while (!typeOne(info.get(), u'm') && typed < 400) ++typed;
        ASSERT_LT(typed, 400) << "no key gained a line";
        EXPECT_TRUE(testing::layout::sameAsFreshLayout(info.get()));

        Ref<DocumentInfo> fresh = DocumentInfo::initWithDocument(d.document.get(), 1);
        const auto endnotesByPage = [](DocumentInfo* of) {
            std::vector<std::pair<bool, size_t>> each;
            for (CoreTextPageInfo* page : testing::layout::layOutAllPages(of))
                each.emplace_back(page->endNotesPageOnly(), page->GetEndnotes().size());
            return each;
        };
        EXPECT_EQ(endnotesByPage(info.get()), endnotesByPage(fresh.get()));
    }
}

// --- table styles --------------------------------------------------------------------------------

constexpr uint32_t kHeaderColour = 0x112233FFu, kBodyColour = 0x445566FFu, kBandColour = 0x778899FFu,
                   kFooterColour = 0xAABBCCFFu, kColumnColour = 0xDDEEFFFFu;

Table1* styledTable(LayoutDocument& d, uint32_t rows, uint32_t columns, bool emptyCells = false) {
    Section1* section = d.addSection();
    Table1* table = section->NewTable(0xFFFFFFFFu);
    for (uint32_t r = 0; r < rows; ++r) {
        TableRow1* row = table->NewRow(0xFFFFFFFFu);
        for (uint32_t c = 0; c < columns; ++c) {
            TableCell1* cell = row->NewCell(0xFFFFFFFFu);
            if (!emptyCells)
                cast<Paragraph1>(cell->GetObject(0))->NewTextRun(0)->SetText(String::literal(u"Cell text").get());
        }
    }
    d.content()->ClearCache();
    return table;
}

Ref<TableProperties> tableStyle(int headers, int footers, int headerColumns, bool banded) {
    Ref<TableProperties> style = make<TableProperties>();
    style->numberOfHeaderRows = headers;
    style->numberOfFooterRows = footers;
    style->numberOfHeaderColumns = headerColumns;
    style->alternatingRowColors = banded;
    style->headerRowColor = kHeaderColour;
    style->rowColor = kBodyColour;
    style->rowColorAlternate = kBandColour;
    style->footerColor = kFooterColour;
    style->headerColumnColor = kColumnColour;
    return style;
}

TEST(LayoutTableStyles, RowAndCellColoursByKindOfRow) {
    struct Case {
        const char* name;
        uint32_t rows;
        int headers, footers, headerColumns;
        std::vector<uint32_t> firstCells, lastCells;
    } cases[] = {
        {"header, banded body, footer",
         5,
         1,
         1,
         0,
         {kHeaderColour, kBodyColour, kBandColour, kBodyColour, kFooterColour},
         {kHeaderColour, kBodyColour, kBandColour, kBodyColour, kFooterColour}},
        {"two rows: the header and the footer",
         2,
         1,
         1,
         0,
         {kHeaderColour, kFooterColour},
         {kHeaderColour, kFooterColour}},
        {"a header column in body rows only",
         3,
         1,
         0,
         1,
         {kHeaderColour, kColumnColour, kColumnColour},
         {kHeaderColour, kBodyColour, kBandColour}},
        {"more header and footer rows than the table has",
         3,
         10,
         10,
         10,
         {kHeaderColour, kHeaderColour, kHeaderColour},
         {kHeaderColour, kHeaderColour, kHeaderColour}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutDocument d;
        Table1* table = styledTable(d, c.rows, 2);
        Ref<DocumentInfo> info = DocumentInfo::initWithDocument(d.document.get(), 1);
        Ref<TableProperties> style = tableStyle(c.headers, c.footers, c.headerColumns, true);
        info->updateTable(table, style.get());
        EXPECT_EQ(table->GetUICookie(), style.get());
        ASSERT_EQ(table->GetRowCount(), c.rows);
        for (uint32_t r = 0; r < c.rows; ++r) {
            EXPECT_EQ(table->GetCell(r, 0)->GetBackgroundColor(), c.firstCells[r]) << "row " << r;
            EXPECT_EQ(table->GetCell(r, 1)->GetBackgroundColor(), c.lastCells[r]) << "row " << r;
        }
    }
}

TEST(LayoutTableStyles, CellTextTakesOnlyTheMaskedFormatting) {
    LayoutDocument d;
    Table1* table = styledTable(d, 3, 2);
    Table1* empty = styledTable(d, 1, 1, true);
    Ref<DocumentInfo> info = DocumentInfo::initWithDocument(d.document.get(), 1);
    Ref<TableProperties> style = tableStyle(1, 1, 0, false);
    Ref<StyleChange> bold = make<StyleChange>();
    bold->setBold(true);
    bold->setFontSize(30);
    bold->setMask(kStyleChangeBold);
    style->bodyRowProperties->setCharacterStyle(bold);
    info->updateTable(table, style.get());
    const auto styleAt = [&](TableCell1* cell, uint32_t glyph) {
        Ref<DocumentPosition> at = d.at(cell->GetGlyphOffset() + glyph);
        at->Move(1);
        return at->GetCharacterStyle();
    };
    bool on = false;
    double size = 0;
    CharacterStyle* body = styleAt(table->GetCell(1, 1), 4);
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->GetBold(&on) && on);
    EXPECT_FALSE(body->GetFontSize(&size)) << "the size is not in the mask";
    CharacterStyle* header = styleAt(table->GetCell(0, 0), 4);
    EXPECT_FALSE(header && header->GetBold(&on) && on) << "a mask of 0 leaves the text alone";

    // An empty cell receives a run that carries the formatting.
    info->updateTable(empty, tableStyle(0, 0, 0, false).get());
    Ref<TableProperties> bodyOnly = tableStyle(0, 0, 0, false);
    bodyOnly->bodyRowProperties->setCharacterStyle(bold);
    TableCell1* cell = empty->GetCell(0, 0);
    EXPECT_EQ(cast<Paragraph1>(cell->GetObject(0))->GetObject(0), nullptr);
    info->updateTable(empty, bodyOnly.get());
    EXPECT_NE(cast<Paragraph1>(cell->GetObject(0))->GetObject(0), nullptr);
}

}  // namespace
}  // namespace tsr
