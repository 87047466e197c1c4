#pragma once
// A walk over the cells a sheet stores, row by row, skipping the empty slots of its row lists.
#include <cstdint>

#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "platform/foundation/Null.h"

namespace tsr {

// visit(column, row, cell) for every stored cell of the sheet.
template <typename Visit>
void ForEachStoredCell(Worksheet* sheet, Visit visit) {
    const uint32_t rows = sheet->GetRowCount();
    for (uint32_t row = 0; row < rows; ++row) {
        Ref<MutableArray> list = sheet->GetRow(row);
        if (!list) continue;
        for (uint32_t column = 0; column < list->count(); ++column) {
            Object* slot = list->objectAtIndex(column);
            if (slot && slot != Null::null()) visit(column, row, static_cast<Cell*>(slot));
        }
    }
}

}  // namespace tsr
