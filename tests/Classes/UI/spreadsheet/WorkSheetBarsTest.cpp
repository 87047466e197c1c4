// The worksheet editor's bars as the shell shows them, on the headless host at phone and tablet
// size over a workbook openpyxl wrote (tests/fixtures/sheet-editor/session): the command menu's
// order and enabling, its sub-menu entries run through their delayed forms, the tablet's format
// strip and its handlers, the font picker inline and in the popover, full screen, and a scripted
// formatting session whose saved file openpyxl reads back (check_format_book.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/UI/MenuItem.h"
#include "Classes/UI/MenuToolbar.h"
#include "Classes/UI/PopupMenuView.h"
#include "Classes/UI/SlidingToolbar.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/foundation/FontPicker.h"
#include "Classes/UI/spreadsheet/FormatCells/FormatCellTabController.h"
#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetDocumentViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "platform/graphics/UIPrintInteractionController.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPopoverController.h"
#include "platform/ui/UIValueControls.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/spreadsheet/SheetDocumentOnHost.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/PDFInfo.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

std::string barText(const String* text) { return text ? text->toUTF8() : std::string("(none)"); }

// One editor over a copy of the fixture, pushed on a navigation controller.
struct BarsEditor : SheetDocumentOnHost {
    BarsEditor(Size window, bool showSave = true) : SheetDocumentOnHost(window) {
        const std::string fixture = "openpyxl.xlsx";
        std::filesystem::copy_file(FixturePath("sheet-editor/session/") + fixture, folder.native(fixture));
        editor->setShowSaveButton(showSave);
        open(fixture);
    }
    ~BarsEditor() {
        editor->dismissExistingPopovers();
        while (UIAlertView* alert = UIAlertView::currentAlert()) {
            alert->setDelegate(nullptr);
            alert->dismissWithClickedButtonIndex(0);
        }
        UIAlertView::takeShownAlerts();
    }
    GridController* cells() const { return sheet->gridController(); }
    static Point centre(UIView* view) { return middleOf(view->convertRectToView(view->bounds(), nullptr)); }
};

// A checker's output: one row a line, fields tab-separated.
std::vector<std::vector<std::string>> checkerRows(const std::string& output) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream in(line);
        std::string field;
        while (std::getline(in, field, '\t')) fields.push_back(field);
        rows.push_back(std::move(fields));
    }
    return rows;
}

std::vector<std::string> menuLabels(const UIBarButtonItem* parent) {
    std::vector<std::string> labels;
    if (auto* item = cast<MenuItem>(const_cast<UIBarButtonItem*>(parent)))
        for (const Ref<MenuItem>& sub : item->subItems()) labels.push_back(barText(sub->label()));
    return labels;
}

}  // namespace

// The phone hosts switch the process's device kind; later tests expect the one found here. The
// shell keeps the first answer to "is this a tablet" for the process, so it is asked here, before
// a phone host could be the first to answer it.
class WorkSheetBars : public ::testing::Test {
protected:
    void SetUp() override { IsIPad(); }
    void TearDown() override { UIDevice::currentDevice()->setUserInterfaceIdiom(m_idiom); }

private:
    UIUserInterfaceIdiom m_idiom = UIDevice::currentDevice()->userInterfaceIdiom();
};

// The menu's order is fixed; without the save entry everything moves one place left.
TEST_F(WorkSheetBars, CommandMenuOrder) {
    for (bool tablet : {false, true}) {
        for (bool showSave : {true, false}) {
            SCOPED_TRACE(std::string(tablet ? "tablet" : "phone") + (showSave ? ", save shown" : ", no save"));
            BarsEditor on(tablet ? HeadlessHost::kTabletSize : HeadlessHost::kPhoneSize, showSave);
            const std::vector<Ref<UIBarButtonItem>> items = on.menu();
            const size_t first = showSave ? 1 : 0;
            ASSERT_EQ(items.size(), first + 9);
            EXPECT_EQ(on.sheet->GetSortButtonIndex(), showSave ? 8 : 7);
            EXPECT_EQ(on.sheet->GetPasteButtonIndex(), showSave ? 3 : 2);
            if (showSave) EXPECT_EQ(menuLabels(items[0].get()), (std::vector<std::string>{"Save", "Save As", "Close"}));
            EXPECT_EQ(menuLabels(items[first].get()),
                      (std::vector<std::string>{"Left Align", "Middle Align", "Right Align", "Bold", "Italic",
                                                "Font Style", "Format Cells"}));
            EXPECT_EQ(
                menuLabels(items[first + 2].get()),
                (std::vector<std::string>{"Insert Cells", "Clear Cells", "Copy Cells", "Cut Cells", "Paste Cells"}));
            EXPECT_EQ(menuLabels(items[first + 8].get()),
                      (std::vector<std::string>{"No Borders", "Left Border", "Right Border", "Bottom Border",
                                                "Top Border", "All Borders", "Outer Borders"}));
            const std::vector<std::string> tools = menuLabels(items[first + 6].get());
            ASSERT_FALSE(tools.empty());
            EXPECT_EQ(tools[0], "Search");
            EXPECT_EQ(tools.size(), UIPrintInteractionController::isPrintingAvailable() ? 2u : 1u);
        }
    }
}

// A save-back record: one "Save Back" entry, no Save As; without Save As support no Save As.
TEST_F(WorkSheetBars, SaveEntries) {
    BarsEditor on(HeadlessHost::kPhoneSize);
    on.editor->setSupportsSaveAs(false);
    on.sheet->setupToolbarItems();
    EXPECT_EQ(menuLabels(on.menu()[0].get()), (std::vector<std::string>{"Save", "Close"}));
}

// The sort item follows the selection; while the find toolbar is up nothing changes.
TEST_F(WorkSheetBars, SortEnabling) {
    BarsEditor on(HeadlessHost::kPhoneSize);
    const struct {
        const char* name;
        GridRegion region;
        bool enabled;
    } cases[] = {
        {"one cell", GridRegionMake(0, 0, 1, 1, false, false), true},
        {"whole columns, no extent", GridRegionMake(0, 1, 0, 0, false, true), true},
        {"whole rows, no extent", GridRegionMake(1, 0, 0, 0, true, false), true},
        {"zero extent", GridRegionMake(0, 0, 0, 1, false, false), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        on.grid()->setSelectedRegion(c.region);
        on.sheet->enableButtons();
        EXPECT_EQ(on.menu()[8]->isEnabled(), c.enabled);
    }
    on.sheet->mainToolbarShown = false;
    on.grid()->setSelectedRegion(GridRegionMake(0, 0, 1, 1, false, false));
    on.sheet->enableButtons();
    EXPECT_FALSE(on.menu()[8]->isEnabled());
}

// The tablet's format bar holds more than a window's width of controls: they lie on its two pages,
// each within the window, and a swipe across the bar brings the second page's controls into view,
// drawn there and answering touches; a rotation keeps the page shown.
TEST_F(WorkSheetBars, TheFormatBarPagesWhatDoesNotFit) {
    BarsEditor on(HeadlessHost::kTabletSize);
    SlidingToolbar* strip = nullptr;
    for (const Ref<UIView>& view : on.sheet->formatBarView()->subviews())
        if (auto* found = cast<SlidingToolbar>(view.get())) strip = found;
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->toolbars().size(), 2u);
    EXPECT_EQ(strip->pageControl()->numberOfPages(), 2);
    const double width = HeadlessHost::kTabletSize.width;
    // Every control within its page's width, the borders (the last) on the second page.
    auto* borders = cast<UISegmentedControl>(on.strip().back()->customView());
    ASSERT_NE(borders, nullptr);
    size_t onSecond = 0;
    for (size_t page = 0; page < 2; ++page) {
        UIToolbar* toolbar = strip->toolbars()[page].get();
        for (const Ref<UIBarButtonItem>& item : toolbar->items()) {
            UIView* control = item->customView();
            if (!control) continue;
            const Rect r = control->convertRectToView(control->bounds(), toolbar);
            EXPECT_GE(r.origin.x, 0) << page;
            EXPECT_LE(r.origin.x + r.size.width, width) << page;
            if (page == 1) ++onSecond;
            if (control == borders) EXPECT_EQ(page, 1u);
        }
    }
    EXPECT_GE(onSecond, 3u);
    const auto inWindow = [&] { return borders->convertRectToView(borders->bounds(), nullptr); };
    EXPECT_GE(inWindow().origin.x, width) << "the second page starts out of view";

    // A swipe from right to left across the bar.
    const Rect bar = on.sheet->formatBarView()->convertRectToView(on.sheet->formatBarView()->bounds(), nullptr);
    const double y = bar.origin.y + 20;
    on.host.composeAll();
    const Rect before = inWindow();
    on.host.drag({width * 0.8, y}, {width * 0.15, y}, 12, 0.25);
    on.host.advance(1);
    EXPECT_EQ(strip->currentPage(), 1);
    const Rect shown = inWindow();
    ASSERT_GE(shown.origin.x, 0);
    ASSERT_LE(shown.origin.x + shown.size.width, width);
    EXPECT_DOUBLE_EQ(shown.origin.x, before.origin.x - width);

    // Drawn where it now lies: its segments light over most of it, not the bar's black.
    on.host.composeAll();
    size_t drawn = 0, all = 0;
    for (double py = shown.origin.y + 2; py < shown.origin.y + shown.size.height - 2; py += 1)
        for (double px = shown.origin.x + 2; px < shown.origin.x + shown.size.width - 2; px += 1, ++all) {
            const std::vector<uint8_t> p = on.pixel({px, py});
            if (*std::max_element(p.begin(), p.end()) > 60) ++drawn;
        }
    EXPECT_GT(drawn * 2, all) << drawn << " of " << all << " pixels drawn";

    // A tap on its sixth segment (all borders) borders the selected cell.
    on.select(1, 1, 1, 1);
    const double segment = shown.size.width / 7;
    on.tap({shown.origin.x + segment * 5.5, shown.origin.y + shown.size.height / 2});
    int32_t style = 0;
    on.cells()->GetLeftBorderStyleAtRegion(GridRegionMake(1, 1, 1, 1, false, false), &style);
    EXPECT_EQ(style, 1);

    // Turned, the bar shows the second page again, at the offset of the turned width.
    on.sheet->willRotateToInterfaceOrientation();
    on.sheet->didRotateFromInterfaceOrientation();
    on.host.runUntilIdle();
    EXPECT_EQ(strip->currentPage(), 1);
    EXPECT_DOUBLE_EQ(strip->scrollView()->contentOffset().x, strip->scrollView()->frame().size.width);
}

// The tablet's strip: the controls at their positions, the handlers' segments, the Format Cells
// popover request pointing at its segment, and out-of-table segments ignored.
TEST_F(WorkSheetBars, FormatStripOnTablet) {
    BarsEditor on(HeadlessHost::kTabletSize);
    const std::vector<Ref<UIBarButtonItem>> items = on.strip();
    ASSERT_GE(items.size(), 16u);
    const struct {
        size_t position;
        size_t segments;
    } controls[] = {{0, 1}, {2, 2}, {4, 6}, {6, 2}, {9, 1}, {11, 2}, {13, 4}};
    for (const auto& c : controls) {
        auto* control = cast<UISegmentedControl>(items[c.position]->customView());
        ASSERT_NE(control, nullptr) << c.position;
        EXPECT_EQ(control->numberOfSegments(), c.segments) << c.position;
    }
    auto* borders = cast<UISegmentedControl>(items.back()->customView());
    ASSERT_NE(borders, nullptr);
    EXPECT_EQ(borders->numberOfSegments(), 7u);

    on.select(1, 1, 3, 3);
    on.segment(4, 0);  // bold
    on.segment(13, 2);  // right
    on.segment(items.size() - 1, 5);  // all borders
    bool bold = false;
    EXPECT_TRUE(on.cells()->GetCellBoldAtRegionBold(GridRegionMake(1, 1, 3, 3, false, false), &bold));
    EXPECT_TRUE(bold);
    int32_t align = 0, style = 0;
    on.cells()->GetCellHAlignAtRegionValue(GridRegionMake(1, 1, 3, 3, false, false), &align);
    EXPECT_EQ(align, 2);
    on.cells()->GetLeftBorderStyleAtRegion(GridRegionMake(2, 2, 1, 1, false, false), &style);
    EXPECT_EQ(style, 1);
    on.segment(13, 3);
    // The alignment bar's last segment opens the Format Cells dialog on its Align page.
    Ref<UIPopoverController> popover(on.editor->popOverController());
    ASSERT_NE(popover, nullptr);
    auto* dialog = dynamic_cast<FormatCellTabController*>(popover->contentViewController());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->selectedIndex(), 3u);
    EXPECT_TRUE(popover->isPopoverVisible());
    dialog->cancel();
    EXPECT_FALSE(popover->isPopoverVisible());
    EXPECT_EQ(on.editor->popOverController(), nullptr);
    on.segment(11, 0);
    EXPECT_NE(on.editor->popOverController(), nullptr) << "the sort dialog";
    on.editor->dismissExistingPopovers();
    on.segment(11, UISegmentedControl::kNoSegment);
    EXPECT_TRUE(on.sheet->deferredCommandRequests().empty());

    // The anchor of a segment: the control's frame cut to one equal share.
    auto* alignment = cast<UISegmentedControl>(items[13]->customView());
    const Rect r = on.sheet->rectOfButtonInSegmentedView(alignment, 3);
    EXPECT_DOUBLE_EQ(r.size.width, alignment->frame().size.width / 4);
    EXPECT_DOUBLE_EQ(r.origin.x, 3 * r.size.width);
}

// The font control shows the selection's name and size, "--" where the cells differ; the popover
// applies to every cell, updates the titles and closes.
TEST_F(WorkSheetBars, TabletFontControl) {
    BarsEditor on(HeadlessHost::kTabletSize);
    GridController* gc = on.cells();
    gc->SetFontNameAtRegion(GridRegionMake(0, 0, 2, 2, false, false), String::literal(u"Arial").get());
    gc->SetFontSizeAtRegion(GridRegionMake(0, 0, 2, 2, false, false), 10);
    on.select(0, 0, 2, 2);
    UISegmentedControl* font = on.sheet->fontControl();
    EXPECT_EQ(barText(font->titleForSegmentAtIndex(0)), "Arial");
    EXPECT_EQ(barText(font->titleForSegmentAtIndex(1)), "10 pt");
    gc->SetFontSizeAtRegion(GridRegionMake(1, 1, 1, 1, false, false), 14);
    on.select(0, 0, 2, 2);
    EXPECT_EQ(barText(font->titleForSegmentAtIndex(0)), "Arial");
    EXPECT_EQ(barText(font->titleForSegmentAtIndex(1)), "--");

    on.segment(2, 1);
    Ref<UIPopoverController> popover(on.editor->popOverController());
    ASSERT_NE(popover, nullptr);
    EXPECT_TRUE(popover->isPopoverVisible());
    auto* navigation = cast<UINavigationController>(popover->contentViewController());
    ASSERT_NE(navigation, nullptr);
    auto* picker = cast<FontPicker>(navigation->topViewController()->view());
    ASSERT_NE(picker, nullptr);
    picker->SetSelectedFontName(String::literal(u"Courier New").get());
    picker->SetSelectedFontSize(18);
    on.sheet->fontChanged();
    on.host.runUntilIdle();
    EXPECT_EQ(on.editor->popOverController(), nullptr);
    for (int32_t row = 0; row < 2; ++row) {
        for (int32_t col = 0; col < 2; ++col) {
            int32_t size = 0;
            gc->GetFontSizeAtRegion(GridRegionMake(row, col, 1, 1, false, false), &size);
            EXPECT_EQ(size, 18);
        }
    }
    EXPECT_EQ(barText(font->titleForSegmentAtIndex(0)), "Courier New");
    EXPECT_EQ(barText(font->titleForSegmentAtIndex(1)), "18 pt");
}

// The inline picker: cancel leaves the cells and puts the bar's buttons back; done applies the
// font and makes the rows taller for a larger size.
TEST_F(WorkSheetBars, InlinePickerConfirmAndCancel) {
    BarsEditor on(HeadlessHost::kPhoneSize);
    GridController* gc = on.cells();
    on.select(0, 0, 1, 2);
    UIBarButtonItem* close = on.editor->navigationItem()->leftBarButtonItem();
    on.menuEntry(1, "Font Style");
    auto* picker = cast<FontPicker>(on.sheet->mainView()->viewWithTag(WorkSheetViewController::kFontPickerTag));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(on.editor->navigationItem()->rightBarButtonItem(), on.editor->doneButton());
    picker->SetSelectedFontSize(36);
    on.editor->cancelButton()->sendAction();
    EXPECT_EQ(on.sheet->mainView()->viewWithTag(WorkSheetViewController::kFontPickerTag), nullptr);
    EXPECT_EQ(on.editor->navigationItem()->leftBarButtonItem(), close);
    EXPECT_EQ(on.editor->navigationItem()->rightBarButtonItem(), on.editor->showKeyboardButton());
    int32_t size = 0;
    gc->GetFontSizeAtRegion(GridRegionMake(0, 0, 1, 2, false, false), &size);
    EXPECT_NE(size, 36);

    const float before = (on.grid()->YFromRow(1) - on.grid()->YFromRow(0));
    on.menuEntry(1, "Font Style");
    picker = cast<FontPicker>(on.sheet->mainView()->viewWithTag(WorkSheetViewController::kFontPickerTag));
    ASSERT_NE(picker, nullptr);
    picker->SetSelectedFontName(String::literal(u"Courier New").get());
    picker->SetSelectedFontSize(36);
    on.editor->doneButton()->sendAction();
    EXPECT_EQ(on.sheet->mainView()->viewWithTag(WorkSheetViewController::kFontPickerTag), nullptr);
    EXPECT_TRUE(gc->GetFontSizeAtRegion(GridRegionMake(0, 0, 1, 2, false, false), &size));
    EXPECT_EQ(size, 36);
    Ref<MutableString> name = MutableString::create();
    EXPECT_TRUE(gc->GetFontNameAtRegion(GridRegionMake(0, 0, 1, 2, false, false), name.get()));
    EXPECT_EQ(barText(name.get()), "Courier New");
    EXPECT_GT((on.grid()->YFromRow(1) - on.grid()->YFromRow(0)), before);
}

// Full screen hides the navigation bar and the headers and brings back 20 and 30 points.
TEST_F(WorkSheetBars, FullScreenRoundTrip) {
    for (bool tablet : {false, true}) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        BarsEditor on(tablet ? HeadlessHost::kTabletSize : HeadlessHost::kPhoneSize, true);
        on.grid()->setHeaderRowHeight(25);
        const Rect gridBefore = on.sheet->worksheetScrollView()->frame();
        auto* fullScreen = on.menu()[5].get();
        fullScreen->sendAction();
        on.host.advance(0.1);
        EXPECT_TRUE(on.navigation->isNavigationBarHidden());
        EXPECT_EQ(on.grid()->headerRowHeight(), 0);
        EXPECT_EQ(on.grid()->headerColumnWidth(), 0);
        EXPECT_GE(on.sheet->worksheetScrollView()->frame().size.height, gridBefore.size.height);
        fullScreen->sendAction();
        on.host.advance(0.1);
        EXPECT_FALSE(on.navigation->isNavigationBarHidden());
        EXPECT_EQ(on.grid()->headerRowHeight(), 20);
        EXPECT_EQ(on.grid()->headerColumnWidth(), 30);
        EXPECT_EQ(on.sheet->worksheetScrollView()->frame().size.height, gridBefore.size.height);
    }
}

// The scripted session: B2:D4 through the menus (phone) or the strip (tablet), saved, and read
// back by openpyxl.
TEST_F(WorkSheetBars, FormattingSessionSavedAndReadBack) {
    if (!HavePythonModule("openpyxl")) GTEST_SKIP() << "python3-openpyxl is not installed";
    for (bool tablet : {false, true}) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        BarsEditor on(tablet ? HeadlessHost::kTabletSize : HeadlessHost::kPhoneSize);
        on.select(1, 1, 3, 3);
        const size_t borders = 9, format = 1;
        // Each set twice: thin then medium; the frame last, over the all-borders' edges.
        for (const char* set : {"Left Border", "Right Border", "Top Border", "Bottom Border", "All Borders"}) {
            on.menuEntry(borders, set);
            on.menuEntry(borders, set);
        }
        on.menuEntry(borders, "No Borders");
        on.menuEntry(borders, "Outer Borders");
        on.menuEntry(borders, "Outer Borders");
        on.menuEntry(format, "Bold");
        on.menuEntry(format, "Italic");
        on.menuEntry(format, "Left Align");
        on.menuEntry(format, "Middle Align");
        on.select(1, 3, 3, 1);
        on.menuEntry(format, "Right Align");
        on.select(1, 1, 3, 3);
        if (tablet) {
            on.segment(4, 2);
            ASSERT_NE(on.editor->popOverController(), nullptr);
            EXPECT_EQ(on.editor->popoverSegmentIndex(), 2);
            on.sheet->propertiesChangedInPageableFillChooserView(0xFF0000FFu);
            EXPECT_EQ(on.editor->popOverController(), nullptr);
            on.segment(4, 3);
            on.sheet->propertiesChangedInPageableFillChooserView(0x00FF00FFu);
            on.segment(2, 0);
            auto* navigation = cast<UINavigationController>(on.editor->popOverController()->contentViewController());
            auto* picker = cast<FontPicker>(navigation->topViewController()->view());
            picker->SetSelectedFontName(String::literal(u"Courier New").get());
            picker->SetSelectedFontSize(14);
            on.sheet->fontChanged();
        } else {
            on.menuEntry(format, "Font Style");
            auto* picker = cast<FontPicker>(on.sheet->mainView()->viewWithTag(WorkSheetViewController::kFontPickerTag));
            ASSERT_NE(picker, nullptr);
            picker->SetSelectedFontName(String::literal(u"Courier New").get());
            picker->SetSelectedFontSize(14);
            on.editor->doneButton()->sendAction();
        }
        on.menuEntry(0, "Save");
        EXPECT_FALSE(on.sheet->IsDirty());

        const std::string script = FixturePath("sheet-editor/check_format_book.py");
        ToolRun run =
            RunPythonChecker("'" + script + "' '" + on.item->filename()->toUTF8() + "' Entries B2:D4 A1:A1 E5:E5");
        ASSERT_EQ(run.status, 0) << run.output;
        const std::vector<std::vector<std::string>> got = checkerRows(run.output);
        ASSERT_EQ(got.size(), 11u) << run.output;
        const std::string textColour = tablet ? "FFFF0000" : "-";
        const std::string fill = tablet ? "FF00FF00" : "-";
        for (size_t i = 0; i < 9; ++i) {
            const int32_t row = int32_t(i / 3), col = int32_t(i % 3);
            const std::string cell = std::string(1, char('B' + col)) + std::to_string(row + 2);
            const std::string left = col == 0 ? "medium" : "-", right = col == 2 ? "medium" : "-";
            const std::string top = row == 0 ? "medium" : "-", bottom = row == 2 ? "medium" : "-";
            const std::string align = col == 2 ? "right" : "center";
            const std::vector<std::string>& f = got[i];
            ASSERT_EQ(f.size(), 12u) << run.output;
            EXPECT_EQ(f[0], cell);
            EXPECT_EQ(f[1], "1") << f[0];
            EXPECT_EQ(f[2], "1") << f[0];
            EXPECT_EQ(f[3], "Courier New") << f[0];
            EXPECT_EQ(f[4], "14") << f[0];
            if (tablet) EXPECT_EQ(f[5], textColour) << f[0];
            EXPECT_EQ(f[6], fill) << f[0];
            EXPECT_EQ(f[7], left) << f[0];
            EXPECT_EQ(f[8], right) << f[0];
            EXPECT_EQ(f[9], top) << f[0];
            EXPECT_EQ(f[10], bottom) << f[0];
            EXPECT_EQ(f[11], align) << f[0];
        }
        // LibreOffice reads the same styles: its flat export's automatic styles of the cells.
        const ToolRun flat =
            RunPythonChecker("'" + script + "' --fods '" + on.item->filename()->toUTF8() + "' Entries B2 C3 D4");
        if (flat.status != kToolMissing) {
            ASSERT_EQ(flat.status, 0) << flat.output;
            const std::vector<std::vector<std::string>> cellsRead = checkerRows(flat.output);
            ASSERT_EQ(cellsRead.size(), 3u) << flat.output;
            for (const std::vector<std::string>& f : cellsRead) {
                ASSERT_EQ(f.size(), 10u) << flat.output;
                EXPECT_EQ(f[1], "bold") << f[0];
                EXPECT_EQ(f[2], "italic") << f[0];
                EXPECT_EQ(f[3], "Courier New") << f[0];
                EXPECT_EQ(f[4], "14pt") << f[0];
            }
            EXPECT_EQ(cellsRead[0][5], "center");
            EXPECT_EQ(cellsRead[2][5], "end");
            // B2 has the medium left and top edges, D4 the right and bottom ones, C3 none (a style
            // with no border says "none" or nothing).
            auto noBorder = [](const std::string& side) { return side == "none" || side == "-"; };
            EXPECT_FALSE(noBorder(cellsRead[0][6]));
            EXPECT_EQ(cellsRead[0][6], cellsRead[0][8]);
            EXPECT_TRUE(noBorder(cellsRead[0][7]));
            EXPECT_EQ(cellsRead[2][7], cellsRead[0][6]);
            EXPECT_EQ(cellsRead[2][9], cellsRead[0][6]);
            for (size_t side = 6; side < 10; ++side) EXPECT_TRUE(noBorder(cellsRead[1][side])) << side;
        }
        for (size_t i = 9; i < 11; ++i) {
            const std::vector<std::string>& f = got[i];
            ASSERT_EQ(f.size(), 12u) << run.output;
            EXPECT_EQ(f[1], "0") << f[0];
            EXPECT_EQ(f[7], "-") << f[0];
            EXPECT_EQ(f[6], "-") << f[0];
        }
    }
}

// The PDFs the tablet editor's print control writes into the folder once `use` has set the
// editor up, with one cell selected: the grid prints every sheet (a wider selection prints only
// itself).
std::vector<std::string> pdfsThePrintControlWrites(const TemporaryFolder& out,
                                                   const std::function<void(BarsEditor&)>& use) {
    UIPrintInteractionController::setPrintHost(UIPrintInteractionController::printHostWritingInto(out.path().string()));
    {
        BarsEditor on(HeadlessHost::kTabletSize);
        const std::vector<Ref<UIBarButtonItem>> items = on.strip();
        EXPECT_TRUE(UIPrintInteractionController::isPrintingAvailable());
        EXPECT_GT(items.size(), size_t(WorkSheetViewController::kPrintBarItem));
        use(on);
        on.select(0, 0, 1, 1);
        on.segment(WorkSheetViewController::kPrintBarItem, 0);
        on.host.advance(1);
    }
    UIPrintInteractionController::setPrintHost(nullptr);
    std::vector<std::string> pdfs;
    for (const auto& entry : std::filesystem::directory_iterator(out.path()))
        if (entry.path().extension() == ".pdf") pdfs.push_back(entry.path().string());
    return pdfs;
}

// The tablet's print control hands the grid to the print panel, whose job arrives as a PDF; it
// holds what `tessary convert` prints of the saved book, page for page (where the program is
// built beside the tests, or named by TSR_TESSARY).
TEST_F(WorkSheetBars, PrintControlWritesThePDF) {
    if (!HaveCommand("pdftotext") || !HaveCommand("pdfinfo")) GTEST_SKIP() << "poppler-utils is not installed";
    TemporaryFolder out;
    const std::string saved = out.native("saved.xlsx");
    const std::vector<std::string> pdfs = pdfsThePrintControlWrites(out, [&](BarsEditor& on) {
        on.select(1, 1, 3, 3);
        on.segment(4, 0);
        on.menuEntry(9, "All Borders");
        on.menuEntry(0, "Save");
        std::filesystem::copy_file(on.item->filename()->toUTF8(), saved);
    });
    ASSERT_EQ(pdfs.size(), 1u);
    const std::string pages = PDFInfoField(PDFInfoOf(pdfs[0]), "Pages");
    EXPECT_NE(pages, "0");
    const std::string text = RunShell("pdftotext -layout '" + pdfs[0] + "' -").output;
    EXPECT_NE(text.find("2.5"), std::string::npos) << text;
    EXPECT_NE(text.find("second"), std::string::npos) << text;

    const char* named = std::getenv("TSR_TESSARY");
    const std::string tessary = named ? named : std::string(TSR_BINARY_DIR) + "/cli/tessary";
    if (!HaveProgram(tessary)) return;
    const std::string converted = out.native("converted.pdf");
    const ToolRun run = RunShell("'" + tessary + "' convert '" + saved + "' '" + converted + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(PDFInfoField(PDFInfoOf(converted), "Pages"), pages);
    EXPECT_EQ(RunShell("pdftotext -layout '" + converted + "' -").output, text);
}

// The print control's pages show what the sheet's file asks of them: its headings and its header,
// whose file field names the document open in the editor.
TEST_F(WorkSheetBars, PrintedPagesShowTheFilesHeadingsAndHeader) {
    if (!HaveCommand("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
    TemporaryFolder out;
    const std::vector<std::string> pdfs = pdfsThePrintControlWrites(out, [](BarsEditor& on) {
        Worksheet::PagePrint print;
        print.headings = true;
        print.header = u"&Lnamed &F&Rsheet &A";
        on.worksheet()->SetPagePrint_(print);
    });
    ASSERT_EQ(pdfs.size(), 1u);
    const std::string text = RunShell("pdftotext -f 1 -l 1 '" + pdfs[0] + "' -").output;
    EXPECT_NE(text.find("named openpyxl"), std::string::npos) << text;
    EXPECT_NE(text.find("sheet "), std::string::npos) << text;
    // The column letters over the printed columns.
    std::istringstream words(text);
    std::vector<std::string> all;
    for (std::string word; words >> word;) all.push_back(word);
    for (const char* heading : {"A", "B", "1", "2"})
        EXPECT_NE(std::find(all.begin(), all.end(), heading), all.end()) << heading << "\n" << text;
}

// A page that cannot hold its cells' text is neither printed nor exported in part: the print
// control's job reaches no host, the PDF export writes nothing, and each says why in an alert.
// The grid's limit is lowered to a few characters so that the fixture's cells pass it.
TEST_F(WorkSheetBars, APageOverItsTextLimitIsNotPrintedAndSaysWhy) {
    TemporaryFolder out;
    UIPrintInteractionController::setPrintHost(UIPrintInteractionController::printHostWritingInto(out.path().string()));
    const auto pdfsIn = [](const TemporaryFolder& folder) {
        size_t found = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            found += entry.path().extension() == ".pdf";
        return found;
    };
    const auto expectRefusal = [](const char* what) {
        const std::vector<Ref<UIAlertView>> alerts = UIAlertView::takeShownAlerts();
        ASSERT_EQ(alerts.size(), 1u) << what;
        EXPECT_EQ(alerts[0]->title()->toUTF8(), "Cannot print") << what;
        EXPECT_EQ(alerts[0]->message()->toUTF8(),
                  "A page of this sheet would hold more than 16,000,000 characters of cell text, more than a page "
                  "can print.")
            << what;
    };
    {
        BarsEditor on(HeadlessHost::kTabletSize);
        on.select(0, 0, 1, 1);
        UIAlertView::takeShownAlerts();
        on.grid()->setPrintPageTextMost(3);
        on.segment(WorkSheetViewController::kPrintBarItem, 0);
        on.host.advance(1);
        EXPECT_EQ(pdfsIn(out), 0u) << "no part of the sheet reaches the host";
        expectRefusal("print");
        while (UIAlertView* alert = UIAlertView::currentAlert()) alert->dismissWithClickedButtonIndex(0);

        const std::string exported = out.native("exported.pdf");
        EXPECT_FALSE(on.editor->saveInPDFFormat(String::fromUTF8(exported).get()));
        EXPECT_FALSE(std::filesystem::exists(exported));
        expectRefusal("export");
        while (UIAlertView* alert = UIAlertView::currentAlert()) alert->dismissWithClickedButtonIndex(0);

        // Within the limit the next print is whole again, and nothing is said.
        on.grid()->setPrintPageTextMost(GridView::kPrintPageTextMost);
        on.segment(WorkSheetViewController::kPrintBarItem, 0);
        on.host.advance(1);
        EXPECT_EQ(pdfsIn(out), 1u);
        EXPECT_TRUE(UIAlertView::takeShownAlerts().empty());
    }
    UIPrintInteractionController::setPrintHost(nullptr);
}

// By touch on the phone: the formatting button opens its sub-menu above the strip, and a tap on
// "Bold" there makes the selection bold about a quarter of a second later, not at once.
TEST_F(WorkSheetBars, SubMenuByTouch) {
    BarsEditor on(HeadlessHost::kPhoneSize);
    on.select(1, 1, 2, 2);
    auto* strip = cast<MenuToolbar>(on.sheet->toolBarView());
    ASSERT_NE(strip, nullptr);
    const std::vector<UIView*> buttons = strip->GetPrimaryToolbar()->itemViews();
    ASSERT_GE(buttons.size(), 2u);
    on.tap(BarsEditor::centre(buttons[1]));  // the formatting menu, after the save entry
    on.host.runUntilIdle();
    PopupMenuView* popup = strip->openPopup();
    ASSERT_NE(popup, nullptr);
    // The entry's place, found through the popup's own hit test.
    std::optional<Point> bold;
    const Rect box = popup->bounds();
    for (double y = box.origin.y + 2; y < box.origin.y + box.size.height && !bold; y += 4)
        for (double x = box.origin.x + 2; x < box.origin.x + box.size.width && !bold; x += 4)
            if (MenuItem* item = popup->menuItemFromPoint({x, y}); item && barText(item->label()) == "Bold")
                bold = popup->convertPointToView({x, y}, nullptr);
    ASSERT_TRUE(bold.has_value());
    on.host.tap(*bold);
    bool value = true;
    on.cells()->GetCellBoldAtRegionBold(GridRegionMake(1, 1, 2, 2, false, false), &value);
    EXPECT_FALSE(value);
    on.host.advance(0.3);
    EXPECT_TRUE(on.cells()->GetCellBoldAtRegionBold(GridRegionMake(1, 1, 2, 2, false, false), &value));
    EXPECT_TRUE(value);
}
