#pragma once
// Enhanced metafiles played onto a drawing context: the records of a parsed metafile become calls
// on the context, in file order, with a small playback state of their own (objects, paths,
// mapping modes with window and viewport, world transform, clip, the bitmap records' mask).
// Records of kinds it does not draw are skipped, and counted for callers that ask.
#include <cstdint>

#include "app/drawing/MetafileReport.h"
#include "platform/graphics/DrawingContext.h"

namespace tsr {

class EMFObject;

class UIEMFHelper {
public:
    // The space the records play in, in whole units: the width of the header's bounds and, for
    // the height, the frame's proportions applied to that width (the bounds' own height when the
    // frame has no width). Computed in 64 bits, as the bounds and frame are 32-bit and their
    // product is not. False without a header record or when a side is not positive.
    static bool PlaybackSizeOfEMFObject(const EMFObject* object, int64_t& width, int64_t& height);

    // The picture as a bitmap of its playback size; a size past kMaximumImageSide a side or
    // kMaximumImagePixels in all is scaled down to fit, the records keeping their space. The size
    // argument is not used. None without a header record or when no context can be made.
    static Ref<graphics::Image> CGImageFromEMFObjectImageSize(const EMFObject* object, Size imageSize);

    // Plays the records onto the context, whose transform at the call stands for the bitmap's
    // (y down, one unit per pixel of the playback size): the bounds' top-left device pixel at
    // its origin. The context is handed back with as many saved states as it came with. False
    // without a header record or a playback size. The report, when given, counts the drawing
    // records and those of kinds not drawn.
    static bool PlayEMFObjectInContext(graphics::Context* context, const EMFObject* object,
                                       MetafilePlaybackReport* report = nullptr);
};

}  // namespace tsr
