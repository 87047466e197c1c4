// Drawing and restyling 1,000 floating shapes in a long open .docx through the rich-text model,
// then saving it through the kept package, against opening and saving the same document without
// them. No other program draws shapes into a .docx from a script, so the ratio has no goal: it
// shows what the shapes cost beside the open and save.
//   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTSR_BUILD_BENCH=ON
//   cmake --build build/release --target bench_docx_shapes_bench
//   build/release/bench/bench_docx_shapes_bench
// The documents are those of docx_package_bench.cpp (bench/DocxBenchFiles.h): about 200,000
// words, and one of twice as many paragraphs. Without soffice on the path the benchmark says so
// and stops. Size 2 draws the same 1,000 shapes into the document of twice the size: each drawing
// finds its place and moves the offsets after it, so its cost follows the document's length, and
// twice the length must cost at most 2.2 times as much.
//
// Twice the document against once is measured in instructions, each size in a run of its own,
// with collection only inside the drawing and styling (goal: at most 2.2):
//   DOCXBENCH_DIR=/tmp/docxbench valgrind --tool=callgrind --callgrind-out-file=/tmp/shapes.%p
//     '--toggle-collect=docxShapesDrawAndStyle*'
//     build/release/bench/bench_docx_shapes_bench --benchmark_filter='^DocxShapesDrawn/1$'
//     --benchmark_min_time=0   (one command; then /2$ in place of /1$)
// and compare the totals of callgrind_annotate.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <string>

#include "bench/CpuTimeRatioReporter.h"
#include "bench/DocxBenchFiles.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "platform/foundation/Data.h"

namespace {

using tsr::bench::docxBenchData;
using tsr::bench::docxBenchFiles;
using tsr::bench::DocxBenchFiles;

constexpr int kDocxShapes = 1000;

// The shapes spread over the document, each of the ten basic kinds in turn, then restyled: wrap,
// stacking, border, opacity and fill. Kept out of line so that callgrind can collect it alone.
__attribute__((noinline)) int docxShapesDrawAndStyle(tsr::Document1* model, int count) {
    static constexpr int32_t kShapeTypes[] = {3, 4, 5, 6, 7, 8, 11, 12, 13, 14};
    int drawn = 0;
    for (int i = 0; i < count; ++i) {
        const uint32_t length = model->GetDocumentContent()->GetGlyphLength();
        const uint32_t glyph = length > 1 ? uint32_t((uint64_t(i) * 7919u * 613u) % (length - 1)) : 0;
        tsr::Ref<tsr::DocumentPosition> at = model->GetDocumentContent()->newOffsetPosition(glyph);
        tsr::ObjectAnchor* anchor =
            model->AddFloatingShape(kShapeTypes[i % 10], at.get(), 0.5 + (i % 5) * 0.25, (i % 7) * 0.125, 1.0, 0.5);
        tsr::FloatingItem* item = anchor ? anchor->GetFloatingItem() : nullptr;
        if (!item) continue;
        item->SetWrapType(i % 3);
        item->SetBelowText(i % 2);
        item->SetBorderDetails(true, 0x336699, 1.5, i % 4);
        item->SetOpacity(0.75);
        item->SetFillColor_(0xCC8844FFu);
        ++drawn;
    }
    return drawn;
}

// Open, draw (none for count 0) and save; the size saved, 0 when a step failed.
size_t docxShapesOpenDrawSave(const tsr::Data* data, int count) {
    tsr::Ref<tsr::Document1> model = tsr::DOCXReaderWriter::DocumentFromDOCXData(data, nullptr, nullptr);
    if (!model) return 0;
    if (count && docxShapesDrawAndStyle(model.get(), count) != count) return 0;
    tsr::Ref<tsr::Data> saved = tsr::DOCXReaderWriter::DocumentToDOCXData(model.get(), nullptr, nullptr);
    return saved ? saved->length() : 0;
}

void runDocxShapes(benchmark::State& state, int count) {
    tsr::Ref<tsr::Data> data = docxBenchData(int(state.range(0)));
    size_t written = 0;
    for (auto _ : state) {
        written = docxShapesOpenDrawSave(data.get(), count);
        if (!written) {
            state.SkipWithError("the document did not open, take its shapes and save");
            break;
        }
    }
    state.counters["shapes"] = double(count);
    state.counters["saved bytes"] = double(written);
}

void DocxShapesOpenSave(benchmark::State& state) { runDocxShapes(state, 0); }
void DocxShapesDrawn(benchmark::State& state) { runDocxShapes(state, kDocxShapes); }

}  // namespace

int main(int argc, char** argv) {
    const DocxBenchFiles& files = docxBenchFiles();
    if (!files.problem.empty()) {
        std::printf("skipped: %s\n", files.problem.c_str());
        return 0;
    }
    // Whole trees are freed each round: keep freed memory in the process, as docx_package_bench
    // does, so that faulting pages in again does not swamp what is measured.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    for (int size : {1, 2}) {
        benchmark::RegisterBenchmark("DocxShapesOpenSave", DocxShapesOpenSave)
            ->Arg(size)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("DocxShapesDrawn", DocxShapesDrawn)->Arg(size)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    tsr::bench::CpuTimeRatioReporter reporter({
        {"open, 1,000 shapes drawn and styled, save / open and save", "DocxShapesDrawn/1", "DocxShapesOpenSave/1", 0},
        {"the same 1,000 shapes in twice the document / once, run after run", "DocxShapesDrawn/2", "DocxShapesDrawn/1",
         0},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
