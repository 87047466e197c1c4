// GIF through giflib: the first frame, placed on the logical screen.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/graphics/PictureCodecFormats.h"

namespace tsr::picture {
namespace {

struct GifMemoryReader {
    const uint8_t* bytes;
    size_t length;
    size_t offset;
};

int readGifBytes(GifFileType* gif, GifByteType* out, int count) {
    auto* reader = static_cast<GifMemoryReader*>(gif->UserData);
    const size_t n = std::min(size_t(count < 0 ? 0 : count), reader->length - reader->offset);
    std::memcpy(out, reader->bytes + reader->offset, n);
    reader->offset += n;
    return int(n);
}

// The rows of an interlaced frame arrive in four passes: every 8th from 0, every 8th from 4,
// every 4th from 2, every 2nd from 1.
std::vector<int> gifRowOrder(int height, bool interlaced) {
    std::vector<int> order;
    order.reserve(size_t(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y) order.push_back(y);
        return order;
    }
    static const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = starts[pass]; y < height; y += steps[pass]) order.push_back(y);
    return order;
}

Ref<Picture> decodeGifFrame(GifFileType* gif, int transparentIndex) {
    if (DGifGetImageDesc(gif) == GIF_ERROR) return nullptr;
    const GifImageDesc& frame = gif->Image;
    const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!colours || frame.Width <= 0 || frame.Height <= 0 || frame.Left < 0 || frame.Top < 0) return nullptr;
    // A frame reaching past the logical screen widens the picture, as other readers show it.
    const uint64_t width = std::max<uint64_t>(uint64_t(gif->SWidth), uint64_t(frame.Left) + uint64_t(frame.Width));
    const uint64_t height = std::max<uint64_t>(uint64_t(gif->SHeight), uint64_t(frame.Top) + uint64_t(frame.Height));
    if (!PictureSizeAllowed(width, height)) return nullptr;
    const bool coversScreen =
        frame.Left == 0 && frame.Top == 0 && uint64_t(frame.Width) == width && uint64_t(frame.Height) == height;
    // The frame's rows first, so that a frame whose data ends early costs no canvas: each row is
    // written whole before it is read, and pages never written are never touched.
    const size_t frameWidth = size_t(frame.Width);
    std::unique_ptr<GifByteType[]> indexes(new GifByteType[frameWidth * size_t(frame.Height)]);
    for (int y : gifRowOrder(frame.Height, frame.Interlace))
        if (DGifGetLine(gif, indexes.get() + frameWidth * size_t(y), frame.Width) == GIF_ERROR) return nullptr;
    const PixelLayout layout = transparentIndex >= 0 || !coversScreen ? PixelLayout::RGBA : PixelLayout::RGB;
    const uint32_t channels = Picture::ChannelCount(layout);
    std::vector<uint8_t> pixels(width * height * channels, 0);
    for (size_t y = 0; y < size_t(frame.Height); ++y) {
        const GifByteType* line = indexes.get() + frameWidth * y;
        uint8_t* out = pixels.data() + ((uint64_t(frame.Top) + y) * width + uint64_t(frame.Left)) * channels;
        for (size_t x = 0; x < frameWidth; ++x, out += channels) {
            const int index = line[x];
            if (index < colours->ColorCount) {
                out[0] = colours->Colors[index].Red;
                out[1] = colours->Colors[index].Green;
                out[2] = colours->Colors[index].Blue;
            }
            // The transparent entry keeps its colour, as a PNG palette's does.
            if (channels == 4) out[3] = index == transparentIndex ? 0 : 255;
        }
    }
    return make<Picture>(uint32_t(width), uint32_t(height), layout, std::move(pixels));
}

Ref<Picture> decodeFirstGifFrame(GifFileType* gif) {
    int transparentIndex = -1;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) return nullptr;
        if (type == IMAGE_DESC_RECORD_TYPE) return decodeGifFrame(gif, transparentIndex);
        if (type != EXTENSION_RECORD_TYPE) return nullptr;
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return nullptr;
        // The graphic control block: flags, delay (2 bytes), transparent index.
        if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4 && (block[1] & 1)) transparentIndex = block[4];
        while (block)
            if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return nullptr;
    }
}

}  // namespace

Ref<Picture> DecodeGIFPicture(const uint8_t* bytes, size_t length) {
    GifMemoryReader reader{bytes, length, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, readGifBytes, &error);
    if (!gif) return nullptr;
    Ref<Picture> picture = decodeFirstGifFrame(gif);
    DGifCloseFile(gif, &error);
    return picture;
}

}  // namespace tsr::picture
