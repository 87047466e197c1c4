#pragma once
// The layer over the grid that holds the frame views of a worksheet's floating objects (shapes,
// pictures, charts). The grid keeps its frame (inside the headers), content size, zoom limits and
// content offset in step with its own; the layer never scrolls by itself and takes no touch: an
// empty spot falls through to the grid behind it, and a touch on an object goes to the delegate,
// the grid, which hands it on.
#include <utility>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/ui/UIScrollView.h"

namespace tsr {

class UIView;

class WorksheetFloatingItemViewDelegate {
public:
    virtual ~WorksheetFloatingItemViewDelegate() = default;
    // The grid's current content offset.
    virtual Point GetContentOffset() const = 0;
};

class WorksheetFloatingItemView : public UIScrollView {
public:
    // Not retained: the grid, which outlives the layer.
    explicit WorksheetFloatingItemView(WorksheetFloatingItemViewDelegate* delegate);
    WorksheetFloatingItemViewDelegate* floatingDelegate() const { return m_floatingDelegate; }
    void setFloatingDelegate(WorksheetFloatingItemViewDelegate* delegate) { m_floatingDelegate = delegate; }
    // None for a point on no object; otherwise the delegate, when it is a view.
    UIView* hitTest(Point point, UIEvent* event) override;
    // The view an object's touch belongs to: the frame view under the point (in the layer's
    // coordinates) where the point lies on its object, or none.
    UIView* frameViewAtPoint(Point point, UIEvent* event);

    // A frame view and its rectangle at zoom 1 in sheet points (from the top-left of A1): its
    // frame when added. An object's frame view (BaseOfficeDocumentFrameView) is then placed with
    // its margin around that rectangle.
    void addFrameView(Ref<UIView> frame);
    // Every frame view placed at the scale; an object's frame view also draws at it.
    void layOutFramesAtScale(double scale);
    // One object's frame view laid out as the layer lays it out: its object's rectangle at zoom 1
    // in sheet points, shown at the scale (a printed page's objects are laid out so too).
    static void layOutFrameAtScale(UIView* view, const Rect& rect, double scale);
    // A frame view's rectangle at zoom 1 replaced (after a drag); false for a view not held.
    bool setSheetRectOfFrameView(const UIView* frame, const Rect& rect);
    const Rect* sheetRectOfFrameView(const UIView* frame) const;
    double layoutScale() const { return m_scale; }
    // Takes every frame view out of the layer.
    void removeAllFrameViews();
    size_t frameCount() const { return m_frames.size(); }

private:
    WorksheetFloatingItemViewDelegate* m_floatingDelegate = nullptr;
    std::vector<std::pair<Ref<UIView>, Rect>> m_frames;
    double m_scale = 1;
};

}  // namespace tsr
