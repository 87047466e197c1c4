/*
 * Lets a paragraph walk enter a content control and leave it again: the control hands the walk to
 * its content, and the content passes questions about its surroundings back to the control.
 */
#include "engine/formats/docx/DOCXStructuredDocumentTag.h"

namespace tsr {

DOCXSDTContent::DOCXSDTContent(DOCXStructuredDocumentTag* owner) : m_pDOCXSDT(owner) {}

// Null once the content has no owner, as in the two methods below.
DOCXMainDocument* DOCXSDTContent::GetMainDocument() const {
    DOCXStructuredDocumentTag* owner = m_pDOCXSDT.get();
    return owner ? owner->GetMainDocument() : nullptr;
}

DOCXDocumentObjectContainer* DOCXSDTContent::GetStoryContainer() const {
    DOCXStructuredDocumentTag* owner = m_pDOCXSDT.get();
    return owner ? owner->GetStoryContainer() : nullptr;
}

// Passing itself as "after" tells the owner that the content is finished.
DOCXParagraph* DOCXSDTContent::GetNextParagraphFromParent() {
    DOCXStructuredDocumentTag* owner = m_pDOCXSDT.get();
    return owner ? owner->GetNextParagraph(this) : nullptr;
}

DOCXStructuredDocumentTag::DOCXStructuredDocumentTag(DOCXDocumentObjectContainer* container)
    : DOCXDocumentObject(container), m_pSDTContent(make<DOCXSDTContent>(this)) {}

uint32_t DOCXStructuredDocumentTag::GetGlyphLength() { return m_pSDTContent->GetGlyphLength(); }

// "after" only selects the direction: null enters the content, anything else continues behind this
// control in its container.
DOCXParagraph* DOCXStructuredDocumentTag::GetNextParagraph(DOCXBaseChildObject* after) {
    if (!after) {
        // The content's own walk leaves through GetNextParagraphFromParent, which already
        // continues after this control.
        return m_pSDTContent->GetNextParagraph(nullptr);
    }
    DOCXDocumentObjectContainer* container = GetDocumentObjectContainer();
    return container ? container->GetNextParagraph(this) : nullptr;
}

}  // namespace tsr
