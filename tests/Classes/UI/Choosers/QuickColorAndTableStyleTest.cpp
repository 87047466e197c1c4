// The quick colour palette (its geometry, which cell a tap picks at the grid's boundaries, what
// it draws, its two buttons) and the table panels (pages, the header steppers' limits and the
// table's size they may not pass, the Cells page showing the style state).
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Classes/UI/Choosers/QuickColorView.h"
#include "Classes/UI/Choosers/TableStyleViewController.h"
#include "Classes/UI/Tinting.h"
#include "Classes/UI/foundation/DrawingFunctions.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/Choosers/ChooserRecording.h"
#include "tests/Classes/UI/Choosers/ParagraphPanelDelegates.h"

namespace tsr {
namespace {

using testing::RecordingTextView;

// Tells Cancel apart from a pick: Cancel arrives here through the owner, while picks go through
// the action set on the palette.
struct PaletteOwner : QuickColorViewOwner {
    int cancelled = 0;
    void colorSelectionCancelled() override { ++cancelled; }
};

// The palette alone in a window of the headless tablet, its picks counted.
struct OpenPalette {
    // Declared first, so the host exists before any view is made and is destroyed after the
    // members below it.
    HeadlessHost host;
    Ref<QuickColorViewController> controller = make<QuickColorViewController>();
    PaletteOwner owner;
    // Counts each firing of the palette's action, which More colors raises as well as a pick;
    // Cancel leaves it alone.
    int actions = 0;
    OpenPalette() {
        host.window()->addSubview(Ref<UIView>(controller->view()));
        QuickColorView* palette = controller->colorView();
        palette->setViewController(&owner);
        // The lambda captures this, so an OpenPalette must stay where it was constructed; a copy
        // would still count into the original.
        palette->setColorSelectedAction([this] { ++actions; });
        host.runUntilIdle();
    }
    QuickColorView* palette() { return controller->colorView(); }
    // Takes a point in the palette's own coordinates; converting to a null view gives window
    // coordinates, which the host expects. The second that passes afterwards keeps two calls in a
    // row from counting as a double tap.
    void tap(Point at) {
        host.tap(palette()->convertPointToView(at, nullptr));
        host.advance(1);
    }
};

TEST(QuickColorView, GeometryOfTheTabletPalette) {
    OpenPalette open;
    QuickColorView* palette = open.palette();
    EXPECT_EQ(palette->frame(), RectMake(0, 0, 240, 280));
    // Cells repeat every 51 points across and 52.25 down, a 4.5-point gap included. Row 1, column
    // 1 therefore starts at 18 + 51 = 69 and 18 + 52.25 = 70.25, and row 3, column 3 at 18 + 153 =
    // 171 and 18 + 156.75 = 174.75.
    EXPECT_EQ(palette->rectFromRow(0, 0), RectMake(18, 18, 46.5, 47.75));
    EXPECT_EQ(palette->rectFromRow(1, 1), RectMake(69, 70.25, 46.5, 47.75));
    EXPECT_EQ(palette->rectFromRow(3, 3), RectMake(171, 174.75, 46.5, 47.75));
    EXPECT_EQ(palette->moreColorsButton()->frame(), RectMake(18, 227, 120, 35));
    EXPECT_EQ(palette->cancelButton()->frame(), RectMake(156, 227, 66, 35));
    EXPECT_EQ(palette->moreColorsButton()->titleForState(UIControlStateNormal)->toUTF8(), "More colors");
    EXPECT_EQ(palette->cancelButton()->titleForState(UIControlStateNormal)->toUTF8(), "Cancel");
    // The boundaries, truncated: rows 70, 122, 174, 226 and columns 69, 120, 171, 222; past the
    // last one the answer falls back to 0.
    struct Case {
        float at;
        int32_t row, col;
    };
    // clang-format off
    const Case cases[] = {
        {0, 0, 0}, {68.9f, 0, 0}, {69, 0, 1}, {69.9f, 0, 1}, {70, 1, 1}, {121.9f, 1, 2}, {122, 2, 2},
        {173.9f, 2, 3}, {174, 3, 3}, {221.9f, 3, 3}, {222, 3, 0}, {225.9f, 3, 0}, {226, 0, 0}, {500, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        // One value is fed to both lookups, which shows where they part: 69.9 is still row 0 but
        // already column 1, and 222 is still row 3 while the column has fallen back to 0. Since 0
        // also means the first row or column, these answers alone cannot tell that a point is off
        // the grid.
        EXPECT_EQ(palette->rowFromY(c.at), c.row) << c.at;
        EXPECT_EQ(palette->colFromX(c.at), c.col) << c.at;
    }
}

TEST(QuickColorView, ASingleTapOnTheGridPicksItsColourAndOffTheGridNothing) {
    struct Case {
        Point at;
        std::optional<uint32_t> picked;
    };
    // clang-format off
    const Case cases[] = {
        {{20, 20}, 0x000000FF},               // black, row 0 column 0
        {{66, 67}, 0x000000FF},               // in the gap after the first cell: still that cell
        {{200, 100}, 0x0000FFFF},             // blue, row 1 column 3
        {{100, 150}, 0xFFFF00FF},             // yellow, row 2 column 1
        {{180, 200}, 0x0066FFFF},             // sky blue, row 3 column 3
        {{125, 200}, 0x006600FF},             // dark green
        {{10, 10}, std::nullopt},             // the top-left margin
        {{230, 100}, std::nullopt},           // the right margin past the last column boundary
        {{147, 240}, std::nullopt},           // between the buttons, below the last row boundary
        {{100, 17}, std::nullopt},            // just above the grid
    };
    // clang-format on
    for (const Case& c : cases) {
        // A fresh palette for each case, so neither the action count nor the colour carries over.
        OpenPalette open;
        // A starting colour that none of the cases expects, so a missed tap must leave it in place
        // and a wrong pick shows up.
        open.palette()->setColor(0x12345678);
        open.tap(c.at);
        // For example, (200, 100) has x past 171, so column 3, and y between 70 and 122, so row 1:
        // blue. (66, 67) is beyond the first cell's edges at 64.5 and 65.75 but short of the
        // boundaries at 69 and 70, so it still picks black.
        EXPECT_EQ(open.actions, c.picked ? 1 : 0) << c.at.x << "," << c.at.y;
        EXPECT_EQ(open.palette()->color(), c.picked.value_or(0x12345678u)) << c.at.x << "," << c.at.y;
    }
}

TEST(QuickColorView, ADoubleTapPicksNothing) {
    OpenPalette open;
    const Point at = open.palette()->convertPointToView(Point{200, 100}, nullptr);
    // These taps go straight to the host, with no time passing between them, because the fixture's
    // tap would space them a second apart and make two single taps.
    open.host.tap(at);
    open.host.tap(at);
    EXPECT_EQ(open.actions, 1) << "the first tap picks; the second, a double tap, does not";
    // Clearing the colour makes a further pick visible: the third quick tap would otherwise set
    // the same blue again and go unnoticed.
    open.palette()->setColor(0);
    open.host.tap(at);
    EXPECT_EQ(open.actions, 1);
    EXPECT_EQ(open.palette()->color(), 0u);
}

TEST(QuickColorView, MoreColorsThenAPickAndCancel) {
    OpenPalette open;
    open.tap(Point{20, 20});
    ASSERT_EQ(open.palette()->color(), 0x000000FFu);
    // More colors raises the same action as a pick and leaves the colour as it was, so a listener
    // has to read moreColors() to tell the two apart.
    open.tap(Point{60, 240});
    EXPECT_TRUE(open.palette()->moreColors());
    EXPECT_EQ(open.palette()->color(), 0x000000FFu);
    EXPECT_EQ(open.actions, 2);
    // Row 1, column 0. The pick also clears the More colors flag, which would otherwise make this
    // action look like another request for the full chooser. Half of 255 is 127.5, cut to 127, or
    // 0x7F.
    open.tap(Point{20, 80});
    EXPECT_FALSE(open.palette()->moreColors());
    EXPECT_EQ(open.palette()->color(), 0x7F7F7FFFu) << "grey's halves truncated";
    open.tap(Point{190, 240});
    EXPECT_EQ(open.owner.cancelled, 1);
    EXPECT_EQ(open.actions, 3);
}

// The index is row * 4 + column, so (0, 5) is valid but (3, 4), index 16, is not. The extreme rows
// guard against 32-bit wraparound: INT32_MIN * 4 + 3 would wrap to 3 and pass for a real cell.
TEST(QuickColorView, ColoursAreByIndexAndNoneOutsideTheSixteen) {
    struct Case {
        int32_t row, col;
        std::optional<uint32_t> colour;
    };
    // clang-format off
    const Case cases[] = {
        {0, 0, 0x000000FF}, {2, 3, 0xFF7F00FF}, {3, 1, 0x996633FF}, {3, 3, 0x0066FFFF},
        {0, 5, 0xFF0000FF},                    // index 5: row 1, column 1
        {-1, 0, std::nullopt}, {0, -1, std::nullopt}, {4, 0, std::nullopt}, {3, 4, std::nullopt},
        {INT32_MAX, 0, std::nullopt}, {INT32_MIN, 3, std::nullopt}, {0, INT32_MAX, std::nullopt},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::optional<graphics::Color> colour = QuickColorView::colorFromRow(c.row, c.col);
        // Must stay fatal and come first: the next line dereferences the expected colour once the
        // actual one is present.
        ASSERT_EQ(colour.has_value(), c.colour.has_value()) << c.row << "," << c.col;
        if (colour) EXPECT_EQ(RGBAFromCGColor(*colour), *c.colour) << c.row << "," << c.col;
    }
}

TEST(QuickColorView, DrawsTheGroundThenSixteenOutlinedCells) {
    OpenPalette open;
    testing::ChooserRecording recording(280);
    open.palette()->drawRect(open.palette()->bounds(), recording.context.get());
    const auto fills = recording.of(graphics::RecordedOperation::Kind::Fill);
    const auto strokes = recording.of(graphics::RecordedOperation::Kind::Stroke);
    // The ground is filled first, so cell n is fills[n + 1], whereas strokes[n] is cell n because
    // the ground has no stroke.
    ASSERT_EQ(fills.size(), 17u);
    EXPECT_EQ(strokes.size(), 16u) << "the ground has no outline";
    EXPECT_EQ(recording.userBounds(*fills[0]), RectMake(0, 0, 240, 280));
    EXPECT_NEAR(fills[0]->color.red, 0.3, 1e-9);
    EXPECT_NEAR(fills[0]->color.alpha, 0.3, 1e-9);
    // Each cell inset by half its 2-point white outline.
    EXPECT_EQ(recording.fillsOver(RectMake(19, 19, 44.5, 45.75), 1e-3).size(), 1u);
    // Fill 8 is cell 7, which is row 1, column 3: blue.
    EXPECT_EQ(testing::PackedOf(fills[8]->color), 0x0000FFFFu);
    EXPECT_EQ(testing::PackedOf(strokes[0]->color), 0xFFFFFFFFu);
    EXPECT_EQ(strokes[0]->line.width, 2);
}

// The table panels open in a popover on the headless tablet.
struct OpenTablePanels {
    HeadlessHost host;
    // Declared before the panels, which keep a pointer to it as their delegate, so it is destroyed
    // after the fixture's references to them.
    RecordingTextView surface;
    Ref<UIViewController> editor = make<UIViewController>();
    Ref<TableStyleViewController> panels;
    Ref<UIPopoverController> shown;
    OpenTablePanels() {
        // The popover is presented from the editor's view, so that view has to be in the window
        // and laid out first.
        host.window()->setRootViewController(editor);
        host.runUntilIdle();
        panels = make<TableStyleViewController>(&surface);
        shown = make<UIPopoverController>(make<TintedNavigationController>(panels));
        shown->setPopoverContentSize(panels->contentSizeForViewInPopover());
        shown->presentPopoverFromRect(RectMake(500, 10, 40, 40), editor->view(), UIPopoverArrowDirectionAny, false);
        host.runUntilIdle();
        host.advance(1);
    }
    // Selects the page directly, without a tap on the segmented control, and lets pending work
    // finish so that the page's steppers can be read afterwards.
    void page(int32_t index) {
        panels->setSelectedPageIndex(index);
        host.runUntilIdle();
    }
    // The upper half of a stepper counts up and the lower half down; the tap lands a quarter of
    // the height from the top or the bottom, well away from the dividing line.
    void step(NumberUpDownView* stepper, bool up) {
        // A fatal failure here returns only from this helper and the calling test carries on, so
        // callers check the stepper themselves too.
        ASSERT_NE(stepper, nullptr);
        const Size size = stepper->bounds().size;
        host.tap(
            stepper->convertPointToView(Point{size.width / 2, up ? size.height / 4 : size.height * 3 / 4}, nullptr));
        host.advance(1);
    }
};

TEST(TableStyleViewController, PagesAndTheirListeners) {
    OpenTablePanels open;
    EXPECT_EQ(open.panels->contentSizeForViewInPopover(), (Size{320, 480}));
    tsr::UISegmentedControl* control = open.panels->GetSegmentedControl();
    ASSERT_EQ(control->numberOfSegments(), 3u);
    EXPECT_EQ(control->titleForSegmentAtIndex(0)->toUTF8(), "Table");
    EXPECT_EQ(control->titleForSegmentAtIndex(1)->toUTF8(), "Headers");
    EXPECT_EQ(control->titleForSegmentAtIndex(2)->toUTF8(), "Cells");
    // The Table page is the one showing before any page has been chosen.
    EXPECT_EQ(open.panels->GetViewContainer()->subviews().front().get(), open.panels->tablePage());
    EXPECT_EQ(open.panels->tablePage()->delegate(), &open.surface);
    EXPECT_EQ(open.panels->headersPage()->tag(), kTableHeaderStylePageTag);
    EXPECT_EQ(open.panels->cellsPage()->viewDelegate(), static_cast<ParagraphStyleDelegate*>(&open.surface));
    // Buttons that are not momentary can stay selected, which lets the page show the current
    // style.
    EXPECT_FALSE(open.panels->cellsPage()->momentaryCharacterStyleButtons());
}

// A count stays between 0 and 1, and header plus footer rows may not exceed the table's rows. With
// one row and a header, adding a footer would need 1 + 1 = 2 rows and is refused; with two rows it
// just fits.
TEST(TableHeaderStyleView, StepsWithinZeroAndOneAndWithinTheTable) {
    struct Case {
        const char* what;
        uint32_t rows, columns, headerRows, headerColumns, footerRows;
        int32_t stepper;  // 0 header rows, 1 header columns, 2 footer rows
        bool up;
        std::vector<std::string> calls;
        float shown;
    };
    // clang-format off
    const Case cases[] = {
        {"header rows down", 4, 3, 1, 0, 0, 0, false, {"SetHeaderRowCount 0"}, 0},
        {"header rows past 1", 4, 3, 1, 0, 0, 0, true, {}, 1},
        {"header columns up", 4, 3, 0, 0, 0, 1, true, {"SetHeaderColumnCount 1"}, 1},
        {"footer rows up", 4, 3, 1, 0, 0, 2, true, {"SetFooterRowCount 1"}, 1},
        {"footer below 0", 4, 3, 0, 0, 0, 2, false, {}, 0},
        {"a footer in a one-row table with a header", 1, 3, 1, 0, 0, 2, true, {}, 0},
        {"a header in a one-row table with a footer", 1, 3, 0, 0, 1, 0, true, {}, 0},
        {"header and footer in two rows", 2, 3, 1, 0, 0, 2, true, {"SetFooterRowCount 1"}, 1},
        {"a header column in a table of none", 1, 0, 0, 0, 0, 1, true, {}, 0},
    };
    // clang-format on
    // One popover for all cases (the preset page is slow to draw): each case shows the Headers
    // page again, which reads the counts anew.
    OpenTablePanels open;
    for (const Case& c : cases) {
        // Leaving the Headers page first makes the later switch a real showing, which is when the
        // counts are read.
        open.page(0);
        // Cleared before the Headers page is shown, so the comparison below also proves that
        // showing it sends no change to the table.
        open.surface.calls.clear();
        open.surface.tableRows = c.rows;
        open.surface.tableColumns = c.columns;
        open.surface.headerRows = c.headerRows;
        open.surface.headerColumns = c.headerColumns;
        open.surface.footerRows = c.footerRows;
        open.page(1);
        TableHeaderStyleView* headers = open.panels->headersPage();
        // The order must match the stepper numbers used in the cases.
        NumberUpDownView* steppers[3] = {headers->headerRowsSelector(), headers->headerColumnsSelector(),
                                         headers->footerRowsSelector()};
        ASSERT_NE(steppers[c.stepper], nullptr) << c.what;
        // The maximum is 1 even for the table with no columns, so the limit set by the table's
        // size is enforced apart from it.
        EXPECT_EQ(steppers[c.stepper]->max(), 1);
        open.step(steppers[c.stepper], c.up);
        // A refused step sends nothing at all, rather than sending the old count again.
        EXPECT_EQ(open.surface.calls, c.calls) << c.what;
        EXPECT_EQ(steppers[c.stepper]->number(), c.shown) << c.what;
    }
}

TEST(TableHeaderStyleView, ShowingTheHeadersPageReadsTheCountsAgain) {
    OpenTablePanels open;
    open.page(1);
    // The same page object is used across both showings.
    TableHeaderStyleView* headers = open.panels->headersPage();
    ASSERT_NE(headers->footerRowsSelector(), nullptr);
    EXPECT_EQ(headers->footerRowsSelector()->number(), 0);
    std::vector<std::string> labels;
    for (int32_t section = 0; section < 3; ++section)
        labels.push_back(headers->cellForRowAtIndexPath({section, 0})->text()->toUTF8());
    EXPECT_EQ(labels, (std::vector<std::string>{"Header Rows", "Header Columns", "Footer Rows"}));
    open.page(0);
    open.surface.footerRows = 1;  // a footer row gained elsewhere
    open.page(1);
    // The stepper is fetched again instead of being kept from the first showing, so the check
    // holds even if the page makes new ones.
    ASSERT_NE(headers->footerRowsSelector(), nullptr);
    EXPECT_EQ(headers->footerRowsSelector()->number(), 1);
    // An empty answer refuses the selection, as in UIKit: the row itself cannot be selected, and
    // its count changes through the stepper.
    EXPECT_FALSE(headers->tableViewWillSelectRowAtIndexPath(headers, {0, 0}).has_value());
}

}  // namespace
}  // namespace tsr
