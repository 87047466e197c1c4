#include "engine/spreadsheet/WBReadContext.h"

#include "engine/spreadsheet/Workbook.h"

namespace tsr {

WBReadContext::WBReadContext(Workbook* workbook, int32_t version) : m_iVersion(version), m_pWorkbook(workbook) {}

WBReadContext::~WBReadContext() = default;

Workbook* WBReadContext::GetWorkbook() const { return m_pWorkbook.get(); }

Worksheet* WBReadContext::FindWorksheetByName(const String* name) const {
    Workbook* workbook = m_pWorkbook.get();
    return workbook && name ? workbook->FindWorksheetByName(name) : nullptr;
}

}  // namespace tsr
