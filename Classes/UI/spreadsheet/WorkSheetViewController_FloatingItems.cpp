// The file's charts and pictures over the grid: read once when the workbook is opened, kept with
// the sheet they were anchored on (found again by the worksheet, not by its place or name, which
// the tabs may change), and given to the grid's layer whenever a sheet is shown.
#include <string>
#include <vector>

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
    if (!XLSXWorkbookCharts::ReadDrawings(bytes.get(), drawings->charts, drawings->pictures, error)) return;
    if (drawings->charts.empty() && drawings->pictures.empty()) return;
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
    bindFloatingDrawingsToWorkbook();
    const FloatingDrawings* drawings = m_floatingDrawings.get();
    Worksheet* sheet = currentSheet();
    uint32_t place = UINT32_MAX;
    if (drawings && sheet)
        for (uint32_t i = 0; i < drawings->sheets.size(); ++i)
            if (drawings->sheets[i].lock().get() == sheet) place = i;
    if (place == UINT32_MAX) grid->showFloatingDrawings(noCharts, noPictures, 0);
    else grid->showFloatingDrawings(drawings->charts, drawings->pictures, place);
}

}  // namespace tsr
