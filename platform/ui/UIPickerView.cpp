/*
 * Lays out, draws and tracks touches on side-by-side wheels whose counts come from the data source
 * and whose titles, widths and row heights come from the delegate. Counts are read lazily:
 * ensureLoaded fills m_wheels on first use, and a new data source or a full reload makes it read
 * again. A touch picks its wheel in touchesBegan, touchesMoved stores the pull in that wheel's
 * drag, and touchesEnded turns the pull or tap into a row and reports a change. Drawing places the
 * rows from the same selected and drag values.
 */
#include "platform/ui/UIPickerView.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/DrawingContext.h"

namespace tsr {

namespace {

// A touch that moves less than this is a tap on a row.
constexpr double kPickerTapSlop = 6;
// Margin left and right of the wheels: 320 points of width leave 302 for the columns, starting at
// x 9.
constexpr double kPickerInset = 9;

}  // namespace

UIPickerView::UIPickerView() { setFrame(RectMake(0, 0, 320, kDefaultHeight)); }

UIPickerView::UIPickerView(const Rect& frame) : UIView(frame) {}

void UIPickerView::setDataSource(UIPickerViewDataSource* dataSource) {
    // The old wheels stay in place until the next ensureLoaded, which carries their selections
    // over to the new source.
    m_dataSource = dataSource;
    m_loaded = false;
    setNeedsDisplay();
}

void UIPickerView::setDelegate(UIPickerViewDelegate* delegate) {
    // No reload is needed here, because the counts held in m_wheels come from the data source
    // alone.
    m_delegate = delegate;
    setNeedsDisplay();
}

void UIPickerView::setShowsSelectionIndicator(bool shows) {
    m_showsIndicator = shows;
    setNeedsDisplay();
}

void UIPickerView::ensureLoaded() {
    if (m_loaded) return;
    // Set before the data source is asked, so a data source that calls back into the picker from
    // its answers does not start a second load. Until the load ends such a call sees the previous
    // wheels.
    m_loaded = true;
    const int32_t count = m_dataSource ? std::max(0, m_dataSource->numberOfComponentsInPickerView(this)) : 0;
    std::vector<Wheel> wheels(static_cast<size_t>(count));
    for (int32_t c = 0; c < count; ++c) {
        wheels[size_t(c)].rows = std::max(0, m_dataSource->pickerViewNumberOfRowsInComponent(this, c));
        // A component that existed before keeps its selection, held within the new count: row 7 of
        // a wheel that now has 5 rows becomes row 4. An empty wheel keeps 0, and drag starts again
        // at 0.
        if (size_t(c) < m_wheels.size())
            wheels[size_t(c)].selected =
                std::clamp(m_wheels[size_t(c)].selected, 0, std::max(0, wheels[size_t(c)].rows - 1));
    }
    m_wheels = std::move(wheels);
}

int32_t UIPickerView::numberOfComponents() {
    ensureLoaded();
    return int32_t(m_wheels.size());
}

int32_t UIPickerView::numberOfRowsInComponent(int32_t component) {
    ensureLoaded();
    return component >= 0 && size_t(component) < m_wheels.size() ? m_wheels[size_t(component)].rows : 0;
}

void UIPickerView::reloadAllComponents() {
    m_loaded = false;
    ensureLoaded();
    setNeedsDisplay();
}

// Asks for one component's row count again and leaves the other wheels alone. The number of
// components is not read again, so a change in that needs reloadAllComponents.
void UIPickerView::reloadComponent(int32_t component) {
    ensureLoaded();
    if (component < 0 || size_t(component) >= m_wheels.size() || !m_dataSource) return;
    Wheel& w = m_wheels[size_t(component)];
    w.rows = std::max(0, m_dataSource->pickerViewNumberOfRowsInComponent(this, component));
    w.selected = std::clamp(w.selected, 0, std::max(0, w.rows - 1));
    setNeedsDisplay();
}

int32_t UIPickerView::selectedRowInComponent(int32_t component) {
    ensureLoaded();
    if (component < 0 || size_t(component) >= m_wheels.size() || m_wheels[size_t(component)].rows == 0) return -1;
    return m_wheels[size_t(component)].selected;
}

void UIPickerView::selectRow(int32_t row, int32_t component, bool) {
    ensureLoaded();
    if (component < 0 || size_t(component) >= m_wheels.size()) return;
    Wheel& w = m_wheels[size_t(component)];
    // The inner max keeps the clamp's upper bound from going below 0 when the wheel has no rows.
    w.selected = std::clamp(row, 0, std::max(0, w.rows - 1));
    w.drag = 0;
    setNeedsDisplay();
}

// Zero and negative answers both mean the default height, so the divisions by the row height in
// the touch code never divide by zero.
double UIPickerView::rowHeight(int32_t component) {
    const double asked = m_delegate ? m_delegate->pickerViewRowHeightForComponent(this, component) : -1;
    return asked > 0 ? asked : kDefaultRowHeight;
}

// Components with a width of 0 or more take exactly that, and the rest split what remains evenly.
// In bounds 320 wide, widths of 100, -1 and -1 leave 302 - 100 = 202, so the others get 101 each
// and the last one starts at x 9 + 100 + 101 = 210.
Rect UIPickerView::rectForComponent(int32_t component) {
    ensureLoaded();
    const Rect b = RectInset(bounds(), kPickerInset, 0);
    if (component < 0 || size_t(component) >= m_wheels.size()) return {};
    double fixed = 0;
    int shared = 0;
    std::vector<double> widths;
    for (size_t c = 0; c < m_wheels.size(); ++c) {
        const double asked = m_delegate ? m_delegate->pickerViewWidthForComponent(this, int32_t(c)) : -1;
        widths.push_back(asked);
        if (asked >= 0) fixed += asked;
        else ++shared;
    }
    // When the fixed widths use up all the room, the shared columns get width 0 rather than a
    // negative one.
    const double share = shared ? std::max(0.0, b.size.width - fixed) / shared : 0;
    double x = b.origin.x;
    for (int32_t c = 0; c < component; ++c) x += widths[size_t(c)] >= 0 ? widths[size_t(c)] : share;
    const double w = widths[size_t(component)] >= 0 ? widths[size_t(component)] : share;
    return RectMake(x, b.origin.y, w, b.size.height);
}

Size UIPickerView::rowSizeForComponent(int32_t component) {
    return {rectForComponent(component).size.width, float(rowHeight(component))};
}

// Counting the components loads the wheels first, so an index returned here is valid in m_wheels.
// A point in the side margins belongs to no wheel and gives -1, which makes the later touch
// methods do nothing.
int32_t UIPickerView::componentAt(Point point) {
    for (int32_t c = 0; c < numberOfComponents(); ++c)
        if (RectContainsPoint(rectForComponent(c), point)) return c;
    return -1;
}

void UIPickerView::touchesBegan(const UITouchSet& touches, UIEvent*) {
    if (touches.empty()) return;
    m_touchStart = touches.front()->locationInView(this);
    m_touched = componentAt(m_touchStart);
    m_moved = false;
}

void UIPickerView::touchesMoved(const UITouchSet& touches, UIEvent*) {
    if (m_touched < 0 || touches.empty()) return;
    const Point p = touches.front()->locationInView(this);
    const double dy = p.y - m_touchStart.y;
    // Stays set for the rest of the touch: a finger that wanders off and comes back to its start
    // is still a drag, not a tap.
    if (std::fabs(dy) > kPickerTapSlop) m_moved = true;
    Wheel& w = m_wheels[size_t(m_touched)];
    // Pulled down shows earlier rows; the wheel stops half a row past its ends.
    const double h = rowHeight(m_touched);
    // With 10 rows of 44 points and row 2 selected, the pull is held between -330 (7.5 rows up)
    // and 110 (2.5 rows down).
    w.drag = std::clamp(dy, -(w.rows - 1 - w.selected + 0.5) * h, (w.selected + 0.5) * h);
    setNeedsDisplay();
}

void UIPickerView::touchesEnded(const UITouchSet& touches, UIEvent*) {
    if (m_touched < 0 || touches.empty()) return;
    const int32_t component = m_touched;
    m_touched = -1;
    Wheel& w = m_wheels[size_t(component)];
    if (w.rows == 0) return;
    const double h = rowHeight(component);
    int32_t row = w.selected;
    if (m_moved) {
        // Pulling down lowers the row number: from row 5, a pull of 30 points on 44-point rows
        // rounds to one row and gives row 4.
        row = w.selected - int32_t(std::lround(w.drag / h));
    } else {
        // A tap on a row above or below the band brings that row there.
        const double middle = RectGetMidY(bounds());
        // Whole rows are counted from the band's top edge, and floor keeps that right above it
        // too. In a picker 216 high with 44-point rows the band starts at 86: a tap at y 140 gives
        // +1, at 100 gives 0 and at 70 gives -1.
        row = w.selected + int32_t(std::floor((m_touchStart.y - (middle - h / 2)) / h));
    }
    // Needed for taps past the last row and for pulls at their limit, where half a row rounds
    // outward: row 2 pulled by 110 points gives -1 before this.
    row = std::clamp(row, 0, w.rows - 1);
    w.drag = 0;
    const bool changed = row != w.selected;
    w.selected = row;
    setNeedsDisplay();
    // Called last, when the new row is stored and the pull cleared, so the delegate reads the new
    // selection. It may also reload the picker, which replaces m_wheels, because the wheel
    // reference is not used afterwards.
    if (changed && m_delegate) m_delegate->pickerViewDidSelectRow(this, row, component);
}

void UIPickerView::touchesCancelled(const UITouchSet&, UIEvent*) {
    if (m_touched >= 0) m_wheels[size_t(m_touched)].drag = 0;
    m_touched = -1;
    setNeedsDisplay();
}

void UIPickerView::drawRect(const Rect&, graphics::Context* context) {
    ensureLoaded();
    const Rect b = bounds();
    const double middle = RectGetMidY(b);
    const Ref<text::TextFont> font = UIBoldSystemFont(20);
    context->saveGState();
    context->setFillColor(graphics::Color::grey(0.2));
    context->fillRect(b);
    for (int32_t c = 0; c < int32_t(m_wheels.size()); ++c) {
        const Rect column = rectForComponent(c);
        const Wheel& w = m_wheels[size_t(c)];
        const double h = rowHeight(c);
        context->saveGState();
        // Each column clips its own rows, and the inner save and restore drops that clip before
        // the next column is drawn.
        context->clipToRect(RectInset(column, 2, 8));
        context->setFillColor(graphics::Color::whiteColor());
        context->fillRect(RectInset(column, 2, 8));
        for (int32_t row = 0; row < w.rows; ++row) {
            // The selected row's top sits half a row above the middle, and the pull shifts the
            // whole wheel.
            const double top = middle - h / 2 + (row - w.selected) * h + w.drag;
            if (top + h < b.origin.y || top > RectGetMaxY(b)) continue;
            Ref<String> title = m_delegate ? m_delegate->pickerViewTitleForRow(this, row, c) : nullptr;
            if (!title) continue;
            const Size s = text::SizeWithFont(title->u16(), font.get());
            // Rows further from the band fade, as on a turning wheel.
            const double away = std::fabs(top + h / 2 - middle) / (b.size.height / 2);
            // In a picker 216 high the row next to the band is 44 / 108 of the way out, about
            // 0.41, and is drawn at about 0.76 opacity. Nothing falls below 0.25.
            context->setFillColor(graphics::Color::grey(0, std::clamp(1 - 0.6 * away, 0.25, 1.0)));
            text::DrawStringAtPoint(context, title->u16(), font.get(),
                                    {float(column.origin.x + 12), float(top + (h - s.height) / 2)});
        }
        context->restoreGState();
    }
    if (m_showsIndicator) {
        const Rect band = RectMake(b.origin.x + 4, middle - kDefaultRowHeight / 2, b.size.width - 8, kDefaultRowHeight);
        const graphics::Color tint = UIColor::darkTintColor()->color();
        // Drawn over the rows, so the fill is mostly transparent to leave the selected title
        // readable.
        context->setFillColor(graphics::Color::rgb(tint.red, tint.green, tint.blue, 0.18));
        context->fillRect(band);
        context->setStrokeColor(graphics::Color::rgb(tint.red, tint.green, tint.blue, 0.6));
        context->setLineWidth(1);
        context->strokeRect(RectInset(band, 0.5, 0.5));
    }
    context->restoreGState();
}

}  // namespace tsr
