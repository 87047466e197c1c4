// The settings page: its sections and row counts per state as a table (sharing available or not,
// allowed by the policy or not, stored sharing and security, customised separators), the reuse
// identifiers that ignore a missing Sharing section, the first footer's height, what the switches
// store, the passcode switch against the keypad (set, cancel, removal confirmed), and a policy
// that takes sharing away and gives it back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Classes/BuildConfiguration.h"
#include "Classes/Management/MobileIronHelper.h"
#include "Classes/OfficeFileManager.h"
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/GenericChooserViewController.h"
#include "Classes/UI/Passcode/PasscodeViewController.h"
#include "Classes/UI/Settings/BundledDocumentPages.h"
#include "Classes/UI/Settings/ImportExportViewController.h"
#include "Classes/UI/Settings/SharingServerOptions.h"
#include "Classes/UI/Shell/CustomSplitViewController.h"
#include "Classes/UI/Shell/MasterViewController.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/Viewers/TsrPDFViewController.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/store/PlatformUserDefaults.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/Passcode/PasscodeKeypadTaps.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/HeadlessApplicationHost.h"
#include "tests/support/TestApplicationHome.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// "Title:rows|Title:rows|..."
std::string settingsSections(ImportExportViewController* page) {
    // Asks the data source methods directly instead of going through a table reload, so the text
    // shows what the page would answer at this moment. A page with two sections of one and four
    // rows gives "A:1|B:4".
    std::string text;
    const int32_t sections = page->numberOfSectionsInTableView(page->myTableView());
    for (int32_t s = 0; s < sections; ++s) {
        text += (s ? "|" : "") + page->tableViewTitleForHeaderInSection(nullptr, s)->toUTF8() + ":" +
                std::to_string(page->tableViewNumberOfRowsInSection(nullptr, s));
    }
    return text;
}

// Sets the value first and sends the event by hand afterwards, so a handler that reads the switch
// sees the new state. The ASSERT on a null control leaves only this helper: the calling test
// records the failure and carries on.
void toggleSettingsSwitch(UISwitch* control, bool on) {
    ASSERT_NE(control, nullptr);
    control->setOn(on);
    control->sendActionsForControlEvents(UIControlEventValueChanged);
}

// The keypad presented by the passcode flow, if any.
PasscodeViewController* presentedSettingsKeypad(RozadeDirudAzaRazuzedi* delegate) {
    // The keypad hangs off whichever controller is the root: the split controller where there is
    // one, the master otherwise. Both branches are cast to the base class because the conditional
    // operator needs one common type. With nothing presented, or something other than a keypad on
    // top, the casts give null and so does the function.
    UIViewController* presenter = delegate->splitController()
                                      ? static_cast<UIViewController*>(delegate->splitController())
                                      : static_cast<UIViewController*>(delegate->masterViewController());
    auto* navigation = dynamic_cast<UINavigationController*>(presenter->presentedViewController());
    return navigation ? dynamic_cast<PasscodeViewController*>(navigation->topViewController()) : nullptr;
}

}  // namespace

// Launches the application anew for each test and puts the stored settings the page reads into a
// known state on both sides of it. Tests therefore start with sharing, security, custom separators
// and the passcode off, and set what they need before making a page.
class SettingsPage : public ::testing::Test {
protected:
    // The port, address and network probe are set before the launch, so that whatever the
    // application starts from then on already uses them. A failed ASSERT here skips the test body,
    // but TearDown still runs.
    void SetUp() override {
        // A free loopback port, and a machine on a network, whatever this one is.
        SetSharingServerPort(0);
        SetSharingServerAddress("127.0.0.1");
        SetLocalNetworkProbe([] { return true; });
        ASSERT_EQ(app->launch<RozadeDirudAzaRazuzedi>(), 0);
        delegate = RozadeDirudAzaRazuzedi::shared();
        ASSERT_NE(delegate, nullptr);
        // Settings are stored, so values left by an earlier test could still be there after the
        // launch. Clearing them here makes the section and row numbers used in the tests
        // predictable.
        delegate->setSharingEnabled(false);
        delegate->setSharingSecurityEnabled(false);
        delegate->setCustomiseFormatSettings(false);
        delegate->setPasscode(nullptr);
    }
    void TearDown() override {
        // The pointer is still null if the launch failed in SetUp, since TearDown runs in that
        // case too.
        if (delegate) {
            delegate->setSharingEnabled(false);
            delegate->setSharingSecurityEnabled(false);
            delegate->setCustomiseFormatSettings(false);
            delegate->setPasscode(nullptr);
        }
        // Lets work that the cleared settings have queued run while the application is still
        // there, before it is replaced.
        app->host.advance(1);
        app->launchWithoutDelegate();
        // The probe and the port are set through free functions and so outlive this fixture; they
        // go back to their normal values for the tests that follow.
        SetLocalNetworkProbe(nullptr);
        SetSharingServerPort(kSharingServerPort);
    }
    // The call to view() is made for its effect: it loads the page's view, so that the table and
    // the sharing switch can be used without showing the page on screen.
    Ref<ImportExportViewController> makePage() {
        Ref<ImportExportViewController> page = make<ImportExportViewController>();
        page->view();
        return page;
    }
    // Built with the fixture, so the host exists before SetUp launches anything on it. The tablet
    // size is why the helpers have to reckon with a split controller.
    std::unique_ptr<HeadlessApplicationHost> app = std::make_unique<HeadlessApplicationHost>(HeadlessHost::kTabletSize);
    // Not owned: it points at the shared application delegate and is valid only after the launch
    // in SetUp.
    RozadeDirudAzaRazuzedi* delegate = nullptr;
};

// Makes a new page for each table row, because the switches and services take their first state
// from the settings stored at that time. The expected counts follow from the state: Sharing has
// its switch, a security switch once sharing is on, and two sign-in rows once security is on,
// hence 1, 2 or 4.
TEST_F(SettingsPage, SectionsAndRowsFollowTheStateAndTheBuild) {
    struct Row {
        const char* name;
        bool wifiSupported;
        bool managedSharingAllowed;  // under an enterprise build, the glue's sharing switch
        bool managed;
        bool sharing, security, customise;
        const char* sharingSection;  // "" when the section is absent
        const char* regional;
    };
    // The expected text is put together as sharing section, this, regional section, then the tail,
    // so the bars at the ends of the pieces matter. Regional Options has 1 row, or 5 when the four
    // separators are shown below the switch.
    const char* rest = "Sleep Options:1|Security Options:1|Viewing Options:5|";
    const char* after =
        "|Options for New Documents:2|Options for New Spreadsheets:1|Options for New Presentations:1|"
        "Saving Options:1|Privacy Options:1|Legal:3";
    // clang-format off
    const Row rows[] = {
        {"sharing off", true, true, false, false, false, false, "Sharing:1|", "Regional Options:1"},
        {"sharing on, no security", true, true, false, true, false, false, "Sharing:2|", "Regional Options:1"},
        {"sharing and security on", true, true, false, true, true, true, "Sharing:4|", "Regional Options:5"},
        {"no local-network sharing", false, true, false, true, true, false, "", "Regional Options:1"},
        {"the policy forbids sharing", true, false, true, true, false, false, "", "Regional Options:1"},
        {"the policy allows sharing", true, true, true, true, false, false, "Sharing:2|", "Regional Options:1"},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both overrides end with the loop body, so one row's build settings do not leak into the
        // next.
        ScopedConfigurationOverride wifi(ConfigurationValue::WifiSharingSupported, row.wifiSupported);
        ScopedConfigurationOverride managed(ConfigurationValue::EnterpriseManagementBuild, row.managed);
        MobileIronHelper::defaultInstance()->setFileSharingPolicyEnabled(row.managedSharingAllowed);
        delegate->setSharingEnabled(row.sharing);
        delegate->setSharingSecurityEnabled(row.security);
        delegate->setCustomiseFormatSettings(row.customise);
        Ref<ImportExportViewController> page = makePage();
        EXPECT_EQ(settingsSections(page.get()), std::string(row.sharingSection) + rest + row.regional + after);
        // The stored setting starts the services only where sharing is there and allowed.
        EXPECT_EQ(page->servicesRunning(), row.sharing && *row.sharingSection);
        // The switch follows the stored setting even where the section is missing: in "the policy
        // forbids sharing" it is on while the services are not running. Taking the section away
        // must not change what the user chose.
        EXPECT_EQ(page->sharingControl()->isOn(), row.sharing);
        // A row keeps its identifier whether the Sharing section is there or not.
        const int32_t sleep = *row.sharingSection ? 1 : 0;
        // Sleep Options is section 1 below Sharing and section 0 without it. The identifier is
        // "s1r0" in both cases, so a reused cell cannot land in a row of another kind when the
        // Sharing section comes or goes.
        Ref<UITableViewCell> cell = page->tableViewCellForRowAtIndexPath(page->myTableView(), {sleep, 0});
        EXPECT_EQ(cell->reuseIdentifier()->toUTF8(), "s1r0");
        // The first footer is the status label; it has height only above the Sharing section.
        EXPECT_EQ(page->tableViewViewForFooterInSection(nullptr, 0).get(), page->ipAddress());
        // Traced through the table: "sharing off" gives 40, "sharing on, no security" gives 60,
        // and "no local-network sharing" gives 0 although its switch is on, because the section is
        // checked first.
        EXPECT_EQ(page->tableViewHeightForFooterInSection(nullptr, 0),
                  *row.sharingSection ? (page->sharingControl()->isOn() ? 60 : 40) : 0);
        EXPECT_EQ(page->tableViewHeightForFooterInSection(nullptr, 1), 0);
    }
    // The helper is a shared instance with no scoped override, so its policy is put back by hand.
    MobileIronHelper::defaultInstance()->setFileSharingPolicyEnabled(false);
}

// Works the switches as a user would and reads the result from the delegate, not from the page, so
// a switch that only changes its own look would fail.
TEST_F(SettingsPage, SwitchesStoreThroughTheDelegate) {
    Ref<ImportExportViewController> page = makePage();
    // Every row set up once, so that every control exists.
    const int32_t sections = page->numberOfSectionsInTableView(nullptr);
    // Holding the cells keeps their accessory switches alive. The flat index counts rows in the
    // starting state: Sharing 1, Sleep 1, Security 1 and Viewing 5 come first, so cells[1] is the
    // sleep row and cells[8] the customise row. Later changes in row counts do not move these.
    std::vector<Ref<UITableViewCell>> cells;
    for (int32_t s = 0; s < sections; ++s)
        for (int32_t r = 0; r < page->tableViewNumberOfRowsInSection(nullptr, s); ++r)
            cells.push_back(page->tableViewCellForRowAtIndexPath(page->myTableView(), {s, r}));
    toggleSettingsSwitch(page->sharingControl(), true);
    EXPECT_TRUE(delegate->getSharingEnabled());
    EXPECT_TRUE(page->servicesRunning());
    // The sharing switch and the security switch that appears below it.
    EXPECT_EQ(page->tableViewNumberOfRowsInSection(nullptr, 0), 2);
    toggleSettingsSwitch(page->sharingControl(), false);
    EXPECT_FALSE(delegate->getSharingEnabled());
    EXPECT_FALSE(page->servicesRunning());
    EXPECT_EQ(page->ipAddress()->text()->toUTF8(), "File sharing is disabled");
    // Sleep and auto save store the opposite of their switches.
    auto* sleep = dynamic_cast<UISwitch*>(cells[1]->accessoryView());
    toggleSettingsSwitch(sleep, false);
    EXPECT_TRUE(delegate->getPreventSleep());
    toggleSettingsSwitch(sleep, true);
    EXPECT_FALSE(delegate->getPreventSleep());
    // Customising shows the four separator rows with the page's characters.
    auto* customise = dynamic_cast<UISwitch*>(cells[8]->accessoryView());
    ASSERT_NE(customise, nullptr);
    toggleSettingsSwitch(customise, true);
    EXPECT_TRUE(delegate->getCustomiseFormatSettings());
    // Section 4 is Regional Options as long as the Sharing section is there; switching sharing off
    // keeps that section, with one row.
    EXPECT_EQ(page->tableViewNumberOfRowsInSection(nullptr, 4), 5);
    toggleSettingsSwitch(customise, false);
    EXPECT_EQ(page->tableViewNumberOfRowsInSection(nullptr, 4), 1);
}

// Goes through the four ways the switch can end: setting cancelled, set, removal cancelled,
// removed. The switch moves at once under the finger while the lock changes only when the keypad
// finishes, so after each step both must agree again.
TEST_F(SettingsPage, ThePasscodeSwitchSetsCancelsAndRemovesTheLock) {
    Ref<ImportExportViewController> page = makePage();
    // The row is built before the switch is asked for, and the cell is kept so that the switch
    // stays in its place during the test.
    Ref<UITableViewCell> cell = page->tableViewCellForRowAtIndexPath(page->myTableView(), {2, 0});
    ASSERT_NE(page->passcodeControl(), nullptr);
    EXPECT_FALSE(page->passcodeControl()->isOn());

    // On, then Cancel: no passcode and the switch back off.
    toggleSettingsSwitch(page->passcodeControl(), true);
    // The keypad is looked up only once the host is idle, when the presentation started by the
    // switch has taken place.
    app->host.runUntilIdle();
    PasscodeViewController* keypad = presentedSettingsKeypad(delegate);
    ASSERT_NE(keypad, nullptr);
    ASSERT_TRUE(keypad->navigationItem()->rightBarButtonItem()->sendAction());
    // Gives the keypad time to close before the outcome is read and before the next one is
    // presented.
    app->host.advance(1);
    EXPECT_FALSE(page->passcodeControl()->isOn());
    EXPECT_FALSE(delegate->isPasscoded());

    // On, 1234 twice: the lock is set.
    toggleSettingsSwitch(page->passcodeControl(), true);
    app->host.runUntilIdle();
    // Eight taps: 1234 to enter the new passcode and 1234 again to confirm it.
    TapPasscodeKeys(app->host, presentedSettingsKeypad(delegate), "12341234");
    app->host.advance(1);
    EXPECT_TRUE(delegate->isPasscoded());
    EXPECT_TRUE(page->passcodeControl()->isOn());

    // Off, then Cancel: the lock stays and the switch comes back on.
    toggleSettingsSwitch(page->passcodeControl(), false);
    app->host.runUntilIdle();
    keypad = presentedSettingsKeypad(delegate);
    ASSERT_NE(keypad, nullptr);
    // This time the keypad asks for the existing passcode instead of taking a new one, which is
    // why a single 1234 is enough for the removal further down.
    EXPECT_FALSE(keypad->settingPasscode());
    ASSERT_TRUE(keypad->navigationItem()->rightBarButtonItem()->sendAction());
    app->host.advance(1);
    EXPECT_TRUE(page->passcodeControl()->isOn());
    EXPECT_TRUE(delegate->isPasscoded());

    // A prompt the page did not ask for (an activation's) removes nothing.
    NotificationCenter::defaultCenter().postNotification(String::literal(u"passcode_prompt_successful").get(), nullptr);
    EXPECT_TRUE(delegate->isPasscoded());

    // Off, the right passcode: the lock goes.
    toggleSettingsSwitch(page->passcodeControl(), false);
    app->host.runUntilIdle();
    TapPasscodeKeys(app->host, presentedSettingsKeypad(delegate), "1234");
    app->host.advance(1);
    EXPECT_FALSE(delegate->isPasscoded());
    EXPECT_FALSE(page->passcodeControl()->isOn());
}

// Changes the policy while the page is open. No new page is made and sharing is not switched on
// again, so the services can only come back if the stored setting survived the time it was
// forbidden.
TEST_F(SettingsPage, APolicyTakesSharingAwayAndGivesItBack) {
    ScopedConfigurationOverride managed(ConfigurationValue::EnterpriseManagementBuild, true);
    MobileIronHelper* helper = MobileIronHelper::defaultInstance();
    helper->setFileSharingPolicyEnabled(true);
    delegate->setSharingEnabled(true);
    Ref<ImportExportViewController> page = makePage();
    EXPECT_TRUE(page->servicesRunning());
    EXPECT_EQ(page->tableViewTitleForHeaderInSection(nullptr, 0)->toUTF8(), "Sharing");
    helper->setFileSharingPolicyEnabled(false);
    EXPECT_FALSE(page->servicesRunning());
    // The section is gone, not just emptied: what was section 1 is now section 0.
    EXPECT_EQ(page->tableViewTitleForHeaderInSection(nullptr, 0)->toUTF8(), "Sleep Options");
    // The status is blank here, unlike the "File sharing is disabled" shown when the user turns
    // the switch off.
    EXPECT_EQ(page->ipAddress()->text()->toUTF8(), "");
    helper->setFileSharingPolicyEnabled(true);
    EXPECT_TRUE(page->servicesRunning());
    EXPECT_EQ(page->tableViewTitleForHeaderInSection(nullptr, 0)->toUTF8(), "Sharing");
    helper->setFileSharingPolicyEnabled(false);
}

// ---- choosers, formats for new documents, legal rows

namespace {

// The page as the root of a navigation stack, so that its choosers are pushed and popped.
struct SettingsPageOnStack {
    // Must stay declared above the navigation controller, whose initialiser uses it: members are
    // initialised in the order of declaration.
    Ref<ImportExportViewController> page = make<ImportExportViewController>();
    Ref<UINavigationController> navigation = make<UINavigationController>(Ref<UIViewController>(page));
    SettingsPageOnStack() { page->view(); }
    // Selects the row, then in the chooser it pushed the item of that value.
    GenericChooserViewController* open(UIIndexPath row) {
        // If the row pushes nothing, the page itself is still on top, the cast fails and the
        // result is null. An opened chooser stays on the stack, so the caller has to pop it or
        // select from it.
        page->tableViewDidSelectRowAtIndexPath(page->myTableView(), row);
        return dynamic_cast<GenericChooserViewController*>(navigation->topViewController());
    }
    void choose(UIIndexPath row, int32_t value) {
        GenericChooserViewController* chooser = open(row);
        ASSERT_NE(chooser, nullptr);
        const auto& items = chooser->selections();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i]->value() == value) {
                // The chooser lists its selections in one section in the same order, so the index
                // into them is also the row.
                chooser->tableViewDidSelectRowAtIndexPath(chooser->myTableView(), {0, int32_t(i)});
                EXPECT_EQ(navigation->topViewController(), page.get()) << "the chooser is popped";
                // Leaves at once because items refers into the chooser, which has just been popped
                // and need not exist any longer.
                return;
            }
        ADD_FAILURE() << "no item of value " << value;
    }
};

// The value label a value row shows.
std::string settingsValueText(ImportExportViewController* page, UIIndexPath row) {
    Ref<UITableViewCell> cell = page->tableViewCellForRowAtIndexPath(page->myTableView(), row);
    auto* label = dynamic_cast<UILabel*>(cell->contentView()->viewWithTag(ImportExportViewController::kValueLabelTag));
    return label && label->text() ? label->text()->toUTF8() : "<none>";
}

std::string settingsUTF8(const std::u16string& text) { return String::create(text)->toUTF8(); }

}  // namespace

// A choice may force other separators to change, since a character with two meanings could not be
// parsed. In the expected results the chosen character stays where it was put, and the decimal
// separator differs from both date and list. Date and thousands may share a character, as in
// ".,;.".
TEST_F(SettingsPage, ASeparatorChosenMovesTheOthersOutOfItsWay) {
    delegate->setCustomiseFormatSettings(true);
    struct Case {
        const char* before;  // date, decimal, list, thousands
        int32_t row;  // Regional Options row: 1 date, 2 decimal, 3 list, 4 thousands
        char16_t chosen;
        const char* after;
    };
    // clang-format off
    const Case cases[] = {
        {"/.,,", 1, u'.', ".,;."},   // date "." with decimal ".": decimal ",", list ";", thousands "."
        {"/.,,", 4, u'\'', "/,;'"},  // thousands "'": decimal ",", so list ";"
        {"/.,,", 3, u';', "/.;,"},   // list ";": nothing else
        {"-,;.", 1, u'/', "/.,."},   // date "/": list "," and decimal "."
        {".,;.", 2, u'.', "/.;,"},   // decimal ".": date off ".", thousands off "."
        {"/,;.", 3, u',', "/.,,"},   // list "," with decimal ",": decimal ".", thousands ","
        {"-,;.", 1, u'-', "-,;."},   // date "-": nothing else
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " row " + std::to_string(c.row));
        // Stored before the page is made, so the page starts from them. The cast from char is
        // enough because the characters are all ASCII.
        delegate->setLocalSettings(char16_t(c.before[0]), char16_t(c.before[1]), char16_t(c.before[2]),
                                   char16_t(c.before[3]));
        SettingsPageOnStack stack;
        ImportExportViewController* page = stack.page.get();
        // Counted with the Sharing section present; the title check below catches a shift.
        const int32_t regional = 4;
        ASSERT_EQ(page->tableViewTitleForHeaderInSection(nullptr, regional)->toUTF8(), "Regional Options");
        // The customise switch made, as its row shows it.
        page->tableViewCellForRowAtIndexPath(page->myTableView(), {regional, 0});
        GenericChooserViewController* chooser = stack.open({regional, c.row});
        ASSERT_NE(chooser, nullptr);
        // The chooser opens on the current character, given by its code. Rows start at 1 and the
        // string at 0, so row 2 of "/.,," expects the "." at index 1.
        EXPECT_EQ(chooser->value(), int32_t(c.before[c.row - 1]));
        // Popped without a choice, because choose() opens the chooser again itself.
        stack.navigation->popViewControllerAnimated(false);
        stack.choose({regional, c.row}, c.chosen);
        EXPECT_EQ(settingsUTF8(page->separators()), c.after);
        char16_t date = 0, decimal = 0, list = 0, thousands = 0;
        // The page has its own set and the delegate the stored one; both must hold the adjusted
        // characters, not just the one chosen.
        delegate->getLocalSettings(&date, &decimal, &list, &thousands);
        EXPECT_EQ(settingsUTF8({date, decimal, list, thousands}), c.after);
        // The engine parses and formats with them.
        EXPECT_EQ(RirizoReruzu::GetListSeparator(), char16_t(c.after[2]));
        // The list row is checked whichever row was chosen: in the first case only the date is
        // picked, yet this row must go from "," to ";".
        EXPECT_EQ(settingsValueText(page, {regional, 3}), std::string(1, c.after[2]));
    }
    // The separators have reached the engine, which later tests share, so the flag is cleared
    // first and the locale's settings are then set up again.
    delegate->setCustomiseFormatSettings(false);
    delegate->setupLocaleSettings();
}

TEST_F(SettingsPage, SortAndPaperChoosersStoreAndShowTheirValues) {
    SettingsPageOnStack stack;
    ImportExportViewController* page = stack.page.get();
    // Section and row, counted with the Sharing section present: the sort order is in Viewing
    // Options, the paper size in the first of the new document sections.
    const UIIndexPath sortRow{3, 3}, paperRow{5, 1};
    ASSERT_EQ(page->tableViewTitleForHeaderInSection(nullptr, 5)->toUTF8(), "Options for New Documents");
    delegate->setSortType(1);
    GenericChooserViewController* sort = stack.open(sortRow);
    ASSERT_NE(sort, nullptr);
    EXPECT_EQ(sort->title()->toUTF8(), "File sort options");
    std::string names;
    for (const auto& item : sort->selections()) names += item->description()->toUTF8() + ";";
    EXPECT_EQ(names, "Name;Modified Time;Size;");
    stack.navigation->popViewControllerAnimated(false);
    stack.choose(sortRow, 3);
    EXPECT_EQ(delegate->getSortType(), 3);
    EXPECT_EQ(settingsValueText(page, sortRow), "Size");

    struct Paper {
        int32_t code;
        const char* text;
    };
    // The codes 7 and -1 are outside the known sizes. The row must then show an empty text,
    // without failing and without naming a wrong size.
    const Paper papers[] = {{0, "US Letter"}, {1, "US Legal"}, {2, "A4"}, {3, "A5"}, {7, ""}, {-1, ""}};
    for (const Paper& paper : papers) {
        delegate->setDefaultPaperSize(paper.code);
        EXPECT_EQ(settingsValueText(page, paperRow), paper.text) << paper.code;
    }
    stack.choose(paperRow, 2);
    EXPECT_EQ(delegate->getDefaultPaperSize(), 2);
    EXPECT_EQ(settingsValueText(page, paperRow), "A4");
    delegate->setDefaultPaperSize(0);
    delegate->setSortType(1);
}

// Runs one check over three controls by way of member pointers: the getter of the control on the
// page, and the getter of the stored format on the delegate.
TEST_F(SettingsPage, FormatControlsStoreTheFormatsOfNewDocuments) {
    Ref<ImportExportViewController> page = makePage();
    struct Format {
        int32_t section;
        UISegmentedControl* (ImportExportViewController::*control)() const;
        int32_t (RozadeDirudAzaRazuzedi::*stored)();
        // The stored code for the first segment and for the second.
        int32_t binary, xml;
    };
    const Format formats[] = {
        {5, &ImportExportViewController::newDocFormatControl, &RozadeDirudAzaRazuzedi::getNewDocumentFormat, 4, 9},
        {6, &ImportExportViewController::newXLSFormatControl, &RozadeDirudAzaRazuzedi::getNewSpreadsheetFormat, 0, 11},
        {7, &ImportExportViewController::newPPTFormatControl, &RozadeDirudAzaRazuzedi::getNewPresentationFormat, 6, 10},
    };
    for (const Format& format : formats) {
        SCOPED_TRACE(format.section);
        Ref<UITableViewCell> cell = page->tableViewCellForRowAtIndexPath(page->myTableView(), {format.section, 0});
        // The parentheses are needed: a call binds tighter than ->*, so without them the member
        // pointer itself would be called.
        UISegmentedControl* control = (page.get()->*format.control)();
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->superview(), cell->contentView());
        // Nothing stored yet: the binary formats, as the delegate reports them.
        EXPECT_EQ(control->selectedSegmentIndex(), 0);
        // The second segment goes first because the first is already selected. Going 0, 1, 0 makes
        // both stores visible, for documents 9 and then 4, and ends with the formats the test
        // began with.
        control->setSelectedSegmentIndex(1);
        control->sendActionsForControlEvents(UIControlEventValueChanged);
        EXPECT_EQ((delegate->*format.stored)(), format.xml);
        control->setSelectedSegmentIndex(0);
        control->sendActionsForControlEvents(UIControlEventValueChanged);
        EXPECT_EQ((delegate->*format.stored)(), format.binary);
    }
}

// The share of the rectangle's pixels that are ink (grey below 128).
static double settingsInkShare(const graphics::Image* image, Rect area) {
    // Coordinates are cut to whole pixels and the far edges are left out. An empty area counts no
    // pixels and gives 0 rather than a division by zero.
    uint32_t ink = 0, all = 0;
    for (uint32_t y = uint32_t(area.origin.y); y < uint32_t(area.origin.y + area.size.height); ++y)
        for (uint32_t x = uint32_t(area.origin.x); x < uint32_t(area.origin.x + area.size.width); ++x) {
            uint8_t rgba[4];
            image->pixelAt(x, y, rgba);
            // Grey as a weighted sum in thousandths, in whole numbers: pure red gives 255 * 299 /
            // 1000 = 76 and counts as ink, pure green gives 149 and does not.
            ink += (rgba[0] * 299 + rgba[1] * 587 + rgba[2] * 114) / 1000 < 128 ? 1 : 0;
            ++all;
        }
    return all ? double(ink) / all : 0;
}

// Opens every legal row in three builds and notes the row text with the title of the page it
// opened. A row that shifts when another is missing, and so opens its neighbour's document, shows
// up as a wrong pair.
TEST_F(SettingsPage, LegalRowsFollowThePagesTheBuildHasAndOpenTheirOwn) {
    if (!graphics::PDFPages::available()) GTEST_SKIP() << "poppler-glib is not installed";
    struct Case {
        bool licence, privacy, openSource;
        const char* rows;  // "row text>page title;..."
    };
    const Case cases[] = {
        {false, true, false, "Privacy policy>Privacy Policy;"},
        {true, false, true, "End user license>End User License Agreement;Open source statement>Open Source Statement;"},
        {true, true, true,
         "End user license>End User License Agreement;Privacy policy>Privacy Policy;"
         "Open source statement>Open Source Statement;"},
    };
    // The page goes on the application's own stack, not a loose one, because the viewer has to be
    // presented and drawn by the host for the pixel check.
    UINavigationController* stack = delegate->splitController()
                                        ? delegate->splitController()->masterNavigationController()
                                        : delegate->navigationController();
    ASSERT_NE(stack, nullptr);
    // Declared outside both loops, so the drawing is examined for the first document opened and
    // not again.
    bool pictureLooked = false;
    for (const Case& c : cases) {
        // These must be in place before the page is made and last until its rows have been opened;
        // the end of the loop body undoes them.
        ScopedConfigurationOverride licence(ConfigurationValue::HasLicenseAgreementPage, c.licence);
        ScopedConfigurationOverride privacy(ConfigurationValue::HasPrivacyPolicyPage, c.privacy);
        ScopedConfigurationOverride openSource(ConfigurationValue::HasOpenSourceStatementPage, c.openSource);
        Ref<ImportExportViewController> page = makePage();
        stack->pushViewControllerAnimated(page, false);
        app->host.runUntilIdle();
        // Legal is the last section, so counting from the end holds whether or not Sharing is
        // shown.
        const int32_t legal = page->numberOfSectionsInTableView(nullptr) - 1;
        ASSERT_EQ(page->tableViewTitleForHeaderInSection(nullptr, legal)->toUTF8(), "Legal");
        std::string rows;
        for (int32_t row = 0; row < page->tableViewNumberOfRowsInSection(nullptr, legal); ++row) {
            Ref<UITableViewCell> cell = page->tableViewCellForRowAtIndexPath(page->myTableView(), {legal, row});
            EXPECT_EQ(cell->accessoryType(), UITableViewCell::AccessoryDisclosureIndicator);
            page->tableViewDidSelectRowAtIndexPath(page->myTableView(), {legal, row});
            app->host.advance(1);
            // The document is presented over the page in a navigation controller of its own, not
            // pushed on the page's stack.
            auto* shown = dynamic_cast<UIDismissableNavigationController*>(page->presentedViewController());
            ASSERT_NE(shown, nullptr) << cell->text()->toUTF8();
            auto* pdf = dynamic_cast<TsrPDFViewController*>(shown->topViewController());
            ASSERT_NE(pdf, nullptr);
            ASSERT_EQ(pdf->webView()->content(), GenericFileView::Content::PDF);
            EXPECT_EQ(pdf->webView()->pdfPages()->pageCount(), 1);
            rows += cell->text()->toUTF8() + ">" + pdf->title()->toUTF8() + ";";
            if (!pictureLooked) {
                // The page is drawn, not left blank: the text of the page's upper half inks between
                // 0.3% and 15% of the viewer (a blank page inks none, a failed one all).
                pictureLooked = true;
                // A null target view means window coordinates, which are then used directly as
                // pixel positions in the host's image.
                const Rect viewer = pdf->webView()->convertRectToView(pdf->webView()->bounds(), nullptr);
                const Rect upper{viewer.origin, {viewer.size.width, viewer.size.height / 2}};
                const double share = settingsInkShare(app->host.image(), upper);
                EXPECT_GT(share, 0.003);
                EXPECT_LT(share, 0.15);
            }
            // Done closes it, back to the settings page.
            UIBarButtonItem* done = pdf->navigationItem()->rightBarButtonItem();
            ASSERT_NE(done, nullptr);
            EXPECT_TRUE(done->sendAction());
            app->host.advance(1);
            // The viewer has to be gone before the next row is selected, or that row would find
            // the page still presenting.
            EXPECT_EQ(page->presentedViewController(), nullptr);
        }
        EXPECT_EQ(rows, c.rows);
        // Takes this page off before the next case pushes one with other legal rows.
        stack->popViewControllerAnimated(false);
        app->host.runUntilIdle();
    }
}

TEST_F(SettingsPage, AMissingShippedDocumentIsNamedInAnAlert) {
    Ref<ImportExportViewController> page = makePage();
    // Taking the alerts also empties the list, so the count below covers only what this test
    // causes.
    UIAlertView::takeShownAlerts();
    // The document is named without its extension; the alert's message must give the full file
    // name, with ".pdf", while the title is used as passed in.
    ShowBundledDocumentPage(page.get(), String::literal(u"Release Notes").get(),
                            String::literal(u"release-notes-not-shipped").get());
    app->host.runUntilIdle();
    EXPECT_EQ(page->presentedViewController(), nullptr);
    const std::vector<Ref<UIAlertView>> alerts = UIAlertView::takeShownAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title()->toUTF8(), "Release Notes");
    EXPECT_NE(alerts[0]->message()->toUTF8().find("release-notes-not-shipped.pdf"), std::string::npos);
    // Closes the alert so that it does not stay up after the test.
    alerts[0]->dismissWithClickedButtonIndex(0);
}

TEST_F(SettingsPage, TheTableFooterNamesTheApplicationAndItsVersion) {
    Ref<ImportExportViewController> page = makePage();
    UIView* footer = page->myTableView()->tableFooterView();
    ASSERT_NE(footer, nullptr);
    ASSERT_EQ(footer->subviews().size(), 1u);
    auto* label = dynamic_cast<UILabel*>(footer->subviews()[0].get());
    ASSERT_NE(label, nullptr);
    // The two lines are joined by a line break in a single label, so the label must allow two
    // lines for the second to be seen.
    EXPECT_EQ(label->text()->toUTF8(), "Tessary " + AppVersion()->toUTF8() + "\n" + SettingsFooterText()->toUTF8());
    EXPECT_EQ(label->numberOfLines(), 2);
}

// What every control of the page stores, read from the settings file by Python's plistlib: the
// switches as flags, the sign-in name as a text, the choosers' and format controls' codes as
// integers, and the password nowhere in the file (it goes to the key file, sealed).
TEST_F(SettingsPage, TheSettingsFileHoldsWhatThePageSetAndNoPassword) {
    if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
    // A known start for the separators: choosing "." for the date further down then moves all
    // four.
    delegate->setLocalSettings(u'/', u'.', u',', u',');
    SettingsPageOnStack stack;
    ImportExportViewController* page = stack.page.get();
    // Gives null when the row has no switch as its accessory, which toggleSettingsSwitch reports
    // as a failure.
    auto switchOf = [page](UIIndexPath row) {
        Ref<UITableViewCell> cell = page->tableViewCellForRowAtIndexPath(page->myTableView(), row);
        return dynamic_cast<UISwitch*>(cell->accessoryView());
    };
    toggleSettingsSwitch(page->sharingControl(), true);
    // Only possible after sharing is on, since this row does not exist before; it in turn brings
    // the two sign-in rows.
    toggleSettingsSwitch(switchOf({0, 1}), true);
    ASSERT_EQ(page->tableViewNumberOfRowsInSection(nullptr, 0), 4);
    // These two rows are built so that their text fields exist when the list below asks for them.
    page->tableViewCellForRowAtIndexPath(page->myTableView(), {0, 2});
    page->tableViewCellForRowAtIndexPath(page->myTableView(), {0, 3});
    const struct {
        UITextField* field;
        const char16_t* text;
    } typed[] = {{page->securityUsernameControl(), u"ann"}, {page->securityPasswordControl(), u"pl1st-Secret"}};
    for (const auto& entry : typed) {
        ASSERT_NE(entry.field, nullptr);
        entry.field->setText(String::literal(entry.text));
        // Setting the text from code is not an editing session, so the end of editing is reported
        // by hand; this is the step that stores the entry.
        page->textFieldDidEndEditing(entry.field);
    }
    ASSERT_EQ(page->tableViewTitleForHeaderInSection(nullptr, 1)->toUTF8(), "Sleep Options");
    toggleSettingsSwitch(switchOf({1, 0}), false);
    ASSERT_EQ(page->tableViewTitleForHeaderInSection(nullptr, 8)->toUTF8(), "Saving Options");
    toggleSettingsSwitch(switchOf({8, 0}), false);
    // The viewing switches keep their older integer form (0 or 1; full screen stored inverted).
    const bool viewing[] = {delegate->getShowFileExtensions(), delegate->getShowHiddenFiles(), delegate->getShowSizes(),
                            delegate->getFullScreenOnLoad()};
    // Row 3 is left out because it is the sort chooser, not a switch. Rows 0 to 2 on and row 4 off
    // all end up as 1 in the file, the last one because it is inverted.
    for (const int32_t row : {0, 1, 2}) toggleSettingsSwitch(switchOf({3, row}), true);
    toggleSettingsSwitch(switchOf({3, 4}), false);
    // Comes before the separator is chosen: the date row is there only while customising is on.
    toggleSettingsSwitch(switchOf({4, 0}), true);
    // From "/.,," a date of "." gives ".,;.", so the file is expected to hold the character codes
    // 46, 44, 59 and 46.
    stack.choose({4, 1}, u'.');
    stack.choose({3, 3}, 3);
    stack.choose({5, 1}, 2);
    // The three format rows are built first, since their controls are asked for right after.
    page->tableViewCellForRowAtIndexPath(page->myTableView(), {5, 0});
    page->tableViewCellForRowAtIndexPath(page->myTableView(), {6, 0});
    page->tableViewCellForRowAtIndexPath(page->myTableView(), {7, 0});
    for (UISegmentedControl* control :
         {page->newDocFormatControl(), page->newXLSFormatControl(), page->newPPTFormatControl()}) {
        ASSERT_NE(control, nullptr);
        control->setSelectedSegmentIndex(1);
        control->sendActionsForControlEvents(UIControlEventValueChanged);
    }

    const std::string home = std::getenv("TESSARY_HOME");
    auto check = [&home](const std::string& expectations) {
        // Writes pending settings out first; the checker is a separate process and sees only what
        // is on disk.
        OfficeFileManager::defaultManager()->synchronize();
        // The password and the key folder are passed on each call, so the check for a leaked
        // password is repeated whatever the expectations are. Paths are quoted because the command
        // goes through a shell.
        return RunPythonChecker(FixturePath("app/settings/check_settings_file.py") + " '" +
                                platformstore::PlatformUserDefaults::standardFilePath() + "' " + expectations +
                                " --secret pl1st-Secret --keychain '" + home + "/Library/Keychain'")
            .output;
    };
    EXPECT_EQ(check("--expect app_sharing_enabled=true --expect app_sharingSecurity_enabled=true"
                    " --expect 'app_security_username=\"ann\"' --expect app_prevent_sleep=true"
                    " --expect app_auto_save_disabled=true --expect app_customise_format_settings=true"
                    " --expect app_date_separator=46 --expect app_decimal_separator=44"
                    " --expect app_list_separator=59 --expect app_thousand_separator=46"
                    " --expect app_sort_files_type=3 --expect newDocumentPaperSize=2"
                    " --expect newDocumentFormat=9 --expect newSpreadsheetFormat=11"
                    " --expect newPresentationFormat=10 --expect app_show_file_extensions=1"
                    " --expect app_show_hidden_files=1 --expect app_show_sizes=1"
                    " --expect app_supress_full_screen_on_load=1"),
              "ok\n");
    // The password is still there for the server, only not in the settings.
    EXPECT_EQ(delegate->getSecurityPassword()->toUTF8(), "pl1st-Secret");

    // Switched back, the flags read false rather than vanishing or keeping their old value.
    toggleSettingsSwitch(switchOf({0, 1}), false);
    // Sharing goes off after security, because the security row disappears together with sharing.
    toggleSettingsSwitch(page->sharingControl(), false);
    // The sleep row is still in section 1: the Sharing section stays while its switch is off.
    toggleSettingsSwitch(switchOf({1, 0}), true);
    EXPECT_EQ(check("--expect app_sharing_enabled=false --expect app_sharingSecurity_enabled=false"
                    " --expect app_prevent_sleep=false"),
              "ok\n");

    // TearDown resets only sharing, security, the customise flag and the passcode. Everything else
    // this test stored is put back here, the viewing switches to the values read before they were
    // touched.
    delegate->setShowFileExtensions(viewing[0]);
    delegate->setShowHiddenFiles(viewing[1]);
    delegate->setShowSizes(viewing[2]);
    delegate->setFullScreenOnLoad(viewing[3]);
    delegate->setSecurityUserName(nullptr);
    delegate->setSecurityPassword(nullptr);
    delegate->setAutoSaveDisabled(false);
    delegate->setSortType(1);
    delegate->setDefaultPaperSize(0);
    // The codes of the binary formats, which are what the delegate reports when nothing has been
    // stored.
    delegate->setNewDocumentFormat(4);
    delegate->setNewSpreadsheetFormat(0);
    delegate->setNewPresentationFormat(6);
    delegate->setupLocaleSettings();
}
