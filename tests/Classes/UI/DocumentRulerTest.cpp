// The document ruler driven by touches on the headless host: where the indent and tab-stop
// markers stand, what a drag writes into the paragraph style (snapping and limits, left to right
// and right to left), tab stops retyped, deleted and inserted, and the messages the editor gets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Classes/iPhone/DocumentRuler.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/TabInfo.h"
#include "engine/richtext/model/TabStop1.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr {
namespace {

// Keeps the delegate calls in arrival order, so a test can check the sequence as well as the
// kinds. It only records: a double tap on the ruler logs "insert" and the distance, but no stop is
// added to the style.
struct RulerMessageLog : DocumentRulerDelegate {
    std::vector<std::string> messages;
    std::vector<double> insertedAt;
    void paragraphFirstLineIndentStyleChangedByRuler(DocumentRuler*) override { messages.push_back("firstLine"); }
    void paragraphLeftIndentStyleChangedByRuler(DocumentRuler*) override { messages.push_back("left"); }
    void paragraphRightIndentStyleChangedByRuler(DocumentRuler*) override { messages.push_back("right"); }
    void paragraphTabStyleChangedByRuler(DocumentRuler*, TabStop1*) override { messages.push_back("tab"); }
    void tabStopInsertedAt(double position) override {
        messages.push_back("insert");
        insertedAt.push_back(position);
    }
    void rulerBarWillChange() override { messages.push_back("will"); }
    void rulerBarDidChange() override { messages.push_back("did"); }
    // The messages with repeats of one kind in a row folded into one.
    std::vector<std::string> folded() const {
        // Joins neighbours only. "will", "left", "left", "did" becomes "will", "left", "did",
        // while "left", "right", "left" stays as three, so the order of the kinds survives however
        // many times a drag reports.
        std::vector<std::string> out;
        for (const std::string& m : messages)
            if (out.empty() || out.back() != m) out.push_back(m);
        return out;
    }
};

// A ruler 40 points high at y 100 of the window, measuring a page whose origin is at x 0, 100
// points to the inch; the paragraph spans 1 to 7 inches, so its edges lie at 100 and 700.
struct DocumentRulerOnHost {
    // Touches are given in window coordinates and marker frames in the ruler's own, so kTop is
    // added to every y. The ruler starts at x 0, so x needs no shift.
    static constexpr double kTop = 100;
    HeadlessHost host;
    RulerMessageLog log;
    Ref<DocumentRuler> ruler = DocumentRuler::viewWithFrame({{0, kTop}, {1024, 40}}, 0);
    Ref<ParagraphStyle1> style = make<ParagraphStyle1>();

    explicit DocumentRulerOnHost(bool rightToLeft = false, float zoom = 1) {
        host.window()->addSubview(ruler);
        ruler->setDelegate(&log);
        ruler->setLoopParentView(host.window());
        ruler->setPixelsPerLogicalUnit(100);
        ruler->setPageWidth(8.5f);
        ruler->SetUnscaledAssociatedViewOffset({0, 40});
        ruler->SetUnscaledAssociatedViewFrame({{0, 0}, {850, 1100}});
        ruler->SetRTL(rightToLeft);
        ruler->SetZoomScale(zoom);
        // The rectangle is in unscaled points, 72 to the inch. Dividing by the zoom keeps the
        // paragraph's edges at 100 and 700 on screen: at 1.5 the left edge is 72 / 1.5 = 48
        // points, and 48 / 72 * 100 * 1.5 = 100.
        ruler->SetCurrentParagraphRect({{72 / zoom, 0}, {432 / zoom, 100}});
        // All in inches. The first line's 0.25 is an offset from the left indent, not from the
        // paragraph's edge, so it starts 0.75 inch in.
        MarginInfo* margins = style->GetOrCreateMarginInfo();
        margins->SetLeftMargin_(0.5);
        margins->SetRightMargin_(0.25);
        style->SetFirstLineOffset_(0.25);
        ruler->SetParagraphStyle(style.get());
        ruler->rulerWasShown();
        host.runUntilIdle();
    }
    // Members go in reverse order, so the log dies before the host, whose window has the ruler as
    // a subview. Clearing the delegate first leaves the ruler no pointer to a dead log.
    ~DocumentRulerOnHost() { ruler->setDelegate(nullptr); }

    // An indent marker's position lies 11 points into its 23 point frame, so a marker standing at
    // 150 has its frame at 139. Tab markers don't use this: their frame starts at the stop itself.
    static double position(const UIView* marker) { return marker->frame().origin.x + 11; }
    double left() const { return style->GetMarginInfo()->GetLeftMargin(); }
    double right() const { return style->GetMarginInfo()->GetRightMargin(); }
    double firstLine() const {
        // Stays 0 if the style writes no offset. A negative result is a hanging indent.
        double offset = 0;
        style->GetFirstLineOffset(&offset);
        return offset;
    }
    // A finger on the marker at its position, moved along by dx (and down by dy), then lifted.
    void dragMarker(const UIView* marker, double dx, double dy = 0) {
        const Rect f = marker->frame();
        // The vertical middle of the marker matters: the first-line marker starts at the ruler's
        // top and the left one 20 points lower, so a finger at the wrong height could take the
        // other when they share an x.
        const Point from{f.origin.x + 11, kTop + f.origin.y + f.size.height / 2};
        // The pause keeps this touch from pairing with an earlier tap as a double tap.
        host.advance(1);
        host.drag(from, {from.x + dx, from.y + dy}, 5, 0.25);
        host.advance(0.5);
    }
    // Both taps land on the same window point, 0.1 s apart. The second before them keeps an
    // earlier tap from being counted in.
    void doubleTap(Point at) {
        host.advance(1);
        host.tap(at);
        host.advance(0.1);
        host.tap(at);
        host.advance(0.5);
    }
    // Changes the style alone. The ruler has no marker for the new stop until refreshTabs() runs,
    // so call that before reading tabs().
    void addTab(double position, int32_t type) { style->GetOrCreateTabInfo()->AddTabStop_(position, type, 0); }
    void refreshTabs() {
        ruler->SetupAndPositionTabStops();
        host.runUntilIdle();
    }
};

// Left to right, the left indent is measured from the edge at 100 and the right one from 700.
// Right to left they swap edges, and the first line's offset runs leftwards: 700 - 50 - 25 = 625.
TEST(DocumentRuler, TheMarkersStandAtTheStyleIndentsInBothDirections) {
    {
        DocumentRulerOnHost h;
        EXPECT_NEAR(h.position(h.ruler->leftIndent()), 100 + 50, 1e-4);
        EXPECT_NEAR(h.position(h.ruler->firstLineLeftIndent()), 100 + 50 + 25, 1e-4);
        EXPECT_NEAR(h.position(h.ruler->rightIndent()), 700 - 25, 1e-4);
        EXPECT_EQ(h.ruler->firstLineLeftIndent()->frame().origin.y, 0);
        EXPECT_EQ(h.ruler->leftIndent()->frame().origin.y, 20);
        EXPECT_EQ(h.ruler->leftIndent()->frame().size.width, 23);
    }
    {
        DocumentRulerOnHost h(true);
        EXPECT_NEAR(h.position(h.ruler->leftIndent()), 700 - 50, 1e-4);
        EXPECT_NEAR(h.position(h.ruler->firstLineLeftIndent()), 700 - 25 - 50, 1e-4);
        EXPECT_NEAR(h.position(h.ruler->rightIndent()), 100 + 25, 1e-4);
    }
    {
        // At zoom 1.5 the same inches are half as far again on screen.
        DocumentRulerOnHost h(false, 1.5f);
        EXPECT_NEAR(h.position(h.ruler->leftIndent()), 100 + 75, 1e-3);
    }
}

// Typing places the ruler again at every key: markers that stay where they were are not drawn
// again (their damage reached the page's shadow under the ruler, and the whole page was drawn).
TEST(DocumentRuler, MarkersThatStayAreNotDrawnAgain) {
    DocumentRulerOnHost h;
    const std::vector<UIView*> markers{h.ruler->leftIndent(), h.ruler->firstLineLeftIndent(), h.ruler->rightIndent()};
    // Drawing everything once clears the markers' first damage; without it the checks after the
    // move could not tell old damage from new.
    h.host.composeAll();
    for (UIView* marker : markers) EXPECT_FALSE(marker->needsDisplay());
    const double left = h.position(h.ruler->leftIndent());
    // Only the height differs from the rectangle set at the start, so the ruler gets a real change
    // that moves no marker sideways.
    h.ruler->SetCurrentParagraphRect({{72, 0}, {432, 120}});
    for (UIView* marker : markers) EXPECT_FALSE(marker->needsDisplay());
    // An inch to the right at the same width shifts both edges, so all three markers move and must
    // be drawn again.
    h.ruler->SetCurrentParagraphRect({{144, 0}, {432, 120}});
    for (UIView* marker : markers) EXPECT_TRUE(marker->needsDisplay());
    EXPECT_GT(h.position(h.ruler->leftIndent()), left);
}

TEST(DocumentRuler, DraggingAnIndentWritesTheStyleAndTellsTheEditor) {
    struct Case {
        const char* name;
        bool rightToLeft;
        float zoom;
        int marker;  // 0 left, 1 right, 2 first line
        double inches;  // the drag, in inches on the page
        // The whole style after the drag, in inches, so each case also shows that the two values
        // not dragged stay put. Moving the left indent from 0.5 to 1.0 leaves the first line's
        // offset at 0.25.
        double left, right, firstLine;
        const char* message;
    };
    // clang-format off
    const Case cases[] = {
        {"left by half an inch", false, 1, 0, 0.5, 1.0, 0.25, 0.25, "left"},
        {"left by half an inch at 1.5", false, 1.5f, 0, 0.5, 1.0, 0.25, 0.25, "left"},
        {"right towards the middle", false, 1, 1, -0.5, 0.5, 0.75, 0.25, "right"},
        {"first line out to a hanging indent", false, 1, 2, -0.5, 0.5, 0.25, -0.25, "firstLine"},
        {"right to left: left marker leftwards", true, 1, 0, -0.5, 1.0, 0.25, 0.25, "left"},
        {"right to left: right marker rightwards", true, 1, 1, 0.5, 0.5, 0.75, 0.25, "right"},
        {"right to left: first line leftwards", true, 1, 2, -0.5, 0.5, 0.25, 0.75, "firstLine"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentRulerOnHost h(c.rightToLeft, c.zoom);
        UIView* marker = c.marker == 0   ? h.ruler->leftIndent()
                         : c.marker == 1 ? h.ruler->rightIndent()
                                         : h.ruler->firstLineLeftIndent();
        // Inches on the page become screen points: half an inch is 50 at zoom 1 and 75 at zoom
        // 1.5, and both must write the same 0.5 into the style.
        h.dragMarker(marker, c.inches * 100 * c.zoom);
        EXPECT_NEAR(h.left(), c.left, 1e-4);
        EXPECT_NEAR(h.right(), c.right, 1e-4);
        EXPECT_NEAR(h.firstLine(), c.firstLine, 1e-4);
        // The drag moves in five steps and may report its change more than once, hence the folded
        // list. What counts is that the change lies between one "will" and one "did".
        EXPECT_EQ(h.log.folded(), (std::vector<std::string>{"will", c.message, "did"}));
    }
}

TEST(DocumentRuler, IndentsSnapToZeroAndStopAtTheirLimits) {
    {
        DocumentRulerOnHost h;
        // The left indent to 0.05 inch from the paragraph's edge: exactly 0.
        h.dragMarker(h.ruler->leftIndent(), -45);
        EXPECT_EQ(h.left(), 0);
        // The first line to 0.05 inch right of the left indent: an offset of exactly 0.
        const double firstAt = h.position(h.ruler->firstLineLeftIndent());
        // The left indent now stands at 100, so the drag is worked out to end at 105 wherever the
        // first-line marker is.
        h.dragMarker(h.ruler->firstLineLeftIndent(), 100 + 5 - firstAt);
        EXPECT_EQ(h.firstLine(), 0);
        // And from the other side.
        h.dragMarker(h.ruler->firstLineLeftIndent(), -7);
        EXPECT_EQ(h.firstLine(), 0);
        h.dragMarker(h.ruler->firstLineLeftIndent(), -20);
        EXPECT_NEAR(h.firstLine(), -0.2, 1e-4);
    }
    {
        DocumentRulerOnHost h;
        // Far left: the left indent stops at the page's left edge, an inch left of the paragraph.
        h.dragMarker(h.ruler->leftIndent(), -400);
        // The marker starts at 150 and would end at -250. It is held at 0, which is (0 - 100) /
        // 100 = -1 inch from the paragraph's edge, so a negative indent is allowed.
        EXPECT_NEAR(h.left(), -1.0, 1e-4);
        EXPECT_NEAR(h.position(h.ruler->leftIndent()), 0, 1e-3);
    }
    {
        DocumentRulerOnHost h;
        // Towards the right indent: 34 points short of its position.
        h.dragMarker(h.ruler->leftIndent(), 800);
        // The right marker stands at 675, so both the left and the first-line markers stop at 641.
        EXPECT_NEAR(h.position(h.ruler->leftIndent()), h.position(h.ruler->rightIndent()) - 34, 1e-3);
        h.dragMarker(h.ruler->firstLineLeftIndent(), 800);
        EXPECT_NEAR(h.position(h.ruler->firstLineLeftIndent()), h.position(h.ruler->rightIndent()) - 34, 1e-3);
    }
    {
        DocumentRulerOnHost h;
        // The right indent towards the left one: 12 points short of it.
        h.dragMarker(h.ruler->rightIndent(), -900);
        // The gap differs with the marker dragged: the right one may come within 12 points, here
        // 150 + 12 = 162, while the left one stops 34 short.
        EXPECT_NEAR(h.position(h.ruler->rightIndent()), h.position(h.ruler->leftIndent()) + 12, 1e-3);
        EXPECT_TRUE(std::isfinite(h.right()));
    }
}

TEST(DocumentRuler, DoubleTapsCycleATabStopsTypeAndASingleTapChangesNothing) {
    DocumentRulerOnHost h;
    h.addTab(2.0, TabStop1::kLeft);
    h.refreshTabs();
    ASSERT_EQ(h.ruler->tabs().size(), 1u);
    // Worked out afresh at each call, since a change of type may place the marker again.
    auto tabPoint = [&] {
        const Rect f = h.ruler->tabs().front()->frame();
        return Point{f.origin.x + 10, DocumentRulerOnHost::kTop + 10};
    };
    // A stop is measured from the paragraph's edge, not from the left indent: 100 + 2 * 100 = 300,
    // not 350.
    EXPECT_NEAR(h.ruler->tabs().front()->frame().origin.x, 100 + 200, 1e-3);
    auto typeNow = [&] { return h.style->GetTabInfo()->GetTabStop(0)->GetType(); };
    h.host.advance(1);
    h.host.tap(tabPoint());
    // Long enough that the single tap can't join the double tap that follows.
    h.host.advance(1);
    EXPECT_EQ(typeNow(), TabStop1::kLeft);
    const int32_t expected[] = {TabStop1::kCenter, TabStop1::kRight, TabStop1::kLeft};
    for (int32_t type : expected) {
        h.doubleTap(tabPoint());
        EXPECT_EQ(typeNow(), type);
        ASSERT_EQ(h.ruler->tabs().size(), 1u);
        EXPECT_EQ(h.ruler->tabs().front()->GetType(), type);
        EXPECT_NEAR(h.style->GetTabInfo()->GetTabStop(0)->GetPosition(), 2.0, 1e-9);
    }
}

TEST(DocumentRuler, ATabDraggedBelowTheRulerOrPastThePageIsDeleted) {
    DocumentRulerOnHost h;
    h.addTab(1.0, TabStop1::kLeft);
    h.addTab(2.0, TabStop1::kCenter);
    h.addTab(3.0, TabStop1::kRight);
    h.refreshTabs();
    ASSERT_EQ(h.ruler->tabs().size(), 3u);
    TabStopMoverView* first = h.ruler->tabs()[0].get();
    const Point at{first->frame().origin.x + 10, DocumentRulerOnHost::kTop + 10};
    // Down below the ruler: red while held, gone when lifted; the later markers renumbered.
    h.host.advance(1);
    h.host.touchDown(0, at);
    // The ruler ends at y 140 and the finger goes to 190. Crossing the edge only marks the stop;
    // it is removed from the style on lifting.
    h.host.touchMove(0, {at.x, at.y + 80});
    EXPECT_TRUE(first->willDelete());
    h.host.touchUp(0, {at.x, at.y + 80});
    h.host.advance(0.5);
    TabInfo* tabs = h.style->GetTabInfo();
    ASSERT_EQ(tabs->GetTabStopCount(), 2u);
    EXPECT_NEAR(tabs->GetTabStop(0)->GetPosition(), 2.0, 1e-9);
    ASSERT_EQ(h.ruler->tabs().size(), 2u);
    // The indices must close up after a deletion, because a marker finds its stop in the style by
    // index.
    EXPECT_EQ(h.ruler->tabs()[0]->tabIndex(), 0u);
    EXPECT_EQ(h.ruler->tabs()[1]->tabIndex(), 1u);

    // Down and back up before lifting: the stop stays, at its new place.
    TabStopMoverView* second = h.ruler->tabs()[0].get();
    const Point at2{second->frame().origin.x + 10, DocumentRulerOnHost::kTop + 10};
    h.host.advance(1);
    h.host.touchDown(0, at2);
    h.host.touchMove(0, {at2.x + 25, at2.y + 80});
    h.host.touchMove(0, {at2.x + 50, at2.y});
    EXPECT_FALSE(second->willDelete());
    h.host.touchUp(0, {at2.x + 50, at2.y});
    h.host.advance(0.5);
    ASSERT_EQ(tabs->GetTabStopCount(), 2u);
    // From 2.0 inches, 50 points along is 2.5. The sideways movement made while the finger was
    // below the ruler counts too.
    EXPECT_NEAR(tabs->GetTabStop(0)->GetPosition(), 2.5, 0.02);

    // Past the page's right edge (8.5 inches, the paragraph starting at 1): deleted too.
    TabStopMoverView* last = h.ruler->tabs()[1].get();
    const Point at3{last->frame().origin.x + 10, DocumentRulerOnHost::kTop + 10};
    h.host.advance(1);
    // The page's right edge is at 8.5 * 100 = 850, so 900 is past it although the finger never
    // leaves the ruler's height.
    h.host.drag(at3, {900, at3.y}, 4, 0.2);
    h.host.advance(0.5);
    ASSERT_EQ(tabs->GetTabStopCount(), 1u);
    EXPECT_NEAR(tabs->GetTabStop(0)->GetPosition(), 2.5, 0.02);
    EXPECT_EQ(h.ruler->tabs().size(), 1u);
}

TEST(DocumentRuler, ATabDraggedPastItsNeighbourMovesAlone) {
    DocumentRulerOnHost h;
    h.addTab(1.0, TabStop1::kLeft);
    h.addTab(2.0, TabStop1::kRight);
    h.refreshTabs();
    TabStopMoverView* first = h.ruler->tabs()[0].get();
    const Point at{first->frame().origin.x + 10, DocumentRulerOnHost::kTop + 10};
    h.host.advance(1);
    h.host.drag(at, {at.x + 150, at.y}, 10, 0.5);
    h.host.advance(0.5);
    TabInfo* tabs = h.style->GetTabInfo();
    ASSERT_EQ(tabs->GetTabStopCount(), 2u);
    // The stops are kept in order of position, so the dragged one, now at 1.0 + 1.5 = 2.5, becomes
    // number 1 and its neighbour number 0, each with its own type.
    EXPECT_NEAR(tabs->GetTabStop(0)->GetPosition(), 2.0, 1e-9);
    EXPECT_EQ(tabs->GetTabStop(0)->GetType(), TabStop1::kRight);
    EXPECT_NEAR(tabs->GetTabStop(1)->GetPosition(), 2.5, 0.02);
    EXPECT_EQ(tabs->GetTabStop(1)->GetType(), TabStop1::kLeft);
    for (const Ref<TabStopMoverView>& tab : h.ruler->tabs())
        EXPECT_EQ(tabs->GetTabStop(tab->tabIndex()), tab->tabStop()) << "each marker's index designates its stop";
}

TEST(DocumentRuler, ADoubleTapOnTheRulerAsksForATabAtThatDistanceFromTheParagraphEdge) {
    {
        DocumentRulerOnHost h;
        h.doubleTap({350, DocumentRulerOnHost::kTop + 8});
        ASSERT_EQ(h.log.insertedAt.size(), 1u);
        // (350 - 100) / 100 = 2.5. Right to left the distance runs from the other edge: (700 -
        // 350) / 100 = 3.5. The indents play no part.
        EXPECT_NEAR(h.log.insertedAt[0], 2.5, 1e-4);
    }
    {
        DocumentRulerOnHost h(true);
        h.doubleTap({350, DocumentRulerOnHost::kTop + 8});
        ASSERT_EQ(h.log.insertedAt.size(), 1u);
        EXPECT_NEAR(h.log.insertedAt[0], 3.5, 1e-4);
    }
}

TEST(DocumentRuler, TheGuideAndTheLoupeLiveOnlyWhileAMarkerIsHeld) {
    DocumentRulerOnHost h;
    h.addTab(2.0, TabStop1::kLeft);
    h.refreshTabs();
    RulerBarMoverView* left = h.ruler->leftIndent();
    // 30 points down is in the lower part of the ruler, where the left marker sits, clear of the
    // top of the first-line marker.
    const Point at{h.position(left), DocumentRulerOnHost::kTop + 30};
    h.host.advance(1);
    h.host.touchDown(0, at);
    EXPECT_NE(left->viewWithTag(MoverGuideView::kTag), nullptr);
    EXPECT_EQ(left->loop()->superview(), h.host.window());
    EXPECT_EQ(left->loop()->viewref(), h.ruler.get());
    h.host.touchUp(0, at);
    EXPECT_EQ(left->viewWithTag(MoverGuideView::kTag), nullptr);
    // The guide goes as the finger lifts, but the loupe is given 0.3 s to leave the window.
    h.host.advance(0.3);
    EXPECT_EQ(left->loop()->superview(), nullptr);

    TabStopMoverView* tab = h.ruler->tabs().front().get();
    const Point tabAt{tab->frame().origin.x + 10, DocumentRulerOnHost::kTop + 10};
    h.host.advance(1);
    h.host.touchDown(0, tabAt);
    EXPECT_EQ(tab->viewWithTag(MoverGuideView::kTag), nullptr) << "the tab's guide waits 0.3 s";
    // With the finger still down, 0.35 s passes the tab guide's 0.3 s wait.
    h.host.advance(0.35);
    EXPECT_NE(tab->viewWithTag(MoverGuideView::kTag), nullptr);
    h.host.touchUp(0, tabAt);
    EXPECT_EQ(tab->viewWithTag(MoverGuideView::kTag), nullptr);
}

TEST(DocumentRuler, AnUnknownTabTypeDrawsNothingAndBecomesLeft) {
    DocumentRulerOnHost h;
    // 7 is none of the three types the double tap cycles through. The style stores it as given, so
    // drawing and retyping must both cope with it.
    h.addTab(2.0, 7);
    h.refreshTabs();
    TabStopMoverView* tab = h.ruler->tabs().front().get();
    Ref<graphics::Context> context = graphics::CreateRecordingContext(40);
    tab->drawRect(tab->bounds(), context.get());
    EXPECT_TRUE(graphics::RecordingOf(context.get())->operations.empty());
    h.doubleTap({tab->frame().origin.x + 10, DocumentRulerOnHost::kTop + 10});
    EXPECT_EQ(h.style->GetTabInfo()->GetTabStop(0)->GetType(), TabStop1::kLeft);
}

TEST(DocumentRuler, OnlyAHorizontalScrollMovesTheMarkers) {
    DocumentRulerOnHost h;
    const double before = h.position(h.ruler->leftIndent());
    h.ruler->SetScrollOffset({0, 300});
    // Exact equality, since a vertical scroll must not touch the markers at all. In the next step
    // the 40 points across move them 40 to the left.
    EXPECT_EQ(h.position(h.ruler->leftIndent()), before);
    h.ruler->SetScrollOffset({40, 300});
    EXPECT_NEAR(h.position(h.ruler->leftIndent()), before - 40, 1e-4);
}

TEST(DocumentRuler, ItNumbersTheLetterPageInEighthsAndRefusesTheFrameOnlyInitialiser) {
    DocumentRulerOnHost h;
    // Returns null instead of a ruler; viewWithFrame, with its second argument, is what the
    // fixture uses.
    EXPECT_EQ(DocumentRuler::initWithFrame({{0, 0}, {10, 10}}), nullptr);
    h.ruler->SetStartingNumber(0);
    h.ruler->SetEndingNumber(8.5f);
    // Eight intervals to the inch: 8.5 * 8 = 68.
    EXPECT_EQ(h.ruler->GraduationIntervalCount(), 68);
    EXPECT_FALSE(h.ruler->m_bAddBezeledCorners);
    EXPECT_TRUE(h.ruler->m_bShortGraduations);
}

}  // namespace
}  // namespace tsr
