// Table edits of an open package: new and deleted tables, rows and cells, grid columns and the
// row and cell property elements.
#include <cinttypes>
#include <cstdio>

#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXTable.h"
#include "engine/richtext/model/RichTextTwips.h"

namespace tsr {

namespace {

// Resolves table, row and cell in turn and answers null as soon as one is absent or the cell has
// no element, so callers only test the result. Asking is not a pure lookup: a cell without
// "w:tcPr" gets one, even if the caller then sets nothing.
XMLTag* docxCellPropertiesTag(DOCXTable* table, uint32_t rowIndex, uint32_t cellIndex) {
    DOCXTableRow* row = table ? table->GetRow(rowIndex) : nullptr;
    DOCXTableCell* cell = row ? row->GetCell(cellIndex) : nullptr;
    if (!cell || !cell->m_pXMLContainerTag) return nullptr;
    XMLTag* properties = cell->m_pXMLContainerTag->GetOrCreateSubTag(String::literal(u"w:tcPr").get(), false);
    // A properties object that has no element yet is tied to this one, so both stand for the same
    // markup. An existing tie is kept, and no object is made here.
    if (cell->m_pProperties && !cell->m_pProperties->m_pXMLPropertiesTag)
        cell->m_pProperties->m_pXMLPropertiesTag = properties;
    return properties;
}

// The element is used unchecked, so callers pass one they have just found or created.
void setDOCXTableAttribute(XMLTag* element, const char16_t* name, const String* value) {
    element->SetAttribute(String::literal(name).get(), value);
}

}  // namespace

DOCXTable* DOCXDocument::InsertTable(DOCXDocumentObject* object, uint32_t offset, uint32_t cellCount, uint32_t rowCount,
                                     DOCXParagraphObject* kept) {
    DOCXDocumentObject* before = object;
    // Only a paragraph with a non-zero offset is split, and the table then goes in front of the
    // part Split returns. At offset 0, or for any other object, it goes in front of the object
    // itself.
    if (auto* paragraph = cast<DOCXParagraph>(object); paragraph && offset != 0)
        before = paragraph->Split(offset, kept);
    DOCXDocumentObjectContainer* container = before ? before->GetDocumentObjectContainer() : nullptr;
    const int32_t index = container ? container->FindDocumentObject(before) : -1;
    if (index < 0) return nullptr;
    Ref<DOCXTable> table = container->NewTable(static_cast<uint32_t>(index));
    // Rows come first and carry no cell count; the cells are asked for afterwards, once for the
    // whole table. For 2 rows of 3 cells: InsertRow(0), InsertRow(1), then InsertColumns(0, 3).
    for (uint32_t row = 0; row < rowCount; ++row) table->InsertRow(row, true);
    table->InsertColumns(0, cellCount, true);
    return table.get();
}

void DOCXDocument::DeleteTable(DOCXTable* table) {
    if (!table) return;
    const uint32_t length = table->GetGlyphLength();
    // The range starts and ends in the table itself, so its glyph length serves both as the end
    // offset and as the length to delete.
    DeleteContent(table, 0, table, length, length);
}

DOCXTableRow* DOCXDocument::InsertTableRow(DOCXTable* table, uint32_t rowIndex, uint32_t cellCount) {
    return table ? table->DoInsertRow(rowIndex, cellCount, true) : nullptr;
}

DOCXTableCell* DOCXDocument::InsertTableCell(DOCXTable* table, uint32_t rowIndex, uint32_t cellIndex) {
    return table ? table->InsertRowCell(rowIndex, cellIndex) : nullptr;
}

void DOCXDocument::SetRowHeight(DOCXTable* table, uint32_t rowIndex, bool specified, double height, bool exact) {
    DOCXTableRow* row = table ? table->GetRow(rowIndex) : nullptr;
    if (!row || !row->m_pXMLContainerTag) return;
    row->SetupTableRow();
    XMLTag* properties = row->m_pRowProperties ? row->m_pRowProperties->m_pXMLPropertiesTag : nullptr;
    // Without a linked element, the row's "w:trPr" is found or created and tied to the properties
    // object, which is made only if the row has none.
    if (!properties) {
        properties = row->m_pXMLContainerTag->GetOrCreateSubTag(String::literal(u"w:trPr").get(), false);
        if (!row->m_pRowProperties) row->m_pRowProperties = make<DOCXTableRowProperties>(row);
        row->m_pRowProperties->m_pXMLPropertiesTag = properties;
    }
    XMLTag* rowHeight = properties->GetOrCreateSubTag(String::literal(u"w:trHeight").get(), false);
    // An unspecified height overwrites the rule and value instead of removing the element, so no
    // earlier "exact" or "atLeast" survives.
    if (!specified) {
        setDOCXTableAttribute(rowHeight, u"w:hRule", String::literal(u"auto").get());
        setDOCXTableAttribute(rowHeight, u"w:val", String::literal(u"0").get());
        return;
    }
    setDOCXTableAttribute(rowHeight, u"w:val", DOCXHelper::decimalText(twipsFromInches16(height)).get());
    setDOCXTableAttribute(rowHeight, u"w:hRule", String::literal(exact ? u"exact" : u"atLeast").get());
}

void DOCXDocument::SetGridCol(DOCXTable* table, uint32_t index, int32_t twips) {
    if (table) table->SetGridCol(index, twips);
}

void DOCXDocument::InsertGridCol(DOCXTable* table, uint32_t index, int32_t twips) {
    if (table) table->InsertGridCol(index, twips);
}

void DOCXDocument::DeleteGridCol(DOCXTable* table, uint32_t index) {
    if (table) table->DeleteGridCol(index);
}

void DOCXDocument::SetColSpan(DOCXTable* table, uint32_t rowIndex, uint32_t cellIndex, uint32_t span) {
    XMLTag* properties = docxCellPropertiesTag(table, rowIndex, cellIndex);
    if (!properties) return;
    const Ref<String> name = String::literal(u"w:gridSpan");
    // A cell without "w:gridSpan" spans one column, so a span of 1 is stored by removing the
    // element.
    if (span == 1) {
        properties->DeleteSubTagByName(name.get());
        return;
    }
    XMLTag* gridSpan = properties->FindSubTag(name.get(), 0);
    if (!gridSpan) gridSpan = properties->CreateSubTag(name.get(), false);
    setDOCXTableAttribute(gridSpan, u"w:val", DOCXHelper::decimalText(span).get());
}

void DOCXDocument::SetCellWidth(DOCXTable* table, uint32_t rowIndex, uint32_t cellIndex, bool specified,
                                bool percentage, double value) {
    XMLTag* properties = docxCellPropertiesTag(table, rowIndex, cellIndex);
    if (!properties) return;
    const Ref<String> name = String::literal(u"w:tcW");
    XMLTag* width = properties->FindSubTag(name.get(), 0);
    if (!width) width = properties->CreateSubTag(name.get(), false);
    // "auto" is the starting type; the percentage and twips branches below replace it.
    setDOCXTableAttribute(width, u"w:type", String::literal(u"auto").get());
    if (!specified) {
        setDOCXTableAttribute(width, u"w:w", String::literal(u"0").get());
        return;
    }
    if (percentage) {
        // Fiftieths of a percent of the table's width.
        char text[64];
        // The value is a fraction: 0.5 gives 0.5 * 100 * 50 = 2500, meaning 50%. No decimals are
        // printed, so the text is a whole number.
        std::snprintf(text, sizeof text, "%0.0f", value * 100.0 * 50.0);
        setDOCXTableAttribute(width, u"w:type", String::literal(u"pct").get());
        setDOCXTableAttribute(width, u"w:w", String::fromUTF8(text).get());
        return;
    }
    // The range test precedes the cast because converting a double that does not fit is undefined.
    // NaN fails both comparisons and becomes 0; fractions are cut, so 1440.9 gives 1440.
    const int64_t twips = value > -2147483648.0 && value < 2147483648.0 ? static_cast<int64_t>(value) : 0;
    setDOCXTableAttribute(width, u"w:type", String::literal(u"dxa").get());
    setDOCXTableAttribute(width, u"w:w", DOCXHelper::decimalText(twips).get());
}

void DOCXDocument::SetCellBackgroundColor(DOCXTable* table, uint32_t rowIndex, uint32_t cellIndex, uint32_t rgba) {
    DOCXTableRow* row = table ? table->GetRow(rowIndex) : nullptr;
    if (DOCXTableCell* cell = row ? row->GetCell(cellIndex) : nullptr) cell->SetBackgroundColor(rgba);
}

}  // namespace tsr
