#pragma once
// The values a drawing context works with: affine transforms, colours, gradients and paths.
// Transforms compose like the platform's: a point p maps to (a x + c y + tx, b x + d y + ty), and
// concatenating t1 with t2 applies t1 first.
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"

namespace tsr::graphics {

struct Transform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Transform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Transform scaling(double x, double y) { return {x, 0, 0, y, 0, 0}; }
    static Transform rotation(double radians);

    // This transform first, then other.
    Transform concat(const Transform& other) const;
    Point apply(Point p) const;
    void apply(double& x, double& y) const;
    double determinant() const { return a * d - b * c; }
    bool isFinite() const;
    // Finite with a determinant far enough from 0 that its inverse is finite too.
    bool isInvertible() const;
    // The same but for a move by whole units: what one draws, the other draws on the same grid of
    // pixels, only moved.
    bool movedWholeFrom(const Transform& other) const {
        const double x = tx - other.tx, y = ty - other.ty;
        return a == other.a && b == other.b && c == other.c && d == other.d && x == std::floor(x) && y == std::floor(y);
    }
    bool operator==(const Transform&) const = default;
};

struct Color {
    double red = 0, green = 0, blue = 0, alpha = 1;
    // 2 for a grey colour (grey in red, green and blue alike), 4 for an RGB one: what a colour's
    // component list would hold.
    uint8_t componentCount = 4;

    static Color rgb(double r, double g, double b, double a = 1) { return {r, g, b, a, 4}; }
    static Color grey(double white, double a = 1) { return {white, white, white, a, 2}; }
    static Color blackColor() { return grey(0); }
    static Color grayColor() { return grey(0.5); }
    static Color whiteColor() { return grey(1); }
    static Color clearColor() { return grey(0, 0); }
    bool operator==(const Color&) const = default;
};

struct GradientStop {
    double location = 0;
    Color color;
};

struct Gradient {
    std::vector<GradientStop> stops;
};

enum class FillRule : uint8_t { Winding, EvenOdd };
enum class DrawingMode : uint8_t { Fill, EOFill, Stroke, FillStroke, EOFillStroke };
enum class LineCap : uint8_t { Butt, Round, Square };
enum class LineJoin : uint8_t { Miter, Round, Bevel };

struct PathElement {
    enum class Kind : uint8_t { MoveTo, LineTo, QuadTo, CurveTo, Close };
    Kind kind = Kind::MoveTo;
    // MoveTo and LineTo use p[0]; QuadTo a control point and the end; CurveTo two and the end.
    Point p[3];
};

// A path in its own coordinates. Arcs and ellipses are stored as cubic Béziers, as the platform
// stores them.
class Path {
public:
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void quadTo(double cx, double cy, double x, double y);
    void curveTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
    void close();
    void addRect(const Rect& rect);
    void addEllipseInRect(const Rect& rect);
    // An arc of the circle from startAngle to endAngle (radians, growing from +x towards +y),
    // clockwise as seen with y growing upwards when clockwise is set; a line joins the current
    // point to its start.
    void addArc(double cx, double cy, double radius, double startAngle, double endAngle, bool clockwise);
    // Every element of other, each point mapped by transform.
    void addPath(const Path& other, const Transform& transform);

    bool isEmpty() const { return m_elements.empty(); }
    bool hasCurrentPoint() const { return m_hasCurrent; }
    Point currentPoint() const { return m_current; }
    const std::vector<PathElement>& elements() const { return m_elements; }
    // The smallest rectangle holding every point, control points included; zero when empty.
    Rect boundingBox() const;
    void clear();

private:
    std::vector<PathElement> m_elements;
    Point m_start;
    Point m_current;
    bool m_hasCurrent = false;
};

}  // namespace tsr::graphics
