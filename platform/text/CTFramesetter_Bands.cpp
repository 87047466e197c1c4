// The frame's region across a band, and the room a line needs.
#include "platform/text/CTFramesetter_Layout.h"

#include <cmath>

#include <unicode/uchar.h>

#include "platform/text/FontFace.h"
#include "platform/text/FontNames.h"

namespace tsr {
namespace framesetting {

LayoutRegion::LayoutRegion(const graphics::Path& path, bool evenOdd) : m_evenOdd(evenOdd) {
    if (takeRectangle(path)) return;
    std::vector<Point> polygon;
    // A frame's path is mostly one rectangle: its corners in one allocation, moved, not copied.
    polygon.reserve(path.elements().size() + 1);
    Point current{0, 0}, start{0, 0};
    auto closePolygon = [&] {
        if (polygon.size() >= 2) m_polygons.push_back(std::move(polygon));
        polygon.clear();
    };
    for (const graphics::PathElement& element : path.elements()) {
        switch (element.kind) {
            case graphics::PathElement::Kind::MoveTo:
                closePolygon();
                current = start = element.p[0];
                polygon.push_back(current);
                break;
            case graphics::PathElement::Kind::LineTo:
                current = element.p[0];
                polygon.push_back(current);
                break;
            case graphics::PathElement::Kind::QuadTo:
            case graphics::PathElement::Kind::CurveTo: {
                const bool cubic = element.kind == graphics::PathElement::Kind::CurveTo;
                const Point p0 = current;
                for (int step = 1; step <= 16; ++step) {
                    const double t = step / 16.0, u = 1 - t;
                    Point p;
                    if (cubic) {
                        p.x = float(u * u * u * p0.x + 3 * u * u * t * element.p[0].x + 3 * u * t * t * element.p[1].x +
                                    t * t * t * element.p[2].x);
                        p.y = float(u * u * u * p0.y + 3 * u * u * t * element.p[0].y + 3 * u * t * t * element.p[1].y +
                                    t * t * t * element.p[2].y);
                    } else {
                        p.x = float(u * u * p0.x + 2 * u * t * element.p[0].x + t * t * element.p[1].x);
                        p.y = float(u * u * p0.y + 2 * u * t * element.p[0].y + t * t * element.p[1].y);
                    }
                    polygon.push_back(p);
                }
                current = polygon.back();
                break;
            }
            case graphics::PathElement::Kind::Close:
                closePolygon();
                current = start;
                break;
        }
    }
    closePolygon();
    bool any = false;
    for (const auto& each : m_polygons)
        for (const Point& p : each) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
                m_polygons.clear();
                return;
            }
            if (!any) m_bounds = {p.x, p.y, p.x, p.y};
            any = true;
            m_bounds.minX = std::min(m_bounds.minX, double(p.x));
            m_bounds.maxX = std::max(m_bounds.maxX, double(p.x));
            m_bounds.minY = std::min(m_bounds.minY, double(p.y));
            m_bounds.maxY = std::max(m_bounds.maxY, double(p.y));
        }
    // A lone rectangle, the common frame, needs no crossings.
    if (m_polygons.size() == 1) {
        const auto& p = m_polygons[0];
        size_t corners = p.size();
        if (corners == 5 && p[4].x == p[0].x && p[4].y == p[0].y) corners = 4;
        if (corners == 4) m_isRectangle = axisAlignedCorners(p.data());
    }
}

void LayoutRegion::segments(double bandTop, double bandBottom, std::vector<LayoutInterval>& result) const {
    result.clear();
    if (m_isRectangle) {
        if (bandBottom < m_bounds.minY - 1e-6 || bandTop > m_bounds.maxY + 1e-6) return;
        result.push_back({m_bounds.minX, m_bounds.maxX});
        return;
    }
    const double inset = std::min(1e-3, (bandTop - bandBottom) / 4);
    result = crossingsAt(bandTop - inset);
    for (double y : {(bandTop + bandBottom) / 2, bandBottom + inset}) {
        if (result.empty()) break;
        result = intersected(result, crossingsAt(y));
    }
}

bool LayoutRegion::takeRectangle(const graphics::Path& path) {
    const std::vector<graphics::PathElement>& elements = path.elements();
    size_t count = elements.size();
    if (count > 0 && elements[count - 1].kind == graphics::PathElement::Kind::Close) --count;
    if ((count != 4 && count != 5) || elements[0].kind != graphics::PathElement::Kind::MoveTo) return false;
    Point corners[5];
    for (size_t k = 0; k < count; ++k) {
        if (k > 0 && elements[k].kind != graphics::PathElement::Kind::LineTo) return false;
        corners[k] = elements[k].p[0];
        if (!std::isfinite(corners[k].x) || !std::isfinite(corners[k].y)) return false;
    }
    if (count == 5 && !(corners[4].x == corners[0].x && corners[4].y == corners[0].y)) return false;
    if (!axisAlignedCorners(corners)) return false;
    m_bounds = {corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (size_t k = 1; k < 4; ++k) {
        m_bounds.minX = std::min(m_bounds.minX, double(corners[k].x));
        m_bounds.maxX = std::max(m_bounds.maxX, double(corners[k].x));
        m_bounds.minY = std::min(m_bounds.minY, double(corners[k].y));
        m_bounds.maxY = std::max(m_bounds.maxY, double(corners[k].y));
    }
    m_isRectangle = true;
    return true;
}

std::vector<LayoutInterval> LayoutRegion::crossingsAt(double y) const {
    std::vector<std::pair<double, int>> crossings;
    for (const auto& polygon : m_polygons)
        for (size_t k = 0; k < polygon.size(); ++k) {
            const Point& a = polygon[k];
            const Point& b = polygon[(k + 1) % polygon.size()];
            if ((a.y <= y && b.y > y) || (b.y <= y && a.y > y)) {
                const double x = a.x + (y - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y);
                crossings.push_back({x, b.y > a.y ? 1 : -1});
            }
        }
    std::sort(crossings.begin(), crossings.end());
    std::vector<LayoutInterval> inside;
    int winding = 0;
    for (size_t k = 0; k < crossings.size(); ++k) {
        const bool wasInside = m_evenOdd ? (winding & 1) : winding != 0;
        winding += m_evenOdd ? 1 : crossings[k].second;
        const bool isInside = m_evenOdd ? (winding & 1) : winding != 0;
        if (!wasInside && isInside) inside.push_back({crossings[k].first, crossings[k].first});
        if (wasInside && !isInside && !inside.empty()) inside.back().right = crossings[k].first;
    }
    std::erase_if(inside, [](const LayoutInterval& i) { return !(i.right > i.left); });
    return inside;
}

std::vector<LayoutInterval> LayoutRegion::intersected(const std::vector<LayoutInterval>& a,
                                                      const std::vector<LayoutInterval>& b) {
    std::vector<LayoutInterval> out;
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const double left = std::max(a[i].left, b[j].left), right = std::min(a[i].right, b[j].right);
        if (right > left) out.push_back({left, right});
        if (a[i].right < b[j].right) ++i;
        else ++j;
    }
    return out;
}

// The metrics in the units the documents' other readers lay pages out in, so that a long document's
// lines add up to the pages theirs do: each of the face's ascent, descent and line gap is rounded to
// a sixth of a twip (the reference resolution of 8,640 dots an inch), and the text's height (ascent
// and descent together), its ascent and the gap each to a twip. Unrounded, DejaVu Sans at 12 points
// stood 13.97 points a line where theirs stand 14.00, a page of 50 lines 1.5 points shorter.
LayoutMetrics fontLayoutMetrics(const TextFont* font) {
    if (!font) return {};
    const text::FontFace* face = font->face();
    if (!face || face->unitsPerEm() == 0) {
        const double ascent = font->ascender(), descent = font->descender(), height = font->lineHeight();
        return {ascent, descent, height - ascent - descent, height};
    }
    const double dotsPerUnit = double(font->pointSize()) * 120.0 / face->unitsPerEm();
    const auto dots = [&](int32_t units) { return std::floor(units * dotsPerUnit + 0.5); };
    const auto twips = [](double dots) { return std::floor(dots / 6 + 0.5); };
    const double ascentDots = dots(face->ascender()), descentDots = dots(face->descender());
    const double ascent = CTPointsOfTwips(twips(ascentDots)), text = CTPointsOfTwips(twips(ascentDots + descentDots));
    const double leading = CTPointsOfTwips(twips(dots(face->lineGap())));
    return {ascent, text - ascent, leading, text + leading};
}

namespace {

// The room of the grid's lines a line of the given natural height takes, in twips: as many as
// its text needs, one at least (the documents' other readers count whole twips).
double gridTwips(const CTParagraphStyle* style, double natural) {
    const double pitch = std::round(style->lineGridPitch * 20);
    const double lines = std::max(1.0, std::ceil(std::round(natural * 20) / pitch - 1e-9));
    return lines * pitch;
}

bool onGrid(const CTParagraphStyle* style) { return style && std::round(style->lineGridPitch * 20) >= 1; }

// The line's height under its multiple, before a minimum or maximum. On a line grid a multiple
// above one spaces the grid's lines the line takes, and one below one does not shrink them.
double multipliedHeight(const CTParagraphStyle* style, const LayoutMetrics& metrics) {
    const double natural = metrics.ascent + metrics.descent + metrics.leading;
    const double multiple = style->lineHeightMultiple;
    if (onGrid(style)) {
        const double grid = CTPointsOfTwips(gridTwips(style, natural));
        return multiple > 1 ? grid + CTParagraphStyleMultipleRoom(style, grid) : grid;
    }
    if (!(multiple > 0)) return natural;
    if (multiple > 1) return natural + CTParagraphStyleMultipleRoom(style, std::min(metrics.text, natural));
    return natural * multiple;
}

}  // namespace

const TextFont* lineHeightFont(const LayoutItem& item, const LayoutSpan& span, uint32_t codePoint) {
    const TextFont* run = span.font.get();
    if (!run || item.font.get() == run || !item.font) return item.font.get();
    // A face of the machine's choosing for a name it does not know: the other readers' choice is
    // the machine's too, by the letters' language, and so is the face standing in here.
    if (run->face()->familyName() == text::UnknownFamilyStandIn()) return item.font.get();
    // Wide East Asian letters are set in the run's East Asian face there, which the runs here do
    // not carry: the face drawing them is the nearer height.
    const int width = u_getIntPropertyValue(UChar32(codePoint), UCHAR_EAST_ASIAN_WIDTH);
    if (width == U_EA_WIDE || width == U_EA_FULLWIDTH) return item.font.get();
    return run;
}

LayoutMetrics styledLineMetrics(const CTParagraphStyle* style, const LayoutMetrics& metrics) {
    if (!style || onGrid(style) || !(style->maximumLineHeight > 0) || style->minimumLineHeight != style->maximumLineHeight)
        return metrics;
    const double height = std::floor(style->maximumLineHeight * 20 + 0.5);
    const double ascent = CTPointsOfTwips(std::floor(height * 4 / 5));
    return {ascent, CTPointsOfTwips(height) - ascent, 0, metrics.text};
}

double styledLineHeight(const CTParagraphStyle* style, const LayoutMetrics& metrics) {
    double height = multipliedHeight(style, metrics);
    if (onGrid(style)) return std::max(height, 0.0);
    if (style->minimumLineHeight > 0) height = std::max(height, style->minimumLineHeight);
    if (style->maximumLineHeight > 0) height = std::min(height, style->maximumLineHeight);
    return std::max(height, 0.0);
}

double styledBaselineDrop(const CTParagraphStyle* style, const LayoutMetrics& metrics) {
    const double natural = metrics.ascent + metrics.descent + metrics.leading;
    const double multiple = multipliedHeight(style, metrics);
    if (onGrid(style)) {
        // The text stands in the middle of the grid's lines it takes, cut down to a twip.
        const double grid = gridTwips(style, natural);
        const double above = CTPointsOfTwips(std::floor((grid - std::round(natural * 20)) / 2));
        return above + metrics.leading + metrics.ascent + std::min(0.0, multiple - CTPointsOfTwips(grid));
    }
    return metrics.leading + metrics.ascent + std::min(0.0, multiple - natural) +
           (styledLineHeight(style, metrics) - multiple);
}

double styledGridBandRoom(const CTParagraphStyle* style, const LayoutMetrics& metrics) {
    if (!onGrid(style)) return 0;
    const double natural = metrics.ascent + metrics.descent + metrics.leading;
    const double grid = CTPointsOfTwips(gridTwips(style, natural));
    if (!(style->lineHeightMultiple > 1)) return grid;
    return grid + CTParagraphStyleMultipleRoom(style, std::min(metrics.text, natural));
}

}  // namespace framesetting

}  // namespace tsr
