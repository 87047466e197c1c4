#include "platform/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cctype>
#include <memory>
#include <thread>

#include "platform/foundation/RunLoop.h"
#include "platform/net/TestHostMap.h"

namespace tsr {

bool Reachability::isLoopbackBindAddress(const std::string& address) {
    return address.rfind("127.", 0) == 0 || address == "::1" || address == "localhost";
}

namespace {

// The name of "host", "host:port" or "[address]:port": the resolver knows nothing of ports.
std::string reachabilityNameOf(const std::string& host) {
    if (!host.empty() && host.front() == '[') {
        const size_t close = host.find(']');
        return close == std::string::npos ? host : host.substr(1, close - 1);
    }
    const size_t colon = host.find(':');
    // More than one colon: an IPv6 address without brackets, which has no port.
    if (colon == std::string::npos || host.find(':', colon + 1) != std::string::npos) return host;
    return host.substr(0, colon);
}

// Names the HTTP layer connects to without the resolver: "localhost" and every name below it
// are this machine, and a name a test routes goes to the route's loopback address.
bool reachabilityAnsweredHere(const std::string& name) {
    std::string lower;
    for (char c : name) lower += char(std::tolower(static_cast<unsigned char>(c)));
    if (!lower.empty() && lower.back() == '.') lower.pop_back();
    if (lower == "localhost" || (lower.size() > 10 && lower.compare(lower.size() - 10, 10, ".localhost") == 0))
        return true;
    for (const net::TestHostRoute& route : net::TestHostRoutes()) {
        std::string routed;
        for (char c : route.host) routed += char(std::tolower(static_cast<unsigned char>(c)));
        if (routed == lower) return true;
    }
    return false;
}

}  // namespace

void Reachability::reachabilityForHostName(std::string host, std::function<void(bool reachable)> answer) {
    const std::string name = reachabilityNameOf(host);
    if (!name.empty() && reachabilityAnsweredHere(name)) {
        RunLoop::mainRunLoop().performBlock([answer = std::move(answer)] {
            if (answer) answer(true);
        });
        return;
    }
    std::thread([host = name, answer = std::move(answer)] {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        const bool reachable = !host.empty() && ::getaddrinfo(host.c_str(), nullptr, &hints, &found) == 0 && found;
        if (found) ::freeaddrinfo(found);
        RunLoop::mainRunLoop().performBlock([answer, reachable] {
            if (answer) answer(reachable);
        });
    }).detach();
}

bool Reachability::isLocalNetworkReachable() {
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0) return false;
    bool reachable = false;
    for (const ifaddrs* it = interfaces; it && !reachable; it = it->ifa_next) {
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET) continue;
        if (!(it->ifa_flags & IFF_UP) || (it->ifa_flags & IFF_LOOPBACK)) continue;
        const auto* address = reinterpret_cast<const sockaddr_in*>(it->ifa_addr);
        // 127/8 on an interface not flagged as loopback is loopback all the same.
        if ((ntohl(address->sin_addr.s_addr) >> 24) == 127) continue;
        reachable = true;
    }
    ::freeifaddrs(interfaces);
    return reachable;
}

LocalNetworkMonitor::LocalNetworkMonitor(std::function<void(bool reachable)> changed, double interval)
    : m_changed(std::move(changed)), m_probe(&Reachability::isLocalNetworkReachable), m_interval(interval) {}

LocalNetworkMonitor::~LocalNetworkMonitor() { stop(); }

void LocalNetworkMonitor::start() {
    if (m_timer) return;
    m_last = -1;
    // The first look on the next turn; the token keeps it from reaching a monitor already gone.
    std::weak_ptr<int> alive = m_alive;
    RunLoop::mainRunLoop().performBlock([this, alive] {
        if (alive.lock()) look();
    });
    m_timer = RunLoop::mainRunLoop().scheduleTimer(m_interval, true, [this] { look(); });
}

void LocalNetworkMonitor::stop() {
    if (m_timer) RunLoop::mainRunLoop().invalidateTimer(m_timer);
    m_timer = 0;
}

void LocalNetworkMonitor::look() {
    if (!m_timer) return;
    const int now = m_probe && m_probe() ? 1 : 0;
    if (now == m_last) return;
    m_last = now;
    if (m_changed) m_changed(now == 1);
}

}  // namespace tsr
