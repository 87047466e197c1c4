/*
 * Shows a content controller's view in an arrowed box above a window, with a full-window backdrop
 * beneath the box that catches outside taps. Both present methods turn their anchor into window
 * coordinates and hand it to present, which adds the backdrop and box and calls place to choose a
 * side and set the frames. When the backdrop is laid out again, repositionPopover finds the anchor
 * afresh and places the box once more. One popover can be shown at a time, through a single shared
 * pointer that dismissal and destruction both clear.
 */
#include "platform/ui/UIPopoverController.h"

#include <algorithm>

#include "platform/graphics/DrawingContext.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIWindow.h"

namespace tsr {

namespace {

// Returns a reference so that callers can assign through it. The pointer holds no ownership, which
// is why the destructor must clear it.
UIPopoverController*& shownPopover() {
    static UIPopoverController* shown = nullptr;
    return shown;
}

constexpr double kPopoverEdge = 4;

// Over the whole window behind the box: a tap on it is a tap outside the popover; points over a
// passthrough view go through to it.
class UIPopoverBackdropView : public UIView {
public:
    explicit UIPopoverBackdropView(UIPopoverController* owner) : m_owner(owner) {
        setOpaque(false);
        setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    }
    // The window changed size: the bars have been laid out before this view (it lies above
    // them), so the anchor is where it now stands.
    void layoutSubviews() override {
        if (m_owner) m_owner->repositionPopover();
    }
    // A passthrough view is returned as the hit itself, so it gets the touch directly and the
    // popover stays up. Any other point over the backdrop counts as outside.
    UIView* hitTest(Point point, UIEvent* event) override {
        UIView* hit = UIView::hitTest(point, event);
        if (hit != this || !m_owner || !window()) return hit;
        // What lies under the backdrop at that point, found with the backdrop out of the way.
        setHidden(true);
        UIView* under = window()->hitTest(convertPointToView(point, nullptr), event);
        // Must follow the lookup on every path, or the backdrop would stay invisible and stop
        // catching taps.
        setHidden(false);
        return under && m_owner->isPassthrough(under) ? under : this;
    }
    // Nothing happens on touch down; the popover is dismissed when the finger lifts. A cancelled
    // touch does not reach outsideTapped.
    void touchesBegan(const UITouchSet&, UIEvent*) override {}
    void touchesEnded(const UITouchSet&, UIEvent*) override {
        if (m_owner) m_owner->outsideTapped();
    }
    // Not owning. The controller's destructor sets it to null, because the view may live on after
    // the controller, and the methods here check it before use.
    UIPopoverController* m_owner;  // the owner
};

// The box: the content in a rounded frame of the tint, the arrow on the side it points from.
class UIPopoverBoxView : public UIView {
public:
    uint32_t arrow = UIPopoverArrowDirectionUp;
    // An x for arrows pointing up or down, a y for arrows pointing left or right.
    double arrowAt = 0;  // along the side, in the box's coordinates
    UIPopoverBoxView() { setOpaque(false); }
    void drawRect(const Rect&, graphics::Context* context) override {
        const double a = UIPopoverController::kArrowLength;
        Rect body = bounds();
        // The box's bounds include a strip for the arrow. The body gives up that strip on the
        // arrow's side, and only up and left also move its origin.
        if (arrow == UIPopoverArrowDirectionUp) body.origin.y += a, body.size.height -= a;
        if (arrow == UIPopoverArrowDirectionDown) body.size.height -= a;
        if (arrow == UIPopoverArrowDirectionLeft) body.origin.x += a, body.size.width -= a;
        if (arrow == UIPopoverArrowDirectionRight) body.size.width -= a;
        const graphics::Color tint = UIColor::darkTintColor()->color();
        context->saveGState();
        context->setFillColor(tint);
        context->beginPath();
        AddLayerShape(context, body, 8);
        context->fillPath();
        context->beginPath();
        const Rect b = bounds();
        switch (arrow) {
            case UIPopoverArrowDirectionUp:
                // The triangle's base reaches one point into the body, so no seam shows between
                // the two fills. Its tip touches the edge of the bounds, and the base is twice the
                // arrow length wide.
                context->moveToPoint(arrowAt - a, a + 1);
                context->addLineToPoint(arrowAt, 0);
                context->addLineToPoint(arrowAt + a, a + 1);
                break;
            case UIPopoverArrowDirectionDown:
                context->moveToPoint(arrowAt - a, b.size.height - a - 1);
                context->addLineToPoint(arrowAt, b.size.height);
                context->addLineToPoint(arrowAt + a, b.size.height - a - 1);
                break;
            case UIPopoverArrowDirectionLeft:
                context->moveToPoint(a + 1, arrowAt - a);
                context->addLineToPoint(0, arrowAt);
                context->addLineToPoint(a + 1, arrowAt + a);
                break;
            default:
                context->moveToPoint(b.size.width - a - 1, arrowAt - a);
                context->addLineToPoint(b.size.width, arrowAt);
                context->addLineToPoint(b.size.width - a - 1, arrowAt + a);
                break;
        }
        context->closePath();
        context->fillPath();
        context->restoreGState();
    }
};

}  // namespace

UIPopoverController::UIPopoverController(Ref<UIViewController> content) : m_content(std::move(content)) {}

UIPopoverController::~UIPopoverController() {
    if (shownPopover() == this) shownPopover() = nullptr;
    // Cleared before the views are removed, so that no layout or touch on the backdrop can call
    // into a controller that is being destroyed.
    if (m_backdrop) static_cast<UIPopoverBackdropView*>(m_backdrop.get())->m_owner = nullptr;
    if (m_backdrop) m_backdrop->removeFromSuperview();
    if (m_box) m_box->removeFromSuperview();
}

UIPopoverController* UIPopoverController::currentPopover() { return shownPopover(); }

void UIPopoverController::setContentViewController(Ref<UIViewController> content, bool) {
    // The loaded check avoids loading the old content's view just to remove it. The new content's
    // view goes into the box in place().
    if (m_visible && m_content && m_content->isViewLoaded()) m_content->view()->removeFromSuperview();
    m_content = std::move(content);
    if (m_visible) place();
}

// The content controller decides the size until setPopoverContentSize is called once; from then on
// the size set there is used, even for content set later.
Size UIPopoverController::popoverContentSize() const {
    if (m_sizeSet || !m_content) return m_size;
    return m_content->contentSizeForViewInPopover();
}

void UIPopoverController::setPopoverContentSize(Size size, bool) {
    m_size = size;
    m_sizeSet = true;
    if (m_visible) place();
}

bool UIPopoverController::isPassthrough(UIView* hit) const {
    for (UIView* v : m_passthrough)
        if (hit == v || hit->isDescendantOfView(v)) return true;
    return false;
}

bool UIPopoverController::presentPopoverFromRect(const Rect& rect, UIView* view, uint32_t arrowDirections, bool) {
    if (!view || !view->window()) return false;
    if (!present(view->window(), view->convertRectToView(rect, nullptr), arrowDirections)) return false;
    // Stored only once present has succeeded, so a refused call leaves the earlier anchor alone.
    // The item is cleared because refreshAnchor looks at it before the view.
    m_anchorView = view;
    m_anchorRect = rect;
    m_anchorItem = nullptr;
    return true;
}

bool UIPopoverController::presentPopoverFromBarButtonItem(UIBarButtonItem* item, uint32_t arrowDirections, bool) {
    UIWindow* window = UIWindow::keyWindow();
    UIView* view = UIViewForBarButtonItem(window, item);
    if (!view) return false;
    // The item's bar takes touches still, as the platform lets a bar pass through.
    if (UIView* bar = view->superview(); bar && !isPassthrough(bar)) m_passthrough.push_back(bar);
    if (!present(window, view->convertRectToView(view->bounds(), nullptr), arrowDirections)) return false;
    m_anchorView = nullptr;
    m_anchorItem = Ref<UIBarButtonItem>(item);
    return true;
}

// Refuses when another popover is up, when there is no content or when the mask names no
// direction. Presenting the same controller again is allowed and moves it to the new anchor,
// reusing its backdrop and box.
bool UIPopoverController::present(UIWindow* window, const Rect& anchorInWindow, uint32_t directions) {
    UIPopoverController* shown = shownPopover();
    if ((shown && shown != this) || !m_content || (directions & UIPopoverArrowDirectionAny) == 0) return false;
    m_window = window;
    m_anchor = anchorInWindow;
    m_directions = directions;
    if (!m_backdrop) {
        m_backdrop = make<UIPopoverBackdropView>(this);
        m_box = make<UIPopoverBoxView>();
    }
    m_backdrop->setFrame(window->bounds());
    window->addSubview(m_backdrop);
    // Added after the backdrop so that the box lies above it; the other way round, the backdrop
    // would take the taps meant for the content.
    window->addSubview(m_box);
    shownPopover() = this;
    m_visible = true;
    // The appearance calls bracket place(), because that is where the content's view is loaded and
    // put into the box.
    m_content->beginAppearanceTransition(true, false);
    place();
    m_content->endAppearanceTransition();
    return true;
}

// Works only from m_anchor, m_directions and the content size, so it can run again whenever one of
// them changes. It does nothing without a living window, a box and content.
void UIPopoverController::place() {
    Ref<UIWindow> window = m_window.lock();
    if (!window || !m_box || !m_content) return;
    const Rect area = window->bounds();
    const Size size = popoverContentSize();
    const double a = kArrowLength, border = kBorder;
    const double boxW = size.width + 2 * border, boxH = size.height + 2 * border;
    const Rect r = m_anchor;
    struct Option {
        uint32_t direction;
        bool fits;
    };
    // Listed in order of preference: the first permitted side with room wins. A direction names
    // where the arrow points, so up puts the box below the anchor. Only the room along the arrow's
    // axis is tested, as the clamps below handle the other axis.
    const Option options[] = {
        {UIPopoverArrowDirectionUp, RectGetMaxY(r) + a + boxH <= area.size.height},
        {UIPopoverArrowDirectionDown, RectGetMinY(r) - a - boxH >= 0},
        {UIPopoverArrowDirectionLeft, RectGetMaxX(r) + a + boxW <= area.size.width},
        {UIPopoverArrowDirectionRight, RectGetMinX(r) - a - boxW >= 0},
    };
    uint32_t chosen = 0;
    for (const Option& o : options)
        if ((m_directions & o.direction) && o.fits) {
            chosen = o.direction;
            break;
        }
    // With no room on any permitted side, the first permitted one is taken anyway, so the popover
    // still appears and the caller's mask is respected.
    if (!chosen)
        for (const Option& o : options)
            if (m_directions & o.direction) {
                chosen = o.direction;
                break;
            }
    m_arrow = chosen;
    auto* box = static_cast<UIPopoverBoxView*>(m_box.get());
    box->arrow = chosen;
    Rect frame;
    const bool vertical = chosen == UIPopoverArrowDirectionUp || chosen == UIPopoverArrowDirectionDown;
    if (vertical) {
        const double w = boxW, h = boxH + a;
        // Centred on the anchor, then kept 4 points inside the window. A box 200 wide over an
        // anchor centred at 300 in a window 320 wide wants x 200 and gets 116. The max keeps the
        // upper bound from falling below the lower one, which std::clamp requires, and a box wider
        // than the window then starts at 4.
        const double x = std::clamp(RectGetMidX(r) - w / 2, kPopoverEdge,
                                    std::max(kPopoverEdge, area.size.width - w - kPopoverEdge));
        // The height already includes the arrow, so the tip touches the anchor's edge.
        const double y = chosen == UIPopoverArrowDirectionUp ? RectGetMaxY(r) : RectGetMinY(r) - h;
        frame = RectMake(x, y, w, h);
        // The arrow still aims at the anchor's middle after the box has been shifted: with x 116
        // and the anchor centred at 300 it asks for 184. The margin is half the arrow's base plus
        // the corner radius of 8, which keeps the base on the straight part of the side.
        box->arrowAt = std::clamp(RectGetMidX(r) - x, a + 8, w - a - 8);
    } else {
        const double w = boxW + a, h = boxH;
        const double y = std::clamp(RectGetMidY(r) - h / 2, kPopoverEdge,
                                    std::max(kPopoverEdge, area.size.height - h - kPopoverEdge));
        const double x = chosen == UIPopoverArrowDirectionLeft ? RectGetMaxX(r) : RectGetMinX(r) - w;
        frame = RectMake(x, y, w, h);
        box->arrowAt = std::clamp(RectGetMidY(r) - y, a + 8, h - a - 8);
    }
    m_box->setFrame(frame);
    m_box->setNeedsDisplay();
    UIView* content = m_content->view();
    // Only left and up arrows take their strip before the body, so only they push the content
    // further in. For right and down the strip lies past the content.
    const double left = border + (chosen == UIPopoverArrowDirectionLeft ? a : 0);
    const double top = border + (chosen == UIPopoverArrowDirectionUp ? a : 0);
    content->setFrame(RectMake(left, top, size.width, size.height));
    content->setClipsToBounds(true);
    content->layer()->cornerRadius = 4;
    // Runs on every placement, so a view already in the box is not added again, while new content
    // is picked up here.
    if (content->superview() != m_box.get()) m_box->addSubview(Ref<UIView>(content));
}

// Finds the anchor's present place in the window. If the item has no view now, or the anchor view
// is gone or in another window, the last known rectangle is kept.
void UIPopoverController::refreshAnchor() {
    Ref<UIWindow> window = m_window.lock();
    if (!window) return;
    if (m_anchorItem) {
        if (UIView* view = UIViewForBarButtonItem(window.get(), m_anchorItem.get()))
            m_anchor = view->convertRectToView(view->bounds(), nullptr);
    } else if (Ref<UIView> view = m_anchorView.lock(); view && view->window() == window.get()) {
        m_anchor = view->convertRectToView(m_anchorRect, nullptr);
    }
}

void UIPopoverController::repositionPopover() {
    if (!m_visible) return;
    Ref<UIWindow> window = m_window.lock();
    // Changed only when it differs, since this runs from the backdrop's own layout and setting the
    // frame there each time could ask for yet another layout.
    if (window && m_backdrop && !(m_backdrop->frame() == window->bounds())) m_backdrop->setFrame(window->bounds());
    refreshAnchor();
    place();
}

Rect UIPopoverController::popoverFrame() const { return m_visible && m_box ? m_box->frame() : Rect{}; }

void UIPopoverController::outsideTapped() {
    if (!m_visible) return;
    // Holds the controller through both delegate calls, either of which might drop the last
    // outside reference to it.
    Ref<UIPopoverController> keep(this);
    // Without a delegate, or if it agrees, the popover goes. The did-dismiss call is made only on
    // this path: dismissPopoverAnimated called from code tells the delegate nothing.
    if (m_delegate && !m_delegate->popoverControllerShouldDismissPopover(this)) return;
    dismissPopoverAnimated(true);
    if (m_delegate) m_delegate->popoverControllerDidDismissPopover(this);
}

void UIPopoverController::dismissPopoverAnimated(bool) {
    if (!m_visible) return;
    Ref<UIPopoverController> keep(this);
    // Cleared first, so a second dismissal or a reposition arriving from the calls below returns
    // at once.
    m_visible = false;
    m_anchorItem = nullptr;
    // Frees the slot before the content hears that it is disappearing, so another popover can be
    // presented from that point on.
    if (shownPopover() == this) shownPopover() = nullptr;
    if (m_content) m_content->beginAppearanceTransition(false, false);
    // The views leave the window but are kept, with the content still inside the box, for the next
    // presentation.
    if (m_backdrop) m_backdrop->removeFromSuperview();
    if (m_box) m_box->removeFromSuperview();
    if (m_content) m_content->endAppearanceTransition();
}

}  // namespace tsr
