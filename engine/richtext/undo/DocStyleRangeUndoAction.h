#pragma once
// What the undo records of formatting over a range share: the range, kept as offsets in the
// document's main text (the nodes the edit's positions start from may be gone when the record is
// used, and the offsets stay right as long as later records are undone first), the snapshots of
// the paragraphs' and runs' own styles taken before the edit, and the range handed back as the
// selection.
#include "engine/richtext/undo/DocPackageParagraphsSnapshot.h"
#include "engine/richtext/undo/DocUndoAction.h"
#include "platform/foundation/Array.h"

namespace tsr {

class DocumentContent;
class DocumentPosition;

class DocStyleRangeUndoAction : public DocUndoAction {
public:
    ~DocStyleRangeUndoAction() override;

    const Array* GetSnapshot() const { return m_pOriginalStyles.get(); }
    const Array* GetCharacterSnapshot() const { return m_pOriginalCharacterStyles.get(); }

protected:
    DocStyleRangeUndoAction(Document1* document, const char16_t* titleKey, DocumentPosition* start,
                            DocumentPosition* end);

    // None once the document is gone or without both ends.
    DocumentContent* contentForStyleUndo() const;
    // The story the range's offsets count in, a header's as well as the main text; none as above.
    BaseChildObject1* storyForStyleUndo() const;
    void selectStyleRange(DocUndoCookie* cookie) const;
    // The own styles of the paragraphs the edit styles / of the runs of the range.
    void snapshotParagraphStyles();
    void restoreParagraphStyles();
    // whole: from the start of the range's first paragraph to the end of its last.
    void snapshotCharacterStyles(bool whole);
    void restoreCharacterStyles(bool whole);
    // The package paragraphs of the range's whole paragraphs, for a document read from a
    // package: undo puts back what they held rather than the resolved values it replays.
    void snapshotPackageParagraphs();
    void restorePackageParagraphs();

    Ref<DocumentPosition> m_pStart;
    Ref<DocumentPosition> m_pEnd;
    Ref<MutableArray> m_pOriginalStyles;
    Ref<MutableArray> m_pOriginalCharacterStyles;
    DocPackageParagraphsSnapshot m_packageParagraphs;

private:
    // The range of a snapshot: the edit's, or its whole paragraphs (always for paragraph styles).
    bool characterSnapshotRange(bool whole, Ref<DocumentPosition>* start, Ref<DocumentPosition>* end) const;
};

}  // namespace tsr
