#pragma once
// Whether a host can be reached (its name resolves to an address), asked on a worker and answered
// on the main run loop, and whether the machine is on a local network (an interface that is up
// with an IPv4 address other than loopback), watched by a monitor that reports each change.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tsr {

class Reachability {
public:
    // Resolves the host ("name" or "name:port") on a worker thread; the answer is posted to the
    // main run loop. "localhost", the names below it and a name a test routes are answered
    // reachable without the resolver, as the HTTP layer connects to them.
    static void reachabilityForHostName(std::string host, std::function<void(bool reachable)> answer);
    // Now, from the interfaces' addresses.
    static bool isLocalNetworkReachable();
    // Whether a server bound to the address (as given on a command line) answers this machine
    // alone: 127.x.x.x, "::1" or "localhost".
    static bool isLoopbackBindAddress(const std::string& address);
};

// Looks at the interfaces every interval on the main run loop and calls back with the first
// answer and then with each change. Tests replace what it looks at.
class LocalNetworkMonitor {
public:
    explicit LocalNetworkMonitor(std::function<void(bool reachable)> changed, double interval = 2.0);
    ~LocalNetworkMonitor();
    LocalNetworkMonitor(const LocalNetworkMonitor&) = delete;
    LocalNetworkMonitor& operator=(const LocalNetworkMonitor&) = delete;

    void start();
    void stop();
    void setProbeForTesting(std::function<bool()> probe) { m_probe = std::move(probe); }

private:
    void look();

    std::function<void(bool)> m_changed;
    std::function<bool()> m_probe;
    double m_interval;
    uint64_t m_timer = 0;
    int m_last = -1;  // unknown until the first look
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace tsr
