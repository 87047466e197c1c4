// Deleting and moving content of an open package, and the registry through which objects outside
// the package follow paragraphs that merges replace.
#include <algorithm>

#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXHelper_ParagraphObjects.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXRun.h"
#include "engine/formats/docx/DOCXStructuredDocumentTag.h"
#include "engine/formats/docx/DOCXTable.h"
#include "engine/foundation/ObjectRef.h"

namespace tsr {

namespace {

// Whether the object lies somewhere inside the container's stories (cells, control contents).
bool docxStoryHolds(DOCXDocumentObjectContainer* container, const DOCXDocumentObject* wanted);

bool docxObjectHolds(DOCXDocumentObject* object, const DOCXDocumentObject* wanted) {
    if (auto* control = cast<DOCXStructuredDocumentTag>(object)) return docxStoryHolds(control->m_pSDTContent, wanted);
    auto* table = cast<DOCXTable>(object);
    if (!table) return false;
    for (uint32_t r = 0; r < table->GetRowCount(); ++r) {
        DOCXTableRow* row = table->GetRow(r);
        for (uint32_t c = 0; c < row->GetCellCount(); ++c)
            if (docxStoryHolds(row->GetCell(c), wanted)) return true;
    }
    return false;
}

bool docxStoryHolds(DOCXDocumentObjectContainer* container, const DOCXDocumentObject* wanted) {
    for (uint32_t i = 0; i < container->GetDocumentObjectCount(); ++i) {
        DOCXDocumentObject* object = container->GetDocumentObject(i);
        if (object == wanted || docxObjectHolds(object, wanted)) return true;
    }
    return false;
}

}  // namespace

void DOCXDocument::DeleteContent(DOCXDocumentObject* first, uint32_t firstOffset, DOCXDocumentObject* second,
                                 uint32_t secondOffset, uint32_t count) {
    DOCXDocumentObjectContainer* container = first ? first->GetDocumentObjectContainer() : nullptr;
    const int32_t startIndex = container ? container->FindDocumentObject(first) : -1;
    if (startIndex < 0) return;
    uint32_t remaining = count;
    // A merge may end the end paragraph's life in the story; it is asked about at the end.
    const Ref<DOCXDocumentObject> end(second);

    // Whole tables and content controls inside the range go first, each with its length. One
    // that holds the range's end is where the walk stops, and stays; so does the first object
    // past the range's length, which matters when no end object is given.
    Ref<DOCXDocumentObject> current(first);
    bool startWasDeleted = false;
    uint32_t covered = 0;
    for (uint32_t i = static_cast<uint32_t>(startIndex);;) {
        Ref<DOCXDocumentObject> object(container->GetDocumentObject(i));
        if (!object || (object.get() != first && covered >= count)) break;
        const uint32_t objectLength = object->GetGlyphLength();
        const uint32_t skipped = object.get() == first ? std::min(firstOffset, objectLength) : 0;
        covered += objectLength - skipped;
        if (startWasDeleted) {
            current = object;
            startWasDeleted = false;
        }
        const bool isEnd = object.get() == second;
        const bool holdsEnd = !isEnd && second && docxObjectHolds(object, second);
        const bool whole = cast<DOCXTable>(object.get()) || cast<DOCXStructuredDocumentTag>(object.get());
        if (whole && !holdsEnd && !(isEnd && secondOffset == 0)) {
            startWasDeleted = current == object;
            if (startWasDeleted) current = nullptr;
            container->DeleteDocumentObject(object);
            remaining -= objectLength < remaining ? objectLength : remaining;
        } else {
            ++i;
        }
        if (isEnd || holdsEnd) break;
    }

    // Text and paragraph marks from the start offset on. A turn that removes nothing (the mark is
    // reached, no paragraph can be joined to it and nothing else is left to delete here) ends the
    // deletion, or it would go round for ever.
    const uint32_t s = firstOffset;
    Ref<DOCXParagraph> paragraph(cast<DOCXParagraph>(current.get()));
    while (remaining != 0 && paragraph) {
        const uint32_t length = paragraph->GetGlyphLength();
        if (s >= length) break;
        DOCXDocumentObjectContainer* story = paragraph->GetDocumentObjectContainer();
        if (!story) break;
        if (length - 1 == s && story->MergeWithParagraphAfter(this, paragraph)) {
            --remaining;
            continue;
        }
        if (length == 1) {
            // A story keeps its last paragraph: its closing mark cannot go.
            const int32_t at = story->FindDocumentObject(paragraph);
            if (at < 0 || !story->GetDocumentObject(static_cast<uint32_t>(at) + 1)) break;
            Ref<DOCXParagraph> next(paragraph->GetNextParagraph());
            story->DeleteDocumentObject(paragraph);
            --remaining;
            paragraph = next;
            continue;
        }
        const uint32_t e = s + remaining < length - 1 ? s + remaining : length - 1;
        if (e <= s) break;
        paragraph->DeleteContent(s, e);
        remaining = s + remaining - e;
    }

    // A range that ends inside a content control stops at the control above; the end paragraph
    // still loses its part of the range.
    auto* last = cast<DOCXParagraph>(end.get());
    if (remaining != 0 && last && last != paragraph.get() && secondOffset != 0 &&
        last->GetDocumentObjectContainer() != container) {
        const uint32_t length = last->GetGlyphLength();
        last->DeleteContent(0, secondOffset < length ? secondOffset : length - 1);
    }
}

void DOCXDocument::MoveContent(DOCXParagraph* source, uint32_t sourceOffset, DOCXParagraph* target,
                               uint32_t targetOffset, uint32_t length) {
    if (!source || !target || !source->m_pXMLContainerTag || !target->m_pXMLContainerTag) return;
    source->SetupParagraphObjects();
    target->SetupParagraphObjects();
    source->SplitRunAtOffset(sourceOffset);
    source->SplitRunAtOffset(sourceOffset + length);
    target->SplitRunAtOffset(targetOffset);
    const bool same = source == target;
    uint32_t remaining = length;
    while (remaining != 0) {
        uint32_t start = 0;
        Ref<DOCXParagraphObject> moved(source->GetParagraphObjectAtOffset(sourceOffset, &start));
        // Only a whole direct child moves: one inside a hyperlink or field stays.
        if (!moved || start != sourceOffset || moved->GetDOCXParent() != source) break;
        const uint32_t g = moved->GetGlyphLength();
        if (g == 0 || g > remaining) break;
        const int64_t index = source->m_pParagraphObjects->indexOfObjectIdenticalTo(moved.get());
        if (index < 0) break;
        source->m_pParagraphObjects->removeObjectAtIndex(static_cast<uint32_t>(index));
        Ref<XMLTag> element = moved->m_pXMLContainerTag;
        if (element) DOCXHelper::detachElementIn(source->m_pXMLContainerTag, element);

        // Removing from before the destination in the same paragraph moves it left; the objects
        // of one call land in their order.
        uint32_t destination = targetOffset;
        if (same && sourceOffset < targetOffset) {
            destination = targetOffset - g;
        } else {
            targetOffset += g;
            if (same) sourceOffset += g;
        }
        uint32_t at = 0;
        DOCXParagraphObject* before = target->GetParagraphObjectAtOffset(destination, &at);
        const int64_t beforeIndex = before && before->GetDOCXParent() == target
                                        ? target->m_pParagraphObjects->indexOfObjectIdenticalTo(before)
                                        : -1;
        int32_t elementIndex = -1;
        XMLTag* parent = beforeIndex >= 0 ? DOCXHelper::parentElementIn(target->m_pXMLContainerTag,
                                                                        before->m_pXMLContainerTag, &elementIndex)
                                          : nullptr;
        if (parent) {
            target->m_pParagraphObjects->insertObject(moved, static_cast<uint32_t>(beforeIndex));
            if (element) parent->m_pSubTags.insertObject(element, static_cast<uint32_t>(elementIndex));
        } else {
            target->m_pParagraphObjects->addObject(moved);
            if (element) target->m_pXMLContainerTag->AddTag(element, true);
        }
        moved->SetDOCXParent(target);
        remaining -= g;
    }
}

void DOCXDocument::RegisterObject(ObjectRef* holder) {
    if (!holder || m_pObjectCallback->indexOfObjectIdenticalTo(holder) >= 0) return;
    m_pObjectCallback->addObject(Ref<Object>(holder));
}

void DOCXDocument::UnregisterObject(ObjectRef* holder) {
    const int64_t index = holder ? m_pObjectCallback->indexOfObjectIdenticalTo(holder) : -1;
    if (index >= 0) m_pObjectCallback->removeObjectAtIndex(static_cast<uint32_t>(index));
}

void DOCXDocument::ObjectReplaced(DOCXDocumentObject* oldObject, DOCXDocumentObject* newObject) {
    if (!oldObject) return;
    for (const Ref<Object>& item : *m_pObjectCallback) {
        auto* holder = cast<ObjectRef>(item.get());
        if (holder && holder->Object() == oldObject) holder->ReplaceRef(Ref<Object>(newObject));
    }
}

}  // namespace tsr
