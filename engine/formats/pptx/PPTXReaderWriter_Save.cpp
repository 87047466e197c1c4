// Saving a presentation as a slide-show package. A presentation read from a package saves the
// package it keeps, into which every edit was written as it was made; one without (new, or read
// from a binary slide show) gets a new package whose slides are filled from the model once, and
// keeps it from then on.
#include <cmath>
#include <exception>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "engine/containers/CompoundFile.h"
#include "engine/containers/CompoundFileHelper.h"
#include "engine/containers/XMLTag.h"
#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryEffectStyles.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryLineStyle.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/objects/TessaryTable.h"
#include "engine/formats/pptx/PPTXDocument.h"
#include "engine/formats/pptx/PPTXHelper.h"
#include "engine/formats/pptx/PPTXHelper_EmptyPackage.h"
#include "engine/formats/pptx/PPTXModifier.h"
#include "engine/formats/pptx/PPTXPresentation.h"
#include "engine/formats/pptx/PPTXReaderWriter_Presentation.h"
#include "engine/formats/pptx/PPTXSlideBase.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLReaderWriter_Geometry.h"
#include "engine/ooxml/OpenXMLReaderWriter_Password.h"
#include "engine/presentation/AnimationTimeline.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/PresentationUIInfo.h"
#include "engine/presentation/SlideBase.h"
#include "engine/presentation/SlideNotes.h"
#include "engine/presentation/Transition.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/Section1.h"
#include "platform/foundation/Format.h"

namespace tsr::PPTXReaderWriter {

namespace {

// Group nesting followed when a slide's objects are carried over.
constexpr uint32_t kMaxSavedGroupDepth = 64;

void noteNotCarried(PPTXSlideBase* part, const char* what) {
    if (PPTXDocument* package = part ? part->GetPPTXDocument() : nullptr) package->NoteNotCarriedOver(what);
}

void markSavedClean(PresentationDocument* document, PresentationUIInfo* info) {
    if (!info || info->m_bSetCleanOnSave) document->SetClean(false);
}

void carryNotesWithoutAPage(PresentationDocument* document);

// The package the document keeps; a document without one gets an empty package filled from its
// slides, which it keeps from then on.
PPTXDocument* packageToSave(PresentationDocument* document) {
    if (!document->m_pPPTXDocument) {
        auto package = make<PPTXDocument>();
        PPTXHelper::SetupEmptyPPTXDocument(package.get(), false);
        document->m_pPPTXDocument = package;
        SetupPPTXPresentationFromPresentation(document, package->GetPPTXPresentation());
    } else {
        carryNotesWithoutAPage(document);
    }
    return document->m_pPPTXDocument.get();
}

// The extension of the name a package is saved under, dot included; empty for none.
std::u16string_view savedExtension(std::u16string_view path) {
    const size_t dot = path.find_last_of(u'.');
    const size_t slash = path.find_last_of(u'/');
    if (dot == std::u16string_view::npos || (slash != std::u16string_view::npos && slash > dot)) return {};
    return path.substr(dot);
}

void carryLine(XMLTag* shape, TessaryGraphicObjectBase* object) {
    TessaryLineStyle* line = object->GetLineStyle();
    if (!line->GetHasLine()) return PPTXHelper::SetShapeNoLine(shape);
    PPTXHelper::SetShapeLineStyleAndThickness(shape, line->GetStyle(), line->GetThickness());
    PPTXHelper::SetShapeLineColorWithOpacity(shape, line->GetColor_(), line->GetOpacity());
}

void carryFill(XMLTag* shape, TessaryGraphicObjectBase* object, PPTXSlideBase* part) {
    TessaryFillStyle* fill = object->GetFillStyle();
    switch (fill->GetFillType()) {
        case kTessaryFillNone: PPTXHelper::SetShapeNoFill(shape); break;
        case kTessaryFillSolid:
            PPTXHelper::SetShapeFillColorWithOpacity(shape, fill->GetColor_(), fill->GetOpacity());
            break;
        case kTessaryFillPicture: noteNotCarried(part, "picture fill"); break;
        case kTessaryFillGradient: noteNotCarried(part, "gradient fill"); break;
        default: noteNotCarried(part, "pattern fill"); break;
    }
}

// Rotation, flips, text and anchoring of a shape already placed. A placeholder's text states its
// whole look and its anchoring, top when the model has none: the new package's layout and master
// would otherwise lend it their own (a centred title, a bulleted body, a grey subtitle).
void carryTransformAndText(XMLTag* shape, TessaryGraphicObjectBase* object, bool text, bool placeholder) {
    if (object->GetRotation() != 0 || object->GetFlipX() || object->GetFlipY()) {
        // Radians seldom make whole 60000ths of a degree: rounded to the nearest, a quarter turn
        // stays a quarter turn rather than falling one unit short when truncated.
        const double degrees = std::round(object->GetRotation() * 180.0 / std::numbers::pi * 60000.0) / 60000.0;
        PPTXHelper::SetShapeXFrm(shape, degrees, object->GetFlipX(), object->GetFlipY());
    }
    Document1* document = text && object->m_pEmbeddedText ? object->m_pEmbeddedText->GetDocument() : nullptr;
    if (document) {
        if (placeholder) PPTXModifier::SetPlaceholderText(shape, document);
        else PPTXModifier::SetShapeText(shape, document);
    }
    if (!document && !placeholder) return;
    // A text box keeps its anchoring; a shape's text keeps it on its text object.
    if (object->m_pRareHolders && object->m_pRareHolders->m_pTextBoxInfo)
        PPTXHelper::SetTextAlignment(shape, object->m_pRareHolders->m_pTextBoxInfo->GetVerticalAlignment());
    else if (document || placeholder)
        PPTXHelper::SetTextAlignment(shape, document ? object->m_pEmbeddedText->GetTextAlignment() : 0);
}

// The slant or adjust values of a preset shape as its guides; those of a preset whose guides are
// not known are left named.
void carryPresetGuides(XMLTag* shape, TessaryGraphicObjectBase* object, double width, double height,
                       PPTXSlideBase* part) {
    if (!shape) return;
    std::vector<OpenXMLReaderWriter::PresetGuide> guides;
    if (!OpenXMLReaderWriter::PresetGuidesOf(object, width, height, &guides)) noteNotCarried(part, "shape adjustment");
    OpenXMLReaderWriter::WritePresetGuides(shape, guides);
}

// The element of one drawn object, or null (with what was left named) for a kind without one.
XMLTag* addObjectShape(PPTXSlideBase* part, TessaryGraphicObjectBase* object) {
    double l = 0, t = 0, r = 0, b = 0;
    object->GetExtent(&l, &t, &r, &b);
    if (auto* image = dynamic_cast<TessaryImage*>(object)) {
        XMLTag* shape = PPTXHelper::AddImage(part, l, t, r, b, image->GetImage());
        if (!shape) noteNotCarried(part, "unsupported picture");
        double left = 0, top = 0, right = 0, bottom = 0;
        image->GetCropInfo(&left, &top, &right, &bottom);
        PPTXHelper::SetPictureCrop(shape, left, top, right, bottom);
        return shape;
    }
    if (auto* line = dynamic_cast<TessaryLine*>(object)) {
        XMLTag* shape = PPTXHelper::AddLine(part, l, t, r, b);
        if (line->GetConnectorType() != 0)
            PPTXModifier::SetConnector(shape, line->GetConnectorType(), line->GetConnectionPoint());
        PPTXHelper::SetStartArrow(shape, line->GetStartArrowheadStyle(), line->GetStartArrowWidth(),
                                  line->GetStartArrowLength());
        PPTXHelper::SetEndArrow(shape, line->GetEndArrowheadStyle(), line->GetEndArrowWidth(),
                                line->GetEndArrowLength());
        return shape;
    }
    if (auto* rectangle = dynamic_cast<QuilletRectangle*>(object)) {
        XMLTag* shape = PPTXHelper::AddRectangle(part, l, t, r, b);
        if (rectangle->GetHasCornerRadius()) PPTXHelper::SetRoundedRect(shape, rectangle->GetCornerRadiusRatio());
        return shape;
    }
    if (dynamic_cast<QuilletEllipse*>(object)) return PPTXHelper::AddEllipse(part, l, t, r, b);
    if (auto* triangle = dynamic_cast<QuilletTriangle*>(object)) {
        XMLTag* shape = PPTXHelper::AddTriangle(part, l, t, r, b);
        PPTXHelper::SetTriangleApexRatio(shape, triangle->GetApexRatio());
        return shape;
    }
    if (auto* polygon = dynamic_cast<QuilletPolygon*>(object)) {
        XMLTag* shape = PPTXHelper::AddPolygon(part, l, t, r, b, polygon->GetSides());
        if (!shape) noteNotCarried(part, "unsupported polygon");
        return shape;
    }
    if (dynamic_cast<QuilletParallelogram*>(object)) {
        XMLTag* shape = PPTXHelper::DoAddShape(part, String::literal(u"parallelogram").get(), l, t, r, b);
        carryPresetGuides(shape, object, r - l, b - t, part);
        return shape;
    }
    if (dynamic_cast<TessaryTable*>(object)) {
        noteNotCarried(part, "table");
        return nullptr;
    }
    if (dynamic_cast<TessaryChartBase*>(object)) {
        noteNotCarried(part, "chart");
        return nullptr;
    }
    if (dynamic_cast<TessaryDiagram*>(object)) {
        noteNotCarried(part, "diagram");
        return nullptr;
    }
    if (auto* complex = dynamic_cast<TessaryComplexShape*>(object)) {
        const String* preset = complex->GetPresetShapeType();
        if (preset && preset->length() > 0) {
            XMLTag* shape = PPTXHelper::DoAddShape(part, preset, l, t, r, b);
            carryPresetGuides(shape, object, r - l, b - t, part);
            return shape;
        }
        // A shape drawn by its own path keeps its place and text as a rectangle.
        noteNotCarried(part, "custom shape outline");
        return PPTXHelper::AddRectangle(part, l, t, r, b);
    }
    noteNotCarried(part, "other drawing object");
    return nullptr;
}

bool documentHasCharacters(Document1* document);

// On a notes page the body placeholder already holds the notes object's text (notesObject), and
// the slide image and empty placeholders are the page's own furniture: what is carried besides is
// every other object that holds text or a picture.
struct NotesPageObjects {
    const TessaryGraphicObjectBase* notesObject = nullptr;
};

bool isNotesPageContent(TessaryGraphicObjectBase* object, const NotesPageObjects& notes) {
    if (object == notes.notesObject) return false;
    if (dynamic_cast<TessaryImage*>(object)) return true;
    Ref<TessaryDocumentObject> text = object->GetEmbeddedText(false);
    return text && documentHasCharacters(text->GetDocument());
}

// placeholderGroup is the group whose boxes are the slide's own, which keep their placeholder
// kind: the slide's top level, or the page drawing's own group of a slide read from slide-show
// records; a box of any other group, or of a notes page, is no placeholder of the slide.
void carryObjects(TessaryObjectGroup* group, PPTXSlideBase* part, uint32_t depth,
                  const NotesPageObjects* notes = nullptr, const TessaryObjectGroup* placeholderGroup = nullptr) {
    if (!group) return;
    for (const Ref<TessaryObjectBase>& member : group->GetSubObjects()) {
        if (auto* inner = dynamic_cast<TessaryObjectGroup*>(member.get())) {
            // Members keep their places on the slide; the grouping itself is not written. A slide
            // show's notes page holds its objects in the drawing's group, which is no group of the
            // speaker's.
            if (depth > (notes ? 1u : 0u)) noteNotCarried(part, "group");
            if (depth < kMaxSavedGroupDepth) carryObjects(inner, part, depth + 1, notes, placeholderGroup);
            continue;
        }
        auto* object = dynamic_cast<TessaryGraphicObjectBase*>(member.get());
        if (!object) continue;
        if (notes && !isNotesPageContent(object, *notes)) continue;
        if (object->m_bBackground_) {
            noteNotCarried(part, "master or layout shape");
            continue;
        }
        // The drawing's background shape is the page's background, carried as that.
        if (IsDrawingBackgroundShape(object)) continue;
        XMLTag* shape = addObjectShape(part, object);
        if (!shape) continue;
        const bool picture = dynamic_cast<TessaryImage*>(object) != nullptr;
        if (!picture) carryFill(shape, object, part);
        if (!picture || object->GetLineStyle()->GetHasLine()) carryLine(shape, object);
        const bool placeholder = !picture && !notes && group == placeholderGroup &&
                                 PPTXHelper::IsSlidePlaceholderKind(object->GetShapeType());
        if (placeholder) PPTXHelper::SetShapePlaceholder(part, shape, object->GetShapeType());
        carryTransformAndText(shape, object, !picture, placeholder);
        if (!object->m_pXMLShapeTag) object->m_pXMLShapeTag = shape;
    }
}

void carryBackground(Slide* slide, PPTXSlideBase* part) {
    // A slide that follows its master's background gets that as its own: the new package's one
    // master is not the slide's, and a slide show's masters may differ in their backgrounds.
    TessaryFillStyle* background = slide->m_pBackground.get();
    SlideBase* master = slide->GetMasterSlide();
    // A layout's master at most: the chain is never longer in a sound document.
    for (int step = 0; !background && master && step < 2; ++step, master = master->GetMasterSlide())
        background = master->m_pBackground.get();
    if (!background) return;
    switch (background->GetFillType()) {
        case kTessaryFillSolid: PPTXHelper::SetSlideBackgroundColor(part, background->GetColor_()); break;
        case kTessaryFillPicture:
            if (background->GetImage()) PPTXHelper::SetSlideBackgroundImage(part, background->GetImage());
            break;
        case kTessaryFillNone: break;
        default: noteNotCarried(part, "gradient or pattern background"); break;
    }
}

XMLTag* notesBodyShape(PPTXSlideBase* notes) {
    XMLTag* root = notes ? notes->GetRootTag() : nullptr;
    XMLTag* tree = root ? root->FindSubTag(String::literal(u"p:cSld").get(), 0) : nullptr;
    tree = tree ? tree->FindSubTag(String::literal(u"p:spTree").get(), 0) : nullptr;
    for (uint32_t i = 0; tree && i < tree->GetSubTagCount(); ++i) {
        XMLTag* shape = tree->GetSubTag(i);
        if (shape->NameView() != u"p:sp") continue;
        XMLTag* placeholder = OpenXMLHelper::GetShapePlaceholderTag(shape);
        Ref<String> type =
            placeholder ? placeholder->GetUnquotedAttributeValue(String::literal(u"type").get()) : nullptr;
        if (type && type->view() == u"body") return shape;
    }
    return nullptr;
}

bool documentHasText(Document1* document) {
    Section1* section = document ? document->GetSection(0) : nullptr;
    return section && section->GetObjectCount() > 0;
}

bool documentHasCharacters(Document1* document) {
    Ref<String> text =
        document && document->GetDocumentContent() ? document->GetDocumentContent()->GetText(false) : nullptr;
    return text && text->view().find_first_not_of(u"\r\n\v") != std::u16string_view::npos;
}

// The first object of the group, at any depth, whose text says something.
TessaryGraphicObjectBase* firstObjectWithCharacters(TessaryObjectGroup* group, uint32_t depth) {
    for (const Ref<TessaryObjectBase>& object : group->GetSubObjects()) {
        if (auto* inner = dynamic_cast<TessaryObjectGroup*>(object.get())) {
            if (depth >= kMaxSavedGroupDepth) continue;
            if (TessaryGraphicObjectBase* found = firstObjectWithCharacters(inner, depth + 1)) return found;
            continue;
        }
        auto* shape = dynamic_cast<TessaryGraphicObjectBase*>(object.get());
        Ref<TessaryDocumentObject> text = shape ? shape->GetEmbeddedText(false) : nullptr;
        if (text && documentHasCharacters(text->GetDocument())) return shape;
    }
    return nullptr;
}

// The notes' text is the document the notes keep when it says something, else that of the first
// object of the notes page that does, at any depth of its groups. The page's first top-level
// object with text is not enough: a slide show's notes page holds its objects in the drawing's
// group, and its slide image placeholder carries an empty paragraph before the notes body.
void carryNotes(Slide* slide, PPTXSlideBase* part) {
    SlideNotes* notes = slide->m_pSlideNotes.get();
    if (!notes) return;
    SlideBase* page = notes->GetNotesSlide();
    TessaryGraphicObjectBase* source =
        page && page->m_pTopLevelObjects ? firstObjectWithCharacters(page->m_pTopLevelObjects.get(), 0) : nullptr;
    Document1* document = documentHasCharacters(notes->m_pNotesDocument.get()) ? notes->m_pNotesDocument.get()
                          : source ? source->GetEmbeddedText(false)->GetDocument()
                                   : notes->GetNotesDocument();
    if (!documentHasText(document)) return;
    PPTXSlideBase* notesPart = PPTXModifier::AddSlideNotes(part);
    if (XMLTag* body = notesBodyShape(notesPart)) {
        PPTXModifier::SetShapeText(body, document);
        // A new notes master has no body placeholder to lend the body its place and outline, and a
        // placeholder that inherits neither is no shape to a reader: it gets its own.
        if (source) {
            double l = 0, t = 0, r = 0, b = 0;
            source->GetExtent(&l, &t, &r, &b);
            PPTXHelper::SetShapeExtent(body, l, t, r - l, b - t);
            XMLTag* properties = body->FindSubTag(String::literal(u"p:spPr").get(), 0);
            if (properties && !properties->FindSubTag(String::literal(u"a:prstGeom").get(), 0) &&
                !properties->FindSubTag(String::literal(u"a:custGeom").get(), 0)) {
                // After the transform, the properties' only child so far.
                XMLTag* geometry = properties->CreateSubTag(String::literal(u"a:prstGeom").get(), false);
                geometry->SetAttribute(String::literal(u"prst").get(), String::literal(u"rect").get());
                geometry->CreateSubTag(String::literal(u"a:avLst").get(), false);
            }
        }
    }
    // The notes page's other text boxes and pictures keep their places on the new page.
    if (page && page->m_pTopLevelObjects) {
        const NotesPageObjects others{source};
        carryObjects(page->m_pTopLevelObjects.get(), notesPart, 0, &others);
    }
    if (page && !page->m_pPPTXSlideBase) page->m_pPPTXSlideBase = notesPart;
}

// Notes typed into a slide of the kept package that follows no master in the model (a new
// deck's slides) make no notes page there, so nothing carried them into the package and they were
// lost at the save. They are written into the slide's notes part, made when missing. Notes a slide
// has no page for and no text in are left as the package holds them: the model does not load
// every notes page, so an absent page is no sign of absent notes.
void carryNotesWithoutAPage(PresentationDocument* document) {
    for (uint32_t i = 0; i < document->GetSlideCount(); ++i) {
        Slide* slide = document->FindSlideByIndex(i);
        SlideNotes* notes = slide ? slide->m_pSlideNotes.get() : nullptr;
        auto* part = slide ? dynamic_cast<PPTXSlide*>(slide->m_pPPTXSlideBase) : nullptr;
        if (!notes || notes->GetNotesSlide() || !part || !documentHasText(notes->m_pNotesDocument.get())) continue;
        Ref<PPTXNotesSlide> existing = part->GetPPTXNotesSlide();
        XMLTag* body = existing ? notesBodyShape(existing.get()) : nullptr;
        if (body) PPTXModifier::SetShapeText(body, notes->m_pNotesDocument.get());
        else if (!existing) carryNotes(slide, part);
    }
}

}  // namespace

void SetupPPTXPresentationFromPresentation(PresentationDocument* document, PPTXPresentation* pptxPresentation) {
    if (!document || !pptxPresentation) return;
    // The slide size first: every position written below is read against it.
    if (XMLTag* root =
            pptxPresentation->m_pPresentationXML_ ? pptxPresentation->m_pPresentationXML_->GetRootTag() : nullptr) {
        if (XMLTag* size = root->FindSubTag(String::literal(u"p:sldSz").get(), 0)) {
            auto emu = [](double inches) {
                // The schema allows 914400 to 51206400.
                const double clamped = std::isfinite(inches) ? std::fmin(std::fmax(inches, 1.0), 56.0) : 10.0;
                return String::create(format::PrintfU16("%d", int32_t(std::lround(clamped * 914400.0))));
            };
            size->SetAttribute(String::literal(u"cx").get(), emu(document->m_slideWidth).get());
            size->SetAttribute(String::literal(u"cy").get(), emu(document->m_slideHeight).get());
            size->DeleteAttributeByName(String::literal(u"type").get());
        }
    }
    for (uint32_t i = 0; i < document->GetSlideCount(); ++i) {
        Slide* slide = document->FindSlideByIndex(i);
        PPTXSlide* part = pptxPresentation->NewSlide(i);
        if (!slide || !part) continue;
        SetupPPTXSlideFromSlide(slide, part);
        // Later edits of the slide reach the package it is now saved in.
        if (!slide->m_pPPTXSlideBase) slide->m_pPPTXSlideBase = part;
    }
}

void SetupPPTXSlideFromSlide(Slide* slide, PPTXSlide* pptxSlide) {
    if (!slide || !pptxSlide) return;
    if (slide->GetHidden()) PPTXHelper::SetSlideHidden(pptxSlide, true);
    if (slide->GetHideBackgroundGraphics()) PPTXHelper::SetSlideHideBackgroundGraphics(pptxSlide, true);
    carryBackground(slide, pptxSlide);
    TessaryObjectGroup* placeholderGroup = slide->m_pContainer && slide->GetFirstTopLevelGroup()
                                               ? slide->GetFirstTopLevelGroup()
                                               : slide->m_pTopLevelObjects.get();
    carryObjects(slide->m_pTopLevelObjects.get(), pptxSlide, 0, nullptr, placeholderGroup);
    carryNotes(slide, pptxSlide);
    // A plain cut is what a slide without a transition does: nothing of it is left behind.
    if (Transition* transition = slide->GetTransition();
        transition && (transition->GetEffect() != Transition::kTransitionCut || transition->GetThruBlack()))
        noteNotCarried(pptxSlide, "transition");
    AnimationTimeline* timeline = slide->GetMainAnimationTimeline();
    if ((timeline && timeline->GetAnimations() && timeline->GetAnimations()->count() > 0) ||
        (slide->GetTriggeredAnimationTimelines() && slide->GetTriggeredAnimationTimelines()->count() > 0))
        noteNotCarried(pptxSlide, "animation");
}

bool PresentationToPPTXFile(PresentationDocument* document, const String* path, ErrorOb* error,
                            PresentationUIInfo* info) {
    bool written = false;
    try {
        if (!document || !path) return false;
        PPTXDocument* package = packageToSave(document);
        package->SetPresentationContentTypeForExtension(savedExtension(path->view()));
        written = package->m_pCompoundFile ? PresentationToEncryptedPPTXFile(document, path, error, info)
                                           : package->SaveToFile(path);
        if (written) markSavedClean(document, info);
    } catch (const std::exception&) {
    }
    return written;
}

Ref<Data> PresentationToPPTXData(PresentationDocument* document, ErrorOb* error, PresentationUIInfo* info) {
    Ref<Data> data;
    try {
        if (!document) return nullptr;
        PPTXDocument* package = packageToSave(document);
        data =
            package->m_pCompoundFile ? PresentationToEncryptedPPTXData(document, error, info) : package->SaveToData();
        if (data) markSavedClean(document, info);
    } catch (const std::exception&) {
    }
    return data;
}

bool PresentationToEncryptedPPTXFile(PresentationDocument* document, const String* path, ErrorOb* error,
                                     PresentationUIInfo* info) {
    try {
        PPTXDocument* package = document ? document->m_pPPTXDocument.get() : nullptr;
        CompoundFile* sealed =
            OpenXMLReaderWriter::SealPackageIntoCompoundFile(package, info ? info->m_psPassword.get() : nullptr);
        return sealed && path && CompoundFileHelper::WriteCompoundFile(path, sealed, error);
    } catch (const std::exception&) {
    }
    return false;
}

Ref<Data> PresentationToEncryptedPPTXData(PresentationDocument* document, ErrorOb* error, PresentationUIInfo* info) {
    try {
        PPTXDocument* package = document ? document->m_pPPTXDocument.get() : nullptr;
        CompoundFile* sealed =
            OpenXMLReaderWriter::SealPackageIntoCompoundFile(package, info ? info->m_psPassword.get() : nullptr);
        if (sealed) return CompoundFileHelper::WriteCompoundFileToData(sealed, error);
    } catch (const std::exception&) {
    }
    return nullptr;
}

}  // namespace tsr::PPTXReaderWriter
