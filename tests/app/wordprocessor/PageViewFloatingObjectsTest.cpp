// The page view's floating objects: one frame view for each object the layout places on the page,
// kept in line with the page's records, and what the views may do by where the object is anchored
// and whether the view may be edited.
#include <gtest/gtest.h>

#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "tests/app/wordprocessor/PageLayoutTestSupport.h"

namespace tsr {
namespace {

using testing::layout::LayoutDocument;

struct FloatingPage {
    LayoutDocument d;
    FloatingItem* item = nullptr;
    Ref<DocumentInfo> info;
    Ref<CoreTextScrollView> scrollView = make<CoreTextScrollView>(Rect{});
    CoreTextPageInfo* page = nullptr;
    Ref<CoreTextPageView> view;
    FloatingPage() {
        Section1* section = d.addSection();
        Paragraph1* paragraph = d.addParagraph(section, u"A paragraph with a shape beside it.");
        // 2 x 1 inches, 1.5 inches from the page's left and 3 from its top.
        item = d.addFloatingItem(paragraph, 1.5, 3, 3.5, 4);
        info = DocumentLayoutHelper::documentInfoFromDocument(d.document.get(), 1);
        scrollView->setDocumentInfo(info);
        scrollView->setPixelsPerLogicalUnit(100);
        page = DocumentLayoutHelper::EnsurePageSetup(0, info.get());
        view = make<CoreTextPageView>(scrollView.get());
        view->setPageInfo(page);
    }
};

TEST(PageViewFloatingObjects, EachRecordGetsOneFrameViewAtItsRectangle) {
    FloatingPage p;
    ASSERT_TRUE(p.page);
    ASSERT_EQ(p.page->floatingObjects().size(), 1u);
    p.view->UpdateFloatingObjectsFromAnchor();
    ASSERT_EQ(p.view->viewObjects().size(), 1u);
    BaseOfficeDocumentFrameView* frame = p.view->viewObjects()[0].get();
    EXPECT_EQ(frame->GetQuilletObjectBase(), p.item->GetGraphic());
    EXPECT_EQ(p.view->GetFloatingItemInfoFromTessaryObjectBase(p.item->GetGraphic()),
              p.page->floatingObjects()[0].get());
    // The record's rectangle in points, at 100 pixels an inch, within the frame view's margin.
    const Rect r = p.page->floatingObjects()[0]->GetRect(p.page, false);
    const Rect f = frame->frame();
    const float margin = BaseOfficeDocumentFrameView::GetFrameMargin(frame->scaleFactor());
    EXPECT_NEAR(f.origin.x + margin, r.origin.x / 72 * 100, 0.5);
    EXPECT_NEAR(f.origin.y + margin, r.origin.y / 72 * 100, 0.5);
    EXPECT_NEAR(f.size.width - 2 * margin, 200, 0.5);
    // A second refresh makes no second view; a record gone takes its view with it.
    p.view->UpdateFloatingObjectsFromAnchor();
    EXPECT_EQ(p.view->viewObjects().size(), 1u);
    p.page->setFloatingObjects({});
    p.view->UpdateFloatingObjectsFromAnchor();
    EXPECT_TRUE(p.view->viewObjects().empty());
}

TEST(PageViewFloatingObjects, MovingAndResizingFollowTheAnchorAndTheReadOnlyFlag) {
    FloatingPage p;
    p.view->UpdateFloatingObjectsFromAnchor();
    ASSERT_EQ(p.view->viewObjects().size(), 1u);
    BaseOfficeDocumentFrameView* frame = p.view->viewObjects()[0].get();
    EXPECT_TRUE(p.view->frameMayBeMoved(frame)) << "anchored in the document's body";
    EXPECT_TRUE(p.view->frameCanBecomeFirstResponder(frame));
    EXPECT_TRUE(p.view->frameMayBeResized(frame));
    p.scrollView->setReadOnly(true);
    EXPECT_FALSE(p.view->frameMayBeMoved(frame));
    EXPECT_FALSE(p.view->frameCanBecomeFirstResponder(frame));
    EXPECT_FALSE(p.view->frameMayBeResized(frame));
    // A view that may not move its object does not make it active.
    p.view->setActiveFrameView(frame);
    EXPECT_TRUE(p.view->selectedObjects().empty());
    p.scrollView->setReadOnly(false);
    p.view->setActiveFrameView(frame);
    ASSERT_FALSE(p.view->selectedObjects().empty());
    EXPECT_EQ(p.view->selectedObjects()[0].get(), frame);
}

TEST(PageViewFloatingObjects, AGonePagesObjectsGoToThePageBefore) {
    FloatingPage p;
    p.view->UpdateFloatingObjectsFromAnchor();
    ASSERT_EQ(p.view->viewObjects().size(), 1u);
    Ref<BaseOfficeDocumentFrameView> frame = p.view->viewObjects()[0];
    // The page before, as the scroll view's previous slot shows it.
    Ref<CoreTextPageView> before = make<CoreTextPageView>(p.scrollView.get());
    before->setPageInfo(p.page);
    p.view->transferFloatingItems(before.get());
    EXPECT_TRUE(p.view->viewObjects().empty());
    ASSERT_EQ(before->viewObjects().size(), 1u);
    EXPECT_EQ(before->viewObjects()[0], frame);
    EXPECT_EQ(frame->superview(), before.get()) << "the view now lives in the other page's tree";
    EXPECT_EQ(frame->delegate(), before.get());
    // Written back on the target's page where the layout places it: the extent is the model's.
    const Rect r = p.page->floatingObjects()[0]->GetRect(p.page, false);
    EXPECT_NEAR(r.size.width, 2 * 72, 0.5);
    EXPECT_NEAR(r.size.height, 72, 0.5);
}

}  // namespace
}  // namespace tsr
