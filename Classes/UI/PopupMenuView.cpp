#include "Classes/UI/PopupMenuView.h"

#include <cmath>

#include "Classes/UI/MenuToolbar.h"
#include "platform/foundation/RunLoop.h"
#include "platform/text/TextDrawing.h"

namespace tsr {

namespace {

constexpr double kPopupCornerRadius = 9;
constexpr double kPopupLabelFontSize = 14;

graphics::Color popupHighlightColor() { return graphics::Color::rgb(1.0, 0.5, 0.0, 1.0); }

// The tangent arc of the platform's arc-to-point: from the current point toward the corner, round
// it with the radius, and on toward the far point. A straight corner (or no radius) is a line.
void addPopupArcToPoint(graphics::Context* context, double x1, double y1, double x2, double y2, double radius) {
    const Point p0 = context->getPathCurrentPoint();
    const double ax = p0.x - x1, ay = p0.y - y1, bx = x2 - x1, by = y2 - y1;
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    const double cross = ax * by - ay * bx;
    if (!(radius > 0) || la == 0 || lb == 0 || std::fabs(cross) < 1e-9 * la * lb) {
        context->addLineToPoint(x1, y1);
        return;
    }
    const double ux = ax / la, uy = ay / la, vx = bx / lb, vy = by / lb;
    const double angle = std::acos(std::clamp(ux * vx + uy * vy, -1.0, 1.0));
    const double tangent = radius / std::tan(angle / 2);
    const double t0x = x1 + ux * tangent, t0y = y1 + uy * tangent;
    const double t2x = x1 + vx * tangent, t2y = y1 + vy * tangent;
    double bisx = ux + vx, bisy = uy + vy;
    const double lbis = std::hypot(bisx, bisy);
    bisx /= lbis, bisy /= lbis;
    const double centre = radius / std::sin(angle / 2);
    const double cx = x1 + bisx * centre, cy = y1 + bisy * centre;
    const double a0 = std::atan2(t0y - cy, t0x - cx), a2 = std::atan2(t2y - cy, t2x - cx);
    double sweep = a2 - a0;
    while (sweep > M_PI) sweep -= 2 * M_PI;
    while (sweep <= -M_PI) sweep += 2 * M_PI;
    context->addLineToPoint(t0x, t0y);
    context->addArc(cx, cy, radius, a0, a2, sweep < 0);
}

}  // namespace

PopupMenuView::PopupMenuView(const Rect& frame) : UIView(frame) {
    setBackgroundColor(UIColor::clearColor());
    setOpaque(false);
    // What lies past the frame (a menu wider than the screen allows) is never drawn.
    setClipsToBounds(true);
}

void PopupMenuView::setSelectedMenuItem(MenuItem* item) {
    if (item == m_selectedMenuItem) return;
    m_selectedMenuItem = item;
    setNeedsDisplay();
}

MenuItem* PopupMenuView::menuItemFromPoint(Point point) const {
    if (!m_menuItem) return nullptr;
    if (!(point.x >= 0 && point.x < bounds().size.width)) return nullptr;
    double index = 0;
    if (m_horizontalDisplay) {
        if (!(point.y < 50)) return nullptr;
        index = std::trunc((point.x - 10) / kEntrySize);
        // Left of the first square truncates to 0: only a point inside a square counts.
        if (point.x < 10) return nullptr;
    } else {
        if (point.y < 5) return nullptr;
        index = std::trunc((point.y - 5) / kEntrySize);
    }
    const std::vector<Ref<MenuItem>>& entries = m_menuItem->subItems();
    if (!(index >= 0 && index < double(entries.size()))) return nullptr;
    return entries[size_t(index)].get();
}

void PopupMenuView::hideMenu() {
    if (m_hiding) return;
    m_hiding = true;
    setTag(0);
    Ref<PopupMenuView> self(this);
    UIView::animateWithDuration(
        kHideDuration, [self] { self->setAlpha(0); }, [self](bool) { self->removeFromSuperview(); });
}

void PopupMenuView::drawRoundedRect(graphics::Context* context, const Rect& rect, double strokeWidth,
                                    const graphics::Color& stroke, const graphics::Color& fill, double cornerRadius) {
    const double half = strokeWidth / 2;
    const double x = rect.origin.x + half, y = rect.origin.y + half;
    const double w = rect.size.width - strokeWidth, h = rect.size.height - strokeWidth;
    if (!(w > 0 && h > 0)) return;
    const double r = std::max(0.0, std::min({cornerRadius, w / 2, h / 2}));
    context->beginPath();
    context->moveToPoint(x, y + h / 2);
    addPopupArcToPoint(context, x, y, x + w, y, r);
    addPopupArcToPoint(context, x + w, y, x + w, y + h, r);
    addPopupArcToPoint(context, x + w, y + h, x, y + h, r);
    addPopupArcToPoint(context, x, y + h, x, y, r);
    context->closePath();
    const graphics::Path outline = context->basePath();
    context->setLineWidth(strokeWidth);
    context->setStrokeColor(stroke);
    context->strokePath();
    context->saveGState();
    context->setCTM(Transform{});
    context->addPath(outline);
    context->restoreGState();
    context->setFillColor(fill);
    context->fillPath();
}

double PopupMenuView::tabLeft() const {
    const auto* strip = dynamic_cast<const MenuToolbar*>(superview());
    const int32_t spacing = strip ? strip->menuItemSpacing() : 10;
    return std::trunc(m_tabLeftX - std::trunc(frame().origin.x) - spacing / 2);
}

void PopupMenuView::drawRect(const Rect&, graphics::Context* context) {
    const double W = bounds().size.width, Hp = bounds().size.height, B = m_subMenuBaseYOffset;
    const graphics::Color white = graphics::Color::whiteColor(), black = graphics::Color::blackColor();
    drawRoundedRect(context, RectMake(0, 0, W, Hp - B), 2, white, black, kPopupCornerRadius);

    // The tab: from the panel's foot down around the parent button's place.
    const double yTop = std::trunc(Hp - B - 9), yMid = std::trunc(Hp - B + 9);
    const double xR = std::trunc(W - 1), yB = std::trunc(Hp - 1);
    const double tabL = tabLeft(), tabR = tabL + kEntrySize;
    context->beginPath();
    context->moveToPoint(1, yTop);
    addPopupArcToPoint(context, xR, yTop, xR, yMid, kPopupCornerRadius);
    addPopupArcToPoint(context, xR, yMid, tabR, yMid, kPopupCornerRadius);
    addPopupArcToPoint(context, tabR, yMid, tabR, yB, kPopupCornerRadius);
    addPopupArcToPoint(context, tabR, yB, tabL, yB, kPopupCornerRadius);
    addPopupArcToPoint(context, tabL, yB, tabL, yMid, kPopupCornerRadius);
    if (tabL - 1 < 10) {
        // A tab at the very left has no room for a full corner; below 1 there is none at all.
        addPopupArcToPoint(context, tabL, yMid, 1, yMid, std::max(0.0, tabL - 1));
        context->addLineToPoint(1, yTop);
    } else {
        addPopupArcToPoint(context, tabL, yMid, 1, yMid, kPopupCornerRadius);
        addPopupArcToPoint(context, 1, yMid, 1, yTop, kPopupCornerRadius);
    }
    context->closePath();
    const graphics::Path tab = context->basePath();
    context->setLineWidth(2);
    context->setStrokeColor(white);
    context->strokePath();
    context->saveGState();
    context->setCTM(Transform{});
    context->addPath(tab);
    context->restoreGState();
    context->setFillColor(black);
    context->fillPath();
    context->fillRect(RectMake(1, yTop - 1, xR - 1, 9));

    if (!m_menuItem) return;
    if (UIImage* image = m_menuItem->menuImage()) {
        const Size size = image->size();
        image->drawInRect(context, RectMake(tabL + 2 + (kEntrySize - size.width) / 2,
                                            (Hp - 1) - m_toolbarHeight + (m_toolbarHeight - size.height) / 2,
                                            size.width, size.height));
    }
    const Ref<text::TextFont> font = UISystemFont(kPopupLabelFontSize);
    const std::vector<Ref<MenuItem>>& entries = m_menuItem->subItems();
    for (size_t k = 0; k < entries.size(); ++k) {
        MenuItem* entry = entries[k].get();
        UIImage* image = entry->menuImage();
        const Size imageSize = image ? image->size() : Size{};
        context->setFillColor(entry == m_selectedMenuItem ? popupHighlightColor() : black);
        if (m_horizontalDisplay) {
            const double x = 10 + kEntrySize * double(k);
            context->fillRect(RectMake(x, 5, kEntrySize, kEntrySize));
            if (image)
                image->drawInRect(
                    context, RectMake(x + (kEntrySize - imageSize.width) / 2, (kEntrySize - imageSize.height) / 2 + 4,
                                      imageSize.width, imageSize.height));
            continue;
        }
        const double y = 5 + kEntrySize * double(k);
        context->fillRect(RectMake(10, y, W - 20, kEntrySize));
        if (image)
            image->drawInRect(
                context, RectMake(10, y - 2 + (kEntrySize - imageSize.height) / 2, imageSize.width, imageSize.height));
        if (String* label = entry->label()) {
            const Size labelSize = text::SizeWithFont(label->view(), font.get());
            const double tx = image ? imageSize.width + 20 : 20;
            context->setFillColor(white);
            text::DrawStringAtPoint(context, label->view(), font.get(),
                                    {float(tx), float(y + (kEntrySize - labelSize.height) / 2)});
        }
    }
}

void PopupMenuView::followFinger(const UITouchSet& touches) {
    if (touches.empty()) return;
    setSelectedMenuItem(menuItemFromPoint(touches.front()->locationInView(this)));
}

void PopupMenuView::touchesBegan(const UITouchSet& touches, UIEvent*) { followFinger(touches); }

void PopupMenuView::touchesMoved(const UITouchSet& touches, UIEvent*) { followFinger(touches); }

void PopupMenuView::touchesEnded(const UITouchSet& touches, UIEvent*) {
    MenuItem* chosen = touches.empty() ? nullptr : menuItemFromPoint(touches.front()->locationInView(this));
    if (chosen) {
        Ref<MenuItem> entry(chosen);
        RunLoop::mainRunLoop().scheduleTimer(kActionDelay, false, [entry] { entry->sendAction(); });
    }
    hideMenu();
}

void PopupMenuView::touchesCancelled(const UITouchSet&, UIEvent*) { setSelectedMenuItem(nullptr); }

}  // namespace tsr
