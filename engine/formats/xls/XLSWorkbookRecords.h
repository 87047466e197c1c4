#pragma once
// Workbook-level records that the reader and writer handle outside any record-level document:
// the code page, the country codes and the compatibility-check record.
#include <cstdint>

#include "engine/formats/xls/XLSFormatStructures.h"
#include "engine/formats/xls/XLSRecord.h"

namespace tsr {

class CodePage : public XLSRecord {
public:
    using XLSRecord::GetDataLength;
    bool ReadFromData(const uint8_t* data, uint32_t length, uint32_t& position) override;
    uint32_t GetDataLength() const override;
    bool WriteToData(uint8_t* buffer, uint32_t length, uint32_t& position) const override;

    uint16_t cv = 0;
};

class Country : public XLSRecord {
public:
    using XLSRecord::GetDataLength;
    bool ReadFromData(const uint8_t* data, uint32_t length, uint32_t& position) override;
    uint32_t GetDataLength() const override;
    bool WriteToData(uint8_t* buffer, uint32_t length, uint32_t& position) const override;

    uint16_t iCountryDef = 0;
    uint16_t iCountryWinIni = 0;
};

class Compat12 : public XLSRecord {
public:
    using XLSRecord::GetDataLength;
    Compat12();
    bool ReadFromData(const uint8_t* data, uint32_t length, uint32_t& position) override;
    uint32_t GetDataLength() const override;
    bool WriteToData(uint8_t* buffer, uint32_t length, uint32_t& position) const override;

    Ref<FrtHeader> frtHeader;
    bool fNoCompatChk = false;
};

}  // namespace tsr
