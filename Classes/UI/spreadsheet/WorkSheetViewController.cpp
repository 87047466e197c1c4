/*
 * Runs the worksheet editing screen: a scroll view with a grid in it, a formula bar, and the
 * keyboard and cursor handling between them. The grid is no larger than the scroll view; it is
 * moved to the content offset on every scroll, while the content size stands for the whole sheet.
 * Typed text lives in the formula bar until cellFormulaChanged writes it to the bar's own cell,
 * and m_prevEditString remembers the text last loaded, so a difference between the two means there
 * is something to commit. Ordinary selection changes therefore call willChangeCellSelection before
 * the move and didChangeCellSelection after it. The pivot cell is the moving end when the cursor
 * keys extend a selection.
 */
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"

#include <algorithm>
#include <cmath>

#include "Classes/UI/spreadsheet/CursorKeyTrapper.h"
#include "Classes/UI/spreadsheet/FormulaBar.h"
#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorksheetTitleView.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/UIResponder.h"

namespace tsr {

namespace {

// The keyboard's height less the bar above it; a keyboard no taller than this is none.
constexpr double kSheetKeyboardBar = 44.0;
constexpr double kSheetKeyboardLeast = 5.0;

}  // namespace

// The formula bar is made with the controller, which is why the methods below use it without a
// null check while they do check the grid.
WorkSheetViewController::WorkSheetViewController() : m_formulaBarView(make<FormulaBar>()) {
    m_formulaBarView->setViewController(this);
    registerForKeyboardNotifications();
}

// Takes this controller out of everything that points back at it: the observers, the bar, the
// delegates and the views. Any of these may be held elsewhere and live longer, and would then call
// into a destroyed object.
WorkSheetViewController::~WorkSheetViewController() {
    unRegisterForKeyboardNotifications();
    unRegisterForSheetTabNotifications();
    m_formulaBarView->setViewController(nullptr);
    if (m_cancelChanges) m_cancelChanges->setDelegate(nullptr);
    if (m_scrollView) m_scrollView->setDelegate(nullptr);
    // A grid that outlives its controller no longer calls back into it.
    if (GridView* grid = m_gridView.get(); grid && grid->viewController() == this) grid->setViewController(nullptr);
    if (m_ownedGrid) m_ownedGrid->removeFromSuperview();
    if (m_mainView) m_mainView->setController(nullptr);
}

GridView* WorkSheetViewController::printableObject() const { return m_gridView.get(); }
GridView* WorkSheetViewController::worksheetView() const { return m_gridView.get(); }
// Puts another grid in the place of the one the methods work on. It does not touch m_ownedGrid,
// which keeps the grid made by loadWorksheetView.
void WorkSheetViewController::setGridView(GridView* grid) { m_gridView = grid; }

Ref<String> WorkSheetViewController::columnTitleAtIndex(int32_t index) const { return ColumnTitleFromIndex(index); }
Ref<String> WorkSheetViewController::rowTitleAtIndex(int32_t index) const { return RowTitleFromIndex(index); }
Ref<String> WorkSheetViewController::printedDocumentName() const {
    return m_barHost ? m_barHost->documentItemName() : nullptr;
}

// Builds the scroll view and its grid and shows the first selection. The grid controller is stored
// first because currentSheet reads it, and didChangeCellSelection at the end needs the sheet to
// fill the bar. Without a parent the views are made but not added anywhere.
void WorkSheetViewController::loadWorksheetView(UIView* parent, const Rect& frame, GridController* controller) {
    m_gridController = controller;
    m_scrollView = make<UIScrollView>(frame);
    m_scrollView->setBounces(false);
    m_scrollView->setDelegate(this);
    // Made the size of the frame, not of the sheet: the grid draws just the part in view.
    m_ownedGrid = make<GridView>(RectMake(0, 0, frame.size.width, frame.size.height));
    m_gridView = m_ownedGrid.get();
    m_gridView.get()->setViewController(this);
    m_gridView.get()->setController(controller);
    m_scrollView->addSubview(m_ownedGrid);
    m_gridView.get()->SetZoomMinMax(kSheetZoomMinimum, kSheetZoomMaximum);
    updateContentSize();
    if (parent) parent->addSubview(m_scrollView);
    didChangeCellSelection();
    // Starts the pivot at the selection, so a first extending move has a cell to step from.
    pivotCell = m_gridView.get()->selectedRegion();
}

// The scroll view's content: the whole sheet at the grid's zoom, with the headers.
void WorkSheetViewController::updateContentSize() {
    // A sheet of 1000 by 2000 with a header column 40 wide and a header row 20 high gives a
    // content size of 1040 by 2020. Leaving out the headers would keep the last cells out of reach
    // by that much.
    if (!m_scrollView || !m_gridView) return;
    const Size sheet = m_gridView.get()->contentSize();
    m_scrollView->setContentSize({sheet.width + m_gridView.get()->getHeaderColumnWidth(),
                                  sheet.height + m_gridView.get()->getHeaderRowHeight()});
}

// The grid is a window of the scroll view's size at the content offset.
void WorkSheetViewController::placeGridWindow() {
    // With the content offset at (300, 500) and a scroll view of 1024 by 600, the grid's frame
    // becomes (300, 500, 1024, 600), so it moves with the offset and always covers the visible
    // part.
    if (!m_scrollView || !m_gridView) return;
    const Point o = m_scrollView->contentOffset();
    const Size size = m_scrollView->bounds().size;
    m_gridView.get()->setFrame(RectMake(o.x, o.y, size.width, size.height));
}

Worksheet* WorkSheetViewController::currentSheet() const {
    return m_gridController ? m_gridController->currentWorksheet() : nullptr;
}

// Has two outcomes. While the bar is taking cell references the region is written into the formula
// and the selected cell stays as it is; otherwise the selection itself moves, with the typed text
// committed first.
void WorkSheetViewController::doSelectRegion(const GridRegion& region) {
    if (!m_gridView) return;
    if (updatingFormula()) {
        m_gridView.get()->setSelectedFormulaRegion(region);
        m_gridView.get()->setSelectedFormulaRegionVisible(true);
        updateFormulaFromCellTap();
        return;
    }
    // Must come before the selection changes, since the bar is loaded with the new cell's text
    // afterwards. A commit here may itself move the selection down one row, but the next line
    // replaces it with the asked region.
    willChangeCellSelection();
    m_gridView.get()->setSelectedRegion(region);
    didChangeCellSelection();
}

// Moves the selection without committing: whatever the bar holds is replaced by the text of the
// newly selected cell.
void WorkSheetViewController::setSelectedRegion(const GridRegion& region) {
    if (!m_gridView) return;
    m_gridView.get()->setSelectedRegion(region);
    didChangeCellSelection();
}

// Commits the bar's text if it differs from what was loaded, so merely walking over cells writes
// nothing. A null text counts as empty on both sides. While a tap would add a reference the entry
// is unfinished, and nothing is committed.
void WorkSheetViewController::willChangeCellSelection() {
    if (m_formulaBarView->cellClickWillUpdateFormula()) return;
    const String* text = m_formulaBarView->Formula();
    const std::u16string_view now = text ? text->view() : std::u16string_view();
    const std::u16string_view before = m_prevEditString ? m_prevEditString->view() : std::u16string_view();
    // Identical code units are the same text; no canonical folding, so what was typed is kept.
    if (now != before) cellFormulaChanged(true);
}

// Brings the bar into line with the grid's selection: keyboard type, coordinate, column, row and
// text. The column and row stored here are where cellFormulaChanged later writes, so a selection
// change that skipped this call would send the text to the earlier cell.
void WorkSheetViewController::didChangeCellSelection() {
    if (!m_gridView) return;
    const GridRegion& r = m_gridView.get()->selectedRegion();
    Worksheet* sheet = currentSheet();
    Ref<String> text = String::literal(u"");
    int32_t type = 0;
    // Without a sheet, or with a negative row or column, the bar shows an empty text and keyboard
    // type 0. The test also keeps negative indexes from turning into huge unsigned ones.
    if (sheet && r.row >= 0 && r.col >= 0) {
        if (Ref<String> edit = sheet->GetEditString(uint32_t(r.col), uint32_t(r.row))) text = edit;
        if (sheet->GetCellDataType(uint32_t(r.col), uint32_t(r.row)) == 2) type = 2;
    }
    Ref<MutableString> coord = MutableString::create(columnTitleAtIndex(r.col)->view());
    coord->appendString(rowTitleAtIndex(r.row).get());
    m_formulaBarView->setKeyboardType(type);
    m_formulaBarView->setCoord(coord);
    m_formulaBarView->setCol(r.col);
    m_formulaBarView->setRow(r.row);
    showFormulaBarText(std::move(text));
    enableButtons();
    if (mFontControl) updateFontToolbar();
}

// Takes the text now in the bar as the unchanged one, so the next selection change does not see it
// as typed. A copy is kept, independent of later changes to the bar's own string.
void WorkSheetViewController::worksheetDidChange() {
    const String* text = m_formulaBarView->Formula();
    m_prevEditString = String::create(text ? std::u16string(text->view()) : std::u16string());
    collapseFormulaRegion();
}

// Sets the bar's text and the remembered text together. If only the bar were set, the next
// willChangeCellSelection would find a difference and commit text nobody typed.
void WorkSheetViewController::showFormulaBarText(Ref<String> text) {
    m_formulaBarView->setFormula(text);
    m_prevEditString = std::move(text);
}

void WorkSheetViewController::collapseFormulaRegion() {
    if (!m_gridView) return;
    m_gridView.get()->setSelectedFormulaRegionVisible(false);
}

bool WorkSheetViewController::updatingFormula() const { return m_formulaBarView->cellClickWillUpdateFormula(); }

uint32_t WorkSheetViewController::getCountOfCharacter(char16_t character, const String* text) {
    if (!text) return 0;
    return uint32_t(std::count(text->view().begin(), text->view().end(), character));
}

// True when exactly one parenthesis is still open: "=SUM(" gives 1 - 0 and is true, while
// "=SUM(MAX(" gives 2 and "=SUM(A1)" gives 0, both false.
bool WorkSheetViewController::formulaNeedsCloseParenthesis(const String* text) {
    const int64_t open = getCountOfCharacter(u'(', text), close = getCountOfCharacter(u')', text);
    return open >= 1 && open - close == 1;
}

// Turns the number a user sees into an index counted from 0: "12" gives 11. Leading blanks and a
// sign are accepted and reading stops at the first other character, so an empty text or "A1" reads
// as 0 and gives -1. The sum is done in 64 bits, so taking 1 away cannot overflow.
int32_t WorkSheetViewController::rowFromString(const String* text) {
    const std::u16string_view t = text ? text->view() : std::u16string_view();
    int64_t value = 0;
    size_t i = 0;
    while (i < t.size() && (t[i] == u' ' || t[i] == u'\t')) ++i;
    const bool negative = i < t.size() && t[i] == u'-';
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ++i;
    // Saturated, so a long run of digits cannot overflow.
    for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i)
        value = std::min<int64_t>(value * 10 + (t[i] - u'0'), INT32_MAX);
    return int32_t(std::clamp<int64_t>((negative ? -value : value) - 1, INT32_MIN, INT32_MAX));
}

// Turns one or two letters into a column index counted from 0: "A" gives 0, "c" gives 2, "AA"
// gives 26 * (0 + 1) + 0 = 26 and "BC" gives 26 * 2 + 2 = 54. An empty or longer text gives 0, the
// same as "A". The characters are expected to be letters; that is not checked.
int32_t WorkSheetViewController::colFromString(const String* text) {
    const std::u16string_view t = text ? text->view() : std::u16string_view();
    const auto letter = [](char16_t c) {
        const int32_t low = c & 0xFF;
        return (low >= 'a' && low <= 'z' ? low - 'a' + 'A' : low) - 'A';
    };
    if (t.size() == 1) return letter(t[0]);
    if (t.size() == 2) return 26 * (letter(t[0]) + 1) + letter(t[1]);
    return 0;
}

// Appends the tapped region to the formula as one cell name, or as two joined by a colon when it
// covers more than one cell.
void WorkSheetViewController::updateFormulaFromCellTap() {
    if (!m_gridView) return;
    const GridRegion& f = m_gridView.get()->selectedFormulaRegion();
    Ref<MutableString> reference = MutableString::create();
    const auto cellName = [&](int32_t row, int32_t col) {
        reference->appendString(columnTitleAtIndex(col).get());
        reference->appendString(rowTitleAtIndex(row).get());
    };
    cellName(f.row, f.col);
    if (f.rowExtent > 1 || f.colExtent > 1) {
        reference->appendString(String::literal(u":").get());
        // The last cell is the start plus the extent less one: from row 2 with an extent of 3 it
        // is row 4. An extent below 1 counts as 1, so the end never falls before the start.
        cellName(f.row + std::max(1, f.rowExtent) - 1, f.col + std::max(1, f.colExtent) - 1);
    }
    // Decided on the formula as it stands before the append. With one parenthesis open, as in
    // "=SUM(", the reference brings the closing one along; with two open none is added.
    if (formulaNeedsCloseParenthesis(m_formulaBarView->currentFormula()))
        reference->appendString(String::literal(u")").get());
    m_formulaBarView->appendFormula(reference.get());
}

// A tap closes an open command sub-menu and restarts the pivot at the selection, so a later
// extending move steps from the tapped place and not from where the cursor keys last were.
void WorkSheetViewController::tapped() {
    if (m_barHost && m_toolBarView) m_barHost->hideCommandSubMenu(m_toolBarView.get());
    if (m_gridView) pivotCell = m_gridView.get()->selectedRegion();
}

void WorkSheetViewController::gridDidChange() {
    if (m_base) m_base->notifyDocumentChanged(0);
}

void WorkSheetViewController::ensureColumnWidthAfterCellChange() {
    if (m_gridView) m_gridView.get()->ensureColumnWidthAfterCellChange(m_gridView.get()->selectedRegion());
}

void WorkSheetViewController::ensureColumnHeightAfterCellChange() {
    if (m_gridView) m_gridView.get()->ensureColumnHeightAfterCellChange(m_gridView.get()->selectedRegion());
}

// Writes the bar's text to its cell, lets the grid and the scroll view catch up, then reloads the
// bar from the selection. With moveDown a single selected cell also gives way to the one below it.
// Without a sheet or a grid nothing is written.
void WorkSheetViewController::cellFormulaChanged(bool moveDown) {
    Worksheet* sheet = currentSheet();
    if (!sheet || !m_gridView) return;
    GridView* grid = m_gridView.get();
    // The target is the cell the bar was loaded for, not the grid's present selection, so the text
    // reaches its own cell even if the selection has changed since.
    const int32_t row = m_formulaBarView->row(), col = m_formulaBarView->col();
    Ref<String> text = String::create(m_formulaBarView->Formula() ? std::u16string(m_formulaBarView->Formula()->view())
                                                                  : std::u16string());
    // Only a cell inside the sheet takes the text; past its limits the text stays in the bar.
    if (row < 0 || col < 0 || !Worksheet::IsInsideSheet(uint32_t(col), uint32_t(row))) return;
    WorksheetError error;
    // What the entry changes is drawn again, not the whole grid: the cell and what its text spills
    // over, the formulas on view it changes, the outlines and header highlights that move.
    const GridRegion edited = GridRegionMake(row, col, 1, 1, false, false);
    // Opens a bracket that cellsDidChange closes. It has to come before the value is written, so
    // the grid can still see the state before the change.
    grid->cellsWillChange(edited);
    sheet->SetCellValue(uint32_t(col), uint32_t(row), text.get(), &error);
    // Recorded before the bar is loaded again, so this same text is not taken for a new entry and
    // written twice.
    m_prevEditString = text;
    grid->hideSelectedFormulaRegion();
    grid->ensureColumnWidthAfterCellChange(edited);
    // Follows the column fitting, because a widened column makes the sheet wider; only then can
    // the scroll view's content size be taken from the grid.
    grid->recalculateContentSize();
    updateContentSize();
    grid->cellsDidChange();
    // A copy, because the selection is replaced below. With 100 rows shown, row 98 moves to 99 and
    // row 99 stays. A selection of several cells is never moved.
    const GridRegion s = grid->selectedRegion();
    // Down one row, but never past the last row the grid shows or the sheet holds.
    if (moveDown && s.rowExtent == 1 && s.colExtent == 1 && s.row + 1 < grid->GetRowCount() && s.col >= 0 &&
        s.row >= -1 && Worksheet::IsInsideSheet(uint32_t(s.col), uint32_t(s.row + 1)))
        grid->setSelectedRegion(GridRegionMake(s.row + 1, s.col, 1, 1, false, false));
    // Runs even if the selection did not move: the bar then shows the text the sheet gives back
    // for the cell, which need not be the text as typed.
    didChangeCellSelection();
    pivotCell = grid->selectedRegion();
    // A scroll draws the grid again by itself; the selection in view needs nothing more.
    grid->scrollRangeIntoView(grid->selectedRegion());
    if (m_base) m_base->notifyDocumentChanged(0);
}

void WorkSheetViewController::viewDidEndZooming(GridView*) {
    // The grid's new zoom changes the size of the sheet on screen, so the content size is renewed
    // before the grid is placed at the offset.
    updateContentSize();
    placeGridWindow();
}

// --- keyboard ---------------------------------------------------------------------------------

void WorkSheetViewController::registerForKeyboardNotifications() {
    // Tokens in the list mean the observers are in place. Registering twice would run each action
    // twice, and one cursor key would move two cells.
    if (!m_observers.empty()) return;
    NotificationCenter& centre = NotificationCenter::defaultCenter();
    const auto observe = [&](const char16_t* name, auto action) {
        m_observers.push_back(
            centre.addObserver(String::literal(name).get(), [this, action](const String*, const Dictionary* info) {
                // Keeps the controller alive until the action returns, in case the action lets go
                // of the last other reference to it.
                Ref<WorkSheetViewController> keep(this);
                action(this, info);
            }));
    };
    observe(UIKeyboardDidShowNotification,
            [](WorkSheetViewController* c, const Dictionary* info) { c->keyboardWasShown(info); });
    observe(UIKeyboardWillHideNotification,
            [](WorkSheetViewController* c, const Dictionary* info) { c->keyboardWasHidden(info); });
    observe(kReturnPressedKey, [](WorkSheetViewController* c, const Dictionary*) { c->returnPressed(); });
    observe(kCursorKeyUp, [](WorkSheetViewController* c, const Dictionary*) { c->cursorUp(); });
    observe(kCursorKeyDown, [](WorkSheetViewController* c, const Dictionary*) { c->cursorDown(); });
    observe(kCursorKeyLeft, [](WorkSheetViewController* c, const Dictionary*) { c->cursorLeft(); });
    observe(kCursorKeyRight, [](WorkSheetViewController* c, const Dictionary*) { c->cursorRight(); });
    observe(kCursorKeyShiftUp, [](WorkSheetViewController* c, const Dictionary*) { c->cursorShiftUp(); });
    observe(kCursorKeyShiftDown, [](WorkSheetViewController* c, const Dictionary*) { c->cursorShiftDown(); });
    observe(kCursorKeyShiftLeft, [](WorkSheetViewController* c, const Dictionary*) { c->cursorShiftLeft(); });
    observe(kCursorKeyShiftRight, [](WorkSheetViewController* c, const Dictionary*) { c->cursorShiftRight(); });
}

void WorkSheetViewController::unRegisterForKeyboardNotifications() {
    for (uint64_t token : m_observers) NotificationCenter::defaultCenter().removeObserver(token);
    // Emptying the list matters as much as removing the observers:
    // registerForKeyboardNotifications does nothing while any token is left in it.
    m_observers.clear();
}

// Picks the keyboard type from the selected cell before giving the bar the focus, so the type is
// already set when the keyboard comes up. Without a sheet, a grid or a valid cell it is type 0.
void WorkSheetViewController::showKeyboard() {
    Worksheet* sheet = m_gridController ? m_gridController->currentWorksheet() : nullptr;
    int32_t type = 0;
    if (sheet && m_gridView) {
        const GridRegion& r = m_gridView.get()->selectedRegion();
        if (r.col >= 0 && r.row >= 0 && sheet->GetCellDataType(uint32_t(r.col), uint32_t(r.row)) == 2) type = 2;
    }
    m_formulaBarView->setKeyboardType(type);
    m_formulaBarView->setFocus();
}

void WorkSheetViewController::hideKeyboard() {
    m_formulaBarView->setFocus();
    m_formulaBarView->hideKeyboard();
    // The observers are away while the grid becomes first responder, so keyboard notifications
    // sent during that change do not reach this controller. They must be put back afterwards, or
    // the cursor keys would stop working.
    unRegisterForKeyboardNotifications();
    if (m_gridView) m_gridView.get()->becomeFirstResponder();
    registerForKeyboardNotifications();
}

// Acts as a switch on bKeyboardVisible, which the two keyboard notifications keep up to date; the
// argument is not used.
void WorkSheetViewController::showKeyboard(Object*) {
    if (bKeyboardVisible) hideKeyboard();
    else showKeyboard();
}

// Works from the height in the notification. A height of 216 counts as visible and leaves the grid
// 216 - 44 = 172 to keep clear; 30 is visible too but takes nothing away, being less than the bar;
// 5 or less does not count as visible.
void WorkSheetViewController::keyboardWasShown(const Dictionary* userInfo) {
    m_keyboardButtonImage = "keyboard_pressed.png";
    const Rect k = KeyboardFrameFromUserInfo(userInfo);
    const double height = double(k.size.height);
    bKeyboardVisible = height > kSheetKeyboardLeast;
    // A keyboard of no more than the bar's height (the trap's hidden one) covers nothing.
    if (m_gridView) m_gridView.get()->setKeyboardHeight(float(std::max(0.0, height - kSheetKeyboardBar)));
    // A visible keyboard on the screen means the hardware one is no longer in use. The flag is
    // cleared first, so the grid is told once and not at every later showing.
    if (m_bHardwareKeyboard && bKeyboardVisible) {
        m_bHardwareKeyboard = false;
        if (m_gridView) m_gridView.get()->notifyHardwareKeyboardNotInUse();
    }
    // The trap's hidden keyboard covers nothing: the sheet stays where the user left it. The
    // keyboard's height changes what scrolling keeps in view, not what the grid shows: only a
    // scroll (which draws the grid again by itself) changes the picture.
    if (m_gridView && bKeyboardVisible) m_gridView.get()->scrollRangeIntoView(m_gridView.get()->selectedRegion());
}

void WorkSheetViewController::keyboardWasHidden(const Dictionary*) {
    m_keyboardButtonImage = "keyboard.png";
    bKeyboardVisible = false;
    // Gives the whole height back to the grid; otherwise scrolling would go on keeping the
    // selection above a keyboard that has gone.
    if (m_gridView) m_gridView.get()->setKeyboardHeight(0);
}

void WorkSheetViewController::returnPressed() { m_formulaBarView->setFocus(); }

// --- cursor moves -------------------------------------------------------------------------------
// The moves keep to the rows and columns the grid shows: past the first or the last, a move
// stops there.

void WorkSheetViewController::afterCursorMove() {
    // Scrolls to the pivot cell and not to the whole selection, so when a large selection is
    // extended it is the moving edge that stays in view. The grid is not checked here; cursorMove
    // has done that.
    m_gridView.get()->scrollToRange(pivotCell);
    m_gridView.get()->hideMenu();
    m_gridView.get()->setBSelectionActive(false);
}

void WorkSheetViewController::cursorUp(bool extend) { cursorMove(true, false, extend); }
void WorkSheetViewController::cursorDown(bool extend) { cursorMove(true, true, extend); }
void WorkSheetViewController::cursorLeft(bool extend) { cursorMove(false, false, extend); }
void WorkSheetViewController::cursorRight(bool extend) { cursorMove(false, true, extend); }

// One move along rows (vertical) or columns. Backward: by one from the selection's first cell,
// nothing at all before the first. Forward: past a merged block or past a multi-cell selection.
// Extending moves the edge the cursor cell is not on, and steps the cursor cell by one.
void WorkSheetViewController::cursorMove(bool vertical, bool forward, bool extend) {
    if (!m_gridView) return;
    // A copy, because selectRegion changes the grid's own selection while these values are still
    // needed.
    const GridRegion s = m_gridView.get()->selectedRegion();
    const int32_t start = vertical ? s.row : s.col, extent = vertical ? s.rowExtent : s.colExtent;
    const int32_t last = (vertical ? m_gridView.get()->GetRowCount() : m_gridView.get()->GetColumnCount()) - 1;
    // A reference into pivotCell, so stepping it in the extending branch below moves the pivot
    // itself along the chosen axis.
    int32_t& cursor = vertical ? pivotCell.row : pivotCell.col;
    if (!forward && start < 1) return;
    if (!extend) {
        int32_t step = 1;
        if (forward) {
            int32_t mergedCols = 0, mergedRows = 0;
            Worksheet* sheet = m_gridController ? m_gridController->currentWorksheet() : nullptr;
            if (sheet && s.row >= 0 && s.col >= 0) {
                bool covered = false;
                uint32_t ac = 0, ar = 0;
                // The counts come back as the cells beyond the first, hence the one added below: a
                // block of three merged rows reports 2 and gives a step of 3, so a move down from
                // row 4 lands on row 7. A count of 0 means no merge, and the selection's own
                // extent is the step.
                sheet->GetCellMergeInfo(uint32_t(s.col), uint32_t(s.row), false, &covered, &mergedCols, &mergedRows,
                                        &ac, &ar);
            }
            const int32_t merged = vertical ? mergedRows : mergedCols;
            step = merged != 0 ? merged + 1 : extent;
            if (start >= last) return;
        }
        // Held at the last row or column: from 8 with a step of 3 and a last index of 9, the move
        // ends on 9. Going back is always one cell from the selection's start, however large the
        // selection is.
        const int32_t to = forward ? std::min(start + step, last) : start - 1;
        pivotCell =
            vertical ? GridRegionMake(to, s.col, 1, 1, false, false) : GridRegionMake(s.row, to, 1, 1, false, false);
        m_gridView.get()->selectRegion(pivotCell);
    } else {
        int32_t newStart = start, newExtent = extent;
        if (forward) {
            // Take rows 2 to 5 selected. With the pivot on 2, a move down shrinks the selection to
            // rows 3 to 5; with the pivot on 5 it grows to rows 2 to 6, unless 5 is the last row,
            // when nothing changes at all.
            if (cursor < start + extent - 1) {
                newStart = start + 1, newExtent = extent - 1;
            } else {
                if (start + extent > last) return;
                newExtent = extent + 1;
            }
        } else {
            // The mirror case, again with rows 2 to 5: with the pivot on 5 a move up leaves rows 2
            // to 4, and with the pivot on 2 the selection grows to rows 1 to 5. A single cell has
            // its pivot at the start, so it grows.
            if (cursor > start) newExtent = extent - 1;
            else newStart = start - 1, newExtent = extent + 1;
        }
        GridRegion n = s;
        (vertical ? n.row : n.col) = newStart;
        (vertical ? n.rowExtent : n.colExtent) = newExtent;
        // The region began as a copy of the selection and would otherwise carry on the
        // whole-column mark and the worksheet pointer.
        n.colSelected = false;
        n.worksheet = nullptr;
        cursor += forward ? 1 : -1;
        m_gridView.get()->selectRegion(n);
    }
    afterCursorMove();
}

// Adds up row heights from the selected row until they fill the grid's height, then selects the
// row that many further down. With a height of 100 and rows of 30 the sums are 30, 60, 90 and 120,
// so it moves 4 rows. The result is a single cell in the selection's first column.
void WorkSheetViewController::pageDown() {
    if (!m_gridView) return;
    Worksheet* sheet = m_gridController ? m_gridController->currentWorksheet() : nullptr;
    const double h = double(m_gridView.get()->frame().size.height);
    const GridRegion s = m_gridView.get()->selectedRegion();
    const int32_t lastRow = m_gridView.get()->GetRowCount() - 1;
    int32_t n = 0;
    double t = 0;
    // Bounded by the rows the grid shows, so rows of no height cannot keep it going.
    while (h > 0 && t < h && s.row + n <= lastRow) {
        // The sum is cut to a whole number after each row, so rows of 15.75 add up as 15, 30, 45.
        // Without a sheet each row counts as 0, and only the row limit ends the loop.
        t = std::trunc(t + (sheet && s.row + n >= 0 ? sheet->GetRowHeight(uint32_t(s.row + n)) : 0));
        ++n;
    }
    // Counting can run one past the last row, so the target is held to it; the inner max gives row
    // 0 for a grid that shows no rows.
    m_gridView.get()->selectRegion(
        GridRegionMake(std::min(s.row + n, std::max(0, lastRow)), s.col, 1, 1, false, false));
    m_gridView.get()->scrollToSelection();
    m_gridView.get()->hideMenu();
    m_gridView.get()->setBSelectionActive(false);
}

// Counts upward from the selected row, that row included, until the heights fill the grid. With a
// height of 100 and rows of 30, row 10 goes to row 6. The sum keeps its fractions here, unlike the
// one in pageDown.
void WorkSheetViewController::pageUp() {
    if (!m_gridView) return;
    Worksheet* sheet = m_gridController ? m_gridController->currentWorksheet() : nullptr;
    const float h = float(m_gridView.get()->frame().size.height);
    const GridRegion s = m_gridView.get()->selectedRegion();
    int32_t n = 0;
    float t = 0;
    if (h > 0 && s.row >= 0) {
        while (true) {
            const int32_t row = s.row - n;
            t += sheet && row >= 0 ? float(sheet->GetRowHeight(uint32_t(row))) : 0;
            ++n;
            // Row 0 ends the count even if the height is not filled. From row 2 that makes three
            // rows counted and a target of -1, which the max below turns into 0.
            if (t >= h || row <= 0) break;
        }
    }
    m_gridView.get()->selectRegion(GridRegionMake(std::max(s.row - n, 0), s.col, 1, 1, false, false));
    m_gridView.get()->scrollToSelection();
    m_gridView.get()->hideMenu();
    m_gridView.get()->setBSelectionActive(false);
}

// --- scroll view events ---------------------------------------------------------------------------

void WorkSheetViewController::scrollViewDidScroll(UIScrollView* scrollView) {
    // Putting the zoom back to 1 can move the content; those scrolls are ignored, because
    // scrollViewDidEndZoomingWithViewAtScale places the grid itself when it is done.
    if (m_resettingZoom) return;
    // The grid is moved to the new offset before it hears of the scroll, so it handles the event
    // with its frame already in place.
    placeGridWindow();
    if (m_gridView) m_gridView.get()->scrollViewDidScroll(scrollView);
}

void WorkSheetViewController::scrollViewDidEndDragging(UIScrollView* scrollView, bool decelerate) {
    if (m_gridView) m_gridView.get()->scrollViewDidEndDraggingWillDecelerate(scrollView, decelerate);
}

void WorkSheetViewController::scrollViewDidEndDecelerating(UIScrollView* scrollView) {
    if (m_gridView) m_gridView.get()->scrollViewDidEndDecelerating(scrollView);
}

UIView* WorkSheetViewController::viewForZoomingInScrollView(UIScrollView*) { return m_gridView.get(); }

void WorkSheetViewController::scrollViewWillBeginZooming(UIScrollView* scrollView, UIView* view) {
    if (m_gridView) m_gridView.get()->scrollViewWillBeginZoomingWithView(scrollView, view);
}

void WorkSheetViewController::scrollViewDidZoom(UIScrollView* scrollView) {
    // The reset of the zoom to 1 must not reach the grid as a zoom of its own, or it would undo
    // the scale the user has just chosen.
    if (m_gridView && !m_resettingZoom) m_gridView.get()->scrollViewDidZoom(scrollView);
}

void WorkSheetViewController::scrollViewDidEndZoomingWithViewAtScale(UIScrollView* scrollView, UIView* view,
                                                                     double scale) {
    if (!m_gridView) return;
    // The grid takes the whole zoom into its factor; the scroll view's own goes back to 1 first,
    // unheard by the grid, so that the grid's offset for the new factor is the last word.
    if (scrollView && scrollView->zoomScale() != 1) {
        // The flag covers just this one call, and both scrollViewDidScroll and scrollViewDidZoom
        // look at it.
        m_resettingZoom = true;
        scrollView->setZoomScale(1);
        m_resettingZoom = false;
    }
    // The scale comes from the argument and so survives the reset: after a pinch to 1.5 the scroll
    // view is back at 1 and the grid still receives 1.5.
    m_gridView.get()->scrollViewDidEndZoomingWithViewAtScale(scrollView, view, float(scale));
    // The content size and the grid's place are both worked out from the factor the grid has just
    // taken, so these two calls must stay after it.
    updateContentSize();
    placeGridWindow();
}

}  // namespace tsr
