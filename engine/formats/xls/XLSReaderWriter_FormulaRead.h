#pragma once
// Formula token arrays of binary workbooks into the model's formula trees, and the built-in function table.
#include <cstdint>

#include "engine/formats/xls/XLSInfo.h"
#include "platform/foundation/Array.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class ErrorOb;
class MemoryInputStream;
class Workbook;
class WorkbookUIInfo;
class Worksheet;

namespace XLSReaderWriter {

// Used by xlsread; defined by xlsfdec.
void ParseFormula(XLSInfo* info, Worksheet* worksheet, const uint8_t* body, uint32_t length);
Ref<MutableArray> ParseExpression(XLSInfo* info, Worksheet* worksheet, const uint8_t* bytes, uint32_t length,
                                  uint32_t& position, uint16_t tokenLength, uint16_t baseRow, uint16_t baseColumn,
                                  MutableArray* extra);
void SetupCellValueFromExpressionStack(XLSInfo* info, Worksheet* worksheet, MutableArray* stack, uint32_t row,
                                       uint32_t column, bool keepFormat);

}  // namespace XLSReaderWriter
}  // namespace tsr
