#pragma once
// Undo of adding and of deleting one tab stop of a paragraph.
#include "engine/richtext/undo/DocUndoAction.h"

namespace tsr {

class DocumentPosition;
class Paragraph1;
class TabStop1;

// What both keep: where the paragraph starts and a copy of the stop. The paragraph is found again
// at that place, so that undo reaches the paragraph that stands there then, also when undoing
// other edits has put a copy in the place of the one edited; the stop is found again by its exact
// position among the tab stops that the paragraph's style shows then, so that undo still works
// after the style's tab info was replaced.
class DocTabStopUndoAction : public DocUndoAction {
public:
    ~DocTabStopUndoAction() override;

    TabStop1* GetTabStop() const { return m_pTabStop.get(); }
    // The paragraph at the kept place now; none when the place holds none.
    Paragraph1* GetParagraph() const;
    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object) override;

protected:
    DocTabStopUndoAction(Document1* document, const char16_t* titleKey, Paragraph1* paragraph, const TabStop1* stop);

    bool addTabStopAgain();
    // False when no stop stands at the position any more.
    bool deleteTabStopAgain();

private:
    Ref<DocumentPosition> m_pParagraphStart;
    Ref<TabStop1> m_pTabStop;
};

class DocAddTabStopUndoAction : public DocTabStopUndoAction {
public:
    DocAddTabStopUndoAction(Document1* document, Paragraph1* paragraph, const TabStop1* stop);

    bool DoApplyUndo(DocUndoCookie* /*cookie*/) override { return deleteTabStopAgain(); }
    bool DoApplyRedo(DocUndoCookie* /*cookie*/) override { return addTabStopAgain(); }
};

class DocDeleteTabStopUndoAction : public DocTabStopUndoAction {
public:
    // stop: the stop about to be deleted.
    DocDeleteTabStopUndoAction(Document1* document, Paragraph1* paragraph, const TabStop1* stop);

    bool DoApplyUndo(DocUndoCookie* /*cookie*/) override { return addTabStopAgain(); }
    bool DoApplyRedo(DocUndoCookie* /*cookie*/) override { return deleteTabStopAgain(); }
};

}  // namespace tsr
