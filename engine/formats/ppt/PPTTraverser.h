#pragma once
// The visitor that turns a slide show's kept records into the model, as far as the drawing
// containers need it: the model page being read, whose masters hold the shapes a shape inherits
// from. The reader sets the page as it walks each one.
//
// It also answers the paragraph values of a text's paragraph runs, each found in the run's own
// exception and otherwise in the text type's built-in value; the main master's and the document's
// text styles are not asked yet.
#include <cstdint>

#include "engine/drawing/officeart/OfficeTraverser.h"

namespace tsr {

class SlideBase;
class TextPFRun;

class PPTTraverser : public OfficeTraverser {
public:
    explicit PPTTraverser(OfficeProtocolInfo* info) : OfficeTraverser(info) {}
    virtual SlideBase* GetCurrentSlide() const { return m_pCurrentSlide; }

    // Each answers whether a value was found and writes it, when given a place, only then.
    bool HasAlignment(TextPFRun* run, int32_t textType, int32_t* alignment);
    bool HasBullet(TextPFRun* run, int32_t textType, bool* hasBullet);
    bool HasLineSpacing(TextPFRun* run, int32_t textType, int16_t* lineSpacing);
    bool HasSpaceBefore(TextPFRun* run, int32_t textType, int16_t* spaceBefore);
    bool HasSpaceAfter(TextPFRun* run, int32_t textType, int16_t* spaceAfter);
    bool HasLeftMargin(TextPFRun* run, int32_t textType, int16_t* leftMargin);

    SlideBase* m_pCurrentSlide = nullptr;  // not held
};

}  // namespace tsr
