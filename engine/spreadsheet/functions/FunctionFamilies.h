#pragma once
// How the registry obtains its working handlers: each family of worksheet functions answers a new
// handler for every id it computes and null for any other id. The registry asks the families in
// turn for each working entry of its fixed order, so a family never needs to know where its
// functions stand in that order, and a family that answers nothing leaves its names registered
// as not computed ("#NAME?") rather than unknown.
#include <cstdint>

#include "engine/spreadsheet/functions/FunctionHandler.h"

namespace tsr::FunctionFamilies {

// ROW and COLUMN.
Ref<FunctionHandler> newGeneralFunctionHandler(int32_t function);
// AND, OR, NOT, TRUE, FALSE, IF, IFERROR.
Ref<FunctionHandler> newLogicalFunctionHandler(int32_t function);
// The IS functions, ERROR.TYPE, NA, N, TYPE.
Ref<FunctionHandler> newInformationFunctionHandler(int32_t function);
Ref<FunctionHandler> newMathFunctionHandler(int32_t function);
Ref<FunctionHandler> newEngineeringFunctionHandler(int32_t function);
Ref<FunctionHandler> newStatisticalFunctionHandler(int32_t function);
Ref<FunctionHandler> newFinancialFunctionHandler(int32_t function);
Ref<FunctionHandler> newTextFunctionHandler(int32_t function);
// The TEXT function.
Ref<FunctionHandler> newTextFormatFunctionHandler(int32_t function);
Ref<FunctionHandler> newDateTimeFunctionHandler(int32_t function);
Ref<FunctionHandler> newLookupFunctionHandler(int32_t function);
Ref<FunctionHandler> newCriteriaFunctionHandler(int32_t function);

}  // namespace tsr::FunctionFamilies
