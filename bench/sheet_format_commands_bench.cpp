// The program bench/sheet_format_commands_bench.py times (see there): the worksheet editor's
// formatting commands over one selection of a whole sheet, on the headless host, then the save.
//   --format FILE   loads a copy of FILE, selects its used cells, runs every border command twice,
//                   bold, italic, the three alignments, a text and a fill colour, a font name and
//                   size, and saves; prints what it did
//   --once FILE     the same inside one function for callgrind
//   --model FILE    the same worksheet operations called on the grid controller directly, with
//                   no editor and no host: what the commands' own share is measured against
//   --floor FILE    the load and the save alone, with no formatting (the floor under --format)
// Files go into a temporary folder, removed at the end.
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "bench/EditorBenchFolder.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/ui/host/HeadlessHost.h"

namespace {

using namespace tsr;

Ref<ZozuraVerazEzazed> loadFormatBenchItem(const std::string& source, const std::string& folder) {
    Ref<ZozuraVerazEzazed> item = bench::EditorBenchItem(source, folder);
    bool asynchronous = false, password = false;
    if (!item->load(true, &asynchronous, &password)) return nullptr;
    return item;
}

// The worksheet operations the commands end in, in the commands' order and with the values each
// step reads back and decides (the border cycle's thin then medium, the toggles' true).
[[gnu::noinline]] bool formatSheetModelBench(const std::string& source, const std::string& folder) {
    Ref<ZozuraVerazEzazed> item = loadFormatBenchItem(source, folder);
    if (!item) return false;
    Ref<GridController> cells = make<GridController>();
    cells->setWorkbook(cast<Workbook>(item->workbook()));
    Worksheet* sheet = cells->currentWorksheet();
    if (!sheet) return false;
    const GridRegion all =
        GridRegionMake(0, 0, int32_t(sheet->GetRowCount()), int32_t(sheet->GetColCount()), false, false);
    using Setter = void (GridController::*)(GridRegion, uint32_t);
    using Getter = void (GridController::*)(GridRegion, int32_t*);
    const std::pair<Getter, Setter> sets[] = {
        {&GridController::GetLeftBorderStyleAtRegion, &GridController::SetLeftBorderStyleAtRegion},
        {&GridController::GetRightBorderStyleAtRegion, &GridController::SetRightBorderStyleAtRegion},
        {&GridController::GetTopBorderStyleAtRegion, &GridController::SetTopBorderStyleAtRegion},
        {&GridController::GetBottomBorderStyleAtRegion, &GridController::SetBottomBorderStyleAtRegion},
        {&GridController::GetAllBorderStyleAtRegion, &GridController::SetAllBorderStyleAtRegion},
        {&GridController::GetOutlineBorderStyleAtRegion, &GridController::SetOutlineBorderStyleAtRegion}};
    for (const auto& [get, set] : sets) {
        for (int step = 0; step < 2; ++step) {
            int32_t style = 0;
            (cells.get()->*get)(all, &style);
            (cells.get()->*set)(all, style == 0 ? 1u : style == 1 ? 11u : 0u);
        }
    }
    bool flag = false;
    cells->GetCellBoldAtRegionBold(all, &flag);
    cells->SetCellBoldAtRegionBold(all, !flag);
    cells->GetCellItalicAtRegionItalic(all, &flag);
    cells->SetCellItalicAtRegionItalic(all, !flag);
    for (int32_t align : {3, 1, 2}) cells->SetCellHAlignAtRegionValue(all, align);
    cells->SetCellTextColorAtRegionColor(all, 0xFF0000FFu);
    cells->SetCellBackgroundColorAtRegionColor(all, 0x00FF00FFu);
    cells->SetFontNameAtRegion(all, String::literal(u"Courier New").get());
    cells->SetFontSizeAtRegion(all, 14);
    return item->save();
}

// Kept out of line: callgrind counts the instructions inside it.
[[gnu::noinline]] bool formatAndSaveSheetBench(const std::string& source, const std::string& folder) {
    Ref<ZozuraVerazEzazed> item = loadFormatBenchItem(source, folder);
    if (!item) return false;
    auto* book = cast<Workbook>(item->workbook());
    HeadlessHost host(HeadlessHost::kTabletSize);
    Ref<GridController> cells = make<GridController>();
    cells->setWorkbook(book);
    Worksheet* sheet = cells->currentWorksheet();
    if (!sheet) return false;
    Ref<WorkSheetViewController> editor = make<WorkSheetViewController>();
    editor->loadWorksheetView(host.window(), RectMake(0, 0, 1024, 768), cells.get());
    const int32_t rows = int32_t(sheet->GetRowCount()), cols = int32_t(sheet->GetColCount());
    const GridRegion all = GridRegionMake(0, 0, rows, cols, false, false);
    editor->worksheetView()->setSelectedRegion(all);
    using Command = void (WorkSheetViewController::*)();
    const Command borders[] = {&WorkSheetViewController::borderLeft, &WorkSheetViewController::borderRight,
                               &WorkSheetViewController::borderTop,  &WorkSheetViewController::borderBottom,
                               &WorkSheetViewController::borderAll,  &WorkSheetViewController::borderFrame};
    for (Command command : borders) {
        (editor.get()->*command)();
        (editor.get()->*command)();
    }
    for (Command command : {&WorkSheetViewController::setBoldStyle, &WorkSheetViewController::setItalicStyle,
                            &WorkSheetViewController::leftAlign, &WorkSheetViewController::centerAlign,
                            &WorkSheetViewController::rightAlign})
        (editor.get()->*command)();
    // What the colour popover and the font picker apply once a colour or a font is chosen.
    cells->SetCellTextColorAtRegionColor(all, 0xFF0000FFu);
    cells->SetCellBackgroundColorAtRegionColor(all, 0x00FF00FFu);
    cells->SetFontNameAtRegion(all, String::literal(u"Courier New").get());
    cells->SetFontSizeAtRegion(all, 14);
    const bool saved = item->save();
    editor->worksheetView()->setViewController(nullptr);
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    tsr::bench::EditorBenchFolder folder("sheet-format-bench-XXXXXX");
    if (argc == 3 && (std::strcmp(argv[1], "--format") == 0 || std::strcmp(argv[1], "--once") == 0)) {
        const bool saved = formatAndSaveSheetBench(argv[2], folder.path);
        std::printf("%s: %s\n", argv[2], saved ? "formatted, saved" : "failed");
        return saved ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--model") == 0) {
        const bool saved = formatSheetModelBench(argv[2], folder.path);
        std::printf("%s: %s\n", argv[2], saved ? "formatted through the grid controller, saved" : "failed");
        return saved ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--floor") == 0) {
        const tsr::Ref<tsr::ZozuraVerazEzazed> item = loadFormatBenchItem(argv[2], folder.path);
        const bool saved = item && item->save();
        std::printf("%s: %s\n", argv[2], saved ? "loaded, saved" : "failed");
        return saved ? 0 : 1;
    }
    std::fprintf(stderr, "usage: %s --format FILE | --once FILE | --model FILE | --floor FILE\n", argv[0]);
    return 2;
}
