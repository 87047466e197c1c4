#pragma once
// The region record the grid, its controller and the dialogs pass by value (a block of cells,
// whole rows or whole columns), and the titles that name rows and columns on screen.
#include <cstdint>

#include "platform/foundation/String.h"

namespace tsr {

class Worksheet;

struct GridRegion {
    int32_t row = 0;
    int32_t col = 0;
    int32_t rowExtent = 0;
    int32_t colExtent = 0;
    bool rowSelected = false;
    bool colSelected = false;
    // Not retained; only the formula region names its sheet.
    Worksheet* worksheet = nullptr;
};

GridRegion GridRegionMake(int32_t row, int32_t col, int32_t rowExtent, int32_t colExtent, bool rowSelected,
                          bool colSelected);
// The worksheet is not compared: a formula region equals the selection it was taken from.
bool GridRegionEqualToRegion(const GridRegion& a, const GridRegion& b);

// Letters in the bijective base-26 scheme: A..Z, AA..ZZ, then AAA on; the empty text for a
// negative index.
Ref<String> ColumnTitleFromIndex(int32_t index);
// The 1-based row number.
Ref<String> RowTitleFromIndex(int32_t index);

}  // namespace tsr
