#pragma once
// Formula token arrays of binary workbooks into the model's formula trees, and the built-in function table.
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
