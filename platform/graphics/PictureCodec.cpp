/*
 * Picks a decoder by the first bytes of the data, turns decoded pictures upright and hands
 * pictures to the PNG encoder. The decoders ask PictureSizeAllowed about the announced size, and a
 * refusal is noted in a record kept per thread. The DecodePicture that reports errors clears that
 * record, runs the plain one on the same thread, then reads the record to word its message.
 */
#include "platform/graphics/PictureCodec.h"

#include <cstring>

#include "platform/graphics/PictureCodecFormats.h"

namespace tsr::picture {

namespace {
// The size the last refused header announced on this thread. The decoders find it inside their
// libraries' callbacks, which return through longjmp and carry no message of ours.
struct RefusedPictureSize {
    bool refused = false;
    uint64_t width = 0, height = 0;
};
RefusedPictureSize& refusedPictureSize() {
    thread_local RefusedPictureSize size;
    return size;
}
}  // namespace

// Both limits are inclusive: 16384 x 4096 is exactly 67108864 pixels and passes, 16384 x 4097 is
// refused. A refusal overwrites the record, an allowed size leaves it alone.
bool PictureSizeAllowed(uint64_t width, uint64_t height) {
    // Sides are checked first, so that the product cannot overflow.
    if (width > 0 && height > 0 && width <= kMaximumSide && height <= kMaximumSide && width * height <= kMaximumPixels)
        return true;
    refusedPictureSize() = {true, width, height};
    return false;
}

Ref<Picture> DecodePicture(const uint8_t* bytes, size_t length, std::string& error) {
    error.clear();
    // Without this, a refusal left by an earlier decode on the thread would be blamed for a merely
    // damaged file.
    refusedPictureSize() = {};
    Ref<Picture> picture = DecodePicture(bytes, length);
    if (picture) return picture;
    const RefusedPictureSize& refused = refusedPictureSize();
    if (refused.refused)
        error = "picture of " + std::to_string(refused.width) + " x " + std::to_string(refused.height) +
                " pixels is larger than " + std::to_string(kMaximumSide) + " a side or " +
                std::to_string(kMaximumPixels) + " pixels";
    else error = "not a picture of a known format, or damaged";
    return nullptr;
}

Ref<Picture> DecodePicture(const uint8_t* bytes, size_t length) {
    // Four bytes cover the unconditional reads of bytes[0] to bytes[3] below; the longer
    // signatures test the length themselves.
    if (!bytes || length < 4) return nullptr;
    // Each codec is chosen by its signature, so no decoder sees another format's bytes.
    static const uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (length >= 8 && std::memcmp(bytes, pngSignature, 8) == 0) return DecodePNGPicture(bytes, length);
    if (bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return DecodeJPEGPicture(bytes, length);
    if (length >= 6 && (std::memcmp(bytes, "GIF87a", 6) == 0 || std::memcmp(bytes, "GIF89a", 6) == 0))
        return DecodeGIFPicture(bytes, length);
    if (bytes[0] == 'B' && bytes[1] == 'M') return DecodeBMPPicture(bytes, length);
    if ((bytes[0] == 'I' && bytes[1] == 'I' && bytes[2] == 42 && bytes[3] == 0) ||
        (bytes[0] == 'M' && bytes[1] == 'M' && bytes[2] == 0 && bytes[3] == 42))
        return DecodeTIFFPicture(bytes, length);
    return nullptr;
}

// Builds a new picture by asking, for each output pixel, which stored pixel belongs there. From 5
// up the sides swap, so the output is h wide and w high.
Ref<Picture> OrientPicture(Ref<Picture> picture, int orientation) {
    if (!picture || orientation < 2 || orientation > 8) return picture;
    const uint32_t w = picture->pixelWidth(), h = picture->pixelHeight(), n = picture->channels();
    const bool transposed = orientation >= 5;
    const uint32_t outWidth = transposed ? h : w, outHeight = transposed ? w : h;
    std::vector<uint8_t> pixels(picture->pixels().size());
    for (uint32_t i = 0; i < outHeight; ++i)
        for (uint32_t j = 0; j < outWidth; ++j) {
            // The stored row and column shown at row i, column j.
            uint32_t r = i, c = j;
            // With w = 2, h = 3 and orientation 6 the output is 3 x 2, and its top left pixel
            // comes from stored row 2, column 0: the bottom left corner moves to the top left.
            switch (orientation) {
                case 2: c = w - 1 - j; break;
                case 3: r = h - 1 - i, c = w - 1 - j; break;
                case 4: r = h - 1 - i; break;
                case 5: r = j, c = i; break;
                case 6: r = h - 1 - j, c = i; break;
                case 7: r = h - 1 - j, c = w - 1 - i; break;
                case 8: r = j, c = w - 1 - i; break;
            }
            std::memcpy(&pixels[(size_t(i) * outWidth + j) * n], picture->row(r) + size_t(c) * n, n);
        }
    // Swapping the sides keeps the byte count, so the constructor's size check still holds.
    return make<Picture>(outWidth, outHeight, picture->layout(), std::move(pixels));
}

Ref<Data> EncodePictureAsPNG(const Picture* picture, PNGCompression compression) {
    if (!picture || picture->pixelWidth() == 0 || picture->pixelHeight() == 0) return nullptr;
    std::vector<uint8_t> out;
    if (!EncodePNGPicture(*picture, out, compression)) return nullptr;
    return Data::create(std::move(out));
}

Ref<Picture> PictureFromBitmap(const Picture* picture) {
    if (!picture) return nullptr;
    // The constructor takes its vector by value, so this copies the pixels and leaves the source
    // unchanged.
    return make<Picture>(picture->pixelWidth(), picture->pixelHeight(), picture->layout(), picture->pixels());
}

}  // namespace tsr::picture
