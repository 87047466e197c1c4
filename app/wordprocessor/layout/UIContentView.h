#pragma once
// The view that holds a document's page views and that a pinch scales as one, with the committed
// scale factor of the view it serves.
#include "platform/ui/UIView.h"

namespace tsr {

class UIContentView : public UIView {
public:
    explicit UIContentView(const Rect& frame) : UIView(frame) {}
    float scaleFactor() const { return m_fScaleFactor; }
    void setScaleFactor(float scale) { m_fScaleFactor = scale; }

private:
    float m_fScaleFactor = 1;
};

}  // namespace tsr
