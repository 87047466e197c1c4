#include "platform/net/TestHostMap.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <utility>

namespace tsr::net {

namespace {

struct MappedTestRoute {
    uint64_t id;
    TestHostRoute route;
};

std::mutex g_testHostMapLock;
uint64_t g_testHostMapNextId = 1;

std::vector<MappedTestRoute>& testHostMapRoutes() {
    static auto* routes = new std::vector<MappedTestRoute>();
    return *routes;
}

bool isLoopbackAddressText(const std::string& text) {
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) return std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0;
    return false;
}

bool sameHostName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::optional<TestHostRoute> TestHostRouteFor(const std::string& host, uint16_t port) {
    std::lock_guard<std::mutex> hold(g_testHostMapLock);
    const std::vector<MappedTestRoute>& routes = testHostMapRoutes();
    for (auto it = routes.rbegin(); it != routes.rend(); ++it)
        if (it->route.port == port && sameHostName(it->route.host, host)) return it->route;
    return std::nullopt;
}

std::vector<TestHostRoute> TestHostRoutes() {
    std::lock_guard<std::mutex> hold(g_testHostMapLock);
    std::vector<TestHostRoute> routes;
    for (const MappedTestRoute& mapped : testHostMapRoutes()) routes.push_back(mapped.route);
    return routes;
}

ScopedTestHostRoute::ScopedTestHostRoute(TestHostRoute route) {
    if (route.host.empty() || route.port == 0 || route.toPort == 0 || !isLoopbackAddressText(route.address)) return;
    // A name carrying the separators of curl's route text could name another host than the one
    // mapped.
    if (route.host.find_first_of(":[] \t\r\n") != std::string::npos) return;
    std::lock_guard<std::mutex> hold(g_testHostMapLock);
    m_id = g_testHostMapNextId++;
    testHostMapRoutes().push_back({m_id, std::move(route)});
}

ScopedTestHostRoute::~ScopedTestHostRoute() {
    if (!m_id) return;
    std::lock_guard<std::mutex> hold(g_testHostMapLock);
    std::vector<MappedTestRoute>& routes = testHostMapRoutes();
    routes.erase(
        std::remove_if(routes.begin(), routes.end(), [this](const MappedTestRoute& r) { return r.id == m_id; }),
        routes.end());
}

}  // namespace tsr::net
