// The paragraph popover's Style, List and Layout pages: their rows with and without the optional
// controls, the segment an alignment code selects, the buttons in momentary and toggle mode, and
// on the headless tablet every tap on a page reaching the text view as one call.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Classes/UI/Choosers/ParagraphStyleChooserView.h"
#include "Classes/UI/Choosers/ParagraphStyleViewController.h"
#include "Classes/UI/GenericChooserViewController.h"
#include "Classes/UI/Tinting.h"
#include "Classes/UI/ViewFactories.h"
#include "Classes/UI/foundation/ColorUtilities.h"
#include "Classes/UI/foundation/DrawingFunctions.h"
#include "Classes/UI/foundation/FontManager.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/Choosers/ParagraphPanelDelegates.h"

namespace tsr {
namespace {

using testing::RecordingTextView;

// Whether two images hold the same pixels: how a test tells which art a segment shows.
bool samePicture(const UIImage* shown, const char* name) {
    // The expected art is loaded by name, and if the name is not found the answer is false. A
    // misspelt name therefore fails a test instead of comparing nothing with nothing.
    Ref<UIImage> art = ApplicationBundleImageNamed(String::createFromUTF8(name).get());
    if (!shown || !art) return false;
    const graphics::Image* a = shown->CGImage();
    const graphics::Image* b = art->CGImage();
    // Size and row length are compared first, so memcmp reads the same number of bytes from both
    // images and stays inside each. The product is widened to size_t before multiplying.
    return a && b && a->width() == b->width() && a->height() == b->height() && a->bytesPerRow() == b->bytesPerRow() &&
           std::memcmp(a->bytes(), b->bytes(), size_t(a->bytesPerRow()) * a->height()) == 0;
}

// Looks at direct subviews only and returns the first match. A null view gives null, so a header
// or footer that was not built can be passed straight in.
tsr::UISegmentedControl* segmentsIn(UIView* view) {
    if (!view) return nullptr;
    for (const Ref<UIView>& sub : view->subviews())
        if (auto* control = dynamic_cast<tsr::UISegmentedControl*>(sub.get())) return control;
    return nullptr;
}

// The popover open on the headless tablet over an editor's screen.
struct ParagraphPopover {
    // Declared first and so destroyed last, after the controllers that are shown on it.
    HeadlessHost host;
    // The popover holds a pointer to this, so it is declared before the popover and outlives the
    // reference to it.
    RecordingTextView textView;
    Ref<UIViewController> editor = make<UIViewController>();
    Ref<ParagraphStyleViewController> popover;
    Ref<TintedNavigationController> navigation;
    Ref<UIPopoverController> shown;

    // Builds the pages with the text view's default fields. A test that changes a field afterwards
    // has to reload the page, or make a new popover for values read only when the pages are made.
    explicit ParagraphPopover(bool columns = false) {
        host.window()->setRootViewController(editor);
        host.runUntilIdle();
        popover = make<ParagraphStyleViewController>(&textView);
        // Set before the popover is shown, so the layout page already has its column control when
        // it is first laid out.
        popover->SetShowColumnCountInLayoutPage(columns);
        // The font and colour choosers are pushed onto this controller, and tests read its top
        // controller to see which one opened.
        navigation = make<TintedNavigationController>(popover);
        shown = make<UIPopoverController>(navigation);
        shown->setPopoverContentSize(popover->contentSizeForViewInPopover());
        shown->presentPopoverFromRect(RectMake(500, 10, 40, 40), editor->view(), UIPopoverArrowDirectionAny, false);
        // The popover has to be in its final place, because later taps convert view coordinates to
        // window ones.
        host.runUntilIdle();
        host.advance(1);
    }
    // The newly shown page needs a layout pass before its row and segment rectangles can be used.
    void page(int32_t index) {
        popover->setSelectedPageIndex(index);
        host.runUntilIdle();
    }
    // A single tap in the view's coordinates, then time enough that the next is not a double tap.
    void tapIn(UIView* view, Point at) {
        host.tap(view->convertPointToView(at, nullptr));
        host.advance(1);
    }
    void tapRect(UIView* view, const Rect& rect) {
        tapIn(view, Point{rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2});
    }
    void tapSegment(tsr::UISegmentedControl* control, size_t index) {
        // A fatal assertion leaves only this helper. The test goes on, and its comparison of
        // recorded calls then fails too.
        ASSERT_NE(control, nullptr);
        tapRect(control, control->rectForSegmentAtIndex(index));
    }
    // For pages with one row in each section. Neither version scrolls, so the row has to be
    // visible already.
    void tapRow(UITableView* table, int32_t section) { tapRect(table, table->rectForRowAtIndexPath({section, 0})); }
    void tapRow(UITableView* table, int32_t section, int32_t row) {
        tapRect(table, table->rectForRowAtIndexPath({section, row}));
    }
    // The upper or lower half of a stepper.
    void stepUp(NumberUpDownView* stepper) {
        ASSERT_NE(stepper, nullptr);
        // A quarter of the way down is well inside the upper half, away from the border between up
        // and down.
        tapIn(stepper, Point{stepper->bounds().size.width / 2, stepper->bounds().size.height / 4});
    }
    void stepDown(NumberUpDownView* stepper) {
        ASSERT_NE(stepper, nullptr);
        tapIn(stepper, Point{stepper->bounds().size.width / 2, stepper->bounds().size.height * 3 / 4});
    }
    // Finds the control in one section's header, or null if that section shows none. A header is
    // recognised by its position, as the view at the top edge of the section's header rectangle.
    tsr::UISegmentedControl* headerSegments(UITableView* table, int32_t section) {
        table->layoutIfNeeded();
        for (const Ref<UIView>& sub : table->subviews()) {
            // A section with a header of height 0 has its first row at the same position, so cells
            // are excluded before positions are compared.
            if (dynamic_cast<UITableViewCell*>(sub.get())) continue;
            // Half a unit of tolerance allows for frames that were rounded to whole positions.
            if (std::fabs(sub->frame().origin.y - table->rectForHeaderInSection(section).origin.y) < 0.5)
                if (tsr::UISegmentedControl* control = segmentsIn(sub.get())) return control;
        }
        return nullptr;
    }
};

// The alignment row is a fifth section at the end, so switching it on must not move the others.
// Each section has one row; only the first has a header, 60 high, and its size row is 80 high
// where the rest have the default height.
TEST(ParagraphStyleView, RowsWithAndWithoutTheAlignmentRow) {
    struct Case {
        bool alignment;
        int32_t sections;
    };
    for (const Case& c : {Case{false, 4}, Case{true, 5}}) {
        Ref<ParagraphStyleView> page = make<ParagraphStyleView>(RectMake(0, 0, 320, 450), UITableView::StylePlain);
        RecordingTextView textView;
        // The delegate is set before any row is asked for, since the rows take their values from
        // it.
        page->setViewDelegate(&textView);
        page->setShowAlignmentControls(c.alignment);
        ASSERT_EQ(page->numberOfSections(), c.sections) << c.alignment;
        for (int32_t section = 0; section < c.sections; ++section) {
            EXPECT_EQ(page->numberOfRowsInSection(section), 1);
            EXPECT_EQ(page->rectForHeaderInSection(section).size.height, section == 0 ? 60 : 0) << section;
            EXPECT_EQ(page->rectForRowAtIndexPath({section, 0}).size.height,
                      section == 0 ? 80 : UITableView::kDefaultRowHeight)
                << section;
            // No value means that the selection is refused. Only the two colour rows and the font
            // row open something; the size row and the alignment row are worked through their own
            // controls.
            EXPECT_EQ(page->tableViewWillSelectRowAtIndexPath(page.get(), {section, 0}).has_value(),
                      section >= 1 && section <= 3)
                << section;
        }
        // The cells are requested straight from the page, without a window or layout. The
        // alignment section, number 4, is not part of this list.
        std::vector<std::string> labels;
        for (int32_t section = 0; section < 4; ++section)
            labels.push_back(page->tableViewCellForRowAtIndexPath(page.get(), {section, 0})->text()->toUTF8());
        EXPECT_EQ(labels, (std::vector<std::string>{"Size", "Text Color", "Background Color", "Font"}));
    }
}

// Horizontal codes 0 to 3 and vertical codes 0 to 2 are segment numbers as they stand. Anything
// else, negative or huge, falls back to segment 0: vertical 3 gives 0, although horizontal 3 is
// valid.
TEST(ParagraphStyleView, AlignmentCodesSelectTheirSegmentsElseTheFirst) {
    struct Case {
        int32_t horizontal, vertical;
        int32_t horizontalSegment, verticalSegment;
    };
    // clang-format off
    const Case cases[] = {
        {0, 0, 0, 0}, {1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 0},
        {4, -1, 0, 0}, {-1, 7, 0, 0}, {std::numeric_limits<int32_t>::max(), 0, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        Ref<ParagraphStyleView> page = make<ParagraphStyleView>(RectMake(0, 0, 320, 450), UITableView::StylePlain);
        RecordingTextView textView;
        // The fields are set before the delegate is attached and the row is built, because the
        // selected segment is decided when the row is made.
        textView.alignment = c.horizontal;
        textView.vertical = c.vertical;
        page->setViewDelegate(&textView);
        page->setShowAlignmentControls(true);
        Ref<UITableViewCell> cell = page->tableViewCellForRowAtIndexPath(page.get(), {4, 0});
        auto* horizontal =
            dynamic_cast<tsr::UISegmentedControl*>(cell->contentView()->viewWithTag(kParagraphHorizontalAlignmentTag));
        auto* vertical =
            dynamic_cast<tsr::UISegmentedControl*>(cell->contentView()->viewWithTag(kParagraphVerticalAlignmentTag));
        ASSERT_NE(horizontal, nullptr);
        ASSERT_NE(vertical, nullptr);
        EXPECT_EQ(horizontal->numberOfSegments(), 4u);
        EXPECT_EQ(vertical->numberOfSegments(), 3u);
        EXPECT_EQ(horizontal->selectedSegmentIndex(), c.horizontalSegment) << c.horizontal;
        EXPECT_EQ(vertical->selectedSegmentIndex(), c.verticalSegment) << c.vertical;
        // Shown again, the row keeps its controls rather than stacking new ones.
        const size_t controls = cell->contentView()->subviews().size();
        // Asked for a second time only for its effect on the cell already held: the number of
        // controls in it has to stay the same.
        page->tableViewCellForRowAtIndexPath(page.get(), {4, 0});
        EXPECT_EQ(cell->contentView()->subviews().size(), controls);

        // The layout page offers the same horizontal choice in its header and must agree with the
        // style page for the same code. It gets its delegate from the same text view.
        Ref<ParagraphLayoutView> layout = make<ParagraphLayoutView>(RectMake(0, 0, 320, 450), UITableView::StylePlain);
        layout->setViewDelegate(&textView);
        Ref<UIView> layoutHeader = layout->tableViewViewForHeaderInSection(layout.get(), 0);
        tsr::UISegmentedControl* layoutSegments = segmentsIn(layoutHeader.get());
        ASSERT_NE(layoutSegments, nullptr);
        EXPECT_EQ(layoutSegments->selectedSegmentIndex(), c.horizontalSegment) << c.horizontal;
        // The mapping is also called directly, which tells a wrong mapping apart from a control
        // that was not updated.
        EXPECT_EQ(ParagraphLayoutView::indexFromAlignment(c.horizontal), c.horizontalSegment);
    }
}

// Compares the two modes of the bold, italic and underline buttons. Momentary buttons send the
// call and stay as they are. Toggle buttons are drawn from the text view's state and have to be
// redrawn after a tap.
TEST(ParagraphStyleView, MomentaryButtonsKeepTheirArtAndToggleButtonsShowTheState) {
    ParagraphPopover open;
    ParagraphStyleView* style = open.popover->stylePage();
    ASSERT_NE(style, nullptr);
    tsr::UISegmentedControl* buttons = open.headerSegments(style, 0);
    ASSERT_NE(buttons, nullptr);
    EXPECT_TRUE(buttons->isMomentary());
    EXPECT_TRUE(samePicture(buttons->imageForSegmentAtIndex(0), "bold_black"));
    open.tapSegment(buttons, 0);
    EXPECT_EQ(open.textView.calls, (std::vector<std::string>{"performBold"}));
    // No reload in momentary mode, as there is no state to redraw.
    EXPECT_EQ(style->reloadCount(), 0);
    tsr::UISegmentedControl* after = open.headerSegments(style, 0);
    // The very same control is still in place, so the tap did not rebuild the header.
    EXPECT_EQ(after, buttons);
    EXPECT_TRUE(samePicture(after->imageForSegmentAtIndex(0), "bold_black"));
    // A momentary control lets go of its segment after the tap, so the next tap on it counts
    // again.
    EXPECT_EQ(after->selectedSegmentIndex(), tsr::UISegmentedControl::kNoSegment);

    // Showing the state: the text view is bold now, then the tap turns it off again.
    open.popover->SetCharacterStyleButtonsShowState(true);
    // The header has to be built again before the new mode shows, and the control is then looked
    // up afresh because the old pointer may belong to the header that was replaced.
    style->reloadData();
    buttons = open.headerSegments(style, 0);
    ASSERT_NE(buttons, nullptr);
    EXPECT_FALSE(buttons->isMomentary());
    // The first tap made the recorder's bold field true, while italic and underline are still
    // false, so this one button differs from its neighbours.
    EXPECT_TRUE(samePicture(buttons->imageForSegmentAtIndex(0), "bold_segment_on"));
    EXPECT_TRUE(samePicture(buttons->imageForSegmentAtIndex(1), "italic_segment_off"));
    EXPECT_TRUE(samePicture(buttons->imageForSegmentAtIndex(2), "underline_segment_off"));
    open.tapSegment(buttons, 0);
    EXPECT_EQ(open.textView.calls, (std::vector<std::string>{"performBold", "performBold"}));
    // The second tap set bold back to false. The header is fetched once more, since showing the
    // new state may have replaced the control.
    tsr::UISegmentedControl* rebuilt = open.headerSegments(style, 0);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_TRUE(samePicture(rebuilt->imageForSegmentAtIndex(0), "bold_segment_off"));
}

TEST(ParagraphStyleViewController, PagesSegmentsAndTheirSettings) {
    RecordingTextView textView;
    // Set before the controller is made, because the list page reads the list kind at that moment.
    // Code 3 is expected to come out as numbering.
    textView.listType = 3;
    Ref<ParagraphStyleViewController> popover = make<ParagraphStyleViewController>(&textView);
    EXPECT_EQ(popover->contentSizeForViewInPopover(), (Size{320, 480}));
    // Asking for the view loads it. The checks on the segments and the page container come after
    // that.
    popover->view();
    tsr::UISegmentedControl* control = popover->GetSegmentedControl();
    ASSERT_EQ(control->numberOfSegments(), 3u);
    EXPECT_EQ(control->titleForSegmentAtIndex(0)->toUTF8(), "Style");
    EXPECT_EQ(control->titleForSegmentAtIndex(1)->toUTF8(), "List");
    EXPECT_EQ(control->titleForSegmentAtIndex(2)->toUTF8(), "Layout");
    EXPECT_EQ(control->selectedSegmentIndex(), 0);
    // The first page is on display from the start, in line with segment 0 being selected.
    EXPECT_EQ(popover->GetViewContainer()->subviews().front().get(), popover->stylePage());
    EXPECT_EQ(popover->listPage()->bulletType(), kParagraphListNumbering);
    // The text view has two delegate bases at different addresses, so the cast names the one that
    // the layout page holds.
    EXPECT_EQ(popover->layoutPage()->viewDelegate(), static_cast<ParagraphLayoutViewDelegate*>(&textView));
    // Both settings are given after the pages exist and have to be passed on to them.
    popover->SetShowColumnCountInLayoutPage(true);
    EXPECT_TRUE(popover->layoutPage()->showColumnCountSelector());
    popover->SetCharacterStyleButtonsShowState(true);
    EXPECT_FALSE(popover->stylePage()->momentaryCharacterStyleButtons());

    // With the named styles first there are no buttons to show the state of.
    struct NoStyles : ParagraphStyleChooserViewDelegate {
    } chooserDelegate;
    // This constructor puts the named styles in place of the style page, still as the first of
    // three pages.
    Ref<ParagraphStyleViewController> named = make<ParagraphStyleViewController>(&chooserDelegate, &textView);
    EXPECT_TRUE(named->showParagraphStyleChooser());
    ASSERT_EQ(named->views().size(), 3u);
    EXPECT_NE(dynamic_cast<ParagraphStyleChooserView*>(named->views()[0].get()), nullptr);
    EXPECT_EQ(named->stylePage(), nullptr);
    // There is no style page to pass the setting to, so the call has to cope with a null page and
    // leave the others as they are.
    named->SetCharacterStyleButtonsShowState(true);
    EXPECT_NE(named->listPage(), nullptr);
}

// The mark comes from the text view's list kind at first and from the taps after that. The
// recorder's own listType never changes, so the moved mark shows that the page keeps track of the
// pick itself.
TEST(ParagraphListView, CheckMarksFollowTheListKindPicked) {
    // The list kind at the start, the rows tapped in order, the calls expected, and the row that
    // ends up marked.
    struct Case {
        std::optional<int32_t> listType;
        std::vector<int32_t> rowsPicked;
        std::vector<std::string> calls;
        int32_t checkedRow;  // -1: none
    };
    // No list kind at all leaves the three rows unmarked, and kind 2 marks the bullet row. Tapping
    // bullets twice sends the call twice and keeps the mark, so a second tap does not switch the
    // list off.
    const Case cases[] = {
        {std::nullopt, {}, {}, -1},
        {2, {}, {}, 1},
        {std::nullopt, {1, 1}, {"bulletWithToggle 0", "bulletWithToggle 0"}, 1},
        {1, {2, 0}, {"numberingWithToggle 0", "clearBulleting"}, 0},
    };
    for (const Case& c : cases) {
        ParagraphPopover open;
        // The popover made by the helper has already read an empty list kind, so this value only
        // counts for the one made below.
        open.textView.listType = c.listType;
        open.popover = nullptr;  // the list kind is asked when the pages are made
        Ref<ParagraphStyleViewController> popover = make<ParagraphStyleViewController>(&open.textView);
        Ref<TintedNavigationController> navigation = make<TintedNavigationController>(popover);
        // The first popover is closed before the new one takes its place, or the taps could land
        // on the old one.
        open.shown->dismissPopoverAnimated(false);
        open.shown = make<UIPopoverController>(navigation);
        open.shown->setPopoverContentSize(popover->contentSizeForViewInPopover());
        open.shown->presentPopoverFromRect(RectMake(500, 10, 40, 40), open.editor->view(), UIPopoverArrowDirectionAny,
                                           false);
        // Handed to the helper so that page() switches the new popover.
        open.popover = popover;
        open.host.runUntilIdle();
        open.page(1);
        ParagraphListView* list = popover->listPage();
        for (int32_t row : c.rowsPicked) open.tapRow(list, 0, row);
        EXPECT_EQ(open.textView.calls, c.calls);
        // The three rows are checked each time, so a mark left behind on the previous row is
        // caught. A tapped row must not stay highlighted either.
        for (int32_t row = 0; row < 3; ++row) {
            UITableViewCell* cell = list->cellForRowAtIndexPath({0, row});
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->accessoryType() == UITableViewCell::AccessoryCheckmark, row == c.checkedRow) << row;
            EXPECT_FALSE(cell->isSelected());
        }
        EXPECT_EQ(list->cellForRowAtIndexPath({0, 1})->text()->toUTF8(), "Bullet");
    }
}

// Each tap on a page, as a person makes it, and what the text view is sent.
TEST(ParagraphPanels, EveryTapSendsOneCallToTheTextView) {
    // Names the control to use. The index in a case is the segment or row for the controls that
    // have several, and is ignored for the steppers.
    enum Target { Buttons, SizeUp, SizeDown, ListRow, Indent, Alignment, SpacingUp, AboveUp, BelowUp, Columns };
    // One tap on a given page and the full list of calls it should cause. With the recorder's
    // defaults, size 12 gives 13 or 11, spacing 1 gives 1.05, and a margin of 0 gives 1.
    struct Case {
        const char* what;
        int32_t page;
        Target target;
        int32_t index;
        std::vector<std::string> calls;
    };
    // clang-format off
    const Case cases[] = {
        {"bold", 0, Buttons, 0, {"performBold"}},
        {"italic", 0, Buttons, 1, {"performItalic"}},
        {"underline", 0, Buttons, 2, {"performUnderline"}},
        {"size up", 0, SizeUp, 0, {"setFontSize 13"}},
        {"size down", 0, SizeDown, 0, {"setFontSize 11"}},
        {"no list", 1, ListRow, 0, {"clearBulleting"}},
        {"bullets", 1, ListRow, 1, {"bulletWithToggle 0"}},
        {"numbering", 1, ListRow, 2, {"numberingWithToggle 0"}},
        {"indent left", 1, Indent, 0, {"indentLeft"}},
        {"indent right", 1, Indent, 1, {"indentRight"}},
        {"centre", 2, Alignment, 1, {"centerAlign"}},
        {"right", 2, Alignment, 2, {"rightAlign"}},
        {"justified", 2, Alignment, 3, {"justifyAlign"}},
        {"line spacing", 2, SpacingUp, 0, {"setLineSpacingMultiplier 1.05"}},
        {"space above", 2, AboveUp, 0, {"setParagraphTopMargin 1"}},
        {"space below", 2, BelowUp, 0, {"setParagraphBottomMargin 1"}},
        {"three columns", 2, Columns, 2, {"setColumnCountAtInsertionPoint 3"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A fresh popover for each case, so earlier taps neither add calls nor move the starting
        // values. The column control is switched on because the last case needs it.
        ParagraphPopover open(true);
        open.page(c.page);
        ParagraphStyleView* style = open.popover->stylePage();
        ParagraphListView* list = open.popover->listPage();
        ParagraphLayoutView* layout = open.popover->layoutPage();
        // Each branch makes exactly one tap, so more than one recorded call comes from the page.
        switch (c.target) {
            case Buttons: open.tapSegment(open.headerSegments(style, 0), size_t(c.index)); break;
            case SizeUp: open.stepUp(style->fontSizeSelectorView()); break;
            case SizeDown: open.stepDown(style->fontSizeSelectorView()); break;
            case ListRow: open.tapRow(list, 0, c.index); break;
            case Indent: open.tapSegment(open.headerSegments(list, 0), size_t(c.index)); break;
            case Alignment: open.tapSegment(open.headerSegments(layout, 0), size_t(c.index)); break;
            case SpacingUp: open.stepUp(layout->lineSpacingSelector()); break;
            case AboveUp: open.stepUp(layout->spaceAboveSelector()); break;
            case BelowUp: open.stepUp(layout->spaceBelowSelector()); break;
            case Columns: {
                // The column control sits in the table's footer view, which is there to be
                // searched once layout has run.
                layout->layoutIfNeeded();
                // The segments count from zero and the columns from one, so index 2 asks for three
                // columns.
                open.tapSegment(segmentsIn(layout->footerView()), size_t(c.index));
                break;
            }
        }
        // The whole list is compared, so a duplicated call fails just as a missing or wrong one
        // does.
        EXPECT_EQ(open.textView.calls, c.calls) << c.what;
    }
}

// Indenting is an action and not a choice. If a segment stayed selected, pressing it again would
// be no change and nothing would be sent.
TEST(ParagraphListView, TheIndentButtonsStayPressableAgainAndAgain) {
    ParagraphPopover open;
    open.page(1);
    ParagraphListView* list = open.popover->listPage();
    // The control is fetched for each press, in case the page has rebuilt its header in between.
    for (int i = 0; i < 3; ++i) open.tapSegment(open.headerSegments(list, 0), 1);
    open.tapSegment(open.headerSegments(list, 0), 0);
    EXPECT_EQ(open.textView.calls,
              (std::vector<std::string>{"indentRight", "indentRight", "indentRight", "indentLeft"}));
    // Nothing is left selected after the last press.
    EXPECT_EQ(open.headerSegments(list, 0)->selectedSegmentIndex(), tsr::UISegmentedControl::kNoSegment);
}

// Covers what the steppers show for odd values. Spacing below 0.75 and NaN become 0.75, and
// negative or infinite margins become 0. A finite margin above the limit is shown as it is: 30
// stays 30 although the stepper's maximum is 25.
TEST(ParagraphLayoutView, StepperLimitsAndTheValuesTheyStartFrom) {
    // The values the text view reports, followed by the numbers the three steppers should show for
    // them.
    struct Case {
        float spacing, above, below;
        float shownSpacing, shownAbove, shownBelow;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // clang-format off
    const Case cases[] = {
        {1.5f, 12, 6, 1.5f, 12, 6},
        {nan, -3, inf, 0.75f, 0, 0},
        {0.5f, -inf, 30, 0.75f, 0, 30},
    };
    // clang-format on
    for (const Case& c : cases) {
        RecordingTextView textView;
        textView.lineSpacing = c.spacing;
        textView.above = c.above;
        textView.below = c.below;
        Ref<ParagraphLayoutView> layout = make<ParagraphLayoutView>(RectMake(0, 0, 320, 450), UITableView::StylePlain);
        layout->setViewDelegate(&textView);
        std::vector<std::string> labels;
        // Asking for the rows is what creates the steppers, so this has to come before the
        // selectors are read.
        for (int32_t section = 0; section < 3; ++section)
            labels.push_back(layout->tableViewCellForRowAtIndexPath(layout.get(), {section, 0})->text()->toUTF8());
        EXPECT_EQ(labels, (std::vector<std::string>{"Line Spacing", "Space Above", "Space Below"}));
        NumberUpDownView* spacing = layout->lineSpacingSelector();
        NumberUpDownView* above = layout->spaceAboveSelector();
        ASSERT_NE(spacing, nullptr);
        ASSERT_NE(above, nullptr);
        EXPECT_FLOAT_EQ(spacing->number(), c.shownSpacing);
        EXPECT_FLOAT_EQ(above->number(), c.shownAbove);
        EXPECT_FLOAT_EQ(layout->spaceBelowSelector()->number(), c.shownBelow);
        EXPECT_FLOAT_EQ(spacing->min(), 0.75f);
        EXPECT_FLOAT_EQ(spacing->max(), 4.0f);
        // Steps of 0.05 are the reason for two decimal places.
        EXPECT_FLOAT_EQ(spacing->increment(), 0.05f);
        EXPECT_EQ(spacing->decimalPlaces(), 2);
        // Spacing is a multiple of the line height and carries no unit, while the margins are
        // shown in points.
        EXPECT_EQ(spacing->suffix(), nullptr);
        EXPECT_EQ(above->min(), 0);
        EXPECT_EQ(above->max(), 25);
        EXPECT_EQ(above->suffix()->toUTF8(), "pt");
        // Shown again, the row keeps its stepper and its number.
        textView.lineSpacing = 3;
        // The reported spacing is now 3, but the row is not reset from it. The number belongs to
        // the stepper once it exists, so showing the row again cannot undo what the user has
        // stepped to.
        layout->tableViewCellForRowAtIndexPath(layout.get(), {0, 0});
        EXPECT_EQ(layout->lineSpacingSelector(), spacing);
        EXPECT_FLOAT_EQ(spacing->number(), c.shownSpacing);
        // The row holds a stepper and opens nothing, so selecting it is refused.
        EXPECT_FALSE(layout->tableViewWillSelectRowAtIndexPath(layout.get(), {1, 0}).has_value());
    }
}

// The count n selects segment n - 1 for 1 to 4: four columns select segment 3. Counts of 0 and 5
// have no segment, and nothing is selected rather than the nearest one.
TEST(ParagraphLayoutView, TheColumnBandWithAndWithoutItsControl) {
    struct Case {
        bool show;
        uint32_t columns;
        int32_t segment;  // -1 none; ignored without the control
    };
    const Case cases[] = {{false, 2, -1}, {true, 0, -1}, {true, 1, 0}, {true, 4, 3}, {true, 5, -1}};
    for (const Case& c : cases) {
        RecordingTextView textView;
        textView.columns = c.columns;
        Ref<ParagraphLayoutView> layout = make<ParagraphLayoutView>(RectMake(0, 0, 320, 450), UITableView::StylePlain);
        layout->setViewDelegate(&textView);
        layout->setShowColumnCountSelector(c.show);
        // The height of the band is the same with and without the control, so switching it on does
        // not move the rows.
        EXPECT_EQ(layout->rectForFooterInSection(2).size.height, 82);
        EXPECT_EQ(layout->rectForFooterInSection(0).size.height, 0);
        EXPECT_EQ(layout->rectForHeaderInSection(0).size.height, 82);
        EXPECT_EQ(layout->rectForRowAtIndexPath({1, 0}).size.height, 80);
        Ref<UIView> footer = layout->tableViewViewForFooterInSection(layout.get(), 2);
        // Without the control there is no footer view, and the remaining checks of this case do
        // not apply.
        if (!c.show) {
            EXPECT_EQ(footer, nullptr);
            continue;
        }
        ASSERT_NE(footer, nullptr);
        // A second request gives back the same view, so the control and its selection survive a
        // reload.
        EXPECT_EQ(layout->tableViewViewForFooterInSection(layout.get(), 2), footer) << "built once";
        // Looked up by tag, which also works if the control is nested deeper than a direct
        // subview.
        auto* control = dynamic_cast<tsr::UISegmentedControl*>(footer->viewWithTag(kParagraphColumnCountTag));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->numberOfSegments(), 4u);
        EXPECT_EQ(control->titleForSegmentAtIndex(3)->toUTF8(), "4");
        EXPECT_EQ(control->selectedSegmentIndex(), c.segment) << c.columns;
    }
}

// The two colour rows open the same kind of chooser, and the page remembers which row was tapped
// last. That memory decides whether a picked colour goes to the text or to the highlight.
TEST(ParagraphStyleView, ColourChoosersSendToTheColourLastOpened) {
    ParagraphPopover open;
    ParagraphStyleView* style = open.popover->stylePage();
    open.textView.textColor = 0x336699FF;
    // The colour was changed after the popover was built, so the swatch has to be made again to
    // pick it up.
    style->reloadData();
    open.host.runUntilIdle();
    ASSERT_NE(style->textColorView(), nullptr);
    UIColor* swatch = style->textColorView()->backgroundColor();
    ASSERT_NE(swatch, nullptr);
    // The packed value comes back unchanged, which shows that the conversion to a drawing colour
    // and back loses nothing for it.
    EXPECT_EQ(RGBAFromCGColor(swatch->color()), 0x336699FFu);

    // Section 1 is the text colour row and section 2 the background row.
    open.tapRow(style, 1);
    auto* textChooser = dynamic_cast<FillColorViewController*>(open.navigation->topViewController());
    ASSERT_NE(textChooser, nullptr);
    EXPECT_EQ(textChooser->title()->toUTF8(), "Choose Text Color");
    EXPECT_TRUE(style->textNotBackgroundSelected());
    // The first chooser covers the page and has to go before the next row can be tapped.
    open.navigation->popViewControllerAnimated(false);
    open.host.runUntilIdle();
    open.tapRow(style, 2);
    auto* highlight = dynamic_cast<FillColorViewController*>(open.navigation->topViewController());
    ASSERT_NE(highlight, nullptr);
    EXPECT_EQ(highlight->title()->toUTF8(), "Choose Highlight Color");
    // A shade picked in the highlight chooser goes to the highlight, not to the text.
    highlight->chooserView()->colorWasChosen(0xFF0000FF);
    EXPECT_EQ(open.textView.calls, (std::vector<std::string>{"setTextBackgroundColor ff0000ff"}));
    // The row is no longer selected, so it can be tapped again when the user comes back.
    EXPECT_FALSE(style->indexPathForSelectedRow().has_value());
}

// An index outside the list falls back to the default font, both in the row's detail text and in
// the chooser. With n families the cases are -1 and n, one step beyond either end.
TEST(ParagraphStyleView, TheFontChooserMarksTheFamilyAndSendsThePick) {
    Ref<Array> families = FontManager::GetAllFontFamilyNames();
    // Index 1 is used as a valid case below, so at least two families are needed.
    ASSERT_GE(families->count(), 2u);
    struct Case {
        int32_t reported, marked;
    };
    const int32_t fallback = FontManager::GetDefaultFontIndex();
    const Case cases[] = {{1, 1}, {-1, fallback}, {int32_t(families->count()), fallback}};
    for (const Case& c : cases) {
        ParagraphPopover open;
        open.textView.fontIndex = c.reported;
        ParagraphStyleView* style = open.popover->stylePage();
        // The reported index was set after the popover was built, so the row is refreshed before
        // it is read.
        style->reloadData();
        open.host.runUntilIdle();
        UITableViewCell* fontRow = style->cellForRowAtIndexPath({3, 0});
        ASSERT_NE(fontRow, nullptr);
        // The row shows the family's name for the index that was actually used, after any
        // fallback.
        EXPECT_EQ(fontRow->detailText()->toUTF8(), cast<String>(families->objectAtIndex(uint32_t(c.marked)))->toUTF8());
        open.tapRow(style, 3);
        auto* chooser = dynamic_cast<GenericChooserViewController*>(open.navigation->topViewController());
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->title()->toUTF8(), "Choose Font");
        EXPECT_EQ(chooser->value(), c.marked);
        // One entry for each family in the same order, so a row number in the chooser is also the
        // font index.
        EXPECT_EQ(chooser->selections().size(), families->count());
        open.tapRow(chooser->myTableView(), 0, 0);
        // The call carries the row that was picked and does not depend on the index reported
        // before, even when that one was invalid.
        EXPECT_EQ(open.textView.calls, (std::vector<std::string>{"setFontIndex 0"})) << c.reported;
        // The chooser leaves by itself after a pick, once the clock has moved on.
        open.host.advance(1);
        EXPECT_EQ(open.navigation->topViewController(), open.popover.get());
    }
}

// A reported size below 1 is raised to 1. One above the stepper's maximum of 72 is not lowered: 96
// is shown as 96, so text that is already larger keeps its true size on display.
TEST(ParagraphStyleView, SizeStepperStartsAtTheReportedSizeWithinItsLimits) {
    struct Case {
        int32_t reported;
        float shown;
    };
    for (const Case& c : {Case{12, 12}, Case{0, 1}, Case{-4, 1}, Case{96, 96}}) {
        RecordingTextView textView;
        textView.fontSize = c.reported;
        Ref<ParagraphStyleView> page = make<ParagraphStyleView>(RectMake(0, 0, 320, 450), UITableView::StylePlain);
        page->setViewDelegate(&textView);
        // Building the row creates the stepper, and the cell itself is not needed.
        page->tableViewCellForRowAtIndexPath(page.get(), {0, 0});
        NumberUpDownView* stepper = page->fontSizeSelectorView();
        ASSERT_NE(stepper, nullptr);
        EXPECT_EQ(stepper->number(), c.shown) << c.reported;
        EXPECT_EQ(stepper->min(), 1);
        EXPECT_EQ(stepper->max(), 72);
        EXPECT_EQ(stepper->suffix()->toUTF8(), "pt");
    }
}

// Draws into a context that keeps a list of operations, so the direction of the gradient can be
// read as numbers without looking at pixels.
TEST(DividerBar, PaintsAGreyGradientLeftToRight) {
    Ref<DividerBar> bar = make<DividerBar>(RectMake(0, 0, 200, 10));
    Ref<graphics::Context> context = graphics::CreateRecordingContext(10);
    bar->drawRect(bar->bounds(), context.get());
    // Points into the context's own list, so it can be used while the context lives and nothing
    // more is drawn. It stays null if no gradient was painted, and ends on the last one if there
    // are several.
    const graphics::RecordedOperation* gradient = nullptr;
    for (const graphics::RecordedOperation& op : graphics::RecordingOf(context.get())->operations)
        if (op.kind == graphics::RecordedOperation::Kind::Gradient) gradient = &op;
    ASSERT_NE(gradient, nullptr);
    EXPECT_NEAR(gradient->start.x, 0, 1e-6);
    // The gradient runs over the full width of 200, and the equal heights of its two ends make it
    // exactly horizontal.
    EXPECT_NEAR(gradient->end.x, 200, 1e-6);
    EXPECT_NEAR(gradient->start.y, gradient->end.y, 1e-6);
}

}  // namespace
}  // namespace tsr
