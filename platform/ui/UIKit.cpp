#include "platform/ui/UIKit.h"

#include <mutex>

namespace tsr {

bool UIButton::sendTouchUpInside() {
    if (!m_enabled || !m_action) return false;
    // The action may rebuild the screen that holds this button.
    const std::function<void()> action = m_action;
    action();
    return true;
}

void UITableView::reloadData() {
    ++m_reloadCount;
    // A selection past the new end is gone, as the platform's table drops it.
    if (m_selected && m_selected->row >= numberOfRowsInSection(m_selected->section)) m_selected.reset();
}

void UITableView::selectRowAtIndexPath(UIIndexPath indexPath, bool, ScrollPosition position) {
    if (indexPath.row < 0 || indexPath.row >= numberOfRowsInSection(indexPath.section)) return;
    m_selected = indexPath;
    m_scrollPosition = position;
}

void UITableView::tapRowAtIndexPath(UIIndexPath indexPath) {
    if (indexPath.row < 0 || indexPath.row >= numberOfRowsInSection(indexPath.section)) return;
    m_selected = indexPath;
    if (m_dataSource) m_dataSource->tableViewDidSelectRowAtIndexPath(this, indexPath);
}

int32_t UITableView::numberOfRowsInSection(int32_t section) {
    if (!m_dataSource || section < 0 || section >= m_dataSource->numberOfSectionsInTableView(this)) return 0;
    return m_dataSource->tableViewNumberOfRowsInSection(this, section);
}

Ref<UITableViewCell> UITableView::cellForRowAtIndexPath(UIIndexPath indexPath) {
    if (!m_dataSource || indexPath.row < 0 || indexPath.row >= numberOfRowsInSection(indexPath.section)) return nullptr;
    return m_dataSource->tableViewCellForRowAtIndexPath(this, indexPath);
}

UITableView* UITableViewController::tableView() { return static_cast<UITableView*>(view()); }

void UITableViewController::loadView() {
    Ref<UITableView> table = make<UITableView>(m_style);
    table->setDataSource(this);
    setView(std::move(table));
}

UINavigationController::UINavigationController(Ref<UIViewController> root) {
    if (root) pushViewControllerAnimated(std::move(root), false);
}

UINavigationController::~UINavigationController() {
    for (const Ref<UIViewController>& controller : m_stack) controller->m_navigationController = nullptr;
}

void UINavigationController::pushViewControllerAnimated(Ref<UIViewController> controller, bool) {
    if (!controller) return;
    controller->m_navigationController = this;
    m_stack.push_back(std::move(controller));
}

Ref<UIViewController> UINavigationController::popViewControllerAnimated(bool animated) {
    if (m_stack.size() < 2) return nullptr;
    Ref<UIViewController> top = std::move(m_stack.back());
    m_stack.pop_back();
    top->m_navigationController = nullptr;
    m_stack.back()->viewDidAppear(animated);
    return top;
}

void UINavigationController::loadAndPushViewController(Ref<UIViewController> controller, bool animated) {
    if (!controller) return;
    const bool wasLoaded = controller->isViewLoaded();
    UIViewController* pushed = controller.get();
    pushViewControllerAnimated(std::move(controller), animated);
    if (animated && !wasLoaded) pushed->view();
}

namespace {

std::mutex& shownAlertsLock() {
    static std::mutex lock;
    return lock;
}

std::vector<Ref<UIAlertView>>& shownAlertList() {
    static std::vector<Ref<UIAlertView>> alerts;
    return alerts;
}

}  // namespace

Ref<UIAlertView> UIAlertView::alertWithTitle(Ref<String> title, Ref<String> message, UIAlertViewDelegate* delegate,
                                             Ref<String> cancelButtonTitle, const Array* otherButtonTitles) {
    Ref<UIAlertView> alert = make<UIAlertView>();
    alert->m_title = std::move(title);
    alert->m_message = std::move(message);
    alert->m_delegate = delegate;
    if (cancelButtonTitle) alert->m_buttons.push_back(std::move(cancelButtonTitle));
    if (otherButtonTitles) {
        for (const Ref<Object>& object : otherButtonTitles->objects())
            if (auto* text = cast<String>(object.get())) alert->m_buttons.push_back(Ref<String>(text));
    }
    return alert;
}

void UIAlertView::show() {
    m_visible = true;
    std::lock_guard<std::mutex> guard(shownAlertsLock());
    shownAlertList().push_back(Ref<UIAlertView>(this));
}

void UIAlertView::dismissWithClickedButtonIndex(int32_t buttonIndex) {
    if (!m_visible) return;
    m_visible = false;
    if (m_delegate) m_delegate->alertView(this, buttonIndex);
}

std::vector<Ref<UIAlertView>> UIAlertView::takeShownAlerts() {
    std::lock_guard<std::mutex> guard(shownAlertsLock());
    std::vector<Ref<UIAlertView>> alerts;
    alerts.swap(shownAlertList());
    return alerts;
}

}  // namespace tsr
