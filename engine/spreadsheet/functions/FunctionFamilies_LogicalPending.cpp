// Placeholders for the logical and information families until their handlers are in.
#include "engine/spreadsheet/functions/FunctionFamilies.h"

namespace tsr::FunctionFamilies {

Ref<FunctionHandler> newLogicalFunctionHandler(int32_t) { return nullptr; }
Ref<FunctionHandler> newInformationFunctionHandler(int32_t) { return nullptr; }

}  // namespace tsr::FunctionFamilies
