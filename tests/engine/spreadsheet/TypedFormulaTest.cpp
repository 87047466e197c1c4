// Formulas typed into a sheet, parsed, regrouped by precedence and computed end to end: the
// results every spreadsheet gives for them.
#include <gtest/gtest.h>

#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"

namespace tsr {
namespace {

struct TypedCase {
    const char16_t* typed;
    const char16_t* shown;
};

TEST(TypedFormulaTest, ResultsOfTypedFormulas) {
    Ref<Workbook> book = make<Workbook>();
    Ref<Worksheet> sheet = book->CreateEmptyWorksheet(u"S"_s);
    const TypedCase cases[] = {
        {u"=1+2*3", u"7"},
        {u"=-2^2", u"4"},
        {u"=1+2=3", u"TRUE"},
        {u"=(1<2)*5", u"5"},
        {u"=(1+2=3)*5", u"5"},
        {u"=TRUE+1", u"2"},
        {u"=1+TRUE", u"2"},
        {u"=TRUE-FALSE", u"1"},
        {u"=9<\"10\"", u"TRUE"},
        {u"=\"a\"=1", u"FALSE"},
        {u"=\"B\">5", u"TRUE"},
        {u"=\"abc\"=\"ABC\"", u"TRUE"},
        {u"=ISNA(NA())", u"TRUE"},
        {u"=ISERROR(NA())", u"TRUE"},
        {u"=SUMPRODUCT({1,2,3},{4,5,6})", u"32"},
        {u"=SUM({1,2,3})", u"6"},
        {u"=ROWS(A1)", u"1"},
        {u"=MOD(-3,2)", u"1"},
        {u"=ROUND(1234,-2)", u"1200"},
        {u"=ROWS({1,2;3,4;5,6})", u"3"},
        {u"=COLUMNS({1,2,3})", u"3"},
        {u"=MATCH(2,{1,2,3},0)", u"2"},
        {u"=MATCH(\"b\",{\"a\";\"b\"},0)", u"2"},
        {u"=MATCH(9,{1,2,3},0)", u"#N/A"},
        {u"=INDEX({1,2,3},2)", u"2"},
        {u"=INDEX({1,2;3,4},2,1)", u"3"},
        {u"=INDEX({1,2;3,4},3,1)", u"#REF!"},
        {u"=FOO(1)", u"#NAME?"},
        {u"=1/0", u"#DIV/0!"},
    };
    uint32_t row = 0;
    for (const TypedCase& c : cases) {
        WorksheetError error;
        sheet->SetCellValue(1, row, String::literal(c.typed), &error);
        Ref<Cell> cell = sheet->GetCell(1, row);
        ASSERT_TRUE(cell) << String::literal(c.typed)->toUTF8();
        EXPECT_EQ(cell->GetCellType(), CellBase::CellTypeFormula) << String::literal(c.typed)->toUTF8();
        EXPECT_EQ(cell->GetEditString(true)->view(), std::u16string_view(c.typed));
        WorksheetError valueError;
        Ref<String> shown = cell->newValue(nullptr, false, nullptr, row, 1, &valueError);
        ASSERT_TRUE(shown) << String::literal(c.typed)->toUTF8();
        EXPECT_EQ(shown->toUTF8(), String::literal(c.shown)->toUTF8()) << String::literal(c.typed)->toUTF8();
        ++row;
    }
}

TEST(TypedFormulaTest, TypedTextThatIsNotANumberStaysText) {
    Ref<Workbook> book = make<Workbook>();
    Ref<Worksheet> sheet = book->CreateEmptyWorksheet(u"S"_s);
    WorksheetError error;
    sheet->SetCellValue(0, 0, u"12 345"_s, &error);
    sheet->SetCellValue(0, 1, u"1 2"_s, &error);
    sheet->SetCellValue(0, 2, u"1E+10"_s, &error);
    sheet->SetCellValue(0, 3, u"=A3*2"_s, &error);
    EXPECT_EQ(sheet->GetCell(0, 0)->GetCellType(), CellBase::CellTypeText);
    EXPECT_EQ(sheet->GetCell(0, 1)->GetCellType(), CellBase::CellTypeText);
    EXPECT_EQ(sheet->GetCell(0, 2)->GetCellType(), CellBase::CellTypeNumber);
    WorksheetError valueError;
    EXPECT_EQ(sheet->GetCell(0, 3)->GetNumberValue(nullptr, 3, 0, false, &valueError), 2e10);
}

}  // namespace
}  // namespace tsr
