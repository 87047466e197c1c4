#include "platform/ui/host/WindowCompositor.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/graphics/PictureCodec.h"

namespace tsr {

namespace {

// A rectangle in a view's coordinates, in the window's, as shown now.
Rect shownRectInWindow(Rect r, const UIView* from, const UIWindow* window) {
    for (const UIView* v = from; v && v != window; v = v->superview())
        r = RectApplyTransform(r, v->shownTransformToSuperview());
    return r;
}

bool castsShadow(const UIView* view) {
    const CALayer& layer = *view->layer();
    return layer.shadowOpacity > 0 && layer.shadowColor.alpha > 0;
}

// Where a scrolled view's content shows in the window (its bounds within every clipping
// ancestor and the window) and how its content maps there, when the pixels there are its own
// and its content's alone: the view opaque, square, without a border and not faded, nothing
// around it faded, turned, rounded or bordered.
bool movableContentArea(const UIView* view, const UIWindow* window, Rect& area, Transform& placement) {
    const CALayer& layer = *view->layer();
    const UIView::Presentation& shown = view->presentation();
    if (view->isHidden() || shown.alpha < 1 || !(view->clipsToBounds() || layer.masksToBounds) ||
        layer.cornerRadius != 0 || (layer.borderWidth > 0 && layer.borderColor.alpha > 0) ||
        !(layer.backgroundColor.alpha >= 1))
        return false;
    Transform t = view->shownTransformToSuperview();
    if (t.b != 0 || t.c != 0) return false;
    placement = Transform::translation(shown.bounds.origin.x, shown.bounds.origin.y).concat(t);
    area = RectApplyTransform(shown.bounds, t);
    for (const UIView* v = view->superview(); v && v != window; v = v->superview()) {
        const CALayer& around = *v->layer();
        if (v->isHidden() || v->presentation().alpha < 1 || (around.borderWidth > 0 && around.borderColor.alpha > 0))
            return false;
        if (v->clipsToBounds() || around.masksToBounds) {
            if (around.cornerRadius != 0) return false;
            area = RectIntersection(area, v->presentation().bounds);
        }
        t = v->shownTransformToSuperview();
        if (t.b != 0 || t.c != 0) return false;
        area = RectApplyTransform(area, t);
        placement = placement.concat(t);
    }
    area = RectIntersection(area, window->bounds());
    return !RectIsEmpty(area);
}

// The part of area outside inner, as up to four rectangles.
void addAreaOutside(UIWindow* window, const Rect& area, const Rect& inner) {
    if (RectIsEmpty(inner)) {
        window->addDamage(area);
        return;
    }
    const double x0 = RectGetMinX(area), x1 = RectGetMaxX(area), y0 = RectGetMinY(area), y1 = RectGetMaxY(area);
    const double ix0 = RectGetMinX(inner), ix1 = RectGetMaxX(inner), iy0 = RectGetMinY(inner), iy1 = RectGetMaxY(inner);
    if (iy0 > y0) window->addDamage(RectMake(x0, y0, x1 - x0, iy0 - y0));
    if (iy1 < y1) window->addDamage(RectMake(x0, iy1, x1 - x0, y1 - iy1));
    if (ix0 > x0) window->addDamage(RectMake(x0, iy0, ix0 - x0, iy1 - iy0));
    if (ix1 < x1) window->addDamage(RectMake(ix1, iy0, x1 - ix1, iy1 - iy0));
}

bool isWholePixel(double value, double& whole) {
    whole = std::round(value);
    return std::fabs(value - whole) < 1e-6;
}

double rectArea(const Rect& r) { return RectIsEmpty(r) ? 0 : double(r.size.width) * r.size.height; }

// Whether the view or one drawn within it paints every pixel of r (in the window) opaque: the
// view shown and not faded, nor turned, its bounds painted opaque over square corners and
// holding r within every clip around it. Nothing drawn under r before it can then show. Where
// none does, largest grows to the largest part of r one such view paints (left as it was when
// none is larger). Only views whose covered region meets r beyond that part are looked into.
bool opaqueViewCoversWindowRect(const UIView* view, const Transform& toWindow, const Rect& clip, const Rect& r,
                                Rect& largest) {
    if (view->isHidden() || view->presentation().alpha < 1) return false;
    const CALayer& layer = *view->layer();
    const Rect inWindow = RectApplyTransform(view->presentation().bounds, toWindow);
    if (layer.cornerRadius == 0 && view->paintsBoundsOpaque()) {
        const Rect shown = RectIntersection(inWindow, clip);
        if (RectContainsRect(shown, r)) return true;
        const Rect part = RectIntersection(shown, r);
        if (rectArea(part) > rectArea(largest)) largest = part;
    }
    Rect inner = clip;
    if (view->clipsToBounds() || layer.masksToBounds) {
        if (layer.cornerRadius != 0) return false;
        inner = RectIntersection(clip, inWindow);
        if (!RectIntersectsRect(inner, r)) return false;
    }
    const auto& subviews = view->subviews();
    const auto look = [&](const UIView* child) {
        const Transform t = child->shownTransformToSuperview();
        if (t.b != 0 || t.c != 0) return false;
        const Rect covered = RectIntersection(RectApplyTransform(child->coveredRectInSuperview(), toWindow), r);
        if (rectArea(covered) <= rectArea(largest)) return false;
        return opaqueViewCoversWindowRect(child, t.concat(toWindow), inner, r, largest);
    };
    // A subview whose covered region misses the region adds nothing: a view of many may say
    // which can meet it (toWindow neither turns nor shears here, so the region maps back whole).
    if (subviews.size() >= UIView::kManySubviews) {
        std::vector<uint32_t> meeting;
        const std::optional<Transform> back = TransformInvert(toWindow);
        if (back && view->subviewsThatMayMeet(RectApplyTransform(r, *back), meeting)) {
            for (const uint32_t i : meeting)
                if (i < subviews.size() && look(subviews[i].get())) return true;
            return false;
        }
    }
    for (const Ref<UIView>& child : subviews)
        if (look(child.get())) return true;
    return false;
}

}  // namespace

WindowCompositor::WindowCompositor(UIWindow* window, double scale) : m_window(window), m_scale(scale == 2 ? 2 : 1) {}

void WindowCompositor::setScale(double scale) {
    const double wanted = scale == 2 ? 2 : 1;
    if (wanted == m_scale) return;
    m_scale = wanted;
    m_context = nullptr;
}

bool WindowCompositor::ensureSurface() {
    const Size size = m_window->bounds().size;
    if (m_context && size == m_surfaceSize) return false;
    m_surfaceSize = size;
    m_context = graphics::CreateBitmapContext(uint32_t(std::ceil(size.width * m_scale)),
                                              uint32_t(std::ceil(size.height * m_scale)));
    if (m_context) m_context->scaleCTM(m_scale, m_scale);
    m_image = nullptr;
    return true;
}

std::vector<Rect> WindowCompositor::compose() {
    std::vector<Rect> drawn = takeDamage();
    draw(drawn);
    // Where moved pixels landed changed too, for a host that sends what changed.
    std::vector<Rect> changed = drawn;
    for (const PixelMove& move : m_lastMoves) {
        Rect landed = move.area;
        landed.origin.x += move.by.width, landed.origin.y += move.by.height;
        landed = RectIntersection(RectIntegral(RectIntersection(landed, move.area)), m_window->bounds());
        if (!RectIsEmpty(landed)) changed.push_back(landed);
    }
    return changed;
}

std::vector<Rect> WindowCompositor::takeDamage() {
    if (m_window->takeLayoutPending()) m_window->layoutIfNeeded();
    const bool fresh = ensureSurface();
    m_lastMoves.clear();
    std::vector<Rect> damaged;
    if (!m_context) {
        m_window->takeContentMoves();
        m_window->takeDamage();
        return damaged;
    }
    // A new surface holds nothing yet: the whole window is drawn on it.
    if (fresh) {
        m_window->takeContentMoves();
        m_window->addDamage(m_window->bounds());
    } else {
        applyContentMoves();
    }
    for (const Rect& damage : m_window->takeDamage(m_keepsDrawnPixels)) {
        const Rect r = RectIntersection(RectIntegral(damage), m_window->bounds());
        if (!RectIsEmpty(r)) damaged.push_back(r);
    }
    return damaged;
}

void WindowCompositor::draw(const std::vector<Rect>& rectangles) {
    // The window may have changed its size or scale since its damage was taken.
    if (ensureSurface() && m_context) {
        drawRect(m_window->bounds());
        return;
    }
    if (!m_context) return;
    for (const Rect& r : rectangles) drawRect(r);
}

void WindowCompositor::applyContentMoves() {
    for (const UIWindow::ContentMove& move : m_window->takeContentMoves()) {
        UIView* view = move.view.get();
        // A view gone from the window damaged what it covered as it went.
        if (!view || view->window() != m_window) continue;
        const Rect covered = shownRectInWindow(view->coveredRectInSuperview(), view->superview(), m_window);
        Rect area;
        Transform placement;
        if (!m_keepsDrawnPixels || !movableContentArea(view, m_window, area, placement) ||
            !(placement == move.placement)) {
            m_window->addDamage(covered);
            continue;
        }
        const Point now = view->presentation().bounds.origin;
        const double ox = double(move.originBefore.x) - now.x, oy = double(move.originBefore.y) - now.y;
        const double byX = placement.a * ox + placement.c * oy, byY = placement.b * ox + placement.d * oy;
        // Only whole pixels move: the pixels of the area and of the move.
        double px = 0, py = 0, ax0 = 0, ay0 = 0, ax1 = 0, ay1 = 0;
        if (!isWholePixel(byX * m_scale, px) || !isWholePixel(byY * m_scale, py) ||
            !isWholePixel(RectGetMinX(area) * m_scale, ax0) || !isWholePixel(RectGetMinY(area) * m_scale, ay0) ||
            !isWholePixel(RectGetMaxX(area) * m_scale, ax1) || !isWholePixel(RectGetMaxY(area) * m_scale, ay1) ||
            std::fabs(px) >= ax1 - ax0 || std::fabs(py) >= ay1 - ay0) {
            m_window->addDamage(covered);
            continue;
        }
        if (px == 0 && py == 0) continue;
        const Size by{float(px / m_scale), float(py / m_scale)};
        // Pixels near the area's edges within a shadow's reach were drawn with the shadow cut
        // at the old edge, or are to be drawn with it cut at the new one: drawn again.
        double reach = 0;
        const auto findShadows = [&](const auto& self, const UIView* v) -> void {
            for (const Ref<UIView>& child : v->subviews()) {
                if (child->isHidden() || !(child->presentation().alpha > 0)) continue;
                if (castsShadow(child.get())) {
                    const Rect shadowCovered =
                        shownRectInWindow(child->coveredRectInSuperview(), child->superview(), m_window);
                    const Rect before = RectInset(shadowCovered, -std::fabs(by.width), -std::fabs(by.height));
                    if (RectIntersectsRect(before, area)) {
                        const Transform toWindow = child->transformToScreen();
                        const double size = std::sqrt(std::fabs(toWindow.determinant()));
                        const CALayer& layer = *child->layer();
                        reach = std::max(
                            reach,
                            graphics::ShadowBlurReach(layer.shadowRadius * size * m_scale) / m_scale +
                                (std::fabs(layer.shadowOffset.width) + std::fabs(layer.shadowOffset.height)) * size +
                                2);
                    }
                }
                self(self, child.get());
            }
        };
        findShadows(findShadows, view);
        // What views above the content show over it does not move with it.
        std::vector<Rect> above;
        for (const UIView* below = view; below != m_window && below->superview(); below = below->superview()) {
            const UIView* parent = below->superview();
            const auto& siblings = parent->subviews();
            auto at = std::find_if(siblings.begin(), siblings.end(),
                                   [&](const Ref<UIView>& sibling) { return sibling.get() == below; });
            if (at == siblings.end()) continue;
            for (++at; at != siblings.end(); ++at) {
                if ((*at)->isHidden()) continue;
                const Rect over =
                    RectIntersection(shownRectInWindow((*at)->coveredRectInSuperview(), parent, m_window), area);
                if (!RectIsEmpty(over)) above.push_back(over);
            }
        }
        // The pixels whose move stays within the area.
        const int x0 = int(ax0), y0 = int(ay0), w = int(ax1 - ax0), h = int(ay1 - ay0);
        const int dx = int(px), dy = int(py);
        const int sx = dx > 0 ? x0 : x0 - dx, sy = dy > 0 ? y0 : y0 - dy;
        if (!m_context->backend()->moveBitmapPixels(sx, sy, w - std::abs(dx), h - std::abs(dy), dx, dy)) {
            m_window->addDamage(covered);
            continue;
        }
        m_image = nullptr;
        Rect landed = area;
        landed.origin.x += by.width, landed.origin.y += by.height;
        addAreaOutside(m_window, area, RectInset(RectIntersection(landed, area), reach, reach));
        for (const Rect& over : above) {
            m_window->addDamage(over);
            Rect moved = over;
            moved.origin.x += by.width, moved.origin.y += by.height;
            moved = RectIntersection(moved, area);
            if (!RectIsEmpty(moved)) m_window->addDamage(moved);
        }
        m_lastMoves.push_back({area, by});
    }
}

void WindowCompositor::movePendingDamage(std::vector<Rect>& pending, const std::vector<PixelMove>& moves) {
    for (const PixelMove& move : moves) {
        const size_t count = pending.size();
        for (size_t i = 0; i < count; ++i) {
            Rect r = RectIntersection(pending[i], move.area);
            if (RectIsEmpty(r)) continue;
            r.origin.x += move.by.width, r.origin.y += move.by.height;
            r = RectIntersection(RectIntegral(RectIntersection(r, move.area)), RectIntegral(move.area));
            if (!RectIsEmpty(r)) pending.push_back(r);
        }
    }
}

void WindowCompositor::drawRect(const Rect& r) {
    m_context->saveGState();
    m_context->clipToRect(r);
    // The screen behind the windows is black, where no opaque view paints over all of the region;
    // not under the whole pixels of the largest part one opaque view paints (a slide and the
    // shadow around it), which that view paints over whatever lay there.
    Rect opaque;
    if (!opaqueViewCoversWindowRect(m_window, Transform(), m_window->bounds(), r, opaque)) {
        m_context->setFillColor(graphics::Color::blackColor());
        const double x0 = std::ceil(RectGetMinX(opaque) * m_scale) / m_scale;
        const double y0 = std::ceil(RectGetMinY(opaque) * m_scale) / m_scale;
        const double x1 = std::floor(RectGetMaxX(opaque) * m_scale) / m_scale;
        const double y1 = std::floor(RectGetMaxY(opaque) * m_scale) / m_scale;
        if (RectIsEmpty(opaque) || !(x1 > x0) || !(y1 > y0)) {
            m_context->fillRect(r);
        } else {
            const double rx0 = RectGetMinX(r), rx1 = RectGetMaxX(r), ry0 = RectGetMinY(r), ry1 = RectGetMaxY(r);
            if (y0 > ry0) m_context->fillRect(RectMake(rx0, ry0, rx1 - rx0, y0 - ry0));
            if (y1 < ry1) m_context->fillRect(RectMake(rx0, y1, rx1 - rx0, ry1 - y1));
            if (x0 > rx0) m_context->fillRect(RectMake(rx0, y0, x0 - rx0, y1 - y0));
            if (x1 < rx1) m_context->fillRect(RectMake(x1, y0, rx1 - x1, y1 - y0));
        }
    }
    if (m_keepsDrawnPixels) m_window->drawHierarchyKeepingLayers(m_context.get(), r);
    else m_window->drawHierarchyInContext(m_context.get(), r);
    m_context->restoreGState();
    m_image = nullptr;
}

void WindowCompositor::composeAll() {
    m_window->addDamage(m_window->bounds());
    compose();
}

graphics::Image* WindowCompositor::image() {
    if (!m_context) return nullptr;
    if (!m_image) m_image = m_context->makeImage();
    return m_image.get();
}

Ref<Data> WindowCompositor::pngData() {
    graphics::Image* shown = image();
    if (!shown) return nullptr;
    Ref<Picture> picture = shown->toPicture();
    return picture::EncodePictureAsPNG(picture.get());
}

}  // namespace tsr
