#pragma once
// The decoders and the encoder behind PictureCodec.h, one source per library.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureCodec.h"

namespace tsr::picture {

Ref<Picture> DecodePNGPicture(const uint8_t* bytes, size_t length);
Ref<Picture> DecodeJPEGPicture(const uint8_t* bytes, size_t length);
Ref<Picture> DecodeGIFPicture(const uint8_t* bytes, size_t length);
Ref<Picture> DecodeBMPPicture(const uint8_t* bytes, size_t length);
Ref<Picture> DecodeTIFFPicture(const uint8_t* bytes, size_t length);

// The picture turned upright by a TIFF (or Exif) orientation: 1 as it is, 2 to 4 mirrored or
// turned half round, 5 to 8 transposed; another value leaves it as it is.
Ref<Picture> OrientPicture(Ref<Picture> picture, int orientation);
// False when libpng fails; out then holds nothing of use.
bool EncodePNGPicture(const Picture& picture, std::vector<uint8_t>& out, PNGCompression compression);

// Whether a width and height the header announces may be decoded.
bool PictureSizeAllowed(uint64_t width, uint64_t height);

}  // namespace tsr::picture
