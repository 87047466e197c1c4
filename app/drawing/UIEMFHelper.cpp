/*
 * Plays a parsed EMF record list onto a graphics context, the caller's own or that of a new
 * bitmap. The picture's size is worked out first, then the transform from device pixels to that
 * size, and then one switch takes the records in file order, each changing the playback state or
 * drawing with it. EMFPlayback carries that state: the selected pen, brush, font and position in
 * dc, the created objects by index, and the path being built between begin and end. Colours reach
 * the context when an object is selected, whereas line width, dashes and clip are applied anew at
 * each drawing record.
 */
#include "app/drawing/UIEMFHelper.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/drawing/EMFPlayback.h"
#include "app/drawing/MetafileText.h"
#include "app/drawing/UIWMFHelper.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/String.h"
#include "platform/foundation/Utf.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextFont.h"

namespace tsr {

namespace {

constexpr uint32_t kGeometricPen = 0x10000;
constexpr uint32_t kNullPenStyle = 5;
// Indices from here up name stock objects, which are handled without a look at the object table:
// 0x80000007 is stock entry 7, the black pen.
constexpr uint32_t kStockObject = 0x80000000;

// Channels run from 0 to 255 and the context wants 0 to 1, so 51 becomes 0.2. The result is fully
// opaque whatever else the colour holds.
graphics::Color opaqueColorOfEMF(const ColorRef& color) {
    return graphics::Color::rgb(color.Red / 255.0, color.Green / 255.0, color.Blue / 255.0, 1);
}

// The index must be below points.size() and the flag must be the record's own, since the casts are
// unchecked. Floats hold whole numbers exactly up to 16777216, so larger coordinates are rounded
// to a near value.
Point emfPointAt(const std::vector<Ref<Object>>& points, size_t i, bool small) {
    // The reader made every point of the kind the record's flag names.
    if (small) {
        const auto* p = static_cast<const PointS*>(points[i].get());
        return {float(p->x), float(p->y)};
    }
    const auto* p = static_cast<const PointL*>(points[i].get());
    return {float(p->x), float(p->y)};
}

// The sides are subtracted in 64 bits because Right minus Left can leave the 32-bit range, as with
// -2000000000 and 2000000000. A box whose right lies left of its left gives a negative width,
// which is passed on as it is.
Rect rectOfEMFBox(const RectL& box) {
    return {{float(box.Left), float(box.Top)},
            {float(int64_t(box.Right) - box.Left), float(int64_t(box.Bottom) - box.Top)}};
}

// --- brushes and pens ----------------------------------------------------------------------------

void setEMFBrush(EMFPlayback& playback, uint32_t style, const ColorRef* color, uint32_t hatch) {
    // A null colour leaves the stored one as it was, which is how the stock null brush changes the
    // style alone. This touches the state only; the context's fill colour is set by applyEMFBrush.
    playback.dc.brushStyle = style;
    playback.dc.brushHatch = hatch;
    if (color) {
        playback.dc.brushColor.Red = color->Red;
        playback.dc.brushColor.Green = color->Green;
        playback.dc.brushColor.Blue = color->Blue;
    }
}

// Style 0 is a solid brush. Style 1 becomes white with alpha 0, so shapes can still be drawn with
// a filling mode while the fill leaves no mark. Another style is logged, and the context keeps the
// fill colour it had.
void applyEMFBrush(graphics::Context* context, uint32_t style, const ColorRef& color) {
    if (style == 0) context->setFillColor(opaqueColorOfEMF(color));
    else if (style == 1) context->setFillColor(graphics::Color::rgb(1, 1, 1, 0));
    else Log("pLogBrushEx_->BrushStyle not handled.");
}

void applyCurrentEMFBrush(EMFPlayback& playback) {
    applyEMFBrush(playback.context, playback.dc.brushStyle, playback.dc.brushColor);
}

// The context and the state are set together, so that applyCurrentEMFBrush can later put the same
// brush back from the state alone.
void selectEMFBrush(EMFPlayback& playback, const LogBrushEx& brush) {
    applyEMFBrush(playback.context, brush.BrushStyle, *brush.Color_);
    setEMFBrush(playback, brush.BrushStyle, brush.Color_.get(), brush.BrushHatch);
}

// The pen is applied at each record that draws, as the transform then in force gives its width:
// a geometric pen is as wide as it says in logical units, a cosmetic one (and one of width 0) a
// pixel, and no line is drawn thinner than a pixel. Dashes scale with the width.
double emfPixelInUserUnits(const EMFPlayback& playback) {
    // The determinant is the factor by which the transform scales areas, so its square root is an
    // average scale for lengths. With x scaled by 2 and y by 8 it is 16, and a pixel counts as 1/4
    // unit. A transform that flattens everything, or one that is not finite, falls back to 1
    // rather than dividing by zero.
    const double det = std::fabs(playback.context->getCTM().determinant());
    return det > 0 && std::isfinite(det) ? 1 / std::sqrt(det) : 1;
}

void applyEMFLineForDrawing(EMFPlayback& playback) {
    const EMFDeviceState& dc = playback.dc;
    const double pixel = emfPixelInUserUnits(playback);
    // A stored width of 0 means the thinnest line, and this is where it turns into one pixel under
    // the current transform.
    const double width = std::max(dc.penWidth, pixel);
    graphics::Context* context = playback.context;
    context->setLineWidth(width);
    const double w = width;
    // The low four bits of the style pick the line pattern; the higher bits (type, cap, join) are
    // dealt with when the pen is selected.
    switch (dc.penStyle & 0xF) {
        case 7: {
            // Lengths that are all zero or not finite leave the line solid (the context's rule).
            // A cosmetic pen's lengths are in pixels, a geometric one's in logical units.
            const double unit = (dc.penStyle & kGeometricPen) ? 1 : pixel;
            std::vector<double> lengths;
            for (double entry : dc.penEntries) lengths.push_back(entry * unit);
            context->setLineDash(0, lengths);
            break;
        }
        // Dash and gap lengths alternate and are multiples of the width in force: style 1 with a
        // width of 2 gives dashes of 8 and gaps of 6.
        case 4: context->setLineDash(0, {4 * w, 3 * w, w, 3 * w, w, 3 * w}); break;
        case 3: context->setLineDash(0, {4 * w, 3 * w, w, 3 * w}); break;
        case 2: context->setLineDash(0, {w, w}); break;
        case 1: context->setLineDash(0, {4 * w, 3 * w}); break;
        // The empty pattern must be set explicitly, as the context would otherwise keep the dashes
        // of an earlier pen.
        default: context->setLineDash(0, {}); break;
    }
}

// Style, width and dash entries are only stored, to be used by applyEMFLineForDrawing once the
// transform is known, while the stroke colour goes to the context straight away. Entries left out
// mean an empty list, so the dashes of the pen before do not linger.
void applyEMFPen(EMFPlayback& playback, uint32_t style, double width, const ColorRef* color,
                 std::vector<double> entries = {}) {
    playback.dc.penStyle = style;
    // A negative width counts by its size, so -3 is 3. One that is not finite becomes 0 and is
    // then drawn a pixel wide.
    playback.dc.penWidth = std::isfinite(width) ? std::fabs(width) : 0;
    playback.dc.penEntries = std::move(entries);
    graphics::Color stroke = color ? opaqueColorOfEMF(*color) : graphics::Color::rgb(1, 1, 1, 1);
    // A null pen strokes with alpha 0, so the shapes need no separate case for it and can go on
    // using the fill-and-stroke modes.
    if ((style & 0xF) == kNullPenStyle) stroke.alpha = 0;
    playback.context->setStrokeColor(stroke);
}

void applyEMFCreatePen(EMFPlayback& playback, const EMR_CREATEPENRecord& record) {
    const LogPen& pen = *record.LogPen_;
    // A pen of the older record is as wide as its width in logical units; its style has no type bit.
    applyEMFPen(playback, pen.PenStyle_ & 0xF, pen.Width->x, pen.ColorRef_.get());
    // This kind of pen names neither joins nor caps, so both are set to round again in case an
    // extended pen changed them.
    playback.context->setLineJoin(graphics::LineJoin::Round);
    playback.context->setLineCap(graphics::LineCap::Round);
}

// One number packs it all: 0x12107 is a geometric pen (0x10000) with miter joins (0x2000), square
// caps (0x100) and its own dash lengths (7). When neither join bit or neither cap bit is set,
// round is used.
void applyEMFExtendedPen(EMFPlayback& playback, const EMR_EXTCREATEPENRecord& record) {
    const LogPenEx& pen = *record.elp;
    const uint32_t style = pen.PenStyle_;
    std::vector<double> entries;
    // The entries are read for style 7 alone. If that style comes without an entry array the list
    // stays empty, and the dash pattern set from it is empty too.
    if ((style & 0xF) == 7 && record.elp->StyleEntry)
        for (uint32_t i = 0; i < pen.NumStyleEntries; ++i) entries.push_back(double(pen.StyleEntry[i]));
    // The record's width counts only for a geometric pen. A cosmetic one is stored as 0, which
    // makes it a pixel wide whatever number it carries.
    applyEMFPen(playback, style, (style & kGeometricPen) ? double(pen.Width) : 0, pen.ColorRef_.get(),
                std::move(entries));
    graphics::Context* context = playback.context;
    context->setLineJoin((style & 0x1000)   ? graphics::LineJoin::Bevel
                         : (style & 0x2000) ? graphics::LineJoin::Miter
                                            : graphics::LineJoin::Round);
    context->setLineCap((style & 0x100)   ? graphics::LineCap::Square
                        : (style & 0x200) ? graphics::LineCap::Butt
                                          : graphics::LineCap::Round);
}

// --- objects ---------------------------------------------------------------------------------------

LogFont* defaultEMFFont(EMFPlayback& playback) {
    // Made at the first stock font selected and kept by the playback, so later selections get the
    // same object back.
    if (!playback.defaultFont) playback.defaultFont = make<LogFont>();
    return playback.defaultFont.get();
}

// Only the character set and the pitch differ between the stock fonts here; height, weight and
// face name stay as they are in the shared LogFont. The font is changed in place, so no new object
// is made for each selection.
void selectEMFStockFont(EMFPlayback& playback, uint8_t charSet, uint8_t pitchAndFamily) {
    LogFont* font = defaultEMFFont(playback);
    font->CharSet = charSet;
    font->PitchAndFamily_ = pitchAndFamily;
    playback.dc.font = font;
}

void selectEMFStockObject(EMFPlayback& playback, uint32_t index) {
    auto greyBrush = [&](uint8_t level) {
        ColorRef grey;
        grey.Red = grey.Green = grey.Blue = level;
        setEMFBrush(playback, 0, &grey, 0);
        applyCurrentEMFBrush(playback);
    };
    // Stock pens pass a width of 0, which makes them one pixel wide under any transform.
    auto pen = [&](uint32_t style, const ColorRef* color) { applyEMFPen(playback, style, 0, color); };
    ColorRef white, black;
    white.Red = white.Green = white.Blue = 255;
    // Taking off the stock base leaves a small number to switch on: 0x80000001 gives 1, the grey
    // brush of level 192.
    switch (index - kStockObject) {
        case 0x00: greyBrush(255); break;
        case 0x01: greyBrush(192); break;
        case 0x02: greyBrush(128); break;
        case 0x03: greyBrush(64); break;
        case 0x04: greyBrush(0); break;
        case 0x05:
            setEMFBrush(playback, 1, nullptr, 0);
            applyCurrentEMFBrush(playback);
            break;
        case 0x06: pen(0, &white); break;
        case 0x07: pen(0, &black); break;
        case 0x08: pen(kNullPenStyle, nullptr); break;
        case 0x0A: selectEMFStockFont(playback, 255, 1); break;
        case 0x0B: selectEMFStockFont(playback, 0, 1); break;
        case 0x0C:
        case 0x0D: selectEMFStockFont(playback, 0, 2); break;
        case 0x0E:
        case 0x10:
        case 0x11: selectEMFStockFont(playback, 0, 1); break;
        // These indices are known but change no pen, brush or font; they are listed so that they
        // are not logged as unknown.
        case 0x0F:
        case 0x12:
        case 0x13: break;
        default: Log("pSelectobject->ihObject value unknown"); break;
    }
    playback.dc.patternBrush = nullptr;
}

void selectEMFObject(EMFPlayback& playback, uint32_t index) {
    if (index >= kStockObject) return selectEMFStockObject(playback, index);
    // The lookup uses find, since operator[] would add an empty entry for each unknown index. A
    // missing object gives null, every cast of null is null, and so the last branch is reached,
    // where the pattern brush is cleared and nothing else changes.
    const auto found = playback.objects.find(index);
    EMFRecordBase* object = found == playback.objects.end() ? nullptr : found->second.get();
    if (auto* pen = dynamic_cast<EMR_CREATEPENRecord*>(object)) {
        applyEMFCreatePen(playback, *pen);
    } else if (auto* brush = dynamic_cast<EMR_CREATEBRUSHINDIRECTRecord*>(object)) {
        selectEMFBrush(playback, *brush->LogBrush_);
    } else if (auto* extendedPen = dynamic_cast<EMR_EXTCREATEPENRecord*>(object)) {
        applyEMFExtendedPen(playback, *extendedPen);
    } else if (auto* font = dynamic_cast<EMR_EXTCREATEFONTINDIRECTWRecord*>(object)) {
        // If the record's font is not a LogFont the cast gives null, and drawEMFString then draws
        // no text until another font is selected.
        playback.dc.font = dynamic_cast<const LogFont*>(font->elw.get());
    } else {
        // A pattern brush is kept as a record and leaves the fill colour alone. The return
        // matters: falling out of the chain would clear the pointer just set.
        playback.dc.patternBrush = dynamic_cast<const EMR_CREATEDIBPATTERNBRUSHPTRecord*>(object);
        return;
    }
    playback.dc.patternBrush = nullptr;
}

// --- paths -----------------------------------------------------------------------------------------

// Inside a bracket a shape goes to the figure being built; outside it is drawn at once, stroked
// alone when open, filled and stroked when closed.
void emitEMFShape(EMFPlayback& playback, const graphics::Path& path, bool closed) {
    // Testing for an empty path first means that a record without points leaves the context's
    // current path untouched, as beginPath below would discard it.
    if (path.isEmpty()) return;
    if (playback.bracketDepth > 0) {
        // Nothing is painted inside a bracket; the shape waits in the figure until the bracket
        // ends and a path-painting record follows.
        if (playback.figure) playback.figure->addPath(path, {});
        return;
    }
    graphics::Context* context = playback.context;
    context->beginPath();
    context->addPath(path);
    context->drawPath(closed ? playback.dc.mode : graphics::DrawingMode::Stroke);
}

void setEMFPosition(EMFPlayback& playback, double x, double y) {
    playback.dc.positionX = x;
    playback.dc.positionY = y;
}

// The figure's current point, or the current position when the figure has none yet.
graphics::Path& emfFigureFromPosition(EMFPlayback& playback) {
    // The figure is dereferenced unchecked, so the caller must have made sure that there is one.
    // Starting at the current position matters when the move came before the bracket opened: after
    // a move to (10, 20) and a begin, the first line starts at (10, 20).
    graphics::Path& figure = *playback.figure;
    if (!figure.hasCurrentPoint()) figure.moveTo(playback.dc.positionX, playback.dc.positionY);
    return figure;
}

// The shape starts at its own first point and neither reads nor moves the current position, unlike
// the records played through drawEMFFromPosition.
void drawEMFPoly(EMFPlayback& playback, const PolyRecordBase& record, bool closed) {
    graphics::Path path;
    for (size_t i = 0; i < record.aPoints_.size(); ++i) {
        const Point p = emfPointAt(record.aPoints_, i, record.m_b3SmallPoints);
        if (i == 0) path.moveTo(p.x, p.y);
        else path.lineTo(p.x, p.y);
    }
    if (closed) path.close();
    emitEMFShape(playback, path, closed);
}

void drawEMFPolyPoly(EMFPlayback& playback, const PolyPolyRecordBase& record, bool closed) {
    graphics::Path path;
    // The points of all figures lie in one flat list, so this index runs on from figure to figure.
    // With counts 3 and 4, the first figure takes points 0 to 2 and the second 3 to 6.
    size_t next = 0;
    if (record.PolygonPointCount) {
        for (uint32_t figure = 0; figure < record.NumberOfPolygons && next < record.aPoints.size(); ++figure) {
            const uint32_t count = record.PolygonPointCount[figure];
            // A count past the points present ends the figure, and the record, with the points there are.
            for (uint32_t i = 0; i < count && next < record.aPoints.size(); ++i, ++next) {
                const Point p = emfPointAt(record.aPoints, next, record.HasSmallPoints());
                if (i == 0) path.moveTo(p.x, p.y);
                else path.lineTo(p.x, p.y);
            }
            if (closed) path.close();
        }
    }
    emitEMFShape(playback, path, closed);
}

// An open curve: stroked, never filled. An incomplete last group is ignored.
void drawEMFPolyBezier(EMFPlayback& playback, const PolyRecordBase& record) {
    const auto& points = record.aPoints_;
    if (points.empty()) return;
    const bool small = record.m_b3SmallPoints;
    const Point first = emfPointAt(points, 0, small);
    graphics::Path path;
    path.moveTo(first.x, first.y);
    // Point 0 is the start, then each curve takes two control points and an end. With 6 points the
    // first curve uses 1 to 3; at i = 4 the test 6 < 6 fails, and points 4 and 5 are left out.
    for (size_t i = 1; i + 2 < points.size(); i += 3) {
        const Point c1 = emfPointAt(points, i, small), c2 = emfPointAt(points, i + 1, small),
                    end = emfPointAt(points, i + 2, small);
        path.curveTo(c1.x, c1.y, c2.x, c2.y, end.x, end.y);
    }
    emitEMFShape(playback, path, false);
}

// Segments from the current position, which they move; inside a bracket they extend its figure.
template <class Add>
void drawEMFFromPosition(EMFPlayback& playback, Add add) {
    if (playback.bracketDepth > 0) {
        // A bracket can be open without a figure, since paintEMFPath drops it. The segments are
        // then skipped and the position stays where it was.
        if (!playback.figure) return;
        graphics::Path& figure = emfFigureFromPosition(playback);
        add(figure);
        const Point end = figure.currentPoint();
        // The position follows the end of the figure, so that a segment drawn after the bracket
        // has ended starts from there.
        setEMFPosition(playback, end.x, end.y);
        return;
    }
    graphics::Path path;
    // This move also guarantees that the path has a current point, even if the callback adds
    // nothing; the position then stays the same.
    path.moveTo(playback.dc.positionX, playback.dc.positionY);
    add(path);
    const Point end = path.currentPoint();
    setEMFPosition(playback, end.x, end.y);
    graphics::Context* context = playback.context;
    context->beginPath();
    context->addPath(path);
    // These segments are stroked alone, whatever fill mode is set.
    context->strokePath();
}

// The current position is the start here, so groups begin at index 0, not 1 as in
// drawEMFPolyBezier: 6 points make two curves.
void addEMFPolyBezierTo(EMFPlayback& playback, const PolyRecordBase& record) {
    const auto& points = record.aPoints_;
    const bool small = record.m_b3SmallPoints;
    drawEMFFromPosition(playback, [&](graphics::Path& path) {
        // An incomplete last group is dropped.
        for (size_t i = 0; i + 2 < points.size(); i += 3) {
            const Point c1 = emfPointAt(points, i, small), c2 = emfPointAt(points, i + 1, small),
                        end = emfPointAt(points, i + 2, small);
            path.curveTo(c1.x, c1.y, c2.x, c2.y, end.x, end.y);
        }
    });
}

void addEMFPolyLineTo(EMFPlayback& playback, const PolyRecordBase& record) {
    drawEMFFromPosition(playback, [&](graphics::Path& path) {
        for (size_t i = 0; i < record.aPoints_.size(); ++i) {
            const Point p = emfPointAt(record.aPoints_, i, record.m_b3SmallPoints);
            path.lineTo(p.x, p.y);
        }
    });
}

// EMR_POLYDRAW: points each with its kind, moves, lines, Bézier groups and closes, from the
// current position. A Bézier group short of its three points ends the record there.
void drawEMFPolyDraw(EMFPlayback& playback, const PolyRecordBase& record, const uint8_t* types) {
    // The types array runs parallel to the points and must hold one entry for each, as it is
    // indexed by the same number.
    if (!types) return;
    const auto& points = record.aPoints_;
    const bool small = record.m_b3SmallPoints;
    drawEMFFromPosition(playback, [&](graphics::Path& path) {
        for (size_t i = 0; i < points.size();) {
            const uint8_t type = types[i];
            const Point p = emfPointAt(points, i, small);
            // The mask takes off the close bit 0x01, so type 3 is a line that closes the figure
            // after it and type 2 a plain line.
            switch (type & 0x06) {
                case 0x06:
                    path.moveTo(p.x, p.y);
                    ++i;
                    break;
                case 0x02:
                    path.lineTo(p.x, p.y);
                    ++i;
                    break;
                case 0x04: {
                    // This return leaves the callback, not the whole drawing: what was added
                    // before it is still stroked, or stays in the figure, and the position moves
                    // to its end.
                    if (i + 2 >= points.size()) return;
                    const Point c2 = emfPointAt(points, i + 1, small), end = emfPointAt(points, i + 2, small);
                    path.curveTo(p.x, p.y, c2.x, c2.y, end.x, end.y);
                    i += 3;
                    // The group's last kind says whether it closes.
                    if (types[i - 1] & 0x01) path.close();
                    // The shared close test below must be skipped, because it would look at the
                    // kind of the group's first point instead of its last.
                    continue;
                }
                default: return;  // no kind: the record is malformed from here on
            }
            if (type & 0x01) path.close();
        }
    });
}

// Whether arcs run clockwise in the context's base space: the device's y runs down, so a
// counter-clockwise arc there is clockwise in logical units that keep that direction, and the
// other way round where the mapping turns y up.
bool emfArcRunsWithAngles(const EMFPlayback& playback) {
    // Angles grow from +x towards +y in logical units; on a y-down device that is clockwise.
    const double logicalDet = playback.dc.world.concat(playback.pageTransform()).determinant();
    const bool yKept = logicalDet > 0;
    // Two reversals cancel out, so the answer is true when both flags are true or both false. A
    // counter-clockwise direction with y kept compares false with true, and the arc runs against
    // growing angles.
    return playback.dc.arcsClockwise == yKept;
}

// The arc of the ellipse in the box from the ray through start to the ray through end, in the
// arc direction; the same rays make a whole ellipse. False for a box of no area.
bool addEMFEllipticalArc(EMFPlayback& playback, graphics::Path& path, const RectL& box, const PointL& start,
                         const PointL& end, bool lineToStart) {
    return AddMetafileEllipticalArc(path, box.Left, box.Top, box.Right, box.Bottom, start.x, start.y, end.x, end.y,
                                    emfArcRunsWithAngles(playback), lineToStart);
}

// EMR_ARC (open), EMR_CHORD (closed by a line) and EMR_PIE (closed through the centre).
void drawEMFArcShape(EMFPlayback& playback, const RectL& box, const PointL& start, const PointL& end, uint32_t type) {
    graphics::Path path;
    if (!addEMFEllipticalArc(playback, path, box, start, end, false)) return;
    // For a pie the outline goes on to the centre before it is closed. The sum is taken in double,
    // so two large 32-bit edges cannot overflow; edges at 10 and 30 give 20.
    if (type == 0x2F) path.lineTo((double(box.Left) + box.Right) / 2, (double(box.Top) + box.Bottom) / 2);
    if (type != 0x2D) path.close();
    // A plain arc is passed on as open and so only stroked, while chord and pie are also filled.
    emitEMFShape(playback, path, type != 0x2D);
}

// The corner gives the full width and height of its ellipse, and half of each is passed on as the
// radius. The division is in double, so a corner 5 wide gives 2.5.
void drawEMFRoundRect(EMFPlayback& playback, const EMR_ROUNDRECTRecord& record) {
    const RectL& box = *record.Box;
    emitEMFShape(playback,
                 UIWMFHelper::RoundRectPath(box.Left, box.Top, box.Right, box.Bottom, record.Corner->cx / 2.0,
                                            record.Corner->cy / 2.0),
                 true);
}

// EMR_FILLPATH, EMR_STROKEANDFILLPATH, EMR_STROKEPATH: the path the bracket left, used up. A
// stroke alone leaves open figures open.
void paintEMFPath(EMFPlayback& playback, graphics::DrawingMode mode) {
    graphics::Context* context = playback.context;
    // The path comes from the context, where the end of the bracket put it, not from the figure.
    // With no path there, nothing is painted.
    if (!context->isPathEmpty()) context->drawPath(mode);
    playback.figure.reset();
}

// The stored mode always includes the stroke once a fill mode record has set it, so a record that
// only fills needs the same winding rule without it. Any mode but the even-odd one gives the
// nonzero rule.
graphics::DrawingMode emfFillOnlyMode(const EMFPlayback& playback) {
    return playback.dc.mode == graphics::DrawingMode::EOFillStroke ? graphics::DrawingMode::EOFill
                                                                   : graphics::DrawingMode::Fill;
}

// --- text ------------------------------------------------------------------------------------------

std::u16string emfFaceName(const LogFont& font) {
    std::u16string name;
    // The name sits in a fixed array and ends at the first zero. A name that fills the array has
    // no zero, and the loop then ends with the array.
    for (char16_t c : font.Facename) {
        if (c == 0) break;
        name.push_back(c);
    }
    return name;
}

void drawEMFString(EMFPlayback& playback, std::u16string_view characters, double x, double y,
                   const std::vector<double>& advances) {
    const LogFont* font = playback.dc.font;
    if (!font) return;
    MetafileFont face;
    face.family = utf::encodeUTF8(emfFaceName(*font));
    face.height = font->Height;
    // The weight becomes a yes or no: 600 and above is drawn bold, while 500 is still regular.
    face.bold = font->Weight_ >= 600;
    face.italic = font->Italic != 0;
    face.escapement = font->Escapement;
    // Until a record has set a text colour the optional is empty, and black is used.
    DrawMetafileString(playback.context, playback.initialTransform, characters, x, y, face, playback.dc.textAlignment,
                       advances, playback.dc.textColor.value_or(graphics::Color::blackColor()));
}

// The spacing values of a text record, one for each character, in logical units; none when the
// record gives none or not one for every character.
std::vector<double> emfAdvances(const EmrText& text, bool horizontalAndVertical) {
    std::vector<double> advances;
    // The reader keeps one value a character: with pairs of values (ETO_PDY) that is half of them,
    // and the text is laid out by its font instead.
    // An offset of 0 points at the record's own fields, not at spacing values.
    if (!text.DxBuffer || text.Chars == 0 || text.offDx == 0 || horizontalAndVertical) return advances;
    // Spacing is stored unsigned but read as signed, so 0xFFFFFFFE is -2 and pulls the next
    // character back instead of sending it billions of units away.
    for (uint32_t i = 0; i < text.Chars; ++i) advances.push_back(double(int32_t(text.DxBuffer[i])));
    return advances;
}

void drawEMFTextRecord(EMFPlayback& playback, const EmrText& text, std::u16string_view characters) {
    const uint32_t options = text.Options;
    graphics::Context* context = playback.context;
    // ETO_OPAQUE fills the record's rectangle with the background colour first.
    if ((options & 0x02) && playback.dc.backgroundColor) {
        const RectL& r = *text.Rectangle;
        // The save and restore around the rectangle keep the selected brush's fill colour from
        // being replaced by the background colour.
        context->saveGState();
        context->setFillColor(*playback.dc.backgroundColor);
        context->fillRect(rectOfEMFBox(r));
        context->restoreGState();
    }
    const bool clipped = (options & 0x04) != 0;
    // The clip is set after the background is filled and taken off right after the string, so
    // later records are not cut to this rectangle.
    if (clipped) {
        context->saveGState();
        context->clipToRect(rectOfEMFBox(*text.Rectangle));
    }
    drawEMFString(playback, characters, text.Reference->x, text.Reference->y,
                  emfAdvances(text, (options & 0x2000) != 0));
    if (clipped) context->restoreGState();
}

void drawEMFTextW(EMFPlayback& playback, const EmrText& text) {
    if (text.Chars == 0 || !text.StringBuffer) return;
    std::u16string characters;
    characters.reserve(text.Chars);
    const uint8_t* bytes = text.StringBuffer.get();
    // Each character is put together from two bytes, low byte first, so the result depends neither
    // on the machine's byte order nor on the buffer's alignment. The bytes 0x41 0x00 give U+0041.
    // The buffer must hold twice as many bytes as there are characters.
    for (uint32_t i = 0; i < text.Chars; ++i) characters.push_back(char16_t(bytes[2 * i] | bytes[2 * i + 1] << 8));
    drawEMFTextRecord(playback, text, characters);
}

void drawEMFTextA(EMFPlayback& playback, const EmrText& text) {
    if (text.Chars == 0 || !text.StringBuffer) return;
    // Eight-bit text can be read only with a character set, which the selected font supplies;
    // without a font, set 0 is assumed.
    const uint8_t charSet = playback.dc.font ? playback.dc.font->CharSet : 0;
    drawEMFTextRecord(playback, text, DecodeMetafileText(text.StringBuffer.get(), text.Chars, charSet));
}

// --- the record loop -------------------------------------------------------------------------------

template <class Record>
const Record* emfRecordAs(const EMFRecordBase* record) {
    // The cast is checked because the type number and the object's class are separate facts: where
    // they disagree the result is null and the caller passes over the record.
    return dynamic_cast<const Record*>(record);
}

// The records that put something on the picture: the clip and the pen apply to them.
bool isEMFDrawingRecord(uint32_t type) {
    // The list is wider than what playEMFRecord draws: 0x35, for one, has no case there. That is
    // how the default case can tell a drawing that is left out from a record with nothing to draw.
    // A drawing case added to the switch must be listed here as well, or it gets neither pen nor
    // clip.
    switch (type) {
        case 0x02:
        case 0x03:
        case 0x04:
        case 0x05:
        case 0x06:
        case 0x07:
        case 0x08:
        case 0x29:
        case 0x2A:
        case 0x2B:
        case 0x2C:
        case 0x2D:
        case 0x2E:
        case 0x2F:
        case 0x35:
        case 0x36:
        case 0x37:
        case 0x38:
        case 0x3E:
        case 0x3F:
        case 0x40:
        case 0x47:
        case 0x48:
        case 0x49:
        case 0x4A:
        case 0x4C:
        case 0x4D:
        case 0x4E:
        case 0x4F:
        case 0x50:
        case 0x51:
        case 0x53:
        case 0x54:
        case 0x55:
        case 0x56:
        case 0x57:
        case 0x58:
        case 0x59:
        case 0x5A:
        case 0x5B:
        case 0x5C:
        case 0x60:
        case 0x61:
        case 0x6C:
        case 0x72:
        case 0x74:
        case 0x76: return true;
        default: return false;
    }
}

// Plays one record; false for a record of a drawing kind the player does not draw.
bool playEMFRecord(EMFPlayback& playback, const EMFRecordBase* record) {
    graphics::Context* context = playback.context;
    switch (record->Type_) {
        case 0x02:
            if (auto* r = emfRecordAs<PolyRecordBase>(record)) drawEMFPolyBezier(playback, *r);
            break;
        case 0x03:
        case 0x56:
            if (auto* r = emfRecordAs<PolyRecordBase>(record)) drawEMFPoly(playback, *r, true);
            break;
        case 0x04:
        case 0x57:
            if (auto* r = emfRecordAs<PolyRecordBase>(record)) drawEMFPoly(playback, *r, false);
            break;
        case 0x05:
        case 0x58:
            if (auto* r = emfRecordAs<PolyRecordBase>(record)) addEMFPolyBezierTo(playback, *r);
            break;
        case 0x06:
        case 0x59:
            if (auto* r = emfRecordAs<PolyRecordBase>(record)) addEMFPolyLineTo(playback, *r);
            break;
        case 0x07:
        case 0x5A:
            if (auto* r = emfRecordAs<PolyPolyRecordBase>(record)) drawEMFPolyPoly(playback, *r, false);
            break;
        case 0x08:
        case 0x5B:
            if (auto* r = emfRecordAs<PolyPolyRecordBase>(record)) drawEMFPolyPoly(playback, *r, true);
            break;
        case 0x09:
        case 0x0A:
        case 0x0B:
        case 0x0C:
        case 0x11:
        case 0x1F:
        case 0x20:
        case 0x23:
        case 0x24: PlayEMFMappingRecord(playback, *record); break;
        case 0x13:
            // Mode 1 selects the even-odd rule, under which overlapping figures leave holes; any
            // other value gives the nonzero rule. Both forms include the stroke, which
            // emfFillOnlyMode takes off where needed.
            if (auto* r = emfRecordAs<EMR_SETPOLYFILLMODERecord>(record))
                playback.dc.mode =
                    r->PolygonFillMode_ == 1 ? graphics::DrawingMode::EOFillStroke : graphics::DrawingMode::FillStroke;
            break;
        case 0x14:
            if (auto* r = emfRecordAs<EMR_SETROP2Record>(record)) playback.dc.rop2 = r->ROP2Mode;
            break;
        case 0x16:
            if (auto* r = emfRecordAs<EMR_SETTEXTALIGNRecord>(record)) playback.dc.textAlignment = r->TextAlignmentMode;
            break;
        case 0x18:
            if (auto* r = emfRecordAs<EMR_SETTEXTCOLORRecord>(record))
                playback.dc.textColor = opaqueColorOfEMF(*r->Color_);
            break;
        case 0x19:
            if (auto* r = emfRecordAs<EMR_SETBKCOLORRecord>(record))
                playback.dc.backgroundColor = opaqueColorOfEMF(*r->Color_);
            break;
        case 0x1A:
        case 0x1D:
        case 0x1E:
        case 0x43:
        case 0x4B: PlayEMFClipRecord(playback, *record); break;
        case 0x1B:
            if (auto* r = emfRecordAs<EMR_MOVETOEXRecord>(record)) {
                const double x = r->Offset->x, y = r->Offset->y;
                // The move must reach the figure as well as the position, because
                // emfFigureFromPosition looks at the position only while the figure has no point.
                // Otherwise the next line would go on from the old end.
                if (playback.bracketDepth > 0 && playback.figure) playback.figure->moveTo(x, y);
                setEMFPosition(playback, x, y);
            }
            break;
        case 0x21: SaveEMFDeviceState(playback); break;
        case 0x22:
            if (auto* r = emfRecordAs<EMR_RESTOREDCRecord>(record)) RestoreEMFDeviceState(playback, r->SavedDC);
            break;
        case 0x25:
            if (auto* r = emfRecordAs<EMR_SELECTOBJECTRecord>(record)) selectEMFObject(playback, r->ihObject);
            break;
        case 0x26:
            if (auto* r = emfRecordAs<EMR_CREATEPENRecord>(record)) {
                // The new pen is in force at once, without a select record, and is also stored so
                // that it can be selected again later. An object already stored under that index
                // is replaced.
                applyEMFCreatePen(playback, *r);
                playback.objects[r->ihPen] = const_cast<EMR_CREATEPENRecord*>(r);
            }
            break;
        case 0x27:
            if (auto* r = emfRecordAs<EMR_CREATEBRUSHINDIRECTRecord>(record)) {
                selectEMFBrush(playback, *r->LogBrush_);
                // The table refers to non-const records, hence the cast; selectEMFObject only
                // reads them.
                playback.objects[r->ihBrush] = const_cast<EMR_CREATEBRUSHINDIRECTRecord*>(r);
            }
            break;
        case 0x28:
            // Only the table entry goes. Pen and brush values were copied into the state when
            // selected, so what is in force goes on drawing.
            if (auto* r = emfRecordAs<EMR_DELETEOBJECTRecord>(record)) playback.objects.erase(r->ihObject);
            break;
        case 0x29:
            if (auto* r = emfRecordAs<EMR_ANGLEARCRecord>(record)) {
                const double start = r->StartAngle * 3.14159265358979 / 180;
                const double sweep = r->SweepAngle * 3.14159265358979 / 180;
                const double cx = r->Center->x, cy = r->Center->y, radius = r->Radius;
                // Angles count counter-clockwise on the device, that is towards -y in logical
                // units that keep the device's direction.
                const bool yKept = playback.dc.world.concat(playback.pageTransform()).determinant() > 0;
                // With start 0, sweep 90 and y kept, the angles are 0 and -pi/2, which ends the
                // arc at cy - radius, the top on a y-down device. Where the mapping turns y up,
                // the signs stay as they are.
                const double a0 = yKept ? -start : start, a1 = yKept ? -(start + sweep) : start + sweep;
                // Values that are not finite are refused, and so is a sweep of 10000 radians or
                // more, which is about 1600 turns.
                if (std::isfinite(a0) && std::isfinite(a1) && std::fabs(sweep) < 1e4)
                    drawEMFFromPosition(playback, [&](graphics::Path& path) {
                        // The line to the arc's first point joins it to the current position:
                        // centre (100, 100), radius 50 and start 0 lead to (150, 100). The arc
                        // then runs towards smaller angles when a1 is below a0.
                        path.lineTo(cx + radius * std::cos(a0), cy + radius * std::sin(a0));
                        path.addArc(cx, cy, radius, a0, a1, (a1 < a0));
                    });
            }
            break;
        case 0x2A:
            if (auto* r = emfRecordAs<EMR_ELLIPSERecord>(record)) {
                graphics::Path path;
                path.addEllipseInRect(rectOfEMFBox(*r->Box));
                emitEMFShape(playback, path, true);
            }
            break;
        case 0x2B:
            if (auto* r = emfRecordAs<EMR_RECTANGLERecord>(record)) {
                graphics::Path path;
                path.addRect(rectOfEMFBox(*r->Box));
                emitEMFShape(playback, path, true);
            }
            break;
        case 0x2C:
            if (auto* r = emfRecordAs<EMR_ROUNDRECTRecord>(record)) drawEMFRoundRect(playback, *r);
            break;
        case 0x2D:
            if (auto* r = emfRecordAs<EMR_ARCRecord>(record))
                drawEMFArcShape(playback, *r->Box, *r->Start, *r->End_, 0x2D);
            break;
        case 0x2E:
            if (auto* r = emfRecordAs<EMR_CHORDRecord>(record))
                drawEMFArcShape(playback, *r->Box, *r->Start, *r->End_, 0x2E);
            break;
        case 0x2F:
            if (auto* r = emfRecordAs<EMR_PIERecord>(record))
                drawEMFArcShape(playback, *r->Box, *r->Start, *r->End_, 0x2F);
            break;
        case 0x36:
            if (auto* r = emfRecordAs<EMR_LINETORecord>(record)) {
                const double x = r->Point_->x, y = r->Point_->y;
                drawEMFFromPosition(playback, [&](graphics::Path& path) { path.lineTo(x, y); });
            }
            break;
        case 0x37:
            if (auto* r = emfRecordAs<EMR_ARCTORecord>(record)) {
                const EMR_ARCTORecord& arc = *r;
                drawEMFFromPosition(playback, [&](graphics::Path& path) {
                    // Passing true has the arc joined to the current position by a line, and
                    // drawEMFFromPosition then moves the position to the arc's end.
                    addEMFEllipticalArc(playback, path, *arc.Box, *arc.Start, *arc.End_, true);
                });
            }
            break;
        case 0x38:
            if (auto* r = emfRecordAs<EMR_POLYDRAWRecord>(record)) drawEMFPolyDraw(playback, *r, r->abTypes.get());
            break;
        case 0x5C:
            if (auto* r = emfRecordAs<EMR_POLYDRAW16Record>(record)) drawEMFPolyDraw(playback, *r, r->abTypes.get());
            break;
        case 0x39:
            if (auto* r = emfRecordAs<EMR_SETARCDIRECTIONRecord>(record))
                playback.dc.arcsClockwise = r->ArcDirection_ == 2;
            break;
        case 0x3A:
            if (auto* r = emfRecordAs<EMR_SETMITERLIMITRecord>(record)) context->setMiterLimit(double(r->MiterLimit));
            break;
        case 0x3B:
            // A begin inside an open bracket adds a level and replaces the figure, dropping what
            // had been collected so far.
            ++playback.bracketDepth;
            playback.figure.emplace();
            break;
        case 0x3C:
            // An end without a begin is ignored, which keeps the depth from falling below zero.
            // Otherwise the figure becomes the context's path, unpainted, for one of the painting
            // records to use; the current brush and pen are the ones in force then.
            if (playback.bracketDepth > 0) {
                context->beginPath();
                if (playback.figure) context->addPath(*playback.figure);
                --playback.bracketDepth;
            }
            break;
        case 0x3D:
            if (playback.figure) playback.figure->close();
            break;
        case 0x3E: paintEMFPath(playback, emfFillOnlyMode(playback)); break;
        case 0x3F: paintEMFPath(playback, playback.dc.mode); break;
        case 0x40: paintEMFPath(playback, graphics::DrawingMode::Stroke); break;
        case 0x4C:
            if (auto* r = emfRecordAs<EMR_BITBLTRecord>(record)) PlayEMFBitBlt(playback, *r);
            break;
        case 0x4D:
            if (auto* r = emfRecordAs<EMR_STRETCHBLTRecord>(record)) PlayEMFStretchBlt(playback, *r);
            break;
        case 0x51:
            if (auto* r = emfRecordAs<EMR_STRETCHDIBITSRecord>(record)) PlayEMFStretchDIBits(playback, *r);
            break;
        case 0x72:
            if (auto* r = emfRecordAs<EMR_ALPHABLENDRecord>(record)) PlayEMFAlphaBlend(playback, *r);
            break;
        case 0x74:
            if (auto* r = emfRecordAs<EMR_TRANSPARENTBLTRecord>(record)) PlayEMFTransparentBlt(playback, *r);
            break;
        case 0x52:
            if (auto* r = emfRecordAs<EMR_EXTCREATEFONTINDIRECTWRecord>(record)) {
                playback.objects[r->ihFonts] = const_cast<EMR_EXTCREATEFONTINDIRECTWRecord*>(r);
                playback.dc.font = dynamic_cast<const LogFont*>(r->elw.get());
            }
            break;
        case 0x53:
            if (auto* r = emfRecordAs<EMR_EXTTEXTOutARecord>(record)) drawEMFTextA(playback, *r->aEmrText);
            break;
        case 0x54:
            if (auto* r = emfRecordAs<EMR_EXTTEXTOutWRecord>(record)) drawEMFTextW(playback, *r->wEmrText);
            break;
        case 0x5E:
            if (auto* r = emfRecordAs<EMR_CREATEDIBPATTERNBRUSHPTRecord>(record))
                playback.objects[r->ihBrush] = const_cast<EMR_CREATEDIBPATTERNBRUSHPTRecord*>(r);
            break;
        case 0x5F:
            if (auto* r = emfRecordAs<EMR_EXTCREATEPENRecord>(record)) {
                applyEMFExtendedPen(playback, *r);
                playback.objects[r->ihPen] = const_cast<EMR_EXTCREATEPENRecord*>(r);
            }
            break;
        // A type without a case is fine as long as it draws nothing; a drawing type that ends up
        // here returns false and is counted by the caller as not drawn.
        default: return !isEMFDrawingRecord(record->Type_);
    }
    return true;
}

}  // namespace

bool UIEMFHelper::PlaybackSizeOfEMFObject(const EMFObject* object, int64_t& width, int64_t& height) {
    // Both results are zeroed first, so a missing object or header gives 0 by 0 along with false.
    width = height = 0;
    if (!object || !object->m_pHeaderRecord) return false;
    const EMFHeader& header = *object->m_pHeaderRecord->Header_;
    const RectL& bounds = *header.Bounds;
    const RectL& frame = *header.Frame_;
    width = int64_t(bounds.Right) - bounds.Left;
    const int64_t frameWidth = int64_t(frame.Right) - frame.Left;
    // Differences of 32-bit values need 33 bits, so their product is taken in 128. The frame is
    // in hundredths of a millimetre, which rarely give whole pixels: the height is the nearest,
    // not the one below (a 160-pixel picture's frame of 4233 gives 159.98).
    if (frameWidth != 0) {
        // The height follows the frame's proportions at the width of the bounds. With a width of
        // 200 and a frame of 5000 by 2513, scaled is 502600; adding half of 5000 gives 505100, and
        // the division gives 101, where plain division would give 100.
        const __int128 scaled = __int128(int64_t(frame.Bottom) - frame.Top) * width;
        const __int128 half = (frameWidth < 0 ? -frameWidth : frameWidth) / 2;
        // Integer division cuts towards zero, so half the divisor has to push the value away from
        // zero. Which way that is depends on whether the two signs agree.
        const __int128 rounded = (scaled < 0) == (frameWidth < 0) ? scaled + (frameWidth < 0 ? -half : half)
                                                                  : scaled - (frameWidth < 0 ? -half : half);
        height = int64_t(rounded / frameWidth);
    } else {
        // A frame without width has no proportions to follow and would divide by zero, so the
        // height of the bounds is used.
        height = int64_t(bounds.Bottom) - bounds.Top;
    }
    return width > 0 && height > 0;
}

// The size asked for is not used: the bitmap takes the picture's own size, cut down where that
// exceeds the bounds.
Ref<graphics::Image> UIEMFHelper::CGImageFromEMFObjectImageSize(const EMFObject* object, Size) {
    int64_t width = 0, height = 0;
    if (!PlaybackSizeOfEMFObject(object, width, height)) return nullptr;
    // Bounds are 32-bit: the bitmap is bounded, the records keep their space under a device scale.
    const Size pixels = UIWMFHelper::PixelSizeWithinBounds(double(width), double(height));
    const uint32_t pixelWidth = uint32_t(pixels.width), pixelHeight = uint32_t(pixels.height);
    if (!graphics::BeginImageContext({float(pixelWidth), float(pixelHeight)})) return nullptr;
    graphics::Context* context = graphics::GetCurrentContext();
    // The records are still laid out over the full width and height, and this scale shrinks them
    // to the bitmap. If 20000 units had to fit 5000 pixels, x would be scaled by 0.25.
    context->scaleCTM(double(pixelWidth) / double(width), double(pixelHeight) / double(height));
    PlayEMFObjectInContext(context, object);
    // The image must be fetched before the image context is ended, since it is read from the
    // current one.
    Ref<graphics::Image> image = graphics::GetImageFromCurrentImageContext();
    graphics::EndImageContext();
    return image;
}

bool UIEMFHelper::PlayEMFObjectInContext(graphics::Context* context, const EMFObject* object,
                                         MetafilePlaybackReport* report) {
    EMFPlayback playback;
    // This check comes before anything touches the context, so a false return leaves it as it was.
    // On success the picture fills the box from (0, 0) to width and height in the caller's units,
    // with y down; the caller sets the place and scale beforehand.
    if (!context || !PlaybackSizeOfEMFObject(object, playback.width, playback.height)) return false;
    playback.context = context;
    playback.object = object;
    playback.header = object->m_pHeaderRecord->Header_.get();
    playback.savedStates = make<DCSelector>(context);
    // White agrees with the fill colour given to the context below, so the state and the context
    // start out with the same brush.
    playback.dc.brushColor.Red = playback.dc.brushColor.Green = playback.dc.brushColor.Blue = 255;
    const EMFHeader& header = *playback.header;
    // The reference device's size in pixels over its size in millimetres gives its resolution:
    // 1920 over 480 is 4 pixels a millimetre. A size of zero or less leaves the playback's default
    // and avoids a division by zero.
    if (header.Device->cx > 0 && header.Millimeters->cx > 0)
        playback.devicePixelsPerMillimetreX = double(header.Device->cx) / header.Millimeters->cx;
    if (header.Device->cy > 0 && header.Millimeters->cy > 0)
        playback.devicePixelsPerMillimetreY = double(header.Device->cy) / header.Millimeters->cy;

    // The context is handed back with as many states saved as it came with.
    context->saveGState();
    playback.initialTransform = context->getCTM();
    context->setFillColor(graphics::Color::rgb(1, 1, 1, 1));
    context->setLineJoin(graphics::LineJoin::Round);
    context->setLineCap(graphics::LineCap::Round);
    // The bounds' top-left device pixel is the picture's; their height spans the picture's.
    const RectL& bounds = *header.Bounds;
    const int64_t boundsHeight = int64_t(bounds.Bottom) - bounds.Top;
    // The height taken from the frame can differ slightly from the bounds' own, and this factor
    // evens it out: bounds 100 high in a picture 101 high are stretched by 1.01.
    const double sy = boundsHeight > 0 ? double(playback.height) / double(boundsHeight) : 1;
    playback.deviceTransform = graphics::Transform::translation(-double(bounds.Left), -double(bounds.Top))
                                   .concat(graphics::Transform::scaling(1, sy))
                                   .concat(playback.initialTransform);
    // Where the records' bounds are only part of the frame, the frame is what the picture's place
    // shows, as LibreOffice draws such a picture: an embedded document's preview whose bounds are
    // half its frame's width keeps its size within the frame rather than being stretched over
    // the whole. The frame (hundredths of a millimetre, in the reference device's pixels) is taken
    // only where it holds the bounds: a frame smaller than what was drawn is not believed.
    const RectL& frame = *header.Frame_;
    // Frame units are hundredths of a millimetre, hence the division by 100: at 4 pixels a
    // millimetre, a frame edge at 5000 lies at pixel 200.
    const double mmX = playback.devicePixelsPerMillimetreX / 100, mmY = playback.devicePixelsPerMillimetreY / 100;
    const double fx0 = frame.Left * mmX, fx1 = frame.Right * mmX, fy0 = frame.Top * mmY, fy1 = frame.Bottom * mmY;
    const double slack = 2;
    // The frame counts only if the device's size is known, it measures at least a pixel each way,
    // and no edge of the bounds sticks out of it by more than the slack of 2 pixels.
    const bool framed = header.Device->cx > 0 && header.Millimeters->cx > 0 && header.Device->cy > 0 &&
                        header.Millimeters->cy > 0 && fx1 - fx0 >= 1 && fy1 - fy0 >= 1 &&
                        fx0 <= bounds.Left + slack && fy0 <= bounds.Top + slack && fx1 >= bounds.Right - slack &&
                        fy1 >= bounds.Bottom - slack;
    const double boundsWidth = double(int64_t(bounds.Right) - bounds.Left);
    // Small differences come from rounding and keep the bounds in use. For bounds 400 wide the
    // frame must be wider than 410 (400 * 1.02 + 2), or pass the same test in height.
    if (framed && (fx1 - fx0 > boundsWidth * 1.02 + slack || fy1 - fy0 > double(boundsHeight) * 1.02 + slack))
        playback.deviceTransform =
            graphics::Transform::translation(-fx0, -fy0)
                .concat(graphics::Transform::scaling(double(playback.width) / (fx1 - fx0),
                                                     double(playback.height) / (fy1 - fy0)))
                .concat(playback.initialTransform);
    playback.updateTransform();

    const auto& records = object->m_pRecords;
    playback.records = &records;
    for (size_t i = 0; i < records.size(); ++i) {
        const Ref<EMFRecordBase>& record = records[i];
        if (!record) continue;
        playback.recordIndex = i;
        const uint32_t type = record->Type_;
        const bool drawing = isEMFDrawingRecord(type);
        bool played = true;
        if (drawing) {
            if (report) ++report->drawingRecords;
            // The pen is set before the clip's state is saved, and again for each drawing record,
            // since a mapping record in between may have changed the size of a pixel.
            applyEMFLineForDrawing(playback);
            const bool clipped = playback.dc.clip.active();
            if (clipped) {
                // A context's clip can be narrowed but not widened, so it is applied for one
                // record inside a saved state and taken off again. The next record can then have a
                // larger clip or none.
                context->saveGState();
                playback.dc.clip.apply(context);
            }
            played = playEMFRecord(playback, record.get());
            if (clipped) context->restoreGState();
        } else {
            // State records run outside such a saved state; a colour or join set inside it would
            // be undone by the restore and lost to the records that follow.
            playEMFRecord(playback, record.get());
        }
        // EMF+ records ride in comments and are not played: a picture drawn by them alone is one
        // the player leaves out.
        if (report && dynamic_cast<const EMR_COMMENT_EMFPLUSRecord*>(record.get()))
            ++report->notDrawn["EMR_COMMENT (EMF+)"];
        if (!played && report) {
            const char* name = EMFRecordTypeName(type);
            ++report->notDrawn[name ? name : "type " + std::to_string(type)];
        }
    }
    // Saved context states form a stack, so those the records left open have to be dealt with
    // before the restore below, which pairs with the save made ahead of the loop.
    playback.savedStates->restoreDC(0);
    context->restoreGState();
    // True means the records were gone through, not that each was drawn; what was left out can be
    // seen only in the report.
    return true;
}

}  // namespace tsr
