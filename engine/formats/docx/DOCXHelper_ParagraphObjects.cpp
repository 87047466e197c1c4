#include "engine/formats/docx/DOCXHelper_ParagraphObjects.h"

#include "engine/containers/XMLTag.h"
#include "engine/formats/docx/DOCXFieldBase.h"
#include "engine/formats/docx/DOCXRevision.h"

namespace tsr::DOCXHelper {

MutableArray* paragraphObjectListOf(DOCXBaseChildObject* holder) {
    if (auto* revision = cast<DOCXRevision>(holder)) return revision->m_pParagraphObjects.get();
    if (auto* field = cast<DOCXFieldBase>(holder)) return field->GetRuns();
    return nullptr;
}

uint32_t paragraphObjectOffsetIn(const Array* list, const DOCXParagraphObject* object) {
    if (!list || !object) return UINT32_MAX;
    uint32_t start = 0;
    for (const auto& item : *list) {
        auto* child = cast<DOCXParagraphObject>(item.get());
        if (!child) continue;
        if (child == object) return start;
        uint32_t inner = UINT32_MAX;
        if (auto* revision = cast<DOCXRevision>(child)) inner = revision->GetParagraphObjectOffset(object);
        else if (auto* field = cast<DOCXFieldBase>(child)) inner = field->GetParagraphObjectOffset(object);
        if (inner != UINT32_MAX) return start + inner;
        start += child->GetGlyphLength();
    }
    return UINT32_MAX;
}

Ref<DOCXRun> splitHeldRun(DOCXBaseChildObject* holder, DOCXRun* run, uint32_t index, XMLTag* searchRoot,
                          bool keepTextElementName) {
    MutableArray* list = paragraphObjectListOf(holder);
    const int64_t at = list && run ? list->indexOfObjectIdenticalTo(run) : -1;
    if (at < 0) return nullptr;
    Ref<DOCXRun> added = run->splitOff(index, searchRoot, holder, keepTextElementName);
    if (added) list->insertObject(added, static_cast<uint32_t>(at) + 1);
    return added;
}

void deleteParagraphObjectsAt(XMLTag* element, MutableArray* list, uint32_t offset, uint32_t length,
                              MutableArray* removed) {
    if (!list) return;
    uint32_t start = 0;
    for (uint32_t i = 0; i < list->count() && length > 0;) {
        Ref<DOCXParagraphObject> child(cast<DOCXParagraphObject>(list->objectAtIndex(i)));
        const uint32_t glyphs = child ? child->GetGlyphLength() : 0;
        if (!child || start != offset) {
            start += glyphs;
            ++i;
            continue;
        }
        if (element && child->m_pXMLContainerTag) element->DeleteSubTag(child->m_pXMLContainerTag);
        if (removed) removed->addObject(child);
        list->removeObjectAtIndex(i);
        // A range whose end lies inside a nested object is more than the callers pass; it ends
        // here rather than wrap.
        length = glyphs >= length ? 0 : length - glyphs;
    }
}

}  // namespace tsr::DOCXHelper
