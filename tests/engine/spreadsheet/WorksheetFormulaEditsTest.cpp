/*
 * Builds a workbook of three sheets, stores formulas in them, edits the sheets and compares the
 * formulas' edit texts with the expected ones; the last two tests check the reported functions and
 * the format a formula takes. At and Area make references, which RefFormula and Call wrap into
 * cells. RefFormula stores its cell itself, while a cell from Call is stored by the test or nested
 * in another formula. Positions are zero-based, column before row, so (5, 0) is F1. Later
 * expectations in a test rest on the edits before them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/cells/CellReference.h"
#include "engine/spreadsheet/formula/CalculatedCell.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"

using namespace tsr;
using tsr::testing::Text;
using Node = CalculatedCell;

namespace {

// Formulas stored in cells: edits must adjust their references, in every sheet of the workbook.
class FormulaEditsTest : public tsr::testing::SpreadsheetTest {
protected:
    // Members are initialised in the order they are declared, so the workbook has to stay above
    // the sheets made from it.
    Ref<Workbook> book = make<Workbook>();
    Ref<Worksheet> data = book->CreateEmptyWorksheet(u"Data"_s);
    Ref<Worksheet> other = book->CreateEmptyWorksheet(u"Other"_s);
    Ref<Worksheet> third = book->CreateEmptyWorksheet(u"Third"_s);

    // The formula lives on the sheet given as on and reads the one given as referred. The edit
    // text names the sheet when the two differ: At(other, data, 0, 4) reads Data!A5, At(data,
    // data, 0, 4) just A5.
    Ref<CellBase> At(Worksheet* on, Worksheet* referred, int32_t column, int32_t row, bool columnFixed = false,
                     bool rowFixed = false) {
        return CellReference::cellReference(on, referred, column, row, columnFixed, rowFixed);
    }
    // Both corners belong to the area: 0, 0, 0, 99 gives A1:A100.
    Ref<CellBase> Area(Worksheet* on, Worksheet* referred, int32_t c1, int32_t r1, int32_t c2, int32_t r2) {
        return CellRange::cellRange(on, referred, c1, r1, c2, r2, false, false, false, false);
    }
    // =reference, stored at the position.
    Ref<Cell> RefFormula(Worksheet* on, uint32_t column, uint32_t row, Ref<CellBase> reference) {
        Ref<Cell> cell = Cell::cell(on);
        cell->SetReferenceValue(std::move(reference));
        on->SetCell(column, row, cell);
        return cell;
    }
    // The cell is returned without being stored, so it can also serve as an operand, as the kMax
    // call inside the addition does further down.
    Ref<Cell> Call(Worksheet* on, int32_t function, std::initializer_list<Ref<CellBase>> arguments) {
        Ref<MutableArray> list = MutableArray::create();
        for (const Ref<CellBase>& argument : arguments) list->addObject(argument);
        Ref<Cell> cell = Cell::cell(on);
        cell->SetFunctionValue(function, list);
        return cell;
    }
    std::u16string Edit(Worksheet* on, uint32_t column, uint32_t row) { return Text(on->GetEditString(column, row)); }
};

TEST_F(FormulaEditsTest, RowEditsReachFormulasOnEverySheet) {
    RefFormula(data, 5, 0, At(data, data, 0, 4));  // F1: =A5
    RefFormula(other, 0, 0, At(other, data, 0, 4));  // Other!A1: =Data!A5
    RefFormula(other, 1, 0, At(other, third, 0, 4));  // Other!B1: =Third!A5
    // F2: =SUMPRODUCT(A1:A100), a function whose name the formula knows itself; only F1:F2 stored.
    data->SetCell(5, 1, Call(data, Node::FunctionSUMPRODUCT, {Area(data, data, 0, 0, 0, 99)}));

    // Index 49 is row 50, inside A1:A100, so the end grows to A101.
    data->InsertRows(49, 1);
    EXPECT_EQ(Edit(data, 5, 1), u"=SUMPRODUCT(A1:A101)");
    data->InsertRows(2, 2);
    EXPECT_EQ(Edit(data, 5, 0), u"=A7");
    EXPECT_EQ(Edit(other, 0, 0), u"=Data!A7");
    EXPECT_EQ(Edit(other, 1, 0), u"=Third!A5");
    // Index 6 is row 7, where A5 ended up after two rows went in at index 2. The single references
    // lose their target, whereas the range, A1:A103 by then, only gets one row shorter.
    data->DeleteRows(6, 1);
    EXPECT_EQ(Edit(data, 5, 0), u"=#REF!");
    EXPECT_EQ(Edit(other, 0, 0), u"=Data!#REF!");
    EXPECT_EQ(Edit(data, 5, 1), u"=SUMPRODUCT(A1:A102)");
}

// The copy goes two columns right and three rows down, so a free column A becomes C and a free row
// 1 becomes 4. A fixed part stays, which gives $A4 and C$1 for the mixed cases.
TEST_F(FormulaEditsTest, CopiesMoveTheirRelativeReferences) {
    struct Case {
        bool columnFixed, rowFixed;
        const char16_t* copied;
    } cases[] = {{false, false, u"=C4"}, {true, true, u"=$A$1"}, {true, false, u"=$A4"}, {false, true, u"=C$1"}};
    for (const Case& c : cases) {
        RefFormula(data, 2, 2, At(data, data, 0, 0, c.columnFixed, c.rowFixed));  // C3
        data->CopyCells(2, 2, 4, 5, 1, 1, true);  // to E6
        EXPECT_EQ(Edit(data, 4, 5), c.copied);
        EXPECT_EQ(Edit(data, 2, 2).substr(0, 2), u"=" + std::u16string(c.columnFixed ? u"$" : u"A"));
    }
    RefFormula(data, 2, 2, At(data, data, 0, 0));
    data->CopyCells(2, 2, 2, 1, 1, 1, true);  // one row up: above row 1
    // Row 1 shifted up by one would have index -1, so no valid reference is left, and the cell's
    // value shows the same error as its edit text.
    EXPECT_EQ(Edit(data, 2, 1), u"=#REF!");
    EXPECT_EQ(Text(data->GetCellValue(2, 1)), u"#REF!");
}

TEST_F(FormulaEditsTest, PastingFromAnotherSheet) {
    RefFormula(other, 0, 1, At(other, other, 0, 0));  // Other!A2: =A1
    RefFormula(other, 1, 1, At(other, third, 0, 0));  // Other!B2: =Third!A1
    data->CopyCellsEx(other, 0, 1, 2, 3, 2, 1, true);  // to Data!C4:D4
    // The shift is two columns and two rows. A reference to the source's own sheet turns to the
    // receiving sheet and moves from A1 to C3; one to a third sheet keeps both sheet and position.
    EXPECT_EQ(Edit(data, 2, 3), u"=C3");
    EXPECT_EQ(Edit(data, 3, 3), u"=Third!A1");
    EXPECT_EQ(cast<CellReference>(data->GetCell(2, 3)->GetCalculatedCell()->GetLHS())->GetRefWorksheet(), data.get());
}

TEST_F(FormulaEditsTest, MovingLeavesTheMovedFormulasOwnOutsideReferences) {
    data->SetCellNumericValue(0, 0, 1, CellBase::CellTypeNumber, 0);
    RefFormula(data, 0, 1, At(data, data, 0, 0));  // A2: =A1, inside the moved block
    RefFormula(data, 1, 1, At(data, data, 5, 5));  // B2: =F6, outside
    RefFormula(data, 7, 7, At(data, data, 0, 1));  // H8: =A2, elsewhere
    // Unlike a copy, a move keeps formulas on the cells they meant: A2 follows A1 to D1, and H8
    // follows A2 to D2, but F6 did not move and so stays.
    data->MoveCells(0, 0, 3, 0, 2, 2);  // A1:B2 to D1:E2
    EXPECT_EQ(Edit(data, 3, 1), u"=D1");
    EXPECT_EQ(Edit(data, 4, 1), u"=F6");
    EXPECT_EQ(Edit(data, 7, 7), u"=D2");
    EXPECT_EQ(Text(data->GetCellValue(7, 7)), u"1");
}

TEST_F(FormulaEditsTest, BlockEditsMoveOnlyTheirBand) {
    RefFormula(data, 9, 0, At(data, data, 1, 4));  // J1: =B5
    RefFormula(data, 9, 1, At(data, data, 0, 4));  // J2: =A5
    // Column B closes up by two rows, so B5 becomes B3, while A5 is outside the band and keeps its
    // row.
    data->DeleteCells(1, 1, 1, 2, true);  // B2:B3 up
    EXPECT_EQ(Edit(data, 9, 0), u"=B3");
    EXPECT_EQ(Edit(data, 9, 1), u"=A5");
    data->InsertCells(0, 4, 0, 4, false);  // A5 right
    EXPECT_EQ(Edit(data, 9, 1), u"=B5");
    EXPECT_EQ(Edit(data, 9, 0), u"=B3");
}

TEST_F(FormulaEditsTest, FunctionsUsedAtTheTopOfFormulas) {
    uint32_t count = 99;
    EXPECT_TRUE(book->GetFunctionsUsed(&count).empty());
    EXPECT_EQ(count, 0u);
    const int32_t kSum = 0, kMax = 7;
    data->SetCell(0, 0, Call(data, kSum, {Area(data, data, 0, 0, 0, 2)}));
    other->SetCell(0, 0, Call(other, kSum, {At(other, other, 1, 0)}));
    Ref<Cell> plus = Cell::cell(data);
    Ref<Cell> one = Cell::cell(data);
    one->SetNumericValue(1, CellBase::CellTypeNumber, 0);
    plus->SetEquationValue(one, Node::NodeAdd, Call(data, kMax, {At(data, data, 0, 0)}));
    data->SetCell(1, 0, plus);
    data->SetCell(2, 0, Call(data, 5, {}));
    // SUM stands on two sheets but is listed once, and kMax is missing because its call is an
    // operand of the addition, not the top of the formula.
    EXPECT_EQ(book->GetFunctionsUsed(&count), (std::vector<int32_t>{kSum, 5}));
    EXPECT_EQ(count, 2u);
}

TEST_F(FormulaEditsTest, AReferenceFormulaTakesTheReferredFormat) {
    data->SetCellNumericValue(1, 6, 0.5, CellBase::CellTypeNumber, CellFormat::DisplayTypePercentage);
    Ref<Cell> shown = RefFormula(data, 0, 0, At(data, data, 1, 6));
    data->SetupCellFormatFromContent(0, 0, shown);
    ASSERT_NE(shown->GetFormat(), nullptr);
    // The display type is carried over in a separate format object; the two cells must not share
    // one.
    EXPECT_NE(shown->GetFormat(), data->GetCell(1, 6)->GetFormat());
    EXPECT_EQ(shown->GetFormat()->GetDisplayType(), CellFormat::DisplayTypePercentage);

    Ref<Cell> toEmpty = RefFormula(data, 0, 1, At(data, data, 4, 4));
    data->SetupCellFormatFromContent(0, 1, toEmpty);
    EXPECT_EQ(toEmpty->GetFormat(), nullptr);
    Ref<Cell> call = Call(data, 0, {At(data, data, 1, 6)});
    data->SetCell(0, 2, call);
    data->SetupCellFormatFromContent(0, 2, call);
    EXPECT_EQ(call->GetFormat(), nullptr);
}

}  // namespace
