#pragma once
// The base of every undo record of the rich-text model: a record that knows its document and
// replays inside one frame (internal calls allowed, recording off, the selection to show handed
// back in a DocUndoCookie), and the cookie itself.
#include "engine/foundation/UndoAction.h"

namespace tsr {

class BaseChildObject1;
class Document1;
class DocumentContent;
class DocumentPosition;
class DocumentRange;
class OfficeDocument;
class OfficeUndoManager;
class Paragraph1;

// What an undo or redo step hands back to the editor: the range to select, the floating item
// whose text the step replaced, the table columns to select. The caller makes it empty and reads
// it after the step.
class DocUndoCookie : public Object {
public:
    DocUndoCookie();
    ~DocUndoCookie() override;

    DocumentRange* GetSelection() const { return m_pSelection.get(); }
    // The cookie keeps the range; the one kept before (when another) goes.
    void SetSelection(Ref<DocumentRange> range);
    Object* GetTableColumnSelection() const { return m_pTableColumnSelection.get(); }
    void SetTableColumnSelection(Ref<Object> selection);

    Ref<DocumentRange> m_pSelection;
    // Set directly by the records of shape text; the editor reloads that item's text view.
    Ref<Object> m_pFloatingItem;
    // The column records' table and first and last column.
    Ref<Object> m_pTableColumnSelection;
};

class DocUndoAction : public UndoAction {
public:
    // titleKey: a key of the application's text table, a literal (kept as it is, its text made
    // only when asked for); the record's description is its text.
    // None leaves the description to whatever closes the record's group.
    DocUndoAction(Document1* document, const char16_t* titleKey);
    // Never reaches the document: the document empties its undo lists before it goes, but a
    // record may also be dropped from a list by the manager at any time.
    ~DocUndoAction() override;

    // None once the document is gone: the document owns its undo manager and so its records.
    Document1* GetDocument() const { return m_pDocument.get(); }

    // The snapshot at registration, taken by DoSetup with internal calls allowed. A record that
    // registers after its change overrides Setup itself.
    void Setup() override;
    virtual void DoSetup();
    // Replays DoApplyUndo / DoApplyRedo with internal calls allowed and recording off, both put
    // back as they were afterwards (also when the replay throws); the selection left in the
    // cookie is rebased to its top-level parent so that later records of the group cannot break
    // it. Undo without a cookie works on a scratch one.
    bool ApplyUndo(Object* cookie) final;
    bool ApplyRedo(Object* cookie) final;
    virtual bool DoApplyUndo(DocUndoCookie* cookie);
    // cookie may be none: the record then hands back no selection.
    virtual bool DoApplyRedo(DocUndoCookie* cookie);

protected:
    // The paragraph the story's look-up from the top gives for the glyph offset
    // (GetParagraphAtOffset), taking found, a paragraph the edit has just looked up, where it
    // still holds the offset in that story outside a field's result: no other paragraph does.
    // The story is the top-level parent the record's positions count from (the main text, a
    // header or footer, a comment's text): offsets of one story name nothing in another.
    static Paragraph1* storyParagraphAt(BaseChildObject1* story, Paragraph1* found, uint32_t glyphOffset);
    // The top-level parent a position counts its offset from; none without a start.
    static BaseChildObject1* storyOf(const DocumentPosition* position);
    // Whether something put in at the position cuts a text run of the position's story in two
    // (the main text's when the position has no start); false without a document or position.
    static bool insertionCutsRun(Document1* document, DocumentPosition* position);
    // Joins the two runs such an insertion cut at the location, in the location's story (the
    // main text's when it has no start). Nothing without a document.
    void joinRunsCutAt(DocumentPosition* location) const;

private:
    bool replayInFrame(DocUndoCookie* cookie, bool undo);

    WeakRef<Document1> m_pDocument;
};

// The edit frames as scopes: each puts back what it found when it ends, whichever way it ends.

// Sets a document's internal-calls flag; restores the value it had.
class InternalCallsScope {
public:
    explicit InternalCallsScope(OfficeDocument* document);
    ~InternalCallsScope();
    InternalCallsScope(const InternalCallsScope&) = delete;
    InternalCallsScope& operator=(const InternalCallsScope&) = delete;

private:
    OfficeDocument* m_pScopeDocument;
    bool m_bPrevious = false;
};

// Switches recording off on a manager (none: nothing); restores the state it had.
class UndoRecordingOffScope {
public:
    explicit UndoRecordingOffScope(OfficeUndoManager* manager);
    ~UndoRecordingOffScope();
    UndoRecordingOffScope(const UndoRecordingOffScope&) = delete;
    UndoRecordingOffScope& operator=(const UndoRecordingOffScope&) = delete;

private:
    OfficeUndoManager* m_pScopeManager;
    bool m_bPrevious = false;
};

// Opens an undo group; closing it gives the group the text of titleKey (a literal, kept by the
// group's last record), or no title when the scope ends by an exception (what was registered
// stays one step).
class UndoGroupScope {
public:
    UndoGroupScope(OfficeDocument* document, const char16_t* titleKey);
    ~UndoGroupScope();
    UndoGroupScope(const UndoGroupScope&) = delete;
    UndoGroupScope& operator=(const UndoGroupScope&) = delete;

private:
    OfficeDocument* m_pScopeDocument;
    const char16_t* m_pTitleKey;
    int m_iUncaughtAtOpen;
};

}  // namespace tsr
