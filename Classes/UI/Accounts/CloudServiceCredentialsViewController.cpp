/*
 * Shows a storage account's fields as a grouped table, lets the person edit them and has the
 * account check the credentials before saving. The account describes groups and fields; each row's
 * control is wrapped and registered with it by index path until releaseControls() takes it back.
 * setServiceAccount() has to run before the table asks for rows. Save validates, then starts a
 * numbered check whose result arrives through a callback; success stores and closes, failure
 * offers to trust a refused certificate or to save regardless. Every way of ending a check goes
 * through detachFromCheck(), which makes late results harmless.
 */
#include "Classes/UI/Accounts/CloudServiceCredentialsViewController.h"

#include <cmath>

#include "Classes/UI/Tinting.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "CloudSDK/Services/CloudServiceAccountManager.h"
#include "platform/foundation/Number.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIViewController.h"
#include "webdav/WebDAVService.h"

namespace tsr {

namespace {

Ref<String> accountFormText(const char16_t* key) {
    return CloudRirizoReruzu::LocalizeString(String::literal(key).get(), nullptr);
}

// What a field's value shows as text: a string as it is, a number in its decimal digits.
Ref<String> accountFormValueText(Object* value) {
    // Both a missing value and the Null object give nullptr, which newTextFieldForCell() turns
    // into an empty field.
    if (!value || value == Null::null()) return nullptr;
    if (auto* text = cast<String>(value)) return String::create(text->view());
    return value->description();
}

// Only a Number can switch a row on; a missing value or a string, even one reading "1", counts as
// off.
bool accountFormValueIsOn(Object* value) {
    if (auto* number = cast<Number>(value)) return number->boolValue();
    return false;
}

// The form a check's result is for, with the number of the check, so that a result arriving
// after Cancel (or after a newer check) finds nothing to act on.
struct AccountFormCheck : Object {
    WeakRef<CloudServiceCredentialsViewController> form;
    uint64_t number = 0;
};

}  // namespace

// --- the row ---

void CustomCell::layoutSubviews() {
    // The base class lays the row out first and the frames below then replace its placement; in
    // the other order they would be overwritten.
    UITableViewCell::layoutSubviews();
    // The label sits above the control and both leave 40 points of the width free: a content view
    // 320 wide gives 280.
    const double width = std::trunc(contentView()->bounds().size.width - 40);
    textLabel()->setFrame({10, 8, width, 35});
    if (UIView* control = accessoryView()) control->setFrame({20, 40, width, 35});
}

// --- the controls as the account sees them ---

CloudServiceFormControl::CloudServiceFormControl(Ref<UIControl> control) : m_control(std::move(control)) {}

// The kind follows from the wrapped control's actual class, so the account can handle its fields
// without knowing the interface classes.
CloudFormControl::Kind CloudServiceFormControl::controlKind() const {
    if (cast<UITextField>(m_control.get())) return Kind::Text;
    if (cast<UISwitch>(m_control.get())) return Kind::Switch;
    return Kind::Other;
}

// nullptr means that this is no text field or that it has no text object, which is different from
// an empty string.
Ref<String> CloudServiceFormControl::text() const {
    auto* field = cast<UITextField>(m_control.get());
    return field && field->text() ? String::create(field->text()->view()) : nullptr;
}

// Null clears the field; on a control that is not a text field the call does nothing.
void CloudServiceFormControl::setText(const String* text) {
    if (auto* field = cast<UITextField>(m_control.get()))
        field->setText(text ? String::create(text->view()) : String::literal(u""));
}

bool CloudServiceFormControl::isOn() const {
    auto* control = cast<UISwitch>(m_control.get());
    return control && control->isOn();
}

void CloudServiceFormControl::addValueChangedHandler(std::function<void(CloudFormControl*)> handler) {
    // The wrapper owns the control and the control stores this closure, so a strong reference back
    // to the wrapper would be a cycle.
    WeakRef<CloudServiceFormControl> self(this);
    m_control->addTarget(
        [self, handler](UIControl*, UIEvent*) {
            if (Ref<CloudServiceFormControl> alive = self.lock()) handler(alive.get());
        },
        UIControlEventValueChanged | UIControlEventEditingChanged);
}

// --- the form ---

// The bar takes a screen's buttons when the screen is pushed, before its view loads: they are
// made here rather than when the view loads.
CloudServiceCredentialsViewController::CloudServiceCredentialsViewController(UITableView::Style)
    : UITableViewController(UITableView::StyleGrouped) {
    // The items belong to this screen's navigation item, so they never outlive it.
    navigationItem()->setRightBarButtonItem(
        make<UIBarButtonItem>(accountFormText(u"Save"), UIBarButtonItem::StyleDone, [this] { save(); }));
    navigationItem()->setLeftBarButtonItem(
        make<UIBarButtonItem>(accountFormText(u"Cancel"), UIBarButtonItem::StylePlain, [this] { cancel(); }));
}

CloudServiceCredentialsViewController::~CloudServiceCredentialsViewController() {
    // This covers a form destroyed while still registered; normally viewDidDisappear() has already
    // cleared the flag.
    if (m_bObserving) CloudServiceSDK::sharedManager()->releaseKVOForServiceTypesChange(this);
    releaseControls();
}

void CloudServiceCredentialsViewController::releaseControls() {
    // The fields may be held elsewhere for longer than the form, so their pointer back to it is
    // cleared. This comes before the account test because it is needed without an account too.
    for (const Ref<UITextField>& field : m_textFields) field->setDelegate(nullptr);
    if (!m_pServiceAccount) return;
    // Every position is cleared, including rows never shown. Closing the form and then destroying
    // it runs this twice, and the second pass finds nothing left to clear.
    for (int32_t group = 0; group < m_pServiceAccount->groupCount(); ++group)
        for (int32_t row = 0; row < m_pServiceAccount->fieldCountForGroup(group); ++row)
            m_pServiceAccount->setUIControlForIndexPath({group, row}, nullptr);
}

void CloudServiceCredentialsViewController::setServiceAccount(StorageService* account, bool newAccount) {
    // The flag decides what Cancel does later: a new account is deleted, an existing one gets
    // cancelAccountEdit() to match the startAccountEdit() here.
    m_pServiceAccount = Ref<StorageService>(account);
    m_bNewAccount = newAccount;
    if (m_pServiceAccount) m_pServiceAccount->startAccountEdit();
}

void CloudServiceCredentialsViewController::viewDidLoad() {
    UITableViewController::viewDidLoad();
    ext::UIView::setModernTintColor(view(), Ref<UIColor>(ext::UIColor::defaultTintColor()));
}

void CloudServiceCredentialsViewController::viewWillAppear(bool animated) {
    UITableViewController::viewWillAppear(animated);
    // The flag keeps register and release in pairs, even if the form appears twice without
    // disappearing in between.
    if (!m_bObserving) CloudServiceSDK::sharedManager()->registerKVOForServiceTypesChange(this);
    m_bObserving = true;
    // Back from a screen a check pushed (the subdomain choice) without choosing: that check can
    // no longer end, so the form lets go of it and may start another.
    if (m_bChecking) detachFromCheck();
    setSaveEnabled(true);
    hideActivityWheel();
}

void CloudServiceCredentialsViewController::viewDidDisappear(bool animated) {
    if (m_bObserving) CloudServiceSDK::sharedManager()->releaseKVOForServiceTypesChange(this);
    m_bObserving = false;
    UITableViewController::viewDidDisappear(animated);
}

void CloudServiceCredentialsViewController::observeValueForKeyPath() {
    // When the last service type goes, the account being edited has no service to belong to, so
    // the form closes.
    if (CloudServiceSDK::sharedManager()->serviceTypesCount() == 0) popToParentViewController();
}

void CloudServiceCredentialsViewController::popToParentViewController() {
    // The check is let go before the stack drops the form, so a result still on its way is
    // ignored.
    detachFromCheck();
    if (UINavigationController* stack = navigationController()) stack->popToRootViewControllerAnimated(true);
}

void CloudServiceCredentialsViewController::setSaveEnabled(bool enabled) {
    if (UIBarButtonItem* button = navigationItem()->rightBarButtonItem()) button->setEnabled(enabled);
}

// --- rows ---

int32_t CloudServiceCredentialsViewController::numberOfSectionsInTableView(UITableView*) {
    // Sections are the account's groups and rows its fields; without an account the table is
    // empty.
    return m_pServiceAccount ? m_pServiceAccount->groupCount() : 0;
}

int32_t CloudServiceCredentialsViewController::tableViewNumberOfRowsInSection(UITableView*, int32_t section) {
    return m_pServiceAccount ? m_pServiceAccount->fieldCountForGroup(section) : 0;
}

Ref<UITextField> CloudServiceCredentialsViewController::newTextFieldForCell(UITableViewCell* cell,
                                                                            const String* value) {
    const double width = cell->contentView()->bounds().size.width - 40;
    Ref<UITextField> field = make<UITextField>();
    field->setFrame({10, 40, width, 35});
    field->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    // A null value becomes empty text, and other text is copied so that the field does not share
    // the account's string object.
    field->setText(value ? String::create(value->view()) : String::literal(u""));
    field->traits().autocapitalizationType = UITextInputTraits::Autocapitalization::None;
    field->traits().autocorrectionType = UITextInputTraits::Autocorrection::No;
    field->traits().returnKeyType = UITextInputTraits::ReturnKey::Done;
    field->setClearButtonMode(UITextField::ViewMode::WhileEditing);
    return field;
}

Ref<UITableViewCell> CloudServiceCredentialsViewController::tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                                           UIIndexPath indexPath) {
    const CloudIndexPath position{indexPath.section, indexPath.row};
    CloudServicePropertyField* field = m_pServiceAccount ? m_pServiceAccount->fieldAtIndexPath(position) : nullptr;
    // The label serves as reuse identifier, so a dequeued row comes back with the control made for
    // a field of that label. One identifier for all rows would hand one field's control to
    // another.
    const Ref<String> identifier = field && field->label() ? String::create(field->label()->view())
                                                           : String::literal(u"CloudServiceCredentialsCell");
    Ref<UITableViewCell> cell = tableView->dequeueReusableCellWithIdentifier(identifier.get());
    const bool isNew = !cell;
    if (isNew) {
        cell = make<CustomCell>(UITableViewCell::CellStyleDefault, identifier);
        cell->setFrame({0, 0, tableView->bounds().size.width, kRowHeight});
    }
    cell->setSelectionStyle(UITableViewCell::SelectionStyleNone);
    // A position the account does not know still gets a cell, only blank.
    if (!field) return cell;
    const Ref<Object> value = m_pServiceAccount->valueAtIndexPath(position);
    const PropertyFieldType kind = field->propertyFieldType();
    switch (kind) {
        case PropertyFieldText:
        case PropertyFieldReadOnly:
        case PropertyFieldNumber:
        case PropertyFieldSecure: {
            cell->setText(String::create(field->label()->view()));
            if (!isNew) break;  // a reused row keeps its field, still registered, with what was typed
            Ref<UITextField> text = newTextFieldForCell(cell.get(), accountFormValueText(value.get()).get());
            // The tag carries the field type to textFieldShouldBeginEditing(), which has nothing
            // but the field to go by.
            text->setTag(kind);
            if (kind == PropertyFieldReadOnly) {
                // Only read-only fields get the form as delegate, as only they need their editing
                // refused.
                text->setDelegate(this);
                text->setTextColor(tsr::UIColor::colorWithWhite(0.5, 1));
            }
            // The local reference to the wrapper ends with this statement, so from here on it is
            // the account's registration that has to keep it.
            m_pServiceAccount->setUIControlForIndexPath(position, make<CloudServiceFormControl>(text).get());
            text->setPlaceholder(field->placeholder() ? String::create(field->placeholder()->view()) : nullptr);
            text->setSecureTextEntry(kind == PropertyFieldSecure);
            cell->contentView()->addSubview(text);
            // The list is what hideKeyboard() and releaseControls() walk. Reused rows have left
            // the case earlier, so no field is entered twice.
            m_textFields.push_back(text);
            break;
        }
        case PropertyFieldSwitch: {
            cell->setText(String::create(field->label()->view()));
            // A switch toggled before its row scrolled away keeps its state in the new switch.
            bool on = accountFormValueIsOn(value.get());
            if (Ref<CloudFormControl> before = m_pServiceAccount->UIControlForIndexPath(position))
                if (before->controlKind() == CloudFormControl::Kind::Switch) on = before->isOn();
            // Unlike a text field, the switch is made anew each time, for reused rows as well. It
            // replaces both the registered wrapper and the accessory view, so the old state must
            // be read first.
            Ref<UISwitch> control = make<UISwitch>(Rect{10, 40, 95, 35});
            m_pServiceAccount->setUIControlForIndexPath(position, make<CloudServiceFormControl>(control).get());
            control->setOn(on);
            cell->setAccessoryView(control);
            break;
        }
    }
    return cell;
}

bool CloudServiceCredentialsViewController::textFieldShouldBeginEditing(UITextField* field) {
    // Refusing to begin keeps the keyboard away from read-only fields, while their text stays
    // visible.
    return !field || field->tag() != PropertyFieldReadOnly;
}

// --- save, check and cancel ---

void CloudServiceCredentialsViewController::hideKeyboard() {
    for (const Ref<UITextField>& field : m_textFields)
        if (field->isFirstResponder()) field->resignFirstResponder();
}

void CloudServiceCredentialsViewController::save() {
    // A second Save during a check is ignored, so there is never more than one check under way.
    if (!m_pServiceAccount || m_bChecking) return;
    hideKeyboard();
    // A non-null result is the message to show. Nothing has been disabled or started yet, so the
    // form stays ready for editing.
    if (const Ref<String> problem = m_pServiceAccount->validateAccount()) {
        UIAlertView::alertWithTitle(accountFormText(u"INVALID_DETAILS"), problem, nullptr, accountFormText(u"OK"),
                                    nullptr)
            ->show();
        return;
    }
    setSaveEnabled(false);
    showActivityWheel();
    // Flag, number and pending check are all in place before the account is called, because a
    // result delivered during that very call must already pass the tests in the callback.
    m_bChecking = true;
    // The result's target lives only as long as the check: the account holds it weakly, and so
    // it goes with the form's detaching.
    Ref<AccountFormCheck> check = make<AccountFormCheck>();
    check->form = WeakRef<CloudServiceCredentialsViewController>(this);
    check->number = ++m_checkNumber;
    // The form holds the strong reference to the check, and the check points back only weakly, so
    // neither keeps the other alive in a cycle.
    m_pendingCheck = check;
    m_pServiceAccount->checkCredentialsIfRequiredWithResultCallback(
        check.get(),
        [](Object* target, Object* error) {
            auto* pending = static_cast<AccountFormCheck*>(target);
            Ref<CloudServiceCredentialsViewController> form = pending->form.lock();
            // A result counts only if the form still exists, a check is running and the number is
            // the latest. If check 4 is cancelled, detaching raises the counter to 5, the next
            // Save makes it 6, and a late result carrying 4 is dropped.
            if (!form || !form->m_bChecking || form->m_checkNumber != pending->number) return;
            form->checkCredentialsCallback(error);
        },
        this);
}

void CloudServiceCredentialsViewController::detachFromCheck() {
    m_bChecking = false;
    m_pendingCheck = nullptr;
    // Raising the number as well as clearing the flag matters when a new check starts soon after:
    // the flag is then true again and only the number tells the old result apart.
    ++m_checkNumber;
    if (m_pServiceAccount) {
        m_pServiceAccount->setAuthenticateDelegate(nullptr, nullptr);
        m_pServiceAccount->setErrorDelegate(nullptr, nullptr);
        // The account held the form as the screen of its check.
        if (m_pServiceAccount->viewController() == this) m_pServiceAccount->setViewController(nullptr);
    }
}

void CloudServiceCredentialsViewController::checkCredentialsCallback(Object* error) {
    // Detaching drops references and success pops the form off the stack, either of which could
    // free it in the middle of this method.
    Ref<CloudServiceCredentialsViewController> keep(this);
    // Detaching comes before the outcome is handled, so m_bChecking is already false when an
    // alert's answer calls save() again.
    detachFromCheck();
    // A null error means that the credentials were accepted.
    if (!error) authenticationSucceeded(m_pServiceAccount.get());
    else authenticationFailed(nullptr, m_pServiceAccount.get());
}

void CloudServiceCredentialsViewController::authenticationSucceeded(StorageService*) {
    setSaveEnabled(true);
    hideActivityWheel();
    saveServiceAndClose();
}

void CloudServiceCredentialsViewController::authenticationFailed(Object*, StorageService*) {
    setSaveEnabled(true);
    hideActivityWheel();
    // One alert at a time: the plain failure message appears only if there is no certificate to
    // offer.
    if (!offerRefusedCertificate()) showFailedCheckAlert();
}

void CloudServiceCredentialsViewController::showFailedCheckAlert() {
    Ref<MutableArray> others = MutableArray::create();
    others->addObject(accountFormText(u"Edit"));
    Ref<UIAlertView> alert = UIAlertView::alertWithTitle(accountFormText(u"CREDENTIALS_FAILED"),
                                                         accountFormText(u"PROBLEM_CONNECTING_EDIT_OR_SAVE"), this,
                                                         accountFormText(u"Save"), others.get());
    alert->setTag(kFailedCheckAlertTag);
    alert->show();
}

void CloudServiceCredentialsViewController::alertView(UIAlertView* alert, int32_t buttonIndex) {
    // Index 0 is Save, which stores the account although its check failed. Edit needs no code,
    // since the form is still open behind the alert.
    if (alert && alert->tag() == kFailedCheckAlertTag && buttonIndex == 0) saveServiceAndClose();
    // A refused server certificate offered for pinning.
    if (alert && alert->tag() == kUntrustedCertificateAlertTag) {
        auto* account = cast<WebDAVService>(m_pServiceAccount.get());
        // Here index 1 is Trust. Any other answer, or an account that is not WebDAV, leads on to
        // the ordinary failure alert, so the person can still choose between editing and saving.
        if (!account || buttonIndex != 1) {
            showFailedCheckAlert();
            return;
        }
        // Only the first change remembers the earlier pin. If the pin was A and the person trusts
        // B and then C, Cancel has to bring back A, not B.
        if (!m_bPinChanged) m_pinBeforeEdit = account->pinnedCertificateSHA256();
        m_bPinChanged = true;
        account->setPinnedCertificateSHA256(m_offeredPin);
        // The whole save runs again, validation included, so the new pin is put to the test by a
        // fresh check before anything is stored.
        save();
    }
}

bool CloudServiceCredentialsViewController::offerRefusedCertificate() {
    auto* account = cast<WebDAVService>(m_pServiceAccount.get());
    if (!account) return false;
    const std::vector<uint8_t> refused = account->refusedCertificateSHA256();
    // Pinning again what was refused under its pin would only refuse it again.
    if (refused.empty() || refused == account->pinnedCertificateSHA256()) return false;
    // The alert is answered later, so the fingerprint shown is kept; the pin set then is the one
    // the person saw.
    m_offeredPin = refused;
    Ref<MutableArray> others = MutableArray::create();
    others->addObject(accountFormText(u"Trust"));
    Ref<UIAlertView> alert =
        UIAlertView::alertWithTitle(accountFormText(u"UNTRUSTED_CERTIFICATE"),
                                    CloudRirizoReruzu::Replace(accountFormText(u"UNTRUSTED_CERTIFICATE_X"), u"{0}"_s,
                                                               fingerprintText(refused), false),
                                    this, accountFormText(u"Cancel"), others.get());
    alert->setTag(kUntrustedCertificateAlertTag);
    alert->show();
    return true;
}

// Each byte becomes two hexadecimal digits, high half first, with colons between: the bytes 10 and
// 255 give "0A:FF". The 32 bytes of a SHA-256 make 64 digits and 31 colons, 95 characters. An
// empty vector gives an empty string.
Ref<String> CloudServiceCredentialsViewController::fingerprintText(const std::vector<uint8_t>& fingerprint) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const uint8_t byte : fingerprint) {
        if (!text.empty()) text += ':';
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return String::fromUTF8(text);
}

void CloudServiceCredentialsViewController::saveServiceAndClose() {
    // The account is saved while the form's controls are still registered with it;
    // releaseControls() takes them away afterwards.
    if (m_pServiceAccount) m_pServiceAccount->saveAccountData();
    // Once stored, the account is no longer new, so a later cancel() would not delete it.
    m_bNewAccount = false;
    releaseControls();
    if (UINavigationController* stack = navigationController()) stack->popToRootViewControllerAnimated(true);
}

void CloudServiceCredentialsViewController::cancel() {
    // Popping the stack below may drop the last reference to the form while this method is still
    // running.
    Ref<CloudServiceCredentialsViewController> keep(this);
    detachFromCheck();
    hideActivityWheel();
    if (m_pServiceAccount) {
        // A new account already exists with the account manager while it is being edited, so
        // giving up means deleting it; for an existing one only the edit is undone.
        if (m_bNewAccount) CloudServiceAccountManager::sharedManager()->deleteAccount(m_pServiceAccount.get());
        else m_pServiceAccount->cancelAccountEdit();
        // Trust writes the pin straight to the account before any saving, so it is put back here.
        // A new account has just been deleted and needs no restoring.
        if (auto* account = cast<WebDAVService>(m_pServiceAccount.get()); account && m_bPinChanged && !m_bNewAccount)
            account->setPinnedCertificateSHA256(m_pinBeforeEdit);
    }
    releaseControls();
    if (UINavigationController* stack = navigationController()) stack->popToRootViewControllerAnimated(true);
}

// --- the wheel ---

void CloudServiceCredentialsViewController::showActivityWheel() {
    // One wheel at most: a second one would replace the member and leave the first on screen with
    // nothing to remove it.
    if (m_activityWheel) return;
    const Rect bounds = view()->bounds();
    m_activityWheel = make<UIActivityIndicatorView>(UIActivityIndicatorView::Style::WhiteLarge);
    // Half of the 48-point side is taken from the middle, so in a view 320 wide the wheel starts
    // at x = 136.
    m_activityWheel->setFrame({bounds.size.width / 2 - 24, bounds.size.height / 2 - 24, 48, 48});
    if (IsIOS7OrLater()) m_activityWheel->setTintColor(tsr::UIColor::colorWithWhite(1.0 / 3, 1));
    // With all four margins flexible the wheel stays centred when the view changes size, for
    // instance on rotation.
    m_activityWheel->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                                         UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
    m_activityWheel->setTag(kActivityWheelTag);
    view()->addSubview(m_activityWheel);
    m_activityWheel->startAnimating();
}

void CloudServiceCredentialsViewController::hideActivityWheel() {
    // viewWillAppear() and cancel() call this without knowing whether a wheel is up, so having
    // none is an ordinary case.
    if (!m_activityWheel) return;
    m_activityWheel->stopAnimating();
    m_activityWheel->removeFromSuperview();
    m_activityWheel = nullptr;
}

}  // namespace tsr
