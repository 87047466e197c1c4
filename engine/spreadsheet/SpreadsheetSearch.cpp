#include "engine/spreadsheet/SpreadsheetSearch.h"

#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "platform/foundation/Null.h"

namespace tsr::SpreadsheetSearch {

Ref<SpreadsheetSearchResults> Search(Worksheet* worksheet, const String* text) {
    // The criteria are plain (no alternate terms): the search text travels in the results.
    Ref<SpreadsheetSearchResults> results = make<SpreadsheetSearchResults>(make<OfficeSearchCriteria>());
    const uint32_t length = text ? text->length() : 0;
    if (!worksheet || length == 0) return results;

    const uint32_t rows = worksheet->GetRowCount();
    for (uint32_t row = 0; row < rows; ++row) {
        Ref<MutableArray> list = worksheet->GetRow(row);
        if (!list) continue;
        const uint32_t slots = list->count();
        for (uint32_t column = 0; column < slots; ++column) {
            Object* slot = list->objectAtIndex(column);
            if (slot == Null::null()) continue;
            auto* cell = static_cast<Cell*>(slot);
            if (cell->GetCellType() != Cell::CellTypeText) continue;
            String* value = cell->GetTextValue();
            if (!value) continue;
            for (int32_t at = RirizoReruzu::FindStringFrom(value, text, 0); at >= 0;) {
                const uint32_t offset = uint32_t(at);
                results->AddSearchResult(
                    make<SpreadsheetSearchResult>(results, results->GetResultCount(), row, column, offset, length));
                if (offset + length > value->length()) break;
                at = RirizoReruzu::FindStringFrom(value, text, offset + length);
            }
        }
    }
    return results;
}

}  // namespace tsr::SpreadsheetSearch
