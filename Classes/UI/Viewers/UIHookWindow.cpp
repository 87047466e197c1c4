#include "Classes/UI/Viewers/UIHookWindow.h"

#include <algorithm>
#include <cstdio>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/String.h"
#include "platform/ui/UIEvent.h"

namespace tsr {

UIHookWindow::UIHookWindow(const Rect& frame) : UIWindow(frame) {}

UIHookWindow::~UIHookWindow() {
    for (const PendingTap& tap : m_pending) RunLoop::mainRunLoop().invalidateTimer(tap.id);
}

Ref<UIHookWindow> UIHookWindow::initWithViewToObserver(const Rect& frame, Ref<UIView> view,
                                                       UIHookWindowDelegate* observer) {
    Ref<UIHookWindow> window = make<UIHookWindow>(frame);
    window->setViewToObserve(std::move(view));
    window->setControllerThatObserves(observer);
    return window;
}

void UIHookWindow::forwardTap(Array* coordinates) {
    if (m_controllerThatObserves) m_controllerThatObserves->userDidTapWebView(coordinates);
}

void UIHookWindow::didDispatchTouches(UITouchPhase phase, const UITouchSet& touches, UIEvent* event) {
    if (!m_viewToObserve || !m_controllerThatObserves || phase != UITouchPhase::Ended) return;
    const UITouchSet& all = event ? event->allTouches() : touches;
    if (all.size() != 1) return;
    UITouch* touch = all.front().get();
    if (touch->phase() != UITouchPhase::Ended || !touch->view() ||
        !touch->view()->isDescendantOfView(m_viewToObserve.get()))
        return;
    const Point at = touch->locationInView(m_viewToObserve.get());
    char x[64], y[64];
    std::snprintf(x, sizeof x, "%f", at.x);
    std::snprintf(y, sizeof y, "%f", at.y);
    Ref<Array> coordinates = Array::create({String::fromUTF8(x), String::fromUTF8(y)});
    if (touch->tapCount() == 1) {
        Ref<UIHookWindow> self(this);
        const uint64_t id = RunLoop::mainRunLoop().scheduleTimer(kTapReportDelay, false, [self, coordinates] {
            auto& pending = self->m_pending;
            pending.erase(std::remove_if(pending.begin(), pending.end(),
                                         [&](const PendingTap& t) { return t.coordinates == coordinates; }),
                          pending.end());
            self->forwardTap(coordinates.get());
        });
        m_pending.push_back({id, coordinates});
        return;
    }
    // A second tap in the same place takes back the first one's report.
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (it->coordinates->isEqual(coordinates.get())) {
            RunLoop::mainRunLoop().invalidateTimer(it->id);
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace tsr
