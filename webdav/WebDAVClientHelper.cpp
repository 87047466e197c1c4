#include "webdav/WebDAVClientHelper.h"

#include <limits>

#include "CloudSDK/Services/CloudOfficeFileManager.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "webdav/WebDAVClientAuth.h"
#include "webdav/WebDAVClientRequests.h"
#include "webdav/WebDAVHelper.h"
#include "webdav/WebDAVItems.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;

namespace {

void setHelperErrorText(Ref<String>* error, const char16_t* key) {
    if (error) *error = CR::LocalizeString(String::literal(key), nullptr);
}

WebDAVClientSocketHelper* operationHelper(WebDAVClientSocket* socket) {
    return socket ? socket->m_pClientHelper.get() : nullptr;
}

// A 401. The first of an operation's answers in a row is answered with the challenge it carries,
// whether or not the request carried credentials: a server may have let the account's nonce go
// stale or give each connection its own. A second in a row, or a challenge that cannot be read,
// fails with the wrong-password text.
bool answerClientChallenge(WebDAVClientSocket* socket, HTTPAuthContext* context, const Array* headerLines,
                           const char16_t* method, const String* path, bool* repeat, Ref<String>* error) {
    WebDAVClientSocketHelper* helper = operationHelper(socket);
    const bool again = helper ? helper->m_uiChallengesInRow++ > 0 : (context && context->IsSetup());
    if (!again && context && ParseAuthChallenge(context, headerLines, String::literal(method), path)) {
        *repeat = true;
        return true;
    }
    setHelperErrorText(error, u"AUTH_FAILED_WRONG_PASSWORD");
    return false;
}

// The redirect target of a 301 or 302 as host text and address path; false (with a text when there
// is no Location) when it cannot be followed, or when the operation has followed its last.
bool readClientRedirect(WebDAVClientSocket* socket, const Array* headerLines, Ref<String>* host, Ref<String>* path,
                        Ref<String>* error) {
    WebDAVClientSocketHelper* helper = operationHelper(socket);
    if (helper && helper->m_uiRedirects++ >= WebDAVClientSocketHelper::kMaxRedirects) {
        setHelperErrorText(error, u"the server redirected the request more than 5 times (a redirect loop)");
        return false;
    }
    Ref<MutableString> location = MutableString::create();
    if (!WebDAVHelper::GetHeaderValue(headerLines, u"Location"_s, location)) {
        setHelperErrorText(error, u"PROP_FIND_FAILED_NOT_FOUND");
        return false;
    }
    return SplitLocation(location, host, path);
}

bool followClientRedirect(WebDAVClientSocket* socket, Ref<String>* href, Ref<String>* host, HTTPAuthContext* context,
                          const Array* headerLines, bool* repeat, Ref<String>* error) {
    Ref<String> newHost, newPath;
    if (!readClientRedirect(socket, headerLines, &newHost, &newPath, error)) return false;
    *href = newPath;
    *host = newHost;
    if (context) context->Reset();
    *repeat = true;
    return true;
}

// The status a multi-status body gives the address: its code, or 0 when it gives none.
int32_t multiStatusCodeFor(const Data* body, const String* href) {
    Ref<MutableArray> hrefs, statuses;
    if (!ReadMultiStatusStatuses(body, &hrefs, &statuses)) return 0;
    const Ref<String> status = FindStatusForHRef(hrefs, statuses, href);
    return status ? ParseStatusLine(status, nullptr) : 0;
}

bool sameClientText(const String* a, const String* b) {
    if (!a || !b) return a == b;
    return a->view() == b->view();
}

// What a reader changed in the address and host text is taken over by the helper; a new host also
// moves the connection, so the next request goes to that server and port.
void takeClientLocation(WebDAVClientSocketHelper* helper, WebDAVClientSocket* socket, const Ref<String>& href,
                        const Ref<String>& host) {
    if (!sameClientText(href, helper->m_psHRef)) helper->m_psHRef = href;
    if (!sameClientText(host, helper->m_psHost)) {
        helper->m_psHost = host;
        if (socket) socket->SetupServerAndPortFromHost(host);
    }
}

Ref<String> copyClientText(const String* text) { return text ? String::create(text->view()) : nullptr; }

// One operation: the helper on the socket, the run (which lets the helper go at its end).
bool runClientOperation(WebDAVClientSocketHelper* helper, WebDAVClientSocket* socket) {
    socket->m_pClientHelper = helper;
    return socket->Run();
}

}  // namespace

// --- readers ---

bool HandlePropFindResponse(WebDAVClientSocket* socket, Ref<String>* href, Ref<String>* host, HTTPAuthContext* context,
                            const Array* headerLines, const Data* body, Ref<MutableArray>* items, bool* repeat,
                            Ref<String>* error) {
    *repeat = false;
    TakeResponseCookies(context, headerLines);
    const int32_t status = GetStatusCode(headerLines);
    if (status == 401) return answerClientChallenge(socket, context, headerLines, u"PROPFIND", *href, repeat, error);
    if (status == 301 || status == 302)
        return followClientRedirect(socket, href, host, context, headerLines, repeat, error);
    if (status != 207) return false;
    Ref<MutableArray> list = items && *items ? *items : MutableArray::create();
    const bool read = ReadMultiStatusItems(*href, body, list);
    if (items && !*items && list->count() > 0) *items = list;
    if (!read) setHelperErrorText(error, u"the server's listing does not read as a multi-status answer");
    return read;
}

bool HandleMkColResponse(WebDAVClientSocket* socket, Ref<String>* baseHRef, Ref<String>* host, HTTPAuthContext* context,
                         const Array* headerLines, const String* folderName, bool* repeat, Ref<String>* error) {
    *repeat = false;
    const int32_t status = GetStatusCode(headerLines);
    if (status == 401) {
        const Ref<String> child = MakeChildHRef(*baseHRef, folderName);
        return answerClientChallenge(socket, context, headerLines, u"MKCOL", child, repeat, error);
    }
    if (status == 301 || status == 302) {
        Ref<String> newHost, newPath;
        if (!readClientRedirect(socket, headerLines, &newHost, &newPath, error)) return false;
        // The location names the new folder; the request is made again from its base.
        const std::u16string_view path = newPath->view();
        const size_t nameLength = folderName ? folderName->length() : 0;
        *baseHRef = String::create(path.substr(0, path.size() - std::min(nameLength, path.size())));
        *host = newHost;
        *repeat = true;
        return true;
    }
    return status == 201;
}

bool HandleDeleteResponse(WebDAVClientSocket* socket, const String* href, const String*, HTTPAuthContext* context,
                          const Array* headerLines, const Data* body, bool* repeat, Ref<String>* error) {
    *repeat = false;
    const int32_t status = GetStatusCode(headerLines);
    if (status == 207) return multiStatusCodeFor(body, href) == 200;
    if (status == 401) return answerClientChallenge(socket, context, headerLines, u"DELETE", href, repeat, error);
    return status == 200 || status == 204;
}

bool HandleMoveResponse(WebDAVClientSocket* socket, const String* href, const String*, HTTPAuthContext* context,
                        const Array* headerLines, const Data* body, bool* repeat, Ref<String>* error) {
    *repeat = false;
    const int32_t status = GetStatusCode(headerLines);
    if (status == 201 || status == 204) return true;
    if (status == 207) {
        const int32_t code = multiStatusCodeFor(body, href);
        return code == 200 || code == 201;
    }
    if (status == 401) return answerClientChallenge(socket, context, headerLines, u"MOVE", href, repeat, error);
    return false;
}

bool HandleCopyResponse(WebDAVClientSocket* socket, const String* href, const String*, HTTPAuthContext* context,
                        const Array* headerLines, bool* repeat, Ref<String>* error) {
    *repeat = false;
    const int32_t status = GetStatusCode(headerLines);
    if (status == 401) return answerClientChallenge(socket, context, headerLines, u"COPY", href, repeat, error);
    return status == 201;
}

bool HandleGetResponse(WebDAVClientSocket* socket, Ref<String>* href, Ref<String>* host, HTTPAuthContext* context,
                       const Array* headerLines, bool* repeat, Ref<String>* error) {
    *repeat = false;
    const int32_t status = GetStatusCode(headerLines);
    if (status == 401) return answerClientChallenge(socket, context, headerLines, u"GET", *href, repeat, error);
    if (status == 301 || status == 302)
        return followClientRedirect(socket, href, host, context, headerLines, repeat, error);
    return status == 200;
}

bool HandlePutResponse(WebDAVClientSocket* socket, const String* href, const String*, HTTPAuthContext* context,
                       const Array* headerLines, bool* repeat, Ref<String>* error) {
    *repeat = false;
    const int32_t status = GetStatusCode(headerLines);
    if (status == 401) return answerClientChallenge(socket, context, headerLines, u"PUT", href, repeat, error);
    return status == 200 || status == 201 || status == 204;
}

// --- listing ---

Ref<String> WebDAVGetItemsClientHelper::getNextRequest() {
    return BuildPropFindRequest(m_psHRef, m_psHost, m_pAuthContext, true, m_iRecurse);
}

bool WebDAVGetItemsClientHelper::doReceivedResponse(WebDAVClientSocket* socket, bool* repeat) {
    Ref<String> href = copyClientText(m_psHRef), host = copyClientText(m_psHost);
    const bool ok = HandlePropFindResponse(socket, &href, &host, m_pAuthContext, m_pslHeaderLines, m_pResponseBody,
                                           m_ppItems, repeat, m_ppsError);
    takeClientLocation(this, socket, href, host);
    return ok;
}

// --- make folder ---

Ref<String> WebDAVMakeFolderClientHelper::getNextRequest() {
    return BuildMkColRequest(m_psHRef, m_psHost, m_pAuthContext, true, m_psName);
}

bool WebDAVMakeFolderClientHelper::doReceivedResponse(WebDAVClientSocket* socket, bool* repeat) {
    Ref<String> base = copyClientText(m_psHRef), host = copyClientText(m_psHost);
    const bool ok =
        HandleMkColResponse(socket, &base, &host, m_pAuthContext, m_pslHeaderLines, m_psName, repeat, m_ppsError);
    // The repeated request keeps its server and port; only its path and Host line change.
    m_psHRef = base;
    m_psHost = host;
    return ok;
}

// --- delete folder ---

void WebDAVDeleteFolderClientHelper::init(const String* href, const String* host, HTTPAuthContext* context,
                                          Ref<String>* errorSlot) {
    WebDAVClientSocketHelper::init(href, host, context, errorSlot);
    m_eState = StateListing;
    m_pslFolderHRefs = MutableArray::create();
    m_pslFolderHRefs->addObject(copyClientText(href ? href : u""_s.get()));
    m_pslFileHRefs = MutableArray::create();
    m_uiCurrent = 0;
}

String* WebDAVDeleteFolderClientHelper::currentHRef() const {
    if (m_eState == StateListing) return cast<String>(m_pslFolderHRefs->objectAtIndex(m_uiCurrent));
    if (m_eState == StateDeletingFiles) return cast<String>(m_pslFileHRefs->objectAtIndex(m_uiCurrent));
    return cast<String>(m_pslFolderHRefs->objectAtIndex(m_pslFolderHRefs->count() - 1 - m_uiCurrent));
}

Ref<String> WebDAVDeleteFolderClientHelper::getNextRequest() {
    if (!m_bRecurse) return BuildDeleteRequest(m_psHRef, m_psHost, m_pAuthContext, true);
    if (m_eState == StateListing) return BuildPropFindRequest(currentHRef(), m_psHost, m_pAuthContext, true, 0);
    return BuildDeleteRequest(currentHRef(), m_psHost, m_pAuthContext, true);
}

bool WebDAVDeleteFolderClientHelper::doReceivedResponse(WebDAVClientSocket* socket, bool* repeat) {
    if (!m_bRecurse)
        return HandleDeleteResponse(socket, m_psHRef, m_psHost, m_pAuthContext, m_pslHeaderLines, m_pResponseBody,
                                    repeat, m_ppsError);
    if (m_eState == StateListing) {
        Ref<String> href = copyClientText(currentHRef()), host = copyClientText(m_psHost);
        Ref<MutableArray> items;
        const bool ok = HandlePropFindResponse(socket, &href, &host, m_pAuthContext, m_pslHeaderLines, m_pResponseBody,
                                               &items, repeat, m_ppsError);
        m_pslFolderHRefs->replaceObjectAtIndex(m_uiCurrent, href);
        if (!sameClientText(host, m_psHost)) {
            m_psHost = host;
            if (socket) socket->SetupServerAndPortFromHost(host);
        }
        if (!ok) return false;
        if (*repeat) return true;
        if (items) {
            for (const Ref<Object>& entry : *items) {
                const WebDAVItem* item = cast<WebDAVItem>(entry.get());
                if (!item || !item->m_psHRef) continue;
                (item->isFolderTemp() ? m_pslFolderHRefs : m_pslFileHRefs)->addObject(item->m_psHRef);
            }
        }
        if (++m_uiCurrent >= m_pslFolderHRefs->count()) {
            m_eState = m_pslFileHRefs->count() > 0 ? StateDeletingFiles : StateDeletingFolders;
            m_uiCurrent = 0;
        }
        *repeat = true;
        return true;
    }
    // Each status of a multi-status answer is looked up under the given folder's address.
    if (!HandleDeleteResponse(socket, m_psHRef, m_psHost, m_pAuthContext, m_pslHeaderLines, m_pResponseBody, repeat,
                              m_ppsError))
        return false;
    if (*repeat) return true;
    ++m_uiCurrent;
    if (m_eState == StateDeletingFiles) {
        if (m_uiCurrent >= m_pslFileHRefs->count()) {
            m_eState = StateDeletingFolders;
            m_uiCurrent = 0;
        }
        *repeat = true;
        return true;
    }
    *repeat = m_uiCurrent < m_pslFolderHRefs->count();
    return true;
}

// --- delete file ---

Ref<String> WebDAVDeleteFileClientHelper::getNextRequest() {
    return BuildDeleteRequest(m_psHRef, m_psHost, m_pAuthContext, true);
}

bool WebDAVDeleteFileClientHelper::doReceivedResponse(WebDAVClientSocket* socket, bool* repeat) {
    return HandleDeleteResponse(socket, m_psHRef, m_psHost, m_pAuthContext, m_pslHeaderLines, m_pResponseBody, repeat,
                                m_ppsError);
}

// --- move and copy ---

Ref<String> WebDAVMoveFolderClientHelper::getNextRequest() {
    return BuildMoveRequest(m_psHRef, m_psHost, m_pAuthContext, true, m_psDstHRef, m_bOverwrite, m_bSecure);
}

bool WebDAVMoveFolderClientHelper::doReceivedResponse(WebDAVClientSocket* socket, bool* repeat) {
    return HandleMoveResponse(socket, m_psHRef, m_psHost, m_pAuthContext, m_pslHeaderLines, m_pResponseBody, repeat,
                              m_ppsError);
}

Ref<String> WebDAVCopyFileClientHelper::getNextRequest() {
    return BuildCopyRequest(m_psHRef, m_psHost, m_pAuthContext, true, m_psDstHRef, m_bOverwrite, m_bSecure);
}

bool WebDAVCopyFileClientHelper::doReceivedResponse(WebDAVClientSocket* socket, bool* repeat) {
    return HandleCopyResponse(socket, m_psHRef, m_psHost, m_pAuthContext, m_pslHeaderLines, repeat, m_ppsError);
}

// --- download ---

bool WebDAVGetFileClientHelper::OpenLocalFile(const String* path) {
    if (!path) return false;
    m_pOutputStream = std::make_unique<CloudFileOutputStream>(path, false);
    return m_pOutputStream->HasSpaceAvailable();
}

Ref<String> WebDAVGetFileClientHelper::getNextRequest() {
    return BuildGetRequest(m_psHRef, m_psHost, m_pAuthContext, true);
}

bool WebDAVGetFileClientHelper::doReceivedResponse(WebDAVClientSocket* socket, bool* repeat) {
    Ref<String> href = copyClientText(m_psHRef), host = copyClientText(m_psHost);
    const bool ok = HandleGetResponse(socket, &href, &host, m_pAuthContext, m_pslHeaderLines, repeat, m_ppsError);
    takeClientLocation(this, socket, href, host);
    return ok;
}

// --- upload ---

Ref<String> WebDAVPutFileClientHelper::getNextRequest() {
    return BuildPutRequest(m_psHRef, m_psHost, m_pAuthContext, true, m_bChunked, 0);
}

void WebDAVPutFileClientHelper::sendRequest(WebDAVClientSocket* socket) {
    if (m_bPuttingEmptyFile) {
        WebDAVClientSocketHelper::sendRequest(socket);
        return;
    }
    // The request and the body stream count in 32 bits: a larger file would be sent cut short.
    const int64_t length = CloudFileSizeOfPath(m_psFile);
    bool sent = length <= std::numeric_limits<uint32_t>::max();
    if (sent) {
        const Ref<String> head = BuildPutRequest(m_psHRef, m_psHost, m_pAuthContext, true, m_bChunked, length);
        socket->logRequest(head);
        sent = SendText(socket, head, m_ppsError);
    }
    if (sent) {
        m_pInputStream = std::make_unique<CloudFileInputStream>(m_psFile);
        sent = m_pInputStream->GetFileDescriptor() >= 0 &&
               SendFileBody(socket, m_pInputStream.get(), m_bChunked, m_ppsError);
    }
    if (!sent) {
        m_bSuccess = false;
        socket->Finish();
    }
}

bool WebDAVPutFileClientHelper::doReceivedResponse(WebDAVClientSocket* socket, bool* repeat) {
    if (!HandlePutResponse(socket, m_psHRef, m_psHost, m_pAuthContext, m_pslHeaderLines, repeat, m_ppsError))
        return false;
    if (*repeat) return true;
    if (m_bPuttingEmptyFile && CloudFileSizeOfPath(m_psFile) != 0) {
        m_bPuttingEmptyFile = false;
        *repeat = true;
    }
    return true;
}

// --- operations ---

bool WebDAVClientHelper::GetWebDAVItems(HTTPAuthContext* context, const String* href, const String* server,
                                        uint32_t port, bool ssl, const String*, const String*, int32_t depthMode,
                                        Ref<MutableArray>* items, Ref<String>* error) {
    Ref<WebDAVClientSocket> socket = ConnectWebDAVSocket(server, port, ssl, context);
    if (!socket) return false;
    Ref<WebDAVGetItemsClientHelper> helper = make<WebDAVGetItemsClientHelper>();
    helper->init(href, MakeHostString(server, port), context, error);
    helper->m_iRecurse = depthMode;
    helper->m_ppItems = items;
    const bool done = runClientOperation(helper, socket);
    if (done && items) WebDAVHelper::SortWebDAVItems(*items);
    return done;
}

bool WebDAVClientHelper::WebDAVGetFile(HTTPAuthContext* context, const String* href, const String* localPath,
                                       const String* server, uint32_t port, bool ssl, const String*, const String*,
                                       Ref<String>* error) {
    Ref<WebDAVClientSocket> socket = ConnectWebDAVSocket(server, port, ssl, context);
    if (!socket) return false;
    Ref<WebDAVGetFileClientHelper> helper = make<WebDAVGetFileClientHelper>();
    helper->init(href, MakeHostString(server, port), context, error);
    if (!helper->OpenLocalFile(localPath)) return false;
    return runClientOperation(helper, socket);
}

bool WebDAVClientHelper::WebDAVPutFile(HTTPAuthContext* context, const String* href, const String* localPath, bool,
                                       const String* server, uint32_t port, bool ssl, const String*, const String*,
                                       Ref<String>* error) {
    Ref<WebDAVClientSocket> socket = ConnectWebDAVSocket(server, port, ssl, context);
    if (!socket) return false;
    Ref<WebDAVPutFileClientHelper> helper = make<WebDAVPutFileClientHelper>();
    helper->init(href, MakeHostString(server, port), context, error);
    helper->m_psFile = copyClientText(localPath);
    // Uploads are always sent with a length.
    helper->m_bChunked = false;
    return runClientOperation(helper, socket);
}

bool WebDAVClientHelper::WebDAVMakeFolder(HTTPAuthContext* context, const String* baseHRef, const String* folderName,
                                          const String* server, uint32_t port, bool ssl, const String*, const String*,
                                          Ref<String>* error) {
    Ref<WebDAVClientSocket> socket = ConnectWebDAVSocket(server, port, ssl, context);
    if (!socket) return false;
    Ref<WebDAVMakeFolderClientHelper> helper = make<WebDAVMakeFolderClientHelper>();
    helper->init(baseHRef, MakeHostString(server, port), context, error);
    helper->m_psName = copyClientText(folderName);
    return runClientOperation(helper, socket);
}

bool WebDAVClientHelper::WebDAVDeleteFolder(HTTPAuthContext* context, const String* href, bool recurse,
                                            const String* server, uint32_t port, bool ssl, const String*, const String*,
                                            Ref<String>* error) {
    Ref<WebDAVClientSocket> socket = ConnectWebDAVSocket(server, port, ssl, context);
    if (!socket) return false;
    Ref<WebDAVDeleteFolderClientHelper> helper = make<WebDAVDeleteFolderClientHelper>();
    helper->init(href, MakeHostString(server, port), context, error);
    helper->m_bRecurse = recurse;
    return runClientOperation(helper, socket);
}

bool WebDAVClientHelper::WebDAVDeleteFile(HTTPAuthContext* context, const String* href, const String* server,
                                          uint32_t port, bool ssl, const String*, const String*, Ref<String>* error) {
    Ref<WebDAVClientSocket> socket = ConnectWebDAVSocket(server, port, ssl, context);
    if (!socket) return false;
    Ref<WebDAVDeleteFileClientHelper> helper = make<WebDAVDeleteFileClientHelper>();
    helper->init(href, MakeHostString(server, port), context, error);
    return runClientOperation(helper, socket);
}

namespace {

bool runMoveOrCopy(Ref<WebDAVMoveFolderClientHelper> helper, HTTPAuthContext* context, const String* href,
                   const String* destinationHRef, bool overwrite, const String* server, uint32_t port, bool ssl,
                   Ref<String>* error) {
    Ref<WebDAVClientSocket> socket = ConnectWebDAVSocket(server, port, ssl, context);
    if (!socket) return false;
    helper->init(href, MakeHostString(server, port), context, error);
    helper->m_bOverwrite = overwrite;
    helper->m_psDstHRef = copyClientText(destinationHRef);
    helper->m_bSecure = ssl;
    return runClientOperation(helper, socket);
}

}  // namespace

bool WebDAVClientHelper::WebDAVMoveFolder(HTTPAuthContext* context, const String* href, const String* destinationHRef,
                                          bool overwrite, const String* server, uint32_t port, bool ssl, const String*,
                                          const String*, Ref<String>* error) {
    return runMoveOrCopy(make<WebDAVMoveFolderClientHelper>(), context, href, destinationHRef, overwrite, server, port,
                         ssl, error);
}

bool WebDAVClientHelper::WebDAVMoveFile(HTTPAuthContext* context, const String* href, const String* destinationHRef,
                                        bool overwrite, const String* server, uint32_t port, bool ssl, const String*,
                                        const String*, Ref<String>* error) {
    return runMoveOrCopy(make<WebDAVMoveFileClientHelper>(), context, href, destinationHRef, overwrite, server, port,
                         ssl, error);
}

bool WebDAVClientHelper::WebDAVCopyFile(HTTPAuthContext* context, const String* href, const String* destinationHRef,
                                        bool overwrite, const String* server, uint32_t port, bool ssl, const String*,
                                        const String*, Ref<String>* error) {
    return runMoveOrCopy(make<WebDAVCopyFileClientHelper>(), context, href, destinationHRef, overwrite, server, port,
                         ssl, error);
}

}  // namespace tsr
