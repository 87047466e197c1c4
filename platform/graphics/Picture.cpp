/*
 * Holds decoded pixels, accepted only when their count fits the size and layout: 2 x 3 in RGB
 * needs exactly 18 bytes.
 */
#include "platform/graphics/Picture.h"

namespace tsr {

Picture::Picture(uint32_t width, uint32_t height, PixelLayout layout, std::vector<uint8_t> pixels) : m_layout(layout) {
    // Widened to size_t before multiplying; a refused vector leaves only the layout set.
    if (pixels.size() != size_t(width) * height * ChannelCount(layout)) return;
    m_width = width;
    m_height = height;
    m_pixels = std::move(pixels);
}

uint32_t Picture::ChannelCount(PixelLayout layout) {
    switch (layout) {
        case PixelLayout::Grey: return 1;
        case PixelLayout::GreyAlpha: return 2;
        case PixelLayout::RGB: return 3;
        case PixelLayout::RGBA: return 4;
    }
    return 4;
}

}  // namespace tsr
