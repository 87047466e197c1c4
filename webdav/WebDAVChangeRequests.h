#pragma once
// The methods that change the served folder: PUT completion, DELETE, MKCOL and MOVE. Each
// change that succeeds is queued for the main thread. COPY has no handler: it is refused with
// "405 Unrecognized method" like any unknown method.
#include <cstdint>

#include "platform/foundation/String.h"

namespace tsr {

class SocketDataObject;
class WebDAVContextObject;

// A streamed body is in the context's hidden upload file; one held in memory is in body.
bool HandlePutRequest(SocketDataObject* connection, WebDAVContextObject* context, const uint8_t* body,
                      uint64_t bodyLength, const String* targetPath, bool isNew);
bool HandleDeleteRequest(SocketDataObject* connection, WebDAVContextObject* context);
// A request body, which the method does not take, is refused.
bool HandleMkcolRequest(SocketDataObject* connection, WebDAVContextObject* context, uint64_t bodyLength);
bool HandleMoveRequest(SocketDataObject* connection, WebDAVContextObject* context);
// The Destination without "http://" and the request's host when it starts with them.
Ref<String> StripDestinationHost(const String* destination, const String* host);
// The multistatus document of DELETE and of a failed MOVE, one character per byte.
Ref<String> BuildChangeMultistatus(const String* decodedURI, bool success);

}  // namespace tsr
