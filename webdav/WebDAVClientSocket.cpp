#include "webdav/WebDAVClientSocket.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "CloudSDK/Services/CloudHTTPAnswers.h"
#include "CloudSDK/Services/CloudOfficeFileManager.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "webdav/WebDAVClientAuth.h"
#include "webdav/WebDAVHelper.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;

namespace {

double clientSocketNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

Ref<String> localizedClientText(const char16_t* key) { return CR::LocalizeString(String::literal(key), nullptr); }

// The causes of answers that cannot be read, said of more than one place.
constexpr const char16_t* kClientAnswerTooLarge = u"the server's answer is larger than 256 MB, more than is read";
constexpr const char16_t* kClientFileNotWritten = u"the downloaded file could not be written";

void setClientError(Ref<String>* slot, Ref<String> text) {
    if (slot) *slot = std::move(text);
}

// Writes a block to the download file; a file that cannot take it fails the operation.
bool writeClientBody(CloudFileOutputStream* stream, const uint8_t* bytes, uint64_t length) {
    for (uint64_t done = 0; done < length;) {
        const uint32_t piece = static_cast<uint32_t>(std::min<uint64_t>(length - done, UINT32_C(1) << 30));
        if (stream->WriteData(bytes + done, 0, piece) != static_cast<int32_t>(piece)) return false;
        done += piece;
    }
    return true;
}

// Connections whose last answer ended cleanly, waiting for the next operation to their server.
struct KeptWebDAVConnection {
    Ref<WebDAVClientSocket> socket;
    double since = 0;
};

std::mutex& keptWebDAVConnectionsLock() {
    static std::mutex lock;
    return lock;
}

// Never destroyed: a kept connection may still be open when the program ends.
std::vector<KeptWebDAVConnection>& keptWebDAVConnections() {
    static auto* kept = new std::vector<KeptWebDAVConnection>();
    return *kept;
}

std::vector<std::string> webDAVTrustedFiles() {
    std::string file = CloudTrustedCertificateFileForTesting();
    if (file.empty()) return {};
    return {std::move(file)};
}

std::vector<uint8_t> webDAVPinnedCertificate(HTTPAuthContext* context) {
    if (!context) return {};
    std::lock_guard<std::recursive_mutex> hold(context->m_Lock);
    return context->m_PinnedCertificateSHA256;
}

// A kept connection made for this server, or null. Connections past their idle time, or that the
// server has closed meanwhile, are closed on the way.
Ref<WebDAVClientSocket> takeKeptWebDAVConnection(const String* server, uint32_t port, bool secure,
                                                 HTTPAuthContext* context) {
    if (!server || port == 0 || port > 65535) return nullptr;
    const std::string host = server->toUTF8();
    const std::vector<std::string> trusted = webDAVTrustedFiles();
    const std::vector<uint8_t> pin = webDAVPinnedCertificate(context);
    const double now = clientSocketNow();
    std::vector<Ref<WebDAVClientSocket>> closing;
    Ref<WebDAVClientSocket> found;
    {
        std::lock_guard<std::mutex> hold(keptWebDAVConnectionsLock());
        std::vector<KeptWebDAVConnection>& kept = keptWebDAVConnections();
        for (size_t i = kept.size(); i-- > 0;) {
            net::ClientSocket& socket = *kept[i].socket->m_pSocket;
            if (now - kept[i].since > WebDAVClientSocket::kKeptIdleSeconds || !socket.isIdleAndOpen()) {
                closing.push_back(kept[i].socket);
                kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            if (!found && socket.madeFor(host, static_cast<uint16_t>(port), secure, trusted, pin)) {
                found = kept[i].socket;
                kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
    for (const Ref<WebDAVClientSocket>& socket : closing) socket->m_pSocket->close();
    return found;
}

// Makes a connection; false when the attempt cannot start.
Ref<WebDAVClientSocket> openNewWebDAVConnection(const String* server, uint32_t port, bool secure,
                                                HTTPAuthContext* context) {
    Ref<WebDAVClientSocket> socket = WebDAVClientSocket::init();
    socket->m_bSecureConnection = secure;
    if (context) socket->m_pSocket->setPinnedCertificateSHA256(webDAVPinnedCertificate(context));
    try {
        if (!socket->Connect(server, port)) return nullptr;
    } catch (...) {
        return nullptr;
    }
    return socket;
}

bool sameClientServer(const WebDAVClientSocket* socket) {
    const String* asked = socket->m_psServer;
    const String* made = socket->m_psConnectedServer;
    if (!asked || !made || asked->view() != made->view()) return false;
    return socket->m_port == socket->m_uiConnectedPort && socket->m_bSecureConnection == socket->m_bConnectedSecure;
}

// The connection is kept for the next operation when its last answer allowed it and nothing of
// this one is still under way; otherwise it is closed.
void keepOrCloseWebDAVConnection(WebDAVClientSocket* socket, bool idle) {
    if (!idle) {
        socket->m_pSocket->close();
        return;
    }
    Ref<WebDAVClientSocket> oldest;
    {
        std::lock_guard<std::mutex> hold(keptWebDAVConnectionsLock());
        std::vector<KeptWebDAVConnection>& kept = keptWebDAVConnections();
        kept.push_back({Ref<WebDAVClientSocket>(socket), clientSocketNow()});
        if (kept.size() > WebDAVClientSocket::kMaxKeptConnections) {
            oldest = kept.front().socket;
            kept.erase(kept.begin());
        }
    }
    if (oldest) oldest->m_pSocket->close();
}

}  // namespace

void WebDAVClientSocket::CloseKeptConnections() {
    std::vector<KeptWebDAVConnection> closing;
    {
        std::lock_guard<std::mutex> hold(keptWebDAVConnectionsLock());
        closing.swap(keptWebDAVConnections());
    }
    for (const KeptWebDAVConnection& kept : closing) kept.socket->m_pSocket->close();
}

size_t WebDAVClientSocket::KeptConnectionCount() {
    std::lock_guard<std::mutex> hold(keptWebDAVConnectionsLock());
    return keptWebDAVConnections().size();
}

// --- base ---

bool WebDAVClientSocketBase::Connect(const String*, uint32_t) { return false; }

int64_t WebDAVClientSocketBase::Send(const uint8_t*, int64_t) { return 0; }

// --- socket ---

Ref<WebDAVClientSocket> WebDAVClientSocket::init() {
    Ref<WebDAVClientSocket> socket = make<WebDAVClientSocket>();
    socket->m_pdtLastActivity = clientSocketNow();
    socket->m_pSocket = std::make_unique<net::ClientSocket>(socket.get());
    return socket;
}

Ref<WebDAVClientSocket> WebDAVClientSocket::init(Ref<WebDAVClientSocketHelper> helper) {
    Ref<WebDAVClientSocket> socket = init();
    socket->m_pClientHelper = std::move(helper);
    return socket;
}

WebDAVClientSocket::~WebDAVClientSocket() { m_pSocket.reset(); }

void WebDAVClientSocket::SetupServerAndPortFromHost(const String* host) {
    Ref<String> server;
    int32_t port = 0;
    if (!SplitHostAndPort(host, &server, &port)) return;
    m_psServer = server;
    m_port = static_cast<uint32_t>(port);
    m_bSecureConnection = port == 443;
}

void WebDAVClientSocket::updateActivity() { m_pdtLastActivity = clientSocketNow(); }

bool WebDAVClientSocket::Connect(const String* server, uint32_t port) {
    if (!server || port == 0 || port > 65535) return false;
    // The system's store, and a test's own authority when one is set.
    m_pSocket->addTrustedCertificateFile(CloudTrustedCertificateFileForTesting());
    if (!m_pSocket->connectToHost(server->toUTF8(), static_cast<uint16_t>(port), m_bSecureConnection)) return false;
    m_psServer = String::create(server->view());
    m_port = port;
    m_psConnectedServer = m_psServer;
    m_uiConnectedPort = port;
    m_bConnectedSecure = m_bSecureConnection;
    return true;
}

bool WebDAVClientSocket::Run() {
    Ref<WebDAVClientSocket> keep(this);
    m_bMayKeep = false;
    if (m_bSendOnRun) {
        // A kept connection is open already: nothing will report it connected.
        m_bSendOnRun = false;
        updateActivity();
        if (m_pClientHelper) m_pClientHelper->sendRequest(this);
        if (!m_bFinished) m_pSocket->readData();
    }
    while (!m_bFinished) {
        if (m_pSocket->runOneFor(kRunSliceSeconds) == net::ClientSocket::RunNothingToDo) break;
        if (clientSocketNow() - m_pdtLastActivity > idleLimitSeconds()) break;
    }
    Ref<WebDAVClientSocketHelper> helper = m_pClientHelper;
    if (m_bRetryOnNewConnection && helper) {
        // The server had closed the kept connection; the request has not been answered, so it
        // goes again on a connection of its own, once.
        m_bRetryOnNewConnection = false;
        m_pSocket->close();
        helper->m_bRetriedOnNewConnection = true;
        helper->ResetResponseState();
        Ref<WebDAVClientSocket> next =
            openNewWebDAVConnection(m_psConnectedServer, m_uiConnectedPort, m_bConnectedSecure, helper->m_pAuthContext);
        m_pClientHelper = nullptr;
        if (!next) return false;
        next->m_pClientHelper = helper;
        return next->Run();
    }
    const bool idle = m_bFinished && m_bMayKeep && m_bConnected && !m_pBodyStream &&
                      m_pSocket->pendingWriteBytes() == 0 && m_pSocket->isIdleAndOpen();
    // The helper is let go before the connection can be handed to another thread.
    m_pClientHelper = nullptr;
    keepOrCloseWebDAVConnection(this, idle);
    return helper && helper->m_bSuccess;
}

int64_t WebDAVClientSocket::Send(const uint8_t* bytes, int64_t length) {
    if (length <= 0) return 0;
    m_pSocket->writeData(std::vector<uint8_t>(bytes, bytes + length));
    return length;
}

void WebDAVClientSocket::Finish() { m_bFinished = true; }

void WebDAVClientSocket::onClientSocketDidConnect(net::ClientSocket*) {
    m_bConnected = true;
    updateActivity();
    Ref<WebDAVClientSocket> keep(this);
    if (m_pClientHelper) m_pClientHelper->sendRequest(this);
    m_pSocket->readData();
}

void WebDAVClientSocket::onClientSocketDidWrite(net::ClientSocket*, size_t) {
    updateActivity();
    if (m_pBodyStream) pumpFileBody();
}

void WebDAVClientSocket::onClientSocketDidRead(net::ClientSocket*, const uint8_t* bytes, size_t length) {
    updateActivity();
    logReceivedData(bytes, length);
    Ref<WebDAVClientSocket> keep(this);
    m_bAnswerStarted = true;
    if (m_pClientHelper && m_pClientHelper->receivedResponsePart(this, bytes, length)) {
        ++m_uiAnswersOnConnection;
        m_bAnswerStarted = false;
    }
    if (!m_bFinished) m_pSocket->readData();
    else if (!m_bMayKeep) m_pSocket->close();
}

void WebDAVClientSocket::onClientSocketDidDisconnect(net::ClientSocket*) {
    Ref<WebDAVClientSocket> keep(this);
    m_pBodyStream = nullptr;
    m_bMayKeep = false;
    WebDAVClientSocketHelper* helper = m_pClientHelper.get();
    // A connection that has carried answers before, closed while nothing of the awaited answer
    // has come: the server let it go (an idle limit, a cap on requests per connection) and has
    // not acted on the request. It is sent again on a new connection once Run returns.
    if (m_bConnected && m_uiAnswersOnConnection > 0 && !m_bAnswerStarted && helper &&
        !helper->m_bRetriedOnNewConnection && !m_bFinished) {
        m_bRetryOnNewConnection = true;
        m_bConnected = false;
        m_bFinished = true;
        return;
    }
    if (!m_bConnected) {
        m_bFinished = true;
        if (!helper) return;
        helper->m_bSuccess = false;
        // The server as it was asked for, and the system's reason in words ("connection refused").
        std::string where = m_psServer ? m_psServer->toUTF8() + ":" + std::to_string(m_port) : std::string();
        std::string reason = m_pSocket->lastError();
        if (!reason.empty()) reason[0] = char(std::tolower(static_cast<unsigned char>(reason[0])));
        if (!reason.empty()) where += (where.empty() ? "(" : " (") + reason + ")";
        if (helper->m_pAuthContext && m_bSecureConnection && !m_pSocket->peerCertificateSHA256().empty()) {
            std::lock_guard<std::recursive_mutex> hold(helper->m_pAuthContext->m_Lock);
            helper->m_pAuthContext->m_RefusedCertificateSHA256 = m_pSocket->peerCertificateSHA256();
        }
        Ref<String> text = localizedClientText(u"FAILED_CONNECT_SERVER_X");
        helper->SetError(CR::Replace(text, u"{0}"_s, String::fromUTF8(where), false));
        return;
    }
    if (helper && !m_bFinished) {
        // An answer closed before its end is not taken for the whole of it: a body shorter than
        // its Content-Length, or chunks without their last, would pass for a listing or a file.
        const bool chunked = helper->m_pContext && helper->m_pContext->m_bChunkedData;
        if (!helper->m_bGotHeaders) {
            helper->m_bSuccess = false;
            helper->SetError(localizedClientText(
                m_bAnswerStarted ? u"the server closed the connection in the middle of its answer's head"
                                 : u"the server closed the connection without answering"));
        } else if (chunked || (helper->m_bLengthAnnounced && helper->m_uiBodyLength < helper->m_uiContentLength)) {
            helper->m_bSuccess = false;
            const std::string got = chunked ? std::string("before the last chunk")
                                            : "after " + std::to_string(helper->m_uiBodyLength) + " of the " +
                                                  std::to_string(helper->m_uiContentLength) + " bytes announced";
            helper->SetError(String::fromUTF8("the server closed the connection " + got));
        } else if (helper->m_uiBodyLength > 0 && helper->m_pResponseBody) {
            helper->receivedResponse(this);
        }
    }
    if (helper) helper->ResetResponseState();
    m_bConnected = false;
}

bool WebDAVClientSocket::StartFileBody(CloudBaseBinaryInputStream* stream, bool chunked, Ref<String>* errorSlot) {
    if (!stream) return false;
    m_pBodyStream = stream;
    m_uiBodyRemaining = stream->GetLength();
    m_bBodyChunked = chunked;
    m_ppsBodyError = errorSlot;
    return pumpFileBody();
}

bool WebDAVClientSocket::pumpFileBody() {
    while (m_pBodyStream && m_uiBodyRemaining > 0) {
        const uint32_t wanted = static_cast<uint32_t>(std::min<uint64_t>(m_uiBodyRemaining, kUploadBlock));
        // A block is read once there is room for all of it, that is once a block has been written
        // out, whose buffer then takes it.
        if (m_pSocket->pendingWriteBytes() + wanted > kUploadQueueAhead) break;
        // Each piece is read into the buffer that is queued for the socket, not copied there; a
        // buffer the socket has written out is taken again, so no block is allocated and cleared.
        std::vector<uint8_t> block = m_pSocket->takeWrittenBuffer(kUploadBlock);
        if (block.size() < wanted) block.resize(wanted);
        const int32_t got = m_pBodyStream->ReadData(block.data(), 0, wanted);
        if (got <= 0) {
            // The file is shorter than it said: the server would wait for the rest for ever.
            m_pBodyStream = nullptr;
            setClientError(m_ppsBodyError, localizedClientText(u"Failed to send data to server"));
            if (m_pClientHelper) m_pClientHelper->m_bSuccess = false;
            Finish();
            m_pSocket->close();
            return false;
        }
        if (m_bBodyChunked) {
            char size[24];
            std::snprintf(size, sizeof size, "%x\r\n", static_cast<unsigned>(got));
            Send(reinterpret_cast<const uint8_t*>(size), static_cast<int64_t>(std::strlen(size)));
        }
        block.resize(static_cast<size_t>(got));
        m_pSocket->writeData(std::move(block));
        if (m_bBodyChunked) Send(reinterpret_cast<const uint8_t*>("\r\n"), 2);
        m_uiBodyRemaining -= static_cast<uint64_t>(got);
    }
    if (m_pBodyStream && m_uiBodyRemaining == 0) {
        if (m_bBodyChunked) Send(reinterpret_cast<const uint8_t*>("0\r\n\r\n"), 5);
        m_pBodyStream = nullptr;
    }
    return true;
}

Ref<WebDAVClientSocket> NewWebDAVClientSocket() { return WebDAVClientSocket::init(); }

Ref<WebDAVClientSocket> ConnectWebDAVSocket(const String* server, uint32_t port, bool secure,
                                            HTTPAuthContext* context) {
    if (Ref<WebDAVClientSocket> kept = takeKeptWebDAVConnection(server, port, secure, context)) {
        kept->m_bSendOnRun = true;
        kept->m_bFinished = false;
        kept->m_bMayKeep = false;
        kept->m_bAnswerStarted = false;
        kept->m_bRetryOnNewConnection = false;
        kept->m_psServer = kept->m_psConnectedServer;
        kept->m_port = kept->m_uiConnectedPort;
        kept->m_bSecureConnection = kept->m_bConnectedSecure;
        kept->updateActivity();
        return kept;
    }
    return openNewWebDAVConnection(server, port, secure, context);
}

Ref<String> MakeHostString(const String* server, uint32_t port) {
    std::u16string text(server ? server->view() : std::u16string_view());
    const std::string digits = ":" + std::to_string(port);
    text.append(digits.begin(), digits.end());
    return String::create(std::move(text));
}

bool SendText(WebDAVClientSocket* socket, const String* text, Ref<String>* errorSlot) {
    std::vector<uint8_t> bytes;
    const std::u16string_view units = text ? text->view() : std::u16string_view();
    bytes.reserve(units.size());
    for (const char16_t c : units) {
        if (c > 0x7F) {
            setClientError(errorSlot, localizedClientText(u"Failed to send data to server"));
            return false;
        }
        bytes.push_back(static_cast<uint8_t>(c));
    }
    if (!socket) return false;
    for (int64_t done = 0; done < static_cast<int64_t>(bytes.size());) {
        const int64_t sent = socket->Send(bytes.data() + done, static_cast<int64_t>(bytes.size()) - done);
        if (sent <= 0) return false;
        done += sent;
    }
    return true;
}

bool SendFileBody(WebDAVClientSocket* socket, CloudBaseBinaryInputStream* stream, bool chunked,
                  Ref<String>* errorSlot) {
    return socket && socket->StartFileBody(stream, chunked, errorSlot);
}

// --- helper ---

void WebDAVClientSocketHelper::init(const String* href, const String* host, HTTPAuthContext* context,
                                    Ref<String>* errorSlot) {
    m_psHRef = href ? String::create(href->view()) : nullptr;
    m_psHost = host ? String::create(host->view()) : nullptr;
    m_pAuthContext = context;
    m_ppsError = errorSlot;
}

void WebDAVClientSocketHelper::SetError(const String* text) {
    if (m_ppsError) *m_ppsError = text ? String::create(text->view()) : nullptr;
}

void WebDAVClientSocketHelper::sendRequest(WebDAVClientSocket* socket) {
    const Ref<String> request = getNextRequest();
    socket->logRequest(request);
    if (!SendText(socket, request, m_ppsError)) {
        m_bSuccess = false;
        socket->Finish();
    }
}

Ref<String> WebDAVClientSocketHelper::getNextRequest() { return nullptr; }

bool WebDAVClientSocketHelper::doReceivedResponse(WebDAVClientSocket*, bool*) { return false; }

void WebDAVClientSocketHelper::ResetResponseState() {
    m_bGotHeaders = false;
    m_bLengthAnnounced = false;
    m_pslHeaderLines = nullptr;
    m_uiDataOffset = 0;
    m_uiContentLength = 0;
    m_uiBodyLength = 0;
    m_pResponseBody = nullptr;
    m_pContext = nullptr;
    m_HeaderScan.Clear();
    m_bAnswerFramed = false;
}

int32_t WebDAVClientSocketHelper::ResponseStatus() const { return GetStatusCode(m_pslHeaderLines); }

bool WebDAVClientSocketHelper::failResponse(WebDAVClientSocket* socket, const char16_t* cause) {
    if (cause) SetError(localizedClientText(cause));
    m_bSuccess = false;
    socket->m_bMayKeep = false;
    ResetResponseState();
    socket->Finish();
    return false;
}

uint64_t WebDAVClientSocketHelper::bodyBytesWanted(uint64_t arriving) const {
    if (!m_bLengthAnnounced) return arriving;
    const uint64_t had = std::min(m_uiBodyLength, m_uiContentLength);
    return std::min(arriving, m_uiContentLength - had);
}

bool WebDAVClientSocketHelper::receivedResponsePart(WebDAVClientSocket* socket, const uint8_t* bytes, size_t length) {
    if (socket->m_bFinished) return false;
    const bool toFile = m_bGotHeaders && m_pOutputStream && !m_pContext->m_bChunkedData &&
                        IsSuccessStatus(GetStatusCode(m_pslHeaderLines));
    if (toFile) {
        if (!writeClientBody(m_pOutputStream.get(), bytes, bodyBytesWanted(length)))
            return failResponse(socket, kClientFileNotWritten);
    } else {
        if (!m_pResponseBody) m_pResponseBody = MutableData::create();
        if (m_pResponseBody->length() + length > kMaxCollectedBody) return failResponse(socket, kClientAnswerTooLarge);
        m_pResponseBody->appendBytes(bytes, length);
    }
    m_uiBodyLength += length;

    if (!m_bGotHeaders) {
        bool tooLarge = false;
        if (!WebDAVHelper::ExtractHeaderLines(m_pResponseBody, &m_uiDataOffset, &m_pslHeaderLines, &m_HeaderScan,
                                              &tooLarge)) {
            if (tooLarge) return failResponse(socket, u"the server's answer has a head larger than 64 KB");
            return false;
        }
        m_bGotHeaders = true;
        m_pContext = WebDAVContextObject::init(nullptr, nullptr);
        Ref<MutableString> announced = MutableString::create();
        m_bLengthAnnounced = WebDAVHelper::GetHeaderValue(m_pslHeaderLines, u"Content-Length"_s, announced) ||
                             WebDAVHelper::GetHeaderValue(m_pslHeaderLines, u"X-Expected-Entity-Length"_s, announced);
        const int32_t status = GetStatusCode(m_pslHeaderLines);
        if (status < 100 || status > 999)
            return failResponse(socket, u"the server's answer does not begin with an HTTP status line");
        if (WebDAVHelper::DataIsChunked(m_pslHeaderLines)) {
            m_pContext->m_bChunkedData = true;
        } else {
            bool invalid = false;
            m_uiContentLength = WebDAVHelper::GetContentLength(m_pslHeaderLines, nullptr, &invalid);
            if (invalid) return failResponse(socket, u"the server's answer gives a Content-Length that is no length");
            if (!(m_pOutputStream && IsSuccessStatus(status)) && m_uiContentLength > kMaxCollectedBody)
                return failResponse(socket, kClientAnswerTooLarge);
        }
        m_pResponseBody->replaceBytesInRange(0, m_uiDataOffset, nullptr, 0);
        m_uiDataOffset = 0;
        m_uiBodyLength = 0;
        const uint64_t left = m_pResponseBody->length();
        const uint64_t wanted = bodyBytesWanted(left);
        m_uiBodyLength = left;
        if (!m_pContext->m_bChunkedData && m_pOutputStream && IsSuccessStatus(status)) {
            if (!writeClientBody(m_pOutputStream.get(), m_pResponseBody->bytes(), wanted))
                return failResponse(socket, kClientFileNotWritten);
            m_pResponseBody = nullptr;
        } else if (!m_pContext->m_bChunkedData && m_bLengthAnnounced && m_uiContentLength > left) {
            // Room for the announced body at once, rather than copying it as it doubles.
            m_pResponseBody->mutableVector().reserve(m_uiContentLength);
        }
    }

    if (m_pContext->m_bChunkedData) {
        const uint8_t* decoded = nullptr;
        uint64_t decodedLength = 0;
        const bool complete = WebDAVHelper::ChunkedDataComplete(m_pResponseBody, m_pContext, false, &decoded,
                                                                &decodedLength, nullptr, nullptr);
        if (m_pContext->m_iRefusedStatus != WebDAVRefusalNone)
            return failResponse(socket, u"the server's answer has a chunk whose size cannot be read");
        if (m_pContext->m_pData && m_pContext->m_pData->length() > kMaxCollectedBody)
            return failResponse(socket, kClientAnswerTooLarge);
        if (!complete) {
            // Decoded chunks are kept in the state; only the undecoded rest stays in the buffer.
            if (m_pResponseBody && m_pContext->m_uiBufferOffset > 0) {
                m_pResponseBody->replaceBytesInRange(0, m_pContext->m_uiBufferOffset, nullptr, 0);
                m_pContext->m_uiBufferOffset = 0;
            }
            return false;
        }
        m_uiContentLength = decodedLength;
        m_bAnswerFramed = m_pResponseBody && m_pContext->m_uiBufferOffset == m_pResponseBody->length();
        Ref<MutableData> body = m_pContext->m_pData ? m_pContext->m_pData : MutableData::create();
        if (m_pOutputStream) {
            if (!writeClientBody(m_pOutputStream.get(), body->bytes(), body->length()))
                return failResponse(socket, kClientFileNotWritten);
            m_pResponseBody = nullptr;
            m_uiBodyLength = decodedLength;
        } else {
            m_pResponseBody = body;
            m_uiBodyLength = body->length();
        }
        m_pContext = nullptr;
    } else if (m_uiBodyLength < m_uiContentLength) {
        return false;
    } else {
        const int32_t status = GetStatusCode(m_pslHeaderLines);
        // Without a length only an answer that has no body by its status ends where it did.
        m_bAnswerFramed = m_bLengthAnnounced ? m_uiBodyLength == m_uiContentLength
                                             : (status == 204 || status == 304) && m_uiBodyLength == 0;
        if (m_bLengthAnnounced && m_pResponseBody && m_pResponseBody->length() > m_uiContentLength) {
            // Bytes past the announced length are no part of this body.
            m_pResponseBody->setLength(m_uiContentLength);
        }
    }
    receivedResponse(socket);
    ResetResponseState();
    return true;
}

void WebDAVClientSocketHelper::receivedResponse(WebDAVClientSocket* socket) {
    Ref<WebDAVClientSocketHelper> keep(this);
    if (ResponseStatus() != 401) m_uiChallengesInRow = 0;
    // Whatever the operation makes of the answer, the connection may carry another request.
    socket->m_bMayKeep = m_bAnswerFramed && !ConnectionMustClose(m_pslHeaderLines);
    bool repeat = false;
    if (!doReceivedResponse(socket, &repeat)) {
        socket->Finish();
        return;
    }
    if (!repeat) {
        m_bSuccess = true;
        socket->Finish();
        return;
    }
    // The next request of the operation goes on this connection when it may and when the server
    // it is for is still the one the connection was made to.
    if (socket->m_bMayKeep && sameClientServer(socket)) {
        socket->m_bMayKeep = false;
        sendRequest(socket);
        return;
    }
    socket->m_bMayKeep = false;
    socket->m_pSocket->close();
    Ref<WebDAVClientSocket> next =
        ConnectWebDAVSocket(socket->m_psServer, socket->m_port, socket->m_bSecureConnection, m_pAuthContext);
    if (!next) {
        // Nothing will answer on the closed connection, so the operation ends without success.
        sendRequest(socket);
        return;
    }
    ResetResponseState();
    next->m_pClientHelper = this;
    m_bSuccess = next->Run();
    socket->Finish();
}

bool WebDAVClientSocketHelper::AnswerAuthChallenge(const String* method, const String* path, bool* repeat) {
    if (m_uiChallengesInRow++ == 0 && ParseAuthChallenge(m_pAuthContext, m_pslHeaderLines, method, path)) {
        if (repeat) *repeat = true;
        return true;
    }
    SetError(localizedClientText(u"AUTH_FAILED_WRONG_PASSWORD"));
    return false;
}

}  // namespace tsr
