// A sheet renamed in the workbook: the charts of its cells name it by its new name once saved, as
// an independent reader finds them (check_sheet_objects.py reads the .xlsx chart parts with lxml
// and openpyxl; a saved .xls is first opened by LibreOffice and exported as .xlsx). The fixtures
// are openpyxl's and LibreOffice's (tests/fixtures/sheet-editor/sheets/NOTE).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/xls/XLSReaderWriter_Read.h"
#include "engine/formats/xls/XLSReaderWriter_Write.h"
#include "engine/formats/xls/XLSSheetDrawingsWrite.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "engine/spreadsheet/Worksheet.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

using testing::FixturePath;

std::string SheetObjects(const std::string& package) {
    const testing::ToolRun run = testing::RunPythonChecker(
        "'" + FixturePath("sheet-editor/sheets/check_sheet_objects.py") + "' '" + package + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    return run.output;
}

void Rename(Workbook* workbook, const char16_t* from, const char16_t* to) {
    for (uint32_t i = 0; i < workbook->GetWorksheetCount(); ++i) {
        Worksheet* sheet = workbook->FindWorksheetByIndex(i);
        if (sheet->GetName()->view() == from) sheet->SetName(String::literal(to).get());
    }
}

TEST(RenamedSheetCharts, XLSXChartsNameTheNewName) {
    if (!testing::HavePythonModule("openpyxl") || !testing::HavePythonModule("lxml"))
        GTEST_SKIP() << "python3-openpyxl and python3-lxml are needed to read the saved charts";
    testing::TemporaryFolder folder;
    Ref<ErrorOb> error = make<ErrorOb>();
    Ref<WorkbookUIInfo> info = make<WorkbookUIInfo>();
    const Ref<String> source = String::fromUTF8(FixturePath("sheet-editor/sheets/dropped-chart.xlsx"));
    Ref<Workbook> workbook = XLSXReaderWriter::WorkbookFromXLSXFile(source.get(), error.get(), info.get());
    ASSERT_TRUE(workbook);
    Rename(workbook.get(), u"Data", u"Figures 2024");
    Rename(workbook.get(), u"Summary", u"Totals");
    ASSERT_TRUE(XLSXReaderWriter::WorkbookToXLSXFile(workbook.get(), folder.engine("renamed.xlsx").get(), error.get(),
                                                     info.get()));
    EXPECT_EQ(SheetObjects(folder.native("renamed.xlsx")),
              "Totals chart 2 1 'Figures 2024'!$A$1:$A$8\nTotals chart 11 1 Totals!$A$1:$A$8\nTotals picture 2 19\n");
}

TEST(RenamedSheetCharts, XLSChartsNameTheNewName) {
    if (!testing::HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    if (!testing::HavePythonModule("openpyxl") || !testing::HavePythonModule("lxml"))
        GTEST_SKIP() << "python3-openpyxl and python3-lxml are needed to read LibreOffice's charts";
    testing::TemporaryFolder folder;
    Ref<ErrorOb> error = make<ErrorOb>();
    Ref<WorkbookUIInfo> info = make<WorkbookUIInfo>();
    const std::string path = FixturePath("sheet-editor/sheets/group-chart.xls");
    Ref<Workbook> workbook =
        XLSReaderWriter::WorkbookFromXLSFile(String::fromUTF8(path).get(), error.get(), info.get());
    ASSERT_TRUE(workbook);
    // The sheets' drawings and kept charts, handed over as the editor and the command line do.
    const std::vector<uint8_t> bytes = testing::ReadFileBytes(path);
    std::string handOverError;
    ASSERT_TRUE(XLSSheetDrawings::HandOverDrawingsOfFile(Data::create(bytes.data(), bytes.size()).get(), workbook.get(),
                                                         handOverError))
        << handOverError;
    Rename(workbook.get(), u"Data", u"Figures 2024");
    ASSERT_TRUE(XLSReaderWriter::WorkbookToXLSFile(workbook.get(), folder.engine("renamed.xls").get(), error.get(),
                                                   info.get()));
    const testing::ToolRun converted = testing::RunShell(
        "cd '" + folder.native("") + "' && timeout -k 10 180 soffice --headless --norestore " +
        "-env:UserInstallation=file://" + folder.native("profile") + " --convert-to xlsx renamed.xls 2>&1");
    ASSERT_EQ(converted.status, 0) << converted.output;
    const std::string objects = SheetObjects(folder.native("renamed.xlsx"));
    EXPECT_NE(objects.find("Figures 2024 chart 3 11 'Figures 2024'!$A$1:$A$6 'Figures 2024'!$B$1:$B$6\n"),
              std::string::npos)
        << objects;
}

}  // namespace
}  // namespace tsr
