#pragma once
// Names and external references of binary workbooks: SUPBOOK, EXTERNNAME, EXTERNSHEET and NAME.
//
// The writer emits the records that let formula tokens reach beyond their own sheet: the SUPBOOK
// of this workbook, the NAME records of the future functions, and the add-in SUPBOOK with its
// EXTERNNAME records, each set written whole when any of its functions is used. XTI entry i of
// the EXTERNSHEET stands for worksheet i; with add-in functions one more entry, after the
// worksheets' ones, leads to the add-in SUPBOOK, and the context's m_uiExtNameSupbookIndex names
// it for the external-name tokens.
#include <cstdint>
#include <vector>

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

// The SUPBOOK of this workbook: its sheet count and the self marker.
bool WriteSupBook(BaseBinaryOutputStream* stream, Workbook* workbook);
// When the context's m_bAnyExternalNameFunctions is set, or a formula anywhere in the workbook
// (nested calls included) calls an add-in function, in which case the flag is set: the add-in
// SUPBOOK and its 93 EXTERNNAME records; true without writing otherwise.
bool WriteExternalNames(BaseBinaryOutputStream* stream, XLSInfo* info, Workbook* workbook);
bool WriteExternalName(BaseBinaryOutputStream* stream, Workbook* workbook, const String* name);
// The EXTERNSHEET body (count, then 6 bytes per entry) and its length through outLength. With
// add-in functions the last entry leads to the add-in SUPBOOK, and the context learns its index.
std::vector<uint8_t> CreateExternSheet(XLSInfo* info, Workbook* workbook, uint16_t* outLength);
// The body of CreateExternSheet as one record, continued in CONTINUE records when a workbook has
// more sheets than one record holds entries.
bool WriteExternSheet(BaseBinaryOutputStream* stream, XLSInfo* info, Workbook* workbook);
// When the context's m_bAnyNameFunctions is set, or a formula anywhere in the workbook calls a
// future function, in which case the flag is set: the fifteen NAME records of the future
// functions; true without writing otherwise.
bool WriteNames(BaseBinaryOutputStream* stream, Workbook* workbook, XLSInfo* info);
// A hidden function NAME whose formula is the error constant "#NAME?".
bool WriteName(BaseBinaryOutputStream* stream, const String* name);
// The workbook's defined names, each a NAME record with its definition's tokens after the future
// functions' ones, a sheet's own name with that sheet's itab; the record each went to is noted in
// the info for the formulas that use the name. A definition the format cannot hold (an array
// constant, one too deep) is written as "#NAME?"; a name kept only as its file text is left out,
// and its uses are then "#NAME?". Written after the
// EXTERNSHEET whose entry i leads to worksheet i.
bool WriteDefinedNames(BaseBinaryOutputStream* stream, Workbook* workbook, XLSInfo* info);
// A built-in name's one-character code in a NAME record and the name a package and the model give
// it ("_xlnm.Print_Area" is 6): -1 for a name that is none; null past the codes.
int32_t BuiltInNameCode(const String* name);
Ref<String> BuiltInNameOfCode(uint32_t code);

// Every function identifier used anywhere in the workbook's formulas, nested calls included,
// each once, in order of first use. The flags that decide whether the NAME and EXTERNNAME records
// are written must come from this whole-tree list: a call nested below the top of a formula
// (=1+IFERROR(A1,0)) needs its record as much as one at the top.
std::vector<int32_t> GetFormulaFunctionsUsed(Workbook* workbook);

}  // namespace XLSReaderWriter
}  // namespace tsr
