// An array formula spread over several cells: each cell of the range shows its element and
// follows the cells the formula names; an edit that gives one of the range's cells another value
// leaves the range broken, which the writers then write as plain formulas; a range past the
// limit keeps its first cell's formula alone.
#include <gtest/gtest.h>

#include "engine/spreadsheet/ArrayFormulas.h"
#include "tests/engine/spreadsheet/FormulaTestSupport.h"

namespace tsr {
namespace {

using Node = CalculatedCell;

class ArrayFormulasTest : public tsr::testing::FormulaTest {
protected:
    void SetUp() override {
        for (uint32_t row = 0; row < 3; ++row) Put(0, row, Num(row + 1.0));
        // D1:D4 {=A1:A3*2}: one row longer than the array.
        Put(3, 0, Op(Area(0, 0, 0, 2), Node::NodeMultiply, Num(2)));
        ASSERT_TRUE(ArrayFormulas::Spread(sheet.get(), 0, 3, 4, 1));
    }
    std::u16string Shown(uint32_t column, uint32_t row) { return Show(sheet->GetCell(column, row).get()); }
};

TEST_F(ArrayFormulasTest, EachCellShowsItsElementAndFollowsItsCells) {
    EXPECT_EQ(Shown(3, 0), u"2");
    EXPECT_EQ(Shown(3, 1), u"4");
    EXPECT_EQ(Shown(3, 2), u"6");
    EXPECT_EQ(Shown(3, 3), u"#N/A");
    // A value typed into a cell the formula names reaches every cell of the range.
    WorksheetError error;
    sheet->SetCellValue(0, 1, String::literal(u"10").get(), &error);
    EXPECT_EQ(Shown(3, 1), u"20");
    EXPECT_EQ(Shown(3, 2), u"6");
    for (uint32_t row = 0; row < 4; ++row)
        EXPECT_TRUE(ArrayFormulas::IsInWholeRange(sheet.get(), row, 3, sheet->GetCell(3, row).get())) << row;
}

TEST_F(ArrayFormulasTest, AnotherValueInTheRangeBreaksIt) {
    WorksheetError error;
    sheet->GetCell(3, 2)->SetValue(String::literal(u"x").get(), &error, CellBase::CellTypeText, 0);
    for (uint32_t row : {0u, 1u, 3u})
        EXPECT_FALSE(ArrayFormulas::IsInWholeRange(sheet.get(), row, 3, sheet->GetCell(3, row).get())) << row;
    // The cells left keep showing their elements.
    EXPECT_EQ(Shown(3, 1), u"4");
}

TEST_F(ArrayFormulasTest, RangesPastTheLimitOrTheSheetAreNotSpread) {
    Put(5, 0, Op(Area(0, 0, 0, 2), Node::NodeMultiply, Num(3)));
    EXPECT_FALSE(ArrayFormulas::Spread(sheet.get(), 0, 5, 1u << 17, 1));
    EXPECT_FALSE(ArrayFormulas::Spread(sheet.get(), 0, 5, 2, Worksheet::GetMaxCols()));
    EXPECT_FALSE(sheet->GetCell(5, 1));
    // The first cell stays an array formula over itself: its first element.
    EXPECT_EQ(Shown(5, 0), u"3");
    EXPECT_FALSE(ArrayFormulas::Spread(sheet.get(), 9, 9, 2, 2));
}

}  // namespace
}  // namespace tsr
