// Time per cell of entering cells one after another through the workbook API, and of importing
// comma-separated formula rows and reading every result back, for growing sizes. The time per
// cell must stay flat as the size grows; a growing figure means some step walks the whole book.
//
// usage: bench_cell_entry_bench [largest-chain [largest-csv [largest-range-rows]]]
//        (defaults 1000000, 160000 and 40000)
// Chains of 10,000, 100,000, ... cells up to the first; CSV imports of 10,000, 40,000, ... rows up
// to the second; typed rows with formulas over the rows above of 10,000, 20,000, ... up to the
// third (0 skips any).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/spreadsheet/CSVHelper.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "platform/foundation/String.h"

using namespace tsr;

namespace {

using BenchClock = std::chrono::steady_clock;

double secondsSince(BenchClock::time_point start) {
    return std::chrono::duration<double>(BenchClock::now() - start).count();
}

// The process's CPU time: steadier than the wall clock on a machine others share.
double cpuSecondsSince(std::clock_t start) { return double(std::clock() - start) / CLOCKS_PER_SEC; }

Ref<String> benchText(const std::string& text) { return String::fromUTF8(text); }

// A1 holds 1 and every cell below it one more than the one above: each entry refers to the one
// before, the way a running total is typed.
void benchChainEntry(uint32_t cells) {
    Ref<Workbook> book = make<Workbook>();
    Ref<Worksheet> sheet = book->CreateEmptyWorksheet(String::literal(u"Sheet1"));
    WorksheetError error;
    const auto start = BenchClock::now();
    const std::clock_t cpuStart = std::clock();
    sheet->SetCellValue(0, 0, benchText("1").get(), &error);
    for (uint32_t row = 1; row < cells; ++row)
        sheet->SetCellValue(0, row, benchText("=A" + std::to_string(row) + "+1").get(), &error);
    const double entered = secondsSince(start);
    const double enteredCpu = cpuSecondsSince(cpuStart);
    Ref<String> last = sheet->GetCellValue(0, cells - 1);
    const double total = secondsSince(start);
    std::printf("chain entry  %8u cells  enter %8.3f s  %7.2f us/cell (cpu %7.2f)  last read %7.3f s  last=%s\n", cells,
                entered, entered * 1e6 / cells, enteredCpu * 1e6 / cells, total - entered,
                last ? last->toUTF8().c_str() : "(none)");
    std::fflush(stdout);
}

// Rows typed one after another whose formulas reach over every row above: a running sum of the
// first column and an exact lookup into the first two. Each stored cell must find the formulas
// over it without looking at every such formula.
void benchRangeRowsEntry(uint32_t rows) {
    Ref<Workbook> book = make<Workbook>();
    Ref<Worksheet> sheet = book->CreateEmptyWorksheet(String::literal(u"Sheet1"));
    WorksheetError error;
    const auto start = BenchClock::now();
    const std::clock_t cpuStart = std::clock();
    for (uint32_t row = 0; row < rows; ++row) {
        const std::string r = std::to_string(row + 1);
        sheet->SetCellValue(0, row, benchText(r).get(), &error);
        sheet->SetCellValue(1, row, benchText(std::to_string(row % 97)).get(), &error);
        sheet->SetCellValue(2, row, benchText("=SUM(A$1:A" + r + ")").get(), &error);
        sheet->SetCellValue(
            3, row, benchText("=VLOOKUP(" + std::to_string((row + 2) / 2) + ",A$1:B" + r + ",2,FALSE)").get(), &error);
    }
    const double entered = secondsSince(start);
    const double enteredCpu = cpuSecondsSince(cpuStart);
    Ref<String> last = sheet->GetCellValue(3, rows - 1);
    std::printf("range rows   %8u rows   enter %8.3f s  %7.2f us/row (cpu %7.2f)  last read %7.3f s  last=%s\n", rows,
                entered, entered * 1e6 / rows, enteredCpu * 1e6 / rows, secondsSince(start) - entered,
                last ? last->toUTF8().c_str() : "(none)");
    std::fflush(stdout);
}

// Rows of numbers, a text, a row sum, a lookup into the rows above and a running total.
std::string benchCsvRows(uint32_t rows) {
    std::string csv;
    for (uint32_t row = 1; row <= rows; ++row) {
        const std::string r = std::to_string(row);
        csv += r + "," + std::to_string(row % 97) + ",item" + r + ",\"=A" + r + "+B" + r + "\",";
        csv += "\"=VLOOKUP(" + std::to_string((row + 1) / 2) + ",A$1:B" + r + ",2,FALSE)\",";
        csv += row == 1 ? std::string("=D1") : "=E" + std::to_string(row - 1) + "+D" + r;
        csv += "\n";
    }
    return csv;
}

void benchCsvImport(uint32_t rows) {
    const std::string csv = benchCsvRows(rows);
    const auto start = BenchClock::now();
    Ref<Workbook> book =
        CSVHelper::ReadWorkbookFromCSVBytes(reinterpret_cast<const uint8_t*>(csv.data()), uint32_t(csv.size()));
    const double read = secondsSince(start);
    if (!book) {
        std::printf("csv import %u rows: not read\n", rows);
        return;
    }
    Worksheet* sheet = book->FindWorksheetByIndex(0);
    size_t characters = 0;
    for (uint32_t row = 0; row < rows; ++row) {
        for (uint32_t column = 0; column < 6; ++column) {
            if (Ref<String> value = sheet->GetCellValue(column, row)) characters += value->length();
        }
    }
    const double total = secondsSince(start);
    std::printf("csv import   %8u rows   read  %8.3f s  all values %8.3f s  %7.2f us/row  (%zu chars)\n", rows, read,
                total - read, total * 1e6 / rows, characters);
}

}  // namespace

int main(int argc, char** argv) {
    const uint32_t largestChain = argc > 1 ? uint32_t(std::strtoul(argv[1], nullptr, 10)) : 1000000u;
    const uint32_t largestCsv = argc > 2 ? uint32_t(std::strtoul(argv[2], nullptr, 10)) : 160000u;
    const uint32_t largestRangeRows = argc > 3 ? uint32_t(std::strtoul(argv[3], nullptr, 10)) : 40000u;
    for (uint32_t cells = 10000; cells <= largestChain; cells *= 10) benchChainEntry(cells);
    for (uint32_t rows = 10000; rows <= largestRangeRows; rows *= 2) benchRangeRowsEntry(rows);
    for (uint32_t rows = 10000; rows <= largestCsv; rows *= 4) benchCsvImport(rows);
    return 0;
}
