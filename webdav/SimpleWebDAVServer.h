#pragma once
// The connection layer bound to the WebDAV request handling and the document folder.
#include <functional>
#include <string>

#include "webdav/SimpleHTTPServer.h"
#include "webdav/WebDAVServerNotifications.h"

namespace tsr {

class SimpleWebDAVServer : public SimpleHTTPServer {
public:
    SimpleWebDAVServer() = default;
    ~SimpleWebDAVServer() override;

    // Serves the document folder; the target performs the action when files change. Listens on
    // the address (loopback unless the host shares on the network).
    bool initWithTCPPort(uint32_t port, Object* target, std::function<void(Object*)> action,
                         const std::string& address = "127.0.0.1");

    bool handleRequest(SocketDataObject* state, bool skip, bool* readMore) override;
    bool handleResponse(SocketDataObject* state, bool* readMore) override;
    bool nextBodyIntoFile(SocketDataObject* state, int* fileDescriptor, uint64_t* count) override;
    void bodyReadIntoFile(SocketDataObject* state, uint64_t written, bool complete) override;
    void hostLoopSliceEnded() override;

private:
    Ref<SpreadsheetWebDAVNotifier> m_pNotifier;
};

}  // namespace tsr
