// Light paragraphs broken into lines: 10,000 paragraphs of 1 MB of text, and twice that, laid out
// whole at a width of 60 average characters of the text, measured by the view's own fonts (the
// default face, proportional) as a document on screen is. bench/light_layout_bench.py writes the
// two texts (one paragraph a line), runs this program on them, times fold and LibreOffice on the
// same texts in the same run and counts instructions under callgrind. Alone:
//   TSR_LAYOUT_BENCH_DIR=folder build/release/bench/bench_light_layout_bench
// where the folder holds text-1.txt and text-2.txt. With --once FILE the program lays the file out
// once and exits, for callgrind (--collect-atstart=no --toggle-collect='*lightLayoutPass*').
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/wordprocessor/Document.h"
#include "app/wordprocessor/DocumentView.h"
#include "app/wordprocessor/Paragraph.h"
#include "app/wordprocessor/TextBlock.h"
#include "bench/CpuTimeRatioReporter.h"
#include "platform/text/TextFont.h"

namespace {

using namespace tsr;

struct LightLayoutBenchDocument {
    Ref<Document> document = make<Document>();
    Ref<DocumentView> view = make<DocumentView>(1.0f);
    std::vector<Ref<Paragraph>> paragraphs;
    int32_t width = 0;
};

// One paragraph a line of the file, each a single run in the default style.
LightLayoutBenchDocument readLightLayoutBenchText(const std::string& path) {
    LightLayoutBenchDocument built;
    built.document->registerView(built.view.get());
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        Ref<String> text = String::fromUTF8(line);
        Ref<Paragraph> paragraph = Paragraph::initWithText(text.get());
        built.document->AddObject(paragraph);
        built.paragraphs.push_back(paragraph);
    }
    if (built.paragraphs.empty()) return built;
    // Sixty characters of the text's average advance in the face the runs are measured in.
    std::u16string sample;
    for (const Ref<Paragraph>& paragraph : built.paragraphs) {
        sample += cast<TextBlock>(paragraph->blockAtIndex(0))->text()->view();
        if (sample.size() >= 20000) break;
    }
    Ref<text::TextFont> font = built.view->FontFromStyle(built.paragraphs[0]->blockAtIndex(0)->style());
    if (font && !sample.empty()) built.width = int32_t(60.0f * font->widthOfString(sample) / float(sample.size()));
    return built;
}

// Lays every paragraph out whole; answers the number of lines.
__attribute__((noinline)) size_t lightLayoutPass(const LightLayoutBenchDocument& built) {
    size_t lines = 0;
    for (const Ref<Paragraph>& paragraph : built.paragraphs) {
        paragraph->setWidth(built.width);
        paragraph->recalculateLines();
        lines += paragraph->lines()->count();
    }
    return lines;
}

LightLayoutBenchDocument g_layoutBenchTexts[3];

void LayOutParagraphs(benchmark::State& state) {
    const LightLayoutBenchDocument& built = g_layoutBenchTexts[state.range(0)];
    size_t lines = 0;
    for (auto _ : state) {
        lines = lightLayoutPass(built);
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = double(lines);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
        const LightLayoutBenchDocument built = readLightLayoutBenchText(argv[2]);
        if (built.paragraphs.empty() || built.width <= 0) return 1;
        const size_t lines = lightLayoutPass(built);
        std::printf("%zu paragraphs in %zu lines at width %d\n", built.paragraphs.size(), lines, built.width);
        return 0;
    }
    const char* folder = std::getenv("TSR_LAYOUT_BENCH_DIR");
    if (!folder) {
        std::printf("skipped: TSR_LAYOUT_BENCH_DIR names no folder (bench/light_layout_bench.py sets it)\n");
        return 0;
    }
    for (int size : {1, 2}) {
        const std::string path = std::string(folder) + "/text-" + std::to_string(size) + ".txt";
        g_layoutBenchTexts[size] = readLightLayoutBenchText(path);
        if (g_layoutBenchTexts[size].paragraphs.empty() || g_layoutBenchTexts[size].width <= 0) {
            std::printf("skipped: %s holds no text to lay out\n", path.c_str());
            return 0;
        }
        benchmark::RegisterBenchmark("LayOutParagraphs", LayOutParagraphs)->Arg(size)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    tsr::bench::CpuTimeRatioReporter reporter({
        {"layout, twice the text / the text", "LayOutParagraphs/2", "LayOutParagraphs/1", 0},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
