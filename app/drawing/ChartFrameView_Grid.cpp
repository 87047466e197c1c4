// The grid, axis lines and axis labels every chart kind with axes starts from. Bar, line, area
// and stock charts get a box (back wall, left wall, floor) of line records in the polygon buffer,
// drawn later with the kind's own faces; scatter, bubble and radar charts get straight lines in
// the context; surface charts a box of their own.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "app/drawing/ChartDecimation.h"
#include "app/drawing/ChartFrameView.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextFont.h"

namespace tsr {

namespace {

using RirizoReruzu::IsNull;

// Levels 0, 1, ... while below the bound, at most the view's cap.
int32_t chartLevelsBelow(float bound) {
    // Counts level 0 too: a bound of 5.5 gives 6 levels, 0 to 5, and a bound of exactly 5 gives 5.
    // A bound of zero, below zero or not a number gives none. An infinite bound ends at the cap,
    // which is then the highest level index.
    int32_t count = 0;
    while (float(count) < bound && count <= ChartFrameView::kChartMaxGridLevels) ++count;
    return count;
}

void addChartDepthLine(ChartFrameView* view, float x, float y, float z1, float z2, uint32_t colour) {
    // A line from z 0.25 to -0.25 is cut at about 0.083 and -0.083. The records are drawn far to
    // near, and three short pieces can each take their own place among the faces where one long
    // line would have a single place.
    for (int k = 0; k < 3; ++k)
        view->addLine({x, y, z1 + float(k) * (z2 - z1) / 3}, {x, y, z1 + float(k + 1) * (z2 - z1) / 3}, colour);
}

const TessaryDataSeries* firstChartSeries(const TessaryChartBase* chart) {
    // Looks at the first entry alone: a null first series gives null even when later ones exist.
    // The category labels are read from this series, so callers skip them in that case.
    if (IsNull(chart) || chart->m_pSeries.empty()) return nullptr;
    const TessaryDataSeries* series = chart->m_pSeries[0].get();
    return IsNull(series) ? nullptr : series;
}

// A slanted label: an eighth of a turn about its box's centre, moved back by half its width but
// on a percent chart.
void slantChartLabel(graphics::Context* context, const Rect& rect, float width, bool percent) {
    const float cx = rect.origin.x + rect.size.width / 2, cy = rect.origin.y + rect.size.height / 2;
    const float fw = percent ? 0 : 1;
    // Transforms act on the text in the reverse of the order written: it is first moved so that
    // the turning point is at the origin, then turned, then put back. The half-width shift stands
    // in the last call, so it runs along the slanted line of text and not along the page.
    context->translateCTM(cx, cy);
    context->rotateCTM(-std::numbers::pi / 4);
    context->translateCTM(-cx - fw * width / 2, -cy);
}

}  // namespace

int32_t ChartFrameView::AxisTypeFromChartType(const TessaryChartBase* chart) {
    // The codes tell drawGrid which layout to use: 1 has categories along the bottom, 2 has them
    // up the side, 4 is an area chart with categories from edge to edge, 8 has values on both
    // axes, 16 is radar and 32 surface. Other kinds get 1. drawGrid compares them for equality, so
    // they are not to be combined.
    if (const auto* bar = dynamic_cast<const TessaryBarChart*>(chart)) return bar->m_bVertical ? 1 : 2;
    if (dynamic_cast<const TessaryScatterChart*>(chart) || dynamic_cast<const TessaryBubbleChart*>(chart)) return 8;
    if (const auto* line = dynamic_cast<const TessaryLineChart*>(chart)) return line->m_bArea ? 4 : 1;
    if (dynamic_cast<const TessaryRadarChart*>(chart)) return 16;
    if (dynamic_cast<const TessarySurfaceChart*>(chart)) return 32;
    return 1;
}

float ChartFrameView::GetVerticalGridLineSpacingForChart(const TessaryChartBase* chart, const Rect& rect, float range,
                                                         float magnitude) {
    const float length = AxisTypeFromChartType(chart) == 2 ? rect.size.width : rect.size.height;
    const int64_t increment = ChartValueStep(chart, 0, magnitude);
    // The quotient drops its fraction before 1 is added, so the axis reaches past the range. Range
    // 45 with increment 10 gives 5 intervals and range 50 gives 6; over a height of 300 the latter
    // are 50 apart. A zero increment gives one interval over the full length instead of a division
    // by zero.
    const int64_t n = increment != 0 ? TruncChartValue(range) / increment + 1 : 1;
    return length / float(n);
}

float ChartFrameView::GetHorizontalGridLineSpacingForChart(const TessaryChartBase* chart, const Rect& rect, float range,
                                                           float magnitude) {
    // With values on both axes the width is divided like a value axis; otherwise each category
    // gets an equal share.
    if (AxisTypeFromChartType(chart) == 8) {
        const int64_t increment = GetValueIncrementFromMaxValue(magnitude);
        const int64_t n = increment != 0 ? TruncChartValue(range) / increment + 1 : 1;
        return rect.size.width / float(n);
    }
    return rect.size.width / float(GetCategoriesCount(chart));
}

// What every part of the grid reads: the plot's box in whole units, the value range, the layout
// the labels follow and the label font. Values and pointers only: the category labels drawn over
// the plot keep a copy past the drawing of the grid.
struct ChartFrameView::ChartGridFrame {
    // Borrowed, like first and font. A copy of this struct can be held in m_categoryLabelsOverPlot
    // after drawGrid has returned, so what they point to must live until that has run.
    graphics::Context* context = nullptr;
    float s = 1;
    uint32_t grid = 0;
    // The plot's box with its fractions cut off, so that grid lines and labels are measured from
    // whole units.
    float X = 0, Y = 0, W = 0, H = 0;
    Rect R0;
    float minY = 0, maxY = 0, rangeY = 0, magY = 0;
    bool catX = false;
    bool hasSeries = false;
    const TessaryDataSeries* first = nullptr;
    // The other program's layout sets the labels a small gap from the plot's edge.
    bool automatic = false;
    float gap = 0;
    // Labels centred on a line or a slot stand where that layout's label boxes put them.
    float centringDrop = 0;
    text::TextFont* font = nullptr;

    // No font or no text measures as nothing, and drawLabel skips the same cases, so callers need
    // no check of their own.
    Size labelSize(const String* text) const {
        return font && text ? text::SizeWithFont(text->view(), font) : Size{0, 0};
    }
    void drawLabel(const String* text, const Rect& rect, text::TextAlignment alignment) const {
        if (font && text)
            text::DrawStringInRect(context, text->view(), font, rect, text::LineBreakMode::WordWrap, alignment);
    }
    // A label in black, antialiased, its state restored after.
    void drawBlackLabel(const String* text, const Rect& rect, text::TextAlignment alignment) const {
        // Colour and antialiasing are put back afterwards, so the scatter grid's lines, stroked
        // later in the same context, keep the settings from drawGrid.
        context->saveGState();
        context->setFillColor(graphics::Color::rgb(0, 0, 0, 1));
        context->setShouldAntialias(true);
        drawLabel(text, rect, alignment);
        context->restoreGState();
    }
};

// The value levels and category slots of a bar, line, area or stock chart's box.
struct ChartFrameView::ChartBoxScale {
    // step is the value between two levels and spV the distance between them in page units. Lv and
    // Lc are the lengths of the value and category axes. nV is how many intervals spV gives on Lv,
    // and nV1 the number the levels are really divided by. nC is the number of category divisions.
    int32_t step = 0;
    float spV = 0;
    bool slant = false;
    int32_t nCat = 0;
    bool linePercent = false;
    float Lv = 0, Lc = 0;
    float nV = 0, nV1 = 0;
    int32_t levels = 0;
    int32_t nC = 0;
    bool oblique = false;
    bool categoryLines = false;

    // Level j as a fraction of the value axis.
    float level(int32_t j) const { return float(j) / nV1; }
};

void ChartFrameView::drawGrid(graphics::Context* context, const Rect& area, int32_t axisType, TessaryChartBase* chart) {
    // Written as a negated test so that a width that is not a number is turned away too.
    if (!(area.size.width > 0) || !context || IsNull(chart)) return;
    context->saveGState();
    context->setShouldAntialias(false);
    context->setLineWidth(1.0);
    ChartGridFrame frame;
    frame.context = context;
    frame.s = scaleFactor();
    frame.grid = ChartGridColour(chart);
    frame.X = std::trunc(area.origin.x), frame.Y = std::trunc(area.origin.y);
    frame.W = std::trunc(area.size.width), frame.H = std::trunc(area.size.height);
    frame.R0 = GetRectInner();
    frame.minY = float(GetMinYValueShownInGrid(chart));
    const bool summed = chart->m_bStacked || chart->m_b100Percent;
    frame.maxY = summed ? GetMaximumSumYValueInSeries(chart) : GetMaximumYValueInSeries(chart);
    // The range sets how many intervals are needed, the larger magnitude how big a step is. From
    // -80 to 30 the range is 110 and the magnitude 80.
    frame.rangeY = frame.maxY - frame.minY, frame.magY = std::max(frame.maxY, -frame.minY);
    frame.catX = axisType == 1 || axisType == 4;
    frame.hasSeries = !chart->m_pSeries.empty();
    frame.first = firstChartSeries(chart);
    frame.automatic = ChartFollowsAutomaticLayout(chart);
    frame.gap = ChartValueLabelGap();
    frame.centringDrop = frame.automatic ? ChartLabelCentringDrop() : 0;
    frame.font = chartLabelFont();

    if ((axisType == 1 || axisType == 2 || axisType == 4) && frame.hasSeries) {
        // The scale is worked out once and handed to the lines and both sets of labels. The lines
        // come first because they also give the height of the zero line, which the category labels
        // may hang from.
        const ChartBoxScale scale = chartBoxScale(area, axisType, chart, frame);
        const float y0 = addChartBoxLines(frame, scale);
        if (frame.first) drawChartBoxCategoryLabels(axisType, chart, frame, scale, y0);
        drawChartBoxValueLabels(area, chart, frame, scale);
    } else if (axisType == 8) {
        if (frame.hasSeries) drawScatterGrid(chart, frame);
    } else if (axisType == 16) {
        // Unlike the other kinds, radar is entered without any series; it checks for a first
        // series itself.
        drawRadarGrid(area, chart, frame);
    } else if (axisType == 32 && frame.hasSeries) {
        drawSurfaceGrid(area, chart, frame);
    }
    // Scatter and radar grids have only built a path by now, and this draws it. Box and surface
    // grids went into the polygon buffer instead. The colour is set here at the end, after the
    // label code has changed colours.
    SetStrokeColorRGBA(context, frame.grid);
    context->strokePath();
    context->restoreGState();
}

ChartFrameView::ChartBoxScale ChartFrameView::chartBoxScale(const Rect& area, int32_t axisType, TessaryChartBase* chart,
                                                            const ChartGridFrame& frame) {
    ChartBoxScale scale;
    scale.step = ChartValueStep(chart, frame.minY, frame.maxY);
    scale.spV = GetVerticalGridLineSpacingForChart(chart, area, frame.rangeY, frame.magY);
    // Labels slant only when categories run along the bottom; beside a lying chart they stay
    // level.
    scale.slant = frame.catX && shouldRotateXAxisText(frame.context, area, chart);
    scale.nCat = GetCategoriesCount(chart);
    const auto* line = dynamic_cast<const TessaryLineChart*>(chart);
    scale.linePercent = line && chart->m_b100Percent;
    scale.Lv = frame.catX ? frame.H : frame.W, scale.Lc = frame.catX ? frame.W : frame.H;
    scale.nV = scale.Lv / scale.spV;
    // The other program's layout runs a 100% axis whose shares are all positive from 0% to 100%
    // by tenths.
    const bool tenths = frame.automatic && chart->m_b100Percent && !(frame.minY < 0);
    // Percent line charts get one interval more than the spacing gives, so 6 becomes 7. The count
    // of levels adds 1 to include both ends: ten intervals have eleven lines, 0% to 100%.
    scale.nV1 = tenths ? 10 : scale.linePercent ? scale.nV + 1 : scale.nV;
    scale.levels = chartLevelsBelow(scale.nV1 + 1);
    // An area chart sets its first and last categories on the plot's edges, so 5 categories make 4
    // divisions. The other kinds give each category a slot of its own.
    scale.nC = axisType == 4 ? scale.nCat - 1 : scale.nCat;
    // A flat chart whose file names no category grid lines draws the value axis's line alone
    // where the category boundaries would stand; a 3-D chart keeps its walls.
    // The oblique view of a part keeps only the lines its file names, as the flat charts do.
    scale.oblique = m_oblique.active;
    scale.categoryLines = (chart->m_b3D && !scale.oblique) || ChartHasCategoryGridLines(chart);
    return scale;
}

float ChartFrameView::addChartBoxLines(const ChartGridFrame& frame, const ChartBoxScale& scale) {
    const uint32_t grid = frame.grid;
    const int32_t nC = scale.nC, nCat = scale.nCat, levels = scale.levels;
    const bool oblique = scale.oblique, categoryLines = scale.categoryLines;
    const auto f = [&scale](int32_t j) { return scale.level(j); };
    if (frame.catX) {
        // Category boundaries nearer than a few units would lay the plot grey: every stride-th
        // is drawn, the last always.
        const int32_t stride =
            nC > 0 ? int32_t(std::clamp(std::ceil(4.0 * nC / std::max(scale.Lc, 1.0f)), 1.0, 1e9)) : 1;
        // 1000 divisions over 400 units give a stride of 10, so the boundaries stand 4 units
        // apart. With 25 divisions and stride 10 the loop visits 0, 10, 20 and 25: the step is cut
        // short at nC, and the jump to nC + 1 ends the loop.
        for (int32_t i = 0; i <= nC; i = i < nC ? std::min(i + stride, nC) : nC + 1) {
            const float xi = float(i) / float(nC), xn = float(std::min(i + stride, nC)) / float(nC);
            for (int32_t j = 0; j < levels; ++j) {
                // For each stretch of categories this adds a piece of every level line on the back
                // wall; xn is the next boundary visited, so the pieces meet. Upright lines are
                // built from level to level. The side wall's depth lines are added at i == 0 only,
                // so they are not repeated for each category.
                if (i < nC) addLine({xi, 1 - f(j), 0.25f}, {xn, 1 - f(j), 0.25f}, grid);
                if (j >= 1 && (i == 0 || categoryLines))
                    addLine({xi, 1 - f(j - 1), 0.25f}, {xi, 1 - f(j), 0.25f}, grid);
                if (i == 0) addChartDepthLine(this, 0, 1 - f(j), 0.25f, -0.25f, grid);
            }
            // Lines across the floor. The oblique view leaves out the inner ones unless category
            // lines are wanted, but keeps both edges.
            if (!oblique || categoryLines || i == 0 || i >= nC) addChartDepthLine(this, xi, 1, 0.25f, -0.25f, grid);
        }
    } else {
        for (int32_t i = 0; i <= nCat; ++i) {
            // The same box with the axes exchanged: levels run to the right and categories
            // upwards. yn falls outside the plot at the last boundary, and is used only where i <
            // nCat.
            const float yi = 1 - float(i) / float(nCat), yn = 1 - float(i + 1) / float(nCat);
            for (int32_t j = 0; j < levels; ++j) {
                if (j + 1 < levels && (i == 0 || categoryLines))
                    addLine({f(j), yi, 0.25f}, {f(j + 1), yi, 0.25f}, grid);
                if (i < nCat) addLine({f(j), yi, 0.25f}, {f(j), yn, 0.25f}, grid);
                if (i == 0) addChartDepthLine(this, f(j), 1, 0.25f, -0.25f, grid);
            }
            addChartDepthLine(this, 0, yi, 0.25f, -0.25f, grid);
        }
    }
    // The front edges of the side wall and the floor, which neither loop draws because both put
    // their wall lines at the back.
    addLine({0, 0, -0.25f}, {0, 1, -0.25f}, grid);
    addLine({0, 1, -0.25f}, {1, 1, -0.25f}, grid);
    // The oblique view outlines its walls whole: the back wall's top and right edges and the
    // side wall's top, where no value level may fall.
    if (oblique) {
        addLine({0, 0, 0.25f}, {1, 0, 0.25f}, grid);
        addLine({1, 0, 0.25f}, {1, 1, 0.25f}, grid);
        addChartDepthLine(this, 0, 0, 0.25f, -0.25f, grid);
    }
    // Where the category axis crosses the value axis, as a fraction of the plot down from its top.
    float y0 = 1;
    const float minY = frame.minY;
    if (frame.catX) {
        // minY is zero or below when the axis crosses inside the plot. With minY -20, step 10,
        // levels 50 apart and a length of 300, the zero line is two levels up and y0 is 0.667.
        // With minY 0 it is 1, the floor.
        y0 = 1 + minY * scale.spV / (float(scale.step) * scale.Lv);
        // A percent line chart divides its axis by nV1, so its zero line is found anew and rounded
        // up to a whole level. With nV 6, minY -20 and range 50, 8 * 20 / 50 = 3.2 becomes level 4
        // of 7.
        if (scale.linePercent) y0 = 1 - std::ceil(-std::trunc(scale.nV + 2) * minY / frame.rangeY) / scale.nV1;
        addLine({0, y0, -0.25f}, {1, y0, -0.25f}, grid);
        addLine({1, y0, -0.25f}, {1, y0, 0.25f}, grid);
    } else {
        // The zero line of a lying chart, measured from the left. y0 stays 1 in this case; the
        // label code uses it only when categories run along the bottom.
        const float x0 = -minY * scale.spV / (float(scale.step) * frame.W);
        addLine({x0, 0, -0.25f}, {x0, 1, -0.25f}, grid);
        addLine({x0, 0, -0.25f}, {x0, 0, 0.25f}, grid);
    }
    return y0;
}

void ChartFrameView::drawChartBoxCategoryLabels(int32_t axisType, TessaryChartBase* chart, const ChartGridFrame& frame,
                                                const ChartBoxScale& scale, float y0) {
    const TessaryDataSeries* first = frame.first;
    const bool catX = frame.catX, slant = scale.slant, oblique = scale.oblique;
    const float wMax = GetMaximumSizeOfCategoryLabels(chart, false).width;
    float slot = (oblique ? m_oblique.frontWidth : scale.Lc) / float(scale.nC);
    if (chart->m_b3D && !oblique) slot *= 0.85f;
    // In an area chart a label stands on its boundary, elsewhere in the middle of its slot. Over
    // 400 units, 4 column categories have labels at 50, 150, 250 and 350, while 5 area categories
    // have them at 0, 100, 200, 300 and 400.
    const float offset = axisType == 4 ? 0 : slot / 2;
    const bool labelsOverPlot = catX && ChartCategoryLabelsAtZero(chart);
    const float labelsTop = labelsOverPlot               ? frame.Y + frame.H * y0 + frame.gap
                            : frame.automatic || oblique ? frame.Y + frame.H + frame.gap
                                                         : frame.Y + frame.H;
    const Ref<String> noLabel = String::create(std::u16string_view());
    // Captures the pointer and the empty string by value because the drawing lambda below takes a
    // copy and may run after this method has returned. A missing value, category or label gives
    // the empty string, so callers get a usable pointer.
    const auto labelOf = [first, noLabel](size_t i) -> const String* {
        const TessaryDataValue* value = first->m_pData[i].get();
        const String* text = IsNull(value) || IsNull(value->m_pCategory) ? nullptr : value->m_pCategory->GetLabel();
        return text ? text : noLabel.get();
    };
    // Labels that would overprint each other are thinned to every n-th, as many as fit; a
    // slanting label takes its height along the axis (over the square root of 2).
    const float lineHeight = frame.labelSize(noLabel.get()).height;
    // The callback gives the room a label takes along its axis: its height beside a lying chart,
    // its width under an upright one. The result lists the indices to draw, and the loop below
    // works from these, so a label keeps the position of its own category when others are left
    // out.
    const std::vector<uint32_t> shown = ThinChartLabels(
        uint32_t(std::min<size_t>(first->m_pData.size(), UINT32_MAX)), slot, 4 * frame.s, [&](uint32_t i) {
            if (!catX) return lineHeight;
            return slant ? lineHeight * 1.4142135f : frame.labelSize(labelOf(i)).width;
        });
    // Labels under the zero line stand inside the plot: they are drawn over the series, once
    // those are drawn; the others now.
    auto drawShown = [frame, chart, shown, labelOf, slot, offset, labelsTop, wMax, slant] {
        graphics::Context* context = frame.context;
        for (const uint32_t i : shown) {
            const TessaryDataValue* value = frame.first->m_pData[i].get();
            if (IsNull(value)) continue;
            context->saveGState();
            const String* text = labelOf(i);
            context->setFillColor(graphics::Color::rgb(0, 0, 0, 1));
            context->setShouldAntialias(true);
            const Size size = frame.labelSize(text);
            // The boxes are all as wide as the widest label and the text is aligned right, so in
            // the automatic layout the labels end a gap away from the plot whatever their length.
            const float left = frame.automatic ? frame.X - frame.gap - wMax : frame.R0.origin.x;
            Rect rect =
                frame.catX
                    ? Rect{{frame.X + float(i) * slot + offset - size.width / 2, labelsTop}, size}
                    : Rect{{left, frame.Y + frame.H - float(i) * slot - offset - size.height / 2 + frame.centringDrop},
                           {wMax, size.height}};
            if (slant) {
                constexpr float kHalfRoot2 = 0.7071067811865476f;
                // slantChartLabel leaves out its half-width shift on percent charts, so the box is
                // moved here instead. A label 40 wide goes about 14.1 left and 14.1 down, which
                // brings its right end to the middle of where the box stood. That is where the
                // shift along the slanted text takes the labels of other charts.
                if (chart->m_b100Percent) {
                    rect.origin.x -= size.width * kHalfRoot2 / 2;
                    rect.origin.y += size.width * kHalfRoot2 / 2;
                }
                slantChartLabel(context, rect, size.width, chart->m_b100Percent);
            }
            frame.drawLabel(text, rect, text::TextAlignment::Right);
            context->restoreGState();
        }
    };
    // Labels that hang from a zero line inside the plot are stored to be run later; drawn now, the
    // series would cover them.
    if (labelsOverPlot) m_categoryLabelsOverPlot = std::move(drawShown);
    else drawShown();
}

void ChartFrameView::drawChartBoxValueLabels(const Rect& area, TessaryChartBase* chart, const ChartGridFrame& frame,
                                             const ChartBoxScale& scale) {
    graphics::Context* context = frame.context;
    const float minY = frame.minY, maxY = frame.maxY, nV1 = scale.nV1, W = frame.W, H = frame.H, gap = frame.gap;
    const bool oblique = scale.oblique;
    const float margin = chart->m_b3D ? 0.02f : 0.007f;
    // The 3-D angles match those drawBarChart gives draw3D, so the text is projected with the
    // walls. The flat ones look straight on.
    const Point3D textView = chart->m_b3D ? Point3D{3.4557519f, -0.18849556f, 1.5393804f}
                                          : Point3D{float(std::numbers::pi), 0, float(std::numbers::pi / 2)};
    const float textSkew = chart->m_b3D ? 0.125f : 0;
    for (int32_t j = 0; j < scale.levels; ++j) {
        context->saveGState();
        Ref<String> text;
        if (!chart->m_b100Percent) {
            // Counts up from the lowest value without its fraction: from -20 with step 10, level 3
            // reads 10.
            text = ChartAxisLabelText(TruncChartValue(double(TruncChartValue(minY)) + double(j) * scale.step), false);
        } else {
            // The longer side of zero is taken as 100% and the shorter as its share r. From -20 to
            // 30 with step 10 and 6 intervals, top is 40, r is 0.5, the levels are 25 apart and
            // the first is -50: the labels run -50, -25, 0 and on to 100. When the negative side
            // is longer, the first label is -100. With nothing below zero, r is 0 and they start
            // at 0.
            const float c = maxY > -minY ? std::ceil(nV1) : std::floor(nV1);
            const float top = minY + c * float(scale.step);
            const float r = std::min(top, -minY) / std::max(top, -minY);
            const float p = (100 * r + 100) / nV1;
            const float b = top > -minY ? -100 * r : -100;
            text = ChartAxisLabelText(TruncChartValue(float(j) * p + b), true);
        }
        context->setFillColor(graphics::Color::rgb(0, 0, 0, 1));
        context->setShouldAntialias(true);
        const Size size = frame.labelSize(text.get());
        // Anchors are in unit space on the front edge, z -0.25, so label sizes in page units are
        // divided by the plot's width or height. In the oblique view the width to divide by is
        // that of the front.
        const float fj = scale.level(j);
        // In the other program's layout a horizontal bar chart's value labels stand centred under
        // their lines, a gap below the plot.
        const Point3D anchor =
            frame.catX        ? oblique           ? Point3D{-(size.width + gap) / m_oblique.frontWidth, 1 - fj, -0.25f}
                                : frame.automatic ? Point3D{-(size.width + gap) / W, 1 - fj + frame.centringDrop / H, -0.25f}
                                                  : Point3D{-(size.width + 5) / W - margin, 1 - fj, -0.25f}
                   : frame.automatic ? Point3D{fj - size.width / (2 * W), 1 + (size.height / 2 + gap) / H, -0.25f}
                              : Point3D{fj - margin, 1 + size.height / (2 * H), -0.25f};
        drawText3D(area, text.get(), anchor, textView, {0.5f, 0.5f, 0}, 1000, {0, 1, -0.25f}, {1, 0, 0.25f}, textSkew);
        context->restoreGState();
    }
}

void ChartFrameView::drawScatterGrid(TessaryChartBase* chart, const ChartGridFrame& frame) {
    graphics::Context* context = frame.context;
    const float X = frame.X, Y = frame.Y, W = frame.W, H = frame.H;
    ChartAxisScale xScale, yScale;
    GetXYChartScales(chart, &xScale, &yScale);
    const int32_t columns = xScale.intervals(), rows = yScale.intervals();
    // One line more than there are intervals, so both edges of the plot are drawn.
    for (int32_t k = 0; k <= columns; ++k) {
        // X is a whole number, so the half unit puts the first line, one unit wide, on a full
        // column of units just left of the plot. The lowest level line is placed just below the
        // plot in the same way.
        const float x = X - 0.5f + float(k) * W / float(columns);
        context->moveToPoint(x, Y);
        context->addLineToPoint(x, Y + H);
    }
    for (int32_t k = 0; k <= rows; ++k) {
        const float y = Y + H + 0.5f - float(k) * H / float(rows);
        context->moveToPoint(X, y);
        context->addLineToPoint(X + W, y);
    }
    // Text drawing leaves the current path alone: the lines wait for the finish.
    for (int32_t k = 0; k <= columns; ++k) {
        const Ref<String> text = xScale.label(k);
        // Centred under its line, measured from X without the half unit used for the line itself.
        const Size size = frame.labelSize(text.get());
        frame.drawBlackLabel(text.get(), {{X + float(k) * W / float(columns) - size.width / 2, Y + H}, size},
                             text::TextAlignment::Left);
    }
    for (int32_t k = 0; k <= rows; ++k) {
        const Ref<String> text = yScale.label(k);
        // In the automatic layout the label ends a gap from the plot; otherwise labels start
        // together at the left of the inner area. The box is a little wider than the text.
        const Size size = frame.labelSize(text.get());
        frame.drawBlackLabel(text.get(),
                             {{frame.automatic ? X - frame.gap - size.width : frame.R0.origin.x,
                               Y + H - float(k) * H / float(rows) - size.height / 2 + frame.centringDrop},
                              {size.width + 5 * frame.s, size.height}},
                             text::TextAlignment::Left);
    }
}

void ChartFrameView::drawRadarGrid(const Rect& area, TessaryChartBase* chart, const ChartGridFrame& frame) {
    graphics::Context* context = frame.context;
    const float X = frame.X, Y = frame.Y, W = frame.W, H = frame.H, s = frame.s;
    const TessaryDataSeries* first = frame.first;
    const int32_t n = GetCategoriesCount(chart);
    const float a0 = float(-std::numbers::pi / 2 - 2 * std::numbers::pi / double(n));
    const float hs = GetHorizontalReScallingValue(W / 2, float(n), a0);
    const float vs = GetVerticalReScallingValue(H / 2, float(n), a0);
    // The smaller of the two stretch factors sizes the diameter, so the figure fits in both
    // directions.
    const float k = std::min(hs, vs);
    const float F = hs < vs ? 1 + 1.5f * (hs - 1) : vs;
    context->setFillColor(graphics::Color::rgb(0, 0, 0, 1));
    // Set on the state drawGrid shares, without a save here, so the rings it strokes at the end
    // are antialiased too. Its restoreGState undoes this.
    context->setShouldAntialias(true);
    float lw = 0;
    if (first)
        for (const Ref<TessaryDataValue>& value : first->m_pData)
            if (!IsNull(value.get()) && value->m_dYValue > 0 && !IsNull(value->m_pCategory))
                lw = std::max(lw, frame.labelSize(value->m_pCategory->GetLabel()).width) + 8 * s;
    const float thPM = SizeOfChartText(u"PM").height;
    // A diameter: rings use half of it. Room for the labels is taken from the width, and room for
    // a line of text and a margin from the result.
    const float D = k * std::min(W - lw, H) - thPM - 30 * s;
    const float cx = X + W / 2, cy = Y + (H / 2) * F;
    const float spV = GetVerticalGridLineSpacingForChart(chart, area, frame.rangeY, frame.magY);
    const float nR = H / spV;
    const double angleStep = 2 * std::numbers::pi / double(n);
    // Caps the work for a chart with a huge number of categories. The angle between spokes still
    // comes from the full count, so the ones drawn keep their places.
    const int32_t spokes = std::min(n, kChartMaxGridLevels);
    const bool reversed = ChartCategoryAxisReversed(chart);
    if (n >= 1) {
        const int32_t rings = chartLevelsBelow(nR + 1);
        for (int32_t r = 0; r < rings; ++r) {
            // Ring r stands for value level r, and the level at nR has the full radius. With D 200
            // and nR 5, ring 3 has a radius of 60. Ring 0 shrinks to the centre.
            const float rho = D * float(r) / nR / 2;
            float angle = float(-std::numbers::pi / 2);
            for (int32_t q = 0; q < spokes; ++q) {
                // The end angle becomes the next start, so the sides of a ring meet exactly. The
                // first corner is straight up, and with y running down the angles go clockwise.
                const float next = float(double(angle) + angleStep);
                context->moveToPoint(cx + rho * std::cos(angle), cy + rho * std::sin(angle));
                context->addLineToPoint(cx + rho * std::cos(next), cy + rho * std::sin(next));
                angle = next;
            }
        }
    }
    if (first)
        for (int32_t q = 0; q < spokes && size_t(q) < first->m_pData.size(); ++q) {
            const TessaryDataValue* value = first->m_pData[size_t(q)].get();
            if (IsNull(value) || IsNull(value->m_pCategory)) continue;
            const String* label = value->m_pCategory->GetLabel();
            const Ref<String> empty = String::create(std::u16string_view());
            if (!label) label = empty.get();
            const Size size = frame.labelSize(label);
            const double turned = -std::numbers::pi / 2 + double(q) * angleStep;
            // Mirrors the angle left to right. The first category stays at the top, and the second
            // of four moves from the right to the left.
            const double a = reversed ? std::numbers::pi - turned : turned;
            // The label's centre lies outside the outer ring, with half the label's own width
            // added sideways so that wide names do not reach into the figure.
            const Rect rect{{float(cx + std::cos(a) * (D / 2 + size.width / 2 + 15 * s) - size.width / 2),
                             float(cy + std::sin(a) * (D + 30 * s + thPM - size.height / 2) / 2 - size.height / 2)},
                            size};
            frame.drawLabel(label, rect, text::TextAlignment::Left);
        }
}

void ChartFrameView::drawSurfaceGrid(const Rect& area, TessaryChartBase* chart, const ChartGridFrame& frame) {
    graphics::Context* context = frame.context;
    const float X = frame.X, Y = frame.Y, W = frame.W, H = frame.H, s = frame.s;
    const float minY = frame.minY, maxY = frame.maxY;
    const uint32_t grid = frame.grid;
    const TessaryDataSeries* first = frame.first;
    const Rect R0 = frame.R0;
    // The side of zero that reaches further sets the step. The decrement is negated before use as
    // a step, since the labels count upwards from minY.
    const int32_t step = maxY > -minY ? GetValueIncrementFromMaxValue(maxY) : -GetValueDecrementFromMinValue(minY);
    const float spV = GetVerticalGridLineSpacingForChart(chart, area, frame.rangeY, frame.magY);
    const bool slant = shouldRotateXAxisText(context, area, chart);
    const int32_t nCat = GetCategoriesCount(chart);
    const int32_t nS = int32_t(chart->m_pSeries.size());
    const float nV = H / spV;
    // One interval fewer than the spacing gives: with nV 6 there are levels 0 to 5, and level 5 is
    // at the top of the wall. The level lines and the percent labels both divide by L.
    const float L = nV - 1;
    const int32_t levels = chartLevelsBelow(nV);
    if (chart->m_b3D) {
        for (int32_t i = 0; i < nCat; ++i)
            for (int32_t j = 0; j < levels; ++j) {
                const float yj = 1 - float(j) / L;
                // This box is one unit deep, from z 0 at the front to 1 at the back, where the
                // level lines stand. The side wall's lines are added once, at the first category.
                addLine({float(i) / float(nCat), yj, 1}, {float(i + 1) / float(nCat), yj, 1}, grid);
                if (i == 0) addChartDepthLine(this, 0, yj, 0, 1, grid);
            }
        // Floor lines for the series between the first and last, whose places are the front and
        // back edges: three series give one line at z 0.5. Fewer than three have nothing between.
        if (nS >= 3)
            for (int32_t u = 1; u <= nS - 2; ++u) {
                const float z = float(u) / float(nS - 1);
                for (int k = 0; k < 3; ++k) addLine({float(k) / 3, 1, z}, {float(k + 1) / 3, 1, z}, grid);
            }
        addLine({0, 1, 1}, {0, 0, 1}, grid);
        addLine({0, 1, 0}, {0, 0, 0}, grid);
        addLine({1, 1, 1}, {1, 0, 1}, grid);
        addLine({0, 1, 0}, {1, 1, 0}, grid);
        for (int32_t c = 0; c < nCat; ++c) addChartDepthLine(this, float(c) / float(nCat - 1), 1, 0, 1, grid);
    }
    if (first) {
        const size_t n = first->m_pData.size();
        for (size_t q = 0; q < n; ++q) {
            const TessaryDataValue* value = first->m_pData[q].get();
            const String* label =
                IsNull(value) || IsNull(value->m_pCategory) ? nullptr : value->m_pCategory->GetLabel();
            const Ref<String> empty = String::create(std::u16string_view());
            if (!label) label = empty.get();
            const Size size = frame.labelSize(label);
            // The first and last labels stand at the two ends: flat, 5 labels over 400 units are
            // 100 apart. In 3-D they start 10 units in and share three quarters of the width.
            const float across = chart->m_b3D ? 10 + float(q) * 0.75f * W / float(n - 1) : float(q) * W / float(n - 1);
            Rect rect{{X + across - size.width / 2, Y + H}, size};
            context->saveGState();
            context->setFillColor(graphics::Color::rgb(0, 0, 0, 1));
            context->setShouldAntialias(true);
            if (slant) {
                slantChartLabel(context, rect, size.width, chart->m_b100Percent);
            }
            frame.drawLabel(label, rect, text::TextAlignment::Right);
            context->restoreGState();
        }
    }
    if (chart->m_b3D) {
        // The level where 0% stands. With L 5, minY -20 and range 50 it is level 2, and the labels
        // run -66, -33, 0, 33, 66 and 100, their fractions cut off. With nothing below zero it is
        // level 0.
        const int64_t k0 = chart->m_b100Percent ? TruncChartValue(-L * minY / frame.rangeY) : 0;
        for (int32_t j = 0; j < levels; ++j) {
            const Ref<String> text =
                chart->m_b100Percent
                    ? ChartAxisLabelText(TruncChartValue((float(j - k0) / (L - float(k0))) * 100), true)
                    : ChartAxisLabelText(TruncChartValue(double(TruncChartValue(minY)) + double(j) * step), false);
            const Size size = frame.labelSize(text.get());
            frame.drawBlackLabel(
                text.get(),
                {{R0.origin.x, Y + H - 0.84f * float(j) * spV - size.height / 2}, {size.width + 5 * s, size.height}},
                text::TextAlignment::Left);
        }
    } else {
        // Seen flat, the vertical axis carries the series names in place of values, the first at
        // the bottom and the last at the top. A series without a name leaves its place empty,
        // since positions follow the index.
        for (int32_t u = 0; u < nS; ++u) {
            const TessaryDataSeries* series = chart->m_pSeries[size_t(u)].get();
            const String* label = IsNull(series) ? nullptr : series->GetLabel();
            if (!label) continue;
            const Size size = frame.labelSize(label);
            frame.drawBlackLabel(label,
                                 {{R0.origin.x, Y + H - float(u) * H / float(nS - 1) - size.height / 2},
                                  {size.width + 5 * s, size.height}},
                                 text::TextAlignment::Left);
        }
    }
}

}  // namespace tsr
