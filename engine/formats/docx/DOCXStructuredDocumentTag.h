#pragma once
// A block-level content control ("sdt") of a story and its content ("sdtContent"), which is a
// story of its own. The control's properties are not read: they stay in the element and are
// saved as they came. The content's paragraphs are part of the enclosing story's positions, so
// the control counts its content's length and walks pass into it.
#include <cstdint>

#include "engine/formats/docx/DOCXDocumentObject.h"

namespace tsr {

class DOCXStructuredDocumentTag;

class DOCXSDTContent : public DOCXDocumentObjectContainer {
public:
    explicit DOCXSDTContent(DOCXStructuredDocumentTag* owner = nullptr);

    // Through the control's container.
    DOCXMainDocument* GetMainDocument() const override;
    DOCXDocumentObjectContainer* GetStoryContainer() const override;
    // Leaving the content continues after the control.
    DOCXParagraph* GetNextParagraphFromParent() override;

    WeakRef<DOCXStructuredDocumentTag> m_pDOCXSDT;
};

class DOCXStructuredDocumentTag : public DOCXDocumentObject {
public:
    explicit DOCXStructuredDocumentTag(DOCXDocumentObjectContainer* container = nullptr);

    // The content's length.
    uint32_t GetGlyphLength() override;
    // Without after, the content's first paragraph; otherwise, or when the content has none, the
    // first paragraph after the control.
    DOCXParagraph* GetNextParagraph(DOCXBaseChildObject* after) override;

    Ref<DOCXSDTContent> m_pSDTContent;
};

}  // namespace tsr
