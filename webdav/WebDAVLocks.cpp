#include "webdav/WebDAVLocks.h"

#include <deque>
#include <mutex>

#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "CloudSDK/Services/CloudXML.h"
#include "webdav/SocketDataObject.h"
#include "webdav/WebDAVContextObject.h"
#include "webdav/WebDAVHelper.h"
#include "webdav/WebDAVPropfind.h"
#include "webdav/WebDAVRequestBodies.h"
#include "webdav/WebDAVResponses.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;

namespace {

constexpr std::u16string_view kWebFoldersAgent = u"Microsoft Data Access Internet Publishing Provider DAV";

struct WebDAVLockList {
    std::mutex lock;
    // Oldest first: the list forgets from the front.
    std::deque<Ref<LockToken>> tokens;
};

WebDAVLockList& webdavLockList() {
    static WebDAVLockList* list = new WebDAVLockList();
    return *list;
}

int32_t& webdavLockCounter() {
    static int32_t counter = 1;
    return counter;
}

bool isWebFoldersClient(const Array* headerLines) {
    Ref<MutableString> agent = MutableString::create();
    return WebDAVHelper::GetHeaderValue(headerLines, u"User-Agent"_s, agent) &&
           CR::MatchStringNoCase(agent, String::create(kWebFoldersAgent));
}

// A scope or type line: an element the client named, or none when its name cannot be written.
std::u16string lockChoiceLine(std::u16string_view name) {
    if (!IsWebDAVXMLNCName(name)) return std::u16string();
    // In UTF-8 like the rest of the answer: the name may hold letters beyond ASCII.
    return u"                <D:" + std::u16string(WebDAVNameText(name)->view()) + u"/>\r\n";
}

Ref<String> buildLockDiscovery(std::u16string_view scope, std::u16string_view type, std::u16string_view token) {
    std::u16string text(u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n");
    text.append(
        u"<D:prop xmlns:D=\"DAV:\" xmlns:ns0=\"urn:uuid:c2f41010-65b3-11d1-a29f-00aa00c14882/\" "
        u"xmlns:ns1=\"urn:schemas-microsoft-com:\">\r\n");
    text.append(u"    <D:lockdiscovery>\r\n        <D:activelock>\r\n            <D:lockscope>\r\n");
    text.append(lockChoiceLine(scope));
    text.append(u"            </D:lockscope>\r\n            <D:locktype>\r\n");
    text.append(lockChoiceLine(type));
    text.append(u"            </D:locktype>\r\n");
    text.append(u"            <D:depth>0</D:depth>\r\n            <D:timeout>Second-600</D:timeout>\r\n");
    text.append(u"            <D:owner>\r\n            </D:owner>\r\n            <D:locktoken>\r\n");
    text.append(u"                <D:href>opaquelocktoken:").append(WebDAVXMLText(token)->view());
    text.append(u"</D:href>\r\n            </D:locktoken>\r\n        </D:activelock>\r\n    </D:lockdiscovery>\r\n");
    text.append(u"</D:prop>\r\n");
    return String::create(std::move(text));
}

}  // namespace

Ref<LockToken> LockToken::init(const String* uri, const String* token, const String* scope, const String* type,
                               const String* owner) {
    Ref<LockToken> lock = make<LockToken>();
    const auto copyOrEmpty = [](const String* text) { return text ? text->copy() : String::create(std::u16string()); };
    lock->m_psDecodedURI = copyOrEmpty(uri);
    lock->m_psLockToken = copyOrEmpty(token);
    lock->m_psLockScope = copyOrEmpty(scope);
    lock->m_psLockType = copyOrEmpty(type);
    lock->m_psLockOwner = copyOrEmpty(owner);
    return lock;
}

std::u16string GetFirstChildTagName(const CloudXMLTag* element) {
    if (!element || element->GetSubTagCount() == 0) return std::u16string();
    const Ref<String> name = element->GetSubTag(0)->GetName_();
    return name ? std::u16string(name->view()) : std::u16string();
}

void ParseLockInfo(const uint8_t* body, uint64_t bodyLength, std::u16string* scope, std::u16string* type) {
    scope->clear();
    type->clear();
    const Ref<CloudXMLDocument> document = ParseWebDAVRequestBody(body, bodyLength);
    const CloudXMLTag* root = document ? document->GetRootTag() : nullptr;
    const Ref<String> rootName = root ? root->GetName_() : nullptr;
    if (!rootName) return;
    const auto [rootPrefix, rootLocal] = SplitQualifiedName(rootName->view());
    if (rootLocal != u"lockinfo") return;
    for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) {
        const CloudXMLTag* child = root->GetSubTag(i);
        const Ref<String> name = child ? child->GetName_() : nullptr;
        if (!name) continue;
        const auto [prefix, local] = SplitQualifiedName(name->view());
        if (prefix != rootPrefix) continue;
        if (local == u"lockscope") *scope = SplitQualifiedName(GetFirstChildTagName(child)).second;
        else if (local == u"locktype") *type = SplitQualifiedName(GetFirstChildTagName(child)).second;
    }
}

std::u16string ExtractLockToken(std::u16string_view value) {
    const size_t open = value.find(u'<'), close = value.find(u'>');
    if (open != std::u16string_view::npos && close != std::u16string_view::npos)
        value = close > open ? value.substr(open + 1, close - open - 1) : std::u16string_view();
    const size_t colon = value.find(u':');
    if (colon != std::u16string_view::npos) value = value.substr(colon + 1);
    return std::u16string(TrimWebDAVText(value));
}

void AddLockToken(const String* uri, const String* token, const String* scope, const String* type,
                  const String* owner) {
    Ref<LockToken> lock = LockToken::init(uri, token, scope, type, owner);
    WebDAVLockList& list = webdavLockList();
    std::lock_guard<std::mutex> guard(list.lock);
    list.tokens.push_back(std::move(lock));
    while (list.tokens.size() > kWebDAVMaxLocks) list.tokens.pop_front();
}

int32_t FindLockToken(const String* token) {
    WebDAVLockList& list = webdavLockList();
    std::lock_guard<std::mutex> guard(list.lock);
    for (size_t i = 0; i < list.tokens.size(); ++i)
        if (token && list.tokens[i]->m_psLockToken->view() == token->view()) return static_cast<int32_t>(i);
    return -1;
}

bool GetLockTokenInfo(const String* token, std::u16string* scope, std::u16string* type, std::u16string* owner) {
    WebDAVLockList& list = webdavLockList();
    std::lock_guard<std::mutex> guard(list.lock);
    for (const Ref<LockToken>& lock : list.tokens) {
        if (!token || lock->m_psLockToken->view() != token->view()) continue;
        if (scope) scope->assign(lock->m_psLockScope->view());
        if (type) type->assign(lock->m_psLockType->view());
        if (owner) owner->assign(lock->m_psLockOwner->view());
        return true;
    }
    return false;
}

void RemoveLockToken(const String* token) {
    WebDAVLockList& list = webdavLockList();
    std::lock_guard<std::mutex> guard(list.lock);
    for (auto it = list.tokens.begin(); it != list.tokens.end(); ++it) {
        if (token && (*it)->m_psLockToken->view() == token->view()) {
            list.tokens.erase(it);
            return;
        }
    }
}

size_t CountLockTokens() {
    WebDAVLockList& list = webdavLockList();
    std::lock_guard<std::mutex> guard(list.lock);
    return list.tokens.size();
}

bool HandleLockRequest(SocketDataObject* connection, const String* decodedURI, const Array* headerLines,
                       const uint8_t* body, uint64_t bodyLength) {
    if (isWebFoldersClient(headerLines)) return WriteHTTPResponse(connection, u"400 Bad Request"_s, nullptr, nullptr);
    std::u16string scope, type, token;
    Ref<MutableString> ifValue = MutableString::create();
    if (WebDAVHelper::GetHeaderValue(headerLines, u"If"_s, ifValue)) token = ExtractLockToken(ifValue->view());
    if (!token.empty()) {
        if (!GetLockTokenInfo(String::create(token), &scope, &type, nullptr))
            return WriteHTTPResponse(connection, u"400 Lock not found"_s, String::create(std::u16string()), nullptr);
    } else {
        ParseLockInfo(body, bodyLength, &scope, &type);
        const std::string number = std::to_string(webdavLockCounter()++);
        token.assign(number.begin(), number.end());
        AddLockToken(decodedURI, String::create(token), String::create(scope), String::create(type), nullptr);
    }
    // A Coded-URL: clients refuse the bare token, and then refuse to write.
    Ref<MutableArray> lines = MutableArray::create();
    lines->addObject(String::create(u"Lock-Token: <opaquelocktoken:" + token + u">"));
    return WriteHTTPResponse(connection, u"201 Created"_s, buildLockDiscovery(scope, type, token), lines);
}

bool HandleUnlockRequest(SocketDataObject* connection, WebDAVContextObject* context) {
    const Array* headerLines = context->m_pslHeaderLines;
    if (isWebFoldersClient(headerLines)) return WriteHTTPResponse(connection, u"400 Bad Request"_s, nullptr, nullptr);
    Ref<MutableString> value = MutableString::create();
    if (!WebDAVHelper::GetHeaderValue(headerLines, u"Lock-Token"_s, value))
        return WriteHTTPResponse(connection, u"400 Bad Request - no lock token"_s, nullptr, nullptr);
    RemoveLockToken(String::create(ExtractLockToken(value->view())));
    return connection->writeLine(u"HTTP/1.1 204 No content\r\n\r\n"_s);
}

}  // namespace tsr
