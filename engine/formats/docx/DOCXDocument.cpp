#include "engine/formats/docx/DOCXDocument.h"

#include "engine/formats/docx/DOCXContentTypes.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXNumbering.h"
#include "engine/formats/docx/DOCXStyles.h"

namespace tsr {

DOCXDocument::DOCXDocument() : m_pUsedLists(MutableArray::create()), m_pObjectCallback(MutableArray::create()) {
    m_bPreserveWhitespace = false;
}

DOCXDocument::~DOCXDocument() = default;


}  // namespace tsr
