#pragma once
// Number format codes of the styles part handed to a model worksheet as it is read: the engine
// keeps a cell's, row's or column's format as the code text and works out its display settings
// from it later. A style index whose entry has no code leaves the sheet untouched, so reading a
// plain style never makes a cell or a row or column format.
#include <cstdint>

namespace tsr {
class Worksheet;
class XLSXStyles;
}  // namespace tsr

namespace tsr::XLSXReaderWriter {

// Rows and columns count from 0.
void SetupCellNumberFormat(XLSXStyles* styles, Worksheet* worksheet, uint32_t row, uint32_t column, uint32_t xfIndex);
// Each row or column of the run gets the one code text in its default format, replacing any code
// it had; the part of a run beyond the sheet is skipped.
void SetupRowsNumberFormat(XLSXStyles* styles, Worksheet* worksheet, uint32_t firstRow, uint32_t count,
                           uint32_t xfIndex);
void SetupColsNumberFormat(XLSXStyles* styles, Worksheet* worksheet, uint32_t firstColumn, uint32_t count,
                           uint32_t xfIndex);

}  // namespace tsr::XLSXReaderWriter
