#include "platform/services/URLDispatcher.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/services/RuntimeFolder.h"

namespace tsr {

namespace {

constexpr char kURLMessageMagic[8] = {'T', 'S', 'R', 'U', 'R', 'L', '1', '\n'};
// A peer that stops half-way through a message is given up after this long.
constexpr int kURLSocketTimeoutSeconds = 10;

std::string normalisedURLScheme(std::string_view scheme) {
    if (scheme.empty() || scheme.size() > 64) return {};
    std::string out;
    for (size_t i = 0; i < scheme.size(); ++i) {
        char c = scheme[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!letter && (i == 0 || !other)) return {};
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        out.push_back(c);
    }
    return out;
}

void setDispatchError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

bool fillSocketAddress(const std::string& path, sockaddr_un* address) {
    std::memset(address, 0, sizeof(*address));
    address->sun_family = AF_UNIX;
    if (path.size() >= sizeof(address->sun_path)) return false;
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

void setURLSocketTimeouts(int fd) {
    timeval timeout{kURLSocketTimeoutSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
}

bool peerIsThisUser(int fd) {
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 && credentials.uid == ::getuid();
}

// A connection to the process serving the socket, when one lives and is this user's; else -1.
int connectToSchemeSocket(const std::string& path) {
    sockaddr_un address{};
    if (!fillSocketAddress(path, &address)) return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || !peerIsThisUser(fd)) {
        ::close(fd);
        return -1;
    }
    setURLSocketTimeouts(fd);
    return fd;
}

bool sendAllOnURLSocket(int fd, const void* bytes, size_t length) {
    const auto* at = static_cast<const uint8_t*>(bytes);
    while (length > 0) {
        const ssize_t sent = ::send(fd, at, length, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        at += sent;
        length -= size_t(sent);
    }
    return true;
}

// 1 when all bytes came, 0 at a clean end before the first byte, -1 otherwise.
int receiveAllFromURLSocket(int fd, void* bytes, size_t length) {
    auto* at = static_cast<uint8_t*>(bytes);
    size_t done = 0;
    while (done < length) {
        const ssize_t got = ::recv(fd, at + done, length - done, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got == 0 && done == 0) return 0;
        if (got <= 0) return -1;
        done += size_t(got);
    }
    return 1;
}

}  // namespace

struct URLDispatcher::State {
    std::string folder;
    std::mutex lock;
    std::map<std::string, Handler> handlers;
    std::map<std::string, int> listeners;  // scheme, listening socket
    std::vector<int> retired;  // sockets of schemes given up, closed by the listener when it wakes
    int wake[2] = {-1, -1};
    std::thread thread;
    bool stopping = false;

    void wakeListener() {
        const char byte = 0;
        [[maybe_unused]] const ssize_t ignored = ::write(wake[1], &byte, 1);
    }

    void post(const std::string& scheme, Ref<URL> url) {
        std::weak_ptr<State> weak = self;  // set once, before any thread runs
        RunLoop::mainRunLoop().performBlock([weak, scheme, url] {
            std::shared_ptr<State> state = weak.lock();
            if (!state) return;
            Handler handler;
            {
                std::lock_guard<std::mutex> hold(state->lock);
                auto found = state->handlers.find(scheme);
                if (found == state->handlers.end()) return;
                handler = found->second;
            }
            handler(url.get());
        });
    }

    // One connection: a probe, or a URL for one of our schemes.
    void serve(int fd, const std::string& scheme) {
        setURLSocketTimeouts(fd);
        if (!peerIsThisUser(fd)) return;
        char magic[sizeof(kURLMessageMagic)];
        if (receiveAllFromURLSocket(fd, magic, sizeof(magic)) != 1 ||
            std::memcmp(magic, kURLMessageMagic, sizeof(magic)) != 0)
            return;
        uint8_t lengthBytes[8];
        if (receiveAllFromURLSocket(fd, lengthBytes, sizeof(lengthBytes)) != 1) return;
        uint64_t length = 0;
        for (size_t i = 8; i-- > 0;) length = (length << 8) | lengthBytes[i];
        if (length == 0 || length > kMaximumURLBytes) return;
        std::string text(size_t(length), '\0');
        if (receiveAllFromURLSocket(fd, text.data(), text.size()) != 1) return;
        Ref<URL> url = URL::URLWithString(text);
        const bool taken = url && url->schemeText() == scheme;
        // Answered before the URL is handed on: the handler may end this process (or close the
        // scheme) before this thread runs again, and the sender would read no answer at all.
        const char answer = taken ? '1' : '0';
        sendAllOnURLSocket(fd, &answer, 1);
        if (taken) post(scheme, url);
    }

    void listen() {
        for (;;) {
            std::vector<pollfd> polled{{wake[0], POLLIN, 0}};
            std::vector<std::string> schemes{""};
            {
                std::lock_guard<std::mutex> hold(lock);
                if (stopping) return;
                for (int fd : retired) ::close(fd);
                retired.clear();
                for (const auto& [scheme, fd] : listeners) {
                    polled.push_back({fd, POLLIN, 0});
                    schemes.push_back(scheme);
                }
            }
            if (::poll(polled.data(), polled.size(), -1) < 0 && errno != EINTR) return;
            if (polled[0].revents) {
                char drained[64];
                [[maybe_unused]] const ssize_t ignored = ::read(wake[0], drained, sizeof(drained));
                continue;  // the set of sockets may have changed
            }
            for (size_t i = 1; i < polled.size(); ++i) {
                if (!(polled[i].revents & POLLIN)) continue;
                const int connection = ::accept4(polled[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
                if (connection < 0) continue;
                serve(connection, schemes[i]);
                ::close(connection);
            }
        }
    }

    std::weak_ptr<State> self;
};

URLDispatcher::URLDispatcher(std::string folder) : m_state(std::make_shared<State>()) {
    m_state->folder = std::move(folder);
    m_state->self = m_state;
}

URLDispatcher::~URLDispatcher() {
    {
        std::lock_guard<std::mutex> hold(m_state->lock);
        m_state->stopping = true;
    }
    if (m_state->thread.joinable()) {
        m_state->wakeListener();
        m_state->thread.join();
    }
    for (const auto& [scheme, fd] : m_state->listeners) {
        ::close(fd);
        ::unlink(socketPathForScheme(scheme).c_str());
    }
    for (int fd : m_state->retired) ::close(fd);
    for (int fd : m_state->wake)
        if (fd >= 0) ::close(fd);
    std::lock_guard<std::mutex> hold(m_state->lock);
    m_state->handlers.clear();
}

namespace {

std::unique_ptr<URLDispatcher>& sharedURLDispatcherSlot() {
    static std::unique_ptr<URLDispatcher> dispatcher;
    return dispatcher;
}

std::mutex& sharedURLDispatcherLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

URLDispatcher* URLDispatcher::shared(std::string* error) {
    std::lock_guard<std::mutex> hold(sharedURLDispatcherLock());
    std::unique_ptr<URLDispatcher>& slot = sharedURLDispatcherSlot();
    if (!slot) {
        std::optional<std::string> folder = UserRuntimeFolder(error);
        if (!folder) return nullptr;
        slot = std::make_unique<URLDispatcher>(*folder);
    }
    return slot.get();
}

void URLDispatcher::resetShared() {
    std::lock_guard<std::mutex> hold(sharedURLDispatcherLock());
    sharedURLDispatcherSlot().reset();
}

const std::string& URLDispatcher::folder() const { return m_state->folder; }

std::string URLDispatcher::socketPathForScheme(std::string_view scheme) const {
    const std::string normal = normalisedURLScheme(scheme);
    return normal.empty() ? std::string() : m_state->folder + "/" + normal + ".socket";
}

bool URLDispatcher::registerScheme(std::string_view scheme, Handler handler, std::string* error) {
    const std::string normal = normalisedURLScheme(scheme);
    if (normal.empty() || !handler) {
        setDispatchError(error, "not a URL scheme: " + std::string(scheme));
        return false;
    }
    if (!EnsurePrivateFolder(m_state->folder, error)) return false;
    State& state = *m_state;
    {
        std::lock_guard<std::mutex> hold(state.lock);
        if (state.listeners.count(normal)) {
            state.handlers[normal] = std::move(handler);
            return true;
        }
    }
    const std::string path = socketPathForScheme(normal);
    sockaddr_un address{};
    if (!fillSocketAddress(path, &address)) {
        setDispatchError(error, "the socket's path is too long: " + path);
        return false;
    }
    const int live = connectToSchemeSocket(path);
    if (live >= 0) {
        ::close(live);
        setDispatchError(error, "another instance serves " + normal);
        return false;
    }
    ::unlink(path.c_str());  // left by a process that ended without removing it
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const mode_t previousMask = ::umask(0077);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::umask(previousMask);
    if (!bound || ::listen(fd, 16) != 0) {
        setDispatchError(error, "cannot listen on " + path + ": " + std::strerror(errno));
        if (fd >= 0) ::close(fd);
        return false;
    }
    std::lock_guard<std::mutex> hold(state.lock);
    state.handlers[normal] = std::move(handler);
    state.listeners[normal] = fd;
    if (!state.thread.joinable()) {
        if (::pipe2(state.wake, O_CLOEXEC | O_NONBLOCK) != 0) {
            setDispatchError(error, "cannot make the listener's pipe");
            return false;
        }
        state.thread = std::thread([raw = m_state.get()] { raw->listen(); });
    } else {
        state.wakeListener();
    }
    return true;
}

void URLDispatcher::unregisterScheme(std::string_view scheme) {
    const std::string normal = normalisedURLScheme(scheme);
    std::lock_guard<std::mutex> hold(m_state->lock);
    m_state->handlers.erase(normal);
    auto found = m_state->listeners.find(normal);
    if (found == m_state->listeners.end()) return;
    // The listener may be polling the socket: it closes it itself once it has woken and let go.
    m_state->retired.push_back(found->second);
    m_state->listeners.erase(found);
    ::unlink(socketPathForScheme(normal).c_str());
    m_state->wakeListener();
}

bool URLDispatcher::canOpenURL(const URL* url) const {
    if (!url) return false;
    const std::string scheme(url->schemeText());
    {
        std::lock_guard<std::mutex> hold(m_state->lock);
        if (m_state->handlers.count(scheme)) return true;
    }
    const std::string path = socketPathForScheme(scheme);
    if (path.empty()) return false;
    const int fd = connectToSchemeSocket(path);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

std::vector<std::string> URLDispatcher::servedSchemes() const {
    std::vector<std::string> schemes;
    {
        std::lock_guard<std::mutex> hold(m_state->lock);
        for (const auto& [scheme, handler] : m_state->handlers) schemes.push_back(scheme);
    }
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(m_state->folder, ignored)) {
        const std::string name = entry.path().filename().string();
        constexpr std::string_view kSuffix = ".socket";
        if (name.size() <= kSuffix.size() || !std::string_view(name).ends_with(kSuffix)) continue;
        const std::string scheme = normalisedURLScheme(std::string_view(name).substr(0, name.size() - kSuffix.size()));
        if (scheme.empty() || std::find(schemes.begin(), schemes.end(), scheme) != schemes.end()) continue;
        const int fd = connectToSchemeSocket(socketPathForScheme(scheme));
        if (fd < 0) continue;
        ::close(fd);
        schemes.push_back(scheme);
    }
    std::sort(schemes.begin(), schemes.end());
    return schemes;
}

bool URLDispatcher::openURL(const URL* url) {
    if (!url || url->absoluteText().size() > kMaximumURLBytes) return false;
    const std::string scheme(url->schemeText());
    {
        std::lock_guard<std::mutex> hold(m_state->lock);
        if (m_state->handlers.count(scheme)) {
            m_state->post(scheme, Ref<URL>(const_cast<URL*>(url)));
            return true;
        }
    }
    const std::string path = socketPathForScheme(scheme);
    if (path.empty()) return false;
    const int fd = connectToSchemeSocket(path);
    if (fd < 0) return false;
    const std::string& text = url->absoluteText();
    uint8_t length[8];
    for (size_t i = 0; i < 8; ++i) length[i] = uint8_t((uint64_t(text.size()) >> (8 * i)) & 0xFF);
    char answer = 0;
    const bool sent = sendAllOnURLSocket(fd, kURLMessageMagic, sizeof(kURLMessageMagic)) &&
                      sendAllOnURLSocket(fd, length, sizeof(length)) &&
                      sendAllOnURLSocket(fd, text.data(), text.size()) && receiveAllFromURLSocket(fd, &answer, 1) == 1;
    ::close(fd);
    return sent && answer == '1';
}

}  // namespace tsr
