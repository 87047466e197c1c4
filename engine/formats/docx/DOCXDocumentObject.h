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
class DOCXMainDocument;
class DOCXParagraph;
class DOCXParagraphObject;
class DOCXStyle;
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

class DOCXParagraph : public DOCXDocumentObject {
public:
    explicit DOCXParagraph(DOCXDocumentObjectContainer* container = nullptr);

    // Puts the text at the glyph offset and answers the run that received it (the caller owns
    // it); none while the package writes nothing.
    virtual Ref<DOCXParagraphObject> InsertText(const String* text, uint32_t offset, const String* author);
    // Moves the content from the offset on into a new paragraph listed after this one and
    // answers it; none while the package writes nothing.
    virtual DOCXParagraph* Split(uint32_t offset);
    // Removes a direct child with its element; false while the paragraph lists no objects.
    virtual bool DeleteParagraphObject(DOCXParagraphObject* object);
};

}  // namespace tsr
