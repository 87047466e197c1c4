#include "Classes/UI/spreadsheet/GridRegion.h"

#include <string>

namespace tsr {

GridRegion GridRegionMake(int32_t row, int32_t col, int32_t rowExtent, int32_t colExtent, bool rowSelected,
                          bool colSelected) {
    GridRegion region;
    region.row = row;
    region.col = col;
    region.rowExtent = rowExtent;
    region.colExtent = colExtent;
    region.rowSelected = rowSelected;
    region.colSelected = colSelected;
    return region;
}

bool GridRegionEqualToRegion(const GridRegion& a, const GridRegion& b) {
    return a.row == b.row && a.col == b.col && a.rowExtent == b.rowExtent && a.colExtent == b.colExtent &&
           a.rowSelected == b.rowSelected && a.colSelected == b.colSelected;
}

Ref<String> ColumnTitleFromIndex(int32_t index) {
    std::u16string letters;
    if (index >= 0) {
        // Each step takes off one letter and the count of titles that are one letter shorter,
        // which gives A..Z, AA..ZZ and AAA.. with no gaps; int64 keeps index + 1 in range.
        for (int64_t n = int64_t(index) + 1; n > 0; n = (n - 1) / 26)
            letters.insert(letters.begin(), char16_t(u'A' + (n - 1) % 26));
    }
    return String::create(std::move(letters));
}

Ref<String> RowTitleFromIndex(int32_t index) {
    const std::string digits = std::to_string(int64_t(index) + 1);
    return String::create(std::u16string(digits.begin(), digits.end()));
}

}  // namespace tsr
