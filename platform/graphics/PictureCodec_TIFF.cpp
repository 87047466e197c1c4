// TIFF through libtiff: any layout its RGBA reader takes (strips or tiles, every compression the
// library has), the first directory only, turned upright by the Orientation tag.
#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/graphics/PictureCodecFormats.h"

namespace tsr::picture {
namespace {

struct TiffMemory {
    const uint8_t* bytes;
    size_t length;
    size_t at;
};

tsize_t readTiffBytes(thandle_t handle, tdata_t buffer, tsize_t size) {
    auto* memory = static_cast<TiffMemory*>(handle);
    if (size < 0 || memory->at >= memory->length) return 0;
    const size_t n = std::min(size_t(size), memory->length - memory->at);
    std::memcpy(buffer, memory->bytes + memory->at, n);
    memory->at += n;
    return tsize_t(n);
}
tsize_t writeTiffBytes(thandle_t, tdata_t, tsize_t) { return 0; }
toff_t seekTiffBytes(thandle_t handle, toff_t offset, int whence) {
    auto* memory = static_cast<TiffMemory*>(handle);
    const uint64_t base = whence == SEEK_CUR ? memory->at : whence == SEEK_END ? memory->length : 0;
    const uint64_t target = base + offset;
    // A seek past the end is where a read finds nothing.
    memory->at = size_t(std::min<uint64_t>(target, memory->length));
    return toff_t(target);
}
int closeTiffBytes(thandle_t) { return 0; }
toff_t sizeOfTiffBytes(thandle_t handle) { return toff_t(static_cast<TiffMemory*>(handle)->length); }
int mapTiffBytes(thandle_t, tdata_t*, toff_t*) { return 0; }
void unmapTiffBytes(thandle_t, tdata_t, toff_t) {}

// A damaged file is the caller's failure, not a message on the standard error.
void silenceTiffOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
}

}  // namespace

Ref<Picture> DecodeTIFFPicture(const uint8_t* bytes, size_t length) {
    silenceTiffOnce();
    TiffMemory memory{bytes, length, 0};
    TIFF* tiff = TIFFClientOpen("picture", "rm", &memory, readTiffBytes, writeTiffBytes, seekTiffBytes, closeTiffBytes,
                                sizeOfTiffBytes, mapTiffBytes, unmapTiffBytes);
    if (!tiff) return nullptr;
    Ref<Picture> picture;
    uint32_t width = 0, height = 0;
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    char message[1024];
    TIFFRGBAImage image;
    if (PictureSizeAllowed(width, height) && TIFFRGBAImageOK(tiff, message) &&
        TIFFRGBAImageBegin(&image, tiff, 0, message)) {
        // The rows as stored, top first: the orientation is applied below, for all eight values
        // (the library's reader turns only the four flips).
        image.req_orientation = ORIENTATION_TOPLEFT;
        image.orientation = ORIENTATION_TOPLEFT;
        std::vector<uint32_t> raster(size_t(width) * height);
        if (TIFFRGBAImageGet(&image, raster.data(), width, height)) {
            std::vector<uint8_t> pixels(raster.size() * 4);
            for (size_t i = 0; i < raster.size(); ++i) {
                pixels[i * 4] = uint8_t(TIFFGetR(raster[i]));
                pixels[i * 4 + 1] = uint8_t(TIFFGetG(raster[i]));
                pixels[i * 4 + 2] = uint8_t(TIFFGetB(raster[i]));
                pixels[i * 4 + 3] = uint8_t(TIFFGetA(raster[i]));
            }
            // libtiff gives premultiplied colour for associated alpha; the picture keeps it
            // straight.
            uint16_t extraCount = 0;
            uint16_t* extras = nullptr;
            if (TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extras) && extraCount > 0 &&
                extras[0] == EXTRASAMPLE_ASSOCALPHA)
                for (size_t i = 0; i < raster.size(); ++i) {
                    const uint32_t a = pixels[i * 4 + 3];
                    for (int c = 0; c < 3; ++c)
                        pixels[i * 4 + c] =
                            a == 0 ? 0 : uint8_t(std::min<uint32_t>(255, (pixels[i * 4 + c] * 255 + a / 2) / a));
                }
            picture = OrientPicture(make<Picture>(width, height, PixelLayout::RGBA, std::move(pixels)), orientation);
        }
        TIFFRGBAImageEnd(&image);
    }
    TIFFClose(tiff);
    return picture;
}

}  // namespace tsr::picture
