#pragma once
// A worksheet substream of the record-level workbook. The records it does not interpret stay in
// its record list as read; its cell table (rows, cells, formulas with their follow-up records) and
// its column descriptions are taken out into sorted lists of their own, and written again at the
// place of the Dimensions and DefColWidth records, with fresh DBCell records and the Index record's
// positions patched afterwards. Records of a chart embedded in the sheet (a nested BOF-EOF run)
// stay in the record list where they stand.
//
// The workbook's write-back hooks forward structural and format edits to it: rows and columns
// inserted and deleted with every formula moved, heights, widths, the name, and the formats of
// cells, rows and columns through the workbook's shared XF and Font records.
#include <cstdint>
#include <vector>

#include "engine/formats/xls/XLSSheet.h"

namespace tsr {

class FormulaInfo;
class XLSCell;
class XLSCol;
class XLSRow;
class XLSSharedFormula;
class Font;
namespace BIFF {
class CellOrStyleXFBase;
class DefaultRowHeight;
class XF;
}  // namespace BIFF

// Rows and columns are 0-based; colours are 0xRRGGBBAA; style, alignment and underline codes are
// the workbook model's.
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
    // Before an insertion or deletion renumbers the cells: a cell of a shared formula whose
    // offsets would come out of the move otherwise than the first cell's gets a formula of its own.
    void UnshareFormulasTheMoveSplits(uint16_t firstColumn, uint16_t firstRow, int32_t columnsMoved, int32_t rowsMoved);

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

    // --- structural edits. Every formula of the workbook that points at the moved cells follows
    // them; a reference into deleted rows or columns becomes an error. Rows pushed past the last
    // row and cells pushed past the last column by an insertion leave the sheet. Each answers true.
    virtual bool InsertRows(uint16_t firstRow, uint16_t count);
    virtual bool DeleteRows(uint16_t firstRow, uint16_t count);
    virtual bool InsertColumns(uint16_t firstColumn, uint16_t count);
    virtual bool DeleteColumns(uint16_t firstColumn, uint16_t count);
    void DoDeleteRows(uint16_t firstRow, uint16_t count);
    void DoDeleteColumns(uint16_t firstColumn, uint16_t count);
    // Rows (columns) at or after first move by delta; the lists stay sorted.
    void MoveRowNumbers(uint16_t firstRow, int32_t delta);
    void MoveColumnNumbers(uint16_t firstColumn, int32_t delta);

    // In twips; a row without a Row record has the sheet's default height (300 without one).
    int16_t GetRowHeight(uint32_t row);
    void SetRowHeight(uint32_t firstRow, uint32_t count, int16_t height);
    // In 1/256 of a character; the DefColWidth record is not consulted.
    uint16_t GetColWidth(uint32_t column) const;
    void SetColWidth(uint32_t firstColumn, uint32_t count, uint16_t width);
    virtual void SetName(const String* name);

    // Cell values, panes and merges are kept as the sheet was read: these change nothing.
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

    // --- formats of one XF index. A setter never edits a shared XF or Font record: it answers the
    // index of a format that differs in that one attribute, an equal one of the workbook where
    // there is one, else one it appends. The index given comes back when its record is missing
    // or the workbook has no room for another. Index 0 reads as the defaults.
    uint32_t GetTextColor(uint16_t ixfe) const;
    uint32_t GetBackgroundColor(uint16_t ixfe) const;
    // True when the colour is in the palette; ixfe then names the format to use.
    bool SetTextColor(uint16_t* ixfe, uint32_t color);
    bool SetBackgroundColor(uint16_t* ixfe, uint32_t color);
    Ref<String> GetFontName(uint16_t ixfe) const;
    double GetFontSize(uint16_t ixfe) const;
    bool GetBold(uint16_t ixfe) const;
    bool GetItalic(uint16_t ixfe) const;
    bool GetWrap(uint16_t ixfe) const;
    int32_t GetUnderline(uint16_t ixfe) const;
    int32_t GetVerticalAlignment(uint16_t ixfe) const;
    int32_t GetHorizontalAlignment(uint16_t ixfe) const;
    int32_t GetTopBorderStyle(uint16_t ixfe) const;
    int32_t GetBottomBorderStyle(uint16_t ixfe) const;
    int32_t GetLeftBorderStyle(uint16_t ixfe) const;
    int32_t GetRightBorderStyle(uint16_t ixfe) const;
    uint16_t SetFontName(uint16_t ixfe, const String* name);
    uint16_t SetFontSize(uint16_t ixfe, double size);
    uint16_t SetBold(uint16_t ixfe, bool bold);
    uint16_t SetItalic(uint16_t ixfe, bool italic);
    uint16_t SetWrap(uint16_t ixfe, bool wrap);
    uint16_t SetUnderline(uint16_t ixfe, int32_t underline);
    uint16_t SetVerticalAlignment(uint16_t ixfe, int32_t alignment);
    uint16_t SetHorizontalAlignment(uint16_t ixfe, int32_t alignment);
    uint16_t SetTopBorderStyle(uint16_t ixfe, int32_t style);
    uint16_t SetBottomBorderStyle(uint16_t ixfe, int32_t style);
    uint16_t SetLeftBorderStyle(uint16_t ixfe, int32_t style);
    uint16_t SetRightBorderStyle(uint16_t ixfe, int32_t style);
    // Number formats are not changed in this model: false, and the index given back.
    bool GetNumberFormat(uint16_t ixfe, uint32_t* format, String* custom) const;
    uint16_t SetPredefinedNumberFormat(uint16_t ixfe, uint32_t format);
    uint16_t SetCustomNumberFormat(uint16_t ixfe, const String* format);
    uint16_t SetGeneralNumberFormat(uint16_t ixfe);
    // Palette index and colour: 0-7 the fixed colours, 8-63 the workbook's palette or the
    // default one. LookupColorIcv tries the fixed colours only when basic is set.
    uint32_t GetIcvColor(uint16_t icv) const;
    bool LookupColorIcv(uint32_t color, bool basic, uint16_t* icv) const;

    // --- formats of a cell: a missing cell reads as the defaults; a setter creates it (blank, with
    // its row's format) and gives it the format the XF-level setter answers.
    uint32_t GetCellTextColor(uint32_t column, uint32_t row) const;
    uint32_t GetCellBackgroundColor(uint32_t column, uint32_t row) const;
    Ref<String> GetCellFontName(uint32_t column, uint32_t row) const;
    double GetCellFontSize(uint32_t column, uint32_t row) const;
    bool GetCellBold(uint32_t column, uint32_t row) const;
    bool GetCellItalic(uint32_t column, uint32_t row) const;
    int32_t GetCellUnderline(uint32_t column, uint32_t row) const;
    bool GetCellWrap(uint32_t column, uint32_t row) const;
    int32_t GetCellVerticalAlignment(uint32_t column, uint32_t row) const;
    int32_t GetCellHorizontalAlignment(uint32_t column, uint32_t row) const;
    int32_t GetCellTopBorderStyle(uint32_t column, uint32_t row) const;
    int32_t GetCellBottomBorderStyle(uint32_t column, uint32_t row) const;
    int32_t GetCellLeftBorderStyle(uint32_t column, uint32_t row) const;
    int32_t GetCellRightBorderStyle(uint32_t column, uint32_t row) const;
    bool GetCellNumberFormat(uint32_t column, uint32_t row, uint32_t* format, String* custom) const;

    virtual bool SetCellBackgroundColor(uint32_t column, uint32_t row, uint32_t color);
    virtual bool SetCellTextColor(uint32_t column, uint32_t row, uint32_t color);
    virtual void SetCellTopBorderStyle(uint32_t column, uint32_t row, int32_t style);
    virtual void SetCellBottomBorderStyle(uint32_t column, uint32_t row, int32_t style);
    virtual void SetCellLeftBorderStyle(uint32_t column, uint32_t row, int32_t style);
    virtual void SetCellRightBorderStyle(uint32_t column, uint32_t row, int32_t style);
    virtual void SetCellVerticalAlignment(uint32_t column, uint32_t row, int32_t alignment);
    virtual void SetCellHorizontalAlignment(uint32_t column, uint32_t row, int32_t alignment);
    virtual void SetCellFontName(uint32_t column, uint32_t row, const String* name);
    virtual void SetCellFontSize(uint32_t column, uint32_t row, double size);
    virtual void SetCellBold(uint32_t column, uint32_t row, bool bold);
    virtual void SetCellItalic(uint32_t column, uint32_t row, bool italic);
    virtual void SetCellUnderline(uint32_t column, uint32_t row, int32_t underline);
    virtual void SetCellWrap(uint32_t column, uint32_t row, bool wrap);
    virtual void SetCellPredefinedNumberFormat(uint32_t column, uint32_t row, uint32_t format);
    virtual void SetCellCustomNumberFormat(uint32_t column, uint32_t row, const String* format);
    virtual void SetCellGeneralNumberFormat(uint32_t column, uint32_t row);

    // --- default formats of count rows (columns) from the first: each is created when missing.
    // A row keeps its format when the new one's index does not fit its Row record's 12 bits.
    virtual bool SetDefaultRowBackgroundColor(uint32_t firstRow, uint32_t count, uint32_t color);
    virtual bool SetDefaultRowTextColor(uint32_t firstRow, uint32_t count, uint32_t color);
    virtual void SetDefaultRowTopBorderStyle(uint32_t firstRow, uint32_t count, int32_t style);
    virtual void SetDefaultRowBottomBorderStyle(uint32_t firstRow, uint32_t count, int32_t style);
    virtual void SetDefaultRowLeftBorderStyle(uint32_t firstRow, uint32_t count, int32_t style);
    virtual void SetDefaultRowRightBorderStyle(uint32_t firstRow, uint32_t count, int32_t style);
    virtual void SetDefaultRowVerticalAlignment(uint32_t firstRow, uint32_t count, int32_t alignment);
    virtual void SetDefaultRowHorizontalAlignment(uint32_t firstRow, uint32_t count, int32_t alignment);
    virtual void SetDefaultRowFontName(uint32_t firstRow, uint32_t count, const String* name);
    virtual void SetDefaultRowFontSize(uint32_t firstRow, uint32_t count, double size);
    virtual void SetDefaultRowBold(uint32_t firstRow, uint32_t count, bool bold);
    virtual void SetDefaultRowItalic(uint32_t firstRow, uint32_t count, bool italic);
    virtual void SetDefaultRowUnderline(uint32_t firstRow, uint32_t count, int32_t underline);
    virtual void SetDefaultRowWrap(uint32_t firstRow, uint32_t count, bool wrap);
    virtual void SetDefaultRowPredefinedNumberFormat(uint32_t row, uint32_t format);
    virtual void SetDefaultRowCustomNumberFormat(uint32_t row, const String* format);
    virtual void SetDefaultRowGeneralNumberFormat(uint32_t row);
    bool GetDefaultRowBold(uint32_t row) const;
    bool GetDefaultRowItalic(uint32_t row) const;
    int32_t GetDefaultRowUnderline(uint32_t row) const;

    virtual bool SetDefaultColBackgroundColor(uint32_t firstColumn, uint32_t count, uint32_t color);
    virtual bool SetDefaultColTextColor(uint32_t firstColumn, uint32_t count, uint32_t color);
    virtual void SetDefaultColTopBorderStyle(uint32_t firstColumn, uint32_t count, int32_t style);
    virtual void SetDefaultColBottomBorderStyle(uint32_t firstColumn, uint32_t count, int32_t style);
    virtual void SetDefaultColLeftBorderStyle(uint32_t firstColumn, uint32_t count, int32_t style);
    virtual void SetDefaultColRightBorderStyle(uint32_t firstColumn, uint32_t count, int32_t style);
    virtual void SetDefaultColVerticalAlignment(uint32_t firstColumn, uint32_t count, int32_t alignment);
    virtual void SetDefaultColHorizontalAlignment(uint32_t firstColumn, uint32_t count, int32_t alignment);
    virtual void SetDefaultColFontName(uint32_t firstColumn, uint32_t count, const String* name);
    virtual void SetDefaultColFontSize(uint32_t firstColumn, uint32_t count, double size);
    virtual void SetDefaultColBold(uint32_t firstColumn, uint32_t count, bool bold);
    virtual void SetDefaultColItalic(uint32_t firstColumn, uint32_t count, bool italic);
    virtual void SetDefaultColUnderline(uint32_t firstColumn, uint32_t count, int32_t underline);
    virtual void SetDefaultColWrap(uint32_t firstColumn, uint32_t count, bool wrap);
    virtual void SetDefaultColPredefinedNumberFormat(uint32_t column, uint32_t format);
    virtual void SetDefaultColCustomNumberFormat(uint32_t column, const String* format);
    virtual void SetDefaultColGeneralNumberFormat(uint32_t column);
    bool GetDefaultColBold(uint32_t column) const;
    bool GetDefaultColItalic(uint32_t column) const;
    int32_t GetDefaultColUnderline(uint32_t column) const;

private:
    // --- format derivation (XLSWorksheet_Format.cpp)
    BIFF::XF* GetFormatXF(uint16_t ixfe) const;
    Font* GetFormatFont(const BIFF::XF* xf) const;
    // A cell format to change, made from the format at ixfe.
    Ref<BIFF::XF> DeriveCellXF(uint16_t ixfe) const;
    // Whether one more XF may be appended with an index within m_uiXFIndexLimit.
    bool HasRoomForXF() const;
    // The index of an equal XF, else of xf appended; given when neither fits.
    uint16_t StoreDerivedXF(Ref<BIFF::XF> xf, uint16_t given);
    template <typename Same, typename Change>
    uint16_t SetFontAttribute(uint16_t ixfe, Same same, Change change);
    template <typename Same, typename Change>
    uint16_t SetXFAttribute(uint16_t ixfe, Same same, Change change);
    template <typename Value, typename Read>
    Value GetFontAttribute(uint16_t ixfe, Value standard, Read read) const;
    template <typename Value, typename Read>
    Value GetXFAttribute(uint16_t ixfe, Value standard, Read read) const;
    int32_t GetBorderStyle(uint16_t ixfe, int32_t BIFF::CellOrStyleXFBase::*field) const;
    uint16_t SetBorderStyle(uint16_t ixfe, int32_t BIFF::CellOrStyleXFBase::*field, int32_t style);
    template <typename Value, typename Read>
    Value GetCellAttribute(uint32_t column, uint32_t row, Value standard, Read read) const;
    template <typename Apply>
    void SetCellFormat(uint32_t column, uint32_t row, Apply apply);
    template <typename Apply>
    bool SetCellColor(uint32_t column, uint32_t row, Apply apply);
    // apply answers whether the format could be applied to the index it is given; true when every
    // row (column) took it.
    template <typename Apply>
    bool SetRowsFormat(uint32_t firstRow, uint32_t count, Apply apply);
    template <typename Apply>
    bool SetColsFormat(uint32_t firstColumn, uint32_t count, Apply apply);

    void PrepareSharedFormulaForWritingToStream();
    Ref<XLSMoveCellReferences> CreateMover(uint16_t firstColumn, uint16_t firstRow, uint16_t lastColumn,
                                           uint16_t lastRow, int32_t columnsMoved, int32_t rowsMoved);
    // Where the column records and the cell table go in a sheet that lacks the record they follow.
    void FindCellTableAnchors();
    // The first record of that number at the sheet's own level, outside embedded charts.
    uint32_t GetOwnRecordIndex(uint16_t recordNumber) const;

    // Held, not only pointed at: the record may be taken out of the list after it is found.
    Ref<BIFF::DefaultRowHeight> m_pDefaultRowHeight;
    std::vector<Ref<XLSCol>> m_pColInfos_;
    std::vector<Ref<XLSRow>> m_pRows;
    // Where GetRow last found a row; only a hint, checked against the list at each use.
    mutable size_t m_lastRowFound = 0;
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
    // The highest index a derived format may get: a Row record has room for 12 bits only.
    uint32_t m_uiXFIndexLimit = 0xFFFF;
};

}  // namespace tsr
