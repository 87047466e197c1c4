// The legend and the title, laid out in the view's inner rectangle after the plot is drawn. The
// legend's size is also asked by the chart-area layout, which keeps its width free at the right.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "app/drawing/ChartFrameView.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/foundation/StringTable.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextFont.h"

namespace tsr {

namespace {

using RirizoReruzu::IsNull;

// The value bands of a surface chart's legend, red, green and blue.
// clang-format off
constexpr float kSurfaceLegendBands[5][3] = {
    {0.34f, 0.55f, 0.78f}, {0.83f, 0.40f, 0.39f}, {0.66f, 0.78f, 0.43f}, {0.56f, 0.44f, 0.68f}, {0.96f, 0.60f, 0.29f},
};
// clang-format on

// The stock legend's texts, measured whatever the chart's series are called.
constexpr const char16_t* kStockLegendKeys[5] = {u"Volume", u"Open", u"High", u"Low", u"Close"};

std::u16string_view legendLabelView(const String* label) {
    return IsNull(label) ? std::u16string_view() : label->view();
}

// The value band i of five of a surface chart's legend, "lo - hi".
std::string surfaceBandText(float low, float high, int i) {
    const float lo = low + (float(i) / 5) * (high - 1 - low);
    const float hi = low + (float(i + 1) / 5) * (high - 1 - low);
    char text[64];
    std::snprintf(text, sizeof text, "%g - %g", double(lo), double(hi));
    return text;
}

bool hasChartTitle(const TessaryChartBase* chart) { return !IsNull(chart) && !IsNull(chart->m_psTitle.get()); }

Ref<text::TextFont> chartTitleFont(const ChartFrameView& view, const TessaryChartBase* chart) {
    const TessaryChartBase::PartLook& look = chart->m_partLook;
    const float unitsPerPoint = view.DrawnTextUnitsPerPoint() * view.getTextScaleFactor();
    // A title whose run gives no size is a fifth larger than the chart's text, where the part
    // gives that (LibreOffice's 21.6 points over text of 18), else 18 points, in its own face and
    // weight, as LibreOffice sets it.
    if (look.fromPart && !(look.titlePoints > 0)) {
        const double points = look.textPoints > 0 ? look.textPoints * 1.2 : 18;
        return ChartFrameView::ChartTextFont(look.titleFace, look.titleBold, float(points) * unitsPerPoint);
    }
    if (!look.fromPart)
        return text::TextFont::fontWithName(ChartFrameView::GetChartFontFace(), 28 * view.getTextScaleFactor());
    // The labels' 18 units stand for 10 points: the title takes the size and face its run gives.
    return ChartFrameView::ChartTextFont(look.titleFace, look.titleBold, float(look.titlePoints) * unitsPerPoint);
}


struct CompactLegendMetrics {
    float line = 0;  // a text line
    float pitch = 0;  // from one row to the next
    float key = 0;  // the square key's side
    float keyWidth = 0;  // the room of a key: wider where series are lines
    float gap = 0;  // between the key and the text
};

// Whether legend row k of the chart shows a line (with a marker on it) for its key, as a flat line
// chart's, a radar's drawn as lines and a scatter chart's series with lines are keyed.
bool chartLegendRowIsLine(const TessaryChartBase* chart, size_t k) {
    if (dynamic_cast<const TessaryStockChart*>(chart)) return true;
    if (const auto* line = dynamic_cast<const TessaryLineChart*>(chart)) return !line->m_bArea && !chart->m_b3D;
    if (const auto* radar = dynamic_cast<const TessaryRadarChart*>(chart)) return !radar->m_bFilled;
    const auto* scatter = dynamic_cast<const TessaryScatterChart*>(chart);
    if (!scatter || !scatter->m_bLine || k >= chart->m_pSeries.size()) return false;
    const TessaryDataSeries* series = chart->m_pSeries[k].get();
    return IsNull(series) || series->m_bLine;
}

bool chartLegendRowHasMarker(const TessaryChartBase* chart) {
    if (const auto* line = dynamic_cast<const TessaryLineChart*>(chart)) return line->m_bMarked;
    if (const auto* radar = dynamic_cast<const TessaryRadarChart*>(chart)) return radar->m_bMarked && !radar->m_bFilled;
    // A scatter chart's markers are drawn or not as its first series gives them.
    if (!dynamic_cast<const TessaryScatterChart*>(chart)) return false;
    return chart->m_pSeries.empty() || IsNull(chart->m_pSeries[0].get()) || chart->m_pSeries[0]->m_bMarkers;
}

CompactLegendMetrics compactLegendMetrics(const ChartFrameView& view, const TessaryChartBase* chart, size_t rows) {
    const float line = view.SizeOfChartText(u"PM").height;
    bool lines = false;
    for (size_t k = 0; k < rows && !lines; ++k) lines = chartLegendRowIsLine(chart, k);
    return {line, 1.2f * line, 0.45f * line, (lines ? 1.9f : 0.45f) * line, 0.3f * line};
}

// A legend below the plot in rows of columns, as the other program sets one: as many columns as
// entries of the widest one's width fit across the frame, then the rows that takes, filled a row
// at a time and balanced (eight entries that fit seven to a row stand in two rows of four). Each
// column is as wide as its widest entry; entries are a little over half a line apart, rows a
// little over a line.
struct BelowLegendGrid {
    size_t columns = 0, rows = 0;
    std::vector<float> columnWidths;  // key, gap and text of the column's widest entry
    float spacing = 0;  // from an entry's text to the next column's key
    float rowPitch = 0;
    float width = 0, height = 0;
};

BelowLegendGrid belowLegendGrid(const ChartFrameView& view, const std::vector<Ref<LegendMarker>>& markers,
                                const CompactLegendMetrics& m, float across) {
    BelowLegendGrid grid;
    const size_t n = markers.size();
    if (n == 0) return grid;
    grid.spacing = 0.555f * m.line;
    grid.rowPitch = 1.075f * m.line;
    std::vector<float> entries(n);
    float widest = 0;
    for (size_t k = 0; k < n; ++k) {
        entries[k] = m.keyWidth + m.gap + view.SizeOfChartText(legendLabelView(markers[k]->m_psLabel)).width;
        widest = std::max(widest, entries[k]);
    }
    const float fit = std::floor((across + grid.spacing) / (widest + grid.spacing));
    grid.columns = std::clamp<size_t>(fit > 0 ? size_t(fit) : 1, 1, n);
    grid.rows = (n + grid.columns - 1) / grid.columns;
    grid.columns = (n + grid.rows - 1) / grid.rows;
    grid.columnWidths.assign(grid.columns, 0);
    for (size_t k = 0; k < n; ++k)
        grid.columnWidths[k % grid.columns] = std::max(grid.columnWidths[k % grid.columns], entries[k]);
    for (const float column : grid.columnWidths) grid.width += column;
    grid.width += float(grid.columns - 1) * grid.spacing;
    grid.height = m.pitch + float(grid.rows - 1) * grid.rowPitch;
    return grid;
}

}  // namespace

bool ChartFrameView::ChartHasCompactLegend(const TessaryChartBase* chart) {
    return !IsNull(chart) && chart->m_partLook.fromPart && !dynamic_cast<const TessarySurfaceChart*>(chart);
}

bool ChartFrameView::ChartHasLegendBelow(const TessaryChartBase* chart) {
    if (!ChartHasCompactLegend(chart) || !chart->m_partLook.legendBelow) return false;
    if (!ChartFollowsAutomaticLayout(chart) && !ChartPieFollowsAutomaticLayout(chart)) return false;
    const TessaryChartLayout* layout = chart->m_pLegendArea.get();
    return !layout || IsNull(layout->m_pArea.get());
}

int32_t ChartFrameView::GetLegendTypeFromChart(const TessaryChartBase* chart) {
    if (dynamic_cast<const TessaryPieChart*>(chart)) return 0;
    if (dynamic_cast<const TessaryLineChart*>(chart) || dynamic_cast<const TessaryBarChart*>(chart) ||
        dynamic_cast<const TessaryRadarChart*>(chart) || dynamic_cast<const TessarySurfaceChart*>(chart))
        return 1;
    if (dynamic_cast<const TessaryStockChart*>(chart)) return 3;
    return 2;
}

std::vector<Ref<LegendMarker>> ChartFrameView::GetLegendLabelsAndColor(const TessaryChartBase* chart) {
    std::vector<Ref<LegendMarker>> markers;
    if (IsNull(chart)) return markers;
    const auto add = [&markers](String* label, uint32_t color) {
        Ref<LegendMarker> marker = make<LegendMarker>();
        marker->initWithLabel(label, color);
        markers.push_back(std::move(marker));
    };
    const std::vector<Ref<TessaryDataSeries>>& series = chart->m_pSeries;
    switch (GetLegendTypeFromChart(chart)) {
        case 0:
            if (series.empty() || IsNull(series[0].get())) break;
            for (const Ref<TessaryDataValue>& value : series[0]->m_pData)
                if (!IsNull(value.get()) && !IsNull(value->m_pCategory))
                    add(value->m_pCategory->GetLabel(), value->m_pCategory->m_color_);
            break;
        case 1: {
            for (const Ref<TessaryDataSeries>& entry : series)
                if (!IsNull(entry.get())) add(entry->GetLabel(), entry->m_color_);
            // Stacked columns, lines and areas and horizontal bars list their series top down as
            // they are drawn, the last series first, as the other programs show them.
            const auto* bar = dynamic_cast<const TessaryBarChart*>(chart);
            const bool stacked = chart->m_bStacked || chart->m_b100Percent;
            if ((bar && (!bar->m_bVertical || stacked)) || (dynamic_cast<const TessaryLineChart*>(chart) && stacked))
                std::reverse(markers.begin(), markers.end());
            break;
        }
        case 3:
            // Stock series are drawn in black: so are their marks. Of a part's stock chart only the
            // closing series has marks of its own (the others are the ends of the high-low lines
            // and of the boxes): its legend names that series alone, as the other program's does.
            if (chart->m_partLook.fromPart) {
                if (!series.empty() && !IsNull(series.back().get())) add(series.back()->GetLabel(), 0x000000FF);
                break;
            }
            for (const Ref<TessaryDataSeries>& entry : series)
                if (!IsNull(entry.get())) add(entry->GetLabel(), 0x000000FF);
            break;
        default: {
            // A scatter chart's last series has no entry: series k is drawn in series k - 1's colour.
            size_t count = series.size();
            if (dynamic_cast<const TessaryBubbleChart*>(chart)) count = count < 3 ? std::min<size_t>(count, 1) : count;
            else count = count > 0 ? count - 1 : 0;
            for (size_t s = 0; s < count; ++s)
                if (!IsNull(series[s].get())) add(series[s]->GetLabel(), series[s]->m_color_);
            break;
        }
    }
    return markers;
}

Size ChartFrameView::GetLegendSize(graphics::Context* /*context*/, TessaryChartBase* chart) {
    if (IsNull(chart) || !chart->m_bShowLegend) return {0, 0};
    const float s = scaleFactor();
    float width = 40 * s, height = 0;
    const auto row = [&](std::u16string_view text, float extra) {
        const Size size = SizeOfChartText(text);
        width = std::max(width, size.width + extra);
        height += std::max(size.height, 30 * s);
    };
    if (ChartHasCompactLegend(chart)) {
        const std::vector<Ref<LegendMarker>> markers = GetLegendLabelsAndColor(chart);
        const CompactLegendMetrics m = compactLegendMetrics(*this, chart, markers.size());
        if (ChartHasLegendBelow(chart)) {
            const BelowLegendGrid grid = belowLegendGrid(*this, markers, m, 0.96f * GetRectInner().size.width);
            return {grid.width, grid.height};
        }
        float text = 0;
        for (const Ref<LegendMarker>& marker : markers)
            text = std::max(text, SizeOfChartText(legendLabelView(marker->m_psLabel)).width);
        return {m.keyWidth + m.gap + text, float(markers.size()) * m.pitch};
    }
    const int32_t type = GetLegendTypeFromChart(chart);
    const std::vector<Ref<TessaryDataSeries>>& series = chart->m_pSeries;
    if (type == 3) {
        for (int k = 0; k < 5; ++k)
            row(stringtable::Lookup(kStockLegendKeys[k]).value_or(std::u16string_view()), k < 2 ? 40 * s : 30 * s);
        return {width, height};
    }
    if (series.empty()) return {40 * s, 0};
    if (dynamic_cast<const TessarySurfaceChart*>(chart)) {
        // The legend draws its value bands, not its series: it is as wide as the widest band.
        const float low = float(GetMinYValueShownInGrid(chart)), high = float(GetMaxYValueShownInGrid(chart));
        for (int i = 0; i < 5; ++i)
            width = std::max(
                width, SizeOfChartText(String::createFromUTF8(surfaceBandText(low, high, i))->view()).width + 40 * s);
    }
    if (type == 1) {
        for (const Ref<TessaryDataSeries>& entry : series)
            row(IsNull(entry.get()) ? std::u16string_view() : legendLabelView(entry->GetLabel()), 40 * s);
    } else if (type == 2) {
        // A row for every entry drawn, each measured, so that none is cut at the frame's edge.
        for (const Ref<LegendMarker>& marker : GetLegendLabelsAndColor(chart))
            row(legendLabelView(marker->m_psLabel), 40 * s);
    } else if (!IsNull(series[0].get())) {
        for (const Ref<TessaryDataValue>& value : series[0]->m_pData)
            if (!IsNull(value.get()) && !IsNull(value->m_pCategory))
                row(legendLabelView(value->m_pCategory->GetLabel()), 40 * s);
    }
    return {width, height};
}

void ChartFrameView::drawLegend(graphics::Context* context, const Rect& rect, TessaryChartBase* chart) {
    if (!context || IsNull(chart)) return;
    const float s = scaleFactor();
    const std::vector<Ref<LegendMarker>> markers = GetLegendLabelsAndColor(chart);
    const Size legend = GetLegendSize(context, chart);
    const bool surface = dynamic_cast<const TessarySurfaceChart*>(chart) != nullptr;
    const float height = surface ? 150 * s : legend.height;
    float fx = 1 - (legend.width + 10) / rect.size.width;
    float fy = (1 - height / rect.size.height) / 2;
    const TessaryChartLayout* layout = chart->m_pLegendArea.get();
    if (layout && !IsNull(layout->m_pArea.get())) {
        // The layout moves the legend; its extent is not used.
        fx = float(layout->m_pArea->GetX());
        fy = float(layout->m_pArea->GetY());
    }
    text::TextFont* font = chartLabelFont();
    if (ChartHasCompactLegend(chart)) {
        // At the right, a margin of 2% of the width from the frame's edge, centred down it; a
        // layout moves it.
        const CompactLegendMetrics m = compactLegendMetrics(*this, chart, markers.size());
        float left = rect.origin.x + rect.size.width * 0.98f - legend.width;
        float top = rect.origin.y + (rect.size.height - legend.height) / 2;
        if (layout && !IsNull(layout->m_pArea.get())) {
            left = rect.origin.x + rect.size.width * fx;
            top = rect.origin.y + rect.size.height * fy;
        }
        // Below the plot: its rows of columns centred across the frame, a margin of 2% of the
        // height from its bottom, less a quarter line and a bit, where the other program's keys
        // and text stand (2.7 points lower in a pie's legend of 9-point text, 6.7 in a slide's bar
        // chart legend of 18).
        const bool below = ChartHasLegendBelow(chart);
        BelowLegendGrid grid;
        if (below) {
            grid = belowLegendGrid(*this, markers, m, 0.96f * GetRectInner().size.width);
            left = rect.origin.x + (rect.size.width - legend.width) / 2;
            top = rect.origin.y + rect.size.height * 0.98f - legend.height + 0.28f * m.line;
        }
        const float firstLeft = left;
        // A stock chart's marks are hairlines, as its lines are drawn.
        const bool stock = dynamic_cast<const TessaryStockChart*>(chart) != nullptr;
        for (size_t k = 0; k < markers.size(); ++k) {
            if (below && k % grid.columns == 0) left = firstLeft;
            const float y = below ? top + float(k / grid.columns) * grid.rowPitch : top + float(k) * m.pitch;
            const graphics::Color colour = CGColorFromRGBA(markers[k]->m_color);
            context->saveGState();
            if (chartLegendRowIsLine(chart, k)) {
                const float middle = y + m.pitch / 2;
                context->setStrokeColor(colour);
                context->setLineWidth(stock ? 1.0f : ChartSeriesLineWidth(chart, k, 2.5f * s));
                context->beginPath();
                context->moveToPoint(left, middle);
                context->addLineToPoint(left + m.keyWidth, middle);
                context->strokePath();
                static constexpr float kLegendMarkerLocations[2] = {0, 1};
                if (chartLegendRowHasMarker(chart))
                    DrawDiamondMarker(context, kLegendMarkerLocations, colour, left + m.keyWidth / 2, middle,
                                      ChartMarkerHalfDiagonal(chart, k));
            } else {
                context->setFillColor(colour);
                context->fillRect({{left + (m.keyWidth - m.key) / 2, y + (m.pitch - m.key) / 2}, {m.key, m.key}});
            }
            context->restoreGState();
            const std::u16string_view text = legendLabelView(markers[k]->m_psLabel);
            if (font && !text.empty()) {
                const Size size = text::SizeWithFont(text, font);
                text::DrawStringInRect(context, text, font,
                                       {{left + m.keyWidth + m.gap, y + (m.pitch - size.height) / 2}, size},
                                       text::LineBreakMode::WordWrap, text::TextAlignment::Left);
            }
            if (below) left += grid.columnWidths[k % grid.columns] + grid.spacing;
        }
        return;
    }
    const float x0 = rect.origin.x + rect.size.width * fx + 10;
    const float y0 = rect.origin.y + rect.size.height * fy + 5;
    const auto label = [&](std::u16string_view text, float y) {
        if (!font) return;
        const Size size = text::SizeWithFont(text, font);
        text::DrawStringInRect(context, text, font, {{x0 + 30 * s, y}, size}, text::LineBreakMode::WordWrap,
                               text::TextAlignment::Left);
    };
    if (surface) {
        const float low = float(GetMinYValueShownInGrid(chart)), high = float(GetMaxYValueShownInGrid(chart));
        for (int i = 0; i < 5; ++i) {
            const float* band = kSurfaceLegendBands[i];
            const float y = y0 + float(i) * 30 * s;
            drawMarker(context, x0, y, 1, RGBAFromCGColor(graphics::Color::rgb(band[0], band[1], band[2], 1)));
            label(String::createFromUTF8(surfaceBandText(low, high, i))->view(), y);
        }
        return;
    }
    const bool stock = GetLegendTypeFromChart(chart) == 3;
    for (size_t k = 0; k < markers.size(); ++k) {
        const float y = y0 + float(k) * 30 * s;
        if (stock) {
            // A stock series is a mark on its category's line: a short line of its own.
            context->saveGState();
            SetStrokeColorRGBA(context, markers[k]->m_color);
            context->setLineWidth(1.5f * s);
            context->beginPath();
            context->moveToPoint(x0, y + 7.5f * s);
            context->addLineToPoint(x0 + 20 * s, y + 7.5f * s);
            context->strokePath();
            context->restoreGState();
        } else {
            drawMarker(context, x0, y, 1, markers[k]->m_color);
        }
        if (markers[k]->m_psLabel) label(legendLabelView(markers[k]->m_psLabel), y);
    }
}

Size ChartFrameView::GetTitleSize(graphics::Context* /*context*/, const Rect& rect, TessaryChartBase* chart) {
    if (!hasChartTitle(chart)) return {10, 10};
    const Ref<text::TextFont> font = chartTitleFont(*this, chart);
    if (!font) return {0, 0};
    Size size = text::SizeWithFontConstrainedToWidth(chart->m_psTitle->view(), font.get(), rect.size.width,
                                                     text::LineBreakMode::CharacterWrap);
    size.width = std::min(size.width, rect.size.width);
    size.height = std::min(size.height, rect.size.height);
    return size;
}

void ChartFrameView::drawTitle(graphics::Context* context, const Rect& rect, TessaryChartBase* chart) {
    if (!context || !hasChartTitle(chart)) return;
    const Size title = GetTitleSize(context, rect, chart);
    float fw = title.width / rect.size.width, fh = title.height / rect.size.height;
    float fx = (1 - fw) / 2, fy = ChartAutomaticTitleTop(chart) / rect.size.height;
    const TessaryChartLayout* layout = chart->m_pTitleArea.get();
    if (layout && !IsNull(layout->m_pArea.get())) {
        fx = float(layout->m_pArea->GetX());
        fy = float(layout->m_pArea->GetY());
        fw = float(layout->m_pArea->GetWidth());
        fh = float(layout->m_pArea->GetHeight());
    }
    const Ref<text::TextFont> font = chartTitleFont(*this, chart);
    if (!font) return;
    context->setFillColor(graphics::Color::rgb(0, 0, 0, 1));
    Rect box{{rect.origin.x + rect.size.width * fx, rect.origin.y + rect.size.height * fy},
             {rect.size.width * fw, rect.size.height * fh}};
    // Without a layout the box is the measured title itself: the width taken back from its
    // fraction may come out a hair narrower and wrap the last word out of the box.
    if (!(layout && !IsNull(layout->m_pArea.get()))) box.size = title;
    text::DrawStringInRect(context, chart->m_psTitle->view(), font.get(), box, text::LineBreakMode::WordWrap,
                           text::TextAlignment::Center);
}

}  // namespace tsr
