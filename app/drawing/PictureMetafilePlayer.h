#pragma once
// Hands the metafile players to the picture frame views, which lie below the metafile drawing:
// wherever this is linked in, a picture or background that is a metafile is played into a
// bitmap, and a picture drawn on a page has its records played onto the page. Calling it again
// changes nothing.
#include <cstdint>

#include "platform/graphics/Geometry.h"

namespace tsr {

namespace graphics {
class Context;
}

void RegisterPictureMetafilePlayer();

// A metafile picture's records played onto the context, stretched over the target (in the
// context's own units, y down); false where the bytes hold no metafile that plays. The kind the
// bytes hold wins over the kind named (an ImageAttributes1 type).
bool DrawPictureMetafile(int32_t named, const uint8_t* bytes, uint32_t length, Size imageSize,
                         graphics::Context* context, const Rect& target);

}  // namespace tsr
