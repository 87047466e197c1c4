#pragma once
// A plain container that tells its controller each time it has laid out its subviews, so that an
// editor whose root view this is can place its toolbar strip and content again when the size
// changes.
#include "platform/ui/UIView.h"
#include "platform/ui/UIViewController.h"

namespace tsr {

// What the controller may answer; the one operation is optional.
class LayoutViewDelegate {
public:
    virtual ~LayoutViewDelegate() = default;
    virtual void layoutSubviews() {}
};

class LayoutView : public UIView {
public:
    using UIView::UIView;
    // Not retained: the controller owns the view.
    UIViewController* controller() const { return m_controller; }
    void setController(UIViewController* controller) { m_controller = controller; }
    void layoutSubviews() override;

private:
    UIViewController* m_controller = nullptr;
};

}  // namespace tsr
