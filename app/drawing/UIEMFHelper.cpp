#include "app/drawing/UIEMFHelper.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/drawing/EMFPlayback.h"
#include "app/drawing/UIWMFHelper.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/String.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextFont.h"

namespace tsr {

bool EMFPlayback::setTransformIfUsable(const graphics::Transform& transform) {
    if (!transform.isInvertible()) return false;
    context->setCTM(transform);
    return true;
}

bool EMFPlayback::appendTransformIfUsable(const graphics::Transform& matrix) {
    return setTransformIfUsable(matrix.concat(context->getCTM()));
}

namespace {

constexpr uint32_t kGeometricPen = 0x10000;
constexpr uint32_t kNullPenStyle = 5;
constexpr uint32_t kStockObject = 0x80000000;
// A font is never drawn larger than a bitmap may be wide: a height of 2^31 units would ask the
// font engine for glyphs it cannot scale.
constexpr double kLargestEMFFontSize = graphics::kMaximumImageSide;

graphics::Color opaqueColorOfEMF(const ColorRef& color) {
    return graphics::Color::rgb(color.Red / 255.0, color.Green / 255.0, color.Blue / 255.0, 1);
}

Point emfPointAt(const std::vector<Ref<Object>>& points, size_t i, bool small) {
    // The reader made every point of the kind the record's flag names.
    if (small) {
        const auto* p = static_cast<const PointS*>(points[i].get());
        return {float(p->x), float(p->y)};
    }
    const auto* p = static_cast<const PointL*>(points[i].get());
    return {float(p->x), float(p->y)};
}

Rect rectOfEMFBox(const RectL& box) {
    return {{float(box.Left), float(box.Top)},
            {float(int64_t(box.Right) - box.Left), float(int64_t(box.Bottom) - box.Top)}};
}

// --- brushes and pens ----------------------------------------------------------------------------

void setEMFBrush(EMFPlayback& playback, uint32_t style, const ColorRef* color, uint32_t hatch) {
    playback.brushStyle = style;
    playback.brushHatch = hatch;
    if (color) {
        playback.brushColor.Red = color->Red;
        playback.brushColor.Green = color->Green;
        playback.brushColor.Blue = color->Blue;
    }
}

void applyEMFBrush(graphics::Context* context, uint32_t style, const ColorRef& color) {
    if (style == 0) context->setFillColor(opaqueColorOfEMF(color));
    else if (style == 1) context->setFillColor(graphics::Color::rgb(1, 1, 1, 0));
    else Log("pLogBrushEx_->BrushStyle not handled.");
}

void applyCurrentEMFBrush(EMFPlayback& playback) {
    applyEMFBrush(playback.context, playback.brushStyle, playback.brushColor);
}

void selectEMFBrush(EMFPlayback& playback, const LogBrushEx& brush) {
    applyEMFBrush(playback.context, brush.BrushStyle, *brush.Color_);
    setEMFBrush(playback, brush.BrushStyle, brush.Color_.get(), brush.BrushHatch);
}

// A geometric pen's width is measured in the bitmap's pixels: the size (width, width) through
// the transform in force, taken relative to the bitmap's own.
double emfDeviceWidth(const EMFPlayback& playback, double width) {
    const graphics::Transform& ctm = playback.context->getCTM();
    const graphics::Transform& initial = playback.initialTransform;
    const double inBase = ctm.a * width + ctm.c * width;
    const double inBaseY = ctm.b * width + ctm.d * width;
    const double det = initial.determinant();
    if (det == 0) return 0;
    // The inverse of the initial transform's linear part, applied to the base-space size.
    return std::fabs((initial.d * inBase - initial.c * inBaseY) / det);
}

double applyEMFPen(EMFPlayback& playback, uint32_t style, double width, const ColorRef* color) {
    double lineWidth = 1.0;
    if (style & kGeometricPen) lineWidth = 64 * emfDeviceWidth(playback, width);
    playback.context->setLineWidth(lineWidth);
    graphics::Color stroke = color ? opaqueColorOfEMF(*color) : graphics::Color::rgb(1, 1, 1, 1);
    if (style == kNullPenStyle) stroke.alpha = 0;
    playback.context->setStrokeColor(stroke);
    return lineWidth;
}

void applyEMFCreatePen(EMFPlayback& playback, const EMR_CREATEPENRecord& record) {
    const LogPen& pen = *record.LogPen_;
    applyEMFPen(playback, pen.PenStyle_, pen.Width->x, pen.ColorRef_.get());
}

void applyEMFExtendedPen(EMFPlayback& playback, const EMR_EXTCREATEPENRecord& record) {
    const LogPenEx& pen = *record.elp;
    const double w = applyEMFPen(playback, pen.PenStyle_, pen.Width, pen.ColorRef_.get());
    graphics::Context* context = playback.context;
    const uint32_t style = pen.PenStyle_;
    context->setLineJoin((style & 0x1000)   ? graphics::LineJoin::Bevel
                         : (style & 0x2000) ? graphics::LineJoin::Miter
                                            : graphics::LineJoin::Round);
    context->setLineCap((style & 0x100)   ? graphics::LineCap::Square
                        : (style & 0x200) ? graphics::LineCap::Butt
                                          : graphics::LineCap::Round);
    switch (style & 7) {
        case 7: {
            // Lengths that are all zero or not finite leave the line solid (the context's rule).
            std::vector<double> lengths;
            const uint32_t count = record.elp->StyleEntry ? pen.NumStyleEntries : 0;
            for (uint32_t i = 0; i < count; ++i) lengths.push_back(double(pen.StyleEntry[i]));
            context->setLineDash(0, lengths);
            break;
        }
        case 5: context->setLineDash(1.0, {}); break;
        case 4: context->setLineDash(0, {4 * w, 3 * w, w, 3 * w, w, 3 * w}); break;
        case 3: context->setLineDash(0, {4 * w, 3 * w, w, 3 * w}); break;
        case 2: context->setLineDash(0, {w, w}); break;
        case 1: context->setLineDash(0, {4 * w, 3 * w}); break;
        default: break;
    }
}

// --- objects ---------------------------------------------------------------------------------------

LogFont* defaultEMFFont(EMFPlayback& playback) {
    if (!playback.defaultFont) playback.defaultFont = make<LogFont>();
    return playback.defaultFont.get();
}

void selectEMFStockFont(EMFPlayback& playback, uint8_t charSet, uint8_t pitchAndFamily) {
    LogFont* font = defaultEMFFont(playback);
    font->CharSet = charSet;
    font->PitchAndFamily_ = pitchAndFamily;
    playback.font = font;
}

void selectEMFStockObject(EMFPlayback& playback, uint32_t index) {
    auto greyBrush = [&](uint8_t level) {
        ColorRef grey;
        grey.Red = grey.Green = grey.Blue = level;
        setEMFBrush(playback, 0, &grey, 0);
        applyCurrentEMFBrush(playback);
    };
    auto pen = [&](uint32_t style, const ColorRef* color) { applyEMFPen(playback, style, 1, color); };
    ColorRef white, black;
    white.Red = white.Green = white.Blue = 255;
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
        case 0x0F:
        case 0x12:
        case 0x13: break;
        default: Log("pSelectobject->ihObject value unknown"); break;
    }
    playback.patternBrush = nullptr;
}

void selectEMFObject(EMFPlayback& playback, uint32_t index) {
    if (index >= kStockObject) return selectEMFStockObject(playback, index);
    const auto found = playback.objects.find(index);
    EMFRecordBase* object = found == playback.objects.end() ? nullptr : found->second.get();
    if (auto* pen = dynamic_cast<EMR_CREATEPENRecord*>(object)) {
        applyEMFCreatePen(playback, *pen);
    } else if (auto* brush = dynamic_cast<EMR_CREATEBRUSHINDIRECTRecord*>(object)) {
        selectEMFBrush(playback, *brush->LogBrush_);
    } else if (auto* extendedPen = dynamic_cast<EMR_EXTCREATEPENRecord*>(object)) {
        applyEMFExtendedPen(playback, *extendedPen);
    } else if (auto* font = dynamic_cast<EMR_EXTCREATEFONTINDIRECTWRecord*>(object)) {
        playback.font = dynamic_cast<const LogFont*>(font->elw.get());
    } else {
        playback.patternBrush = dynamic_cast<const EMR_CREATEDIBPATTERNBRUSHPTRecord*>(object);
        return;
    }
    playback.patternBrush = nullptr;
}

// --- mapping ---------------------------------------------------------------------------------------

// The window is mapped onto the viewport extent when one was given (device units, one a unit of
// the bitmap), else onto the whole bitmap. Programs that write a window of 2540 units on a
// viewport of 96 ask for hundredths of a millimetre at 96 dpi, not for the window to fill the
// picture: mapped onto the whole bitmap, their drawings came out several times too large.
void setEMFWindowExtent(EMFPlayback& playback, const SizeL& extent) {
    const bool onViewport = playback.viewportExtentSet && playback.viewportExtentX && playback.viewportExtentY;
    const double targetX = onViewport ? double(playback.viewportExtentX) : double(playback.width);
    const double targetY = onViewport ? double(playback.viewportExtentY) : double(playback.height);
    const double sx = targetX / extent.cx, sy = targetY / extent.cy;
    const graphics::Transform mapping =
        graphics::Transform::scaling(sx, sy)
            .concat(graphics::Transform::translation(-playback.windowOrigin.x * sx, -playback.windowOrigin.y * sy))
            .concat(playback.initialTransform);
    playback.setTransformIfUsable(mapping);
    playback.mappingSet = true;
}

void setEMFViewportExtent(EMFPlayback& playback, const SizeL& extent) {
    playback.viewportExtentX = extent.cx;
    playback.viewportExtentY = extent.cy;
    playback.viewportExtentSet = true;
    if (playback.headerHasExtension2) return;
    // A y-up mapping of the frame onto the bitmap: the bitmap's raw coordinates, origin at the
    // bottom-left corner.
    const RectL& frame = *playback.header->Frame_;
    const int64_t frameWidth = int64_t(frame.Right) - frame.Left, frameHeight = int64_t(frame.Bottom) - frame.Top;
    const float tx = float(-int64_t(frame.Left) * playback.width) / float(frameWidth);
    const float ty = float(int64_t(frame.Bottom) * playback.width) / float(frameHeight);
    const float sx = float(playback.width) / float(extent.cx), sy = -float(playback.height) / float(extent.cy);
    const graphics::Transform rawSpace =
        graphics::Transform{1, 0, 0, -1, 0, double(playback.height)}.concat(playback.initialTransform);
    playback.setTransformIfUsable(
        graphics::Transform::scaling(sx, sy).concat(graphics::Transform::translation(tx, ty)).concat(rawSpace));
    playback.mappingSet = true;
}

void setEMFViewportOrigin(EMFPlayback& playback, const PointL& origin) {
    graphics::Context* context = playback.context;
    if (!playback.mappingSet) {
        context->setCTM(playback.initialTransform);
        playback.mappingSet = true;
    }
    const double s = double(playback.width) / double(int64_t(playback.header->Bounds->Right) - origin.x);
    const graphics::Transform step =
        graphics::Transform::scaling(s, s).concat(graphics::Transform::translation(origin.x, origin.y));
    const graphics::Transform base = step.concat(playback.initialTransform);
    // A scale that is not finite (the origin at the bounds' right edge) or zero maps nothing.
    if (base.isInvertible()) {
        playback.baseTransform = base;
        playback.appendTransformIfUsable(step);
    }
    if (playback.savedBeforeViewport) playback.viewportAfterSave = true;
}

void setEMFWorldTransform(EMFPlayback& playback, const XForm& form) {
    const graphics::Transform world = TransformOfXForm(form).concat(playback.baseTransform);
    playback.setTransformIfUsable(world);
}

// --- paths -----------------------------------------------------------------------------------------

// Segments go to the figure path, and to the image clip path while the mode is non-zero.
template <class Add>
void addToEMFFigure(EMFPlayback& playback, Add add) {
    if (!playback.figure) return;
    add(*playback.figure);
    if (playback.nonZeroMode()) {
        if (!playback.imageClip) playback.imageClip.emplace();
        add(*playback.imageClip);
    }
}

void drawEMFPoly(EMFPlayback& playback, const PolyRecordBase& record, bool closed) {
    graphics::Path path;
    for (size_t i = 0; i < record.aPoints_.size(); ++i) {
        const Point p = emfPointAt(record.aPoints_, i, record.m_b3SmallPoints);
        if (i == 0) path.moveTo(p.x, p.y);
        else path.lineTo(p.x, p.y);
    }
    if (closed) path.close();
    playback.context->beginPath();
    playback.context->addPath(path);
    playback.paint();
}

void drawEMFPolyPoly(EMFPlayback& playback, const PolyPolyRecordBase& record, bool closed) {
    graphics::Path path;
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
    graphics::Context* context = playback.context;
    context->beginPath();
    context->addPath(path);
    if (closed) context->closePath();
    playback.paint();
}

void drawEMFPolyBezier(EMFPlayback& playback, const PolyRecordBase& record) {
    const auto& points = record.aPoints_;
    if (points.empty()) return;
    const bool small = record.m_b3SmallPoints;
    const Point first = emfPointAt(points, 0, small);
    graphics::Path path;
    path.moveTo(first.x, first.y);
    Point last = first;
    // An incomplete last group is ignored.
    for (size_t i = 1; i + 2 < points.size(); i += 3) {
        const Point c1 = emfPointAt(points, i, small), c2 = emfPointAt(points, i + 1, small),
                    end = emfPointAt(points, i + 2, small);
        path.curveTo(c1.x, c1.y, c2.x, c2.y, end.x, end.y);
        last = end;
    }
    if (last.x != first.x || last.y != first.y) path.moveTo(first.x, first.y);
    graphics::Context* context = playback.context;
    context->beginPath();
    context->addPath(path);
    context->closePath();
    playback.paint();
}

void addEMFPolyBezierTo(EMFPlayback& playback, const PolyRecordBase& record) {
    const auto& points = record.aPoints_;
    const bool small = record.m_b3SmallPoints;
    // An incomplete last group is dropped.
    for (size_t i = 0; i + 2 < points.size(); i += 3) {
        const Point c1 = emfPointAt(points, i, small), c2 = emfPointAt(points, i + 1, small),
                    end = emfPointAt(points, i + 2, small);
        addToEMFFigure(playback, [&](graphics::Path& path) { path.curveTo(c1.x, c1.y, c2.x, c2.y, end.x, end.y); });
    }
}

void addEMFPolyLineTo(EMFPlayback& playback, const PolyRecordBase& record) {
    for (size_t i = 0; i < record.aPoints_.size(); ++i) {
        const Point p = emfPointAt(record.aPoints_, i, record.m_b3SmallPoints);
        addToEMFFigure(playback, [&](graphics::Path& path) { path.lineTo(p.x, p.y); });
    }
}

// One quadratic curve from the path's current point to end, its control point where the
// tangents at start and end of a circle about the box's centre meet. Where they do not meet
// (an end straight above or below the centre, parallel tangents) a line goes to end instead.
void addEMFArcTo(graphics::Path& path, const RectL& box, const PointL& start, const PointL& end) {
    const double cx = (double(box.Left) + box.Right) / 2, cy = (double(box.Top) + box.Bottom) / 2;
    const float m1 = float((start.y - cy) / (start.x - cx));
    const float m2 = float((end.y - cy) / (end.x - cx));
    const float k1 = float(start.x) + float(start.y) * m1;
    const float k2 = float(end.x) + float(end.y) * m2;
    const float x = (k1 * m2 - m1 * k2) / (m2 - m1), y = (k2 - k1) / (m2 - m1);
    if (std::isfinite(x) && std::isfinite(y)) path.quadTo(x, y, end.x, end.y);
    else path.lineTo(end.x, end.y);
}

void drawEMFArc(EMFPlayback& playback, const EMR_ARCRecord& record) {
    graphics::Path path;
    path.moveTo(record.Start->x, record.Start->y);
    addEMFArcTo(path, *record.Box, *record.Start, *record.End_);
    playback.context->beginPath();
    playback.context->addPath(path);
    playback.paint();
}

void drawEMFRoundRect(EMFPlayback& playback, const EMR_ROUNDRECTRecord& record) {
    const RectL& box = *record.Box;
    playback.context->beginPath();
    playback.context->addPath(UIWMFHelper::RoundRectPath(box.Left, box.Top, box.Right, box.Bottom,
                                                         record.Corner->cx / 2.0, record.Corner->cy / 2.0));
    playback.paint();
}

void closeEMFFigure(EMFPlayback& playback) {
    if (playback.nonZeroMode() && playback.imageClip && !playback.imageClip->isEmpty()) {
        DrawEMFPendingImageClipped(playback);
        playback.imageClip.reset();
    }
    if (playback.figure) playback.figure->close();
}

// EMR_FILLPATH, EMR_STROKEANDFILLPATH, EMR_STROKEPATH.
void paintEMFPath(EMFPlayback& playback, graphics::DrawingMode mode) {
    if (playback.figure && !playback.figure->isEmpty()) {
        playback.context->closePath();
        playback.context->drawPath(mode);
        playback.pendingImage = nullptr;
    }
    playback.figure.reset();
    playback.clipPathSelected = false;
}

graphics::DrawingMode emfFillOnlyMode(const EMFPlayback& playback) {
    return playback.mode == graphics::DrawingMode::EOFillStroke ? graphics::DrawingMode::EOFill
                                                                : graphics::DrawingMode::Fill;
}

// --- text ------------------------------------------------------------------------------------------

std::u16string emfFaceName(const LogFont& font) {
    std::u16string name;
    for (char16_t c : font.Facename) {
        if (c == 0) break;
        name.push_back(c);
    }
    return name;
}

void drawEMFText(EMFPlayback& playback, const EMR_EXTTEXTOutWRecord& record) {
    const EmrText& text = *record.wEmrText;
    const LogFont* font = playback.font;
    Ref<String> faceName = font ? String::create(emfFaceName(*font)) : nullptr;
    if (faceName && faceName->view().empty()) faceName = nullptr;
    const double size = font ? std::min(kLargestEMFFontSize, double(std::llabs(int64_t(font->Height)))) : 0;
    const Ref<String> fontName = UIWMFHelper::FontNameFromWMFFontString(faceName.get());

    const RectL& frame = *playback.header->Frame_;
    const double x = text.Reference->x;
    double y = double(text.Reference->y) * double(playback.height) / double(int64_t(frame.Bottom) - frame.Top);
    if (record.iGraphicsMode == 1) y *= record.eyScale;
    if (playback.textAlignment & (0x08 | 0x10)) y -= 0.3 * size;

    graphics::Context* context = playback.context;
    // Text before any text colour is drawn black, a device context's default text colour.
    context->setFillColor(playback.textColor.value_or(graphics::Color::blackColor()));
    if (std::isfinite(y) && size > 0 && text.Chars > 0 && text.StringBuffer) {
        std::u16string characters;
        characters.reserve(text.Chars);
        const uint8_t* bytes = text.StringBuffer.get();
        for (uint32_t i = 0; i < text.Chars; ++i) characters.push_back(char16_t(bytes[2 * i] | bytes[2 * i + 1] << 8));
        if (Ref<text::TextFont> textFont = text::TextFont::fontWithName(fontName->view(), float(size)))
            text::DrawStringAtPoint(context, characters, textFont.get(), {float(x), float(y)});
    }
    applyCurrentEMFBrush(playback);
}

// --- the record loop -------------------------------------------------------------------------------

template <class Record>
const Record* emfRecordAs(const EMFRecordBase* record) {
    return dynamic_cast<const Record*>(record);
}

void playEMFRecord(EMFPlayback& playback, const EMFRecordBase* record) {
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
            if (auto* r = emfRecordAs<EMR_SETWINDOWEXTEXRecord>(record)) setEMFWindowExtent(playback, *r->Extent);
            break;
        case 0x0A:
            if (auto* r = emfRecordAs<EMR_SETWINDOWORGEXRecord>(record)) {
                playback.windowOrigin = {float(r->Origin->x), float(r->Origin->y)};
                playback.mappingSet = true;
            }
            break;
        case 0x0B:
            if (auto* r = emfRecordAs<EMR_SETVIEWPORTEXTEXRecord>(record)) setEMFViewportExtent(playback, *r->Extent);
            break;
        case 0x0C:
            if (auto* r = emfRecordAs<EMR_SETVIEWPORTORGEXRecord>(record)) setEMFViewportOrigin(playback, *r->Origin);
            break;
        case 0x13:
            if (auto* r = emfRecordAs<EMR_SETPOLYFILLMODERecord>(record))
                playback.mode =
                    r->PolygonFillMode_ == 1 ? graphics::DrawingMode::EOFillStroke : graphics::DrawingMode::FillStroke;
            break;
        case 0x14:
            if (auto* r = emfRecordAs<EMR_SETROP2Record>(record)) playback.rop2 = r->ROP2Mode;
            break;
        case 0x16:
            if (auto* r = emfRecordAs<EMR_SETTEXTALIGNRecord>(record)) playback.textAlignment = r->TextAlignmentMode;
            break;
        case 0x18:
            if (auto* r = emfRecordAs<EMR_SETTEXTCOLORRecord>(record))
                playback.textColor = opaqueColorOfEMF(*r->Color_);
            break;
        case 0x1B:
            if (auto* r = emfRecordAs<EMR_MOVETOEXRecord>(record)) {
                const double x = r->Offset->x, y = r->Offset->y;
                if (playback.bracketDepth > 0) {
                    if (playback.figure) {
                        playback.figure->moveTo(x, y);
                        if (playback.nonZeroMode()) {
                            playback.imageClip.emplace();
                            playback.imageClip->moveTo(x, y);
                        }
                    }
                } else {
                    context->moveToPoint(x, y);
                }
            }
            break;
        case 0x21:
            playback.savedStates->saveDC();
            if (!playback.viewportAfterSave) playback.savedBeforeViewport = true;
            break;
        case 0x22:
            if (auto* r = emfRecordAs<EMR_RESTOREDCRecord>(record)) {
                const graphics::Transform current = context->getCTM();
                // At most the states saved are restored, however large the count.
                playback.savedStates->restoreDC(r->SavedDC);
                if (playback.savedBeforeViewport && playback.viewportAfterSave) {
                    context->setCTM(current);
                    playback.savedBeforeViewport = false;
                }
            }
            break;
        case 0x23:
            if (auto* r = emfRecordAs<EMR_SETWORLDTRANSFORMRecord>(record)) setEMFWorldTransform(playback, *r->Xform_);
            break;
        case 0x24:
            if (auto* r = emfRecordAs<EMR_MODIFYWORLDTRANSFORMRecord>(record))
                setEMFWorldTransform(playback, *r->Xform_);
            break;
        case 0x25:
            if (auto* r = emfRecordAs<EMR_SELECTOBJECTRecord>(record)) selectEMFObject(playback, r->ihObject);
            break;
        case 0x26:
            if (auto* r = emfRecordAs<EMR_CREATEPENRecord>(record)) {
                applyEMFCreatePen(playback, *r);
                playback.objects[r->ihPen] = const_cast<EMR_CREATEPENRecord*>(r);
            }
            break;
        case 0x27:
            if (auto* r = emfRecordAs<EMR_CREATEBRUSHINDIRECTRecord>(record)) {
                selectEMFBrush(playback, *r->LogBrush_);
                playback.objects[r->ihBrush] = const_cast<EMR_CREATEBRUSHINDIRECTRecord*>(r);
            }
            break;
        case 0x28:
            if (auto* r = emfRecordAs<EMR_DELETEOBJECTRecord>(record)) playback.objects.erase(r->ihObject);
            break;
        case 0x29:
            if (auto* r = emfRecordAs<EMR_ANGLEARCRecord>(record)) {
                const double start = r->StartAngle * 3.14159265358979 / 180;
                const double sweep = r->SweepAngle * 3.14159265358979 / 180;
                const double cx = r->Center->x, cy = r->Center->y, radius = r->Radius;
                if (std::isfinite(start) && std::isfinite(sweep))
                    addToEMFFigure(playback, [&](graphics::Path& path) {
                        path.addArc(cx, cy, radius, start, start + sweep, sweep < 0);
                    });
            }
            break;
        case 0x2A:
            if (auto* r = emfRecordAs<EMR_ELLIPSERecord>(record)) {
                context->addEllipseInRect(rectOfEMFBox(*r->Box));
                playback.paint();
            }
            break;
        case 0x2B:
            if (auto* r = emfRecordAs<EMR_RECTANGLERecord>(record)) {
                context->addRect(rectOfEMFBox(*r->Box));
                playback.paint();
            }
            break;
        case 0x2C:
            if (auto* r = emfRecordAs<EMR_ROUNDRECTRecord>(record)) drawEMFRoundRect(playback, *r);
            break;
        case 0x2D:
            if (auto* r = emfRecordAs<EMR_ARCRecord>(record)) drawEMFArc(playback, *r);
            break;
        case 0x36:
            if (auto* r = emfRecordAs<EMR_LINETORecord>(record)) {
                const double x = r->Point_->x, y = r->Point_->y;
                if (playback.bracketDepth > 0) {
                    addToEMFFigure(playback, [&](graphics::Path& path) { path.lineTo(x, y); });
                } else {
                    const Point from = context->getPathCurrentPoint();
                    context->moveToPoint(from.x, from.y);
                    context->addLineToPoint(x, y);
                    context->strokePath();
                    // The next line starts where this one ended.
                    context->moveToPoint(x, y);
                }
            }
            break;
        case 0x37:
            if (auto* r = emfRecordAs<EMR_ARCTORecord>(record))
                addToEMFFigure(playback, [&](graphics::Path& path) {
                    path.lineTo(r->Start->x, r->Start->y);
                    addEMFArcTo(path, *r->Box, *r->Start, *r->End_);
                });
            break;
        case 0x3B:
            ++playback.bracketDepth;
            playback.figure.emplace();
            break;
        case 0x3C:
            if (playback.figure) context->addPath(*playback.figure);
            if (playback.bracketDepth > 0) --playback.bracketDepth;
            break;
        case 0x3D: closeEMFFigure(playback); break;
        case 0x3E: paintEMFPath(playback, emfFillOnlyMode(playback)); break;
        case 0x3F: paintEMFPath(playback, playback.mode); break;
        case 0x40: paintEMFPath(playback, graphics::DrawingMode::Stroke); break;
        case 0x43:
            playback.paint();
            playback.figure.reset();
            playback.clipPathSelected = true;
            break;
        case 0x4C:
            if (auto* r = emfRecordAs<EMR_BITBLTRecord>(record)) PlayEMFBitBlt(playback, *r);
            break;
        case 0x4D:
            if (auto* r = emfRecordAs<EMR_STRETCHBLTRecord>(record)) PlayEMFStretchBlt(playback, *r);
            break;
        case 0x51:
            if (auto* r = emfRecordAs<EMR_STRETCHDIBITSRecord>(record)) PlayEMFStretchDIBits(playback, *r);
            break;
        case 0x52:
            if (auto* r = emfRecordAs<EMR_EXTCREATEFONTINDIRECTWRecord>(record)) {
                playback.objects[r->ihFonts] = const_cast<EMR_EXTCREATEFONTINDIRECTWRecord*>(r);
                playback.font = dynamic_cast<const LogFont*>(r->elw.get());
            }
            break;
        case 0x54:
            if (auto* r = emfRecordAs<EMR_EXTTEXTOutWRecord>(record)) drawEMFText(playback, *r);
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
        default: break;
    }
}

}  // namespace

bool UIEMFHelper::PlaybackSizeOfEMFObject(const EMFObject* object, int64_t& width, int64_t& height) {
    width = height = 0;
    if (!object || !object->m_pHeaderRecord) return false;
    const EMFHeader& header = *object->m_pHeaderRecord->Header_;
    const RectL& bounds = *header.Bounds;
    const RectL& frame = *header.Frame_;
    width = int64_t(bounds.Right) - bounds.Left;
    const int64_t frameWidth = int64_t(frame.Right) - frame.Left;
    // Differences of 32-bit values need 33 bits, so their product is taken in 128.
    height = frameWidth != 0 ? int64_t(__int128(int64_t(frame.Bottom) - frame.Top) * width / frameWidth)
                             : int64_t(bounds.Bottom) - bounds.Top;
    return width > 0 && height > 0;
}

Ref<graphics::Image> UIEMFHelper::CGImageFromEMFObjectImageSize(const EMFObject* object, Size) {
    int64_t width = 0, height = 0;
    if (!PlaybackSizeOfEMFObject(object, width, height)) return nullptr;
    // Bounds are 32-bit: the bitmap is bounded, the records keep their space under a device scale.
    const Size pixels = UIWMFHelper::PixelSizeWithinBounds(double(width), double(height));
    const uint32_t pixelWidth = uint32_t(pixels.width), pixelHeight = uint32_t(pixels.height);
    if (!graphics::BeginImageContext({float(pixelWidth), float(pixelHeight)})) return nullptr;
    graphics::Context* context = graphics::GetCurrentContext();
    context->scaleCTM(double(pixelWidth) / double(width), double(pixelHeight) / double(height));
    PlayEMFObjectInContext(context, object);
    Ref<graphics::Image> image = graphics::GetImageFromCurrentImageContext();
    graphics::EndImageContext();
    return image;
}

bool UIEMFHelper::PlayEMFObjectInContext(graphics::Context* context, const EMFObject* object) {
    EMFPlayback playback;
    if (!context || !PlaybackSizeOfEMFObject(object, playback.width, playback.height)) return false;
    playback.context = context;
    playback.object = object;
    playback.header = object->m_pHeaderRecord->Header_.get();
    playback.headerHasExtension2 =
        dynamic_cast<const EmfMetafileHeaderExtension2*>(object->m_pHeaderRecord.get()) != nullptr;
    playback.savedStates = make<DCSelector>(context);
    playback.brushColor.Red = playback.brushColor.Green = playback.brushColor.Blue = 255;

    // The context is handed back with as many states saved as it came with.
    context->saveGState();
    playback.initialTransform = context->getCTM();
    context->setFillColor(graphics::Color::rgb(1, 1, 1, 1));
    const RectL& bounds = *playback.header->Bounds;
    playback.baseTransform =
        graphics::Transform::translation(-double(bounds.Left), -double(bounds.Top)).concat(playback.initialTransform);
    // Until a mapping record comes, the bounds' far corner maps onto the bitmap's (when they give
    // a usable scale: bounds whose left and right cancel do not).
    const double sx = double(playback.width) / (double(bounds.Left) + bounds.Right);
    const double sy = double(playback.height) / (double(bounds.Top) + bounds.Bottom);
    playback.setTransformIfUsable(graphics::Transform::scaling(sx, sy).concat(playback.initialTransform));

    for (const Ref<EMFRecordBase>& record : object->m_pRecords)
        if (record) playEMFRecord(playback, record.get());
    playback.savedStates->restoreDC(0);
    context->restoreGState();
    return true;
}

}  // namespace tsr
