#pragma once
// A field inside a paragraph. In glyphs it counts only its result; in the DOC text it occupies a
// begin mark, its instruction, a separator mark, its result and an end mark. Its only child is
// its result content.
#include <functional>

#include "engine/richtext/model/DocumentObject1.h"
#include "engine/richtext/model/ParagraphObject.h"
#include "engine/richtext/model/TextRun.h"

namespace tsr {

class MutableArray;
class TextRun;

class Tsr_Field : public ParagraphObject {
public:
    Tsr_Field() = default;
    ~Tsr_Field() override;

    // Each content takes the field as parent.
    void SetFieldInstructions(FieldContent* content);
    void SetFieldContent(FieldContent* content);
    void SetOriginalFieldContent(FieldContent* content);

    // 1 with a result content, else 0.
    uint32_t GetObjectCount() override { return m_pFieldContent ? 1 : 0; }
    BaseChildObject1* GetObject(uint32_t index) override { return GetObjectEx(index); }
    // The result content at 0, none at any other index.
    BaseChildObject1* GetObjectEx(uint32_t index) override;

    uint32_t DoGetGlyphLength() override { return sumOfChildGlyphLengths(); }
    uint32_t GetDOCLength() override;
    uint32_t GlyphOffsetToDOCOffsetRelative(uint32_t g) override;
    uint32_t DoConvertDOCOffsetToGlyphOffset(uint32_t d) override;
    void AppendText(MutableString* text, bool k) override;
    // The contents are not in the child list: the field clears and resets them itself.
    void DoClearCache() override;
    void ResetOffset() override;
    void ContentLengthChanged(uint32_t t, int32_t d, bool a, bool b) override;
    Ref<BaseChildObject1> copyObject() override { return make<Tsr_Field>(); }
    // The leaf copy, then copies of the instruction and original result, and of the result when
    // the children are copied.
    void Copy_(BaseChildObject1* target, const CopyParams* params) override;
    Ref<BaseChildObject1> newPlaceholderImpl() override;
    // What a snapshot keeps of a field wholly inside its range: a plain run of the result text,
    // in the style of the result's first run.
    Ref<TextRun> CreateNonFieldObject();

    // The node part with no children (the contents are not in the child list), then the
    // instruction and the result, each optional. The original result is not kept.
    uint32_t GetLength(DocSerializeHelper* context) override;
    void Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;
    void Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;

    // --- the field code and its result
    // The document's page count ("NUMPAGES") last: the numbers before it are stored.
    enum : int32_t {
        kTypeUnknown = 0,
        kTypeHyperlink,
        kTypeTOC,
        kTypeIndex,
        kTypePage,
        kTypePageRef,
        kTypeRef,
        kTypeNumPages
    };
    // Made empty on first use.
    FieldContent* GetInstructions();
    // The reader reached the separator mark: a new empty result, and the type (and a hyperlink's
    // target) recognised from the instruction's first word.
    FieldContent* SeparatorRead();
    FieldContent* GetFieldContent() const { return m_pFieldContent.get(); }
    int32_t GetType() const { return m_eType; }
    void SetType_(int32_t type) { m_eType = type; }
    String* GetHyperlinkURL() const { return m_psHyperlinkURL.get(); }
    void SetHyperlinkURL_(String* url);
    // One paragraph without mark holding one run of the text.
    void SetInstructionsText_(const String* text);
    // The same for the result; the result read from the file stays the one the DOC length counts.
    // It takes the look of the result it replaces, else a check box's.
    void SetText(const String* text);
    // Passed on to the result; 0 without one.
    uint32_t DeleteContent(uint32_t glyphOffset, uint32_t length, MutableArray* deleted);
    // Calls visit on each leaf of the result's paragraphs in order, until it answers false; false
    // then, true when every leaf was visited (also with no result).
    bool ForEachResultLeaf(const std::function<bool(BaseChildObject1*)>& visit);
    // Whether a deletion that takes all of the field's text takes the field as well: any field of
    // a kept DOC file, whose marks and instruction the file's deletion takes with the text, and a
    // package's hyperlink or simple field, whose element the package removes with its last text;
    // both while no change is tracked and its result holds no deleted text (the package keeps the
    // link for a tracked deletion inside it). Left in the model, the empty field stayed linked to
    // the removed element, and what was later put or typed there went into it.
    bool GoesWithAllOfItsText();
    // Whether deleting the glyphs from..to takes the field whole, as one leaf: the stretch holds
    // all of its text, and it goes with it. Any other field the stretch reaches stays, and only
    // text of its result goes.
    bool IsTakenWholeBy(uint32_t from, uint32_t to);
    // A field put back whole (a deletion undone): its result's text goes into the package paragraph
    // at the position, as the text of a run put back there would; the package's own link comes back
    // with the paragraph's element that the undo restores, and the field is linked to it again. A
    // kept DOC file gets the whole field back where the model has it: its marks with their
    // field-table entries, its instruction and its result, and so each field nested in them.
    void LowLevelInsertObjectContent(DocumentPosition* position, Ref<Object> cookie) override;
    // A snapshot of a range that cuts into the field holds its result's placeholder, whose content
    // goes back into the result (the snapshot walk's own way through children does not reach it).
    uint32_t DoInsertContent(DocumentPosition* position, const Array* list, bool* lost = nullptr) override;
    // The changes of the result too, where the kept file holds them: all of them in a document
    // without one, in a DOC file's field and in a package's complex field, whose result the file
    // tracks as any other text; the deletions and insertions in a package's hyperlink or simple
    // field, which keeps tracked changes of its text inside it. A field a package does not hold
    // has none there.
    void DoAcceptRejectAllChanges(Document1* document, bool accept) override;

    int32_t m_eType = kTypeUnknown;
    Ref<FieldContent> m_pFieldInstructions;
    Ref<FieldContent> m_pFieldContent;
    Ref<FieldContent> m_pOriginalFieldContent;
    Ref<String> m_psHyperlinkURL;
    // The kept DOC file's field-table entries of the begin, separator and end marks as read (the
    // kind byte, the flags byte above it; 0 for none), so that the field put back whole is the
    // same field to a reader that goes by the table's field type.
    uint16_t m_auDOCMarkEntries[3] = {0, 0, 0};
    // A DOC field whose result a section break cuts (an index in its own columns): its end mark
    // stands in a later section, read there as a hidden character, so the field's own DOC length
    // leaves it out. Counted twice, every later position read one too far on.
    bool m_bEndMarkInLaterSection = false;
    // A check-box form field, as the file's form data gives it: its result, which the file leaves
    // empty, shows as a box, crossed when checked. The look is that of the run of its begin mark,
    // whose face sizes the box.
    enum : int32_t { kCheckBoxNone = 0, kCheckBoxUnchecked, kCheckBoxChecked };
    int32_t m_eCheckBox = kCheckBoxNone;
    Ref<TextRun> m_pCheckBoxLook;
    // A check box whose result is still the one placeholder the reader put for the box, which the
    // layout sizes and the page draws; it is no text.
    static constexpr char16_t kCheckBoxPlaceholder = 0xFFFC;
    bool ShowsCheckBox();
    // The result a writer writes: a check box's as its file had it (none), not the placeholder.
    FieldContent* GetWrittenFieldContent() {
        return ShowsCheckBox() ? m_pOriginalFieldContent.get() : m_pFieldContent.get();
    }

private:
    // Where the result starts, relative to the field's DOC offset.
    uint32_t resultDOCStart();
};

// What a range snapshot keeps of a field the range cuts.
class FieldPlaceholder : public ParagraphObject {
public:
    FieldPlaceholder() { m_bPlaceholder = true; }
    Ref<BaseChildObject1> copyObject() override { return make<FieldPlaceholder>(); }
};

// What a deletion's snapshot keeps of a paragraph of a field's result: the deletion never takes
// its mark, so put back it goes into the paragraph it was made from and never cuts one.
class FieldResultParagraphPlaceholder : public DocumentObjectContainer1Placeholder {
public:
    Ref<BaseChildObject1> copyObject() override { return make<FieldResultParagraphPlaceholder>(); }
};

}  // namespace tsr
