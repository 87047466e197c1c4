#pragma once
// Opening a URL in whichever application handles its scheme. A handler is registered for a scheme
// in this process; registering also listens on a Unix-domain socket named after the scheme in the
// user's runtime folder, so that other processes of the same user reach it. A URL opened for a
// scheme of this process is handed to its handler on the main run loop's next turn; one for a
// scheme of another process is written to that process's socket and handed to its handler there
// the same way. Connections from another user's processes are refused.
//
// On the socket: "TSRURL1\n", the URL's length as a little-endian 64-bit number and its bytes;
// the receiver answers one byte, "1" when it took the URL. A connection closed without a message
// only asks whether the scheme is served.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/URL.h"

namespace tsr {

class URLDispatcher {
public:
    // A URL longer than this is neither sent nor taken.
    static constexpr size_t kMaximumURLBytes = size_t(64) << 20;

    // The handler's answer is whether it took the URL; the dispatcher keeps the URL only as long.
    using Handler = std::function<bool(const URL* url)>;

    // A dispatcher whose sockets are in a folder of the caller's choosing (made 0700 when missing).
    explicit URLDispatcher(std::string folder);
    // Stops listening and removes the sockets it made.
    ~URLDispatcher();
    URLDispatcher(const URLDispatcher&) = delete;
    URLDispatcher& operator=(const URLDispatcher&) = delete;

    // The dispatcher of the user's runtime folder; null (the reason in error) when the folder is
    // refused or cannot be made.
    static URLDispatcher* shared(std::string* error = nullptr);
    // Ends the shared dispatcher so that the next call starts afresh (tests).
    static void resetShared();

    const std::string& folder() const;
    // Schemes are 1 to 64 letters, digits, "+", "-" and ".", beginning with a letter; they
    // compare without case. False with the reason when the scheme is malformed, is served by a
    // live process already, or its socket cannot be made.
    bool registerScheme(std::string_view scheme, Handler handler, std::string* error = nullptr);
    void unregisterScheme(std::string_view scheme);
    // Whether a handler in this process or a live process of this user serves the URL's scheme.
    bool canOpenURL(const URL* url) const;
    // Whether the URL was handed over: posted to this process's handler, or taken by the process
    // that serves its scheme. The handler's own answer comes later and is not reported here.
    bool openURL(const URL* url);

    // The schemes served now, by this process or a live one of this user, sorted (for a menu of the
    // applications a document can be handed to).
    std::vector<std::string> servedSchemes() const;

    // The socket that serves a scheme ("" for a malformed scheme).
    std::string socketPathForScheme(std::string_view scheme) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

}  // namespace tsr
