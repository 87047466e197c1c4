// Formulas we write, read by LibreOffice: every formula of a table comes back with the same text
// (exported as formulas in CSV) and the same value (exported as shown). The test skips itself when
// LibreOffice is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"
#include "tests/support/CSVTable.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

namespace fs = std::filesystem;

const char* const kOffice = "/usr/bin/soffice";

using tsr::testing::RunShell;
using tsr::testing::ToolRun;

// LibreOffice names another sheet as $Sheet2.A1; our formulas as Sheet2!A1.
std::string OurSheetSyntax(const std::string& formula) {
    static const std::regex sheet(R"(\$?([A-Za-z][A-Za-z0-9_]*)\.(?=\$?[A-Z]{1,3}\$?[0-9]))");
    return std::regex_replace(formula, sheet, "$1!");
}

struct FormulaCase {
    const char16_t* formula;
    const char* office;  // LibreOffice's own spelling when it differs from ours, else null
};

const FormulaCase kFormulas[] = {
    {u"=A1+A2", nullptr},
    {u"=A1-A2*A3/A4", nullptr},
    {u"=A1^2", nullptr},
    {u"=(A1+A2)*3", nullptr},
    {u"=-A1", nullptr},
    {u"=A1&\"x\"", nullptr},
    {u"=A1<A2", nullptr},
    {u"=A1<=A2", nullptr},
    {u"=A1=A2", nullptr},
    {u"=A1>=A2", nullptr},
    {u"=A1>A2", nullptr},
    {u"=A1<>A2", nullptr},
    {u"=$A$1+A$2+$A3", nullptr},
    {u"=Sheet2!A1*2", nullptr},
    {u"=SUM(Sheet2!$A$1:A2)", nullptr},
    {u"=SUM(A1:A4)", nullptr},
    {u"=AVERAGE(A1:A4)", nullptr},
    {u"=ROUND(A4/3,2)", nullptr},
    {u"=IF(A1>1,\"big\",\"small\")", nullptr},
    {u"=LEFT(\"abc\",2)", nullptr},
    {u"=FIND(\"b\",\"abc\")", nullptr},
    {u"=VLOOKUP(2,A1:A4,1)", nullptr},
    {u"=DATE(2020,1,31)", nullptr},
    {u"=SUM({1,2;3,4})", nullptr},
    {u"=PI()", nullptr},
    {u"=1+IFERROR(1/0,5)", nullptr},
    {u"=SUMIFS(A1:A4,A1:A4,\">1\")", nullptr},
    {u"=EDATE(DATE(2020,1,31),1)", nullptr},
    {u"=WORKDAY(DATE(2020,1,31),1)", nullptr},
    {u"=SQRTPI(4)", nullptr},
    {u"=\"text\"", nullptr},
    {u"=#N/A", "=NA()"},
    {u"=50%", nullptr},
};

TEST(XLSFormulaExternal, LibreOfficeReadsTheFormulasWeWrite) {
    if (!tsr::testing::HaveProgram(kOffice)) GTEST_SKIP() << kOffice << " is not installed";
    tsr::testing::TemporaryFolder folder;
    const fs::path dir = folder.path();

    Ref<Workbook> book = make<Workbook>();
    Ref<Worksheet> sheet = book->CreateEmptyWorksheet(u"Sheet1"_s);
    Ref<Worksheet> other = book->CreateEmptyWorksheet(u"Sheet2"_s);
    WorksheetError error;
    for (uint32_t row = 0; row < 4; ++row) {
        sheet->SetCellValue(0, row, String::createFromUTF8(std::to_string(row + 1)).get(), &error);
        other->SetCellValue(0, row, String::createFromUTF8(std::to_string(10 * (row + 1))).get(), &error);
    }
    uint32_t row = 0;
    for (const FormulaCase& test : kFormulas)
        sheet->SetCellValue(1, row++, String::literal(test.formula).get(), &error);

    const fs::path file = dir / "formulas.xls";
    ErrorOb saveError;
    ASSERT_TRUE(
        XLSReaderWriter::WorkbookToXLSFile(book.get(), String::fromUTF8(file.string()).get(), &saveError, nullptr));

    // The first sheet as formulas, then as shown values, each conversion with a private profile.
    const std::string profile = "-env:UserInstallation=file://" + (dir / "profile").string();
    const std::string options[] = {"44,34,76,1,,1033,false,true,false,true,false,1",
                                   "44,34,76,1,,1033,false,true,false,false,false,1"};
    tsr::testing::CSVTable formulas;
    tsr::testing::CSVTable values;
    for (int pass = 0; pass < 2; ++pass) {
        const fs::path out = dir / (pass == 0 ? "formulas" : "values");
        fs::create_directories(out);
        const ToolRun run = RunShell("timeout -k 10 600 " + std::string(kOffice) + " --headless --norestore '" +
                                     profile + "' --convert-to 'csv:Text - txt - csv (StarCalc):" + options[pass] +
                                     "' --outdir '" + out.string() + "' '" + file.string() + "'");
        ASSERT_EQ(run.status, 0) << run.output;
        (pass == 0 ? formulas : values) =
            tsr::testing::ParseCSVTable(tsr::testing::ReadFileText((out / "formulas-Sheet1.csv").string()));
    }

    row = 0;
    for (const FormulaCase& test : kFormulas) {
        SCOPED_TRACE(tsr::testing::U8(test.formula));
        const uint32_t at = row++;
        ASSERT_LT(at, formulas.size());
        ASSERT_GE(formulas[at].size(), 2u);
        const std::string ours = sheet->GetEditString(1, at)->toUTF8();
        EXPECT_EQ(OurSheetSyntax(formulas[at][1]), test.office ? test.office : ours);
        // The value LibreOffice computes is ours: the same text or error, or the same number (logical
        // values and dates as their numbers, for the raw values carry no format).
        ASSERT_LT(at, values.size());
        ASSERT_GE(values[at].size(), 2u);
        const std::string& office = values[at][1];
        Ref<Cell> cell = sheet->GetCell(1, at);
        const std::string shown = sheet->GetCellValue(1, at)->toUTF8();
        // A function this engine does not compute yet answers "#NAME?"; only its text can agree.
        if (shown == "#NAME?") continue;
        WorksheetError valueError;
        const int32_t type = cell->GetBaseType(nullptr, &valueError);
        if (valueError.HasError() || type == CellBase::CellTypeError || type == CellBase::CellTypeText) {
            EXPECT_EQ(office, shown);
        } else {
            const double number = cell->GetNumberValue(nullptr, at, 1, false, &valueError);
            char* end = nullptr;
            const double theirs = std::strtod(office.c_str(), &end);
            EXPECT_TRUE(end && *end == '\0') << office;
            EXPECT_NEAR(theirs, number, 1e-9 * std::max(1.0, std::fabs(number))) << office;
        }
    }
}

}  // namespace
}  // namespace tsr
