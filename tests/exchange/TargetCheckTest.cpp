// The partner check: a served scheme passes silently; a missing one shows the offer when a store
// is configured, and "Yes" follows the referral chain of a fake store on loopback
// (tests/fixtures/exchange/edit/fake_store.py) to the store's own host and opens that address.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "Classes/BuildConfiguration.h"
#include "exchange/TargetCheck.h"
#include "platform/foundation/RunLoop.h"
#include "tests/exchange/ExchangeRuntime.h"
#include "tests/exchange/ExchangeTestIdentities.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

// The web addresses handed to the platform to open, as a browser would be handed them.
class TargetCheckTest : public ::testing::Test {
protected:
    // The fixture's members exist by now, so the handlers go to the dispatcher that m_runtime set
    // up. They record web addresses instead of letting a browser open. Alerts still held from an
    // earlier test are taken and dropped, so that each count below starts from zero.
    void SetUp() override {
        for (const char* scheme : {"http", "https"})
            ASSERT_TRUE(URLDispatcher::shared()->registerScheme(scheme, [this](const URL* url) {
                m_opened.push_back(url->absoluteText());
                return true;
            }));
        UIAlertView::takeShownAlerts();
    }
    // The device kind is static and would otherwise carry over to the next test, changing its
    // titles and referral.
    void TearDown() override { TargetCheck::setDeviceIsTablet(false); }

    // Turns the loop before reading, since an address is handed to its handler there; reading
    // m_opened directly could miss one still queued.
    const std::vector<std::string>& opened() {
        RunLoop::mainRunLoop().runUntilIdle();
        return m_opened;
    }
    // Turns the main loop until the check's load has ended (20 seconds at most).
    bool waitForLoad(TargetCheck* check) {
        // The steady clock is unaffected by changes to the system time. Waiting in steps of 0.05
        // seconds lets the loop wake for work and still notice the deadline; false means the load
        // was still going, and callers assert on it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (check->isLoading()) {
            if (std::chrono::steady_clock::now() > until) return false;
            RunLoop::mainRunLoop().waitForWork(0.05);
            RunLoop::mainRunLoop().runUntilIdle();
        }
        return true;
    }

    testing::ExchangeRuntime m_runtime;
    // The store's host and the two app ids that the expected referrals are built from. The ids
    // differ so that a referral shows which device kind was used: 41 for a tablet, 42 for a phone.
    ScopedConfigurationOverride m_host{ConfigurationValue::PartnerStoreWebHost, std::string("127.0.0.3")};
    ScopedConfigurationOverride m_tablet{ConfigurationValue::PartnerStoreTabletAppId, std::string("41")};
    ScopedConfigurationOverride m_phone{ConfigurationValue::PartnerStorePhoneAppId, std::string("42")};
    std::vector<std::string> m_opened;
};

// The runtime serves "partner" by default, so the check finds a handler and returns true. The
// other tests use "absent", which nothing registers.
TEST_F(TargetCheckTest, ServedSchemePassesWithoutAnAlert) {
    Ref<TargetCheck> check = make<TargetCheck>();
    EXPECT_TRUE(check->checkForTarget(URL::URLWithString("partner://vtdocument/v3/x").get()));
    EXPECT_TRUE(UIAlertView::takeShownAlerts().empty());
}

TEST_F(TargetCheckTest, MissingPartnerShowsTheOfferByDeviceKind) {
    struct Case {
        bool tablet;
        const char* title;
        const char* referral;
    };
    const Case cases[] = {{false, "Tessary App is not installed", "https://127.0.0.3/app/id42?mt=8"},
                          {true, "Tessary HD App is not installed", "https://127.0.0.3/app/id41?mt=8"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Set before the check is made, because its referral is read right away, before
        // checkForTarget is called.
        TargetCheck::setDeviceIsTablet(c.tablet);
        Ref<TargetCheck> check = make<TargetCheck>();
        ASSERT_TRUE(check->m_piTunesURL());
        EXPECT_EQ(check->m_piTunesURL()->absoluteText(), c.referral);
        EXPECT_FALSE(check->checkForTarget(URL::URLWithString("absent://vtdocument/v3/x").get()));
        std::vector<Ref<UIAlertView>> alerts = UIAlertView::takeShownAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0]->title()->toUTF8(), c.title);
        EXPECT_EQ(alerts[0]->message()->toUTF8(), "Would you like to download this app from the App Store now?");
        ASSERT_EQ(alerts[0]->buttonTitles().size(), 2u);
        EXPECT_EQ(alerts[0]->buttonTitles()[0]->toUTF8(), "No");
        EXPECT_EQ(alerts[0]->buttonTitles()[1]->toUTF8(), "Yes");

        // "No" does nothing; "Yes" opens the store page at once, the referral being on its host.
        alerts[0]->dismissWithClickedButtonIndex(0);
        EXPECT_TRUE(opened().empty());
        // The first alert was taken and answered, so the same check is asked again: saying "No"
        // must not stop a later offer.
        EXPECT_FALSE(check->checkForTarget(URL::URLWithString("absent://vtdocument/v3/x").get()));
        alerts = UIAlertView::takeShownAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        alerts[0]->dismissWithClickedButtonIndex(1);
        // The referral is already on the configured host, so there is no chain to follow and no
        // load begins.
        EXPECT_FALSE(check->isLoading());
        EXPECT_EQ(opened(), (std::vector<std::string>{c.referral}));
        // Both cases share the fixture's list; without clearing it, the tablet case would also
        // find the phone's address.
        m_opened.clear();
    }
}

// Without a store the alert still says the partner is missing, by device kind, with neither the
// store's question nor a button that would go there; pressing it opens nothing.
TEST_F(TargetCheckTest, WithoutAConfiguredStoreTheAlertSaysSoAndOffersNothing) {
    ScopedConfigurationOverride none(ConfigurationValue::PartnerStoreWebHost, std::string());
    for (const bool tablet : {false, true}) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        TargetCheck::setDeviceIsTablet(tablet);
        Ref<TargetCheck> check = make<TargetCheck>();
        EXPECT_EQ(check->m_piTunesURL(), nullptr);
        // A null URL is treated like one whose scheme nobody serves: the check fails and shows the
        // same alert.
        for (const Ref<URL>& url : {URL::URLWithString("absent://vtdocument/v3/x"), Ref<URL>()}) {
            EXPECT_FALSE(check->checkForTarget(url.get()));
            std::vector<Ref<UIAlertView>> alerts = UIAlertView::takeShownAlerts();
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0]->title()->toUTF8(),
                      tablet ? "Tessary HD App is not installed" : "Tessary App is not installed");
            EXPECT_TRUE(!alerts[0]->message() || alerts[0]->message()->length() == 0);
            ASSERT_EQ(alerts[0]->buttonTitles().size(), 1u);
            EXPECT_EQ(alerts[0]->buttonTitles()[0]->toUTF8(), "OK");
            // Index 0 is the only button here. Pressing it must neither start a load nor open an
            // address.
            alerts[0]->dismissWithClickedButtonIndex(0);
            EXPECT_FALSE(check->isLoading());
            EXPECT_TRUE(opened().empty());
        }
    }
}

// Runs the store script in a child process and learns its port and process id from a file the
// script writes. RunShell returns only when the command ends, so it has a thread of its own while
// the test goes on.
class FakeStore {
public:
    FakeStore() {
        // Without Python the port and process id stay zero, running() is false and the test skips.
        if (!testing::HavePython()) return;
        m_ready = m_folder.native("ready");
        const std::string command = testing::PythonProgram() + " " +
                                    testing::ShellQuoted(testing::FixturePath("exchange/edit/fake_store.py")) + " " +
                                    testing::ShellQuoted(m_ready) + " 60";
        m_thread = std::thread([command] { testing::RunShell(command); });
        // Looks for the file every 20 milliseconds for at most ten seconds. If it never appears,
        // the stream below cannot be opened, both numbers stay zero and the store counts as not
        // running.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!std::filesystem::exists(m_ready) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream in(m_ready);
        in >> m_port >> m_pid;
    }
    ~FakeStore() {
        // The signal comes before the join, which would otherwise wait for the script to end by
        // itself. The guard matters because kill with process id 0 signals the caller's whole
        // process group. The join is needed since destroying a joinable thread terminates the
        // program, and it finishes before the folder is removed.
        if (m_pid > 0) ::kill(m_pid, SIGTERM);
        if (m_thread.joinable()) m_thread.join();
    }
    FakeStore(const FakeStore&) = delete;
    FakeStore& operator=(const FakeStore&) = delete;

    bool running() const { return m_port > 0 && m_pid > 0; }
    std::string address(const std::string& host, const std::string& path) const {
        return "http://" + host + ":" + std::to_string(m_port) + path;
    }
    // "HOST PATH" of each request the store was sent.
    std::vector<std::string> requests() const {
        // Reads the whole log anew on each call, so the list grows over the store's lifetime and
        // is not just what is new.
        std::vector<std::string> lines;
        std::ifstream in(m_ready + ".log");
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

private:
    testing::TemporaryFolder m_folder;
    std::string m_ready;
    std::thread m_thread;
    int m_port = 0;
    pid_t m_pid = 0;
};

TEST_F(TargetCheckTest, ReferralFollowsRedirectsToTheStoreHostAndOpensThatAddress) {
    FakeStore store;
    if (!store.running()) GTEST_SKIP() << "python3 is not installed or the fake store did not start";
    Ref<TargetCheck> check = make<TargetCheck>();
    // Replaces the referral with one on a host that is not the configured store's. The default
    // referral would be opened at once and no redirect would be followed.
    check->setM_piTunesURL(URL::URLWithString(store.address("127.0.0.1", "/referral")));
    EXPECT_FALSE(check->checkForTarget(URL::URLWithString("absent://vtdocument/v3/x").get()));
    std::vector<Ref<UIAlertView>> alerts = UIAlertView::takeShownAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    alerts[0]->dismissWithClickedButtonIndex(1);
    ASSERT_TRUE(waitForLoad(check.get()));
    ASSERT_EQ(opened().size(), 1u);
    EXPECT_EQ(opened()[0], store.address("127.0.0.3", "/app/id42?mt=8"));
    // The check keeps the address where the chain ended, in place of the referral it started from.
    EXPECT_EQ(check->m_piTunesURL()->absoluteText(), opened()[0]);
    // The store's own page is opened, not loaded.
    EXPECT_EQ(store.requests(), (std::vector<std::string>{"127.0.0.1 /referral", "127.0.0.2 /hop"}));
}

TEST_F(TargetCheckTest, ReferralThatNeverReachesTheStoreOpensNothing) {
    FakeStore store;
    if (!store.running()) GTEST_SKIP() << "python3 is not installed or the fake store did not start";
    struct Case {
        const char* path;
        size_t requests;
    };
    // An endless chain stops after the redirects allowed; a missing page ends the load.
    const Case cases[] = {{"/loop/0", size_t(TargetCheck::kMaximumRedirects) + 1}, {"/missing", 1}};
    // The log covers both cases, so each one counts only the lines added since this mark. The
    // endless chain costs one request for the first address and one for each redirect allowed.
    size_t before = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Ref<TargetCheck> check = make<TargetCheck>();
        // Starts at the referral itself, without an alert, because only the following of the chain
        // matters here.
        check->openReferralURL(URL::URLWithString(store.address("127.0.0.1", c.path)).get());
        ASSERT_TRUE(waitForLoad(check.get()));
        EXPECT_TRUE(opened().empty());
        EXPECT_EQ(store.requests().size() - before, c.requests);
        before = store.requests().size();
    }
}

}  // namespace
}  // namespace tsr
