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

#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class DOCXDocumentObjectContainer;
class DOCXDocumentObjectProperties;
class DOCXListNum;
class DOCXMainDocument;
class DOCXParagraph;
class DOCXParagraphObject;
class DOCXParagraphProperties;
class DOCXRevision;
class DOCXRun;
class DOCXStyle;
class ObjectRef;
class XMLTag;

class DOCXBaseChildObject : public Object {
public:
    DOCXBaseChildObject() = default;
    ~DOCXBaseChildObject() override;

    // The main document of the package the object lies in; none for the base.
    virtual DOCXMainDocument* GetMainDocument() const;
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

    // The element whose children the object holds; the part's tree owns it.
    XMLTag* m_pXMLContainerTag = nullptr;
    Ref<String> m_psNamespaceOverride;
};

// A block-level object: a paragraph or a table of a container.
class DOCXDocumentObject : public DOCXBaseChildObject {
public:
    explicit DOCXDocumentObject(DOCXDocumentObjectContainer* container = nullptr);
    ~DOCXDocumentObject() override;

    // Through the container that lists the object.
    DOCXMainDocument* GetMainDocument() const override;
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

// A story (body, table cell, header, footer, note, comment): its ordered block-level objects.
class DOCXDocumentObjectContainer : public DOCXBaseChildObject {
public:
    DOCXDocumentObjectContainer();

    uint32_t GetDocumentObjectCount() const { return m_pDocumentObjects->count(); }
    // None for an index past the end.
    DOCXDocumentObject* GetDocumentObject(uint32_t index) const;
    // The index of that very object, -1 when it is not listed here.
    int32_t FindDocumentObject(const DOCXDocumentObject* object) const;
    // Lists the object at the index (appended when the index is at or past the count) and links
    // it to this container.
    void InsertDocumentObject(DOCXDocumentObject* object, uint32_t index);
    // A new empty paragraph listed at the index (appended when the index is at or past the
    // count); the container keeps it too.
    Ref<DOCXParagraph> NewParagraph(uint32_t index);
    // Moves the paragraph's content from the run on into a new paragraph listed after it and
    // answers that paragraph; none while stories are not split here.
    virtual Ref<DOCXParagraph> SplitParagraph_(DOCXParagraph* paragraph, DOCXRun* run);

    // The document objects, in order.
    Ref<MutableArray> m_pDocumentObjects;
};

// An object inside a paragraph: a run, a revision, a field or a comment marker.
class DOCXParagraphObject : public DOCXBaseChildObject {
public:
    explicit DOCXParagraphObject(DOCXBaseChildObject* parent = nullptr) : m_pDOCXParent(parent) {}

    // Through the parent.
    DOCXMainDocument* GetMainDocument() const override;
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
    // Moves the content from the offset on into a new paragraph listed after this one (through
    // the container) and answers it.
    virtual DOCXParagraph* Split(uint32_t offset);

    // Character formatting of [start, end): the runs of the range are split off and each gets the
    // value through its run properties; runs of deletions never do.
    void SetTextBold(uint32_t start, uint32_t end, bool bold);
    void SetTextItalic(uint32_t start, uint32_t end, bool italic);
    // Any non-zero style underlines.
    void SetTextUnderline(uint32_t start, uint32_t end, int32_t style);
    void SetTextStrikethrough(uint32_t start, uint32_t end, bool strikethrough);
    void SetTextColor(uint32_t start, uint32_t end, const String* color);
    void SetTextHighlightColor(uint32_t start, uint32_t end, const String* highlight);
    void SetTextFontSize(uint32_t start, uint32_t end, double points);
    void SetTextFontName(uint32_t start, uint32_t end, const String* name);

    // The "v:shapetype" of that reference among the drawings of the direct-child runs, or none.
    XMLTag* GetShapeTypeXMLTag(const String* identifier);

    Ref<DOCXParagraphProperties> m_pProperties;
    // None until the objects are listed.
    Ref<MutableArray> m_pParagraphObjects;
    // The paragraph's list state, kept by its list membership.
    bool m_bInList_ = false;
    bool m_bBulleted_ = false;
    uint32_t m_uiNumber_ = 0;
    uint32_t m_uiLevel = 0;
    // The numbering part owns it.
    DOCXListNum* m_pDOCXListNum = nullptr;

private:
    // The direct child of the revision's list from which a split moves objects on, or none.
    Ref<DOCXRevision> splitRevisionBefore(DOCXRevision* revision, DOCXParagraphObject* first);
    // Each run of the range's run sequence, given to the setter.
    template <typename Apply>
    void formatRange(uint32_t start, uint32_t end, Apply apply);
};


}  // namespace tsr
