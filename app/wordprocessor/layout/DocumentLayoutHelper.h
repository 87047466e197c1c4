#pragma once
// The word processor's layout operations, class-level only: all layout state lives in the document
// info, the page records and the layout records. Here: paragraph frames (the text of one range of
// one paragraph laid out in what is left of a column), the line and frame measures the records
// answer with, and the footnote area of a page.
#include <cstdint>
#include <optional>

#include "platform/graphics/Geometry.h"
#include "platform/text/CTFramesetter.h"

namespace tsr {

class ColumnContinuationObject;
class ColumnInfo;
class Document1;
class DocumentPosition;
class HeaderFooterInfo;
class Table1;
class TableCellFrame;
class TableFrame;
class TableRowFrame;
class CoreTextPageInfo;
class DocumentInfo;
class DocumentRange;
class FootnoteInfo;
class ParagraphFrame;
class SectionInfo;

class DocumentLayoutHelper {
public:
    DocumentLayoutHelper() = delete;

    // --- pagination (DocumentLayoutHelper_Pagination.cpp)
    // No layout is ever longer: the page loop ends there whatever the document holds.
    static constexpr int kMostPages = 100000;
    // The layout state of a document; nothing is laid out.
    static Ref<DocumentInfo> documentInfoFromDocument(Document1* document, float pixelsPerLogicalUnit);
    // Page n laid out, after every earlier page whose end was not known; none when the text ends
    // before it.
    static CoreTextPageInfo* EnsurePageSetup(int n, DocumentInfo* info);
    // Page n's end known: laid out when its continuation is empty. Never makes a page.
    static CoreTextPageInfo* EnsurePagePositionSetup(int n, DocumentInfo* info);
    // Lays one page out completely; answers where the next page starts.
    static Ref<DocumentPosition> layoutPage(CoreTextPageInfo* page, DocumentInfo* info);
    // The section where the page's next section pass starts, added to the page; start receives
    // the pass's own continuation.
    static SectionInfo* AddNextSectionInfoForPage(CoreTextPageInfo* page, DocumentInfo* info,
                                                  Ref<ColumnContinuationObject>& start);
    static bool IsFirstPage(const CoreTextPageInfo* page);
    static CoreTextPageInfo* GetPreviousPageInfo(CoreTextPageInfo* page, DocumentInfo* info);
    static bool AnyDocumentLeftToLayout(DocumentInfo* info, const DocumentPosition* position);
    static int GetPageCount(DocumentInfo* info);
    // The number the page shows: counted on from the previous page, or from its section's start
    // where the page begins a section that restarts the count; in its section's own format.
    static uint32_t ShownPageNumber(CoreTextPageInfo* page, DocumentInfo* info);
    static Ref<String> ShownPageNumberText(CoreTextPageInfo* page, DocumentInfo* info);

    // How a section pass ended.
    struct PassEnd {
        bool endsPage = true;
    };
    // The end-of-pass rules by the break type of the section the following text belongs to.
    static PassEnd EndOfSectionPass(CoreTextPageInfo* page, DocumentInfo* info, SectionInfo* section, int result,
                                    bool ranOutOfColumns, bool columnBreakMet, float& runningY);

    // --- headers and footers
    // Made on first use, their content chosen once for the page: the first-page one on the first
    // page of its section, the even one on odd page indexes.
    static HeaderFooterInfo* GetOrCreateHeaderForPage(CoreTextPageInfo* page, DocumentInfo* info);
    static HeaderFooterInfo* GetOrCreateFooterForPage(CoreTextPageInfo* page, DocumentInfo* info);
    // The running y ends below the header (never above the top margin); a tall footer grows up.
    static void layoutHeadersAndFooters(CoreTextPageInfo* page, DocumentInfo* info, float& runningY);

    // --- columns (DocumentLayoutHelper_Columns.cpp)
    // The section's columns on a page: its count, or 1 while wrapping to the screen, for a count
    // of 0, or where the spacing would leave a column narrower than a point.
    static uint32_t GetColumnCountForSection(SectionInfo* section, CoreTextPageInfo* page, DocumentInfo* info);
    static ColumnInfo* AddNextColumnForSection(SectionInfo* section, CoreTextPageInfo* page, DocumentInfo* info,
                                               float& runningY);
    static ColumnInfo* AddColumnInfo(uint32_t index, SectionInfo* section, CoreTextPageInfo* page, DocumentInfo* info,
                                     float& runningY, uint32_t footnoteIndex);
    static void RemoveColumn(ColumnInfo* column, CoreTextPageInfo* page);
    // Fills the column from the start continuation up to the end of its text container, the end
    // position or a break: 1 the column ended first, 2 the container ended, 3 a column break, 4 a
    // page break (outside tables), 5 the document ended.
    static int layoutColumn(ColumnInfo* column, uint32_t tableLevel, ColumnContinuationObject* start,
                            DocumentPosition* endPosition, DocumentInfo* info, CoreTextPageInfo* page,
                            ColumnContinuationObject* continuation, float* heightUsed);
    // Just past the end of the paragraph that holds the position; the largest offset for none. The
    // position's found paragraph is taken where it has one, and kept where it had none.
    static uint32_t GetOffsetOfNextParagraphEnd(DocumentPosition* position);
    // The paragraph `from` has found, given to `to` as its hint where both stand at the same glyph
    // of the same story; nothing else.
    static void handOverParagraphHint(const DocumentPosition* from, DocumentPosition* to);
    // Lays the table out row by row from the start continuation into a table frame of the column;
    // true when it was laid out to its end. A row that does not fit is split, or moved whole to
    // the next column when one of its cells could place nothing; the continuation then says where
    // the table resumes.
    static bool CreateTableFrameForColumnInfo(ColumnInfo* column, Rect& working, ColumnContinuationObject* start,
                                              Table1* table, uint32_t tableLevel, DocumentInfo* info,
                                              CoreTextPageInfo* page, ColumnContinuationObject* continuation);

    // --- tables (DocumentLayoutHelper_Tables.cpp)
    // No deeper table is laid out as a table: the readers keep no deeper level either, and past
    // it a cell's tables are laid out as their text.
    static constexpr uint32_t kMostLaidOutTableLevels = 64;
    // A cell's column; the cell frame that stores it keeps it alive.
    static Ref<ColumnInfo> addColumnInfoForTableCell(Object* owner, Object* unused, const Rect& rect);
    static ColumnInfo* columnInfoForTableCellFrame(TableCellFrame* cell, const Rect& rect, CoreTextPageInfo* page);
    // True when the cell's text was laid out to its end; the rectangle becomes the cell's column.
    static bool layoutCell(TableCellFrame* cell, Rect& rect, ColumnContinuationObject* start, uint32_t tableLevel,
                           DocumentInfo* info, CoreTextPageInfo* page, ColumnContinuationObject* continuation);
    // True when every cell was laid out to its end; placedNothing when a cell that had text left
    // could place none of it. The rectangle's top moves below the row.
    static bool layoutRow(TableRowFrame* row, Rect& rect, ColumnContinuationObject* start, uint32_t tableLevel,
                          DocumentInfo* info, CoreTextPageInfo* page, ColumnContinuationObject* continuation,
                          bool* placedNothing);
    // A top-level table resumed on a new page at a row past its header rows: the header rows
    // laid out again into the frame first, marked as repeated; answers how many (none where the
    // table has none, or where they would fill half the column).
    static uint32_t layoutRepeatedHeaderRows(TableFrame* frame, Rect& working, Table1* table, uint32_t resumeRow,
                                             DocumentInfo* info, CoreTextPageInfo* page);

    // --- notes (DocumentLayoutHelper_Notes.cpp) and balancing (DocumentLayoutHelper_Balancing.cpp)
    static Ref<DocumentPosition> PerformLayoutIterationForCorrectFootnotePlacement(CoreTextPageInfo* page,
                                                                                   DocumentInfo* info,
                                                                                   DocumentPosition* position);
    // The endnotes placed.
    static uint32_t LayoutEndNotesFromPage(CoreTextPageInfo* page, DocumentInfo* info, uint32_t firstIndex);
    static void possibleCleanUpEndNotes(CoreTextPageInfo* page, DocumentInfo* info);
    // The balanced height of the section's columns; 0 when the section has no column on the page.
    static float RedistributeLinesAcrossColumns(CoreTextPageInfo* page, DocumentInfo* info, SectionInfo* section);

    // A column's text runs in the rectangle down to height, less the cutouts the page's floating
    // objects make in the column (none without a page; skipLast leaves the last out).
    static graphics::Path ColumnTextPath(const Rect& column, float height, CoreTextPageInfo* page, bool skipLast);
    // The frame attributes of a column's text: its path filled even-odd, so cutouts are holes.
    // One dictionary for the process, never changed.
    static const Dictionary* ColumnTextFrameAttributes();
    // Lays out as much of the range (inside one paragraph) as fits in the working rectangle, less
    // the page's floating objects, as a frame of the column: the working rectangle then starts
    // under the frame and its gap, and the range, the column's end and the continuation start at
    // the first glyph not laid out. False when no frame was made or the column can take no more.
    // inTableCell: whether the range's start lies in a table, where the caller has found that out.
    static bool CreateParagraphFrameForColumnInfo(ColumnInfo* column, Rect& working, DocumentRange* range,
                                                  DocumentInfo* info, CoreTextPageInfo* page,
                                                  ColumnContinuationObject* continuation, bool* pageBreak,
                                                  bool* columnBreak, bool lastInSection,
                                                  std::optional<bool> inTableCell = std::nullopt);
    // Takes off the page the objects from the last visible glyph on, which the next page lists
    // again; the range's end moves back to where a floating object or picture forces a retry.
    static void RemovePageObjectsThatDidntFit(uint32_t visibleLength, DocumentRange* range, CoreTextPageInfo* page,
                                              bool* retry, bool* tall);
    // A frame that ends its paragraph grows by the paragraph's space after; the gap grows by the
    // next paragraph's space before.
    static void HandleParagraphSpaceBeforeAndAfter(ParagraphFrame* frame, DocumentInfo* info, float* height,
                                                   float* gap);
    // From the top of the frame's path to the bottom of its last line; 0 without lines.
    static float GetTextHeightOfFrame(const ParagraphFrame* frame);
    // The height line i of the frame takes: for a line on the first baseline from the top of the
    // frame's path to the line's bottom, else the distance from the baseline above.
    static float GetHeightOfLineInFrame(const ParagraphFrame* frame, uint32_t lineIndex);
    // The width of the section's text between its margins, inches, never under one point.
    static double TextWidthInInches(const SectionInfo* section);
    // Points: one column of the page's last section.
    static float GetLastSectionColumnWidthForPage(CoreTextPageInfo* page);
    // Points: the area above the footer under the page's last column.
    static Rect GetFootnoteRectForPage(CoreTextPageInfo* page);
    // The note's text laid out in the rectangle (the caller owns the frame); none without text.
    static Ref<CTFrame> CreateFrameForFootnoteInfo(FootnoteInfo* note, DocumentInfo* info, const Rect& rect,
                                                   CoreTextPageInfo* page);
    // The height the note's text takes within the rectangle's width and height.
    static float GetFrameHeightForFootnoteInfo(FootnoteInfo* note, DocumentInfo* info, const Rect& rect,
                                               CoreTextPageInfo* page);

    // --- line queries (DocumentLayoutHelper_Queries.cpp). With favourStart a position at the
    // boundary of two lines (or frames) belongs to the one that begins there, else to the one
    // that ends there.
    static constexpr int32_t kLineIndexNotFound = 2147483647;
    static int32_t GetLineIndexAtDocumentPositionOnPageFavourStartOfLine(const DocumentPosition* position,
                                                                         const CoreTextPageInfo* page,
                                                                         bool favourStart);
    // frameStart (when given) receives the glyph offset of the frame that holds the line.
    static CTLine* GetLineAtDocumentPosition(const DocumentPosition* position, const CoreTextPageInfo* page,
                                             bool favourStart, uint32_t* frameStart);
    static CTRun* GetCTRunAtDocumentPosition(const DocumentPosition* position, const CoreTextPageInfo* page,
                                             bool favourStart);
    // The run's ascent, descent and leading together; 0 without a run.
    static float GetGlyphHeightAtDocumentPositionOnPageFavourStartOfLine(const DocumentPosition* position,
                                                                         const CoreTextPageInfo* page,
                                                                         bool favourStart);
    static float GetGlyphDescentHeightAtDocumentPositionOnPageFavourStartOfLine(const DocumentPosition* position,
                                                                                const CoreTextPageInfo* page,
                                                                                bool favourStart);
    static float GetDescentOfLineAtDocumentPositionOnPageFavourStartOfLine(const DocumentPosition* position,
                                                                           const CoreTextPageInfo* page,
                                                                           bool favourStart);
    // The height the line takes in its frame; 0 without a line.
    static float GetHeightOfLineAtDocumentPositionOnPageFavourStartOfLine(const DocumentPosition* position,
                                                                          const CoreTextPageInfo* page,
                                                                          bool favourStart);
    // Page points: the line's origin x, the top of its line box, its typographic width and its
    // height; the bottom edge is the baseline plus the descent.
    static Rect GetRectOfLineInFrame(const ParagraphFrame* frame, uint32_t lineIndex);
    // The top of the position's line at the caret's x, page points; (-1, -1) when the position
    // is on no line of the page.
    static Point GetPointFromDocumentPositionOnPageFavourStartOfLine(const DocumentPosition* position,
                                                                     const CoreTextPageInfo* page, bool favourStart);

    static Point GetPointFromDocumentPosition(const DocumentPosition* position, const CoreTextPageInfo* page,
                                              bool favourStart) {
        return GetPointFromDocumentPositionOnPageFavourStartOfLine(position, page, favourStart);
    }

    // --- hit testing and caret movement (DocumentLayoutHelper_HitTesting.cpp)
    // True when no paragraph holds the position, else whether the offset is just after the
    // paragraph and the paragraph ends in its mark.
    static bool RangeContainsParagraphEndMarker(uint32_t glyphOffset, const DocumentPosition* position);
    // The glyph offset in the text under the point: its frame's line (above the first line the
    // first, below all the last), the line's index for the x; a tap on an empty paragraph lands
    // before its mark, and right of a paragraph's last line before the mark. favourStart, when
    // given, is set when the offset is the start of its line.
    static uint32_t GetDocumentOffsetFromPointOnPage(const Point& point, const CoreTextPageInfo* page,
                                                     bool* favourStart);
    static void UpdateDocumentPositionTableLevel(DocumentPosition* position);
    static void UpdateDocumentPositionFromPointOnPage(DocumentPosition* position, const Point& point,
                                                      const CoreTextPageInfo* page, bool* favourStart);
    static bool IsLineEmptyAtDocumentPosition(const DocumentPosition* position, DocumentInfo* info, bool favourStart);
    static bool IsAtEndOfLine(const DocumentPosition* position, DocumentInfo* info, bool favourStart);
    static void MoveDocumentPositionToStartOfLine(DocumentPosition* position, DocumentInfo* info);
    static void MoveDocumentPositionToEndOfLine(DocumentPosition* position, DocumentInfo* info);
    static bool IsPositionAtEndOfLine(const DocumentPosition* position, DocumentInfo* info);
    // The line above (down false) or below the position's, found by probing 2 points at a time
    // at the position's x; the position moves there. point receives the line's origin in page x
    // and frame y, frameStart its frame's first glyph. None above the first line of the document.
    static CTLine* GetNextLineFromDocumentPosition(DocumentPosition* position, bool down, DocumentInfo* info,
                                                   Point* point, uint32_t* frameStart);
    // Keeps x: the document view remembers it while the user moves vertically.
    static void MoveDocumentPositionByOneLine(DocumentPosition* position, float x, bool down, DocumentInfo* info);
    static void MoveDocumentPositionByLineOffsetFromXPosition(DocumentPosition* position, int32_t lineOffset, float x,
                                                              DocumentInfo* info);

    // --- relayout after an edit (DocumentLayoutHelper_Relayout.cpp)
    // Lays the paragraph frame at the edit out again in the area it had. False when it kept its
    // height within a thousandth and still ends where its edited text ends (the column's offsets
    // are then brought up to date); true when the pages must be laid out again. pageBeforeKept,
    // where given, is set when the frame was laid out again and the page before its page cannot
    // have changed with it (the page's first line kept its first word, notes and height), so that
    // laying out the pages again may start at the frame's page. paragraphsKept: the edit typed or
    // deleted characters inside one paragraph, making or removing no paragraph or table, so that
    // the paragraph the frame's end found before it still stands there.
    static bool relayoutColumnAtDocumentPosition(const DocumentPosition* position, CoreTextPageInfo* page,
                                                 int32_t lengthChange, DocumentInfo* info,
                                                 bool* pageBeforeKept = nullptr, bool paragraphsKept = false);
    // A paragraph frame's text frame from before a keystroke and the keystroke's edit in the
    // frame's own indexes: the lines the edit leaves as they were are not laid out again.
    // The old text frame is handed on to the framesetter, which drops it: held by nothing else,
    // its lines past the edit are moved into the new frame instead of copied.
    struct FrameEdit {
        mutable Ref<CTFrame> previous;
        CFRange replaced;
        int64_t newLength = 0;
        // Where the edit kept every paragraph: the frame's old end moved by the edit, with the
        // paragraph it found, which the new end takes where it comes out at the same glyph.
        const DocumentPosition* end = nullptr;
    };
    // 1, 2 or 5 as layoutColumn answers; the working position ends after the laid-out text.
    static int layoutParagraphFrame(ParagraphFrame* frame, DocumentPosition* working, const DocumentPosition* end,
                                    DocumentInfo* info, CoreTextPageInfo* page, const FrameEdit* edit = nullptr);
    // One attempt, without taking page objects back: true when some text is visible.
    static bool UpdateParagraphFrame(ParagraphFrame* frame, const Rect& rect, DocumentRange* range, DocumentInfo* info,
                                     CoreTextPageInfo* page, bool lastInSection, const FrameEdit* edit = nullptr);

    // A page that placed nothing takes the next glyph; one after a page that did so ends its
    // section's flow there (the text left is noted as left out in the info), and where even that
    // cannot move on, the pagination stops with the reason in the info.
    static void EnsurePageProgress(CoreTextPageInfo* page, DocumentInfo* info, const DocumentPosition* pageStart,
                                   const ColumnContinuationObject* startContinuation);

private:
    static PassEnd layoutSectionPass(CoreTextPageInfo* page, DocumentInfo* info, SectionInfo* section,
                                     ColumnContinuationObject* start, float& runningY);
    static float layoutHeaderOrFooterContent(HeaderFooterInfo* area, CoreTextPageInfo* page, DocumentInfo* info,
                                             float* heightUsed);
};

// False for the unset point: either coordinate -1.
inline bool IsPointValid(float x, float y) { return x != -1.0f && y != -1.0f; }
inline float GetHeightOfLineInFrame(const ParagraphFrame* frame, uint32_t lineIndex) {
    return DocumentLayoutHelper::GetHeightOfLineInFrame(frame, lineIndex);
}
inline float GetTextHeightOfFrame(const ParagraphFrame* frame) {
    return DocumentLayoutHelper::GetTextHeightOfFrame(frame);
}

}  // namespace tsr
