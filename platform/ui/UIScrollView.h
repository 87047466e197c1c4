#pragma once
// Scroll views: a window onto content larger than the view. The content offset is the bounds'
// origin, so subviews placed in content coordinates move as the offset changes. A person drags
// the content (a pan the scroll view recognises itself), flicks it so that it glides on and slows
// down on the run loop's clock, and pinches it to zoom the view the delegate names; past an edge
// the content follows the finger at half the distance and springs back on release (bouncing),
// or stops at the edge when bouncing is off. Paging stops at whole multiples of the bounds' size.
//
// Zooming scales the zoom view (its transform) about its top-left corner and makes the content
// size the zoom view's scaled size; the content point under the pinch (or the middle of the
// view, for setZoomScale) stays where it is on the screen.
#include <cstdint>

#include "platform/ui/UIView.h"

namespace tsr {

class UIScrollView;
class UIPanGestureRecognizer;
class UIPinchGestureRecognizer;

class UIScrollViewDelegate {
public:
    virtual ~UIScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(UIScrollView*) {}
    virtual void scrollViewWillBeginDragging(UIScrollView*) {}
    virtual void scrollViewDidEndDragging(UIScrollView*, bool /*willDecelerate*/) {}
    virtual void scrollViewWillBeginDecelerating(UIScrollView*) {}
    virtual void scrollViewDidEndDecelerating(UIScrollView*) {}
    // After an animated setContentOffset or scrollRectToVisible ends (an animated zoom ends with
    // didEndZooming instead).
    virtual void scrollViewDidEndScrollingAnimation(UIScrollView*) {}
    // The view zooming scales; none (the default) means the scroll view does not zoom.
    virtual UIView* viewForZoomingInScrollView(UIScrollView*) { return nullptr; }
    virtual void scrollViewWillBeginZooming(UIScrollView*, UIView*) {}
    virtual void scrollViewDidZoom(UIScrollView*) {}
    virtual void scrollViewDidEndZoomingWithViewAtScale(UIScrollView*, UIView*, double /*scale*/) {}
};

class UIScrollView : public UIView {
public:
    // The fraction of the speed kept each millisecond of a glide.
    static constexpr double kDecelerationRateNormal = 0.998;
    static constexpr double kDecelerationRateFast = 0.99;
    // Animated scrolls and zooms take this long; indicators fade this long after scrolling stops.
    static constexpr double kScrollAnimationDuration = 0.3;
    static constexpr double kIndicatorLinger = 0.5;

    UIScrollView();
    explicit UIScrollView(const Rect& frame);
    ~UIScrollView() override;

    Point contentOffset() const { return bounds().origin; }
    // Taken as given (even outside the content): the scroll view's own code keeps within it.
    void setContentOffset(Point offset);
    // Animated: moved there over kScrollAnimationDuration, didScroll each frame, then
    // didEndScrollingAnimation. Clamped to the content first.
    void setContentOffset(Point offset, bool animated);
    Size contentSize() const { return m_contentSize; }
    void setContentSize(Size size);
    const UIEdgeInsets& contentInset() const { return m_contentInset; }
    void setContentInset(const UIEdgeInsets& inset);
    const UIEdgeInsets& scrollIndicatorInsets() const { return m_indicatorInsets; }
    void setScrollIndicatorInsets(const UIEdgeInsets& insets) { m_indicatorInsets = insets; }
    // The offsets the content may rest at: from (−left, −top) to the content's far edge plus the
    // inset less the bounds' size, never below the first.
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;
    // Scrolls as little as shows the rectangle (content coordinates); a rectangle larger than
    // the view shows its top-left part.
    void scrollRectToVisible(const Rect& rect, bool animated);

    UIScrollViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(UIScrollViewDelegate* delegate) { m_delegate = delegate; }

    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled);
    bool bounces() const { return m_bounces; }
    void setBounces(bool bounces) { m_bounces = bounces; }
    bool alwaysBounceVertical() const { return m_alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool bounce) { m_alwaysBounceVertical = bounce; }
    bool alwaysBounceHorizontal() const { return m_alwaysBounceHorizontal; }
    void setAlwaysBounceHorizontal(bool bounce) { m_alwaysBounceHorizontal = bounce; }
    bool isPagingEnabled() const { return m_pagingEnabled; }
    void setPagingEnabled(bool paging) { m_pagingEnabled = paging; }
    bool isDirectionalLockEnabled() const { return m_directionalLock; }
    void setDirectionalLockEnabled(bool lock) { m_directionalLock = lock; }
    double decelerationRate() const { return m_decelerationRate; }
    // Kept within (0, 1); others are not taken.
    void setDecelerationRate(double rate);
    bool showsHorizontalScrollIndicator() const { return m_showsHorizontalIndicator; }
    void setShowsHorizontalScrollIndicator(bool shows) { m_showsHorizontalIndicator = shows; }
    bool showsVerticalScrollIndicator() const { return m_showsVerticalIndicator; }
    void setShowsVerticalScrollIndicator(bool shows) { m_showsVerticalIndicator = shows; }
    // Shows the indicators for a moment.
    void flashScrollIndicators();
    // Whether the indicators are drawn now.
    bool indicatorsShown() const { return m_indicatorsShown; }

    // What a person is doing: a finger on the content that has moved it (dragging), the content
    // gliding on after a flick or springing back (decelerating), a pinch under way (zooming) or
    // the zoom beyond its limits on its way back (zoomBouncing).
    bool isTracking() const { return m_tracking; }
    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_decelerating; }
    bool isZooming() const { return m_zooming; }
    bool isZoomBouncing() const { return m_zoomBouncing; }

    // Zoom. The limits are kept in order (a maximum below the minimum is raised to it), and the
    // current scale is brought within them.
    double minimumZoomScale() const { return m_minimumZoomScale; }
    void setMinimumZoomScale(double scale);
    double maximumZoomScale() const { return m_maximumZoomScale; }
    void setMaximumZoomScale(double scale);
    double zoomScale() const { return m_zoomScale; }
    // Clamped to the limits; the middle of the view keeps its content point. Nothing without a
    // zoom view. Each step tells didZoom; an animated zoom and zoomToRect end with didEndZooming.
    void setZoomScale(double scale);
    void setZoomScale(double scale, bool animated);
    // Zooms so that the rectangle (in the zoom view's own coordinates) fills the view as far as
    // the limits allow, centred where the content reaches.
    void zoomToRect(const Rect& rect, bool animated);
    bool bouncesZoom() const { return m_bouncesZoom; }
    void setBouncesZoom(bool bounces) { m_bouncesZoom = bounces; }

    UIPanGestureRecognizer* panGestureRecognizer() const { return m_pan.get(); }
    UIPinchGestureRecognizer* pinchGestureRecognizer() const { return m_pinch.get(); }

    void layoutSubviews() override;

protected:
    // Told after each change of the offset, before the delegate (table views lay out here).
    virtual void contentOffsetChanged() {}

private:
    void initScrollView();
    UIView* zoomView();
    Point clampedOffset(Point offset) const;
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    void changeOffset(Point offset);
    void applyZoom(double scale, Point anchorInView, bool clampOffset);
    void handlePan();
    void fingerLanded();
    void handlePinch();
    void startDeceleration(Point velocity);
    void decelerationStep();
    void stopDeceleration(bool tellDelegate);
    void animateTo(Point offset, double scale, bool zoom);
    void animationStep();
    void stopAnimation();
    void showIndicators();
    void hideIndicatorsLater();
    void placeIndicators();

    Size m_contentSize;
    UIEdgeInsets m_contentInset;
    UIEdgeInsets m_indicatorInsets;
    UIScrollViewDelegate* m_delegate = nullptr;
    Ref<UIPanGestureRecognizer> m_pan;
    Ref<UIPinchGestureRecognizer> m_pinch;
    Ref<UIView> m_horizontalIndicator;
    Ref<UIView> m_verticalIndicator;
    double m_decelerationRate = kDecelerationRateNormal;
    double m_minimumZoomScale = 1;
    double m_maximumZoomScale = 1;
    double m_zoomScale = 1;
    // The pan's translation last applied, and the offset the drag started from.
    Point m_dragStartOffset;
    Point m_velocity;
    double m_pinchStartScale = 1;
    Point m_pinchAnchor;
    uint64_t m_decelerationTimer = 0;
    uint64_t m_animationTimer = 0;
    uint64_t m_indicatorTimer = 0;
    struct AnimationState {
        Point fromOffset, toOffset;
        double fromScale = 1, toScale = 1;
        double start = 0;
        bool zoom = false;
    } m_animation;
    bool m_scrollEnabled = true;
    bool m_bounces = true;
    bool m_alwaysBounceVertical = false;
    bool m_alwaysBounceHorizontal = false;
    bool m_pagingEnabled = false;
    bool m_directionalLock = false;
    bool m_showsHorizontalIndicator = true;
    bool m_showsVerticalIndicator = true;
    bool m_indicatorsShown = false;
    bool m_bouncesZoom = true;
    bool m_tracking = false;
    bool m_dragging = false;
    bool m_decelerating = false;
    bool m_zooming = false;
    bool m_zoomBouncing = false;
    bool m_animating = false;
    // A glide that is only the spring back from past an edge.
    bool m_springingBack = false;
};

}  // namespace tsr
