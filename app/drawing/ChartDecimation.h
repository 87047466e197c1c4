#pragma once
// What a chart's pixels can show of many points: a polyline cut to the points that change its
// picture, and category labels thinned to those that fit beside each other.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/graphics/DrawingTypes.h"

namespace tsr {

// Appends to out the points of a polyline (x not decreasing) that its picture needs at columns
// of the given width from x = origin: of each run of points in one column its first and last
// and, between them, its lowest and highest in the order they come. Every column's minimum and
// maximum is kept, so each column covers what the whole line covers there; the lines between
// columns join the same points as before. A run of one or two points is kept whole, so a line
// with room for its points keeps every one. A column width that is not positive keeps them all.
void DecimateChartPolyline(const Point* points, size_t count, float origin, float columnWidth, std::vector<Point>& out);

// The labels of count equally spaced slots of the given width that are drawn: every step-th from
// the first, the smallest step whose labels (each as wide as widthOf says, centred on its slot)
// keep at least gap between neighbours. widthOf is asked for the kept labels only and for at most
// sampleLimit others, spread over the slots, to find the step.
std::vector<uint32_t> ThinChartLabels(uint32_t count, float slot, float gap,
                                      const std::function<float(uint32_t)>& widthOf, uint32_t sampleLimit = 512);

}  // namespace tsr
