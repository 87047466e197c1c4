/*
 * Keeps the graphics state and the current path, and turns drawing calls into calls on a backend.
 * Points go through the current transform as they are added, so the path is held in base space and
 * later transform changes do not move it. Saves are kept here and in the backend in step, and a
 * transparency layer sets a floor that restores cannot pass. Painting that casts a shadow is
 * wrapped in a begin and end pair on the backend. A stack for each thread, at the end, says which
 * context is current and which ones make images.
 */
#include "platform/graphics/DrawingContext.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tsr::graphics {

Context::Context(std::unique_ptr<DrawingBackend> backend, const Transform& initialCTM) : m_backend(std::move(backend)) {
    if (initialCTM.isFinite()) m_state.ctm = initialCTM;
    // The backend says whether its picture has edges and fills in the box. Without edges the clip
    // stays unbounded until the first clip narrows it.
    m_state.clipBounded = m_backend->pictureBounds(m_state.clipBox);
}

void Context::setAlpha(double alpha) {
    // A NaN would pass through the clamp unchanged and then differ from any stored alpha, so it is
    // turned away first.
    if (std::isnan(alpha)) return;
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == m_state.alpha) return;
    m_state.alpha = alpha;
    m_backend->setAlpha(alpha);
}

Context::~Context() = default;

void Context::setShadow(Size offset, double blur) { setShadowWithColor(offset, blur, Color::grey(0, 1.0 / 3)); }

void Context::setShadowWithColor(Size offset, double blur, const Color& color) {
    if (!std::isfinite(offset.width) || !std::isfinite(offset.height)) {
        // An offset that is not finite removes the shadow in force instead of keeping the earlier
        // one.
        m_state.shadow = {};
        return;
    }
    // A blur of a million would ask for a kernel far wider than any surface.
    const double radius = std::isnan(blur) || blur < 0 ? 0 : std::min(blur, kMaximumShadowBlur);
    Color shadowColor = color;
    shadowColor.alpha = std::isfinite(color.alpha) ? std::clamp(color.alpha, 0.0, 1.0) : 0;
    m_state.shadow = {offset, radius, shadowColor};
}

// Runs the drawing exactly once, with or without a shadow. Whatever is painted inside one call
// casts a single shadow together, so callers put the parts of one figure into the same call.
template <class Draw>
void Context::shadowed(Draw draw) {
    if (!m_state.shadow.casts()) {
        draw();
        return;
    }
    m_backend->beginShadow(m_state.shadow);
    draw();
    m_backend->endShadow();
}

void Context::saveGState() {
    // The current path is no part of the saved state: points added after a save are still there
    // after the restore.
    m_saved.push_back(m_state);
    m_backend->save();
}

void Context::setBlendMode(BlendMode mode) {
    if (m_state.blend == mode) return;
    m_state.blend = mode;
    m_backend->setBlendMode(mode);
}

void Context::restoreGState() {
    // Cairo puts its context in an error state, and draws nothing more, on a restore it has no
    // save for.
    if (m_saved.empty()) return;
    // Restores inside a transparency layer stop at the depth where it began. If it began with 2
    // saves, a restore at 3 takes one off and a restore at 2 does nothing, so the layer's drawing
    // cannot undo its caller's saves.
    if (!m_layers.empty() && m_saved.size() <= m_layers.back().savedDepth) return;
    // The text matrix lives outside save and restore: the value in force now is carried over into
    // the state that comes back.
    const Transform textMatrix = m_state.textMatrix;
    m_state = std::move(m_saved.back());
    m_state.textMatrix = textMatrix;
    m_saved.pop_back();
    m_backend->restore();
}

void Context::setCTM(const Transform& transform) {
    if (transform.isFinite()) m_state.ctm = transform;
}

// The new transform is applied to a point before the ones already there. After a scale of 2, a
// translation by 10 puts the user's x of 0 at 20. A product that is not finite is refused by
// setCTM, and the old transform stays.
void Context::concatCTM(const Transform& transform) { setCTM(transform.concat(m_state.ctm)); }
void Context::translateCTM(double x, double y) { concatCTM(Transform::translation(x, y)); }
void Context::scaleCTM(double x, double y) { concatCTM(Transform::scaling(x, y)); }
void Context::rotateCTM(double radians) { concatCTM(Transform::rotation(radians)); }

void Context::setLineWidth(double width) {
    if (std::isfinite(width) && width >= 0) m_state.line.width = width;
}

void Context::setMiterLimit(double limit) {
    if (std::isfinite(limit) && limit >= 1) m_state.line.miterLimit = limit;
}

void Context::setLineDash(double phase, const std::vector<double>& lengths) {
    // One bad length drops the whole pattern: {4, -1} clears the dashes, while {4, 0} is kept
    // because one length is above 0.
    bool anyLength = false;
    for (double length : lengths) {
        if (!std::isfinite(length) || length < 0) {
            anyLength = false;
            break;
        }
        if (length > 0) anyLength = true;
    }
    // Cairo fails the context on a dash whose lengths are all 0.
    if (!anyLength || !std::isfinite(phase)) {
        m_state.line.dashes.clear();
        m_state.line.dashPhase = 0;
        return;
    }
    m_state.line.dashes = lengths;
    m_state.line.dashPhase = phase;
}

// --- path ---------------------------------------------------------------------------------------

void Context::beginPath() {
    m_path.clear();
    m_pathIsStrokedOutline = false;
}

namespace {
// A point that is not finite is left out of the path: Cairo fails the context on one, and a
// fill of a path through it has no meaning.
bool pathPointsFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}
}  // namespace

void Context::moveToPoint(double x, double y) {
    if (!pathPointsFinite({x, y})) return;
    m_state.ctm.apply(x, y);
    m_path.moveTo(x, y);
}

void Context::addLineToPoint(double x, double y) {
    if (!pathPointsFinite({x, y})) return;
    m_state.ctm.apply(x, y);
    m_path.lineTo(x, y);
}

void Context::addQuadCurveToPoint(double cx, double cy, double x, double y) {
    if (!pathPointsFinite({cx, cy, x, y})) return;
    m_state.ctm.apply(cx, cy);
    m_state.ctm.apply(x, y);
    m_path.quadTo(cx, cy, x, y);
}

void Context::addCurveToPoint(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    if (!pathPointsFinite({c1x, c1y, c2x, c2y, x, y})) return;
    m_state.ctm.apply(c1x, c1y);
    m_state.ctm.apply(c2x, c2y);
    m_state.ctm.apply(x, y);
    m_path.curveTo(c1x, c1y, c2x, c2y, x, y);
}

void Context::addArc(double cx, double cy, double radius, double startAngle, double endAngle, bool clockwise) {
    if (!pathPointsFinite({cx, cy, radius, startAngle, endAngle})) return;
    Path arc;
    // With a path under way, a straight line leads to the arc's first point. The start is worked
    // out in user space and then transformed like any other point.
    if (m_path.hasCurrentPoint()) {
        // The arc's first segment joins the current point, which the CTM has already placed.
        const Point start{float(cx + radius * std::cos(startAngle)), float(cy + radius * std::sin(startAngle))};
        const Point base = m_state.ctm.apply(start);
        m_path.lineTo(base.x, base.y);
    }
    arc.addArc(cx, cy, radius, startAngle, endAngle, clockwise);
    // The arc's own move becomes a line when the path goes on from a current point.
    const bool continues = m_path.hasCurrentPoint();
    // The arc is built in user space and its control points are transformed afterwards, so under
    // an uneven scale the circle comes out as the right ellipse.
    for (const PathElement& e : arc.elements()) {
        if (continues && e.kind == PathElement::Kind::MoveTo) continue;
        Point p[3] = {m_state.ctm.apply(e.p[0]), m_state.ctm.apply(e.p[1]), m_state.ctm.apply(e.p[2])};
        if (e.kind == PathElement::Kind::MoveTo) m_path.moveTo(p[0].x, p[0].y);
        else if (e.kind == PathElement::Kind::CurveTo) m_path.curveTo(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
    }
}

void Context::addRect(const Rect& rect) {
    if (!pathPointsFinite({rect.origin.x, rect.origin.y, rect.size.width, rect.size.height})) return;
    Path path;
    path.addRect(rect);
    addPath(path);
}

void Context::addEllipseInRect(const Rect& rect) {
    if (!pathPointsFinite({rect.origin.x, rect.origin.y, rect.size.width, rect.size.height})) return;
    Path path;
    path.addEllipseInRect(rect);
    addPath(path);
}

void Context::closePath() { m_path.close(); }

void Context::addPath(const Path& path) { m_path.addPath(path, m_state.ctm); }

Point Context::getPathCurrentPoint() const {
    // Without a current point, or with a transform that cannot be undone, the answer is a default
    // Point.
    if (!m_path.hasCurrentPoint() || !m_state.ctm.isInvertible()) return {};
    const Transform& t = m_state.ctm;
    const double det = t.determinant();
    const Point p = m_path.currentPoint();
    const double x = p.x - t.tx, y = p.y - t.ty;
    // The inverse of the transform, written out. With a scale of 2 and a shift of 10 in x, a base
    // x of 30 gives (30 - 10) * 2 / 4 = 10.
    return {float((t.d * x - t.c * y) / det), float((-t.b * x + t.a * y) / det)};
}

// --- painting -----------------------------------------------------------------------------------

void Context::paint(DrawingMode mode) {
    const bool fills = mode != DrawingMode::Stroke;
    const bool strokes =
        mode == DrawingMode::Stroke || mode == DrawingMode::FillStroke || mode == DrawingMode::EOFillStroke;
    const FillRule rule =
        mode == DrawingMode::EOFill || mode == DrawingMode::EOFillStroke ? FillRule::EvenOdd : FillRule::Winding;
    // Here the path is still the centre line, so it is stroked with the line and transform kept by
    // replacePathWithStrokedPath, but in the fill colour. A mode that only strokes paints nothing.
    if (m_pathIsStrokedOutline) {
        // The outline's inside is what its stroke paints; its own stroke is not drawn apart.
        if (fills && m_outlineCTM.isInvertible())
            shadowed(
                [&] { m_backend->stroke(m_path, m_outlineCTM, m_outlineLine, m_state.fillColor, m_state.antialias); });
        return;
    }
    // A stroke's pen is the line width in user space: a singular transform leaves no pen.
    const bool stroked = strokes && m_state.ctm.isInvertible();
    // A singular transform stops the stroke alone. The fill still goes ahead, since the path is
    // already in base space.
    if (!fills && !stroked) return;
    // The fill and its stroke cast one shadow, as one drawing.
    shadowed([&] {
        // The fill goes first, so the inner half of the stroke lies over it.
        if (fills) m_backend->fill(m_path, rule, m_state.fillColor, m_state.antialias);
        if (stroked) m_backend->stroke(m_path, m_state.ctm, m_state.line, m_state.strokeColor, m_state.antialias);
    });
}

void Context::drawPath(DrawingMode mode) {
    if (!m_path.isEmpty()) paint(mode);
    // The path is used up by painting, even when it was empty or the mode painted nothing.
    beginPath();
}

// A rectangle painted on its own: the current path is kept for what the caller does next.
void Context::paintRect(const Rect& rect, DrawingMode mode) {
    Path saved = std::move(m_path);
    // beginPath clears the outline mark along with the path, so both are put aside and put back.
    // The kept outline line and transform are not touched in between.
    const bool outline = m_pathIsStrokedOutline;
    beginPath();
    addRect(rect);
    paint(mode);
    m_path = std::move(saved);
    m_pathIsStrokedOutline = outline;
}

void Context::fillRect(const Rect& rect) { paintRect(rect, DrawingMode::Fill); }
void Context::strokeRect(const Rect& rect) { paintRect(rect, DrawingMode::Stroke); }

void Context::replacePathWithStrokedPath() {
    // No outline is computed: the path stays as it is, marked, with a copy of the line style and
    // transform of this moment. Later changes to the line width do not alter it, and a second call
    // does nothing until a new path begins.
    if (m_path.isEmpty() || m_pathIsStrokedOutline) return;
    m_pathIsStrokedOutline = true;
    m_outlineLine = m_state.line;
    m_outlineCTM = m_state.ctm;
}

void Context::narrowClip(const Rect& baseBox) {
    if (!m_state.clipBounded) {
        m_state.clipBox = baseBox;
        m_state.clipBounded = true;
        return;
    }
    // The box only shrinks here. {0,0,100,100} met by {80,50,60,20} leaves {80,50,20,20}; boxes
    // that do not meet leave a size of 0. It is the box around the clip paths, so it can be larger
    // than the clip itself.
    const Rect& a = m_state.clipBox;
    const double x0 = std::max(a.origin.x, baseBox.origin.x), y0 = std::max(a.origin.y, baseBox.origin.y);
    const double x1 = std::min(a.origin.x + a.size.width, baseBox.origin.x + baseBox.size.width);
    const double y1 = std::min(a.origin.y + a.size.height, baseBox.origin.y + baseBox.size.height);
    m_state.clipBox = {{float(x0), float(y0)}, {float(std::max(0.0, x1 - x0)), float(std::max(0.0, y1 - y0))}};
}

void Context::clip() {
    if (!m_pathIsStrokedOutline) {
        m_backend->clip(m_path, FillRule::Winding, m_state.antialias);
        narrowClip(m_path.boundingBox());
    }
    // As with painting, clipping uses up the path, including a stroked outline that left the clip
    // as it was.
    beginPath();
}

void Context::eoClip() {
    if (!m_pathIsStrokedOutline) {
        m_backend->clip(m_path, FillRule::EvenOdd, m_state.antialias);
        narrowClip(m_path.boundingBox());
    }
    beginPath();
}

void Context::clipToRect(const Rect& rect) {
    if (!pathPointsFinite({rect.origin.x, rect.origin.y, rect.size.width, rect.size.height})) return;
    // The rectangle gets paths of its own, so the path the caller is building is left alone.
    Path path;
    path.addRect(rect);
    Path base;
    base.addPath(path, m_state.ctm);
    m_backend->clip(base, FillRule::Winding, m_state.antialias);
    narrowClip(base.boundingBox());
}

void Context::clipToMask(const Rect& rect, const Image& mask) {
    if (!pathPointsFinite({rect.origin.x, rect.origin.y, rect.size.width, rect.size.height})) return;
    Transform toBase;
    // A mask that cannot be placed, being empty or having no area to go to, leaves the clip as it
    // was.
    if (!imageToBase(rect, mask, toBase)) return;
    m_backend->clipToMask(mask, toBase, m_state.interpolation != InterpolationQuality::None, m_state.antialias);
    Path outline;
    outline.addRect(rect);
    Path base;
    base.addPath(outline, m_state.ctm);
    narrowClip(base.boundingBox());
}

Rect Context::getClipBoundingBox() const {
    constexpr float kUnbounded = std::numeric_limits<float>::infinity();
    // Infinite sizes mean that no useful box is known. Callers have to test for them before they
    // compute with the result, as the tiled layer does.
    if (!m_state.clipBounded || !m_state.ctm.isInvertible())
        return {{-kUnbounded, -kUnbounded}, {kUnbounded, kUnbounded}};
    // The base box's corners taken back to user space, and the box around them.
    const Transform& t = m_state.ctm;
    const double det = t.determinant();
    const Rect& b = m_state.clipBox;
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    // Bit 0 of the counter picks the far side in x and bit 1 the far side in y, which gives the
    // four corners. Under a scale of 2, a base box of 100 by 50 comes back as 50 by 25; under a
    // rotation the box grows to hold the turned corners.
    for (int corner = 0; corner < 4; ++corner) {
        const double bx = b.origin.x + (corner & 1 ? b.size.width : 0) - t.tx;
        const double by = b.origin.y + (corner & 2 ? b.size.height : 0) - t.ty;
        const double ux = (t.d * bx - t.c * by) / det, uy = (-t.b * bx + t.a * by) / det;
        x0 = std::min(x0, ux), y0 = std::min(y0, uy), x1 = std::max(x1, ux), y1 = std::max(y1, uy);
    }
    return {{float(x0), float(y0)}, {float(x1 - x0), float(y1 - y0)}};
}

void Context::beginTransparencyLayer() {
    // The state is kept as it was before the alpha, mode and shadow are reset, and the save depth
    // becomes the floor for restores until the layer ends.
    m_layers.push_back({m_state, m_saved.size()});
    if (m_state.shadow.casts()) m_backend->beginShadow(m_state.shadow);
    m_backend->beginTransparencyLayer(m_state.alpha, m_state.blend);
    // Inside the layer, drawing is plain: the layer as a whole takes the alpha, mode and shadow.
    m_state.alpha = 1;
    m_state.blend = BlendMode::Normal;
    m_state.shadow = {};
}

void Context::endTransparencyLayer() {
    if (m_layers.empty()) return;
    while (m_saved.size() > m_layers.back().savedDepth) restoreGState();
    // Saves left open within the layer have been undone by now. The layer ends before the shadow
    // that was begun around it, the reverse of the order at the start.
    m_backend->endTransparencyLayer();
    if (m_layers.back().state.shadow.casts()) m_backend->endShadow();
    const Transform textMatrix = m_state.textMatrix;
    // Transform, colours and clip box go back to what they were when the layer began; the text
    // matrix is carried over, as in restoreGState.
    m_state = std::move(m_layers.back().state);
    m_state.textMatrix = textMatrix;
    m_layers.pop_back();
}

// The box in base space around a rectangle in user space.
static Rect baseBoxOfUserRect(const Rect& rect, const Transform& ctm) {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    // Taking the least and greatest of the transformed corners also copes with negative sizes,
    // flips and rotations.
    for (int corner = 0; corner < 4; ++corner) {
        double x = rect.origin.x + (corner & 1 ? rect.size.width : 0);
        double y = rect.origin.y + (corner & 2 ? rect.size.height : 0);
        ctm.apply(x, y);
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    return {{float(x0), float(y0)}, {float(x1 - x0), float(y1 - y0)}};
}

// With a shadow or another blend mode the extent is not clipped, since pixels outside it may
// change. The clip goes to the backend alone, so getClipBoundingBox does not report it.
void Context::beginTransparencyLayerWithin(const Rect& extent) {
    // Outside the extent the picture stays clear, and a clear picture composited in the mode
    // Normal leaves what lies below as it was: the clip changes no pixel.
    if (!m_state.shadow.casts() && m_state.blend == BlendMode::Normal)
        m_backend->clipToPixelsAround(baseBoxOfUserRect(extent, m_state.ctm));
    beginTransparencyLayer();
}

Ref<ShadowedDrawing> Context::makeShadowedDrawing(const Rect& extent, const Rect& baseClip,
                                                  const std::function<void(Context*)>& draw, const Rect* opaqueRect) {
    // Null tells the caller that no kept drawing could be made. The test matches the one in
    // drawShadowedDrawing, so both refuse under the same transforms and modes.
    if (!m_state.ctm.isInvertible() || m_state.blend != BlendMode::Normal) return nullptr;
    Path base;
    if (opaqueRect) {
        if (!opaqueRectCastsPlainly(*opaqueRect)) return nullptr;
        Path path;
        path.addRect(*opaqueRect);
        base.addPath(path, m_state.ctm);
    }
    return m_backend->makeShadowedDrawing(m_state, baseBoxOfUserRect(extent, m_state.ctm), baseClip, draw,
                                          opaqueRect ? &base : nullptr);
}

bool Context::opaqueRectCastsPlainly(const Rect& rect) const {
    const Transform& t = m_state.ctm;
    // With b and c at 0 the rectangle keeps its sides along the axes of base space. A full alpha,
    // the mode Normal and antialiasing leave the shadow as the rectangle's own, with nothing else
    // to mix in.
    return m_state.shadow.casts() && m_state.alpha >= 1 && m_state.blend == BlendMode::Normal && m_state.antialias &&
           t.b == 0 && t.c == 0 && t.isInvertible() &&
           pathPointsFinite({rect.origin.x, rect.origin.y, rect.size.width, rect.size.height});
}

bool Context::drawShadowOfOpaqueRect(const Rect& rect) {
    if (!opaqueRectCastsPlainly(rect)) return false;
    // The rectangle as addRect puts it in base space, the points Cairo would fill.
    Path path;
    path.addRect(rect);
    Path base;
    base.addPath(path, m_state.ctm);
    return m_backend->drawOpaqueRectShadow(m_state.shadow, base);
}

bool Context::drawShadowedDrawing(const ShadowedDrawing& kept, const Rect& extent, const Rect& baseClip) {
    if (!m_state.ctm.isInvertible() || m_state.blend != BlendMode::Normal) return false;
    return m_backend->drawShadowedDrawing(kept, m_state, baseBoxOfUserRect(extent, m_state.ctm), baseClip);
}

bool Context::imageToBase(const Rect& rect, const Image& image, Transform& toBase) const {
    // The mapping shared by images, masks and tiles. A 100 by 50 pixel image in the rectangle
    // {10,20,200,100} is scaled by 2 and flipped: its first row starts at y 120 and its last ends
    // at y 20. A rectangle without area gives a transform that cannot be undone, and the answer is
    // false.
    if (image.width() == 0 || image.height() == 0) return false;
    // Image pixels to user space: the first row at the rectangle's larger y.
    const Transform toUser{
        rect.size.width / image.width(),         0, 0, -double(rect.size.height) / image.height(), rect.origin.x,
        double(rect.origin.y) + rect.size.height};
    toBase = toUser.concat(m_state.ctm);
    return toBase.isInvertible();
}

void Context::drawImage(const Rect& rect, const Image& image) {
    Transform toBase;
    if (!imageToBase(rect, image, toBase)) return;
    const bool smooth = m_state.interpolation != InterpolationQuality::None;
    const bool antialias = m_state.antialias;
    // A mask has no colours of its own and is painted in the fill colour.
    if (image.isMask())
        shadowed([&] { m_backend->drawImageMask(image, toBase, smooth, m_state.fillColor, false, antialias); });
    else shadowed([&] { m_backend->drawImage(image, toBase, smooth, antialias); });
}

bool Context::drawWithCairo(const std::function<void(void* cairo)>& draw) {
    // This drawing does not go through shadowed, so a shadow in the state is not begun for it.
    // False means that the function was not handed on.
    if (!draw || !m_state.ctm.isInvertible()) return false;
    return m_backend->drawWithCairo(m_state.ctm, draw);
}

void Context::drawTiledImage(const Rect& rect, const Image& image) {
    if (!pathPointsFinite({rect.origin.x, rect.origin.y, rect.size.width, rect.size.height})) return;
    Transform toBase;
    if (!imageToBase(rect, image, toBase)) return;
    const bool smooth = m_state.interpolation != InterpolationQuality::None;
    const bool antialias = m_state.antialias;
    if (image.isMask())
        shadowed([&] { m_backend->drawImageMask(image, toBase, smooth, m_state.fillColor, true, antialias); });
    else shadowed([&] { m_backend->drawTiledImage(image, toBase, smooth, antialias); });
}

void Context::drawLinearGradient(const Gradient& gradient, Point start, Point end, bool extendStart, bool extendEnd) {
    if (gradient.stops.empty() || !m_state.ctm.isInvertible()) return;
    if (!std::isfinite(start.x) || !std::isfinite(start.y) || !std::isfinite(end.x) || !std::isfinite(end.y)) return;
    // Unlike path points, the gradient's points are still in user space, so the transform goes
    // along with them.
    shadowed([&] {
        m_backend->drawLinearGradient(gradient, start, end, m_state.ctm, extendStart, extendEnd, m_state.antialias);
    });
}

void Context::fillPathWithLinearGradient(const Gradient& gradient, Point start, Point end, bool extendStart,
                                         bool extendEnd) {
    const bool drawable = !m_path.isEmpty() && !gradient.stops.empty() && m_state.ctm.isInvertible() &&
                          std::isfinite(start.x) && std::isfinite(start.y) && std::isfinite(end.x) &&
                          std::isfinite(end.y);
    if (m_pathIsStrokedOutline) {
        // A stroked outline is no clip: the gradient covers what the clip in force lets through.
        saveGState();
        // For a stroked outline clip() adds no clip and just empties the path; the gradient call
        // that follows makes its own checks.
        clip();
        drawLinearGradient(gradient, start, end, extendStart, extendEnd);
        restoreGState();
        return;
    }
    if (drawable)
        shadowed([&] {
            m_backend->fillWithLinearGradient(m_path, FillRule::Winding, gradient, start, end, m_state.ctm, extendStart,
                                              extendEnd, m_state.antialias);
        });
    // The path is used up even when the gradient could not be drawn, as with any other painting of
    // a path.
    beginPath();
}

void Context::drawRadialGradient(const Gradient& gradient, Point startCenter, double startRadius, Point endCenter,
                                 double endRadius, bool extendStart, bool extendEnd) {
    if (gradient.stops.empty() || !m_state.ctm.isInvertible()) return;
    if (!pathPointsFinite({startCenter.x, startCenter.y, startRadius, endCenter.x, endCenter.y, endRadius})) return;
    // A negative radius has no circle; Cairo fails the pattern on one.
    if (startRadius < 0 || endRadius < 0) return;
    shadowed([&] {
        m_backend->drawRadialGradient(gradient, startCenter, startRadius, endCenter, endRadius, m_state.ctm,
                                      extendStart, extendEnd);
    });
}

bool Context::beginPage(const Rect& mediaBox) {
    if (!pathPointsFinite({mediaBox.origin.x, mediaBox.origin.y, mediaBox.size.width, mediaBox.size.height}))
        return false;
    if (!(mediaBox.size.width > 0) || !(mediaBox.size.height > 0)) return false;
    // Everything that can refuse the page comes before the first change, so after a false answer
    // this context's state, path and saves are as they were.
    if (!m_backend->beginPage(mediaBox.size.width, mediaBox.size.height)) return false;
    // A page starts afresh: saves, layers, path and state do not carry over from the one before.
    m_saved.clear();
    m_layers.clear();
    beginPath();
    m_state = GraphicsState{};
    // The translation comes first and takes the media box's own origin to 0,0, so a box that
    // starts elsewhere still lands on the page; the flip by the page height follows.
    m_state.ctm =
        Transform::translation(-mediaBox.origin.x, -mediaBox.origin.y).concat(FlippedTransform(mediaBox.size.height));
    // The new state has lost the clip box, so the backend is asked again, now for this page.
    m_state.clipBounded = m_backend->pictureBounds(m_state.clipBox);
    return true;
}

// A gradient fill put together from the backend's other calls: the path becomes a clip and the
// gradient is drawn through it. The save and restore keep that clip from lasting beyond the fill.
void DrawingBackend::fillWithLinearGradient(const Path& path, FillRule rule, const Gradient& gradient, Point start,
                                            Point end, const Transform& ctm, bool extendStart, bool extendEnd,
                                            bool antialias) {
    save();
    clip(path, rule, antialias);
    drawLinearGradient(gradient, start, end, ctm, extendStart, extendEnd, antialias);
    restore();
}

void Context::setTextMatrix(const Transform& matrix) {
    if (matrix.isFinite()) m_state.textMatrix = matrix;
}

void Context::setTextPosition(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    // Moves the origin of the text alone; a scale or rotation set by setTextMatrix stays.
    m_state.textMatrix.tx = x;
    m_state.textMatrix.ty = y;
}

void Context::showGlyphRun(const GlyphRun& run) { showGlyphRunUnder(run, m_state.ctm); }

void Context::showGlyphRun(const GlyphRun& run, const Transform& placement) {
    if (!placement.isFinite()) return;
    // A glyph goes through the text matrix, then the placement, then the current transform. The
    // placement holds for this run and changes nothing in the state.
    showGlyphRunUnder(run, placement.concat(m_state.ctm));
}

void Context::showGlyphRunUnder(const GlyphRun& run, const Transform& ctm) {
    // Written as a negated comparison so that a NaN size is turned away along with 0 and negative
    // ones.
    if (run.glyphs.empty() || !run.face || !(run.pointSize > 0) || !std::isfinite(run.pointSize)) return;
    if (!ctm.isInvertible()) return;
    const Transform glyphsToBase = m_state.textMatrix.concat(ctm);
    if (!glyphsToBase.isInvertible()) return;
    shadowed([&] { m_backend->drawGlyphs(run, glyphsToBase, m_state.fillColor, m_state.antialias); });
}

// --- the current-context stack -------------------------------------------------------------------

namespace {

// The counted reference keeps a context alive while it is on the stack, and isImageContext tells
// contexts begun here for an image from those merely pushed.
struct ContextStackEntry {
    Ref<Context> context;
    bool isImageContext = false;
    bool opaque = false;
    double scale = 1;
};

std::vector<ContextStackEntry>& contextStack() {
    // Each thread has its own stack, so a context pushed on one thread is not current on another.
    thread_local std::vector<ContextStackEntry> stack;
    return stack;
}

}  // namespace

// A pushed context is not marked as an image context, so while it is on top no image can be taken
// and EndImageContext leaves the stack alone. Pushing null makes GetCurrentContext answer null
// until it is popped.
void PushContext(Context* context) { contextStack().push_back({Ref<Context>(context), false}); }

void PopContext() {
    if (!contextStack().empty()) contextStack().pop_back();
}

Context* GetCurrentContext() { return contextStack().empty() ? nullptr : contextStack().back().context.get(); }

bool BeginImageContext(Size size) {
    // The negated comparisons turn away NaN too. They also come before the conversion to whole
    // pixels, which drops a fraction: a width of 10.7 makes 10 pixels.
    if (!(size.width >= 1) || !(size.height >= 1) || !(size.width <= kMaximumImageSide) ||
        !(size.height <= kMaximumImageSide))
        return false;
    Ref<Context> context = CreateBitmapContext(uint32_t(size.width), uint32_t(size.height));
    if (!context) return false;
    contextStack().push_back({std::move(context), true});
    return true;
}

bool BeginImageContextWithOptions(Size size, bool opaque, double scale) {
    if (scale == 0) scale = 1;
    if (!std::isfinite(scale) || !(scale > 0)) return false;
    // Part pixels are dropped after scaling: 10.5 points at a scale of 2 make 21 pixels, 10.3
    // points make 20.
    const double width = std::floor(double(size.width) * scale), height = std::floor(double(size.height) * scale);
    if (!(width >= 1) || !(height >= 1) || !(width <= kMaximumImageSide) || !(height <= kMaximumImageSide))
        return false;
    Ref<Context> context = CreateBitmapContext(uint32_t(width), uint32_t(height));
    if (!context) return false;
    // A point is scale pixels, the origin at the top-left corner as at a scale of 1.
    context->setCTM(Transform::scaling(scale, -scale).concat(Transform::translation(0, height)));
    contextStack().push_back({std::move(context), true, opaque, scale});
    return true;
}

double GetCurrentImageContextScale() {
    if (contextStack().empty() || !contextStack().back().isImageContext) return 1;
    return contextStack().back().scale;
}

// Taking the image does not end the context: drawing can go on, and EndImageContext is still
// needed to take it off the stack.
Ref<Image> GetImageFromCurrentImageContext() {
    if (contextStack().empty() || !contextStack().back().isImageContext) return nullptr;
    Ref<Image> image = contextStack().back().context->makeImage();
    // Without alpha, what was drawn shows as it would over black.
    if (image && contextStack().back().opaque)
        return Image::create(image->width(), image->height(), ImageFormat::RGB24, image->bytesPerRow(), image->bytes(),
                             size_t(image->bytesPerRow()) * image->height());
    return image;
}

void EndImageContext() {
    // Ends the image context only when it is on top; one pushed over it has to be popped first.
    if (!contextStack().empty() && contextStack().back().isImageContext) contextStack().pop_back();
}

}  // namespace tsr::graphics
