// Placeholders for the mathematical, engineering, statistical and financial families until their
// handlers are in this build: they answer no handler, so the registry keeps those names as not
// computed. A family that lands defines its creator in its own file and removes it from here.
#include "engine/spreadsheet/functions/FunctionFamilies.h"

namespace tsr::FunctionFamilies {

Ref<FunctionHandler> newMathFunctionHandler(int32_t) { return nullptr; }
Ref<FunctionHandler> newEngineeringFunctionHandler(int32_t) { return nullptr; }
Ref<FunctionHandler> newStatisticalFunctionHandler(int32_t) { return nullptr; }
Ref<FunctionHandler> newFinancialFunctionHandler(int32_t) { return nullptr; }

}  // namespace tsr::FunctionFamilies
