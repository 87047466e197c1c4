// Light paragraphs broken into lines: 10,000 paragraphs of 1 MB of text, and twice that, laid out
// whole at a width of 60 average characters of the text, measured by the view's own fonts (the
// default face, proportional) as a document on screen is. Then whole documents: 100,000 paragraphs
// of 10 MB, and twice that, laid out through the document (every paragraph broken, every child
// placed), 1,000 y look-ups spread over the laid-out height, and the text length and text copy
// walks of the plain-text export. bench/light_layout_bench.py writes the texts (one paragraph a
// line), runs this program on them, times fold, cat and LibreOffice on the same texts in the same
// run and counts instructions under callgrind. Alone:
//   TSR_LAYOUT_BENCH_DIR=folder build/release/bench/bench_light_layout_bench
// where the folder holds text-1.txt, text-2.txt, document-1.txt and document-2.txt. With --once
// FILE the program lays the paragraphs of the file out once and exits; with --once-document FILE
// it runs each document pass once; both for callgrind (--collect-atstart=no
// --toggle-collect='*lightLayoutPass*', or one of the document passes' names).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/wordprocessor/light/Line.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "app/wordprocessor/light/TextDocumentIterators.h"
#include "app/wordprocessor/view/DocumentView.h"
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

// Times the pass; its last answer is shown as the counter.
template <class Pass>
void timeLightLayoutBenchPass(benchmark::State& state, const char* counter, Pass pass) {
    double answer = 0;
    for (auto _ : state) {
        answer = double(pass());
        benchmark::DoNotOptimize(answer);
    }
    state.counters[counter] = answer;
}

void LayOutParagraphs(benchmark::State& state) {
    const LightLayoutBenchDocument& built = g_layoutBenchTexts[state.range(0)];
    timeLightLayoutBenchPass(state, "lines", [&] { return lightLayoutPass(built); });
}

// The whole document through its container: the width spread down the tree, every paragraph broken
// whole at its width, every child placed. Answers the laid-out height.
__attribute__((noinline)) float lightDocumentLayoutPass(const LightLayoutBenchDocument& built) {
    built.document->setWidth(built.width);
    built.document->recalculateLines();
    return built.document->contentHeight();
}

// 1,000 y look-ups spread evenly over the laid-out height, each to the line under it: each is a
// walk over the children from the first. Answers the number of lines found.
__attribute__((noinline)) size_t lightDocumentLookUpPass(const LightLayoutBenchDocument& built, float height) {
    size_t found = 0;
    for (int k = 0; k < 1000; ++k)
        if (built.document->lineFromY(height * (float(k) + 0.5f) / 1000.0f)) ++found;
    return found;
}

// The length walk of the plain-text export, textual form. Answers the characters counted.
__attribute__((noinline)) uint32_t lightDocumentLengthPass(const LightLayoutBenchDocument& built, bool& wide) {
    TextLengthDocumentIterator length(false);
    length.m_bTextualOutput = true;
    if (!built.document->Iterate(&length)) return 0;
    wide = length.m_bUnicode;
    return length.m_ulTextLength;
}

// The copy walk into a buffer sized by the length walk. Answers the bytes written.
__attribute__((noinline)) uint32_t lightDocumentCopyPass(const LightLayoutBenchDocument& built,
                                                         std::vector<uint8_t>& buffer, bool wide) {
    TextCopyDocumentIterator copy(wide, buffer.data(), uint32_t(buffer.size()), false);
    copy.m_bTextualOutput = true;
    return built.document->Iterate(&copy) ? copy.m_ulOffset : 0;
}

LightLayoutBenchDocument g_layoutBenchDocuments[3];

void LayOutDocument(benchmark::State& state) {
    const LightLayoutBenchDocument& built = g_layoutBenchDocuments[state.range(0)];
    timeLightLayoutBenchPass(state, "height", [&] { return lightDocumentLayoutPass(built); });
}

void LookUpY(benchmark::State& state) {
    const LightLayoutBenchDocument& built = g_layoutBenchDocuments[state.range(0)];
    const float height = built.document->contentHeight();
    timeLightLayoutBenchPass(state, "lines found", [&] { return lightDocumentLookUpPass(built, height); });
}

void WalkTextLength(benchmark::State& state) {
    const LightLayoutBenchDocument& built = g_layoutBenchDocuments[state.range(0)];
    bool wide = false;
    timeLightLayoutBenchPass(state, "characters", [&] { return lightDocumentLengthPass(built, wide); });
}

void WalkTextCopy(benchmark::State& state) {
    const LightLayoutBenchDocument& built = g_layoutBenchDocuments[state.range(0)];
    bool wide = false;
    std::vector<uint8_t> buffer(size_t(lightDocumentLengthPass(built, wide)) * (wide ? 2 : 1));
    timeLightLayoutBenchPass(state, "bytes", [&] { return lightDocumentCopyPass(built, buffer, wide); });
}

// The document passes with a growth goal once each, for callgrind; 0 when each did its work.
int runLightDocumentPassesOnce(const char* path) {
    const LightLayoutBenchDocument built = readLightLayoutBenchText(path);
    if (built.paragraphs.empty() || built.width <= 0) return 1;
    // The look-ups are left out: they are timed, and a walk over the children each by design.
    const float height = lightDocumentLayoutPass(built);
    bool wide = false;
    const uint32_t characters = lightDocumentLengthPass(built, wide);
    std::vector<uint8_t> buffer(size_t(characters) * (wide ? 2 : 1));
    const uint32_t bytes = lightDocumentCopyPass(built, buffer, wide);
    std::printf("%zu paragraphs %.0f high; %u characters, %u bytes copied\n", built.paragraphs.size(), double(height),
                characters, bytes);
    return bytes == buffer.size() && bytes > 0 ? 0 : 1;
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
    if (argc == 3 && std::strcmp(argv[1], "--once-document") == 0) return runLightDocumentPassesOnce(argv[2]);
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
    for (int size : {1, 2}) {
        const std::string path = std::string(folder) + "/document-" + std::to_string(size) + ".txt";
        g_layoutBenchDocuments[size] = readLightLayoutBenchText(path);
        if (g_layoutBenchDocuments[size].paragraphs.empty() || g_layoutBenchDocuments[size].width <= 0) {
            std::printf("no whole documents: %s holds no text to lay out\n", path.c_str());
            break;
        }
        // The look-ups need the layout: one pass before they are timed.
        lightDocumentLayoutPass(g_layoutBenchDocuments[size]);
        benchmark::RegisterBenchmark("LayOutDocument", LayOutDocument)->Arg(size)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("LookUpY", LookUpY)->Arg(size)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("WalkTextLength", WalkTextLength)->Arg(size)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("WalkTextCopy", WalkTextCopy)->Arg(size)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    tsr::bench::CpuTimeRatioReporter reporter({
        {"layout, twice the text / the text", "LayOutParagraphs/2", "LayOutParagraphs/1", 0},
        {"document layout, twice the paragraphs / the paragraphs", "LayOutDocument/2", "LayOutDocument/1", 0},
        {"y look-ups, twice the paragraphs / the paragraphs", "LookUpY/2", "LookUpY/1", 0},
        {"length walk, twice the paragraphs / the paragraphs", "WalkTextLength/2", "WalkTextLength/1", 0},
        {"copy walk, twice the paragraphs / the paragraphs", "WalkTextCopy/2", "WalkTextCopy/1", 0},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
