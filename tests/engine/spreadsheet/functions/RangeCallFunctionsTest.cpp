// The functions of whole ranges, and the coupon, bond and Roman numeral functions, typed into a
// sheet: what LibreOffice's table (tests/fixtures/formulas) leaves out, the errors of their shapes,
// contents and domains, where LibreOffice shows its own "Err:502", and DURATION on the
// actual/actual basis, where LibreOffice's own formula gives another value than the published one.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"

namespace tsr {
namespace {

using tsr::testing::TypeIntoCell;

TEST(RangeCallFunctionsTest, ShapesContentsAndDomains) {
    Ref<Workbook> book = make<Workbook>();
    Worksheet* sheet = book->CreateEmptyWorksheet(u"S"_s).get();
    // A1:B3 a table of numbers, C1:C3 three numbers, D1 a text, D2 one number.
    const char16_t* cells[3][4] = {{u"58", u"35", u"4", u"x"}, {u"11", u"25", u"5", u"7"}, {u"10", u"23", u"9", u""}};
    for (uint32_t r = 0; r < 3; ++r)
        for (uint32_t c = 0; c < 4; ++c)
            if (cells[r][c][0]) TypeIntoCell(sheet, c, r, cells[r][c]);
    struct Case {
        const char16_t* formula;
        const char* shown;
    };
    const Case cases[] = {
        {u"=MDETERM(A1:B3)", "#VALUE!"},
        {u"=MDETERM(C1:D2)", "#VALUE!"},
        {u"=MDETERM(A1:B2)", "1065"},
        {u"=MDETERM(E1:F2)", "#VALUE!"},
        {u"=TTEST(A1:A3,C1:C2,2,1)", "#N/A"},
        {u"=TTEST(A1:A3,C1:C3,3,2)", "#NUM!"},
        {u"=TTEST(A1:A3,C1:C3,2,4)", "#NUM!"},
        {u"=TTEST(D2,C1:C3,2,2)", "#DIV/0!"},
        {u"=FTEST(A1:A3,D1:D3)", "#DIV/0!"},
        {u"=CHITEST(A1:B3,C1:C3)", "#N/A"},
        {u"=CHITEST(A1:B1,{0,1})", "#DIV/0!"},
        {u"=ZTEST(D2,5)", "#DIV/0!"},
        {u"=ZTEST(C1:C3,5,0)", "#NUM!"},
        {u"=FVSCHEDULE(1,C1:D1)", "#VALUE!"},
        {u"=FVSCHEDULE(100,{0.1,0.1})", "121"},
        {u"=SERIESSUM(2,1,1,D1)", "#VALUE!"},
        // PERCENTRANK cuts its share down to the significance (LibreOffice rounds it).
        {u"=PERCENTRANK({2,3,4,5,8,9},6)", "0.666"},
        {u"=PERCENTRANK({2,3,4,5,8,9},6,5)", "0.66666"},
        {u"=PERCENTRANK({10,20,30,40,50,60},33,1)", "0.4"},
        {u"=PERCENTRANK({1,2,3},0.5)", "#N/A"},
        {u"=PERCENTRANK({1,2,3},2,0)", "#NUM!"},
        {u"=PROB({1,2},{0.5,0.6},1)", "#NUM!"},
        {u"=PROB({1,2},{0.5,0.5,0},1)", "#N/A"},
        {u"=AREAS(5)", "#VALUE!"},
        {u"=AMORLINC(2400,DATE(2008,8,19),DATE(2008,12,31),300,1,0.15,2)", "#NUM!"},
        {u"=AMORDEGRC(2400,DATE(2008,8,19),DATE(2008,12,31),300,-1,0.15,1)", "#NUM!"},
        {u"=AMORDEGRC(2400,DATE(2008,8,19),DATE(2008,12,31),3000,1,0.15,1)", "#NUM!"},
        {u"=AMORLINC(2400,DATE(2009,8,19),DATE(2008,12,31),300,1,0.15,1)", "#NUM!"},
        {u"=ROMAN(4000)", "#VALUE!"},
        {u"=ROMAN(-1)", "#VALUE!"},
        {u"=ROMAN(12,5)", "#VALUE!"},
        {u"=ROMAN(499,TRUE)", "CDXCIX"},
        {u"=ROMAN(499,FALSE)", "ID"},
        {u"=ROMAN(14.9)", "XIV"},
        {u"=COUPNUM(DATE(2011,1,25),DATE(2011,11,15),3)", "#NUM!"},
        {u"=COUPNUM(DATE(2011,1,25),DATE(2011,11,15),2,5)", "#NUM!"},
        {u"=COUPDAYS(DATE(2011,11,15),DATE(2011,11,15),2)", "#NUM!"},
        {u"=PRICE(DATE(2008,2,15),DATE(2017,11,15),0.0575,-0.01,100,2)", "#NUM!"},
        {u"=YIELD(DATE(2008,2,15),DATE(2017,11,15),0.0575,0,100,2)", "#NUM!"},
        {u"=VDB(2400,300,10,5,3)", "#NUM!"},
        {u"=VDB(2400,300,10,0,11)", "#NUM!"},
        // The published example: Macaulay's duration over the actual days of each coupon period.
        {u"=ROUND(DURATION(DATE(2008,1,1),DATE(2016,1,1),0.08,0.09,2,1),6)", "5.993775"},
        {u"=ROUND(MDURATION(DATE(2008,1,1),DATE(2016,1,1),0.08,0.09,2,1),6)", "5.73567"},
        // YIELD prices the bond back at the price it was given; above every payment the bond makes,
        // the yield is negative (a yield PRICE does not take).
        {u"=ROUND(PRICE(DATE(2008,2,15),DATE(2010,2,15),0.01,YIELD(DATE(2008,2,15),DATE(2010,2,15),0.01,95,100,2),"
         u"100,2),9)",
         "95"},
        {u"=YIELD(DATE(2008,2,15),DATE(2010,2,15),0.01,110,100,2)<0", "TRUE"},
    };
    for (const Case& c : cases) {
        TypeIntoCell(sheet, 7, 0, c.formula);
        Ref<String> shown = sheet->GetCellValue(7, 0);
        EXPECT_EQ(shown ? shown->toUTF8() : "", c.shown) << String::literal(c.formula)->toUTF8();
    }
}

// RANDBETWEEN draws every whole number from its bottom to its top and none outside, and a new one
// each time the cell is worked out again.
TEST(RangeCallFunctionsTest, RandBetweenDrawsEachWholeNumberOfItsRange) {
    Ref<Workbook> book = make<Workbook>();
    Worksheet* sheet = book->CreateEmptyWorksheet(u"S"_s).get();
    std::set<std::string> drawn;
    for (int i = 0; i < 300; ++i) {
        TypeIntoCell(sheet, 0, 0, u"=RANDBETWEEN(-1.5,3.5)");
        drawn.insert(sheet->GetCellValue(0, 0)->toUTF8());
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"-1", "0", "1", "2", "3"}));
    TypeIntoCell(sheet, 0, 0, u"=RANDBETWEEN(4.5,4.9)");
    EXPECT_EQ(sheet->GetCellValue(0, 0)->toUTF8(), "#NUM!");
    TypeIntoCell(sheet, 0, 0, u"=RANDBETWEEN(5,4)");
    EXPECT_EQ(sheet->GetCellValue(0, 0)->toUTF8(), "#NUM!");
}

}  // namespace
}  // namespace tsr
