/*
 * Scrolls and zooms content by moving the origin of the view's own bounds, which serves as the
 * content offset. The pan and pinch recognizers drive handlePan and handlePinch; a released pan
 * either glides on a timer through decelerationStep or eases to a target through animateTo and
 * animationStep. Offsets are written through changeOffset and scales through applyZoom, which
 * re-place the indicators and tell the delegate. Glide, animation and spring-back share a set of
 * flags and timer ids, so a new gesture stops the running motion before it records where it
 * starts.
 */
#include "platform/ui/UIScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Date.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIGestureRecognizer.h"

namespace tsr {

namespace {

constexpr double kScrollFrameInterval = 1.0 / 60;
// A flick slower than this (points a second) does not glide; a glide stops below the second.
constexpr double kScrollFlickSpeed = 50;
constexpr double kScrollRestSpeed = 10;
// Past an edge a glide loses this much of its speed each frame before it springs back.
constexpr double kScrollPastEdgeDamping = 0.6;
constexpr double kIndicatorThickness = 3;
constexpr double kIndicatorMargin = 2;
// Floor for the indicator's length, so that very long content still shows a visible bar.
constexpr double kIndicatorShortest = 12;

// The scroll view's pan, which also hears a finger land: that stops a glide at once, before the
// finger has moved far enough to make a pan.
class UIScrollViewPanGestureRecognizer : public UIPanGestureRecognizer {
public:
    UIScrollViewPanGestureRecognizer(Action action, std::function<void()> landed)
        : UIPanGestureRecognizer(std::move(action)), m_landed(std::move(landed)) {}

protected:
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override {
        UIPanGestureRecognizer::touchesBegan(touches, event);
        // Called for later fingers too; fingerLanded does nothing unless a motion is running.
        if (m_landed) m_landed();
    }

private:
    std::function<void()> m_landed;
};

double scrollNow() { return Date::currentTimeIntervalSinceReferenceDate(); }

// Slow at both ends, over 0 to 1: 0.25 gives 0.125, 0.5 gives 0.5 and 0.75 gives 0.875.
double easeInOutScroll(double t) { return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }

// Half the distance past the edge, as content pulled beyond its end follows the finger.
double rubberBand(double value, double low, double high) {
    // With a range of 0 to 100, a value of -40 becomes -20 and 140 becomes 120.
    if (value < low) return low - (low - value) / 2;
    if (value > high) return high + (value - high) / 2;
    return value;
}

}  // namespace

UIScrollView::UIScrollView() { initScrollView(); }

UIScrollView::UIScrollView(const Rect& frame) : UIView(frame) { initScrollView(); }

// The timers' callbacks capture this without owning it, so none may outlive the view. An id of 0
// means no timer.
UIScrollView::~UIScrollView() {
    RunLoop& loop = RunLoop::mainRunLoop();
    if (m_decelerationTimer) loop.invalidateTimer(m_decelerationTimer);
    if (m_animationTimer) loop.invalidateTimer(m_animationTimer);
    if (m_indicatorTimer) loop.invalidateTimer(m_indicatorTimer);
}

void UIScrollView::initScrollView() {
    setClipsToBounds(true);
    m_pan = make<UIScrollViewPanGestureRecognizer>([this](UIGestureRecognizer*) { handlePan(); },
                                                   [this] { fingerLanded(); });
    addGestureRecognizer(m_pan);
    m_pinch = make<UIPinchGestureRecognizer>([this](UIGestureRecognizer*) { handlePinch(); });
    addGestureRecognizer(m_pinch);
    // Created here but not added: placeIndicators makes them subviews only while they are to be
    // seen.
    m_horizontalIndicator = make<UIView>();
    m_verticalIndicator = make<UIView>();
    for (UIView* indicator : {m_horizontalIndicator.get(), m_verticalIndicator.get()}) {
        indicator->setBackgroundColor(UIColor::colorWithWhite(0, 0.45));
        // Touches on a bar go to the content beneath it instead.
        indicator->setUserInteractionEnabled(false);
        indicator->layer()->cornerRadius = kIndicatorThickness / 2;
    }
}

// Takes the offset as given, even outside the scroll range; the animated form clamps its target.
void UIScrollView::setContentOffset(Point offset) {
    stopAnimation();
    changeOffset(offset);
}

void UIScrollView::setContentOffset(Point offset, bool animated) {
    if (!animated) return setContentOffset(offset);
    animateTo(clampedOffset(offset), m_zoomScale, false);
}

// Drops an offset that is not finite and one that changes nothing, so the delegate hears only of
// real moves. The delegate comes last and finds the bounds and the indicators already up to date.
void UIScrollView::changeOffset(Point offset) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) return;
    Rect b = bounds();
    if (b.origin == offset) return;
    b.origin = offset;
    setBounds(b);
    placeIndicators();
    contentOffsetChanged();
    if (m_delegate) m_delegate->scrollViewDidScroll(this);
}

void UIScrollView::setContentSize(Size size) {
    if (!std::isfinite(size.width) || !std::isfinite(size.height)) return;
    const Size kept{std::max(0.0f, size.width), std::max(0.0f, size.height)};
    // The same size again changes nothing: a subclass that sets it from its own layout pass
    // would otherwise ask for another pass at every turn.
    if (kept == m_contentSize) return;
    m_contentSize = kept;
    placeIndicators();
    setNeedsLayout();
}

void UIScrollView::setContentInset(const UIEdgeInsets& inset) {
    m_contentInset = inset;
    // The layout pass places the indicators again for the new range.
    setNeedsLayout();
}

// Insets widen the range below zero: a top inset of 20 lets the offset rest at -20.
Point UIScrollView::minimumContentOffset() const { return {float(-m_contentInset.left), float(-m_contentInset.top)}; }

// Never below the minimum, which clampedOffset needs. Content 1000 high in a view of 480 with
// insets of 20 and 44 gives 1000 + 44 - 480 = 564; content only 100 high gives -336, raised to the
// minimum of -20.
Point UIScrollView::maximumContentOffset() const {
    const Point low = minimumContentOffset();
    const Size view = bounds().size;
    return {float(std::max<double>(low.x, m_contentSize.width + m_contentInset.right - view.width)),
            float(std::max<double>(low.y, m_contentSize.height + m_contentInset.bottom - view.height))};
}

Point UIScrollView::clampedOffset(Point offset) const {
    const Point low = minimumContentOffset(), high = maximumContentOffset();
    // std::clamp requires low <= high, which maximumContentOffset guarantees.
    return {std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y)};
}

bool UIScrollView::canScrollHorizontally() const {
    // The always-bounce flag lets an axis be dragged even when its content fits; both ends of the
    // range are then the same and the pull springs back.
    return m_alwaysBounceHorizontal || maximumContentOffset().x > minimumContentOffset().x;
}

bool UIScrollView::canScrollVertically() const {
    return m_alwaysBounceVertical || maximumContentOffset().y > minimumContentOffset().y;
}

void UIScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
    const Rect r = RectStandardize(rect);
    if (!std::isfinite(r.origin.x) || !std::isfinite(r.origin.y)) return;
    const Rect view = bounds();
    Point offset = view.origin;
    // Moves as little as needed. A rectangle that starts before the view, or is at least as long,
    // is aligned at its start; one that runs past the end is aligned at its end. At offset 100
    // with a view of 480, a rectangle from 600 to 650 gives 650 - 480 = 170.
    auto axis = [](float& offset, double start, double length, double viewLength) {
        if (length >= viewLength || start < offset) offset = float(start);
        else if (start + length > offset + viewLength) offset = float(start + length - viewLength);
    };
    axis(offset.x, r.origin.x, r.size.width, view.size.width);
    axis(offset.y, r.origin.y, r.size.height, view.size.height);
    offset = clampedOffset(offset);
    if (animated) animateTo(offset, m_zoomScale, false);
    else setContentOffset(offset);
}

void UIScrollView::setScrollEnabled(bool enabled) {
    m_scrollEnabled = enabled;
    // Only the pan is switched: pinching and offsets set from code still work.
    m_pan->setEnabled(enabled);
}

void UIScrollView::setDecelerationRate(double rate) {
    // Other values are ignored. The rate is the share of speed kept per millisecond, so at 1 a
    // glide would never slow down.
    if (rate > 0 && rate < 1) m_decelerationRate = rate;
}

// --- zoom --------------------------------------------------------------------------------------

UIView* UIScrollView::zoomView() { return m_delegate ? m_delegate->viewForZoomingInScrollView(this) : nullptr; }

void UIScrollView::setMinimumZoomScale(double scale) {
    // Written as a negation so that NaN is refused as well.
    if (!(scale > 0) || !std::isfinite(scale)) return;
    m_minimumZoomScale = scale;
    // The maximum is carried up with the minimum, because the clamps on the scale need minimum <=
    // maximum.
    m_maximumZoomScale = std::max(m_maximumZoomScale, scale);
    if (m_zoomScale < scale) setZoomScale(scale);
}

void UIScrollView::setMaximumZoomScale(double scale) {
    if (!(scale > 0) || !std::isfinite(scale)) return;
    // A maximum below the minimum is raised to it: with a minimum of 1, asking for 0.5 sets 1.
    m_maximumZoomScale = std::max(scale, m_minimumZoomScale);
    if (m_zoomScale > m_maximumZoomScale) setZoomScale(m_maximumZoomScale);
}

void UIScrollView::setZoomScale(double scale) { setZoomScale(scale, false); }

void UIScrollView::setZoomScale(double scale, bool animated) {
    if (!std::isfinite(scale)) return;
    scale = std::clamp(scale, m_minimumZoomScale, m_maximumZoomScale);
    UIView* zoom = zoomView();
    if (!zoom) return;
    const Rect view = bounds();
    // In bounds coordinates, so it already includes the offset: the content point now at the
    // centre of the view.
    const Point middle{float(RectGetMidX(view)), float(RectGetMidY(view))};
    if (!animated) {
        stopAnimation();
        applyZoom(scale, middle, true);
        return;
    }
    // Where the middle's content point lands at the new scale, the offset kept within the
    // content that scale makes.
    const Point origin = zoom->frame().origin;
    const double factor = scale / m_zoomScale;
    // Along one axis with the zoomed view at 0, offset 100 and a view of 320, the middle is 260;
    // going from scale 1 to 2 puts it at 520, and the offset becomes 520 - 160 = 360.
    const Point offset{float(origin.x + (middle.x - origin.x) * factor - view.size.width / 2),
                       float(origin.y + (middle.y - origin.y) * factor - view.size.height / 2)};
    const Size base = zoom->bounds().size;
    const Size saved = m_contentSize;
    // clampedOffset reads the member, so the future size is lent to it for this one call and then
    // put back; applyZoom sets the real size frame by frame.
    m_contentSize = {float(base.width * scale), float(base.height * scale)};
    const Point target = clampedOffset(offset);
    m_contentSize = saved;
    animateTo(target, scale, true);
}

// The rectangle is in the zoomed view's own unscaled coordinates, which is why its middle is
// multiplied by the scale below. An empty one is refused, as its sides are divisors.
void UIScrollView::zoomToRect(const Rect& rect, bool animated) {
    UIView* zoom = zoomView();
    const Rect r = RectStandardize(rect);
    if (!zoom || RectIsEmpty(r) || !std::isfinite(r.size.width) || !std::isfinite(r.size.height)) return;
    const Size view = bounds().size;
    // The smaller ratio lets the whole rectangle fit: 100 by 100 in a view of 320 by 480 gives 3.2
    // and not 4.8. The zoom limits come after, so a low maximum leaves the rectangle smaller than
    // the view.
    const double scale = std::clamp(std::min<double>(view.width / r.size.width, view.height / r.size.height),
                                    m_minimumZoomScale, m_maximumZoomScale);
    const Point origin = zoom->frame().origin;
    const Size base = zoom->bounds().size;
    const Point wanted{float(origin.x + RectGetMidX(r) * scale - view.width / 2),
                       float(origin.y + RectGetMidY(r) * scale - view.height / 2)};
    const Size saved = m_contentSize;
    m_contentSize = {float(base.width * scale), float(base.height * scale)};
    const Point target = clampedOffset(wanted);
    m_contentSize = saved;
    if (animated) return animateTo(target, scale, true);
    stopAnimation();
    UIView* zoomed = zoom;
    // The offset this produces is passing; the target worked out above replaces it at once, so it
    // is not clamped here.
    applyZoom(scale, bounds().origin, false);
    changeOffset(target);
    if (m_delegate) m_delegate->scrollViewDidEndZoomingWithViewAtScale(this, zoomed, m_zoomScale);
}

// Sets an absolute scale and shifts the offset so that the content under the anchor, given in this
// view's coordinates, stays at the same place on screen. With clampOffset the edges win over the
// anchor. Limits on the scale are the caller's business: a pinch may pass them for a while.
void UIScrollView::applyZoom(double scale, Point anchor, bool clampOffset) {
    UIView* zoom = zoomView();
    if (!zoom || !(scale > 0) || !std::isfinite(scale)) return;
    const double old = m_zoomScale;
    const Point origin = zoom->frame().origin;
    // The bounds keep their size under a transform, so scales do not build up on one another.
    const Size base = zoom->bounds().size;
    zoom->setTransform(Transform::scaling(scale, scale));
    // The transform scales about the centre, so the centre moves to keep the top left corner in
    // place: a width of 100 at origin 0 and scale 2 gets its centre at 100 and spans 0 to 200.
    zoom->setCenter({float(origin.x + base.width * scale / 2), float(origin.y + base.height * scale / 2)});
    m_zoomScale = scale;
    // From here the scrollable size is that of the zoomed view, in place of one set by
    // setContentSize.
    m_contentSize = zoom->frame().size;
    const double factor = scale / old;
    // With the origin at 0, an anchor at 50 lands at 100 when the scale doubles, so the offset
    // grows by 50.
    const Point moved{float(origin.x + (anchor.x - origin.x) * factor),
                      float(origin.y + (anchor.y - origin.y) * factor)};
    const Point offset = contentOffset();
    Point next{float(offset.x + moved.x - anchor.x), float(offset.y + moved.y - anchor.y)};
    if (clampOffset) next = clampedOffset(next);
    changeOffset(next);
    // Needed besides the call in changeOffset, which returns early when the offset stays the same
    // although the content size has changed.
    placeIndicators();
    if (m_delegate) m_delegate->scrollViewDidZoom(this);
}

void UIScrollView::handlePinch() {
    UIView* zoom = zoomView();
    // Equal limits leave nothing to zoom, so the pinch is ignored.
    if (!zoom || m_maximumZoomScale <= m_minimumZoomScale) return;
    switch (m_pinch->state()) {
        case UIGestureRecognizerState::Began:
            stopDeceleration(false);
            stopAnimation();
            // While this is set handlePan ignores the pan, so the two gestures do not both write
            // the offset.
            m_zooming = true;
            // Each change multiplies this starting scale by the pinch's total, so rounding and
            // limits do not add up from event to event.
            m_pinchStartScale = m_zoomScale;
            if (m_delegate) m_delegate->scrollViewWillBeginZooming(this, zoom);
            break;
        case UIGestureRecognizerState::Changed: {
            double scale = m_pinchStartScale * m_pinch->scale();
            // Beyond the limits the zoom follows the fingers a little, when it may bounce.
            const double low = m_minimumZoomScale, high = m_maximumZoomScale;
            if (m_bouncesZoom) {
                // The fourth root of the excess: with limits 1 and 4, a pinch to 0.5 shows about
                // 0.84 and one to 8 shows about 4.76. Exactly at a limit the factor is 1, so there
                // is no jump.
                if (scale < low) scale = low * std::pow(scale / low, 0.25);
                if (scale > high) scale = high * std::pow(scale / high, 0.25);
            } else {
                scale = std::clamp(scale, low, high);
            }
            applyZoom(scale, m_pinch->locationInView(this), false);
            break;
        }
        case UIGestureRecognizerState::Ended:
        case UIGestureRecognizerState::Cancelled: {
            m_zooming = false;
            // The scale goes back to the nearest limit in a single step, without an animation.
            // m_zoomBouncing is up just during that call, delegate callbacks included.
            const double settled = std::clamp(m_zoomScale, m_minimumZoomScale, m_maximumZoomScale);
            if (settled != m_zoomScale) {
                m_zoomBouncing = true;
                const Rect view = bounds();
                const Point middle{float(RectGetMidX(view)), float(RectGetMidY(view))};
                applyZoom(settled, middle, true);
                m_zoomBouncing = false;
            }
            // The pinch moved the offset without clamping, so it may lie outside the range even
            // when the scale needed no correction.
            const Point resting = clampedOffset(contentOffset());
            if (!(resting == contentOffset())) changeOffset(resting);
            if (m_delegate) m_delegate->scrollViewDidEndZoomingWithViewAtScale(this, zoom, m_zoomScale);
            break;
        }
        default: break;
    }
}

// --- dragging and gliding ----------------------------------------------------------------------

void UIScrollView::fingerLanded() {
    // Covers animated scrolls and zooms as well as glides. The delegate is not told of an end,
    // since the finger has taken over.
    if (m_decelerating || m_animating) {
        stopDeceleration(false);
        stopAnimation();
        hideIndicatorsLater();
    }
}

void UIScrollView::handlePan() {
    if (m_zooming) return;
    switch (m_pan->state()) {
        case UIGestureRecognizerState::Began:
            stopDeceleration(false);
            stopAnimation();
            m_tracking = true;
            m_dragging = true;
            // Recorded once the running motion has stopped. Later changes are worked out from this
            // point and the total translation, so the halving past an edge is not applied again to
            // its own result.
            m_dragStartOffset = contentOffset();
            showIndicators();
            if (m_delegate) m_delegate->scrollViewWillBeginDragging(this);
            [[fallthrough]];
        case UIGestureRecognizerState::Changed: {
            const Point moved = m_pan->translationInView(nullptr);
            Point next = m_dragStartOffset;
            const Point low = minimumContentOffset(), high = maximumContentOffset();
            bool horizontal = canScrollHorizontally(), vertical = canScrollVertically();
            // Chosen anew at each change from the total movement: (30, 10) scrolls only
            // horizontally, and a tie goes to the vertical. The losing axis returns to its
            // starting offset.
            if (m_directionalLock && horizontal && vertical) {
                if (std::fabs(moved.x) > std::fabs(moved.y)) vertical = false;
                else horizontal = false;
            }
            // The content follows the finger: moving 30 to the right lowers the offset by 30.
            if (horizontal) next.x = float(m_dragStartOffset.x - moved.x);
            if (vertical) next.y = float(m_dragStartOffset.y - moved.y);
            if (m_bounces) {
                next.x = float(rubberBand(next.x, low.x, high.x));
                next.y = float(rubberBand(next.y, low.y, high.y));
            } else {
                next = clampedOffset(next);
            }
            changeOffset(next);
            break;
        }
        case UIGestureRecognizerState::Ended:
        case UIGestureRecognizerState::Cancelled: {
            m_tracking = false;
            m_dragging = false;
            Point velocity{};
            // A cancelled drag keeps zero velocity. It does not glide, but it still springs back
            // or settles on a page.
            if (m_pan->state() == UIGestureRecognizerState::Ended) {
                const Point v = m_pan->velocityInView(nullptr);
                // The offset runs against the finger, hence the sign; an axis that cannot scroll
                // must not add to the flick's speed.
                velocity = {canScrollHorizontally() ? -v.x : 0.0f, canScrollVertically() ? -v.y : 0.0f};
            }
            const Point offset = contentOffset();
            if (!m_bounces) {
                // Held at an edge, a flick towards it has nowhere to go.
                const Point low = minimumContentOffset(), high = maximumContentOffset();
                if ((offset.x <= low.x && velocity.x < 0) || (offset.x >= high.x && velocity.x > 0)) velocity.x = 0;
                if ((offset.y <= low.y && velocity.y < 0) || (offset.y >= high.y && velocity.y > 0)) velocity.y = 0;
            }
            const bool outside = !(clampedOffset(offset) == offset);
            const bool flick = std::hypot(velocity.x, velocity.y) >= kScrollFlickSpeed;
            // Paging settles even after a slow release, because the offset may lie between two
            // pages.
            const bool willDecelerate = m_pagingEnabled ? true : (outside || flick);
            if (m_delegate) m_delegate->scrollViewDidEndDragging(this, willDecelerate);
            if (!willDecelerate) {
                hideIndicatorsLater();
                break;
            }
            // Set for pages and spring-backs too, so that stopDeceleration later reports the end
            // of each of them to the delegate.
            m_decelerating = true;
            if (m_delegate) m_delegate->scrollViewWillBeginDecelerating(this);
            if (m_pagingEnabled) {
                // The page the drag began on, one on in the direction of a flick, else the nearest.
                const Size page = bounds().size;
                // With pages 320 wide and a drag begun at 320, a flick at 600 gives 640 wherever
                // it was released; a slow release at 470 gives 320 and one at 500 gives 640. A
                // flick back from the first page gives -320, which the clamp below turns into the
                // edge. A page of no length leaves the offset alone and avoids a division by zero.
                auto pick = [](double at, double start, double speed, double length) {
                    if (!(length > 0)) return at;
                    const double first = std::round(start / length);
                    if (speed >= kScrollFlickSpeed) return (first + 1) * length;
                    if (speed <= -kScrollFlickSpeed) return (first - 1) * length;
                    return std::round(at / length) * length;
                };
                const Point target{float(pick(offset.x, m_dragStartOffset.x, velocity.x, page.width)),
                                   float(pick(offset.y, m_dragStartOffset.y, velocity.y, page.height))};
                // Read by animationStep on its last frame, which then ends as a glide does and not
                // as an animated scroll.
                m_springingBack = true;
                animateTo(clampedOffset(target), m_zoomScale, false);
            } else if (outside && !flick) {
                m_springingBack = true;
                animateTo(clampedOffset(offset), m_zoomScale, false);
            } else {
                startDeceleration(velocity);
            }
            break;
        }
        default: break;
    }
}

void UIScrollView::startDeceleration(Point velocity) {
    // A timer already running is kept and simply carries on with the new velocity.
    m_velocity = velocity;
    if (!m_decelerationTimer)
        m_decelerationTimer =
            RunLoop::mainRunLoop().scheduleTimer(kScrollFrameInterval, true, [this] { decelerationStep(); });
}

void UIScrollView::decelerationStep() {
    // The rate per millisecond raised to the length of a frame, about 16.7 ms: a rate of 0.998
    // keeps about 0.967 of the speed each frame.
    const double keep = std::pow(m_decelerationRate, 1000 * kScrollFrameInterval);
    Point offset = contentOffset();
    const Point low = minimumContentOffset(), high = maximumContentOffset();
    // The speed drops before the move: 1000 points a second becomes 967 and moves the offset by
    // about 16 points. Past an edge, without bouncing the axis stops there; with it the speed also
    // takes the extra damping.
    auto axis = [&](float& at, float& speed, double lo, double hi) {
        speed = float(speed * keep);
        at = float(at + speed * kScrollFrameInterval);
        if (at < lo || at > hi) {
            if (!m_bounces) {
                at = float(std::clamp<double>(at, lo, hi));
                speed = 0;
            } else {
                speed = float(speed * kScrollPastEdgeDamping);
            }
        }
    };
    axis(offset.x, m_velocity.x, low.x, high.x);
    axis(offset.y, m_velocity.y, low.y, high.y);
    changeOffset(offset);
    // Both axes together decide, so the glide goes on while either is still fast enough.
    if (std::hypot(m_velocity.x, m_velocity.y) >= kScrollRestSpeed) return;
    // The glide's timer must go before the spring-back starts, or both would write the offset.
    // m_decelerating stays up until that animation ends.
    RunLoop::mainRunLoop().invalidateTimer(m_decelerationTimer);
    m_decelerationTimer = 0;
    const Point resting = clampedOffset(offset);
    if (!(resting == offset)) {
        m_springingBack = true;
        animateTo(resting, m_zoomScale, false);
        return;
    }
    stopDeceleration(true);
}

// Ends a glide, a page turn or a spring-back. False is for a gesture taking over: it also halts
// the spring-back animation and keeps the end from the delegate.
void UIScrollView::stopDeceleration(bool tellDelegate) {
    if (m_decelerationTimer) RunLoop::mainRunLoop().invalidateTimer(m_decelerationTimer);
    m_decelerationTimer = 0;
    m_velocity = {};
    if (m_springingBack && m_animating && !tellDelegate) stopAnimation();
    m_springingBack = false;
    // Calls with nothing decelerating stop here. The flag falls before the delegate is called, so
    // one glide reports at most one end.
    if (!m_decelerating) return;
    m_decelerating = false;
    hideIndicatorsLater();
    if (tellDelegate && m_delegate) m_delegate->scrollViewDidEndDecelerating(this);
}

// --- animated scrolls and zooms ----------------------------------------------------------------

void UIScrollView::animateTo(Point offset, double scale, bool zoom) {
    // The animation replaced ends where it stands, with no message to the delegate; the new one
    // starts from there.
    if (m_animating) stopAnimation();
    m_animation = {contentOffset(), offset, m_zoomScale, scale, scrollNow(), zoom};
    m_animating = true;
    showIndicators();
    m_animationTimer = RunLoop::mainRunLoop().scheduleTimer(kScrollFrameInterval, true, [this] { animationStep(); });
}

void UIScrollView::animationStep() {
    // Progress comes from the clock and not from a count of frames, so late timer calls skip ahead
    // and do not lengthen the animation.
    const double t = std::clamp((scrollNow() - m_animation.start) / kScrollAnimationDuration, 0.0, 1.0);
    const double e = easeInOutScroll(t);
    // A copy, because the delegate calls below could start another animation and overwrite the
    // member.
    const AnimationState a = m_animation;
    if (a.zoom) {
        // The scale moves evenly in proportion, so that each frame zooms by the same factor.
        const double scale = t < 1 ? a.fromScale * std::pow(a.toScale / a.fromScale, e) : a.toScale;
        // This also moves the offset, but the call after it puts the offset back on its own path;
        // the scale goes first because it changes the content size.
        applyZoom(scale, bounds().origin, false);
    }
    changeOffset({float(a.fromOffset.x + (a.toOffset.x - a.fromOffset.x) * e),
                  float(a.fromOffset.y + (a.toOffset.y - a.fromOffset.y) * e)});
    if (t < 1) return;
    // The timer and the flag are cleared before any delegate call, so that a callback can start a
    // new animation.
    RunLoop::mainRunLoop().invalidateTimer(m_animationTimer);
    m_animationTimer = 0;
    m_animating = false;
    if (a.zoom) {
        hideIndicatorsLater();
        if (m_delegate) m_delegate->scrollViewDidEndZoomingWithViewAtScale(this, zoomView(), m_zoomScale);
        return;
    }
    // Page turns and spring-backs count as the end of a glide: the delegate gets
    // scrollViewDidEndDecelerating and not the message for animated scrolls.
    if (m_springingBack) {
        stopDeceleration(true);
        return;
    }
    hideIndicatorsLater();
    if (m_delegate) m_delegate->scrollViewDidEndScrollingAnimation(this);
}

// Leaves offset and scale as they are at this moment and tells nobody; callers that need an end
// reported do it themselves.
void UIScrollView::stopAnimation() {
    if (!m_animating) return;
    RunLoop::mainRunLoop().invalidateTimer(m_animationTimer);
    m_animationTimer = 0;
    m_animating = false;
}

// --- indicators --------------------------------------------------------------------------------

void UIScrollView::flashScrollIndicators() {
    showIndicators();
    hideIndicatorsLater();
}

void UIScrollView::showIndicators() {
    // A hide still pending from an earlier motion would otherwise take the bars away during this
    // one.
    if (m_indicatorTimer) RunLoop::mainRunLoop().invalidateTimer(m_indicatorTimer);
    m_indicatorTimer = 0;
    m_indicatorsShown = true;
    placeIndicators();
}

void UIScrollView::hideIndicatorsLater() {
    // Each call starts the wait afresh, so only the latest one counts.
    if (m_indicatorTimer) RunLoop::mainRunLoop().invalidateTimer(m_indicatorTimer);
    m_indicatorTimer = RunLoop::mainRunLoop().scheduleTimer(kIndicatorLinger, false, [this] {
        // The timer fires once, so its id is forgotten first and is not invalidated later.
        m_indicatorTimer = 0;
        // A motion that began during the wait keeps the bars; its own end asks for hiding again.
        if (m_dragging || m_decelerating || m_animating) return;
        m_indicatorsShown = false;
        placeIndicators();
    });
}

// The bars are subviews and would scroll with the content, so they are placed again at each change
// of offset to stand still on screen.
void UIScrollView::placeIndicators() {
    const Rect view = bounds();
    const Rect track = UIEdgeInsetsInsetRect(view, m_indicatorInsets);
    auto place = [&](UIView* indicator, bool shows, bool vertical) {
        const double content = vertical ? m_contentSize.height : m_contentSize.width;
        const double length = vertical ? track.size.height : track.size.width;
        const double visible = vertical ? view.size.height : view.size.width;
        // An axis whose content fits, even exactly, gets no bar, nor does a track too short for
        // its margins.
        if (!m_indicatorsShown || !shows || !(content > visible) || length <= 2 * kIndicatorMargin) {
            if (indicator->superview() == this) indicator->removeFromSuperview();
            return;
        }
        const double room = length - 2 * kIndicatorMargin;
        // The bar's share of the track is the visible share of the content: a view of 480 over
        // content of 1920 has 476 of room and a bar of 119. Content of 48000 would give under 5
        // and gets the shortest length instead.
        const double size = std::max(kIndicatorShortest, room * visible / content);
        const Point low = minimumContentOffset(), high = maximumContentOffset();
        const double at = vertical ? view.origin.y : view.origin.x;
        const double lo = vertical ? low.y : low.x, hi = vertical ? high.y : high.x;
        // Pinned to the ends while the content is pulled past an edge; a range without length
        // counts as its start and avoids a division by zero.
        const double fraction = hi > lo ? std::clamp((at - lo) / (hi - lo), 0.0, 1.0) : 0;
        // In the same example, halfway through the range gives 2 + (476 - 119) / 2 = 180.5.
        const double start = kIndicatorMargin + (room - size) * fraction;
        if (vertical)
            indicator->setFrame(RectMake(RectGetMaxX(track) - kIndicatorThickness - kIndicatorMargin,
                                         track.origin.y + start, kIndicatorThickness, size));
        else
            indicator->setFrame(RectMake(track.origin.x + start,
                                         RectGetMaxY(track) - kIndicatorThickness - kIndicatorMargin, size,
                                         kIndicatorThickness));
        if (indicator->superview() != this) addSubview(Ref<UIView>(indicator));
        else bringSubviewToFront(indicator);
    };
    place(m_horizontalIndicator.get(), m_showsHorizontalIndicator, false);
    place(m_verticalIndicator.get(), m_showsVerticalIndicator, true);
}

// Layout touches only the indicators; the content views keep the frames they were given.
void UIScrollView::layoutSubviews() { placeIndicators(); }

}  // namespace tsr
