#pragma once
// Names and external references of binary workbooks: SUPBOOK, EXTERNNAME, EXTERNSHEET and NAME.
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

// Used by xlswrite; defined by xlsfenc.
bool WriteNames(BaseBinaryOutputStream* stream, Workbook* workbook, XLSInfo* info);
bool WriteSupBook(BaseBinaryOutputStream* stream, Workbook* workbook);
bool WriteExternalNames(BaseBinaryOutputStream* stream, XLSInfo* info, Workbook* workbook);
bool WriteExternSheet(BaseBinaryOutputStream* stream, XLSInfo* info, Workbook* workbook);


}  // namespace XLSReaderWriter
}  // namespace tsr
