#pragma once
// A ruler strip beside a page or slide: a pale band with a graduation every 10 points and a
// longer one every 50, along its length (across when vertical), measured from the associated
// view's origin so that the marks line up with what the view shows. Rulers that mark more (tab
// stops, margins, the objects being dragged) draw over this.
#include <cstdint>

#include "platform/ui/UIView.h"

namespace tsr {

class RulerBase : public UIView {
public:
    // Options are bits the subclasses read; this ruler keeps them only.
    RulerBase(const Rect& frame, uint32_t drawOptions);  // initWithFrame:drawOptions:
    void drawRect(const Rect& rect, graphics::Context* context) override;

    uint32_t drawOptions() const { return m_drawOptions; }
    bool isVertical() const { return m_bVertical; }
    void setVertical(bool vertical) {
        m_bVertical = vertical;
        setNeedsDisplay();
    }
    // The view the marks measure; not held.
    UIView* associatedView() const { return m_associatedView; }
    void setAssociatedView(UIView* view) { m_associatedView = view; }
    // Where the associated view's origin lies in the ruler's coordinates (zero without one).
    Point GetViewOffset() const;

protected:
    bool m_bVertical = false;

private:
    uint32_t m_drawOptions;
    UIView* m_associatedView = nullptr;
};

}  // namespace tsr
