#pragma once
// Reading a binary workbook stream: entry points, workbook globals, shared strings, worksheet records.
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

namespace XLSReaderWriter {

// The read entry points. Each returns the workbook (owned by the caller) or null; a password
// problem puts its code (0x8000 needed, 0x8001 unknown scheme, 0x8002 wrong, 0x8003 unsupported)
// into error. They never throw.
Ref<Workbook> WorkbookFromXLSFile(const String* path, ErrorOb* error, WorkbookUIInfo* uiInfo);
Ref<Workbook> WorkbookFromXLSData(const Data* data, ErrorOb* error, WorkbookUIInfo* uiInfo);
Ref<Workbook> WorkbookFromXLSStream(MemoryInputStream* stream, ErrorOb* error, WorkbookUIInfo* uiInfo);
// A new workbook with one empty sheet, ready to be saved as a binary workbook.
Ref<Workbook> NewWorkbookForXLS();

// Used by xlsctx; defined by xlsread.
// The text of shared-string entry index of the context's table.
Ref<String> ReadUnicodeStringFromSST(XLSInfo* info, uint32_t index);

}  // namespace XLSReaderWriter
}  // namespace tsr
