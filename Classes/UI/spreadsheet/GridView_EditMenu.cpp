// The grid as a responder: which edit-menu commands it offers for the selection, the commands it
// carries out itself or hands to the editor controller, and the context menu at the selection.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Classes/UI/spreadsheet/CursorKeyTrapper.h"
#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/StringTable.h"
#include "platform/services/UIPasteboard.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIMenuController.h"

namespace tsr {

namespace {

// Commands travel as strings: performAction runs one only after canPerformAction has accepted it
// for m_selectedRegion, and the Delete key takes the same path as the clear command. Work on the
// cells goes to m_viewController or m_gridController, each checked for null first. showMenu fills
// the shared menu and shows it at once or, when the grid must first become first responder, after
// this delay. m_menuShown carries the request across the wait, so a hideMenu in between cancels
// it.
constexpr double kGridMenuDelay = 0.2;
// The grid's own commands, in the menu's order.
// clang-format off
constexpr const char* kGridInsertColumnsAction = "insertColumns";
constexpr const char* kGridInsertRowsAction = "insertRows";
constexpr const char* kGridClearAction = "clearCells";
constexpr const char* kGridDeleteAction = "deleteRowsOrColumns";
constexpr const char* kGridFillAction = "autofill";
// clang-format on

Ref<String> gridMenuText(std::u16string_view key) {
    if (std::optional<std::u16string_view> text = stringtable::Lookup(key)) return String::create(*text);
    // A key with no entry in the table gives an empty title, not the key itself.
    return String::literal(u"");
}

}  // namespace

// The sender plays no part, and an unknown name is refused. With colSelected alone set,
// insertColumns and deleteRowsOrColumns are accepted while insertRows and autofill are not.
bool GridView::canPerformAction(const std::string& action, Object*) const {
    const GridRegion& r = m_selectedRegion;
    if (action == "paste:")
        return UIPasteboard::generalPasteboard()->containsPasteboardTypes(
            {std::u16string(WorkSheetViewController::kSheetCellsPasteboardType)});
    if (action == "cut:") return !m_selectedFormulaRegionVisible;
    if (action == "copy:") return true;
    if (action == kGridInsertRowsAction) return r.rowSelected;
    if (action == kGridInsertColumnsAction) return r.colSelected;
    if (action == kGridClearAction) return true;
    if (action == kGridDeleteAction) return r.colSelected || r.rowSelected;
    // The cell scan comes last, so a whole-row or whole-column selection never pays for it.
    if (action == kGridFillAction) return !r.colSelected && !r.rowSelected && rangeContainsData();
    return false;
}

bool GridView::performAction(const std::string& action, Object* sender) {
    if (!canPerformAction(action, sender)) return false;
    // Holds the grid for the length of the call, in case a command drops the last other reference
    // to it.
    Ref<GridView> keep(this);
    if (action == "copy:") copy(sender);
    else if (action == "cut:") cut(sender);
    else if (action == "paste:") paste(sender);
    else if (action == kGridInsertRowsAction) insertRows();
    else if (action == kGridInsertColumnsAction) insertColumns();
    else if (action == kGridClearAction) clearCells();
    else if (action == kGridDeleteAction) deleteRowsOrColumns();
    else if (action == kGridFillAction) autofill();
    // True means the command was accepted, not that cells changed: the handlers skip a null
    // controller.
    return true;
}

bool GridView::keyPressed(UIEvent* event) {
    if (event && event->key().is(UIKey::Code::Delete) && m_viewController) return performAction(kGridClearAction, this);
    return FloatingItemContainerView::keyPressed(event);
}

void GridView::copy(Object*) {
    if (m_viewController) m_viewController->copyCells();
}

void GridView::cut(Object*) {
    if (m_viewController) m_viewController->cutCells();
}

void GridView::paste(Object*) {
    if (m_viewController) m_viewController->pasteCells();
    m_bSelectionActive = false;
}

// Serves columns too: the region is handed over whole, with its rowSelected and colSelected flags.
void GridView::insertRows() {
    if (m_gridController) m_gridController->InsertCellsAtRegion(m_selectedRegion);
    recalculateContentSize();
    setNeedsDisplay();
}

void GridView::insertColumns() { insertRows(); }

void GridView::clearCells() {
    if (m_viewController) m_viewController->clearCellsAtRegion(m_selectedRegion);
    setNeedsDisplay();
}

void GridView::deleteRowsOrColumns() {
    // A copy, since the delete could change m_selectedRegion before its start is used again below.
    const GridRegion old = m_selectedRegion;
    if (m_viewController) {
        m_viewController->deleteCellsAtRegion(old);
        // The new region is one cell at the old start with both flags off, a state in which
        // canPerformAction refuses another delete.
        m_viewController->doSelectRegion(GridRegionMake(old.row, old.col, 1, 1, false, false));
    }
    setNeedsDisplay();
}

bool GridView::rangeContainsData() const {
    Worksheet* sheet = currentWorksheet();
    const GridRegion& r = m_selectedRegion;
    // Negative starts are turned away here, before the casts to uint32_t below could make them
    // huge indexes.
    if (!sheet || r.row < 0 || r.col < 0) return false;
    // Only the stored cells can hold data: the scan stops at the sheet's used area.
    const int64_t lastCol = std::min<int64_t>(int64_t(r.col) + r.colExtent, sheet->GetColCount());
    // The sum is made in 64 bits so a large extent cannot overflow. Row 5 with extent 10 on a
    // sheet of 8 rows gives min(15, 8) = 8, so rows 5 to 7 are read; a start past the used area
    // reads nothing.
    const int64_t lastRow = std::min<int64_t>(int64_t(r.row) + r.rowExtent, sheet->GetRowCount());
    for (int64_t col = r.col; col < lastCol; ++col) {
        for (int64_t row = r.row; row < lastRow; ++row) {
            if (sheet->GetCellDataType(uint32_t(col), uint32_t(row)) != 0) return true;
        }
    }
    return false;
}

void GridView::showMenu() {
    m_menuShown = true;
    UIMenuController* menu = UIMenuController::sharedMenuController();
    std::vector<Ref<UIMenuItem>> items;
    // Both insert items share a title; canPerformAction tells them apart by colSelected and
    // rowSelected.
    items.push_back(make<UIMenuItem>(gridMenuText(u"Insert"), kGridInsertColumnsAction));
    items.push_back(make<UIMenuItem>(gridMenuText(u"Insert"), kGridInsertRowsAction));
    items.push_back(make<UIMenuItem>(gridMenuText(u"Clear"), kGridClearAction));
    items.push_back(make<UIMenuItem>(gridMenuText(u"Delete"), kGridDeleteAction));
    items.push_back(make<UIMenuItem>(gridMenuText(u"Fill"), kGridFillAction));
    menu->setMenuItems(std::move(items));
    if (m_viewController && (m_viewController->keyboardVisible() || m_viewController->hardwareKeyboardInUse()) &&
        !m_menuHiddenObserver) {
        // Weak, so that the registered callback does not keep the grid alive.
        WeakRef<GridView> weak(this);
        m_menuHiddenObserver = NotificationCenter::defaultCenter().addObserver(
            String::literal(UIMenuControllerDidHideMenuNotification).get(), [weak](const String*, const Dictionary*) {
                if (GridView* grid = weak.get()) grid->menuWasHidden();
            });
    }
    if (IsSelfOrCursorTrapperFirstResponder()) {
        showMenuAtSelectedRange();
        return;
    }
    becomeFirstResponder();
    WeakRef<GridView> weak(this);
    RunLoop::mainRunLoop().scheduleTimer(kGridMenuDelay, false, [weak] {
        if (GridView* grid = weak.get(); grid && grid->menuShown()) grid->showMenuAtSelectedRange();
    });
}

void GridView::showMenuAtSelectedRange() {
    UIMenuController* menu = UIMenuController::sharedMenuController();
    // The rectangle is taken at the moment of showing, so a delayed menu follows the selection as
    // it is then.
    menu->setTargetRect(rectFromRegion(m_selectedRegion), this);
    // The direction belongs to the shared menu and stays as the last one to show it left it (a
    // word-processor page points it up, the slide list left): here above the selection, or
    // below it where there is no room.
    menu->setArrowDirection(UIMenuController::ArrowDirection::Default);
    menu->setMenuVisible(true, true);
}

void GridView::hideMenu() {
    // Cleared even if no menu is visible yet, which stops a show still waiting on the timer.
    m_menuShown = false;
    UIMenuController* menu = UIMenuController::sharedMenuController();
    if (menu->isMenuVisible()) menu->setMenuVisible(false, false);
}

void GridView::menuWasHidden() {
    if (m_menuHiddenObserver) NotificationCenter::defaultCenter().removeObserver(m_menuHiddenObserver);
    // Zero means no observer, which lets the next showMenu register one again.
    m_menuHiddenObserver = 0;
}

// The centre in the grid's own coordinates, origin included: bounds of 400 by 300 at (0, 120) give
// (200, 270). Callers turn it into a sheet point through gridPointOnSheet.
Point GridView::GetAppropriatePositionForNewObject() const {
    const Rect b = bounds();
    return {b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2};
}

}  // namespace tsr
