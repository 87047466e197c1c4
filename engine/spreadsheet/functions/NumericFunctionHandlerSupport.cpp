#include "engine/spreadsheet/functions/NumericFunctionHandlerSupport.h"

#include "engine/spreadsheet/cells/CellBase.h"

namespace tsr {

FunctionHandlerInit InitFromRegistrations(std::span<const FunctionRegistration> table, int32_t function,
                                          int32_t baseType, int32_t fallbackGroup) {
    FunctionHandlerInit init;
    init.group = fallbackGroup;
    init.function = function;
    init.baseType = baseType;
    for (const FunctionRegistration& row : table) {
        if (row.function != function) continue;
        init.group = row.group;
        init.displayType = row.displayType;
        init.minArgs = row.minArgs;
        init.maxArgs = row.maxArgs;
        init.name = String::literal(row.name);
        init.description = String::literal(row.description);
        break;
    }
    return init;
}

uint32_t WrittenValueCount(Array* args, uint32_t index) {
    if (!args || index >= args->count()) return 0;
    auto* cell = cast<CellBase>(args->objectAtIndex(index));
    if (!cell) return 1;
    const int32_t kind = cell->GetType();
    if (kind != CellBase::ValueKindRange && kind != CellBase::ValueKindArray) return 1;
    const int32_t count = cell->GetValueCount();
    return count > 0 ? static_cast<uint32_t>(count) : 0;
}

}  // namespace tsr
