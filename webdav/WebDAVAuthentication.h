#pragma once
// Digest sign-in on the local-network server (MD5, quality of protection "auth"). A connection
// that passes once stays signed in until the credentials change. Each connection is challenged
// with a random nonce of its own, which any connection may answer until it expires; an answer
// must count past every earlier answer to its nonce (WebDAVSignInRecords.h), so that an
// Authorization seen once cannot sign in again.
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
enum class WebDAVSignIn {
    Passed,
    // No Digest Authorization, or one that cannot be read: nothing was tried.
    Missing,
    // An answer that does not match the account: counts against the client's address.
    Failed,
    // The right answer to a nonce that cannot be taken (expired, not this run's, or its count
    // already used): the client is told to answer a new one.
    Stale,
};
// Whether the request whose headers are in the context may go on; signs the connection in when
// its Authorization passes. Stale sets the context's m_bNonceStale for the challenge.
WebDAVSignIn CheckWebDAVSignIn(WebDAVContextObject* context);
// Whether the request carries an answer that CheckWebDAVSignIn would check.
bool WebDAVSignInWillBeChecked(const WebDAVContextObject* context);
// The challenge, with the connection's nonce (a new one when it has none alive).
bool WriteUnauthorizedResponse(SocketDataObject* connection, WebDAVContextObject* context);

}  // namespace tsr
