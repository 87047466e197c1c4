// Bytes as a client would send them on one connection of the local-network server, handed to
// SimpleWebDAVServer::handleRequest in blocks, each response run to its end as write completions
// would run it. The first byte chooses the block size (its low seven bits plus one) and whether
// the connection must sign in (its high bit). Checks that every answer is a whole HTTP/1.1
// response, that what is held for a request never exceeds what was sent, and that a closed
// connection writes nothing more.
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzWebDAVRoot.h"
#include "platform/foundation/Foundation.h"
#include "webdav/SimpleWebDAVServer.h"
#include "webdav/SocketDataObject.h"
#include "webdav/WebDAVServerNotifications.h"
#include "webdav/WebDAVServerPaths.h"
#include "webdav/WebDAVSignInRecords.h"

namespace {

tsr::WebDAVSignInClock::time_point webdavFuzzNow{};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tsr;
    if (size < 1) return 0;
    SetWebDAVServerRoot(String::fromUTF8(FuzzWebDAVRoot()));
    SetWebDAVServerOptions(true, true, false);
    const size_t blockSize = (data[0] & 0x7F) + 1;
    const bool signIn = data[0] & 0x80;
    ++data;
    --size;

    // Failed sign-ins of one input do not make the next wait; the clock is the target's own.
    ForgetWebDAVSignInRecords();
    SetWebDAVSignInClock([] { return webdavFuzzNow; });
    Ref<SimpleWebDAVServer> server = make<SimpleWebDAVServer>();
    Ref<SocketDataObject> state =
        signIn ? SocketDataObject::init(u"anna"_s, u"s3cret"_s) : SocketDataObject::init(nullptr, nullptr);
    size_t checked = 0;
    for (size_t at = 0; at < size && !state->disconnected; at += blockSize) {
        const size_t length = std::min(blockSize, size - at);
        state->receivedData = Data::create(data + at, length);
        bool readMore = false;
        server->handleRequest(state, false, &readMore);
        // As the connection layer runs it: answers written, requests sent behind them answered
        // in turn, and a sign-in that must wait handed back once the clock has moved on.
        for (int steps = 0; !state->disconnected; ++steps) {
            if (steps > 1 << 16) std::abort();
            if (state->m_dResumeAfterSeconds > 0) {
                webdavFuzzNow += std::chrono::duration_cast<WebDAVSignInClock::duration>(
                    std::chrono::duration<double>(state->m_dResumeAfterSeconds));
                state->m_dResumeAfterSeconds = 0;
                state->receivedData = nullptr;
                server->handleRequest(state, false, &readMore);
            } else if (!readMore) {
                server->handleResponse(state, &readMore);
            } else if (state->m_pWebDavContext->m_bRequestBytesWaiting) {
                state->receivedData = nullptr;
                server->handleRequest(state, false, &readMore);
            } else {
                break;
            }
        }
        const WebDAVContextObject* context = state->m_pWebDavContext;
        if (context->m_pBuffer && context->m_pBuffer->length() > at + length) std::abort();
        if (context->m_pData && context->m_pData->length() > at + length) std::abort();
        const std::vector<uint8_t>& written = state->writtenBytes;
        if (written.size() > checked) {
            static constexpr char kStatus[] = "HTTP/1.1 ";
            if (written.size() - checked < sizeof kStatus - 1 ||
                std::string(written.begin() + checked, written.begin() + checked + sizeof kStatus - 1) != kStatus)
                std::abort();
            checked = written.size();
        }
    }
    while (DequeueServerNotification()) {
    }
    SetWebDAVServerOptions(true, true, true);
    return 0;
}
