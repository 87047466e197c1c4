#include "engine/spreadsheet/WBReadContext.h"

#include "engine/spreadsheet/Workbook.h"

namespace tsr {

WBReadContext::WBReadContext(int32_t version, Workbook* workbook) : m_iVersion(version), m_pWorkbook(workbook) {}

Worksheet* WBReadContext::FindWorksheetByName(const String* name) const {
    Workbook* workbook = m_pWorkbook.get();
    return workbook && name ? workbook->FindWorksheetByName(name) : nullptr;
}

}  // namespace tsr
