#pragma once
// The container of a page header or footer. The document keeps its headers and footers beside its
// body, not among its children, so the tree walk and the body's layout never reach them.
#include "app/wordprocessor/light/DocumentObjectContainer.h"

namespace tsr {

class DocumentHeaderFooter : public DocumentObjectContainer {
public:
    explicit DocumentHeaderFooter(bool header = true) : m_bHeader(header) {}

    bool isHeader() const { return m_bHeader; }

    // A header or footer like this one, filled by Copy.
    Ref<BaseChildObject> copyObject() const override;

    const bool m_bHeader;
};

}  // namespace tsr
