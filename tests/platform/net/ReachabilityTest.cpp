// Reachability by host name, answered on the main run loop, the local-network check against the
// addresses the ip program lists, and the monitor's reports of changes on the virtual clock.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <sstream>
#include <thread>

#include "platform/foundation/RunLoop.h"
#include "platform/net/Reachability.h"
#include "platform/net/TestHostMap.h"
#include "tests/support/ExternalTools.h"

namespace tsr {
namespace {

std::optional<bool> reachabilityAnswer(const std::string& host) {
    std::optional<bool> answer;
    const std::thread::id mainThread = std::this_thread::get_id();
    bool onMain = false;
    Reachability::reachabilityForHostName(host, [&](bool reachable) {
        answer = reachable;
        onMain = std::this_thread::get_id() == mainThread;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!answer && std::chrono::steady_clock::now() < deadline) {
        RunLoop::mainRunLoop().waitForWork(0.05);
        RunLoop::mainRunLoop().runOnce();
    }
    EXPECT_TRUE(onMain) << host;
    return answer;
}

TEST(Reachability, HostNamesThatResolveAreReachable) {
    struct Case {
        const char* host;
        bool reachable;
    };
    // A name with a port is the name; the names below localhost are this machine's, as the HTTP
    // layer takes them; a name a test routes is reachable while the route holds.
    const net::ScopedTestHostRoute route({"webdav.example.invalid", 443, "127.0.0.1", 8443});
    for (const Case& c :
         {Case{"localhost", true}, Case{"127.0.0.1", true}, Case{"::1", true}, Case{"localhost:8443", true},
          Case{"[::1]:8443", true}, Case{"api.localhost:1234", true}, Case{"Beta.API.LOCALHOST", true},
          Case{"webdav.example.invalid", true}, Case{"other.example.invalid", false}, Case{"notlocalhost", false},
          Case{"no-such-host.invalid:80", false}, Case{"no-such-host.invalid", false}, Case{"", false}}) {
        const std::optional<bool> answer = reachabilityAnswer(c.host);
        ASSERT_TRUE(answer) << c.host;
        EXPECT_EQ(*answer, c.reachable) << c.host;
    }
}

TEST(Reachability, TheLocalNetworkIsAnInterfaceWithANonLoopbackIPv4Address) {
    if (!testing::HaveCommand("ip")) GTEST_SKIP() << "the ip program is not installed";
    const testing::ToolRun run = testing::RunShell("ip -4 -o addr show up");
    ASSERT_EQ(run.status, 0) << run.output;
    bool expected = false;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string index, name, family, address;
        words >> index >> name >> family >> address;
        if (family == "inet" && address.rfind("127.", 0) != 0) expected = true;
    }
    EXPECT_EQ(Reachability::isLocalNetworkReachable(), expected) << run.output;
}

double monitorTestClockNow = 1000;
double monitorTestClock() { return monitorTestClockNow; }

TEST(LocalNetworkMonitor, ReportsTheFirstAnswerAndThenOnlyChanges) {
    SetClockForTesting(&monitorTestClock);
    std::vector<bool> reports;
    bool up = false;
    {
        LocalNetworkMonitor monitor([&](bool reachable) { reports.push_back(reachable); }, 2.0);
        monitor.setProbeForTesting([&] { return up; });
        monitor.start();
        RunLoop::mainRunLoop().runUntilIdle();
        EXPECT_EQ(reports, (std::vector<bool>{false}));
        for (bool next : {false, true, true, false}) {
            up = next;
            monitorTestClockNow += 2.0;
            RunLoop::mainRunLoop().runUntilIdle();
        }
        EXPECT_EQ(reports, (std::vector<bool>{false, true, false}));
        monitor.stop();
        up = true;
        monitorTestClockNow += 2.0;
        RunLoop::mainRunLoop().runUntilIdle();
        EXPECT_EQ(reports.size(), 3u);
        // Started again, it reports afresh.
        monitor.start();
        RunLoop::mainRunLoop().runUntilIdle();
        EXPECT_EQ(reports.back(), true);
        EXPECT_EQ(reports.size(), 4u);
        // Gone before its first look: the posted look does nothing.
        auto early = std::make_unique<LocalNetworkMonitor>([&](bool) { reports.push_back(false); });
        early->start();
        early.reset();
        RunLoop::mainRunLoop().runUntilIdle();
        EXPECT_EQ(reports.size(), 4u);
    }
    SetClockForTesting(nullptr);
}

}  // namespace
}  // namespace tsr
