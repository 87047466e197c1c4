#pragma once
// One sheet of a workbook: its name, its cells stored row by row, the default formats of rows,
// columns and the sheet, the frozen-pane state and the value-cache switch.
//
// Cells are kept in a list of rows; each row is a list of cells by column. Empty slots hold the
// shared null marker, and a list may be shorter than an index asked for: reads past the end give
// null and never allocate. Every position takes the column before the row.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/spreadsheet/ConditionalNumberFormats.h"
#include "engine/spreadsheet/ExactLookupIndex.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Null.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class CalculatedCell;
class Cell;
class CellBase;
class CellFormat;
class CellRange;
class LowLevelWorksheet;
class ShiftReferencesContext;
class Workbook;
class WSBaseOutputStream;
class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class MemoryOutputStream;
class Data;
class MutableData;
class ErrorOb;
class WBReadContext;
// Formatting and styles.
class WorkbookStyle;
class WorkbookStyles;
class WorksheetError;

// A picture or shape placed over the grid: anchored to a cell, offset from its top-left corner in
// inches. The drawing object is attached by whoever makes the item.
class FloatingWorksheetItem : public Object {
public:
    FloatingWorksheetItem(uint32_t column, uint32_t row, double columnOffset, double rowOffset)
        : m_uiCol(column), m_uiRow(row), m_luColOff(columnOffset), m_luRowOff(rowOffset) {}
    uint32_t m_uiCol;
    uint32_t m_uiRow;
    double m_luColOff;
    double m_luRowOff;
    Ref<Object> m_pGraphic;

    // --- where a save writes it
    // The item's place among the anchors of its sheet's drawing as the file was read, or
    // kPlacedInEditor for one made in the editor (a save adds it as a new anchor).
    static constexpr uint32_t kPlacedInEditor = 0xFFFFFFFFu;
    uint32_t m_uiSourceAnchor = kPlacedInEditor;
    // Made in the editor (shown from here), not read from the file (shown from its drawing).
    bool m_bMadeInEditor = false;
    // Its top-left corner from A1's and its size, in inches at zoom 1, and the cell and offset its
    // bottom-right corner lies in.
    double m_luX = 0;
    double m_luY = 0;
    double m_luWidth = 0;
    double m_luHeight = 0;
    uint32_t m_uiToCol = 0;
    uint32_t m_uiToRow = 0;
    double m_luToColOff = 0;
    double m_luToRowOff = 0;
};

class Worksheet : public Object {
public:
    // The largest sheet any supported format can hold. Positions at or beyond these are refused,
    // so a wild index from a file or a formula can never make storage grow to billions of slots.
    static constexpr uint32_t kMaxRows = 1048576;
    static constexpr uint32_t kMaxCols = 16384;
    // Stands for an unknown count or the end of the sheet.
    static constexpr uint32_t kNotKnown = 0xFFFFFFFFu;

    // Worksheet::init: the workbook is a back reference and is not owned.
    explicit Worksheet(Workbook* workbook = nullptr, const String* name = nullptr, uint32_t columnHint = 0,
                       uint32_t rowHint = 0);
    ~Worksheet() override;

    static Ref<Worksheet> worksheetWithName(Workbook* workbook, const String* name, uint32_t columnHint,
                                            uint32_t rowHint);
    static Ref<Worksheet> worksheet() { return worksheetWithName(nullptr, nullptr, 0, 0); }
    void InitializeColumnCapacities(uint32_t columnHint, uint32_t rowHint);

    Workbook* GetWorkbook() const;
    void SetWorkbook_(Workbook* workbook);

    // --- name ------------------------------------------------------------------------------------
    Ref<String> GetName() const;
    // The name itself, never null, without GetName's copy: a caller comparing or writing it on
    // every reference of a block pays no allocation. Held only until the sheet is renamed.
    const String* GetNameBorrowed() const { return m_psName.get(); }
    void SetName(const String* name);
    // A valid sheet name (see IsValidSheetName) that no other sheet of the workbook carries.
    bool CheckSetNameArguments(const String* name) const;
    void DoSetName(const String* name);
    void HighLevelSetName(const String* name);
    void LowLevelSetName(const String* name);
    // Non-empty, at most 31 characters, none of [ ] : * ? / \ — what every file format can store.
    static bool IsValidSheetName(const String* name);

    // --- the workbook's switches -----------------------------------------------------------------
    bool InternalCallsAllowed() const;
    bool SetInternalCallsAllowed(bool allowed);
    bool Use1904DateSystem() const;
    // Only for a sheet outside any workbook (a workbook answers for its sheets).
    void SetUse1904DateSystem(bool flag) { m_bUse1904DateSystem = flag; }
    void SetDirty();

    // --- counts and limits -----------------------------------------------------------------------
    uint32_t GetRowCount();
    uint32_t GetColCount() const { return m_uiColumns; }
    uint32_t GetRowExtent();
    uint32_t GetColExtent() const;
    static uint32_t GetMaxCols() { return kMaxCols; }
    static uint32_t GetMaxRows() { return kMaxRows; }
    static bool IsInsideSheet(uint32_t column, uint32_t row) { return column < kMaxCols && row < kMaxRows; }

    // --- rows and cells (no dirty marking, no cache clearing) -------------------------------------
    Ref<MutableArray> GetRow(uint32_t row) const;
    // Null for a row outside the sheet.
    Ref<MutableArray> GetOrCreateRow(uint32_t row);
    Ref<Cell> GetCell(uint32_t column, uint32_t row) const;
    // False, with nothing stored, for a position outside the sheet.
    bool SetCell(uint32_t column, uint32_t row, Cell* cell);
    // Null for a position outside the sheet. A shared formatted blank at the position is first
    // replaced by a cell of its own with the same format.
    Ref<Cell> GetOrCreateCell(uint32_t column, uint32_t row, bool* created = nullptr);
    // The stored cell for a caller that changes it: a shared formatted blank (Cell::sharedBlank) is
    // first replaced by a cell of its own with the same format. Null where nothing is stored.
    Ref<Cell> GetCellForEdit_(uint32_t column, uint32_t row);

    // Stores a new cell in place of the old one. An old non-general format (a date, a currency …)
    // stays with the position, as does any old format when the new cell brings none.
    bool AddOrReplaceCell(uint32_t column, uint32_t row, Cell* cell);

    // --- values ----------------------------------------------------------------------------------
    // Stores a number directly, as the file readers do; a position outside the sheet is skipped.
    void SetCellNumericValue(uint32_t column, uint32_t row, double number, int32_t cellType, int32_t displayType);
    // The display text; never null (empty for no cell, or when the value cannot be built).
    Ref<String> GetCellValue(uint32_t column, uint32_t row);
    // The same text, read from the cell's cache when it has one but never left in it: for a
    // caller that asks each cell of a large block once (a copy's table), where keeping every
    // text would double the memory the block takes.
    Ref<String> GetCellValueUncached(uint32_t column, uint32_t row);
    // The text as the formula bar shows it; never null.
    Ref<String> GetEditString(uint32_t column, uint32_t row);

    // --- formats ---------------------------------------------------------------------------------
    CellFormat* GetSheetDefaultFormat() const { return m_pDefaultFormat.get(); }
    // The number formats the sheet's conditional formats give where their rules hold (read from
    // a file; null when it has none). GetCellValue shows a value under the one that applies.
    ConditionalNumberFormats* GetConditionalNumberFormats_() const { return m_pConditionalNumberFormats_.get(); }
    void SetConditionalNumberFormats_(Ref<ConditionalNumberFormats> formats) {
        m_pConditionalNumberFormats_ = std::move(formats);
    }
    // A binary workbook's conditional format records as its file held them, in order, for a save
    // to that format to write back: the model holds no conditional format of its own.
    struct KeptFileRecord {
        uint16_t number = 0;
        std::vector<uint8_t> body;
    };
    const std::vector<KeptFileRecord>& GetFileConditionalFormatRecords_() const { return m_fileConditionalFormats_; }
    void AddFileConditionalFormatRecord_(KeptFileRecord record) {
        m_fileConditionalFormats_.push_back(std::move(record));
    }
    // What the file asks of the sheet's printed page: its row and column headings, and the page
    // header and footer in the file's own code (the &L, &C and &R sections with their &P, &N, &A
    // ... fields), kept for the print and for every save.
    struct PagePrint {
        bool headings = false;
        std::u16string header;
        std::u16string footer;
        // A package's own ones for even pages and for the first page, where it says they differ.
        bool differentOddEven = false, differentFirst = false;
        std::u16string evenHeader, evenFooter, firstHeader, firstFooter;
        // What the sheet's one printed page (its first) shows.
        const std::u16string& PrintedHeader() const { return differentFirst ? firstHeader : header; }
        const std::u16string& PrintedFooter() const { return differentFirst ? firstFooter : footer; }
        // The page's margins in inches, where the file gives them (negative where not).
        double topMargin = -1, bottomMargin = -1, leftMargin = -1, rightMargin = -1;
        double headerMargin = -1, footerMargin = -1;
    };
    const PagePrint& GetPagePrint_() const { return m_pagePrint_; }
    void SetPagePrint_(PagePrint print) { m_pagePrint_ = std::move(print); }
    CellFormat* GetRowDefaultFormat(uint32_t row) const;
    CellFormat* GetColDefaultFormat(uint32_t column) const;
    // Filling the default lists belongs to the formatting operations; these store one slot.
    bool SetRowDefaultFormat_(uint32_t row, CellFormat* format);
    bool SetColDefaultFormat_(uint32_t column, CellFormat* format);
    // Row default, else column default, else the sheet default.
    CellFormat* GetDefaultFormat(uint32_t column, uint32_t row) const;
    CellFormat* GetCellFormat(uint32_t column, uint32_t row);
    // Whether any format of the sheet (a cell's, a row's or column's default, the sheet's) has a
    // border side: a look at every stored cell, for a drawing that would skip the lookups.
    bool HasAnyBorders();

    // --- formatting: format storage and sizes, setters, queries, merged cells, styles -----------
    // Every index is checked against the sheet: the checks refuse positions outside it and
    // inverted ranges, and the primitives write only the part of an area that lies inside it.
    // Values travel through an untyped buffer whose type follows the property
    // (CellFormat::AttributeCode): bool, int32_t, uint32_t, double, or a String for the font name.
    void DoGetCellFormat_(uint32_t column, uint32_t row, int32_t property, void* buffer);
    bool GetCellFormatBooleanValue(uint32_t column, uint32_t row, int32_t property);
    int32_t GetCellFormatIntValue(uint32_t column, uint32_t row, int32_t property);
    double GetCellFormatDoubleValue(uint32_t column, uint32_t row, int32_t property);
    // The governing format's own text (borrowed), or null.
    String* GetCellFormatStringValue(uint32_t column, uint32_t row, int32_t property);
    bool DoMatchCellFormat_(uint32_t column, uint32_t row, int32_t property, const void* buffer);
    bool DoMatchCellFormatEx_(Cell* cell, uint32_t column, uint32_t row, int32_t property, const void* buffer);
    bool DoGetRangeFormat_(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, int32_t property,
                           void* buffer);
    bool DoGetRowsFormat_(uint32_t firstRow, uint32_t count, int32_t property, void* buffer);
    bool DoGetColsFormat_(uint32_t firstColumn, uint32_t count, int32_t property, void* buffer);
    void DoSetCellFormat_(int32_t cellType, uint32_t column, uint32_t row, int32_t property, const void* buffer);
    // Gives the cell (made if need be) a shared format; false, changing nothing, when the position
    // is off the sheet or the cell has a format already.
    bool DoShareCellFormat_(uint32_t column, uint32_t row, CellFormat* format);
    void DoSetRangeFormat_(int32_t cellType, uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2,
                           int32_t property, const void* buffer, bool recordUndo);
    void DoSetRowsFormat_(int32_t cellType, uint32_t firstRow, uint32_t count, int32_t property, const void* buffer,
                          bool recordUndo);
    void DoSetColsFormat_(int32_t cellType, uint32_t firstColumn, uint32_t count, int32_t property, const void* buffer,
                          bool recordUndo);
    void DoSetRowColDefaults_(bool rows, uint32_t first, uint32_t count, int32_t property, const void* buffer,
                              bool recordUndo);
    // defaults is this sheet's row or column default list; null for an index outside the sheet.
    Ref<CellFormat> GetOrCreateRowColFormat(MutableArray* defaults, uint32_t index);
    // A file's whole rows (columns false) or columns in a named cell style: their formats name it
    // (CellFormat::SetStyleName_), as a cell's does. Nothing for Normal (no name).
    void SetRowColStyleName_(bool columns, uint32_t first, uint32_t count, String* name, int32_t builtIn);
    void CreateRangeFormatUndo(uint32_t, uint32_t, uint32_t, uint32_t, int32_t) {}
    void CreateRowColDefaultFormatUndo(bool, uint32_t, uint32_t, int32_t) {}
    void CreateRowColSizesUndo(bool, uint32_t, uint32_t) {}
    void CreateDefaultFormatUndo(int32_t) {}

    // Widths in tenths of a character, heights in units of 15 twips.
    double GetColWidth(uint32_t column) const;
    double GetRowHeight(uint32_t row) const;
    bool GetColWidths(uint32_t firstColumn, uint32_t count, double* width) const;
    bool GetRowHeights(uint32_t firstRow, uint32_t count, double* height) const;
    void SetColWidths(uint32_t firstColumn, uint32_t count, double width);
    void SetRowHeights(uint32_t firstRow, uint32_t count, double height);
    void DoSetRowColSizes(uint32_t first, uint32_t count, bool columns, double size);
    void DoSetRowColSize(uint32_t index, bool columns, double size);
    void SetAllColWidths(double width);
    void SetAllRowHeights(double height);
    double GetDefaultColWidth() const;
    void SetDefaultColWidth(double width);
    // A file's default width in characters without the cell margins (a part's baseColWidth, a
    // binary workbook's DEFCOLWIDTH) as a model width, whose characters include them as a
    // column's own width does: the 4 pixels of margin and the grid line's one, in 7-pixel digits.
    static double DefaultColWidthFromBaseCharacters(double characters) { return (characters + 5.0 / 7.0) * 10.0; }
    static double BaseCharactersFromDefaultColWidth(double width) { return width / 10.0 - 5.0 / 7.0; }
    double GetDefaultRowHeight() const;
    void SetDefaultRowHeight(double height);

    // The sheet default's accessors of each formatting property.
    // Generated by scripts/generate/worksheet_formats.py from worksheet_formats.tsv (defaults): do not edit by hand.
    int32_t GetDefaultDisplayType();
    void SetDefaultDisplayType(int32_t value);
    int32_t GetDefaultDateFormatType();
    void SetDefaultDateFormatType(int32_t value);
    int32_t GetDefaultTimeFormatType();
    void SetDefaultTimeFormatType(int32_t value);
    int32_t GetDefaultDecimalPlaces();
    void SetDefaultDecimalPlaces(int32_t value);
    bool GetDefaultThousandSeparator();
    void SetDefaultThousandSeparator(bool value);
    bool GetDefaultShowNegativeSymbol();
    void SetDefaultShowNegativeSymbol(bool value);
    bool GetDefaultBracketNegatives();
    void SetDefaultBracketNegatives(bool value);
    bool GetDefaultRedNegatives();
    void SetDefaultRedNegatives(bool value);
    uint32_t GetDefaultCurrencyCode();
    void SetDefaultCurrencyCode(uint32_t value);
    bool GetDefaultPrefixCurrency();
    void SetDefaultPrefixCurrency(bool value);
    bool GetDefaultShowPercentageSymbol();
    void SetDefaultShowPercentageSymbol(bool value);
    uint32_t GetDefaultBackgroundColor_();
    void SetDefaultBackgroundColor_(uint32_t value);
    uint32_t GetDefaultTextColor_();
    void SetDefaultTextColor_(uint32_t value);
    uint32_t GetDefaultTopBorderColor_();
    void SetDefaultTopBorderColor_(uint32_t value);
    uint32_t GetDefaultBottomBorderColor_();
    void SetDefaultBottomBorderColor_(uint32_t value);
    uint32_t GetDefaultLeftBorderColor_();
    void SetDefaultLeftBorderColor_(uint32_t value);
    uint32_t GetDefaultRightBorderColor_();
    void SetDefaultRightBorderColor_(uint32_t value);
    int32_t GetDefaultTopBorderStyle();
    void SetDefaultTopBorderStyle(int32_t value);
    int32_t GetDefaultBottomBorderStyle();
    void SetDefaultBottomBorderStyle(int32_t value);
    int32_t GetDefaultLeftBorderStyle();
    void SetDefaultLeftBorderStyle(int32_t value);
    int32_t GetDefaultRightBorderStyle();
    void SetDefaultRightBorderStyle(int32_t value);
    int32_t GetDefaultVAlign();
    void SetDefaultVAlign(int32_t value);
    int32_t GetDefaultHAlign();
    void SetDefaultHAlign(int32_t value);
    bool GetDefaultBold();
    void SetDefaultBold(bool value);
    bool GetDefaultItalic();
    void SetDefaultItalic(bool value);
    bool GetDefaultUnderline();
    void SetDefaultUnderline(bool value);
    bool GetDefaultStrikethrough();
    void SetDefaultStrikethrough(bool value);
    bool GetDefaultWrap();
    void SetDefaultWrap(bool value);
    // End of generated declarations.
    void SetDefaultCurrencySymbol(char16_t symbol);
    // The client colours of the sheet default.
    uint32_t GetDefaultBackgroundColor();
    uint32_t GetDefaultTextColor();
    uint32_t GetDefaultTopBorderColor();
    uint32_t GetDefaultBottomBorderColor();
    uint32_t GetDefaultLeftBorderColor();
    uint32_t GetDefaultRightBorderColor();
    String* GetDefaultFont();
    int32_t GetDefaultFontSize();

    bool CheckSetCellArguments(uint32_t column, uint32_t row) const;
    bool CheckSetRangeArgumentsEx(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2) const;
    bool CheckSetRangeArguments(uint32_t firstColumn, uint32_t firstRow, uint32_t columnCount, uint32_t rowCount) const;
    bool CheckSetColsArguments(uint32_t firstColumn, uint32_t count) const;
    bool CheckSetRowsArguments(uint32_t firstRow, uint32_t count) const;

    // The setters of each formatting property: the public ones check their arguments, the working
    // ones (DoSet) change the model and, unless modelOnly, the file-level sheet. The public colour
    // setters take the client colour, the working ones RGBA. A border line's range form takes a
    // corner and two counts, every other range form two corners.
    // Generated by scripts/generate/worksheet_formats.py from worksheet_formats.tsv (setters): do not edit by hand.
    void SetCellDisplayType(uint32_t column, uint32_t row, int32_t value);
    void SetRangeDisplayType(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, int32_t value);
    void SetColsDisplayType(uint32_t firstColumn, uint32_t count, int32_t value);
    void SetRowsDisplayType(uint32_t firstRow, uint32_t count, int32_t value);
    void DoSetCellDisplayType(uint32_t column, uint32_t row, int32_t value, bool modelOnly);
    void DoSetRangeDisplayType(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, int32_t value);
    void DoSetColsDisplayType(uint32_t firstColumn, uint32_t count, int32_t value, bool modelOnly);
    void DoSetRowsDisplayType(uint32_t firstRow, uint32_t count, int32_t value, bool modelOnly);
    void SetCellDateFormatType(uint32_t column, uint32_t row, int32_t value);
    void SetRangeDateFormatType(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, int32_t value);
    void SetColsDateFormatType(uint32_t firstColumn, uint32_t count, int32_t value);
    void SetRowsDateFormatType(uint32_t firstRow, uint32_t count, int32_t value);
    void DoSetCellDateFormatType(uint32_t column, uint32_t row, int32_t value, bool modelOnly);
    void DoSetRangeDateFormatType(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, int32_t value);
    void DoSetColsDateFormatType(uint32_t firstColumn, uint32_t count, int32_t value, bool modelOnly);
    void DoSetRowsDateFormatType(uint32_t firstRow, uint32_t count, int32_t value, bool modelOnly);
    void SetCellTimeFormatType(uint32_t column, uint32_t row, int32_t value);
    void SetRangeTimeFormatType(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, int32_t value);
    void SetColsTimeFormatType(uint32_t firstColumn, uint32_t count, int32_t value);
    void SetRowsTimeFormatType(uint32_t firstRow, uint32_t count, int32_t value);
    void DoSetCellTimeFormatType(uint32_t column, uint32_t row, int32_t value, bool modelOnly);
    void DoSetRangeTimeFormatType(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, int32_t value);
    void DoSetColsTimeFormatType(uint32_t firstColumn, uint32_t count, int32_t value, bool modelOnly);
    void DoSetRowsTimeFormatType(uint32_t firstRow, uint32_t count, int32_t value, bool modelOnly);
    void SetCellDecimalPlaces(uint32_t column, uint32_t row, int32_t value);
    void SetRangeDecimalPlaces(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, int32_t value);
    void SetColsDecimalPlaces(uint32_t firstColumn, uint32_t count, int32_t value);
    void SetRowsDecimalPlaces(uint32_t firstRow, uint32_t count, int32_t value);
    void DoSetCellDecimalPlaces(uint32_t column, uint32_t row, int32_t value, bool modelOnly);
    void DoSetRangeDecimalPlaces(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, int32_t value);
    void DoSetColsDecimalPlaces(uint32_t firstColumn, uint32_t count, int32_t value, bool modelOnly);
    void DoSetRowsDecimalPlaces(uint32_t firstRow, uint32_t count, int32_t value, bool modelOnly);
    void SetCellThousandSeparator(uint32_t column, uint32_t row, bool value);
    void SetRangeThousandSeparator(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, bool value);
    void SetColsThousandSeparator(uint32_t firstColumn, uint32_t count, bool value);
    void SetRowsThousandSeparator(uint32_t firstRow, uint32_t count, bool value);
    void DoSetCellThousandSeparator(uint32_t column, uint32_t row, bool value, bool modelOnly);
    void DoSetRangeThousandSeparator(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, bool value);
    void DoSetColsThousandSeparator(uint32_t firstColumn, uint32_t count, bool value, bool modelOnly);
    void DoSetRowsThousandSeparator(uint32_t firstRow, uint32_t count, bool value, bool modelOnly);
    void SetCellShowNegativeSymbol(uint32_t column, uint32_t row, bool value);
    void SetRangeShowNegativeSymbol(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, bool value);
    void SetColsShowNegativeSymbol(uint32_t firstColumn, uint32_t count, bool value);
    void SetRowsShowNegativeSymbol(uint32_t firstRow, uint32_t count, bool value);
    void DoSetCellShowNegativeSymbol(uint32_t column, uint32_t row, bool value, bool modelOnly);
    void DoSetRangeShowNegativeSymbol(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, bool value);
    void DoSetColsShowNegativeSymbol(uint32_t firstColumn, uint32_t count, bool value, bool modelOnly);
    void DoSetRowsShowNegativeSymbol(uint32_t firstRow, uint32_t count, bool value, bool modelOnly);
    void SetCellBracketNegatives(uint32_t column, uint32_t row, bool value);
    void SetRangeBracketNegatives(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, bool value);
    void SetColsBracketNegatives(uint32_t firstColumn, uint32_t count, bool value);
    void SetRowsBracketNegatives(uint32_t firstRow, uint32_t count, bool value);
    void DoSetCellBracketNegatives(uint32_t column, uint32_t row, bool value, bool modelOnly);
    void DoSetRangeBracketNegatives(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, bool value);
    void DoSetColsBracketNegatives(uint32_t firstColumn, uint32_t count, bool value, bool modelOnly);
    void DoSetRowsBracketNegatives(uint32_t firstRow, uint32_t count, bool value, bool modelOnly);
    void SetCellRedNegatives(uint32_t column, uint32_t row, bool value);
    void SetRangeRedNegatives(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, bool value);
    void SetColsRedNegatives(uint32_t firstColumn, uint32_t count, bool value);
    void SetRowsRedNegatives(uint32_t firstRow, uint32_t count, bool value);
    void DoSetCellRedNegatives(uint32_t column, uint32_t row, bool value, bool modelOnly);
    void DoSetRangeRedNegatives(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, bool value);
    void DoSetColsRedNegatives(uint32_t firstColumn, uint32_t count, bool value, bool modelOnly);
    void DoSetRowsRedNegatives(uint32_t firstRow, uint32_t count, bool value, bool modelOnly);
    void SetCellCurrencyCode(uint32_t column, uint32_t row, uint32_t value);
    void SetRangeCurrencyCode(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, uint32_t value);
    void SetColsCurrencyCode(uint32_t firstColumn, uint32_t count, uint32_t value);
    void SetRowsCurrencyCode(uint32_t firstRow, uint32_t count, uint32_t value);
    void DoSetCellCurrencyCode(uint32_t column, uint32_t row, uint32_t value, bool modelOnly);
    void DoSetRangeCurrencyCode(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, uint32_t value);
    void DoSetColsCurrencyCode(uint32_t firstColumn, uint32_t count, uint32_t value, bool modelOnly);
    void DoSetRowsCurrencyCode(uint32_t firstRow, uint32_t count, uint32_t value, bool modelOnly);
    void SetCellPrefixCurrency(uint32_t column, uint32_t row, bool value);
    void SetRangePrefixCurrency(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, bool value);
    void SetColsPrefixCurrency(uint32_t firstColumn, uint32_t count, bool value);
    void SetRowsPrefixCurrency(uint32_t firstRow, uint32_t count, bool value);
    void DoSetCellPrefixCurrency(uint32_t column, uint32_t row, bool value, bool modelOnly);
    void DoSetRangePrefixCurrency(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, bool value);
    void DoSetColsPrefixCurrency(uint32_t firstColumn, uint32_t count, bool value, bool modelOnly);
    void DoSetRowsPrefixCurrency(uint32_t firstRow, uint32_t count, bool value, bool modelOnly);
    void SetCellShowPercentageSymbol(uint32_t column, uint32_t row, bool value);
    void SetRangeShowPercentageSymbol(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, bool value);
    void SetColsShowPercentageSymbol(uint32_t firstColumn, uint32_t count, bool value);
    void SetRowsShowPercentageSymbol(uint32_t firstRow, uint32_t count, bool value);
    void DoSetCellShowPercentageSymbol(uint32_t column, uint32_t row, bool value, bool modelOnly);
    void DoSetRangeShowPercentageSymbol(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, bool value);
    void DoSetColsShowPercentageSymbol(uint32_t firstColumn, uint32_t count, bool value, bool modelOnly);
    void DoSetRowsShowPercentageSymbol(uint32_t firstRow, uint32_t count, bool value, bool modelOnly);
    void SetCellBackgroundColor(uint32_t column, uint32_t row, uint32_t value);
    void SetRangeBackgroundColor(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, uint32_t value);
    void SetColsBackgroundColor(uint32_t firstColumn, uint32_t count, uint32_t value);
    void SetRowsBackgroundColor(uint32_t firstRow, uint32_t count, uint32_t value);
    void DoSetCellBackgroundColor(uint32_t column, uint32_t row, uint32_t value, bool modelOnly);
    void DoSetRangeBackgroundColor(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, uint32_t value);
    void DoSetColsBackgroundColor(uint32_t firstColumn, uint32_t count, uint32_t value, bool modelOnly);
    void DoSetRowsBackgroundColor(uint32_t firstRow, uint32_t count, uint32_t value, bool modelOnly);
    void SetCellTextColor(uint32_t column, uint32_t row, uint32_t value);
    void SetRangeTextColor(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, uint32_t value);
    void SetColsTextColor(uint32_t firstColumn, uint32_t count, uint32_t value);
    void SetRowsTextColor(uint32_t firstRow, uint32_t count, uint32_t value);
    void DoSetCellTextColor(uint32_t column, uint32_t row, uint32_t value, bool modelOnly);
    void DoSetRangeTextColor(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, uint32_t value);
    void DoSetColsTextColor(uint32_t firstColumn, uint32_t count, uint32_t value, bool modelOnly);
    void DoSetRowsTextColor(uint32_t firstRow, uint32_t count, uint32_t value, bool modelOnly);
    void SetCellTopBorderColor(uint32_t column, uint32_t row, uint32_t value);
    void SetRangeTopBorderColor(uint32_t firstColumn, uint32_t firstRow, uint32_t columnCount, uint32_t rowCount,
                                uint32_t value);
    void SetColsTopBorderColor(uint32_t firstColumn, uint32_t count, uint32_t value);
    void SetRowsTopBorderColor(uint32_t firstRow, uint32_t count, uint32_t value);
    void DoSetCellTopBorderColor(uint32_t column, uint32_t row, uint32_t value, bool modelOnly);
    void DoSetRangeTopBorderColor(uint32_t firstColumn, uint32_t firstRow, uint32_t columnCount, uint32_t rowCount,
                                  uint32_t value);
    void DoSetColsTopBorderColor(uint32_t firstColumn, uint32_t count, uint32_t value, bool modelOnly);
    void DoSetRowsTopBorderColor(uint32_t firstRow, uint32_t count, uint32_t value, bool modelOnly);
    void SetCellBottomBorderColor(uint32_t column, uint32_t row, uint32_t value);
    void SetRangeBottomBorderColor(uint32_t firstColumn, uint32_t firstRow, uint32_t columnCount, uint32_t rowCount,
                                   uint32_t value);
    void SetColsBottomBorderColor(uint32_t firstColumn, uint32_t count, uint32_t value);
    void SetRowsBottomBorderColor(uint32_t firstRow, uint32_t count, uint32_t value);
    void DoSetCellBottomBorderColor(uint32_t column, uint32_t row, uint32_t value, bool modelOnly);
    void DoSetRangeBottomBorderColor(uint32_t firstColumn, uint32_t firstRow, uint32_t columnCount, uint32_t rowCount,
                                     uint32_t value);
    void DoSetColsBottomBorderColor(uint32_t firstColumn, uint32_t count, uint32_t value, bool modelOnly);
    void DoSetRowsBottomBorderColor(uint32_t firstRow, uint32_t count, uint32_t value, bool modelOnly);
    void SetCellLeftBorderColor(uint32_t column, uint32_t row, uint32_t value);
    void SetRangeLeftBorderColor(uint32_t firstColumn, uint32_t firstRow, uint32_t columnCount, uint32_t rowCount,
                                 uint32_t value);
    void SetColsLeftBorderColor(uint32_t firstColumn, uint32_t count, uint32_t value);
    void SetRowsLeftBorderColor(uint32_t firstRow, uint32_t count, uint32_t value);
    void DoSetCellLeftBorderColor(uint32_t column, uint32_t row, uint32_t value, bool modelOnly);
    void DoSetRangeLeftBorderColor(uint32_t firstColumn, uint32_t firstRow, uint32_t columnCount, uint32_t rowCount,
                                   uint32_t value);
    void DoSetColsLeftBorderColor(uint32_t firstColumn, uint32_t count, uint32_t value, bool modelOnly);
    void DoSetRowsLeftBorderColor(uint32_t firstRow, uint32_t count, uint32_t value, bool modelOnly);
    void SetCellRightBorderColor(uint32_t column, uint32_t row, uint32_t value);
    void SetRangeRightBorderColor(uint32_t firstColumn, uint32_t firstRow, uint32_t columnCount, uint32_t rowCount,
                                  uint32_t value);
    void SetColsRightBorderColor(uint32_t firstColumn, uint32_t count, uint32_t value);
    void SetRowsRightBorderColor(uint32_t firstRow, uint32_t count, uint32_t value);
    void DoSetCellRightBorderColor(uint32_t column, uint32_t row, uint32_t value, bool modelOnly);
    void DoSetRangeRightBorderColor(uint32_t firstColumn, uint32_t firstRow, uint32_t columnCount, uint32_t rowCount,
                                    uint32_t value);
    void DoSetColsRightBorderColor(uint32_t firstColumn, uint32_t count, uint32_t value, bool modelOnly);
    void DoSetRowsRightBorderColor(uint32_t firstRow, uint32_t count, uint32_t value, bool modelOnly);
    void SetCellTopBorderStyle(uint32_t column, uint32_t row, int32_t value);
    void SetRangeTopBorderStyle(uint32_t firstColumn, uint32_t firstRow, uint32_t columnCount, uint32_t rowCount,
                                int32_t value);
    void SetColsTopBorderStyle(uint32_t firstColumn, uint32_t count, int32_t value);
    void SetRowsTopBorderStyle(uint32_t firstRow, uint32_t count, int32_t value);
    void DoSetCellTopBorderStyle(uint32_t column, uint32_t row, int32_t value, bool modelOnly);
    void DoSetRangeTopBorderStyle(uint32_t firstColumn, uint32_t firstRow, uint32_t columnCount, uint32_t rowCount,
                                  int32_t value);
    void DoSetColsTopBorderStyle(uint32_t firstColumn, uint32_t count, int32_t value, bool modelOnly);
    void DoSetRowsTopBorderStyle(uint32_t firstRow, uint32_t count, int32_t value, bool modelOnly);
    void SetCellBottomBorderStyle(uint32_t column, uint32_t row, int32_t value);
    void SetRangeBottomBorderStyle(uint32_t firstColumn, uint32_t firstRow, uint32_t columnCount, uint32_t rowCount,
                                   int32_t value);
    void SetColsBottomBorderStyle(uint32_t firstColumn, uint32_t count, int32_t value);
    void SetRowsBottomBorderStyle(uint32_t firstRow, uint32_t count, int32_t value);
    void DoSetCellBottomBorderStyle(uint32_t column, uint32_t row, int32_t value, bool modelOnly);
    void DoSetRangeBottomBorderStyle(uint32_t firstColumn, uint32_t firstRow, uint32_t columnCount, uint32_t rowCount,
                                     int32_t value);
    void DoSetColsBottomBorderStyle(uint32_t firstColumn, uint32_t count, int32_t value, bool modelOnly);
    void DoSetRowsBottomBorderStyle(uint32_t firstRow, uint32_t count, int32_t value, bool modelOnly);
    void SetCellLeftBorderStyle(uint32_t column, uint32_t row, int32_t value);
    void SetRangeLeftBorderStyle(uint32_t firstColumn, uint32_t firstRow, uint32_t columnCount, uint32_t rowCount,
                                 int32_t value);
    void SetColsLeftBorderStyle(uint32_t firstColumn, uint32_t count, int32_t value);
    void SetRowsLeftBorderStyle(uint32_t firstRow, uint32_t count, int32_t value);
    void DoSetCellLeftBorderStyle(uint32_t column, uint32_t row, int32_t value, bool modelOnly);
    void DoSetRangeLeftBorderStyle(uint32_t firstColumn, uint32_t firstRow, uint32_t columnCount, uint32_t rowCount,
                                   int32_t value);
    void DoSetColsLeftBorderStyle(uint32_t firstColumn, uint32_t count, int32_t value, bool modelOnly);
    void DoSetRowsLeftBorderStyle(uint32_t firstRow, uint32_t count, int32_t value, bool modelOnly);
    void SetCellRightBorderStyle(uint32_t column, uint32_t row, int32_t value);
    void SetRangeRightBorderStyle(uint32_t firstColumn, uint32_t firstRow, uint32_t columnCount, uint32_t rowCount,
                                  int32_t value);
    void SetColsRightBorderStyle(uint32_t firstColumn, uint32_t count, int32_t value);
    void SetRowsRightBorderStyle(uint32_t firstRow, uint32_t count, int32_t value);
    void DoSetCellRightBorderStyle(uint32_t column, uint32_t row, int32_t value, bool modelOnly);
    void DoSetRangeRightBorderStyle(uint32_t firstColumn, uint32_t firstRow, uint32_t columnCount, uint32_t rowCount,
                                    int32_t value);
    void DoSetColsRightBorderStyle(uint32_t firstColumn, uint32_t count, int32_t value, bool modelOnly);
    void DoSetRowsRightBorderStyle(uint32_t firstRow, uint32_t count, int32_t value, bool modelOnly);
    void SetCellVAlign(uint32_t column, uint32_t row, int32_t value);
    void SetRangeVAlign(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, int32_t value);
    void SetColsVAlign(uint32_t firstColumn, uint32_t count, int32_t value);
    void SetRowsVAlign(uint32_t firstRow, uint32_t count, int32_t value);
    void DoSetCellVAlign(uint32_t column, uint32_t row, int32_t value, bool modelOnly);
    void DoSetRangeVAlign(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, int32_t value);
    void DoSetColsVAlign(uint32_t firstColumn, uint32_t count, int32_t value, bool modelOnly);
    void DoSetRowsVAlign(uint32_t firstRow, uint32_t count, int32_t value, bool modelOnly);
    void SetCellHAlign(uint32_t column, uint32_t row, int32_t value);
    void SetRangeHAlign(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, int32_t value);
    void SetColsHAlign(uint32_t firstColumn, uint32_t count, int32_t value);
    void SetRowsHAlign(uint32_t firstRow, uint32_t count, int32_t value);
    void DoSetCellHAlign(uint32_t column, uint32_t row, int32_t value, bool modelOnly);
    void DoSetRangeHAlign(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, int32_t value);
    void DoSetColsHAlign(uint32_t firstColumn, uint32_t count, int32_t value, bool modelOnly);
    void DoSetRowsHAlign(uint32_t firstRow, uint32_t count, int32_t value, bool modelOnly);
    void SetCellFontName(uint32_t column, uint32_t row, const String* value);
    void SetRangeFontName(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, const String* value);
    void SetColsFontName(uint32_t firstColumn, uint32_t count, const String* value);
    void SetRowsFontName(uint32_t firstRow, uint32_t count, const String* value);
    void DoSetCellFontName(uint32_t column, uint32_t row, const String* value, bool modelOnly);
    void DoSetRangeFontName(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, const String* value);
    void DoSetColsFontName(uint32_t firstColumn, uint32_t count, const String* value, bool modelOnly);
    void DoSetRowsFontName(uint32_t firstRow, uint32_t count, const String* value, bool modelOnly);
    void SetCellFontSize(uint32_t column, uint32_t row, int32_t value);
    void SetRangeFontSize(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, int32_t value);
    void SetColsFontSize(uint32_t firstColumn, uint32_t count, int32_t value);
    void SetRowsFontSize(uint32_t firstRow, uint32_t count, int32_t value);
    void DoSetCellFontSize(uint32_t column, uint32_t row, int32_t value, bool modelOnly);
    void DoSetRangeFontSize(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, int32_t value);
    void DoSetColsFontSize(uint32_t firstColumn, uint32_t count, int32_t value, bool modelOnly);
    void DoSetRowsFontSize(uint32_t firstRow, uint32_t count, int32_t value, bool modelOnly);
    void SetCellBold(uint32_t column, uint32_t row, bool value);
    void SetRangeBold(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, bool value);
    void SetColsBold(uint32_t firstColumn, uint32_t count, bool value);
    void SetRowsBold(uint32_t firstRow, uint32_t count, bool value);
    void DoSetCellBold(uint32_t column, uint32_t row, bool value, bool modelOnly);
    void DoSetRangeBold(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, bool value);
    void DoSetColsBold(uint32_t firstColumn, uint32_t count, bool value, bool modelOnly);
    void DoSetRowsBold(uint32_t firstRow, uint32_t count, bool value, bool modelOnly);
    void SetCellItalic(uint32_t column, uint32_t row, bool value);
    void SetRangeItalic(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, bool value);
    void SetColsItalic(uint32_t firstColumn, uint32_t count, bool value);
    void SetRowsItalic(uint32_t firstRow, uint32_t count, bool value);
    void DoSetCellItalic(uint32_t column, uint32_t row, bool value, bool modelOnly);
    void DoSetRangeItalic(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, bool value);
    void DoSetColsItalic(uint32_t firstColumn, uint32_t count, bool value, bool modelOnly);
    void DoSetRowsItalic(uint32_t firstRow, uint32_t count, bool value, bool modelOnly);
    void SetCellUnderline(uint32_t column, uint32_t row, bool value);
    void SetRangeUnderline(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, bool value);
    void SetColsUnderline(uint32_t firstColumn, uint32_t count, bool value);
    void SetRowsUnderline(uint32_t firstRow, uint32_t count, bool value);
    void DoSetCellUnderline(uint32_t column, uint32_t row, bool value, bool modelOnly);
    void DoSetRangeUnderline(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, bool value);
    void DoSetColsUnderline(uint32_t firstColumn, uint32_t count, bool value, bool modelOnly);
    void DoSetRowsUnderline(uint32_t firstRow, uint32_t count, bool value, bool modelOnly);
    void SetCellStrikethrough(uint32_t column, uint32_t row, bool value);
    void SetRangeStrikethrough(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, bool value);
    void SetColsStrikethrough(uint32_t firstColumn, uint32_t count, bool value);
    void SetRowsStrikethrough(uint32_t firstRow, uint32_t count, bool value);
    void DoSetCellStrikethrough(uint32_t column, uint32_t row, bool value, bool modelOnly);
    void DoSetRangeStrikethrough(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, bool value);
    void DoSetColsStrikethrough(uint32_t firstColumn, uint32_t count, bool value, bool modelOnly);
    void DoSetRowsStrikethrough(uint32_t firstRow, uint32_t count, bool value, bool modelOnly);
    void SetCellWrap(uint32_t column, uint32_t row, bool value);
    void SetRangeWrap(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, bool value);
    void SetColsWrap(uint32_t firstColumn, uint32_t count, bool value);
    void SetRowsWrap(uint32_t firstRow, uint32_t count, bool value);
    void DoSetCellWrap(uint32_t column, uint32_t row, bool value, bool modelOnly);
    void DoSetRangeWrap(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, bool value);
    void DoSetColsWrap(uint32_t firstColumn, uint32_t count, bool value, bool modelOnly);
    void DoSetRowsWrap(uint32_t firstRow, uint32_t count, bool value, bool modelOnly);
    // End of generated declarations.
    void SetCellCurrencySymbol(uint32_t column, uint32_t row, char16_t symbol);
    void SetRangeCurrencySymbol(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, char16_t symbol);
    void SetColsCurrencySymbol(uint32_t firstColumn, uint32_t count, char16_t symbol);
    void SetRowsCurrencySymbol(uint32_t firstRow, uint32_t count, char16_t symbol);
    void SetCellCurrencySymbolPosition(uint32_t column, uint32_t row, int32_t position);
    void DoSetCellCurrencySymbolPosition(uint32_t column, uint32_t row, int32_t position, bool modelOnly);
    void SetCellFontInfo(uint32_t column, uint32_t row, const String* name, int32_t size, uint8_t family,
                         uint8_t charset);
    void SetRangeFontInfo(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, const String* name,
                          int32_t size, uint8_t family, uint8_t charset);
    void SetColsFontInfo(uint32_t firstColumn, uint32_t count, const String* name, int32_t size, uint8_t family,
                         uint8_t charset);
    void SetRowsFontInfo(uint32_t firstRow, uint32_t count, const String* name, int32_t size, uint8_t family,
                         uint8_t charset);
    void DoSetCellFontInfo(uint32_t column, uint32_t row, const String* name, int32_t size, uint8_t family,
                           uint8_t charset, bool modelOnly);
    void DoSetRangeFontInfo(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, const String* name,
                            int32_t size, uint8_t family, uint8_t charset);
    void DoSetColsFontInfo(uint32_t firstColumn, uint32_t count, const String* name, int32_t size, uint8_t family,
                           uint8_t charset, bool modelOnly);
    void DoSetRowsFontInfo(uint32_t firstRow, uint32_t count, const String* name, int32_t size, uint8_t family,
                           uint8_t charset, bool modelOnly);
    // Protection is model-only: nothing of it reaches the file-level sheet.
    void SetCellLocked(uint32_t column, uint32_t row, bool locked);
    void SetRangeLocked(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, bool locked);
    void SetColsLocked(uint32_t firstColumn, uint32_t count, bool locked);
    void SetRowsLocked(uint32_t firstRow, uint32_t count, bool locked);

    // The queries of each formatting property. A colour's underscore forms give the stored RGBA
    // word, its plain forms the client colour. The caller owns the font name it receives (null
    // stays null).
    // Generated by scripts/generate/worksheet_formats.py from worksheet_formats.tsv (queries): do not edit by hand.
    int32_t GetCellDisplayType(uint32_t column, uint32_t row);
    bool GetRangeDisplayType(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, int32_t* value);
    bool GetRowsDisplayType(uint32_t firstRow, uint32_t count, int32_t* value);
    bool GetColsDisplayType(uint32_t firstColumn, uint32_t count, int32_t* value);
    int32_t GetCellDateFormatType(uint32_t column, uint32_t row);
    bool GetRangeDateFormatType(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, int32_t* value);
    bool GetRowsDateFormatType(uint32_t firstRow, uint32_t count, int32_t* value);
    bool GetColsDateFormatType(uint32_t firstColumn, uint32_t count, int32_t* value);
    int32_t GetCellTimeFormatType(uint32_t column, uint32_t row);
    bool GetRangeTimeFormatType(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, int32_t* value);
    bool GetRowsTimeFormatType(uint32_t firstRow, uint32_t count, int32_t* value);
    bool GetColsTimeFormatType(uint32_t firstColumn, uint32_t count, int32_t* value);
    int32_t GetCellDecimalPlaces(uint32_t column, uint32_t row);
    bool GetRangeDecimalPlaces(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, int32_t* value);
    bool GetRowsDecimalPlaces(uint32_t firstRow, uint32_t count, int32_t* value);
    bool GetColsDecimalPlaces(uint32_t firstColumn, uint32_t count, int32_t* value);
    bool GetCellThousandSeparator(uint32_t column, uint32_t row);
    bool GetRangeThousandSeparator(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, bool* value);
    bool GetRowsThousandSeparator(uint32_t firstRow, uint32_t count, bool* value);
    bool GetColsThousandSeparator(uint32_t firstColumn, uint32_t count, bool* value);
    bool GetCellShowNegativeSymbol(uint32_t column, uint32_t row);
    bool GetRangeShowNegativeSymbol(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, bool* value);
    bool GetRowsShowNegativeSymbol(uint32_t firstRow, uint32_t count, bool* value);
    bool GetColsShowNegativeSymbol(uint32_t firstColumn, uint32_t count, bool* value);
    bool GetCellBracketNegatives(uint32_t column, uint32_t row);
    bool GetRangeBracketNegatives(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, bool* value);
    bool GetRowsBracketNegatives(uint32_t firstRow, uint32_t count, bool* value);
    bool GetColsBracketNegatives(uint32_t firstColumn, uint32_t count, bool* value);
    bool GetCellRedNegatives(uint32_t column, uint32_t row);
    bool GetRangeRedNegatives(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, bool* value);
    bool GetRowsRedNegatives(uint32_t firstRow, uint32_t count, bool* value);
    bool GetColsRedNegatives(uint32_t firstColumn, uint32_t count, bool* value);
    uint32_t GetCellCurrencyCode(uint32_t column, uint32_t row);
    bool GetRangeCurrencyCode(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, uint32_t* value);
    bool GetRowsCurrencyCode(uint32_t firstRow, uint32_t count, uint32_t* value);
    bool GetColsCurrencyCode(uint32_t firstColumn, uint32_t count, uint32_t* value);
    bool GetCellPrefixCurrency(uint32_t column, uint32_t row);
    bool GetRangePrefixCurrency(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, bool* value);
    bool GetRowsPrefixCurrency(uint32_t firstRow, uint32_t count, bool* value);
    bool GetColsPrefixCurrency(uint32_t firstColumn, uint32_t count, bool* value);
    bool GetCellShowPercentageSymbol(uint32_t column, uint32_t row);
    bool GetRangeShowPercentageSymbol(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, bool* value);
    bool GetRowsShowPercentageSymbol(uint32_t firstRow, uint32_t count, bool* value);
    bool GetColsShowPercentageSymbol(uint32_t firstColumn, uint32_t count, bool* value);
    uint32_t GetCellBackgroundColor_(uint32_t column, uint32_t row);
    bool GetRangeBackgroundColor_(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, uint32_t* value);
    bool GetRowsBackgroundColor_(uint32_t firstRow, uint32_t count, uint32_t* value);
    bool GetColsBackgroundColor_(uint32_t firstColumn, uint32_t count, uint32_t* value);
    uint32_t GetCellBackgroundColor(uint32_t column, uint32_t row);
    bool GetRangeBackgroundColor(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, uint32_t* value);
    bool GetRowsBackgroundColor(uint32_t firstRow, uint32_t count, uint32_t* value);
    bool GetColsBackgroundColor(uint32_t firstColumn, uint32_t count, uint32_t* value);
    uint32_t GetCellTextColor_(uint32_t column, uint32_t row);
    bool GetRangeTextColor_(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, uint32_t* value);
    bool GetRowsTextColor_(uint32_t firstRow, uint32_t count, uint32_t* value);
    bool GetColsTextColor_(uint32_t firstColumn, uint32_t count, uint32_t* value);
    uint32_t GetCellTextColor(uint32_t column, uint32_t row);
    bool GetRangeTextColor(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, uint32_t* value);
    bool GetRowsTextColor(uint32_t firstRow, uint32_t count, uint32_t* value);
    bool GetColsTextColor(uint32_t firstColumn, uint32_t count, uint32_t* value);
    uint32_t GetCellTopBorderColor_(uint32_t column, uint32_t row);
    bool GetRangeTopBorderColor_(uint32_t firstColumn, uint32_t firstRow, uint32_t columnCount, uint32_t rowCount,
                                 uint32_t* value);
    bool GetRowsTopBorderColor_(uint32_t firstRow, uint32_t count, uint32_t* value);
    bool GetColsTopBorderColor_(uint32_t firstColumn, uint32_t count, uint32_t* value);
    uint32_t GetCellTopBorderColor(uint32_t column, uint32_t row);
    bool GetRangeTopBorderColor(uint32_t firstColumn, uint32_t firstRow, uint32_t columnCount, uint32_t rowCount,
                                uint32_t* value);
    bool GetRowsTopBorderColor(uint32_t firstRow, uint32_t count, uint32_t* value);
    bool GetColsTopBorderColor(uint32_t firstColumn, uint32_t count, uint32_t* value);
    uint32_t GetCellBottomBorderColor_(uint32_t column, uint32_t row);
    bool GetRangeBottomBorderColor_(uint32_t firstColumn, uint32_t firstRow, uint32_t columnCount, uint32_t rowCount,
                                    uint32_t* value);
    bool GetRowsBottomBorderColor_(uint32_t firstRow, uint32_t count, uint32_t* value);
    bool GetColsBottomBorderColor_(uint32_t firstColumn, uint32_t count, uint32_t* value);
    uint32_t GetCellBottomBorderColor(uint32_t column, uint32_t row);
    bool GetRangeBottomBorderColor(uint32_t firstColumn, uint32_t firstRow, uint32_t columnCount, uint32_t rowCount,
                                   uint32_t* value);
    bool GetRowsBottomBorderColor(uint32_t firstRow, uint32_t count, uint32_t* value);
    bool GetColsBottomBorderColor(uint32_t firstColumn, uint32_t count, uint32_t* value);
    uint32_t GetCellLeftBorderColor_(uint32_t column, uint32_t row);
    bool GetRangeLeftBorderColor_(uint32_t firstColumn, uint32_t firstRow, uint32_t columnCount, uint32_t rowCount,
                                  uint32_t* value);
    bool GetRowsLeftBorderColor_(uint32_t firstRow, uint32_t count, uint32_t* value);
    bool GetColsLeftBorderColor_(uint32_t firstColumn, uint32_t count, uint32_t* value);
    uint32_t GetCellLeftBorderColor(uint32_t column, uint32_t row);
    bool GetRangeLeftBorderColor(uint32_t firstColumn, uint32_t firstRow, uint32_t columnCount, uint32_t rowCount,
                                 uint32_t* value);
    bool GetRowsLeftBorderColor(uint32_t firstRow, uint32_t count, uint32_t* value);
    bool GetColsLeftBorderColor(uint32_t firstColumn, uint32_t count, uint32_t* value);
    uint32_t GetCellRightBorderColor_(uint32_t column, uint32_t row);
    bool GetRangeRightBorderColor_(uint32_t firstColumn, uint32_t firstRow, uint32_t columnCount, uint32_t rowCount,
                                   uint32_t* value);
    bool GetRowsRightBorderColor_(uint32_t firstRow, uint32_t count, uint32_t* value);
    bool GetColsRightBorderColor_(uint32_t firstColumn, uint32_t count, uint32_t* value);
    uint32_t GetCellRightBorderColor(uint32_t column, uint32_t row);
    bool GetRangeRightBorderColor(uint32_t firstColumn, uint32_t firstRow, uint32_t columnCount, uint32_t rowCount,
                                  uint32_t* value);
    bool GetRowsRightBorderColor(uint32_t firstRow, uint32_t count, uint32_t* value);
    bool GetColsRightBorderColor(uint32_t firstColumn, uint32_t count, uint32_t* value);
    int32_t GetCellTopBorderStyle(uint32_t column, uint32_t row);
    bool GetRangeTopBorderStyle(uint32_t firstColumn, uint32_t firstRow, uint32_t columnCount, uint32_t rowCount,
                                int32_t* value);
    bool GetRowsTopBorderStyle(uint32_t firstRow, uint32_t count, int32_t* value);
    bool GetColsTopBorderStyle(uint32_t firstColumn, uint32_t count, int32_t* value);
    int32_t GetCellBottomBorderStyle(uint32_t column, uint32_t row);
    bool GetRangeBottomBorderStyle(uint32_t firstColumn, uint32_t firstRow, uint32_t columnCount, uint32_t rowCount,
                                   int32_t* value);
    bool GetRowsBottomBorderStyle(uint32_t firstRow, uint32_t count, int32_t* value);
    bool GetColsBottomBorderStyle(uint32_t firstColumn, uint32_t count, int32_t* value);
    int32_t GetCellLeftBorderStyle(uint32_t column, uint32_t row);
    bool GetRangeLeftBorderStyle(uint32_t firstColumn, uint32_t firstRow, uint32_t columnCount, uint32_t rowCount,
                                 int32_t* value);
    bool GetRowsLeftBorderStyle(uint32_t firstRow, uint32_t count, int32_t* value);
    bool GetColsLeftBorderStyle(uint32_t firstColumn, uint32_t count, int32_t* value);
    int32_t GetCellRightBorderStyle(uint32_t column, uint32_t row);
    bool GetRangeRightBorderStyle(uint32_t firstColumn, uint32_t firstRow, uint32_t columnCount, uint32_t rowCount,
                                  int32_t* value);
    bool GetRowsRightBorderStyle(uint32_t firstRow, uint32_t count, int32_t* value);
    bool GetColsRightBorderStyle(uint32_t firstColumn, uint32_t count, int32_t* value);
    int32_t GetCellVAlign(uint32_t column, uint32_t row);
    bool GetRangeVAlign(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, int32_t* value);
    bool GetRowsVAlign(uint32_t firstRow, uint32_t count, int32_t* value);
    bool GetColsVAlign(uint32_t firstColumn, uint32_t count, int32_t* value);
    int32_t GetCellHAlign(uint32_t column, uint32_t row);
    bool GetRangeHAlign(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, int32_t* value);
    bool GetRowsHAlign(uint32_t firstRow, uint32_t count, int32_t* value);
    bool GetColsHAlign(uint32_t firstColumn, uint32_t count, int32_t* value);
    Ref<String> GetCellFontName(uint32_t column, uint32_t row);
    bool GetRangeFontName(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, MutableString* value);
    bool GetRowsFontName(uint32_t firstRow, uint32_t count, MutableString* value);
    bool GetColsFontName(uint32_t firstColumn, uint32_t count, MutableString* value);
    int32_t GetCellFontSize(uint32_t column, uint32_t row);
    bool GetRangeFontSize(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, int32_t* value);
    bool GetRowsFontSize(uint32_t firstRow, uint32_t count, int32_t* value);
    bool GetColsFontSize(uint32_t firstColumn, uint32_t count, int32_t* value);
    bool GetCellBold(uint32_t column, uint32_t row);
    bool GetRangeBold(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, bool* value);
    bool GetRowsBold(uint32_t firstRow, uint32_t count, bool* value);
    bool GetColsBold(uint32_t firstColumn, uint32_t count, bool* value);
    bool GetCellItalic(uint32_t column, uint32_t row);
    bool GetRangeItalic(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, bool* value);
    bool GetRowsItalic(uint32_t firstRow, uint32_t count, bool* value);
    bool GetColsItalic(uint32_t firstColumn, uint32_t count, bool* value);
    bool GetCellUnderline(uint32_t column, uint32_t row);
    bool GetRangeUnderline(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, bool* value);
    bool GetRowsUnderline(uint32_t firstRow, uint32_t count, bool* value);
    bool GetColsUnderline(uint32_t firstColumn, uint32_t count, bool* value);
    bool GetCellStrikethrough(uint32_t column, uint32_t row);
    bool GetRangeStrikethrough(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, bool* value);
    bool GetRowsStrikethrough(uint32_t firstRow, uint32_t count, bool* value);
    bool GetColsStrikethrough(uint32_t firstColumn, uint32_t count, bool* value);
    bool GetCellWrap(uint32_t column, uint32_t row);
    bool GetRangeWrap(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, bool* value);
    bool GetRowsWrap(uint32_t firstRow, uint32_t count, bool* value);
    bool GetColsWrap(uint32_t firstColumn, uint32_t count, bool* value);
    bool GetCellLocked(uint32_t column, uint32_t row);
    bool GetRangeLocked(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, bool* value);
    bool GetRowsLocked(uint32_t firstRow, uint32_t count, bool* value);
    bool GetColsLocked(uint32_t firstColumn, uint32_t count, bool* value);
    // End of generated declarations.

    // Base types of the values (0 for a position without a cell, -2 when it cannot be told).
    int32_t GetCellDataType(uint32_t column, uint32_t row);
    bool GetRangeDataType(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, int32_t* type,
                          bool skipEmpty);
    bool GetRowsDataType(uint32_t firstRow, uint32_t count, int32_t* type, bool skipEmpty);
    bool GetColsDataType(uint32_t firstColumn, uint32_t count, int32_t* type, bool skipEmpty);
    bool DoGetRangeDataType(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, int32_t* type,
                            bool skipEmpty);

    // Merged areas: the anchor's format holds the extent; the covered cells are removed.
    void MergeCells(uint32_t column, uint32_t row, uint32_t mergeCols, uint32_t mergeRows);
    bool CheckMergeCellsArguments(uint32_t column, uint32_t row, uint32_t mergeCols, uint32_t mergeRows) const;
    void DoMergeCells(uint32_t column, uint32_t row, uint32_t mergeCols, uint32_t mergeRows, bool skipLowLevel);
    void HighLevelMergeCells(uint32_t column, uint32_t row, uint32_t mergeCols, uint32_t mergeRows);
    void LowLevelMergeCells(uint32_t column, uint32_t row, uint32_t mergeCols, uint32_t mergeRows);
    void UnMergeCell(uint32_t column, uint32_t row);
    bool CheckUnMergeCellArguments(uint32_t column, uint32_t row) const;
    void DoUnMergeCell(uint32_t column, uint32_t row);
    void HighLevelUnMergeCell(uint32_t column, uint32_t row);
    void LowLevelUnMergeCell(uint32_t column, uint32_t row);
    void SetupMergedCells();
    // After an edit that stored a cell at one place and can merge or unmerge nothing else: brings
    // that place's entry in a kept anchor list up to date. Answers false when an area came, went
    // or changed its extent there, when the covered places' answers must be dropped as well.
    bool UpdateMergedCellsAt(uint32_t column, uint32_t row);
    // The anchors (CellHolder) in row order, then column order; owned by the sheet.
    MutableArray* GetMergeInfo();
    void GetCellMergeInfo(uint32_t column, uint32_t row, bool lookUp, bool* covered, int32_t* mergeCols,
                          int32_t* mergeRows, uint32_t* anchorColumn, uint32_t* anchorRow);

    // Styles: the distinct formats of the sheet, collected for a writer.
    void SetupWorksheetStyles(WorkbookStyles* styles);
    void ResetFormatCookies();
    void SetupFormatStyle(WorkbookStyles* styles, int32_t baseType, CellFormat* format, uint32_t* counter);
    WorkbookStyle* FindMatchingStyle(WorkbookStyles* styles, int32_t baseType, CellFormat* format);
    static bool StyleMatchesFormat(WorkbookStyle* style, int32_t baseType, CellFormat* format);

    // --- frozen panes ----------------------------------------------------------------------------
    uint32_t GetFrozenRows() const { return m_uiFrozenRows; }
    uint32_t GetFrozenCols() const { return m_uiFrozenCols; }
    uint32_t GetFrozenRowStart() const { return m_uiFrozenRowStart; }
    uint32_t GetFrozenColStart() const { return m_uiFrozenColStart; }
    void SetFrozenState(uint32_t splitRow, uint32_t splitColumn, uint32_t startRow, uint32_t startColumn);
    bool CheckSetFrozenStateArguments(uint32_t splitRow, uint32_t splitColumn, uint32_t startRow,
                                      uint32_t startColumn) const;
    void DoSetFrozenState(uint32_t splitRow, uint32_t splitColumn, uint32_t startRow, uint32_t startColumn,
                          bool skipWriteBack);
    void HighLevelSetFrozenState(uint32_t splitRow, uint32_t splitColumn, uint32_t startRow, uint32_t startColumn);

    // --- emptying --------------------------------------------------------------------------------
    // Mode 0 removes the cell; any other mode empties it in place (mode 3 keeps its whole format).
    Ref<Cell> ClearCell(uint32_t column, uint32_t row, int32_t mode);
    void DoEmptyCell(uint32_t column, uint32_t row, int32_t mode);
    // Bounds inclusive; only stored positions are visited, so a range reaching the end of the
    // sheet costs what the sheet holds, not what it could hold.
    void DoEmptyCells(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom, int32_t mode);

    // --- caches and references -------------------------------------------------------------------
    bool IsCachingEnabled() const { return m_bCacheEnabled; }
    bool EnableCaching(bool enable);
    void ClearCache();
    void DoClearCache();
    // The sheet's own caches (the row count), without its cells' answers. The merged-area list is
    // dropped, and the sizes stamp renewed, only by a full clear not told they stayed as they were.
    void ClearSheetLevelCache();
    // What a full clear after an edit may leave: the anchor list when the edit can merge or
    // unmerge nothing (values, most formats), the sizes when it can change no row height or column
    // width.
    enum KeptCaches : uint32_t { kKeepMergedCells = 1, kKeepSizes = 2 };
    void ClearCacheKeeping(uint32_t kept);

    // --- sizes stamp -------------------------------------------------------------------------------
    // Renewed by every edit that may change a row height or column width, and unique across
    // sheets, so that positions summed outside the sheet (the grid's) know when to be summed again.
    uint64_t GetSizesStamp() const { return m_uiSizesStamp; }
    // The first row and column whose size may have changed since an older stamp of this sheet
    // (kNotKnown: none); false when the sheet cannot tell, when any may have.
    bool GetSizeChangesSince(uint64_t stamp, uint32_t* firstRow, uint32_t* firstColumn) const;
    // Renews the stamp for sizes changed from these indexes on (kNotKnown: none in that direction).
    void NoteSizesChanged(uint32_t firstRow, uint32_t firstColumn);
    // Every road that stores or hands out a cell to change marks the workbook's index stale.
    void InvalidateDependencyIndex();
    // The index of the exact lookups into this sheet's columns and rows; used only while caching.
    ExactLookupIndex& GetExactLookupIndex() { return m_ExactLookups; }
    void InvalidateReferenceToWorksheet(Worksheet* worksheet);

    // --- undo hooks: no worksheet edit records an undo step ---------------------------------------
    void CreateCellUndo(uint32_t /*column*/, uint32_t /*row*/) {}
    void CreateRenameWorksheetUndo() {}
    void CreateFrozenPanesUndo() {}

    // --- cell values, ranges, emptying, floating items, write-back and undo hooks ------------------
    // Typed text: parsed into a value or formula unless the position's format is text.
    void SetCellValue(uint32_t column, uint32_t row, const String* text, WorksheetError* error);
    // valueKind -1 parses the text; any other kind stores it as that kind of constant.
    void DoSetCellValue(uint32_t column, uint32_t row, const String* text, WorksheetError* error, int32_t valueKind,
                        int32_t displayType, bool skipWriteBack);
    // Whether the workbook's dependency index holds, asked before a value edit hands its cell out
    // (which marks the index stale) so that the edit can tell the index it still holds.
    bool DependencyIndexIsValid();
    // After a value stored at one position: that position and what depends on it cleared, the
    // merged areas and sizes kept unless the position's own merged area came or went.
    void ClearCacheAfterValueAt(uint32_t column, uint32_t row, bool indexed);
    Ref<Cell> HighLevelSetCellValue(uint32_t column, uint32_t row, const String* text, WorksheetError* error,
                                    int32_t valueKind, int32_t displayType);
    void LowLevelSetCellValue(uint32_t column, uint32_t row, Cell* cell);
    // Gives a freshly parsed cell without a format the display type its content calls for.
    void SetupCellFormatFromContent(uint32_t column, uint32_t row, Cell* cell);

    // Row by row over the range's positions on this sheet, null markers for empty ones. An
    // invalid range sets #REF!; a range of more than kMaxRangeListEntries positions sets #NUM!
    // rather than building a list of billions of markers.
    static constexpr uint64_t kMaxRangeListEntries = uint64_t{1} << 24;
    bool GetCellsInRange(CellRange* range, MutableArray* cells, WorksheetError* error);
    Ref<Cell> GetCellInRange(CellRange* range, uint32_t columnOffset, uint32_t rowOffset, WorksheetError* error);
    Ref<Cell> GetCellInRangeByIndex(CellRange* range, uint32_t index, WorksheetError* error);

    void EmptyCell(uint32_t column, uint32_t row, int32_t mode);
    void EmptyCells(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom, int32_t mode);

    void AddFloatingItem(Ref<FloatingWorksheetItem> item);
    uint32_t GetFloatingItemCount() const { return m_pFloatingItems->count(); }
    FloatingWorksheetItem* GetFloatingItem(uint32_t index) const;
    // The places, as the sheet's drawing was read, of anchors a save left out of it (charts of a
    // deleted sheet), in order: the anchors after them moved up in the file written, and the
    // items' source anchors still count them.
    std::vector<uint32_t>& GetLeftOutDrawingAnchors() { return m_leftOutDrawingAnchors; }

    // The ids of functions at the top of this sheet's formulas, appended to the list when new.
    void GetFunctionsUsed(std::vector<int32_t>& list);
    static void AppendFunction(int32_t functionId, std::vector<int32_t>& list);

    LowLevelWorksheet* GetLowLevelWorksheet() const;
    void SetLowLevelWorksheet(Ref<LowLevelWorksheet> lowLevelWorksheet);
    void LowLevelSetFrozenState(uint32_t splitRow, uint32_t splitColumn, uint32_t startRow, uint32_t startColumn);
    // Every cell drops its file-level cell, then the sheet its low-level sheet.
    void DetachLowLevelWorksheet();

    void CreateEmptyCellsUndo(uint32_t /*left*/, uint32_t /*top*/, uint32_t /*right*/, uint32_t /*bottom*/,
                              int32_t /*mode*/) {}
    void CreateDeleteRowsColsUndo(bool /*rows*/, uint32_t /*first*/, uint32_t /*count*/) {}
    void CreateInsertRowsColsUndo(bool /*rows*/, uint32_t /*first*/, uint32_t /*count*/) {}
    void CreateSetCellsUndo(uint32_t /*column*/, uint32_t /*row*/, uint32_t /*columns*/, uint32_t /*rows*/,
                            const String* /*description*/) {}

    // The default-format lists, for the undo records that put saved entries back.
    MutableArray* GetRowDefaults_() const { return m_pRowDefaults_.get(); }
    MutableArray* GetColDefaults_() const { return m_pColDefaults_.get(); }

    // --- structural edits: rows, columns and blocks, with every reference following its cells ----
    void InsertRows(uint32_t firstRow, uint32_t count);
    bool CheckInsertRowsArguments(uint32_t /*firstRow*/, uint32_t count) const { return count != 0; }
    void DoInsertRows(uint32_t firstRow, uint32_t count);
    bool HighLevelInsertRows(uint32_t firstRow, uint32_t count);
    void LowLevelInsertRows(uint32_t firstRow, uint32_t count);
    void InsertCols(uint32_t firstColumn, uint32_t count);
    bool DoInsertCols(uint32_t firstColumn, uint32_t count);
    void DeleteRows(uint32_t firstRow, uint32_t count);
    bool CheckDeleteRowsArguments(uint32_t /*firstRow*/, uint32_t count) const { return count != 0; }
    void DoDeleteRows(uint32_t firstRow, uint32_t count);
    void HighLevelDeleteRows(uint32_t firstRow, uint32_t count);
    void LowLevelDeleteRows(uint32_t firstRow, uint32_t count);
    void DeleteCols(uint32_t firstColumn, uint32_t count);
    void DoDeleteCols(uint32_t firstColumn, uint32_t count);
    static void DeleteRowColFormats(uint32_t first, uint32_t count, MutableArray* defaults);
    // Bounds inclusive; the cells below (shiftDown) or to the right move away from the block.
    void InsertCells(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom, bool shiftDown);
    // Bounds inclusive; the cells below (shiftUp) or to the right move into the block.
    void DeleteCells(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom, bool shiftUp);
    void EmptyRows(uint32_t firstRow, uint32_t count, int32_t mode);
    void EmptyCols(uint32_t firstColumn, uint32_t count, int32_t mode);
    // Trims empty slots and rows at the ends of the storage and recounts the columns.
    void Shrink();
    void RecalculateColumns();
    // Hands the record to the whole workbook (this sheet alone without one).
    void ShiftReferences(ShiftReferencesContext* context);
    void DoShiftReferences(ShiftReferencesContext* context);
    // count >= 0 inserts before first; count < 0 deletes -count from first.
    void ShiftRowReferences(uint32_t firstRow, int32_t count);
    void ShiftColReferences(uint32_t firstColumn, int32_t count);

    // --- copy and move: this sheet is the destination; a null source is this sheet ---------------
    void CopyCells(uint32_t srcColumn, uint32_t srcRow, uint32_t dstColumn, uint32_t dstRow, uint32_t columns,
                   uint32_t rows, bool copyFormat);
    void CopyCellsEx(Worksheet* source, uint32_t srcColumn, uint32_t srcRow, uint32_t dstColumn, uint32_t dstRow,
                     uint32_t columns, uint32_t rows, bool copyFormat);
    void CopyCellToRange(uint32_t srcColumn, uint32_t srcRow, uint32_t column1, uint32_t row1, uint32_t column2,
                         uint32_t row2, bool copyFormat);
    void CopyCellToRangeEx(Worksheet* source, uint32_t srcColumn, uint32_t srcRow, uint32_t column1, uint32_t row1,
                           uint32_t column2, uint32_t row2, bool copyFormat);
    void CopyRows(uint32_t srcRow, uint32_t dstRow, uint32_t count, bool copyFormat);
    void CopyRowsEx(Worksheet* source, uint32_t srcRow, uint32_t dstRow, uint32_t count, bool copyFormat);
    void CopyCols(uint32_t srcColumn, uint32_t dstColumn, uint32_t count, bool copyFormat);
    void CopyColsEx(Worksheet* source, uint32_t srcColumn, uint32_t dstColumn, uint32_t count, bool copyFormat);
    void MoveCells(uint32_t srcColumn, uint32_t srcRow, uint32_t dstColumn, uint32_t dstRow, uint32_t columns,
                   uint32_t rows);
    void MoveCellsEx(Worksheet* source, uint32_t srcColumn, uint32_t srcRow, uint32_t dstColumn, uint32_t dstRow,
                     uint32_t columns, uint32_t rows);
    void MoveRows(uint32_t srcRow, uint32_t dstRow, uint32_t count);
    void MoveRowsEx(Worksheet* source, uint32_t srcRow, uint32_t dstRow, uint32_t count);
    void MoveCols(uint32_t srcColumn, uint32_t dstColumn, uint32_t count);
    void MoveColsEx(Worksheet* source, uint32_t srcColumn, uint32_t dstColumn, uint32_t count);
    void DoCopyCells(int32_t kind, Worksheet* source, uint32_t srcColumn, uint32_t srcRow, uint32_t dstColumn,
                     uint32_t dstRow, uint32_t columns, uint32_t rows, bool copyFormat);
    void DoMoveCells(int32_t kind, Worksheet* source, uint32_t srcColumn, uint32_t srcRow, uint32_t dstColumn,
                     uint32_t dstRow, uint32_t columns, uint32_t rows);

    // The length of the row list, empty trailing rows included.
    uint32_t GetStoredRowCount_() const;
    // Empties the stored slots of a block, with no dirty marking and no cache clearing.
    void EmptyBlock_(uint32_t column, uint32_t row, uint32_t columns, uint32_t rows);

    // --- sorting and find (Worksheet_Sort.cpp, Worksheet_Search.cpp) -------------------------------
    // Sorting puts one total order on values (empty, numbers, dates, texts, errors, logical values;
    // texts case-insensitively by the locale's collation) and keeps rows that compare equal in
    // their order. Keys are absolute columns (rows); ranges are inclusive and clamped to the sheet.
    // A range that a merged area spans across rows (columns), or reaches over the side of, is not
    // sorted (false): moving the merge's anchor would hide other rows' values under it.
    bool SortRangeByCol(uint32_t firstCol, uint32_t firstRow, uint32_t lastCol, uint32_t lastRow, uint32_t keyOffset,
                        bool ascending);
    bool SortRangeByCols(uint32_t firstCol, uint32_t firstRow, uint32_t lastCol, uint32_t lastRow,
                         const uint32_t* keyCols, uint32_t keyCount, bool ascending);
    bool SortRangeByRow(uint32_t firstCol, uint32_t firstRow, uint32_t lastCol, uint32_t lastRow, uint32_t keyOffset,
                        bool ascending);
    bool SortRangeByRows(uint32_t firstCol, uint32_t firstRow, uint32_t lastCol, uint32_t lastRow,
                         const uint32_t* keyRows, uint32_t keyCount, bool ascending);
    int32_t DoCompareRows(uint32_t rowA, uint32_t rowB, const uint32_t* keyCols, uint32_t keyCount, bool ascending);
    int32_t DoCompareCols(uint32_t colA, uint32_t colB, const uint32_t* keyRows, uint32_t keyCount, bool ascending);
    // -1, 0 or 1; either value may be null (an absent cell).
    int32_t CompareCells(CellBase* a, CellBase* b, uint32_t rowA, uint32_t colA, uint32_t rowB, uint32_t colB);
    // What undoing a sort puts back on a cell it moved: the formula as it read before its
    // references were shifted, and a file's formula text, which a move lets go.
    struct SortMovedCell {
        Ref<Cell> cell;
        Ref<CalculatedCell> formula;
        Ref<String> fileText;
    };
    // order[i] is the row (column) whose cells go to position first + i, a permutation of the
    // range's rows (columns). With saved, the moved cells' references are shifted and what an undo
    // needs is kept there; without, the cells move as they are (an undo moving them back).
    void RearrangeRows(const uint32_t* order, uint32_t firstCol, uint32_t firstRow, uint32_t lastCol, uint32_t lastRow,
                       std::vector<SortMovedCell>* saved);
    void RearrangeCols(const uint32_t* order, uint32_t firstCol, uint32_t firstRow, uint32_t lastCol, uint32_t lastRow,
                       std::vector<SortMovedCell>* saved);
    void QuickSortRows(uint32_t* indexes, uint32_t count, const uint32_t* keyCols, uint32_t keyCount, bool ascending);
    void QuickSortRowsEx(uint32_t* indexes, int64_t low, int64_t high, const uint32_t* keyCols, uint32_t keyCount,
                         bool ascending);
    void QuickSortCols(uint32_t* indexes, uint32_t count, const uint32_t* keyRows, uint32_t keyCount, bool ascending);
    void QuickSortColsEx(uint32_t* indexes, int64_t low, int64_t high, const uint32_t* keyRows, uint32_t keyCount,
                         bool ascending);
    // Find: the next cell in reading order from the start cell (the previous one when backwards)
    // whose display text (lookIn 0), edit text (1) or either (2) matches. Modes: 0 whole text,
    // 1 starts with, 2 ends with, 3 contains. The outs are written only on a match and may be null.
    bool Search(const String* text, uint32_t startCol, uint32_t startRow, bool includeStart, bool backwards,
                bool matchCase, int32_t matchMode, int32_t lookIn, uint32_t* outCol, uint32_t* outRow,
                bool* outFoundInValue);
    bool MatchCell(uint32_t column, uint32_t row, const String* text, bool matchCase, int32_t matchMode, int32_t lookIn,
                   bool* outFoundInValue);
    static bool MatchValue(const String* search, const String* cellText, bool matchCase, int32_t matchMode);
    // The model's byte stream and clipboard data (Workbook_Stream.cpp). Readers check every count
    // against the bytes left and the sheet's limits; a paste fills the whole requested area, the
    // part beyond the copied cells emptied.
    bool LoadFromStream(BaseBinaryInputStream* stream, WBReadContext* context, void* extra);
    bool LoadFormatArrayFromStream(MutableArray* list, BaseBinaryInputStream* stream, WBReadContext* context);
    Ref<MutableData> GetClipboardData(uint32_t leftCol, uint32_t topRow, uint32_t cols, uint32_t rows, ErrorOb* error);
    // ---- the application's names for these operations (defined in Classes/TsrAdaptors.cpp)
    Ref<String> cellFontNameForColumn(int32_t column, int32_t row);
    // A new string on every call; empty when there is no cell.
    Ref<String> cellValueForColumn(uint32_t column, uint32_t row);
    Ref<Cell> cellForColumn(uint32_t column, uint32_t row, bool* created);
    Ref<Cell> cellForColumnRow(uint32_t column, uint32_t row);
    Ref<MutableData> clipboardDataWithLeft(uint32_t leftColumn, uint32_t topRow, uint32_t columns, uint32_t rows,
                                           ErrorOb* error);
    // The clipboard data of a block written a row at a time, so that a caller making another form
    // of the same rows beside it visits each cell once while what the cell made on the way (a
    // formula decoded for the visit) is still at hand. The bytes are GetClipboardData's.
    class ClipboardBlockWriter {
    public:
        ClipboardBlockWriter(Worksheet* sheet, uint32_t leftCol, uint32_t topRow, uint32_t cols, uint32_t rows);
        ~ClipboardBlockWriter();
        ClipboardBlockWriter(const ClipboardBlockWriter&) = delete;
        ClipboardBlockWriter& operator=(const ClipboardBlockWriter&) = delete;
        // Writes the block's rows up to the sheet row given, inclusive, that are not written yet.
        void writeRowsThrough(int64_t row);
        // The rows left, then the data; none when a write failed.
        Ref<MutableData> finish();

    private:
        Ref<Worksheet> m_sheet;
        Ref<MemoryOutputStream> m_stream;
        uint32_t m_leftCol = 0;
        int32_t m_lastCol = -1;
        int32_t m_lastRow = -1;
        int64_t m_nextRow = 0;
        bool m_failed = false;
    };
    bool WriteClipboardDataToStream(BaseBinaryOutputStream* stream, uint32_t leftCol, uint32_t topRow, uint32_t cols,
                                    uint32_t rows, ErrorOb* error);
    bool GetClipboardDataExtentFromStream(BaseBinaryInputStream* stream, uint32_t* outCols, uint32_t* outRows,
                                          ErrorOb* error);
    bool ReadClipboardDataFromStream(BaseBinaryInputStream* stream, bool keepSource, uint32_t targetCol,
                                     uint32_t targetRow, ErrorOb* error);
    // The same read with nothing stored: every count checked against the bytes and every cell
    // record parsed, its references moved to the target and its edit text made (a record can read
    // and still name what the sheet cannot write back), each cell dropped when checked. The sheet
    // is not changed; a paste's check reads the block so before the paste writes it.
    bool CheckClipboardDataFromStream(BaseBinaryInputStream* stream, uint32_t targetCol, uint32_t targetRow);
    // A block read whole for a paste at one place: the cells the check took, each with its
    // references moved there, kept so that the paste stores them instead of reading the block
    // again.
    class PastedClipboardBlock {
    public:
        PastedClipboardBlock() = default;
        PastedClipboardBlock(PastedClipboardBlock&&) = default;
        PastedClipboardBlock& operator=(PastedClipboardBlock&&) = default;

    private:
        friend class Worksheet;
        uint32_t m_targetCol = 0, m_targetRow = 0, m_cols = 0, m_rows = 0;
        bool m_keepSource = false;
        // The written block's extent, and its cells row by row; null for no cell and for a place
        // past the sheet's edge.
        uint32_t m_width = 0, m_height = 0;
        std::vector<Ref<Cell>> m_cells;
    };
    // CheckClipboardDataFromStream for this sheet, keeping the cells it checked in block; the
    // references move as a paste with keepSource moves them. False, with block left empty, when
    // any part does not read or check. The sheet is not changed.
    bool ReadPastedClipboardBlock(BaseBinaryInputStream* stream, bool keepSource, uint32_t targetCol,
                                  uint32_t targetRow, PastedClipboardBlock* block);
    bool SetClipboardData(const Data* data, bool keepSource, uint32_t targetCol, uint32_t targetRow, ErrorOb* error);
    // first, when given, is data read already by ReadPastedClipboardBlock at the target and with
    // keepSource: the first tile stores its cells, and the later tiles read the data.
    bool SetClipboardDataEx(const Data* data, bool keepSource, uint32_t targetCol, uint32_t targetRow,
                            uint32_t targetCols, uint32_t targetRows, ErrorOb* error,
                            PastedClipboardBlock* first = nullptr);
    // Comma-separated text out (Worksheet_CSV.cpp): every row up to the row count, every column up to
    // the column count, non-empty display texts in double quotes, CR LF after each row, UTF-8.
    // False, with a message in errorText when one is given, as soon as a write fails.
    bool WriteToCSVStream(WSBaseOutputStream* stream, MutableString* errorText);
    // The rows and columns that text covers: from A1 to the last row and the last column holding
    // a value (a formatted blank past them adds nothing).
    struct CSVTextExtent {
        uint32_t rows = 0;
        uint32_t columns = 0;
    };
    CSVTextExtent GetCSVTextExtent();
    // Whether the cell's text is one its file's format hides (a text section left empty, as in
    // ";;;"): neither the comma-separated text nor the grid shows it; formulas still read it.
    bool CellTextIsHidden(uint32_t column, uint32_t row);
    // The text a cell shows, put through its file format's text section ("@", "\"<\"@\">\"", the
    // fourth of four) when its value is a text; any other text as it is. sheetFormat is the
    // format of the cell's row, column or sheet, for a cell without its own.
    static Ref<String> ThroughTextSection_(Cell* cell, CellFormat* sheetFormat, MutableArray* stack, Ref<String> text);

    // --- the .xls writer's drawings: the file's own objects handed over to the model
    // The pictures and shapes of the file the sheet was read from, each with its source anchor, for
    // a writer that writes every object from the model; moves and placed objects stay floating items.
    void AddFileDrawingObject(Ref<FloatingWorksheetItem> item) { m_fileDrawingObjects.push_back(std::move(item)); }
    uint32_t GetFileDrawingObjectCount() const { return uint32_t(m_fileDrawingObjects.size()); }
    FloatingWorksheetItem* GetFileDrawingObject(uint32_t index) const {
        return index < m_fileDrawingObjects.size() ? m_fileDrawingObjects[index].get() : nullptr;
    }
    void ClearFileDrawingObjects() { m_fileDrawingObjects.clear(); }

private:
    Ref<MutableArray> m_pFloatingItems = MutableArray::create();
    std::vector<uint32_t> m_leftOutDrawingAnchors;
    Ref<LowLevelWorksheet> m_pLowLevelWorksheet;
    // Stores into a list, first padding it with null markers up to the index.
    static void StoreAt(MutableArray* list, uint32_t index, Object* object);
    // Every cell looked up comes through here twice (its row, then its slot), so it is inline:
    // the slot is read from the vector, which the count check already bounds, and the empty
    // marker is found once.
    static Object* ObjectAt(const MutableArray* list, uint32_t index) {
        if (!list) return nullptr;
        const std::vector<Ref<Object>>& slots = list->objects();
        if (index >= slots.size()) return nullptr;
        Object* object = slots[index].get();
        return object == EmptySlot() ? nullptr : object;
    }
    static Object* EmptySlot() {
        static Object* const slot = Null::null();
        return slot;
    }
    // The cell in a row's slot, a shared formatted blank there replaced by a private copy first.
    Cell* OwnCellAt(MutableArray* list, uint32_t column);
    // GetCellValue and GetCellValueUncached.
    Ref<String> CellValueText(uint32_t column, uint32_t row, bool keepInCache);
    // ReadClipboardDataFromStream (store), CheckClipboardDataFromStream (kept null) and
    // ReadPastedClipboardBlock (the checked cells kept in kept).
    bool ReadClipboardBlock(BaseBinaryInputStream* stream, bool keepSource, uint32_t targetCol, uint32_t targetRow,
                            bool store, PastedClipboardBlock* kept);
    // Stores a block ReadPastedClipboardBlock read, as ReadClipboardDataFromStream stores it.
    void StorePastedClipboardBlock(PastedClipboardBlock* block);

    Ref<String> m_psName;
    Ref<CellFormat> m_pDefaultFormat;
    Ref<ConditionalNumberFormats> m_pConditionalNumberFormats_;
    std::vector<KeptFileRecord> m_fileConditionalFormats_;
    PagePrint m_pagePrint_;
    Ref<MutableArray> m_pColDefaults_;
    Ref<MutableArray> m_pRowDefaults_;
    // Ties the undo steps of a whole-row or whole-column format write together.
    void TetherUndo(bool tether);
    // The merged-area anchors, rebuilt on demand over every stored cell; kept across value and
    // format edits, dropped by every other cache clear.
    Ref<MutableArray> m_pMergedCells;
    uint32_t m_uiKeptCaches = 0;
    // The last few size changes, for GetSizeChangesSince; older ones are only remembered as the
    // newest stamp forgotten.
    struct SizeChange {
        uint64_t stamp;
        uint32_t firstRow, firstColumn;
    };
    static constexpr size_t kRememberedSizeChanges = 16;
    static uint64_t NewSizesStamp();
    uint64_t m_uiSizesStamp = NewSizesStamp();
    uint64_t m_uiSizesForgotten = m_uiSizesStamp;
    std::vector<SizeChange> m_SizeChanges;
    Ref<MutableArray> m_pRows_;
    uint32_t m_uiFrozenRows = 0;
    uint32_t m_uiFrozenCols = 0;
    uint32_t m_uiFrozenRowStart = 0;
    uint32_t m_uiFrozenColStart = 0;
    // Weak, so that a sheet a caller still holds never points into a released workbook.
    WeakRef<Workbook> m_pWorkbook;
    uint32_t m_uiRows = kNotKnown;
    uint32_t m_uiColumns = 0;
    bool m_bCacheEnabled = true;
    bool m_bUse1904DateSystem = false;
    ExactLookupIndex m_ExactLookups;
    // The .xls writer's drawings: the file's own objects (above).
    std::vector<Ref<FloatingWorksheetItem>> m_fileDrawingObjects;
};

}  // namespace tsr
