#pragma once
// The worksheet editor's controller: the zoomable scroll view the grid is a window over, the
// selection the grid hands it, the formula bar it fills, the on-screen keyboard it follows, and
// the hardware keys the grid's cursor-key trap turns into notifications, which move or extend
// the selection.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Classes/UI/spreadsheet/GridRegion.h"
#include "Classes/UI/spreadsheet/WorkSheetBarHost.h"
#include "Classes/UI/spreadsheet/WorkSheetDialogs.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIViewController.h"

namespace tsr {

class Data;
class Dictionary;
class UIActionSheet;
class Worksheet;
class FormulaBar;
class GridController;
class UIPrintInteractionController;
class UIViewController;
class GridView;
struct GridSheetDrawings;
class UINavigationController;
class UISegmentedControl;
class Workbook;
class EditFormulaViewController;
class GenericChooserViewController;
class MutableString;
class SelectionObject;
class WorksheetTitleView;

// What the worksheet editor asks of the editor base, which sits above the editors' screens: the
// base's own operations on the document item and its screen. The shell's worksheet document
// controller, the base's subclass that the navigation stack shows, fills it in.
class WorkSheetEditorBase {
public:
    virtual ~WorkSheetEditorBase() = default;
    // The base's application rectangle and the top layout guide's length (-1 before a layout).
    virtual Rect baseAppRect() = 0;
    virtual float getNavigationControllerBottom() = 0;
    virtual UINavigationController* editorNavigationController() = 0;
    virtual void fadeIn(UIView* view) = 0;
    virtual void notifyDocumentChanged(int32_t changeKind) = 0;
    virtual void showActivityScreen(bool show) = 0;
    // Tag 4, the base's own alert; true when it was.
    virtual bool baseHandleAlertView(UIAlertView* alert, int32_t buttonIndex) = 0;
    // The document item: the typed password kept, loaded again with the file at hand.
    virtual void setItemPassword(Ref<String> password) = 0;
    virtual void loadDownloadedSheetDirect() = 0;
    // The item saved; onService set when a storage service now uploads it.
    virtual bool saveItem(bool* onService) = 0;
    virtual void unLoadItem() = 0;
    // The application delegate forgets the open document; with reload, it and the file browser
    // list their files again.
    virtual void forgetOpenSheet(bool reload) = 0;
    // AbstractOfficeDocumentViewController::doCancelDocument: timers stopped, save-back cleaned.
    virtual void baseDoCancelDocument() = 0;
    // The editor off the navigation stack, and the file browser told.
    virtual void popEditor(bool animated) = 0;
};

class WorkSheetViewController;
class ScrollingTabView;
class MultipleWorksheetController;

// The editor's main view: each of its layout passes is the controller's.
class WorkSheetLayoutView : public UIView {
public:
    using UIView::UIView;
    WorkSheetViewController* controller() const { return m_controller; }
    void setController(WorkSheetViewController* controller) { m_controller = controller; }
    void layoutSubviews() override;

private:
    WorkSheetViewController* m_controller = nullptr;  // owns the view
};

class WorkSheetViewController : public Object, public UIScrollViewDelegate, public UIAlertViewDelegate {
public:
    // clang-format off
    static constexpr int32_t kNewSheetAlertTag = 0;
    static constexpr int32_t kPasswordAlertTag = 1;
    static constexpr int32_t kCancelChangesAlertTag = 2;
    static constexpr int32_t kLoadFailedAlertTag = 3;
    static constexpr int32_t kGotoCellAlertTag = 100;
    static constexpr int32_t kActivityScreenTag = 6;
    static constexpr int32_t kFormatBarBackdropTag = 101;
    static constexpr int32_t kSheetTabsTag = 104;
    static constexpr int32_t kScrollViewTag = 10000;
    static constexpr double kToolbarHeight = 44;
    static constexpr double kTabBarHeight = 40;
    static constexpr float kSheetZoomMinimum = 0.4f;
    static constexpr float kSheetZoomMaximum = 3.0f;
    // clang-format on

    WorkSheetViewController();
    ~WorkSheetViewController() override;

    // --- the editor base and the view tree -------------------------------------------------------
    void setEditorBase(WorkSheetEditorBase* base) { m_base = base; }
    WorkSheetEditorBase* editorBase() const { return m_base; }
    // Builds the editor's views in the main view over the application rectangle: formula bar,
    // scroll view (tag 10000) with the grid, and the bars; the busy overlay is the base's.
    void loadView(WorkSheetLayoutView* mainView);
    UIView* mainView() const { return m_mainView.get(); }
    Rect getAppRect();
    void repositionWorksheetView();
    void repositionFormulaView();
    void repositionToolbar();
    void repositionIPadFormatBar();
    void repositionIPadTabBar();
    void viewDidLayoutSubviews();
    Rect rectOfVisibleView();
    // The bars the later toolbar and sheet-tab work fills: views of their size and place only.
    UIView* toolBarView() const { return m_toolBarView.get(); }
    UIView* formatBarView() const { return m_formatBarView.get(); }
    UIView* sheetTabsView() const;
    UINavigationController* navigationController() const;
    int32_t toolbarPage = 0;
    int32_t pageBeforeRotation = 0;
    bool mainToolbarShown = true;
    void willRotateToInterfaceOrientation();
    void didRotateFromInterfaceOrientation();

    // --- loading -----------------------------------------------------------------------------------
    // The loaded workbook into the views: the grid's workbook, A1 selected, the views faded in.
    void doLoadSheet(Workbook* workbook);
    void SetupForIPad();
    void setupWorksheetTabs(UIView* tabs);
    // The sheet's name, the title view's sub text.
    void setWorksheetTitleName(Ref<String> name);
    String* worksheetTitleName() const { return m_worksheetTitleName.get(); }

    // --- the title in the navigation bar (WorkSheetViewController_Title.cpp) ----------------------
    // A title view over the navigation bar less 85 points a side, the override or the document
    // item's name over the sheet's name; a touch on it gives the formula bar the focus.
    void setTitleView();
    // The title shown in place of the item's name, kept for a title view built later.
    void setTitle(Ref<String> title);
    String* titleOverride() const { return m_titleOverride.get(); }
    WorksheetTitleView* titleView() const { return m_titleView.get(); }
    // The title view's frame for the navigation bar's present size.
    Rect titleViewFrame() const;
    // After a rotation: the open popover presented again from its format-bar button or segment.
    void repositionPopover();
    // The editor's area changed size (full screen on or off): the format bar laid out again.
    void handleViewDimensionsChange();

    // --- life cycle and alerts ----------------------------------------------------------------------
    void closeSheet();
    void saveWorksheet();
    bool IsDirty();
    void markClean();
    void doCancelDocument();
    void cancelWorksheet();
    void doCancelWorksheet();
    // The tag table of the editor's alerts, after the base's tag 4; false for any other tag.
    bool handleAlertView(UIAlertView* alert, int32_t buttonIndex);
    void alertView(UIAlertView* alert, int32_t buttonIndex) override { handleAlertView(alert, buttonIndex); }
    UIAlertView* cancelChanges() const { return m_cancelChanges.get(); }
    // The go-to-cell prompt (tag 100), from a tap on the formula bar's address.
    void coordTouched();
    void titleTouched();
    bool performUndo();
    bool performRedo();
    Ref<String> prevEditString() const { return m_prevEditString; }

    Ref<String> columnTitleAtIndex(int32_t index) const;
    Ref<String> rowTitleAtIndex(int32_t index) const;
    // The name a printed page's file field (&F) shows: the open document item's; null without one.
    Ref<String> printedDocumentName() const;
    // The grid view, which prints through OfficeDocumentPrintingProtocol; not retained.
    GridView* printableObject() const;
    void setGridView(GridView* grid);

    // Builds the scroll view of the frame's size in the parent (none: left to the caller) with
    // the grid as its window, over the controller's current sheet, zoom limits 0.4 and 3.0.
    void loadWorksheetView(UIView* parent, const Rect& frame, GridController* controller);
    UIScrollView* worksheetScrollView() const { return m_scrollView.get(); }
    GridView* worksheetView() const;
    GridController* gridController() const { return m_gridController; }
    FormulaBar* formulaBarView() const { return m_formulaBarView.get(); }

    // --- selection ------------------------------------------------------------------------------
    // The grid's selection after a touch or a key: into the formula being typed, or the new
    // selection with the formula bar loaded from it.
    void doSelectRegion(const GridRegion& region);
    void setSelectedRegion(const GridRegion& region);
    void willChangeCellSelection();
    void didChangeCellSelection();
    void worksheetDidChange();
    // Text a command shows in the formula bar in place of what was typed there (a paste, an
    // insert, a clear): the previous edit string follows it, so that the next selection change
    // does not enter it into the cell as if typed.
    void showFormulaBarText(Ref<String> text);
    void collapseFormulaRegion();
    void updateFormulaFromCellTap();
    static bool formulaNeedsCloseParenthesis(const String* text);
    static uint32_t getCountOfCharacter(char16_t character, const String* text);
    static int32_t rowFromString(const String* text);
    static int32_t colFromString(const String* text);
    // The grid heard a change made through the grid controller: the document is told.
    void gridDidChange();
    void ensureColumnWidthAfterCellChange();
    void ensureColumnHeightAfterCellChange();
    bool updatingFormula() const;
    // A tap in the grid: the cursor cell becomes the whole selection.
    void tapped();
    GridRegion pivotCell;
    // The formula bar's text into the cell it was loaded from, when that lies inside the sheet:
    // stored, its column widened to fit, the selection one row down when asked and one cell is
    // selected, the document marked changed.
    void cellFormulaChanged(bool moveDown);
    void viewDidEndZooming(GridView* grid);

    // --- keyboard, cursor keys and paging -------------------------------------------------------
    void registerForKeyboardNotifications();
    void unRegisterForKeyboardNotifications();
    void showKeyboard();
    void hideKeyboard();
    // The keyboard button.
    void showKeyboard(Object* sender);
    void keyboardWasShown(const Dictionary* userInfo);
    void keyboardWasHidden(const Dictionary* userInfo);
    bool hardwareKeyboardInUse() const { return m_bHardwareKeyboard; }
    bool keyboardVisible() const { return bKeyboardVisible; }
    // "keyboard_pressed.png" while the keyboard is shown, else "keyboard.png".
    const char* keyboardButtonImageName() const { return m_keyboardButtonImage; }
    void returnPressed();
    void cursorUp(bool extend);
    void cursorDown(bool extend);
    void cursorLeft(bool extend);
    void cursorRight(bool extend);
    void cursorUp() { cursorUp(false); }
    void cursorDown() { cursorDown(false); }
    void cursorLeft() { cursorLeft(false); }
    void cursorRight() { cursorRight(false); }
    void cursorShiftUp() { cursorUp(true); }
    void cursorShiftDown() { cursorDown(true); }
    void cursorShiftLeft() { cursorLeft(true); }
    void cursorShiftRight() { cursorRight(true); }
    void pageDown();
    void pageUp();
    bool bKeyboardVisible = false;
    bool m_bHardwareKeyboard = true;

    // --- the scroll view's events, handed to the grid --------------------------------------------
    void scrollViewDidScroll(UIScrollView* scrollView) override;
    void scrollViewDidEndDragging(UIScrollView* scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(UIScrollView* scrollView) override;
    UIView* viewForZoomingInScrollView(UIScrollView*) override;
    void scrollViewWillBeginZooming(UIScrollView* scrollView, UIView* view) override;
    void scrollViewDidZoom(UIScrollView* scrollView) override;
    void scrollViewDidEndZoomingWithViewAtScale(UIScrollView* scrollView, UIView* view, double scale) override;

private:
    // After a move: redraw, the cursor cell in view, no menu, no handles.
    void afterCursorMove();
    Worksheet* currentSheet() const;
    UIView* viewWithTag(int32_t tag) const;
    void cursorMove(bool vertical, bool forward, bool extend);
    void placeGridWindow();
    void updateContentSize();

    WeakRef<GridView> m_gridView;  // owned only when the controller built it (m_ownedGrid)
    Ref<GridView> m_ownedGrid;
    Ref<UIScrollView> m_scrollView;
    GridController* m_gridController = nullptr;  // owned only when loadView made it
    Ref<GridController> m_ownedGridController;
    Ref<FormulaBar> m_formulaBarView;
    WorkSheetEditorBase* m_base = nullptr;  // the base owns this controller
    Ref<WorkSheetLayoutView> m_mainView;
    Ref<UIView> m_toolBarView;
    Ref<UIView> m_formatBarView;
    Ref<UIView> m_sheetTabs;
    Ref<UIAlertView> m_cancelChanges;
    Ref<String> m_prevEditString;
    Ref<String> m_worksheetTitleName;
    Ref<String> m_titleOverride;
    Ref<WorksheetTitleView> m_titleView;
    std::vector<uint64_t> m_observers;
    const char* m_keyboardButtonImage = "keyboard.png";
    bool m_resettingZoom = false;

public:
    // --- the bars, the formatting commands and the font picker -----------------------------------
    // (WorkSheetViewController_Toolbars.cpp, _Formatting.cpp, _Fonts.cpp)
    // clang-format off
    static constexpr int32_t kFontPickerTag = 105;
    static constexpr int32_t kTextColorKind = 102;
    static constexpr int32_t kBackgroundColorKind = 103;
    static constexpr int32_t kFontBarItem = 2;
    static constexpr int32_t kCharacterStyleBarItem = 4;
    static constexpr int32_t kFunctionBarItem = 6;
    static constexpr int32_t kAlignmentBarItem = 13;
    static constexpr int32_t kPrintBarItem = 15;
    static constexpr double kDelayedCommandSeconds = 0.05;
    // clang-format on
    void setBarHost(WorkSheetBarHost* host) { m_barHost = host; }
    WorkSheetBarHost* barHost() const { return m_barHost; }

    void setupToolbarItems();
    void setupFormatBarItems();
    void enableButtons();
    int32_t GetPasteButtonIndex();
    int32_t GetSortButtonIndex();
    void iPadSaveChanged(UISegmentedControl* control);
    void iPadCharacterStyleChanged(UISegmentedControl* control);
    void iPadFunctionButtonsChanged(UISegmentedControl* control);
    void iPadSortSearchChanged(UISegmentedControl* control);
    void iPadAlignmentChanged(UISegmentedControl* control);
    void iPadBorderCellItemsChanged(UISegmentedControl* control);
    void iPadShowCellTypeProperties(uint32_t tab, uint32_t buttonIndex, uint32_t segmentIndex);
    Rect rectOfButtonInSegmentedView(UISegmentedControl* control, int32_t index);
    void dismissPopover();
    void print();
    void presentPrintController(UIPrintInteractionController* panel);
    bool save();
    void saveWithDelay();
    void toggleScreenEstate();
    void setFullScreenEstate();
    void refreshWorksheet();
    void toggleScreenEstateWithDelay();
    void freezePanesWithDelay();
    void viewWorksheetsWithDelay();
    void sortWithDelay();
    void searchWithDelay();
    void prevPage();
    void nextPage();

    // Formatting the selection.
    void borderLeft();
    void borderRight();
    void borderTop();
    void borderBottom();
    void borderAll();
    void borderFrame();
    void borderNone();
    void leftAlign();
    void centerAlign();
    void rightAlign();
    void setBoldStyle();
    void setItalicStyle();
    void formatCells();
    void iPadTextColor(uint32_t itemIndex, uint32_t segmentIndex);
    void iPadBackgroundColor(uint32_t itemIndex, uint32_t segmentIndex);
    void iPadSetColor(uint32_t itemIndex, int32_t colorKind, uint32_t segmentIndex);
    // The fill chooser's choice, handed on by the host that owns the chooser.
    void propertiesChangedInPageableFillChooserView(uint32_t color);
    void borderLeftWithDelay();
    void borderRightWithDelay();
    void borderTopWithDelay();
    void borderBottomWithDelay();
    void borderAllWithDelay();
    void borderFrameWithDelay();
    void borderNoneWithDelay();
    void formatCellsWithDelay();
    void setBoldStyleWithDelay();
    void setItalicStyleWithDelay();

    // Font picking.
    void fontStyle();
    void fontPickerDone();
    void fontPickerCancel();
    UISegmentedControl* fontControl();
    void updateFontToolbar();
    void iPadFontButtonsChanged(UISegmentedControl* control);
    void OnFontChooserAppear(UIViewController* container);
    void fontChanged();

    // Commands whose screens are not built yet: each request is kept, by name, in order.
    const std::vector<std::string>& deferredCommandRequests() const { return m_deferredCommandRequests; }

private:
    // Runs the command 0.05 s later on the main run loop, unless the controller is gone by then.
    void performCommandWithDelay(void (WorkSheetViewController::*command)());
    void requestDeferredCommand(const char* name);
    // The selection's border of one set read with the getter, stepped none -> thin -> medium -> none.
    void cycleBorder(void (GridController::*get)(GridRegion, int32_t*),
                     void (GridController::*set)(GridRegion, uint32_t));
    void toggleFontFlag(bool (GridController::*get)(GridRegion, bool*), void (GridController::*set)(GridRegion, bool));
    bool hasFormattingTarget() const;
    Ref<UISegmentedControl> makeFormatBarControl(std::initializer_list<const char16_t*> images, double width,
                                                 std::function<void(UISegmentedControl*)> handler);
    UIView* formatBarItemView(uint32_t index);
    void restoreNavigationButtonsAfterFontPicker();
    void applyFontToSelection(const String* name, int32_t size);

    WorkSheetBarHost* m_barHost = nullptr;  // the shell's controller, which owns this one
    Ref<Object> mFontControl;  // a UISegmentedControl
    Ref<UIView> m_fontPicker;
    std::vector<std::string> m_deferredCommandRequests;

public:
    // --- cell clipboard, insert, delete and clear (WorkSheetViewController_Clipboard.cpp) ---------
    // clang-format off
    static constexpr int32_t kInsertSheetTag = 3003;
    static constexpr int32_t kClearSheetTag = 3004;
    static constexpr int32_t kSaveOptionsSheetTag = 3001;
    // Values of lastCommand.
    static constexpr int32_t kNoPendingCommand = 0;
    static constexpr int32_t kLastCommandCopy = 1;
    static constexpr int32_t kLastCommandInsert = 2;
    static constexpr int32_t kLastCommandCutOrClear = 3;
    // clang-format on
    // The pasteboard types of a copied block: the sheet's own cells, the block as a light table,
    // and the name of the file it came from.
    static constexpr std::u16string_view kSheetCellsPasteboardType = u"com.veltrane.tabulon.1";
    static constexpr std::u16string_view kFileNamePasteboardType = u"com.veltrane.file";
    int32_t lastCommand = 0;

    void copyCells();
    void cutCells() { cutCells(true); }
    void cutCells(bool offerDelete);
    void clearSelectedCells();
    void insertCells();
    void pasteCells();
    void clearCells();
    void clearCellsAtRegion(const GridRegion& region);
    void deleteCells();
    void deleteCellsAtRegion(const GridRegion& region);
    void doInsertCells();
    Ref<Data> workbookClipboardFormatFromSelection(const GridRegion& region);
    Ref<Data> docClipboardFormatWithSelection(const GridRegion& region);
    // An action sheet was answered.
    void actionSheet(UIActionSheet* sheet, int32_t buttonIndex);
    // The action sheet standing now (insert or clear), or none.
    UIActionSheet* shownActionSheet() const { return m_shownActionSheet.get(); }
    // Each runs its command 0.05 seconds later on the main run loop.
    void copyCellsWithDelay();
    void cutCellsWithDelay();
    void pasteCellsWithDelay();
    void clearSelectedCellsWithDelay();
    void insertCellsWithDelay();
    // The name of the document item's file (none before one is known); the shell sets it.
    void setDocumentFileName(Ref<String> name) { m_documentFileName = std::move(name); }
    String* documentFileName() const { return m_documentFileName.get(); }

private:
    void markCopiedBlock();
    void showBlockSheet(int32_t tag, bool offerDelete);
    Ref<UIActionSheet> m_shownActionSheet;
    Ref<Object> m_sheetDelegate;
    Ref<String> m_documentFileName;

public:
    // --- find and sort (WorkSheetViewController_Find.cpp, _Sort.cpp) --------------------------------
    // clang-format off
    static constexpr int32_t kSortSearchBarItem = 11;
    static constexpr int32_t kSearchNextItem = 4;
    // The rows and columns a whole-column or whole-row selection is scanned over for data.
    static constexpr int32_t kSortScanRows = 999;
    static constexpr int32_t kSortScanColumns = 78;
    // clang-format on
    // Opens the find screen; searchDone is its exit action.
    void search();
    void searchDone();
    void searchNext();
    void searchCancel();
    void setupSearchToolbarItems();
    // The find screen; on phones kept, with its text and options, from one search to the next.
    WorkSheetSearchDialog* searchViewController() const;
    UILabel* searchDesc() const { return m_searchDesc.get(); }
    // The find bar's items: Cancel, a space, the message, a space, Next, five spaces.
    const std::vector<Ref<UIBarButtonItem>>& searchToolbarItems() const { return m_searchToolbarItems; }
    uint32_t searchColStart = 0;
    uint32_t searchRowStart = 0;
    // Opens the sort dialog over the selection; sortDone is its exit action.
    void sort();
    // A whole-column (whole-row) selection cut down to the rows (columns) that hold data.
    void adjustSortRegion(GridRegion* region);
    void sortDone();

private:
    static bool dialogsOnTablet();
    // The find screen's text and options from (column, row) onwards, the start cell included.
    bool searchFrom(uint32_t column, uint32_t row, uint32_t* foundColumn, uint32_t* foundRow);
    void selectFoundCell(uint32_t column, uint32_t row);
    Ref<UIViewController> m_searchViewController;  // a WorkSheetSearchDialog
    Ref<UILabel> m_searchDesc;
    std::vector<Ref<UIBarButtonItem>> m_searchToolbarItems;

public:
    // --- worksheets: the sheet tabs, adding, renaming, deleting and reordering sheets, freeze
    // panes and the worksheet list (WorkSheetViewController_Sheets.cpp) ----------------------------
    // clang-format off
    static constexpr double kNewSheetDelay = 0.1;
    // clang-format on
    // The first default name ("SHEET_X" with its number) that no sheet carries in any case.
    Ref<String> getNewWorksheetName();
    // Asks for the new sheet's name (alert tag 0).
    void newSheet();
    void newSheetWithName(const String* name);
    // The sheet tab bar's notifications.
    void worksheetTabAdded();
    void worksheetTabChanged();
    void worksheetTabRenamed();
    void worksheetTabDeleted();
    void worksheetTabOrderChanged();
    // The title view renewed with the current worksheet's name.
    void handleNameChange();
    ScrollingTabView* scrollingTabView() const;
    // Freezes the rows above and the columns left of the selection, or unfreezes a frozen sheet.
    void freezePanes();
    // The worksheet list over the editor.
    void viewWorksheets();
    MultipleWorksheetController* worksheetsController() const;
    // After the worksheet list changed the workbook: the tabs again from the sheet names, and the
    // sheet at the index shown.
    void reloadWorksheetTabs();
    void showWorksheetAtIndex(uint32_t index);

private:
    void registerForSheetTabNotifications();
    void unRegisterForSheetTabNotifications();
    // The grid on the current worksheet: the title, A1 selected, the content size, a redraw.
    void showCurrentWorksheet();
    void showNewSheetError(const char16_t* message);
    std::vector<uint64_t> m_sheetTabObservers;
    Ref<UIViewController> m_worksheetsController;  // a MultipleWorksheetController

public:
    // --- formulas: AutoSum, the function chooser and its help pages, the formula screen -----------
    // (WorkSheetViewController_Formulas.cpp; the chooser and the screens' presentation in
    // Classes/UI/spreadsheet/WorkSheetFunctionChooser.cpp, which may reach the chooser and the shell)
    // clang-format off
    static constexpr int32_t kSumFunctionId = 0;
    static constexpr int32_t kTextCellType = 7;
    // clang-format on
    void sumCells();
    bool selectSuitableFormulaRange();
    // The run of numbers above (to the left of) the cell: first is the row (column) next to the
    // cell, last the far end of the run; false when there is none.
    bool findRangeAboveStartingAt(int32_t col, int32_t row, int32_t* first, int32_t* last);
    bool findRangeToTheLeftStartingAt(int32_t col, int32_t row, int32_t* first, int32_t* last);
    void applyFunction(const String* name, int32_t function);
    static void performSpecialProcessing(MutableString* formula, int32_t function);
    // The functions a range is looked for first, and those whose bracket closes at once.
    static bool functionTakesSuggestedRange(int32_t function);
    static bool functionClosesAtOnce(int32_t function);
    Ref<GenericChooserViewController> functionCellsViewController(bool headersOnlyOnFirstPage);
    void functionCells();
    void iPadFunctionCells(uint32_t itemIndex, uint32_t segmentIndex);
    void afterFunctionCells(GenericChooserViewController* chooser);
    bool shouldShowAccessoryButtonInGenericChooserViewController(GenericChooserViewController* chooser);
    void accessoryButtonWasTapped(SelectionObject* row, GenericChooserViewController* chooser);
    // The chooser standing now (pushed or in the popover), or none.
    GenericChooserViewController* functionChooser() const;
    // The full-screen formula editor over the formula bar's text (a triple tap on the grid).
    void editFormula();
    // Its Done: the text through the bar into the edited cell, the selection left where it is.
    void formulaUpdatedFromController(EditFormulaViewController* screen);
    // The formula screen last opened, while it stands; none after Done or Cancel.
    EditFormulaViewController* formulaScreen() const;
    void help();
    void sumCellsWithDelay();
    void functionCellsWithDelay();
    void helpWithDelay();

private:
    void closeFunctionChooser(GenericChooserViewController* chooser);
    Ref<UIViewController> m_functionChooser;  // a GenericChooserViewController
    Ref<Object> m_functionChooserDelegate;
    WeakRef<UIViewController> m_formulaScreen;  // an EditFormulaViewController, held by its presentation

public:
    // --- the charts and pictures over the grid (WorkSheetViewController_FloatingItems.cpp) -----
    // Reads the charts and pictures of the workbook file before the workbook is shown; a file
    // that is no package, or holds none, leaves the layer empty.
    // The workbook read from the same file places a binary workbook's objects by its cell sizes.
    void setFloatingDrawingsFromFile(const String* path, Workbook* workbook = nullptr);
    // The layer over the grid filled with the frame views of the shown sheet's objects: each sheet
    // keeps its own after renames and reorders.
    void showFloatingDrawingsOfCurrentSheet();
    // The file's objects of the sheet (a printed page draws them); no lists for a sheet the file
    // gave none.
    GridSheetDrawings fileDrawingsOfSheet(Worksheet* sheet);

private:
    struct FloatingDrawings;
    // The sheets the file's objects belong to, matched to the workbook's sheets once it is set
    // (the grid's, else the one they were read with).
    void bindFloatingDrawingsToWorkbook();
    // The sheet's place among the file's sheets; UINT32_MAX for one the file's objects are not on.
    uint32_t fileDrawingsPlaceOf(Worksheet* sheet);
    std::shared_ptr<FloatingDrawings> m_floatingDrawings;
};

}  // namespace tsr
