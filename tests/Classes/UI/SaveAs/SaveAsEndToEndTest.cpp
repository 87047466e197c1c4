// Save As end to end from the test editor: a LibreOffice workbook saved as CSV and as PDF into a
// folder picked on the form, each file compared with LibreOffice's own export of the workbook.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "Classes/UI/FileBrowser/RootViewController.h"
#include "Classes/UI/SaveAs/SaveAsViewController.h"
#include "Classes/UI/spreadsheet/WorkSheetDocumentViewController.h"
#include "platform/store/PlatformFileManager.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/TestEditor.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// What the Save As form needs of an editor: it opens the fixture workbook, then the form saves it
// into the picked folder Exports/2027 in the format asked. Answers the saved file's path, empty when
// the form refused the format.
std::string SaveWorkbookAsThroughTheForm(HeadlessHost& host, TemporaryFolder& documents,
                                         AbstractOfficeDocumentViewController* editor, int32_t format,
                                         const char* extension) {
    platformstore::setDocumentsFolder(documents.path().string());
    std::filesystem::create_directories(documents.native("Exports/2027"));
    std::filesystem::copy_file(FixturePath("editor/base/plain.xlsx"), documents.native("plain.xlsx"));
    Ref<UIViewController> list = make<UIViewController>();
    Ref<UINavigationController> navigation = make<UINavigationController>(list);
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    item->setFilename(documents.engine("plain.xlsx"));
    item->setName(u"plain"_s);
    item->setFileSize(std::filesystem::file_size(documents.native("plain.xlsx")));
    editor->setSheet(item);
    host.window()->setRootViewController(navigation);
    host.window()->makeKeyAndVisible();
    host.runUntilIdle();
    navigation->pushViewControllerAnimated(Ref<UIViewController>(editor), false);
    host.runUntilIdle();
    host.advance(1);

    editor->saveAs();
    host.runUntilIdle();
    SaveAsViewController* form = editor->saveAsForm();
    std::string saved;
    if (form) {
        Ref<RootViewController> picked = make<RootViewController>();
        picked->setParentFolder(u"Exports"_s);
        picked->setSubFolder(u"2027"_s);
        form->folderChosen(picked.get());
        if (form->chooseExportFormat(format)) {
            editor->doSaveAs();
            host.runUntilIdle();
            saved = documents.native(std::string("Exports/2027/plain.") + extension);
        }
    }
    editor->StopAutoSaveTimer();
    platformstore::setDocumentsFolder(std::nullopt);
    return saved;
}

// LibreOffice's own export of the fixture workbook into the folder; its path.
std::string LibreOfficeExport(TemporaryFolder& office, const std::string& filter, const char* extension) {
    const ToolRun converted = RunShell(
        "HOME='" + office.path().string() + "' timeout -k 10 600 soffice --headless --convert-to '" + filter +
        "' --outdir '" + office.path().string() + "' '" + FixturePath("editor/base/plain.xlsx") + "' >/dev/null 2>&1");
    EXPECT_EQ(converted.status, 0) << converted.output;
    return office.native(std::string("plain.") + extension);
}

}  // namespace

TEST(SaveAsEndToEnd, WorkbookAsCSVIntoAPickedFolderEqualsLibreOfficesExport) {
    if (!HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    HeadlessHost host;
    DocumentsFolder documents;
    Ref<TestEditor> editor = make<TestEditor>();
    const std::string saved = SaveWorkbookAsThroughTheForm(host, documents, editor.get(), FileTypeCSV, "csv");
    ASSERT_FALSE(saved.empty()) << "the form offers CSV";
    ASSERT_TRUE(std::filesystem::exists(saved)) << "the target is inside the picked folder";

    // LibreOffice's own CSV of the workbook's first sheet: comma-separated, UTF-8.
    TemporaryFolder office;
    const std::string theirs = LibreOfficeExport(office, "csv:Text - txt - csv (StarCalc):44,34,76", "csv");
    // Equal as tables: the same rows of the same cells (our writer quotes every field, which
    // LibreOffice does only where a cell needs it).
    const ToolRun compared =
        RunShell(PythonProgram() +
                 " -c 'import csv,sys\n"
                 "rows=lambda p: [r for r in csv.reader(open(p, newline=\"\", encoding=\"utf-8\"))]\n"
                 "a, b = rows(sys.argv[1]), rows(sys.argv[2])\n"
                 "print(a); print(b); sys.exit(0 if a == b else 1)' '" +
                 saved + "' '" + theirs + "'");
    EXPECT_EQ(compared.status, 0) << compared.output;
}

// As PDF: the page count pdfinfo reads equals that of LibreOffice's own PDF export, and the page's
// text holds every cell as LibreOffice shows it (its CSV of the cells as shown), in reading order.
TEST(SaveAsEndToEnd, WorkbookAsPDFIntoAPickedFolderHoldsLibreOfficesPagesAndTexts) {
    if (!HaveCommand("soffice") || !HaveCommand("pdftotext") || !HaveCommand("pdfinfo"))
        GTEST_SKIP() << "LibreOffice or poppler's tools are not installed";
    HeadlessHost host;
    DocumentsFolder documents;
    // The worksheet editor: its grid is what prints.
    Ref<WorkSheetDocumentViewController> editor = make<WorkSheetDocumentViewController>();
    const std::string saved = SaveWorkbookAsThroughTheForm(host, documents, editor.get(), FileTypePDF, "pdf");
    ASSERT_FALSE(saved.empty()) << "the form offers PDF";
    ASSERT_TRUE(std::filesystem::exists(saved)) << "the target is inside the picked folder";
    TemporaryFolder office;
    const std::string theirPdf = LibreOfficeExport(office, "pdf", "pdf");
    const std::string theirCells = LibreOfficeExport(office, "csv:Text - txt - csv (StarCalc):44,34,76", "csv");
    const auto pages = [](const std::string& pdf) {
        return RunShell("pdfinfo '" + pdf + "' | sed -n 's/^Pages: *//p'").output;
    };
    const std::string ourPages = pages(saved);
    EXPECT_FALSE(ourPages.empty());
    EXPECT_EQ(ourPages, pages(theirPdf));
    const ToolRun compared =
        RunShell(PythonProgram() +
                 " -c 'import csv,subprocess,sys\n"
                 "words = subprocess.run([\"pdftotext\", \"-layout\", sys.argv[1], \"-\"], capture_output=True,"
                 " text=True).stdout.split()\n"
                 "cells = [w for r in csv.reader(open(sys.argv[2], newline=\"\", encoding=\"utf-8\")) for c in r"
                 " for w in c.split()]\n"
                 "at = 0\n"
                 "for w in cells:\n"
                 "    at = words.index(w, at) + 1 if w in words[at:] else sys.exit(\"missing \" + w + \" in \""
                 " + str(words))\n"
                 "print(cells)' '" +
                 saved + "' '" + theirCells + "'");
    EXPECT_EQ(compared.status, 0) << compared.output;
}
