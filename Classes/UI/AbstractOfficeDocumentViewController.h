#pragma once
// The editors' base controller. Everything that does not depend on the kind of document runs
// here: loading the item behind a busy overlay and a password prompt, the close question, the
// auto-save timer, saving with its failure alerts, Save As with its overwrite question, the
// storage service's callbacks and saving back to the application that sent the document. A
// concrete editor supplies the document view, its toolbar and the operations marked "editor".
//
// Loading and saving are synchronous calls made from short timers, so that the overlay or the
// toast is drawn before the work blocks the main loop. Every timer the controller starts is
// dropped when it leaves its document (doCancelDocument) and when it goes, so none fires on a
// closed editor.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Classes/UI/Tinting.h"
#include "Classes/UI/UITextAlert.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/WeakDelegate.h"
#include "platform/graphics/UIPrintInteractionController.h"

namespace tsr {

class ZozuraVerazEzazed;
class CloudBaseItem;
class ActivityScreen;
class SaveAsViewController;
class ColorChooserViewController;

// What the editor tells the screen that opened it (the file browser on a phone, the detail pane
// on a tablet); every call is optional, so each does nothing unless the opener answers it.
class OfficeDocumentOpener {
public:
    virtual ~OfficeDocumentOpener() = default;
    virtual void documentWasLoaded(ZozuraVerazEzazed*) {}
    virtual void documentWasSaved(ZozuraVerazEzazed*) {}
    virtual void documentFileWasAutoSaved(const String* /*path*/) {}
    virtual void documentDataWasAutoSaved(const Data*) {}
    virtual void documentWasClosed(ZozuraVerazEzazed*) {}
    // The file browser lists its folder again (after an editor closed on a saved document).
    virtual void reloadData() {}
    // Tablet: the detail pane's full-screen switches.
    virtual bool implementsFullScreen() const { return false; }
    virtual void fullScreenNoAnimation() {}
    virtual void makeFullScreen() {}
    // Tablet: the file browser beside the editor, the folder Save As starts in; none keeps the
    // form's default folder.
    virtual UIViewController* masterViewController() { return nullptr; }
    // The folder the opener lists (phone: Save As starts there); none keeps the form's default.
    virtual Ref<String> currentFolderPath() { return nullptr; }
    // Printing without the print panel: the document's current state offered as data (an item
    // held in memory) or as a temporary file, which is removed once the call returns.
    virtual void shouldShowPrintInterfaceForData(const Data* /*data*/) {}
    virtual void shouldShowPrintInterfaceForPath(const String* /*path*/) {}
};

// What the editor asks of the application delegate.
class OfficeDocumentApplication {
public:
    virtual ~OfficeDocumentApplication() = default;
    virtual bool getFullScreenOnLoad() { return false; }
    virtual bool IsFileQueuedWaitingToOpen() { return false; }
    // The document an editor has open; none once it closes.
    virtual void setOpenSheet(ZozuraVerazEzazed*) {}
    virtual void reloadData() {}
    virtual void reloadDataForAllRootViewControllers() {}
    // Tablet: the split view Save As is presented from; none presents from the editor.
    virtual UIViewController* splitController() { return nullptr; }
};

// A popover class of the editors with no behaviour of its own.
class UIPopoverController11 : public UIPopoverController {
public:
    using UIPopoverController::UIPopoverController;
};

// What the screen on top of the host may answer once a semi-modal panel has slid in.
class SemiModalPresentationListener {
public:
    virtual ~SemiModalPresentationListener() = default;
    virtual void didPushSemiModalViewController() {}
};

class AbstractOfficeDocumentViewController : public LightTintedViewController,
                                             public UIAlertViewDelegate,
                                             public UIActionSheetDelegate,
                                             public UIPrintInteractionControllerDelegate,
                                             public UIPopoverControllerDelegate {
public:
    // clang-format off
    static constexpr int32_t kActivityScreenTag = 6;
    static constexpr int32_t kPasswordAlertTag = 1;
    static constexpr int32_t kLoadFailedAlertTag = 3;
    static constexpr int32_t kFileExistsAlertTag = 4;
    static constexpr int32_t kCloseActionSheetTag = 3000;
    static constexpr int32_t kSaveActionSheetTag = 3001;
    static constexpr uint64_t kActivityScreenFileSize = 30720;
    static constexpr double kAutoSaveInterval = 60.0;
    static constexpr double kAutoSaveQuietTime = 5.0;
    static constexpr double kAutoSaveRetryInterval = 2.0;
    static constexpr int32_t kSemiModalPanelTag = 900001;
    static constexpr double kSemiModalSlideInDuration = 0.3;
    static constexpr double kSemiModalSlideOutDuration = 0.4;
    static constexpr int32_t kPrintFeature = 0x69;
    // A printable that answers more pages than this, or a page height that is not a positive
    // number, is exported as one page.
    static constexpr int32_t kMaximumPDFPages = 100000;
    // clang-format on

    AbstractOfficeDocumentViewController();
    ~AbstractOfficeDocumentViewController() override;

    // ---- fields
    ZozuraVerazEzazed* sheet() const { return m_sheet.get(); }
    void setSheet(Ref<ZozuraVerazEzazed> sheet);
    // The opener is not held: an opener that is an object and has gone reads as none, so that a
    // timer the editor left running never reaches a browser or pane torn down before it.
    OfficeDocumentOpener* rootViewController() const { return m_rootViewController.get(); }
    // The screen that opened the editor was an object and has gone: the editor is left behind.
    bool openerGone() const { return m_rootViewController.gone(); }
    void setRootViewController(OfficeDocumentOpener* opener) { m_rootViewController = opener; }
    OfficeDocumentApplication* appDelegate() const { return m_appDelegate; }
    void setAppDelegate(OfficeDocumentApplication* application) { m_appDelegate = application; }
    bool showSaveButton() const { return m_showSaveButton; }
    void setShowSaveButton(bool show) { m_showSaveButton = show; }
    virtual bool shouldShowSaveButtonInIPadNavigationBar() const { return false; }
    bool supportsSaveAs() const { return m_supportsSaveAs; }
    void setSupportsSaveAs(bool supports) { m_supportsSaveAs = supports; }
    bool supportsAutoSave() const { return m_supportsAutoSave; }
    void setSupportsAutoSave(bool supports) { m_supportsAutoSave = supports; }
    bool useAirPrinting() const { return m_useAirPrinting; }
    void setUseAirPrinting(bool use) { m_useAirPrinting = use; }
    bool viewPushed() const { return m_viewPushed; }
    void setViewPushed(bool pushed) { m_viewPushed = pushed; }
    int32_t currentToolbarPage() const { return m_currentToolbarPage; }
    void setCurrentToolbarPage(int32_t page) { m_currentToolbarPage = page; }
    int32_t popoverBarButtonIndex() const { return m_popoverBarButtonIndex; }
    int32_t popoverSegmentIndex() const { return m_popoverSegmentIndex; }
    Date* lastSaved() const { return m_lastSaved.get(); }
    double timeIntervalBetweenAutosaves() const { return m_timeIntervalBetweenAutosaves; }
    void setTimeIntervalBetweenAutosaves(double seconds) { m_timeIntervalBetweenAutosaves = seconds; }
    // Whether the auto-save timer runs, and its period now.
    bool isAutoSaveTimerRunning() const { return m_autoSaveTimer != 0; }
    float topLayoutGuideAmount() const { return m_topLayoutGuideAmount; }
    bool isSemiModalViewControllerVisible() const { return m_semiModalViewControllerVisible; }
    bool closeActionSheetActive() const { return m_closeActionSheetActive; }
    UIBarButtonItem* substituteLeftBarButtonItem() const { return m_substituteLeftBarButtonItem.get(); }
    void setSubstituteLeftBarButtonItem(Ref<UIBarButtonItem> item) { m_substituteLeftBarButtonItem = std::move(item); }

    // ---- the editor's operations (the base does nothing, or the least)
    virtual UIView* toolBarView() { return nullptr; }
    // Leaves the document and tells the application and the file browser it is no longer open.
    virtual void closeSheet();
    // The storage service failed: the shell, which installed the service's error delegate, reports
    // the error; the editor leaves the document.
    void serviceError(Object*) { doCancelDocument(); }
    virtual void hideKeyboard() {}
    virtual void markClean() {}
    // The save a 0.1-second timer scheduled after the busy overlay went up.
    virtual void saveWithDelay() { save(); }
    virtual void setToolbarTintColor(UIColor*) {}
    virtual void setToolbarButtonsTintColor(UIColor*) {}

    // ---- overridable operations
    virtual Rect getAppRect();
    virtual bool shouldShowActivityScreen(const ZozuraVerazEzazed* item);
    virtual void repositionToolbar() {}
    virtual bool newObjectChooserShouldIncludeTablePicker() { return false; }
    void viewDidAppear(bool animated) override;
    // The storage service's callback once a remote file has been fetched.
    virtual void loadDownloadedSheet(Ref<CloudBaseItem> cookie);
    virtual Rect rectOfVisibleView();
    // The first load's timer entry.
    virtual void loadSheet();
    virtual void promptForPassword(bool incorrect);
    // The load step: downloaded means the file is local already.
    virtual void loadSheet(bool downloaded);
    virtual void fadeInDidFinish() {}
    // Builds the document view from the loaded model.
    virtual void doLoadSheet() {}
    virtual bool IsDirty() { return false; }
    // Leaving without saving; the editor then unloads the item and closes its screen.
    virtual void doCancelDocument();
    virtual void documentWillClose() {}
    virtual void closeDocument();
    virtual void handleNameChange();
    virtual Object* printableObject() { return nullptr; }
    virtual bool save();
    // Tag 4 ("File Exists"); true when the alert was this class's.
    virtual bool handleAlertView(UIAlertView* alert, int32_t buttonIndex);
    virtual void handleViewDimensionsChange() {}
    // The close question (tag 3000).
    virtual void actionSheet(UIActionSheet* sheet, int32_t buttonIndex);
    virtual bool shouldAutorotate() { return true; }
    // Writes the printable object's pages as a PDF to the path (through a temporary file beside
    // it, renamed into place); false when nothing could be written.
    virtual bool saveInPDFFormat(const String* path);

    // ---- other operations
    void showActivityScreen(bool show);
    void showActivityScreen(bool show, const String* actionText);
    ActivityScreen* activityScreen();
    void fadeIn(UIView* view);
    void notifyDocumentChanged(int32_t changeKind);

    // ---- saving
    bool saveSheetIfAllowed();
    void alertReadonlyFile();
    void alertIfVersionNotKept();
    void doSaveWithPrompt();
    void performRequestedSaveFromButtonIndex(int32_t buttonIndex);
    void StartAutoSaveTimer();
    void StopAutoSaveTimer();
    void autoSaveTimerFired();
    void autosave();
    void setupSaveErrorDelegate();
    void saveFailed();
    void serviceSavedSheet();
    void saveAs();
    void cancelSaveAs();
    void doSaveAs();
    void dismissSaveAsModalViewController(bool animated);
    void alertFileAlreadyExists();
    bool isSaveBack() const;
    bool doSaveBack(bool close);
    bool doSaveBackWithNoClose();
    bool sendSaveBack(bool close);
    // The Save As form while it is up.
    SaveAsViewController* saveAsForm() const { return m_saveAsForm.get(); }
    // The format ids Save As offers for a file type, with their labels; empty: no list is set.
    static Ref<Dictionary> exportFormatsForFileType(int32_t fileType);

    // ---- output and screen furniture (AbstractOfficeDocumentViewController_Output.cpp)
    // The editors' Print command: the print panel, unless the management policy forbids printing.
    void printView(Object* printable);
    virtual void presentPrintController(UIPrintInteractionController* panel);
    void printInteractionControllerDidFinishJob(UIPrintInteractionController* panel) override;
    // The print job's renderer while a job runs.
    UIPrintPageRenderer* printRenderer() const { return m_printRenderer.get(); }
    // The open-in panel reports the file handed to another application.
    void documentInteractionControllerDidEndSendingToApplication(Object* controller, const String* application);
    void setPopover(Ref<UIPopoverController> popover, int32_t barButtonIndex, int32_t segmentIndex);
    UIPopoverController* popOverController() const { return m_popOverController.get(); }
    void dismissExistingPopovers();
    void cleanupPopoverController();
    void popoverControllerDidDismissPopover(UIPopoverController* popover) override;
    void showNoteObjectChooserFromButton(UIBarButtonItem* button, int32_t segmentIndex, int32_t noteObjectPage);
    virtual void pushSemiModalViewController(Ref<UIViewController> panel);
    void pushSemiModalViewController(Ref<UIViewController> panel, UINavigationController* host);
    void popSemiModalViewController();
    void dismissSemiModalViewController(UINavigationController* host);
    void prepareToSetupCloseAndSaveButtons();
    // The Save button's step: the save with its questions.
    virtual void saveDocument() { doSaveWithPrompt(); }
    static void setBackBarButtonTitle(const String* title, UIViewController* controller);
    float getNavigationControllerBottom() const { return m_topLayoutGuideAmount; }
    // How far the navigation bar reaches over the view from its top, measured rather than taken
    // from the top layout guide: the guide counts the bars from the top of the screen, for a screen
    // that reaches under them, and a view laid out below the bar has none of it over it.
    static float NavigationBarBottomIn(UINavigationController* navigation, UIView* view);
    void viewDidLayoutSubviews() override;
    virtual Rect rectOfButtonInSegmentedView(UISegmentedControl* control, int32_t index);

    // ---- the platform's listeners
    void alertView(UIAlertView* alert, int32_t buttonIndex) override;
    void actionSheetClickedButtonAtIndex(UIActionSheet* sheet, int32_t buttonIndex) override;

    // ---- the text editors' colour grids (word processor, plain-text editor)
    // The full colour chooser pushed from a phone's colour grid; chosen runs when it leaves,
    // while this editor lives.
    void pushMoreColorsChooser(ColorChooserViewController* chooser, std::function<void()> chosen);

protected:
    // The concrete editor's answers to its own alerts after the base declined them: here the
    // load dialogs (tag 1: retry with the typed password or leave; tag 3: leave).
    virtual void handleEditorAlertView(UIAlertView* alert, int32_t buttonIndex);
    // The concrete editor's action sheets after the base: here the save question (tag 3001).
    virtual void handleEditorActionSheet(UIActionSheet* sheet, int32_t buttonIndex);
    // Shows a sheet where the editor shows them: in its view on a tablet, from its toolbar on a phone.
    void showActionSheet(UIActionSheet* sheet);
    // One-shot timers owned by the controller, all dropped together.
    void scheduleOneShot(double seconds, std::function<void()> block);
    void dropOneShots();

    // The keys of the load-failure alert's message and of the password prompt's first message,
    // which name the kind of document the editor opens.
    virtual const char16_t* loadFailedMessageKey() const { return u"An error occurred while opening the workbook."; }
    virtual const char16_t* passwordRequiredMessageKey() const { return u"Please enter the password to open the file"; }

private:
    struct RefusedSaveTarget;
    void notifyDocumentWasSaved();
    void restartAutoSaveTimer(double period);
    bool itemHasService() const;
    void leaveDocumentTimers();

    Ref<ZozuraVerazEzazed> m_sheet;
    WeakDelegate<OfficeDocumentOpener> m_rootViewController;
    OfficeDocumentApplication* m_appDelegate = nullptr;
    Ref<UIPopoverController> m_popOverController;
    int32_t m_popoverBarButtonIndex = 0;
    int32_t m_popoverSegmentIndex = 0;
    Ref<UIBarButtonItem> m_substituteLeftBarButtonItem;
    bool m_showSaveButton = true;
    bool m_supportsSaveAs = true;
    bool m_supportsAutoSave = true;
    bool m_useAirPrinting = true;
    bool m_viewPushed = false;
    int32_t m_currentToolbarPage = 0;
    Ref<Date> m_lastSaved;
    uint64_t m_autoSaveTimer = 0;
    double m_timeIntervalBetweenAutosaves = kAutoSaveInterval;
    float m_topLayoutGuideAmount = -1.0f;
    bool m_semiModalViewControllerVisible = false;
    bool m_closeActionSheetActive = false;
    std::vector<uint64_t> m_oneShots;
    Ref<SaveAsViewController> m_saveAsForm;
    Ref<UINavigationController> m_saveAsNavigation;
    std::unique_ptr<RefusedSaveTarget> m_refusedSaveTarget;
    Ref<UIPrintPageRenderer> m_printRenderer;
    Ref<UINavigationController> m_semiModalNavigation;
};

}  // namespace tsr
