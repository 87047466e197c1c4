#include "engine/spreadsheet/functions/NumericFunctionHandlerSupport.h"

#include "engine/spreadsheet/cells/CellBase.h"

namespace tsr {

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
