// Offset lookups over a document of many paragraphs: the model's cached, binary-searched lookups
// against std::upper_bound on a prefix-sum vector of the same paragraph offsets, in one run.
// Also the cost of recomputing after ClearCache, per paragraph, at several sizes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"

namespace {

using namespace tsr;

struct BenchDocument {
    Ref<Document1> document = make<Document1>();
    std::vector<uint32_t> starts;  // paragraph glyph offsets, ascending
    uint32_t length = 0;

    explicit BenchDocument(uint32_t paragraphs) {
        Section1* section = document->GetDocumentContent()->NewSection(0);
        std::mt19937 random(7);
        auto text = String::literal(u"The quick brown fox jumps over the lazy dog, again and again.");
        for (uint32_t i = 0; i < paragraphs; ++i) {
            Paragraph1* paragraph = section->NewParagraph(0xFFFFFFFFu);
            const uint32_t n = 20 + random() % 40;
            paragraph->NewTextRun(0)->SetText(text->substring(0, n).get());
            starts.push_back(length);
            length += n + 1;
        }
    }
    std::vector<uint32_t> probes(size_t count) const {
        std::mt19937 random(11);
        std::vector<uint32_t> out(count);
        for (uint32_t& t : out) t = random() % length;
        return out;
    }
};

BenchDocument& document100k() {
    static BenchDocument d(100000);
    return d;
}

void BM_Yardstick_UpperBound(benchmark::State& state) {
    BenchDocument& d = document100k();
    const auto probes = d.probes(4096);
    size_t i = 0;
    for (auto _ : state) {
        const uint32_t t = probes[i++ & 4095];
        auto it = std::upper_bound(d.starts.begin(), d.starts.end(), t);
        benchmark::DoNotOptimize(it);
    }
}
BENCHMARK(BM_Yardstick_UpperBound);

void BM_GetParagraphAtOffset_Warm(benchmark::State& state) {
    BenchDocument& d = document100k();
    DocumentContent* content = d.document->GetDocumentContent();
    const auto probes = d.probes(4096);
    for (uint32_t t : probes) content->GetParagraphAtOffset(t);  // warm the caches
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(content->GetParagraphAtOffset(probes[i++ & 4095]));
}
BENCHMARK(BM_GetParagraphAtOffset_Warm);

void BM_GetCharacterAtOffset_Warm(benchmark::State& state) {
    BenchDocument& d = document100k();
    DocumentContent* content = d.document->GetDocumentContent();
    const auto probes = d.probes(4096);
    for (uint32_t t : probes) content->GetCharacterAtOffset(t);
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(content->GetCharacterAtOffset(probes[i++ & 4095]));
}
BENCHMARK(BM_GetCharacterAtOffset_Warm);

// ClearCache, then the first lookup, which recomputes the offsets it needs; reported per paragraph.
void BM_RecomputeAfterClearCache(benchmark::State& state) {
    BenchDocument d(static_cast<uint32_t>(state.range(0)));
    DocumentContent* content = d.document->GetDocumentContent();
    const uint32_t last = d.length - 1;
    for (auto _ : state) {
        content->ClearCache();
        benchmark::DoNotOptimize(content->GetParagraphAtOffset(last));
        benchmark::DoNotOptimize(content->GetGlyphLength());
    }
    state.counters["per_paragraph"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RecomputeAfterClearCache)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
