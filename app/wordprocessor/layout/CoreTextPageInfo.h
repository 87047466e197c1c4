#pragma once
// The layout record of one page: the sections with text on it, its columns, its header and footer
// columns, the objects it shows (floating objects, inline images, breaks, notes, tracked changes
// and misspelt ranges) and its paper geometry. The page owns all of it, so releasing the page
// releases the whole tree of records.
//
// Page-setup quantities (paper, margins, printable and available heights, footnote height) are
// inches; rectangles are points from the page's top-left corner, y down.
#include <cstdint>
#include <vector>

#include "app/wordprocessor/layout/LayoutRecords.h"
#include "app/wordprocessor/layout/PageObjectRecords.h"
#include "app/wordprocessor/layout/ReviewRecords.h"
#include "platform/graphics/CALayer.h"
#include "platform/graphics/DrawingTypes.h"

namespace tsr {

class ColumnBreak;
class DocumentInfo;
class DocumentRange;
class FloatingItem;
class FootEndNote;
class InlineItem;
class PageBreak;
class ReviewObjectBase;
class Table1;
class Tsr_Field;
class TableFrame;

class CoreTextPageInfo : public Object {
public:
    // A plain record without lists' owner or continuation: what the footnote measurement uses to
    // stand for a page.
    CoreTextPageInfo();
    ~CoreTextPageInfo() override;
    // The page the layout makes: every list empty, a new empty continuation, the document info as
    // parent.
    static Ref<CoreTextPageInfo> initWithDocumentInfo(DocumentInfo* info);
    // A page shown by a layer, without a column list.
    static Ref<CoreTextPageInfo> initWithLayer(Ref<CALayer> layer);

    // --- properties
    CALayer* pageLayer() const { return _pageLayer.get(); }
    void setPageLayer(Ref<CALayer> layer) { _pageLayer = std::move(layer); }
    int32_t pageNumber() const { return _pageNumber; }
    void setPageNumber(int32_t number) { _pageNumber = number; }
    // Every reader of the frames comes through here (or the page's own queries), so a shift
    // kept by DeferOffsetShift is applied before any offset of them is read.
    std::vector<Ref<ColumnInfo>>& columnInfos() {
        applyPendingOffsetShift();
        return _columnInfos;
    }
    void setColumnInfos(std::vector<Ref<ColumnInfo>> columns);
    std::vector<Ref<FloatingItemInfo>>& floatingObjects() { return _floatingObjects; }
    void setFloatingObjects(std::vector<Ref<FloatingItemInfo>> objects) { _floatingObjects = std::move(objects); }
    // Whether the page's end is known (set up, not marked, the last page or a continuation with
    // an end) is counted by the document info over the leading pages: the setters below that can
    // take a known end away tell it so, and the continuation's ends are changed only while the
    // page is not set up (its layout) or moved on (an offset shift), never taken away otherwise.
    bool IsSetup() const { return _IsSetup; }
    void setIsSetup(bool setup);
    bool pageFilledByLastAction() const { return _pageFilledByLastAction; }
    void setPageFilledByLastAction(bool filled) { _pageFilledByLastAction = filled; }
    bool lastPage() const { return _lastPage; }
    void setLastPage(bool last);
    bool markedForDeletion() const { return _markedForDeletion; }
    void setMarkedForDeletion(bool marked);
    bool endNotesPageOnly() const { return _endNotesPageOnly; }
    // The page's layout placed none of its text and had to move on past it.
    bool placedNothing() const { return _placedNothing; }
    void setPlacedNothing(bool nothing) { _placedNothing = nothing; }
    void setEndNotesPageOnly(bool only) { _endNotesPageOnly = only; }
    ColumnContinuationObject* pageContinuationInfo() const { return _pageContinuationInfo.get(); }
    void setPageContinuationInfo(Ref<ColumnContinuationObject> continuation);
    // The page takes over the creator's header and footer columns.
    HeaderFooterInfo* headerInfo() const { return _headerInfo.get(); }
    void setHeaderInfo(Ref<HeaderFooterInfo> info) { _headerInfo = std::move(info); }
    HeaderFooterInfo* footerInfo() const { return _footerInfo.get(); }
    void setFooterInfo(Ref<HeaderFooterInfo> info) { _footerInfo = std::move(info); }
    std::vector<Ref<InlineImageInfo>>& inlineItems() { return _inlineItems; }
    void setInlineItems(std::vector<Ref<InlineImageInfo>> items) { _inlineItems = std::move(items); }
    std::vector<Ref<TrackChangeInfo>>& trackChanges() { return _trackChanges; }
    void setTrackChanges(std::vector<Ref<TrackChangeInfo>> changes) { _trackChanges = std::move(changes); }
    DocumentInfo* parent() const { return _parent; }
    // The document info is going: a page still held elsewhere no longer reaches it.
    void forgetParent() { _parent = nullptr; }
    std::vector<Ref<SectionInfo>>& sectionInfos() { return _sectionInfos; }

    // --- the page's parts
    // A column owned by the page's list, in layout order.
    ColumnInfo* NewColumn();
    // A header or footer column whose owner is this page; the caller holds the only reference
    // until it hands it over with setHeaderInfo or setFooterInfo.
    Ref<HeaderFooterInfo> NewHeaderFooterInfo();
    float GetPixelsPerLogicalUnit() const;

    // --- geometry (inches unless said)
    // Read from the main section once and kept; 0, asked again next time, without a section.
    double GetPaperWidth();
    double GetPaperHeight();
    bool GetPaperWidthSetup() const { return m_fCachedPaperWidth != 0; }
    bool GetPaperHeightSetup() const { return m_fCachedPaperHeight != 0; }
    void SetFixedPaperHeight(double height) { m_fCachedPaperHeight = height; }
    // The paper the page's layout was last made for (0 by 0 while it has none): a layout asked
    // for again at the same size, after the same pages, would place the same text.
    void setLaidOutPaperSize(double width, double height) {
        m_fLaidOutPaperWidth = width;
        m_fLaidOutPaperHeight = height;
    }
    bool IsLaidOutForPaper(double width, double height) const {
        return _IsSetup && m_fLaidOutPaperWidth > 0 && m_fLaidOutPaperWidth == width && m_fLaidOutPaperHeight == height;
    }
    double GetTopMargin() const;
    double GetLeftMargin() const;
    double GetRightMargin() const;
    double GetBottomMargin() const;
    // At least one point wide on a page with a section.
    double GetPrintableWidth();
    // Between the body's top and bottom: a header or footer taller than its margin pushes the
    // body inwards. At least one point on a page with a section.
    double GetPrintableHeight();
    // Inches from the paper's top to the body's: the top margin, or the header's foot where the
    // header reaches below it.
    double GetBodyTop();
    // The printable height less the footnote area and its 0.1-inch gap.
    double GetAvailableHeightForMainTextLayout();
    double GetAvailableHeightForWrappedTextLayout() { return GetPaperHeight(); }
    // What the last column leaves of the printable height.
    double GetRemainingHeightOnPage();
    // Points: the lowest column bottom, never above the top margin.
    float GetNextAvailableY() const;
    Rect GetHeaderRect() const;
    Rect GetFooterRect() const;
    // a scaled from the paper width to b; 0 on a page without paper.
    double proportionateScreenWidth(double a, double b);

    // --- sections and columns
    SectionInfo* GetMainSectionInfo() const;
    SectionInfo* GetLastSectionInfo() const;
    void AddSectionInfo(SectionInfo* section);
    void RemoveSection(SectionInfo* section);
    ColumnInfo* GetFirstColumnInfoForSectionInfo(const SectionInfo* section) const;
    ColumnInfo* GetColumnInfoAtIndex(uint32_t index, const SectionInfo* section) const;
    uint32_t GetCountOfColumnsForSectionInfo(const SectionInfo* section) const;
    float GetMaxColumnHeightForSectionInfo(const SectionInfo* section) const;

    // --- the footnote area
    double GetFootnoteHeight() const { return m_fLogHeightForFootnotes; }
    void SetFootnoteHeight(double height) { m_fLogHeightForFootnotes = height; }
    // What the page's footnotes need, each padded by 5 per cent of its own height.
    double CalculateFootnotesHeight();
    // Lays out every footnote and stacks them up from the bottom of the footnote area.
    void CreateFootnoteFrames();
    // While kept, CalculateFootnotesHeight measures each note once for a width: the footnote
    // iteration lays the page out again and again with the same notes, which do not change in
    // between. Ending it forgets the heights, so that an edit of a note is measured afresh.
    void KeepFootnoteHeights(bool keep) {
        m_bKeepFootnoteHeights = keep;
        m_keptFootnoteHeights.clear();
    }

    // No frame holds a glyph (also without a column list).
    bool IsEmpty() const;

    // An edit on an earlier page moves the frames of this page after the edit's glyph by the
    // count (read as signed). Where every frame starts at or after that glyph and none would move
    // below it, the count is added to those kept and true answered: the frames move once, by the
    // sum, when the page's columns are next asked for. Otherwise false, and the caller moves them.
    bool DeferOffsetShift(uint32_t glyphOffset, uint32_t glyphCount);
    bool HasDeferredOffsetShift() const { return _hasDeferredShift; }

    // --- page objects (CoreTextPageInfo_Objects.cpp)
    std::vector<Ref<DocumentRange>>& GetSpellingErrors() { return spellingErrors; }
    void AddSpellingError(DocumentRange* range);
    std::vector<Ref<FootnoteInfo>>& GetFootnotes() { return footnotes; }
    std::vector<Ref<FootnoteInfo>>& GetEndnotes() { return endnotes; }
    std::vector<Ref<PageBreakInfo>>& GetPageBreaks() { return pageBreaks; }
    std::vector<Ref<CheckBoxInfo>>& checkBoxes() { return _checkBoxes; }
    std::vector<Ref<ColumnBreakInfo>>& GetColumnBreaks() { return columnBreaks; }
    void AddFootnote(FootnoteInfo* note);
    void AddTrackedChange(TrackChangeInfo* change);
    void AddInlineImages(const std::vector<Ref<InlineImageInfo>>& images);
    void AddPageBreaks(const std::vector<Ref<PageBreakInfo>>& breaks);
    void RemoveFloatingItemFromList(const FloatingItemInfo* info);
    void RemoveEndNotes() { endnotes.clear(); }

    // One entry per model object: the entry already listed, else a new one appended. The list
    // owns what they return. A floating item whose anchor or anchor's paragraph is gone has no
    // place in the text and gets no entry.
    FootnoteInfo* findOrCreateFootnoteInfo(FootEndNote* note);
    FootnoteInfo* findOrCreateEndnoteInfo(FootEndNote* note);
    PageBreakInfo* findOrCreatePageBreakInfo(PageBreak* pageBreak);
    ColumnBreakInfo* findOrCreateColumnBreakInfo(ColumnBreak* columnBreak);
    FloatingItemInfo* findOrCreateFloatingItemInfo(FloatingItem* item);
    InlineImageInfo* findOrCreateInlineImageInfo(InlineItem* item);
    CheckBoxInfo* findOrCreateCheckBoxInfo(Tsr_Field* field);
    TrackChangeInfo* FindOrCreateTrackChangeInfo(ReviewObjectBase* object, DocumentInfo* info);

    bool FootOrEndNoteAtOffset(uint32_t glyphOffset) const;
    void ReplaceFloatingObject(FloatingItem* oldItem, FloatingItem* newItem);
    // Cuts the floating objects' areas, 10 points wider on every side, out of the text path of a
    // column (page points), mirrored into the path's bottom-up coordinates: filled by the
    // even-odd rule each becomes a hole. skipLast leaves the last floating object out.
    void AddPathCutouts(graphics::Path& path, const Rect& columnRect, bool skipLast);
    static Rect GetTransformedRect(const Rect& r, const Rect& frame);
    static float NormalizeAngle(float radians);
    void DeleteTrackChangesInRange(const DocumentRange* range);
    TrackChangeInfo* trackChangeFromDocumentPosition(const DocumentPosition* position, bool unused);
    DocumentRange* spellErrorFromDocumentPosition(const DocumentPosition* position) const;
    void InvalidateSpellErrorsFrom(const DocumentPosition* from, const DocumentPosition* to);
    void invalidateSpellingErrors();
    void SetSelectedSpellError(DocumentRange* range) { m_pSelectedSpellError = range; }
    DocumentRange* GetSelectedSpellError() const { return m_pSelectedSpellError; }
    void SetSelectedTrackChange(TrackChangeInfo* change) { m_pSelectedTrackChange = change; }
    TrackChangeInfo* GetSelectedTrackChange() const { return m_pSelectedTrackChange; }
    void invalidatePageContinuationInfo();
    // Drops the header and footer columns, so that the next layout makes them anew from the page's
    // own section and place: their areas are measured with what that layout gives them, never with
    // the heights an earlier layout left (a second layout at the same paper is then the first).
    void ForgetHeaderAndFooter();
    // Forgets the page's layout before it is laid out again; forgetPaperSize also forgets the
    // paper, read again from the main section next time.
    void setNeedsLayout(bool forgetPaperSize);

    // --- page queries (the layout's lookups by position)
    ParagraphFrame* GetParagraphFrameFromDocumentPosition(const DocumentPosition* position, ColumnInfo* column,
                                                          bool favourStart) const;
    ParagraphFrame* GetParagraphFrameFromDocumentPosition(const DocumentPosition* position, bool favourStart) const;

    // Where the page's text starts: its first column's start, else the document's start. A copy.
    Ref<DocumentPosition> startingDocumentPositionForInfo(DocumentInfo* info) const;
    // The end of the last paragraph frame of the last column; none when that column ends
    // otherwise. Held by the frame.
    DocumentPosition* GetEndingDocumentPosition(DocumentInfo* info) const;
    // A range that ends exactly where the page starts overlaps it; one that starts exactly where
    // it ends does not.
    bool ContainsAllOrPartOfDocumentRange(const DocumentRange* range, DocumentInfo* info) const;
    bool ContainsAllOrPartOfSelection(DocumentInfo* info) const;
    bool ContainsDocumentPosition(const DocumentPosition* position, bool favourStart) const {
        return GetParagraphFrameFromDocumentPosition(position, favourStart) != nullptr;
    }
    // The innermost table frame around the position; the flag is only handed on.
    TableFrame* GetTableFrameFromDocumentPosition(const DocumentPosition* position, ColumnInfo* column,
                                                  bool flag) const;
    TableFrame* GetTableFrameFromDocumentPosition(const DocumentPosition* position, bool flag) const;
    // The frame that shows the table, searched through nested cells too.
    TableFrame* GetTableFrameFromTable(const Table1* table, ColumnInfo* column) const;
    TableFrame* GetTableFrameFromTable(const Table1* table) const;
    // The body column under the point; with nearest the column whose left or right edge is
    // closest when none is (ties keep the earlier column).
    ColumnInfo* ColumnInfoFromPoint(const Point& point, bool nearest) const;
    // The paragraph frame under the point, inside table cells too; with nearest the frame whose
    // edge is closest when none is. The header and footer are never searched by point.
    ParagraphFrame* GetParagraphFrameFromPoint(const Point& point, ColumnInfo* column, bool nearest) const;
    ParagraphFrame* GetParagraphFrameFromPoint(const Point& point, bool nearest) const;
    // The first inline picture whose drawn area holds the point; pictures whose position has no
    // point on the laid-out pages are skipped.
    InlineImageInfo* GetInlineImageInfoFromPoint(const Point& point);

    // The first (last) paragraph frame of the column, through nested tables' first (last) cells;
    // none when the column begins (ends) otherwise (DocumentLayoutHelper_Queries.cpp).
    static ParagraphFrame* GetFirstParagraphFrameForColumnInfo(const ColumnInfo* column);
    static ParagraphFrame* GetLastParagraphFrameForColumnInfo(const ColumnInfo* column);
    // The body column that holds the offset: with favourStart start <= offset < end, else
    // start < offset <= end; the other rule when no column matches the first.
    ColumnInfo* ColumnInfoFromDocumentOffset(uint32_t glyphOffset, bool favourStart) const;

    std::vector<Ref<PageBreakInfo>> pageBreaks;
    std::vector<Ref<ColumnBreakInfo>> columnBreaks;
    std::vector<Ref<DocumentRange>> spellingErrors;
    std::vector<Ref<FootnoteInfo>> footnotes;
    std::vector<Ref<FootnoteInfo>> endnotes;
    double m_fCachedPaperHeight = 0;
    double m_fCachedPaperWidth = 0;
    double m_fLaidOutPaperWidth = 0;
    double m_fLaidOutPaperHeight = 0;
    DocumentRange* m_pSelectedSpellError = nullptr;
    TrackChangeInfo* m_pSelectedTrackChange = nullptr;
    double m_fLogHeightForFootnotes = 0;
    struct KeptFootnoteHeight {
        const FootEndNote* note;
        float width, height;
    };
    bool m_bKeepFootnoteHeights = false;
    std::vector<KeptFootnoteHeight> m_keptFootnoteHeights;

private:
    // Tells the document info that the page's end may no longer be known. A page marked for
    // deletion has none to lose, and may outlive the list that dropped it.
    void endMayBeLost();
    // Every list emptied, the endnotes kept when asked.
    void emptyLists(bool keepEndnotes);
    // The frames moved by the deferred count; the page's queries call it before they read them.
    void applyPendingOffsetShift() const;
    const std::vector<Ref<ColumnInfo>>& columns() const {
        applyPendingOffsetShift();
        return _columnInfos;
    }
    FootnoteInfo* findOrCreateNoteInfo(std::vector<Ref<FootnoteInfo>>& list, FootEndNote* note);

    Ref<HeaderFooterInfo> _headerInfo;
    Ref<HeaderFooterInfo> _footerInfo;
    std::vector<Ref<SectionInfo>> _sectionInfos;
    std::vector<Ref<ColumnInfo>> _columnInfos;
    bool _hasColumnInfos = false;
    // The count deferred by DeferOffsetShift and the earliest frame start it applies to, as
    // the frames hold it (before the count).
    mutable bool _hasDeferredShift = false;
    mutable int64_t _deferredShift = 0;
    uint32_t _deferredShiftLowest = 0;
    std::vector<Ref<FloatingItemInfo>> _floatingObjects;
    DocumentInfo* _parent = nullptr;
    Ref<CALayer> _pageLayer;
    int32_t _pageNumber = 0;
    bool _IsSetup = false;
    bool _pageFilledByLastAction = false;
    bool _lastPage = false;
    bool _markedForDeletion = false;
    bool _endNotesPageOnly = false;
    bool _placedNothing = false;
    Ref<ColumnContinuationObject> _pageContinuationInfo;
    std::vector<Ref<InlineImageInfo>> _inlineItems;
    std::vector<Ref<CheckBoxInfo>> _checkBoxes;
    std::vector<Ref<TrackChangeInfo>> _trackChanges;
};

}  // namespace tsr
