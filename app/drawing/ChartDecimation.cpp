/*
 * Cuts chart data down to what can be seen, in two independent functions that share no state. The
 * polyline one makes a single pass, grouping neighbouring points by pixel column and appending at
 * most four per group to the caller's vector. The label one first estimates a step from sampled
 * widths, then walks the slots and measures each candidate for real.
 */
#include "app/drawing/ChartDecimation.h"

#include <algorithm>
#include <cmath>

namespace tsr {

void DecimateChartPolyline(const Point* points, size_t count, float origin, float columnWidth,
                           std::vector<Point>& out) {
    if (!points || count == 0) return;
    // Written as a negated comparison so that a NaN width also ends here.
    if (!(columnWidth > 0) || !std::isfinite(columnWidth)) {
        out.insert(out.end(), points, points + count);
        return;
    }
    // floor, not truncation, keeps columns equal in width on both sides of the origin: at width 1,
    // -0.5 falls in column -1 and 0.5 in column 0.
    const auto columnOf = [&](float x) { return std::floor(double(x - origin) / columnWidth); };
    size_t start = 0;
    while (start < count) {
        const double column = columnOf(points[start].x);
        size_t end = start + 1;
        size_t lowest = start, highest = start;
        while (end < count && columnOf(points[end].x) == column) {
            // Strict comparisons keep the earliest of equal values, so a flat run adds nothing
            // between its ends.
            if (points[end].y < points[lowest].y) lowest = end;
            if (points[end].y > points[highest].y) highest = end;
            ++end;
        }
        const size_t last = end - 1;
        out.push_back(points[start]);
        // The lowest and highest between the ends, in the order they come.
        const size_t a = std::min(lowest, highest), b = std::max(lowest, highest);
        // Heights 3, 8, 5, 1, 4 in one column give 3, 8, 1, 4. The tests stop an extreme that is
        // also an end from being added twice.
        if (a != start && a != last) out.push_back(points[a]);
        if (b != a && b != start && b != last) out.push_back(points[b]);
        if (last != start) out.push_back(points[last]);
        start = end;
    }
}

std::vector<uint32_t> ThinChartLabels(uint32_t count, float slot, float gap,
                                      const std::function<float(uint32_t)>& widthOf, uint32_t sampleLimit) {
    std::vector<uint32_t> kept;
    if (count == 0 || !(slot > 0)) return kept;
    // The widest label of a sample: every label when there are few, else an even spread.
    const uint32_t samples = std::min(count, std::max<uint32_t>(sampleLimit, 1));
    float widest = 0;
    for (uint32_t k = 0; k < samples; ++k) {
        // The product is taken in 64 bits because it can exceed 32. With 1000 labels and 512
        // samples, the last k, 511, lands on index 999.
        const uint32_t index =
            samples == count ? k : uint32_t(uint64_t(k) * (count - 1) / std::max<uint32_t>(samples - 1, 1));
        widest = std::max(widest, widthOf(index));
    }
    const double needed = double(widest) + gap;
    // The small subtraction stops rounding noise from turning an exact fit into an extra step: 30
    // over 10 stays 3, while 25 over 10 still rounds up to 3.
    uint64_t step = std::max<uint64_t>(1, uint64_t(std::ceil(needed / slot - 1e-6)));
    if (step > count) step = count;
    // A label wider than the sample showed pushes the next one on: no two kept labels overlap.
    double lastRight = -1e300;
    // A 64-bit index cannot wrap when a step carries it past a count near the 32-bit limit.
    for (uint64_t index = 0; index < count; index += step) {
        const float width = widthOf(uint32_t(index));
        const double centre = (double(index) + 0.5) * slot;
        // A skipped label leaves lastRight alone, and the walk stays on multiples of step.
        if (centre - width / 2 < lastRight + gap) continue;
        kept.push_back(uint32_t(index));
        lastRight = centre + width / 2;
    }
    return kept;
}

}  // namespace tsr
