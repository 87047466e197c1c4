#include "engine/presentation/SlideNotes.h"

#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/formats/ppt/PPTModifier.h"
#include "engine/formats/pptx/PPTXModifier.h"
#include "engine/presentation/PageWriteThrough.h"
#include "engine/presentation/PresentationHelper.h"
#include "engine/richtext/edit/Document1.h"

namespace tsr {

SlideNotes::SlideNotes(SlideBase* parentSlide) : m_pParentSlide(parentSlide) {}

SlideNotes::~SlideNotes() = default;

Document1* SlideNotes::GetNotesDocument() {
    if (!m_pNotesDocument && m_pNotesSlide) {
        // A slide show's notes page holds its shapes in the drawing's own group, where the first
        // top-level shape with text is not: its notes read as none.
        // Its body placeholder may hold no text at all (a notes page left empty).
        TessaryGraphicObjectBase* body = PresentationHelper::findNotesBody(m_pNotesSlide.get());
        if (Ref<TessaryDocumentObject> text = body ? body->GetEmbeddedText(false) : nullptr)
            m_pNotesDocument = text->GetDocument();
    }
    return m_pNotesDocument.get();
}

void SlideNotes::SetNotesDocument(Document1* document) {
    PresentationHelper::SetNotesDocument(m_pParentSlide, document);
}

void SlideNotes::LowLevelAddSlideNotes(SlideBase* notesPage) {
    if (m_pParentSlide->m_pContainer) {
        // The records store their container and persist id in the page themselves.
        PPTModifier::AddSlideNotes(m_pParentSlide->m_pContainer, notesPage, pageDocumentPPTInfo(m_pParentSlide));
    } else if (m_pParentSlide->m_pPPTXSlideBase) {
        PPTXSlideBase* notesPart = PPTXModifier::AddSlideNotes(m_pParentSlide->m_pPPTXSlideBase);
        // The answer is the notes slide's part, so a notes page keeps it to write its later edits
        // into; the notes master is not that part.
        if (!cast<NotesMasterSlide>(notesPage)) notesPage->m_pPPTXSlideBase = notesPart;
    }
}

void SlideNotes::SetNotesSlide_(SlideBase* notesPage) {
    if (m_pNotesSlide.get() == notesPage) return;
    m_pNotesSlide = notesPage;
    m_pNotesDocument = nullptr;
}

void SlideNotes::SetNotesDocument_(Document1* document) {
    if (m_pNotesDocument.get() != document) m_pNotesDocument = document;
    if (!m_pNotesDocument) m_pNotesSlide = nullptr;
}

}  // namespace tsr
