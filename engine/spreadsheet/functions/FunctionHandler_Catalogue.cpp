// The registry built from the function table: each row in the table's order becomes a handler, a
// working function's from its family.
#include "engine/spreadsheet/formula/ArrayExpression.h"
#include "engine/spreadsheet/functions/FunctionCatalogue.h"
#include "engine/spreadsheet/functions/FunctionFamilies.h"
#include "engine/spreadsheet/functions/FunctionHandler.h"
#include "platform/foundation/Null.h"

namespace tsr {

namespace {

using FamilyCreator = Ref<FunctionHandler> (*)(const FunctionRegistration&);

constexpr FamilyCreator kFamilies[] = {
    FunctionFamilies::newGeneralFunctionHandler,     FunctionFamilies::newLogicalFunctionHandler,
    FunctionFamilies::newInformationFunctionHandler, FunctionFamilies::newMathFunctionHandler,
    FunctionFamilies::newEngineeringFunctionHandler, FunctionFamilies::newStatisticalFunctionHandler,
    FunctionFamilies::newFinancialFunctionHandler,   FunctionFamilies::newTextFunctionHandler,
    FunctionFamilies::newTextFormatFunctionHandler,  FunctionFamilies::newDateTimeFunctionHandler,
    FunctionFamilies::newLookupFunctionHandler,      FunctionFamilies::newCriteriaFunctionHandler,
    FunctionFamilies::newNumberCallFunctionHandler,  FunctionFamilies::newComplexFunctionHandler,
};

Ref<FunctionHandler> NewWorkingHandler(const FunctionRegistration& registration) {
    for (FamilyCreator create : kFamilies) {
        if (Ref<FunctionHandler> handler = create(registration)) return handler;
    }
    return nullptr;
}

}  // namespace

void FunctionHandler::AddFunctions() {
    MutableArray* existing = get_pFunctions();
    if (existing && existing != static_cast<Object*>(Null::null())) return;
    set_pFunctions(MutableArray::create());
    for (const FunctionRegistration& registration : FunctionCatalogue::Registrations()) {
        Ref<FunctionHandler> handler =
            registration.kind == FunctionKind::Working ? NewWorkingHandler(registration) : nullptr;
        // A working function whose family is not in this build keeps its name and id, so that
        // formulas using it still read and write; it shows "#NAME?" like any unimplemented name.
        if (!handler)
            handler =
                make<UnimplmenetedFunctionHandler>(registration.function, String::literal(registration.name).get());
        AddFunction(std::move(handler));
    }
}

namespace FunctionFamilies {

Ref<FunctionHandler> newGeneralFunctionHandler(const FunctionRegistration& registration) {
    const int32_t function = registration.function;
    if (function == GeneralFunctionHandler::FunctionRow || function == GeneralFunctionHandler::FunctionColumn)
        return make<GeneralFunctionHandler>(registration);
    // The functions whose value is an array are computed by the formula node, element by element;
    // their handler gives the picker and the registry their name, group and limits.
    if (ArrayExpression::IsArrayOnlyFunctionId(function)) return make<FunctionHandler>(registration);
    return nullptr;
}

}  // namespace FunctionFamilies

}  // namespace tsr
