#pragma once
// Text inside a paragraph: a stretch of characters that share one character style. The base
// keeps the text; the visible run, the hidden run that keeps deleted text while changes are
// tracked, and the marker of one deleted special character of a DOC file differ only in how
// they count their two lengths and how they copy themselves.
#include "engine/richtext/model/ParagraphObject.h"
#include "platform/foundation/String.h"

namespace tsr {

class CharacterStyle;
class TextRun;

class TextRunBase : public ParagraphObject {
public:
    TextRunBase();
    ~TextRunBase() override;

    // The run's own string, not a copy; none when the run has no text.
    MutableString* GetText() const { return m_psText.get(); }
    uint32_t GetTextLength() const { return m_psText ? m_psText->length() : 0; }
    // Every character of a run is one DOC character, hidden or not.
    uint32_t GetDOCLength() override { return GetTextLength(); }
    // Appends c, with the typographic quotes, bullet, dashes and small tilde of the Windows
    // code page stored as their ASCII look-alikes when they arrive as raw C1 codes.
    void AppendChar(char16_t c);
    CharacterStyle* GetStyle() const { return m_pStyle.get(); }
    // The run keeps the style object itself and becomes its owner; none changes nothing.
    void SetStyle(CharacterStyle* style);
    // The run keeps a copy of the style and owns the copy; none changes nothing.
    void SetStyleClone(const CharacterStyle* style);
    // The leaf copy, then a copy of the style owned by the target and a mutable copy of the text.
    void Copy_(BaseChildObject1* target, const CopyParams* params) override;
    uint32_t GetLength(DocSerializeHelper* context) override;
    void Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;
    void Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;

    Ref<MutableString> m_psText;
    Ref<CharacterStyle> m_pStyle;
    // The run is a slide-number field: its text is what its writer left there (the number then, a
    // stand-in such as "*" or "<#>"), and a page that shows it draws the number of its slide.
    bool m_bSlideNumberField_ = false;
    // The run is a slide show's date-and-time field: its text is what its writer left there (a
    // stand-in such as "*"), and a slide that shows its master's date draws the slide's date.
    bool m_bDateTimeField_ = false;
};

class HiddenTextRun : public TextRunBase {
public:
    HiddenTextRun();  // deleted from the start

    uint32_t DoGetGlyphLength() override { return 0; }
    // Keeps a mutable copy; none stays none.
    void SetText(const String* text);
    bool IsEmpty() override { return GetTextLength() == 0; }
    // The whole hidden text, whatever k says.
    void AppendText(MutableString* text, bool k) override;
    // The visible run that takes the hidden run's place when its deletion is rejected: same text,
    // a copy of the style, the hidden run's number as its original number, and its glyph offset and length preloaded
    // so it can be measured before it is inserted.
    Ref<TextRun> CreateTextRun();
    Ref<BaseChildObject1> copyObject() override { return make<HiddenTextRun>(); }
};

class DeletedContent : public ParagraphObject {
public:
    DeletedContent();  // deleted from the start

    uint32_t DoGetGlyphLength() override { return 0; }
    // The DOC length the reader preloaded (1 for the deleted picture character it stands for).
    uint32_t GetDOCLength() override { return m_bDOCLengthLoaded ? m_cpDOCLength : 1; }
    Ref<BaseChildObject1> copyObject() override { return make<DeletedContent>(); }
};

}  // namespace tsr
