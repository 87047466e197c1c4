#pragma once
// The frame views of a diagram and a table: containers holding one frame view per shape of the
// diagram's drawing or per cell of the table, placed relative to the diagram or table view but
// converting units through the container outside it. The shapes and cells ignore touches and
// report to the outer container, so a diagram or table is selected, moved and deleted whole.
#include <string>

#include "Classes/UI/frames/FloatingItemContainerView.h"

namespace tsr {

class DiagramContainerView : public FloatingItemContainerView {
public:
    explicit DiagramContainerView(const Rect& frame) : FloatingItemContainerView(frame) { setFrameType(2); }

    BaseOfficeDocumentFrameView* delegateForSubObjects() const { return _delegateForSubObjects.get(); }
    void setDelegateForSubObjects(BaseOfficeDocumentFrameView* delegate) { _delegateForSubObjects = delegate; }

    // The children report to the outer container.
    BaseOfficeDocumentFrameView* GetDelegate() override { return delegateForSubObjects(); }
    // The object's rectangle grown by the margin, relative to this view's own origin.
    Rect GetAdjustedFrameRect(TessaryObjectBase* object) const override;
    // Children convert units through the outer container.
    BaseOfficeDocumentFrameView* getTopLevelView() override {
        return dynamic_cast<BaseOfficeDocumentFrameView*>(superview());
    }

    void SetQuilletObjectBase(TessaryObjectBase* object) override;
    void setScaleFactor(float scale) override;
    // The factor given to every child shape that draws text.
    virtual void SetTextScaleFactor(float factor);
    void updateSubViewFromObjectPosition(float scale, const Rect& rect) override;
    void AddTransforms() override;
    bool SupportsEmbeddedText() const { return false; }
    bool shouldDrawFrame() const override;
    bool shouldDrawHandles() const override { return shouldDrawFrame(); }
    bool canBecomeFirstResponder() const override { return true; }
    // The menu of a selected diagram or table offers "Delete" alone.
    bool canPerformAction(const std::string& action, Object* sender) const override;
    // Asks the delegate to remove the view (and, on a slide, the object).
    bool performAction(const std::string& action, Object* sender) override;
    void deleteAction(Object* sender);

protected:
    // The child views of the model's shapes or cells, each made not to take touches.
    virtual void insertSubObjects(TessaryObjectBase* object) = 0;
    void insertIgnoringTouches(TessaryObjectBase* object);

private:
    WeakRef<BaseOfficeDocumentFrameView> _delegateForSubObjects;
};

class DiagramFrameView : public DiagramContainerView {
public:
    using DiagramContainerView::DiagramContainerView;

protected:
    void insertSubObjects(TessaryObjectBase* object) override;
};

class TableFrameView : public DiagramContainerView {
public:
    using DiagramContainerView::DiagramContainerView;

    // The cells' text measured at the new factor, and each row raised to its tallest.
    void SetTextScaleFactor(float factor) override;
    // Raises each row of the table to the height of the tallest text among its cells, in the
    // outer container's logical units; rows never shrink, and the rows below move down by as
    // much. A height that is not a finite number (a view of no width scales it infinitely)
    // leaves its row as it was.
    void calculateMinimumDynamicRowHeights();

protected:
    // Each row's cells in order; a cell covered by a merge (no rectangle) and rows or cells
    // missing from a damaged file give no view.
    void insertSubObjects(TessaryObjectBase* object) override;
};

}  // namespace tsr
