#pragma once
// Undo of the section-level edits: columns, section marks, page and column breaks.
#include "engine/richtext/undo/DocUndoAction.h"
#include "engine/richtext/undo/ParagraphStylesAroundMark.h"
#include "platform/foundation/Array.h"

namespace tsr {

class DocumentPosition;
class Section1;

// The column count one section had before a column change.
class SectionColumn : public Object {
public:
    SectionColumn(Section1* section, uint32_t columns);
    ~SectionColumn() override;

    Ref<Section1> m_pSection;
    uint32_t m_uiColumns;
};

class DocSetSectionColumnsUndoAction : public DocUndoAction {
public:
    DocSetSectionColumnsUndoAction(Document1* document, DocumentPosition* start, DocumentPosition* end,
                                   uint32_t columns);
    ~DocSetSectionColumnsUndoAction() override;

    // The sections the edit sets, with their counts as they stand.
    void DoSetup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;
    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object) override;

    Ref<DocumentPosition> m_pLocation1;
    Ref<DocumentPosition> m_pLocation2;
    uint32_t m_uiColumns;
    Ref<MutableArray> m_sectionColumns;
};

class DocAddSectionBreakUndoAction : public DocUndoAction {
public:
    DocAddSectionBreakUndoAction(Document1* document, DocumentPosition* position, int32_t type);
    ~DocAddSectionBreakUndoAction() override;

    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;
    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object) override;

    Ref<DocumentPosition> m_pLocation;
    int32_t m_breakType;
    uint32_t m_ulSectionObjectNumber = 0;

private:
    // The break went into a run, which undo joins again.
    bool m_bCutsRun = false;
};

// Keeps the removed section's own page setup (break type, columns, paper, margins and the rest)
// and the own styles of the paragraphs either side of its mark: undo gives them back to the
// section and paragraphs it makes again, which would otherwise copy the earlier ones'.
class DocDeleteSectionBreakUndoAction : public DocUndoAction {
public:
    DocDeleteSectionBreakUndoAction(Document1* document, DocumentPosition* position);
    ~DocDeleteSectionBreakUndoAction() override;

    void DoSetup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;
    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object) override;

    Ref<DocumentPosition> m_pLocation;
    uint32_t m_ulSectionObjectNumber = 0;
    // An empty section holding only the removed one's page setup; none until set up.
    Ref<Section1> m_pOldPageSetup;
    bool m_bOldDifferentFirstPage = false;
    ParagraphStylesAroundMark m_stylesAroundMark;
};

// Undo of a page break (column with columnBreak) at a place.
class DocAddPageBreakUndoAction : public DocUndoAction {
public:
    DocAddPageBreakUndoAction(Document1* document, DocumentPosition* position);
    ~DocAddPageBreakUndoAction() override;

    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;
    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object) override;

    Ref<DocumentPosition> m_pLocation;

protected:
    bool m_bCutsRun = false;
    DocAddPageBreakUndoAction(Document1* document, DocumentPosition* position, const char16_t* titleKey);
    virtual void AddBreak(DocumentPosition* position);
};

class DocAddColumnBreakUndoAction : public DocAddPageBreakUndoAction {
public:
    DocAddColumnBreakUndoAction(Document1* document, DocumentPosition* position);

protected:
    void AddBreak(DocumentPosition* position) override;
};

}  // namespace tsr
