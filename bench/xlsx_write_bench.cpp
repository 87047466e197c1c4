// Saving a workbook as XLSX: the empty package, the workbook written into it and the package
// saved as zip bytes, against pugixml building and serialising an equivalent sheet part (with
// its shared strings) as the yardstick.
//   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTSR_BUILD_BENCH=ON
//   cmake --build build/release --target bench_xlsx_write_bench && build/release/bench/bench_xlsx_write_bench
// The workbook is bench/convert_bench.py's: 20,000 rows of 10 columns (200,000 cells of
// numbers, texts and formulas), and the same at twice the rows. Goals: at most 3 × pugixml's
// processor time, and twice the rows at most 2.1 × the instructions (counted by callgrind as
// bench/README.md shows). Prints the ratios of processor time after the table.
// Each workbook is built once, before the timed loop of its first run, so the loop holds the
// save alone (new package, workbook written into it, zip bytes, package released). A profile
// still samples the build; give the save a few seconds so that the build is a small share:
//   perf record --call-graph dwarf build/release/bench/bench_xlsx_write_bench
//       --benchmark_filter=TessaryXLSXSave/20000 --benchmark_min_time=5s   (one line)
// and read perf report below the frame of TessaryXLSXSave.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/formats/xlsx/XLSXHelper_EmptyPackage.h"
#include "engine/formats/xlsx/XLSXReaderWriter_Write.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/spreadsheet/CSVHelper.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"

#ifdef TSR_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

namespace {

constexpr uint32_t kBenchColumns = 10;

std::string benchText(uint32_t column, uint32_t row) {
    switch (column) {
        case 0: return "Item " + std::to_string(row);
        case 3: return "group-" + std::to_string(row % 97);
        default: return "note " + std::to_string(row % 13) + ", \"quoted\"";
    }
}

double benchNumber(uint32_t column, uint32_t row) {
    switch (column) {
        case 1: return row;
        case 2: return std::round(std::fmod(row * 1.37, 1000.0) * 1000) / 1000;
        default: return double((uint64_t(row) * 7919) % 10007);
    }
}

std::string benchFormula(uint32_t column, uint32_t row) {
    const std::string r = std::to_string(row);
    switch (column) {
        case 5: return "B" + r + "*C" + r;
        case 6: return "E" + r + "+B" + r + "/4";
        case 8: return "IF(E" + r + ">5000,F" + r + ",-G" + r + ")";
        default: return "ROUND(I" + r + "*2,2)";
    }
}

bool benchIsText(uint32_t column) { return column == 0 || column == 3 || column == 7; }
bool benchIsFormula(uint32_t column) { return column == 5 || column == 6 || column == 8 || column == 9; }

// The workbook of the given rows, read from comma-separated text as a user's import does (cell
// by cell entry would rebuild the formula dependencies after every cell), built once and kept.
tsr::Workbook* benchWorkbook(uint32_t rows) {
    static std::map<uint32_t, tsr::Ref<tsr::Workbook>> books;
    auto found = books.find(rows);
    if (found != books.end()) return found->second.get();
    tsr::RirizoReruzu::SetLocaleSettings(u'/', u'-', u'.', u',', u',');
    std::string csv;
    char number[32];
    for (uint32_t r = 1; r <= rows; ++r) {
        for (uint32_t c = 0; c < kBenchColumns; ++c) {
            if (c) csv += ',';
            if (benchIsText(c)) {
                csv += '"';
                for (char ch : benchText(c, r)) csv += ch == '"' ? std::string("\"\"") : std::string(1, ch);
                csv += '"';
            } else if (benchIsFormula(c)) {
                csv += "\"=";
                csv += benchFormula(c, r);
                csv += '"';
            } else {
                std::snprintf(number, sizeof number, "%.17g", benchNumber(c, r));
                csv += number;
            }
        }
        csv += '\n';
    }
    tsr::Ref<tsr::Workbook> book =
        tsr::CSVHelper::ReadWorkbookFromCSVBytes(reinterpret_cast<const uint8_t*>(csv.data()), uint32_t(csv.size()));
    books[rows] = book;
    return book.get();
}

void TessaryXLSXSave(benchmark::State& state) {
    tsr::Workbook* book = benchWorkbook(uint32_t(state.range(0)));
    if (!book) return state.SkipWithError("the workbook could not be built");
    size_t bytes = 0;
    for (auto _ : state) {
        auto package = tsr::make<tsr::XLSXDocument>();
        tsr::XLSXHelper::SetupEmptyXLSXDocument(package.get(), false);
        tsr::XLSXReaderWriter::SetupXLSXWorkbookFromWorkbook(book, package->GetXLSXWorkbook());
        tsr::Ref<tsr::Data> data = package->SaveToData();
        if (!data) state.SkipWithError("save failed");
        else bytes = data->length();
        benchmark::DoNotOptimize(data.get());
    }
    state.counters["bytes"] = double(bytes);
}

#ifdef TSR_HAVE_PUGIXML
struct BenchStringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

// The same cells as a sheet part and a shared-string part, built as trees and serialised; the
// formula results are the values the engine wrote.
void PugixmlSheetPart(benchmark::State& state) {
    const auto rows = uint32_t(state.range(0));
    size_t bytes = 0;
    for (auto _ : state) {
        pugi::xml_document sst;
        pugi::xml_node sstRoot = sst.append_child("sst");
        sstRoot.append_attribute("xmlns") = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
        std::map<std::string, uint32_t> strings;
        pugi::xml_document sheet;
        pugi::xml_node root = sheet.append_child("worksheet");
        root.append_attribute("xmlns") = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
        pugi::xml_node data = root.append_child("sheetData");
        char number[32];
        for (uint32_t r = 0; r < rows; ++r) {
            pugi::xml_node row = data.append_child("row");
            row.append_attribute("r") = r + 1;
            for (uint32_t c = 0; c < kBenchColumns; ++c) {
                pugi::xml_node cell = row.append_child("c");
                std::snprintf(number, sizeof number, "%c%u", char('A' + c), r + 1);
                cell.append_attribute("r") = number;
                if (benchIsText(c)) {
                    const std::string text = benchText(c, r + 1);
                    auto [entry, added] = strings.emplace(text, uint32_t(strings.size()));
                    if (added) sstRoot.append_child("si").append_child("t").text() = text.c_str();
                    cell.append_attribute("t") = "s";
                    cell.append_child("v").text() = entry->second;
                } else if (benchIsFormula(c)) {
                    cell.append_child("f").text() = benchFormula(c, r + 1).c_str();
                    std::snprintf(number, sizeof number, "%.17g", benchNumber(c, r + 1) * 1.5);
                    cell.append_child("v").text() = number;
                } else {
                    std::snprintf(number, sizeof number, "%.17g", benchNumber(c, r + 1));
                    cell.append_child("v").text() = number;
                }
            }
        }
        BenchStringWriter sheetText, sstText;
        sheet.save(sheetText, "", pugi::format_raw);
        sst.save(sstText, "", pugi::format_raw);
        bytes = sheetText.text.size() + sstText.text.size();
        benchmark::DoNotOptimize(sheetText.text.data());
    }
    state.counters["bytes"] = double(bytes);
}
#endif

class XLSXWriteRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) continue;
            // Processor time: on a shared machine the wall time moves with the other processes' load.
            m_seconds[run.benchmark_name()] = run.cpu_accumulated_time / double(run.iterations);
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto at = [this](const char* name) {
            auto found = m_seconds.find(name);
            return found == m_seconds.end() ? 0.0 : found->second;
        };
        const double ours = at("TessaryXLSXSave/20000");
        const double ours2 = at("TessaryXLSXSave/40000");
        const double yardstick = at("PugixmlSheetPart/20000");
        std::printf("\nsave of 200,000 cells: %.1f ms; 400,000 cells: %.1f ms of processor time\n", ours * 1e3,
                    ours2 * 1e3);
        // The growth goal is counted in instructions (callgrind, see bench/README.md): the time is
        // printed for information.
        if (ours > 0 && ours2 > 0) std::printf("twice the rows: %.2f × the time\n", ours2 / ours);
        if (ours > 0 && yardstick > 0)
            std::printf("against pugixml's sheet part (%.1f ms): %.2f × its time (goal at most 3)\n", yardstick * 1e3,
                        ours / yardstick);
    }

private:
    std::map<std::string, double> m_seconds;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("TessaryXLSXSave", TessaryXLSXSave)
        ->Arg(20000)
        ->Arg(40000)
        ->Unit(benchmark::kMillisecond);
#ifdef TSR_HAVE_PUGIXML
    benchmark::RegisterBenchmark("PugixmlSheetPart", PugixmlSheetPart)->Arg(20000)->Unit(benchmark::kMillisecond);
#endif
    benchmark::Initialize(&argc, argv);
    XLSXWriteRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
