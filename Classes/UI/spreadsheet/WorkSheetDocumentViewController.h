#pragma once
// The worksheet editor as the navigation stack shows it: the editor base's subclass for a
// spreadsheet document item. The editor's own work (views, selection, entry, alerts, the ways
// out) is WorkSheetViewController's, which lives with the editors' screens below the shell; this
// class hands it the base's operations and answers the base's questions from it.
#include "Classes/UI/AbstractOfficeDocumentViewController.h"
#include "Classes/UI/Choosers/FillChooserView.h"
#include "Classes/UI/Choosers/NewNoteObjectViewController.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"

namespace tsr {

class WorkSheetDocumentViewController : public AbstractOfficeDocumentViewController,
                                        public WorkSheetEditorBase,
                                        public WorkSheetBarHost,
                                        public PageableFillChooserViewDelegate,
                                        public NewNoteObjectViewControllerDelegate {
public:
    WorkSheetDocumentViewController();
    ~WorkSheetDocumentViewController() override;

    WorkSheetViewController* worksheetController() const { return m_worksheet.get(); }

    // --- the navigation bar: Close (phone) or the split view's item (tablet) on the left, the
    // keyboard button on the right; Done and Cancel are kept for the font picker
    void configureNavigationButtons();
    UIBarButtonItem* closeButton() const { return m_closeButton.get(); }
    UIBarButtonItem* doneButton() const { return m_doneButton.get(); }
    UIBarButtonItem* cancelButton() const { return m_cancelButton.get(); }
    UIBarButtonItem* showKeyboardButton() const { return m_showKeyboardButton.get(); }
    // The three-button bar (insert picture, info, tools) as the right item, built once; the
    // editor's own set-up leaves the keyboard button there and does not call it.
    void SetupRightNavigationBarToolbar();
    float GetToolbarButtonSpacing() const;
    UIBarButtonItem* infoButton() const { return m_infoButton.get(); }
    void infoButtonPressed(Object*) {}
    void toolButtonPressed(Object*) {}

    // --- the platform's view-controller calls
    void loadView() override;
    void viewDidLayoutSubviews() override;
    // The title view goes up once the editor shows.
    void viewDidAppear(bool animated) override;
    // The shell's title is the editor's title override, which the title view shows; the
    // controller keeps it as its own title too, for what names the screen elsewhere (a browser
    // tab), while the bar draws the title view in its place.
    void setTitle(Ref<String> title) override {
        AbstractOfficeDocumentViewController::setTitle(title);
        m_worksheet->setTitle(std::move(title));
    }
    void handleNameChange() override;
    void handleViewDimensionsChange() override { m_worksheet->handleViewDimensionsChange(); }
    // On a tablet the format bar's, on a phone the bottom toolbar's.
    void setToolbarTintColor(UIColor* color) override;
    void setToolbarButtonsTintColor(UIColor* color) override;
    // Every orientation.
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return true; }
    void willRotateToInterfaceOrientation(UIInterfaceOrientation orientation, double duration) override;
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation previous) override;

    // --- loading (the first load, a fetched file, a platform document or a typed password)
    bool shouldShowActivityScreen(const ZozuraVerazEzazed* item) override;
    void loadSheet() override;
    using AbstractOfficeDocumentViewController::loadSheet;
    void loadDownloadedSheet(Ref<CloudBaseItem> cookie) override;
    void loadDownloadedSheetDirect() override;
    void doLoadSheet() override;

    // --- the base's questions, answered by the worksheet editor
    Rect getAppRect() override;
    Rect rectOfVisibleView() override;
    UIView* toolBarView() override { return m_worksheet->toolBarView(); }
    void closeSheet() override { m_worksheet->closeSheet(); }
    void hideKeyboard() override { m_worksheet->hideKeyboard(); }
    void markClean() override { m_worksheet->markClean(); }
    bool IsDirty() override { return m_worksheet->IsDirty(); }
    void doCancelDocument() override { m_worksheet->doCancelDocument(); }
    Object* printableObject() override;
    bool handleAlertView(UIAlertView* alert, int32_t buttonIndex) override;
    void repositionToolbar() override { m_worksheet->repositionToolbar(); }

    // --- WorkSheetEditorBase
    Rect baseAppRect() override { return AbstractOfficeDocumentViewController::getAppRect(); }
    float getNavigationControllerBottom() override {
        return AbstractOfficeDocumentViewController::getNavigationControllerBottom();
    }
    UINavigationController* editorNavigationController() override { return navigationController(); }
    void fadeIn(UIView* view) override { AbstractOfficeDocumentViewController::fadeIn(view); }
    void notifyDocumentChanged(int32_t kind) override {
        AbstractOfficeDocumentViewController::notifyDocumentChanged(kind);
    }
    void showActivityScreen(bool show) override { AbstractOfficeDocumentViewController::showActivityScreen(show); }
    bool baseHandleAlertView(UIAlertView* alert, int32_t buttonIndex) override {
        return AbstractOfficeDocumentViewController::handleAlertView(alert, buttonIndex);
    }
    void setItemPassword(Ref<String> password) override;
    bool saveItem(bool* onService) override;
    void unLoadItem() override;
    void forgetOpenSheet(bool reload) override;
    void baseDoCancelDocument() override { AbstractOfficeDocumentViewController::doCancelDocument(); }
    void popEditor(bool animated) override;

    // --- WorkSheetBarHost: the editor's bars on the framework's strips
    // (WorkSheetDocumentViewController_Bars.cpp)
    Ref<UIView> makeCommandToolbar(const Rect& frame) override;
    void defineCommandMenu(UIView* toolBarView, const std::vector<WorkSheetMenuEntry>& entries) override;
    std::vector<Ref<UIBarButtonItem>> commandMenuItems(UIView* toolBarView) override;
    void hideCommandSubMenu(UIView* toolBarView) override;
    void setFormatBarItems(UIView* formatBarView, const std::vector<Ref<UIBarButtonItem>>& items) override;
    std::vector<Ref<UIBarButtonItem>> formatBarItems(UIView* formatBarView) override;
    Ref<UIImage> barImageNamed(const char16_t* name) override;
    bool showSaveButton() override { return AbstractOfficeDocumentViewController::showSaveButton(); }
    bool isSaveBack() override { return AbstractOfficeDocumentViewController::isSaveBack(); }
    bool hasSaveBackRecord() override;
    bool supportsSaveAs() override { return AbstractOfficeDocumentViewController::supportsSaveAs(); }
    bool hasStorageService() override;
    bool baseSave() override { return AbstractOfficeDocumentViewController::save(); }
    void saveAs() override { AbstractOfficeDocumentViewController::saveAs(); }
    void closeDocument() override { AbstractOfficeDocumentViewController::closeDocument(); }
    void doSaveWithPrompt() override { AbstractOfficeDocumentViewController::doSaveWithPrompt(); }
    void printView(Object* printable) override { AbstractOfficeDocumentViewController::printView(printable); }
    void basePresentPrintController(UIPrintInteractionController* panel) override {
        AbstractOfficeDocumentViewController::presentPrintController(panel);
    }
    void presentPrintController(UIPrintInteractionController* panel) override {
        m_worksheet->presentPrintController(panel);
    }
    void saveWithDelay() override { m_worksheet->saveWithDelay(); }
    void setPopover(Ref<UIPopoverController> popover, int32_t barButtonIndex, int32_t segmentIndex) override {
        AbstractOfficeDocumentViewController::setPopover(std::move(popover), barButtonIndex, segmentIndex);
    }
    UIPopoverController* popOverController() override {
        return AbstractOfficeDocumentViewController::popOverController();
    }
    int32_t popoverSegmentIndex() override { return AbstractOfficeDocumentViewController::popoverSegmentIndex(); }
    void dismissExistingPopovers() override { AbstractOfficeDocumentViewController::dismissExistingPopovers(); }
    void cleanupPopoverController() override { AbstractOfficeDocumentViewController::cleanupPopoverController(); }
    Ref<UIViewController> makeFillColorChooser(uint32_t color) override;
    void propertiesChangedInPageableFillChooserView(PageableFillChooserView* chooser) override;
    UIBarButtonItem* doneButton() override { return m_doneButton.get(); }
    UIBarButtonItem* cancelButton() override { return m_cancelButton.get(); }
    UIBarButtonItem* closeButton() override { return m_closeButton.get(); }
    UIBarButtonItem* showKeyboardButton() override { return m_showKeyboardButton.get(); }
    UIBarButtonItem* substituteLeftBarButtonItem() override {
        return AbstractOfficeDocumentViewController::substituteLeftBarButtonItem();
    }
    void setNavigationButtons(Ref<UIBarButtonItem> left, Ref<UIBarButtonItem> right) override;
    bool presentFormatCellsDialog(GridController* controller, const GridRegion& region, int32_t page,
                                  std::function<void(bool saved)> exit) override;
    Ref<UIViewController> makeFormatCellsDialog(GridController* controller, const GridRegion& region, int32_t page,
                                                std::function<void(bool saved)> exit) override;
    Ref<UIViewController> makeSearchViewController() override;
    Ref<UIViewController> makeSortRegionViewController() override;
    Ref<UINavigationController> makeTintedNavigationController(Ref<UIViewController> root) override;
    void setCommandToolbarItems(UIView* toolBarView, const std::vector<Ref<UIBarButtonItem>>& items) override;
    void showBarPage(UIView* barView, int32_t page) override;
    int32_t barPage(UIView* barView) override;
    void snapBarToCurrentPage(UIView* barView) override;
    Rect navigationBarFrame() override;
    Ref<String> documentItemName() override;
    void setNavigationTitleView(Ref<UIView> view) override { navigationItem()->setTitleView(std::move(view)); }
    int32_t popoverBarButtonIndex() override { return AbstractOfficeDocumentViewController::popoverBarButtonIndex(); }
    void layoutFormatBar(UIView* formatBarView) override;

    // --- the insert chooser: pictures and shapes placed over the grid
    // (WorkSheetDocumentViewController_Insert.cpp)
    static constexpr int32_t kInsertedPictureWidth = 500;
    UIBarButtonItem* insertPictureButton() const { return m_insertPictureButton.get(); }
    void showNoteObjectChooser();
    void imageAdded(UIImage* image) override;
    // A table has no place on a sheet: the chooser closes.
    void tableChosen(TableProperties* properties) override;
    void shapeChosen(TessaryObjectBase* shape) override;

private:
    void closeNoteObjectChooser();
    Ref<UIBarButtonItem> m_insertPictureButton;

private:
    Ref<WorkSheetViewController> m_worksheet;
    Ref<UIBarButtonItem> m_closeButton, m_doneButton, m_cancelButton, m_showKeyboardButton;
    Ref<UIBarButtonItem> m_infoButton;
};

}  // namespace tsr
