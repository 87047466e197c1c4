#pragma once
// The memory-area formula token and the list of areas it carries in a formula's extra data.
#include <cstdint>
#include <vector>

#include "engine/formats/xls/PtgRecord.h"
#include "engine/formats/xls/XLSRecord.h"

namespace tsr {

// One rectangular area: first and last row, first and last column, 2 bytes each.
class Ref8U : public XLSRecord {
public:
    using XLSRecord::ReadFromStream;
    using XLSRecord::WriteToStream;

    bool Read(const uint8_t* bytes, uint32_t length, uint32_t& offset);
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    // False when the area touches deleted cells (nothing changes then); the corners move apart.
    bool MoveReferences(const XLSMoveCellReferences* mover, uint16_t column, uint16_t row);

    uint16_t rwFirst = 0;
    uint16_t rwLast = 0;
    uint16_t colFirst = 0;
    uint16_t colLast = 0;
};

class PtgExtraMem : public XLSRecord {
public:
    using XLSRecord::ReadFromStream;
    using XLSRecord::WriteToStream;

    PtgExtraMem() = default;

    // A 16-bit count, then that many 8-byte areas. Only the areas the bytes hold are made: a count
    // beyond them answers false with the offset at the end of the bytes, so a hostile count can
    // neither read past the formula nor make thousands of empty areas.
    bool Read(const uint8_t* bytes, uint32_t length, uint32_t& offset);
    // The same from a stream: the list grows area by area, and a short stream raises "Read Error".
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    bool MoveReferences(const XLSMoveCellReferences* mover, uint16_t column, uint16_t row);

    uint16_t count = 0;
    std::vector<Ref<Ref8U>> array_;
};

class PtgMemArea : public PtgRecord {
public:
    PtgMemArea() : PtgRecord(0x26) {}
    explicit PtgMemArea(uint32_t tokenNumber) : PtgRecord(tokenNumber) {}

    // The 6-byte body at offset (just after the token number): 32 bits unused, then the length of
    // the sub-expression that follows. Advances by 6; false, offset unchanged, when fewer than 6
    // bytes are left.
    bool ReadBody(const uint8_t* bytes, uint32_t length, uint32_t& offset);

    uint8_t GetTokenNumber() const { return static_cast<uint8_t>(m_ptgRecordNumber); }
    uint32_t Getunused() const { return m_unused; }
    void Setunused(uint32_t value) { m_unused = value; }
    uint16_t Getcce() const { return m_cce; }
    void Setcce(uint16_t value) { m_cce = value; }
    PtgExtraMem* GetpExtraMem() const { return m_pExtraMem.get(); }
    void SetpExtraMem(Ref<PtgExtraMem> extra) { m_pExtraMem = std::move(extra); }

    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteToStream(BaseBinaryOutputStream* stream) const override;
    bool ReadExtraFromStream(BaseBinaryInputStream* stream) override;
    bool WriteExtraToStream(BaseBinaryOutputStream* stream) const override;
    bool MoveReferences(const XLSMoveCellReferences* mover, uint16_t column, uint16_t row) override;
    Ref<PtgRecord> CreateRefError() const override;

private:
    uint32_t m_unused = 0;
    uint16_t m_cce = 0;
    Ref<PtgExtraMem> m_pExtraMem;
};

}  // namespace tsr
