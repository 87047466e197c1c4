// Picture bytes of every decoded format (PNG, JPEG, GIF, BMP, TIFF): a picture that decodes lies
// within the caps and holds exactly the pixels its size and layout say; one that does not says
// why. What decodes is drawn, turned into an image, onto a bitmap of at most 1,024 × 1,024.
#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/PictureCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tsr;
    if (size > (1u << 20)) return 0;
    std::string error;
    Ref<Picture> decoded = picture::DecodePicture(data, size, error);
    if (!decoded) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (!error.empty()) __builtin_trap();
    const uint64_t width = decoded->pixelWidth(), height = decoded->pixelHeight();
    if (width == 0 || height == 0 || width > picture::kMaximumSide || height > picture::kMaximumSide ||
        width * height > picture::kMaximumPixels)
        __builtin_trap();
    if (decoded->pixels().size() != width * height * decoded->channels()) __builtin_trap();
    // Drawn on the pictures a fuzzer meets quickly.
    if (width * height > (uint64_t(1) << 22)) return 0;
    std::vector<uint8_t> rgb(size_t(width * height * 3));
    for (uint64_t i = 0; i < width * height; ++i) {
        const uint8_t* p = decoded->pixels().data() + i * decoded->channels();
        const bool grey = decoded->channels() <= 2;
        rgb[i * 3] = p[0], rgb[i * 3 + 1] = grey ? p[0] : p[1], rgb[i * 3 + 2] = grey ? p[0] : p[2];
    }
    Ref<graphics::Image> image = graphics::Image::createFromRGBBytes(uint32_t(width), uint32_t(height),
                                                                     uint32_t(width * 3), rgb.data(), rgb.size());
    if (!image) __builtin_trap();
    const uint32_t side = uint32_t(std::min<uint64_t>(1024, std::max(width, height)));
    Ref<graphics::Context> context = graphics::CreateBitmapContext(side, side);
    if (!context) __builtin_trap();
    context->drawImage({{0, 0}, {float(side), float(side)}}, *image);
    if (!context->makeImage()) __builtin_trap();
    return 0;
}
