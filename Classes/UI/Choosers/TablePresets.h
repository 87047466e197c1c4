#pragma once
// The 24 ready-made table styles the table choosers show: six colour schemes of four layouts
// each (header row and header column; header row only; four body rows; header row, header column
// and footer row), every one with bold white header text.
#include <cstdint>

#include "app/wordprocessor/light/TableProperties.h"

namespace tsr {

constexpr int32_t kTablePropertiesPresetCount = 24;
// The most rows or columns a miniature draws: counts from a listener past the presets' are held
// to it, so a crafted count never makes a miniature loop.
constexpr int32_t kTablePropertiesMostMiniatureCells = 64;

// The preset at that place (0-23) in the order the choosers show them; none outside.
Ref<TableProperties> NewTablePropertiesPreset(int32_t index);

}  // namespace tsr
