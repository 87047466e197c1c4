// What the chart drawing keeps of many points and many category labels: every column's lowest and
// highest point and the line's ends, and labels that do not overlap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "app/drawing/ChartDecimation.h"

namespace tsr {
namespace {

// Checks the two reductions by properties of their results instead of stored output. The polyline
// tests reduce input and kept points to one extent per occupied column and compare the two maps,
// after matching the kept points against the input in order. The label tests take the kept
// indices, recompute each label's edges from its slot and width, and measure the gap between
// neighbours.
struct ColumnExtent {
    // Starts inverted, so the first point of a column sets both bounds whatever its value.
    float low = INFINITY, high = -INFINITY;
};

std::map<long, ColumnExtent> columnExtents(const std::vector<Point>& points, float width) {
    std::map<long, ColumnExtent> columns;
    for (const Point& p : points) {
        // Indexing creates the column on first use, so the map holds only columns with a point in
        // them. With width 2.5, x 2.6 falls in column 1.
        ColumnExtent& c = columns[long(std::floor(p.x / width))];
        c.low = std::min(c.low, p.y);
        c.high = std::max(c.high, p.y);
    }
    return columns;
}

// Walks the input once, moving on in the kept list at each match; an altered, invented or
// misplaced point is never matched and leaves the index short of the end. Exact float comparison
// requires kept points to be unchanged copies. An empty kept list passes.
bool containsInOrder(const std::vector<Point>& all, const std::vector<Point>& kept) {
    size_t at = 0;
    for (const Point& p : all)
        if (at < kept.size() && p.x == kept[at].x && p.y == kept[at].y) ++at;
    return at == kept.size();
}

TEST(ChartDecimation, EveryColumnKeepsItsLowestHighestAndEnds) {
    struct Case {
        const char* what;
        size_t count;
        float step;  // x between points
        float width;
    };
    const Case cases[] = {
        {"100 points a column", 100000, 0.01f, 1},
        {"a point every other column", 500, 2, 1},
        {"three points a column", 3000, 1.0f / 3, 1},
        {"wide columns", 20000, 0.05f, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Point> points;
        // Repeatable but jagged heights: the remainders run 0, 940, 883 before the sine is added,
        // so extremes fall anywhere within a column.
        for (size_t i = 0; i < c.count; ++i)
            points.push_back({float(i) * c.step, float((i * 7919) % 997) + float(std::sin(double(i)))});
        std::vector<Point> kept;
        DecimateChartPolyline(points.data(), points.size(), 0, c.width, kept);
        EXPECT_TRUE(containsInOrder(points, kept));
        const auto all = columnExtents(points, c.width), some = columnExtents(kept, c.width);
        // Kept points come from the input, so equal counts mean the same columns, and the lookups
        // below find their key.
        ASSERT_EQ(all.size(), some.size());
        for (const auto& [column, extent] : all) {
            EXPECT_EQ(some.at(column).low, extent.low) << column;
            EXPECT_EQ(some.at(column).high, extent.high) << column;
        }
        EXPECT_EQ(kept.front().x, points.front().x);
        EXPECT_EQ(kept.back().y, points.back().y);
        // Four a column at most: first, lowest, highest and last.
        EXPECT_LE(kept.size(), 4 * all.size());
        // Points with a column each are all kept.
        if (c.step >= c.width) EXPECT_EQ(kept.size(), points.size());
    }
}

TEST(ChartDecimation, ARunKeepsItsEndsAroundItsExtremesInOrder) {
    // One column: first 5, then the highest 9 before the lowest 1, last 4.
    const std::vector<Point> points = {{0.1f, 5}, {0.2f, 6}, {0.3f, 9}, {0.4f, 3}, {0.5f, 1}, {0.6f, 2}, {0.7f, 4}};
    std::vector<Point> kept;
    DecimateChartPolyline(points.data(), points.size(), 0, 1, kept);
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept[0].y, 5);
    EXPECT_EQ(kept[1].y, 9);
    EXPECT_EQ(kept[2].y, 1);
    EXPECT_EQ(kept[3].y, 4);
    // An extreme at an end is kept once.
    const std::vector<Point> rising = {{0.1f, 1}, {0.2f, 3}, {0.3f, 2}, {0.4f, 8}};
    kept.clear();
    DecimateChartPolyline(rising.data(), rising.size(), 0, 1, kept);
    // The first point, 1, is also the lowest and the last, 8, also the highest, so four roles fall
    // on two points.
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1].y, 8);
    // No width keeps everything.
    kept.clear();
    DecimateChartPolyline(points.data(), points.size(), 0, 0, kept);
    EXPECT_EQ(kept.size(), points.size());
}

TEST(ChartLabelThinning, KeptLabelsFitBesideEachOther) {
    struct Case {
        const char* what;
        uint32_t count;
        float slot;
        bool allKept;
    };
    // In the 12-label case C0 and C1, 16 wide in slots of 20, leave exactly the gap of 4, but C10
    // and C11 are 24 wide and would overlap by 4.
    const Case cases[] = {
        {"room for every label", 10, 60, true},
        {"100,000 labels", 100000, 0.01f, false},
        {"a little short", 12, 20, false},
        {"one label", 1, 5, true},
    };
    // "C0" to "C99999": 8 units a character.
    const auto widthOf = [](uint32_t i) {
        // Counts the letter and the digits: label 150 has 4 characters and is 32 wide.
        return 8.0f * float(2 + (i >= 10) + (i >= 100) + (i >= 1000) + (i >= 10000));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint32_t> kept = ThinChartLabels(c.count, c.slot, 4, widthOf);
        ASSERT_FALSE(kept.empty());
        EXPECT_EQ(kept.front(), 0u);
        EXPECT_EQ(kept.size() == c.count, c.allKept);
        for (size_t k = 1; k < kept.size(); ++k) {
            // A label is centred in its slot, hence the half added to its index.
            const double left = (kept[k] + 0.5) * c.slot - widthOf(kept[k]) / 2;
            const double right = (kept[k - 1] + 0.5) * c.slot + widthOf(kept[k - 1]) / 2;
            // The small allowance absorbs float rounding.
            EXPECT_GE(left - right, 4 - 1e-3) << kept[k];
        }
        // Thinned labels are spread over the whole axis, not bunched at its start.
        if (!c.allKept) EXPECT_GT(double(kept.back()), 0.8 * c.count);
    }
}

TEST(ChartLabelThinning, ALabelWiderThanTheSampleShowedDoesNotOverlap) {
    // One very long label the sample misses.
    const auto widthOf = [](uint32_t i) { return i == 6 ? 200.0f : 10.0f; };
    const std::vector<uint32_t> kept = ThinChartLabels(20, 20, 2, widthOf, 3);
    // Centred at 130, label 6 would run from 30 to 230 and cover many neighbours, which at 10 wide
    // all fit their slots of 20.
    EXPECT_EQ(std::count(kept.begin(), kept.end(), 6u), 0);
    for (size_t k = 1; k < kept.size(); ++k) {
        const double left = (kept[k] + 0.5) * 20 - widthOf(kept[k]) / 2;
        const double right = (kept[k - 1] + 0.5) * 20 + widthOf(kept[k - 1]) / 2;
        EXPECT_GE(left - right, 2 - 1e-3);
    }
}

}  // namespace
}  // namespace tsr
