#pragma once
// For tests only: a map from a host name and port to a loopback address and port. The HTTP client
// and the client sockets connect there instead of where the name resolves, while the name stays
// the one the request names and the certificate is checked against, so a service with a fixed
// host can be pointed at a server the test starts and still have its certificate checked for
// its real name. Empty, and so without effect, unless a test puts a route in; it cannot change
// what is trusted or switch a check off.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tsr::net {

struct TestHostRoute {
    std::string host;  // compared without case
    uint16_t port = 0;
    std::string address;  // a loopback address: 127.0.0.0/8 or ::1
    uint16_t toPort = 0;
};

// Where a connection to host:port goes while a test maps it.
std::optional<TestHostRoute> TestHostRouteFor(const std::string& host, uint16_t port);
// Every route in force, in the order they were put in.
std::vector<TestHostRoute> TestHostRoutes();

// The route holds until the object goes; a route for the same host and port made later hides it
// until then. A route to an address that is not a loopback one is not put in (isActive false).
class ScopedTestHostRoute {
public:
    explicit ScopedTestHostRoute(TestHostRoute route);
    ~ScopedTestHostRoute();
    ScopedTestHostRoute(const ScopedTestHostRoute&) = delete;
    ScopedTestHostRoute& operator=(const ScopedTestHostRoute&) = delete;
    bool isActive() const { return m_id != 0; }

private:
    uint64_t m_id = 0;
};

}  // namespace tsr::net
