#include "engine/richtext/model/ParagraphObject.h"

#include "engine/formats/docx/DOCXDocumentObject.h"

namespace tsr {

ParagraphObject::ParagraphObject() = default;

ParagraphObject::~ParagraphObject() = default;

void ParagraphObject::SetDOCXParagraphObject(DOCXParagraphObject* object) {
    if (object != m_pDOCXParagraphObject.get()) m_pDOCXParagraphObject = object;
}

void ParagraphObject::Copy_(BaseChildObject1* target, const CopyParams* params) {
    BaseChildObject1::Copy_(target, params);
    auto* leaf = cast<ParagraphObject>(target);
    if (!leaf) return;
    leaf->m_pTrackInsertInfo = m_pTrackInsertInfo;
    leaf->m_pTrackDeleteInfo_ = m_pTrackDeleteInfo_;
}

Ref<Object> ParagraphObject::GetLowLevelCookie() { return Ref<Object>(m_pDOCXParagraphObject.get()); }

}  // namespace tsr
