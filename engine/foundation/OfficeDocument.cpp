#include "engine/foundation/OfficeDocument.h"

namespace tsr {

void OfficeDocumentModifier::EnableTrackChanges(bool) {}

OfficeDocument::OfficeDocument() : m_pUndoManager(make<OfficeUndoManager>()) {}

OfficeDocument::~OfficeDocument() = default;

void OfficeDocument::SetDirty() {
    m_bDirty_ = true;
    m_pdtLastChange_ = Date::now();
}

void OfficeDocument::SetClean(bool clearLastChange) {
    m_bDirty_ = false;
    if (clearLastChange)
        m_pdtLastChange_.reset();
}

bool OfficeDocument::SetInternalCallsAllowed(bool allowed) {
    bool previous = m_bInternalCallsAllowed_;
    m_bInternalCallsAllowed_ = allowed;
    return previous;
}

}  // namespace tsr
