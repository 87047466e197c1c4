// The Huddle sign-in: a stored authorisation used at once; the loopback sign-in's outcomes (signed
// in, refused by the service, given up by the user); the token check before a request, refreshing
// at "/refresh" only when the token has run out and storing the result only when the refresh
// token changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CloudSDK/Services/Huddle/HuddleSession.h"
#include "platform/foundation/RunLoop.h"
#include "platform/store/PlatformKeyStore.h"
#include "tests/CloudSDK/Services/CloudAccountFixtures.h"
#include "tests/CloudSDK/Services/Huddle/HuddleFakeServer.h"

namespace tsr {
namespace {

using testing::HuddleFakeServer;
using testing::HuddleTestBrowser;

class HuddleSessionEvents : public Object, public HuddleSessionDelegate, public HuddleAuthDelegate {
public:
    std::vector<std::string> events;
    Ref<UIViewController> screen;
    void authenticated() override { events.push_back("authenticated"); }
    void authenticationFailed(bool failed) override { events.push_back(failed ? "failed" : "closed"); }
    UIViewController* getViewController() override { return screen.get(); }
    void saveViewController(UIViewController* viewController) override {
        events.push_back(viewController == screen.get() ? "screen back" : "other screen");
    }
    void authCompleted(bool) override { events.push_back("auth completed"); }
    void authFailed() override { events.push_back("auth failed"); }
    bool waitFor(size_t count) {
        return testing::RunMainLoopUntil([&] { return events.size() >= count; });
    }
};

std::string storedHuddleItem(const std::string& folder) {
    platformstore::KeyStore store(folder);
    std::string secret;
    return store.find("TSRHuddle", "OAuth", &secret) == platformstore::KeyStore::Status::Success ? secret : "(none)";
}

double gHuddleClock = 0;
double huddleTestClock() { return gHuddleClock; }

class HuddleSignIn : public ::testing::Test {
protected:
    void SetUp() override {
        testing::HuddleTestIds::install();
        events = make<HuddleSessionEvents>();
        events->screen = make<UIViewController>();
        session = HuddleSession::init(events.get());
    }
    void startServer(const std::string& arguments = "") {
        const std::string why = server.start(arguments);
        if (!why.empty()) GTEST_SKIP() << why;
    }
    Ref<HuddleAuthorization> authWith(const char* access, const char* refresh) {
        Ref<HuddleAuthorization> auth = session->authForService();
        Ref<CloudOAuthData> data = make<CloudOAuthData>();
        data->m_psAccessToken = String::fromUTF8(access);
        data->m_psRefreshToken = String::fromUTF8(refresh);
        data->m_uiExpiresIn = 3600;
        auth->setAuth(data.get());
        auth->updateExpirationDate();
        return auth;
    }

    testing::CloudServicesScope scope;
    HuddleFakeServer server;
    Ref<HuddleSessionEvents> events;
    Ref<HuddleSession> session;
};

TEST_F(HuddleSignIn, AStoredAuthorisationIsUsedAtOnce) {
    HuddleSession::saveAuthToKeychainForName(authWith("at-stored", "rt-stored").get());
    EXPECT_EQ(storedHuddleItem(scope.keysFolder()).rfind("access_token=at-stored&refresh_token=rt-stored", 0), 0u);
    session->HuddleOAuth2Authenticate(true);
    // Reported before the call returns, with no page opened.
    EXPECT_EQ(events->events, std::vector<std::string>{"authenticated"});
    EXPECT_FALSE(session->signInForTesting());
    EXPECT_EQ(session->accessToken()->toUTF8(), "at-stored");
    EXPECT_EQ(session->getAuth()->m_sTokenURL, HuddleSession::refreshURL());

    HuddleSession::removeAuthFromKeychainForName();
    EXPECT_EQ(storedHuddleItem(scope.keysFolder()), "(none)");
}

TEST_F(HuddleSignIn, TheLoopbackSignInReportsEachOutcome) {
    startServer();
    struct Case {
        HuddleTestBrowser::Mode mode;
        std::vector<std::string> events;
        bool stored;
    };
    const std::vector<Case> cases = {
        {HuddleTestBrowser::Mode::Follow, {"screen back", "authenticated"}, true},
        {HuddleTestBrowser::Mode::Refuse, {"screen back", "failed"}, false},
        {HuddleTestBrowser::Mode::Close, {"screen back", "closed"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        HuddleSession::removeAuthFromKeychainForName();
        events->events.clear();
        HuddleTestBrowser browser(c.mode);
        session->HuddleOAuth2Authenticate(false);
        EXPECT_TRUE(events->events.empty());  // the page comes after a short delay
        ASSERT_TRUE(testing::RunMainLoopUntil([&] { return session->signInForTesting() != nullptr; }));
        if (c.mode == HuddleTestBrowser::Mode::Close) session->signInForTesting()->cancel();
        ASSERT_TRUE(events->waitFor(2));
        EXPECT_EQ(events->events, c.events);
        EXPECT_EQ(storedHuddleItem(scope.keysFolder()) != "(none)", c.stored);
        // The authorisation that came back is held either way; only a sign-in gives it a token.
        const Ref<String> token = session->accessToken();
        EXPECT_EQ(token && token->toUTF8().rfind("at-", 0) == 0, c.stored);
        EXPECT_EQ(session->getAuth()->m_sTokenURL, HuddleSession::refreshURL());
    }
    // The page named the application's client and the proof key; the code went to "/token".
    const auto targets = server.targets();
    ASSERT_GE(targets.size(), 2u);
    EXPECT_EQ(targets[0].rfind("GET /request?response_type=code&client_id=tessary-test-client&redirect_uri=", 0), 0u);
    EXPECT_EQ(targets[1], "POST /token");
}

TEST_F(HuddleSignIn, TheTokenIsRefreshedOnlyWhenItHasRunOut) {
    startServer("--known-token at-known --rotate-refresh");
    gHuddleClock = 800000000;
    SetClockForTesting(&huddleTestClock);
    struct Case {
        const char* name;
        double advance;  // seconds the clock moves on before the check
        const char* refresh;
        std::string event;
        bool refreshed;  // a request reached "/refresh"
        bool rewritten;  // the key file took the new tokens
    };
    const std::vector<Case> cases = {
        {"current", 0, "rt-1", "auth completed", false, false},
        {"within the margin", 3600 - 30, "rt-1", "auth completed", true, true},
        {"refused", 7200, "rt-unknown", "auth failed", true, false},
    };
    size_t logged = server.requests().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gHuddleClock = 800000000;
        Ref<HuddleAuthorization> auth = authWith("at-known", c.refresh);
        HuddleSession::saveAuthToKeychainForName(auth.get());
        const std::string before = storedHuddleItem(scope.keysFolder());
        session->setAuth(auth.get());
        gHuddleClock += c.advance;
        events->events.clear();
        session->refreshTokenIfNecessary(events.get());
        ASSERT_TRUE(events->waitFor(1));
        EXPECT_EQ(events->events, std::vector<std::string>{c.event});
        const auto requests = server.requests();
        EXPECT_EQ(requests.size() > logged, c.refreshed);
        if (c.refreshed) {
            EXPECT_EQ(requests.back().method + " " + requests.back().target, "POST /refresh");
            EXPECT_EQ(requests.back().body, std::string("grant_type=refresh_token&refresh_token=") + c.refresh +
                                                "&client_id=tessary-test-client&client_secret=s3cret%26more");
        }
        logged = requests.size();
        EXPECT_EQ(storedHuddleItem(scope.keysFolder()) != before, c.rewritten);
    }
    SetClockForTesting(nullptr);
}

TEST_F(HuddleSignIn, ARefreshReturningTheSameRefreshTokenLeavesTheKeyFileAlone) {
    startServer("--known-token at-known");
    gHuddleClock = 800000000;
    SetClockForTesting(&huddleTestClock);
    Ref<HuddleAuthorization> auth = authWith("at-known", "rt-1");
    HuddleSession::saveAuthToKeychainForName(auth.get());
    const std::string before = storedHuddleItem(scope.keysFolder());
    session->setAuth(auth.get());
    gHuddleClock += 4000;
    // Two requests waiting at once share one refresh.
    Ref<HuddleSessionEvents> second = make<HuddleSessionEvents>();
    session->refreshTokenIfNecessary(events.get());
    session->refreshTokenIfNecessary(second.get());
    ASSERT_TRUE(events->waitFor(1));
    ASSERT_TRUE(second->waitFor(1));
    EXPECT_EQ(events->events, std::vector<std::string>{"auth completed"});
    EXPECT_EQ(second->events, std::vector<std::string>{"auth completed"});
    EXPECT_EQ(server.targets(), std::vector<std::string>{"POST /refresh"});
    EXPECT_NE(session->accessToken()->toUTF8(), "at-known");
    EXPECT_EQ(storedHuddleItem(scope.keysFolder()), before);
    SetClockForTesting(nullptr);
}

}  // namespace
}  // namespace tsr
