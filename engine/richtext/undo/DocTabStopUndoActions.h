#pragma once
// Undo of adding and of deleting one tab stop of a paragraph. Each keeps the paragraph and a
// copy of the stop, and finds the stop again by its exact position in the tab stops that the
// paragraph's style then shows, so that it still works after the style's tab info was replaced.
#include "engine/richtext/undo/DocUndoAction.h"

namespace tsr {

class Paragraph1;
class TabStop1;

class DocAddTabStopUndoAction : public DocUndoAction {
public:
    DocAddTabStopUndoAction(Document1* document, Paragraph1* paragraph, const TabStop1* stop);
    ~DocAddTabStopUndoAction() override;

    // Removes the stop again.
    bool ApplyUndo(Object* cookie) override;
    // Adds it again.
    bool ApplyRedo(Object* cookie) override;

    TabStop1* GetTabStop() const { return m_pTabStop.get(); }

private:
    Ref<Paragraph1> m_pParagraph;
    Ref<TabStop1> m_pTabStop;
};

class DocDeleteTabStopUndoAction : public DocUndoAction {
public:
    // stop: the stop about to be deleted.
    DocDeleteTabStopUndoAction(Document1* document, Paragraph1* paragraph, const TabStop1* stop);
    ~DocDeleteTabStopUndoAction() override;

    // Adds the stop again.
    bool ApplyUndo(Object* cookie) override;
    // Removes it again.
    bool ApplyRedo(Object* cookie) override;

    TabStop1* GetTabStop() const { return m_pTabStop.get(); }

private:
    Ref<Paragraph1> m_pParagraph;
    Ref<TabStop1> m_pTabStop;
};

}  // namespace tsr
