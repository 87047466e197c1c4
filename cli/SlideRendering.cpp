#include "cli/SlideRendering.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "Classes/UI/ShapeTextView.h"
#include "Classes/UI/frames/SingleSlideView.h"
#include "app/drawing/PictureMetafilePlayer.h"
#include "cli/CommandContext.h"
#include "cli/CommandLine.h"
#include "cli/DocumentLosses.h"
#include "cli/PPTFiles.h"
#include "cli/PPTXFiles.h"
#include "cli/PictureOutput.h"
#include "cli/TessaryCommands.h"
#include "engine/formats/InputProbe.h"
#include "engine/formats/SlideLeftOut.h"
#include "engine/foundation/FileOutputStream.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "platform/graphics/DrawingContext.h"

namespace tsr::SlideRendering {

namespace {

using namespace TessaryCommands;

// The renderer owns the slide views it draws with: nothing of what they report changes a page
// already drawn, so it only listens.
class SlideRenderer : public SingleSlideViewDelegate {
public:
    void contentChangedInSingleSlideView(SingleSlideView*) override {}
    void frameSelectionChanged(BaseOfficeDocumentFrameView*) override {}
    void showNextSlideInPlayList(SingleSlideView*) override {}
    void exitPlayMode(SingleSlideView*) override {}
    void framePositionModified(BaseOfficeDocumentFrameView*) override {}
    void frameExtentModified(BaseOfficeDocumentFrameView*) override {}
    void downOnDraggable(BaseOfficeDocumentFrameView*) override {}
    void upOnDraggable(BaseOfficeDocumentFrameView*) override {}
    void showPreviousSlideInPlayList(SingleSlideView*) override {}
    void showSlideBackgroundChooserAtRect(const Rect&) override {}

    // A view of the slide's size in points, one logical unit an inch.
    Ref<SingleSlideView> MakeView(double widthInches, double heightInches) {
        Ref<SingleSlideView> view =
            make<SingleSlideView>(RectMake(0, 0, float(widthInches * 72), float(heightInches * 72)));
        view->setSlideWidth(widthInches);
        view->setSlideHeight(heightInches);
        view->setViewDelegate(this);
        // The shadow sets the slide off the editor's background; on a page it would only be a
        // page-sized bitmap under the slide.
        if (UIViewLayer* layer = view->layer()) layer->shadowOpacity = 0;
        return view;
    }
};

std::string inchesText(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Named on one line, as a conversion between the word-processing formats names what it drops;
// the pages are written all the same.
void reportLeftOut(const SlideLeftOut& leftOut, const std::string& out) {
    const DocumentLosses::LossItem items[] = {
        {leftOut.olePreviews, "embedded object without a preview", "embedded objects without a preview"},
        {leftOut.media, "sound or video clip (its picture only)", "sound or video clips (their pictures only)"},
        {leftOut.diagrams, "SmartArt diagram without a drawing", "SmartArt diagrams without a drawing"},
        {leftOut.other, "object of a kind not drawn", "objects of a kind not drawn"},
    };
    if (const std::string lost = DocumentLosses::JoinLosses(items); !lost.empty())
        std::fprintf(stderr, "tessary: %s: not carried over: %s\n", out.c_str(), lost.c_str());
}

int writePDF(PresentationDocument* deck, const std::string& out, double w, double h) {
    FileReplacement file(String::createFromUTF8(out).get());
    if (!file.IsOpen()) return Fail(out, OutputFailure(out));
    auto writer = [&file](const uint8_t* bytes, size_t length) { return file.Write(bytes, uint32_t(length)); };
    graphics::PDFDocumentInfo info;
    info.creator = "Tessary";
    Ref<graphics::Context> context = graphics::CreatePDFDocumentContext(writer, info);
    if (!context) return Fail(out, "cannot be written (no PDF surface)");
    SlideRenderer renderer;
    Ref<SingleSlideView> view = renderer.MakeView(w, h);
    bool pages = false;
    SlideLeftOut leftOut;
    const SlideLeftOutCounter counter(deck);
    for (const Ref<Slide>& slide : deck->GetSlides()) {
        if (!slide || slide->GetHidden()) continue;
        counter.count(slide.get(), leftOut);
        view->setPage(slide.get());
        if (!context->beginPage(RectMake(0, 0, float(w * 72), float(h * 72))))
            return Fail(out, "cannot be written (a page of that size)");
        // A slide's pictures are written for the reader to show their own pixels, without the
        // smoothing the PDF would otherwise ask of it (/Interpolate), as LibreOffice writes a
        // deck's: a small picture stretched over a slide shows its pixels, not a blur.
        context->setInterpolationQuality(graphics::InterpolationQuality::None);
        view->drawSlideInContext(context.get());
        context->endPage();
        pages = true;
    }
    view->setPage(nullptr);
    // A deck whose every slide is hidden still makes a PDF, of one blank page of the slide's size.
    if (!pages && context->beginPage(RectMake(0, 0, float(w * 72), float(h * 72)))) context->endPage();
    const bool written = context->finish();
    context = nullptr;
    if (!written || !file.Commit()) return Fail(out, OutputFailure(out));
    reportLeftOut(leftOut, out);
    return kExitSuccess;
}

int writePNG(const CommandLine& commandLine, PresentationDocument* deck, const std::string& in, const std::string& out,
             double w, double h) {
    bool ok = true;
    const std::optional<double> width = PictureSizeOption(commandLine.width, "--width", ok);
    const std::optional<double> dpi = PictureSizeOption(commandLine.dpi, "--dpi", ok);
    if (!ok) return kExitUsage;
    if (commandLine.height) {
        std::fprintf(stderr, "tessary: a slide's picture is sized by --width or --dpi: the height follows the slide\n");
        return kExitUsage;
    }
    size_t number = 1;
    if (commandLine.slide) {
        const std::string& text = *commandLine.slide;
        char* end = nullptr;
        const unsigned long long n = std::strtoull(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0' || text[0] == '-' || n == 0) {
            std::fprintf(stderr, "tessary: --slide needs a slide's number, counting from 1\n");
            return kExitUsage;
        }
        number = size_t(n);
    }
    const std::vector<Ref<Slide>>& slides = deck->GetSlides();
    if (number > slides.size() || !slides[number - 1])
        return Fail(in, "has no slide " + std::to_string(number) + " (it has " + std::to_string(slides.size()) + ")");
    const double pixelWidth = width ? *width : w * dpi.value_or(96);
    const double pixelHeight = pixelWidth * h / w;
    SlideRenderer renderer;
    Ref<SingleSlideView> view = renderer.MakeView(w, h);
    view->setPage(slides[number - 1].get());
    const bool written =
        DrawMetafilePicture(out, WMFPictureFormat::PNG, pixelWidth, pixelHeight, Size{float(w * 72), float(h * 72)},
                            [&](graphics::Context* context) { view->drawSlideInContext(context); });
    view->setPage(nullptr);
    if (!written) return kExitFailure;
    SlideLeftOut leftOut;
    SlideLeftOutCounter(deck).count(slides[number - 1].get(), leftOut);
    reportLeftOut(leftOut, out);
    return kExitSuccess;
}

}  // namespace

bool IsRenderedPresentation(const InputProbe& probe, const std::string& in, const CommandLine& commandLine) {
    return IsSlideShow(probe) || PPTXFiles::IsPresentation(probe, in, commandLine);
}

int Convert(const CommandLine& commandLine, const std::string& in, const std::string& out) {
    const OutputFormat format = OutputFormatOf(out);
    if (format != OutputFormat::PDF && format != OutputFormat::PNG)
        return Fail(in, ConversionRefusal(in, InputProbe::Extension(out)));
    if (format == OutputFormat::PDF &&
        (commandLine.slide || commandLine.width || commandLine.height || commandLine.dpi)) {
        std::fprintf(stderr,
                     "tessary: --slide, --width and --dpi pick and size one slide's .png; a .pdf holds every "
                     "slide at its own size\n");
        return kExitUsage;
    }
    const InputProbe probe = InputProbe::Probe(in);
    Ref<PresentationDocument> deck = IsSlideShow(probe) ? PPTXFiles::ReadSlideShow(commandLine, in, nullptr)
                                                        : PPTXFiles::ReadPresentation(commandLine, in);
    if (!deck) return kExitFailure;
    // A slide show that did not read whole is refused here as cat and info refuse it: its pages
    // would lack what did not read as if the slide show never held it.
    if (IsSlideShow(probe) && PPTFiles::IsIncomplete(deck.get())) return Fail(in, PPTFiles::kIncompleteCause);
    const double w = deck->m_slideWidth, h = deck->m_slideHeight;
    if (!SingleSlideView::IsDrawableSlideSize(w, h))
        return Fail(in, "its slide size (" + inchesText(w) + " x " + inchesText(h) +
                            " inches) cannot be drawn: a side must be more than 0 and at most 200 inches");
    RegisterPictureMetafilePlayer();
    RegisterShapeTextView();
    return format == OutputFormat::PDF ? writePDF(deck.get(), out, w, h)
                                       : writePNG(commandLine, deck.get(), in, out, w, h);
}

}  // namespace tsr::SlideRendering
