// The record-level workbook on a whole binary workbook in memory: the read (compound file, then
// every substream record by record, the worksheets' cell tables taken apart), the read with every
// formula parsed and its text asked, and the write back (every substream, then the compound
// file), and the two edits of bench/xls_record_edit_bench.py on the read workbook: one row inserted
// at the top of the first sheet (every formula moves) and one format set on every cell of its
// second column.
//   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTSR_BUILD_BENCH=ON
//   cmake --build build/release --target bench_xls_records_bench
//   XLS_RECORDS_BENCH_FILE=big.xls build/release/bench/bench_xls_records_bench
// bench/convert_bench.py --records makes the 200,000-cell workbook with LibreOffice and runs this
// on it. The figures are processor time per read and per write; there is no yardstick here (the
// script times the whole program against other programs). XLS_RECORDS_ONCE=formulas (the read
// with every formula's text asked) or =write (that and the write back) runs one job and no
// benchmark, for the script to time the process against other programs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/formats/xls/XLSCellTable.h"
#include "engine/formats/xls/XLSDocument.h"
#include "engine/formats/xls/XLSFormula.h"
#include "engine/formats/xls/XLSWorksheet.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "platform/foundation/LargePageHeap.h"

namespace {

std::vector<uint8_t>& xlsRecordsBenchFile() {
    static std::vector<uint8_t> bytes;
    return bytes;
}

tsr::Ref<tsr::XLSDocument> readXLSRecordsBenchFile() {
    const std::vector<uint8_t>& file = xlsRecordsBenchFile();
    tsr::Ref<tsr::XLSDocument> document = tsr::make<tsr::XLSDocument>();
    tsr::MemoryInputStream in(file.data(), static_cast<uint32_t>(file.size()));
    tsr::ErrorOb error;
    return document->ReadFromStream(&in, &error) ? document : nullptr;
}

void XLSRecordsRead(benchmark::State& state) {
    for (auto _ : state) {
        tsr::Ref<tsr::XLSDocument> document = readXLSRecordsBenchFile();
        if (!document) state.SkipWithError("the workbook does not read");
        benchmark::DoNotOptimize(document.get());
    }
}
BENCHMARK(XLSRecordsRead)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Every formula cell of every worksheet parsed and asked its text; the length of the texts.
size_t askXLSRecordsBenchFormulaTexts(tsr::XLSDocument* document) {
    size_t textLength = 0;
    for (uint32_t i = 0; document && i < document->GetNumSheets(); ++i) {
        auto* sheet = dynamic_cast<tsr::XLSWorksheet*>(document->GetSheet(i));
        if (!sheet) continue;
        for (const tsr::Ref<tsr::XLSRow>& row : sheet->GetRows())
            for (const tsr::Ref<tsr::XLSCell>& cell : row->GetCells())
                if (tsr::XLSFormula* formula = cell->GetXLSFormula())
                    textLength += tsr::XLSFormula::GetAsText(formula->GetParsedFormula())->u16().size();
    }
    return textLength;
}

void XLSRecordsReadFormulas(benchmark::State& state) {
    for (auto _ : state) {
        tsr::Ref<tsr::XLSDocument> document = readXLSRecordsBenchFile();
        if (!document) state.SkipWithError("the workbook does not read");
        benchmark::DoNotOptimize(askXLSRecordsBenchFormulaTexts(document.get()));
    }
}
BENCHMARK(XLSRecordsReadFormulas)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void XLSRecordsWrite(benchmark::State& state) {
    tsr::Ref<tsr::XLSDocument> document = readXLSRecordsBenchFile();
    if (!document) {
        state.SkipWithError("the workbook does not read");
        return;
    }
    for (auto _ : state) {
        tsr::MemoryOutputStream out(static_cast<uint32_t>(xlsRecordsBenchFile().size()));
        tsr::ErrorOb error;
        if (!document->WriteToStream(&out, &error)) state.SkipWithError("the workbook is not written");
        benchmark::DoNotOptimize(out.GetPosition());
    }
}
BENCHMARK(XLSRecordsWrite)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

// Kept out of line: the growth measurement counts the instructions of this function alone
// (callgrind --toggle-collect).
__attribute__((noinline)) size_t editXLSRecordsBenchDocument(tsr::XLSDocument* document) {
    auto* sheet = dynamic_cast<tsr::XLSWorksheet*>(document->GetSheet(0));
    if (!sheet) return 0;
    sheet->InsertRows(0, 1);
    size_t cells = 0;
    for (const tsr::Ref<tsr::XLSRow>& row : sheet->GetRows()) {
        sheet->SetCellBold(1, row->GetRow(), true);
        ++cells;
    }
    return cells;
}

namespace {

void XLSRecordsEdit(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        tsr::Ref<tsr::XLSDocument> document = readXLSRecordsBenchFile();
        state.ResumeTiming();
        if (!document) state.SkipWithError("the workbook does not read");
        benchmark::DoNotOptimize(document ? editXLSRecordsBenchDocument(document.get()) : 0);
        state.PauseTiming();
        document = nullptr;
        state.ResumeTiming();
    }
}
BENCHMARK(XLSRecordsEdit)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

// One read, edit and write for callgrind: XLS_RECORDS_EDIT_ONCE set runs this and no benchmark.
int editXLSRecordsBenchFileOnce() {
    tsr::Ref<tsr::XLSDocument> document = readXLSRecordsBenchFile();
    if (!document) return 1;
    editXLSRecordsBenchDocument(document.get());
    tsr::MemoryOutputStream out(static_cast<uint32_t>(xlsRecordsBenchFile().size()));
    tsr::ErrorOb error;
    return document->WriteToStream(&out, &error) ? 0 : 1;
}

// One whole job in this process, for bench/convert_bench.py to time against other programs:
// "formulas" reads the workbook and asks every formula's text, "write" also writes it back.
// The document is left to the process's exit, as the program's own commands do.
int runXLSRecordsBenchJobOnce(const char* job) {
    const bool write = std::strcmp(job, "write") == 0;
    if (!write && std::strcmp(job, "formulas") != 0) {
        std::fprintf(stderr, "XLS_RECORDS_ONCE is formulas or write\n");
        return 2;
    }
    // As the program does before it reads a workbook record by record.
    tsr::LargePageHeap::ReserveForRead();
    tsr::Ref<tsr::XLSDocument> document = readXLSRecordsBenchFile();
    if (!document) return 1;
    const size_t textLength = askXLSRecordsBenchFormulaTexts(document.get());
    bool written = true;
    if (write) {
        tsr::MemoryOutputStream out(static_cast<uint32_t>(xlsRecordsBenchFile().size()));
        tsr::ErrorOb error;
        written = document->WriteToStream(&out, &error);
    }
    std::printf("%zu formula text units\n", textLength);
    document.detach();
    return written ? 0 : 1;
}

int main(int argc, char** argv) {
    const char* path = std::getenv("XLS_RECORDS_BENCH_FILE");
    std::ifstream in(path ? path : "", std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "set XLS_RECORDS_BENCH_FILE to a binary workbook (.xls)\n");
        return 1;
    }
    xlsRecordsBenchFile().assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (std::getenv("XLS_RECORDS_EDIT_ONCE")) return editXLSRecordsBenchFileOnce();
    if (const char* job = std::getenv("XLS_RECORDS_ONCE")) return runXLSRecordsBenchJobOnce(job);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
