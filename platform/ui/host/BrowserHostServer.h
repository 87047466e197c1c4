#pragma once
// The browser host's sockets: an HTTP server on one address that serves the page and its script
// and upgrades /socket to a WebSocket (Boost.Beast over Boost.Asio, on a thread of its own). What
// a tab sends is gathered for the main thread to take between turns; what the host sends goes out
// in order. One tab holds the window at a time: a new one takes it over and the older is closed;
// one more may be the second screen.
//
// Safety: requests other than GET of the page, its script and the socket are refused, and no file
// is served by name; with a sign-in set, every request and the upgrade must pass it; the upgrade's
// Origin must be the address the page was served from (DNS rebinding and other sites' pages get no
// socket); messages are bounded in size (kMostBrowserFileMessageBytes) and in rate (past
// kMostMessagesPerSecond the tab's socket is read no further until the second is out), and
// reading stops while the host's queue is full.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/host/BrowserApplicationHost.h"
#include "platform/ui/host/BrowserHost.h"

namespace tsr {

struct BrowserHostServerOptions {
    std::string address = "127.0.0.1";
    uint16_t port = 8081;
    std::string page;
    std::string script;
    // Whether a request may go on, from its method, target as sent, Authorization header (empty
    // when none) and the client's address: passed; or wait that many seconds and ask again (an
    // address that failed again and again); or refused with the WWW-Authenticate value to answer
    // with. None: every request goes on.
    struct SignIn {
        bool passed = false;
        double waitSeconds = 0;
        std::string challenge;
    };
    std::function<SignIn(const std::string& method, const std::string& target, const std::string& authorization,
                         const std::string& address)>
        signIn;
};

class BrowserHostServer : public BrowserHostChannel {
public:
    static constexpr uint32_t kMostMessagesPerSecond = 2000;
    static constexpr size_t kMostRequestHeaderBytes = 16 * 1024;

    explicit BrowserHostServer(BrowserHostServerOptions options);
    ~BrowserHostServer();
    BrowserHostServer(const BrowserHostServer&) = delete;
    BrowserHostServer& operator=(const BrowserHostServer&) = delete;

    // Binds and starts serving; false with the reason in error.
    bool start(std::string& error);
    uint16_t boundPort() const;
    void stop();

    // The channel's calls, on the main thread; wake() ends its wait.
    Taken take() override;
    bool waitForIncoming(double seconds) override;
    // Any thread: ends the main thread's wait now, or its next one when none is under way.
    void wake();
    // Messages for a tab that is not there are dropped.
    void send(std::vector<BrowserOutgoing> messages) override;
    // At most this many messages wait for the main thread to take them; past it the tab's socket
    // is read no further until it does.
    static constexpr size_t kMostWaitingMessages = 256;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace tsr
