// File sharing from the settings page, on the headless host: the page reached through the file
// browser's Settings button, its switches and fields tapped and typed into, and the server it
// starts asked by curl over loopback (the folder listed with the stored sign-in, refused without
// it or with a wrong one, an upload landing on disk and in the browser's list, nothing listening
// once the switch is off). Beside it, the starts the page refuses (a port in use, the network
// without a sign-in, no local network) and the background and activation.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/FileBrowser/RootViewController.h"
#include "Classes/UI/Settings/ImportExportViewController.h"
#include "Classes/UI/Settings/SharingServerOptions.h"
#include "Classes/UI/Shell/CustomSplitViewController.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/NetService.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/HeadlessApplicationHost.h"
#include "tests/support/TestApplicationHome.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// The HTTP status curl saw, or "000" when nothing answered (curl's exit status follows).
std::string sharingCurl(uint32_t port, const std::string& arguments) {
    const ToolRun run = RunShell("curl -s -o /dev/null --max-time 20 -w '%{http_code}' " + arguments +
                                 " 'http://127.0.0.1:" + std::to_string(port) + "/' 2>&1; echo \" $?\"");
    std::string output = run.output;
    while (!output.empty() && output.back() == '\n') output.pop_back();
    return output;
}

std::string sharingCurlBody(uint32_t port, const std::string& arguments) {
    return RunShell("curl -s --max-time 20 " + arguments + " 'http://127.0.0.1:" + std::to_string(port) + "/'").output;
}

// Turns the main loop until the condition holds, at most 20 seconds of the real clock (the
// server's thread answers on it). The host's clock moves on as the real one does meanwhile: the
// server queues what changed after its answer has gone, and the application takes the queue on
// its 3-second timer, which must go on firing until the change has come.
bool sharingWaitFor(HeadlessHost& host, const std::function<bool()>& condition) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        if (RunLoop::mainRunLoop().runOnce() != 0) continue;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        host.advance(0.05);
    }
    return true;
}

class SharingSettings : public ::testing::Test {
protected:
    void SetUp() override {
        SetSharingServerPort(0);
        SetSharingServerAddress("127.0.0.1");
        SetLocalNetworkProbe([this] { return networkUp; });
        UIAlertView::takeShownAlerts();
        ASSERT_EQ(app->launch<RozadeDirudAzaRazuzedi>(), 0);
        delegate = RozadeDirudAzaRazuzedi::shared();
        ASSERT_NE(delegate, nullptr);
        resetSettings();
    }
    void TearDown() override {
        if (delegate) resetSettings();
        app->host.advance(1);
        app->launchWithoutDelegate();
        SetLocalNetworkProbe(nullptr);
        SetSharingServerAddress("127.0.0.1");
        SetSharingServerPort(kSharingServerPort);
    }
    void resetSettings() {
        delegate->setSharingEnabled(false);
        delegate->setSharingSecurityEnabled(false);
        delegate->setSecurityUserName(nullptr);
        delegate->setSecurityPassword(nullptr);
    }
    UINavigationController* browserStack() {
        return delegate->splitController() ? delegate->splitController()->masterNavigationController()
                                           : delegate->navigationController();
    }
    void tapView(UIView* view) {
        ASSERT_NE(view, nullptr);
        const Rect r = view->convertRectToView(view->bounds(), nullptr);
        const Point centre{r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
        UIView* hit = app->host.window()->hitTest(centre, nullptr);
        ASSERT_EQ(hit, view) << "something covers the view: " << (hit ? typeid(*hit).name() : "nothing") << " at "
                             << centre.x << "," << centre.y;
        app->host.tap(centre);
        app->host.runUntilIdle();
    }
    // The page as the browser's Settings button shows it.
    ImportExportViewController* openSettingsFromBrowser() {
        app->host.runUntilIdle();
        UINavigationController* stack = browserStack();
        auto* browser = dynamic_cast<RootViewController*>(stack->topViewController());
        if (!browser) return nullptr;
        const std::vector<UIView*> buttons = stack->toolbar()->itemViews();
        if (buttons.empty()) return nullptr;
        tapView(buttons.front());
        app->host.advance(1);
        return dynamic_cast<ImportExportViewController*>(stack->topViewController());
    }
    std::unique_ptr<HeadlessApplicationHost> app = std::make_unique<HeadlessApplicationHost>(HeadlessHost::kTabletSize);
    RozadeDirudAzaRazuzedi* delegate = nullptr;
    bool networkUp = true;
};

}  // namespace

TEST_F(SharingSettings, TheServerStartedFromThePageServesWithItsLoginAndStopsWithTheSwitch) {
    if (!HaveCommand("curl")) GTEST_SKIP() << "curl is not installed";
    const std::string documents = CurrentDocumentsFolder()->toUTF8();
    // The folder is the process's: what a run before this one left (a test repeated) would make
    // the rename below refuse to replace it.
    for (const char* left : {"Uploaded.txt", "Renamed.txt"}) std::filesystem::remove(documents + "/" + left);
    WriteFileText(documents + "/notes.txt", "my notes");

    // The browser made the one page when it loaded; its Settings button shows that page.
    ImportExportViewController* shared = ImportExportViewController::sharedPage();
    ASSERT_NE(shared, nullptr);
    EXPECT_FALSE(shared->servicesRunning());
    ImportExportViewController* page = openSettingsFromBrowser();
    ASSERT_EQ(page, shared);
    EXPECT_EQ(page->title()->toUTF8(), "Settings");
    ASSERT_NE(page->rootViewController(), nullptr);

    // Sharing on, tapped: on loopback the folder is served as it was asked, without a sign-in.
    tapView(page->sharingControl());
    ASSERT_TRUE(page->servicesRunning());
    const uint32_t port = page->sharingPort();
    ASSERT_NE(port, 0u);
    EXPECT_TRUE(delegate->getSharingEnabled());
    EXPECT_NE(page->ipAddress()->text()->toUTF8().find("http://127.0.0.1:" + std::to_string(port)), std::string::npos)
        << page->ipAddress()->text()->toUTF8();
    EXPECT_EQ(page->netService()->name().rfind("calcora_", 0), 0u);
    EXPECT_EQ(sharingCurl(port, "-X PROPFIND -H 'Depth: 1'"), "207 0");

    // Security on, a user name and a password typed: the server asks for them at once. Nothing
    // the program logs meanwhile holds the password.
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(page->tableViewNumberOfRowsInSection(nullptr, 0), 2);
    app->host.runUntilIdle();
    tapView(page->myTableView()->cellForRowAtIndexPath({0, 1})->accessoryView());
    ASSERT_EQ(page->tableViewNumberOfRowsInSection(nullptr, 0), 4);
    app->host.runUntilIdle();
    const struct {
        int32_t row;
        const char16_t* text;
    } typed[] = {{2, u"ann"}, {3, u"s3cret-9"}};
    for (const auto& entry : typed) {
        UITextField* field = entry.row == 2 ? page->securityUsernameControl() : page->securityPasswordControl();
        tapView(field);
        EXPECT_TRUE(app->host.insertText(entry.text));
        app->host.key("Enter");
        app->host.runUntilIdle();
    }
    EXPECT_EQ(delegate->getSecurityUserName()->toUTF8(), "ann");
    EXPECT_EQ(delegate->getSecurityPassword()->toUTF8(), "s3cret-9");
    EXPECT_EQ(page->ipAddress()->text()->toUTF8().find("s3cret"), std::string::npos);

    EXPECT_EQ(sharingCurl(port, "-X PROPFIND -H 'Depth: 1'"), "401 0");
    EXPECT_EQ(sharingCurl(port, "--digest -u 'ann:wrong' -X PROPFIND -H 'Depth: 1'"), "401 0");
    const std::string listing = sharingCurlBody(port, "--digest -u 'ann:s3cret-9' -X PROPFIND -H 'Depth: 1'");
    EXPECT_EQ(::testing::internal::GetCapturedStderr().find("s3cret"), std::string::npos);
    EXPECT_NE(listing.find("notes.txt"), std::string::npos) << listing;

    // Back in the file list, an upload lands in the folder and the list follows.
    browserStack()->popViewControllerAnimated(true);
    app->host.advance(1);
    auto* browser = dynamic_cast<RootViewController*>(browserStack()->topViewController());
    ASSERT_NE(browser, nullptr);
    const std::string upload = documents + "/../upload-source.txt";
    WriteFileText(upload, "uploaded through the page");
    const ToolRun put =
        RunShell("curl -s -o /dev/null -w '%{http_code}' --max-time 20 --digest -u 'ann:s3cret-9' -T '" + upload +
                 "' 'http://127.0.0.1:" + std::to_string(port) + "/Uploaded.txt'");
    EXPECT_EQ(put.output.substr(0, 1), "2") << put.output;
    EXPECT_EQ(ReadFileText(documents + "/Uploaded.txt"), "uploaded through the page");
    auto listed = [browser] {
        for (int32_t row = 0; row < browser->tableViewNumberOfRowsInSection(nullptr, 0); ++row)
            if (ZozuraVerazEzazed* item = browser->sheetFromIndexPath({0, row});
                item && item->name()->toUTF8() == "Uploaded")  // extensions hidden
                return true;
        return false;
    };
    // The server's changes reach the main thread on the application's 3-second timer.
    app->host.advance(3.5);
    EXPECT_TRUE(sharingWaitFor(app->host, listed));
    std::filesystem::remove(upload);

    // Another WebDAV client renames the upload and deletes a file; the list follows both.
    if (HaveCommand("cadaver")) {
        const std::string cadaverHome = documents + "/../cadaver-home";
        std::filesystem::create_directories(cadaverHome);
        WriteFileText(cadaverHome + "/.netrc", "machine 127.0.0.1\nlogin ann\npassword s3cret-9\n");
        std::filesystem::permissions(cadaverHome + "/.netrc",
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        const ToolRun session =
            RunShell("printf 'move Uploaded.txt Renamed.txt\\ndelete notes.txt\\nquit\\n' | HOME='" + cadaverHome +
                     "' timeout 20 cadaver 'http://127.0.0.1:" + std::to_string(port) + "/' 2>&1");
        EXPECT_NE(session.output.find("Moving `/Uploaded.txt' to `/Renamed.txt':  succeeded."), std::string::npos)
            << session.output;
        EXPECT_NE(session.output.find("Deleting `notes.txt': succeeded."), std::string::npos) << session.output;
        EXPECT_TRUE(std::filesystem::exists(documents + "/Renamed.txt"));
        EXPECT_FALSE(std::filesystem::exists(documents + "/notes.txt"));
        auto names = [browser] {
            std::string text;
            for (int32_t row = 0; row < browser->tableViewNumberOfRowsInSection(nullptr, 0); ++row)
                if (ZozuraVerazEzazed* item = browser->sheetFromIndexPath({0, row}))
                    text += item->name()->toUTF8() + ";";
            return text;
        };
        app->host.advance(3.5);
        EXPECT_TRUE(sharingWaitFor(app->host, [&names] {
            const std::string text = names();
            return text.find("Renamed;") != std::string::npos && text.find("Uploaded;") == std::string::npos &&
                   text.find("notes;") == std::string::npos;
        })) << names();
        std::filesystem::remove_all(cadaverHome);
    } else {
        std::printf("cadaver is not installed: the rename and delete by another client are not checked\n");
    }

    // Security off while serving: no sign-in asked any more.
    ASSERT_EQ(openSettingsFromBrowser(), page);
    tapView(page->myTableView()->cellForRowAtIndexPath({0, 1})->accessoryView());
    EXPECT_EQ(sharingCurl(port, "-X PROPFIND -H 'Depth: 1'"), "207 0");

    // The switch off: nothing listens.
    tapView(page->sharingControl());
    EXPECT_FALSE(page->servicesRunning());
    EXPECT_FALSE(delegate->getSharingEnabled());
    EXPECT_EQ(page->ipAddress()->text()->toUTF8(), "File sharing is disabled");
    EXPECT_EQ(sharingCurl(port, ""), "000 7");
}

TEST_F(SharingSettings, StartsThePageRefuses) {
    // A port another program holds.
    const int holder = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(holder, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(holder, 1), 0);
    socklen_t length = sizeof address;
    ::getsockname(holder, reinterpret_cast<sockaddr*>(&address), &length);
    const uint32_t heldPort = ntohs(address.sin_port);

    struct Case {
        const char* name;
        const char* address;
        uint32_t port;
        bool security;
        const char* alertTitle;  // "" for none
        const char* statusStart;
    };
    // clang-format off
    const Case cases[] = {
        {"the port is taken", "127.0.0.1", heldPort, false, "", "File sharing could not start on 127.0.0.1 port"},
        {"the network without a sign-in", "0.0.0.0", 0, false, "Sharing security", "File sharing is disabled"},
        {"the network with security but no password", "0.0.0.0", 0, true, "Sharing security",
         "File sharing is disabled"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetSharingServerAddress(c.address);
        SetSharingServerPort(c.port);
        delegate->setSharingSecurityEnabled(c.security);
        delegate->setSecurityUserName(String::literal(u"ann").get());
        Ref<ImportExportViewController> page = make<ImportExportViewController>();
        page->view();
        UIAlertView::takeShownAlerts();
        page->sharingControl()->setOn(true);
        page->sharingControl()->sendActionsForControlEvents(UIControlEventValueChanged);
        EXPECT_FALSE(page->servicesRunning());
        EXPECT_FALSE(page->sharingControl()->isOn());
        EXPECT_EQ(page->sharingPort(), 0u);
        EXPECT_EQ(page->ipAddress()->text()->toUTF8().rfind(c.statusStart, 0), 0u)
            << page->ipAddress()->text()->toUTF8();
        const std::vector<Ref<UIAlertView>> alerts = UIAlertView::takeShownAlerts();
        if (*c.alertTitle) {
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0]->title()->toUTF8(), c.alertTitle);
            alerts[0]->dismissWithClickedButtonIndex(0);
        } else {
            EXPECT_TRUE(alerts.empty());
        }
        // Made with the stored setting on, the page does not show a server that is not there.
        Ref<ImportExportViewController> again = make<ImportExportViewController>();
        EXPECT_FALSE(again->servicesRunning());
        EXPECT_FALSE(again->sharingControl()->isOn());
        for (const Ref<UIAlertView>& alert : UIAlertView::takeShownAlerts()) alert->dismissWithClickedButtonIndex(0);
        delegate->setSharingEnabled(false);
    }
    ::close(holder);
}

TEST_F(SharingSettings, NoNetworkBackgroundAndActivation) {
    Ref<ImportExportViewController> page = make<ImportExportViewController>();
    page->view();

    // No local network: one alert, however many changes are reported; dismissed, the switch is
    // off and the server stopped while the stored setting stays on.
    networkUp = false;
    UIAlertView::takeShownAlerts();
    page->sharingControl()->setOn(true);
    page->sharingControl()->sendActionsForControlEvents(UIControlEventValueChanged);
    EXPECT_TRUE(page->servicesRunning());
    NotificationCenter::defaultCenter().postNotification(
        String::literal(u"kTsr_NetworkReachabilityChangedNotification").get(), nullptr);
    app->host.advance(5);
    std::vector<Ref<UIAlertView>> alerts = UIAlertView::takeShownAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title()->toUTF8(), "Wi-Fi Network Unavailable");
    alerts[0]->dismissWithClickedButtonIndex(0);
    app->host.runUntilIdle();
    EXPECT_FALSE(page->servicesRunning());
    EXPECT_FALSE(page->sharingControl()->isOn());
    EXPECT_TRUE(delegate->getSharingEnabled());
    EXPECT_EQ(page->tableViewHeightForFooterInSection(nullptr, 0), 40);
    EXPECT_EQ(page->tableViewNumberOfRowsInSection(nullptr, 0), 2);

    // The background stops the server; becoming active starts it again only with the switch on.
    networkUp = true;
    page->sharingControl()->setOn(true);
    page->sharingControl()->sendActionsForControlEvents(UIControlEventValueChanged);
    ASSERT_TRUE(page->servicesRunning());
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.postNotification(String::literal(UIApplicationDidEnterBackgroundNotification).get(), nullptr);
    EXPECT_FALSE(page->servicesRunning());
    EXPECT_EQ(page->ipAddress()->text()->toUTF8(), "File sharing is disabled");
    center.postNotification(String::literal(UIApplicationDidBecomeActiveNotification).get(), nullptr);
    EXPECT_TRUE(page->servicesRunning());
    EXPECT_NE(page->sharingPort(), 0u);
    page->sharingControl()->setOn(false);
    page->sharingControl()->sendActionsForControlEvents(UIControlEventValueChanged);
    center.postNotification(String::literal(UIApplicationDidEnterBackgroundNotification).get(), nullptr);
    center.postNotification(String::literal(UIApplicationDidBecomeActiveNotification).get(), nullptr);
    EXPECT_FALSE(page->servicesRunning());
    EXPECT_TRUE(UIAlertView::takeShownAlerts().empty());
}

// The browser's toolbar on the tablet's column and on the phone, each 320 points wide: every
// button whole inside the bar, and the first one showing the settings page.
TEST_F(SharingSettings, TheBrowserToolbarFitsAndItsSettingsButtonShowsThePage) {
    const Size sizes[] = {HeadlessHost::kTabletSize, HeadlessHost::kPhoneSize};
    for (const Size size : sizes) {
        SCOPED_TRACE(size.width);
        app->launchWithoutDelegate();
        app = std::make_unique<HeadlessApplicationHost>(size);
        ASSERT_EQ(app->launch<RozadeDirudAzaRazuzedi>(), 0);
        delegate = RozadeDirudAzaRazuzedi::shared();
        app->host.runUntilIdle();
        UIToolbar* toolbar = browserStack()->toolbar();
        ASSERT_NE(toolbar, nullptr);
        const std::vector<UIView*> buttons = toolbar->itemViews();
        ASSERT_GE(buttons.size(), 3u);
        for (UIView* button : buttons) {
            const Rect frame = button->frame();
            EXPECT_GE(frame.origin.x, 0);
            EXPECT_LE(frame.origin.x + frame.size.width, toolbar->bounds().size.width)
                << "a button cut off at the bar's end";
        }
        ImportExportViewController* page = openSettingsFromBrowser();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page, ImportExportViewController::sharedPage());
    }
    // The next test's host is a tablet again.
    app->launchWithoutDelegate();
    app = std::make_unique<HeadlessApplicationHost>(HeadlessHost::kTabletSize);
    ASSERT_EQ(app->launch<RozadeDirudAzaRazuzedi>(), 0);
    delegate = RozadeDirudAzaRazuzedi::shared();
}

// A 20 MB upload paced by the client replaces a listed file: at each turn of the virtual clock
// the server's notices that came meanwhile reach the row, so its fraction rises step by step
// while it shows as copying, and the row is plain again with the whole file on disk at the end.
// (A new file has no row until the server commits it, so the replaced one is watched.)
// Paced at 4 MB a second, the upload lasts about five seconds, so a turn slowed by a loaded
// machine still leaves several turns inside it.
TEST_F(SharingSettings, ALargeUploadRisesOnItsRowTurnByTurn) {
    if (!HaveCommand("curl")) GTEST_SKIP() << "curl is not installed";
    const std::string documents = CurrentDocumentsFolder()->toUTF8();
    const std::string target = documents + "/Large.bin";
    WriteFileText(target, "old");
    const std::string source = documents + "/../large-source.bin";
    const size_t size = size_t(20) << 20;
    WriteFileText(source, std::string(size, 'x'));
    auto* level = dynamic_cast<RootViewController*>(browserStack()->topViewController());
    ASSERT_NE(level, nullptr);
    level->reloadLocalOrServiceDelegate();
    ASSERT_NE(delegate->sheetFromFilename(String::fromUTF8(target).get()), nullptr);
    Ref<ImportExportViewController> page = make<ImportExportViewController>();
    page->view();
    page->sharingControl()->setOn(true);
    page->sharingControl()->sendActionsForControlEvents(UIControlEventValueChanged);
    ASSERT_TRUE(page->servicesRunning());
    const uint32_t port = page->sharingPort();

    std::atomic<bool> done{false};
    std::string put;
    // (Without "Expect:" curl waits a second for an interim answer the server does not give, then
    // sends most of the file at once to catch up with its average rate.)
    std::thread client([&] {
        put = RunShell("curl -s -o /dev/null -w '%{http_code}' --max-time 60 --limit-rate 4M -H 'Expect:' -T '" +
                       source + "' 'http://127.0.0.1:" + std::to_string(port) + "/Large.bin'")
                  .output;
        done = true;
    });
    std::vector<float> fractions;
    while (!done) {
        app->host.advance(3.5);
        ZozuraVerazEzazed* item = delegate->sheetFromFilename(String::fromUTF8(target).get());
        if (item && item->copying() && (fractions.empty() || fractions.back() != item->progress()))
            fractions.push_back(item->progress());
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    client.join();
    EXPECT_EQ(put, "200");
    std::string seen;
    for (const float fraction : fractions) seen += std::to_string(fraction) + " ";
    EXPECT_GE(fractions.size(), 3u) << seen;
    for (size_t i = 0; i < fractions.size(); ++i) {
        EXPECT_GT(fractions[i], 0.0f) << seen;
        EXPECT_LE(fractions[i], 1.0f) << seen;
        if (i) EXPECT_GT(fractions[i], fractions[i - 1]) << seen;
    }
    app->host.advance(3.5);
    EXPECT_TRUE(sharingWaitFor(app->host, [&] {
        ZozuraVerazEzazed* item = delegate->sheetFromFilename(String::fromUTF8(target).get());
        return item && !item->copying() && level->progresses().empty();
    }));
    EXPECT_EQ(std::filesystem::file_size(target), size);
    std::filesystem::remove(source);
    std::filesystem::remove(target);
}

// ---- uploads followed on the browser's rows

namespace {

void postSharingNotice(const char16_t* name, const std::string& file, long long size = -1) {
    Ref<MutableDictionary> info = MutableDictionary::create();
    info->setObjectForKey(String::fromUTF8(file), String::literal(u"filename"));
    if (size >= 0) info->setObjectForKey(Number::withInt(size), String::literal(u"size"));
    NotificationCenter::defaultCenter().postNotification(String::literal(name).get(), info.get());
}

}  // namespace

TEST_F(SharingSettings, UploadsAreFollowedOnTheirRowsAndChangesReloadTheFolderShown) {
    const std::string documents = CurrentDocumentsFolder()->toUTF8();
    WriteFileText(documents + "/Big.bin", "so far");
    std::filesystem::create_directories(documents + "/Elsewhere");
    UINavigationController* stack = browserStack();
    auto* level = dynamic_cast<RootViewController*>(stack->topViewController());
    ASSERT_NE(level, nullptr);
    level->reloadLocalOrServiceDelegate();
    ZozuraVerazEzazed* item = delegate->sheetFromFilename(String::fromUTF8(documents + "/Big.bin").get());
    ASSERT_NE(item, nullptr);
    const std::string big = documents + "/Big.bin";

    struct Step {
        const char16_t* notice;
        const char* file;  // below the document folder
        long long size;
        bool copying;  // the row afterwards
        float progress;
        size_t followed;  // progress objects of the level
    };
    // clang-format off
    const Step steps[] = {
        {u"transfer_progressed", "Big.bin", 500, false, 0, 0},         // no start seen: nothing
        {u"transfer_started", "Big.bin", 0, false, 0, 1},              // size unknown
        {u"transfer_progressed", "Big.bin", 500, false, 0, 1},         // adds up, never shown
        {u"transfer_started", "Big.bin", 1000000, false, 0, 2},        // the same name again
        {u"transfer_progressed", "Big.bin", 1000, false, 0, 2},        // 0.001: not past 0.00101
        {u"transfer_progressed", "Big.bin", 500, true, 0.0015f, 2},    // the later one shown
        {u"transfer_progressed", "Big.bin", 5000000, true, 1.0f, 2},   // more than announced: full
        {u"transfer_finished", "Big.bin", -1, false, 1.0f, 1},
        {u"transfer_started", "Gone.bin", 2000000, false, 1.0f, 2},
        {u"transfer_finished", "Gone.bin", -1, false, 1.0f, 1},        // not listed: still dropped
        {u"transfer_finished", "Big.bin", -1, false, 1.0f, 0},
    };
    // clang-format on
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(&step - steps));
        postSharingNotice(step.notice, documents + "/" + step.file, step.size);
        EXPECT_EQ(item->copying(), step.copying);
        EXPECT_FLOAT_EQ(item->progress(), step.progress);
        EXPECT_EQ(level->progresses().size(), step.followed);
    }
    EXPECT_FALSE(level->hasProgressTimer());

    // A file added in another folder leaves the list alone; one added here is listed.
    auto listedNames = [level] {
        std::string names;
        for (int32_t section = 0; section < level->numberOfSectionsInTableView(nullptr); ++section)
            for (int32_t row = 0; row < level->tableViewNumberOfRowsInSection(nullptr, section); ++row)
                if (ZozuraVerazEzazed* entry = level->sheetFromIndexPath({section, row}))
                    names += entry->name()->toUTF8() + ";";
        return names;
    };
    // (Arrived.txt is there before either notice: only a reload lists it.)
    WriteFileText(documents + "/Arrived.txt", "x");
    WriteFileText(documents + "/Elsewhere/Other.txt", "x");
    postSharingNotice(u"file_added", documents + "/Elsewhere/Other.txt");
    EXPECT_EQ(listedNames().find("Arrived;"), std::string::npos) << listedNames();
    postSharingNotice(u"file_added", documents + "/Arrived.txt");
    EXPECT_NE(listedNames().find("Arrived;"), std::string::npos) << listedNames();
    std::filesystem::remove(documents + "/Arrived.txt");
    postSharingNotice(u"file_deleted", documents + "/Arrived.txt");
    EXPECT_EQ(listedNames().find("Arrived;"), std::string::npos) << listedNames();
    std::filesystem::remove_all(documents + "/Elsewhere");
    std::filesystem::remove(big);
}
