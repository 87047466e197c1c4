// Bytes as a client would send them to the local-network server: the first byte picks where the
// stream is cut, the part before the cut is a request's header block and the rest its body and
// whatever is sent behind it. Checks that the headers parse the same whether they arrive whole
// or in two reads, that a parsed request names a target only inside the served folder, that the
// chunk reader decodes the same whole or in two reads and never claims more bytes than it was
// given, and that a request sent behind a framed body (pipelined) parses as the first does.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/FuzzWebDAVRoot.h"
#include "platform/foundation/Foundation.h"
#include "webdav/WebDAVContextObject.h"
#include "webdav/WebDAVHelper.h"
#include "webdav/WebDAVServerPaths.h"

namespace {

tsr::Ref<tsr::MutableData> webdavFuzzBytes(const uint8_t* data, size_t size) {
    return tsr::MutableData::create(std::vector<uint8_t>(data, data + size));
}

// Parses a header block from the bytes whole and in two reads cut at cut, and checks that both
// agree; the whole one's context, or nothing when the block is not complete.
tsr::Ref<tsr::WebDAVContextObject> parseWebDAVFuzzRequest(const uint8_t* data, size_t size, size_t cut) {
    using namespace tsr;
    Ref<WebDAVContextObject> whole = WebDAVContextObject::init(nullptr, nullptr);
    Ref<MutableData> block = webdavFuzzBytes(data, size);
    const bool wholeParsed = ParseRequestHeaders(block, whole);

    Ref<WebDAVContextObject> parts = WebDAVContextObject::init(nullptr, nullptr);
    parts->m_pBuffer = webdavFuzzBytes(data, cut);
    bool partsParsed = ParseRequestHeaders(parts->m_pBuffer, parts);
    if (!partsParsed) {
        parts->m_pBuffer->appendBytes(data + cut, size - cut);
        partsParsed = ParseRequestHeaders(parts->m_pBuffer, parts);
    }
    // A block complete in its first part is complete in the whole; the reverse holds only when
    // nothing was refused for size on the way.
    if (wholeParsed != partsParsed && parts->m_iRefusedStatus != WebDAVRefusalHeaderTooLarge) std::abort();
    if (!wholeParsed) return nullptr;
    if (whole->m_iRefusedStatus != WebDAVRefusalHeaderTooLarge &&
        parts->m_iRefusedStatus != WebDAVRefusalHeaderTooLarge) {
        if (!whole->m_pslHeaderLines->isEqual(parts->m_pslHeaderLines)) std::abort();
        if (whole->m_uiBufferOffset != parts->m_uiBufferOffset || whole->m_eCommand != parts->m_eCommand) std::abort();
        if (whole->m_iRefusedStatus != parts->m_iRefusedStatus || whole->m_bChunkedData != parts->m_bChunkedData ||
            whole->m_uiContentLength != parts->m_uiContentLength)
            std::abort();
    }
    if (whole->m_psFileOrFolder) {
        if (whole->m_iRefusedStatus == WebDAVRefusalForbidden) std::abort();
        if (!IsLocalPathInsideServerRoot(whole->m_psFileOrFolder)) std::abort();
    }
    // Framing that cannot be read never leaves a body to be read, and always closes.
    if (whole->m_bFramingInvalid && (whole->m_bChunkedData || whole->m_uiContentLength || !whole->m_bCloseConnection))
        std::abort();
    return whole;
}

struct WebDAVFuzzChunks {
    bool complete = false;
    uint64_t decoded = 0, offset = 0;
    int32_t refused = 0;
};

// The bytes as a chunked body, offered in reads that end at each of the cuts and then at size.
WebDAVFuzzChunks decodeWebDAVFuzzChunks(const uint8_t* data, size_t size, std::initializer_list<size_t> cuts) {
    using namespace tsr;
    Ref<WebDAVContextObject> chunks = WebDAVContextObject::init(nullptr, nullptr);
    Ref<MutableData> body = MutableData::create();
    const uint8_t* decoded = nullptr;
    uint64_t decodedLength = 0, thisCall = 0, total = 0;
    bool complete = false;
    std::vector<size_t> ends(cuts);
    ends.push_back(size);
    for (const size_t end : ends) {
        if (end < body->length() || end > size) continue;
        body->appendBytes(data + body->length(), end - body->length());
        complete = WebDAVHelper::ChunkedDataComplete(body, chunks, false, &decoded, &decodedLength, &thisCall, nullptr);
        total += thisCall;
        if (complete || chunks->m_iRefusedStatus != WebDAVRefusalNone) break;
    }
    if (total != chunks->m_uiContentReceived || total > body->length()) std::abort();
    if (chunks->m_uiBufferOffset > body->length()) std::abort();
    if (complete && decodedLength != total) std::abort();
    return {complete, total, chunks->m_uiBufferOffset, chunks->m_iRefusedStatus};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tsr;
    if (size < 1) return 0;
    SetWebDAVServerRoot(String::fromUTF8(FuzzWebDAVRoot()));
    const size_t split = data[0] % size;
    ++data;
    --size;
    const size_t cut = size == 0 ? 0 : split % (size + 1);

    Ref<WebDAVContextObject> whole = parseWebDAVFuzzRequest(data, size, cut);
    if (!whole) return 0;
    const uint64_t bodyStart = whole->m_uiBufferOffset;
    if (bodyStart > size) std::abort();

    // The rest of the bytes as a chunked body, whole and in two reads: the same verdict.
    const size_t rest = size - bodyStart;
    const WebDAVFuzzChunks once = decodeWebDAVFuzzChunks(data + bodyStart, rest, {});
    const WebDAVFuzzChunks twice = decodeWebDAVFuzzChunks(data + bodyStart, rest, {rest / 2});
    if (once.complete != twice.complete || once.refused != twice.refused) std::abort();
    if (once.complete && (once.decoded != twice.decoded || once.offset != twice.offset)) std::abort();

    // The request sent behind this one's body starts where its framing says the body ends.
    if (whole->m_iRefusedStatus != WebDAVRefusalNone) return 0;
    uint64_t next = UINT64_MAX;
    if (whole->m_bChunkedData) {
        if (once.complete) next = bodyStart + once.offset;
    } else if (!whole->m_bApproximateContentLength && whole->m_uiContentLength <= rest) {
        next = bodyStart + whole->m_uiContentLength;
    }
    if (next >= size) return 0;
    parseWebDAVFuzzRequest(data + next, size - next, split % (size - next + 1));
    return 0;
}
