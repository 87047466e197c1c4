// Searching a document of 100,000 paragraphs for a word: Document1::Search, which builds the
// search text from the tree on every call, against the engine's search driver alone over the same
// text and paragraph boundaries prepared once. Goal: at most 3 times the driver.
#include <benchmark/benchmark.h>

#include <random>

#include "bench/CpuTimeRatioReporter.h"
#include "engine/foundation/OfficeDocumentHelper_Search.h"
#include "engine/foundation/TextSelection.h"
#include "engine/richtext/edit/DocSearchResults.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentIterator1.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"

namespace {

using namespace tsr;

// Paragraphs of 24 to 59 characters in two runs each; one in 50 holds the word "zebra".
struct SearchBenchDocument {
    Ref<Document1> document = make<Document1>();
    Ref<MutableString> text = MutableString::create();
    Ref<MutableArray> boundaries = MutableArray::create();

    explicit SearchBenchDocument(uint32_t paragraphs) {
        Section1* section = document->GetDocumentContent()->NewSection(0);
        std::mt19937 random(7);
        auto plain = String::literal(u"The quick brown fox jumps over the lazy dog, again and again.");
        auto marked = String::literal(u"The quick brown zebra jumps over the lazy dog, again and again.");
        for (uint32_t i = 0; i < paragraphs; ++i) {
            Paragraph1* paragraph = section->NewParagraph(0xFFFFFFFFu);
            const uint32_t n = 24 + random() % 36;
            const String* source = i % 50 == 0 ? marked.get() : plain.get();
            paragraph->NewTextRun(0)->SetText(source->substring(0, 10).get());
            paragraph->NewTextRun(1)->SetText(source->substring(10, n - 10).get());
        }
        ParagraphBoundaryDocumentIterator visitor(text.get(), document.get(), boundaries.get());
        document->GetDocumentContent()->Iterate(&visitor);
    }
};

SearchBenchDocument& searchDocument100k() {
    static SearchBenchDocument d(100000);
    return d;
}

void DriverOnPreparedText(benchmark::State& state) {
    SearchBenchDocument& d = searchDocument100k();
    auto word = String::literal(u"zebra");
    for (auto _ : state) {
        auto results =
            make<DocSearchResults>(OfficeDocumentHelper::CreateSearchCriteria(word.get(), true), d.document.get());
        OfficeDocumentHelper::DoSearch(results->GetSearchCriteria(), results.get(), d.text.get(), d.boundaries.get());
        if (results->GetResultCount() != 2000) state.SkipWithError("the driver found another number of matches");
        benchmark::DoNotOptimize(results);
    }
}

void DocumentSearch(benchmark::State& state) {
    SearchBenchDocument& d = searchDocument100k();
    auto word = String::literal(u"ZEBRA");
    for (auto _ : state) {
        Ref<DocSearchResults> results = d.document->Search(word.get());
        if (results->GetResultCount() != 2000) state.SkipWithError("the search found another number of matches");
        benchmark::DoNotOptimize(results);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("DriverOnPreparedText", DriverOnPreparedText)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DocumentSearch", DocumentSearch)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    tsr::bench::CpuTimeRatioReporter reporter({
        {"Document1::Search / driver on prepared text, 100,000 paragraphs", "DocumentSearch", "DriverOnPreparedText",
         3.0},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
