// The test servers' ports: lighttpd and Apache started many at once, as a parallel test run starts
// them, each on the loopback port its test bound to 0 and held until the server had it, must each
// serve their own folder; and a held port is refused to anyone else who asks for it.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/webdav/WebDAVTestServers.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// Whether a plain bind to the loopback port succeeds (what a server choosing that port would do).
bool portCanBeTaken(uint16_t port) {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool bound = bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(s);
    return bound;
}

struct StartedServer {
    std::unique_ptr<TemporaryFolder> folder = std::make_unique<TemporaryFolder>();
    std::unique_ptr<LighttpdServer> lighttpd;
    std::unique_ptr<ApacheServer> apache;
    bool ready() const { return lighttpd ? lighttpd->ready() : apache && apache->ready(); }
    uint16_t port() const { return lighttpd ? lighttpd->port() : apache ? apache->port() : 0; }
};

}  // namespace

TEST(WebDAVTestServers, HeldPortsAreRefusedToOthersUntilTheHoldEnds) {
    for (const LoopbackPortHold::Kind kind : {LoopbackPortHold::Kind::Listening, LoopbackPortHold::Kind::Shared}) {
        auto hold = std::make_unique<LoopbackPortHold>(kind);
        ASSERT_GE(hold->descriptor(), 0);
        const uint16_t port = hold->port();
        ASSERT_NE(port, 0);
        EXPECT_FALSE(portCanBeTaken(port)) << "a held port was given to a plain bind";
        // Holds taken while it is held (a parallel run's other servers), kept open together: the
        // kernel hands none of them the held port nor one another's, though each would share a
        // port with SO_REUSEADDR (with 500 of about 28,000 ports, a handing out at random
        // regardless would give two of them one port nearly always).
        std::vector<std::unique_ptr<LoopbackPortHold>> others;
        std::set<uint16_t> given;
        for (int i = 0; i < 500; ++i) {
            others.push_back(std::make_unique<LoopbackPortHold>(LoopbackPortHold::Kind::Shared));
            EXPECT_NE(others.back()->port(), port);
            EXPECT_TRUE(given.insert(others.back()->port()).second) << "port " << others.back()->port() << " twice";
        }
        others.clear();
        hold.reset();
        EXPECT_TRUE(portCanBeTaken(port)) << "the port stayed taken after its hold ended";
    }
}

TEST(WebDAVTestServers, ManyStartedAtOnceEachServeTheirOwnFolder) {
    if (!HaveProgram(kLighttpd) || !haveLighttpdModule("mod_webdav"))
        GTEST_SKIP() << "lighttpd with mod_webdav is not installed";
    if (!HaveCommand("curl")) GTEST_SKIP() << "curl is not installed";
    const bool withApache = apacheMissing().empty();
    constexpr int kLighttpdCount = 16, kApacheCount = 6;
    std::vector<StartedServer> servers(kLighttpdCount + (withApache ? kApacheCount : 0));
    std::vector<std::thread> starts;
    for (size_t i = 0; i < servers.size(); ++i)
        starts.emplace_back([&servers, i] {
            StartedServer& server = servers[i];
            std::filesystem::create_directories(server.folder->path() / "root");
            server.folder->write("root/whose.txt", "server " + std::to_string(i));
            if (i < kLighttpdCount)
                server.lighttpd = std::make_unique<LighttpdServer>(*server.folder, TestServerAuth::None, false);
            else server.apache = std::make_unique<ApacheServer>(*server.folder, TestServerAuth::None);
        });
    for (std::thread& start : starts) start.join();

    std::set<uint16_t> ports;
    for (size_t i = 0; i < servers.size(); ++i) {
        const StartedServer& server = servers[i];
        SCOPED_TRACE((server.lighttpd ? "lighttpd " : "Apache ") + std::to_string(i));
        ASSERT_TRUE(server.ready()) << server.folder->read("error.log");
        EXPECT_TRUE(ports.insert(server.port()).second) << "two servers were given port " << server.port();
        const ToolRun answer =
            RunShell("curl -s --max-time 10 http://127.0.0.1:" + std::to_string(server.port()) + "/whose.txt");
        EXPECT_EQ(answer.output, "server " + std::to_string(i));
    }
    if (!withApache) GTEST_SKIP() << "the lighttpd servers passed; Apache: " << apacheMissing();
}
