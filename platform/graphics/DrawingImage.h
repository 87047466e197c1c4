#pragma once
// A bitmap image as drawing contexts take and give it, its rows from the top.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Picture.h"

namespace tsr::graphics {

enum class ImageFormat : uint8_t {
    ARGB32,  // 32-bit native-endian words, alpha in the top byte, colours premultiplied
    RGB24,  // 32-bit native-endian words, the top byte unused
    RGB555,  // 16-bit native-endian words: 5 bits each of red, green and blue, the top bit unused
    // An image mask: a byte a pixel, how much of the fill colour it paints (255 all of it). Drawn,
    // it paints the fill colour through itself; as a clip, it lets through what it would paint.
    A8,
};

class Image : public Object {
public:
    // None when a side is 0, the image is larger than kMaximumImagePixels, bytesPerRow is shorter
    // than a row or the bytes are fewer than height rows.
    static Ref<Image> create(uint32_t width, uint32_t height, ImageFormat format, uint32_t bytesPerRow,
                             const uint8_t* bytes, size_t length);
    // Packed red, green, blue bytes (8 bits a component), rows bytesPerRow apart; as create.
    static Ref<Image> createFromRGBBytes(uint32_t width, uint32_t height, uint32_t bytesPerRow, const uint8_t* bytes,
                                         size_t length);

    // An image mask of samples bitsPerComponent (1, 2, 4 or 8) bits deep, packed from each byte's
    // high bits, rows bytesPerRow apart, decoded as the platform decodes them: a sample of 0 paints
    // and the largest value leaves the pixel untouched. None for another depth, or as create.
    static Ref<Image> createMask(uint32_t width, uint32_t height, uint32_t bitsPerComponent, uint32_t bytesPerRow,
                                 const uint8_t* bytes, size_t length);

    static uint32_t BytesPerPixel(ImageFormat format) {
        return format == ImageFormat::RGB555 ? 2 : format == ImageFormat::A8 ? 1 : 4;
    }
    bool isMask() const { return m_format == ImageFormat::A8; }

    uint32_t width() const { return m_width; }
    uint32_t height() const { return m_height; }
    ImageFormat format() const { return m_format; }
    uint32_t bytesPerRow() const { return m_bytesPerRow; }
    const uint8_t* bytes() const { return m_bytes.data(); }

    // The part of the image within the rectangle (in pixels from the top-left corner, widened to
    // whole pixels and cut to the image), as a new image; none when nothing of it is left.
    Ref<Image> createWithImageInRect(const Rect& rect) const;

    // A pixel as straight (not premultiplied) red, green, blue and alpha; opaque without alpha. An
    // image mask's pixels are black, as opaque as they paint.
    void pixelAt(uint32_t x, uint32_t y, uint8_t rgba[4]) const;
    // How much of what is drawn the pixel lets through when the image masks it: an image mask's
    // coverage, an image's alpha where it has one and its grey (the samples as alpha) otherwise.
    uint8_t maskCoverageAt(uint32_t x, uint32_t y) const;
    // The image shown through the mask, which is stretched over it (each pixel takes the mask's
    // pixel under its centre): an ARGB32 image whose alpha is the image's times the mask's
    // coverage.
    Ref<Image> createWithMask(const Image& mask) const;
    // The image as a picture with straight alpha, for the codecs.
    Ref<Picture> toPicture() const;

    // The encoded picture an image was decoded from, kept so that a PDF holds the picture once,
    // whichever pages show it, and a JPEG as the file's own DCT stream. key is the same for the
    // same bytes decoded to the same size; jpeg says whether a PDF viewer decodes the bytes to what
    // our decoder gave (8-bit grey or YCbCr, upright, of the image's size).
    struct EncodedOrigin {
        std::vector<uint8_t> bytes;
        std::string key;
        bool jpeg = false;
    };
    // Set once, by the code that decoded the image, before it is drawn. A part cut from this one
    // has a key of its own and no bytes; a masked one has none.
    void keepEncodedOrigin(const uint8_t* bytes, size_t length);
    const EncodedOrigin* encodedOrigin() const { return m_origin.get(); }

    Image(uint32_t width, uint32_t height, ImageFormat format, uint32_t bytesPerRow, std::vector<uint8_t> bytes);

private:
    uint32_t m_width;
    uint32_t m_height;
    ImageFormat m_format;
    uint32_t m_bytesPerRow;
    std::vector<uint8_t> m_bytes;
    std::shared_ptr<const EncodedOrigin> m_origin;
};

// A bitmap context or image may be at most this wide or high, and hold at most kMaximumImagePixels.
inline constexpr uint32_t kMaximumImageSide = 16384;
inline constexpr uint64_t kMaximumImagePixels = uint64_t(64) << 20;

}  // namespace tsr::graphics
