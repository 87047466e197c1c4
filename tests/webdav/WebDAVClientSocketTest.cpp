// The WebDAV client's connection: response framing fed block by block, and exchanges with a
// scripted peer for what servers do not do on demand.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "platform/net/TestHostMap.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/webdav/WebDAVClientProbe.h"
#include "webdav/WebDAVClientHelper.h"

using namespace tsr;
using namespace tsr::testing;
namespace CR = tsr::CloudRirizoReruzu;

namespace {

struct FramingRun {
    std::vector<bool> completed;  // per block
    Ref<WebDAVDownloadProbe> probe;
    Ref<WebDAVClientSocket> socket;
};

// Feeds the blocks to a helper on a socket that never connects, as the socket's reads would.
FramingRun feedFraming(const std::vector<std::string>& blocks, const std::string& file = "") {
    FramingRun run;
    run.socket = WebDAVClientSocket::init();
    run.probe = make<WebDAVDownloadProbe>();
    run.probe->init(u"/f"_s, u"h:80"_s, nullptr, nullptr);
    if (!file.empty())
        run.probe->m_pOutputStream = std::make_unique<CloudFileOutputStream>(String::fromUTF8(file), false);
    run.socket->m_pClientHelper = run.probe;
    for (const std::string& block : blocks)
        run.completed.push_back(
            run.probe->receivedResponsePart(run.socket, reinterpret_cast<const uint8_t*>(block.data()), block.size()));
    return run;
}

std::string readClientFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(WebDAVClientFraming, ResponsesCompleteWithTheirLastByte) {
    const std::string head207 = "HTTP/1.1 207 Multi-Status\r\nContent-Length: 10\r\n\r\n";
    const struct {
        const char* name;
        std::vector<std::string> blocks;
        std::vector<bool> completed;
        std::string body;
    } cases[] = {
        {"length split over reads", {head207 + "0123", "456", "789"}, {false, false, true}, "0123456789"},
        // Bytes past the announced length are no part of the body.
        {"bytes past the length", {head207 + "0123456789EXTRA"}, {true}, "0123456789"},
        {"head split inside a line",
         {"HTTP/1.1 207 Multi-Status\r\nContent-Le", "ngth: 10\r\n\r", "\n0123456789"},
         {false, false, true},
         "0123456789"},
        // Without a length the head's own block is the body.
        {"no length", {"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nabc", "def"}, {true, false}, "abc"},
        {"chunked in pieces",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhel", "lo\r\n3\r\n", " yo\r\n0\r\n", "\r\n"},
         {false, false, false, true},
         "hello yo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FramingRun run = feedFraming(c.blocks);
        EXPECT_EQ(run.completed, c.completed);
        EXPECT_EQ(run.probe->m_Body, c.body);
        EXPECT_TRUE(run.probe->m_bSuccess);
        EXPECT_TRUE(run.socket->m_bFinished);
    }
}

TEST(WebDAVClientFraming, HeadOfferedByteByByteCompletesOnce) {
    const std::string response = "HTTP/1.1 207 Multi-Status\r\nContent-Length: 3\r\nX-A: b\r\n\r\nxyz";
    std::vector<std::string> blocks;
    for (char c : response) blocks.emplace_back(1, c);
    FramingRun run = feedFraming(blocks);
    std::vector<bool> expected(response.size(), false);
    expected.back() = true;
    EXPECT_EQ(run.completed, expected);
    EXPECT_EQ(run.probe->m_Body, "xyz");
}

TEST(WebDAVClientFraming, DownloadsReachTheFileOnlyForSuccess) {
    TemporaryFolder folder;
    const struct {
        const char* name;
        std::vector<std::string> blocks;
        std::string file;  // after the response
        std::string memory;  // the body the helper saw in memory
        bool success;
    } cases[] = {
        {"404 leaves the file alone",
         {"HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot ", "found"},
         "old",
         "not found",
         false},
        {"200 goes to the file", {"HTTP/1.1 200 OK\r\nContent-Length: 8\r\n\r\nnew ", "data"}, "new data", "", true},
        {"200 with bytes past its length",
         {"HTTP/1.1 200 OK\r\nContent-Length: 8\r\n\r\nne", "w dataJUNK"},
         "new data",
         "",
         true},
        {"chunked 200 once complete",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nnew \r\n", "4\r\ndata\r\n0\r\n\r\n"},
         "new data",
         "",
         true},
        // A chunked answer goes to the file whatever its status.
        {"chunked 500",
         {"HTTP/1.1 500 Oops\r\nTransfer-Encoding: chunked\r\n\r\n4\r\noops\r\n0\r\n\r\n"},
         "oops",
         "",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.native("download.bin");
        folder.write("download.bin", std::string("old"));
        FramingRun run;
        {
            const bool writesFile = c.file != "old";
            run = feedFraming(c.blocks, writesFile ? path : "");
            run.probe->m_pOutputStream.reset();
        }
        EXPECT_EQ(readClientFile(path), c.file);
        EXPECT_EQ(run.probe->m_Body, c.memory);
        EXPECT_EQ(run.probe->m_bSuccess, c.success);
    }
}

TEST(WebDAVClientFraming, OversizedAnswersFailWithoutCollectingThem) {
    const struct {
        const char* name;
        std::string block;
    } cases[] = {
        {"announced length over the limit", "HTTP/1.1 207 Multi-Status\r\nContent-Length: 268435457\r\n\r\n"},
        {"head without end", "HTTP/1.1 200 OK\r\nX-Pad: " + std::string(70000, 'a')},
        {"chunk size beyond any file", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nfffffffffffffffff\r\n"},
        {"unreadable length", "HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FramingRun run = feedFraming({c.block, "more"});
        EXPECT_EQ(run.completed, (std::vector<bool>{false, false}));
        EXPECT_FALSE(run.probe->m_bSuccess);
        EXPECT_TRUE(run.socket->m_bFinished);
        EXPECT_EQ(run.probe->m_pResponseBody, nullptr);
    }
}

TEST(WebDAVClientFraming, ShortFileFailsTheUploadInsteadOfWaiting) {
    TemporaryFolder folder;
    folder.write("up.bin", std::string(10000, 'u'));
    CloudFileInputStream stream(folder.engine("up.bin"));
    std::filesystem::resize_file(folder.native("up.bin"), 3000);
    Ref<WebDAVClientSocket> socket = WebDAVClientSocket::init();
    Ref<WebDAVDownloadProbe> probe = make<WebDAVDownloadProbe>();
    Ref<String> error;
    probe->init(u"/up.bin"_s, u"h:80"_s, nullptr, &error);
    socket->m_pClientHelper = probe;
    EXPECT_FALSE(SendFileBody(socket, &stream, false, &error));
    EXPECT_TRUE(socket->m_bFinished);
    EXPECT_FALSE(probe->m_bSuccess);
    EXPECT_NE(error, nullptr);
}

TEST(WebDAVClientSocket, HostTextSetsServerPortAndTLSFor443Only) {
    const struct {
        const char* host;
        const char* server;
        uint32_t port;
        bool secure;
    } cases[] = {{"dav.example:443", "dav.example", 443, true},
                 {"dav.example:8443", "dav.example", 8443, false},
                 {"10.0.0.1:80", "10.0.0.1", 80, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        Ref<WebDAVClientSocket> socket = NewWebDAVClientSocket();
        socket->m_bSecureConnection = !c.secure;
        socket->SetupServerAndPortFromHost(String::fromUTF8(c.host));
        EXPECT_EQ(socket->m_psServer->toUTF8(), c.server);
        EXPECT_EQ(socket->m_port, c.port);
        EXPECT_EQ(socket->m_bSecureConnection, c.secure);
    }
    EXPECT_EQ(MakeHostString(u"h"_s, 8080)->toUTF8(), "h:8080");
}

TEST(WebDAVClientSocket, NonASCIIRequestIsNotSent) {
    Ref<WebDAVClientSocket> socket = NewWebDAVClientSocket();
    Ref<String> error;
    EXPECT_FALSE(SendText(socket, u"GET /ü HTTP/1.1\r\n\r\n"_s, &error));
    EXPECT_NE(error, nullptr);
    EXPECT_TRUE(SendText(socket, u"GET / HTTP/1.1\r\n\r\n"_s, &error));
}

TEST(WebDAVClientSocket, RefusedConnectionFailsWithTheConnectText) {
    // Port 1 on the loopback: nothing of ours listens there, so the connection is refused.
    Ref<HTTPAuthContext> context = HTTPAuthContext::init(u"u"_s, u"p"_s);
    const WebDAVListingRun run = RunWebDAVListing("127.0.0.1", 1, false, "/", context);
    EXPECT_TRUE(run.started);
    EXPECT_FALSE(run.ok);
    ASSERT_NE(run.error, nullptr);
    // The server and the system's reason, in words.
    EXPECT_EQ(run.error->toUTF8(), "cannot connect to 127.0.0.1:1 (connection refused)");
    // An attempt that cannot even start gives no socket.
    EXPECT_EQ(ConnectWebDAVSocket(u""_s, 80, false), nullptr);
    EXPECT_EQ(ConnectWebDAVSocket(u"127.0.0.1"_s, 70000, false), nullptr);
}

TEST(WebDAVClientPeer, ExchangesWithAScriptedPeer) {
    if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
    struct Case {
        const char* scenario;
        bool ok;
        size_t items;
        size_t requests;
        size_t connections;
    };
    const Case cases[] = {
        {"split", true, 2, 1, 1},
        // The retry after a 401 that closed goes on a new connection.
        {"close-after-401", true, 2, 2, 2},
        {"redirect", true, 2, 2, 2},
        // A server that challenges again after the answer: the wrong password, not a loop.
        {"challenge-forever", false, 0, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        TemporaryFolder folder;
        const std::string log = folder.native("log");
        const PeerRun peer = startPeer(c.scenario, log);
        ASSERT_NE(peer.first, 0u) << "the peer did not start";
        Ref<HTTPAuthContext> context = HTTPAuthContext::init(u"user"_s, u"secret"_s);
        const WebDAVListingRun run = RunWebDAVListing("127.0.0.1", peer.first, false, "/dav/", context);
        EXPECT_EQ(run.ok, c.ok);
        EXPECT_EQ(run.probe->m_pItems->count(), c.items);
        EXPECT_EQ(run.probe->m_Requests.size(), c.requests);
        const std::vector<std::string> lines = peerLog(log);
        ASSERT_EQ(lines.size(), c.requests);
        std::set<std::string> connections;
        for (const std::string& line : lines) connections.insert(peerConnectionOf(line));
        EXPECT_EQ(connections.size(), c.connections);
        if (c.items) {
            const WebDAVItem* first = cast<WebDAVItem>(run.probe->m_pItems->objectAtIndex(0));
            EXPECT_TRUE(first->isFolderTemp());
            EXPECT_NE(first->itemName()->toUTF8().find("A folder"), std::string::npos);
        }
        if (std::string(c.scenario) == "close-after-401") {
            EXPECT_EQ(lines[0].find("Authorization:"), std::string::npos);
            EXPECT_NE(lines[1].find("Authorization: Digest username=\"user\",realm=\"peer\",nonce=\"abc123\""),
                      std::string::npos);
        }
        if (std::string(c.scenario) == "challenge-forever") {
            ASSERT_NE(run.error, nullptr);
            EXPECT_EQ(run.error->toUTF8(), CR::LocalizeString(u"AUTH_FAILED_WRONG_PASSWORD"_s, nullptr)->toUTF8());
        }
        if (std::string(c.scenario) == "redirect") {
            // The second listener got the request, with its own host text and the new path; a
            // later listing with the same context sends the cookie it set.
            EXPECT_EQ(lines[1].rfind("second ", 0), 0u);
            EXPECT_NE(lines[1].find("PROPFIND /moved/ HTTP/1.1|Host: 127.0.0.1:" + std::to_string(peer.second)),
                      std::string::npos);
            EXPECT_EQ(lines[1].find("Cookie:"), std::string::npos);
            const WebDAVListingRun again = RunWebDAVListing("127.0.0.1", peer.second, false, "/moved/", context);
            EXPECT_TRUE(again.ok);
            const std::vector<std::string> after = peerLog(log);
            ASSERT_EQ(after.size(), 3u);
            EXPECT_NE(after[2].find("|Cookie: session=s1|"), std::string::npos) << after[2];
        }
    }
}

TEST(WebDAVClientPeer, UploadBodyIsFramedOnTheWire) {
    if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
    // An upload that reads its file as the socket drains and echoes back what arrived.
    class UploadProbe : public WebDAVDownloadProbe {
    public:
        std::unique_ptr<CloudFileInputStream> m_pStream;
        bool m_bChunked = false;
        Ref<String> getNextRequest() override {
            return BuildPutRequest(m_psHRef, m_psHost, m_pAuthContext, true, m_bChunked, m_pStream->GetLength());
        }
        void sendRequest(WebDAVClientSocket* socket) override {
            WebDAVClientSocketHelper::sendRequest(socket);
            SendFileBody(socket, m_pStream.get(), m_bChunked, m_ppsError);
        }
    };
    TemporaryFolder folder;
    std::string content;
    // Two whole pieces and a short last one, so the framing of each is seen.
    const size_t block = WebDAVClientSocket::kUploadBlock;
    for (size_t i = 0; i < 2 * block + 904; ++i) content.push_back(static_cast<char>('a' + i % 26));
    folder.write("up.txt", content);
    for (const bool chunked : {false, true}) {
        SCOPED_TRACE(chunked ? "chunked" : "with length");
        const PeerRun peer = startPeer("put-echo", folder.native(chunked ? "log1" : "log2"));
        ASSERT_NE(peer.first, 0u);
        Ref<UploadProbe> probe = make<UploadProbe>();
        probe->m_pStream = std::make_unique<CloudFileInputStream>(folder.engine("up.txt"));
        probe->m_bChunked = chunked;
        Ref<String> error;
        probe->init(u"/up.txt"_s, MakeHostString(u"127.0.0.1"_s, peer.first), nullptr, &error);
        Ref<WebDAVClientSocket> socket = ConnectWebDAVSocket(u"127.0.0.1"_s, peer.first, false);
        ASSERT_NE(socket, nullptr);
        socket->m_pClientHelper = probe;
        EXPECT_TRUE(socket->Run());
        std::string expected = content;
        if (chunked) {
            expected.clear();
            for (size_t at = 0; at < content.size(); at += block) {
                const std::string piece = content.substr(at, block);
                char size[24];
                std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
                expected += size + piece + "\r\n";
            }
            expected += "0\r\n\r\n";
        }
        EXPECT_EQ(probe->m_Body, expected);
    }
}

TEST(WebDAVClientPeer, SilentServerEndsTheOperationAfterTheIdleLimit) {
    if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
    TemporaryFolder folder;
    const PeerRun peer = startPeer("silent", folder.native("log"));
    ASSERT_NE(peer.first, 0u);
    Ref<HTTPAuthContext> context = HTTPAuthContext::init(u"u"_s, u"p"_s);
    // The limit shortened from its 30 seconds, so that the wait costs the suite little.
    constexpr double kLimit = 2.5;
    WebDAVClientSocket::SetIdleLimitForTesting(kLimit);
    const auto start = std::chrono::steady_clock::now();
    const WebDAVListingRun run = RunWebDAVListing("127.0.0.1", peer.first, false, "/", context);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    WebDAVClientSocket::SetIdleLimitForTesting(WebDAVClientSocket::kIdleLimitSeconds);
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.error, nullptr);
    EXPECT_GE(seconds, kLimit);
    EXPECT_LT(seconds, kLimit + 5);
}

namespace {

// One operation (an empty file's single PUT) against the peer; the peer's log is read by the test.
bool putEmptyFileThrough(const std::string& server, uint32_t port, HTTPAuthContext* context, const std::string& file) {
    Ref<String> error;
    return WebDAVClientHelper::WebDAVPutFile(context, u"/dav/e.txt"_s, String::fromUTF8(file), false,
                                             String::fromUTF8(server), port, false, nullptr, nullptr, &error);
}

// "<listener> <connection>" of each logged request.
std::vector<std::string> peerConnections(const std::string& log) {
    std::vector<std::string> connections;
    for (const std::string& line : peerLog(log)) connections.push_back(peerConnectionOf(line));
    return connections;
}

}  // namespace

TEST(WebDAVClientPeer, OperationsShareAConnectionUntilTheServerLetsItGo) {
    if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
    TemporaryFolder folder;
    folder.write("e.txt", "");
    const struct {
        const char* scenario;
        std::vector<std::string> connections;  // per logged request
        bool keptAfter;  // the connection is kept after the second operation
    } cases[] = {
        // The second operation goes on the first one's connection, which stays kept.
        {"status-201", {"first 1", "first 1"}, true},
        // A server that closed after answering: the closed connection is seen before the second
        // operation sends anything, and a new one carries it. (Whether the second connection is
        // kept depends on how soon its close arrives.)
        {"close-after-answer", {"first 1", "first 2"}, false},
        // A server that closes at the second request without answering it: the request goes
        // again on a new connection, once, and the operation succeeds.
        {"drop-second", {"first 1", "first 1", "first 2"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scenario);
        WebDAVClientSocket::CloseKeptConnections();
        const std::string log = folder.native(std::string(c.scenario) + ".log");
        const PeerRun peer = startPeer(c.scenario, log);
        ASSERT_NE(peer.first, 0u);
        Ref<HTTPAuthContext> context = HTTPAuthContext::init(u"u"_s, u"p"_s);
        EXPECT_TRUE(putEmptyFileThrough("127.0.0.1", peer.first, context, folder.native("e.txt")));
        EXPECT_TRUE(putEmptyFileThrough("127.0.0.1", peer.first, context, folder.native("e.txt")));
        EXPECT_EQ(peerConnections(log), c.connections);
        if (c.keptAfter) EXPECT_EQ(WebDAVClientSocket::KeptConnectionCount(), 1u);
    }
    WebDAVClientSocket::CloseKeptConnections();
}

TEST(WebDAVClientPeer, AKeptConnectionNeverCarriesAnotherServersRequest) {
    if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
    TemporaryFolder folder;
    folder.write("e.txt", "");
    WebDAVClientSocket::CloseKeptConnections();
    const std::string log = folder.native("log");
    const PeerRun peer = startPeer("status-201", log);
    ASSERT_NE(peer.first, 0u);
    const uint16_t first = static_cast<uint16_t>(peer.first), second = static_cast<uint16_t>(peer.second);
    Ref<HTTPAuthContext> context = HTTPAuthContext::init(u"u"_s, u"p"_s);
    const struct {
        const char* step;
        std::string server;
        uint16_t port;
        uint16_t routedTo;  // a test route for the name to this loopback port; 0 for none
        const char* connection;  // the listener and connection the request arrived on
    } steps[] = {
        {"first port", "127.0.0.1", first, 0, "first 1"},
        {"same server again", "127.0.0.1", first, 0, "first 1"},
        {"the other port", "127.0.0.1", second, 0, "second 2"},
        {"a name for the same address", "localhost", first, 0, "first 3"},
        {"back on the first port", "127.0.0.1", first, 0, "first 1"},
        {"a routed name", "dav.example.com", 80, first, "first 4"},
        {"the routed name again", "dav.example.com", 80, first, "first 4"},
        // The same name and port routed elsewhere: the connection made under the old route is
        // not the server this request is for any more.
        {"the name routed to the other port", "dav.example.com", 80, second, "second 5"},
    };
    size_t logged = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        std::unique_ptr<net::ScopedTestHostRoute> route;
        if (step.routedTo)
            route = std::make_unique<net::ScopedTestHostRoute>(
                net::TestHostRoute{step.server, step.port, "127.0.0.1", step.routedTo});
        EXPECT_TRUE(putEmptyFileThrough(step.server, step.port, context, folder.native("e.txt")));
        const std::vector<std::string> connections = peerConnections(log);
        ASSERT_EQ(connections.size(), ++logged);
        EXPECT_EQ(connections.back(), step.connection);
    }
    WebDAVClientSocket::CloseKeptConnections();
}
