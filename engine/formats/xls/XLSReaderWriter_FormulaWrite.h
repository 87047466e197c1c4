#pragma once
// The model's formula trees into formula token arrays of binary workbooks.
#include <cstdint>

#include "engine/formats/xls/XLSInfo.h"

namespace tsr {

class Cell;
class WorkbookStyle;

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class ErrorOb;
class MemoryInputStream;
class Workbook;
class WorkbookUIInfo;
class Worksheet;

namespace XLSReaderWriter {

// Used by xlswrite; defined by xlsfenc.
// The FORMULA record of a formula cell and, when its result is text, the STRING after it.
bool WriteCalculatedCell(BaseBinaryOutputStream* stream, XLSInfo* info, Worksheet* worksheet, uint32_t row,
                         uint32_t column, Cell* cell, WorkbookStyle* cookie);


}  // namespace XLSReaderWriter
}  // namespace tsr
