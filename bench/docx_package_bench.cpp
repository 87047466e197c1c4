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
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchTextDocument.h"
#include "bench/CpuTimeRatioReporter.h"
#include "engine/containers/ZipFile.h"
#include "engine/containers/ZipHelper_Read.h"
#include "engine/containers/ZipRecords.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/richtext/edit/Document1.h"
#include "platform/foundation/Data.h"

extern char** environ;

namespace {

// 200,000 words at 28.28 a paragraph on average (a table every 50 paragraphs, a note every 10).
constexpr int kDocxBenchParagraphs = 7072;
constexpr int kDocxBenchTableEvery = 50;

struct DocxBenchFiles {
    std::map<int, std::vector<uint8_t>> bytes;  // 1: about 200,000 words, 2: twice as many paragraphs
    std::map<int, std::string> paths;
    long words = 0;
    std::string folder;
    bool keep = false;
    std::string problem;
    ~DocxBenchFiles() {
        std::error_code ignored;
        if (!keep && !folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
};

void docxBenchMakeFiles(DocxBenchFiles* files) {
    if (const char* kept = std::getenv("DOCXBENCH_DIR")) {
        files->folder = kept;
        files->keep = true;
        std::filesystem::create_directories(files->folder);
    } else {
        std::string folder = (std::filesystem::temp_directory_path() / "tsr-docxbench-XXXXXX").string();
        if (!::mkdtemp(folder.data())) {
            files->problem = "cannot create a temporary folder";
            return;
        }
        files->folder = folder;
    }
    tsr::bench::BenchTextDocument(kDocxBenchParagraphs, kDocxBenchTableEvery, true, &files->words);
    std::string sources;
    for (int size : {1, 2}) {
        const std::string name = files->folder + "/size" + std::to_string(size);
        files->paths[size] = name + ".docx";
        if (std::filesystem::exists(files->paths[size])) continue;
        std::ofstream(name + ".fodt") << tsr::bench::BenchTextDocument(kDocxBenchParagraphs * size,
                                                                       kDocxBenchTableEvery, true);
        sources += " '" + name + ".fodt'";
    }
    if (!sources.empty()) {
        if (std::system("command -v soffice >/dev/null 2>&1") != 0) {
            files->problem = "soffice (LibreOffice) is not on the path: the benchmark needs it to make its .docx files";
            return;
        }
        const std::string command = "timeout 900 soffice --headless --norestore -env:UserInstallation=file://" +
                                    files->folder + "/profile --convert-to 'docx:MS Word 2007 XML' --outdir '" +
                                    files->folder + "'" + sources + " >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) {
            files->problem = "LibreOffice did not convert the documents";
            return;
        }
    }
    for (int size : {1, 2}) {
        files->bytes[size] = tsr::bench::BenchReadWholeFile(files->paths[size]);
        if (files->bytes[size].empty()) files->problem = "LibreOffice did not save the .docx files";
    }
}

DocxBenchFiles& docxBenchFiles() {
    static DocxBenchFiles files;
    static const bool made = (docxBenchMakeFiles(&files), true);
    (void)made;
    return files;
}

tsr::Ref<tsr::Data> docxBenchData(int size) {
    const std::vector<uint8_t>& bytes = docxBenchFiles().bytes[size];
    return tsr::Data::create(bytes.data(), bytes.size());
}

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

struct DocxBenchChild {
    double processorSeconds = -1;  // user and system, from wait4
    double callSeconds = -1;  // the child's own time.process_time() around open and save
};

// python-docx opening the file and saving it to another, in a child process.
DocxBenchChild docxBenchPythonDocx(const std::string& in, const std::string& out) {
    DocxBenchChild result;
    static const char* const kScript =
        "import sys, time\n"
        "import docx\n"
        "start = time.process_time()\n"
        "docx.Document(sys.argv[1]).save(sys.argv[2])\n"
        "print(time.process_time() - start)\n";
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv = {
        const_cast<char*>("/usr/bin/python3"), const_cast<char*>("-c"),        const_cast<char*>(kScript),
        const_cast<char*>(in.c_str()),         const_cast<char*>(out.c_str()), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string output;
    char buffer[256];
    ssize_t n = 0;
    while (spawned == 0 && (n = read(pipeFds[0], buffer, sizeof buffer)) > 0) output.append(buffer, size_t(n));
    close(pipeFds[0]);
    if (spawned != 0) return result;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return result;
    result.processorSeconds = double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) * 1e-6 +
                              double(usage.ru_stime.tv_sec) + double(usage.ru_stime.tv_usec) * 1e-6;
    result.callSeconds = std::atof(output.c_str());
    return result;
}

struct DocxBenchAgainstPython {
    double ratio = 0, callRatio = 0, oursMs = 0, pythonMs = 0, pythonCallMs = 0;
    size_t rounds = 0;
} g_docxBenchAgainstPython;

void DocxAgainstPythonDocx(benchmark::State& state) {
    DocxBenchFiles& files = docxBenchFiles();
    tsr::Ref<tsr::Data> data = docxBenchData(1);
    const std::string out = files.folder + "/python-docx-saved.docx";
    if (!docxBenchOpenSave(data.get())) {
        state.SkipWithError("the document did not open and save");
        return;
    }
    std::vector<double> ratios, callRatios, ours, python, pythonCall;
    size_t round = 0;
    for (auto _ : state) {
        double mine = 0;
        DocxBenchChild theirs;
        for (int k = 0; k < 2; ++k) {
            if ((round + k) % 2 == 0) {
                const double start = tsr::bench::BenchThreadSeconds();
                if (!docxBenchOpenSave(data.get())) state.SkipWithError("the document did not open and save");
                mine = tsr::bench::BenchThreadSeconds() - start;
            } else {
                theirs = docxBenchPythonDocx(files.paths[1], out);
            }
        }
        ++round;
        if (theirs.processorSeconds <= 0) {
            state.SkipWithError("python-docx did not open and save the document");
            return;
        }
        if (mine <= 0) continue;
        ratios.push_back(theirs.processorSeconds / mine);
        callRatios.push_back(theirs.callSeconds / mine);
        ours.push_back(mine);
        python.push_back(theirs.processorSeconds);
        pythonCall.push_back(theirs.callSeconds);
    }
    g_docxBenchAgainstPython = {tsr::bench::BenchMedian(ratios),           tsr::bench::BenchMedian(callRatios),
                                tsr::bench::BenchMedian(ours) * 1e3,       tsr::bench::BenchMedian(python) * 1e3,
                                tsr::bench::BenchMedian(pythonCall) * 1e3, ratios.size()};
    state.counters["ratio"] = g_docxBenchAgainstPython.ratio;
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
    if (g_docxBenchAgainstPython.rounds > 0) {
        std::printf(
            "python-docx / ours, processor time, median of %zu alternating rounds: %.2f (goal >= 3; "
            "medians %.1f ms against %.1f ms)\n",
            g_docxBenchAgainstPython.rounds, g_docxBenchAgainstPython.ratio, g_docxBenchAgainstPython.pythonMs,
            g_docxBenchAgainstPython.oursMs);
        std::printf(
            "python-docx's open and save alone (no interpreter start or import) / ours: %.2f (median %.1f ms)\n",
            g_docxBenchAgainstPython.callRatio, g_docxBenchAgainstPython.pythonCallMs);
    }
    benchmark::Shutdown();
    return 0;
}
