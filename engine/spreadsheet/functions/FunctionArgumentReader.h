#pragma once
// Reading the cells that a function call feeds to a numeric handler, and handing kernel results
// back: one evaluation context (stack, formula position, text flag, error holder) travels with
// every read, and an error met on a cell goes to the evaluation's holder.
#include <cstdint>

#include "engine/spreadsheet/functions/KernelResult.h"
#include "platform/foundation/Array.h"

namespace tsr {

class CellBase;
class WorksheetError;

struct FunctionArgumentReader {
    MutableArray* stack = nullptr;
    uint32_t row = 0;
    uint32_t column = 0;
    bool textIsInvalid = false;
    WorksheetError* error = nullptr;

    // What a numeric list function does with one cell.
    enum class Take {
        Skip,
        Number,  // its number
        Zero,  // 0 (text in the functions that count every value)
        Logical,  // 1 or 0
        Error,  // the error the cell holds becomes the evaluation's error
    };
    // Which kinds of cell a list function takes.
    enum class Rule {
        NumbersOnly,  // numbers and dates; errors propagate; the rest is skipped
        AllValues,  // also text (as 0) and logicals (1 or 0); empty cells are skipped
    };

    bool HasError() const;
    // Sets the code in the evaluation's holder (a holder is required to report anything).
    void Fail(int32_t code) const;

    // Base type of a present cell; -2 for null. Errors of the query stay private.
    int32_t BaseType(CellBase* cell) const;
    Take Classify(CellBase* cell, Rule rule) const;
    // The cell's number under the evaluation's text flag (or the strict flag when strict); a null
    // cell is 0. On failure the error reaches the evaluation's holder and false is returned.
    bool Number(CellBase* cell, double* value, bool strict = false) const;
    // The value a list function takes from a cell: false when the cell is skipped or failed (the
    // failure then sits in the evaluation's holder). A value written directly among the arguments
    // (a constant or an expression, not a reference or a cell of a range) is taken whatever the
    // rule: a logical as 1 or 0, a text as the number it spells, or "#VALUE!" when it spells none.
    bool ListValue(CellBase* cell, Rule rule, double* value, bool direct = false) const;
    // Writes the kernel's value into the running result, or its error into the holder.
    void Deliver(const FunctionKernels::KernelResult& result, double* runningResult) const;
};

}  // namespace tsr
