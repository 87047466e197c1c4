#pragma once
// What both halves of the grid controller share: the shape rule and the cut of a region to the
// worksheet's limits.
#include <cstdint>

#include "Classes/UI/spreadsheet/GridRegion.h"

namespace tsr::GridControllerShape {

enum class Shape : uint8_t { Rows, Cols, Range, Cell };

// Whole rows before whole columns (a region with both flags is whole rows), then a block of two
// or more cells in either direction, else one cell, also when an extent is 0.
inline Shape ShapeOf(const GridRegion& region) {
    if (region.rowSelected) return Shape::Rows;
    if (region.colSelected) return Shape::Cols;
    if (region.colExtent > 1 || region.rowExtent >= 2) return Shape::Range;
    return Shape::Cell;
}

// Cuts the region to the worksheet; false when nothing of it is left on the sheet.
bool CutToWorksheet(GridRegion* region);

inline uint32_t LastCol(const GridRegion& r) { return uint32_t(r.col + r.colExtent - 1); }
inline uint32_t LastRow(const GridRegion& r) { return uint32_t(r.row + r.rowExtent - 1); }

}  // namespace tsr::GridControllerShape
