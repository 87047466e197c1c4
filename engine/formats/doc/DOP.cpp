/*
 * Chooses the version-specific layout of the document properties from their byte length alone, and
 * carries the bytes past the 2007 layout as an opaque tail. Reading stores the length, and writing
 * consults it to return to the same layout.
 */
#include "engine/formats/doc/DOP.h"

#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

// Thresholds are tested from the largest down, so a length between two of them reads as the
// smaller layout. Zero succeeds with nothing read; a nonzero length below the 97 layout fails.
bool DOP::Read(BaseBinaryInputStream* stream, uint32_t length) {
    m_ulDOPLength = length;
    if (length >= kDop2007Length) return m_pDOP->Read2007(stream, length);
    if (length >= kDop2003Length) return m_pDOP->Read2003(stream);
    if (length >= kDop2002Length) return m_pDOP->Read2002(stream);
    if (length >= kDop2000Length) return m_pDOP->Read2000(stream);
    if (length >= kDop97Length) return m_pDOP->Read97(stream);
    return length == 0;
}

// A length of zero selects the 2007 layout here, although Read takes zero as nothing to read.
bool DOP::Write(BaseBinaryOutputStream* stream) const {
    const uint32_t length = m_ulDOPLength;
    if (length == 0 || length >= kDop2007Length) return m_pDOP->Write2007(stream);
    if (length >= kDop2003Length) return m_pDOP->Write2003(stream);
    if (length >= kDop2002Length) return m_pDOP->Write2002(stream);
    if (length >= kDop2000Length) return m_pDOP->Write2000(stream);
    if (length >= kDop97Length) return m_pDOP->Write97(stream);
    return false;
}

// The old tail is dropped first, so a failed read leaves none behind. The early return also keeps
// the unsigned subtraction from wrapping.
bool DOP2007::ReadExtraData(BaseBinaryInputStream* stream, uint32_t length) {
    m_pExtraData.clear();
    m_ulExtraDataLength = 0;
    if (length <= DOP::kDop2007Length) return true;
    const uint32_t extra = length - DOP::kDop2007Length;
    // The stored length is the file's word: it must fit what is left before it sizes a buffer.
    if (extra > stream->GetBytesRemaining()) return false;
    m_pExtraData.resize(extra);
    RirizoReruzu::ReadData(stream, m_pExtraData.data(), 0, extra, true);
    m_ulExtraDataLength = extra;
    return true;
}

bool DOP2007::WriteExtraData(BaseBinaryOutputStream* stream) const {
    if (m_ulExtraDataLength == 0) return true;
    return RirizoReruzu::WriteData(stream, m_pExtraData.data(), 0, m_ulExtraDataLength);
}

}  // namespace tsr
