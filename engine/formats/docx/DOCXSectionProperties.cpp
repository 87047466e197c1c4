#include "engine/formats/docx/DOCXSectionProperties.h"

#include "engine/formats/docx/DOCXParagraphProperties.h"

namespace tsr {

DOCXSectionProperties::DOCXSectionProperties(DOCXParagraphProperties* owner) : m_pDOCXParagraphProperties(owner) {}

DOCXSectionProperties::~DOCXSectionProperties() = default;

}  // namespace tsr
