#include "engine/richtext/model/Table1.h"

#include <algorithm>

#include "engine/formats/docx/DOCXTable.h"

namespace tsr {

TableRow1* Table1::NewRow(uint32_t index) {
    auto row = make<TableRow1>();
    AddObject_(row.get(), index);
    return row.get();
}

TableRow1::TableRow1() = default;

TableRow1::~TableRow1() = default;

TableCell1* TableRow1::NewCell(uint32_t index) {
    auto cell = make<TableCell1>();
    AddObject_(cell.get(), index);
    cell->EnsureHasAParagraph();
    return cell.get();
}

uint32_t TableRow1::GetDOCLength() {
    if (!m_bDOCLengthLoaded) {
        m_cpDOCLength = sumOfChildDOCLengths() + 1;
        m_bDOCLengthLoaded = true;
    }
    return m_cpDOCLength;
}

char16_t TableRow1::GetCharacterAtOffset(uint32_t t) {
    const uint32_t after = GetGlyphAfterOffset();
    if (after > 0 && t >= after - 1) return 0x07;
    return BaseChildObject1::GetCharacterAtOffset(t);
}

void TableRow1::AppendText(MutableString* text, bool k) {
    BaseChildObject1::AppendText(text, k);
    if (text && !IsLastObjectInParent()) text->append(u"\r\n");
}

uint32_t TableCell1::DoGetGlyphLength() { return std::max<uint32_t>(sumOfChildGlyphLengths(), 1); }

uint32_t TableCell1::GetDOCLength() {
    if (!m_bDOCLengthLoaded) {
        m_cpDOCLength = std::max<uint32_t>(sumOfChildDOCLengths(), 1);
        m_bDOCLengthLoaded = true;
    }
    return m_cpDOCLength;
}

void TableCell1::AppendText(MutableString* text, bool k) {
    if (!text) return;
    if (!k && GetIndexInParent() > 0) text->appendCharacter(0x09);
    BaseChildObject1::AppendText(text, k);
    if (k) text->appendCharacter(0x09);
}

void Table1::Copy_(BaseChildObject1* target, const CopyParams* params) {
    BaseChildObject1::Copy_(target, params);
    if (auto* table = cast<Table1>(target)) {
        table->m_columnWidths_ = m_columnWidths_;
        table->m_bSetColumnWidthsWhenLayingOut = m_bSetColumnWidthsWhenLayingOut;
    }
}

void Table1::SetColumnWidth_(uint32_t column, int32_t twips) {
    if (column >= m_columnWidths_.size()) m_columnWidths_.resize(size_t(column) + 1, 0);
    m_columnWidths_[column] = twips;
}

int32_t Table1::GetColumnWidth(uint32_t column) const {
    return column < m_columnWidths_.size() ? m_columnWidths_[column] : 0;
}

Ref<BaseChildObject1> Table1::newPlaceholderImpl() { return make<Table1Placeholder>(); }

Ref<BaseChildObject1> TableRow1::newPlaceholderImpl() { return make<TableRow1Placeholder>(); }

Ref<BaseChildObject1> TableCell1::copyObject() { return make<TableCell1>(); }

Ref<BaseChildObject1> TableCell1::newPlaceholderImpl() { return make<TableCell1Placeholder>(); }

}  // namespace tsr
