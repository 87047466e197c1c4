#pragma once
// Notes as a person types them into a slide, and the notes' text as the model gives it back, for
// the tests that save notes and read them again.
#include <cstdint>
#include <string>

#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "engine/presentation/SlideNotes.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "platform/foundation/String.h"

namespace tsr::testing {

// The notes' text of the deck's slide at index, without its last paragraph mark; empty for none.
inline std::u16string SlideNotesText(PresentationDocument* deck, uint32_t index) {
    Slide* slide = deck ? deck->FindSlideByIndex(index) : nullptr;
    Document1* notes = slide ? slide->GetSlideNotes()->GetNotesDocument() : nullptr;
    std::u16string text;
    for (uint32_t g = 0; notes && g < notes->GetGlyphLength(); ++g) text.push_back(notes->GetCharacterAtOffset(g));
    while (!text.empty() && text.back() == u'\r') text.pop_back();
    return text;
}

// Gives the slide at index new notes holding the text.
inline void TypeSlideNotes(PresentationDocument* deck, uint32_t index, const std::u16string& text) {
    Ref<Document1> notes = make<Document1>();
    Ref<DocumentPosition> start = notes->GetDocumentContent()->newOffsetPosition(0);
    notes->InsertText(start.get(), String::create(text).get());
    deck->FindSlideByIndex(index)->GetSlideNotes()->SetNotesDocument(notes.get());
}

}  // namespace tsr::testing
