#include "app/drawing/ChartFrameView.h"

#include <algorithm>
#include <cmath>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "Classes/UI/frames/FloatingItemContainerView.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextFont.h"

namespace tsr {

ChartFrameView::ChartFrameView(const Rect& frame) : ShapeFrameView(frame) { initWithFrame(frame); }

void ChartFrameView::RegisterWithContainers() {
    FloatingItemContainerView::SetChartFrameViewMaker(
        [](const Rect& frame) -> Ref<ShapeFrameView> { return make<ChartFrameView>(frame); });
}

namespace {
// Containers make chart views wherever the chart drawing is linked in.
const bool chartFrameViewRegistered = (ChartFrameView::RegisterWithContainers(), true);
}  // namespace

ChartFrameView* ChartFrameView::initWithFrame(const Rect& frame) {
    setFrame(frame);
    setFrameType(2);
    Polygons.clear();
    PolygonsDist.clear();
    pPolygonsOrder.clear();
    polygonsCount = 0;
    time = 0;
    return this;
}

ChartFrameView::~ChartFrameView() = default;

text::TextFont* ChartFrameView::chartLabelFont() const {
    const auto* chart = dynamic_cast<const TessaryChartBase*>(GetQuilletObjectBase());
    // The part's size for its labels, else 10 points, in the chart's text units.
    const double points =
        chart && chart->m_partLook.fromPart && chart->m_partLook.textPoints > 0 ? chart->m_partLook.textPoints : 10;
    const float size = float(points) * DrawnTextUnitsPerPoint() * getTextScaleFactor();
    const std::string& face = chart && chart->m_partLook.fromPart ? chart->m_partLook.textFace : std::string();
    if (!m_pChartLabelFont || m_pChartLabelFont->pointSize() != size || m_chartLabelFace != face) {
        m_chartLabelFace = face;
        m_pChartLabelFont = ChartTextFont(face, false, size);
    }
    return m_pChartLabelFont.get();
}

Ref<text::TextFont> ChartFrameView::ChartTextFont(const std::string& face, bool bold, float size) {
    Ref<text::TextFont> font;
    // The face the part names, through the text layer's stand-ins (Calibri is drawn as Carlito).
    if (!face.empty()) font = text::TextFont::fontWithFamily(face, bold, false, size);
    if (!font) {
        font = text::TextFont::fontWithName(GetChartFontFace(), size);
        if (font && bold)
            if (Ref<text::TextFont> heavier = font->fontWithTraits(true, false)) font = std::move(heavier);
    }
    return font;
}

void ChartFrameView::drawOther(const Rect& /*rect*/) {
    graphics::Context* context = graphics::GetCurrentContext();
    ++time;
    const Rect inner = GetRectInner();
    auto* chart = dynamic_cast<TessaryChartBase*>(GetQuilletObjectBase());
    if (!chart) return;
    m_categoryLabelSizes = {};
    m_categoryLabelSizes.drawing = true;
    m_categoryLabelsOverPlot = nullptr;
    // An oblique drawing ended early (with no context) leaves its view behind: a flat chart drawn
    // next must not find it.
    m_oblique = ChartObliqueView();
    drawChartSpaceOutline(context, inner, chart);
    if (dynamic_cast<TessaryPieChart*>(chart)) drawPieChart(context, inner, chart);
    else if (dynamic_cast<TessaryRadarChart*>(chart)) drawRadarChart(context, inner, chart);
    else if (dynamic_cast<TessarySurfaceChart*>(chart)) drawSurfaceChart(context, inner, chart);
    else if (dynamic_cast<TessaryScatterChart*>(chart)) drawScatterChart(context, inner, chart);
    else if (dynamic_cast<TessaryBarChart*>(chart)) drawBarChart(context, inner, chart);
    else if (dynamic_cast<TessaryLineChart*>(chart)) drawLineChart(context, inner, chart);
    else if (dynamic_cast<TessaryStockChart*>(chart)) drawStockChart(context, inner, chart);
    else if (dynamic_cast<TessaryBubbleChart*>(chart)) drawBubbleChart(context, inner, chart);
    if (m_categoryLabelsOverPlot) {
        const std::function<void()> labels = std::move(m_categoryLabelsOverPlot);
        m_categoryLabelsOverPlot = nullptr;
        labels();
    }
    if (chart->m_bShowLegend) drawLegend(context, inner, chart);
    drawTitle(context, inner, chart);
    drawAxisTitles(context, inner, chart);
    m_categoryLabelSizes = {};
}

bool ChartFrameView::ChartHasCategoryGridLines(const TessaryChartBase* chart) {
    // A chart that no part describes keeps its grid.
    return !chart || !chart->m_partLook.fromPart || chart->m_partLook.categoryGridLines;
}

uint32_t ChartFrameView::ChartGridColour(const TessaryChartBase* chart) {
    if (!chart || !chart->m_partLook.fromPart || !chart->m_partLook.valueGridColour) return kChartGridColor;
    // Only where the grid lies as the other program lays it, on whole pixels of a flat plot: the
    // walls of a 3-D chart and a radar's rings stand elsewhere than its, and drawn darker there they
    // differ from its picture more than the lighter lines do.
    if (chart->m_b3D || dynamic_cast<const TessaryRadarChart*>(chart)) return kChartGridColor;
    return chart->m_partLook.valueGridColour;
}

bool ChartFrameView::ChartCategoryAxisReversed(const TessaryChartBase* chart) {
    return chart && chart->m_partLook.fromPart && chart->m_partLook.categoryAxisReversed;
}

float ChartFrameView::ChartSeriesLineWidth(const TessaryChartBase* chart, size_t seriesIndex, float ownWidth) const {
    if (!chart || !chart->m_partLook.fromPart) return ownWidth;
    for (const auto& [index, points] : chart->m_partLook.lineWidths)
        if (index == seriesIndex) return float(points * 96 / 72) * scaleFactor();
    return ownWidth;
}

float ChartFrameView::ChartMarkerHalfDiagonal(const TessaryChartBase* chart, size_t seriesIndex) const {
    const float s = scaleFactor();
    if (!chart) return 7 * s;
    for (const auto& [index, size] : chart->m_partLook.markerSizes) {
        if (index != seriesIndex) continue;
        if (size >= 2 && size <= 72) return float(size) * 96 / 72 / 2 * s;
        return 7 * s;
    }
    return 7 * s;
}

void ChartFrameView::drawChartSpaceOutline(graphics::Context* context, const Rect& inner,
                                           const TessaryChartBase* chart) {
    if (!context || !chart || !chart->m_partLook.fromPart) return;
    const uint32_t colour = chart->m_partLook.outlineColour;
    if (!colour) return;
    // A line of no width is drawn as thin as the device draws (one pixel); the frame is at 96 dpi.
    const float width = std::max(1.0f, std::round(float(chart->m_partLook.outlineWidth) * 96 / 72 * scaleFactor()));
    if (!(inner.size.width > width) || !(inner.size.height > width)) return;
    context->saveGState();
    context->setShouldAntialias(false);
    context->setLineWidth(width);
    SetStrokeColorRGBA(context, colour);
    context->strokeRect({{inner.origin.x + width / 2, inner.origin.y + width / 2},
                         {inner.size.width - width, inner.size.height - width}});
    context->restoreGState();
}

void ChartFrameView::SetContentPosition(double x, double y) { MoveObjectKeepingSize(x, y); }

float ChartFrameView::ChartAutomaticTitleTop(const TessaryChartBase* chart) const {
    if (!chart || !chart->m_partLook.fromPart) return 0;
    return 0.05f * GetRectInner().size.height;
}

const TessaryRect* ChartFrameView::ChartPlacedPlotRect(const TessaryChartBase* chart) {
    const TessaryChartLayout* plot = chart ? chart->m_pPlotArea.get() : nullptr;
    return plot && !RirizoReruzu::IsNull(plot->m_pArea.get()) ? plot->m_pArea.get() : nullptr;
}

bool ChartFrameView::ChartFollowsAutomaticLayout(const TessaryChartBase* chart) {
    if (!chart || !chart->m_partLook.fromPart || chart->m_b3D || ChartPlacedPlotRect(chart)) return false;
    const auto* bar = dynamic_cast<const TessaryBarChart*>(chart);
    const auto* line = dynamic_cast<const TessaryLineChart*>(chart);
    return bar || line || dynamic_cast<const TessaryScatterChart*>(chart) ||
           dynamic_cast<const TessaryBubbleChart*>(chart) || dynamic_cast<const TessaryStockChart*>(chart);
}

bool ChartFrameView::ChartPieFollowsAutomaticLayout(const TessaryChartBase* chart) {
    if (!chart || !chart->m_partLook.fromPart || chart->m_b3D || ChartPlacedPlotRect(chart)) return false;
    if (!dynamic_cast<const TessaryPieChart*>(chart) || !chart->m_partLook.legendBelow) return false;
    const TessaryChartLayout* legend = chart->m_pLegendArea.get();
    return !legend || RirizoReruzu::IsNull(legend->m_pArea.get());
}

bool ChartFrameView::ChartCategoryLabelsAtZero(const TessaryChartBase* chart) {
    const int32_t axisType = AxisTypeFromChartType(chart);
    return ChartFollowsAutomaticLayout(chart) && (axisType == 1 || axisType == 4) && GetMinYValueShownInGrid(chart) < 0;
}

float ChartFrameView::ChartValueLabelGap() const { return 0.25f * GetXAxisLabelHeight(nullptr); }

float ChartFrameView::ChartLabelCentringDrop() const {
    const text::TextFont* font = chartLabelFont();
    return font ? (font->lineHeight() - font->ascender() - font->descender()) / 2 : 0;
}

ChartFrameView::ChartRoom ChartFrameView::GetAutomaticRoom(graphics::Context* context, TessaryChartBase* chart) {
    ChartRoom room;
    const Rect inner = GetRectInner();
    room.x = inner.origin.x, room.y = inner.origin.y, room.w = inner.size.width, room.h = inner.size.height;
    room.mx = 0.02f * room.w, room.my = 0.02f * room.h;
    // The axes' titles keep their lines inside the margins: the side one at the left, the one
    // along the plot at the bottom.
    const Size titles = ChartAxisTitleRoom(chart);
    room.x += titles.width;
    room.w = std::max(0.0f, room.w - titles.width);
    room.h = std::max(0.0f, room.h - titles.height);
    room.top = room.y + room.my;
    if (chart->m_psTitle && !RirizoReruzu::IsNull(chart->m_psTitle.get()))
        room.top = room.y + ChartAutomaticTitleTop(chart) + GetTitleSize(context, inner, chart).height + room.my;
    room.right = room.x + room.w - room.mx;
    if (chart->m_bShowLegend && ChartHasLegendBelow(chart)) room.h -= GetLegendSize(context, chart).height + room.my;
    else if (chart->m_bShowLegend) room.right -= GetLegendSize(context, chart).width + 1.5f * room.mx;
    return room;
}

float ChartFrameView::GetAutomaticPlotLeft(graphics::Context* context, TessaryChartBase* chart, const ChartRoom& room,
                                           float top, float right, float bottom) {
    const float x = room.x, mx = room.mx;
    const Rect rough{{x + mx, top}, {std::max(right - x - mx, 0.0f), std::max(bottom - top, 0.0f)}};
    const float labels = GetYAxisTextSize(context, rough, chart).width;
    // On whole pixels, as the other program sets its plot: the grid's lines and the bars' outer
    // edges then fall where its do, and bars of one width do not differ by their place.
    return std::round(x + mx + labels + ChartValueLabelGap());
}

Rect ChartFrameView::GetAutomaticPlotArea(graphics::Context* context, TessaryChartBase* chart) {
    const ChartRoom room = GetAutomaticRoom(context, chart);
    const float y = room.y, h = room.h, my = room.my;
    const float line = GetXAxisLabelHeight(chart);
    // The value labels stand beside the plot's ends, half a line past them, the top one a margin
    // under the title; the category labels a gap and a line below the plot (the gap half in the
    // margin, as the other program sets them), or, where the values go below zero, under the zero
    // line inside the plot, which then reaches down to the lowest value label's half line.
    float top = room.top + line / 2;
    const float bottom =
        ChartCategoryLabelsAtZero(chart) ? y + h - my - line / 2 : y + h - my - line - ChartValueLabelGap() / 2;
    float right = room.right;
    // A horizontal bar chart's value labels stand centred under their grid lines: the plot keeps
    // half the last one and half a gap inside the margin. No value label stands over its top, which
    // then reaches a third of a line higher.
    const bool horizontal = AxisTypeFromChartType(chart) == 2;
    if (horizontal) {
        const int32_t last = chart->m_b100Percent ? 100 : GetMaxYValueShownInGrid(chart);
        right -=
            SizeOfChartText(ChartAxisLabelText(last, chart->m_b100Percent).get()).width / 2 + ChartValueLabelGap() / 2;
        top -= line / 3;
    }
    // An area chart's categories stand on its edges: the plot keeps half the last one's label
    // inside the margin.
    if (AxisTypeFromChartType(chart) == 4) {
        const TessaryDataSeries* first = chart->m_pSeries.empty() ? nullptr : chart->m_pSeries[0].get();
        const size_t count = RirizoReruzu::IsNull(first) ? 0 : first->m_pData.size();
        const TessaryDataValue* last = count ? first->m_pData[count - 1].get() : nullptr;
        if (!RirizoReruzu::IsNull(last) && !RirizoReruzu::IsNull(last->m_pCategory))
            right -= SizeOfChartText(last->m_pCategory->GetLabel()).width / 2;
    }
    const float left = GetAutomaticPlotLeft(context, chart, room, top, right, bottom);
    const float plotTop = std::round(top), plotRight = std::round(right), plotBottom = std::round(bottom);
    return {{left, plotTop}, {std::max(plotRight - left, 0.0f), std::max(plotBottom - plotTop, 0.0f)}};
}

Rect ChartFrameView::GetObliqueSceneArea(graphics::Context* context, TessaryChartBase* chart) {
    const ChartRoom room = GetAutomaticRoom(context, chart);
    const float line = GetXAxisLabelHeight(chart);
    const float top = room.top;
    const float bottom = room.y + room.h - room.my - line - ChartValueLabelGap() / 2;
    float right = room.right;
    const float left = GetAutomaticPlotLeft(context, chart, room, top, right, bottom);
    // The depth axis's last label stands right of the floor's back half row: the scene leaves it
    // its width and a gap beyond the room's edge less that half row.
    const size_t rows = std::max<size_t>(chart->m_pSeries.size(), 1);
    const float depthX = ObliqueViewFor(chart, {{0, 0}, {1e6f, bottom - top}}).depthX;
    m_obliqueDepthLabels = MeasureObliqueDepthLabels(chart);
    right -= std::max(m_obliqueDepthLabels.width + ChartValueLabelGap() - depthX / 2 / float(rows), 0.0f);
    const float sceneTop = std::round(top + 0.15f * line), sceneRight = std::round(right),
                sceneBottom = std::round(bottom);
    return {{left, sceneTop}, {std::max(sceneRight - left, 0.0f), std::max(sceneBottom - sceneTop, 0.0f)}};
}

Rect ChartFrameView::GetChartArea(graphics::Context* context, TessaryChartBase* chart) {
    if (ChartFollowsAutomaticLayout(chart)) return GetAutomaticPlotArea(context, chart);
    if (ChartHasObliqueView(chart)) return GetObliqueSceneArea(context, chart);
    const float s = scaleFactor();
    const Rect inner = GetRectInner();
    const float x = inner.origin.x, y = inner.origin.y, w = inner.size.width, h = inner.size.height;
    const Size legend = GetLegendSize(context, chart);
    // A compact legend keeps the margins of the other program's layout: 2% of the width at the
    // frame's edge and 5% before an area's, pie's or radar's plot.
    const float legendRoom =
        ChartHasCompactLegend(chart) && legend.width > 0 ? legend.width + 0.07f * w : legend.width + 20;
    float fx = 0, fw = 1 - legendRoom / w, fy, fh;
    if (chart->m_b3D) {
        fy = -0.065f;
        fh = 1.0f;
    } else {
        fy = -0.04f;
        fh = 0.97f;
    }
    const TessaryRect* plotRect = ChartPlacedPlotRect(chart);
    if (plotRect) {
        fx = float(plotRect->GetX());
        fw = float(plotRect->GetWidth());
        fh = float(plotRect->GetHeight());
        fy = float(plotRect->GetY() - (chart->m_b3D ? 0.02 : 0.01));
    }
    const float X = x + w * fx, Y = y + h * fy, W = w * fw, H = h * fh;
    float yw = 0, xh = 0;
    const bool hasAxes = dynamic_cast<TessaryBarChart*>(chart) || dynamic_cast<TessaryLineChart*>(chart) ||
                         dynamic_cast<TessaryBubbleChart*>(chart) || dynamic_cast<TessaryScatterChart*>(chart) ||
                         dynamic_cast<TessaryStockChart*>(chart) || dynamic_cast<TessarySurfaceChart*>(chart);
    if (hasAxes) {
        const float lh = GetXAxisLabelHeight(chart);
        yw = GetYAxisTextSize(context, {{X, Y}, {W, H - lh}}, chart).width;
        xh = GetXAxisTextSize(context, {{X + yw + 5 * s, Y}, {W - yw - 5 * s, H - lh}}, chart).height;
    }
    // The value labels of the category charts stand a margin of the width left of the axis.
    const int32_t axisType = AxisTypeFromChartType(chart);
    if (hasAxes && (axisType == 1 || axisType == 4)) yw += (chart->m_b3D ? 0.02f : 0.007f) * W;
    const float X1 = X + yw + 5 * s, Y1 = Y + xh + 5 * s, W1 = W - yw - 5 * s, H1 = H - xh - 5 * s;
    float slot = 0;
    if (axisType & 1) {
        slot = W1 / float(GetCategoriesCount(chart));
    } else if (axisType & 4) {
        // An area chart's labels stand on the category lines, one fewer gap than categories.
        slot = W1 / float(std::max(GetCategoriesCount(chart) - 1, 1));
    } else if (axisType & 8) {
        const int32_t increment = GetValueIncrementFromMaxValue(1.0f);
        const int32_t n = increment != 0 ? 1 / increment + 1 : 1;
        slot = W1 / float(n);
    }
    slot *= chart->m_b3D ? 0.85f : 1.0f;
    const float lw = GetMaximumSizeOfCategoryLabels(chart, false).width;
    float top = Y1, height = H1;
    if (!plotRect) {
        const bool fits = lw <= slot || !(axisType & (1 | 4));
        // Slanting labels want room; a plot with axes keeps its bottom, above its labels.
        if (!fits) {
            const float lowered = chart->m_b3D ? 22.0f : 30.0f;
            if (hasAxes) height -= lowered - top;
            top = lowered;
        }
        // The title keeps its own room above the plot: the plot starts below it and keeps its
        // bottom.
        if (chart->m_psTitle && !RirizoReruzu::IsNull(chart->m_psTitle.get())) {
            const float below = y + ChartAutomaticTitleTop(chart) + GetTitleSize(context, inner, chart).height + 5 * s;
            if (top < below) {
                height -= below - top;
                top = below;
            }
        }
    }
    return {{X1, top}, {W1, std::max(height, 0.0f)}};
}

Ref<text::TextFont> ChartFrameView::ChartAxisTitleFont(const TessaryChartBase* chart) const {
    const TessaryChartBase::PartLook& look = chart->m_partLook;
    // The labels' 18 units stand for 10 points.
    const double points = look.axisTitlePoints > 0 ? look.axisTitlePoints : 10;
    return ChartTextFont(look.textFace, look.axisTitleBold,
                         float(points) * DrawnTextUnitsPerPoint() * getTextScaleFactor());
}

namespace {

// Axis titles are drawn for the kinds that have axes.
bool chartHasAxisTitles(const TessaryChartBase* chart) {
    if (!chart || !chart->m_partLook.fromPart) return false;
    if (chart->m_partLook.acrossAxisTitle.empty() && chart->m_partLook.besideAxisTitle.empty()) return false;
    return dynamic_cast<const TessaryBarChart*>(chart) || dynamic_cast<const TessaryLineChart*>(chart) ||
           dynamic_cast<const TessaryScatterChart*>(chart) || dynamic_cast<const TessaryBubbleChart*>(chart) ||
           dynamic_cast<const TessaryStockChart*>(chart) || dynamic_cast<const TessarySurfaceChart*>(chart);
}

}  // namespace

Size ChartFrameView::ChartAxisTitleRoom(const TessaryChartBase* chart) const {
    if (!chartHasAxisTitles(chart)) return {0, 0};
    const Ref<text::TextFont> font = ChartAxisTitleFont(chart);
    if (!font) return {0, 0};
    const TessaryChartBase::PartLook& look = chart->m_partLook;
    const Rect inner = GetRectInner();
    Size room{0, 0};
    if (!look.besideAxisTitle.empty())
        room.width = look.besideAxisTitleTurn == 0 ? text::SizeWithFont(look.besideAxisTitle, font.get()).width
                                                   : font->lineHeight();
    if (!look.acrossAxisTitle.empty()) room.height = font->lineHeight();
    // A gap of a margin between a title and what it names.
    if (room.width > 0) room.width += 0.02f * inner.size.width;
    if (room.height > 0) room.height += 0.02f * inner.size.height;
    return room;
}

void ChartFrameView::drawAxisTitles(graphics::Context* context, const Rect& inner, TessaryChartBase* chart) {
    if (!context || !chartHasAxisTitles(chart)) return;
    const Ref<text::TextFont> font = ChartAxisTitleFont(chart);
    if (!font) return;
    const TessaryChartBase::PartLook& look = chart->m_partLook;
    const Rect plot = GetChartArea(context, chart);
    const float mx = 0.02f * inner.size.width, my = 0.02f * inner.size.height;
    const float line = font->lineHeight();
    context->saveGState();
    context->setFillColor(graphics::Color::rgb(0, 0, 0, 1));
    if (!look.acrossAxisTitle.empty()) {
        const float width = text::SizeWithFont(look.acrossAxisTitle, font.get()).width;
        const float middle = plot.origin.x + plot.size.width / 2;
        const float left = std::clamp(middle - width / 2, float(inner.origin.x),
                                      std::max(float(inner.origin.x), float(RectGetMaxX(inner)) - width));
        // A legend below the plot keeps the bottom line: the title stands over it.
        const float legend =
            chart->m_bShowLegend && ChartHasLegendBelow(chart) ? GetLegendSize(context, chart).height + my : 0;
        text::DrawStringAtPoint(context, look.acrossAxisTitle, font.get(),
                                {left, float(RectGetMaxY(inner)) - my - line - legend});
    }
    if (!look.besideAxisTitle.empty()) {
        const float width = text::SizeWithFont(look.besideAxisTitle, font.get()).width;
        const float middle = plot.origin.y + plot.size.height / 2;
        const float x = float(inner.origin.x) + mx;
        if (look.besideAxisTitleTurn == 0) {
            text::DrawStringAtPoint(context, look.besideAxisTitle, font.get(), {x, middle - line / 2});
        } else {
            // Turned about the middle of its line: upwards, its top towards the left edge, or
            // downwards, its top towards the plot.
            context->saveGState();
            context->translateCTM(x + line / 2, middle);
            constexpr double kQuarterTurn = 1.5707963267948966;
            context->rotateCTM(look.besideAxisTitleTurn > 0 ? -kQuarterTurn : kQuarterTurn);
            text::DrawStringAtPoint(context, look.besideAxisTitle, font.get(), {-width / 2, -line / 2});
            context->restoreGState();
        }
    }
    context->restoreGState();
}

}  // namespace tsr
