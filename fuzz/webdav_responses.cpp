// Bytes as a server would answer the WebDAV client: the first byte seeds how the rest is cut into
// reads. The answer is framed once as one read and once in those reads; the first response must
// come out the same both ways (completion, status, and the body when its length was told), never
// longer than the bytes given. Each complete response then goes through challenge reading, cookie
// intake, both multi-status readers and every method's response reader; the items a listing reads
// are distributed into a folder of an account, and each must land there once.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/foundation/Foundation.h"
#include "webdav/WebDAVClientAuth.h"
#include "webdav/WebDAVClientHelper.h"
#include "webdav/WebDAVClientRequests.h"
#include "webdav/WebDAVClientSocket.h"
#include "webdav/WebDAVHelper.h"
#include "webdav/WebDAVItems.h"
#include "webdav/WebDAVService.h"

namespace {

// Kept by value, so the outcomes of two separate runs can be compared after their sockets and
// helpers are gone.
struct FuzzFramedResponse {
    int32_t status = 0;
    bool framed = false;  // a Content-Length or chunked body
    std::string body;
};

// The base class collects the reads fed through receivedResponsePart and calls the override below
// with the header lines and body in its own members. The override aborts on a broken rule, so a
// run that returns has passed its checks.
class FuzzResponseHelper : public tsr::WebDAVClientSocketHelper {
public:
    std::vector<FuzzFramedResponse> m_Responses;
    // Must be set before the first read is fed: at zero, a response with a non-empty body would
    // abort.
    size_t m_uiGiven = 0;

    void receivedResponse(tsr::WebDAVClientSocket* socket) override {
        using namespace tsr;
        FuzzFramedResponse response;
        response.status = ResponseStatus();
        // The presence of one of these headers is enough; its value is not looked at, so a
        // Content-Length that is no number still counts as framed.
        response.framed = WebDAVHelper::DataIsChunked(m_pslHeaderLines) || FindHeader(u"Content-Length") ||
                          FindHeader(u"X-Expected-Entity-Length");
        if (m_pResponseBody)
            response.body.assign(reinterpret_cast<const char*>(m_pResponseBody->bytes()), m_pResponseBody->length());
        // Framing only takes bytes away: "hello" sent as one chunk plus the closing chunk costs 15
        // bytes and yields 5.
        if (response.body.size() > m_uiGiven) std::abort();
        m_Responses.push_back(response);

        Ref<HTTPAuthContext> context = HTTPAuthContext::init(u"user"_s, u"pässword"_s);
        if (ParseAuthChallenge(context, m_pslHeaderLines, u"PROPFIND"_s, u"/dav/"_s)) {
            Ref<MutableArray> lines;
            AddAuthorizationHeader(&lines, context);
        }
        TakeResponseCookies(context, m_pslHeaderLines);
        Ref<MutableArray> cookieLines;
        AddCookieHeader(&cookieLines, context);
        Ref<MutableArray> items = MutableArray::create();
        ReadMultiStatusItems(u"/dav/"_s, m_pResponseBody, items);
        for (const Ref<Object>& entry : *items)
            if (!cast<WebDAVItem>(entry.get())) std::abort();
        WebDAVHelper::SortWebDAVItems(items);
        Ref<MutableArray> hrefs, statuses;
        ReadMultiStatusStatuses(m_pResponseBody, &hrefs, &statuses);
        // Either list may still be null after the call, so the counts are compared only when both
        // exist.
        if (hrefs && statuses && hrefs->count() != statuses->count()) std::abort();
        readAsEveryMethod(socket);
    }

private:
    // Every entry below the folder, once each; a folder's name never ends in "/".
    static size_t countEntries(const tsr::WebDAVFolder* folder) {
        using namespace tsr;
        size_t count = 0;
        for (const Ref<Object>& entry : *folder->m_pSubEntries) {
            ++count;
            if (const WebDAVFolder* sub = cast<WebDAVFolder>(entry.get())) {
                const std::u16string_view name = sub->itemName() ? sub->itemName()->view() : std::u16string_view();
                if (!name.empty() && name.back() == u'/') std::abort();
                // The subfolder itself was counted above, so this adds only what lies below it: a
                // file beside a subfolder of two files gives 1 + 1 + 2 = 4.
                count += countEntries(sub);
            }
        }
        return count;
    }

    // The handlers share one context, repeat flag and error, none reset in between, so each starts
    // with what the earlier ones left. Strings passed by address can be replaced by the handler,
    // which is why MKCOL and GET get their own variables instead of PROPFIND's href and host.
    void readAsEveryMethod(tsr::WebDAVClientSocket* socket) {
        using namespace tsr;
        Ref<HTTPAuthContext> context = HTTPAuthContext::init(u"user"_s, u"secret"_s);
        bool repeat = false;
        Ref<String> error, href = u"/dav/"_s, host = u"h:80"_s;
        Ref<MutableArray> listed;
        HandlePropFindResponse(socket, &href, &host, context, m_pslHeaderLines, m_pResponseBody, &listed, &repeat,
                               &error);
        Ref<String> base = u"/dav/"_s, mkcolHost = u"h:80"_s;
        HandleMkColResponse(socket, &base, &mkcolHost, context, m_pslHeaderLines, u"Neu é"_s, &repeat, &error);
        HandleDeleteResponse(socket, u"/dav/a"_s, u"h:80"_s, context, m_pslHeaderLines, m_pResponseBody, &repeat,
                             &error);
        HandleMoveResponse(socket, u"/dav/a"_s, u"h:80"_s, context, m_pslHeaderLines, m_pResponseBody, &repeat, &error);
        HandleCopyResponse(socket, u"/dav/a"_s, u"h:80"_s, context, m_pslHeaderLines, &repeat, &error);
        Ref<String> getHRef = u"/dav/a"_s, getHost = u"h:80"_s;
        HandleGetResponse(socket, &getHRef, &getHost, context, m_pslHeaderLines, &repeat, &error);
        HandlePutResponse(socket, u"/dav/a"_s, u"h:80"_s, context, m_pslHeaderLines, &repeat, &error);
        if (!listed) return;
        Ref<WebDAVService> service = WebDAVService::initForNewAccount(nullptr);
        // Uses href as the PROPFIND handler left it, not the literal it started from.
        Ref<WebDAVFolder> folder = WebDAVFolder::init(service, href, nullptr, nullptr);
        service->DistributeItemsIntoFolder(folder, listed);
        // A lost item makes the tree's count smaller; an item placed twice, or an added folder
        // that was not listed, makes it larger.
        if (countEntries(folder) != listed->count()) std::abort();
        service->enumerateFiles(folder);
    }

    bool FindHeader(const char16_t* name) {
        tsr::Ref<tsr::MutableString> value = tsr::MutableString::create();
        return tsr::WebDAVHelper::GetHeaderValue(m_pslHeaderLines, tsr::String::literal(name), value);
    }
};

// Each call builds its own socket and helper, so neither run sees the other's partial response.
// Bytes left once the socket is finished are not fed.
std::vector<FuzzFramedResponse> frameFuzzAnswer(const uint8_t* data, size_t size, uint32_t seed, bool whole) {
    using namespace tsr;
    Ref<WebDAVClientSocket> socket = WebDAVClientSocket::init();
    Ref<FuzzResponseHelper> helper = make<FuzzResponseHelper>();
    helper->init(u"/dav/"_s, u"h:80"_s, nullptr, nullptr);
    helper->m_uiGiven = size;
    socket->m_pClientHelper = helper;
    for (size_t at = 0; at < size && !socket->m_bFinished;) {
        // Unsigned arithmetic wraps, so a seed gives the same cuts on each run. Seed 0 becomes
        // 12345, whose upper half is 0, for a read of 1 byte; the next step gives 54236, and 54236
        // % 300 + 1 = 237 bytes, or fewer if less is left.
        seed = seed * 1103515245u + 12345u;
        const size_t block = whole ? size : std::min<size_t>(size - at, 1 + (seed >> 16) % 300);
        helper->receivedResponsePart(socket, data + at, block);
        at += block;
    }
    return helper->m_Responses;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint32_t seed = data[0];
    const std::vector<FuzzFramedResponse> whole = frameFuzzAnswer(data + 1, size - 1, seed, true);
    const std::vector<FuzzFramedResponse> parts = frameFuzzAnswer(data + 1, size - 1, seed, false);
    // Compares only whether a response came out, not how many did. Passing it also guarantees that
    // parts[0] exists wherever whole[0] does.
    if (whole.empty() != parts.empty()) std::abort();
    if (!whole.empty()) {
        if (whole[0].status != parts[0].status || whole[0].framed != parts[0].framed) std::abort();
        // Without a told length, HTTP ends a body when the connection closes, so the part held at
        // completion may depend on the cuts.
        if (whole[0].framed && whole[0].body != parts[0].body) std::abort();
    }
    return 0;
}
