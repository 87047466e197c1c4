// The program bench/format_cells_bench.py times (see there): the Format Cells dialog over one
// selection of a whole sheet whose cells disagree, on the headless host, then the save.
//   --format FILE   loads a copy of FILE, opens the dialog on its used cells (which reads every
//                   attribute's tri-state value), sets the dialog's full set of changes on its
//                   pages, saves through the dialog and saves the book; prints what it did
//   --once FILE     the same inside one function for callgrind
//   --floor FILE    the load and the save alone, with no formatting (the floor under --format)
// Files go into a temporary folder, removed at the end.
#include <cstdio>
#include <cstring>
#include <string>

#include "Classes/UI/spreadsheet/FormatCells/FormatCellTabController.h"
#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "bench/EditorBenchFolder.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/ui/host/HeadlessHost.h"

namespace {

using namespace tsr;

Ref<ZozuraVerazEzazed> loadFormatCellsBenchItem(const std::string& source, const std::string& folder) {
    Ref<ZozuraVerazEzazed> item = bench::EditorBenchItem(source, folder);
    bool asynchronous = false, password = false;
    if (!item->load(true, &asynchronous, &password)) return nullptr;
    return item;
}

// Kept out of line: callgrind counts the instructions inside it.
[[gnu::noinline]] bool formatCellsAndSaveBench(const std::string& source, const std::string& folder, int* undecided) {
    Ref<ZozuraVerazEzazed> item = loadFormatCellsBenchItem(source, folder);
    if (!item) return false;
    HeadlessHost host(HeadlessHost::kPhoneSize);
    Ref<GridController> cells = make<GridController>();
    cells->setWorkbook(cast<Workbook>(item->workbook()));
    Worksheet* sheet = cells->currentWorksheet();
    if (!sheet) return false;
    Ref<FormatCellTabController> dialog = make<FormatCellTabController>();
    dialog->setSelectedRegion(
        GridRegionMake(0, 0, int32_t(sheet->GetRowCount()), int32_t(sheet->GetColCount()), false, false));
    dialog->setController(cells.get());
    FormatCellStyle* style = dialog->formatCellStylePage();
    FormatCellType* type = dialog->formatCellTypePage();
    FormatCellAlign* align = dialog->formatCellAlignPage();
    FormatCellSize* size = dialog->formatCellSizePage();
    *undecided = (style->boldSelectedIndex() == -1) + (type->cellType() == -3) + align->horizAlign()->bIndeterminate();
    // What the script of the pages leaves: currency in euros before the number with two places
    // and bracketed negatives, centred at the top, wrapped, 120 by 40 points, bold italic in two
    // colours.
    style->setBoldSelectedIndex(0);
    style->setItalicSelectedIndex(0);
    style->setTextColor(0x0000FFFFu);
    style->setBackgroundColor(0xFFFF00FFu);
    type->setCellType(2);
    type->decimalPlaces()->setValue(2);
    type->SetMembersFromNegativeFormat(2);
    type->currencySymbol()->setValue(8364);
    type->showCurrencySymbol()->setValue(1);
    type->show1000Separator()->setValue(1);
    align->horizAlign()->setValue(1);
    align->vertAlign()->setValue(0);
    align->wrapText()->setValue(1);
    size->cellWidth()->setValue(120);
    size->setWidthDirty(true);
    size->cellHeight()->setValue(40);
    size->setHeightDirty(true);
    dialog->updateModelData();
    return item->save();
}

}  // namespace

int main(int argc, char** argv) {
    tsr::bench::EditorBenchFolder folder("format-cells-bench-XXXXXX");
    if (argc == 3 && (std::strcmp(argv[1], "--format") == 0 || std::strcmp(argv[1], "--once") == 0)) {
        int undecided = 0;
        const bool saved = formatCellsAndSaveBench(argv[2], folder.path, &undecided);
        std::printf("%s: %s, %d of bold, type and alignment mixed\n", argv[2], saved ? "formatted, saved" : "failed",
                    undecided);
        return saved ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--floor") == 0) {
        const tsr::Ref<tsr::ZozuraVerazEzazed> item = loadFormatCellsBenchItem(argv[2], folder.path);
        const bool saved = item && item->save();
        std::printf("%s: %s\n", argv[2], saved ? "loaded, saved" : "failed");
        return saved ? 0 : 1;
    }
    std::fprintf(stderr, "usage: %s --format FILE | --once FILE | --floor FILE\n", argv[0]);
    return 2;
}
