#pragma once
// The state of one enhanced-metafile playback, shared by the player's record loop
// (UIEMFHelper.cpp) and its bitmap records (UIEMFHelper_Bitmaps.cpp). Not for other callers.
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "app/drawing/DCSelector.h"
#include "engine/drawing/emf/EMFHelper.h"
#include "platform/graphics/DrawingContext.h"

namespace tsr {

struct EMFPlayback {
    graphics::Context* context = nullptr;
    const EMFObject* object = nullptr;
    const EMFHeader* header = nullptr;
    bool headerHasExtension2 = false;
    // The playback size (W and H).
    int64_t width = 0;
    int64_t height = 0;

    graphics::Transform initialTransform;
    graphics::Transform baseTransform;
    std::unordered_map<uint32_t, Ref<EMFRecordBase>> objects;
    Ref<DCSelector> savedStates;
    // The brush applied last: style, colour, hatch.
    uint32_t brushStyle = 0;
    ColorRef brushColor;
    uint32_t brushHatch = 0;
    graphics::DrawingMode mode = graphics::DrawingMode::EOFillStroke;

    uint32_t bracketDepth = 0;
    std::optional<graphics::Path> figure;
    std::optional<graphics::Path> imageClip;
    Point windowOrigin;
    uint32_t viewportExtentX = 0;
    uint32_t viewportExtentY = 0;
    bool viewportExtentSet = false;
    bool mappingSet = false;
    bool savedBeforeViewport = false;
    bool viewportAfterSave = false;
    uint32_t rop2 = 0;
    uint32_t textAlignment = 0;
    std::optional<graphics::Color> textColor;
    const LogFont* font = nullptr;
    Ref<LogFont> defaultFont;

    // The bitmap records' state.
    const EMR_CREATEDIBPATTERNBRUSHPTRecord* patternBrush = nullptr;
    bool clipPathSelected = false;
    Ref<graphics::Image> pendingImage;
    Rect pendingImageRect;
    std::vector<uint8_t> savedMask;
    int64_t savedMaskRowLength = 0;
    bool hasSavedMask = false;

    bool nonZeroMode() const { return mode == graphics::DrawingMode::FillStroke; }
    void paint() { context->drawPath(mode); }
    // The transform, when finite and invertible; otherwise the one in force stays.
    bool setTransformIfUsable(const graphics::Transform& transform);
    // The transform with the matrix appended (applied to user points first), when usable.
    bool appendTransformIfUsable(const graphics::Transform& matrix);
};

// The bitmap records and the pattern copy (EMR_BITBLT, EMR_STRETCHBLT, EMR_STRETCHDIBITS).
void PlayEMFBitBlt(EMFPlayback& playback, const EMR_BITBLTRecord& record);
void PlayEMFStretchBlt(EMFPlayback& playback, const EMR_STRETCHBLTRecord& record);
void PlayEMFStretchDIBits(EMFPlayback& playback, const EMR_STRETCHDIBITSRecord& record);
// At EMR_CLOSEFIGURE: the pending image drawn clipped to the image clip path.
void DrawEMFPendingImageClipped(EMFPlayback& playback);

// The matrix of an XForm record field.
inline graphics::Transform TransformOfXForm(const XForm& form) {
    return {form.M11, form.M12, form.M21, form.M22, form.Dx, form.Dy};
}

}  // namespace tsr
