#pragma once
// The view layer in one include: views, responders and events, gesture recognisers, view
// controllers, windows and screens, the application and the device, animations. Beside them,
// until the controls layer replaces them, stand-ins for the controls the screens use: buttons,
// table views with their cells and selection, the navigation stack and alerts. The stand-ins
// draw nothing of their own: they record what a screen built and let a test (or the
// command-line program) read it back and press what the user would press. A button is pressed
// by sending its action; an alert's button by calling its delegate.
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
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIGeometry.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIResponder.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

namespace tsr {

struct UIIndexPath {
    int32_t section = 0;
    int32_t row = 0;
    bool operator==(const UIIndexPath&) const = default;
};

class UIButton : public UIView {
public:
    enum ButtonType { ButtonTypeCustom = 0, ButtonTypeRoundedRect = 1 };
    explicit UIButton(ButtonType type) : m_type(type) {}
    static Ref<UIButton> buttonWithType(ButtonType type) { return make<UIButton>(type); }
    ButtonType buttonType() const { return m_type; }
    String* title() const { return m_title.get(); }
    void setTitle(Ref<String> title) { m_title = std::move(title); }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    // The action sent on a touch that ends inside the button.
    void setTouchUpInsideAction(std::function<void()> action) { m_action = std::move(action); }
    // What a tap does: a disabled button, or one without an action, does nothing (false).
    bool sendTouchUpInside();

private:
    ButtonType m_type;
    Ref<String> m_title;
    bool m_enabled = true;
    std::function<void()> m_action;
};

class UITableViewCell : public Object {
public:
    enum CellStyle { CellStyleDefault = 0, CellStyleValue1 = 1, CellStyleValue2 = 2, CellStyleSubtitle = 3 };
    UITableViewCell(CellStyle style, Ref<String> reuseIdentifier)
        : m_style(style), m_reuseIdentifier(std::move(reuseIdentifier)) {}
    CellStyle style() const { return m_style; }
    String* reuseIdentifier() const { return m_reuseIdentifier.get(); }
    // The main line and the detail line.
    String* text() const { return m_text.get(); }
    void setText(Ref<String> text) { m_text = std::move(text); }
    String* detailText() const { return m_detailText.get(); }
    void setDetailText(Ref<String> text) { m_detailText = std::move(text); }

private:
    CellStyle m_style;
    Ref<String> m_reuseIdentifier;
    Ref<String> m_text;
    Ref<String> m_detailText;
};

class UITableView;

// What a table asks of the screen that fills it.
class UITableViewDataSource {
public:
    virtual ~UITableViewDataSource() = default;
    virtual int32_t numberOfSectionsInTableView(UITableView* tableView) = 0;
    virtual int32_t tableViewNumberOfRowsInSection(UITableView* tableView, int32_t section) = 0;
    virtual Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) = 0;
    virtual void tableViewDidSelectRowAtIndexPath(UITableView*, UIIndexPath) {}
};

class UITableView : public UIView {
public:
    enum Style { StylePlain = 0, StyleGrouped = 1 };
    enum ScrollPosition { ScrollPositionNone = 0, ScrollPositionTop = 1 };
    explicit UITableView(Style style) : m_style(style) {}
    Style style() const { return m_style; }
    void setDataSource(UITableViewDataSource* dataSource) { m_dataSource = dataSource; }
    UIView* tableHeaderView() const { return m_headerView.get(); }
    void setTableHeaderView(Ref<UIView> view) { m_headerView = std::move(view); }
    // Headless tables keep no cells for reuse: the screen always makes a new one.
    Ref<UITableViewCell> dequeueReusableCellWithIdentifier(const String*) { return nullptr; }
    void reloadData();
    int32_t reloadCount() const { return m_reloadCount; }
    // The selected row as the table shows it; nothing when none is.
    std::optional<UIIndexPath> indexPathForSelectedRow() const { return m_selected; }
    void selectRowAtIndexPath(UIIndexPath indexPath, bool animated, ScrollPosition position);
    ScrollPosition lastScrollPosition() const { return m_scrollPosition; }
    // The user's tap: the row is shown selected and the data source told.
    void tapRowAtIndexPath(UIIndexPath indexPath);
    // The rows as the data source gives them now.
    int32_t numberOfRowsInSection(int32_t section);
    Ref<UITableViewCell> cellForRowAtIndexPath(UIIndexPath indexPath);

private:
    Style m_style;
    UITableViewDataSource* m_dataSource = nullptr;
    Ref<UIView> m_headerView;
    std::optional<UIIndexPath> m_selected;
    ScrollPosition m_scrollPosition = ScrollPositionNone;
    int32_t m_reloadCount = 0;
};

class UINavigationController;

class UITableViewController : public UIViewController, public UITableViewDataSource {
public:
    explicit UITableViewController(UITableView::Style style) : m_style(style) {}
    // The controller's view is its table.
    UITableView* tableView();
    void loadView() override;

private:
    UITableView::Style m_style;
};

class UINavigationController : public UIViewController {
public:
    explicit UINavigationController(Ref<UIViewController> root);
    ~UINavigationController() override;
    const std::vector<Ref<UIViewController>>& viewControllers() const { return m_stack; }
    UIViewController* topViewController() const { return m_stack.empty() ? nullptr : m_stack.back().get(); }
    void pushViewControllerAnimated(Ref<UIViewController> controller, bool animated);
    // Pops the top screen; the screen below appears again.
    Ref<UIViewController> popViewControllerAnimated(bool animated);
    // A push that loads the view of a screen pushed with animation whose view was not loaded, as
    // the platform versions that need it do.
    void loadAndPushViewController(Ref<UIViewController> controller, bool animated);

private:
    std::vector<Ref<UIViewController>> m_stack;
};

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
