#include "engine/spreadsheet/WorkbookStyles.h"

#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/spreadsheet/cells/CellFormat.h"

namespace tsr {

WorkbookStyle::WorkbookStyle(const String* identifier)
    : m_psID(identifier ? String::create(identifier->view()) : String::literal(u"")) {}

WorkbookStyle::~WorkbookStyle() = default;

CellFormat* WorkbookStyle::GetOrCreateFormat() {
    if (!m_pCellFormat) m_pCellFormat = make<CellFormat>();
    return m_pCellFormat.get();
}

WorkbookStyles::WorkbookStyles() : m_pStyles(MutableArray::create()) {}

WorkbookStyles::~WorkbookStyles() = default;

WorkbookStyle* WorkbookStyles::FindStyleByID(const String* identifier) const {
    const uint32_t count = m_pStyles->count();
    for (uint32_t i = 0; i < count; ++i) {
        auto* style = static_cast<WorkbookStyle*>(m_pStyles->objectAtIndex(i));
        if (RirizoReruzu::MatchStringNoCase(style->m_psID, identifier)) return style;
    }
    return nullptr;
}

WorkbookStyle* WorkbookStyles::GetStyleAt(uint32_t index) const {
    return index < m_pStyles->count() ? static_cast<WorkbookStyle*>(m_pStyles->objectAtIndex(index)) : nullptr;
}

void WorkbookStyles::AddStyle(WorkbookStyle* style) {
    if (style) m_pStyles->addObject(style);
}

}  // namespace tsr
