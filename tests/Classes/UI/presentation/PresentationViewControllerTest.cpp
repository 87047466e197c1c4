// The presentation editor on the headless host, over decks built in memory: what opening shows
// (the fade-in, the strip, thumbnails made one per run-loop turn and no more once the editor has
// closed), every notification of the strip and the edit it makes in the deck, the new slides'
// placeholders, printing two slides a page, the layout per device and orientation, and the
// snapping of a pinch to "Fit".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/UI/ZoomLabel.h"
#include "Classes/UI/presentation/PresentationViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/PDFInfo.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// All slides share one master and are created at indexes 0 to n-1, so each lands at the end of the
// list. With n = 0 the deck has a master and no slides.
Ref<PresentationDocument> deckOfSlides(int32_t n) {
    Ref<PresentationDocument> deck = make<PresentationDocument>();
    MasterSlide* master = deck->CreateMasterSlide();
    for (int32_t i = 0; i < n; ++i) deck->CreateSlide(uint32_t(i), master);
    return deck;
}

// Counts the closings reported to it, so a test can tell one closing from none or from two.
struct EditorOpener : OfficeDocumentOpener {
    int closed = 0;
    void documentWasClosed(ZozuraVerazEzazed*) override { ++closed; }
};

// An editor pushed over a list screen, its item holding a deck already read.
struct DeckEditorOnHost {
    // Members are built in this order and destroyed in reverse. The host therefore exists before
    // the first view and goes last, the opener outlives the fixture's hold on the editor that was
    // given its address, and the list is ready when the navigation controller is built from it.
    HeadlessHost host;
    EditorOpener opener;
    Ref<UIViewController> list = make<UIViewController>();
    Ref<UINavigationController> navigation = make<UINavigationController>(list);
    Ref<PresentationViewController> editor = make<PresentationViewController>();
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    Ref<PresentationDocument> deck;

    // Puts the editor on screen but does not call doLoadSheet(), so a test can still swap the
    // item's deck or watch the load step by step. The item gets its deck and the editor its item
    // before the push.
    explicit DeckEditorOnHost(int32_t slides, Size window = HeadlessHost::kTabletSize) : host(window) {
        deck = deckOfSlides(slides);
        item->setWorkbook(deck);
        editor->setSheet(item);
        editor->setRootViewController(&opener);
        host.window()->setRootViewController(navigation);
        host.window()->makeKeyAndVisible();
        host.runUntilIdle();
        navigation->pushViewControllerAnimated(editor, false);
        host.runUntilIdle();
    }
    // The body of a destructor runs before the members are destroyed, so the timer is stopped
    // while editor and host still exist.
    ~DeckEditorOnHost() { editor->StopAutoSaveTimer(); }
    // The load step, then the fade-in and every thumbnail turn.
    void load() {
        editor->doLoadSheet();
        // One second covers the 0.2 s wait and the 0.5 s fade, 0.7 s in all; the idle run after it
        // works off the thumbnail turns still queued.
        host.advance(1);
        host.runUntilIdle();
    }
    ScrollingSlideList* strip() const { return editor->scrollingSlideList(); }
    // Counts the images held by the strip's slide objects. It walks the strip's own count, not the
    // deck's, so it still works after the item is given another deck.
    int32_t thumbnailsMade() const {
        int32_t made = 0;
        for (int32_t i = 0; i < strip()->slideCount(); ++i) made += strip()->slideObjectAtIndex(i)->thumbnail() ? 1 : 0;
        return made;
    }
    // The strip's selection set as a touch would have, then its notification.
    void request(const char16_t* name, int32_t selected) {
        // The notification is posted with a null second argument, so the strip's selection is
        // where this helper puts the index. It has to be set before the post.
        strip()->setSelectedSlideIndex(selected);
        NotificationCenter::defaultCenter().postNotification(String::literal(name).get(), nullptr);
        host.runUntilIdle();
    }
    // The slides in list order as plain pointers, which identify them across edits. They own
    // nothing: a slide removed from the deck may be gone, so compare these pointers and do not
    // follow them.
    std::vector<Slide*> order() const {
        std::vector<Slide*> slides;
        for (const Ref<Slide>& s : deck->GetSlides()) slides.push_back(s.get());
        return slides;
    }
};

TEST(PresentationEditor, OpeningFadesTheFirstSlideInAndFillsTheStripOneThumbnailATurn) {
    DeckEditorOnHost h(6);
    h.editor->doLoadSheet();
    ASSERT_NE(h.editor->singleSlideView(), nullptr);
    EXPECT_TRUE(h.editor->isLoaded());
    EXPECT_EQ(h.strip()->slideCount(), 6);
    EXPECT_EQ(h.editor->singleSlideView()->GetSlide(), h.deck->slideAtIndex(0));
    // The alpha read through presentation() follows the running animation: 0 here, still 0 at 0.1
    // s inside the wait, and 1 at 0.75 s.
    EXPECT_DOUBLE_EQ(h.editor->singleSlideView()->presentation().alpha, 0);
    // The load itself makes one thumbnail at once. The test of closing and replacing relies on the
    // same count of 1.
    EXPECT_EQ(h.thumbnailsMade(), 1);
    // The fade-in waits 0.2 s and lasts 0.5 s; the background thumbnails start after it.
    h.host.advance(0.1);
    EXPECT_EQ(h.thumbnailsMade(), 1);
    EXPECT_DOUBLE_EQ(h.editor->singleSlideView()->presentation().alpha, 0);
    // 0.1 + 0.65 = 0.75 s, just past the end of the fade at 0.7 s.
    h.host.advance(0.65);
    EXPECT_DOUBLE_EQ(h.editor->singleSlideView()->presentation().alpha, 1);
    // Read afresh, not taken as 1, because background turns may already have run in the time after
    // the fade ended.
    int32_t made = h.thumbnailsMade();
    // The limit of 20 turns lets a stalled queue fail the count below instead of looping for ever;
    // at most five thumbnails are left to make.
    for (int turn = 0; turn < 20 && made < 6; ++turn) {
        h.host.runOnce();
        const int32_t now = h.thumbnailsMade();
        // At most one, not exactly one, since a turn may do other work and make none.
        EXPECT_LE(now - made, 1) << "turn " << turn;
        made = now;
    }
    EXPECT_EQ(made, 6);
    // Compares pointers: the strip's view shows the very image its slide object holds, not a copy.
    EXPECT_EQ(h.strip()->thumbnailViewAtIndex(5)->image(), h.strip()->slideObjectAtIndex(5)->thumbnail());
    // Each thumbnail is 100 pixels wide.
    EXPECT_EQ(h.strip()->slideObjectAtIndex(3)->thumbnail()->CGImage()->width(), 100u);
}

TEST(PresentationEditor, ClosingOrReplacingTheDeckStopsTheBackgroundThumbnails) {
    {
        DeckEditorOnHost h(8);
        h.editor->doLoadSheet();
        // 0.3 s lies between the end of the wait at 0.2 s and the end of the fade at 0.7 s, so no
        // background thumbnail has been made yet.
        h.host.advance(0.3);  // the fade-in is still running
        h.editor->doCancelDocument();
        // Runs well past the 0.7 s at which the background work would have begun, so a turn still
        // pending would raise the count above 1.
        h.host.advance(2);
        h.host.runUntilIdle();
        EXPECT_EQ(h.thumbnailsMade(), 1);
        EXPECT_EQ(h.opener.closed, 1);
        EXPECT_EQ(h.navigation->topViewController(), h.list.get());
    }
    {
        DeckEditorOnHost h(8);
        h.editor->doLoadSheet();
        h.host.advance(0.3);
        // Only the item is told of the new deck; no method of the editor is called. The fixture's
        // own reference keeps the old deck alive, so the count stays at 1 because the work
        // stopped, not because the slides vanished.
        h.item->setWorkbook(deckOfSlides(3));
        h.host.advance(2);
        h.host.runUntilIdle();
        EXPECT_EQ(h.thumbnailsMade(), 1);
    }
}

TEST(PresentationEditor, ANullDeckLeavesTheEditorEmptyAndSaveDoesNothing) {
    DeckEditorOnHost h(0);
    // Replaces the fixture's empty deck with none at all before the load.
    h.item->setWorkbook(nullptr);
    h.editor->doLoadSheet();
    EXPECT_EQ(h.editor->singleSlideView(), nullptr);
    EXPECT_FALSE(h.editor->isLoaded());
    h.editor->saveDocument();
    // Saving with nothing loaded must also stay silent, so no alert may be up.
    EXPECT_EQ(UIAlertView::currentAlert(), nullptr);
}

TEST(PresentationEditor, NewSlidesGoAtTheEndWithTheirLayoutsPlaceholders) {
    struct Case {
        int32_t layout;
        std::vector<int32_t> shapeTypes;
    };
    // The shape types are listed in the order of the slide's objects; an empty list means a slide
    // without placeholders.
    const Case cases[] = {{kSlideLayoutBlank, {}},
                          {kSlideLayoutTitleSlide, {1, 18}},
                          {kSlideLayoutTitleAndContent, {1, 2}},
                          {kSlideLayoutTwoContent, {1, 2, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        DeckEditorOnHost h(4);
        h.load();
        // Slide 1 is selected on purpose: the new slide still goes to index 4, the end, and not
        // after the selection.
        h.request(kScrollingSlideListSlideAdded, 1);
        ASSERT_NE(h.editor->newSlideChooser(), nullptr);
        // The deck already counts as changed when the chooser opens, before a layout is picked.
        EXPECT_TRUE(h.editor->IsDirty());
        // Calls the chooser's answer directly instead of tapping a layout.
        h.editor->NewSlideLayoutChosen(c.layout);
        h.host.runUntilIdle();
        ASSERT_EQ(h.deck->GetSlideCount(), 5u);
        Slide* added = h.deck->slideAtIndex(4);
        // An assertion that ends the test, because the loop below uses the object index to read
        // shapeTypes and must stay inside it.
        ASSERT_EQ(added->GetObjectCount(), c.shapeTypes.size());
        for (uint32_t i = 0; i < added->GetObjectCount(); ++i) {
            auto* shape = dynamic_cast<TessaryGraphicObjectBase*>(added->GetObjectAtIndex(i));
            ASSERT_NE(shape, nullptr);
            EXPECT_EQ(shape->GetShapeType(), c.shapeTypes[i]);
        }
        EXPECT_EQ(h.strip()->slideCount(), 5);
        EXPECT_EQ(h.strip()->selectedSlideIndex(), 4);
        EXPECT_NE(h.strip()->thumbnailViewAtIndex(4)->image(), nullptr);
        EXPECT_EQ(h.editor->singleSlideView()->GetSlide(), added);
    }
}

TEST(PresentationEditor, ANewBlankDeckGetsItsTitleAndGreySubtitle) {
    Ref<PresentationDocument> deck = deckOfSlides(1);
    // A static call on a bare deck: no editor or host is needed.
    PresentationViewController::addMainSubTitlesToBlankPresentation(deck.get());
    Slide* slide = deck->slideAtIndex(0);
    ASSERT_EQ(slide->GetObjectCount(), 2u);
    struct Case {
        double top, bottom;
        int32_t shapeType;
    };
    // Top and bottom are fractions, multiplied by 7.5 below. The first shape runs from 2.25 to
    // 3.375 and the second from 3.6 to 4.875, so they do not overlap.
    const Case cases[] = {{0.3, 0.45, 1}, {0.48, 0.65, 18}};
    for (uint32_t i = 0; i < 2; ++i) {
        auto* shape = dynamic_cast<TessaryGraphicObjectBase*>(slide->GetObjectAtIndex(i));
        ASSERT_NE(shape, nullptr);
        double l, t, r, b;
        shape->GetExtent(&l, &t, &r, &b);
        EXPECT_NEAR(t, cases[i].top * 7.5, 1e-9);
        EXPECT_NEAR(b, cases[i].bottom * 7.5, 1e-9);
        EXPECT_EQ(shape->GetShapeType(), cases[i].shapeType);
    }
}

// One editor runs through all the requests, so each step starts from the deck the step before
// left, and the indexes below depend on that order.
TEST(PresentationEditor, EachStripRequestMakesItsEditInTheDeck) {
    DeckEditorOnHost h(5);
    h.load();
    const std::vector<Slide*> before = h.order();

    h.request(kScrollingSlideListSlideSelected, 3);
    EXPECT_EQ(h.editor->singleSlideView()->GetSlide(), before[3]);

    h.request(kScrollingSlideListSlideDuplicated, 1);
    ASSERT_EQ(h.deck->GetSlideCount(), 6u);
    EXPECT_EQ(h.strip()->slideCount(), 6);
    // The copy of slide 1 goes in at 2 and becomes the selection. The old slide 2 moves on to
    // index 3, which is why index 2 must no longer hold before[2].
    EXPECT_EQ(h.strip()->selectedSlideIndex(), 2);
    EXPECT_EQ(h.deck->slideAtIndex(1), before[1]);
    EXPECT_NE(h.deck->slideAtIndex(2), before[2]);
    EXPECT_NE(h.strip()->slideObjectAtIndex(2)->thumbnail(), nullptr);

    h.request(kScrollingSlideListSlideHidden, 3);
    EXPECT_TRUE(h.deck->slideAtIndex(3)->GetHidden());
    // The hidden flag is kept twice, on the deck's slide and on the strip's object, and both have
    // to change.
    EXPECT_TRUE(h.strip()->slideObjectAtIndex(3)->GetHidden());
    h.request(kScrollingSlideListSlideUnhidden, 3);
    EXPECT_FALSE(h.deck->slideAtIndex(3)->GetHidden());

    // Taken again because the duplicate shifted the later slides. Of these six, deleting index 4
    // brings the one at 5 down to 4, and the editor then shows it.
    const std::vector<Slide*> beforeDelete = h.order();
    h.request(kScrollingSlideListSlideDeleted, 4);
    ASSERT_EQ(h.deck->GetSlideCount(), 5u);
    EXPECT_EQ(h.strip()->slideCount(), 5);
    EXPECT_EQ(h.deck->slideAtIndex(4), beforeDelete[5]);
    EXPECT_EQ(h.editor->singleSlideView()->GetSlide(), beforeDelete[5]);

    // Commands on an index without a slide change nothing.
    h.request(kScrollingSlideListSlideHidden, 9);
    // The last index is 4 by now, so 9 reaches the editor as a selection with no slide behind it.
    h.request(kScrollingSlideListSlideDuplicated, 9);
    h.request(kScrollingSlideListSlideDeleted, 9);
    EXPECT_EQ(h.deck->GetSlideCount(), 5u);
    EXPECT_TRUE(h.editor->IsDirty());
}

TEST(PresentationEditor, AReorderMovesTheDeckSlideAndIndexesPastTheEndMoveNothing) {
    DeckEditorOnHost h(4);
    h.load();
    const std::vector<Slide*> before = h.order();
    // What the strip reports after a drag: the index before it as the last selection (set when the
    // touch began), the index after it as the selection.
    struct Move {
        int32_t from, to;
    };
    auto report = [&](Move m) {
        // The order matters: the touch must begin while the old index is selected, so that it is
        // kept as the last selection, and only then is the new index set.
        h.strip()->setSelectedSlideIndex(m.from);
        const Rect r = h.strip()->GetSlideRectAtIndex(m.from);
        // Five points inside the thumbnail's corner, turned into window coordinates as the host's
        // touches need them.
        h.host.touchDown(1, h.strip()->convertPointToView({r.origin.x + 5, r.origin.y + 5}, nullptr));
        h.strip()->setSelectedSlideIndex(m.to);
        NotificationCenter::defaultCenter().postNotification(
            String::literal(kScrollingSlideListSlidesOrderChanged).get(), nullptr);
        // Cancelled, not lifted, so that the touch cannot end as a tap and select a slide or open
        // the menu.
        h.host.touchCancel(1);
        h.host.runUntilIdle();
    };
    // From A B C D, moving index 0 to 2 gives B C A D: the target is the index after the slide has
    // been taken out.
    report({0, 2});
    EXPECT_EQ(h.order(), (std::vector<Slide*>{before[1], before[2], before[0], before[3]}));
    // Moves D from the end to the front, giving D B C A. The expectation is still written in the
    // first order's indexes.
    report({3, 0});
    EXPECT_EQ(h.order(), (std::vector<Slide*>{before[3], before[1], before[2], before[0]}));
    const std::vector<Slide*> settled = h.order();
    // The last index is 3, so a target of 7 must leave the order as it is, not be cut back to the
    // end.
    report({0, 7});
    EXPECT_EQ(h.order(), settled);
}

TEST(PresentationEditor, DeletingTheOnlySlideLeavesABlankOne) {
    DeckEditorOnHost h(1);
    h.load();
    Slide* only = h.deck->slideAtIndex(0);
    // The deck is not left empty: a fresh slide without objects takes the deleted one's place, and
    // strip, selection and slide view all move to it.
    h.request(kScrollingSlideListSlideDeleted, 0);
    ASSERT_EQ(h.deck->GetSlideCount(), 1u);
    EXPECT_NE(h.deck->slideAtIndex(0), only);
    EXPECT_EQ(h.deck->slideAtIndex(0)->GetObjectCount(), 0u);
    EXPECT_EQ(h.strip()->slideCount(), 1);
    EXPECT_EQ(h.strip()->selectedSlideIndex(), 0);
    EXPECT_EQ(h.editor->singleSlideView()->GetSlide(), h.deck->slideAtIndex(0));
}

TEST(PresentationEditor, PrintingPutsTwoSlidesOnAPage) {
    struct Case {
        int32_t slides;
        int32_t pages;
    };
    // Pages are half the slides, rounded up: 5 gives 3, 4 gives 2, 1 gives 1, and an empty deck
    // gives none.
    const Case cases[] = {{5, 3}, {4, 2}, {1, 1}, {0, 0}};
    for (const Case& c : cases) {
        DeckEditorOnHost h(c.slides);
        if (c.slides > 0) h.load();
        // Until the pages are prepared, the count is 1 for a deck with slides, however many it
        // has; the true number comes from the call below.
        EXPECT_EQ(h.editor->numberOfPrintPages(), c.slides ? 1 : 0) << "before the print step";
        h.editor->prepareForPrintRendering(RectMake(0, 0, 612, 792));
        EXPECT_EQ(h.editor->numberOfPrintPages(), c.pages) << c.slides;
    }
    // Written out: the PDF has the pages, the last holding one slide at the top.
    DeckEditorOnHost h(5);
    h.load();
    TemporaryFolder folder;
    const std::string pdf = folder.native("deck.pdf");
    ASSERT_TRUE(h.editor->saveInPDFFormat(String::fromUTF8(pdf).get()));
    // The skip returns from the test, so the checks below it run only where the tool exists; the
    // save itself has been checked by then.
    if (!HaveCommand("pdfinfo")) GTEST_SKIP() << "pdfinfo is not installed";
    EXPECT_EQ(PDFInfoField(PDFInfoOf(pdf), "Pages"), "3");
    // Loading showed slide 0, but the save leaves the slide view on the last slide, index 4 of
    // five.
    EXPECT_EQ(h.editor->singleSlideView()->GetSlide(), h.deck->slideAtIndex(4));
}

TEST(PresentationEditor, StripAndSlideArePlacedPerDeviceAndOrientation) {
    struct Case {
        const char* name;
        Size window;
        bool vertical;
        float stripWidth, stripHeight;
        bool toolbar;
    };
    // clang-format off
    const Case cases[] = {
        {"tablet landscape", {1024, 768}, true,  140, 0,   false},
        {"tablet portrait",  {768, 1024}, false, 0,   140, false},
        {"phone portrait",   {320, 568},  false, 0,   80,  true},
        {"phone landscape",  {568, 320},  true,  80,  0,   true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeckEditorOnHost h(3, c.window);
        h.load();
        EXPECT_EQ(h.strip()->isVertical(), c.vertical);
        // The editor reports a thickness in one direction and 0 in the other, so the position
        // check below can add the width whichever way the strip lies.
        EXPECT_FLOAT_EQ(h.editor->scrollingSlideWidth(), c.stripWidth);
        EXPECT_FLOAT_EQ(h.editor->scrollingSlideHeight(), c.stripHeight);
        EXPECT_EQ(h.editor->presentationToolbar() != nullptr, c.toolbar);
        const Rect strip = h.strip()->frame();
        if (c.vertical) {
            EXPECT_DOUBLE_EQ(strip.origin.x, 0);
            EXPECT_DOUBLE_EQ(strip.size.width, c.stripWidth);
        } else {
            EXPECT_DOUBLE_EQ(strip.size.height, c.stripHeight);
        }
        // The slide keeps the deck's 4:3 shape, fits the space left and stands in its middle.
        const Rect slide = h.editor->singleSlideView()->frame();
        EXPECT_NEAR(slide.size.height / slide.size.width, 0.75, 1e-4);
        const double aw = h.editor->availableScreenWidthForSlideView();
        const double ah = h.editor->availableScreenHeightForSlideView();
        // The width leaves at least a twentieth of the room free, while the height may fill it.
        // The half point allows for rounding.
        EXPECT_LE(slide.size.width, aw * 0.95 + 0.5);
        EXPECT_LE(slide.size.height, ah + 0.5);
        // With 884 points of room beside a 140-point strip, a slide 800 wide would start at 140 +
        // 42 = 182. Above a horizontal strip the first term is 0.
        EXPECT_NEAR(slide.origin.x, c.stripWidth + (aw - slide.size.width) / 2, 0.5);
        // The strip does not cover the slide.
        if (c.vertical) EXPECT_GE(slide.origin.x, strip.origin.x + strip.size.width - 0.5);
        else EXPECT_LE(slide.origin.y + slide.size.height, strip.origin.y + 0.5);
    }
}

TEST(PresentationEditor, APinchNearOneSnapsToFitAndTheLimitsStayFixed) {
    DeckEditorOnHost h(2);
    h.load();
    SingleSlideView* slideView = h.editor->singleSlideView();
    ZoomLabel* label = h.editor->zoomLabel();
    ASSERT_NE(label, nullptr);
    struct Case {
        float scale;
        const char16_t* text;
    };
    // Both sides of 1 are covered: 0.97 and 1.04 read "Fit", not 97% or 104%, while scales further
    // off are shown as percentages.
    const Case labels[] = {{0.97f, u"Fit"}, {1.04f, u"Fit"}, {1.5f, u"150%"}, {0.6f, u"60%"}};
    for (const Case& c : labels) {
        h.editor->updateZoomLabel(c.scale);
        EXPECT_EQ(label->text()->view(), c.text) << c.scale;
    }
    // 1.5 is folded into the slide view's scale; the zoom limits follow so the absolute ones stay.
    const float start = slideView->getScaleFactor();
    UIScrollView* scroll = h.editor->scrollView();
    // A pinch as the scroll view ends one: its zoom applied to the slide view, then the end call.
    auto pinchTo = [&](double zoom) {
        h.editor->scrollViewWillBeginZooming(scroll, slideView);
        scroll->setZoomScale(zoom);
        // Passes on the scale read back from the scroll view, so a limit it applied to the
        // requested zoom is carried along.
        h.editor->scrollViewDidEndZoomingWithViewAtScale(scroll, slideView, scroll->zoomScale());
    };
    const double fitWidth = h.editor->slideWidth();
    pinchTo(1.5);
    h.host.advance(2);
    EXPECT_NEAR(slideView->frame().size.width, fitWidth * 1.5, 1);
    // Taller than the landscape screen by more than "Full Screen" allows: the strip made way.
    EXPECT_FALSE(h.editor->isScrollingSlideListVisible());
    EXPECT_FLOAT_EQ(slideView->getScaleFactor(), start * 1.5f);
    // The limits are relative to the folded scale, so they shrink as it grows: after 1.5 the
    // maximum is 2 / 1.5, about 1.33, and the minimum 0.5 / 1.5, about 0.33.
    EXPECT_NEAR(h.editor->scrollView()->maximumZoomScale() * slideView->getScaleFactor(), 2.0 * start, 1e-5);
    EXPECT_NEAR(h.editor->scrollView()->minimumZoomScale() * slideView->getScaleFactor(), 0.5 * start, 1e-5);
    // The 1.5 now lives in the slide view's scale, so the scroll view starts again from 1; keeping
    // both would count the zoom twice.
    EXPECT_DOUBLE_EQ(h.editor->scrollView()->zoomScale(), 1.0);
    // Then a pinch that ends near 100 % of the load-time scale snaps to exactly 1.
    pinchTo(0.97 / 1.5);
    // The snap is not done within the end call but scheduled, so the clock has to advance before
    // its result can be checked.
    EXPECT_TRUE(h.editor->isZoomingScheduled());
    h.host.advance(2);
    h.host.runUntilIdle();
    EXPECT_FALSE(h.editor->isZoomingScheduled());
    EXPECT_NEAR(slideView->getScaleFactor(), 1.0, 1e-5);
    // At the fitted size there is room again, and the strip hidden by the first pinch comes back.
    EXPECT_TRUE(h.editor->isScrollingSlideListVisible());
    EXPECT_NEAR(slideView->frame().size.width, fitWidth, 0.5);
}

TEST(PresentationEditor, TheEditObjectButtonNeedsOneSelectedObject) {
    DeckEditorOnHost h(1);
    h.load();
    ASSERT_NE(h.editor->infoButtonItem(), nullptr);
    EXPECT_FALSE(h.editor->infoButtonItem()->isEnabled());
    // Despite its name, the call does not switch everything on: with nothing selected the button
    // stays disabled.
    h.editor->enableButtons();
    EXPECT_FALSE(h.editor->infoButtonItem()->isEnabled());
}

}  // namespace

// The navigation controller lays the editor out below its bar: the ruler shown while an object is
// dragged stands on the bar's foot, a strip down the side reaches the window's foot (the phone's
// toolbar), and the slide stands in the middle of the room between the bar and what lies below.
TEST(PresentationEditor, TheStripRulerAndSlideFillTheScreenBelowTheNavigationBar) {
    // The sizes cover tablet and phone in both orientations, so the strip is met on the side and
    // along the foot, with and without a toolbar.
    const Size windows[] = {HeadlessHost::kTabletSize, {768, 1024}, HeadlessHost::kPhoneSize, {568, 320}};
    for (const Size& window : windows) {
        SCOPED_TRACE(std::to_string(int(window.width)) + " x " + std::to_string(int(window.height)));
        DeckEditorOnHost h(3, window);
        h.load();
        UIWindow* w = h.host.window();
        // The views compared have different parents, so their frames cannot be set against each
        // other until they are in window coordinates.
        auto inWindow = [&](UIView* v) { return v->convertRectToView(v->bounds(), w); };
        auto maxY = [](const Rect& r) { return r.origin.y + r.size.height; };
        const double barFoot = maxY(inWindow(h.navigation->navigationBar()));
        // The usable room ends at the toolbar's top where there is one, otherwise at the window's
        // bottom.
        const double foot = h.editor->presentationToolbar() ? inWindow(h.editor->presentationToolbar()).origin.y
                                                            : w->bounds().size.height;
        const Rect strip = inWindow(h.strip());
        EXPECT_NEAR(maxY(strip), foot, 0.5);
        // The conversion takes in how far the strip is scrolled, so this checks that the first
        // thumbnail is not under the bar as the strip first stands.
        EXPECT_GE(h.strip()->convertRectToView(h.strip()->GetSlideRectAtIndex(0), w).origin.y, barFoot);
        // A strip down the side takes no height from the slide, so the room reaches the foot; one
        // along the bottom ends it at the strip's top. With a bar foot of 64 and a strip top of
        // 884, the slide's middle would be at 474.
        const double below = h.strip()->isVertical() ? foot : strip.origin.y;
        const Rect slide = inWindow(h.editor->singleSlideView());
        EXPECT_NEAR(slide.origin.y + slide.size.height / 2, (barFoot + below) / 2, 0.5);
        // Starts what a touch on a draggable object starts, with no object given; the ruler is
        // looked at once the clock has moved on.
        h.editor->downOnDraggable(nullptr);
        h.host.advance(0.3);
        h.host.runUntilIdle();
        ASSERT_NE(h.editor->horizontalRuler(), nullptr);
        EXPECT_NEAR(inWindow(h.editor->horizontalRuler()).origin.y, barFoot, 0.5);
    }
}
