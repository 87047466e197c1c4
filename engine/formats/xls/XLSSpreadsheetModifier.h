#pragma once
// The write-back hooks of a workbook read from (or made for) a binary workbook: the modifier keeps
// the reading context for the workbook's life, and a text cell read from the shared-string table
// fetches its text from it on first use.
#include <cstdint>

#include "engine/formats/xls/XLSInfo.h"
#include "engine/spreadsheet/SpreadsheetModifier.h"

namespace tsr {

class XLSDocument;
class XLSWorksheet;

class XLSSpreadsheetModifier : public SpreadsheetModifier {
public:
    explicit XLSSpreadsheetModifier(Workbook* workbook);
    ~XLSSpreadsheetModifier() override;

    bool Use1904DateSystem() override;
    Ref<LowLevelWorksheet> CreateEmptyWorksheet(Worksheet* worksheet) override;
    bool DeleteWorksheet(uint32_t index) override;
    bool MoveWorksheet(uint32_t from, uint32_t to) override;
    bool SelectWorksheet(uint32_t index) override;

    Ref<XLSInfo> m_pXLSInfo;
    Ref<XLSDocument> m_pXLSDocument;
};

class LowLevelXLSWorksheet : public LowLevelWorksheet {
public:
    LowLevelXLSWorksheet(SpreadsheetModifier* modifier, Worksheet* worksheet);
    ~LowLevelXLSWorksheet() override;

    Ref<XLSWorksheet> m_pXLSWorksheet;
};

class LowLevelXLSCell : public LowLevelCell {
public:
    explicit LowLevelXLSCell(LowLevelWorksheet* lowLevelWorksheet);

    Ref<LowLevelCell> copy() override;
    Ref<String> GetTextValue() override;

    // Index of the cell's text in the reading context's shared strings; 0xFFFF once read or when none.
    int32_t m_iSSTIndex = 0xFFFF;
};

}  // namespace tsr
