/*
 * Turns the text, bytes and file ranges of an answer into writes queued on the connection's
 * socket. The text and byte forms end in the writeData that takes a vector; it passes the bytes to
 * the socket with this state's timeout or, when there is no socket and no close was asked for,
 * adds them to writtenBytes.
 */
#include "webdav/SocketDataObject.h"

#include <unistd.h>

#include <cerrno>

#include "platform/net/AsyncSocket.h"

namespace tsr {

Ref<SocketDataObject> SocketDataObject::init(const String* user, const String* password) {
    Ref<SocketDataObject> connection = make<SocketDataObject>();
    connection->m_pWebDavContext = WebDAVContextObject::init(user, password);
    return connection;
}

bool SocketDataObject::writeData(std::vector<uint8_t> bytes) {
    // Nothing is queued for an empty write, so no finished write will be reported for it.
    if (bytes.empty()) return true;
    if (socket) {
        socket->writeData(std::move(bytes), timeout, 0);
    } else if (!disconnected) {
        writtenBytes.insert(writtenBytes.end(), bytes.begin(), bytes.end());
    }
    return true;
}

bool SocketDataObject::writeDataAndTail(std::vector<uint8_t> bytes, std::unique_ptr<char[]> tail, size_t tailSize) {
    if (!tailSize) return writeData(std::move(bytes));
    if (socket) {
        socket->writeDataAndTail(std::move(bytes), std::move(tail), tailSize, timeout, 0);
    } else if (!disconnected) {
        writtenBytes.insert(writtenBytes.end(), bytes.begin(), bytes.end());
        writtenBytes.insert(writtenBytes.end(), tail.get(), tail.get() + tailSize);
    }
    return true;
}

std::vector<uint8_t> SocketDataObject::takeWriteBuffer(size_t length) {
    return socket ? socket->takeWriteBuffer(length) : std::vector<uint8_t>(length);
}

bool SocketDataObject::writeFile(int fileDescriptor, uint64_t offset, uint64_t count) {
    if (count == 0) return true;
    if (socket) {
        socket->writeFile(fileDescriptor, offset, count, timeout, 0);
        return true;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    size_t got = 0;
    while (got < bytes.size()) {
        // pread takes its offset as an argument and leaves the descriptor's own position alone.
        const ssize_t n =
            ::pread(fileDescriptor, bytes.data() + got, bytes.size() - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        // An error or the end of the file stops the reading. Asked for 100 bytes from offset 50 of
        // a 120-byte file, this keeps 70, writes them and answers false.
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    writeData(std::move(bytes));
    return got == count;
}

bool SocketDataObject::writeLine(const String* text) {
    if (!text) return true;
    // Its writers encode every text into bytes first, and its Content-Length counts them: a unit
    // beyond a byte is their fault, and the connection is closed rather than left waiting for an
    // answer that never comes.
    for (const char16_t c : text->view()) {
        // The whole text is checked before any of it is written, so part of a line is never sent.
        // U+00E9 goes out as the byte E9; U+20AC closes the connection.
        if (c > 0xFF) {
            disconnect();
            return false;
        }
    }
    std::vector<uint8_t> bytes(text->length());
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(text->view()[i]);
    return writeData(std::move(bytes));
}

bool SocketDataObject::writeData(const Data* bytes) {
    if (!bytes) return true;
    return writeData(std::vector<uint8_t>(bytes->bytes(), bytes->bytes() + bytes->length()));
}

bool SocketDataObject::writeData(const void* bytes, uint64_t length) {
    if (!bytes || !length) return true;
    const auto* begin = static_cast<const uint8_t*>(bytes);
    return writeData(std::vector<uint8_t>(begin, begin + length));
}

bool SocketDataObject::writeInterim(std::string_view bytes) {
    if (bytes.empty()) return true;
    if (socket) socket->writeData(std::vector<uint8_t>(bytes.begin(), bytes.end()), timeout, kInterimWriteTag);
    else if (!disconnected) writtenBytes.insert(writtenBytes.end(), bytes.begin(), bytes.end());
    return true;
}

void SocketDataObject::disconnect() {
    // Without a socket, this makes later writes be dropped instead of collected.
    disconnected = true;
    if (socket) socket->disconnect();
}

void SocketDataObject::disconnectAfterWriting() {
    // Set at once, although queued bytes are still to go out: SimpleWebDAVServer reads it to
    // decide that requests sent behind this one are not kept.
    disconnected = true;
    if (socket) socket->disconnectAfterWriting();
}

}  // namespace tsr
