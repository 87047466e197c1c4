// A formula cell reached through a range gives the value it shows, whatever formula walks the
// range: a cell whose value depends on its place (a range it intersects, ROW()) is worked out at
// its own row and column, and a walk that reads it first leaves the right answer cached.
#include <gtest/gtest.h>

#include <string>

#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"

namespace tsr {
namespace {

class RangeCellsAtTheirPlaceTest : public tsr::testing::SpreadsheetTest {
protected:
    // A1:A3 hold 10, 20, -30; B1:B3 each =ABS(A1:A3), C1:C3 each =ROW(), D1:D3 each =A1:A3.
    void SetUp() override {
        book = make<Workbook>();
        sheet = book->CreateEmptyWorksheet(u"Sheet1"_s);
        ASSERT_NE(sheet, nullptr);
        const char* numbers[] = {"10", "20", "-30"};
        for (uint32_t row = 0; row < 3; ++row) {
            Set(0, row, numbers[row]);
            Set(1, row, "=ABS(A1:A3)");
            Set(2, row, "=ROW()");
            Set(3, row, "=A1:A3");
        }
    }
    void Set(uint32_t column, uint32_t row, const std::string& text) {
        WorksheetError error;
        sheet->SetCellValue(column, row, String::fromUTF8(text).get(), &error);
    }
    std::string Shown(uint32_t column, uint32_t row) {
        Ref<String> value = sheet->GetCellValue(column, row);
        return value ? value->toUTF8() : "(null)";
    }

    Ref<Workbook> book;
    Worksheet* sheet = nullptr;
};

TEST_F(RangeCellsAtTheirPlaceTest, FunctionsOverTheRangeReadEachCellAtItsPlace) {
    struct Case {
        const char* formula;
        const char* shown;
    } cases[] = {
        {"=SUM(B1:B3)", "60"},
        {"=MAX(B1:B3)", "30"},
        {"=COUNT(B1:B3)", "3"},
        {"=SUM(C1:C3)", "6"},
        {"=SUM(D1:D3)", "0"},
        {"=MIN(D1:D3)", "-30"},
        {"=SUMPRODUCT(B1:B3,C1:C3)", "140"},
        {"=SUMIF(B1:B3,\">15\")", "50"},
        {"=COUNTIF(C1:C3,2)", "1"},
        {"=AVERAGE(B1:C3)", "11"},
        {"=SUMIF(C1:C3,\">1\",B1:B3)", "50"},
        {"=VLOOKUP(3,C1:D3,2,FALSE)", "-30"},
        {"=INDEX(B1:B3,2)", "20"},
        {"=HLOOKUP(2,C2:D3,2,FALSE)", "3"},
    };
    for (const Case& c : cases) {
        // The formula stands in row 9, which none of the ranges the cells intersect reaches, and
        // is worked out before any of those cells is shown.
        Set(5, 8, c.formula);
        book->ClearCache();
        EXPECT_EQ(Shown(5, 8), c.shown) << c.formula;
        EXPECT_EQ(Shown(1, 2), "30") << c.formula;
        EXPECT_EQ(Shown(2, 1), "2") << c.formula;
    }
}

}  // namespace
}  // namespace tsr
