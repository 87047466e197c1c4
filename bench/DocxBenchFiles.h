#pragma once
// The long .docx files the word-processing benchmarks share, made once a process with LibreOffice
// from the flat text document of BenchTextDocument.h, and the python-docx child they are timed
// against. Without soffice on the path the files are not made and `problem` says why; with
// DOCXBENCH_DIR set they are kept in that folder and reused by later runs (for callgrind).
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BenchTextDocument.h"
#include "platform/foundation/Data.h"

extern char** environ;

namespace tsr::bench {

// 200,000 words at 28.28 a paragraph on average (a table every 50 paragraphs, a note every 10).
inline constexpr int kDocxBenchParagraphs = 7072;
inline constexpr int kDocxBenchTableEvery = 50;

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

inline void docxBenchMakeFiles(DocxBenchFiles* files) {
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

inline DocxBenchFiles& docxBenchFiles() {
    static DocxBenchFiles files;
    static const bool made = (docxBenchMakeFiles(&files), true);
    (void)made;
    return files;
}

inline tsr::Ref<tsr::Data> docxBenchData(int size) {
    const std::vector<uint8_t>& bytes = docxBenchFiles().bytes[size];
    return tsr::Data::create(bytes.data(), bytes.size());
}


struct DocxBenchChild {
    double processorSeconds = -1;  // user and system, from wait4
    double callSeconds = -1;  // the child's own time.process_time() around the work
    std::string output;
};

// A Python script run by /usr/bin/python3 in a child process with the arguments; it prints its own
// time.process_time() of the work first.
inline DocxBenchChild docxBenchRunPython(const char* script, const std::vector<std::string>& arguments) {
    DocxBenchChild result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv = {const_cast<char*>("/usr/bin/python3"), const_cast<char*>("-c"),
                               const_cast<char*>(script)};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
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
    result.output = output;
    return result;
}


struct DocxBenchAgainstPython {
    double ratio = 0, callRatio = 0, oursMs = 0, pythonMs = 0, pythonCallMs = 0;
    size_t rounds = 0;
    DocxBenchChild lastChild;
};

// Rounds of our work in this thread (its processor time) and python-docx's child, in alternating
// order; the medians of their ratios, python-docx's time over ours. Our work answers false when
// it failed; what fails names the work in the errors.
inline DocxBenchAgainstPython docxBenchAlternateRounds(benchmark::State& state, const std::function<bool()>& ours,
                                                       const std::function<DocxBenchChild()>& theirs,
                                                       const char* what) {
    DocxBenchAgainstPython result;
    std::vector<double> ratios, callRatios, mineAll, python, pythonCall;
    size_t round = 0;
    for (auto _ : state) {
        double mine = 0;
        DocxBenchChild child;
        for (int k = 0; k < 2; ++k) {
            if ((round + k) % 2 == 0) {
                const double start = BenchThreadSeconds();
                if (!ours()) state.SkipWithError((std::string("our side did not ") + what).c_str());
                mine = BenchThreadSeconds() - start;
            } else {
                child = theirs();
            }
        }
        ++round;
        if (child.processorSeconds <= 0) {
            state.SkipWithError((std::string("python-docx did not ") + what).c_str());
            return result;
        }
        if (mine <= 0) continue;
        ratios.push_back(child.processorSeconds / mine);
        callRatios.push_back(child.callSeconds / mine);
        mineAll.push_back(mine);
        python.push_back(child.processorSeconds);
        pythonCall.push_back(child.callSeconds);
        result.lastChild = child;
    }
    result.ratio = BenchMedian(ratios);
    result.callRatio = BenchMedian(callRatios);
    result.oursMs = BenchMedian(mineAll) * 1e3;
    result.pythonMs = BenchMedian(python) * 1e3;
    result.pythonCallMs = BenchMedian(pythonCall) * 1e3;
    result.rounds = ratios.size();
    state.counters["ratio"] = result.ratio;
    return result;
}

inline void docxBenchPrintAgainstPython(const DocxBenchAgainstPython& figures, const char* work) {
    if (figures.rounds == 0) return;
    std::printf(
        "python-docx / ours, processor time, median of %zu alternating rounds: %.2f (goal >= 3; "
        "medians %.1f ms against %.1f ms)\n",
        figures.rounds, figures.ratio, figures.pythonMs, figures.oursMs);
    std::printf("python-docx's %s alone (no interpreter start or import) / ours: %.2f (median %.1f ms)\n", work,
                figures.callRatio, figures.pythonCallMs);
}

}  // namespace tsr::bench
