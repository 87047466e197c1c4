#pragma once
// One connection's request state on the local-network server, and the reader that fills it from
// a request line and its headers. The WebDAV client also uses a context as the state of one
// chunked body (WebDAVHelper::ChunkedDataComplete).
//
// Lengths and counts are 64-bit although the field names say otherwise: uploads and downloads
// above 4 GiB must arrive whole, and the names are what the rest of the server greps for.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CloudSDK/Services/CloudFileStreams.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"
#include "webdav/WebDAVServerPaths.h"

namespace tsr {

// What ParseRequestHeaders must hand back to the reception for a request it will not serve.
// The reception answers with the status and, for an oversized header block, closes.
enum WebDAVRefusal : int32_t {
    WebDAVRefusalNone = 0,
    WebDAVRefusalBadRequest = 400,  // a path the server will not map, a length it cannot hold
    WebDAVRefusalForbidden = 403,  // a target that resolves outside the served folder
    WebDAVRefusalHeaderTooLarge = 431,  // 64 KiB of header block without its empty line
    WebDAVRefusalNotImplemented = 501,  // a transfer coding other than chunked
};

// How far ExtractHeaderLines got in a header block that was not complete yet, so that bytes
// arriving one at a time are looked at once each. Positions are offsets into the block.
struct WebDAVHeaderScan {
    bool m_bActive = false;
    uint64_t m_uiBlockStart = 0;  // where the block began
    uint64_t m_uiLineStart = 0;  // the first line not yet taken
    uint64_t m_uiSeenLength = 0;  // block length at the last call
    int64_t m_iCR = -1, m_iLF = -1;  // first CR / LF at or after the line start, once found
    uint64_t m_uiCRSearched = 0, m_uiLFSearched = 0;  // searched up to here without finding one
    Ref<MutableArray> m_pLines;  // the lines taken so far
    // Set by the caller before each call, or nothing: earlier lines whose objects are taken
    // again, by index, for lines that repeat them (they are immutable, so sharing is safe).
    const std::vector<Ref<String>>* m_pRepeatedLines = nullptr;
    // Set by the caller before each call, or nothing: an emptied list the lines may be put in,
    // taken when nothing else holds it.
    Ref<MutableArray> m_pSpareLines;

    void Clear() { *this = WebDAVHeaderScan(); }
};

enum WebDAVCommand : int32_t {
    WebDAVCommandUnknown = 0,
    WebDAVCommandOptions = 1,
    WebDAVCommandPropFind = 2,
    WebDAVCommandGet = 3,
    WebDAVCommandHead = 4,
    WebDAVCommandPut = 5,
    WebDAVCommandLock = 6,
    WebDAVCommandUnlock = 7,
    WebDAVCommandPropPatch = 8,
    WebDAVCommandDelete = 9,
    WebDAVCommandMove = 10,
    WebDAVCommandMkCol = 11,
    WebDAVCommandPost = 12,
    WebDAVCommandCopy = 13,
};

class WebDAVContextObject : public Object {
public:
    static constexpr uint64_t kNotifyAfterBytes = 102400;

    static Ref<WebDAVContextObject> init(const String* user, const String* password);
    ~WebDAVContextObject() override;

    void Reset();
    void SetCredentials(const String* user, const String* password);
    void RemoveProcessedData();

    Ref<String> m_psUser;
    Ref<String> m_psPassword;
    // The nonce this connection was challenged with.
    Ref<String> m_psNOnce;
    // The last answer was right but its nonce could not be taken: the challenge says stale.
    bool m_bNonceStale = false;
    // The client's address (AsyncSocket::peerAddress); its failed sign-ins are counted together.
    std::string m_sPeerAddress;
    // A sign-in answer waits this long before it is checked (the address failed before); 0: none.
    double m_dSignInWaitSeconds = 0;
    // The upload's start was reported.
    bool m_bUploadStartNoticed = false;
    // The client waits for "100 Continue" before it sends the body (Expect: 100-continue), and
    // whether it was sent.
    bool m_bExpectsContinue = false;
    bool m_bContinueSent = false;
    bool m_bAuthenticated = false;
    bool m_bCached = false;
    Ref<MutableData> m_pBuffer;
    uint64_t m_uiBufferOffset = 0;
    bool m_bStartOfCommand = true;
    bool m_bAccumulate = true;
    Ref<MutableArray> m_pslHeaderLines;
    Ref<String> m_psCommand;
    int32_t m_eCommand = WebDAVCommandUnknown;
    Ref<MutableString> m_psArgs;
    Ref<String> m_psDecodedURI;
    // The request's target as the client sent it, escapes and all: what a Digest answer names.
    Ref<String> m_psRequestURI;
    Ref<String> m_psHost;
    Ref<String> m_psFileOrFolder;
    bool m_bURIIsFolder = false;
    // A GET's target, opened while it was confined, so that the answer asks nothing more of the
    // file system by name.
    std::shared_ptr<const WebDAVOpenFile> m_pReadTarget;
    // A PROPFIND's target, opened while it was confined, for as long as the request: a folder's
    // listing reads it, and its stat answers for the target itself.
    std::shared_ptr<const WebDAVOpenFile> m_pListTarget;
    bool m_bChunkedData = false;
    uint64_t m_uiContentLength = 0;
    bool m_bApproximateContentLength = false;
    uint64_t m_uiContentReceived = 0;
    std::unique_ptr<CloudFileOutputStream> m_pStream;
    Ref<MutableData> m_pData;
    bool m_bCloseConnection = true;
    std::unique_ptr<CloudFileInputStream> m_pGetStream;
    uint64_t m_ullLeftToRead = 0;
    // Where in the file the download's next bytes start.
    uint64_t m_ullGetOffset = 0;
    uint64_t m_ulBytesToNotify = 0;
    uint64_t m_ulNotifyAfterBytes = kNotifyAfterBytes;
    bool m_bFormDataBoundaryFound = false;
    Ref<String> m_psFormDataBoundary;
    bool m_bReadingPostedData = false;
    Ref<String> m_psPostFile;
    Ref<MutableData> m_pPostDataRollingBuffer;
    uint64_t m_uiBufferClip = 0;
    // The hidden file an upload streams into until it is whole (WebDAVUploadFiles.h).
    Ref<String> m_psUploadTempPath;
    // Whether the PUT target did not exist when its upload began.
    bool m_bUploadIsNew = false;
    // The form upload's file part ended at its delimiter; what follows of the body is read and
    // dropped (m_bPostDraining).
    bool m_bPostPartComplete = false;
    bool m_bPostDraining = false;
    // Set by ParseRequestHeaders or the chunk reader when the request must not be served.
    int32_t m_iRefusedStatus = WebDAVRefusalNone;
    // The request's framing (its body's length or coding) could not be read: where its body ends,
    // and so where a next request would start, is unknown, and the connection closes.
    bool m_bFramingInvalid = false;
    // The file refused a write of the body the socket was reading into it.
    bool m_bBodyFileFailed = false;
    // The buffer holds bytes sent after the last answered request (a pipelined request, or its
    // start): they are read before anything more from the socket.
    bool m_bRequestBytesWaiting = false;
    WebDAVHeaderScan m_HeaderScan;
    // The texts of the last request read on this connection. A client asking again and again
    // sends the same request line and headers: the next request takes these objects again
    // where its texts repeat them, rather than making its own. Lines are kept only while they
    // are few and short; the arguments only while nothing else holds them, being mutable.
    std::vector<Ref<String>> m_RepeatedLines;
    Ref<String> m_psRepeatedRequestURI;
    Ref<String> m_psRepeatedDecodedURI;
    Ref<String> m_psRepeatedHost;
    Ref<MutableString> m_psRepeatedArgs;
    // The emptied header list of the last request, for the next one's lines.
    Ref<MutableArray> m_pSpareHeaderLines;
    // The local path a GET's target last mapped to, and what it was mapped from.
    Ref<String> m_psRepeatedTargetURI;
    Ref<String> m_psRepeatedTargetRoot;
    bool m_bRepeatedTargetKeepNames = true;
    Ref<String> m_psRepeatedTargetPath;
};

bool ParseRequestHeaders(const Data* block, WebDAVContextObject* context);
// ParseRequestHeaders in its two steps: reading the block (everything but the local target), then
// mapping the target into the served folder, the one step that asks the file system.
bool ReadRequestHeaderBlock(const Data* block, WebDAVContextObject* context);
void MapRequestTarget(WebDAVContextObject* context);
int32_t GetWebDAVCommand(const String* method);
bool IsKeepAliveRequest(const Array* headerLines);
// 2,147,483,647 stands for unlimited.
int32_t GetDepthHeader(const Array* headerLines);

// The request-target rules: WebDAVRefusalNone when the decoded URI may be mapped at all, else
// the status to refuse it with. "*" passes; a URI that did not decode arrives here empty.
int32_t CheckDecodedURI(const String* decodedURI);

}  // namespace tsr
