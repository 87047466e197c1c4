#pragma once
// The notes of a slide or a master: the notes page (for a master, the notes master) and the
// rich-text document of the notes. The slide or master owns them.
#include "platform/foundation/Object.h"

namespace tsr {

class Document1;
class SlideBase;

class SlideNotes : public Object {
public:
    explicit SlideNotes(SlideBase* parentSlide);
    ~SlideNotes() override;

    // When none is kept, the text of the notes page's body (PresentationHelper::findNotesBody),
    // kept from then on; none without a page or a body.
    Document1* GetNotesDocument();
    SlideBase* GetNotesSlide() const { return m_pNotesSlide.get(); }
    // Makes the notes page and its records when missing (PresentationHelper::SetNotesDocument).
    void SetNotesDocument(Document1* document);
    // Writes a new notes page into the parent's file structure.
    void LowLevelAddSlideNotes(SlideBase* notesPage);
    // Another page also drops the kept document: it belonged to the page that goes.
    void SetNotesSlide_(SlideBase* notesPage);
    // No document also drops the notes page.
    void SetNotesDocument_(Document1* document);

    SlideBase* m_pParentSlide;  // the owner, not held
    Ref<SlideBase> m_pNotesSlide;
    Ref<Document1> m_pNotesDocument;
};

}  // namespace tsr
