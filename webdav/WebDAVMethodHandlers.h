#pragma once
// The handlers of the methods that change or describe the served folder. Until they are written
// each answers "405 Unrecognized method" (and a form upload is not streamed), so a client learns
// the method is refused rather than waiting.
#include <cstdint>

#include "platform/foundation/Array.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"

namespace tsr {

class SocketDataObject;
class WebDAVContextObject;

bool HandlePropfindWithoutBody(SocketDataObject* connection, WebDAVContextObject* context);
bool HandlePropfindRequest(SocketDataObject* connection, WebDAVContextObject* context, const uint8_t* body,
                           uint64_t bodyLength);
bool HandlePropPatchRequest(SocketDataObject* connection, WebDAVContextObject* context, const uint8_t* body,
                            uint64_t bodyLength);
// The completion of a PUT whose body is complete (streamed into targetPath or in body).
bool HandlePutRequest(SocketDataObject* connection, WebDAVContextObject* context, const uint8_t* body,
                      uint64_t bodyLength, const String* targetPath, bool isNew);
bool HandleDeleteRequest(SocketDataObject* connection, WebDAVContextObject* context);
bool HandleMkcolRequest(SocketDataObject* connection, WebDAVContextObject* context);
bool HandleMoveRequest(SocketDataObject* connection, WebDAVContextObject* context);
bool HandleLockRequest(SocketDataObject* connection, const String* decodedURI, const Array* headerLines,
                       const uint8_t* body, uint64_t bodyLength);
bool HandleUnlockRequest(SocketDataObject* connection, WebDAVContextObject* context);
// The form-upload case of PrepareBodyTarget.
bool PrepareFormUploadTarget(const Data* block, WebDAVContextObject* context, Ref<String>* targetPath, bool* isNew);

}  // namespace tsr
