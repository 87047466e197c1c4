#pragma once
// Password protection of binary workbook streams: FILEPASS, decryption on read, encryption on write.
#include <cstdint>

#include "engine/formats/xls/XLSInfo.h"

namespace tsr {

class MemoryOutputStream;

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class ErrorOb;
class MemoryInputStream;
class Workbook;
class WorkbookUIInfo;
class Worksheet;

namespace XLSReaderWriter {

// Used by xlswrite; defined by xlscrypt.
// Encrypts every byte written so far in place, with the salt of the context's FILEPASS.
bool EncryptXLS(MemoryOutputStream* stream, XLSInfo* info);


}  // namespace XLSReaderWriter
}  // namespace tsr
