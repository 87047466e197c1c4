// Document items loading small documents of every format the store reads (.xlsx, .xls, .csv, .doc,
// .docx, .txt, .pptx), against the same store read operations called directly: the item's own cost
// is working out the type from the name, making the options object and choosing the read. Goal:
// at most 1.05 times the direct reads' processor time. Not run by CI.
//
//   bench_store_open_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/OfficeFileManager.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "app/wordprocessor/Document.h"
#include "bench/CpuTimeRatioReporter.h"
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

void storeOpenItemsBench(benchmark::State& state) {
    const std::vector<std::string> paths = storeOpenPaths();
    for (auto _ : state) {
        size_t loaded = 0;
        for (const std::string& path : paths) {
            const Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
            item->setSandboxFilename(String::fromUTF8(path).get());
            bool asynchronous = false, requiresPassword = false;
            if (item->load(false, &asynchronous, &requiresPassword)) ++loaded;
        }
        if (loaded != paths.size()) state.SkipWithError("an item did not load");
    }
}

// The read each item chooses, called directly with the same options.
void storeOpenDirectBench(benchmark::State& state) {
    const std::vector<std::string> paths = storeOpenPaths();
    for (auto _ : state) {
        size_t loaded = 0;
        for (const std::string& native : paths) {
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
                document =
                    OfficeFileManager::documentFromDocFile(path, error, DocumentUIInfo::infoWithPassword(nullptr));
            else if (extension == ".docx")
                document =
                    OfficeFileManager::documentFromDocXFile(path, error, DocumentUIInfo::infoWithPassword(nullptr));
            else if (extension == ".txt") document = OfficeFileManager::documentFromTextFile(path, error, nullptr);
            else if (extension == ".pptx")
                document =
                    OfficeFileManager::documentFromPPTXFile(path, error, PresentationUIInfo::infoWithPassword(nullptr));
            if (document) ++loaded;
        }
        if (loaded != paths.size()) state.SkipWithError("a read failed");
    }
}

BENCHMARK(storeOpenDirectBench)->Name("StoreOpenDirect")->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(storeOpenItemsBench)->Name("StoreOpenItems")->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    SetLogEnabled(false);
    benchmark::Initialize(&argc, argv);
    tsr::bench::CpuTimeRatioReporter reporter({
        {"items loading 1,000 documents / direct reads", "StoreOpenItems", "StoreOpenDirect", 1.05},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::filesystem::remove_all(storeOpenFolder());
    return 0;
}
