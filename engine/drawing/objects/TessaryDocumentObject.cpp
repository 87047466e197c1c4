#include "engine/drawing/objects/TessaryDocumentObject.h"

#include <algorithm>

#include "engine/drawing/officeart/OfficeProtocolInfo.h"
#include "engine/richtext/edit/Document1.h"

namespace tsr {

TessaryDocumentObject::~TessaryDocumentObject() = default;

void TessaryDocumentObject::SetDocument_(Document1* document) {
    if (m_pDocument.get() != document) m_pDocument = document;
}

void TessaryDocumentObject::SetDocument(Document1* document) {
    auto* shape = cast<TessaryObjectBase>(m_pParent);
    if (OfficeProtocolInfo* info = shape ? shape->GetProtocolInfo() : nullptr)
        info->SetShapeText(shape, document, GetRootParent());
    SetDocument_(document);
    SetParentDirty();
}

void TessaryDocumentObject::SetTextAlignment(int32_t alignment) {
    auto* shape = cast<TessaryObjectBase>(m_pParent);
    if (OfficeProtocolInfo* info = shape ? shape->GetProtocolInfo() : nullptr) info->SetTextAlignment(shape, alignment);
    SetTextAlignment_(alignment);
    SetParentDirty();
}

void TessaryDocumentObject::GetSize(double* width, double* height) const {
    double ownerWidth = 0, ownerHeight = 0;
    if (auto* shape = cast<TessaryObjectBase>(m_pParent)) shape->GetSize(&ownerWidth, &ownerHeight);
    if (width) *width = std::max(0.0, ownerWidth - m_dLeftInset - m_dRightInset);
    if (height) *height = std::max(0.0, ownerHeight - m_dTopInset - m_dBottomInset);
}

}  // namespace tsr
