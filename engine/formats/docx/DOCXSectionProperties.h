#pragma once
// The section properties ("sectPr") a paragraph carries at the end of a section, or the body
// carries for the last one: page size, margins, columns, document grid, header and footer
// references and the break kind, kept as the file's attribute texts (twips as decimal text);
// the reader converts them. The setters write into the element at once, making "sectPr" in the
// owner's element when it has none.
#include "engine/containers/XMLTag.h"
#include "engine/formats/docx/DOCXPropertiesBase.h"

namespace tsr {

class DOCXMainDocument;
class DOCXParagraphProperties;

class DOCXSectionProperties : public DOCXPropertiesBase {
public:
    explicit DOCXSectionProperties(DOCXParagraphProperties* owner = nullptr);
    explicit DOCXSectionProperties(DOCXMainDocument* owner);
    ~DOCXSectionProperties() override;

    // The owner's prefix: the main document's, else that of the paragraph holding the properties.
    Ref<String> GetNamespace() const override;
    // Any element read or written but "bidi": a "sectPr" of only "bidi" is no section.
    bool HasProperties() const override;
    void DoSetup() override;
    // Appends "sectPr" to the body, or to the paragraph's "pPr" when it has one.
    void SetupXMLPropertiesTag() override;

    // Read from the element at this moment, the attribute names always with "w"; false without
    // the element. A missing attribute leaves its output empty.
    bool GetPageSize(Ref<String>* width, Ref<String>* height) const;
    bool GetPageMargins(Ref<String>* top, Ref<String>* right, Ref<String>* bottom, Ref<String>* left,
                        Ref<String>* header, Ref<String>* footer, Ref<String>* gutter) const;
    String* GetColsNum() const { return m_psColsNum.get(); }
    String* GetColsSpace() const { return m_psColsSpace.get(); }
    String* GetDefaultHeaderReference() const { return m_psDefaultHeaderReferenceId.get(); }
    String* GetEvenHeaderReference() const { return m_psEvenHeaderReferenceId.get(); }
    String* GetFirstHeaderReference() const { return m_psFirstHeaderReferenceId.get(); }
    String* GetDefaultFooterReference() const { return m_psDefaultFooterReferenceId.get(); }
    String* GetEvenFooterReference() const { return m_psEvenFooterReferenceId.get(); }
    String* GetFirstFooterReference() const { return m_psFirstFooterReferenceId.get(); }
    String* GetType() const { return m_psType.get(); }
    // "w:docGrid"'s type and line pitch (twips), as written; none without them.
    String* GetGridType() const { return m_psGridType.get(); }
    String* GetLinePitch() const { return m_psLinePitch.get(); }

    // Either value writes "pgSz" (made first); neither removes it.
    void SetPageSize(const String* width, const String* height);
    // A value sets the attribute of "pgMar" (made first); none removes it, and "pgMar" with it
    // once it has no attribute left.
    void SetTopMargin(const String* value);
    void SetBottomMargin(const String* value);
    void SetLeftMargin(const String* value);
    void SetRightMargin(const String* value);
    // Either value writes "w:cols" (made first), a missing one removing its attribute; neither
    // removes the element.
    void SetCols(const String* number, const String* spacing);
    // "type" is made last; none removes it.
    void SetType(const String* kind);
    // A reference element is appended with its kind; none removes it.
    void SetDefaultHeaderReference(const String* relationshipId);
    void SetEvenHeaderReference(const String* relationshipId);
    void SetFirstHeaderReference(const String* relationshipId);
    void SetDefaultFooterReference(const String* relationshipId);
    void SetEvenFooterReference(const String* relationshipId);
    void SetFirstFooterReference(const String* relationshipId);
    // "w:titlePg": the section's first page shows its own header and footer.
    void SetTitlePage(bool titlePage);
    bool GetTitlePage() const;

    // A new object with the same owners, elements and texts, editing the same elements; it has
    // no "sectPr" of its own and is not set up.
    Ref<DOCXSectionProperties> copy() const;

    WeakRef<DOCXMainDocument> m_pDOCXMainDocument;
    Ref<XMLTag> m_pXMLPageSizeTag;
    Ref<XMLTag> m_pXMLPageMarginsTag;
    Ref<XMLTag> m_pXMLColumnsTag;
    Ref<XMLTag> m_pXMLDocGridTag;
    Ref<XMLTag> m_pXMLDefaultHeaderReferenceTag;
    Ref<XMLTag> m_pXMLEvenHeaderReferenceTag;
    Ref<XMLTag> m_pXMLFirstHeaderReferenceTag;
    Ref<XMLTag> m_pXMLDefaultFooterReferenceTag;
    Ref<XMLTag> m_pXMLEvenFooterReferenceTag;
    Ref<XMLTag> m_pXMLFirstFooterReferenceTag;
    Ref<String> m_psWidth;
    Ref<String> m_psHeight;
    Ref<String> m_psTop;
    Ref<String> m_psRight;
    Ref<String> m_psBottom;
    Ref<String> m_psLeft;
    Ref<String> m_psHeader;
    Ref<String> m_psFooter;
    Ref<String> m_psGutter;
    Ref<String> m_psColsNum;
    Ref<String> m_psColsSpace;
    Ref<String> m_psLinePitch;
    Ref<String> m_psGridType;
    Ref<String> m_psDefaultHeaderReferenceId;
    Ref<String> m_psEvenHeaderReferenceId;
    Ref<String> m_psFirstHeaderReferenceId;
    Ref<String> m_psDefaultFooterReferenceId;
    Ref<String> m_psEvenFooterReferenceId;
    Ref<String> m_psFirstFooterReferenceId;
    // The paragraph properties that hold the "sectPr"; none for the body's.
    WeakRef<DOCXParagraphProperties> m_pDOCXParagraphProperties;
    Ref<XMLTag> m_pXMLTypeTag;
    Ref<String> m_psType;

private:
    Ref<String> prefixed(const char16_t* localName) const;
    void setMargin(Ref<String>& field, const char16_t* attribute, const String* value);
    void setReference(Ref<XMLTag>& element, Ref<String>& field, bool header, const char16_t* kind,
                      const String* relationshipId);
    // Whether the child can be written: it exists, or "sectPr" does (made when missing).
    bool ensureSectionElement(const XMLTag* child);
    // Removes the element from "sectPr" and forgets it.
    void removeSectionChild(Ref<XMLTag>& element);
};

}  // namespace tsr
