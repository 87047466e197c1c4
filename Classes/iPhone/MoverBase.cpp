/*
 * Moves the ruler's markers under the finger and reports each move to the delegate, with a loupe
 * and an orange guide line shown while a marker is held. The shared base stores the touch in the
 * superview's coordinates and feeds it to the loupe; the derived marker then sets its own frame
 * and calls the delegate, which reads the position from that frame. A gesture opens with
 * positionWillChange and closes with positionDidChange, whether it ends by lift, deletion or
 * cancellation. The guide is a subview of the marker, while the loupe sits in a parent view named
 * by the delegate and needs its own removal.
 */
#include "Classes/iPhone/MoverBase.h"

#include <utility>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIWindow.h"

namespace tsr {

namespace {

constexpr double kMoverLoupeSeconds = 0.1;
// Has to stay below 1: the end of a shrink recognises a shrunken loupe by a scale under 1.
constexpr double kMoverLoupeSmallScale = 0.1;

// Drawn helpers get the context as the current one.
class MoverContextScope {
public:
    explicit MoverContextScope(graphics::Context* context) { graphics::PushContext(context); }
    ~MoverContextScope() { graphics::PopContext(); }
    // A copy would pop the context stack a second time.
    MoverContextScope(const MoverContextScope&) = delete;
    MoverContextScope& operator=(const MoverContextScope&) = delete;
};

}  // namespace

MoverGuideView::MoverGuideView(const Rect& frame) : UIView(frame) {
    setOpaque(false);
    setBackgroundColor(UIColor::clearColor());
    setTag(kTag);
    // Hit testing passes over a view with interaction off, so the line takes no touches from the
    // page under it.
    setUserInteractionEnabled(false);
}

void MoverGuideView::drawRect(const Rect&, graphics::Context* context) {
    if (!context) return;
    context->saveGState();
    context->setShouldAntialias(false);
    context->setLineWidth(1);
    context->setStrokeColor(graphics::Color::rgb(1, 0.5, 0));
    context->beginPath();
    // A stroke 1 wide centred on x = 1 covers 0.5 to 1.5, inside the 3 wide frame the markers give
    // the guide.
    context->moveToPoint(1, 0);
    context->addLineToPoint(1, bounds().size.height);
    context->strokePath();
    context->restoreGState();
}

// The loupe is made once with an empty frame and stays out of the view tree until
// showSelectionLoop(true) adds it.
MoverBase::MoverBase(const Rect& frame) : UIView(frame) {
    m_loop = make<NewMagnifierView>(Rect{});
    m_loop->setSelectionStyle(true);
    m_loop->setBackgroundLoopColor(0);
    setOpaque(false);
    setBackgroundColor(UIColor::clearColor());
}

MoverBase::~MoverBase() {
    // The parent view holds the loupe too, so a marker dropped during a drag or a shrink would
    // leave it on screen.
    if (m_loop && m_loop->superview()) m_loop->removeFromSuperview();
}

Rect MoverBase::getAppRect() {
    // The headless screens have no status bar that turns; the application frame stands as it is.
    return UIScreen::mainScreen()->applicationFrame();
}

// Searches the subviews instead of keeping a pointer, so there is nothing to reset when the guide
// goes. It returns the first match, which suffices because a guide is added only after
// removeGuide.
MoverGuideView* MoverBase::guide() const {
    for (const Ref<UIView>& view : subviews())
        if (auto* guide = dynamic_cast<MoverGuideView*>(view.get())) return guide;
    return nullptr;
}

void MoverBase::removeGuide() {
    if (MoverGuideView* g = guide()) g->removeFromSuperview();
}

void MoverBase::recordTouch(const UITouchSet& touches) {
    if (touches.empty()) return;
    // Measured in the superview because the marker itself moves: in its own coordinates the point
    // would shift with each setFrame. Only the first touch counts, and an empty set leaves the
    // last point and the loupe as they were.
    m_lastTouchedPoint = touches.front()->locationInView(superview());
    updateLoopWithLastTouchPoint(m_lastTouchedPoint);
}

void MoverBase::touchesBegan(const UITouchSet& touches, UIEvent*) { recordTouch(touches); }
void MoverBase::touchesMoved(const UITouchSet& touches, UIEvent*) { recordTouch(touches); }

// Cancels the marker's own vertical position: a marker at y = 12 gives an offset of -12.
Point MoverBase::GetLoupeOffset() const { return {0, -frame().origin.y}; }

void MoverBase::updateLoopWithLastTouchPoint(Point point) {
    const Point offset = GetLoupeOffset();
    m_loop->setXOffset(float(offset.x));
    m_loop->setYOffset(float(offset.y));
    m_loop->setTouchPoint(point);
    m_loop->setLineHeight(0);
    m_loop->setNeedsDisplay();
}

void MoverBase::willShowLoupe() { m_loop->setViewref(superview()); }

void MoverBase::didHideLoupe() { m_loop->setViewref(nullptr); }

void MoverBase::LoupeDidFinishShrinking() {
    m_loop->removeFromSuperview();
    didHideLoupe();
}

// Growing runs from scale 0.1 to 1 and shrinking back again, each in 0.1 seconds. The start scale
// is set outside the animation, so a loupe caught halfway starts from the full or the small size.
void MoverBase::AnimateLoupeGrowth(bool grow) {
    Ref<NewMagnifierView> loop = m_loop;
    if (grow) {
        loop->setTransform(graphics::Transform::scaling(kMoverLoupeSmallScale, kMoverLoupeSmallScale));
        UIView::animateWithDuration(kMoverLoupeSeconds,
                                    [loop] { loop->setTransform(graphics::Transform::scaling(1, 1)); });
        return;
    }
    loop->setTransform(graphics::Transform::scaling(1, 1));
    // The marker may be gone before the shrink ends, for instance a deleted tab stop. The weak
    // reference doesn't prolong its life, while the block's own reference keeps the loupe valid.
    WeakRef<MoverBase> weak(this);
    UIView::animateWithDuration(
        kMoverLoupeSeconds,
        [loop] { loop->setTransform(graphics::Transform::scaling(kMoverLoupeSmallScale, kMoverLoupeSmallScale)); },
        [weak, loop](bool) {
            // A loupe shown again before the shrink ended stays.
            if (Ref<MoverBase> self = weak.lock(); self && loop->transform().a < 1) self->LoupeDidFinishShrinking();
        });
}

void MoverBase::showSelectionLoop(bool show) {
    if (show) {
        MoverBaseDelegate* d = moverDelegate();
        UIView* parent = d ? d->loopParentView() : nullptr;
        // Without a delegate, or without a parent view from it, the gesture goes on with no loupe.
        if (!parent) return;
        m_loop->clearCache();
        m_loop->setOrientation(1);
        willShowLoupe();
        parent->addSubview(m_loop);
        // Relies on touchesBegan having recorded the touch first; otherwise the loupe would open
        // at the previous gesture's point.
        updateLoopWithLastTouchPoint(m_lastTouchedPoint);
        AnimateLoupeGrowth(true);
        return;
    }
    // Nothing to shrink if the loupe was never shown or has already been taken down.
    if (!m_loop->superview()) return;
    // The loupe holds the ruler it shows: let go of it now rather than when the shrink ends, so
    // that a ruler dropped while its loupe shrinks is not kept alive by it.
    didHideLoupe();
    AnimateLoupeGrowth(false);
}

// --- indent markers ---------------------------------------------------------------------------

RulerBarMoverView::RulerBarMoverView(const Rect& frame) : MoverBase(frame) {}

void RulerBarMoverView::touchesBegan(const UITouchSet& touches, UIEvent* event) {
    MoverBase::touchesBegan(touches, event);
    m_bMoved = false;
    removeGuide();
    const Rect b = bounds();
    // The guide starts at the marker's middle and bottom edge: for bounds 23 wide starting at 0,
    // its left side is at 11.5. It is as tall as the application frame, so it runs down over the
    // page.
    addSubview(make<MoverGuideView>(
        Rect{{b.origin.x + b.size.width / 2, b.origin.y + b.size.height}, {3, getAppRect().size.height}}));
    showSelectionLoop(true);
    if (m_delegate) m_delegate->positionWillChange();
}

void RulerBarMoverView::touchesMoved(const UITouchSet& touches, UIEvent* event) {
    MoverBase::touchesMoved(touches, event);
    m_bMoved = true;
    Rect f = frame();
    // The inverse of reading a position as left edge plus 11: a touch at x = 100 puts the left
    // edge at 89. Only x changes, so the marker stays in its row. The frame is set before the
    // delegate is told.
    f.origin.x = lastTouchedPoint().x - kHalfWidth;
    setFrame(f);
    if (m_delegate) m_delegate->positionChanged(this);
}

void RulerBarMoverView::touchesEnded(const UITouchSet&, UIEvent*) {
    // A delegate call may drop the last other reference to this marker, and the lines after it
    // still use its members.
    Ref<RulerBarMoverView> keep(this);
    // A tap without a move reports no new position but still reaches positionDidChange, which
    // closes the pair opened in touchesBegan.
    if (m_bMoved && m_delegate) m_delegate->positionChanged(this);
    removeGuide();
    showSelectionLoop(false);
    if (m_delegate) m_delegate->positionDidChange();
}

// A cancelled drag keeps what the moves already applied and ends the gesture as a lift would.
void RulerBarMoverView::touchesCancelled(const UITouchSet& touches, UIEvent* event) { touchesEnded(touches, event); }

void RulerBarMoverView::drawRect(const Rect&, graphics::Context* context) {
    if (!context) return;
    const double w = bounds().size.width, h = bounds().size.height;
    context->saveGState();
    // The gradient helper takes no context argument, so it finds this one only as the current
    // context.
    MoverContextScope current(context);
    if (m_facingUp) {
        // A house shape: for a height of 20 the base is at 20, the shoulders at 16 and the tip at
        // 6, halfway across.
        auto outline = [&] {
            context->beginPath();
            context->moveToPoint(0, h);
            context->addLineToPoint(w, h);
            context->addLineToPoint(w, 0.8 * h);
            context->addLineToPoint(w / 2, 0.3 * h);
            context->addLineToPoint(0, 0.8 * h);
            context->closePath();
        };
        const float from[4] = {1.0f, 1.0f, 0.9f, 1.0f}, to[4] = {0.6f, 0.6f, 0.5f, 1.0f};
        context->saveGState();
        outline();
        context->clip();
        DrawLinearGradientInRect({{0, 0.3 * h}, {w, 0.7 * h}}, from, to, true);
        context->restoreGState();
        // Clipping uses up the current path, so the outline is built again for the stroke below.
        outline();
    } else {
        const float from[4] = {1.0f, 1.0f, 0.9f, 1.0f}, to[4] = {0.4f, 0.4f, 0.35f, 1.0f};
        context->saveGState();
        context->clipToRect({{0, 0}, {w, 0.6 * h}});
        DrawLinearGradientInRect({{0, 0}, {w, 0.7 * h}}, from, to, true);
        context->restoreGState();
        context->beginPath();
        context->addRect({{0, 0}, {w, 0.6 * h}});
    }
    context->setStrokeColor(graphics::Color::blackColor());
    context->setLineWidth(1);
    context->strokePath();
    context->restoreGState();
}

// --- tab-stop markers -------------------------------------------------------------------------

TabStopMoverView::TabStopMoverView(const Rect& frame) : MoverBase(frame) {}

TabStopMoverView::~TabStopMoverView() { StopGuideTimer(); }

// A restart replaces a pending timer. The run loop keeps the block, so a strong reference in it
// would hold the marker until the timer fired.
void TabStopMoverView::StartGuideTimer() {
    StopGuideTimer();
    WeakRef<TabStopMoverView> weak(this);
    m_guideTimer = RunLoop::mainRunLoop().scheduleTimer(kGuideDelay, false, [weak] {
        if (Ref<TabStopMoverView> self = weak.lock()) self->guideTimerFired();
    });
}

void TabStopMoverView::StopGuideTimer() {
    if (m_guideTimer) RunLoop::mainRunLoop().invalidateTimer(m_guideTimer);
    m_guideTimer = 0;
}

void TabStopMoverView::guideTimerFired() {
    // The timer doesn't repeat, so its handle is spent; zero means none is pending.
    m_guideTimer = 0;
    removeGuide();
    const Rect b = bounds();
    addSubview(make<MoverGuideView>(Rect{{b.origin.x, b.origin.y + b.size.height}, {3, getAppRect().size.height}}));
}

void TabStopMoverView::touchesBegan(const UITouchSet& touches, UIEvent* event) {
    MoverBase::touchesBegan(touches, event);
    m_bMoved = false;
    // The guide waits 0.3 seconds, so a tap lifted sooner shows none: endGesture cancels the
    // timer.
    StartGuideTimer();
    showSelectionLoop(true);
    if (m_delegate) m_delegate->positionWillChange();
}

void TabStopMoverView::touchesMoved(const UITouchSet& touches, UIEvent* event) {
    MoverBase::touchesMoved(touches, event);
    m_bMoved = true;
    const Point touch = lastTouchedPoint();
    Rect f = frame();
    // Worked out again on each move, so dragging back up withdraws the deletion. With the marker
    // at y = 4 and 20 high, a touch at 24 keeps the stop and one at 25 marks it. The delegate is
    // called last and may still change the mark through setWillDelete.
    m_bWillDelete = (touch.y - f.origin.y) > f.size.height;
    f.origin.x = touch.x - RulerBarMoverView::kHalfWidth;
    setFrame(f);
    setNeedsDisplay();
    if (m_delegate) m_delegate->tabStopPositionChanged(this);
}

void TabStopMoverView::endGesture() {
    // Stopped before the guide is removed, so that no timer is left to hang a new one after the
    // gesture.
    StopGuideTimer();
    removeGuide();
    showSelectionLoop(false);
    if (m_delegate) m_delegate->positionDidChange();
}

void TabStopMoverView::touchesEnded(const UITouchSet& touches, UIEvent*) {
    Ref<TabStopMoverView> keep(this);
    // A deletion reports the removal alone, with no final position. The marker leaves its
    // superview last, once the gesture has been closed with the delegate.
    if (m_bWillDelete) {
        if (m_delegate) m_delegate->tabStopRemoved(this);
        endGesture();
        removeFromSuperview();
        return;
    }
    // A drag wins over the tap count: the type changes only on a second tap that did not move.
    if (m_bMoved) {
        if (m_delegate) m_delegate->tabStopPositionChanged(this);
    } else if (!touches.empty() && touches.front()->tapCount() == 2) {
        if (m_delegate) m_delegate->tabStopTypeChanged(this);
    }
    endGesture();
}

// A cancelled drag never deletes: the stop stays where the moves put it.
void TabStopMoverView::touchesCancelled(const UITouchSet&, UIEvent*) {
    Ref<TabStopMoverView> keep(this);
    // touchesBegan does not reset this flag, so if left set it would make a later tap without a
    // move delete the stop.
    m_bWillDelete = false;
    setNeedsDisplay();
    endGesture();
}

void TabStopMoverView::drawRect(const Rect&, graphics::Context* context) {
    if (!context) return;
    const double w = bounds().size.width, h = bounds().size.height;
    // A type read from a file outside the three drawn ones shows an empty marker.
    if (m_eType < 0 || m_eType > 2) return;
    context->saveGState();
    context->setLineWidth(4);
    context->setLineJoin(graphics::LineJoin::Miter);
    // Red shows that lifting the finger now deletes the stop.
    context->setStrokeColor(m_bWillDelete ? graphics::Color::rgb(1, 0, 0) : graphics::Color::rgb(1, 1, 0));
    context->beginPath();
    // Type 0 is an L, 1 a T and 2 a mirrored L; the check above leaves only 2 for the default
    // case.
    switch (m_eType) {
        case 0:
            context->moveToPoint(0.2 * w, 0.4 * h);
            context->addLineToPoint(0.2 * w, 0.7 * h);
            context->addLineToPoint(0.8 * w, 0.7 * h);
            break;
        case 1:
            context->moveToPoint(0.2 * w, 0.4 * h);
            context->addLineToPoint(0.8 * w, 0.4 * h);
            context->moveToPoint(0.5 * w, 0.4 * h);
            context->addLineToPoint(0.5 * w, 0.7 * h);
            break;
        default:
            context->moveToPoint(0.8 * w, 0.4 * h);
            context->addLineToPoint(0.8 * w, 0.7 * h);
            context->addLineToPoint(0.2 * w, 0.7 * h);
            break;
    }
    context->strokePath();
    context->restoreGState();
}

}  // namespace tsr
