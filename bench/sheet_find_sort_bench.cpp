// The program bench/sheet_find_sort_bench.py times (see there): the worksheet editor's find and
// sort, as the worksheet operations they end in, over a workbook loaded as the editor loads it.
//   --find FILE TEXT   counts the cells whose shown or edit text holds TEXT, case ignored (the find
//                      screen's defaults), as Find all does: each match's successor searched from the
//                      cell after it; then 1,000 Next steps, each the search from the cell after the
//                      last match, again from the top after the last one; prints the count and the
//                      processor seconds of the find alone
//   --sort FILE        sorts the first sheet's rows 2 to its last by column A, ascending, over its
//                      used columns; prints the processor seconds of the sort alone
//   --floor FILE       makes the shown and the edit text of every cell once: what the texts cost
//                      where a find has to make them (it reads held texts in place and passes
//                      over numbers that cannot match); prints its processor seconds
//   --once-find FILE TEXT, --once-sort FILE   the same inside one function each, for callgrind
// Files go into a temporary folder, removed at the end.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "Classes/ZozuraVerazEzazed.h"
#include "bench/EditorBenchFolder.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"

namespace {

using namespace tsr;

Worksheet* findSortBenchSheet(const Ref<ZozuraVerazEzazed>& item) {
    bool asynchronous = false, password = false;
    if (!item->load(true, &asynchronous, &password)) return nullptr;
    auto* book = cast<Workbook>(item->workbook());
    return book ? book->FindWorksheetByIndex(0) : nullptr;
}

constexpr int32_t kFindContains = 3;
constexpr int32_t kFindEitherText = 2;
constexpr int kFindNextSteps = 1000;

// Kept out of line: callgrind counts the instructions inside it.
[[gnu::noinline]] int findCellsBench(Worksheet* sheet, const String* text) {
    int count = 0;
    uint32_t column = 0, row = 0, foundColumn = 0, foundRow = 0;
    bool inValue = false;
    while (sheet->Search(text, column, row, true, false, false, kFindContains, kFindEitherText, &foundColumn, &foundRow,
                         &inValue)) {
        ++count;
        column = foundColumn + 1;
        row = foundRow;
    }
    column = row = 0;
    for (int step = 0; step < kFindNextSteps && count > 0; ++step) {
        if (!sheet->Search(text, column, row, true, false, false, kFindContains, kFindEitherText, &foundColumn,
                           &foundRow, &inValue)) {
            column = row = 0;
            continue;
        }
        column = foundColumn + 1;
        row = foundRow;
    }
    return count;
}

[[gnu::noinline]] size_t cellTextsBench(Worksheet* sheet) {
    size_t length = 0;
    for (uint32_t row = 0; row < sheet->GetRowCount(); ++row)
        for (uint32_t column = 0; column < sheet->GetColCount(); ++column) {
            if (Ref<String> shown = sheet->GetCellValue(column, row)) length += shown->length();
            if (Ref<String> edit = sheet->GetEditString(column, row)) length += edit->length();
        }
    return length;
}

[[gnu::noinline]] bool sortCellsBench(Worksheet* sheet) {
    const uint32_t rows = sheet->GetRowCount(), columns = sheet->GetColCount();
    if (rows < 2 || columns == 0) return false;
    return sheet->SortRangeByCol(0, 1, columns - 1, rows - 1, 0, true);
}

double processorSeconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

}  // namespace

int main(int argc, char** argv) {
    tsr::bench::EditorBenchFolder folder("sheet-find-sort-bench-XXXXXX");
    const bool find = argc == 4 && (std::strcmp(argv[1], "--find") == 0 || std::strcmp(argv[1], "--once-find") == 0);
    const bool sort = argc == 3 && (std::strcmp(argv[1], "--sort") == 0 || std::strcmp(argv[1], "--once-sort") == 0);
    const bool floor = argc == 3 && std::strcmp(argv[1], "--floor") == 0;
    if (!find && !sort && !floor) {
        std::fprintf(stderr,
                     "usage: %s --find FILE TEXT | --sort FILE | --floor FILE | --once-find FILE TEXT | --once-sort "
                     "FILE\n",
                     argv[0]);
        return 2;
    }
    const tsr::Ref<tsr::ZozuraVerazEzazed> item = tsr::bench::EditorBenchItem(argv[2], folder.path);
    tsr::Worksheet* sheet = findSortBenchSheet(item);
    if (!sheet) {
        std::fprintf(stderr, "%s: not loaded\n", argv[2]);
        return 1;
    }
    const double start = processorSeconds();
    if (find) {
        const tsr::Ref<tsr::String> text = tsr::String::fromUTF8(argv[3]);
        const int count = findCellsBench(sheet, text.get());
        std::printf("find %s: %d matches, %d Next steps, %.6f s\n", argv[3], count, kFindNextSteps,
                    processorSeconds() - start);
        return 0;
    }
    if (floor) {
        const size_t length = cellTextsBench(sheet);
        std::printf("texts: %zu characters, %.6f s\n", length, processorSeconds() - start);
        return 0;
    }
    const bool sorted = sortCellsBench(sheet);
    std::printf("sort: %s, %.6f s\n", sorted ? "sorted" : "failed", processorSeconds() - start);
    return sorted ? 0 : 1;
}
