/*
 * Draws a grid of colour cells, turns a touch into a row and column, and reports the result
 * through one argument-less action. Drawing and hit testing derive from the same margin and
 * pitches, but hit testing truncates its boundaries, so the two can differ by a fraction of a
 * point. A touch passes the grid test first, then the row and column lookup, then the palette
 * lookup. The picked colour and the "more colours" flag are stored before the action runs, since
 * the owner has to read them from the view.
 */
#include "Classes/UI/Choosers/QuickColorView.h"

#include <algorithm>
#include <cmath>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "engine/foundation/RirizoReruzu_Strings.h"

namespace tsr {

namespace {

// Serves as the outer margin and, divided by four, as the gap between cells.
constexpr double kQuickColorMargin = 18;
constexpr double kQuickColorButtonStrip = 35;

Ref<String> quickColorText(const char16_t* key) { return RirizoReruzu::LocalizeString(String::literal(key).get(), 0); }

// clang-format off
const graphics::Color kQuickColorPalette[16] = {
    graphics::Color::rgb(0, 0, 0),           graphics::Color::rgb(1.0 / 3, 1.0 / 3, 1.0 / 3),
    graphics::Color::rgb(2.0 / 3, 2.0 / 3, 2.0 / 3), graphics::Color::rgb(1, 1, 1),
    graphics::Color::rgb(0.5, 0.5, 0.5),     graphics::Color::rgb(1, 0, 0),
    graphics::Color::rgb(0, 1, 0),           graphics::Color::rgb(0, 0, 1),
    graphics::Color::rgb(0, 1, 1),           graphics::Color::rgb(1, 1, 0),
    graphics::Color::rgb(1, 0, 1),           graphics::Color::rgb(1, 0.5, 0),
    graphics::Color::rgb(0.5, 0, 0.5),       graphics::Color::rgb(0.6, 0.4, 0.2),
    graphics::Color::rgb(0, 0.4, 0),         graphics::Color::rgb(0, 0.4, 1),
};
// clang-format on

}  // namespace

QuickColorView::QuickColorView(const Rect& frame) : UIView(frame) {
    setBackgroundColor(UIColor::clearColor());
    const double w = frame.size.width, h = frame.size.height;
    m_moreColorsButton = UIButton::buttonWithType(UIButton::ButtonTypeRoundedRect);
    // The strip starts 53 above the bottom, its height of 35 plus the margin of 18. At a width of
    // 240 this button spans 18 to 138 and Cancel 156 to 222, leaving 18 between them and at the
    // right edge.
    m_moreColorsButton->setFrame(RectMake(kQuickColorMargin, h - 53, w / 2, kQuickColorButtonStrip));
    m_moreColorsButton->setBackgroundColor(UIColor::clearColor());
    m_moreColorsButton->setTitle(quickColorText(u"More colors"), UIControlStateNormal);
    m_moreColorsButton->addTarget([this](UIControl*, UIEvent*) { moreColorsButtonPressed(); }, UIControlEventTouchDown);
    addSubview(m_moreColorsButton);
    m_cancelButton = UIButton::buttonWithType(UIButton::ButtonTypeRoundedRect);
    m_cancelButton->setFrame(RectMake(w / 2 + 36, h - 53, w / 2 - 54, kQuickColorButtonStrip));
    m_cancelButton->setBackgroundColor(UIColor::clearColor());
    m_cancelButton->setTitle(quickColorText(u"Cancel"), UIControlStateNormal);
    m_cancelButton->addTarget([this](UIControl*, UIEvent*) { cancelButtonPressed(); }, UIControlEventTouchDown);
    addSubview(m_cancelButton);
}

double QuickColorView::columnPitch() const { return (frame().size.width - 2 * kQuickColorMargin) / 4; }

double QuickColorView::rowPitch() const {
    return (frame().size.height - kQuickColorButtonStrip - 2 * kQuickColorMargin) / 4;
}

// With a height of 280 the row pitch is (280 - 35 - 36) / 4 = 52.25, and the boundaries come out
// as 70, 122, 174 and 226; without truncation the last would be 227.
double QuickColorView::boundaryOf(double pitch, int32_t k) {
    // Each boundary is the one before it plus a pitch, truncated: the truncations add up.
    double boundary = kQuickColorMargin;
    for (int32_t i = 0; i < k; ++i) boundary = std::trunc(boundary + pitch);
    return boundary;
}

// A cell is 4.5 smaller than its pitch each way, which leaves the gap to its right and below. A
// touch in that gap still counts for the cell before it, as hit testing looks only at boundaries.
Rect QuickColorView::rectFromRow(int32_t row, int32_t col) const {
    const double w = frame().size.width, h = frame().size.height;
    return RectMake(kQuickColorMargin + col * columnPitch(), kQuickColorMargin + row * rowPitch(),
                    (w - 3 * kQuickColorMargin) / 4, (h - kQuickColorButtonStrip - 3 * kQuickColorMargin) / 4);
}

int32_t QuickColorView::rowFromY(float y) const {
    for (int32_t r = 0; r < 4; ++r)
        if (boundaryOf(rowPitch(), r + 1) > y) return r;
    return 0;
}

int32_t QuickColorView::colFromX(float x) const {
    for (int32_t c = 0; c < 4; ++c)
        if (boundaryOf(columnPitch(), c + 1) > x) return c;
    return 0;
}

std::optional<graphics::Color> QuickColorView::colorFromRow(int32_t row, int32_t col) {
    // In 64 bits, so that no row and column overflow into the palette's range.
    const int64_t index = int64_t(row) * 4 + col;
    if (index < 0 || index > 15) return std::nullopt;
    return kQuickColorPalette[index];
}

// This test has to precede rowFromY and colFromX: they answer 0 past the last boundary, so a touch
// below the grid would otherwise pick from the top row.
bool QuickColorView::pointIsOnPalette(Point point) const {
    return point.x >= kQuickColorMargin && point.y >= kQuickColorMargin && point.x < boundaryOf(columnPitch(), 4) &&
           point.y < boundaryOf(rowPitch(), 4);
}

// In a 240 by 280 view, a tap at (100, 100) lies between column boundaries 69 and 120 and row
// boundaries 70 and 122: row 1, column 1, index 5, pure red.
bool QuickColorView::pickColorAtPoint(Point point) {
    if (!pointIsOnPalette(point)) return false;
    std::optional<graphics::Color> picked = colorFromRow(rowFromY(float(point.y)), colFromX(float(point.x)));
    if (!picked) return false;
    m_color = RGBAFromCGColor(*picked);
    m_moreColors = false;
    callColorSelectedAction();
    return true;
}

void QuickColorView::callColorSelectedAction() {
    // The action may drop the owner's last reference to this view; the local one keeps it alive
    // until the call returns.
    Ref<QuickColorView> keep(this);
    if (m_colorSelectedAction) m_colorSelectedAction();
}

void QuickColorView::touchesBegan(const UITouchSet& touches, UIEvent* event) {
    UIView::touchesBegan(touches, event);
    if (touches.empty()) return;
    UITouch* touch = touches.front().get();
    // The second touch of a double tap has a count of 2 and is ignored, so the action does not run
    // twice.
    if (touch->tapCount() != 1) return;
    pickColorAtPoint(touch->locationInView(this));
}

void QuickColorView::moreColorsButtonPressed() {
    // The stored colour stays as it was; the flag alone tells the owner which case this is, and
    // the next pick from the grid clears it.
    m_moreColors = true;
    callColorSelectedAction();
}

void QuickColorView::cancelButtonPressed() {
    if (m_viewController) m_viewController->colorSelectionCancelled();
}

void QuickColorView::drawRect(const Rect& rect, graphics::Context* context) { drawPalette(rect, context); }

void QuickColorView::drawPalette(const Rect& rect, graphics::Context* context) {
    if (!context) return;
    // The background fills the rectangle passed in, while the cells are placed from the view's
    // frame. Its stroke width of 0 means the white stroke colour goes unused.
    drawRoundedRect(context, rect, 0, graphics::Color::whiteColor(), graphics::Color::grey(0.3, 0.3), 0);
    for (int32_t row = 0; row < 4; ++row)
        for (int32_t col = 0; col < 4; ++col)
            if (std::optional<graphics::Color> fill = colorFromRow(row, col))
                drawRoundedRect(context, rectFromRow(row, col), 2, graphics::Color::whiteColor(), *fill, 0);
}

void QuickColorView::drawRoundedRect(graphics::Context* context, const Rect& rect, float strokeWidth,
                                     const graphics::Color& strokeColor, const graphics::Color& fillColor,
                                     float radius) {
    if (!context) return;
    context->setLineWidth(strokeWidth);
    context->setStrokeColor(strokeColor);
    context->setFillColor(fillColor);
    // A stroke is centred on its path, so moving the path in by half the width keeps the line
    // inside the rectangle: 1 for the cells' stroke of 2.
    const double inset = strokeWidth / 2.0;
    const double minX = rect.origin.x + inset, minY = rect.origin.y + inset;
    const double maxX = rect.origin.x + rect.size.width - inset, maxY = rect.origin.y + rect.size.height - inset;
    // The radius is held to half the shorter side so that opposite corners cannot overlap, and to
    // 0 when the inset leaves no room. At radius 0 the arcs shrink to points and the corners are
    // square.
    const double rad = std::max(0.0, std::min({double(radius), (maxX - minX) / 2, (maxY - minY) / 2}));
    const double midY = (minY + maxY) / 2;
    const double kPi = 3.14159265358979323846;
    context->beginPath();
    // Starting halfway down the left edge lets the arcs, taken from the top left round to the
    // bottom left, be joined by straight edges; closing the path completes the left side.
    context->moveToPoint(minX, midY);
    context->addArc(minX + rad, minY + rad, rad, kPi, 1.5 * kPi, false);
    context->addArc(maxX - rad, minY + rad, rad, 1.5 * kPi, 0, false);
    context->addArc(maxX - rad, maxY - rad, rad, 0, 0.5 * kPi, false);
    context->addArc(minX + rad, maxY - rad, rad, 0.5 * kPi, kPi, false);
    context->closePath();
    // A zero-width stroke would still draw a hairline on some surfaces: only the fill then.
    context->drawPath(strokeWidth > 0 ? graphics::DrawingMode::FillStroke : graphics::DrawingMode::Fill);
}

void QuickColorViewController::loadView() { setView(make<QuickColorView>(RectMake(0, 0, 240, 280))); }

QuickColorView* QuickColorViewController::colorView() { return dynamic_cast<QuickColorView*>(view()); }

}  // namespace tsr
