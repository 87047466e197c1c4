#include "engine/foundation/OfficeDocument.h"

namespace tsr {

void OfficeDocumentModifier::EnableTrackChanges(bool) {}

OfficeDocument::OfficeDocument() : m_pUndoManager(make<OfficeUndoManager>()) {}

OfficeDocument::~OfficeDocument() = default;

void OfficeDocument::SetDirty() {
    m_bDirty_ = true;
    m_bHasLastChange = true;
    m_dLastChange = Date::currentTimeIntervalSinceReferenceDate();
    // Each change gives a new date object; none is made until one is asked for.
    m_pdtLastChange_.reset();
}

Date* OfficeDocument::GetLastChange() const {
    if (!m_bHasLastChange) return nullptr;
    if (!m_pdtLastChange_) m_pdtLastChange_ = make<Date>(m_dLastChange);
    return m_pdtLastChange_.get();
}

void OfficeDocument::SetClean(bool clearLastChange) {
    m_bDirty_ = false;
    if (clearLastChange) {
        m_bHasLastChange = false;
        m_pdtLastChange_.reset();
    }
}

bool OfficeDocument::SetInternalCallsAllowed(bool allowed) {
    bool previous = m_bInternalCallsAllowed_;
    m_bInternalCallsAllowed_ = allowed;
    return previous;
}

}  // namespace tsr
