// A Format Cells session in the spreadsheet editor on the headless phone, over a book openpyxl
// wrote: the dialog opened by the editor's command on a mixed and on a uniform selection shows
// undecided what the cells disagree on, a script sets number types, alignment, merge, sizes,
// fonts and colours and saves, and openpyxl reads back the formats the script set while
// LibreOffice's shown text of each formatted cell is the grid's. Cancel saves nothing new.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetDocumentViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UINavigationController.h"
#include "tests/Classes/UI/spreadsheet/FormatCells/FormatCellsHarness.h"
#include "tests/support/CSVTable.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

const std::string kFormatCellsFixtures = FixturePath("format-cells/");

struct FormatCellsOpener : OfficeDocumentOpener {
    void documentWasLoaded(ZozuraVerazEzazed*) override {}
    void documentWasClosed(ZozuraVerazEzazed*) override {}
    void reloadData() override {}
};

// The editor on a copy of the fixture, pushed over a list screen.
struct FormatCellsSession {
    HeadlessHost host{HeadlessHost::kPhoneSize};
    TemporaryFolder folder;
    FormatCellsOpener opener;
    Ref<UIViewController> list = make<UIViewController>();
    Ref<UINavigationController> navigation = make<UINavigationController>(list);
    Ref<WorkSheetDocumentViewController> editor = make<WorkSheetDocumentViewController>();
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    WorkSheetViewController* sheetEditor = editor->worksheetController();

    explicit FormatCellsSession(const std::string& copyName) {
        std::filesystem::copy_file(kFormatCellsFixtures + "book.xlsx", folder.native(copyName));
        item->setFilename(folder.engine(copyName));
        item->setName(String::literal(u"book"));
        item->setFileSize(std::filesystem::file_size(folder.native(copyName)));
        editor->setSheet(item);
        editor->setRootViewController(&opener);
        host.window()->setRootViewController(navigation);
        host.window()->makeKeyAndVisible();
        host.runUntilIdle();
        navigation->pushViewControllerAnimated(editor, false);
        host.runUntilIdle();
        host.advance(1);
    }
    ~FormatCellsSession() {
        editor->StopAutoSaveTimer();
        while (UIAlertView* alert = UIAlertView::currentAlert()) {
            alert->setDelegate(nullptr);
            alert->dismissWithClickedButtonIndex(0);
        }
        UIAlertView::takeShownAlerts();
    }
    GridController* controller() const { return sheetEditor->gridController(); }
    // Selects the block and runs the editor's Format Cells command; the dialog it presented.
    FormatCellTabController* open(int32_t row, int32_t col, int32_t rows, int32_t cols) {
        sheetEditor->worksheetView()->setSelectedRegion(GridRegionMake(row, col, rows, cols, false, false));
        sheetEditor->formatCells();
        host.runUntilIdle();
        return dynamic_cast<FormatCellTabController*>(editor->presentedViewController());
    }
    std::string path() const { return item->filename()->toUTF8(); }
};

}  // namespace

TEST(FormatCellsSession, ScriptedChangesReadBackByOpenpyxlAndLibreOffice) {
    if (!HavePythonModule("openpyxl")) GTEST_SKIP() << "openpyxl is not installed";
    FormatCellsSession on("session.xlsx");
    ASSERT_TRUE(on.item->isLoaded());

    // A1:A2 disagree on bold, alignment and number format (as openpyxl's reading of the source
    // says); C1:C2 agree.
    {
        FormatCellTabController* shown = on.open(0, 0, 2, 1);
        ASSERT_TRUE(shown);
        FormatCellsDriver d(on.host, shown);
        EXPECT_EQ(shown->selectedIndex(), 0u);
        EXPECT_EQ(shown->formatCellStylePage()->boldSelectedIndex(), -1);
        EXPECT_EQ(shown->formatCellStylePage()->italicSelectedIndex(), 1);
        EXPECT_EQ(shown->formatCellTypePage()->cellType(), -3);
        EXPECT_TRUE(shown->formatCellAlignPage()->horizAlign()->bIndeterminate());
        // Currency, two places, negatives in brackets, the euro before the number.
        d.tapTab(1);
        FormatCellType* type = shown->formatCellTypePage();
        d.tapRow(type->myTableView(), {0, 0});
        d.pickCode(2);
        d.tapRow(type->myTableView(), {1, 0});
        d.pickCode(2);
        d.tapRow(type->myTableView(), {1, 1});
        d.pickCode(2);
        d.tapRow(type->myTableView(), {1, 2});
        d.pickCode(8364);
        type->myTableView()->scrollToRowAtIndexPath({1, 3}, UITableView::ScrollPositionMiddle, false);
        on.host.runUntilIdle();
        d.tapSegment(type->prefixCurrencySymbol(), 0);
        d.tapBarButton(u"Save");
    }
    {
        FormatCellTabController* shown = on.open(0, 2, 2, 1);
        ASSERT_TRUE(shown);
        FormatCellsDriver d(on.host, shown);
        FormatCellStyle* style = shown->formatCellStylePage();
        EXPECT_EQ(style->boldSelectedIndex(), 0);
        EXPECT_FALSE(shown->formatCellAlignPage()->horizAlign()->bIndeterminate());
        EXPECT_EQ(shown->formatCellAlignPage()->horizAlign()->value(), 1);
        d.tapSegment(style->italicControl(), 0);
        d.tapRow(style->myTableView(), {1, 0});
        ASSERT_TRUE(style->backgroundColorViewController());
        style->backgroundColorViewController()->setColor(0xFFFF00FF);
        d.tapBack();
        d.tapRow(style->myTableView(), {1, 1});
        ASSERT_TRUE(style->textColorViewController());
        style->textColorViewController()->setColor(0x0000FFFF);
        d.tapBack();
        d.tapTab(3);
        FormatCellAlign* align = shown->formatCellAlignPage();
        d.tapSegment(align->horizAlignControl(), 2);
        d.tapSegment(align->vertAlignControl(), 0);
        d.tapSegment(align->wrapTextControl(), 0);
        d.tapTab(2);
        FormatCellSize* size = shown->formatCellSizePage();
        ASSERT_TRUE(size->widthSlider() && size->heightSlider());
        size->widthSlider()->setValue(120);
        size->widthChanged();
        size->heightSlider()->setValue(40);
        size->heightChanged();
        d.tapBarButton(u"Save");
    }
    struct Typed {
        int32_t row, col, type, code;
    };
    // A date, a time and a one-place percentage.
    for (const Typed& t : {Typed{0, 1, 3, 4}, Typed{1, 1, 4, 4}, Typed{2, 1, 6, 1}}) {
        FormatCellTabController* shown = on.open(t.row, t.col, 1, 1);
        ASSERT_TRUE(shown);
        FormatCellsDriver d(on.host, shown);
        d.tapTab(1);
        FormatCellType* type = shown->formatCellTypePage();
        d.tapRow(type->myTableView(), {0, 0});
        d.pickCode(t.type);
        d.tapRow(type->myTableView(), {1, 0});
        d.pickCode(t.code);
        d.tapBarButton(u"Save");
    }
    {
        FormatCellTabController* shown = on.open(4, 0, 1, 2);
        ASSERT_TRUE(shown);
        FormatCellsDriver d(on.host, shown);
        d.tapTab(3);
        d.tapSegment(shown->formatCellAlignPage()->mergeCellsControl(), 0);
        d.tapBarButton(u"Save");
    }
    ASSERT_TRUE(on.editor->save());
    Worksheet* sheet = on.controller()->currentWorksheet();
    std::map<std::string, std::string> ours;
    for (const char* name : {"A1", "A2", "B1", "B2", "B3"}) {
        const uint32_t col = uint32_t(name[0] - 'A'), row = uint32_t(name[1] - '1');
        ours[name] = sheet->cellValueForColumn(col, row)->toUTF8();
    }

    const ToolRun run = RunPythonChecker("'" + kFormatCellsFixtures + "check_formats.py' '" + on.path() +
                                         "' Figures A1 A2 B1 B2 B3 C1 C2");
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<std::string> lines;
    for (size_t at = 0; at < run.output.size();) {
        const size_t end = run.output.find('\n', at);
        lines.push_back(run.output.substr(at, end - at));
        at = end == std::string::npos ? run.output.size() : end + 1;
    }
    SCOPED_TRACE(run.output);
    auto lineOf = [&](const std::string& head) {
        for (const std::string& line : lines)
            if (line.rfind(head, 0) == 0) return line;
        return std::string("<none for ") + head + ">";
    };
    // Bold and the horizontal alignments stay as they were in A1:A2; the number format is new.
    const std::string euros = "[$\u20AC-2]0.00;([$\u20AC-2]0.00)";
    EXPECT_EQ(lineOf("A1\t"), "A1\t" + euros + "\tTrue\tFalse\tFF000000\t-\tleft\t-\tFalse");
    EXPECT_EQ(lineOf("A2\t"), "A2\t" + euros + "\tFalse\tFalse\tFF000000\t-\tright\t-\tFalse");
    EXPECT_EQ(lineOf("C1\t").substr(lineOf("C1\t").find('\t', 3)), lineOf("C2\t").substr(lineOf("C2\t").find('\t', 3)));
    EXPECT_NE(lineOf("C1\t").find("\tTrue\tTrue\tFF0000FF\tFFFFFF00\tcenter\ttop\tTrue"), std::string::npos)
        << run.output;
    EXPECT_EQ(lineOf("merged"), "merged A5:B5");
    // The sizes, in the file's units, are those of the first row and column only...
    EXPECT_NE(lineOf("width C"), "<none for width C>");
    EXPECT_NE(lineOf("height 1"), "<none for height 1>");
    EXPECT_EQ(lineOf("height 1").substr(9), lineOf("height 2").substr(9));
    EXPECT_EQ(lineOf("height 3"), "<none for height 3>");
    // ...and read back as the points the script set.
    Ref<ErrorOb> error = make<ErrorOb>();
    Ref<Workbook> back =
        XLSXReaderWriter::WorkbookFromXLSXFile(String::fromUTF8(on.path()).get(), error.get(), nullptr);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->FindWorksheetByIndex(0)->GetColWidth(2), 120);
    EXPECT_EQ(back->FindWorksheetByIndex(0)->GetRowHeight(1), 40);

    // LibreOffice's text of each formatted cell, as shown, against the grid's.
    if (!HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    const ToolRun csv =
        RunShell("cd '" + on.folder.native("") + "' && timeout -k 10 600 soffice -env:UserInstallation=file://" +
                 on.folder.native("profile") +
                 " --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true' "
                 "session.xlsx >/dev/null 2>&1");
    ASSERT_EQ(csv.status, 0) << csv.output;
    const CSVTable rows = ParseCSVTable(on.folder.read("session.csv"));
    for (const auto& [name, text] : ours) {
        const size_t col = size_t(name[0] - 'A'), row = size_t(name[1] - '1');
        const std::string theirs = row < rows.size() && col < rows[row].size() ? rows[row][col] : "<none>";
        EXPECT_EQ(theirs, text) << name;
    }
}

// Cancel after changes on three pages leaves the saved package as a save without the dialog
// leaves it, part for part.
TEST(FormatCellsSession, CancelSavesTheSameBytes) {
    std::string plain;
    {
        FormatCellsSession on("plain.xlsx");
        ASSERT_TRUE(on.item->isLoaded());
        on.editor->notifyDocumentChanged(0);
        ASSERT_TRUE(on.editor->save());
        plain = ReadFileText(on.path());
    }
    FormatCellsSession on("cancelled.xlsx");
    ASSERT_TRUE(on.item->isLoaded());
    FormatCellTabController* shown = on.open(0, 0, 3, 3);
    ASSERT_TRUE(shown);
    FormatCellsDriver d(on.host, shown);
    d.tapSegment(shown->formatCellStylePage()->boldControl(), 0);
    d.tapTab(3);
    d.tapSegment(shown->formatCellAlignPage()->mergeCellsControl(), 0);
    d.tapTab(2);
    d.dragSlider(shown->formatCellSizePage()->widthSlider(), 200);
    d.tapBarButton(u"Cancel");
    EXPECT_EQ(on.editor->presentedViewController(), nullptr);
    on.editor->notifyDocumentChanged(0);
    ASSERT_TRUE(on.editor->save());
    // The zip's entry dates are the time of each save; every part's bytes must be the same.
    if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
    WriteFileText(on.folder.native("plain.xlsx"), plain);
    const ToolRun diff =
        RunShell(PythonProgram() +
                 " -c 'import sys,zipfile; a=zipfile.ZipFile(sys.argv[1]); b=zipfile.ZipFile(sys.argv[2]);"
                 " print(a.namelist()==b.namelist(), [n for n in a.namelist() if a.read(n)!=b.read(n)])' '" +
                 on.folder.native("plain.xlsx") + "' '" + on.path() + "'");
    EXPECT_EQ(diff.output, "True []\n");
}
