#pragma once
// The shape-property write-back object of a word-processing document: the drawing objects'
// write-through setters call it before they store a value, so that a floating item's own setter
// can keep the kept file structures in step. It keeps the document's next free shape id from the
// moment it is made, so shapes added later never reuse an id read from the file. The setters do
// nothing yet: they are the base's.
#include "engine/drawing/officeart/OfficeProtocolInfo.h"

namespace tsr {

class DocumentInfo_ : public OfficeProtocolInfo {
public:
    DocumentInfo_();
};

}  // namespace tsr
