#include "platform/ui/UIView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <utility>

#include "platform/graphics/DrawingContext.h"
#include "platform/ui/UIAnimation.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

namespace tsr {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

Point pointAtInfinity() { return {float(kInfinity), float(kInfinity)}; }

// How far a layer's shadow reaches beyond the bounds on each side: its blur spreads about twice
// its radius.
Rect shadowExtent(const CALayer& layer, const Rect& bounds) {
    if (!(layer.shadowOpacity > 0) || !(layer.shadowColor.alpha > 0)) return {};
    const double spread = 2 * std::min(std::max(0.0, layer.shadowRadius), graphics::kMaximumShadowBlur) + 1;
    Rect shadow = bounds;
    shadow.origin.x += layer.shadowOffset.width;
    shadow.origin.y += layer.shadowOffset.height;
    return RectInset(shadow, -spread, -spread);
}

// Window compositor: kept shadowed layers. While a host composes a window on this thread,
// the clips the views around a shadowed one set, as one rectangle in base space: what a kept
// layer holds is cut there, as a group drawn fresh under them is. Not exact once a clip is
// rounded or turned: no layer is kept below it.
struct KeptLayerScope {
    bool active = false;
    bool exact = true;
    Rect baseClip;
};
thread_local KeptLayerScope t_keptLayerScope;
// False while the context's clip is not the rectangle the limit says, whole pixels of it: under a
// rounded or turned clip an edge pixel is painted in part by every view there, so what lies under
// an opaque view still blends into it.
thread_local bool t_clipIsLimitRectangle = true;
// Set when a layer's sublayer was drawn: a sublayer's drawing says nothing when it changes.
thread_local bool t_keptLayerDrewSublayer = false;

// The views holding kept layers, least recently used first out when they hold too much.
constexpr size_t kKeptLayerBudget = size_t(128) << 20;
// The placements a faded view without a shadow keeps drawings for. A copy carried under a finger
// moving by a third of a point lands on three fractions of a pixel by turns: each drawing made
// at one serves every later move that returns to it.
constexpr size_t kCarriedPlacements = 3;
struct KeptLayerRegistry {
    std::mutex lock;
    std::vector<std::pair<UIView*, size_t>> views;
    size_t bytes = 0;
};
KeptLayerRegistry& keptLayerRegistry() {
    static KeptLayerRegistry registry;
    return registry;
}

// drawRect starts from the platform's defaults, whatever was drawn before it.
void resetDrawingState(graphics::Context* context) {
    context->setFillColor(graphics::Color::blackColor());
    context->setStrokeColor(graphics::Color::blackColor());
    context->setLineWidth(1);
}

}  // namespace

// What a kept layer was drawn from: anything here changed draws it again.
struct UIView::KeptLayer {
    Ref<graphics::ShadowedDrawing> drawing;
    uint64_t version = 0;
    Rect bounds;
    graphics::Color background, border;
    double cornerRadius = 0, borderWidth = 0;
    bool masksToBounds = false, clipsToBounds = false;
    Size tile;
    uint64_t lastUse = 0;
    // Where a note was composed (the transform in force): an opaque rectangle's is made only when
    // composed again where what it holds can be placed, a whole number of pixels away.
    Transform placed;
    // A faded view without a shadow, beside its drawing: those kept at other fractions of a pixel,
    // the most recently drawn from first, and the placements noted since that hold none yet.
    std::vector<Ref<graphics::ShadowedDrawing>> others;
    std::vector<Transform> notes;

    static KeptLayer of(const UIView& view) {
        const CALayer& layer = *view.m_layer;
        KeptLayer key;
        key.version = view.m_contentVersion;
        key.bounds = view.m_shown.bounds;
        key.background = layer.backgroundColor;
        key.border = layer.borderColor;
        key.cornerRadius = layer.cornerRadius;
        key.borderWidth = layer.borderWidth;
        key.masksToBounds = layer.masksToBounds;
        key.clipsToBounds = view.m_clipsToBounds;
        key.tile = view.tiledLayerTileSize();
        return key;
    }
    bool sameAs(const KeptLayer& other) const {
        return version == other.version && bounds == other.bounds && background == other.background &&
               border == other.border && cornerRadius == other.cornerRadius && borderWidth == other.borderWidth &&
               masksToBounds == other.masksToBounds && clipsToBounds == other.clipsToBounds && tile == other.tile;
    }
};

void UIViewLayer::renderInContext(graphics::Context* context) {
    if (!context || !m_view) return;
    // Everything the view and its subviews cover, however far out.
    m_view->drawHierarchyInContext(context, RectMake(-1e9, -1e9, 2e9, 2e9));
}

UIView::UIView() { initCommon(); }

UIView::UIView(const Rect& frame) {
    initCommon();
    setFrame(frame);
}

void UIView::initCommon() {
    m_layer = make<UIViewLayer>(this);
    // The layer's own drawing defaults suit a view: no shadow until one is asked for.
    m_shown = m_model;
}

UIView::~UIView() {
    dropKeptLayer();
    m_layer->viewGone();
    for (const Ref<UIView>& child : m_subviews) child->m_superview = nullptr;
    for (const Ref<UIGestureRecognizer>& recognizer : m_recognizers) recognizer->setView(nullptr);
}

// --- geometry ----------------------------------------------------------------

Transform UIView::toSuperview(const Presentation& p) const {
    const double w = p.bounds.size.width, h = p.bounds.size.height;
    if (TransformIsIdentity(p.transform))
        return Transform::translation(p.center.x - p.bounds.origin.x - w / 2, p.center.y - p.bounds.origin.y - h / 2);
    return Transform::translation(-p.bounds.origin.x - w / 2, -p.bounds.origin.y - h / 2)
        .concat(p.transform)
        .concat(Transform::translation(p.center.x, p.center.y));
}

Transform UIView::transformToSuperview() const { return toSuperview(m_model); }
Transform UIView::shownTransformToSuperview() const { return toSuperview(m_shown); }

Transform UIView::transformToScreen() const {
    Transform t;
    for (const UIView* v = this; v; v = v->m_superview) t = t.concat(v->transformToSuperview());
    return t;
}

Rect UIView::frame() const { return RectApplyTransform(m_model.bounds, transformToSuperview()); }

void UIView::appendAccessibilityParts(std::vector<AccessibilityPart>& parts) const {
    if (String* label = accessibilityLabel(); label && label->length()) parts.push_back({Ref<String>(label), bounds()});
}

Rect UIView::presentationFrame() const { return RectApplyTransform(m_shown.bounds, shownTransformToSuperview()); }

void UIView::setFrame(const Rect& frame) {
    const Rect f = RectStandardize(frame);
    if (!std::isfinite(f.origin.x) || !std::isfinite(f.origin.y) || !std::isfinite(f.size.width) ||
        !std::isfinite(f.size.height))
        return;
    Rect b = m_model.bounds;
    b.size = f.size;
    // Centre first: setBounds resizes the subviews, which may read the frame. A frame set again as
    // it stands changes nothing, as the centre and bounds setters do not, so that a layout pass
    // does not cut short an animation already moving the view to it.
    const Point center{float(RectGetMidX(f)), float(RectGetMidY(f))};
    if (!(center == m_model.center)) {
        m_model.center = center;
        UIViewAnimator::shared().modelChanged(this, UIViewAnimator::Center);
    }
    setBounds(b);
    m_layer->frame = this->frame();
}

void UIView::setBounds(const Rect& bounds) {
    const Rect b = RectStandardize(bounds);
    if (!std::isfinite(b.origin.x) || !std::isfinite(b.origin.y) || !std::isfinite(b.size.width) ||
        !std::isfinite(b.size.height))
        return;
    if (b == m_model.bounds) return;
    const Size old = m_model.bounds.size;
    m_model.bounds = b;
    UIViewAnimator::shared().modelChanged(this, UIViewAnimator::Bounds);
    m_layer->frame = frame();
    if (!(old == b.size)) {
        if (m_autoresizesSubviews) resizeSubviews(old);
        setNeedsLayout();
        boundsSizeChanged(old);
    }
}

void UIView::setCenter(Point center) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || center == m_model.center) return;
    m_model.center = center;
    UIViewAnimator::shared().modelChanged(this, UIViewAnimator::Center);
    m_layer->frame = frame();
}

void UIView::setTransform(const Transform& transform) {
    if (!transform.isFinite() || transform == m_model.transform) return;
    m_model.transform = transform;
    UIViewAnimator::shared().modelChanged(this, UIViewAnimator::TransformValue);
    m_layer->frame = frame();
}

void UIView::setAlpha(double alpha) {
    if (std::isnan(alpha)) return;
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == m_model.alpha) return;
    m_model.alpha = alpha;
    UIViewAnimator::shared().modelChanged(this, UIViewAnimator::Alpha);
    m_layer->opacity = alpha;
}

void UIView::setPresentation(const Presentation& shown) {
    if (shown == m_shown) return;
    // A scroll: only the bounds' origin moves, so the content moves under a frame that stays.
    // The window's host may move what it drew rather than draw it all again; the view covers
    // what it covered before, so the damage it would take is the same either way.
    const bool clips = m_clipsToBounds || m_layer->masksToBounds;
    if (m_window && this != m_window && clips && shown.center == m_shown.center &&
        shown.transform == m_shown.transform && shown.alpha == m_shown.alpha &&
        shown.bounds.size == m_shown.bounds.size) {
        const Point before = m_shown.bounds.origin;
        noteContentChanged();
        m_shown = shown;
        m_window->noteContentMove(this, before, shown.bounds.origin);
        return;
    }
    // A window onto its superview's content that moves along as that content scrolls under it:
    // it stays where it shows, and its pixels went with the content's.
    if (m_drawsScrolledContent && m_window && m_superview && this != m_window && shown.bounds == m_shown.bounds &&
        shown.transform == m_shown.transform && shown.alpha == m_shown.alpha && shown.transform == Transform{} &&
        m_window->hasContentMove(m_superview)) {
        const float byX = m_shown.center.x - shown.center.x, byY = m_shown.center.y - shown.center.y;
        noteContentChanged();
        m_shown = shown;
        notePlacementChanged();
        for (const Ref<UIView>& child : m_subviews) {
            if (child->m_hidden) continue;
            const Rect covered = child->coveredRectInSuperview();
            damageWindowRect(covered);
            damageWindowRect(
                RectMake(covered.origin.x + byX, covered.origin.y + byY, covered.size.width, covered.size.height));
        }
        return;
    }
    damageShownArea();
    m_shown = shown;
    damageShownArea();
}

// The platform shares a superview's change of size among the flexible margins and sides of each
// subview in proportion to their sizes.
void UIView::resizeSubviews(Size old) {
    const double dw = double(m_model.bounds.size.width) - old.width;
    const double dh = double(m_model.bounds.size.height) - old.height;
    const auto share = [](double delta, double oldTotal, double parts[3], const bool flexible[3]) {
        double flexibleSum = 0;
        int count = 0;
        for (int i = 0; i < 3; ++i)
            if (flexible[i]) flexibleSum += std::max(0.0, parts[i]), ++count;
        if (!count) return;
        (void)oldTotal;
        for (int i = 0; i < 3; ++i) {
            if (!flexible[i]) continue;
            parts[i] += flexibleSum > 0 ? delta * std::max(0.0, parts[i]) / flexibleSum : delta / count;
        }
    };
    for (const Ref<UIView>& child : std::vector<Ref<UIView>>(m_subviews)) {
        const uint32_t mask = child->m_autoresizingMask;
        if (mask == UIViewAutoresizingNone) continue;
        const Rect f = child->frame();
        double h[3] = {f.origin.x, f.size.width, old.width - f.origin.x - f.size.width};
        const bool hf[3] = {bool(mask & UIViewAutoresizingFlexibleLeftMargin),
                            bool(mask & UIViewAutoresizingFlexibleWidth),
                            bool(mask & UIViewAutoresizingFlexibleRightMargin)};
        double v[3] = {f.origin.y, f.size.height, old.height - f.origin.y - f.size.height};
        const bool vf[3] = {bool(mask & UIViewAutoresizingFlexibleTopMargin),
                            bool(mask & UIViewAutoresizingFlexibleHeight),
                            bool(mask & UIViewAutoresizingFlexibleBottomMargin)};
        if (dw != 0) share(dw, old.width, h, hf);
        if (dh != 0) share(dh, old.height, v, vf);
        child->setFrame(RectMake(h[0], v[0], std::max(0.0, h[1]), std::max(0.0, v[1])));
    }
}

// --- the tree -----------------------------------------------------------------

bool UIView::isDescendantOfView(const UIView* view) const {
    for (const UIView* v = this; v; v = v->m_superview)
        if (v == view) return true;
    return false;
}

bool UIView::canAdopt(const UIView* view) const {
    // A view added to itself or below itself would make the tree a cycle.
    return view && !isDescendantOfView(view) && !dynamic_cast<const UIWindow*>(view);
}

UIWindow* UIView::window() const { return m_window; }

void UIView::setWindowRecursively(UIWindow* window) {
    if (m_window == window) return;
    willMoveToWindow(window);
    // What was kept for the old window's host is no use to another.
    dropKeptLayer();
    // A view leaving its window leaves its first-responder status behind.
    if (!window && isFirstResponder()) resignFirstResponder();
    m_window = window;
    for (const Ref<UIView>& child : std::vector<Ref<UIView>>(m_subviews)) child->setWindowRecursively(window);
    didMoveToWindow();
}

void UIView::detachFromSuperview() {
    UIView* parent = m_superview;
    if (!parent) return;
    damageShownArea();
    parent->willRemoveSubview(this);
    Ref<UIView> self(this);
    auto& siblings = parent->m_subviews;
    siblings.erase(
        std::remove_if(siblings.begin(), siblings.end(), [&](const Ref<UIView>& v) { return v.get() == this; }),
        siblings.end());
    parent->noteSubviewChanged(nullptr);
    m_superview = nullptr;
}

void UIView::attach(Ref<UIView> view, size_t index) {
    UIWindow* newWindow = window();
    if (dynamic_cast<UIWindow*>(this)) newWindow = static_cast<UIWindow*>(this);
    view->willMoveToSuperview(this);
    if (view->m_superview == this) {
        // A move within the same superview: its place changes, nothing else.
        const auto at =
            std::find_if(m_subviews.begin(), m_subviews.end(), [&](const Ref<UIView>& v) { return v == view; });
        const size_t old = size_t(at - m_subviews.begin());
        m_subviews.erase(at);
        if (index > old) --index;
        m_subviews.insert(m_subviews.begin() + std::min(index, m_subviews.size()), view);
        noteSubviewChanged(nullptr);
        view->damageShownArea();
        view->didMoveToSuperview();
        return;
    }
    view->detachFromSuperview();
    m_subviews.insert(m_subviews.begin() + std::min(index, m_subviews.size()), view);
    view->m_superview = this;
    noteSubviewChanged(nullptr);
    view->setWindowRecursively(newWindow);
    didAddSubview(view.get());
    view->didMoveToSuperview();
    view->damageShownArea();
    setNeedsLayout();
}

bool UIView::addSubview(Ref<UIView> view) {
    if (!canAdopt(view.get())) return false;
    attach(std::move(view), m_subviews.size());
    return true;
}

bool UIView::insertSubviewAtIndex(Ref<UIView> view, size_t index) {
    if (!canAdopt(view.get())) return false;
    attach(std::move(view), index);
    return true;
}

bool UIView::insertSubviewAboveSubview(Ref<UIView> view, UIView* sibling) {
    if (!canAdopt(view.get())) return false;
    const auto at =
        std::find_if(m_subviews.begin(), m_subviews.end(), [&](const Ref<UIView>& v) { return v.get() == sibling; });
    attach(std::move(view), at == m_subviews.end() ? m_subviews.size() : size_t(at - m_subviews.begin()) + 1);
    return true;
}

bool UIView::insertSubviewBelowSubview(Ref<UIView> view, UIView* sibling) {
    if (!canAdopt(view.get())) return false;
    const auto at =
        std::find_if(m_subviews.begin(), m_subviews.end(), [&](const Ref<UIView>& v) { return v.get() == sibling; });
    attach(std::move(view), at == m_subviews.end() ? m_subviews.size() : size_t(at - m_subviews.begin()));
    return true;
}

void UIView::bringSubviewToFront(UIView* view) {
    if (view && view->m_superview == this) attach(Ref<UIView>(view), m_subviews.size());
}

void UIView::sendSubviewToBack(UIView* view) {
    if (view && view->m_superview == this) attach(Ref<UIView>(view), 0);
}

void UIView::exchangeSubviewAtIndex(size_t index1, size_t index2) {
    if (index1 >= m_subviews.size() || index2 >= m_subviews.size() || index1 == index2) return;
    std::swap(m_subviews[index1], m_subviews[index2]);
    noteSubviewChanged(nullptr);
    m_subviews[index1]->damageShownArea();
    m_subviews[index2]->damageShownArea();
}

void UIView::removeFromSuperview() {
    if (!m_superview) return;
    Ref<UIView> self(this);
    willMoveToSuperview(nullptr);
    detachFromSuperview();
    setWindowRecursively(nullptr);
    didMoveToSuperview();
}

UIView* UIView::viewWithTag(int32_t tag) {
    if (m_tag == tag) return this;
    for (const Ref<UIView>& child : m_subviews)
        if (UIView* found = child->viewWithTag(tag)) return found;
    return nullptr;
}

// --- appearance ----------------------------------------------------------------

void UIView::setHidden(bool hidden) {
    if (hidden == m_hidden) return;
    m_hidden = hidden;
    m_layer->hidden = hidden;
    damageShownArea();
    if (hidden && isFirstResponder()) resignFirstResponder();
}

void UIView::setBackgroundColor(Ref<UIColor> color) {
    m_backgroundColor = std::move(color);
    m_layer->backgroundColor = m_backgroundColor ? m_backgroundColor->color() : graphics::Color::clearColor();
    damageShownArea();
}

void UIView::setClipsToBounds(bool clips) {
    if (clips == m_clipsToBounds) return;
    damageShownArea();
    m_clipsToBounds = clips;
    m_layer->masksToBounds = clips;
    damageShownArea();
}

// --- layout ----------------------------------------------------------------------

void UIView::setNeedsLayout() {
    m_needsLayout = true;
    if (m_window) m_window->noteNeedsLayout();
}

void UIView::layoutIfNeeded() {
    Ref<UIView> self(this);
    if (m_needsLayout) {
        m_needsLayout = false;
        // A controller's own view tells its controller before it lays itself out, as the platform's
        // do; a container's view tells its owner after too (UIContainerViewController).
        if (m_viewController && m_viewController->isViewLoaded() && m_viewController->view() == this) {
            Ref<UIViewController> controller(m_viewController);
            controller->viewWillLayoutSubviews();
        }
        layoutSubviews();
    }
    for (const Ref<UIView>& child : std::vector<Ref<UIView>>(m_subviews))
        if (child->m_superview == this) child->layoutIfNeeded();
}

Size UIView::sizeThatFits(Size) const { return m_model.bounds.size; }

void UIView::sizeToFit() {
    const Rect f = frame();
    const Size s = sizeThatFits(f.size);
    setFrame({f.origin, s});
}

// --- drawing -----------------------------------------------------------------------

void UIView::drawRect(const Rect&, graphics::Context*) {}

void UIView::setNeedsDisplay() {
    // All the view shows, its shadow included: a change of its layer's fields shows after this.
    m_dirty = m_model.bounds;
    m_needsDisplay = true;
    noteContentChanged();
    damageShownArea();
}

void UIView::setNeedsDisplayInRect(const Rect& rect) {
    const Rect r = RectIntersection(RectStandardize(rect), m_model.bounds);
    m_dirty = m_needsDisplay ? RectUnion(m_dirty, r) : r;
    m_needsDisplay = true;
    if (!RectIsEmpty(r)) damageWindowRect(r);
}

Rect UIView::coveredRect(const Presentation& shown) const {
    const CALayer& layer = *m_layer;
    const bool clips = m_clipsToBounds || layer.masksToBounds;
    const bool ownOnly = clips || (m_subviews.empty() && layer.sublayers().empty());
    const bool holds = ownOnly && &shown == &m_shown;
    if (holds && m_covered.held && m_covered.shown == shown && m_covered.shadowOpacity == layer.shadowOpacity &&
        m_covered.shadowRadius == layer.shadowRadius && m_covered.shadowColourAlpha == layer.shadowColor.alpha &&
        m_covered.shadowOffset == layer.shadowOffset)
        return m_covered.covered;
    Rect own = shown.bounds;
    if (layer.shadowOpacity > 0) own = RectUnion(own, shadowExtent(layer, shown.bounds));
    if (!ownOnly) {
        for (const Ref<UIView>& child : m_subviews)
            if (!child->m_hidden) own = RectUnion(own, child->coveredRectInSuperview());
        for (const Ref<CALayer>& sublayer : layer.sublayers()) own = RectUnion(own, sublayer->frame);
    }
    const Rect covered = RectApplyTransform(own, toSuperview(shown));
    if (holds)
        m_covered = {
            shown, layer.shadowOpacity, layer.shadowRadius, layer.shadowColor.alpha, layer.shadowOffset, covered, true};
    return covered;
}

Rect UIView::coveredRectInSuperview() const { return coveredRect(m_shown); }

bool UIView::subviewsThatMayMeet(const Rect&, std::vector<uint32_t>&) const { return false; }

UIView::SubviewChanges UIView::takeSubviewChanges() { return std::exchange(m_subviewChanges, {}); }

void UIView::noteSubviewChanged(const UIView* child) {
    ++m_subviewPlacementVersion;
    SubviewChanges& changes = m_subviewChanges;
    if (changes.all) return;
    // A few named subviews are looked at again one by one; more, or a change of the list, and
    // all of them are.
    if (!child || changes.changed.size() >= 8) {
        changes.all = true;
        changes.changed.clear();
    } else if (std::find(changes.changed.begin(), changes.changed.end(), child) == changes.changed.end()) {
        changes.changed.push_back(child);
    }
}

void UIView::notePlacementChanged() {
    // A view that does not clip covers what its subviews cover: its own region changes with theirs.
    for (UIView* v = this; v->m_superview; v = v->m_superview) {
        v->m_superview->noteSubviewChanged(v);
        if (v->m_superview->m_clipsToBounds || v->m_superview->m_layer->masksToBounds) break;
    }
}

bool UIView::opaqueRectInWindow(Rect& inWindow) const {
    if (!m_window || m_hidden || m_shown.alpha < 1 || !(m_layer->cornerRadius >= 0) || !paintsBoundsOpaque())
        return false;
    // Rounded corners leave the bounds' corners unpainted; the bounds inset by the radius on every
    // side are painted all the same (a popover's or a card's middle, where its text changes).
    const double radius = m_layer->cornerRadius;
    Rect r = RectInset(m_shown.bounds, radius, radius);
    if (RectIsEmpty(r)) return false;
    for (const UIView* v = this; v && v != m_window; v = v->m_superview) {
        if (v->m_hidden) return false;
        const Transform t = v->shownTransformToSuperview();
        // A turned or sheared view's bounding box holds corners it does not paint.
        if (t.b != 0 || t.c != 0) return false;
        r = RectApplyTransform(r, t);
    }
    inWindow = r;
    return !RectIsEmpty(r);
}

void UIView::damageWindowRect(const Rect& inView) {
    noteContentChanged();
    if (!m_window) return;
    Rect r = inView;
    for (const UIView* v = this; v && v != m_window; v = v->m_superview) {
        if (v->m_hidden) return;
        r = RectApplyTransform(r, v->shownTransformToSuperview());
    }
    m_window->addDamage(r);
}

void UIView::damageShownArea() {
    // Whatever damages where the view is shown may have moved it or changed what it covers.
    notePlacementChanged();
    if (!m_window) return;
    if (this == m_window) {
        noteContentChanged();
        m_window->addDamage(m_shown.bounds);
        return;
    }
    if (m_superview) m_superview->damageWindowRect(coveredRect(m_shown));
}

void UIView::drawHierarchyInContext(graphics::Context* context, const Rect& limit) {
    if (!context) return;
    composeContent(context, limit);
}

void UIView::composeInSuperview(graphics::Context* context, const Rect& limit) {
    // The superview has culled this view against the limit.
    if (m_hidden || !(m_shown.alpha > 0)) return;
    const Transform t = shownTransformToSuperview();
    // A view flattened by its transform covers nothing.
    const std::optional<Transform> back = TransformInvert(t);
    if (!back) return;
    context->saveGState();
    context->concatCTM(t);
    composeContent(context, RectApplyTransform(limit, *back));
    context->restoreGState();
}

void UIView::composeContent(graphics::Context* context, const Rect& limit) {
    if (m_hidden || !(m_shown.alpha > 0)) return;
    const CALayer& layer = *m_layer;
    const bool shadowed = layer.shadowOpacity > 0 && layer.shadowColor.alpha > 0;
    if (shadowed && m_window) m_window->noteShadowedView(this);
    // A shadow lies under its view: where the region lies on the view's own opaque background
    // (square corners, the view not faded), none of it shows, and drawing there straight into
    // the context gives the pixels the shadowed group gives. When the region crosses only the
    // view's left and right edges (a redrawn band of a page), the group is made only for a strip
    // at each edge, wide enough inward that every pixel the shadow reaches outside the view
    // comes from the same drawing as before; the plain part is drawn over the strips' insides.
    const Rect bounds = m_shown.bounds;
    const Rect inner = RectInset(bounds, 1, 1);
    // What was kept is composited under any region: the cheapest and the same pixels as
    // drawing all of it (drawing only a part cuts antialiased edges a little differently).
    const bool keptStill = shadowed && m_kept && m_kept->drawing && t_keptLayerScope.active && t_keptLayerScope.exact &&
                           m_kept->sameAs(KeptLayer::of(*this));
    // The rectangle test walks the subviews, so it comes after the cheap ones.
    if (!shadowed || keptStill || !(m_shown.alpha >= 1) || layer.cornerRadius != 0 ||
        RectGetMinY(limit) < RectGetMinY(inner) || RectGetMaxY(limit) > RectGetMaxY(inner) ||
        RectGetMaxX(limit) <= RectGetMinX(inner) || RectGetMinX(limit) >= RectGetMaxX(inner) || !paintsBoundsOpaque() ||
        castsRectangleShadow()) {
        composeLayer(context, limit, shadowed);
        return;
    }
    // How far inward from an edge the shadow outside it takes what casts it, in the view's points.
    const Transform& ctm = context->getCTM();
    const double scale = std::max(1e-3, std::sqrt(std::fabs(ctm.determinant())));
    const double reach = graphics::ShadowBlurReach(layer.shadowRadius * scale) / scale +
                         std::fabs(layer.shadowOffset.width) + std::fabs(layer.shadowOffset.height) + 2;
    // The strips' groups are cut by the region: nothing under them is kept or drawn from what
    // was kept, which holds all of its view. Drawn afresh here, the view lets what it kept go,
    // so that no part of it shows an older drawing than another.
    dropKeptLayer();
    const KeptLayerScope scope = t_keptLayerScope;
    t_keptLayerScope.active = false;
    const auto part = [&](const Rect& region, bool withShadow) {
        context->saveGState();
        context->clipToRect(region);
        composeLayer(context, region, withShadow, false);
        context->restoreGState();
    };
    const double x0 = RectGetMinX(limit), x1 = RectGetMaxX(limit);
    const double y0 = RectGetMinY(limit), height = limit.size.height;
    if (x0 < RectGetMinX(inner)) part(RectMake(x0, y0, std::min(x1, RectGetMinX(inner) + reach) - x0, height), true);
    if (x1 > RectGetMaxX(inner)) {
        const double from = std::max(x0, RectGetMaxX(inner) - reach);
        part(RectMake(from, y0, x1 - from, height), true);
    }
    part(RectIntersection(limit, inner), false);
    t_keptLayerScope = scope;
}

void UIView::composeLayer(graphics::Context* context, const Rect& limit, bool shadowed, bool mayKeep) {
    const CALayer& layer = *m_layer;
    const Rect bounds = m_shown.bounds;
    const bool grouped = shadowed || m_shown.alpha < 1;
    // Only a group needs a state of its own here: the colours and line set below are set again
    // by whoever draws next, and drawRect starts from the defaults in a state of its own.
    if (grouped) {
        context->saveGState();
        if (shadowed) {
            // The shadow's offset and blur are in the layer's points; the context takes them in
            // its base space, which the transform in force maps the view's points to.
            const Transform& ctm = context->getCTM();
            const double w = layer.shadowOffset.width, h = layer.shadowOffset.height;
            const Size offset{float(ctm.a * w + ctm.c * h), float(ctm.b * w + ctm.d * h)};
            const double scale = std::sqrt(std::fabs(ctm.determinant()));
            graphics::Color colour = layer.shadowColor;
            colour.alpha *= std::clamp(layer.shadowOpacity, 0.0, 1.0);
            context->setShadowWithColor(offset, layer.shadowRadius * scale, colour);
        }
        context->setAlpha(m_shown.alpha);
        // A faded view without a shadow is kept too: its group, composited at its alpha, is the
        // same pixels as a kept drawing of it composited at that alpha, and a view carried faded
        // over others (a dragged copy) is composed many times where it stands.
        if (mayKeep && t_keptLayerScope.active && t_keptLayerScope.exact &&
            composeKeptLayer(context, shadowed && limitLeavesOutShadowedDrawing(context, limit), shadowed)) {
            context->restoreGState();
            return;
        }
        // An opaque rectangle's shadow is made from its edges, under any region; the layer,
        // opaque where it hides the shadow, is then drawn straight over it, as its group would be.
        if (shadowed && castsRectangleShadow() && context->drawShadowOfOpaqueRect(bounds)) {
            context->setShadowWithColor({0, 0}, 0, graphics::Color::clearColor());
            composeLayerBody(context, limit);
            context->restoreGState();
            return;
        }
        // A faded view's group, made afresh, is cleared and composited only over the pixels a
        // kept drawing of it would hold: a copy carried over a strip otherwise pays for all the
        // region its move damages, the strip's width and both its places, twice over.
        if (!shadowed && mayKeep && t_keptLayerScope.active && t_keptLayerScope.exact)
            context->beginTransparencyLayerWithin(drawnExtent());
        else context->beginTransparencyLayer();
    }
    composeLayerBody(context, limit);
    if (grouped) {
        context->endTransparencyLayer();
        context->restoreGState();
    }
}

bool UIView::paintsOpaquelyOver(const Rect& region) const {
    const CALayer& layer = *m_layer;
    if (m_hidden || !(m_shown.alpha >= 1) || !(layer.backgroundColor.alpha >= 1) || layer.cornerRadius != 0)
        return false;
    const Transform t = shownTransformToSuperview();
    if (t.b != 0 || t.c != 0 || t.a == 0 || t.d == 0) return false;
    return RectContainsRect(RectApplyTransform(m_shown.bounds, t), region);
}

void UIView::composeLayerBody(graphics::Context* context, const Rect& limit) {
    const CALayer& layer = *m_layer;
    const Rect bounds = m_shown.bounds;
    const double radius = layer.cornerRadius;
    const bool clips = m_clipsToBounds || layer.masksToBounds;
    Rect inner = clips ? RectIntersection(limit, bounds) : limit;
    // A subview whose opaque background covers all this view can show here hides what this view
    // and the subviews below it would paint: they are left out, their pixels all painted over.
    // Only where the clip, this view's own included, is whole pixels of that rectangle, so that
    // every pixel it lets through is painted whole by that subview.
    size_t firstShownChild = 0;
    bool hiddenUnderChild = false;
    // A view of many subviews may tell which of them can meet the region, without testing each:
    // the others are left out of both walks below (a subview painting over all of the region
    // meets it).
    std::vector<uint32_t> meeting;
    const bool told = m_subviews.size() >= kManySubviews && !RectIsEmpty(inner) && subviewsThatMayMeet(inner, meeting);
    const uint64_t placedVersion = m_subviewPlacementVersion;
    if (t_clipIsLimitRectangle && !(clips && radius > 0) && !m_subviews.empty() && !RectIsEmpty(inner)) {
        const Transform& ctm = context->getCTM();
        const Rect device = RectApplyTransform(inner, ctm);
        const auto whole = [](double v) { return std::fabs(v - std::round(v)) < 1e-6; };
        if (ctm.b == 0 && ctm.c == 0 && whole(RectGetMinX(device)) && whole(RectGetMinY(device)) &&
            whole(RectGetMaxX(device)) && whole(RectGetMaxY(device))) {
            for (size_t k = told ? meeting.size() : m_subviews.size(); k-- > 0;) {
                const size_t i = told ? meeting[k] : k;
                if (i < m_subviews.size() && m_subviews[i]->paintsOpaquelyOver(inner)) {
                    firstShownChild = i, hiddenUnderChild = true;
                    break;
                }
            }
        }
    }
    if (!hiddenUnderChild && layer.backgroundColor.alpha > 0) {
        context->setFillColor(layer.backgroundColor);
        AddLayerShape(context, bounds, radius);
        context->fillPath();
    }
    const Rect drawn = RectIntersection(limit, bounds);
    if (!hiddenUnderChild && !RectIsEmpty(drawn)) {
        context->saveGState();
        // What a view draws stays within its bounds, as its layer's picture does.
        if (radius > 0 && layer.masksToBounds) {
            AddLayerShape(context, bounds, radius);
            context->clip();
        } else {
            context->clipToRect(bounds);
        }
        graphics::PushContext(context);
        const Size tile = tiledLayerTileSize();
        if (tile.width > 0 && tile.height > 0) {
            // The tiles from the bounds' origin that the region touches, each on its own.
            const double x0 = bounds.origin.x, y0 = bounds.origin.y;
            for (double ty = std::floor((RectGetMinY(drawn) - y0) / tile.height);
                 y0 + ty * tile.height < RectGetMaxY(drawn); ++ty)
                for (double tx = std::floor((RectGetMinX(drawn) - x0) / tile.width);
                     x0 + tx * tile.width < RectGetMaxX(drawn); ++tx) {
                    const Rect piece = RectIntersection(
                        RectMake(x0 + tx * tile.width, y0 + ty * tile.height, tile.width, tile.height), bounds);
                    if (RectIsEmpty(piece)) continue;
                    context->saveGState();
                    context->clipToRect(piece);
                    resetDrawingState(context);
                    drawRect(piece, context);
                    context->restoreGState();
                }
        } else {
            resetDrawingState(context);
            drawRect(drawn, context);
        }
        graphics::PopContext();
        context->restoreGState();
    }
    m_needsDisplay = false;
    m_dirty = {};
    const KeptLayerScope scope = t_keptLayerScope;
    const bool clipWasLimitRectangle = t_clipIsLimitRectangle;
    if (clips) {
        context->saveGState();
        AddLayerShape(context, bounds, radius);
        context->clip();
        const Transform& ctm = context->getCTM();
        const bool roundOrTurned = radius > 0 || ctm.b != 0 || ctm.c != 0;
        if (roundOrTurned) t_clipIsLimitRectangle = false;
        if (t_keptLayerScope.active) {
            if (roundOrTurned) t_keptLayerScope.exact = false;
            else
                t_keptLayerScope.baseClip =
                    RectIntersection(t_keptLayerScope.baseClip, RectApplyTransform(bounds, ctm));
        }
    }
    if (!RectIsEmpty(inner)) {
        // By index, each child held while it draws: a drawRect that changes the tree changes
        // what is drawn next, never what is being drawn.
        for (size_t i = 0; !hiddenUnderChild && i < layer.sublayers().size(); ++i) {
            Ref<CALayer> sublayer = layer.sublayers()[i];
            if (RectIntersectsRect(sublayer->frame, inner)) {
                t_keptLayerDrewSublayer = true;
                sublayer->renderInContext(context);
            }
        }
        const auto compose = [&](size_t i) {
            UIView* child = m_subviews[i].get();
            if (child->m_hidden || !RectIntersectsRect(child->coveredRect(child->m_shown), inner)) return;
            Ref<UIView> held(child);
            child->composeInSuperview(context, inner);
        };
        size_t next = firstShownChild;
        if (told) {
            // Until a drawing moves a subview or changes the list: then the rest are tested one by one.
            for (size_t k = 0; k < meeting.size() && m_subviewPlacementVersion == placedVersion; ++k) {
                if (meeting[k] < next) continue;
                if (meeting[k] >= m_subviews.size()) break;
                compose(meeting[k]);
                next = size_t(meeting[k]) + 1;
            }
        }
        if (!told || m_subviewPlacementVersion != placedVersion)
            for (size_t i = next; i < m_subviews.size(); ++i) compose(i);
    }
    if (clips) context->restoreGState();
    t_keptLayerScope = scope;
    t_clipIsLimitRectangle = clipWasLimitRectangle;
    if (layer.borderWidth > 0 && layer.borderColor.alpha > 0) {
        // The border lies inside the bounds, over the content and the subviews.
        const double half = layer.borderWidth / 2;
        context->setStrokeColor(layer.borderColor);
        context->setLineWidth(layer.borderWidth);
        AddLayerShape(context, RectInset(bounds, half, half), std::max(0.0, radius - half));
        context->strokePath();
    }
}

// --- kept shadowed layers ---------------------------------------------------------------

void UIView::noteContentChanged() {
    for (UIView* v = this; v; v = v->m_superview) ++v->m_contentVersion;
}

Rect UIView::drawnExtent() const {
    Rect own = m_shown.bounds;
    if (!(m_clipsToBounds || m_layer->masksToBounds)) {
        for (const Ref<UIView>& child : m_subviews)
            if (!child->m_hidden) own = RectUnion(own, child->coveredRectInSuperview());
        for (const Ref<CALayer>& sublayer : m_layer->sublayers()) own = RectUnion(own, sublayer->frame);
    }
    return own;
}

bool UIView::paintsBoundsOpaque() const { return m_layer->backgroundColor.alpha >= 1; }

bool UIView::castsRectangleShadow() const {
    const CALayer& layer = *m_layer;
    if (!(layer.shadowOpacity > 0) || !(layer.shadowColor.alpha > 0) || !(m_shown.alpha >= 1) ||
        layer.cornerRadius != 0 || (layer.borderWidth > 0 && layer.borderColor.alpha > 0) || !paintsBoundsOpaque())
        return false;
    // A sublayer or subview reaching past the bounds casts a shadow of its own shape there.
    return RectContainsRect(m_shown.bounds, drawnExtent());
}

void UIView::drawHierarchyKeepingLayers(graphics::Context* context, const Rect& limit) {
    if (!context) return;
    const KeptLayerScope saved = t_keptLayerScope;
    Rect surface;
    t_keptLayerScope = {context->backend()->isPixelSurface() && context->backend()->pictureBounds(surface), true,
                        surface};
    composeContent(context, limit);
    t_keptLayerScope = saved;
}

bool UIView::keptDrawingClip(Rect& baseClip) {
    if (!t_keptLayerScope.active || !t_keptLayerScope.exact || !t_clipIsLimitRectangle) return false;
    baseClip = t_keptLayerScope.baseClip;
    return true;
}

bool UIView::keptLayerHoldsDrawing() const { return m_kept && m_kept->drawing && m_kept->sameAs(KeptLayer::of(*this)); }

bool UIView::limitLeavesOutShadowedDrawing(const graphics::Context* context, const Rect& limit) const {
    // Compared on the surface, within the clips around the view: a view reaching past the
    // window or a scrolled clip is whole when all of it that shows is in the region.
    const Transform& ctm = context->getCTM();
    const Rect extent = drawnExtent();
    const Rect reach = RectUnion(extent, shadowExtent(*m_layer, extent));
    const Rect needed = RectIntersection(RectApplyTransform(reach, ctm), t_keptLayerScope.baseClip);
    if (RectIsEmpty(needed)) return false;
    const Rect region = RectInset(RectApplyTransform(limit, ctm), -0.5, -0.5);
    return !RectContainsRect(region, needed);
}

bool UIView::composeKeptLayer(graphics::Context* context, bool partial, bool shadowed) {
    const Rect extent = drawnExtent();
    const KeptLayer key = KeptLayer::of(*this);
    const KeptLayerScope scope = t_keptLayerScope;
    KeptLayerRegistry& registry = keptLayerRegistry();
    const bool same = m_kept && m_kept->sameAs(key);
    const auto drawnFromKept = [&] {
        // Drawn from what was kept: the flags drawing clears stay as they were, clear.
        std::lock_guard<std::mutex> guard(registry.lock);
        auto at = std::find_if(registry.views.begin(), registry.views.end(),
                               [&](const std::pair<UIView*, size_t>& entry) { return entry.first == this; });
        if (at != registry.views.end()) std::rotate(at, at + 1, registry.views.end());
        return true;
    };
    if (same && m_kept->drawing && context->drawShadowedDrawing(*m_kept->drawing, extent, scope.baseClip))
        return drawnFromKept();
    // Each drawing refuses, drawing nothing, a placement it cannot serve.
    if (same)
        for (Ref<graphics::ShadowedDrawing>& other : m_kept->others)
            if (context->drawShadowedDrawing(*other, extent, scope.baseClip)) {
                std::swap(other, m_kept->drawing);
                return drawnFromKept();
            }
    // A view whose drawing changes from one composition to the next (a page typed into, a
    // zoom) would pay for pixels of its own and their blur every time and never draw from them:
    // they are made only when the same drawing is composed a second time. The first time only
    // its key is noted (a note holds no drawing and is not in the registry), and the view is
    // composed the plain way. Not when the region leaves part of the view out: the window did
    // not widen the damage by it as it held a kept layer, which no longer serves (placed
    // otherwise, or let go since), and a plain group would blur only the part in the region.
    // An opaque rectangle drawn afresh costs its drawing and its shadow's edges, under any region:
    // pixels of its own pay only when composed again where they can be placed (not while a scroll
    // moves it by fractions of a pixel), and a part of it needs no whole drawing.
    // A faded view without a shadow is drawn afresh at the cost of the part in the region alone,
    // so it is noted first under any region, and kept only once composed again where its pixels
    // can be placed (not while it moves by fractions of a pixel).
    const bool rectangle = castsRectangleShadow();
    const Transform& ctm = context->getCTM();
    bool noted = same && !m_kept->drawing && ((shadowed && !rectangle) || ctm.movedWholeFrom(m_kept->placed));
    // A faded view without a shadow keeps its notes and drawings at other placements: a new
    // placement is noted beside them, and its drawing made when composed there again.
    const bool carried = same && !shadowed;
    if (carried && !noted) {
        std::vector<Transform>& notes = m_kept->notes;
        const auto at =
            std::find_if(notes.begin(), notes.end(), [&](const Transform& t) { return ctm.movedWholeFrom(t); });
        if (at != notes.end()) {
            notes.erase(at);
            noted = true;
        } else {
            if (m_kept->drawing) {
                notes.insert(notes.begin(), ctm);
            } else {
                notes.insert(notes.begin(), m_kept->placed);
                m_kept->placed = ctm;
            }
            if (notes.size() > kCarriedPlacements) notes.pop_back();
            return false;
        }
    }
    if (rectangle && partial && !noted) return false;
    if (!partial && !noted) {
        if (m_kept && m_kept->drawing) dropKeptLayer();
        if (m_kept) *m_kept = key;
        else m_kept = std::make_unique<KeptLayer>(key);
        m_kept->placed = ctm;
        return false;
    }
    std::vector<Ref<graphics::ShadowedDrawing>> keptBeside;
    std::vector<Transform> notesBeside;
    if (carried) {
        if (m_kept->drawing) keptBeside.push_back(m_kept->drawing);
        for (const Ref<graphics::ShadowedDrawing>& other : m_kept->others)
            if (keptBeside.size() + 1 < kCarriedPlacements) keptBeside.push_back(other);
        notesBeside = std::move(m_kept->notes);
    }
    if (m_kept && m_kept->drawing) dropKeptLayer();
    m_kept.reset();
    // What is drawn into the kept pixels is drawn fresh, nothing below kept within it.
    const uint64_t before = m_contentVersion;
    const bool drewSublayerBefore = t_keptLayerDrewSublayer;
    t_keptLayerScope.active = false;
    t_keptLayerDrewSublayer = false;
    const Rect bounds = m_shown.bounds;
    Ref<graphics::ShadowedDrawing> made = context->makeShadowedDrawing(
        extent, scope.baseClip,
        [&](graphics::Context* drawing) {
            composeLayerBody(drawing, RectIntersection(extent, drawing->getClipBoundingBox()));
        },
        rectangle ? &bounds : nullptr);
    const bool drewSublayer = t_keptLayerDrewSublayer;
    t_keptLayerScope = scope;
    t_keptLayerDrewSublayer = drewSublayerBefore || drewSublayer;
    if (!made || !context->drawShadowedDrawing(*made, extent, scope.baseClip)) return false;
    // A drawing that changed what it draws while being drawn, or holds a sublayer, is not kept.
    if (m_contentVersion != before || drewSublayer || !m_window) return true;
    m_kept = std::make_unique<KeptLayer>(key);
    m_kept->drawing = made;
    size_t bytes = made->byteCount();
    for (const Ref<graphics::ShadowedDrawing>& other : keptBeside) bytes += other->byteCount();
    m_kept->others = std::move(keptBeside);
    m_kept->notes = std::move(notesBeside);
    std::vector<UIView*> evicted;
    {
        std::lock_guard<std::mutex> guard(registry.lock);
        registry.views.emplace_back(this, bytes);
        registry.bytes += bytes;
        // The least recently drawn go first, never the one just kept.
        size_t held = registry.bytes;
        for (size_t i = 0; held > kKeptLayerBudget && i + 1 < registry.views.size(); ++i) {
            evicted.push_back(registry.views[i].first);
            held -= registry.views[i].second;
        }
    }
    for (UIView* view : evicted) view->dropKeptLayer();
    return true;
}

void UIView::dropKeptLayer() {
    if (!m_kept) return;
    m_kept.reset();
    KeptLayerRegistry& registry = keptLayerRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    auto at = std::find_if(registry.views.begin(), registry.views.end(),
                           [&](const std::pair<UIView*, size_t>& entry) { return entry.first == this; });
    if (at == registry.views.end()) return;
    registry.bytes -= at->second;
    registry.views.erase(at);
}

size_t UIView::keptLayerBytes() {
    KeptLayerRegistry& registry = keptLayerRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    return registry.bytes;
}

// --- coordinates ----------------------------------------------------------------------

Point UIView::convertPointToView(Point point, const UIView* view) const {
    const UIView* target = view;
    if (!target) {
        target = this;
        while (target->m_superview) target = target->m_superview;
    }
    if (target == this) return point;
    const std::optional<Transform> back = TransformInvert(target->transformToScreen());
    if (!back) return pointAtInfinity();
    return back->apply(transformToScreen().apply(point));
}

Point UIView::convertPointFromView(Point point, const UIView* view) const {
    if (!view) {
        const UIView* root = this;
        while (root->m_superview) root = root->m_superview;
        view = root;
    }
    return view->convertPointToView(point, this);
}

Rect UIView::convertRectToView(const Rect& rect, const UIView* view) const {
    const UIView* target = view;
    if (!target) {
        target = this;
        while (target->m_superview) target = target->m_superview;
    }
    if (target == this) return rect;
    const std::optional<Transform> back = TransformInvert(target->transformToScreen());
    if (!back) return {pointAtInfinity(), {}};
    return RectApplyTransform(rect, transformToScreen().concat(*back));
}

Rect UIView::convertRectFromView(const Rect& rect, const UIView* view) const {
    if (!view) {
        const UIView* root = this;
        while (root->m_superview) root = root->m_superview;
        view = root;
    }
    return view->convertRectToView(rect, this);
}

// --- hit testing ----------------------------------------------------------------------------

bool UIView::pointInside(Point point, UIEvent*) const { return RectContainsPoint(m_model.bounds, point); }

UIView* UIView::hitTest(Point point, UIEvent* event) {
    if (m_hidden || !m_userInteractionEnabled || m_model.alpha < 0.01) return nullptr;
    if (!pointInside(point, event)) return nullptr;
    for (auto it = m_subviews.rbegin(); it != m_subviews.rend(); ++it) {
        UIView* child = it->get();
        // A child whose transform cannot be inverted has no point under the finger.
        const std::optional<Transform> back = TransformInvert(child->transformToSuperview());
        if (!back) continue;
        if (UIView* hit = child->hitTest(back->apply(point), event)) return hit;
    }
    return this;
}

// --- responders and recognisers ------------------------------------------------------------

UIResponder* UIView::nextResponder() const {
    if (m_viewController) return m_viewController;
    return m_superview;
}

void UIView::addGestureRecognizer(Ref<UIGestureRecognizer> recognizer) {
    if (!recognizer) return;
    if (UIView* old = recognizer->view(); old && old != this) old->removeGestureRecognizer(recognizer.get());
    if (std::find(m_recognizers.begin(), m_recognizers.end(), recognizer) != m_recognizers.end()) return;
    recognizer->setView(this);
    m_recognizers.push_back(std::move(recognizer));
}

void UIView::removeGestureRecognizer(UIGestureRecognizer* recognizer) {
    const auto at = std::find_if(m_recognizers.begin(), m_recognizers.end(),
                                 [&](const Ref<UIGestureRecognizer>& r) { return r.get() == recognizer; });
    if (at == m_recognizers.end()) return;
    Ref<UIGestureRecognizer> kept = *at;
    m_recognizers.erase(at);
    kept->setView(nullptr);
}

}  // namespace tsr
