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
// The names as they were asked for, with the function each found (kNotAFormulaNodeFunction:
// none): a workbook's formulas ask for the same few names again and again, and a collation key
// costs more than the rest of the look-up. Bounded, as the names asked for come from files.
struct FormulaNodeNameKeys {
    const char* locale = nullptr;
    std::unordered_map<std::string, int32_t> functions;
    std::unordered_map<std::u16string, int32_t> asked;
};

constexpr int32_t kNotAFormulaNodeFunction = -1;
constexpr size_t kAskedFormulaNodeNamesKept = 4096;

// The formula node's function of that name, or kNotAFormulaNodeFunction.
int32_t formulaNodeFunctionNamed(std::u16string_view name) {
    static FormulaNodeNameKeys keys;
    const char* locale = text::CurrentLocale();
    if (keys.locale != locale) {
        keys.functions.clear();
        keys.asked.clear();
        for (const FunctionRegistration& registration : FunctionCatalogue::FormulaNodeFunctions())
            keys.functions.emplace(text::LocalizedCaseInsensitiveKey(registration.name), registration.function);
        keys.locale = locale;
    }
    if (auto known = keys.asked.find(std::u16string(name)); known != keys.asked.end()) return known->second;
    auto found = keys.functions.find(text::LocalizedCaseInsensitiveKey(name));
    const int32_t function = found == keys.functions.end() ? kNotAFormulaNodeFunction : found->second;
    if (keys.asked.size() >= kAskedFormulaNodeNamesKept) keys.asked.clear();
    keys.asked.emplace(std::u16string(name), function);
    return function;
}

}  // namespace

bool IsFunctionName(const String* name, int32_t* function) {
    if (!name || name->length() == 0) return false;
    if (const int32_t found = formulaNodeFunctionNamed(name->view()); found != kNotAFormulaNodeFunction) {
        if (function) *function = found;
        return true;
    }
    FunctionHandler* handler = FunctionHandler::FindFunctionHandlerByName(name);
    if (!handler) return false;
    if (function) *function = handler->GetFunction();
    return true;
}

std::unordered_set<int32_t> FunctionIdsNamed(std::initializer_list<const char16_t*> names) {
    std::unordered_set<int32_t> ids;
    for (const char16_t* name : names) {
        int32_t id = -1;
        if (IsFunctionName(String::literal(name).get(), &id)) ids.insert(id);
    }
    return ids;
}

}  // namespace tsr::WorkbookHelper
