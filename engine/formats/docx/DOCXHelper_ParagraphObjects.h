#pragma once
// The walks over a list of paragraph objects that revisions, fields and paragraphs share: where an
// object starts, splitting a run where it is held, and removing objects from an offset on.
// Offsets count glyphs over the list.
#include <cstdint>

#include "engine/formats/docx/DOCXRun.h"
#include "platform/foundation/Array.h"

namespace tsr::DOCXHelper {

// The list a holder of paragraph objects keeps: a revision's objects, a field's runs; none for
// any other object.
MutableArray* paragraphObjectListOf(DOCXBaseChildObject* holder);

// The glyph start of the object in the list, or inside a revision or field of it; all bits set
// when it is in neither.
uint32_t paragraphObjectOffsetIn(const Array* list, const DOCXParagraphObject* object);

// Splits a run of the holder's list at the text index (DOCXRun::splitOff) and lists the new run
// right after it; none when the run's element is not under searchRoot.
Ref<DOCXRun> splitHeldRun(DOCXBaseChildObject* holder, DOCXRun* run, uint32_t index, XMLTag* searchRoot,
                          bool keepTextElementName);

// Walks the list from glyph 0 and removes each object that starts at the offset, with its element
// (a child of element), until the length is used up or the list ends; removed objects go to
// removed when it is given. Nothing goes for a length of 0.
void deleteParagraphObjectsAt(XMLTag* element, MutableArray* list, uint32_t offset, uint32_t length,
                              MutableArray* removed);

// The run that starts at the offset, split off when the offset falls inside a run.
template <typename Holder>
Ref<DOCXRun> splitRunAtOffsetOf(Holder* holder, uint32_t offset) {
    uint32_t start = 0;
    DOCXRun* run = holder->GetRunAtOffset(offset, &start);
    if (!run) return nullptr;
    if (start == offset) return Ref<DOCXRun>(run);
    return holder->SplitRun(run, offset - start);
}

// Splits at both ends of the range (at its start only when it is not 0), then removes what lies
// between them.
template <typename Holder>
void deleteContentOf(Holder* holder, MutableArray* list, uint32_t offset, uint32_t length, MutableArray* removed) {
    const uint32_t end = length > UINT32_MAX - offset ? UINT32_MAX : offset + length;
    if (offset != 0) holder->SplitRunAtOffset(offset);
    holder->SplitRunAtOffset(end);
    deleteParagraphObjectsAt(holder->m_pXMLContainerTag, list, offset, end - offset, removed);
}

}  // namespace tsr::DOCXHelper
