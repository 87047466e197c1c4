#pragma once
// The companions of a workbook read from (or saved as) a SpreadsheetML package: the workbook's
// modifier holds the package, each worksheet's low-level sheet the worksheet part that mirrors
// it. While the workbook is open they repeat its sheet operations, row insertions and deletions,
// merges, frozen panes and some cell formatting in that package, so that it stays in step with
// the model. Every save writes a new package from the model and detaches them first, so nothing
// they change reaches a saved file. Cell formats are edits of the part's rows (see
// XLSXWorksheet::EditRows): while a read part's rows are still only in the package they wait
// until something asks for those rows (or the package itself is saved), so a book opened,
// formatted and saved never walks its cells twice; until then the styles part lacks the entries
// they will add. Cell values, columns, number formats, colours, font names and sizes,
// strikethrough and default row and column formats are not carried.
#include <cstdint>

#include "engine/spreadsheet/SpreadsheetModifier.h"

namespace tsr {

class XLSXDocument;
class XLSXWorksheet;

class XLSXSpreadsheetModifier : public SpreadsheetModifier {
public:
    explicit XLSXSpreadsheetModifier(Workbook* workbook);
    ~XLSXSpreadsheetModifier() override;

    // A low-level sheet for the worksheet, holding a new worksheet part appended after all others
    // (none without a package).
    Ref<LowLevelWorksheet> CreateEmptyWorksheet(Worksheet* worksheet) override;
    // From the cellStyleXfs entry of the read package's styles part.
    Ref<CellFormat> GetNamedCellStyleFormat(const String* name, int32_t builtIn) override;
    Ref<String> GetNormalCellStyleName() override;
    // False without a package. The model's target of a move counts positions before the sheet
    // left its place.
    bool DeleteWorksheet(uint32_t index) override;
    bool MoveWorksheet(uint32_t from, uint32_t to) override;
    bool SelectWorksheet(uint32_t index) override;

    // The package read or last saved with the workbook; null for none.
    Ref<XLSXDocument> m_pXLSXDocument_;
};

class LowLevelXLSXWorksheet : public LowLevelWorksheet {
public:
    LowLevelXLSXWorksheet(SpreadsheetModifier* modifier, Worksheet* worksheet);
    ~LowLevelXLSXWorksheet() override;

    // The border style code of the styles part for a border type of the model (none above 13).
    static uint32_t XLSXBorderStyleFromBorderType(int32_t type);

    // Each changes nothing while the sheet has no worksheet part.
    void SetName(const String* name) override;
    void InsertRows(uint32_t firstRow, uint32_t count) override;
    void DeleteRows(uint32_t firstRow, uint32_t count) override;
    // Borders (17 to 20), alignments (21, 22), bold, italic, underline (27 to 29) and wrap (33);
    // the value is a 32-bit integer for the borders and alignments, one signed byte for the rest.
    // Every other property leaves the package as it is.
    void SetCellFormat(uint32_t column, uint32_t row, int32_t property, const void* value) override;
    // The same for every cell of the rectangle the model holds, as one edit.
    void SetRangeFormat(uint32_t firstColumn, uint32_t firstRow, uint32_t lastColumn, uint32_t lastRow,
                        int32_t property, const void* value) override;
    void UnfreezePane() override;
    void FreezePane(uint32_t splitColumn, uint32_t splitRow, uint32_t startColumn, uint32_t startRow) override;
    void MergeCells(uint32_t column, uint32_t row, uint32_t mergeColumns, uint32_t mergeRows) override;
    // The part's merges are written again from the model's, but for the one at the position.
    void UnMergeCell(uint32_t column, uint32_t row) override;

    Ref<XLSXWorksheet> m_pXLSXWorksheet;
};

}  // namespace tsr
