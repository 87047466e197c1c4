#include "webdav/SocketDataObject.h"

#include "platform/net/AsyncSocket.h"

namespace tsr {

Ref<SocketDataObject> SocketDataObject::init(const String* user, const String* password) {
    Ref<SocketDataObject> connection = make<SocketDataObject>();
    connection->m_pWebDavContext = WebDAVContextObject::init(user, password);
    return connection;
}

bool SocketDataObject::writeData(std::vector<uint8_t> bytes) {
    if (bytes.empty()) return true;
    if (socket) {
        socket->writeData(std::move(bytes), timeout, 0);
    } else if (!disconnected) {
        writtenBytes.insert(writtenBytes.end(), bytes.begin(), bytes.end());
    }
    return true;
}

bool SocketDataObject::writeLine(const String* text) {
    if (!text) return true;
    for (const char16_t c : text->view())
        if (c > 0xFF) return true;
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

void SocketDataObject::disconnect() {
    disconnected = true;
    if (socket) socket->disconnect();
}

void SocketDataObject::disconnectAfterWriting() {
    disconnected = true;
    if (socket) socket->disconnectAfterWriting();
}

}  // namespace tsr
