#include "cli/SlideRendering.h"

#include <cstdio>
#include <optional>
#include <unordered_set>
#include <vector>

#include "Classes/UI/frames/SingleSlideView.h"
#include "Classes/UI/presentation/ShapeTextView.h"
#include "app/drawing/PictureMetafilePlayer.h"
#include "cli/CommandContext.h"
#include "cli/CommandLine.h"
#include "cli/DocumentLosses.h"
#include "cli/PPTFiles.h"
#include "cli/PPTXFiles.h"
#include "cli/PictureOutput.h"
#include "cli/TessaryCommands.h"
#include "engine/containers/XMLTag.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/officeart/OfficeArtShapes.h"
#include "engine/formats/InputProbe.h"
#include "engine/formats/ppt/PPTInfo.h"
#include "engine/formats/ppt/PPTOfficeArtClientRecords.h"
#include "engine/formats/ppt/records/PPTDocumentRecords.h"
#include "engine/formats/ppt/records/PPTExObjRecords.h"
#include "engine/formats/ppt/records/PPTShapeRecords.h"
#include "engine/formats/pptx/PPTXSlideBase.h"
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

// What the pages of the slides shown leave out, or draw only as a stand-in: an embedded object
// the reader found no preview picture for, a sound or film (its picture is drawn, the clip is
// not), a diagram without the drawing of its shapes, and an element of a package's shape tree
// that no drawn object comes from (ink, a graphic of an unknown kind). Counted on the slides' own
// trees; what layouts and masters hold is the same on every slide and rarely such objects.
struct LeftOut {
    uint32_t olePreviews = 0, media = 0, diagrams = 0, other = 0;
};

std::u16string_view localName(const XMLTag* tag) {
    const std::u16string_view name = tag->NameView();
    const size_t colon = name.find(u':');
    return colon == std::u16string_view::npos ? name : name.substr(colon + 1);
}

const XMLTag* childNamed(const XMLTag* tag, std::u16string_view local) {
    for (uint32_t i = 0; tag && i < tag->GetSubTagCount(); ++i)
        if (localName(tag->GetSubTag(i)) == local) return tag->GetSubTag(i);
    return nullptr;
}

// An element anywhere below the tag, within a few levels (a picture's media element sits in its
// properties' extension list).
bool holdsNamed(const XMLTag* tag, std::u16string_view local, int depth) {
    for (uint32_t i = 0; tag && depth > 0 && i < tag->GetSubTagCount(); ++i) {
        const XMLTag* child = tag->GetSubTag(i);
        if (localName(child) == local || holdsNamed(child, local, depth - 1)) return true;
    }
    return false;
}

constexpr int kMostTreeDepth = 64;

// A graphic frame's content the reader draws: a table, a chart, a diagram (counted from the
// model, which knows whether its drawing was read), or an embedded object whose fallback holds a
// picture. An embedded object without one is named as such; anything else as a kind not drawn.
void countGraphicFrame(const XMLTag* frame, LeftOut& leftOut) {
    const XMLTag* data = childNamed(childNamed(frame, u"graphic"), u"graphicData");
    if (childNamed(data, u"tbl") || childNamed(data, u"chart") || childNamed(data, u"relIds")) return;
    if (const XMLTag* alternate = childNamed(data, u"AlternateContent")) {
        if (childNamed(childNamed(childNamed(alternate, u"Fallback"), u"oleObj"), u"pic")) return;
        ++(holdsNamed(alternate, u"oleObj", 2) ? leftOut.olePreviews : leftOut.other);
        return;
    }
    ++(childNamed(data, u"oleObj") ? leftOut.olePreviews : leftOut.other);
}

void countShapeTree(const XMLTag* tree, LeftOut& leftOut, int depth) {
    if (depth <= 0) return;
    for (uint32_t i = 0; tree && i < tree->GetSubTagCount(); ++i) {
        const XMLTag* item = tree->GetSubTag(i);
        const std::u16string_view name = localName(item);
        if (name == u"grpSp") countShapeTree(item, leftOut, depth - 1);
        else if (name == u"graphicFrame") countGraphicFrame(item, leftOut);
        else if (name == u"pic") {
            const XMLTag* properties = childNamed(childNamed(item, u"nvPicPr"), u"nvPr");
            for (const char16_t* clip :
                 {u"videoFile", u"audioFile", u"wavAudioFile", u"quickTimeFile", u"audioCd", u"media"}) {
                if (!holdsNamed(properties, clip, 3)) continue;
                ++leftOut.media;
                break;
            }
        } else if (name == u"contentPart") ++leftOut.other;
    }
}

// A slide show's external objects by id: embedded and linked objects and controls, which draw as
// their preview picture, and sounds and films, whose clip a page never holds.
struct ExternalObjects {
    std::unordered_set<uint32_t> embedded, clips;
};

ExternalObjects slideShowExternalObjects(PresentationDocument* deck) {
    ExternalObjects objects;
    const DocumentContainer* document = deck && deck->m_pPPTInfo ? deck->m_pPPTInfo->GetDocumentContainer() : nullptr;
    if (!document || !document->exObjList) return objects;
    for (const Ref<ExObjListSubContainer>& child : document->exObjList->rgChildRec) {
        Object* item = child ? child->m_pContainedItem_.get() : nullptr;
        const ExMediaAtom* media = nullptr;
        const ExOleObjAtom* embedded = nullptr;
        if (auto* c = cast<ExOleEmbedContainer>(item)) embedded = c->exOleObjAtom.get();
        else if (auto* c = cast<ExOleLinkContainer>(item)) embedded = c->exOleObjAtom.get();
        else if (auto* c = cast<ExControlContainer>(item)) embedded = c->exOleObjAtom.get();
        else if (auto* c = cast<ExAviMovieContainer>(item))
            media = c->exVideo ? c->exVideo->exMediaAtom.get() : nullptr;
        else if (auto* c = cast<ExMCIMovieContainer>(item))
            media = c->exVideo ? c->exVideo->exMediaAtom.get() : nullptr;
        else if (auto* c = cast<ExMIDIAudioContainer>(item)) media = c->exMediaAtom.get();
        else if (auto* c = cast<ExCDAudioContainer>(item)) media = c->exMediaAtom.get();
        else if (auto* c = cast<ExWAVAudioEmbeddedContainer>(item)) media = c->exMedia.get();
        else if (auto* c = cast<ExWAVAudioLinkContainer>(item)) media = c->exMedia.get();
        if (embedded) objects.embedded.insert(embedded->exObjId);
        if (media) objects.clips.insert(media->exObjId);
    }
    return objects;
}

// The external object a slide show's shape shows, by the reference its client data holds.
std::optional<uint32_t> externalObjectOf(const TessaryGraphicObjectBase* shape) {
    const OfficeArtSpContainer* container = shape ? shape->m_pShapeContainer : nullptr;
    auto* data = container ? cast<PPTOfficeArtClientData>(container->clientData.get()) : nullptr;
    if (!data || !data->exObjRefAtom) return std::nullopt;
    return data->exObjRefAtom->exObjIdRef;
}

void countObjects(const TessaryObjectBase* object, const ExternalObjects& external, LeftOut& leftOut, int depth) {
    if (!object || depth <= 0) return;
    if (auto* diagram = dynamic_cast<const TessaryDiagram*>(object)) {
        if (!diagram->m_pShapes || diagram->m_pShapes->GetSubObjects().empty()) ++leftOut.diagrams;
        return;
    }
    if (auto* group = dynamic_cast<const TessaryObjectGroup*>(object)) {
        for (const Ref<TessaryObjectBase>& member : const_cast<TessaryObjectGroup*>(group)->GetSubObjects())
            countObjects(member.get(), external, leftOut, depth - 1);
        return;
    }
    const std::optional<uint32_t> id = externalObjectOf(dynamic_cast<const TessaryGraphicObjectBase*>(object));
    if (!id) return;
    if (external.clips.count(*id)) ++leftOut.media;
    else if (external.embedded.count(*id)) {
        auto* picture = dynamic_cast<const TessaryImage*>(object);
        if (!picture || !picture->GetImage()) ++leftOut.olePreviews;
    }
}

void countSlide(Slide* slide, const ExternalObjects& external, LeftOut& leftOut) {
    countObjects(slide->m_pTopLevelObjects.get(), external, leftOut, kMostTreeDepth);
    PPTXSlideBase* part = slide->m_pPPTXSlideBase;
    const XMLTag* root = part ? part->GetRootTag() : nullptr;
    countShapeTree(childNamed(childNamed(root, u"cSld"), u"spTree"), leftOut, kMostTreeDepth);
}

// Named on one line, as a conversion between the word-processing formats names what it drops;
// the pages are written all the same.
void reportLeftOut(const LeftOut& leftOut, const std::string& out) {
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
    LeftOut leftOut;
    const ExternalObjects external = slideShowExternalObjects(deck);
    for (const Ref<Slide>& slide : deck->GetSlides()) {
        if (!slide || slide->GetHidden()) continue;
        countSlide(slide.get(), external, leftOut);
        view->setPage(slide.get());
        if (!context->beginPage(RectMake(0, 0, float(w * 72), float(h * 72))))
            return Fail(out, "cannot be written (a page of that size)");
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
    LeftOut leftOut;
    countSlide(slides[number - 1].get(), slideShowExternalObjects(deck), leftOut);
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
