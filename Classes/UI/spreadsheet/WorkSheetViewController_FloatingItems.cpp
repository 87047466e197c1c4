// The file's charts and pictures over the grid: read once when the workbook is opened, kept with
// the sheet they were anchored on (found again by the worksheet, not by its place or name, which
// the tabs may change), and given to the grid's layer whenever a sheet is shown.
#include <string>
#include <vector>

#include "Classes/UI/frames/BaseOfficeDocumentFrameView.h"
#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "engine/formats/xlsx/XLSXWorkbookCharts.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/foundation/Data.h"

namespace tsr {

struct WorkSheetViewController::FloatingDrawings {
    std::vector<XLSXWorkbookCharts::WorkbookChart> charts;
    std::vector<XLSXWorkbookCharts::WorkbookPicture> pictures;
    std::vector<XLSXWorkbookCharts::WorkbookShape> shapes;
    // The workbook's sheet at each place of the file's sheet list, once bound.
    std::vector<WeakRef<Worksheet>> sheets;
    bool bound = false;
};

void WorkSheetViewController::setFloatingDrawingsFromFile(const String* path) {
    m_floatingDrawings.reset();
    if (!path) return;
    const Ref<Data> bytes = Data::createWithContentsOfFile(path->toUTF8().c_str());
    if (!bytes) return;
    auto drawings = std::make_shared<FloatingDrawings>();
    std::string error;
    if (!XLSXWorkbookCharts::ReadDrawings(bytes.get(), drawings->charts, drawings->pictures, drawings->shapes, error))
        return;
    if (drawings->charts.empty() && drawings->pictures.empty() && drawings->shapes.empty()) return;
    m_floatingDrawings = std::move(drawings);
}

void WorkSheetViewController::bindFloatingDrawingsToWorkbook() {
    FloatingDrawings* drawings = m_floatingDrawings.get();
    if (!drawings || drawings->bound) return;
    Workbook* book = m_gridController ? m_gridController->workbook() : nullptr;
    if (!book) return;
    drawings->bound = true;
    for (uint32_t i = 0; i < book->GetWorksheetCount(); ++i)
        drawings->sheets.emplace_back(book->FindWorksheetByIndex(i));
}

void WorkSheetViewController::showFloatingDrawingsOfCurrentSheet() {
    GridView* grid = worksheetView();
    if (!grid) return;
    static const std::vector<XLSXWorkbookCharts::WorkbookChart> noCharts;
    static const std::vector<XLSXWorkbookCharts::WorkbookPicture> noPictures;
    static const std::vector<XLSXWorkbookCharts::WorkbookShape> noShapes;
    bindFloatingDrawingsToWorkbook();
    const FloatingDrawings* drawings = m_floatingDrawings.get();
    Worksheet* sheet = currentSheet();
    uint32_t place = UINT32_MAX;
    if (drawings && sheet)
        for (uint32_t i = 0; i < drawings->sheets.size(); ++i)
            if (drawings->sheets[i].lock().get() == sheet) place = i;
    if (place == UINT32_MAX) {
        grid->showFloatingDrawings(noCharts, noPictures, noShapes, 0);
        return;
    }
    grid->showFloatingDrawings(drawings->charts, drawings->pictures, drawings->shapes, place);
    // A dragged object keeps its new place when its sheet is shown again: the entry shown in that
    // frame view (the n-th of the sheet's, charts then pictures then shapes, as the grid adds
    // them) takes the cell and offset it was dropped at.
    std::vector<XLSXWorkbookCharts::WorkbookChart*> shown;
    for (auto& chart : m_floatingDrawings->charts)
        if (chart.sheetIndex == place && chart.chart) shown.push_back(&chart);
    for (auto& picture : m_floatingDrawings->pictures)
        if (picture.place.sheetIndex == place && picture.bytes) shown.push_back(&picture.place);
    for (auto& shape : m_floatingDrawings->shapes)
        if (shape.place.sheetIndex == place && shape.shape) shown.push_back(&shape.place);
    std::vector<const UIView*> views;
    for (const Ref<UIView>& view : grid->floatingItemView()->subviews()) views.push_back(view.get());
    if (views.size() != shown.size()) {
        grid->floatingFrameMoved = nullptr;
        return;
    }
    WeakRef<GridView> weakGrid(grid);
    grid->floatingFrameMoved = [weakGrid, views, shown, keep = m_floatingDrawings](BaseOfficeDocumentFrameView* view,
                                                                                   const Rect& rect) {
        Ref<GridView> grid = weakGrid.lock();
        if (!grid) return;
        for (size_t i = 0; i < views.size(); ++i) {
            if (views[i] != view) continue;
            XLSXWorkbookCharts::WorkbookChart& place = *shown[i];
            grid->anchorOfSheetRect(rect, place.column, place.row, place.columnOffsetInches, place.rowOffsetInches);
            return;
        }
    };
}

}  // namespace tsr
