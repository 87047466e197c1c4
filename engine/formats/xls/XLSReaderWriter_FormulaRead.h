#pragma once
// Formula token arrays of binary workbooks into the model's formula trees, and the built-in function table.
#include <cstdint>

#include "engine/formats/xls/XLSInfo.h"
#include "engine/spreadsheet/formula/PendingFormula.h"
#include "platform/foundation/Array.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class Cell;
class ErrorOb;
class MemoryInputStream;
class Workbook;
class WorkbookUIInfo;
class Worksheet;

namespace XLSReaderWriter {

// --- formula decoding --------------------------------------------------------------------------
// A formula the model cannot hold exactly (an unknown function, a truncated or malformed token
// array, an intersection or union, a reference into another workbook or across several sheets, a
// defined name that is not a plain reference) never fails the read: its cell keeps the result
// the file cached for it. A formula that calls a function the engine knows by name but does not
// compute is held, and shows the result the file cached for it (Cell::KeepFileResult_), so that
// reading a workbook never replaces its author's values with "#NAME?". Nothing here raises.

// What ParseFormula did with the cell.
enum class FormulaReadResult {
    Decoded,  // the cell holds the formula
    // The cell holds the formula, which calls a function nothing computes: it shows the cached
    // result stored before (a text result comes in the STRING record that follows).
    DecodedShowingCached,
    Cached,  // the cell was left alone: it keeps the cached result stored before
    CachedTextPending,  // left alone, and its cached text comes in the STRING record that follows
};
inline bool IsDecoded(FormulaReadResult result) {
    return result == FormulaReadResult::Decoded || result == FormulaReadResult::DecodedShowingCached;
}

// A FORMULA record (kXLSRecordFormula, or an older number). The caller stores the record's cached
// result first (SetFormulaCachedResult); an undecodable formula leaves it. The cell's present
// format is kept; the caller applies the record's XF index afterwards.
FormulaReadResult ParseFormula(XLSInfo* context, Worksheet* worksheet, const uint8_t* body, uint32_t length);
// The same decoding without storing anything: the formula's value (the decoder's formula cell, a
// reference, a constant...) in value when the result is Decoded or DecodedShowingCached, for a
// reader that stores the cell itself (and keeps the cached result in the second case). A decoded
// shared formula counts as used, as with ParseFormula.
FormulaReadResult DecodeFormulaRecord(XLSInfo* context, Worksheet* worksheet, const uint8_t* body, uint32_t length,
                                      Ref<Object>* value);
// The same, made into the cell FormulaCellOf makes (null for an entry that is no value). A cell's
// share of a shared formula keeps the way to decode its tree instead of the tree, when the tokens
// reach nothing that changes after the read; the group's tokens are then decoded once, for its
// first cell, and later on demand.
FormulaReadResult DecodeFormulaCell(XLSInfo* context, Worksheet* worksheet, const uint8_t* body, uint32_t length,
                                    Ref<Cell>* cell);
// The formula cell a decoded value makes: the decoder's formula cell itself, or a new formula cell
// on the worksheet around a leaf. Null for an entry that is no value (a lone missing argument).
Ref<Cell> FormulaCellOf(Worksheet* worksheet, Object* value);
// An ARRAY record (kXLSRecordArray), which follows the FORMULA record of the range's first cell. A
// formula entered over one cell becomes that cell's array formula (true); one spread over several cells
// has no model form, and those cells keep their cached results.
bool ParseArrayFormula(XLSInfo* context, Worksheet* worksheet, const uint8_t* body, uint32_t length);

// Decodes tokenLength bytes of tokens from position (which ends past them) into an operand stack
// (Cell, CellReference, CellRange, CellArray or Null::null() for a missing argument, bottom first).
// Base row and column are the cell a shared formula is decoded for (relative PtgRefN / PtgAreaN
// tokens resolve against it); array constants take their values from the extra data that the
// caller reads with ParseRgbExtra, for which extra collects them (null: array constants are
// undecodable). Null when the tokens cannot be decoded exactly or run past length.
// callsUnimplemented (when given) tells whether the tokens call a function nothing computes.
Ref<MutableArray> ParseExpression(XLSInfo* context, Worksheet* worksheet, const uint8_t* bytes, uint32_t length,
                                  uint32_t& position, uint16_t tokenLength, uint16_t baseRow, uint16_t baseColumn,
                                  MutableArray* extra, bool* callsUnimplemented = nullptr);
// Decodes the one token at position onto stack and moves position past it. The result is the
// number of operand bytes (the token byte not counted), or -1 when the token cannot be decoded or
// its operands run past length (position is then left at the token).
int32_t ParsePTG(XLSInfo* context, Worksheet* worksheet, const uint8_t* bytes, uint32_t length, uint32_t& position,
                 uint16_t baseRow, uint16_t baseColumn, MutableArray* extra, MutableArray* stack);
// Reads the extra data of the array constants (and memory areas) collected in extra, in order.
// The position after it, or -1 when the data are missing or malformed.
int64_t ParseRgbExtra(const uint8_t* bytes, uint32_t length, uint32_t position, MutableArray* extra);
// Stores the bottom entry of the stack as the formula of the cell; with keepFormat the cell's
// present format stays, with keepResult the formula shows the value the cell held (the cached
// result of a formula calling a function nothing computes). An empty stack, or a null one,
// stores nothing.
void SetupCellValueFromExpressionStack(XLSInfo* context, Worksheet* worksheet, MutableArray* stack, uint32_t row,
                                       uint32_t column, bool keepFormat, bool keepResult = false);
// The shared formula covering the cell, decoded for it; null when none covers it or it cannot be
// decoded.
Ref<MutableArray> ExpressionStackFromSharedExpression(XLSInfo* context, Worksheet* worksheet, uint16_t row,
                                                      uint16_t column);

// --- built-in function table -------------------------------------------------------------------
// A function number (0-367) as its engine identifier, or -1. The out values, when given, are
// cleared first, then set to the number's fixed argument count and, for number 255 only, the
// named-function flag (the call names its function through its first argument).
int32_t GetFunctionFromExcelFunction(uint16_t number, int32_t* fixedArguments = nullptr, bool* namedFunction = nullptr);
// The identifier of a function named in a file ("_xlfn.IFERROR", "EDATE"...), matched exactly, else by
// the name after an "_xlfn." prefix ("_xlfn.ERROR.TYPE", "_xlfn.WEEKNUM"); -1.
int32_t LookupNamedFunction(const String* name);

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
