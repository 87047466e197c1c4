#pragma once
// The part objects of a word-processing package that the rich-text model links its nodes to:
// block-level objects of a container (paragraphs, tables), the containers that list them, and
// the objects inside a paragraph (runs, revisions). The model's low-level edits pass these
// objects, and offsets counted inside them, to the package (DOCXDocument, DOCXModifier).
//
// Only the links and the containers' lists live here for now; the elements these objects wrap
// and the edits on them come with the package's part model.
#include <cstdint>

#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class DOCXDocumentObjectContainer;
class DOCXParagraph;
class XMLTag;

class DOCXBaseChildObject : public Object {
public:
    DOCXBaseChildObject() = default;
    ~DOCXBaseChildObject() override;

    // The prefix its elements are matched and made with: the override when one is set, else "w".
    Ref<String> GetNamespace() const;

    // The element whose children the object holds; the part's tree owns it.
    XMLTag* m_pXMLContainerTag = nullptr;
    Ref<String> m_psNamespaceOverride;
};

// A block-level object: a paragraph or a table of a container.
class DOCXDocumentObject : public DOCXBaseChildObject {
public:
    explicit DOCXDocumentObject(DOCXDocumentObjectContainer* container = nullptr);

    // The container that lists this object; none once it is gone or before it is listed.
    DOCXDocumentObjectContainer* GetDocumentObjectContainer() const;
    void SetDocumentObjectContainer(DOCXDocumentObjectContainer* container);
    // Glyphs of the object's content: 0 for the base.
    virtual uint32_t GetGlyphLength();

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
    DOCXParagraphObject() = default;

    // The paragraph, revision or field whose list holds this object.
    DOCXBaseChildObject* GetDOCXParent() const { return m_pDOCXParent.get(); }
    void SetDOCXParent(DOCXBaseChildObject* parent) { m_pDOCXParent = parent; }
    // Glyphs of the object: for a run the length of its text, 1 for a tab, break, drawing or
    // reference; 0 for the base.
    virtual uint32_t GetLength();

private:
    WeakRef<DOCXBaseChildObject> m_pDOCXParent;
};

// An insertion or deletion revision: the runs it holds.
class DOCXRevision : public DOCXParagraphObject {
public:
    DOCXRevision();

    // Lists the object at the end and makes this revision its parent.
    void AddParagraphObject(DOCXParagraphObject* object);
    // Sum of its objects' lengths.
    uint32_t GetLength() override;

    Ref<MutableArray> m_pParagraphObjects;
};

// A run of a paragraph. Only what a comment links to lives here so far: the run that holds a
// comment's reference (its id, the package's "w:id" of the comment).
class DOCXRun : public DOCXParagraphObject {
public:
    DOCXRun() = default;

    bool IsCommentReference() const { return m_psCommentReferenceID != nullptr; }

    Ref<String> m_psCommentReferenceID;
};

// The start or the end of a comment's range in a paragraph; it holds no glyphs.
class DOCXCommentMarker : public DOCXParagraphObject {
public:
    DOCXCommentMarker(DOCXBaseChildObject* parent, bool start) : m_bStart(start) { SetDOCXParent(parent); }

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
};

}  // namespace tsr
