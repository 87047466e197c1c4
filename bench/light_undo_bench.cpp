// Undo and redo of typing in long light documents: 100 typing steps (one character each, one undo
// group each) at the end of a document of 50,000 and one of 100,000 paragraphs (about 100
// characters each, laid out whole first at a width of 400), then all 100 undone and redone
// through the editor view. Against it, the same edits without undo records, the floor: 100
// characters typed, 100 backspaces, 100 characters typed again. The goal is on the processor-time
// ratio (at most 2x), and on growth: building a record's chain must not walk the document, so
// twice the document may cost at most 2.2x the instructions (callgrind). With --once PARAGRAPHS
// the program builds the document, runs the recorded steps in lightUndoSteps and exits, for
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*lightUndoSteps*'
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "app/wordprocessor/view/DocumentView.h"
#include "bench/CpuTimeRatioReporter.h"

namespace {

using namespace tsr;

constexpr int32_t kLightUndoBenchSteps = 100;

struct LightUndoBenchDocument {
    Ref<Document> document = make<Document>();
    Ref<DocumentView> view = make<DocumentView>(1.0f);
};

LightUndoBenchDocument buildLightUndoBenchDocument(int32_t paragraphs) {
    LightUndoBenchDocument built;
    uint32_t seed = 7;
    for (int32_t k = 0; k < paragraphs; ++k) {
        std::u16string text;
        while (text.size() < 100) {
            seed = seed * 1103515245u + 12345u;
            for (uint32_t n = 1 + (seed >> 16) % 9; n > 0; --n) {
                seed = seed * 1103515245u + 12345u;
                text += char16_t(u'a' + (seed >> 16) % 26);
            }
            text += u' ';
        }
        Ref<Paragraph> paragraph = built.document->NewParagraph();
        cast<TextBlock>(paragraph->blockAtIndex(0))->setText(String::create(text).get());
    }
    built.view->setDocument(built.document);
    built.document->setWidth(400);
    built.document->recalculateLines();
    built.document->lastDocumentObject()->moveInsertionPointToEnd(built.view->insertionPoint());
    return built;
}

const String* lightUndoBenchLetter(int32_t k) {
    static const Ref<String> letters[4] = {String::create(std::u16string(u"e")), String::create(std::u16string(u"t")),
                                           String::create(std::u16string(u" ")), String::create(std::u16string(u"a"))};
    return letters[k % 4].get();
}

// Typed, undone and redone; answers the caret's character index.
__attribute__((noinline)) int32_t lightUndoSteps(LightUndoBenchDocument& built) {
    DocumentView* view = built.view.get();
    for (int32_t k = 0; k < kLightUndoBenchSteps; ++k) {
        view->writeCharacterAtCurrentInsertionPoint(lightUndoBenchLetter(k), true);
        view->endUndoStep();
    }
    for (int32_t k = 0; k < kLightUndoBenchSteps; ++k) view->undo();
    for (int32_t k = 0; k < kLightUndoBenchSteps; ++k) view->redo();
    return cast<Paragraph>(view->insertionPoint()->paragraph())->charIndexOfInsertionPoint(view->insertionPoint());
}

// The same edits with nothing recorded.
__attribute__((noinline)) int32_t lightUndoFloorSteps(LightUndoBenchDocument& built) {
    DocumentView* view = built.view.get();
    for (int32_t k = 0; k < kLightUndoBenchSteps; ++k)
        view->writeCharacterAtCurrentInsertionPoint(lightUndoBenchLetter(k), false);
    for (int32_t k = 0; k < kLightUndoBenchSteps; ++k) view->deleteCharacterBeforeCurrentInsertionPoint(false, false);
    for (int32_t k = 0; k < kLightUndoBenchSteps; ++k)
        view->writeCharacterAtCurrentInsertionPoint(lightUndoBenchLetter(k), false);
    return cast<Paragraph>(view->insertionPoint()->paragraph())->charIndexOfInsertionPoint(view->insertionPoint());
}

void runLightUndoBench(benchmark::State& state, int32_t (*steps)(LightUndoBenchDocument&)) {
    const int32_t paragraphs = int32_t(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        LightUndoBenchDocument built = buildLightUndoBenchDocument(paragraphs);
        state.ResumeTiming();
        benchmark::DoNotOptimize(steps(built));
        state.PauseTiming();
        built = LightUndoBenchDocument();
        state.ResumeTiming();
    }
}

void TypeUndoRedo(benchmark::State& state) { runLightUndoBench(state, lightUndoSteps); }
void TypeDeleteRetype(benchmark::State& state) { runLightUndoBench(state, lightUndoFloorSteps); }

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
        const int32_t paragraphs = std::atoi(argv[2]);
        if (paragraphs < 1) return 1;
        LightUndoBenchDocument built = buildLightUndoBenchDocument(paragraphs);
        const int32_t index = lightUndoSteps(built);
        std::printf("%d paragraphs: %u paragraphs after, caret at %d, %u undo steps\n", paragraphs,
                    built.document->objects()->count(), index, built.view->undoManager()->undoStack()->count());
        return 0;
    }
    std::vector<tsr::bench::CpuTimeRatio> ratios;
    for (int64_t paragraphs : {50000, 100000}) {
        benchmark::RegisterBenchmark("TypeUndoRedo", TypeUndoRedo)
            ->Arg(paragraphs)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark("TypeDeleteRetype", TypeDeleteRetype)
            ->Arg(paragraphs)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        const std::string n = std::to_string(paragraphs);
        ratios.push_back({"typing undone and redone / typing deleted and retyped, " + n + " paragraphs",
                          "TypeUndoRedo/" + n + "/iterations:5", "TypeDeleteRetype/" + n + "/iterations:5", 2.0});
    }
    benchmark::Initialize(&argc, argv);
    tsr::bench::CpuTimeRatioReporter reporter(ratios);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
