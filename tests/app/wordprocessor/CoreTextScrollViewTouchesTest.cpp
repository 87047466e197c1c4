// Fingers on the document view on the headless host and its virtual clock: taps, double taps,
// holds, handle drags and their timers; the rules a dragged selection end follows (ends that
// swap, whole fields, cells, tables and paragraphs); auto-scroll at the edges and its bounds; the
// caret's flash; and what the caret, the handles and the selection draw, on a recording context.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Classes/UI/NewMagnifierView.h"
#include "Classes/UI/frames/ShapeFrameView.h"
#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextPosition.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "app/wordprocessor/view/CursorController.h"
#include "app/wordprocessor/view/CursorView.h"
#include "app/wordprocessor/view/SelectionHandleView.h"
#include "app/wordprocessor/view/SelectionRangeController.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/Tsr_Field.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/ui/UIMenuController.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/app/wordprocessor/DocViewTestSupport.h"
#include "tests/app/wordprocessor/PageLayoutTestSupport.h"

namespace tsr {
namespace {

using graphics::RecordedOperation;
using testing::RecordingDocViewOwner;
using testing::layout::LayoutDocument;

// The expected offsets below count glyphs in this line: "Alpha" starts at 0, "beta" at 6, "gamma"
// at 11 and "delta" at 17, 22 glyphs in all. With the glyph that ends the paragraph, each copy
// takes 23, so the second copy starts at 23 and its "gamma" at 34. Changing the text shifts nearly
// every number in these tests.
constexpr char16_t kTouchLine[] = u"Alpha beta gamma delta";

// The edit menu's items belong to the menu commands; here the view answers for copying a
// selection and selecting at a caret, enough for the menu to show.
struct MenuAnsweringScrollView : CoreTextScrollView {
    using CoreTextScrollView::CoreTextScrollView;
    // Exactly one command is offered in each state: "copy:" for a range that isn't empty,
    // "select:" for a caret. A missing document or selection counts as a caret, because the null
    // checks come before IsEmpty().
    bool canPerformAction(const std::string& action, Object*) const override {
        const DocumentInfo* info = documentInfo();
        const bool range = info && info->GetSelectionRange() && !info->GetSelectionRange()->IsEmpty();
        return range ? action == "copy:" : action == "select:";
    }
};

// A document view in a tablet window over paragraphs of text, laid out and shown at its first
// page, the view first responder.
struct TouchedView {
    // Members are destroyed in reverse order of declaration, so the document declared first
    // outlives the host and the view that shows it.
    LayoutDocument d;
    HeadlessHost host;
    Ref<CoreTextScrollView> view;
    RecordingDocViewOwner owner;
    Section1* section = nullptr;

    // Builds the document completely before the view sees it: the plain paragraphs first, then
    // whatever `more` appends. The callback runs inside the constructor, so offsets or pointers it
    // stores through captured references are ready once the fixture exists, and not before.
    explicit TouchedView(const std::vector<std::u16string>& paragraphs,
                         std::function<void(LayoutDocument&, Section1*)> more = nullptr)
        : host(HeadlessHost::kTabletSize) {
        // The loupe maker is set on the class, not on this view, so the destructor has to clear it
        // again with SetMaker(nullptr).
        NewMagnifierView::InstallAsTextLoupe();
        section = d.addSection();
        for (const std::u16string& text : paragraphs) d.addParagraph(section, text.c_str());
        if (more) more(d, section);
        // The paragraphs were written straight into the model, so cached content is dropped before
        // the layout and the glyph offsets are worked out from it.
        d.content()->ClearCache();
        const Size window = HeadlessHost::kTabletSize;
        view = make<MenuAnsweringScrollView>(Rect{{0, 0}, window});
        owner.view = view.get();
        owner.appRect = {{0, 0}, window};
        view->setDelegate(&owner);
        view->setViewDelegate(&owner);
        host.window()->addSubview(view);
        view->setLoopParentView(host.window());
        view->SetDocument(d.document.get());
        // Makes 8.5 logical units span the window's width. Tests that convert between pixels and
        // text units depend on this scale.
        view->setPixelsPerLogicalUnit(window.width / 8.5f);
        view->setOuterframe(owner.appRect);
        view->CalculatePageCount();
        view->loadPage(0);
        view->recalculateContentSize();
        view->becomeFirstResponder();
        // Gives each test the same starting point, a caret at glyph 0. Pending work is then
        // drained so that none of it runs in the middle of the first touch sequence.
        select(0, 0);
        host.runUntilIdle();
    }
    // Undoes what outlasts the fixture. The timers go first, so that none can fire into a view
    // that is being taken down; the shared menu and the loupe maker are reset last because the
    // next test would otherwise inherit them.
    ~TouchedView() {
        view->StopGestureTimers();
        // The loupe holds the view it magnifies while it shows.
        if (view->IsLoupeVisible()) view->LoupeDidFinishShrinking();
        // The menu controller is one shared object. A menu left showing here would make
        // menuVisible() true at the start of the next test.
        UIMenuController::sharedMenuController()->setMenuVisible(false);
        view->removeFromSuperview();
        TextLoupeView::SetMaker(nullptr);
    }
    DocumentInfo* info() const { return view->documentInfo(); }
    // Both numbers are glyph offsets in the whole document, with the end exclusive: 0 to 5 selects
    // "Alpha", and equal numbers give a caret.
    void select(uint32_t from, uint32_t to) {
        Ref<DocumentRange> r = d.document->newRange(from, to);
        view->SelectRange(r.get());
    }
    // Reads the current range on each call, so a test sees the ends as they stand after a drag has
    // swapped them. There must be a selection, which the constructor provides.
    uint32_t start() const { return info()->GetSelectionRange()->GetStart()->GetGlyphOffset(); }
    uint32_t end() const { return info()->GetSelectionRange()->GetEnd()->GetGlyphOffset(); }
    // The middle of the glyph at the offset, in the window (the view's content at offset 0).
    Point glyph(uint32_t offset) {
        Ref<DocumentPosition> at = d.document->newOffsetPosition(offset);
        // An offset where a line wraps can mean the end of one line or the start of the next. This
        // picks the start of the next, and the setting stays on the document info after the call.
        info()->setFavoursStartOfLine(true);
        const Rect r = view->GetOrCreateCursorController()->GetCursorRect(at.get());
        // The caret rectangle is horizontal within the page but vertical within the scrolled
        // content. So the page view's left edge is added to x, while y only loses the scroll
        // offset. A rectangle at {50, 300}, 20 high, on a page 10 from the left with the content
        // scrolled by 100, gives {62, 210}. The first page shown sits in slot 1; with that slot
        // empty the left edge counts as 0.
        const float left = view->pageViewInSlot(1) ? view->pageViewInSlot(1)->frame().origin.x : 0;
        return {r.origin.x + left + 2, r.origin.y - view->contentOffset().y + r.size.height / 2};
    }
    bool menuVisible() const { return UIMenuController::sharedMenuController()->isMenuVisible(); }
};

// "See linked text after", the middle words a hyperlink field; where the field starts and ends.
void addTouchedHyperlinkParagraph(LayoutDocument& d, Section1* section, uint32_t* start, uint32_t* end) {
    // The paragraph is made of three pieces in order: its own text, the field, then a run after
    // it. Glyphs on both sides belong to the paragraph but not to the field, so a test can reach
    // it from either side.
    Paragraph1* p = d.addParagraph(section, u"See ");
    Tsr_Field* field = p->NewField();
    field->SetType_(Tsr_Field::kTypeHyperlink);
    field->SetText(String::literal(u"linked text").get());
    p->NewTextRun(0xFFFFFFFFu)->SetText(String::literal(u" after").get());
    // The offsets read next depend on everything in front of the field, so the cache is cleared
    // once the last run is in. The second offset is exclusive and can serve directly as the end of
    // a selection that takes the field whole.
    d.content()->ClearCache();
    *start = field->GetGlyphOffset();
    *end = field->GetGlyphAfterOffset();
}

// All copies are identical, so a glyph's offset is its offset in the line plus 23 for each
// paragraph before it.
std::vector<std::u16string> touchParagraphs(int n) { return std::vector<std::u16string>(n, kTouchLine); }

// --- touch sequences ---------------------------------------------------------------------------

TEST(CoreTextScrollViewTouches, TouchSequencesAndWhatTheyLeave) {
    // Each row drives its own fixture through `act` and states what is left 0.15 s later: the
    // selection's two offsets and whether the loupe and the menu show. Checks that must hold in
    // the middle of a sequence sit inside `act`.
    struct Case {
        const char* what;
        std::function<void(TouchedView&)> act;
        uint32_t start, end;
        bool loupe, menu;
    } cases[] = {
        {"a quick tap moves the caret to the tapped glyph", [](TouchedView& t) { t.host.tap(t.glyph(8)); }, 8, 8, false,
         false},
        {"a tap with a word selected collapses it at the release point",
         [](TouchedView& t) {
             t.select(0, 5);
             t.host.touchDown(0, t.glyph(12));
             EXPECT_EQ(t.end(), 5u) << "nothing changes at touch down";
             t.host.touchUp(0, t.glyph(12));
         },
         12, 12, false, false},
        {"a double tap selects the word under the first tap",
         [](TouchedView& t) {
             // Both taps land on the "e" of "beta", so the whole word, 6 to 10, is expected. The
             // half second that follows gives the menu time to appear.
             t.host.tap(t.glyph(7));
             t.host.tap(t.glyph(7));
             t.host.advance(0.5);
         },
         6, 10, false, true},
        {"a hold shows the round loupe and the caret follows the finger",
         [](TouchedView& t) {
             t.host.touchDown(0, t.glyph(2));
             // In this table 0.35 s is long enough for a hold to take effect and 0.1 s is not. The
             // loupe's style is false when it follows a caret and true when it follows a selection
             // end.
             t.host.advance(0.35);
             EXPECT_TRUE(t.view->IsLoupeVisible());
             EXPECT_FALSE(t.view->loop()->selectionStyle());
             t.host.touchMove(0, t.glyph(14));
         },
         14, 14, true, false},
        {"a hold that is released hides the loupe and shows the menu 0.4 s later",
         [](TouchedView& t) {
             t.host.touchDown(0, t.glyph(2));
             t.host.advance(0.35);
             t.host.touchUp(0, t.glyph(2));
             // The menu is checked on both sides of its delay: 0.2 s after the release it must
             // still be hidden, and by 0.5 s it must show. The loupe has gone by the first of
             // these checks.
             t.host.advance(0.2);
             EXPECT_FALSE(t.view->IsLoupeVisible());
             EXPECT_FALSE(t.menuVisible()) << "not before 0.4 s";
             t.host.advance(0.3);
         },
         2, 2, false, true},
        {"a moved finger before the hold changes nothing and is no tap",
         [](TouchedView& t) {
             t.host.touchDown(0, t.glyph(2));
             // The finger moves before the hold takes effect. The caret expected afterwards is 2,
             // the glyph under the finger at touch down, and neither 0, where the fixture put it,
             // nor 9, where the finger lifted. The half second at the end would expose a hold or a
             // menu that still fired.
             t.host.advance(0.1);
             t.host.touchMove(0, t.glyph(9));
             t.host.touchUp(0, t.glyph(9));
             t.host.advance(0.5);
         },
         2, 2, false, false},
        {"a cancelled hold hides the loupe and stops the timers",
         [](TouchedView& t) {
             t.host.touchDown(0, t.glyph(2));
             t.host.advance(0.35);
             // The scroll timer must be stopped as soon as the cancel returns, so it is checked
             // without moving the clock. The loupe gets time to shrink away before its check.
             t.host.touchCancel(0);
             EXPECT_FALSE(t.view->scrollTimerRunning());
             t.host.advance(0.2);
         },
         2, 2, false, false},
    };
    for (const Case& c : cases) {
        // A new fixture for each row keeps taps, timers and the menu of one case out of the next.
        TouchedView t(touchParagraphs(3));
        c.act(t);
        t.host.advance(0.15);
        EXPECT_EQ(t.start(), c.start) << c.what;
        EXPECT_EQ(t.end(), c.end) << c.what;
        EXPECT_EQ(t.view->IsLoupeVisible(), c.loupe) << c.what;
        EXPECT_EQ(t.menuVisible(), c.menu) << c.what;
    }
}

TEST(CoreTextScrollViewTouches, AHoldNearTheRightEdgeBringsNoLoupe) {
    TouchedView t(touchParagraphs(2));
    const float width = t.view->frame().size.width;
    // The finger is level with the first line of text, 30 pixels inside the right edge. The wait
    // of 0.35 s brings the loupe elsewhere on the page, so its absence here comes from the place
    // and not from the time.
    t.host.touchDown(0, {width - 30, t.glyph(0).y});
    t.host.advance(0.35);
    EXPECT_FALSE(t.view->IsLoupeVisible());
    t.host.touchUp(0, {width - 30, t.glyph(0).y});
}

TEST(CoreTextScrollViewTouches, TwoFingersOnlyHideTheMenu) {
    TouchedView t(touchParagraphs(2));
    t.select(0, 5);
    // The menu is shown by hand, since selecting through the fixture involves no touch that would
    // bring it up. Without this the check that the second finger hides it would prove nothing.
    UIMenuController::sharedMenuController()->setMenuVisible(true);
    t.host.touchDown(0, t.glyph(2));
    t.host.touchDown(1, t.glyph(12));
    EXPECT_FALSE(t.menuVisible());
    // Half a second is past the hold time, so this shows that the second finger also called off
    // the hold the first one had begun.
    t.host.advance(0.5);
    EXPECT_FALSE(t.view->IsLoupeVisible());
    EXPECT_EQ(t.start(), 0u);
    EXPECT_EQ(t.end(), 5u);
    // Both fingers are cancelled rather than lifted, so that no tap is delivered while the test
    // winds down.
    t.host.touchCancel(1);
    t.host.touchCancel(0);
}

TEST(CoreTextScrollViewTouches, AHandleTakenFollowsTheFingerAndTheEndsSwapWhenTheyCross) {
    TouchedView t(touchParagraphs(2));
    t.select(6, 10);
    const Rect endHandle = t.view->selectionRangeController()->GetSelectionEndHandle()->frame();
    // 8 view pixels left of the frame still takes the handle.
    const Point down{endHandle.origin.x - 8 + 0.5f, endHandle.origin.y + endHandle.size.height / 2};
    // The extra half pixel keeps the finger just inside the reach of 8: for a handle frame
    // starting at x = 100 it lands at 92.5.
    t.host.touchDown(0, down);
    EXPECT_TRUE(t.view->GetSelectionDragging());
    // This compares objects, not offsets: the dragged end has to be the range's own end position,
    // since that identity tells the view which side follows the finger.
    EXPECT_EQ(t.view->draggedSelectionStartOrEnd(), t.info()->GetSelectionRange()->GetEnd());
    EXPECT_TRUE(t.view->loop()->selectionStyle()) << "the rectangular loupe for a selection end";
    t.host.touchMove(0, t.glyph(16));
    EXPECT_EQ(t.start(), 6u);
    EXPECT_EQ(t.end(), 16u);
    // Across the other end: the start takes the finger's place and the old start becomes the end.
    t.host.touchMove(0, t.glyph(2));
    EXPECT_EQ(t.start(), 2u);
    EXPECT_EQ(t.end(), 6u);
    // After the ends cross, the drag must hold on to the new start. The range went from 6 to 16 to
    // 2 to 6; if the view still took the finger's side for the end, the next move would shift the
    // wrong one.
    EXPECT_EQ(t.view->draggedSelectionStartOrEnd(), t.info()->GetSelectionRange()->GetStart());
    t.host.touchUp(0, t.glyph(2));
    EXPECT_EQ(t.start(), 2u) << "the release of a drag keeps the selection";
    EXPECT_EQ(t.end(), 6u);
    EXPECT_FALSE(t.view->GetSelectionDragging());
    // Half a second covers the 0.4 s between a release and the menu.
    t.host.advance(0.5);
    EXPECT_TRUE(t.menuVisible());
}

TEST(CoreTextScrollViewTouches, HandleHitAreasReachEightPixelsAndTheStartWins) {
    TouchedView t(touchParagraphs(2));
    t.select(6, 10);
    SelectionRangeController* handles = t.view->selectionRangeController();
    const Rect s = handles->GetSelectionStartHandle()->frame();
    const float midY = s.origin.y + s.size.height / 2;
    // The reach beside the frame includes its limit: 8 pixels to the left still hits, 9 misses.
    // The height is held at the handle's middle, so only the horizontal distance is tested.
    EXPECT_TRUE(handles->PointOverSelectionStart({s.origin.x - 8, midY}));
    EXPECT_FALSE(handles->PointOverSelectionStart({s.origin.x - 9, midY}));
    EXPECT_NEAR(s.size.width, 12, 1e-4);
    // Ends one glyph apart overlap: the start is taken.
    t.select(6, 7);
    // The frame is read again because selecting 6 to 7 moved the handles. A point 2 pixels left of
    // the end handle falls within the reach of both.
    const Rect e = handles->GetSelectionEndHandle()->frame();
    const Point between{e.origin.x - 2, e.origin.y + e.size.height / 2};
    // Both hits are required before the order is tested. If the point touched just one handle,
    // taking the start would say nothing about which of the two wins.
    ASSERT_TRUE(handles->PointOverSelectionStart(between));
    ASSERT_TRUE(handles->PointOverSelectionEnd(between));
    EXPECT_TRUE(t.view->HandlePointWithinSelectionStartOrEnd(between, false));
    EXPECT_EQ(t.view->draggedSelectionStartOrEnd(), t.info()->GetSelectionRange()->GetStart());
    // Nothing is taken from an empty selection.
    t.select(3, 3);
    // The same point is refused once the range is empty, so a touch on a caret is not taken for a
    // handle drag.
    EXPECT_FALSE(t.view->HandlePointWithinSelectionStartOrEnd(between, false));
}

TEST(CoreTextScrollViewTouches, TimersStopWhenTheViewResignsOrItsDocumentIsReplaced) {
    struct Case {
        const char* what;
        std::function<void(TouchedView&)> act;
    } cases[] = {
        {"resigning", [](TouchedView& t) { t.view->resignFirstResponder(); }},
        {"a new document", [](TouchedView& t) { t.view->SetDocument(t.d.document.get()); }},
        {"a cancelled touch", [](TouchedView& t) { t.host.touchCancel(0); }},
    };
    for (const Case& c : cases) {
        TouchedView t(touchParagraphs(2));
        t.host.touchDown(0, t.glyph(2));
        // A touch down starts both timers. Asserting it first keeps the later checks from passing
        // merely because nothing ever ran.
        ASSERT_TRUE(t.view->longPressTimerRunning()) << c.what;
        ASSERT_TRUE(t.view->scrollTimerRunning()) << c.what;
        c.act(t);
        EXPECT_FALSE(t.view->longPressTimerRunning()) << c.what;
        EXPECT_FALSE(t.view->scrollTimerRunning()) << c.what;
        // The clock passes the hold time to show that the hold is really gone, and not just
        // reported as stopped.
        t.host.advance(0.5);
        EXPECT_FALSE(t.view->IsLoupeVisible()) << c.what << ": no hold fired afterwards";
        // In the first two cases the finger is still down on the host and is released here; in the
        // third this is a repeated cancel.
        t.host.touchCancel(0);
    }
}

// A touch on a page reaches the page view first, which passes it on to the document's text and
// then turns a second tap into the word and a third into the paragraph, taking the focus back; a
// field already taken whole stays so under a second tap.
TEST(CoreTextScrollViewTouches, ThePageTurnsASecondTapIntoTheWordAndAThirdIntoTheParagraph) {
    // Start of the second paragraph, 22 + 1 = 23. "gamma" there runs from 34 to 39 and the whole
    // paragraph from 23 to 45, without the glyph that ends it.
    const uint32_t second = uint32_t(std::u16string(kTouchLine).size() + 1);
    uint32_t fieldStart = 0, fieldEnd = 0;
    const auto withField = [&](LayoutDocument& d, Section1* section) {
        addTouchedHyperlinkParagraph(d, section, &fieldStart, &fieldEnd);
    };
    // The field's offsets are known only once the fixture has been built inside the loop, so the
    // field's row carries zeros and the checks use fieldStart and fieldEnd instead.
    struct Case {
        const char* what;
        int taps;
        bool onField;
        uint32_t start, end;
    } cases[] = {
        {"two taps on gamma", 2, false, second + 11, second + 16},
        {"three taps on gamma", 3, false, second, second + 22},
        {"two taps on a field taken whole by the first", 2, true, 0, 0},
    };
    for (const Case& c : cases) {
        TouchedView t(touchParagraphs(2), withField);
        // The view gives up the focus first, so that the check after the taps can show it was
        // handed back.
        t.view->resignFirstResponder();
        const Point at = c.onField ? t.glyph(fieldStart + 3) : t.glyph(second + 12);
        // The tap has to reach the page view and not the scroll view behind it, since the page is
        // what turns repeated taps into a word or a paragraph.
        ASSERT_EQ(t.host.window()->hitTest(at, nullptr), t.view->pageViewInSlot(1)) << c.what;
        // The test lets no time pass between the taps, so they count as one series at the same
        // point.
        for (int i = 0; i < c.taps; ++i) t.host.tap(at);
        if (!c.onField) EXPECT_TRUE(t.view->isFirstResponder()) << c.what << ": the page gives the focus back";
        EXPECT_EQ(t.start(), c.onField ? fieldStart : c.start) << c.what;
        EXPECT_EQ(t.end(), c.onField ? fieldEnd : c.end) << c.what;
        EXPECT_EQ(t.view->IsFieldSelected(), c.onField) << c.what;
        // Lets whatever the last tap scheduled run out before the fixture is taken down.
        t.host.advance(1);
    }
}

// Stands for a shape's text being edited: a view that takes the focus.
struct EditedShapeTextView : UIView {
    using UIView::UIView;
    bool canBecomeFirstResponder() const override { return true; }
};

// A tap on the page while a shape's text is edited ends the editing and leaves the shape selected
// (the caret stays where it was); without editing it deselects the shape.
TEST(CoreTextScrollViewTouches, ATapOnThePageEndsAShapesTextEditingButKeepsTheShape) {
    TouchedView t(touchParagraphs(1), [](LayoutDocument& d, Section1* section) {
        d.addFloatingItem(d.addParagraph(section, u"Beside a shape"), 4, 3, 6, 4);
    });
    CoreTextPageView* page = t.view->pageViewInSlot(1);
    ASSERT_TRUE(page);
    // The paragraph with the floating item is the single source of view objects here, so a count
    // of one means that entry 0 is the shape.
    ASSERT_EQ(page->viewObjects().size(), 1u);
    auto* shape = dynamic_cast<ShapeFrameView*>(page->viewObjects()[0].get());
    ASSERT_TRUE(shape);
    // Both rounds share one fixture, so each resets the caret to 1 and makes the shape active
    // again. After the tap on glyph 8 the caret tells where the tap went: 1 means it was used up
    // by ending the editing, 8 that it reached the text.
    for (const bool editing : {true, false}) {
        SCOPED_TRACE(editing ? "editing its text" : "not editing");
        t.select(1, 1);
        page->setActiveFrameView(shape);
        ASSERT_EQ(page->activeFrameView(), shape);
        Ref<UIView> text = make<EditedShapeTextView>(Rect{{0, 0}, {20, 20}});
        if (editing) {
            shape->SetShapeTextView(text);
            ASSERT_TRUE(text->becomeFirstResponder());
        }
        EXPECT_EQ(page->IsActiveFrameEditingText(), editing);
        t.host.tap(t.glyph(8));
        EXPECT_FALSE(text->isFirstResponder());
        EXPECT_EQ(page->activeFrameView(), editing ? shape : nullptr);
        EXPECT_EQ(t.start(), editing ? 1u : 8u) << "the text gets the tap only without editing";
        // Separates the rounds in time. The next tap falls on the same point and could otherwise
        // count as the second of a double tap.
        t.host.advance(1);
    }
}

// --- drag rules --------------------------------------------------------------------------------

// Paragraph k of the plain fixture starts at k * (line + 1).
uint32_t touchParagraphStart(int k) { return uint32_t(k) * (std::u16string(kTouchLine).size() + 1); }

// The selection starts in paragraph 0 and only its end is dragged. To paragraph 2 the end follows
// the finger, 46 + 4 = 50, and the start stays at 3. To paragraph 3 the finger is at 69 + 4 = 73,
// but the range widens to whole paragraphs, 0 to 69 + 22 = 91.
TEST(CoreTextScrollViewTouches, DraggedEndsSnapToParagraphsThreeApartAndNotTwo) {
    const uint32_t len = uint32_t(std::u16string(kTouchLine).size());
    struct Case {
        int endParagraph;
        bool paragraphs;
    } cases[] = {{2, false}, {3, true}};
    for (const Case& c : cases) {
        TouchedView t(touchParagraphs(5));
        t.select(3, 8);
        // Puts the view into the state a touch on the end handle would give, so the drag rule is
        // tested without hit areas or timers. The position passed must belong to the current
        // selection range.
        t.view->SetSelectionDragging(true, t.info()->GetSelectionRange()->GetEnd());
        t.view->UpdateSelectionRangeFromDraggedSelectionStartOrEnd(Point{
            t.glyph(touchParagraphStart(c.endParagraph) + 4).x, t.glyph(touchParagraphStart(c.endParagraph) + 4).y});
        EXPECT_EQ(t.view->paragraphBasedSelection(), c.paragraphs) << c.endParagraph;
        if (c.paragraphs) {
            EXPECT_EQ(t.start(), 0u);
            EXPECT_EQ(t.end(), touchParagraphStart(c.endParagraph) + len);
            SelectionRangeController* handles = t.view->selectionRangeController();
            // A selection by paragraphs swaps the handles: the ordinary ones are hidden and the
            // paragraph ones shown.
            EXPECT_TRUE(handles->GetSelectionStartHandle()->isHidden());
            EXPECT_FALSE(handles->GetParagraphSelectionStartHandle()->isHidden());
        } else {
            EXPECT_EQ(t.start(), 3u);
            EXPECT_EQ(t.end(), touchParagraphStart(c.endParagraph) + 4);
        }
        // No touch up follows, so the drag has to be ended by hand before the fixture goes.
        t.view->SetSelectionDragging(false, nullptr);
    }
}

TEST(CoreTextScrollViewTouches, AFieldReachedBySelectionEndIsTakenWhole) {
    uint32_t fieldStart = 0, fieldEnd = 0;
    TouchedView t({u"Plain words here"}, [&](LayoutDocument& d, Section1* section) {
        addTouchedHyperlinkParagraph(d, section, &fieldStart, &fieldEnd);
    });
    t.select(2, 4);
    t.view->SetSelectionDragging(true, t.info()->GetSelectionRange()->GetEnd());
    // The finger is three glyphs into the field, yet the end jumps to the field's far edge. The
    // start stays at 2, so plain text before the field remains selected along with it.
    t.view->UpdateSelectionRangeFromDraggedSelectionStartOrEnd(t.glyph(fieldStart + 3));
    EXPECT_EQ(t.start(), 2u);
    EXPECT_EQ(t.end(), fieldEnd);
    EXPECT_TRUE(t.view->IsFieldSelected());
    EXPECT_TRUE(t.view->selectionRangeController()->GetSelectionEndHandle()->isHidden());
    // Dragging the insertion point onto the field selects it; moving off clears the state.
    t.view->SetSelectionDragging(false, nullptr);
    t.select(1, 1);
    // Dragging a caret behaves differently from dragging an end: both ends move, and the range
    // becomes exactly the field. Moving on to glyph 3 of the plain paragraph turns it back into a
    // caret and must also clear the field state.
    t.view->UpdateDraggedInsertionPointFromPoint(t.glyph(fieldStart + 2));
    EXPECT_EQ(t.start(), fieldStart);
    EXPECT_EQ(t.end(), fieldEnd);
    t.view->UpdateDraggedInsertionPointFromPoint(t.glyph(3));
    EXPECT_FALSE(t.view->IsFieldSelected());
    EXPECT_EQ(t.start(), 3u);
}

TEST(CoreTextScrollViewTouches, DraggedEndsKeepToTheirCellOrTakeTheWholeTable) {
    // Set again by each fixture that runs `withTable`, and pointing into that fixture's document.
    // So cellOf() may be called only after a fixture has been built and while it is still alive.
    Table1* table = nullptr;
    auto withTable = [&](LayoutDocument& d, Section1* section) {
        table = section->NewTable(0xFFFFFFFFu);
        for (int c = 0; c < 2; ++c) table->SetColumnWidth_(uint32_t(c), 1440 * 2);
        for (int r = 0; r < 2; ++r) {
            TableRow1* row = table->NewRow(0xFFFFFFFFu);
            for (int c = 0; c < 2; ++c) {
                TableCell1* cell = row->NewCell(0xFFFFFFFFu);
                cell->SetWidth_(true, false, 1440 * 2, 0);
                cell->SetFirstCol_(uint32_t(c));
                // A new cell already holds a paragraph as its first object, so the text goes into
                // that one instead of a new paragraph.
                cast<Paragraph1>(cell->GetObject(0))->NewTextRun(0)->SetText(String::literal(u"cell text").get());
            }
        }
        d.addParagraph(section, u"After the table");
        // Clears the cache again, as the table's and the cells' offsets are read as soon as the
        // fixture is ready.
        d.content()->ClearCache();
    };
    auto cellOf = [&](int r, int c) { return cast<TableCell1>(table->GetRow(uint32_t(r))->GetObject(uint32_t(c))); };
    {
        // From one cell into the next: the end stays on the last glyph of its own cell.
        TouchedView t({u"Before"}, withTable);
        TableCell1* first = cellOf(0, 0);
        TableCell1* second = cellOf(0, 1);
        t.select(first->GetGlyphOffset() + 1, first->GetGlyphOffset() + 3);
        t.view->SetSelectionDragging(true, t.info()->GetSelectionRange()->GetEnd());
        t.view->UpdateSelectionRangeFromDraggedSelectionStartOrEnd(t.glyph(second->GetGlyphOffset() + 3));
        EXPECT_EQ(t.start(), first->GetGlyphOffset() + 1);
        // The offset after the cell belongs to what follows it, so the last place inside is one
        // less. For a cell running from 7 to 17 the end would stop at 16, however far into the
        // next cell the finger goes.
        EXPECT_EQ(t.end(), first->GetGlyphAfterOffset() - 1);
        EXPECT_FALSE(t.view->paragraphBasedSelection());
        t.view->SetSelectionDragging(false, nullptr);
    }
    {
        // From the body into the table: the end goes one glyph past the table.
        TouchedView t({u"Before"}, withTable);
        t.select(1, 3);
        t.view->SetSelectionDragging(true, t.info()->GetSelectionRange()->GetEnd());
        // The finger is in the second row, but how deep it goes into the table does not matter:
        // the end passes the whole table, so no range stops halfway through it. With a table
        // ending at 47 the end would be 48.
        t.view->UpdateSelectionRangeFromDraggedSelectionStartOrEnd(t.glyph(cellOf(1, 0)->GetGlyphOffset() + 2));
        EXPECT_EQ(t.start(), 1u);
        EXPECT_EQ(t.end(), table->GetGlyphAfterOffset() + 1);
        t.view->SetSelectionDragging(false, nullptr);
    }
    {
        // The start dragged into the table from below lands on its first glyph.
        TouchedView t({u"Before"}, withTable);
        // This offset is also the first glyph of the paragraph below, so the selection begins as
        // plain body text, 2 to 6 glyphs into "After the table".
        const uint32_t after = table->GetGlyphAfterOffset();
        t.select(after + 2, after + 6);
        t.view->SetSelectionDragging(true, t.info()->GetSelectionRange()->GetStart());
        t.view->UpdateSelectionRangeFromDraggedSelectionStartOrEnd(t.glyph(cellOf(0, 1)->GetGlyphOffset() + 2));
        // The two directions are not symmetric: a start lands exactly on the table's first glyph,
        // while an end goes one glyph past it. The end that isn't dragged keeps its place.
        EXPECT_EQ(t.start(), table->GetGlyphOffset());
        EXPECT_EQ(t.end(), after + 6);
        t.view->SetSelectionDragging(false, nullptr);
    }
}

TEST(CoreTextScrollViewTouches, ADragBetweenPagesKeepsTheLastEnd) {
    TouchedView t(touchParagraphs(80));
    // The gap exists only between two pages, so the text must fill more than one.
    ASSERT_GE(DocumentLayoutHelper::GetPageCount(t.info()), 2);
    t.select(3, 8);
    t.view->SetSelectionDragging(true, t.info()->GetSelectionRange()->GetEnd());
    // Just below the first page's paper: the gap between the pages.
    const float gapY = t.view->YFromPage(1) - t.view->getPageSeparation() / 2;
    t.view->UpdateSelectionRangeFromDraggedSelectionStartOrEnd({100, gapY});
    EXPECT_EQ(t.start(), 3u);
    EXPECT_EQ(t.end(), 8u);
    t.view->SetSelectionDragging(false, nullptr);
}

// --- auto-scroll -------------------------------------------------------------------------------

TEST(CoreTextScrollViewTouches, AFingerNearAnEdgeScrollsALineAtATimeWithinTheContent) {
    TouchedView t(touchParagraphs(80));
    const float vh = t.view->frame().size.height;
    struct Case {
        const char* what;
        float fromBottom;
        bool scrolls;
    } cases[] = {{"29.9 pixels above the bottom", 29.9f, true}, {"30 pixels above the bottom", 30.0f, false}};
    for (const Case& c : cases) {
        t.view->setContentOffset({0, 0});
        // The last touched point is kept in text units within the content. With the offset at 0,
        // content and window pixels agree, so the window height less the distance can be converted
        // directly.
        t.view->SetLastTouchedPoint(t.view->PixelPointToTextPoint({200, vh - c.fromBottom}));
        // Called directly, so one check means one step and the timer plays no part. The edge zone
        // excludes its limit: 29.9 pixels scroll, 30 do not.
        t.view->checkForAutoScroll();
        EXPECT_EQ(t.view->contentOffset().y > 0, c.scrolls) << c.what;
    }
    // At the end of the content nothing moves further.
    const float bottom = t.view->contentSize().height - vh;
    // One pixel of travel is left, less than a line. Five checks in a row must end exactly at the
    // limit instead of adding up past it.
    t.view->setContentOffset({0, bottom - 1});
    t.view->SetLastTouchedPoint(t.view->PixelPointToTextPoint({200, bottom - 1 + vh - 5}));
    for (int i = 0; i < 5; ++i) t.view->checkForAutoScroll();
    EXPECT_NEAR(t.view->contentOffset().y, bottom, 1e-3);
    // Near the top with less than a line above: exactly to the top, the finger moved as far.
    t.view->setContentOffset({0, 3});
    // Content pixel 13 is 10 below the window's top edge when the content is scrolled by 3, which
    // puts the finger inside the upper zone.
    const Point finger = t.view->PixelPointToTextPoint({200, 3 + 10});
    t.view->SetLastTouchedPoint(finger);
    t.view->checkForAutoScroll();
    EXPECT_NEAR(t.view->contentOffset().y, 0, 1e-4);
    // The finger rests on the glass while the content slides under it, so its place in the content
    // has to shift by the distance scrolled: from pixel 13 to pixel 10, compared here in text
    // units. Otherwise the caret would drift away from the finger.
    EXPECT_NEAR(t.view->GetLastTouchedPoint().y, finger.y - t.view->PixelsToTextUnits(3), 1e-3);
    t.view->checkForAutoScroll();
    EXPECT_NEAR(t.view->contentOffset().y, 0, 1e-4) << "never above the content";
}

TEST(CoreTextScrollViewTouches, AHeldDragNearTheBottomScrollsOnTheTimerAndMovesTheCaret) {
    TouchedView t(touchParagraphs(80));
    const float vh = t.view->frame().size.height;
    t.host.touchDown(0, t.glyph(2));
    // The hold must take effect before the finger moves; a move made earlier would call it off and
    // there would be no drag to scroll.
    t.host.advance(0.35);
    ASSERT_TRUE(t.view->IsLoupeVisible());
    t.host.touchMove(0, {200, vh - 10});
    // Read after the move to the bottom edge, so any later gain comes from the scrolling and not
    // from the move itself.
    const uint32_t caretBefore = t.start();
    t.host.advance(1.0);
    EXPECT_GT(t.view->contentOffset().y, 0);
    EXPECT_GT(t.start(), caretBefore) << "the caret follows the finger down the document";
    t.host.touchUp(0, {200, vh - 10});
    const float stopped = t.view->contentOffset().y;
    t.host.advance(0.5);
    EXPECT_EQ(t.view->contentOffset().y, stopped) << "the release stops the scrolling";
}

// --- the caret and the handles -----------------------------------------------------------------

TEST(CoreTextScrollViewTouches, TheCaretFadesInAtOnceThenFlashesEveryHalfSecond) {
    TouchedView t(touchParagraphs(1));
    CursorController* cursor = t.view->cursorController();
    cursor->SetVisible(true);
    t.select(4, 4);
    // The checks fall at 0.25, 0.75 and 1.25 s, between the half-second flashes and after each
    // fade has finished, so the alpha is at one of its two ends and not on its way.
    t.host.advance(0.25);
    EXPECT_NEAR(cursor->GetCursorView()->alpha(), 1.0, 1e-6) << "faded in over 0.2 s";
    t.host.advance(0.5);
    EXPECT_NEAR(cursor->GetCursorView()->alpha(), 0.0, 1e-6);
    t.host.advance(0.5);
    EXPECT_NEAR(cursor->GetCursorView()->alpha(), 1.0, 1e-6);
    // Showing a caret that already shows must not leave an extra timer behind: after two calls,
    // one SetVisible(false) has to stop the flashing.
    cursor->SetVisible(true);
    cursor->SetVisible(true);
    EXPECT_TRUE(cursor->hasFlashTimer());
    cursor->SetVisible(false);
    EXPECT_FALSE(cursor->hasFlashTimer());
    const double alpha = cursor->GetCursorView()->alpha();
    // Three flash periods pass, so a timer still running would have changed the alpha.
    t.host.advance(1.5);
    EXPECT_EQ(cursor->GetCursorView()->alpha(), alpha) << "a hidden caret does not flash";
}

TEST(CoreTextScrollViewTouches, CaretAndHandlesDrawTheirBarsInTheCaretBlue) {
    // `bar` is given with y running down from the view's top. A 2 wide bar at x = 5 is centred in
    // a view 12 wide. The handle is 44 high and its bar 20, from 12 to 32, which leaves 12 above
    // and 12 below.
    struct Case {
        const char* what;
        Ref<UIView> view;
        Rect bar;
    } cases[] = {
        {"caret", make<CursorView>(Rect{{0, 0}, {12, 20}}), {{5, 0}, {2, 20}}},
        {"handle with its line", SelectionHandleView::initWithFrame({{0, 0}, {12, 44}}), {{5, 12}, {2, 20}}},
    };
    for (const Case& c : cases) {
        Ref<graphics::Context> context = graphics::CreateRecordingContext(100);
        c.view->drawRect(c.view->bounds(), context.get());
        bool found = false;
        for (const RecordedOperation& op : graphics::RecordingOf(context.get())->operations) {
            if (op.kind != RecordedOperation::Kind::Fill || !(op.color == CaretAndHandleColor())) continue;
            const Rect box = op.path.boundingBox();
            // Fills are matched by size first, so other shapes in the same blue are passed over,
            // and only then is the position checked. `found` makes the test fail if no fill has
            // the bar's size.
            if (std::abs(box.size.width - c.bar.size.width) < 1e-4 &&
                std::abs(box.size.height - c.bar.size.height) < 1e-4) {
                EXPECT_NEAR(box.origin.x, c.bar.origin.x, 1e-4) << c.what;
                // Recorded y runs upwards in a context 100 high, so the top of a shape is 100 less
                // its upper edge. The handle's bar is recorded at y = 68 with height 20, which
                // gives 100 - 88 = 12.
                EXPECT_NEAR(100 - (box.origin.y + box.size.height), c.bar.origin.y, 1e-4) << c.what;
                found = true;
            }
        }
        EXPECT_TRUE(found) << c.what;
    }
    // A paragraph knob draws no line.
    Ref<SelectionHandleView> knob = SelectionHandleView::initWithFrame({{0, 0}, {12, 12}});
    knob->setShowHandleLine(false);
    Ref<graphics::Context> context = graphics::CreateRecordingContext(100);
    knob->drawRect(knob->bounds(), context.get());
    for (const RecordedOperation& op : graphics::RecordingOf(context.get())->operations)
        EXPECT_FALSE(op.kind == RecordedOperation::Kind::Fill && op.path.boundingBox().size.width == 2);
}

TEST(CoreTextScrollViewTouches, WithoutALayoutTheGlyphRectangleIsCaretWideAndFlatAtTheCorner) {
    Ref<CoreTextScrollView> view = make<CoreTextScrollView>(Rect{{0, 0}, {768, 1024}});
    LayoutDocument d;
    d.addParagraph(d.addSection(), u"x");
    // The view was never given a document, and no layout is passed in. The result keeps the
    // caret's width of 12 but has no height and sits at the origin, so callers get a rectangle
    // even then.
    const Rect r = CaretRectFromDocumentPosition(d.at(0).get(), nullptr, view.get());
    EXPECT_EQ(r, (Rect{{0, 0}, {12, 0}}));
}

// --- selection drawn on the page ---------------------------------------------------------------

std::vector<Rect> selectionFills(CoreTextPageView* page, const std::function<void(graphics::Context*)>& draw,
                                 const graphics::Color& colour, float height = 2000) {
    // Draws on a fresh recording and returns the boxes of the fills whose colour matches exactly,
    // in drawing order. The y values stay as recorded, running upwards, so a box further down the
    // page has a smaller y.
    Ref<graphics::Context> context = graphics::CreateRecordingContext(height);
    draw(context.get());
    std::vector<Rect> out;
    for (const RecordedOperation& op : graphics::RecordingOf(context.get())->operations)
        if (op.kind == RecordedOperation::Kind::Fill && op.color == colour) out.push_back(op.path.boundingBox());
    (void)page;
    return out;
}

TEST(CoreTextScrollViewTouches, ASelectionIsDrawnOneBandALine) {
    // Long paragraphs wrap into lines; the selection from the middle of the first line of one to
    // the middle of a later one draws a band per line.
    std::u16string longText;
    // 30 times 5 glyphs make 150 a paragraph, enough to wrap over several lines.
    for (int i = 0; i < 30; ++i) longText += u"word ";
    TouchedView t({longText, longText});
    CoreTextPageView* page = t.view->pageViewInSlot(1);
    ASSERT_TRUE(page && page->pageInfo());
    struct Case {
        const char* what;
        uint32_t from, to;
        size_t bands;
    } cases[] = {{"within one line", 2, 8, 1}};
    for (const Case& c : cases) {
        t.select(c.from, c.to);
        auto bands = selectionFills(
            page, [&](graphics::Context* cx) { page->drawSelectionForContent(cx); },
            CoreTextPageView::SelectionFillColor());
        EXPECT_EQ(bands.size(), c.bands) << c.what;
    }
    // Across lines: every line from the start's to the end's gets one band.
    const uint32_t total = uint32_t(longText.size()) * 2;
    t.select(3, total - 3);
    Ref<DocumentPosition> s = t.d.at(3), e = t.d.at(total - 3);
    const uint32_t a = page->GetIndexOfLineOnPageAtDocumentPosition(s.get(), true);
    const uint32_t b = page->GetIndexOfLineOnPageAtDocumentPosition(e.get(), true);
    // With only two lines there would be no line in the middle, which is the one covered from edge
    // to edge.
    ASSERT_GT(b, a + 1) << "the fixture needs several lines";
    auto bands = selectionFills(
        page, [&](graphics::Context* cx) { page->drawSelectionForContent(cx); },
        CoreTextPageView::SelectionFillColor());
    EXPECT_EQ(bands.size(), size_t(b - a + 1));
    // Bands stack downwards, one line each, and do not overlap.
    for (size_t i = 1; i < bands.size(); ++i)
        EXPECT_LE(bands[i].origin.y + bands[i].size.height, bands[i - 1].origin.y + 1e-3);
}

TEST(CoreTextScrollViewTouches, APageInsideTheRangeIsDrawnWholeExceptForADashedUnderline) {
    TouchedView t(touchParagraphs(120));
    // The second page needs one before it and one after it, so that a range beginning on the first
    // and ending on the last covers it completely.
    ASSERT_GE(DocumentLayoutHelper::GetPageCount(t.info()), 3);
    CoreTextPageView* page = t.view->loadPage(1);
    ASSERT_TRUE(page && page->pageInfo() && page->pageInfo()->pageNumber() == 1);
    Ref<DocumentRange> through = t.d.document->newRange(2, t.d.document->GetGlyphLength() - 3);
    const graphics::Color red = graphics::Color::rgb(1, 0, 0, 1);
    // The fields are the line style, the fill, the line's colour and its width. The first style
    // only fills; the second has no fill and draws just a red line of style 5.
    const _selection_style filled{0, red, graphics::Color::clearColor(), 1};
    const _selection_style dashed{5, std::nullopt, red, 1};
    auto filledBands = selectionFills(
        page, [&](graphics::Context* cx) { page->drawSelectionForRange(through.get(), cx, filled); }, red);
    EXPECT_EQ(filledBands.size(), size_t(page->GetCountOfLinesOnPage()));
    Ref<graphics::Context> context = graphics::CreateRecordingContext(2000);
    page->drawSelectionForRange(through.get(), context.get(), dashed);
    // Style 5 leaves a page in the middle of the range untouched. The same style does draw its
    // line when a single band is passed to drawSelectionForSelectionStyle, so the exception
    // belongs to drawing a range.
    EXPECT_TRUE(graphics::RecordingOf(context.get())->operations.empty());
}

TEST(CoreTextScrollViewTouches, StylesFillUnderlineAndOutlineEachBand) {
    TouchedView t(touchParagraphs(1));
    CoreTextPageView* page = t.view->pageViewInSlot(1);
    ASSERT_TRUE(page);
    const Rect band{{10, 20}, {40, 10}};
    struct Case {
        int32_t lineStyle;
        double lineY;  // from the band's top; negative: no line
        bool outline;
    } cases[] = {{0, -1, false}, {4, 0.6 * 10 + 1, false}, {5, 11, false}, {6, 11, false}, {2, 11, true}};
    for (const Case& c : cases) {
        Ref<graphics::Context> context = graphics::CreateRecordingContext(100);
        page->drawSelectionForSelectionStyle(
            context.get(), band,
            {c.lineStyle, CoreTextPageView::SelectionFillColor(), graphics::Color::rgb(1, 0, 0, 1), 1.0f});
        int fills = 0, lines = 0, outlines = 0;
        for (const RecordedOperation& op : graphics::RecordingOf(context.get())->operations) {
            const Rect box = op.path.boundingBox();
            if (op.kind == RecordedOperation::Kind::Fill) ++fills;
            // The style's line is red and the outline has its own colour, so the two kinds of
            // stroke are told apart by colour.
            if (op.kind == RecordedOperation::Kind::Stroke && op.color == graphics::Color::rgb(1, 0, 0, 1)) {
                ++lines;
                EXPECT_NEAR(100 - box.origin.y, band.origin.y + c.lineY, 1e-3) << c.lineStyle;
                EXPECT_NEAR(box.size.width, 40, 1e-3) << c.lineStyle;
            }
            if (op.kind == RecordedOperation::Kind::Stroke && op.color == CoreTextPageView::SelectionOutlineColor())
                ++outlines;
        }
        EXPECT_EQ(fills, 1) << c.lineStyle;
        EXPECT_EQ(lines, c.lineY < 0 ? 0 : 1) << c.lineStyle;
        EXPECT_EQ(outlines, c.outline ? 1 : 0) << c.lineStyle;
    }
}

TEST(CoreTextScrollViewTouches, AParagraphSelectionIsOneBlockWithAnOutlineToTheFinger) {
    TouchedView t(touchParagraphs(5));
    // Selecting the whole document gives a selection by paragraphs, which the assertion below
    // confirms before any drawing is looked at.
    t.view->SelectDocument();
    CoreTextPageView* page = t.view->pageViewInSlot(1);
    ASSERT_TRUE(page && t.view->paragraphBasedSelection());
    auto blocks = selectionFills(
        page, [&](graphics::Context* cx) { page->drawSelectionForContent(cx); },
        CoreTextPageView::SelectionFillColor());
    ASSERT_EQ(blocks.size(), 1u) << "one block, not line bands";
    // While the end is dragged, a dark outline runs from the block's top to the finger.
    t.view->SetSelectionDragging(true, t.info()->GetSelectionRange()->GetEnd());
    const float fingerY = t.glyph(touchParagraphStart(2)).y;
    // The outline takes its lower edge from the last touched point, so that point has to be set
    // before the page draws.
    t.view->SetLastTouchedPoint(t.view->PixelPointToTextPoint({100, fingerY}));
    Ref<graphics::Context> context = graphics::CreateRecordingContext(2000);
    page->drawSelectionForContent(context.get());
    bool outlined = false;
    for (const RecordedOperation& op : graphics::RecordingOf(context.get())->operations) {
        if (op.kind != RecordedOperation::Kind::Stroke || !(op.color == CoreTextPageView::ParagraphDragOutlineColor()))
            continue;
        const Rect box = op.path.boundingBox();
        // A recorded box has its origin at the lower edge, so flipping it gives the outline's
        // bottom. That must match the finger's height once the page's own top is taken off, as the
        // page draws in its own coordinates.
        EXPECT_NEAR(2000 - box.origin.y, fingerY - page->frame().origin.y, 1.0);
        // The upper edges are compared after the same flip: outline and block have to start at the
        // same height.
        EXPECT_NEAR(2000 - (box.origin.y + box.size.height), 2000 - (blocks[0].origin.y + blocks[0].size.height), 1e-3);
        outlined = true;
    }
    EXPECT_TRUE(outlined);
    t.view->SetSelectionDragging(false, nullptr);
}

TEST(CoreTextScrollViewTouches, MarkedTextIsFilledUnderlinedAndOutlined) {
    TouchedView t(touchParagraphs(1));
    t.select(3, 3);
    // Marked text is inserted at the caret and drawn by a method of its own, apart from the
    // ordinary selection.
    t.view->setMarkedText(u"xyz", 3, 0);
    CoreTextPageView* page = t.view->pageViewInSlot(1);
    Ref<graphics::Context> context = graphics::CreateRecordingContext(2000);
    page->DrawSelectionForMarkedText(context.get());
    int fills = 0, strokes = 0;
    for (const RecordedOperation& op : graphics::RecordingOf(context.get())->operations) {
        if (op.kind == RecordedOperation::Kind::Fill && op.color == CoreTextPageView::SelectionFillColor()) ++fills;
        // Here the line below and the outline share one colour, so they are counted together as
        // two strokes.
        if (op.kind == RecordedOperation::Kind::Stroke && op.color == CoreTextPageView::SelectionOutlineColor())
            ++strokes;
    }
    EXPECT_EQ(fills, 1);
    EXPECT_EQ(strokes, 2) << "the line below and the outline";
    // Ends the marked state, so that no composition is open when the fixture takes the view down.
    t.view->unmarkText();
}

}  // namespace
}  // namespace tsr
