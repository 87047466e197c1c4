#pragma once
// The ink of a line of drawn text as blobs side by side: runs of columns with any pixel not near
// white, apart by more than two blank columns, each with its rows and whether any of its pixels is
// coloured. The emoji tests read one glyph per blob.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace tsr::testing {

struct InkBlob {
    uint32_t left, right, top, bottom;
    bool coloured;
    double aspect() const { return double(right - left + 1) / double(bottom - top + 1); }
};

// pixel(x, y, rgb) gives the straight RGB of a pixel of the rectangle x0 ≤ x < x1, y0 ≤ y < y1.
inline std::vector<InkBlob> InkBlobsOf(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1,
                                       const std::function<void(uint32_t, uint32_t, uint8_t*)>& pixel) {
    struct Column {
        uint32_t top = UINT32_MAX, bottom = 0;
        bool coloured = false;
    };
    std::vector<Column> columns(x1 > x0 ? x1 - x0 : 0);
    for (uint32_t y = y0; y < y1; ++y)
        for (uint32_t x = x0; x < x1; ++x) {
            uint8_t p[3];
            pixel(x, y, p);
            const int high = std::max({p[0], p[1], p[2]}), low = std::min({p[0], p[1], p[2]});
            if (low > 235) continue;
            Column& c = columns[x - x0];
            c.top = std::min(c.top, y), c.bottom = std::max(c.bottom, y);
            c.coloured = c.coloured || high - low > 80;
        }
    std::vector<InkBlob> blobs;
    for (uint32_t x = x0; x < x1; ++x) {
        const Column& c = columns[x - x0];
        if (c.top == UINT32_MAX) continue;
        if (blobs.empty() || x > blobs.back().right + 3) blobs.push_back({x, x, c.top, c.bottom, c.coloured});
        InkBlob& b = blobs.back();
        b.right = x, b.top = std::min(b.top, c.top), b.bottom = std::max(b.bottom, c.bottom);
        b.coloured = b.coloured || c.coloured;
    }
    return blobs;
}

}  // namespace tsr::testing
