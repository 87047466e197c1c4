#pragma once
// View animations on the main run loop: a change made inside an animation block leaves the
// view's model value at its target at once (what a getter answers) and moves the value shown
// there over the duration, a frame every sixtieth of a second of the run loop's clock, eased in
// and out. Completions run on a later turn than the one the animation ended in, in the order
// the animations were committed, so a completion that starts another animation starts it on a
// turn of its own.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ui/UIView.h"

namespace tsr {

class UIViewAnimator {
public:
    enum Property : uint8_t { Center, Bounds, TransformValue, Alpha };
    static constexpr double kFrameInterval = 1.0 / 60;

    static UIViewAnimator& shared();

    // A view's model value changed: animated when an animation block is open, shown at once
    // otherwise (cutting short any animation of it).
    void modelChanged(UIView* view, Property property);

    void begin();
    void setDuration(double duration);
    void setDelay(double delay);
    void setCompletion(std::function<void(bool)> completion);
    void commit();
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    // Animations committed and not yet ended.
    size_t runningCount() const { return m_running.size(); }
    // The clock is being replaced (a headless host's clock begins or ends): animations timed by
    // the old one could never reach their end by the new one, and their frame timer, due by the
    // old clock, would hold back every animation after them. Each view shows its end value, the
    // frame timer goes, and the completions are dropped unrun: what they would call belongs to the
    // world of the old clock.
    void abandonForNewClock();

private:
    struct Track {
        WeakRef<UIView> view;
        Property property;
        UIView::Presentation from;
    };
    struct Group {
        double duration = 0.2;
        double delay = 0;
        double start = 0;
        std::vector<Track> tracks;
        std::function<void(bool)> completion;
    };
    void tick();
    void finish(Group& group, bool finished);
    void cutShort(UIView* view, Property property);
    static void showModelValue(UIView* view, Property property);

    std::vector<Group> m_open;
    std::vector<Group> m_running;
    uint64_t m_timer = 0;
    bool m_enabled = true;
};

}  // namespace tsr
