// The document scroll view as its owner drives it: binding a document, the three units and their
// guards, the caret and handle controllers, the zoom rectangle, the view's own zooms folded by a
// scripted owner on the virtual clock, rotation keeping the page at the top edge and scrolling the
// caret into view.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/layout/UIContentView.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "app/wordprocessor/view/CursorController.h"
#include "app/wordprocessor/view/SelectionRangeController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/app/wordprocessor/DocViewTestSupport.h"
#include "tests/app/wordprocessor/PageLayoutTestSupport.h"

namespace tsr {
namespace {

using testing::layout::LayoutDocument;

// A document of that many Letter pages of a few lines each, bound the way the owner binds it:
// pixels per inch so that the paper fills the window's width, the first pages loaded.
struct BoundView {
    // Members are destroyed in reverse order, so the view goes before the host and before the
    // document it is bound to. Keep the document and the host declared above the view.
    LayoutDocument d;
    HeadlessHost host;
    Ref<CoreTextScrollView> view;
    testing::ScriptedDocViewOwner owner;
    BoundView(int pages, Size window = HeadlessHost::kTabletSize) : host(window) {
        Section1* section = d.addSection();
        for (int i = 0; i < pages; ++i) {
            Paragraph1* p = d.addParagraph(section,
                                           u"Lines of a page of its own, long enough to wrap across the "
                                           u"width of the paper once or twice at the least.");
            // Every paragraph but the last ends in a page break, so the document has exactly the
            // asked number of pages and no empty one at the end.
            if (i + 1 < pages) p->NewPageBreak(0xFFFFFFFFu);
        }
        d.content()->ClearCache();
        view = make<CoreTextScrollView>(Rect{{0, 0}, window});
        // The owner needs its view and window rectangle before it becomes the delegate and before
        // a document is bound, because it answers the view's messages by acting on that view.
        owner.view = view.get();
        owner.appRect = {{0, 0}, window};
        view->setDelegate(&owner);
        view->setViewDelegate(&owner);
        // These limits apply to the whole scale of the content. After a zoom is folded, the
        // platform's own limits are these divided by the new scale, which the zoom test checks as
        // 3 / 2.5 and 1 / 2.5.
        view->setMinimumZoomScale(1);
        view->setMaximumZoomScale(3);
        host.window()->addSubview(view);
        view->SetDocument(d.document.get());
        // Letter paper is 8.5 inches wide, so the default window of 1024 pixels gives about 120.47
        // pixels per inch at scale 1.
        view->setPixelsPerLogicalUnit(window.width / 8.5f);
        view->setOuterframe(owner.appRect);
        view->loadPage(0);
        view->loadPage(1);
        view->CalculatePageCount();
    }
    DocumentInfo* info() const { return view->documentInfo(); }
    // Sets only the layout's insertion point. The caret's view does not follow until
    // updateCursorPosition is called, so a test that reads its frame calls that first.
    void caretAt(uint32_t offset) { info()->setInsertionPoint(d.document->newOffsetPosition(offset).get()); }
};

// Covers the state before SetDocument. The page views exist from construction but hold no page,
// and the caret and handle controllers appear only with the first document, so each call here has
// to cope without them.
TEST(CoreTextScrollView, ANewViewHasThreeEmptyPageViewsAndNoControllers) {
    Ref<CoreTextScrollView> view = make<CoreTextScrollView>(Rect{{0, 0}, {320, 480}});
    EXPECT_FLOAT_EQ(view->scaleFactor(), 1);
    EXPECT_EQ(view->GetNumberOfCoreTextViews(), 3u);
    EXPECT_EQ(view->pageCount(), 0);
    EXPECT_EQ(view->displayedPage(), 0u);
    for (uint32_t slot = 0; slot < 3; ++slot) {
        ASSERT_TRUE(view->pageViewInSlot(slot));
        EXPECT_EQ(view->pageViewInSlot(slot)->pageInfo(), nullptr);
    }
    EXPECT_EQ(view->GetContentWrapperView()->superview(), view.get());
    EXPECT_FALSE(view->showsVerticalScrollIndicator());
    view->SetCaretVisible(true);
    EXPECT_EQ(view->cursorController(), nullptr) << "showing a caret that does not exist makes none";
    // Messages to a missing delegate, layout or caret give zero and change nothing.
    view->zoomToCaretFinished();
    view->didFinishZooming();
    view->didRotate();
    view->scrollCaretIntoView();
    EXPECT_EQ(view->contentOffset(), (Point{0, 0}));
}

TEST(CoreTextScrollView, BindingMakesANewLayoutAndHandsItToBothControllers) {
    LayoutDocument a, b;
    a.addParagraph(a.addSection(), u"One.");
    b.addParagraph(b.addSection(), u"Two.");
    Ref<CoreTextScrollView> view = make<CoreTextScrollView>(Rect{{0, 0}, {320, 480}});
    view->SetDocument(a.document.get());
    // Holding a reference keeps the first layout alive past the second SetDocument. Without it the
    // new layout could be made at the freed address, and the test that the two pointers differ
    // would prove nothing.
    Ref<DocumentInfo> first(view->documentInfo());
    EXPECT_EQ(first->document(), a.document.get());
    EXPECT_FLOAT_EQ(first->xMarginWhenScreenWrapping(), 0.2f);
    EXPECT_FLOAT_EQ(first->yMarginWhenScreenWrapping(), 0.2f);
    EXPECT_EQ(first->GetPageCount(), 0) << "binding lays out nothing";
    view->SetDocument(b.document.get());
    EXPECT_NE(view->documentInfo(), first.get());
    // Controllers still pointing at the first layout would place the caret and handles by the
    // wrong document, so rebinding has to reach both.
    EXPECT_EQ(view->cursorController()->documentInfo(), view->documentInfo());
    EXPECT_EQ(view->selectionRangeController()->documentInfo(), view->documentInfo());
    // Caret, then the four handles, are the scroll view's own subviews, outside the content.
    const std::vector<Ref<UIView>>& subviews = view->subviews();
    SelectionRangeController* handles = view->selectionRangeController();
    const UIView* expected[] = {view->GetContentWrapperView(),
                                view->cursorController()->GetCursorView(),
                                handles->GetSelectionStartHandle(),
                                handles->GetSelectionEndHandle(),
                                handles->GetParagraphSelectionStartHandle(),
                                handles->GetParagraphSelectionEndHandle()};
    // Walking the subviews in the outer loop collects the expected views in their real stacking
    // order. Other subviews are passed over, while a missing, repeated or misplaced one makes the
    // two lists differ.
    std::vector<const UIView*> ours;
    for (const Ref<UIView>& sub : subviews)
        for (const UIView* want : expected)
            if (sub.get() == want) ours.push_back(want);
    EXPECT_EQ(ours, std::vector<const UIView*>(std::begin(expected), std::end(expected)));
}

TEST(CoreTextScrollView, UnitsConvertBothWaysAtSeveralScales) {
    Ref<CoreTextScrollView> view = make<CoreTextScrollView>(Rect{{0, 0}, {320, 480}});
    view->setPixelsPerLogicalUnit(100);
    view->SetScaleFactor(2);
    // With 100 pixels per inch at scale 2, an inch is 200 pixels. So 1.5 inches make 300 pixels,
    // 72 points make 200, and the text rectangle at 36 points starts at 100 pixels.
    // LogicalRectToRect takes inches, so (1, 2) becomes (200, 400).
    EXPECT_FLOAT_EQ(view->LogicalUnitToUnit(1.5), 300);
    EXPECT_FLOAT_EQ(view->TextUnitsToPixels(72), 200);
    EXPECT_FLOAT_EQ(view->PixelsToTextUnits(200), 72);
    EXPECT_EQ(view->TextRectToPixelRect({{36, 36}, {72, 72}}), (Rect{{100, 100}, {200, 200}}));
    EXPECT_FLOAT_EQ(view->naturalScaleFactorForPoint(12), 12.0f / 72 * 200);
    EXPECT_EQ(view->LogicalRectToRect({{1, 2}, {0.5f, 1}}), (Rect{{200, 400}, {100, 200}}));
    struct Case {
        float pixelsPerInch, scale;
    } cases[] = {{72, 1}, {120.47f, 0.4f}, {1024 / 8.5f, 2.5f}, {320 / 8.27f, 1.75f}};
    for (const Case& c : cases) {
        view->setPixelsPerLogicalUnit(c.pixelsPerInch);
        view->SetScaleFactor(c.scale);
        for (float points : {0.0f, 1.0f, 612.0f, 7919.5f}) {
            // The tolerance grows with the value, since float error does too: 0.001 at zero points
            // and about 0.6 at 612, the width of Letter paper in points.
            EXPECT_NEAR(view->PixelsToTextUnits(view->TextUnitsToPixels(points)), points, 1e-3 * (1 + points))
                << c.pixelsPerInch << " x " << c.scale;
            EXPECT_NEAR(view->TextUnitsToPixels(points), points / 72.0 * c.pixelsPerInch * c.scale,
                        1e-3 * (1 + points));
        }
        EXPECT_NEAR(view->UnitToLogicalUnit(view->LogicalUnitToUnit(11)), 11, 1e-5);
        const Rect back = view->PixelRectToTextRect(view->TextRectToPixelRect({{36, 50}, {100, 20}}));
        EXPECT_NEAR(back.origin.y, 50, 1e-3);
        EXPECT_NEAR(back.size.width, 100, 1e-3);
    }
}

TEST(CoreTextScrollView, UnusableScalesAreRefusedAndThePreviousKept) {
    Ref<CoreTextScrollView> view = make<CoreTextScrollView>(Rect{{0, 0}, {320, 480}});
    view->setPixelsPerLogicalUnit(100);
    view->SetScaleFactor(2);
    // Zero, a negative, a number that is not one, infinity and a finite value past the upper bound
    // each go to both setters. A stored zero would make PixelsToTextUnits divide by zero. With 100
    // and 2 kept, 50 pixels remain 18 points.
    const float bad[] = {0, -1, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e5f};
    for (float value : bad) {
        view->setPixelsPerLogicalUnit(value);
        view->SetScaleFactor(value);
        EXPECT_FLOAT_EQ(view->pixelsPerLogicalUnit(), 100) << value;
        EXPECT_FLOAT_EQ(view->scaleFactor(), 2) << value;
        EXPECT_TRUE(std::isfinite(view->PixelsToTextUnits(50)));
    }
    view->SetScaleFactor(CoreTextScrollView::kMostScale);
    EXPECT_FLOAT_EQ(view->scaleFactor(), CoreTextScrollView::kMostScale) << "the bound itself is taken";
    // The content view keeps a scale of its own, which has to follow the scroll view's.
    EXPECT_FLOAT_EQ(static_cast<UIContentView*>(view->GetContentWrapperView())->scaleFactor(),
                    CoreTextScrollView::kMostScale);
}

// The rectangle is the view's size divided by the scale, 320 / 2.5 = 128 by 480 / 2.5 = 192,
// centred on the point. Centre (100, 100) gives 100 - 64 = 36 and 100 - 96 = 4. A negative origin
// is raised to 0 on its own axis, so (10, 500) gives (0, 404). The far edge has no limit: x = 2000
// gives 1936.
TEST(CoreTextScrollView, ZoomRectanglesNeverStartBeforeTheContent) {
    Ref<CoreTextScrollView> view = make<CoreTextScrollView>(Rect{{0, 0}, {320, 480}});
    struct Case {
        Point centre;
        Rect expected;
    } cases[] = {
        {{100, 100}, {{36, 4}, {128, 192}}},
        {{10, 10}, {{0, 0}, {128, 192}}},
        {{10, 500}, {{0, 404}, {128, 192}}},
        {{2000, 40}, {{1936, 0}, {128, 192}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(view->zoomRectForScrollView(view.get(), 2.5f, c.centre), c.expected)
            << c.centre.x << "," << c.centre.y;
}

TEST(CoreTextScrollView, ZoomingToTheCaretAndRightOutIsFoldedIntoTheScale) {
    BoundView bound(6);
    CoreTextScrollView* view = bound.view.get();
    bound.caretAt(40);
    const float height = view->contentSize().height;
    const Rect caretBefore = view->GetOrCreateCursorController()->GetCursorRect(bound.info()->insertionPoint());
    ASSERT_GT(caretBefore.size.height, 0);
    view->zoomToCaret();
    EXPECT_TRUE(view->autoZooming());
    // The offset is saved because the next lines move the content to 5000 to show that even a
    // forced scroll is ignored during the zoom. It is put back before the clock runs, so that the
    // later check of the caret's place judges the zoom alone.
    const Point during = view->contentOffset();
    view->setContentOffset({0, 5000});
    view->scrollCaretIntoView(true, false, true, 20);
    EXPECT_FLOAT_EQ(view->contentOffset().y, 5000) << "no scrolling while the view zooms itself";
    view->setContentOffset(during);
    bound.host.advance(0.2);
    EXPECT_EQ(bound.owner.endedZooms, 0) << "the zoom animates over 0.4 seconds";
    // This brings the clock to 0.7 seconds, past the end of the animation, when the owner commits
    // the zoom.
    bound.host.advance(0.5);
    EXPECT_EQ(bound.owner.endedZooms, 1);
    EXPECT_FALSE(view->autoZooming());
    EXPECT_FLOAT_EQ(view->scaleFactor(), 2.5f);
    EXPECT_DOUBLE_EQ(view->zoomScale(), 1) << "the platform's zoom goes back to 1 once folded";
    // The limits are now relative to the folded scale, so 2.5 x 1.2 still ends at 3 and 2.5 x 0.4
    // at 1. Left at 3 and 1, they would let the next zoom reach 7.5 and never get back below 2.5.
    EXPECT_NEAR(view->maximumZoomScale(), 3 / 2.5, 1e-6);
    EXPECT_NEAR(view->minimumZoomScale(), 1 / 2.5, 1e-6);
    EXPECT_NEAR(view->contentSize().height, height * 2.5f, height * 1e-4) << "pages laid out at the new scale";
    EXPECT_NEAR(view->outerframe().size.width, 1024 * 2.5f, 1e-3);
    // The caret, at the new scale, is in the visible part.
    const Rect caret = view->GetOrCreateCursorController()->GetCursorRect(bound.info()->insertionPoint());
    EXPECT_NEAR(caret.size.height, caretBefore.size.height * 2.5f, 0.01f);
    EXPECT_GE(caret.origin.y, view->contentOffset().y);
    EXPECT_LE(caret.origin.y + caret.size.height, view->contentOffset().y + view->frame().size.height);

    // Zooming out goes to the relative minimum of 0.4, and 2.5 x 0.4 folds back to 1. That is why
    // the height returns to its first value.
    view->ZoomRightOut();
    bound.host.advance(0.5);
    EXPECT_EQ(bound.owner.endedZooms, 2);
    EXPECT_NEAR(view->scaleFactor(), 1, 1e-5);
    EXPECT_NEAR(view->contentSize().height, height, height * 1e-4);
}

TEST(CoreTextScrollView, ACommittedZoomIsKeptWithinTheLimits) {
    BoundView bound(3);
    CoreTextScrollView* view = bound.view.get();
    const double crafted[] = {1e9, std::numeric_limits<double>::infinity(), -4,
                              std::numeric_limits<double>::quiet_NaN()};
    for (double scale : crafted) {
        // All the scales go to the same view, so each commit starts from what the one before left.
        // The two comparisons also catch a scale that is not a number, since it compares false
        // with either limit.
        view->CommitZoom(scale, bound.owner.appRect);
        EXPECT_LE(view->scaleFactor(), 3.0f + 1e-4f) << scale;
        EXPECT_GE(view->scaleFactor(), 1.0f - 1e-4f) << scale;
        // Three pages at the largest scale of 3, each 11 inches of 120.47 pixels, make about 11927
        // pixels. The 100 is slack.
        EXPECT_LE(view->contentSize().height, 3 * 3 * 11 * 1024 / 8.5f + 100) << scale;
    }
}

TEST(CoreTextScrollView, ZoomingCaretToTopLeftScrollsItTenPixelsIn) {
    BoundView bound(3);
    CoreTextScrollView* view = bound.view.get();
    bound.caretAt(60);
    // The clock is not advanced here, so the zoom has to be ended and folded before the call
    // returns.
    view->zoomCaretToTopLeftOfView();
    EXPECT_EQ(bound.owner.endedZooms, 1) << "at once, no animation";
    EXPECT_FALSE(view->autoZooming());
    const Rect caret = view->GetOrCreateCursorController()->GetCursorRect(bound.info()->insertionPoint());
    EXPECT_NEAR(view->contentOffset().y, caret.origin.y - 10, 0.01);
}

TEST(CoreTextScrollView, WithoutAnActiveObjectZoomingToItDoesNothing) {
    BoundView bound(2);
    bound.view->zoomToSelectedObject();
    EXPECT_FALSE(bound.view->autoZooming());
    // A second is ample for an animation to end, so a zoom begun by mistake would be counted by
    // now.
    bound.host.advance(1);
    EXPECT_EQ(bound.owner.endedZooms, 0);
    EXPECT_FLOAT_EQ(bound.view->scaleFactor(), 1);
}

TEST(CoreTextScrollView, RotationKeepsThePageAtTheTopEdge) {
    BoundView bound(20);
    CoreTextScrollView* view = bound.view.get();
    // Thirty pixels into the page, so that the final check can tell a return to the page's top
    // edge from an offset merely left alone. Pages count from 0, and 16 is the seventeenth.
    view->setContentOffset({0, view->YFromPage(16) + 30});
    bound.host.runUntilIdle();
    ASSERT_EQ(view->displayedPage(), 16u);
    // The page has to be noted while the offset still belongs to the old layout. Once the pixels
    // per inch change, the same offset falls on another page.
    view->willRotate();
    EXPECT_EQ(view->pageBeforeRotation(), 16);
    // Turned to landscape: the owner gives the new frame and pixels per inch before didRotate.
    view->setFrameAboveKeyboard({{0, 0}, {768, 1024}});
    // Pixels per inch drop from about 120.47 to 90.35, so a sheet of 11 inches shrinks from about
    // 1325 pixels to 994. Only the page number carries over, not the offset.
    view->setPixelsPerLogicalUnit(768 / 8.5f);
    view->setOuterframe({{0, 0}, {768, 1024}});
    view->didRotate();
    EXPECT_FLOAT_EQ(view->contentOffset().x, 0);
    EXPECT_FLOAT_EQ(view->contentOffset().y, view->YFromPage(16));
    EXPECT_EQ(view->PageFromY(view->contentOffset().y), 16);
    // Page 20 is one past the last, so its top is the end of the content.
    EXPECT_NEAR(view->contentSize().height, view->YFromPage(20), 1);
}

// A view whose frame starts below a bar, showing a caret the test places on a line.
struct CaretScroll {
    BoundView bound{4};
    // Initialised from the member above it, so the two must stay in this order.
    CoreTextScrollView* view = bound.view.get();
    // The line's height in pixels at the current scale. A position at a wrap belongs to two lines,
    // so the layout's own choice between them is passed on. Otherwise the height could be that of
    // the neighbouring line.
    float lineHeight() {
        DocumentPosition* ip = bound.info()->insertionPoint();
        CoreTextPageInfo* page = bound.info()->GetPageContainingDocumentPosition(ip, false);
        return view->TextUnitsToPixels(DocumentLayoutHelper::GetHeightOfLineAtDocumentPositionOnPageFavourStartOfLine(
            ip, page, bound.info()->GetFavourStartOfLine()));
    }
};

TEST(CoreTextScrollView, TheCaretIsScrolledIntoViewNearTheKeyboard) {
    CaretScroll s;
    CoreTextScrollView* view = s.view;
    // The keyboard covers the lower 300 pixels: the view is that much shorter.
    view->setKeyboardHeight(300);
    view->setFrameAboveKeyboard({{0, 0}, {1024, 768}});
    ASSERT_FLOAT_EQ(view->frame().size.height, 468);
    // Within the third page's paragraph, clear of its page break.
    const uint32_t onPage2 = s.bound.d.document->GetGlyphLength() * 5 / 8;
    s.bound.caretAt(onPage2);
    const Point p = view->GetPointFromDocumentPosition(s.bound.info()->insertionPoint());
    const float h = s.lineHeight();
    ASSERT_GT(h, 0);
    // The line ends 40 pixels below the visible part: scrolled down by 40 and the margin.
    view->setContentOffset({0, p.y + h - 468 - 40});
    const float before = view->contentOffset().y;
    view->scrollCaretIntoView(false, false, true, 20);
    // The 40 pixels hidden below the view and the margin of 20 make 60.
    EXPECT_NEAR(view->contentOffset().y - before, 60, 0.01);
    // Already visible: left alone.
    view->scrollCaretIntoView(false, false, true, 20);
    EXPECT_NEAR(view->contentOffset().y - before, 60, 0.01);
    // A selected range does not scroll unless forced.
    Ref<DocumentRange> range = s.bound.d.document->newRange(onPage2, onPage2 + 5);
    s.bound.info()->SetSelectionRange(range.get());
    view->setContentOffset({0, 0});
    // The first argument is the one that forces scrolling. With a range selected, the call without
    // it leaves the offset at 0 and the call with it moves down to the caret.
    view->scrollCaretIntoView(false, false, true, 20);
    EXPECT_FLOAT_EQ(view->contentOffset().y, 0);
    view->scrollCaretIntoView(true, false, true, 20);
    EXPECT_GT(view->contentOffset().y, 0);
}

TEST(CoreTextScrollView, ATargetAboveTheViewScrollsUpNoFurtherThanTheInset) {
    CaretScroll s;
    CoreTextScrollView* view = s.view;
    view->setFrameAboveKeyboard({{0, 44}, {1024, 700}});
    s.bound.caretAt(s.bound.d.document->GetGlyphLength() * 5 / 8);
    const Point p = view->GetPointFromDocumentPosition(s.bound.info()->insertionPoint());
    view->setContentOffset({0, p.y + 500});
    view->scrollCaretIntoView(false, false, true, 20);
    EXPECT_NEAR(view->contentOffset().y, p.y - 44, 0.01) << "target y less the frame's top";
    // Near the top of the document, in a view lower than the first line: never above minus the
    // top inset.
    view->setFrameAboveKeyboard({{0, 300}, {1024, 468}});
    struct Case {
        double inset;
        float expected;
    } cases[] = {{0, 0}, {30, -30}};
    for (const Case& c : cases) {
        // The first line lies less than 300 pixels down, so taking off the frame's top gives a
        // negative offset, which is then held at minus the top inset: 0 for no inset, -30 for 30.
        view->setContentInset(UIEdgeInsetsMake(c.inset, 0, 0, 0));
        s.bound.caretAt(0);
        view->setContentOffset({0, 400});
        view->scrollCaretIntoView(false, false, true, 20);
        EXPECT_FLOAT_EQ(view->contentOffset().y, c.expected) << c.inset;
    }
}

TEST(CoreTextScrollView, OnlyAPhoneScrollsAcrossToTheCaret) {
    struct Case {
        UIUserInterfaceIdiom idiom;
        bool across;
    } cases[] = {{UIUserInterfaceIdiom::Pad, false}, {UIUserInterfaceIdiom::Phone, true}};
    for (const Case& c : cases) {
        CaretScroll s;
        CoreTextScrollView* view = s.view;
        // The device is one shared object, so the old idiom is noted and put back after the
        // scroll. Otherwise the next case and later tests would start from the changed one.
        const UIUserInterfaceIdiom was = UIDevice::currentDevice()->userInterfaceIdiom();
        UIDevice::currentDevice()->setUserInterfaceIdiom(c.idiom);
        // Zoomed in so that a caret late in a line lies beyond the right edge.
        view->SetScaleFactor(3);
        // The scale is set directly, without a zoom to be folded, so the content size has to be
        // worked out again before scrolling within it.
        view->recalculateContentSize();
        s.bound.caretAt(40);
        const Point p = view->GetPointFromDocumentPosition(s.bound.info()->insertionPoint());
        ASSERT_GT(p.x, view->frame().size.width);
        // The line is already 100 pixels below the top edge, so no vertical scroll is needed and
        // only the move across is tested.
        view->setContentOffset({0, p.y - 100});
        view->scrollCaretIntoView(false, false, true, 20);
        UIDevice::currentDevice()->setUserInterfaceIdiom(was);
        if (c.across)
            EXPECT_NEAR(view->contentOffset().x, p.x - view->frame().size.width + 20, 0.01) << "m pixels inside";
        else EXPECT_FLOAT_EQ(view->contentOffset().x, 0);
    }
}

TEST(CoreTextScrollView, CaretAndHandlesSitOnTheLayoutsGlyphBoxes) {
    BoundView bound(2);
    CoreTextScrollView* view = bound.view.get();
    DocumentInfo* info = bound.info();
    // The layout gives points within its page, while the caret's frame is in the content. The page
    // view's left edge is the difference between the two.
    const float origin = view->pageViewInSlot(1)->frame().origin.x;
    for (uint32_t offset : {0u, 7u, 33u}) {
        bound.caretAt(offset);
        view->updateCursorPosition();
        DocumentPosition* ip = info->insertionPoint();
        // Page, point and heights are all asked with the layout's own two preferences, as a
        // position at a page or line boundary has two places. Mixing them would compare the caret
        // with the wrong one.
        CoreTextPageInfo* page = info->GetPageContainingDocumentPosition(ip, info->GetFavourEarlierPage());
        const bool fs = info->GetFavourStartOfLine();
        const Point point = info->GetPointFromDocumentPosition(ip, info->GetFavourEarlierPage(), fs);
        const float gh = DocumentLayoutHelper::GetGlyphHeightAtDocumentPositionOnPageFavourStartOfLine(ip, page, fs);
        const float gd =
            DocumentLayoutHelper::GetGlyphDescentHeightAtDocumentPositionOnPageFavourStartOfLine(ip, page, fs);
        const float lh = DocumentLayoutHelper::GetHeightOfLineAtDocumentPositionOnPageFavourStartOfLine(ip, page, fs);
        const float ld = DocumentLayoutHelper::GetDescentOfLineAtDocumentPositionOnPageFavourStartOfLine(ip, page, fs);
        const Rect caret = view->cursorController()->GetCursorView()->frame();
        // The caret's view begins 6 pixels to the left of the insertion point.
        EXPECT_NEAR(caret.origin.x, view->TextUnitsToPixels(point.x) + origin - 6, 0.01) << offset;
        // Line top plus line height less descent is the baseline, and the glyph height above that
        // is the caret's top. With a line of 14, a descent of 3 and a glyph height of 9, the caret
        // starts 2 below the line's top.
        EXPECT_NEAR(caret.origin.y, view->TextUnitsToPixels(point.y + lh - ld - gh), 0.01) << offset;
        EXPECT_NEAR(caret.size.height, view->TextUnitsToPixels(gh + gd), 0.01) << offset;
    }
    Ref<DocumentRange> range = bound.d.document->newRange(7, 33);
    info->SetSelectionRange(range.get());
    view->updateCursorPosition();
    SelectionRangeController* handles = view->selectionRangeController();
    const Rect start = handles->GetSelectionStartHandle()->frame();
    const Rect end = handles->GetSelectionEndHandle()->frame();
    EXPECT_FALSE(handles->GetSelectionStartHandle()->isHidden());
    EXPECT_TRUE(handles->GetParagraphSelectionStartHandle()->isHidden());
    EXPECT_FLOAT_EQ(start.size.width, 12);
    // A handle can be hit beyond its own frame of 12 pixels: 7 to the left of it still counts and
    // 9 does not.
    EXPECT_TRUE(handles->PointOverSelectionStart({start.origin.x - 7, start.origin.y}));
    EXPECT_FALSE(handles->PointOverSelectionStart({start.origin.x - 9, start.origin.y}));
    EXPECT_TRUE(handles->PointOverSelectionEnd({end.origin.x + 6, end.origin.y + end.size.height / 2}));
    view->didZoom();
    EXPECT_TRUE(handles->GetSelectionStartHandle()->isHidden()) << "hidden while the content scales";
}

}  // namespace
}  // namespace tsr
