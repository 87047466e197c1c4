// The presets of the DrawingML vocabulary that have no OfficeArt shape type number. They are found
// by their exact name, before the shape type lookup (which ignores case) is tried, so "Star4" is
// not one of them.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "engine/drawing/geometry/GeometryConstants.h"
#include "engine/drawing/geometry/TessaryComplexShape.h"

namespace tsr {

namespace {

// Coordinates are fractions of the shape's box, with y growing downwards. Angles are in radians
// and therefore turn clockwise on screen: 0 points right, a quarter turn down, a half turn left
// and three quarters up.
constexpr double kMlPi = kGeometryHalfTurn;

// What a DrawingML-only outline reads: x1 to x3 are the first three points held to their limits, 0
// for a missing point; the whole list goes to the shared builders.
struct DrawingMLPresetInput {
    // The members are filled by position in drawDrawingMLOnlyPreset, so x1, x2 and x3 must stay in
    // this order. Everything here is borrowed for the length of one draw call.
    TessaryPathList& paths;
    TessaryPath* path;
    const TessaryAdjusmentPointList& points;
    double x1, x2, x3;
};

void mlMove(TessaryPath* path, double x, double y) { path->MoveToPoint(x, y); }
void mlLine(TessaryPath* path, double x, double y) { path->LineToPoint(x, y); }
// The arc goes on from the current point, and stAng says where on the ellipse that point lies, so
// the centre follows from both. From (1 - t, 0) with radius t and a start of three quarters of a
// turn, the centre is (1 - t, t) and a quarter sweep ends at (1, t). Change the preceding move or
// line and the start angle together.
void mlArc(TessaryPath* path, double wR, double hR, double stAng, double swAng, bool dir = false) {
    presetArcTo(path, wR, hR, stAng, swAng, false, dir);
}

struct MlStroke {
    double fromX, fromY, toX, toY;
};

// Open strokes, each a move and a line, with one close after the last: the chart marks enclose no
// area.
void drawMlStrokes(TessaryPath* path, std::initializer_list<MlStroke> strokes) {
    for (const MlStroke& s : strokes) {
        mlMove(path, s.fromX, s.fromY);
        mlLine(path, s.toX, s.toY);
    }
    path->Close();
}

void drawMlChartPlus(DrawingMLPresetInput& in) { drawMlStrokes(in.path, {{0.5, 0, 0.5, 1}, {0, 0.5, 1, 0.5}}); }
void drawMlChartStar(DrawingMLPresetInput& in) {
    drawMlStrokes(in.path, {{0.5, 0, 0.5, 1}, {0, 0, 1, 1}, {1, 0, 0, 1}});
}
void drawMlChartX(DrawingMLPresetInput& in) { drawMlStrokes(in.path, {{0, 0, 1, 1}, {1, 0, 0, 1}}); }

// x1 and x2 are angles on the circle that fills the box. The move has to land on the circle at x1,
// because the arc is laid from there; the close then draws the straight edge back from x2.
void drawMlChord(DrawingMLPresetInput& in) {
    mlMove(in.path, 0.5 + 0.5 * std::cos(in.x1), 0.5 + 0.5 * std::sin(in.x1));
    mlArc(in.path, 0.5, 0.5, in.x1, in.x2 - in.x1, true);
    in.path->Close();
}

void drawMlCloud(DrawingMLPresetInput&) {}

// An L with its upright on the left: x1 is the width of the upright and x2 the height cut away to
// its right. With both at 0.5 the inner corner is the box centre.
void drawMlCorner(DrawingMLPresetInput& in) {
    mlMove(in.path, 0, 0);
    mlLine(in.path, in.x1, 0);
    mlLine(in.path, in.x1, in.x2);
    mlLine(in.path, 1, in.x2);
    mlLine(in.path, 1, 1);
    mlLine(in.path, 0, 1);
    in.path->Close();
}

void drawMlCornerTabs(DrawingMLPresetInput& in) {
    const double t = in.x1;
    // Each tab runs out along one edge and back along the other, so it covers no area; the last is
    // left open.
    mlMove(in.path, 0, t);
    mlLine(in.path, 0, 0);
    mlLine(in.path, t, 0);
    mlLine(in.path, 0, 0);
    mlMove(in.path, 0, 1 - t);
    mlLine(in.path, 0, 1);
    mlLine(in.path, t, 1);
    mlLine(in.path, 0, 1);
    mlMove(in.path, 1 - t, 1);
    mlLine(in.path, 1, 1);
    mlLine(in.path, 1, 1 - t);
    mlLine(in.path, 1, 1);
    mlMove(in.path, 1, t);
    mlLine(in.path, 1, 0);
    mlLine(in.path, 1 - t, 0);
    mlLine(in.path, 1, 0);
}

void drawMlDecagon(DrawingMLPresetInput& in) { TessaryComplexShape::SetupPathPoints_Polygon(in.paths, in.path, 10); }
// With twelve corners one falls exactly at a quarter turn, the bottom of the box, so the polygon
// builder's vertical factor stays at 0.5. Ten or seven corners miss that spot and get a factor
// slightly above 0.5, which brings their lowest corners down close to the bottom edge.
void drawMlDodecagon(DrawingMLPresetInput& in) { TessaryComplexShape::SetupPathPoints_Polygon(in.paths, in.path, 12); }
void drawMlHeptagon(DrawingMLPresetInput& in) { TessaryComplexShape::SetupPathPoints_Polygon(in.paths, in.path, 7); }

// A band between the parallel lines x + y = 0.5 and x + y = 1; the points take no part.
void drawMlDiagStripe(DrawingMLPresetInput& in) {
    mlMove(in.path, 0.5, 0);
    mlLine(in.path, 1, 0);
    mlLine(in.path, 0, 1);
    mlLine(in.path, 0, 0.5);
    in.path->Close();
}

void drawMlFunnel(DrawingMLPresetInput& in) {
    TessaryComplexShape::SetupPathPoints_Funnel(in.paths, in.path, in.points);
}
// SetupPathPoints_GearX leaves its point list unnamed and unread, so the count given here alone
// sets the outline: six teeth stand 60 degrees apart, nine stand 40.
void drawMlGear6(DrawingMLPresetInput& in) {
    TessaryComplexShape::SetupPathPoints_GearX(in.paths, in.path, in.points, 6);
}
void drawMlGear9(DrawingMLPresetInput& in) {
    TessaryComplexShape::SetupPathPoints_GearX(in.paths, in.path, in.points, 9);
}

void drawMlHalfFrame(DrawingMLPresetInput& in) {
    mlMove(in.path, 0, 0);
    mlLine(in.path, 1, 0);
    mlLine(in.path, 1 - in.x2, in.x2);
    mlLine(in.path, in.x1, in.x2);
    mlLine(in.path, in.x1, 1 - in.x1);
    mlLine(in.path, 0, 1);
    in.path->Close();
}

void drawMlLeftCircularArrow(DrawingMLPresetInput& in) {
    mlMove(in.path, 0, 0);
    in.path->Close();
}

void drawMlLeftRightCircularArrow(DrawingMLPresetInput& in) {
    TessaryComplexShape::SetupPathPoints_LeftRightCircularArrow(in.paths, in.path, in.points);
}

void drawMlLeftRightRibbon(DrawingMLPresetInput& in) {
    TessaryComplexShape::SetupPathPoints_LeftRightRibbon(in.paths, in.path, in.points);
}

// A bar across the whole width between two heights, closed.
void drawMlBar(TessaryPath* path, double top, double bottom) {
    mlMove(path, 0, top);
    mlLine(path, 1, top);
    mlLine(path, 1, bottom);
    mlLine(path, 0, bottom);
    path->Close();
}

// A whole circle of radius r whose leftmost point is (left, y).
void drawMlDot(TessaryPath* path, double left, double y, double r) {
    // Two half turns, the first over the top to the rightmost point, the second underneath and
    // back. The second starts at angle 0 because that is where the first one ends.
    mlMove(path, left, y);
    mlArc(path, r, r, kMlPi, kMlPi);
    mlArc(path, r, r, 0, kMlPi);
}

void drawMlMathDivide(DrawingMLPresetInput& in) {
    // t is half the bar's thickness. The upper limit is applied after the floor of zero and so
    // wins over it: x1 = 0.2, x2 = 0.1 and x3 = 0.3 give t = 0.1, since 0.3 - 2 * 0.1 is the
    // smaller.
    const double t = std::min(std::max(in.x1, 0.0), in.x3 - 2 * in.x2);
    // With the default points this radius is negative; the dots are then drawn as nothing.
    const double r = std::min(std::max(in.x2, 0.0), 0.5 - t - (1 - in.x3));
    const double q = std::max(in.x3, t + 2 * r);
    const double qd = std::min(q, 0.5);
    drawMlDot(in.path, 0.5 - r, 0.5 - qd, r);
    drawMlDot(in.path, 0.5 - r, 0.5 + qd, r);
    drawMlBar(in.path, 0.5 - t, 0.5 + t);
}

void drawMlMathEqual(DrawingMLPresetInput& in) {
    // a is half the gap between the bars and t the thickness of each. A first value of zero, which
    // is also what a missing point gives, counts as 0.5 before the limit 0.5 - x2 is applied. With
    // x1 = 0.1 and x2 = 0.2, a is 0.1 and t is 0.2, so the bars cover 0.2 to 0.4 and 0.6 to 0.8.
    const double h = in.x1 > 0 ? in.x1 : 0.5;
    const double a = std::min(h, 0.5 - in.x2);
    const double t = std::min(std::max(in.x2, a), 0.5);
    drawMlBar(in.path, 0.5 - a - t, 0.5 - a);
    // The outer edge is passed first here too, so this bar mirrors the upper one and runs round in
    // the opposite direction.
    drawMlBar(in.path, 0.5 + a + t, 0.5 + a);
}

// x1 is half the thickness: 0.1 gives a bar from 0.4 to 0.6.
void drawMlMathMinus(DrawingMLPresetInput& in) { drawMlBar(in.path, 0.5 - in.x1, 0.5 + in.x1); }

// t is measured along the box edges from each corner, and the same t sets the four inner notches
// at that distance from the centre. With t = 0.2 the upper left arm runs from (0.2, 0) to the
// notch at (0.5, 0.3), parallel to the diagonal.
void drawMlMathMultiply(DrawingMLPresetInput& in) {
    const double t = in.x1;
    mlMove(in.path, t, 0);
    mlLine(in.path, 0.5, 0.5 - t);
    mlLine(in.path, 1 - t, 0);
    mlLine(in.path, 1 - t, 0);
    mlLine(in.path, 1, t);
    mlLine(in.path, 0.5 + t, 0.5);
    mlLine(in.path, 1, 1 - t);
    mlLine(in.path, 1 - t, 1);
    mlLine(in.path, 0.5, 0.5 + t);
    mlLine(in.path, t, 1);
    mlLine(in.path, 0, 1 - t);
    mlLine(in.path, 0.5 - t, 0.5);
    mlLine(in.path, 0, t);
    in.path->Close();
}

void drawMlMathNotEqual(DrawingMLPresetInput& in) {
    const double angle = in.x1;
    // x2 is the thickness of a bar and x3 half the gap between them. With x2 = 0.2 and x3 = 0.1
    // the four heights are 0.2, 0.4, 0.6 and 0.8.
    const double y1 = 0.5 - in.x2 - in.x3, y2 = 0.5 - in.x3, y3 = 0.5 + in.x3, y4 = 0.5 + in.x2 + in.x3;
    const double m = (0.5 * std::sin(angle)) / (0.5 * std::cos(angle));
    // (wx, wy) is perpendicular to the slash and half of x2 long, so the slash is as thick as the
    // bars. For an angle of a quarter turn and x2 = 0.2 it is about (-0.1, 0).
    const double wx = 0.5 * in.x2 * std::sin(kGeometryFullTurn - angle);
    const double wy = 0.5 * in.x2 * std::cos(kGeometryFullTurn - angle);
    struct SlashPoint {
        double x, y;
    };
    // A and B are the corners at one end of the slash, C and D those at the opposite end. A and D
    // lie on one long edge, B and C on the other, so the crossings below need only A and B.
    const SlashPoint A{0.5 + 0.5 * std::cos(angle) - wx, 0.5 + 0.5 * std::sin(angle) - wy};
    const SlashPoint B{0.5 + 0.5 * std::cos(angle) + wx, 0.5 + 0.5 * std::sin(angle) + wy};
    const SlashPoint C{0.5 + 0.5 * std::cos(angle - kMlPi) + wx, 0.5 + 0.5 * std::sin(angle - kMlPi) + wy};
    const SlashPoint D{0.5 + 0.5 * std::cos(angle - kMlPi) - wx, 0.5 + 0.5 * std::sin(angle - kMlPi) - wy};
    // Where the slash's edge through p crosses the height y.
    auto at = [m](const SlashPoint& p, double y) { return (y - (p.y - m * p.x)) / m; };
    TessaryPath* path = in.path;
    // Both bars and the slash are traced as one outline instead of overlapping figures. Crossings
    // on A's edge join the bar ends at x = 0, those on B's edge the ends at x = 1.
    mlMove(path, 0, y1);
    mlLine(path, at(A, y1), y1);
    mlLine(path, A.x, A.y);
    mlLine(path, B.x, B.y);
    mlLine(path, at(B, y1), y1);
    mlLine(path, 1, y1);
    mlLine(path, 1, y2);
    mlLine(path, at(B, y2), y2);
    mlLine(path, at(B, y3), y3);
    mlLine(path, 1, y3);
    mlLine(path, 1, y4);
    mlLine(path, at(B, y4), y4);
    mlLine(path, C.x, C.y);
    mlLine(path, D.x, D.y);
    mlLine(path, at(A, y4), y4);
    mlLine(path, at(A, y4), y4);
    mlLine(path, 0, y4);
    mlLine(path, 0, y3);
    mlLine(path, at(A, y3), y3);
    mlLine(path, at(A, y2), y2);
    mlLine(path, 0, y2);
}

// x1 is half the thickness of both arms: 0.1 gives lo = 0.4 and hi = 0.6. As these are fractions
// of the box, the arms differ in real thickness when the box is not square.
void drawMlMathPlus(DrawingMLPresetInput& in) {
    const double lo = 0.5 - in.x1, hi = 0.5 + in.x1;
    mlMove(in.path, 0, lo);
    mlLine(in.path, lo, lo);
    mlLine(in.path, lo, 0);
    mlLine(in.path, hi, 0);
    mlLine(in.path, hi, lo);
    mlLine(in.path, 1, lo);
    mlLine(in.path, 1, hi);
    mlLine(in.path, hi, hi);
    mlLine(in.path, hi, 1);
    mlLine(in.path, lo, 1);
    mlLine(in.path, lo, hi);
    mlLine(in.path, 0, hi);
    in.path->Close();
}

// The arc goes from x2 to x1, the reverse of drawMlChord, so the move uses x2. The line to the
// centre and the close make the two straight sides.
void drawMlPie(DrawingMLPresetInput& in) {
    mlMove(in.path, 0.5 + 0.5 * std::cos(in.x2), 0.5 + 0.5 * std::sin(in.x2));
    mlArc(in.path, 0.5, 0.5, in.x2, in.x1 - in.x2);
    mlLine(in.path, 0.5, 0.5);
    in.path->Close();
}

void drawMlPieWedge(DrawingMLPresetInput& in) {
    mlMove(in.path, 0, 0.5);
    mlArc(in.path, 0.5, 0.5, in.x2, in.x1 - in.x2);
    mlLine(in.path, 0.5, 0.5);
    in.path->Close();
}

// Each tab is a corner of the box cut off by a quarter circle centred on that corner. The first
// tab starts with its arc and needs a line back to the corner and a close; the other three draw
// their straight sides first, and their arcs end on the point they moved to.
void drawMlPlaqueTabs(DrawingMLPresetInput& in) {
    const double t = in.x1;
    const double quarter = kGeometryQuarterTurn;
    mlMove(in.path, t, 0);
    mlArc(in.path, t, t, 0, quarter);
    mlLine(in.path, 0, 0);
    in.path->Close();
    mlMove(in.path, 1 - t, 0);
    mlLine(in.path, 1, 0);
    mlLine(in.path, 1, t);
    mlArc(in.path, t, t, quarter, quarter);
    mlMove(in.path, 1, 1 - t);
    mlLine(in.path, 1, 1);
    mlLine(in.path, 1 - t, 1);
    mlArc(in.path, t, t, kMlPi, quarter);
    mlMove(in.path, t, 1);
    mlLine(in.path, 0, 1);
    mlLine(in.path, 0, 1 - t);
    mlArc(in.path, t, t, kGeometryThreeQuarterTurn, quarter);
}

void drawMlRound1Rect(DrawingMLPresetInput& in) {
    mlMove(in.path, 0, 0);
    mlLine(in.path, 1 - in.x1, 0);
    // mlArc always passes false as the sixth argument; this corner passes true and therefore calls
    // presetArcTo directly.
    presetArcTo(in.path, in.x1, in.x1, kGeometryThreeQuarterTurn, kGeometryQuarterTurn, true, false);
    mlLine(in.path, 1, 1);
    mlLine(in.path, 0, 1);
    in.path->Close();
}

// Rounds the bottom right and top left corners with one radius. The last arc ends at (t, 0), where
// the outline began.
void drawMlRound2DiagRect(DrawingMLPresetInput& in) {
    const double t = in.x1;
    mlMove(in.path, t, 0);
    mlLine(in.path, 1, 0);
    mlLine(in.path, 1, 1 - t);
    mlArc(in.path, t, t, 0, kGeometryQuarterTurn);
    mlLine(in.path, 0, 1);
    mlLine(in.path, 0, t);
    mlArc(in.path, t, t, kMlPi, kGeometryQuarterTurn);
    in.path->Close();
}

void drawMlRound2SameRect(DrawingMLPresetInput& in) {
    const double t = in.x1;
    mlMove(in.path, t, 0);
    mlLine(in.path, 1 - t, 0);
    mlArc(in.path, t, t, kGeometryThreeQuarterTurn, kGeometryQuarterTurn);
    mlLine(in.path, 1, 1);
    mlLine(in.path, 0, 1);
    mlLine(in.path, 0, t);
    mlArc(in.path, t, t, kMlPi, kGeometryQuarterTurn);
    in.path->Close();
}

void drawMlSnip1Rect(DrawingMLPresetInput& in) {
    mlMove(in.path, 0, 0);
    mlLine(in.path, 1 - in.x1, 0);
    mlLine(in.path, 1, in.x1);
    mlLine(in.path, 1, 1);
    mlLine(in.path, 0, 1);
    in.path->Close();
}

// The cut corners are top right and bottom left, the other diagonal from the one
// drawMlRound2DiagRect rounds.
void drawMlSnip2DiagRect(DrawingMLPresetInput& in) {
    const double t = in.x1;
    mlMove(in.path, 0, 0);
    mlLine(in.path, 1 - t, 0);
    mlLine(in.path, 1, t);
    mlLine(in.path, 1, 1);
    mlLine(in.path, t, 1);
    mlLine(in.path, 0, 1 - t);
    in.path->Close();
}

void drawMlSnip2SameRect(DrawingMLPresetInput& in) {
    const double t = in.x1;
    mlMove(in.path, t, 0);
    mlLine(in.path, 1 - t, 0);
    mlLine(in.path, 1, t);
    mlLine(in.path, 1, 1);
    mlLine(in.path, 0, 1);
    mlLine(in.path, 0, t);
    in.path->Close();
}

// The top right corner is cut and the top left one rounded, both by the same t.
void drawMlSnipRoundRect(DrawingMLPresetInput& in) {
    const double t = in.x1;
    mlMove(in.path, t, 0);
    mlLine(in.path, 1 - t, 0);
    mlLine(in.path, 1, t);
    mlLine(in.path, 1, 1);
    mlLine(in.path, 0, 1);
    mlLine(in.path, 0, t);
    mlArc(in.path, t, t, kMlPi, kGeometryQuarterTurn);
    in.path->Close();
}

// The table holds plain function pointers, which cannot carry a point count, so each count gets
// its own instantiation. x1 is the depth: the inner corners lie at radius 0.5 - x1, so 0.125 puts
// them at 0.375 and 0 leaves them on the outer circle.
template <uint32_t N>
void drawMlStar(DrawingMLPresetInput& in) {
    TessaryComplexShape::SetupPathPoints_Star(in.paths, in.path, N, in.x1);
}

void drawMlSwooshArrow(DrawingMLPresetInput& in) {
    TessaryPath* path = in.path;
    mlMove(path, 0, 1);
    // The first pair of each curve repeats the point the curve starts from, so the second pair
    // alone bends it. Both curves meet at (0, 1), which makes the tail taper to a point.
    path->CubicBezToPoint(0, 1, 0.1, 0.55, 0.8, 0.1);
    mlLine(path, 0.8, 0);
    mlLine(path, 1, 0.2);
    mlLine(path, 0.8, 0.4);
    mlLine(path, 0.8, 0.3);
    path->CubicBezToPoint(0.8, 0.3, 0.2, 0.46, 0, 1);
    path->Close();
}

// Three quarters of a circle, from the right through the bottom and left to the top; the tip fills
// the remaining quarter. At x1 = 0 the tip is the box corner (1, 0), and larger values draw it
// along the diagonal towards the centre.
void drawMlTeardrop(DrawingMLPresetInput& in) {
    mlMove(in.path, 1, 0.5);
    mlArc(in.path, 0.5, 0.5, 0, kGeometryThreeQuarterTurn);
    mlLine(in.path, 1 - in.x1, in.x1);
    in.path->Close();
}

struct DrawingMLPresetEntry {
    // A view of a string literal, which lives as long as the program, so nothing is copied or
    // freed.
    std::u16string_view name;
    void (*draw)(DrawingMLPresetInput&);
};

// clang-format off
const DrawingMLPresetEntry kDrawingMLPresetOutlines[] = {
    {u"chartPlus", drawMlChartPlus}, {u"chartStar", drawMlChartStar}, {u"chartX", drawMlChartX},
    {u"chord", drawMlChord}, {u"cloud", drawMlCloud}, {u"corner", drawMlCorner},
    {u"cornerTabs", drawMlCornerTabs}, {u"decagon", drawMlDecagon}, {u"diagStripe", drawMlDiagStripe},
    {u"dodecagon", drawMlDodecagon}, {u"funnel", drawMlFunnel}, {u"gear6", drawMlGear6},
    {u"gear9", drawMlGear9}, {u"halfFrame", drawMlHalfFrame}, {u"heptagon", drawMlHeptagon},
    {u"leftCircularArrow", drawMlLeftCircularArrow}, {u"leftRightCircularArrow", drawMlLeftRightCircularArrow},
    {u"leftRightRibbon", drawMlLeftRightRibbon}, {u"mathDivide", drawMlMathDivide},
    {u"mathEqual", drawMlMathEqual}, {u"mathMinus", drawMlMathMinus}, {u"mathMultiply", drawMlMathMultiply},
    {u"mathNotEqual", drawMlMathNotEqual}, {u"mathPlus", drawMlMathPlus}, {u"pie", drawMlPie},
    {u"pieWedge", drawMlPieWedge}, {u"plaqueTabs", drawMlPlaqueTabs}, {u"round1Rect", drawMlRound1Rect},
    {u"round2DiagRect", drawMlRound2DiagRect}, {u"round2SameRect", drawMlRound2SameRect},
    {u"snip1Rect", drawMlSnip1Rect}, {u"snip2DiagRect", drawMlSnip2DiagRect},
    {u"snip2SameRect", drawMlSnip2SameRect}, {u"snipRoundRect", drawMlSnipRoundRect},
    {u"star4", drawMlStar<4>}, {u"star6", drawMlStar<6>}, {u"star7", drawMlStar<7>}, {u"star8", drawMlStar<8>},
    {u"star10", drawMlStar<10>}, {u"star12", drawMlStar<12>}, {u"swooshArrow", drawMlSwooshArrow},
    {u"teardrop", drawMlTeardrop},
};
// clang-format on

}  // namespace

// Returns true when the name is in the table, which says that the preset was recognised and not
// how much was drawn. A null or unknown name returns false and leaves the paths untouched. On a
// match firstPath must point to a path, since the draw functions use it without a check.
bool drawDrawingMLOnlyPreset(const String* presetName, TessaryPathList& paths, TessaryPath* firstPath,
                             const TessaryAdjusmentPointList& points) {
    if (!presetName) return false;
    const std::u16string_view name = presetName->view();
    // The first equal name wins, so a second entry with the same name would never be reached.
    for (const auto& entry : kDrawingMLPresetOutlines) {
        if (name != entry.name) continue;
        // The limits are applied once here, so the draw functions take x1 to x3 as they come. The
        // funnel, gear and two-way ribbon and arrow functions pass on the list itself instead.
        DrawingMLPresetInput in{paths,
                                firstPath,
                                points,
                                presetClampedX(presetListPoint(points, 1)),
                                presetClampedX(presetListPoint(points, 2)),
                                presetClampedX(presetListPoint(points, 3))};
        entry.draw(in);
        return true;
    }
    return false;
}

}  // namespace tsr
