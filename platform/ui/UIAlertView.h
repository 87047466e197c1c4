#pragma once
// Alerts and action sheets: a title, a message, buttons (alerts number the cancel button 0 and the
// others after it; sheets number the destructive button first and the cancel button last), tags,
// and for alerts plain, secure and login text fields. Shown in the key window, an alert dims the
// window and stands in a box in its middle; one alert is shown at a time, the next waiting until
// it goes. A sheet rises from the window's foot (or stands by the rectangle or bar item it was
// shown from). A person's press tells the delegate clicked, will dismiss and did dismiss, in that
// order. Every alert shown is also recorded, for the command line and tests that answer alerts
// without a window.
#include <cstdint>
#include <vector>

#include "platform/foundation/Array.h"
#include "platform/foundation/WeakDelegate.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UITextField.h"

namespace tsr {

class UIAlertView;
class UIActionSheet;
class UIBarButtonItem;

class UIAlertViewDelegate {
public:
    virtual ~UIAlertViewDelegate() = default;
    // A button was pressed (clickedButtonAtIndex).
    virtual void alertView(UIAlertView*, int32_t /*buttonIndex*/) {}
    virtual void willPresentAlertView(UIAlertView*) {}
    virtual void didPresentAlertView(UIAlertView*) {}
    virtual void alertViewWillDismissWithButtonIndex(UIAlertView*, int32_t) {}
    virtual void alertViewDidDismissWithButtonIndex(UIAlertView*, int32_t) {}
    // Whether the first button after the cancel one may be pressed (asked as the fields change).
    virtual bool alertViewShouldEnableFirstOtherButton(UIAlertView*) { return true; }
};

class UIAlertView : public UIView {
public:
    enum class Style : uint8_t { Default, SecureTextInput, PlainTextInput, LoginAndPasswordInput };
    static constexpr double kWidth = 284;

    UIAlertView();
    static Ref<UIAlertView> alertWithTitle(Ref<String> title, Ref<String> message, UIAlertViewDelegate* delegate,
                                           Ref<String> cancelButtonTitle, const Array* otherButtonTitles);
    String* title() const { return m_title.get(); }
    void setTitle(Ref<String> title) { m_title = std::move(title); }
    String* message() const { return m_message.get(); }
    void setMessage(Ref<String> message) { m_message = std::move(message); }
    UIAlertViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(UIAlertViewDelegate* delegate) { m_delegate = delegate; }
    const std::vector<Ref<String>>& buttonTitles() const { return m_buttons; }
    // Answers the new button's index.
    int32_t addButtonWithTitle(Ref<String> title);
    int32_t numberOfButtons() const { return int32_t(m_buttons.size()); }
    String* buttonTitleAtIndex(int32_t index) const;
    // -1 when there is none.
    int32_t cancelButtonIndex() const { return m_cancelIndex; }
    void setCancelButtonIndex(int32_t index) { m_cancelIndex = index; }
    int32_t firstOtherButtonIndex() const;
    Style alertViewStyle() const { return m_style; }
    void setAlertViewStyle(Style style);
    // 0 the plain or secure field (the login field in the login style), 1 the password field;
    // none past them.
    UITextField* textFieldAtIndex(int32_t index) const;

    // Shown in the key window when there is one (after any alert already standing), and recorded
    // among the alerts shown.
    void show();
    bool isVisible() const { return m_visible; }
    // A person pressed the button: clicked, will dismiss, the alert gone, did dismiss.
    void dismissWithClickedButtonIndex(int32_t buttonIndex);
    // The alerts shown since the last call, in order; the list is emptied.
    static std::vector<Ref<UIAlertView>> takeShownAlerts();
    // The alert standing in the window now, if any.
    static UIAlertView* currentAlert();
    // The window's alerts taken down and those waiting for it dropped, their delegates told
    // nothing: the screens they spoke for are going (the application launches again over the
    // window for the other layout).
    static void takeDownAlertsOfWindow(UIWindow* window);

    // The box's buttons as laid out (in the same order as the indexes).
    const std::vector<Ref<UIButton>>& buttons() const { return m_buttonViews; }
    void layoutSubviews() override;
    void drawRect(const Rect& rect, graphics::Context* context) override;

private:
    void build();
    void present(UIWindow* window);
    void refreshFirstOtherButton();
    void returnPressedInField(size_t index);
    double boxHeight() const;
    static void dropAlertsOfGoneWindows();

    Ref<String> m_title;
    Ref<String> m_message;
    // Not held: a delegate that is an object and has gone (its screen went with a relaunch) is told
    // nothing more.
    WeakDelegate<UIAlertViewDelegate> m_delegate;
    std::vector<Ref<String>> m_buttons;
    std::vector<Ref<UIButton>> m_buttonViews;
    std::vector<Ref<UITextField>> m_fields;
    Ref<UILabel> m_titleLabel, m_messageLabel;
    Ref<UIView> m_dimming;
    // The window the alert was shown for: one waiting in the queue whose window has gone stands no
    // more (its delegate went with that screen).
    WeakRef<UIWindow> m_shownFor;
    int32_t m_cancelIndex = -1;
    Style m_style = Style::Default;
    bool m_visible = false;
};

class UIActionSheetDelegate {
public:
    virtual ~UIActionSheetDelegate() = default;
    virtual void actionSheetClickedButtonAtIndex(UIActionSheet*, int32_t) {}
    virtual void actionSheetWillDismissWithButtonIndex(UIActionSheet*, int32_t) {}
    virtual void actionSheetDidDismissWithButtonIndex(UIActionSheet*, int32_t) {}
    // Dismissed without a press (a tap outside it): the cancel button's index is passed on.
    virtual void actionSheetCancel(UIActionSheet*) {}
};

class UIActionSheet : public UIView {
public:
    // Buttons: the destructive one (when given), the others, then the cancel one (when given).
    UIActionSheet(Ref<String> title, UIActionSheetDelegate* delegate, Ref<String> cancelButtonTitle,
                  Ref<String> destructiveButtonTitle, const Array* otherButtonTitles);
    String* title() const { return m_title.get(); }
    UIActionSheetDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(UIActionSheetDelegate* delegate) { m_delegate = delegate; }
    int32_t addButtonWithTitle(Ref<String> title);
    int32_t numberOfButtons() const { return int32_t(m_titles.size()); }
    String* buttonTitleAtIndex(int32_t index) const;
    int32_t cancelButtonIndex() const { return m_cancelIndex; }
    void setCancelButtonIndex(int32_t index) { m_cancelIndex = index; }
    int32_t destructiveButtonIndex() const { return m_destructiveIndex; }
    void setDestructiveButtonIndex(int32_t index) { m_destructiveIndex = index; }
    int32_t firstOtherButtonIndex() const;

    // At the view's window's foot.
    void showInView(UIView* view);
    // Beside the rectangle (in the view's coordinates), as a box the size of its buttons.
    void showFromRect(const Rect& rect, UIView* view, bool animated);
    void showFromBarButtonItem(UIBarButtonItem* item, bool animated);
    bool isVisible() const { return m_visible; }
    void dismissWithClickedButtonIndex(int32_t buttonIndex, bool animated);
    // The sheets standing in the window taken down, their delegates told nothing (as for alerts).
    static void takeDownSheetsOfWindow(UIWindow* window);
    const std::vector<Ref<UIButton>>& buttons() const { return m_buttonViews; }
    void drawRect(const Rect& rect, graphics::Context* context) override;

private:
    void present(UIWindow* window, const Rect* anchor);
    // A touch outside the sheet: cancelled.
    void cancelFromOutside();

    Ref<String> m_title;
    WeakDelegate<UIActionSheetDelegate> m_delegate;
    std::vector<Ref<String>> m_titles;
    std::vector<Ref<UIButton>> m_buttonViews;
    Ref<UIView> m_dimming;
    int32_t m_cancelIndex = -1;
    int32_t m_destructiveIndex = -1;
    bool m_visible = false;
};

// Finds the view a bar item is shown as in the window (its button or custom view); none when the
// item is in no bar there.
UIView* UIViewForBarButtonItem(UIWindow* window, const UIBarButtonItem* item);

}  // namespace tsr
