#pragma once
// The settings page: one grouped table of options (local-network sharing, sleep, the passcode
// lock, viewing options, regional separators, formats for new documents, auto save, usage data,
// legal pages), every one stored through the application delegate's settings accessors. Sections
// are told apart by their titles, never by their index, so that they may come and go. One page
// lives for the whole process: the file browser makes it when its own view first loads. Main
// thread only.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Classes/UI/Tinting.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIValueControls.h"

namespace tsr {

class GenericChooserViewController;
class LocalNetworkMonitor;
class NetService;
class RootViewController;
class SimpleWebDAVServer;

class ImportExportViewController : public DarkTintedViewController,
                                   public UITableViewDataSource,
                                   public UITableViewDelegate,
                                   public UITextFieldDelegate,
                                   public UIAlertViewDelegate {
public:
    enum : int32_t { kValueLabelTag = 1001, kWifiAlertTag = 1002, kSharingLoginAlertTag = 1003 };

    // The one page of the process, made by the first file browser that asks for it.
    static ImportExportViewController* sharedPage();
    static ImportExportViewController* makeSharedPageIfNeeded(RootViewController* browser);
    // The application going away: the page stops its server and goes.
    static void releaseSharedPage();

    ImportExportViewController();  // initWithNibName (no nib)
    ~ImportExportViewController() override;

    RootViewController* rootViewController() const { return m_rootViewController; }
    void setRootViewController(RootViewController* browser) { m_rootViewController = browser; }
    MutableArray* sectionHeaders() const { return m_sectionHeaders.get(); }
    void setSectionHeaders(Ref<MutableArray> headers) { m_sectionHeaders = std::move(headers); }
    void setupSectionHeaders();

    void setSharing(bool sharing);
    bool sharing() const { return m_sharing; }
    void setLabelText(const String* text);
    UILabel* ipAddress() const { return m_ipAddress.get(); }
    UISwitch* sharingControl() const { return m_sharingControl.get(); }
    UISwitch* passcodeControl() const { return m_passcodeControl.get(); }
    UISwitch* securityControl() const { return m_securityControl.get(); }
    UITextField* securityUsernameControl() const { return m_securityUsernameControl.get(); }
    UITextField* securityPasswordControl() const { return m_securityPasswordControl.get(); }

    // The local-network sharing service: the WebDAV server of the document folder on a thread of
    // its own, its announcement, the local-network check.
    void startServices();
    void stopServices();
    void startServicesIfEnabled();
    void startListeningInThread();
    void credentialsChanged();
    void filesChanged();
    void updateReachabilityStatus();
    void reachabilityChanged();
    void alertViewDidDismissWithButtonIndex(UIAlertView* alert, int32_t buttonIndex) override;
    bool servicesRunning() const { return m_servicesRunning; }
    // The port the running server was given; 0 while none runs.
    uint32_t sharingPort() const { return m_sharingPort.load(); }
    NetService* netService() const { return m_netService.get(); }
    // Waits until the listening thread of the last stop has closed its server.
    void waitForListeningThread();

    void loadView() override;
    void viewDidAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return false; }
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation orientation) override;
    UITableView* myTableView() const { return m_myTableView.get(); }

    // Table.
    int32_t numberOfSectionsInTableView(UITableView* tableView) override;
    int32_t tableViewNumberOfRowsInSection(UITableView* tableView, int32_t section) override;
    Ref<String> tableViewTitleForHeaderInSection(UITableView* tableView, int32_t section) override;
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) override;
    double tableViewHeightForFooterInSection(UITableView* tableView, int32_t section) override;
    Ref<UIView> tableViewViewForFooterInSection(UITableView* tableView, int32_t section) override;
    std::optional<UIIndexPath> tableViewWillSelectRowAtIndexPath(UITableView* tableView,
                                                                 UIIndexPath indexPath) override;
    void tableViewDidSelectRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) override;

    // Text fields.
    bool textFieldShouldReturn(UITextField* field) override;
    void textFieldDidEndEditing(UITextField* field) override;

    // Handlers.
    void sharingChanged();
    void securityChanged();
    void sleepChanged();
    void passcodeControlChanged();
    void passcodePromptSuccessful();
    void passcodeSettingCancelled();
    void fileExtensionsChanged();
    void showHiddenFilesChanged();
    void showSizesChanged();
    void fullScreenChanged();
    void customiseRegionalChanged();
    void saveRegionalFormatSettings();
    void autoSaveChanged();
    void analyticsChanged();
    void fileSharingPolicyChanged(bool enabled);
    void applicationDidEnterBackground();
    void applicationDidBecomeActive();

    // Choosers, formats for new documents and the legal pages.
    Ref<String> sortTextFromCurrentSort();
    static Ref<String> paperSizeStringFromPaperSize(int32_t code);
    void setSortOption(GenericChooserViewController* chooser);
    void setPaperSize(GenericChooserViewController* chooser);
    void updateFromDateSeparatorPage(GenericChooserViewController* chooser);
    void updateFromDecimalSeparatorPage(GenericChooserViewController* chooser);
    void updateFromListSeparatorPage(GenericChooserViewController* chooser);
    void updateFrom1000SeparatorPage(GenericChooserViewController* chooser);
    void newDocFormatChanged();
    void newXLSFormatChanged();
    void newPPTFormatChanged();
    UISegmentedControl* newDocFormatControl() const { return m_newDocFormatControl.get(); }
    UISegmentedControl* newXLSFormatControl() const { return m_newXLSFormatControl.get(); }
    UISegmentedControl* newPPTFormatControl() const { return m_newPPTFormatControl.get(); }
    // The four separators as the page shows them: date, decimal, list, thousands.
    std::u16string separators() const {
        return {cDateSeparator, cDecimalSeparator, cListSeparator, cThousandSeparator};
    }

private:
    // The kind of a section, from its title; -1 for none.
    int sectionKind(int32_t section);
    Ref<UISwitch> makeSwitch(void (ImportExportViewController::*handler)());
    void setupCell(UITableViewCell* cell, const String* value);
    void setupSharingCell(UITableViewCell* cell, UILabel* title, int32_t row);
    void setupViewingOptionsCell(UITableViewCell* cell, UILabel* title, int32_t row);
    void setupRegionalOptionsCell(UITableViewCell* cell, UILabel* title, int32_t row);
    void setupOneSwitchCell(UITableViewCell* cell, UILabel* title, int kind);
    void setupNewDocumentCell(UITableViewCell* cell, UILabel* title, int kind, int32_t row);
    void setupLegalCell(UITableViewCell* cell, int32_t row);
    int32_t legalPageCount() const;
    void openChooserForRow(int kind, int32_t row);
    Ref<UIView> settingsTableFooter();
    void separatorChosen(int which, GenericChooserViewController* chooser);
    void finishChooser(bool deselect);
    Ref<UISegmentedControl> makeFormatControl(const char16_t* binary, const char16_t* xml,
                                              void (ImportExportViewController::*handler)());
    void setSharingStatusText(const std::string& address, bool on);
    void showSharingAlert(const char16_t* title, const char16_t* message, int32_t tag);
    // Stops the services and shows the switch off, the stored setting left as it is.
    void turnSharingOffOnPage();

    Ref<UITableView> m_myTableView;
    Ref<MutableArray> m_sectionHeaders;
    RootViewController* m_rootViewController = nullptr;
    Ref<UISwitch> m_sharingControl, m_securityControl, m_sleepControl, m_passcodeControl;
    Ref<UISwitch> m_fileExtensionsControl, m_showHiddenFilesControl, m_showSizesControl, m_fullScreenControl;
    Ref<UISwitch> m_customiseRegionalControl, m_autoSaveControl, m_analyticsOptOutControl;
    Ref<UITextField> m_securityUsernameControl, m_securityPasswordControl;
    Ref<UILabel> m_ipAddress;
    Ref<UISegmentedControl> m_newDocFormatControl, m_newXLSFormatControl, m_newPPTFormatControl;
    char16_t cDateSeparator = u'/', cDecimalSeparator = u'.', cListSeparator = u',', cThousandSeparator = u',';
    bool m_sharing = false;
    bool m_servicesRunning = false;
    bool m_bWifiAlertActive = false;
    // The policy flag's value as last seen, so that only a change counts.
    bool m_lastFileSharingPolicy = false;
    uint64_t m_passcodeCancelledToken = 0;
    uint64_t m_passcodePromptToken = 0;
    uint64_t m_policyToken = 0;
    uint64_t m_backgroundToken = 0, m_activeToken = 0, m_reachabilityToken = 0;

    // The server: made and bound on the main thread (so that a port in use is reported at once),
    // served and released by the listening thread. The lock keeps a credential update from
    // reaching a server being released.
    std::mutex m_serverLock;
    Ref<SimpleWebDAVServer> m_pServer;
    std::thread m_listeningThread;
    std::atomic<bool> m_bContinueListening{false};
    std::atomic<uint32_t> m_sharingPort{0};
    std::string m_sharingAddress;
    std::unique_ptr<NetService> m_netService;
    std::unique_ptr<NetService> m_resolveService;
    // Blocks posted to the main thread look at it before they touch the page.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace tsr
