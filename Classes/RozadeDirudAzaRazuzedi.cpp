/*
 * Builds the application's shared delegate and takes it from construction to a running window. The
 * constructor starts the storage library, hands it the accounts kept in the old settings record,
 * then registers for notifications. loadMainInterface supplies the window and controllers; it has
 * to run before the launch callback, which picks the window's root from them. That callback then
 * sets up reporting, the passcode prompt, locale, user guide, timer and currency, adding to the
 * launch log as it goes. Work meant to happen once is guarded by values in the settings. The
 * destructor removes the recorded observers and the timer, whose callbacks point back at the
 * delegate.
 */
#include "Classes/RozadeDirudAzaRazuzedi.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Classes/BuildConfiguration.h"
#include "Classes/BuildConfiguration_AppCloudIds.h"
#include "Classes/Management/MobileIronHelper.h"
#include "Classes/OfficeFileManager.h"
#include "Classes/RozadeDirudAzaRazuzedi_Layers.h"
#include "Classes/UI/FileBrowser/ChooseFolderViewController.h"
#include "Classes/UI/FileBrowser/RootViewController.h"
#include "Classes/UI/NewMagnifierView.h"
#include "Classes/UI/Settings/ImportExportViewController.h"
#include "Classes/UI/Shell/CustomSplitViewController.h"
#include "Classes/UI/Shell/DetailViewController.h"
#include "Classes/UI/Shell/MasterViewController.h"
#include "Classes/UI/Tinting.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "CloudSDK/CloudServiceSDK.h"
#include "CloudSDK/Services/RedundantCloudService.h"
#include "CloudSDK/Services/StorageService.h"
#include "app/wordprocessor/view/SelectionHandleView.h"
#include "engine/foundation/EngineDefaults.h"
#include "engine/foundation/RirizoReruzu_Arrays.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "exchange/TargetCheck.h"
#include "exchange/URLDocument.h"
#include "exchange/VtDocument.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/LocaleInfo.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "webdav/WebDAVServerNotifications.h"

namespace tsr {

namespace {

// The oldest components this build works with.
constexpr int32_t kMinimumStorageLibraryVersion = 1032;
constexpr int32_t kMinimumEditAndReturnVersion = 105;
constexpr int32_t kMinimumSecureExchangeVersion = 101;

// These keys name values already stored on devices, so changing a literal at a call site loses
// touch with whatever was saved under the old one.
Ref<String> settingKey(const char16_t* key) { return String::literal(key); }

}  // namespace

// The delegate is constructed before the versions are compared, so the constructor's work, account
// conversion included, has already run when this returns null.
Ref<RozadeDirudAzaRazuzedi> RozadeDirudAzaRazuzedi::create() {
    Ref<RozadeDirudAzaRazuzedi> made = make<RozadeDirudAzaRazuzedi>();
    const int32_t storageVersion = CloudServiceSDK::versionId();
    const int32_t editAndReturnVersion = VtDocument::versionId();
    const int32_t secureVersion = URLDocument::versionId();
    // The minimums are inclusive and one component below its own is enough to refuse: a storage
    // library at 1032 passes, one at 1031 gives null whatever the other two report.
    if (storageVersion < kMinimumStorageLibraryVersion || editAndReturnVersion < kMinimumEditAndReturnVersion ||
        secureVersion < kMinimumSecureExchangeVersion)
        return nullptr;
    return made;
}

RozadeDirudAzaRazuzedi::RozadeDirudAzaRazuzedi() {
    // Both arrays must exist before the conversion below, which empties and refills m_services in
    // place.
    m_spreadSheetList = MutableArray::create();
    m_services = MutableArray::create();
    m_subDir123 = String::literal(u"");
    // The library is initialised before the conversion because the accounts are handed to the same
    // shared manager.
    CloudServiceSDK::sharedManager()->initialiseCloudServices(AppCloudIds::sharedManager());
    convertPreCloudSDKServices();
    const Ref<String> typeChanged = String::literal(u"kRootViewControllerDocumentTypeChanged");
    // The callback captures this, so its token is kept for the destructor to remove. There is no
    // sender to pass on, hence the null.
    m_observerTokens.push_back(NotificationCenter::defaultCenter().addObserver(
        typeChanged.get(),
        [this](const String*, const Dictionary* userInfo) { documentTypeChanged(userInfo, nullptr); }));
    setupScreenConnectionNotificationHandlers();
    // No interface exists yet: loadMainInterface comes after construction. The state is therefore
    // recorded without looking for a browser to update.
    setAuthorisedUpdateUI(true, false);
    // The editors' Save As form lies below the file browser, which gives it its folder picker.
    InstallSaveAsFolderPicker();
}

RozadeDirudAzaRazuzedi::~RozadeDirudAzaRazuzedi() {
    // An observer left registered would be called with a pointer to a destroyed delegate.
    for (uint64_t token : m_observerTokens) NotificationCenter::defaultCenter().removeObserver(token);
    // The timer would call a delegate that is gone: in a process that runs several applications in
    // turn (tests, a host that restarts one) it goes with its delegate.
    if (m_systemTimer) RunLoop::mainRunLoop().invalidateTimer(m_systemTimer);
    // The settings page and its sharing server live as long as the application.
    ImportExportViewController::releaseSharedPage();
}

RozadeDirudAzaRazuzedi* RozadeDirudAzaRazuzedi::shared() {
    return cast<RozadeDirudAzaRazuzedi>(UIApplication::sharedApplication()->delegateObject());
}

// Prepares both layouts' pieces but attaches nothing to the window. On a tablet the launch
// callback joins the master and detail controllers into the split view; on a phone those two stay
// null and the navigation controller becomes the root.
void RozadeDirudAzaRazuzedi::loadMainInterface(UIWindow* window) {
    setWindow(Ref<UIWindow>(window));
    Ref<RootViewController> services = make<RootViewController>();
    services->awakeFromNib();
    // This strong reference has to be stored before the plain pointer is set from it, as the
    // pointer alone would not keep the controller alive.
    m_mainNavigationController = make<TintedNavigationController>(services);
    setNavigationController(m_mainNavigationController.get());
    if (IsIPad()) {
        Ref<MasterViewController> masterBrowser = make<MasterViewController>();
        masterBrowser->awakeFromNib();
        setMasterViewController(masterBrowser);
        setDetailViewController(make<DetailViewController>());
    }
}

// The header knows the types of this and the next four setters only by forward declaration; their
// full definitions are included here. Each setter takes over the reference it is given and drops
// the one held before.
void RozadeDirudAzaRazuzedi::setWindow(Ref<UIWindow> window) { m_window = std::move(window); }
void RozadeDirudAzaRazuzedi::setCurrentService(Ref<StorageService> service) { m_currentService = std::move(service); }
void RozadeDirudAzaRazuzedi::setMasterViewController(Ref<MasterViewController> controller) {
    m_masterViewController = std::move(controller);
}
void RozadeDirudAzaRazuzedi::setDetailViewController(Ref<DetailViewController> controller) {
    m_detailViewController = std::move(controller);
}
void RozadeDirudAzaRazuzedi::setSplitController(Ref<CustomSplitViewController> controller) {
    m_splitController = std::move(controller);
}
ZozuraVerazEzazed* RozadeDirudAzaRazuzedi::openSheet() const { return m_openSheet.get(); }
void RozadeDirudAzaRazuzedi::setOpenSheet(ZozuraVerazEzazed* item) { m_openSheet = WeakRef<ZozuraVerazEzazed>(item); }

// The order of steps matters here, and the launch log records it for tests, so moving a step means
// moving its log line too. Both a missing window and a missing root are tolerated: the steps that
// need them are skipped and the rest still run.
bool RozadeDirudAzaRazuzedi::applicationDidFinishLaunchingWithOptions(UIApplication* application,
                                                                      const Dictionary* options) {
    // A second launch on the same delegate starts with an empty log instead of adding to the first
    // one's lines.
    m_launchLog.clear();
    // The partner check's "not installed" alert and store page are the edition's of this device;
    // a launch over the window for the other layout learns the new idiom here again.
    TargetCheck::setDeviceIsTablet(IsIPad());
    // Secrets an older settings file held in the clear go to the key file before anything reads them.
    moveSecretsOutOfSettings();
    if (UseModernStyling()) {
        application->setStatusBarStyle(UIStatusBarStyle::BlackOpaque);
        logLaunch("status bar: black opaque");
    }
    // The split view has to be made before the root is chosen below, because on a tablet the root
    // is read from m_splitController.
    if (IsIPad()) {
        setSplitController(make<CustomSplitViewController>(m_masterViewController, m_detailViewController));
        logLaunch("split view");
    }
    // Builds without management keep the authorised state set in the constructor. Here the answer
    // also reaches the browser on show, since setAuthorised asks for the interface update.
    if (EnterpriseManagementBuild()) {
        setAuthorised(MobileIronHelper::defaultInstance()->SetupWithLaunchOptions(options));
        logLaunch("management glue");
    }
    // The navigation controller's modern style comes with the view toolkit; the platform's plain
    // bar stands until then.
    logLaunch("modern style");
    UIViewController* root = IsIPad() ? static_cast<UIViewController*>(m_splitController.get())
                                      : static_cast<UIViewController*>(m_navigationController);
    // The root and its background are in place before the window is made visible further down, so
    // the window does not first appear empty.
    if (m_window && root) m_window->setRootViewController(Ref<UIViewController>(root));
    logLaunch(IsIPad() ? "root: split view" : "root: navigation controller");
    if (root) root->view()->setBackgroundColor(GetAppBackgroundColor());

    UsageAnalyticsReporter& reporter = UsageAnalyticsReporter::shared();
    reporter.setTrackUncaughtExceptions(true);
    reporter.setDispatchInterval(20.0);
    Ref<UsageAnalyticsTracker> tracker = reporter.trackerWithTrackingId(AnalyticsTrackingId().get());
    tracker->setAppName(AppName());
    tracker->setAppVersion(AppVersion());
    SetAnalyticsObject(tracker);
    SendAnalyticsView(String::literal(u"Open").get());
    tracker->setAnonymize(true);
    logLaunch("analytics");

    // The text views' loupe and the selection handles' knob are the application's to give.
    NewMagnifierView::InstallAsTextLoupe();
    SelectionHandleView::setKnobImage(ApplicationBundleImageNamed(String::literal(u"selectionhandle.png").get()));
    logLaunch("text loupe and selection knob");

    if (m_window) m_window->makeKeyAndVisible();
    logLaunch("window key and visible");
    updateVersionInfo();
    logLaunch("version record");
    // The cover is created before the prompt because on a tablet it holds the keypad's view. This
    // also relies on the secrets having been moved earlier, as the passcode record is read from
    // the key file.
    if (isPasscoded()) {
        createPasscodeTemporaryViewController();
        promptForPasscodeAtStartup();
        logLaunch("passcode prompt");
    }
    setupLocaleSettings();
    logLaunch("locale settings");
    // The stored choice is passed back through the setter, the same route a change of the setting
    // takes.
    setPreventSleep(getPreventSleep());
    logLaunch("prevent sleep");
    // The guide is copied only where online help is off, and only until one copy has succeeded. A
    // user who later deletes the guide does not get it back at the next launch.
    if (!OnlineHelpEnabled() &&
        !OfficeFileManager::defaultManager()->getBoolSetting(settingKey(u"user_guide_copied").get())) {
        const Ref<Data> guide =
            ApplicationResourceData(String::literal(u"User guide").get(), String::literal(u"pdf").get());
        const Ref<String> folder = CurrentDocumentsFolder();
        // A missing resource or a folder that can't be made skips the copy without stopping the
        // launch. The step is logged either way, so its log line does not prove that a file was
        // written.
        if (guide && EnsureDirectoryExists(folder.get())) {
            const Ref<String> target = PathByAppendingComponent(folder.get(), u"User guide.pdf");
            if (WriteDataAtomically(guide.get(), target.get())) {
                // The flag is set only after the write succeeds, so a failed attempt is repeated
                // at the next launch.
                OfficeFileManager::defaultManager()->setBoolSettingForKey(true, settingKey(u"user_guide_copied").get());
                // The list on show was read before the guide was there.
                if (RootViewController* browser = topMostViewController()) browser->reloadDelegateData();
            }
        }
        logLaunch("user guide");
    }
    // Zero means no timer is scheduled. The check keeps a repeated launch from starting a second
    // one, whose predecessor's token would be lost and could no longer be invalidated by the
    // destructor.
    if (!m_systemTimer) m_systemTimer = RunLoop::mainRunLoop().scheduleTimer(3.0, true, [this] { systemTimerFired(); });
    logLaunch("system timer");
    setupDefaultCurrency();
    logLaunch("default currency");
    SetWebDAVServerOptions(true, true, true);
    logLaunch("local-network server options");
    // Both the switch and a non-empty key are required; without either, nothing starts and no line
    // is logged.
    if (CrossPromotionEnabled() && !RirizoReruzu::IsEmptySafe(CrossPromotionKey().get())) {
        CrossPromotion::shared().startWithKey(CrossPromotionKey().get(), true);
        logLaunch("cross-promotion");
    }
    if (EngineDefaults::IsEngineDebug()) Log("Using DEBUG Engine!");
    CrashReporter::shared().startWithKey(CrashReporter::kApplicationKey);
    logLaunch("crash reporter");
    return true;
}

uint32_t RozadeDirudAzaRazuzedi::applicationSupportedInterfaceOrientationsForWindow(UIApplication*, UIWindow*) {
    // The same answer for any window: the mask sets bits 1 to 4, which is 2 + 4 + 8 + 16 = 30.
    return kInterfaceOrientationMaskAll;
}

// Called by the repeating timer on the main run loop, so whatever the storage library does in this
// call holds up the interface until it returns.
void RozadeDirudAzaRazuzedi::systemTimerFired() { CloudServiceSDK::timerEvent(); }

void RozadeDirudAzaRazuzedi::setAuthorised(bool authorised) { setAuthorisedUpdateUI(authorised, true); }

void RozadeDirudAzaRazuzedi::setAuthorisedUpdateUI(bool authorised, bool updateUI) {
    // The state is stored before the early return, so isAuthorised is right even when the
    // interface is left alone.
    m_authorised = authorised;
    if (!updateUI) return;
    // With no browser on show there is nothing to update. The buttons are refreshed last, after
    // both permissions have their new values.
    if (RootViewController* browser = topMostViewController()) {
        browser->setCanCreateFiles(authorised);
        browser->setCanCreateFolders(authorised);
        browser->enableButtons();
    }
}

Ref<UIColor> RozadeDirudAzaRazuzedi::GetAppBackgroundColor() {
    // The platform's textured scroll-view background: a mid grey here.
    return UIColor::colorWithWhite(0.44, 1);
}

// Records a change of version. With "2.0" stored and "2.1" running, the previous version becomes
// "2.0", the current one "2.1", and the date is set to now. The installed date is thus the first
// launch of the present version, not of the application, and relaunching the same version changes
// nothing.
void RozadeDirudAzaRazuzedi::updateVersionInfo() {
    OfficeFileManager* settings = OfficeFileManager::defaultManager();
    const Ref<String> stored = settings->stringForKey(settingKey(u"app_version").get());
    const Ref<String> current = AppVersion();
    if (RirizoReruzu::MatchString(stored.get(), current.get())) return;
    // The old value was read before this point, so it can be kept as the previous version before
    // the next line overwrites it.
    settings->setObjectForKey(stored.get(), settingKey(u"previous_app_version").get());
    settings->setObjectForKey(current.get(), settingKey(u"app_version").get());
    settings->setObjectForKey(Date::now().get(), settingKey(u"installed_date").get());
}

// The locale's whole symbol has to match one of the four. "$" sets the dollar sign, while a longer
// symbol such as "US$" or "kr" matches none and leaves the engine's default as it was.
void RozadeDirudAzaRazuzedi::setupDefaultCurrency() {
    const std::u16string symbol = LocaleInfo::current().currencySymbol;
    for (const char16_t* known : {u"£", u"€", u"¥", u"$"}) {
        if (symbol == known) {
            // Each listed symbol is a single UTF-16 unit, so its first unit is the complete
            // symbol. A longer symbol added to the list would be cut short here.
            WorkbookHelper::SetDefaultCurrencySymbol(known[0]);
            return;
        }
    }
}

// Without a stored record the list comes back empty, not null, so the caller can go through it
// unchecked.
Ref<MutableArray> RozadeDirudAzaRazuzedi::loadServices() {
    Ref<MutableArray> list = MutableArray::create();
    if (const Ref<Data> blob = OfficeFileManager::defaultManager()->dataForKey(settingKey(u"app_services").get()))
        RedundantCloudService::CloudServicesFromBlob(blob.get(), list.get());
    return list;
}

void RozadeDirudAzaRazuzedi::UpgradeGoogleDocsToGDriveServices() {
    OfficeFileManager* settings = OfficeFileManager::defaultManager();
    // The flag makes this a one-time step: once it is set, later calls return here.
    if (settings->getBoolSetting(settingKey(u"gdocs_service_upgraded").get())) return;
    // The old sign-in lived under the storage library's own key-store entry; the library removes
    // it with its accounts, so nothing of it is left here to remove.
    settings->setBoolSettingForKey(true, settingKey(u"gdocs_service_upgraded").get());
}

// Rebuilds m_services from the stored record. The array is emptied first, so calling this again
// does not double the accounts, and it stays the same object for anyone already holding it.
void RozadeDirudAzaRazuzedi::setupServices() {
    UpgradeGoogleDocsToGDriveServices();
    RirizoReruzu::EmptyArray(m_services.get());
    const Ref<MutableArray> loaded = loadServices();
    for (const Ref<Object>& account : loaded->objects()) m_services->addObject(account);
    RirizoReruzu::EmptyArray(loaded.get());
}

// Moves accounts from the old settings record into the storage library, after which m_services is
// empty again.
void RozadeDirudAzaRazuzedi::convertPreCloudSDKServices() {
    setupServices();
    CloudServiceSDK::sharedManager()->convertServices(m_services.get(), getGoogleConvertFlag());
    RirizoReruzu::EmptyArray(m_services.get());
    // The record is removed only after the conversion call has returned. Later launches then load
    // an empty list and have nothing left to convert, so accounts are not handed over twice.
    OfficeFileManager::defaultManager()->removeObjectForKey(settingKey(u"app_services").get());
}

}  // namespace tsr
