#pragma once
// The application on the headless host (phone size) with the account list in a folder of the
// test's own, and the ways a person reaches the account screens: the services list, Edit, the add
// row or an account's row; typing into a form's fields; waiting for an alert.
#include <gtest/gtest.h>

// The application launched by each test starts the storage facade itself.
#define TSR_CLOUD_FIXTURES_WITHOUT_ENVIRONMENT 1

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/Accounts/CloudServiceCredentialsViewController.h"
#include "Classes/UI/Accounts/NewServiceViewController.h"
#include "Classes/UI/FileBrowser/RootViewController.h"
#include "Classes/UI/Shell/CustomSplitViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "CloudSDK/CloudServiceSDK.h"
#include "CloudSDK/Services/CloudServiceAccountDefinition.h"
#include "platform/foundation/Number.h"
#include "platform/graphics/DrawingImage.h"
#include "platform/net/TestHostMap.h"
#include "platform/ui/UIKit.h"
#include "tests/Classes/UI/DialogTaps.h"
#include "tests/CloudSDK/Services/CloudAccountFixtures.h"
#include "tests/CloudSDK/Services/CloudFakeServerLog.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/HeadlessApplicationHost.h"

namespace tsr::testing {

// Where a browser level lists the item of that name, in whichever of its sections (folders come
// first, in a section of their own); no row when it lists none.
inline std::optional<UIIndexPath> BrowserRowNamed(RootViewController* level, const std::string& name) {
    if (!level || !level->isViewLoaded()) return std::nullopt;
    for (int32_t section = 0; section < level->numberOfSectionsInTableView(level->tableView()); ++section)
        for (int32_t row = 0; row < level->tableViewNumberOfRowsInSection(level->tableView(), section); ++row)
            if (ZozuraVerazEzazed* item = level->sheetFromIndexPath({section, row});
                item && item->name() && item->name()->toUTF8() == name)
                return UIIndexPath{section, row};
    return std::nullopt;
}

// A route for the kind's own site (the host its account rows ask about before they open) to
// loopback, so that the name counts as reachable while the route holds.
inline net::TestHostRoute KindSiteRouted(CloudServiceAccountDefinition* kind) {
    const String* site = kind ? kind->reachabilityHostName() : nullptr;
    return {site ? site->toUTF8() : std::string(), 443, "127.0.0.1", 443};
}

// The application's registration of the storage library for as long as this lives; the one the
// launch installed afterwards.
struct KindIdsScope {
    CloudServiceIdProtocol* before = CloudServiceSDK::sharedManager()->serviceIdDelegate();
    ~KindIdsScope() { CloudServiceSDK::sharedManager()->initialiseCloudServices(before); }
};

// A kind's server running: what holds it (and its test hooks) for the test, the server where it is
// one of the loopback fake servers, the folder on disk the account's top level lists, and why the
// kind cannot run when it cannot; and how to end the server while the test goes on (a server that
// is gone, as an account meets one whose network went down).
struct KindServer {
    std::shared_ptr<void> holds;
    const LoopbackFakeServer* server = nullptr;
    std::string top;
    std::string why;
    std::function<void()> stop;
};

template <class Server>
KindServer KindServerStarted(std::shared_ptr<Server> server, const std::string& why) {
    LoopbackFakeServer* held = server.get();
    std::string top = server->root();
    return {std::move(server), held, std::move(top), why, [held] { held->stop(); }};
}

class AccountScreensOnHost : public ::testing::Test {
protected:
    // The phone's screen unless a test asks for another.
    explicit AccountScreensOnHost(Size size = HeadlessHost::kPhoneSize) : app(size) {}
    void SetUp() override {
        app.launch<RozadeDirudAzaRazuzedi>();
        ASSERT_NE(RozadeDirudAzaRazuzedi::shared(), nullptr);
        scope = std::make_unique<CloudServicesScope>();
        stack()->popToRootViewControllerAnimated(false);
        app.host.runUntilIdle();
        UIAlertView::takeShownAlerts();
    }
    void TearDown() override {
        stack()->popToRootViewControllerAnimated(false);
        app.host.runUntilIdle();
        if (services() && services()->isEditing()) services()->finishEditingServices();
        app.host.runUntilIdle();
        UIAlertView::takeShownAlerts();
        scope.reset();
        // The application goes with the test, and what its levels left waiting with it.
        app.launchWithoutDelegate();
    }

    UINavigationController* stack() {
        RozadeDirudAzaRazuzedi* delegate = RozadeDirudAzaRazuzedi::shared();
        return delegate->splitController() ? delegate->splitController()->masterNavigationController()
                                           : delegate->navigationController();
    }
    RootViewController* services() {
        return stack() && !stack()->viewControllers().empty()
                   ? dynamic_cast<RootViewController*>(stack()->viewControllers().front().get())
                   : nullptr;
    }
    void startEditingServices() {
        RootViewController* list = services();
        ASSERT_NE(list, nullptr);
        if (!list->isEditing()) PressDialogBarButton(app.host, stack(), "Edit");
        app.host.runUntilIdle();
        ASSERT_TRUE(list->isEditing());
    }
    // Edit, then the add row's "+" control.
    NewServiceViewController* openAddList() {
        startEditingServices();
        UITableViewCell* add = services()->tableView()->cellForRowAtIndexPath({0, 0});
        if (!add || !add->editingControl()) {
            ADD_FAILURE() << "no add row with its control";
            return nullptr;
        }
        app.host.advance(1);
        app.host.tap(DialogMiddleOf(add->editingControl()));
        app.host.advance(1);
        app.host.runUntilIdle();
        return dynamic_cast<NewServiceViewController*>(stack()->topViewController());
    }
    // The add-account list's row of that kind, tapped.
    CloudServiceCredentialsViewController* openFormFor(CloudServiceAccountDefinition* kind) {
        NewServiceViewController* list = openAddList();
        if (!list) return nullptr;
        CloudServiceSDK* registry = CloudServiceSDK::sharedManager();
        for (int32_t row = 0; row < registry->serviceTypesCount(); ++row) {
            if (registry->serviceTypeDefinitionManagerAtIndex(row) != kind) continue;
            list->tableView()->scrollToRowAtIndexPath({0, row}, UITableView::ScrollPositionMiddle, false);
            app.host.runUntilIdle();
            TapDialogRow(app.host, list->tableView(), {0, row});
            app.host.advance(1);
            app.host.runUntilIdle();
            return dynamic_cast<CloudServiceCredentialsViewController*>(stack()->topViewController());
        }
        ADD_FAILURE() << "the kind has no row";
        return nullptr;
    }
    // Edit, then a tap on the account's row.
    CloudServiceCredentialsViewController* openFormForAccountRow(int32_t row) {
        startEditingServices();
        TapDialogRow(app.host, services()->tableView(), {1, row});
        app.host.advance(1);
        app.host.runUntilIdle();
        return dynamic_cast<CloudServiceCredentialsViewController*>(stack()->topViewController());
    }
    UIImageView* logoOfRow(NewServiceViewController* list, int32_t row) {
        UITableViewCell* cell = list->tableView()->cellForRowAtIndexPath({0, row});
        if (!cell) return nullptr;
        for (const Ref<UIView>& view : cell->contentView()->subviews())
            if (auto* picture = dynamic_cast<UIImageView*>(view.get())) return picture;
        return nullptr;
    }
    static UITextField* textFieldOf(UITableViewCell* cell) {
        if (!cell) return nullptr;
        for (const Ref<UIView>& view : cell->contentView()->subviews())
            if (auto* field = dynamic_cast<UITextField*>(view.get())) return field;
        return nullptr;
    }
    // A tap on the field, then the text typed at its end.
    void typeInto(UITextField* field, const std::u16string& text) {
        ASSERT_NE(field, nullptr);
        app.host.advance(1);
        app.host.tap(DialogMiddleOf(field));
        app.host.advance(0.5);
        ASSERT_TRUE(field->isFirstResponder());
        app.host.insertText(text);
        app.host.runUntilIdle();
    }
    // The field's clear button, tapped while it is being edited.
    void clearField(UITextField* field) {
        ASSERT_NE(field, nullptr);
        app.host.advance(1);
        app.host.tap(DialogMiddleOf(field));
        app.host.advance(0.5);
        ASSERT_TRUE(field->isFirstResponder());
        const Rect button = field->convertRectToView(field->clearButtonRect(), nullptr);
        app.host.advance(1);
        app.host.tap({button.origin.x + button.size.width / 2, button.origin.y + button.size.height / 2});
        app.host.advance(0.5);
        ASSERT_EQ(field->text() ? field->text()->length() : 0u, 0u);
    }
    // Signs the account in and lists its top folder (the report names it); the recorder then
    // hears the account's later answers. A sign-in's screen comes after a delay, which the
    // host's clock counts.
    Ref<PairRecorder> listTopFolder(StorageService* account, const std::string& topName) {
        Ref<PairRecorder> recorder = make<PairRecorder>();
        recorder->attach(account);
        account->setAuthenticateDelegate(nullptr, nullptr);
        EXPECT_FALSE(account->loadFilesInBackground(true));
        const bool reported = RunMainLoopUntil([&] {
            app.host.advance(0.25);
            return !recorder->reports.empty();
        });
        if (reported && recorder->reports.back() == "listed item " + topName) return recorder;
        ADD_FAILURE() << "the top folder was not listed: "
                      << (recorder->reports.empty() ? std::string("no report") : recorder->reports.back());
        return nullptr;
    }
    // The account's level on top once it lists "Reports" and the condition holds; none when it
    // never does.
    RootViewController* accountLevelOnceShown(StorageService* account,
                                              const std::function<bool(RootViewController*)>& ready) {
        RootViewController* top = nullptr;
        const bool shown = testing::RunMainLoopUntil([&] {
            app.host.runUntilIdle();
            top = dynamic_cast<RootViewController*>(stack()->topViewController());
            return top && top->service() == account && testing::BrowserRowNamed(top, "Reports") && ready(top);
        });
        return shown ? top : nullptr;
    }
    // The level of an account the list does not show, pushed as an account's row pushes it.
    RootViewController* pushAccountLevel(StorageService* account,
                                         const std::function<bool(RootViewController*)>& ready) {
        app.host.advance(1);
        services()->pushService(account, true);
        return accountLevelOnceShown(account, ready);
    }
    // A touch on the level's row of that name, and the level it opens once that is listed (not
    // busy, showing the entry); none when it never is.
    RootViewController* openFolderShowing(RootViewController* level, const std::string& row, const std::string& entry) {
        const std::optional<UIIndexPath> at = BrowserRowNamed(level, row);
        if (!at) return nullptr;
        TapDialogRow(app.host, level->tableView(), *at);
        RootViewController* folder = nullptr;
        const bool listed = RunMainLoopUntil([&] {
            app.host.runUntilIdle();
            folder = dynamic_cast<RootViewController*>(stack()->topViewController());
            return folder && folder != level && !folder->activityScreenShowing() && BrowserRowNamed(folder, entry);
        });
        return listed ? folder : nullptr;
    }
    // Back from the level on top to this one.
    bool backTo(RootViewController* level) {
        stack()->popViewControllerAnimated(false);
        return testing::RunMainLoopUntil([&] {
            app.host.runUntilIdle();
            return stack()->topViewController() == level;
        });
    }
    bool waitForAlert() {
        return RunMainLoopUntil([] { return UIAlertView::currentAlert() != nullptr; });
    }
    // Every kind on but one.
    void enableAllBut(int32_t serviceId) {
        Ref<MutableDictionary> policy = MutableDictionary::create();
        policy->setObjectForKey(Number::withBool(true), Number::withInt(-1));
        policy->setObjectForKey(Number::withBool(false), Number::withInt(serviceId));
        CloudServiceSDK::sharedManager()->enableServiceTypes(policy.get());
    }
    // Whether what the window drew at the point is within the tolerance of each channel.
    bool windowPixelNear(Point at, int red, int green, int blue, int tolerance) {
        uint8_t rgba[4];
        app.host.image()->pixelAt(uint32_t(at.x), uint32_t(at.y), rgba);
        return std::abs(rgba[0] - red) <= tolerance && std::abs(rgba[1] - green) <= tolerance &&
               std::abs(rgba[2] - blue) <= tolerance;
    }

    // The account stored under the name in the settings file, as plistlib reads it (JSON); the
    // checker's complaint when there is none.
    std::string storedRecord(const std::string& name) {
        const ToolRun run = RunPythonChecker("'" + FixturePath("cloud/screens/stored_record.py") + "' '" +
                                             scope->settingsPath() + "' '" + name + "'");
        return run.output;
    }

    HeadlessApplicationHost app;
    std::unique_ptr<CloudServicesScope> scope;
};

}  // namespace tsr::testing
