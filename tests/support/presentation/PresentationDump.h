#pragma once
// A presentation as text, for tests that compare what a sequence of edits or a reader built with
// an expected dump: the slide size and default background, then the masters and the slides in
// order. Each page gives its kind, the page its master link names, its flags, its own background
// and its notes (the notes page with its objects, and the notes text); each drawing object its
// class, extent, flips, shape type and the attributes of its kind, indented by its depth in the
// page's groups. Numbers are printed with at most four decimals. Dumping changes nothing: the notes
// text of a page whose notes keep no document is read from the notes page's body shape without
// being kept.
//
//   presentation size=10x7.5 default-background=none
//   master 0 MasterSlide master=none hide-background-graphics=0 background=solid:336699FF
//   slide 0 Slide master=master 0 hidden=1 hide-background-graphics=0 background=none
//     QuilletRectangle 2,1-4,3 flip=HV type=0
//     TessaryObjectGroup 0,0-6,6 control=0
//       QuilletPolygon 5,5-6,6 type=0 sides=6
//     notes page=NotesSlide master=notes of master 0 text="Speaker notes\r"
//       TessaryObjectGroup ...
#include <cstdio>
#include <string>

#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/objects/TessaryTable.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "engine/presentation/SlideNotes.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "tests/support/richtext/TreeDump.h"

namespace tsr::testing {

inline std::string presentationDumpNumber(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f", value);
    std::string text = buffer;
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text == "-0" ? "0" : text;
}

inline const char* presentationPageKind(const SlideBase* page) {
    if (cast<const Slide>(page)) return "Slide";
    if (cast<const MasterSlide>(page)) return "MasterSlide";
    if (cast<const LayoutSlide>(page)) return "LayoutSlide";
    if (cast<const NotesMasterSlide>(page)) return "NotesMasterSlide";
    if (cast<const NotesSlide>(page)) return "NotesSlide";
    if (cast<const MasterSlideBase>(page)) return "MasterSlideBase";
    return "SlideBase";
}

// A page by its place in the document: in the master or slide list, or as the notes page of a
// page there; "unlisted" for any other page.
inline std::string presentationPageName(PresentationDocument* document, const SlideBase* page) {
    if (!page) return "none";
    if (document) {
        if (int32_t index = document->FindMasterSlideIndex(page); index >= 0) return "master " + std::to_string(index);
        if (int32_t index = document->FindSlideIndex(page); index >= 0) return "slide " + std::to_string(index);
        for (const auto& master : document->GetMasterSlides())
            if (master->m_pSlideNotes && master->m_pSlideNotes->GetNotesSlide() == page)
                return "notes of " + presentationPageName(document, master.get());
        for (const auto& slide : document->GetSlides())
            if (slide->m_pSlideNotes && slide->m_pSlideNotes->GetNotesSlide() == page)
                return "notes of " + presentationPageName(document, slide.get());
    }
    return "unlisted";
}

inline std::string presentationFillDump(const TessaryFillStyle* fill) {
    if (!fill) return "none";
    char colour[16];
    std::snprintf(colour, sizeof colour, "%08X", static_cast<unsigned>(fill->GetColor_()));
    switch (fill->GetFillType()) {
        case kTessaryFillNone: return "empty";
        case kTessaryFillSolid: return std::string("solid:") + colour;
        case kTessaryFillPicture: return "picture";
        case kTessaryFillGradient: return "gradient";
        case kTessaryFillPattern: return "pattern";
        default: return "type " + std::to_string(fill->GetFillType());
    }
}

inline std::string presentationDocumentText(Document1* document) {
    if (!document || !document->GetDocumentContent()) return "none";
    Ref<String> text = document->GetDocumentContent()->GetText(false);
    return "\"" + richtext::escapeForDump(text ? text->view() : std::u16string_view()) + "\"";
}

inline const char* presentationObjectClass(const TessaryObjectBase* object) {
    if (cast<const TessaryObjectGroup>(object)) return "TessaryObjectGroup";
    if (cast<const TessaryLine>(object)) return "TessaryLine";
    if (cast<const QuilletRectangle>(object)) return "QuilletRectangle";
    if (cast<const QuilletEllipse>(object)) return "QuilletEllipse";
    if (cast<const QuilletTriangle>(object)) return "QuilletTriangle";
    if (cast<const QuilletPolygon>(object)) return "QuilletPolygon";
    if (cast<const QuilletParallelogram>(object)) return "QuilletParallelogram";
    if (cast<const TessaryImage>(object)) return "TessaryImage";
    if (cast<const TessaryComplexShape>(object)) return "TessaryComplexShape";
    if (cast<const TessaryTable>(object)) return "TessaryTable";
    if (cast<const TessaryDocumentObject>(object)) return "TessaryDocumentObject";
    if (cast<const TessaryGraphicObjectBase>(object)) return "TessaryGraphicObjectBase";
    return "TessaryObjectBase";
}

inline void dumpPresentationObject(std::string& out, TessaryObjectBase* object, uint32_t depth) {
    out.append(2 * (depth + 1), ' ');
    if (!object) {
        out += "none\n";
        return;
    }
    double left = 0, top = 0, right = 0, bottom = 0;
    object->GetExtent(&left, &top, &right, &bottom);
    out += presentationObjectClass(object);
    out += " " + presentationDumpNumber(left) + "," + presentationDumpNumber(top) + "-" +
           presentationDumpNumber(right) + "," + presentationDumpNumber(bottom);
    if (object->GetFlipX() || object->GetFlipY())
        out += std::string(" flip=") + (object->GetFlipX() ? "H" : "") + (object->GetFlipY() ? "V" : "");
    if (auto* group = cast<TessaryObjectGroup>(object)) {
        out += " control=" + std::to_string(group->m_bControlGroup) + "\n";
        for (const auto& member : group->m_pSubObjects) dumpPresentationObject(out, member.get(), depth + 1);
        return;
    }
    if (auto* shape = cast<TessaryGraphicObjectBase>(object)) out += " type=" + std::to_string(shape->GetShapeType());
    if (auto* polygon = cast<QuilletPolygon>(object)) out += " sides=" + std::to_string(polygon->GetSides());
    if (auto* triangle = cast<QuilletTriangle>(object))
        out += " apex=" + presentationDumpNumber(triangle->GetApexRatio());
    if (auto* shape = cast<TessaryComplexShape>(object)) {
        const String* preset = shape->GetPresetShapeType();
        out += " preset=" + (preset ? preset->toUTF8() : std::string("none"));
    }
    out += "\n";
}

inline void dumpPresentationPageObjects(std::string& out, SlideBase* page, uint32_t depth) {
    for (uint32_t i = 0; i < page->GetObjectCount(); ++i) dumpPresentationObject(out, page->GetObjectAtIndex(i), depth);
}

// The text the notes answer, without keeping what the body shape gives.
inline Document1* presentationNotesText(SlideNotes* notes) {
    if (notes->m_pNotesDocument) return notes->m_pNotesDocument.get();
    SlideBase* page = notes->GetNotesSlide();
    TessaryGraphicObjectBase* body = page ? page->GetBodyShape() : nullptr;
    return body ? body->GetEmbeddedText(false)->GetDocument() : nullptr;
}

inline void dumpPresentationPage(std::string& out, PresentationDocument* document, const std::string& role,
                                 SlideBase* page) {
    out +=
        role + " " + presentationPageKind(page) + " master=" + presentationPageName(document, page->GetMasterSlide());
    if (auto* slide = cast<Slide>(page)) out += " hidden=" + std::to_string(slide->GetHidden());
    out += " hide-background-graphics=" + std::to_string(page->GetHideBackgroundGraphics());
    out += " background=" + presentationFillDump(page->m_pBackground.get()) + "\n";
    dumpPresentationPageObjects(out, page, 0);
    if (SlideNotes* notes = page->m_pSlideNotes.get()) {
        SlideBase* notesPage = notes->GetNotesSlide();
        out += "  notes page=" + std::string(notesPage ? presentationPageKind(notesPage) : "none");
        if (notesPage) out += " master=" + presentationPageName(document, notesPage->GetMasterSlide());
        out += " text=" + presentationDocumentText(presentationNotesText(notes)) + "\n";
        if (notesPage) dumpPresentationPageObjects(out, notesPage, 1);
    }
}

inline std::string dumpPresentation(PresentationDocument* document) {
    std::string out = "presentation size=" + presentationDumpNumber(document->m_slideWidth) + "x" +
                      presentationDumpNumber(document->m_slideHeight) +
                      " default-background=" + presentationFillDump(document->GetDefaultBackground()) + "\n";
    for (uint32_t i = 0; i < document->GetMasterSlideCount(); ++i)
        dumpPresentationPage(out, document, "master " + std::to_string(i), document->FindMasterSlideByIndex(i));
    for (uint32_t i = 0; i < document->GetSlideCount(); ++i)
        dumpPresentationPage(out, document, "slide " + std::to_string(i), document->FindSlideByIndex(i));
    return out;
}

}  // namespace tsr::testing
