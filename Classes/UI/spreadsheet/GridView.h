#pragma once
// The grid view: one worksheet as rows and columns of cells under a header row of column letters
// and beside a header column of row numbers, with frozen panes and a zoom.
//
// The view holds its own content offset and scale factor; the scroll view it will sit in moves
// it to the offset on every scroll, and the zoom is folded into the scale factor.
//
// Drawing (GridView_Drawing.cpp, GridView_Overlays.cpp): every frame is drawn from the model,
// touching only what lies in the clip: header row and column, grid lines, cells (fill, borders,
// text spilling over empty neighbours), then the overlays. Printing (GridView_Printing.cpp):
// the same pass without headers, grid lines and selection, one page per worksheet scaled down to
// fit, or one page of a selection of more than one cell.
//
// Geometry (GridView_Geometry.cpp). Four spaces, all in points at the current zoom: sheet space
// (from the top edge of row 0 and the left edge of column 0: the operations ending in
// Normalised), content coordinates (the scroll view's content, headers in its first points;
// touches), grid coordinates (content less the content offset; drawing) and the floating
// objects' logical units. Positions are running single-precision totals of products taken in
// double, so both directions agree exactly and a point on a boundary belongs to the lower or
// right-hand row or column. Nothing is kept between calls, except while a geometry pass is open
// (drawing opens one): then the running totals are kept until the pass ends, the zoom changes or
// another sheet becomes current.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Classes/UI/OfficeDocumentPrintingProtocol.h"
#include "Classes/UI/frames/FloatingItemContainerView.h"
#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridRegion.h"
#include "Classes/UI/spreadsheet/WorksheetFloatingItemView.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "platform/graphics/DrawingImage.h"
#include "platform/text/TextDrawing.h"
#include "platform/ui/UIKit.h"

namespace tsr {

class CellFormat;
class CursorKeyTrapper;
class GridController;
class UIImageView;
class WorkSheetViewController;
class Worksheet;

namespace text {
class TextFont;
}
namespace XLSXWorkbookCharts {
struct WorkbookChart;
struct WorkbookPicture;
struct WorkbookShape;
struct SheetLegacyObjects;
}  // namespace XLSXWorkbookCharts
class BaseOfficeDocumentFrameView;
class FloatingItemContainerView;
class TessaryObjectBase;
namespace graphics {
class Image;
}

// The file's objects of one sheet, as its view controller keeps them: the lists of the whole file
// and the sheet's place among the file's sheets, which picks its objects out of them.
struct GridSheetDrawings {
    const std::vector<XLSXWorkbookCharts::WorkbookChart>* charts = nullptr;
    const std::vector<XLSXWorkbookCharts::WorkbookPicture>* pictures = nullptr;
    const std::vector<XLSXWorkbookCharts::WorkbookShape>* shapes = nullptr;
    uint32_t place = 0;
    // What only the sheet's printed pages draw: its shown comments, controls and previews.
    const XLSXWorkbookCharts::SheetLegacyObjects* legacy = nullptr;
};

// A floating-item container: the frame views of the sheet's pictures and shapes are its to host
// (in the layer over the cells, which scrolls and zooms with them).
class GridView : public FloatingItemContainerView,
                 public OfficeDocumentPrintingProtocol,
                 public WorksheetFloatingItemViewDelegate,
                 public GridChangeWatcher {
public:
    explicit GridView(const Rect& frame);
    ~GridView() override;

    // --- set-up ---------------------------------------------------------------------------------
    // Not retained.
    WorkSheetViewController* viewController() const { return m_viewController; }
    // The controller that has no grid yet takes this one as its own.
    void setViewController(WorkSheetViewController* controller);
    // The whole sheet at the current zoom, headers excluded: what the scroll view's content size
    // is to be.
    Size contentSize() const { return m_contentSize; }
    void recalculateContentSize();
    // One entry of reach per displayed column (two arrays) and per row, all 0.
    void resetExtraClipWidth();
    // The selection back to A1, the reach and the border flag forgotten, a redraw asked for.
    void worksheetDidChange();
    const std::vector<uint32_t>& extraClipRightWidths() const { return m_extraClipRightWidths; }
    const std::vector<uint32_t>& extraClipLeftWidths() const { return m_extraClipLeftWidths; }
    const std::vector<uint32_t>& extraClipTopHeights() const { return m_extraClipTopHeights; }
    // -1 not known yet, 0 the sheet draws no borders, 1 some border was drawn.
    int32_t m_b3AnyBorders() const { return m_iAnyBorders; }
    void setM_b3AnyBorders(int32_t value) { m_iAnyBorders = value; }
    Point additionalContentOffset() const { return m_additionalContentOffset; }
    bool renderingForPrint() const { return m_renderingForPrint; }
    // Selection handles and the auto-fill frame.
    bool bSelectionActive() const { return m_bSelectionActive; }
    void setBSelectionActive(bool active);
    bool m_bAutofilling = false;
    // 0 none, 1 left, 2 up, 3 right, 4 down.
    int32_t m_eAutofillDirection = 0;
    // The row below (column right of) a separator being dragged, -1 when none; the finger's place.
    int32_t heightChangeRow = -1;
    int32_t widthChangeCol = -1;
    Point touchDownPoint;

    // --- drawing --------------------------------------------------------------------------------
    void drawRect(const Rect& rect, graphics::Context* context) override;
    // The whole pass into the current context.
    void doDrawRect(const Rect& rect);
    void redraw() { setNeedsDisplay(); }
    void drawHeaderRowUsingContext(const Rect& rect, graphics::Context* context);
    void drawHeaderRowCellsUsingContext(const Rect& rect, graphics::Context* context);
    void drawHeaderColumnUsingContext(const Rect& rect, graphics::Context* context);
    void drawHeaderColumnCellsUsingContext(const Rect& rect, graphics::Context* context);
    void drawCellsUsingContext(const Rect& rect, graphics::Context* context);
    void drawCellValues(graphics::Context* context);
    // The right edge a left-aligned text of the cell could reach, over the empty neighbours of a
    // text, walked no further than limit.
    float textOverflowRight(int32_t col, int32_t row, const Rect& cellRect, int32_t dataType, float limit);
    // The area a cell's text may take, widened over empty neighbours for text wider than its cell.
    Rect getTextRectIncludingOverflow(Size textSize, int32_t col, int32_t row, const Rect& cellRect, float textTop,
                                      int32_t dataType, int32_t alignment);
    void drawCellBordersRectColRow(graphics::Context* context, const Rect& cellRect, int32_t col, int32_t row);
    void strokePrintBorders(graphics::Context* context);
    // The family's face in the style, at the size; kept for the pass.
    Ref<text::TextFont> FontWithNameSizeBoldItalic(const String* name, float size, bool bold, bool italic);
    // Overlays.
    void drawSelectionHandleBlobAt(Point point);
    void drawSelectionHandles(const Rect& rect);
    void drawAutofillRegion(const Rect& rect);
    void drawSelectedRegion(graphics::Context* context);
    void drawFrozenPanesOnRect(graphics::Context* context, const Rect& rect);
    void drawSelectedFormulaRegion(graphics::Context* context);
    // A dashed rectangle's outline as strokeRect draws it, laid out only where it passes through
    // the area (which should reach past what is seen by more than the line's width).
    static void strokeDashedOutlineWithin(graphics::Context* context, const Rect& outline, const Rect& area,
                                          const std::vector<double>& dashes);
    void drawCellOrRowHeightChangingDividersUsingContext(const Rect& rect, graphics::Context* context);
    void scrollViewWillBeginDragging(UIView*) {}

    // --- selection and touches (GridView_Touches.cpp) ------------------------------------------
    // Widened over merged cells, then handed to the controller, which stores it or puts it into
    // the formula being typed. Redraws nothing itself.
    void selectRegion(GridRegion region);
    void selectCellAtRowCol(int32_t row, int32_t col);
    void selectRowExtent(int32_t row, int32_t count);
    void selectColumnExtent(int32_t col, int32_t count);
    void setFormulaRegionWorksheet(Worksheet* worksheet) { m_selectedFormulaRegion.worksheet = worksheet; }
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
    bool touchesShouldCancelInContentView(const UIView* view) const { return view != this; }
    void handleTouchMovedAutoscrolled(Point point, bool autoscrolled);
    void handleTouchMovedForAutofillAutoscrolled(Point point, bool autoscrolled);
    void rangeTimerFired();
    // A tap on a cell that was the whole selection already follows the cell's link
    // (=HYPERLINK(...)), once the tap has proved to be no double tap. Only web and mail addresses
    // are opened; any other link is refused with a line in the log. Whether a follow is waiting.
    bool linkFollowPending() const { return m_linkTimer != 0; }
    // The edit menu (GridView_EditMenu.cpp): shown at the selection, hidden when a touch begins;
    // the grid's own in place of a frame view's.
    void showMenu() override;
    void hideMenu() override;
    bool menuShown() const { return m_menuShown; }
    // The auto-scroll's repeating tick of 0.1 seconds while a drag lasts.
    void startScrollTimer();
    void stopScrollTimer();
    bool scrollTimerRunning() const { return m_scrollTimer != 0; }
    bool rangeTimerPending() const { return m_rangeTimer != 0; }
    void TurnOnAutofill(bool on);
    // One fill step for the selection as the drag left it (GridView_AutoFill.cpp).
    void doAutoFill();
    int32_t autoFillRequests() const { return m_autoFillRequests; }
    const GridRegion& initialAutofillRegion() const { return m_initialAutofillRegion; }
    void setInitialAutofillRegion(const GridRegion& region) { m_initialAutofillRegion = region; }

    Point lastPoint;
    Point lastPointTouched;
    GridRegion newRegion;
    bool bSelectionDragging = false;
    bool justFinishedZooming = false;
    bool bHardwareKeyboardDefinitelyNotUsed = false;

    // --- scrolling and zoom (GridView_Scrolling.cpp) -------------------------------------------
    void scrollToRange(const GridRegion& region);
    // The same, telling whether the offset moved.
    bool scrollRangeIntoView(const GridRegion& region);
    void scrollToSelection() { scrollToRange(m_selectedRegion); }
    void checkForAutoScroll();
    void scrollViewDidScroll(UIScrollView* scrollView);
    void scrollViewDidEndDraggingWillDecelerate(UIScrollView* scrollView, bool decelerate);
    void scrollViewDidEndDecelerating(UIScrollView* scrollView);
    void scrollViewDidEndScrollingAnimation(UIScrollView* scrollView);
    void scrollViewWillBeginZoomingWithView(UIScrollView* scrollView, UIView* view);
    void scrollViewDidZoom(UIScrollView* scrollView);
    void scrollViewDidEndZoomingWithViewAtScale(UIScrollView* scrollView, UIView* view, float scale);
    void fixScrollBug(UIScrollView* scrollView);
    void setTransformWithoutScaling(const Transform& transform) { setTransform(transform); }
    // The scroll view's zoom limits.
    void SetZoomMinMax(float minimum, float maximum);
    float keyboardHeight() const { return m_keyboardHeight; }
    void setKeyboardHeight(float height) { m_keyboardHeight = height; }
    void notifyHardwareKeyboardNotInUse() { bHardwareKeyboardDefinitelyNotUsed = true; }
    bool disableScrollBugFix = false;
    Point offsetWhileZooming;
    int32_t rememberedRow = -1;
    int32_t rememberedCol = -1;

    // --- first responder: the cursor-key trap takes the keys -----------------------------------
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool IsSelfOrCursorTrapperFirstResponder() const;
    void RemoveCursorTrapper();
    CursorKeyTrapper* cursorKeyTrapper() const { return m_cursorKeyTrapper.get(); }
    void didMoveToWindow() override;

    // --- row and column sizing (GridView_Sizing.cpp) -------------------------------------------
    bool overColumnSeparatorOrRowSeparatorOverRowSeparatorIndex(Point point, bool* isRow, int32_t* index);
    void animateSizingImages();
    // One move of a separator drag, the finger at touchDownPoint.
    void sizingStep();
    void endSizing();
    void ensureColumnWidthAfterCellChange(const GridRegion& region);
    void ensureColumnHeightAfterCellChange(const GridRegion& region);
    UIImageView* pUpImageView() const { return m_pUpImageView.get(); }
    UIImageView* pDownImageView() const { return m_pDownImageView.get(); }
    UIImageView* pLeftImageView() const { return m_pLeftImageView.get(); }
    UIImageView* pRightImageView() const { return m_pRightImageView.get(); }

    // --- printing -------------------------------------------------------------------------------
    int32_t documentHeight() const { return 1; }
    int32_t GetPageHeight() const { return 1; }
    int32_t pageContentHeight() override { return 2; }
    void SetPageHeight(int32_t) override {}
    // 1 for a selection of more than one cell, else one page per worksheet.
    int32_t numberOfPrintPages() override;
    void fitPrintRenderToRect(const Rect& page);
    bool newPageBeginsScrolledToTop() override { return true; }
    void prepareForPrintPageIntoRect(int32_t page, const Rect& rect) override;
    void prepareForPrintRendering(const Rect& rect) override;
    void drawPageIntoRect(int32_t page, const Rect& rect) override;
    void finishPrintRendering() override;
    // The characters of cell text one printed page lays out at most. A sheet fitted to its page
    // shows more of a spilling text the more rows it has, so a few hundred kilobytes of package can
    // ask for billions of glyphs on a page; the largest pages of other programs' workbooks hold
    // well under a million. Past it the page lays out no more text, and the page's caller is told.
    static constexpr uint64_t kPrintPageTextMost = 16'000'000;
    void setPrintPageTextMost(uint64_t most) { m_printPageTextMost = most; }
    // Whether the page drawn last left text out for that (until the next page is prepared).
    bool printPageTextLeftOut() const { return m_printPageTextLeftOut; }
    // A page of the print left text out for that (until the next print is prepared).
    std::string printFailure() override;
    // The name a page header's or footer's file field (&F) shows: the printed document's.
    void setPrintDocumentName(std::u16string name) { m_printDocumentName = std::move(name); }

    // --- state ----------------------------------------------------------------------------------
    // Unscaled header sizes: 20 and 30 points at zoom 1.
    float headerRowHeight() const { return m_headerRowHeight; }
    void setHeaderRowHeight(float height) { m_headerRowHeight = height; }
    float headerColumnWidth() const { return m_headerColumnWidth; }
    void setHeaderColumnWidth(float width) { m_headerColumnWidth = width; }
    // Scaled header sizes.
    float getHeaderRowHeight() const { return m_headerRowHeight * m_scaleFactor; }
    float getHeaderColumnWidth() const { return m_headerColumnWidth * m_scaleFactor; }

    float getScaleFactor() const { return m_scaleFactor; }
    // A scale that is not finite and above 0 is not taken.
    void setScaleFactor(float scale) override;

    // Floating objects' logical units (inches) and points at the current zoom.
    float UnitFromLogicalUnit(double value) const override { return float(value * 72 * m_scaleFactor); }
    double LogicalUnitFromUnit(float value) const override { return double(value) / 72 / m_scaleFactor; }

    // The scroll view's content offset. Setting it moves the controller's scroll view too, which
    // moves the grid's window there.
    Point GetContentOffset() const override { return m_contentOffset; }
    void SetContentOffset(Point offset) { SetContentOffsetAnimated(offset, false); }
    void SetContentOffsetAnimated(Point offset, bool animated);
    // The controller's scroll view, or none.
    UIScrollView* worksheetScrollView() const;

    // Not retained: the editor controller owns it.
    GridController* gridController() const { return m_gridController; }
    void setController(GridController* controller);

    // Each store draws again what it changes (the old and the new outlines and header highlights),
    // so a command that moves the selection or marks a block asks for no redraw of its own.
    // Selecting with merges belongs to the selection operations.
    const GridRegion& selectedRegion() const { return m_selectedRegion; }
    void setSelectedRegion(const GridRegion& region);
    const GridRegion& selectedFormulaRegion() const { return m_selectedFormulaRegion; }
    void setSelectedFormulaRegion(const GridRegion& region);
    bool selectedFormulaRegionVisible() const { return m_selectedFormulaRegionVisible; }
    void setSelectedFormulaRegionVisible(bool visible);

    // --- geometry ---------------------------------------------------------------------------------
    // At least 999 rows, and always 200 rows and columns past the used area.
    int32_t GetRowCount();
    int32_t GetColumnCount();
    float YFromRowNormalised(int32_t row);
    int32_t rowFromYNormalised(float y);
    float XFromColNormalised(int32_t col);
    int32_t colFromXNormalised(float x);
    float getTotalRowsHeight();
    float getTotalColumnsWidth();
    // Content y of the row's top edge; with the flag, rows behind the frozen pane are moved with
    // the scroll so that the pane stays in place.
    float YFromRowAdjustForFrozen(int32_t row, bool adjustForFrozen);
    float YFromRow(int32_t row) { return YFromRowAdjustForFrozen(row, false); }
    int32_t rowFromYAdjustForFrozen(float y, bool adjustForFrozen);
    // Reads through the frozen pane, unlike YFromRow.
    int32_t rowFromY(float y) { return rowFromYAdjustForFrozen(y, true); }
    float XFromColAdjustForFrozen(int32_t col, bool adjustForFrozen);
    float XFromCol(int32_t col) { return XFromColAdjustForFrozen(col, false); }
    int32_t colFromXAdjustForFrozen(float x, bool adjustForFrozen);
    int32_t colFromX(float x) { return colFromXAdjustForFrozen(x, true); }
    // Content points; the top-left corner counts for both.
    bool headerColumnClicked(Point point) const;
    bool headerRowClicked(Point point) const;
    // The cells on view named by their references ("B2"), the headers on view as "Column C" and
    // "Row 2": where a person aims at what the grid shows.
    void appendAccessibilityParts(std::vector<AccessibilityPart>& parts) const override;
    // In grid coordinates; whole rows (columns) give a width (height) of 0.
    Rect rectFromRegion(const GridRegion& region);
    // From a rectangle in content coordinates: every cell it touches, far edges included.
    GridRegion regionFromRect(const Rect& rect);
    bool pointWithinRegion(Point point, const GridRegion& region);
    bool rowInCurrentSelection(int32_t row) const;
    bool colInCurrentSelection(int32_t col) const;
    bool rowSelected(int32_t row) const;
    bool colSelected(int32_t col) const;
    bool selectedRegionIsInFrozenArea();
    bool selectedFormulaRegionIsInFrozenArea();

protected:
    // The controller's current worksheet, or null.
    Worksheet* currentWorksheet() const;
    void setScrollEnabled(bool enabled);
    void invalidateRangeTimer();
    void clearSizingImages();
    // The grid's window size: the frame's, which is the scroll view's.
    Size windowSize() const { return frame().size; }

private:
    // Running totals of one direction: tops[i] is the sheet-space position of index i, built as
    // far as asked. Valid for one sheet and one zoom, up to the sizes the stamp names.
    struct RunningTotals {
        std::vector<float> tops;
        const Worksheet* sheet = nullptr;
        float scale = 0;
        int32_t count = -1;
        uint64_t stamp = 0;
        // False once an edge lies above the one before it (a negative size from a file).
        bool growing = true;
        size_t lastFound = 0;
        void reset() {
            tops.clear();
            lastFound = 0;
            sheet = nullptr;
            count = -1;
            growing = true;
        }
        void extend(bool rows);
        // The position of an edge and the index at a distance, summing further as needed; for
        // totals totalsFor has just checked against the sheet and the zoom.
        float edgeAt(bool rows, int32_t index);
        int32_t indexAt(bool rows, float distance);
    };
    // One direction as a content-space call reads it: the checked totals, the frozen pane's start
    // and split, the header and the scroll offset, each looked up once for the call.
    struct GridAxis {
        RunningTotals* totals;
        bool rows;
        int32_t split;
        float header, offset, startEdge;
        // An edge's content position with the header and the pane start, not read through the pane.
        float unpinned(int32_t index) const { return totals->edgeAt(rows, index) - startEdge + header; }
    };
    // Row edges as a drawing pass walks down to them: from its start, each row's drawn height
    // added in turn in single precision. Each pass starts its rows from a start of its own (the
    // header column and the cells where the scroll puts the first row, the grid lines at the
    // header row) and must place them as a pass over the whole view does, to the pixel, so the
    // edges cannot come from the running totals. Kept for the last two starts, with the drawn
    // heights, while the sheet, the zoom and the sizes stay: the parts an entry draws, and the
    // next entry's unless it scrolled, find their first row without walking down from the
    // sheet's top, and a walk from a new start only adds the heights kept.
    struct GridRowWalks;
    struct GridRowWalk {
        GridRowWalks* rows = nullptr;
        float start = 0;
        int32_t first = 0;
        // edges[k] is the top of row first + k, edges[k + 1] its bottom.
        std::vector<float> edges;
        // False once an edge lies above the one before it (a negative size from a file).
        bool growing = true;
        uint64_t lastUse = 0;
        // How many rows the first run of a search sums at once.
        int64_t firstRun = 0;
        // The bottom of the row, summed on as far as that.
        float bottomOf(int32_t row);
        float topOf(int32_t row) { return row <= first ? edges[0] : bottomOf(row - 1); }
        // The first row from first on, before end, that skipped(row, top, bottom) does not pass
        // over, or end; skipped is true for the rows down to some row and false after them,
        // where the edges grow.
        template <class Skipped>
        int32_t firstKept(int32_t end, const Skipped& skipped);
    };
    struct GridRowWalks {
        const Worksheet* sheet = nullptr;
        float scale = 0;
        uint64_t stamp = 0;
        // heights[row]: the row's drawn height, as drawnRowHeight gives it.
        std::vector<float> heights;
        GridRowWalk walks[2];
        uint64_t uses = 0;
        // The heights, read from the sheet as far as that row (at least row 0).
        const float* heightsTo(int32_t row);
    };
    GridRowWalks m_rowWalks;
    // The walk from that start at that row, summed afresh where the sheet, zoom or sizes changed.
    GridRowWalk& rowWalkFrom(float start, int32_t first);
    // The most any row's reach up in m_extraClipTopHeights adds, kept as the entries are raised.
    uint32_t m_extraClipTopHeightsMost = 0;
    GridAxis axisFor(bool rows);
    // The totals for the current sheet and zoom, emptied when either changed.
    RunningTotals& totalsFor(bool rows);
    float positionOf(bool rows, int32_t index);
    int32_t indexAt(bool rows, float distance);
    // A file's place of an object as its rectangle at zoom 1 in sheet points; false for a place
    // that is none (a crafted or empty size; a flat one allowed where asked).
    bool sheetRectOfFilePlace(const XLSXWorkbookCharts::WorkbookChart& at, Rect& rect, bool flat);
    // The cell a distance in sheet points at zoom 1 lies in and the offset into it in the file's
    // inches.
    void fileEdgeOfSheetPoints(bool rows, double distance, uint32_t& cell, double& inches);
    float contentEdgeAt(bool rows, int32_t index, bool adjustForFrozen);
    int32_t contentIndexAt(bool rows, float at, bool adjustForFrozen);
    bool frozenTest(const GridRegion& region);
    // The pass into a given context.
    void drawPass(const Rect& rect, graphics::Context* context);
    // colW and rowH of the drawing: the size times the zoom, 84 and 20 without a worksheet.
    float drawnColWidth(int32_t col);
    float drawnRowHeight(int32_t row);
    // A header's title centred in its rectangle; left out where its ink misses the clip.
    void drawGridTitle(graphics::Context* context, const String* title, const text::TextFont* font, const Rect& rect,
                       const Rect& clip);
    void drawOneCell(graphics::Context* context, int32_t col, int32_t row, float x, float y, float w, float h,
                     const Rect& clip, bool* reached);
    void drawMergedBlocksFromOffView(graphics::Context* context, const Rect& clip, bool* reached);
    // The anchors of the merged blocks the cell pass drew, in the order drawn.
    std::vector<std::pair<uint32_t, uint32_t>> m_mergeAnchorsDrawnThisPass;
    // The rectangle of a region as the overlays draw it; clips the context to keep a region in
    // the scrolling part off the frozen panes (saved first: *saved tells).
    Rect overlayRectOfRegion(graphics::Context* context, const GridRegion& region, bool* saved);
    void ensureExtraClipArrays();
    // A cell's text as the cell pass places it: the font, the rectangle it is drawn in, the clip
    // that keeps it to its reach over empty neighbours, and that reach.
    struct GridCellText {
        Ref<String> value;
        Ref<text::TextFont> font;
        uint32_t colour = 0;
        bool wrap = false;
        bool underline = false;
        int32_t alignment = 0;
        Rect reach, textRect, clip;
        Size textSize;  // as measured, so that drawing does not measure again
    };
    // False when the cell shows no text. The cell's rectangle (its merged block's) in grid
    // coordinates.
    bool layOutCellText(int32_t col, int32_t row, const Rect& cellRect, GridCellText* text);
    void raiseCellTextReach(int32_t col, const GridCellText& text);
    // A size the screen keeps in points at every zoom (the text inset, the point clear beside the
    // headers), as a page printed below full size draws it: shrunk with the page, so that a big
    // sheet fitted to its page is not drawn beside its own narrow columns.
    float fixedPointsOnPage(float points) const {
        return m_renderingForPrint ? points * std::min(1.0f, m_scaleFactor) : points;
    }

    float m_headerRowHeight = 20;
    float m_headerColumnWidth = 30;
    GridRegion m_selectedRegion;
    GridRegion m_selectedFormulaRegion;
    bool m_selectedFormulaRegionVisible = false;
    GridController* m_gridController = nullptr;  // not owned
    float m_scaleFactor = 1.0f;
    Point m_contentOffset;
    // The scroll view's offset at its last scroll (none yet: no offset is negative), which the
    // pixels the platform moves were drawn for: m_contentOffset itself runs ahead of the scroll
    // view when the grid sets it.
    Point m_offsetAtLastScroll{-1, -1};
    RunningTotals m_rowTotals;
    RunningTotals m_colTotals;

    WorkSheetViewController* m_viewController = nullptr;  // not owned
    Size m_contentSize;
    std::vector<uint32_t> m_extraClipRightWidths;
    std::vector<uint32_t> m_extraClipLeftWidths;
    std::vector<uint32_t> m_extraClipTopHeights;
    int32_t m_iAnyBorders = -1;
    Point m_additionalContentOffset;
    bool m_renderingForPrint = false;
    // Counted from a page's preparation to the end of the print.
    bool m_printPageTextCounted = false;
    uint64_t m_printPageTextMost = kPrintPageTextMost;
    uint64_t m_printPageTextUnits = 0;
    bool m_printPageTextLeftOut = false;
    bool m_printJobTextLeftOut = false;
    // What a printed page of a whole sheet covers and where its merges lie, made once a page
    // (prepareForPrintPageIntoRect): the page fits the cells that hold values and the merged
    // blocks, not the formatted tail a sheet may carry to its last row, and a cell's merge is
    // looked up among the blocks of its band of rows rather than among all of them.
    struct GridPrintMerges {
        struct Block {
            uint32_t firstCol, firstRow, lastCol, lastRow;
        };
        std::vector<Block> blocks;
        std::unordered_map<uint32_t, std::vector<uint32_t>> byBand;  // band: row / 64
        std::vector<uint32_t> tall;  // blocks over many bands
        // The block that covers the cell without being anchored at it, or null.
        const Block* CoveringBlock(uint32_t col, uint32_t row) const;
    };
    GridPrintMerges m_printMerges;
    // While a page's cells are drawn, their border edges by style and colour, stroked together
    // once the cells are drawn: a page records two operations a stroke, and a sheet of bordered
    // cells made the page's recording many times the size of everything else on it.
    std::map<std::pair<int32_t, uint32_t>, std::vector<std::array<float, 4>>>* m_printBorders = nullptr;
    // While a printed page's column is walked, its cells' fills by colour (a run of cells down
    // the column joined into one rectangle) and then their texts, drawn where the column ends or
    // its clip changes: a fill a cell made the page's recording keep a path, a clip and a pattern
    // for every cell of a large sheet, half of what printing one held at its peak.
    struct GridPrintColumn {
        std::map<uint32_t, std::pair<graphics::Color, std::vector<Rect>>> fills;  // by RGBA colour
        std::vector<GridCellText> texts;
    };
    GridPrintColumn* m_printColumn = nullptr;
    void fillCellRect(graphics::Context* context, const graphics::Color& colour, const Rect& rect);
    void drawCellText(graphics::Context* context, const GridCellText& text, const Rect& clip);
    void drawPrintColumn(graphics::Context* context, const Rect& clip);
    // The page's own header and footer, where the sheet's file gives them, drawn in the page's
    // margins; the sheet is fitted between them (m_printBody).
    std::u16string m_printDocumentName;
    Rect m_printBody{};
    Rect printBodyOfPage(const Rect& page);
    void drawPrintHeaderFooter(graphics::Context* context, const Rect& page, int32_t pageIndex);
    bool printsHeadings();
    bool m_printExtentKnown = false;
    int32_t m_printColumns = 0;
    int32_t m_printRows = 0;
    void preparePrintExtent();
    // The page's sheet's objects (GridView_FloatingItems.cpp): their frame views made for the
    // page, not the layer's, how far they reach (sheet points at zoom 1) for the page's fit, and
    // their drawing over the cells at the page's scale.
    Ref<FloatingItemContainerView> m_printFrames;
    void preparePrintDrawings(const Rect& page);
    Size printDrawingsReach() const;
    void drawPrintDrawings(graphics::Context* context);
    bool m_bSelectionActive = false;
    bool m_menuShown = false;
    Point m_touchLandedAt;
    bool m_touchDraggedOrHeld = false;
    uint64_t m_rangeTimer = 0;
    uint64_t m_scrollTimer = 0;
    uint64_t m_linkTimer = 0;
    void followLinkSoon(int32_t row, int32_t col);
    void cancelLinkFollow();
    void followLinkOfCell(int32_t row, int32_t col);
    GridRegion m_initialAutofillRegion;
    int32_t m_autoFillRequests = 0;
    float m_keyboardHeight = 0;
    Ref<CursorKeyTrapper> m_cursorKeyTrapper;
    Ref<UIImageView> m_pUpImageView, m_pDownImageView, m_pLeftImageView, m_pRightImageView;
    Point m_previousContentOffset;
    int32_t m_previousWorksheetIndex = 0;
    float m_previousScaleFactor = 1.0f;
    // Faces looked up by the cell pass, by name, size and style.
    struct FontKey {
        std::u16string name;
        float size;
        bool bold, italic;
    };
    std::vector<std::pair<FontKey, Ref<text::TextFont>>> m_fonts;
    // Lines the grid draws on the screen (the cells' values, the headers' titles), laid out once
    // for each text in each face and size: the cells of a damaged part are drawn again at every
    // turn, and laying their lines out again cost more than drawing them. A value, format or zoom
    // that changes asks for another line; the width the cell pass places a line by is measured
    // once with it. Printing lays its lines out as it goes.
    struct GridLineKey {
        const void* face;
        float size;
        std::u16string text;
        bool operator==(const GridLineKey&) const = default;
    };
    struct GridLineKeyHash {
        size_t operator()(const GridLineKey& key) const;
    };
    struct GridLine {
        Ref<text::TextFont> font;  // keeps the face the key names
        text::LaidLine line;
        float measured = 0;  // SizeWithFont's width
    };
    std::unordered_map<GridLineKey, GridLine, GridLineKeyHash> m_laidLines;
    // None while printing.
    const GridLine* laidGridLine(std::u16string_view text, const text::TextFont* font);
    // The last long line cut to what shows, with what the cut read (the piece kept, and after a
    // prefix the unit past it), and the last long piece measured: the cells of a column often hold
    // one shared long text, and a printed page that shows it small cut and measured thousands of
    // its characters again for every row. Printing too.
    struct ShownLineAnswer {
        Ref<text::TextFont> font;  // keeps the face compared
        float left = 0, right = 0;
        bool fromRight = false;
        std::u16string read;
        size_t shownLength = 0;
    };
    std::optional<ShownLineAnswer> m_lastShownLine;
    struct MeasuredLine {
        Ref<text::TextFont> font;
        std::u16string text;
        Size size;
    };
    std::optional<MeasuredLine> m_lastMeasuredLongLine;
    std::u16string_view shownLine(std::u16string_view line, const text::TextFont* font, float left, float right,
                                  bool fromRight = false);
    Size measuredLine(std::u16string_view line, const text::TextFont* font);

    // The header row's pixels as it last drew them on the screen, with what they were drawn from:
    // a vertical scroll takes the band again, though none of it changes, and painting the kept
    // pixels costs a fraction of its lines and titles laid down once more. What the row draws
    // depends on the offset across, the columns' places and widths, their highlights and titles,
    // and the screen's scale, so these, walked as the row walks them, are the key.
    struct HeaderBandColumn {
        int32_t col;
        float x, width;
        uint8_t highlight;  // 0 none, 1 in the selection, 2 selected whole
        std::u16string title;
        bool operator==(const HeaderBandColumn&) const = default;
    };
    struct HeaderBandKey {
        const void* sheet = nullptr;
        float x = 0, y = 0, width = 0, headerRow = 0, headerColumn = 0, scaleFactor = 0;
        double deviceScale = 0;
        std::vector<HeaderBandColumn> columns;
        bool operator==(const HeaderBandKey&) const = default;
    };
    struct HeaderBand {
        HeaderBandKey key;
        Ref<graphics::Image> pixels;  // none when the row cannot be kept
        float height = 0;  // in points, from the view's top
    };
    HeaderBand m_headerBand;
    // The header row drawn over the rectangle (the pass's bounds): painted from the kept pixels
    // where they serve, else drawn and, for a part drawn on the screen, kept.
    void drawHeaderRowKeptOrDrawn(const Rect& rect, graphics::Context* context);
    bool headerBandKeyFor(const Rect& rect, const graphics::Context* context, HeaderBandKey* key);
    Ref<graphics::Image> drawHeaderBandPixels(const Rect& rect, double deviceScale, float height);

public:
    // --- edit menu and commands (GridView_EditMenu.cpp) ----------------------------------------
    bool canBecomeFirstResponder() const override { return true; }
    // Which commands the menu offers for the selection; nothing outside the grid's own list.
    bool canPerformAction(const std::string& action, Object* sender) const override;
    bool performAction(const std::string& action, Object* sender) override;
    // The forward Delete key, passed on by the cursor-key trap, empties the selected cells as the
    // menu's "Clear" does.
    bool keyPressed(UIEvent* event) override;
    void copy(Object* sender);
    void cut(Object* sender);
    void paste(Object* sender);
    void insertRows();
    void insertColumns();
    void clearCells();
    void deleteRowsOrColumns();
    // The "Fill" command: auto-fill on for the selection, nothing filled until a drag.
    void autofill();
    // Whether some cell of the selection holds a value.
    bool rangeContainsData() const;
    void showMenuAtSelectedRange();
    void menuWasHidden();
    // The centre of the grid's bounds.
    Point GetAppropriatePositionForNewObject() const;

    // --- auto-fill (GridView_AutoFill.cpp) -------------------------------------------------------
    void AutoFillCells(const GridRegion& source, const GridRegion& selected, int32_t direction);
    void RepeatCellsAlongLine(uint32_t column, uint32_t row, uint32_t sourceLength, int32_t direction,
                              uint32_t targetCount);
    void FillSeries(uint32_t sourceColumn, uint32_t sourceRow, uint32_t sourceLength, uint32_t targetColumn,
                    uint32_t targetRow, uint32_t targetCount, int32_t direction);
    // The line's source cells (created where missing) and target cells (null where missing), in
    // fill order.
    void GetAutoFillArrays(std::vector<Ref<Cell>>* sources, std::vector<Ref<Cell>>* targets, uint32_t sourceColumn,
                           uint32_t sourceRow, uint32_t sourceLength, uint32_t targetColumn, uint32_t targetRow,
                           uint32_t targetCount, int32_t direction);
    void ContinueMonthNameSeries(const std::vector<Ref<Cell>>& sources, const std::vector<Ref<Cell>>& targets,
                                 int32_t direction);
    void ContinueShortMonthNameSeries(const std::vector<Ref<Cell>>& sources, const std::vector<Ref<Cell>>& targets,
                                      int32_t direction);
    void ContinueDayNameSeries(const std::vector<Ref<Cell>>& sources, const std::vector<Ref<Cell>>& targets,
                               int32_t direction);
    void ContinueShortDayNameSeries(const std::vector<Ref<Cell>>& sources, const std::vector<Ref<Cell>>& targets,
                                    int32_t direction);
    void rememberCoveredCells(uint32_t column, uint32_t row, uint32_t count, bool alongRow);
    void replaceUncoveredCells(uint32_t column, uint32_t row, uint32_t count, bool alongRow);
    const GridRegion& lastAutofillRegion() const { return m_lastAutofillRegion; }
    // Cell name to the cell that stood there (null for none); present only while auto-filling.
    using CoveredCells = std::map<std::u16string, Ref<Cell>>;
    const CoveredCells* autoFillCoveredCells() const { return m_autoFillCoveredCells.get(); }

private:
    // Which name series a fill continues.
    enum class AutoFillNames : uint8_t { Months, ShortMonths, Days, ShortDays };
    void continueNameSeries(AutoFillNames kind, const std::vector<Ref<Cell>>& sources,
                            const std::vector<Ref<Cell>>& targets, int32_t direction);
    GridRegion m_lastAutofillRegion;
    std::unique_ptr<CoveredCells> m_autoFillCoveredCells;
    uint64_t m_menuHiddenObserver = 0;

public:
    // --- the floating-item layer (GridView_FloatingItems.cpp) -----------------------------------
    WorksheetFloatingItemView* floatingItemView() const { return m_floatingItemView.get(); }
    // A floating object's frame view, its frame the object's rectangle at zoom 1 in sheet points.
    void addFrame(Ref<UIView> frame);
    // The layer's frame (inside the headers), content size, zoom limits, offset and frames
    // brought in step with the grid's.
    void syncFloatingItemLayer();
    // The frame views of the charts and pictures anchored on the workbook's sheet of that place
    // in the file, in place of what the layer held; their frames at zoom 1 from the cells they
    // are anchored to as this sheet sizes them.
    void showFloatingDrawings(const std::vector<XLSXWorkbookCharts::WorkbookChart>& charts,
                              const std::vector<XLSXWorkbookCharts::WorkbookPicture>& pictures, uint32_t sheetIndex);
    // The same with the sheet's shapes and connectors.
    void showFloatingDrawings(const std::vector<XLSXWorkbookCharts::WorkbookChart>& charts,
                              const std::vector<XLSXWorkbookCharts::WorkbookPicture>& pictures,
                              const std::vector<XLSXWorkbookCharts::WorkbookShape>& shapes, uint32_t sheetIndex);
    // The frame view made for a drawing object by its kind (line, picture, shape, chart...), its
    // frame the object's extent (inches from the top-left of A1), put in the layer; none for a
    // group or an object without a usable extent.
    BaseOfficeDocumentFrameView* insertQuilletObject(TessaryObjectBase* object);
    // A chosen shape, centred on the grid's middle: a quarter of the grid's width square, a
    // picture half its width by its own proportions; its frame view becomes the active one.
    BaseOfficeDocumentFrameView* insertQuilletObjectFromObject(TessaryObjectBase* object);
    // A new picture of the image, sized by the grid's rule for pictures, centred on the point.
    BaseOfficeDocumentFrameView* NewImageFrameAtPoint(Point point, graphics::Image* image);
    void insertImage(graphics::Image* image);
    // The selected object's frame view, if any.
    BaseOfficeDocumentFrameView* activeFloatingFrame() const;
    // Told when a frame view was dragged to a new place: the object's new rectangle at zoom 1 in
    // sheet points from the top-left of A1 (its extent already follows).
    std::function<void(BaseOfficeDocumentFrameView*, const Rect&)> floatingFrameMoved;
    // A rectangle at zoom 1 in sheet points as the cell its top-left corner lies in and the
    // offset into it in the file's inches: the same share of the cell as on the grid.
    void anchorOfSheetRect(const Rect& rect, uint32_t& column, uint32_t& row, double& columnOffsetInches,
                           double& rowOffsetInches);
    // The file's place of a rectangle at zoom 1 in sheet points: both corners' cells and offsets
    // and the size between them, in the file's inches.
    void fileAnchorOfSheetRect(const Rect& rect, XLSXWorkbookCharts::WorkbookChart& place);
    // The sheet points at zoom 1 from A1's edge of the point that lies inches past the near edge
    // of cell from (a row's or a column's), the sheet measured as the file places its objects
    // (XLSSheetDrawings::ColumnInches, RowInches): the grid's cells are drawn in their own
    // unit, so an object covers the cells its file puts it over at the share of each it covers.
    double sheetEdgeOfFileInches(bool rows, uint32_t from, double inches);
    // The frame view the touch in progress went to; none between touches and for the grid's own.
    UIView* floatingTouchTarget() const { return m_floatingTouchTarget.lock().get(); }
    // A touch that began on a floating object's frame view goes on to that view.
    bool forwardTouchesToFloatingFrame(const UITouchSet& touches, UIEvent* event, UITouchPhase phase);
    // Told when a chosen shape or picture was placed (insertQuilletObjectFromObject, insertImage):
    // its frame view, its object and its rectangle at zoom 1 in sheet points from A1.
    std::function<void(BaseOfficeDocumentFrameView*, TessaryObjectBase*, const Rect&)> floatingObjectInserted;
    // The frame views of the charts, pictures and shapes anchored on the file's sheet of that
    // place, made by the container at their places on this sheet (sheet points at zoom 1); a chart
    // sheet's chart in the rectangle given for it, where one is.
    void placeFloatingDrawings(FloatingItemContainerView* frames,
                               const std::vector<XLSXWorkbookCharts::WorkbookChart>& charts,
                               const std::vector<XLSXWorkbookCharts::WorkbookPicture>& pictures,
                               const std::vector<XLSXWorkbookCharts::WorkbookShape>& shapes, uint32_t sheetIndex,
                               const Rect* chartSheetRect = nullptr);
    // An object's frame view made by the container at the anchor below; none when the place is
    // unusable.
    BaseOfficeDocumentFrameView* placeObjectAt(FloatingItemContainerView* frames, TessaryObjectBase* object,
                                               uint32_t column, uint32_t row, double columnOffsetInches,
                                               double rowOffsetInches, double widthInches, double heightInches);
    // An object placed earlier shown again at its anchor: the cell its top-left corner lies in,
    // the offset into it and its size, in inches; none when the place is unusable.
    BaseOfficeDocumentFrameView* showPlacedObject(TessaryObjectBase* object, uint32_t column, uint32_t row,
                                                  double columnOffsetInches, double rowOffsetInches, double widthInches,
                                                  double heightInches);

    // A group's members (groups inside it followed), none for an object that is no group; and
    // their bounds at zoom 1 in sheet points, as their extents now lie.
    static std::vector<TessaryObjectBase*> floatingGroupMembers(TessaryObjectBase* group);
    static bool floatingGroupBounds(TessaryObjectBase* group, Rect& rect);

protected:
    void boundsSizeChanged(Size size) override;

private:
    friend class GridFloatingFrameContainer;
    // Where the frozen panes start (their first row and column's sheet position at the current
    // zoom): the objects' places are laid out from there, as the cells are.
    Point floatingLayerOrigin();
    Ref<FloatingItemContainerView> m_floatingFrames;
    Ref<WorksheetFloatingItemView> m_floatingItemView;
    WeakRef<UIView> m_floatingTouchTarget;
    // Set while a touch is handed to a frame view: what it passes up its responder chain comes back
    // here, and is the frame view's, not the grid's.
    bool m_forwardingFloatingTouch = false;

public:
    // --- damage (GridView_Damage.cpp): what a change shows, and no more, drawn again ---------------
    // Whether a change can be drawn in part: on screen, no frozen panes or merged blocks, no zoom
    // under way. Where not, each of the calls below asks for the whole view.
    bool drawsChangesInPart();
    // The selection was before and is the current one now: both outlines (fill, handles and the
    // auto-fill frame included) and both highlights in the headers.
    void selectionDidChangeFrom(const GridRegion& before);
    // The formula region's outline, when shown, taken away.
    void hideSelectedFormulaRegion();
    // A change made through the grid controller: what it may have changed on view is drawn again
    // (a look along the rows it changed, anything else whole) and the editor is told.
    void gridDidChange(const GridRegion& region, GridChangeKind kind) override;
    // Around a change of the cells' content (a typed entry): before, what the cells and their
    // nearest neighbours along the row draw is noted, with the formulas on view; after, that and
    // what they draw now, and the rows of the formulas whose text changed, are drawn again.
    void cellsWillChange(const GridRegion& cells);
    void cellsDidChange();
    // A tap moved the selection, or the reference a formula being typed takes, from these: what
    // moved. The whole view when handles, the auto-fill frame or the menu were up as it began.
    void redrawAfterTap(const GridRegion& selectionBefore, const GridRegion& formulaBefore, bool formulaShownBefore);
    // The scroll view's offset moved from before: the cells went along with the scroll view's content
    // (the grid draws it where it lies, UIView::drawsScrolledContent), so only the header that
    // does not move that way is drawn again; frozen panes, a zoom and printing take the whole view.
    void damageAfterScrollFrom(Point before);
    // How far down the view the header row's pixels reach, in the view's points.
    float headerRowPaintedBottom();
    // Device pixels a point of the screen the grid's window shows on (the main screen's while
    // it is in none), so that what the grid makes in pixels matches what that window composes.
    double pixelScale() const;

private:
    struct CellChange {
        struct ShownFormula {
            int32_t col, row;
            std::u16string text;
        };
        bool pending = false, whole = false;
        GridRegion cells;
        Rect before;
        std::vector<ShownFormula> formulas;
    };
    void damageGridRect(const Rect& rect);
    Rect cellRectOnView(int32_t col, int32_t row);
    bool cellShowsText(int32_t col, int32_t row);
    // The cell and its text's ink in view coordinates; raising the walk's reach for it on request.
    Rect cellDrawnExtent(int32_t col, int32_t row, bool raiseReach);
    // What a change of the cell's text can change along its row: the cell, and the nearest cells
    // on either side that show text, or the row to the window's edge where none is on view.
    Rect rowSpanOfCellChange(int32_t col, int32_t row, bool raiseReach);
    // The cells the window shows.
    GridRegion cellsOnView();
    Rect selectionDamageRect(const GridRegion& region);
    // The selection's outline, and its highlights in the header row and column where asked.
    void damageSelectionOf(const GridRegion& region, bool columnHighlight, bool rowHighlight);
    void damageFormulaOutlineOf(const GridRegion& region);
    CellChange m_cellChange;
    bool m_overlaysShownAtTouch = false;
    // A merged block was drawn since the last pass over the whole view.
    bool m_mergesOnView = true;
};

}  // namespace tsr
