#pragma once
// Footnotes and endnotes: a reference mark in the text (one glyph, one DOC character, whatever
// the note says) that owns the note's text paragraph, which is no child of the host paragraph.
#include "engine/richtext/model/ParagraphObject.h"

namespace tsr {

class TextRun;

class Note1 : public ParagraphObject {
public:
    Note1();
    ~Note1() override;

    // None without text unless create, which makes an empty paragraph (with mark) whose parent is
    // the note.
    Paragraph1* GetNoteText(bool create);
    // The visible text of the note's runs, without hidden text or the paragraph mark; the kept
    // files take a note's text in this form.
    Ref<String> GetShownNoteText();
    // Readers build a note character by character, or a story's stretch at once (which keeps a
    // long note linear to build).
    void AppendChar(char16_t character);
    void AppendText(const String* text);
    // One run holding the text, in a new paragraph with mark.
    void SetText_(const String* text);
    // The base copy, then a deep copy of the text (none without).
    void Copy_(BaseChildObject1* target, const CopyParams* params) override;
    // The node record, then the text paragraph as an optional record.
    uint32_t GetLength(DocSerializeHelper* context) override;
    void Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;
    void Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;

    Ref<Paragraph1> m_pText;
};

class FootEndNote : public Note1 {
public:
    FootEndNote() = default;
    explicit FootEndNote(bool endnote) : m_bEndnote(endnote) {}

    Ref<BaseChildObject1> copyObject() override { return make<FootEndNote>(m_bEndnote); }
    // The note's record, then the endnote flag.
    uint32_t GetLength(DocSerializeHelper* context) override;
    void Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;
    void Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;
    // The note's copy, which also keeps what the package's reference run and note were
    // (DOCXDocument::KeepNoteReference), so that undo can give back that very note.
    void Copy_(BaseChildObject1* target, const CopyParams* params) override;
    // Writes the note into the kept file at the position, as putting back a deletion needs: the
    // package's own reference and note where the copy kept them and the note is gone, else a new
    // note with the shown text (its own formatting not carried).
    void LowLevelInsertObjectContent(DocumentPosition* position, Ref<Object> cookie) override;

    bool m_bEndnote = false;
    // Rank among all notes of the document, and among those of its kind (shown one more), from 0.
    uint32_t m_uiIndex = 0;
    uint32_t m_uiNoteIndex = 0;
    // What the package's reference and note were when this copy was made; none for a note that
    // was not linked to one.
    Ref<Object> m_pDOCXKeptReference;
    // The look of the number the note's text shows where the file's note holds its own mark (a
    // .docx note's w:footnoteRef or w:endnoteRef run, a .doc story's opening 0x02): the page
    // draws the number alone in it. None where the note's text holds no mark.
    Ref<TextRun> m_pMarkLook;
};

}  // namespace tsr
