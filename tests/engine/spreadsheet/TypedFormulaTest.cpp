// Formulas typed into a sheet, parsed, regrouped by precedence and computed end to end: the
// results every spreadsheet gives for them.
#include <gtest/gtest.h>

#include <string>

#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"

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
        // An operator over arrays inside SUMPRODUCT works element by element; a single value or a
        // single row serves every element, and where one side has no element the product is #N/A.
        {u"=SUMPRODUCT(({1,2,3}>1)*{4,5,6})", u"11"},
        {u"=SUMPRODUCT(({1,2,3}>1)*1)", u"2"},
        {u"=SUMPRODUCT(-{1,2,3})", u"-6"},
        {u"=SUMPRODUCT(({\"a\",\"b\",\"c\"}=\"B\")*1)", u"1"},
        {u"=SUMPRODUCT({1,2;3,4}*{1,2})", u"16"},
        {u"=SUMPRODUCT({1,2,3}*{1,2})", u"#N/A"},
        {u"=SUMPRODUCT({1,2}/{1,0})", u"#DIV/0!"},
        {u"=SUMPRODUCT(({1,2,3}>2)+{\"x\",1,1})", u"#VALUE!"},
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

// The conventions every spreadsheet follows and workbooks written elsewhere rely on; each result
// is what LibreOffice shows for the same formula. Column A holds 1 to 12 in rows 1 to 12, B1 the
// text "12", B2 the date 31 Jan 2020, and C1 nothing; each formula is typed in column E of the
// row given, which matters where a range stands for one value.
TEST(TypedFormulaTest, ConventionsOtherSpreadsheetsRelyOn) {
    Ref<Workbook> book = make<Workbook>();
    Ref<Worksheet> sheet = book->CreateEmptyWorksheet(u"S"_s);
    WorksheetError setup;
    for (uint32_t row = 0; row < 12; ++row)
        sheet->SetCellValue(0, row, String::fromUTF8(std::to_string(row + 1).c_str()), &setup);
    Ref<Cell> text = make<Cell>(sheet.get(), u"12"_s.get(), CellBase::CellTypeText, nullptr);
    sheet->SetCell(1, 0, text);
    sheet->SetCellValue(1, 1, u"2020-01-31"_s, &setup);
    ASSERT_EQ(sheet->GetCell(1, 1)->GetCellType(), CellBase::CellTypeDateTime);
    struct Case {
        uint32_t row;  // 1-based, as the sheet shows it
        const char16_t* typed;
        const char16_t* shown;
    };
    const Case cases[] = {
        // A text in arithmetic is the number it spells in full; any other text is #VALUE!, and
        // joining texts is the job of "&" alone.
        {1, u"=\"3\"+4", u"7"},
        {1, u"=\" 3 \"+1", u"4"},
        {1, u"=B1+1", u"13"},
        {1, u"=\"2020-01-31\"+0", u"43861"},
        {1, u"=\"2\"*\"3\"", u"6"},
        {1, u"=\"2\"^2", u"4"},
        {1, u"=\"1e3\"+0", u"1000"},
        {1, u"=\"50%\"+0", u"0.5"},
        {1, u"=\"12:00\"+0", u"0.5"},
        {1, u"=-\"3\"", u"-3"},
        {1, u"=+\"x\"", u"x"},
        {1, u"=\"abc\"+1", u"#VALUE!"},
        {1, u"=\"a\"+\"b\"", u"#VALUE!"},
        {1, u"=\"\"+1", u"#VALUE!"},
        {1, u"=-\"x\"", u"#VALUE!"},
        // The first operand's error is the result, whatever the operator.
        {1, u"=NA()+1", u"#N/A"},
        {1, u"=#N/A+1", u"#N/A"},
        {1, u"=NA()=NA()", u"#N/A"},
        {1, u"=-NA()", u"#N/A"},
        {1, u"=NA()&\"x\"", u"#N/A"},
        {1, u"=1/0+NA()", u"#DIV/0!"},
        {1, u"=1/0=NA()", u"#DIV/0!"},
        // Numbers are equal when they show the same at 15 significant digits.
        {1, u"=0.1+0.2=0.3", u"TRUE"},
        {1, u"=0.1+0.2<>0.3", u"FALSE"},
        {1, u"=0.1+0.2<=0.3", u"TRUE"},
        {1, u"=0.1+0.2>=0.3", u"TRUE"},
        {1, u"=1=1.0000001", u"FALSE"},
        // An empty cell is 0 where a value is wanted, and the empty text where one is joined.
        {1, u"=C1", u"0"},
        {1, u"=C1+1", u"1"},
        {1, u"=C1&\"x\"", u"x"},
        // A number joins by its value, not by its display.
        {1, u"=\"x\"&B2", u"x43861"},
        {1, u"=\"x\"&1.5", u"x1.5"},
        // The percent sign divides any operand by 100, as often as it is written.
        {1, u"=(1+10)%", u"0.11"},
        {1, u"=10%%", u"0.001"},
        {1, u"=2^200%", u"4"},
        {1, u"=-10%", u"-0.1"},
        {1, u"=A4%", u"0.04"},
        {1, u"=(1+2*3)%*2", u"0.14"},
        {1, u"=SUM(A4%,(1+1)%)", u"0.06"},
        {1, u"=ABS(-5)%", u"0.05"},
        // A numeric function reads a text argument as the number it spells, or fails.
        {1, u"=SQRT(\"4\")", u"2"},
        {1, u"=SQRT(\"abc\")", u"#VALUE!"},
        {1, u"=SIN(\"x\")", u"#VALUE!"},
    };
    for (const Case& c : cases) {
        const std::string typed = String::literal(c.typed)->toUTF8();
        const uint32_t row = c.row - 1;
        WorksheetError error;
        sheet->SetCellValue(4, row, String::literal(c.typed), &error);
        Ref<Cell> cell = sheet->GetCell(4, row);
        ASSERT_TRUE(cell) << typed;
        EXPECT_EQ(cell->GetCellType(), CellBase::CellTypeFormula) << typed;
        EXPECT_EQ(cell->GetEditString(true)->view(), std::u16string_view(c.typed));
        WorksheetError valueError;
        Ref<String> shown = cell->newValue(nullptr, false, nullptr, row, 4, &valueError);
        ASSERT_TRUE(shown) << typed;
        EXPECT_EQ(shown->toUTF8(), String::literal(c.shown)->toUTF8()) << typed;
    }
}

// What the grid and cat show of a formula whose result is a date, a time or a day count: a date
// plus a time is that moment, not its time alone; two times of day are a time; a number format
// the cell was given shows the serial with its places (0 means none set: the result's own form).
TEST(TypedFormulaTest, DateAndTimeResultsShowAsWhatTheyAre) {
    struct ResultCase {
        const char16_t* typed;
        int32_t decimals;  // a number format of that many places set on the cell, or -1
        const char16_t* shown;
    };
    const ResultCase cases[] = {
        {u"=DATE(2020,1,31)+TIME(10,30,0)", -1, u"1/31/20, 10:30 AM"},
        {u"=TIME(10,30,0)+DATE(2020,1,31)", -1, u"1/31/20, 10:30 AM"},
        {u"=TIME(10,30,0)+TIME(1,0,0)", -1, u"11:30 AM"},
        {u"=DATE(2020,3,1)-DATE(2020,1,31)", -1, u"30"},
        {u"=TIME(10,30,0)*2", -1, u"0.875"},
        {u"=DATE(2020,1,31)+2", -1, u"2/2/20"},
        {u"=DATE(2020,1,31)+TIME(10,30,0)", 2, u"43861.44"},
        {u"=TIME(10,30,0)+TIME(1,0,0)", 3, u"0.479"},
        {u"=DATE(2020,1,31)", 2, u"43861.00"},
        {u"=DATE(2020,1,31)+2", 1, u"43863.0"},
    };
    Ref<Workbook> book = make<Workbook>();
    Ref<Worksheet> sheet = book->CreateEmptyWorksheet(u"S"_s);
    uint32_t row = 0;
    for (const ResultCase& c : cases) {
        const std::string typed = String::literal(c.typed)->toUTF8();
        WorksheetError error;
        sheet->SetCellValue(0, row, String::literal(c.typed), &error);
        if (c.decimals >= 0) {
            sheet->SetCellDisplayType(0, row, CellFormat::DisplayTypeNumber);
            sheet->SetCellDecimalPlaces(0, row, c.decimals);
        }
        Ref<String> shown = sheet->GetCellValue(0, row);
        ASSERT_TRUE(shown) << typed;
        EXPECT_EQ(shown->toUTF8(), String::literal(c.shown)->toUTF8()) << typed << " places " << c.decimals;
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
