/*
 * Takes record bodies off a stream, whole or by their fixed head, and writes byte runs back; the
 * body reads check the length against the bytes remaining before they allocate or consume
 * anything.
 */
#include "engine/formats/xls/XLSRecordBody.h"

#include <algorithm>

#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

XLSFixedBody::XLSFixedBody(BaseBinaryInputStream* stream, uint32_t length, uint32_t size, std::vector<uint8_t>* rest) {
    if (!stream) return;
    if (length > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
    // With length 20 and size 12, 12 bytes are kept and 8 go to rest or are skipped; with length
    // 5, 5 are kept and IsRead answers false. A size above kMaxSize can never count as read.
    m_uiKept = std::min({length, size, kMaxSize});
    if (m_uiKept > 0) RirizoReruzu::ReadData(stream, m_bytes, 0, m_uiKept, true);
    m_bRead = m_uiKept == size;
    if (m_bRead && rest) {
        XLSBody::ReadBodyBytes(stream, length - size, *rest);
        return;
    }
    stream->Skip(length - m_uiKept);
}

namespace XLSBody {

bool ReadBodyBytes(BaseBinaryInputStream* stream, uint32_t length, std::vector<uint8_t>& body) {
    if (!stream) return false;
    if (length > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
    body.assign(length, 0);
    return length == 0 || RirizoReruzu::ReadData(stream, body.data(), 0, length, true);
}

bool PassOverRest(BaseBinaryInputStream* stream, uint32_t start, uint32_t length) {
    // start must be the stream's offset at the body's first byte, taken before any field was read.
    const uint32_t used = stream->GetOffset() - start;
    if (used >= length) return true;
    const uint32_t target = start + length;
    return stream->Skip(length - used) == target;
}

bool WriteBytes(BaseBinaryOutputStream* stream, const uint8_t* bytes, uint32_t count) {
    return count == 0 || (stream && RirizoReruzu::WriteData(stream, bytes, 0, count));
}

bool WriteBodyBytes(BaseBinaryOutputStream* stream, const std::vector<uint8_t>& body) {
    return WriteBytes(stream, body.data(), static_cast<uint32_t>(body.size()));
}

}  // namespace XLSBody

}  // namespace tsr
