#pragma once
// An asynchronous TCP socket driven by one event loop on one thread: a listener that accepts,
// and connections that read what has arrived, write, time out and close, each reporting to a
// delegate on the loop's thread. The socket library stays inside platform/net.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/foundation/Object.h"

namespace tsr::net {

class AsyncSocket;

// The error codes a socket closes with.
enum AsyncSocketError : int32_t {
    AsyncSocketNoError = 0,
    AsyncSocketOtherError = 1,
    AsyncSocketReadTimeoutError = 3,
    AsyncSocketWriteTimeoutError = 4,
};

// Every notification arrives on the thread that runs the loop.
class AsyncSocketDelegate {
public:
    virtual ~AsyncSocketDelegate() = default;
    virtual void onSocketDidAcceptNewSocket(AsyncSocket* listener, AsyncSocket* newSocket) = 0;
    virtual void onSocketDidConnect(AsyncSocket* socket) = 0;
    virtual void onSocketDidReadData(AsyncSocket* socket, Data* data, int64_t tag) = 0;
    virtual void onSocketDidWriteData(AsyncSocket* socket, int64_t tag) = 0;
    // After readIntoFile: written bytes went into the file, all that were asked for when complete
    // is true; false when the file refused a write (what came before it is written).
    virtual void onSocketDidReadIntoFile(AsyncSocket* socket, uint64_t written, bool complete, int64_t tag) {
        (void)socket, (void)written, (void)complete, (void)tag;
    }
    // Only for a close with an error; a peer that ends the connection cleanly is not an error.
    virtual void onSocketWillDisconnectWithError(AsyncSocket* socket, int32_t error) = 0;
    virtual void onSocketDidDisconnect(AsyncSocket* socket) = 0;
};

// The loop the sockets of one server run on.
class AsyncSocketLoop {
public:
    AsyncSocketLoop();
    ~AsyncSocketLoop();
    AsyncSocketLoop(const AsyncSocketLoop&) = delete;
    AsyncSocketLoop& operator=(const AsyncSocketLoop&) = delete;

    // Runs handlers for at most the given time; false once the loop was stopped (or has nothing
    // left to wait for).
    bool runFor(double seconds);
    // Any thread: makes runFor return at once, now and from then on.
    void stop();
    bool stopped() const;
    // Reads handed on in turns: the reads the loop completes are gathered, turnStarts runs once,
    // every read gathered goes to its delegate, then turnEnds runs. What turnStarts asks of the
    // system is asked after every read of its turn had arrived, so it holds for all of them: one
    // look for a whole turn's requests. Without them (the default) each read is handed on as it
    // completes. Set before the loop runs.
    void setReadTurns(std::function<void()> turnStarts, std::function<void()> turnEnds);

    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

class AsyncSocket : public Object {
public:
    // The delegate is not owned and must outlive the socket's notifications.
    static Ref<AsyncSocket> create(AsyncSocketLoop* loop, AsyncSocketDelegate* delegate);
    ~AsyncSocket() override;

    // Listens on address ("127.0.0.1", "0.0.0.0", "::") and port (0 for a free one); false with a
    // reason in error when the address cannot be bound.
    bool acceptOnAddress(const std::string& address, uint16_t port, std::string* error);
    uint16_t localPort() const;

    // A read of whatever arrives (up to 65,536 bytes). A read asked for while one is pending only
    // renews the pending one's time-out. A time-out of 0 or less waits for ever. The data the
    // delegate is handed is filled again by the next read unless the delegate kept a reference.
    void readDataWithTimeout(double timeoutSeconds, int64_t tag);
    // Reads the next count bytes (count > 0) and writes them into the open file at its offset as
    // they arrive, from one buffer of the socket's own: whatever the connection holds, up to
    // kReadIntoFileBlock bytes, goes out in one write, and no byte passes through the delegate
    // or is copied on the way. Nothing past count is read, so what the peer sent after those
    // bytes is there for the next read. The caller keeps the file open until the delegate hears
    // onSocketDidReadIntoFile; a close or a time-out ends the transfer as it ends a read.
    static constexpr size_t kReadIntoFileBlock = 256u << 10;
    void readIntoFile(int fileDescriptor, uint64_t count, double timeoutSeconds, int64_t tag);
    // Writes are queued and sent in order; the time-out closes the socket when a write makes no
    // progress for that long (0 or less: never).
    void writeData(std::vector<uint8_t> bytes, double timeoutSeconds, int64_t tag);
    // The same with tailSize bytes of tail sent after them, by the same calls: an answer built in
    // storage of its own goes out behind its head without being copied into one buffer first.
    void writeDataAndTail(std::vector<uint8_t> bytes, std::unique_ptr<char[]> tail, size_t tailSize,
                          double timeoutSeconds, int64_t tag);
    // Storage of the given length for the next writeData, its bytes to be overwritten: that of
    // an earlier write that has gone out when there is one, so that a connection answering
    // request after request neither allocates nor clears a buffer for each answer.
    std::vector<uint8_t> takeWriteBuffer(size_t length);
    // Queues count bytes of an open file from offset, sent by the kernel straight from the file
    // (the descriptor is duplicated; the caller keeps its own). A file that ends before count
    // bytes closes the socket with an error: the peer was promised them.
    void writeFile(int fileDescriptor, uint64_t offset, uint64_t count, double timeoutSeconds, int64_t tag);
    void disconnect();
    void disconnectAfterWriting();
    bool isDisconnecting() const;
    // The address of an accepted connection's peer as text ("127.0.0.1", "::1"; an IPv4 peer of
    // an IPv6 listener in its IPv4 form), or "" when there is none.
    const std::string& peerAddress() const;
    // Runs the action on the loop after the given time, unless the socket has closed by then.
    // A second call replaces a pending one.
    void callAfter(double seconds, std::function<void()> action);

    // The value the owner keeps with the socket.
    Object* userData() const { return m_pUserData.get(); }
    void setUserData(Ref<Object> value) { m_pUserData = std::move(value); }

    struct Impl;
    std::unique_ptr<Impl> m_pImpl;

private:
    Ref<Object> m_pUserData;
};

}  // namespace tsr::net
