#pragma once
// One server connection without a socket: blocks go to SimpleWebDAVServer::handleRequest as a
// socket would deliver them, and once a request is answered its response is run to the end as
// write completions would run it. What the server wrote is collected.
#include <string>
#include <vector>

#include "webdav/SimpleWebDAVServer.h"
#include "webdav/SocketDataObject.h"

namespace tsr::testing {

class WebDAVExchange {
public:
    // Each exchange is a client of its own address unless given one: failed sign-ins count
    // against an address, and tests that do not look at that must not add up.
    explicit WebDAVExchange(const char* user = nullptr, const char* password = nullptr, std::string address = "")
        : m_server(make<SimpleWebDAVServer>()),
          m_state(SocketDataObject::init(user ? String::fromUTF8(user).get() : nullptr,
                                         password ? String::fromUTF8(password).get() : nullptr)) {
        static int exchanges = 0;
        context()->m_sPeerAddress = address.empty() ? "exchange-" + std::to_string(++exchanges) : std::move(address);
    }

    // False when the server stopped reading: the request was answered and the connection closed,
    // a response is still waiting (it never is here: responses run to their end), or a sign-in
    // waits (held()). Requests that follow the answered one in the bytes are answered in turn,
    // as the server's connection layer does once each answer is written.
    bool feed(const std::string& bytes) {
        m_state->receivedData = Data::create(bytes.data(), bytes.size());
        bool readMore = false;
        m_server->handleRequest(m_state, false, &readMore);
        m_state->receivedData = nullptr;
        return run(readMore);
    }
    // The seconds a held request waits before the connection layer hands it back; 0: none held.
    double held() const { return m_state->m_dResumeAfterSeconds; }
    // Hands a held request back, as the connection layer does once its wait is over.
    bool resume() {
        m_state->m_dResumeAfterSeconds = 0;
        bool readMore = false;
        m_server->handleRequest(m_state, false, &readMore);
        return run(readMore);
    }
    // Everything written since the last call.
    std::string take() {
        std::string text(m_state->writtenBytes.begin(), m_state->writtenBytes.end());
        m_state->writtenBytes.clear();
        return text;
    }
    std::string exchange(const std::string& bytes) {
        feed(bytes);
        return take();
    }
    bool closed() const { return m_state->disconnected; }
    SocketDataObject* state() const { return m_state.get(); }
    WebDAVContextObject* context() const { return m_state->m_pWebDavContext.get(); }
    SimpleWebDAVServer* server() const { return m_server.get(); }

private:
    bool run(bool readMore) {
        for (int steps = 0; !m_state->disconnected && !held() && steps < 1 << 22; ++steps) {
            if (!readMore) {
                m_server->handleResponse(m_state, &readMore);
            } else if (context()->m_bRequestBytesWaiting) {
                m_server->handleRequest(m_state, false, &readMore);
            } else {
                break;
            }
        }
        return readMore && !m_state->disconnected;
    }

    Ref<SimpleWebDAVServer> m_server;
    Ref<SocketDataObject> m_state;
};

// The status line of a response text, without its line end.
inline std::string WebDAVStatusLine(const std::string& response) { return response.substr(0, response.find("\r\n")); }

// A header's value in a response's head, or "" without it.
inline std::string WebDAVResponseHeader(const std::string& response, const std::string& name) {
    const std::string head = response.substr(0, response.find("\r\n\r\n") + 2);
    const size_t at = head.find("\r\n" + name + ": ");
    if (at == std::string::npos) return "";
    const size_t start = at + 4 + name.size();
    return head.substr(start, head.find("\r\n", start) - start);
}

inline std::string WebDAVResponseBody(const std::string& response) {
    const size_t end = response.find("\r\n\r\n");
    return end == std::string::npos ? "" : response.substr(end + 4);
}

}  // namespace tsr::testing
