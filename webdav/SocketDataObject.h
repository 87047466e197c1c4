#pragma once
// The state of one server connection. Until the connection layer puts a socket behind it, what a
// response writes is collected in writtenBytes, in the order it was written.
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"
#include "webdav/WebDAVContextObject.h"

namespace tsr {

class SocketDataObject : public Object {
public:
    static Ref<SocketDataObject> init(const String* user, const String* password);

    // Each character is one byte (ISO Latin-1); a text holding a character above U+00FF cannot
    // be sent as it stands and is not written. All three answer true, as a queued write does.
    bool writeLine(const String* text);
    bool writeData(const Data* bytes);
    bool writeData(const void* bytes, uint64_t length);

    Ref<WebDAVContextObject> m_pWebDavContext;
    Ref<Data> receivedData;
    int32_t timeout = -1;
    std::vector<uint8_t> writtenBytes;
    std::recursive_mutex lock;
};

}  // namespace tsr
