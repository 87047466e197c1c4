#pragma once
// The application delegate: the one shared object every screen reaches through the application
// (RozadeDirudAzaRazuzedi::shared()), owner of the document list, the storage position being
// listed, the open document item and the settings. Its operations are spread by family over
// RozadeDirudAzaRazuzedi.cpp (creation and launch), _Settings.cpp, _LifeCycle.cpp (callbacks and
// handed-over documents) and _Documents.cpp (the local document list). Main thread only.
//
// Hosts start it through the platform's entry:
//     UIApplicationMain(argc, argv, UIApplicationDelegateClass::of<RozadeDirudAzaRazuzedi>(), host);
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Classes/UI/EditorApplication.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/String.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIPopoverController.h"

namespace tsr {

class AbstractOfficeDocumentViewController;
class CloudBaseItem;
class CustomSplitViewController;
class DetailViewController;
class MasterViewController;
class RootViewController;
class StorageService;
class UINavigationController;
class UIViewController;
class UIViewPasscodeLayoutController;
class UIWindow;
class URL;
class ZozuraVerazEzazed;

// Orientation masks the window may take.
enum : uint32_t {
    kInterfaceOrientationMaskPortrait = 1u << 1,
    kInterfaceOrientationMaskPortraitUpsideDown = 1u << 2,
    kInterfaceOrientationMaskLandscapeRight = 1u << 3,
    kInterfaceOrientationMaskLandscapeLeft = 1u << 4,
    kInterfaceOrientationMaskAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4),
};

// The inbox where other applications (and the browser host) put handed-over files: Documents/Inbox
// under the application's home, beside the document folder.
Ref<String> HandedOverInboxFolder();

// The document folder joined with the sub-folder, then with name + extension.
Ref<String> DocumentFilePath(const String* subFolder, const String* name, const String* extension);
// Deletes every file and folder directly inside the document folder.
void ClearDocumentsFolder();
// A name the list may join to a folder: not empty, no "/" or NUL, neither "." nor "..".
bool IsAcceptableDocumentName(const String* name);
// A sub-folder path of such names ("" is the document folder itself).
bool IsAcceptableDocumentSubFolder(const String* subFolder);
// "._" + one digit + "_" or "._" + two digits + "_" at the start: a kept version of a file.
bool IsDocumentVersionFileName(std::u16string_view name);
// The document list's order: 2 by modification time, 3 by size (folders first in both), any
// other sort type leaves the order as it is. Equal items keep their order.
void SortDocumentItems(std::vector<Ref<ZozuraVerazEzazed>>& items, int32_t sortType);

// Whether an entered passcode is the one a stored "pbkdf2-sha256$..." record was made from; NO
// for a malformed record.
bool PasscodeMatchesRecord(const String* entered, const String* storedRecord);

class PasscodeViewController;

class RozadeDirudAzaRazuzedi : public Object,
                               public UIApplicationDelegate,
                               public UIPopoverControllerDelegate,
                               public EditorApplication {
public:
    // init: null when the storage library or an exchange component is older than this build needs.
    static Ref<RozadeDirudAzaRazuzedi> create();
    RozadeDirudAzaRazuzedi();
    ~RozadeDirudAzaRazuzedi() override;  // dealloc
    // The application's delegate, or null before UIApplicationMain made one.
    static RozadeDirudAzaRazuzedi* shared();

    // What the main interface holds, handed over before launch through the setters: the window,
    // the navigation controller with its first file browser and, on a tablet, the master and
    // detail controllers.
    void loadMainInterface(UIWindow* window);
    void awakeFromNib() {}

    // ---- launch (RozadeDirudAzaRazuzedi.cpp)
    bool applicationDidFinishLaunchingWithOptions(UIApplication* application, const Dictionary* options) override;
    uint32_t applicationSupportedInterfaceOrientationsForWindow(UIApplication* application, UIWindow* window);
    void systemTimerFired();
    void setAuthorised(bool authorised);
    void setAuthorisedUpdateUI(bool authorised, bool updateUI);
    bool isAuthorised() const { return m_authorised; }
    Ref<UIColor> GetAppBackgroundColor();
    void updateVersionInfo();
    void setupDefaultCurrency();
    Ref<MutableArray> loadServices();
    void UpgradeGoogleDocsToGDriveServices();
    void setupServices();
    void convertPreCloudSDKServices();
    // The order the launch made its calls in, one line a step, for the diagnostics and tests.
    const std::vector<std::string>& launchLog() const { return m_launchLog; }

    // ---- passcode flow (RozadeDirudAzaRazuzedi_Passcode.cpp)
    void createPasscodeTemporaryViewController();
    void promptForPasscodeAtStartup();
    void promptForPasscode();
    void setNewPasscode();
    void passcodeValidated(PasscodeViewController* keypad);
    void passcodeEntered(PasscodeViewController* keypad);
    void cancelSettingPasscode(Object* sender);
    bool isSettingPasscode();
    UIViewController* passCodeTemporaryViewController() const { return m_passCodeTemporaryViewController.get(); }

    // ---- settings (RozadeDirudAzaRazuzedi_Settings.cpp)
    bool autoSaveDisabled();
    void setAutoSaveDisabled(bool value);
    bool getAnalyticsDisabled();
    void setAnalyticsDisabled(bool value);
    bool getGoogleConvertFlag();
    void setGoogleConvertFlag(bool value);
    bool getSharingEnabled();
    void setSharingEnabled(bool value);
    bool getSharingSecurityEnabled();
    void setSharingSecurityEnabled(bool value);
    Ref<String> getSecurityUserName();
    void setSecurityUserName(const String* value);
    // Kept in the key file, never in the settings.
    Ref<String> getSecurityPassword();
    void setSecurityPassword(const String* value);
    bool getPreventSleep();
    void setPreventSleep(bool value);
    bool GetUnderMobileIronControl();
    void SetUnderMobileIronControl(bool value);
    // The passcode is kept only as a salted PBKDF2-SHA-256 record in the key file: getPasscode
    // answers that record (null or empty: no passcode), checkPasscode compares an entry with it.
    Ref<String> getPasscode();
    void setPasscode(const String* value);
    bool checkPasscode(const String* entered);
    bool isPasscoded();
    Ref<String> GetTrackChangesAuthorName() override;
    void SetTrackChangesAuthorName(const String* value);
    bool GetDrawParagraphMarkers() override;
    void SetDrawParagraphMarkers(bool value) override;
    bool getCustomiseFormatSettings();
    void setCustomiseFormatSettings(bool value);
    bool getShowFileExtensions();
    void setShowFileExtensions(bool value);
    bool getShowHiddenFiles();
    void setShowHiddenFiles(bool value);
    bool getShowFoldersFirst();
    void setShowFoldersFirst(bool value);
    int32_t getSortType();
    void setSortType(int32_t value);
    bool getShowSizes();
    void setShowSizes(bool value);
    bool getDocumentSpellCheckEnabled() override;
    void setDocumentSpellCheckEnabled(bool value) override;
    bool getDocumentWordCountEnabled() override;
    void setDocumentWordCountEnabled(bool value) override;
    bool getFullScreenOnLoad();
    void setFullScreenOnLoad(bool value);
    bool getDocumentWrapToScreenWidth() override;
    void setDocumentWrapToScreenWidth(bool value) override;
    int32_t getNewDocumentFormat();
    void setNewDocumentFormat(int32_t value);
    int32_t getNewSpreadsheetFormat();
    void setNewSpreadsheetFormat(int32_t value);
    int32_t getNewPresentationFormat();
    void setNewPresentationFormat(int32_t value);
    int32_t getDefaultPaperSize() override;
    void setDefaultPaperSize(int32_t value);
    void getLocalSettings(char16_t* dateSeparator, char16_t* decimalSeparator, char16_t* listSeparator,
                          char16_t* thousandSeparator);
    void setLocalSettings(char16_t dateSeparator, char16_t decimalSeparator, char16_t listSeparator,
                          char16_t thousandSeparator);
    // Puts the separators getLocalSettings gives into use, for the engine and for typed cells.
    void setupLocaleSettings();
    void UpdateMobileIronStatusMessage();
    // Moves secrets an older settings file held in the clear into the key file (launch).
    void moveSecretsOutOfSettings();

    // ---- life cycle and handed-over documents (RozadeDirudAzaRazuzedi_LifeCycle.cpp)
    bool applicationOpenURL(UIApplication* application, const String* url, const String* source) override {
        return applicationOpenURLSourceApplicationAnnotation(application, url, source, nullptr);
    }
    bool applicationOpenURLSourceApplicationAnnotation(UIApplication* application, const String* url,
                                                       const String* sourceApplication, Object* annotation);
    bool applicationHandleOpenURL(UIApplication* application, const String* url);
    void applicationDidEnterBackground(UIApplication* application) override;
    void applicationWillEnterForeground(UIApplication* application) override;
    void applicationDidBecomeActive(UIApplication* application) override;
    void applicationWillTerminate(UIApplication* application) override;
    void applicationDidReceiveMemoryWarning(UIApplication*) override {}
    void popoverControllerDidDismissPopover(UIPopoverController* popover) override;
    void OpenSheetFromFileURL(const Dictionary* request);
    void OpenSheetFromSecureURLDocument(const Dictionary* request);
    void OpenSheetFromNonSecureURLDocument(const Dictionary* request);
    void openSheet(ZozuraVerazEzazed* item);
    void documentTypeChanged(const Dictionary* userInfo, Object* sender);
    RootViewController* topMostViewController();
    void popToTopLevelViewController();
    void reloadDataForAllRootViewControllers();
    // The browser level on show listed again from the disk: a saved document shows its new date
    // and, sorted by date, its new place. A storage service's level is left as it was listed.
    void refreshDocumentListAfterSave();
    void savePosition();
    void restorePosition();
    int32_t masterColumnWidth();
    bool IsFileQueuedWaitingToOpen();
    void EnsureDetailViewVisibleUnderLowMemoryConditions();
    UIWindow* externalWindow() override;
    void disconnectExternalScreen() override;
    // Saves the open document when it was changed; an untouched one is left as it is on disk.
    void saveData();
    AbstractOfficeDocumentViewController* editorOfSheet(const ZozuraVerazEzazed* item) const;
    void setupScreenConnectionNotificationHandlers();
    void checkForExistingScreenAndInitializeIfPresent();
    void InitializeExternalWindowDisplay(const Rect& bounds);
    void handleScreenChangedNotification(const Dictionary* userInfo);
    void handleScreenDisconnectNotification();

    // ---- local document list (RozadeDirudAzaRazuzedi_Documents.cpp)
    bool reloadData();
    void loadData();
    void addFiles(const Array* names, bool separate, bool folders, const String* folderPath);
    bool isHiddenFile(const String* name);
    int32_t getCountOfSpreadSheets() const;
    ZozuraVerazEzazed* objectInListAtIndex(int32_t index) const;
    ZozuraVerazEzazed* sheetFromFilename(const String* path) const;
    void addSpreadSheet(Ref<ZozuraVerazEzazed> item);
    bool deleteSpreadSheet(ZozuraVerazEzazed* item);
    bool renameSpreadSheet(ZozuraVerazEzazed* item, const String* newName);
    bool moveZozuraVerazEzazed(ZozuraVerazEzazed* item, const String* destination);
    Ref<String> filenameForCopyingSpreadsheet(ZozuraVerazEzazed* item, const String* destination);
    bool copySpreadSheetToFolder(ZozuraVerazEzazed* item, const String* destination);
    bool copySpreadSheetToFile(ZozuraVerazEzazed* item, const String* newName);
    Ref<String> getNextCopyFilenameFromName(const String* name, const String* extension, const String* subFolder);
    Ref<String> fullPathOfFolder(const String* folderName);
    bool createFolder(const String* folderName);
    bool folderExists(const String* path);

    // ---- properties
    UIWindow* window() const { return m_window.get(); }
    void setWindow(Ref<UIWindow> window);
    UINavigationController* navigationController() const { return m_navigationController; }
    void setNavigationController(UINavigationController* controller) { m_navigationController = controller; }
    MutableArray* spreadSheetList() const { return m_spreadSheetList.get(); }
    void setSpreadSheetList(Ref<MutableArray> list) { m_spreadSheetList = std::move(list); }
    StorageService* currentService() const { return m_currentService.get(); }
    void setCurrentService(Ref<StorageService> service);
    Object* currentFolder() const { return m_currentFolder.get(); }
    void setCurrentFolder(Ref<Object> folder) { m_currentFolder = std::move(folder); }
    MasterViewController* masterViewController() const { return m_masterViewController.get(); }
    void setMasterViewController(Ref<MasterViewController> controller);
    DetailViewController* detailViewController() const { return m_detailViewController.get(); }
    void setDetailViewController(Ref<DetailViewController> controller);
    CustomSplitViewController* splitController() const { return m_splitController.get(); }
    void setSplitController(Ref<CustomSplitViewController> controller);
    String* subDir123() const { return m_subDir123.get(); }
    void setSubDir123(Ref<String> subDir) { m_subDir123 = std::move(subDir); }
    // Held without a reference: reads as null once the item is gone.
    ZozuraVerazEzazed* openSheet() const;
    void setOpenSheet(ZozuraVerazEzazed* item);
    MutableArray* services() const { return m_services.get(); }
    void setServices(Ref<MutableArray> services) { m_services = std::move(services); }

private:
    // The file-browser stack: the split view's master navigation controller on a tablet, the
    // navigation controller on a phone.
    UINavigationController* fileBrowserStack() const;
    void logLaunch(std::string step) { m_launchLog.push_back(std::move(step)); }
    bool copyHandedOverFile(const String* inboxPath, const String* target);
    void openExchangedDocument(const Dictionary* request, const URL* address, MutableData* data, String* name,
                               String* dataType, Ref<Object> exchangeDocument);

    bool afterFirstActivation = false;
    int32_t drawParagraphMarkers = -1;
    int32_t showHiddenFiles = -1;
    int32_t fileSortType = 0;
    int32_t showSizes = -1;
    int32_t showFileExtensions = -1;
    int32_t documentWrapToScreenWidth = -1;
    int32_t wordCountEnabled = -1;
    bool m_authorised = true;
    Ref<UIWindow> m_window;
    UINavigationController* m_navigationController = nullptr;
    Ref<MutableArray> m_spreadSheetList;
    Ref<StorageService> m_currentService;
    Ref<Object> m_currentFolder;
    Ref<MasterViewController> m_masterViewController;
    Ref<DetailViewController> m_detailViewController;
    Ref<CustomSplitViewController> m_splitController;
    Ref<String> m_subDir123;
    WeakRef<ZozuraVerazEzazed> m_openSheet;
    Ref<MutableArray> m_services;
    Ref<StorageService> m_currentServiceRemembered;
    Ref<Object> m_currentFolderRemembered;
    Ref<String> m_subDirRemembered;
    Ref<UIViewController> m_passCodeTemporaryViewController;
    // The start-up keypad's navigation controller on a tablet, whose view the cover holds.
    Ref<UINavigationController> m_passcodePrompt;
    Ref<UIWindow> m_externalWindow;

    // The main interface's navigation controller, which the window's root holds on a phone; kept
    // here too because the property above does not retain it.
    Ref<UINavigationController> m_mainNavigationController;
    std::vector<uint64_t> m_observerTokens;
    uint64_t m_systemTimer = 0;
    std::vector<std::string> m_launchLog;
};

}  // namespace tsr
