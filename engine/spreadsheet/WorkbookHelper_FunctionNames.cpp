// Function names in formulas: the functions the formula node computes itself, then the registry.
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/functions/FunctionHandler.h"

namespace tsr::WorkbookHelper {

bool IsFunctionName(const String* name, int32_t* function) {
    if (!name || name->length() == 0) return false;
    static const struct {
        const char16_t* name;
        int32_t id;
    } builtIn[] = {{u"FIND", 103}, {u"SEARCH", 104}, {u"PI", 27},     {u"SUMPRODUCT", 31},
                   {u"T", 54},     {u"VLOOKUP", 55}, {u"HLOOKUP", 56}};
    for (const auto& entry : builtIn) {
        if (RirizoReruzu::MatchStringLiteralNoCase(name, String::literal(entry.name))) {
            if (function) *function = entry.id;
            return true;
        }
    }
    FunctionHandler* handler = FunctionHandler::FindFunctionHandlerByName(name);
    if (!handler) return false;
    if (function) *function = handler->GetFunction();
    return true;
}

}  // namespace tsr::WorkbookHelper
