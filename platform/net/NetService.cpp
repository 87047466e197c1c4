/*
 * Announces a service by multicast DNS and looks one up, through the Avahi client library opened
 * at run time. Publishing and resolving both go through begin, which builds one Session (poll
 * thread, client connection) and keeps it for later calls until cancel. Library callbacks arrive
 * on the poll thread, turn their result into plain values and queue a block on the main run loop,
 * where the service's state changes and the caller's callback runs. Main-thread calls into a
 * running connection hold the poll's lock. Queued blocks hold the session weakly, so dropping it
 * silences whatever is still waiting.
 */
#include "platform/net/NetService.h"

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-client/publish.h>
#include <avahi-common/address.h>
#include <avahi-common/error.h>
#include <avahi-common/thread-watch.h>
#include <dlfcn.h>

#include <cmath>
#include <mutex>
#include <utility>

#include "platform/foundation/RunLoop.h"

namespace tsr {

namespace {

// The daemon's client library, opened on first use: linked, it and the bus library under it would
// be loaded by every run of the program.
struct AvahiCalls {
    // True only when the library opened and all the names below were found. begin refuses to go on
    // otherwise, which is why the rest of the code calls these pointers without testing them.
    bool loaded = false;
    // The first thing not found, either the library or one function, for the failure reason.
    std::string missing;
    // decltype takes each signature from the library's own headers without referring to the symbol
    // at link time, so a pointer cannot drift from the declaration it stands for.
    decltype(&avahi_threaded_poll_new) pollNew = nullptr;
    decltype(&avahi_threaded_poll_free) pollFree = nullptr;
    decltype(&avahi_threaded_poll_get) pollGet = nullptr;
    decltype(&avahi_threaded_poll_start) pollStart = nullptr;
    decltype(&avahi_threaded_poll_stop) pollStop = nullptr;
    decltype(&avahi_threaded_poll_lock) pollLock = nullptr;
    decltype(&avahi_threaded_poll_unlock) pollUnlock = nullptr;
    decltype(&avahi_client_new) clientNew = nullptr;
    decltype(&avahi_client_free) clientFree = nullptr;
    decltype(&avahi_client_errno) clientErrno = nullptr;
    decltype(&avahi_entry_group_new) groupNew = nullptr;
    decltype(&avahi_entry_group_free) groupFree = nullptr;
    decltype(&avahi_entry_group_commit) groupCommit = nullptr;
    decltype(&avahi_entry_group_add_service) groupAddService = nullptr;
    decltype(&avahi_service_resolver_new) resolverNew = nullptr;
    decltype(&avahi_service_resolver_free) resolverFree = nullptr;
    decltype(&avahi_strerror) errorText = nullptr;
    decltype(&avahi_address_snprint) addressText = nullptr;
};

// Stores the symbol in the caller's pointer, with the type deduced from that pointer. Only the
// first failure is recorded: if avahi_entry_group_commit and avahi_strerror were both absent,
// missing would keep the former, since it is looked up earlier.
template <typename Function>
bool findAvahiCall(void* library, const char* name, Function& function, std::string& missing) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    if (!function && missing.empty()) missing = name;
    return function != nullptr;
}

// Loads the table once and hands the same one to all sessions. A failed load is remembered too, so
// installing the library takes effect only in a new run. The handle is never closed, because the
// pointers must stay valid as long as the process.
const AvahiCalls& avahiCalls() {
    static AvahiCalls calls;
    static std::once_flag once;
    std::call_once(once, [] {
        // The common library comes in as the client library's dependency; dlsym on the client's
        // handle finds its names too.
        void* library = ::dlopen("libavahi-client.so.3", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            calls.missing = "libavahi-client.so.3";
            return;
        }
        std::string& missing = calls.missing;
        findAvahiCall(library, "avahi_threaded_poll_new", calls.pollNew, missing);
        findAvahiCall(library, "avahi_threaded_poll_free", calls.pollFree, missing);
        findAvahiCall(library, "avahi_threaded_poll_get", calls.pollGet, missing);
        findAvahiCall(library, "avahi_threaded_poll_start", calls.pollStart, missing);
        findAvahiCall(library, "avahi_threaded_poll_stop", calls.pollStop, missing);
        findAvahiCall(library, "avahi_threaded_poll_lock", calls.pollLock, missing);
        findAvahiCall(library, "avahi_threaded_poll_unlock", calls.pollUnlock, missing);
        findAvahiCall(library, "avahi_client_new", calls.clientNew, missing);
        findAvahiCall(library, "avahi_client_free", calls.clientFree, missing);
        findAvahiCall(library, "avahi_client_errno", calls.clientErrno, missing);
        findAvahiCall(library, "avahi_entry_group_new", calls.groupNew, missing);
        findAvahiCall(library, "avahi_entry_group_free", calls.groupFree, missing);
        findAvahiCall(library, "avahi_entry_group_commit", calls.groupCommit, missing);
        findAvahiCall(library, "avahi_entry_group_add_service", calls.groupAddService, missing);
        findAvahiCall(library, "avahi_service_resolver_new", calls.resolverNew, missing);
        findAvahiCall(library, "avahi_service_resolver_free", calls.resolverFree, missing);
        findAvahiCall(library, "avahi_strerror", calls.errorText, missing);
        findAvahiCall(library, "avahi_address_snprint", calls.addressText, missing);
        // The lookups' results are ignored one by one; an empty missing proves that all of them
        // succeeded.
        calls.loaded = missing.empty();
    });
    return calls;
}

// Folds the library's codes into the few kinds a caller can act on. Codes not listed, 0 included,
// come out as Failed, so call it only once something is known to have gone wrong.
NetServiceError netServiceErrorFor(int code) {
    switch (code) {
        case AVAHI_ERR_NO_DAEMON:
        case AVAHI_ERR_DISCONNECTED:
        case AVAHI_ERR_ACCESS_DENIED:
        case AVAHI_ERR_NOT_SUPPORTED: return NetServiceError::Unavailable;
        case AVAHI_ERR_COLLISION: return NetServiceError::NameInUse;
        case AVAHI_ERR_INVALID_SERVICE_NAME:
        case AVAHI_ERR_INVALID_SERVICE_TYPE:
        case AVAHI_ERR_INVALID_DOMAIN_NAME:
        case AVAHI_ERR_INVALID_HOST_NAME:
        case AVAHI_ERR_INVALID_PORT: return NetServiceError::BadName;
        case AVAHI_ERR_TIMEOUT: return NetServiceError::TimedOut;
        default: return NetServiceError::Failed;
    }
}

}  // namespace

// One connection to the daemon and what it registered or looks up. The daemon's callbacks run on
// the connection's own thread and hand their answers to the main run loop; the main thread's calls
// into the library hold the connection's lock.
struct NetService::Session : std::enable_shared_from_this<Session> {
    const AvahiCalls& avahi;
    // Not owning: the service holds the session and drops it in cancel, which its destructor
    // calls. The main-loop blocks reach the service through this pointer.
    NetService* owner;
    AvahiThreadedPoll* poll = nullptr;
    // This and the two handles below are shared with the poll thread. Once that thread runs, the
    // main thread touches them under the poll's lock, which the library holds while it runs a
    // callback.
    AvahiClient* client = nullptr;
    AvahiEntryGroup* group = nullptr;
    AvahiServiceResolver* resolver = nullptr;
    // Main thread only.
    Registered registered;
    // Set only while a lookup awaits its answer. The daemon's answer and the timeout each take it
    // and leave it empty, so whichever comes second finds nothing to call.
    Resolved resolved;

    Session(const AvahiCalls& calls, NetService* service) : avahi(calls), owner(service) {}
    // The order matters: the client was built on the poll and still uses it while being freed, so
    // the poll goes last. Each handle is tested because begin may drop a half-built session.
    ~Session() {
        // Stopping joins the connection's thread, so no callback runs while the library frees.
        if (poll) avahi.pollStop(poll);
        if (client) avahi.clientFree(client);  // frees the group and the resolver with it
        if (poll) avahi.pollFree(poll);
    }

    std::string errorText(int code) const { return avahi.errorText(code); }

    // From the connection's thread: runs the block on the main run loop while the session lives.
    void toMain(std::function<void(Session&)> block) {
        // A strong reference here would keep the connection alive after cancel and let a late
        // answer through. While the block runs, the locked pointer keeps the session alive even if
        // the callback cancels the service.
        std::weak_ptr<Session> weak = weak_from_this();
        RunLoop::mainRunLoop().performBlock([weak, block = std::move(block)] {
            if (const std::shared_ptr<Session> session = weak.lock()) block(*session);
        });
    }

    // Can run more than once for one registration: an established name may later collide or lose
    // its daemon, and then m_published goes back to false and the same callback is told again. The
    // service's state is updated first, so the callback can read it.
    void registrationAnswered(NetServiceError error, std::string reason) {
        toMain([error, reason = std::move(reason)](Session& session) {
            NetService& service = *session.owner;
            service.m_published = error == NetServiceError::None;
            if (error != NetServiceError::None) service.fail(error, reason);
            // A copy: the callback may publish again, which replaces the one held.
            const Registered registered = session.registered;
            if (registered) registered(error, reason);
        });
    }

    // Only a failed connection is acted on. It ends whatever is in progress, so a session with
    // both a registration and a lookup sends two answers.
    static void clientChanged(AvahiClient* client, AvahiClientState state, void* context) {
        auto& session = *static_cast<Session*>(context);
        // Called from within avahi_client_new before the pointer is ours, and on the thread after.
        if (!session.client) session.client = client;
        if (state != AVAHI_CLIENT_FAILURE) return;
        // The text is built now, on the poll thread, because the error code belongs to the
        // client's present state and the block runs later.
        const std::string reason =
            std::string("the multicast-DNS daemon went away: ") + session.errorText(session.avahi.clientErrno(client));
        if (session.group) session.registrationAnswered(NetServiceError::Unavailable, reason);
        if (session.resolver) session.resolutionAnswered(NetServiceError::Unavailable, {});
    }

    // Runs on the poll thread as the registration moves along. The states before a verdict
    // (uncommitted, registering) fall to the default and are not reported.
    static void groupChanged(AvahiEntryGroup*, AvahiEntryGroupState state, void* context) {
        auto& session = *static_cast<Session*>(context);
        switch (state) {
            case AVAHI_ENTRY_GROUP_ESTABLISHED: session.registrationAnswered(NetServiceError::None, {}); break;
            case AVAHI_ENTRY_GROUP_COLLISION:
                session.registrationAnswered(NetServiceError::NameInUse,
                                             "\"" + session.owner->m_name + "\" is taken on the local network");
                break;
            case AVAHI_ENTRY_GROUP_FAILURE: {
                const int code = session.avahi.clientErrno(session.client);
                session.registrationAnswered(netServiceErrorFor(code), session.errorText(code));
                break;
            }
            default: break;
        }
    }

    // The timer is stopped before the callback is called, and the callback is moved out of the
    // session first, so it may start another lookup without its new timer or callback being wiped.
    void resolutionAnswered(NetServiceError error, NetServiceResolution resolution) {
        toMain([error, resolution = std::move(resolution)](Session& session) {
            session.owner->resolutionEnded();
            Resolved resolved = std::move(session.resolved);
            session.resolved = nullptr;
            if (resolved) resolved(error, resolution);
        });
    }

    static void resolverAnswered(AvahiServiceResolver* resolver, AvahiIfIndex, AvahiProtocol, AvahiResolverEvent event,
                                 const char*, const char*, const char*, const char* hostName,
                                 const AvahiAddress* address, uint16_t port, AvahiStringList*, AvahiLookupResultFlags,
                                 void* context) {
        auto& session = *static_cast<Session*>(context);
        // Ignores a resolver that has been replaced. resolveWithTimeout holds the lock from
        // creating a resolver until it is stored, so the poll thread cannot see the new one before
        // this field names it.
        if (resolver != session.resolver) return;
        NetServiceResolution resolution;
        NetServiceError error = NetServiceError::None;
        if (event == AVAHI_RESOLVER_FOUND) {
            // Host and address belong to the library and last only for this call, so they are
            // copied before the resolver is freed.
            resolution.hostName = hostName ? hostName : "";
            resolution.port = port;
            char text[AVAHI_ADDRESS_STR_MAX] = {};
            if (address && session.avahi.addressText(text, sizeof text, address)) resolution.addresses.push_back(text);
        } else {
            error = netServiceErrorFor(session.avahi.clientErrno(session.client));
        }
        // The first answer is the one: the lookup ends here (freeing it from its own callback is
        // allowed).
        session.avahi.resolverFree(resolver);
        session.resolver = nullptr;
        session.resolutionAnswered(error, std::move(resolution));
    }
};

NetService::NetService(std::string domain, std::string type, std::string name, uint16_t port)
    : m_domain(std::move(domain)), m_type(std::move(type)), m_name(std::move(name)), m_port(port) {}

NetService::~NetService() { cancel(); }

const char* NetService::describe(NetServiceError error) {
    switch (error) {
        case NetServiceError::None: return "no error";
        case NetServiceError::Unavailable: return "multicast DNS is not available";
        case NetServiceError::NameInUse: return "the name is taken";
        case NetServiceError::BadName: return "the name, type or domain was refused";
        case NetServiceError::TimedOut: return "no answer in time";
        case NetServiceError::Failed: return "the multicast-DNS daemon failed";
    }
    return "unknown error";
}

// Joins the fixed words and the detail: NameInUse with the detail "x is held" gives "the name is
// taken: x is held", and an empty detail leaves the words alone, without the colon.
void NetService::fail(NetServiceError error, std::string reason) {
    m_error = error;
    m_failureReason = std::string(describe(error)) + (reason.empty() ? "" : ": " + reason);
}

// Opens the connection, or returns true at once if there is one. The session is stored only after
// every step has succeeded, so a failure leaves m_session empty, the local pointer frees what was
// built, and the next call tries again.
bool NetService::begin() {
    if (m_session) return true;
    const AvahiCalls& avahi = avahiCalls();
    if (!avahi.loaded) {
        fail(NetServiceError::Unavailable, "the daemon's client library is not installed (" + avahi.missing + ")");
        return false;
    }
    auto session = std::make_shared<Session>(avahi, this);
    session->poll = avahi.pollNew();
    int code = 0;
    if (session->poll)
        session->client = avahi.clientNew(avahi.pollGet(session->poll), AvahiClientFlags(0), &Session::clientChanged,
                                          session.get(), &code);
    if (!session->client) {
        fail(netServiceErrorFor(code),
             code == AVAHI_ERR_NO_DAEMON ? "no daemon answers on the system bus" : std::string(avahi.errorText(code)));
        return false;
    }
    // The thread starts after the client exists, which is why clientNew above needs no lock.
    if (avahi.pollStart(session->poll) < 0) {
        fail(NetServiceError::Failed, "the connection's thread could not start");
        return false;
    }
    m_session = std::move(session);
    return true;
}

// Publishing again replaces the earlier registration on the same connection. The steps run as a
// chain on code: each is tried only while it is still 0, and the first error skips the rest.
bool NetService::publish(Registered registered) {
    m_published = false;
    m_error = NetServiceError::None;
    m_failureReason.clear();
    if (!begin()) return false;
    Session& session = *m_session;
    const AvahiCalls& avahi = session.avahi;
    avahi.pollLock(session.poll);
    // Freeing the old group withdraws what it announced, so the new entry does not clash with our
    // own.
    if (session.group) {
        avahi.groupFree(session.group);
        session.group = nullptr;
    }
    session.registered = std::move(registered);
    session.group = avahi.groupNew(session.client, &Session::groupChanged, &session);
    int code = session.group ? 0 : avahi.clientErrno(session.client);
    // No renaming: a clash is answered as it is, never with a numbered name in its place.
    if (code == 0)
        code = avahi.groupAddService(session.group, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, AvahiPublishFlags(0),
                                     m_name.c_str(), m_type.c_str(), m_domain.empty() ? nullptr : m_domain.c_str(),
                                     nullptr, m_port, static_cast<const char*>(nullptr));
    if (code == 0) code = avahi.groupCommit(session.group);
    // A group that failed is not kept, since a non-null group makes clientChanged report a
    // registration failure later.
    if (code != 0 && session.group) {
        avahi.groupFree(session.group);
        session.group = nullptr;
    }
    avahi.pollUnlock(session.poll);
    if (code != 0) {
        // False promises that the callback is never called, so it is let go here.
        session.registered = nullptr;
        fail(netServiceErrorFor(code), code == AVAHI_ERR_COLLISION ? "\"" + m_name + "\" is already registered here"
                                                                   : std::string(avahi.errorText(code)));
        return false;
    }
    return true;
}

// A second call takes the place of a lookup still running: its resolver is freed and its callback
// and timer are replaced.
bool NetService::resolveWithTimeout(double seconds, Resolved resolved) {
    if (!begin()) return false;
    Session& session = *m_session;
    const AvahiCalls& avahi = session.avahi;
    avahi.pollLock(session.poll);
    if (session.resolver) avahi.resolverFree(session.resolver);
    // Asked over IPv4 for IPv4 addresses: the dotted address is what callers show.
    session.resolver = avahi.resolverNew(session.client, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, m_name.c_str(),
                                         m_type.c_str(), m_domain.empty() ? nullptr : m_domain.c_str(),
                                         AVAHI_PROTO_INET, AvahiLookupFlags(0), &Session::resolverAnswered, &session);
    const int code = session.resolver ? 0 : avahi.clientErrno(session.client);
    avahi.pollUnlock(session.poll);
    if (code != 0) {
        fail(netServiceErrorFor(code), avahi.errorText(code));
        return false;
    }
    // Storing this after the lookup has started loses nothing: answers are delivered through the
    // main run loop, which cannot run them until this call returns.
    session.resolved = std::move(resolved);
    // Stops an earlier lookup's timer, which would otherwise cut this one short.
    resolutionEnded();
    // 2.5 stays 2.5, while -1, NaN and infinity become 0, so the lookup times out as soon as the
    // loop fires the timer.
    const double wait = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    std::weak_ptr<Session> weak = m_session;
    m_timer = RunLoop::mainRunLoop().scheduleTimer(wait, false, [weak] {
        const std::shared_ptr<Session> live = weak.lock();
        if (!live || !live->resolved) return;
        // The one-shot timer has fired, so its number is forgotten rather than invalidated later.
        live->owner->m_timer = 0;
        // The poll thread may be about to answer; under the lock, either it has already cleared
        // the resolver or this frees it, never both.
        live->avahi.pollLock(live->poll);
        if (live->resolver) live->avahi.resolverFree(live->resolver);
        live->resolver = nullptr;
        live->avahi.pollUnlock(live->poll);
        Resolved answer = std::move(live->resolved);
        live->resolved = nullptr;
        answer(NetServiceError::TimedOut, {});
    });
    return true;
}

void NetService::resolutionEnded() {
    if (m_timer) RunLoop::mainRunLoop().invalidateTimer(m_timer);
    m_timer = 0;
}

// Dropping the session joins the poll thread and frees the client, which withdraws the
// announcement. Call it on the main thread, as the poll thread cannot join itself. Without a
// session it does nothing harmful, so repeated calls are fine.
void NetService::cancel() {
    resolutionEnded();
    m_session.reset();
    m_published = false;
}

}  // namespace tsr
