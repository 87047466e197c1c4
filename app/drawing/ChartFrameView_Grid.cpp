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
    int32_t count = 0;
    while (float(count) < bound && count <= ChartFrameView::kChartMaxGridLevels) ++count;
    return count;
}

void addChartDepthLine(ChartFrameView* view, float x, float y, float z1, float z2, uint32_t colour) {
    for (int k = 0; k < 3; ++k)
        view->addLine({x, y, z1 + float(k) * (z2 - z1) / 3}, {x, y, z1 + float(k + 1) * (z2 - z1) / 3}, colour);
}

const TessaryDataSeries* firstChartSeries(const TessaryChartBase* chart) {
    if (IsNull(chart) || chart->m_pSeries.empty()) return nullptr;
    const TessaryDataSeries* series = chart->m_pSeries[0].get();
    return IsNull(series) ? nullptr : series;
}

// A slanted label: an eighth of a turn about its box's centre, moved back by half its width but
// on a percent chart.
void slantChartLabel(graphics::Context* context, const Rect& rect, float width, bool percent) {
    const float cx = rect.origin.x + rect.size.width / 2, cy = rect.origin.y + rect.size.height / 2;
    const float fw = percent ? 0 : 1;
    context->translateCTM(cx, cy);
    context->rotateCTM(-std::numbers::pi / 4);
    context->translateCTM(-cx - fw * width / 2, -cy);
}

}  // namespace

int32_t ChartFrameView::AxisTypeFromChartType(const TessaryChartBase* chart) {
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
    const int64_t n = increment != 0 ? TruncChartValue(range) / increment + 1 : 1;
    return length / float(n);
}

float ChartFrameView::GetHorizontalGridLineSpacingForChart(const TessaryChartBase* chart, const Rect& rect, float range,
                                                           float magnitude) {
    if (AxisTypeFromChartType(chart) == 8) {
        const int64_t increment = GetValueIncrementFromMaxValue(magnitude);
        const int64_t n = increment != 0 ? TruncChartValue(range) / increment + 1 : 1;
        return rect.size.width / float(n);
    }
    return rect.size.width / float(GetCategoriesCount(chart));
}

void ChartFrameView::drawGrid(graphics::Context* context, const Rect& area, int32_t axisType, TessaryChartBase* chart) {
    if (!(area.size.width > 0) || !context || IsNull(chart)) return;
    context->saveGState();
    context->setShouldAntialias(false);
    context->setLineWidth(1.0);
    const float s = scaleFactor();
    const uint32_t grid = ChartGridColour(chart);
    const float X = std::trunc(area.origin.x), Y = std::trunc(area.origin.y);
    const float W = std::trunc(area.size.width), H = std::trunc(area.size.height);
    const Rect R0 = GetRectInner();
    const float minY = float(GetMinYValueShownInGrid(chart));
    const bool summed = chart->m_bStacked || chart->m_b100Percent;
    const float maxY = summed ? GetMaximumSumYValueInSeries(chart) : GetMaximumYValueInSeries(chart);
    const float rangeY = maxY - minY, magY = std::max(maxY, -minY);
    const bool catX = axisType == 1 || axisType == 4;
    const bool hasSeries = !chart->m_pSeries.empty();
    const TessaryDataSeries* first = firstChartSeries(chart);
    // The other program's layout sets the labels a small gap from the plot's edge.
    const bool automatic = ChartFollowsAutomaticLayout(chart);
    const float gap = ChartValueLabelGap();
    // Labels centred on a line or a slot stand where that layout's label boxes put them.
    const float centringDrop = automatic ? ChartLabelCentringDrop() : 0;
    text::TextFont* font = chartLabelFont();
    const auto labelSize = [font](const String* text) {
        return font && text ? text::SizeWithFont(text->view(), font) : Size{0, 0};
    };
    const auto drawLabel = [font, context](const String* text, const Rect& rect, text::TextAlignment alignment) {
        if (font && text)
            text::DrawStringInRect(context, text->view(), font, rect, text::LineBreakMode::WordWrap, alignment);
    };

    if ((axisType == 1 || axisType == 2 || axisType == 4) && hasSeries) {
        const int32_t step = ChartValueStep(chart, minY, maxY);
        const float spV = GetVerticalGridLineSpacingForChart(chart, area, rangeY, magY);
        const bool slant = catX && shouldRotateXAxisText(context, area, chart);
        const int32_t nCat = GetCategoriesCount(chart);
        const auto* line = dynamic_cast<const TessaryLineChart*>(chart);
        const bool linePercent = line && chart->m_b100Percent;
        const float Lv = catX ? H : W, Lc = catX ? W : H;
        const float nV = Lv / spV;
        // The other program's layout runs a 100% axis whose shares are all positive from 0% to 100%
        // by tenths.
        const bool tenths = automatic && chart->m_b100Percent && !(minY < 0);
        const float nV1 = tenths ? 10 : linePercent ? nV + 1 : nV;
        const int32_t levels = chartLevelsBelow(nV1 + 1);
        const auto f = [nV1](int32_t j) { return float(j) / nV1; };
        const int32_t nC = axisType == 4 ? nCat - 1 : nCat;
        // A flat chart whose file names no category grid lines draws the value axis's line alone
        // where the category boundaries would stand; a 3-D chart keeps its walls.
        // The oblique view of a part keeps only the lines its file names, as the flat charts do.
        const bool oblique = m_oblique.active;
        const bool categoryLines = (chart->m_b3D && !oblique) || ChartHasCategoryGridLines(chart);
        if (catX) {
            // Category boundaries nearer than a few units would lay the plot grey: every stride-th
            // is drawn, the last always.
            const int32_t stride = nC > 0 ? int32_t(std::clamp(std::ceil(4.0 * nC / std::max(Lc, 1.0f)), 1.0, 1e9)) : 1;
            for (int32_t i = 0; i <= nC; i = i < nC ? std::min(i + stride, nC) : nC + 1) {
                const float xi = float(i) / float(nC), xn = float(std::min(i + stride, nC)) / float(nC);
                for (int32_t j = 0; j < levels; ++j) {
                    if (i < nC) addLine({xi, 1 - f(j), 0.25f}, {xn, 1 - f(j), 0.25f}, grid);
                    if (j >= 1 && (i == 0 || categoryLines))
                        addLine({xi, 1 - f(j - 1), 0.25f}, {xi, 1 - f(j), 0.25f}, grid);
                    if (i == 0) addChartDepthLine(this, 0, 1 - f(j), 0.25f, -0.25f, grid);
                }
                if (!oblique || categoryLines || i == 0 || i >= nC) addChartDepthLine(this, xi, 1, 0.25f, -0.25f, grid);
            }
        } else {
            for (int32_t i = 0; i <= nCat; ++i) {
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
        if (catX) {
            y0 = 1 + minY * spV / (float(step) * Lv);
            if (linePercent) y0 = 1 - std::ceil(-std::trunc(nV + 2) * minY / rangeY) / nV1;
            addLine({0, y0, -0.25f}, {1, y0, -0.25f}, grid);
            addLine({1, y0, -0.25f}, {1, y0, 0.25f}, grid);
        } else {
            const float x0 = -minY * spV / (float(step) * W);
            addLine({x0, 0, -0.25f}, {x0, 1, -0.25f}, grid);
            addLine({x0, 0, -0.25f}, {x0, 0, 0.25f}, grid);
        }

        if (first) {
            const float wMax = GetMaximumSizeOfCategoryLabels(chart, false).width;
            float slot = (oblique ? m_oblique.frontWidth : Lc) / float(nC);
            if (chart->m_b3D && !oblique) slot *= 0.85f;
            const float offset = axisType == 4 ? 0 : slot / 2;
            const bool labelsOverPlot = catX && ChartCategoryLabelsAtZero(chart);
            const float labelsTop = labelsOverPlot ? Y + H * y0 + gap : automatic || oblique ? Y + H + gap : Y + H;
            const Ref<String> noLabel = String::create(std::u16string_view());
            const auto labelOf = [first, noLabel](size_t i) -> const String* {
                const TessaryDataValue* value = first->m_pData[i].get();
                const String* text =
                    IsNull(value) || IsNull(value->m_pCategory) ? nullptr : value->m_pCategory->GetLabel();
                return text ? text : noLabel.get();
            };
            // Labels that would overprint each other are thinned to every n-th, as many as fit; a
            // slanting label takes its height along the axis (over the square root of 2).
            const float lineHeight = labelSize(noLabel.get()).height;
            const std::vector<uint32_t> shown = ThinChartLabels(
                uint32_t(std::min<size_t>(first->m_pData.size(), UINT32_MAX)), slot, 4 * s, [&](uint32_t i) {
                    if (!catX) return lineHeight;
                    return slant ? lineHeight * 1.4142135f : labelSize(labelOf(i)).width;
                });
            // Labels under the zero line stand inside the plot: they are drawn over the series, once
            // those are drawn; the others now.
            const float frameLeft = R0.origin.x;
            auto drawShown = [context, chart, first, shown, labelOf, labelSize, drawLabel, slot, offset, labelsTop,
                              wMax, X, Y, H, gap, automatic, catX, slant, frameLeft, centringDrop] {
                for (const uint32_t i : shown) {
                    const TessaryDataValue* value = first->m_pData[i].get();
                    if (IsNull(value)) continue;
                    context->saveGState();
                    const String* text = labelOf(i);
                    context->setFillColor(graphics::Color::rgb(0, 0, 0, 1));
                    context->setShouldAntialias(true);
                    const Size size = labelSize(text);
                    const float left = automatic ? X - gap - wMax : frameLeft;
                    Rect rect = catX ? Rect{{X + float(i) * slot + offset - size.width / 2, labelsTop}, size}
                                     : Rect{{left, Y + H - float(i) * slot - offset - size.height / 2 + centringDrop},
                                            {wMax, size.height}};
                    if (slant) {
                        constexpr float kHalfRoot2 = 0.7071067811865476f;
                        if (chart->m_b100Percent) {
                            rect.origin.x -= size.width * kHalfRoot2 / 2;
                            rect.origin.y += size.width * kHalfRoot2 / 2;
                        }
                        slantChartLabel(context, rect, size.width, chart->m_b100Percent);
                    }
                    drawLabel(text, rect, text::TextAlignment::Right);
                    context->restoreGState();
                }
            };
            if (labelsOverPlot) m_categoryLabelsOverPlot = std::move(drawShown);
            else drawShown();
        }

        const float margin = chart->m_b3D ? 0.02f : 0.007f;
        const Point3D textView = chart->m_b3D ? Point3D{3.4557519f, -0.18849556f, 1.5393804f}
                                              : Point3D{float(std::numbers::pi), 0, float(std::numbers::pi / 2)};
        const float textSkew = chart->m_b3D ? 0.125f : 0;
        for (int32_t j = 0; j < levels; ++j) {
            context->saveGState();
            Ref<String> text;
            if (!chart->m_b100Percent) {
                text = ChartAxisLabelText(TruncChartValue(double(TruncChartValue(minY)) + double(j) * step), false);
            } else {
                const float c = maxY > -minY ? std::ceil(nV1) : std::floor(nV1);
                const float top = minY + c * float(step);
                const float r = std::min(top, -minY) / std::max(top, -minY);
                const float p = (100 * r + 100) / nV1;
                const float b = top > -minY ? -100 * r : -100;
                text = ChartAxisLabelText(TruncChartValue(float(j) * p + b), true);
            }
            context->setFillColor(graphics::Color::rgb(0, 0, 0, 1));
            context->setShouldAntialias(true);
            const Size size = labelSize(text.get());
            // In the other program's layout a horizontal bar chart's value labels stand centred under
            // their lines, a gap below the plot.
            const Point3D anchor =
                catX        ? oblique     ? Point3D{-(size.width + gap) / m_oblique.frontWidth, 1 - f(j), -0.25f}
                              : automatic ? Point3D{-(size.width + gap) / W, 1 - f(j) + centringDrop / H, -0.25f}
                                          : Point3D{-(size.width + 5) / W - margin, 1 - f(j), -0.25f}
                       : automatic ? Point3D{f(j) - size.width / (2 * W), 1 + (size.height / 2 + gap) / H, -0.25f}
                            : Point3D{f(j) - margin, 1 + size.height / (2 * H), -0.25f};
            drawText3D(area, text.get(), anchor, textView, {0.5f, 0.5f, 0}, 1000, {0, 1, -0.25f}, {1, 0, 0.25f},
                       textSkew);
            context->restoreGState();
        }
    } else if (axisType == 8) {
        ChartAxisScale xScale, yScale;
        GetXYChartScales(chart, &xScale, &yScale);
        if (hasSeries) {
            const int32_t columns = xScale.intervals(), rows = yScale.intervals();
            for (int32_t k = 0; k <= columns; ++k) {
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
                const Size size = labelSize(text.get());
                context->saveGState();
                context->setFillColor(graphics::Color::rgb(0, 0, 0, 1));
                context->setShouldAntialias(true);
                drawLabel(text.get(), {{X + float(k) * W / float(columns) - size.width / 2, Y + H}, size},
                          text::TextAlignment::Left);
                context->restoreGState();
            }
            for (int32_t k = 0; k <= rows; ++k) {
                const Ref<String> text = yScale.label(k);
                const Size size = labelSize(text.get());
                context->saveGState();
                context->setFillColor(graphics::Color::rgb(0, 0, 0, 1));
                context->setShouldAntialias(true);
                drawLabel(text.get(),
                          {{automatic ? X - gap - size.width : R0.origin.x,
                            Y + H - float(k) * H / float(rows) - size.height / 2 + centringDrop},
                           {size.width + 5 * s, size.height}},
                          text::TextAlignment::Left);
                context->restoreGState();
            }
        }
    } else if (axisType == 16) {
        const int32_t n = GetCategoriesCount(chart);
        const float a0 = float(-std::numbers::pi / 2 - 2 * std::numbers::pi / double(n));
        const float hs = GetHorizontalReScallingValue(W / 2, float(n), a0);
        const float vs = GetVerticalReScallingValue(H / 2, float(n), a0);
        const float k = std::min(hs, vs);
        const float F = hs < vs ? 1 + 1.5f * (hs - 1) : vs;
        context->setFillColor(graphics::Color::rgb(0, 0, 0, 1));
        context->setShouldAntialias(true);
        float lw = 0;
        if (first)
            for (const Ref<TessaryDataValue>& value : first->m_pData)
                if (!IsNull(value.get()) && value->m_dYValue > 0 && !IsNull(value->m_pCategory))
                    lw = std::max(lw, labelSize(value->m_pCategory->GetLabel()).width) + 8 * s;
        const float thPM = SizeOfChartText(u"PM").height;
        const float D = k * std::min(W - lw, H) - thPM - 30 * s;
        const float cx = X + W / 2, cy = Y + (H / 2) * F;
        const float spV = GetVerticalGridLineSpacingForChart(chart, area, rangeY, magY);
        const float nR = H / spV;
        const double angleStep = 2 * std::numbers::pi / double(n);
        const int32_t spokes = std::min(n, kChartMaxGridLevels);
        const bool reversed = ChartCategoryAxisReversed(chart);
        if (n >= 1) {
            const int32_t rings = chartLevelsBelow(nR + 1);
            for (int32_t r = 0; r < rings; ++r) {
                const float rho = D * float(r) / nR / 2;
                float angle = float(-std::numbers::pi / 2);
                for (int32_t q = 0; q < spokes; ++q) {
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
                const Size size = labelSize(label);
                const double turned = -std::numbers::pi / 2 + double(q) * angleStep;
                const double a = reversed ? std::numbers::pi - turned : turned;
                const Rect rect{{float(cx + std::cos(a) * (D / 2 + size.width / 2 + 15 * s) - size.width / 2),
                                 float(cy + std::sin(a) * (D + 30 * s + thPM - size.height / 2) / 2 - size.height / 2)},
                                size};
                drawLabel(label, rect, text::TextAlignment::Left);
            }
    } else if (axisType == 32 && hasSeries) {
        const int32_t step = maxY > -minY ? GetValueIncrementFromMaxValue(maxY) : -GetValueDecrementFromMinValue(minY);
        const float spV = GetVerticalGridLineSpacingForChart(chart, area, rangeY, magY);
        const bool slant = shouldRotateXAxisText(context, area, chart);
        const int32_t nCat = GetCategoriesCount(chart);
        const int32_t nS = int32_t(chart->m_pSeries.size());
        const float nV = H / spV;
        const float L = nV - 1;
        const int32_t levels = chartLevelsBelow(nV);
        if (chart->m_b3D) {
            for (int32_t i = 0; i < nCat; ++i)
                for (int32_t j = 0; j < levels; ++j) {
                    const float yj = 1 - float(j) / L;
                    addLine({float(i) / float(nCat), yj, 1}, {float(i + 1) / float(nCat), yj, 1}, grid);
                    if (i == 0) addChartDepthLine(this, 0, yj, 0, 1, grid);
                }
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
                const Size size = labelSize(label);
                const float across =
                    chart->m_b3D ? 10 + float(q) * 0.75f * W / float(n - 1) : float(q) * W / float(n - 1);
                Rect rect{{X + across - size.width / 2, Y + H}, size};
                context->saveGState();
                context->setFillColor(graphics::Color::rgb(0, 0, 0, 1));
                context->setShouldAntialias(true);
                if (slant) {
                    slantChartLabel(context, rect, size.width, chart->m_b100Percent);
                }
                drawLabel(label, rect, text::TextAlignment::Right);
                context->restoreGState();
            }
        }
        if (chart->m_b3D) {
            const int64_t k0 = chart->m_b100Percent ? TruncChartValue(-L * minY / rangeY) : 0;
            for (int32_t j = 0; j < levels; ++j) {
                const Ref<String> text =
                    chart->m_b100Percent
                        ? ChartAxisLabelText(TruncChartValue((float(j - k0) / (L - float(k0))) * 100), true)
                        : ChartAxisLabelText(TruncChartValue(double(TruncChartValue(minY)) + double(j) * step), false);
                const Size size = labelSize(text.get());
                context->saveGState();
                context->setFillColor(graphics::Color::rgb(0, 0, 0, 1));
                context->setShouldAntialias(true);
                drawLabel(text.get(),
                          {{R0.origin.x, Y + H - 0.84f * float(j) * spV - size.height / 2},
                           {size.width + 5 * s, size.height}},
                          text::TextAlignment::Left);
                context->restoreGState();
            }
        } else {
            for (int32_t u = 0; u < nS; ++u) {
                const TessaryDataSeries* series = chart->m_pSeries[size_t(u)].get();
                const String* label = IsNull(series) ? nullptr : series->GetLabel();
                if (!label) continue;
                const Size size = labelSize(label);
                context->saveGState();
                context->setFillColor(graphics::Color::rgb(0, 0, 0, 1));
                context->setShouldAntialias(true);
                drawLabel(label,
                          {{R0.origin.x, Y + H - float(u) * H / float(nS - 1) - size.height / 2},
                           {size.width + 5 * s, size.height}},
                          text::TextAlignment::Left);
                context->restoreGState();
            }
        }
    }
    SetStrokeColorRGBA(context, grid);
    context->strokePath();
    context->restoreGState();
}

}  // namespace tsr
