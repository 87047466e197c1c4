#pragma once
// The WebDAV client's side of sign-in: an account's credentials, the server's last Basic or Digest
// challenge with the answer made for it, and the cookies the server has set. One context serves
// every operation of an account, each on a thread of its own, so its fields change under its lock.
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

namespace tsr {

class NameValuePair : public Object {
public:
    static Ref<NameValuePair> init(Ref<String> name, Ref<String> value);
    Ref<String> m_psName;
    Ref<String> m_psValue;
};

class HTTPCookie : public Object {
public:
    static Ref<HTTPCookie> init(Ref<String> domain, Ref<String> path);
    void Setup(Ref<String> expires, bool secure, bool httpOnly);
    void SetNameValuePairs(Ref<MutableArray> pairs);

    Ref<String> m_psDomain;
    Ref<String> m_psPath;
    Ref<String> m_psExpires;
    bool m_bSecure = false;
    bool m_bHTTPOnly = false;
    Ref<MutableArray> m_pNameValuePairs;
};

class HTTPAuthContext : public Object {
public:
    static Ref<HTTPAuthContext> init(const String* userName, const String* password);

    bool IsSetup() const;
    // Forgets realm and nonce, so the next challenge is answered afresh.
    void Reset();
    void SetupResponse(bool basic);

    bool m_bBasic = true;
    Ref<String> m_psAuthType;
    Ref<String> m_psUserName;
    Ref<String> m_psPassword;
    Ref<String> m_psDomain;
    Ref<String> m_psRealm;
    Ref<String> m_psAlgorithm;
    Ref<String> m_psMethod;
    Ref<String> m_psNOnce;
    Ref<String> m_psURI;
    Ref<String> m_psResponse;
    Ref<String> m_psOpaque;
    Ref<String> m_psQOPToUse;
    Ref<String> m_psCNOnce;
    uint32_t m_uiNC = 1;
    Ref<MutableArray> m_pCookies;
    // Whether the Digest answer has gone out with a request: every later request gets an answer
    // of its own (its method and address, the next nonce count), as servers check both.
    bool m_bAnswerSent = false;

    // Held by every reader and writer of the fields above; recursive because reading a challenge
    // computes the answer under the same hold.
    mutable std::recursive_mutex m_Lock;

    // The account's pinned server certificate (SHA-256 of its DER form; empty for none), set
    // before the context is shared, and the fingerprint a server last presented on a refused
    // connection (under m_Lock), for showing the user before pinning it.
    std::vector<uint8_t> m_PinnedCertificateSHA256;
    std::vector<uint8_t> m_RefusedCertificateSHA256;

protected:
    void initContext(const String* userName, const String* password);
};

class WebDAVAuthContext : public HTTPAuthContext {
public:
    static Ref<WebDAVAuthContext> init(const String* userName, const String* password);
};

Ref<WebDAVAuthContext> CreateWebDAVAuthContext(const String* userName, const String* password);

// Reads the WWW-Authenticate headers of a 401 answer to the request (method, address path).
// Digest with MD5 is taken over Basic when both are offered; false when neither can be answered.
bool ParseAuthChallenge(HTTPAuthContext* context, const Array* headerLines, const String* method, const String* path);
// pieces: "name=value" texts; the value of the first whose name matches without regard to case,
// without surrounding quotes. False, and value untouched, when none matches.
bool GetAuthParam(const Array* pieces, const String* name, Ref<String>* value);
// "auth" when the comma-separated list offers it, else none.
Ref<String> ChooseQop(const String* qopText);
// The RFC 2617 MD5 answer. With a qop an empty client nonce slot receives a new random nonce.
Ref<String> ComputeDigestResponse(const String* realm, const String* userName, const String* password,
                                  const String* method, const String* path, const String* nonce, const String* qop,
                                  uint32_t nonceCount, Ref<String>* clientNonce);

// Append one header line (without line end) to the list, made when absent.
void AddAuthorizationHeader(Ref<MutableArray>* lines, HTTPAuthContext* context);
void AddCookieHeader(Ref<MutableArray>* lines, HTTPAuthContext* context);
// The Authorization line for a request of this method and address path: a Digest answer is made
// for it unless it is the challenged request's first.
void AddAuthorizationHeaderFor(Ref<MutableArray>* lines, HTTPAuthContext* context, const String* method,
                               const String* path);
HTTPCookie* FindOrAddCookie(HTTPAuthContext* context, const String* domain, const String* path);
// Takes the first Set-Cookie header of a response into the context.
void TakeResponseCookies(HTTPAuthContext* context, const Array* headerLines);

}  // namespace tsr
