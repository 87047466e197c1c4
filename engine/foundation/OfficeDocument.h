#pragma once
// The base of every document model: the dirty flag and time of the last
// change, the undo manager, the switch that is on while one of the
// document's own editing operations runs, and a slot for a modifier.
#include "engine/foundation/OfficeUndoManager.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"

namespace tsr {

class OfficeDocument;
class UndoAction;

// Document kinds may derive modifiers; the base document never makes one.
class OfficeDocumentModifier : public Object {
public:
    explicit OfficeDocumentModifier(OfficeDocument* document) : m_pOfficeDocument(document) {}
    virtual void EnableTrackChanges(bool flag);
    // Null once the document is gone.
    OfficeDocument* GetOfficeDocument() const { return m_pOfficeDocument.get(); }

private:
    WeakRef<OfficeDocument> m_pOfficeDocument;
};

class OfficeDocument : public Object {
public:
    OfficeDocument();
    ~OfficeDocument() override;

    bool IsDirty() const { return m_bDirty_; }
    // The time of the last SetDirty, or null.
    Date* GetLastChange() const;
    // Marks unsaved changes and stamps the current time.
    void SetDirty();
    // Readers pass true (a fresh document has no last change); writers pass
    // false, which keeps the time.
    void SetClean(bool clearLastChange);

    bool InternalCallsAllowed() const { return m_bInternalCallsAllowed_; }
    // Returns the previous value so that nested edits restore the outer one.
    bool SetInternalCallsAllowed(bool allowed);

    OfficeUndoManager* GetUndoManager() const { return m_pUndoManager.get(); }
    // The application's name for GetUndoManager (Classes/TsrAdaptors.cpp).
    OfficeUndoManager* undoManager() const;
    bool GetUndoEnabled() const { return m_pUndoManager->GetEnabled(); }
    void RegisterUndoAction_(UndoAction* record) { m_pUndoManager->RegisterUndoAction_(record); }
    void StartUndoTethering() { m_pUndoManager->StartTethering(); }
    void StopUndoTethering(const String* description) { m_pUndoManager->StopTethering(description); }
    void StopUndoTetheringWithDescriptionKey(const char16_t* key) {
        m_pUndoManager->StopTetheringWithDescriptionKey(key);
    }

protected:
    Ref<OfficeDocumentModifier> m_pOfficeDocumentModifier;

private:
    bool m_bDirty_ = false;
    // Edits stamp a time many times over (every cell a reader stores): the time is kept as a
    // number and the date object made only when someone asks for it.
    bool m_bHasLastChange = false;
    double m_dLastChange = 0.0;
    mutable Ref<Date> m_pdtLastChange_;
    const Ref<OfficeUndoManager> m_pUndoManager;
    bool m_bInternalCallsAllowed_ = false;
};

// The options handed to every reader and writer; document kinds derive their
// own with further fields.
class OfficeUIInfo : public Object {
public:
    // Whether a successful save marks the document clean.
    bool m_bSetCleanOnSave = true;
};

}  // namespace tsr
