#pragma once
// One WebDAV client connection, driven on the calling thread until its operation's helper is done,
// and the base of the per-operation helpers, which frames each response and sends the next request
// on the same connection or, when the server closes it, on a new one. A connection whose last
// answer ended cleanly is kept a while for the next operation to the same server (ConnectWebDAVSocket).
#include <cstdint>
#include <memory>

#include "CloudSDK/Services/CloudFileStreams.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"
#include "platform/net/ClientSocket.h"
#include "webdav/WebDAVContextObject.h"

namespace tsr {

class HTTPAuthContext;
class WebDAVClientSocketHelper;

class WebDAVClientSocketBase : public Object {
public:
    virtual bool Connect(const String* server, uint32_t port);
    virtual int64_t Send(const uint8_t* bytes, int64_t length);

    Ref<String> m_psServer;
    uint32_t m_port = 0;
    bool m_bSecureConnection = false;
};

class WebDAVClientSocket : public WebDAVClientSocketBase, public net::ClientSocketDelegate {
public:
    static constexpr double kRunSliceSeconds = 1.0;
    static constexpr double kIdleLimitSeconds = 30.0;
    // The idle limit in force: kIdleLimitSeconds but while a test shortens it.
    static double idleLimitSeconds() { return idleLimitSlot(); }
    // For tests only: the limit until set back (to kIdleLimitSeconds).
    static void SetIdleLimitForTesting(double seconds) { idleLimitSlot() = seconds; }
    // An upload is read this far ahead of what the socket has written.
    static constexpr size_t kUploadQueueAhead = 262144;
    // A body goes out in pieces this large: each piece is one read of the file and one write to
    // the socket, and small pieces left the upload spending its time in per-call kernel work.
    static constexpr size_t kUploadBlock = 65536;

    static Ref<WebDAVClientSocket> init();
    static Ref<WebDAVClientSocket> init(Ref<WebDAVClientSocketHelper> helper);
    ~WebDAVClientSocket() override;

    // "host:port"; TLS is switched on exactly for port 443.
    void SetupServerAndPortFromHost(const String* host);
    void updateActivity();
    bool Connect(const String* server, uint32_t port) override;
    // Until the helper is done, the connection fails, nothing is left to wait for, or nothing has
    // happened for the idle limit. The helper's m_bSuccess. A kept connection sends the helper's
    // first request itself; one the server had closed meanwhile is replaced by a new connection
    // and the request sent there. Afterwards the connection is kept when its last answer allows,
    // and the helper is let go (a kept connection may be taken by another thread at once).
    bool Run();
    void logRequest(const String*) {}
    void logReceivedData(const uint8_t*, size_t) {}
    // Copies and queues the bytes; the length.
    int64_t Send(const uint8_t* bytes, int64_t length) override;

    // Ends Run once the current event is handled; the connection is then closed or kept.
    void Finish();
    // Streams a file body a few blocks ahead of the socket (SendFileBody).
    bool StartFileBody(CloudBaseBinaryInputStream* stream, bool chunked, Ref<String>* errorSlot);

    bool m_bConnected = false;
    double m_pdtLastActivity = 0;  // seconds on the steady clock
    std::unique_ptr<net::ClientSocket> m_pSocket;
    bool m_bFinished = false;
    Ref<WebDAVClientSocketHelper> m_pClientHelper;
    Ref<String> m_psResponseBuffer;

    // Connection reuse.
    // A kept connection is closed after this long without use rather than offered again.
    static constexpr double kKeptIdleSeconds = 20.0;
    // At most this many connections are kept at once, the least recently used closed first.
    static constexpr size_t kMaxKeptConnections = 4;
    // Closes every kept connection (tests; an account whose server changed).
    static void CloseKeptConnections();
    // Kept connections waiting for an operation.
    static size_t KeptConnectionCount();
    // The answers this connection has carried; more than the operation's own on a kept one.
    uint32_t m_uiAnswersOnConnection = 0;
    // Set by the helper when the answer just read leaves the connection fit for another request.
    bool m_bMayKeep = false;
    // Where the connection went: server, port, TLS, as asked when it was made.
    Ref<String> m_psConnectedServer;
    uint32_t m_uiConnectedPort = 0;
    bool m_bConnectedSecure = false;
    // Taken from the kept connections: the first request waits for Run.
    bool m_bSendOnRun = false;
    // Bytes of the awaited answer have arrived.
    bool m_bAnswerStarted = false;
    // The server closed a kept connection before answering: the request goes on a new one.
    bool m_bRetryOnNewConnection = false;

private:
    static double& idleLimitSlot() {
        static double limit = kIdleLimitSeconds;
        return limit;
    }

    void onClientSocketDidConnect(net::ClientSocket* socket) override;
    void onClientSocketDidRead(net::ClientSocket* socket, const uint8_t* bytes, size_t length) override;
    void onClientSocketDidWrite(net::ClientSocket* socket, size_t length) override;
    void onClientSocketDidDisconnect(net::ClientSocket* socket) override;
    bool pumpFileBody();

    CloudBaseBinaryInputStream* m_pBodyStream = nullptr;  // not owned
    uint64_t m_uiBodyRemaining = 0;
    bool m_bBodyChunked = false;
    Ref<String>* m_ppsBodyError = nullptr;
};

class WebDAVClientSocketHelper : public Object {
public:
    // Bodies collected in memory (listings, error pages, chunked downloads) stop here.
    static constexpr uint64_t kMaxCollectedBody = uint64_t{256} << 20;

    virtual void init(const String* href, const String* host, HTTPAuthContext* context, Ref<String>* errorSlot);
    virtual void sendRequest(WebDAVClientSocket* socket);
    virtual Ref<String> getNextRequest();
    virtual bool doReceivedResponse(WebDAVClientSocket* socket, bool* repeat);
    // One block of received bytes; true when it completed a response.
    virtual bool receivedResponsePart(WebDAVClientSocket* socket, const uint8_t* bytes, size_t length);
    virtual void receivedResponse(WebDAVClientSocket* socket);

    void ResetResponseState();
    int32_t ResponseStatus() const;
    // The answer to a 401: reads the challenge so that the request can be sent again with
    // credentials. A second 401 in a row, or a challenge that cannot be answered, fails with the
    // wrong-password text.
    bool AnswerAuthChallenge(const String* method, const String* path, bool* repeat);
    void SetError(const String* text);

    Ref<String> m_psHRef;
    Ref<String> m_psHost;
    HTTPAuthContext* m_pAuthContext = nullptr;  // not owned
    uint64_t m_uiContentLength = 0;
    uint64_t m_uiDataOffset = 0;
    bool m_bGotHeaders = false;
    Ref<MutableArray> m_pslHeaderLines;
    Ref<MutableData> m_pResponseBody;
    std::unique_ptr<CloudFileOutputStream> m_pOutputStream;
    uint64_t m_uiBodyLength = 0;
    bool m_bSuccess = false;
    Ref<String>* m_ppsError = nullptr;
    Ref<WebDAVContextObject> m_pContext;
    WebDAVHeaderScan m_HeaderScan;
    uint32_t m_uiChallengesInRow = 0;
    bool m_bLengthAnnounced = false;
    // The answer just completed ended exactly where its framing said (a length or the last chunk).
    bool m_bAnswerFramed = false;
    // The operation has already moved once to a new connection after a kept one was found closed.
    bool m_bRetriedOnNewConnection = false;
    // Redirects followed so far; an operation follows at most kMaxRedirects.
    uint32_t m_uiRedirects = 0;
    static constexpr uint32_t kMaxRedirects = 5;

private:
    // Ends the operation on an answer that cannot be read; cause, when given, is its text in words
    // (a key of the string table, or the words themselves).
    bool failResponse(WebDAVClientSocket* socket, const char16_t* cause = nullptr);
    // How many of the arriving body bytes still belong to a body of announced length.
    uint64_t bodyBytesWanted(uint64_t arriving) const;
};

// With a context, its pinned certificate is asked for, and a refused certificate's fingerprint is
// kept there. A kept connection made for the same server, port, TLS, trusted roots and pin (and the
// same test host route) is handed out instead of a new one when there is one.
Ref<WebDAVClientSocket> ConnectWebDAVSocket(const String* server, uint32_t port, bool secure,
                                            HTTPAuthContext* context = nullptr);
Ref<WebDAVClientSocket> NewWebDAVClientSocket();
Ref<String> MakeHostString(const String* server, uint32_t port);
// The text as ASCII bytes; text outside ASCII fails with "Failed to send data to server".
bool SendText(WebDAVClientSocket* socket, const String* text, Ref<String>* errorSlot);
// Sends the stream's bytes (chunked when asked) as the socket drains; the stream must stay open
// until the socket's Run returns. A file that yields fewer bytes than its length fails the operation.
bool SendFileBody(WebDAVClientSocket* socket, CloudBaseBinaryInputStream* stream, bool chunked, Ref<String>* errorSlot);

}  // namespace tsr
