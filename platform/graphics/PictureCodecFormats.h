#pragma once
// The decoders and the encoder behind PictureCodec.h, one source per library.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics/Picture.h"

namespace tsr::picture {

Ref<Picture> DecodePNGPicture(const uint8_t* bytes, size_t length);
Ref<Picture> DecodeJPEGPicture(const uint8_t* bytes, size_t length);
Ref<Picture> DecodeGIFPicture(const uint8_t* bytes, size_t length);
// False when libpng fails; out then holds nothing of use.
bool EncodePNGPicture(const Picture& picture, std::vector<uint8_t>& out);

// Whether a width and height the header announces may be decoded.
bool PictureSizeAllowed(uint64_t width, uint64_t height);

}  // namespace tsr::picture
