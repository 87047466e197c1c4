// Auto-saving through the document item: one auto-save of a 100,000-cell workbook (.xlsx) and of a
// 100,000-character document (.doc), each against its format's writer writing the same document to
// memory (the floor: the item adds the temporary file, the lock and the durable replacement).
// Goal: at most 1.15 x the writer's processor time. Two more runs measure what lies under the
// .doc figure: the writer to memory plus the durable steps alone, and the writer to a file. Then 1,000 edits over a
// simulated hour on the virtual clock with the editors' rhythm (every 60 s, once 5 s have passed without a change, else
// again 2 s later): the auto-saves made and the processor time per edit.
//   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTSR_BUILD_BENCH=ON
//   cmake --build build/release --target bench_autosave_bench && build/release/bench/bench_autosave_bench
// Everything is written under a temporary application home, removed at the end.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "Classes/AutoSaveFileHandler.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "app/wordprocessor/light/Block.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/EngineDocumentConversion.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "bench/CpuTimeRatioReporter.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentUIInfo.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/store/PlatformFileManager.h"
#include "tests/support/AutoSaveRhythm.h"

namespace {

using namespace tsr;

constexpr uint32_t kAutoSaveRows = 10000;
constexpr uint32_t kAutoSaveColumns = 10;
constexpr int kAutoSaveParagraphs = 500;  // of 200 characters: 100,000 in all

struct AutoSaveBenchHome {
    AutoSaveBenchHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tsr-autosave-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path = pattern;
        ::setenv("TESSARY_HOME", path.c_str(), 1);
        std::filesystem::create_directories(path + "/Documents");
        platformstore::setDocumentsFolder(path + "/Documents");
    }
    ~AutoSaveBenchHome() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

AutoSaveBenchHome& benchHome() {
    static AutoSaveBenchHome home;
    return home;
}

Ref<Workbook> autoSaveWorkbook() {
    Ref<Workbook> workbook = XLSXReaderWriter::NewWorkbookForXLSX();
    Worksheet* sheet = workbook->FindWorksheetByIndex(0);
    for (uint32_t row = 0; row < kAutoSaveRows; ++row) {
        for (uint32_t column = 0; column < kAutoSaveColumns; ++column) {
            if (column % 2 == 0) sheet->SetCellNumericValue(column, row, row * 10.0 + column, 0, 0);
            else
                sheet->SetCellValue(column, row, String::fromUTF8("text " + std::to_string((row * 7 + column) % 503)),
                                    nullptr);
        }
    }
    return workbook;
}

Ref<Document1> autoSaveDocument() {
    Ref<Document> light = make<Document>();
    std::string paragraph;
    for (int i = 0; paragraph.size() < 200; ++i) paragraph += "word" + std::to_string(i % 10) + " ";
    paragraph.resize(200);
    for (int p = 0; p < kAutoSaveParagraphs; ++p)
        light->insertDocumentObject(Paragraph::paragraphWithText(String::fromUTF8(paragraph)), p);
    return EngineDocumentFromDocument(light.get());
}

Ref<ZozuraVerazEzazed> autoSaveItem(const char* name, Ref<Object> document) {
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    item->setFilename(String::fromUTF8(benchHome().path + "/Documents/" + name));
    item->setWorkbook(std::move(document));
    return item;
}

void AutoSaveXLSXItem(benchmark::State& state) {
    const Ref<ZozuraVerazEzazed> item = autoSaveItem("Book.xlsx", autoSaveWorkbook());
    const Ref<String> path = AutoSaveFileHandler::GetAutoSaveFilename(item->filename());
    for (auto _ : state)
        if (!item->autosaveWithFilename(path.get())) state.SkipWithError("auto-save failed");
}

void AutoSaveXLSXWriter(benchmark::State& state) {
    const Ref<Workbook> workbook = autoSaveWorkbook();
    for (auto _ : state) {
        const Ref<Data> data = XLSXReaderWriter::WorkbookToXLSXData(
            workbook.get(), make<ErrorOb>().get(), WorkbookUIInfo::infoWithPasswordCleanOnSave(nullptr, false).get());
        benchmark::DoNotOptimize(data.get());
    }
}

void AutoSaveDOCItem(benchmark::State& state) {
    const Ref<ZozuraVerazEzazed> item = autoSaveItem("Letter.doc", autoSaveDocument());
    const Ref<String> path = AutoSaveFileHandler::GetAutoSaveFilename(item->filename());
    for (auto _ : state)
        if (!item->autosaveWithFilename(path.get())) state.SkipWithError("auto-save failed");
}

void AutoSaveDOCWriter(benchmark::State& state) {
    const Ref<Document1> document = autoSaveDocument();
    for (auto _ : state) {
        const Ref<MutableData> data = DOCReaderWriter::DocumentToDOCData(
            document.get(), make<ErrorOb>().get(), DocumentUIInfo::infoWithPassword(nullptr, false).get());
        benchmark::DoNotOptimize(data.get());
    }
}

// The floor under the item's auto-save: the writer to memory, then the bytes written to the
// owner-only temporary file and put in place with the same durable steps (flush, rename, flush the
// folder) that keep a crash from leaving a broken file.
void AutoSaveDOCDurableFloor(benchmark::State& state) {
    const Ref<Document1> document = autoSaveDocument();
    const std::string temporary = benchHome().path + "/floor.tmp";
    const std::string target = benchHome().path + "/Documents/.autosaved.Floor.doc";
    for (auto _ : state) {
        const Ref<MutableData> data = DOCReaderWriter::DocumentToDOCData(
            document.get(), make<ErrorOb>().get(), DocumentUIInfo::infoWithPassword(nullptr, false).get());
        if (!platformstore::createPrivateFile(temporary) || !data->writeToFile(temporary.c_str(), false) ||
            !platformstore::replaceFileDurably(temporary, target, nullptr))
            state.SkipWithError("durable write failed");
    }
}

// The writer writing its file straight to the document's name, without the durable steps.
void AutoSaveDOCPlainFile(benchmark::State& state) {
    const Ref<Document1> document = autoSaveDocument();
    const Ref<String> target = String::fromUTF8(benchHome().path + "/Documents/plain.doc");
    for (auto _ : state)
        if (!DOCReaderWriter::DocumentToDOCFile(document.get(), target.get(), make<ErrorOb>().get(),
                                                DocumentUIInfo::infoWithPassword(nullptr, false).get()))
            state.SkipWithError("write failed");
}

BENCHMARK(AutoSaveXLSXItem)->Unit(benchmark::kMillisecond);
BENCHMARK(AutoSaveXLSXWriter)->Unit(benchmark::kMillisecond);
BENCHMARK(AutoSaveDOCItem)->Unit(benchmark::kMillisecond);
BENCHMARK(AutoSaveDOCWriter)->Unit(benchmark::kMillisecond);
BENCHMARK(AutoSaveDOCDurableFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(AutoSaveDOCPlainFile)->Unit(benchmark::kMillisecond);

double autoSaveProcessSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// 1,000 edits of the workbook, their gaps drawn so that they fill an hour, auto-saved on the
// editors' rhythm.
void simulatedHour() {
    const Ref<ZozuraVerazEzazed> item = autoSaveItem("Hour.xlsx", autoSaveWorkbook());
    const Ref<String> path = AutoSaveFileHandler::GetAutoSaveFilename(item->filename());
    tsr::testing::VirtualClock clock;
    tsr::testing::AutoSaveRhythm rhythm([&] { return item->autosaveWithFilename(path.get()); });
    std::mt19937 random(3600);
    std::exponential_distribution<double> gap(1000.0 / 3600.0);
    Worksheet* sheet = cast<Workbook>(item->workbook())->FindWorksheetByIndex(0);
    const double start = autoSaveProcessSeconds();
    for (int edit = 0; edit < 1000; ++edit) {
        clock.advance(gap(random));
        sheet->SetCellNumericValue(edit % kAutoSaveColumns, edit % kAutoSaveRows, edit, 0, 0);
        rhythm.changed();
    }
    clock.advance(60);
    const double spent = autoSaveProcessSeconds() - start;
    std::printf(
        "\nsimulated hour: 1000 edits over %.0f s, %lld auto-saves (%lld failed), %.3f ms processor time per "
        "edit\n",
        clock.seconds() - 800000000.0, static_cast<long long>(rhythm.autoSaves()),
        static_cast<long long>(rhythm.failures()), spent * 1000.0 / 1000);
}

}  // namespace

int main(int argc, char** argv) {
    benchHome();
    benchmark::Initialize(&argc, argv);
    tsr::bench::CpuTimeRatioReporter reporter({
        {"xlsx auto-save / writer to memory", "AutoSaveXLSXItem", "AutoSaveXLSXWriter", 1.15},
        {"doc auto-save / writer to memory", "AutoSaveDOCItem", "AutoSaveDOCWriter", 1.15},
        {"doc auto-save / durable floor", "AutoSaveDOCItem", "AutoSaveDOCDurableFloor", 0},
        {"doc writer to its file / writer to memory", "AutoSaveDOCPlainFile", "AutoSaveDOCWriter", 0},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    simulatedHour();
    benchmark::Shutdown();
    return 0;
}
