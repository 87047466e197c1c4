#include "engine/formats/docx/DOCXMainDocument.h"

#include "engine/formats/docx/DOCXDocument.h"

namespace tsr {

DOCXMainDocument::~DOCXMainDocument() = default;

DOCXHeaderFooter::DOCXHeaderFooter(DOCXMainDocument* mainDocument) : m_pDOCXMainDocument(mainDocument) {}

DOCXHeaderFooter::~DOCXHeaderFooter() = default;

DOCXFootEndnotes::DOCXFootEndnotes(DOCXMainDocument* mainDocument)
    : m_pDOCXMainDocument(mainDocument), m_pFootEndnotes(MutableArray::create()) {}

DOCXFootEndnotes::~DOCXFootEndnotes() = default;

}  // namespace tsr
