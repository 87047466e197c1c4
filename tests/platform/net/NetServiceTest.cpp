// Multicast-DNS announcements and lookups: without a daemon nothing is announced and the reason
// says so; against a daemon the test starts itself (tests/support/MulticastDNSDaemon.h), a name is
// announced as given and seen by avahi-browse, a taken name is refused rather than renamed, a
// lookup finds the address and port, and one that nothing answers ends at its time-out.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/foundation/RunLoop.h"
#include "platform/net/NetService.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/MulticastDNSDaemon.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

// Turns the main run loop until the predicate holds or the seconds have passed.
template <typename Done>
bool turnMainLoopUntil(Done done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        RunLoop::mainRunLoop().waitForWork(0.05);
        RunLoop::mainRunLoop().runOnce();
    }
    return true;
}

// A name no other run of the tests takes.
std::string uniqueServiceName(const char* what) {
    static int next = 0;
    return std::string("tsr-") + what + "-" + std::to_string(::getpid()) + "-" + std::to_string(++next);
}

struct RegistrationAnswer {
    std::optional<NetServiceError> error;
    std::string reason;
    bool onMainThread = false;
};

NetService::Registered recordRegistration(RegistrationAnswer& answer) {
    const std::thread::id mainThread = std::this_thread::get_id();
    return [&answer, mainThread](NetServiceError error, const std::string& reason) {
        answer.error = error;
        answer.reason = reason;
        answer.onMainThread = std::this_thread::get_id() == mainThread;
    };
}

// Publishes and waits for the daemon's answer, which must be that the name is established, given
// on the main thread.
void publishAndWait(NetService& service) {
    RegistrationAnswer answer;
    ASSERT_TRUE(service.publish(recordRegistration(answer))) << service.failureReason();
    ASSERT_TRUE(turnMainLoopUntil([&] { return answer.error.has_value(); }, 20));
    ASSERT_EQ(*answer.error, NetServiceError::None) << answer.reason;
    EXPECT_TRUE(answer.onMainThread);
}

struct ResolutionAnswer {
    int calls = 0;
    NetServiceError error = NetServiceError::None;
    NetServiceResolution resolution;
};

NetService::Resolved recordResolution(ResolutionAnswer& answer) {
    return [&answer](NetServiceError error, const NetServiceResolution& resolution) {
        ++answer.calls;
        answer.error = error;
        answer.resolution = resolution;
    };
}

// What avahi-browse, resolving, lists for the type: "=;…" lines with name, host, address and port.
std::string browsed(const std::string& type) {
    return testing::RunShell("timeout 10 avahi-browse -rpt " + type).output;
}

// The bus library keeps the first system-bus address a process uses, so the check runs in a child
// of its own that points the address at a socket no one listens on.
bool announcesNothingWithoutDaemon(std::string& why) {
    testing::TemporaryFolder folder;
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + folder.native("no-bus")).c_str(), 1);
    NetService service("", "_http._tcp", uniqueServiceName("alone"), 8080);
    bool called = false;
    if (service.publish([&](NetServiceError, const std::string&) { called = true; })) why += "published; ";
    if (service.isPublished()) why += "isPublished; ";
    if (service.error() != NetServiceError::Unavailable) why += "not Unavailable; ";
    if (service.failureReason().find("multicast DNS is not available") == std::string::npos)
        why += "reason \"" + service.failureReason() + "\"; ";
    NetService lookup("local.", "_http._tcp", service.name(), 8080);
    if (lookup.resolveWithTimeout(0.2, [&](NetServiceError, const NetServiceResolution&) { called = true; }))
        why += "lookup started; ";
    if (lookup.error() != NetServiceError::Unavailable) why += "lookup not Unavailable; ";
    RunLoop::mainRunLoop().runUntilIdle();
    // A registration that could not start has no answer to give.
    if (called) why += "a callback was called; ";
    return why.empty();
}

TEST(NetServiceWithoutDaemon, NothingIsAnnouncedAndTheReasonSaysWhy) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::string why;
            const bool ok = announcesNothingWithoutDaemon(why);
            std::fprintf(stderr, "%s\n", why.c_str());
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

class NetServiceWithDaemon : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_daemon = std::make_unique<testing::MulticastDNSDaemon>(); }
    static void TearDownTestSuite() { s_daemon.reset(); }
    void SetUp() override {
        if (!s_daemon->running()) GTEST_SKIP() << s_daemon->whyNot();
    }
    static std::unique_ptr<testing::MulticastDNSDaemon> s_daemon;
};
std::unique_ptr<testing::MulticastDNSDaemon> NetServiceWithDaemon::s_daemon;

TEST_F(NetServiceWithDaemon, AnnouncesTheNameAsGivenAndResolvesItsAddress) {
    const std::string name = uniqueServiceName("shared");
    NetService service("", "_http._tcp", name, 8080);
    ASSERT_NO_FATAL_FAILURE(publishAndWait(service));
    EXPECT_TRUE(service.isPublished());

    if (testing::HaveCommand("avahi-browse")) {
        const std::string listing = browsed("_http._tcp");
        EXPECT_NE(listing.find(";" + name + ";"), std::string::npos) << listing;
        EXPECT_NE(listing.find(";8080;"), std::string::npos) << listing;
    }

    // The second service of the sharing page: the same name in "local.", looked up for its address.
    NetService lookup("local.", "_http._tcp", name, 8080);
    ResolutionAnswer found;
    ASSERT_TRUE(lookup.resolveWithTimeout(10.0, recordResolution(found))) << lookup.failureReason();
    ASSERT_TRUE(turnMainLoopUntil([&] { return found.calls > 0; }, 20));
    EXPECT_EQ(found.error, NetServiceError::None);
    EXPECT_EQ(found.resolution.port, 8080);
    EXPECT_FALSE(found.resolution.hostName.empty());
    ASSERT_FALSE(found.resolution.addresses.empty());
    in_addr parsed{};
    EXPECT_EQ(inet_pton(AF_INET, found.resolution.addresses.front().c_str(), &parsed), 1)
        << found.resolution.addresses.front();

    // Withdrawn, the name leaves the network (the daemons' caches let go of it within seconds).
    service.cancel();
    EXPECT_FALSE(service.isPublished());
    if (testing::HaveCommand("avahi-browse")) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        std::string listing = browsed("_http._tcp");
        while (listing.find(";" + name + ";") != std::string::npos && std::chrono::steady_clock::now() < deadline)
            listing = browsed("_http._tcp");
        EXPECT_EQ(listing.find(";" + name + ";"), std::string::npos) << listing;
    }
}

TEST_F(NetServiceWithDaemon, ATakenNameIsRefusedNotRenamed) {
    const std::string name = uniqueServiceName("taken");
    NetService first("", "_http._tcp", name, 8080);
    ASSERT_NO_FATAL_FAILURE(publishAndWait(first));

    // The clash is found when the registration starts (the daemon holds the name) or reported
    // by its answer; either way the service is not published and the name stays one.
    NetService second("", "_http._tcp", name, 8081);
    RegistrationAnswer secondAnswer;
    if (second.publish(recordRegistration(secondAnswer))) {
        ASSERT_TRUE(turnMainLoopUntil([&] { return secondAnswer.error.has_value(); }, 20));
        EXPECT_EQ(*secondAnswer.error, NetServiceError::NameInUse) << secondAnswer.reason;
    }
    EXPECT_FALSE(second.isPublished());
    EXPECT_EQ(second.error(), NetServiceError::NameInUse) << second.failureReason();
    EXPECT_NE(second.failureReason().find(name), std::string::npos) << second.failureReason();
    EXPECT_TRUE(first.isPublished());

    if (testing::HaveCommand("avahi-browse")) {
        const std::string listing = browsed("_http._tcp");
        EXPECT_NE(listing.find(";" + name + ";"), std::string::npos) << listing;
        EXPECT_EQ(listing.find(name + " #"), std::string::npos) << "renamed: " << listing;
        EXPECT_EQ(listing.find(";8081;"), std::string::npos) << listing;
    }
}

TEST_F(NetServiceWithDaemon, RefusesWhatTheDaemonCannotAnnounceOrFind) {
    struct Case {
        const char* type;
        std::string name;
        NetServiceError error;
    };
    const Case cases[] = {
        {"http", uniqueServiceName("untyped"), NetServiceError::BadName},
        {"_http._tcp", std::string(70, 'n'), NetServiceError::BadName},
    };
    for (const Case& c : cases) {
        NetService service("", c.type, c.name, 8080);
        EXPECT_FALSE(service.publish()) << c.type << " " << c.name;
        EXPECT_EQ(service.error(), c.error) << service.failureReason();
        EXPECT_FALSE(service.isPublished());
    }

    // A lookup of a name no one holds ends at the time given, once.
    NetService missing("local.", "_http._tcp", uniqueServiceName("missing"), 8080);
    ResolutionAnswer answer;
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(missing.resolveWithTimeout(0.5, recordResolution(answer))) << missing.failureReason();
    ASSERT_TRUE(turnMainLoopUntil([&] { return answer.calls > 0; }, 20));
    EXPECT_EQ(answer.error, NetServiceError::TimedOut);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
    EXPECT_TRUE(answer.resolution.addresses.empty());
    turnMainLoopUntil([] { return false; }, 0.5);
    EXPECT_EQ(answer.calls, 1);
}

}  // namespace
}  // namespace tsr
