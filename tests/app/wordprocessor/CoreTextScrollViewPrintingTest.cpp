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
    explicit PrintedDocument(const PageSetup& setup = {}) {
        Section1* section = d.addSection(setup);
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
