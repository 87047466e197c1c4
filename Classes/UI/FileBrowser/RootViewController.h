#pragma once
// The file browser: one instance a level of the navigation stack, each a table. The services list
// (topLevel, from the main interface) holds "Local Files" and the storage accounts; a local folder
// level has parentFolder (the enclosing folder relative to the document folder) and subFolder
// (its own name), both "" for the document folder itself. In folder-picker mode a level lists
// folders only. Kinds of files by extension (RootViewController_Kinds.cpp), the grouped list
// (RootViewController_List.cpp).
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "Classes/UI/AbstractOfficeDocumentViewController.h"
#include "Classes/UI/DarkTintedTableViewController.h"
#include "Classes/UI/FileBrowser/GroupedContainer.h"
#include "Classes/UI/FileBrowser/ProgressObject.h"
#include "Classes/UI/SaveAs/SaveAsViewController.h"
#include "Classes/UI/Viewers/GenericFileViewController.h"
#include "CloudSDK/CloudServiceSDK.h"
#include "platform/foundation/Date.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UITableView.h"

namespace tsr {

class StorageService;
class CloudBaseItem;
class ZozuraVerazEzazed;
class RozadeDirudAzaRazuzedi;

class UIImage;
class UIToolbar;
class OperationObject;
class ChooseFolderViewController;
class MoviePlayerViewController;

// A name typed for a new document or folder: present, none of \\ / : < > | " * ? or NUL, and
// neither "." nor "..".
bool FileBrowserNameIsValid(const String* name);
// A localized format with one integer argument ("%d", "%ld", "%i" or "%@"): the first such
// conversion is filled with the number, "%%" becomes "%".
Ref<String> FileBrowserFormatCount(const String* format, int64_t number);

// An image of the application's resources/images by its name ("image_xlsx.png"), loaded once;
// none when it is not there.
UIImage* FileBrowserImageNamed(const String* name);

// The "edit" column of the file kinds: spreadsheets, word-processing and text, presentations.
bool IsEditableDocumentPath(const String* path);

// Moves the run of items from index on that were modified after the date (or have no date, when
// asked) into a new section with the label; nothing when the first does not pass.
void GroupItemsModifiedAfter(const Array* list, uint32_t* index, const Date* date, MutableArray* sections,
                             const String* label, bool includeUndated);
void GroupItemsSmallerThan(const Array* list, uint32_t* index, uint64_t bytes, MutableArray* sections,
                           const String* label);

class RootViewController : public DarkTintedTableViewController,
                           public UIAlertViewDelegate,
                           public UIActionSheetDelegate,
                           public CloudServiceTypesObserver,
                           public OfficeDocumentOpener,
                           public SaveAsFolder,
                           public GenericFileViewControllerDelegate {
public:
    // The picker's actions: sent to the target with the picking level, and without argument. The
    // target is a folder of the browser or another screen that asked for a folder (not held).
    using PickerAction = void (*)(Object* target, RootViewController* picker);
    using PickerCancelAction = void (*)(Object* target);
    static constexpr int32_t kActivityScreenTag = 106;
    static constexpr int32_t kDeleteButtonTag = 300;
    static constexpr int32_t kNewFolderButtonTag = 301;
    static constexpr int32_t kMoveButtonTag = 302;
    static constexpr int32_t kChooseButtonTag = 202;
    static constexpr int32_t kDocumentTypeSheetTag = 107;
    static constexpr int32_t kNewFolderAlertTag = 7;

    RootViewController();
    ~RootViewController() override;
    // The services list's own set-up, from the main interface.
    void awakeFromNib();
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void onViewWillAppear();
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

    // ---- levels
    bool topLevel() const { return m_topLevel; }
    bool GetTopLevel() const { return m_topLevel; }
    String* subFolder() const { return m_subFolder.get(); }
    void setSubFolder(Ref<String> folder) { m_subFolder = std::move(folder); }
    // None on the services list.
    String* parentFolder() const { return m_parentFolder.get(); }
    void setParentFolder(Ref<String> folder) { m_parentFolder = std::move(folder); }
    StorageService* service() const { return m_service.get(); }
    void setService(StorageService* service) { m_service = service; }
    CloudBaseItem* serviceCookie() const { return m_serviceCookie.get(); }
    bool folderPickerMode() const { return m_folderPickerMode; }
    void setFolderPickerMode(bool mode) { m_folderPickerMode = mode; }
    bool localFoldersOnly() const { return m_localFoldersOnly; }
    void setLocalFoldersOnly(bool only) { m_localFoldersOnly = only; }
    Object* folderPickerTarget() const { return m_folderPickerTarget; }
    void setFolderPickerTarget(Object* target) { m_folderPickerTarget = target; }
    PickerAction folderPickerAction() const { return m_folderPickerAction; }
    void setFolderPickerAction(PickerAction action) { m_folderPickerAction = action; }
    PickerCancelAction folderPickerCancelAction() const { return m_folderPickerCancelAction; }
    void setFolderPickerCancelAction(PickerCancelAction action) { m_folderPickerCancelAction = action; }
    // 0 the pick is for a move (or a save), 1 for a copy.
    int32_t subEditMode() const { return m_subEditMode; }
    void setSubEditMode(int32_t mode) { m_subEditMode = mode; }
    // 0 deleting, 1 moving or copying.
    int32_t editMode() const { return m_editMode; }
    void setEditMode(int32_t mode) { m_editMode = mode; }
    void setServiceCookie(Ref<CloudBaseItem> cookie);
    // Makes this level the one its account reports to: its screen and its listings' answers.
    void attachToService(UINavigationController* navigation);
    // The instruction line a picker level shows above its folders.
    String* instruction() const { return m_instruction.get(); }
    void setInstruction(Ref<String> text) { m_instruction = std::move(text); }
    // The relative path of the folder this level lists ("" for the document folder).
    Ref<String> folderPath() const;
    // A level for the storage account's root folder, pushed; it asks for its listing when it
    // first appears.
    void pushService(StorageService* service, bool animated);
    void pushTopLevelFilesAnimated(bool animated);
    void pushTopLevelFilesWitAnimation() { pushTopLevelFilesAnimated(true); }
    // A level for the folder item of this one, pushed.
    void pushSubFolder(ZozuraVerazEzazed* folder, bool animated);
    void pushController(Ref<UIViewController> controller, bool animated);
    // A new level is a browser of this one's class, so the tablet's levels open as it does.
    virtual Ref<RootViewController> newBrowserOfSameClass() const { return make<RootViewController>(); }
    // Leaves the storage services when no service type is enabled any more.
    void pushTopLevelFilesIfNoCloudServices();
    void serviceTypesChanged() override;
    void registerNotifications();
    void unregisterNotifications();

    // ---- reloading
    void reloadData();
    void reloadDelegateData();
    void reloadLocalOrServiceDelegate();
    void showOrHideViews();

    bool loadFilesNeeded() const { return m_loadFilesNeeded; }
    void setLoadFilesNeeded(bool needed) { m_loadFilesNeeded = needed; }
    void setCanCreateFiles(bool can) { m_canCreateFiles = can; }
    void setCanCreateFolders(bool can) { m_canCreateFolders = can; }
    bool canCreateFiles() const { return m_canCreateFiles; }
    bool canCreateFolders() const { return m_canCreateFolders; }
    void hideBackButton(bool hide);
    bool hideRootBackButton() const;
    bool hideBackButtonPermanently() const { return false; }

    // ---- commands and toolbars (RootViewController_Commands.cpp)
    void setupToolbar();
    void setupToolbarForNormalMode();
    void setupToolbarForDeletion();
    void setupToolbarForMoving();
    void setupToolbarForFolderPicking();
    void enableButtons();
    void updateButtons();
    void enableButton(bool enabled, int32_t position);
    UIBarButtonItem* findToolbarButtonByTag(uint32_t tag);
    void toggleEditing();
    void editToDeleteFiles();
    void editToMoveFiles();
    void cancelEditing() { toggleEditing(); }
    void edit() { toggleEditing(); }
    void showActivityScreen(bool show);
    bool activityScreenShowing();
    bool representsSameFolderAs(const RootViewController* other) const;
    void setServiceEditing(bool editing);
    void editServices() { setServiceEditing(true); }
    void finishEditingServices() { setServiceEditing(false); }
    UITableViewCell::EditingStyle tableViewEditingStyleForRowAtIndexPath(UITableView* table,
                                                                         UIIndexPath indexPath) override;
    void tableViewCommitEditingStyle(UITableView* table, UITableViewCell::EditingStyle style,
                                     UIIndexPath indexPath) override;
    // Every row of a folder indents while editing; on the services list all but "Local Files".
    bool tableViewShouldIndentWhileEditingRowAtIndexPath(UITableView* table, UIIndexPath indexPath);
    void importExport();
    void turnOnFileSharingIfNecessary();
    void help();
    void gettingStarted();
    void registerApp() {}
    void promotionLibraryInitialized() { enableButton(true, 0); }
    UIToolbar* toolbar() const;
    void setupImages() {}

    // ---- new documents and folders (RootViewController_New.cpp)
    void addSheet() { promptForDocumentType(); }
    void promptForDocumentType();
    void addSheetWithType(int32_t fileType);
    bool createAndOpenSheet(const String* name, int32_t fileType);
    void newFolder();
    void createNewFolder(const String* name);
    void newFolderFinished();
    void addZozuraVerazEzazed(Ref<ZozuraVerazEzazed> item);
    static bool CreateBlankOfficeFile(const String* path);
    void editFileAtPath(const String* path, Object* saveBackInformation);
    static uint32_t tagFromFileType(int32_t fileType);
    static int32_t fileTypeFromTag(uint32_t tag);
    static uint32_t alreadyExistsTagFromFileType(int32_t fileType);
    static int32_t fileTypeFromAlreadyExistsTag(uint32_t tag);
    static Ref<String> fileExtensionFromFileType(int32_t fileType);
    void alertView(UIAlertView* alert, int32_t buttonIndex) override;
    void actionSheetClickedButtonAtIndex(UIActionSheet* sheet, int32_t buttonIndex) override;

    // ---- deleting, copying and moving (RootViewController_Selections.cpp)
    void deleteSelections();
    void doDeleteSelections();
    void deleteFinished();
    void moveFinished();
    void copyFinished();
    bool selectionsContainsFolder() const;
    void moveSelections();
    void copySelections();
    void presentCopyOrMoveViewController(Ref<ChooseFolderViewController> controller);
    void chooseFolder();
    void cancelPicking();
    void folderPickerCancelled();
    void folderChosen(RootViewController* picker);
    void folderChosenForCopying(RootViewController* picker);
    void moveItemsToDestinationFolder(ZozuraVerazEzazed* destination, OperationObject* operation);
    void copyItemsToDestinationFolder(ZozuraVerazEzazed* destination, OperationObject* operation);
    OperationObject* getOperationObject();
    OperationObject* operationObject() const { return m_operationObject.get(); }
    bool moveZozuraVerazEzazed(ZozuraVerazEzazed* item, const String* folder);
    bool deleteZozuraVerazEzazed(ZozuraVerazEzazed* item);
    bool renameZozuraVerazEzazed(ZozuraVerazEzazed* item, const String* name);
    bool copySpreadSheetToFolder(ZozuraVerazEzazed* item, const String* folder);
    Ref<String> pathAsText() const override;
    Ref<String> pathAsDisplayText() const override;
    void serviceError(const String* message);
    // The account's answer to a listing: taken by the levels that list its folder.
    void getServiceDocumentsLoaded(Object* folder);
    // Whether the folder is the one this level lists for the account: the folder it was opened on
    // or took from an answer, or, by the top folder, the account's top folder on the account's own
    // level.
    bool listsServiceFolder(const StorageService* service, const CloudBaseItem* folder, bool byTopFolder) const;
    void getServiceDocumentsError(const String* message) { serviceError(message); }
    ChooseFolderViewController* presentedPicker() const { return m_presentedPicker.get(); }

    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) override;

    // ---- opening (RootViewController_Open.cpp). The tablet's browser opens documents in the
    // detail pane instead.
    virtual void editSheet(ZozuraVerazEzazed* item);
    virtual void viewSheet(ZozuraVerazEzazed* item);
    virtual void playMovie(ZozuraVerazEzazed* item);
    void editOrViewSheet(ZozuraVerazEzazed* item);
    // Chooses the editor by the item's type, wires it and pushes it on the browser; none for a
    // type with no editor.
    static Ref<AbstractOfficeDocumentViewController> editSheet(ZozuraVerazEzazed* item,
                                                               RozadeDirudAzaRazuzedi* delegate,
                                                               RootViewController* browser);
    static void setupCloseAndSaveButtons(AbstractOfficeDocumentViewController* editor);
    void editSheetProperties(ZozuraVerazEzazed* item);
    bool editSheetFromName(const String* name);
    // What a level opened last, and whether for editing; the tablet's browser keeps it too,
    // though its documents open in the detail pane.
    void rememberOpenedSheet(ZozuraVerazEzazed* item, bool forEditing);
    ZozuraVerazEzazed* lastOpenedSheet() const { return m_lastOpened.get(); }
    bool lastOpenedForEditing() const { return m_lastOpenedForEditing; }
    // The movie player presented last (the host plays its file); none before one was.
    MoviePlayerViewController* presentedMoviePlayer() const { return m_moviePlayer.get(); }
    std::optional<UIIndexPath> tableViewWillSelectRowAtIndexPath(UITableView* table, UIIndexPath indexPath) override;
    void tableViewAccessoryButtonTappedForRowWithIndexPath(UITableView* table, UIIndexPath indexPath) override;
    // What editors and the viewer report.
    void documentWasClosed(ZozuraVerazEzazed* item) override;
    void documentWasClosed(Object* document) override;
    void serviceError(Object* error) override;
    void documentWasSaved(ZozuraVerazEzazed* item) override;
    void documentWasLoaded(ZozuraVerazEzazed*) override {}
    void documentFileWasAutoSaved(const String*) override {}
    void documentDataWasAutoSaved(const Data*) override {}
    void shouldShowPrintInterfaceForPath(const String*) override {}
    void shouldShowPrintInterfaceForData(const Data*) override {}
    bool navigationBar(Object*, Object*) { return true; }

    // ---- kinds (RootViewController_Kinds.cpp)
    static Ref<String> descriptionOfFileType(const String* filename);
    // The image's name.
    static Ref<String> imageFromFilename(const String* filename);
    static bool canOpenDocumentPathForEditing(const String* path) { return IsEditableDocumentPath(path); }
    static bool canOpenDocumentTypeForEditing(const ZozuraVerazEzazed* item);
    static bool canOpenDocumentTypeForViewing(const ZozuraVerazEzazed* item);
    static bool isMovieFile(const String* path);
    // An extension (without the dot) that makes a directory count as a file.
    static bool IsDocumentExtension(std::u16string_view extension);

    // ---- the list (RootViewController_List.cpp)
    int32_t numberOfSectionsInTableView(UITableView* table) override;
    int32_t tableViewNumberOfRowsInSection(UITableView* table, int32_t section) override;
    Ref<String> tableViewTitleForHeaderInSection(UITableView* table, int32_t section) override;
    double tableViewHeightForFooterInSection(UITableView*, int32_t) override { return 1.17549435e-38; }
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* table, UIIndexPath indexPath) override;
    void tableViewDidSelectRowAtIndexPath(UITableView* table, UIIndexPath indexPath) override;
    bool tableViewCanMoveRowAtIndexPath(UITableView*, UIIndexPath indexPath) override {
        return m_topLevel && indexPath.section == 1;
    }
    // An account dragged to another section stays in its own.
    UIIndexPath tableViewTargetIndexPathForMoveFromRowAtIndexPathToProposedIndexPath(UITableView*, UIIndexPath from,
                                                                                     UIIndexPath proposed) {
        return proposed.section == from.section ? proposed : from;
    }
    // The accounts' new order is made permanent.
    void tableViewMoveRowAtIndexPath(UITableView* table, UIIndexPath from, UIIndexPath to) override;
    ZozuraVerazEzazed* sheetFromIndexPath(UIIndexPath indexPath);
    void setupGroupContainers();
    const std::vector<Ref<GroupedContainer>>& groupedContainers() const { return m_groupedContainers; }
    bool hasGroupedContainers() const { return m_groupsBuilt; }
    void setupCell(UITableViewCell* cell, const String* name, const String* typeText, const String* sizeText,
                   Ref<UIColor> colour);
    void setupAdditionalCellProperties(UITableViewCell*) {}
    // Takes the three labels off every cell the table shows.
    void removeCellLabels();
    Ref<String> sheetFileSize(const ZozuraVerazEzazed* item, const String* notAvailable);
    static Ref<String> sizeInBytesFromULongLong(uint64_t bytes);
    static Ref<String> sizeInBytesFromDecimal(double number);
    static Ref<String> sizeOfFile(const String* path);
    // Shown cells take no selection colour while editing, the blue one otherwise.
    void setStyleForCells();
    // The type text of a row: the time with sort type 2, else the kind; the copying text while copied.
    Ref<String> typeTextForItem(const ZozuraVerazEzazed* item);
    // The icon a row shows: the comma-separated and spreadsheet-XML kinds have their own.
    static Ref<String> imageNameForItem(const ZozuraVerazEzazed* item);
    bool cellIsSelected(const ZozuraVerazEzazed* item) const;
    void selectCellAtIndexPath(UIIndexPath indexPath, bool selected);
    void deselectAllCells();
    ZozuraVerazEzazed* findSheetFromFilename(const String* name);
    const std::vector<Ref<ZozuraVerazEzazed>>& selections() const { return m_selections; }

    // ---- file sharing: uploads followed on their rows, the server's change notices
    void transferStarted(const Dictionary* info);
    void transferProgressed(const Dictionary* info);
    void transferFinished(const Dictionary* info);
    void fileAdded(const Dictionary* info);
    void fileDeleted(const Dictionary* info);
    void timerFired();
    ProgressObject* progressObjectFromFilename(const String* filename) const;
    ZozuraVerazEzazed* sheetFromFilename(const String* filename) const;
    const std::vector<Ref<ProgressObject>>& progresses() const { return m_progresses; }
    bool hasProgressTimer() const { return m_progressTimer != 0; }

    // ---- the empty-list guide: nothing to list (not authorised, or an empty document folder
    // with no storage service current); the guide shows on a folder level then
    bool noSheetsAvailable();

private:
    // Takes the folder as this level's (none: only the wait ends) and shows its entries when in view.
    void takeServiceListing(CloudBaseItem* folder);
    // ---- file sharing (transfers)
    void registerTransferNotifications();
    void unregisterTransferNotifications();
    void moveProgressTimer(double seconds);
    void invalidateProgressTimer();
    // Whether a change the server reports lies in the folder this level lists.
    bool listsFolderOf(const Dictionary* info) const;
    std::vector<Ref<ProgressObject>> m_progresses;
    std::vector<uint64_t> m_transferTokens;
    uint64_t m_progressTimer = 0;
    bool m_progressTimerInvalidated = false;

    // The name sort shows the delegate's list as one section.
    bool listsByName() const;
    void takeChosenFolder(RootViewController* picker, bool copying);
    void transferSelections(ZozuraVerazEzazed* destination, OperationObject* operation, bool copying);

    // Weak: the account goes when it is removed, and a level still on a stack must not reach it.
    WeakRef<StorageService> m_service;
    bool m_bFirstTimeIn = false;
    bool m_showActivityScreenOnLoad = false;
    bool m_hideBackButtonOnLoad = false;
    std::vector<Ref<ZozuraVerazEzazed>> m_selections;
    bool m_folderPickerMode = false;
    bool m_localFoldersOnly = false;
    bool m_topLevel = false;
    bool m_bPoppingViewController = false;
    std::vector<Ref<GroupedContainer>> m_groupedContainers;
    bool m_groupsBuilt = false;
    bool m_loadFilesNeeded = false;
    bool m_canCreateFiles = true;
    bool m_canCreateFolders = true;
    bool m_bAdjustForCloudServiceEnables = false;
    bool m_notificationsRegistered = false;
    int32_t m_editMode = 0;
    int32_t m_subEditMode = 0;
    Object* m_folderPickerTarget = nullptr;
    PickerAction m_folderPickerAction = nullptr;
    PickerCancelAction m_folderPickerCancelAction = nullptr;
    Ref<String> m_instruction;
    Ref<OperationObject> m_operationObject;
    Ref<ChooseFolderViewController> m_presentedPicker;
    Ref<String> m_subFolder = String::literal(u"");
    Ref<String> m_parentFolder;
    Ref<CloudBaseItem> m_serviceCookie;
    Ref<ZozuraVerazEzazed> m_lastOpened;
    bool m_lastOpenedForEditing = false;
    Ref<MoviePlayerViewController> m_moviePlayer;
};

}  // namespace tsr
