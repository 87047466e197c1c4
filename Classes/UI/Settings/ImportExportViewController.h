#pragma once
// The settings page: one grouped table of options (local-network sharing, sleep, the passcode
// lock, viewing options, regional separators, formats for new documents, auto save, usage data,
// legal pages), every one stored through the application delegate's settings accessors. Sections
// are told apart by their titles, never by their index, so that they may come and go. One page
// lives for the whole process: the file browser makes it when its own view first loads. Main
// thread only.
#include <cstdint>

#include "Classes/UI/Tinting.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIValueControls.h"

namespace tsr {

class RootViewController;

class ImportExportViewController : public DarkTintedViewController,
                                   public UITableViewDataSource,
                                   public UITableViewDelegate,
                                   public UITextFieldDelegate {
public:
    enum : int32_t { kValueLabelTag = 1001 };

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

    // The local-network service (its least form here: it records what was asked).
    void startServices();
    void stopServices();
    void startServicesIfEnabled();
    void credentialsChanged();
    bool servicesRunning() const { return m_servicesRunning; }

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

    Ref<UITableView> m_myTableView;
    Ref<MutableArray> m_sectionHeaders;
    RootViewController* m_rootViewController = nullptr;
    Ref<UISwitch> m_sharingControl, m_securityControl, m_sleepControl, m_passcodeControl;
    Ref<UISwitch> m_fileExtensionsControl, m_showHiddenFilesControl, m_showSizesControl, m_fullScreenControl;
    Ref<UISwitch> m_customiseRegionalControl, m_autoSaveControl, m_analyticsOptOutControl;
    Ref<UITextField> m_securityUsernameControl, m_securityPasswordControl;
    Ref<UILabel> m_ipAddress;
    char16_t cDateSeparator = u'/', cDecimalSeparator = u'.', cListSeparator = u',', cThousandSeparator = u',';
    bool m_sharing = false;
    bool m_servicesRunning = false;
    bool m_bWifiAlertActive = false;
    // The policy flag's value as last seen, so that only a change counts.
    bool m_lastFileSharingPolicy = false;
    uint64_t m_passcodeCancelledToken = 0;
    uint64_t m_passcodePromptToken = 0;
    uint64_t m_policyToken = 0;
};

}  // namespace tsr
