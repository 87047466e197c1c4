// Reading a long .doc into the rich-text model (DOCReaderWriter::DocumentFromDOCData) against
// reading its DOC structures alone (DocHelper::ReadDOCDocumentFromDOCData), and the whole read of
// a document twice as long.
//   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTSR_BUILD_BENCH=ON
//   cmake --build build/release --target bench_doc_read_bench
//   build/release/bench/bench_doc_read_bench
// The documents are made at start: a flat text document of paragraphs of plain, bold and italic
// runs, a 4 x 3 table every 20 paragraphs and a footnote every 10, about 100,000 characters of
// text (and one of twice as many paragraphs), saved as .doc by LibreOffice headless ("MS Word
// 97"). Without soffice on the path the benchmark says so and stops. Prints the time per read,
// then the whole read over the structures alone (no goal: what the walk adds), and twice the text
// over the text (goal: at most 2.2, the walk being linear in the CPs). With DOCBENCH_NO_NOTES set
// in the environment the documents hold no footnotes, to tell their cost from the rest.
//
// Twice the text over the text comes from DocWholeReadPairs, not from the two DocWholeRead runs:
// those run one after the other, so a change in the machine's load between them (other processes
// share it) moves the ratio by more than the goal's margin. Each round of DocWholeReadPairs reads
// both documents, the shorter first in one round and the longer first in the next, each read
// timed alone in the thread's processor time; the figure is the median of the rounds' ratios, so
// a burst of load that slows one round does not count, and neither size is always the one read
// with the other's memory fresh in the caches. A round reads both once untimed first, so that
// touching fresh memory for the larger model is not charged to the first timed read. Freeing a
// model is not part of its read: it is timed apart and printed as its own ratio (no goal).
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchTextDocument.h"
#include "bench/CpuTimeRatioReporter.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/doc/DocHelper_Read.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/richtext/edit/Document1.h"
#include "platform/foundation/Data.h"

namespace {

struct DocBenchFiles {
    std::map<int, std::vector<uint8_t>> bytes;  // by size: 1 for about 100,000 characters, 2 for twice that
    std::string problem;
};

DocBenchFiles docBenchMakeFiles() {
    DocBenchFiles files;
    if (std::system("command -v soffice >/dev/null 2>&1") != 0) {
        files.problem = "soffice (LibreOffice) is not on the path: the benchmark needs it to make its .doc files";
        return files;
    }
    std::string folder = (std::filesystem::temp_directory_path() / "tsr-docbench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        files.problem = "cannot create a temporary folder";
        return files;
    }
    std::string sources;
    for (int size : {1, 2}) {
        const std::string name = folder + "/size" + std::to_string(size);
        std::ofstream(name + ".fodt") << tsr::bench::BenchTextDocument(640 * size, 20,
                                                                       !std::getenv("DOCBENCH_NO_NOTES"));
        sources += " '" + name + ".fodt'";
    }
    const std::string command = "timeout 600 soffice --headless --norestore -env:UserInstallation=file://" + folder +
                                "/profile --convert-to 'doc:MS Word 97' --outdir '" + folder + "'" + sources +
                                " >/dev/null 2>&1";
    if (std::system(command.c_str()) == 0) {
        for (int size : {1, 2})
            files.bytes[size] = tsr::bench::BenchReadWholeFile(folder + "/size" + std::to_string(size) + ".doc");
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    for (int size : {1, 2})
        if (files.bytes[size].empty()) files.problem = "LibreOffice did not save the .doc files";
    return files;
}

DocBenchFiles& docBenchFiles() {
    static DocBenchFiles files = docBenchMakeFiles();
    return files;
}

void DocStructures(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = docBenchFiles().bytes[int(state.range(0))];
    tsr::Ref<tsr::Data> data = tsr::Data::create(bytes.data(), bytes.size());
    for (auto _ : state) {
        tsr::ErrorOb error;
        tsr::Ref<tsr::DOCDocument> document =
            tsr::DocHelper::ReadDOCDocumentFromDOCData(data.get(), &error, nullptr, nullptr);
        if (!document) state.SkipWithError("the DOC structures did not read");
        benchmark::DoNotOptimize(document.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void DocWholeRead(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = docBenchFiles().bytes[int(state.range(0))];
    tsr::Ref<tsr::Data> data = tsr::Data::create(bytes.data(), bytes.size());
    uint32_t glyphs = 0;
    for (auto _ : state) {
        tsr::ErrorOb error;
        tsr::Ref<tsr::Document1> model = tsr::DOCReaderWriter::DocumentFromDOCData(data.get(), &error, nullptr);
        if (!model) {
            state.SkipWithError("the document did not read");
            break;
        }
        glyphs = model->m_pDOCDocument ? model->m_pDOCDocument->m_cpFullTextLength : 0;
        benchmark::DoNotOptimize(model.get());
    }
    state.counters["CPs"] = glyphs;
}

// The figures of the last DocWholeReadPairs run (Google Benchmark runs it again with more rounds
// until it has run long enough; the last run is the one reported).
struct DocBenchPairFigures {
    double readRatio = 0, freeRatio = 0, shorterMs = 0, longerMs = 0;
    size_t rounds = 0;
};
DocBenchPairFigures g_docBenchPairs;

// One timed read and free of the document; false when it did not read.
bool docBenchTimedRead(tsr::Data* data, double* readSeconds, double* freeSeconds) {
    tsr::ErrorOb error;
    const double start = tsr::bench::BenchThreadSeconds();
    tsr::Ref<tsr::Document1> model = tsr::DOCReaderWriter::DocumentFromDOCData(data, &error, nullptr);
    const double read = tsr::bench::BenchThreadSeconds();
    if (!model) return false;
    benchmark::DoNotOptimize(model.get());
    model = nullptr;
    const double freed = tsr::bench::BenchThreadSeconds();
    *readSeconds = read - start;
    *freeSeconds = freed - read;
    return true;
}

void DocWholeReadPairs(benchmark::State& state) {
    tsr::Ref<tsr::Data> data[2];
    for (int size : {1, 2}) {
        const std::vector<uint8_t>& bytes = docBenchFiles().bytes[size];
        data[size - 1] = tsr::Data::create(bytes.data(), bytes.size());
    }
    double read = 0, freed = 0;
    for (tsr::Data* document : {data[0].get(), data[1].get()}) {
        if (!docBenchTimedRead(document, &read, &freed)) {
            state.SkipWithError("the document did not read");
            return;
        }
    }
    std::vector<double> readRatios, freeRatios, shorter, longer;
    size_t round = 0;
    for (auto _ : state) {
        double reads[2] = {0, 0}, frees[2] = {0, 0};
        // Alternating which size goes first, so that neither always follows the other.
        for (int k = 0; k < 2; ++k) {
            const int which = int((round + k) % 2);
            if (!docBenchTimedRead(data[which].get(), &reads[which], &frees[which])) {
                state.SkipWithError("the document did not read");
                return;
            }
        }
        ++round;
        if (reads[0] <= 0 || frees[0] <= 0) continue;  // below the clock's resolution
        readRatios.push_back(reads[1] / reads[0]);
        freeRatios.push_back(frees[1] / frees[0]);
        shorter.push_back(reads[0]);
        longer.push_back(reads[1]);
    }
    g_docBenchPairs.readRatio = tsr::bench::BenchMedian(readRatios);
    g_docBenchPairs.freeRatio = tsr::bench::BenchMedian(freeRatios);
    g_docBenchPairs.shorterMs = tsr::bench::BenchMedian(shorter) * 1e3;
    g_docBenchPairs.longerMs = tsr::bench::BenchMedian(longer) * 1e3;
    g_docBenchPairs.rounds = readRatios.size();
    state.counters["ratio"] = g_docBenchPairs.readRatio;
}

}  // namespace

int main(int argc, char** argv) {
    // Both reads free whole trees every iteration: keep freed memory in the process, so that
    // handing pages back does not swamp what is measured (see xml_parse_bench.cpp).
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    const DocBenchFiles& files = docBenchFiles();
    if (!files.problem.empty()) {
        std::printf("skipped: %s\n", files.problem.c_str());
        return 0;
    }
    for (int size : {1, 2}) {
        benchmark::RegisterBenchmark("DocStructures", DocStructures)->Arg(size)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("DocWholeRead", DocWholeRead)->Arg(size)->Unit(benchmark::kMillisecond);
    }
    // Long enough for some fifty rounds on an idle machine.
    benchmark::RegisterBenchmark("DocWholeReadPairs", DocWholeReadPairs)->MinTime(2.0)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    tsr::bench::CpuTimeRatioReporter reporter({
        {"whole read / DOC structures alone", "DocWholeRead/1", "DocStructures/1", 0},
        {"whole read, twice the text / the text, run after run", "DocWholeRead/2", "DocWholeRead/1", 0},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (g_docBenchPairs.rounds > 0) {
        std::printf(
            "whole read, twice the text / the text, median of %zu interleaved rounds: %.2f (goal <= 2.2; "
            "medians %.2f and %.2f ms)\n",
            g_docBenchPairs.rounds, g_docBenchPairs.readRatio, g_docBenchPairs.longerMs, g_docBenchPairs.shorterMs);
        std::printf("freeing the model, twice the text / the text, same rounds: %.2f\n", g_docBenchPairs.freeRatio);
    }
    benchmark::Shutdown();
    return 0;
}
