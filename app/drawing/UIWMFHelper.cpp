/*
 * Draws a metafile by walking its record list once, in order, against a graphics context. Records
 * that set the window, viewport, clip, pen, brush, font or text options change a device state kept
 * beside the context, and each change of mapping rebuilds the context's transform from that state
 * and the transform the context came with. Drawing records then read the state, after the line
 * width and clip have been put in force for them. Bitmaps are turned into plain RGB rows before
 * they are drawn, and text goes through the shared metafile text code. An image can be asked for
 * instead, in which case the same playback runs in a bitmap context of bounded size.
 */
#include "app/drawing/UIWMFHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "app/drawing/DCSelector.h"
#include "app/drawing/MetafileShapes.h"
#include "app/drawing/MetafileText.h"
#include "app/drawing/SelectObjArray.h"
#include "engine/drawing/wmf/DeviceIndependentBitmap.h"
#include "engine/drawing/wmf/WMFHelper.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "platform/foundation/Utf.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextFont.h"

namespace tsr {
namespace {

// A ternary raster operation is a whole 32-bit code, so these are compared for equality and not
// tested bit by bit.
constexpr uint32_t kSourceCopy = 0x00CC0020;
// Source AND, OR and XOR with the destination; DeviceIndependentBitmap picks a blend mode for
// each.
constexpr uint32_t kWMFSourceAnd = 0x008800C6, kWMFSourcePaint = 0x00EE0086, kWMFSourceInvert = 0x00660046;
// These three need no source bitmap, so a record without one can still draw with them.
constexpr uint32_t kWMFBlackness = 0x00000042, kWMFWhiteness = 0x00FF0062, kWMFDestinationInvert = 0x00550009;
constexpr uint32_t kWMFPatternCopy = 0x00F00021;
constexpr uint16_t kBaselineAlignment = 0x0018;

// What the device context holds that the records change and META_SAVEDC keeps: the window and
// viewport, the clip, pen, brush, font and text settings.
struct WMFDeviceState {
    // Mode 7 is the one that remap treats apart; with any other value each axis keeps its own
    // scale.
    uint16_t mapMode = 1;
    Point windowOrigin;
    // Has no usable default: playback fills it with the picture's size before the first remap,
    // which divides by it. The extent and scaling records refuse a 0 for the same reason.
    Size windowExtent;
    // Kept as doubles because scaling records multiply the extents again and again, and fractions
    // have to survive between them.
    double viewportOrgX = 0, viewportOrgY = 0, viewportExtX = 1, viewportExtY = 1;
    // Shapes enter the clip already mapped through the context's transform of that moment, so a
    // later window or viewport record does not move a clip set earlier.
    MetafileClip clip;
    graphics::DrawingMode mode = graphics::DrawingMode::EOFillStroke;
    // Points inside the selected font record and owns nothing, so the record has to outlive the
    // playback. While it is null, text records draw nothing.
    const Tsr_Font* font = nullptr;
    // Remembered although the context already has its colour, because drawing text needs to put
    // the brush back afterwards.
    const META_CREATEBRUSHINDIRECTRecord* brush = nullptr;
    // In logical units, without sign. The context's line width is set from it again before each
    // drawing record, so this field and not the context is the lasting value.
    double penWidth = 0;
    // Until a text colour record comes, currentTextColor gives null and the text is drawn black.
    bool hasTextColor = false;
    graphics::Color textColor;
    uint16_t textAlignment = 0;
    // The current point in logical units. It lives here and not as a point in the context's path,
    // so it outlasts the paths drawn in between and is saved and restored with the rest.
    Point position;
};

// The state one playback keeps besides the context's own.
struct WMFPlayback {
    graphics::Context* context = nullptr;
    // The context's transform as playback found it. Each remap starts from this one, so successive
    // mapping records replace each other and do not pile up.
    graphics::Transform initialTransform;
    float width = 0;
    float height = 0;
    Ref<SelectObjArray> objects;
    Ref<DCSelector> savedStates;
    WMFDeviceState dc;
    // Goes hand in hand with savedStates: saving and restoring pass both, one for the context's
    // states and one for the settings kept here.
    std::vector<WMFDeviceState> savedDCs;
    // The viewport first set stands for the picture: a file that sets it once with its window is
    // drawn as its window says, and a later viewport moves or scales the drawing against it.
    bool viewportOriginSet = false, viewportExtentSet = false;
    // With the defaults of 1 and 0 a file without viewport records is mapped by its window alone:
    // playback width 200 and window width 1000 give (1 / 1000) * (200 / 1) = 0.2.
    double firstViewportOrgX = 0, firstViewportOrgY = 0, firstViewportExtX = 1, firstViewportExtY = 1;

    // Logical units onto the picture: through the window and viewport, then the first viewport
    // onto the playback size.
    void remap() {
        // Viewport units for one logical unit. A negative extent on one side makes the factor
        // negative and so mirrors that axis.
        double sx = dc.viewportExtX / dc.windowExtent.width, sy = dc.viewportExtY / dc.windowExtent.height;
        if (dc.mapMode == 7) {
            // One unit is as long both ways: the smaller scale, each axis keeping its direction.
            const double s = std::min(std::fabs(sx), std::fabs(sy));
            // With sx = 0.5 and sy = -0.25 the common size is 0.25, which leaves 0.25 and -0.25:
            // the y axis stays mirrored.
            sx = std::copysign(s, sx);
            sy = std::copysign(s, sy);
        }
        // Picture units for one viewport unit. A first viewport 400 wide on a picture 200 wide
        // gives 0.5; with a window of 1000 the whole is 0.4 * 0.5 = 0.2, just as without a
        // viewport. A later viewport of 800 gives 0.8 * 0.5 = 0.4, twice the size.
        const double px = double(width) / firstViewportExtX, py = double(height) / firstViewportExtY;
        // The offsets place the window origin at the viewport origin, measured from the first
        // viewport's. With origin 100, sx 0.4, px 0.5 and the first viewport still in force, x =
        // 100 goes to 100 * 0.2 - 100 * 0.4 * 0.5 = 0.
        const graphics::Transform mapping{sx * px,
                                          0,
                                          0,
                                          sy * py,
                                          (dc.viewportOrgX - firstViewportOrgX - dc.windowOrigin.x * sx) * px,
                                          (dc.viewportOrgY - firstViewportOrgY - dc.windowOrigin.y * sy) * py};
        // The mapping comes first and the initial transform after it, so the caller's placement of
        // the picture applies to the finished drawing.
        const graphics::Transform ctm = mapping.concat(initialTransform);
        // A mapping that cannot be inverted is not handed on; the context stays with the last one
        // that could, while dc keeps the new values for the next remap.
        if (ctm.isInvertible()) context->setCTM(ctm);
    }
    void paint() { context->drawPath(dc.mode); }
    const graphics::Color* currentTextColor() const { return dc.hasTextColor ? &dc.textColor : nullptr; }
    double pixelInUserUnits() const {
        // The determinant is the area one square unit covers, so its root is the mean scale. A
        // scale of 0.2 both ways has determinant 0.04 and makes a pixel 5 units; 4 by 1 has
        // determinant 4 and makes it 0.5.
        const double det = std::fabs(context->getCTM().determinant());
        return det > 0 && std::isfinite(det) ? 1 / std::sqrt(det) : 1;
    }
    // Arcs run counter-clockwise on the picture: towards smaller angles while the mapping keeps
    // y running down, towards larger ones where it turns y up.
    bool arcAnglesIncrease() const {
        // A negative determinant means the axes are mirrored. Comparing with the initial transform
        // leaves out a flip the context came with, so the answer is true just when the metafile's
        // own mapping mirrors one axis.
        return (context->getCTM().determinant() > 0) != (initialTransform.determinant() > 0);
    }
};

graphics::Color opaqueColorOf(const ColorRef& color) {
    // The record's colour bytes run from 0 to 255 and carry no opacity, so 51 becomes 0.2 and
    // alpha is fixed at 1.
    return graphics::Color::rgb(color.Red / 255.0, color.Green / 255.0, color.Blue / 255.0, 1);
}

void addPolyPoints(graphics::Context* context, const WMFPolyRecordFields& record, bool close) {
    // Without points nothing is added, not even a move, so the caller's paint or stroke gets no
    // new figure.
    if (record.NumberofPoints <= 0 || !record.aPoints) return;
    // Coordinates are numbered flat, x and y in turn: point i is at 2 * i and 2 * i + 1.
    context->moveToPoint(record.GetPointCoordinate(0), record.GetPointCoordinate(1));
    for (int32_t i = 1; i < record.NumberofPoints; ++i)
        context->addLineToPoint(record.GetPointCoordinate(2 * i), record.GetPointCoordinate(2 * i + 1));
    if (close) context->closePath();
}

void playPolyPolygon(WMFPlayback& playback, const PolyPolygon_& polygons) {
    // All figures go into one path, so the fill rule sees them together and an inner polygon can
    // leave a hole in an outer one.
    graphics::Path path;
    if (polygons.aPointsPerPolygon && polygons.aPoints) {
        // Runs on through all the figures, as their points stand in one array. With counts 3 and 4
        // but 5 points, the first figure takes points 0 to 2 and the second gets 3 and 4.
        uint32_t next = 0;
        for (uint32_t figure = 0; figure < polygons.NumberOfPolygons; ++figure) {
            const uint32_t count = polygons.aPointsPerPolygon[figure];
            // A count past the points present ends the figure with the points there are.
            for (uint32_t i = 0; i < count && next < polygons.NumberOfPoints; ++i, ++next) {
                const double x = polygons.GetPointCoordinate(2 * next), y = polygons.GetPointCoordinate(2 * next + 1);
                if (i == 0) path.moveTo(x, y);
                else path.lineTo(x, y);
            }
            path.close();
        }
    }
    playback.context->addPath(path);
    playback.context->closePath();
    playback.paint();
}

Rect rectOfBox(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    // The subtraction is done in 32 bits: a box from -20000 to 20000 is 40000 wide, more than an
    // int16_t holds. Edges given in reverse order give a negative size.
    return {{float(left), float(top)}, {float(int32_t(right) - left), float(int32_t(bottom) - top)}};
}

void playRoundRect(WMFPlayback& playback, const META_ROUNDRECTRecord& record) {
    // The record gives the full width and height of the corner ellipse while RoundRectPath takes
    // radii. Dividing by 2.0 keeps the half of an odd number, so 5 becomes 2.5.
    playback.context->addPath(UIWMFHelper::RoundRectPath(record.LeftRect, record.TopRect, record.RightRect,
                                                         record.BottomRect, record.Width / 2.0, record.Height / 2.0));
    playback.paint();
}

// META_ARC (open), META_CHORD (closed by a line), META_PIE (closed through the centre).
void playArcShape(WMFPlayback& playback, int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t x1,
                  int16_t y1, int16_t x2, int16_t y2, uint16_t function) {
    // The arc is built apart from the context, so when the helper reports that there is no arc the
    // context's path has not been touched.
    graphics::Path path;
    if (!AddMetafileEllipticalArc(path, left, top, right, bottom, x1, y1, x2, y2, playback.arcAnglesIncrease(), false))
        return;
    // For a pie the line to the centre has to come before the close, which then draws the second
    // radius back to the arc's start. A chord skips it, and its close is the straight line between
    // the arc's ends.
    if (function == 0x081A) path.lineTo((double(left) + right) / 2, (double(top) + bottom) / 2);
    if (function != 0x0817) path.close();
    graphics::Context* context = playback.context;
    // Begins with an empty path, so nothing left in the context is painted along with the arc.
    context->beginPath();
    context->addPath(path);
    // An open arc has no inside to fill, so it is stroked whatever the fill mode; pie and chord
    // are filled and stroked in the mode in force.
    context->drawPath(function == 0x0817 ? graphics::DrawingMode::Stroke : playback.dc.mode);
}

void playSelect(WMFPlayback& playback, uint16_t index) {
    // The object's class decides what is selected. An index that yields null, or an object of a
    // class not tested here, fails each cast and leaves the selection as it was.
    Object* object = playback.objects->getSelectObj(index);
    if (auto* pen = dynamic_cast<META_CREATEPENINDIRECTRecord*>(object)) {
        UIWMFHelper::activatePenPenRecord(playback.context, pen);
        // Stored besides being set on the context, because playback sets the line width anew from
        // this value before each drawing record. Widening to 32 bits first lets -32768 have a
        // positive counterpart.
        playback.dc.penWidth = std::abs(int32_t(pen->Pen_.Width.x));
    } else if (auto* brush = dynamic_cast<META_CREATEBRUSHINDIRECTRecord*>(object)) {
        UIWMFHelper::activateBrush(playback.context, brush);
        // Kept so that drawWMFString can set this fill again after it has drawn in the text
        // colour.
        playback.dc.brush = brush;
    } else if (auto* font = dynamic_cast<META_CREATEFONTINDIRECTRecord*>(object)) {
        playback.dc.font = &font->Font_;
    } else if (auto* region = dynamic_cast<META_CREATEREGIONRecord*>(object)) {
        (void)region;  // selected as a clip by META_SELECTCLIPREGION only
    }
}

// A region's scans (each a band of top and bottom with pairs of left and right) as one path
// through the transform in force.
graphics::Path pathOfWMFRegion(const WMFRegion& region, const graphics::Transform& ctm) {
    graphics::Path path;
    for (const Ref<Scan>& scan : region.aScans) {
        if (!scan || !scan->ScanLines) continue;
        // The scan stores its coordinates as unsigned words, but regions can lie at negative ones:
        // 0xFFF6 has to be read as -10.
        const double top = int16_t(scan->Top), bottom = int16_t(scan->Bottom);
        // Left and right edges come in pairs, and a last one without a partner is left out: a
        // count of 5 gives the pairs 0-1 and 2-3.
        for (uint32_t i = 0; i + 1 < scan->Count; i += 2) {
            const double left = int16_t(scan->ScanLines[i]), right = int16_t(scan->ScanLines[i + 1]);
            // Bands or spans without area are passed over. If that leaves no rectangle at all the
            // path is empty, which the caller takes as a clip that hides everything.
            if (right > left && bottom > top) path.addPath(MetafileRectPath(left, top, right, bottom, ctm), {});
        }
    }
    return path;
}

bool isObjectCreation(uint16_t function) {
    // Palettes and pattern brushes belong here although playSelect does nothing with them: later
    // records name objects by index, and an object left out of the table would shift the indices
    // of those after it.
    switch (function) {
        case 0x02FA:  // META_CREATEPENINDIRECT
        case 0x02FB:  // META_CREATEFONTINDIRECT
        case 0x02FC:  // META_CREATEBRUSHINDIRECT
        case 0x00F7:  // META_CREATEPALETTE
        case 0x0142:  // META_DIBCREATEPATTERNBRUSH
        case 0x01F9:  // META_CREATEPATTERNBRUSH
        case 0x06FF:  // META_CREATEREGION
            return true;
        default: return false;
    }
}

// The records that put something on the picture: the clip and the pen apply to them.
bool isWMFDrawingRecord(uint16_t function) {
    // Two callers rely on this list: the playback loop, to set line width and clip before a
    // record, and playRecord, to tell a drawing record it has no case for from one that merely
    // sets state. A new drawing case in playRecord needs its code here too.
    switch (function) {
        case 0x0213:
        case 0x0324:
        case 0x0325:
        case 0x0538:
        case 0x0418:
        case 0x041B:
        case 0x061C:
        case 0x061D:
        case 0x0817:
        case 0x081A:
        case 0x0830:
        case 0x0521:
        case 0x0A32:
        case 0x0940:
        case 0x0B41:
        case 0x0F43:
        // The codes from here to the end of the list have no case in playRecord, so they reach its
        // default, come back as not played and are counted in the report.
        case 0x0922:
        case 0x0B23:
        case 0x041F:
        case 0x0228:
        case 0x0429:
        case 0x012A:
        case 0x012B:
        case 0x0548:
        case 0x0419:
        case 0x0D33: return true;
        default: return false;
    }
}

void saveWMFState(WMFPlayback& playback) {
    SaveDeviceState(playback.savedStates.get(), playback.savedDCs, playback.dc);
}

void restoreWMFState(WMFPlayback& playback, int16_t savedDC) {
    // After a restore the transform is worked out again from the settings that came back, so the
    // context and dc agree. When nothing was restored the mapping is left alone.
    if (RestoreDeviceState(playback.savedStates.get(), playback.savedDCs, playback.dc, savedDC)) playback.remap();
}

// A scaling record's factor, when its denominator is not 0.
std::optional<double> wmfScale(int16_t num, int16_t denom) {
    // A numerator of 0 is refused as well: it would make an extent 0, and remap divides by the
    // window's extents.
    if (denom == 0 || num == 0) return std::nullopt;
    // Both are made doubles before the division, since 1 / 2 in integers would be 0.
    return double(num) / double(denom);
}

// Plays one record; false for a record of a drawing kind the player does not draw.
bool playRecord(WMFPlayback& playback, WMFRecordBase* record) {
    graphics::Context* context = playback.context;
    const uint16_t function = record->RecordFunction;
    // Creation records are handled before the switch: they draw nothing and change no setting, and
    // the table keeps the record itself as the object that a later select finds.
    if (isObjectCreation(function)) {
        playback.objects->addSelectObj(record);
        return true;
    }
    // A reference, not a copy: the cases below write straight into the playback's state, where the
    // next remap and the next save read it.
    WMFDeviceState& dc = playback.dc;
    switch (function) {
        // From here on each case checks the record's class before using it. A record whose class
        // does not fit its function code is passed over and still counts as played.
        case 0x001E: saveWMFState(playback); break;
        case 0x0127:
            if (auto* r = dynamic_cast<META_RESTOREDCRecord*>(record)) restoreWMFState(playback, r->nSavedDC);
            break;
        case 0x0103:
            if (auto* r = dynamic_cast<META_SETMAPMODERecord*>(record)) {
                dc.mapMode = r->MapMode_;
                playback.remap();
            }
            break;
        case 0x0106:
            // Mode 1 is the alternate rule, where a point inside two overlapping outlines is left
            // unfilled; any other value selects the winding rule.
            if (auto* r = dynamic_cast<META_SETPOLYFILLMODERecord*>(record))
                dc.mode =
                    r->PolyFillMode == 1 ? graphics::DrawingMode::EOFillStroke : graphics::DrawingMode::FillStroke;
            break;
        case 0x012E:
            if (auto* r = dynamic_cast<META_SETTEXTALIGNRecord*>(record)) dc.textAlignment = r->TextAlignmentMode;
            break;
        case 0x0209:
            if (auto* r = dynamic_cast<META_SETTEXTCOLORRecord*>(record)) {
                dc.textColor = opaqueColorOf(r->ColorRef_);
                dc.hasTextColor = true;
            }
            break;
        case 0x020B:
            if (auto* r = dynamic_cast<META_SETWINDOWORGRecord*>(record)) {
                dc.windowOrigin = {float(r->X), float(r->Y)};
                playback.remap();
            }
            break;
        case 0x020F:
            if (auto* r = dynamic_cast<META_OFFSETWINDOWORGRecord*>(record)) {
                // The offset is added to the origin in logical units, before any scaling. Raising
                // the window origin by 10 moves the drawing 10 units towards the left or top.
                dc.windowOrigin = {dc.windowOrigin.x + r->XOffset, dc.windowOrigin.y + r->YOffset};
                playback.remap();
            }
            break;
        case 0x020C:
            // The record is refused whole when either extent is 0, so one good axis is not taken
            // without the other.
            if (auto* r = dynamic_cast<META_SETWINDOWEXTRecord*>(record); r && r->X != 0 && r->Y != 0) {
                dc.windowExtent = {float(r->X), float(r->Y)};
                playback.remap();
            }
            break;
        case 0x0410:
            // A zero denominator leaves the mapping as it was.
            if (auto* r = dynamic_cast<META_SCALEWINDOWEXTRecord*>(record)) {
                const auto fx = wmfScale(r->xNum, r->xDenom), fy = wmfScale(r->yNum, r->yDenom);
                if (fx && fy) {
                    // A smaller window makes the drawing larger: an extent of 1000 scaled by 1 / 2
                    // becomes 500, and each logical unit then covers twice the length. Both
                    // factors have to be usable, or neither axis changes.
                    dc.windowExtent = {float(dc.windowExtent.width * *fx), float(dc.windowExtent.height * *fy)};
                    playback.remap();
                }
            }
            break;
        case 0x020D:
            if (auto* r = dynamic_cast<META_SETVIEWPORTORGRecord*>(record)) {
                dc.viewportOrgX = r->X;
                dc.viewportOrgY = r->Y;
                // The first origin is stored before the remap below, so for that record the
                // difference of the two origins is 0 and the drawing does not move. If 100 comes
                // first and 150 later, the later one moves it by 50 viewport units.
                if (!playback.viewportOriginSet) {
                    playback.viewportOriginSet = true;
                    playback.firstViewportOrgX = r->X;
                    playback.firstViewportOrgY = r->Y;
                }
                playback.remap();
            }
            break;
        case 0x0211:
            if (auto* r = dynamic_cast<META_OFFSETVIEWPORTORGRecord*>(record)) {
                // An offset does not count as the first viewport origin. It changes the current
                // origin alone, so it shows as a movement of the drawing.
                dc.viewportOrgX += r->XOffset;
                dc.viewportOrgY += r->YOffset;
                playback.remap();
            }
            break;
        case 0x020E:
            if (auto* r = dynamic_cast<META_SETVIEWPORTEXTRecord*>(record); r && r->X != 0 && r->Y != 0) {
                dc.viewportExtX = r->X;
                dc.viewportExtY = r->Y;
                // Stored once, before the remap, so that the first viewport cancels out of the
                // mapping; extents set later are measured against it.
                if (!playback.viewportExtentSet) {
                    playback.viewportExtentSet = true;
                    playback.firstViewportExtX = r->X;
                    playback.firstViewportExtY = r->Y;
                }
                playback.remap();
            }
            break;
        case 0x0412:
            // A zero denominator leaves the mapping as it was.
            if (auto* r = dynamic_cast<META_SCALEVIEWPORTEXTRecord*>(record)) {
                const auto fx = wmfScale(r->xNum, r->xDenom), fy = wmfScale(r->yNum, r->yDenom);
                if (fx && fy) {
                    // Scaling the viewport works the other way round from scaling the window: 3 /
                    // 2 makes the drawing half as large again. The first viewport's extents stay
                    // as they are, or the change would cancel out.
                    dc.viewportExtX *= *fx;
                    dc.viewportExtY *= *fy;
                    playback.remap();
                }
            }
            break;
        case 0x0416:
            // The rectangle is mapped with the transform in force now, so it stays in place when
            // the mapping changes afterwards.
            if (auto* r = dynamic_cast<META_INTERSECTCLIPRECTRecord*>(record))
                dc.clip.combine({MetafileRectPath(r->Left, r->Top, r->Right, r->Bottom, context->getCTM())},
                                kMetafileRegionAnd);
            break;
        case 0x0415:
            if (auto* r = dynamic_cast<META_EXCLUDECLIPRECTRecord*>(record))
                dc.clip.combine({MetafileRectPath(r->Left, r->Top, r->Right, r->Bottom, context->getCTM())},
                                kMetafileRegionDiff);
            break;
        case 0x0220:
            if (auto* r = dynamic_cast<META_OFFSETCLIPRGNRecord*>(record)) {
                const graphics::Transform& ctm = context->getCTM();
                // Taking the difference of two mapped points drops the transform's translation and
                // keeps its scale and direction. An offset of 50 units at a scale of 0.2 moves the
                // clip by 10.
                const Point from = ctm.apply(Point{0, 0}), to = ctm.apply(Point{float(r->XOffset), float(r->YOffset)});
                dc.clip.offset(to.x - from.x, to.y - from.y);
            }
            break;
        case 0x012C:
            if (auto* r = dynamic_cast<META_SELECTCLIPREGIONRecord*>(record)) {
                // A region object becomes the clip; any other index takes the clip away.
                auto* region = dynamic_cast<META_CREATEREGIONRecord*>(playback.objects->getSelectObj(r->Region_));
                if (region && region->Region_) {
                    const graphics::Path path = pathOfWMFRegion(*region->Region_, context->getCTM());
                    // A region with no area must hide everything, which is not the same as having
                    // no clip. The clear alone would mean drawing unclipped, so the empty flag is
                    // set after it.
                    if (path.isEmpty()) {
                        dc.clip.clear();
                        dc.clip.empty = true;
                    } else {
                        // Copy mode puts the region in place of the clip there was, where the
                        // rectangle records above narrow it.
                        dc.clip.combine({path}, kMetafileRegionCopy);
                    }
                } else {
                    dc.clip.clear();
                }
            }
            break;
        case 0x0214:
            // Nothing is added to the context's path; the position waits for the next line record.
            if (auto* r = dynamic_cast<META_MOVETORecord*>(record)) dc.position = {float(r->X), float(r->Y)};
            break;
        case 0x0213:
            if (auto* r = dynamic_cast<META_LINETORecord*>(record)) {
                // The line starts from the stored position, which then moves to the line's end, so
                // a run of line records draws connected segments. Each is stroked on its own.
                context->moveToPoint(dc.position.x, dc.position.y);
                dc.position = {float(r->X), float(r->Y)};
                context->addLineToPoint(r->X, r->Y);
                context->strokePath();
            }
            break;
        case 0x0324:
            if (auto* r = dynamic_cast<META_POLYGONRecord*>(record)) {
                addPolyPoints(context, *r, true);
                playback.paint();
            }
            break;
        case 0x0325:
            // An open line: stroked, never filled.
            if (auto* r = dynamic_cast<META_POLYLINERecord*>(record)) {
                // Drops any path still in the context, so the stroke covers this line and nothing
                // else.
                context->beginPath();
                addPolyPoints(context, *r, false);
                context->strokePath();
            }
            break;
        case 0x0538:
            if (auto* r = dynamic_cast<META_POLYPOLYGONRecord*>(record); r && r->PolyPolygon)
                playPolyPolygon(playback, *r->PolyPolygon);
            break;
        case 0x0418:
            if (auto* r = dynamic_cast<META_ELLIPSERecord*>(record)) {
                context->addEllipseInRect(rectOfBox(r->LeftRect, r->TopRect, r->RightRect, r->BottomRect));
                playback.paint();
            }
            break;
        case 0x041B:
            if (auto* r = dynamic_cast<META_RECTANGLERecord*>(record)) {
                context->addRect(rectOfBox(r->LeftRect, r->TopRect, r->RightRect, r->BottomRect));
                playback.paint();
            }
            break;
        case 0x061C:
            if (auto* r = dynamic_cast<META_ROUNDRECTRecord*>(record)) playRoundRect(playback, *r);
            break;
        case 0x0817:
            if (auto* r = dynamic_cast<META_ARCRecord*>(record))
                playArcShape(playback, r->LeftRect, r->TopRect, r->RightRect, r->BottomRect, r->XStartArc, r->YStartArc,
                             r->XEndArc, r->YEndArc, function);
            break;
        case 0x081A:
            if (auto* r = dynamic_cast<META_PIERecord*>(record))
                playArcShape(playback, r->LeftRect, r->TopRect, r->RightRect, r->BottomRect, r->XRadial1, r->YRadial1,
                             r->XRadial2, r->YRadial2, function);
            break;
        case 0x0830:
            if (auto* r = dynamic_cast<META_CHORDRecord*>(record))
                playArcShape(playback, r->LeftRect, r->TopRect, r->RightRect, r->BottomRect, r->XRadial1, r->YRadial1,
                             r->XRadial2, r->YRadial2, function);
            break;
        case 0x01F0:
            // Drops the entry from the object table; the font and brush already noted in dc are
            // not changed by it.
            if (auto* r = dynamic_cast<META_DELETEOBJECTRecord*>(record))
                playback.objects->deleteSelectObj(r->ObjectIndex);
            break;
        case 0x012D:
            if (auto* r = dynamic_cast<META_SELECTOBJECTRecord*>(record)) playSelect(playback, r->ObjectIndex);
            break;
        case 0x0521:
            if (auto* r = dynamic_cast<META_TEXTOutRecord*>(record))
                UIWMFHelper::DrawWMFText(context, dc.font, r->StringLength, r->String_.get(),
                                         playback.currentTextColor(), dc.brush, r->XStart, r->YStart, dc.textAlignment);
            break;
        case 0x0A32:
            if (auto* r = dynamic_cast<META_EXTTEXTOutRecord*>(record))
                UIWMFHelper::DrawWMFTextExt(context, dc.font, r->StringLength, r->String_.get(),
                                            playback.currentTextColor(), dc.brush, r->X, r->Y, dc.textAlignment,
                                            r->fwOpts, &r->Rectangle, r->Dx.get());
            break;
        case 0x061D:
            // A pattern copy fills the rectangle with the brush; the operations without a source
            // as for the bitmap records.
            if (auto* r = dynamic_cast<META_PATBLTRecord*>(record)) {
                const Rect rect = rectOfBox(r->XLeft, r->YLeft, int16_t(int32_t(r->XLeft) + r->Width),
                                            int16_t(int32_t(r->YLeft) + r->Height));
                // The context's fill colour is the selected brush's, so a plain fill does the
                // pattern copy.
                if (r->RasterOperation == kWMFPatternCopy) {
                    context->fillRect(rect);
                } else {
                    // Passed on as having no bitmap. Blackness, whiteness and inversion are drawn
                    // there; any other operation returns without drawing.
                    UIWMFHelper::DeviceIndependentBitmap(context, true, r->RasterOperation, r->Height, r->Width,
                                                         r->Height, r->Width, r->XLeft, r->YLeft, nullptr);
                }
            }
            break;
        case 0x0940:
            // A plain block transfer does not scale, so one height and width serve as both source
            // and destination size.
            if (auto* r = dynamic_cast<META_DIBBITBLTRecord*>(record))
                UIWMFHelper::DeviceIndependentBitmap(context, r->WithoutBitmap, r->RasterOperation, r->Height, r->Width,
                                                     r->Height, r->Width, r->XDest, r->YDest, r->Target.get(), r->YSrc);
            break;
        case 0x0B41:
            if (auto* r = dynamic_cast<META_DIBSTRETCHBLTRecord*>(record))
                UIWMFHelper::DeviceIndependentBitmap(context, r->WithoutBitmap, r->RasterOperation, r->SrcHeight,
                                                     r->SrcWidth, r->DestHeight, r->DestWidth, r->XDest, r->YDest,
                                                     r->Target.get(), r->YSrc);
            break;
        case 0x0F43:
            // This record has no flag for a missing bitmap; a null one is caught in the drawing
            // function.
            if (auto* r = dynamic_cast<META_STRETCHDIBRecord*>(record))
                UIWMFHelper::DeviceIndependentBitmap(context, false, r->RasterOperation, r->SrcHeight, r->SrcWidth,
                                                     r->DestHeight, r->DestWidth, r->xDst, r->yDst, r->DIB.get(),
                                                     r->YSrc);
            break;
        // Reached by codes without a case above. A record that puts nothing on the picture still
        // counts as played; one from the drawing list is reported as not drawn.
        default: return !isWMFDrawingRecord(function);
    }
    return true;
}

// 24-bit rows with blue and red swapped, as the bitmap conversion lays them out.
std::vector<uint8_t> rgbRowsOf24BitDIB(const uint8_t* source, uint32_t length, uint32_t rowLength, uint32_t rows) {
    // As long as the source and filled with 0, so each row keeps its offset and bytes beyond the
    // last row asked for stay black.
    std::vector<uint8_t> converted(length, 0);
    for (uint32_t row = 0; row < rows; ++row) {
        // Widened before the multiplication, which could pass 32 bits for a large bitmap.
        const size_t base = size_t(row) * rowLength;
        for (uint32_t i = 0; i < rowLength && base + i < length; ++i) {
            const size_t at = base + i;
            // Place within the pixel, counted from the row's start so that row padding does not
            // upset it. Stored bytes 10, 20, 30 (blue, green, red) come out as 30, 20, 10.
            switch (i % 3) {
                case 0:
                    // Near the end of the buffer a red byte may not exist; the output then keeps
                    // its 0 instead of reading past the source.
                    if (at + 2 < length) converted[at] = source[at + 2];
                    break;
                case 1: converted[at] = source[at]; break;
                default: converted[at] = source[at - 2]; break;
            }
        }
    }
    return converted;
}

// The rows of a one-bit bitmap from ySrc down from its top, as three bytes a pixel from its two
// colour entries, bottom row first as the bitmap stores them; false where the bitmap lacks its
// colours or those rows.
bool rgbRowsOf1BitDIB(const tsr::DeviceIndependentBitmap& dib, uint32_t width, uint32_t rows, int16_t ySrc,
                      std::vector<uint8_t>& converted) {
    const BitmapInfoHeader* header = dib.GetInfoHeader();
    if (!header || header->Height <= 0 || ySrc < 0 || dib.Colors.size() < 2 || !dib.Colors[0] || !dib.Colors[1])
        return false;
    // Rows are padded to whole 32-bit words: 32 pixels take (32 + 31) / 32 * 4 = 4 bytes, 33
    // pixels take 8.
    const uint64_t stride = (uint64_t(std::abs(int64_t(header->Width))) + 31) / 32 * 4;
    const uint64_t height = uint64_t(header->Height);
    // These three checks keep all reads below inside the buffer: the width fits in a row, the rows
    // asked for lie within the height, and the buffer holds the full bitmap. They use 64 bits so
    // that the products cannot wrap.
    if (uint64_t(width) > stride * 8 || uint64_t(ySrc) + rows > height || stride * height > dib.BitmapBufferLen)
        return false;
    converted.assign(size_t(width) * 3 * rows, 0);
    // Counts from the bottom, as storage does. With height 100, ySrc 10 and 20 rows it is 70:
    // stored row 70 is the picture's row 29 and stored row 89 its row 10.
    const uint64_t firstStored = height - uint64_t(ySrc) - rows;
    for (uint32_t row = 0; row < rows; ++row) {
        const uint8_t* bits = dib.BitmapBuffer.get() + (firstStored + row) * stride;
        for (uint32_t i = 0; i < width; ++i) {
            // The highest bit is the leftmost pixel. Pixel 9 is in byte 1 and shifted by 7 - 1 =
            // 6; the resulting 0 or 1 picks one of the two colours checked above.
            const WMF_RGBQuad& colour = *dib.Colors[(bits[i / 8] >> (7 - i % 8)) & 1];
            // Output rows are packed without padding, which is why the caller gives a row length
            // of exactly three bytes a pixel.
            uint8_t* out = converted.data() + (size_t(row) * width + i) * 3;
            out[0] = colour.Red, out[1] = colour.Green, out[2] = colour.Blue;
        }
    }
    return true;
}

// Each 8-bit index as its colour entry's three bytes; an index past the entries present stays black.
std::vector<uint8_t> rgbRowsOf8BitDIB(const tsr::DeviceIndependentBitmap& dib) {
    // Padding bytes are converted like pixels, so each row grows to exactly three times its stored
    // length and starts at three times its old offset. A row of 5 pixels stored in 8 bytes becomes
    // 24 bytes.
    std::vector<uint8_t> converted(size_t(dib.BitmapBufferLen) * 3, 0);
    // The stated number of colours may exceed those present, so the smaller one bounds the lookup.
    const uint32_t entries = std::min<uint32_t>(dib.ColorsUsed, uint32_t(dib.Colors.size()));
    for (uint32_t i = 0; i < dib.BitmapBufferLen; ++i) {
        const uint8_t index = dib.BitmapBuffer[i];
        if (index >= entries || !dib.Colors[index]) continue;
        converted[size_t(i) * 3] = dib.Colors[index]->Red;
        converted[size_t(i) * 3 + 1] = dib.Colors[index]->Green;
        converted[size_t(i) * 3 + 2] = dib.Colors[index]->Blue;
    }
    return converted;
}

}  // namespace

Size UIWMFHelper::PlaybackSizeOfWMFObject(const WMFObject* object, Size imageSize) {
    if (!object || !object->m_pHeaderRecord) return {};
    // A placeable header settles the size from its box, and the size asked for is then not looked
    // at. A box whose edges are reversed gives a negative size.
    if (auto* placeable = dynamic_cast<const META_PLACEABLERecord*>(object->m_pHeaderRecord.get())) {
        const WMFRect& box = *placeable->BoundingBox;
        return {float(int32_t(box.Right) - box.Left), float(int32_t(box.Bottom) - box.Top)};
    }
    // Whole units only, so 99.7 becomes 99. An infinite or undefined side becomes 0, which the
    // image function refuses.
    auto truncated = [](float value) { return std::isfinite(value) ? std::trunc(value) : 0.0f; };
    return {truncated(imageSize.width), truncated(imageSize.height)};
}

Ref<graphics::Image> UIWMFHelper::CGImageFromWMFObjectImageSize(const WMFObject* object, Size imageSize) {
    if (!object || !object->m_pHeaderRecord) return nullptr;
    const Size size = PlaybackSizeOfWMFObject(object, imageSize);
    // Written as a negated comparison so that a value that is not a number is refused along with 0
    // and negative sizes.
    if (!(size.width >= 1) || !(size.height >= 1)) return nullptr;
    // The metafile's own units can ask for gigapixels: the bitmap is bounded, the records keep
    // their space under a device scale.
    const Size pixels = PixelSizeWithinBounds(std::trunc(size.width), std::trunc(size.height));
    const uint32_t pixelWidth = uint32_t(pixels.width), pixelHeight = uint32_t(pixels.height);
    // When no image context could be begun there is none to end, so this returns at once; after
    // it, the end call has to be reached.
    if (!graphics::BeginImageContext({float(pixelWidth), float(pixelHeight)})) return nullptr;
    graphics::Context* context = graphics::GetCurrentContext();
    // Lets the records go on using the metafile's units on a smaller bitmap. A size of 20000 units
    // on 5000 pixels gives a scale of 0.25, which playback then picks up as part of its initial
    // transform.
    context->scaleCTM(double(pixelWidth) / size.width, double(pixelHeight) / size.height);
    PlayWMFObjectInContext(context, object, imageSize);
    // The image has to be fetched while its context is still the current one, before the end call.
    Ref<graphics::Image> image = graphics::GetImageFromCurrentImageContext();
    graphics::EndImageContext();
    return image;
}

Size UIWMFHelper::PixelSizeWithinBounds(double width, double height) {
    // Zero, negative and undefined sides all fail these tests and give the smallest bitmap, which
    // also keeps the divisions below away from 0.
    if (!(width > 0) || !(height > 0)) return {1, 1};
    // Starting from 1 means a size is shrunk to the limits but not enlarged towards them. One
    // factor serves both sides, so the proportions hold.
    double fit = 1;
    fit = std::min(fit, graphics::kMaximumImageSide / width);
    fit = std::min(fit, graphics::kMaximumImageSide / height);
    // The factor applies to both sides and so counts twice in the area: with four times the
    // allowed pixels it is the root of 1 / 4, or 0.5.
    fit = std::min(fit, std::sqrt(double(graphics::kMaximumImagePixels) / (width * height)));
    // Down when scaled to fit, so that rounding cannot pass the bounds.
    auto toPixels = [fit](double side) {
        // At least 1, because a long thin picture could otherwise have its short side shrunk to no
        // pixels.
        return float(std::max(1.0, fit < 1 ? std::floor(side * fit) : std::round(side)));
    };
    return {toPixels(width), toPixels(height)};
}

bool UIWMFHelper::PlayWMFObjectInContext(graphics::Context* context, const WMFObject* object, Size imageSize,
                                         MetafilePlaybackReport* report) {
    if (!context || !object || !object->m_pHeaderRecord) return false;
    const Size size = PlaybackSizeOfWMFObject(object, imageSize);
    WMFPlayback playback;
    playback.context = context;
    // Has to be read before the first remap, which changes the context's transform.
    playback.initialTransform = context->getCTM();
    playback.width = size.width;
    playback.height = size.height;
    // Until a window record comes the picture shows the placeable header's box (or the size
    // given), one unit a point.
    playback.dc.windowExtent = size;
    if (auto* placeable = dynamic_cast<const META_PLACEABLERecord*>(object->m_pHeaderRecord.get()))
        playback.dc.windowOrigin = {float(placeable->BoundingBox->Left), float(placeable->BoundingBox->Top)};
    const auto& records = object->m_pRecords;
    size_t start = 0;
    uint32_t objectCount = 0;
    // The ordinary header may be the first record, as it is behind a placeable one, and then
    // playing starts after it; otherwise it may be the object's own header record. Without either
    // the object table is made for 0 objects.
    if (!records.empty() && dynamic_cast<const META_HEADERRecord*>(records[0].get())) {
        objectCount = static_cast<const META_HEADERRecord*>(records[0].get())->NumberOfObjects;
        start = 1;
    } else if (auto* header = dynamic_cast<const META_HEADERRecord*>(object->m_pHeaderRecord.get())) {
        objectCount = header->NumberOfObjects;
    }
    playback.objects = make<SelectObjArray>(objectCount);
    playback.savedStates = make<DCSelector>(context);
    // The context is handed back with as many states saved as it came with.
    context->saveGState();
    // Gives the context a mapping even when the file sets no window. For a box from 100 to 500 the
    // size and window are both 400, so x = 100 lands at 0 and x = 500 at 400.
    playback.remap();
    for (size_t i = start; i < records.size(); ++i) {
        WMFRecordBase* record = records[i].get();
        if (!record) continue;
        const uint16_t function = record->RecordFunction;
        const bool drawing = isWMFDrawingRecord(function);
        bool played = true;
        if (drawing) {
            if (report) ++report->drawingRecords;
            // A pen of width 0, or thinner than a pixel, draws a pixel wide.
            context->setLineWidth(std::max(playback.dc.penWidth, playback.pixelInUserUnits()));
            const bool clipped = playback.dc.clip.active();
            if (clipped) {
                // The clip is put on a saved state of its own, so it holds for this record alone
                // and the next drawing record starts without it.
                context->saveGState();
                playback.dc.clip.apply(context);
            }
            played = playRecord(playback, record);
            if (clipped) context->restoreGState();
        } else {
            // State records run outside the bracket above. A pen or mapping set inside it would be
            // undone by its restore, and a save or restore record would upset the pairing of
            // states.
            playRecord(playback, record);
        }
        if (!played && report) {
            const char* name = WMFRecordFunctionName(function);
            // Counted by name; a function without a known name is listed under its number in
            // decimal.
            ++report->notDrawn[name ? name : "function " + std::to_string(function)];
        }
    }
    // Comes before the final restore, so that one pairs with the save made ahead of the first
    // record and not with a state left over from a save record.
    playback.savedStates->restoreDC(0);
    context->restoreGState();
    return true;
}

void UIWMFHelper::activateLogBrush(graphics::Context* context, const LogBrush* brush) {
    if (!context || !brush) return;
    // The hollow brush becomes a fully transparent colour, so shapes can be painted in
    // fill-and-stroke mode without a special case. Styles other than hollow and solid leave the
    // fill colour as it was.
    if (brush->BrushStyle == 1) context->setFillColor(graphics::Color::rgb(1, 1, 1, 0));
    else if (brush->BrushStyle == 0) context->setFillColor(opaqueColorOf(brush->ColorRef_));
}

void UIWMFHelper::activateBrush(graphics::Context* context, const META_CREATEBRUSHINDIRECTRecord* record) {
    if (record) activateLogBrush(context, &record->LogBrush_);
}

void UIWMFHelper::activatePenPen(graphics::Context* context, const Pen* pen) {
    if (!context || !pen) return;
    // During playback this width lasts only until the next drawing record, before which the loop
    // sets it again with the one-pixel minimum.
    context->setLineWidth(float(pen->Width.x));
    graphics::Color color = opaqueColorOf(pen->ColorRef_);
    // The low four bits hold the line style, and 5 is the invisible pen. Making its colour
    // transparent lets the drawing code stroke as usual with nothing showing.
    if ((pen->PenStyle_ & 0xF) == 5) color.alpha = 0;
    context->setStrokeColor(color);
}

void UIWMFHelper::activatePenPenRecord(graphics::Context* context, const META_CREATEPENINDIRECTRecord* record) {
    if (record) activatePenPen(context, &record->Pen_);
}

Ref<String> UIWMFHelper::FontNameFromWMFFontString(const String* faceName) {
    static const Ref<String> boldArial = String::literal(u"arial bold");
    // Any other face, and a null one too, gives the regular font.
    if (faceName && RirizoReruzu::MatchString(faceName, boldArial.get())) return String::literal(u"ArialMT-Bold");
    return String::literal(u"ArialMT");
}

namespace {

void drawWMFString(graphics::Context* context, const Tsr_Font* font, int16_t length, const uint8_t* bytes,
                   const graphics::Color* textColor, const META_CREATEBRUSHINDIRECTRecord* brush, int16_t x, int16_t y,
                   uint16_t alignment, const uint16_t* widths) {
    // The length is signed in the record, so a negative one has to be stopped here before it is
    // turned into a size.
    if (!context || !font || length <= 0 || !bytes) return;
    const std::u16string text = DecodeMetafileText(bytes, size_t(length), font->CharSet);
    // A name that fills its field has no terminating zero, so the search stops at the field's end.
    const size_t faceLength = strnlen(reinterpret_cast<const char*>(font->Facename), sizeof font->Facename);
    MetafileFont face;
    // The face name is in the font's character set too.
    face.family = utf::encodeUTF8(DecodeMetafileText(font->Facename, faceLength, font->CharSet));
    face.height = font->Height;
    // Weights run from 100 to 900 with 400 as normal and 700 as bold; anything from 600 up is
    // taken as bold.
    face.bold = font->Weight_ >= 600;
    face.italic = font->Italic;
    face.escapement = font->Escapement;
    // Filled when there is exactly one width for each decoded character. The widths are read as
    // signed, so 0xFFFE is a step of 2 units back.
    std::vector<double> advances;
    // One width a byte: a string of two-byte characters has fewer characters than widths, and
    // its characters are then laid out by the font.
    if (widths && text.size() == size_t(length))
        for (int16_t i = 0; i < length; ++i) advances.push_back(double(int16_t(widths[i])));
    // Every context here starts flipped (y down on a y-up surface): text stands upright in that
    // orientation.
    DrawMetafileString(context, graphics::Transform{1, 0, 0, -1, 0, 0}, text, x, y, face, alignment, advances,
                       textColor ? *textColor : graphics::Color::blackColor());
    // Makes the selected brush the fill colour again, so that shapes after the text are not filled
    // in the text's colour.
    if (brush) UIWMFHelper::activateBrush(context, brush);
}

}  // namespace

void UIWMFHelper::DrawWMFText(graphics::Context* context, const Tsr_Font* font, int16_t length, const uint8_t* bytes,
                              const graphics::Color* textColor, const META_CREATEBRUSHINDIRECTRecord* brush, int16_t x,
                              int16_t y, uint16_t alignment) {
    // No widths come with this record, so the font's own advances place the characters.
    drawWMFString(context, font, length, bytes, textColor, brush, x, y, alignment, nullptr);
}

void UIWMFHelper::DrawWMFTextExt(graphics::Context* context, const Tsr_Font* font, int16_t length, const uint8_t* bytes,
                                 const graphics::Color* textColor, const META_CREATEBRUSHINDIRECTRecord* brush,
                                 int16_t x, int16_t y, uint16_t alignment, uint16_t, const WMFRect*,
                                 const uint16_t* widths) {
    drawWMFString(context, font, length, bytes, textColor, brush, x, y, alignment, widths);
}

namespace {

// A bitmap header's compression of plain rows (BI_RGB).
constexpr uint32_t kBitmapUncompressed = 0;

}  // namespace

void UIWMFHelper::DeviceIndependentBitmap(graphics::Context* context, bool withoutBitmap, uint32_t rasterOperation,
                                          int16_t srcHeight, int16_t srcWidth, int16_t destHeight, int16_t destWidth,
                                          int16_t x, int16_t y, const tsr::DeviceIndependentBitmap* dib, int16_t ySrc) {
    if (!context) return;
    // In logical units; the context's transform does the scaling and any mirroring.
    Rect destination{{float(x), float(y)}, {float(destWidth), float(destHeight)}};
    // The operations without a source fill the destination: black, white, or white combined as
    // a difference (the destination inverted).
    if (rasterOperation == kWMFBlackness || rasterOperation == kWMFWhiteness ||
        rasterOperation == kWMFDestinationInvert) {
        // Saved so that neither the blend mode nor the fill colour here replaces what the records
        // have set.
        context->saveGState();
        // The difference from white is 1 - d: a destination of 0.3 becomes 0.7, and doing it twice
        // brings back the first value.
        if (rasterOperation == kWMFDestinationInvert) context->setBlendMode(graphics::BlendMode::Difference);
        context->setFillColor(rasterOperation == kWMFBlackness ? graphics::Color::blackColor()
                                                               : graphics::Color::whiteColor());
        context->fillRect(destination);
        context->restoreGState();
        return;
    }
    // The operations that combine the source with what is there take the blend that gives their
    // result on black and white: and as a product, or as the lighter, exclusive or as the difference.
    graphics::BlendMode blend = graphics::BlendMode::Normal;
    // Under Multiply white leaves the picture and black blackens it; under Lighten and Difference
    // black leaves the picture as it is. So a mask followed by an image on black shows just the
    // image's shape. An operation not named here returns without drawing.
    if (rasterOperation == kWMFSourceAnd) blend = graphics::BlendMode::Multiply;
    else if (rasterOperation == kWMFSourcePaint) blend = graphics::BlendMode::Lighten;
    else if (rasterOperation == kWMFSourceInvert) blend = graphics::BlendMode::Difference;
    else if (rasterOperation != kSourceCopy) return;
    // A bitmap is asked for only at this point, as the fills above have returned by now and need
    // none.
    if (withoutBitmap || !dib) return;
    const BitmapInfoHeader* header = dib->GetInfoHeader();
    if (!header || !dib->BitmapBuffer || dib->BitmapBufferLen == 0) return;
    // An uncompressed bitmap may state no image size: its rows are then the width's whole 32-bit
    // words each. A top-down DIB (negative height), or a compressed one without a size, gives no
    // row length.
    uint64_t imageSize = header->ImageSize;
    // At 10 pixels of 24 bits a row is (240 + 31) / 32 * 4 = 32 bytes: 30 of pixels and 2 of
    // padding.
    if (imageSize == 0 && header->Compression == kBitmapUncompressed && header->Width > 0 && header->Height > 0)
        imageSize = (uint64_t(header->Width) * header->BitCount + 31) / 32 * 4 * uint64_t(header->Height);
    // The later steps divide by the height and take row lengths as 32-bit numbers, so a height of
    // 0 or less and sizes beyond that range end here.
    if (header->Height <= 0 || imageSize == 0 || imageSize > UINT32_MAX || srcWidth <= 0 || srcHeight <= 0) return;
    // A source larger than the bitmap reaches past its pixels, where there is nothing to draw: the
    // part inside the bitmap is drawn over the same share of the destination.
    if (header->Width > 0 && srcWidth > header->Width) {
        // The destination shrinks before srcWidth is overwritten, as the ratio needs the old
        // value. A source of 200 on a bitmap 150 wide with a destination of 400 is drawn 300 wide.
        destination.size.width *= float(header->Width) / float(srcWidth);
        srcWidth = int16_t(header->Width);
    }
    if (srcHeight > header->Height) {
        destination.size.height *= float(header->Height) / float(srcHeight);
        // The bitmap's height is below the old srcHeight here, so it fits in an int16_t.
        srcHeight = int16_t(header->Height);
    }
    const uint64_t rows = uint64_t(srcHeight);
    std::vector<uint8_t> converted;
    uint64_t rowLength = 0;
    if (header->BitCount == 24) {
        // The stored row length, padding included, found from the image size and not from the
        // width.
        rowLength = imageSize / uint32_t(header->Height);
        // The last row needs its pixels but not its padding: three rows of 32 bytes with 30 used
        // need 32 * 2 + 30 = 94 bytes.
        if (rowLength < uint64_t(srcWidth) * 3 ||
            rowLength * (rows - 1) + uint64_t(srcWidth) * 3 > dib->BitmapBufferLen)
            return;
        converted =
            rgbRowsOf24BitDIB(dib->BitmapBuffer.get(), dib->BitmapBufferLen, uint32_t(rowLength), uint32_t(rows));
    } else if (header->BitCount == 1) {
        // The one-bit conversion writes packed rows of just the width asked for, so the bitmap's
        // own row length plays no part.
        rowLength = uint64_t(srcWidth) * 3;
        if (!rgbRowsOf1BitDIB(*dib, uint32_t(srcWidth), uint32_t(rows), ySrc, converted)) return;
    } else if (header->BitCount == 8) {
        // Multiplied before it is divided, to match the converted rows, in which each stored byte
        // has become three. The check below therefore counts the buffer three times as well.
        rowLength = imageSize * 3 / uint32_t(header->Height);
        if (rowLength < uint64_t(srcWidth) * 3 ||
            rowLength * (rows - 1) + uint64_t(srcWidth) * 3 > uint64_t(dib->BitmapBufferLen) * 3)
            return;
        converted = rgbRowsOf8BitDIB(*dib);
    } else {
        // Bitmaps of other depths draw nothing.
        return;
    }
    if (rowLength > UINT32_MAX) return;
    // The rows go in as the bitmap stores them, bottom row first, whichever conversion made them.
    Ref<graphics::Image> image = graphics::Image::createFromRGBBytes(
        uint32_t(srcWidth), uint32_t(srcHeight), uint32_t(rowLength), converted.data(), converted.size());
    if (!image) return;
    // Keeps the blend mode to this one image; later records draw with the mode that was there
    // before.
    context->saveGState();
    context->setBlendMode(blend);
    context->drawImage(destination, *image);
    context->restoreGState();
}

graphics::Path UIWMFHelper::RoundRectPath(double l, double t, double r, double bt, double a, double b) {
    graphics::Path path;
    // Starts on the left edge just below the top corner and goes round by way of the top. Each
    // corner is one quadratic curve with the box's corner as its control point: for l = t = 0, a =
    // 10, b = 5 the first runs from (0, 5) by way of (0, 0) to (10, 0).
    path.moveTo(l, t + b);
    path.quadTo(l, t, l + a, t);
    path.lineTo(r - a, t);
    path.quadTo(r, t, r, t + b);
    path.lineTo(r, bt - b);
    path.quadTo(r, bt, r - a, bt);
    path.lineTo(l + a, bt);
    path.quadTo(l, bt, l, bt - b);
    path.close();
    return path;
}

void UIWMFHelper::TranslateScaleTransform(graphics::Context* context, float width, float height, Size extent,
                                          Point origin, Size scale) {
    if (!context) return;
    // The extent is a divisor and must not be 0. Width 200 with scale 1 and extent 1000 gives 0.2.
    const float sx = width * scale.width / extent.width;
    const float sy = height * scale.height / extent.height;
    // The move comes before the scaling, so the origin is multiplied by the scale here: 50 units
    // at 0.2 are a move of 10. With the two calls swapped the move would be scaled twice.
    context->translateCTM(origin.x * sx, origin.y * sy);
    context->scaleCTM(sx, sy);
}

}  // namespace tsr
