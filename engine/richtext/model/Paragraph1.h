#pragma once
// A paragraph: the leaves of one paragraph, usually followed by its own paragraph mark, which
// counts as its last glyph and DOC character. Its own paragraph style, once it has one, keeps the
// style it inherited as its parent; Paragraph1Placeholder is what an undo of paragraph formatting
// keeps of a paragraph: a copy of that own style and the paragraph's length.
#include "engine/richtext/model/DocumentObject1.h"

namespace tsr {

class CharacterStyle;
class DOCXParagraph;
class DOCXParagraphObject;
class ColumnBreak;
class HiddenTextRun;
class InlineItem;
class Line1;
class NamedStyle;
class ObjectAnchor;
class PageBreak;
class ParagraphObject;
class TextRun;
class Tsr_Field;

class Paragraph1 : public DocumentObject1 {
public:
    explicit Paragraph1(bool hasEndMarker);
    ~Paragraph1() override;

    uint32_t DoGetGlyphLength() override;
    uint32_t GetDOCLength() override;
    // The paragraph mark answers U+000D.
    char16_t GetCharacterAtOffset(uint32_t t) override;
    // The leaf at t. descend looks into a field's content; after passes over the children up to
    // and including it; skipZeroLength does not let an empty leaf starting at t match.
    ParagraphObject* DoGetParagraphObjectAtOffsetEx(uint32_t t, bool descend, BaseChildObject1* after,
                                                    bool skipZeroLength);
    // The package paragraph that holds the paragraph's glyph offset, with the offset inside it:
    // that of the innermost paragraph there, inside fields, that has one of its own (those of a
    // field's result that runs over package paragraphs do; a link's result does not and lies in
    // its paragraph's), else this paragraph's. None when neither has one.
    DOCXParagraph* GetDOCXParagraphAtOffset(uint32_t glyphOffset, uint32_t* offsetInside);
    // The other way round: this paragraph when it has a package paragraph, else the nearest one
    // out through the fields whose results hold it that has one (a link's result lies in the
    // paragraph holding the link). None when there is none.
    Paragraph1* GetNearestDOCXLinkedParagraph();
    // The package object holding a child of this paragraph (a shape's anchor, a picture), with the
    // child's offset in it: this paragraph's own, else, for a field's first result paragraph (kept
    // by the package in the paragraph the field starts in), the one the paragraph holding the field
    // finds at the child's offset. None when neither has one.
    DOCXDocumentObject* GetDOCXObjectHoldingChild(BaseChildObject1* child, uint32_t* offsetInside);
    // The last paragraph of the result of this paragraph's field ending at the glyph offset, when
    // that result runs over package paragraphs: it has its mark and a package paragraph of its
    // own, and what follows the field in the package lies there, after the field's end. None
    // otherwise.
    Paragraph1* GetDOCXResultParagraphOfFieldEndingAt(uint32_t glyphOffset);
    // That result paragraph's package paragraph: where a mark, a table or a section break made
    // right after the field cuts the package. None otherwise.
    DOCXParagraph* GetDOCXParagraphOfFieldEndingAt(uint32_t glyphOffset);
    // Where the package paragraph is cut at the glyph offset for a mark, a table or a section
    // break: the package object of the leaf of no length up to which this paragraph keeps its
    // leaves of no length (deleted text) in its first half, so that the package keeps their deleted
    // text there too. after is the leaf the position comes after; at the text's end, with none, or
    // always when keepAllAtEnd, the paragraph keeps all of them. None when it keeps none there.
    DOCXParagraphObject* GetDOCXObjectKeptBeforeCut(uint32_t glyphOffset, ParagraphObject* after, bool keepAllAtEnd);
    bool GetHasEndMarker() const { return m_bHasEndMarker; }
    // Reports the one glyph the mark adds or takes away, so the caches stay right.
    void SetHasEndMarker(bool flag);

    // The own style, else the one inherited from the container and the document.
    ParagraphStyle1* GetParagraphStyle() override;
    ParagraphStyle1* GetOrCreateParagraphStyle();
    // Gives a paragraph without own style one that inherits from what it showed until now.
    void SetupStyle();
    // Takes a style's paragraph properties into the own style: those it sets, or every one with
    // all (borders never). The paragraph always ends up with an own style.
    void ModifyStyle(ParagraphStyle1* style, bool all);
    // The named style under the own style, and for every run.
    void ApplyNamedStyle(NamedStyle* namedStyle);
    // The style (all its properties with all, else those it sets) for the text runs of the glyph
    // range [offset, offset + length): runs reaching over either end are cut there first. An
    // empty range styles only empty runs at its offset.
    void SetTextStyle(uint32_t offset, uint32_t length, CharacterStyle* style, bool all);
    // The text runs of the range, cut there as for SetTextStyle, are in the character style; with
    // none they are in no character style, linked to the paragraph's named style as its runs are.
    void SetRunNamedStyle(uint32_t offset, uint32_t length, NamedStyle* characterStyle);

    // The factories: the paragraph holds the new leaf; an index out of range appends.
    TextRun* NewTextRun(uint32_t index);
    // The application's name for NewTextRun (Classes/TsrAdaptors.cpp).
    TextRun* addTextRunAtIndex(uint32_t index);
    HiddenTextRun* NewHiddenTextRun(uint32_t index);
    ColumnBreak* NewColumnBreak(uint32_t index);
    PageBreak* NewPageBreak(uint32_t index);
    // An item without drawing object; one holding a new picture; one holding a new shape of the
    // stream's shape-type code (none for code 0 or a code without object).
    InlineItem* NewInlineItem(uint32_t index);
    InlineItem* NewImage(uint32_t index);
    InlineItem* NewShape(int32_t shapeType, const String* presetName, uint32_t index);
    // Appended, whatever the paragraph holds; the anchor has no item yet.
    ObjectAnchor* NewObjectAnchor();
    // Appended, whatever the paragraph holds.
    Tsr_Field* NewField();
    Line1* NewLine(bool isLong);

    // With f set, the paragraph mark holds no child.
    BaseChildObject1* GetBaseChildObjectAtOffsetEx(uint32_t t, BaseChildObject1* after, bool f) override;
    void AppendText(MutableString* text, bool k) override;
    // After the base steps, a childless paragraph set to right-to-left gets a run to carry the
    // setting, and every run takes it.
    void DoSetRTL(bool flag) override;
    // Flag 0x100 skips the paragraph with all it holds.
    void DoOutput(uint32_t level, uint32_t flags) override;

    Paragraph1* GetPrevParagraph();
    Paragraph1* GetNextParagraph();
    using BaseChildObject1::GetNextParagraph;
    using BaseChildObject1::GetPrevParagraph;
    // The number a numbered paragraph shows: its own, else one more than the nearest earlier
    // paragraph of the same list level, counting only back to a shallower level. False outside a
    // numbered list; number is written only when given.
    bool GetParagraphNumber(uint32_t* number);
    // The number of the nearest numbered paragraph before this one at the shallower level given, as
    // a label showing that level's count needs it; false where that level has had no item since
    // a shallower one.
    bool GetNumberOfEnclosingLevel(uint32_t level, uint32_t* number);
    // The largest font size of the paragraph's runs, 0 when none reports one.
    double GetLargestFontSize();
    // Whether the paragraph holds text runs alone and none of their characters shows (their
    // character style hides them); hidden, when given, counts the hidden characters.
    bool HoldsOnlyHiddenText(uint32_t* hidden = nullptr);
    // Whether the paragraph holds floating objects' anchors and nothing else but empty runs.
    bool HoldsOnlyAnchors();

    Ref<BaseChildObject1> copyObject() override { return make<Paragraph1>(m_bHasEndMarker); }
    // The base copy, then a copy of the own style owned by the target, and the mark flag.
    void Copy_(BaseChildObject1* target, const CopyParams* params) override;
    uint32_t GetLength(DocSerializeHelper* context) override;
    void Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;
    void Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;
    Ref<BaseChildObject1> newPlaceholderImpl() override;
    void CopyParagraphStyles(DocumentPosition* start, DocumentPosition* end, MutableArray* list) override;
    // Restores the paragraph from the snapshot at *index: its own style becomes the snapshot's
    // again, and the kept file gets every property as the paragraph then resolves it; a snapshot
    // without style takes the own style away, so the paragraph shows (and the kept file gets, where
    // it changed) what it inherits.
    void SetParagraphStyles(DocumentPosition* start, DocumentPosition* end, Array* list, uint32_t* index,
                            uint32_t* offset) override;
    // A paragraph mark in the kept structures, then the children; the last paragraph of a table
    // cell has the cell's end for its mark.
    void LowLevelInsertObjectContent(DocumentPosition* position, Ref<Object> cookie) override;

    // --- editing the content (Paragraph1_Edit.cpp)
    // Cuts the paragraph at t: the new paragraph after it takes what follows (objects of length
    // 0 at t up to and including after stay). A field is never cut: it goes whole to the new one.
    Paragraph1* Split(uint32_t t, BaseChildObject1* after);
    // Deletes length glyphs from t; deleted leaves go to deleted (which may be none), and with
    // changes tracked text stays as hidden runs. Answers the glyphs deleted.
    uint32_t DeleteContent(uint32_t t, uint32_t length, MutableArray* deleted);
    // Takes the child at index out; true when a hidden run of its text took its place.
    bool ObjectDeleted(uint32_t index, MutableArray* deleted);
    // Puts text into the run typing at the position continues, or a new one; answers that run.
    TextRun* InsertText(DocumentPosition* position, const String* text);
    // Whether typing may go into the run as it is stamped, given the document's tracking.
    bool TextRunTrackStateMatch(TextRun* run);

    Ref<ParagraphStyle1> m_style;
    bool m_bHasEndMarker;
    // The character formatting of the mark as the file resolves it (its own over the paragraph
    // style's and the defaults'), kept where nothing of the paragraph shows: such a line is as
    // tall as its mark's face and size make it. Never changed once set, so copies share it; none
    // where the file gave none, and the line takes the default face.
    Ref<CharacterStyle> m_markStyle;
    // The character formatting of the paragraph's style alone (no run's, nor the mark's), kept
    // where a line of the paragraph holds nothing but spaces and tabs: such a line is as tall as
    // that face makes it, whatever its runs' size. Never changed once set, so copies share it.
    Ref<CharacterStyle> m_blankLineStyle;
    // Whether some line the paragraph's breaks make holds spaces or tabs and nothing else shown
    // (floating objects' anchors aside).
    bool HoldsABlankLine();
};

class Paragraph1Placeholder : public DocumentObject1 {
public:
    Paragraph1Placeholder();
    ~Paragraph1Placeholder() override;

    uint32_t DoGetGlyphLength() override { return m_uiLength; }
    Ref<BaseChildObject1> copyObject() override { return make<Paragraph1Placeholder>(); }
    void Copy_(BaseChildObject1* target, const CopyParams* params) override;
    // The children's text, then always a paragraph mark.
    void AppendText(MutableString* text, bool k) override;

    Ref<ParagraphStyle1> m_pStyle;
    uint32_t m_uiLength = 0;
};

}  // namespace tsr
