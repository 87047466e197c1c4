/*
 * Checks the titles that a zero-based index gives a column and a row, and how GridRegion values
 * are built and compared. Both tests work on plain values, with no window or view behind them.
 */
#include <gtest/gtest.h>

#include "Classes/UI/spreadsheet/GridRegion.h"
#include "engine/spreadsheet/Worksheet.h"
#include "tests/support/EngineText.h"

namespace tsr {
namespace {

// One-letter titles take 26 indices and two-letter ones 26 × 26 = 676, which uses up 0 to 701, so
// 702 starts the three-letter titles at AAA. Index -1 gives an empty column title but still a row
// title, "0".
TEST(GridRegion, TitlesOfColumnsAndRows) {
    struct Case {
        int32_t index;
        const char* column;
        const char* row;
    };
    // Up to 701 the two-letter scheme of the grid; from 702 on the same scheme with three letters,
    // up to the last column a file can hold (16,383, XFD).
    const Case cases[] = {
        {0, "A", "1"},       {25, "Z", "26"},         {26, "AA", "27"},   {27, "AB", "28"},
        {51, "AZ", "52"},    {52, "BA", "53"},        {701, "ZZ", "702"}, {702, "AAA", "703"},
        {998, "ALK", "999"}, {16383, "XFD", "16384"}, {-1, "", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(testing::Utf8(ColumnTitleFromIndex(c.index).get()), c.column);
        EXPECT_EQ(testing::Utf8(RowTitleFromIndex(c.index).get()), c.row);
    }
    // The title is the index plus one, a number that no longer fits an int32_t here.
    EXPECT_EQ(testing::Utf8(RowTitleFromIndex(INT32_MAX).get()), "2147483648");
}

TEST(GridRegion, MakeAndEqualityIgnoreTheWorksheet) {
    const GridRegion a = GridRegionMake(3, 4, 5, 6, true, false);
    EXPECT_EQ(a.row, 3);
    EXPECT_EQ(a.col, 4);
    EXPECT_EQ(a.rowExtent, 5);
    EXPECT_EQ(a.colExtent, 6);
    EXPECT_TRUE(a.rowSelected);
    EXPECT_FALSE(a.colSelected);
    EXPECT_EQ(a.worksheet, nullptr);

    Ref<Worksheet> sheet = Worksheet::worksheet();
    GridRegion b = a;
    b.worksheet = sheet.get();
    EXPECT_TRUE(GridRegionEqualToRegion(a, b));
    // Each entry changes one of the six compared fields, so an equality that skipped a field would
    // fail here.
    const GridRegion differing[] = {
        GridRegionMake(2, 4, 5, 6, true, false),  GridRegionMake(3, 5, 5, 6, true, false),
        GridRegionMake(3, 4, 4, 6, true, false),  GridRegionMake(3, 4, 5, 7, true, false),
        GridRegionMake(3, 4, 5, 6, false, false), GridRegionMake(3, 4, 5, 6, true, true),
    };
    for (const GridRegion& d : differing) EXPECT_FALSE(GridRegionEqualToRegion(a, d));
}

}  // namespace
}  // namespace tsr
