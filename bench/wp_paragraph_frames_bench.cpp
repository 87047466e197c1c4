// Word-processor paragraph frames: every paragraph of a .docx laid out as one paragraph frame of
// the page's text width (attributed text, paragraph style, framesetter, frame, the page objects
// met), each from the top of a fresh working area. bench/wp_paragraph_frames_bench.py writes a
// 2,000-paragraph document and twice that, runs this program on them and times Pango and
// LibreOffice on the same documents in the same run. Alone:
//   TSR_WP_FRAMES_BENCH_DIR=folder build/release/bench/bench_wp_paragraph_frames_bench
// where the folder holds frames-1.docx and frames-2.docx. With --once FILE the program lays the
// file's paragraphs out once and prints the line count, for callgrind (--collect-atstart=no
// --toggle-collect='*wpParagraphFramesPass*').
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "bench/CpuTimeRatioReporter.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"

namespace {

using namespace tsr;

struct FramesBenchDocument {
    Ref<Document1> document;
    std::vector<std::pair<uint32_t, uint32_t>> paragraphs;  // glyph ranges
};

FramesBenchDocument g_framesBenchDocuments[3];

FramesBenchDocument readFramesBenchDocument(const std::string& path) {
    FramesBenchDocument built;
    built.document = DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(path).get(), nullptr, nullptr);
    if (!built.document) return built;
    for (uint32_t s = 0; s < built.document->GetSectionCount(); ++s) {
        Section1* section = built.document->GetSection(s);
        for (uint32_t i = 0; i < section->GetObjectCount(); ++i)
            if (auto* paragraph = cast<Paragraph1>(section->GetObject(i)))
                built.paragraphs.emplace_back(paragraph->GetGlyphOffset(), paragraph->GetGlyphAfterOffset());
    }
    return built;
}

// One page's worth of state a pass lays every paragraph onto; answers the lines made.
__attribute__((noinline)) size_t wpParagraphFramesPass(const FramesBenchDocument& built, DocumentInfo* info) {
    CoreTextPageInfo* page = info->newEmptyPageInfo();
    page->AddSectionInfo(info->GetOrCreateSectionInfoFromSection(built.document->GetSection(0)));
    const float width = float(page->GetPrintableWidth() * 72);
    const float x = float(page->GetLeftMargin() * 72), y = float(page->GetTopMargin() * 72);
    const float height = float(page->GetAvailableHeightForMainTextLayout() * 72);
    size_t lines = 0;
    ColumnInfo* column = page->NewColumn();
    column->setRect(Rect{{x, y}, {width, height}});
    for (const auto& [start, end] : built.paragraphs) {
        Rect working{{x, y}, {width, height}};
        Ref<DocumentRange> range = built.document->newRange(start, end);
        bool pageBreak = false, columnBreak = false;
        DocumentLayoutHelper::CreateParagraphFrameForColumnInfo(column, working, range.get(), info, page, nullptr,
                                                                &pageBreak, &columnBreak, false);
        if (!column->GetColumnFrames().empty()) {
            if (auto* frame = cast<ParagraphFrame>(column->GetColumnFrames().back().get()))
                lines += frame->GetCountOfLines();
            column->EmptyParagraphFrames();
        }
    }
    info->pageInfos().clear();
    return lines;
}

void LayOutParagraphFrames(benchmark::State& state) {
    const FramesBenchDocument& built = g_framesBenchDocuments[state.range(0)];
    Ref<DocumentInfo> info = DocumentInfo::initWithDocument(built.document.get(), 1);
    size_t lines = 0;
    for (auto _ : state) lines = wpParagraphFramesPass(built, info.get());
    state.counters["paragraphs"] = double(built.paragraphs.size());
    state.counters["lines"] = double(lines);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
        const FramesBenchDocument built = readFramesBenchDocument(argv[2]);
        if (built.paragraphs.empty()) return 1;
        Ref<DocumentInfo> info = DocumentInfo::initWithDocument(built.document.get(), 1);
        const size_t lines = wpParagraphFramesPass(built, info.get());
        std::printf("%zu paragraphs in %zu lines\n", built.paragraphs.size(), lines);
        return 0;
    }
    const char* folder = std::getenv("TSR_WP_FRAMES_BENCH_DIR");
    if (!folder) {
        std::printf("skipped: TSR_WP_FRAMES_BENCH_DIR names no folder (bench/wp_paragraph_frames_bench.py sets it)\n");
        return 0;
    }
    for (int size : {1, 2}) {
        const std::string path = std::string(folder) + "/frames-" + std::to_string(size) + ".docx";
        g_framesBenchDocuments[size] = readFramesBenchDocument(path);
        if (g_framesBenchDocuments[size].paragraphs.empty()) {
            std::printf("skipped: %s holds no paragraphs\n", path.c_str());
            return 0;
        }
        benchmark::RegisterBenchmark("LayOutParagraphFrames", LayOutParagraphFrames)
            ->Arg(size)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    tsr::bench::CpuTimeRatioReporter reporter({
        {"frames, twice the paragraphs / the paragraphs", "LayOutParagraphFrames/2", "LayOutParagraphFrames/1", 0},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
