// The file's charts and pictures over the grid: read once when the workbook is opened, kept with
// the sheet they were anchored on (found again by the worksheet, not by its place or name, which
// the tabs may change), and given to the grid's layer whenever a sheet is shown.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Classes/UI/frames/BaseOfficeDocumentFrameView.h"
#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "engine/drawing/objects/TessaryObjectBase.h"
#include "engine/formats/xls/XLSSheetDrawings.h"
#include "engine/formats/xls/XLSSheetDrawingsWrite.h"
#include "engine/formats/xlsx/XLSXWorkbookCharts.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/foundation/Data.h"

namespace tsr {

struct WorkSheetViewController::FloatingDrawings {
    std::vector<XLSXWorkbookCharts::WorkbookChart> charts;
    std::vector<XLSXWorkbookCharts::WorkbookPicture> pictures;
    std::vector<XLSXWorkbookCharts::WorkbookShape> shapes;
    // The sheets' shown comments, form controls and embedded objects' previews, which their
    // printed pages draw (the editor keeps them in the file's legacy drawing, not on its layer).
    XLSXWorkbookCharts::SheetLegacyObjects legacy;
    // A binary workbook's charts, not shown (the tree has no model of them) but kept for a save.
    std::vector<XLSSheetDrawings::KeptChart> keptCharts;
    // The workbook's sheet at each place of the file's sheet list, once bound.
    std::vector<WeakRef<Worksheet>> sheets;
    bool bound = false;
    // The workbook read from the same file, where no grid controller names one (a print's).
    WeakRef<Workbook> workbook;
};

void WorkSheetViewController::setFloatingDrawingsFromFile(const String* path, Workbook* workbook) {
    m_floatingDrawings.reset();
    if (!path) return;
    const Ref<Data> bytes = Data::createWithContentsOfFile(path->toUTF8().c_str());
    if (!bytes) return;
    auto drawings = std::make_shared<FloatingDrawings>();
    std::string error;
    // A compound file is a binary workbook: its pictures and shapes, placed by its cell sizes.
    static constexpr uint8_t kCompoundSignature[] = {0xD0, 0xCF, 0x11, 0xE0};
    const bool binary = bytes->length() >= 4 && std::equal(kCompoundSignature, kCompoundSignature + 4, bytes->bytes());
    if (binary ? !XLSSheetDrawings::ReadDrawings(bytes.get(), workbook, drawings->pictures, drawings->shapes,
                                                 drawings->keptCharts, error, &drawings->legacy)
               : !XLSXWorkbookCharts::ReadDrawings(bytes.get(), drawings->charts, drawings->pictures, drawings->shapes,
                                                   drawings->legacy, error))
        return;
    if (drawings->charts.empty() && drawings->pictures.empty() && drawings->shapes.empty() &&
        drawings->keptCharts.empty() && drawings->legacy.pictures.empty() && drawings->legacy.shapes.empty())
        return;
    drawings->workbook = workbook;
    m_floatingDrawings = std::move(drawings);
}

void WorkSheetViewController::bindFloatingDrawingsToWorkbook() {
    FloatingDrawings* drawings = m_floatingDrawings.get();
    if (!drawings || drawings->bound) return;
    Ref<Workbook> book = m_gridController ? Ref<Workbook>(m_gridController->workbook()) : drawings->workbook.lock();
    if (!book) return;
    drawings->bound = true;
    for (uint32_t i = 0; i < book->GetWorksheetCount(); ++i)
        drawings->sheets.emplace_back(book->FindWorksheetByIndex(i));
    // The .xls writer writes every object from the model: the file's own are handed over to it.
    XLSSheetDrawings::HandOverFileDrawings(book.get(), drawings->pictures, drawings->shapes, drawings->keptCharts);
}

namespace {

// The item's anchors and size from the object's rectangle at zoom 1 in sheet points, in the
// file's inches: the cells it covers on the grid, at the share of each.
void placeFloatingItemAt(GridView* grid, Worksheet* sheet, FloatingWorksheetItem* item, const Rect& rect) {
    XLSXWorkbookCharts::WorkbookChart place;
    grid->fileAnchorOfSheetRect(rect, place);
    item->m_uiCol = place.column;
    item->m_uiRow = place.row;
    item->m_luColOff = place.columnOffsetInches;
    item->m_luRowOff = place.rowOffsetInches;
    item->m_uiToCol = place.toColumn;
    item->m_uiToRow = place.toRow;
    item->m_luToColOff = place.toColumnOffsetInches;
    item->m_luToRowOff = place.toRowOffsetInches;
    item->m_luX = XLSSheetDrawings::InchesToCell(sheet, place.column, false) + place.columnOffsetInches;
    item->m_luY = XLSSheetDrawings::InchesToCell(sheet, place.row, true) + place.rowOffsetInches;
    item->m_luWidth = place.widthInches;
    item->m_luHeight = place.heightInches;
}

// The sheet's record of a file object the editor moved, made on its first move.
FloatingWorksheetItem* floatingItemOfFileAnchor(Worksheet* sheet, uint32_t anchor) {
    for (uint32_t i = 0; i < sheet->GetFloatingItemCount(); ++i) {
        FloatingWorksheetItem* item = sheet->GetFloatingItem(i);
        if (item && !item->m_bMadeInEditor && item->m_uiSourceAnchor == anchor) return item;
    }
    Ref<FloatingWorksheetItem> item = make<FloatingWorksheetItem>(0, 0, 0.0, 0.0);
    item->m_uiSourceAnchor = anchor;
    sheet->AddFloatingItem(item);
    return item.get();
}

}  // namespace

uint32_t WorkSheetViewController::fileDrawingsPlaceOf(Worksheet* sheet) {
    bindFloatingDrawingsToWorkbook();
    FloatingDrawings* drawings = m_floatingDrawings.get();
    if (!drawings || !sheet) return UINT32_MAX;
    for (uint32_t i = 0; i < drawings->sheets.size(); ++i)
        if (drawings->sheets[i].lock().get() == sheet) return i;
    return UINT32_MAX;
}

GridSheetDrawings WorkSheetViewController::fileDrawingsOfSheet(Worksheet* sheet) {
    const uint32_t place = fileDrawingsPlaceOf(sheet);
    FloatingDrawings* drawings = m_floatingDrawings.get();
    if (place == UINT32_MAX || !drawings) return {};
    return {&drawings->charts, &drawings->pictures, &drawings->shapes, place, &drawings->legacy};
}

void WorkSheetViewController::showFloatingDrawingsOfCurrentSheet() {
    GridView* grid = worksheetView();
    if (!grid) return;
    static const std::vector<XLSXWorkbookCharts::WorkbookChart> noCharts;
    static const std::vector<XLSXWorkbookCharts::WorkbookPicture> noPictures;
    static const std::vector<XLSXWorkbookCharts::WorkbookShape> noShapes;
    FloatingDrawings* drawings = m_floatingDrawings.get();
    Worksheet* sheet = currentSheet();
    const uint32_t place = fileDrawingsPlaceOf(sheet);
    if (place == UINT32_MAX) grid->showFloatingDrawings(noCharts, noPictures, noShapes, 0);
    else grid->showFloatingDrawings(drawings->charts, drawings->pictures, drawings->shapes, place);
    // A dragged object keeps its new place when its sheet is shown again: the entry shown in that
    // frame view (the n-th of the sheet's, charts then pictures then shapes, as the grid adds
    // them) takes the cell and offset it was dropped at, and the sheet records it for the save.
    std::vector<XLSXWorkbookCharts::WorkbookChart*> shown;
    std::vector<TessaryObjectBase*> groups;
    if (place != UINT32_MAX) {
        for (auto& chart : drawings->charts)
            if (chart.sheetIndex == place && chart.chart) shown.push_back(&chart);
        for (auto& picture : drawings->pictures)
            if (picture.place.sheetIndex == place && picture.bytes) shown.push_back(&picture.place);
        groups.assign(shown.size(), nullptr);
        for (auto& shape : drawings->shapes) {
            if (shape.place.sheetIndex != place || !shape.shape) continue;
            // A group shows as its members' views, each standing for the whole group.
            const std::vector<TessaryObjectBase*> members = GridView::floatingGroupMembers(shape.shape.get());
            for (size_t i = 0; i < std::max<size_t>(1, members.size()); ++i) {
                shown.push_back(&shape.place);
                groups.push_back(members.empty() ? nullptr : shape.shape.get());
            }
        }
    }
    std::vector<const UIView*> views;
    for (const Ref<UIView>& view : grid->floatingItemView()->subviews()) views.push_back(view.get());
    grid->floatingFrameMoved = nullptr;
    grid->floatingObjectInserted = nullptr;
    if (!sheet || views.size() != shown.size()) return;
    // Then the objects placed in the editor, after the file's.
    std::vector<std::pair<const UIView*, Ref<FloatingWorksheetItem>>> placed;
    for (uint32_t i = 0; i < sheet->GetFloatingItemCount(); ++i) {
        FloatingWorksheetItem* item = sheet->GetFloatingItem(i);
        auto* object =
            item && item->m_bMadeInEditor ? dynamic_cast<TessaryObjectBase*>(item->m_pGraphic.get()) : nullptr;
        if (!object) continue;
        if (BaseOfficeDocumentFrameView* view =
                grid->showPlacedObject(object, item->m_uiCol, item->m_uiRow, item->m_luColOff, item->m_luRowOff,
                                       item->m_luWidth, item->m_luHeight))
            placed.emplace_back(view, Ref<FloatingWorksheetItem>(item));
    }
    if (!placed.empty()) grid->syncFloatingItemLayer();
    WeakRef<GridView> weakGrid(grid);
    WeakRef<Worksheet> weakSheet(sheet);
    auto placedObjects = std::make_shared<decltype(placed)>(std::move(placed));
    grid->floatingFrameMoved = [weakGrid, weakSheet, views, shown, groups, placedObjects, keep = m_floatingDrawings](
                                   BaseOfficeDocumentFrameView* view, const Rect& moved) {
        Ref<GridView> grid = weakGrid.lock();
        Ref<Worksheet> sheet = weakSheet.lock();
        if (!grid || !sheet) return;
        for (auto& [shownView, item] : *placedObjects)
            if (shownView == view) {
                placeFloatingItemAt(grid.get(), sheet.get(), item.get(), moved);
                sheet->SetDirty();
                return;
            }
        for (size_t i = 0; i < views.size(); ++i) {
            if (views[i] != view) continue;
            // A member moved or resized moves the group's anchor to its members' bounds.
            Rect rect = moved;
            if (groups[i] && !GridView::floatingGroupBounds(groups[i], rect)) return;
            XLSXWorkbookCharts::WorkbookChart& place = *shown[i];
            grid->fileAnchorOfSheetRect(rect, place);
            placeFloatingItemAt(grid.get(), sheet.get(), floatingItemOfFileAnchor(sheet.get(), place.anchorIndex),
                                rect);
            sheet->SetDirty();
            return;
        }
    };
    grid->floatingObjectInserted = [weakGrid, weakSheet, placedObjects](BaseOfficeDocumentFrameView* view,
                                                                        TessaryObjectBase* object, const Rect& rect) {
        Ref<GridView> grid = weakGrid.lock();
        Ref<Worksheet> sheet = weakSheet.lock();
        if (!grid || !sheet || !object) return;
        Ref<FloatingWorksheetItem> item = make<FloatingWorksheetItem>(0, 0, 0.0, 0.0);
        item->m_pGraphic = Ref<Object>(object);
        item->m_bMadeInEditor = true;
        placeFloatingItemAt(grid.get(), sheet.get(), item.get(), rect);
        sheet->AddFloatingItem(item);
        sheet->SetDirty();
        placedObjects->emplace_back(view, item);
    };
}

}  // namespace tsr
