// PNG through libpng. libpng reports failures by longjmp: each function that sets the jump point
// holds only plain values, and whatever owns memory lives in its caller, so a jump out of libpng
// leaves nothing undestroyed.
#include <png.h>
#include <zlib.h>

#include <cstring>

#include "platform/foundation/CoverageGuidance.h"
#include "platform/graphics/PictureCodecFormats.h"

namespace tsr::picture {
namespace {

struct PngMemoryReader {
    const uint8_t* bytes;
    size_t length;
    size_t offset;
};

void readPngBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* reader = static_cast<PngMemoryReader*>(png_get_io_ptr(png));
    if (count > reader->length - reader->offset) png_error(png, "read past the end of the data");
    std::memcpy(out, reader->bytes + reader->offset, count);
    reader->offset += count;
}

// Silent: a damaged picture is an ordinary outcome, reported by the missing result.
void failPng(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void ignorePngWarning(png_structp, png_const_charp) {}

struct PngReadState {
    uint32_t width = 0;
    uint32_t height = 0;
    PixelLayout layout = PixelLayout::RGBA;
    std::vector<uint8_t>* pixels = nullptr;
    std::vector<png_bytep>* rows = nullptr;
};

// Reads the header, sets the transformations to 8-bit grey, grey and alpha, RGB or RGBA, then the
// rows (every pass of an interlaced picture).
bool readPngInto(png_structp png, png_infop info, PngReadState* state) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
    if (!PictureSizeAllowed(width, height)) return false;
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_strip_16(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    switch (png_get_channels(png, info)) {
        case 1: state->layout = PixelLayout::Grey; break;
        case 2: state->layout = PixelLayout::GreyAlpha; break;
        case 3: state->layout = PixelLayout::RGB; break;
        case 4: state->layout = PixelLayout::RGBA; break;
        default: return false;
    }
    const size_t rowBytes = size_t(width) * Picture::ChannelCount(state->layout);
    if (png_get_rowbytes(png, info) != rowBytes) return false;
    state->width = width;
    state->height = height;
    state->pixels->resize(rowBytes * height);
    state->rows->resize(height);
    for (uint32_t y = 0; y < height; ++y) (*state->rows)[y] = state->pixels->data() + rowBytes * y;
    png_read_image(png, state->rows->data());
    return true;
}

struct PngWriteState {
    std::vector<uint8_t>* out = nullptr;
    bool outOfMemory = false;
};

void writePngBytes(png_structp png, png_bytep bytes, png_size_t count) {
    auto* state = static_cast<PngWriteState*>(png_get_io_ptr(png));
    try {
        state->out->insert(state->out->end(), bytes, bytes + count);
    } catch (...) {
        state->outOfMemory = true;
    }
    if (state->outOfMemory) png_error(png, "out of memory");
}

void flushPngBytes(png_structp) {}

bool writePngFrom(png_structp png, png_infop info, const Picture& picture, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    int colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    switch (picture.layout()) {
        case PixelLayout::Grey: colourType = PNG_COLOR_TYPE_GRAY; break;
        case PixelLayout::GreyAlpha: colourType = PNG_COLOR_TYPE_GRAY_ALPHA; break;
        case PixelLayout::RGB: colourType = PNG_COLOR_TYPE_RGB; break;
        case PixelLayout::RGBA: colourType = PNG_COLOR_TYPE_RGB_ALPHA; break;
    }
    png_set_IHDR(png, info, picture.pixelWidth(), picture.pixelHeight(), 8, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

Ref<Picture> DecodePNGPicture(const uint8_t* bytes, size_t length) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failPng, ignorePngWarning);
    if (!png) return nullptr;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    // libpng's own bound on a side is a million pixels; ours is the pixel count, checked after
    // the header is read.
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    PngMemoryReader reader{bytes, length, 0};
    png_set_read_fn(png, &reader, readPngBytes);
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    PngReadState state;
    state.pixels = &pixels;
    state.rows = &rows;
    const bool read = readPngInto(png, info, &state);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!read) return nullptr;
    return make<Picture>(state.width, state.height, state.layout, std::move(pixels));
}

namespace {

// Pages, slides and screens are mostly runs of one colour, which deflate finds without help;
// libpng's trial of every row filter cost as much again as the compression there and left their
// files a tenth larger. Smooth pictures (photographs, gradients) still need the filters: without
// them a blurred test picture came out 2.5 times larger. A sample of rows tells the two apart.
TSR_PIXEL_LOOP bool pictureIsMostlyFlat(const Picture& picture) {
    const uint32_t width = picture.pixelWidth(), height = picture.pixelHeight();
    const size_t pixel = Picture::ChannelCount(picture.layout());
    if (width < 2 || pixel == 0) return false;
    uint64_t same = 0, compared = 0;
    for (uint32_t y = 0; y < height; y += 8) {
        const uint8_t* row = picture.row(y);
        for (uint32_t x = 1; x < width; ++x, ++compared)
            if (std::memcmp(row + x * pixel, row + (x - 1) * pixel, pixel) == 0) ++same;
    }
    return compared > 0 && same * 4 >= compared * 3;
}

}  // namespace

bool EncodePNGPicture(const Picture& picture, std::vector<uint8_t>& out, PNGCompression compression) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failPng, ignorePngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    PngWriteState state;
    state.out = &out;
    png_set_write_fn(png, &state, writePngBytes, flushPngBytes);
    // libpng's own choice for filtered rows (Z_FILTERED) wrote a noisy 2,048 by 2,048 RGBA picture
    // 20 % larger and about half as slowly again as zlib's default, which other writers use too;
    // flat and smooth pictures came out within 1 % of each other either way.
    png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
    if (pictureIsMostlyFlat(picture)) {
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        // zlib's faster matching from level 3 down: a text page in 13.8 ms against 29.5 ms at
        // the default level 6, for a file 17 % larger (6 % larger than libpng's own choice of
        // filters made it); converting many pages is bound by this.
        if (compression == PNGCompression::Fast) png_set_compression_level(png, 3);
    }
    std::vector<png_bytep> rows(picture.pixelHeight());
    for (uint32_t y = 0; y < picture.pixelHeight(); ++y) rows[y] = const_cast<png_bytep>(picture.row(y));
    const bool written = writePngFrom(png, info, picture, rows.data());
    png_destroy_write_struct(&png, &info);
    return written;
}

}  // namespace tsr::picture
