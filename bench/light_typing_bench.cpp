// Typing into the light view on screen: characters typed one at a time through the text input
// (DocumentView::insertText, what the keyboard sends) at the middle of a document of about 200
// pages (6,000 paragraphs of 100 characters, words from a fixed seed) and of one twice as long,
// each keystroke followed by its relayout and the redraw of the rectangle it damaged (the caret's
// line across the view) into a bitmap the size of the view. The view is 768 by 1024 points at
// zoom 1; the document is attached and laid out before the timing. The growth goals are on
// instructions (callgrind): with --once PARAGRAPHS KEYSTROKES the program builds the document,
// types that many characters in lightTypingKeystrokes and exits, for
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*lightTypingKeystrokes*'
// Without arguments it times 10,000 characters into each document (processor time).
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
#include "app/wordprocessor/view/InsertionPoint.h"
#include "platform/graphics/DrawingContext.h"

namespace {

using namespace tsr;

struct LightTypingBenchView {
    Ref<Document> document = make<Document>();
    Ref<DocumentView> view;
    Ref<graphics::Context> canvas;
};

// Words of 1 to 9 letters from a linear congruential generator, so that every run types and lays
// out the same text (the generator of bench/light_typing_bench.py).
std::u16string lightTypingBenchWords(uint32_t& seed, size_t length) {
    std::u16string text;
    while (text.size() < length) {
        seed = seed * 1103515245u + 12345u;
        const uint32_t letters = 1 + (seed >> 16) % 9;
        for (uint32_t k = 0; k < letters; ++k) {
            seed = seed * 1103515245u + 12345u;
            text += char16_t(u'a' + (seed >> 16) % 26);
        }
        text += u' ';
    }
    text.resize(length);
    return text;
}

LightTypingBenchView buildLightTypingBenchView(int32_t paragraphs) {
    LightTypingBenchView built;
    uint32_t seed = 7;
    for (int32_t k = 0; k < paragraphs; ++k) {
        Ref<Paragraph> paragraph = built.document->NewParagraph();
        Ref<String> text = String::create(lightTypingBenchWords(seed, 100));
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
    const std::u16string letters = lightTypingBenchWords(seed, 64);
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
