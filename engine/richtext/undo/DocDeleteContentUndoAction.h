#pragma once
// Undo of a deletion: one record per deleted paragraph stretch, keeping a snapshot of what the
// stretch held (hidden runs left out) and the hidden runs a tracked deletion left in its place,
// and one record per deleted paragraph mark, keeping the last object of the paragraph that lost
// it and the own styles of the paragraphs either side of the mark. Both are registered before the
// change, so their setup sees the content still there.
#include "engine/richtext/undo/DocPackageParagraphsSnapshot.h"
#include "engine/richtext/undo/DocUndoAction.h"
#include "engine/richtext/undo/ParagraphStylesAroundMark.h"
#include "platform/foundation/Array.h"

namespace tsr {

class BaseChildObject1;
class DocumentPosition;
class HiddenTextRun;
class Paragraph1;
class ParagraphObject;

class DocDeleteContentUndoAction : public DocUndoAction {
public:
    DocDeleteContentUndoAction(Document1* document, DocumentPosition* start, DocumentPosition* end);
    ~DocDeleteContentUndoAction() override;

    // The snapshot between both locations, taken again before each redo.
    void DoSetup() override;
    // The paragraphs of the story holding both locations, as the deletion found them just before
    // it registers the record: the next setup takes each that still holds its location instead of
    // looking it up from the top of the story again. Either may be none.
    void SetParagraphsFound(Paragraph1* atLocation1, Paragraph1* atLocation2);
    // Puts the snapshot back and selects it; a copy naming the hidden run that replaced it takes
    // that run's place.
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    // Deletes the stretch again; hidden runs made anew take over the numbers of the kept ones.
    bool DoApplyRedo(DocUndoCookie* cookie) override;
    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object) override;

    // Links the copy of the run the hidden run replaced to that hidden run.
    void FixupDeletedContent(HiddenTextRun* hidden);
    bool DoFixupDeletedContent(HiddenTextRun* hidden, Array* list);
    // Pairs, in order, the hidden runs of a redo's deleted-content list with the kept ones.
    void UpdateHiddenTextRuns(Array* deleted, Array* kept);
    void UpdateOriginalContentObjectNumber(Array* list, uint32_t oldNumber, Object* object);
    // Whether the last setup cut the runs at both positions (same story, same offsets), so that
    // the deletion it records finds them cut.
    bool SplitRunsAt(const DocumentPosition* start, const DocumentPosition* end) const;

    Ref<DocumentPosition> m_pLocation1;
    Ref<DocumentPosition> m_pLocation2;
    Ref<MutableArray> m_pOriginalContent;
    Ref<MutableArray> m_pHiddenTextRuns;

private:
    // The locations cut runs in two; undo joins them again.
    bool m_bCutsRun1 = false;
    bool m_bCutsRun2 = false;
    // What SetParagraphsFound handed over, for the next setup only.
    Ref<Paragraph1> m_pFound1, m_pFound2;
    // Where the last setup cut them: the story and both offsets.
    const BaseChildObject1* m_pSplitStory = nullptr;
    uint32_t m_uiSplitAt1 = 0, m_uiSplitAt2 = 0;
    // The package paragraphs of the stretch before the deletion, for undo to put back.
    DocPackageParagraphsSnapshot m_packageParagraphs;
    // The level of the table the stretch was deleted with, when it empties a cell of a table
    // that goes whole (0 otherwise): redo empties it as that table's deletion did.
    uint32_t m_uiGoesWithTableAtLevel = 0;
};

class DocDeleteParagraphBreakUndoAction : public DocUndoAction {
public:
    DocDeleteParagraphBreakUndoAction(Document1* document, DocumentPosition* position);
    ~DocDeleteParagraphBreakUndoAction() override;

    void DoSetup() override;
    // A mark again at the location; objects of no length up to the recorded last object stay in
    // the first paragraph; both paragraphs take their own styles again.
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;
    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object) override;

    Ref<DocumentPosition> m_pLocation;
    Ref<ParagraphObject> m_pAfterParagraphObject;
    ParagraphStylesAroundMark m_stylesAroundMark;

private:
    // The end of the range of the paragraphs either side of the mark.
    Ref<DocumentPosition> afterNextMark() const;
    // The package paragraphs either side of the mark before the join, for undo to put back.
    DocPackageParagraphsSnapshot m_packageParagraphs;
};

}  // namespace tsr
