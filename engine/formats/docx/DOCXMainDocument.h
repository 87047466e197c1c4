#pragma once
// The story containers of a package's own parts and the notes part: the main document's body,
// a header or footer part, and a footnotes or endnotes part. Each owns its part's tree, which is
// what the package saves for it.
// Headers and footers are read for the conversion only and saved as they came.
#include <cstdint>
#include <string>

#include "engine/containers/XMLDocument.h"
#include "engine/formats/docx/DOCXContentTypes.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

namespace tsr {

class DOCXDocument;
class DOCXSectionProperties;

// The body of the main document part: its container element is the "body" child of the root.
class DOCXMainDocument : public DOCXDocumentObjectContainer {
public:
    DOCXMainDocument();
    ~DOCXMainDocument() override;

    // The body is its own main document.
    DOCXMainDocument* GetMainDocument() const override { return const_cast<DOCXMainDocument*>(this); }
    // The first "sectPr" child becomes the final section properties and a later one is passed
    // over; neither is listed.
    bool SetupDocumentObject(XMLTag* child) override;
    // Over the first "sectPr" child (none when there is none) unless they exist already.
    void SetupSectionProperties();
    // Never nil.
    DOCXSectionProperties* GetSectionProperties();
    // The final section's page margins in twips (the low 16 bits of the file's value), the default
    // without one; the setters write "pgMar", making "sectPr" first when needed.
    int16_t GetTopMargin(int16_t defaultMargin) const override;
    int16_t GetBottomMargin(int16_t defaultMargin) const override;
    int16_t GetRightMargin(int16_t defaultMargin) const override;
    int16_t GetLeftMargin(uint32_t index, int16_t defaultMargin) const override;
    void SetTopMargin(int32_t twips);
    void SetBottomMargin(int32_t twips);
    void SetLeftMargin(int32_t twips);
    void SetRightMargin(int32_t twips);
    // Nothing follows the body.
    DOCXParagraph* GetNextParagraphFromParent() override { return nullptr; }
    // Every block of the body but its last written out to m_sWrittenBlocks_ and taken from the
    // tree, so that a walk that builds a package for one save never holds the body whole. Throws
    // (std::runtime_error) when a block cannot be, as it would then move in the saved body.
    void WriteOutFinishedBlocks();

    // The package document, which owns this object but may go first when a model node still
    // holds the container.
    WeakRef<DOCXDocument> m_pDOCXDocument;
    // The main document part's tree.
    Ref<XMLDocument> m_pXMLMainDocument_;
    // The final section properties: the body's own "sectPr".
    Ref<DOCXSectionProperties> m_pDOCXSectionProperties;
    // The body's first blocks as markup, in order, written out and taken from the tree by a walk
    // that builds a package for one save; the part is saved as these followed by the tree's own.
    std::string m_sWrittenBlocks_;
};

// A header or footer part: its container element is the part's root element.
class DOCXHeaderFooter : public DOCXDocumentObjectContainer {
public:
    explicit DOCXHeaderFooter(DOCXMainDocument* mainDocument);
    ~DOCXHeaderFooter() override;

    DOCXMainDocument* GetMainDocument() const override { return m_pDOCXMainDocument.get(); }

    WeakRef<DOCXMainDocument> m_pDOCXMainDocument;
    bool m_bHeader = true;
    // The part's name in the package.
    Ref<String> m_psRelationshipId;
    // The part's own relationships (its pictures); none when it has none.
    Ref<DOCXRelationships> m_pHeaderFooterRelationships;
    // A picture put into the part added a relationship: they are saved from their tree, no
    // longer copied as read.
    bool m_bRelationshipsAdded = false;
    Ref<XMLDocument> m_pXMLDocument_;
};

// One footnote or endnote. Its element is kept apart from the container element, which stays
// unset: the conversion reads the note's paragraphs through the element.
class DOCXFootEndnote : public DOCXDocumentObjectContainer {
public:
    explicit DOCXFootEndnote(DOCXMainDocument* mainDocument);
    ~DOCXFootEndnote() override;

    DOCXMainDocument* GetMainDocument() const override { return m_pDOCXMainDocument.get(); }

    // "w:id" as the file has it; none when the entry has none.
    Ref<String> m_psId;
    WeakRef<DOCXMainDocument> m_pDOCXMainDocument;
    Ref<XMLTag> m_pXMLTag;
    // The shown text of the paragraphs after the first, each after a paragraph mark, as the
    // model's note (one paragraph, linked to the first) reads them; none for a note of one.
    Ref<String> m_psLaterParagraphsText;
};

// The text of one comment: its container element is the "w:comment" element.
class DOCXCommentDocument : public DOCXDocumentObjectContainer {
public:
    explicit DOCXCommentDocument(DOCXDocument* document);
    ~DOCXCommentDocument() override;

    WeakRef<DOCXDocument> m_pDOCXDocument;
};

// A footnotes or endnotes part: its untyped entries (separators stay unlisted in the tree) and
// the notes made since.
class DOCXFootEndnotes : public Object {
public:
    explicit DOCXFootEndnotes(DOCXMainDocument* mainDocument);
    ~DOCXFootEndnotes() override;

    // The first listed note of that id (case counts; a missing id matches only a missing or
    // empty one).
    DOCXFootEndnote* FindItemByID(const String* identifier) const;
    // One above the largest id of any entry of the part on first use, then one more each time.
    uint32_t GetNextEntryId();
    DOCXFootEndnote* CreateNextFootnoteEntry(const String* text);
    DOCXFootEndnote* CreateNextEndnoteEntry(const String* text);
    // Appends a note with a new id: a paragraph of that style holding the reference mark in a
    // run of the run style, then a run with the text.
    DOCXFootEndnote* CreateNextEntry(const String* text, const String* entryName, const String* paragraphStyle,
                                     const String* runStyle, const String* referenceMark);
    void DeleteFootnoteEntry(const String* identifier);
    void DeleteEndnoteEntry(const String* identifier);
    // Removes the note of that id and its element; an unknown id does nothing.
    void DeleteEntry(const String* identifier, const String* entryName);
    // Lists a note this part once listed again, with its element, before the first note of a
    // larger id; false, nothing changed, when the part lists a note of its id.
    bool PutBackEntry(DOCXFootEndnote* note);

    WeakRef<DOCXMainDocument> m_pDOCXMainDocument;
    // The notes listed, in part order, then the ones made.
    Ref<MutableArray> m_pFootEndnotes;
    // The last note id handed out; 0 before the first.
    uint32_t m_uiLastID = 0;
    Ref<XMLDocument> m_pXMLDocument;
};

}  // namespace tsr
