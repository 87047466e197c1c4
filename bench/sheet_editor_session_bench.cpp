// The program bench/sheet_editor_session_bench.py times (see there): the worksheet editor as the
// shell shows it, on the headless host at tablet size and its virtual clock.
//   --session N FILE   opens a copy of FILE in the editor, types N entries through the formula
//                      bar (a tap on the bar's field, the text, Return, which moves down a row),
//                      and saves; prints what it stored
//   --once N FILE      the same inside one function, for callgrind
//   --floor N FILE     the document item alone: load, the same N cells set, save (no editor, no
//                      host, nothing drawn), what --session cannot go under
// Files go into a temporary folder, removed at the end.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "Classes/UI/spreadsheet/FormulaBar.h"
#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/WorkSheetDocumentViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "bench/EditorBenchFolder.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/host/HeadlessHost.h"

namespace {

using namespace tsr;

// The entry typed at step i: numbers and formulas over column B by turns.
std::u16string sessionBenchEntry(int i) {
    const std::string text = i % 2 ? "=B" + std::to_string(i + 2) + "*2" : std::to_string(i * 7);
    return std::u16string(text.begin(), text.end());
}

struct SheetSessionBenchScreen {
    HeadlessHost host;
    Ref<UIViewController> list = make<UIViewController>();
    Ref<UINavigationController> navigation = make<UINavigationController>(list);
    Ref<WorkSheetDocumentViewController> editor = make<WorkSheetDocumentViewController>();
    Ref<ZozuraVerazEzazed> item;

    SheetSessionBenchScreen(const std::string& source, const std::string& folder)
        : item(bench::EditorBenchItem(source, folder)) {
        editor->setSheet(item);
    }
    ~SheetSessionBenchScreen() { editor->StopAutoSaveTimer(); }
    bool open() {
        host.window()->setRootViewController(navigation);
        host.window()->makeKeyAndVisible();
        host.runUntilIdle();
        navigation->pushViewControllerAnimated(editor, false);
        host.runUntilIdle();
        host.advance(1);
        return item->isLoaded();
    }
    // Entries down column L from row 2, as a person types them into the bar.
    bool type(int entries) {
        WorkSheetViewController* sheet = editor->worksheetController();
        sheet->setSelectedRegion(GridRegionMake(1, 11, 1, 1, false, false));
        UITextField* field = sheet->formulaBarView()->formulaField();
        const Rect r = field->convertRectToView(field->bounds(), nullptr);
        const Point at{r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
        for (int i = 0; i < entries; ++i) {
            host.advance(1);
            host.tap(at);
            if (!host.insertText(sessionBenchEntry(i))) return false;
            host.key("Enter");
        }
        return true;
    }
};

// Kept out of line: callgrind counts the instructions inside it.
[[gnu::noinline]] bool sheetEditorSessionBench(int entries, const std::string& source, const std::string& folder,
                                               std::string* stored) {
    SheetSessionBenchScreen screen(source, folder);
    if (!screen.open() || !screen.type(entries)) return false;
    if (stored) {
        Worksheet* sheet = screen.editor->worksheetController()->gridController()->currentWorksheet();
        *stored = sheet->GetEditString(11, 1)->toUTF8() + " ... " +
                  sheet->GetEditString(11, uint32_t(entries))->toUTF8() + " = " +
                  sheet->GetCellValue(11, uint32_t(entries))->toUTF8();
    }
    return screen.editor->save();
}

// The work under the session that draws nothing: the item reads the file, the worksheet takes the
// same texts, the item writes the file.
bool sheetEditorSessionFloor(int entries, const std::string& source, const std::string& folder) {
    Ref<ZozuraVerazEzazed> item = bench::EditorBenchItem(source, folder);
    bool asynchronous = false, password = false;
    if (!item->load(false, &asynchronous, &password)) return false;
    Worksheet* sheet = cast<Workbook>(item->workbook())->FindWorksheetByIndex(0);
    for (int i = 0; i < entries; ++i) {
        WorksheetError error;
        sheet->SetCellValue(11, uint32_t(i + 1), String::create(sessionBenchEntry(i)).get(), &error);
    }
    return item->save();
}

}  // namespace

int main(int argc, char** argv) {
    tsr::bench::EditorBenchFolder folder("sheet-session-bench-XXXXXX");
    if (argc == 4 && (std::strcmp(argv[1], "--session") == 0 || std::strcmp(argv[1], "--once") == 0)) {
        const int entries = std::atoi(argv[2]);
        std::string stored;
        if (!sheetEditorSessionBench(entries, argv[3], folder.path, &stored)) {
            std::fprintf(stderr, "the session failed\n");
            return 1;
        }
        std::printf("%d entries, L2 %s\n", entries, stored.c_str());
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "--floor") == 0) {
        const bool saved = sheetEditorSessionFloor(std::atoi(argv[2]), argv[3], folder.path);
        std::printf("%s\n", saved ? "loaded, set, saved" : "failed");
        return saved ? 0 : 1;
    }
    std::fprintf(stderr, "usage: %s --session|--once|--floor N FILE\n", argv[0]);
    return 2;
}
