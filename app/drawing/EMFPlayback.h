#pragma once
// The state of one enhanced-metafile playback, shared by the player's record loop
// (UIEMFHelper.cpp), its mapping and clipping (UIEMFHelper_Mapping.cpp) and its bitmap records
// (UIEMFHelper_Bitmaps.cpp). Not for other callers.
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "app/drawing/DCSelector.h"
#include "app/drawing/MetafileShapes.h"
#include "engine/drawing/emf/EMFHelper.h"
#include "platform/graphics/DrawingContext.h"

namespace tsr {

// What a device context holds that the records change and EMR_SAVEDC keeps: the mapping from
// logical units to device units (mode, window and viewport), the world transform and the clip.
struct EMFDeviceState {
    uint32_t mapMode = 1;
    double windowOrgX = 0, windowOrgY = 0, windowExtX = 1, windowExtY = 1;
    double viewportOrgX = 0, viewportOrgY = 0, viewportExtX = 1, viewportExtY = 1;
    graphics::Transform world;
    MetafileClip clip;

    // The pen: its style, width in logical units (0: one device pixel) and its own dash lengths.
    uint32_t penStyle = 0;
    double penWidth = 0;
    std::vector<double> penEntries;
    // The brush: style, colour, hatch, or the pattern brush selected.
    uint32_t brushStyle = 0;
    ColorRef brushColor;
    uint32_t brushHatch = 0;
    const EMR_CREATEDIBPATTERNBRUSHPTRecord* patternBrush = nullptr;
    graphics::DrawingMode mode = graphics::DrawingMode::EOFillStroke;
    uint32_t rop2 = 13;
    uint32_t textAlignment = 0;
    // Arcs, pies and chords run counter-clockwise (as seen on the device) unless set otherwise.
    bool arcsClockwise = false;
    std::optional<graphics::Color> textColor;
    // Behind text drawn opaque; none until a record sets it.
    std::optional<graphics::Color> backgroundColor;
    const LogFont* font = nullptr;
    // The current position, in logical units.
    double positionX = 0, positionY = 0;
};

struct EMFPlayback {
    graphics::Context* context = nullptr;
    const EMFObject* object = nullptr;
    const EMFHeader* header = nullptr;
    // The playback size (W and H).
    int64_t width = 0;
    int64_t height = 0;

    graphics::Transform initialTransform;
    // Device units (the reference device's pixels, as the header's bounds give them) to the
    // context's space at the call.
    graphics::Transform deviceTransform;
    // The reference device's pixels per millimetre, for the metric mapping modes.
    double devicePixelsPerMillimetreX = 96 / 25.4;
    double devicePixelsPerMillimetreY = 96 / 25.4;
    EMFDeviceState dc;
    std::vector<EMFDeviceState> savedDCs;

    std::unordered_map<uint32_t, Ref<EMFRecordBase>> objects;
    Ref<DCSelector> savedStates;

    uint32_t bracketDepth = 0;
    std::optional<graphics::Path> figure;
    Ref<LogFont> defaultFont;

    // The bitmap records' state.
    std::vector<uint8_t> savedMask;
    int64_t savedMaskRowLength = 0;
    bool hasSavedMask = false;

    // The records and the index of the one playing, for the pair of bitmap records that make a
    // masked picture.
    const std::vector<Ref<EMFRecordBase>>* records = nullptr;
    size_t recordIndex = 0;

    bool nonZeroMode() const { return dc.mode == graphics::DrawingMode::FillStroke; }
    void paint() { context->drawPath(dc.mode); }
    // The transform, when finite and invertible; otherwise the one in force stays.
    bool setTransformIfUsable(const graphics::Transform& transform);
    // The logical-to-device mapping of the device state.
    graphics::Transform pageTransform() const;
    // The context's transform made again from the device state: world, page, device.
    void updateTransform();
};

// Mapping records: the mapping mode, window and viewport origins and extents and their scaling,
// the world transform; EMR_SAVEDC and EMR_RESTOREDC keep and bring back the state they belong to.
void SetEMFMapMode(EMFPlayback& playback, uint32_t mode);
void PlayEMFMappingRecord(EMFPlayback& playback, const EMFRecordBase& record);
void SaveEMFDeviceState(EMFPlayback& playback);
void RestoreEMFDeviceState(EMFPlayback& playback, int32_t savedDC);

// Clip records. Logical rectangles and paths are taken through the transform in force when the
// record comes, regions in device units.
void PlayEMFClipRecord(EMFPlayback& playback, const EMFRecordBase& record);

// The bitmap records and the pattern copy (EMR_BITBLT, EMR_STRETCHBLT, EMR_STRETCHDIBITS).
void PlayEMFBitBlt(EMFPlayback& playback, const EMR_BITBLTRecord& record);
void PlayEMFStretchBlt(EMFPlayback& playback, const EMR_STRETCHBLTRecord& record);
void PlayEMFStretchDIBits(EMFPlayback& playback, const EMR_STRETCHDIBITSRecord& record);
// EMR_ALPHABLEND (the bitmap's alpha and the constant alpha) and EMR_TRANSPARENTBLT (one colour
// left out).
void PlayEMFAlphaBlend(EMFPlayback& playback, const EMR_ALPHABLENDRecord& record);
void PlayEMFTransparentBlt(EMFPlayback& playback, const EMR_TRANSPARENTBLTRecord& record);

// The matrix of an XForm record field.
inline graphics::Transform TransformOfXForm(const XForm& form) {
    return {form.M11, form.M12, form.M21, form.M22, form.Dx, form.Dy};
}

}  // namespace tsr
