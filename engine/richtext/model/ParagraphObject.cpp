#include "engine/richtext/model/ParagraphObject.h"

#include "engine/formats/docx/DOCXDocumentObject.h"

namespace tsr {

ParagraphObject::ParagraphObject() = default;

ParagraphObject::~ParagraphObject() = default;

void ParagraphObject::SetDOCXParagraphObject(DOCXParagraphObject* object) {
    if (object != m_pDOCXParagraphObject.get()) m_pDOCXParagraphObject = object;
}

Ref<Object> ParagraphObject::GetLowLevelCookie() { return Ref<Object>(m_pDOCXParagraphObject.get()); }

}  // namespace tsr
