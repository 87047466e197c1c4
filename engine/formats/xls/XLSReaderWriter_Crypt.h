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

// Used by xlsread; defined by xlscrypt.
bool HandleFilePass(XLSInfo* info, Workbook* workbook, const uint8_t* body, uint32_t length, ErrorOb* error);
bool DecryptXLS(MemoryInputStream* stream, XLSInfo* info);

}  // namespace XLSReaderWriter
}  // namespace tsr
