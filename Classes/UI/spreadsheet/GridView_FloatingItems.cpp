// The floating-item layer kept over the grid: placed inside the headers, its content the sheet's
// at the current zoom and its offset the grid's, so that a frame view placed at an object's sheet
// position lies over the cells the object is anchored to, whatever the scroll and zoom.
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "Classes/UI/frames/FloatingItemContainerView.h"
#include "Classes/UI/frames/ImageFrameView.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "Classes/UI/spreadsheet/WorksheetFloatingItemView.h"
#include "app/drawing/ChartFrameView.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/formats/xls/XLSSheetDrawings.h"
#include "engine/formats/xlsx/XLSXWorkbookCharts.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/DrawingImage.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIScrollView.h"

namespace tsr {

void GridView::addFrame(Ref<UIView> frame) {
    if (!m_floatingItemView || !frame) return;
    m_floatingItemView->addFrameView(std::move(frame));
    syncFloatingItemLayer();
}

// The frame views' maker and parent: it makes the view that suits each drawing object as a
// slide's or a page's container does, and keeps their selection, but the views themselves live
// in the grid's layer, and a drag comes back to the grid as the object's new place on the sheet.
class GridFloatingFrameContainer : public FloatingItemContainerView {
public:
    explicit GridFloatingFrameContainer(GridView* grid) : FloatingItemContainerView(Rect{}), m_grid(grid) {
        // Objects' extents are sheet inches; the views are made at zoom 1 and laid out by the layer.
        setTopLevelUnitsPerLogicalUnit(72);
    }
    // The object's rectangle at zoom 1, the layer's record of where it lies.
    Rect GetAdjustedFrameRect(TessaryObjectBase* object) const override { return sheetRectOfObject(this, object); }
    static Rect sheetRectOfObject(const BaseOfficeDocumentFrameView* frames, TessaryObjectBase* object) {
        if (!frames->HasUsableGeometry(object)) return {};
        double left = 0, top = 0, right = 0, bottom = 0;
        object->GetExtent(&left, &top, &right, &bottom);
        return RectMake(float(left * 72), float(top * 72), float((right - left) * 72), float((bottom - top) * 72));
    }
    // A view made here, or one made elsewhere for the layer, joins the container and the layer.
    void addFrame(BaseOfficeDocumentFrameView* view) override {
        Ref<GridView> grid = m_grid.lock();
        if (!view || !grid) return;
        FloatingItemContainerView::addFrame(view);
        view->setDelegate(this);
        grid->addFrame(Ref<UIView>(view));
    }
    void framePositionModified(BaseOfficeDocumentFrameView* view) override {
        Ref<GridView> grid = m_grid.lock();
        WorksheetFloatingItemView* layer = grid ? grid->floatingItemView() : nullptr;
        if (!view || !layer || !layer->sheetRectOfFrameView(view)) return;
        const double scale = layer->layoutScale() > 0 ? layer->layoutScale() : 1.0;
        const float m = view->FrameMarginOfClass(view->getScaleFactor());
        const Rect f = view->frame();
        const Rect sheet = RectMake(float((f.origin.x + m) / scale), float((f.origin.y + m) / scale),
                                    float((f.size.width - 2 * m) / scale), float((f.size.height - 2 * m) / scale));
        const Rect before = *layer->sheetRectOfFrameView(view);
        // A touch that picked the object up without moving it leaves its anchor as the file has it.
        if (std::fabs(sheet.origin.x - before.origin.x) < 0.01f &&
            std::fabs(sheet.origin.y - before.origin.y) < 0.01f &&
            std::fabs(sheet.size.width - before.size.width) < 0.01f &&
            std::fabs(sheet.size.height - before.size.height) < 0.01f)
            return;
        layer->setSheetRectOfFrameView(view, sheet);
        TessaryObjectBase* object = view->GetQuilletObjectBase();
        if (object)
            object->SetExtent_(sheet.origin.x / 72.0, sheet.origin.y / 72.0, (sheet.origin.x + sheet.size.width) / 72.0,
                               (sheet.origin.y + sheet.size.height) / 72.0);
        // A group's members move together: the others follow the one dragged.
        if (TessaryObjectBase* group = outermostGroupOf(object)) {
            const float dx = sheet.origin.x - before.origin.x, dy = sheet.origin.y - before.origin.y;
            for (const Ref<UIView>& other : layer->subviews()) {
                auto* mate = dynamic_cast<BaseOfficeDocumentFrameView*>(other.get());
                const Rect* at = mate && mate != view ? layer->sheetRectOfFrameView(mate) : nullptr;
                TessaryObjectBase* member = mate ? mate->GetQuilletObjectBase() : nullptr;
                if (!at || !member || outermostGroupOf(member) != group) continue;
                const Rect shifted = RectMake(at->origin.x + dx, at->origin.y + dy, at->size.width, at->size.height);
                layer->setSheetRectOfFrameView(mate, shifted);
                member->SetExtent_(shifted.origin.x / 72.0, shifted.origin.y / 72.0,
                                   (shifted.origin.x + shifted.size.width) / 72.0,
                                   (shifted.origin.y + shifted.size.height) / 72.0);
            }
            grid->syncFloatingItemLayer();
        }
        if (grid->floatingFrameMoved) grid->floatingFrameMoved(view, sheet);
    }
    // A handle dragged: the object's extent is its new rectangle on the sheet.
    bool RespondsToFrameViewMessage(FrameViewMessage message) const override {
        return message == FrameViewMessage::frameExtentModified ||
               FloatingItemContainerView::RespondsToFrameViewMessage(message);
    }
    void frameExtentModified(BaseOfficeDocumentFrameView* view) override {
        Ref<GridView> grid = m_grid.lock();
        WorksheetFloatingItemView* layer = grid ? grid->floatingItemView() : nullptr;
        TessaryObjectBase* object = view ? view->GetQuilletObjectBase() : nullptr;
        if (!layer || !object || !layer->sheetRectOfFrameView(view)) return;
        const Rect sheet = GetAdjustedFrameRect(object);
        if (!(sheet.size.width >= 0 && sheet.size.height >= 0 && sheet.size.width + sheet.size.height > 0)) return;
        layer->setSheetRectOfFrameView(view, sheet);
        grid->syncFloatingItemLayer();
        if (grid->floatingFrameMoved) grid->floatingFrameMoved(view, sheet);
    }
    // The group an object belongs to at the top of its groups, or none.
    static TessaryObjectBase* outermostGroupOf(TessaryObjectBase* object) {
        TessaryObjectBase* group = nullptr;
        for (Object* parent = object ? object->m_pParent : nullptr; auto* g = dynamic_cast<TessaryObjectGroup*>(parent);
             parent = g->m_pParent)
            group = g;
        return group;
    }
    void clearFrames() {
        setActiveFrameView(nullptr);
        removeAllObjects();
    }

private:
    WeakRef<GridView> m_grid;
};

namespace {

FloatingItemContainerView* gridFrameContainer(GridView* grid, Ref<FloatingItemContainerView>& held) {
    if (held) return held.get();
    held = make<GridFloatingFrameContainer>(grid);
    held->setHidden(true);
    held->setUserInteractionEnabled(false);
    grid->insertSubviewAtIndex(held, 0);
    grid->syncFloatingItemLayer();
    return held.get();
}

}  // namespace

Point GridView::floatingLayerOrigin() {
    Worksheet* sheet = currentWorksheet();
    if (!sheet || (sheet->GetFrozenColStart() == 0 && sheet->GetFrozenRowStart() == 0)) return {0, 0};
    const auto columns = int32_t(std::min<uint32_t>(sheet->GetFrozenColStart(), uint32_t(GetColumnCount())));
    const auto rows = int32_t(std::min<uint32_t>(sheet->GetFrozenRowStart(), uint32_t(GetRowCount())));
    return {XFromColNormalised(columns), YFromRowNormalised(rows)};
}

void GridView::syncFloatingItemLayer() {
    WorksheetFloatingItemView* layer = m_floatingItemView.get();
    if (!layer) return;
    // With no object it shows nothing: hidden, its offset following the grid's damages nothing.
    layer->setHidden(layer->frameCount() == 0 && layer->subviews().empty());
    const Size size = bounds().size;
    const float left = getHeaderColumnWidth(), top = getHeaderRowHeight();
    layer->setFrame(
        RectMake(left, top, std::max(0.0f, float(size.width - left)), std::max(0.0f, float(size.height - top))));
    // The layer's content starts where the cells do: at the frozen panes' first row and column.
    const Point origin = floatingLayerOrigin();
    layer->setContentSize(Size{m_contentSize.width + origin.x, m_contentSize.height + origin.y});
    if (UIScrollView* scroll = worksheetScrollView()) {
        layer->setMinimumZoomScale(scroll->minimumZoomScale());
        layer->setMaximumZoomScale(scroll->maximumZoomScale());
    }
    layer->layOutFramesAtScale(m_scaleFactor);
    // The views' drawings take their units from the container, at the zoom.
    layer->setContentOffset({m_contentOffset.x + origin.x, m_contentOffset.y + origin.y});
    if (m_floatingFrames) {
        m_floatingFrames->setTopLevelUnitsPerLogicalUnit(float(72 * m_scaleFactor));
        // A shape's view finds its drawing's place through its parent's view of the layer: the
        // container, hidden in the grid, stands where the layer's content starts, so that the
        // two agree.
        const Point start = layer->convertPointToView({0, 0}, this);
        m_floatingFrames->setFrame(RectMake(start.x, start.y, 0, 0));
    }
}

namespace {

// A frame past this many sheet points from A1 (or as wide) is a crafted anchor, not a place.
constexpr double kFloatingDrawingLimit = 1e7;

void setSheetExtent(TessaryObjectBase* object, const Rect& rect) {
    object->SetExtent_(rect.origin.x / 72.0, rect.origin.y / 72.0, (rect.origin.x + rect.size.width) / 72.0,
                       (rect.origin.y + rect.size.height) / 72.0);
}

// Groups inside groups are followed this deep, as the frame container follows them.
constexpr uint32_t kFloatingGroupDepth = 16;

void collectFloatingGroupLeaves(TessaryObjectBase* object, std::vector<TessaryObjectBase*>& leaves, uint32_t depth) {
    auto* group = dynamic_cast<TessaryObjectGroup*>(object);
    if (!group) {
        if (object) leaves.push_back(object);
        return;
    }
    if (depth >= kFloatingGroupDepth) return;
    for (const Ref<TessaryObjectBase>& member : group->GetSubObjects())
        collectFloatingGroupLeaves(member.get(), leaves, depth + 1);
}

}  // namespace

std::vector<TessaryObjectBase*> GridView::floatingGroupMembers(TessaryObjectBase* group) {
    std::vector<TessaryObjectBase*> leaves;
    if (dynamic_cast<TessaryObjectGroup*>(group)) collectFloatingGroupLeaves(group, leaves, 0);
    return leaves;
}

bool GridView::floatingGroupBounds(TessaryObjectBase* group, Rect& rect) {
    const std::vector<TessaryObjectBase*> leaves = floatingGroupMembers(group);
    if (leaves.empty()) return false;
    double left = 0, top = 0, right = 0, bottom = 0;
    for (size_t i = 0; i < leaves.size(); ++i) {
        double l = 0, t = 0, r = 0, b = 0;
        leaves[i]->GetExtent(&l, &t, &r, &b);
        if (r < l) std::swap(l, r);
        if (b < t) std::swap(t, b);
        left = i ? std::min(left, l) : l;
        top = i ? std::min(top, t) : t;
        right = i ? std::max(right, r) : r;
        bottom = i ? std::max(bottom, b) : b;
    }
    rect = RectMake(float(left * 72), float(top * 72), float((right - left) * 72), float((bottom - top) * 72));
    return std::isfinite(rect.size.width) && std::isfinite(rect.size.height);
}

namespace {

// The group's members laid out in the rectangle (sheet points at zoom 1) as they lie in the
// group's own bounds: a group is anchored as a whole, its members in its own coordinates.
bool placeFloatingGroup(TessaryObjectBase* group, const Rect& rect) {
    const std::vector<TessaryObjectBase*> leaves = GridView::floatingGroupMembers(group);
    Rect bounds;
    if (leaves.empty() || !GridView::floatingGroupBounds(group, bounds)) return false;
    // The reader's units are not the sheet's: the bounds came out in 72nds of them.
    const double left = bounds.origin.x / 72.0, top = bounds.origin.y / 72.0;
    const double width = bounds.size.width / 72.0, height = bounds.size.height / 72.0;
    const double sx = width > 0 ? rect.size.width / 72.0 / width : 1.0;
    const double sy = height > 0 ? rect.size.height / 72.0 / height : 1.0;
    for (TessaryObjectBase* leaf : leaves) {
        double l = 0, t = 0, r = 0, b = 0;
        leaf->GetExtent(&l, &t, &r, &b);
        leaf->SetExtent_(rect.origin.x / 72.0 + (l - left) * sx, rect.origin.y / 72.0 + (t - top) * sy,
                         rect.origin.x / 72.0 + (r - left) * sx, rect.origin.y / 72.0 + (b - top) * sy);
    }
    return true;
}

}  // namespace

void GridView::showFloatingDrawings(const std::vector<XLSXWorkbookCharts::WorkbookChart>& charts,
                                    const std::vector<XLSXWorkbookCharts::WorkbookPicture>& pictures,
                                    uint32_t sheetIndex) {
    showFloatingDrawings(charts, pictures, {}, sheetIndex);
}

void GridView::showFloatingDrawings(const std::vector<XLSXWorkbookCharts::WorkbookChart>& charts,
                                    const std::vector<XLSXWorkbookCharts::WorkbookPicture>& pictures,
                                    const std::vector<XLSXWorkbookCharts::WorkbookShape>& shapes, uint32_t sheetIndex) {
    WorksheetFloatingItemView* layer = m_floatingItemView.get();
    if (!layer) return;
    auto* frames = static_cast<GridFloatingFrameContainer*>(gridFrameContainer(this, m_floatingFrames));
    frames->clearFrames();
    layer->removeAllFrameViews();
    m_floatingTouchTarget = nullptr;
    placeFloatingDrawings(frames, charts, pictures, shapes, sheetIndex);
    syncFloatingItemLayer();
}

void GridView::placeFloatingDrawings(FloatingItemContainerView* frames,
                                     const std::vector<XLSXWorkbookCharts::WorkbookChart>& charts,
                                     const std::vector<XLSXWorkbookCharts::WorkbookPicture>& pictures,
                                     const std::vector<XLSXWorkbookCharts::WorkbookShape>& shapes, uint32_t sheetIndex,
                                     const Rect* chartSheetRect) {
    const auto place = [&](const XLSXWorkbookCharts::WorkbookChart& at, Rect& rect, bool flat = false) {
        return sheetRectOfFilePlace(at, rect, flat);
    };
    for (const auto& chart : charts) {
        Rect rect;
        if (chart.sheetIndex != sheetIndex || !chart.chart) continue;
        if (chart.ofChartSheet && chartSheetRect) rect = *chartSheetRect;
        else if (!place(chart, rect)) continue;
        // A frame view draws its object where the object's extent lies among its neighbours:
        // the extent is the object's place on the sheet in inches.
        setSheetExtent(chart.chart.get(), rect);
        Ref<ChartFrameView> view = make<ChartFrameView>(rect);
        view->SetQuilletObjectBase(chart.chart.get());
        view->setTopLevelUnitsPerLogicalUnit(72);
        frames->addFrame(view.get());
    }
    for (const auto& picture : pictures) {
        Rect rect;
        if (picture.place.sheetIndex != sheetIndex || !picture.bytes || !place(picture.place, rect)) continue;
        Ref<TessaryImage> image = make<TessaryImage>(nullptr);
        setSheetExtent(image.get(), rect);
        Ref<ImageFrameView> view = make<ImageFrameView>(rect);
        view->SetQuilletObjectBase(image.get());
        view->setTopLevelUnitsPerLogicalUnit(72);
        // A picture that does not decode shows the frame's notice in its place.
        view->SetImageData(picture.bytes.get(), picture.type);
        frames->addFrame(view.get());
    }
    for (const auto& shape : shapes) {
        Rect rect;
        // A line may lie flat.
        if (shape.place.sheetIndex != sheetIndex || !shape.shape || !place(shape.place, rect, true)) continue;
        if (dynamic_cast<TessaryObjectGroup*>(shape.shape.get())) {
            if (placeFloatingGroup(shape.shape.get(), rect)) frames->insertQuilletObject(shape.shape.get());
            continue;
        }
        setSheetExtent(shape.shape.get(), rect);
        frames->insertQuilletObject(shape.shape.get());
    }
}

BaseOfficeDocumentFrameView* GridView::insertQuilletObject(TessaryObjectBase* object) {
    if (!object || !m_floatingItemView) return nullptr;
    return gridFrameContainer(this, m_floatingFrames)->insertQuilletObject(object);
}

BaseOfficeDocumentFrameView* GridView::activeFloatingFrame() const {
    return m_floatingFrames ? m_floatingFrames->activeFrameView() : nullptr;
}

namespace {

// The grid's point (its bounds, at the zoom) as a sheet point at zoom 1 from the top-left of A1:
// past the headers, moved by the scroll and by where the frozen panes start.
Point gridPointOnSheet(GridView* grid, Point p, Point origin) {
    const double scale = grid->getScaleFactor() > 0 ? grid->getScaleFactor() : 1.0;
    const Point offset = grid->GetContentOffset();
    return {float((p.x - grid->getHeaderColumnWidth() + offset.x + origin.x) / scale),
            float((p.y - grid->getHeaderRowHeight() + offset.y + origin.y) / scale)};
}

}  // namespace

BaseOfficeDocumentFrameView* GridView::insertQuilletObjectFromObject(TessaryObjectBase* object) {
    if (!object || !m_floatingItemView) return nullptr;
    const Point at = gridPointOnSheet(this, GetAppropriatePositionForNewObject(), floatingLayerOrigin());
    const float frameWidth = float(frame().size.width);
    // The sizes are the grid's at its zoom; the sheet holds them at zoom 1.
    double width = LogicalUnitFromUnit(0.25f * frameWidth), height = width;
    if (auto* picture = dynamic_cast<TessaryImage*>(object)) {
        width = LogicalUnitFromUnit(0.5f * frameWidth);
        const ImageAttributes1* a = picture->GetImage();
        // A picture without a stored size is placed square.
        height = a && a->m_uiOriginalWidth > 0 && a->m_uiOriginalHeight > 0
                     ? width * (double(a->m_uiOriginalHeight) / double(a->m_uiOriginalWidth))
                     : width;
    }
    const double left = at.x / 72.0 - width / 2, top = at.y / 72.0 - height / 2;
    object->SetExtent(left, top, left + width, top + height);
    BaseOfficeDocumentFrameView* view = insertQuilletObject(object);
    if (view) m_floatingFrames->setActiveFrameView(view);
    if (view && floatingObjectInserted)
        floatingObjectInserted(view, object,
                               RectMake(float(left * 72), float(top * 72), float(width * 72), float(height * 72)));
    return view;
}

BaseOfficeDocumentFrameView* GridView::NewImageFrameAtPoint(Point point, graphics::Image* image) {
    if (!image || !m_floatingItemView || image->width() == 0 || image->height() == 0) return nullptr;
    const Ref<Data> png = picture::EncodePictureAsPNG(image->toPicture().get());
    if (!png) return nullptr;
    // Half the grid's width, the picture's own proportions, centred on the point.
    const double width = LogicalUnitFromUnit(0.5f * float(frame().size.width));
    const double height = width * double(image->height()) / double(image->width());
    const Point at = gridPointOnSheet(this, point, floatingLayerOrigin());
    Ref<TessaryImage> picture = make<TessaryImage>(nullptr);
    picture->SetDataFromFileEx_(png.get(), ImageAttributes1::PNG);
    if (ImageAttributes1* a = picture->GetImage()) {
        a->m_uiOriginalWidth = int16_t(std::min<uint32_t>(image->width(), INT16_MAX));
        a->m_uiOriginalHeight = int16_t(std::min<uint32_t>(image->height(), INT16_MAX));
    }
    const double left = at.x / 72.0 - width / 2, top = at.y / 72.0 - height / 2;
    picture->SetExtent(left, top, left + width, top + height);
    picture->SetLineStyles(0x000000FF, 0.0, 0);
    return gridFrameContainer(this, m_floatingFrames)->addImageFrameFromQuilletImage(picture.get()).get();
}

void GridView::insertImage(graphics::Image* image) {
    BaseOfficeDocumentFrameView* view = NewImageFrameAtPoint(GetAppropriatePositionForNewObject(), image);
    if (!view) return;
    m_floatingFrames->setActiveFrameView(view);
    TessaryObjectBase* picture = view->GetQuilletObjectBase();
    if (!picture || !floatingObjectInserted) return;
    double left = 0, top = 0, right = 0, bottom = 0;
    picture->GetExtent(&left, &top, &right, &bottom);
    floatingObjectInserted(
        view, picture,
        RectMake(float(left * 72), float(top * 72), float((right - left) * 72), float((bottom - top) * 72)));
}

BaseOfficeDocumentFrameView* GridView::showPlacedObject(TessaryObjectBase* object, uint32_t column, uint32_t row,
                                                        double columnOffsetInches, double rowOffsetInches,
                                                        double widthInches, double heightInches) {
    if (!object || !m_floatingItemView) return nullptr;
    return placeObjectAt(gridFrameContainer(this, m_floatingFrames), object, column, row, columnOffsetInches,
                         rowOffsetInches, widthInches, heightInches);
}

double GridView::sheetEdgeOfFileInches(bool rows, uint32_t from, double inches) {
    const double scale = m_scaleFactor > 0 ? m_scaleFactor : 1.0;
    const int32_t count = rows ? GetRowCount() : GetColumnCount();
    int32_t cell = int32_t(std::min<double>(from, double(count)));
    double left = std::isfinite(inches) ? std::max(0.0, inches) : 0.0;
    // A crafted distance is no place: the walk below is not begun for it.
    if (left * 72 > kFloatingDrawingLimit) return HUGE_VAL;
    const Worksheet* sheet = currentWorksheet();
    if (!sheet) return positionOf(rows, cell) / scale + left * 72;
    for (; cell < count; ++cell) {
        const double size = rows ? XLSSheetDrawings::RowInches(sheet, uint32_t(cell))
                                 : XLSSheetDrawings::ColumnInches(sheet, uint32_t(cell));
        if (left < size) {
            const double near = positionOf(rows, cell) / scale, far = positionOf(rows, cell + 1) / scale;
            return near + (far - near) * (left / size);
        }
        left -= size;
    }
    return positionOf(rows, count) / scale + left * 72;
}

bool GridView::sheetRectOfFilePlace(const XLSXWorkbookCharts::WorkbookChart& at, Rect& rect, bool flat) {
    const double x = sheetEdgeOfFileInches(false, at.column, at.columnOffsetInches);
    const double y = sheetEdgeOfFileInches(true, at.row, at.rowOffsetInches);
    const double right = at.hasFarCorner
                             ? sheetEdgeOfFileInches(false, at.toColumn, at.toColumnOffsetInches)
                             : sheetEdgeOfFileInches(false, at.column, at.columnOffsetInches + at.widthInches);
    const double bottom = at.hasFarCorner ? sheetEdgeOfFileInches(true, at.toRow, at.toRowOffsetInches)
                                          : sheetEdgeOfFileInches(true, at.row, at.rowOffsetInches + at.heightInches);
    const double width = right - x, height = bottom - y;
    for (double v : {x, y, width, height})
        if (!std::isfinite(v) || std::fabs(v) > kFloatingDrawingLimit) return false;
    if (flat ? !(width >= 0 && height >= 0 && width + height > 0) : !(width > 0 && height > 0)) return false;
    rect = RectMake(float(x), float(y), float(width), float(height));
    return true;
}

void GridView::fileEdgeOfSheetPoints(bool rows, double distance, uint32_t& cell, double& inches) {
    const double scale = m_scaleFactor > 0 ? m_scaleFactor : 1.0;
    // A corner on a cell's edge belongs to the cell it starts, whatever the zoom's rounding.
    constexpr double kEdge = 1e-3;
    const int32_t at = std::max(0, indexAt(rows, float(std::max(0.0, distance * scale + kEdge))));
    cell = uint32_t(at);
    const double near = positionOf(rows, at) / scale, far = positionOf(rows, at + 1) / scale;
    const Worksheet* sheet = currentWorksheet();
    const double size = !sheet ? (far - near) / 72.0
                        : rows ? XLSSheetDrawings::RowInches(sheet, cell)
                               : XLSSheetDrawings::ColumnInches(sheet, cell);
    inches = far > near ? std::clamp((distance - near) / (far - near), 0.0, 1.0) * size : 0.0;
}

void GridView::anchorOfSheetRect(const Rect& rect, uint32_t& column, uint32_t& row, double& columnOffsetInches,
                                 double& rowOffsetInches) {
    fileEdgeOfSheetPoints(false, rect.origin.x, column, columnOffsetInches);
    fileEdgeOfSheetPoints(true, rect.origin.y, row, rowOffsetInches);
}

void GridView::fileAnchorOfSheetRect(const Rect& rect, XLSXWorkbookCharts::WorkbookChart& place) {
    anchorOfSheetRect(rect, place.column, place.row, place.columnOffsetInches, place.rowOffsetInches);
    fileEdgeOfSheetPoints(false, double(rect.origin.x) + rect.size.width, place.toColumn, place.toColumnOffsetInches);
    fileEdgeOfSheetPoints(true, double(rect.origin.y) + rect.size.height, place.toRow, place.toRowOffsetInches);
    place.hasFarCorner = true;
    const Worksheet* sheet = currentWorksheet();
    const auto span = [sheet](bool rows, uint32_t from, double fromInches, uint32_t to, double toInches) {
        double inches = toInches - fromInches;
        for (uint32_t i = from; sheet && i < to; ++i)
            inches += rows ? XLSSheetDrawings::RowInches(sheet, i) : XLSSheetDrawings::ColumnInches(sheet, i);
        return std::max(0.0, inches);
    };
    place.widthInches = span(false, place.column, place.columnOffsetInches, place.toColumn, place.toColumnOffsetInches);
    place.heightInches = span(true, place.row, place.rowOffsetInches, place.toRow, place.toRowOffsetInches);
}

void GridView::boundsSizeChanged(Size) { syncFloatingItemLayer(); }

bool GridView::forwardTouchesToFloatingFrame(const UITouchSet& touches, UIEvent* event, UITouchPhase phase) {
    if (m_forwardingFloatingTouch) return true;
    struct ForwardingFloatingTouch {
        bool& flag;
        explicit ForwardingFloatingTouch(bool& f) : flag(f) { flag = true; }
        ~ForwardingFloatingTouch() { flag = false; }
    };
    if (phase == UITouchPhase::Began) {
        m_floatingTouchTarget = nullptr;
        if (!m_floatingItemView || touches.empty() || m_floatingItemView->frameCount() == 0) return false;
        const Point at = touches.front()->locationInView(m_floatingItemView.get());
        UIView* target = m_floatingItemView->frameViewAtPoint(at, event);
        if (!target) return false;
        m_floatingTouchTarget = target;
        // The object's drag is its own: the sheet does not pan under it.
        setScrollEnabled(false);
        ForwardingFloatingTouch forwarding(m_forwardingFloatingTouch);
        target->touchesBegan(touches, event);
        return true;
    }
    Ref<UIView> target = m_floatingTouchTarget.lock();
    if (!target) return false;
    ForwardingFloatingTouch forwarding(m_forwardingFloatingTouch);
    if (phase == UITouchPhase::Moved) target->touchesMoved(touches, event);
    else if (phase == UITouchPhase::Ended) target->touchesEnded(touches, event);
    else target->touchesCancelled(touches, event);
    if (phase == UITouchPhase::Ended || phase == UITouchPhase::Cancelled) {
        m_floatingTouchTarget = nullptr;
        setScrollEnabled(true);
    }
    return true;
}

// --- a printed page's drawings ------------------------------------------------------------------

// A printed page's frame views: made for the page's sheet as the layer's are, from the same file
// places through the same cell sizes, but held here rather than in the grid's layer, so that a
// print leaves the editor's objects, their selection and their views as they were. They are laid
// out at zoom 1; the page scales them with its cells.
class GridPrintFrameContainer : public FloatingItemContainerView {
public:
    GridPrintFrameContainer() : FloatingItemContainerView(Rect{}) { setTopLevelUnitsPerLogicalUnit(72); }
    Rect GetAdjustedFrameRect(TessaryObjectBase* object) const override {
        return GridFloatingFrameContainer::sheetRectOfObject(this, object);
    }
    void addFrame(BaseOfficeDocumentFrameView* view) override {
        if (!view) return;
        FloatingItemContainerView::addFrame(view);
        const Rect rect = view->frame();
        WorksheetFloatingItemView::layOutFrameAtScale(view, rect, 1);
        m_reach = {std::max(m_reach.width, float(RectGetMaxX(rect))),
                   std::max(m_reach.height, float(RectGetMaxY(rect)))};
    }
    // How far right and down the objects reach, in sheet points at zoom 1 from A1's corner.
    Size reach() const { return m_reach; }
    // The model objects' extents as they were before the page placed them, given back when the
    // page's views go: the editor's views draw each object where its extent says (a chart
    // sheet's chart is laid over the whole page only for the print).
    void keepExtentOf(TessaryObjectBase* object) {
        if (!object) return;
        std::array<double, 4> extent{};
        object->GetExtent(&extent[0], &extent[1], &extent[2], &extent[3]);
        m_kept.emplace_back(Ref<TessaryObjectBase>(object), extent);
    }
    ~GridPrintFrameContainer() override {
        for (auto it = m_kept.rbegin(); it != m_kept.rend(); ++it)
            it->first->SetExtent_(it->second[0], it->second[1], it->second[2], it->second[3]);
    }

private:
    Size m_reach{0, 0};
    std::vector<std::pair<Ref<TessaryObjectBase>, std::array<double, 4>>> m_kept;
};

BaseOfficeDocumentFrameView* GridView::placeObjectAt(FloatingItemContainerView* frames, TessaryObjectBase* object,
                                                     uint32_t column, uint32_t row, double columnOffsetInches,
                                                     double rowOffsetInches, double widthInches, double heightInches) {
    XLSXWorkbookCharts::WorkbookChart at;
    at.column = column;
    at.row = row;
    at.columnOffsetInches = columnOffsetInches;
    at.rowOffsetInches = rowOffsetInches;
    at.widthInches = widthInches;
    at.heightInches = heightInches;
    Rect rect;
    if (!object || !frames || !sheetRectOfFilePlace(at, rect, true)) return nullptr;
    setSheetExtent(object, rect);
    if (auto* picture = dynamic_cast<TessaryImage*>(object))
        return frames->addImageFrameFromQuilletImage(picture).get();
    return frames->insertQuilletObject(object);
}

void GridView::preparePrintDrawings(const Rect& page) {
    m_printFrames = nullptr;
    Worksheet* sheet = currentWorksheet();
    if (!sheet) return;
    Ref<GridPrintFrameContainer> frames = make<GridPrintFrameContainer>();
    if (m_viewController) {
        const GridSheetDrawings drawings = m_viewController->fileDrawingsOfSheet(sheet);
        // A chart sheet prints its chart filling the page, as its own page setup fits it (the
        // file's frame is the size the chart was last shown at on a screen).
        const Rect fill = RectMake(0, 0, std::max(1.0f, float(page.size.width) - m_headerColumnWidth),
                                   std::max(1.0f, float(page.size.height) - m_headerRowHeight));
        if (drawings.charts && drawings.pictures && drawings.shapes) {
            for (const auto& chart : *drawings.charts)
                if (chart.sheetIndex == drawings.place) frames->keepExtentOf(chart.chart.get());
            for (const auto& shape : *drawings.shapes) {
                if (shape.place.sheetIndex != drawings.place) continue;
                frames->keepExtentOf(shape.shape.get());
                for (TessaryObjectBase* member : floatingGroupMembers(shape.shape.get())) frames->keepExtentOf(member);
            }
            placeFloatingDrawings(frames.get(), *drawings.charts, *drawings.pictures, *drawings.shapes, drawings.place,
                                  &fill);
        }
        // Over them the legacy drawing's objects, as the file stacks them.
        if (drawings.legacy) {
            for (const auto& shape : drawings.legacy->shapes)
                if (shape.place.sheetIndex == drawings.place) frames->keepExtentOf(shape.shape.get());
            placeFloatingDrawings(frames.get(), {}, drawings.legacy->pictures, drawings.legacy->shapes, drawings.place);
        }
    }
    // Then the objects placed in the editor, over the file's, as the sheet shows them.
    for (uint32_t i = 0; i < sheet->GetFloatingItemCount(); ++i) {
        FloatingWorksheetItem* item = sheet->GetFloatingItem(i);
        auto* object =
            item && item->m_bMadeInEditor ? dynamic_cast<TessaryObjectBase*>(item->m_pGraphic.get()) : nullptr;
        if (!object) continue;
        frames->keepExtentOf(object);
        placeObjectAt(frames.get(), object, item->m_uiCol, item->m_uiRow, item->m_luColOff, item->m_luRowOff,
                      item->m_luWidth, item->m_luHeight);
    }
    if (frames->subviews().empty()) return;
    frames->setFrame(RectMake(0, 0, frames->reach().width, frames->reach().height));
    m_printFrames = frames;
}

Size GridView::printDrawingsReach() const {
    return m_printFrames ? static_cast<GridPrintFrameContainer*>(m_printFrames.get())->reach() : Size{0, 0};
}

void GridView::drawPrintDrawings(graphics::Context* context) {
    if (!m_printFrames || !context) return;
    context->saveGState();
    // Over the cells only: the headers' band is not theirs.
    const Point addl = m_additionalContentOffset;
    const Rect clip = context->getClipBoundingBox();
    const float left = addl.x + getHeaderColumnWidth(), top = addl.y + getHeaderRowHeight();
    float right = float(RectGetMaxX(clip));
    // A printed selection holds what lies over its cells, not what reaches past its right edge
    // (its bottom edge is the page's clip already).
    const GridRegion& s = m_selectedRegion;
    if (s.colExtent > 1 || s.rowExtent > 1)
        right = std::min(right, addl.x + XFromCol(int32_t(std::min<int64_t>(int64_t(s.col) + s.colExtent, INT32_MAX))) -
                                    m_contentOffset.x);
    context->clipToRect(
        RectMake(left, top, std::max(0.0f, right - left), std::max(0.0f, float(RectGetMaxY(clip)) - top)));
    // Where the cells put A1's corner, the sheet's points at the page's scale from there.
    context->translateCTM(addl.x + XFromCol(0) - m_contentOffset.x, addl.y + YFromRow(0) - m_contentOffset.y);
    const double scale = m_scaleFactor > 0 ? m_scaleFactor : 1.0;
    context->scaleCTM(scale, scale);
    m_printFrames->drawHierarchyInContext(context, m_printFrames->bounds());
    context->restoreGState();
}

}  // namespace tsr
