#include "platform/ui/UIAnimation.h"

#include <algorithm>

#include "platform/foundation/Date.h"
#include "platform/foundation/RunLoop.h"

namespace tsr {

namespace {

double easeInOut(double t) { return t * t * (3 - 2 * t); }
double mix(double a, double b, double t) { return a + (b - a) * t; }

// The view's shown value of the property moved the fraction t from `from` to the model value.
void mixProperty(UIView::Presentation& shown, const UIView::Presentation& from, const UIView::Presentation& to,
                 UIViewAnimator::Property property, double t) {
    switch (property) {
        case UIViewAnimator::Center:
            shown.center = {float(mix(from.center.x, to.center.x, t)), float(mix(from.center.y, to.center.y, t))};
            break;
        case UIViewAnimator::Bounds:
            shown.bounds = RectMake(mix(from.bounds.origin.x, to.bounds.origin.x, t),
                                    mix(from.bounds.origin.y, to.bounds.origin.y, t),
                                    mix(from.bounds.size.width, to.bounds.size.width, t),
                                    mix(from.bounds.size.height, to.bounds.size.height, t));
            break;
        case UIViewAnimator::TransformValue: {
            const Transform& a = from.transform;
            const Transform& b = to.transform;
            shown.transform = {mix(a.a, b.a, t), mix(a.b, b.b, t),   mix(a.c, b.c, t),
                               mix(a.d, b.d, t), mix(a.tx, b.tx, t), mix(a.ty, b.ty, t)};
            break;
        }
        case UIViewAnimator::Alpha: shown.alpha = mix(from.alpha, to.alpha, t); break;
    }
}

}  // namespace

UIViewAnimator& UIViewAnimator::shared() {
    static UIViewAnimator* const animator = new UIViewAnimator();
    return *animator;
}

void UIViewAnimator::showModelValue(UIView* view, Property property) {
    UIView::Presentation shown = view->presentation();
    mixProperty(shown, shown, view->m_model, property, 1);
    view->setPresentation(shown);
}

void UIViewAnimator::cutShort(UIView* view, Property property) {
    for (size_t g = 0; g < m_running.size();) {
        Group& group = m_running[g];
        const size_t before = group.tracks.size();
        std::erase_if(group.tracks, [&](const Track& t) { return t.view.get() == view && t.property == property; });
        if (before && group.tracks.empty()) {
            Group ended = std::move(group);
            m_running.erase(m_running.begin() + ptrdiff_t(g));
            finish(ended, false);
            continue;
        }
        ++g;
    }
}

void UIViewAnimator::abandonForNewClock() {
    std::vector<Group> running = std::move(m_running);
    m_running.clear();
    for (const Group& group : running)
        for (const Track& t : group.tracks)
            if (UIView* v = t.view.get()) showModelValue(v, t.property);
    if (m_timer) {
        RunLoop::mainRunLoop().invalidateTimer(m_timer);
        m_timer = 0;
    }
}

void UIViewAnimator::modelChanged(UIView* view, Property property) {
    if (!m_open.empty() && m_enabled) {
        Group& group = m_open.back();
        for (const Track& t : group.tracks)
            if (t.view.get() == view && t.property == property) return;
        // A running animation of the value hands over where it has got to.
        const UIView::Presentation from = view->presentation();
        cutShort(view, property);
        group.tracks.push_back({WeakRef<UIView>(view), property, from});
        return;
    }
    cutShort(view, property);
    showModelValue(view, property);
}

void UIViewAnimator::begin() { m_open.emplace_back(); }

void UIViewAnimator::setDuration(double duration) {
    if (!m_open.empty()) m_open.back().duration = std::isfinite(duration) ? std::max(0.0, duration) : 0;
}

void UIViewAnimator::setDelay(double delay) {
    if (!m_open.empty()) m_open.back().delay = std::isfinite(delay) ? std::max(0.0, delay) : 0;
}

void UIViewAnimator::setCompletion(std::function<void(bool)> completion) {
    if (!m_open.empty()) m_open.back().completion = std::move(completion);
}

void UIViewAnimator::commit() {
    if (m_open.empty()) return;
    Group group = std::move(m_open.back());
    m_open.pop_back();
    group.start = Date::currentTimeIntervalSinceReferenceDate() + group.delay;
    if (!(group.duration > 0) || group.tracks.empty() || !m_enabled) {
        for (const Track& t : group.tracks)
            if (UIView* v = t.view.get()) showModelValue(v, t.property);
        finish(group, true);
        return;
    }
    m_running.push_back(std::move(group));
    if (!m_timer) m_timer = RunLoop::mainRunLoop().scheduleTimer(kFrameInterval, true, [this] { tick(); });
}

void UIViewAnimator::finish(Group& group, bool finished) {
    if (!group.completion) return;
    // On a later turn, never inside the change that ended the animation.
    RunLoop::mainRunLoop().performBlock([completion = std::move(group.completion), finished] { completion(finished); });
}

void UIViewAnimator::tick() {
    const double now = Date::currentTimeIntervalSinceReferenceDate();
    std::vector<Group> ended;
    for (size_t g = 0; g < m_running.size();) {
        Group& group = m_running[g];
        const double t = std::clamp((now - group.start) / group.duration, 0.0, 1.0);
        if (now >= group.start) {
            for (const Track& track : group.tracks) {
                UIView* view = track.view.get();
                if (!view) continue;
                UIView::Presentation shown = view->presentation();
                mixProperty(shown, track.from, view->m_model, track.property, easeInOut(t));
                view->setPresentation(shown);
            }
        }
        if (t >= 1) {
            ended.push_back(std::move(group));
            m_running.erase(m_running.begin() + ptrdiff_t(g));
            continue;
        }
        ++g;
    }
    for (Group& group : ended) finish(group, true);
    if (m_running.empty() && m_timer) {
        RunLoop::mainRunLoop().invalidateTimer(m_timer);
        m_timer = 0;
    }
}

// --- the view's class operations ---------------------------------------------------------

void UIView::animateWithDuration(double duration, const std::function<void()>& animations,
                                 std::function<void(bool)> completion) {
    animateWithDurationDelay(duration, 0, animations, std::move(completion));
}

void UIView::animateWithDurationDelay(double duration, double delay, const std::function<void()>& animations,
                                      std::function<void(bool)> completion) {
    UIViewAnimator& animator = UIViewAnimator::shared();
    animator.begin();
    animator.setDuration(duration);
    animator.setDelay(delay);
    animator.setCompletion(std::move(completion));
    if (animations) animations();
    animator.commit();
}

void UIView::beginAnimations() { UIViewAnimator::shared().begin(); }
void UIView::setAnimationDuration(double duration) { UIViewAnimator::shared().setDuration(duration); }
void UIView::setAnimationDelay(double delay) { UIViewAnimator::shared().setDelay(delay); }
void UIView::setAnimationDidStop(std::function<void(bool)> didStop) {
    UIViewAnimator::shared().setCompletion(std::move(didStop));
}
void UIView::commitAnimations() { UIViewAnimator::shared().commit(); }
void UIView::setAnimationsEnabled(bool enabled) { UIViewAnimator::shared().setEnabled(enabled); }
bool UIView::areAnimationsEnabled() { return UIViewAnimator::shared().enabled(); }

}  // namespace tsr
