#pragma once
// The part model of a SpreadsheetML package: thin objects over the element trees of the workbook
// part and of each worksheet part. Nothing is copied out of the trees: every read goes to the
// elements and every change is made in them, so a save writes the trees as they stand. Row, cell
// and column wrappers are built on first use and kept in step with the elements they wrap.
//
// Indexes are zero-based in memory (0xFFFFFFFF: none, or not yet read) and one-based or A1 text in
// the file. Numbers read from a file outside the sheet's 1,048,576 rows and 16,384 columns read
// as absent.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/containers/XMLDocument.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

namespace tsr {

class XLSXBorderStyle;
class XLSXCell;
class XLSXDocument;
class XLSXFontStyle;
class XLSXRelationships;
class XLSXStyles;
class XLSXWorksheet;
class XLSXXfStyle;
class ObjectRef;

class XLSXWorkbook : public Object {
public:
    XLSXWorkbook();
    ~XLSXWorkbook() override;

    uint32_t GetWorksheetCount() const { return m_pWorksheets->count(); }
    // Null out of range; the worksheet's tree is loaded first.
    XLSXWorksheet* GetWorksheet(uint32_t index) const;
    int32_t FindWorksheetIndex(const XLSXWorksheet* worksheet) const;
    // A new worksheet part with its sheet element, relationship, content-type override and tree,
    // inserted at the index (appended past the end).
    XLSXWorksheet* NewWorksheet(const String* name, uint32_t index);
    Ref<String> GetUniqueSheetID() const;
    XMLTag* CreateSheetTag(XLSXWorksheet* worksheet, uint32_t index);
    Ref<XMLDocument> CreateWorksheetDocument(XLSXWorksheet* worksheet);
    void AddContentTypeWorksheet(XLSXWorksheet* worksheet);
    void AddWorksheetRelationship(XLSXWorksheet* worksheet);
    bool MoveWorksheet(XLSXWorksheet* worksheet, uint32_t index);
    bool DeleteWorksheet(XLSXWorksheet* worksheet);
    uint32_t GetActiveTab() const;
    bool SetActiveTab(uint32_t index);
    bool SelectWorksheet(uint32_t index);

    XLSXXfStyle* GetXLSXXfStyle(uint32_t index) const;
    XLSXFontStyle* GetXLSXFontStyle(uint32_t index) const;
    XLSXBorderStyle* GetXLSXBorderStyle(uint32_t index) const;
    XLSXXfStyle* CopyXLSXXfStyle(XLSXXfStyle* style) const;
    XLSXFontStyle* CopyXLSXFontStyle(XLSXFontStyle* style) const;
    XLSXBorderStyle* CopyXLSXBorderStyle(XLSXBorderStyle* style) const;

    Ref<MutableArray> m_pWorksheets;
    XLSXDocument* m_pXLSXDocument = nullptr;
    Ref<XMLDocument> m_pWorkbookXML_;

private:
    XLSXStyles* styles() const;

    // The largest sheet id among the first counted worksheets, so that a sheet appended after
    // them is numbered without reading every id again (a save of thousands of sheets asked once a
    // sheet). Any other change of the list, seen by the last counted sheet's place, counts afresh.
    mutable uint64_t m_uiLargestCountedSheetId = 0;
    mutable uint32_t m_uiCountedSheets = 0;
    mutable const Object* m_pLastCountedSheet = nullptr;
};

class XLSXCol : public Object {
public:
    explicit XLSXCol(XLSXWorksheet* worksheet) : m_pXLSXWorksheet(worksheet) {}

    // Zero-based; 0xFFFFFFFF when min or max is missing or outside 1..16,384.
    uint32_t GetMin();
    uint32_t GetMax();
    uint32_t GetStyleIndex() const;

    XLSXWorksheet* m_pXLSXWorksheet = nullptr;
    XMLTag* m_pXMLColTag = nullptr;
    uint32_t m_uiMin = 0xFFFFFFFF;
    uint32_t m_uiMax = 0xFFFFFFFF;
};

class XLSXRow : public Object {
public:
    explicit XLSXRow(XLSXWorksheet* worksheet);
    ~XLSXRow() override;

    // Zero-based; 0xFFFFFFFF when r is missing or outside 1..1,048,576 (read again next time).
    uint32_t GetRowIndex();
    void SetRowIndex(uint32_t row);
    MutableArray* GetXLSXCells();
    void SetupXLSXCells();
    XLSXCell* GetXLSXCell(uint32_t column);
    XLSXCell* CreateXLSXCell(uint32_t column);
    XLSXCell* GetOrCreateXLSXCell(uint32_t column);
    // s when customFormat is true, else 0xFFFFFFFF.
    uint32_t GetStyleIndex() const;

    XLSXWorksheet* m_pXLSXWorksheet = nullptr;
    Ref<MutableArray> m_pXLSXCells;
    XMLTag* m_pXMLRowTag = nullptr;
    uint32_t m_uiRow = 0xFFFFFFFF;
};

class XLSXWorksheet : public Object {
public:
    explicit XLSXWorksheet(XLSXWorkbook* workbook);
    ~XLSXWorksheet() override;

    // Loads the part's tree. A part whose sheetData the reader can walk apart (see
    // XLSXSheetDataText.h) is loaded without its rows, which stay as the sheetData text.
    void SetupXMLWorksheetDocument();
    Ref<String> GetWorksheetRelationshipID() const;
    Ref<MutableString> GetPath() const;
    // The name as text: stored encoded, as it stands in the sheet element, and decoded here.
    Ref<String> GetName() const;
    // Encodes the text once and writes it to the sheet element's existing name attribute.
    void SetName(const String* name);
    uint32_t GetColumnCount();
    uint32_t GetRowCount();
    XMLTag* GetColsXMLTag();
    XMLTag* GetSheetDataXMLTag(bool create);
    // The sheetData element as the part's UTF-8 text, which the workbook writer leaves in place of
    // the elements of its rows (a sheet of many cells as elements is most of a save's time and
    // memory): the save copies it into the part, and whatever asks for the sheetData element
    // first has it parsed into the element. Set only while the element has no rows.
    void SetSheetDataText(std::string text) { m_sSheetDataText = std::move(text); }
    const std::string& GetSheetDataText() const { return m_sSheetDataText; }
    // Whether the part's rows were left out of its tree when it was loaded (a sheetData the
    // reader can walk apart, see XLSXSheetDataText.h). The first demand for the sheetData element
    // reads the part again and parses its rows into it, with the package's white-space setting,
    // as loading the part whole would have.
    bool HasSheetDataRowsInPart() const { return m_bSheetDataRowsInPart; }
    // The part's rows as the loading cut them: runs of whole rows, each wrapped in the sheetData
    // start and end tags. The reader takes them out one at a time, parses each into elements of
    // its own and lets it go, so that a read sheet holds neither its rows' text nor their
    // elements; false when none is left. The run is a view of the kept text, good until the
    // next take or until the rows are parsed into the tree.
    bool TakeSheetDataRowRun(std::string_view* run);
    // Runs an edit of the part's rows and cells now, or, while its rows are still only in the
    // package, when whatever asks for them (the sheetData element, the row wrappers, the
    // dimension) has them parsed: edits made before then are run in their order, on the rows as
    // the part holds them. A book read and saved from the model never parses the rows of a part
    // it inserted rows into, nor of the parts whose formulas name it.
    // At most kMostWaitingRowEdits wait: past them the rows are parsed and the edits run, so that a
    // long session of edits a cell at a time holds no more than that.
    void EditRows(std::function<void(XLSXWorksheet*)> edit);
    static constexpr size_t kMostWaitingRowEdits = 65536;
    // Has the rows parsed when edits wait for them: cell formats among those add to the styles
    // part, which the package's save writes before the sheets.
    void RunWaitingRowEdits();
    XMLTag* GetMergeCellsXMLTag(bool create);
    String* LookupString(uint32_t index) const;
    XLSXRelationships* GetXLSXRelationships();

    MutableArray* GetXLSXCols();
    XLSXCol* GetXLSXCol(uint32_t column);
    MutableArray* GetXLSXRows();
    XLSXRow* GetXLSXRow(uint32_t row);
    XLSXRow* CreateXLSXRow(uint32_t row);
    XLSXRow* GetOrCreateXLSXRow(uint32_t row);

    void DoAddColumnInfo(XMLTag* colsTag, uint32_t firstColumn, uint32_t lastColumn, double width, uint32_t style);
    XMLTag* InsertRowOld(uint32_t row);
    XMLTag* AppendCell(XMLTag* rowTag, uint32_t row, uint32_t column);
    void IncreaseWorksheetHeight(uint32_t row, uint32_t count);
    void UpdateWorksheetDimensions(uint32_t firstRow, uint32_t lastRow, uint32_t firstColumn, uint32_t lastColumn,
                                   bool replace);
    void CalculateWorksheetDimensions();
    // Outputs may be null; a text that does not parse leaves 0xFFFFFFFF in them.
    void GetDimensionFromRef(const String* ref, uint32_t* firstRow, uint32_t* firstColumn, uint32_t* lastRow,
                             uint32_t* lastColumn) const;
    void GetPositionFromRef(const String* ref, uint32_t* row, uint32_t* column) const;
    void SetTabSelected(bool selected);
    bool GetFrozenPaneInfo(uint32_t* column, uint32_t* row, uint32_t* leftColumn, uint32_t* topRow);
    void FreezePane(uint32_t column, uint32_t row, uint32_t leftColumn, uint32_t topRow);
    void UnfreezePane();
    void MergeCells(uint32_t firstColumn, uint32_t firstRow, uint32_t lastColumn, uint32_t lastRow, bool updateCount);
    void SetupMergeCellsCount();
    void UnmergeAllCells();

    // --- row insertion and deletion (XLSXWorksheet_Rows.cpp) ------------------------------------
    // They renumber this part's rows and cells and rewrite the references to the rows moved or
    // deleted in the formulas of every worksheet part and in the calculation chain. An area is
    // first column, first row, last column, last row (inclusive; 0xFFFFFFFF as a last index
    // reaches to the end). False, with nothing done, when the part has no sheetData. Each part's
    // rows and formulas are edited through EditRows: a part whose rows are still in the package
    // has them edited once they are parsed.
    bool InsertRows(uint32_t row, uint32_t count);
    bool DeleteRows(uint32_t row, uint32_t count);
    void MoveRowIndexesFrom(uint32_t row, int32_t delta);
    void MoveReferencesToRange(uint32_t firstColumn, uint32_t firstRow, uint32_t lastColumn, uint32_t lastRow,
                               int32_t columnDelta, int32_t rowDelta);
    // The A1 text of the reference moved, or null when it lies outside the area, is no plain
    // reference of a cell, or would leave the sheet.
    static Ref<String> MoveReferenceToRange(const String* reference, uint32_t firstColumn, uint32_t firstRow,
                                            uint32_t lastColumn, uint32_t lastRow, int32_t columnDelta,
                                            int32_t rowDelta);
    void MoveReferencesToWorksheetRange(uint32_t firstColumn, uint32_t firstRow, uint32_t lastColumn, uint32_t lastRow,
                                        int32_t columnDelta, int32_t rowDelta);
    void MoveCalcChainReferences(uint32_t firstColumn, uint32_t firstRow, uint32_t lastColumn, uint32_t lastRow,
                                 int32_t columnDelta, int32_t rowDelta);
    void DoDeleteRows(uint32_t firstRow, uint32_t endRow);
    void ChangeReferencesToRefError(uint32_t firstColumn, uint32_t firstRow, uint32_t lastColumn, uint32_t lastRow);
    void ChangeReferencesToWorksheetRangeToRefError(uint32_t firstColumn, uint32_t firstRow, uint32_t lastColumn,
                                                    uint32_t lastRow);
    void RemoveCalcChainReferences(uint32_t firstColumn, uint32_t firstRow, uint32_t lastColumn, uint32_t lastRow);

    // --- cell style setters (XLSXWorksheet_CellStyles.cpp) ---------------------------------------
    // A setter never edits an xf, font or border: the cell is pointed at an xf that has the value
    // asked for and equals its current one otherwise, an existing one when there is one, else one
    // appended. A request for the value the cell has already changes nothing.
    // The cell's s, else the row's style, else the style of the column range holding the column.
    uint32_t GetCellStyleIndex(uint32_t column, uint32_t row);
    void SetCellStyleIndex(uint32_t column, uint32_t row, uint32_t index);
    void SetCellHorizontalAlignment(uint32_t column, uint32_t row, uint32_t alignment);
    void SetCellVerticalAlignment(uint32_t column, uint32_t row, uint32_t alignment);
    void SetCellWrap(uint32_t column, uint32_t row, bool wrap);
    // Sides as XLSXBorderStyle::GetBorderSettings numbers them (0 top, 1 left, 2 bottom, 3 right).
    void SetCellBorderStyle(uint32_t column, uint32_t row, uint32_t side, uint32_t style);
    void SetCellTopBorderStyle(uint32_t column, uint32_t row, uint32_t style);
    void SetCellLeftBorderStyle(uint32_t column, uint32_t row, uint32_t style);
    void SetCellBottomBorderStyle(uint32_t column, uint32_t row, uint32_t style);
    void SetCellRightBorderStyle(uint32_t column, uint32_t row, uint32_t style);
    static uint32_t GetBorderMatchMaskStyle(uint32_t side);
    // The new border when the index was 0xFFFFFFFF and one was made, else null.
    XLSXBorderStyle* SetCellBorderStyleIndex(uint32_t column, uint32_t row, uint32_t index, XLSXXfStyle* xf,
                                             XLSXBorderStyle* border);
    uint32_t CreateBorderStyleIndex(ObjectRef* newBorder, XLSXXfStyle* xf, XLSXBorderStyle* border);
    void SetCellBold(uint32_t column, uint32_t row, bool bold);
    void SetCellItalic(uint32_t column, uint32_t row, bool italic);
    // The flag is the underline code the font gets: 1 for true.
    void SetCellUnderline(uint32_t column, uint32_t row, int8_t underline);
    XLSXFontStyle* SetCellFontStyleIndex(uint32_t column, uint32_t row, uint32_t index, XLSXXfStyle* xf,
                                         XLSXFontStyle* font);

    Ref<String> m_psName;
    Ref<String> m_psSheetId;
    Ref<String> m_psId;
    XLSXWorkbook* m_pXLSXWorkbook = nullptr;
    XMLTag* m_pXMLColsTag = nullptr;
    XMLTag* m_pXMLSheetDataTag = nullptr;
    XMLTag* m_pXMLMergeCellsTag = nullptr;
    XMLTag* m_pXMLSheetTag = nullptr;
    Ref<MutableArray> m_pXLSXCols;
    Ref<MutableArray> m_pXLSXRows;
    Ref<XMLDocument> m_pXMLWorksheetDocument_;
    Ref<XLSXRelationships> m_pXLSXRelationships;

private:
    XMLTag* rootTag() const;
    Ref<String> spreadsheetPrefix() const;
    XMLTag* findDimensionTag();
    void writeDimension(uint32_t firstRow, uint32_t firstColumn, uint32_t lastRow, uint32_t lastColumn);
    static uint32_t rowNumberOfTag(const XMLTag* tag);
    void refreshRowAppendState(XMLTag* sheetData);
    void adoptSheetDataText();
    void adoptPartSheetDataRows();
    void parsePartSheetDataRows();
    // The sheetData element, found without having the rows in the package parsed into it.
    XMLTag* sheetDataTagAsLoaded();
    Ref<Data> inflatePart() const;

    // What InsertRowOld knows of sheetData's rows, so that appending in order needs no scan.
    struct RowAppendState {
        XMLTag* sheetData = nullptr;
        uint32_t count = 0;
        XMLTag* last = nullptr;
        uint32_t lastRow = 0xFFFFFFFF;
        uint32_t largest = 0;
        bool anyRow = false;
        bool unbounded = false;
    };
    RowAppendState m_rowAppend;
    std::string m_sSheetDataText;
    // The runs, kept back to back in blocks of about kRowRunBlockBytes: a block is let go at the
    // take after its last run's, and blocks that large are mapped by the allocator on their own,
    // so a read hands the rows' memory back as it goes instead of leaving it in the heap.
    struct RowRunBlock {
        std::string text;
        std::vector<size_t> ends;  // where each run ends in text
        size_t taken = 0;
    };
    static constexpr size_t kRowRunBlockBytes = 1024 * 1024;
    std::deque<RowRunBlock> m_sheetDataRowRuns;
    // Whether the first block's last run has been handed out: the block goes at the next take.
    bool m_bFirstRowRunBlockTaken = false;
    bool m_bSheetDataRowsInPart = false;
    std::vector<std::function<void(XLSXWorksheet*)>> m_pendingRowEdits;

    // GetXLSXRow answers what a walk from the first wrapper gives, stopping at the first whose
    // number is not below the one asked for. The largest number up to each wrapper never falls,
    // so that stop is found by halving over these maxima, whatever order the file left the rows
    // in; the table is built again after any wrapper was added, removed or renumbered.
    struct RowSearchTable {
        const MutableArray* rows = nullptr;
        uint32_t count = 0;
        uint32_t changes = 0xFFFFFFFF;
        bool usable = false;
        std::vector<uint32_t> largestUpTo;
    };
    const RowSearchTable& rowSearchTable();
    RowSearchTable m_rowSearch;

public:
    // Bumped whenever a row wrapper of m_pXLSXRows is added, removed or renumbered.
    uint32_t m_uiRowChanges = 0;
};

}  // namespace tsr
