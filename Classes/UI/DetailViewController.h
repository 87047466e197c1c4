#pragma once
// The tablet shell's detail pane, in its least form until the tablet shell is built: a plain view
// that holds no open document.
#include "platform/ui/UIViewController.h"

namespace tsr {

class DetailViewController : public UIViewController {
public:
    Object* openDocument() const { return nullptr; }
    void dismissPopover() {}
    void pushController(Ref<UIViewController> controller, bool animated);
    void SetEmpty() {}
    void UpdateMobileIronStatusMessage() {}
    UIViewController* pushedController() const { return m_pushed.get(); }

private:
    Ref<UIViewController> m_pushed;
};

}  // namespace tsr
