#pragma once
// How far text keeps from each side of a floating item, in EMU (12,700 to the point): a value of
// the model that the file formats read and write without the item itself.
#include <cstdint>

namespace tsr {

struct WrapDistances {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const WrapDistances&) const = default;
};

// What the layout keeps from an item no file described: 10 points a side.
inline constexpr WrapDistances kUnstatedWrapDistances = {127000, 127000, 127000, 127000};

}  // namespace tsr
