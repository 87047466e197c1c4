/*
 * Answers a server's sign-in challenge from the client's side and keeps its cookies.
 * ParseAuthChallenge picks a scheme from the WWW-Authenticate headers, stores its values in an
 * HTTPAuthContext and has SetupResponse compute the answer. AddAuthorizationHeaderFor renews that
 * answer when the request or the nonce count changes, and AddAuthorizationHeader writes it as a
 * header line. Until a challenge with a realm has been parsed, no Authorization line is added. The
 * context's m_Lock guards this shared state and is recursive because these functions call one
 * another while holding it.
 */
#include "webdav/WebDAVClientAuth.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "CloudSDK/Services/CloudBase64Helper.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Crypto.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Search.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "platform/crypto/Crypto.h"
#include "webdav/WebDAVAuthentication.h"
#include "webdav/WebDAVHelper.h"
#include "webdav/WebDAVRequestBodies.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;

namespace {

using AuthLock = std::lock_guard<std::recursive_mutex>;

// Null reads as empty text, so a missing user name, password or nonce is hashed as an empty part
// instead of being dereferenced.
std::u16string_view authView(const String* text) { return text ? text->view() : std::u16string_view(); }

Ref<MutableArray> splitAuthParams(std::u16string_view text) {
    Ref<MutableArray> pieces = MutableArray::create();
    CR::SplitStringIntoArray(String::create(text), u',', pieces);
    return pieces;
}

// Gives null when the parameter is absent and an empty string when it is there without a value;
// ParseAuthChallenge relies on the difference for nonce and qop.
Ref<String> authParam(const Array* pieces, const char16_t* name) {
    Ref<String> value;
    GetAuthParam(pieces, String::literal(name), &value);
    return value;
}

// A client nonce nobody can predict: a fixed one lets an observer of one exchange precompute answers.
Ref<String> makeClientNonce() {
    uint8_t bytes[16] = {};
    crypto::RandomBytes(bytes, sizeof bytes);
    std::u16string text;
    static constexpr char16_t kHex[] = u"0123456789abcdef";
    for (const uint8_t b : bytes) {
        // High half first: the byte 0xA3 gives "a" and then "3". Sixteen bytes make 32 characters,
        // which are then hashed.
        text.push_back(kHex[b >> 4]);
        text.push_back(kHex[b & 15]);
    }
    return CR::Digest_MD5(String::create(std::move(text)));
}

// Makes the caller's array on first use, so a caller may pass a null Ref and gets one back only if
// a line was added.
void appendAuthLine(Ref<MutableArray>* lines, std::u16string text) {
    if (!*lines) *lines = MutableArray::create();
    (*lines)->addObject(String::create(std::move(text)));
}

// The comma is left out right after the space that follows the scheme word: the first call gives
// username="ann" and the next ,realm="x". The line must not be empty, as back() needs a character.
void appendDigestParam(std::u16string& line, std::u16string_view name, std::u16string_view value, bool quoted) {
    if (line.back() != u' ') line.push_back(u',');
    line.append(name);
    line.push_back(u'=');
    if (quoted) line.push_back(u'"');
    line.append(value);
    if (quoted) line.push_back(u'"');
}

}  // namespace

Ref<NameValuePair> NameValuePair::init(Ref<String> name, Ref<String> value) {
    Ref<NameValuePair> pair = make<NameValuePair>();
    pair->m_psName = std::move(name);
    pair->m_psValue = std::move(value);
    return pair;
}

Ref<HTTPCookie> HTTPCookie::init(Ref<String> domain, Ref<String> path) {
    Ref<HTTPCookie> cookie = make<HTTPCookie>();
    cookie->m_psDomain = std::move(domain);
    cookie->m_psPath = std::move(path);
    return cookie;
}

// Overwrites all three attributes, so one missing from a newer Set-Cookie does not linger from the
// earlier one.
void HTTPCookie::Setup(Ref<String> expires, bool secure, bool httpOnly) {
    m_psExpires = std::move(expires);
    m_bSecure = secure;
    m_bHTTPOnly = httpOnly;
}

void HTTPCookie::SetNameValuePairs(Ref<MutableArray> pairs) { m_pNameValuePairs = std::move(pairs); }

// New strings are made from the arguments, so a later change to a mutable string passed in does
// not reach the context. No lock is taken here: init calls this before it hands the context to
// anyone.
void HTTPAuthContext::initContext(const String* userName, const String* password) {
    m_psUserName = userName ? String::create(userName->view()) : nullptr;
    m_psPassword = password ? String::create(password->view()) : nullptr;
    m_psCNOnce = makeClientNonce();
}

Ref<HTTPAuthContext> HTTPAuthContext::init(const String* userName, const String* password) {
    Ref<HTTPAuthContext> context = make<HTTPAuthContext>();
    context->initContext(userName, password);
    return context;
}

// The realm marks a parsed challenge. Reset and the start of ParseAuthChallenge clear it, which
// stops AddAuthorizationHeader from writing until a new one is stored.
bool HTTPAuthContext::IsSetup() const {
    AuthLock hold(m_Lock);
    return m_psRealm != nullptr;
}

// Forgets the challenge but keeps the credentials, the client nonce and the cookies, so the next
// challenge can be answered without setting up the context again.
void HTTPAuthContext::Reset() {
    AuthLock hold(m_Lock);
    m_psRealm = nullptr;
    m_psNOnce = nullptr;
}

// Works from the fields already in the context, so they must be set first. The fresh answer counts
// as unsent, which lets AddAuthorizationHeaderFor use it once without raising the nonce count.
void HTTPAuthContext::SetupResponse(bool basic) {
    AuthLock hold(m_Lock);
    m_bBasic = basic;
    m_bAnswerSent = false;
    if (basic) {
        // Base64EncodeString refuses text outside ASCII, so such credentials give no answer.
        std::u16string pair(authView(m_psUserName));
        pair.push_back(u':');
        pair.append(authView(m_psPassword));
        const bool ascii = std::all_of(pair.begin(), pair.end(), [](char16_t c) { return c < 0x80; });
        // A null answer makes AddAuthorizationHeader leave the header out.
        m_psResponse = ascii ? CloudBase64Helper::Base64EncodeString(String::create(std::move(pair))) : nullptr;
        return;
    }
    // The client nonce is passed by address: if it is empty, the one made during hashing is stored
    // in the context, and the header must send that same value.
    m_psResponse = ComputeDigestResponse(m_psRealm, m_psUserName, m_psPassword, m_psMethod, m_psURI, m_psNOnce,
                                         m_psQOPToUse, m_uiNC, &m_psCNOnce);
}

Ref<WebDAVAuthContext> WebDAVAuthContext::init(const String* userName, const String* password) {
    Ref<WebDAVAuthContext> context = make<WebDAVAuthContext>();
    context->initContext(userName, password);
    return context;
}

Ref<WebDAVAuthContext> CreateWebDAVAuthContext(const String* userName, const String* password) {
    return WebDAVAuthContext::init(userName, password);
}

// The first piece with the name wins, compared without case. When nothing is found *value is left
// as it was; a null value pointer asks just whether the name is there.
bool GetAuthParam(const Array* pieces, const String* name, Ref<String>* value) {
    if (!pieces || !name) return false;
    for (const Ref<Object>& entry : *pieces) {
        const String* piece = cast<String>(entry.get());
        // Splitting can leave null entries for empty pieces, and these are passed over.
        if (!piece) continue;
        const std::u16string_view text = piece->view();
        // The first "=" divides name from value, so a value may contain more of them:
        // nonce="abc==" gives abc==. Without one, the whole piece is the name and the value is
        // empty.
        const size_t equals = text.find(u'=');
        const std::u16string_view key = TrimWebDAVText(text.substr(0, equals));
        if (!EqualsWebDAVNoCase(key, name->view())) continue;
        std::u16string_view found =
            equals == std::u16string_view::npos ? std::u16string_view() : TrimWebDAVText(text.substr(equals + 1));
        if (found.size() >= 2 && found.front() == u'"' && found.back() == u'"')
            found = found.substr(1, found.size() - 2);
        if (value) *value = String::create(found);
        return true;
    }
    return false;
}

// "auth-int, auth" gives "auth" on the second round; "auth-int" alone gives null, as does an empty
// or null list. Null makes the answer use the hash form without qop.
Ref<String> ChooseQop(const String* qopText) {
    std::u16string_view rest = authView(qopText);
    for (;;) {
        const size_t comma = rest.find(u',');
        if (EqualsWebDAVNoCase(TrimWebDAVText(rest.substr(0, comma)), u"auth")) return u"auth"_s;
        if (comma == std::u16string_view::npos) return nullptr;
        rest.remove_prefix(comma + 1);
    }
}

// Hashes user, realm and password into one digest and method and path into another, then joins
// both with the nonce. The method and path must be those of the request the answer is sent with,
// or the server's own hash will differ.
Ref<String> ComputeDigestResponse(const String* realm, const String* userName, const String* password,
                                  const String* method, const String* path, const String* nonce, const String* qop,
                                  uint32_t nonceCount, Ref<String>* clientNonce) {
    const Ref<String> ha1 = WebDAVDigestOfParts({authView(userName), authView(realm), authView(password)});
    const Ref<String> ha2 = WebDAVDigestOfParts({authView(method), authView(path)});
    // Without qop neither the count nor the client nonce enters the hash, and
    // AddAuthorizationHeader leaves both out when it has no qop.
    if (CR::IsEmptySafe(qop)) return WebDAVDigestOfParts({ha1->view(), authView(nonce), ha2->view()});
    char count[16];
    // The count is hashed as text, so AddAuthorizationHeader must write it in the same format; 1
    // becomes 00000001. A 32-bit value has at most 10 digits, which fits the 16 characters with
    // the closing zero.
    std::snprintf(count, sizeof count, "%08u", nonceCount);
    const std::u16string countText(count, count + std::strlen(count));
    // A nonce made here is handed back through the pointer, since the server can check the answer
    // only if it is sent the same one.
    if (clientNonce && CR::IsEmptySafe(*clientNonce)) *clientNonce = makeClientNonce();
    const std::u16string_view cnonce = clientNonce ? authView(*clientNonce) : std::u16string_view();
    return WebDAVDigestOfParts({ha1->view(), authView(nonce), countText, cnonce, authView(qop), ha2->view()});
}

// Returns whether a scheme this client can answer was found. On false the realm stays null, so the
// context is not set up and requests go out without an Authorization line.
bool ParseAuthChallenge(HTTPAuthContext* context, const Array* headerLines, const String* method, const String* path) {
    if (!context) return false;
    // Held to the end, so that no other thread sees the fields half replaced. SetupResponse takes
    // the same lock again below.
    AuthLock hold(context->m_Lock);
    context->m_psMethod = nullptr;
    context->m_psAlgorithm = nullptr;
    context->m_psAuthType = nullptr;
    context->m_psDomain = nullptr;
    context->m_psRealm = nullptr;
    context->m_psNOnce = nullptr;
    Ref<MutableArray> values = MutableArray::create();
    WebDAVHelper::GetHeaderValues(headerLines, u"WWW-Authenticate"_s, values);

    // Digest is preferred: Basic would send the password readable on a plain connection.
    Ref<String> basicWord, digestWord;
    Ref<MutableArray> basicParams, digestParams;
    for (const Ref<Object>& entry : *values) {
        const std::u16string_view value = TrimWebDAVText(static_cast<const String*>(entry.get())->view());
        const size_t space = value.find(u' ');
        // A header with just the scheme word has no space; substr then takes the whole value as
        // the word, and the parameters are empty.
        const std::u16string_view word = value.substr(0, space);
        const std::u16string_view params =
            space == std::u16string_view::npos ? std::u16string_view() : value.substr(space + 1);
        if (EqualsWebDAVNoCase(word, u"Digest")) {
            // The first Digest challenge that can be answered is kept and later ones are ignored.
            if (digestParams) continue;
            Ref<MutableArray> pieces = splitAuthParams(params);
            const Ref<String> algorithm = authParam(pieces, u"algorithm");
            // A missing algorithm means MD5 in Digest. An offer with another algorithm is passed
            // over without setting digestParams, so an MD5 offer further on can still be taken:
            // SHA-256 followed by MD5 ends with the MD5 one.
            if (!CR::IsEmptySafe(algorithm) && !EqualsWebDAVNoCase(algorithm->view(), u"MD5")) continue;
            digestWord = String::create(word);
            digestParams = std::move(pieces);
        } else if (EqualsWebDAVNoCase(word, u"Basic") && !basicParams) {
            basicWord = String::create(word);
            basicParams = splitAuthParams(params);
        }
    }
    if (digestParams) {
        context->m_psAuthType = digestWord;
        context->m_psAlgorithm = authParam(digestParams, u"algorithm");
        context->m_psDomain = authParam(digestParams, u"domain");
        context->m_psRealm = authParam(digestParams, u"realm");
        const Ref<String> nonce = authParam(digestParams, u"nonce");
        // The count starts again with each new nonce.
        if (!nonce || !context->m_psNOnce || nonce->view() != context->m_psNOnce->view()) context->m_uiNC = 1;
        context->m_psNOnce = nonce;
        // Opaque and qop belong to this challenge: kept from an earlier server's they would be
        // echoed to this one, which then refuses the answer.
        context->m_psOpaque = authParam(digestParams, u"opaque");
        const Ref<String> qop = authParam(digestParams, u"qop");
        // An offer without "auth" also ends as null, and the answer is then made as if the server
        // had named no qop.
        context->m_psQOPToUse = qop ? ChooseQop(qop) : nullptr;
        context->m_psMethod = method ? String::create(method->view()) : nullptr;
        context->m_psURI = path ? String::create(path->view()) : nullptr;
        // Comes last because it hashes the realm, nonce, qop, method and URI stored just above.
        context->SetupResponse(false);
        return true;
    }
    // Reached when no Digest challenge could be used, wherever the Basic one stood among the
    // headers.
    if (basicParams) {
        context->m_psAuthType = basicWord;
        context->m_psRealm = authParam(basicParams, u"realm");
        context->m_psMethod = method ? String::create(method->view()) : nullptr;
        context->m_psURI = path ? String::create(path->view()) : nullptr;
        context->SetupResponse(true);
        return true;
    }
    return false;
}

// Writes the stored answer without computing anything. The values sent must be the ones
// SetupResponse hashed, so a field changed since then needs another SetupResponse call first.
void AddAuthorizationHeader(Ref<MutableArray>* lines, HTTPAuthContext* context) {
    if (!lines || !context) return;
    AuthLock hold(context->m_Lock);
    if (!context->IsSetup() || !context->m_psResponse) return;
    std::u16string line(u"Authorization: ");
    line.append(authView(context->m_psAuthType));
    line.push_back(u' ');
    // Basic carries nothing but the encoded credentials after the scheme word, so none of the
    // parameters below apply.
    if (context->m_bBasic) {
        line.append(context->m_psResponse->view());
        appendAuthLine(lines, std::move(line));
        return;
    }
    appendDigestParam(line, u"username", authView(context->m_psUserName), true);
    appendDigestParam(line, u"realm", authView(context->m_psRealm), true);
    appendDigestParam(line, u"nonce", authView(context->m_psNOnce), true);
    appendDigestParam(line, u"uri", authView(context->m_psURI), true);
    appendDigestParam(line, u"response", authView(context->m_psResponse), true);
    if (!CR::IsEmptySafe(context->m_psOpaque)) appendDigestParam(line, u"opaque", context->m_psOpaque->view(), true);
    if (!CR::IsEmptySafe(context->m_psAlgorithm))
        appendDigestParam(line, u"algorithm", context->m_psAlgorithm->view(), false);
    // These three go together: the server needs each of them to rebuild the longer hash, and the
    // count must be the one hashed into m_psResponse.
    if (context->m_psQOPToUse) {
        appendDigestParam(line, u"qop", context->m_psQOPToUse->view(), true);
        appendDigestParam(line, u"cnonce", authView(context->m_psCNOnce), true);
        char count[16];
        std::snprintf(count, sizeof count, "%08u", context->m_uiNC);
        appendDigestParam(line, u"nc", std::u16string(count, count + std::strlen(count)), false);
    }
    appendAuthLine(lines, std::move(line));
}

void AddAuthorizationHeaderFor(Ref<MutableArray>* lines, HTTPAuthContext* context, const String* method,
                               const String* path) {
    if (!lines || !context) return;
    AuthLock hold(context->m_Lock);
    // A Basic answer covers neither method nor path, so it is reused as it stands.
    if (context->IsSetup() && !context->m_bBasic && method && path) {
        const bool other =
            authView(context->m_psMethod) != method->view() || authView(context->m_psURI) != path->view();
        // After a challenge for GET /a with count 1, the first GET /a sends the stored answer. A
        // second one is hashed again with count 2. If PUT /b comes first instead, the answer is
        // hashed again but the count stays 1, since nothing has used it yet.
        if (context->m_bAnswerSent || other) {
            context->m_psMethod = String::create(method->view());
            context->m_psURI = String::create(path->view());
            // Raised before the new hash is made, because the count is part of it. A server that
            // tracks counts refuses one it has already seen for the nonce.
            if (context->m_psQOPToUse && context->m_bAnswerSent) ++context->m_uiNC;
            context->SetupResponse(false);
        }
        // Set after SetupResponse, which clears it; the other way round the next request would
        // reuse this count.
        context->m_bAnswerSent = true;
    }
    AddAuthorizationHeader(lines, context);
}

void AddCookieHeader(Ref<MutableArray>* lines, HTTPAuthContext* context) {
    if (!lines || !context) return;
    AuthLock hold(context->m_Lock);
    if (!context->m_pCookies || context->m_pCookies->count() == 0) return;
    const HTTPCookie* cookie = cast<HTTPCookie>(context->m_pCookies->objectAtIndex(0));
    std::u16string line(u"Cookie: ");
    bool first = true;
    if (cookie && cookie->m_pNameValuePairs) {
        for (const Ref<Object>& entry : *cookie->m_pNameValuePairs) {
            const NameValuePair* pair = cast<NameValuePair>(entry.get());
            if (!pair) continue;
            // The separator goes before each pair except the first, giving "a=1;b=2" with none at
            // the end.
            if (!first) line.push_back(u';');
            line.append(authView(pair->m_psName));
            line.push_back(u'=');
            line.append(authView(pair->m_psValue));
            first = false;
        }
    }
    appendAuthLine(lines, std::move(line));
}

// The cookie returned belongs to the context's list, so the pointer holds only while the entry
// stays there. Null comes back just for a null context. With neither domain nor path given, no
// search is made and a new cookie is added.
HTTPCookie* FindOrAddCookie(HTTPAuthContext* context, const String* domain, const String* path) {
    if (!context) return nullptr;
    AuthLock hold(context->m_Lock);
    if (!context->m_pCookies) context->m_pCookies = MutableArray::create();
    if (domain || path) {
        for (const Ref<Object>& entry : *context->m_pCookies) {
            HTTPCookie* cookie = cast<HTTPCookie>(entry.get());
            // Domain and path must both match for an entry to be reused, so one domain can have
            // separate cookies for different paths.
            if (cookie && CR::MatchString(cookie->m_psDomain, domain) && CR::MatchString(cookie->m_psPath, path))
                return cookie;
        }
    }
    Ref<HTTPCookie> cookie = HTTPCookie::init(domain ? String::create(domain->view()) : nullptr,
                                              path ? String::create(path->view()) : nullptr);
    context->m_pCookies->addObject(cookie);
    return cookie.get();
}

// For "id=7; Path=/; HttpOnly" the result is the pair id=7, the path "/" and httpOnly set. Names
// that are not known attributes become pairs, and if an attribute is repeated the last one counts.
void TakeResponseCookies(HTTPAuthContext* context, const Array* headerLines) {
    if (!context) return;
    Ref<MutableString> header = MutableString::create();
    if (!WebDAVHelper::GetHeaderValue(headerLines, u"Set-Cookie"_s, header)) return;
    Ref<MutableArray> pieces = MutableArray::create();
    CR::SplitStringIntoArray(header, u';', pieces);
    Ref<String> expires, domain, path;
    bool secure = false, httpOnly = false;
    Ref<MutableArray> pairs = MutableArray::create();
    for (const Ref<Object>& entry : *pieces) {
        // An empty piece ("a=1;;b=2", a closing ";") is split off as a null entry, not a string.
        const String* text = cast<String>(entry.get());
        if (!text) continue;
        const std::u16string_view piece = TrimWebDAVText(text->view());
        if (piece.empty()) continue;
        // Flags without a value are compared as whole pieces before the split at "=", or they
        // would end up as pairs with an empty value.
        if (EqualsWebDAVNoCase(piece, u"secure")) {
            secure = true;
            continue;
        }
        if (EqualsWebDAVNoCase(piece, u"HttpOnly")) {
            httpOnly = true;
            continue;
        }
        // Split at the first "=", so "a=1=2" is the name "a" with the value "1=2".
        const size_t equals = piece.find(u'=');
        const std::u16string_view name = TrimWebDAVText(piece.substr(0, equals));
        const std::u16string_view value =
            equals == std::u16string_view::npos ? std::u16string_view() : TrimWebDAVText(piece.substr(equals + 1));
        if (EqualsWebDAVNoCase(name, u"expires")) expires = String::create(value);
        else if (EqualsWebDAVNoCase(name, u"domain")) domain = String::create(value);
        else if (EqualsWebDAVNoCase(name, u"path")) path = String::create(value);
        else pairs->addObject(NameValuePair::init(String::create(name), String::create(value)));
    }
    // The parsing above uses locals alone, so the lock is taken just here. It spans the search and
    // both updates, which keeps AddCookieHeader from reading new attributes beside old pairs.
    AuthLock hold(context->m_Lock);
    HTTPCookie* cookie = FindOrAddCookie(context, domain, path);
    cookie->Setup(expires, secure, httpOnly);
    // The pairs from this header replace the cookie's earlier ones instead of being added to them.
    cookie->SetNameValuePairs(pairs);
}

}  // namespace tsr
