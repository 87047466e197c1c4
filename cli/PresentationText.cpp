/*
 * Turns a presentation into plain text for a sink, and sums up its slides as printed counts. For
 * text, Write goes through the slides in order, writeObjectText descends from each object to the
 * documents inside it, and writeDocumentParagraphs cuts those into lines once documentTextOnSlide
 * has filled in the slide's number and date. A false from the caller's sink travels back up
 * through these calls and ends the writing. The counts come from a separate pass that shares only
 * the choice of a slide's own objects.
 */
#include "cli/PresentationText.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/objects/TessaryTable.h"
#include "engine/formats/pptx/PPTXDocument.h"
#include "engine/formats/pptx/PPTXHelper_OwnObjects.h"
#include "engine/formats/pptx/PPTXPresentation.h"
#include "engine/formats/pptx/PPTXSlideBase.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLReaderWriter_Diagrams.h"
#include "engine/presentation/AnimationTimeline.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/PresentationHelper.h"
#include "engine/presentation/SlideBase.h"
#include "engine/presentation/SlideNotes.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "platform/foundation/Utf.h"

namespace tsr::PresentationText {

namespace {

// --- what a slide holds ---------------------------------------------------------------------

// The document's text, paragraphs ended by "\r"; its slide-number fields the slide's number where
// one is given, its date fields the slide's date where one is given, else the text their writer
// left.
Ref<String> documentTextOnSlide(Document1* document, uint32_t slideNumber, std::u16string_view slideDate = {}) {
    DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
    if (!content) return nullptr;
    // Without a field to replace, the content's own text serves. A slideNumber of 0 means that
    // none was given; a date, once given, takes the long way even where the document has no date
    // field.
    if ((!slideNumber || !PresentationHelper::HoldsSlideNumberField(document)) && slideDate.empty())
        return content->GetText(false);
    Ref<MutableString> text = MutableString::create();
    // Only section 0 is read on this path. On slide 3, a paragraph made of the run "Page " and a
    // number field becomes "Page 3\r", and writeDocumentParagraphs later splits on that "\r".
    Section1* section = document->GetSection(0);
    for (uint32_t p = 0; section && p < section->GetObjectCount(); ++p) {
        BaseChildObject1* paragraph = section->GetObject(p);
        for (uint32_t r = 0; paragraph && r < paragraph->GetObjectCount(); ++r) {
            auto* run = cast<TextRun>(paragraph->GetObject(r));
            if (run && run->m_bSlideNumberField_ && slideNumber)
                text->appendString(String::fromUTF8(std::to_string(slideNumber)).get());
            else if (run && run->m_bDateTimeField_ && !slideDate.empty())
                text->appendString(String::create(std::u16string(slideDate)).get());
            else if (BaseChildObject1* object = paragraph->GetObject(r)) object->AppendText(text.get(), false);
        }
        text->appendCharacter(u'\r');
    }
    return text;
}

bool writeDocumentParagraphs(Document1* document, const TextSink& sink, uint32_t slideNumber,
                             std::u16string_view slideDate = {}) {
    Ref<String> text = documentTextOnSlide(document, slideNumber, slideDate);
    // No text is not a failure: false is kept for a sink that refused a line.
    if (!text) return true;
    const std::u16string_view all = text->view();
    size_t start = 0;
    // The bound is <= so that the last piece is handled like the others: when no break is left,
    // end becomes all.size() and start moves one past it, which ends the loop. "A\r\rB\r" gives
    // the pieces "A", "", "B" and "", and the two empty ones are dropped.
    while (start <= all.size()) {
        size_t end = all.find_first_of(u"\r\n\v", start);
        if (end == std::u16string_view::npos) end = all.size();
        const std::u16string_view paragraph = all.substr(start, end - start);
        if (!paragraph.empty() && !sink(utf::encodeUTF8(paragraph) + "\n")) return false;
        start = end + 1;
    }
    return true;
}

// Recurses through containers down to objects with a document of their own. The date is used for
// the object's own document and is not handed to children; the one caller that gives a date has
// already taken its shapes out of their groups. An object without embedded text counts as written.
bool writeObjectText(TessaryObjectBase* object, const TextSink& sink, uint32_t slideNumber = 0,
                     std::u16string_view slideDate = {}) {
    if (auto* group = cast<TessaryObjectGroup>(object)) {
        for (const Ref<TessaryObjectBase>& child : group->GetSubObjects())
            if (!writeObjectText(child.get(), sink, slideNumber)) return false;
        return true;
    }
    // A diagram's text is its drawing's shapes' text, as the slide shows it, else its data's.
    if (auto* diagram = cast<TessaryDiagram>(object)) {
        if (diagram->m_pShapes && diagram->m_pShapes->GetSubObjectCount() > 0)
            return writeObjectText(diagram->m_pShapes.get(), sink, slideNumber);
        for (const std::u16string& paragraph : OpenXMLReaderWriter::DiagramDataParagraphs(diagram))
            if (!sink(utf::encodeUTF8(paragraph) + "\n")) return false;
        return true;
    }
    if (auto* table = cast<TessaryTable>(object)) {
        for (uint32_t r = 0; r < table->GetRowCount(); ++r) {
            TessaryRow* row = table->GetRow(r);
            for (uint32_t c = 0; row && c < row->GetCellCount(); ++c) {
                TessaryCell* cell = row->GetCell(c);
                if (cell && cell->GetRectangle() && !writeObjectText(cell->GetRectangle(), sink, slideNumber))
                    return false;
            }
        }
        return true;
    }
    auto* graphic = cast<TessaryGraphicObjectBase>(object);
    Ref<TessaryDocumentObject> text = graphic ? graphic->GetEmbeddedText(false) : nullptr;
    return !text || writeDocumentParagraphs(text->GetDocument(), sink, slideNumber, slideDate);
}

// The text of the master's date and slide-number placeholders as the slide shows them, in the
// master's order: each field the slide's date or number, the rest as the master holds it.
bool writeMasterSlideNumber(Slide* slide, const TextSink& sink) {
    const uint32_t number = PresentationHelper::SlideNumberOf(slide);
    const bool showsNumber = PresentationHelper::ShowsMasterSlideNumber(slide);
    const std::u16string date = PresentationHelper::SlideDateText(slide);
    SlideBase* master = showsNumber || !date.empty() ? slide->GetMasterSlide() : nullptr;
    if (!master || !master->m_pTopLevelObjects) return true;
    std::vector<TessaryObjectBase*> objects;
    for (const Ref<TessaryObjectBase>& object : master->m_pTopLevelObjects->GetSubObjects())
        objects.push_back(object.get());
    // The list grows while it is walked: a group's children are put at its end and reached later,
    // so groups inside groups are opened without recursion. The index stays valid when push_back
    // moves the vector's storage, which an iterator would not.
    for (size_t i = 0; i < objects.size(); ++i) {
        if (auto* group = cast<TessaryObjectGroup>(objects[i])) {
            for (const Ref<TessaryObjectBase>& child : group->GetSubObjects()) objects.push_back(child.get());
            continue;
        }
        auto* shape = cast<TessaryGraphicObjectBase>(objects[i]);
        if (shape && showsNumber && PresentationHelper::IsMasterSlideNumberPlaceholder(shape) &&
            !writeObjectText(shape, sink, number))
            return false;
        // The number goes along with the date, so that a slide-number field inside the date
        // placeholder is replaced as well.
        if (shape && !date.empty() && PresentationHelper::IsMasterDatePlaceholder(shape) &&
            !writeObjectText(shape, sink, number, date))
            return false;
    }
    return true;
}

}  // namespace

bool Write(PresentationDocument* presentation, const TextSink& sink) {
    const uint32_t count = presentation->GetSlideCount();
    for (uint32_t i = 0; i < count; ++i) {
        Slide* slide = presentation->FindSlideByIndex(i);
        if (i > 0 && !sink("\n")) return false;
        // The heading counts places in the deck from 1, while number fields take SlideNumberOf, so
        // the two come from different sources. Hidden slides are written like the others.
        if (!sink("Slide " + std::to_string(i + 1) + "\n")) return false;
        // The slide's own fields show its number too.
        const uint32_t number = PresentationHelper::SlideNumberOf(slide);
        for (TessaryObjectBase* object : PPTXHelper::OwnObjectsOfPage(slide))
            if (!writeObjectText(object, sink, number)) return false;
        if (!writeMasterSlideNumber(slide, sink)) return false;
        SlideBase* notes = slide->m_pSlideNotes ? slide->m_pSlideNotes->GetNotesSlide() : nullptr;
        if (!notes) continue;
        std::string notesText;
        // Notes are gathered first because the "Notes" heading may only be written when text
        // follows it. This sink never refuses, so the result of writeObjectText can be ignored
        // below; the caller's sink then gets all the lines in one piece. No slide number is
        // passed, so fields on the notes page keep the text they hold.
        const TextSink gather = [&](const std::string& line) {
            notesText += line;
            return true;
        };
        for (TessaryObjectBase* object : PPTXHelper::OwnObjectsOfPage(notes)) writeObjectText(object, gather);
        if (!notesText.empty() && (!sink("Notes\n") || !sink(notesText))) return false;
    }
    return true;
}

namespace {

struct ObjectCounts {
    uint32_t pictures = 0;
    uint32_t shapes = 0;
};

// A group is not counted itself, only what it holds: two images and a text box in a group add 2
// pictures and 1 shape. A table or diagram has no branch of its own and counts as one shape,
// whatever is inside it.
void countObject(TessaryObjectBase* object, ObjectCounts& counts) {
    if (auto* group = cast<TessaryObjectGroup>(object)) {
        for (const Ref<TessaryObjectBase>& child : group->GetSubObjects()) countObject(child.get(), counts);
    } else if (cast<TessaryImage>(object)) {
        ++counts.pictures;
    } else if (auto* graphic = cast<TessaryGraphicObjectBase>(object); graphic && IsDrawingBackgroundShape(graphic)) {
        // The page's background, not one of its shapes.
    } else if (object) {
        ++counts.shapes;
    }
}

}  // namespace

// A short fwrite makes the sink return false, which stops the writing there. The stream is neither
// flushed nor closed here, so bytes may still be in its buffer when this returns true.
bool Write(PresentationDocument* presentation, std::FILE* out) {
    return Write(presentation,
                 [&](const std::string& text) { return std::fwrite(text.data(), 1, text.size(), out) == text.size(); });
}

// Hidden slides stay in the totals: five slides of which two are hidden print as "slides: 5 (2
// hidden)", and their objects are counted too. Objects on notes pages are not.
void PrintInfo(PresentationDocument* presentation, std::FILE* out, const std::string& masterLines) {
    const uint32_t slides = presentation->GetSlideCount();
    uint32_t hidden = 0, notesPages = 0, transitions = 0, animations = 0;
    ObjectCounts counts;
    for (uint32_t i = 0; i < slides; ++i) {
        Slide* slide = presentation->FindSlideByIndex(i);
        if (slide->GetHidden()) ++hidden;
        if (slide->GetTransition()) ++transitions;
        if (AnimationTimeline* timeline = slide->GetMainAnimationTimeline())
            animations += timeline->GetAnimations() ? timeline->GetAnimations()->count() : 0;
        if (slide->m_pSlideNotes && slide->m_pSlideNotes->GetNotesSlide()) ++notesPages;
        for (TessaryObjectBase* object : PPTXHelper::OwnObjectsOfPage(slide)) countObject(object, counts);
    }
    PPTXDocument* package = presentation->m_pPPTXDocument.get();
    PPTXPresentation* parts = package ? package->GetPPTXPresentation() : nullptr;
    PPTXContentTypes* contentTypes = package ? package->GetPPTXContentTypes() : nullptr;
    std::fprintf(out, "slides: %u (%u hidden)\n", slides, hidden);
    // The given text replaces both the masters and the layouts line and is printed as it stands,
    // so it must bring its own line ends.
    if (!masterLines.empty()) {
        std::fputs(masterLines.c_str(), out);
    } else {
        std::fprintf(out, "masters: %u\n", parts ? parts->m_pSlideMasters->count() : 0);
        std::fprintf(out, "layouts: %u\n", contentTypes ? contentTypes->m_pSlideLayouts->count() : 0);
    }
    std::fprintf(out, "notes pages: %u\n", notesPages);
    std::fprintf(out, "pictures: %u\n", counts.pictures);
    std::fprintf(out, "shapes: %u\n", counts.shapes);
    std::fprintf(out, "transitions: %u\n", transitions);
    std::fprintf(out, "animations: %u\n", animations);
}

}  // namespace tsr::PresentationText
