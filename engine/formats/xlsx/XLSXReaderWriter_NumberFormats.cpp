/*
 * Looks up the format code of a style index and stores its text on one cell, or on the default
 * format of each row or column in a run. The row and column entry points differ only in the
 * defaults array they pass to one shared loop. The lookup comes before any cell or format is
 * created, so a style without a code can stop there.
 */
#include "engine/formats/xlsx/XLSXReaderWriter_NumberFormats.h"

#include "engine/formats/xlsx/XLSXHelper.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"

namespace tsr::XLSXReaderWriter {

namespace {

void setupRowColNumberFormatFromXLSX(XLSXStyles* styles, Worksheet* worksheet, MutableArray* defaults, uint32_t first,
                                     uint32_t count, uint32_t xfIndex) {
    if (!worksheet || count == 0) return;
    Ref<String> code = XLSXHelper::GetNumberFormatCode(styles, xfIndex);
    if (!code) return;
    // A run from a file may reach past the sheet (or past 32 bits); the formats stop at its edge.
    for (uint64_t index = first; index < uint64_t(first) + count; ++index) {
        Ref<CellFormat> format = worksheet->GetOrCreateRowColFormat(defaults, uint32_t(index));
        // No format comes back past the sheet's edge, which ends the run. With first 10 and count
        // 4,294,967,295 a 32-bit end would wrap to 9 and the loop would do nothing.
        if (!format) break;
        format->SetXLSFormat_(code);
    }
}

}  // namespace

void SetupCellNumberFormat(XLSXStyles* styles, Worksheet* worksheet, uint32_t row, uint32_t column, uint32_t xfIndex) {
    if (!worksheet) return;
    Ref<String> code = XLSXHelper::GetNumberFormatCode(styles, xfIndex);
    if (!code) return;
    // The model takes the column first, this function the row.
    if (Ref<Cell> cell = worksheet->GetOrCreateCell(column, row)) cell->SetXLSFormat(std::move(code));
}

void SetupRowsNumberFormat(XLSXStyles* styles, Worksheet* worksheet, uint32_t firstRow, uint32_t count,
                           uint32_t xfIndex) {
    // Needed although the helper checks too: GetRowDefaults_ is called on the sheet before the
    // helper runs.
    if (!worksheet) return;
    setupRowColNumberFormatFromXLSX(styles, worksheet, worksheet->GetRowDefaults_(), firstRow, count, xfIndex);
}

void SetupColsNumberFormat(XLSXStyles* styles, Worksheet* worksheet, uint32_t firstColumn, uint32_t count,
                           uint32_t xfIndex) {
    if (!worksheet) return;
    setupRowColNumberFormatFromXLSX(styles, worksheet, worksheet->GetColDefaults_(), firstColumn, count, xfIndex);
}

}  // namespace tsr::XLSXReaderWriter
