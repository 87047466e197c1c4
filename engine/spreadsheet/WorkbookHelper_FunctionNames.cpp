// Function names in formulas: the functions the formula node computes itself, then the registry.
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/functions/FunctionCatalogue.h"
#include "engine/spreadsheet/functions/FunctionHandler.h"

namespace tsr::WorkbookHelper {

bool IsFunctionName(const String* name, int32_t* function) {
    if (!name || name->length() == 0) return false;
    for (const FunctionRegistration& registration : FunctionCatalogue::FormulaNodeFunctions()) {
        if (RirizoReruzu::MatchStringLiteralNoCase(name, String::literal(registration.name))) {
            if (function) *function = registration.function;
            return true;
        }
    }
    FunctionHandler* handler = FunctionHandler::FindFunctionHandlerByName(name);
    if (!handler) return false;
    if (function) *function = handler->GetFunction();
    return true;
}

}  // namespace tsr::WorkbookHelper
