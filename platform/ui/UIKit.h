#pragma once
// The view layer in one include: views, responders and events, gesture recognisers, view
// controllers, windows and screens, the application and the device, animations, and the
// controls layer (scroll views, controls, labels, images, table views, the navigation stack and
// its bars). Beside them, until the controls layer replaces it, a stand-in for alerts: it records
// what a screen showed and lets a test (or the command-line program) read it back and press what
// the user would press, by calling the alert's delegate.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"
#include "platform/ui/UIAnimation.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIGeometry.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIResponder.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

namespace tsr {

class UIAlertView;

class UIAlertViewDelegate {
public:
    virtual ~UIAlertViewDelegate() = default;
    virtual void alertView(UIAlertView* alert, int32_t buttonIndex) = 0;
};

class UIAlertView : public Object {
public:
    // Buttons are numbered from 0, the cancel button first.
    static Ref<UIAlertView> alertWithTitle(Ref<String> title, Ref<String> message, UIAlertViewDelegate* delegate,
                                           Ref<String> cancelButtonTitle, const Array* otherButtonTitles);
    String* title() const { return m_title.get(); }
    String* message() const { return m_message.get(); }
    UIAlertViewDelegate* delegate() const { return m_delegate; }
    const std::vector<Ref<String>>& buttonTitles() const { return m_buttons; }
    // Recorded among the alerts shown (the most recent last) until someone takes them.
    void show();
    bool isVisible() const { return m_visible; }
    // The user pressed a button: the alert closes and the delegate, if any, is told.
    void dismissWithClickedButtonIndex(int32_t buttonIndex);
    // The alerts shown since the last call, in order; the list is emptied.
    static std::vector<Ref<UIAlertView>> takeShownAlerts();

private:
    Ref<String> m_title;
    Ref<String> m_message;
    UIAlertViewDelegate* m_delegate = nullptr;
    std::vector<Ref<String>> m_buttons;
    bool m_visible = false;
};

}  // namespace tsr
