// The scroll view's printing protocol: a page laid out again for the client's rectangle and
// printable height, drawn with its floating objects' views at their origins, and the scroll view
// and layout given back their own geometry at the end.
#include <gtest/gtest.h>

#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/ui/UIColor.h"
#include "tests/app/wordprocessor/PageLayoutTestSupport.h"

namespace tsr {
namespace {

using graphics::RecordedOperation;
using testing::layout::LayoutDocument;
using testing::layout::PageSetup;

struct PrintedDocument {
    LayoutDocument d;
    Ref<DocumentInfo> info;
    Ref<CoreTextScrollView> scrollView = make<CoreTextScrollView>(Rect{});
    Section1* section = nullptr;
    explicit PrintedDocument(const PageSetup& setup = {}) {
        section = d.addSection(setup);
        for (int i = 0; i < 150; ++i)
            d.addParagraph(section, u"A paragraph of text that fills some of the page it is printed on, line by line.");
        d.content()->ClearCache();
        info = DocumentLayoutHelper::documentInfoFromDocument(d.document.get(), 1);
        scrollView->setDocumentInfo(info);
        scrollView->setPixelsPerLogicalUnit(132);
    }
};

TEST(CoreTextScrollViewPrinting, APageIsLaidOutAgainForTheRectangleAndGivenBackAfter) {
    PrintedDocument printed;
    CoreTextScrollView* view = printed.scrollView.get();
    const Rect target{{0, 0}, {612, 720}};
    view->SetPageHeight(720);
    view->prepareForPrintRendering(target);
    EXPECT_TRUE(view->IsPrinting());
    const int32_t pages = view->numberOfPrintPages();
    ASSERT_GE(pages, 2);
    view->prepareForPrintPage(0, target);
    EXPECT_FLOAT_EQ(view->pixelsPerLogicalUnit(), 72) << "8.5 inches fill 612 points";
    CoreTextPageInfo* first = printed.info->pageInfos()[0].get();
    EXPECT_DOUBLE_EQ(first->GetPaperHeight(), 10) << "the printable height at that scale";
    EXPECT_TRUE(first->IsSetup());
    // The page holds less than it did on paper 11 inches high: its body ends above 9 inches.
    EXPECT_LE(first->GetNextAvailableY(), 9 * 72 + 0.5);
    view->finishPrintRendering();
    EXPECT_FALSE(view->IsPrinting());
    EXPECT_FLOAT_EQ(view->pixelsPerLogicalUnit(), 132);
    for (const Ref<CoreTextPageInfo>& page : printed.info->pageInfos()) EXPECT_DOUBLE_EQ(page->GetPaperHeight(), 11);
}

// Where the print's page is the paper the layout was made for, the page keeps its layout (its
// column records stay the same objects); a page printed on other paper, every page after it and
// a page whose layout was made for another print's paper are laid out again.
TEST(CoreTextScrollViewPrinting, OnlyAPageWhoseLayoutWasForOtherPaperIsLaidOutAgain) {
    PrintedDocument printed;
    CoreTextScrollView* view = printed.scrollView.get();
    std::vector<Ref<CoreTextPageInfo>>& pages = printed.info->pageInfos();
    // Held, so that a new record cannot take a released one's address.
    auto firstColumn = [&](size_t n) { return pages[n]->columnInfos().front(); };
    auto startOf = [&](size_t n) {
        return pages[n]->startingDocumentPositionForInfo(printed.info.get())->GetGlyphOffset();
    };
    auto endOf = [&](size_t n) { return pages[n]->GetEndingDocumentPosition(printed.info.get())->GetGlyphOffset(); };
    const Rect target{{0, 0}, {612, 792}};

    view->SetPageHeight(792);
    view->prepareForPrintRendering(target);
    ASSERT_GE(view->numberOfPrintPages(), 3);
    const Ref<ColumnInfo> kept[2] = {firstColumn(0), firstColumn(1)};
    const uint32_t secondStart = startOf(1);
    for (int32_t n = 0; n < 2; ++n) view->prepareForPrintPage(n, target);
    EXPECT_EQ(firstColumn(0), kept[0]) << "11 inches on 792 points: the layout is kept";
    EXPECT_EQ(firstColumn(1), kept[1]);
    view->finishPrintRendering();

    // Page 1 on 720 points, page 2 on its own paper: page 2 starts where the shorter page 1 ends.
    view->prepareForPrintRendering(target);
    view->numberOfPrintPages();
    view->SetPageHeight(720);
    view->prepareForPrintPage(0, target);
    EXPECT_NE(firstColumn(0), kept[0]);
    view->SetPageHeight(792);
    view->prepareForPrintPage(1, target);
    EXPECT_NE(firstColumn(1), kept[1]);
    EXPECT_LT(startOf(1), secondStart);
    EXPECT_EQ(startOf(1), endOf(0));
    view->finishPrintRendering();

    // The last print left page 1 laid out for 10 inches: printed on its own paper it is laid out
    // again, and holds what it held first.
    view->prepareForPrintRendering(target);
    view->numberOfPrintPages();
    const Ref<ColumnInfo> shorter = firstColumn(0);
    view->prepareForPrintPage(0, target);
    EXPECT_NE(firstColumn(0), shorter);
    EXPECT_EQ(endOf(0), secondStart);
    view->finishPrintRendering();
}

// Where each line of a column lies: the frames' rectangles and their lines' origins.
std::vector<float> placedLines(const ColumnInfo* column) {
    std::vector<float> placed;
    if (!column) return placed;
    for (const Ref<ColumnFrame>& frame : column->GetColumnFrames()) {
        const Rect r = frame->GetRect();
        placed.insert(placed.end(), {r.origin.x, r.origin.y, r.size.width, r.size.height});
        if (auto* paragraph = cast<ParagraphFrame>(frame.get()))
            if (CTFrame* text = paragraph->GetTextFrame())
                for (const Point& origin : text->lineOrigins()) placed.insert(placed.end(), {origin.x, origin.y});
    }
    return placed;
}

// A page laid out again at the same paper is laid out as it was the first time, its header and
// footer too: their areas are measured from what this layout gives them, not from the heights the
// last layout left. Where the footer's distance lies above the bottom margin, the header was once
// laid out in an area 28.8 points taller the second time, its lines' origins that much apart. A
// print on the page's own paper then keeps such a page's layout.
TEST(CoreTextScrollViewPrinting, APageWithAHeaderIsLaidOutAgainAsItWasFirst) {
    const PageSetup setup{8.5, 11, 1, 1, 1, 0.5, 0.5, 0.9};
    PrintedDocument printed(setup);
    for (HeaderFooter1* part :
         {printed.section->GetOrCreateDefaultHeader(), printed.section->GetOrCreateDefaultFooter()})
        for (int i = 0; i < 3; ++i)
            part->NewParagraph(0xFFFFFFFFu)->NewTextRun(0)->SetText(String::literal(u"Header or footer text").get());
    printed.d.content()->ClearCache();
    printed.info = DocumentLayoutHelper::documentInfoFromDocument(printed.d.document.get(), 1);
    printed.scrollView->setDocumentInfo(printed.info);
    CoreTextPageInfo* page = DocumentLayoutHelper::EnsurePageSetup(0, printed.info.get());
    ASSERT_TRUE(page && page->headerInfo() && page->footerInfo());
    const std::vector<float> header = placedLines(page->headerInfo());
    const std::vector<float> footer = placedLines(page->footerInfo());
    const std::vector<float> body = placedLines(page->columnInfos().front().get());
    ASSERT_GT(header.size(), 4u) << "the header has lines";
    const uint32_t end = page->GetEndingDocumentPosition(printed.info.get())->GetGlyphOffset();

    page->setNeedsLayout(false);
    page->invalidatePageContinuationInfo();
    ASSERT_EQ(DocumentLayoutHelper::EnsurePageSetup(0, printed.info.get()), page);
    EXPECT_EQ(placedLines(page->headerInfo()), header);
    EXPECT_EQ(placedLines(page->footerInfo()), footer);
    EXPECT_EQ(placedLines(page->columnInfos().front().get()), body);
    EXPECT_EQ(page->GetEndingDocumentPosition(printed.info.get())->GetGlyphOffset(), end);

    CoreTextScrollView* view = printed.scrollView.get();
    const Rect target{{0, 0}, {612, 792}};
    view->SetPageHeight(792);
    view->prepareForPrintRendering(target);
    view->numberOfPrintPages();
    const Ref<ColumnInfo> kept = page->columnInfos().front();
    const Ref<HeaderFooterInfo> keptHeader = page->headerInfo();
    view->prepareForPrintPage(0, target);
    EXPECT_EQ(page->columnInfos().front(), kept) << "the print keeps the layout";
    EXPECT_EQ(page->headerInfo(), keptHeader.get());
    view->finishPrintRendering();
}

TEST(CoreTextScrollViewPrinting, PageSizeIsThePapersWhetherLaidOutOrNot) {
    PrintedDocument printed({8.27, 11.69, 1, 1, 1, 1});
    const Size size = printed.scrollView->GetPageSize(0);
    EXPECT_NEAR(size.width, 8.27, 1e-5);
    EXPECT_NEAR(size.height, 11.69, 1e-5);
    EXPECT_EQ(printed.scrollView->GetPageSize(1000).width, 0) << "past the last page";
    EXPECT_TRUE(printed.scrollView->newPageBeginsScrolledToTop());
}

TEST(CoreTextScrollViewPrinting, FloatingObjectViewsAreDrawnAtTheirOrigins) {
    PrintedDocument printed;
    CoreTextScrollView* view = printed.scrollView.get();
    const Rect target{{0, 0}, {612, 792}};
    view->prepareForPrintRendering(target);
    view->numberOfPrintPages();
    view->prepareForPrintPage(0, target);
    Ref<graphics::Context> context = graphics::CreateRecordingContext(792);
    view->drawPage(0, target, context.get());
    ASSERT_TRUE(view->printPageView());
    // A floating object's view on the page, 100 x 50 at (200, 300).
    Ref<UIView> object = make<UIView>(Rect{{200, 300}, {100, 50}});
    object->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1));
    view->printPageView()->addSubview(object);
    Ref<graphics::Context> again = graphics::CreateRecordingContext(792);
    view->drawPage(0, target, again.get());
    bool found = false;
    for (const RecordedOperation& op : graphics::RecordingOf(again.get())->operations) {
        if (op.kind != RecordedOperation::Kind::Fill || op.color.red != 1 || op.color.green != 0) continue;
        const Rect box = op.path.boundingBox();
        found = std::abs(box.origin.x - 200) < 0.01 && std::abs(box.origin.y - (792 - 350)) < 0.01 &&
                std::abs(box.size.width - 100) < 0.01;
    }
    EXPECT_TRUE(found) << "the object's view is drawn at its frame's origin on the page";
    view->finishPrintRendering();
}

}  // namespace
}  // namespace tsr
