#pragma once
// Writing a binary workbook stream: entry points, workbook globals, worksheets, preparing a workbook for output.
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

// The save entry points; uiInfo holds the save options (password, selected sheet, ...) and may
// be null. False (with a reason in error) when nothing or not all was written.
bool WorkbookToXLSFile(Workbook* workbook, const String* path, ErrorOb* error, WorkbookUIInfo* uiInfo);
bool WorkbookToXLSStream(Workbook* workbook, BaseBinaryOutputStream* stream, ErrorOb* error,
                         WorkbookUIInfo* uiInfo);
Ref<MutableData> WorkbookToXLSData(Workbook* workbook, ErrorOb* error, WorkbookUIInfo* uiInfo);

// Used by xlsfenc; defined by xlswrite.
bool WriteUnicodeString(BaseBinaryOutputStream* stream, const String* text);
bool StringIsUnicode(const String* text);
// STRING, continued in CONTINUE records when the text does not fit one record.
bool WriteString(BaseBinaryOutputStream* stream, const String* text);

}  // namespace XLSReaderWriter
}  // namespace tsr
