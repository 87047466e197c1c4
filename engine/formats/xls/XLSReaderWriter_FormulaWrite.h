#pragma once
// The model's formula trees into formula token arrays of binary workbooks.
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

}  // namespace XLSReaderWriter
}  // namespace tsr
