#include "engine/richtext/undo/DocPackageParagraphsSnapshot.h"

#include <string_view>

#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/formats/docx/DOCXRun.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphObject.h"

namespace tsr {

namespace {

struct LinkedPackageParagraph {
    Paragraph1* paragraph;
    DOCXParagraph* docx;
};

// The model paragraphs of [start, end] of the main text with their package paragraphs; empty for a
// document without a package or when one of them has none.
std::vector<LinkedPackageParagraph> packageParagraphsOfRange(Document1* document, DocumentPosition* start,
                                                             DocumentPosition* end) {
    std::vector<LinkedPackageParagraph> linked;
    DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
    if (!content || !start || !end || document->m_pDOCDocument || !document->GetDOCXDocument()) return linked;
    start->ClearCache();
    end->ClearCache();
    Paragraph1* first = nullptr;
    Paragraph1* last = nullptr;
    content->GetParagraphsOfRange(start, end, &first, &last);
    for (Paragraph1* paragraph = first; paragraph; paragraph = paragraph->GetNextParagraph()) {
        auto* docx = cast<DOCXParagraph>(paragraph->GetDOCXDocumentObject());
        if (!docx) return {};
        linked.push_back({paragraph, docx});
        if (paragraph == last) break;
    }
    return linked;
}

// Elements whose parts (media, notes, comments, link targets) an edit changes beside the main
// document: putting an older element back could name what is no longer there.
bool holdsOtherPartsReferences(const XMLTag* element) {
    if (!element) return false;
    const std::u16string_view name = element->NameView();
    const std::u16string_view local =
        name.substr(name.find(u':') == std::u16string_view::npos ? 0 : name.find(u':') + 1);
    for (std::u16string_view kept : {u"drawing", u"pict", u"object", u"footnoteReference", u"endnoteReference",
                                     u"commentReference", u"commentRangeStart", u"commentRangeEnd"})
        if (local == kept) return true;
    for (XMLAttribute* attribute : element->m_pAttributes)
        if (attribute->NameView().substr(0, 2) == u"r:") return true;
    for (XMLTag* child : element->m_pSubTags)
        if (holdsOtherPartsReferences(child)) return true;
    return false;
}

// The package object at the offset that stands where a model object's link did: a run starting
// there (also inside a link or field), else a direct child starting there, with the same element
// name.
DOCXParagraphObject* packageObjectLike(DOCXParagraph* paragraph, uint32_t offset, std::u16string_view name) {
    auto named = [&name](DOCXParagraphObject* object) {
        return object && object->m_pXMLContainerTag && object->m_pXMLContainerTag->NameView() == name;
    };
    uint32_t start = 0;
    if (DOCXRun* run = paragraph->GetRunAtOffset(offset, &start); run && start == offset && named(run)) return run;
    for (uint32_t i = 0, at = 0; i < paragraph->GetObjectCount(); ++i) {
        DOCXParagraphObject* object = paragraph->GetParagraphObject(i);
        if (at == offset && named(object)) return object;
        at += object->GetGlyphLength();
        if (at > offset) break;
    }
    return nullptr;
}

}  // namespace

void DocPackageParagraphsSnapshot::Take(Document1* document, DocumentPosition* start, DocumentPosition* end) {
    m_saved.clear();
    DOCXParagraph* previous = nullptr;
    for (const LinkedPackageParagraph& linked : packageParagraphsOfRange(document, start, end)) {
        if (linked.docx == previous) continue;
        previous = linked.docx;
        XMLTag* element = linked.docx->m_pXMLContainerTag.get();
        if (!element) {
            m_saved.clear();
            return;
        }
        m_saved.push_back(
            {WeakRef<DOCXDocumentObjectContainer>(linked.docx->GetDocumentObjectContainer()), element->copy()});
    }
}

void DocPackageParagraphsSnapshot::Restore(Document1* document, DocumentPosition* start, DocumentPosition* end) const {
    if (m_saved.empty()) return;
    const std::vector<LinkedPackageParagraph> linked = packageParagraphsOfRange(document, start, end);
    std::vector<DOCXParagraph*> live;
    for (const LinkedPackageParagraph& each : linked)
        if (live.empty() || live.back() != each.docx) live.push_back(each.docx);
    if (live.size() != m_saved.size()) return;
    for (size_t i = 0; i < live.size(); ++i) {
        if (m_saved[i].container.lock().get() != live[i]->GetDocumentObjectContainer()) return;
        if (holdsOtherPartsReferences(m_saved[i].element.get()) ||
            holdsOtherPartsReferences(live[i]->m_pXMLContainerTag.get()))
            return;
    }
    // The model's links into the paragraphs, as offsets and element names, to be found again.
    struct Link {
        ParagraphObject* object;
        DOCXParagraph* docx;
        uint32_t offset;
        std::u16string name;
    };
    std::vector<Link> links;
    for (const LinkedPackageParagraph& each : linked) {
        for (uint32_t i = 0; i < each.paragraph->BaseChildObject1::GetObjectCount(); ++i) {
            auto* object = cast<ParagraphObject>(each.paragraph->BaseChildObject1::GetObject(i));
            DOCXParagraphObject* target = object ? object->GetDOCXParagraphObject() : nullptr;
            if (!target) continue;
            // The model gives the place: after the restore the package agrees with it again.
            const uint32_t offset = object->GetGlyphOffset() - each.paragraph->GetGlyphOffset();
            links.push_back({object, each.docx, offset,
                             target->m_pXMLContainerTag ? std::u16string(target->m_pXMLContainerTag->NameView())
                                                        : std::u16string()});
        }
    }
    for (size_t i = 0; i < live.size(); ++i) {
        live[i]->RestoreElement(m_saved[i].element.get());
        live[i]->SetupParagraphObjects();
    }
    for (const Link& link : links)
        link.object->SetDOCXParagraphObject(packageObjectLike(link.docx, link.offset, link.name));
}

}  // namespace tsr
