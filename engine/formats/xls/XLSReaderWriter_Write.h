#pragma once
// Writing a binary workbook stream: entry points, workbook globals, worksheets, preparing a workbook for output.
#include <cstdint>
#include <vector>

#include "engine/formats/xls/XLSInfo.h"
#include "engine/formats/xls/XLSRecordNumbers.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class Cell;
class Date;
class ErrorOb;
class MemoryInputStream;
class MemoryOutputStream;
class MutableArray;
class Workbook;
class WorkbookStyle;
class WorkbookUIInfo;
class Worksheet;

namespace XLSReaderWriter {

// The save entry points; uiInfo holds the save options (password, selected sheet, ...) and may
// be null. False (with a reason in error) when nothing or not all was written.
bool WorkbookToXLSFile(Workbook* workbook, const String* path, ErrorOb* error, WorkbookUIInfo* uiInfo);
bool WorkbookToXLSStream(Workbook* workbook, BaseBinaryOutputStream* stream, ErrorOb* error, WorkbookUIInfo* uiInfo);
Ref<MutableData> WorkbookToXLSData(Workbook* workbook, ErrorOb* error, WorkbookUIInfo* uiInfo);
// The application's name for WorkbookToXLSData (Classes/TsrAdaptors.cpp).
Ref<MutableData> dataFromDocument(Workbook* workbook, ErrorOb* error, WorkbookUIInfo* uiInfo);

// Used by xlsfenc; defined by xlswrite.
bool WriteUnicodeString(BaseBinaryOutputStream* stream, const String* text);
bool StringIsUnicode(const String* text);
// STRING, continued in CONTINUE records when the text does not fit one record.
bool WriteString(BaseBinaryOutputStream* stream, const String* text);

// The limits of the format (a record's, kMaxXLSRecordData, is with the record numbers).
constexpr uint32_t kMaxXLSRows = 65536;
constexpr uint32_t kMaxXLSCols = 256;
constexpr uint32_t kMaxXLSCellText = 32767;
constexpr uint32_t kMaxXLSShortText = 255;

// ---- workbook globals and the stream (XLSReaderWriter_Write.cpp)
// The whole workbook stream, encrypted when the context asks for it, before it goes into the
// compound file. False with a reason in error (when given) when the workbook cannot be written.
bool WriteWorkbookStream(Workbook* workbook, XLSInfo* info, MemoryOutputStream* stream, ErrorOb* error);
// positions receives one lbPlyPos field position per sheet (0 where none was written), or stays
// empty for a workbook without sheets.
bool WriteHeader(BaseBinaryOutputStream* stream, XLSInfo* info, Workbook* workbook, std::vector<uint32_t>& positions);
bool SetupSheetPositions(BaseBinaryOutputStream* stream, const std::vector<uint32_t>& boundSheetPositions,
                         const std::vector<uint32_t>& sheetPositions, uint32_t count);
bool PadStream(BaseBinaryOutputStream* stream);

bool WriteBOF(BaseBinaryOutputStream* stream, bool globals);
// The header of a record whose body the caller writes next.
bool WriteRecordHeader(BaseBinaryOutputStream* stream, uint16_t type, uint16_t length);
// A record whose body was built beforehand; false for a body longer than the length field can say.
bool WriteRecordBody(BaseBinaryOutputStream* stream, uint16_t type, const std::vector<uint8_t>& body);
bool WriteEmptyRecord(BaseBinaryOutputStream* stream, uint16_t type);
bool WriteWordRecord(BaseBinaryOutputStream* stream, uint16_t type, uint16_t value);
bool WriteDWordRecord(BaseBinaryOutputStream* stream, uint16_t type, uint32_t value);
bool WriteDoubleRecord(BaseBinaryOutputStream* stream, uint16_t type, double value);
bool WriteUnicodeString(BaseBinaryOutputStream* stream, const String* text);
bool WriteUnicodeStringEx(BaseBinaryOutputStream* stream, const String* text, bool sixteenBit);
bool StringIsUnicode(const String* text);
uint16_t GetUnicodeStringLength(const String* text);
uint16_t GetUnicodeStringLengthEx(const String* text, bool sixteenBit);
// The text cut to at most maxLength UTF-16 units, never inside a surrogate pair (the same
// object when it is short enough; an empty text for null).
Ref<String> ClampText(const String* text, uint32_t maxLength);

bool WriteFileProtectionBlock(BaseBinaryOutputStream* stream, XLSInfo* info);
bool WriteInterfaceHeader(BaseBinaryOutputStream* stream, XLSInfo* info);
bool WriteWriteAccess(BaseBinaryOutputStream* stream, const String* userName);
bool WriteTabID(BaseBinaryOutputStream* stream, Workbook* workbook);
bool WriteWindow1(BaseBinaryOutputStream* stream, XLSInfo* info);
bool WriteBoundSheet(BaseBinaryOutputStream* stream, Worksheet* worksheet, uint32_t* outPositionField);
bool WriteCountry(BaseBinaryOutputStream* stream, Workbook* workbook);
bool WriteRecalcID(BaseBinaryOutputStream* stream);
bool WriteSST(BaseBinaryOutputStream* stream, XLSInfo* info);
bool WriteXLUnicodeRichExtendedStrings(BaseBinaryOutputStream* stream, XLSInfo* info);
bool WriteXLUnicodeRichExtendedStringsRecord(BaseBinaryOutputStream* stream, uint32_t dataLength, uint32_t offset,
                                             bool continueRecord, bool continuesEntry, uint8_t entryOptions,
                                             XLSInfo* info);
bool WriteExtSST(BaseBinaryOutputStream* stream);
bool WriteBookExt(BaseBinaryOutputStream* stream);
bool WriteCompat12(BaseBinaryOutputStream* stream, Workbook* workbook);

// ---- worksheets (XLSReaderWriter_WriteWorksheet.cpp)
bool WriteWorksheet(BaseBinaryOutputStream* stream, XLSInfo* info, Workbook* workbook, Worksheet* worksheet,
                    uint32_t sheetIndex);
// The rows and columns of the sheet that go into the file (the model may hold more defaults).
uint32_t GetOutputRowExtent(Worksheet* worksheet);
uint32_t GetOutputColExtent(Worksheet* worksheet);
// A sheet of the column widths and row heights as the worksheet's records store them, which is
// what a reader of the file lays the sheet out with.
Ref<Worksheet> StoredSizesOf(Worksheet* worksheet, bool forGoogle);
bool WriteIndex(BaseBinaryOutputStream* stream, std::vector<uint32_t>& positions, uint32_t blocks, uint32_t rows);
bool WriteDefaultRowHeight(BaseBinaryOutputStream* stream, Worksheet* worksheet);
bool WriteGuts(BaseBinaryOutputStream* stream);
bool WriteSetup(BaseBinaryOutputStream* stream, double headerMargin, double footerMargin);
bool WriteDefaultColWidth(BaseBinaryOutputStream* stream, Worksheet* worksheet, uint32_t indexXFPosition);
bool WriteColumnsInfo(BaseBinaryOutputStream* stream, Worksheet* worksheet, bool forGoogle);
bool WriteColInfo(BaseBinaryOutputStream* stream, uint32_t column, double width, uint16_t xfIndex, bool forGoogle);
bool WriteDimensions(BaseBinaryOutputStream* stream, XLSInfo* info);
bool WriteCellTable(BaseBinaryOutputStream* stream, XLSInfo* info, std::vector<uint32_t>& positions);
bool WriteRow(BaseBinaryOutputStream* stream, Worksheet* worksheet, uint16_t row, bool forGoogle);
bool WriteCell(BaseBinaryOutputStream* stream, XLSInfo* info, Worksheet* worksheet, uint32_t column, uint32_t row);
bool WriteDBCell(BaseBinaryOutputStream* stream, Worksheet* worksheet, uint32_t rowStartOffset,
                 const std::vector<uint16_t>& offsets, uint32_t rowCount);
bool WriteBlankCell(BaseBinaryOutputStream* stream, uint16_t row, uint16_t column, const WorkbookStyle* cookie);
bool WriteLabelSST(BaseBinaryOutputStream* stream, uint16_t row, uint16_t column, uint32_t sstIndex,
                   const WorkbookStyle* cookie);
bool WriteLabel(BaseBinaryOutputStream* stream, uint16_t row, uint16_t column, const String* text,
                const WorkbookStyle* cookie);
bool WriteNumber(BaseBinaryOutputStream* stream, uint16_t row, uint16_t column, double number, uint16_t xfIndex);
bool WriteDateTime(BaseBinaryOutputStream* stream, XLSInfo* info, uint16_t row, uint16_t column, const Date* date,
                   uint16_t xfIndex);
bool WriteBool(BaseBinaryOutputStream* stream, uint16_t row, uint16_t column, bool value, const WorkbookStyle* cookie);
bool WriteError(BaseBinaryOutputStream* stream, uint16_t row, uint16_t column, uint8_t errorByte,
                const WorkbookStyle* cookie);
bool WriteBoolErr(BaseBinaryOutputStream* stream, uint16_t row, uint16_t column, uint16_t xfIndex, uint8_t value,
                  bool isError);
// STRING, continued in CONTINUE records when the text does not fit one record.
bool WriteString(BaseBinaryOutputStream* stream, const String* text);
bool WriteWindow2(BaseBinaryOutputStream* stream, XLSInfo* info, uint32_t sheetIndex);
bool WritePane(BaseBinaryOutputStream* stream, XLSInfo* info);
bool WriteSelection(BaseBinaryOutputStream* stream, XLSInfo* info);
// As many MERGECELLS records as the areas need (at most kMaxMergeAreasPerRecord each).
constexpr uint32_t kMaxMergeAreasPerRecord = 1027;
bool WriteMergeCells(BaseBinaryOutputStream* stream, XLSInfo* info);
bool WritePhoneticPR(BaseBinaryOutputStream* stream);
// The conditional format records the sheet's file held, as read.
bool WriteKeptConditionalFormats(BaseBinaryOutputStream* stream, const Worksheet* worksheet);
bool CellToBeWritten(Worksheet* worksheet, uint32_t column, uint32_t row);
// The default cell XF of the fixed ones: a cell, row or column without a format of its own points
// at it, since XF 0 is Normal's style XF and a cell must name a cell XF.
constexpr uint16_t kDefaultCellXF = 15;
// The XF index of a format's output cookie (the default cell XF for none).
uint16_t XFIndexOfCookie(const WorkbookStyle* cookie);

// ---- preparing a workbook for output (XLSReaderWriter_Prepare.cpp)
void PreParseWorkbookForXLSOutput(Workbook* workbook, XLSInfo* info);
void PreParseWorksheetForXLSOutput(Worksheet* worksheet, XLSInfo* info);
// How many of the column default formats go into the file (at most 256); the model keeps all.
uint32_t LimitDefaultColumnFormats(const MutableArray* columnDefaults);
bool AnyNamedFunctions(const int32_t* functions, uint32_t count);
bool AnyExternalNamedFunctions(const int32_t* functions, uint32_t count);
void ParseWorksheetForXLSOutput(Worksheet* worksheet, XLSInfo* info, uint32_t sheetIndex);
void ParseWorkbookForXLSCleanup(Workbook* workbook, XLSInfo* info);
// A reason when some cell of the workbook lies beyond what the format can hold, else null.
Ref<String> CheckWorkbookFitsXLS(Workbook* workbook);

}  // namespace XLSReaderWriter
}  // namespace tsr
