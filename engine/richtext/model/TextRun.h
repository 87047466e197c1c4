#pragma once
// The visible run: one glyph and one DOC character per character of its text. Its own character
// style, once it has one, keeps the style it inherited as its parent, so what it does not set
// still resolves as before; TextRunPlaceholder is what an undo of character formatting keeps of
// a run: a copy of that own style and the run's length.
#include "engine/richtext/model/TextRunBase.h"

namespace tsr {

class DocumentPosition;
class NamedStyle;

class TextRun : public TextRunBase {
public:
    TextRun() = default;

    uint32_t DoGetGlyphLength() override { return GetTextLength(); }
    // The character at t, 0 outside the run.
    char16_t GetCharacterAtOffset(uint32_t t) override;
    // The own style, else the one the run inherits from its paragraph and the document.
    CharacterStyle* GetCharacterStyle() override;
    // Gives a run without own style one that inherits from what it showed until now.
    void SetupStyle();
    CharacterStyle* GetOrCreateCharacterStyle();
    // The run's text becomes a mutable copy of text; none leaves it without text.
    void SetText(const String* text);
    // The run's text becomes text itself, which no one else may go on changing.
    void AdoptText(Ref<MutableString> text) { m_psText = std::move(text); }
    bool IsEmpty() override { return GetTextLength() == 0; }
    // The named style comes in under the run's own style, which has no parent then: the named
    // style replaces what the run inherited.
    void ApplyNamedStyle(NamedStyle* namedStyle) override;
    // Stores a copy of style (none drops the own style), keeping the parent the old one had.
    void SetStyle_(CharacterStyle* style);
    // SetStyle_ with the style itself in place of its copy: a style made for this run that no one
    // else holds, as a reader makes one for each run it reads.
    void AdoptStyle_(Ref<CharacterStyle> style);
    // Merges style into the run's own: the properties style sets, or every one with all. None
    // with all resets the own style to the engine defaults; none without all changes nothing.
    void ModifyStyle(CharacterStyle* style, bool all);
    // Cuts the run at n (0 <= n <= length): the run keeps the text before n and the new run, not
    // yet in a paragraph, takes the rest with a copy of the style and the insert stamp.
    Ref<TextRun> Split(uint32_t n);
    // Inserts text before the character at index. The caller reports the length change.
    void InsertText(uint32_t index, const String* text);
    void AppendText(MutableString* text, bool k) override;

    void CopyCharacterStyles(DocumentPosition* start, DocumentPosition* end, MutableArray* list) override;
    // Restores the run from the snapshot at *index and writes what changes for the reader of the
    // kept file: the values the run resolves to afterwards, where they differ from before.
    void SetCharacterStyles(DocumentPosition* start, DocumentPosition* end, Array* list, uint32_t* index,
                            uint32_t* offset) override;
    Ref<BaseChildObject1> copyObject() override;
    Ref<BaseChildObject1> newPlaceholderImpl() override;
    void LowLevelInsertObjectContent(DocumentPosition* position, Ref<Object> cookie) override;
};

class TextRunPlaceholder : public ParagraphObject {
public:
    TextRunPlaceholder();
    ~TextRunPlaceholder() override;

    uint32_t DoGetGlyphLength() override { return m_uiLength; }
    Ref<BaseChildObject1> copyObject() override { return make<TextRunPlaceholder>(); }
    void Copy_(BaseChildObject1* target, const CopyParams* params) override;

    Ref<CharacterStyle> m_pStyle;
    uint32_t m_uiLength = 0;
};

}  // namespace tsr
