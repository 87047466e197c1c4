// Drawing tables: raising a row pushes the rows below, merged cells stretch over the grid and the
// rows (spans past either clamped), and moving or resizing the table moves or scales the cell
// rectangles, a table without width or height excepted. The structure is not streamed or copied.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryTable.h"
#include "tests/support/drawing/RecordingProtocolInfo.h"

namespace tsr {
namespace {

struct CellBox {
    double x1, y1, x2, y2;
    bool operator==(const CellBox&) const = default;
};

std::ostream& operator<<(std::ostream& out, const CellBox& b) {
    return out << "(" << b.x1 << ", " << b.y1 << ")-(" << b.x2 << ", " << b.y2 << ")";
}

CellBox cellBox(const TessaryTable* table, uint32_t row, uint32_t column) {
    CellBox b{};
    table->GetRow(row)->GetCell(column)->GetRectangle()->GetExtent(&b.x1, &b.y1, &b.x2, &b.y2);
    return b;
}

// A table at (0, 0) of grid columns 1, 2, 3 and 4 wide and rows 1 high, each cell's rectangle
// on its column and row as the reader places it. spans[r][c] is {grid span, row span}; a cell
// that a span covers is merged and has no rectangle.
struct SpanOfCell {
    uint32_t grid, rows;
};

Ref<TessaryTable> tableOfGrid(uint32_t rows, const std::vector<std::vector<SpanOfCell>>& spans = {}) {
    auto table = make<TessaryTable>(nullptr);
    table->m_paGridWidths = {1, 2, 3, 4};
    table->m_uiGridColumns = 4;
    std::vector<std::vector<bool>> covered(rows, std::vector<bool>(4, false));
    for (uint32_t r = 0; r < rows; ++r) {
        TessaryRow* row = table->CreateRow();
        row->m_luMinHeight = 1;
        double left = 0;
        for (uint32_t c = 0; c < 4; ++c) {
            const SpanOfCell span = r < spans.size() && c < spans[r].size() ? spans[r][c] : SpanOfCell{0, 0};
            const bool merged = covered[r][c];
            TessaryCell* cell = row->CreateCell(span.grid, merged, span.rows, merged);
            if (!merged) cell->CreateRectangle()->SetExtent_(left, r, left + table->m_paGridWidths[c], r + 1.0);
            for (uint32_t dr = 0; dr < std::max(span.rows, 1u); ++dr)
                for (uint32_t dc = 0; dc < std::max(span.grid, 1u); ++dc)
                    if ((dr || dc) && r + dr < rows && c + dc < 4) covered[r + dr][c + dc] = true;
            left += table->m_paGridWidths[c];
        }
    }
    table->SetExtent_(0, 0, 10, rows);
    return table;
}

TEST(DrawingTableTest, RaisingARowPushesTheRowsBelowAndNeverShrinksIt) {
    auto table = tableOfGrid(3);
    table->SetRowMinimumDynamicHeight(0, 1.5);
    EXPECT_EQ((CellBox{0, 0, 1, 1.5}), cellBox(table.get(), 0, 0));
    EXPECT_EQ((CellBox{6, 0, 10, 1.5}), cellBox(table.get(), 0, 3));
    EXPECT_EQ((CellBox{1, 1.5, 3, 2.5}), cellBox(table.get(), 1, 1));
    EXPECT_EQ((CellBox{3, 2.5, 6, 3.5}), cellBox(table.get(), 2, 2));
    EXPECT_EQ(1, table->GetRow(1)->m_luMinHeight);

    table->SetRowMinimumDynamicHeight(0, 1.2);
    table->SetRowMinimumDynamicHeight(7, 9);
    EXPECT_EQ(1.5, table->GetRow(0)->m_luMinHeight);
    EXPECT_EQ((CellBox{0, 0, 1, 1.5}), cellBox(table.get(), 0, 0));
    EXPECT_EQ((CellBox{3, 2.5, 6, 3.5}), cellBox(table.get(), 2, 2));
    EXPECT_EQ(0, table->GetRow(0)->SetMinimumDynamicHeight(1.5));
}

TEST(DrawingTableTest, MergedCellsStretchOverTheirColumnsAndRowsAsFarAsTheyReach) {
    struct Case {
        const char* what;
        uint32_t row, column;
        SpanOfCell span;
        CellBox box;
    };
    const Case cases[] = {
        {"three columns from column 1", 0, 1, {3, 0}, {1, 0, 10, 1}},
        {"one column and one row", 0, 1, {1, 1}, {1, 0, 3, 1}},
        {"two rows", 0, 2, {0, 2}, {3, 0, 6, 2}},
        {"past the last column", 1, 2, {5, 0}, {3, 1, 10, 2}},
        {"past the last row", 1, 0, {2, 9}, {0, 1, 3, 3}},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<SpanOfCell>> spans(3, std::vector<SpanOfCell>(4, SpanOfCell{0, 0}));
        spans[c.row][c.column] = c.span;
        auto table = tableOfGrid(3, spans);
        table->ResizeMergedCells();
        EXPECT_EQ(c.box, cellBox(table.get(), c.row, c.column)) << c.what;
        // The cells the span covers stay without a rectangle.
        if (c.span.grid > 1 && c.column + 1 < 4) {
            EXPECT_EQ(nullptr, table->GetRow(c.row)->GetCell(c.column + 1)->GetRectangle()) << c.what;
        }
    }
}

TEST(DrawingTableTest, MovingAndResizingTheTableCarryTheCellRectangles) {
    std::vector<std::vector<SpanOfCell>> spans = {{{2, 0}}};
    auto moved = tableOfGrid(2, spans);
    moved->ResizeMergedCells();
    moved->SetPosition_(2, 3);
    EXPECT_EQ((CellBox{2, 3, 5, 4}), cellBox(moved.get(), 0, 0));
    EXPECT_EQ((CellBox{8, 4, 12, 5}), cellBox(moved.get(), 1, 3));
    EXPECT_EQ(nullptr, moved->GetRow(0)->GetCell(1)->GetRectangle());

    // Twice as wide from its left edge: widths and distances from it double, heights stay, and
    // so do the grid and the rows.
    auto resized = tableOfGrid(2);
    resized->SetEnd_(20, 2);
    EXPECT_EQ((CellBox{0, 0, 2, 1}), cellBox(resized.get(), 0, 0));
    EXPECT_EQ((CellBox{12, 1, 20, 2}), cellBox(resized.get(), 1, 3));
    EXPECT_EQ(1, resized->GetRow(1)->m_luMinHeight);
    EXPECT_EQ(4, resized->m_paGridWidths[3]);
}

TEST(DrawingTableTest, AFlatTableLeavesItsCellsUnscaled) {
    for (CellBox flat : {CellBox{0, 0, 0, 2}, CellBox{0, 0, 10, 0}}) {
        auto table = tableOfGrid(2);
        // The frame alone made flat, as a reader could leave it, without scaling the cells.
        table->TessaryGraphicObjectBase::SetEnd_(flat.x2, flat.y2);
        table->SetEnd_(20, 4);
        EXPECT_EQ((CellBox{0, 0, 1, 1}), cellBox(table.get(), 0, 0)) << flat;
        EXPECT_EQ((CellBox{6, 1, 10, 2}), cellBox(table.get(), 1, 3)) << flat;
    }
}

TEST(DrawingTableTest, RowsAndCellsAnswerNonePastTheEndAndCopiesHaveNoStructure) {
    auto table = tableOfGrid(2);
    EXPECT_EQ(2u, table->GetRowCount());
    EXPECT_EQ(nullptr, table->GetRow(2));
    EXPECT_EQ(4u, table->GetRow(0)->GetCellCount());
    EXPECT_EQ(nullptr, table->GetRow(0)->GetCell(4));
    Ref<TessaryObjectBase> copied = table->copy();
    auto* copy = cast<TessaryTable>(copied.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(0u, copy->GetRowCount());
    EXPECT_EQ(0u, copy->m_uiGridColumns);
    // Tables stand in the object stream with code 0 and only the graphic part.
    EXPECT_EQ(0, TessaryObjectBase::GetShapeTypeFromObject_(table.get()));
    auto ellipse = make<QuilletEllipse>(nullptr);
    ellipse->SetExtent_(0, 0, 10, 2);
    EXPECT_EQ(ellipse->GetLength(), table->GetLength());
    // A cell rectangle reaches the table's owner through its cell and row.
    tsr::testing::RecordingSlideShow show;
    auto onSlide = make<TessaryTable>(show.slide.get());
    TessaryCell* cell = onSlide->CreateRow()->CreateCell(0, false, 0, false);
    EXPECT_EQ(show.slide.get(), cell->CreateRectangle()->GetRootParent());
}

}  // namespace
}  // namespace tsr
