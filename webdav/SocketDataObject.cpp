#include "webdav/SocketDataObject.h"

namespace tsr {

Ref<SocketDataObject> SocketDataObject::init(const String* user, const String* password) {
    Ref<SocketDataObject> connection = make<SocketDataObject>();
    connection->m_pWebDavContext = WebDAVContextObject::init(user, password);
    return connection;
}

bool SocketDataObject::writeLine(const String* text) {
    if (!text) return true;
    for (const char16_t c : text->view())
        if (c > 0xFF) return true;
    const size_t start = writtenBytes.size();
    writtenBytes.resize(start + text->length());
    for (size_t i = 0; i < text->length(); ++i) writtenBytes[start + i] = static_cast<uint8_t>(text->view()[i]);
    return true;
}

bool SocketDataObject::writeData(const Data* bytes) {
    if (bytes) writtenBytes.insert(writtenBytes.end(), bytes->bytes(), bytes->bytes() + bytes->length());
    return true;
}

bool SocketDataObject::writeData(const void* bytes, uint64_t length) {
    if (bytes && length) {
        const auto* begin = static_cast<const uint8_t*>(bytes);
        writtenBytes.insert(writtenBytes.end(), begin, begin + length);
    }
    return true;
}

}  // namespace tsr
