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

}  // namespace XLSReaderWriter
}  // namespace tsr
