#pragma once
// The shape-property write-back object of a word-processing document: the drawing objects'
// write-through setters call it before they store a value, so that a floating item's own setter
// can keep the kept file structures in step. Empty until the binary drawing formats fill it.
#include "platform/foundation/Object.h"

namespace tsr {

class DocumentInfo_ : public Object {
public:
    DocumentInfo_() = default;
};

}  // namespace tsr
