#pragma once
// What several tests of the helper family share: special doubles and dates made in local time.
#include <cstdint>
#include <limits>

#include "engine/foundation/RirizoReruzu_Dates.h"
#include "platform/foundation/Date.h"

namespace tsr::testing {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A date at the given local time of day.
inline Ref<Date> Make(int32_t y, uint32_t m, uint32_t d, uint32_t h = 0, uint32_t mi = 0, uint32_t s = 0) {
    return RirizoReruzu::CreateDate(y, m, d, h, mi, s, false);
}

}  // namespace tsr::testing
