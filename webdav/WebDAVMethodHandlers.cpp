#include "webdav/WebDAVMethodHandlers.h"

#include "webdav/WebDAVResponses.h"

namespace tsr {

bool HandlePropfindWithoutBody(SocketDataObject* connection, WebDAVContextObject*) {
    return WriteMethodNotAllowed(connection);
}

bool HandlePropfindRequest(SocketDataObject* connection, WebDAVContextObject*, const uint8_t*, uint64_t) {
    return WriteMethodNotAllowed(connection);
}

bool HandlePropPatchRequest(SocketDataObject* connection, WebDAVContextObject*, const uint8_t*, uint64_t) {
    return WriteMethodNotAllowed(connection);
}

bool HandlePutRequest(SocketDataObject* connection, WebDAVContextObject*, const uint8_t*, uint64_t, const String*,
                      bool) {
    return WriteMethodNotAllowed(connection);
}

bool HandleDeleteRequest(SocketDataObject* connection, WebDAVContextObject*) {
    return WriteMethodNotAllowed(connection);
}

bool HandleMkcolRequest(SocketDataObject* connection, WebDAVContextObject*) {
    return WriteMethodNotAllowed(connection);
}

bool HandleMoveRequest(SocketDataObject* connection, WebDAVContextObject*) { return WriteMethodNotAllowed(connection); }

bool HandleLockRequest(SocketDataObject* connection, const String*, const Array*, const uint8_t*, uint64_t) {
    return WriteMethodNotAllowed(connection);
}

bool HandleUnlockRequest(SocketDataObject* connection, WebDAVContextObject*) {
    return WriteMethodNotAllowed(connection);
}

bool PrepareFormUploadTarget(const Data*, WebDAVContextObject*, Ref<String>* targetPath, bool* isNew) {
    if (targetPath) *targetPath = nullptr;
    if (isNew) *isNew = false;
    return false;
}

}  // namespace tsr
