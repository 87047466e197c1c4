#include "Classes/UI/spreadsheet/GridView.h"

#include "Classes/UI/spreadsheet/GridController.h"

namespace tsr {

GridView::GridView(const Rect& frame) : UIView(frame) {
    setBackgroundColor(UIColor::whiteColor());
    setMultipleTouchEnabled(true);
}

GridView::~GridView() = default;

void GridView::setScaleFactor(float scale) {
    m_scaleFactor = scale;
    m_rowTotals.reset();
    m_colTotals.reset();
}

void GridView::setController(GridController* controller) {
    m_gridController = controller;
    m_rowTotals.reset();
    m_colTotals.reset();
}

Worksheet* GridView::currentWorksheet() const {
    return m_gridController ? m_gridController->currentWorksheet() : nullptr;
}

}  // namespace tsr
