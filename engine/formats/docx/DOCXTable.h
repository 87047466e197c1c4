#pragma once
#include <vector>
// A table of a word-processing package ("w:tbl") with its grid, rows, cells and their property
// elements. The objects are built from the elements on first use and every edit changes the
// elements at once. Horizontal and vertical merges are not modelled: each "w:tc" is one cell.
//
// Glyph positions: a cell counts its content but at least 1, a row its cells plus 1 for the row
// end, a table its rows.
#include <cstdint>

#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/formats/docx/DOCXParagraphProperties.h"

namespace tsr {

class DOCXTable;
class DOCXTableCell;
class DOCXTableRow;
class SetTextPropertyParagraphIterator;

// The "w:tblW" of a new table.
class DOCXWidthProperty : public Object {
public:
    Ref<XMLTag> m_pXMLWidthTag;
    uint32_t m_uiWidth = 0;
    Ref<String> m_psWidthType;
};

class DOCXTableGrid : public Object {
public:
    explicit DOCXTableGrid(DOCXTable* table = nullptr);

    // Lists the "w:gridCol" children once.
    void SetupTableGrid();
    uint32_t GetColumnCount();
    // "w:w" of the column in twips; 0 when the column or its width is missing.
    int16_t GetColumnWidth(uint32_t index);
    // An existing column takes the width; the index just past the last makes a column; a larger
    // index does nothing.
    void SetColumnWidth(uint32_t index, int32_t twips);

    WeakRef<DOCXTable> m_pDOCXTable;
    Ref<XMLTag> m_pXMLTableGridTag;
    // None until listed.
    Ref<MutableArray> m_pXMLGridColTags;
};

class DOCXTableProperties : public DOCXDocumentObjectProperties {
public:
    explicit DOCXTableProperties(DOCXTable* table = nullptr);

    // Makes "w:tblPr" the table's first child when it has none.
    void SetupXMLPropertiesTag() override;

    Ref<XMLTag> m_pXMLStyleTag;
    Ref<XMLTag> m_pXMLLookTag;
    Ref<DOCXWidthProperty> m_pWidthProperty;
    Ref<String> m_psLook;
};

class DOCXTableRowProperties : public DOCXPropertiesBase {
public:
    explicit DOCXTableRowProperties(DOCXTableRow* row = nullptr);

    // The "w:val" of "w:cnfStyle", none without it.
    Ref<String> GetCnfStyle() const;
    // 1 automatic, 2 exact, 3 at least (also a "w:trHeight" without a rule).
    int32_t GetHeightType() const;
    // Inches; 0 without a height.
    double GetHeight() const;
    // A "w:tblHeader" whose "w:val" is not off ("0", "false", "off").
    bool IsHeader() const;

    WeakRef<DOCXTableRow> m_pDOCXTableRow;
};

class DOCXTableCellProperties : public DOCXPropertiesBase {
public:
    explicit DOCXTableCellProperties(DOCXTableCell* cell = nullptr);

    // The cell's own colour unless the cell's or its row's conditional bits select a block of
    // the table's style, whose colour then counts (none included).
    uint32_t GetBackgroundColor();
    uint32_t GetTableStyleCellColor(uint32_t bits, const String* styleId);
    void GetCellColorFromTableStyleProperties(const XMLTag* stylePr, uint32_t* color) const;
    // No colour (0xFFFFFF00) removes "w:shd"; another writes it, making "w:tcPr" first when the
    // cell has none so the colour is saved.
    void SetBackgroundColor(uint32_t color);
    Ref<String> GetCnfStyle() const;
    // Writes "w:tcMar" with the sides given (twips, top, left, bottom, right in that order; a
    // negative one is left out), making "w:tcPr" when the cell has none; nothing for none given.
    void SetCellMargins(const int32_t (&twips)[4]);

    WeakRef<DOCXTableCell> m_pDOCXTableCell;
    Ref<DOCXWidthProperty> m_pWidthProperty;
    Ref<XMLTag> m_pXMLShadingTag;
    uint32_t m_colBackground = 0xFFFFFF00u;
};

// A cell is a container of its own paragraphs, tables and content controls.
class DOCXTableCell : public DOCXDocumentObjectContainer {
public:
    explicit DOCXTableCell(DOCXTableRow* row = nullptr);

    // The main document of the cell's table.
    DOCXMainDocument* GetMainDocument() const override;
    DOCXDocumentObjectContainer* GetStoryContainer() const override;
    // Also takes the "tcPr" child as the cell's properties.
    bool SetupDocumentObject(XMLTag* child) override;
    DOCXTableCellProperties* GetTableCellProperties();
    void SetupTableCellProperties();
    uint32_t GetBackgroundColor();
    void SetBackgroundColor(uint32_t color);
    uint32_t GetGlyphLength() override;
    // Continues with the next cell of the row.
    DOCXParagraph* GetNextParagraphFromParent() override;

    DOCXTableRow* GetTableRow() const;
    // The table style regions the cell stands in (the bits of a "w:cnfStyle"), where the file
    // gives none: by its place in the table and what the table's "w:tblLook" turns on (first and
    // last row and column, the row and column bands of one row or column each); 0 without a
    // "w:tblLook".
    uint32_t GetPlacedRegionBits();
    // The regions the cell is in: its own and its row's "w:cnfStyle" (GetMarkedRegionBits, 0
    // without), else those of its place.
    uint32_t GetRegionBits();
    uint32_t GetMarkedRegionBits();
    // The "w:tcBorders" of the table style's regions the cell is in, the one that stands over the
    // others first (a corner, then a first or last row, a first or last column, a band), each
    // with whether its region is a row (its "bottom" is the line under the row).
    struct RegionBorders {
        const XMLTag* borders;
        bool row;
    };
    std::vector<RegionBorders> GetRegionBorders();

    Ref<DOCXTableCellProperties> m_pProperties;

private:
    WeakRef<DOCXTableRow> m_pDOCXTableRow;
};

class DOCXTableRow : public DOCXBaseChildObject {
public:
    explicit DOCXTableRow(DOCXTable* table = nullptr);

    DOCXMainDocument* GetMainDocument() const override;
    DOCXDocumentObjectContainer* GetStoryContainer() const override;
    Ref<String> GetNamespace() const override;
    DOCXTable* GetTable() const;
    // Lists the "tc" children once and takes "trPr" as the row's properties.
    void SetupTableRow();
    uint32_t GetCellCount();
    // None for an index past the end.
    DOCXTableCell* GetCell(uint32_t index);
    // Removes the cell and its element when it exists; true in every case.
    bool DeleteCell(uint32_t index);
    bool IterateParagraphs(ParagraphIterator* iterator);
    bool DoIterateParagraphs(ParagraphIterator* iterator, uint32_t start);
    uint32_t GetGlyphLength();
    // The first paragraph of the cells after the cell (all cells with none), then after the row.
    DOCXParagraph* GetNextParagraph(DOCXBaseChildObject* cell) override;

    Ref<DOCXTableRowProperties> m_pRowProperties;
    // None until listed.
    Ref<MutableArray> m_pCells;

private:
    WeakRef<DOCXTable> m_pDOCXTable;
};

class DOCXTable : public DOCXDocumentObject {
public:
    explicit DOCXTable(DOCXDocumentObjectContainer* container = nullptr);

    // Lists the rows and takes the grid once.
    void SetupTable();
    DOCXTableProperties* GetTableProperties();
    void SetupTableProperties();
    // The style named by "w:tblStyle", looked up once whether found or not; the bits are not
    // written, a table has no conditional formatting of its own.
    DOCXStyle* GetStyle(uint32_t* conditionalBits) override;
    uint32_t GetRowCount();
    // The grid's columns; 0 without a grid.
    uint32_t GetColumnCount();
    // None for an index past the end.
    DOCXTableRow* GetRow(uint32_t index);
    // A new row of as many cells as the grid has columns.
    DOCXTableRow* InsertRow(uint32_t index, bool addParagraph);
    // A new row of that many empty cells before the row at the index, at the end past the last.
    DOCXTableRow* DoInsertRow(uint32_t index, uint32_t cellCount, bool addParagraph);
    // Adds count grid columns and a cell to every row for each; a table without properties first
    // gets a width, a look and the grid style.
    bool InsertColumns(uint32_t firstColumn, uint32_t count, bool addParagraph);
    void InsertGridCol(uint32_t index, int32_t twips);
    void DeleteGridCol(uint32_t index);
    void SetGridCol(uint32_t index, int32_t twips);
    DOCXTableCell* InsertRowCell(uint32_t rowIndex, uint32_t cellIndex);
    // A new cell whose "w:tcPr" holds an automatic width, with an empty paragraph when asked.
    DOCXTableCell* InsertCellTag(DOCXTableRow* row, uint32_t cellIndex, bool addParagraph);
    // Removes the row and its element when it exists; true in every case.
    bool DeleteRow(uint32_t index);
    bool DeleteRows(uint32_t first, uint32_t count);
    // The row's answer; true when there is no such row too.
    bool DeleteCell(uint32_t rowIndex, uint32_t cellIndex);
    // The last paragraph of the last cell of the last row; none without rows or cells.
    DOCXDocumentObject* GetLastParagraph();
    bool IterateParagraphs(ParagraphIterator* iterator);
    bool DoIterateParagraphs(ParagraphIterator* iterator, uint32_t start);
    uint32_t GetGlyphLength() override;
    // The table's indentation in twips; 0 without one.
    int16_t GetLeftMargin(uint32_t index, int16_t defaultMargin) const override;
    int16_t GetRightMargin(int16_t defaultMargin) const override;
    void SetLeftMargin(int32_t twips);
    void SetRightMargin(int32_t twips);
    // The first paragraph of the rows after the row (all rows with none), then after the table.
    DOCXParagraph* GetNextParagraph(DOCXBaseChildObject* row) override;
    // Character formatting of [offset, offset + length) counted from the table's first position,
    // through the cells' paragraphs.
    void SetTextBold(uint32_t offset, uint32_t length, bool bold);
    void SetTextItalic(uint32_t offset, uint32_t length, bool italic);
    void SetTextUnderline(uint32_t offset, uint32_t length, bool underline);
    void SetTextStrikethrough(uint32_t offset, uint32_t length, bool strikethrough);
    void SetTextColor(uint32_t offset, uint32_t length, const String* color);
    void SetTextHighlightColor(uint32_t offset, uint32_t length, const String* color);
    void SetTextFontSize(uint32_t offset, uint32_t length, double points);
    void SetTextFontName(uint32_t offset, uint32_t length, const String* name);
    // Aims the walker at [offset, offset + length) and walks the cells' paragraphs with it.
    void ApplyTextProperty(SetTextPropertyParagraphIterator* iterator, uint32_t offset, uint32_t length);
    // A typed, non-automatic table width follows the grid: "dxa" and the sum of the columns.
    void SyncTableWidth();

    Ref<DOCXTableProperties> m_pTableProperties_;
    Ref<DOCXTableGrid> m_pTableGrid;
    // None until listed.
    Ref<MutableArray> m_pRows;
    bool m_bWidthsArePercentage = false;

private:
    // A grid over a new "w:tblGrid" placed second in the table.
    void makeTableGrid();
};

}  // namespace tsr
