/*
 * Ties tree nodes to their DOCX objects, finds a node's siblings through its parent, and gives
 * containers their first paragraph on demand. Asking a container for its count or a child goes
 * through EnsureHasAParagraph first, so reading a container can change the tree. Field contents
 * switch that off and work out their place from the field that holds them.
 */
#include "engine/richtext/model/DocumentObject1.h"

#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/Tsr_Field.h"

namespace tsr {

DocumentObject1::DocumentObject1() = default;

DocumentObject1::~DocumentObject1() = default;

void DocumentObject1::SetDOCXDocumentObject(DOCXDocumentObject* object) {
    if (object != m_pDOCXDocumentObject_.get()) m_pDOCXDocumentObject_ = object;
}

Ref<Object> DocumentObject1::GetLowLevelCookie() { return Ref<Object>(m_pDOCXDocumentObject_.get()); }

DocumentObject1* DocumentObject1::GetPrevDocumentObject() {
    BaseChildObject1* p = parent.get();
    if (!p) return nullptr;
    // The earlier value is put back rather than false, so a caller that had already allowed
    // internal calls keeps them allowed afterwards.
    const bool previous = SetInternalCallsAllowed(true);
    DocumentObject1* answer = p->GetPrevDocumentObject(this);
    SetInternalCallsAllowed(previous);
    return answer;
}

DocumentObject1* DocumentObject1::GetNextDocumentObject() {
    BaseChildObject1* p = parent.get();
    if (!p) return nullptr;
    const bool previous = SetInternalCallsAllowed(true);
    DocumentObject1* answer = p->GetNextDocumentObject(this);
    SetInternalCallsAllowed(previous);
    return answer;
}

DocumentObjectContainer1::DocumentObjectContainer1() = default;

DocumentObjectContainer1::~DocumentObjectContainer1() = default;

uint32_t DocumentObjectContainer1::GetObjectCount() {
    EnsureHasAParagraph();
    return BaseChildObject1::GetObjectCount();
}

BaseChildObject1* DocumentObjectContainer1::GetObject(uint32_t index) {
    EnsureHasAParagraph();
    return BaseChildObject1::GetObject(index);
}

void DocumentObjectContainer1::EnsureHasAParagraphEx(bool endMarker) {
    // childCount() is used because GetObjectCount() comes back here and would recurse without end.
    // Once a child exists, endMarker has no effect.
    if (m_bRequiresParagraph && childCount() == 0) NewParagraphEx(0, endMarker);
}

Paragraph1* DocumentObjectContainer1::NewParagraphEx(uint32_t index, bool endMarker) {
    auto paragraph = make<Paragraph1>(endMarker);
    AddObject_(paragraph.get(), index);
    return paragraph.get();
}

Table1* DocumentObjectContainer1::NewTable(uint32_t index) {
    auto table = make<Table1>();
    AddObject_(table.get(), index);
    return table.get();
}

Ref<Object> DocumentObjectContainer1::GetLowLevelCookie() { return Ref<Object>(m_pDOCXDocumentObjectContainer_.get()); }

void DocumentObjectContainer1::SetDOCXDocumentObjectContainer(DOCXDocumentObjectContainer* container) {
    if (container != m_pDOCXDocumentObjectContainer_.get()) m_pDOCXDocumentObjectContainer_ = container;
}

uint32_t FieldContent::DoGetGlyphOffset() {
    BaseChildObject1* field = parent.get();
    return field ? field->GetGlyphOffset() : 0;
}

uint32_t FieldContent::GetDOCOffset() {
    catchUpWithParentIndex();
    if (m_bDOCOffsetLoaded) return m_cpDOCOffset;
    auto* field = cast<Tsr_Field>(parent.get());
    // Without a field above it the stored offset is returned but not marked as loaded, so a later
    // call under a field still computes it.
    if (!field) return m_cpDOCOffset;
    uint32_t cp = field->GetDOCOffset() + 1;
    if (field->m_pFieldInstructions.get() != this) {
        // For a field at DOC offset 10 with an instruction of length 5, the instruction starts at
        // 11 and any other content at 11 + 5 + 1 = 17.
        cp += (field->m_pFieldInstructions ? field->m_pFieldInstructions->GetDOCLength() : 0) + 1;
    }
    m_cpDOCOffset = cp;
    m_bDOCOffsetLoaded = true;
    return cp;
}

Ref<BaseChildObject1> FieldContent::newPlaceholderImpl() { return make<FieldContent1Placeholder>(); }

}  // namespace tsr
