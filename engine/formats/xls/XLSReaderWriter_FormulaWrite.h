#pragma once
// The model's formula trees into formula token arrays of binary workbooks.
//
// Tokens are written in reverse Polish order into a byte buffer that grows as tokens are appended;
// array constants met on the way are collected in an extra list, whose values follow the token
// array in the FORMULA record. The token choices are fixed: every call is a variable-argument
// call, single references are written in value class, areas in reference class, and numbers are
// always 8-byte floating-point constants.
#include <cstdint>
#include <vector>

#include "engine/formats/xls/XLSInfo.h"

namespace tsr {

class Cell;
class WorkbookStyle;

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class Cell;
class CellArray;
class CellBase;
class CalculatedCell;
class ErrorOb;
class MemoryInputStream;
class Workbook;
class WorkbookStyle;
class WorkbookUIInfo;
class Worksheet;

namespace XLSReaderWriter {

// Writes the FORMULA record of a formula cell at (row, column) of the worksheet, the cached result
// from the cell's current value, the extra data of its array constants, and a STRING record after
// it when the result is text. A formula whose tokens do not fit a record (too long, too deep, an
// array constant larger than the format allows) is written as the constant of its result, so the
// value survives. The position must lie within the format's 65,536 rows and 256 columns; false
// when it does not, or when a write fails.
bool WriteCalculatedCell(BaseBinaryOutputStream* stream, XLSInfo* info, Worksheet* worksheet, uint32_t row,
                         uint32_t column, Cell* cell, WorkbookStyle* cookie);

// While one lives, every reference the encoders write on this thread names its sheet (a 3-D
// token), its own sheet too: a defined name's formula belongs to no sheet.
class NameFormulaScope {
public:
    NameFormulaScope();
    ~NameFormulaScope();
    NameFormulaScope(const NameFormulaScope&) = delete;
    NameFormulaScope& operator=(const NameFormulaScope&) = delete;

private:
    bool m_bOuter;
};

// The encoders append to buffer and collect array constants in extra. Each answers false when the
// formula cannot be expressed in the format (nested too deeply, an array constant too large, a
// call with more than 127 arguments); the buffer then holds a partial token array.
// A null operand is written as the number 0. arrayValue selects the value class for an array
// constant (the formula's top operand); function arguments clear it.
bool AppendFormulaCellBaseToken(XLSInfo* info, std::vector<uint8_t>& buffer, CellBase* operand, uint32_t row,
                                uint32_t column, std::vector<Ref<CellArray>>& extra, bool arrayValue,
                                uint32_t depth = 0);
// A null node is written as a missing argument.
bool AppendCalculatedCellFormulaToken(XLSInfo* info, std::vector<uint8_t>& buffer, CalculatedCell* node, uint32_t row,
                                      uint32_t column, std::vector<Ref<CellArray>>& extra, bool arrayValue,
                                      uint32_t depth = 0);
// A function without a number in the format, or a named function whose NAME or EXTERNNAME
// record is not written, is written as the error constant "#NAME?", which is what it evaluates
// to here.
bool AppendFormulaFunctionTokens(XLSInfo* info, std::vector<uint8_t>& buffer, CalculatedCell* node, uint32_t row,
                                 uint32_t column, std::vector<Ref<CellArray>>& extra, uint32_t depth = 0);

// The primitive: the token byte, then size operand bytes (none when operand is null).
void AppendFormulaToken(std::vector<uint8_t>& buffer, uint8_t token, const uint8_t* operand, uint32_t size);
void AppendFormulaByte(std::vector<uint8_t>& buffer, uint8_t token, uint8_t value);
void AppendFormulaWord(std::vector<uint8_t>& buffer, uint8_t token, uint16_t value);
void AppendFormulaDWord(std::vector<uint8_t>& buffer, uint8_t token, uint32_t value);
void AppendFormulaDouble(std::vector<uint8_t>& buffer, uint8_t token, double value);
void AppendFormulaWordDWord(std::vector<uint8_t>& buffer, uint8_t token, uint16_t value16, uint32_t value32);
void AppendFormulaControlToken(std::vector<uint8_t>& buffer, uint8_t token);

// The extra data of the array constants, in list order: the byte count and the bytes.
uint32_t GetArrayExtraLength(const std::vector<Ref<CellArray>>& extra);
bool WriteArrayExtraData(BaseBinaryOutputStream* stream, const std::vector<Ref<CellArray>>& extra);

// The file code of an evaluation error type for a cached result; 0xFFFF for a type the format has
// no code for.
uint16_t GetErrorBiffValue(int32_t errorType);
// The file code of a cell error code (1 "#NULL!" ... 8 "#GETTING_DATA") for error constants and
// array values; 0x00 ("#NULL!") for any other code.
uint8_t GetErrorConstantBiffValue(int32_t errorCode);
// A date serial of the workbook's own date system in the system the written file declares: the
// 1904 system counts from 1904-01-01, 1462 days after the 1900 system's day 0.
double DateSerialForFile(double serial, bool workbook1904, bool file1904);

}  // namespace XLSReaderWriter
}  // namespace tsr
