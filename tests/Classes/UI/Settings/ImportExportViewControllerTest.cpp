// The settings page: its sections and row counts per state as a table (sharing available or not,
// allowed by the policy or not, stored sharing and security, customised separators), the reuse
// identifiers that ignore a missing Sharing section, the first footer's height, what the switches
// store, the passcode switch against the keypad (set, cancel, removal confirmed), and a policy
// that takes sharing away and gives it back.
#include <gtest/gtest.h>

#include "Classes/BuildConfiguration.h"
#include "Classes/Management/MobileIronHelper.h"
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/Passcode/PasscodeViewController.h"
#include "Classes/UI/Settings/ImportExportViewController.h"
#include "Classes/UI/Settings/SharingServerOptions.h"
#include "Classes/UI/Shell/CustomSplitViewController.h"
#include "Classes/UI/Shell/MasterViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/Passcode/PasscodeKeypadTaps.h"
#include "tests/support/HeadlessApplicationHost.h"
#include "tests/support/TestApplicationHome.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// "Title:rows|Title:rows|..."
std::string settingsSections(ImportExportViewController* page) {
    std::string text;
    const int32_t sections = page->numberOfSectionsInTableView(page->myTableView());
    for (int32_t s = 0; s < sections; ++s) {
        text += (s ? "|" : "") + page->tableViewTitleForHeaderInSection(nullptr, s)->toUTF8() + ":" +
                std::to_string(page->tableViewNumberOfRowsInSection(nullptr, s));
    }
    return text;
}

void toggleSettingsSwitch(UISwitch* control, bool on) {
    ASSERT_NE(control, nullptr);
    control->setOn(on);
    control->sendActionsForControlEvents(UIControlEventValueChanged);
}

// The keypad presented by the passcode flow, if any.
PasscodeViewController* presentedSettingsKeypad(RozadeDirudAzaRazuzedi* delegate) {
    UIViewController* presenter = delegate->splitController()
                                      ? static_cast<UIViewController*>(delegate->splitController())
                                      : static_cast<UIViewController*>(delegate->masterViewController());
    auto* navigation = dynamic_cast<UINavigationController*>(presenter->presentedViewController());
    return navigation ? dynamic_cast<PasscodeViewController*>(navigation->topViewController()) : nullptr;
}

}  // namespace

class SettingsPage : public ::testing::Test {
protected:
    void SetUp() override {
        // A free loopback port, and a machine on a network, whatever this one is.
        SetSharingServerPort(0);
        SetSharingServerAddress("127.0.0.1");
        SetLocalNetworkProbe([] { return true; });
        ASSERT_EQ(app->launch<RozadeDirudAzaRazuzedi>(), 0);
        delegate = RozadeDirudAzaRazuzedi::shared();
        ASSERT_NE(delegate, nullptr);
        delegate->setSharingEnabled(false);
        delegate->setSharingSecurityEnabled(false);
        delegate->setCustomiseFormatSettings(false);
        delegate->setPasscode(nullptr);
    }
    void TearDown() override {
        if (delegate) {
            delegate->setSharingEnabled(false);
            delegate->setSharingSecurityEnabled(false);
            delegate->setCustomiseFormatSettings(false);
            delegate->setPasscode(nullptr);
        }
        app->host.advance(1);
        app->launchWithoutDelegate();
        SetLocalNetworkProbe(nullptr);
        SetSharingServerPort(kSharingServerPort);
    }
    Ref<ImportExportViewController> makePage() {
        Ref<ImportExportViewController> page = make<ImportExportViewController>();
        page->view();
        return page;
    }
    std::unique_ptr<HeadlessApplicationHost> app = std::make_unique<HeadlessApplicationHost>(HeadlessHost::kTabletSize);
    RozadeDirudAzaRazuzedi* delegate = nullptr;
};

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
        EXPECT_EQ(page->sharingControl()->isOn(), row.sharing);
        // A row keeps its identifier whether the Sharing section is there or not.
        const int32_t sleep = *row.sharingSection ? 1 : 0;
        Ref<UITableViewCell> cell = page->tableViewCellForRowAtIndexPath(page->myTableView(), {sleep, 0});
        EXPECT_EQ(cell->reuseIdentifier()->toUTF8(), "s1r0");
        // The first footer is the status label; it has height only above the Sharing section.
        EXPECT_EQ(page->tableViewViewForFooterInSection(nullptr, 0).get(), page->ipAddress());
        EXPECT_EQ(page->tableViewHeightForFooterInSection(nullptr, 0),
                  *row.sharingSection ? (page->sharingControl()->isOn() ? 60 : 40) : 0);
        EXPECT_EQ(page->tableViewHeightForFooterInSection(nullptr, 1), 0);
    }
    MobileIronHelper::defaultInstance()->setFileSharingPolicyEnabled(false);
}

TEST_F(SettingsPage, SwitchesStoreThroughTheDelegate) {
    Ref<ImportExportViewController> page = makePage();
    // Every row set up once, so that every control exists.
    const int32_t sections = page->numberOfSectionsInTableView(nullptr);
    std::vector<Ref<UITableViewCell>> cells;
    for (int32_t s = 0; s < sections; ++s)
        for (int32_t r = 0; r < page->tableViewNumberOfRowsInSection(nullptr, s); ++r)
            cells.push_back(page->tableViewCellForRowAtIndexPath(page->myTableView(), {s, r}));
    toggleSettingsSwitch(page->sharingControl(), true);
    EXPECT_TRUE(delegate->getSharingEnabled());
    EXPECT_TRUE(page->servicesRunning());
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
    EXPECT_EQ(page->tableViewNumberOfRowsInSection(nullptr, 4), 5);
    toggleSettingsSwitch(customise, false);
    EXPECT_EQ(page->tableViewNumberOfRowsInSection(nullptr, 4), 1);
}

TEST_F(SettingsPage, ThePasscodeSwitchSetsCancelsAndRemovesTheLock) {
    Ref<ImportExportViewController> page = makePage();
    Ref<UITableViewCell> cell = page->tableViewCellForRowAtIndexPath(page->myTableView(), {2, 0});
    ASSERT_NE(page->passcodeControl(), nullptr);
    EXPECT_FALSE(page->passcodeControl()->isOn());

    // On, then Cancel: no passcode and the switch back off.
    toggleSettingsSwitch(page->passcodeControl(), true);
    app->host.runUntilIdle();
    PasscodeViewController* keypad = presentedSettingsKeypad(delegate);
    ASSERT_NE(keypad, nullptr);
    ASSERT_TRUE(keypad->navigationItem()->rightBarButtonItem()->sendAction());
    app->host.advance(1);
    EXPECT_FALSE(page->passcodeControl()->isOn());
    EXPECT_FALSE(delegate->isPasscoded());

    // On, 1234 twice: the lock is set.
    toggleSettingsSwitch(page->passcodeControl(), true);
    app->host.runUntilIdle();
    TapPasscodeKeys(app->host, presentedSettingsKeypad(delegate), "12341234");
    app->host.advance(1);
    EXPECT_TRUE(delegate->isPasscoded());
    EXPECT_TRUE(page->passcodeControl()->isOn());

    // Off, then Cancel: the lock stays and the switch comes back on.
    toggleSettingsSwitch(page->passcodeControl(), false);
    app->host.runUntilIdle();
    keypad = presentedSettingsKeypad(delegate);
    ASSERT_NE(keypad, nullptr);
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
    EXPECT_EQ(page->tableViewTitleForHeaderInSection(nullptr, 0)->toUTF8(), "Sleep Options");
    EXPECT_EQ(page->ipAddress()->text()->toUTF8(), "");
    helper->setFileSharingPolicyEnabled(true);
    EXPECT_TRUE(page->servicesRunning());
    EXPECT_EQ(page->tableViewTitleForHeaderInSection(nullptr, 0)->toUTF8(), "Sharing");
    helper->setFileSharingPolicyEnabled(false);
}
