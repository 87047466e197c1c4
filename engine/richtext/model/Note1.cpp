#include "engine/richtext/model/Note1.h"

#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXRun.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocSerializeHelper.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/TextRunBase.h"

namespace tsr {

Note1::Note1() = default;

Note1::~Note1() = default;

Paragraph1* Note1::GetNoteText(bool create) {
    if (!m_pText && create) {
        m_pText = make<Paragraph1>(true);
        m_pText->SetParent(this);
    }
    return m_pText.get();
}

Ref<String> Note1::GetShownNoteText() {
    auto text = MutableString::create();
    Paragraph1* paragraph = GetNoteText(false);
    for (uint32_t i = 0; paragraph && i < paragraph->GetObjectCount(); ++i)
        if (auto* run = cast<TextRun>(paragraph->GetObject(i)); run && run->GetText())
            text->appendString(run->GetText());
    // A package's note of several paragraphs is linked by its first; the others' text is kept
    // with the package's note.
    auto* linked = paragraph ? cast<DOCXParagraph>(paragraph->GetDOCXDocumentObject()) : nullptr;
    auto* packageNote = linked ? dynamic_cast<DOCXFootEndnote*>(linked->GetDocumentObjectContainer()) : nullptr;
    if (packageNote && packageNote->m_psLaterParagraphsText)
        text->appendString(packageNote->m_psLaterParagraphsText.get());
    return text;
}

void Note1::AppendChar(char16_t character) { AppendText(String::create(std::u16string_view(&character, 1)).get()); }

void Note1::AppendText(const String* text) {
    if (!text) return;
    Paragraph1* paragraph = GetNoteText(true);
    auto* run = cast<TextRun>(paragraph->GetLastObject());
    if (!run) run = paragraph->NewTextRun(0);
    run->InsertText(run->GetTextLength(), text);
    paragraph->DoClearCache();
}

void Note1::SetText_(const String* text) {
    m_pText = make<Paragraph1>(true);
    TextRun* run = m_pText->NewTextRun(0);
    if (text) run->SetText(text);
}

void Note1::Copy_(BaseChildObject1* target, const CopyParams* params) {
    ParagraphObject::Copy_(target, params);
    auto* note = cast<Note1>(target);
    if (!note) return;
    note->m_pText = m_pText ? cast<Paragraph1>(m_pText->copy(nullptr).get()) : nullptr;
}

uint32_t Note1::GetLength(DocSerializeHelper* context) {
    return BaseChildObject1::GetLength(context) + context->OptionalRecordLength(m_pText.get());
}

void Note1::Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    BaseChildObject1::Write(buffer, offset, context);
    context->WriteOptionalRecord(buffer, offset, m_pText.get());
}

void Note1::Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    BaseChildObject1::Read(buffer, offset, context);
    m_pText = nullptr;
    if (context->ReadFlag(buffer, offset)) {
        m_pText = make<Paragraph1>(true);
        m_pText->Read(buffer, offset, context);
    }
}

uint32_t FootEndNote::GetLength(DocSerializeHelper* context) { return Note1::GetLength(context) + 1; }

void FootEndNote::Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    Note1::Write(buffer, offset, context);
    context->WriteFlag(buffer, offset, m_bEndnote);
}

void FootEndNote::Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    Note1::Read(buffer, offset, context);
    m_bEndnote = context->ReadFlag(buffer, offset);
}

void FootEndNote::Copy_(BaseChildObject1* target, const CopyParams* params) {
    Note1::Copy_(target, params);
    auto* note = cast<FootEndNote>(target);
    if (!note) return;
    Document1* document = GetDocument();
    DOCXDocument* docx = document ? document->GetDOCXDocument() : nullptr;
    Ref<Object> kept = docx ? docx->KeepNoteReference(GetDOCXParagraphObject()) : nullptr;
    note->m_pDOCXKeptReference = kept ? kept : m_pDOCXKeptReference;
    note->m_pMarkLook = m_pMarkLook;
}

void FootEndNote::LowLevelInsertObjectContent(DocumentPosition* position, Ref<Object> cookie) {
    cookie.reset();
    Document1* document = GetDocument();
    DocumentContent* content = document && position ? document->GetDocumentContent() : nullptr;
    if (!content) return;
    // Put back before the hidden run of a tracked deletion, the reference goes before that run's
    // deleted text in the package too, which takes no glyph either.
    auto* hidden = cast<HiddenTextRun>(GetNextPeerObject());
    DOCXParagraphObject* before = hidden ? hidden->GetDOCXParagraphObject() : nullptr;
    if (m_pDOCXKeptReference) {
        if (DOCXParagraphObject* run = content->LowLevelPutBackNote(position, m_pDOCXKeptReference.get(), before)) {
            SetDOCXParagraphObject(run);
            return;
        }
    }
    Ref<String> text = GetShownNoteText();
    if (m_bEndnote) content->LowLevelAddEndnote(position, text.get(), before);
    else content->LowLevelAddFootnote(position, text.get(), before);
}

}  // namespace tsr
