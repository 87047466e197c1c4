#include "engine/formats/docx/DOCXRevision.h"

#include "engine/containers/XMLTag.h"
#include "engine/formats/docx/DOCXFieldBase.h"
#include "engine/formats/docx/DOCXHelper_ParagraphObjects.h"
#include "engine/formats/docx/DOCXRun.h"
#include "engine/foundation/ObjectRef.h"

namespace tsr {

DOCXRevision::DOCXRevision(DOCXBaseChildObject* parent, bool isDelete)
    : DOCXParagraphObject(parent), m_bDelete(isDelete), m_pParagraphObjects(MutableArray::create()) {}

void DOCXRevision::Setup() {
    if (m_bSetupFromXML) return;
    m_bSetupFromXML = true;
    for (uint32_t i = 0; m_pXMLContainerTag && i < m_pXMLContainerTag->GetSubTagCount(); ++i) {
        XMLTag* child = m_pXMLContainerTag->GetSubTag(i);
        const std::u16string_view name = child->NameView();
        Ref<DOCXParagraphObject> object;
        if (name == u"w:r") object = make<DOCXRun>(this);
        else if (name == u"w:ins" || name == u"w:del") object = make<DOCXRevision>(this, name == u"w:del");
        if (!object) continue;
        object->m_pXMLContainerTag = child;
        AddParagraphObject(object);
        // Nested revisions are read with their parent, so no edit meets one that counts nothing.
        if (auto* nested = cast<DOCXRevision>(object.get())) nested->Setup();
    }
}

Ref<String> DOCXRevision::GetAuthor() const {
    if (!m_pXMLContainerTag) return nullptr;
    return m_pXMLContainerTag->GetUnquotedAttributeValue(String::literal(u"w:author").get());
}

void DOCXRevision::AddParagraphObject(DOCXParagraphObject* object) {
    if (!object) return;
    m_pParagraphObjects->addObject(object);
    object->SetDOCXParent(this);
}

bool DOCXRevision::DeleteParagraphObject(DOCXParagraphObject* object) {
    const int64_t index = object ? m_pParagraphObjects->indexOfObjectIdenticalTo(object) : -1;
    if (index < 0) return false;
    // Both may lose their last reference below: the child with the list, this revision with its
    // parent's list.
    Ref<DOCXParagraphObject> child(object);
    Ref<DOCXRevision> self(this);
    child->DeleteMedia();
    if (m_pXMLContainerTag && child->m_pXMLContainerTag) m_pXMLContainerTag->DeleteSubTag(child->m_pXMLContainerTag);
    m_pParagraphObjects->removeObjectAtIndex(static_cast<uint32_t>(index));
    if (m_pParagraphObjects->count() == 0) {
        DOCXBaseChildObject* parent = GetDOCXParent();
        if (auto* revision = cast<DOCXRevision>(parent)) revision->DeleteParagraphObject(this);
        else if (auto* paragraph = cast<DOCXParagraph>(parent)) paragraph->DeleteParagraphObject(this);
    }
    return true;
}

void DOCXRevision::DeleteContent(uint32_t offset, uint32_t length, MutableArray* removed) {
    DOCXHelper::deleteContentOf(this, m_pParagraphObjects.get(), offset, length, removed);
}

uint32_t DOCXRevision::GetGlyphLength() {
    if (m_bDelete) return 0;
    uint32_t length = 0;
    for (const Ref<Object>& object : *m_pParagraphObjects)
        if (auto* child = cast<DOCXParagraphObject>(object.get())) length += child->GetGlyphLength();
    return length;
}

uint32_t DOCXRevision::GetLength() {
    uint32_t length = 0;
    for (const Ref<Object>& object : *m_pParagraphObjects)
        if (auto* child = cast<DOCXParagraphObject>(object.get())) length += child->GetLength();
    return length;
}

uint32_t DOCXRevision::GetParagraphObjectOffset(const DOCXParagraphObject* object) {
    return DOCXHelper::paragraphObjectOffsetIn(m_pParagraphObjects.get(), object);
}

int32_t DOCXRevision::GetRunIndex(const DOCXRun* run, ObjectRef* holder) { return nestedIndexOf(run, holder, true); }

int32_t DOCXRevision::GetRevisionIndex(const DOCXRevision* revision, ObjectRef* holder) {
    return nestedIndexOf(revision, holder, false);
}

int32_t DOCXRevision::nestedIndexOf(const Object* object, ObjectRef* holder, bool throughFields) {
    if (!object) return -1;
    for (uint32_t i = 0; i < m_pParagraphObjects->count(); ++i) {
        Object* child = m_pParagraphObjects->objectAtIndex(i);
        if (child == object) {
            if (holder) holder->SetRef(Ref<Object>(this));
            return static_cast<int32_t>(i);
        }
        int32_t inner = -1;
        if (auto* revision = cast<DOCXRevision>(child)) inner = revision->nestedIndexOf(object, holder, throughFields);
        else if (auto* field = cast<DOCXFieldBase>(child); field && throughFields)
            inner = field->GetRunIndex(cast<DOCXParagraphObject>(const_cast<Object*>(object)), holder);
        if (inner >= 0) return inner;
    }
    return -1;
}

uint32_t DOCXRevision::GetRunCount() {
    uint32_t count = 0;
    for (const Ref<Object>& object : *m_pParagraphObjects) {
        if (auto* field = cast<DOCXFieldBase>(object.get())) count += field->GetRunCount();
        else if (auto* revision = cast<DOCXRevision>(object.get()))
            count += revision->m_bDelete ? 0 : revision->GetRunCount();
        else if (cast<DOCXRun>(object.get())) ++count;
    }
    return count;
}

DOCXRun* DOCXRevision::GetRunAtIndex(uint32_t index) {
    uint32_t counted = 0;
    for (const Ref<Object>& object : *m_pParagraphObjects) {
        uint32_t inside = 0;
        if (auto* field = cast<DOCXFieldBase>(object.get())) {
            inside = field->GetRunCount();
            if (index - counted < inside) return field->GetRunAtIndex(index - counted);
        } else if (auto* revision = cast<DOCXRevision>(object.get())) {
            if (revision->m_bDelete) continue;
            inside = revision->GetRunCount();
            if (index - counted < inside) return revision->GetRunAtIndex(index - counted);
        } else if (auto* run = cast<DOCXRun>(object.get())) {
            if (counted == index) return run;
            inside = 1;
        }
        counted += inside;
        if (counted > index) return nullptr;
    }
    return nullptr;
}

DOCXParagraphObject* DOCXRevision::GetParagraphObjectAtOffset(uint32_t offset, uint32_t* start) {
    return GetParagraphObjectAtOffsetEx(offset, start, nullptr);
}

DOCXParagraphObject* DOCXRevision::GetParagraphObjectAtOffsetEx(uint32_t offset, uint32_t* start,
                                                                DOCXParagraphObject* after) {
    bool passedAfter = after == nullptr;
    uint32_t childStart = 0;
    for (const Ref<Object>& object : *m_pParagraphObjects) {
        auto* child = cast<DOCXParagraphObject>(object.get());
        if (!child) continue;
        const uint32_t glyphs = child->GetGlyphLength();
        if (!passedAfter) {
            passedAfter = child == after;
        } else if (childStart == offset || childStart + glyphs > offset) {
            if (start) *start = childStart;
            return child;
        }
        childStart += glyphs;
    }
    return nullptr;
}

DOCXRun* DOCXRevision::GetRunAtOffset(uint32_t offset, uint32_t* start) {
    return GetRunAtOffsetEx(offset, start, nullptr);
}

DOCXRun* DOCXRevision::GetRunAtOffsetEx(uint32_t offset, uint32_t* start, DOCXParagraphObject* after) {
    for (;;) {
        uint32_t objectStart = 0;
        DOCXParagraphObject* object = GetParagraphObjectAtOffsetEx(offset, &objectStart, after);
        if (!object) return nullptr;
        if (auto* run = cast<DOCXRun>(object)) {
            if (start) *start = objectStart;
            return run;
        }
        DOCXRun* inner = nullptr;
        uint32_t innerStart = 0;
        if (auto* field = cast<DOCXFieldBase>(object)) {
            inner = field->GetRunAtOffset(offset - objectStart, &innerStart);
        } else if (auto* revision = cast<DOCXRevision>(object); revision && !revision->m_bDelete) {
            inner = revision->GetRunAtOffset(offset - objectStart, &innerStart);
        }
        if (inner) {
            if (start) *start = objectStart + innerStart;
            return inner;
        }
        // Deleted content, markers and a field or insertion of no glyphs hold no run at the
        // offset: the next object may.
        if (object->GetGlyphLength() != 0) return nullptr;
        after = object;
    }
}

Ref<DOCXRun> DOCXRevision::SplitRun(DOCXRun* run, uint32_t index) {
    ObjectRef holder;
    if (GetRunIndex(run, &holder) < 0) return nullptr;
    return DOCXHelper::splitHeldRun(cast<DOCXBaseChildObject>(holder.Object()), run, index, m_pXMLContainerTag, true);
}

Ref<DOCXRun> DOCXRevision::SplitRunAtOffset(uint32_t offset) { return DOCXHelper::splitRunAtOffsetOf(this, offset); }

}  // namespace tsr
