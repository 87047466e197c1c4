#pragma once
// The arguments of one call of a text, date, lookup or criteria function, gathered by the
// function's call iterator, with the evaluation context they are read in. The families compute
// their result from the whole call once its last argument has arrived.
#include <cstdint>
#include <vector>

#include "engine/spreadsheet/WorksheetError.h"
#include "platform/foundation/Array.h"

namespace tsr {

class CellBase;
class CellFormat;

struct FunctionCall {
    // The iterated arguments (null for an absent one); with ranges passed as is, the written ones.
    std::vector<CellBase*> args;
    // The arguments as written in the formula (before any range was opened into its cells).
    std::vector<CellBase*> written;
    CellFormat* format = nullptr;
    MutableArray* stack = nullptr;
    uint32_t row = 0;
    uint32_t column = 0;
    WorksheetError* error = nullptr;

    size_t Count() const { return args.size(); }
    CellBase* At(size_t index) const { return index < args.size() ? args[index] : nullptr; }
    bool Has(size_t index) const { return index < args.size(); }
    // True when a written range or array was opened into more than one iterated argument.
    bool RangeWasOpened() const;
};

// Whether the call's evaluation has failed so far.
inline bool Failed(const FunctionCall& call) { return call.error->HasError(); }

}  // namespace tsr
