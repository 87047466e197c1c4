/*
 * Builds bitmap images from caller-supplied bytes, cuts and masks them, and reads single pixels
 * back. Creation checks the size and the byte count before copying, then stores rows without
 * padding. pixelAt turns every stored format into straight RGBA, and masking and the conversion to
 * a Picture work through it rather than on the raw bytes. keepEncodedOrigin ties an image to the
 * file it came from through a key; a later cut derives its own key from that one, so it has to be
 * set before the cut is made.
 */
#include "platform/graphics/DrawingImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/crypto/Crypto.h"
#include "platform/graphics/PictureCodec.h"

namespace tsr::graphics {

namespace {

// The sides are bounded first and the area is then taken in 64 bits: 16384 by 4096 is exactly the
// 67108864 pixels allowed, one row more is refused.
bool imageSizeAllowed(uint32_t width, uint32_t height) {
    return width > 0 && height > 0 && width <= kMaximumImageSide && height <= kMaximumImageSide &&
           uint64_t(width) * height <= kMaximumImagePixels;
}

}  // namespace

Image::Image(uint32_t width, uint32_t height, ImageFormat format, uint32_t bytesPerRow, std::vector<uint8_t> bytes)
    : m_width(width), m_height(height), m_format(format), m_bytesPerRow(bytesPerRow), m_bytes(std::move(bytes)) {}

Ref<Image> Image::create(uint32_t width, uint32_t height, ImageFormat format, uint32_t bytesPerRow,
                         const uint8_t* bytes, size_t length) {
    if (!imageSizeAllowed(width, height) || !bytes) return nullptr;
    const uint64_t row = uint64_t(width) * BytesPerPixel(format);
    // The last row needs no padding after it: an RGB555 image 3 wide and 2 high with rows 8 bytes
    // apart needs 8 + 6 = 14 bytes, not 16. The products are 64-bit so that a huge bytesPerRow
    // cannot wrap round and pass.
    if (bytesPerRow < row || uint64_t(bytesPerRow) * (height - 1) + row > length) return nullptr;
    // Rows are kept packed, whatever padding the caller's had; each byte is written once (a
    // window's copy is 3 MB, and filling it with zeros first doubled the work).
    std::vector<uint8_t> packed;
    if (bytesPerRow == row) {
        packed.assign(bytes, bytes + row * height);
    } else {
        packed.reserve(row * height);
        for (uint32_t y = 0; y < height; ++y) {
            const uint8_t* from = bytes + size_t(bytesPerRow) * y;
            packed.insert(packed.end(), from, from + row);
        }
    }
    return make<Image>(width, height, format, uint32_t(row), std::move(packed));
}

Ref<Image> Image::createFromRGBBytes(uint32_t width, uint32_t height, uint32_t bytesPerRow, const uint8_t* bytes,
                                     size_t length) {
    if (!imageSizeAllowed(width, height) || !bytes) return nullptr;
    const uint64_t row = uint64_t(width) * 3;
    if (bytesPerRow < row || uint64_t(bytesPerRow) * (height - 1) + row > length) return nullptr;
    std::vector<uint8_t> words(size_t(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* source = bytes + size_t(bytesPerRow) * y;
        // Pixels are put together as whole words, so the layout holds in either byte order: bytes
        // 12, 34, 56 (hex) become 0xFF123456.
        uint32_t* target = reinterpret_cast<uint32_t*>(&words[size_t(width) * 4 * y]);
        for (uint32_t x = 0; x < width; ++x, source += 3)
            target[x] = 0xFF000000u | uint32_t(source[0]) << 16 | uint32_t(source[1]) << 8 | source[2];
    }
    return make<Image>(width, height, ImageFormat::RGB24, width * 4, std::move(words));
}

Ref<Image> Image::createMask(uint32_t width, uint32_t height, uint32_t bitsPerComponent, uint32_t bytesPerRow,
                             const uint8_t* bytes, size_t length) {
    if (!imageSizeAllowed(width, height) || !bytes) return nullptr;
    if (bitsPerComponent != 1 && bitsPerComponent != 2 && bitsPerComponent != 4 && bitsPerComponent != 8)
        return nullptr;
    const uint64_t row = (uint64_t(width) * bitsPerComponent + 7) / 8;
    if (bytesPerRow < row || uint64_t(bytesPerRow) * (height - 1) + row > length) return nullptr;
    const uint32_t largest = (1u << bitsPerComponent) - 1;
    std::vector<uint8_t> coverage(size_t(width) * height);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* source = bytes + size_t(bytesPerRow) * y;
        for (uint32_t x = 0; x < width; ++x) {
            const uint64_t bit = uint64_t(x) * bitsPerComponent;
            // The depths allowed divide a byte evenly, so a sample never straddles two. At 2 bits,
            // x = 5 starts at bit 10: byte 1, shifted right by 8 - 2 - 2 = 4.
            const uint32_t sample = (source[bit / 8] >> (8 - bitsPerComponent - bit % 8)) & largest;
            // Scaled to 0-255 with rounding, then inverted because a sample of 0 paints: at 2 bits
            // the samples 0, 1, 2, 3 give 255, 170, 85, 0.
            coverage[size_t(width) * y + x] = uint8_t(255 - (sample * 255 + largest / 2) / largest);
        }
    }
    return make<Image>(width, height, ImageFormat::A8, width, std::move(coverage));
}

Ref<Image> Image::createWithImageInRect(const Rect& rect) const {
    // Against a NaN, std::max and std::min below would return their first argument, so a rectangle
    // of NaNs would quietly select the whole image.
    for (float v : {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height})
        if (!std::isfinite(v)) return nullptr;
    const double x0 = std::max(0.0, std::floor(double(rect.origin.x)));
    const double y0 = std::max(0.0, std::floor(double(rect.origin.y)));
    // Widening goes outwards on both sides: x = 1.5 with width 2 covers 1 to 4, three pixels. A
    // negative origin is cut to 0, but the far edge still counts from the original one: x = -2
    // with width 5 leaves 0 to 3.
    const double x1 = std::min(double(m_width), std::ceil(double(rect.origin.x) + rect.size.width));
    const double y1 = std::min(double(m_height), std::ceil(double(rect.origin.y) + rect.size.height));
    if (!(x1 > x0) || !(y1 > y0)) return nullptr;
    const uint32_t left = uint32_t(x0), top = uint32_t(y0);
    const uint32_t width = uint32_t(x1 - x0), height = uint32_t(y1 - y0);
    // The part is read with the whole image's row length as its stride; create then packs it.
    const size_t start = size_t(top) * m_bytesPerRow + size_t(left) * BytesPerPixel(m_format);
    Ref<Image> part = create(width, height, m_format, m_bytesPerRow, m_bytes.data() + start, m_bytes.size() - start);
    // The same part of the same picture is the same image wherever it is drawn: a cropped picture
    // is held once too, as pixels (its file's bytes are the whole picture).
    if (part && m_origin) {
        auto origin = std::make_shared<EncodedOrigin>();
        origin->key = m_origin->key + "-part-" + std::to_string(left) + "," + std::to_string(top) + "," +
                      std::to_string(width) + "x" + std::to_string(height);
        part->m_origin = std::move(origin);
    }
    return part;
}

void Image::pixelAt(uint32_t x, uint32_t y, uint8_t rgba[4]) const {
    rgba[0] = rgba[1] = rgba[2] = rgba[3] = 0;
    if (x >= m_width || y >= m_height) return;
    const uint8_t* p = m_bytes.data() + size_t(m_bytesPerRow) * y + size_t(x) * BytesPerPixel(m_format);
    if (m_format == ImageFormat::RGB555) {
        uint16_t word;
        std::memcpy(&word, p, 2);
        // Repeating the top bits below fills the range: 31 gives 255 and 16 gives 132, where a
        // bare shift would stop at 248.
        auto widen = [](uint32_t five) { return uint8_t((five << 3) | (five >> 2)); };
        rgba[0] = widen((word >> 10) & 31);
        rgba[1] = widen((word >> 5) & 31);
        rgba[2] = widen(word & 31);
        rgba[3] = 255;
        return;
    }
    if (m_format == ImageFormat::A8) {
        rgba[3] = *p;
        return;
    }
    uint32_t word;
    std::memcpy(&word, p, 4);
    const uint32_t alpha = m_format == ImageFormat::ARGB32 ? word >> 24 : 255;
    uint32_t channel[3] = {(word >> 16) & 255, (word >> 8) & 255, word & 255};
    // Undoes the premultiplication with rounding: 64 under alpha 128 gives 128. A channel above
    // its alpha, such as 200 under 100, comes out as 510 and is held to 255.
    for (int i = 0; i < 3; ++i) {
        if (alpha == 0) channel[i] = 0;
        else if (alpha < 255) channel[i] = (channel[i] * 255 + alpha / 2) / alpha;
        rgba[i] = uint8_t(channel[i] > 255 ? 255 : channel[i]);
    }
    rgba[3] = uint8_t(alpha);
}

uint8_t Image::maskCoverageAt(uint32_t x, uint32_t y) const {
    if (x >= m_width || y >= m_height) return 0;
    if (m_format == ImageFormat::A8) return m_bytes[size_t(m_bytesPerRow) * y + x];
    uint8_t rgba[4];
    pixelAt(x, y, rgba);
    if (m_format == ImageFormat::ARGB32) return rgba[3];
    return uint8_t((rgba[0] * 299 + rgba[1] * 587 + rgba[2] * 114 + 500) / 1000);
}

Ref<Image> Image::createWithMask(const Image& mask) const {
    std::vector<uint8_t> words(size_t(m_width) * m_height * 4);
    for (uint32_t y = 0; y < m_height; ++y) {
        // Takes the centre of the row in whole numbers: with 4 rows over a mask of 2, rows 0 and 1
        // take mask row 0, rows 2 and 3 take row 1. As 2y + 1 is below twice the height, the
        // result stays inside the mask.
        const uint32_t my = uint32_t((uint64_t(y) * 2 + 1) * mask.height() / (uint64_t(m_height) * 2));
        for (uint32_t x = 0; x < m_width; ++x) {
            const uint32_t mx = uint32_t((uint64_t(x) * 2 + 1) * mask.width() / (uint64_t(m_width) * 2));
            const uint32_t coverage = mask.maskCoverageAt(mx, my);
            uint8_t rgba[4];
            pixelAt(x, y, rgba);
            const uint32_t alpha = (rgba[3] * coverage + 127) / 255;
            uint32_t word = alpha << 24;
            // pixelAt gave straight colour, so it is premultiplied afresh by the combined alpha,
            // as ARGB32 expects.
            for (int c = 0; c < 3; ++c) word |= ((rgba[c] * alpha + 127) / 255) << (16 - 8 * c);
            std::memcpy(&words[(size_t(y) * m_width + x) * 4], &word, 4);
        }
    }
    return make<Image>(m_width, m_height, ImageFormat::ARGB32, m_width * 4, std::move(words));
}

Ref<Picture> Image::toPicture() const {
    std::vector<uint8_t> pixels(size_t(m_width) * m_height * 4);
    for (uint32_t y = 0; y < m_height; ++y)
        for (uint32_t x = 0; x < m_width; ++x) pixelAt(x, y, &pixels[(size_t(y) * m_width + x) * 4]);
    return make<Picture>(m_width, m_height, PixelLayout::RGBA, std::move(pixels));
}

void Image::keepEncodedOrigin(const uint8_t* bytes, size_t length) {
    if (!bytes || length == 0) return;
    auto origin = std::make_shared<EncodedOrigin>();
    origin->bytes.assign(bytes, bytes + length);
    // The bytes' SHA-256 with the length and the size: two different pictures in one PDF never
    // share a key, even when a file is made to collide with another.
    const std::array<uint8_t, 32> digest = crypto::SHA256(bytes, length);
    std::string key = "tsr-";
    char hex[3];
    for (const uint8_t byte : digest) {
        std::snprintf(hex, sizeof hex, "%02x", byte);
        key += hex;
    }
    // The format's number goes in too, so the same bytes decoded to RGB24 and to ARGB32 keep
    // separate keys.
    key += "-" + std::to_string(length) + "-" + std::to_string(m_width) + "x" + std::to_string(m_height) + "-" +
           std::to_string(int(m_format));
    origin->key = std::move(key);
    origin->jpeg = picture::JPEGShowsAsDecoded(bytes, length, m_width, m_height);
    m_origin = std::move(origin);
}

}  // namespace tsr::graphics
