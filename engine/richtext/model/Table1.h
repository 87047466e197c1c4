#pragma once
// Tables: a table holds rows, a row holds cells, a cell holds paragraphs and tables. Each row
// ends in its row mark, one glyph and one DOC character.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/richtext/model/DocumentObject1.h"

namespace tsr {

class CharacterStyle;
class NamedStyle;
class DOCXTableRow;
class DocSerializeHelper;
class String;
class TableRow1;
class MarginInfo;
class TableCell1;

// One grid column of a table: its stored width, before the display scaling.
struct TableColumnInfo {
    int16_t m_twipsWidth = 0;
};

// A column range of a table, handed to the editor to select after a column is made again.
class TableColumnSelection : public Object {
public:
    TableColumnSelection(Table1* table, uint32_t start, uint32_t end)
        : m_pTable(table), m_uiColumnStart(start), m_uiColumnEnd(end) {}

    WeakRef<Table1> m_pTable;
    uint32_t m_uiColumnStart = 0;
    uint32_t m_uiColumnEnd = 0;
};

class Table1 : public DocumentObject1 {
public:
    // The file formats' limit on a row's cells, and so on the grid columns a layout makes.
    static constexpr uint32_t kMaxGridColumns = 63;
    // The stored width of a grid column past the end of the grid.
    static constexpr int16_t kDefaultColumnTwips = 1440;

    Table1() = default;

    // The new row is owned by the table; an index out of range appends.
    TableRow1* NewRow(uint32_t index);
    uint32_t GetRowCount() { return GetObjectCount(); }
    TableRow1* GetRow(uint32_t index);
    Ref<BaseChildObject1> copyObject() override { return make<Table1>(); }
    Ref<BaseChildObject1> newPlaceholderImpl() override;
    // The base copy, then the grid, the layout-time flag, the fixed layout and the indent: a
    // deleted table's undo builds the table again from its copy, grid and place included. The
    // scaling starts at 1.0.
    void Copy_(BaseChildObject1* target, const CopyParams* params) override;

    // --- grid queries
    // Lays the table out at 8 inches first when the grid is empty.
    uint32_t GetColumnCount();
    uint32_t GetGridColumnCount() const { return static_cast<uint32_t>(m_pColumnInfo.size()); }
    // The widest row, in grid columns (sum of spans).
    uint32_t GetMaxColumnCount();
    // 0xFFFFFFFF when no row holds the offset.
    uint32_t GetRowIndexFromOffset(uint32_t glyphOffset);
    // The top cell of a vertical merge covering the column; none for a row index past the rows
    // (0xFFFFFFFF from GetRowIndexFromOffset included) or a row without a cell there.
    TableCell1* GetCell(uint32_t rowIndex, uint32_t column);
    bool AllCellsFixedWidth();
    double GetMaxWidth() const { return m_luMaxTableWidth; }
    double GetDisplayColumnScaling() const { return m_dDisplayColumnScaling; }

    // --- column widths
    // Twips; 1440 past the end of the grid; scaled: the displayed width.
    int16_t GetColumnWidthTWIPSEx(uint32_t column, bool scaled);
    int16_t GetColumnWidthTWIPS(uint32_t column) { return GetColumnWidthTWIPSEx(column, true); }
    double GetColumnWidthEx(uint32_t column, bool scaled) { return GetColumnWidthTWIPSEx(column, scaled) / 1440.0; }
    // The displayed width in inches.
    double GetColumnWidth(uint32_t column) { return GetColumnWidthEx(column, true); }
    // Undoable: the displayed width given in inches; the scaling is then baked into the grid and
    // every cell whose width changes records its own step.
    void SetColumnWidth(uint32_t column, double inches);
    void DoSetColumnWidth(uint32_t column, int16_t displayedTwips) {
        DoSetColumnWidthEx(column, displayedTwips, false);
    }
    // allCells: every cell covering the column takes the width of its columns, not only those
    // with a width of their own.
    void DoSetColumnWidthEx(uint32_t column, int16_t displayedTwips, bool allCells);
    // The model's grid alone (readers and new tables); past the end the grid grows with empty
    // entries.
    void SetColumnWidth_(uint32_t column, int32_t twips);
    void ClearColumnInfo() { m_pColumnInfo.clear(); }
    // With true the widths are starting values that the first layout replaces.
    void SetColumnWidthsWhenLayingOut(bool flag) { m_bSetColumnWidthsWhenLayingOut = flag; }
    bool GetColumnWidthsWhenLayingOut() const { return m_bSetColumnWidthsWhenLayingOut; }
    // Makes the scaling part of the stored widths and gives every cell the width of its columns.
    // recordCellWidths: a cell whose width changes goes through the undoable setter; otherwise
    // through DoSetWidth, which records nothing (a layout is no edit of the user's).
    void SyncCellWidthsWithGridCols(bool recordCellWidths);

    // --- layout
    void LayoutTable(double maxWidthInches);
    void LowLevelLayoutTable();
    // Rebuilds a grid that is short, has empty columns or was never laid out, then scales the
    // grid to the maximum width.
    void DoLayoutTable(bool sync);

    // --- rows and columns
    TableRow1* CreateRow(uint32_t index);
    TableRow1* DoCreateRow(uint32_t index);
    TableRow1* DoCreateRow_(uint32_t index, uint32_t cellCount);
    TableRow1* HighLevelCreateRow(uint32_t index, uint32_t cellCount);
    void SetupNewRow(TableRow1* row, TableRow1* modelRow);
    void LowLevelCreateRowFixup(TableRow1* row, Ref<Object> docxRow);
    void DeleteRow(uint32_t index);
    void DoDeleteRow(uint32_t index);
    void CreateColumn(uint32_t column);
    void DoCreateColumn(uint32_t column);
    void DeleteColumn(uint32_t column);
    void DoDeleteColumn(uint32_t column);

    // The table, or the nearest one around the node, whose cells are being emptied because it
    // goes whole; none when no table around it does.
    static Table1* GoingWholeAround(BaseChildObject1* node);

    bool m_bSetColumnWidthsWhenLayingOut = false;
    // Set for a table its file lays out at fixed widths (a .docx "w:tblLayout" of type "fixed"):
    // where its cells all have widths, they stand even where its column is narrower.
    bool m_bFixedLayout = false;
    // Set for a .docx table whose grid gives every column's width and whose own width is no share
    // of its column: it keeps the grid's widths, wider or narrower than its column, where not all
    // its cells have widths, and its cells' where they all do and reach past the column, as
    // LibreOffice lays such files out.
    bool m_bKeepsGridWidths = false;
    // The share of its column the table's file makes its width (a .docx "w:tblW" of type "pct",
    // at most the whole column), its columns widened or narrowed in proportion to fill it, fixed
    // widths too, as LibreOffice lays such files out; 0 for a table whose file gives none.
    double m_dWidthShare = 0.0;
    // The width in twips the table's file gives it (a .docx "w:tblW" of type "dxa" over a grid that
    // gives every column), its columns widened or narrowed in proportion to fill it, past the
    // margin too, as LibreOffice lays such files out; 0 for a table whose file gives none.
    int32_t m_iWidthTwips = 0;
    // Twips from the left edge of the text the table stands in to the table: where the first
    // cell's text starts, or, where the indent places the edge, the table's left edge (files of
    // the newer layout mode measure it so). Negative pulls the table into the margin.
    int32_t m_iIndentTwips = 0;
    bool m_bIndentPlacesEdge = false;
    // Twips of the left margin the table gives its cells where they give none (a .docx
    // "w:tblCellMar"): where the indent places the first cell's text, the row stands out to the
    // left of it by this margin whatever that cell's own, as LibreOffice lays such files out;
    // negative where the table keeps no margin apart from its cells' (the first cell's counts).
    int32_t m_iCellLeftMarginTwips = -1;
    // Where a table narrower than the text it stands in is placed across it: at its indent
    // (kStart), centred, or against the far edge, the indent left aside for the last two, as a
    // .docx table's "w:jc" says, or a floating table's side ("w:tblpPr" placing it at the
    // column's centre or right), which LibreOffice sets the same way; a floating table at the far
    // edge stands its distance from the text short of it.
    enum class Placement : uint8_t { kStart, kCentre, kEnd };
    Placement m_ePlacement = Placement::kStart;
    int32_t m_iFloatDistanceTwips = 0;
    // Set while the cells are emptied for the table to go whole (the deletion, and its redo):
    // what the cells hold goes with the table, so a field there goes whole, however it would
    // answer alone. The table's own undo builds it again with empty cells.
    bool m_bGoingWhole = false;
    double m_dDisplayColumnScaling = 1.0;
    std::vector<TableColumnInfo> m_pColumnInfo;
    double m_luMaxTableWidth = 0.0;
    // The named table style the table is in, where the file it was read from names one. Not
    // kept alive: the document's style sheet holds it.
    WeakRef<NamedStyle> m_pNamedStyle;
};

// Marks the table as going whole for the scope's life; a null table marks nothing.
class TableGoingWholeScope {
public:
    explicit TableGoingWholeScope(Table1* table);
    ~TableGoingWholeScope();
    TableGoingWholeScope(const TableGoingWholeScope&) = delete;
    TableGoingWholeScope& operator=(const TableGoingWholeScope&) = delete;

private:
    Ref<Table1> m_pTable;
    bool m_bWas = false;
};

class TableRow1 : public BaseChildObject1 {
public:
    TableRow1();
    ~TableRow1() override;

    Table1* GetTable() const;

    // --- height, in inches; exact, or a minimum
    bool GetHeightSpecified() const { return m_bHeightSpecified; }
    double GetHeight() const { return m_height; }
    bool GetHeightExact() const { return m_bHeightExact; }
    void SetHeight(double height, bool exact);
    // Only a specified height is cleared (and recorded).
    void UnspecifyHeight();
    void DoSetHeight(bool specified, double height, bool exact);
    void DoUnspecifyHeight() { DoSetHeight(false, 0.0, false); }
    void SetHeight_(bool specified, double height, bool exact);

    // --- cells and the grid columns they cover
    uint32_t GetColumnCount();
    TableCell1* GetCell(uint32_t column);
    // -1 when no cell covers the column.
    int32_t GetCellIndex(uint32_t column);
    TableCell1* GetCellAt(uint32_t index);
    void SyncFirstCols();

    // The new cell, with the paragraph every cell has, is owned by the row. Model only.
    TableCell1* NewCell(uint32_t index);
    TableCell1* CreateCell(uint32_t index);
    TableCell1* DoCreateCell(uint32_t index);
    Ref<Object> LowLevelCreateCell(uint32_t index);
    void LowLevelCreateCellFixup(TableCell1* cell, Ref<Object> docxCell);
    void DeleteCell(uint32_t index);
    void DoDeleteCell(uint32_t index);
    void LowLevelDeleteCell(uint32_t index);
    // A DOC row definition loses its widths when a cell comes or goes: written again per cell.
    void LowLevelCellWidthsFixup();
    // One undo step; the split cell, with its content, ends up the last of the count.
    void SplitCells(uint32_t index, uint32_t count);
    void DoSplitCells(uint32_t index, uint32_t count);
    // One undo step; the first cell keeps its content and takes the width of all of them.
    void MergeCells(uint32_t first, uint32_t count);
    void DoMergeCells(uint32_t first, uint32_t count);

    // --- formatting of every cell, one undo step each
    void SetTextCharacterStyle(CharacterStyle* style);
    void SetTextBold(bool bold);
    void SetTextItalic(bool italic);
    void SetTextUnderline(bool underline);
    void SetTextStrikethrough(bool strikethrough);
    void SetTextColor(uint32_t clientColor);
    void SetTextColor_(uint32_t rgba);
    void SetTextFontSize(double size);
    void SetTextFontName(String* name);
    void SetBackgroundColor(uint32_t clientColor);

    DOCXTableRow* GetDOCXTableRow() const { return m_pDOCXRow_.get(); }
    void SetDOCXTableRow(DOCXTableRow* row);
    Ref<Object> GetLowLevelCookie() override;

    uint32_t DoGetGlyphLength() override { return sumOfChildGlyphLengths() + 1; }
    uint32_t GetDOCLength() override;
    // The row mark answers U+0007.
    char16_t GetCharacterAtOffset(uint32_t t) override;
    // CR LF after the cells, unless this is the table's last row.
    void AppendText(MutableString* text, bool k) override;
    // A copy has no height: the heights belong to the row in its file.
    Ref<BaseChildObject1> copyObject() override { return make<TableRow1>(); }
    Ref<BaseChildObject1> newPlaceholderImpl() override;
    // The base part, then specified (1 byte), the height (double) and exact (1 byte).
    uint32_t GetLength(DocSerializeHelper* context) override;
    void Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;
    void Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;

    bool m_bHeightSpecified = false;
    double m_height = 0.0;
    bool m_bHeightExact = false;
    // A header row (a package's "w:tblHeader", a binary document's table-header flag): among the
    // table's first rows, it is repeated at the top of each page the table runs on to. Kept in
    // memory only: saves write the row as the file read it.
    bool m_bRepeatsAsHeader = false;
    // The kept package's row of a table read from or created in DOCX.
    Ref<DOCXTableRow> m_pDOCXRow_;
};

class TableCell1 : public DocumentObjectContainer1 {
public:
    static constexpr uint32_t kNoBackground = 0xFFFFFF00u;

    TableCell1() = default;

    TableRow1* GetRow() const;
    Table1* GetTable() const;

    // --- background, RGBA (client colours in the public pair)
    uint32_t GetBackgroundColor_() const { return m_colBackground; }
    uint32_t GetBackgroundColor() const;
    void SetBackgroundColor(uint32_t clientColor);
    void DoSetBackgroundColor(uint32_t rgba);
    void LowLevelSetBackgroundColor(uint32_t rgba);
    void SetBackgroundColor_(uint32_t rgba) { m_colBackground = rgba; }

    // --- preferred width: unspecified, absolute twips or a fraction of the table's maximum width
    bool GetWidthSpecified() const { return m_bWidthSpecified; }
    bool GetWidthIsPercentage() const { return m_bWidthIsPercentage; }
    int16_t GetWidthTWIPS() const { return m_twipsWidth; }
    double GetWidthPercentage() const { return m_dWidthPercentage; }
    double GetWidth() const { return m_twipsWidth / 1440.0; }
    // The width of the grid columns the cell spans, summed in 32 bits and held to 16.
    int16_t CalculateWidthTWIPSEx(bool scaled);
    int16_t CalculateWidthTWIPS() { return CalculateWidthTWIPSEx(true); }
    double CalculateWidth() { return CalculateWidthTWIPS() / 1440.0; }
    // Inches from the row's start.
    double GetPosition();
    void UnspecifyWidth();
    void SetAbsoluteWidth(double inches);
    void SetAbsoluteWidthTWIPS(int16_t twips);
    void SetPercentageWidth(double fraction);
    void DoUnspecifyWidth() { DoSetWidth(false, false, 0, 0.0); }
    void DoSetWidth(bool specified, bool percentage, int16_t twips, double fraction);
    void SetWidth_(bool specified, bool percentage, int16_t twips, double fraction);
    // The DOC file's cell boundaries only.
    void SetDisplayedWidth(int16_t twips);

    // --- margins between the cell's edges and its text, in inches, as the file gives them
    // (left, right, top, bottom, each set or not); null when it gives none, and the table's or
    // the application's defaults hold.
    MarginInfo* GetMarginInfo() const { return m_pMarginInfo.get(); }
    MarginInfo* GetOrCreateMarginInfo();
    // Points of border line above and below the cell's text that the row makes room for: the
    // line between two rows counts once, above the lower row's text, so the bottom one counts in
    // the table's last row only. 0 where the file draws none.
    float GetTopBorderWidth() const { return m_topBorderWidth; }
    float GetBottomBorderWidth() const { return m_bottomBorderWidth; }
    void SetBorderWidths_(float top, float bottom);
    // Points of border line on the cell's left and right edges, drawn over the cell's edge only
    // (the text keeps its margins). 0 where the file draws none.
    float GetLeftBorderWidth() const { return m_leftBorderWidth; }
    float GetRightBorderWidth() const { return m_rightBorderWidth; }
    void SetSideBorderWidths_(float left, float right);
    // The colours of those four lines, RGBA; black where the file names none (or "auto").
    enum class BorderSide : uint8_t { kTop, kLeft, kBottom, kRight };
    uint32_t GetBorderColor_(BorderSide side) const { return m_borderColors[size_t(side)]; }
    void SetBorderColor_(BorderSide side, uint32_t rgba) { m_borderColors[size_t(side)] = rgba; }

    // --- where the cell's text stands in a row taller than it (a .docx "w:vAlign", a .doc cell
    // descriptor's vertical alignment). Kept in memory only: saves write the cell as its file
    // gave it.
    enum class VerticalAlignment : uint8_t { kTop, kCentre, kBottom };
    VerticalAlignment GetVerticalAlignment_() const { return m_eVerticalAlignment; }
    void SetVerticalAlignment_(VerticalAlignment alignment) { m_eVerticalAlignment = alignment; }

    // --- merge and span
    bool GetMergedWithCellAbove() const { return m_bMergedWithCellAbove; }
    void SetMergedWithCellAbove_(bool merged) { m_bMergedWithCellAbove = merged; }
    uint32_t GetColSpan() const { return m_uiColSpan; }
    // Below 2 is 1; past the formats' 63 columns is 63.
    void SetColSpan_(uint32_t span);
    void DoSetColSpan(uint32_t span);
    uint32_t GetFirstCol() const { return m_uiFirstCol; }
    void SetFirstCol_(uint32_t column) { m_uiFirstCol = column; }

    // --- formatting of the whole cell, one undo step each
    void SetTextCharacterStyle(CharacterStyle* style);
    void SetTextBold(bool bold);
    void SetTextItalic(bool italic);
    void SetTextUnderline(bool underline);
    void SetTextStrikethrough(bool strikethrough);
    void SetTextColor(uint32_t clientColor);
    void SetTextColor_(uint32_t rgba);
    void SetTextFontSize(double size);
    void SetTextFontName(String* name);
    void DoSetTextStyle(CharacterStyle* style);

    // Never less than 1.
    uint32_t DoGetGlyphLength() override;
    uint32_t GetDOCLength() override;
    // k clear: a tab before every cell but the first of its row; k set: a tab after each cell.
    void AppendText(MutableString* text, bool k) override;
    // Empty: a copy's paragraphs come from the copy of the children or from a snapshot.
    Ref<BaseChildObject1> copyObject() override;
    // The base copy, then the cell's own fields.
    void Copy_(BaseChildObject1* target, const CopyParams* params) override;
    Ref<BaseChildObject1> newPlaceholderImpl() override;
    // The base part, then 17 bytes: background, specified, percentage, twips, fraction, merged.
    uint32_t GetLength(DocSerializeHelper* context) override;
    void Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;
    void Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;

    uint32_t m_colBackground = kNoBackground;
    bool m_bWidthSpecified = false;
    bool m_bWidthIsPercentage = false;
    int16_t m_twipsWidth = 0;
    double m_dWidthPercentage = 0.0;
    bool m_bMergedWithCellAbove = false;
    uint32_t m_uiColSpan = 1;
    uint32_t m_uiFirstCol = 0;
    Ref<MarginInfo> m_pMarginInfo;
    float m_topBorderWidth = 0;
    float m_bottomBorderWidth = 0;
    float m_leftBorderWidth = 0;
    float m_rightBorderWidth = 0;
    std::array<uint32_t, 4> m_borderColors{0x000000FFu, 0x000000FFu, 0x000000FFu, 0x000000FFu};
    VerticalAlignment m_eVerticalAlignment = VerticalAlignment::kTop;
};

// What a range snapshot keeps of a table, row or cell that the range cuts: only what it was
// frozen at, and the snapshot of its part of the range as children.
class Table1Placeholder : public DocumentObject1 {
public:
    Table1Placeholder() { m_bPlaceholder = true; }
    Ref<BaseChildObject1> copyObject() override { return make<Table1Placeholder>(); }
};

class TableRow1Placeholder : public BaseChildObject1 {
public:
    TableRow1Placeholder() { m_bPlaceholder = true; }
    Ref<BaseChildObject1> copyObject() override { return make<TableRow1Placeholder>(); }
};

class TableCell1Placeholder : public DocumentObjectContainer1Placeholder {
public:
    Ref<BaseChildObject1> copyObject() override { return make<TableCell1Placeholder>(); }
};

}  // namespace tsr
