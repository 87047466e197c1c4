#pragma once
// The value requests of a formula cell: push the cell on the evaluation stack (a refused push is a
// circular reference), ask its node, pop.
//
// Evaluation recurses once per formula cell it passes through, so a long chain of references
// (A2 =A1+1 ... A100000 =A99999+1) or a very deep formula would exhaust the machine stack. When
// the evaluation gets too deep, the request in progress is parked: the cell at the limit is
// evaluated first on its own, from the top of the machine stack, its answer is kept for the rest
// of the outermost request, and the outermost request starts again. Every answer cached on the
// way down to the limit is dropped before the retry, so nothing keeps the interim error.
#include <cstdint>

#include "platform/foundation/Array.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/String.h"

namespace tsr {

class CalculatedCell;
class Cell;
class CellFormat;
class WorksheetError;

namespace FormulaEvaluation {

// The error code that an evaluation too deep to finish shows ("#ERROR!"): only seen when the
// parked requests themselves run past their limit, or when the evaluation runs out of memory.
constexpr int32_t ErrorTooDeep = 103;

// The format is the one the caller handed to the cell (the cell's own format replaces it unless
// forceFormat is set).
Ref<String> Text(Cell* cell, CellFormat* format, bool forceFormat, MutableArray* stack, uint32_t row, uint32_t column,
                 WorksheetError* error);
double Number(Cell* cell, MutableArray* stack, uint32_t row, uint32_t column, bool textIsInvalid,
              WorksheetError* error);
Ref<Date> DateValue(Cell* cell, MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error);
bool Logical(Cell* cell, MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error);
int32_t BaseType(Cell* cell, MutableArray* stack, WorksheetError* error);

// A formula cell a range hands out stands at row and column of its sheet: while the outermost
// request runs, the cell is evaluated there whatever position its asker passes, so a cell whose
// value depends on its place (a range it intersects, ROW()) gives the value it shows. Nothing
// outside an evaluation or for a cell that holds no formula.
void NoteCellPlace(const Cell* cell, uint32_t row, uint32_t column);

// The row and column of the innermost formula request in progress that has a place (a type
// request has one only for a cell a range handed out); false outside one. A value whose meaning
// depends on where it is used (a relative defined name) answers a type request from there.
bool CurrentPlace(uint32_t* row, uint32_t* column);

// Most formula cells' text is their number rendered. The node that renders it hands the number
// here; when that node is the top of the cell whose text is being made, the cell keeps the number,
// so the later formulas that refer to the cell do not evaluate it again.
void KeepRenderedNumber(const CalculatedCell* node, double number);

}  // namespace FormulaEvaluation
}  // namespace tsr
