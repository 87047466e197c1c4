#pragma once
// The records a laid-out page is a tree of: a column holds the frames laid out in it, in order; a
// frame is a paragraph frame (one text frame over one range of one paragraph) or a table frame,
// whose cells hold columns of their own. A section info answers a section's page setup, and a
// continuation says where the layout of the next column, page or cell resumes.
//
// Ownership goes top-down: a column owns its frames and its two positions, a table frame its
// rows, a row its cells and a cell its column, so releasing a page releases the whole tree.
// Links upwards (a column's owner, its section) are plain pointers. Rectangles are points from
// the page's top-left corner, y down; a section's geometry is inches, as the model keeps it.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/richtext/model/DocumentPosition.h"
#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"
#include "platform/text/CTFramesetter.h"

namespace tsr {

class ColumnInfo;
class HeaderFooter1;
class Section1;
class SectionInfo;
class Table1;
class TableCell1;
class TableContinuationObject;
class TableProperties;
class TableRow1;

// --- frames ---------------------------------------------------------------------------------------

class ColumnFrame : public Object {
public:
    ColumnFrame() = default;
    ~ColumnFrame() override;

    virtual DocumentPosition* startPosition() const { return m_start.get(); }
    virtual DocumentPosition* endPosition() const { return m_end.get(); }
    // The zero rectangle here; a paragraph frame answers its own, a table frame its rows' union.
    virtual Rect GetRect();
    // The end becomes the start moved on by the count. The end object keeps its identity from
    // the second call on, so whoever holds it sees the new end.
    virtual void SetLength(uint32_t glyphCount);
    virtual void SetIsLastColumnFrameInSection(bool last) { m_bLastColumnFrameInSection = last; }
    virtual bool IsLastColumnFrameInSection() const { return m_bLastColumnFrameInSection; }

    Ref<DocumentPosition> m_start;
    Ref<DocumentPosition> m_end;  // none until the first SetLength
    Rect rect;
    bool m_bLastColumnFrameInSection = false;
};

class ParagraphFrame : public ColumnFrame {
public:
    // Takes over the caller's frame; the start is copied.
    static Ref<ParagraphFrame> initWithCTFrame(Ref<CTFrame> textFrame, const DocumentPosition* start);

    CTFrame* GetTextFrame() const { return m_textFrame.get(); }
    void SetFrame(Ref<CTFrame> textFrame) { m_textFrame = std::move(textFrame); }
    // Drops the text frame before the range is laid out again.
    void Reuse() { m_textFrame = nullptr; }

    void SetRect(const Rect& r) { rect = r; }
    Rect GetRect() override { return rect; }
    void SetDrawRect(const Rect& r) { drawRect = r; }
    Rect GetDrawRect() const { return drawRect; }

    uint32_t GetCountOfLines() const;
    float GetHeightOfFirstLine() const;
    // The frame begins its paragraph: list numbers and bullets are drawn only there.
    bool GetFirstParagraphFrameForParagraph() const;
    // With favourStart a boundary position belongs to the frame that begins there
    // (start <= p < end), without it to the one that ends there (start < p <= end).
    bool ContainsDocumentPosition(const DocumentPosition* position, bool favourStart) const;
    // The count is read as signed: all ones moves both positions back by one glyph. With
    // paragraphsKept the caller knows the edit behind the move added or removed no paragraph or
    // table (characters typed or deleted inside one paragraph): every paragraph and table moved
    // with the text, so those the positions found still hold them and are not asked again.
    void IncrementDocumentOffsetsBy(uint32_t glyphCount, bool paragraphsKept = false);

    // Lines of the paragraph this frame could have held went on to the next column, so that its
    // last line would not stand there alone: an edit after them can change how many stay.
    bool LinesHeldBack() const { return m_bLinesHeldBack; }
    void SetLinesHeldBack(bool held) { m_bLinesHeldBack = held; }

    // The box of the paragraph's border lines on this frame: its top edge the frame rectangle's,
    // `above` points over the text (the room its top line took there), `height` points tall
    // (the text's, the room of its lines and, where it shares its box with the next paragraph,
    // the space between them), and whether its
    // top and bottom lines are drawn here (not where the paragraph runs on from or to another
    // frame, nor where it meets a paragraph of the same lines, which stands in the same box).
    struct BorderBox {
        float above = 0, height = 0;
        bool top = false, bottom = false;
    };
    const BorderBox& GetBorderBox() const { return m_borderBox; }
    void SetBorderBox(const BorderBox& box) { m_borderBox = box; }

    // A frame of a paragraph placed on its page out of the flow keeps the page's text clear of
    // this area (page points): beside it where textBeside, else across the whole column.
    struct ClearArea {
        Rect area;
        bool textBeside = true;
    };
    const std::optional<ClearArea>& GetClearArea() const { return m_clearArea; }
    void SetClearArea(const ClearArea& clear) { m_clearArea = clear; }

    Ref<CTFrame> m_textFrame;
    Rect drawRect;
    bool m_bLinesHeldBack = false;
    BorderBox m_borderBox;
    std::optional<ClearArea> m_clearArea;
};

// A shift by d (read as signed) that would take the offset below floor takes it to floor: the
// count the offset may move by.
uint32_t GlyphShiftNotBelow(uint32_t offset, uint32_t d, uint32_t floor);

// --- columns --------------------------------------------------------------------------------------

class ColumnInfo : public Object {
public:
    // The owner is not held: the page or table cell that makes the column owns it.
    explicit ColumnInfo(Object* parent) : _parent(parent) {}
    ~ColumnInfo() override;
    static Ref<ColumnInfo> initWithParent(Object* parent) { return make<ColumnInfo>(parent); }

    DocumentPosition* start() const { return _start.get(); }
    // Both setters take over the caller's reference (the layout stores fresh copies).
    void setStart(Ref<DocumentPosition> position) { _start = std::move(position); }
    DocumentPosition* end() const { return _end.get(); }
    void setEnd(Ref<DocumentPosition> position) { _end = std::move(position); }
    const Rect& rect() const { return _rect; }
    void setRect(const Rect& r) { _rect = r; }
    bool m_bRectSetup() const { return _m_bRectSetup; }
    void setM_bRectSetup(bool setup) { _m_bRectSetup = setup; }
    Object* parent() const { return _parent; }
    void setParent(Object* parent) { _parent = parent; }
    SectionInfo* sectionInfo() const { return _sectionInfo; }
    void setSectionInfo(SectionInfo* section) { _sectionInfo = section; }

    std::vector<Ref<ColumnFrame>>& GetColumnFrames() { return columnFrames; }
    const std::vector<Ref<ColumnFrame>>& GetColumnFrames() const { return columnFrames; }
    float GetHeight() const { return _rect.size.height; }
    // The list takes over the caller's frame; none is not added.
    void AddParagraphFrame(Ref<ColumnFrame> frame);
    void AddTableFrame(Ref<ColumnFrame> frame);
    void EmptyParagraphFrames() { columnFrames.clear(); }
    void RemoveLastColumnFrame();
    // The union of the frames' rectangles; with no frames only the height becomes 0.
    void UpdateRectFromParagraphFrames();
    // Start and end take over the first frame's start and the last frame's end, keeping their
    // identity; nothing without frames.
    void UpdateDocumentOffsetsFromParagraphFrames();
    // The paragraph frames, through table cells, that start at or after the glyph move by the
    // count (read as signed), none below that glyph; every column's start and end follow them.
    void IncrementParagraphFrameOffsetsFrom(uint32_t glyphOffset, uint32_t glyphCount);
    // The first glyph of the earliest paragraph frame, through table cells; UINT32_MAX for none.
    uint32_t LowestParagraphFrameStart() const;

    std::vector<Ref<ColumnFrame>> columnFrames;

private:
    Ref<DocumentPosition> _start;
    Ref<DocumentPosition> _end;
    Rect _rect;
    bool _m_bRectSetup = false;
    Object* _parent = nullptr;
    SectionInfo* _sectionInfo = nullptr;
};

class HeaderFooterInfo : public ColumnInfo {
public:
    using ColumnInfo::ColumnInfo;
    HeaderFooter1* headerOrFooter() const { return _headerOrFooter; }
    void setHeaderOrFooter(HeaderFooter1* content) { _headerOrFooter = content; }

private:
    HeaderFooter1* _headerOrFooter = nullptr;
};

// --- sections -------------------------------------------------------------------------------------

// A section's page setup, made safe to lay out: paper that is missing, not positive or not finite
// reads as Letter (8.5 x 11 inches) and margins or distances that are not finite read as 0, so
// no rectangle built from them is NaN or divides by nothing.
class SectionInfo : public Object {
public:
    explicit SectionInfo(Section1* section);
    ~SectionInfo() override;
    static Ref<SectionInfo> initWithSection(Section1* section) { return make<SectionInfo>(section); }

    Section1* section() const { return _section.get(); }
    void setSection(Section1* section);

    double GetLeftMargin() const;
    double GetRightMargin() const;
    double GetTopMargin() const;
    double GetBottomMargin() const;
    // Rounded to single precision, answered as double.
    double GetPaperWidth() const;
    double GetPaperHeight() const;
    // 0 without a section.
    double GetHeaderDistance() const;
    double GetFooterDistance() const;
    // The section's header or footer for that page; notFirstPage 0 selects the first-page content
    // of a section that has one.
    HeaderFooter1* GetHeader(uint32_t pageNumber, uint32_t notFirstPage) const;
    HeaderFooter1* GetFooter(uint32_t pageNumber, uint32_t notFirstPage) const;
    // Inches; the page number is not consulted.
    Rect GetHeaderRect(uint32_t pageNumber) const;
    Rect GetFooterRect(uint32_t pageNumber) const;

private:
    Ref<Section1> _section;
};

// --- continuations --------------------------------------------------------------------------------

class ColumnContinuationObject : public Object {
public:
    ColumnContinuationObject();
    ~ColumnContinuationObject() override;
    static Ref<ColumnContinuationObject> init() { return make<ColumnContinuationObject>(); }
    // Holds the position itself (a counted reference), no table continuation.
    static Ref<ColumnContinuationObject> initWithDocumentPosition(DocumentPosition* position);

    DocumentPosition* position() const { return _position.get(); }
    // Kept counted from the top of its story (see keepCountedFromTop).
    void setPosition(DocumentPosition* position);
    TableContinuationObject* tablePosition() const { return _tablePosition.get(); }
    // Takes over the caller's reference.
    void setTablePosition(Ref<TableContinuationObject> table);

    bool IsEmpty() const { return !_position && !_tablePosition; }
    // Keeps both objects: the position goes to the start of its text, the table part is emptied.
    void empty();
    // Drops both.
    void reset();
    // Takes over what the other holds; a part the other lacks keeps its value here.
    void Copy(const ColumnContinuationObject* other);
    DocumentPosition* GetFirstDocumentPosition() const;
    DocumentPosition* GetLastDocumentPosition() const;
    Section1* GetSection() const;
    // Read as signed, as ParagraphFrame::IncrementDocumentOffsetsBy reads it.
    void IncrementBy(uint32_t glyphCount);
    // -1 when this one resumes before the other, +1 after, 0 at the same place or when this one is
    // empty.
    int Compare(const ColumnContinuationObject* other) const;

private:
    // A position counted from a paragraph or table after an edit follows the text by itself, and
    // the shift every later page's resume point takes (IncrementBy) would move it a second time:
    // a table's cells resume at such positions, and the next page started past its text.
    void keepCountedFromTop();

    Ref<DocumentPosition> _position;
    Ref<TableContinuationObject> _tablePosition;
};

// --- tables ---------------------------------------------------------------------------------------
// The table layout fills these; here they are the records and their areas.

struct CellTextInsets {
    float left = 0, top = 0, right = 0, bottom = 0;
};

class TableCellFrame : public Object {
public:
    TableCell1* cell() const { return _cell; }
    void setCell(TableCell1* cell) { _cell = cell; }
    ColumnInfo* columnInfo() const { return _columnInfo.get(); }
    void setColumnInfo(ColumnInfo* column) { _columnInfo = column; }
    // The cell's rectangle: its text column's, widened by the margins between the cell's edges
    // and its text; zero without a column.
    Rect GetRect() const;
    // The whole cell's height and width; the text column gets what the margins leave.
    void SetHeight(float height);
    void SetWidth(float width);
    // Points between each edge of the cell and its text.
    const CellTextInsets& textInsets() const { return _textInsets; }
    void setTextInsets(const CellTextInsets& insets) { _textInsets = insets; }
    // No frame of the cell's column holds a glyph.
    bool isEmpty() const;
    // The height its own text took, before the row set it: a cell over several rows (a vertical
    // merge) has the rows it spans make room for it.
    float laidHeight() const { return _laidHeight; }
    void setLaidHeight(float height) { _laidHeight = height; }

private:
    Ref<ColumnInfo> _columnInfo;
    TableCell1* _cell = nullptr;
    CellTextInsets _textInsets;
    float _laidHeight = 0;
};

class TableRowFrame : public Object {
public:
    static Ref<TableRowFrame> init() { return make<TableRowFrame>(); }
    TableRow1* row() const { return _row; }
    void setRow(TableRow1* row) { _row = row; }
    float height() const { return _height; }
    void setHeight(float height) { _height = height; }
    std::vector<Ref<TableCellFrame>>& cells() { return _cells; }
    const std::vector<Ref<TableCellFrame>>& GetObjects() const { return _cells; }
    TableCellFrame* NewTableCellFrame(TableCell1* cell);
    // The cells' union, at least the row's height tall.
    Rect GetRect() const;
    bool isEmpty() const;
    // The row's height from the laid-out height: a specified exact height replaces it, an
    // at-least height only raises it.
    float SetHeightUsingAtLeastHeight(float laidOutHeight);
    // The last cell's colour; no background for a row without cells.
    uint32_t GetBackgroundColor() const;
    // Every cell has the same colour, and it is a background.
    bool HasBackgroundColor() const;
    // An undoable edit of every cell of the model row.
    void SetBackgroundColor(uint32_t clientColor);
    void updateCellWidths() {}
    // A header row laid out again at the top of a page the table runs on to: its cells show the
    // row's own text, which a point on it finds in the row where the table first has it.
    bool isRepeatedHeader() const { return _repeatedHeader; }
    void setRepeatedHeader(bool repeated) { _repeatedHeader = repeated; }

private:
    std::vector<Ref<TableCellFrame>> _cells;
    TableRow1* _row = nullptr;
    float _height = 0;
    bool _repeatedHeader = false;
};

class TableFrame : public ColumnFrame {
public:
    static Ref<TableFrame> initWithTable(Table1* table, const DocumentPosition* start);

    Table1* table() const { return _table; }
    void setTable(Table1* table) { _table = table; }
    std::vector<Ref<TableRowFrame>>& rows() { return _rows; }
    const std::vector<Ref<TableRowFrame>>& GetObjects() const { return _rows; }
    TableRowFrame* InsertNewTableRowFrame(TableRow1* row, uint32_t index);
    TableRowFrame* NewTableRowFrame(TableRow1* row);
    // The rows' union.
    Rect GetRect() override;
    // The last paragraph frame of the last cell, through nested tables; none when that cell ends
    // in no paragraph frame.
    ParagraphFrame* lastParagraphFrame() const;
    void UpdateDocumentOffsetsFromParagraphFrames();

    // --- the table's style and the row and column commands (TableFrame.cpp)
    // The table's cookie when it holds the style, else a new one; with four or more rows the
    // header, banding, footer and header column are read from the rows' colours into it.
    Ref<TableProperties> GetCalculatedTableProperties();
    // A row above the footer row, coloured to keep the banding.
    TableRowFrame* NewRowBasedOnTableProperties();
    // The last body row; nothing when the table has none.
    void DeleteRowBasedOnTableProperties();
    void NewColumnBasedOnTableProperties();
    // The last column; nothing for a table of one column.
    void DeleteColumnBasedOnTableProperties();
    void updateColumnWidths();

private:
    std::vector<Ref<TableRowFrame>> _rows;
    Table1* _table = nullptr;
};

class TableContinuationObject : public Object {
public:
    static Ref<TableContinuationObject> init() { return make<TableContinuationObject>(); }

    Table1* table() const { return _table; }
    void setTable(Table1* table) { _table = table; }
    uint32_t uiRow() const { return _uiRow; }
    void setUiRow(uint32_t row) { _uiRow = row; }
    // One entry per cell of the resuming row; none stands for a cell with nothing to resume.
    std::vector<Ref<ColumnContinuationObject>>& cellContinutationObjects() { return _cells; }
    const std::vector<Ref<ColumnContinuationObject>>& cellContinutationObjects() const { return _cells; }
    void setCellContinutationObjects(std::vector<Ref<ColumnContinuationObject>> cells) { _cells = std::move(cells); }

    void empty();
    void Copy(const TableContinuationObject* other);
    Ref<TableContinuationObject> Clone() const;
    DocumentPosition* GetFirstDocumentPosition() const;
    DocumentPosition* GetLastDocumentPosition() const;
    void IncrementBy(uint32_t glyphCount);
    // 0 without entries; the longer list first; else the first unequal pair of cells decides.
    int Compare(const TableContinuationObject* other) const;

private:
    std::vector<Ref<ColumnContinuationObject>> _cells;
    Table1* _table = nullptr;
    uint32_t _uiRow = 0;
};

}  // namespace tsr
