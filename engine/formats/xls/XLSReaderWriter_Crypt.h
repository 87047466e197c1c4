#pragma once
// Password protection of binary workbook streams: FILEPASS, decryption on read, encryption on write.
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
