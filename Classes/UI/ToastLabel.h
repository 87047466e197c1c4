#pragma once
// The one shared toast: a ZoomLabel placed over a screen for a short notice ("Auto saving...").
// It is made on first use and never destroyed; labelWithTitle moves it into the view it is asked
// for, and hide takes it out again, so there is never more than one on any screen.
#include <cstdint>

#include "Classes/UI/ZoomLabel.h"

namespace tsr {

class ToastLabel : public ZoomLabel {
public:
    explicit ToastLabel(const Rect& frame) : ZoomLabel(frame) {}
    ~ToastLabel() override;
    static ToastLabel* defaultInstance();
    // The shared toast sized to the title (plus 12 by 8 points), centred across the view's width
    // at the rectangle's y plus half its height, added to the view, hidden, without a sustain time.
    static ToastLabel* labelWithTitle(const String* title, UIView* view, const Rect& rect);
    // Shown; with a sustain time above 0 it hides itself after that time.
    void show();
    // Hidden and out of its view; a pending sustain timer is dropped.
    void hide();
    void sustainTimerFired();
    double sustainDuration() const { return m_sustainDuration; }
    void setSustainDuration(double seconds) { m_sustainDuration = seconds; }
    // Whether a sustain timer is pending.
    bool hasSustainTimer() const { return m_sustainTimer != 0; }

private:
    void dropSustainTimer();
    double m_sustainDuration = 0;
    uint64_t m_sustainTimer = 0;
};

}  // namespace tsr
