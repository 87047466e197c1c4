#pragma once
// ADDRESS, INDEX, MATCH, ROWS and COLUMNS computed from a whole call. INDEX, MATCH, ROWS and
// COLUMNS receive their ranges as written (one argument per range).
#include <cstdint>
#include <string>

#include "engine/spreadsheet/functions/FunctionCall.h"
#include "platform/foundation/Object.h"

namespace tsr {
class CellBase;
}

namespace tsr::LookupFunctions {

inline constexpr int32_t kINDEX = 66;
inline constexpr int32_t kMATCH = 71;
inline constexpr int32_t kROWS = 75;
inline constexpr int32_t kCOLUMNS = 76;
inline constexpr int32_t kADDRESS = 81;
inline constexpr int32_t kCHOOSE = 63;
inline constexpr int32_t kLOOKUP = 65;

// ADDRESS.
std::u16string EvaluateText(int32_t function, const FunctionCall& call);
// MATCH, ROWS and COLUMNS.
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
// The selected value of INDEX, CHOOSE or LOOKUP, by the id.
Ref<CellBase> SelectedTarget(int32_t function, const FunctionCall& call, bool* found);

}  // namespace tsr::LookupFunctions
