// Save As end to end from the test editor: a LibreOffice workbook saved as CSV into a folder picked
// on the form, and the file compared with LibreOffice's own CSV export of the same workbook.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "Classes/UI/FileBrowser/RootViewController.h"
#include "Classes/UI/SaveAs/SaveAsViewController.h"
#include "platform/store/PlatformFileManager.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/TestEditor.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;
using namespace tsr::testing;

TEST(SaveAsEndToEnd, WorkbookAsCSVIntoAPickedFolderEqualsLibreOfficesExport) {
    if (!HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    HeadlessHost host;
    TemporaryFolder documents;
    platformstore::setDocumentsFolder(documents.path().string());
    std::filesystem::create_directories(documents.native("Exports/2027"));
    const std::string source = FixturePath("editor/base/plain.xlsx");
    std::filesystem::copy_file(source, documents.native("plain.xlsx"));
    Ref<TestEditor> editor = make<TestEditor>();
    Ref<UINavigationController> navigation = make<UINavigationController>(editor);
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    item->setFilename(documents.engine("plain.xlsx"));
    item->setName(u"plain"_s);
    editor->setSheet(item);
    host.window()->setRootViewController(navigation);
    host.window()->makeKeyAndVisible();
    host.advance(0.2);

    editor->saveAs();
    host.runUntilIdle();
    SaveAsViewController* form = editor->saveAsForm();
    ASSERT_NE(form, nullptr);
    Ref<RootViewController> picked = make<RootViewController>();
    picked->setParentFolder(u"Exports"_s);
    picked->setSubFolder(u"2027"_s);
    form->folderChosen(picked.get());
    ASSERT_TRUE(form->chooseExportFormat(FileTypeCSV));
    editor->doSaveAs();
    host.runUntilIdle();
    const std::string saved = documents.native("Exports/2027/plain.csv");
    ASSERT_TRUE(std::filesystem::exists(saved)) << "the target is inside the picked folder";

    // LibreOffice's own CSV of the workbook's first sheet: comma-separated, UTF-8.
    TemporaryFolder office;
    const ToolRun converted = RunShell("HOME='" + office.path().string() + "' soffice --headless --convert-to " +
                                       "'csv:Text - txt - csv (StarCalc):44,34,76' --outdir '" +
                                       office.path().string() + "' '" + source + "' >/dev/null 2>&1");
    ASSERT_EQ(converted.status, 0) << converted.output;
    // Equal as tables: the same rows of the same cells (our writer quotes every field, which
    // LibreOffice does only where a cell needs it).
    const ToolRun compared =
        RunShell(PythonProgram() +
                 " -c 'import csv,sys\n"
                 "rows=lambda p: [r for r in csv.reader(open(p, newline=\"\", encoding=\"utf-8\"))]\n"
                 "a, b = rows(sys.argv[1]), rows(sys.argv[2])\n"
                 "print(a); print(b); sys.exit(0 if a == b else 1)' '" +
                 saved + "' '" + office.native("plain.csv") + "'");
    EXPECT_EQ(compared.status, 0) << compared.output;
    editor->StopAutoSaveTimer();
    platformstore::setDocumentsFolder(std::nullopt);
}
