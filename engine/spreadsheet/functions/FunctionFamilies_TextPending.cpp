// Placeholders for the text, TEXT, date and time, lookup and criteria families until their
// handlers are in this build: they answer no handler, so the registry keeps those names as not
// computed. A family that lands defines its creator in its own file and removes it from here.
#include "engine/spreadsheet/functions/FunctionFamilies.h"

namespace tsr::FunctionFamilies {

Ref<FunctionHandler> newTextFunctionHandler(int32_t) { return nullptr; }
Ref<FunctionHandler> newTextFormatFunctionHandler(int32_t) { return nullptr; }
Ref<FunctionHandler> newDateTimeFunctionHandler(int32_t) { return nullptr; }
Ref<FunctionHandler> newLookupFunctionHandler(int32_t) { return nullptr; }
Ref<FunctionHandler> newCriteriaFunctionHandler(int32_t) { return nullptr; }

}  // namespace tsr::FunctionFamilies
