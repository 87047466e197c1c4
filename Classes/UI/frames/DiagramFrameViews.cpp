/*
 * Builds and keeps up the child views inside a diagram's or a table's frame view. Binding a model
 * object first stores the outer container as the children's delegate, then lets the subclass walk
 * its model and insert views that take no touches. Later scale, position and transform changes go
 * to the container itself first and then to its children, whose frames are relative to this view's
 * origin. The table view also measures its cells' laid-out text and hands the tallest height of
 * each row back to the model.
 */
#include "Classes/UI/frames/DiagramFrameViews.h"

#include <cmath>

#include "Classes/UI/frames/ShapeFrameView.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/objects/TessaryTable.h"

namespace tsr {

Rect DiagramContainerView::GetAdjustedFrameRect(TessaryObjectBase* object) const {
    Rect r = FloatingItemContainerView::GetAdjustedFrameRect(object);
    // A zero size is the base's answer for an object without usable geometry; it goes back
    // unshifted, so that it stays the empty rectangle instead of gaining a negative origin.
    if (r.size.width == 0 && r.size.height == 0) return r;
    r.origin.x -= frame().origin.x;
    r.origin.y -= frame().origin.y;
    return r;
}

void DiagramContainerView::SetQuilletObjectBase(TessaryObjectBase* object) {
    // This has to come before the inserting, because each child is given what GetDelegate()
    // returns at that moment. The view must already sit in its superview, or the children get a
    // null delegate.
    setDelegateForSubObjects(dynamic_cast<BaseOfficeDocumentFrameView*>(superview()));
    FloatingItemContainerView::SetQuilletObjectBase(object);
    if (object) insertSubObjects(object);
}

void DiagramContainerView::insertIgnoringTouches(TessaryObjectBase* object) {
    // The return value cannot be used here, since a group answers null even when it added views.
    // The count taken beforehand marks where the new views start.
    const size_t before = viewObjects().size();
    insertQuilletObject(object);
    // A group's members each got a view of their own.
    for (size_t i = before; i < viewObjects().size(); ++i) viewObjects()[i]->setUserInteractionEnabled(false);
}

void DiagramContainerView::setScaleFactor(float scale) {
    FloatingItemContainerView::setScaleFactor(scale);
    // The scale is first set before an object is bound, when there are no children yet; those
    // inserted later take the factor in setUpChild.
    if (!GetQuilletObjectBase()) return;
    for (const auto& child : viewObjects()) child->setScaleFactor(scale);
}

void DiagramContainerView::SetTextScaleFactor(float factor) {
    if (!GetQuilletObjectBase()) return;
    for (const auto& child : viewObjects())
        if (auto* shape = dynamic_cast<ShapeFrameView*>(child.get()); shape && shape->SupportsEmbeddedText())
            shape->SetTextScaleFactor(factor);
}

void DiagramContainerView::updateSubViewFromObjectPosition(float scale, const Rect& rect) {
    // The view takes its own new place first, so that its children keep their places in the
    // outer container after a zoom.
    FloatingItemContainerView::updateSubViewFromObjectPosition(scale, rect);
    for (const auto& child : viewObjects()) {
        TessaryObjectBase* object = child->GetQuilletObjectBase();
        if (!object || !HasUsableGeometry(object)) continue;
        // The rectangle is in the outer container's coordinates, so this view's new origin is
        // taken off: an object at x 130 in a view at x 100 goes to 30.
        const Rect r = GetObjectBaseRect(object);
        child->updateSubViewFromObjectPosition(
            scale, {r.origin.x - frame().origin.x, r.origin.y - frame().origin.y, r.size.width, r.size.height});
    }
}

void DiagramContainerView::AddTransforms() {
    FloatingItemContainerView::AddTransforms();
    for (const auto& child : viewObjects()) child->AddTransforms();
}

bool DiagramContainerView::shouldDrawFrame() const {
    // The delegate holds the selection, so a view without one shows neither its frame nor its
    // handles.
    BaseOfficeDocumentFrameView* d = delegate();
    return d && d->isSelectedFrame(this);
}

// The menu's standard Delete item sends its action with the selector's colon.
bool DiagramContainerView::canPerformAction(const std::string& action, Object*) const {
    const BaseOfficeDocumentFrameView* d = delegate();
    return (action == "delete" || action == "delete:") && d &&
           d->RespondsToFrameViewMessage(FrameViewMessage::frameViewShouldBeRemoved);
}

bool DiagramContainerView::performAction(const std::string& action, Object* sender) {
    // A Delete that the delegate does not support also ends up in the base class, as does every
    // other action.
    if (!canPerformAction(action, sender)) return BaseOfficeDocumentFrameView::performAction(action, sender);
    deleteAction(sender);
    return true;
}

void DiagramContainerView::deleteAction(Object*) {
    if (BaseOfficeDocumentFrameView* d = delegate()) d->frameViewShouldBeRemoved(this);
}

void DiagramFrameView::insertSubObjects(TessaryObjectBase* object) {
    auto* diagram = dynamic_cast<TessaryDiagram*>(object);
    if (!diagram || !diagram->m_pShapes) return;
    // The copied list holds a reference to each shape, so a change to the group while views are
    // made cannot upset the loop.
    const std::vector<Ref<TessaryObjectBase>> shapes = diagram->m_pShapes->GetSubObjects();
    for (const auto& shape : shapes) insertIgnoringTouches(shape.get());
}

void TableFrameView::insertSubObjects(TessaryObjectBase* object) {
    auto* table = dynamic_cast<TessaryTable*>(object);
    if (!table) return;
    for (uint32_t i = 0; i < table->GetRowCount(); ++i) {
        TessaryRow* row = table->GetRow(i);
        if (!row) continue;
        for (uint32_t j = 0; j < row->GetCellCount(); ++j)
            if (TessaryCell* cell = row->GetCell(j); cell && cell->GetRectangle())
                insertIgnoringTouches(cell->GetRectangle());
    }
}

void TableFrameView::SetTextScaleFactor(float factor) {
    // The factor goes to the cells before the rows are measured; the other way round the rows
    // would fit the old text size.
    DiagramContainerView::SetTextScaleFactor(factor);
    calculateMinimumDynamicRowHeights();
}

void TableFrameView::calculateMinimumDynamicRowHeights() {
    auto* table = dynamic_cast<TessaryTable*>(GetQuilletObjectBase());
    if (!table) return;
    for (uint32_t i = 0; i < table->GetRowCount(); ++i) {
        TessaryRow* row = table->GetRow(i);
        if (!row) continue;
        double tallest = 0;
        for (uint32_t j = 0; j < row->GetCellCount(); ++j) {
            TessaryCell* cell = row->GetCell(j);
            auto* view =
                cell ? dynamic_cast<ShapeFrameView*>(GetFrameFromTessaryObjectBase(cell->GetRectangle())) : nullptr;
            if (!view) continue;
            view->setUserInteractionEnabled(false);
            // A new text scale wraps the cell's text again only when the cell lays out.
            view->layoutIfNeeded();
            const auto* text = dynamic_cast<const ShapeTextPlacement*>(view->GetShapeTextView());
            if (!text) continue;
            // The text view measures its lines at the text scale already, so its height in view
            // points carries the factor and converts to logical units as it stands.
            const double height = view->LogicalUnitFromUnit(text->PlacedDocumentContentHeight());
            // A height that is not finite drops out alone, and the row's other cells still count:
            // 20, 35 and infinity give 35.
            if (std::isfinite(height) && height > tallest) tallest = height;
        }
        table->SetRowMinimumDynamicHeight(i, tallest);
    }
}

}  // namespace tsr
