/*
 * Turns drawing objects into frame views. An object enters through insertQuilletObject, groups are
 * unpacked recursively, and each leaf is matched against the model classes to pick the add method
 * that makes its view in the adjusted frame. setUpChild then gives the view its scale, object,
 * place among the children and delegate, in an order that depends on the kind of view. Derived
 * containers change the outcome by overriding the rectangle, the delegate or the leaf step. The
 * maker of chart views is shared by all containers.
 */
#include "Classes/UI/frames/FloatingItemContainerView.h"

#include "Classes/UI/frames/ImageFrameView.h"
#include "Classes/UI/frames/ShapeFrameViews.h"
#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/objects/TessaryTable.h"

namespace tsr {

namespace {

FloatingItemContainerView::ChartFrameViewMaker& chartFrameViewMaker() {
    // Being local to the function, the maker is constructed at first use, so it can be set even
    // while other files' static objects are still being initialised.
    static FloatingItemContainerView::ChartFrameViewMaker maker;
    return maker;
}

}  // namespace

// Applies to charts inserted from now on, in every container; views already made stay as they are.
// An empty maker brings the plain shape view back.
void FloatingItemContainerView::SetChartFrameViewMaker(ChartFrameViewMaker maker) {
    chartFrameViewMaker() = std::move(maker);
}

Rect FloatingItemContainerView::GetAdjustedFrameRect(TessaryObjectBase* object) const {
    // The empty rectangle is returned before the margin is added. Grown by the margin it would no
    // longer have zero size, which DiagramContainerView tests for.
    if (!HasUsableGeometry(object)) return {};
    const Rect r = GetObjectBaseRect(object);
    const float m = BaseOfficeDocumentFrameView::GetFrameMargin(m_fScaleFactor);
    // The origin moves out by the margin and the size grows by twice as much: with a margin of 10,
    // a 100 by 40 object at (50, 60) gets a 120 by 60 frame at (40, 50).
    return {r.origin.x - m, r.origin.y - m, r.size.width + 2 * m, r.size.height + 2 * m};
}

void FloatingItemContainerView::setUpChild(BaseOfficeDocumentFrameView* view, TessaryObjectBase* object,
                                           SetupOrder order) {
    switch (order) {
        case SetupOrder::ScaleObjectAdd:
            // With the scale set first, whatever the view works out while taking its object can
            // already use the container's factor.
            view->setScaleFactor(m_fScaleFactor);
            view->SetQuilletObjectBase(object);
            addFrame(view);
            break;
        case SetupOrder::ObjectScaleAdd:
            // In this order alone setScaleFactor runs with the object already bound.
            view->SetQuilletObjectBase(object);
            view->setScaleFactor(m_fScaleFactor);
            addFrame(view);
            break;
        // Diagrams and tables insert their own children while taking their object, and look up
        // their superview for the children's delegate. They must therefore be added before the
        // object is given, and scaled before that so that the children are made at the right
        // factor.
        case SetupOrder::ScaleAddObject:
            view->setScaleFactor(m_fScaleFactor);
            addFrame(view);
            view->SetQuilletObjectBase(object);
            break;
    }
    // A plain container names itself here, while a diagram or table names the container outside
    // it. In every order the delegate is given last, so the steps above cannot count on it.
    view->setDelegate(GetDelegate());
}

template <class View>
Ref<BaseOfficeDocumentFrameView> FloatingItemContainerView::addFrameView(TessaryObjectBase* object, SetupOrder order) {
    // The rectangle comes from a virtual method, so inside a diagram or table the frame is already
    // relative to that view.
    Ref<View> view = make<View>(GetAdjustedFrameRect(object));
    setUpChild(view.get(), object, order);
    return view;
}

Ref<BaseOfficeDocumentFrameView> FloatingItemContainerView::addLineFrameFromQuilletLine(TessaryObjectBase* object) {
    return addFrameView<LineFrameView>(object, SetupOrder::ScaleObjectAdd);
}

Ref<BaseOfficeDocumentFrameView> FloatingItemContainerView::addRectangleFrameFromQuilletRectangle(
    TessaryObjectBase* object) {
    return addFrameView<RectangleFrameView>(object, SetupOrder::ObjectScaleAdd);
}

Ref<BaseOfficeDocumentFrameView> FloatingItemContainerView::addTriangleFrameFromQuilletTriangle(
    TessaryObjectBase* object) {
    return addFrameView<TriangleFrameView>(object, SetupOrder::ScaleObjectAdd);
}

Ref<BaseOfficeDocumentFrameView> FloatingItemContainerView::addPolygonFrameFromQuilletPolygon(
    TessaryObjectBase* object) {
    return addFrameView<PolygonFrameView>(object, SetupOrder::ScaleObjectAdd);
}

Ref<BaseOfficeDocumentFrameView> FloatingItemContainerView::addEllipseFrameFromQuilletEllipse(
    TessaryObjectBase* object) {
    return addFrameView<EllipseFrameView>(object, SetupOrder::ScaleObjectAdd);
}

Ref<BaseOfficeDocumentFrameView> FloatingItemContainerView::addComplexFrameFromTessaryComplexShape(
    TessaryObjectBase* object) {
    return addFrameView<ComplexShapeFrameView>(object, SetupOrder::ScaleObjectAdd);
}

Ref<BaseOfficeDocumentFrameView> FloatingItemContainerView::addDiagramFrameFromTessaryDiagram(
    TessaryObjectBase* object) {
    return addFrameView<DiagramFrameView>(object, SetupOrder::ScaleAddObject);
}

Ref<BaseOfficeDocumentFrameView> FloatingItemContainerView::addTableFrameFromTessaryTable(TessaryObjectBase* object) {
    return addFrameView<TableFrameView>(object, SetupOrder::ScaleAddObject);
}

Ref<BaseOfficeDocumentFrameView> FloatingItemContainerView::addShapeFrameFromTessaryShape(TessaryObjectBase* object) {
    return addFrameView<ShapeFrameView>(object, SetupOrder::ScaleObjectAdd);
}

Ref<BaseOfficeDocumentFrameView> FloatingItemContainerView::addImageFrameFromQuilletImage(TessaryObjectBase* object) {
    Ref<ImageFrameView> view = make<ImageFrameView>(GetAdjustedFrameRect(object));
    setUpChild(view.get(), object, SetupOrder::ScaleObjectAdd);
    // The picture follows the set-up because it is decoded for the view's frame. An object without
    // image data keeps its view, which then draws the notice.
    if (auto* image = dynamic_cast<TessaryImage*>(object); image && image->GetImage())
        view->SetImageData(image->GetImage()->m_pData_.get(), image->GetImage()->m_type);
    return view;
}

Ref<BaseOfficeDocumentFrameView> FloatingItemContainerView::addChartFrameFromTessaryChart(TessaryObjectBase* object) {
    const Rect frame = GetAdjustedFrameRect(object);
    // The maker may also answer null; the chart then gets the plain shape view too, rather than
    // none.
    Ref<ShapeFrameView> view = chartFrameViewMaker() ? chartFrameViewMaker()(frame) : nullptr;
    if (!view) view = make<ShapeFrameView>(frame);
    setUpChild(view.get(), object, SetupOrder::ScaleObjectAdd);
    return view;
}

BaseOfficeDocumentFrameView* FloatingItemContainerView::insertQuilletObject(TessaryObjectBase* object) {
    return insertQuilletObjectAtDepth(object, 0);
}

BaseOfficeDocumentFrameView* FloatingItemContainerView::insertQuilletObjectAtDepth(TessaryObjectBase* object,
                                                                                   uint32_t depth) {
    if (!object) return nullptr;
    if (auto* group = dynamic_cast<TessaryObjectGroup*>(object)) {
        // The depth counts the enclosing groups, starting at 0. The 64th nested group, at depth
        // 63, is still unpacked and its plain members get views; a group inside it is left out
        // with all its members.
        if (depth >= kMaximumGroupDepth) return nullptr;
        // A member inserted may not change the list, but a copy costs little against a view.
        const std::vector<Ref<TessaryObjectBase>> members = group->GetSubObjects();
        // Members are inserted in list order, each added on top, so a later member covers an
        // earlier one.
        for (const auto& member : members) insertQuilletObjectAtDepth(member.get(), depth + 1);
        // Null does not mean that nothing was added; a caller that needs the members' views has to
        // compare viewObjects() before and after.
        return nullptr;
    }
    return insertQuilletLeafObject(object);
}

BaseOfficeDocumentFrameView* FloatingItemContainerView::insertQuilletLeafObject(TessaryObjectBase* object) {
    if (!object) return nullptr;
    // A drawing's background shape is kept as an object to carry the page's background back to
    // the file, but the page paints that background itself: as a view it would be an object of
    // no size at the page's corner, drawn among its objects and touchable there.
    if (auto* shape = dynamic_cast<TessaryGraphicObjectBase*>(object); shape && IsDrawingBackgroundShape(shape))
        return nullptr;
    Ref<BaseOfficeDocumentFrameView> view;
    // The first match wins, and dynamic_cast accepts derived classes too, so a class deriving from
    // another one tested here has to stand before it. What matches nothing gets the plain shape
    // view.
    if (dynamic_cast<TessaryLine*>(object)) view = addLineFrameFromQuilletLine(object);
    else if (dynamic_cast<TessaryImage*>(object)) view = addImageFrameFromQuilletImage(object);
    else if (dynamic_cast<QuilletRectangle*>(object)) view = addRectangleFrameFromQuilletRectangle(object);
    else if (dynamic_cast<QuilletTriangle*>(object)) view = addTriangleFrameFromQuilletTriangle(object);
    else if (dynamic_cast<QuilletPolygon*>(object)) view = addPolygonFrameFromQuilletPolygon(object);
    else if (dynamic_cast<QuilletEllipse*>(object)) view = addEllipseFrameFromQuilletEllipse(object);
    else if (dynamic_cast<TessaryComplexShape*>(object)) view = addComplexFrameFromTessaryComplexShape(object);
    else if (dynamic_cast<TessaryDiagram*>(object)) view = addDiagramFrameFromTessaryDiagram(object);
    else if (dynamic_cast<TessaryTable*>(object)) view = addTableFrameFromTessaryTable(object);
    else if (dynamic_cast<TessaryChartBase*>(object)) view = addChartFrameFromTessaryChart(object);
    else view = addShapeFrameFromTessaryShape(object);
    if (!view) return nullptr;
    // Unlike the drawing's background shape above, an object with this flag does get a view and is
    // drawn; it only takes no touches.
    if (auto* shape = dynamic_cast<TessaryGraphicObjectBase*>(object); shape && shape->m_bBackground_)
        view->setUserInteractionEnabled(false);
    // The container holds the view through its children.
    return view.get();
}

}  // namespace tsr
