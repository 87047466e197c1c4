#pragma once
// A worksheet substream of the record-level workbook. The records it does not interpret stay in
// its record list as read; its cell table (rows, cells, formulas with their follow-up records) and
// its column descriptions are taken out into sorted lists of their own, and written again at the
// place of the Dimensions and DefColWidth records, with fresh DBCell records and the Index record's
// positions patched afterwards. Records of a chart embedded in the sheet (a nested BOF-EOF run)
// stay in the record list where they stand.
//
// The structural and format edits the workbook's hooks forward to it change nothing yet.
#include <cstdint>
#include <vector>

#include "engine/formats/xls/XLSSheet.h"

namespace tsr {

class FormulaInfo;
class XLSCell;
class XLSCol;
class XLSRow;
class XLSSharedFormula;
namespace BIFF {
class DefaultRowHeight;
}

// Rows and columns are 0-based; colours are 0xRRGGBBAA; style, alignment and underline codes are
// the workbook model's. The format setters that answer say whether the format was applied.
class XLSWorksheet : public XLSSheet {
public:
    explicit XLSWorksheet(XLSDocument* document);
    ~XLSWorksheet() override;

    // Fills an empty record list with the records of a new, empty worksheet.
    void Create();
    static Ref<XLSRecord> CreateDefaultRowHeightRecord(double height);
    static Ref<XLSRecord> CreateDefaultColWidthRecord(double width);

    // --- reading: each answers whether the record was taken in; one that was not stays in the
    // record list as read.
    bool ReadRecordFromStream(uint16_t recordNumber, uint16_t length, uint32_t headerPosition,
                              BaseBinaryInputStream* stream) override;
    bool ReadSingleCellFromStream(uint16_t recordNumber, uint16_t length, BaseBinaryInputStream* stream);
    bool ReadRowFromStream(uint16_t length, BaseBinaryInputStream* stream);
    // One column entry per column, up to the sheet's last column (255).
    bool ReadColInfoFromStream(uint16_t length, BaseBinaryInputStream* stream);
    bool ReadMulBlankFromStream(uint16_t length, BaseBinaryInputStream* stream);
    bool ReadMulRKFromStream(uint16_t length, BaseBinaryInputStream* stream);
    // Called by a formula cell that finds a SHRFMLA record right behind its FORMULA record.
    bool ReadSharedFormulaWithHeaderFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream);

    // --- lookups
    XLSRow* GetRow(uint16_t row) const;
    XLSCol* GetCol(uint32_t column) const;
    XLSCell* GetCell(uint32_t column, uint32_t row) const;
    FormulaInfo* GetCellFormulaInfo(uint32_t column, uint32_t row) const;
    XLSSharedFormula* FindSharedFormulaForCell(uint16_t column, uint16_t row) const;
    BIFF::DefaultRowHeight* GetDefaultRowHeight();
    // The row range of the rows and the column range their Row records claim, both inclusive;
    // false (all 0) for a sheet without rows. Rows without cells give columns 0 to 0.
    bool GetDimensions(uint32_t* firstRow, uint32_t* lastRow, uint16_t* firstColumn, uint16_t* lastColumn) const;
    const std::vector<Ref<XLSRow>>& GetRows() const { return m_pRows; }
    const std::vector<Ref<XLSCol>>& GetColInfos() const { return m_pColInfos_; }
    const std::vector<Ref<XLSSharedFormula>>& GetSharedFormulas() const { return m_pSharedFormula; }

    // --- creating and filing
    XLSRow* GetOrCreateRow(uint16_t row);
    XLSCol* GetOrCreateCol(uint32_t column);
    XLSCell* GetOrCreateCell(uint32_t column, uint32_t row);
    // Behind every row of the same or a lower number.
    void InsertRow(Ref<XLSRow> row);
    void InsertCell(Ref<XLSCell> cell);

    // --- the move pass of one insertion or deletion, once the sheet's own cells are renumbered:
    // this sheet's formulas and shared formulas, then the references every sheet makes into it.
    void MoveReferences(uint16_t firstColumn, uint16_t firstRow, uint16_t lastColumn, uint16_t lastRow,
                        int32_t columnsMoved, int32_t rowsMoved);
    void MoveReferences3d(XLSMoveCellReferences* mover) override;

    // --- writing
    bool PrepareForWritingToStream() override;
    bool WriteToStream(BaseBinaryOutputStream* stream) override;
    bool WriteRecordToStream(XLSDocumentRecord* record, XLSRecordReadWriteHelper* helper,
                             BaseBinaryOutputStream* stream) override;
    bool WriteColInfoToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream);
    bool WriteCellTableToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream);
    // The Index record gets the positions of the DefColWidth record and of the DBCell records the
    // last write made.
    bool WriteOffsetsToStream(BaseBinaryOutputStream* stream) override;
    void Output() const {}

    virtual void SetName(const String* /*name*/) {}
    virtual void InsertRows(uint32_t /*firstRow*/, uint32_t /*count*/) {}
    virtual void DeleteRows(uint32_t /*firstRow*/, uint32_t /*count*/) {}
    virtual void InsertColumns(uint32_t /*firstColumn*/, uint32_t /*count*/) {}
    virtual void DeleteColumns(uint32_t /*firstColumn*/, uint32_t /*count*/) {}
    virtual void FreezePane(uint32_t /*splitColumn*/, uint32_t /*splitRow*/, uint32_t /*startColumn*/,
                            uint32_t /*startRow*/) {}
    virtual void UnfreezePane() {}
    virtual void MergeCells(uint32_t /*firstColumn*/, uint32_t /*firstRow*/, uint32_t /*lastColumn*/,
                            uint32_t /*lastRow*/, bool /*update*/) {}
    virtual void UnmergeAllCells() {}

    virtual void SetCellEmpty(uint32_t /*column*/, uint32_t /*row*/) {}
    virtual void SetCellTextValue(uint32_t /*column*/, uint32_t /*row*/, const String* /*text*/) {}
    virtual void SetCellNumericValue(uint32_t /*column*/, uint32_t /*row*/, double /*value*/) {}
    virtual void SetCellErrorValue(uint32_t /*column*/, uint32_t /*row*/, Object* /*value*/) {}
    virtual void SetCellFormulaValue(uint32_t /*column*/, uint32_t /*row*/, const String* /*formula*/) {}

    // One setter per format property, for a cell, for the default format of a row, and for the
    // default format of a column.
    virtual bool SetCellBackgroundColor(uint32_t /*column*/, uint32_t /*row*/, uint32_t /*color*/) { return false; }
    virtual bool SetCellTextColor(uint32_t /*column*/, uint32_t /*row*/, uint32_t /*color*/) { return false; }
    virtual void SetCellTopBorderStyle(uint32_t /*column*/, uint32_t /*row*/, int32_t /*style*/) {}
    virtual void SetCellBottomBorderStyle(uint32_t /*column*/, uint32_t /*row*/, int32_t /*style*/) {}
    virtual void SetCellLeftBorderStyle(uint32_t /*column*/, uint32_t /*row*/, int32_t /*style*/) {}
    virtual void SetCellRightBorderStyle(uint32_t /*column*/, uint32_t /*row*/, int32_t /*style*/) {}
    virtual void SetCellVerticalAlignment(uint32_t /*column*/, uint32_t /*row*/, int32_t /*alignment*/) {}
    virtual void SetCellHorizontalAlignment(uint32_t /*column*/, uint32_t /*row*/, int32_t /*alignment*/) {}
    virtual void SetCellFontName(uint32_t /*column*/, uint32_t /*row*/, const String* /*name*/) {}
    virtual void SetCellFontSize(uint32_t /*column*/, uint32_t /*row*/, double /*size*/) {}
    virtual void SetCellBold(uint32_t /*column*/, uint32_t /*row*/, bool /*bold*/) {}
    virtual void SetCellItalic(uint32_t /*column*/, uint32_t /*row*/, bool /*italic*/) {}
    virtual void SetCellUnderline(uint32_t /*column*/, uint32_t /*row*/, bool /*underline*/) {}
    virtual void SetCellWrap(uint32_t /*column*/, uint32_t /*row*/, bool /*wrap*/) {}
    virtual void SetCellPredefinedNumberFormat(uint32_t /*column*/, uint32_t /*row*/, uint32_t /*format*/) {}
    virtual void SetCellCustomNumberFormat(uint32_t /*column*/, uint32_t /*row*/, const String* /*format*/) {}
    virtual void SetCellGeneralNumberFormat(uint32_t /*column*/, uint32_t /*row*/) {}

    virtual bool SetDefaultRowBackgroundColor(uint32_t /*firstRow*/, uint32_t /*count*/, uint32_t /*color*/) {
        return false;
    }
    virtual bool SetDefaultRowTextColor(uint32_t /*firstRow*/, uint32_t /*count*/, uint32_t /*color*/) { return false; }
    virtual void SetDefaultRowTopBorderStyle(uint32_t /*firstRow*/, uint32_t /*count*/, int32_t /*style*/) {}
    virtual void SetDefaultRowBottomBorderStyle(uint32_t /*firstRow*/, uint32_t /*count*/, int32_t /*style*/) {}
    virtual void SetDefaultRowLeftBorderStyle(uint32_t /*firstRow*/, uint32_t /*count*/, int32_t /*style*/) {}
    virtual void SetDefaultRowRightBorderStyle(uint32_t /*firstRow*/, uint32_t /*count*/, int32_t /*style*/) {}
    virtual void SetDefaultRowVerticalAlignment(uint32_t /*firstRow*/, uint32_t /*count*/, int32_t /*alignment*/) {}
    virtual void SetDefaultRowHorizontalAlignment(uint32_t /*firstRow*/, uint32_t /*count*/, int32_t /*alignment*/) {}
    virtual void SetDefaultRowFontName(uint32_t /*firstRow*/, uint32_t /*count*/, const String* /*name*/) {}
    virtual void SetDefaultRowFontSize(uint32_t /*firstRow*/, uint32_t /*count*/, double /*size*/) {}
    virtual void SetDefaultRowBold(uint32_t /*firstRow*/, uint32_t /*count*/, bool /*bold*/) {}
    virtual void SetDefaultRowItalic(uint32_t /*firstRow*/, uint32_t /*count*/, bool /*italic*/) {}
    virtual void SetDefaultRowUnderline(uint32_t /*firstRow*/, uint32_t /*count*/, bool /*underline*/) {}
    virtual void SetDefaultRowWrap(uint32_t /*firstRow*/, uint32_t /*count*/, bool /*wrap*/) {}
    virtual void SetDefaultRowPredefinedNumberFormat(uint32_t /*row*/, uint32_t /*format*/) {}
    virtual void SetDefaultRowCustomNumberFormat(uint32_t /*row*/, const String* /*format*/) {}
    virtual void SetDefaultRowGeneralNumberFormat(uint32_t /*row*/) {}

    virtual bool SetDefaultColBackgroundColor(uint32_t /*firstColumn*/, uint32_t /*count*/, uint32_t /*color*/) {
        return false;
    }
    virtual bool SetDefaultColTextColor(uint32_t /*firstColumn*/, uint32_t /*count*/, uint32_t /*color*/) {
        return false;
    }
    virtual void SetDefaultColTopBorderStyle(uint32_t /*firstColumn*/, uint32_t /*count*/, int32_t /*style*/) {}
    virtual void SetDefaultColBottomBorderStyle(uint32_t /*firstColumn*/, uint32_t /*count*/, int32_t /*style*/) {}
    virtual void SetDefaultColLeftBorderStyle(uint32_t /*firstColumn*/, uint32_t /*count*/, int32_t /*style*/) {}
    virtual void SetDefaultColRightBorderStyle(uint32_t /*firstColumn*/, uint32_t /*count*/, int32_t /*style*/) {}
    virtual void SetDefaultColVerticalAlignment(uint32_t /*firstColumn*/, uint32_t /*count*/, int32_t /*alignment*/) {}
    virtual void SetDefaultColHorizontalAlignment(uint32_t /*firstColumn*/, uint32_t /*count*/, int32_t /*alignment*/) {
    }
    virtual void SetDefaultColFontName(uint32_t /*firstColumn*/, uint32_t /*count*/, const String* /*name*/) {}
    virtual void SetDefaultColFontSize(uint32_t /*firstColumn*/, uint32_t /*count*/, double /*size*/) {}
    virtual void SetDefaultColBold(uint32_t /*firstColumn*/, uint32_t /*count*/, bool /*bold*/) {}
    virtual void SetDefaultColItalic(uint32_t /*firstColumn*/, uint32_t /*count*/, bool /*italic*/) {}
    virtual void SetDefaultColUnderline(uint32_t /*firstColumn*/, uint32_t /*count*/, bool /*underline*/) {}
    virtual void SetDefaultColWrap(uint32_t /*firstColumn*/, uint32_t /*count*/, bool /*wrap*/) {}
    virtual void SetDefaultColPredefinedNumberFormat(uint32_t /*column*/, uint32_t /*format*/) {}
    virtual void SetDefaultColCustomNumberFormat(uint32_t /*column*/, const String* /*format*/) {}
    virtual void SetDefaultColGeneralNumberFormat(uint32_t /*column*/) {}

private:
    void PrepareSharedFormulaForWritingToStream();
    // Where the column records and the cell table go in a sheet that lacks the record they follow.
    void FindCellTableAnchors();
    // The first record of that number at the sheet's own level, outside embedded charts.
    uint32_t GetOwnRecordIndex(uint16_t recordNumber) const;

    // Held, not only pointed at: the record may be taken out of the list after it is found.
    Ref<BIFF::DefaultRowHeight> m_pDefaultRowHeight;
    std::vector<Ref<XLSCol>> m_pColInfos_;
    std::vector<Ref<XLSRow>> m_pRows;
    std::vector<Ref<XLSSharedFormula>> m_pSharedFormula;

    // Depth of the chart substreams nested in the sheet while it is read; the sheet's own BOF
    // has been read once m_bReadOwnBOF is set.
    uint32_t m_nestedSubstreamDepth = 0;
    bool m_bReadOwnBOF = false;
    // The record before which the column records (no DefColWidth) and the cell table (no
    // Dimensions) are written; null when the sheet has the record they follow.
    XLSDocumentRecord* m_pDefColWidthRecord = nullptr;
    XLSDocumentRecord* m_pDimensionsRecord = nullptr;
    XLSDocumentRecord* m_pColInfoAnchor = nullptr;
    XLSDocumentRecord* m_pCellTableAnchor = nullptr;
    // The DBCell positions of the last write, for the Index record.
    std::vector<uint32_t> m_dbCellPositions;
};

}  // namespace tsr
