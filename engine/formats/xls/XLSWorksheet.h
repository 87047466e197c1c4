#pragma once
// A worksheet substream of the record-level workbook. For now it keeps every record of its
// substream as read and writes them back unchanged: its cell table is not taken apart yet, so the
// cell, row, column and format edits the workbook's hooks forward to it change nothing.
#include <cstdint>

#include "engine/formats/xls/XLSSheet.h"

namespace tsr {

// Rows and columns are 0-based; colours are 0xRRGGBBAA; style, alignment and underline codes are
// the workbook model's. The format setters that answer say whether the format was applied.
class XLSWorksheet : public XLSSheet {
public:
    explicit XLSWorksheet(XLSDocument* document) : XLSSheet(document, kWorksheet) {}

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
};

}  // namespace tsr
