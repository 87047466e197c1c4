/*
 * Checks how a worksheet merges cells, reports merged areas and keeps its list of anchors through
 * later edits. An area is held by its anchor, the top left cell, whose format carries the extent;
 * the other positions in it are covered and find their anchor by a look-up. Look asks about one
 * position and Anchors reads the whole list, and the tests compare both after merges, unmerges,
 * inserts, deletes, sorts and plain entries. Positions are zero-based, column before row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "tests/engine/spreadsheet/FormattingTestSupport.h"

using namespace tsr;

namespace {

class WorksheetMergesTest : public tsr::testing::FormattingTest {
protected:
    // mergeCols and mergeRows count what is added to the anchor, not the full size: 1 and 2
    // describe an area two columns wide and three rows high. The anchor fields have a meaning only
    // when covered is true.
    struct Info {
        bool covered;
        int32_t mergeCols, mergeRows;
        uint32_t anchorColumn, anchorRow;
    };
    // Extents start at -7 so that an unreported extent shows.
    Info Look(uint32_t column, uint32_t row, bool lookUp = true) {
        // The other fields also start with values the tests do not expect back, so an output that
        // is never written shows up: covered starts true and the anchor at 99, 99.
        Info info{true, -7, -7, 99, 99};
        sheet->GetCellMergeInfo(column, row, lookUp, &info.covered, &info.mergeCols, &info.mergeRows,
                                &info.anchorColumn, &info.anchorRow);
        return info;
    }
    // Both corners are filled, and the number tells the position: column 2, row 3 holds 23, which
    // later shows that the anchor kept its own value.
    void FillBlock(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom) {
        for (uint32_t row = top; row <= bottom; ++row) {
            for (uint32_t column = left; column <= right; ++column) PutNumber(column, row, column * 10 + row);
        }
    }
    // Each pair is column, then row, in the order the sheet's list has them.
    std::vector<std::pair<uint32_t, uint32_t>> Anchors() {
        std::vector<std::pair<uint32_t, uint32_t>> anchors;
        MutableArray* list = sheet->GetMergeInfo();
        for (uint32_t i = 0; i < list->count(); ++i) {
            auto* holder = static_cast<CellHolder*>(list->objectAtIndex(i));
            anchors.emplace_back(holder->m_uiCol, holder->m_uiRow);
        }
        return anchors;
    }
};

TEST_F(WorksheetMergesTest, MergingEmptiesTheCoveredCells) {
    FillBlock(2, 3, 4, 6);
    sheet->SetCellBold(2, 3, true);
    // Filling the block and setting bold come before this, so the flag is cleared here and the
    // merge alone must set it again.
    book->SetClean(true);
    // The area is columns 2 to 3 and rows 3 to 5. The five positions checked below are the covered
    // ones; (4, 3) and (2, 6) lie just past its right and lower edges and must keep their cells.
    sheet->MergeCells(2, 3, 1, 2);
    EXPECT_TRUE(book->IsDirty());
    for (auto [column, row] : {std::pair{3u, 3u}, {2u, 4u}, {3u, 4u}, {2u, 5u}, {3u, 5u}}) {
        EXPECT_EQ(sheet->GetCell(column, row), nullptr) << column << "," << row;
    }
    ASSERT_NE(sheet->GetCell(2, 3), nullptr);
    EXPECT_EQ(sheet->GetCell(2, 3)->GetNumber_(), 23.0);
    EXPECT_NE(sheet->GetCell(4, 3), nullptr);
    EXPECT_NE(sheet->GetCell(2, 6), nullptr);
    EXPECT_TRUE(sheet->GetCellBold(2, 3));
}

TEST_F(WorksheetMergesTest, CoveredCellsTellTheirAnchor) {
    sheet->MergeCells(2, 3, 1, 2);
    // This is the far corner of the area, so both extents count in full.
    Info info = Look(3, 5);
    EXPECT_TRUE(info.covered);
    EXPECT_EQ(info.anchorColumn, 2u);
    EXPECT_EQ(info.anchorRow, 3u);
    EXPECT_EQ(info.mergeCols, -7);  // a covered cell reports no extent
    EXPECT_EQ(info.mergeRows, -7);

    info = Look(2, 3);
    EXPECT_FALSE(info.covered);
    EXPECT_EQ(info.mergeCols, 1);
    EXPECT_EQ(info.mergeRows, 2);
    // For an anchor the anchor outputs are still written, as 0, instead of keeping their starting
    // 99.
    EXPECT_EQ(info.anchorColumn, 0u);

    // These are the direct neighbours of the area: right of it, below, left and above. An extent
    // that is off by one in some direction would make one of them covered.
    for (auto [column, row] : {std::pair{4u, 3u}, {2u, 6u}, {1u, 4u}, {3u, 2u}}) {
        info = Look(column, row);
        EXPECT_FALSE(info.covered) << column << "," << row;
        EXPECT_EQ(info.mergeCols, 0);
        EXPECT_EQ(info.mergeRows, 0);
    }
    // Without the look-up only the cell's own extent is reported.
    info = Look(3, 5, false);
    EXPECT_FALSE(info.covered);
    EXPECT_EQ(info.mergeCols, 0);
    // The outputs may be left out.
    int32_t cols = 0, rows = 0;
    sheet->GetCellMergeInfo(2, 3, true, nullptr, &cols, &rows, nullptr, nullptr);
    EXPECT_EQ(cols, 1);
    EXPECT_EQ(rows, 2);
}

TEST_F(WorksheetMergesTest, UnmergingLeavesTheCoveredCellsEmpty) {
    FillBlock(2, 3, 3, 5);
    sheet->SetCellItalic(2, 3, true);
    sheet->MergeCells(2, 3, 1, 2);
    PutNumber(3, 4, 1);  // a cell made inside the area later caches its anchor
    EXPECT_TRUE(Look(3, 4).covered);
    EXPECT_EQ(sheet->GetCell(3, 4)->GetCoveredByCol(), 2u);

    // Position (3, 4) has a stored cell with a cached anchor and (3, 5) has none; both must stop
    // being covered. The number at (3, 5) was dropped by the merge and does not come back.
    sheet->UnMergeCell(2, 3);
    EXPECT_FALSE(Look(3, 4).covered);
    EXPECT_FALSE(Look(3, 5).covered);
    EXPECT_EQ(sheet->GetCell(3, 5), nullptr);
    EXPECT_EQ(sheet->GetCell(2, 3)->GetNumber_(), 23.0);
    EXPECT_TRUE(sheet->GetCellItalic(2, 3));
    EXPECT_EQ(Look(2, 3).mergeCols, 0);
    EXPECT_TRUE(Anchors().empty());

    // Unmerging a position that holds no format leaves it showing its row's formatting.
    sheet->SetRowsBold(9, 1, true);
    PutNumber(1, 9, 5);
    sheet->UnMergeCell(1, 9);
    // If unmerging gave the cell a format of its own, that format would stand before the row's and
    // could hide the bold.
    EXPECT_EQ(sheet->GetCell(1, 9)->GetFormat(), nullptr);
    EXPECT_TRUE(sheet->GetCellBold(1, 9));
}

TEST_F(WorksheetMergesTest, AnchorsAreListedInRowThenColumnOrder) {
    // The merges are made out of order on purpose. Sorted by row first, the two anchors in row 0
    // come before (0, 2), although that one has the smallest column.
    sheet->MergeCells(5, 0, 1, 0);
    sheet->MergeCells(0, 2, 0, 1);
    sheet->MergeCells(1, 0, 2, 1);
    using P = std::pair<uint32_t, uint32_t>;
    EXPECT_EQ(Anchors(), (std::vector<P>{{1, 0}, {5, 0}, {0, 2}}));
    // The list is kept between queries and rebuilt after an edit.
    MutableArray* first = sheet->GetMergeInfo();
    // The same pointer means the list was not built again.
    EXPECT_EQ(sheet->GetMergeInfo(), first);
    sheet->UnMergeCell(5, 0);
    EXPECT_EQ(Anchors(), (std::vector<P>{{1, 0}, {0, 2}}));
}

TEST_F(WorksheetMergesTest, MergingOverAMergeEmptiesTheAnchorsInside) {
    sheet->MergeCells(3, 3, 1, 1);
    // The new area spans columns and rows 2 to 5, so the older anchor at (3, 3) is now covered.
    // Its cell is removed together with the extent in its format, leaving a single anchor.
    sheet->MergeCells(2, 2, 3, 3);
    EXPECT_EQ(sheet->GetCell(3, 3), nullptr);
    using P = std::pair<uint32_t, uint32_t>;
    EXPECT_EQ(Anchors(), (std::vector<P>{{2, 2}}));
    // Merging the anchor again overwrites its extent.
    sheet->MergeCells(2, 2, 1, 0);
    // The extent shrinks from 3 by 3 to 1 by 0, so (2, 4), covered a moment ago, is free again.
    EXPECT_EQ(Look(2, 2).mergeCols, 1);
    EXPECT_EQ(Look(2, 2).mergeRows, 0);
    EXPECT_FALSE(Look(2, 4).covered);
}

TEST_F(WorksheetMergesTest, MergesStayInsideTheSheet) {
    const uint32_t lastColumn = Worksheet::kMaxCols - 1, lastRow = Worksheet::kMaxRows - 1;
    // Two requests that must change nothing: one reaches a column past the edge, the other adds
    // neither a column nor a row. No row may come into being and the workbook stays clean.
    sheet->MergeCells(lastColumn, 0, 1, 0);
    sheet->MergeCells(0, 0, 0, 0);
    EXPECT_EQ(sheet->GetRowCount(), 0u);
    EXPECT_FALSE(book->IsDirty());
    // The readers' working form cuts an area that reaches past the sheet at its edge.
    sheet->DoMergeCells(lastColumn - 1, lastRow - 2, 0xFFFFFFFFu, 5, true);
    // From the last column but one only 1 more column fits, and from lastRow - 2 only 2 more rows.
    // The requested width is the largest 32-bit value; adding it to the column in 32 bits would
    // wrap round to a smaller number, so the cut must not rest on that sum.
    EXPECT_EQ(Look(lastColumn - 1, lastRow - 2).mergeCols, 1);
    EXPECT_EQ(Look(lastColumn - 1, lastRow - 2).mergeRows, 2);
    EXPECT_TRUE(Look(lastColumn, lastRow).covered);
    EXPECT_FALSE(Look(0, 0).covered);
}

TEST_F(WorksheetMergesTest, ReadersMergeWithCachingOff) {
    sheet->EnableCaching(false);
    sheet->DoMergeCells(0, 0, 1, 0, true);
    EXPECT_TRUE(Look(1, 0).covered);
    sheet->DoMergeCells(4, 4, 0, 1, true);
    EXPECT_TRUE(Look(4, 5).covered);
    // This puts a stored cell under the area, so the look-up below must notice that the anchor is
    // gone even for a position that has a cell of its own.
    PutNumber(1, 0, 3);
    sheet->DoEmptyCell(0, 0, 0);  // removing the anchor removes its merge
    EXPECT_FALSE(Look(1, 0).covered);
    sheet->EnableCaching(true);
    // Turning caching back on must not lose the area merged while it was off; only the one at (4,
    // 4) is left.
    EXPECT_TRUE(Look(4, 5).covered);
    EXPECT_EQ(Anchors().size(), 1u);
}

// A merged area travels with its anchor; its extent is not adjusted by rows or columns inserted
// or deleted inside it.
TEST_F(WorksheetMergesTest, AreasTravelWithTheirAnchorThroughInsertsAndDeletes) {
    using P = std::pair<uint32_t, uint32_t>;
    sheet->MergeCells(2, 3, 1, 2);
    // Two rows go in above, so the anchor moves from row 3 to 5 and the area now ends at row 7.
    // Row 4, covered before, is free.
    sheet->InsertRows(0, 2);
    EXPECT_EQ(Anchors(), (std::vector<P>{{2, 5}}));
    EXPECT_TRUE(Look(3, 7).covered);
    EXPECT_EQ(Look(3, 7).anchorRow, 5u);
    EXPECT_FALSE(Look(3, 4).covered);

    sheet->InsertCols(1, 3);
    EXPECT_EQ(Anchors(), (std::vector<P>{{5, 5}}));
    EXPECT_TRUE(Look(6, 7).covered);
    EXPECT_FALSE(Look(3, 7).covered);

    // Of the three columns just added, two go again, which takes the anchor from column 5 to 3
    // with its extent unchanged.
    sheet->DeleteCols(0, 2);
    EXPECT_EQ(Anchors(), (std::vector<P>{{3, 5}}));
    EXPECT_EQ(Look(3, 5).mergeCols, 1);
    EXPECT_EQ(Look(3, 5).mergeRows, 2);

    // A row inserted inside the area leaves its extent as it was, counted from the anchor.
    sheet->InsertRows(6, 1);
    // The extent still says two more rows, so the area is rows 5 to 7. What used to be its last
    // row now sits at row 8, outside.
    EXPECT_TRUE(Look(4, 7).covered);
    EXPECT_FALSE(Look(4, 8).covered);

    // Deleting the anchor's row deletes the merge.
    sheet->DeleteRows(5, 1);
    EXPECT_TRUE(Anchors().empty());
    EXPECT_FALSE(Look(4, 6).covered);
}

TEST_F(WorksheetMergesTest, BlocksShiftedPastAnAnchorCarryItsArea) {
    using P = std::pair<uint32_t, uint32_t>;
    sheet->MergeCells(2, 2, 1, 1);
    // The band spans columns 0 to 4 and so contains the whole area, columns 2 to 3.
    sheet->InsertCells(0, 2, 4, 2, true);  // row 2, columns 0 to 4, shifted down by one row
    EXPECT_EQ(Anchors(), (std::vector<P>{{2, 3}}));
    EXPECT_TRUE(Look(3, 4).covered);
    // Removing the top cells of columns 0 to 9 pulls the band up one row, which brings the anchor
    // back to row 2.
    sheet->DeleteCells(0, 0, 9, 0, true);
    EXPECT_EQ(Anchors(), (std::vector<P>{{2, 2}}));
    EXPECT_TRUE(Look(3, 3).covered);
}

// The anchor list outlives value and format edits. After each step of a script mixing those with
// the edits that do change merging, the list and every position's answer equal what a fresh scan
// of the stored cells gives, and the steps that cannot change merging leave the very same list.
TEST_F(WorksheetMergesTest, TheKeptAnchorListFollowsEveryEdit) {
    using P = std::pair<uint32_t, uint32_t>;
    // Reads the stored cells directly and never asks for the kept list, so a stale list cannot
    // hide. It goes row by row, which gives the order the list must have. An extent in one
    // direction is enough to make an anchor.
    auto scanned = [&] {
        std::vector<P> anchors;
        for (uint32_t row = 0; row < sheet->GetRowCount(); ++row) {
            for (uint32_t column = 0; column < sheet->GetColCount(); ++column) {
                Ref<Cell> cell = sheet->GetCell(column, row);
                CellFormat* format = cell ? cell->GetFormat() : nullptr;
                if (format && (format->GetMergeCols() > 0 || format->GetMergeRows() > 0))
                    anchors.emplace_back(column, row);
            }
        }
        return anchors;
    };
    // Works out the answer Look must give. The anchors have to come from scanned, which only lists
    // cells that have a format, because the format is used here without a check.
    auto coveringAnchor = [&](const std::vector<P>& anchors, uint32_t column, uint32_t row) -> std::optional<P> {
        for (auto [ac, ar] : anchors) {
            // An anchor is not covered by its own area.
            if (ac == column && ar == row) continue;
            CellFormat* format = sheet->GetCell(ac, ar)->GetFormat();
            // Both ends are inclusive. A negative row extent is raised to 0 first, since casting
            // it to unsigned would make the area reach almost without end.
            if (column >= ac && column <= ac + uint32_t(format->GetMergeCols()) && row >= ar &&
                row <= ar + uint32_t(std::max(0, format->GetMergeRows())))
                return P{ac, ar};
        }
        return std::nullopt;
    };
    auto type = [&](uint32_t column, uint32_t row, const char16_t* text) {
        tsr::testing::TypeIntoCell(sheet, column, row, text);
    };
    // keepsTheList asks for the very same list object after the edit; when it is false, only the
    // contents are checked. anchors is what the list must hold after this step.
    struct Step {
        const char* name;
        std::function<void()> edit;
        bool keepsTheList;
        std::vector<P> anchors;
    };
    // The steps run on one sheet in this order, and their positions count on the earlier ones. The
    // first anchor goes from (2, 3) to (2, 5) and then (1, 5), the second from (5, 8) to (5, 10),
    // (4, 10) and finally (4, 11).
    const std::vector<Step> steps = {
        {"a value beside the area", [&] { type(0, 0, u"42"); }, true, {{2, 3}}},
        {"a value in the anchor", [&] { type(2, 3, u"7"); }, true, {{2, 3}}},
        {"a formula in the anchor", [&] { type(2, 3, u"=1+2"); }, true, {{2, 3}}},
        {"bold over the area", [&] { sheet->SetRangeBold(0, 0, 5, 6, true); }, true, {{2, 3}}},
        {"a merge after an entry", [&] { sheet->MergeCells(5, 8, 1, 0); }, false, {{2, 3}, {5, 8}}},
        {"a value in a covered place", [&] { type(3, 4, u"9"); }, true, {{2, 3}, {5, 8}}},
        {"rows inserted above the areas", [&] { sheet->InsertRows(1, 2); }, false, {{2, 5}, {5, 10}}},
        // It takes the anchor's looks, not its area.
        {"a formula showing an anchor", [&] { type(0, 9, u"=C6"); }, true, {{2, 5}, {5, 10}}},
        {"columns deleted left of an area", [&] { sheet->DeleteCols(0, 1); }, false, {{1, 5}, {4, 10}}},
        {"a whole row made bold", [&] { sheet->SetRowsBold(12, 1, true); }, true, {{1, 5}, {4, 10}}},
        {"a value in that row", [&] { type(6, 12, u"5"); }, true, {{1, 5}, {4, 10}}},
        {"an unmerge", [&] { sheet->UnMergeCell(1, 5); }, false, {{4, 10}}},
        {"a sort moving a one-row area",
         [&] {
             // Rows 9 to 11 get the keys 2, 3 and 1. Sorted upwards, the row with key 3 goes last,
             // so the anchor in row 10 lands in row 11.
             type(0, 9, u"2");
             type(0, 10, u"3");
             type(0, 11, u"1");
             EXPECT_TRUE(sheet->SortRangeByCol(0, 9, 8, 11, 0, true));
         },
         false,
         {{4, 11}}},
        {"an emptied anchor", [&] { sheet->EmptyCells(4, 11, 4, 11, 0); }, false, {}},
    };
    FillBlock(0, 0, 1, 2);
    sheet->MergeCells(2, 3, 1, 2);
    for (const Step& step : steps) {
        // Asking here also makes sure a list exists before the edit, so there is one that could go
        // stale.
        MutableArray* before = sheet->GetMergeInfo();
        step.edit();
        SCOPED_TRACE(step.name);
        if (step.keepsTheList) EXPECT_EQ(sheet->GetMergeInfo(), before);
        EXPECT_EQ(Anchors(), step.anchors);
        const std::vector<P> expected = scanned();
        EXPECT_EQ(Anchors(), expected);
        // Sixteen rows and ten columns reach past every area in the script, so positions outside
        // the areas are checked too.
        for (uint32_t row = 0; row < 16; ++row) {
            for (uint32_t column = 0; column < 10; ++column) {
                const std::optional<P> anchor = coveringAnchor(expected, column, row);
                Info info = Look(column, row);
                EXPECT_EQ(info.covered, anchor.has_value()) << column << "," << row;
                // The extra parentheses keep the comma inside the braces from splitting the
                // macro's arguments.
                if (anchor) EXPECT_EQ((P{info.anchorColumn, info.anchorRow}), *anchor) << column << "," << row;
            }
        }
    }
}

}  // namespace
