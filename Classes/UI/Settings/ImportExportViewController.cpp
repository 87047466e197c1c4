/*
 * Builds the settings table from what the build and the policy allow, and passes changes to the
 * application object, which holds the settings. Hidden sections shift the numbering, so a table
 * section goes through sectionKind before its rows are counted, filled or opened. Filling a cell
 * reads the stored value into a switch or segment control, and that control's handler writes it
 * back. The four separators are also kept as fields, loaded in loadView. Sharing is more than a
 * stored value: the constructor, the switch and a policy change each start or stop the services,
 * and the destructor stops them.
 */
#include "Classes/UI/Settings/ImportExportViewController.h"

#include <cmath>
#include <cstdio>

#include "Classes/BuildConfiguration.h"
#include "Classes/Management/MobileIronHelper.h"
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/FileBrowser/RootViewController.h"
#include "Classes/UI/GenericChooserViewController.h"
#include "Classes/UI/Settings/BundledDocumentPages.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ViewFactories.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/text/TextFont.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIGeometry.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"

namespace tsr {

namespace {

// The sections in their order; the index is the kind.
enum SettingsSectionKind : int {
    // The values are used as indexes into kSettingsSectionKeys, so a new section goes at the same
    // place in both lists.
    kSectionSharing,
    kSectionSleep,
    kSectionSecurity,
    kSectionViewing,
    kSectionRegional,
    kSectionNewDocuments,
    kSectionNewSpreadsheets,
    kSectionNewPresentations,
    kSectionSaving,
    kSectionPrivacy,
    kSectionLegal,
    // Has to stay last: it gives the number of sections and sizes the key table.
    kSettingsSectionCount
};

// Because the size is fixed by the count, a string too many does not compile, but one too few
// leaves a null key at the end. The translated titles also have to differ from each other, as
// sectionKind finds a section by its title and the first match wins.
constexpr const char16_t* kSettingsSectionKeys[kSettingsSectionCount] = {
    u"Sharing",
    u"Sleep Options",
    u"Security Options",
    u"Viewing Options",
    u"Regional Options",
    u"Options for New Documents",
    u"Options for New Spreadsheets",
    u"Options for New Presentations",
    u"Saving Options",
    u"Privacy Options",
    u"Legal",
};

Ref<String> settingsText(const char16_t* key) { return LocalizedText(String::literal(key).get()); }

RozadeDirudAzaRazuzedi* settingsApplication() { return RozadeDirudAzaRazuzedi::shared(); }

// Support is a matter of the platform, permission a matter of policy. Permission can change while
// the page exists, so the answer is asked for each time and not stored.
bool sharingAvailableAndAllowed() { return WifiSharingSupported() && IsFeatureAllowed(kFeatureWifiSharing); }

bool settingsSectionShown(int kind) {
    switch (kind) {
        case kSectionSharing: return sharingAvailableAndAllowed();
        case kSectionSecurity: return PasscodeLockSupported();
        case kSectionRegional: return RegionalOptionsEnabled();
        case kSectionNewDocuments:
        case kSectionNewSpreadsheets:
        case kSectionNewPresentations:
        case kSectionSaving: return EditingEnabled();
        // Without a single legal page the section is left out, so no header stands over zero rows.
        case kSectionLegal: return HasLicenseAgreementPage() || HasPrivacyPolicyPage() || HasOpenSourceStatementPage();
        // Sleep, viewing and privacy have no condition of their own.
        default: return true;
    }
}

Ref<String> separatorText(char16_t separator) { return String::create(std::u16string(1, separator)); }

}  // namespace

ImportExportViewController::ImportExportViewController() {
    const double width = UIScreen::mainScreen()->applicationFrame().size.width;
    m_ipAddress = make<UILabel>();
    m_ipAddress->setFrame(RectMake(0, 0, width - 80, 60));
    m_ipAddress->setNumberOfLines(3);
    m_ipAddress->setFont(text::TextFont::fontWithName(u"Helvetica", 14));
    m_ipAddress->setShadowColor(UIColor::whiteColor());
    m_ipAddress->setShadowOffset({1, 1});
    m_ipAddress->setBackgroundColor(UIColor::clearColor());
    m_ipAddress->setTextAlignment(UILabel::TextAlignment::Center);
    RozadeDirudAzaRazuzedi* application = settingsApplication();
    const bool stored = application && application->getSharingEnabled();
    // Runs before the switch exists, which is why setSharing tests m_sharingControl for null. What
    // matters here is m_sharing, which decides how the new switch is set.
    setSharing(stored);
    m_sharingControl = makeSwitch(&ImportExportViewController::sharingChanged);
    // A start that failed (the port taken, no sign-in for the network) never shows as running.
    m_sharingControl->setOn(stored && (m_sharing || !sharingAvailableAndAllowed()));
    m_bWifiAlertActive = false;
    // Read before the observer is added, so its first report has a value to be compared with.
    m_lastFileSharingPolicy = MobileIronHelper::defaultInstance()->fileSharingPolicyEnabled();
    m_policyToken = MobileIronHelper::defaultInstance()->addFileSharingPolicyObserver([this](bool enabled) {
        // A report that repeats the known value is dropped, so it neither restarts the services
        // nor reloads the table.
        if (enabled == m_lastFileSharingPolicy) return;
        m_lastFileSharingPolicy = enabled;
        fileSharingPolicyChanged(enabled);
    });
}

ImportExportViewController::~ImportExportViewController() {
    // The observers hold the page by a bare pointer, so they are removed before anything else is
    // taken down.
    MobileIronHelper::defaultInstance()->removeFileSharingPolicyObserver(m_policyToken);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // These observers are added only when needed, and a token of zero means that one was not
    // added.
    for (const uint64_t token : {m_passcodeCancelledToken, m_passcodePromptToken, m_backgroundToken, m_activeToken})
        if (token) center.removeObserver(token);
    // The listening thread serves through this page: it must be over before the page goes.
    stopServices();
    *m_alive = false;
}

namespace {
Ref<ImportExportViewController>& sharedSettingsPageSlot() {
    // The slot is allocated and not deleted, so no static destructor tears the page down at exit,
    // when the notification centre and other singletons it uses might already be gone. The page
    // ends through releaseSharedPage instead.
    static Ref<ImportExportViewController>* slot = new Ref<ImportExportViewController>();
    return *slot;
}
}  // namespace

ImportExportViewController* ImportExportViewController::sharedPage() { return sharedSettingsPageSlot().get(); }

// The browser matters only on the call that makes the page; later calls return the existing page
// and ignore the argument.
ImportExportViewController* ImportExportViewController::makeSharedPageIfNeeded(RootViewController* browser) {
    Ref<ImportExportViewController>& slot = sharedSettingsPageSlot();
    if (!slot) {
        slot = make<ImportExportViewController>();
        slot->setRootViewController(browser);
    }
    return slot.get();
}

// Gives up only the slot's reference: the page lives on while something else, such as a navigation
// controller, still holds it. The next makeSharedPageIfNeeded makes a new one.
void ImportExportViewController::releaseSharedPage() { sharedSettingsPageSlot() = nullptr; }

// The handler is a member pointer, so one lambda serves all the switches. It holds the page by a
// bare pointer, so a switch must not report a change after the page has gone.
Ref<UISwitch> ImportExportViewController::makeSwitch(void (ImportExportViewController::*handler)()) {
    Ref<UISwitch> control = make<UISwitch>();
    control->addTarget([this, handler](UIControl*, UIEvent*) { (this->*handler)(); }, UIControlEventValueChanged);
    return control;
}

void ImportExportViewController::setupSectionHeaders() {
    // The list is built once and kept. fileSharingPolicyChanged sets it to null to have it built
    // again; until then a change in what settingsSectionShown answers has no effect on the table.
    if (m_sectionHeaders) return;
    m_sectionHeaders = MutableArray::create();
    for (int kind = 0; kind < kSettingsSectionCount; ++kind)
        if (settingsSectionShown(kind)) m_sectionHeaders->addObject(settingsText(kSettingsSectionKeys[kind]));
}

// Turns a position in the table into a kind by way of the section's title. With sharing and
// passcode lock both hidden, section 1 is "Viewing Options" and gives kSectionViewing, which is 3.
// A position out of range, or a title that matches none, gives -1, which callers treat as no
// section.
int ImportExportViewController::sectionKind(int32_t section) {
    setupSectionHeaders();
    // The test for a negative number comes first, because the cast would turn it into a very large
    // one.
    if (section < 0 || static_cast<uint32_t>(section) >= m_sectionHeaders->count()) return -1;
    auto* title = cast<String>(m_sectionHeaders->objectAtIndex(static_cast<uint32_t>(section)));
    for (int kind = 0; kind < kSettingsSectionCount; ++kind)
        if (RirizoReruzu::MatchString(title, settingsText(kSettingsSectionKeys[kind]).get())) return kind;
    return -1;
}

// Brings services, switch and m_sharing into step without writing the stored setting itself. A
// request to share that policy or platform forbids takes the same path as turning sharing off.
void ImportExportViewController::setSharing(bool sharing) {
    if (sharing && sharingAvailableAndAllowed()) {
        // Gives no result to test: m_servicesRunning tells whether the start succeeded. On a
        // refusal m_sharing is left as it was, and the constructor reads it to set the switch.
        startServices();
        // A start refused (the port taken, no sign-in for the network) has turned the switch off.
        if (!m_servicesRunning) return;
        if (m_sharingControl) m_sharingControl->setOn(true);
        m_sharing = true;
    } else {
        stopServices();
        if (m_sharingControl) m_sharingControl->setOn(false);
        m_sharing = false;
    }
}

void ImportExportViewController::setLabelText(const String* text) {
    m_ipAddress->setText(text ? Ref<String>(String::create(text->view())) : String::literal(u""));
}

void ImportExportViewController::loadView() {
    Ref<tsr::UIView> root = make<tsr::UIView>(UIScreen::mainScreen()->applicationFrame());
    root->setAutoresizesSubviews(true);
    root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setView(root);
    m_myTableView = ext::UITableView::tableWithFrame(root->bounds(), UITableView::StyleGrouped);
    m_myTableView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    m_myTableView->setDataSource(this);
    m_myTableView->setDelegate(this);
    root->addSubview(m_myTableView);
    // The separators have to be in the fields before the table asks for its cells, as the regional
    // rows and their choosers read the fields, not the application.
    if (RozadeDirudAzaRazuzedi* application = settingsApplication())
        application->getLocalSettings(&cDateSeparator, &cDecimalSeparator, &cListSeparator, &cThousandSeparator);
    // Here and below, the token test keeps a second loading of the view from adding the same
    // observer twice, which would run its handler twice for each notification.
    if (!m_passcodeCancelledToken)
        m_passcodeCancelledToken = NotificationCenter::defaultCenter().addObserver(
            String::literal(u"passcode_setting_cancelled").get(),
            [this](const String*, const Dictionary*) { passcodeSettingCancelled(); });
    NotificationCenter& center = NotificationCenter::defaultCenter();
    if (!m_backgroundToken)
        m_backgroundToken =
            center.addObserver(String::literal(UIApplicationDidEnterBackgroundNotification).get(),
                               [this](const String*, const Dictionary*) { applicationDidEnterBackground(); });
    if (!m_activeToken)
        m_activeToken = center.addObserver(String::literal(UIApplicationDidBecomeActiveNotification).get(),
                                           [this](const String*, const Dictionary*) { applicationDidBecomeActive(); });
    m_myTableView->setTableFooterView(settingsTableFooter());
}

Ref<UIView> ImportExportViewController::settingsTableFooter() {
    UIViewController* parent = parentViewController();
    // The parent's width is used only if its view is already loaded; otherwise the screen's frame
    // stands in. A width of 320 gives a footer 280 wide.
    const double width = parent && parent->isViewLoaded() ? parent->view()->frame().size.width
                                                          : UIScreen::mainScreen()->applicationFrame().size.width;
    Ref<tsr::UIView> footer = make<tsr::UIView>(RectMake(10, 0, width - 40, 30));
    footer->setBackgroundColor(UIColor::clearColor());
    Ref<UILabel> label = make<UILabel>();
    label->setFrame(RectMake(0, 0, width - 40, 30));
    const Ref<String> name = LocalizedText(String::literal(u"APP_NAME").get());
    const Ref<String> version = AppVersion();
    const Ref<String> second = SettingsFooterText();
    // The label has two lines: name, space and version, then the footer text. A missing piece is
    // left empty, but the space and the line break are still added, so the second line keeps its
    // place.
    std::u16string text(name ? name->view() : std::u16string_view());
    text += u' ';
    if (version) text += version->view();
    text += u'\n';
    if (second) text += second->view();
    label->setText(String::create(std::move(text)));
    label->setNumberOfLines(2);
    label->setFont(text::TextFont::fontWithName(u"ArialMT", 11));
    label->setTextAlignment(UILabel::TextAlignment::Center);
    label->setBackgroundColor(UIColor::clearColor());
    footer->addSubview(label);
    return footer;
}

void ImportExportViewController::viewDidAppear(bool animated) {
    DarkTintedViewController::viewDidAppear(animated);
    // With sharing on, returning to the page asks for its rows and footers again; with it off, the
    // table stays as it was.
    if (m_sharingControl->isOn()) m_myTableView->reloadData();
}

void ImportExportViewController::didRotateFromInterfaceOrientation(UIInterfaceOrientation orientation) {
    DarkTintedViewController::didRotateFromInterfaceOrientation(orientation);
    RozadeDirudAzaRazuzedi* application = settingsApplication();
    // On a tablet a rotation ends a passcode entry in progress; on a phone the entry goes on.
    if (IsIPad() && application && application->isSettingPasscode()) application->cancelSettingPasscode(nullptr);
}

int32_t ImportExportViewController::numberOfSectionsInTableView(UITableView*) {
    setupSectionHeaders();
    return static_cast<int32_t>(m_sectionHeaders->count());
}

// The count has to use the same three conditions as setupLegalCell and openChooserForRow. Without
// a licence page, for example, two rows remain and row 0 is the privacy policy.
int32_t ImportExportViewController::legalPageCount() const {
    return (HasLicenseAgreementPage() ? 1 : 0) + (HasPrivacyPolicyPage() ? 1 : 0) +
           (HasOpenSourceStatementPage() ? 1 : 0);
}

int32_t ImportExportViewController::tableViewNumberOfRowsInSection(UITableView*, int32_t section) {
    RozadeDirudAzaRazuzedi* application = settingsApplication();
    // No application means no rows, so the cell methods can use the application without testing
    // it.
    if (!application) return 0;
    switch (sectionKind(section)) {
        case kSectionSharing:
            // Sharing off leaves only its switch. Sharing on adds the security switch, and
            // security on adds the user name and password rows, which makes four.
            if (!application->getSharingEnabled()) return 1;
            return application->getSharingSecurityEnabled() ? 4 : 2;
        // The fifth row, full screen on open, is for tablets only. It comes last in kViewingRows,
        // so leaving it out moves no other row.
        case kSectionViewing: return IsIPad() ? 5 : 4;
        case kSectionRegional: return application->getCustomiseFormatSettings() ? 5 : 1;
        case kSectionNewDocuments: return 2;
        case kSectionLegal: return legalPageCount();
        case -1: return 0;
        default: return 1;
    }
}

Ref<String> ImportExportViewController::tableViewTitleForHeaderInSection(UITableView*, int32_t section) {
    setupSectionHeaders();
    if (section < 0 || static_cast<uint32_t>(section) >= m_sectionHeaders->count()) return nullptr;
    return Ref<String>(cast<String>(m_sectionHeaders->objectAtIndex(static_cast<uint32_t>(section))));
}

double ImportExportViewController::tableViewHeightForFooterInSection(UITableView*, int32_t section) {
    // Only the Sharing section has a footer, and when shown it is always first. The 60 points
    // match the height given to the address label in the constructor.
    if (section != 0 || sectionKind(0) != kSectionSharing) return 0;
    return m_sharingControl->isOn() ? 60 : 40;
}

Ref<UIView> ImportExportViewController::tableViewViewForFooterInSection(UITableView*, int32_t section) {
    // Section 0 gets the address label even when it is not Sharing; the height of 0 answered above
    // then leaves it no room.
    return section == 0 ? Ref<UIView>(m_ipAddress) : nullptr;
}

Ref<UITableViewCell> ImportExportViewController::tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                                UIIndexPath indexPath) {
    // Numbered as though the Sharing section were always there, so that a row keeps its
    // identifier when the policy shows or hides that section.
    const int32_t numbered = indexPath.section + (sectionKind(0) == kSectionSharing ? 0 : 1);
    // Two 32-bit numbers of at most 11 characters each, the two letters and the closing zero need
    // 25, so 32 is enough.
    char identifier[32];
    std::snprintf(identifier, sizeof identifier, "s%dr%d", numbered, indexPath.row);
    const Ref<String> reuse = String::fromUTF8(identifier);
    Ref<UITableViewCell> cell = tableView ? tableView->dequeueReusableCellWithIdentifier(reuse.get()) : nullptr;
    // Stays null for a reused cell. The identifier belongs to one row, so such a cell already
    // shows the right title, and the setup methods set a title only when they are given a label.
    UILabel* title = nullptr;
    if (!cell) {
        cell = ext::UITableViewCell::cellWithStyle(UITableViewCell::CellStyleValue1, reuse.get());
        // Leaves room at the right for the switch or value: a view 320 wide gives a title 175
        // wide.
        const double width = std::floor(view()->frame().size.width - 145);
        Ref<UILabel> label = make<UILabel>();
        label->setFrame(RectMake(20, 0, width, cell->frame().size.height));
        label->setBackgroundColor(UIColor::clearColor());
        label->setFont(UIBoldSystemFont(17));
        label->setAdjustsFontSizeToFitWidth(true);
        cell->addSubview(label);
        title = label.get();
    }
    const int kind = sectionKind(indexPath.section);
    switch (kind) {
        case kSectionSharing: setupSharingCell(cell.get(), title, indexPath.row); break;
        case kSectionViewing: setupViewingOptionsCell(cell.get(), title, indexPath.row); break;
        case kSectionRegional: setupRegionalOptionsCell(cell.get(), title, indexPath.row); break;
        case kSectionNewDocuments:
        case kSectionNewSpreadsheets:
        case kSectionNewPresentations: setupNewDocumentCell(cell.get(), title, kind, indexPath.row); break;
        case kSectionLegal: setupLegalCell(cell.get(), indexPath.row); break;
        // A section that matches no kind still has to return a cell, so it gets a blank one.
        case -1: break;
        default: setupOneSwitchCell(cell.get(), title, kind); break;
    }
    return cell;
}

// The value label is found by its tag. A reused cell already has one, so only its text changes;
// adding another would draw the new value over the old.
void ImportExportViewController::setupCell(UITableViewCell* cell, const String* value) {
    auto* label = dynamic_cast<UILabel*>(cell->contentView()->viewWithTag(kValueLabelTag));
    if (label) {
        label->setText(value ? Ref<String>(String::create(value->view())) : String::literal(u""));
        return;
    }
    cell->setAccessoryType(UITableViewCell::AccessoryDisclosureIndicator);
    // A view 320 wide gives 300 here, so the label starts at 160 and is 110 wide. It ends at 270,
    // short of the disclosure arrow.
    const double width = view()->frame().size.width - 20;
    Ref<UILabel> made = make<UILabel>();
    made->setFrame(RectMake(width * 0.5 + 10, 8, width * 0.5 - 40, cell->frame().size.height - 16));
    made->setTag(kValueLabelTag);
    made->setTextAlignment(UILabel::TextAlignment::Right);
    made->setBackgroundColor(UIColor::clearColor());
    made->setTextColor(UIColor::blackColor());
    made->setText(value ? Ref<String>(String::create(value->view())) : String::literal(u""));
    cell->contentView()->addSubview(made);
}

void ImportExportViewController::setupSharingCell(UITableViewCell* cell, UILabel* title, int32_t row) {
    RozadeDirudAzaRazuzedi* application = settingsApplication();
    cell->setSelectionStyle(UITableViewCell::SelectionStyleNone);
    switch (row) {
        case 0:
            if (title) title->setText(settingsText(u"Enable file sharing"));
            // This switch needs no making here: the constructor made it, because the sharing state
            // depends on it before any row is shown.
            cell->setAccessoryView(m_sharingControl);
            break;
        case 1:
            if (title) title->setText(settingsText(u"Sharing security"));
            if (!m_securityControl) m_securityControl = makeSwitch(&ImportExportViewController::securityChanged);
            m_securityControl->setOn(application->getSharingSecurityEnabled());
            cell->setAccessoryView(m_securityControl);
            break;
        case 2:
        case 3: {
            // A reference to the member itself, so the field made below is stored in the page and
            // found again on the next pass.
            Ref<UITextField>& field = row == 2 ? m_securityUsernameControl : m_securityPasswordControl;
            if (title) title->setText(settingsText(row == 2 ? u"Username" : u"Password"));
            // The stored text is read only when the field is made. A reload in the middle of
            // typing therefore does not replace what has been typed but not yet saved.
            if (!field) {
                field = make<UITextField>();
                field->traits().autocapitalizationType = UITextInputTraits::Autocapitalization::None;
                field->traits().autocorrectionType = UITextInputTraits::Autocorrection::No;
                field->traits().returnKeyType = UITextInputTraits::ReturnKey::Done;
                // As delegate the page learns when editing ends, and textFieldDidEndEditing saves
                // the text then.
                field->setDelegate(this);
                if (row == 2) {
                    field->setClearButtonMode(UITextField::ViewMode::WhileEditing);
                    field->setText(application->getSecurityUserName() ? application->getSecurityUserName()
                                                                      : String::literal(u""));
                } else {
                    field->setSecureTextEntry(true);
                    field->setText(application->getSecurityPassword() ? application->getSecurityPassword()
                                                                      : String::literal(u""));
                }
            }
            // A cell not yet laid out by its table has no width: it will have the page's.
            double contentWidth = cell->contentView()->frame().size.width;
            if (contentWidth <= 0) contentWidth = view()->frame().size.width - 20;
            // A content width of 300 gives a third of 100: the title is 100 wide, and the field
            // starts at 112 and is 300 - 142 = 158 wide, ending at 270.
            const double third = std::floor(contentWidth / 3);
            const double height = cell->frame().size.height;
            if (title) title->setFrame(RectMake(20, 0, third, height));
            field->setFrame(RectMake(third + 12, 8, std::floor(contentWidth - (third + 42)), height - 16));
            cell->contentView()->addSubview(field);
            break;
        }
        default: break;
    }
}

void ImportExportViewController::setupOneSwitchCell(UITableViewCell* cell, UILabel* title, int kind) {
    RozadeDirudAzaRazuzedi* application = settingsApplication();
    cell->setSelectionStyle(UITableViewCell::SelectionStyleNone);
    // Points at the member that holds the switch, so the cases share the accessory line at the
    // end. It is set in each case that reaches that line, since the default returns.
    Ref<UISwitch>* control = nullptr;
    switch (kind) {
        case kSectionSleep:
            if (title) title->setText(settingsText(u"Enable sleep"));
            if (!m_sleepControl) m_sleepControl = makeSwitch(&ImportExportViewController::sleepChanged);
            // The application stores the opposite, "prevent sleep", so the value is turned round
            // here and again in sleepChanged. Auto save and usage data below work the same way;
            // changing only one side would flip the setting at each visit.
            m_sleepControl->setOn(!application->getPreventSleep());
            control = &m_sleepControl;
            break;
        case kSectionSecurity:
            if (title) title->setText(settingsText(u"PASSCODE_LOCK"));
            if (!m_passcodeControl) m_passcodeControl = makeSwitch(&ImportExportViewController::passcodeControlChanged);
            m_passcodeControl->setOn(application->isPasscoded());
            control = &m_passcodeControl;
            break;
        case kSectionSaving:
            if (title) title->setText(settingsText(u"Auto save"));
            if (!m_autoSaveControl) m_autoSaveControl = makeSwitch(&ImportExportViewController::autoSaveChanged);
            m_autoSaveControl->setOn(!application->autoSaveDisabled());
            control = &m_autoSaveControl;
            break;
        case kSectionPrivacy:
            if (title) title->setText(settingsText(u"Share usage data"));
            if (!m_analyticsOptOutControl)
                m_analyticsOptOutControl = makeSwitch(&ImportExportViewController::analyticsChanged);
            m_analyticsOptOutControl->setOn(!application->getAnalyticsDisabled());
            control = &m_analyticsOptOutControl;
            break;
        default: return;
    }
    cell->setAccessoryView(*control);
}

void ImportExportViewController::setupViewingOptionsCell(UITableViewCell* cell, UILabel* title, int32_t row) {
    RozadeDirudAzaRazuzedi* application = settingsApplication();
    // One row of the section: its text, the page's member that holds its switch, and that switch's
    // handler. A null control marks a row that opens a chooser instead.
    struct ViewingRow {
        const char16_t* key;
        Ref<UISwitch> ImportExportViewController::*control;
        void (ImportExportViewController::*handler)();
    };
    // clang-format off
    static const ViewingRow kViewingRows[] = {
        {u"Show file extensions", &ImportExportViewController::m_fileExtensionsControl,
         &ImportExportViewController::fileExtensionsChanged},
        {u"SHOW_INVISIBLE_FILES", &ImportExportViewController::m_showHiddenFilesControl,
         &ImportExportViewController::showHiddenFilesChanged},
        {u"SHOW_FILE_SIZES", &ImportExportViewController::m_showSizesControl,
         &ImportExportViewController::showSizesChanged},
        {u"Sort by", nullptr, nullptr},
        {u"Full screen on open", &ImportExportViewController::m_fullScreenControl,
         &ImportExportViewController::fullScreenChanged},
    };
    // clang-format on
    if (row < 0 || row > 4) return;
    const ViewingRow& entry = kViewingRows[row];
    if (title) title->setText(settingsText(entry.key));
    // The sort row shows the current order as text with a disclosure arrow, and leaves before the
    // switch code, which would use its null member pointer.
    if (!entry.control) {
        setupCell(cell, sortTextFromCurrentSort().get());
        return;
    }
    cell->setSelectionStyle(UITableViewCell::SelectionStyleNone);
    // Again a reference to the member, so a switch is made once and then used for each later
    // display of the row.
    Ref<UISwitch>& control = this->*entry.control;
    if (!control) control = makeSwitch(entry.handler);
    // The order has to follow kViewingRows. Row 3 has already returned above, so the last branch
    // stands for row 4 alone.
    const bool on = row == 0   ? application->getShowFileExtensions()
                    : row == 1 ? application->getShowHiddenFiles()
                    : row == 2 ? application->getShowSizes()
                               : application->getFullScreenOnLoad();
    control->setOn(on);
    cell->setAccessoryView(control);
}

void ImportExportViewController::setupRegionalOptionsCell(UITableViewCell* cell, UILabel* title, int32_t row) {
    if (row == 0) {
        if (title) title->setText(settingsText(u"Customize"));
        cell->setSelectionStyle(UITableViewCell::SelectionStyleNone);
        // While this row's switch does not exist, saveRegionalFormatSettings treats customising as
        // off.
        if (!m_customiseRegionalControl)
            m_customiseRegionalControl = makeSwitch(&ImportExportViewController::customiseRegionalChanged);
        m_customiseRegionalControl->setOn(settingsApplication()->getCustomiseFormatSettings());
        cell->setAccessoryView(m_customiseRegionalControl);
        return;
    }
    static const char16_t* const kSeparatorKeys[] = {u"Date separator", u"Decimal separator", u"List separator",
                                                     u"1000 separator"};
    if (row < 1 || row > 4) return;
    // Same order as kSeparatorKeys, one place behind the row because row 0 is the switch: row 2
    // takes index 1, the decimal separator.
    const char16_t separators[] = {cDateSeparator, cDecimalSeparator, cListSeparator, cThousandSeparator};
    if (row == 1) {
        if (title) title->setText(settingsText(kSeparatorKeys[0]));
    } else {
        cell->setText(settingsText(kSeparatorKeys[row - 1]));
    }
    setupCell(cell, separatorText(separators[row - 1]).get());
}

void ImportExportViewController::setupNewDocumentCell(UITableViewCell* cell, UILabel* title, int kind, int32_t row) {
    RozadeDirudAzaRazuzedi* application = settingsApplication();
    // Only documents have a second row, for the paper size; it is handled here so that the format
    // code below sees row 0 alone.
    if (kind == kSectionNewDocuments && row == 1) {
        if (title) title->setText(settingsText(u"Paper Size"));
        setupCell(cell, paperSizeStringFromPaperSize(application->getDefaultPaperSize()).get());
        return;
    }
    if (row != 0) return;
    cell->setSelectionStyle(UITableViewCell::SelectionStyleNone);
    if (title)
        title->setText(settingsText(kind == kSectionNewDocuments      ? u"Documents"
                                    : kind == kSectionNewSpreadsheets ? u"Spreadsheets"
                                                                      : u"Presentations"));
    // The stored code of the format written in XML selects the second segment.
    struct FormatRow {
        // One section's format choice: the two segment names, the member that holds the control,
        // its handler, the application's getter, and the code that selects the second segment.
        int kind;
        const char16_t *binary, *xml;
        Ref<UISegmentedControl> ImportExportViewController::*control;
        void (ImportExportViewController::*handler)();
        int32_t (RozadeDirudAzaRazuzedi::*stored)();
        int32_t xmlCode;
    };
    static const FormatRow kFormatRows[] = {
        {kSectionNewDocuments, u"DOC", u"DOCX", &ImportExportViewController::m_newDocFormatControl,
         &ImportExportViewController::newDocFormatChanged, &RozadeDirudAzaRazuzedi::getNewDocumentFormat, 9},
        {kSectionNewSpreadsheets, u"XLS", u"XLSX", &ImportExportViewController::m_newXLSFormatControl,
         &ImportExportViewController::newXLSFormatChanged, &RozadeDirudAzaRazuzedi::getNewSpreadsheetFormat, 11},
        {kSectionNewPresentations, u"PPT", u"PPTX", &ImportExportViewController::m_newPPTFormatControl,
         &ImportExportViewController::newPPTFormatChanged, &RozadeDirudAzaRazuzedi::getNewPresentationFormat, 10},
    };
    // A kind without an entry leaves this null, and the method ends without adding a control.
    const FormatRow* format = nullptr;
    for (const FormatRow& entry : kFormatRows)
        if (entry.kind == kind) format = &entry;
    if (!format) return;
    Ref<UISegmentedControl>* control = &(this->*format->control);
    if (!*control) *control = makeFormatControl(format->binary, format->xml, format->handler);
    const int32_t xml = format->xmlCode;
    // The getter is called through its member pointer. For documents a stored 9 selects DOCX, and
    // any other code, such as 4, selects DOC. The codes 9, 10 and 11 are those the Save As form
    // maps to docx, pptx and xlsx.
    const int32_t stored = (application->*format->stored)();
    (*control)->setSelectedSegmentIndex(stored == xml ? 1 : 0);
    (*control)->setFrame(RectMake(view()->frame().size.width - 170, 5, 140, cell->frame().size.height - 10));
    cell->contentView()->addSubview(*control);
}

void ImportExportViewController::setupLegalCell(UITableViewCell* cell, int32_t row) {
    // Holds only the pages this build has, so the row is an index into it. Without a privacy
    // policy, row 1 is the open source statement. openChooserForRow builds its list in the same
    // order; if the two differed, a row would open another row's page.
    std::vector<const char16_t*> pages;
    if (HasLicenseAgreementPage()) pages.push_back(u"End user license");
    if (HasPrivacyPolicyPage()) pages.push_back(u"Privacy policy");
    if (HasOpenSourceStatementPage()) pages.push_back(u"Open source statement");
    if (row < 0 || static_cast<size_t>(row) >= pages.size()) return;
    cell->setText(settingsText(pages[static_cast<size_t>(row)]));
    cell->setAccessoryType(UITableViewCell::AccessoryDisclosureIndicator);
}

// Returning nothing refuses the selection, so rows that hold only a switch or segment control do
// not react to a tap beside it.
std::optional<UIIndexPath> ImportExportViewController::tableViewWillSelectRowAtIndexPath(UITableView*,
                                                                                         UIIndexPath indexPath) {
    switch (sectionKind(indexPath.section)) {
        // The user name and password rows can be selected, but openChooserForRow has nothing for
        // them: the tap is just deselected again.
        case kSectionSharing: return indexPath.row >= 2 ? std::optional<UIIndexPath>(indexPath) : std::nullopt;
        case kSectionRegional: return indexPath.row >= 1 ? std::optional<UIIndexPath>(indexPath) : std::nullopt;
        case kSectionNewDocuments: return indexPath.row == 1 ? std::optional<UIIndexPath>(indexPath) : std::nullopt;
        case kSectionViewing: return indexPath.row == 3 ? std::optional<UIIndexPath>(indexPath) : std::nullopt;
        case kSectionLegal: return indexPath;
        default: return std::nullopt;
    }
}

void ImportExportViewController::tableViewDidSelectRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) {
    // Deselected before the next page opens, so the row is not still highlighted on return.
    if (tableView) tableView->deselectRowAtIndexPath(indexPath, true);
    openChooserForRow(sectionKind(indexPath.section), indexPath.row);
}

// Takes the kind, not the table section, so the rows mean the same whichever sections are hidden.
// Legal rows present a page of their own and return; the others fill a chooser that is pushed at
// the end.
void ImportExportViewController::openChooserForRow(int kind, int32_t row) {
    if (kind == kSectionLegal) {
        std::vector<void (*)(UIViewController*)> openers;
        if (HasLicenseAgreementPage()) openers.push_back(&ShowLicenseAgreementPage);
        if (HasPrivacyPolicyPage()) openers.push_back(&ShowPrivacyPolicyPage);
        if (HasOpenSourceStatementPage()) openers.push_back(&ShowOpenSourceStatementPage);
        if (row >= 0 && static_cast<size_t>(row) < openers.size()) openers[static_cast<size_t>(row)](this);
        return;
    }
    struct ChooserItem {
        const char16_t* name;
        int32_t value;
    };
    RozadeDirudAzaRazuzedi* application = settingsApplication();
    // Made before it is known whether the row has choices; for a row without any it is simply
    // released at the return below.
    Ref<GenericChooserViewController> chooser = GenericChooserViewController::controllerWithType(0);
    std::vector<ChooserItem> items;
    const char16_t* title = nullptr;
    bool localizedNames = false;
    if (kind == kSectionRegional && row >= 1 && row <= 4) {
        static const char16_t* const kTitles[] = {u"Date separator", u"Decimal separator", u"List separator",
                                                  u"1000 separator"};
        const char16_t current[] = {cDateSeparator, cDecimalSeparator, cListSeparator, cThousandSeparator};
        title = kTitles[row - 1];
        // Separators are chosen by their character code. A full stop is 0x2E both here and in the
        // item lists, so the chooser can match the current separator to its item.
        chooser->setValue(current[row - 1]);
        switch (row) {
            case 1: items = {{u"/", 0x2F}, {u"-", 0x2D}, {u".", 0x2E}}; break;
            case 2: items = {{u".", 0x2E}, {u",", 0x2C}}; break;
            case 3: items = {{u";", 0x3B}, {u",", 0x2C}}; break;
            default: items = {{u",", 0x2C}, {u".", 0x2E}, {u"'", 0x27}}; break;
        }
        // Copied into the action, which runs after this method has returned. Counting from 0, it
        // follows the order of kTitles.
        const int which = row - 1;
        chooser->setExitPageAction([this, which](GenericChooserViewController* picked) {
            if (which == 0) updateFromDateSeparatorPage(picked);
            else if (which == 1) updateFromDecimalSeparatorPage(picked);
            else if (which == 2) updateFromListSeparatorPage(picked);
            else updateFrom1000SeparatorPage(picked);
        });
    } else if (kind == kSectionViewing && row == 3) {
        title = u"File sort options";
        chooser->setValue(application->getSortType());
        items = {{u"Name", 1}, {u"Modified Time", 2}, {u"Size", 3}};
        // Sort names are words and are translated; separators are signs and are shown as they are.
        localizedNames = true;
        chooser->setExitPageAction([this](GenericChooserViewController* picked) { setSortOption(picked); });
    } else if (kind == kSectionNewDocuments && row == 1) {
        title = u"Choose paper size";
        chooser->setValue(application->getDefaultPaperSize());
        chooser->setExitPageAction([this](GenericChooserViewController* picked) { setPaperSize(picked); });
        // Paper sizes go straight into the chooser because their names come from the code, not
        // from a literal. The items list stays empty, so the loop further down adds nothing more.
        for (int32_t code = 0; code <= 3; ++code)
            chooser->selections().push_back(make<SelectionObject>(paperSizeStringFromPaperSize(code).get(), code));
    } else {
        return;
    }
    // Each branch that gets this far has set a title, so the null it started with is never used.
    chooser->setTitle(settingsText(title));
    for (const ChooserItem& item : items)
        chooser->selections().push_back(make<SelectionObject>(
            localizedNames ? settingsText(item.name).get() : String::literal(item.name).get(), item.value));
    if (UINavigationController* navigation = navigationController())
        navigation->loadAndPushViewController(chooser, true);
}

bool ImportExportViewController::textFieldShouldReturn(UITextField* field) {
    // Giving up the keyboard ends the editing, and that is what saves the text, through
    // textFieldDidEndEditing.
    field->resignFirstResponder();
    return true;
}

void ImportExportViewController::textFieldDidEndEditing(UITextField* field) {
    RozadeDirudAzaRazuzedi* application = settingsApplication();
    if (!application) return;
    // The fields are told apart by identity. Text is saved once, when editing ends, not at each
    // key, and credentialsChanged comes after the store so that it finds the new value in place.
    if (field == m_securityUsernameControl.get()) {
        application->setSecurityUserName(field->text());
        credentialsChanged();
    } else if (field == m_securityPasswordControl.get()) {
        application->setSecurityPassword(field->text());
        credentialsChanged();
    }
}

void ImportExportViewController::sharingChanged() {
    // The setting is stored before the reload, because the row count reads it from the
    // application: turning sharing on takes the section from one row to two or four.
    settingsApplication()->setSharingEnabled(m_sharingControl->isOn());
    if (m_sharingControl->isOn()) startServices();
    else stopServices();
    if (m_myTableView) m_myTableView->reloadData();
}

void ImportExportViewController::securityChanged() {
    settingsApplication()->setSharingSecurityEnabled(m_securityControl->isOn());
    // Editing is ended before the reload, since turning security off removes both rows. Text still
    // being typed is saved by textFieldDidEndEditing on the way, and credentialsChanged runs last,
    // with the switch and the texts stored.
    if (m_securityUsernameControl) m_securityUsernameControl->resignFirstResponder();
    if (m_securityPasswordControl) m_securityPasswordControl->resignFirstResponder();
    if (m_myTableView) m_myTableView->reloadData();
    credentialsChanged();
}

void ImportExportViewController::sleepChanged() { settingsApplication()->setPreventSleep(!m_sleepControl->isOn()); }

// Turning the switch on only starts the entry of a new passcode, and turning it off only asks for
// the current one. The lock itself is removed in passcodePromptSuccessful; a cancelled entry puts
// the switch back in passcodeSettingCancelled.
void ImportExportViewController::passcodeControlChanged() {
    RozadeDirudAzaRazuzedi* application = settingsApplication();
    if (m_passcodeControl->isOn()) {
        application->setNewPasscode();
        return;
    }
    // With no lock set there is nothing to ask for, for example when the switch is turned back
    // before a passcode was given.
    if (!application->isPasscoded()) return;
    // Only the outcome of the prompt asked for here removes the lock.
    if (!m_passcodePromptToken)
        m_passcodePromptToken = NotificationCenter::defaultCenter().addObserver(
            String::literal(u"passcode_prompt_successful").get(),
            [this](const String*, const Dictionary*) { passcodePromptSuccessful(); });
    // Asked only after the observer is in place, so that a quick answer is not missed.
    application->promptForPasscode();
}

void ImportExportViewController::passcodePromptSuccessful() {
    settingsApplication()->setPasscode(String::literal(u"").get());
    if (m_passcodeControl) m_passcodeControl->setOn(false);
    // The observer serves one prompt. If it stayed, a later successful prompt asked for elsewhere
    // would remove the lock as well. Zero lets the next turning off add it again.
    if (m_passcodePromptToken) NotificationCenter::defaultCenter().removeObserver(m_passcodePromptToken);
    m_passcodePromptToken = 0;
}

void ImportExportViewController::passcodeSettingCancelled() {
    // Goes back to the real state rather than simply to off: after a cancelled change the old lock
    // may still be set.
    if (m_passcodeControl) m_passcodeControl->setOn(settingsApplication()->isPasscoded());
    // The request to remove the lock is dropped too, so a later prompt cannot complete it.
    if (m_passcodePromptToken) NotificationCenter::defaultCenter().removeObserver(m_passcodePromptToken);
    m_passcodePromptToken = 0;
}

void ImportExportViewController::fileExtensionsChanged() {
    settingsApplication()->setShowFileExtensions(m_fileExtensionsControl->isOn());
}
void ImportExportViewController::showHiddenFilesChanged() {
    settingsApplication()->setShowHiddenFiles(m_showHiddenFilesControl->isOn());
}
void ImportExportViewController::showSizesChanged() { settingsApplication()->setShowSizes(m_showSizesControl->isOn()); }
void ImportExportViewController::fullScreenChanged() {
    settingsApplication()->setFullScreenOnLoad(m_fullScreenControl->isOn());
}

void ImportExportViewController::customiseRegionalChanged() {
    // The flag is stored before the reload, which reads it to show one row or five.
    settingsApplication()->setCustomiseFormatSettings(m_customiseRegionalControl->isOn());
    saveRegionalFormatSettings();
    if (m_myTableView) m_myTableView->reloadData();
}

// Writes the page's four separators when customising is on, and otherwise has the application set
// up its locale's own. A switch not yet made counts as off. The page's fields are not changed
// here, so turning the switch on again brings the same separators back.
void ImportExportViewController::saveRegionalFormatSettings() {
    RozadeDirudAzaRazuzedi* application = settingsApplication();
    if (m_customiseRegionalControl && m_customiseRegionalControl->isOn())
        application->setLocalSettings(cDateSeparator, cDecimalSeparator, cListSeparator, cThousandSeparator);
    else application->setupLocaleSettings();
}

void ImportExportViewController::autoSaveChanged() {
    // Stored as "disabled", so the switch is turned round, matching setupOneSwitchCell.
    settingsApplication()->setAutoSaveDisabled(!m_autoSaveControl->isOn());
}
void ImportExportViewController::analyticsChanged() {
    settingsApplication()->setAnalyticsDisabled(!m_analyticsOptOutControl->isOn());
}

// The reported value is not used: the combined rule is asked again, because platform support
// counts as well as policy.
void ImportExportViewController::fileSharingPolicyChanged(bool) {
    // Dropped first, so that the reload below builds the list afresh with or without the Sharing
    // section.
    m_sectionHeaders = nullptr;
    // Stores the switch, which is the user's wish, and not the policy. A ban therefore stops the
    // services without losing the wish, and they start again by themselves once sharing is
    // allowed.
    settingsApplication()->setSharingEnabled(m_sharingControl->isOn());
    if (sharingAvailableAndAllowed() && m_sharingControl->isOn()) startServices();
    else stopServices();
    if (m_myTableView) m_myTableView->reloadData();
}

}  // namespace tsr
