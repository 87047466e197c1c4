// Windows bitmaps, read by our own code (no library reads them): the info headers of 40 bytes
// and later, 1, 4 and 8 bits through a palette, 16 and 32 bits by their masks, 24 bits; rows
// from the bottom, or from the top when the height is negative.
#include <cstring>

#include "platform/graphics/PictureCodecFormats.h"

namespace tsr::picture {
namespace {

// Assembled byte by byte, so neither the host's byte order nor the alignment of p matters. The
// casts come before the shifts, as a promoted int could overflow at << 24.
uint32_t bmpWordAt(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t bmpHalfAt(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// A channel by its mask, widened to 8 bits; 0 for no mask.
uint8_t bmpMaskedChannel(uint32_t pixel, uint32_t mask) {
    // A zero mask would also keep the search for its lowest set bit from ending.
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    int bits = 0;
    while (shift + bits < 32 && ((mask >> (shift + bits)) & 1)) ++bits;
    const uint32_t value = (pixel & mask) >> shift;
    // A full 32-bit mask has its own case because shifting by 32 is undefined.
    const uint32_t largest = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    // Scales with rounding: mask 0x7C00 gives 5 bits and a largest value of 31, so 16 becomes
    // (4080 + 15) / 31 = 132. The product is taken in 64 bits as a wide mask would overflow 32.
    return uint8_t((uint64_t(value) * 255 + largest / 2) / largest);
}

constexpr uint32_t kBmpRGB = 0, kBmpBitFields = 3, kBmpAlphaBitFields = 6;

}  // namespace

Ref<Picture> DecodeBMPPicture(const uint8_t* bytes, size_t length) {
    // The 54 bytes cover the reads at fixed offsets up to the colour count.
    if (length < 14 + 40 || bytes[0] != 'B' || bytes[1] != 'M') return nullptr;
    const uint32_t pixelOffset = bmpWordAt(bytes + 10);
    const uint8_t* info = bytes + 14;
    const uint32_t infoSize = bmpWordAt(info);
    if (infoSize < 40 || infoSize > length - 14) return nullptr;
    const int32_t width = int32_t(bmpWordAt(info + 4));
    const int32_t signedHeight = int32_t(bmpWordAt(info + 8));
    const uint16_t bitCount = bmpHalfAt(info + 14);
    const uint32_t compression = bmpWordAt(info + 16);
    uint32_t colourCount = bmpWordAt(info + 32);
    // INT32_MIN has no positive counterpart, so negating it below would overflow.
    if (width <= 0 || signedHeight == 0 || signedHeight == INT32_MIN) return nullptr;
    const bool topDown = signedHeight < 0;
    const uint32_t height = uint32_t(topDown ? -signedHeight : signedHeight);
    if (!PictureSizeAllowed(uint32_t(width), height)) return nullptr;

    uint32_t masks[4] = {0, 0, 0, 0};
    if (bitCount == 16) masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    if (bitCount == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    if (compression == kBmpBitFields || compression == kBmpAlphaBitFields) {
        if (bitCount != 16 && bitCount != 32) return nullptr;
        // The masks follow a 40-byte header, or sit inside a later one.
        const size_t maskCount = compression == kBmpAlphaBitFields ? 4 : 3;
        if (14 + 40 + maskCount * 4 > length) return nullptr;
        for (size_t i = 0; i < maskCount; ++i) masks[i] = bmpWordAt(info + 40 + i * 4);
    } else if (compression != kBmpRGB) {
        return nullptr;  // run-length and embedded JPEG or PNG bitmaps are not read
    } else if (infoSize >= 56 && bitCount == 32) {
        // The mask ends at byte 56 of the header, hence the size test above. A mask of zero leaves
        // the picture RGB.
        masks[3] = bmpWordAt(info + 52);
    }
    const bool paletted = bitCount == 1 || bitCount == 4 || bitCount == 8;
    if (!paletted && bitCount != 16 && bitCount != 24 && bitCount != 32) return nullptr;
    // A count of zero means the full palette, and an excessive one is cut to it: 300 at 8 bits
    // becomes 256.
    if (paletted && (colourCount == 0 || colourCount > (1u << bitCount))) colourCount = 1u << bitCount;
    const size_t paletteAt = 14 + size_t(infoSize) + (compression == kBmpBitFields && infoSize == 40 ? 12 : 0) +
                             (compression == kBmpAlphaBitFields && infoSize == 40 ? 16 : 0);
    // With the whole palette checked here, the pixel loop only has to compare the index with
    // colourCount.
    if (paletted && paletteAt + size_t(colourCount) * 4 > length) return nullptr;

    // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, which round up to 12 bytes.
    const uint64_t rowBytes = (uint64_t(width) * bitCount + 31) / 32 * 4;
    // The offset is tested first so that the subtraction cannot wrap. This also comes before the
    // pixels are allocated, so a truncated file costs no buffer.
    if (pixelOffset > length || rowBytes * height > length - pixelOffset) return nullptr;
    const bool hasAlpha = masks[3] != 0;
    const PixelLayout layout = hasAlpha ? PixelLayout::RGBA : PixelLayout::RGB;
    const uint32_t channels = Picture::ChannelCount(layout);
    std::vector<uint8_t> pixels(size_t(width) * height * channels);
    for (uint32_t y = 0; y < height; ++y) {
        // The output runs from the top, so in a bottom-up file of 3 rows, y = 0 reads stored row
        // 2.
        const uint8_t* row = bytes + pixelOffset + rowBytes * (topDown ? y : height - 1 - y);
        uint8_t* out = pixels.data() + size_t(y) * width * channels;
        for (int32_t x = 0; x < width; ++x, out += channels) {
            if (paletted) {
                const uint32_t bit = uint32_t(x) * bitCount;
                // The leftmost pixel sits in the high bits: at 4 bits, x = 0 shifts by 4 and x = 1
                // by 0.
                const uint32_t index = (row[bit / 8] >> (8 - bitCount - bit % 8)) & ((1u << bitCount) - 1);
                // An index past a short palette is drawn black instead of reading beyond the
                // entries.
                if (index >= colourCount) {
                    out[0] = out[1] = out[2] = 0;
                    continue;
                }
                const uint8_t* entry = bytes + paletteAt + size_t(index) * 4;
                // Palette entries, like 24-bit pixels, are stored blue, green, red.
                out[0] = entry[2], out[1] = entry[1], out[2] = entry[0];
            } else if (bitCount == 24) {
                const uint8_t* p = row + size_t(x) * 3;
                out[0] = p[2], out[1] = p[1], out[2] = p[0];
            } else {
                const uint32_t pixel = bitCount == 16 ? bmpHalfAt(row + size_t(x) * 2) : bmpWordAt(row + size_t(x) * 4);
                for (int c = 0; c < 3; ++c) out[c] = bmpMaskedChannel(pixel, masks[c]);
                if (hasAlpha) out[3] = bmpMaskedChannel(pixel, masks[3]);
            }
        }
    }
    return make<Picture>(uint32_t(width), height, layout, std::move(pixels));
}

}  // namespace tsr::picture
