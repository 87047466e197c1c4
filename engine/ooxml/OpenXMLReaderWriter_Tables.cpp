#include "engine/ooxml/OpenXMLReaderWriter_Tables.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLTag.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryLineStyle.h"
#include "engine/drawing/objects/TessaryTable.h"
#include "engine/foundation/ColorTransformHelper.h"
#include "engine/ooxml/DML_Fills.h"
#include "engine/ooxml/DML_ShapeTree.h"
#include "engine/ooxml/DML_StyleMatrix.h"
#include "engine/ooxml/DML_TableStyles.h"
#include "engine/ooxml/DML_Tables.h"
#include "engine/ooxml/OpenXMLDocument.h"
#include "engine/ooxml/OpenXMLGrpXfrm.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLNvSpPr.h"
#include "engine/ooxml/OpenXMLReaderWriter_ElementColors.h"
#include "engine/ooxml/OpenXMLReaderWriter_ThemeColors.h"
#include "engine/ooxml/OpenXMLSetupShapeHelper.h"
#include "engine/richtext/edit/Document1.h"

namespace tsr::OpenXMLReaderWriter {

namespace {

constexpr double kTableEmuPerInch = 914400.0;
constexpr double kTableQuarterTurn = 1.570796326794895;

struct TableReaderNames {
    Ref<String> tblGrid = String::literal(u"a:tblGrid");
    Ref<String> tr = String::literal(u"a:tr");
    Ref<String> tc = String::literal(u"a:tc");
    Ref<String> tcPr = String::literal(u"a:tcPr");
    Ref<String> txBody = String::literal(u"a:txBody");
    Ref<String> noFill = String::literal(u"a:noFill");
    Ref<String> solidFill = String::literal(u"a:solidFill");
    Ref<String> prstDash = String::literal(u"a:prstDash");
    Ref<String> w = String::literal(u"w");
    Ref<String> h = String::literal(u"h");
    Ref<String> val = String::literal(u"val");
    Ref<String> gridSpan = String::literal(u"gridSpan");
    Ref<String> rowSpan = String::literal(u"rowSpan");
    Ref<String> hMerge = String::literal(u"hMerge");
    Ref<String> vMerge = String::literal(u"vMerge");
    Ref<String> vert = String::literal(u"vert");
    Ref<String> anchor = String::literal(u"anchor");
    Ref<String> anchorCtr = String::literal(u"anchorCtr");
    Ref<String> tableStyles = String::literal(u"tableStyles.xml");
    Ref<String> accent1 = String::literal(u"accent1");
    Ref<String> lt1 = String::literal(u"lt1");
};

const TableReaderNames& tableReaderNames() {
    static const TableReaderNames names;
    return names;
}

// A length attribute in English metric units as inches; missing, unreadable or negative is 0.
double tableEmuInches(const XMLTag* tag, const String* name) {
    int32_t value = 0;
    if (!OpenXMLHelper::readIntegerAttribute(tag, name, &value) || value < 0) return 0;
    return value / kTableEmuPerInch;
}

// A span attribute; 1 when missing or unreadable, 0 for 0 or a negative count.
uint32_t tableSpanAttribute(const XMLTag* tag, const String* name) {
    int32_t value = 1;
    if (!OpenXMLHelper::readIntegerAttribute(tag, name, &value)) return 1;
    return value < 0 ? 0 : static_cast<uint32_t>(value);
}

bool tableTextEquals(const String* text, std::u16string_view expected) { return text && text->view() == expected; }

double tableCellRotation(const String* vert) {
    if (!vert) return 0;
    const std::u16string_view v = vert->view();
    if (v == u"eaVert" || v == u"mongolianVert" || v == u"vert" || v == u"wordArtVert" || v == u"wordArtVertRtl")
        return kTableQuarterTurn;
    if (v == u"vert270") return 3 * kTableQuarterTurn;
    return 0;
}

int32_t tableCellAnchoring(const XMLTag* tcPr) {
    const TableReaderNames& names = tableReaderNames();
    const Ref<String> anchor = tcPr->GetUnquotedAttributeValue(names.anchor.get());
    int32_t code = 0;
    if (tableTextEquals(anchor.get(), u"ctr")) code = 1;
    else if (tableTextEquals(anchor.get(), u"b")) code = 2;
    else if (anchor && !tableTextEquals(anchor.get(), u"t")) return 0;  // dist, just and unknown values
    if (OpenXMLHelper::GetAttributeBoolean(tcPr, names.anchorCtr.get())) code += 3;
    return code;
}

struct TableStyleFlags {
    bool firstRow = false, firstCol = false, lastRow = false, lastCol = false, bandRow = false, bandCol = false;
};

TableStyleFlags tableStyleFlags(const DML_21_1_3_tbl* parsedTable) {
    TableStyleFlags flags;
    const DML_21_1_3_tblPr* tblPr = parsedTable ? parsedTable->m_tblPr.get() : nullptr;
    if (!tblPr) return flags;
    flags.firstRow = tblPr->GetFirstRow();
    flags.firstCol = tblPr->GetFirstCol();
    flags.lastRow = tblPr->GetLastRow();
    flags.lastCol = tblPr->GetLastCol();
    flags.bandRow = tblPr->GetBandRow();
    flags.bandCol = tblPr->GetBandCol();
    return flags;
}

// The style part for a cell, first match wins; null when that part is missing.
DML_20_1_4_2_bandBase* tableStylePartForCell(DML_20_1_4_2_tblStyle* style, const DML_21_1_3_tbl* parsedTable,
                                             uint32_t r, uint32_t c, uint32_t rowCount, uint32_t columnCount) {
    const TableStyleFlags flags = tableStyleFlags(parsedTable);
    if (flags.firstRow && r == 0) return style->m_firstRow.get();
    if (flags.firstCol && c == 0) return style->m_firstCol.get();
    if (flags.lastRow && r + 1 == rowCount) return style->m_lastRow.get();
    if (flags.lastCol && c + 1 == columnCount) return style->m_lastCol.get();
    if (flags.bandRow)
        return r % 2 ? static_cast<DML_20_1_4_2_bandBase*>(style->m_band1H.get()) : style->m_band2H.get();
    if (flags.bandCol)
        return c % 2 ? static_cast<DML_20_1_4_2_bandBase*>(style->m_band1V.get()) : style->m_band2V.get();
    return style->m_wholeTbl.get();
}

// The theme's look for a table that names no style.
uint32_t tableThemeCellColor(const TableStyleFlags& flags, uint32_t r, uint32_t c, uint32_t rowCount,
                             uint32_t columnCount, OpenXMLSetupShapeHelper* hook) {
    const TableReaderNames& names = tableReaderNames();
    OpenXMLDocument* document = hook ? hook->GetOpenXMLDocument() : nullptr;
    XMLTag* clrMap = hook ? hook->FindXMLClrMapTag() : nullptr;
    const uint32_t base = GetSchemeColor(document, names.accent1.get(), nullptr, clrMap, hook);
    if ((flags.firstRow && r == 0) || (flags.firstCol && c == 0) || (flags.lastCol && c + 1 == columnCount))
        return base;
    if (flags.lastRow && r + 1 == rowCount) return GetSchemeColor(document, names.lt1.get(), nullptr, clrMap, hook);
    if (flags.bandRow) return ColorTransformHelper::ApplyLinearTint(base, r % 2 ? 0.4 : 0.2);
    return ColorTransformHelper::ApplyLinearTint(base, flags.bandCol && c % 2 ? 0.4 : 0.2);
}

// A cell's place for the style lookups; the column index counts every child of the a:tr.
struct TableCellPosition {
    uint32_t row;
    uint32_t column;
    uint32_t rowCount;
    uint32_t columnCount;
};

void setupTableCell(TessaryCell* cell, XMLTag* tcTag, const TableCellPosition& at, double x, double y, double width,
                    double height, DML_21_1_3_tbl* parsedTable, DML_20_1_4_2_tblStyle* tableStyle,
                    OpenXMLSetupShapeHelper* hook) {
    const TableReaderNames& names = tableReaderNames();
    QuilletRectangle* rectangle = cell->CreateRectangle();
    rectangle->m_pXMLShapeTag = tcTag;
    rectangle->SetExtent_(x, y, x + width, y + height);
    const Ref<TessaryDocumentObject> text = rectangle->GetEmbeddedText(true);
    XMLTag* tcPr = tcTag->FindSubTag(names.tcPr.get(), 0);
    if (XMLTag* txBody = tcTag->FindSubTag(names.txBody.get(), 0)) {
        rectangle->SetTextBox_(true);
        if (hook && text) {
            const Ref<OpenXMLNvSpPr> nvSpPr = make<OpenXMLNvSpPr>(nullptr);
            if (const Ref<Document1> document = hook->DocumentFromTxBody_(txBody, nvSpPr.get(), nullptr, nullptr))
                text->SetDocument_(document.get());
        }
        SetupTableCellTextStyle(rectangle, tcPr, at.row, at.column, at.rowCount, at.columnCount, parsedTable,
                                tableStyle, hook);
    }
    if (tcPr) {
        if (const Ref<String> vert = tcPr->GetUnquotedAttributeValue(names.vert.get()))
            rectangle->SetRotation_(tableCellRotation(vert.get()));
        if (text) text->SetTextAlignment_(tableCellAnchoring(tcPr));
    }
    SetupTableCellBackgroundColor(rectangle, tcPr, at.row, at.column, at.rowCount, at.columnCount, parsedTable,
                                  tableStyle, hook);
    SetupTableCellBorders(rectangle, at.row, at.column, at.rowCount, at.columnCount, parsedTable, tableStyle, hook);
}

}  // namespace

void AddTableToContainer(XMLTag* frameTag, XMLTag* tblTag, Object* owner, DrawingObjectList* container,
                         OpenXMLGrpXfrm* frameTransform, OpenXMLSetupShapeHelper* hook) {
    if (!tblTag || !container) return;
    const TableReaderNames& names = tableReaderNames();
    OpenXMLDocument* document = hook ? hook->GetOpenXMLDocument() : nullptr;
    const Ref<TessaryTable> table = make<TessaryTable>(owner);
    table->m_pXMLShapeTag = tblTag;
    table->m_pXMLGraphicFrameTag = frameTag;
    container->push_back(table);
    const double left = frameTransform ? frameTransform->GetLeft() : 0;
    const double top = frameTransform ? frameTransform->GetTop() : 0;
    if (frameTransform) table->SetExtent_(left, top, frameTransform->GetRight(), frameTransform->GetBottom());

    const Ref<DML_21_1_3_tbl> parsedTable = DML_21_1_3_tbl::ParseTbl(tblTag, nullptr);
    const uint32_t rowCount = static_cast<uint32_t>(parsedTable->m_pTrs.size());

    Ref<DML_20_1_4_2_tblStyleLst> styleList;
    DML_20_1_4_2_tblStyle* tableStyle = nullptr;
    const DML_21_1_3_tblPr* tblPr = parsedTable->m_tblPr.get();
    if (tblPr && tblPr->m_tableStyleId && document) {
        if (Ref<XMLDocument> styles =
                document->GetXMLDocumentFromZippedFileEx(hook->GetRootStartPath(), names.tableStyles.get())) {
            styleList = DML_20_1_4_2_tblStyleLst::ParseTblStyleLst(std::move(styles), nullptr);
            tableStyle = styleList->FindTblStyle(tblPr->m_tableStyleId->m_psCText_.get());
        }
    }

    if (const XMLTag* grid = tblTag->FindSubTag(names.tblGrid.get(), 0)) {
        table->m_uiGridColumns = grid->GetSubTagCount();
        for (uint32_t i = 0; i < table->m_uiGridColumns; ++i)
            table->m_paGridWidths.push_back(tableEmuInches(grid->GetSubTag(i), names.w.get()));
    }

    double y = top;
    uint32_t rowIndex = 0;
    const uint32_t children = tblTag->GetSubTagCount();
    for (uint32_t i = 0; i < children; ++i) {
        XMLTag* tr = tblTag->GetSubTag(i);
        if (!tr->MatchName(names.tr.get())) continue;
        TessaryRow* row = table->CreateRow();
        row->m_luMinHeight = tableEmuInches(tr, names.h.get());
        row->m_pXMLRowTag = tr;
        AddTableRowShapesToSlide(table.get(), row, tr, parsedTable.get(), tableStyle, rowIndex, rowCount, left, y,
                                 hook);
        y += row->m_luMinHeight;
        ++rowIndex;
    }

    // A span that runs past the grid keeps the width 0 the row step gave it; stretching stops at the
    // grid and the last row.
    std::vector<std::pair<QuilletRectangle*, double>> pastGrid;
    for (const Ref<TessaryRow>& row : table->m_pRows) {
        for (uint32_t c = 0; c < row->GetCellCount(); ++c) {
            const TessaryCell* cell = row->GetCell(c);
            QuilletRectangle* rectangle = cell->GetRectangle();
            double l = 0, r = 0;
            if (rectangle) rectangle->GetExtent(&l, nullptr, &r, nullptr);
            if (rectangle && cell->m_uiGridSpan >= 2 && r == l) pastGrid.emplace_back(rectangle, l);
        }
    }
    table->ResizeMergedCells();
    for (const auto& [rectangle, l] : pastGrid) {
        double t = 0, b = 0;
        rectangle->GetExtent(nullptr, &t, nullptr, &b);
        rectangle->SetExtent_(l, t, l, b);
    }
}

void AddTableRowShapesToSlide(TessaryTable* table, TessaryRow* row, XMLTag* trTag, DML_21_1_3_tbl* parsedTable,
                              DML_20_1_4_2_tblStyle* tableStyle, uint32_t rowIndex, uint32_t rowCount, double x,
                              double y, OpenXMLSetupShapeHelper* hook) {
    if (!table || !row || !trTag) return;
    const TableReaderNames& names = tableReaderNames();
    const uint64_t columns = std::min<uint64_t>(table->m_uiGridColumns, table->m_paGridWidths.size());
    const uint32_t children = trTag->GetSubTagCount();
    for (uint32_t j = 0; j < children; ++j) {
        XMLTag* tc = trTag->GetSubTag(j);
        if (!tc->MatchName(names.tc.get())) continue;
        const uint32_t gridSpan = tableSpanAttribute(tc, names.gridSpan.get());
        const uint32_t rowSpan = tableSpanAttribute(tc, names.rowSpan.get());
        const bool hMerge = OpenXMLHelper::GetAttributeBoolean(tc, names.hMerge.get());
        const bool vMerge = OpenXMLHelper::GetAttributeBoolean(tc, names.vMerge.get());
        TessaryCell* cell = row->CreateCell(gridSpan, hMerge, rowSpan, vMerge);
        cell->m_pXMLCellTag = tc;
        const TableCellPosition at{rowIndex, j, rowCount, table->m_uiGridColumns};
        if (hMerge || vMerge) continue;
        double width = 0;
        if (columns > 0 && gridSpan != 0 && uint64_t(j) + gridSpan - 1 < columns) {
            for (uint64_t k = j; k < uint64_t(j) + gridSpan; ++k) width += table->m_paGridWidths[k];
        }
        setupTableCell(cell, tc, at, x, y, width, row->m_luMinHeight, parsedTable, tableStyle, hook);
        x += width;
    }
}

void SetupTableCellTextStyle(QuilletRectangle* rectangle, XMLTag* /*tcPrTag*/, uint32_t rowIndex, uint32_t columnIndex,
                             uint32_t rowCount, uint32_t columnCount, DML_21_1_3_tbl* parsedTable,
                             DML_20_1_4_2_tblStyle* tableStyle, OpenXMLSetupShapeHelper* hook) {
    if (!rectangle || !tableStyle) return;
    DML_20_1_4_2_bandBase* part =
        tableStylePartForCell(tableStyle, parsedTable, rowIndex, columnIndex, rowCount, columnCount);
    if (!DoSetupTableCellTextStyle(rectangle, part, parsedTable, tableStyle, hook))
        DoSetupTableCellTextStyle(rectangle, tableStyle->m_wholeTbl.get(), parsedTable, tableStyle, hook);
}

bool DoSetupTableCellTextStyle(QuilletRectangle* rectangle, DML_20_1_4_2_bandBase* stylePart,
                               DML_21_1_3_tbl* /*parsedTable*/, DML_20_1_4_2_tblStyle* /*tableStyle*/,
                               OpenXMLSetupShapeHelper* hook) {
    const DML_20_1_4_2_tcTxStyle* textStyle = stylePart ? stylePart->m_tcTxStyle.get() : nullptr;
    if (!rectangle || !textStyle) return false;
    if (textStyle->m_psB) rectangle->SetTextBold_(OpenXMLHelper::BoolFromString(textStyle->m_psB.get()));
    if (textStyle->m_psI) rectangle->SetTextItalic_(OpenXMLHelper::BoolFromString(textStyle->m_psI.get()));
    uint32_t color = kNoThemeColor;
    OpenXMLDocument* document = hook ? hook->GetOpenXMLDocument() : nullptr;
    XMLTag* clrMap = hook ? hook->FindXMLClrMapTag() : nullptr;
    if (GetOpenXMLColor(document, textStyle, nullptr, clrMap, &color, hook)) rectangle->SetTextColor_(color);
    return true;
}

void SetupTableCellBackgroundColor(QuilletRectangle* rectangle, XMLTag* tcPrTag, uint32_t rowIndex,
                                   uint32_t columnIndex, uint32_t rowCount, uint32_t columnCount,
                                   DML_21_1_3_tbl* parsedTable, DML_20_1_4_2_tblStyle* tableStyle,
                                   OpenXMLSetupShapeHelper* hook) {
    if (!rectangle) return;
    const TableReaderNames& names = tableReaderNames();
    OpenXMLDocument* document = hook ? hook->GetOpenXMLDocument() : nullptr;
    XMLTag* clrMap = hook ? hook->FindXMLClrMapTag() : nullptr;
    if (tcPrTag && tcPrTag->FindSubTag(names.noFill.get(), 0)) {
        rectangle->SetFillType_(0);
        return;
    }
    // The parsed cell is found by the tc it was made over, which the rectangle keeps.
    const DML_21_1_3_tcPr* tcPr = nullptr;
    if (parsedTable && rowIndex < parsedTable->m_pTrs.size()) {
        for (const Ref<DML_21_1_3_tc>& tc : parsedTable->m_pTrs[rowIndex]->m_pTcs) {
            if (tc->m_pXMLTag == rectangle->m_pXMLShapeTag) tcPr = tc->m_tcPr.get();
        }
    }
    uint32_t color = kNoThemeColor;
    const DML_20_1_8_solidFill* cellFill = tcPr ? tcPr->m_solidFill.get() : nullptr;
    const DML_21_1_3_tblPr* tblPr = parsedTable ? parsedTable->m_tblPr.get() : nullptr;
    const DML_20_1_8_solidFill* tableFill = tblPr ? tblPr->m_solidFill.get() : nullptr;
    if (cellFill || tableFill) {
        const XMLTag* fill = (cellFill ? cellFill : tableFill)->m_pXMLTag;
        if (DoGetSolidFillColor(document, fill, nullptr, clrMap, &color, hook)) rectangle->SetFillColor_(color);
        return;
    }
    if (!tableStyle) {
        rectangle->SetFillColor_(
            tableThemeCellColor(tableStyleFlags(parsedTable), rowIndex, columnIndex, rowCount, columnCount, hook));
        return;
    }
    DML_20_1_4_2_bandBase* part =
        tableStylePartForCell(tableStyle, parsedTable, rowIndex, columnIndex, rowCount, columnCount);
    if (!DoSetupTableCellBackgroundColor(rectangle, part, parsedTable, tableStyle, hook))
        DoSetupTableCellBackgroundColor(rectangle, tableStyle->m_wholeTbl.get(), parsedTable, tableStyle, hook);
}

bool DoSetupTableCellBackgroundColor(QuilletRectangle* rectangle, DML_20_1_4_2_bandBase* stylePart,
                                     DML_21_1_3_tbl* /*parsedTable*/, DML_20_1_4_2_tblStyle* /*tableStyle*/,
                                     OpenXMLSetupShapeHelper* hook) {
    const DML_20_1_4_2_tcStyle* cellStyle = stylePart ? stylePart->m_tcStyle.get() : nullptr;
    const DML_20_1_4_2_fill* fill = cellStyle ? cellStyle->m_fill.get() : nullptr;
    if (!rectangle || !fill) return false;
    if (!fill->m_pFillStyles.empty()) {
        OpenXMLDocument* document = hook ? hook->GetOpenXMLDocument() : nullptr;
        XMLTag* clrMap = hook ? hook->FindXMLClrMapTag() : nullptr;
        uint32_t color = kNoThemeColor;
        if (DoGetSolidFillColor(document, fill->m_pFillStyles.front()->m_pXMLTag, nullptr, clrMap, &color, hook))
            rectangle->SetFillColor_(color);
    }
    return true;
}

namespace {

enum TableCellEdgeSide { kEdgeLeft, kEdgeRight, kEdgeTop, kEdgeBottom };

// The line (an a:ln) the table's style gives one edge of a cell: of the cell's own style part,
// else of the whole table's, the outer line on an edge of the table and the inside line between
// cells. None where neither part rules that edge.
const XMLTag* tableStyleEdgeLine(TableCellEdgeSide side, const TableCellPosition& at, DML_21_1_3_tbl* parsedTable,
                                 DML_20_1_4_2_tblStyle* tableStyle) {
    if (!tableStyle) return nullptr;
    for (DML_20_1_4_2_bandBase* part :
         {tableStylePartForCell(tableStyle, parsedTable, at.row, at.column, at.rowCount, at.columnCount),
          static_cast<DML_20_1_4_2_bandBase*>(tableStyle->m_wholeTbl.get())}) {
        const DML_20_1_4_2_tcStyle* cellStyle = part ? part->m_tcStyle.get() : nullptr;
        const DML_20_1_4_2_tcBdr* borders = cellStyle ? cellStyle->m_tcBdr.get() : nullptr;
        if (!borders) continue;
        const DML_20_1_4_2_insideBase* edge = nullptr;
        switch (side) {
            case kEdgeLeft:
                edge = at.column == 0 ? static_cast<DML_20_1_4_2_insideBase*>(borders->m_left.get())
                                      : borders->m_insideV.get();
                break;
            case kEdgeRight:
                edge = at.column + 1 == at.columnCount ? static_cast<DML_20_1_4_2_insideBase*>(borders->m_right.get())
                                                       : borders->m_insideV.get();
                break;
            case kEdgeTop:
                edge = at.row == 0 ? static_cast<DML_20_1_4_2_insideBase*>(borders->m_top.get())
                                   : borders->m_insideH.get();
                break;
            case kEdgeBottom:
                edge = at.row + 1 == at.rowCount ? static_cast<DML_20_1_4_2_insideBase*>(borders->m_bottom.get())
                                                 : borders->m_insideH.get();
                break;
        }
        if (edge && edge->m_ln && edge->m_ln->m_pXMLTag) return edge->m_ln->m_pXMLTag;
    }
    return nullptr;
}

// An edge's line: a:noFill (how writers say "no border" while still listing every edge) draws
// none; a solid fill its colour; a cell's own line without a fill the default line colour, a
// style's none.
TessaryCellEdge tableCellEdgeOfLine(const XMLTag* line, bool own, const TessaryLineStyle* defaults,
                                    OpenXMLSetupShapeHelper* hook) {
    TessaryCellEdge edge;
    const TableReaderNames& names = tableReaderNames();
    if (!line || line->FindSubTag(names.noFill.get(), 0)) return edge;
    const XMLTag* fill = line->FindSubTag(names.solidFill.get(), 0);
    if (!fill && !own) return edge;
    edge.drawn = true;
    edge.color = defaults->GetColor_();
    OpenXMLDocument* document = hook ? hook->GetOpenXMLDocument() : nullptr;
    XMLTag* clrMap = hook ? hook->FindXMLClrMapTag() : nullptr;
    uint32_t color = kNoThemeColor;
    if (fill && DoGetSolidFillColor(document, fill, nullptr, clrMap, &color, hook)) edge.color = color;
    const double defaultWidth = defaults->GetThickness();
    const double width = tableEmuInches(line, names.w.get()) * 72;
    edge.width = width > 0 && std::isfinite(width) ? width : defaultWidth;
    if (const XMLTag* dash = line->FindSubTag(names.prstDash.get(), 0)) {
        const Ref<String> val = dash->GetUnquotedAttributeValue(names.val.get());
        edge.dash = OpenXMLHelper::LineStyleFromPrstDash(val.get());
    }
    return edge;
}

}  // namespace

// Each edge of the cell is ruled on its own: the cell's own line for it (a:lnL, a:lnR, a:lnT,
// a:lnB) where it states one, else its table style's, else none. The cell keeps the four; its rectangle draws no
// outline, which could only be one line round all four sides.
void SetupTableCellBorders(QuilletRectangle* rectangle, uint32_t rowIndex, uint32_t columnIndex, uint32_t rowCount,
                           uint32_t columnCount, DML_21_1_3_tbl* parsedTable, DML_20_1_4_2_tblStyle* tableStyle,
                           OpenXMLSetupShapeHelper* hook) {
    if (!rectangle || !parsedTable || rowIndex >= parsedTable->m_pTrs.size()) return;
    auto* cell = dynamic_cast<TessaryCell*>(rectangle->m_pParent);
    if (!cell) return;
    const XMLTag* tcPr = nullptr;
    for (const Ref<DML_21_1_3_tc>& tc : parsedTable->m_pTrs[rowIndex]->m_pTcs) {
        if (tc->m_pXMLTag == rectangle->m_pXMLShapeTag && tc->m_tcPr) tcPr = tc->m_tcPr->m_pXMLTag;
    }
    static constexpr const char16_t* kOwnEdges[] = {u"a:lnL", u"a:lnR", u"a:lnT", u"a:lnB"};
    const TableCellPosition at{rowIndex, columnIndex, rowCount, columnCount};
    std::array<TessaryCellEdge, 4> edges;
    for (size_t side = 0; side < edges.size(); ++side) {
        const XMLTag* own = tcPr ? OpenXMLHelper::findDrawingChildNamed(tcPr, kOwnEdges[side]) : nullptr;
        const XMLTag* line = own ? own : tableStyleEdgeLine(TableCellEdgeSide(side), at, parsedTable, tableStyle);
        edges[side] = tableCellEdgeOfLine(line, own != nullptr, rectangle->GetLineStyle(), hook);
    }
    cell->m_edges = edges;
    rectangle->SetHasLine_(false);
}

const char16_t* GetCellBorderTagName(uint32_t rowIndex, uint32_t columnIndex, uint32_t rowCount, uint32_t columnCount) {
    if (rowIndex == 0) return u"a:lnT";
    if (rowIndex + 1 == rowCount) return u"a:lnB";
    if (columnIndex == 0) return u"a:lnL";
    if (columnIndex + 1 == columnCount) return u"a:lnR";
    return nullptr;
}

}  // namespace tsr::OpenXMLReaderWriter
