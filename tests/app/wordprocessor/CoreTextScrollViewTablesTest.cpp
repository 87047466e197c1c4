// The document view's tables on the headless host, over tables made by python-docx (fixed,
// automatic and percentage widths, merged cells): the overlay shown over a tapped table, column
// widths and row heights dragged and refused, rows and columns added and removed from the
// overlay with merged cells kept whole, and the whole table selected.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "app/wordprocessor/view/TableSelectionOverlayView.h"
#include "app/wordprocessor/view/TrackChangesViewContainer.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Table1.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/app/wordprocessor/DocViewTestSupport.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

struct TablesView {
    HeadlessHost host;
    Ref<Document1> document;
    Ref<CoreTextScrollView> view;
    testing::ScriptedDocViewOwner owner;

    TablesView() {
        const Ref<String> path = String::fromUTF8(testing::FixturePath("docview/tables/tables.docx"));
        document = DOCXReaderWriter::DocumentFromDOCXFile(path.get(), nullptr, nullptr);
        view = make<CoreTextScrollView>(Rect{{0, 0}, HeadlessHost::kTabletSize});
        testing::BindDocViewToDocument(view.get(), document.get(), host, owner);
        host.runUntilIdle();
    }
    ~TablesView() { view->removeFromSuperview(); }
    uint32_t find(const std::u16string& what) const {
        std::u16string all;
        for (uint32_t i = 0; i < document->GetGlyphLength(); ++i) all.push_back(document->GetCharacterAtOffset(i));
        return uint32_t(all.find(what));
    }
    bool holds(const std::u16string& what) const { return find(what) != uint32_t(std::u16string::npos); }
    // Selects the table holding the text, as a tap into it does, and answers its overlay.
    TableSelectionOverlayView* select(const std::u16string& cellText) {
        Ref<DocumentPosition> at = document->newOffsetPosition(find(cellText));
        CoreTextPageInfo* page = view->documentInfo()->GetPageContainingDocumentPosition(at.get(), false);
        EXPECT_TRUE(page);
        if (!page) return nullptr;
        view->selectTable(page->GetTableFrameFromDocumentPosition(at.get(), true), at.get());
        host.runUntilIdle();
        return view->tableSelectionOverlay();
    }
    Table1* table(TableSelectionOverlayView* overlay) const {
        return overlay && overlay->table() ? overlay->table()->table() : nullptr;
    }
    std::vector<int> twips(Table1* t) const {
        std::vector<int> widths;
        for (uint32_t c = 0; t && c < t->GetColumnCount(); ++c) widths.push_back(t->GetColumnWidthTWIPS(c));
        return widths;
    }
    // A point of the overlay in the window.
    Point inWindow(TableSelectionOverlayView* overlay, Point p) const {
        return overlay->convertPointToView(p, nullptr);
    }
};

TEST(CoreTextScrollViewTables, SelectingATableShowsItsOverlayAroundIt) {
    TablesView s;
    TableSelectionOverlayView* overlay = s.select(u"F00");
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(s.view->TableSelectionOverlayVisible());
    EXPECT_EQ(overlay->delegate(), s.view.get());
    EXPECT_TRUE(overlay->canResizeRowsAndColumns());
    // 25 points larger than the table on every side.
    const Rect table = s.view->TextRectToPixelRect(overlay->table()->GetRect());
    EXPECT_NEAR(overlay->frame().size.width, table.size.width + 50, 0.01);
    EXPECT_NEAR(overlay->frame().size.height, table.size.height + 50, 0.01);
    EXPECT_EQ(overlay->GetNumberOfColumns(), 3);
    EXPECT_EQ(overlay->GetNumberOfRows(), 3);
    // Selecting another table replaces the overlay; deselecting removes it once the fade ends.
    TableSelectionOverlayView* other = s.select(u"A00");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->GetNumberOfRows(), 2);
    s.view->deselectSelectedTable(true);
    EXPECT_TRUE(s.view->TableSelectionOverlayVisible());  // still fading
    s.host.advance(1);
    EXPECT_FALSE(s.view->tableSelectionOverlay());
}

TEST(CoreTextScrollViewTables, SetWidthRefusesWhatTheTableCannotTake) {
    struct Case {
        const char* what;
        const char16_t* cell;
        int32_t column;
        double inches;  // the width asked for
        bool accepted;
    } cases[] = {
        {"middle column half an inch wider", u"F00", 1, 2.5, true},
        {"a width under a tenth of an inch", u"F00", 1, 0.09, false},
        {"the neighbour squeezed under a tenth", u"F00", 1, 3.95, false},
        {"last column of cells without widths", u"A00", 2, 1.0, false},
        {"a width that is not a number", u"F00", 1, std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const Case& c : cases) {
        TablesView s;
        TableSelectionOverlayView* overlay = s.select(c.cell);
        ASSERT_TRUE(overlay) << c.what;
        Table1* t = s.table(overlay);
        const std::vector<int> before = s.twips(t);
        const float points = s.view->LogicalUnitToUnit(c.inches);
        EXPECT_EQ(s.view->SetWidth(std::isnan(c.inches) ? NAN : points, c.column, overlay), c.accepted) << c.what;
        const std::vector<int> after = s.twips(t);
        if (!c.accepted) {
            EXPECT_EQ(after, before) << c.what;
            continue;
        }
        ASSERT_EQ(after.size(), before.size());
        EXPECT_NEAR(after[1], before[1] + 720, 1) << c.what;
        EXPECT_NEAR(after[2], before[2] - 720, 1) << c.what;
        EXPECT_NEAR(after[0] + after[1] + after[2], before[0] + before[1] + before[2], 1) << c.what;
    }
}

TEST(CoreTextScrollViewTables, LastColumnStopsAtTheTablesMaximumWidth) {
    TablesView s;
    TableSelectionOverlayView* overlay = s.select(u"F00");
    Table1* t = s.table(overlay);
    ASSERT_TRUE(t);
    const double max = t->GetMaxWidth();
    ASSERT_GT(max, 5.0);
    // The table fills the width between the margins; its last column first gives up an inch.
    EXPECT_TRUE(s.view->SetWidth(s.view->LogicalUnitToUnit(t->GetColumnWidth(2) - 1), 2, overlay));
    EXPECT_NEAR(s.twips(t)[2] + s.twips(t)[0] + s.twips(t)[1], max * 1440 - 1440, 2);
    EXPECT_TRUE(s.view->SetWidth(s.view->LogicalUnitToUnit(9), 2, overlay));
    const std::vector<int> widths = s.twips(t);
    EXPECT_NEAR(widths[0] + widths[1] + widths[2], max * 1440, 2);
    // Already at the maximum: asking for more changes nothing.
    EXPECT_FALSE(s.view->SetWidth(s.view->LogicalUnitToUnit(9), 2, overlay));
}

TEST(CoreTextScrollViewTables, PercentageWidthsTurnAbsoluteAtTheFirstResize) {
    TablesView s;
    TableSelectionOverlayView* overlay = s.select(u"P00");
    Table1* t = s.table(overlay);
    ASSERT_TRUE(t);
    auto* first = cast<TableCell1>(t->GetRow(0)->GetObject(0));
    auto* second = cast<TableCell1>(t->GetRow(0)->GetObject(1));
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first->GetWidthIsPercentage());
    const double tableInches = overlay->table()->GetRect().size.width / 72.0;
    s.view->MakeTableCellWidthsAbsolute(overlay->table());
    EXPECT_FALSE(first->GetWidthIsPercentage());
    EXPECT_TRUE(first->GetWidthSpecified());
    EXPECT_NEAR(first->GetWidth(), 0.3 * tableInches, 1.0 / 1440);
    EXPECT_NEAR(second->GetWidth(), 0.7 * tableInches, 1.0 / 1440);
}

TEST(CoreTextScrollViewTables, DraggingAColumnAndARowOnTheHost) {
    TablesView s;
    TableSelectionOverlayView* overlay = s.select(u"F00");
    Table1* t = s.table(overlay);
    ASSERT_TRUE(t);
    const std::vector<int> before = s.twips(t);
    // The top track over the middle column selects it; its right part is the grip.
    const float middleLeft = overlay->XFromCol(1), middleRight = overlay->XFromCol(2);
    s.host.tap(s.inWindow(overlay, {(middleLeft + middleRight) / 2, 10}));
    s.host.advance(1);
    ASSERT_TRUE(overlay->IsColumnSelected());
    const float half = s.view->LogicalUnitToUnit(0.5);
    const Point grip = s.inWindow(overlay, {middleRight - 3, 10});
    s.host.drag(grip, {grip.x + half, grip.y}, 6, 0.3);
    s.host.advance(1);
    std::vector<int> after = s.twips(t);
    EXPECT_NEAR(after[1], before[1] + 720, 1);
    EXPECT_NEAR(after[2], before[2] - 720, 1);

    // The left track beside the second row selects it; its lower part drags its height.
    overlay = s.view->tableSelectionOverlay();
    const float top = overlay->YFromRow(1), bottom = overlay->YFromRow(2);
    s.host.tap(s.inWindow(overlay, {10, (top + bottom) / 2}));
    s.host.advance(1);
    ASSERT_TRUE(overlay->IsRowSelected());
    const float rowHeight = bottom - top;
    const Point rowGrip = s.inWindow(overlay, {10, bottom - 2});
    s.host.drag(rowGrip, {rowGrip.x, rowGrip.y + 12}, 4, 0.2);
    s.host.advance(1);
    TableRow1* row = t->GetRow(1);
    EXPECT_TRUE(row->GetHeightSpecified());
    EXPECT_TRUE(row->GetHeightExact());
    EXPECT_NEAR(row->GetHeight(), s.view->UnitToLogicalUnit(rowHeight + 12), 1.0 / 1440);
    EXPECT_TRUE(s.view->isScrollEnabled());
}

TEST(CoreTextScrollViewTables, RowsAndColumnsAddedAndRemovedKeepMergedCellsWhole) {
    TablesView s;
    TableSelectionOverlayView* overlay = s.select(u"M00");
    Table1* t = s.table(overlay);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->GetColumnCount(), 3u);
    s.view->columnAddedFromtableSelectorOverlayView(overlay);
    s.view->columnAddedFromtableSelectorOverlayView(overlay);
    s.view->rowAddedFromtableSelectorOverlayView(overlay);
    EXPECT_EQ(t->GetColumnCount(), 5u);
    EXPECT_EQ(t->GetRowCount(), 4u);
    EXPECT_EQ(overlay->table()->rows().size(), 4u);
    // Down to one column: the merged cell of the middle row shrinks with the grid.
    for (int i = 0; i < 4; ++i) s.view->lastColumnDeletedFromtableSelectorOverlayView(overlay);
    EXPECT_EQ(t->GetColumnCount(), 1u);
    for (uint32_t r = 0; r < t->GetRowCount(); ++r) {
        TableRow1* row = t->GetRow(r);
        ASSERT_EQ(row->GetObjectCount(), 1u) << r;
        EXPECT_EQ(cast<TableCell1>(row->GetObject(0))->GetColSpan(), 1u) << r;
    }
    EXPECT_TRUE(s.holds(u"M00"));
    // Taking the last column takes the table.
    s.view->lastColumnDeletedFromtableSelectorOverlayView(overlay);
    EXPECT_FALSE(s.holds(u"M00"));
    EXPECT_TRUE(s.holds(u"End"));
}

TEST(CoreTextScrollViewTables, RemovingTheLastRowRemovesTheTable) {
    TablesView s;
    TableSelectionOverlayView* overlay = s.select(u"A00");
    ASSERT_TRUE(overlay);
    s.view->lastRowDeletedFromtableSelectorOverlayView(overlay);
    EXPECT_TRUE(s.holds(u"A00"));
    EXPECT_FALSE(s.holds(u"A10"));
    s.view->lastRowDeletedFromtableSelectorOverlayView(overlay);
    EXPECT_FALSE(s.holds(u"A00"));
    EXPECT_TRUE(s.holds(u"Automatic"));
    EXPECT_TRUE(s.holds(u"Percentages"));
}

// The edit menu's Delete over a selected table deletes it and takes its overlay away with it: no
// overlay is left behind in the view, hidden, and the next table tapped shows its own.
TEST(CoreTextScrollViewTables, DeletingTheSelectedTableLeavesNoOverlayBehind) {
    TablesView s;
    TableSelectionOverlayView* overlay = s.select(u"F00");
    ASSERT_TRUE(overlay);
    s.host.tap(s.inWindow(overlay, {10, 10}));  // the corner: the whole table
    s.view->delete_(nullptr);
    s.host.advance(1);
    EXPECT_FALSE(s.holds(u"F00"));
    EXPECT_EQ(s.view->tableSelectionOverlay(), nullptr);
    EXPECT_FALSE(s.view->TableSelectionOverlayVisible());
    TableSelectionOverlayView* next = s.select(u"A00");
    ASSERT_TRUE(next);
    EXPECT_TRUE(s.view->TableSelectionOverlayVisible());
    EXPECT_FALSE(next->isHidden());
    EXPECT_EQ(next->GetNumberOfRows(), 2);
}

TEST(CoreTextScrollViewTables, CornerButtonSelectsTheWholeTable) {
    TablesView s;
    TableSelectionOverlayView* overlay = s.select(u"F00");
    Table1* t = s.table(overlay);
    ASSERT_TRUE(t);
    s.host.tap(s.inWindow(overlay, {10, 10}));
    const DocumentRange* range = s.view->documentInfo()->GetSelectionRange();
    ASSERT_TRUE(range);
    EXPECT_EQ(range->GetStart()->GetGlyphOffset(), t->GetGlyphOffset());
    EXPECT_EQ(range->GetEnd()->GetGlyphOffset(), t->GetGlyphOffset() + t->GetGlyphLength());
    EXPECT_FALSE(overlay->IsCellSelected());
}

}  // namespace
}  // namespace tsr

namespace tsr {
namespace {

// Comments panels: each switch on replaces the panel of every page view, off removes them.
TEST(CoreTextScrollViewReview, CommentsPanelsOnePerPageView) {
    TablesView s;
    auto panels = [&] {
        size_t n = 0;
        for (uint32_t slot = 0; slot < s.view->GetNumberOfCoreTextViews(); ++slot)
            if (CoreTextPageView* page = s.view->pageViewInSlot(slot))
                for (const Ref<UIView>& sub : page->subviews()) n += sub->tag() == TrackChangesViewContainer::kTag;
        return n;
    };
    size_t pageViews = 0;
    for (uint32_t slot = 0; slot < s.view->GetNumberOfCoreTextViews(); ++slot)
        pageViews += s.view->pageViewInSlot(slot) != nullptr;
    ASSERT_GT(pageViews, 0u);
    s.view->SetShowTrackChangesMarkup(true);
    s.view->SetShowTrackChangesMarkup(true);
    EXPECT_TRUE(s.view->GetShowCommentsPanel());
    EXPECT_TRUE(s.view->GetShowTrackChangesMarkup());
    EXPECT_EQ(panels(), pageViews);
    s.view->SetShowTrackChangesMarkup(false);
    EXPECT_FALSE(s.view->GetShowCommentsPanel());
    EXPECT_EQ(panels(), 0u);
}

}  // namespace
}  // namespace tsr
