#pragma once
// A run of a paragraph ("w:r"): its text, its properties, and the one special child it stands
// for (a tab, a break, a drawing, a field character or instruction, a note or comment
// reference). Each child is looked up once it is first asked for and remembered; a child that is
// missing is looked for again at the next question. The text is kept decoded in the run and
// written back to its text element at every change, so the tree the package saves always has it.
//
// A run counts in its paragraph's offsets by its glyph length: its text's UTF-16 units when it
// has a text element, else 1 for a tab, break, drawing or reference, else 0.
#include <cstdint>
#include <memory>

#include "engine/formats/docx/DOCXDocumentObject.h"

namespace tsr {

class DOCXDrawing;
class DOCXRunProperties;

class DOCXRun : public DOCXParagraphObject {
public:
    explicit DOCXRun(DOCXBaseChildObject* parent = nullptr);
    ~DOCXRun() override;

    // --- text ---------------------------------------------------------------------------
    // Finds the text element: the first "t", else the first "delText". Only the first text
    // element counts; later ones are neither read nor counted.
    void SetupText();
    // The run's own text (never nil; empty without a text element). Borrowed.
    MutableString* GetText();
    bool IsText();
    bool HasText();
    bool IsDrawing();
    uint32_t GetTextLength();
    uint32_t GetGlyphLength() override;

    void SetupRunProperties();
    // Always a wrapper; its element stays nil until a setter needs one.
    DOCXRunProperties* GetRunProperties();

    // Inserts at a UTF-16 index; past the end nothing changes. Without a text element the text
    // is appended instead. The text element is then marked to keep its spaces.
    void InsertText(const String* text, uint32_t index);
    // Appends, making a "t" at the end of the run when it has no text element.
    void AppendText(const String* text);
    // Writes the text to its element and keeps edge white space.
    void TextUpdated();
    // Marks the text element "xml:space" "preserve" when the text begins or ends in white space;
    // the mark is never taken away.
    void SetupPreserveSpace();
    // Removes UTF-16 units; a range reaching past the text is cut to it.
    void DeleteChars(uint32_t index, uint32_t count);

    void SetupDrawing();
    // Lets go of the run's picture part or note before its element goes.
    void DeleteMedia() override;

    void SetupBreak();
    void SetupTab();
    void SetupPTab();
    void SetupFldChar();
    void SetupInstrText();
    void SetupFootnoteReference();
    void SetupFootnoteRef();
    void SetupEndnoteReference();
    void SetupEndnoteRef();
    void SetupCommentReference();
    bool IsBreak();
    bool IsTab();
    bool IsPTab();
    bool IsFldChar();
    bool IsInstrText();
    bool IsFootnoteReference();
    bool IsFootnoteRef();
    bool IsEndnoteReference();
    bool IsEndnoteRef();
    bool IsCommentReference();
    // An embedded object ("w:object": its VML preview and the object's part). One whose preview
    // is a picture is a drawing first (IsDrawing).
    bool IsEmbeddedObject() const { return findPrefixedChild(u"object") != nullptr; }
    // A non-breaking hyphen ("noBreakHyphen"), an optional hyphen ("softHyphen", U+00AD) and a
    // carriage return ("cr", a line break) are characters, each one glyph like a break.
    bool isNoBreakHyphen();
    bool isSoftHyphen();
    bool isCarriageReturn();
    // A symbol ("sym"): the character its "w:char" names in hexadecimal (a symbol font's
    // private-use code, as written), 0 for none or one unreadable; its face in "w:font".
    char16_t symbolCharacter();
    Ref<String> symbolFont();

    // The characters the run shows in its glyph positions: its text; a tab U+0009; a break or
    // carriage return U+000D; a non-breaking hyphen U+2011; a drawing or reference U+FFFC;
    // nothing for a run of no glyphs.
    void appendGlyphText(MutableString* text);
    // Cuts the run at the UTF-16 index (clamped to the text): a new run after it, with a new
    // "w:r" placed right after this run's element inside searchRoot's subtree, a copy of the
    // properties, and the text from the index on in a text element named like this run's (or
    // "w:t" when keepTextElementName is false). None when the element is not in that subtree.
    // The caller lists the new run.
    Ref<DOCXRun> splitOff(uint32_t index, XMLTag* searchRoot, DOCXBaseChildObject* newParent, bool keepTextElementName);

    // The special children other than text and drawing, each found when first asked for. Few
    // runs hold any, so they are kept apart and made with the first one found or set: a run of
    // text is less than half the size it would be with them in it.
    struct Children {
        XMLTag* m_pXMLBreakTag = nullptr;
        XMLTag* m_pXMLTabTag = nullptr;
        XMLTag* m_pXMLPTabTag = nullptr;
        Ref<String> m_psBreakType;
        XMLTag* m_pXMLFldCharTag = nullptr;
        Ref<String> m_psFldCharType;
        XMLTag* m_pXMLInstrTextTag = nullptr;
        XMLTag* m_pXMLFootnoteReferenceTag = nullptr;
        XMLTag* m_pXMLFootnoteRefTag = nullptr;
        XMLTag* m_pXMLEndnoteReferenceTag = nullptr;
        XMLTag* m_pXMLEndnoteRefTag = nullptr;
        Ref<String> m_psFootEndnoteReferenceID;
        XMLTag* m_pXMLCommentReferenceTag = nullptr;
        // The comment's "w:id"; a run made for a new comment may be given it before its element.
        Ref<String> m_psCommentReferenceID;
        XMLTag* m_pXMLNoBreakHyphenTag = nullptr;
        XMLTag* m_pXMLSoftHyphenTag = nullptr;
        XMLTag* m_pXMLCarriageReturnTag = nullptr;
        XMLTag* m_pXMLSymbolTag = nullptr;
        char16_t m_symbolCharacter = 0;
    };
    // Made on first use, for a caller that sets one of them.
    Children& GetChildren();
    // Null while none was found or set.
    const Children* FoundChildren() const { return m_pChildren.get(); }
    String* GetBreakType() const { return m_pChildren ? m_pChildren->m_psBreakType.get() : nullptr; }
    String* GetFldCharType() const { return m_pChildren ? m_pChildren->m_psFldCharType.get() : nullptr; }
    XMLTag* GetInstrTextTag() const { return m_pChildren ? m_pChildren->m_pXMLInstrTextTag : nullptr; }
    XMLTag* GetFldCharTag() const { return m_pChildren ? m_pChildren->m_pXMLFldCharTag : nullptr; }
    String* GetFootEndnoteReferenceID() const {
        return m_pChildren ? m_pChildren->m_psFootEndnoteReferenceID.get() : nullptr;
    }
    String* GetCommentReferenceID() const { return m_pChildren ? m_pChildren->m_psCommentReferenceID.get() : nullptr; }

    // Lets go of the decoded text the run keeps, once a reader has taken its copy: the text
    // element holds the same text (every change is written back to it), and the next question
    // decodes it again. A run without a text element keeps its text, which is held nowhere else.
    void ReleaseReadText();
    // The text, for a reader to keep: the decoded copy itself, let go of as ReleaseReadText does,
    // or a copy of the text of a run without a text element.
    Ref<MutableString> TakeReadText();
    // Lets go of the properties' wrapper in the same way: it only caches what the run's "rPr"
    // says, and the next question makes it again from there.
    void ReleaseReadProperties();

    XMLTag* m_pTextTag = nullptr;
    Ref<DOCXRunProperties> m_pRunProperties;
    Ref<MutableString> m_psText_;
    Ref<DOCXDrawing> m_pDrawing;
    bool m_bDeletedText = false;

private:
    enum class GlyphKind { Text, None, Tab, Break, NoBreakHyphen, SoftHyphen, Symbol, Object };
    // The one rule that decides both the glyph length and the glyph text.
    GlyphKind glyphKind();
    // The first child of that local name in the run's prefix.
    XMLTag* findPrefixedChild(const char16_t* localName) const;
    // The text in the element, as one string the element does not share with the run.
    void writeTextToElement();
    // The child of that local name in the run's prefix, looked for while the field is empty and
    // kept in the run's children once found.
    XMLTag* findChildOnce(XMLTag* Children::*field, const char16_t* localName);

    std::unique_ptr<Children> m_pChildren;
};

}  // namespace tsr
