/*
 * Keeps a workbook's styles as a list in insertion order, searched by identifier, and supplies the
 * English names of the numbered built-in styles. The list holds the references, so lookups hand
 * out borrowed pointers. Adding does not compare identifiers: where two match, the lookup finds
 * the one added first.
 */
#include "engine/spreadsheet/WorkbookStyles.h"

#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/spreadsheet/cells/CellFormat.h"

namespace tsr {

// A style's number is its position in the table, so the nulls at 1 and 2 must stay: 3 gives
// "Comma", 29 "Accent1" and 33 "Accent2".
Ref<String> GetBuiltInCellStyleName(int32_t builtIn) {
    // clang-format off
    static constexpr const char16_t* kNames[kLastBuiltInCellStyle + 1] = {
        u"Normal", nullptr, nullptr, u"Comma", u"Currency", u"Percent", u"Comma [0]", u"Currency [0]",
        u"Hyperlink", u"Followed Hyperlink", u"Note", u"Warning Text", u"Emphasis 1", u"Emphasis 2",
        u"Emphasis 3", u"Title", u"Heading 1", u"Heading 2", u"Heading 3", u"Heading 4", u"Input", u"Output",
        u"Calculation", u"Check Cell", u"Linked Cell", u"Total", u"Good", u"Bad", u"Neutral",
        u"Accent1", u"20% - Accent1", u"40% - Accent1", u"60% - Accent1",
        u"Accent2", u"20% - Accent2", u"40% - Accent2", u"60% - Accent2",
        u"Accent3", u"20% - Accent3", u"40% - Accent3", u"60% - Accent3",
        u"Accent4", u"20% - Accent4", u"40% - Accent4", u"60% - Accent4",
        u"Accent5", u"20% - Accent5", u"40% - Accent5", u"60% - Accent5",
        u"Accent6", u"20% - Accent6", u"40% - Accent6", u"60% - Accent6", u"Explanatory Text",
    };
    // clang-format on
    if (builtIn < 0 || builtIn > kLastBuiltInCellStyle || !kNames[builtIn]) return nullptr;
    return String::literal(kNames[builtIn]);
}

// A null identifier becomes an empty string, so m_psID starts out non-null.
WorkbookStyle::WorkbookStyle(const String* identifier)
    : m_psID(identifier ? String::create(identifier->view()) : String::literal(u"")) {}

WorkbookStyle::~WorkbookStyle() = default;

// The style keeps the reference; the returned pointer is borrowed.
CellFormat* WorkbookStyle::GetOrCreateFormat() {
    if (!m_pCellFormat) m_pCellFormat = make<CellFormat>();
    return m_pCellFormat.get();
}

WorkbookStyles::WorkbookStyles() : m_pStyles(MutableArray::create()) {}

WorkbookStyles::~WorkbookStyles() = default;

WorkbookStyle* WorkbookStyles::FindStyleByID(const String* identifier) const {
    const uint32_t count = m_pStyles->count();
    for (uint32_t i = 0; i < count; ++i) {
        // The cast is unchecked, so m_pStyles, which is public, must hold nothing but
        // WorkbookStyle objects.
        auto* style = static_cast<WorkbookStyle*>(m_pStyles->objectAtIndex(i));
        if (RirizoReruzu::MatchStringNoCase(style->m_psID, identifier)) return style;
    }
    return nullptr;
}

WorkbookStyle* WorkbookStyles::GetStyleAt(uint32_t index) const {
    return index < m_pStyles->count() ? static_cast<WorkbookStyle*>(m_pStyles->objectAtIndex(index)) : nullptr;
}

void WorkbookStyles::AddStyle(WorkbookStyle* style) {
    // Null is dropped here because FindStyleByID dereferences each entry.
    if (style) m_pStyles->addObject(style);
}

}  // namespace tsr
