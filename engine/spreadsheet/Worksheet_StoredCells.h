#pragma once
// A walk over the cells a sheet stores, row by row, skipping the empty slots of its row lists.
#include <cstdint>
#include <vector>

#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "platform/foundation/Null.h"

namespace tsr {

// visit(column, row, cell) for every stored cell of the sheet. A row keeps an empty slot for every
// column before its last cell (16,384 of them for a cell in the last column), so the slots are read
// from the row's list directly and compared with the empty mark fetched once; each slot is indexed
// afresh, as a visit may store into the row.
template <typename Visit>
void ForEachStoredCell(Worksheet* sheet, Visit visit) {
    const Object* const empty = Null::null();
    const uint32_t rows = sheet->GetRowCount();
    for (uint32_t row = 0; row < rows; ++row) {
        Ref<MutableArray> list = sheet->GetRow(row);
        if (!list) continue;
        const std::vector<Ref<Object>>& slots = list->objects();
        for (size_t column = 0; column < slots.size(); ++column) {
            Object* slot = slots[column].get();
            if (slot && slot != empty) visit(uint32_t(column), row, static_cast<Cell*>(slot));
        }
    }
}

}  // namespace tsr
