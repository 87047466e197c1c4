#pragma once
// A group shows its members' child anchors through its child space (the FSPGR rectangle) stretched
// onto its own box in the coordinates of what holds it: the page's for a group placed by its client
// anchor, the outer group's for one inside another. One side of that mapping, and the way back
// that an edit of a member's box takes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tsr {

// A coordinate as a signed 32-bit value: out-of-range results are held at the range's ends, so
// that a hostile rectangle cannot make the conversion undefined.
inline int32_t OfficeArtHeldCoordinate(double value) {
    if (std::isnan(value)) return 0;
    value = std::clamp(value, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max()));
    return int32_t(value);
}

// One side of a group: its child space from `from` to `to`, which it shows from `low` to `high`.
struct OfficeArtGroupSide {
    int32_t from = 0, to = 0, low = 0, high = 0;

    // The extent is taken unsigned, as a wide rectangle stored the wrong way round is.
    double Extent() const { return double(uint32_t(to) - uint32_t(from)); }

    // Where the group shows a child coordinate, truncated towards zero; an empty child space shows
    // every coordinate at `low`.
    int32_t Shown(int32_t coordinate) const {
        const double fraction = to == from ? 0.0 : (double(coordinate) - double(from)) / Extent();
        return OfficeArtHeldCoordinate(low + fraction * (double(high) - double(low)));
    }

    // The child coordinate shown nearest to `shown`. Shown truncates towards zero, so the coordinate
    // aimed at is the middle of those shown as `shown`; where the child space is coarser than the
    // holder's units none may show there exactly, and the nearest of its neighbours is taken. False
    // when the group has no child space or shows all of it at one place, where no coordinate is
    // nearer than another.
    bool Nearest(int64_t shown, int32_t* coordinate) const {
        if (from == to || low == high || !coordinate) return false;
        const int32_t target = int32_t(
            std::clamp<int64_t>(shown, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
        const double aim = target > 0 ? target + 0.5 : target < 0 ? target - 0.5 : 0.0;
        const double guess = std::round(from + (aim - double(low)) / (double(high) - double(low)) * Extent());
        int32_t best = 0;
        double bestMiss = std::numeric_limits<double>::infinity();
        for (const double step : {0.0, -1.0, 1.0}) {
            const int32_t candidate = OfficeArtHeldCoordinate(guess + step);
            const double miss = std::fabs(double(Shown(candidate)) - double(target));
            if (miss < bestMiss) best = candidate, bestMiss = miss;
        }
        *coordinate = best;
        return true;
    }

    // A member's near side moved to the child coordinate shown nearest to `shown`, and its far side
    // after it so that the size shown stays: a move keeps the member's size. The fields are left
    // as they are where no coordinate shows nearer than another.
    void MoveTo(int64_t shown, int32_t* near, int32_t* far) const {
        const int64_t shownSize = int64_t(Shown(*far)) - Shown(*near);
        int32_t coordinate = 0;
        if (!Nearest(shown, &coordinate)) return;
        *near = coordinate;
        if (Nearest(Shown(*near) + shownSize, &coordinate)) *far = coordinate;
    }

    // A member's far side moved so that it is shown `extent` past where its near side is shown.
    void SizeTo(int32_t near, int64_t extent, int32_t* far) const {
        int32_t coordinate = 0;
        if (Nearest(Shown(near) + extent, &coordinate)) *far = coordinate;
    }
};

// Both sides of a group.
struct OfficeArtGroupSpace {
    OfficeArtGroupSide across, down;
    const OfficeArtGroupSide& Side(bool vertical) const { return vertical ? down : across; }
};

}  // namespace tsr
