#pragma once
// A service announced on the local network by multicast DNS, and the resolution of a named
// service to its host and addresses. The machine's multicast-DNS daemon does the work, reached
// over the system bus through its client library, which is opened when first asked so that a run
// that announces nothing does not load it. Where the library or the daemon is missing, nothing is
// announced and the service says why; the caller goes on without the announcement.
//
// A name is registered as given: when another service on the network holds it, the registration
// fails rather than taking a numbered variant. Answers arrive on the main run loop.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tsr {

enum class NetServiceError {
    None,
    Unavailable,  // no client library, or no daemon answering on the system bus
    NameInUse,  // another service holds the name; it is not renamed
    BadName,  // the daemon refused the name, type or domain
    TimedOut,  // no answer within the resolution's time
    Failed,  // anything else the daemon reported
};

struct NetServiceResolution {
    std::string hostName;
    std::vector<std::string> addresses;  // dotted IPv4 text, first found first
    uint16_t port = 0;
};

class NetService {
public:
    // An empty domain is the daemon's default (the local one). The type is "_service._tcp".
    NetService(std::string domain, std::string type, std::string name, uint16_t port);
    ~NetService();
    NetService(const NetService&) = delete;
    NetService& operator=(const NetService&) = delete;

    const std::string& domain() const { return m_domain; }
    const std::string& type() const { return m_type; }
    const std::string& name() const { return m_name; }
    uint16_t port() const { return m_port; }

    using Registered = std::function<void(NetServiceError error, const std::string& reason)>;
    // Starts the registration. False when it cannot start (failureReason says why, and the
    // callback is never called); otherwise the callback is told, on the main run loop, whether
    // the daemon established the name or why not.
    bool publish(Registered registered = nullptr);

    using Resolved = std::function<void(NetServiceError error, const NetServiceResolution& resolution)>;
    // Looks the service up by its name, type and domain. False when the lookup cannot start;
    // otherwise the callback is told once, on the main run loop: the host and its addresses, or
    // the error, TimedOut when nothing answered within the seconds given.
    bool resolveWithTimeout(double seconds, Resolved resolved);

    // Withdraws the announcement and stops a lookup; no callback is called afterwards.
    void cancel();

    // Main thread: the daemon has established the name and it has not been cancelled since.
    bool isPublished() const { return m_published; }
    NetServiceError error() const { return m_error; }
    const std::string& failureReason() const { return m_failureReason; }

    // The words for an error, as a reason names it.
    static const char* describe(NetServiceError error);

private:
    struct Session;
    bool begin();
    void resolutionEnded();
    void fail(NetServiceError error, std::string reason);

    std::string m_domain;
    std::string m_type;
    std::string m_name;
    uint16_t m_port;
    std::shared_ptr<Session> m_session;
    bool m_published = false;
    NetServiceError m_error = NetServiceError::None;
    std::string m_failureReason;
    uint64_t m_timer = 0;
};

}  // namespace tsr
