#pragma once
// The edit check of the slide show's two file forms: a script of the edits a person makes on a
// deck's slides (a slide inserted, deleted or moved, hidden or shown, notes typed, a save), applied
// to the presentation model one after the other. The script keeps its own record of the slides in
// order, each with its hidden flag and its notes' text; after each edit the model must hold what
// the record says, and at each save (and at the end) the deck is written as .pptx or .ppt, read
// again by our reader, and the deck read must hold the same. The deck read goes on as the edited
// one, as a document does once it is saved and opened again.
//
// The input: the first byte's low bit chooses the form (0 .pptx, 1 .ppt), then one byte an edit
// chooses it and the next bytes give its arguments (EditScript: past the end every read is 0).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/formats/pptx/PPTXReaderWriter_Presentation.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/PresentationUIInfo.h"
#include "engine/presentation/SlideBase.h"
#include "engine/presentation/SlideNotes.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "fuzz/FuzzEditCheck.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"

namespace tsr::fuzzing {

class SlideEditCheck : public EditCheckReport {
public:
    bool Start(bool ppt) {
        m_ppt = ppt;
        m_deck = m_ppt ? PPTReaderWriter::NewPresentationForPPT() : PPTXReaderWriter::NewPresentationForPPTX();
        if (!m_deck) return fail("no new deck"), false;
        for (uint32_t i = 0; i < m_deck->GetSlideCount(); ++i) m_slides.push_back({});
        return true;
    }

    void Compare(const std::string& when) { compare(m_deck.get(), when); }
    void SaveAndReadBack(const std::string& when) { saveAndReadBack(when); }
    void Edit(EditScript& script) { edit(script); }

private:
    struct SlideRecord {
        bool hidden = false;
        std::u16string notes;  // the notes' text without its last paragraph mark; empty for none
    };

    static std::u16string notesText(Slide* slide) {
        SlideNotes* notes = slide ? slide->GetSlideNotes() : nullptr;
        Document1* document = notes ? notes->GetNotesDocument() : nullptr;
        std::u16string text;
        if (!document) return text;
        const uint32_t length = document->GetGlyphLength();
        for (uint32_t g = 0; g < length; ++g) text.push_back(document->GetCharacterAtOffset(g));
        while (!text.empty() && text.back() == u'\r') text.pop_back();
        return text;
    }

    void edit(EditScript& script) {
        const uint8_t kind = script.Byte() % 6;
        const uint32_t count = uint32_t(m_slides.size());
        const uint32_t index = count ? script.Byte() % count : 0;
        Slide* slide = count ? m_deck->FindSlideByIndex(index) : nullptr;
        if (count && !slide) return fail("the record's slide " + std::to_string(index) + " is not in the deck");
        switch (kind) {
            case 0: {  // a slide inserted (at most 12, which the checks walk)
                if (count >= 12) break;
                const uint32_t at = script.Byte() % (count + 1);
                if (!m_deck->CreateSlide(at, nullptr)) return fail("a slide could not be inserted");
                m_slides.insert(m_slides.begin() + at, SlideRecord{});
                break;
            }
            case 1:  // a slide deleted while another stays
                if (count < 2) break;
                m_deck->DeleteSlide(index);
                m_slides.erase(m_slides.begin() + index);
                break;
            case 2: {  // a slide moved before the one at a place counted as the list stands
                if (!count) break;
                const uint32_t to = script.Byte() % (count + 1);
                if (!m_deck->MoveSlide(index, to)) return fail("a move the list allows was refused");
                SlideRecord moved = m_slides[index];
                m_slides.erase(m_slides.begin() + index);
                m_slides.insert(m_slides.begin() + (index < to ? to - 1 : to), moved);
                break;
            }
            case 3:  // hidden or shown
                if (!count) break;
                slide->SetHidden(script.Byte() % 2 == 1);
                m_slides[index].hidden = slide->GetHidden();
                break;
            case 4: saveAndReadBack("at a save"); break;
            case 5: {  // notes typed, replacing what the slide's notes held
                if (!count) break;
                const std::u16string text = script.Text(false);
                Ref<Document1> notes = make<Document1>();
                Ref<DocumentPosition> start = notes->GetDocumentContent()->newOffsetPosition(0);
                notes->InsertText(start.get(), String::create(text).get());
                slide->GetSlideNotes()->SetNotesDocument(notes.get());
                m_slides[index].notes = text;
                break;
            }
        }
    }

    void compare(PresentationDocument* deck, const std::string& when) {
        if (deck->GetSlideCount() != m_slides.size())
            return fail(when + ": " + std::to_string(deck->GetSlideCount()) + " slides, the record has " +
                        std::to_string(m_slides.size()));
        for (uint32_t i = 0; i < m_slides.size(); ++i) {
            Slide* slide = deck->FindSlideByIndex(i);
            if (!slide) return fail(when + ": no slide " + std::to_string(i));
            if (slide->GetHidden() != m_slides[i].hidden)
                return fail(when + ": slide " + std::to_string(i) + (slide->GetHidden() ? " is" : " is not") +
                            " hidden");
            const std::u16string notes = notesText(slide);
            // Notes of spaces alone may come back as none.
            const bool blank = m_slides[i].notes.find_first_not_of(u' ') == std::u16string::npos;
            if (notes != m_slides[i].notes && !(blank && notes.find_first_not_of(u' ') == std::u16string::npos))
                return fail(when + ": slide " + std::to_string(i) + "'s notes are \"" +
                            String::create(notes)->toUTF8() + "\", the record's \"" +
                            String::create(m_slides[i].notes)->toUTF8() + "\"");
        }
    }

    // The record as read_saves.py lists a deck: "slide|HIDDEN|NOTES" a slide.
    std::string listing() const {
        std::string lines;
        for (const SlideRecord& slide : m_slides)
            lines +=
                std::string("slide|") + (slide.hidden ? "1|" : "0|") + String::create(slide.notes)->toUTF8() + "\n";
        return lines;
    }

    void saveAndReadBack(const std::string& when) {
        ErrorOb error;
        // The reader and writer keep a reference to the settings they are given.
        Ref<PresentationUIInfo> ui = make<PresentationUIInfo>();
        Ref<Data> saved = m_ppt ? PPTReaderWriter::PresentationToPPTData(m_deck.get(), &error, ui.get())
                                : PPTXReaderWriter::PresentationToPPTXData(m_deck.get(), &error, ui.get());
        const auto read = [this](const Data* bytes) {
            ErrorOb readError;
            Ref<PresentationUIInfo> readUi = make<PresentationUIInfo>();
            return m_ppt ? PPTReaderWriter::PresentationFromPPTData(bytes, &readError, readUi.get())
                         : PPTXReaderWriter::PresentationFromPPTXData(bytes, &readError, readUi.get());
        };
        TakeSave(
            when, saved.get(), read, [this](PresentationDocument* deck, const std::string& w) { compare(deck, w); },
            &m_deck, m_ppt ? ".ppt" : ".pptx", listing());
    }

    bool m_ppt = false;
    Ref<PresentationDocument> m_deck;
    std::vector<SlideRecord> m_slides;
};

inline EditCheckOutcome RunSlideEditScript(const uint8_t* data, size_t size, SaveWitness* witness = nullptr) {
    return RunEditCheck<SlideEditCheck>(data, size, witness);
}

}  // namespace tsr::fuzzing
