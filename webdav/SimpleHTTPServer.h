#pragma once
// The local-network server's connection layer: the listening socket, the open connections with
// a SocketDataObject each, the read and write cycle with its time-outs, and the credentials every
// connection checks requests against. SimpleWebDAVServer binds it to the WebDAV request handling.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"
#include "platform/net/AsyncSocket.h"
#include "webdav/SocketDataObject.h"

namespace tsr {

class SimpleHTTPServer : public Object, public net::AsyncSocketDelegate {
public:
    static constexpr double kReadTimeoutSeconds = 30.0;
    // A header block must be complete this long after its first byte: a client sending a byte
    // every few seconds would otherwise keep a connection for ever.
    static constexpr double kHeaderBlockSeconds = 60.0;
    // Connections beyond this are closed as soon as they are accepted.
    static constexpr size_t kMaxConnections = 512;
    // Connections from one client address beyond this are closed as soon as they are accepted,
    // so that one client cannot hold every connection and lock the others out.
    static constexpr size_t kMaxConnectionsPerAddress = 64;
    static constexpr double kHostLoopSliceSeconds = 1.0;

    SimpleHTTPServer();
    ~SimpleHTTPServer() override;

    // Listens on the port of the address (loopback unless the host asks for more; 0 picks a free
    // port). The port that could not be bound is reported through listenError().
    bool initWithTCPPort(uint32_t port, Object* delegate);
    bool initWithTCPPort(uint32_t port, const std::string& address);
    const std::string& listenError() const { return m_listenError; }
    uint16_t boundPort() const;

    // Any thread: the connections take the new values at their next received block.
    void SetCredentials(const String* user, const String* password);
    void closeConnections();

    // The host's server thread: runs the sockets in slices of kHostLoopSliceSeconds until
    // stopHostLoop, then closes every connection.
    void runHostLoop();
    // Any thread.
    void stopHostLoop();
    // The server thread, after each slice of the host loop.
    virtual void hostLoopSliceEnded() {}

    // The hooks a subclass overrides; here both do nothing and answer true.
    virtual bool handleRequest(SocketDataObject* state, bool skip, bool* readMore);
    virtual bool handleResponse(SocketDataObject* state, bool* readMore);
    // Where the connection's next bytes go when they are a body bound for a file: its descriptor
    // and how many to read into it; false (the default) to read them as usual.
    virtual bool nextBodyIntoFile(SocketDataObject* state, int* fileDescriptor, uint64_t* count);
    // Those bytes have been written (written of them; all when complete is true); the request is
    // then handed on as after any read.
    virtual void bodyReadIntoFile(SocketDataObject* state, uint64_t written, bool complete);
    bool handleRequestFromData(Data* bytes, net::AsyncSocket* socket, bool skip, bool* readMore);
    bool handleResponseWritten(net::AsyncSocket* socket);

    size_t connectionCount() const { return m_connectedSockets.size(); }

    uint32_t port = 0;
    Object* delegate = nullptr;

protected:
    // The read time-out for a connection's next read: shorter while a header block runs out of
    // its time; 0 or less when it already has.
    double nextReadTimeout(const SocketDataObject* state) const;
    void issueRead(net::AsyncSocket* socket);
    // After a request was handed on: reads more, hands a waiting request back once its time has
    // come, or leaves the connection to its answer.
    void continueAfterRequest(net::AsyncSocket* socket, bool readMore);

    void onSocketDidAcceptNewSocket(net::AsyncSocket* listener, net::AsyncSocket* newSocket) override;
    void onSocketDidConnect(net::AsyncSocket* socket) override;
    void onSocketDidReadData(net::AsyncSocket* socket, Data* data, int64_t tag) override;
    void onSocketDidWriteData(net::AsyncSocket* socket, int64_t tag) override;
    void onSocketDidReadIntoFile(net::AsyncSocket* socket, uint64_t written, bool complete, int64_t tag) override;
    void onSocketWillDisconnectWithError(net::AsyncSocket* socket, int32_t error) override;
    void onSocketDidDisconnect(net::AsyncSocket* socket) override;

    std::unique_ptr<net::AsyncSocketLoop> m_pLoop;
    Ref<net::AsyncSocket> m_listenSocket;
    std::vector<Ref<net::AsyncSocket>> m_connectedSockets;
    // Written by the host's thread, read by the server's.
    mutable std::mutex m_credentialsLock;
    Ref<String> m_username;
    Ref<String> m_password;
    // Counts SetCredentials calls, so that a block is not made to take the same values again.
    std::atomic<uint64_t> m_credentialsGeneration{0};
    std::string m_listenError;
};

}  // namespace tsr
