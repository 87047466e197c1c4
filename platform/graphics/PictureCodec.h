#pragma once
// Pictures from and to their encoded bytes: PNG of every kind (interlaced, 16-bit, palette, grey,
// alpha), JPEG, GIF, BMP and TIFF (turned upright by its orientation) are read; pictures are
// written as PNG. BMP is read by our own code; the other codecs are the system's libpng,
// libjpeg-turbo, giflib and libtiff.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/foundation/Data.h"
#include "platform/graphics/Picture.h"

namespace tsr::picture {

// A picture whose header announces more pixels than this is not decoded: its pixels would be
// allocated before a byte of them is read.
inline constexpr uint64_t kMaximumPixels = uint64_t(64) << 20;
// Nor one wider or higher than this: no surface could take it.
inline constexpr uint64_t kMaximumSide = 16384;

// The picture the bytes hold (the first frame of an animation); none when no codec reads them,
// they are cut short or damaged, or the picture is larger than kMaximumPixels. 16-bit channels
// keep their high byte, palettes and transparency keys become colour and alpha channels.
Ref<Picture> DecodePicture(const uint8_t* bytes, size_t length);
// The same, and when no picture comes back, why: a picture over the cap says its size
// ("picture of 20000 x 20000 pixels is larger than 16384 a side or 67108864 pixels").
Ref<Picture> DecodePicture(const uint8_t* bytes, size_t length, std::string& error);

// Whether the bytes are a JPEG that a PDF may hold as it is (a DCT stream) and still show the
// picture DecodePicture gives, width by height pixels: baseline or progressive, 8-bit, grey or
// three components that our decoder and a PDF viewer both take as YCbCr (or both as RGB, by the
// Adobe marker), upright by its Exif orientation. CMYK and arithmetic-coded files are not, as
// viewers differ on them.
bool JPEGShowsAsDecoded(const uint8_t* bytes, size_t length, uint32_t width, uint32_t height);

// How hard the PNG writer works on flat pictures (pages, slides, screens: mostly runs of one
// colour). Small: zlib's default level, which pictures kept in documents and sent to a tab use;
// Fast: level 3, twice as fast for a file about a sixth larger, for pictures written out by the
// hundred. Smooth pictures always get the default level and libpng's choice of row filters.
enum class PNGCompression : uint8_t { Small, Fast };

// The picture as a PNG of its own layout; none for no picture, an empty one, or when the encoder
// fails.
Ref<Data> EncodePictureAsPNG(const Picture* picture, PNGCompression compression = PNGCompression::Small);

// A new picture holding a copy of the other's pixels; none for none.
Ref<Picture> PictureFromBitmap(const Picture* picture);

}  // namespace tsr::picture
