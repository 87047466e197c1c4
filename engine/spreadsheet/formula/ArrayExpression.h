#pragma once
// An operator expression over ranges evaluated element by element, the way an argument that takes
// an array reads it: in SUMPRODUCT((E2:E6>2)*G2:G6) the argument is the five products of a
// comparison and a cell, not the one value the formula's own row would intersect.
#include <cstdint>
#include <vector>

#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

namespace tsr {
class CalculatedCell;
class Cell;
class CellBase;
class WorksheetError;
}  // namespace tsr

namespace tsr::ArrayExpression {

// One element: its base type (CellTypeNumber, CellTypeText, CellTypeLogical, CellTypeError or
// CellTypeEmpty) with the number, the truth value as 1 or 0, or the error code in number.
struct Element {
    int32_t type = 0;
    double number = 0.0;
    Ref<String> text;
};

// The elements row by row; a single value is one row of one.
struct Value {
    uint32_t rows = 1;
    uint32_t columns = 1;
    std::vector<Element> elements;
};

// At most this many elements are made for one expression (a product of two whole columns has
// about a million); a larger one is #VALUE!.
constexpr uint64_t kMaxElements = uint64_t{1} << 22;

// Whether the value is an operator (arithmetic, comparison, sign, percent) with a range or an
// array constant somewhere among its operands, or a function whose value is an array (ROW and
// COLUMN of a range of several rows or columns, TRANSPOSE, MMULT): only element by element has
// it a meaning.
bool IsArrayExpression(CellBase* value);

// Whether the value gives several elements: a range of more than one cell, an array constant, a
// function whose value is an array, or an operator with one of those among its operands.
bool IsSpreading(CellBase* value);

// Evaluates the value for the formula at (row, column): ranges, array constants and the functions
// whose value is an array give their elements, any other operand (a reference, a constant, a
// function call) one value, and operators
// combine elements pairwise, a single value serving every element. Where two shapes differ, the
// result takes the larger of each and the elements only one side has are #N/A. An element's error
// stays in the element; false, with the holder set, only when the whole cannot be evaluated (a
// broken reference, too many elements).
bool Evaluate(CellBase* value, MutableArray* stack, uint32_t row, uint32_t column, Value* out, WorksheetError* error);

// Whether the node calls a function whose value is an array and that only this evaluation computes
// (TRANSPOSE, MMULT, MINVERSE, FREQUENCY, LINEST, LOGEST, TREND, GROWTH; ROW and COLUMN have
// handlers of their own), whatever its arguments.
bool IsArrayOnlyFunction(const CalculatedCell* node);
bool IsArrayOnlyFunctionId(int32_t function);

// The elements of such a call for the formula at (row, column); "#ARG!" for a call with too few
// or too many arguments.
bool EvaluateFunction(CalculatedCell* node, MutableArray* stack, uint32_t row, uint32_t column, Value* out,
                      WorksheetError* error);

// An element as a constant cell (an error its code with the error type) that a function handler
// or a value request reads like any other.
Ref<Cell> ConstantCell(const Element& element);

}  // namespace tsr::ArrayExpression
