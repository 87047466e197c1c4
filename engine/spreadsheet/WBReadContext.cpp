#include "engine/spreadsheet/WBReadContext.h"

#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"

namespace tsr {

WBReadContext::WBReadContext(int32_t version, Workbook* workbook) : m_iVersion(version), m_pWorkbook(workbook) {}

Worksheet* WBReadContext::FindWorksheetByName(const String* name) const {
    Workbook* workbook = m_pWorkbook.get();
    return workbook && name ? workbook->FindWorksheetByName(name) : nullptr;
}

Worksheet* WBReadContext::FindWorksheetByNameUnits(std::u16string_view name) {
    Workbook* workbook = m_pWorkbook.get();
    if (!workbook) return nullptr;
    // Kept only while it is still that workbook's sheet of exactly that name: sheet names are
    // unique letter case aside, so it is the sheet a search would find.
    if (Worksheet* kept = m_lastSheet.get(); kept && name == m_lastName && kept->GetWorkbook() == workbook) {
        if (kept->GetNameBorrowed()->view() == name) return kept;
    }
    Worksheet* sheet = workbook->FindWorksheetByName(String::create(name).get());
    if (sheet) {
        m_lastName.assign(name);
        m_lastSheet = sheet;
    }
    return sheet;
}

}  // namespace tsr
