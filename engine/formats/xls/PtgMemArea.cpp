/*
 * Reads, writes and moves a memory-area token in two pieces: a fixed 6-byte body, and a list of
 * areas that travels apart from it in the formula's extra data. The byte-buffer readers check the
 * bytes left and answer false, while the stream readers rely on the raised read error and answer
 * true. A move touches just the areas, and a token whose areas were hit by a deletion hands its
 * length field to an error token.
 */
#include "engine/formats/xls/PtgMemArea.h"

#include "engine/formats/xls/XLSFormulaTokens.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

// Testing offset > length first keeps length - offset from wrapping. That one check covers all
// four words, so their results need no test, and a short buffer changes neither fields nor offset.
bool Ref8U::Read(const uint8_t* bytes, uint32_t length, uint32_t& offset) {
    if (!bytes || offset > length || length - offset < 8) return false;
    XLSBody::ReadWord(bytes, length, offset, &rwFirst);
    XLSBody::ReadWord(bytes, length, offset, &rwLast);
    XLSBody::ReadWord(bytes, length, offset, &colFirst);
    XLSBody::ReadWord(bytes, length, offset, &colLast);
    return true;
}

bool Ref8U::ReadFromStream(BaseBinaryInputStream* stream) {
    rwFirst = RirizoReruzu::ReadUShortX(stream);
    rwLast = RirizoReruzu::ReadUShortX(stream);
    colFirst = RirizoReruzu::ReadUShortX(stream);
    colLast = RirizoReruzu::ReadUShortX(stream);
    return true;
}

bool Ref8U::WriteToStream(BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteUShort(stream, rwFirst) && RirizoReruzu::WriteUShort(stream, rwLast) &&
           RirizoReruzu::WriteUShort(stream, colFirst) && RirizoReruzu::WriteUShort(stream, colLast);
}

bool Ref8U::MoveReferences(const XLSMoveCellReferences* mover, uint16_t, uint16_t) {
    return MoveAbsoluteArea(mover, colFirst, rwFirst, colLast, rwLast);
}

// Areas are appended, so start from an empty list. With a declared 3 and 20 bytes after the count,
// two areas are kept, the third finds 4 bytes, and count ends as 2.
bool PtgExtraMem::Read(const uint8_t* bytes, uint32_t length, uint32_t& offset) {
    uint16_t declared = 0;
    if (!XLSBody::ReadWord(bytes, length, offset, &declared)) {
        if (offset < length) offset = length;
        return false;
    }
    for (uint16_t i = 0; i < declared; ++i) {
        Ref<Ref8U> area = make<Ref8U>();
        if (!area->Read(bytes, length, offset)) {
            offset = length;
            return false;
        }
        array_.push_back(area);
        // Kept equal to the list size on each pass, because WriteToStream announces count and then
        // writes the whole list.
        count = static_cast<uint16_t>(array_.size());
    }
    return true;
}

bool PtgExtraMem::ReadFromStream(BaseBinaryInputStream* stream) {
    count = RirizoReruzu::ReadUShortX(stream);
    for (uint16_t i = 0; i < count; ++i) {
        Ref<Ref8U> area = make<Ref8U>();
        area->ReadFromStream(stream);
        array_.push_back(area);
    }
    return true;
}

bool PtgExtraMem::WriteToStream(BaseBinaryOutputStream* stream) const {
    if (!RirizoReruzu::WriteUShort(stream, count)) return false;
    for (const auto& area : array_)
        if (!area->WriteToStream(stream)) return false;
    return true;
}

// Stops at the first deleted area, when earlier ones may already have moved; the caller then
// replaces the token, so the list is no longer used.
bool PtgExtraMem::MoveReferences(const XLSMoveCellReferences* mover, uint16_t column, uint16_t row) {
    for (const auto& area : array_)
        if (!area->MoveReferences(mover, column, row)) return false;
    return true;
}

bool PtgMemArea::ReadBody(const uint8_t* bytes, uint32_t length, uint32_t& offset) {
    if (!bytes || offset > length || length - offset < 6) return false;
    // Steps over the unused 32 bits without storing them: from offset 10 the length is read at 14
    // and the offset ends at 16.
    uint32_t position = offset + 4;
    XLSBody::ReadWord(bytes, length, position, &m_cce);
    offset = position;
    return true;
}

bool PtgMemArea::ReadFromStream(BaseBinaryInputStream* stream) {
    m_unused = RirizoReruzu::ReadULongX(stream);
    m_cce = RirizoReruzu::ReadUShortX(stream);
    return true;
}

bool PtgMemArea::WriteToStream(BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteULong(stream, m_unused) && RirizoReruzu::WriteUShort(stream, m_cce);
}

bool PtgMemArea::ReadExtraFromStream(BaseBinaryInputStream* stream) {
    m_pExtraMem = make<PtgExtraMem>();
    return m_pExtraMem->ReadFromStream(stream);
}

bool PtgMemArea::WriteExtraToStream(BaseBinaryOutputStream* stream) const {
    return !m_pExtraMem || m_pExtraMem->WriteToStream(stream);
}

bool PtgMemArea::MoveReferences(const XLSMoveCellReferences* mover, uint16_t column, uint16_t row) {
    return !m_pExtraMem || m_pExtraMem->MoveReferences(mover, column, row);
}

// The error token keeps the class bits, so 0x46 gives 0x47, and the same cce, since the
// sub-expression after it keeps its length.
Ref<PtgRecord> PtgMemArea::CreateRefError() const {
    Ref<PtgMemErr> error = make<PtgMemErr>(CopyDataType(0x27, m_ptgRecordNumber));
    error->Seterr(0x17);
    error->Setcce(m_cce);
    return error;
}

}  // namespace tsr
