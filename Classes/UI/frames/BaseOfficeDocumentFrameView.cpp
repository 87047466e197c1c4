/*
 * Shows a drawing object as a view that can be selected, dragged, resized by handles and turned
 * with two fingers, and writes the result back to the object. The same class serves as container:
 * it lays its children out from their objects, keeps the list of selected ones and receives their
 * messages as delegate. A touch records starting frames, each move is measured from those, and
 * framePositionModified turns the new frame into object coordinates. Frames are read and set with
 * the rotation taken off, and it is put back afterwards. Scale comes from the top-level view, so a
 * child converts units correctly only once it is in the tree.
 */
#include "Classes/UI/frames/BaseOfficeDocumentFrameView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Classes/UI/frames/FrameHandleKnob.h"
#include "engine/drawing/objects/HandleBase.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryObjectBase.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIMenuController.h"
#include "platform/ui/UIScrollView.h"

namespace tsr {

namespace {

// The group a frame view's object moves with: its parent group, or the shape group of the
// diagram it belongs to.
TessaryObjectGroup* frameViewGroupOf(const TessaryObjectBase* object) {
    if (!object) return nullptr;
    if (auto* group = dynamic_cast<TessaryObjectGroup*>(object->m_pParent)) return group;
    // An object inside a diagram has the diagram as its parent, so it counts as grouped with the
    // diagram's other shapes.
    if (auto* diagram = dynamic_cast<TessaryDiagram*>(object->m_pParent)) return diagram->m_pShapes.get();
    return nullptr;
}

bool frameViewTouchesDoubleTap(const UITouchSet& touches) {
    return std::any_of(touches.begin(), touches.end(), [](const Ref<UITouch>& t) { return t && t->tapCount() >= 2; });
}

// The first touch present speaks for the whole set. Zero means there was none, or that its count
// is zero, and touchesEnded gives that case its own branch.
uint32_t frameViewTapCount(const UITouchSet& touches) {
    for (const auto& touch : touches)
        if (touch) return touch->tapCount();
    return 0;
}

}  // namespace

// Angle in radians from 0 up to a full turn, for the direction from p2 to p1. Zero is p1 straight
// below p2 (y grows downwards), and the angle then grows clockwise on screen through left, above
// and right. For p1 = (10, 10) and p2 = (0, 0), q is a quarter of pi and the result 7/4 pi. Two
// equal points give 0.
float PointBearing(Point p1, Point p2) {
    const float dx = p1.x - p2.x, dy = p1.y - p2.y;
    const double pi = std::numbers::pi;
    // The axes are settled first, which also keeps dy = 0 out of the division below.
    if (dx == 0) return dy < 0 ? float(pi) : 0.0f;
    if (dy == 0) return dx < 0 ? float(pi / 2) : float(3 * pi / 2);
    const double q = std::atan(double(std::fabs(dx)) / double(std::fabs(dy)));
    if (dx > 0 && dy < 0) return float(pi + q);
    if (dx > 0 && dy > 0) return float(2 * pi - q);
    if (dx < 0 && dy > 0) return float(q);
    if (dx < 0 && dy < 0) return float(pi - q);
    // The four tests above cover every pair of non-zero numbers, so only a coordinate that is not
    // a number gets here.
    return 0.0f;
}

BaseOfficeDocumentFrameView::BaseOfficeDocumentFrameView(const Rect& frame) : UIView(frame) {
    setBackgroundColor(UIColor::clearColor());
    setOpaque(false);
    setMultipleTouchEnabled(true);
}

BaseOfficeDocumentFrameView::~BaseOfficeDocumentFrameView() {
    removeAllObjects();
    stopSelectionTimer();
    stopDraggingTimer();
    m_selectedObjects.clear();
}

// --- class operations -----------------------------------------------------------------------

float BaseOfficeDocumentFrameView::GetFrameHeaderHeight(int32_t frameType, float scale) {
    if (frameType != 1) return 0;
    const bool pad = UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiom::Pad;
    return (pad ? 30.0f : 20.0f) * scale;
}

// The margin ignores the scale, so the band around an object is equally wide at every zoom. It
// matches the inset of GetInnerFrame and the reach within which touchesBegan looks for a handle.
float BaseOfficeDocumentFrameView::GetFrameMargin(float) { return 18.0f; }

// --- units ----------------------------------------------------------------------------------

BaseOfficeDocumentFrameView* BaseOfficeDocumentFrameView::getTopLevelView() {
    if (m_bTopLevelView) return this;
    // The climb goes through frame views only: any other view in between ends it, and the caller
    // gets null.
    if (auto* parent = dynamic_cast<BaseOfficeDocumentFrameView*>(superview())) return parent->getTopLevelView();
    return nullptr;
}

float BaseOfficeDocumentFrameView::UnitFromLogicalUnit(double value) const {
    // The whole tree shares the scale of its top view. Without one, the view uses its own: a
    // positive m_fTopLevelUnits, else the scale factor, so at a factor of 2 a logical 50 becomes
    // 100 points.
    if (const BaseOfficeDocumentFrameView* top = getTopLevelView(); top && top != this)
        return top->UnitFromLogicalUnit(value);
    return float(value * double(m_fTopLevelUnits > 0 ? m_fTopLevelUnits : m_fScaleFactor));
}

double BaseOfficeDocumentFrameView::LogicalUnitFromUnit(float value) const {
    // The inverse of UnitFromLogicalUnit, and it must choose the scale in the same way. As there
    // is no offset in it, it serves for distances as well as positions.
    if (const BaseOfficeDocumentFrameView* top = getTopLevelView(); top && top != this)
        return double(float(top->LogicalUnitFromUnit(value)));
    return double(value / (m_fTopLevelUnits > 0 ? m_fTopLevelUnits : m_fScaleFactor));
}

UIView* BaseOfficeDocumentFrameView::getTopLevelViewContainer() {
    BaseOfficeDocumentFrameView* top = getTopLevelView();
    if (!top) return nullptr;
    // Found only when the top view lies directly in a scroll view.
    return dynamic_cast<UIScrollView*>(top->superview());
}

// --- geometry -------------------------------------------------------------------------------

bool BaseOfficeDocumentFrameView::HasUsableGeometry(TessaryObjectBase* object) const {
    // Gatekeeper for object data before it reaches a frame or a transform: all four edges and the
    // rotation must be finite, and the edges within the coordinate limit.
    if (!object) return false;
    double left = 0, top = 0, right = 0, bottom = 0;
    object->GetExtent(&left, &top, &right, &bottom);
    for (double v : {left, top, right, bottom}) {
        // Tested after conversion, because an edge that is acceptable in logical units can still
        // exceed the limit, or the range of float, once scaled.
        const double u = UnitFromLogicalUnit(v);
        if (!std::isfinite(u) || std::fabs(u) > kMaximumFrameCoordinate) return false;
    }
    return std::isfinite(object->GetRotation());
}

// Gives the unrotated extent in points, without margin, and an empty rectangle for a missing or
// unusable object. The size is the difference of converted edges, so position and size agree after
// rounding to float.
Rect BaseOfficeDocumentFrameView::GetObjectBaseRect(TessaryObjectBase* object) const {
    if (!object || !HasUsableGeometry(object)) return {};
    double left = 0, top = 0, right = 0, bottom = 0;
    object->GetExtent(&left, &top, &right, &bottom);
    const float x0 = UnitFromLogicalUnit(left), y0 = UnitFromLogicalUnit(top);
    return {x0, y0, UnitFromLogicalUnit(right) - x0, UnitFromLogicalUnit(bottom) - y0};
}

// The view is larger than its object by the margin on each side: with a margin of 18, an object at
// (100, 50) sized 200 x 80 gets a frame at (82, 32) sized 236 x 116. framePositionModified takes
// the same margin off again.
void BaseOfficeDocumentFrameView::SetFrameRect(const Rect& rect) {
    const float m = FrameMarginOfClass(m_fScaleFactor);
    setFrame({rect.origin.x - m, rect.origin.y - m, rect.size.width + 2 * m, rect.size.height + 2 * m});
}

void BaseOfficeDocumentFrameView::updateFrameFromObject() {
    if (!m_pQuilletItem || !HasUsableGeometry(m_pQuilletItem.get())) setFrame({});
    else SetFrameRect(GetObjectBaseRect(m_pQuilletItem.get()));
    setNeedsDisplay();
}

Rect BaseOfficeDocumentFrameView::GetInnerFrame(const Rect& rect) const {
    // At least 36 each way, so that taking off both insets cannot give a negative size; a frame 30
    // wide yields an inner width of 0. The result is in the view's own coordinates, and the origin
    // of the argument plays no part.
    const float w = std::max(rect.size.width, 36.0f), h = std::max(rect.size.height, 36.0f);
    return {18, 18, w - 36, h - 36};
}

Rect BaseOfficeDocumentFrameView::GetContainerRect() const {
    // The header takes its height off the top only. With a header of 30 and a margin of 18, a 200
    // x 150 view leaves (18, 48) sized 164 x 84.
    const float h = std::trunc(GetFrameHeaderHeight(m_iFrameType, m_fScaleFactor));
    const Rect f = unrotatedFrame();
    const float m = FrameMarginOfClass(m_fScaleFactor);
    return {m, h + m, f.size.width - 2 * m, f.size.height - h - 2 * m};
}

Rect BaseOfficeDocumentFrameView::GetContainerFrame() const {
    // The same rectangle moved into the parent's coordinates.
    Rect r = GetContainerRect();
    const Rect f = unrotatedFrame();
    r.origin.x += f.origin.x, r.origin.y += f.origin.y;
    return r;
}

// The frame as the identity transform would make it: geometry is worked out unrotated, and the
// view is turned about its centre afterwards.
Rect BaseOfficeDocumentFrameView::unrotatedFrame() const {
    // Under a rotation frame() is the box around the turned view, while bounds and centre stay as
    // they were. A 100 x 40 view centred on (80, 60) gives (30, 40, 100, 40) at any angle, where
    // frame() after a quarter turn would be (60, 10, 40, 100).
    const Size size = bounds().size;
    return {center().x - size.width / 2, center().y - size.height / 2, size.width, size.height};
}

Point BaseOfficeDocumentFrameView::GetFrameOffsetRelativeToParentOrigin() const { return unrotatedFrame().origin; }

Point BaseOfficeDocumentFrameView::GetOriginOfFrameView(const UIView* view) {
    return view ? view->frame().origin : Point{0, 0};
}

void BaseOfficeDocumentFrameView::updateFrameSize(const Rect& rect) { setFrame(rect); }

void BaseOfficeDocumentFrameView::updateFrameSizeIfNecessary() {
    // Grows the view to the furthest right and bottom edges of its children and never shrinks it:
    // a child at x = 280 and 50 wide stretches a width of 300 to 330. When it does grow, the
    // frame's origin becomes (0, 0).
    const Rect own = frame();
    double w = own.size.width, h = own.size.height;
    for (const auto& child : m_viewObjects) {
        const Rect f = child->frame();
        w = std::max(w, double(f.origin.x) + f.size.width);
        h = std::max(h, double(f.origin.y) + f.size.height);
    }
    if (own.size.width < w || own.size.height < h) updateFrameSize(RectMake(0, 0, w, h));
}

// --- model object ---------------------------------------------------------------------------

void BaseOfficeDocumentFrameView::SetQuilletObjectBase(TessaryObjectBase* object) {
    m_pQuilletItem = Ref<TessaryObjectBase>(object);
}

BaseOfficeDocumentFrameView* BaseOfficeDocumentFrameView::GetFrameFromTessaryObjectBase(
    const TessaryObjectBase* object) const {
    // Only direct children are compared, by identity. A null argument would match the first child
    // that has no object.
    for (const auto& child : m_viewObjects)
        if (child->GetQuilletObjectBase() == object) return child.get();
    return nullptr;
}

// --- children -------------------------------------------------------------------------------

void BaseOfficeDocumentFrameView::addFrame(BaseOfficeDocumentFrameView* view) {
    if (!view) return;
    // Must precede SetInitialFrame, which converts the object's edges with the top view's scale;
    // the child finds that view through its superview.
    addSubview(Ref<UIView>(view));
    m_viewObjects.push_back(Ref<BaseOfficeDocumentFrameView>(view));
    view->setParentFrame(this);
    view->SetInitialFrame();
}

void BaseOfficeDocumentFrameView::RemoveFrame(BaseOfficeDocumentFrameView* view) {
    if (!view) return;
    // The list may hold the last reference, and the view is still needed after it has been erased.
    // The selection is not touched here; frameViewShouldBeRemoved clears that.
    Ref<BaseOfficeDocumentFrameView> keep(view);
    std::erase_if(m_viewObjects, [&](const Ref<BaseOfficeDocumentFrameView>& v) { return v.get() == view; });
    if (view->superview()) view->removeFromSuperview();
}

void BaseOfficeDocumentFrameView::removeAllObjects() {
    // Walking a copy keeps each view alive and the loop valid, whatever removal does to the list
    // itself.
    std::vector<Ref<BaseOfficeDocumentFrameView>> copy = m_viewObjects;
    for (const auto& view : copy) view->removeFromSuperview();
    copy.clear();
    m_viewObjects.clear();
}

std::vector<Ref<BaseOfficeDocumentFrameView>> BaseOfficeDocumentFrameView::GetSubFramesBelongingToGroup(
    const TessaryObjectBase* group) {
    std::vector<Ref<BaseOfficeDocumentFrameView>> out;
    if (!group) return out;
    for (const auto& child : m_viewObjects) {
        TessaryObjectBase* object = child->GetQuilletObjectBase();
        if (!object) continue;
        // Follows the same rule as frameViewGroupOf, so the group found for one object brings back
        // the frames of all its members.
        if (auto* parentGroup = dynamic_cast<TessaryObjectGroup*>(object->m_pParent);
            parentGroup == group && parentGroup)
            out.push_back(child);
        else if (auto* diagram = dynamic_cast<TessaryDiagram*>(object->m_pParent);
                 diagram && diagram->m_pShapes.get() == group)
            out.push_back(child);
    }
    return out;
}

void BaseOfficeDocumentFrameView::redrawObjects() {
    for (const auto& child : m_viewObjects) child->setNeedsDisplay();
}

void BaseOfficeDocumentFrameView::updateSubViewFromObjectPosition(float scale, const Rect& rect) {
    // The rotation goes first, because a frame set under a transform would describe the turned box
    // instead of the object's extent.
    setTransform({});
    // MakeIntegralRect: each value truncated toward zero.
    SetFrameRect({std::trunc(rect.origin.x), std::trunc(rect.origin.y), std::trunc(rect.size.width),
                  std::trunc(rect.size.height)});
    setScaleFactor(scale);
    applyTransformations();
    setNeedsDisplay();
}

void BaseOfficeDocumentFrameView::updateSubViewsFromObjectPositions() {
    for (const auto& child : m_viewObjects) {
        TessaryObjectBase* object = child->GetQuilletObjectBase();
        if (!object) continue;
        // A child whose object cannot be placed collapses to an empty frame, so it does not stay
        // where an earlier layout put it.
        if (!HasUsableGeometry(object)) {
            child->setTransform({});
            child->setFrame({});
            continue;
        }
        child->updateSubViewFromObjectPosition(m_fScaleFactor, GetObjectBaseRect(object));
    }
    // Later drags measure from the initial frames, so those of the selected views have to follow
    // the new layout.
    SetupInitialFrames();
}

// --- transformations ------------------------------------------------------------------------

void BaseOfficeDocumentFrameView::AddTransforms() {
    setTransform({});
    // An object that is missing, unusable or not turned leaves the identity transform set above.
    if (!m_pQuilletItem || !HasUsableGeometry(m_pQuilletItem.get())) return;
    const float angle = float(m_pQuilletItem->GetRotation());
    if (angle == 0) return;
    Transform t;
    // The angle is in radians and the turn is about the view's centre. A quarter turn gives c = 0
    // and s = 1, which takes the rightward direction to the downward one, clockwise on screen.
    const double c = std::cos(double(angle)), s = std::sin(double(angle));
    t.a = c, t.b = s, t.c = -s, t.d = c;
    setTransform(t);
}

// Takes the rotation off a set of frames so they can be read and set plainly. Each call needs a
// PopTransformations with the same list, or views stay drawn without their rotation.
void BaseOfficeDocumentFrameView::PushTransformations(const std::vector<Ref<BaseOfficeDocumentFrameView>>& frames) {
    for (const auto& view : frames) {
        if (!view->ViewMayBeRotated()) continue;
        TessaryObjectBase* object = view->GetQuilletObjectBase();
        view->SetRememberedRotation(object ? float(object->GetRotation()) : 0.0f);
        view->setTransform({});
    }
}

void BaseOfficeDocumentFrameView::PopTransformations(const std::vector<Ref<BaseOfficeDocumentFrameView>>& frames) {
    for (const auto& view : frames)
        if (view->ViewMayBeRotated()) view->applyTransformations();
}

void BaseOfficeDocumentFrameView::SetupInitialFrames() {
    for (const auto& view : GetSelectedOrGroupedFrames()) {
        // SetInitialFrame records frame(), which is the plain rectangle only while no rotation is
        // applied.
        view->setTransform({});
        view->SetInitialFrame();
        view->applyTransformations();
    }
}

// --- drawing --------------------------------------------------------------------------------

void BaseOfficeDocumentFrameView::drawRect(const Rect& rect, graphics::Context* context) {
    // Makes the context current so that the drawRect without a context argument can fetch it.
    graphics::PushContext(context);
    drawRect(rect);
    graphics::PopContext();
}

void BaseOfficeDocumentFrameView::drawRect(const Rect&) {
    if (graphics::Context* context = graphics::GetCurrentContext()) drawFrame(unrotatedFrame(), context);
}

void BaseOfficeDocumentFrameView::drawFrame(const Rect& rect, graphics::Context* context) {
    if (m_iFrameType == 1) drawHeaderFrame(rect, context);
    else if (m_iFrameType == 2) drawDottedFrame(rect, context);
}

void BaseOfficeDocumentFrameView::drawHeaderFrame(const Rect& rect, graphics::Context* context) {
    if (shouldDrawFrame()) doDrawHeaderFrame(rect, context);
}

void BaseOfficeDocumentFrameView::drawDottedFrame(const Rect& rect, graphics::Context* context) {
    if (!context) return;
    const Rect inner = GetInnerFrame(rect);
    // Frame and handles are decided separately, so either can be drawn without the other.
    if (shouldDrawFrame()) {
        context->saveGState();
        context->setStrokeColor(graphics::Color::rgb(0, 0, 1));
        context->setLineWidth(GetFrameWidth());
        context->setLineDash(0, {1, 1});
        context->setShouldAntialias(false);
        context->strokeRect(inner);
        context->restoreGState();
    }
    if (shouldDrawHandles()) drawSelectionHandles(inner, context);
}

void BaseOfficeDocumentFrameView::drawSelectionHandles(const Rect&, graphics::Context* context) {
    // Only graphic objects have handles to show.
    auto* shape = dynamic_cast<TessaryGraphicObjectBase*>(m_pQuilletItem.get());
    if (!shape || !context) return;
    // Handle positions are in the parent's coordinates and unrotated, so the unrotated origin is
    // taken off: a handle at (120, 70) in a view at (82, 32) is drawn at (38, 38). The view's own
    // transform then turns the knobs with the object.
    const Point offset = GetFrameOffsetRelativeToParentOrigin();
    for (const auto& handle : shape->GetHandles()) {
        if (!handle) continue;
        double x = 0, y = 0;
        handle->GetPosition(&x, &y);
        DrawFrameHandleKnob(context, UnitFromLogicalUnit(x) - offset.x, UnitFromLogicalUnit(y) - offset.y,
                            handle->IsFrameType());
    }
}

// --- the model ------------------------------------------------------------------------------

void BaseOfficeDocumentFrameView::SetContentPosition(double x, double y) {
    if (m_pQuilletItem) m_pQuilletItem->SetPosition(x, y);
}

// --- selection ------------------------------------------------------------------------------

BaseOfficeDocumentFrameView* BaseOfficeDocumentFrameView::activeFrameView() const {
    // The longest-selected frame counts as the active one, since new ones are added at the back.
    return m_selectedObjects.empty() ? nullptr : m_selectedObjects.front().get();
}

bool BaseOfficeDocumentFrameView::isSelectedFrame(const BaseOfficeDocumentFrameView* view) const {
    return std::any_of(m_selectedObjects.begin(), m_selectedObjects.end(),
                       [&](const Ref<BaseOfficeDocumentFrameView>& v) { return v.get() == view; });
}

// Selects a view, or nothing when given null. While a child is held down on a selectable spot the
// view joins the selection; otherwise it replaces it.
void BaseOfficeDocumentFrameView::setActiveFrameView(BaseOfficeDocumentFrameView* view) {
    // The selection list may hold the last reference to the view, and that list can be cleared
    // before the view is added.
    Ref<BaseOfficeDocumentFrameView> keep(view);
    redrawObjects();
    if (Ref<BaseOfficeDocumentFrameView> active(activeFrameView()); active && !AnySubObjectsDownOnSelectable()) {
        // Selecting the active view again sends it no loss of focus; it only drops the others from
        // the selection.
        if (active.get() != view) {
            active->resignFirstResponder();
            active->viewLostFocus();
        }
        m_selectedObjects.clear();
    }
    if (!view) m_selectedObjects.clear();
    else if (!isSelectedFrame(view)) m_selectedObjects.push_back(keep);
}

void BaseOfficeDocumentFrameView::deselectActiveFrame() {
    if (activeFrameView()) setActiveFrameView(nullptr);
}

void BaseOfficeDocumentFrameView::deselectAllOtherFrames(BaseOfficeDocumentFrameView* view) {
    Ref<BaseOfficeDocumentFrameView> keep(view);
    // A copy, because the deselection handlers may change the list. It is emptied before
    // setActiveFrameView, which then finds no active view to send a second notice to.
    const auto selected = m_selectedObjects;
    for (const auto& v : selected) v->HandleFrameViewWasDeselected();
    m_selectedObjects.clear();
    setActiveFrameView(view);
}

bool BaseOfficeDocumentFrameView::AnySubObjectsDownOnSelectable() const {
    return std::any_of(m_viewObjects.begin(), m_viewObjects.end(),
                       [](const Ref<BaseOfficeDocumentFrameView>& v) { return v->IsDownOnSelectable(); });
}

void BaseOfficeDocumentFrameView::touchesEndedOnSubObject() {
    // Refreshed once a child has dealt with its touch, so a tap does not change the flag during
    // its own handling.
    m_bMultipleFramesSelected = m_selectedObjects.size() > 1;
}

std::vector<Ref<BaseOfficeDocumentFrameView>> BaseOfficeDocumentFrameView::GetSelectedOrGroupedFrames() {
    // Returned by value, so callers can go through the frames while the selection changes.
    return m_selectedObjects;
}

void BaseOfficeDocumentFrameView::frameViewShouldBeRemoved(BaseOfficeDocumentFrameView* view) {
    RemoveFrame(view);
    // Drops the whole selection, not just the removed view.
    m_selectedObjects.clear();
}

// --- messages from children -----------------------------------------------------------------

bool BaseOfficeDocumentFrameView::RespondsToFrameViewMessage(FrameViewMessage message) const {
    switch (message) {
        case FrameViewMessage::frameViewWasSelected:
        case FrameViewMessage::frameMayBeMoved:
        case FrameViewMessage::framePositionModified:
        case FrameViewMessage::GetSubFramesBelongingToGroup: return true;
        default: return false;
    }
}

void BaseOfficeDocumentFrameView::frameViewWasSelected(BaseOfficeDocumentFrameView* view) {
    Ref<BaseOfficeDocumentFrameView> keep(view);
    setActiveFrameView(view);
    if (view) view->HandleFrameViewWasSelected();
}

void BaseOfficeDocumentFrameView::SetInitialFrame() {
    // Records the two starting points of a move together, the frame in points and the object's
    // left and top in logical units. framePositionModified adds the distance travelled by the
    // first to the second.
    initialFrame = frame();
    m_bInitialPositionKnown = m_pQuilletItem && HasUsableGeometry(m_pQuilletItem.get());
    if (!m_bInitialPositionKnown) return;
    double right = 0, bottom = 0;
    m_pQuilletItem->GetExtent(&initialLeft, &initialTop, &right, &bottom);
}

void BaseOfficeDocumentFrameView::framePositionModified(BaseOfficeDocumentFrameView* view) {
    if (!view) return;
    // Writes a child's new frame back to its object. The rotation comes off for the reading, since
    // sizes taken from a turned box would not compare with the initial frame.
    const bool rotates = view->ViewMayBeRotated();
    if (rotates) view->setTransform({});
    const float m = view->FrameMarginOfClass(m_fScaleFactor);
    const Rect f = view->frame();
    const Rect& initial = view->GetInitialFrame();
    // An unchanged size marks a move. At a scale of 2, a frame that went from x = 82 to 92
    // travelled 10 points, so the object lands at its initial left plus 5.
    if (view->m_bInitialPositionKnown && f.size.width == initial.size.width && f.size.height == initial.size.height) {
        // A move: the object goes as far as its frame went. The frame lies on whole points, so the
        // object's place read back from it would move it by the fraction, a touch that moves
        // nothing included.
        view->SetContentPosition(view->initialLeft + LogicalUnitFromUnit(f.origin.x - initial.origin.x),
                                 view->initialTop + LogicalUnitFromUnit(f.origin.y - initial.origin.y));
    } else {
        // Here the size has changed, so the object's width and position are read back from the
        // frame with the margin taken off.
        view->SetContentWidth(LogicalUnitFromUnit(f.size.width - 2 * m));
        view->SetContentPosition(LogicalUnitFromUnit(f.origin.x + m), LogicalUnitFromUnit(f.origin.y + m));
    }
    updateFrameSizeIfNecessary();
    if (rotates) view->applyTransformations();
}

// --- moving and rotating --------------------------------------------------------------------

void BaseOfficeDocumentFrameView::moveFrames(Point from, Point to) {
    BaseOfficeDocumentFrameView* parent = parentFrame();
    if (!parent) return;
    // Each selected frame moves by the same drag but from its own initial frame. Starting afresh
    // on every event keeps rounding from adding up.
    for (const auto& view : parent->GetSelectedOrGroupedFrames())
        view->moveFrameRelative(view->GetInitialFrame(), from, to);
}

void BaseOfficeDocumentFrameView::moveFrameRelative(const Rect& initial, Point from, Point to) {
    // The position comes from the initial frame plus the whole drag, the size from the current
    // frame: from x = 82, a drag from 100 to 130 ends at 112. The rotation has to be off, as
    // touchesMoved arranges.
    const Rect current = frame();
    const Rect moved{initial.origin.x + (to.x - from.x), initial.origin.y + (to.y - from.y), current.size.width,
                     current.size.height};
    BaseOfficeDocumentFrameView* d = delegate();
    // The delegate can veto the move before anything changes; one that does not answer the
    // question permits it.
    if (d && d->RespondsToFrameViewMessage(FrameViewMessage::frameMayBeMoved) && !d->frameMayBeMoved(this)) return;
    setFrame(moved);
    if (d && d->RespondsToFrameViewMessage(FrameViewMessage::framePositionModified)) d->framePositionModified(this);
}

void BaseOfficeDocumentFrameView::SetInitialFrameAccountingForGroups() {
    TessaryObjectGroup* group = frameViewGroupOf(m_pQuilletItem.get());
    // Dragging one member of a group carries the rest along, so every member needs its starting
    // frame. Objects outside a group, and those in control groups, move alone.
    if (!group || group->IsControlGroup()) {
        SetInitialFrame();
        return;
    }
    BaseOfficeDocumentFrameView* d = delegate();
    if (!d || !d->RespondsToFrameViewMessage(FrameViewMessage::GetSubFramesBelongingToGroup)) return;
    for (const auto& view : d->GetSubFramesBelongingToGroup(group)) view->SetInitialFrame();
}

void BaseOfficeDocumentFrameView::updateDelegateWithChangeOperation() {
    BaseOfficeDocumentFrameView* d = delegate();
    // Unlike the other notices, this question and framePositionModified are sent without checking
    // RespondsToFrameViewMessage first.
    if (!d || !d->frameMayBeMoved(this)) return;
    d->framePositionModified(this);
    if (d->RespondsToFrameViewMessage(FrameViewMessage::contentVisuallyChanged)) d->contentVisuallyChanged(this);
}

float BaseOfficeDocumentFrameView::SnapTo90Degrees(float angle) {
    // The angle is in radians, and the pull reaches 0.05 to either side, nearly 3 degrees: 1.60
    // becomes half of pi, while 1.65 stays as it is.
    const double pi = std::numbers::pi;
    const float pif = float(pi), half = float(pi / 2), threeHalves = float(3 * pi / 2);
    const double a = double(float(std::fmod(double(angle), 2 * pi)));
    auto within = [](double v, double centre) { return v > centre - 0.05 && v < centre + 0.05; };
    double r = a;
    if (within(a, pi)) r = pif;
    else if (within(a, pi / 2)) r = half;
    else if (within(a, 3 * pi / 2)) r = threeHalves;
    else if (within(a, 0)) r = 0;
    // fmod keeps the sign, so negative angles need their own comparisons: -7.85 reduces to about
    // -1.567 and snaps to minus half of pi.
    if (within(r, -pi)) r = -pif;
    else if (within(r, -pi / 2)) r = -half;
    else if (within(r, -3 * pi / 2)) r = -threeHalves;
    return float(r);
}

// --- menu -----------------------------------------------------------------------------------

void BaseOfficeDocumentFrameView::showMenu() {
    if (BaseOfficeDocumentFrameView* d = delegate(); d && d->RespondsToFrameViewMessage(FrameViewMessage::showEditMenu))
        d->showEditMenu(this, GetRectForMenu());
    // The items shown are those the first responder says it can perform; the base adds none.
    // Above the point, its arrow down, where there is room; an object at the top of the window
    // would otherwise have its menu out of sight, so there it opens below.
    UIMenuController* menu = UIMenuController::sharedMenuController();
    menu->setTargetRect(GetRectForMenu(), this);
    menu->setArrowDirection(UIMenuController::ArrowDirection::Default);
    menu->setMenuVisible(true, true);
    m_bShowingMenu = true;
}

Rect BaseOfficeDocumentFrameView::GetRectForMenu() const {
    const float m = FrameMarginOfClass(m_fScaleFactor);
    const Rect object = GetObjectBaseRect(m_pQuilletItem.get());
    const float header = std::trunc(GetFrameHeaderHeight(m_iFrameType, m_fScaleFactor));
    // An empty rectangle at the middle of the object's top edge, below any header, in this view's
    // coordinates. For an object 200 wide with a margin of 18 and no header it is the point (118,
    // 18).
    return {m + object.size.width / 2, m + header, 0, 0};
}

void BaseOfficeDocumentFrameView::hideMenuAnimated(bool animated) {
    if (BaseOfficeDocumentFrameView* d = delegate(); d && d->RespondsToFrameViewMessage(FrameViewMessage::hideEditMenu))
        d->hideEditMenu(this, animated);
    UIMenuController* menu = UIMenuController::sharedMenuController();
    menu->setMenuVisible(false, animated);
    // The controller is shared, so the items are cleared too; otherwise they would remain for
    // whoever shows the menu next.
    menu->setMenuItems({});
    m_bShowingMenu = false;
}

bool BaseOfficeDocumentFrameView::resignFirstResponder() {
    const bool answer = UIView::resignFirstResponder();
    // The menu goes away whether or not the base class agreed to resign.
    hideMenu();
    return answer;
}

// --- timers ---------------------------------------------------------------------------------

// One timer of the view's: the slot holds it until it fires or is stopped, and it fires with the
// delegate it was started with, unless either has gone by then.
void BaseOfficeDocumentFrameView::startOneShotTimer(
    uint64_t BaseOfficeDocumentFrameView::*slot, double interval,
    void (BaseOfficeDocumentFrameView::*fired)(BaseOfficeDocumentFrameView*)) {
    // Starting again replaces a pending timer, so each slot has at most one running.
    stopOneShotTimer(slot);
    WeakRef<BaseOfficeDocumentFrameView> self(this);
    WeakRef<BaseOfficeDocumentFrameView> userInfo(delegate());
    this->*slot = RunLoop::mainRunLoop().scheduleTimer(interval, false, [self, userInfo, slot, fired] {
        Ref<BaseOfficeDocumentFrameView> view = self.lock();
        if (!view) return;
        // Emptied before the callback runs: a timer started from inside it then keeps its number,
        // and a later stop does not address one that has already fired.
        view.get()->*slot = 0;
        // Null when the delegate has gone, which is why the fired methods test their argument.
        Ref<BaseOfficeDocumentFrameView> info = userInfo.lock();
        (view.get()->*fired)(info.get());
    });
}

void BaseOfficeDocumentFrameView::stopOneShotTimer(uint64_t BaseOfficeDocumentFrameView::*slot) {
    if (this->*slot) RunLoop::mainRunLoop().invalidateTimer(this->*slot);
    this->*slot = 0;
}

void BaseOfficeDocumentFrameView::startSelectionTimer() {
    startOneShotTimer(&BaseOfficeDocumentFrameView::_selectionTimer, kSelectionTimerInterval,
                      &BaseOfficeDocumentFrameView::selectionTimerFired);
}

void BaseOfficeDocumentFrameView::stopSelectionTimer() {
    stopOneShotTimer(&BaseOfficeDocumentFrameView::_selectionTimer);
}

void BaseOfficeDocumentFrameView::startDraggingTimer() {
    startOneShotTimer(&BaseOfficeDocumentFrameView::_draggingTimer, kDraggingTimerInterval,
                      &BaseOfficeDocumentFrameView::draggingTimerFired);
}

void BaseOfficeDocumentFrameView::stopDraggingTimer() {
    stopOneShotTimer(&BaseOfficeDocumentFrameView::_draggingTimer);
}

void BaseOfficeDocumentFrameView::selectionTimerFired(BaseOfficeDocumentFrameView* userInfo) {
    if (userInfo && userInfo->RespondsToFrameViewMessage(FrameViewMessage::frameViewWasSelected))
        userInfo->frameViewWasSelected(this);
}

void BaseOfficeDocumentFrameView::draggingTimerFired(BaseOfficeDocumentFrameView* userInfo) {
    // The delegate hears of the long press only if this view is already selected in its parent,
    // but the press is noted either way. touchesEnded reads that flag.
    BaseOfficeDocumentFrameView* parent = parentFrame();
    if (userInfo && userInfo->RespondsToFrameViewMessage(FrameViewMessage::downOnDraggable) && parent &&
        parent->isSelectedFrame(this))
        userInfo->downOnDraggable(this);
    m_bLongPressDown = true;
}

// --- touches --------------------------------------------------------------------------------

void BaseOfficeDocumentFrameView::touchesBegan(const UITouchSet& touches, UIEvent* event) {
    // Callbacks during a touch may remove this view from its parent, so it holds itself until the
    // method returns.
    Ref<BaseOfficeDocumentFrameView> self(this);
    UIView::touchesBegan(touches, event);
    BaseOfficeDocumentFrameView* d = delegate();
    if (!d) return;
    // Started before the checks below, so double taps and two-finger touches select the view too.
    startSelectionTimer();
    if (frameViewTouchesDoubleTap(touches)) return;
    if (touches.size() == 2) {
        // Measured in the superview, because the view's own coordinates turn with it and would
        // cancel out the rotation.
        const Point p1 = touches[0]->locationInView(superview());
        const Point p2 = touches[1]->locationInView(superview());
        if (!canRotate()) return;
        m_bRotating = true;
        startRotation = PointBearing(p1, p2);
        initialRotation = m_pQuilletItem ? float(m_pQuilletItem->GetRotation()) : 0.0f;
        if (d->RespondsToFrameViewMessage(FrameViewMessage::BaseOfficeDocumentFrameViewDidBeginRotating))
            d->BaseOfficeDocumentFrameViewDidBeginRotating();
        return;
    }
    if (touches.size() != 1) return;
    const Point s = touches[0]->locationInView(superview());
    // Read while the rotation is still on, then converted to the parent once it is off. This gives
    // the spot on the unturned object, where the handle positions lie. For a 100 x 40 view centred
    // on (80, 60) and turned a quarter clockwise, a touch at (80, 110) is (100, 20) locally and
    // becomes (130, 60), the middle of the right edge.
    const Point v = touches[0]->locationInView(this);
    m_bDownOnSelectable = true;
    const bool rotates = ViewMayBeRotated();
    if (rotates) setTransform({});
    const Point p = convertPointToView(v, parentFrame());
    initialDragPoint = s;
    // Comes after the transform was cleared, so that this view's recorded frame is the unrotated
    // one.
    SetInitialFrameAccountingForGroups();
    HandleBase* handle = nullptr;
    // The reach of 18 points is converted to logical units, so it stays the same on screen at any
    // zoom; at a scale of 2 it is 9 units.
    if (auto* shape = dynamic_cast<TessaryGraphicObjectBase*>(m_pQuilletItem.get()))
        handle =
            shape->GetHandleAtPosition(LogicalUnitFromUnit(p.x), LogicalUnitFromUnit(p.y), LogicalUnitFromUnit(18.0f));
    // A handle takes precedence over dragging: of the two, this touch arms just one, and
    // touchesMoved follows whichever is set.
    if (handle) {
        m_pDraggedHandle = Ref<HandleBase>(handle);
        handle->PositionSnapshot();
        double hx = 0, hy = 0;
        handle->GetPosition(&hx, &hy);
        cachedHandlePositionX = UnitFromLogicalUnit(hx);
        cachedHandlePositionY = UnitFromLogicalUnit(hy);
    } else {
        m_bDownOnDraggable = true;
    }
    startDraggingTimer();
    if (rotates) applyTransformations();
}

void BaseOfficeDocumentFrameView::touchesMoved(const UITouchSet& touches, UIEvent* event) {
    Ref<BaseOfficeDocumentFrameView> self(this);
    UIView::touchesMoved(touches, event);
    // A finger that moves is no longer a tap, so the pending selection is dropped. As only
    // selected frames react below, dragging an unselected one does nothing.
    stopSelectionTimer();
    if (touches.empty() || !touches[0]) return;
    const Point s = touches[0]->locationInView(superview());
    const Point v = touches[0]->locationInView(this);
    BaseOfficeDocumentFrameView* parent = parentFrame();
    if (!parent || !parent->isSelectedFrame(this)) return;
    if (m_bDownOnDraggable) m_bMoving = true;
    // The same list goes to PushTransformations and PopTransformations, so each view gets its
    // rotation back even if the selection changes in between.
    const auto frames = parent->GetSelectedOrGroupedFrames();
    PushTransformations(frames);
    // As in touchesBegan, the local point was read with the rotation on and is converted with it
    // off.
    const Point p = convertPointToView(v, parent);
    if (m_bMoving) {
        moveFrames(initialDragPoint, s);
    } else if (m_pDraggedHandle) {
        BaseOfficeDocumentFrameView* d = delegate();
        if (d && d->frameMayBeResized(this)) {
            // The handle changes the object first, and the frame is then derived from the object,
            // the reverse of a move.
            m_pDraggedHandle->SetPosition(LogicalUnitFromUnit(p.x), LogicalUnitFromUnit(p.y));
            updateFrameFromObject();
            if (d->RespondsToFrameViewMessage(FrameViewMessage::frameExtentModified)) d->frameExtentModified(this);
            setNeedsDisplay();
        }
    } else if (m_bRotating && touches.size() == 2 && touches[1] && m_pQuilletItem) {
        const float now =
            PointBearing(touches[0]->locationInView(superview()), touches[1]->locationInView(superview()));
        // The turn of the fingers is added to the rotation the object had at the start: 0.2 with
        // bearings going from 1.0 to 1.5 gives 0.7. Measuring from the start also lets the angle
        // leave a snapped position again.
        m_pQuilletItem->SetRotation(double(SnapTo90Degrees(initialRotation + (now - startRotation))));
    }
    PopTransformations(frames);
}

void BaseOfficeDocumentFrameView::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    Ref<BaseOfficeDocumentFrameView> self(this);
    if (m_bCallSuperTouchesEnded) UIView::touchesEnded(touches, event);
    BaseOfficeDocumentFrameView* d = delegate();
    Ref<BaseOfficeDocumentFrameView> keepDelegate(d);
    // The frames selected in the delegate take their present place as the new starting point. The
    // final framePositionModified below then finds no distance travelled and does not move the
    // object twice.
    if (d) d->SetupInitialFrames();
    // Taken now, because endGesture clears all three.
    const bool changed = m_bMoving || m_bRotating || m_pDraggedHandle;
    // A touch that moved keeps its count on this host, so a drag ends as a changed single tap.
    switch (frameViewTapCount(touches)) {
        case 0: updateDelegateWithChangeOperation(); break;
        // Successive single taps on a frame first make it first responder, then show the menu,
        // then hide it. With several frames selected the menu stays closed.
        case 1:
            if (changed) {
                updateDelegateWithChangeOperation();
                setNeedsDisplay();
            } else if (!isFirstResponder()) {
                becomeFirstResponder();
            } else if (m_bShowingMenu) {
                hideMenu();
            } else if (!d || !d->GetMultipleFramesSelected()) {
                showMenu();
            }
            break;
        default: break;
    }
    // A view without a delegate is the container itself, so a plain tap on it clears the
    // selection; a drag or a long press does not.
    if (!m_bMoving && !m_bLongPressDown && !d) deselectAllOtherFrames(nullptr);
    m_bMoving = false;
    // Has to run before endGesture, which clears the rotating flag.
    if (m_bRotating && d &&
        d->RespondsToFrameViewMessage(FrameViewMessage::BaseOfficeDocumentFrameViewDidFinishRotating))
        d->BaseOfficeDocumentFrameViewDidFinishRotating();
    // A quick tap (a mouse click in a browser tab) lifts before the selection timer fires: the
    // timer is left to run, so the tap still selects; only a moving finger or a cancel stops it.
    endGesture(true);
    if (d && d->RespondsToFrameViewMessage(FrameViewMessage::upOnDraggable)) {
        d->upOnDraggable(this);
        m_bLongPressDown = false;
    }
    // The selection timer may still be pending after a quick tap. With the flag down by the time
    // it fires, setActiveFrameView replaces the selection; a finger still holding a frame adds to
    // it.
    m_bDownOnSelectable = false;
    if (d) d->touchesEndedOnSubObject();
}

void BaseOfficeDocumentFrameView::touchesCancelled(const UITouchSet& touches, UIEvent* event) {
    UIView::touchesCancelled(touches, event);
    // Cancelling sends the delegate no final change. What earlier moves wrote to the object stays.
    endGesture();
    m_bDownOnSelectable = false;
}

// A gesture that ends or is cancelled leaves no long-press timer behind, and no flag that would
// make the next touch continue it (the timers hold the view weakly, so none fires on a released one).
void BaseOfficeDocumentFrameView::endGesture(bool keepSelectionTimer) {
    m_bRotating = false;
    m_bMoving = false;
    m_pDraggedHandle = nullptr;
    m_bDownOnDraggable = false;
    stopDraggingTimer();
    if (!keepSelectionTimer) stopSelectionTimer();
}

}  // namespace tsr
