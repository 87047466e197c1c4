#pragma once
// A decoded picture: its pixels, 8 bits a channel, rows from the top, no padding between rows,
// alpha (where there is one) not premultiplied, so that writing it again keeps every value read.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/foundation/Object.h"

namespace tsr {

enum class PixelLayout : uint8_t {
    Grey,
    GreyAlpha,
    RGB,
    RGBA,
};

class Picture : public Object {
public:
    // The pixels must hold width x height x ChannelCount(layout) bytes; a vector of another size
    // leaves the picture empty (0 by 0).
    Picture(uint32_t width, uint32_t height, PixelLayout layout, std::vector<uint8_t> pixels);

    static uint32_t ChannelCount(PixelLayout layout);

    uint32_t pixelWidth() const { return m_width; }
    uint32_t pixelHeight() const { return m_height; }
    PixelLayout layout() const { return m_layout; }
    uint32_t channels() const { return ChannelCount(m_layout); }
    size_t bytesPerRow() const { return size_t(m_width) * channels(); }
    const std::vector<uint8_t>& pixels() const { return m_pixels; }
    const uint8_t* row(uint32_t y) const { return m_pixels.data() + bytesPerRow() * y; }

private:
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    PixelLayout m_layout;
    std::vector<uint8_t> m_pixels;
};

}  // namespace tsr
