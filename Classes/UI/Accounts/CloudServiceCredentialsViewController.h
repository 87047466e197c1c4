#pragma once
// The form on which a person fills in a new storage account or changes one: a row per field of
// the account's kind, in the kind's groups, each with its label above a text field or a switch.
// Save validates, checks the credentials when the kind asks for it, and stores the account
// through its own editing operations; Cancel drops the changes (and a new account). The typed
// password stays in the text field until Save hands it to the account, which keeps it in the key
// file, never in the settings.
#include <cstdint>
#include <vector>

#include "CloudSDK/CloudServiceSDK.h"
#include "CloudSDK/Services/CloudServicePropertyField.h"
#include "CloudSDK/Services/StorageService.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIValueControls.h"

namespace tsr {

// A row whose label sits above its control.
class CustomCell : public UITableViewCell {
public:
    using UITableViewCell::UITableViewCell;
    void layoutSubviews() override;
};

// A text field or a switch of the form, as the account sees it.
class CloudServiceFormControl : public CloudFormControl {
public:
    explicit CloudServiceFormControl(Ref<UIControl> control);
    Kind controlKind() const override;
    Ref<String> text() const override;
    void setText(const String* text) override;
    bool isOn() const override;
    void addValueChangedHandler(std::function<void(CloudFormControl*)> handler) override;
    UIControl* control() const { return m_control.get(); }

private:
    Ref<UIControl> m_control;
};

class CloudServiceCredentialsViewController : public UITableViewController,
                                              public UITextFieldDelegate,
                                              public UIAlertViewDelegate,
                                              public CloudServiceTypesObserver {
public:
    static constexpr double kRowHeight = 75;
    static constexpr int32_t kActivityWheelTag = 10001;
    static constexpr int32_t kFailedCheckAlertTag = 10002;

    // Grouped whatever style is asked for.
    explicit CloudServiceCredentialsViewController(UITableView::Style style = UITableView::StyleGrouped);
    ~CloudServiceCredentialsViewController() override;

    void setServiceAccount(StorageService* account, bool newAccount);
    StorageService* serviceAccount() const { return m_pServiceAccount.get(); }
    bool newAccount() const { return m_bNewAccount; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void serviceTypesChanged() override { observeValueForKeyPath(); }
    void observeValueForKeyPath();
    void popToParentViewController();

    void save();
    void cancel();
    void saveServiceAndClose();
    void checkCredentialsCallback(Object* error);
    void authenticationSucceeded(StorageService* account);
    void authenticationFailed(Object* error, StorageService* account);
    void alertView(UIAlertView* alert, int32_t buttonIndex) override;

    void showActivityWheel();
    void hideActivityWheel();
    UIActivityIndicatorView* activityWheel() const { return m_activityWheel.get(); }
    void hideKeyboard();
    Ref<UITextField> newTextFieldForCell(UITableViewCell* cell, const String* value);
    bool checking() const { return m_bChecking; }

    int32_t numberOfSectionsInTableView(UITableView* tableView) override;
    int32_t tableViewNumberOfRowsInSection(UITableView* tableView, int32_t section) override;
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) override;
    double tableViewHeightForRowAtIndexPath(UITableView*, UIIndexPath) override { return kRowHeight; }
    void tableViewDidSelectRowAtIndexPath(UITableView*, UIIndexPath) override {}
    bool textFieldShouldBeginEditing(UITextField* field) override;

    // --- a server certificate no trusted root vouches for (WebDAV kinds) ---
    // A check refused on such a certificate first offers it, by its SHA-256 fingerprint, to be
    // pinned ("Trust", index 1, which pins it and checks again) or not ("Cancel", index 0, which
    // goes on to the failed-check alert). The pin is the account's once it is saved; Cancel on
    // the form puts an existing account's previous pin back.
    static constexpr int32_t kUntrustedCertificateAlertTag = 10003;
    // "AB:CD:…", the way the fingerprint is shown.
    static Ref<String> fingerprintText(const std::vector<uint8_t>& fingerprint);

private:
    // True when the alert offering the refused certificate was shown.
    bool offerRefusedCertificate();
    void showFailedCheckAlert();
    std::vector<uint8_t> m_offeredPin;
    std::vector<uint8_t> m_pinBeforeEdit;
    bool m_bPinChanged = false;

    void setSaveEnabled(bool enabled);
    // Ends the form's part in a check under way: a result arriving later is dropped.
    void detachFromCheck();
    // The account outlives the form in the account list: it lets go of the form's controls, so
    // that a later edit reads none of them.
    void releaseControls();

    Ref<StorageService> m_pServiceAccount;
    bool m_bNewAccount = false;
    Ref<UIActivityIndicatorView> m_activityWheel;
    bool m_bChecking = false;
    bool m_bObserving = false;
    // Raised by each check; a result carries the number it was started with.
    uint64_t m_checkNumber = 0;
    // The target the account reports the check's result to (it holds it weakly).
    Ref<Object> m_pendingCheck;
    std::vector<Ref<UITextField>> m_textFields;
};

}  // namespace tsr
