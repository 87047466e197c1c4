#pragma once
// The runs that received text during one insertion, in the order of its pieces: the undo record
// of the insertion pairs them with the runs of a redo to follow renumbered runs.
#include "engine/richtext/model/TextRun.h"
#include "platform/foundation/Array.h"

namespace tsr {

class InsertTextHelper : public Object {
public:
    // One for every insertion, that is for every key typed.
    TSR_SMALL_OBJECT_POOLED
    InsertTextHelper() : m_pTextRuns(MutableArray::create()) {}

    void AddTextRun(TextRun* run) {
        if (run) m_pTextRuns->addObject(Ref<Object>(run));
    }
    uint32_t GetTextRunCount() const { return m_pTextRuns->count(); }
    TextRun* GetTextRun(uint32_t index) const { return cast<TextRun>(m_pTextRuns->objectAtIndex(index)); }

    Ref<MutableArray> m_pTextRuns;
};

}  // namespace tsr
