// Justified lines: every line of a 100,000-line light document given its justification table, against
// the floor of that work, allocating and zero-filling tables of the same sizes and freeing the
// ones they replace (goal at most 2), and against that floor with the lines read for their sizes
// (each line's count and last character: the lines lie scattered through memory, so reading them
// costs more than the tables). The document is 10,000 paragraphs of words drawn from a fixed seed, broken
// once (untimed) by the paragraphs' own line breaking at a width of 60 average characters in the
// view's default face; each timed pass then justifies every line to its paragraph's width.
//   build/release/bench/bench_light_lines_bench
// prints the three runs and both ratios. With --once FACTOR the program justifies every
// line once to FACTOR times the paragraph width and exits, for callgrind:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*lightLinesJustifyPass*'
//       build/release/bench/bench_light_lines_bench --once 1
// and the same with --once 1000.
// A width 1,000 times larger should cost the same instructions within 5%.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/wordprocessor/light/Line.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "app/wordprocessor/view/DocumentView.h"
#include "bench/CpuTimeRatioReporter.h"
#include "engine/foundation/SafeMalloc.h"
#include "platform/text/TextFont.h"

namespace {

using namespace tsr;

constexpr size_t kLightLinesBenchLines = 100000;

struct LightLinesBenchDocument {
    Ref<Document> document = make<Document>();
    Ref<DocumentView> view = make<DocumentView>(1.0f);
    std::vector<Ref<Paragraph>> paragraphs;
    std::vector<Line*> lines;  // held by their paragraphs
    std::vector<int32_t> targets;  // each line's paragraph width
    std::vector<uint32_t> tableEntries;  // each line's table size, 0 for none
};

std::string lightLinesBenchParagraph(std::mt19937& random) {
    static const char kLetters[] = "etaoinshrdlcumwfgypbvkjxqz";
    std::uniform_int_distribution<int> wordLength(1, 12), letter(0, 11), rare(0, 25);
    std::string text;
    while (text.size() < 590) {
        if (!text.empty()) text += ' ';
        for (int k = wordLength(random); k > 0; --k) text += kLetters[k % 3 ? letter(random) : rare(random)];
    }
    return text;
}

// Paragraphs broken until the document holds the bench's number of lines.
LightLinesBenchDocument buildLightLinesBenchDocument() {
    LightLinesBenchDocument built;
    built.document->registerView(built.view.get());
    std::mt19937 random(20261217);
    std::vector<std::string> texts;
    for (int k = 0; k < 200; ++k) texts.push_back(lightLinesBenchParagraph(random));
    std::u16string sample;
    for (const std::string& text : texts) sample.append(text.begin(), text.end());
    Ref<Paragraph> probe = Paragraph::initWithText(String::fromUTF8(texts[0]).get());
    Ref<text::TextFont> font = built.view->FontFromStyle(probe->blockAtIndex(0)->style());
    if (!font) return built;
    const int32_t width = int32_t(60.0f * font->widthOfString(sample) / float(sample.size()));
    for (size_t k = 0; built.lines.size() < kLightLinesBenchLines; ++k) {
        Ref<Paragraph> paragraph = Paragraph::initWithText(String::fromUTF8(texts[k % texts.size()]).get());
        built.document->AddObject(paragraph);
        paragraph->setWidth(width);
        paragraph->recalculateLines();
        for (const Ref<Object>& object : *paragraph->lines()) {
            if (built.lines.size() == kLightLinesBenchLines) break;
            auto* line = cast<Line>(object.get());
            built.lines.push_back(line);
            built.targets.push_back(paragraph->width());
            line->distributeWidthAcrossJustifiedCharacters(paragraph->width());
            built.tableEntries.push_back(line->extraWidthsCount());
        }
        built.paragraphs.push_back(paragraph);
    }
    return built;
}

// Every line justified to its paragraph's width times the factor. Answers the extra width dealt.
__attribute__((noinline)) int64_t lightLinesJustifyPass(const LightLinesBenchDocument& built, int32_t factor) {
    int64_t dealt = 0;
    for (size_t k = 0; k < built.lines.size(); ++k) {
        Line* line = built.lines[k];
        line->distributeWidthAcrossJustifiedCharacters(built.targets[k] * factor);
        if (const int32_t* table = line->extraWidths()) dealt += table[1];
    }
    return dealt;
}

using LightLinesBenchTables = std::vector<std::unique_ptr<int32_t[], FreeDeleter>>;

// A zero-filled table of count entries in place of the slot's table (none for 0); answers the
// entries with the last one read, so the fill cannot be left out.
inline int64_t putZeroFilledLightLinesTable(std::unique_ptr<int32_t[], FreeDeleter>& slot, size_t count) {
    slot.reset();
    if (count == 0) return 0;
    auto* table = static_cast<int32_t*>(SafeMalloc(count * sizeof(int32_t)));
    std::memset(table, 0, count * sizeof(int32_t));
    slot.reset(table);
    return table[count - 1] + int64_t(count);
}

// The floor: a zero-filled table of each line's size in place of the one before.
__attribute__((noinline)) int64_t lightLinesTableFloorPass(const LightLinesBenchDocument& built,
                                                           LightLinesBenchTables& tables) {
    int64_t entries = 0;
    for (size_t k = 0; k < built.tableEntries.size(); ++k)
        entries += putZeroFilledLightLinesTable(tables[k], built.tableEntries[k]);
    return entries;
}

// The floor with the lines in it: each line asked for its count and last character, as the table's
// size depends on both, and a zero-filled table of that size put in place of the one before.
__attribute__((noinline)) int64_t lightLinesReadAndFillPass(const LightLinesBenchDocument& built,
                                                            LightLinesBenchTables& tables) {
    int64_t entries = 0;
    for (size_t k = 0; k < built.lines.size(); ++k) {
        const Line* line = built.lines[k];
        const int32_t n = line->characterCount() - (line->endsWithWhitespace() ? 1 : 0);
        entries += putZeroFilledLightLinesTable(tables[k], n < 2 ? 0 : size_t(n) + 2);
    }
    return entries;
}

LightLinesBenchDocument g_lightLinesBench;

void JustifyLines(benchmark::State& state) {
    int64_t dealt = 0;
    for (auto _ : state) {
        dealt = lightLinesJustifyPass(g_lightLinesBench, 1);
        benchmark::DoNotOptimize(dealt);
    }
    state.counters["lines"] = double(g_lightLinesBench.lines.size());
}

// Times a floor pass over tables of its own; the entries of its last pass are the counter.
template <class Pass>
void timeLightLinesFloorPass(benchmark::State& state, Pass pass) {
    LightLinesBenchTables tables(g_lightLinesBench.lines.size());
    int64_t entries = 0;
    for (auto _ : state) {
        entries = pass(g_lightLinesBench, tables);
        benchmark::DoNotOptimize(entries);
    }
    state.counters["entries"] = double(entries);
}

void ReadLinesAndZeroFill(benchmark::State& state) { timeLightLinesFloorPass(state, lightLinesReadAndFillPass); }

void ZeroFilledTables(benchmark::State& state) { timeLightLinesFloorPass(state, lightLinesTableFloorPass); }

}  // namespace

int main(int argc, char** argv) {
    g_lightLinesBench = buildLightLinesBenchDocument();
    if (g_lightLinesBench.lines.size() != kLightLinesBenchLines) {
        std::printf("skipped: no font to measure the text with\n");
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
        const int32_t factor = std::atoi(argv[2]);
        if (factor <= 0) return 1;
        const int64_t dealt = lightLinesJustifyPass(g_lightLinesBench, factor);
        std::printf("%zu lines justified at %d times the width, %lld first gaps\n", g_lightLinesBench.lines.size(),
                    factor, static_cast<long long>(dealt));
        return 0;
    }
    benchmark::RegisterBenchmark("JustifyLines", JustifyLines)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ZeroFilledTables", ZeroFilledTables)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ReadLinesAndZeroFill", ReadLinesAndZeroFill)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    tsr::bench::CpuTimeRatioReporter reporter({
        {"justifying / zero-filled tables alone", "JustifyLines", "ZeroFilledTables", 2.0},
        {"justifying / the lines read and zero-filled tables", "JustifyLines", "ReadLinesAndZeroFill", 0},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
