#pragma once
// The two intermediate bases of the tree: paragraph-level objects (paragraphs and tables) and
// the containers that hold them (sections, cells, headers and footers, comment and field
// texts), with the field-content container.
#include "engine/richtext/model/BaseChildObject1.h"

namespace tsr {

class DOCXDocumentObject;
class DOCXDocumentObjectContainer;

class DocumentObject1 : public BaseChildObject1 {
public:
    DocumentObject1();
    ~DocumentObject1() override;

    DOCXDocumentObject* GetDOCXDocumentObject() const { return m_pDOCXDocumentObject_.get(); }
    void SetDOCXDocumentObject(DOCXDocumentObject* object);
    Ref<Object> GetLowLevelCookie() override;
    DocumentObject1* GetPrevDocumentObject();
    DocumentObject1* GetNextDocumentObject();
    using BaseChildObject1::GetNextDocumentObject;
    using BaseChildObject1::GetPrevDocumentObject;

    Ref<DOCXDocumentObject> m_pDOCXDocumentObject_;
};

class DocumentObjectContainer1 : public BaseChildObject1 {
public:
    DocumentObjectContainer1();
    ~DocumentObjectContainer1() override;

    // Both make the container's paragraph first, so a container that requires one is never
    // seen empty.
    uint32_t GetObjectCount() override;
    // The application's name for GetObject (Classes/TsrAdaptors.cpp).
    BaseChildObject1* objectAtIndex(uint32_t index);
    BaseChildObject1* GetObject(uint32_t index) override;
    void EnsureHasAParagraph() { EnsureHasAParagraphEx(true); }
    void EnsureHasAParagraphEx(bool endMarker);
    // The new paragraph is owned by the container.
    Paragraph1* NewParagraphEx(uint32_t index, bool endMarker);
    Paragraph1* NewParagraph(uint32_t index) { return NewParagraphEx(index, true); }
    Table1* NewTable(uint32_t index);
    Ref<Object> GetLowLevelCookie() override;
    DOCXDocumentObjectContainer* GetDOCXDocumentObjectContainer() const {
        return m_pDOCXDocumentObjectContainer_.get();
    }
    void SetDOCXDocumentObjectContainer(DOCXDocumentObjectContainer* container);

    bool m_bRequiresParagraph = true;
    Ref<DOCXDocumentObjectContainer> m_pDOCXDocumentObjectContainer_;
};

// The instruction, result or original result of a field: it may stay empty.
class FieldContent : public DocumentObjectContainer1 {
public:
    FieldContent() { m_bRequiresParagraph = false; }

    // The glyph offset of its field: a field's contents share its glyph space.
    uint32_t DoGetGlyphOffset() override;
    // Behind the field's begin mark, and for a result also behind the instruction and the
    // separator mark.
    uint32_t GetDOCOffset() override;
    Ref<BaseChildObject1> copyObject() override { return make<FieldContent>(); }
    Ref<BaseChildObject1> newPlaceholderImpl() override;
};

// The base of the stand-ins for containers in range snapshots: they hold only the snapshot of
// their part of the range, which may be nothing, so they never make a paragraph of their own.
class DocumentObjectContainer1Placeholder : public DocumentObjectContainer1 {
public:
    DocumentObjectContainer1Placeholder() {
        m_bPlaceholder = true;
        m_bRequiresParagraph = false;
    }
};

// What a range snapshot keeps of a field content the range cuts.
class FieldContent1Placeholder : public DocumentObjectContainer1Placeholder {
public:
    Ref<BaseChildObject1> copyObject() override { return make<FieldContent1Placeholder>(); }
};

}  // namespace tsr
