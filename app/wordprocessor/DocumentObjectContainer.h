#pragma once
// The node that holds a vertical sequence of paragraphs and tables: the base of the document, its
// headers and footers, and table cells.
#include "app/wordprocessor/BaseChildObject.h"

namespace tsr {

class Document;

class DocumentObjectContainer : public BaseChildObject {
public:
    // The nearest document at or above this container; none when there is none.
    Document* document() const;
};

}  // namespace tsr
