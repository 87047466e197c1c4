/*
 * Serves a browser page, its script, queued downloads and up to two websocket tabs from one io
 * thread, while the owner's thread exchanges messages with them. A connection passes the Host
 * check, then the sign-in callback if one is set, and is then answered over HTTP or handed over to
 * a Tab. What tabs send gathers in a pending batch under a mutex, which waitForIncoming() watches
 * and take() empties; send() posts the other way. Tabs, downloads and the acceptor belong to the
 * io thread, so the owner reaches them only by posting. When the batch grows too long, tabs stop
 * reading until take() resumes them.
 */
#include "platform/ui/host/BrowserHostServer.h"

#include <array>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/net/Reachability.h"

namespace tsr {

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

constexpr auto kBrowserRequestTimeout = std::chrono::seconds(30);
// A connection closed after an answer is read a little longer, what more the client sends dropped,
// so that the close does not reset the connection before the client has read the answer (a
// refused request's body, or the rest of a header too large, is still on its way).
constexpr auto kBrowserLingerTimeout = std::chrono::seconds(2);
// With 4096-byte reads, 256 full ones come to exactly 1048576 and still go on; the next byte ends
// the drain.
constexpr size_t kMostBrowserLingerBytes = 1 << 20;

bool isWildcardBrowserAddress(const std::string& address) { return address == "0.0.0.0" || address == "::"; }

// The host part and port of a Host header ("127.0.0.1:8081", "[::1]:8081").
bool splitBrowserHostHeader(std::string_view value, std::string& host, std::string& port) {
    if (value.empty()) return false;
    size_t colon;
    // A bracketed IPv6 host has colons of its own, so the port's colon is looked for after the
    // bracket. For "[::1]:8081" the bracket closes at 4, the host is the 3 characters from 1, and
    // the port starts at 6.
    if (value.front() == '[') {
        const size_t close = value.find(']');
        if (close == std::string_view::npos) return false;
        host = std::string(value.substr(1, close - 1));
        // "[::1]" with no port after it is refused, as a plain host without a colon is below.
        if (close + 1 >= value.size() || value[close + 1] != ':') return false;
        colon = close + 1;
    } else {
        colon = value.rfind(':');
        if (colon == std::string_view::npos) return false;
        host = std::string(value.substr(0, colon));
    }
    port = std::string(value.substr(colon + 1));
    // A value such as ":8081" or "localhost:" has its colon but lacks one half, and is refused
    // too.
    return !host.empty() && !port.empty();
}

// A file name as RFC 5987 writes it in a header: unreserved bytes as they are, the rest escaped.
std::string percentEncodedBrowserName(const std::string& name) {
    static const char* const digits = "0123456789ABCDEF";
    std::string out;
    // Taken as unsigned, since isalnum() must not be given a negative value and the digit lookup
    // needs an index from 0 to 15. A space (0x20) becomes "%20", and an é in UTF-8 (C3 A9) becomes
    // "%C3%A9".
    for (const unsigned char c : name) {
        if (std::isalnum(c) || c == '.' || c == '-' || c == '_' || c == '~') {
            out.push_back(char(c));
        } else {
            out.push_back('%');
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 15]);
        }
    }
    return out;
}

}  // namespace

// Handlers and sessions point at it plainly: it outlives the thread that runs them.
struct BrowserHostServer::Impl {
    BrowserHostServerOptions options;
    // The hint of 1 matches the single thread that runs it. Declared before the acceptor and the
    // tabs so that it is destroyed after them, as their sockets and timers depend on it.
    asio::io_context io{1};
    std::optional<tcp::acceptor> acceptor;
    std::thread thread;
    uint16_t port = 0;

    // Guards pending, woken and readingHeld, which both the io thread and the owner's thread
    // touch.
    std::mutex lock;
    std::condition_variable arrived;
    Taken pending;
    // Remembers a wake() that came while nobody was waiting, so that the next wait returns at
    // once.
    bool woken = false;
    // Set when a tab has stopped reading because the batch is full; it tells take() that someone
    // must be set going again.
    bool readingHeld = false;

    struct Tab;
    std::shared_ptr<Tab> tab;  // the io thread's
    std::shared_ptr<Tab> screenTab;  // the second screen's
    // Files offered to the tab, by path, each served once; the oldest dropped past
    // BrowserHost::kMostPendingDownloads (the io thread's).
    struct Download {
        std::string path;
        std::string name;
        std::shared_ptr<const std::vector<uint8_t>> bytes;
    };
    std::deque<Download> downloads;

    // Whether a request's Host names this server as a page may: the bound address (or, on
    // loopback, a loopback name) and the bound port; on every address, an address literal.
    bool hostAllowed(std::string_view value) const {
        std::string host, givenPort;
        // The port is compared as text, so "08081" does not match 8081. A missing Host header
        // arrives as an empty value and is refused by the split.
        if (!splitBrowserHostHeader(value, host, givenPort) || givenPort != std::to_string(port)) return false;
        if (host == options.address) return true;
        if (Reachability::isLoopbackBindAddress(options.address))
            return host == "localhost" || host == "127.0.0.1" || host == "::1";
        if (isWildcardBrowserAddress(options.address)) {
            boost::system::error_code error;
            asio::ip::make_address(host, error);
            return !error;
        }
        return false;
    }

    void push(Incoming message, bool second) {
        std::lock_guard<std::mutex> guard(lock);
        (second ? pending.screenMessages : pending.messages).push_back(std::move(message));
        arrived.notify_all();
    }
    void noteConnection(bool connected, bool second) {
        std::lock_guard<std::mutex> guard(lock);
        bool& came = second ? pending.screenConnected : pending.connected;
        bool& went = second ? pending.screenDisconnected : pending.disconnected;
        // A new tab starts afresh: what its predecessor sent and a disconnect not yet taken are
        // dropped. A disconnect leaves both the messages and the connected flag, so a tab that
        // came, sent and went between two takes is reported with all three.
        if (connected) {
            came = true;
            went = false;
            (second ? pending.screenMessages : pending.messages).clear();
        } else {
            went = true;
        }
        arrived.notify_all();
    }
    // Counts both screens' messages together. The flag is set under the same lock as the count, so
    // a take() either empties the batch before the count or sees the flag and posts a resume; no
    // wake-up falls between.
    bool mustHoldReading() {
        std::lock_guard<std::mutex> guard(lock);
        if (pending.messages.size() + pending.screenMessages.size() < kMostWaitingMessages) return false;
        readingHeld = true;
        return true;
    }

    void accept();
    void startTab(std::shared_ptr<Tab> next);
    // Returns a reference because startTab() and finish() assign through it.
    std::shared_ptr<Tab>& slot(bool second) { return second ? screenTab : tab; }
};

struct BrowserHostServer::Impl::Tab : std::enable_shared_from_this<Tab> {
    // Made through make_shared, as the handlers call shared_from_this(). Each pending operation
    // holds such a pointer, so a tab already replaced in its slot lives until its last handler has
    // run.
    Tab(Impl* server, websocket::stream<beast::tcp_stream> socket, bool second)
        : server(server), second(second), ws(std::move(socket)), rateTimer(ws.get_executor()) {}

    Impl* server;
    bool second;
    websocket::stream<beast::tcp_stream> ws;
    beast::flat_buffer buffer;
    // The front message is the one being written; it stays in the queue until its write completes
    // because the socket reads from its bytes.
    std::deque<std::shared_ptr<BrowserOutgoing>> writes;
    asio::steady_timer rateTimer;
    std::chrono::steady_clock::time_point secondStarted = std::chrono::steady_clock::now();
    uint32_t messagesThisSecond = 0;
    bool closed = false;
    // True while no read is outstanding because the batch was full; resume() goes by it.
    bool held = false;

    void read() {
        if (closed) return;
        // Not reading lets the socket's buffers fill and so slows the client down, with nothing
        // dropped. A resume posted by take() runs on this same thread, so it cannot come before
        // held is set.
        if (server->mustHoldReading()) {
            held = true;
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now - secondStarted >= std::chrono::seconds(1)) {
            secondStarted = now;
            messagesThisSecond = 0;
        }
        // The rest of the second is waited out before reading again. If the window began at 10.0 s
        // and the limit was reached at 10.3 s, the timer fires at 11.0 s, and read() then opens a
        // new window with a count of zero.
        if (messagesThisSecond >= kMostMessagesPerSecond) {
            rateTimer.expires_at(secondStarted + std::chrono::seconds(1));
            rateTimer.async_wait([self = shared_from_this()](const boost::system::error_code& error) {
                if (!error) self->read();
            });
            return;
        }
        ws.async_read(buffer, [self = shared_from_this()](const boost::system::error_code& error, size_t) {
            if (error) return self->finish();
            ++self->messagesThisSecond;
            Incoming message;
            message.binary = self->ws.got_binary();
            message.bytes = beast::buffers_to_string(self->buffer.data());
            // The buffer is emptied before the next read, which would otherwise append the next
            // message to this one.
            self->buffer.consume(self->buffer.size());
            // A tab that has been replaced may still receive while its close is under way; what it
            // sends then must not mix with the new tab's messages.
            if (self->server->slot(self->second).get() == self.get())
                self->server->push(std::move(message), self->second);
            self->read();
        });
    }
    void resume() {
        // Both tabs are resumed after a take(), held or not. One that is still reading must not
        // start a second read, as a websocket stream allows only one at a time.
        if (!held) return;
        held = false;
        read();
    }
    void write(std::shared_ptr<BrowserOutgoing> message) {
        if (closed) return;
        writes.push_back(std::move(message));
        // Only the message that finds the queue empty starts a write. With one in flight the size
        // is 2 or more, and the completion handler goes on to the next, so writes never overlap.
        if (writes.size() == 1) writeNext();
    }
    void writeNext() {
        if (writes.empty() || closed) return;
        // The frame type is a setting of the stream, so it is set anew before each message.
        ws.binary(writes.front()->binary);
        ws.async_write(asio::buffer(writes.front()->bytes),
                       [self = shared_from_this()](const boost::system::error_code& error, size_t) {
                           if (error) return self->finish();
                           self->writes.pop_front();
                           self->writeNext();
                       });
    }
    void close() {
        if (closed) return;
        // Whether or not the closing handshake succeeds, finish() does the real teardown.
        ws.async_close(websocket::close_code::going_away,
                       [self = shared_from_this()](const boost::system::error_code&) { self->finish(); });
    }
    void finish() {
        // Several handlers may fail one after another on the same socket; only the first call does
        // anything.
        if (closed) return;
        closed = true;
        rateTimer.cancel();
        writes.clear();
        beast::get_lowest_layer(ws).close();
        // Only the tab still in its slot reports a disconnect. One that startTab() has replaced
        // leaves the slot and the newcomer's connected flag alone.
        if (server->slot(second).get() == this) {
            server->slot(second) = nullptr;
            server->noteConnection(false, second);
        }
    }
};

void BrowserHostServer::Impl::startTab(std::shared_ptr<Tab> next) {
    std::shared_ptr<Tab>& held = slot(next->second);
    // The old tab's close completes later, by which time the slot holds the new one, so the owner
    // sees a connect and no disconnect for a replacement.
    if (held) held->close();
    held = next;
    // Comes before the first read, since it clears the queue and would otherwise throw away what
    // the new tab had sent.
    noteConnection(true, next->second);
    {
        std::lock_guard<std::mutex> guard(lock);
        readingHeld = false;
    }
    next->read();
}

namespace {

// One HTTP connection: requests answered in turn until it closes or asks for the socket.
struct BrowserHTTPConnection : std::enable_shared_from_this<BrowserHTTPConnection> {
    BrowserHTTPConnection(BrowserHostServer::Impl* server, tcp::socket socket)
        : server(server), stream(std::move(socket)), signInTimer(stream.get_executor()) {}

    BrowserHostServer::Impl* server;
    beast::tcp_stream stream;
    beast::flat_buffer buffer;
    std::optional<http::request_parser<http::empty_body>> parser;
    // A member, because the asynchronous write reads from it until it completes.
    std::shared_ptr<http::response<http::string_body>> answer;
    // Kept past the parser, since handle() may run again on the same request after a sign-in wait.
    http::request<http::empty_body> request;
    asio::steady_timer signInTimer;
    std::string peer;
    std::array<char, 4096> drained;
    size_t drainedBytes = 0;

    void read() {
        // A parser takes one message only, so each request gets a new one. The buffer stays, as it
        // may already hold the start of the next request.
        parser.emplace();
        parser->header_limit(uint32_t(BrowserHostServer::kMostRequestHeaderBytes));
        parser->body_limit(0);
        stream.expires_after(kBrowserRequestTimeout);
        http::async_read(
            stream, buffer, *parser, [self = shared_from_this()](const boost::system::error_code& error, size_t) {
                if (error == http::error::header_limit)
                    return self->respond(http::status::request_header_fields_too_large, "request header too large\n",
                                         "text/plain", false);
                if (error == http::error::body_limit) {
                    // The page sends no bodies: a method that may have one is not
                    // taken, and one that may not is refused its body.
                    const http::verb method = self->parser->get().method();
                    const bool known = method == http::verb::get || method == http::verb::head;
                    return self->respond(known ? http::status::payload_too_large : http::status::method_not_allowed,
                                         known ? "no body is taken\n" : "method not allowed\n", "text/plain", false);
                }
                // This covers a client that closed and the timeout alike. No new operation is
                // started, so the last shared pointer goes with this handler and the connection is
                // destroyed.
                if (error) {
                    boost::system::error_code ignored;
                    self->stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
                    return;
                }
                self->request = self->parser->release();
                self->handle();
            });
    }

    void respond(http::status status, std::string body, const char* type, bool keepAlive,
                 const std::string& challenge = {}, const std::string& disposition = {}) {
        answer = std::make_shared<http::response<http::string_body>>(status, 11);
        answer->set(http::field::server, "Tessary");
        answer->set(http::field::content_type, type);
        answer->set(http::field::cache_control, "no-store");
        answer->set("X-Content-Type-Options", "nosniff");
        answer->set("X-Frame-Options", "DENY");
        answer->set("Content-Security-Policy",
                    "default-src 'none'; script-src 'self'; style-src 'self' 'unsafe-inline'; connect-src 'self'; "
                    "img-src 'self' blob: data:; frame-ancestors 'none'");
        if (!challenge.empty()) answer->set(http::field::www_authenticate, challenge);
        if (!disposition.empty()) answer->set(http::field::content_disposition, disposition);
        answer->body() = std::move(body);
        answer->keep_alive(keepAlive);
        // Sets Content-Length from the body, so it must follow the body: "not found\n" gives 10.
        answer->prepare_payload();
        http::async_write(stream, *answer, [self = shared_from_this()](const boost::system::error_code& error, size_t) {
            if (error) {
                boost::system::error_code ignored;
                self->stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
                return;
            }
            // The next request is read only once this answer is written, so answers keep the order
            // of the requests and the answer member is free to be replaced.
            if (!self->answer->keep_alive()) return self->lingerAndClose();
            self->read();
        });
    }

    void lingerAndClose() {
        boost::system::error_code ignored;
        // Only the sending side is shut, which tells the client the answer is complete while its
        // remaining bytes can still be received.
        stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        // Set once and not renewed in drain(), so the whole drain gets two seconds, however slowly
        // the bytes trickle in.
        stream.expires_after(kBrowserLingerTimeout);
        drainedBytes = 0;
        drain();
    }

    void drain() {
        stream.async_read_some(asio::buffer(drained),
                               [self = shared_from_this()](const boost::system::error_code& error, size_t got) {
                                   self->drainedBytes += got;
                                   if (error || self->drainedBytes > kMostBrowserLingerBytes) {
                                       boost::system::error_code ignored;
                                       self->stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
                                       return;
                                   }
                                   self->drain();
                               });
    }

    void handle() {
        const std::string target(request.target());
        const bool keepAlive = request.keep_alive();
        // Checked before sign-in and routing, so it holds for the page, the downloads and both
        // sockets.
        if (!server->hostAllowed(request[http::field::host]))
            return respond(http::status::bad_request, "unknown host\n", "text/plain", false);
        if (request.method() != http::verb::get && request.method() != http::verb::head)
            return respond(http::status::method_not_allowed, "method not allowed\n", "text/plain", keepAlive);
        if (server->options.signIn) {
            // Looked up once per connection, since a connection's remote address does not change.
            // "?" stands in when the socket can no longer tell.
            if (peer.empty()) {
                boost::system::error_code error;
                const tcp::endpoint remote = stream.socket().remote_endpoint(error);
                peer = error ? "?" : remote.address().to_string();
            }
            // Runs on the io thread, so a slow callback holds up every connection and tab. It is
            // asked for each request, and again after each wait.
            const BrowserHostServerOptions::SignIn answer = server->options.signIn(
                std::string(request.method_string()), target, std::string(request[http::field::authorization]), peer);
            if (answer.waitSeconds > 0) {
                // Held, not refused: the answer is looked at once the address's wait is over.
                stream.expires_never();
                // The cap keeps the conversion to clock ticks in range. A wait of 2.5 runs 2.5
                // seconds; one of 86400 is cut to 3600, after which handle() asks again and may be
                // told to wait once more.
                signInTimer.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(std::min(answer.waitSeconds, 3600.0))));
                signInTimer.async_wait([self = shared_from_this()](const boost::system::error_code& error) {
                    if (!error) self->handle();
                });
                return;
            }
            if (!answer.passed)
                return respond(http::status::unauthorized, "sign-in needed\n", "text/plain", keepAlive,
                               answer.challenge);
        }
        if (target == "/socket" || target == "/socket2") {
            const std::string origin(request[http::field::origin]);
            const std::string host(request[http::field::host]);
            if (!websocket::is_upgrade(request) || origin != "http://" + host)
                return respond(http::status::forbidden, "not from this application's page\n", "text/plain", false);
            // The stream moves into the tab, so nothing in this connection may use it from here
            // on.
            auto tab = std::make_shared<BrowserHostServer::Impl::Tab>(
                server, websocket::stream<beast::tcp_stream>(std::move(stream)), target == "/socket2");
            tab->ws.read_message_max(kMostBrowserFileMessageBytes);
            tab->ws.auto_fragment(false);
            // The websocket layer keeps its own timeouts, set on the next line; the request's
            // 30-second deadline left on the stream beneath would cut the tab off.
            beast::get_lowest_layer(tab->ws).expires_never();
            tab->ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
            tab->ws.async_accept(request, [tab](const boost::system::error_code& error) {
                // The tab enters its slot only after the handshake, so a failed attempt does not
                // push out the tab already there.
                if (error) return;
                tab->server->startTab(tab);
            });
            return;
        }
        if (target == "/" || target == "/index.html" || target == "/screen2")
            return respond(http::status::ok, server->options.page, "text/html; charset=utf-8", keepAlive);
        for (auto it = server->downloads.begin(); it != server->downloads.end(); ++it) {
            if (it->path != target) continue;
            // The bytes and the name are copied out because erasing the entry ends it. A second
            // request for the path finds nothing and gets a 404, unless the path was queued twice.
            const std::string body(it->bytes->begin(), it->bytes->end());
            const std::string name = it->name;
            server->downloads.erase(it);
            return respond(http::status::ok, body, "application/octet-stream", keepAlive, {},
                           "attachment; filename*=UTF-8''" + percentEncodedBrowserName(name));
        }
        if (target == "/app.js")
            return respond(http::status::ok, server->options.script, "text/javascript; charset=utf-8", keepAlive);
        return respond(http::status::not_found, "not found\n", "text/plain", keepAlive);
    }
};

}  // namespace

void BrowserHostServer::Impl::accept() {
    acceptor->async_accept([self = this](const boost::system::error_code& error, tcp::socket socket) {
        // Closing the acceptor ends the chain. Any other error concerns one connection attempt,
        // and accepting goes on.
        if (error == asio::error::operation_aborted || !self->acceptor->is_open()) return;
        if (!error) {
            // A turn's tiles go as soon as they are written, not held back until the tab has
            // acknowledged the last ones: a typed glyph's few bytes would otherwise wait for it.
            boost::system::error_code ignored;
            socket.set_option(tcp::no_delay(true), ignored);
            std::make_shared<BrowserHTTPConnection>(self, std::move(socket))->read();
        }
        self->accept();
    });
}

BrowserHostServer::BrowserHostServer(BrowserHostServerOptions options) : m_impl(std::make_unique<Impl>()) {
    m_impl->options = std::move(options);
}

BrowserHostServer::~BrowserHostServer() { stop(); }

bool BrowserHostServer::start(std::string& error) {
    boost::system::error_code code;
    // make_address() takes literals only, so this one name is translated. The option itself stays
    // as given, and hostAllowed() compares against that.
    const std::string address = m_impl->options.address == "localhost" ? "127.0.0.1" : m_impl->options.address;
    const asio::ip::address bound = asio::ip::make_address(address, code);
    if (code) {
        error = "not an address: " + m_impl->options.address;
        return false;
    }
    tcp::acceptor acceptor(m_impl->io);
    const tcp::endpoint endpoint(bound, m_impl->options.port);
    acceptor.open(endpoint.protocol(), code);
    // Each step runs only if those before it succeeded, so code keeps the first failure for the
    // message.
    if (!code) acceptor.set_option(asio::socket_base::reuse_address(true), code);
    if (!code) acceptor.bind(endpoint, code);
    if (!code) acceptor.listen(asio::socket_base::max_listen_connections, code);
    if (code) {
        error = code.message();
        return false;
    }
    // Read back from the socket, as an option of port 0 lets the system choose. It must be set
    // before the thread starts, since hostAllowed() compares it there.
    m_impl->port = acceptor.local_endpoint().port();
    m_impl->acceptor.emplace(std::move(acceptor));
    // Queued before run() begins, because run() returns at once when there is no work.
    m_impl->accept();
    m_impl->thread = std::thread([impl = m_impl.get()] { impl->io.run(); });
    return true;
}

uint16_t BrowserHostServer::boundPort() const { return m_impl->port; }

void BrowserHostServer::stop() {
    // Makes a second call, or one after a failed start, do nothing. It must not be called from the
    // sign-in callback, where the io thread would be joining itself.
    if (!m_impl->thread.joinable()) return;
    asio::post(m_impl->io, [impl = m_impl.get()] {
        boost::system::error_code ignored;
        if (impl->acceptor) impl->acceptor->close(ignored);
        if (impl->tab) impl->tab->finish();
        if (impl->screenTab) impl->screenTab->finish();
        impl->io.stop();
    });
    // No handler runs after this, so the plain Impl pointers they hold may then go out of use.
    m_impl->thread.join();
}

BrowserHostServer::Taken BrowserHostServer::take() {
    Taken taken;
    bool resume = false;
    {
        std::lock_guard<std::mutex> guard(m_impl->lock);
        // Everything leaves in one step, so messages and connection flags in a batch belong
        // together, and what arrives later goes into a fresh one.
        std::swap(taken, m_impl->pending);
        resume = m_impl->readingHeld;
        m_impl->readingHeld = false;
    }
    if (resume)
        asio::post(m_impl->io, [impl = m_impl.get()] {
            if (impl->tab) impl->tab->resume();
            if (impl->screenTab) impl->screenTab->resume();
        });
    return taken;
}

// With zero or less it only polls. True means take() has something to give; a bare wake() ends the
// wait early but yields false when nothing is pending.
bool BrowserHostServer::waitForIncoming(double seconds) {
    std::unique_lock<std::mutex> guard(m_impl->lock);
    auto ready = [this] {
        const Taken& p = m_impl->pending;
        return !p.messages.empty() || p.connected || p.disconnected || !p.screenMessages.empty() || p.screenConnected ||
               p.screenDisconnected;
    };
    if (seconds > 0 && !m_impl->woken)
        m_impl->arrived.wait_for(guard, std::chrono::duration<double>(seconds),
                                 [&] { return ready() || m_impl->woken; });
    // Each wake is used up by one call, including a call that did not wait.
    m_impl->woken = false;
    return ready();
}

void BrowserHostServer::wake() {
    {
        std::lock_guard<std::mutex> guard(m_impl->lock);
        m_impl->woken = true;
    }
    m_impl->arrived.notify_all();
}

void BrowserHostServer::send(std::vector<BrowserOutgoing> messages) {
    if (messages.empty()) return;
    // Safe ordering comes from the single io thread running posted batches in turn; the lambda is
    // mutable so that the messages can be moved out of it.
    asio::post(m_impl->io, [impl = m_impl.get(), messages = std::move(messages)]() mutable {
        for (BrowserOutgoing& message : messages) {
            const std::shared_ptr<Impl::Tab>& to = impl->slot(message.secondScreen);
            // With no tab on that screen the message is dropped, and a download it carries is not
            // queued either.
            if (!to) continue;
            if (message.download) {
                if (impl->downloads.size() >= BrowserHost::kMostPendingDownloads) impl->downloads.pop_front();
                // Queued before the message is written, so the path can already be served when the
                // page learns of it. The message then lets go of the bytes, so the write queue
                // does not keep them in memory.
                impl->downloads.push_back({message.downloadPath, message.downloadName, message.download});
                message.download = nullptr;
            }
            to->write(std::make_shared<BrowserOutgoing>(std::move(message)));
        }
    });
}

}  // namespace tsr
