/*
 * Keeps one ordered list of a link's or field's runs and tracked revisions, and answers all
 * glyph-offset questions by walking it. The list is built on the first GetRuns call, which the
 * other methods reach directly or through one another, so the container element has to be set
 * before any of them is used. Offsets are running sums of the children's glyph lengths. Edits
 * change the list and the element tree together, because the list is not built a second time.
 */
#include "engine/formats/docx/DOCXFieldBase.h"

#include <algorithm>

#include "engine/containers/XMLTag.h"
#include "engine/formats/docx/DOCXHelper_ParagraphObjects.h"
#include "engine/formats/docx/DOCXRevision.h"
#include "engine/formats/docx/DOCXRun.h"
#include "engine/foundation/ObjectRef.h"

namespace tsr {

// Without a container element the loop ends at once and the empty list is kept, so an element set
// later is not read.
MutableArray* DOCXFieldBase::GetRuns() {
    if (!m_pRuns) {
        m_pRuns = MutableArray::create();
        for (uint32_t i = 0; m_pXMLContainerTag && i < m_pXMLContainerTag->GetSubTagCount(); ++i) {
            XMLTag* child = m_pXMLContainerTag->GetSubTag(i);
            if (child->NameView() == u"w:del" || child->NameView() == u"w:ins") {
                Ref<DOCXRevision> revision = make<DOCXRevision>(this, child->NameView() == u"w:del");
                revision->m_pXMLContainerTag = child;
                revision->Setup();
                m_pRuns->addObject(std::move(revision));
                continue;
            }
            // Other children get no entry, so an index in this list is not an index among the
            // element's children.
            if (child->NameView() != u"w:r") continue;
            Ref<DOCXRun> run = make<DOCXRun>(this);
            run->m_pXMLContainerTag = child;
            m_pRuns->addObject(std::move(run));
        }
    }
    return m_pRuns.get();
}

uint32_t DOCXFieldBase::GetRunCount() { return GetRuns()->count(); }

// Indexes count revisions too, so null means either past the end or a revision at that place.
DOCXRun* DOCXFieldBase::GetRunAtIndex(uint32_t index) {
    MutableArray* runs = GetRuns();
    return index < runs->count() ? cast<DOCXRun>(runs->objectAtIndex(index)) : nullptr;
}

uint32_t DOCXFieldBase::GetGlyphLength() {
    uint32_t length = 0;
    for (const Ref<Object>& object : *GetRuns())
        if (auto* child = cast<DOCXParagraphObject>(object.get())) length += child->GetGlyphLength();
    return length;
}

bool DOCXFieldBase::DeleteParagraphObject(DOCXParagraphObject* object) {
    // Keeps the field alive while the last step may take it out of its parent.
    Ref<DOCXFieldBase> self(this);
    if (!DOCXHelper::deleteListedChild(m_pXMLContainerTag, GetRuns(), object)) return false;
    if (GetRuns()->count() == 0) DOCXHelper::leaveParentOnceEmptied(this);
    return true;
}

bool DOCXFieldBase::HoldsDeletion() {
    for (const Ref<Object>& object : *GetRuns())
        if (auto* revision = cast<DOCXRevision>(object.get()); revision && revision->m_bDelete) return true;
    return false;
}

bool DOCXFieldBase::HoldsRevision() {
    for (const Ref<Object>& object : *GetRuns())
        if (cast<DOCXRevision>(object.get())) return true;
    return false;
}

uint32_t DOCXFieldBase::GetParagraphObjectOffset(const DOCXParagraphObject* run) {
    return DOCXHelper::paragraphObjectOffsetIn(GetRuns(), run);
}

DOCXRun* DOCXFieldBase::GetRunAtOffset(uint32_t offset, uint32_t* start) {
    uint32_t runStart = 0;
    for (const Ref<Object>& object : *GetRuns()) {
        auto* child = cast<DOCXParagraphObject>(object.get());
        if (!child) continue;
        const uint32_t glyphs = child->GetGlyphLength();
        // Strictly greater, so a boundary belongs to the later child: with runs of 3 and 4 glyphs,
        // offset 3 gives the second run with start 3, and offset 7 gives none.
        if (runStart + glyphs > offset) {
            if (auto* run = cast<DOCXRun>(child)) {
                if (start) *start = runStart;
                return run;
            }
            // Text inserted under review lies in an insertion among the runs.
            auto* insertion = cast<DOCXRevision>(child);
            // The insertion counts from its own first glyph, so its start in the field is added
            // back.
            uint32_t inner = 0;
            DOCXRun* run = insertion ? insertion->GetRunAtOffset(offset - runStart, &inner) : nullptr;
            if (run && start) *start = runStart + inner;
            return run;
        }
        runStart += glyphs;
    }
    return nullptr;
}

int32_t DOCXFieldBase::GetRunIndex(const DOCXParagraphObject* run, ObjectRef* holder) {
    return DOCXHelper::nestedIndexIn(GetRuns(), this, run, holder, false);
}

int32_t DOCXFieldBase::GetRevisionIndex(const DOCXParagraphObject* object, ObjectRef* holder) {
    return GetRunIndex(object, holder);
}

Ref<String> DOCXFieldBase::GetText() {
    Ref<MutableString> text = MutableString::create();
    for (const Ref<Object>& object : *GetRuns()) {
        if (auto* run = cast<DOCXRun>(object.get())) {
            run->appendGlyphText(text.get());
        } else if (auto* insertion = cast<DOCXRevision>(object.get()); insertion && !insertion->m_bDelete) {
            // Its own runs; a deletion nested in it holds no glyph.
            for (const Ref<Object>& inner : *insertion->m_pParagraphObjects)
                if (auto* run = cast<DOCXRun>(inner.get())) run->appendGlyphText(text.get());
        }
    }
    return text;
}

// A run inside an insertion is in that revision's list, not this one, so the revision has to split
// it.
Ref<DOCXRun> DOCXFieldBase::SplitRun(DOCXRun* run, uint32_t index) {
    if (auto* insertion = cast<DOCXRevision>(run ? run->GetDOCXParent() : nullptr))
        return insertion->SplitRun(run, index);
    return DOCXHelper::splitHeldRun(this, run, index, m_pXMLContainerTag, false);
}

Ref<DOCXRun> DOCXFieldBase::SplitRunAtOffset(uint32_t offset) { return DOCXHelper::splitRunAtOffsetOf(this, offset); }

Ref<DOCXParagraphObject> DOCXFieldBase::InsertText(const String* text, uint32_t offset) {
    uint32_t start = 0;
    // Looks up the glyph before the offset, so text at a boundary extends the earlier run: with
    // runs of 3 and 4 glyphs, offset 3 finds the first run and inserts at its index 3.
    DOCXRun* run = GetRunAtOffset(offset > 0 ? offset - 1 : 0, &start);
    if (!run || !run->IsText()) {
        run = DOCXHelper::newRunInList(this, GetRuns(), m_pXMLContainerTag, offset == 0 ? 0 : UINT32_MAX);
        // Makes the index inside the new run 0.
        start = offset;
    }
    if (!run) return nullptr;
    run->InsertText(text, offset - start);
    return Ref<DOCXParagraphObject>(run);
}

void DOCXFieldBase::DeleteContent(uint32_t offset, uint32_t length) {
    // Held at the maximum, since a wrapped sum would put the end before the offset.
    const uint32_t end = length > UINT32_MAX - offset ? UINT32_MAX : offset + length;
    // After both splits no plain run crosses either end; an insertion still can, as only its inner
    // runs are split.
    if (offset != 0) SplitRunAtOffset(offset);
    SplitRunAtOffset(end);
    MutableArray* list = GetRuns();
    // Starts as they were before anything goes.
    uint32_t start = 0;
    // The index moves on only past a kept child, while the start grows by the length measured
    // before removal. With runs of 3, 4 and 5 glyphs, offset 3 and length 4 remove just the
    // second.
    for (uint32_t i = 0; i < list->count();) {
        Ref<DOCXParagraphObject> child(cast<DOCXParagraphObject>(list->objectAtIndex(i)));
        const uint32_t glyphs = child ? child->GetGlyphLength() : 0;
        const uint32_t childEnd = start + glyphs;
        auto* revision = cast<DOCXRevision>(child.get());
        // A child without glyphs goes when its start lies from the offset up to, but not
        // including, the end.
        if (!child || (revision && revision->m_bDelete) || start >= end ||
            (glyphs == 0 ? start < offset : childEnd <= offset)) {
            start += glyphs;
            ++i;
            continue;
        }
        if (revision && (start < offset || childEnd > end)) {
            // An insertion the range reaches into loses that part only.
            const uint32_t from = std::max(offset, start);
            // Offsets are relative to the insertion: one covering 4 to 10 with a range of 6 to 8
            // gets offset 2 and length 2.
            revision->DeleteContent(from - start, std::min(end, childEnd) - from, nullptr);
            start += glyphs;
            // An insertion left with no objects falls through and is removed whole.
            if (revision->m_pParagraphObjects->count() != 0) {
                ++i;
                continue;
            }
        } else {
            start += glyphs;
        }
        if (m_pXMLContainerTag && child->m_pXMLContainerTag)
            DOCXHelper::detachElementIn(m_pXMLContainerTag, child->m_pXMLContainerTag);
        list->removeObjectAtIndex(i);
    }
}

}  // namespace tsr
