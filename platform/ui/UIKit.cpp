/*
 * Builds alerts and queues the shown ones for a host to collect. show() adds to a list guarded by
 * a mutex, takeShownAlerts() empties it, and dismissing reports the button to the delegate.
 */
#include "platform/ui/UIKit.h"

#include <mutex>

namespace tsr {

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
    // The cancel button, if there is one, has index 0 and the others follow. Objects that are not
    // strings are skipped and take no index.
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
    // The list's reference keeps the alert alive after its creator lets go.
    shownAlertList().push_back(Ref<UIAlertView>(this));
}

void UIAlertView::dismissWithClickedButtonIndex(int32_t buttonIndex) {
    if (!m_visible) return;
    // Cleared before the delegate is called, so a second dismissal, even from inside the callback,
    // does nothing.
    m_visible = false;
    if (m_delegate) m_delegate->alertView(this, buttonIndex);
}

std::vector<Ref<UIAlertView>> UIAlertView::takeShownAlerts() {
    std::lock_guard<std::mutex> guard(shownAlertsLock());
    std::vector<Ref<UIAlertView>> alerts;
    // Swapping under the lock empties the list in one step, so an alert is handed out once for
    // each show().
    alerts.swap(shownAlertList());
    return alerts;
}

}  // namespace tsr
