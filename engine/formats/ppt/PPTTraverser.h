#pragma once
// The visitor that turns a slide show's kept records into the model, as far as the drawing
// containers need it: the model page being read, whose masters hold the shapes a shape inherits
// from. The reader sets the page as it walks each one.
#include "engine/drawing/officeart/OfficeTraverser.h"

namespace tsr {

class SlideBase;

class PPTTraverser : public OfficeTraverser {
public:
    explicit PPTTraverser(OfficeProtocolInfo* info) : OfficeTraverser(info) {}
    virtual SlideBase* GetCurrentSlide() const { return m_pCurrentSlide; }

    SlideBase* m_pCurrentSlide = nullptr;  // not held
};

}  // namespace tsr
