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

// ADDRESS.
std::u16string EvaluateText(int32_t function, const FunctionCall& call);
// MATCH, ROWS and COLUMNS.
double EvaluateNumber(int32_t function, const FunctionCall& call);
// The value INDEX selects: a cell of the range, or the argument itself for a single cell or
// value. Null with *found set for an empty position of a range; null with an error in the holder
// when nothing can be selected.
Ref<CellBase> IndexTarget(const FunctionCall& call, bool* found);

}  // namespace tsr::LookupFunctions
