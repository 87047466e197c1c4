/*
 * Paints what lines, rectangles and triangles add to the outline drawn by the shared shape view.
 * Each method looks up its model object again by a cast and falls back or does nothing when the
 * object is of another kind. For a line, the model's end points are flipped, converted to view
 * points and given an arrowhead each, aimed by LineEndAngle; the heads are filled first and
 * stroked second. A rectangle rules a table cell's edges before the selection frame and shows an
 * empty text box's hint after it. A triangle only works out where its text goes.
 */
#include "Classes/UI/frames/ShapeFrameViews.h"

#include <cmath>
#include <numbers>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "Classes/UI/frames/PathAction.h"
#include "engine/drawing/objects/QuilletArrowhead.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryLineStyle.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/objects/TessaryTable.h"
#include "platform/foundation/StringTable.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextFont.h"
#include "platform/ui/UIApplication.h"

namespace tsr {

namespace {

constexpr double kLinePi = std::numbers::pi;

// A length of the model that is not finite or is negative counts as 0.
double lineFrameLength(double v) { return std::isfinite(v) && v > 0 ? v : 0; }

// The screen direction of an angle: 0 up, pi/2 right, pi down.
Point lineFrameAlong(Point from, double length, double angle) {
    // The cosine is subtracted because y grows downwards: from (0, 0) a length of 10 gives (0,
    // -10) at angle 0 and (10, 0) at pi/2.
    return {float(from.x + length * std::sin(angle)), float(from.y - length * std::cos(angle))};
}

// Adds one head to the current path without starting or painting it, so both ends of a line can
// share a path. The tip is t, L the length, and a points from the tip back into the line. Style 0
// adds nothing, which is how the path can stay empty.
void lineFrameAddArrowhead(graphics::Context* context, int32_t style, Point t, double L, double a) {
    switch (style) {
        case 0: return;
        // The barbs lie 30 degrees to each side, so the line between them crosses the shaft at
        // about 0.87 L; the notch at 0.6 L is nearer the tip and hollows out the back.
        case 2: {
            const Point b1 = lineFrameAlong(t, L, a - kLinePi / 6), b2 = lineFrameAlong(t, L, a + kLinePi / 6);
            const Point notch = lineFrameAlong(t, 0.6 * L, a);
            context->moveToPoint(b1.x, b1.y);
            context->addLineToPoint(t.x, t.y);
            context->addLineToPoint(b2.x, b2.y);
            context->addLineToPoint(notch.x, notch.y);
            context->closePath();
            return;
        }
        // A square standing on the tip: two sides of L at 45 degrees, and the far corner one
        // diagonal away, 14.1 for an L of 10.
        case 3: {
            const Point b1 = lineFrameAlong(t, L, a - kLinePi / 4), b2 = lineFrameAlong(t, L, a + kLinePi / 4);
            const Point tip = lineFrameAlong(t, std::sqrt(2.0) * L, a);
            context->moveToPoint(t.x, t.y);
            context->addLineToPoint(b1.x, b1.y);
            context->addLineToPoint(tip.x, tip.y);
            context->addLineToPoint(b2.x, b2.y);
            context->closePath();
            return;
        }
        // The centre is half of L inside the line, so the circle's edge, not its centre, touches
        // the end point.
        case 4: {
            const Point c = lineFrameAlong(t, L / 2, a);
            context->moveToPoint(t.x, t.y);
            context->addEllipseInRect(RectMake(c.x - L / 2, c.y - L / 2, L, L));
            return;
        }
        // Two open strokes from the tip. They enclose no area, so only the stroke pass makes this
        // head visible.
        case 5: {
            const Point b1 = lineFrameAlong(t, L, a - kLinePi / 6), b2 = lineFrameAlong(t, L, a + kLinePi / 6);
            context->moveToPoint(t.x, t.y);
            context->addLineToPoint(b1.x, b1.y);
            context->moveToPoint(t.x, t.y);
            context->addLineToPoint(b2.x, b2.y);
            return;
        }
        default: {
            // The triangle, and every style past the known ones.
            const Point b1 = lineFrameAlong(t, L, a - kLinePi / 6), b2 = lineFrameAlong(t, L, a + kLinePi / 6);
            context->moveToPoint(t.x, t.y);
            context->addLineToPoint(b1.x, b1.y);
            context->addLineToPoint(b2.x, b2.y);
            context->closePath();
            return;
        }
    }
}

}  // namespace

// Type 0 follows the straight bearing between the ends, while types 1 and 2 leave along an axis
// chosen by verticalFirst and the flips. Another type keeps pi/2, to the right.
float LineEndAngle(float startX, float startY, float endX, float endY, int32_t connectorType, bool flipX, bool flipY,
                   bool verticalFirst, bool isStart) {
    float angle = float(kLinePi / 2);
    switch (connectorType) {
        case 0: angle = PointBearing({startX, startY}, {endX, endY}); break;
        case 1:
        case 2:
            if (verticalFirst) angle = flipY ? 0.0f : float(kLinePi);
            else angle = flipX ? float(-kLinePi / 2) : float(kLinePi / 2);
            break;
        default: break;
    }
    // The far end looks the opposite way: a start of pi (down) gives 2 pi (up) at the end. The
    // angle is not brought back into one turn, since sine and cosine repeat.
    return isStart ? angle : float(angle + kLinePi);
}

// --- line -----------------------------------------------------------------------------------

float LineFrameView::GetOpacity() const {
    // A line has no fill, so the opacity of its line style stands for the whole view.
    auto* line = dynamic_cast<TessaryGraphicObjectBase*>(GetQuilletObjectBase());
    return line ? float(line->GetLineStyle()->GetOpacity()) : 1.0f;
}

int32_t LineFrameView::GetConnectorType() const {
    auto* line = dynamic_cast<TessaryLine*>(GetQuilletObjectBase());
    return line ? line->GetConnectorType() : 0;
}

bool LineFrameView::GetVerticalFirst() const {
    // Measured on the unrotated frame, so that a turn of the view cannot change which leg comes
    // first.
    const Rect f = unrotatedFrame();
    return TessaryLine::GetVerticalFirst(f.size.width, f.size.height);
}

float LineFrameView::GetStartArrowLength() const {
    auto* line = dynamic_cast<TessaryLine*>(GetQuilletObjectBase());
    return line ? arrowLengthInView(line->GetStartArrowLength()) : 0;
}

float LineFrameView::GetEndArrowLength() const {
    auto* line = dynamic_cast<TessaryLine*>(GetQuilletObjectBase());
    return line ? arrowLengthInView(line->GetEndArrowLength()) : 0;
}

float LineFrameView::arrowLengthInView(double setting) const {
    auto* line = dynamic_cast<TessaryLine*>(GetQuilletObjectBase());
    // A nested line converts through its parent frame, as constructArrowPath does for the end
    // points, so lengths and positions share one scale. The thickness is added unconverted: a
    // setting that converts to 9 with a thickness of 2 gives 11.
    const BaseOfficeDocumentFrameView* units = parentFrame() ? parentFrame() : this;
    return float(lineFrameLength(units->UnitFromLogicalUnit(lineFrameLength(setting))) +
                 (line ? lineFrameLength(line->GetLineStyle()->GetThickness()) : 0));
}

void LineFrameView::constructArrowPath(graphics::Context* context) {
    auto* line = dynamic_cast<TessaryLine*>(GetQuilletObjectBase());
    if (!line || !context) return;
    const Point offset = GetFrameOffsetRelativeToParentOrigin();
    const double ox = std::trunc(offset.x), oy = std::trunc(offset.y);
    double sx = line->GetPosition()->GetX(), sy = line->GetPosition()->GetY();
    double ex = line->GetEnd()->GetX(), ey = line->GetEnd()->GetY();
    // Flipping happens in model units, before conversion, so the heads land on the ends as drawn.
    // S may then lie to the right of or below E.
    line->FlipTransform(&sx, &sy);
    line->FlipTransform(&ex, &ey);
    const BaseOfficeDocumentFrameView* units = parentFrame() ? parentFrame() : this;
    const Point S{float(units->UnitFromLogicalUnit(sx) - ox), float(units->UnitFromLogicalUnit(sy) - oy)};
    const Point E{float(units->UnitFromLogicalUnit(ex) - ox), float(units->UnitFromLogicalUnit(ey) - oy)};
    context->setLineJoin(graphics::LineJoin::Miter);
    // The 60 degree tip of a triangle needs a miter ratio of 2, far below 30, so the points of the
    // heads stay sharp instead of being bevelled.
    context->setMiterLimit(30);
    const double scale = lineFrameLength(scaleFactor());
    // Whole points only: a length of 11 at scale 1 gives 4.4, cut to 4. A very short head can
    // therefore shrink to 0, with its points falling together on the tip.
    const double ls = std::trunc(lineFrameLength(GetStartArrowLength() * 0.4 * scale));
    const double le = std::trunc(lineFrameLength(GetEndArrowLength() * 0.4 * scale));
    const int32_t type = line->GetConnectorType();
    const bool vertical = GetVerticalFirst();
    lineFrameAddArrowhead(context, line->GetStartArrowheadStyle(), S, ls,
                          LineEndAngle(S.x, S.y, E.x, E.y, type, line->GetFlipX(), line->GetFlipY(), vertical, true));
    lineFrameAddArrowhead(context, line->GetEndArrowheadStyle(), E, le,
                          LineEndAngle(S.x, S.y, E.x, E.y, type, line->GetFlipX(), line->GetFlipY(), vertical, false));
}

void LineFrameView::drawOther(const Rect& rect) {
    SizedShapeFrameView::drawOther(rect);
    graphics::Context* context = graphics::GetCurrentContext();
    auto* line = dynamic_cast<TessaryLine*>(GetQuilletObjectBase());
    if (!context || !line) return;
    // The outline's dash pattern would otherwise break up the edges of the heads.
    context->setLineDash(0, {});
    context->beginPath();
    constructArrowPath(context);
    // Both ends have style 0, so there is nothing to paint.
    if (context->isPathEmpty()) return;
    SetFillColorRGBA(context, line->GetLineStyle()->GetColor_());
    context->fillPath();
    // Filling uses up the current path, so it is built again for the stroke. The stroke takes the
    // width and colour the context already has; only the fill colour is set here.
    constructArrowPath(context);
    context->strokePath();
}

// --- rectangle ------------------------------------------------------------------------------

bool RectangleFrameView::ShowsEmptyTextBoxHint() const {
    auto* rectangle = dynamic_cast<QuilletRectangle*>(GetQuilletObjectBase());
    // A view with interaction switched off shows no hint, which covers a master's text boxes on a
    // slide.
    if (!rectangle || !rectangle->IsTextBox() || !isUserInteractionEnabled()) return false;
    // The text view that edits it comes later: a text box shows its hint while it has no text.
    if (Ref<TessaryDocumentObject> text = rectangle->m_pEmbeddedText; text) return false;
    // A group's member shows the hint only in a control group and a table cell's rectangle never
    // does. With any other parent, or none, it is shown.
    Object* parent = rectangle->m_pParent;
    if (auto* group = dynamic_cast<TessaryObjectGroup*>(parent)) return group->IsControlGroup();
    return dynamic_cast<TessaryCell*>(parent) == nullptr;
}

void RectangleFrameView::drawOther(const Rect& rect) {
    SizedShapeFrameView::drawOther(rect);
    auto* rectangle = dynamic_cast<QuilletRectangle*>(GetQuilletObjectBase());
    auto* cell = rectangle ? dynamic_cast<TessaryCell*>(rectangle->m_pParent) : nullptr;
    graphics::Context* context = graphics::GetCurrentContext();
    if (!cell || !cell->m_edges || !context) return;
    const Rect r = GetRectInner();
    const double x0 = r.origin.x, y0 = r.origin.y, x1 = x0 + r.size.width, y1 = y0 + r.size.height;
    // Left, right, top, bottom: each centred on its side of the cell.
    const double ends[4][4] = {{x0, y0, x0, y1}, {x1, y0, x1, y1}, {x0, y0, x1, y0}, {x0, y1, x1, y1}};
    // One style serves all four sides: the action is given it once, and each drawn side overwrites
    // its settings just before painting.
    Ref<TessaryLineStyle> line = make<TessaryLineStyle>(rectangle);
    Ref<PathAction> action = make<PathAction>();
    action->m_rect = r;
    action->scaleFactor = scaleFactor();
    action->m_pLineStyle = line.get();
    for (size_t side = 0; side < 4; ++side) {
        const TessaryCellEdge& edge = (*cell->m_edges)[side];
        if (!edge.drawn) continue;
        line->SetHasLine_(true);
        line->SetColor_(edge.color);
        line->SetThickness_(edge.width);
        line->SetStyle_(edge.dash);
        context->beginPath();
        context->moveToPoint(ends[side][0], ends[side][1]);
        context->addLineToPoint(ends[side][2], ends[side][3]);
        action->performActionWithPath(nullptr, context);
    }
}

void RectangleFrameView::drawOtherAfter(const Rect& rect) {
    SizedShapeFrameView::drawOtherAfter(rect);
    graphics::Context* context = graphics::GetCurrentContext();
    if (!context || !ShowsEmptyTextBoxHint()) return;
    const Rect r = GetTextFrame();
    // Both colours are set before the state is saved, so the light grey fill is still current when
    // the hint's text is drawn after the restore.
    context->setStrokeColor(graphics::Color::grey(1.0 / 3));
    context->setFillColor(graphics::Color::rgb(0.8, 0.8, 0.8));
    context->saveGState();
    context->setLineWidth(1.0);
    context->setLineDash(0, {1, 3});
    context->setShouldAntialias(false);
    context->strokeRect(r);
    context->setShouldAntialias(true);
    context->restoreGState();
    const std::u16string_view key = u"Double tap to start editing";
    const std::u16string_view hint = stringtable::Lookup(key).value_or(key);
    const bool phone = UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiom::Phone;
    const float size = (phone ? 32.0f : 22.0f) * scaleFactor() * m_fTextScaleFactor;
    // The negated test also catches a size that is not a number, and the second one an infinite
    // size.
    if (!(size > 0) || !std::isfinite(size)) return;
    Ref<text::TextFont> font = text::TextFont::fontWithName(u"Helvetica", size);
    if (!font) return;
    const Size measured =
        text::SizeWithFontConstrainedToWidth(hint, font.get(), r.size.width, text::LineBreakMode::WordWrap);
    // The middle is the default: text 20 high in a frame of 100 starts 40 down, 80 for the bottom
    // and 0 for the top. Text taller than the frame sticks out equally above and below when
    // centred.
    float y = r.origin.y + (r.size.height - measured.height) / 2;
    if (m_eVerticalAlign == 2) y = r.origin.y + r.size.height - measured.height;
    else if (m_eVerticalAlign == 0) y = r.origin.y;
    text::DrawStringInRect(context, hint, font.get(), {r.origin.x, y, r.size.width, measured.height},
                           text::LineBreakMode::WordWrap, text::TextAlignment::Center);
}

// --- triangle -------------------------------------------------------------------------------

Rect TriangleFrameView::GetTextFrame() const {
    auto* triangle = dynamic_cast<QuilletTriangle*>(GetQuilletObjectBase());
    if (!triangle) return SizedShapeFrameView::GetTextFrame();
    const Point offset = GetFrameOffsetRelativeToParentOrigin();
    const float ox = std::trunc(offset.x), oy = std::trunc(offset.y);
    const float px = UnitFromLogicalUnit(triangle->GetPosition()->GetX());
    const float py = UnitFromLogicalUnit(triangle->GetPosition()->GetY());
    const float qx = UnitFromLogicalUnit(triangle->GetEnd()->GetX());
    const float qy = UnitFromLogicalUnit(triangle->GetEnd()->GetY());
    // The apex is read as a position on the model's x axis, so the left edge is subtracted to get
    // its distance into the triangle.
    const float a = UnitFromLogicalUnit(triangle->GetApexOffset()) - px;
    // At half height the triangle reaches from a / 2 across half its width, and the text takes
    // that span. With edges at 100 and 300 and the apex at 200, a is 100, so the text starts 50 in
    // and is 100 wide.
    return {px - ox + a / 2, py - oy, (qx - px) / 2, qy - py};
}

}  // namespace tsr
