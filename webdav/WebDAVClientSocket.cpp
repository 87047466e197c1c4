#include "webdav/WebDAVClientSocket.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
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

}  // namespace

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
    return true;
}

bool WebDAVClientSocket::Run() {
    while (!m_bFinished) {
        if (m_pSocket->runOneFor(kRunSliceSeconds) == net::ClientSocket::RunNothingToDo) break;
        if (clientSocketNow() - m_pdtLastActivity > idleLimitSeconds()) break;
    }
    m_pSocket->close();
    return m_pClientHelper && m_pClientHelper->m_bSuccess;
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
    if (m_pClientHelper) m_pClientHelper->receivedResponsePart(this, bytes, length);
    if (m_bFinished) m_pSocket->close();
    else m_pSocket->readData();
}

void WebDAVClientSocket::onClientSocketDidDisconnect(net::ClientSocket*) {
    Ref<WebDAVClientSocket> keep(this);
    m_pBodyStream = nullptr;
    WebDAVClientSocketHelper* helper = m_pClientHelper.get();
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
    if (helper && helper->m_bGotHeaders && helper->m_uiBodyLength > 0 && helper->m_pResponseBody)
        helper->receivedResponse(this);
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
    std::vector<uint8_t> block;
    while (m_pBodyStream && m_uiBodyRemaining > 0 && m_pSocket->pendingWriteBytes() < kUploadQueueAhead) {
        const uint32_t wanted = static_cast<uint32_t>(std::min<uint64_t>(m_uiBodyRemaining, kUploadBlock));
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
        Send(block.data(), got);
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
    Ref<WebDAVClientSocket> socket = WebDAVClientSocket::init();
    socket->m_bSecureConnection = secure;
    if (context) socket->m_pSocket->setPinnedCertificateSHA256(context->m_PinnedCertificateSHA256);
    try {
        if (!socket->Connect(server, port)) return nullptr;
    } catch (...) {
        return nullptr;
    }
    return socket;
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
}

int32_t WebDAVClientSocketHelper::ResponseStatus() const { return GetStatusCode(m_pslHeaderLines); }

bool WebDAVClientSocketHelper::failResponse(WebDAVClientSocket* socket) {
    m_bSuccess = false;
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
        if (!writeClientBody(m_pOutputStream.get(), bytes, bodyBytesWanted(length))) return failResponse(socket);
    } else {
        if (!m_pResponseBody) m_pResponseBody = MutableData::create();
        if (m_pResponseBody->length() + length > kMaxCollectedBody) return failResponse(socket);
        m_pResponseBody->appendBytes(bytes, length);
    }
    m_uiBodyLength += length;

    if (!m_bGotHeaders) {
        bool tooLarge = false;
        if (!WebDAVHelper::ExtractHeaderLines(m_pResponseBody, &m_uiDataOffset, &m_pslHeaderLines, &m_HeaderScan,
                                              &tooLarge)) {
            if (tooLarge) return failResponse(socket);
            return false;
        }
        m_bGotHeaders = true;
        m_pContext = WebDAVContextObject::init(nullptr, nullptr);
        Ref<MutableString> announced = MutableString::create();
        m_bLengthAnnounced = WebDAVHelper::GetHeaderValue(m_pslHeaderLines, u"Content-Length"_s, announced) ||
                             WebDAVHelper::GetHeaderValue(m_pslHeaderLines, u"X-Expected-Entity-Length"_s, announced);
        const int32_t status = GetStatusCode(m_pslHeaderLines);
        if (WebDAVHelper::DataIsChunked(m_pslHeaderLines)) {
            m_pContext->m_bChunkedData = true;
        } else {
            bool invalid = false;
            m_uiContentLength = WebDAVHelper::GetContentLength(m_pslHeaderLines, nullptr, &invalid);
            if (invalid) return failResponse(socket);
            if (!(m_pOutputStream && IsSuccessStatus(status)) && m_uiContentLength > kMaxCollectedBody)
                return failResponse(socket);
        }
        m_pResponseBody->replaceBytesInRange(0, m_uiDataOffset, nullptr, 0);
        m_uiDataOffset = 0;
        m_uiBodyLength = 0;
        const uint64_t left = m_pResponseBody->length();
        const uint64_t wanted = bodyBytesWanted(left);
        m_uiBodyLength = left;
        if (!m_pContext->m_bChunkedData && m_pOutputStream && IsSuccessStatus(status)) {
            if (!writeClientBody(m_pOutputStream.get(), m_pResponseBody->bytes(), wanted)) return failResponse(socket);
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
        if (m_pContext->m_iRefusedStatus != WebDAVRefusalNone) return failResponse(socket);
        if (m_pContext->m_pData && m_pContext->m_pData->length() > kMaxCollectedBody) return failResponse(socket);
        if (!complete) {
            // Decoded chunks are kept in the state; only the undecoded rest stays in the buffer.
            if (m_pResponseBody && m_pContext->m_uiBufferOffset > 0) {
                m_pResponseBody->replaceBytesInRange(0, m_pContext->m_uiBufferOffset, nullptr, 0);
                m_pContext->m_uiBufferOffset = 0;
            }
            return false;
        }
        m_uiContentLength = decodedLength;
        Ref<MutableData> body = m_pContext->m_pData ? m_pContext->m_pData : MutableData::create();
        if (m_pOutputStream) {
            if (!writeClientBody(m_pOutputStream.get(), body->bytes(), body->length())) return failResponse(socket);
            m_pResponseBody = nullptr;
            m_uiBodyLength = decodedLength;
        } else {
            m_pResponseBody = body;
            m_uiBodyLength = body->length();
        }
        m_pContext = nullptr;
    } else if (m_uiBodyLength < m_uiContentLength) {
        return false;
    } else if (m_bLengthAnnounced && m_pResponseBody && m_pResponseBody->length() > m_uiContentLength) {
        // Bytes past the announced length are no part of this body.
        m_pResponseBody->setLength(m_uiContentLength);
    }
    receivedResponse(socket);
    ResetResponseState();
    return true;
}

void WebDAVClientSocketHelper::receivedResponse(WebDAVClientSocket* socket) {
    Ref<WebDAVClientSocketHelper> keep(this);
    if (ResponseStatus() != 401) m_uiChallengesInRow = 0;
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
    if (!ConnectionMustClose(m_pslHeaderLines)) {
        sendRequest(socket);
        return;
    }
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
    next->m_pClientHelper = nullptr;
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
