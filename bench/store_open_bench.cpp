// Document items loading small documents of every format the store reads (.xlsx, .xls, .csv, .doc,
// .docx, .txt, .pptx), against the same store read operations called directly: the item's own cost
// is working out the type from the name, making the options object and choosing the read. Goal:
// at most 1.05 times the direct reads' processor time (the counter items/direct). Not run by CI.
//
//   bench_store_open_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/OfficeFileManager.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "app/wordprocessor/light/Document.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/PresentationUIInfo.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentUIInfo.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "platform/foundation/Log.h"

using namespace tsr;

namespace {

constexpr int kStoreOpenDocuments = 1000;

const std::string& storeOpenFolder() {
    static const std::string folder = [] {
        const std::string root = std::string(TSR_SOURCE_DIR) + "/tests/fixtures/";
        const std::vector<std::string> sources = {
            "store/lo.xlsx",
            "store/lo.xls",
            "store/plain.csv",
            "store/lo_conversion.doc",
            "store/lo_conversion.docx",
            "store/utf8.txt",
            "pptx/lo_deck.pptx",
        };
        const std::string made = (std::filesystem::temp_directory_path() / "tsr-store-open-bench").string();
        std::filesystem::remove_all(made);
        std::filesystem::create_directories(made);
        for (int i = 0; i < kStoreOpenDocuments; ++i) {
            const std::filesystem::path source = root + sources[i % sources.size()];
            std::filesystem::copy_file(source, made + "/doc" + std::to_string(i) + source.extension().string());
        }
        return made;
    }();
    return folder;
}

std::vector<std::string> storeOpenPaths() {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(storeOpenFolder())) paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    return paths;
}

bool storeOpenThroughItem(const std::string& path) {
    const Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    item->setSandboxFilename(String::fromUTF8(path).get());
    bool asynchronous = false, requiresPassword = false;
    return item->load(false, &asynchronous, &requiresPassword);
}

// The read each item chooses, called directly with the same options.
bool storeOpenDirectly(const std::string& native) {
    const Ref<String> path = String::fromUTF8(native);
    const Ref<ErrorOb> error = make<ErrorOb>();
    const std::string extension = std::filesystem::path(native).extension().string();
    Ref<Object> document;
    Ref<String> errorText;
    if (extension == ".xlsx")
        document = OfficeFileManager::documentFromXLSXFile(
            path, error, WorkbookUIInfo::infoWithPasswordSupportPasswordProtection(nullptr, true));
    else if (extension == ".xls")
        document = OfficeFileManager::documentFromXLSFile(
            path, error, WorkbookUIInfo::infoWithPasswordSupportPasswordProtection(nullptr, true));
    else if (extension == ".csv") document = OfficeFileManager::documentFromCSVFile(path, &errorText);
    else if (extension == ".doc")
        document = OfficeFileManager::documentFromDocFile(path, error, DocumentUIInfo::infoWithPassword(nullptr));
    else if (extension == ".docx")
        document = OfficeFileManager::documentFromDocXFile(path, error, DocumentUIInfo::infoWithPassword(nullptr));
    else if (extension == ".txt") document = OfficeFileManager::documentFromTextFile(path, error, nullptr);
    else if (extension == ".pptx")
        document = OfficeFileManager::documentFromPPTXFile(path, error, PresentationUIInfo::infoWithPassword(nullptr));
    return document != nullptr;
}

double storeOpenThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Both ways over every document in one pass, taking turns at which goes first, so that the heap's
// state and the caches favour neither; each way's processor time is summed apart.
void storeOpenAlternatingBench(benchmark::State& state) {
    const std::vector<std::string> paths = storeOpenPaths();
    double itemSeconds = 0, directSeconds = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < paths.size(); ++i) {
            for (int turn = 0; turn < 2; ++turn) {
                const bool item = (turn == 0) == (i % 2 == 0);
                const double start = storeOpenThreadSeconds();
                const bool loaded = item ? storeOpenThroughItem(paths[i]) : storeOpenDirectly(paths[i]);
                (item ? itemSeconds : directSeconds) += storeOpenThreadSeconds() - start;
                if (!loaded) state.SkipWithError("a document did not load");
            }
        }
    }
    const double rounds = double(state.iterations());
    state.counters["items_ms"] = itemSeconds * 1000 / rounds;
    state.counters["direct_ms"] = directSeconds * 1000 / rounds;
    state.counters["items/direct"] = directSeconds > 0 ? itemSeconds / directSeconds : 0;
}

BENCHMARK(storeOpenAlternatingBench)->Name("StoreOpenAlternating")->Unit(benchmark::kMillisecond)->MinTime(5.0);

}  // namespace

int main(int argc, char** argv) {
    SetLogEnabled(false);
    benchmark::Initialize(&argc, argv);
    // The goal: items/direct at most 1.05.
    benchmark::RunSpecifiedBenchmarks();
    std::filesystem::remove_all(storeOpenFolder());
    return 0;
}
