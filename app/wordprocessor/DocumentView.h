#pragma once
// The view a light document registers: the model learns its zoom and measures text with the
// fonts it makes. This base makes them through the text layer by the face name of the style; a
// view that draws may make them otherwise.
#include <atomic>

#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

namespace text {
class TextFont;
}
class StyleObject;

class DocumentView : public Object {
public:
    explicit DocumentView(float scaleFactor = 1.0f) : scaleFactor(scaleFactor) {}

    // The current zoom.
    virtual float getScaleFactor() const { return scaleFactor.load(std::memory_order_relaxed); }
    void setScaleFactor(float factor) { scaleFactor.store(factor, std::memory_order_relaxed); }
    // The face the style names (GetFontNameFromStyle) at the style's size times the zoom; none
    // for no style.
    virtual Ref<text::TextFont> FontFromStyle(const StyleObject* style) const;

protected:
    std::atomic<float> scaleFactor;
};

// The face name of the style's family in its bold and italic.
Ref<String> GetFontNameFromStyle(const StyleObject* style);

}  // namespace tsr
