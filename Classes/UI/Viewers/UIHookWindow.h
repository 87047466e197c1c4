#pragma once
// A window that reports single taps on one view it observes: a tap is reported half a second
// after it lifts, unless a second tap in the same place follows, so a double tap reports nothing.
#include <cstdint>

#include "platform/foundation/Array.h"
#include "platform/ui/UIWindow.h"

namespace tsr {

class UIHookWindowDelegate {
public:
    virtual ~UIHookWindowDelegate() = default;
    // The tap's x and y in the observed view, each as text made with "%f".
    virtual void userDidTapWebView(Object* coordinates) = 0;
};

class UIHookWindow : public UIWindow {
public:
    static constexpr double kTapReportDelay = 0.5;

    explicit UIHookWindow(const Rect& frame);
    ~UIHookWindow() override;
    static Ref<UIHookWindow> initWithViewToObserver(const Rect& frame, Ref<UIView> view,
                                                    UIHookWindowDelegate* observer);

    UIView* viewToObserve() const { return m_viewToObserve.get(); }
    void setViewToObserve(Ref<UIView> view) { m_viewToObserve = std::move(view); }
    // Not held.
    UIHookWindowDelegate* controllerThatObserves() const { return m_controllerThatObserves; }
    void setControllerThatObserves(UIHookWindowDelegate* observer) { m_controllerThatObserves = observer; }
    void forwardTap(Array* coordinates);

protected:
    void didDispatchTouches(UITouchPhase phase, const UITouchSet& touches, UIEvent* event) override;

private:
    struct PendingTap {
        uint64_t id;
        Ref<Array> coordinates;
    };
    Ref<UIView> m_viewToObserve;
    UIHookWindowDelegate* m_controllerThatObserves = nullptr;
    std::vector<PendingTap> m_pending;
};

}  // namespace tsr
