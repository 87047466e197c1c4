#include "webdav/WebDAVAuthentication.h"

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

namespace tsr {

namespace CR = CloudRirizoReruzu;

namespace {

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
        if (equals == std::u16string_view::npos) continue;
        std::u16string_view value = TrimWebDAVText(item.substr(equals + 1));
        if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
            value = value.substr(1, value.size() - 2);
        items.push_back({TrimWebDAVText(item.substr(0, equals)), value});
    }
    return items;
}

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

Ref<String> GetWebDAVRealm() { return u"Tessary"_s; }

Ref<String> GetWebDAVNOnce() {
    static const Ref<String> nonce = CR::Digest_MD5(u"Tessary local-network sharing"_s);
    return nonce;
}

bool CheckWebDAVAuthorization(WebDAVContextObject* context) {
    if (context->m_bAuthenticated || CR::IsEmptySafe(context->m_psUser)) return true;
    Ref<MutableString> authorization = MutableString::create();
    if (!WebDAVHelper::GetHeaderValue(context->m_pslHeaderLines, u"Authorization"_s, authorization)) return false;
    const std::u16string_view value = authorization->view();
    const size_t space = value.find(u' ');
    if (space == std::u16string_view::npos || !EqualsWebDAVNoCase(value.substr(0, space), u"Digest")) return false;
    const std::vector<DigestAuthorizationItem> items = splitDigestItems(value.substr(space + 1));
    const std::u16string_view* user = findDigestItem(items, u"username");
    const std::u16string_view* realm = findDigestItem(items, u"realm");
    const std::u16string_view* nonce = findDigestItem(items, u"nonce");
    const std::u16string_view* uri = findDigestItem(items, u"uri");
    const std::u16string_view* response = findDigestItem(items, u"response");
    if (!user || !realm || !nonce || !uri || !response) return false;
    if (!context->m_psNOnce) context->m_psNOnce = GetWebDAVNOnce();
    if (!EqualsWebDAVNoCase(*user, context->m_psUser->view()) ||
        !EqualsWebDAVNoCase(*realm, GetWebDAVRealm()->view()) ||
        !EqualsWebDAVNoCase(*nonce, context->m_psNOnce->view()))
        return false;
    // Clients name the target as they sent it, so a name with escapes (a space, a letter outside
    // ASCII) never equals its decoded form; either spelling of this request's target is taken.
    const bool sameTarget = (context->m_psRequestURI && EqualsWebDAVNoCase(*uri, context->m_psRequestURI->view())) ||
                            (context->m_psDecodedURI && EqualsWebDAVNoCase(*uri, context->m_psDecodedURI->view()));
    if (!sameTarget) return false;
    const std::u16string_view* qop = findDigestItem(items, u"qop");
    const std::u16string_view* cnonce = findDigestItem(items, u"cnonce");
    const std::u16string_view* nc = findDigestItem(items, u"nc");
    const std::u16string_view password = context->m_psPassword ? context->m_psPassword->view() : std::u16string_view();
    const Ref<String> ha1 = WebDAVDigestOfParts({*user, *realm, password});
    const std::u16string_view method = context->m_psCommand ? context->m_psCommand->view() : std::u16string_view();
    const Ref<String> ha2 = WebDAVDigestOfParts({method, *uri});
    Ref<String> expected;
    if (qop && !qop->empty()) {
        const std::u16string_view clientNonce = cnonce ? *cnonce : GetWebDAVNOnce()->view();
        expected = WebDAVDigestOfParts(
            {ha1->view(), *nonce, nc ? *nc : std::u16string_view(), clientNonce, *qop, ha2->view()});
    } else {
        expected = WebDAVDigestOfParts({ha1->view(), *nonce, ha2->view()});
    }
    if (!EqualsWebDAVNoCase(*response, expected->view())) return false;
    context->m_bAuthenticated = true;
    return true;
}

bool WriteUnauthorizedResponse(SocketDataObject* connection, WebDAVContextObject* context) {
    if (!context->m_psNOnce) context->m_psNOnce = GetWebDAVNOnce();
    const std::u16string page = WebDAVStatusPage(u"401 - Unauthorized");
    std::u16string text;
    appendDigestLine(text, u"HTTP/1.1 401 Unauthorized");
    text.append(u"WWW-Authenticate: Digest realm=\"");
    text.append(GetWebDAVRealm()->view());
    text.append(u"\", algorithm=\"MD5\", nonce=\"");
    text.append(context->m_psNOnce->view());
    appendDigestLine(text, u"\", qop=\"auth\"");
    appendDigestLine(text, u"Content-Type: text/html");
    const std::string length = "Content-Length: " + std::to_string(page.size());
    appendDigestLine(text, std::u16string(length.begin(), length.end()));
    AppendDateAndServerLines(text);
    text.append(u"\r\n");
    text.append(page);
    return connection->writeLine(String::create(std::move(text)));
}

}  // namespace tsr
