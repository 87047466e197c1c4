#include "webdav/SimpleWebDAVServer.h"

#include <algorithm>
#include <chrono>

#include "CloudSDK/Services/CloudOfficeFileManager.h"
#include "webdav/WebDAVReception.h"
#include "webdav/WebDAVServerPaths.h"

namespace tsr {

SimpleWebDAVServer::~SimpleWebDAVServer() {
    // The notifier's target is not owned: it must not be called once the server is gone.
    if (m_pNotifier) RemoveWebDAVServerNotifier(m_pNotifier);
}

bool SimpleWebDAVServer::initWithTCPPort(uint32_t tcpPort, Object* target, std::function<void(Object*)> action,
                                         const std::string& address) {
    SetWebDAVServerRoot(CloudGetDocumentsFolder());
    m_pNotifier = SpreadsheetWebDAVNotifier::init(target, std::move(action));
    AddWebDAVServerNotifier(m_pNotifier);
    // One look for changes a turn of requests, where each request looked for itself.
    m_pLoop->setReadTurns(BeginWebDAVRequestTurn, EndWebDAVRequestTurn);
    return SimpleHTTPServer::initWithTCPPort(tcpPort, address);
}

bool SimpleWebDAVServer::handleRequest(SocketDataObject* state, bool skip, bool* readMore) {
    std::lock_guard<std::recursive_mutex> guard(state->lock);
    WebDAVContextObject* context = state->m_pWebDavContext;
    context->m_bRequestBytesWaiting = false;
    const Data* block = state->receivedData;
    const bool buffered = context->m_pBuffer && context->m_pBuffer->length() > 0;
    if (buffered) {
        if (block) context->m_pBuffer->appendData(block);
        block = context->m_pBuffer;
    }
    if (readMore) *readMore = true;
    if (skip) return true;
    // Handed back with nothing new and nothing buffered (a request waiting without a body):
    // an empty block, held for the call.
    const Ref<Data> empty = block ? nullptr : Data::create();
    if (!block) block = empty;

    const bool result = ReceiveWebDAVRequest(state, block, context);
    // A sign-in that must wait: nothing more is read until the connection layer hands the
    // request back, its bytes kept as for a request not yet whole.
    const bool held = !context->m_bStartOfCommand && context->m_dSignInWaitSeconds > 0;
    state->m_dResumeAfterSeconds = held ? context->m_dSignInWaitSeconds : 0;
    context->m_dSignInWaitSeconds = 0;
    if (context->m_bStartOfCommand) {
        // The answered request ended at the offset; what follows was sent after it (pipelined)
        // and is read once the answer is out. A connection that closes keeps nothing.
        const uint64_t next = std::min<uint64_t>(context->m_uiBufferOffset, block->length());
        const bool keepRest = next < block->length() && !context->m_bCloseConnection && !state->disconnected;
        Ref<MutableData> buffer = std::move(context->m_pBuffer);
        context->Reset();
        if (keepRest) {
            if (buffered) {
                // The rest stays where it is: an erase for each of many small requests would
                // move the bytes after them each time.
                context->m_pBuffer = std::move(buffer);
                context->m_uiBufferOffset = next;
            } else {
                context->m_pBuffer = buffer ? std::move(buffer) : MutableData::create();
                context->m_pBuffer->setLength(0);
                context->m_pBuffer->appendBytes(block->bytes() + next, block->length() - next);
            }
            context->m_bRequestBytesWaiting = true;
        } else {
            if (buffer) buffer->setLength(0);
            context->m_pBuffer = std::move(buffer);
        }
        state->m_headerDeadline.reset();
        if (readMore) *readMore = false;
        return result;
    }
    if (buffered) {
        // Past the offset are the bytes still wanted: the body so far, or empty lines passed over
        // before a request line.
        if (context->m_uiBufferOffset) context->RemoveProcessedData();
    } else {
        const uint64_t from = std::min<uint64_t>(context->m_uiBufferOffset, block->length());
        if (!context->m_pBuffer) {
            context->m_pBuffer = MutableData::create();
            context->m_pBuffer->mutableVector().reserve(4096);
        }
        context->m_pBuffer->appendBytes(block->bytes() + from, block->length() - from);
        // Positions the header scan kept were in the block; they are not in the buffer.
        if (from) context->m_HeaderScan.Clear();
    }
    context->m_uiBufferOffset = 0;
    if (held && readMore) *readMore = false;
    if (context->m_bCached) {
        state->m_headerDeadline.reset();
    } else if (!state->m_headerDeadline && context->m_pBuffer && context->m_pBuffer->length()) {
        state->m_headerDeadline =
            std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                   std::chrono::duration<double>(kHeaderBlockSeconds));
    }
    return result;
}

bool SimpleWebDAVServer::nextBodyIntoFile(SocketDataObject* state, int* fileDescriptor, uint64_t* count) {
    std::lock_guard<std::recursive_mutex> guard(state->lock);
    return WebDAVBodyIntoFile(state->m_pWebDavContext, fileDescriptor, count);
}

void SimpleWebDAVServer::bodyReadIntoFile(SocketDataObject* state, uint64_t written, bool complete) {
    std::lock_guard<std::recursive_mutex> guard(state->lock);
    NoteWebDAVBodyReadIntoFile(state->m_pWebDavContext, written, complete);
}

bool SimpleWebDAVServer::handleResponse(SocketDataObject* state, bool* readMore) {
    std::lock_guard<std::recursive_mutex> guard(state->lock);
    WebDAVContextObject* context = state->m_pWebDavContext;
    const bool result = ContinueWebDAVResponse(state, context);
    if (readMore) *readMore = result && !context->m_pGetStream;
    return result;
}

void SimpleWebDAVServer::hostLoopSliceEnded() {
    // A file removed or replaced while no request came would otherwise stay open, its space
    // taken, until the next one.
    ReleaseChangedWebDAVTargets();
}

}  // namespace tsr
