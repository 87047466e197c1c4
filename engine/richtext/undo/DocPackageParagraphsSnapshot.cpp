#include "engine/richtext/undo/DocPackageParagraphsSnapshot.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/formats/docx/DOCXContentTypes.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/formats/docx/DOCXFieldBase.h"
#include "engine/formats/docx/DOCXRevision.h"
#include "engine/formats/docx/DOCXRun.h"
#include "engine/ooxml/Relationships.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphObject.h"
#include "engine/richtext/model/PositionStory.h"
#include "engine/richtext/model/TextRunBase.h"
#include "engine/richtext/model/Tsr_Field.h"

namespace tsr {

namespace {

struct LinkedPackageParagraph {
    Paragraph1* paragraph;
    DOCXParagraph* docx;
};

// The model paragraphs of [start, end] of the range's story with their package paragraphs; empty
// for a document without a package or when one of them has none.
std::vector<LinkedPackageParagraph> packageParagraphsOfRange(Document1* document, DocumentPosition* start,
                                                             DocumentPosition* end) {
    std::vector<LinkedPackageParagraph> linked;
    BaseChildObject1* story = storyOfPositionOr(nullptr, start);
    if (!document || !document->GetDocumentContent() || !story || !end || document->m_pDOCDocument ||
        !document->GetDOCXDocument())
        return linked;
    start->ClearCache();
    end->ClearCache();
    Paragraph1* first = nullptr;
    Paragraph1* last = nullptr;
    document->GetDocumentContent()->GetParagraphsOfRange(start, end, &first, &last);
    for (Paragraph1* paragraph = first; paragraph; paragraph = paragraph->GetNextParagraph()) {
        auto* docx = cast<DOCXParagraph>(paragraph->GetDOCXDocumentObject());
        if (!docx) return {};
        linked.push_back({paragraph, docx});
        if (paragraph == last) break;
    }
    return linked;
}

std::u16string_view localNameOf(const XMLTag* element) {
    const std::u16string_view name = element->NameView();
    return name.substr(name.find(u':') == std::u16string_view::npos ? 0 : name.find(u':') + 1);
}

// Elements whose parts (media, comments, link targets) an edit changes beside the main document,
// and whose package objects the model keeps hold of beyond its links: putting an older element
// back could name what is no longer there, and would leave the model holding the live objects.
// A hyperlink's relationship stays when the link goes (DOCXHyperlink::DeleteMedia): one the main
// document still lists may come back.
bool holdsOtherPartsReferences(const XMLTag* element, const Relationships* relationships) {
    if (!element) return false;
    const std::u16string_view local = localNameOf(element);
    for (std::u16string_view kept :
         {u"drawing", u"pict", u"object", u"commentReference", u"commentRangeStart", u"commentRangeEnd"})
        if (local == kept) return true;
    for (XMLAttribute* attribute : element->m_pAttributes) {
        if (attribute->NameView().substr(0, 2) != u"r:") continue;
        const bool listedLink = local == u"hyperlink" && attribute->NameView() == u"r:id" && relationships &&
                                relationships->FindRelationshipForID(attribute->GetUnquotedValue(false).get());
        if (!listedLink) return true;
    }
    for (XMLTag* child : element->m_pSubTags)
        if (holdsOtherPartsReferences(child, relationships)) return true;
    return false;
}

// Whether the paragraph's properties element may be swapped for another: not when it carries a
// section's properties, which name headers and footers and which the sections keep hold of.
bool propertiesMayGoBack(const XMLTag* paragraph) {
    const XMLTag* properties = paragraph ? paragraph->FindSubTag(String::literal(u"w:pPr").get(), 0) : nullptr;
    return !properties || (!properties->FindSubTag(String::literal(u"w:sectPr").get(), 0) &&
                           !holdsOtherPartsReferences(properties, nullptr));
}

// The note numbers the element's references name, in document order. A note the edit took comes
// back from undo as a new note: an older element would name the former one.
void collectNoteReferences(const XMLTag* element, std::vector<std::u16string>& references) {
    if (!element) return;
    const std::u16string_view local = localNameOf(element);
    if (local == u"footnoteReference" || local == u"endnoteReference") {
        Ref<String> id = element->GetUnquotedAttributeValue(String::literal(u"w:id").get());
        references.push_back(std::u16string(local) + u' ' + (id ? std::u16string(id->view()) : std::u16string()));
    }
    for (XMLTag* child : element->m_pSubTags) collectNoteReferences(child, references);
}

bool namesTheSameNotes(const XMLTag* saved, const XMLTag* live) {
    std::vector<std::u16string> before, now;
    collectNoteReferences(saved, before);
    collectNoteReferences(live, now);
    return before == now;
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

// The deleted runs of the list in document order, those of deletions inside other revisions and
// inside hyperlinks and simple fields too.
void collectDeletedRuns(Array* list, bool deleted, std::vector<DOCXRun*>& runs) {
    if (!list) return;
    for (const Ref<Object>& item : *list) {
        if (auto* revision = cast<DOCXRevision>(item.get())) {
            revision->Setup();
            collectDeletedRuns(revision->m_pParagraphObjects.get(), deleted || revision->m_bDelete, runs);
        } else if (auto* field = cast<DOCXFieldBase>(item.get())) {
            collectDeletedRuns(field->GetRuns(), deleted, runs);
        } else if (auto* run = cast<DOCXRun>(item.get()); run && deleted) {
            runs.push_back(run);
        }
    }
}

// The deleted run that stands for the model's hidden run of that rank among those at the offset:
// deleted text takes no glyph, so the offset alone names the first of them for each.
DOCXRun* deletedRunAt(DOCXParagraph* paragraph, uint32_t offset, uint32_t rank) {
    paragraph->SetupParagraphObjects();
    std::vector<DOCXRun*> runs;
    collectDeletedRuns(paragraph->m_pParagraphObjects.get(), false, runs);
    for (DOCXRun* run : runs)
        if (paragraph->GetParagraphObjectOffset(run) == offset && rank-- == 0) return run;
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
    // A link target is looked up among the main document's relationships only in the main text: a
    // header's part has relationships of its own, so there any link keeps the element as it is.
    const Relationships* relationships = cast<DocumentContent>(storyOfPositionOr(nullptr, start))
                                             ? document->GetDOCXDocument()->m_pMainDocumentRelationships.get()
                                             : nullptr;
    // Each paragraph takes its whole element back where it can, else its properties alone.
    std::vector<bool> whole(live.size(), true);
    for (size_t i = 0; i < live.size(); ++i) {
        if (m_saved[i].container.lock().get() != live[i]->GetDocumentObjectContainer()) return;
        const XMLTag* saved = m_saved[i].element.get();
        const XMLTag* now = live[i]->m_pXMLContainerTag.get();
        whole[i] = !holdsOtherPartsReferences(saved, relationships) && !holdsOtherPartsReferences(now, relationships) &&
                   namesTheSameNotes(saved, now);
    }
    // The model's links into the paragraphs, as offsets and element names, to be found again.
    struct Link {
        ParagraphObject* object;
        DOCXParagraph* docx;
        uint32_t offset;
        std::u16string name;
        // Among the hidden runs at the offset, from 0; -1 for another object.
        int32_t hiddenRank;
        // The link of the hyperlink or simple field whose result holds the object; -1 for none.
        int32_t field;
    };
    std::vector<Link> links;
    for (const LinkedPackageParagraph& each : linked) {
        if (!whole[std::find(live.begin(), live.end(), each.docx) - live.begin()]) continue;
        uint32_t hiddenOffset = UINT32_MAX;
        int32_t hiddenRank = -1;
        // The model gives the place: after the restore the package agrees with it again.
        auto add = [&](ParagraphObject* object, std::u16string name, int32_t field) {
            const uint32_t offset = object->GetGlyphOffset() - each.paragraph->GetGlyphOffset();
            int32_t rank = -1;
            if (cast<HiddenTextRun>(object)) {
                hiddenRank = offset == hiddenOffset ? hiddenRank + 1 : 0;
                hiddenOffset = offset;
                rank = hiddenRank;
            }
            links.push_back({object, each.docx, offset, std::move(name), rank, field});
        };
        auto nameOf = [](DOCXParagraphObject* target) {
            return target && target->m_pXMLContainerTag ? std::u16string(target->m_pXMLContainerTag->NameView())
                                                        : std::u16string();
        };
        for (uint32_t i = 0; i < each.paragraph->BaseChildObject1::GetObjectCount(); ++i) {
            auto* object = cast<ParagraphObject>(each.paragraph->BaseChildObject1::GetObject(i));
            DOCXParagraphObject* target = object ? object->GetDOCXParagraphObject() : nullptr;
            auto* field = cast<Tsr_Field>(object);
            // A hyperlink the edit took comes back in the model with no package link, and the
            // element given back holds it: it is found there again, and so are its result's runs.
            if (field && (!target || cast<DOCXFieldBase>(target))) {
                add(field, target ? nameOf(target) : std::u16string(field->GetHyperlinkURL() ? u"w:hyperlink" : u""),
                    -1);
                const auto at = static_cast<int32_t>(links.size() - 1);
                FieldContent* result = field->GetFieldContent();
                for (uint32_t r = 0; result && r < result->BaseChildObject1::GetObjectCount(); ++r) {
                    auto* inner = cast<Paragraph1>(result->BaseChildObject1::GetObject(r));
                    for (uint32_t k = 0; inner && k < inner->BaseChildObject1::GetObjectCount(); ++k)
                        if (auto* run = cast<TextRunBase>(inner->BaseChildObject1::GetObject(k))) add(run, u"w:r", at);
                }
                continue;
            }
            if (target) add(object, nameOf(target), -1);
        }
    }
    for (size_t i = 0; i < live.size(); ++i) {
        if (!whole[i]) {
            if (propertiesMayGoBack(m_saved[i].element.get()) && propertiesMayGoBack(live[i]->m_pXMLContainerTag.get()))
                live[i]->RestoreProperties(m_saved[i].element.get());
            continue;
        }
        live[i]->RestoreElement(m_saved[i].element.get());
        live[i]->SetupParagraphObjects();
    }
    for (const Link& link : links) {
        if (link.field >= 0 &&
            !cast<DOCXFieldBase>(links[static_cast<size_t>(link.field)].object->GetDOCXParagraphObject()))
            continue;
        link.object->SetDOCXParagraphObject(
            link.hiddenRank >= 0 ? deletedRunAt(link.docx, link.offset, static_cast<uint32_t>(link.hiddenRank))
                                 : packageObjectLike(link.docx, link.offset, link.name));
    }
}

}  // namespace tsr
