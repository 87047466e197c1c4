#include "engine/formats/xlsx/XLSXSpreadsheetModifier.h"

#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/formats/xlsx/XLSXWorkbook.h"

namespace tsr {

XLSXSpreadsheetModifier::XLSXSpreadsheetModifier(Workbook* workbook) : SpreadsheetModifier(workbook) {}

XLSXSpreadsheetModifier::~XLSXSpreadsheetModifier() = default;

LowLevelXLSXWorksheet::LowLevelXLSXWorksheet(SpreadsheetModifier* modifier, Worksheet* worksheet)
    : LowLevelWorksheet(modifier, worksheet) {}

LowLevelXLSXWorksheet::~LowLevelXLSXWorksheet() = default;

}  // namespace tsr
