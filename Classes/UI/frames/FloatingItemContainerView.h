#pragma once
// The frame view that holds the frame views of a page's floating drawing objects: it makes the
// view class that suits each model object, places it, adds it on top and becomes its delegate.
// Slides, sheets, pages, diagrams and tables derive from it.
#include <cstdint>
#include <functional>

#include "Classes/UI/frames/BaseOfficeDocumentFrameView.h"

namespace tsr {

class ShapeFrameView;
class TessaryChartBase;

class FloatingItemContainerView : public BaseOfficeDocumentFrameView {
public:
    // Groups nest in files without bound: members deeper than this get no view (the rest are
    // shown), so that a crafted file cannot exhaust the stack.
    static constexpr uint32_t kMaximumGroupDepth = 64;

    explicit FloatingItemContainerView(const Rect& frame) : BaseOfficeDocumentFrameView(frame) {}

    // The delegate of every child made here: the container itself.
    virtual BaseOfficeDocumentFrameView* GetDelegate() { return this; }
    // The frame of the view for a model object: its rectangle by this container's units, grown
    // by the base margin; no place at all for an object whose extent is not usable.
    virtual Rect GetAdjustedFrameRect(TessaryObjectBase* object) const;

    // The view made for the object, held by the container; none for a group (its members get
    // views of their own, nested groups flattened) and for what the depth leaves out.
    BaseOfficeDocumentFrameView* insertQuilletObject(TessaryObjectBase* object);

    Ref<BaseOfficeDocumentFrameView> addLineFrameFromQuilletLine(TessaryObjectBase* line);
    Ref<BaseOfficeDocumentFrameView> addImageFrameFromQuilletImage(TessaryObjectBase* image);
    Ref<BaseOfficeDocumentFrameView> addRectangleFrameFromQuilletRectangle(TessaryObjectBase* rectangle);
    Ref<BaseOfficeDocumentFrameView> addTriangleFrameFromQuilletTriangle(TessaryObjectBase* triangle);
    Ref<BaseOfficeDocumentFrameView> addPolygonFrameFromQuilletPolygon(TessaryObjectBase* polygon);
    Ref<BaseOfficeDocumentFrameView> addEllipseFrameFromQuilletEllipse(TessaryObjectBase* ellipse);
    Ref<BaseOfficeDocumentFrameView> addComplexFrameFromTessaryComplexShape(TessaryObjectBase* shape);
    Ref<BaseOfficeDocumentFrameView> addDiagramFrameFromTessaryDiagram(TessaryObjectBase* diagram);
    Ref<BaseOfficeDocumentFrameView> addTableFrameFromTessaryTable(TessaryObjectBase* table);
    Ref<BaseOfficeDocumentFrameView> addChartFrameFromTessaryChart(TessaryObjectBase* chart);
    Ref<BaseOfficeDocumentFrameView> addShapeFrameFromTessaryShape(TessaryObjectBase* shape);

    // The chart view belongs to the chart drawing, above this folder: it hands its maker in here
    // (ChartFrameView.cpp). Without one a chart gets a plain shape view.
    using ChartFrameViewMaker = std::function<Ref<ShapeFrameView>(const Rect& frame)>;
    static void SetChartFrameViewMaker(ChartFrameViewMaker maker);

protected:
    // The view of one object that is not a group, made by its class; a slide view answers
    // none for what it does not show and adjusts what it makes. Groups' members come here too.
    virtual BaseOfficeDocumentFrameView* insertQuilletLeafObject(TessaryObjectBase* object);

private:
    BaseOfficeDocumentFrameView* insertQuilletObjectAtDepth(TessaryObjectBase* object, uint32_t depth);
    // The set-up steps in the order that suits the view's kind.
    enum class SetupOrder : uint8_t { ScaleObjectAdd, ObjectScaleAdd, ScaleAddObject };
    void setUpChild(BaseOfficeDocumentFrameView* view, TessaryObjectBase* object, SetupOrder order);
    // A frame view of the kind for the object, in its adjusted frame, set up in the order given.
    template <class View>
    Ref<BaseOfficeDocumentFrameView> addFrameView(TessaryObjectBase* object, SetupOrder order);
};

}  // namespace tsr
