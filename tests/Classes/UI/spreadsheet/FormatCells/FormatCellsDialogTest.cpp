// The Format Cells dialog on the headless phone: the tri-state values and their segments, the
// Type page's rows per number type and its choosers, the Size page's dirty flags, and what Save
// and Cancel write back to a sheet through the grid controller.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/UI/spreadsheet/FormatCells/FormatCellTabController.h"
#include "Classes/UI/spreadsheet/FormatCells/ValueOb.h"
#include "Classes/UI/spreadsheet/GridController.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "tests/Classes/UI/spreadsheet/FormatCells/FormatCellsHarness.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

struct FormatCellsBook {
    Ref<Workbook> book = make<Workbook>();
    Ref<GridController> controller = make<GridController>();
    Worksheet* sheet = nullptr;
    FormatCellsBook() {
        Ref<Worksheet> created = book->CreateEmptyWorksheet(String::literal(u"S"));
        created->SetAllRowHeights(20);
        created->SetAllColWidths(80);
        controller->setWorkbook(book.get());
        sheet = controller->currentWorksheet();
    }
};

GridRegion formatCellsRange(int32_t row, int32_t col, int32_t rows, int32_t cols) {
    return GridRegionMake(row, col, rows, cols, false, false);
}

std::string formatCellsText(const String* text) { return text ? text->toUTF8() : std::string("<none>"); }

}  // namespace

TEST(ValueOb, ValuesAndSegmentsMapBothWays) {
    struct Case {
        const char* name;
        int32_t value;
        bool indeterminate;
        int32_t segment, valueOrIndeterminate;
    };
    const Case shown[] = {
        {"yes", 1, false, 0, 1},
        {"any non-zero is yes", 7, false, 0, 7},
        {"no", 0, false, 1, 0},
        {"undecided", 5, true, -1, -1},
    };
    for (const Case& c : shown) {
        SCOPED_TRACE(c.name);
        ValueOb v;
        v.setValue(c.value);
        v.setBIndeterminate(c.indeterminate);
        EXPECT_EQ(v.segmentIndex(), c.segment);
        EXPECT_EQ(v.valueOrIndeterminate(), c.valueOrIndeterminate);
    }
    struct Back {
        int32_t segment;
        bool indeterminate;
        int32_t value;
    };
    // From a value of 5, decided.
    const Back picked[] = {{0, false, 1}, {1, false, 0}, {2, false, 0}, {-1, true, 5}};
    for (const Back& b : picked) {
        SCOPED_TRACE(b.segment);
        ValueOb v(5);
        v.setValueFromSegmentIndex(b.segment);
        EXPECT_EQ(v.bIndeterminate(), b.indeterminate);
        EXPECT_EQ(v.value(), b.value);
    }
    ValueOb fresh;
    EXPECT_EQ(fresh.valueOrIndeterminate(), 0);
    EXPECT_EQ(fresh.segmentIndex(), 1);
    fresh.setBIndeterminate(true);
    fresh.setValue(7);
    EXPECT_FALSE(fresh.bIndeterminate());
}

TEST(FormatCellAlign, HorizontalSegmentsAgainstTheModelCoding) {
    const int32_t segmentOfValue[] = {0, 2, 3, 1};
    for (int32_t value = 0; value < 4; ++value) {
        EXPECT_EQ(FormatCellAlign::segmentIndexFromHAlign(value), segmentOfValue[value]);
        EXPECT_EQ(FormatCellAlign::HAlignValueFromSegmentIndex(segmentOfValue[value]), value);
    }
    EXPECT_EQ(FormatCellAlign::segmentIndexFromHAlign(-1), -1);
    EXPECT_EQ(FormatCellAlign::segmentIndexFromHAlign(4), -1);
    EXPECT_EQ(FormatCellAlign::HAlignValueFromSegmentIndex(-1), 0);
}

// The Type tab shows the options of each number type, row by row, under its header.
TEST(FormatCellType, RowsShownPerNumberType) {
    struct Case {
        int32_t type;
        std::string typeName, header;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {0, "General", "", {}},
        {1, "Number", "Number options", {"Decimal places", "Negative numbers", "Use 1000 separator"}},
        {2,
         "Currency",
         "Currency options",
         {"Decimal places", "Negative numbers", "Currency Symbol", "Symbol", "Use 1000 separator"}},
        {3, "Date", "Date options", {"Format"}},
        {4, "Time", "Time options", {"Format"}},
        {5, "Date / Time", "", {"Date Format", "Time Format"}},
        {6, "Percentage", "Percentage options", {"Decimal places"}},
        {7, "Text", "", {}},
        {-3, "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        FormatCellsBook on;
        FormatCellsScreen screen(on.controller.get(), formatCellsRange(0, 0, 1, 1));
        FormatCellType* page = screen.dialog->formatCellTypePage();
        page->setCellType(c.type);
        screen.tapTab(1);
        UITableView* table = page->myTableView();
        ASSERT_TRUE(table);
        table->reloadData();
        screen.host.runUntilIdle();
        EXPECT_EQ(formatCellsText(table->cellForRowAtIndexPath({0, 0})->detailText()), c.typeName);
        const bool options = !c.rows.empty();
        ASSERT_EQ(page->numberOfSectionsInTableView(table), options ? 2 : 1);
        if (!options) continue;
        EXPECT_EQ(formatCellsText(page->tableViewTitleForHeaderInSection(table, 1).get()), c.header);
        std::vector<std::string> titles;
        for (int32_t r = 0; r < page->tableViewNumberOfRowsInSection(table, 1); ++r)
            titles.push_back(formatCellsText(page->tableViewCellForRowAtIndexPath(table, {1, r})->text()));
        EXPECT_EQ(titles, c.rows);
    }
}

// The negative-number chooser sets all three flags from its pick, and a mixed flag leaves the
// sample empty and opens the chooser on no entry.
TEST(FormatCellType, NegativeChooserSetsTheThreeFlags) {
    FormatCellsBook on;
    on.controller->SetCellTypeAtRegionType(formatCellsRange(0, 0, 2, 1), 1);
    on.controller->SetCellRedNegativesAtRegionValue(formatCellsRange(0, 0, 1, 1), true);
    FormatCellsScreen screen(on.controller.get(), formatCellsRange(0, 0, 2, 1));
    FormatCellType* page = screen.dialog->formatCellTypePage();
    ASSERT_EQ(page->cellType(), 1);
    EXPECT_TRUE(page->showRedNegatives()->bIndeterminate());
    screen.tapTab(1);
    UITableView* table = page->myTableView();
    EXPECT_EQ(formatCellsText(table->cellForRowAtIndexPath({1, 1})->detailText()), "");
    screen.tapRow(table, {1, 1});
    GenericChooserViewController* chooser = screen.topChooser();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->value(), -1);
    screen.pickCode(2);
    EXPECT_EQ(screen.topChooser(), nullptr);
    EXPECT_EQ(page->GetNegativeFormatFromMembers(), 2);
    EXPECT_EQ(page->showRedNegatives()->valueOrIndeterminate(), 0);
    EXPECT_EQ(page->showNegativeSymbol()->valueOrIndeterminate(), 0);
    EXPECT_EQ(page->showBracketNegatives()->valueOrIndeterminate(), 1);
    EXPECT_EQ(formatCellsText(table->cellForRowAtIndexPath({1, 1})->detailText()), "(1234)");
}

// Picking a type shows its options at once; the date list has its twenty codes in order.
TEST(FormatCellType, TypeChooserChangesTheOptionsAndDateListOrder) {
    FormatCellsBook on;
    on.controller->SetCellTypeAtRegionType(formatCellsRange(0, 0, 1, 1), 1);
    on.controller->SetCellTypeAtRegionType(formatCellsRange(1, 0, 1, 1), 7);
    FormatCellsScreen screen(on.controller.get(), formatCellsRange(0, 0, 2, 1));
    FormatCellType* page = screen.dialog->formatCellTypePage();
    EXPECT_EQ(page->cellType(), -3);
    screen.tapTab(1);
    UITableView* table = page->myTableView();
    screen.tapRow(table, {0, 0});
    GenericChooserViewController* types = screen.topChooser();
    ASSERT_TRUE(types);
    EXPECT_EQ(types->selections().size(), 8u);
    screen.pickCode(5);
    EXPECT_EQ(page->cellType(), 5);
    EXPECT_EQ(table->numberOfSections(), 2);
    screen.tapRow(table, {1, 0});
    GenericChooserViewController* dates = screen.topChooser();
    ASSERT_TRUE(dates);
    std::vector<int32_t> codes;
    for (const Ref<SelectionObject>& item : dates->selections()) codes.push_back(item->value());
    EXPECT_EQ(codes, (std::vector<int32_t>{0, 1, 2, 4, 5, 11, 12, 13, 6, 15, 14, 16, 17, 3, 25, 10, 18, 19, 20, 21}));
    EXPECT_EQ(formatCellsText(dates->selections()[0]->description().get()), "Auto");
    screen.pickCode(4);
    EXPECT_EQ(page->dateFormat()->valueOrIndeterminate(), 4);
}

// A slider marks its size dirty only when moved; the value is whole and the text follows.
TEST(FormatCellSize, OnlyAMovedSliderIsDirty) {
    FormatCellsBook on;
    on.sheet->SetColWidths(0, 1, 300);
    FormatCellsScreen screen(on.controller.get(), formatCellsRange(0, 0, 1, 1));
    FormatCellSize* page = screen.dialog->formatCellSizePage();
    screen.tapTab(2);
    ASSERT_TRUE(page->widthSlider() && page->heightSlider());
    EXPECT_EQ(page->widthSlider()->value(), 250);
    EXPECT_EQ(formatCellsText(page->widthLabel()->text()), "Width: 250");
    EXPECT_FALSE(page->widthDirty());
    EXPECT_FALSE(page->heightDirty());
    screen.dragSlider(page->heightSlider(), 40);
    EXPECT_TRUE(page->heightDirty());
    EXPECT_FALSE(page->widthDirty());
    // Wherever the finger left it, up from the first row's 20 points.
    const int32_t height = page->cellHeight()->value();
    EXPECT_GT(height, 20);
    EXPECT_EQ(height, int32_t(page->heightSlider()->value()));
    EXPECT_EQ(formatCellsText(page->heightLabel()->text()), "Height: " + std::to_string(height));
    EXPECT_EQ(page->cellSizePreviewView()->height(), height);
    page->widthSlider()->setValue(80.9);
    page->widthChanged();
    EXPECT_EQ(page->cellWidth()->value(), 80);
    screen.tapBarButton(u"Save");
    EXPECT_EQ(on.sheet->GetColWidth(0), 80);
    EXPECT_EQ(on.sheet->GetRowHeight(0), height);
    EXPECT_EQ(on.sheet->GetRowHeight(1), 20);
}

// Save writes every decided value back, leaves mixed ones alone, and writes the three negative
// flags only together; Cancel writes nothing. Both send the exit action.
TEST(FormatCellTabController, SaveWritesDecidedValuesOnly) {
    FormatCellsBook on;
    const GridRegion both = formatCellsRange(0, 0, 2, 1), top = formatCellsRange(0, 0, 1, 1),
                     bottom = formatCellsRange(1, 0, 1, 1);
    on.controller->SetCellTypeAtRegionType(both, 1);
    on.controller->SetCellBoldAtRegionBold(top, true);
    on.controller->SetCellHAlignAtRegionValue(top, 2);
    on.controller->SetCellHAlignAtRegionValue(bottom, 3);
    on.controller->SetCellDecimalPlacesAtRegionValue(both, 3);
    on.controller->SetCellRedNegativesAtRegionValue(top, true);
    {
        FormatCellsScreen screen(on.controller.get(), both);
        EXPECT_EQ(screen.dialog->selectedIndex(), 0u);
        FormatCellStyle* style = screen.dialog->formatCellStylePage();
        EXPECT_EQ(style->boldSelectedIndex(), -1);
        ASSERT_TRUE(style->boldControl());
        EXPECT_EQ(style->boldControl()->selectedSegmentIndex(), -1);
        screen.tapSegment(style->italicControl(), 0);
        screen.tapTab(3);
        FormatCellAlign* align = screen.dialog->formatCellAlignPage();
        EXPECT_TRUE(align->horizAlign()->bIndeterminate());
        EXPECT_EQ(align->horizAlignControl()->selectedSegmentIndex(), -1);
        screen.tapSegment(align->vertAlignControl(), 0);
        screen.tapSegment(align->wrapTextControl(), 0);
        screen.tapBarButton(u"Save");
        EXPECT_EQ(screen.exits, 1);
        EXPECT_EQ(screen.editor->presentedViewController(), nullptr);
    }
    struct Cell {
        const GridRegion* at;
        bool bold;
        int32_t halign;
        bool red;
    };
    for (const Cell& c : {Cell{&top, true, 2, true}, Cell{&bottom, false, 3, false}}) {
        bool flag = !c.bold;
        on.controller->GetCellBoldAtRegionBold(*c.at, &flag);
        EXPECT_EQ(flag, c.bold);
        int32_t h = -5;
        on.controller->GetCellHAlignAtRegionValue(*c.at, &h);
        EXPECT_EQ(h, c.halign);
        flag = !c.red;
        on.controller->GetCellRedNegativesAtRegionValue(*c.at, &flag);
        EXPECT_EQ(flag, c.red);
    }
    bool italic = false, wrap = false;
    int32_t valign = -5, places = -5, type = -5;
    EXPECT_TRUE(on.controller->GetCellItalicAtRegionItalic(both, &italic) && italic);
    EXPECT_TRUE(on.controller->GetCellsWrapAtRegionValue(both, &wrap) && wrap);
    EXPECT_TRUE(on.controller->GetCellVAlignAtRegionValue(both, &valign));
    EXPECT_EQ(valign, 0);
    EXPECT_TRUE(on.controller->GetCellDecimalPlacesAtRegionValue(both, &places));
    EXPECT_EQ(places, 3);
    EXPECT_TRUE(on.controller->GetCellTypeAtRegionType(both, &type));
    EXPECT_EQ(type, 1);
    EXPECT_EQ(on.sheet->GetColWidth(0), 80);

    FormatCellsScreen again(on.controller.get(), both);
    again.tapSegment(again.dialog->formatCellStylePage()->boldControl(), 0);
    again.tapTab(1);
    again.tapRow(again.dialog->formatCellTypePage()->myTableView(), {0, 0});
    again.pickCode(6);
    again.tapBarButton(u"Cancel");
    EXPECT_EQ(again.exits, 1);
    EXPECT_EQ(again.editor->presentedViewController(), nullptr);
    bool bold = true;
    EXPECT_FALSE(on.controller->GetCellBoldAtRegionBold(both, &bold));
    EXPECT_TRUE(on.controller->GetCellTypeAtRegionType(both, &type));
    EXPECT_EQ(type, 1);
}

// The Style page's colour rows push the colour chooser, the same one the second time; coming
// back shows the colour in the swatch and Save writes it.
TEST(FormatCellStyle, ColourChooserRoundTrip) {
    FormatCellsBook on;
    const GridRegion both = formatCellsRange(0, 0, 2, 1);
    on.controller->SetCellBackgroundColorAtRegionColor(formatCellsRange(0, 0, 1, 1), 0x00FF00FF);
    FormatCellsScreen screen(on.controller.get(), both);
    FormatCellStyle* style = screen.dialog->formatCellStylePage();
    EXPECT_EQ(style->backgroundColor(), 0u);
    screen.tapRow(style->myTableView(), {1, 0});
    ColorChooserViewController* chooser = style->backgroundColorViewController();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(screen.shownNavigation()->topViewController(), chooser);
    chooser->setColor(0xFF0000FF);
    screen.tapBack();
    EXPECT_EQ(style->backgroundColor(), 0xFF0000FFu);
    screen.tapRow(style->myTableView(), {1, 0});
    EXPECT_EQ(style->backgroundColorViewController(), chooser);
    EXPECT_EQ(chooser->color(), 0xFF0000FFu);
    screen.tapBack();
    screen.tapBarButton(u"Save");
    uint32_t color = 0;
    EXPECT_TRUE(on.controller->GetCellBackgroundColorAtRegionColor(both, &color));
    EXPECT_EQ(color, 0xFF0000FFu);
}
