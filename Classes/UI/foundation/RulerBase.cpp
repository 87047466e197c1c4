/*
 * Draws a strip of graduations and numbers, laid out against the extent of an associated view
 * rather than the ruler's own. The constructor settles the style: either drawRect paints the
 * background and then the marks, or a toolbar supplies the background and a RulerView above it
 * calls back into drawGraduations. Both routes share that method, which takes the start from
 * GetViewOffset, the length from GetAssociatedViewFrame and the number of intervals from
 * GraduationIntervalCount. The hooks that decide the style are read during construction, so they
 * have to be installed before a ruler is made.
 */
#include "Classes/UI/foundation/RulerBase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/text/TextDrawing.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UINavigationController.h"

namespace tsr {

namespace {

RulerPlatformHooks& rulerHooksStorage() {
    static RulerPlatformHooks hooks;
    return hooks;
}

// The current context for the drawing helpers that take none, for as long as the scope lasts.
class RulerContextScope {
public:
    explicit RulerContextScope(graphics::Context* context) { graphics::PushContext(context); }
    ~RulerContextScope() { graphics::PopContext(); }
    RulerContextScope(const RulerContextScope&) = delete;
    RulerContextScope& operator=(const RulerContextScope&) = delete;
};

void strokeRulerLine(graphics::Context* context, double x0, double y0, double x1, double y1) {
    context->beginPath();
    context->moveToPoint(x0, y0);
    context->addLineToPoint(x1, y1);
    context->strokePath();
}

}  // namespace

void RulerBase::SetPlatformHooks(const RulerPlatformHooks& hooks) { rulerHooksStorage() = hooks; }
const RulerPlatformHooks& RulerBase::PlatformHooks() { return rulerHooksStorage(); }

RulerBase::RulerBase(const Rect& frame, uint32_t drawOptions)
    : UIView(frame), m_textColor(UIColor::whiteColor()), m_drawOptions(drawOptions) {
    setOpaque(false);
    setBackgroundColor(UIColor::clearColor());
    const RulerPlatformHooks& hooks = PlatformHooks();
    // The style is fixed here: hooks or draw options changed later neither add nor remove the
    // subviews. Without the availability hook the ruler draws itself.
    m_bModernStyle = !(drawOptions & kDrawSelf) && hooks.modernStyleAvailable && hooks.modernStyleAvailable();
    if (!m_bModernStyle) return;
    const uint32_t resize = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    m_toolbar = make<UIToolbar>();
    m_toolbar->setFrame(bounds());
    m_toolbar->setAutoresizingMask(resize);
    if (hooks.styleToolbar) hooks.styleToolbar(m_toolbar.get());
    addSubview(m_toolbar);
    m_rulerView = make<RulerView>(bounds());
    m_rulerView->setBackgroundColor(UIColor::clearColor());
    m_rulerView->setOpaque(false);
    m_rulerView->setAutoresizingMask(resize);
    addSubview(m_rulerView);
}

// The header only declares UIToolbar, so the destructor that releases the reference to it is
// defined here, where the full type is known.
RulerBase::~RulerBase() = default;

Ref<RulerBase> RulerBase::initWithFrame(const Rect&) {
    const char* condition = "!\"initWithFrame not implemented. use initWithFrame:drawOptions:\"";
    if (auto report = PlatformHooks().reportAssertFailure)
        report(condition, "Classes/iPhone/RulerBase", __LINE__, "-[RulerBase initWithFrame:]");
    else
        Log("Assert failed in RulerBase:%d, '%s', -[RulerBase initWithFrame:], Classes/iPhone/RulerBase", __LINE__,
            condition);
    return nullptr;
}

Point RulerBase::GetViewOffset() const {
    if (!m_associatedView) return {0, 0};
    return m_associatedView->convertPointToView({0, 0}, this);
}

Rect RulerBase::GetAssociatedViewFrame() const { return m_associatedView ? m_associatedView->frame() : Rect{}; }

void RulerBase::setNeedsDisplay() {
    UIView::setNeedsDisplay();
    // In the modern style the marks are on this separate view, and invalidating the ruler alone
    // would leave them as they were.
    if (m_rulerView) m_rulerView->setNeedsDisplay();
}

void RulerBase::drawRect(const Rect& rect, graphics::Context* context) {
    UIView::drawRect(rect, context);
    if (m_bModernStyle || !context) return;
    drawBackground(rect, context);
    drawGraduations(rect, context);
}

void RulerBase::drawBackground(const Rect& rect, graphics::Context* context) {
    if (!context) return;
    const double w = rect.size.width, h = rect.size.height;
    context->saveGState();
    context->setShouldAntialias(false);
    context->beginPath();
    // The outline becomes the clip for everything painted below. A vertical ruler loses its top
    // right corner along a diagonal from (0, 0) to (w - 1, w); a horizontal one loses its lower
    // left corner, from (h, h) to (0, 0), only when bevelled corners are wanted.
    if (m_bVertical) {
        context->moveToPoint(0, 0);
        context->addLineToPoint(w - 1, w);
        context->addLineToPoint(w - 1, h);
        context->addLineToPoint(0, h);
    } else {
        context->moveToPoint(0, 0);
        context->addLineToPoint(w, 0);
        context->addLineToPoint(w, h);
        context->addLineToPoint(m_bAddBezeledCorners ? h : 0, h);
    }
    context->closePath();
    context->clip();
    if (m_drawOptions & kFlatBackground) {
        context->setFillColor(graphics::Color::rgb(0, 0, 0, 0.6));
        context->fillRect(rect);
    } else {
        // Two bands share the thickness: the outer half fades from dark grey to nearly black, and
        // the inner half stays black with a barely rising opacity.
        const float firstFrom[4] = {0.2f, 0.2f, 0.2f, 0.6f}, firstTo[4] = {0.05f, 0.05f, 0.05f, 0.6f};
        const float secondFrom[4] = {0, 0, 0, 0.6f}, secondTo[4] = {0, 0, 0, 0.62f};
        RulerContextScope current(context);
        if (m_bVertical) {
            DrawLinearGradientInRect({{0, 0}, {w / 2, h}}, firstFrom, firstTo, false);
            DrawLinearGradientInRect({{w / 2, 0}, {w / 2, h}}, secondFrom, secondTo, false);
        } else {
            DrawLinearGradientInRect({{0, 0}, {w, h / 2}}, firstFrom, firstTo, true);
            DrawLinearGradientInRect({{0, h / 2}, {w, h / 2}}, secondFrom, secondTo, true);
        }
    }
    context->setStrokeColor(graphics::Color::blackColor());
    if (m_bVertical) {
        strokeRulerLine(context, 0, 0, 0, h);
        strokeRulerLine(context, w - 2, w, w - 2, h);
    } else {
        strokeRulerLine(context, 0, 0, w, 0);
        strokeRulerLine(context, 0, h, w - 1, h);
    }
    context->restoreGState();
}

int64_t RulerBase::GraduationIntervalCount() const {
    // Worked out in double, so the product cannot overflow an integer. The defaults give (5 - -5)
    // x 10 = 100 intervals, which means 101 marks.
    const double span = (double(m_fEndingNumber) - double(m_fStartingNumber)) * double(m_iSubGraduationsPerUnit);
    // Not a number and minus infinity both become -1, the count for which drawGraduations draws no
    // marks. A count of 0 still draws the single mark at the origin.
    if (!std::isfinite(span)) return span > 0 ? std::numeric_limits<int32_t>::max() : -1;
    // A crafted paper width must not overflow the count; the walk below is bounded anyway.
    return int64_t(std::clamp(std::trunc(span), -1.0, double(std::numeric_limits<int32_t>::max())));
}

void RulerBase::drawGraduations(const Rect& rect, graphics::Context* context) {
    if (!context) return;
    context->setShouldAntialias(false);
    const int64_t sub = m_iSubGraduationsPerUnit;
    const int64_t n = GraduationIntervalCount();
    // Has to come before the division and the remainder by sub further down.
    if (sub <= 0) return;
    const Rect a = GetAssociatedViewFrame();
    Ref<text::TextFont> font = UISystemFont(m_fFontSize);
    const graphics::Color textColour = m_textColor ? m_textColor->color() : graphics::Color::whiteColor();
    context->setFillColor(textColour);
    const int64_t units = n / sub;
    const Rect f = frame();
    const double thickness = m_bVertical ? f.size.width : f.size.height;
    context->saveGState();
    // Keeps the marks off the square at the start of the strip where the bevel cuts the corner;
    // its side is the ruler's thickness.
    if (m_bVertical) context->clipToRect({{0, m_bAddBezeledCorners ? f.size.width : 0}, {f.size.width, f.size.height}});
    else context->clipToRect({{m_bAddBezeledCorners ? f.size.height : 0, 0}, {f.size.width, f.size.height}});
    const Point o = GetViewOffset();
    const double origin = m_bVertical ? o.y : o.x;
    const double length = m_bVertical ? a.size.height : a.size.width;
    // Fewer intervals than one unit leave no whole unit to divide by: one box spans the length.
    const double box = units > 0 ? double(length) / double(units) : double(length);
    if (n >= 0) {
        const bool reversed = !m_bVertical && m_bRightToLeft;
        // Only the graduations whose line or number can reach the damaged rectangle are walked,
        // so that the work follows the ruler's length in points, not the span's interval count.
        int64_t first = 0, last = n;
        const double lo = (m_bVertical ? rect.origin.y : rect.origin.x) - 2;
        const double hi = (m_bVertical ? rect.origin.y + rect.size.height : rect.origin.x + rect.size.width) + 2;
        if (length > 0 && n > 0) {
            // A number reaches up to box + 6 past its line, or starts 12 before it when reversed,
            // so a mark outside the damaged area can still have its number inside it.
            const double reach = box + 12;
            // Inverts the position formula used in the loop. With origin 0, length 300, 100
            // intervals of which 10 make a unit, and damage from 120 to 150: box is 30, reach 42,
            // and the walk covers floor((118 - 42) / 3) = 25 to ceil((152 + 42) / 3) = 65.
            const double pLo = std::floor((lo - reach - origin) * double(n) / length);
            const double pHi = std::ceil((hi + reach - origin) * double(n) / length);
            // Clamped while still a double, because converting a value outside the integer's range
            // is undefined.
            const int64_t pFirst = int64_t(std::clamp(pLo, 0.0, double(n)));
            const int64_t pLast = int64_t(std::clamp(pHi, 0.0, double(n)));
            // Reversed marks sit at n - i, so the two ends swap as well: positions 25 to 65 of 100
            // become marks 35 to 75.
            first = reversed ? n - pLast : pFirst;
            last = reversed ? n - pFirst : pLast;
        } else if (n > 0) {
            // Everything coincides at the origin: more lines than whole units add nothing.
            if (origin < lo - 12 - thickness || origin > hi + 12) first = n + 1;
            last = std::min<int64_t>(n, sub * 2 + int64_t(std::max(f.size.width, f.size.height)));
        }
        const double lineEnd = m_bVertical ? thickness - 2 : thickness - 1;
        const graphics::Color light = graphics::Color::grey(0.6, 1.0);
        for (int64_t i = first; i <= last; ++i) {
            const int64_t s = i % sub;
            const int64_t p = reversed ? n - i : i;
            const double at = origin + length * (n == 0 ? 0.0 : double(p) / double(n));
            double start = 0;
            // Whole units run across the full thickness. The others start at 0.78 of it, or at
            // 0.85 for odd marks with short graduations: 15.6 and 17 on a strip 20 thick.
            if (s != 0) start = thickness * ((m_bShortGraduations && (i & 1)) ? 0.85 : 0.78);
            // The light line goes one point further along than the black one, which makes each
            // mark look engraved.
            for (int pass = 0; pass < 2; ++pass) {
                context->setStrokeColor(pass == 0 ? graphics::Color::blackColor() : light);
                const double along = at + pass;
                if (m_bVertical) strokeRulerLine(context, start, along, lineEnd, along);
                else strokeRulerLine(context, along, start, along, lineEnd);
            }
            if (s != 0) continue;
            // The mark's number is its distance from zero, so both sides of zero count upwards.
            // With 10 marks a unit, a start of -5 and a multiplier of 10, mark 20 is 2 - 5 = -3
            // and reads "30".
            const double value = std::trunc(double(i / sub) + double(m_fStartingNumber));
            // The limits are those of int, so the cast below is defined and the longest text, 11
            // characters, fits in the buffer.
            const double shown = std::clamp(std::fabs(value) * double(m_iUnitMultiplier), -2147483648.0, 2147483647.0);
            char digits[16];
            std::snprintf(digits, sizeof digits, "%d", int(shown));
            const std::u16string label(digits, digits + std::char_traits<char>::length(digits));
            Rect numberBox;
            if (m_bVertical) numberBox = {{2, at + 1}, {thickness * 0.7, box}};
            else
                numberBox = {
                    {reversed ? at - 12 : at + 6, m_eHorizontalRulerTextCenteredVertically ? thickness * 0.25 : 0},
                    {box, thickness}};
            const text::TextAlignment align = m_bVertical ? text::TextAlignment::Center : text::TextAlignment::Left;
            context->setShouldAntialias(true);
            // A black copy one point lower goes first, as a shadow under the number. The fill
            // colour is then put back, since the number itself and those after it use it.
            if (m_bIndentedText) {
                context->setFillColor(graphics::Color::blackColor());
                Rect lower = numberBox;
                lower.origin.y += 1;
                text::DrawStringInRect(context, label, font.get(), lower, text::LineBreakMode::CharacterWrap, align);
                context->setFillColor(textColour);
            }
            text::DrawStringInRect(context, label, font.get(), numberBox, text::LineBreakMode::CharacterWrap, align);
            context->setShouldAntialias(false);
        }
    }
    context->restoreGState();
}

void RulerView::drawRect(const Rect& rect, graphics::Context* context) {
    UIView::drawRect(rect, context);
    // The rectangle is passed on unchanged because this view covers the ruler's bounds and resizes
    // with it, so both use the same coordinates. Under any other kind of superview it draws no
    // marks.
    if (auto* ruler = dynamic_cast<RulerBase*>(superview())) ruler->drawGraduations(rect, context);
}

}  // namespace tsr
