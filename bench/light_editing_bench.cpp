// Typing into light documents: 10,000 characters and 1,000 returns (a return after every tenth
// character) typed one keystroke at a time through the container, at the end and in the middle of
// a document of 10,000 paragraphs and of one of 20,000 (about 100 characters each, words from a
// fixed seed, laid out whole first at a width of 400 by the view's own fonts). Each keystroke is
// what the editor sends: DocumentObjectContainer::writeCharacter with the caret, which re-breaks
// the caret's paragraph and lays the container out again. The growth goal is on instructions per
// keystroke (callgrind): with --once PARAGRAPHS end|middle KEYSTROKES the program builds the
// document, types that many keystrokes in lightEditingKeystrokes and exits, for
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*lightEditingKeystrokes*'
// Without arguments it times the four cases (processor time).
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
#include "app/wordprocessor/light/InsertionPoint.h"
#include "bench/LightBenchWords.h"

namespace {

using namespace tsr;

struct LightEditingBenchDocument {
    Ref<Document> document = make<Document>();
    Ref<DocumentView> view = make<DocumentView>(1.0f);
    Ref<InsertionPoint> caret = make<InsertionPoint>();
};


LightEditingBenchDocument buildLightEditingBenchDocument(int32_t paragraphs, bool middle) {
    LightEditingBenchDocument built;
    built.document->registerView(built.view.get());
    uint32_t seed = 7;
    for (int32_t k = 0; k < paragraphs; ++k) {
        Ref<Paragraph> paragraph = built.document->NewParagraph();
        Ref<String> text = String::create(bench::LightBenchWords(seed, 100));
        cast<TextBlock>(paragraph->blockAtIndex(0))->setText(text.get());
    }
    built.document->setWidth(400);
    built.document->recalculateLines();
    auto* at = cast<Paragraph>(built.document->GetObjectAtIndex(middle ? paragraphs / 2 : paragraphs - 1));
    at->moveInsertionPointToEnd(built.caret.get());
    built.document->updateInsertionPointPosition(built.caret.get());
    return built;
}

// Types the keystrokes: a return after every tenth character. Answers the caret's character index.
__attribute__((noinline)) int32_t lightEditingKeystrokes(LightEditingBenchDocument& built, int32_t keystrokes) {
    static const Ref<String> kReturn = String::create(std::u16string(u"\n"));
    uint32_t seed = 11;
    const std::u16string letters = bench::LightBenchWords(seed, 64);
    for (int32_t k = 0; k < keystrokes; ++k) {
        auto* container = cast<DocumentObjectContainer>(built.caret->paragraph()->parent());
        if (k % 11 == 10) {
            container->writeCharacter(kReturn.get(), built.caret.get());
        } else {
            const Ref<String> letter = String::create(std::u16string(1, letters[size_t(k) % letters.size()]));
            container->writeCharacter(letter.get(), built.caret.get());
        }
    }
    return cast<Paragraph>(built.caret->paragraph())->charIndexOfInsertionPoint(built.caret.get());
}

void TypeIntoLightDocument(benchmark::State& state) {
    const int32_t paragraphs = int32_t(state.range(0));
    const bool middle = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        LightEditingBenchDocument built = buildLightEditingBenchDocument(paragraphs, middle);
        state.ResumeTiming();
        benchmark::DoNotOptimize(lightEditingKeystrokes(built, 11000));
        state.PauseTiming();
        built = LightEditingBenchDocument();
        state.ResumeTiming();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--once") == 0) {
        const int32_t paragraphs = std::atoi(argv[2]);
        const bool middle = std::strcmp(argv[3], "middle") == 0;
        const int32_t keystrokes = std::atoi(argv[4]);
        if (paragraphs < 2 || keystrokes < 1) return 1;
        LightEditingBenchDocument built = buildLightEditingBenchDocument(paragraphs, middle);
        const int32_t index = lightEditingKeystrokes(built, keystrokes);
        std::printf("%d paragraphs, %d keystrokes at the %s: %u paragraphs, caret at %d\n", paragraphs, keystrokes,
                    middle ? "middle" : "end", built.document->objects()->count(), index);
        return 0;
    }
    for (int64_t paragraphs : {10000, 20000})
        for (int64_t middle : {0, 1})
            benchmark::RegisterBenchmark("TypeIntoLightDocument", TypeIntoLightDocument)
                ->Args({paragraphs, middle})
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
