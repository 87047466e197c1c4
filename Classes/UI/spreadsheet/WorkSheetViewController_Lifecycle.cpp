// The worksheet editor's view tree and its layout on each pass and rotation, putting a loaded
// workbook into the views, and the ways out: close after a save, save and close, cancel, and the
// answers to the editor's alerts.
#include <algorithm>
#include <optional>

#include "Classes/UI/AbstractOfficeDocumentViewController.h"
#include "Classes/UI/spreadsheet/FormulaBar.h"
#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/ScrollingTabView.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "Classes/UI/spreadsheet/WorksheetTitleView.h"
#include "engine/foundation/OfficeDocument.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/StringTable.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UINavigationController.h"

namespace tsr {

namespace {

// The idiom chooses between two layouts: a tablet has a format bar at the top and sheet tabs at
// the foot, a phone has the command toolbar at the foot.
bool worksheetOnTablet() { return UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiom::Pad; }

// A key of the application's string table: its text, or the key itself without an entry.
Ref<String> worksheetText(const char16_t* key) {
    if (std::optional<std::u16string_view> text = stringtable::Lookup(key)) return String::create(*text);
    return String::literal(key);
}

// Returns the alert neither tagged nor shown. The caller must set a tag before show(), because
// handleAlertView tells the alerts apart by tag alone.
Ref<UIAlertView> worksheetAlert(const char16_t* title, const char16_t* message, UIAlertViewDelegate* delegate,
                                const char16_t* cancel, const char16_t* other) {
    Ref<UIAlertView> alert = make<UIAlertView>();
    alert->setTitle(worksheetText(title));
    alert->setMessage(worksheetText(message));
    alert->setDelegate(delegate);
    // The cancel button is added first and so takes index 0, which leaves index 1 for `other`;
    // handleAlertView relies on this when it reads 1 as the go-ahead.
    alert->setCancelButtonIndex(alert->addButtonWithTitle(worksheetText(cancel)));
    if (other) alert->addButtonWithTitle(worksheetText(other));
    return alert;
}

constexpr double kFormulaBarHeight = FormulaBar::kHeight;

}  // namespace

// Passes each layout pass of the main view on to the controller, which places all the bars itself.
// Until loadView has called setController, only the base layout runs.
void WorkSheetLayoutView::layoutSubviews() {
    UIView::layoutSubviews();
    if (m_controller) m_controller->viewDidLayoutSubviews();
}

// The search starts at the main view, so a tagged view is found only once it has been added to
// that tree; before loadView the answer is null.
UIView* WorkSheetViewController::viewWithTag(int32_t tag) const {
    return m_mainView ? m_mainView->viewWithTag(tag) : nullptr;
}

UIView* WorkSheetViewController::sheetTabsView() const { return m_sheetTabs.get(); }

UINavigationController* WorkSheetViewController::navigationController() const {
    return m_base ? m_base->editorNavigationController() : nullptr;
}

// --- the view tree --------------------------------------------------------------------------------

Rect WorkSheetViewController::getAppRect() {
    // The fallback while the main view has no superview or no height: the base controller's
    // rectangle, else the view's own bounds, else an empty rectangle.
    Rect app = m_base ? m_base->baseAppRect() : (m_mainView ? m_mainView->bounds() : Rect{});
    // Once the navigation controller has laid the sheet's view out, that view is the room: the
    // screen's application frame leaves out a status bar the window does not draw, which stood the
    // lowest bar 20 points above the window's foot. The rectangle's top is where the sheet's own
    // bars start (the navigation bar's foot in the view), its height where its foot is.
    if (m_mainView && m_mainView->superview() && m_mainView->bounds().size.height > 0) {
        // Only the top is moved; the height stays that of the whole view. With bounds of 320 by
        // 480 and a navigation bar ending at 64, the result is y 64 and height 480, so a bar at
        // the foot sits at size.height less its own height, without adding origin.y.
        app = m_mainView->bounds();
        app.origin.y = AbstractOfficeDocumentViewController::NavigationBarBottomIn(navigationController(), m_mainView);
    }
    return app;
}

// Builds the views and wires them to each other. m_formulaBarView is not made here and must exist
// already. The frames set on the way are first estimates; the reposition methods called near the
// end, and later each layout pass, put the final ones in place.
void WorkSheetViewController::loadView(WorkSheetLayoutView* mainView) {
    m_mainView = mainView;
    mainView->setController(this);
    const Rect app = getAppRect();
    toolbarPage = 0;
    mainView->setBackgroundColor(UIColor::whiteColor());
    mainView->setAutoresizesSubviews(true);
    mainView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);

    const Rect toolbarFrame = RectMake(0, app.size.height - kToolbarHeight, app.size.width, kToolbarHeight);
    // Without a bar host a plain view stands in, so that the frame read for the scroll view's
    // height just below still has a view behind it.
    m_toolBarView = m_barHost ? m_barHost->makeCommandToolbar(toolbarFrame) : make<UIView>(toolbarFrame);
    m_toolBarView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    const Rect scrollFrame = RectMake(app.origin.x, app.origin.y + kFormulaBarHeight, app.size.width,
                                      app.size.height - kFormulaBarHeight - m_toolBarView->frame().size.height);
    m_scrollView = make<UIScrollView>(scrollFrame);
    m_scrollView->setTag(kScrollViewTag);
    // The grid covers it; opaque, its scrolls move what was drawn rather than draw it all again.
    m_scrollView->setBackgroundColor(UIColor::whiteColor());
    m_ownedGrid = make<GridView>(scrollFrame);
    m_ownedGrid->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // The grid, the formula bar and the sheet tabs all start transparent; doLoadSheet fades them
    // in once there is a workbook to show.
    m_ownedGrid->setAlpha(0);
    m_gridView = m_ownedGrid.get();
    // Measured before the grid has a controller, so this size is provisional; doLoadSheet calls
    // updateContentSize once the workbook is set.
    m_scrollView->setContentSize({m_ownedGrid->getTotalColumnsWidth(), m_ownedGrid->getTotalRowsHeight()});
    m_scrollView->setDelegate(this);
    m_scrollView->setBounces(false);

    m_formulaBarView->setFrame(RectMake(app.origin.x, app.origin.y, app.size.width, kFormulaBarHeight));
    m_formulaBarView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    m_formulaBarView->setAlpha(0);
    // A tablet has the format bar at the top, so the formula bar moves down by that bar's height.
    if (worksheetOnTablet()) {
        m_formulaBarView->setFrame(
            RectMake(app.origin.x, app.origin.y + kToolbarHeight, app.size.width, kFormulaBarHeight));
        m_formatBarView = make<UIView>(RectMake(app.origin.x, app.origin.y, app.size.width, kToolbarHeight));
        Ref<ScrollingTabView> tabs = make<ScrollingTabView>(
            RectMake(app.origin.x, app.size.height - kTabBarHeight, app.size.width, kTabBarHeight));
        tabs->setLegacyTintColor(UIColor::blackColor());
        m_sheetTabs = tabs;
        // The tag is how repositionIPadTabBar, doLoadSheet and SetupForIPad find the tabs; on a
        // phone the same lookup finds none and they skip that work.
        m_sheetTabs->setTag(kSheetTabsTag);
        m_sheetTabs->setAlpha(0);
    }
    m_ownedGrid->setViewController(this);
    m_formulaBarView->setViewController(this);
    m_ownedGridController = make<GridController>();
    m_gridController = m_ownedGridController.get();
    m_ownedGrid->setController(m_gridController);

    mainView->addSubview(m_formulaBarView);
    mainView->addSubview(m_scrollView);
    m_scrollView->addSubview(m_ownedGrid);
    m_ownedGrid->SetZoomMinMax(kSheetZoomMinimum, kSheetZoomMaximum);
    // The command toolbar joins the view tree on a phone only. On a tablet it is still made and
    // given its items, but the format bar and the sheet tabs are shown instead.
    if (!worksheetOnTablet()) {
        mainView->addSubview(m_toolBarView);
    } else {
        Ref<UIView> backdrop = make<UIView>(RectMake(app.origin.x, app.origin.y, app.size.width, kToolbarHeight));
        backdrop->setTag(kFormatBarBackdropTag);
        // The bar's light ground under the format controls, not a dark band between bar and grid.
        backdrop->setBackgroundColor(UIColor::colorWithWhite(0.9, 1));
        m_formatBarView->addSubview(backdrop);
        // At the back, the backdrop cannot cover the format controls that share the bar with it.
        m_formatBarView->sendSubviewToBack(backdrop.get());
        mainView->addSubview(m_formatBarView);
        mainView->addSubview(m_sheetTabs);
        repositionIPadFormatBar();
        // This finds the tabs by tag and does nothing if they are absent, so it has to follow the
        // addSubview of m_sheetTabs.
        repositionIPadTabBar();
        registerForSheetTabNotifications();
    }
    repositionWorksheetView();
    if (worksheetOnTablet()) setupFormatBarItems();
    setupToolbarItems();
    enableButtons();
}

// Gives the scroll view the space left between the bars. It returns early until the scroll view,
// the grid and the main view all exist.
void WorkSheetViewController::repositionWorksheetView() {
    if (!m_scrollView || !m_gridView || !m_mainView) return;
    const Rect app = getAppRect();
    // Between the format and formula bars and the sheet tabs on a tablet, the formula bar and the
    // toolbar on a phone.
    const double top = worksheetOnTablet() ? kToolbarHeight : 0;
    const double bottom = worksheetOnTablet() ? kTabBarHeight : kToolbarHeight;
    const double y = app.origin.y + kFormulaBarHeight + top;
    // The app height marks the foot of the view and y already includes the top offset, so both y
    // and the lower bar come off it: a foot at 480, y at 100 and a 44-point bar leave 336. The
    // floor of 0 covers a view too short for its bars.
    const double height = std::max(0.0, app.size.height - y - bottom);
    const Rect wanted = RectMake(app.origin.x, y, m_mainView->frame().size.width, height);
    // The frame is set only when it differs, so a layout pass that moves nothing leaves the scroll
    // view alone. The grid window is placed again either way.
    if (!(m_scrollView->frame() == wanted)) m_scrollView->setFrame(wanted);
    placeGridWindow();
}

// On a tablet the bar hangs from the format bar's current frame, so repositionIPadFormatBar must
// run first, as it does in both the layout pass and the rotation.
void WorkSheetViewController::repositionFormulaView() {
    const Rect app = getAppRect();
    const double y = worksheetOnTablet() && m_formatBarView
                         ? m_formatBarView->frame().origin.y + m_formatBarView->frame().size.height
                         : double(app.origin.y);
    m_formulaBarView->setFrame(RectMake(app.origin.x, y, app.size.width, kFormulaBarHeight));
}

void WorkSheetViewController::repositionToolbar() {
    if (!m_toolBarView || !m_mainView) return;
    const Rect r = getAppRect();
    m_toolBarView->setFrame(
        RectMake(0, r.size.height - kToolbarHeight, m_mainView->frame().size.width, kToolbarHeight));
}

void WorkSheetViewController::repositionIPadFormatBar() {
    if (!worksheetOnTablet() || !m_formatBarView) return;
    const Rect r = getAppRect();
    m_formatBarView->setFrame(RectMake(r.origin.x, r.origin.y, r.size.width, kToolbarHeight));
    // The backdrop is a child of the format bar, so its y is 0 in the bar's own coordinates rather
    // than the app rectangle's top.
    if (UIView* backdrop = m_formatBarView->viewWithTag(kFormatBarBackdropTag))
        backdrop->setFrame(RectMake(r.origin.x, 0, r.size.width, kToolbarHeight));
}

void WorkSheetViewController::repositionIPadTabBar() {
    if (!worksheetOnTablet() || !m_mainView) return;
    UIView* tabs = viewWithTag(kSheetTabsTag);
    if (!tabs) return;
    const Rect r = getAppRect();
    tabs->setFrame(RectMake(r.origin.x, r.size.height - kTabBarHeight, m_mainView->frame().size.width, kTabBarHeight));
    // The tabs are drawn again because their width may have changed with the frame.
    tabs->setNeedsDisplay();
}

void WorkSheetViewController::viewDidLayoutSubviews() {
    // Taken before anything moves: repositionWorksheetView can shift the grid, and the comparison
    // at the end needs the old frame.
    const Rect gridBefore = m_gridView ? m_gridView.get()->frame() : Rect{};
    repositionWorksheetView();
    repositionToolbar();
    if (worksheetOnTablet()) {
        repositionIPadFormatBar();
        repositionIPadTabBar();
    }
    repositionFormulaView();
    // A pass that leaves the grid where it was (the keyboard coming and going, the bars laid out
    // again) changes nothing the grid shows.
    if (m_gridView && !(m_gridView.get()->frame() == gridBefore)) m_gridView.get()->redraw();
}

// Moves the top below the formula bar and the grid's header row. Width and height stay as
// getAppRect gave them, so the height still names the foot and not the room under the new top.
Rect WorkSheetViewController::rectOfVisibleView() {
    Rect r = getAppRect();
    const Rect bar = m_formulaBarView->frame();
    r.origin.y = bar.origin.y + bar.size.height + (m_gridView ? m_gridView.get()->headerRowHeight() : 0);
    return r;
}

void WorkSheetViewController::willRotateToInterfaceOrientation() {
    // The page has to be read before the turn, since didRotateFromInterfaceOrientation lays the
    // bar out afresh and then asks for this page again.
    if (worksheetOnTablet() && m_barHost && m_formatBarView)
        pageBeforeRotation = m_barHost->barPage(m_formatBarView.get());
}

// Lays everything out for the new width. Unlike a plain layout pass it redraws the grid whether or
// not its frame changed.
void WorkSheetViewController::didRotateFromInterfaceOrientation() {
    repositionToolbar();
    repositionIPadFormatBar();
    repositionIPadTabBar();
    repositionWorksheetView();
    repositionPopover();
    repositionFormulaView();
    if (m_gridView) m_gridView.get()->redraw();
    if (m_titleView) {
        // The bar takes the turned window's width at the navigation view's layout: first that.
        if (UINavigationController* navigation = navigationController()) navigation->view()->layoutIfNeeded();
        m_titleView->setFrame(titleViewFrame());
        m_titleView->setNeedsLayout();
    }
    if (UIView* overlay = viewWithTag(kActivityScreenTag); overlay && m_mainView) {
        Rect b = m_mainView->bounds();
        // The activity screen stops one toolbar height above the foot, so that strip stays
        // uncovered.
        b.size.height = std::max(0.0, b.size.height - kToolbarHeight);
        overlay->setFrame(b);
    }
    // The format bar shows the page it showed before, at the turned window's width.
    if (worksheetOnTablet() && m_barHost && m_formatBarView)
        m_barHost->showBarPage(m_formatBarView.get(), pageBeforeRotation);
}

// --- loading --------------------------------------------------------------------------------------

void WorkSheetViewController::doLoadSheet(Workbook* workbook) {
    // Needs the grid and its controller from loadView; without them the call does nothing.
    if (!m_gridController || !m_gridView) return;
    // The workbook goes in first, because the content size, the current sheet and its title are
    // all read after it.
    m_gridController->setWorkbook(workbook);
    // loadView already gave the grid this controller, but closeSheet takes it away, so it is
    // handed over on each load.
    m_gridView.get()->setController(m_gridController);
    updateContentSize();
    Worksheet* sheet = currentSheet();
    setWorksheetTitleName(sheet ? sheet->GetName() : nullptr);
    // A newly loaded workbook starts with the single cell A1 selected, and pivotCell is set to
    // match, as it is after a jump to a cell.
    setSelectedRegion(GridRegionMake(0, 0, 1, 1, false, false));
    pivotCell = m_gridView.get()->selectedRegion();
    showFloatingDrawingsOfCurrentSheet();
    m_gridView.get()->redraw();
    if (m_base) {
        m_base->fadeIn(m_gridView.get());
        if (UIView* tabs = viewWithTag(kSheetTabsTag)) m_base->fadeIn(tabs);
        m_base->fadeIn(m_formulaBarView.get());
    }
    if (m_mainView) m_mainView->setNeedsLayout();
}

// Fills the sheet tabs. It relies on loadView having put the tab view in the tree, and does
// nothing on a phone.
void WorkSheetViewController::SetupForIPad() {
    if (!worksheetOnTablet()) return;
    if (UIView* tabs = viewWithTag(kSheetTabsTag)) {
        setupWorksheetTabs(tabs);
        tabs->setNeedsDisplay();
    }
}

// --- the ways out ---------------------------------------------------------------------------------

bool WorkSheetViewController::IsDirty() {
    // With no controller or no workbook the answer is false, so a sheet already taken down by
    // doCancelWorksheet counts as having nothing to save.
    Workbook* book = m_gridController ? m_gridController->workbook() : nullptr;
    return book && book->IsDirty();
}

void WorkSheetViewController::markClean() {
    if (Workbook* book = m_gridController ? m_gridController->workbook() : nullptr) book->SetClean(true);
}

// Takes down the activity screen, detaches the grid, then leaves through doCancelDocument and
// doCancelWorksheet. The grid lets go of the controller before doCancelWorksheet removes the
// workbook from it.
void WorkSheetViewController::closeSheet() {
    if (m_base) m_base->showActivityScreen(false);
    if (m_base) m_base->forgetOpenSheet(true);
    if (m_gridView) m_gridView.get()->setController(nullptr);
    doCancelDocument();
}

void WorkSheetViewController::doCancelDocument() {
    // The base's own cancelling comes first, because doCancelWorksheet ends by popping the editor.
    if (m_base) m_base->baseDoCancelDocument();
    doCancelWorksheet();
}

// There are three outcomes: saved and closed, saved with onService set, or failed with an alert.
void WorkSheetViewController::saveWorksheet() {
    bool onService = false;
    if (m_base && m_base->saveItem(&onService)) {
        if (onService) {
            // In this case the editor stays open under the activity screen and the workbook is not
            // marked clean here; closeSheet is what takes that screen down again.
            m_base->showActivityScreen(true);
            return;
        }
        // This must come before closeSheet, which ends by taking the workbook out of the
        // controller; after that markClean would find nothing to mark. unLoadItem is called here
        // and again in doCancelWorksheet, so it has to bear a second call.
        markClean();
        m_base->unLoadItem();
        closeSheet();
        return;
    }
    // The document stays dirty and open: nothing was written, and the person is told so.
    Ref<UIAlertView> alert = worksheetAlert(u"Save Failed", u"ERROR_SAVING_WORKBOOK", this, u"OK", nullptr);
    alert->setTag(kNewSheetAlertTag);
    alert->show();
}

// The question is built once and kept for later use. It is asked only when the workbook has
// changes; a clean one closes straight away.
void WorkSheetViewController::cancelWorksheet() {
    if (!m_cancelChanges) {
        m_cancelChanges = worksheetAlert(
            u"Cancel Changes", u"Are you sure you wish to cancel changes made to this worksheet?", this, u"No", u"Yes");
        m_cancelChanges->setTag(kCancelChangesAlertTag);
    }
    if (IsDirty()) m_cancelChanges->show();
    else doCancelWorksheet();
}

void WorkSheetViewController::doCancelWorksheet() {
    // Popping the editor may drop the last outside reference to this controller; holding one here
    // keeps it alive until the method returns.
    Ref<WorkSheetViewController> keep(this);
    // Keyboard notifications are switched off before the keyboard is hidden, so that its going
    // does not call back into an editor that is closing.
    unRegisterForKeyboardNotifications();
    if (m_gridView) m_gridView.get()->RemoveCursorTrapper();
    hideKeyboard();
    if (m_base) {
        m_base->unLoadItem();
        m_base->forgetOpenSheet(false);
    }
    if (m_gridController) m_gridController->setWorkbook(nullptr);
    // Read before popEditor, which may take the views down. The flag passed is true only on a
    // phone whose scroll view is not still gliding from a flick.
    const bool decelerating = m_scrollView && m_scrollView->isDecelerating();
    if (m_base) m_base->popEditor(!decelerating && !worksheetOnTablet());
}

// Offers the alert to the base first, then acts on its tag. True means the answer was dealt with,
// even if nothing was done; false means a null alert or a tag unknown here.
bool WorkSheetViewController::handleAlertView(UIAlertView* alert, int32_t buttonIndex) {
    if (!alert) return false;
    if (m_base && m_base->baseHandleAlertView(alert, buttonIndex)) return true;
    switch (alert->tag()) {
        case kNewSheetAlertTag:
            // The new sheet's name; the save-failure and name-error messages have only button 0.
            if (buttonIndex == 1)
                if (UITextField* field = alert->textFieldAtIndex(0)) newSheetWithName(field->text());
            return true;
        case kPasswordAlertTag: {
            UITextField* field = alert->textFieldAtIndex(0);
            if (buttonIndex == 1) {
                if (m_base) {
                    // The password must be set on the item before loadDownloadedSheetDirect runs.
                    // A new string is made from the field's text, so the field can then be
                    // cleared; a missing field or text gives a null password.
                    m_base->setItemPassword(field && field->text() ? String::create(field->text()->view()) : nullptr);
                    // The typed password lives on in the item only.
                    if (field) field->setText(nullptr);
                    m_base->loadDownloadedSheetDirect();
                }
            } else {
                // Declining clears the typed text too, and then leaves the editor, as no sheet can
                // be shown.
                if (field) field->setText(nullptr);
                doCancelWorksheet();
            }
            return true;
        }
        case kCancelChangesAlertTag:
            if (buttonIndex == 1) doCancelWorksheet();
            return true;
        case kLoadFailedAlertTag: doCancelWorksheet(); return true;
        case kGotoCellAlertTag: {
            if (buttonIndex != 1 || !m_gridView) return true;
            UITextField* field = alert->textFieldAtIndex(0);
            const std::u16string_view t = field && field->text() ? field->text()->view() : std::u16string_view();
            // The first digit splits the text into column letters and row number. Text without a
            // digit, such as "B" or nothing at all, leaves the selection as it was.
            const size_t digit = t.find_first_of(u"0123456789");
            if (digit == std::u16string_view::npos) return true;
            // Column letters read in either case, A = 1 in base 26; the row number less one.
            int64_t col = 0, row = 0;
            for (char16_t c : t.substr(0, digit)) {
                const char16_t up = c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
                // Anything but a letter is skipped, so "$B$45" reads as B45. "AB12" gives 1, then
                // 1 * 26 + 2 = 28, which becomes column index 27 and row index 11.
                if (up < u'A' || up > u'Z') continue;
                // Capping at each step keeps very long input from overflowing, and ensures that
                // the later casts to int32_t fit.
                col = std::min<int64_t>(col * 26 + (up - u'A' + 1), INT32_MAX);
            }
            for (char16_t c : t.substr(digit)) {
                // Reading stops at the first character after the digits, so "B45:C9" goes to B45.
                if (c < u'0' || c > u'9') break;
                row = std::min<int64_t>(row * 10 + (c - u'0'), INT32_MAX);
            }
            // The floor of 0 covers missing letters and row zero: "45" goes to column A, and "B0"
            // to row 1.
            col = std::max<int64_t>(col - 1, 0);
            row = std::max<int64_t>(row - 1, 0);
            GridView* grid = m_gridView.get();
            // A cell beyond the sheet's last row or column is ignored, and the alert closes
            // without a message.
            if (row >= grid->GetRowCount() || col >= grid->GetColumnCount()) return true;
            setSelectedRegion(GridRegionMake(int32_t(row), int32_t(col), 1, 1, false, false));
            pivotCell = grid->selectedRegion();
            grid->scrollToSelection();
            return true;
        }
        default: return false;
    }
}

void WorkSheetViewController::coordTouched() {
    Ref<UIAlertView> alert =
        worksheetAlert(u"Goto Cell", u"Enter the cell that you wish to go to. e.g. B45", this, u"Cancel", u"OK");
    // The style comes before textFieldAtIndex, because the alert has a text field only in an input
    // style.
    alert->setAlertViewStyle(UIAlertView::Style::PlainTextInput);
    UITextField* field = alert->textFieldAtIndex(0);
    field->setTextAlignment(UILabel::TextAlignment::Center);
    field->setPlaceholder(worksheetText(u"<Enter cell>"));
    alert->setTag(kGotoCellAlertTag);
    alert->show();
    // Focus is asked for after show(), since a field can become first responder only once it is in
    // a window.
    field->becomeFirstResponder();
}

void WorkSheetViewController::titleTouched() {
    if (m_formulaBarView) m_formulaBarView->setFocus();
}

// Redraws only when the workbook reports that it undid something. The result is true either way,
// so a caller cannot tell from it whether anything changed; performRedo works alike.
bool WorkSheetViewController::performUndo() {
    Workbook* book = m_gridController ? m_gridController->workbook() : nullptr;
    if (book && book->Undo() && m_gridView) m_gridView.get()->redraw();
    return true;
}

bool WorkSheetViewController::performRedo() {
    Workbook* book = m_gridController ? m_gridController->workbook() : nullptr;
    if (book && book->Redo() && m_gridView) m_gridView.get()->redraw();
    return true;
}

}  // namespace tsr
