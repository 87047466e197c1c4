#pragma once
// The read-only viewer screen. For now only what the screens that open it set: its title, its
// delegate and the document item it shows; it shows nothing yet.
#include "platform/ui/UIKit.h"

namespace tsr {

class ZozuraVerazEzazed;

class GenericFileViewControllerDelegate {
public:
    virtual ~GenericFileViewControllerDelegate() = default;
    virtual void serviceError(Object* error) = 0;
    virtual void documentWasClosed(Object* document) = 0;
};

class GenericFileViewController : public UIViewController {
public:
    GenericFileViewController();
    ~GenericFileViewController() override;
    // Not held: the delegate is the screen that pushed the viewer and outlives it on the stack.
    GenericFileViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(GenericFileViewControllerDelegate* delegate) { m_delegate = delegate; }
    ZozuraVerazEzazed* sheet() const { return m_sheet.get(); }
    void setSheet(Ref<ZozuraVerazEzazed> sheet);

private:
    GenericFileViewControllerDelegate* m_delegate = nullptr;
    Ref<ZozuraVerazEzazed> m_sheet;
};

}  // namespace tsr
