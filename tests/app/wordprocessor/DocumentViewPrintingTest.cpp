// The light text view printing: the page count, pages drawn in order from the print cursor with
// every line printed once, margins on paper, list labels beside first lines only, tables taller
// than the room clipped, and the screen's scale and dimensions back afterwards.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/wordprocessor/light/PageLayoutObject.h"
#include "tests/app/wordprocessor/LightViewTestSupport.h"

namespace tsr {
namespace {

using graphics::RecordedOperation;
using lighttest::LightView;
using Kind = RecordedOperation::Kind;

constexpr double kPrintPage = 842;

struct PrintedPage {
    std::vector<RecordedOperation> ops;
    int32_t cursorAfter = 0;
};

// The view printed as the export prints it: the page height set, prepared, the pages the view
// counts drawn in order, finished.
std::vector<PrintedPage> print(LightView& v, const Rect& page = RectMake(0, 0, 595, kPrintPage), int32_t extra = 0) {
    v.view->SetPageHeight(int32_t(page.size.height));
    v.view->prepareForPrintRendering(page);
    std::vector<PrintedPage> pages;
    const int32_t count = v.view->numberOfPrintPages() + extra;
    for (int32_t i = 0; i < count; ++i) {
        Ref<graphics::Context> context = graphics::CreateRecordingContext(page.size.height);
        graphics::PushContext(context.get());
        v.view->drawPage(i, page);
        graphics::PopContext();
        pages.push_back({graphics::RecordingOf(context.get())->operations, int32_t(v.view->contentOffset().y)});
    }
    v.view->finishPrintRendering();
    return pages;
}

// A run's words: a line's run of one style is drawn whole, its blanks between its words.
void appendWordsOf(const RecordedOperation& op, std::vector<std::u16string>& out) {
    const std::u16string& text = op.glyphs.text;
    for (size_t from = 0; from < text.size();) {
        const size_t to = std::min(text.find(u' ', from), text.size());
        if (to > from) out.push_back(text.substr(from, to - from));
        from = to + 1;
    }
}

std::vector<std::u16string> wordsOf(const std::vector<RecordedOperation>& ops) {
    std::vector<std::u16string> out;
    for (const auto& op : ops)
        if (op.kind == Kind::Glyphs) appendWordsOf(op, out);
    return out;
}

TEST(LightViewPrinting, PageCountsByTheDocumentsHeightGuardedAgainstNoRoom) {
    LightView v;
    v.add(u"some text");
    v.attach();
    v.view->prepareForPrintRendering(RectMake(0, 0, 595, kPrintPage));
    const int32_t height = v.view->documentHeight();
    struct Case {
        int32_t pageHeight, pages;
        const char* what;
    };
    // clang-format off
    const Case cases[] = {
        {height + 80, 2, "exactly one page content height reports two pages"},
        {height + 81, 1, "a point more fits on one"},
        {80, 1, "no room between the margins: one page"},
        {10, 1, "margins taller than the page: one page"},
    };
    // clang-format on
    for (const Case& c : cases) {
        v.view->SetPageHeight(c.pageHeight);
        EXPECT_EQ(v.view->numberOfPrintPages(), c.pages) << c.what;
    }
    v.view->finishPrintRendering();
}

TEST(LightViewPrinting, EveryLineIsPrintedOnceInOrderWithinThePagesMargins) {
    LightView v(1.5f);
    std::vector<std::u16string> expected;
    for (int i = 0; i < 300; ++i) {
        std::u16string text = u"line" + std::u16string(1, char16_t(u'a' + i % 26)) + u" words" +
                              std::u16string(1, char16_t(u'a' + i / 26));
        v.add(text);
        expected.push_back(u"line" + std::u16string(1, char16_t(u'a' + i % 26)));
        expected.push_back(u"words" + std::u16string(1, char16_t(u'a' + i / 26)));
    }
    v.attach();
    const std::vector<PrintedPage> pages = print(v);
    ASSERT_GE(pages.size(), 3u);
    std::vector<std::u16string> printed;
    for (const PrintedPage& page : pages) {
        for (const auto& op : page.ops) {
            if (op.kind != Kind::Glyphs) continue;
            appendWordsOf(op, printed);
            // Baselines below the top margin and above the bottom one; text from the left margin.
            EXPECT_GT(op.glyphs.positions[0].y, 40);
            EXPECT_LT(op.glyphs.positions[0].y, kPrintPage - 40);
            EXPECT_GE(op.glyphs.positions[0].x, 50);
        }
    }
    EXPECT_EQ(printed, expected);
    // The print margins stay, the screen's scale and width come back.
    EXPECT_EQ(v.document->pageLayout()->leftMargin(), 50);
    EXPECT_EQ(v.document->pageLayout()->topMargin(), 40);
    EXPECT_FLOAT_EQ(v.view->getScaleFactor(), 1.5f);
    EXPECT_EQ(v.document->width(), 748);
}

TEST(LightViewPrinting, ANumberedParagraphSplitOverPagesShowsItsLabelOnce) {
    LightView v(1.0f);
    std::u16string longText;
    for (int i = 0; i < 3000; ++i) longText += u"word ";
    v.add(u"first");
    Paragraph* numbered = v.add(longText);
    v.attach();
    numbered->setBulleted(true);
    numbered->SetLevel(1);
    numbered->SetBulletNumber(1);
    const std::vector<PrintedPage> pages = print(v);
    int labels = 0;
    size_t pagesWithWords = 0;
    for (const PrintedPage& page : pages) {
        bool any = false;
        for (const std::u16string& word : wordsOf(page.ops)) {
            labels += word == u"1.";
            any = any || word == u"word";
        }
        pagesWithWords += any;
    }
    EXPECT_GE(pagesWithWords, 2u);
    EXPECT_EQ(labels, 1);
}

TEST(LightViewPrinting, AParagraphsTopMarginIsLeftOutAtThePagesTopAndALineThatDoesNotFitMovesOn) {
    LightView v(1.0f);
    Paragraph* first = v.add(u"top");
    v.add(u"second");
    v.attach();
    first->setTopMargin(30);
    first->setBottomMargin(20);
    // A page only as tall as the first line and its bottom margin, less a point.
    v.view->prepareForPrintRendering(RectMake(0, 0, 595, kPrintPage));
    const double lineHeight = LightView::lineAt(first, 0)->height();
    v.view->finishPrintRendering();
    const double pageHeight = 80 + std::ceil(lineHeight) + 20 - 1;
    const std::vector<PrintedPage> pages = print(v, RectMake(0, 0, 595, pageHeight), 2);
    std::vector<std::vector<std::u16string>> words;
    for (const PrintedPage& page : pages) words.push_back(wordsOf(page.ops));
    ASSERT_GE(words.size(), 2u);
    // "top" goes on the first page (on its own, so its margin does not count against it),
    // drawn at the top margin, not 30 points below it.
    ASSERT_EQ(words[0], std::vector<std::u16string>{u"top"});
    for (const auto& op : pages[0].ops)
        if (op.kind == Kind::Glyphs) EXPECT_LT(op.glyphs.positions[0].y, 40 + lineHeight);
    EXPECT_EQ(words[1], std::vector<std::u16string>{u"second"});
}

TEST(LightViewPrinting, ATableTallerThanThePageIsClippedAndPrintingEnds) {
    LightView v(1.0f);
    v.add(u"before");
    v.attach();
    std::vector<std::vector<std::vector<std::u16string>>> rows;
    for (int r = 0; r < 120; ++r) rows.push_back({{u"row"}, {u"cell"}});
    Ref<Table> table = lighttest::addTable(v.document.get(), rows);
    table->setWidth(400);
    table->updateColumnWidths();
    v.add(u"after");
    v.relayout();
    const std::vector<PrintedPage> pages = print(v, RectMake(0, 0, 595, kPrintPage), 3);
    int rowsPrinted = 0, afters = 0;
    int32_t cursor = 0;
    for (const PrintedPage& page : pages) {
        for (const std::u16string& word : wordsOf(page.ops)) {
            rowsPrinted += word == u"row";
            afters += word == u"after";
        }
        // Each page takes some of the document until the end.
        if (cursor < v.view->GetDocumentContentHeight()) EXPECT_GT(page.cursorAfter, cursor);
        cursor = page.cursorAfter;
    }
    EXPECT_TRUE(pages.size() >= 2);
    bool firstClipped = false;
    for (const auto& op : pages[0].ops) firstClipped = firstClipped || op.kind == Kind::Clip;
    EXPECT_TRUE(firstClipped);
    // Every row's text reaches paper: drawn on one page or more (a row across a page's foot is
    // drawn on both, each clipped to its page), and the paragraph after the table once.
    EXPECT_GE(rowsPrinted, 120);
    EXPECT_EQ(afters, 1);
}

TEST(LightViewPrinting, ADocumentWithoutObjectsUsesNoHeight) {
    LightView v;
    v.attach();
    v.document->objects()->removeAllObjects();
    int32_t used = -1;
    v.view->drawDocumentLineByLine(v.document.get(), 0, RectMake(0, 0, 595, 700), &used);
    EXPECT_EQ(used, 0);
}

TEST(LightViewPrinting, LinesBreakAndPrintingEndsAtAWidthOfNothing) {
    LightView v;
    v.add(u"text that cannot fit anywhere");
    v.attach();
    v.document->setWidth(-20);
    v.relayout();
    Paragraph* p = cast<Paragraph>(v.document->GetObjectAtIndex(0));
    ASSERT_GE(p->lines()->count(), 1u);
    EXPECT_LE(p->lines()->count(), size_t(p->getCharacterCount()));
    for (const auto& each : p->lines()->objects()) EXPECT_GE(cast<Line>(each.get())->characterCount(), 1);
    EXPECT_EQ(v.document->width(), -20);
}

}  // namespace
}  // namespace tsr
