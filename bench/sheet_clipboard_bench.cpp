// The program bench/sheet_clipboard_bench.py times (see there): the worksheet editor's block
// commands on the headless host over a workbook read from FILE.
//   --run ROWS FILE OUT   copies A1:E<ROWS> (five columns, formulas among them) and pastes it at
//                         G1, inserts 1,000 rows at row 100 and deletes them again through the
//                         insert and clear sheets, and saves to OUT; prints what it stored
//   --once ROWS FILE OUT  the same inside one function, for callgrind
//   --floor ROWS FILE OUT the book read and saved with no command: what --run cannot go under
//   --copy-memory ROWS FILE
//                         the book opened in the editor and A1:E<ROWS> copied, the pasteboard
//                         then emptied: the heap in use before the copy and after it, so what a
//                         copy leaves in a book that is only read and copied
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/services/UIPasteboard.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/host/HeadlessHost.h"

namespace {

using namespace tsr;

constexpr int32_t kClipboardBenchInsertAt = 99;
constexpr int32_t kClipboardBenchInsertRows = 1000;

// The standing sheet's button with the title, answered.
void answerClipboardBenchSheet(WorkSheetViewController* editor, const char16_t* title) {
    UIActionSheet* sheet = editor->shownActionSheet();
    if (!sheet) return;
    for (int32_t i = 0; i < sheet->numberOfButtons(); ++i)
        if (sheet->buttonTitleAtIndex(i)->view() == title) return sheet->dismissWithClickedButtonIndex(i, false);
}

// The book opened in the editor on the host's tablet-sized window, as a user opens it, and its
// first drawing done.
Ref<WorkSheetViewController> openInClipboardBenchEditor(HeadlessHost& host, Workbook* book,
                                                        Ref<GridController>& controller) {
    controller = make<GridController>();
    controller->setWorkbook(book);
    Ref<WorkSheetViewController> editor = make<WorkSheetViewController>();
    editor->loadWorksheetView(host.window(),
                              RectMake(0, 0, HeadlessHost::kTabletSize.width, HeadlessHost::kTabletSize.height),
                              controller.get());
    host.runUntilIdle();
    return editor;
}

// Kept out of line: callgrind counts the instructions inside it.
[[gnu::noinline]] bool sheetClipboardBench(int32_t rows, const char* source, const char* out, std::string* stored) {
    Ref<ErrorOb> error = make<ErrorOb>();
    Ref<Workbook> book = XLSXReaderWriter::WorkbookFromXLSXFile(String::fromUTF8(source).get(), error.get(), nullptr);
    if (!book) return false;
    HeadlessHost host(HeadlessHost::kTabletSize);
    Ref<GridController> controller;
    Ref<WorkSheetViewController> editor = openInClipboardBenchEditor(host, book.get(), controller);
    // As the shell opens a document: the copy's pasteboard item names the file it came from.
    editor->setDocumentFileName(String::fromUTF8(source));
    editor->doSelectRegion(GridRegionMake(0, 0, rows, 5, false, false));
    editor->copyCells();
    editor->doSelectRegion(GridRegionMake(0, 6, 1, 1, false, false));
    editor->pasteCells();
    const GridRegion inserted = GridRegionMake(kClipboardBenchInsertAt, 0, kClipboardBenchInsertRows, 0, true, false);
    editor->doSelectRegion(inserted);
    editor->insertCells();
    answerClipboardBenchSheet(editor.get(), u"Insert row(s)");
    // Row 100's cells now stand 1,000 rows lower.
    Ref<String> moved =
        controller->currentWorksheet()->GetEditString(0, kClipboardBenchInsertAt + kClipboardBenchInsertRows);
    editor->doSelectRegion(inserted);
    editor->cutCells();
    editor->cutCells();
    answerClipboardBenchSheet(editor.get(), u"Delete row(s)");
    host.runUntilIdle();
    Worksheet* sheet = controller->currentWorksheet();
    if (stored)
        *stored = "G2 " + sheet->GetEditString(6, 1)->toUTF8() + ", K" + std::to_string(rows) + " " +
                  sheet->GetEditString(10, uint32_t(rows - 1))->toUTF8() + ", A1100 after the insert " +
                  (moved ? moved->toUTF8() : std::string()) + ", A100 after the delete " +
                  sheet->GetEditString(0, kClipboardBenchInsertAt)->toUTF8();
    return XLSXReaderWriter::WorkbookToXLSXFile(book.get(), String::fromUTF8(out).get(), error.get(), nullptr);
}

bool sheetClipboardFloor(const char* source, const char* out) {
    Ref<ErrorOb> error = make<ErrorOb>();
    Ref<Workbook> book = XLSXReaderWriter::WorkbookFromXLSXFile(String::fromUTF8(source).get(), error.get(), nullptr);
    return book && XLSXReaderWriter::WorkbookToXLSXFile(book.get(), String::fromUTF8(out).get(), error.get(), nullptr);
}

// The process's resident memory with what malloc holds free given back first: the pool's slabs
// are mapped whole, so only this sees them.
struct MemoryNow {
    size_t mallocInUse;
    size_t residentKB;
};

MemoryNow memoryNow() {
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    size_t resident = 0;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::strncmp(line, "VmRSS:", 6) == 0) resident = size_t(std::strtoull(line + 6, nullptr, 10));
        std::fclose(status);
    }
    return {info.uordblks + info.hblkhd, resident};
}

bool sheetClipboardCopyMemory(int32_t rows, const char* source) {
    Ref<ErrorOb> error = make<ErrorOb>();
    Ref<Workbook> book = XLSXReaderWriter::WorkbookFromXLSXFile(String::fromUTF8(source).get(), error.get(), nullptr);
    if (!book) return false;
    HeadlessHost host(HeadlessHost::kTabletSize);
    Ref<GridController> controller;
    Ref<WorkSheetViewController> editor = openInClipboardBenchEditor(host, book.get(), controller);
    editor->doSelectRegion(GridRegionMake(0, 0, rows, 5, false, false));
    host.runUntilIdle();
    const MemoryNow before = memoryNow();
    editor->copyCells();
    host.runUntilIdle();
    const MemoryNow copied = memoryNow();
    UIPasteboard::generalPasteboard()->setItems({});
    host.runUntilIdle();
    const MemoryNow after = memoryNow();
    std::printf("malloc in use: %zu, %zu and %zu bytes; resident: %zu, %zu and %zu kB (before the copy, with the "
                "copy on the pasteboard, after the pasteboard was emptied)\n",
                before.mallocInUse, copied.mallocInUse, after.mallocInUse, before.residentKB, copied.residentKB,
                after.residentKB);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && (std::strcmp(argv[1], "--run") == 0 || std::strcmp(argv[1], "--once") == 0)) {
        std::string stored;
        if (!sheetClipboardBench(std::atoi(argv[2]), argv[3], argv[4], &stored)) {
            std::fprintf(stderr, "the session failed\n");
            return 1;
        }
        std::printf("%s\n", stored.c_str());
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "--copy-memory") == 0)
        return sheetClipboardCopyMemory(std::atoi(argv[2]), argv[3]) ? 0 : 1;
    if (argc == 5 && std::strcmp(argv[1], "--floor") == 0) return sheetClipboardFloor(argv[3], argv[4]) ? 0 : 1;
    std::fprintf(stderr, "usage: %s --run|--once|--floor ROWS FILE OUT | --copy-memory ROWS FILE\n", argv[0]);
    return 2;
}
