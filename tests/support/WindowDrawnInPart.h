#pragma once
// The damage oracle: a headless host's window as drawn so far (only what was damaged since the last
// picture drawn again), then drawn whole, compared pixel for pixel: no channel may differ by more
// than the tolerance (none unless given).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/graphics/DrawingImage.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr::testing {

// The first pixel that differs, or none.
inline ::testing::AssertionResult WindowDrawnInPartEqualsWhole(HeadlessHost& host, uint8_t tolerance = 0) {
    const graphics::Image* part = host.image();
    if (!part) return ::testing::AssertionFailure() << "no picture";
    const uint32_t w = part->width(), h = part->height(), partRow = part->bytesPerRow();
    const std::vector<uint8_t> inPart(part->bytes(), part->bytes() + size_t(partRow) * h);
    host.composeAll();
    const graphics::Image* whole = host.image();
    if (!whole || whole->width() != w || whole->height() != h) return ::testing::AssertionFailure() << "size";
    const size_t row = size_t(whole->bytesPerRow());
    if (row != size_t(partRow)) return ::testing::AssertionFailure() << "row length";
    uint32_t differing = 0, firstX = 0, firstY = 0;
    const size_t pixel = 4;  // the window's bitmap holds 32 bits a pixel
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const size_t at = y * row + x * pixel;
            bool differs = false;
            for (size_t c = 0; c < pixel; ++c)
                differs = differs || std::abs(int(inPart[at + c]) - int(whole->bytes()[at + c])) > tolerance;
            if (differs && differing++ == 0) firstX = x, firstY = y;
        }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ, the first at (" << firstX << ", " << firstY
                                         << ")";
}

}  // namespace tsr::testing
