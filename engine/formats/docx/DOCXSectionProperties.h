#pragma once
// The section properties ("sectPr") a paragraph carries at the end of a section, or the body
// carries for the last one.
//
// So far the object only holds its element and its owner: a paragraph ends a section when it has
// one. Its page size, margins, columns, references and break kind are not read yet.
#include "engine/formats/docx/DOCXPropertiesBase.h"

namespace tsr {

class DOCXParagraphProperties;

class DOCXSectionProperties : public DOCXPropertiesBase {
public:
    explicit DOCXSectionProperties(DOCXParagraphProperties* owner = nullptr);
    ~DOCXSectionProperties() override;

    // The paragraph properties that hold the "sectPr"; none for the body's.
    WeakRef<DOCXParagraphProperties> m_pDOCXParagraphProperties;
};

}  // namespace tsr
