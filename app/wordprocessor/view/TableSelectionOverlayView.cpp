// The table overlay's geometry, drawing, steppers and touches. Nothing is cached: each query,
// each draw and each move of a drag walks the rows and cells and asks the delegate again, so the
// overlay follows the layout as it changes under a drag.
#include "app/wordprocessor/view/TableSelectionOverlayView.h"

#include <algorithm>
#include <functional>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "app/wordprocessor/light/TableProperties.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIScrollView.h"

namespace tsr {

// The flags are not looked at: a region is empty when its position and extents are all zero. The
// first cell, {0, 0, 1, 1}, is therefore not empty, though it starts at zero too.
bool TableRegionIsEmpty(const _table_region& r) {
    return r.row == 0 && r.col == 0 && r.rowExtent == 0 && r.colExtent == 0;
}

// The flags need no comparing for regions that come from a touch: a whole row carries column -1
// and a whole column carries row -1, so neither can match a single cell.
bool TableRegionsEqual(const _table_region& a, const _table_region& b) {
    return a.row == b.row && a.col == b.col && a.rowExtent == b.rowExtent && a.colExtent == b.colExtent;
}

namespace {

constexpr float kTrackWidth = 17;
constexpr float kButtonSize = 17;
constexpr Size kStepperSize{80, 70};

// A positive amount shrinks the rect on all four sides and a negative one grows it: a 17 by 17
// button becomes 15 by 15 for 1 and 19 by 19 for -1.
Rect overlayInset(const Rect& r, double by) {
    return {{r.origin.x + by, r.origin.y + by}, {r.size.width - 2 * by, r.size.height - 2 * by}};
}

// The -1 marks the axis that the selection spans in full. Code that turns such an index into a row
// or column has to clamp it or read the flag first.
_table_region wholeRowRegion(int32_t r) { return {r, -1, 1, 1, true, false}; }
_table_region wholeColumnRegion(int32_t c) { return {-1, c, 1, 1, false, true}; }

// The stepper that opens from a side button: a rounded box with an up and a down arrow; a tap in
// its upper half raises the count by one, in its lower half lowers it, within its limits, and the
// overlay is told of each step.
class TableOverlayStepperView : public UIView {
public:
    TableOverlayStepperView(const Rect& frame, TableSelectionOverlayView* owner) : UIView(frame), m_owner(owner) {}
    int32_t number = 0;
    int32_t minimum = 0;
    int32_t maximum = 0;

    // The count changes before the owner is told. No member is used after that call, because an
    // UpdateFramePosition made in reply takes this stepper out of the view tree and builds a new
    // one.
    void touchesEnded(const UITouchSet& touches, UIEvent*) override {
        if (touches.empty() || !m_owner) return;
        const Point at = touches.front()->locationInView(this);
        // The stepper is 70 high, so a touch above y = 35 counts up and one at 35 or below counts
        // down. At a limit the touch is dropped without telling the owner.
        if (at.y < bounds().size.height / 2) {
            if (number + 1 > maximum) return;
            ++number;
            setNeedsDisplay();
            m_owner->increasedTappedOnNumberUpDownView(this);
        } else {
            if (number - 1 < minimum) return;
            --number;
            setNeedsDisplay();
            m_owner->decreasedTappedOnNumberUpDownView(this);
        }
    }

    void drawRect(const Rect&, graphics::Context* g) override {
        const Rect box = overlayInset(bounds(), 1);
        g->saveGState();
        g->setFillColor(graphics::Color::rgb(0.95, 0.95, 0.95, 1));
        g->beginPath();
        AddRoundedRectPath(g, box, 6);
        g->fillPath();
        g->setStrokeColor(graphics::Color::rgb(0.3, 0.3, 0.3, 0.8));
        g->setLineWidth(1);
        g->beginPath();
        AddRoundedRectPath(g, box, 6);
        g->strokePath();
        const double cx = box.origin.x + box.size.width / 2;
        // In an 80 by 70 stepper the middle is y = 35, so the upper arrow spans 27 up to 11 and
        // the lower one 43 down to 59, each within the half that takes its taps.
        const double mid = box.origin.y + box.size.height / 2;
        // An arrow whose limit is reached turns reddish, its red part going from 0.2 to 0.7. The
        // test matches the one in touchesEnded, so the colour shows whether a tap will count.
        g->setFillColor(graphics::Color::rgb(number < maximum ? 0.2 : 0.7, 0.2, 0.2, 1));
        g->beginPath();
        g->moveToPoint(cx - 10, mid - 8);
        g->addLineToPoint(cx + 10, mid - 8);
        g->addLineToPoint(cx, mid - 24);
        g->closePath();
        g->fillPath();
        g->setFillColor(graphics::Color::rgb(number > minimum ? 0.2 : 0.7, 0.2, 0.2, 1));
        g->beginPath();
        g->moveToPoint(cx - 10, mid + 8);
        g->addLineToPoint(cx + 10, mid + 8);
        g->addLineToPoint(cx, mid + 24);
        g->closePath();
        g->fillPath();
        g->restoreGState();
    }

private:
    TableSelectionOverlayView* m_owner;  // the stepper's superview
};

}  // namespace

TableSelectionOverlayView::TableSelectionOverlayView(const Rect& frame) : UIView(frame) {
    setBackgroundColor(UIColor::clearColor());
    setOpaque(false);
    setAutoresizesSubviews(true);
    setTag(kTag);
    m_region = {0, 0, 1, 1, false, false};
}

TableSelectionOverlayView::~TableSelectionOverlayView() = default;

// Holds a reference, so the table frame lives at least as long as the overlay shows it. The view
// is neither resized nor redrawn here; fitFrameToTable does both.
void TableSelectionOverlayView::setTable(TableFrame* table) { m_pTable = Ref<TableFrame>(table); }

// Passing an empty region is the way to clear the selection: it is stored, and the highlight goes
// with the next drawing.
void TableSelectionOverlayView::setSelectedRegion(const _table_region& region) {
    m_region = region;
    m_bSelectionVisible = !TableRegionIsEmpty(region);
    setNeedsDisplay();
}

// Reports an empty region while the highlight is hidden, although m_region may still hold one.
// selectedCells reads m_region directly and so can return cells when this returns nothing.
_table_region TableSelectionOverlayView::GetSelectedRegion() const {
    return m_bSelectionVisible ? m_region : _table_region{};
}

// --- geometry ------------------------------------------------------------------------------------

TableRowFrame* TableSelectionOverlayView::rowAt(int32_t row) const {
    if (!m_pTable || row < 0 || size_t(row) >= m_pTable->GetObjects().size()) return nullptr;
    return m_pTable->GetObjects()[size_t(row)].get();
}

// The table sits one margin in from the overlay's top left corner. Without a table or a delegate
// the size is zero but the origin stays, so the margins can still be told apart.
Rect TableSelectionOverlayView::GetTableRect() const {
    Size size{};
    if (m_pTable && m_delegate) size = m_delegate->TextRectToPixelRect(m_pTable->GetRect()).size;
    return {{kMargin, kMargin}, size};
}

// Both tracks take their length from the overlay's frame, not from the table. After a change of
// table size the frame must be fitted again, or the tracks and the buttons placed from them stay
// where they were.
Rect TableSelectionOverlayView::GetLeftTrackRect() const {
    return {{2, kMargin}, {kTrackWidth, frame().size.height - 2 * kMargin}};
}

Rect TableSelectionOverlayView::GetTopTrackRect() const {
    return {{kMargin, 2}, {frame().size.width - 2 * kMargin, kTrackWidth}};
}

Rect TableSelectionOverlayView::GetCornerButtonRect() const {
    return {{GetLeftTrackRect().origin.x, GetTopTrackRect().origin.y}, {kButtonSize, kButtonSize}};
}

// The button stands 6 beyond the end of the top track and moves with it: a track ending at x = 300
// puts the button at 306 to 323.
Rect TableSelectionOverlayView::GetColumnButtonRect() const {
    const Rect P = GetTopTrackRect();
    return {{P.origin.x + P.size.width + 6, P.origin.y}, {kButtonSize, kButtonSize}};
}

Rect TableSelectionOverlayView::GetRowButtonRect() const {
    const Rect L = GetLeftTrackRect();
    return {{L.origin.x, L.origin.y + L.size.height + 6}, {kButtonSize, kButtonSize}};
}

// Sums the delegate's column widths. A col past the last column stops at the table's right edge,
// and a negative one gives the left edge.
float TableSelectionOverlayView::XFromCol(int32_t col) const {
    float x = float(GetTableRect().origin.x);
    if (!m_delegate || !m_pTable) return x;
    const int32_t count = int32_t(m_delegate->GetColumnCount(m_pTable.get()));
    for (int32_t c = 0; c < col && c < count; ++c) x += m_delegate->GetColumnWidth(m_pTable.get(), uint32_t(c));
    return x;
}

// Sums the cells of the one row instead of the table's columns, so the result follows that row's
// own cell borders where they differ from the column borders.
float TableSelectionOverlayView::XFromCol(int32_t col, int32_t row) const {
    float x = float(GetTableRect().origin.x);
    TableRowFrame* r = rowAt(row);
    if (!m_delegate || !r) return x;
    const auto& cells = r->GetObjects();
    for (int32_t c = 0; c < col && size_t(c) < cells.size(); ++c) x += m_delegate->GetCellWidth(cells[size_t(c)].get());
    return x;
}

// The inverse of XFromCol, with borders going to the right: for widths 50 and 70, a point 50 along
// is in column 1 and one 120 along is past the table, giving kNotFound. A point left of the table
// lands in the first column of positive width, so callers test the left edge themselves.
int32_t TableSelectionOverlayView::colFromX(float x) const {
    if (!m_delegate || !m_pTable) return kNotFound;
    const float along = x - float(GetTableRect().origin.x);
    const int32_t count = int32_t(m_delegate->GetColumnCount(m_pTable.get()));
    float sum = 0;
    for (int32_t c = 0; c < count; ++c) {
        sum += m_delegate->GetColumnWidth(m_pTable.get(), uint32_t(c));
        if (sum > along) return c;
    }
    return kNotFound;
}

int32_t TableSelectionOverlayView::colFromX(float x, int32_t row) const {
    TableRowFrame* r = rowAt(row);
    if (!m_delegate || !r) return kNotFound;
    const float along = x - float(GetTableRect().origin.x);
    const auto& cells = r->GetObjects();
    float sum = 0;
    for (size_t c = 0; c < cells.size(); ++c) {
        sum += m_delegate->GetCellWidth(cells[c].get());
        if (sum > along) return int32_t(c);
    }
    return kNotFound;
}

float TableSelectionOverlayView::YFromRow(int32_t row) const {
    float y = float(GetTableRect().origin.y);
    if (!m_delegate) return y;
    for (int32_t r = 0; r < row && r < GetNumberOfRows(); ++r) y += m_delegate->GetRowHeight(rowAt(r));
    return y;
}

// As with the columns, a point on a border belongs to the row below it and a point past the last
// row gives kNotFound. Nothing here rejects a point above the table.
int32_t TableSelectionOverlayView::rowFromY(float y) const {
    if (!m_delegate) return kNotFound;
    const float along = y - float(GetTableRect().origin.y);
    float sum = 0;
    for (int32_t r = 0; r < GetNumberOfRows(); ++r) {
        sum += m_delegate->GetRowHeight(rowAt(r));
        if (sum > along) return r;
    }
    return kNotFound;
}

int32_t TableSelectionOverlayView::GetNumberOfRows() const {
    return m_pTable ? int32_t(m_pTable->GetObjects().size()) : 0;
}

int32_t TableSelectionOverlayView::GetNumberOfColumns() const {
    return m_pTable && m_delegate ? int32_t(m_delegate->GetColumnCount(m_pTable.get())) : 0;
}

int32_t TableSelectionOverlayView::minimumNumberOfRowsInTable() const {
    if (!m_pTable) return 1;
    Ref<TableProperties> style = m_pTable->GetCalculatedTableProperties();
    int32_t minimum = (style ? style->numberOfHeaderRows + style->numberOfFooterRows : 0) + 1;
    for (int32_t r = 0; r < GetNumberOfRows(); ++r)
        if (!rowAt(r)->isEmpty()) minimum = r + 1;
    return minimum;
}

// The least count that loses no content when columns are taken from the right. It starts at one
// more than the header columns and rises to the last non-empty cell of whichever row reaches
// furthest: one header column gives 2, and a filled fourth cell in some row makes it 4.
int32_t TableSelectionOverlayView::minimumNumberOfColumnsInTable() const {
    if (!m_pTable) return 1;
    Ref<TableProperties> style = m_pTable->GetCalculatedTableProperties();
    int32_t minimum = (style ? style->numberOfHeaderColumns : 0) + 1;
    for (int32_t r = 0; r < GetNumberOfRows(); ++r) {
        const auto& cells = rowAt(r)->GetObjects();
        int32_t last = 1;
        for (size_t c = 0; c < cells.size(); ++c)
            if (!cells[c]->isEmpty()) last = int32_t(c) + 1;
        minimum = std::max(minimum, last);
    }
    return minimum;
}

// Adds up what the delegate reports now, so a size just set in a drag is counted at once. The
// height comes from all the rows, the width from the cells of the last row.
Size TableSelectionOverlayView::CalculateTableSize() const {
    if (!m_delegate || GetNumberOfRows() == 0) return {};
    Size size{};
    for (int32_t r = 0; r < GetNumberOfRows(); ++r) size.height += m_delegate->GetRowHeight(rowAt(r));
    for (const Ref<TableCellFrame>& cell : rowAt(GetNumberOfRows() - 1)->GetObjects())
        size.width += m_delegate->GetCellWidth(cell.get());
    return size;
}

// Keeps the origin and adds a margin on both sides, so the table stays put while the right and
// bottom edges follow its size.
Rect TableSelectionOverlayView::CalculateFrameRect() const {
    const Size t = CalculateTableSize();
    return {frame().origin, {t.width + 2 * kMargin, t.height + 2 * kMargin}};
}

void TableSelectionOverlayView::fitFrameToTable() {
    setFrame(CalculateFrameRect());
    setNeedsDisplay();
}

// An open stepper was placed from the old frame, so it is closed and opened again at the new one,
// which also reads its number and limits afresh. The tag is saved first because closing removes
// the view it is read from.
void TableSelectionOverlayView::UpdateFramePosition(const Rect& newFrame) {
    UIView* open = openStepper();
    const int32_t tag = open ? open->tag() : 0;
    hideRowOrColumnAdder();
    setFrame(newFrame);
    if (tag == kColumnStepperTag) showColumnAdder();
    else if (tag == kRowStepperTag) showRowAdder();
}

// Gives the highlight's rect, one unit outside the cells on each side. A whole row or column also
// takes in its track, so the highlight begins in the margin instead of at the first cell.
Rect TableSelectionOverlayView::rectFromSelection(const _table_region& s) const {
    if (!m_delegate) return {};
    const Rect L = GetLeftTrackRect();
    const Rect P = GetTopTrackRect();
    // With a real row the edges come from that row's cells, as in a single-cell selection. A whole
    // column has row -1 and uses the table's column widths instead.
    const float x1 = s.rowSelected ? float(L.origin.x) : s.row >= 0 ? XFromCol(s.col, s.row) : XFromCol(s.col);
    const float y1 = s.colSelected ? float(P.origin.y) : YFromRow(s.row);
    const int32_t lastRow = s.colSelected ? GetNumberOfRows() - 1 : s.row + s.rowExtent - 1;
    const int32_t lastCol = s.rowSelected ? GetNumberOfColumns() - 1 : s.col + s.colExtent - 1;
    float right = 0;
    if (s.row >= 0) {
        TableRowFrame* row = rowAt(s.row);
        const auto* cells = row ? &row->GetObjects() : nullptr;
        const float w = cells && lastCol >= 0 && size_t(lastCol) < cells->size()
                            ? m_delegate->GetCellWidth((*cells)[size_t(lastCol)].get())
                            : 0;
        right = XFromCol(lastCol, s.row) + w;
    } else {
        right = XFromCol(lastCol) + m_delegate->GetColumnWidth(m_pTable.get(), uint32_t(std::max(0, lastCol)));
    }
    const float bottom = YFromRow(lastRow) + m_delegate->GetRowHeight(rowAt(lastRow));
    Rect R{{x1 - 1.0, y1 - 1.0}, {right - x1 + 2.0, bottom - y1 + 2.0}};
    const Size table = CalculateTableSize();
    // For a whole row x1 is the track's 2, so the rect starts at 2 - 1 + 3 = 4. The width is
    // replaced too, and a table 200 wide gives 222. A whole column does the same downwards.
    if (s.rowSelected) {
        R.origin.x += 3;
        R.size.width = table.width + 22;
    } else if (s.colSelected) {
        R.origin.y += 3;
        R.size.height = table.height + 22;
    }
    return R;
}

// The left margin selects rows and the top margin columns, with the left one tested first: a point
// in the top left corner would give row 0. touchesEnded therefore asks pointInsideTableSelector
// before it comes here.
_table_region TableSelectionOverlayView::tableRegionFromPoint(Point p) const {
    const Rect T = GetTableRect();
    if (p.x < T.origin.x) {
        const int32_t r = rowFromY(float(p.y));
        return r == kNotFound ? _table_region{} : wholeRowRegion(r);
    }
    if (p.y < T.origin.y) {
        const int32_t c = colFromX(float(p.x));
        return c == kNotFound ? _table_region{} : wholeColumnRegion(c);
    }
    const int32_t r = rowFromY(float(p.y));
    // The row has to be found first, since the column is looked up among that row's cells. Past
    // the right or bottom edge one of the two fails and the region is empty.
    const int32_t c = r == kNotFound ? kNotFound : colFromX(float(p.x), r);
    if (r == kNotFound || c == kNotFound) return {};
    return {r, c, 1, 1, false, false};
}

// The touch area is the whole corner of the margin, not only the 17 by 17 circle drawn in it. The
// two other selectors likewise take their entire corner.
bool TableSelectionOverlayView::pointInsideTableSelector(Point p) const {
    const Rect T = GetTableRect();
    return p.x < T.origin.x && p.y < T.origin.y;
}

bool TableSelectionOverlayView::pointInsideColumnSelector(Point p) const {
    const Rect T = GetTableRect();
    return p.x > T.origin.x + T.size.width && p.y < T.origin.y;
}

bool TableSelectionOverlayView::pointInsideRowSelector(Point p) const {
    const Rect T = GetTableRect();
    return p.x < T.origin.x && p.y > T.origin.y + T.size.height;
}

Point TableSelectionOverlayView::pointAdjustedForOrientation(Point p, const Rect&) {
    // The headless host's status bar stays in portrait: the point is already upright.
    return p;
}

// Returns the cells row by row, left to right. The region counts even while its highlight is
// hidden, which is how a tap on the corner button yields the whole table. The pointers belong to
// the table's layout and last no longer than its cells do.
std::vector<TableCellFrame*> TableSelectionOverlayView::selectedCells() const {
    std::vector<TableCellFrame*> cells;
    if (TableRegionIsEmpty(m_region) || !m_pTable) return cells;
    const int32_t firstRow = m_region.colSelected ? 0 : m_region.row;
    const int32_t endRow = m_region.colSelected ? GetNumberOfRows() : m_region.row + m_region.rowExtent;
    TableRowFrame* first = rowAt(0);
    const int32_t firstCol = m_region.rowSelected ? 0 : m_region.col;
    const int32_t endCol =
        m_region.rowSelected ? (first ? int32_t(first->GetObjects().size()) : 0) : m_region.col + m_region.colExtent;
    // A row that is missing, or has fewer cells than the region asks for, adds only what it has.
    // The bounds tests here let an old region outlive deleted rows and columns.
    for (int32_t r = std::max(0, firstRow); r < endRow; ++r) {
        TableRowFrame* row = rowAt(r);
        if (!row) continue;
        for (int32_t c = std::max(0, firstCol); c < endCol; ++c)
            if (size_t(c) < row->GetObjects().size()) cells.push_back(row->GetObjects()[size_t(c)].get());
    }
    return cells;
}

// --- steppers ------------------------------------------------------------------------------------

void TableSelectionOverlayView::showStepper(int32_t tag, Point origin, int32_t number, int32_t minimum,
                                            int32_t maximum) {
    // Closing first keeps at most one stepper open, which openStepper and UpdateFramePosition
    // count on.
    hideRowOrColumnAdder();
    Ref<TableOverlayStepperView> stepper = make<TableOverlayStepperView>(Rect{origin, kStepperSize}, this);
    stepper->setTag(tag);
    stepper->setBackgroundColor(UIColor::clearColor());
    stepper->setOpaque(false);
    stepper->number = number;
    stepper->minimum = minimum;
    stepper->maximum = maximum;
    addSubview(stepper);
}

void TableSelectionOverlayView::showColumnAdder() {
    const Rect P = GetTopTrackRect();
    // The stepper opens over its button: measured from the end of the track it spans -48.5 to
    // 31.5, and the button 6 to 23. The 20 is the largest number of columns it will count up to.
    showStepper(kColumnStepperTag, {P.origin.x + P.size.width - 48.5, P.origin.y - 8.5}, numberOfColumnsInTable(),
                minimumNumberOfColumnsInTable(), 20);
}

void TableSelectionOverlayView::showRowAdder() {
    const Rect L = GetLeftTrackRect();
    // Placed from the frame's bottom edge, so the frame has to fit the table before this is
    // called. Rows are counted up to 99.
    showStepper(kRowStepperTag, {L.origin.x - 8.5, frame().size.height - 65}, numberOfRowsInTable(),
                minimumNumberOfRowsInTable(), 99);
}

UIView* TableSelectionOverlayView::openStepper() const {
    auto* self = const_cast<TableSelectionOverlayView*>(this);
    if (UIView* v = self->viewWithTag(kColumnStepperTag)) return v;
    return self->viewWithTag(kRowStepperTag);
}

void TableSelectionOverlayView::hideRowOrColumnAdder() {
    if (UIView* stepper = openStepper()) stepper->removeFromSuperview();
}

// The tag tells which stepper was tapped; anything but the column tag, null included, counts as
// rows. The delegate first hears which step was taken and then that the table changed, so the
// second call can work on the altered table.
void TableSelectionOverlayView::increasedTappedOnNumberUpDownView(UIView* stepper) {
    // Only the highlight goes. m_region keeps its old value, and a later tap in the same place
    // still compares equal to it.
    m_bSelectionVisible = false;
    if (m_delegate) {
        if (stepper && stepper->tag() == kColumnStepperTag) m_delegate->columnAddedFromtableSelectorOverlayView(this);
        else m_delegate->rowAddedFromtableSelectorOverlayView(this);
        m_delegate->tableChangedByOverlayView(this);
    }
    setNeedsDisplay();
}

// The counterpart for a step down, which always takes the last row or column. No lower limit is
// tested here: the stepper has already refused a step below its minimum.
void TableSelectionOverlayView::decreasedTappedOnNumberUpDownView(UIView* stepper) {
    m_bSelectionVisible = false;
    if (m_delegate) {
        if (stepper && stepper->tag() == kColumnStepperTag)
            m_delegate->lastColumnDeletedFromtableSelectorOverlayView(this);
        else m_delegate->lastRowDeletedFromtableSelectorOverlayView(this);
        m_delegate->tableChangedByOverlayView(this);
    }
    setNeedsDisplay();
}

// --- drawing -------------------------------------------------------------------------------------

void TableSelectionOverlayView::drawRectangularGradient(graphics::Context* g, const Rect& r, bool topToBottom,
                                                        bool highlight) {
    using graphics::Color;
    const Color normal[4] = {Color::rgb(0.9, 0.9, 0.93), Color::rgb(0.8, 0.8, 0.83), Color::rgb(0.7, 0.7, 0.73),
                             Color::rgb(0.9, 0.9, 0.93)};
    const Color lit[4] = {Color::rgb(0.5, 0.7, 1.0), Color::rgb(0.3, 0.5, 0.9), Color::rgb(0.3, 0.5, 0.9),
                          Color::rgb(0.25, 0.45, 0.85)};
    const Color* c = highlight ? lit : normal;
    const double x0 = r.origin.x, y0 = r.origin.y, w = r.size.width, h = r.size.height;
    const Point start{x0, y0};
    const Point middle = topToBottom ? Point{x0, y0 + h / 2} : Point{x0 + w / 2, y0};
    const Point end = topToBottom ? Point{x0, y0 + h} : Point{x0 + w, y0};
    const Rect secondHalf = topToBottom ? Rect{{x0, y0 + h / 2}, {w, h / 2}} : Rect{{x0 + w / 2, y0}, {w / 2, h}};
    // This clip reaches 10000 beyond the near edge and both sides, and the gradient below extends
    // its first colour that way. The rim between the rect and the caller's clip is thus filled
    // too.
    const Rect firstHalf = topToBottom ? Rect{{x0 - 1e4, y0 - 1e4}, {w + 2e4, h / 2 + 1e4}}
                                       : Rect{{x0 - 1e4, y0 - 1e4}, {w / 2 + 1e4, h + 2e4}};
    g->saveGState();
    g->clipToRect(firstHalf);
    g->drawLinearGradient({{{0, c[0]}, {1, c[1]}}}, start, middle, true, false);
    g->restoreGState();
    g->saveGState();
    g->clipToRect(secondHalf);
    g->drawLinearGradient({{{0, c[2]}, {1, c[3]}}}, middle, end, false, false);
    g->restoreGState();
}

static void drawOverlayTrack(TableSelectionOverlayView* self, graphics::Context* g, const Rect& track, bool topToBottom,
                             const std::function<void(const Rect&, bool)>& gradient) {
    (void)self;
    g->saveGState();
    g->setShouldAntialias(false);
    g->beginPath();
    // The clip is one unit larger than the track because half of the 1-wide outline falls outside
    // the path and would otherwise be cut off.
    AddRoundedRectPath(g, overlayInset(track, -1), 3);
    g->clip();
    gradient(track, topToBottom);
    g->setStrokeColor(graphics::Color::rgb(0.3, 0.3, 0.3, 0.5));
    g->setLineWidth(1);
    g->beginPath();
    AddRoundedRectPath(g, track, 3);
    g->strokePath();
    g->restoreGState();
}

void TableSelectionOverlayView::drawLeftTrack(graphics::Context* g) {
    // The false runs the colours from left to right, across the track's narrow side. The top track
    // passes true for the same effect from top to bottom.
    drawOverlayTrack(this, g, GetLeftTrackRect(), false,
                     [&](const Rect& r, bool down) { drawRectangularGradient(g, r, down, false); });
}

void TableSelectionOverlayView::drawTopTrack(graphics::Context* g) {
    drawOverlayTrack(this, g, GetTopTrackRect(), true,
                     [&](const Rect& r, bool down) { drawRectangularGradient(g, r, down, false); });
}

void TableSelectionOverlayView::drawCircularBaseForRect(graphics::Context* g, const Rect& b) {
    // Antialiasing stays on after this method, so the dot or triangles drawn next over the base
    // have smooth edges too. The saved state in drawRect ends it.
    g->setShouldAntialias(true);
    g->setFillColor(graphics::Color::rgb(0.3, 0.3, 0.3, 0.9));
    g->beginPath();
    // For a 17 by 17 button the disc is 15 across and the ring around it 19, which leaves a gap
    // between them.
    g->addEllipseInRect(overlayInset(b, 1));
    g->fillPath();
    g->setStrokeColor(graphics::Color::rgb(0.3, 0.3, 0.3, 0.5));
    g->setLineWidth(1);
    g->beginPath();
    g->addEllipseInRect(overlayInset(b, -1));
    g->strokePath();
}

static void fillOverlayTriangle(graphics::Context* g, Point a, Point b, Point c) {
    g->beginPath();
    g->moveToPoint(a.x, a.y);
    g->addLineToPoint(b.x, b.y);
    g->addLineToPoint(c.x, c.y);
    g->closePath();
    g->fillPath();
}

void TableSelectionOverlayView::drawCircularOrigin(graphics::Context* g) {
    const Rect B = GetCornerButtonRect();
    drawCircularBaseForRect(g, B);
    g->setFillColor(graphics::Color::rgb(0.8, 0.8, 0.8, 1));
    g->beginPath();
    g->addEllipseInRect(overlayInset(B, 5));
    g->fillPath();
}

void TableSelectionOverlayView::drawColumnCircle(graphics::Context* g) {
    const Rect B = GetColumnButtonRect();
    drawCircularBaseForRect(g, B);
    const double bx = B.origin.x, by = B.origin.y;
    g->setFillColor(graphics::Color::rgb(0.8, 0.8, 0.8, 1));
    // The two triangles mirror each other about x = 8.5, the middle of the 17-wide button: tips at
    // 2.5 and 14.5, bases at 7.5 and 9.5. The row button uses the same figures turned to the
    // vertical.
    fillOverlayTriangle(g, {bx + 2.5, by + 8.5}, {bx + 7.5, by + 4.5}, {bx + 7.5, by + 12.5});
    fillOverlayTriangle(g, {bx + 14.5, by + 8.5}, {bx + 9.5, by + 4.5}, {bx + 9.5, by + 12.5});
}

void TableSelectionOverlayView::drawRowCircle(graphics::Context* g) {
    const Rect B = GetRowButtonRect();
    drawCircularBaseForRect(g, B);
    const double bx = B.origin.x, by = B.origin.y;
    g->setFillColor(graphics::Color::rgb(0.8, 0.8, 0.8, 1));
    fillOverlayTriangle(g, {bx + 4.5, by + 7.5}, {bx + 12.5, by + 7.5}, {bx + 8.5, by + 2.5});
    fillOverlayTriangle(g, {bx + 4.5, by + 9.5}, {bx + 12.5, by + 9.5}, {bx + 8.5, by + 14.5});
}

void TableSelectionOverlayView::drawSelection(graphics::Context* g) {
    // A tap that hits nothing leaves an empty region marked as visible, and this test keeps it
    // from being drawn.
    if (TableRegionIsEmpty(m_region)) return;
    Rect R = rectFromSelection(m_region);
    g->saveGState();
    g->setShouldAntialias(false);
    g->setLineWidth(1);
    g->setStrokeColor(graphics::Color::rgb(0.4, 0.4, 0.6, 1));
    g->strokeRect(R);
    // R itself grows by one with each outline, so it ends two units larger on every side. The band
    // and the grips below are placed from this outer rect: a column's top goes from 4 to 2, level
    // with the top track.
    R = overlayInset(R, -1);
    g->setStrokeColor(graphics::Color::rgb(0.3, 0.5, 1.0, 1));
    g->strokeRect(R);
    R = overlayInset(R, -1);
    g->setStrokeColor(graphics::Color::rgb(0.4, 0.4, 0.6, 1));
    g->strokeRect(R);
    const double maxX = R.origin.x + R.size.width, maxY = R.origin.y + R.size.height;
    auto grip = [g](double x1, double y1, double x2, double y2) {
        g->beginPath();
        g->moveToPoint(x1, y1);
        g->addLineToPoint(x2, y2);
        g->strokePath();
    };
    if (m_region.colSelected) {
        g->saveGState();
        const Rect band{R.origin, {R.size.width, kTrackWidth}};
        g->beginPath();
        AddRoundedRectPath(g, band, 3);
        g->clip();
        drawRectangularGradient(g, band, true, true);
        g->restoreGState();
        // The two short lines mark the end that can be dragged, at the right of a column or the
        // bottom of a row. touchesBegan accepts a drag from that same end.
        if (m_bCanResize) {
            g->setStrokeColor(graphics::Color::rgb(0.1, 0.1, 0.3, 1));
            grip(maxX - 5, R.origin.y + 5, maxX - 5, R.origin.y + 12);
            grip(maxX - 8, R.origin.y + 5, maxX - 8, R.origin.y + 12);
        }
    } else if (m_region.rowSelected) {
        g->saveGState();
        const Rect band{{R.origin.x + 1, R.origin.y}, {kTrackWidth, R.size.height}};
        g->beginPath();
        AddRoundedRectPath(g, band, 3);
        g->clip();
        drawRectangularGradient(g, band, false, true);
        g->restoreGState();
        if (m_bCanResize) {
            g->setStrokeColor(graphics::Color::rgb(0.1, 0.1, 0.3, 1));
            grip(R.origin.x + 6, maxY - 5, R.origin.x + 13, maxY - 5);
            grip(R.origin.x + 6, maxY - 8, R.origin.x + 13, maxY - 8);
        }
    }
    g->restoreGState();
}

// The order is the stacking: buttons lie over the tracks, and the selection comes last so that its
// lit band covers its stretch of track.
void TableSelectionOverlayView::drawRect(const Rect& rect, graphics::Context* g) {
    g->saveGState();
    UIView::drawRect(rect, g);
    drawLeftTrack(g);
    drawTopTrack(g);
    drawCircularOrigin(g);
    drawColumnCircle(g);
    drawRowCircle(g);
    if (m_bSelectionVisible) drawSelection(g);
    g->restoreGState();
}

// --- touches -------------------------------------------------------------------------------------

void TableSelectionOverlayView::touchesBegan(const UITouchSet& touches, UIEvent*) {
    if (touches.empty()) return;
    const Point p = touches.front()->locationInView(this);
    // Kept in the superview's coordinates, as touchesMoved reads them, because the overlay's own
    // frame is resized during the drag.
    lastTouchDownPoint = touches.front()->locationInView(superview());
    auto* scroller = dynamic_cast<UIScrollView*>(superview());
    superviewAnchorContentOffset = scroller ? scroller->contentOffset() : Point{};
    if (!m_bCanResize || !m_delegate) return;
    // Only a press on the region already selected can begin a drag, so a row or column has to be
    // selected by one touch and dragged by another.
    if (!TableRegionsEqual(tableRegionFromPoint(p), m_region)) return;
    // These sizes at the press are the base for the whole drag. The clamp turns the -1 of a whole
    // row or column into index 0, whose size then goes unused.
    lastRowHeight = m_delegate->GetRowHeight(rowAt(std::max(0, m_region.row)));
    lastRowWidth = m_delegate->GetColumnWidth(m_pTable.get(), uint32_t(std::max(0, m_region.col)));
    // Scrolling stops for any press on the selection, grip or not. m_bDownOnDraggable records it,
    // and the end or cancelling of the touch must turn scrolling on again.
    if (m_delegate->tableOverlayAnswers(TableSelectionOverlayViewDelegate::Optional::DisableScrolling))
        m_delegate->DisableScrolling();
    const Rect R = rectFromSelection(m_region);
    // Only the far 40 per cent of a selected row's or column's highlight is its grip.
    if (m_region.rowSelected && p.y > R.origin.y + 0.6 * R.size.height) m_bDraggingRow = true;
    if (m_region.colSelected && p.x > R.origin.x + 0.6 * R.size.width) m_bDraggingColumn = true;
    m_bDownOnDraggable = true;
}

void TableSelectionOverlayView::touchesMoved(const UITouchSet& touches, UIEvent*) {
    if (!m_bCanResize || !m_bDownOnDraggable || !m_delegate || touches.empty()) return;
    using Optional = TableSelectionOverlayViewDelegate::Optional;
    const Point s = touches.front()->locationInView(superview());
    if (m_region.rowSelected && m_bDraggingRow && m_delegate->tableOverlayAnswers(Optional::SetHeight)) {
        // The full distance from the press is added to the starting height, so moves do not pile
        // up: from 24, a finger 10 down gives 34 and then 15 down gives 39. The frame is fitted
        // afterwards, since it measures the rows as they now stand.
        m_delegate->SetHeight(lastRowHeight + float(s.y - lastTouchDownPoint.y), m_region.row, this);
        fitFrameToTable();
    } else if (m_region.colSelected && m_bDraggingColumn && m_delegate->tableOverlayAnswers(Optional::SetWidth)) {
        const float d = float(s.x - lastTouchDownPoint.x);
        const float tw = float(frame().size.width) - 2 * kMargin;
        const float m = m_delegate->GetMaximumWidthForTableFrame();
        // Once the table has reached the maximum width, its last column can only be narrowed: at
        // 500 of 500, d = 5 is refused and d = -5 passes. Columns before the last are not held
        // back by this test.
        if (tw < m || d < 0 || m_region.col < numberOfColumnsInTable() - 1) {
            m_delegate->SetWidth(lastRowWidth + d, m_region.col, this);
            fitFrameToTable();
        }
    }
}

void TableSelectionOverlayView::touchesEnded(const UITouchSet& touches, UIEvent*) {
    if (touches.empty()) return;
    using Optional = TableSelectionOverlayViewDelegate::Optional;
    const uint32_t taps = touches.front()->tapCount();
    const Point p = touches.front()->locationInView(this);
    // Any touch that ends on the overlay closes an open stepper, before the tap is looked at, so
    // one opened below is not closed again.
    hideRowOrColumnAdder();
    // Keeps the overlay alive to the end of the method, even if a delegate call below drops the
    // last other reference to it.
    Ref<TableSelectionOverlayView> keep(this);
    if (m_delegate && taps == 2) {
        m_delegate->tableSelectionOverlayViewShouldStartEditingAtPoint(p);
    } else if (m_delegate && taps == 1) {
        if (pointInsideTableSelector(p)) {
            m_bSelectionVisible = false;
            // The delegate hears of this while m_region still holds the former selection. The
            // region is widened to the whole table only afterwards, replacing one that the
            // delegate may have set in reply.
            m_delegate->tableSelectorTapped(this);
            m_region.row = 0;
            m_region.col = 0;
            m_region.rowExtent = numberOfRowsInTable();
            m_region.colExtent = numberOfColumnsInTable();
            setNeedsDisplay();
        } else if (pointInsideColumnSelector(p)) {
            showColumnAdder();
        } else if (pointInsideRowSelector(p)) {
            showRowAdder();
        } else {
            const _table_region hit = tableRegionFromPoint(p);
            // The comparison has to come before m_region takes the new hit, or every tap would
            // count as one on the current selection.
            if (TableRegionsEqual(hit, m_region) && m_delegate->tableOverlayAnswers(Optional::tappedOnCurrentSelection))
                m_delegate->tappedOnCurrentSelectionInTableOverlay(this);
            m_region = hit;
            m_bSelectionVisible = true;
            setNeedsDisplay();
        }
        if (m_delegate && m_delegate->tableOverlayAnswers(Optional::tableTouched)) m_delegate->tableTouched();
    }
    // Runs for any tap count, so a press that turned scrolling off turns it on again whether it
    // ended as a tap or a drag.
    if (m_bDownOnDraggable) {
        m_bDownOnDraggable = m_bDraggingRow = m_bDraggingColumn = false;
        if (m_delegate && m_delegate->tableOverlayAnswers(Optional::EnableScrolling)) m_delegate->EnableScrolling();
    }
}

// No tap is handled here: the region, the highlight and an open stepper stay as they are.
void TableSelectionOverlayView::touchesCancelled(const UITouchSet&, UIEvent*) {
    // A cancelled gesture changes nothing that was sized so far, but it must not leave the
    // document unable to scroll: the press ends here as a lifted finger would end it.
    if (!m_bDownOnDraggable) return;
    m_bDownOnDraggable = m_bDraggingRow = m_bDraggingColumn = false;
    if (m_delegate && m_delegate->tableOverlayAnswers(TableSelectionOverlayViewDelegate::Optional::EnableScrolling))
        m_delegate->EnableScrolling();
}

}  // namespace tsr
