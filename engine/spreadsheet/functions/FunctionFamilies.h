#pragma once
// How the registry obtains its working handlers: each family of worksheet functions answers a new
// handler, made from the row it is given, for every id it computes and null for any other id. The
// registry asks the families in turn for each working row of the function table, so a family
// never needs to know where its functions stand in that order, and a family that answers nothing
// leaves its names registered as not computed ("#NAME?") rather than unknown.
#include <cstdint>

#include "engine/spreadsheet/functions/FunctionCatalogue.h"
#include "engine/spreadsheet/functions/FunctionHandler.h"

namespace tsr::FunctionFamilies {

// ROW and COLUMN, and the names, groups and limits of the functions whose value is an array.
Ref<FunctionHandler> newGeneralFunctionHandler(const FunctionRegistration& registration);
// AND, OR, NOT, TRUE, FALSE, IF, IFERROR.
Ref<FunctionHandler> newLogicalFunctionHandler(const FunctionRegistration& registration);
// The IS functions, ERROR.TYPE, NA, N, TYPE.
Ref<FunctionHandler> newInformationFunctionHandler(const FunctionRegistration& registration);
Ref<FunctionHandler> newMathFunctionHandler(const FunctionRegistration& registration);
Ref<FunctionHandler> newEngineeringFunctionHandler(const FunctionRegistration& registration);
Ref<FunctionHandler> newStatisticalFunctionHandler(const FunctionRegistration& registration);
Ref<FunctionHandler> newFinancialFunctionHandler(const FunctionRegistration& registration);
Ref<FunctionHandler> newTextFunctionHandler(const FunctionRegistration& registration);
// The TEXT function.
Ref<FunctionHandler> newTextFormatFunctionHandler(const FunctionRegistration& registration);
Ref<FunctionHandler> newDateTimeFunctionHandler(const FunctionRegistration& registration);
Ref<FunctionHandler> newLookupFunctionHandler(const FunctionRegistration& registration);
Ref<FunctionHandler> newCriteriaFunctionHandler(const FunctionRegistration& registration);
// The functions of a few numbers read together: distributions, depreciation and loan parts,
// QUOTIENT, FACTDOUBLE, DELTA, GESTEP, ERF, ERFC.
Ref<FunctionHandler> newNumberCallFunctionHandler(const FunctionRegistration& registration);
// COMPLEX and the IM functions.
Ref<FunctionHandler> newComplexFunctionHandler(const FunctionRegistration& registration);

}  // namespace tsr::FunctionFamilies
