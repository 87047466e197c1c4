/*
 * Maps the table markup of a Word document onto table, grid, row and cell objects, which read the
 * XML tags lazily and edit them in place. The lists of rows, cells and grid columns are built on
 * first use from the container tag, so that tag has to be set before the first call that needs
 * them. Edits change the XML and the matching list together, since later calls trust the list and
 * do not read the XML again. Cell colours and borders come from the cell's own properties or from
 * the regions of the table style that the cell falls in. Text formatting and paragraph searches
 * run down from table to row to cell, counting glyph positions from the start of the table, and a
 * search that runs out of cells climbs back up the same chain.
 */
#include "engine/formats/docx/DOCXTable.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXHelper_Conversions.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXParagraphIterators.h"
#include "engine/formats/docx/DOCXStyles.h"
#include "engine/ooxml/OpenXMLHelper.h"

namespace tsr {

namespace {

// Stands for "no fill". The style lookup answers it when no region colours the cell, and passing
// it to SetBackgroundColor removes the cell's shading.
constexpr uint32_t kNoTableColor = 0xFFFFFF00u;
constexpr int32_t kDefaultGridColumnTwips = 2310;

// The new element has no parent yet. The caller puts it into the parent's m_pSubTags at the
// position it has worked out.
Ref<XMLTag> newTableElement(const char16_t* name) { return make<XMLTag>(String::literal(name).get(), false, false); }

// Null, empty, non-numeric and out-of-range text all give 0, because std::stoll throws for the
// last two. It stops at the first character that is no digit, so "12.5" gives 12.
long long tableIntegerOf(const String* text) {
    if (!text || text->empty()) return 0;
    try {
        return std::stoll(text->toUTF8());
    } catch (...) {
        return 0;
    }
}


// The index among the parent's children of the occurrence-th child named prefix:localName; -1
// when there are fewer.
int32_t tableChildIndex(const XMLTag* parent, std::u16string_view prefix, std::u16string_view localName,
                        uint32_t occurrence, int32_t* lastFound) {
    // Reset before the search, so a caller that gets -1 can still tell "no such child at all" (-1
    // here too) from "fewer than asked for" (the index of the last one).
    if (lastFound) *lastFound = -1;
    for (uint32_t i = 0; parent && i < parent->GetSubTagCount(); ++i) {
        if (!DOCXHelper::elementNameIs(parent->GetSubTag(i), prefix, localName)) continue;
        if (lastFound) *lastFound = static_cast<int32_t>(i);
        // The count is compared before it is lowered: with occurrence 1 the first match sees 1 and
        // goes on, the second sees 0 and is returned. Passing UINT32_MAX therefore walks all the
        // children and is useful only for lastFound.
        if (occurrence-- == 0) return static_cast<int32_t>(i);
    }
    return -1;
}

// Content controls and custom markup may wrap a table's rows or a row's cells; what they hold
// belongs to the table as if it stood there itself. Wrappers nest, so the depth is bounded.
constexpr uint32_t kDOCXTableMostWrapperDepth = 64;

// An sdtContent element is not counted here, because it is reached only through the sdt around it.
bool isTableChildWrapper(const XMLTag* tag, std::u16string_view prefix) {
    return DOCXHelper::elementNameIs(tag, prefix, u"sdt") || DOCXHelper::elementNameIs(tag, prefix, u"customXml");
}

// The children of a wrapper that hold its content: a content control's sdtContent children, and a
// custom element's own children but its properties.
template <class Visit>
void visitWrappedTableChildren(XMLTag* parent, std::u16string_view prefix, Visit& visit, uint32_t depth) {
    for (uint32_t i = 0; parent && i < parent->GetSubTagCount(); ++i) {
        XMLTag* child = parent->GetSubTag(i);
        if (!isTableChildWrapper(child, prefix)) {
            // Whatever is no wrapper goes to the visitor, which picks out the names it wants. The
            // properties of a custom element arrive here as well, and the visitors of rows and
            // tables pass over them.
            visit(child);
            continue;
        }
        // Bounds the recursion. The walk starts at depth 0, so 64 nested wrappers are entered and
        // a 65th is skipped with all it holds.
        if (depth >= kDOCXTableMostWrapperDepth) continue;
        if (DOCXHelper::elementNameIs(child, prefix, u"customXml")) {
            visitWrappedTableChildren(child, prefix, visit, depth + 1);
            continue;
        }
        // Only the sdtContent children are entered, so a content control's own properties are
        // never taken for rows or cells.
        for (uint32_t k = 0; k < child->GetSubTagCount(); ++k)
            if (DOCXHelper::elementNameIs(child->GetSubTag(k), prefix, u"sdtContent"))
                visitWrappedTableChildren(child->GetSubTag(k), prefix, visit, depth + 1);
    }
}

// Takes the element out of the parent or out of the wrapper that holds it.
bool deleteWrappedTableChild(XMLTag* parent, XMLTag* element, std::u16string_view prefix, uint32_t depth) {
    if (!parent || !element) return false;
    // A direct child is the plain case and ends the search at once. Only when the parent does not
    // hold the element itself are its wrappers tried.
    if (parent->DeleteSubTag(element)) return true;
    if (depth >= kDOCXTableMostWrapperDepth) return false;
    for (uint32_t i = 0; i < parent->GetSubTagCount(); ++i) {
        XMLTag* child = parent->GetSubTag(i);
        const bool holds =
            isTableChildWrapper(child, prefix) || DOCXHelper::elementNameIs(child, prefix, u"sdtContent");
        // The element is taken out of the wrapper, but the wrapper stays in place even if nothing
        // is left in it.
        if (holds && deleteWrappedTableChild(child, element, prefix, depth + 1)) return true;
    }
    return false;
}

}  // namespace

// --- grid -------------------------------------------------------------------------------------

DOCXTableGrid::DOCXTableGrid(DOCXTable* table) : m_pDOCXTable(table) {}

// The list doubles as the mark that the grid has been read. m_pXMLTableGridTag has to be set
// before the first call, or the list is created empty and later calls leave it so.
void DOCXTableGrid::SetupTableGrid() {
    if (m_pXMLGridColTags) return;
    m_pXMLGridColTags = MutableArray::create();
    for (uint32_t i = 0; m_pXMLTableGridTag && i < m_pXMLTableGridTag->GetSubTagCount(); ++i) {
        XMLTag* child = m_pXMLTableGridTag->GetSubTag(i);
        if (DOCXHelper::elementNameIs(child, u"w", u"gridCol")) m_pXMLGridColTags->addObject(child);
    }
}

uint32_t DOCXTableGrid::GetColumnCount() {
    SetupTableGrid();
    return m_pXMLGridColTags->count();
}

// An index past the last column gives 0, as does a column with no usable w:w. The result has to
// fit 16 bits, so the widest column it can express is 32767 twips, about 22.75 inches.
int16_t DOCXTableGrid::GetColumnWidth(uint32_t index) {
    SetupTableGrid();
    if (index >= m_pXMLGridColTags->count()) return 0;
    auto* column = cast<XMLTag>(m_pXMLGridColTags->objectAtIndex(index));
    return static_cast<int16_t>(tableIntegerOf(column->GetUnquotedAttributeValue(String::literal(u"w:w").get()).get()));
}

// An index inside the grid changes that column, the index just past the end adds one, and anything
// further does nothing. With 3 columns, index 3 makes a fourth and index 4 is ignored.
void DOCXTableGrid::SetColumnWidth(uint32_t index, int32_t twips) {
    SetupTableGrid();
    const uint32_t count = m_pXMLGridColTags->count();
    XMLTag* column = nullptr;
    if (index < count) {
        column = cast<XMLTag>(m_pXMLGridColTags->objectAtIndex(index));
    } else if (index == count && m_pXMLTableGridTag) {
        int32_t last = -1;
        // Asking for an occurrence that cannot exist leaves the index of the last gridCol in last.
        // The new column goes right behind it, ahead of any other kind of child that follows the
        // columns, or at the end when the grid has no column yet.
        tableChildIndex(m_pXMLTableGridTag, u"w", u"gridCol", UINT32_MAX, &last);
        column = m_pXMLTableGridTag->CreateSubTagEx(
            String::literal(u"w:gridCol").get(), false,
            last < 0 ? m_pXMLTableGridTag->GetSubTagCount() : static_cast<uint32_t>(last) + 1);
        // The list gets the new tag too, or GetColumnCount would go on answering the old number.
        m_pXMLGridColTags->addObject(column);
    }
    if (column) column->SetAttribute(String::literal(u"w:w").get(), DOCXHelper::decimalText(twips).get());
}

// --- properties -------------------------------------------------------------------------------

DOCXTableProperties::DOCXTableProperties(DOCXTable* table) : DOCXDocumentObjectProperties(table) {}

// Creates the tblPr as the table's first child when none is known. Call it after
// GetTableProperties, which looks for an existing one; otherwise a table that already has a tblPr
// would get a second.
void DOCXTableProperties::SetupXMLPropertiesTag() {
    if (m_pXMLPropertiesTag) return;
    // The owner is held weakly, so the table may be gone by now, and then nothing is created.
    Ref<DOCXDocumentObject> table = m_pDOCXDocumentObject_.lock();
    if (!table || !table->m_pXMLContainerTag) return;
    m_pXMLPropertiesTag = table->m_pXMLContainerTag->CreateSubTagEx(String::literal(u"w:tblPr").get(), false, 0);
}

DOCXTableRowProperties::DOCXTableRowProperties(DOCXTableRow* row) : m_pDOCXTableRow(row) {}

Ref<String> DOCXTableRowProperties::GetCnfStyle() const {
    XMLTag* cnf =
        m_pXMLPropertiesTag ? m_pXMLPropertiesTag->FindSubTag(String::literal(u"w:cnfStyle").get(), 0) : nullptr;
    return cnf ? cnf->GetUnquotedAttributeValue(String::literal(u"w:val").get()) : nullptr;
}

// Answers 2 for an exact height, 3 for a minimum height and 1 where the row sets no height or
// names some other rule.
int32_t DOCXTableRowProperties::GetHeightType() const {
    XMLTag* height =
        m_pXMLPropertiesTag ? m_pXMLPropertiesTag->FindSubTag(String::literal(u"w:trHeight").get(), 0) : nullptr;
    if (!height) return 1;
    Ref<String> rule = height->GetUnquotedAttributeValue(String::literal(u"w:hRule").get());
    // A trHeight that gives a height but no rule counts as a minimum, so the row can still grow
    // with its content.
    if (!rule || rule->empty() || rule->view() == u"atLeast") return 3;
    if (rule->view() == u"exact") return 2;
    return 1;
}

bool DOCXTableRowProperties::IsHeader() const {
    XMLTag* header =
        m_pXMLPropertiesTag ? m_pXMLPropertiesTag->FindSubTag(String::literal(u"w:tblHeader").get(), 0) : nullptr;
    if (!header) return false;
    const Ref<String> value = header->GetUnquotedAttributeValue(String::literal(u"w:val").get());
    // The element being there is enough to switch the header on. Only an explicit "0", "false" or
    // "off" turns it off again.
    return !value || (value->view() != u"0" && value->view() != u"false" && value->view() != u"off");
}

// Converts twips to inches: a w:val of 720 gives 0.5. A row without trHeight gives 0.0.
double DOCXTableRowProperties::GetHeight() const {
    XMLTag* height =
        m_pXMLPropertiesTag ? m_pXMLPropertiesTag->FindSubTag(String::literal(u"w:trHeight").get(), 0) : nullptr;
    if (!height) return 0.0;
    return static_cast<double>(
               tableIntegerOf(height->GetUnquotedAttributeValue(String::literal(u"w:val").get()).get())) /
           1440.0;
}

DOCXTableCellProperties::DOCXTableCellProperties(DOCXTableCell* cell) : m_pDOCXTableCell(cell) {}

Ref<String> DOCXTableCellProperties::GetCnfStyle() const {
    XMLTag* cnf =
        m_pXMLPropertiesTag ? m_pXMLPropertiesTag->FindSubTag(String::literal(u"w:cnfStyle").get(), 0) : nullptr;
    return cnf ? cnf->GetUnquotedAttributeValue(String::literal(u"w:val").get()) : nullptr;
}

uint32_t DOCXTableCellProperties::GetBackgroundColor() {
    uint32_t color = m_colBackground;
    DOCXTableCell* cell = m_pDOCXTableCell.get();
    DOCXTableRow* row = cell ? cell->GetTableRow() : nullptr;
    // A cell the file marks (its or its row's w:cnfStyle) takes its regions' colour in its table
    // style, none where no region has one, over its own. One it does not mark keeps its own fill,
    // and one without takes the colour of the regions its place puts it in, where one has any.
    uint32_t bits = cell ? cell->GetMarkedRegionBits() : 0;
    const bool marked = bits != 0;
    if (!marked) {
        // An unmarked cell with shading of its own is finished here, so its place in the table is
        // never looked up.
        if (m_pXMLShadingTag || !cell) return color;
        bits = cell->GetPlacedRegionBits();
    }
    DOCXTable* table = row ? row->GetTable() : nullptr;
    if (bits == 0 || !table || !table->m_pXMLContainerTag) return color;
    XMLTag* tablePr = table->m_pXMLContainerTag->FindSubTag(String::literal(u"w:tblPr").get(), 0);
    XMLTag* styleTag = tablePr ? tablePr->FindSubTag(String::literal(u"w:tblStyle").get(), 0) : nullptr;
    // Without a table style there are no regions to take a colour from, so even a marked cell
    // answers with its own.
    if (!styleTag) return color;
    Ref<String> styleId = styleTag->GetUnquotedAttributeValue(String::literal(u"w:val").get());
    const uint32_t styled = GetTableStyleCellColor(bits, styleId.get());
    // For a marked cell kNoTableColor is a real answer and hides the cell's own fill. For an
    // unmarked cell it means that no region had a colour, and the cell's own value is returned.
    return marked || styled != kNoTableColor ? styled : color;
}

namespace {

// Of the regions a cell is in, which stands over which: a corner over the first and last rows,
// those over the first and last columns, those over the bands.
int regionRank(const String* type) {
    // Goes by the ending of the type name: "nwCell" gives 4, "firstRow" 3, "lastCol" 2 and
    // "band1Horz" 1. A missing type is treated as an empty name and gets 1.
    const std::u16string_view name = type ? type->view() : std::u16string_view();
    if (name.ends_with(u"Cell")) return 4;
    if (name.ends_with(u"Row")) return 3;
    if (name.ends_with(u"Col")) return 2;
    return 1;
}

}  // namespace

// Walks from the cell to the document's styles and scans the style's tblStylePr children for those
// that match the bits. Any missing link on the way, or an unknown style, ends in kNoTableColor.
uint32_t DOCXTableCellProperties::GetTableStyleCellColor(uint32_t bits, const String* styleId) {
    DOCXTableCell* cell = m_pDOCXTableCell.get();
    DOCXMainDocument* main = cell ? cell->GetMainDocument() : nullptr;
    Ref<DOCXDocument> document = main ? main->m_pDOCXDocument.lock() : nullptr;
    DOCXStyles* styles = document ? document->GetStyles() : nullptr;
    auto* style = styles ? cast<DOCXStyle>(styles->FindStyle(styleId)) : nullptr;
    uint32_t color = kNoTableColor;
    if (!style || !style->m_pXMLStyleTag) return color;
    const Ref<String> typeName = String::literal(u"w:type");
    // Of the regions the cell is in that fill it, the one that stands over the others.
    const auto rank = regionRank;
    // Lower than the lowest rank, so the first matching region that fills the cell is taken, even
    // a band.
    int best = 0;
    for (uint32_t i = 0; i < style->m_pXMLStyleTag->GetSubTagCount(); ++i) {
        XMLTag* child = style->m_pXMLStyleTag->GetSubTag(i);
        if (!child->MatchName(std::u16string_view(u"w:tblStylePr"))) continue;
        Ref<String> type = child->GetUnquotedAttributeValue(typeName.get());
        if (!DOCXHelper::TableStyleTypeMatchesConditionalFormatValue(type.get(), bits)) continue;
        uint32_t filled = kNoTableColor;
        GetCellColorFromTableStyleProperties(child, &filled);
        XMLTag* tcPr = child->FindSubTag(String::literal(u"w:tcPr").get(), 0);
        // A region without shading does not compete. If firstRow is blue and nwCell matches but
        // has no w:shd, the corner cell stays blue although nwCell ranks higher.
        const bool fills = tcPr && tcPr->FindSubTag(String::literal(u"w:shd").get(), 0);
        // Two regions of one rank are settled by their order in the style: the first one stays,
        // because the second is not greater than best.
        if (!fills || rank(type.get()) <= best) continue;
        best = rank(type.get());
        color = filled;
    }
    return color;
}

// Leaves *color untouched when the region has no shading, so the caller has to set it beforehand.
void DOCXTableCellProperties::GetCellColorFromTableStyleProperties(const XMLTag* stylePr, uint32_t* color) const {
    XMLTag* tcPr = stylePr->FindSubTag(String::literal(u"w:tcPr").get(), 0);
    XMLTag* shd = tcPr ? tcPr->FindSubTag(String::literal(u"w:shd").get(), 0) : nullptr;
    if (shd) *color = OpenXMLHelper::ColorFromShdTag(shd);
}

void DOCXTableCellProperties::SetBackgroundColor(uint32_t color) {
    m_colBackground = color;
    // Clearing the fill removes the tag and then forgets the pointer. GetBackgroundColor takes a
    // non-null m_pXMLShadingTag as a sign that the cell has its own fill, so the pointer must not
    // outlive the tag.
    if (color == kNoTableColor) {
        if (m_pXMLShadingTag && m_pXMLPropertiesTag) m_pXMLPropertiesTag->DeleteSubTag(m_pXMLShadingTag);
        m_pXMLShadingTag = nullptr;
        return;
    }
    if (!m_pXMLPropertiesTag) {
        // Without this the colour would be remembered but never saved.
        DOCXTableCell* cell = m_pDOCXTableCell.get();
        if (!cell || !cell->m_pXMLContainerTag) return;
        // Created at position 0 because the schema wants tcPr ahead of the cell's content.
        m_pXMLPropertiesTag = cell->m_pXMLContainerTag->CreateSubTagEx(String::literal(u"w:tcPr").get(), false, 0);
    }
    if (!m_pXMLShadingTag) {
        // An existing w:shd is reused, so that the properties never end up with two of them.
        m_pXMLShadingTag = m_pXMLPropertiesTag->FindSubTag(String::literal(u"w:shd").get(), 0);
        if (!m_pXMLShadingTag)
            m_pXMLShadingTag = m_pXMLPropertiesTag->CreateSubTagEx(String::literal(u"w:shd").get(), false, 0);
    }
    // The pattern "clear" draws nothing over the cell, so w:fill alone decides the colour that
    // shows.
    m_pXMLShadingTag->SetAttribute(String::literal(u"w:val").get(), String::literal(u"clear").get());
    m_pXMLShadingTag->SetAttribute(String::literal(u"w:color").get(), String::literal(u"auto").get());
    m_pXMLShadingTag->SetAttribute(String::literal(u"w:fill").get(),
                                   OpenXMLHelper::ColorStringFromColor(color, false, true, false, false).get());
}

// The sides come in the order top, left, bottom, right. A negative value means "not given", while
// 0 is a real margin and is written: {-1, 100, -1, 0} writes left 100 and right 0 only.
void DOCXTableCellProperties::SetCellMargins(const int32_t (&twips)[4]) {
    // Nothing to set, so the cell keeps any margins it has and gets no empty properties element.
    if (std::all_of(std::begin(twips), std::end(twips), [](int32_t side) { return side < 0; })) return;
    if (!m_pXMLPropertiesTag) {
        DOCXTableCell* cell = m_pDOCXTableCell.get();
        if (!cell || !cell->m_pXMLContainerTag) return;
        m_pXMLPropertiesTag = cell->m_pXMLContainerTag->CreateSubTagEx(String::literal(u"w:tcPr").get(), false, 0);
    }
    const Ref<String> name = String::literal(u"w:tcMar");
    // The old margins are replaced as a whole. A side that is not given this time loses its
    // earlier value instead of keeping it.
    m_pXMLPropertiesTag->DeleteSubTagByName(name.get());
    XMLTag* margins = m_pXMLPropertiesTag->CreateSubTag(name.get(), false);
    const char16_t* sides[4] = {u"w:top", u"w:left", u"w:bottom", u"w:right"};
    for (size_t i = 0; i < 4; ++i) {
        if (twips[i] < 0) continue;
        XMLTag* side = margins->CreateSubTag(String::literal(sides[i]).get(), false);
        side->SetAttribute(String::literal(u"w:w").get(), DOCXHelper::decimalText(twips[i]).get());
        // "dxa" is the unit name for twentieths of a point, that is, twips.
        side->SetAttribute(String::literal(u"w:type").get(), String::literal(u"dxa").get());
    }
}

// --- cell -------------------------------------------------------------------------------------

DOCXTableCell::DOCXTableCell(DOCXTableRow* row) : m_pDOCXTableRow(row) {}

DOCXTableRow* DOCXTableCell::GetTableRow() const { return m_pDOCXTableRow.get(); }

namespace {

// What a "w:tblLook" turns on: its named attributes where it has them, else the bits of its
// "w:val" (0x20 first row, 0x40 last row, 0x80 first column, 0x100 last column, 0x200 no row
// bands, 0x400 no column bands).
struct TableLook {
    bool firstRow = false, lastRow = false, firstColumn = false, lastColumn = false, rowBands = true,
         columnBands = true;
};

std::optional<TableLook> tableLookOf(const XMLTag* look) {
    if (!look) return std::nullopt;
    // An absent attribute gives no value, which lets the caller fall back to the bits. One that is
    // present decides by itself, and any text other than "1", "true" or "on" counts as off.
    const auto flag = [&](const char16_t* name) -> std::optional<bool> {
        const Ref<String> value = look->GetUnquotedAttributeValue(String::literal(name).get());
        if (!value) return std::nullopt;
        return value->view() == u"1" || value->view() == u"true" || value->view() == u"on";
    };
    uint32_t bits = 0;
    // Reads the value as hexadecimal, digit by digit. "04A0" becomes 0x4A0, which is 0x400 + 0x80
    // + 0x20: first row and first column on, last row and last column off, row bands on, column
    // bands off.
    if (const Ref<String> value = look->GetUnquotedAttributeValue(String::literal(u"w:val").get()))
        for (char16_t c : value->view()) {
            const int digit = c >= u'0' && c <= u'9'   ? c - u'0'
                              : c >= u'a' && c <= u'f' ? c - u'a' + 10
                              : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                                       : -1;
            // Stops at the first character that is no hex digit, and also before a further
            // multiplication by 16 could overflow 32 bits.
            if (digit < 0 || bits > 0xFFFFFu) break;
            bits = bits * 16 + uint32_t(digit);
        }
    TableLook made;
    made.firstRow = flag(u"w:firstRow").value_or((bits & 0x20) != 0);
    made.lastRow = flag(u"w:lastRow").value_or((bits & 0x40) != 0);
    made.firstColumn = flag(u"w:firstColumn").value_or((bits & 0x80) != 0);
    made.lastColumn = flag(u"w:lastColumn").value_or((bits & 0x100) != 0);
    // The file states the bands in the negative, so the flag is turned round here. A tblLook with
    // neither attributes nor w:val has no headings but both kinds of bands.
    made.rowBands = !flag(u"w:noHBand").value_or((bits & 0x200) != 0);
    made.columnBands = !flag(u"w:noVBand").value_or((bits & 0x400) != 0);
    return made;
}

}  // namespace

uint32_t DOCXTableCell::GetRegionBits() {
    const uint32_t marked = GetMarkedRegionBits();
    // A file that marks no cell's regions has them found from the cell's place.
    return marked != 0 ? marked : GetPlacedRegionBits();
}

// Joins the cell's own marks with those of its row. A row marked as the first row and a cell in it
// marked as the first column together put that cell in both regions.
uint32_t DOCXTableCell::GetMarkedRegionBits() {
    const Ref<String> cnfName = String::literal(u"w:cnfStyle");
    DOCXTableCellProperties* properties = GetTableCellProperties();
    uint32_t bits = DOCXHelper::GetCnfValue(
        properties && properties->m_pXMLPropertiesTag ? properties->m_pXMLPropertiesTag->FindSubTag(cnfName.get(), 0)
                                                      : nullptr);
    DOCXTableRow* row = GetTableRow();
    if (row && row->m_pRowProperties && row->m_pRowProperties->m_pXMLPropertiesTag)
        bits |= DOCXHelper::GetCnfValue(row->m_pRowProperties->m_pXMLPropertiesTag->FindSubTag(cnfName.get(), 0));
    return bits;
}

// Collects the tcBorders of each style region the cell is in, strongest region first, so that a
// caller can take the first one that defines a side.
std::vector<DOCXTableCell::RegionBorders> DOCXTableCell::GetRegionBorders() {
    std::vector<std::pair<int, RegionBorders>> found;
    const uint32_t bits = GetRegionBits();
    DOCXTableRow* row = GetTableRow();
    DOCXTable* table = row ? row->GetTable() : nullptr;
    // With no region bits the style is not even looked up, and the result is empty.
    DOCXStyle* style = bits && table ? table->GetStyle(nullptr) : nullptr;
    if (!style || !style->m_pXMLStyleTag) return {};
    const Ref<String> typeName = String::literal(u"w:type");
    for (uint32_t i = 0; i < style->m_pXMLStyleTag->GetSubTagCount(); ++i) {
        XMLTag* child = style->m_pXMLStyleTag->GetSubTag(i);
        if (!child->MatchName(std::u16string_view(u"w:tblStylePr"))) continue;
        const Ref<String> type = child->GetUnquotedAttributeValue(typeName.get());
        if (!DOCXHelper::TableStyleTypeMatchesConditionalFormatValue(type.get(), bits)) continue;
        XMLTag* tcPr = child->FindSubTag(String::literal(u"w:tcPr").get(), 0);
        XMLTag* borders = tcPr ? tcPr->FindSubTag(String::literal(u"w:tcBorders").get(), 0) : nullptr;
        if (!borders) continue;
        // Tells regions that run along a row ("firstRow", "band1Horz") from columns and corners
        // ("lastCol", "nwCell"). A region without a type counts as no row region.
        const bool rowRegion = type && (type->view().ends_with(u"Row") || type->view().ends_with(u"Horz"));
        found.push_back({regionRank(type.get()), {borders, rowRegion}});
    }
    // The sort has to be stable: regions of equal rank, such as a row band and a column band, keep
    // the order the style gives them.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<RegionBorders> made;
    for (const auto& entry : found) made.push_back(entry.second);
    return made;
}

// Works out the regions from the cell's position and the table's tblLook. Taking 3 rows of 3 cells
// and a look of "04A0", the cell at row 0, column 0 is in the first row, the first column and the
// north-west corner: 1 + 4 + 512 = 517.
uint32_t DOCXTableCell::GetPlacedRegionBits() {
    DOCXTableRow* row = GetTableRow();
    DOCXTable* table = row ? row->GetTable() : nullptr;
    XMLTag* tblPr = table && table->m_pXMLContainerTag
                        ? table->m_pXMLContainerTag->FindSubTag(String::literal(u"w:tblPr").get(), 0)
                        : nullptr;
    const std::optional<TableLook> look =
        tableLookOf(tblPr ? tblPr->FindSubTag(String::literal(u"w:tblLook").get(), 0) : nullptr);
    // A look can only have been found through a row and its table, so both are known to be
    // non-null from here on.
    if (!look) return 0;
    const uint32_t rows = table->GetRowCount(), cells = row->GetCellCount();
    uint32_t r = 0, c = 0;
    while (r < rows && table->GetRow(r) != row) ++r;
    while (c < cells && row->GetCell(c) != this) ++c;
    // The cell is searched for by identity. One that is no longer listed in its row, or whose row
    // has left the table, has no place and so no regions.
    if (r >= rows || c >= cells) return 0;
    // These bits are handed to the same style matching as the ones GetCnfValue returns, so the two
    // layouts have to agree bit for bit.
    enum : uint32_t {
        kFirstRow = 1u << 0,
        kLastRow = 1u << 1,
        kFirstColumn = 1u << 2,
        kLastColumn = 1u << 3,
        kBand1Vertical = 1u << 4,
        kBand2Vertical = 1u << 5,
        kBand1Horizontal = 1u << 6,
        kBand2Horizontal = 1u << 7,
        kNorthEast = 1u << 8,
        kNorthWest = 1u << 9,
        kSouthEast = 1u << 10,
        kSouthWest = 1u << 11,
    };
    uint32_t bits = 0;
    // A table with a single row has no last row, so that row can never be both. The same holds
    // below for a row with a single cell.
    const bool firstRow = look->firstRow && r == 0, lastRow = look->lastRow && r + 1 == rows && rows > 1;
    const bool firstColumn = look->firstColumn && c == 0, lastColumn = look->lastColumn && c + 1 == cells && cells > 1;
    if (firstRow) bits |= kFirstRow;
    if (lastRow) bits |= kLastRow;
    if (firstColumn) bits |= kFirstColumn;
    if (lastColumn) bits |= kLastColumn;
    // The bands count from the first row or column that is no heading one.
    if (look->rowBands && !firstRow && !lastRow)
        bits |= (r - (look->firstRow ? 1 : 0)) % 2 == 0 ? kBand1Horizontal : kBand2Horizontal;
    // The subtraction cannot go below zero: with a first column turned on, column 0 is that
    // heading and never gets here. Column 1 then gives 0 and is band 1, column 2 gives 1 and is
    // band 2. Rows work the same way.
    if (look->columnBands && !firstColumn && !lastColumn)
        bits |= (c - (look->firstColumn ? 1 : 0)) % 2 == 0 ? kBand1Vertical : kBand2Vertical;
    // A corner needs both of its headings turned on. With the first column off in the look, the
    // top left cell is merely part of the first row.
    if (firstRow && lastColumn) bits |= kNorthEast;
    if (firstRow && firstColumn) bits |= kNorthWest;
    if (lastRow && lastColumn) bits |= kSouthEast;
    if (lastRow && firstColumn) bits |= kSouthWest;
    return bits;
}

// A cell keeps no link to the document. The question goes up through row and table, and a missing
// link on the way gives null.
DOCXMainDocument* DOCXTableCell::GetMainDocument() const {
    DOCXTableRow* row = GetTableRow();
    return row ? row->GetMainDocument() : nullptr;
}

DOCXDocumentObjectContainer* DOCXTableCell::GetStoryContainer() const {
    DOCXTableRow* row = GetTableRow();
    return row ? row->GetStoryContainer() : nullptr;
}

bool DOCXTableCell::SetupDocumentObject(XMLTag* child) {
    // The base class has the first pick of each child. Only what it does not claim is tested for
    // tcPr, and false tells the caller that nobody took the child.
    if (DOCXDocumentObjectContainer::SetupDocumentObject(child)) return true;
    if (!DOCXHelper::elementNameIs(child, GetNamespace()->view(), u"tcPr")) return false;
    // The first tcPr is kept, and a second one is claimed but ignored. Only the tag is recorded
    // here; SetupTableCellProperties reads the shading later.
    if (!m_pProperties) {
        m_pProperties = make<DOCXTableCellProperties>(this);
        m_pProperties->m_pXMLPropertiesTag = child;
    }
    return true;
}

void DOCXTableCell::SetupTableCellProperties() {
    // Has to run first, because walking the cell's children is what brings SetupDocumentObject to
    // the tcPr.
    SetupDocumentObjects();
    if (!m_pProperties) {
        // A cell without tcPr still gets a properties object, so GetTableCellProperties never
        // returns null and its callers need no check. The tag itself is created only when a setter
        // has something to store.
        m_pProperties = make<DOCXTableCellProperties>(this);
        m_pProperties->m_bSetup = true;
        return;
    }
    if (m_pProperties->m_bSetup) return;
    if (XMLTag* element = m_pProperties->m_pXMLPropertiesTag) {
        const Ref<String> prefix = GetNamespace();
        for (uint32_t i = 0; i < element->GetSubTagCount(); ++i) {
            XMLTag* child = element->GetSubTag(i);
            if (!DOCXHelper::elementNameIs(child, prefix->view(), u"shd")) continue;
            m_pProperties->m_pXMLShadingTag = child;
            m_pProperties->m_colBackground = OpenXMLHelper::ColorFromShdTag(child);
        }
    }
    // Set once the shading has been read, so later calls do not overwrite a colour that
    // SetBackgroundColor has changed since.
    m_pProperties->m_bSetup = true;
}

DOCXTableCellProperties* DOCXTableCell::GetTableCellProperties() {
    SetupTableCellProperties();
    return m_pProperties.get();
}

uint32_t DOCXTableCell::GetBackgroundColor() { return GetTableCellProperties()->GetBackgroundColor(); }

void DOCXTableCell::SetBackgroundColor(uint32_t color) { GetTableCellProperties()->SetBackgroundColor(color); }

uint32_t DOCXTableCell::GetGlyphLength() {
    const uint32_t length = DOCXDocumentObjectContainer::GetGlyphLength();
    // An empty cell still takes up one position, which keeps two neighbouring empty cells at
    // different offsets.
    return length == 0 ? 1 : length;
}

// Where the search for the next paragraph goes once the cell's own content is used up: on to
// whatever follows this cell in its row.
DOCXParagraph* DOCXTableCell::GetNextParagraphFromParent() {
    DOCXTableRow* row = GetTableRow();
    return row ? row->GetNextParagraph(this) : nullptr;
}

// --- row --------------------------------------------------------------------------------------

DOCXTableRow::DOCXTableRow(DOCXTable* table) : m_pDOCXTable(table) {}

DOCXTable* DOCXTableRow::GetTable() const { return m_pDOCXTable.get(); }

DOCXMainDocument* DOCXTableRow::GetMainDocument() const {
    DOCXTable* table = GetTable();
    return table ? table->GetMainDocument() : nullptr;
}

DOCXDocumentObjectContainer* DOCXTableRow::GetStoryContainer() const {
    DOCXTable* table = GetTable();
    return table ? table->GetStoryContainer() : nullptr;
}

// The prefix comes from the table, so that rows and cells match element names with the same prefix
// as the table around them.
Ref<String> DOCXTableRow::GetNamespace() const {
    DOCXTable* table = GetTable();
    return table ? table->GetNamespace() : DOCXBaseChildObject::GetNamespace();
}

void DOCXTableRow::SetupTableRow() {
    // An existing list means the row has been read already, even if that list is empty.
    // DoInsertRow relies on this for the rows it builds.
    if (m_pCells) return;
    m_pCells = MutableArray::create();
    if (!m_pXMLContainerTag) return;
    const Ref<String> prefix = GetNamespace();
    auto visit = [&](XMLTag* child) {
        if (DOCXHelper::elementNameIs(child, prefix->view(), u"tc")) {
            auto cell = make<DOCXTableCell>(this);
            cell->m_pXMLContainerTag = child;
            m_pCells->addObject(cell);
        } else if (DOCXHelper::elementNameIs(child, prefix->view(), u"trPr")) {
            m_pRowProperties = make<DOCXTableRowProperties>(this);
            m_pRowProperties->m_pXMLPropertiesTag = child;
        }
    };
    // Cells inside wrappers are listed in reading order among the direct ones, so an index counts
    // cells as they appear in the document.
    visitWrappedTableChildren(m_pXMLContainerTag.get(), prefix->view(), visit, 0);
}

uint32_t DOCXTableRow::GetCellCount() {
    SetupTableRow();
    return m_pCells->count();
}

DOCXTableCell* DOCXTableRow::GetCell(uint32_t index) {
    SetupTableRow();
    if (index >= m_pCells->count()) return nullptr;
    return cast<DOCXTableCell>(m_pCells->objectAtIndex(index));
}

bool DOCXTableRow::DeleteCell(uint32_t index) {
    DOCXTableCell* cell = GetCell(index);
    // A cell that does not exist counts as deleted, so callers see success and nothing changes.
    if (!cell) return true;
    // The XML goes first, while the cell is still certain to exist: the list holds a reference to
    // it, and the plain pointer must not be used after the removal below.
    if (m_pXMLContainerTag && cell->m_pXMLContainerTag)
        deleteWrappedTableChild(m_pXMLContainerTag, cell->m_pXMLContainerTag, GetNamespace()->view(), 0);
    m_pCells->removeObjectAtIndex(index);
    return true;
}

bool DOCXTableRow::IterateParagraphs(ParagraphIterator* iterator) { return DoIterateParagraphs(iterator, 0); }

bool DOCXTableRow::DoIterateParagraphs(ParagraphIterator* iterator, uint32_t start) {
    // A walk may be the first use of a row just read: its cells are listed here, or it is skipped.
    SetupTableRow();
    for (const Ref<Object>& item : *m_pCells) {
        auto* cell = cast<DOCXTableCell>(item.get());
        // False means the iterator wants no more paragraphs. It is passed straight up, so the
        // table's walk ends as well.
        if (!cell->DoIterateParagraphs(iterator, start)) return false;
        // Moves on by the whole length of the cell. Cells of length 5, 1 and 3 starting at 0 are
        // visited with the offsets 0, 5 and 6.
        start += cell->GetGlyphLength();
    }
    return true;
}

uint32_t DOCXTableRow::GetGlyphLength() {
    SetupTableRow();
    // The row adds one position of its own to those of its cells: lengths 5, 1 and 3 make 10, so
    // the next row starts 10 further on. The table's walk steps by this same length, so the two
    // have to change together.
    uint32_t length = 1;
    for (const Ref<Object>& item : *m_pCells) length += cast<DOCXTableCell>(item.get())->GetGlyphLength();
    return length;
}

// Null asks for the first paragraph from the start of the row; a cell asks for what follows it.
DOCXParagraph* DOCXTableRow::GetNextParagraph(DOCXBaseChildObject* cell) {
    SetupTableRow();
    const uint32_t count = m_pCells->count();
    uint32_t first = 0;
    if (cell) {
        const int64_t at = m_pCells->indexOfObjectIdenticalTo(cell);
        // A cell that is not in the list skips the whole row instead of starting it over, and the
        // search goes on in the table.
        first = at < 0 ? count : static_cast<uint32_t>(at) + 1;
    }
    for (uint32_t i = first; i < count; ++i) {
        auto* candidate = cast<DOCXTableCell>(m_pCells->objectAtIndex(i));
        // A cell's own search leaves through this row when it finds nothing, so its answer is
        // already the next paragraph after it, wherever that lies.
        return candidate->GetNextParagraph(nullptr);
    }
    // Reached after the last cell and also for a row with no cells at all. The table carries on
    // with the row after this one.
    DOCXTable* table = GetTable();
    return table ? table->GetNextParagraph(this) : nullptr;
}

// --- table ------------------------------------------------------------------------------------

DOCXTable::DOCXTable(DOCXDocumentObjectContainer* container) : DOCXDocumentObject(container) {}

// One pass collects both the grid and the rows, including rows inside wrappers. Without a tblGrid
// m_pTableGrid stays null, so users either check it or call makeTableGrid first.
void DOCXTable::SetupTable() {
    if (m_pRows) return;
    m_pRows = MutableArray::create();
    if (!m_pXMLContainerTag) return;
    const Ref<String> prefix = GetNamespace();
    auto visit = [&](XMLTag* child) {
        if (DOCXHelper::elementNameIs(child, prefix->view(), u"tblGrid")) {
            m_pTableGrid = make<DOCXTableGrid>(this);
            m_pTableGrid->m_pXMLTableGridTag = child;
        } else if (DOCXHelper::elementNameIs(child, prefix->view(), u"tr")) {
            auto row = make<DOCXTableRow>(this);
            row->m_pXMLContainerTag = child;
            m_pRows->addObject(row);
        }
    };
    visitWrappedTableChildren(m_pXMLContainerTag.get(), prefix->view(), visit, 0);
}

void DOCXTable::SetupTableProperties() {
    if (m_pTableProperties_) return;
    // Made before anything is looked up, so GetTableProperties gives an object even for a table
    // without a tblPr. In that case its m_pXMLPropertiesTag stays null.
    m_pTableProperties_ = make<DOCXTableProperties>(this);
    if (!m_pXMLContainerTag) return;
    const Ref<String> prefix = GetNamespace();
    const std::u16string_view p = prefix->view();
    XMLTag* element = nullptr;
    // Takes the first tblPr and stops there.
    for (uint32_t i = 0; i < m_pXMLContainerTag->GetSubTagCount() && !element; ++i)
        if (DOCXHelper::elementNameIs(m_pXMLContainerTag->GetSubTag(i), p, u"tblPr"))
            element = m_pXMLContainerTag->GetSubTag(i);
    if (!element) return;
    DOCXTableProperties* properties = m_pTableProperties_.get();
    for (uint32_t i = 0; i < element->GetSubTagCount(); ++i) {
        XMLTag* child = element->GetSubTag(i);
        if (DOCXHelper::elementNameIs(child, p, u"ind")) {
            properties->m_pXMLIndentTag_ = child;
            // The indents are kept as the text found in the file and are turned into numbers only
            // when a margin is asked for.
            properties->m_psIndentHang_ =
                child->GetUnquotedAttributeValueEx(prefix.get(), String::literal(u"hanging").get());
            properties->m_psIndentFirstLine_ =
                child->GetUnquotedAttributeValueEx(prefix.get(), String::literal(u"firstLine").get());
            properties->m_psLeftIndent_ =
                child->GetUnquotedAttributeValueEx(prefix.get(), String::literal(u"left").get());
            properties->m_psRightIndent_ =
                child->GetUnquotedAttributeValueEx(prefix.get(), String::literal(u"right").get());
        } else if (DOCXHelper::elementNameIs(child, p, u"bidiVisual")) {
            properties->m_pXMLRTLTag = child;
        } else if (DOCXHelper::elementNameIs(child, p, u"tblStyle")) {
            properties->m_pXMLStyleTag_ = child;
            properties->m_psStyle_ = child->GetUnquotedAttributeValueEx(prefix.get(), String::literal(u"val").get());
        }
    }
    properties->m_pXMLPropertiesTag = element;
    properties->m_bSetup = true;
}

DOCXTableProperties* DOCXTable::GetTableProperties() {
    SetupTableProperties();
    return m_pTableProperties_.get();
}

DOCXStyle* DOCXTable::GetStyle(uint32_t* /*conditionalBits*/) {
    // m_bStyleSetup remembers that the lookup was done, even when it found nothing. Otherwise a
    // table without a usable style would search again on each call.
    if (!m_pStyle && !m_bStyleSetup) {
        const String* styleId = GetTableProperties()->GetStyle();
        if (styleId && styleId->length() > 0) {
            DOCXMainDocument* main = GetMainDocument();
            Ref<DOCXDocument> document = main ? main->m_pDOCXDocument.lock() : nullptr;
            DOCXStyles* styles = document ? document->GetStyles() : nullptr;
            if (styles) m_pStyle = cast<DOCXStyle>(styles->FindStyle(styleId));
        }
        m_bStyleSetup = true;
    }
    return m_pStyle.get();
}

uint32_t DOCXTable::GetRowCount() {
    SetupTable();
    return m_pRows->count();
}

// Counts the columns of the grid, not the cells of any row. A table without a tblGrid has 0.
uint32_t DOCXTable::GetColumnCount() {
    SetupTable();
    return m_pTableGrid ? m_pTableGrid->GetColumnCount() : 0;
}

DOCXTableRow* DOCXTable::GetRow(uint32_t index) {
    SetupTable();
    if (index >= m_pRows->count()) return nullptr;
    return cast<DOCXTableRow>(m_pRows->objectAtIndex(index));
}

// The new row gets one cell for each grid column, so a table without a grid gets a row without
// cells.
DOCXTableRow* DOCXTable::InsertRow(uint32_t index, bool addParagraph) {
    return DoInsertRow(index, GetColumnCount(), addParagraph);
}

DOCXTableRow* DOCXTable::DoInsertRow(uint32_t index, uint32_t cellCount, bool addParagraph) {
    SetupTable();
    auto row = make<DOCXTableRow>(this);
    // With a list already in place SetupTableRow treats the row as read, and its cells come from
    // InsertCellTag alone.
    row->m_pCells = MutableArray::create();
    Ref<XMLTag> element = newTableElement(u"w:tr");
    if (m_pXMLContainerTag) {
        // Turns the row index into a position among all the table's children. For tblPr, tblGrid,
        // tr, tr and index 1 the new row goes to position 3, in front of the second tr. When there
        // are too few rows it goes to the end.
        const int32_t at = tableChildIndex(m_pXMLContainerTag, GetNamespace()->view(), u"tr", index, nullptr);
        m_pXMLContainerTag->m_pSubTags.insertObject(
            element, at < 0 ? m_pXMLContainerTag->GetSubTagCount() : static_cast<uint32_t>(at));
    }
    row->m_pXMLContainerTag = element;
    // Inserting at 0 each time is fine because the cells are all alike.
    for (uint32_t i = 0; i < cellCount; ++i) InsertCellTag(row, 0, addParagraph);
    if (index >= m_pRows->count()) m_pRows->addObject(row);
    else m_pRows->insertObject(row, index);
    // The plain pointer stays valid because m_pRows now holds a reference to the row.
    return row.get();
}

DOCXTableCell* DOCXTable::InsertCellTag(DOCXTableRow* row, uint32_t cellIndex, bool addParagraph) {
    // The cells have to be listed before the new tag goes in. Read afterwards, the new w:tc would
    // already be among them and would be listed a second time below.
    row->SetupTableRow();
    auto cell = make<DOCXTableCell>(row);
    Ref<XMLTag> element = newTableElement(u"w:tc");
    if (XMLTag* rowElement = row->m_pXMLContainerTag.get()) {
        int32_t last = -1;
        const int32_t at = tableChildIndex(rowElement, GetNamespace()->view(), u"tc", cellIndex, &last);
        // Before the cell now at that index, else right behind the last cell, else at the end.
        // With trPr, tc, tc the index 0 gives position 1 and the index 5 gives position 3; with
        // trPr alone the cell goes behind it.
        const uint32_t position = at >= 0     ? static_cast<uint32_t>(at)
                                  : last >= 0 ? static_cast<uint32_t>(last) + 1
                                              : rowElement->GetSubTagCount();
        rowElement->m_pSubTags.insertObject(element, position);
    }
    cell->m_pXMLContainerTag = element;
    if (cellIndex >= row->m_pCells->count()) row->m_pCells->addObject(cell);
    else row->m_pCells->insertObject(cell, cellIndex);
    // The properties are created before the paragraph because the schema wants them first in the
    // cell. The width is left to the layout.
    element->CreateSubTag(String::literal(u"w:tcPr").get(), false)
        ->CreateSubTagWithAttribute(String::literal(u"w:tcW").get(), String::literal(u"w:type").get(),
                                    String::literal(u"auto").get());
    // Word expects a cell to hold at least one paragraph, so a caller that passes false has to add
    // the content itself.
    if (addParagraph) element->CreateSubTag(String::literal(u"w:p").get(), false);
    // Comes last, so that the cell's objects are made from the children just added.
    cell->SetupDocumentObjects();
    return cell.get();
}

// A missing row gives null, while a cell index past the end of the row adds the cell at its end.
DOCXTableCell* DOCXTable::InsertRowCell(uint32_t rowIndex, uint32_t cellIndex) {
    DOCXTableRow* row = GetRow(rowIndex);
    return row ? InsertCellTag(row, cellIndex, true) : nullptr;
}

void DOCXTable::makeTableGrid() {
    m_pTableGrid = make<DOCXTableGrid>(this);
    if (m_pXMLContainerTag) {
        // Position 1 puts the grid behind a tblPr that stands first in the table. In an empty
        // table it becomes the first child.
        const uint32_t position = m_pXMLContainerTag->GetSubTagCount() < 1 ? 0 : 1;
        m_pTableGrid->m_pXMLTableGridTag =
            m_pXMLContainerTag->CreateSubTagEx(String::literal(u"w:tblGrid").get(), false, position);
    }
    // Only now is the tag in place; read any earlier, the column list would have been fixed
    // without it.
    m_pTableGrid->SetupTableGrid();
}

bool DOCXTable::InsertColumns(uint32_t firstColumn, uint32_t count, bool addParagraph) {
    SetupTable();
    DOCXTableProperties* properties = GetTableProperties();
    // A table that has no properties yet gets a set of defaults. Their width type "auto" also
    // means that SyncTableWidth leaves the width alone while the columns below are added.
    if (!properties->m_pXMLPropertiesTag && m_pXMLContainerTag) {
        XMLTag* tblPr = m_pXMLContainerTag->CreateSubTagEx(String::literal(u"w:tblPr").get(), false, 0);
        properties->m_pXMLPropertiesTag = tblPr;
        const Ref<String> valName = String::literal(u"w:val");
        properties->m_pXMLStyleTag = tblPr->CreateSubTagEx(String::literal(u"w:tblStyle").get(), false, 0);
        properties->m_pXMLStyleTag->AddAttribute(valName.get(), String::literal(u"TableGrid").get());
        properties->m_pXMLLookTag = tblPr->CreateSubTagEx(String::literal(u"w:tblLook").get(), false, 0);
        properties->m_pXMLLookTag->AddAttribute(valName.get(), String::literal(u"04A0").get());
        properties->m_pWidthProperty = make<DOCXWidthProperty>();
        XMLTag* width = tblPr->CreateSubTagEx(String::literal(u"w:tblW").get(), false, 0);
        width->AddAttribute(String::literal(u"w:w").get(), String::literal(u"0").get());
        width->AddAttribute(String::literal(u"w:type").get(), String::literal(u"auto").get());
        properties->m_pWidthProperty->m_pXMLWidthTag = width;
    }
    if (!m_pTableGrid) makeTableGrid();
    m_pTableGrid->SetupTableGrid();
    for (uint32_t i = 0; i < count; ++i) {
        // The grid and the rows grow together, one column at a time. For firstColumn 1 and count 2
        // the new columns take the indexes 1 and 2, in the grid and in each row, so the existing
        // ones move right.
        InsertGridCol(firstColumn + i, kDefaultGridColumnTwips);
        for (const Ref<Object>& row : *m_pRows)
            InsertCellTag(cast<DOCXTableRow>(row.get()), firstColumn + i, addParagraph);
    }
    return true;
}

void DOCXTable::InsertGridCol(uint32_t index, int32_t twips) {
    SetupTable();
    if (!m_pTableGrid) makeTableGrid();
    m_pTableGrid->SetupTableGrid();
    Ref<XMLTag> column = newTableElement(u"w:gridCol");
    column->AddAttribute(String::literal(u"w:w").get(), DOCXHelper::decimalText(twips).get());
    if (XMLTag* grid = m_pTableGrid->m_pXMLTableGridTag.get()) grid->m_pSubTags.insertObject(column, index);
    MutableArray* columns = m_pTableGrid->m_pXMLGridColTags.get();
    if (index >= columns->count()) columns->addObject(column);
    else columns->insertObject(column, index);
    // Has to follow the change to the column list, since the width is the sum of the columns in
    // it.
    SyncTableWidth();
}

// Removes the column from the grid only. The cells of the rows are left to the caller, for
// instance through DeleteCell.
void DOCXTable::DeleteGridCol(uint32_t index) {
    SetupTable();
    if (!m_pTableGrid) return;
    m_pTableGrid->SetupTableGrid();
    MutableArray* columns = m_pTableGrid->m_pXMLGridColTags.get();
    if (index < columns->count()) columns->removeObjectAtIndex(index);
    if (XMLTag* grid = m_pTableGrid->m_pXMLTableGridTag.get()) {
        if (index < grid->GetSubTagCount()) grid->m_pSubTags.removeObjectAtIndex(index);
    }
    SyncTableWidth();
}

// Creates the grid if there is none. An index equal to the column count adds a column, because
// SetColumnWidth does.
void DOCXTable::SetGridCol(uint32_t index, int32_t twips) {
    SetupTable();
    if (!m_pTableGrid) makeTableGrid();
    m_pTableGrid->SetColumnWidth(index, twips);
    SyncTableWidth();
}

// Keeps a stated table width equal to the sum of its columns: 2310, 2310 and 1440 give 6060. It
// has to run after each change to the grid.
void DOCXTable::SyncTableWidth() {
    DOCXTableProperties* properties = GetTableProperties();
    properties->SetupXMLPropertiesTag();
    XMLTag* tblPr = properties->m_pXMLPropertiesTag;
    XMLTag* width = tblPr ? tblPr->FindSubTag(String::literal(u"w:tblW").get(), 0) : nullptr;
    if (!width) return;
    const Ref<String> typeName = String::literal(u"w:type");
    Ref<String> type = width->GetUnquotedAttributeValue(typeName.get());
    // An automatic width is worked out by whoever lays the table out, so it is not replaced by a
    // number. Neither is a width without a type.
    if (!type || type->view() == u"auto") return;
    long long sum = 0;
    const uint32_t count = m_pTableGrid ? m_pTableGrid->GetColumnCount() : 0;
    for (uint32_t i = 0; i < count; ++i) sum += m_pTableGrid->GetColumnWidth(i);
    // The sum is in twips, so the type has to say so, even if the width was a percentage before.
    width->SetAttribute(typeName.get(), String::literal(u"dxa").get());
    width->SetAttribute(String::literal(u"w:w").get(), DOCXHelper::decimalText(sum).get());
}

bool DOCXTable::DeleteRow(uint32_t index) {
    DOCXTableRow* row = GetRow(index);
    if (!row) return true;
    // The XML is changed while the list still keeps the row alive; after the removal below the
    // pointer must not be used.
    if (m_pXMLContainerTag && row->m_pXMLContainerTag)
        deleteWrappedTableChild(m_pXMLContainerTag, row->m_pXMLContainerTag, GetNamespace()->view(), 0);
    m_pRows->removeObjectAtIndex(index);
    return true;
}

bool DOCXTable::DeleteRows(uint32_t first, uint32_t count) {
    // The same index is deleted again and again, because the rows behind it move up each time.
    // From first 2 and count 3 the former rows 2, 3 and 4 go. A count that runs past the end does
    // no harm, as DeleteRow ignores missing rows.
    for (uint32_t i = 0; i < count; ++i) DeleteRow(first);
    return true;
}

bool DOCXTable::DeleteCell(uint32_t rowIndex, uint32_t cellIndex) {
    DOCXTableRow* row = GetRow(rowIndex);
    return row ? row->DeleteCell(cellIndex) : true;
}

// Looks only at the last cell of the last row. When the table has no rows, or that row has no
// cells, the answer is null and earlier rows are not tried.
DOCXDocumentObject* DOCXTable::GetLastParagraph() {
    const uint32_t rows = GetRowCount();
    DOCXTableRow* row = rows ? GetRow(rows - 1) : nullptr;
    const uint32_t cells = row ? row->GetCellCount() : 0;
    DOCXTableCell* cell = cells ? row->GetCell(cells - 1) : nullptr;
    return cell ? cell->GetLastParagraph() : nullptr;
}

bool DOCXTable::IterateParagraphs(ParagraphIterator* iterator) { return DoIterateParagraphs(iterator, 0); }

bool DOCXTable::DoIterateParagraphs(ParagraphIterator* iterator, uint32_t start) {
    // A walk may be the first use of a table just read: its rows are listed here, or it is skipped.
    SetupTable();
    for (const Ref<Object>& item : *m_pRows) {
        auto* row = cast<DOCXTableRow>(item.get());
        if (!row->DoIterateParagraphs(iterator, start)) return false;
        // Uses the row's full length, including the position the row adds for itself, so offsets
        // here match what GetGlyphLength reports.
        start += row->GetGlyphLength();
    }
    return true;
}

uint32_t DOCXTable::GetGlyphLength() {
    SetupTable();
    uint32_t length = 0;
    for (const Ref<Object>& item : *m_pRows) length += cast<DOCXTableRow>(item.get())->GetGlyphLength();
    return length;
}

namespace {

// The children of "w:tblPr" that the schema puts before "w:tblInd"; a reader that checks the
// order refuses a table whose indent comes later.
constexpr std::u16string_view kBeforeTableIndent[] = {
    u"tblStyle", u"tblpPr", u"tblOverlap",    u"bidiVisual", u"tblStyleRowBandSize", u"tblStyleColBandSize",
    u"tblW",     u"jc",     u"tblCellSpacing"};

XMLTag* tableIndentElement(const XMLTag* tblPr, std::u16string_view prefix) {
    for (uint32_t i = 0; tblPr && i < tblPr->GetSubTagCount(); ++i)
        if (DOCXHelper::elementNameIs(tblPr->GetSubTag(i), prefix, u"tblInd")) return tblPr->GetSubTag(i);
    return nullptr;
}

}  // namespace

// A table's indent is "w:tblInd"; an indentation element of the properties, which older saves of
// ours wrote, still answers when there is none.
int16_t DOCXTable::GetLeftMargin(uint32_t /*index*/, int16_t /*defaultMargin*/) const {
    // Reading a margin may be the first use of the properties, and setting them up changes the
    // object, hence the cast in a const method.
    auto* self = const_cast<DOCXTable*>(this);
    DOCXTableProperties* properties = self->GetTableProperties();
    const Ref<String> prefix = properties->GetNamespace();
    if (const XMLTag* indent = tableIndentElement(properties->m_pXMLPropertiesTag, prefix->view())) {
        const Ref<String> type = indent->GetUnquotedAttributeValueEx(prefix.get(), String::literal(u"type").get());
        // Only twips place a table; a percentage or "nil" indent leaves it at the margin.
        if (type && !type->empty() && type->view() != u"dxa") return 0;
        return static_cast<int16_t>(
            tableIntegerOf(indent->GetUnquotedAttributeValueEx(prefix.get(), String::literal(u"w").get()).get()));
    }
    return static_cast<int16_t>(tableIntegerOf(properties->GetLeftIndent()));
}

int16_t DOCXTable::GetRightMargin(int16_t /*defaultMargin*/) const {
    auto* self = const_cast<DOCXTable*>(this);
    // tblInd has only one side, so the right margin comes from the indentation element alone, and
    // is 0 when there is none.
    return static_cast<int16_t>(tableIntegerOf(self->GetTableProperties()->GetRightIndent()));
}

void DOCXTable::SetLeftMargin(int32_t twips) {
    DOCXTableProperties* properties = GetTableProperties();
    properties->SetupXMLPropertiesTag();
    XMLTag* tblPr = properties->m_pXMLPropertiesTag;
    if (!tblPr) return;
    const Ref<String> prefix = properties->GetNamespace();
    XMLTag* indent = tableIndentElement(tblPr, prefix->view());
    if (!indent) {
        // Ends up behind the last child that has to precede the indent. For tblStyle, tblW,
        // tblLook it becomes 2, which puts tblInd between tblW and tblLook. With no such child it
        // stays 0.
        uint32_t at = 0;
        for (uint32_t i = 0; i < tblPr->GetSubTagCount(); ++i)
            for (std::u16string_view before : kBeforeTableIndent)
                if (DOCXHelper::elementNameIs(tblPr->GetSubTag(i), prefix->view(), before)) at = i + 1;
        indent = tblPr->CreateSubTagEx(
            OpenXMLHelper::CreateXMLTagName(prefix.get(), String::literal(u"tblInd").get()).get(), false, at);
    }
    DOCXHelper::setEscapedAttribute(indent,
                                    OpenXMLHelper::CreateXMLTagName(prefix.get(), String::literal(u"w").get()).get(),
                                    DOCXHelper::decimalText(twips).get());
    // The type is written along with the number because GetLeftMargin answers 0 for any other
    // unit. An existing indent in percent would otherwise hide the new value.
    DOCXHelper::setEscapedAttribute(indent,
                                    OpenXMLHelper::CreateXMLTagName(prefix.get(), String::literal(u"type").get()).get(),
                                    String::literal(u"dxa").get());
    // An older indentation element's left would contradict the new indent.
    if (properties->GetLeftIndent()) properties->SetLeftIndent(nullptr);
}

void DOCXTable::SetRightMargin(int32_t twips) {
    GetTableProperties()->SetRightIndent(DOCXHelper::decimalText(twips).get());
}

// Null starts at the first row; a row starts at the one behind it. A row that is not in the list
// skips the rest of the table.
DOCXParagraph* DOCXTable::GetNextParagraph(DOCXBaseChildObject* row) {
    SetupTable();
    const uint32_t count = m_pRows->count();
    uint32_t first = 0;
    if (row) {
        const int64_t at = m_pRows->indexOfObjectIdenticalTo(row);
        first = at < 0 ? count : static_cast<uint32_t>(at) + 1;
    }
    // One call is enough for all the rows that remain: a row that finds nothing calls back here
    // with itself and so reaches the next one.
    if (first < count) return cast<DOCXTableRow>(m_pRows->objectAtIndex(first))->GetNextParagraph(nullptr);
    // Behind the last row the search leaves the table and goes on in the container, after the
    // table itself.
    DOCXDocumentObjectContainer* container = GetDocumentObjectContainer();
    return container ? container->GetNextParagraph(this) : nullptr;
}

// The iterator gets its range as start and end, so offset 5 and length 3 become 5 and 8. The walk
// starts at 0, which makes offsets relative to the table, and init has to come before it.
void DOCXTable::ApplyTextProperty(SetTextPropertyParagraphIterator* iterator, uint32_t offset, uint32_t length) {
    iterator->init(offset, offset + length);
    IterateParagraphs(iterator);
}

// This and the setters below differ only in the iterator they build. It holds the new value, lives
// for a single walk and does the work on the paragraphs.
void DOCXTable::SetTextBold(uint32_t offset, uint32_t length, bool bold) {
    SetTextBoldParagraphIterator iterator(bold);
    ApplyTextProperty(&iterator, offset, length);
}

void DOCXTable::SetTextItalic(uint32_t offset, uint32_t length, bool italic) {
    SetTextItalicParagraphIterator iterator(italic);
    ApplyTextProperty(&iterator, offset, length);
}

void DOCXTable::SetTextUnderline(uint32_t offset, uint32_t length, bool underline) {
    SetTextUnderlineParagraphIterator iterator(underline);
    ApplyTextProperty(&iterator, offset, length);
}

void DOCXTable::SetTextStrikethrough(uint32_t offset, uint32_t length, bool strikethrough) {
    SetTextStrikethroughParagraphIterator iterator(strikethrough);
    ApplyTextProperty(&iterator, offset, length);
}

void DOCXTable::SetTextColor(uint32_t offset, uint32_t length, const String* color) {
    SetTextColorParagraphIterator iterator(color);
    ApplyTextProperty(&iterator, offset, length);
}

void DOCXTable::SetTextHighlightColor(uint32_t offset, uint32_t length, const String* color) {
    SetTextHighlightColorParagraphIterator iterator(color);
    ApplyTextProperty(&iterator, offset, length);
}

void DOCXTable::SetTextFontSize(uint32_t offset, uint32_t length, double points) {
    SetTextFontSizeParagraphIterator iterator(points);
    ApplyTextProperty(&iterator, offset, length);
}

void DOCXTable::SetTextFontName(uint32_t offset, uint32_t length, const String* name) {
    SetTextFontNameParagraphIterator iterator(name);
    ApplyTextProperty(&iterator, offset, length);
}

}  // namespace tsr
