// Function names in formulas: the functions the formula node computes itself, then the registry.
#include <string>
#include <unordered_map>

#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/functions/FunctionCatalogue.h"
#include "engine/spreadsheet/functions/FunctionHandler.h"
#include "platform/foundation/TextServices.h"

namespace tsr::WorkbookHelper {
namespace {

// The formula node's names by collation key, for the locale they were made in: comparing a name
// with each of them through the collator cost more than the registry's indexed look-up.
struct FormulaNodeNameKeys {
    const char* locale = nullptr;
    std::unordered_map<std::string, int32_t> functions;
};

const std::unordered_map<std::string, int32_t>& formulaNodeFunctionsByKey() {
    static FormulaNodeNameKeys keys;
    const char* locale = text::CurrentLocale();
    if (keys.locale != locale) {
        keys.functions.clear();
        for (const FunctionRegistration& registration : FunctionCatalogue::FormulaNodeFunctions())
            keys.functions.emplace(text::LocalizedCaseInsensitiveKey(registration.name), registration.function);
        keys.locale = locale;
    }
    return keys.functions;
}

}  // namespace

bool IsFunctionName(const String* name, int32_t* function) {
    if (!name || name->length() == 0) return false;
    const auto& formulaNodeFunctions = formulaNodeFunctionsByKey();
    if (auto found = formulaNodeFunctions.find(text::LocalizedCaseInsensitiveKey(name->view()));
        found != formulaNodeFunctions.end()) {
        if (function) *function = found->second;
        return true;
    }
    FunctionHandler* handler = FunctionHandler::FindFunctionHandlerByName(name);
    if (!handler) return false;
    if (function) *function = handler->GetFunction();
    return true;
}

}  // namespace tsr::WorkbookHelper
