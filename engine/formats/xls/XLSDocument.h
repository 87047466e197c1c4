#pragma once
// The record-level workbook and its sheets, as the write-back hooks of a binary workbook see them.
//
// The workbook model reads and writes a binary workbook through its own reader and writer and
// never keeps a record-level copy of the file, so nothing here is ever attached to a workbook: the
// hooks forward to these classes only when a record-level workbook has been given to them. The
// sheet operations are therefore the contract such a workbook has to meet, not an implementation;
// the framing operations of a record stream, which the reader and writer do use, live here too.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class XLSSheet;
class XLSWorksheet;

// Owns a record body that ReadRecord handed out (or any other buffer from SafeMalloc).
struct XLSRecordBodyFree {
    void operator()(uint8_t* body) const { std::free(body); }
};
using XLSRecordBody = std::unique_ptr<uint8_t, XLSRecordBodyFree>;

class XLSDocument : public Object {
public:
    // One physical record: a Continue record comes back as a record of its own. The body is a
    // fresh buffer of exactly the length (from SafeMalloc, released with free()), null for length
    // 0. A stream that ends inside the header or the body raises "Read Error".
    static bool ReadRecord(BaseBinaryInputStream* stream, uint16_t* recordNumber, uint8_t** body, uint16_t* length);
    static bool WriteRecord(BaseBinaryOutputStream* stream, uint16_t recordNumber, const uint8_t* body,
                            uint16_t length);

    // A new worksheet named name at index (clamped to the number of sheets), held by the document;
    // null when it cannot be made.
    virtual XLSWorksheet* NewWorksheet(const String* name, uint32_t index) = 0;
    virtual bool MoveSheet(uint32_t from, uint32_t to) = 0;
    virtual uint32_t GetNumSheets() const = 0;
    // Null at or beyond GetNumSheets.
    virtual XLSSheet* GetSheet(uint32_t index) const = 0;
};

class XLSSheet : public Object {
public:
    // Selects the sheet's tab; exclusive unselects every other sheet first.
    virtual void Select(bool exclusive) = 0;
};

// Cell and format edits of one worksheet. Rows and columns are 0-based; colours are 0xRRGGBBAA;
// style, alignment and underline codes are the workbook model's.
class XLSWorksheet : public XLSSheet {
public:
    virtual void SetName(const String* name) = 0;
    virtual void InsertRows(uint32_t firstRow, uint32_t count) = 0;
    virtual void DeleteRows(uint32_t firstRow, uint32_t count) = 0;
    virtual void InsertColumns(uint32_t firstColumn, uint32_t count) = 0;
    virtual void DeleteColumns(uint32_t firstColumn, uint32_t count) = 0;
    virtual void FreezePane(uint32_t splitColumn, uint32_t splitRow, uint32_t startColumn, uint32_t startRow) = 0;
    virtual void UnfreezePane() = 0;
    virtual void MergeCells(uint32_t firstColumn, uint32_t firstRow, uint32_t lastColumn, uint32_t lastRow,
                            bool update) = 0;
    virtual void UnmergeAllCells() = 0;

    virtual void SetCellEmpty(uint32_t column, uint32_t row) = 0;
    virtual void SetCellTextValue(uint32_t column, uint32_t row, const String* text) = 0;
    virtual void SetCellNumericValue(uint32_t column, uint32_t row, double value) = 0;
    virtual void SetCellErrorValue(uint32_t column, uint32_t row, Object* value) = 0;
    virtual void SetCellFormulaValue(uint32_t column, uint32_t row, const String* formula) = 0;

    // One setter per format property, for a cell, for the default format of a row, and for the
    // default format of a column.
    virtual bool SetCellBackgroundColor(uint32_t column, uint32_t row, uint32_t color) = 0;
    virtual bool SetCellTextColor(uint32_t column, uint32_t row, uint32_t color) = 0;
    virtual void SetCellTopBorderStyle(uint32_t column, uint32_t row, int32_t style) = 0;
    virtual void SetCellBottomBorderStyle(uint32_t column, uint32_t row, int32_t style) = 0;
    virtual void SetCellLeftBorderStyle(uint32_t column, uint32_t row, int32_t style) = 0;
    virtual void SetCellRightBorderStyle(uint32_t column, uint32_t row, int32_t style) = 0;
    virtual void SetCellVerticalAlignment(uint32_t column, uint32_t row, int32_t alignment) = 0;
    virtual void SetCellHorizontalAlignment(uint32_t column, uint32_t row, int32_t alignment) = 0;
    virtual void SetCellFontName(uint32_t column, uint32_t row, const String* name) = 0;
    virtual void SetCellFontSize(uint32_t column, uint32_t row, double size) = 0;
    virtual void SetCellBold(uint32_t column, uint32_t row, bool bold) = 0;
    virtual void SetCellItalic(uint32_t column, uint32_t row, bool italic) = 0;
    virtual void SetCellUnderline(uint32_t column, uint32_t row, bool underline) = 0;
    virtual void SetCellWrap(uint32_t column, uint32_t row, bool wrap) = 0;
    virtual void SetCellPredefinedNumberFormat(uint32_t column, uint32_t row, uint32_t format) = 0;
    virtual void SetCellCustomNumberFormat(uint32_t column, uint32_t row, const String* format) = 0;
    virtual void SetCellGeneralNumberFormat(uint32_t column, uint32_t row) = 0;

    virtual bool SetDefaultRowBackgroundColor(uint32_t firstRow, uint32_t count, uint32_t color) = 0;
    virtual bool SetDefaultRowTextColor(uint32_t firstRow, uint32_t count, uint32_t color) = 0;
    virtual void SetDefaultRowTopBorderStyle(uint32_t firstRow, uint32_t count, int32_t style) = 0;
    virtual void SetDefaultRowBottomBorderStyle(uint32_t firstRow, uint32_t count, int32_t style) = 0;
    virtual void SetDefaultRowLeftBorderStyle(uint32_t firstRow, uint32_t count, int32_t style) = 0;
    virtual void SetDefaultRowRightBorderStyle(uint32_t firstRow, uint32_t count, int32_t style) = 0;
    virtual void SetDefaultRowVerticalAlignment(uint32_t firstRow, uint32_t count, int32_t alignment) = 0;
    virtual void SetDefaultRowHorizontalAlignment(uint32_t firstRow, uint32_t count, int32_t alignment) = 0;
    virtual void SetDefaultRowFontName(uint32_t firstRow, uint32_t count, const String* name) = 0;
    virtual void SetDefaultRowFontSize(uint32_t firstRow, uint32_t count, double size) = 0;
    virtual void SetDefaultRowBold(uint32_t firstRow, uint32_t count, bool bold) = 0;
    virtual void SetDefaultRowItalic(uint32_t firstRow, uint32_t count, bool italic) = 0;
    virtual void SetDefaultRowUnderline(uint32_t firstRow, uint32_t count, bool underline) = 0;
    virtual void SetDefaultRowWrap(uint32_t firstRow, uint32_t count, bool wrap) = 0;
    virtual void SetDefaultRowPredefinedNumberFormat(uint32_t row, uint32_t format) = 0;
    virtual void SetDefaultRowCustomNumberFormat(uint32_t row, const String* format) = 0;
    virtual void SetDefaultRowGeneralNumberFormat(uint32_t row) = 0;

    virtual bool SetDefaultColBackgroundColor(uint32_t firstColumn, uint32_t count, uint32_t color) = 0;
    virtual bool SetDefaultColTextColor(uint32_t firstColumn, uint32_t count, uint32_t color) = 0;
    virtual void SetDefaultColTopBorderStyle(uint32_t firstColumn, uint32_t count, int32_t style) = 0;
    virtual void SetDefaultColBottomBorderStyle(uint32_t firstColumn, uint32_t count, int32_t style) = 0;
    virtual void SetDefaultColLeftBorderStyle(uint32_t firstColumn, uint32_t count, int32_t style) = 0;
    virtual void SetDefaultColRightBorderStyle(uint32_t firstColumn, uint32_t count, int32_t style) = 0;
    virtual void SetDefaultColVerticalAlignment(uint32_t firstColumn, uint32_t count, int32_t alignment) = 0;
    virtual void SetDefaultColHorizontalAlignment(uint32_t firstColumn, uint32_t count, int32_t alignment) = 0;
    virtual void SetDefaultColFontName(uint32_t firstColumn, uint32_t count, const String* name) = 0;
    virtual void SetDefaultColFontSize(uint32_t firstColumn, uint32_t count, double size) = 0;
    virtual void SetDefaultColBold(uint32_t firstColumn, uint32_t count, bool bold) = 0;
    virtual void SetDefaultColItalic(uint32_t firstColumn, uint32_t count, bool italic) = 0;
    virtual void SetDefaultColUnderline(uint32_t firstColumn, uint32_t count, bool underline) = 0;
    virtual void SetDefaultColWrap(uint32_t firstColumn, uint32_t count, bool wrap) = 0;
    virtual void SetDefaultColPredefinedNumberFormat(uint32_t column, uint32_t format) = 0;
    virtual void SetDefaultColCustomNumberFormat(uint32_t column, const String* format) = 0;
    virtual void SetDefaultColGeneralNumberFormat(uint32_t column) = 0;
};

}  // namespace tsr
