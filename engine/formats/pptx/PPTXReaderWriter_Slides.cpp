/*
 * Builds the presentation model from the parts of a PPTX package, one model slide for each slide
 * part. The deck level sets the size and slide numbers, then hands each slide to one shared
 * routine, which reads its flags, background, inherited shapes, own shapes, transition, animations
 * and notes in that order. Backgrounds and inherited shapes are found by walking from the slide to
 * its layout and on to its master, and each piece of XML is read with a helper made for the part
 * that holds it. Missing tags mostly mean that the model keeps what it already has.
 */
#include "engine/containers/XMLTag.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/formats/pptx/PPTXDocument.h"
#include "engine/formats/pptx/PPTXHelper.h"
#include "engine/formats/pptx/PPTXPresentation.h"
#include "engine/formats/pptx/PPTXReaderWriter_Presentation.h"
#include "engine/formats/pptx/PPTXSetupShapeHelper.h"
#include "engine/formats/pptx/PPTXSlideBase.h"
#include "engine/ooxml/OpenXMLGrpXfrm.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLReaderWriter_Fills.h"
#include "engine/ooxml/OpenXMLReaderWriter_Shapes.h"
#include "engine/ooxml/OpenXMLReaderWriter_ThemeColors.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "engine/presentation/SlideNotes.h"
#include "platform/foundation/Dictionary.h"

namespace tsr::PPTXReaderWriter {

namespace {

// Slide sizes are stored in EMU and the model takes inches: a cx of 9144000 gives 10.
constexpr double kEMUPerInch = 914400.0;

// Passes a null tag through as null, so lookups can be nested and tested once at the end.
XMLTag* slidePartChild(const XMLTag* tag, const char16_t* name) {
    return tag ? tag->FindSubTag(String::literal(name).get(), 0) : nullptr;
}

Ref<String> slidePartAttribute(const XMLTag* tag, const char16_t* name) {
    return tag ? tag->GetUnquotedAttributeValue(String::literal(name).get()) : nullptr;
}

XMLTag* shapeTreeOfPart(PPTXSlideBase* part) {
    return slidePartChild(slidePartChild(part ? part->GetRootTag() : nullptr, u"p:cSld"), u"p:spTree");
}

// The marker sits three levels down, and a gap at any level answers false. The search goes through
// p:nvSpPr alone, so a shape tag with another kind of properties element is not counted.
bool isPlaceholderShape(const XMLTag* shapeTag) {
    return slidePartChild(slidePartChild(slidePartChild(shapeTag, u"p:nvSpPr"), u"p:nvPr"), u"p:ph") != nullptr;
}

// The internal-calls setting as it was, whatever way the build ends.
class PresentationInternalCalls {
public:
    // Switches internal calls on and keeps the earlier value in one step; the destructor puts that
    // value back, also on an early return.
    explicit PresentationInternalCalls(PresentationDocument* presentation)
        : m_presentation(presentation), m_previous(presentation->SetInternalCallsAllowed(true)) {}
    ~PresentationInternalCalls() { m_presentation->SetInternalCallsAllowed(m_previous); }
    // A copy would restore the setting a second time, possibly while the first guard still needs
    // it on.
    PresentationInternalCalls(const PresentationInternalCalls&) = delete;
    PresentationInternalCalls& operator=(const PresentationInternalCalls&) = delete;

private:
    // Not owned: the presentation must outlive the guard, so declare it before the guard.
    PresentationDocument* m_presentation;
    bool m_previous;
};

}  // namespace

Ref<PresentationDocument> PresentationFromPPTXDocument(PPTXDocument* document) {
    auto presentation = make<PresentationDocument>();
    PresentationInternalCalls internalCalls(presentation.get());
    PPTXPresentation* parts = document ? document->GetPPTXPresentation() : nullptr;
    // A null document, or one with no presentation part, gives an empty presentation and not null.
    if (!parts) return presentation;
    XMLTag* root = parts->m_pPresentationXML_ ? parts->m_pPresentationXML_->GetRootTag() : nullptr;
    if (XMLTag* size = slidePartChild(root, u"p:sldSz")) {
        presentation->SetSlideWidth_(OpenXMLHelper::NumberFromString(slidePartAttribute(size, u"cx").get()) /
                                     kEMUPerInch);
        presentation->SetSlideHeight_(OpenXMLHelper::NumberFromString(slidePartAttribute(size, u"cy").get()) /
                                      kEMUPerInch);
    }
    // Slide numbers count from the deck's first (1 unless it says), hidden slides among them.
    const Ref<String> first = slidePartAttribute(root, u"firstSlideNum");
    const double firstNumber = first ? OpenXMLHelper::NumberFromString(first.get()) : 1;
    // The range is tested before the cast because converting a negative or too large double to
    // uint32_t is undefined. Such values, and NaN, fall back to 1, while 0 is accepted.
    const uint32_t firstSlide = firstNumber >= 0 && firstNumber < 1e6 ? uint32_t(firstNumber) : 1;
    for (uint32_t i = 0; i < parts->GetSlideCount(); ++i) {
        PPTXSlide* part = parts->GetSlide(i);
        Slide* slide = presentation->NewSlide();
        // The model slide already exists here, so a missing part leaves an empty slide and later
        // slides keep their index and number.
        if (!part) continue;
        // Must be set before the slide is read, since slide-number fields take their text from it.
        // With firstSlideNum="5", the third slide (i = 2) gets 7.
        part->m_uiSlideNumber_ = firstSlide + i;
        SetupSlideFromPPTXSlide(slide, part);
    }
    return presentation;
}

void SetupSlideFromPPTXSlide(SlideBase* slide, PPTXSlideBase* part) {
    if (!slide || !part) return;
    slide->m_pPPTXSlideBase = part;
    SetupSlideShowBackgroundGraphicsFromPPTXSlide(slide, part);
    // Null for a notes slide, which comes through here too and skips the steps meant for a Slide.
    // That also keeps the notes step from running on notes.
    auto* showSlide = cast<Slide>(slide);
    if (showSlide) {
        SetupSlideHiddenFromPPTXSlide(showSlide, part);
        SetupSlideBackgroundFromPPTXSlide(slide, part);
        SetupSlideBackgroundImagesFromPPTXSlide(slide, part);
    }
    // Handed first to the reading of shapes and then to the animations, so the shapes must be read
    // before them.
    auto idMap = make<MutableDictionary>();
    SetupSlideObjectsFromPPTXSlide(slide, part, idMap.get());
    if (showSlide) {
        // A slide's placeholders keep their kind in the model, so that a copy of the slide, or a
        // save into another format, keeps its title a title.
        for (const Ref<TessaryObjectBase>& member : slide->m_pTopLevelObjects->GetSubObjects())
            if (auto* shape = cast<TessaryGraphicObjectBase>(member.get());
                shape && !shape->m_bBackground_ && shape->m_pXMLShapeTag && shape->GetShapeType() == 0)
                shape->SetShapeType_(PPTXHelper::ShapeTypeOfPlaceholder(shape->m_pXMLShapeTag));
        AddPPTXTransitionToSlide(part->GetRootTag(), showSlide);
        SetupPPTXSlideAnimations(part, showSlide, idMap.get());
        SetupPPTXNotesSlideForSlide(part, slide);
    }
}

void SetupSlideShowBackgroundGraphicsFromPPTXSlide(SlideBase* slide, PPTXSlideBase* part) {
    Ref<String> show = slidePartAttribute(part->GetRootTag(), u"showMasterSp");
    // The attribute says "show" and the model stores "hide", hence the negation: "0" sets the flag
    // to true. Without the attribute the model's value stays.
    if (show) slide->SetHideBackgroundGraphics_(!OpenXMLHelper::BoolFromString(show.get()));
}

void SetupSlideHiddenFromPPTXSlide(Slide* slide, PPTXSlideBase* part) {
    Ref<String> show = slidePartAttribute(part->GetRootTag(), u"show");
    if (show) slide->SetHidden_(!OpenXMLHelper::BoolFromString(show.get()));
}

// The nearest p:bg wins: the slide's, then the layout's, then the master's. The part that owns the
// tag is passed along with it, because its colour map, relationships and theme are the ones the
// tag refers to.
void SetupSlideBackgroundFromPPTXSlide(SlideBase* slide, PPTXSlideBase* part) {
    XMLTag* cSld = slidePartChild(part->GetRootTag(), u"p:cSld");
    if (!cSld) return;
    if (XMLTag* bg = slidePartChild(cSld, u"p:bg")) return SetupSlideBackground(part, slide, bg);
    Ref<PPTXSlideBase> layout = part->GetPPTXSlideParent();
    XMLTag* layoutCSld = layout ? slidePartChild(layout->GetRootTag(), u"p:cSld") : nullptr;
    if (!layoutCSld) return;
    if (XMLTag* bg = slidePartChild(layoutCSld, u"p:bg")) return SetupSlideBackground(layout.get(), slide, bg);
    Ref<PPTXSlideBase> master = layout->GetPPTXSlideParent();
    XMLTag* masterCSld = master ? slidePartChild(master->GetRootTag(), u"p:cSld") : nullptr;
    if (!masterCSld) return;
    if (XMLTag* bg = slidePartChild(masterCSld, u"p:bg")) SetupSlideBackground(master.get(), slide, bg);
}

void SetupSlideBackground(PPTXSlideBase* part, SlideBase* slide, XMLTag* bgTag) {
    auto hook = make<PPTXSetupShapeHelper>(part);
    const std::u16string_view prefix = OpenXMLHelper::tagPrefixView(bgTag);
    // A p:bgPr holds its fill directly. A p:bgRef only gives an index into the theme's fill
    // styles, plus a colour for the style's placeholder colour.
    if (XMLTag* bgPr = OpenXMLHelper::findDrawingChild(bgTag, prefix, u"bgPr"))
        return DoSetupSlideBackground(part, slide, bgPr, nullptr, hook.get());
    XMLTag* bgRef = OpenXMLHelper::findDrawingChild(bgTag, prefix, u"bgRef");
    if (!bgRef) return;
    const int32_t index = OpenXMLHelper::NumberFromString(slidePartAttribute(bgRef, u"idx").get());
    XMLTag* fillStyle = OpenXMLReaderWriter::GetThemeFillStyle_(index, hook.get());
    if (!fillStyle) return;
    // The theme's own tree is not changed: the holder takes a copy of its fill.
    auto holder = make<XMLTag>(String::literal(u"TMP").get(), false, false);
    // DoSetupSlideBackground looks for the fill among the children of the tag it gets, but the
    // theme style is the fill itself, so it needs a parent.
    holder->AddTag(fillStyle, false);
    // A picture fill of the theme names its picture in the theme part's relationships.
    hook->SetRelationshipsOverride(part->GetThemeRelationships());
    DoSetupSlideBackground(part, slide, holder.get(), slidePartChild(bgRef, u"a:schemeClr"), hook.get());
    hook->SetRelationshipsOverride(nullptr);
}

// Tries picture, gradient and pattern in turn, and treats anything else as a possible solid
// colour. The placeholder colour is null when the fill comes from p:bgPr.
void DoSetupSlideBackground(PPTXSlideBase* part, SlideBase* slide, XMLTag* fillHolder, XMLTag* placeholderColorTag,
                            OpenXMLSetupShapeHelper* hook) {
    if (!fillHolder) return;
    XMLTag* clrMap = part->FindXMLClrMapTag();
    if (XMLTag* blipFill = slidePartChild(fillHolder, u"a:blipFill")) {
        Ref<ImageAttributes1> picture = OpenXMLReaderWriter::ImageFromBlipFill(blipFill, hook, nullptr);
        slide->GetBackground()->SetImage_(picture.get());
    } else if (XMLTag* gradFill = slidePartChild(fillHolder, u"a:gradFill")) {
        OpenXMLReaderWriter::SetupFillStyleGradFill(gradFill, placeholderColorTag, clrMap, slide->GetBackground(),
                                                    hook);
    } else if (XMLTag* pattFill = slidePartChild(fillHolder, u"a:pattFill")) {
        OpenXMLReaderWriter::SetupFillStylePattFill(pattFill, placeholderColorTag, clrMap, slide->GetBackground(),
                                                    hook);
    } else {
        uint32_t color = 0;
        // The colour is stored only when one was found; otherwise the background stays as it was.
        if (OpenXMLReaderWriter::GetSolidFillColor(part->GetPPTXDocument(), fillHolder, placeholderColorTag, clrMap,
                                                   &color, hook))
            slide->SetBackgroundColor_(color);
    }
}

// Adds the shapes a slide inherits, climbing by recursion until a part has no parent. The slide's
// own showMasterSp is not consulted here; it is kept in the model as the hide flag.
void SetupSlideBackgroundImagesFromPPTXSlide(SlideBase* slide, PPTXSlideBase* part) {
    Ref<PPTXSlideBase> parent = part->GetPPTXSlideParent();
    if (!parent) return;
    const int32_t showMaster =
        OpenXMLHelper::GetAttributeBooleanEx(parent->GetRootTag(), String::literal(u"showMasterSp").get());
    // Runs before the parent's own shapes are added, so the master's come first in the list, then
    // the layout's, and the slide's own last. Only an explicit false on the layout stops the
    // climb, and the layout's shapes are still added.
    if (showMaster != 0) SetupSlideBackgroundImagesFromPPTXSlide(slide, parent.get());
    XMLTag* shapeTree = shapeTreeOfPart(parent.get());
    if (!shapeTree) return;
    auto hook = make<PPTXSetupShapeHelper>(parent.get());
    for (uint32_t i = 0; i < shapeTree->GetSubTagCount(); ++i) {
        XMLTag* child = shapeTree->GetSubTag(i);
        // The first two are properties of the tree itself, not shapes. Placeholders of a layout or
        // master are patterns for the slide's own shapes, so they are not copied.
        if (child->MatchName(u"p:nvGrpSpPr") || child->MatchName(u"p:grpSpPr") || isPlaceholderShape(child)) continue;
        // The null in place of an id map keeps inherited shapes out of the map the animations use.
        Ref<TessaryObjectBase> object =
            OpenXMLReaderWriter::AddShapeToContainer(child, slide, &slide->m_pTopLevelObjects->GetSubObjects(),
                                                     make<OpenXMLGrpXfrm>().get(), hook.get(), nullptr);
        // The mark lets SetupSlideFromPPTXSlide pass over these shapes when it gives placeholders
        // their kind.
        if (auto* graphic = cast<TessaryGraphicObjectBase>(object.get())) graphic->m_bBackground_ = true;
    }
}

void SetupSlideObjectsFromPPTXSlide(SlideBase* slide, PPTXSlideBase* part, MutableDictionary* idMap) {
    XMLTag* shapeTree = shapeTreeOfPart(part);
    if (!shapeTree) return;
    auto hook = make<PPTXSetupShapeHelper>(part);
    OpenXMLReaderWriter::AddShapesToContainer(shapeTree, slide, &slide->m_pTopLevelObjects->GetSubObjects(),
                                              make<OpenXMLGrpXfrm>().get(), hook.get(), idMap);
}

// Notes are read by the same routine as slides, into a NotesSlide of the same document, and
// attached once filled. A slide without a notes part is left alone.
void SetupPPTXNotesSlideForSlide(PPTXSlideBase* part, SlideBase* slide) {
    auto* slidePart = cast<PPTXSlide>(part);
    Ref<PPTXNotesSlide> notesPart = slidePart ? slidePart->GetPPTXNotesSlide() : nullptr;
    if (!notesPart) return;
    PresentationDocument* presentation = slide->m_pDocument.get();
    auto notes = make<NotesSlide>(presentation);
    SetupSlideFromPPTXSlide(notes.get(), notesPart.get());
    slide->GetSlideNotes()->SetNotesSlide_(notes.get());
}

}  // namespace tsr::PPTXReaderWriter
