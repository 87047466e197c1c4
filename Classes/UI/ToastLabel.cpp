/*
 * Prepares one shared label through labelWithTitle, after which the caller may set a sustain time
 * and then calls show, which reads that time to schedule hide on the main run loop.
 */
#include "Classes/UI/ToastLabel.h"

#include "platform/foundation/RunLoop.h"
#include "platform/text/TextDrawing.h"

namespace tsr {

// The timer's callback captures a bare this, so a pending one must not outlive the label.
ToastLabel::~ToastLabel() { dropSustainTimer(); }

ToastLabel* ToastLabel::defaultInstance() {
    // Made once and kept for the life of the process.
    static ToastLabel* shared = make<ToastLabel>(Rect{}).detach();
    return shared;
}

ToastLabel* ToastLabel::labelWithTitle(const String* title, UIView* view, const Rect& rect) {
    ToastLabel* toast = defaultInstance();
    const Size text = title && toast->font() ? text::SizeWithFont(title->view(), toast->font()) : Size{};
    const double width = text.width + 12, height = text.height + 8;
    const double viewWidth = view ? view->frame().size.width : 0;
    // A 100 by 20 title in a 320 wide view gives a 112 by 28 label at x 104.
    toast->setFrame(RectMake((viewWidth - width) / 2, rect.origin.y + height / 2, width, height));
    toast->setText(title);
    if (view) view->addSubview(Ref<UIView>(toast));
    toast->setSustainDuration(0);
    // A timer left from an earlier show would otherwise hide the new notice early.
    toast->dropSustainTimer();
    toast->setHidden(true);
    toast->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0.2, 0.2, 0.2, 0.7));
    return toast;
}

void ToastLabel::show() {
    dropSustainTimer();
    if (m_sustainDuration > 0)
        m_sustainTimer = RunLoop::mainRunLoop().scheduleTimer(m_sustainDuration, false, [this] {
            // Cleared first, so that hide does not invalidate the timer now firing.
            m_sustainTimer = 0;
            sustainTimerFired();
        });
    setHidden(false);
}

void ToastLabel::hide() {
    dropSustainTimer();
    setHidden(true);
    removeFromSuperview();
}

void ToastLabel::sustainTimerFired() { hide(); }

void ToastLabel::dropSustainTimer() {
    if (m_sustainTimer) RunLoop::mainRunLoop().invalidateTimer(m_sustainTimer);
    m_sustainTimer = 0;
}

}  // namespace tsr
