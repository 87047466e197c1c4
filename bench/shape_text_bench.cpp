// Text inside shapes: a deck's text shapes converted from the model into their text views, laid
// out and drawn into a PDF context (shapeTextBenchDraw), and characters typed into one shape through
// its hidden field, each a conversion-free edit and relayout of that shape (shapeTextBenchTyping).
// bench/shape_text_bench.py makes the deck (.pptx by LibreOffice) and compares with LibreOffice.
//   bench_shape_text_bench --once DECK.pptx CHARACTERS
// reads the deck, draws every slide once, types the characters and prints the processor seconds
// of the two stages; for callgrind:
//   valgrind --tool=callgrind --toggle-collect='*shapeTextBenchDraw*' \
//     build/release/bench/bench_shape_text_bench --once deck.pptx 1000
#include <sys/resource.h>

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

ShapeFrameView* shapeTextBenchFirstTextShape(UIView* view) {
    if (auto* shape = dynamic_cast<ShapeFrameView*>(view))
        if (dynamic_cast<ShapeTextView*>(shape->GetShapeTextView())) return shape;
    for (const Ref<UIView>& sub : view->subviews())
        if (ShapeFrameView* found = shapeTextBenchFirstTextShape(sub.get())) return found;
    return nullptr;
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
    if (argc != 4 || std::strcmp(argv[1], "--once") != 0) {
        std::fprintf(stderr, "usage: %s --once DECK.pptx CHARACTERS\n", argv[0]);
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
    ShapeFrameView* shape = shapeTextBenchFirstTextShape(run.views.front().get());
    if (!shape) {
        std::fprintf(stderr, "%s: no text shape on the first slide\n", argv[2]);
        return 1;
    }
    auto* text = static_cast<ShapeTextView*>(shape->GetShapeTextView());
    shape->EditShapeText();
    const int characters = std::atoi(argv[3]);
    const double typingStart = bench::cpuSeconds(RUSAGE_SELF);
    shapeTextBenchTyping(text, characters);
    const double typed = bench::cpuSeconds(RUSAGE_SELF);
    std::printf("slides %u, PDF %zu bytes: drawn in %.3f s; %d characters typed in %.3f s\n", deck->slideCount(),
                run.pdfBytes, drawn - start, characters, typed - typingStart);
    return 0;
}
