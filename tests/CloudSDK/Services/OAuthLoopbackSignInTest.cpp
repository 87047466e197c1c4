// The loopback sign-in against a fake authorisation server (Python's http.server on loopback,
// tests/fixtures/cloud/screens/fake_oauth_server.py), the page opened by a stand-in for the
// browser that follows the server's redirect: the tokens reach the key file; a wrong state, a
// refusal, a second redirect and a sign-in that runs out of time.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "CloudSDK/Services/OAuthLoopbackSignIn.h"
#include "platform/net/HTTPClient.h"
#include "tests/CloudSDK/Services/CloudAccountFixtures.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/LoopbackScriptServer.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// Runs a whole sign-in on the main run loop against a script server in its own process. The page
// opener that PageOpenerScope installs hands the authorisation URL to StandInBrowser, whose
// request is redirected to the sign-in's own loopback listener; the sign-in then fetches its
// tokens and calls the completion that SignInRun records. Nothing moves unless turnUntil turns the
// loop, so each wait goes through it. The opener has to be set before start(), and the browser and
// the run have to outlive the callbacks that write into them.
struct FakeAuthorizationServer {
    LoopbackScriptServer process;
    // Read once, after the script has started; each test asserts that it is not 0 before it builds
    // a URL from it.
    unsigned port = 0;
    explicit FakeAuthorizationServer(const char* mode) : process("cloud/screens/fake_oauth_server.py", mode) {
        port = unsigned(process.port());
    }
    std::string at(const char* path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
};

// The browser: fetches the page and follows where it redirects; what it last saw is kept.
struct StandInBrowser {
    Ref<HTTPClient> client = make<HTTPClient>("");
    // 0 stands for no answer yet, so a wait ends when this is set or when lastError is no longer
    // empty.
    long lastStatus = 0;
    std::string lastError;
    int visits = 0;
    // Both callbacks write into this object, so it must still be there when the request ends.
    void open(const std::string& url) {
        ++visits;
        HTTPRequest request;
        // The whole URL goes in as the path, since each page may be on another port: first the
        // server's, then the sign-in's listener.
        request.path = url;
        request.timeout = 10;
        client->send(
            std::move(request), [this](const HTTPResponse& response) { lastStatus = response.statusCode; },
            [this](const HTTPError& error) {
                lastStatus = error.response.statusCode;
                // An error without a message still has to leave text here: a failed connection may
                // carry status 0, and the waits would then see no end to the visit.
                lastError = error.message.empty() ? "failed" : error.message;
            });
    }
};

// Turns the main run loop until done says so, at most the given seconds.
template <class Done>
bool turnUntil(Done done, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
    // The loop sleeps 5 milliseconds only after a turn that returned 0, so waiting work is handled
    // at once and an idle wait does not spin.
    while (!done() && std::chrono::steady_clock::now() < until)
        if (RunLoop::mainRunLoop().runOnce() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Asked once more, so that a condition met by the last turn before the deadline still counts.
    return done();
}

struct SignInRun {
    // Success is reported as an empty text, so the starting value must differ from it; finished is
    // kept apart for the same reason.
    std::string error = "(not finished)";
    bool finished = false;
    // The returned function holds this object's address, so a run must stay in place until its
    // sign-in is over.
    OAuthLoopbackSignIn::Completion completion() {
        return [this](const std::string& failure) {
            error = failure;
            finished = true;
        };
    }
};

// The last value is the service name under which the tokens are kept; storedSignIn looks them up
// by the same name.
OAuthSignInSettings settingsFor(const FakeAuthorizationServer& server) {
    return {server.at("/authorize"), server.at("/token"), "tessary-test-client", "", "files", "tessary.test"};
}

// Opens the key store anew from its folder, so it shows what was saved and not what the token
// keychain holds in memory. A find that ends in anything but Success gives "(none)".
std::string storedSignIn(const CloudServicesScope& services) {
    platformstore::KeyStore store(services.keysFolder());
    std::string secret;
    return store.find("tessary.test", "OAuth", &secret) == platformstore::KeyStore::Status::Success ? secret : "(none)";
}

// The page opener is one setting for the whole process. Clearing it in the destructor also covers
// a test that leaves early through a failed ASSERT. It goes back to none, not to an earlier
// opener, so two of these scopes cannot be nested.
class PageOpenerScope {
public:
    explicit PageOpenerScope(StandInBrowser* browser) {
        OAuthLoopbackSignIn::setPageOpener([browser](const std::string& url) {
            browser->open(url);
            return true;
        });
    }
    ~PageOpenerScope() { OAuthLoopbackSignIn::setPageOpener(nullptr); }
};

}  // namespace

TEST(OAuthLoopbackSignIn, TheCodeIsExchangedAndTheTokensKept) {
    if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
    CloudServicesScope services;
    FakeAuthorizationServer server("good");
    ASSERT_NE(server.port, 0u);
    StandInBrowser browser;
    const PageOpenerScope opener(&browser);
    const Ref<OAuthTokenKeychain> store = make<OAuthTokenKeychain>();
    const Ref<OAuthLoopbackSignIn> signIn = make<OAuthLoopbackSignIn>(settingsFor(server), store);
    SignInRun run;
    ASSERT_TRUE(signIn->start(run.completion()));
    // rfind with position 0 matches only at the start, which makes this a test for the prefix.
    EXPECT_EQ(signIn->redirectURI().rfind("http://127.0.0.1:", 0), 0u);
    EXPECT_NE(signIn->authorizationPage().find("code_challenge_method=S256"), std::string::npos);
    ASSERT_TRUE(turnUntil([&] { return run.finished; }, 30));
    EXPECT_EQ(run.error, "");
    // The sign-in may finish before the browser has its own answer, so the page's status gets a
    // wait of its own.
    EXPECT_TRUE(turnUntil([&] { return browser.lastStatus != 0 || !browser.lastError.empty(); }, 10));
    EXPECT_EQ(browser.lastStatus, 200);
    EXPECT_EQ(textOf(store->accessToken()), "access-A1");
    EXPECT_EQ(storedSignIn(services),
              "access_token=access-A1&refresh_token=refresh-R1&token_type=Bearer&expires_in=3600");
    // Nothing of it in the settings.
    platformstore::PlatformUserDefaults settings(services.settingsPath());
    EXPECT_EQ(settings.objectForKey(u"CloudServices"_s), nullptr);

    // A second redirect finds no one listening.
    browser.lastStatus = 0;
    browser.lastError.clear();
    browser.open(signIn->redirectURI() + "?code=again&state=x");
    ASSERT_TRUE(turnUntil([&] { return browser.lastStatus != 0 || !browser.lastError.empty(); }, 15));
    // A refused connection leaves status 0 and an error text, which passes as well; only a page
    // served with 200 would fail.
    EXPECT_NE(browser.lastStatus, 200);
}

TEST(OAuthLoopbackSignIn, AnswersThatAreNotThisSignInsSaveNothing) {
    if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
    struct Case {
        const char* mode;
        double timeLimit;
        const char* error;
    } cases[] = {
        {"wrong-state", 30, "the sign-in answer did not belong to this sign-in"},
        {"deny", 30, "the service refused the sign-in: access_denied"},
        {"silent", 1, "the sign-in timed out"},
    };
    // Each case has its own folders, server and keychain, so tokens found at its end could only
    // come from that case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CloudServicesScope services;
        FakeAuthorizationServer server(c.mode);
        ASSERT_NE(server.port, 0u);
        StandInBrowser browser;
        const PageOpenerScope opener(&browser);
        const Ref<OAuthTokenKeychain> store = make<OAuthTokenKeychain>();
        const Ref<OAuthLoopbackSignIn> signIn = make<OAuthLoopbackSignIn>(settingsFor(server), store);
        SignInRun run;
        ASSERT_TRUE(signIn->start(run.completion(), c.timeLimit));
        // The loop's 30 seconds leave room for the silent case, whose sign-in has to give up by
        // itself after 1 second.
        ASSERT_TRUE(turnUntil([&] { return run.finished; }, 30));
        EXPECT_EQ(run.error, c.error);
        // Neither the keychain object nor the key file may hold anything after a failed sign-in.
        EXPECT_EQ(store->auth(), nullptr);
        EXPECT_EQ(storedSignIn(services), "(none)");
    }
}

TEST(OAuthLoopbackSignIn, WithoutAPageOpenerNothingStarts) {
    // Set here as well, so the test does not depend on what ran before it in the process.
    OAuthLoopbackSignIn::setPageOpener(nullptr);
    const Ref<OAuthLoopbackSignIn> signIn = make<OAuthLoopbackSignIn>(
        OAuthSignInSettings{"http://127.0.0.1:9/authorize", "http://127.0.0.1:9/token", "c", "", "", "tessary.test"},
        make<OAuthTokenKeychain>());
    bool told = false;
    EXPECT_FALSE(signIn->start([&told](const std::string&) { told = true; }));
    // Gives a completion that was merely queued the chance to run, so that told staying false
    // means it was never called.
    RunLoop::mainRunLoop().runUntilIdle();
    EXPECT_FALSE(told);
    // The proof key's challenge, as Python's hashlib and base64 make it.
    EXPECT_EQ(OAuthLoopbackSignIn::codeChallengeForVerifier("dBjftJeZ4CVP-mJ92hZ1H9vT5oK3S4u9WDGVNzNMPbk"),
              "RcJ_8uTjSdWmxJnWqW59zU7BD7VE3H2U5BK1oVSmBW8");
}
