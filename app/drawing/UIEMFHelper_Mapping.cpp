// The mapping and clipping of enhanced-metafile playback. A logical point goes through the world
// transform to page space, through the window and viewport (or the fixed scale of a metric
// mapping mode) to device units, and from there onto the picture; the clip is kept in the
// context's base space, as the records' coordinates were mapped when each clip record came.
#include <algorithm>
#include <cmath>

#include "app/drawing/EMFPlayback.h"
#include "engine/foundation/LittleEndian.h"

namespace tsr {

namespace {

constexpr uint32_t kMapText = 1, kMapIsotropic = 7, kMapAnisotropic = 8;

// Logical units a millimetre for the metric modes (MM_LOMETRIC to MM_TWIPS); 0 for the others.
double logicalUnitsPerMillimetre(uint32_t mode) {
    switch (mode) {
        case 2: return 10;
        case 3: return 100;
        case 4: return 100 / 25.4;
        case 5: return 1000 / 25.4;
        case 6: return 1440 / 25.4;
        default: return 0;
    }
}

// Extents are read as unsigned words, but a negative one turns its axis, as programs write it.
double signedExtent(uint32_t word) { return double(int32_t(word)); }

bool extentsApply(uint32_t mode) { return mode == kMapIsotropic || mode == kMapAnisotropic; }

// A scaling record's factor: num / denom, none for a zero denominator or a factor of 0.
std::optional<double> scaleFactor(int32_t num, int32_t denom) {
    if (denom == 0 || num == 0) return std::nullopt;
    return double(num) / double(denom);
}

}  // namespace

bool EMFPlayback::setTransformIfUsable(const graphics::Transform& transform) {
    if (!transform.isInvertible()) return false;
    context->setCTM(transform);
    return true;
}

graphics::Transform EMFPlayback::pageTransform() const {
    double sx = 1, sy = 1;
    if (const double units = logicalUnitsPerMillimetre(dc.mapMode); units > 0) {
        // The metric modes run y upwards.
        sx = devicePixelsPerMillimetreX / units;
        sy = -devicePixelsPerMillimetreY / units;
    } else if (extentsApply(dc.mapMode)) {
        sx = dc.viewportExtX / dc.windowExtX;
        sy = dc.viewportExtY / dc.windowExtY;
        if (dc.mapMode == kMapIsotropic) {
            // One unit is as long both ways: the smaller scale, each axis keeping its direction.
            const double s = std::min(std::fabs(sx), std::fabs(sy));
            sx = std::copysign(s, sx);
            sy = std::copysign(s, sy);
        }
    }
    return {sx, 0, 0, sy, dc.viewportOrgX - dc.windowOrgX * sx, dc.viewportOrgY - dc.windowOrgY * sy};
}

void EMFPlayback::updateTransform() { setTransformIfUsable(dc.world.concat(pageTransform()).concat(deviceTransform)); }

void SetEMFMapMode(EMFPlayback& playback, uint32_t mode) {
    if (mode < kMapText || mode > kMapAnisotropic) return;
    EMFDeviceState& dc = playback.dc;
    const double units = logicalUnitsPerMillimetre(mode);
    if (mode == kMapText) {
        dc.windowExtX = dc.windowExtY = dc.viewportExtX = dc.viewportExtY = 1;
    } else if (units > 0) {
        // The extents a metric mode stands for, which a switch to MM_ISOTROPIC or MM_ANISOTROPIC
        // starts from.
        dc.windowExtX = dc.windowExtY = units;
        dc.viewportExtX = playback.devicePixelsPerMillimetreX;
        dc.viewportExtY = -playback.devicePixelsPerMillimetreY;
    }
    // An isotropic mode switched to from the anisotropic one keeps the extents; they are made
    // equal in scale as the transform is taken.
    dc.mapMode = mode;
    playback.updateTransform();
}

void PlayEMFMappingRecord(EMFPlayback& playback, const EMFRecordBase& record) {
    EMFDeviceState& dc = playback.dc;
    switch (record.Type_) {
        case 0x09:
            // Extents are kept in every mode and take effect in the two that use them; a zero
            // extent would map everything onto a line and is refused, as the device context does.
            if (auto* r = dynamic_cast<const EMR_SETWINDOWEXTEXRecord*>(&record); r && r->Extent->cx && r->Extent->cy) {
                dc.windowExtX = signedExtent(r->Extent->cx);
                dc.windowExtY = signedExtent(r->Extent->cy);
            }
            break;
        case 0x0A:
            if (auto* r = dynamic_cast<const EMR_SETWINDOWORGEXRecord*>(&record)) {
                dc.windowOrgX = r->Origin->x;
                dc.windowOrgY = r->Origin->y;
            }
            break;
        case 0x0B:
            if (auto* r = dynamic_cast<const EMR_SETVIEWPORTEXTEXRecord*>(&record);
                r && r->Extent->cx && r->Extent->cy) {
                dc.viewportExtX = signedExtent(r->Extent->cx);
                dc.viewportExtY = signedExtent(r->Extent->cy);
            }
            break;
        case 0x0C:
            if (auto* r = dynamic_cast<const EMR_SETVIEWPORTORGEXRecord*>(&record)) {
                dc.viewportOrgX = r->Origin->x;
                dc.viewportOrgY = r->Origin->y;
            }
            break;
        case 0x11:
            if (auto* r = dynamic_cast<const EMR_SETMAPMODERecord*>(&record)) SetEMFMapMode(playback, r->MapMode_);
            return;
        case 0x1F:
            if (auto* r = dynamic_cast<const EMR_SCALEVIEWPORTEXTEXRecord*>(&record); r && extentsApply(dc.mapMode)) {
                const auto fx = scaleFactor(r->xNum, r->xDenom), fy = scaleFactor(r->yNum, r->yDenom);
                if (fx && fy) {
                    dc.viewportExtX *= *fx;
                    dc.viewportExtY *= *fy;
                }
            }
            break;
        case 0x20:
            if (auto* r = dynamic_cast<const EMR_SCALEWINDOWEXTEXRecord*>(&record); r && extentsApply(dc.mapMode)) {
                const auto fx = scaleFactor(r->xNum, r->xDenom), fy = scaleFactor(r->yNum, r->yDenom);
                if (fx && fy) {
                    dc.windowExtX *= *fx;
                    dc.windowExtY *= *fy;
                }
            }
            break;
        case 0x23:
            if (auto* r = dynamic_cast<const EMR_SETWORLDTRANSFORMRecord*>(&record)) {
                const graphics::Transform world = TransformOfXForm(*r->Xform_);
                // A matrix that cannot be inverted is refused, as the device context refuses it.
                if (world.isInvertible()) dc.world = world;
            }
            break;
        case 0x24:
            if (auto* r = dynamic_cast<const EMR_MODIFYWORLDTRANSFORMRecord*>(&record)) {
                const graphics::Transform matrix = TransformOfXForm(*r->Xform_);
                graphics::Transform world = dc.world;
                switch (r->ModifyWorldTransformMode_) {
                    case 1: world = {}; break;
                    // The record's matrix applied to points before the one in force, or after it.
                    case 2: world = matrix.concat(dc.world); break;
                    case 3: world = dc.world.concat(matrix); break;
                    case 4: world = matrix; break;
                    default: break;
                }
                if (world.isInvertible()) dc.world = world;
            }
            break;
        default: return;
    }
    playback.updateTransform();
}

void SaveEMFDeviceState(EMFPlayback& playback) {
    SaveDeviceState(playback.savedStates.get(), playback.savedDCs, playback.dc);
}

void RestoreEMFDeviceState(EMFPlayback& playback, int32_t savedDC) {
    if (RestoreDeviceState(playback.savedStates.get(), playback.savedDCs, playback.dc, savedDC))
        playback.updateTransform();
}

// --- clipping --------------------------------------------------------------------------------------

namespace {

// The rectangles of a region's data (a 32-byte header, then its rectangles), in device units,
// as one path in base space; none when the data is too short for its header.
std::optional<graphics::Path> regionPath(const EMFPlayback& playback, const uint8_t* data, uint32_t size) {
    if (!data || size < 32) return std::nullopt;
    const uint32_t count = LittleEndian::LoadDWord(data + 8);
    // Rectangles past the data are not there.
    const uint32_t present = std::min<uint32_t>(count, (size - 32) / 16);
    graphics::Path path;
    for (uint32_t i = 0; i < present; ++i) {
        const uint8_t* r = data + 32 + 16 * size_t(i);
        const int32_t left = int32_t(LittleEndian::LoadDWord(r)), top = int32_t(LittleEndian::LoadDWord(r + 4)),
                      right = int32_t(LittleEndian::LoadDWord(r + 8)),
                      bottom = int32_t(LittleEndian::LoadDWord(r + 12));
        if (right <= left || bottom <= top) continue;
        path.addPath(MetafileRectPath(left, top, right, bottom, playback.deviceTransform), {});
    }
    return path;
}

}  // namespace

void PlayEMFClipRecord(EMFPlayback& playback, const EMFRecordBase& record) {
    MetafileClip& clip = playback.dc.clip;
    const graphics::Transform& ctm = playback.context->getCTM();
    switch (record.Type_) {
        case 0x1A:
            if (auto* r = dynamic_cast<const EMR_OFFSETCLIPRGNRecord*>(&record)) {
                // The offset is in logical units: the same move in base space for every layer.
                const Point from = ctm.apply(Point{0, 0});
                const Point to = ctm.apply(Point{float(r->Offset->x), float(r->Offset->y)});
                clip.offset(to.x - from.x, to.y - from.y);
            }
            break;
        case 0x1D:
            if (auto* r = dynamic_cast<const EMR_EXCLUDECLIPRECTRecord*>(&record)) {
                const RectL& c = *r->Clip;
                clip.combine({MetafileRectPath(c.Left, c.Top, c.Right, c.Bottom, ctm)}, kMetafileRegionDiff);
            }
            break;
        case 0x1E:
            if (auto* r = dynamic_cast<const EMR_INTERSECTCLIPRECTRecord*>(&record)) {
                const RectL& c = *r->Clip;
                clip.combine({MetafileRectPath(c.Left, c.Top, c.Right, c.Bottom, ctm)}, kMetafileRegionAnd);
            }
            break;
        case 0x43:
            if (auto* r = dynamic_cast<const EMR_SELECTCLIPPATHRecord*>(&record)) {
                // The path the last bracket made, already in base space; it is used up.
                graphics::Context* context = playback.context;
                if (!context->isPathEmpty())
                    clip.combine({context->basePath(),
                                  playback.nonZeroMode() ? graphics::FillRule::Winding : graphics::FillRule::EvenOdd},
                                 r->RegionMode_);
                context->beginPath();
                playback.figure.reset();
            }
            break;
        case 0x4B:
            if (auto* r = dynamic_cast<const EMR_EXTSELECTCLIPRGNRecord*>(&record)) {
                const std::optional<graphics::Path> region = regionPath(playback, r->RgnData.get(), r->RgnDataSize);
                const uint32_t mode = r->RegionMode_;
                if (!region) {
                    // Without a region only a copy means anything: the clip is taken away.
                    if (mode == kMetafileRegionCopy) clip.clear();
                } else if (region->isEmpty()) {
                    // An empty region leaves nothing to draw in, copied or intersected.
                    if (mode == kMetafileRegionCopy || mode == kMetafileRegionAnd) {
                        clip.clear();
                        clip.empty = true;
                    }
                } else {
                    clip.combine({*region}, mode);
                }
            }
            break;
        default: break;
    }
}

}  // namespace tsr
