/*
 * Keeps a touch's positions in window coordinates and converts them to a view's only when asked,
 * so the current and previous points are both read against the view as it stands at the call.
 */
#include "platform/ui/UIEvent.h"

#include <limits>

#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIWindow.h"

namespace tsr {

namespace {

Point windowPointInView(Point inWindow, const UIView* view) {
    return view ? view->convertPointFromView(inWindow, nullptr) : inWindow;
}

}  // namespace

Point UITouch::locationInView(const UIView* view) const { return windowPointInView(m_location, view); }

Point UITouch::previousLocationInView(const UIView* view) const { return windowPointInView(m_previous, view); }

void UITouch::hostSet(UITouchPhase phase, Point windowLocation, double timestamp) {
    m_phase = phase;
    // Saved before the overwrite: a touch at (10, 10) set to (14, 10) then reports (10, 10) as
    // previous.
    m_previous = m_location;
    m_location = windowLocation;
    m_timestamp = timestamp;
}

void UITouch::hostBegin(UIWindow* window, UIView* view, Point windowLocation, double timestamp, uint32_t tapCount,
                        std::vector<Ref<UIGestureRecognizer>> recognizers) {
    m_phase = UITouchPhase::Began;
    m_window = window;
    m_view = view;
    // Both start equal, so a touch that has just landed shows no movement.
    m_location = m_previous = windowLocation;
    m_timestamp = timestamp;
    m_tapCount = tapCount;
    m_recognizers = std::move(recognizers);
}

UITouchSet UIEvent::touchesForView(const UIView* view) const {
    UITouchSet found;
    for (const Ref<UITouch>& t : m_touches)
        if (t->view() == view) found.push_back(t);
    return found;
}

}  // namespace tsr
