#pragma once
// The edit check of the light word processor's two file forms: a script of the edits a person makes
// in the light editor (typing with line breaks, Backspace, a stretch deleted, bold or italic set
// over a stretch, a paragraph aligned, a stretch copied and pasted, a table and a picture put in,
// undo and redo, a save), applied through the light document view one after the other, each its
// own step to undo. The script keeps its own record of the text in the engine's form
// (FuzzWordRecord.h), with what it set of the looks; after each edit the document must hold it,
// and at each save (and at the end) the document is written as .docx (the light writer) or as its
// text file (the file's own encoding, line end and last break) and read back by our reader (the
// engine's .docx reader; the light text import, whose file form must be the record's), which must
// find it too. The light document goes on being edited after a save, as the editor's does.
//
// The input: the first byte's low bit chooses the form (0 .docx, 1 .txt), then one byte an edit
// chooses it and the next bytes give its arguments (EditScript: past the end every read is 0).
// The .txt form edits no looks and puts in no tables or pictures: its editor offers none.
// Also what the light editor's check through its controller shares with this one
// (tests/Classes/UI/wordprocessor/LightEditorEditCheckTest.cpp): the light document's record, its
// paragraphs in reading order, and the reading of a text file's save.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/wordprocessor/light/DOCXCreatorDocumentIterator.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/ImageBlock.h"
#include "app/wordprocessor/light/InsertionPoint.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/PlainTextFiles.h"
#include "app/wordprocessor/light/StyleObject.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "app/wordprocessor/light/TextFileForm.h"
#include "app/wordprocessor/view/DocumentView.h"
#include "app/wordprocessor/view/UndoManager.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "fuzz/FuzzEditCheck.h"
#include "fuzz/FuzzWordRecord.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"
#include "platform/graphics/Picture.h"

namespace tsr::fuzzing {

// An inline picture's glyph in the record, as the engine's model holds a picture's anchor: the
// light model counts a picture as one character.
constexpr char16_t kLightPictureGlyph = kAnchorGlyph;

// The light container in the record's form: each paragraph's characters and mark, a table's
// cells' paragraphs and each row's mark, in reading order.
inline void lightRecordInto(const DocumentObjectContainer* container, WordRecord& record, bool inTable) {
    for (uint32_t k = 0; container->objects() && k < container->objects()->count(); ++k) {
        BaseChildObject* child = container->GetObjectAtIndex(int32_t(k));
        if (auto* paragraph = cast<Paragraph>(child)) {
            for (int32_t b = 0; b < paragraph->blockCount(); ++b) {
                Block* block = paragraph->blockAtIndex(b);
                if (auto* text = cast<TextBlock>(block)) {
                    const StyleChange* style = text->style();
                    const WordLook look = style ? WordLook{int8_t(style->bold()), int8_t(style->italic()),
                                                           int16_t(std::lround(style->fontSize() * 2))}
                                                : WordLook{};
                    for (char16_t c : text->text() ? text->text()->view() : std::u16string_view()) {
                        record.text.push_back(c);
                        record.looks.push_back(look);
                    }
                } else if (cast<ImageBlock>(block)) {
                    record.text.push_back(kLightPictureGlyph);
                    record.looks.push_back({});
                }
            }
            record.text.push_back(u'\r');
            record.looks.push_back({});
            record.aligned.push_back(int8_t(paragraph->alignment()));
            record.tabled.push_back(int8_t(inTable));
        } else if (auto* table = cast<Table>(child)) {
            for (uint32_t r = 0; table->objects() && r < table->objects()->count(); ++r) {
                auto* row = cast<TableRow>(table->GetObjectAtIndex(int32_t(r)));
                for (int32_t c = 0; row && c < row->cellCount(); ++c)
                    lightRecordInto(row->cellAtIndex(c), record, true);
                record.text.push_back(kRowMark);
                record.looks.push_back({});
            }
        }
    }
}

inline WordRecord lightRecordOf(const Document* document) {
    WordRecord record;
    if (document) lightRecordInto(document, record, false);
    return record;
}

// The container's paragraphs in reading order, those of its tables' cells (and their tables)
// included: the record's paragraphs, one for one.
inline void lightParagraphsInto(const DocumentObjectContainer* container, std::vector<Paragraph*>& paragraphs) {
    for (uint32_t k = 0; container->objects() && k < container->objects()->count(); ++k) {
        BaseChildObject* child = container->GetObjectAtIndex(int32_t(k));
        if (auto* paragraph = cast<Paragraph>(child)) {
            paragraphs.push_back(paragraph);
        } else if (auto* table = cast<Table>(child)) {
            for (uint32_t r = 0; table->objects() && r < table->objects()->count(); ++r)
                if (auto* row = cast<TableRow>(table->GetObjectAtIndex(int32_t(r))))
                    for (int32_t c = 0; c < row->cellCount(); ++c) lightParagraphsInto(row->cellAtIndex(c), paragraphs);
        }
    }
}

// The record's glyph as a place in the light document: its paragraph, and the character there
// (a paragraph after a table starts after the table's row marks).
inline void lightPlaceAt(Document* document, const WordRecord& record, size_t glyph, InsertionPoint* point) {
    std::vector<Paragraph*> paragraphs;
    lightParagraphsInto(document, paragraphs);
    const size_t index = wordParagraphAt(record, glyph);
    if (index >= paragraphs.size()) return;
    size_t start = glyph == 0 ? 0 : record.text.rfind(u'\r', glyph - 1);
    start = start == std::u16string::npos || glyph == 0 ? 0 : start + 1;
    while (start < glyph && record.text[start] == kRowMark) ++start;
    point->setParagraph(paragraphs[index]);
    paragraphs[index]->updateInsertionPointFromCharIndex(point, int32_t(glyph - start));
    document->updateInsertionPointPosition(point);
}

// Typed text at a place, as the light model breaks paragraphs: a break in a paragraph that holds
// nothing gives the new paragraph after it the default formatting, which the record does not know
// (a paragraph with characters gives it its own, as wordInsert has it).
inline void lightInsertTyped(WordRecord& record, size_t at, const std::u16string& typed) {
    for (char16_t c : typed) {
        const size_t paragraph = wordParagraphAt(record, at);
        size_t start = at == 0 ? 0 : record.text.rfind(u'\r', at - 1);
        start = start == std::u16string::npos || at == 0 ? 0 : start + 1;
        while (start < record.text.size() && record.text[start] == kRowMark) ++start;
        const bool empty = record.text[start] == u'\r' && start == at;
        wordInsert(record, at, std::u16string(1, c));
        if (c == u'\r' && empty) record.aligned[paragraph + 1] = -1;
        ++at;
    }
}

// The encoding a save of the text takes: a one-byte form that a character no longer fits is
// written as UTF-8.
inline TextFileForm::Encoding lightSavedEncoding(const TextFileForm& form, const std::u16string& text) {
    using Encoding = TextFileForm::Encoding;
    if (form.encoding != Encoding::Latin1 && form.encoding != Encoding::ASCII) return form.encoding;
    const char16_t limit = form.encoding == Encoding::ASCII ? 0x80 : 0x100;
    for (char16_t c : text)
        if (c != u'\r' && c >= limit) return Encoding::UTF8;
    return form.encoding;
}

// Python's name of the encoding, as read_saves.py takes it.
inline const char* lightPythonCodec(TextFileForm::Encoding encoding) {
    using Encoding = TextFileForm::Encoding;
    switch (encoding) {
        case Encoding::ASCII:
        case Encoding::UTF8: return "utf-8";
        case Encoding::Latin1: return "latin-1";
        case Encoding::UTF8WithMark: return "utf-8-sig";
        case Encoding::UTF16LEWithMark: return "utf-16-le";
        case Encoding::UTF16BEWithMark: return "utf-16-be";
        case Encoding::UTF16LE: break;
    }
    return "utf-16-le without its mark";
}

// The record as read_saves.py lists a text file: its codec, line end and last break, its lines.
inline std::string lightTextListing(const WordRecord& record, const TextFileForm& form) {
    const char* end = form.lineEnd == u"\r\n" ? "CRLF" : form.lineEnd == u"\n" ? "LF" : "CR";
    std::string lines = std::string("codec|") + lightPythonCodec(lightSavedEncoding(form, record.text)) + "\nend|" +
                        (record.aligned.size() > 1 || form.finalBreak ? end : "none") + "\nfinal|" +
                        (form.finalBreak ? "1" : "0") + "\n";
    for (size_t at = 0; at < record.text.size();) {
        const size_t mark = record.text.find(u'\r', at);
        lines += "p|" + String::create(record.text.substr(at, mark - at))->toUTF8() + "\n";
        at = mark + 1;
    }
    return lines;
}

// What the light text import reads from a text file's save, against the record and the file's
// form; empty when it holds both.
inline std::string lightTextSaveDifference(const Data* saved, const WordRecord& record, const TextFileForm& form) {
    // A document of one empty paragraph is an empty file where its form writes no mark and no last
    // break, and an empty file has no form to read back.
    using Encoding = TextFileForm::Encoding;
    const bool marked = form.encoding == Encoding::UTF8WithMark || form.encoding == Encoding::UTF16LEWithMark ||
                        form.encoding == Encoding::UTF16BEWithMark;
    if (saved && saved->length() == 0)
        return record.text == u"\r" && !marked && !form.finalBreak ? "" : "the save is empty";
    Ref<Document> read = CreateDocumentFromTextData(saved);
    if (!read) return "the text import refused the save";
    if (read->objects()->count() == 0) read->addDocumentObject(Paragraph::initWithText(String::literal(u"").get()));
    const std::string difference = wordDifference(lightRecordOf(read.get()), record);
    if (!difference.empty()) return difference;
    if (!read->m_textFileForm) return "the save has no file form";
    const TextFileForm& held = *read->m_textFileForm;
    const TextFileForm::Encoding encoding = lightSavedEncoding(form, record.text);
    // Text of ASCII alone is the same bytes in UTF-8 and in ISO 8859-1, and reads back as ASCII.
    const bool ascii = std::all_of(record.text.begin(), record.text.end(), [](char16_t c) { return c < 0x80; });
    const bool oneByteForm = encoding == TextFileForm::Encoding::UTF8 || encoding == TextFileForm::Encoding::Latin1;
    if (held.encoding != encoding && !(ascii && oneByteForm && held.encoding == TextFileForm::Encoding::ASCII))
        return std::string("the save is in ") + lightPythonCodec(held.encoding);
    if (record.aligned.size() > 1 && held.lineEnd != form.lineEnd) return "the save's line end is not the file's";
    if (held.finalBreak != form.finalBreak) return "the save's last break is not the file's";
    return "";
}

// What the engine's .docx reader reads from a .docx save, against the record; empty when it holds it.
inline std::string lightDOCXSaveDifference(const Data* saved, const WordRecord& record) {
    ErrorOb error;
    Ref<Document1> read = DOCXReaderWriter::DocumentFromDOCXData(saved, &error, nullptr);
    if (!read) return "our reader refused the save";
    return wordDifference(wordRecordOf(read.get()), record);
}

class LightEditCheck : public EditCheckReport {
public:
    bool Start(bool text) {
        m_text = text;
        if (text) {
            // ISO 8859-1 with CR LF line ends and a last break.
            static const char kBytes[] = "caf\xE9 au lait\r\nsecond line\r\n\r\nlast one\r\n";
            Ref<Data> bytes = Data::create(kBytes, sizeof kBytes - 1);
            m_document = CreateDocumentFromTextData(bytes.get());
            if (!m_document || !m_document->m_textFileForm) return false;
            m_form = *m_document->m_textFileForm;
        } else {
            m_document = make<Document>();
            for (const char16_t* line : {u"alpha beta gamma", u"delta", u"", u"epsilon zeta eta theta"})
                cast<TextBlock>(m_document->NewParagraph()->blockAtIndex(0))
                    ->setText(String::create(std::u16string(line)).get());
            cast<Paragraph>(m_document->GetObjectAtIndex(1))->setAlignment(1);
        }
        m_view = make<DocumentView>(1.0f);
        m_view->setDocument(m_document);
        m_document->setWidth(160);
        m_document->recalculateLines();
        m_record = lightRecordOf(m_document.get());
        m_picture = make<Picture>(3, 2, PixelLayout::Grey, std::vector<uint8_t>(6, 0x80));
        return true;
    }

    ~LightEditCheck() {
        // As light_undo does: each input measures its words from nothing, as it does replayed alone.
        TextBlock::forgetMeasuredWidths();
    }

    void Compare(const std::string& when) {
        const std::string difference = wordDifference(lightRecordOf(m_document.get()), m_record);
        if (!difference.empty()) fail(when + ": " + difference + ", after:" + m_steps);
    }
    void SaveAndReadBack(const std::string& when) { save(when); }

    void Edit(EditScript& script) {
        const uint8_t choice = script.Byte();
        m_remembered = false;
        m_what = "nothing";
        const uint32_t steps = m_view->undoManager()->undoStack()->count();
        switch (choice % (m_text ? 8 : 11)) {
            case 0:
            case 1: type(script); break;
            case 2: deleteStretch(script, (choice & 0x80) != 0); break;
            case 3: pasteCopy(script); break;
            case 4: undoOrRedo((choice & 0x80) != 0); break;
            case 5: save("at a save"); break;
            case 6: backspace(script); break;
            case 7: type(script); break;
            case 8: turnLook(script, (choice & 0x80) != 0); break;
            case 9: align(script); break;
            case 10: putIn(script, (choice & 0x80) != 0); break;
        }
        m_view->endUndoStep();
        // An edit that made no step to undo (a paragraph aligned as it was) leaves the script's
        // stacks as they were, as it leaves the view's.
        if (m_remembered && m_view->undoManager()->undoStack()->count() == steps) {
            m_history.undone.pop_back();
            m_history.redone = m_redoneBefore;
        }
        m_steps += "\n  " + m_what;
    }

private:
    size_t editable() const { return m_record.text.size() - 1; }  // the last paragraph mark stays
    bool inTable(size_t g) const { return wordInTable(m_record, g); }
    // A place outside the tables, from the script's next word.
    size_t place(EditScript& script) const {
        size_t at = script.Word() % (editable() + 1);
        for (size_t tried = 0; inTable(at) && tried <= editable(); ++tried) at = (at + 1) % (editable() + 1);
        return at;
    }
    // A stretch from a place, within its paragraph or (across) over marks, never into a table.
    void stretch(EditScript& script, bool across, size_t* from, size_t* to) const {
        *from = place(script);
        size_t end = *from;
        for (uint8_t n = uint8_t(1 + script.Byte() % (across ? 24 : 8));
             n > 0 && end < editable() && !inTable(end) && (across || m_record.text[end] != u'\r'); --n)
            ++end;
        while (end > *from && inTable(end)) --end;
        *to = end;
    }
    void caretAt(size_t at) {
        lightPlaceAt(m_document.get(), m_record, at, m_view->insertionPoint());
        m_view->selectionRange()->fromInsertionPoint(m_view->insertionPoint());
        m_view->selectionRange()->setSelected(false);
        m_view->setUndoBoundary();
    }
    void select(size_t from, size_t to) {
        SelectionRange* range = m_view->selectionRange();
        lightPlaceAt(m_document.get(), m_record, from, range->ipstart());
        lightPlaceAt(m_document.get(), m_record, to, range->ipend());
        m_view->insertionPoint()->fromInsertionPoint(range->ipstart());
        range->setSelected(from != to);
        m_view->setUndoBoundary();
    }
    void remember() {
        m_redoneBefore = m_history.redone;
        m_history.remember(m_record);
        m_remembered = true;
    }

    void type(EditScript& script) {
        const size_t at = place(script);
        std::u16string typed = script.Text(true);
        caretAt(at);
        remember();
        std::u16string written = typed;
        std::replace(written.begin(), written.end(), u'\r', u'\n');
        m_view->writeCharacterAtCurrentInsertionPoint(String::create(written).get(), true);
        lightInsertTyped(m_record, at, typed);
        m_what = "typed \"" + wordUTF8(typed) + "\" at " + std::to_string(at);
    }
    void backspace(EditScript& script) {
        const size_t at = place(script);
        if (at == 0 || inTable(at - 1) || m_record.text[at - 1] == kLightPictureGlyph) return;
        caretAt(at);
        remember();
        m_view->deleteCharacterBeforeCurrentInsertionPoint(true, false);
        wordErase(m_record, at - 1, at);
        m_what = "Backspace at " + std::to_string(at);
    }
    void deleteStretch(EditScript& script, bool across) {
        size_t from = 0, to = 0;
        stretch(script, across, &from, &to);
        if (from == to) return;
        select(from, to);
        remember();
        m_view->deleteCharacterBeforeCurrentInsertionPoint(true, false);
        wordErase(m_record, from, to);
        m_what = "deleted " + std::to_string(from) + ".." + std::to_string(to);
    }
    void pasteCopy(EditScript& script) {
        size_t from = 0, to = 0;
        stretch(script, (script.Byte() & 1) != 0, &from, &to);
        if (from == to) return;
        const std::u16string copied = m_record.text.substr(from, to - from);
        const std::vector<WordLook> looks(m_record.looks.begin() + std::ptrdiff_t(from),
                                          m_record.looks.begin() + std::ptrdiff_t(to));
        Ref<SelectionRange> range = make<SelectionRange>();
        lightPlaceAt(m_document.get(), m_record, from, range->ipstart());
        lightPlaceAt(m_document.get(), m_record, to, range->ipend());
        range->setSelected(true);
        Ref<MutableArray> objects = MutableArray::create();
        m_document->copySelectionToArray(range.get(), objects.get());
        const size_t at = place(script);
        caretAt(at);
        remember();
        m_view->pasteObjects(objects.get(), true);
        // The pasted text keeps the look it was copied with; the paragraphs its marks end, and the
        // one after the caret, are in an alignment the script no longer knows.
        const size_t into = wordParagraphAt(m_record, at);
        wordInsert(m_record, at, copied);
        std::copy(looks.begin(), looks.end(), m_record.looks.begin() + std::ptrdiff_t(at));
        const size_t marks = size_t(std::count(copied.begin(), copied.end(), u'\r'));
        std::fill_n(m_record.aligned.begin() + std::ptrdiff_t(into), marks + (marks ? 1 : 0), int8_t(-1));
        m_what = "copied " + std::to_string(from) + ".." + std::to_string(to) + ", pasted at " + std::to_string(at);
    }
    void turnLook(EditScript& script, bool italic) {
        size_t from = 0, to = 0;
        stretch(script, false, &from, &to);
        if (from == to) return;
        const bool on = (script.Byte() & 1) != 0;
        select(from, to);
        remember();
        Ref<StyleChange> change = make<StyleChange>();
        if (italic) change->setItalic(on);
        else change->setBold(on);
        change->setMask(italic ? kStyleChangeItalic : kStyleChangeBold);
        m_view->applyStyle(change.get(), true);
        for (size_t g = from; g < to; ++g)
            if (m_record.text[g] != kLightPictureGlyph)
                (italic ? m_record.looks[g].italic : m_record.looks[g].bold) = on;
        m_what = std::string(italic ? "italic " : "bold ") + (on ? "on " : "off ") + std::to_string(from) + ".." +
                 std::to_string(to);
    }
    void align(EditScript& script) {
        const size_t at = place(script);
        const int32_t alignment = script.Byte() % 4;
        caretAt(at);
        remember();
        m_view->setAlignment(alignment, true);
        m_record.aligned[wordParagraphAt(m_record, at)] = int8_t(alignment);
        m_what = "aligned " + std::to_string(alignment) + " at " + std::to_string(at);
    }
    // A table or a picture at a place: what went in is found between the text before and after it.
    void putIn(EditScript& script, bool picture) {
        const size_t at = place(script);
        caretAt(at);
        remember();
        if (picture) m_view->insertImage(m_picture.get(), uint16_t(25 + script.Byte()), true);
        else m_view->insertTable(1 + script.Byte() % 3, 1 + script.Byte() % 3, true);
        const WordRecord held = lightRecordOf(m_document.get());
        const size_t added = held.text.size() > m_record.text.size() ? held.text.size() - m_record.text.size() : 0;
        if (!added || held.text.compare(0, at, m_record.text, 0, at) != 0 ||
            held.text.compare(at + added, std::u16string::npos, m_record.text, at) != 0)
            return fail(std::string(picture ? "a picture" : "a table") + " at " + std::to_string(at) +
                        " went in elsewhere: \"" + wordUTF8(held.text) + "\"");
        const std::u16string put = held.text.substr(at, added);
        m_what = std::string(picture ? "picture" : "table") + " at " + std::to_string(at);
        size_t paragraph = wordParagraphAt(m_record, at);
        wordInsert(m_record, at, put);
        for (char16_t c : put) {
            if (c != u'\r') continue;
            if (held.tabled[paragraph]) {
                m_record.tabled[paragraph] = 1;
                m_record.aligned[paragraph] = -1;
            }
            ++paragraph;
        }
    }
    void undoOrRedo(bool redo) {
        // The stacks hold the last steps only: past the limit the script's record and the
        // editor's part ways, so the script stops undoing there.
        if (m_history.undone.size() >= UndoManager::kUndoLimit) return;
        if (redo ? !m_view->undoManager()->canRedo() : !m_view->undoManager()->canUndo()) {
            if (!(redo ? m_history.redone : m_history.undone).empty())
                fail(std::string("the view has nothing to ") + (redo ? "redo" : "undo") + ", the script has");
            return;
        }
        if (!m_history.step(redo, m_record)) return fail("the view has a step the script does not");
        if (redo) m_view->redo();
        else m_view->undo();
        m_what = redo ? "redo" : "undo";
    }
    void save(const std::string& when) {
        Ref<Data> saved;
        std::string difference;
        if (m_text) {
            saved = CreateTextDataFromDocument(m_document.get());
            if (!saved) return fail(when + ": the save failed");
            difference = lightTextSaveDifference(saved.get(), m_record, m_form);
        } else {
            Ref<DOCXDocument> package = CreateDOCXDocumentFromDocument(m_document.get());
            saved = package ? package->SaveToData() : nullptr;
            if (!saved) return fail(when + ": the save failed");
            difference = lightDOCXSaveDifference(saved.get(), m_record);
        }
        if (m_witness)
            m_witness->Take(saved.get(), m_text ? ".txt" : ".docx",
                            m_text ? lightTextListing(m_record, m_form) : wordListing(m_record));
        if (!difference.empty()) return fail(when + ", read back: " + difference + ", after:" + m_steps);
        ++m_outcome.saves;
        m_what = "saved";
    }

    bool m_text = false;
    TextFileForm m_form;
    Ref<Document> m_document;
    Ref<DocumentView> m_view;
    Ref<Picture> m_picture;
    WordRecord m_record;
    WordRecordHistory m_history;
    std::vector<WordRecord> m_redoneBefore;
    bool m_remembered = false;
    std::string m_what, m_steps;  // the edit made, and those so far, for the message of a fault
};

inline EditCheckOutcome RunLightEditScript(const uint8_t* data, size_t size, SaveWitness* witness = nullptr) {
    return RunEditCheck<LightEditCheck>(data, size, witness);
}

}  // namespace tsr::fuzzing
