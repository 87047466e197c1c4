#include "webdav/WebDAVAuthentication.h"

#include <string>
#include <string_view>
#include <vector>

#include "CloudSDK/Services/CloudRirizoReruzu_Crypto.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "webdav/SocketDataObject.h"
#include "webdav/WebDAVContextObject.h"
#include "webdav/WebDAVHelper.h"
#include "webdav/WebDAVResponses.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;

namespace {

std::u16string_view trimDigestText(std::u16string_view text) {
    auto space = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

bool equalsDigestNameNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = b[i];
        if (x >= u'A' && x <= u'Z') x += 32;
        if (y >= u'A' && y <= u'Z') y += 32;
        if (x != y) return false;
    }
    return true;
}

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
        std::u16string_view value = trimDigestText(item.substr(equals + 1));
        if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
            value = value.substr(1, value.size() - 2);
        items.push_back({trimDigestText(item.substr(0, equals)), value});
    }
    return items;
}

const std::u16string_view* findDigestItem(const std::vector<DigestAuthorizationItem>& items, std::u16string_view name) {
    for (const DigestAuthorizationItem& item : items)
        if (equalsDigestNameNoCase(item.name, name)) return &item.value;
    return nullptr;
}

Ref<String> md5OfDigestParts(std::initializer_list<std::u16string_view> parts) {
    std::u16string text;
    bool first = true;
    for (std::u16string_view part : parts) {
        if (!first) text.push_back(u':');
        text.append(part);
        first = false;
    }
    return CR::Digest_MD5(String::create(std::move(text)));
}

void appendDigestLine(std::u16string& text, std::u16string_view line) {
    text.append(line);
    text.append(u"\r\n");
}

}  // namespace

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
    if (space == std::u16string_view::npos || !equalsDigestNameNoCase(value.substr(0, space), u"Digest")) return false;
    const std::vector<DigestAuthorizationItem> items = splitDigestItems(value.substr(space + 1));
    const std::u16string_view* user = findDigestItem(items, u"username");
    const std::u16string_view* realm = findDigestItem(items, u"realm");
    const std::u16string_view* nonce = findDigestItem(items, u"nonce");
    const std::u16string_view* uri = findDigestItem(items, u"uri");
    const std::u16string_view* response = findDigestItem(items, u"response");
    if (!user || !realm || !nonce || !uri || !response) return false;
    if (!context->m_psNOnce) context->m_psNOnce = GetWebDAVNOnce();
    if (!equalsDigestNameNoCase(*user, context->m_psUser->view()) ||
        !equalsDigestNameNoCase(*realm, GetWebDAVRealm()->view()) ||
        !equalsDigestNameNoCase(*nonce, context->m_psNOnce->view()) || !context->m_psDecodedURI ||
        !equalsDigestNameNoCase(*uri, context->m_psDecodedURI->view()))
        return false;
    const std::u16string_view* qop = findDigestItem(items, u"qop");
    const std::u16string_view* cnonce = findDigestItem(items, u"cnonce");
    const std::u16string_view* nc = findDigestItem(items, u"nc");
    const std::u16string_view password = context->m_psPassword ? context->m_psPassword->view() : std::u16string_view();
    const Ref<String> ha1 = md5OfDigestParts({*user, *realm, password});
    const std::u16string_view method = context->m_psCommand ? context->m_psCommand->view() : std::u16string_view();
    const Ref<String> ha2 = md5OfDigestParts({method, *uri});
    Ref<String> expected;
    if (qop && !qop->empty()) {
        const std::u16string_view clientNonce = cnonce ? *cnonce : GetWebDAVNOnce()->view();
        expected =
            md5OfDigestParts({ha1->view(), *nonce, nc ? *nc : std::u16string_view(), clientNonce, *qop, ha2->view()});
    } else {
        expected = md5OfDigestParts({ha1->view(), *nonce, ha2->view()});
    }
    if (!equalsDigestNameNoCase(*response, expected->view())) return false;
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
