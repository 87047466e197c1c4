// Rows inserted into and deleted from a worksheet part, with the references to them in the
// formulas of every worksheet part and in the calculation chain. References are found with the
// formula tokens: only relative references are reference tokens, so "$A$1" is never moved, and a
// function name such as LOG10 reads as a reference and is moved like one.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/containers/XMLTag.h"
#include "engine/formats/xlsx/XLSXCell.h"
#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/formats/xlsx/XLSXFormulaToken.h"
#include "engine/formats/xlsx/XLSXHelper.h"
#include "engine/formats/xlsx/XLSXHelper_WriteTags.h"
#include "engine/formats/xlsx/XLSXWorkbook.h"
#include "engine/foundation/RirizoReruzu_Compare.h"

namespace tsr {

namespace {

using XLSXHelper::kNoIndex;

// The cell a reference text names, read strictly: a text that is no reference of a cell of the
// sheet ("#REF!", "A0", a column past XFD) names none and is passed over, never placed at a
// position the parser happened to leave behind.
bool xlsxRowsReferencePosition(const String* reference, uint32_t* column, uint32_t* row) {
    return reference && XLSXHelper::CellPositionFromRef(reference->view(), row, column);
}

// A rectangle of cells, inclusive; 0xFFFFFFFF as a last index reaches to the end.
struct XLSXRowsArea {
    uint32_t firstColumn, firstRow, lastColumn, lastRow;

    bool HoldsPosition(uint32_t column, uint32_t row) const {
        return firstColumn <= column && column <= lastColumn && firstRow <= row && row <= lastRow;
    }
    // Whether the text is a reference of a cell inside the rectangle.
    bool Holds(const String* reference) const {
        uint32_t column = 0, row = 0;
        return xlsxRowsReferencePosition(reference, &column, &row) && HoldsPosition(column, row);
    }
};

// The position moved by the deltas, false when it would leave the sheet.
bool xlsxRowsMovedPosition(uint32_t* column, uint32_t* row, int32_t columnDelta, int32_t rowDelta) {
    const int64_t newColumn = int64_t(*column) + columnDelta;
    const int64_t newRow = int64_t(*row) + rowDelta;
    if (newColumn < 0 || newColumn >= XLSXHelper::kMaxColumnCount || newRow < 0 || newRow >= XLSXHelper::kMaxRowCount)
        return false;
    *column = uint32_t(newColumn);
    *row = uint32_t(newRow);
    return true;
}

XLSXFormulaToken* xlsxRowsTokenAt(MutableArray* tokens, uint32_t index) {
    return static_cast<XLSXFormulaToken*>(tokens->objectAtIndex(index));
}

// The sheet a reference token is qualified with ("Data" of Data!A3), or null when it stands on
// its own: one of the first two tokens, or not behind a sheet separator.
String* xlsxRowsTokenQualifier(MutableArray* tokens, uint32_t index) {
    if (index < 2 || xlsxRowsTokenAt(tokens, index - 1)->GetType() != XLSXFormulaToken::kTokenSheetSeparator)
        return nullptr;
    return xlsxRowsTokenAt(tokens, index - 2)->GetString();
}

// Calls the visitor with every cell wrapper of the part, rows and cells in order.
void xlsxRowsForEachCell(XLSXWorksheet* worksheet, const std::function<void(XLSXCell*)>& visit) {
    for (const auto& rowObject : *worksheet->GetXLSXRows()) {
        for (const auto& cellObject : *static_cast<XLSXRow*>(rowObject.get())->GetXLSXCells())
            visit(static_cast<XLSXCell*>(cellObject.get()));
    }
}

// Calls the visitor with every reference token of the part's formulas that names a cell of the
// sheet called name: unqualified ones too when the part is that sheet, only qualified ones
// otherwise. The visitor may replace the token it is given.
void xlsxRowsForEachReferenceTo(XLSXWorksheet* worksheet, const String* name, bool ownSheet,
                                const std::function<void(XLSXCell*, uint32_t, XLSXFormulaToken*)>& visit) {
    xlsxRowsForEachCell(worksheet, [&](XLSXCell* cell) {
        MutableArray* tokens = cell->GetFormulaTokens();
        for (uint32_t i = 0; i < tokens->count(); ++i) {
            XLSXFormulaToken* token = xlsxRowsTokenAt(tokens, i);
            if (token->GetType() != XLSXFormulaToken::kTokenReference) continue;
            String* qualifier = xlsxRowsTokenQualifier(tokens, i);
            const bool named = qualifier ? RirizoReruzu::MatchString(qualifier, name) : ownSheet;
            if (named) visit(cell, i, token);
        }
    });
}

// Moves the references to the area that the part's formulas hold for the sheet called name.
void xlsxRowsMoveTokens(XLSXWorksheet* worksheet, const String* name, bool ownSheet, const XLSXRowsArea& area,
                        int32_t columnDelta, int32_t rowDelta) {
    xlsxRowsForEachReferenceTo(worksheet, name, ownSheet, [&](XLSXCell* cell, uint32_t index, XLSXFormulaToken* token) {
        if (Ref<String> moved =
                XLSXWorksheet::MoveReferenceToRange(token->GetString(), area.firstColumn, area.firstRow,
                                                    area.lastColumn, area.lastRow, columnDelta, rowDelta))
            cell->ReplaceFormulaToken(index, moved.get());
    });
}

// Turns the references into the area that the part's formulas hold for the sheet called name
// into "#REF!", and the value of every cell that had one into that error.
void xlsxRowsTokensToRefError(XLSXWorksheet* worksheet, const String* name, bool ownSheet, const XLSXRowsArea& area) {
    const Ref<String> error = String::literal(u"#REF!");
    xlsxRowsForEachReferenceTo(worksheet, name, ownSheet, [&](XLSXCell* cell, uint32_t index, XLSXFormulaToken* token) {
        if (!area.Holds(token->GetString())) return;
        cell->ReplaceFormulaToken(index, error.get());
        cell->SetErrorValue(error.get());
    });
}

// Calls the visitor with every worksheet part of the workbook but this one.
void xlsxRowsForEachOtherWorksheet(XLSXWorksheet* worksheet, const std::function<void(XLSXWorksheet*)>& visit) {
    XLSXWorkbook* workbook = worksheet->m_pXLSXWorkbook;
    for (uint32_t i = 0; workbook && i < workbook->GetWorksheetCount(); ++i) {
        XLSXWorksheet* other = workbook->GetWorksheet(i);
        if (other != worksheet) visit(other);
    }
}

// Calls the visitor with every c child of the calculation chain that belongs to the sheet
// numbered sheetNumber (one-based), with its index in the root. An entry takes the sheet of its
// own i, else that of the entry before it. The visitor answers whether it removed the entry.
void xlsxRowsForEachCalcChainEntry(XLSXWorksheet* worksheet, const std::function<bool(XMLTag*, XMLTag*)>& visit,
                                   bool carrySheetAfterRemoval) {
    XLSXWorkbook* workbook = worksheet->m_pXLSXWorkbook;
    XLSXDocument* package = workbook ? workbook->m_pXLSXDocument : nullptr;
    XMLDocument* chain = package ? package->GetCalcChainXMLDocument() : nullptr;
    XMLTag* root = chain ? chain->GetRootTag() : nullptr;
    const int32_t position = workbook ? workbook->FindWorksheetIndex(worksheet) : -1;
    if (!root || position < 0) return;
    const uint32_t sheetNumber = uint32_t(position) + 1;
    const Ref<String> prefix = root->GetNamespace();
    const Ref<String> entryName = String::literal(u"c");
    const Ref<String> sheetName = String::literal(u"i");
    uint32_t current = 0;
    bool removedBefore = false;
    for (uint32_t index = 0; index < root->GetSubTagCount();) {
        XMLTag* entry = root->GetSubTag(index);
        if (!entry->MatchFullName(prefix.get(), entryName.get())) {
            ++index;
            continue;
        }
        const Ref<String> sheetText = entry->GetUnquotedAttributeValue(sheetName.get());
        if (sheetText) {
            // An i that is no number belongs to no sheet, rather than to one it wraps round to.
            if (!XLSXHelper::ParseUnsignedAttribute(sheetText.get(), &current)) current = 0;
        }
        const bool removed = current == sheetNumber && visit(root, entry);
        if (removed) {
            removedBefore = true;
            continue;
        }
        // The entry after a removed one held its sheet through the removed one's i.
        if (carrySheetAfterRemoval && removedBefore && !sheetText)
            entry->SetAttribute(sheetName.get(), String::fromUTF8(std::to_string(current)).get());
        removedBefore = false;
        ++index;
    }
}

}  // namespace

Ref<String> XLSXWorksheet::MoveReferenceToRange(const String* reference, uint32_t firstColumn, uint32_t firstRow,
                                                uint32_t lastColumn, uint32_t lastRow, int32_t columnDelta,
                                                int32_t rowDelta) {
    uint32_t column = 0, row = 0;
    if (!xlsxRowsReferencePosition(reference, &column, &row) ||
        !XLSXRowsArea{firstColumn, firstRow, lastColumn, lastRow}.HoldsPosition(column, row) ||
        !xlsxRowsMovedPosition(&column, &row, columnDelta, rowDelta))
        return nullptr;
    std::u16string text;
    XLSXHelper::AppendCellReferenceText(text, row, column);
    return MutableString::create(std::u16string_view(text));
}

namespace {

// Moves the r of every cell of the part inside the area by the deltas.
void xlsxRowsMoveCellNumbers(XLSXWorksheet* worksheet, const XLSXRowsArea& area, int32_t columnDelta,
                             int32_t rowDelta) {
    const Ref<String> referenceName = String::literal(u"r");
    std::u16string quoted;  // one buffer for every cell's new value
    xlsxRowsForEachCell(worksheet, [&](XLSXCell* cell) {
        XMLTag* tag = cell->GetXMLCellTag();
        XMLAttribute* attribute = tag ? tag->FindAttribute(referenceName.get(), nullptr) : nullptr;
        if (!attribute) return;
        // The r of every cell of the part is read and most are written again, so it is read from
        // the attribute's own text and written as the quoted value SetAttribute would make, with
        // no string made on the way; a value with an entity in it is decoded the general way.
        const std::u16string_view held = attribute->UnquotedValueView();
        if (held.find(u'&') != std::u16string_view::npos) {
            const Ref<String> reference = tag->GetUnquotedAttributeValue(referenceName.get());
            Ref<String> moved = XLSXWorksheet::MoveReferenceToRange(
                reference.get(), area.firstColumn, area.firstRow, area.lastColumn, area.lastRow, columnDelta, rowDelta);
            if (moved && !RirizoReruzu::MatchString(moved.get(), reference.get())) {
                tag->SetAttribute(referenceName.get(), moved.get());
                cell->m_uiColIndex = XLSXCell::kNone;
            }
            return;
        }
        uint32_t column = 0, row = 0;
        if (!XLSXHelper::CellPositionFromRef(held, &row, &column) || !area.HoldsPosition(column, row) ||
            !xlsxRowsMovedPosition(&column, &row, columnDelta, rowDelta))
            return;
        quoted.assign(1, u'"');
        XLSXHelper::AppendCellReferenceText(quoted, row, column);
        if (std::u16string_view(quoted).substr(1) == held) return;
        quoted.push_back(u'"');
        attribute->SetValue_(MutableString::create(std::u16string_view(quoted)).get(), false, false);
        cell->m_uiColIndex = XLSXCell::kNone;
    });
}

// The rows first to end (exclusive) leave the part; references into them become "#REF!" and their
// calculation-chain entries go. Each part's rows and formulas are edited when it has them
// (EditRows), with the sheet's name as it is now.
void xlsxRowsRemoveLines(XLSXWorksheet* worksheet, uint32_t first, uint32_t end) {
    const Ref<String> name = worksheet->GetName();
    const XLSXRowsArea area{0, first, kNoIndex, end - 1};
    worksheet->EditRows([name, area, first, end](XLSXWorksheet* part) {
        part->DoDeleteRows(first, end);
        xlsxRowsTokensToRefError(part, name.get(), true, area);
    });
    xlsxRowsForEachOtherWorksheet(worksheet, [&](XLSXWorksheet* other) {
        other->EditRows([name, area](XLSXWorksheet* part) { xlsxRowsTokensToRefError(part, name.get(), false, area); });
    });
    worksheet->RemoveCalcChainReferences(0, first, kNoIndex, end - 1);
}

// The rows from first on move by delta, and every reference to them with them.
void xlsxRowsShiftLines(XLSXWorksheet* worksheet, uint32_t first, int32_t delta) {
    const Ref<String> name = worksheet->GetName();
    const XLSXRowsArea area{0, first, kNoIndex, kNoIndex};
    worksheet->EditRows([name, area, first, delta](XLSXWorksheet* part) {
        part->MoveRowIndexesFrom(first, delta);
        xlsxRowsMoveCellNumbers(part, area, 0, delta);
        xlsxRowsMoveTokens(part, name.get(), true, area, 0, delta);
        part->CalculateWorksheetDimensions();
    });
    xlsxRowsForEachOtherWorksheet(worksheet, [&](XLSXWorksheet* other) {
        other->EditRows(
            [name, area, delta](XLSXWorksheet* part) { xlsxRowsMoveTokens(part, name.get(), false, area, 0, delta); });
    });
    worksheet->MoveCalcChainReferences(0, first, kNoIndex, kNoIndex, 0, delta);
}

}  // namespace

bool XLSXWorksheet::InsertRows(uint32_t row, uint32_t count) {
    if (!sheetDataTagAsLoaded()) return false;
    if (row >= XLSXHelper::kMaxRowCount) return true;
    const uint32_t moved = std::min(count, XLSXHelper::kMaxRowCount - row);
    if (moved == 0) return true;
    // Rows pushed past the sheet's last row fall off it, as they do in the model.
    xlsxRowsRemoveLines(this, XLSXHelper::kMaxRowCount - moved, XLSXHelper::kMaxRowCount);
    xlsxRowsShiftLines(this, row, int32_t(moved));
    return true;
}

bool XLSXWorksheet::DeleteRows(uint32_t row, uint32_t count) {
    if (!sheetDataTagAsLoaded()) return false;
    if (row >= XLSXHelper::kMaxRowCount) return true;
    // A count reaching past the sheet deletes to its end; the row numbers never wrap.
    const uint32_t deleted = std::min(count, XLSXHelper::kMaxRowCount - row);
    if (deleted == 0) return true;
    xlsxRowsRemoveLines(this, row, row + deleted);
    xlsxRowsShiftLines(this, row + deleted, -int32_t(deleted));
    return true;
}

void XLSXWorksheet::MoveRowIndexesFrom(uint32_t row, int32_t delta) {
    for (const auto& object : *GetXLSXRows()) {
        auto* wrapper = static_cast<XLSXRow*>(object.get());
        const uint32_t index = wrapper->GetRowIndex();
        // A row whose r does not read is passed over.
        if (index == kNoIndex || index < row) continue;
        const int64_t moved = int64_t(index) + delta;
        if (moved >= 0 && moved < XLSXHelper::kMaxRowCount) wrapper->SetRowIndex(uint32_t(moved));
    }
}

void XLSXWorksheet::MoveReferencesToRange(uint32_t firstColumn, uint32_t firstRow, uint32_t lastColumn,
                                          uint32_t lastRow, int32_t columnDelta, int32_t rowDelta) {
    const XLSXRowsArea area{firstColumn, firstRow, lastColumn, lastRow};
    xlsxRowsMoveCellNumbers(this, area, columnDelta, rowDelta);
    const Ref<String> name = GetName();
    xlsxRowsMoveTokens(this, name.get(), true, area, columnDelta, rowDelta);
}

void XLSXWorksheet::MoveReferencesToWorksheetRange(uint32_t firstColumn, uint32_t firstRow, uint32_t lastColumn,
                                                   uint32_t lastRow, int32_t columnDelta, int32_t rowDelta) {
    const Ref<String> name = GetName();
    xlsxRowsForEachOtherWorksheet(this, [&](XLSXWorksheet* other) {
        xlsxRowsMoveTokens(other, name.get(), false, XLSXRowsArea{firstColumn, firstRow, lastColumn, lastRow},
                           columnDelta, rowDelta);
    });
}

void XLSXWorksheet::MoveCalcChainReferences(uint32_t firstColumn, uint32_t firstRow, uint32_t lastColumn,
                                            uint32_t lastRow, int32_t columnDelta, int32_t rowDelta) {
    const Ref<String> referenceName = String::literal(u"r");
    xlsxRowsForEachCalcChainEntry(
        this,
        [&](XMLTag*, XMLTag* entry) {
            const Ref<String> reference = entry->GetUnquotedAttributeValue(referenceName.get());
            if (Ref<String> moved = MoveReferenceToRange(reference.get(), firstColumn, firstRow, lastColumn, lastRow,
                                                         columnDelta, rowDelta))
                entry->SetAttribute(referenceName.get(), moved.get());
            return false;
        },
        false);
}

void XLSXWorksheet::DoDeleteRows(uint32_t firstRow, uint32_t endRow) {
    MutableArray* rows = GetXLSXRows();
    XMLTag* sheetData = GetSheetDataXMLTag(false);
    for (uint32_t i = rows->count(); i-- > 0;) {
        auto* wrapper = static_cast<XLSXRow*>(rows->objectAtIndex(i));
        const uint32_t index = wrapper->GetRowIndex();
        if (index == kNoIndex || index < firstRow || index >= endRow) continue;
        if (sheetData && wrapper->m_pXMLRowTag) sheetData->DeleteSubTag(wrapper->m_pXMLRowTag);
        wrapper->m_pXMLRowTag = nullptr;
        rows->removeObjectAtIndex(i);
        ++m_uiRowChanges;
    }
}

void XLSXWorksheet::ChangeReferencesToRefError(uint32_t firstColumn, uint32_t firstRow, uint32_t lastColumn,
                                               uint32_t lastRow) {
    const Ref<String> name = GetName();
    xlsxRowsTokensToRefError(this, name.get(), true, XLSXRowsArea{firstColumn, firstRow, lastColumn, lastRow});
}

void XLSXWorksheet::ChangeReferencesToWorksheetRangeToRefError(uint32_t firstColumn, uint32_t firstRow,
                                                               uint32_t lastColumn, uint32_t lastRow) {
    const Ref<String> name = GetName();
    xlsxRowsForEachOtherWorksheet(this, [&](XLSXWorksheet* other) {
        xlsxRowsTokensToRefError(other, name.get(), false, XLSXRowsArea{firstColumn, firstRow, lastColumn, lastRow});
    });
}

void XLSXWorksheet::RemoveCalcChainReferences(uint32_t firstColumn, uint32_t firstRow, uint32_t lastColumn,
                                              uint32_t lastRow) {
    const Ref<String> referenceName = String::literal(u"r");
    xlsxRowsForEachCalcChainEntry(
        this,
        [&](XMLTag* root, XMLTag* entry) {
            const Ref<String> reference = entry->GetUnquotedAttributeValue(referenceName.get());
            return XLSXRowsArea{firstColumn, firstRow, lastColumn, lastRow}.Holds(reference.get()) &&
                   root->DeleteSubTag(entry);
        },
        true);
}

}  // namespace tsr
