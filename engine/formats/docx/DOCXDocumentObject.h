#pragma once
// The part objects of a word-processing package that the rich-text model links its nodes to:
// block-level objects of a container (paragraphs, tables), the containers that list them, and
// the bases of the objects inside a paragraph (runs, revisions, fields, comment markers). The
// model's low-level edits pass these objects, and offsets counted inside them, to the package
// (DOCXDocument, DOCXModifier).
//
// Every object wraps one element of its part's tree and changes that element directly, so an edit
// made through an object is already in the tree the package saves. Offsets inside a paragraph
// count glyph positions: one per UTF-16 unit of run text, one per tab, break, drawing or
// reference, none for deleted text, field characters and markers.
#include <cstdint>

#include "engine/containers/XMLTag.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/SmallObjectPool.h"
#include "platform/foundation/String.h"

namespace tsr {

class DOCXDocument;
class DOCXDocumentObjectContainer;
class DOCXDocumentObjectProperties;
class DOCXListNum;
class DOCXNumberProperties;
class DOCXMainDocument;
class DOCXNumbering;
class DOCXParagraph;
class DOCXParagraphObject;
class DOCXParagraphProperties;
class DOCXRevision;
class DOCXRun;
class DOCXStyle;
struct DOCXBorderRoom;
struct DOCXStyleParagraphFormatting;
class DOCXTable;
class ObjectRef;

class DOCXBaseChildObject : public Object {
public:
    // A package read from a file makes a run object for every run, and its properties, by the ten
    // thousand: from the C++ allocator each cost several times a pooled block.
    TSR_SMALL_OBJECT_POOLED
    DOCXBaseChildObject() = default;
    ~DOCXBaseChildObject() override;

    // The main document of the package the object lies in; none for the base.
    virtual DOCXMainDocument* GetMainDocument() const;
    // The story the object lies in (the body, a header or footer, a note, a comment's text), whose
    // part's relationships its references name; none for the base or an object not listed.
    virtual DOCXDocumentObjectContainer* GetStoryContainer() const;
    // The prefix its elements are matched and made with: the override when one is set, else "w".
    virtual Ref<String> GetNamespace() const;
    // Margins in twips of a container; the base answers the default it is given.
    virtual int16_t GetTopMargin(int16_t defaultMargin) const;
    virtual int16_t GetBottomMargin(int16_t defaultMargin) const;
    virtual int16_t GetRightMargin(int16_t defaultMargin) const;
    virtual int16_t GetLeftMargin(uint32_t index, int16_t defaultMargin) const;
    // The paragraph after the object in reading order; none for the base.
    virtual DOCXParagraph* GetNextParagraph(DOCXBaseChildObject* object);
    virtual DOCXParagraph* GetNextParagraphFromParent();

    // The element whose children the object holds. Merges and deletions take elements out of the
    // tree while other wrappers may still name them, so the object keeps its element alive.
    Ref<XMLTag> m_pXMLContainerTag;
    Ref<String> m_psNamespaceOverride;
};

// A block-level object: a paragraph or a table of a container.
class DOCXDocumentObject : public DOCXBaseChildObject {
public:
    explicit DOCXDocumentObject(DOCXDocumentObjectContainer* container = nullptr);
    ~DOCXDocumentObject() override;

    // Through the container that lists the object.
    DOCXMainDocument* GetMainDocument() const override;
    DOCXDocumentObjectContainer* GetStoryContainer() const override;
    // The main document's prefix; the base's without one.
    Ref<String> GetNamespace() const override;

    // The container that lists this object; none once it is gone or before it is listed.
    DOCXDocumentObjectContainer* GetDocumentObjectContainer() const;
    void SetDocumentObjectContainer(DOCXDocumentObjectContainer* container);
    // Glyphs of the object's content: 0 for the base.
    virtual uint32_t GetGlyphLength();
    // The style as stored: the base neither looks it up nor writes the out-parameter.
    virtual DOCXStyle* GetStyle(uint32_t* conditionalBits);

    // The object's property wrapper ("w:pPr", "w:tblPr") once a subclass has set it up.
    Ref<DOCXDocumentObjectProperties> m_pDOCXDocumentObjectProperties;
    // The style once a subclass has looked it up; the styles part owns it.
    WeakRef<DOCXStyle> m_pStyle;
    bool m_bStyleSetup = false;

private:
    // The container outlives its listing, but a model node may hold the object longer.
    WeakRef<DOCXDocumentObjectContainer> m_pDOCXDocumentObjectContainer;
};

// A walk over the paragraphs of a story: each paragraph is handed over with its start position.
class ParagraphIterator : public Object {
public:
    // False ends the walk.
    virtual bool Callback(DOCXDocumentObject* object, uint32_t position) = 0;
};

// A story (body, table cell, header, footer, note, comment, content-control content): its
// ordered block-level objects (paragraphs, tables, content controls), built from the element's
// children on first use and kept in step with them by the block-level edits. Children that are
// not block-level objects (bookmarks, proofing marks, a body's final "sectPr") get no object and
// stay where they are.
class DOCXDocumentObjectContainer : public DOCXBaseChildObject {
public:
    DOCXDocumentObjectContainer();
    ~DOCXDocumentObjectContainer() override;

    // A container inside a story uses its package's prefix unless it has one of its own.
    Ref<String> GetNamespace() const override;
    // Itself; a table cell's and a content control's through what holds them.
    DOCXDocumentObjectContainer* GetStoryContainer() const override;

    // Builds the list once from the element's children; later changes of the element made by
    // anything but this container are not seen.
    void SetupDocumentObjects();
    // Lists an object for a paragraph, table or content control child; false for anything else.
    virtual bool SetupDocumentObject(XMLTag* child);
    uint32_t GetDocumentObjectCount();
    // None for an index past the end.
    DOCXDocumentObject* GetDocumentObject(uint32_t index);
    // The index of that very object in the list as it stands, -1 when it is not listed here (the
    // object is compared, never used, so one already gone may be asked for).
    int32_t FindDocumentObject(const DOCXDocumentObject* object) const;
    // Lists the object at the index (appended when the index is at or past the count) and links
    // it to this container; the element is the caller's business.
    void InsertDocumentObject(DOCXDocumentObject* object, uint32_t index);
    // The first paragraph's "v:shapetype" of that id; tables and content controls are not searched.
    XMLTag* GetShapeTypeXMLTag(const String* identifier);
    // A new empty paragraph listed at the index (appended at or past the count), its element
    // placed between its neighbours' elements: a cell's "tcPr" stays first, a body's "sectPr" last.
    Ref<DOCXParagraph> NewParagraph(uint32_t index);
    // A table with bordered properties and neither grid nor rows, placed like a new paragraph.
    Ref<DOCXTable> NewTable(uint32_t index);
    // Removes the object and its element; false when it is not listed here.
    bool DeleteDocumentObject(DOCXDocumentObject* object);
    // Lists the object, with the element it had, where the listed one is, which goes with its
    // element: an object taken out comes back as it was. False, nothing changed, when the listed
    // one is not here.
    bool PutBackInPlaceOf(DOCXDocumentObject* listed, DOCXDocumentObject* object, Ref<XMLTag> element);
    // Moves the paragraph's content from the object on (a run, or a revision the paragraph cut to
    // start there) into a new paragraph listed after it and answers that paragraph; none when the
    // paragraph is not listed here.
    virtual Ref<DOCXParagraph> SplitParagraph_(DOCXParagraph* paragraph, DOCXParagraphObject* from);
    // Joins the next paragraph onto the paragraph, which takes the next one's properties; false
    // when no paragraph follows it.
    bool MergeWithNextParagraph(DOCXDocument* document, DOCXParagraph* paragraph);
    // As MergeWithNextParagraph, and also where a block content control begins or ends between
    // the paragraph and the next one in reading order (the first of a control that follows, or
    // the first after the control whose content the paragraph ends), as the rich-text model,
    // which knows no controls, joins them. A control the join leaves empty goes with it. False
    // where a table or nothing follows.
    bool MergeWithParagraphAfter(DOCXDocument* document, DOCXParagraph* paragraph);
    bool IterateParagraphs(ParagraphIterator* iterator);
    // Hands each paragraph, those of tables and content controls included, to the iterator with
    // its position counted from start; false when the iterator ended the walk.
    bool DoIterateParagraphs(ParagraphIterator* iterator, uint32_t start);
    virtual uint32_t GetGlyphLength();
    // The first paragraph after the object (from the start with none), through tables and
    // content controls, then after the container itself.
    DOCXParagraph* GetNextParagraph(DOCXBaseChildObject* object) override;
    // The story's last paragraph, inside a last table or content control; none when empty.
    DOCXDocumentObject* GetLastParagraph();

    // The document objects, in order.
    Ref<MutableArray> m_pDocumentObjects;
    bool m_bDocumentObjectsSetup = false;
    // Where the last lookup found its object: the next one starts there, so walking a story
    // object by object does not search it from the start each time.
    mutable uint32_t m_uiLastFoundIndex_ = 0;

private:
    // Lists the object and places its element where its list position says.
    void insertObjectWithElement(DOCXDocumentObject* object, Ref<XMLTag> element, uint32_t index);
    // Moves the content of next onto the end of the paragraph listed here, which takes next's
    // properties; next leaves its own container (this one or another).
    void joinParagraphs(DOCXDocument* document, DOCXParagraph* paragraph, DOCXParagraph* next,
                        DOCXDocumentObjectContainer* nextContainer);
};

// An object inside a paragraph: a run, a revision, a field or a comment marker.
class DOCXParagraphObject : public DOCXBaseChildObject {
public:
    explicit DOCXParagraphObject(DOCXBaseChildObject* parent = nullptr) : m_pDOCXParent(parent) {}

    // Through the parent.
    DOCXMainDocument* GetMainDocument() const override;
    DOCXDocumentObjectContainer* GetStoryContainer() const override;
    // The parent's prefix; the base's without a parent.
    Ref<String> GetNamespace() const override;

    // The paragraph, revision or field whose list holds this object.
    DOCXBaseChildObject* GetDOCXParent() const { return m_pDOCXParent.get(); }
    void SetDOCXParent(DOCXBaseChildObject* parent) { m_pDOCXParent = parent; }
    // The paragraph the object lies in, through revisions and fields; none when it lies in none.
    DOCXParagraph* GetParagraph() const;
    // Glyph positions the object takes in its paragraph's offsets: 0 for the base.
    virtual uint32_t GetGlyphLength();
    // The object's own content length: its glyph length unless a revision says otherwise.
    virtual uint32_t GetLength();
    // Called by the holder of the object right before the object's element is removed, so the
    // object can let go of what only it names (a picture, a note); nothing for the base.
    virtual void DeleteMedia();

private:
    WeakRef<DOCXBaseChildObject> m_pDOCXParent;
};

// The start or the end of a comment's range in a paragraph; it holds no glyphs.
class DOCXCommentMarker : public DOCXParagraphObject {
public:
    DOCXCommentMarker(DOCXBaseChildObject* parent, bool start) : DOCXParagraphObject(parent), m_bStart(start) {}

    uint32_t GetGlyphLength() override { return 0; }

    // The comment's id ("w:id").
    uint32_t m_uiID = 0;
    bool m_bStart;
};

// A paragraph ("w:p") of a story: its properties and the objects of its content (runs,
// hyperlinks, simple fields, revisions, comment markers), in element order, made from its element
// on first use. Offsets inside it count glyphs over those objects; the paragraph mark is its last
// offset and no object lies on it. Other children (bookmarks, proofing marks, smart tags, inline
// content controls) get no object: they stay in the element as they were and count nothing.
class DOCXParagraph : public DOCXDocumentObject {
public:
    explicit DOCXParagraph(DOCXDocumentObjectContainer* container = nullptr);
    ~DOCXParagraph() override;

    // --- properties and objects ----------------------------------------------------------
    // Made on first use over the element's first "pPr" (none is created here) and read once.
    DOCXParagraphProperties* GetParagraphProperties();
    void SetupParagraphProperties();
    // Lists the objects once, after giving each run of several content children one run per
    // child; later calls do nothing.
    void SetupParagraphObjects();
    uint32_t GetObjectCount();
    // None past the end.
    DOCXParagraphObject* GetParagraphObject(uint32_t index);
    // The objects' glyphs and one for the paragraph mark.
    uint32_t GetGlyphLength() override;
    // The runs in document order through hyperlinks, simple fields and insertions; the runs of
    // deletions are not counted.
    uint32_t GetRunCount();
    DOCXRun* GetRunAtIndex(uint32_t index);

    // --- offsets ---------------------------------------------------------------------------
    // The first object that starts at the offset or ends after it, with its start; with after,
    // the next such object after that one. Zero-length objects at an offset come first.
    DOCXParagraphObject* GetParagraphObjectAtOffset(uint32_t offset, uint32_t* start);
    DOCXParagraphObject* GetParagraphObjectAtOffsetEx(uint32_t offset, uint32_t* start, DOCXParagraphObject* after);
    // The run at the offset, through hyperlinks, simple fields and insertions; deletions and
    // zero-length objects are stepped over.
    DOCXRun* GetRunAtOffset(uint32_t offset, uint32_t* start);
    DOCXRun* GetRunAtOffsetEx(uint32_t offset, uint32_t* start, DOCXParagraphObject* after);
    // A revision that is a direct child at the offset: kind -1 either, 1 a deletion, any other an
    // insertion; zero-length objects of another kind are stepped over.
    DOCXRevision* GetRevisionAtOffset(uint32_t offset, uint32_t* start, int32_t kind);
    DOCXRevision* GetRevisionAtOffsetEx(uint32_t offset, uint32_t* start, DOCXParagraphObject* after, int32_t kind);
    // The object's start, also inside hyperlinks, fields and revisions; all bits set when absent.
    uint32_t GetParagraphObjectOffset(const DOCXParagraphObject* object);
    // The index in the list that directly holds the run (this paragraph's, a field's or a
    // revision's), with that list's owner in the holder; -1 when it is not here.
    int32_t GetRunIndex(const DOCXRun* run, ObjectRef* container);
    // The same for a revision; fields never hold one.
    int32_t GetRevisionIndex(const DOCXRevision* revision, ObjectRef* container);

    // --- edits -----------------------------------------------------------------------------
    // A new empty run listed at the index (-1 or past the end appends) with its "r" element right
    // before the element of the object that follows it. Callers ask a listed paragraph or a new
    // empty one: a paragraph that has not listed its objects starts an empty list here.
    DOCXRun* NewRun(uint32_t index);
    // Removes a direct child with its element, after letting it delete its media; false when it
    // is not a direct child.
    virtual bool DeleteParagraphObject(DOCXParagraphObject* object);
    // Cuts the run at a UTF-16 index inside its text, in the list that holds it; answers the
    // second half, none when the run is not in this paragraph.
    Ref<DOCXRun> SplitRun(DOCXRun* run, uint32_t position);
    // The run that starts at the offset, splitting the one the offset falls inside.
    Ref<DOCXRun> SplitRunAtOffset(uint32_t offset);
    // Cuts the revision at a glyph offset inside it into two with the same attributes; answers
    // the second.
    Ref<DOCXRevision> SplitRevision(DOCXRevision* revision, uint32_t position);
    // Cuts the revision before the run, one of its own objects; answers the new revision.
    Ref<DOCXRevision> SplitRevisionAtRun(DOCXRevision* revision, DOCXRun* run);
    // The direct-child revision that starts at the offset, splitting the one it falls inside.
    Ref<DOCXRevision> SplitRevisionAtOffset(uint32_t offset);
    // The direct child that starts at the offset after splitting runs and revisions; none when
    // the offset lies inside a hyperlink or simple field, which are never split.
    DOCXParagraphObject* SplitTopLevelParagraphObjectAtOffset(uint32_t offset);
    // Puts the text at the glyph offset and answers the run that received it (the caller keeps
    // it): text typed after a run extends it, after the author's own tracked insertion extends
    // that insertion; otherwise a run at the offset takes it or a new run goes there.
    virtual Ref<DOCXParagraphObject> InsertText(const String* text, uint32_t offset, const String* author);
    // Removes the content of [start, end); the paragraph mark stays.
    void DeleteContent(uint32_t start, uint32_t end);
    // Makes the two plain text runs one when the second directly follows the first in this
    // paragraph's own list and both have the same properties (an empty properties element counts
    // as none); false, nothing changed, otherwise.
    bool JoinRuns(DOCXRun* first, DOCXRun* second);
    // The same for the two direct children that meet at the offset.
    bool JoinRunsAt(uint32_t offset);
    // Moves the content from the offset on into a new paragraph listed after this one (through
    // the container) and answers it. Deleted text at the offset goes with the new paragraph, but
    // for the object kept (one of this paragraph's, or inside one) and what lies before it.
    virtual DOCXParagraph* Split(uint32_t offset, DOCXParagraphObject* kept = nullptr);
    // Gives the paragraph's element the attributes and children of a copy of saved (an earlier
    // copy of this element); its objects and properties are read again on next use.
    void RestoreElement(const XMLTag* saved);
    // The same for the paragraph's properties element alone, from saved's (none when saved has
    // none); the runs stay as they are.
    void RestoreProperties(const XMLTag* saved);

    // Character formatting of [start, end): the runs of the range are split off and each gets the
    // value through its run properties; runs of deletions never do.
    void SetTextBold(uint32_t start, uint32_t end, bool bold);
    void SetTextItalic(uint32_t start, uint32_t end, bool italic);
    // Any non-zero style underlines.
    void SetTextUnderline(uint32_t start, uint32_t end, int32_t style);
    void SetTextStrikethrough(uint32_t start, uint32_t end, bool strikethrough);
    void SetTextHidden(uint32_t start, uint32_t end, bool hidden);
    void SetTextColor(uint32_t start, uint32_t end, const String* color);
    void SetTextHighlightColor(uint32_t start, uint32_t end, const String* highlight);
    void SetTextFontSize(uint32_t start, uint32_t end, double points);
    void SetTextFontName(uint32_t start, uint32_t end, const String* name);
    // The runs' reading direction ("w:rtl").
    void SetTextRTL(uint32_t start, uint32_t end, bool rtl);
    // The runs of [start, end) name the character style of the id, or none.
    void SetTextStyleId(uint32_t start, uint32_t end, const String* styleId);

    // The "v:shapetype" of that reference among the drawings of the direct-child runs, or none.
    XMLTag* GetShapeTypeXMLTag(const String* identifier);

    // --- formatting through the style --------------------------------------------------------
    // Each getter answers the paragraph's own value when its attribute is there (even empty),
    // else the resolved style's through its based-on chain, else nothing or the default given.
    // Lengths are twips. `chained` is what the resolved style's chain gives, for a caller asking
    // many paragraphs of few styles that keeps it per style; without it the chain is walked.
    Ref<String> GetAlign(const DOCXStyleParagraphFormatting* chained = nullptr);
    void SetAlign(const String* align);
    // Relative to the left indent, negative for a hanging indent.
    int16_t GetFirstLeftMargin(const DOCXStyleParagraphFormatting* chained = nullptr);
    // The same for a list item at the level given: without a hanging or first-line indent of its
    // own, that of its level's definition, then its style's.
    int16_t GetFirstLeftMargin(uint32_t level, const DOCXStyleParagraphFormatting* chained);
    void SetFirstLeftMargin(int16_t twips);
    // Without a left indent of its own, a list item takes that of its level's definition.
    int16_t GetLeftMargin(uint32_t level, int16_t defaultMargin) const override;
    int16_t GetLeftMargin(uint32_t level, int16_t defaultMargin, const DOCXStyleParagraphFormatting* chained) const;
    // The indent element of the list level's definition the paragraph's list gives it; none.
    XMLTag* listLevelIndent(uint32_t level) const;
    void SetLeftMargin(int16_t twips);
    int16_t GetRightMargin(int16_t defaultMargin) const override;
    int16_t GetRightMargin(int16_t defaultMargin, const DOCXStyleParagraphFormatting* chained) const;
    void SetRightMargin(int16_t twips);
    // Space before and after.
    int16_t GetTopMargin(int16_t defaultMargin) const override;
    int16_t GetTopMargin(int16_t defaultMargin, const DOCXStyleParagraphFormatting* chained) const;
    void SetTopMargin(int16_t twips);
    int16_t GetBottomMargin(int16_t defaultMargin) const override;
    int16_t GetBottomMargin(int16_t defaultMargin, const DOCXStyleParagraphFormatting* chained) const;
    void SetBottomMargin(int16_t twips);
    uint32_t GetSpacingLine(const DOCXStyleParagraphFormatting* chained = nullptr);
    // 1 "auto", 2 "exact", 3 "atLeast" (case ignored); 0 for none, and for another rule of its
    // own without asking the style.
    int32_t GetSpacingLineRule(const DOCXStyleParagraphFormatting* chained = nullptr);
    // Rule codes as above; 2 and 3 write "exact" and "atLeast", every other code "auto".
    void SetSpacingLine(uint32_t line, int32_t rule);
    bool GetNoSpaceWhenAdjacentSameStyle(const DOCXStyleParagraphFormatting* chained = nullptr);
    // The own "pageBreakBefore" where there is one, else the style's.
    bool GetPageBreakBefore(const DOCXStyleParagraphFormatting* chained = nullptr);
    void SetNoSpaceWhenAdjacentSameStyle(bool noSpace);
    // The own borders, else the style's, with their colour where one is asked for; the flags and
    // colour stay untouched when neither has any.
    void GetBorders(bool* left, bool* right, bool* top, bool* bottom,
                    const DOCXStyleParagraphFormatting* chained = nullptr, uint32_t* color = nullptr,
                    DOCXBorderRoom* room = nullptr);
    // The own style id, none without one.
    String* GetStyle();
    // The style resolved once per object: the one the id names; without an id the default
    // paragraph style, a list item's too. In a cell without a style of its own, the table's. The bits of the
    // paragraph's, cell's and row's "cnfStyle" are ORed in.
    DOCXStyle* GetStyle(uint32_t* conditionalBits) override;

    // --- list membership -----------------------------------------------------------------------
    // Whether the properties name an instance the numbering part has (the package's own when
    // none is given).
    bool IsInList(DOCXNumberProperties* numberProperties, DOCXDocument* document);
    // Reads the list state from the own "w:numPr", else from the first style of the based-on
    // chain that has one; the outs given receive it.
    void GetListInfo(bool* inList, bool* bulleted, uint32_t* level, uint32_t* number, DOCXDocument* document);
    // The level's start value for an item that begins its level, 0 for one that continues it and
    // for a bulleted level (numbered stays false then).
    uint32_t GetListNumber_(DOCXNumberProperties* numberProperties, bool* numbered, DOCXDocument* document);
    // Leaves the list: style "Normal", no "w:numPr". Only for a paragraph whose state says it is
    // in a list.
    void SetNoList();
    // Joins a bulleted (numbered) neighbour's list, the previous one first, or starts a new list.
    void SetBulleted(uint32_t level);
    void SetNumbered(uint32_t number, uint32_t level);
    // The paragraph before this one in its story (the last of a table or content control before
    // it); none for the first.
    DOCXParagraph* GetPrevParagraph();
    using DOCXDocumentObject::GetNextParagraph;
    // The paragraph after this one, out of cells and content controls as well.
    DOCXParagraph* GetNextParagraph();
    // The neighbour, after asking it for its list state.
    DOCXParagraph* GetPrevParagraphListInfo(bool* inList, bool* bulleted, uint32_t* number, uint32_t* level);
    DOCXParagraph* GetNextParagraphListInfo(bool* inList, bool* bulleted, uint32_t* number, uint32_t* level);
    void SetParagraphToNewBulletedList();
    void SetParagraphToNewNumberedList();
    // A new instance with a new nine-level definition in the package's numbering part, which
    // owns both.
    DOCXListNum* CreateList(bool bulleted);
    void JoinParagraphToParagraphList(DOCXParagraph* other);
    // The style id and a "w:numPr" of the level and instance ("0" without one).
    void AddParagraphListXML(const String* styleId);
    void RemoveParagraphListXML();

    Ref<DOCXParagraphProperties> m_pProperties;
    // None until the objects are listed.
    Ref<MutableArray> m_pParagraphObjects;
    // The paragraph's list state, kept by its list membership.
    bool m_bInList_ = false;
    bool m_bBulleted_ = false;
    uint32_t m_uiNumber_ = 0;
    uint32_t m_uiLevel = 0;
    // The numbering part owns it.
    WeakRef<DOCXListNum> m_pDOCXListNum;

private:
    // The package document of the paragraph's main document, none outside a package.
    DOCXDocument* packageDocument() const;
    // The numbering part of that package, or none; never made here.
    DOCXNumbering* numberingPart(DOCXDocument* document) const;
    // `chained` when given, else what the resolved style's chain gives made in `scratch`; none
    // without a style.
    const DOCXStyleParagraphFormatting* chainedFormatting(const DOCXStyleParagraphFormatting* chained,
                                                          DOCXStyleParagraphFormatting* scratch) const;
    // The own length when there is one, else that length of what the style's chain gives, else
    // the default.
    int16_t ownElseChainedTwips(const String* own, int16_t DOCXStyleParagraphFormatting::*length, int16_t defaultMargin,
                                const DOCXStyleParagraphFormatting* chained) const;
    // The direct child of the revision's list from which a split moves objects on, or none.
    Ref<DOCXRevision> splitRevisionBefore(DOCXRevision* revision, DOCXParagraphObject* first);
    // Each run of the range's run sequence, given to the setter.
    template <typename Apply>
    void formatRange(uint32_t start, uint32_t end, Apply apply);
};


}  // namespace tsr
