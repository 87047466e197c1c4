// Opening a long .docx and saving it unchanged through the entry points
// (DOCXReaderWriter::DocumentFromDOCXData, then DocumentToDOCXData) against python-docx doing the
// same (docx.Document(f).save(g) run by /usr/bin/python3).
//   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTSR_BUILD_BENCH=ON
//   cmake --build build/release --target bench_docx_package_bench
//   build/release/bench/bench_docx_package_bench
// The documents are made at start with LibreOffice headless from a flat text document written
// here: paragraphs of plain, bold and italic runs, a 4 x 3 table every 50 paragraphs and a
// footnote every 10, about 200,000 words (and one of twice as many paragraphs). Without soffice
// on the path the benchmark says so and stops. With DOCXBENCH_DIR set the two .docx files are kept
// in that folder and reused by later runs (for the callgrind runs below).
//
// DocxAgainstPythonDocx runs rounds, each opening and saving the shorter document once in this
// thread (its processor time) and once in a python-docx child (its processor time, user and
// system, from wait4), the two in alternating order; the figure is the median of the rounds'
// ratios, python-docx's time over ours (goal: at least 3). The child also reports the processor
// time of the open and save alone (time.process_time around the two calls), without starting
// the interpreter and importing python-docx; that ratio is printed beside, without a goal.
// DocxFirstOpenSave is the process's first open and save, on fresh memory; the rounds after it
// keep freed memory in the process, as a program that stays open does. DocxPeakMemory gives the
// peak memory of one open and save (the growth of the resident size's high-water mark, reset
// through /proc/self/clear_refs) against the parts' uncompressed size, and the size of the saved
// package against LibreOffice's of the same document.
//
// Twice the document against the document is measured in instructions, the two sizes each in a
// run of their own, with collection only inside the two entry points (goal: at most 2.2):
//   DOCXBENCH_DIR=/tmp/docxbench valgrind --tool=callgrind --callgrind-out-file=/tmp/docx.%p
//     '--toggle-collect=tsr::DOCXReaderWriter::DocumentFromDOCXData*'
//     '--toggle-collect=tsr::DOCXReaderWriter::DocumentToDOCXData*'
//     build/release/bench/bench_docx_package_bench --benchmark_filter='^DocxOpenSave/1$'
//     --benchmark_min_time=1x   (one command; then /2$ in place of /1$)
// and compare the totals of callgrind_annotate.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchTextDocument.h"
#include "bench/CpuTimeRatioReporter.h"
#include "bench/DocxBenchFiles.h"
#include "engine/containers/ZipFile.h"
#include "engine/containers/ZipHelper_Read.h"
#include "engine/containers/ZipRecords.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/richtext/edit/Document1.h"
#include "platform/foundation/Data.h"

namespace {

using tsr::bench::DocxBenchChild;
using tsr::bench::docxBenchData;
using tsr::bench::docxBenchFiles;
using tsr::bench::DocxBenchFiles;

// One open and save unchanged; the size of what was written, 0 when a step failed.
size_t docxBenchOpenSave(const tsr::Data* data) {
    tsr::Ref<tsr::Document1> model = tsr::DOCXReaderWriter::DocumentFromDOCXData(data, nullptr, nullptr);
    if (!model) return 0;
    tsr::Ref<tsr::Data> saved = tsr::DOCXReaderWriter::DocumentToDOCXData(model.get(), nullptr, nullptr);
    return saved ? saved->length() : 0;
}

void DocxOpenSave(benchmark::State& state) {
    tsr::Ref<tsr::Data> data = docxBenchData(int(state.range(0)));
    size_t written = 0;
    for (auto _ : state) {
        written = docxBenchOpenSave(data.get());
        if (!written) {
            state.SkipWithError("the document did not open and save");
            break;
        }
    }
    state.counters["saved bytes"] = double(written);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data->length()));
}

// python-docx opening the file and saving it to another, in a child process.
DocxBenchChild docxBenchPythonDocx(const std::string& in, const std::string& out) {
    static const char* const kScript =
        "import sys, time\n"
        "import docx\n"
        "start = time.process_time()\n"
        "docx.Document(sys.argv[1]).save(sys.argv[2])\n"
        "print(time.process_time() - start)\n";
    return tsr::bench::docxBenchRunPython(kScript, {in, out});
}
tsr::bench::DocxBenchAgainstPython g_docxBenchAgainstPython;

void DocxAgainstPythonDocx(benchmark::State& state) {
    DocxBenchFiles& files = docxBenchFiles();
    tsr::Ref<tsr::Data> data = docxBenchData(1);
    const std::string out = files.folder + "/python-docx-saved.docx";
    if (!docxBenchOpenSave(data.get())) {
        state.SkipWithError("the document did not open and save");
        return;
    }
    g_docxBenchAgainstPython = tsr::bench::docxBenchAlternateRounds(
        state, [&] { return docxBenchOpenSave(data.get()) != 0; },
        [&] { return docxBenchPythonDocx(files.paths[1], out); }, "open and save the document");
}

// A "kB" figure of /proc/self/status.
long docxBenchStatusKB(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, length, field) == 0) return std::atol(line.c_str() + length + 1);
    return -1;
}

// The peak resident growth of one open and save against the archive's parts uncompressed, one
// iteration a size.
void DocxPeakMemory(benchmark::State& state) {
    tsr::Ref<tsr::Data> data = docxBenchData(int(state.range(0)));
    uint64_t parts = 0;
    if (tsr::Ref<tsr::ZipFile> zip = tsr::ZipHelper::ReadZipFileFromData(data->bytes(), uint32_t(data->length())))
        for (const auto& object : *zip->m_pZippedFiles)
            if (auto* entry = dynamic_cast<tsr::ZippedFile*>(object.get()))
                if (entry->m_pZipLocalFileHeader) parts += entry->m_pZipLocalFileHeader->m_ulUncompressedSize;
    long before = -1, peak = -1;
    size_t saved = 0;
    for (auto _ : state) {
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        before = docxBenchStatusKB("VmRSS:");
        saved = docxBenchOpenSave(data.get());
        peak = docxBenchStatusKB("VmHWM:");
    }
    if (!saved || before < 0 || peak < 0 || parts == 0) {
        state.SkipWithError("not measured");
        return;
    }
    state.counters["peak MB"] = double(peak - before) / 1024;
    state.counters["parts MB"] = double(parts) / 1048576;
    state.counters["peak/parts"] = double(peak - before) * 1024 / double(parts);
    // Against LibreOffice's package of the same document, whose size the program prints first.
    state.counters["saved MB"] = double(saved) / 1e6;
    state.counters["saved/source"] = double(saved) / double(data->length());
}

}  // namespace

int main(int argc, char** argv) {
    const DocxBenchFiles& files = docxBenchFiles();
    if (!files.problem.empty()) {
        std::printf("skipped: %s\n", files.problem.c_str());
        return 0;
    }
    // The rounds below free whole trees each time: keep freed memory in the process, as a program
    // that stays open does, so that handing pages back and faulting them in again does not swamp
    // what is measured (see doc_read_bench.cpp).
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    std::printf("documents: %ld words (size 1) and twice as many paragraphs (size 2); %zu and %zu bytes\n", files.words,
                files.bytes.at(1).size(), files.bytes.at(2).size());
    // The process's first open and save, on fresh memory (on a virtual machine touching fresh pages
    // can cost more than the work itself), then the peaks, before the heap holds much of the runs.
    benchmark::RegisterBenchmark("DocxFirstOpenSave", DocxOpenSave)
        ->Arg(1)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    for (int size : {1, 2})
        benchmark::RegisterBenchmark("DocxPeakMemory", DocxPeakMemory)
            ->Arg(size)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    for (int size : {1, 2})
        benchmark::RegisterBenchmark("DocxOpenSave", DocxOpenSave)->Arg(size)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DocxAgainstPythonDocx", DocxAgainstPythonDocx)
        ->MinTime(20.0)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    tsr::bench::CpuTimeRatioReporter reporter({
        {"open and save, twice the document / the document, run after run", "DocxOpenSave/2", "DocxOpenSave/1", 0},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    tsr::bench::docxBenchPrintAgainstPython(g_docxBenchAgainstPython, "open and save");
    benchmark::Shutdown();
    return 0;
}
