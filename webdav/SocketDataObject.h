#pragma once
// The state of one server connection, kept with its socket. A state without a socket collects
// what the responses write in writtenBytes, in order: the request tests and the fuzz target drive
// the reception that way, with no network.
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"
#include "webdav/WebDAVContextObject.h"

namespace tsr {

namespace net {
class AsyncSocket;
}

class SocketDataObject : public Object {
public:
    // A write that makes no progress for this long closes the connection: a client that stops
    // reading would otherwise hold its slot and its queued bytes for ever.
    static constexpr int32_t kWriteTimeoutSeconds = 60;

    static Ref<SocketDataObject> init(const String* user, const String* password);

    // Each character is one byte (ISO Latin-1). A text holding a character above U+00FF cannot
    // be sent as it stands (its writer's fault: they encode first): nothing is written, the
    // connection is closed and the answer false. Otherwise all three answer true, as a queued
    // write does.
    bool writeLine(const String* text);
    bool writeData(const Data* bytes);
    bool writeData(const void* bytes, uint64_t length);
    bool writeData(std::vector<uint8_t> bytes);
    // bytes and then the first tailSize bytes of tail, whose storage the connection takes.
    bool writeDataAndTail(std::vector<uint8_t> bytes, std::unique_ptr<char[]> tail, size_t tailSize);
    // Storage of the given length for the next writeData, its bytes to be overwritten (an
    // earlier write's, on a socket).
    std::vector<uint8_t> takeWriteBuffer(size_t length);
    // Queues count bytes of an open file from offset, which the socket sends straight from the
    // file. False when the file is known at once to end before them (without a socket, where
    // they are read now); a socket finding so later closes the connection.
    bool writeFile(int fileDescriptor, uint64_t offset, uint64_t count);
    // An interim answer (100 Continue): queued in order like the others, but its being sent is no
    // end of an answer, so the connection's next step does not wait on it.
    static constexpr int64_t kInterimWriteTag = 1;
    bool writeInterim(std::string_view bytes);
    // Closes the connection now, or once what is queued has been sent.
    void disconnect();
    void disconnectAfterWriting();

    Ref<WebDAVContextObject> m_pWebDavContext;
    Ref<Data> receivedData;
    net::AsyncSocket* socket = nullptr;  // not owned: the socket owns this state
    int32_t timeout = kWriteTimeoutSeconds;
    std::recursive_mutex lock;
    // When the header block being received must be complete; nothing between requests.
    std::optional<std::chrono::steady_clock::time_point> m_headerDeadline;
    // Set by the request handling: the request is to be handed back after this many seconds,
    // with nothing read meanwhile; 0 when it is not waiting.
    double m_dResumeAfterSeconds = 0;
    // The server's credentials generation this connection's context last took.
    uint64_t m_credentialsGeneration = 0;
    // Without a socket: the bytes written, and whether the connection was told to close.
    std::vector<uint8_t> writtenBytes;
    bool disconnected = false;
};

}  // namespace tsr
