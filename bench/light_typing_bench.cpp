// Typing into the light view on screen: characters typed one at a time through the text input
// (DocumentView::insertText, what the keyboard sends) at the middle of a document of about 200
// pages (6,000 paragraphs of 100 characters, words from a fixed seed) and of one twice as long,
// each keystroke followed by its relayout and the redraw of the rectangle it damaged (the caret's
// line across the view) into a bitmap the size of the view. The view is 768 by 1024 points at
// zoom 1; the document is attached and laid out before the timing. The growth goals are on
// instructions (callgrind): with --once PARAGRAPHS KEYSTROKES the program builds the document,
// types that many characters in lightTypingKeystrokes and exits, for
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*lightTypingKeystrokes*'
// With --model PARAGRAPHS KEYSTROKES the characters go through the model's step alone (the floor
// under the view's typing). Without arguments it times 10,000 characters into each document,
// through the model alone and through the view (processor time).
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
#include "platform/graphics/DrawingContext.h"

namespace {

using namespace tsr;

struct LightTypingBenchView {
    Ref<Document> document = make<Document>();
    Ref<DocumentView> view;
    Ref<graphics::Context> canvas;
};


LightTypingBenchView buildLightTypingBenchView(int32_t paragraphs) {
    LightTypingBenchView built;
    uint32_t seed = 7;
    for (int32_t k = 0; k < paragraphs; ++k) {
        Ref<Paragraph> paragraph = built.document->NewParagraph();
        Ref<String> text = String::create(bench::LightBenchWords(seed, 100));
        cast<TextBlock>(paragraph->blockAtIndex(0))->setText(text.get());
    }
    built.view = make<DocumentView>(RectMake(0, 0, 768, 1024));
    built.view->setScaleFactor(1.0f);
    built.view->setDocument(built.document);
    auto* middle = cast<Paragraph>(built.document->GetObjectAtIndex(paragraphs / 2));
    built.view->insertionPoint()->setParagraph(middle);
    middle->updateInsertionPointFromCharIndex(built.view->insertionPoint(), 50);
    built.view->updateInsertionPointPosition();
    built.view->selectedRange()->fromInsertionPoint(built.view->insertionPoint());
    built.view->scrollCaretIntoView(true);
    built.canvas = graphics::CreateBitmapContext(768, 1024);
    return built;
}

// Types the characters, each with its redraw; answers the caret's character index.
__attribute__((noinline)) int32_t lightTypingKeystrokes(LightTypingBenchView& built, int32_t keystrokes) {
    uint32_t seed = 11;
    const std::u16string letters = bench::LightBenchWords(seed, 64);
    DocumentView* view = built.view.get();
    for (int32_t k = 0; k < keystrokes; ++k) {
        view->insertText(std::u16string(1, letters[size_t(k) % letters.size()]));
        // The damaged rectangle: the caret's line across the view, in the view's bounds.
        Rect caret = view->caretRectForInsertionPoint(view->insertionPoint());
        const Rect damaged = RectMake(0, caret.origin.y, view->bounds().size.width, caret.size.height);
        built.canvas->saveGState();
        built.canvas->translateCTM(0, -view->bounds().origin.y);
        built.canvas->clipToRect(damaged);
        view->drawRect(damaged, built.canvas.get());
        built.canvas->restoreGState();
    }
    auto* paragraph = cast<Paragraph>(view->insertionPoint()->paragraph());
    return paragraph ? paragraph->charIndexOfInsertionPoint(view->insertionPoint()) : -1;
}

// The floor under the view: the same characters through the model's own step alone
// (DocumentObjectContainer::writeCharacter, which re-breaks the caret's paragraph), no undo
// record, no caret placing, no redraw.
__attribute__((noinline)) int32_t lightTypingModelKeystrokes(LightTypingBenchView& built, int32_t keystrokes) {
    uint32_t seed = 11;
    const std::u16string letters = bench::LightBenchWords(seed, 64);
    InsertionPoint* caret = built.view->insertionPoint();
    for (int32_t k = 0; k < keystrokes; ++k) {
        auto* container = cast<DocumentObjectContainer>(caret->paragraph()->parent());
        const Ref<String> letter = String::create(std::u16string(1, letters[size_t(k) % letters.size()]));
        container->writeCharacter(letter.get(), caret);
    }
    return cast<Paragraph>(caret->paragraph())->charIndexOfInsertionPoint(caret);
}

void TypeIntoLightModel(benchmark::State& state) {
    const int32_t paragraphs = int32_t(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        LightTypingBenchView built = buildLightTypingBenchView(paragraphs);
        state.ResumeTiming();
        benchmark::DoNotOptimize(lightTypingModelKeystrokes(built, 10000));
        state.PauseTiming();
        built = LightTypingBenchView();
        state.ResumeTiming();
    }
}

void TypeIntoLightView(benchmark::State& state) {
    const int32_t paragraphs = int32_t(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        LightTypingBenchView built = buildLightTypingBenchView(paragraphs);
        state.ResumeTiming();
        benchmark::DoNotOptimize(lightTypingKeystrokes(built, 10000));
        state.PauseTiming();
        built = LightTypingBenchView();
        state.ResumeTiming();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--once") == 0) {
        const int32_t paragraphs = std::atoi(argv[2]);
        const int32_t keystrokes = std::atoi(argv[3]);
        if (paragraphs < 2 || keystrokes < 1) return 1;
        LightTypingBenchView built = buildLightTypingBenchView(paragraphs);
        const int32_t index = lightTypingKeystrokes(built, keystrokes);
        std::printf("%d paragraphs, %d keystrokes: caret at %d\n", paragraphs, keystrokes, index);
        return index == 50 + keystrokes ? 0 : 2;
    }
    if (argc == 4 && std::strcmp(argv[1], "--model") == 0) {
        LightTypingBenchView built = buildLightTypingBenchView(std::atoi(argv[2]));
        std::printf("caret at %d\n", lightTypingModelKeystrokes(built, std::atoi(argv[3])));
        return 0;
    }
    for (int64_t paragraphs : {6000, 12000})
        benchmark::RegisterBenchmark("TypeIntoLightModel", TypeIntoLightModel)
            ->Args({paragraphs})
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    for (int64_t paragraphs : {6000, 12000})
        benchmark::RegisterBenchmark("TypeIntoLightView", TypeIntoLightView)
            ->Args({paragraphs})
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
