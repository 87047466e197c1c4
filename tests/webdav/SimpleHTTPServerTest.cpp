// The server on real loopback sockets: its thread, several connections at once, the credentials
// changed while clients are connected, and a port that cannot be bound.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/LoopbackClient.h"
#include "tests/webdav/WebDAVServedFolder.h"
#include "webdav/SimpleWebDAVServer.h"
#include "webdav/WebDAVReception.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// A server on a free loopback port, its host loop on a thread of its own.
class RunningWebDAVServer {
public:
    RunningWebDAVServer() : m_server(make<SimpleWebDAVServer>()) {
        EXPECT_TRUE(m_server->initWithTCPPort(0, nullptr, [](Object*) {})) << m_server->listenError();
        m_thread = std::thread([this] { m_server->runHostLoop(); });
    }
    ~RunningWebDAVServer() {
        m_server->stopHostLoop();
        m_thread.join();
    }
    SimpleWebDAVServer* operator->() const { return m_server.get(); }
    uint16_t port() const { return m_server->boundPort(); }

private:
    Ref<SimpleWebDAVServer> m_server;
    std::thread m_thread;
};

std::string statusOf(const std::string& response) { return response.substr(0, response.find("\r\n")); }

}  // namespace

TEST(SimpleHTTPServer, ConnectionsKeepTheirOwnRequests) {
    WebDAVServedFolder folder;
    folder.make("a.txt", "alpha");
    folder.make("b.txt", "beta");
    RunningWebDAVServer server;
    LoopbackClient first(server.port()), second(server.port());
    ASSERT_TRUE(first.connected() && second.connected());
    first.send("GET /a.txt HTTP/1.1\r\nHo");
    second.send("GET /b.txt HTTP/1.1\r\n\r\n");
    std::string response = second.response();
    EXPECT_EQ(statusOf(response), "HTTP/1.1 200 OK");
    EXPECT_TRUE(response.ends_with("\r\n\r\nbeta"));
    first.send("st: h\r\n\r\n");
    response = first.response();
    EXPECT_TRUE(response.ends_with("\r\n\r\nalpha"));
    // The same connection serves the next request.
    first.send("HEAD /b.txt HTTP/1.1\r\n\r\n");
    EXPECT_EQ(statusOf(first.response()), "HTTP/1.1 200 OK");
    second.send("OPTIONS / HTTP/1.1\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(statusOf(second.response()), "HTTP/1.1 200 OK");
    EXPECT_TRUE(second.closedByServer());
}

TEST(SimpleHTTPServer, OneAddressHoldsNoMoreThanItsShareOfConnections) {
    static_assert(SimpleHTTPServer::kMaxConnectionsPerAddress < SimpleHTTPServer::kMaxConnections);
    WebDAVServedFolder folder;
    RunningWebDAVServer server;
    std::vector<std::unique_ptr<LoopbackClient>> idle;
    for (size_t i = 0; i < SimpleHTTPServer::kMaxConnectionsPerAddress; ++i) {
        idle.push_back(std::make_unique<LoopbackClient>(server.port()));
        ASSERT_TRUE(idle.back()->connected());
    }
    // Each held connection is still served; one more from the address is closed at once.
    idle.front()->send("OPTIONS / HTTP/1.1\r\n\r\n");
    EXPECT_EQ(statusOf(idle.front()->response()), "HTTP/1.1 200 OK");
    LoopbackClient extra(server.port());
    ASSERT_TRUE(extra.connected());
    EXPECT_TRUE(extra.closedByServer());
    // Once one of them closes, the address may open another.
    idle.pop_back();
    bool served = false;
    for (int attempt = 0; attempt < 50 && !served; ++attempt) {
        LoopbackClient next(server.port());
        next.send("OPTIONS / HTTP/1.1\r\n\r\n");
        served = statusOf(next.response()) == "HTTP/1.1 200 OK";
        if (!served) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(served);
}

TEST(SimpleHTTPServer, NewCredentialsApplyToOpenConnections) {
    WebDAVServedFolder folder;
    RunningWebDAVServer server;
    LoopbackClient client(server.port());
    client.send("OPTIONS / HTTP/1.1\r\n\r\n");
    EXPECT_EQ(statusOf(client.response()), "HTTP/1.1 200 OK");
    server->SetCredentials(u"anna"_s, u"s3cret"_s);
    client.send("OPTIONS / HTTP/1.1\r\n\r\n");
    EXPECT_EQ(statusOf(client.response()), "HTTP/1.1 401 Unauthorized");
    server->SetCredentials(nullptr, nullptr);
    client.send("OPTIONS / HTTP/1.1\r\n\r\n");
    EXPECT_EQ(statusOf(client.response()), "HTTP/1.1 200 OK");
}

TEST(SimpleHTTPServer, APortInUseIsReported) {
    WebDAVServedFolder folder;
    RunningWebDAVServer first;
    Ref<SimpleWebDAVServer> second = make<SimpleWebDAVServer>();
    EXPECT_FALSE(second->initWithTCPPort(first.port(), nullptr, [](Object*) {}));
    EXPECT_FALSE(second->listenError().empty());
    EXPECT_EQ(second->boundPort(), 0);
    EXPECT_FALSE(make<SimpleWebDAVServer>()->initWithTCPPort(
        0, nullptr, [](Object*) {}, "not-an-address"));
}

TEST(SimpleHTTPServer, ClosingStopsListening) {
    WebDAVServedFolder folder;
    Ref<SimpleWebDAVServer> server = make<SimpleWebDAVServer>();
    ASSERT_TRUE(server->initWithTCPPort(0, nullptr, [](Object*) {}));
    const uint16_t port = server->boundPort();
    std::thread loop([&server] { server->runHostLoop(); });
    {
        LoopbackClient client(port);
        client.send("OPTIONS / HTTP/1.1\r\n\r\n");
        EXPECT_EQ(statusOf(client.response()), "HTTP/1.1 200 OK");
        server->stopHostLoop();
        loop.join();
        EXPECT_TRUE(client.closedByServer());
    }
    LoopbackClient late(port);
    EXPECT_FALSE(late.connected());
}

// A download of several segments goes out from the file: whole, from an odd offset, and on the
// same connection afterwards; one whose file shrinks on the way is cut off, not left waiting.
TEST(SimpleHTTPServer, LargeDownloadsComeFromTheFileWholeOrAreCutOff) {
    WebDAVServedFolder folder;
    std::string content(40u << 20, '\0');
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>((i * 131 + i / 4096) & 0xFF);
    const std::string path = folder.make("big.bin", content);
    RunningWebDAVServer server;
    LoopbackClient client(server.port());
    client.send("GET /big.bin HTTP/1.1\r\n\r\n");
    std::string response = client.response();
    EXPECT_EQ(statusOf(response), "HTTP/1.1 200 OK");
    EXPECT_TRUE(response.size() > content.size() && response.ends_with(content));
    client.send("GET /big.bin HTTP/1.1\r\nRange: bytes=12345-\r\n\r\n");
    response = client.response();
    EXPECT_EQ(statusOf(response), "HTTP/1.1 206 Partial content");
    EXPECT_TRUE(response.ends_with(std::string_view(content).substr(12345)));
    client.send("HEAD /big.bin HTTP/1.1\r\n\r\n");
    EXPECT_EQ(statusOf(client.response()), "HTTP/1.1 200 OK");

    LoopbackClient reader(server.port());
    reader.send("GET /big.bin HTTP/1.1\r\n\r\n");
    // Unread, the connection's buffers hold a few MiB at most; the file then ends far short.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::filesystem::resize_file(path, 20u << 20);
    response = reader.response();
    EXPECT_LT(response.size(), content.size());
    EXPECT_TRUE(reader.closedByServer());
}

// The server looks for changes once for every turn of requests its loop hands on, not once a
// request: a file changed before requests are sent must still never be answered as it was, on
// any of the connections whose requests arrive together.
TEST(SimpleHTTPServer, AFileChangedBeforeRequestsArriveIsNeverAnsweredAsItWas) {
    WebDAVServedFolder folder;
    const std::string path = folder.make("kept.txt", "version 0");
    RunningWebDAVServer server;
    std::vector<std::unique_ptr<LoopbackClient>> clients;
    for (int i = 0; i < 8; ++i) {
        clients.push_back(std::make_unique<LoopbackClient>(server.port()));
        ASSERT_TRUE(clients.back()->connected());
    }
    for (int round = 1; round <= 40; ++round) {
        // Every connection's request is sent at once, so that the loop hands them on together...
        for (const auto& client : clients) client->send("GET /kept.txt HTTP/1.1\r\n\r\n");
        for (const auto& client : clients) {
            const std::string response = client->response();
            ASSERT_TRUE(response.ends_with("\r\n\r\nversion " + std::to_string(round - 1))) << round << response;
        }
        // ...and the change is written whole, into the same file the server keeps open, before
        // any of the next requests is sent.
        FILE* file = std::fopen(path.c_str(), "w");
        ASSERT_NE(file, nullptr);
        const std::string text = "version " + std::to_string(round);
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
}

// An upload's body goes from the socket into its file a segment at a time: whole whether it comes
// at once or in pieces, the segments' ends falling anywhere, and the request sent right behind it
// on the same connection is read as a request of its own, not as part of the body.
TEST(SimpleHTTPServer, UploadsGoWholeIntoTheirFilesAndTheNextRequestIsServed) {
    struct Case {
        size_t length;
        size_t piece;  // 0: the body and the next request sent in one write
    };
    // clang-format off
    const Case cases[] = {
        {(3u << 20) + 12345, 0},           // segments, then a remainder of ordinary blocks
        {(1u << 20) + 65536, 0},           // a remainder of exactly one block
        {(2u << 20) + 1, 100000},          // a client sending in small pieces
        {65535, 0},                        // below one block: never read into the file
    };
    // clang-format on
    WebDAVServedFolder folder;
    folder.make("a.txt", "alpha");
    RunningWebDAVServer server;
    LoopbackClient client(server.port());
    ASSERT_TRUE(client.connected());
    int n = 0;
    for (const Case& c : cases) {
        std::string body(c.length, '\0');
        for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>((i * 7919 + i / 65536 + n) & 0xFF);
        const std::string name = "up" + std::to_string(n++) + ".bin";
        const std::string request = "PUT /" + name + " HTTP/1.1\r\nContent-Length: " + std::to_string(body.size()) +
                                    "\r\n\r\n" + body + "GET /a.txt HTTP/1.1\r\n\r\n";
        if (c.piece == 0) {
            client.send(request);
        } else {
            for (size_t at = 0; at < request.size(); at += c.piece) {
                client.send(request.substr(at, c.piece));
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        const std::string answers = client.readUntil("\r\n\r\nalpha");
        EXPECT_EQ(statusOf(answers), "HTTP/1.1 201 Created") << name;
        EXPECT_NE(answers.find("HTTP/1.1 200 OK"), std::string::npos) << name;
        EXPECT_TRUE(answers.ends_with("\r\n\r\nalpha")) << name;
        EXPECT_EQ(ReadFileText(folder.root() + "/" + name), body) << name;
    }
}

// A client that goes away in the middle of its upload leaves neither the file nor its hidden
// partial file behind.
TEST(SimpleHTTPServer, AnUploadCutOffMidwayLeavesNothing) {
    WebDAVServedFolder folder;
    RunningWebDAVServer server;
    {
        LoopbackClient client(server.port());
        client.send("PUT /cut.bin HTTP/1.1\r\nContent-Length: " + std::to_string(4u << 20) + "\r\n\r\n" +
                    std::string(2u << 20, 'z'));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    bool empty = false;
    for (int attempt = 0; attempt < 50 && !empty; ++attempt) {
        empty = std::filesystem::is_empty(folder.root());
        if (!empty) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(empty);
}

// A client that asks to be told before it sends its body (Expect: 100-continue, as curl does for
// uploads) hears "100 Continue" as soon as its headers pass, and then its answer; one refused on
// its headers hears only the refusal, its body never sent; one that sent its body anyway, or
// speaks HTTP/1.0, gets no interim answer.
TEST(SimpleHTTPServer, AnExpectedContinueIsAnsweredBeforeTheBody) {
    WebDAVServedFolder folder;
    RunningWebDAVServer server;
    LoopbackClient client(server.port());
    ASSERT_TRUE(client.connected());
    client.send("PUT /asked.txt HTTP/1.1\r\nHost: h\r\nContent-Length: 5\r\nExpect: 100-continue\r\n\r\n");
    EXPECT_EQ(client.readUntil("\r\n\r\n"), "HTTP/1.1 100 Continue\r\n\r\n");
    client.send("hello");
    EXPECT_EQ(statusOf(client.response()), "HTTP/1.1 201 Created");
    EXPECT_EQ(ReadFileText(folder.root() + "/asked.txt"), "hello");

    // The body sent behind the headers at once: nothing to wait for.
    client.send("PUT /sent.txt HTTP/1.1\r\nHost: h\r\nContent-Length: 4\r\nExpect: 100-continue\r\n\r\nsent");
    std::string answer = client.response();
    EXPECT_EQ(statusOf(answer), "HTTP/1.1 201 Created");
    // An HTTP/1.0 client's expectation is not one the server answers.
    client.send(
        "PUT /old.txt HTTP/1.0\r\nContent-Length: 3\r\nConnection: keep-alive\r\n"
        "Expect: 100-continue\r\n\r\nold");
    answer = client.response();
    EXPECT_EQ(statusOf(answer), "HTTP/1.1 201 Created");
    EXPECT_EQ(ReadFileText(folder.root() + "/old.txt"), "old");

    // Too large for the server to take: refused before the body, which the client then keeps.
    LoopbackClient refused(server.port());
    refused.send("PROPFIND / HTTP/1.1\r\nHost: h\r\nContent-Length: " + std::to_string(kWebDAVMaxMemoryBody + 1) +
                 "\r\nExpect: 100-continue\r\n\r\n");
    answer = refused.response();
    EXPECT_EQ(statusOf(answer), "HTTP/1.1 413 Payload Too Large");
    EXPECT_TRUE(refused.closedByServer());
}
