// Text inside shapes: a deck's text shapes converted from the model into their text views, laid
// out and drawn into a PDF context (shapeTextBenchDraw), and characters typed into one shape through
// its hidden field, each a conversion-free edit and relayout of that shape (shapeTextBenchTyping).
// bench/shape_text_bench.py makes the deck (.pptx by LibreOffice) and compares with LibreOffice.
//   bench_shape_text_bench --once DECK.pptx CHARACTERS [SHAPES]
// reads the deck, draws every slide once, types the characters into shapes of the first slide in
// turn and prints the processor seconds of the drawing and of one shape's typing; for callgrind:
//   valgrind --tool=callgrind --toggle-collect='*shapeTextBenchDraw*' \
//     build/release/bench/bench_shape_text_bench --once deck.pptx 1000
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Classes/UI/ShapeTextView.h"
#include "Classes/UI/frames/ShapeFrameView.h"
#include "Classes/UI/frames/SingleSlideView.h"
#include "bench/ProcessCpuTime.h"
#include "engine/formats/pptx/PPTXReaderWriter_Presentation.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/text/CTFramesetter.h"

namespace {

using namespace tsr;

// The views of every slide, kept so that the typing has its shape; the PDF's bytes counted only.
struct ShapeTextBenchRun {
    std::vector<Ref<SingleSlideView>> views;
    size_t pdfBytes = 0;
};

void shapeTextBenchTextShapes(UIView* view, std::vector<ShapeFrameView*>& found) {
    if (auto* shape = dynamic_cast<ShapeFrameView*>(view))
        if (dynamic_cast<ShapeTextView*>(shape->GetShapeTextView())) found.push_back(shape);
    for (const Ref<UIView>& sub : view->subviews()) shapeTextBenchTextShapes(sub.get(), found);
}

__attribute__((noinline)) void shapeTextBenchDraw(PresentationDocument* deck, ShapeTextBenchRun& run) {
    const double w = deck->slideWidth(), h = deck->slideHeight();
    Ref<graphics::Context> pdf = graphics::CreatePDFDocumentContext(
        [&run](const uint8_t*, size_t n) {
            run.pdfBytes += n;
            return true;
        },
        {});
    for (uint32_t i = 0; i < deck->slideCount(); ++i) {
        Ref<SingleSlideView> view = make<SingleSlideView>(RectMake(0, 0, float(w * 72), float(h * 72)));
        view->setSlideWidth(w);
        view->setSlideHeight(h);
        view->setPage(deck->slideAtIndex(i));
        view->layoutSubviews();
        pdf->beginPage(RectMake(0, 0, float(w * 72), float(h * 72)));
        view->drawSlideInContext(pdf.get());
        pdf->endPage();
        run.views.push_back(view);
    }
    pdf->finish();
}

// One character a change, typed into the field as a key is: the field asks its delegate, edits
// its text in place and reports the change.
__attribute__((noinline)) void shapeTextBenchTyping(ShapeTextView* text, int characters) {
    static const char16_t keys[] = u"the typed words of a sentence go on ";
    HiddenField* field = text->hiddenTextField();
    for (int k = 0; k < characters; ++k)
        field->insertText(std::u16string(1, keys[k % (sizeof keys / sizeof keys[0] - 1)]));
}

}  // namespace

int main(int argc, char** argv) {
    // For a comparison in one session, under one load: the text layer keeping nothing between layouts.
    if (std::getenv("TSR_BENCH_TEXT_CACHE_OFF")) tsr::text::SetShapingCacheEnabled(false);
    if ((argc != 4 && argc != 5) || std::strcmp(argv[1], "--once") != 0) {
        std::fprintf(stderr, "usage: %s --once DECK.pptx CHARACTERS [SHAPES]\n", argv[0]);
        return 2;
    }
    RegisterShapeTextView();
    Ref<ErrorOb> error = make<ErrorOb>();
    Ref<PresentationDocument> deck =
        PPTXReaderWriter::PresentationFromPPTXFile(String::fromUTF8(argv[2]).get(), error.get(), nullptr);
    if (!deck || deck->slideCount() == 0) {
        std::fprintf(stderr, "%s: no slides read\n", argv[2]);
        return 1;
    }
    ShapeTextBenchRun run;
    const double start = bench::cpuSeconds(RUSAGE_SELF);
    shapeTextBenchDraw(deck.get(), run);
    const double drawn = bench::cpuSeconds(RUSAGE_SELF);
    std::vector<ShapeFrameView*> shapes;
    shapeTextBenchTextShapes(run.views.front().get(), shapes);
    if (shapes.empty()) {
        std::fprintf(stderr, "%s: no text shape on the first slide\n", argv[2]);
        return 1;
    }
    // A typing of a thousand characters is a few milliseconds, a few scheduler ticks on a loaded
    // machine: the figure is the mean of as many shapes of the first slide, typed into in turn, as
    // take a quarter of a second between them (as the peer's script measures its own), or of the
    // number of shapes asked for (callgrind's count, which must not depend on the time).
    const int characters = std::atoi(argv[3]);
    const size_t asked = argc == 5 ? size_t(std::max(1, std::atoi(argv[4]))) : 0;
    double typing = 0;
    size_t typedShapes = 0;
    do {
        ShapeFrameView* shape = shapes[typedShapes++];
        auto* text = static_cast<ShapeTextView*>(shape->GetShapeTextView());
        shape->EditShapeText();
        const double typingStart = bench::cpuSeconds(RUSAGE_SELF);
        shapeTextBenchTyping(text, characters);
        typing += bench::cpuSeconds(RUSAGE_SELF) - typingStart;
    } while (characters > 0 && typedShapes < shapes.size() && (asked ? typedShapes < asked : typing < 0.25));
    std::printf("slides %u, PDF %zu bytes: drawn in %.3f s; %d characters typed into each of %zu shapes in %.6f s\n",
                deck->slideCount(), run.pdfBytes, drawn - start, characters, typedShapes, typing / typedShapes);
    return 0;
}
