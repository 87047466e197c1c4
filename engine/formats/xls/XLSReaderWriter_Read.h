#pragma once
// Reading a binary workbook stream: entry points, workbook globals, shared strings, worksheet records.
//
// Every record body comes from a file of unknown origin: the handlers take the body's length
// beside its bytes and read nothing past it. A record too short for the fields its handler needs
// is passed over; counts and ranges are limited to what the body holds and to the sheet.
#include <cstdint>

#include "engine/formats/xls/XLSInfo.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class ErrorOb;
class MemoryInputStream;
class Workbook;
class WorkbookUIInfo;
class Worksheet;
class XFRecord;

namespace XLSReaderWriter {

// The code a read puts into error when the stream is a workbook of a version before BIFF8.
inline constexpr int32_t kXLSErrorOlderThanBiff8 = 0x8004;

// The read entry points. Each returns the workbook (owned by the caller) or null; a password
// problem puts its code (0x8000 needed, 0x8001 unknown scheme, 0x8002 wrong, 0x8003 unsupported)
// into error, a workbook older than BIFF8 kXLSErrorOlderThanBiff8. They never throw.
Ref<Workbook> WorkbookFromXLSFile(const String* path, ErrorOb* error, WorkbookUIInfo* uiInfo);
Ref<Workbook> WorkbookFromXLSData(const Data* data, ErrorOb* error, WorkbookUIInfo* uiInfo);
Ref<Workbook> WorkbookFromXLSStream(MemoryInputStream* stream, ErrorOb* error, WorkbookUIInfo* uiInfo);
// The application's name for WorkbookFromXLSData (Classes/TsrAdaptors.cpp).
Ref<Workbook> documentFromData(const Data* data, ErrorOb* error, WorkbookUIInfo* uiInfo);
// A new workbook with one empty sheet, ready to be saved as a binary workbook.
Ref<Workbook> NewWorkbookForXLS();

// ---- the workbook stream --------------------------------------------------------------------------
// The whole file (or the rest of the stream) as bytes, for a workbook stream stored bare; null
// when there is nothing to read. length receives the file's (stream's) length in any case.
Ref<MutableData> ReadWorkbookStreamFromFile(const String* path, uint32_t* length, ErrorOb* error);
Ref<MutableData> ReadWorkbookStreamFromStream(BaseBinaryInputStream* stream, uint32_t* length, ErrorOb* error);

// ---- workbook globals -----------------------------------------------------------------------------
// True when the globals were read to their EOF, or when the stream holds a single sheet (then one
// sheet "Sheet1" is made and the stream is put back at that sheet's BOF).
bool ReadHeader(MemoryInputStream* stream, XLSInfo* info, Workbook* workbook, ErrorOb* error);
// Stores the version and substream type of a BOF body through the outputs given; a body too
// short for a field leaves that output 0.
bool InterpretBOFData(XLSInfo* info, const uint8_t* body, uint32_t length, uint16_t* version, uint16_t* type);
// False stops the read. A handler that keeps the body sets *body to null (the caller frees it
// with free() otherwise).
bool HandleHeaderRecord(XLSInfo* info, Workbook* workbook, uint16_t recordNumber, uint8_t** body, uint32_t length,
                        ErrorOb* error);
bool HandleBoundSheet(XLSInfo* info, Workbook* workbook, const uint8_t* body, uint32_t length);
bool ParseWindow1(XLSInfo* info, const uint8_t* body, uint32_t length);
bool HandleContinue(XLSInfo* info, Workbook* workbook, const uint8_t* body, uint32_t length);
void SetWorkbookDefaultFont(Workbook* workbook, XLSInfo* info);

// ---- strings --------------------------------------------------------------------------------------
// A string of count characters at offset (for BIFF8 the option byte is there). bytesUsed
// receives the bytes the string takes, option byte, runs and phonetic block included, whether or
// not they are all present. Characters that run past length give an empty string.
Ref<String> ReadUnicodeStringOfLength(uint16_t version, const uint8_t* bytes, uint32_t length, uint32_t offset,
                                      uint32_t count, uint32_t* bytesUsed);
Ref<String> ReadBiff8UnicodeStringOfLength(const uint8_t* bytes, uint32_t length, uint32_t offset, uint32_t count,
                                           uint32_t* bytesUsed);
Ref<String> ReadUnicodeStringWithLengthAndOptions(const uint8_t* bytes, uint32_t length, uint32_t offset,
                                                  uint32_t count, uint8_t options, uint32_t* bytesUsed);

// ---- the shared string table ----------------------------------------------------------------------
// Byte length of the entry at offset; 0 when its header (count, option byte, run count, phonetic
// size) is not all present.
uint32_t GetSSTEntryLength(const uint8_t* sst, uint32_t length, uint32_t offset);
uint32_t GetSSTEntryLengthEx(uint16_t count, uint8_t options, uint16_t runs, uint32_t phoneticSize);
void SetupSSTLookupArray(XLSInfo* info);
// The text of entry index; an index beyond the table or an entry that runs past the data gives
// an empty text. Every index is an ordinary entry, 65535 included.
Ref<String> ReadUnicodeStringFromSST(XLSInfo* info, uint32_t index);
bool SSTComplete(XLSInfo* info);
uint8_t GetNewDataOptions(XLSInfo* info, const uint8_t* body, uint32_t length, bool* charactersContinue);
std::vector<uint8_t> CalculateNewEntry(XLSInfo* info, const uint8_t* body, uint32_t length, uint16_t* entryLength,
                                       uint16_t* bytesUsed);
void AppendSSTWithDifferentFormatEntry(XLSInfo* info, const uint8_t* body, uint32_t length);

// ---- worksheets -----------------------------------------------------------------------------------
// Reads the next worksheet substream into worksheet. Substreams of other kinds (charts, macro
// sheets, modules) met first are passed over, so they never shift the sheets after them.
bool ReadWorksheet(MemoryInputStream* stream, XLSInfo* info, Workbook* workbook, Worksheet* worksheet,
                   uint32_t worksheetIndex);
bool HandleWorksheetRecord(XLSInfo* info, Workbook* workbook, Worksheet* worksheet, uint16_t recordNumber,
                           const uint8_t* body, uint32_t length);
bool HandleNonWorksheetRecord(XLSInfo* info, Workbook* workbook, Worksheet* worksheet, uint16_t recordNumber,
                              const uint8_t* body, uint32_t length);
void CleanupAfterWorksheet(XLSInfo* info);

bool ParseNumber(XLSInfo* info, Worksheet* worksheet, const uint8_t* body, uint32_t length);
bool ParseRKNumber(XLSInfo* info, Worksheet* worksheet, const uint8_t* body, uint32_t length);
bool ParseMulRKNumber(XLSInfo* info, Worksheet* worksheet, const uint8_t* body, uint32_t length);
bool ParseLabel(XLSInfo* info, Worksheet* worksheet, const uint8_t* body, uint32_t length);
bool InterpretLabelSSTData(XLSInfo* info, Worksheet* worksheet, const uint8_t* body, uint32_t length);
bool ParseBoolErr(XLSInfo* info, Worksheet* worksheet, const uint8_t* body, uint32_t length);
bool ParseBlank(XLSInfo* info, Worksheet* worksheet, const uint8_t* body, uint32_t length);
bool ParseMulBlank(XLSInfo* info, Worksheet* worksheet, const uint8_t* body, uint32_t length);
// The cached result of a FORMULA record, stored before its tokens are decoded: a formula the
// model cannot hold keeps it. False when the record is too short to name its cell.
bool SetFormulaCachedResult(XLSInfo* info, Worksheet* worksheet, const uint8_t* body, uint32_t length);
// The STRING record after a formula whose cached result is text: the text, unless the formula
// decoded (a decoded formula computes its own value).
bool ParseFormulaString(XLSInfo* info, Worksheet* worksheet, uint32_t column, uint32_t row, const uint8_t* body,
                        uint32_t length);
bool ParseRow(XLSInfo* info, Worksheet* worksheet, const uint8_t* body, uint32_t length);
bool ParseColInfo(XLSInfo* info, Worksheet* worksheet, const uint8_t* body, uint32_t length);
bool ParseDefaultColWidth(XLSInfo* info, Worksheet* worksheet, const uint8_t* body, uint32_t length);
bool ParseDefaultRowHeight(XLSInfo* info, Worksheet* worksheet, const uint8_t* body, uint32_t length);
bool ParsePagePrintRecord(XLSInfo* info, Worksheet* worksheet, uint16_t recordNumber, const uint8_t* body,
                          uint32_t length);
bool ParseWindow2(XLSInfo* info, Worksheet* worksheet, const uint8_t* body, uint32_t length);
bool ParsePane(XLSInfo* info, Worksheet* worksheet, const uint8_t* body, uint32_t length);
bool ParseSelection(XLSInfo* info, Worksheet* worksheet, const uint8_t* body, uint32_t length);
bool ParseSharedFormula(XLSInfo* info, Worksheet* worksheet, const uint8_t* body, uint32_t length);
bool ParseMergeCells(XLSInfo* info, Worksheet* worksheet, const uint8_t* body, uint32_t length);
bool ParseTextObject(XLSInfo* info, Worksheet* worksheet, const uint8_t* body, uint32_t length);
bool ParseObject(XLSInfo* info, Worksheet* worksheet, const uint8_t* body, uint32_t length);

// ---- RK numbers -----------------------------------------------------------------------------------
double NumFromRk(uint32_t rk);
bool NumFitsIntoRk(double number);
uint32_t RkFromNum(double number);
// Base type number (2) or date (5) of a number cell with that XF; displayType receives 0, or the
// display type its number format asks for.
int32_t GetNumberType(XLSInfo* info, XFRecord* xf, int32_t* displayType);
// The model's error code (1 to 8) of a file error byte.
int32_t ErrorCodeFromXLSError(uint8_t code);

}  // namespace XLSReaderWriter
}  // namespace tsr
