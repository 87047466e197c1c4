#pragma once
// The table overlay: a transparent view 25 points larger than a laid-out table on every side. In
// that margin it draws a track along the table's left and top edges and three round buttons (the
// whole table, the column stepper, the row stepper); over the table it draws the selected cell,
// row or column. It holds no document logic: every measure and every change goes to its delegate.
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/ui/UIView.h"

namespace tsr {

class TableCellFrame;
class TableFrame;
class TableRowFrame;
class TableSelectionOverlayView;

// The selected region: one cell (row, col), a whole row (col -1, rowSelected), a whole column
// (row -1, colSelected) or, after the corner button, the whole table (hidden). Empty when its four
// integers are all 0; two regions are equal when their four integers are.
struct _table_region {
    int32_t row = 0;
    int32_t col = 0;
    int32_t rowExtent = 0;
    int32_t colExtent = 0;
    bool rowSelected = false;
    bool colSelected = false;
};

bool TableRegionIsEmpty(const _table_region& region);
bool TableRegionsEqual(const _table_region& a, const _table_region& b);

// What the overlay asks of its host. The optional messages are those a host need not answer:
// the overlay asks tableOverlayAnswers first and skips them when the answer is no.
class TableSelectionOverlayViewDelegate {
public:
    enum class Optional : uint8_t {
        DisableScrolling,
        EnableScrolling,
        SetHeight,
        SetWidth,
        tappedOnCurrentSelection,
        tableTouched,
    };
    virtual ~TableSelectionOverlayViewDelegate() = default;
    virtual bool tableOverlayAnswers(Optional) const { return false; }

    virtual Rect TextRectToPixelRect(const Rect& rect) const = 0;
    virtual uint32_t GetColumnCount(TableFrame* table) = 0;
    virtual float GetColumnWidth(TableFrame* table, uint32_t column) = 0;
    virtual float GetCellWidth(TableCellFrame* cell) = 0;
    virtual float GetRowHeight(TableRowFrame* row) = 0;
    virtual void columnAddedFromtableSelectorOverlayView(TableSelectionOverlayView* overlay) = 0;
    virtual void rowAddedFromtableSelectorOverlayView(TableSelectionOverlayView* overlay) = 0;
    virtual void lastColumnDeletedFromtableSelectorOverlayView(TableSelectionOverlayView* overlay) = 0;
    virtual void lastRowDeletedFromtableSelectorOverlayView(TableSelectionOverlayView* overlay) = 0;
    virtual void tableChangedByOverlayView(TableSelectionOverlayView* overlay) = 0;
    virtual float GetMaximumWidthForTableFrame() = 0;
    virtual void tableSelectionOverlayViewShouldStartEditingAtPoint(Point point) = 0;
    virtual void tableSelectorTapped(TableSelectionOverlayView* overlay) = 0;

    virtual void DisableScrolling() {}
    virtual void EnableScrolling() {}
    virtual void SetHeight(float, int32_t, TableSelectionOverlayView*) {}
    virtual bool SetWidth(float, int32_t, TableSelectionOverlayView*) { return false; }
    virtual void tappedOnCurrentSelectionInTableOverlay(TableSelectionOverlayView*) {}
    virtual void tableTouched() {}
};

class TableSelectionOverlayView : public UIView {
public:
    static constexpr int32_t kTag = 10000;
    static constexpr int32_t kColumnStepperTag = 10002;
    static constexpr int32_t kRowStepperTag = 10003;
    static constexpr int32_t kNotFound = std::numeric_limits<int32_t>::max();
    static constexpr float kMargin = 25;

    explicit TableSelectionOverlayView(const Rect& frame);  // initWithFrame
    ~TableSelectionOverlayView() override;

    // Not held: the page layout owns its table frames.
    TableFrame* table() const { return m_pTable.get(); }
    // Held: a relayout replaces the page's table frames while the overlay still shows this one,
    // and the editor asks it about the selection before the overlay is given the new frame.
    void setTable(TableFrame* table);
    TableSelectionOverlayViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(TableSelectionOverlayViewDelegate* delegate) { m_delegate = delegate; }
    bool canResizeRowsAndColumns() const { return m_bCanResize; }
    void setCanResizeRowsAndColumns(bool can) { m_bCanResize = can; }

    // The region as stored, visible or not; hosts that set one show it (an empty one stays
    // hidden, which the commands read as the whole table).
    _table_region selectedRegion() const { return m_region; }
    void setSelectedRegion(const _table_region& region);
    bool selectionVisible() const { return m_bSelectionVisible; }
    _table_region GetSelectedRegion() const;
    bool IsColumnSelected() const { return m_bSelectionVisible && m_region.colSelected; }
    bool IsRowSelected() const { return m_bSelectionVisible && m_region.rowSelected; }
    // Also true for a whole row or column: callers test those first.
    bool IsCellSelected() const { return m_bSelectionVisible && m_region.rowExtent == 1 && m_region.colExtent == 1; }
    bool IsTableCellRowOrColumnSelected() const { return IsColumnSelected() || IsRowSelected() || IsCellSelected(); }
    std::vector<TableCellFrame*> selectedCells() const;

    // --- geometry, in the overlay's own points
    Rect GetTableRect() const;
    Rect GetLeftTrackRect() const;
    Rect GetTopTrackRect() const;
    Rect GetCornerButtonRect() const;
    Rect GetColumnButtonRect() const;
    Rect GetRowButtonRect() const;
    float XFromCol(int32_t col) const;
    float XFromCol(int32_t col, int32_t row) const;
    int32_t colFromX(float x) const;
    int32_t colFromX(float x, int32_t row) const;
    float YFromRow(int32_t row) const;
    int32_t rowFromY(float y) const;
    int32_t GetNumberOfRows() const;
    int32_t numberOfRowsInTable() const { return GetNumberOfRows(); }
    int32_t GetNumberOfColumns() const;
    int32_t numberOfColumnsInTable() const { return GetNumberOfColumns(); }
    int32_t minimumNumberOfRowsInTable() const;
    int32_t minimumNumberOfColumnsInTable() const;
    Size CalculateTableSize() const;
    Rect CalculateFrameRect() const;
    void fitFrameToTable();
    void UpdateFramePosition(const Rect& frame);
    Rect rectFromSelection(const _table_region& region) const;
    _table_region tableRegionFromPoint(Point p) const;
    bool pointInsideTableSelector(Point p) const;
    bool pointInsideColumnSelector(Point p) const;
    bool pointInsideRowSelector(Point p) const;
    static Point pointAdjustedForOrientation(Point p, const Rect& frame);

    // --- steppers
    void showColumnAdder();
    void showRowAdder();
    void hideRowOrColumnAdder();
    UIView* openStepper() const;
    // A step of the open stepper, called back by it.
    void increasedTappedOnNumberUpDownView(UIView* stepper);
    void decreasedTappedOnNumberUpDownView(UIView* stepper);

    // --- the view
    void drawRect(const Rect& rect, graphics::Context* context) override;
    void layoutSubviews() override {}
    bool canBecomeFirstResponder() const override { return true; }
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

private:
    void drawLeftTrack(graphics::Context* g);
    void drawTopTrack(graphics::Context* g);
    void drawCircularOrigin(graphics::Context* g);
    void drawColumnCircle(graphics::Context* g);
    void drawRowCircle(graphics::Context* g);
    void drawCircularBaseForRect(graphics::Context* g, const Rect& b);
    void drawRectangularGradient(graphics::Context* g, const Rect& r, bool topToBottom, bool highlight);
    void drawSelection(graphics::Context* g);
    void showStepper(int32_t tag, Point origin, int32_t number, int32_t minimum, int32_t maximum);
    TableRowFrame* rowAt(int32_t row) const;

    Ref<TableFrame> m_pTable;
    _table_region m_region;
    bool m_bSelectionVisible = false;
    TableSelectionOverlayViewDelegate* m_delegate = nullptr;  // not held
    Point lastTouchDownPoint{};
    float lastRowHeight = 0;
    float lastRowWidth = 0;
    Point superviewAnchorContentOffset{};
    bool m_bCanResize = false;
    bool m_bDownOnDraggable = false;
    bool m_bDraggingRow = false;
    bool m_bDraggingColumn = false;
};

}  // namespace tsr
