// The socket layer on loopback: read and write time-outs against the clock, whatever reads and
// writes came before them, and the data handed to the delegate. The time-outs are real ones of a
// few tenths of a second, so these tests take a few seconds between them.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/AsyncSocket.h"

using namespace tsr;
using namespace tsr::net;
using SocketClock = std::chrono::steady_clock;

namespace {

double secondsSince(SocketClock::time_point start) {
    return std::chrono::duration<double>(SocketClock::now() - start).count();
}

// A listener whose one accepted connection is driven by the test: what the delegate hears is
// recorded, and onRead decides what the connection does with each block.
class RecordingServer : public AsyncSocketDelegate {
public:
    RecordingServer() : m_listener(AsyncSocket::create(&m_loop, this)) {
        std::string error;
        EXPECT_TRUE(m_listener->acceptOnAddress("127.0.0.1", 0, &error)) << error;
    }
    ~RecordingServer() override {
        if (m_connection) m_connection->disconnect();
        m_listener->disconnect();
        m_loop.runFor(0.05);
    }

    uint16_t port() const { return m_listener->localPort(); }
    // Runs the loop until the condition holds or the time is up; false on time-out.
    bool runUntil(const std::function<bool()>& done, double seconds) {
        const SocketClock::time_point end = SocketClock::now() + std::chrono::duration_cast<SocketClock::duration>(
                                                                     std::chrono::duration<double>(seconds));
        while (!done()) {
            if (SocketClock::now() >= end) return false;
            m_loop.runFor(0.01);
        }
        return true;
    }
    // Runs the loop for this long whatever happens.
    void runFor(double seconds) {
        const SocketClock::time_point start = SocketClock::now();
        while (secondsSince(start) < seconds) m_loop.runFor(0.01);
    }

    AsyncSocket* connection() const { return m_connection.get(); }
    std::function<void(AsyncSocket*, Data*)> onRead;
    std::vector<Ref<Data>> keptBlocks;
    std::string received;
    int32_t closeError = -1;
    SocketClock::time_point closedAt;
    bool closed = false;
    int writesDone = 0;

private:
    void onSocketDidAcceptNewSocket(AsyncSocket*, AsyncSocket* newSocket) override { m_connection = newSocket; }
    void onSocketDidConnect(AsyncSocket*) override {}
    void onSocketDidReadData(AsyncSocket* socket, Data* data, int64_t) override {
        received.append(reinterpret_cast<const char*>(data->bytes()), data->length());
        if (onRead) onRead(socket, data);
    }
    void onSocketDidWriteData(AsyncSocket*, int64_t) override { ++writesDone; }
    void onSocketWillDisconnectWithError(AsyncSocket*, int32_t error) override {
        closeError = error;
        closedAt = SocketClock::now();
    }
    void onSocketDidDisconnect(AsyncSocket* socket) override {
        if (socket == m_connection.get()) closed = true;
    }

    AsyncSocketLoop m_loop;
    Ref<AsyncSocket> m_listener;
    Ref<AsyncSocket> m_connection;
};

int connectTo(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    return fd;
}

}  // namespace

// Each case issues reads with time-outs at given moments (and may have the client send a byte).
// Every read sets the deadline anew, so the connection must close with a read time-out at the
// last read's moment plus its time-out, not before (the close is timed where it happens, so a
// busy machine only makes it later), or stay open when that read waits for ever.
TEST(AsyncSocket, AReadTimesOutAtItsLatestDeadline) {
    struct Step {
        double at;  // seconds after the first read
        double timeout;  // a read issued then with this time-out; below 0 the client sends a byte
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    // clang-format off
    const Case cases[] = {
        {"silent client",                {{0, 0.3}}},
        {"renewed longer while pending", {{0, 0.3}, {0.15, 0.6}}},
        {"renewed shorter",              {{0, 5.0}, {0, 0.2}}},
        {"data, then a longer read",     {{0, 0.3}, {0.1, -1}, {0.1, 0.6}}},
        {"no time-out",                  {{0, 0.3}, {0.1, 0}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingServer server;
        const int client = connectTo(server.port());
        ASSERT_TRUE(server.runUntil([&] { return server.connection() != nullptr; }, 5));
        const SocketClock::time_point start = SocketClock::now();
        double deadline = 0;
        for (const Step& step : c.steps) {
            server.runUntil([&] { return secondsSince(start) >= step.at; }, 5);
            if (step.timeout < 0) {
                ASSERT_EQ(::write(client, "x", 1), 1);
                ASSERT_TRUE(server.runUntil([&] { return !server.received.empty(); }, 5));
            } else {
                deadline = step.timeout > 0 ? secondsSince(start) + step.timeout : 0;
                server.connection()->readDataWithTimeout(step.timeout, 0);
            }
        }
        if (deadline == 0) {
            server.runFor(0.6);
            EXPECT_FALSE(server.closed);
        } else {
            EXPECT_TRUE(server.runUntil([&] { return server.closed; }, deadline + 2 - secondsSince(start)));
            EXPECT_EQ(server.closeError, AsyncSocketReadTimeoutError);
            EXPECT_GE(std::chrono::duration<double>(server.closedAt - start).count(), deadline - 0.01);
        }
        ::close(client);
    }
}

// A write to a client that reads nothing times out; one to a client that keeps reading, however
// slowly, goes out whole, each bit of progress giving it the time-out again.
TEST(AsyncSocket, AWriteTimesOutOnlyWithoutProgress) {
    // More than the loopback buffers hold, read at a pace that takes twice the time-out.
    const std::vector<uint8_t> bytes(32u << 20, 'w');
    for (const bool reading : {false, true}) {
        SCOPED_TRACE(reading ? "slow reader" : "no reader");
        RecordingServer server;
        const int client = connectTo(server.port());
        ASSERT_TRUE(server.runUntil([&] { return server.connection() != nullptr; }, 5));
        server.connection()->writeData(bytes, 0.7, 0);
        std::vector<char> buffer(2u << 20);
        const SocketClock::time_point start = SocketClock::now();
        while (!server.closed && server.writesDone == 0 && secondsSince(start) < 20) {
            server.runFor(0.1);
            if (reading) ::recv(client, buffer.data(), buffer.size(), MSG_DONTWAIT);
        }
        if (reading) {
            EXPECT_EQ(server.writesDone, 1);
            EXPECT_FALSE(server.closed);
        } else {
            EXPECT_TRUE(server.closed);
            EXPECT_EQ(server.closeError, AsyncSocketWriteTimeoutError);
        }
        ::close(client);
    }
}

// The block handed to the delegate is filled again for the next read, unless the delegate kept
// it: a kept block keeps its bytes.
TEST(AsyncSocket, AKeptBlockIsNotFilledAgain) {
    RecordingServer server;
    server.onRead = [&](AsyncSocket* socket, Data* data) {
        if (server.keptBlocks.empty()) server.keptBlocks.emplace_back(data);
        socket->readDataWithTimeout(5, 0);
    };
    const int client = connectTo(server.port());
    ASSERT_TRUE(server.runUntil([&] { return server.connection() != nullptr; }, 5));
    server.connection()->readDataWithTimeout(5, 0);
    for (const char* block : {"first", "second block", "third"}) {
        const size_t before = server.received.size();
        ASSERT_EQ(::write(client, block, std::char_traits<char>::length(block)),
                  ssize_t(std::char_traits<char>::length(block)));
        ASSERT_TRUE(server.runUntil([&] { return server.received.size() > before; }, 5));
    }
    EXPECT_EQ(server.received, "firstsecond blockthird");
    ASSERT_EQ(server.keptBlocks.size(), 1u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(server.keptBlocks[0]->bytes()), server.keptBlocks[0]->length()),
              "first");
    ::close(client);
}

// Bytes with a tail behind them go out as one stream, in the order queued with other writes,
// however the sends split them: more than the socket's send buffer holds (4 MiB at most here),
// so that writes stop inside the bytes and inside the tail and go on from there.
TEST(AsyncSocket, BytesAndTheirTailArriveInOrder) {
    struct Case {
        const char* what;
        size_t head, tail;
    };
    // clang-format off
    const Case cases[] = {
        {"short head, long tail", 200, 6u << 20},
        {"long head, long tail",  6u << 20, 6u << 20},
        {"no head",               0, 6u << 20},
        {"no tail",               6u << 20, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingServer server;
        const int client = connectTo(server.port());
        ASSERT_TRUE(server.runUntil([&] { return server.connection() != nullptr; }, 5));
        std::string expected;
        std::vector<uint8_t> head(c.head);
        for (size_t i = 0; i < head.size(); ++i) head[i] = static_cast<uint8_t>('a' + i % 23);
        std::unique_ptr<char[]> tail(new char[c.tail + 1]);
        for (size_t i = 0; i < c.tail; ++i) tail[i] = static_cast<char>('A' + i % 19);
        expected.append("<first>");
        expected.append(head.begin(), head.end());
        expected.append(tail.get(), c.tail);
        expected.append("<last>");
        server.connection()->writeData(std::vector<uint8_t>{'<', 'f', 'i', 'r', 's', 't', '>'}, 5, 0);
        server.connection()->writeDataAndTail(std::move(head), std::move(tail), c.tail, 5, 0);
        server.connection()->writeData(std::vector<uint8_t>{'<', 'l', 'a', 's', 't', '>'}, 5, 0);
        // Read as fast as they come, on a thread of its own: a send still stops wherever the send
        // buffer is full.
        std::string got;
        std::thread reader([&] {
            std::vector<char> buffer(256u << 10);
            while (got.size() < expected.size()) {
                const ssize_t n = ::recv(client, buffer.data(), buffer.size(), 0);
                if (n <= 0) break;
                got.append(buffer.data(), static_cast<size_t>(n));
            }
        });
        server.runUntil([&] { return server.writesDone == 3 || server.closed; }, 20);
        // Writes that never finish would leave the thread waiting: shutting its side ends the wait.
        if (server.writesDone != 3) ::shutdown(client, SHUT_RD);
        reader.join();
        EXPECT_EQ(got.size(), expected.size());
        EXPECT_TRUE(got == expected);
        EXPECT_EQ(server.writesDone, 3);
        EXPECT_FALSE(server.closed);
        ::close(client);
    }
}
