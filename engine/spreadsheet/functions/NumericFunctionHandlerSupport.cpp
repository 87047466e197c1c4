#include "engine/spreadsheet/functions/NumericFunctionHandlerSupport.h"

#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/cells/CellReference.h"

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

bool FirstValueIsDateTime(Array* args, MutableArray* stack, int32_t* displayType) {
    auto probe = make<WorksheetError>();
    const uint32_t written = args ? args->count() : 0;
    for (uint32_t i = 0; i < written; ++i) {
        auto* value = cast<CellBase>(args->objectAtIndex(i));
        if (!value) continue;
        int32_t baseType = CellBase::CellTypeEmpty;
        Ref<Cell> own;
        if (value->GetType() == CellBase::ValueKindRange) {
            // Only the cells the sheet stores can hold a value.
            static_cast<CellRange*>(value)->ForEachStoredCell([&](uint32_t, uint32_t, Cell* cell) {
                if (cell) baseType = cell->GetBaseType(stack, probe.get());
                own = cell;
                return baseType == CellBase::CellTypeEmpty;
            });
        } else if (value->GetType() != CellBase::ValueKindArray) {
            baseType = value->GetBaseType(stack, probe.get());
            if (value->GetType() == CellBase::ValueKindReference) own = static_cast<CellReference*>(value)->GetCell();
        }
        if (baseType == CellBase::CellTypeEmpty) continue;
        if (baseType != CellBase::CellTypeDateTime) return false;
        if (displayType) {
            CellFormat* format = own ? own->GetFormat() : nullptr;
            const int32_t shown = format ? format->GetDisplayType() : 0;
            const bool dateOrTime = shown == CellFormat::DisplayTypeDate || shown == CellFormat::DisplayTypeTime ||
                                    shown == CellFormat::DisplayTypeDateTime;
            *displayType = dateOrTime ? shown : CellFormat::DisplayTypeDate;
        }
        return true;
    }
    return false;
}

}  // namespace tsr
