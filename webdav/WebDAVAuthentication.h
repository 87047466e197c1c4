#pragma once
// Digest sign-in on the local-network server (MD5, quality of protection "auth"). A connection
// that passes once stays signed in until the credentials change; the nonce is one fixed value
// that never goes stale.
#include <initializer_list>
#include <string_view>

#include "platform/foundation/String.h"

namespace tsr {

class SocketDataObject;
class WebDAVContextObject;

// The MD5 digest, in hexadecimal, of the parts joined by ":", as HTTP Digest hashes its values (the
// server's check and the client's answer).
Ref<String> WebDAVDigestOfParts(std::initializer_list<std::u16string_view> parts);
// The realm clients are challenged with.
Ref<String> GetWebDAVRealm();
// The MD5 digest, in hexadecimal, of a fixed text of the program.
Ref<String> GetWebDAVNOnce();
// Whether the request whose headers are in the context may go on; signs the connection in when
// its Authorization passes.
bool CheckWebDAVAuthorization(WebDAVContextObject* context);
bool WriteUnauthorizedResponse(SocketDataObject* connection, WebDAVContextObject* context);

}  // namespace tsr
