// The complex-number functions: the texts they read and write, and their errors, which
// LibreOffice's table (tests/fixtures/formulas) leaves out where it shows its own "Err:502".
#include <gtest/gtest.h>

#include <string>

#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/functions/ComplexFunctions.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"

namespace tsr {
namespace {

using ComplexFunctions::Complex;

TEST(ComplexFunctionsTest, TextsReadAndWritten) {
    struct Case {
        const char16_t* text;
        bool reads;
        double real, imaginary;
        char16_t suffix;
        const char16_t* written;
    };
    const Case cases[] = {
        {u"3+4i", true, 3, 4, u'i', u"3+4i"},
        {u"-3-4j", true, -3, -4, u'j', u"-3-4j"},
        {u"i", true, 0, 1, u'i', u"i"},
        {u"-i", true, 0, -1, u'i', u"-i"},
        {u"+2.5", true, 2.5, 0, 0, u"2.5"},
        {u"1E3+.5i", true, 1000, 0.5, u'i', u"1000+0.5i"},
        {u"1e-2-i", true, 0.01, -1, u'i', u"0.01-i"},
        {u"", true, 0, 0, 0, u"0"},
        {u"1e21", true, 1e21, 0, 0, u"1E+21"},
        {u"3+4", false},
        {u"3+4k", false},
        {u"i3", false},
        {u"3 + 4i", false},
        {u"3+4ii", false},
        {u"1e+i", false},
        {u"--1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String::literal(c.text)->toUTF8());
        Complex z;
        char16_t suffix = 0;
        ASSERT_EQ(ComplexFunctions::Parse(c.text, &z, &suffix), c.reads);
        if (!c.reads) continue;
        EXPECT_DOUBLE_EQ(z.real, c.real);
        EXPECT_DOUBLE_EQ(z.imaginary, c.imaginary);
        EXPECT_EQ(suffix, c.suffix);
        EXPECT_EQ(ComplexFunctions::Format(z, suffix), c.written);
    }
}

TEST(ComplexFunctionsTest, ErrorsAndRanges) {
    Ref<Workbook> book = make<Workbook>();
    Worksheet* sheet = book->CreateEmptyWorksheet(u"S"_s).get();
    // A1 "1+i", A2 empty, A3 "2-3i", B1 "x".
    testing::TypeIntoCell(sheet, 0, 0, u"1+i");
    testing::TypeIntoCell(sheet, 0, 2, u"2-3i");
    testing::TypeIntoCell(sheet, 1, 0, u"x");
    struct Case {
        const char16_t* formula;
        const char* shown;
    };
    const Case cases[] = {
        {u"=IMSUM(A1:A3)", "3-2i"},
        {u"=IMPRODUCT(A1:A3)", "5-i"},
        {u"=IMSUM(A1:B1)", "#NUM!"},
        {u"=IMREAL(B1)", "#NUM!"},
        {u"=IMSUM(\"1+i\",\"2j\")", "#VALUE!"},
        {u"=COMPLEX(1,2,\"k\")", "#VALUE!"},
        {u"=COMPLEX(1,2,\"I\")", "#VALUE!"},
        {u"=IMDIV(\"1+i\",\"0\")", "#NUM!"},
        {u"=IMLN(\"0\")", "#NUM!"},
        {u"=IMPOWER(\"0\",-1)", "#NUM!"},
        {u"=IMARGUMENT(\"0\")", "#DIV/0!"},
        {u"=IMEXP(\"1000\")", "#NUM!"},
        {u"=IMABS(NA())", "#N/A"},
    };
    for (const Case& c : cases) {
        testing::TypeIntoCell(sheet, 4, 0, c.formula);
        Ref<String> shown = sheet->GetCellValue(4, 0);
        EXPECT_EQ(shown ? shown->toUTF8() : "", c.shown) << String::literal(c.formula)->toUTF8();
    }
}

}  // namespace
}  // namespace tsr
