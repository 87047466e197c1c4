/*
 * Decides whether a connection may go on under HTTP Digest and writes the 401 challenge when it
 * may not. CheckWebDAVSignIn splits the Authorization value into items, compares the account and
 * target, rebuilds the expected hash and lastly asks the nonce records whether this answer can
 * still be used. WriteUnauthorizedResponse sends the nonce that the next answer must carry. The
 * two share the context: the check raises m_bNonceStale, and the challenge that follows reads it,
 * replaces the nonce and clears it.
 */
#include "webdav/WebDAVAuthentication.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CloudSDK/Services/CloudRirizoReruzu_Crypto.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "webdav/SocketDataObject.h"
#include "webdav/WebDAVContextObject.h"
#include "webdav/WebDAVHelper.h"
#include "webdav/WebDAVRequestBodies.h"
#include "webdav/WebDAVResponses.h"
#include "webdav/WebDAVSignInRecords.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;

namespace {

// Both views point into the header text that was split, so an item is usable only while that text
// lives unchanged; CheckWebDAVSignIn keeps it in a local for the whole check.
struct DigestAuthorizationItem {
    std::u16string_view name;
    std::u16string_view value;
};

// The items of a Digest Authorization value after its scheme, split at commas; quotes around a
// value are removed.
std::vector<DigestAuthorizationItem> splitDigestItems(std::u16string_view rest) {
    std::vector<DigestAuthorizationItem> items;
    while (!rest.empty()) {
        const size_t comma = rest.find(u',');
        const std::u16string_view item = rest.substr(0, comma);
        rest = comma == std::u16string_view::npos ? std::u16string_view() : rest.substr(comma + 1);
        const size_t equals = item.find(u'=');
        // A piece without "=", such as the empty one between two commas, is dropped without ending
        // the split.
        if (equals == std::u16string_view::npos) continue;
        std::u16string_view value = TrimWebDAVText(item.substr(equals + 1));
        // At least two characters are required so that a lone quote is not taken as both the
        // opening and the closing one. "abc" in quotes goes from 5 characters to 3, and an empty
        // pair of quotes gives an empty value.
        if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
            value = value.substr(1, value.size() - 2);
        items.push_back({TrimWebDAVText(item.substr(0, equals)), value});
    }
    return items;
}

// Null means the item is absent, which callers tell apart from an item with an empty value. Of
// repeated names the first counts. The pointer leads into the vector, so the vector must outlive
// it and stay unchanged.
const std::u16string_view* findDigestItem(const std::vector<DigestAuthorizationItem>& items, std::u16string_view name) {
    for (const DigestAuthorizationItem& item : items)
        if (EqualsWebDAVNoCase(item.name, name)) return &item.value;
    return nullptr;
}


void appendDigestLine(std::u16string& text, std::u16string_view line) {
    text.append(line);
    text.append(u"\r\n");
}

}  // namespace

// Empty parts keep their colon: "a", "" and "c" are hashed as "a::c". The flag, rather than a test
// for empty text, decides about the colon, so an empty first part still gives ":b".
Ref<String> WebDAVDigestOfParts(std::initializer_list<std::u16string_view> parts) {
    std::u16string text;
    bool first = true;
    for (std::u16string_view part : parts) {
        if (!first) text.push_back(u':');
        text.append(part);
        first = false;
    }
    return CR::Digest_MD5(String::create(std::move(text)));
}

// The realm is hashed into the client's answer and compared by CheckWebDAVSignIn, so the challenge
// and the check must both take it from here.
Ref<String> GetWebDAVRealm() { return u"Tessary"_s; }

// Makes the same two early exits as CheckWebDAVSignIn, then asks just for the header's presence,
// reading neither its scheme nor its items.
bool WebDAVSignInWillBeChecked(const WebDAVContextObject* context) {
    if (context->m_bAuthenticated || CR::IsEmptySafe(context->m_psUser)) return false;
    return WebDAVHelper::GetHeaderValue(context->m_pslHeaderLines, u"Authorization"_s, nullptr);
}

namespace {

// A nonce count as Digest writes it: eight hexadecimal digits.
std::optional<uint64_t> readDigestNonceCount(std::u16string_view text) {
    // With exactly eight digits the value is at most FFFFFFFF, so the sum below cannot overflow 64
    // bits. "0000001f" gives 31.
    if (text.size() != 8) return std::nullopt;
    uint64_t value = 0;
    for (const char16_t c : text) {
        int digit = -1;
        if (c >= u'0' && c <= u'9') digit = c - u'0';
        else if (c >= u'a' && c <= u'f') digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F') digit = c - u'A' + 10;
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<uint64_t>(digit);
    }
    return value;
}

}  // namespace

WebDAVSignIn CheckWebDAVSignIn(WebDAVContextObject* context) {
    // Without a user name set, each request passes and m_bAuthenticated stays as it was. A
    // connection already signed in passes without its header being read.
    if (context->m_bAuthenticated || CR::IsEmptySafe(context->m_psUser)) return WebDAVSignIn::Passed;
    Ref<MutableString> authorization = MutableString::create();
    if (!WebDAVHelper::GetHeaderValue(context->m_pslHeaderLines, u"Authorization"_s, authorization))
        return WebDAVSignIn::Missing;
    const std::u16string_view value = authorization->view();
    const size_t space = value.find(u' ');
    if (space == std::u16string_view::npos || !EqualsWebDAVNoCase(value.substr(0, space), u"Digest"))
        return WebDAVSignIn::Missing;
    const std::vector<DigestAuthorizationItem> items = splitDigestItems(value.substr(space + 1));
    const std::u16string_view* user = findDigestItem(items, u"username");
    const std::u16string_view* realm = findDigestItem(items, u"realm");
    const std::u16string_view* nonce = findDigestItem(items, u"nonce");
    const std::u16string_view* uri = findDigestItem(items, u"uri");
    const std::u16string_view* response = findDigestItem(items, u"response");
    // An empty nonce is handled like an absent one. The pointers may be dereferenced from here on;
    // qop, cnonce and nc stay optional and need their own tests.
    if (!user || !realm || !nonce || !uri || !response || nonce->empty()) return WebDAVSignIn::Missing;
    const std::u16string_view* qop = findDigestItem(items, u"qop");
    const std::u16string_view* cnonce = findDigestItem(items, u"cnonce");
    const std::u16string_view* nc = findDigestItem(items, u"nc");
    // An empty qop is treated as none: the shorter hash is used and UseWebDAVNonce receives no
    // count.
    const bool withQop = qop && !qop->empty();
    std::optional<uint64_t> count;
    if (withQop) {
        // The count is what makes an answer usable once: without it, or the client's nonce
        // beside it, the answer is not taken.
        if (!EqualsWebDAVNoCase(*qop, u"auth") || !cnonce || cnonce->empty() || !nc) return WebDAVSignIn::Missing;
        count = readDigestNonceCount(*nc);
        if (!count) return WebDAVSignIn::Missing;
    }
    if (!EqualsWebDAVNoCase(*user, context->m_psUser->view()) || !EqualsWebDAVNoCase(*realm, GetWebDAVRealm()->view()))
        return WebDAVSignIn::Failed;
    // Clients name the target as they sent it, so a name with escapes (a space, a letter outside
    // ASCII) never equals its decoded form; either spelling of this request's target is taken.
    const bool sameTarget = (context->m_psRequestURI && EqualsWebDAVNoCase(*uri, context->m_psRequestURI->view())) ||
                            (context->m_psDecodedURI && EqualsWebDAVNoCase(*uri, context->m_psDecodedURI->view()));
    // The uri item is what the client hashed, so it has to be tied to the request actually made;
    // the hash alone would also match an answer computed for another target.
    if (!sameTarget) return WebDAVSignIn::Failed;
    const std::u16string_view password = context->m_psPassword ? context->m_psPassword->view() : std::u16string_view();
    // The hash takes the user name and realm as the client spelled them. They were compared
    // without regard to case, so "Ann" can sign in to the account "ann" even though the two
    // spellings hash differently.
    const Ref<String> ha1 = WebDAVDigestOfParts({*user, *realm, password});
    const std::u16string_view method = context->m_psCommand ? context->m_psCommand->view() : std::u16string_view();
    const Ref<String> ha2 = WebDAVDigestOfParts({method, *uri});
    // The nonce count goes in as the text received, leading zeros included, because the client
    // hashed that text and not its number.
    const Ref<String> expected = withQop ? WebDAVDigestOfParts({ha1->view(), *nonce, *nc, *cnonce, *qop, ha2->view()})
                                         : WebDAVDigestOfParts({ha1->view(), *nonce, ha2->view()});
    // Compared before UseWebDAVNonce is called, so a wrong answer does not reach the nonce's
    // records.
    if (!EqualsWebDAVNoCase(*response, expected->view())) return WebDAVSignIn::Failed;
    // The password is right; whether this answer may sign in is the nonce's to say.
    if (UseWebDAVNonce(*nonce, count) != WebDAVNonceUse::Accepted) {
        context->m_bNonceStale = true;
        return WebDAVSignIn::Stale;
    }
    context->m_bAuthenticated = true;
    return WebDAVSignIn::Passed;
}

bool WriteUnauthorizedResponse(SocketDataObject* connection, WebDAVContextObject* context) {
    // A new nonce is issued when there is none yet, when the present one has expired, or when an
    // answer to it was just refused as stale.
    if (!context->m_psNOnce || !IsLiveWebDAVNonce(context->m_psNOnce->view()) || context->m_bNonceStale)
        context->m_psNOnce = IssueWebDAVNonce();
    // The flag is copied before it is cleared, so that this challenge carries stale=true and a
    // later one does not repeat it.
    const bool stale = context->m_bNonceStale;
    context->m_bNonceStale = false;
    const std::u16string page = WebDAVStatusPage(u"401 - Unauthorized");
    std::u16string text;
    appendDigestLine(text, u"HTTP/1.1 401 Unauthorized");
    text.append(u"WWW-Authenticate: Digest realm=\"");
    text.append(GetWebDAVRealm()->view());
    text.append(u"\", algorithm=\"MD5\", nonce=\"");
    text.append(context->m_psNOnce->view());
    // Each variant starts with the quote that closes the nonce. In Digest, stale=true tells the
    // client to answer the new nonce with the same credentials instead of asking the user again.
    appendDigestLine(text, stale ? u"\", qop=\"auth\", stale=true" : u"\", qop=\"auth\"");
    appendDigestLine(text, u"Content-Type: text/html");
    // The length is counted in characters, which equals the bytes sent as long as the page holds
    // one byte per character.
    const std::string length = "Content-Length: " + std::to_string(page.size());
    appendDigestLine(text, std::u16string(length.begin(), length.end()));
    AppendDateAndServerLines(text);
    // The empty line ends the headers; anything appended after it belongs to the page.
    text.append(u"\r\n");
    text.append(page);
    return connection->writeLine(String::create(std::move(text)));
}

}  // namespace tsr
