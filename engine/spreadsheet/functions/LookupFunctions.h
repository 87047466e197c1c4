#pragma once
// ADDRESS, INDEX, MATCH, ROWS and COLUMNS computed from a whole call, and the references INDIRECT
// and OFFSET make. INDEX, MATCH, ROWS, COLUMNS, INDIRECT and OFFSET receive their ranges as
// written (one argument per range).
#include <cstdint>
#include <string>

#include "engine/spreadsheet/functions/FunctionCall.h"
#include "platform/foundation/Object.h"

namespace tsr {
class CellBase;
class Worksheet;
}  // namespace tsr

namespace tsr::LookupFunctions {

inline constexpr int32_t kINDEX = 66;
inline constexpr int32_t kMATCH = 71;
inline constexpr int32_t kROWS = 75;
inline constexpr int32_t kCOLUMNS = 76;
inline constexpr int32_t kADDRESS = 81;
inline constexpr int32_t kCHOOSE = 63;
inline constexpr int32_t kLOOKUP = 65;
inline constexpr int32_t kINDIRECT = 64;
inline constexpr int32_t kOFFSET = 78;
inline constexpr int32_t kAREAS = 73;

// ADDRESS.
std::u16string EvaluateText(int32_t function, const FunctionCall& call);
// MATCH, ROWS, COLUMNS and AREAS (1 for a reference or a range: a formula names no unions).
double EvaluateNumber(int32_t function, const FunctionCall& call);
// The value INDEX selects: a cell of the range, or the argument itself for a single cell or
// value. Null with *found set for an empty position of a range; null with an error in the holder
// when nothing can be selected.
Ref<CellBase> IndexTarget(const FunctionCall& call, bool* found);
// CHOOSE(index, value1, ...): the value written at the index (1 the first), "#VALUE!" past them.
// LOOKUP(value, vector, result) and LOOKUP(value, array): the cell of the result vector (or of the
// array's last row or column) at the position of the last value not above the sought one in the
// sorted vector (or the array's first row when it is wider than tall, else its first column);
// "#N/A" when none is.
Ref<CellBase> ChooseTarget(const FunctionCall& call, bool* found);
Ref<CellBase> LookupTarget(const FunctionCall& call, bool* found);
// The selected value of INDEX, CHOOSE, LOOKUP, INDIRECT or OFFSET, by the id. The reference of
// INDIRECT or OFFSET stands for its one cell, or a range of several for its cell in the formula's
// own row or column.
Ref<CellBase> SelectedTarget(int32_t function, const FunctionCall& call, bool* found);

// Whether the function's result is a reference: INDIRECT and OFFSET.
bool MakesReference(int32_t function);
// INDIRECT(text, a1) and OFFSET(reference, rows, columns, height, width) as the reference each
// makes: a CellReference for one cell, a CellRange for more, made as if written on the given sheet.
// INDIRECT reads "A1", "A1:B2", "A:B", "1:2" and, with a1 FALSE, "R1C1" and "R[-1]C[2]" (relative
// to the formula's cell), each after an optional "Sheet!" or "'Sheet name'!", and a defined name of
// the workbook that stands for a cell or a range. Null with "#REF!"
// when the text or the offset names no place on a sheet, "#VALUE!" for an OFFSET of something that
// is no reference.
Ref<CellBase> ReferenceOf(int32_t function, const FunctionCall& call, Worksheet* sheet);
// Whether the value is a formula whose result is a reference: a call of INDIRECT or OFFSET, a call
// of INDEX of a range (INDEX(A1:B5,0,2) is B1:B5), or a range operator (A1:OFFSET(A1,2,0)).
bool YieldsReference(CellBase* value);
// The area the two sides of a range operator span, made on the given sheet: each side a reference,
// a range or a formula that yields one, both on one sheet. Null with "#REF!" when a side names no
// place or the two lie on different sheets, "#VALUE!" when a side is no reference.
Ref<CellBase> SpanOf(CellBase* left, CellBase* right, MutableArray* stack, uint32_t row, uint32_t column,
                     Worksheet* sheet, WorksheetError* error);
// An argument that yields a reference as the reference it makes (null with the error when it
// makes none); any other argument as it is.
Ref<CellBase> AsReference(CellBase* argument, MutableArray* stack, uint32_t row, uint32_t column,
                          WorksheetError* error);

}  // namespace tsr::LookupFunctions
