// CELL and INFO typed into a workbook: what they tell of a cell's place, value and format, and of
// the workbook and the system, where the oracle table (one sheet of plain cells, read from
// comma-separated text) cannot show it.
#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/EngineDefaults.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"
#include "tests/support/EngineText.h"

namespace tsr {
namespace {

using tsr::testing::TypeIntoCell;

class CellInfoFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        sheet = book->CreateEmptyWorksheet(u"Data"_s).get();
        other = book->CreateEmptyWorksheet(u"Other sheet"_s).get();
        // A1 1234.5 with two decimals and separators, A2 0.25 as a percentage, A3 -7 in red, A4 a
        // date, A5 a time (shown "10:30 AM"), B1 "left", B2 "right" aligned right, B3 "centre"
        // centred; column C 20 characters.
        TypeIntoCell(sheet, 0, 0, u"1234.5");
        sheet->SetCellDisplayType(0, 0, CellFormat::DisplayTypeNumber);
        sheet->SetCellDecimalPlaces(0, 0, 2);
        sheet->SetCellThousandSeparator(0, 0, true);
        TypeIntoCell(sheet, 0, 1, u"0.25");
        sheet->SetCellDisplayType(0, 1, CellFormat::DisplayTypePercentage);
        sheet->SetCellDecimalPlaces(0, 1, 0);
        TypeIntoCell(sheet, 0, 2, u"-7");
        sheet->SetCellDisplayType(0, 2, CellFormat::DisplayTypeCurrency);
        sheet->SetCellDecimalPlaces(0, 2, 2);
        sheet->SetCellRedNegatives(0, 2, true);
        TypeIntoCell(sheet, 0, 3, u"=DATE(2020,1,31)");
        TypeIntoCell(sheet, 0, 4, u"=TIME(10,30,0)");
        TypeIntoCell(sheet, 1, 0, u"left");
        TypeIntoCell(sheet, 1, 1, u"right");
        sheet->SetCellHAlign(1, 1, 2);
        TypeIntoCell(sheet, 1, 2, u"centre");
        sheet->SetCellHAlign(1, 2, 1);
        sheet->SetColWidths(2, 1, 200);
        TypeIntoCell(other, 3, 4, u"9");
    }
    std::string Typed(const char16_t* formula, uint32_t column = 5, uint32_t row = 0) {
        TypeIntoCell(sheet, column, row, formula);
        Ref<String> text = sheet->GetCellValue(column, row);
        return text ? text->toUTF8() : "";
    }

    Ref<Workbook> book = make<Workbook>();
    Worksheet* sheet = nullptr;
    Worksheet* other = nullptr;
};

TEST_F(CellInfoFunctionsTest, CellDescribesPlaceValueAndFormat) {
    struct Case {
        const char16_t* formula;
        const char* shown;
    };
    const Case cases[] = {
        {u"=CELL(\"format\",A1)", ",2"},
        {u"=CELL(\"format\",A2)", "P0"},
        {u"=CELL(\"format\",A3)", "C2-"},
        {u"=CELL(\"format\",A4)", "D4"},
        {u"=CELL(\"format\",A5)", "D7"},
        {u"=CELL(\"format\",B1)", "G"},
        {u"=CELL(\"color\",A3)", "1"},
        {u"=CELL(\"color\",A1)", "0"},
        {u"=CELL(\"prefix\",B1)", "'"},
        {u"=CELL(\"prefix\",B2)", "\""},
        {u"=CELL(\"prefix\",B3)", "^"},
        {u"=CELL(\"prefix\",A1)", ""},
        {u"=CELL(\"width\",C1)", "20"},
        {u"=YEAR(CELL(\"contents\",A4))", "2020"},
        {u"=CELL(\"contents\",B2)", "right"},
        {u"=CELL(\"address\",'Other sheet'!D5)", "'Other sheet'!$D$5"},
        {u"=CELL(\"contents\",'Other sheet'!D5)*2", "18"},
        {u"=CELL(\"filename\",A1)", ""},
        {u"=CELL(\"protect\",A1)", "1"},
        // Without a reference: the formula's own cell, F1.
        {u"=CELL(\"address\")", "$F$1"},
        {u"=CELL(\"nothing\",A1)", "#VALUE!"},
        {u"=CELL(\"row\",\"A1\")", "#REF!"},
    };
    for (const Case& c : cases) EXPECT_EQ(Typed(c.formula), c.shown) << tsr::testing::U8(c.formula);
}

TEST_F(CellInfoFunctionsTest, CellFollowsTheCellItReads) {
    EXPECT_EQ(Typed(u"=CELL(\"contents\",D1)"), "0");
    EXPECT_EQ(Typed(u"=CELL(\"type\",D1)", 5, 1), "b");
    TypeIntoCell(sheet, 3, 0, u"abc");
    EXPECT_EQ(sheet->GetCellValue(5, 0)->toUTF8(), "abc");
    EXPECT_EQ(sheet->GetCellValue(5, 1)->toUTF8(), "l");
}

TEST_F(CellInfoFunctionsTest, InfoTellsOfTheWorkbookAndTheSystem) {
    EXPECT_EQ(Typed(u"=INFO(\"numfile\")"), "2");
    EXPECT_EQ(Typed(u"=INFO(\"Recalc\")"), "Automatic");
    EXPECT_EQ(Typed(u"=INFO(\"release\")"), EngineDefaults::GetEngineVersion()->toUTF8());
#if defined(__linux__)
    EXPECT_EQ(Typed(u"=INFO(\"system\")"), "LINUX");
    EXPECT_EQ(Typed(u"=INFO(\"osversion\")").rfind("Linux ", 0), 0u);
#endif
    for (const char16_t* unknown : {u"=INFO(\"directory\")", u"=INFO(\"origin\")", u"=INFO(\"totmem\")"})
        EXPECT_EQ(Typed(unknown), "#N/A") << tsr::testing::U8(unknown);
    EXPECT_EQ(Typed(u"=INFO(\"version\")"), "#VALUE!");
    EXPECT_EQ(Typed(u"=INFO(1/0)"), "#DIV/0!");
}

}  // namespace
}  // namespace tsr
