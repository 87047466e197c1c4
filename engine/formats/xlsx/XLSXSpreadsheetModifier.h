#pragma once
// The companions of a workbook read from (or saved as) a SpreadsheetML package: the workbook's
// modifier holds the package, each worksheet's low-level sheet the worksheet part that mirrors
// it. They hold what the entry points give them; the hooks that repeat edits in the package are
// the base's (which change nothing) until they are written, so edits live only in the model and
// every save writes the whole workbook from it.
#include "engine/spreadsheet/SpreadsheetModifier.h"

namespace tsr {

class XLSXDocument;
class XLSXWorksheet;

class XLSXSpreadsheetModifier : public SpreadsheetModifier {
public:
    explicit XLSXSpreadsheetModifier(Workbook* workbook);
    ~XLSXSpreadsheetModifier() override;

    // The package read or last saved with the workbook; null for none.
    Ref<XLSXDocument> m_pXLSXDocument_;
};

class LowLevelXLSXWorksheet : public LowLevelWorksheet {
public:
    LowLevelXLSXWorksheet(SpreadsheetModifier* modifier, Worksheet* worksheet);
    ~LowLevelXLSXWorksheet() override;

    Ref<XLSXWorksheet> m_pXLSXWorksheet;
};

}  // namespace tsr
