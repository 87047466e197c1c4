#pragma once
// The workbook globals substream of a record-level workbook: the shared string table held as one
// flat table (written back re-split over SST and Continue records, with a fresh EXTSST index where
// the file had one), the Font and XF runs cells find their formats in, the sheet directory
// (BoundSheet8) with the tab order of RRTabId, the self-referencing SupBook behind 3-D references,
// and the sheet positions written back into the directory once the sheets are written.
#include <cstdint>
#include <vector>

#include "engine/formats/xls/XLSSubstream.h"

namespace tsr {

class BoundSheet8;

class XLSGlobalSubstream : public XLSSubstream {
public:
    static constexpr uint16_t kNoIndex = 0xFFFF;

    explicit XLSGlobalSubstream(XLSDocument* document);

    // --- reading and writing
    bool ReadRecordFromStream(uint16_t recordNumber, uint16_t length, uint32_t headerPosition,
                              BaseBinaryInputStream* stream) override;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    bool WriteRecordToStream(XLSDocumentRecord* record, XLSRecordReadWriteHelper* helper,
                             BaseBinaryOutputStream* stream) override;
    bool PrepareForWritingToStream() override;
    bool WriteOffsetsToStream(BaseBinaryOutputStream* stream) override;
    void RemoveAdditionalWindows() override;
    void RecordsInserted(uint32_t index, uint32_t count) override;
    void RecordsDeleted(uint32_t index, uint32_t count) override;

    // --- shared strings. An entry's length: count, options, runs and extended size as in the
    // table; 32 bits, since a 16-bit string of 32,767 characters alone passes 65,535 bytes.
    static uint32_t GetSSTEntryLengthEx(uint32_t characters, uint8_t options, uint32_t runs, uint32_t extended);
    // The entry at offset of the table; 0 when its head does not lie wholly in the table.
    uint32_t GetSSTEntryLength(uint32_t offset) const;
    // Appends the string as a new entry (an equal one is not looked for) and answers its index.
    uint32_t AddSSTString(const String* string);
    // Null for an index without an entry.
    Ref<String> GetSSTString(uint32_t index) const;
    // The unique count the table's head holds.
    uint32_t GetNumSSTStrings() const;
    // The offset of every whole entry, up to the unique count; an empty table when there is none.
    void GenerateSSTLookupTable();
    const std::vector<uint8_t>& GetSSTTable() const { return m_sst; }

    // --- formats and fonts (indexes count within the XF and Font runs). A run holds at most
    // kMaxFormatRecords: an insertion past it answers kNoIndex, where a wrapped index would name
    // another record.
    static constexpr uint32_t kMaxFormatRecords = 65534;
    BIFF::XF* GetXFRecord(uint32_t index) const;
    uint32_t FindMatchingXFRecord(const BIFF::XF* record) const;
    uint32_t InsertXFRecord(Ref<BIFF::XF> record);
    uint32_t GetNumXFRecords() const;
    uint32_t GetNumFontRecords() const;
    // Font index 4 does not exist in the format: indexes above it name the position one lower.
    Font* GetFontRecord(uint32_t index) const;
    uint32_t FindMatchingFontRecord(const Font* record) const;
    uint32_t InsertFontRecord(Ref<Font> record);

    // --- sheets
    void GetBoundSheetRecords(MutableArray* array) const;
    // The directory entries of the sheets: the run of BoundSheet8 records from the first one.
    uint32_t GetNumBoundSheets() const;
    BoundSheet8* GetBoundSheet(uint32_t index) const;
    bool AddBoundSheet(int32_t sheetType, const String* name, uint32_t index);
    bool DeleteBoundSheet(uint32_t index);
    bool MoveBoundSheet(uint32_t from, uint32_t to);
    void PrepareWindow1Record();

    // --- external references
    uint16_t GetSelfReferencingSupBookIndex(bool create);
    uint16_t FindSelfReferencingSupBookIndex() const;
    uint16_t CreateSelfReferencingSupBookIndex();
    uint16_t GetXTIIndexForBoundSheet(uint32_t sheetIndex);
    uint32_t GetBoundSheetIndexForXTI(uint16_t xtiIndex);

private:
    bool ReadSSTStrings(uint16_t length, BaseBinaryInputStream* stream);
    // The table, and with withIndex a fresh EXTSST after it.
    bool WriteSSTStrings(BaseBinaryOutputStream* stream, bool withIndex);
    // Where the last whole entry ends: where a new entry goes.
    uint32_t GetSSTEntriesEnd() const;

    std::vector<uint8_t> m_sst;
    std::vector<uint32_t> m_pSSTOffsets;
    bool m_bLookedForSelfReferncingSupBook = false;
    uint16_t m_usSelfReferencingSupBookIndex = kNoIndex;
    uint32_t m_uiXFIndex = 0;
    uint32_t m_uiLastXFIndex = 0;
    uint32_t m_uiFontIndex = 0;
    uint32_t m_uiLastFontIndex = 0;
    // Where an SST was read, for a table that no EXTSST follows.
    uint32_t m_uiSSTRecordIndex = kNoRecord;
    bool m_bHasSSTPlaceholder = false;
};

}  // namespace tsr
