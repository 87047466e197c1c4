#pragma once
// Workbook-level records: the code page, the country codes and the compatibility-check record,
// which the reader and writer handle outside any record-level document, and the sheet directory
// entry, the sheet-reference table, the supporting-workbook record and the sheet identifiers.
#include <cstdint>
#include <vector>

#include "engine/formats/xls/XLSFormatStructures.h"
#include "engine/formats/xls/XLSRecord.h"
#include "platform/foundation/String.h"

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

// One entry of the sheet directory: where the sheet's substream starts, its visibility, its kind
// and its name.
class BoundSheet8 : public XLSRecord {
public:
    using XLSRecord::GetDataLength;
    using XLSRecord::ReadFromStream;
    using XLSRecord::WriteToStream;
    void Create(int32_t hsState, int32_t dt, const String* name);
    // Reads within the body: a name running past it answers false, and the rest of the body is
    // passed over either way.
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength(XLSRecordReadWriteHelper* helper) const override;
    // A name longer than 255 units, which the count byte cannot carry, is cut to 255.
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) const override;
    // Writes offset into the position field at bodyPosition; the stream stays there.
    bool WriteSubstreamOffsetToStream(BaseBinaryOutputStream* stream, uint32_t bodyPosition, uint32_t offset);

    uint32_t GetlbPlyPos() const { return m_lbPlyPos; }
    void SetlbPlyPos(uint32_t lbPlyPos) { m_lbPlyPos = lbPlyPos; }
    int32_t GethsState() const { return m_hsState; }
    void SethsState(int32_t hsState) { m_hsState = hsState; }
    int32_t Getdt() const { return m_dt; }
    void Setdt(int32_t dt) { m_dt = dt; }
    String* GetstName() const { return m_psstName.get(); }
    // Keeps a copy: a later change to a mutable original does not reach the sheet's name.
    void SetstName(const String* name);

    uint32_t m_lbPlyPos = 0;
    int32_t m_hsState = 0;
    int32_t m_dt = 0;
    Ref<String> m_psstName = String::create(std::u16string());
};

// The table of sheet references (XTI entries) that 3-D references point into, kept as the body.
class ExternSheet : public XLSRecord {
public:
    using XLSRecord::GetDataLength;
    using XLSRecord::ReadFromStream;
    using XLSRecord::WriteToStream;
    void Create();
    // Keeps the body; a count beyond the entries present is brought down to them.
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength(XLSRecordReadWriteHelper* helper) const override;
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) const override;
    // The entry naming exactly that sheet of that supporting workbook, appended when missing.
    uint16_t GetXTIIndexForBoundSheet(uint32_t sheetIndex, uint16_t supBookIndex);
    // The one sheet an entry of that supporting workbook names, or 0xFFFFFFFF.
    uint32_t GetBoundSheetIndexForXTI(uint16_t xtiIndex, uint16_t supBookIndex) const;

    std::vector<uint8_t> m_pData;
};

// A supporting workbook, kept as the body so that references to other files pass through.
class SupBook : public XLSRecord {
public:
    using XLSRecord::GetDataLength;
    using XLSRecord::ReadFromStream;
    using XLSRecord::WriteToStream;
    void CreateSelfReferencing();
    bool IsSelfReferencing() const;
    void SetNumWorksheets(uint32_t count);
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength(XLSRecordReadWriteHelper* helper) const override;
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) const override;

    std::vector<uint8_t> m_pData;
};

// The sheet identifiers, one per sheet in sheet order, counted from 1 and unique.
class RRTabId : public XLSRecord {
public:
    using XLSRecord::GetDataLength;
    using XLSRecord::ReadFromStream;
    using XLSRecord::WriteToStream;
    void Create(uint32_t count);
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength(XLSRecordReadWriteHelper* helper) const override;
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) const override;

    uint32_t GetNumTabs() const { return m_ulNumTabs; }
    // Counted from 0; 0xFFFFFFFF for a position outside the list.
    uint32_t GetTabId(uint32_t position) const;
    // A position past the end appends. Positions outside the list change nothing.
    void InsertTab(uint32_t position);
    void MoveTab(uint32_t from, uint32_t to);
    void RemoveTab(uint32_t position);

    uint32_t m_ulNumTabs = 0;
    std::vector<uint32_t> m_pTabIds;
};

}  // namespace tsr
