#pragma once
// The edit check of the word processor's two file forms: a script of the edits a person makes on
// a document's text (typing, a paragraph break typed, a stretch deleted, a save), applied to the
// document model one after the other. The script keeps its own record of the text; after each
// edit the model must show that text, and at each save (and at the end) the document is written
// as .docx or .doc, read again by our reader, and the document read must show it too. The
// document read goes on as the edited one, as a document does once it is saved and opened again:
// the first save builds its file from the model, the later ones edit the file that save made.
//
// The input: the first byte's low bit chooses the form (0 .docx, 1 .doc), then one byte an edit
// chooses it and the next bytes give its arguments (EditScript: past the end every read is 0).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "fuzz/FuzzEditCheck.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"

namespace tsr::fuzzing {

class WordEditCheck : public EditCheckReport {
public:
    bool Start(bool doc) {
        m_doc = doc;
        m_model = make<Document1>();
        m_text = textOf(m_model.get());
        return true;
    }

    void Compare(const std::string& when) { compare(m_model.get(), when); }
    void SaveAndReadBack(const std::string& when) { saveAndReadBack(when); }
    void Edit(EditScript& script) { edit(script); }

private:
    static std::u16string textOf(Document1* document) {
        std::u16string text;
        const uint32_t length = document->GetGlyphLength();
        for (uint32_t g = 0; g < length; ++g) text.push_back(document->GetCharacterAtOffset(g));
        return text;
    }

    static std::string shown(const std::u16string& text) {
        std::u16string visible;
        for (char16_t c : text) visible += c == u'\r' ? u'|' : c;
        return String::create(visible)->toUTF8();
    }

    // A place where typing goes: before the document's last paragraph mark, which stays.
    uint32_t place(EditScript& script) const {
        const uint32_t editable = m_text.empty() ? 0 : uint32_t(m_text.size()) - 1;
        return script.Word() % (editable + 1);
    }

    void edit(EditScript& script) {
        DocumentContent* content = m_model->GetDocumentContent();
        if (!content) return fail("the document has no content");
        switch (script.Byte() % 4) {
            case 0:
            case 1: {  // typing, now and then a paragraph break among it
                const uint32_t at = place(script);
                const std::u16string typed = script.Text(true);
                Ref<DocumentPosition> position = content->newOffsetPosition(at);
                m_model->InsertText(position.get(), String::create(typed).get());
                m_text.insert(at, typed);
                break;
            }
            case 2: {  // a stretch deleted, paragraph marks and all, the last mark kept
                const uint32_t at = place(script);
                const uint32_t editable = m_text.empty() ? 0 : uint32_t(m_text.size()) - 1;
                const uint32_t length = std::min<uint32_t>(1 + script.Byte() % 12, editable - at);
                if (length == 0) break;
                Ref<DocumentPosition> start = content->newOffsetPosition(at);
                Ref<DocumentPosition> end = content->newOffsetPosition(at + length);
                m_model->DeleteContent(start.get(), end.get());
                m_text.erase(at, length);
                break;
            }
            case 3: saveAndReadBack("at a save"); break;
        }
    }

    void compare(Document1* document, const std::string& when) {
        const std::u16string held = textOf(document);
        if (held != m_text) fail(when + ": the text is \"" + shown(held) + "\", the record \"" + shown(m_text) + "\"");
    }

    // The record as read_saves.py lists a document: "p|TEXT" a paragraph.
    std::string listing() const {
        std::string lines;
        std::u16string paragraph;
        for (char16_t c : m_text) {
            if (c != u'\r') {
                paragraph.push_back(c);
                continue;
            }
            lines += "p|" + String::create(paragraph)->toUTF8() + "\n";
            paragraph.clear();
        }
        return lines;
    }

    void saveAndReadBack(const std::string& when) {
        ErrorOb error;
        Ref<Data> saved = m_doc ? Ref<Data>(DOCReaderWriter::DocumentToDOCData(m_model.get(), &error, nullptr))
                                : DOCXReaderWriter::DocumentToDOCXData(m_model.get(), &error, nullptr);
        const auto read = [this](const Data* bytes) {
            ErrorOb readError;
            return m_doc ? DOCReaderWriter::DocumentFromDOCData(bytes, &readError, nullptr)
                         : DOCXReaderWriter::DocumentFromDOCXData(bytes, &readError, nullptr);
        };
        TakeSave(
            when, saved.get(), read, [this](Document1* document, const std::string& w) { compare(document, w); },
            &m_model, m_doc ? ".doc" : ".docx", listing());
    }

    bool m_doc = false;
    Ref<Document1> m_model;
    std::u16string m_text;
};

inline EditCheckOutcome RunWordEditScript(const uint8_t* data, size_t size, SaveWitness* witness = nullptr) {
    return RunEditCheck<WordEditCheck>(data, size, witness);
}

}  // namespace tsr::fuzzing
