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

// Used by xlsfenc; defined by xlsfdec.
// The function number to write for an identifier: 255 when the function travels by name,
// 0xFFFF when the identifier has no entry.
uint16_t GetFunctionIndex(int32_t function);
// For an identifier written as number 255: its 1-based NAME position, or (externalName set) its
// 1-based EXTERNNAME position in the add-in supporting workbook; 0 when it is not written by name.
uint32_t GetNamedFunctionPosition(int32_t function, bool* externalName);
// The name at a 1-based position of the NAME records (1-15) or of the add-in EXTERNNAME records
// (1-93) that carry the named functions; null past the end.
Ref<String> GetNamedFunctionName(uint32_t position, bool externalName);

}  // namespace XLSReaderWriter
}  // namespace tsr
