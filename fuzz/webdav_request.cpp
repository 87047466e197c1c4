// Bytes as a client would send them to the local-network server: the first byte picks where the
// stream is cut, the part before the cut is a request's header block and the rest its chunked
// body. Checks that the headers parse the same whether they arrive whole or in two reads, that a
// parsed request names a target only inside the served folder, and that the chunk reader never
// claims more bytes than it was given.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tsr;
    if (size < 1) return 0;
    SetWebDAVServerRoot(String::fromUTF8(FuzzWebDAVRoot()));
    const size_t split = data[0] % size;
    ++data;
    --size;
    const size_t cut = size == 0 ? 0 : split % (size + 1);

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
    if (!wholeParsed) return 0;
    if (whole->m_iRefusedStatus != WebDAVRefusalHeaderTooLarge &&
        parts->m_iRefusedStatus != WebDAVRefusalHeaderTooLarge) {
        if (!whole->m_pslHeaderLines->isEqual(parts->m_pslHeaderLines)) std::abort();
        if (whole->m_uiBufferOffset != parts->m_uiBufferOffset || whole->m_eCommand != parts->m_eCommand) std::abort();
    }
    if (whole->m_psFileOrFolder) {
        if (whole->m_iRefusedStatus == WebDAVRefusalForbidden) std::abort();
        if (!IsLocalPathInsideServerRoot(whole->m_psFileOrFolder)) std::abort();
    }

    // The rest of the bytes as a chunked body, offered in two reads.
    Ref<WebDAVContextObject> chunks = WebDAVContextObject::init(nullptr, nullptr);
    const uint64_t bodyStart = whole->m_uiBufferOffset;
    if (bodyStart > size) std::abort();
    Ref<MutableData> body = webdavFuzzBytes(data + bodyStart, (size - bodyStart) / 2);
    const uint8_t* decoded = nullptr;
    uint64_t decodedLength = 0, thisCall = 0, total = 0;
    bool complete =
        WebDAVHelper::ChunkedDataComplete(body, chunks, false, &decoded, &decodedLength, &thisCall, nullptr);
    total += thisCall;
    if (!complete) {
        body->appendBytes(data + bodyStart + body->length(), size - bodyStart - body->length());
        complete = WebDAVHelper::ChunkedDataComplete(body, chunks, false, &decoded, &decodedLength, &thisCall, nullptr);
        total += thisCall;
    }
    if (total != chunks->m_uiContentReceived || total > body->length()) std::abort();
    if (chunks->m_uiBufferOffset > body->length()) std::abort();
    if (complete && decodedLength != total) std::abort();
    return 0;
}
