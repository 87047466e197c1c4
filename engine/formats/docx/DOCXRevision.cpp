/*
 * Keeps a tracked change as an XML element and a list of child objects that stand for parts of it.
 * Setup fills the list from the element and has to run first, since lengths, offsets and lookups
 * are worked out from the list alone. Lookup, splitting and deletion are handed to DOCXHelper
 * functions that take the list, while the two length methods add up their children, nested
 * revisions answering by the same methods.
 */
#include "engine/formats/docx/DOCXRevision.h"

#include "engine/containers/XMLTag.h"
#include "engine/formats/docx/DOCXFieldBase.h"
#include "engine/formats/docx/DOCXHelper_ParagraphObjects.h"
#include "engine/formats/docx/DOCXRun.h"
#include "engine/foundation/ObjectRef.h"

namespace tsr {

// The list exists from the start, so a revision that has not been set up measures 0 rather than
// meeting a null list.
DOCXRevision::DOCXRevision(DOCXBaseChildObject* parent, bool isDelete)
    : DOCXParagraphObject(parent), m_bDelete(isDelete), m_pParagraphObjects(MutableArray::create()) {}

void DOCXRevision::Setup() {
    if (m_bSetupFromXML) return;
    // Marked done even when there is no element yet, so the element must be assigned before the
    // first call; a later call reads nothing.
    m_bSetupFromXML = true;
    for (uint32_t i = 0; m_pXMLContainerTag && i < m_pXMLContainerTag->GetSubTagCount(); ++i) {
        XMLTag* child = m_pXMLContainerTag->GetSubTag(i);
        const std::u16string_view name = child->NameView();
        Ref<DOCXParagraphObject> object;
        if (name == u"w:r") object = make<DOCXRun>(this);
        else if (name == u"w:ins" || name == u"w:del") object = make<DOCXRevision>(this, name == u"w:del");
        if (!object) continue;
        // Has to come before the nested Setup below, which would otherwise find no element and
        // still count as done.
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

// Touches the list and the parent link only. The object's element is not moved or made here, which
// suits Setup, where it is already in place.
void DOCXRevision::AddParagraphObject(DOCXParagraphObject* object) {
    if (!object) return;
    m_pParagraphObjects->addObject(object);
    object->SetDOCXParent(this);
}

bool DOCXRevision::DeleteParagraphObject(DOCXParagraphObject* object) {
    // This revision may lose its last reference with its parent's list.
    Ref<DOCXRevision> self(this);
    if (!DOCXHelper::deleteListedChild(m_pXMLContainerTag, m_pParagraphObjects.get(), object)) return false;
    if (m_pParagraphObjects->count() == 0) DOCXHelper::leaveParentOnceEmptied(this);
    return true;
}

void DOCXRevision::DeleteContent(uint32_t offset, uint32_t length, MutableArray* removed) {
    DOCXHelper::deleteContentOf(this, m_pParagraphObjects.get(), offset, length, removed);
}

uint32_t DOCXRevision::GetGlyphLength() {
    // An insertion with a run of 5 characters and a nested deletion of 3 measures 5, because the
    // deletion answers 0 here.
    if (m_bDelete) return 0;
    uint32_t length = 0;
    for (const Ref<Object>& object : *m_pParagraphObjects)
        if (auto* child = cast<DOCXParagraphObject>(object.get())) length += child->GetGlyphLength();
    return length;
}

// Unlike the glyph length, this has no test for a deletion, so deleted content counts at each
// level.
uint32_t DOCXRevision::GetLength() {
    uint32_t length = 0;
    for (const Ref<Object>& object : *m_pParagraphObjects)
        if (auto* child = cast<DOCXParagraphObject>(object.get())) length += child->GetLength();
    return length;
}

uint32_t DOCXRevision::GetParagraphObjectOffset(const DOCXParagraphObject* object) {
    return DOCXHelper::paragraphObjectOffsetIn(m_pParagraphObjects.get(), object);
}

int32_t DOCXRevision::GetRunIndex(const DOCXRun* run, ObjectRef* holder) {
    return DOCXHelper::nestedIndexIn(m_pParagraphObjects.get(), this, run, holder, true);
}

int32_t DOCXRevision::GetRevisionIndex(const DOCXRevision* revision, ObjectRef* holder) {
    return DOCXHelper::nestedIndexIn(m_pParagraphObjects.get(), this, revision, holder, false);
}

uint32_t DOCXRevision::GetRunCount() { return DOCXHelper::runCountIn(m_pParagraphObjects.get()); }

DOCXRun* DOCXRevision::GetRunAtIndex(uint32_t index) {
    return DOCXHelper::runAtIndexIn(m_pParagraphObjects.get(), index);
}

DOCXParagraphObject* DOCXRevision::GetParagraphObjectAtOffset(uint32_t offset, uint32_t* start) {
    return GetParagraphObjectAtOffsetEx(offset, start, nullptr);
}

DOCXParagraphObject* DOCXRevision::GetParagraphObjectAtOffsetEx(uint32_t offset, uint32_t* start,
                                                                DOCXParagraphObject* after) {
    return DOCXHelper::paragraphObjectAtOffsetIn(m_pParagraphObjects.get(), offset, start, after);
}

DOCXRun* DOCXRevision::GetRunAtOffset(uint32_t offset, uint32_t* start) {
    return GetRunAtOffsetEx(offset, start, nullptr);
}

DOCXRun* DOCXRevision::GetRunAtOffsetEx(uint32_t offset, uint32_t* start, DOCXParagraphObject* after) {
    return DOCXHelper::runAtOffsetIn(m_pParagraphObjects.get(), offset, start, after);
}

Ref<DOCXRun> DOCXRevision::SplitRun(DOCXRun* run, uint32_t index) {
    ObjectRef holder;
    // The search also yields the holder, the object whose list has the run, so a run inside a
    // nested revision is split in that list and not in this one. A run found nowhere inside gives
    // null and changes nothing.
    if (GetRunIndex(run, &holder) < 0) return nullptr;
    return DOCXHelper::splitHeldRun(cast<DOCXBaseChildObject>(holder.Object()), run, index, m_pXMLContainerTag, true);
}

Ref<DOCXRun> DOCXRevision::SplitRunAtOffset(uint32_t offset) { return DOCXHelper::splitRunAtOffsetOf(this, offset); }

}  // namespace tsr
