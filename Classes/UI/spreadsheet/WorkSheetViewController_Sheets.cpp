// The worksheet controller's side of the sheet tabs: a new sheet's default name and the prompt
// for it, the five tab-bar notifications applied to the workbook and the grid (the tabs change
// first and the workbook follows), freeze panes at the selection, and the worksheet list.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "Classes/UI/spreadsheet/FormulaBar.h"
#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/MultipleWorksheetController.h"
#include "Classes/UI/spreadsheet/ScrollingTabView.h"
#include "Classes/UI/spreadsheet/WorkSheetBarHost.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "engine/foundation/RirizoReruzu_TextEdit.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/StringTable.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"

namespace tsr {

// A default name with no number in it stands for every candidate alike: the search gives up after
// this many rather than run on for ever.
constexpr uint32_t kMostDefaultSheetNameCandidates = 100000;

Ref<String> SheetDefaultNameCandidate(uint32_t number) {
    Ref<String> templateText = SheetTabText(u"SHEET_X");
    std::u16string decimal;
    for (char c : std::to_string(number)) decimal += char16_t(c);
    Ref<String> digits = String::create(decimal);
    return RirizoReruzu::stringWithTemplate(templateText.get(), String::literal(u"{0}").get(), digits.get(), false);
}

Ref<String> FirstFreeDefaultSheetName(const Workbook* book) {
    for (uint32_t n = 1; n <= kMostDefaultSheetNameCandidates; ++n) {
        Ref<String> candidate = SheetDefaultNameCandidate(n);
        if (!book || !book->FindWorksheetByName(candidate.get())) return candidate;
    }
    return SheetDefaultNameCandidate(kMostDefaultSheetNameCandidates + 1);
}

ScrollingTabView* WorkSheetViewController::scrollingTabView() const {
    return dynamic_cast<ScrollingTabView*>(viewWithTag(kSheetTabsTag));
}

MultipleWorksheetController* WorkSheetViewController::worksheetsController() const {
    return dynamic_cast<MultipleWorksheetController*>(m_worksheetsController.get());
}

void WorkSheetViewController::registerForSheetTabNotifications() {
    if (!m_sheetTabObservers.empty()) return;
    NotificationCenter& centre = NotificationCenter::defaultCenter();
    WeakRef<WorkSheetViewController> weak(this);
    const auto observe = [&](const char16_t* name, void (WorkSheetViewController::*handler)()) {
        m_sheetTabObservers.push_back(
            centre.addObserver(String::literal(name).get(), [weak, handler](const String*, const Dictionary* info) {
                Ref<WorkSheetViewController> editor = weak.lock();
                // Another editor's bar (one closed but not yet gone, say) is not this editor's to
                // answer: its "+" would put up a second prompt here, and add a sheet to this book.
                const Object* bar = info ? info->objectForKey(String::literal(kScrollingTabViewBarKey).get()) : nullptr;
                if (editor && bar && bar == editor->scrollingTabView()) (editor.get()->*handler)();
            }));
    };
    observe(kScrollingTabViewTabSelectionChanged, &WorkSheetViewController::worksheetTabChanged);
    observe(kScrollingTabViewNewTab, &WorkSheetViewController::worksheetTabAdded);
    observe(kScrollingTabViewTabsOrderChanged, &WorkSheetViewController::worksheetTabOrderChanged);
    observe(kScrollingTabViewTabRenamed, &WorkSheetViewController::worksheetTabRenamed);
    observe(kScrollingTabViewTabDeleted, &WorkSheetViewController::worksheetTabDeleted);
}

void WorkSheetViewController::unRegisterForSheetTabNotifications() {
    for (uint64_t token : m_sheetTabObservers) NotificationCenter::defaultCenter().removeObserver(token);
    m_sheetTabObservers.clear();
}

void WorkSheetViewController::setupWorksheetTabs(UIView* tabs) {
    auto* bar = dynamic_cast<ScrollingTabView*>(tabs);
    Workbook* book = m_gridController ? m_gridController->workbook() : nullptr;
    if (!bar || !book) return;
    registerForSheetTabNotifications();
    if (bar->isSetup()) return;
    for (uint32_t i = 0; i < book->GetWorksheetCount(); ++i) bar->addTab(book->sheetNameAtIndex(i).get());
    bar->setSelectedTabIndex(int32_t(m_gridController->currentWorksheetIndex()));
}

void WorkSheetViewController::reloadWorksheetTabs() {
    ScrollingTabView* bar = scrollingTabView();
    Workbook* book = m_gridController ? m_gridController->workbook() : nullptr;
    if (!bar || !book) return;
    bar->setTabs({});
    for (uint32_t i = 0; i < book->GetWorksheetCount(); ++i) bar->addTab(book->sheetNameAtIndex(i).get());
    bar->setSelectedTabIndex(int32_t(m_gridController->currentWorksheetIndex()));
    bar->setNeedsDisplay();
}

void WorkSheetViewController::showWorksheetAtIndex(uint32_t index) {
    Workbook* book = m_gridController ? m_gridController->workbook() : nullptr;
    if (!book || index >= book->GetWorksheetCount()) return;
    m_gridController->SetWorksheetIndex(index);
    showCurrentWorksheet();
    reloadWorksheetTabs();
}

// --- names ------------------------------------------------------------------------------------------

Ref<String> WorkSheetViewController::getNewWorksheetName() {
    return FirstFreeDefaultSheetName(m_gridController ? m_gridController->workbook() : nullptr);
}

void WorkSheetViewController::newSheet() {
    Ref<UIAlertView> alert =
        MakeSheetNameAlert(u"Enter a name for the new sheet", this, getNewWorksheetName(), kNewSheetAlertTag);
    ShowSheetNameAlert(alert.get());
}

void WorkSheetViewController::showNewSheetError(const char16_t* message) {
    Ref<UIAlertView> alert = make<UIAlertView>();
    alert->setTitle(SheetTabText(u"Error"));
    alert->setMessage(SheetTabText(message));
    alert->setDelegate(this);
    alert->addButtonWithTitle(SheetTabText(u"OK"));
    alert->setTag(kNewSheetAlertTag);
    alert->show();
}

void WorkSheetViewController::newSheetWithName(const String* name) {
    Workbook* book = m_gridController ? m_gridController->workbook() : nullptr;
    if (!book || !name || name->length() == 0) return;
    if (book->FindWorksheetByName(name)) {
        showNewSheetError(u"Failed to create the worksheet. A worksheet already exists with this name.");
        return;
    }
    // The workbook refuses a name its files cannot hold; say so rather than add nothing silently.
    if (!Worksheet::IsValidSheetName(name)) {
        showNewSheetError(u"INVALID_WORKSHEET_NAME");
        return;
    }
    if (!book->addEmptyWorksheet(name)) return;
    const uint32_t n = book->GetWorksheetCount();
    m_gridController->SetWorksheetIndex(n - 1);
    showCurrentWorksheet();
    if (ScrollingTabView* bar = scrollingTabView()) {
        bar->addTab(name);
        bar->setSelectedTabIndex(int32_t(n - 1));
        bar->setNeedsDisplay();
    }
}

void WorkSheetViewController::showCurrentWorksheet() {
    Worksheet* sheet = currentSheet();
    setWorksheetTitleName(sheet ? sheet->GetName() : nullptr);
    worksheetDidChange();
    if (GridView* grid = worksheetView()) {
        grid->worksheetDidChange();
        grid->recalculateContentSize();
        updateContentSize();
        setSelectedRegion(GridRegionMake(0, 0, 1, 1, false, false));
        pivotCell = grid->selectedRegion();
        showFloatingDrawingsOfCurrentSheet();
        grid->redraw();
    }
}

void WorkSheetViewController::handleNameChange() {
    setTitleView();
    Worksheet* sheet = currentSheet();
    setWorksheetTitleName(sheet ? sheet->GetName() : nullptr);
}

// --- the tab bar's notifications -------------------------------------------------------------------

void WorkSheetViewController::worksheetTabAdded() {
    WeakRef<WorkSheetViewController> weak(this);
    RunLoop::mainRunLoop().performBlockAfterDelay(
        kNewSheetDelay,
        [weak] {
            if (Ref<WorkSheetViewController> editor = weak.lock()) editor->newSheet();
        },
        this);
}

void WorkSheetViewController::worksheetTabChanged() {
    ScrollingTabView* bar = scrollingTabView();
    Workbook* book = m_gridController ? m_gridController->workbook() : nullptr;
    if (!bar || !book) return;
    const int32_t index = bar->selectedTabIndex();
    if (index < 0 || uint32_t(index) >= book->GetWorksheetCount()) return;
    m_gridController->SetWorksheetIndex(uint32_t(index));
    bar->setNeedsDisplay();
    showCurrentWorksheet();
    handleNameChange();
}

void WorkSheetViewController::worksheetTabRenamed() {
    ScrollingTabView* bar = scrollingTabView();
    Workbook* book = m_gridController ? m_gridController->workbook() : nullptr;
    if (!bar || !book) return;
    const int32_t index = bar->selectedTabIndex();
    Worksheet* sheet = index >= 0 ? book->FindWorksheetByIndex(uint32_t(index)) : nullptr;
    if (sheet && size_t(index) < bar->tabs().size()) sheet->SetName(bar->tabs()[size_t(index)].get());
    book->SetDirty();
    if (sheet && sheet == currentSheet()) handleNameChange();
}

void WorkSheetViewController::worksheetTabDeleted() {
    ScrollingTabView* bar = scrollingTabView();
    Workbook* book = m_gridController ? m_gridController->workbook() : nullptr;
    if (!bar || !book) return;
    // The sheet of the tab that went, which need not be the selected one: deleting any other
    // sheet would leave the tabs naming sheets the workbook no longer has.
    const int32_t deleted = bar->deletedTabIndex();
    if (deleted >= 0 && uint32_t(deleted) < book->GetWorksheetCount() && book->GetWorksheetCount() > 1)
        book->deleteWorksheetAtIndex(uint32_t(deleted));
    book->SetDirty();
    const int32_t count = int32_t(book->GetWorksheetCount());
    int32_t selected = std::max(0, bar->selectedTabIndex());
    selected = std::min(selected, count - 1);
    bar->setSelectedTabIndex(selected);
    m_gridController->SetWorksheetIndex(uint32_t(std::max(0, selected)));
    showCurrentWorksheet();
    bar->setNeedsDisplay();
}

void WorkSheetViewController::worksheetTabOrderChanged() {
    ScrollingTabView* bar = scrollingTabView();
    Workbook* book = m_gridController ? m_gridController->workbook() : nullptr;
    if (!bar || !book) return;
    // The sheet list follows the tabs by name. A title that names no sheet, or a sheet named
    // twice, would lose a sheet: the order is then left as it was rather than rebuilt from it.
    std::vector<Worksheet*> order;
    for (const Ref<String>& title : bar->tabs()) {
        Worksheet* sheet = book->FindWorksheetByName(title.get());
        if (!sheet || std::find(order.begin(), order.end(), sheet) != order.end()) return;
        order.push_back(sheet);
    }
    if (order.size() != book->GetWorksheetCount()) return;
    // Moved one by one through the workbook, so that the structures of the file it came from
    // follow the new order too.
    for (uint32_t i = 0; i < order.size(); ++i) {
        const int32_t from = book->FindWorksheetIndex(order[i]);
        if (from > int32_t(i)) book->MoveWorksheet(uint32_t(from), i);
    }
    book->SetDirty();
    // The grid keeps the sheet it shows; its controller learns where that sheet now stands, so
    // that the next command that reads the index reads this sheet's.
    if (Worksheet* shown = currentSheet()) {
        const int32_t at = book->FindWorksheetIndex(shown);
        if (at >= 0) m_gridController->setCurrentWorksheetIndex(uint32_t(at));
    }
}

// --- freeze panes -----------------------------------------------------------------------------------

void WorkSheetViewController::freezePanes() {
    Worksheet* sheet = currentSheet();
    GridView* grid = worksheetView();
    if (!sheet || !grid) return;
    UIView* found = viewWithTag(kScrollViewTag);
    auto* scroll = dynamic_cast<UIScrollView*>(found ? found : m_scrollView.get());
    const Point offset = scroll ? scroll->contentOffset() : Point{0, 0};
    const float headerRow = grid->getHeaderRowHeight(), headerCol = grid->getHeaderColumnWidth();
    if (sheet->GetFrozenCols() != 0 || sheet->GetFrozenRows() != 0 || sheet->GetFrozenColStart() != 0 ||
        sheet->GetFrozenRowStart() != 0) {
        const uint32_t rowStart = sheet->GetFrozenRowStart(), colStart = sheet->GetFrozenColStart();
        sheet->SetFrozenState(0, 0, 0, 0);
        // The cells at the top left of the frozen view stay there.
        const float x = offset.x + grid->XFromCol(int32_t(colStart)) - headerCol;
        const float y = offset.y + grid->YFromRow(int32_t(rowStart)) - headerRow;
        grid->SetContentOffset({x, y});
        // The objects are laid out from where the panes start, as the cells are.
        grid->syncFloatingItemLayer();
        grid->redraw();
        return;
    }
    // The first row and column more than half visible below and right of the headers.
    const float y0 = offset.y + headerRow;
    const int32_t r = grid->rowFromY(y0);
    const float h = grid->YFromRow(r + 1) - grid->YFromRow(r);
    const int32_t topRow = y0 + h / 2 < grid->YFromRow(r + 1) ? r : r + 1;
    const float x0 = offset.x + headerCol;
    const int32_t c = grid->colFromX(x0);
    const float w = grid->XFromCol(c + 1) - grid->XFromCol(c);
    const int32_t leftCol = x0 + w / 2 < grid->XFromCol(c + 1) ? c : c + 1;
    const GridRegion& selection = grid->selectedRegion();
    sheet->SetFrozenState(uint32_t(std::max(0, selection.row)), uint32_t(std::max(0, selection.col)),
                          uint32_t(std::max(0, topRow)), uint32_t(std::max(0, leftCol)));
    grid->SetContentOffset({0, 0});
    grid->syncFloatingItemLayer();
    grid->redraw();
}

// --- the worksheet list ----------------------------------------------------------------------------

void WorkSheetViewController::viewWorksheets() {
    GridView* grid = worksheetView();
    if (!grid) return;
    Ref<MultipleWorksheetController> list = make<MultipleWorksheetController>();
    list->setWorksheetView(grid);
    if (m_barHost) list->setDeleteButtonImage(m_barHost->barImageNamed(u"delete_button.png"));
    m_worksheetsController = list;
    setFullScreenEstate();
    UIViewController* presenter = navigationController();
    if (!presenter && m_mainView && m_mainView->window()) presenter = m_mainView->window()->rootViewController();
    if (presenter) presenter->presentViewController(list, true);
}

}  // namespace tsr
