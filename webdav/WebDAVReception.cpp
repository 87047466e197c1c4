#include "webdav/WebDAVReception.h"

#include <algorithm>
#include <vector>

#include "CloudSDK/Services/CloudFileStreams.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "webdav/SocketDataObject.h"
#include "webdav/WebDAVAuthentication.h"
#include "webdav/WebDAVContextObject.h"
#include "webdav/WebDAVFormUpload.h"
#include "webdav/WebDAVGetRequests.h"
#include "webdav/WebDAVHelper.h"
#include "webdav/WebDAVMethodHandlers.h"
#include "webdav/WebDAVResponses.h"
#include "webdav/WebDAVServerNotifications.h"
#include "webdav/WebDAVSignInRecords.h"
#include "webdav/WebDAVUploadFiles.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;

namespace {

// Answers the request with a status and no body; closes afterwards when asked to.
bool answerWebDAVRequestEarly(SocketDataObject* connection, WebDAVContextObject* context, std::u16string_view status,
                              bool close, const Array* extraLines = nullptr) {
    if (close) context->m_bCloseConnection = true;
    const bool written = WriteHTTPResponse(connection, String::create(status), nullptr, extraLines);
    context->m_bStartOfCommand = true;
    return written;
}

// A body that was announced and may not have arrived whole: answering before it is read leaves
// its bytes on the connection, where they would be read as the next request.
bool webdavBodyMayBePending(const WebDAVContextObject* context) {
    // Framing that could not be read leaves the body's end unknown.
    return context->m_bChunkedData || context->m_uiContentLength > 0 || context->m_bFramingInvalid;
}

std::u16string_view webdavRefusalStatus(int32_t refusal) {
    switch (refusal) {
        case WebDAVRefusalForbidden: return u"403 Forbidden";
        case WebDAVRefusalHeaderTooLarge: return u"431 Request Header Fields Too Large";
        case WebDAVRefusalNotImplemented: return u"501 Not Implemented";
        default: return u"400 Bad Request";
    }
}

uint64_t webdavMemoryBodyLimit(const WebDAVContextObject* context) {
    return context->m_eCommand == WebDAVCommandPut ? kWebDAVMaxMemoryPutBody : kWebDAVMaxMemoryBody;
}

}  // namespace

bool RequestTargetExists(const WebDAVContextObject* context) {
    if (context->m_psDecodedURI && context->m_psDecodedURI->view() == u"/") return true;
    if (!context->m_psFileOrFolder) return false;
    // Opened while it was confined: it was there a moment ago, as a stat would say now.
    if (context->m_pListTarget) return true;
    if (context->m_bURIIsFolder) {
        std::u16string folder(context->m_psFileOrFolder->view());
        while (folder.size() > 1 && folder.back() == u'/') folder.pop_back();
        return CR::FolderExists(String::create(std::move(folder)));
    }
    return CR::FileExists(context->m_psFileOrFolder);
}

bool PrepareBodyTarget(const Data* block, WebDAVContextObject* context, Ref<String>* targetPath, bool* isNew) {
    if (context->m_eCommand == WebDAVCommandPost) return PrepareFormUploadTarget(block, context, targetPath, isNew);
    if (!GetWebDAVAllowUploads() || context->m_eCommand != WebDAVCommandPut) return false;
    // A folder is never replaced by a file: its body stays in memory for the handler to refuse.
    if (!context->m_psFileOrFolder || context->m_bURIIsFolder) return false;
    // The body goes into a hidden file beside the target, which replaces it only when whole.
    if (!context->m_psUploadTempPath) {
        context->m_bUploadIsNew = !CR::FileExists(context->m_psFileOrFolder);
        context->m_psUploadTempPath = MakeWebDAVUploadTempPath(context->m_psFileOrFolder);
    }
    *targetPath = context->m_psUploadTempPath;
    *isNew = context->m_bUploadIsNew;
    return true;
}

bool WebDAVBodyIntoFile(const WebDAVContextObject* context, int* fileDescriptor, uint64_t* count) {
    if (!context || !context->m_bCached || context->m_bStartOfCommand || context->m_eCommand != WebDAVCommandPut)
        return false;
    if (context->m_bChunkedData || context->m_bApproximateContentLength || context->m_bFramingInvalid ||
        context->m_iRefusedStatus != WebDAVRefusalNone || context->m_bBodyFileFailed)
        return false;
    if (!context->m_pStream || context->m_pStream->GetFileDescriptor() < 0) return false;
    if (context->m_pBuffer && context->m_pBuffer->length() > 0) return false;
    const uint64_t left =
        context->m_uiContentLength - std::min(context->m_uiContentLength, context->m_uiContentReceived);
    if (left < kWebDAVDownloadBlock) return false;
    *fileDescriptor = context->m_pStream->GetFileDescriptor();
    *count = std::min(left, kWebDAVUploadSegment);
    return true;
}

void NoteWebDAVBodyReadIntoFile(WebDAVContextObject* context, uint64_t written, bool complete) {
    if (!context) return;
    context->m_uiContentReceived += written;
    if (!complete) context->m_bBodyFileFailed = true;
    ReportTransferProgress(context, written, false);
}

bool ReceiveWebDAVRequest(SocketDataObject* connection, const Data* block, WebDAVContextObject* context) {
    while (!context->m_bCached) {
        if (!ParseRequestHeaders(block, context)) {
            context->m_bStartOfCommand = false;
            return true;
        }
        if (context->m_pslHeaderLines && !context->m_pslHeaderLines->empty()) break;
        if (context->m_iRefusedStatus == WebDAVRefusalHeaderTooLarge) break;
        // Empty lines before a request line are passed over, as clients may send one after a body.
        context->m_bCached = false;
        context->m_HeaderScan.Clear();
        if (context->m_uiBufferOffset >= block->length()) {
            context->m_bStartOfCommand = false;
            return true;
        }
    }
    if (context->m_iRefusedStatus == WebDAVRefusalHeaderTooLarge)
        return answerWebDAVRequestEarly(connection, context, webdavRefusalStatus(WebDAVRefusalHeaderTooLarge), true);

    // An address that failed to sign in again and again waits before its next answer is even
    // looked at: answering at once would let it try passwords as fast as it can send them, and
    // a wait only before the answer is sent would be cut short by closing the connection.
    const bool checked = WebDAVSignInWillBeChecked(context);
    if (checked) {
        context->m_dSignInWaitSeconds = ReserveWebDAVSignInCheck(context->m_sPeerAddress);
        if (context->m_dSignInWaitSeconds > 0) {
            context->m_bStartOfCommand = false;
            return true;
        }
    }
    const WebDAVSignIn signIn = CheckWebDAVSignIn(context);
    if (checked && (signIn == WebDAVSignIn::Passed || signIn == WebDAVSignIn::Failed))
        NoteWebDAVSignInResult(context->m_sPeerAddress, signIn == WebDAVSignIn::Passed);
    if (signIn != WebDAVSignIn::Passed) {
        if (webdavBodyMayBePending(context)) context->m_bCloseConnection = true;
        const bool written = WriteUnauthorizedResponse(connection, context);
        context->m_bStartOfCommand = true;
        return written;
    }
    if (context->m_iRefusedStatus != WebDAVRefusalNone)
        return answerWebDAVRequestEarly(connection, context, webdavRefusalStatus(context->m_iRefusedStatus),
                                        webdavBodyMayBePending(context));

    // Once a request: the first call to get here, which is the one that parsed the headers
    // unless the sign-in waited.
    if (context->m_eCommand == WebDAVCommandPut && !context->m_bUploadStartNoticed) {
        context->m_bUploadStartNoticed = true;
        QueueServerNotification(ServerNotificationUploadStarted, context->m_psFileOrFolder, context->m_uiContentLength);
    }

    // Where this call's part of the body starts, before a form upload moves past what it read.
    const uint64_t bodyStart = std::min<uint64_t>(block->length(), context->m_uiBufferOffset);
    const uint64_t receivedBefore = context->m_uiContentReceived;
    Ref<String> targetPath;
    bool isNew = false;
    const bool streamed = PrepareBodyTarget(block, context, &targetPath, &isNew);
    const uint64_t memoryLimit = webdavMemoryBodyLimit(context);
    if (!streamed && !context->m_bChunkedData && context->m_uiContentLength > memoryLimit)
        return answerWebDAVRequestEarly(connection, context, u"413 Payload Too Large", true);

    // A client that waits to be told to go on is told once its headers passed every check above
    // (a refusal instead answers with the body unsent); one that sent its body anyway needs no
    // telling.
    if (context->m_bExpectsContinue && !context->m_bContinueSent) {
        context->m_bContinueSent = true;
        const bool bodyBegun = context->m_uiContentReceived > 0 || block->length() > bodyStart;
        if (webdavBodyMayBePending(context) && !bodyBegun) connection->writeInterim("HTTP/1.1 100 Continue\r\n\r\n");
    }

    const uint8_t* body = nullptr;
    uint64_t bodyLength = 0, fresh = 0;
    bool success = true, complete = false;
    const uint64_t available = block->length() - std::min<uint64_t>(block->length(), context->m_uiBufferOffset);
    // Where the body ends in this block once it is whole: bytes past it are the next request's,
    // never this one's.
    uint64_t bodyEnd = bodyStart;
    if (!context->m_bChunkedData) {
        // A body held in memory is offered whole each time from its start; a streamed one only
        // in what is new.
        const uint64_t wanted =
            context->m_uiContentLength - (streamed ? std::min(context->m_uiContentLength, receivedBefore) : 0);
        bodyEnd = bodyStart + std::min(block->length() - bodyStart, wanted);
        fresh = std::min(available, wanted);
        // A form upload marks what of the new bytes are file data; the rest it has counted itself.
        if (context->m_eCommand == WebDAVCommandPost) fresh = available - std::min(available, context->m_uiBufferClip);
        if (streamed) {
            // A form upload opens its file itself, once it has found the file part.
            if (!context->m_pStream && context->m_eCommand != WebDAVCommandPost)
                context->m_pStream = std::make_unique<CloudFileOutputStream>(targetPath, true);
            if ((fresh && !context->m_pStream) || context->m_bBodyFileFailed) success = false;
            const uint8_t* at = block->bytes() + context->m_uiBufferOffset;
            for (uint64_t done = 0; done < fresh && success;) {
                const uint32_t piece = static_cast<uint32_t>(std::min<uint64_t>(fresh - done, UINT32_C(1) << 30));
                success = context->m_pStream->WriteData(at + done, 0, piece) == static_cast<int32_t>(piece);
                done += piece;
            }
            context->m_uiContentReceived += fresh;
            context->m_uiBufferOffset += fresh;
            bodyLength = context->m_uiContentReceived;
        } else {
            context->m_uiContentReceived = fresh;
            body = fresh ? block->bytes() + context->m_uiBufferOffset : nullptr;
            bodyLength = fresh;
        }
        complete = context->m_uiContentLength <= context->m_uiContentReceived;
    } else {
        const uint8_t* decoded = nullptr;
        uint64_t decodedLength = 0;
        complete =
            WebDAVHelper::ChunkedDataComplete(block, context, streamed, &decoded, &decodedLength, &fresh, targetPath);
        if (context->m_iRefusedStatus != WebDAVRefusalNone)
            return answerWebDAVRequestEarly(connection, context, webdavRefusalStatus(context->m_iRefusedStatus), true);
        if (streamed && (!context->m_pStream || !context->m_pStream->HasSpaceAvailable())) success = false;
        // Decoded bytes in memory, and a chunk still waiting for its end, are both held.
        const uint64_t held = (context->m_pData ? context->m_pData->length() : 0) +
                              (block->length() - std::min<uint64_t>(block->length(), context->m_uiBufferOffset));
        if (held > memoryLimit) return answerWebDAVRequestEarly(connection, context, u"413 Payload Too Large", true);
        body = streamed ? nullptr : decoded;
        bodyLength = decodedLength;
        bodyEnd = context->m_uiBufferOffset;
    }
    if (context->m_eCommand == WebDAVCommandPut) ReportTransferProgress(context, fresh, false);
    if (!success) {
        // The client is told at once and the rest of its upload is not read.
        context->m_pStream.reset();
        return answerWebDAVRequestEarly(connection, context, u"400 Failed", true);
    }
    if (!complete) {
        context->m_bStartOfCommand = false;
        return true;
    }
    const bool result = DispatchWebDAVRequest(connection, context, body, bodyLength, targetPath, isNew);
    context->m_bStartOfCommand = true;
    context->m_uiBufferOffset = bodyEnd;
    return result;
}

bool DispatchWebDAVRequest(SocketDataObject* connection, WebDAVContextObject* context, const uint8_t* body,
                           uint64_t bodyLength, const String* targetPath, bool isNew) {
    if (context->m_pslHeaderLines && !context->m_pslHeaderLines->empty())
        context->m_pslHeaderLines->removeObjectAtIndex(0);
    switch (context->m_eCommand) {
        case WebDAVCommandOptions: WriteOptionsResponse(connection); return true;
        case WebDAVCommandPropFind:
            if (!RequestTargetExists(context)) return WriteNotFoundResponse(connection);
            if (bodyLength == 0) return HandlePropfindWithoutBody(connection, context);
            return HandlePropfindRequest(connection, context, body, bodyLength);
        case WebDAVCommandGet: return HandleGetRequest(connection, context);
        case WebDAVCommandHead: return HandleHeadRequest(connection, context->m_psDecodedURI);
        case WebDAVCommandPut: return HandlePutRequest(connection, context, body, bodyLength, targetPath, isNew);
        case WebDAVCommandLock:
            return HandleLockRequest(connection, context->m_psDecodedURI, context->m_pslHeaderLines, body, bodyLength);
        case WebDAVCommandUnlock: return HandleUnlockRequest(connection, context);
        case WebDAVCommandPropPatch: return HandlePropPatchRequest(connection, context, body, bodyLength);
        case WebDAVCommandDelete: return HandleDeleteRequest(connection, context);
        case WebDAVCommandMove: return HandleMoveRequest(connection, context);
        case WebDAVCommandMkCol: return HandleMkcolRequest(connection, context, bodyLength);
        case WebDAVCommandPost: FinishFormUpload(context); return WriteFolderPage(connection, context->m_psDecodedURI);
        default: return WriteMethodNotAllowed(connection);
    }
}

bool ContinueWebDAVResponse(SocketDataObject* connection, WebDAVContextObject* context) {
    bool result = true;
    if (context->m_pGetStream) {
        // The socket sends a segment straight from the file; the next is asked for when it is
        // out, so a connection's download holds no bytes of its own in memory.
        const uint64_t wanted = std::min<uint64_t>(context->m_ullLeftToRead, kWebDAVDownloadSegment);
        const int file = context->m_pGetStream->GetFileDescriptor();
        if (!wanted || file < 0 || !connection->writeFile(file, context->m_ullGetOffset, wanted)) {
            // The file ended before the length announced: the client cannot be told otherwise,
            // and waiting would hold the connection for ever.
            context->m_pGetStream.reset();
            context->m_ullLeftToRead = 0;
            connection->disconnect();
            return false;
        }
        context->m_ullGetOffset += wanted;
        context->m_ullLeftToRead -= wanted;
        if (context->m_ullLeftToRead == 0) {
            QueueServerNotification(ServerNotificationDownloadFinished, nullptr, 0);
            context->m_pGetStream.reset();
        }
        if (context->m_pGetStream) return result;
    }
    if (context->m_bCloseConnection) connection->disconnectAfterWriting();
    return result;
}

}  // namespace tsr
