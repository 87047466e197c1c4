#include "engine/ooxml/OpenXMLReaderWriter_Charts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLTag.h"
#include "engine/containers/ZipFile.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/foundation/ColorTransformHelper.h"
#include "engine/foundation/ReadProblem.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/ooxml/OpenXMLDocument.h"
#include "engine/ooxml/OpenXMLGrpXfrm.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLReaderWriter_ThemeColors.h"
#include "engine/ooxml/OpenXMLSetupShapeHelper.h"
#include "engine/ooxml/Relationships.h"
#include "engine/ooxml/charts/ChartElementParse.h"
#include "engine/ooxml/charts/DML_ChartAxes.h"
#include "engine/ooxml/charts/DML_ChartPlot.h"
#include "engine/ooxml/charts/DML_ChartRichText.h"
#include "engine/ooxml/charts/DML_ChartSeries.h"
#include "engine/ooxml/charts/DML_Charts.h"

namespace tsr::OpenXMLReaderWriter {

namespace {

// A number of a chart part: the C locale's form whatever the engine's, and only finite values.
bool chartFiniteNumberUnits(std::u16string_view units, double* value) {
    size_t begin = 0, end = units.size();
    const auto space = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    while (begin < end && space(units[begin])) ++begin;
    while (end > begin && space(units[end - 1])) --end;
    if (begin < end && units[begin] == u'+') ++begin;
    // A number is plain ASCII, and nearly always short enough for the buffer on the stack.
    char buffer[64];
    std::string longer;
    char* ascii = buffer;
    if (end - begin > sizeof buffer) {
        longer.resize(end - begin);
        ascii = longer.data();
    }
    for (size_t i = begin; i < end; ++i) {
        if (units[i] > 0x7F) return false;
        ascii[i - begin] = char(units[i]);
    }
    double parsed = 0;
    const char* last = ascii + (end - begin);
    const auto [stop, error] = std::from_chars(ascii, last, parsed);
    if (error != std::errc() || stop != last || !std::isfinite(parsed)) return false;
    *value = parsed;
    return true;
}

bool chartFiniteNumber(const String* text, double* value) {
    return text && chartFiniteNumberUnits(text->view(), value);
}

double chartLayoutNumber(const DML_21_2_Base* element, double fallback) {
    double value = fallback;
    if (element && chartFiniteNumber(element->m_psVal_.get(), &value)) return value;
    return fallback;
}

// The count a cache states, bounded by the cap; the cap alone when the cache states none.
uint32_t chartPointBound(const DML_21_2_cache_Base* cache) {
    if (!cache || !cache->m_pPtCount_) return kMaxChartPointIndex;
    return std::min(cache->m_pPtCount_->m_uiPointCount, kMaxChartPointIndex);
}

// One cached point's value: its text where the point was parsed into objects, else the tag the
// parse left it in (null for a point without a value).
struct ChartCachedValue {
    const String* text = nullptr;
    const XMLTag* tag = nullptr;

    bool Number(double* value) const {
        if (text || !tag) return chartFiniteNumber(text, value);
        const std::u16string_view units = tag->CTextView();
        // Read as OpenXMLTagText reads it: a text with a reference decoded first.
        if (!tag->CTextIsCData() && units.find(u'&') != std::u16string_view::npos)
            return chartFiniteNumber(OpenXMLTagText(tag).get(), value);
        return chartFiniteNumberUnits(units, value);
    }
    Ref<String> Label() const { return text || !tag ? Ref<String>(const_cast<String*>(text)) : OpenXMLTagText(tag); }
};

// Each point of a cache below its bound, with its index and value, from the cache's point objects
// or, where the parse left the points in the tree, from its tags.
template <class Point, class Visit>
void forEachCachedPoint(const DML_21_2_cache_Base* cache, Visit visit) {
    const uint32_t bound = chartPointBound(cache);
    if (cache->m_pPts_.empty()) {
        const XMLTag* tag = cache->m_pXMLTag;
        uint32_t index = 0;
        XMLTag* value = nullptr;
        for (uint32_t i = 0; tag && i < tag->GetSubTagCount(); ++i)
            if (ChartElementParse::PointOfTag(tag->GetSubTag(i), &index, &value) && index < bound)
                visit(index, ChartCachedValue{nullptr, value});
        return;
    }
    for (const Ref<DML_21_2_Base>& item : cache->m_pPts_) {
        const auto* point = static_cast<const Point*>(item.get());
        if (point->m_uiIdx >= bound) continue;
        if constexpr (std::is_same_v<Point, DML_21_2_pt_Numeric>) {
            if (point->m_pV_Numeric) visit(point->m_uiIdx, ChartCachedValue{point->m_pV_Numeric->m_psV.get(), nullptr});
        } else {
            visit(point->m_uiIdx,
                  ChartCachedValue{point->m_pV_Text ? point->m_pV_Text->m_psV.get() : nullptr, nullptr});
        }
    }
}

// Category labels from a reference's cache: texts as they stand, numbers in the engine's form. Scatter
// and bubble x values arrive this way too, so the drawing reads them from the labels.
void readChartLabelCaches(TessaryChartBase* chart, const DML_21_2_strRef* strRef, const DML_21_2_numRef* numRef,
                          TessaryDataSeries* xSeries) {
    if (const DML_21_2_strCache* strCache = strRef ? strRef->m_pStrCache.get() : nullptr) {
        forEachCachedPoint<DML_21_2_pt_String>(strCache, [&](uint32_t index, const ChartCachedValue& value) {
            if (TessaryDataCategory* category = chart->GetOrCreateDataCategory(index))
                category->m_psLabel_ = value.Label();
        });
        return;
    }
    const DML_21_2_numCache* numCache = numRef ? numRef->m_pNumCache.get() : nullptr;
    if (!numCache) return;
    forEachCachedPoint<DML_21_2_pt_Numeric>(numCache, [&](uint32_t index, const ChartCachedValue& cached) {
        double value = 0;
        if (!cached.Number(&value)) return;
        const Ref<MutableString> label = MutableString::create();
        RirizoReruzu::FormatDoubleString(label.get(), value);
        TessaryDataCategory* category = chart->GetOrCreateDataCategory(index);
        if (!category) return;
        category->m_psLabel_ = label;
        if (!xSeries) return;
        if (TessaryDataValue* dataValue = xSeries->GetOrCreateDataValue(index)) {
            dataValue->m_pCategory = category;
            dataValue->m_dXValue = dataValue->m_dYValue = value;
        }
    });
}

void readChartCategories(TessaryChartBase* chart, const DML_21_2_cat* cat) {
    if (cat) readChartLabelCaches(chart, cat->m_pStrRef.get(), cat->m_pNumRef.get(), nullptr);
}

void readChartValues(TessaryChartBase* chart, TessaryDataSeries* series, const DML_21_2_numRef* numRef) {
    const DML_21_2_numCache* numCache = numRef ? numRef->m_pNumCache.get() : nullptr;
    if (!numCache) return;
    forEachCachedPoint<DML_21_2_pt_Numeric>(numCache, [&](uint32_t index, const ChartCachedValue& cached) {
        double value = 0;
        if (!cached.Number(&value)) return;
        TessaryDataValue* dataValue = series->GetOrCreateDataValue(index);
        if (!dataValue) return;
        dataValue->m_pCategory = chart->GetOrCreateDataCategory(index);
        dataValue->m_dYValue = value;
    });
}

const DML_21_2_chart_Base* chartTypeSeriesOwner(const DML_21_2_Base* element) {
    return dynamic_cast<const DML_21_2_chart_Base*>(element);
}

void readChartExplicitSeriesColours(TessaryChartBase* chart, const DML_21_2_chart_Base* owner,
                                    OpenXMLSetupShapeHelper* hook);

// The chart and the chart-type element for the first known type in the plot area.
Ref<TessaryChartBase> chartForPlotArea(Object* owner, const DML_21_2_plotArea* plot, DML_21_2_Base** selected) {
    if (const DML_21_2_stockChart* stock = plot->m_pStockChart.get()) {
        *selected = const_cast<DML_21_2_stockChart*>(stock);
        return make<TessaryStockChart>(owner);
    }
    const DML_21_2_bar_chart_Base* bar = plot->m_pBarChart.get();
    if (!bar) bar = plot->m_pBar3DChart.get();
    if (bar) {
        const Ref<TessaryBarChart> chart = make<TessaryBarChart>(owner);
        chart->m_b3D = !plot->m_pBarChart;
        chart->m_bVertical = !(bar->m_pBarDir_ && bar->m_pBarDir_->m_bBar);
        if (const DML_21_2_grouping_Bar* grouping = bar->m_pGrouping_Bar_.get()) {
            chart->m_bClustered = grouping->m_bClustered;
            chart->m_bStacked = grouping->m_bStacked;
            chart->m_b100Percent = grouping->m_bPercentStacked;
        } else {
            chart->m_bClustered = true;  // the grouping a bar chart has when it states none
        }
        chart->m_bGroupBySeries = false;
        if (chart->m_b3D && plot->m_pBar3DChart->m_pShape) {
            // clang-format off
            static constexpr int32_t kBarTypeForShape[] = {/*box*/ 0, /*cone*/ 2, /*coneToMax*/ 2, /*cylinder*/ 1,
                                                           /*pyramid*/ 3, /*other*/ 3};
            // clang-format on
            const int32_t shape = plot->m_pBar3DChart->m_pShape->m_eShape;
            chart->m_eBarType = shape >= 0 && shape < 6 ? kBarTypeForShape[shape] : 3;
        }
        *selected = const_cast<DML_21_2_bar_chart_Base*>(bar);
        return chart;
    }
    const DML_21_2_line_chart_Base* line = plot->m_pLineChart.get();
    if (!line) line = plot->m_pLine3DChart.get();
    if (line) {
        const Ref<TessaryLineChart> chart = make<TessaryLineChart>(owner);
        chart->m_b3D = !plot->m_pLineChart;
        if (line->m_pGrouping_) {
            chart->m_bStacked = line->m_pGrouping_->m_bStacked;
            chart->m_b100Percent = line->m_pGrouping_->m_bPercentStacked;
        }
        if (const DML_21_2_lineChart* flat = plot->m_pLineChart.get()) {
            if (flat->m_pMarker_Show) chart->m_bMarked = flat->m_pMarker_Show->m_bMarker_Show;
            if (flat->m_pSmooth) chart->m_bSmoothLine = flat->m_pSmooth->m_bSmooth;
            // Writers smooth the series rather than the group (c:ser/c:smooth, on by default
            // where openpyxl writes it).
            const auto* firstSeries =
                flat->m_pSers.empty() ? nullptr : dynamic_cast<const DML_21_2_ser_Line*>(flat->m_pSers[0].get());
            if (firstSeries && firstSeries->m_pSmooth && firstSeries->m_pSmooth->m_bSmooth) chart->m_bSmoothLine = true;
        }
        *selected = const_cast<DML_21_2_line_chart_Base*>(line);
        return chart;
    }
    const DML_21_2_area_chart_Base* area = plot->m_pAreaChart.get();
    if (!area) area = plot->m_pArea3DChart.get();
    if (area) {
        const Ref<TessaryLineChart> chart = make<TessaryLineChart>(owner);
        chart->m_bArea = true;
        chart->m_b3D = !plot->m_pAreaChart;
        if (area->m_pGrouping__) {
            chart->m_bStacked = area->m_pGrouping__->m_bStacked;
            chart->m_b100Percent = area->m_pGrouping__->m_bPercentStacked;
        }
        *selected = const_cast<DML_21_2_area_chart_Base*>(area);
        return chart;
    }
    const DML_21_2_pie_chart_Base* pie = plot->m_pPieChart.get();
    if (!pie) pie = plot->m_pPie3DChart.get();
    if (!pie) pie = plot->m_pOfPieChart.get();
    if (!pie) pie = plot->m_pDoughnutChart.get();
    if (pie) {
        const Ref<TessaryPieChart> chart = make<TessaryPieChart>(owner);
        chart->m_b3D = pie == plot->m_pPie3DChart.get();
        if (pie == plot->m_pOfPieChart.get()) {
            chart->m_bCallout = true;
            chart->m_bCalloutIsBar = plot->m_pOfPieChart->m_pOfPieType && plot->m_pOfPieChart->m_pOfPieType->m_bBar;
        }
        chart->m_bDoughnut = pie == plot->m_pDoughnutChart.get();
        const auto* first =
            pie->m_pSers.empty() ? nullptr : dynamic_cast<const DML_21_2_ser_Pie*>(pie->m_pSers[0].get());
        chart->m_bExploded = first && first->m_pExplosion && first->m_pExplosion->m_uiExplosion > 0;
        *selected = const_cast<DML_21_2_pie_chart_Base*>(pie);
        return chart;
    }
    if (const DML_21_2_scatterChart* scatter = plot->m_pScatterChart.get()) {
        const Ref<TessaryScatterChart> chart = make<TessaryScatterChart>(owner);
        // A scatter chart without its style (openpyxl writes none) is read as lines, as another
        // program re-saving it writes it: drawn as none, it showed an empty plot.
        switch (scatter->m_pScatterStyle ? scatter->m_pScatterStyle->m_eScatterStyle : 1) {
            case 1: chart->m_bLine = true; break;  // line
            case 2: chart->m_bLine = chart->m_bMarked = true; break;  // lineMarker
            case 3: chart->m_bLine = false, chart->m_bMarked = true; break;  // marker
            case 4: chart->m_bLine = chart->m_bSmoothLine = true; break;  // smooth
            case 5: chart->m_bLine = chart->m_bSmoothLine = chart->m_bMarked = true; break;  // smoothMarker
            default: break;
        }
        // A writer may keep the style at lines with markers and smooth its series instead.
        const auto* first =
            scatter->m_pSers.empty() ? nullptr : dynamic_cast<const DML_21_2_ser_Scatter*>(scatter->m_pSers[0].get());
        if (chart->m_bLine && first && first->m_pSmooth && first->m_pSmooth->m_bSmooth) chart->m_bSmoothLine = true;
        *selected = const_cast<DML_21_2_scatterChart*>(scatter);
        return chart;
    }
    const DML_21_2_surface_chart_Base* surface = plot->m_pSurfaceChart.get();
    if (!surface) surface = plot->m_pSurface3DChart.get();
    if (surface) {
        const Ref<TessarySurfaceChart> chart = make<TessarySurfaceChart>(owner);
        chart->m_b3D = !plot->m_pSurfaceChart;
        chart->m_bWireframe = surface->m_pWireframe && surface->m_pWireframe->m_bWireframe;
        *selected = const_cast<DML_21_2_surface_chart_Base*>(surface);
        return chart;
    }
    if (const DML_21_2_radarChart* radar = plot->m_pRadarChart.get()) {
        const Ref<TessaryRadarChart> chart = make<TessaryRadarChart>(owner);
        const int32_t style = radar->m_pRadarStyle ? radar->m_pRadarStyle->m_eRadarStyle : 0;
        chart->m_bFilled = style == 1;
        chart->m_bMarked = style == 2;
        *selected = const_cast<DML_21_2_radarChart*>(radar);
        return chart;
    }
    if (const DML_21_2_bubbleChart* bubble = plot->m_pBubbleChart.get()) {
        const Ref<TessaryBubbleChart> chart = make<TessaryBubbleChart>(owner);
        chart->m_b3D = bubble->m_pBubble3D && bubble->m_pBubble3D->m_bBubble3D;
        *selected = const_cast<DML_21_2_bubbleChart*>(bubble);
        return chart;
    }
    return nullptr;
}

const DML_21_2_chart_* chartElementOf(const DML_21_2_chartSpace* chartSpace) {
    return chartSpace ? chartSpace->m_pChart_.get() : nullptr;
}

}  // namespace

void AddChartToContainer(XMLTag* frameTag, XMLTag* chartTag, Object* owner, DrawingObjectList* container,
                         OpenXMLGrpXfrm* frameTransform, OpenXMLSetupShapeHelper* hook) {
    if (!chartTag || !container || !hook) return;
    static const Ref<String> rPrefix = String::literal(u"r");
    static const Ref<String> idName = String::literal(u"id");
    OpenXMLDocument* document = hook->GetOpenXMLDocument();
    const Ref<Relationships> relationships = hook->GetRelationships();
    const Ref<String> id = chartTag->GetUnquotedAttributeValueEx(rPrefix.get(), idName.get());
    const String* target = relationships && id ? relationships->GetTargetForID(id.get()) : nullptr;
    if (!document || !target) return;
    const Ref<String> startPath = hook->GetContainerStartPath();
    const Ref<XMLDocument> part = ReadChartPart(document, startPath.get(), target);
    const Ref<TessaryChartBase> chart = ChartFromChartPart(owner, part ? part->GetRootTag() : nullptr, hook);
    if (!chart) return;
    chart->m_pXMLShapeTag = frameTag;
    if (frameTransform)
        chart->SetExtent_(frameTransform->GetLeft(), frameTransform->GetTop(), frameTransform->GetRight(),
                          frameTransform->GetBottom());
    container->push_back(chart);
}

uint64_t CountChartPartPoints(const uint8_t* bytes, size_t length) {
    // UTF-16 is read one unit at a time from its order: the markup is ASCII, so the other byte of
    // each unit is zero where it matters and a character past ASCII matches nothing.
    size_t first = 0, step = 1, count = length;
    if (length >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
        first = bytes[0] == 0xFF ? 2 : 3;
        step = 2;
        count = (length - 2) / 2;
    }
    const auto at = [&](size_t i) -> uint8_t {
        const size_t byte = first + i * step;
        if (step == 2 && bytes[byte ^ 1] != 0) return 0x80;
        return bytes[byte];
    };
    uint64_t points = 0;
    for (size_t i = 0; i + 1 < count; ++i) {
        if (at(i) != '<') continue;
        const uint8_t lead = at(i + 1);
        if (lead == '/' || lead == '!' || lead == '?') continue;
        // The name runs to white space, '/' or '>'; its local part follows the last colon.
        size_t local = i + 1, end = i + 1;
        for (; end < count; ++end) {
            const uint8_t c = at(end);
            if (c == ':') local = end + 1;
            else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '/' || c == '>' || c == '<') break;
        }
        if (end < count && end - local == 2 && at(local) == 'p' && at(local + 1) == 't') ++points;
        i = end - 1;
    }
    return points;
}

Ref<XMLDocument> ReadChartPart(OpenXMLDocument* package, const String* startFolder, const String* target) {
    ZippedFile* entry = package && target ? package->FindZippedFileForTarget(startFolder, target) : nullptr;
    Ref<Data> data = entry ? package->DecompressPart(entry) : nullptr;
    if (!data) return nullptr;
    if (CountChartPartPoints(data->bytes(), data->length()) > kMaxChartPoints) {
        package->NoteReadProblem(ReadProblem::Kind::Unsupported, entry->GetFilePath()->toUTF8() + " holds more than " +
                                                                     std::to_string(kMaxChartPoints) +
                                                                     " chart points, the most a chart is read with");
        return nullptr;
    }
    return package->XMLDocumentFromDecompressedPart(entry, std::move(data));
}

namespace {

// The typeface a run's properties name for Latin text; empty when they name none.
std::string latinTypeface(const XMLTag* properties) {
    static const Ref<String> typefaceName = String::literal(u"typeface");
    const XMLTag* latin = OpenXMLHelper::findDrawingChildNamed(properties, u"a:latin");
    const Ref<String> face = latin ? latin->GetUnquotedAttributeValue(typefaceName.get()) : nullptr;
    // A theme's font ("+mn-lt") is not a family of its own.
    if (!face || face->view().empty() || face->view()[0] == u'+') return {};
    return face->toUTF8();
}

// The typeface of a text's default run properties (c:txPr's first paragraph).
const XMLTag* textPropertiesDefaults(const XMLTag* owner) {
    using OpenXMLHelper::findDrawingChildNamed;
    return findDrawingChildNamed(
        findDrawingChildNamed(findDrawingChildNamed(findDrawingChildNamed(owner, u"c:txPr"), u"a:p"), u"a:pPr"),
        u"a:defRPr");
}

std::string textPropertiesTypeface(const XMLTag* owner) { return latinTypeface(textPropertiesDefaults(owner)); }

// The size in points the text properties' defaults give (1 to 4,000), else 0.
double textPropertiesPoints(const XMLTag* owner) {
    static const Ref<String> sizeName = String::literal(u"sz");
    const XMLTag* defaults = textPropertiesDefaults(owner);
    const Ref<String> size = defaults ? defaults->GetUnquotedAttributeValue(sizeName.get()) : nullptr;
    const double hundredths = size ? std::atof(size->toUTF8().c_str()) : 0;
    return hundredths >= 100 && hundredths <= 400000 ? hundredths / 100 : 0;
}

// The size, weight and face of the title's text: its first run's properties, else its paragraph's
// defaults. A title that states no weight is bold, as the format's and LibreOffice's titles are.
void readChartTitleRun(TessaryChartBase::PartLook& look, const DML_21_2_chartSpace* chartSpace) {
    using OpenXMLHelper::findDrawingChildNamed;
    const XMLTag* space = chartSpace ? chartSpace->m_pXMLTag : nullptr;
    const XMLTag* paragraph = findDrawingChildNamed(
        findDrawingChildNamed(
            findDrawingChildNamed(findDrawingChildNamed(findDrawingChildNamed(space, u"c:chart"), u"c:title"), u"c:tx"),
            u"c:rich"),
        u"a:p");
    if (!paragraph) return;
    static const Ref<String> sizeName = String::literal(u"sz");
    static const Ref<String> boldName = String::literal(u"b");
    const XMLTag* runs[] = {findDrawingChildNamed(findDrawingChildNamed(paragraph, u"a:r"), u"a:rPr"),
                            findDrawingChildNamed(findDrawingChildNamed(paragraph, u"a:pPr"), u"a:defRPr")};
    for (const XMLTag* properties : runs) {
        look.titleFace = latinTypeface(properties);
        if (!look.titleFace.empty()) break;
    }
    look.titleBold = true;
    for (const XMLTag* properties : runs) {
        const Ref<String> bold = properties ? properties->GetUnquotedAttributeValue(boldName.get()) : nullptr;
        if (!bold) continue;
        look.titleBold = bold->view() == u"1" || bold->view() == u"true";
        break;
    }
    for (const XMLTag* properties : runs) {
        const Ref<String> size = properties ? properties->GetUnquotedAttributeValue(sizeName.get()) : nullptr;
        if (!size) continue;
        const double hundredths = std::atof(size->toUTF8().c_str());
        if (!(hundredths >= 100 && hundredths <= 400000)) continue;
        look.titlePoints = hundredths / 100;
        return;
    }
}

// An axis's title: its rich text's runs (paragraphs joined by a space) or the cached text of the
// cell it names; the size and weight of its first run; and the turn its text body gives (the
// attribute's 60,000ths of a degree clockwise), if any.
struct AxisTitleText {
    std::u16string text;
    double points = 0;
    bool bold = true;
    std::optional<int32_t> turn;
};

AxisTitleText readAxisTitle(const XMLTag* axis) {
    using OpenXMLHelper::findDrawingChildNamed;
    AxisTitleText title;
    const XMLTag* titleTag = findDrawingChildNamed(axis, u"c:title");
    const XMLTag* tx = findDrawingChildNamed(titleTag, u"c:tx");
    if (!tx) return title;
    static const Ref<String> rotName = String::literal(u"rot");
    static const Ref<String> sizeName = String::literal(u"sz");
    static const Ref<String> boldName = String::literal(u"b");
    const auto turnOf = [](const XMLTag* body) -> std::optional<int32_t> {
        const Ref<String> rot = body ? body->GetUnquotedAttributeValue(rotName.get()) : nullptr;
        if (!rot) return std::nullopt;
        const double value = std::atof(rot->toUTF8().c_str());
        if (!std::isfinite(value) || std::fabs(value) > 21600000) return std::nullopt;
        return int32_t(std::lround(-value / 60000));
    };
    constexpr size_t kTitleMost = 1024;
    if (const XMLTag* rich = findDrawingChildNamed(tx, u"c:rich")) {
        title.turn = turnOf(findDrawingChildNamed(rich, u"a:bodyPr"));
        bool sized = false;
        for (uint32_t p = 0; p < rich->GetSubTagCount() && title.text.size() < kTitleMost; ++p) {
            const XMLTag* paragraph = rich->GetSubTag(p);
            if (!paragraph || paragraph->NameView() != u"a:p") continue;
            if (!title.text.empty()) title.text += u' ';
            for (uint32_t r = 0; r < paragraph->GetSubTagCount(); ++r) {
                const XMLTag* run = paragraph->GetSubTag(r);
                if (!run || run->NameView() != u"a:r") continue;
                if (const XMLTag* t = findDrawingChildNamed(run, u"a:t"))
                    if (const Ref<String> words = t->GetCText(true)) title.text += words->view().substr(0, kTitleMost);
                const XMLTag* properties = findDrawingChildNamed(run, u"a:rPr");
                const Ref<String> size = properties ? properties->GetUnquotedAttributeValue(sizeName.get()) : nullptr;
                if (sized || !size) continue;
                const double hundredths = std::atof(size->toUTF8().c_str());
                if (!(hundredths >= 100 && hundredths <= 400000)) continue;
                sized = true;
                title.points = hundredths / 100;
                const Ref<String> bold = properties->GetUnquotedAttributeValue(boldName.get());
                title.bold = !bold || bold->view() == u"1" || bold->view() == u"true";
            }
        }
    } else if (const XMLTag* cache =
                   findDrawingChildNamed(findDrawingChildNamed(tx, u"c:strRef"), u"c:strCache")) {
        const XMLTag* value = findDrawingChildNamed(findDrawingChildNamed(cache, u"c:pt"), u"c:v");
        if (const Ref<String> words = value ? value->GetCText(true) : nullptr)
            title.text = words->view().substr(0, kTitleMost);
    }
    if (!title.turn) title.turn = turnOf(findDrawingChildNamed(findDrawingChildNamed(titleTag, u"c:txPr"), u"a:bodyPr"));
    while (!title.text.empty() && title.text.back() == u' ') title.text.pop_back();
    return title;
}

// The titles of the plot's axes that are shown, the first of each side.
void readAxisTitles(TessaryChartBase::PartLook& look, const DML_21_2_plotArea* plot) {
    using OpenXMLHelper::findDrawingChildNamed;
    static const Ref<String> valName = String::literal(u"val");
    // An axis stands by its part in the chart, as the other programs draw it (writers put any
    // place in axPos): categories along the plot and values beside it, the other way round for
    // bars laid flat; a scatter chart's two value axes by their places where these differ, else
    // the first along and the second beside.
    const bool flatBars = plot->m_pBarChart && plot->m_pBarChart->m_pBarDir_ && plot->m_pBarChart->m_pBarDir_->m_bBar;
    bool anyCategoryAxis = false;
    std::vector<std::u16string> valuePlaces;
    for (const Ref<DML_21_2_Base>& axis : plot->m_pAxes) {
        if (!axis) continue;
        if (!dynamic_cast<const DML_21_2_valAx*>(axis.get())) {
            anyCategoryAxis = true;
            continue;
        }
        const XMLTag* position = findDrawingChildNamed(axis->m_pXMLTag, u"c:axPos");
        const Ref<String> side = position ? position->GetUnquotedAttributeValue(valName.get()) : nullptr;
        valuePlaces.emplace_back(side ? side->view() : std::u16string_view());
    }
    const bool placesDiffer = valuePlaces.size() >= 2 && valuePlaces[0] != valuePlaces[1];
    size_t valueAxes = 0;
    for (const Ref<DML_21_2_Base>& axis : plot->m_pAxes) {
        const XMLTag* tag = axis ? axis->m_pXMLTag : nullptr;
        if (!tag) continue;
        const XMLTag* deleted = findDrawingChildNamed(tag, u"c:delete");
        const Ref<String> gone = deleted ? deleted->GetUnquotedAttributeValue(valName.get()) : nullptr;
        if (gone && (gone->view() == u"1" || gone->view() == u"true")) continue;
        const bool value = dynamic_cast<const DML_21_2_valAx*>(axis.get()) != nullptr;
        const size_t valueIndex = value ? valueAxes++ : 0;
        AxisTitleText title = readAxisTitle(tag);
        if (title.text.empty()) continue;
        bool beside = value != flatBars;
        if (value && !anyCategoryAxis) {
            const std::u16string& place = valueIndex < valuePlaces.size() ? valuePlaces[valueIndex] : u"";
            beside = placesDiffer ? place == u"l" || place == u"r" : valueIndex > 0;
        }
        std::u16string& slot = beside ? look.besideAxisTitle : look.acrossAxisTitle;
        if (!slot.empty()) continue;
        slot = std::move(title.text);
        if (look.axisTitlePoints == 0 && title.points > 0) {
            look.axisTitlePoints = title.points;
            look.axisTitleBold = title.bold;
        }
        // A side title reads upwards unless its body turns it otherwise: level, or downwards.
        if (beside && title.turn) {
            const int32_t turn = ((*title.turn % 360) + 360) % 360;
            look.besideAxisTitleTurn = turn < 45 || turn >= 315 ? 0 : turn < 180 ? 90 : -90;
        }
    }
}

// The look the chart view takes from the part: the chart space's outline, the category axis's
// grid lines and direction, and the line and scatter series' marker sizes.
void readChartPartLook(TessaryChartBase* chart, const DML_21_2_chartSpace* chartSpace, const DML_21_2_plotArea* plot,
                       OpenXMLSetupShapeHelper* hook) {
    TessaryChartBase::PartLook& look = chart->m_partLook;
    look = {};
    look.fromPart = true;
    if (chartSpace && chartSpace->m_pXMLTag) {
        uint32_t colour = 0;
        double points = 0, alpha = 1;
        int32_t dash = 0;
        const bool described =
            OpenXMLHelper::GetLineDetailsFromXMLPicTag(chartSpace->m_pXMLTag, &colour, &points, &dash, &alpha);
        // A theme's colour (the file's own program writes its frame as "tx1" lightened to 85 %)
        // with its transforms.
        if (described && colour == 0) {
            using OpenXMLHelper::findDrawingChildNamed;
            const XMLTag* fill = findDrawingChildNamed(
                findDrawingChildNamed(findDrawingChildNamed(chartSpace->m_pXMLTag, u"c:spPr"), u"a:ln"), u"a:solidFill");
            uint32_t themed = kNoThemeColor;
            if (fill && findDrawingChildNamed(fill, u"a:schemeClr") &&
                DoGetSolidFillColor(nullptr, fill, nullptr, nullptr, &themed, hook) && themed != kNoThemeColor)
                colour = themed;
        }
        if (described && colour != 0) {
            look.outlineColour = (colour & 0xFFFFFF00u) | uint32_t(std::clamp(alpha, 0.0, 1.0) * 255 + 0.5);
            look.outlineWidth = points;
        }
    }
    static const Ref<String> valName = String::literal(u"val");
    readChartTitleRun(look, chartSpace);
    if (const DML_21_2_view3D* view =
            chartSpace && chartSpace->m_pChart_ ? chartSpace->m_pChart_->m_pView3D.get() : nullptr) {
        if (view->m_pRotX) look.rotX = std::clamp(view->m_pRotX->m_iRotX, -90, 90);
        if (view->m_pRotY) look.rotY = std::clamp(view->m_pRotY->m_iRotY, 0, 360);
        look.rightAngleAxes = view->m_pRAngAx && view->m_pRAngAx->m_bRAngAx;
    }
    if (const DML_21_2_barChart* bars = plot->m_pBarChart.get();
        bars && bars->m_pGapWidth_ && bars->m_pGapWidth_->m_uiGapWidth <= 500)
        look.barGapWidth = int32_t(bars->m_pGapWidth_->m_uiGapWidth);
    bool categorySeen = false;
    for (const Ref<DML_21_2_Base>& axis : plot->m_pAxes) {
        if (const auto* category = dynamic_cast<const DML_21_2_catAx*>(axis.get())) {
            if (category->m_pMajorGridlines) look.categoryGridLines = true;
            if (!categorySeen) {
                categorySeen = true;
                // The category axis keeps its scaling as the file wrote it.
                const XMLTag* orientation = OpenXMLHelper::findDrawingChildNamed(
                    OpenXMLHelper::findDrawingChildNamed(category->m_pXMLTag, u"c:scaling"), u"c:orientation");
                const Ref<String> value = orientation ? orientation->GetUnquotedAttributeValue(valName.get()) : nullptr;
                look.categoryAxisReversed = value && value->view() == u"maxMin";
            }
        }
        if (const auto* date = dynamic_cast<const DML_21_2_dateAx*>(axis.get()); date && date->m_pMajorGridlines)
            look.categoryGridLines = true;
        const auto* value = dynamic_cast<const DML_21_2_valAx*>(axis.get());
        if (value && value->m_pMajorGridlines && !look.valueGridColour) {
            uint32_t colour = 0;
            if (OpenXMLHelper::GetLineDetailsFromXMLPicTag(value->m_pMajorGridlines->m_pXMLTag, &colour, nullptr,
                                                           nullptr, nullptr) &&
                colour != 0)
                look.valueGridColour = (colour & 0xFFFFFF00u) | 0xFFu;
        }
    }
    readAxisTitles(look, plot);
    // The axes' labels, the legend and the chart space's text, in that order of precedence: the
    // view draws all its labels in one face.
    for (const Ref<DML_21_2_Base>& axis : plot->m_pAxes) {
        if (look.textFace.empty() && axis) look.textFace = textPropertiesTypeface(axis->m_pXMLTag);
        if (look.textPoints == 0 && axis) look.textPoints = textPropertiesPoints(axis->m_pXMLTag);
    }
    if (chartSpace && chartSpace->m_pXMLTag) {
        const XMLTag* chartTag = OpenXMLHelper::findDrawingChildNamed(chartSpace->m_pXMLTag, u"c:chart");
        const XMLTag* legend = OpenXMLHelper::findDrawingChildNamed(chartTag, u"c:legend");
        if (look.textFace.empty()) look.textFace = textPropertiesTypeface(legend);
        if (look.textFace.empty()) look.textFace = textPropertiesTypeface(chartSpace->m_pXMLTag);
        if (look.textPoints == 0) look.textPoints = textPropertiesPoints(legend);
        if (look.textPoints == 0) look.textPoints = textPropertiesPoints(chartSpace->m_pXMLTag);
    }
    for (const DML_21_2_chart_Base* group : {static_cast<const DML_21_2_chart_Base*>(plot->m_pLineChart.get()),
                                             static_cast<const DML_21_2_chart_Base*>(plot->m_pScatterChart.get())}) {
        if (!group) continue;
        for (const Ref<DML_21_2_ser_Base>& ser : group->m_pSers) {
            if (!ser) continue;
            const uint32_t index = ser->m_pIdx ? ser->m_pIdx->m_uiIndex : 0;
            const DML_21_2_size* size = ser->m_pMarker_ ? ser->m_pMarker_->m_pSize.get() : nullptr;
            if (size) look.markerSizes.emplace_back(index, size->m_uiSize);
            // The series line's width in EMUs; 0 stands for the thinnest line, which the view's own width serves.
            static const Ref<String> widthName = String::literal(u"w");
            const XMLTag* line =
                OpenXMLHelper::findDrawingChildNamed(ser->m_pSpPr ? ser->m_pSpPr->m_pXMLTag : nullptr, u"a:ln");
            const Ref<String> width = line ? line->GetUnquotedAttributeValue(widthName.get()) : nullptr;
            const double emus = width ? std::atof(width->toUTF8().c_str()) : 0;
            if (emus > 0 && emus <= 20116800) look.lineWidths.emplace_back(index, emus / 12700);
        }
    }
}

}  // namespace

Ref<TessaryChartBase> ChartFromChartPart(Object* owner, XMLTag* root, OpenXMLSetupShapeHelper* hook) {
    if (!root) return nullptr;
    Ref<DML_21_2_chartSpace> chartSpace;
    {
        const ChartElementParse::PointsLeftInTreeScope pointsLeftInTree;
        chartSpace = DML_21_2_chartSpace::ParseChartSpace(root, nullptr);
    }
    return ChartFromChartSpace(owner, chartSpace.get(), nullptr, nullptr, hook);
}

Ref<TessaryChartBase> ChartFromChartSpace(Object* owner, DML_21_2_chartSpace* chartSpace, Object* /*callerObject*/,
                                          Object* /*callerContext*/, OpenXMLSetupShapeHelper* hook) {
    const DML_21_2_chart_* chartElement = chartElementOf(chartSpace);
    const DML_21_2_plotArea* plot = chartElement ? chartElement->m_pPlotArea.get() : nullptr;
    if (!plot) return nullptr;
    DML_21_2_Base* selected = nullptr;
    Ref<TessaryChartBase> chart = chartForPlotArea(owner, plot, &selected);
    if (!chart) return nullptr;
    ReadChartTitle(chart.get(), chartSpace, hook);
    ReadChartLegend(chart.get(), chartSpace, hook);
    ReadChartData(chart.get(), selected);
    ReadChartPlotArea(chart.get(), chartSpace, hook);
    ReadChartStyle(chart.get(), chartSpace, hook);
    ReadChartSeriesInfo(chart.get(), selected);
    readChartExplicitSeriesColours(chart.get(), chartTypeSeriesOwner(selected), hook);
    // A stock chart's volume bars are a bar group beside it; their series join the same chart.
    if (DML_21_2_barChart* volume = plot->m_pBarChart.get(); volume && volume != selected) {
        ReadChartData(chart.get(), volume);
        ReadChartSeriesInfo(chart.get(), volume);
        readChartExplicitSeriesColours(chart.get(), volume, hook);
    }
    // A stock chart's series play their roles (open, high, low, close) by position; a file that
    // numbers them from 1, keeping 0 for volume bars it does not have, would shift every role.
    if (cast<TessaryStockChart>(chart.get()))
        std::erase_if(chart->m_pSeries, [](const Ref<TessaryDataSeries>& series) { return !series; });
    readChartPartLook(chart.get(), chartSpace, plot, hook);
    // Text the part names no face for is in its theme's minor (body) font, as LibreOffice sets a
    // chart's text: a deck's chart under a Calibri theme in Calibri's stand-in, not in the view's
    // own default face.
    TessaryChartBase::PartLook& look = chart->m_partLook;
    if (hook && (look.textFace.empty() || look.titleFace.empty())) {
        const std::string minor = latinTypeface(GetThemeFontStyle_(String::literal(u"minor").get(), hook));
        if (look.textFace.empty()) look.textFace = minor;
        if (look.titleFace.empty()) look.titleFace = minor;
    }
    const DML_21_2_legend* legend = chartElement->m_pLegend.get();
    chart->m_partLook.legendBelow = legend && legend->m_pLegendPos && legend->m_pLegendPos->m_bBottom;
    return chart;
}

void ReadChartTitle(TessaryChartBase* chart, DML_21_2_chartSpace* chartSpace, OpenXMLSetupShapeHelper* /*hook*/) {
    const DML_21_2_chart_* chartElement = chartElementOf(chartSpace);
    if (!chart || !chartElement) return;
    if (const DML_21_2_title* title = chartElement->m_pTitle.get()) {
        chart->m_pTitleArea = ChartLayoutFromLayout(title->m_pLayout.get());
        if (const DML_21_2_tx_Chart* tx = title->m_pTx_Chart.get()) {
            if (tx->m_pRich) chart->m_psTitle = tx->m_pRich->GetString();
            else if (tx->m_pStrRef) chart->m_psTitle = tx->m_pStrRef->GetString();
        }
    }
    const DML_21_2_plotArea* plot = chartElement->m_pPlotArea.get();
    // A title that states no text, on a chart of one series whose automatic title is not deleted,
    // shows that series' name, as the programs that write the format show it.
    const DML_21_2_autoTitleDeleted* deleted = chartElement->m_pAutoTitleDeleted.get();
    if (!chart->m_psTitle && chartElement->m_pTitle && !(deleted && deleted->m_bAutoTitleDeleted) && plot) {
        const DML_21_2_ser_Base* only = nullptr;
        size_t count = 0;
        for (const DML_21_2_chart_Base* group : std::initializer_list<const DML_21_2_chart_Base*>{
                 plot->m_pArea3DChart.get(), plot->m_pAreaChart.get(), plot->m_pBar3DChart.get(),
                 plot->m_pBarChart.get(), plot->m_pBubbleChart.get(), plot->m_pDoughnutChart.get(),
                 plot->m_pLine3DChart.get(), plot->m_pLineChart.get(), plot->m_pOfPieChart.get(),
                 plot->m_pPie3DChart.get(), plot->m_pPieChart.get(), plot->m_pRadarChart.get(),
                 plot->m_pScatterChart.get(), plot->m_pStockChart.get(), plot->m_pSurface3DChart.get(),
                 plot->m_pSurfaceChart.get()}) {
            if (!group) continue;
            count += group->m_pSers.size();
            if (!group->m_pSers.empty()) only = group->m_pSers.front().get();
        }
        const DML_21_2_tx_Series* tx = count == 1 && only ? only->m_pTx_Series.get() : nullptr;
        if (tx && tx->m_pStrRef) chart->m_psTitle = tx->m_pStrRef->GetString();
    }
    if (chart->m_psTitle || !(cast<TessaryPieChart>(chart) || cast<TessaryScatterChart>(chart))) return;
    if (!plot) return;
    const DML_21_2_chart_Base* owner = plot->m_pScatterChart.get();
    if (cast<TessaryPieChart>(chart)) {
        owner = plot->m_pPieChart.get();
        if (!owner) owner = plot->m_pPie3DChart.get();
        if (!owner) owner = plot->m_pOfPieChart.get();
        if (!owner) owner = plot->m_pDoughnutChart.get();
    }
    if (!owner || owner->m_pSers.empty()) return;
    const DML_21_2_tx_Series* tx = owner->m_pSers[0]->m_pTx_Series.get();
    if (tx && tx->m_pStrRef) chart->m_psTitle = tx->m_pStrRef->GetString();
}

void ReadChartLegend(TessaryChartBase* chart, DML_21_2_chartSpace* chartSpace, OpenXMLSetupShapeHelper* /*hook*/) {
    const DML_21_2_chart_* chartElement = chartElementOf(chartSpace);
    if (!chart || !chartElement) return;
    const DML_21_2_legend* legend = chartElement->m_pLegend.get();
    chart->m_bShowLegend = legend != nullptr;
    if (legend) chart->m_pLegendArea = ChartLayoutFromLayout(legend->m_pLayout.get());
}

void ReadChartPlotArea(TessaryChartBase* chart, DML_21_2_chartSpace* chartSpace, OpenXMLSetupShapeHelper* /*hook*/) {
    const DML_21_2_chart_* chartElement = chartElementOf(chartSpace);
    if (chart && chartElement && chartElement->m_pPlotArea)
        chart->m_pPlotArea = ChartLayoutFromLayout(chartElement->m_pPlotArea->m_pLayout.get());
}

void ReadChartStyle(TessaryChartBase* chart, DML_21_2_chartSpace* chartSpace, OpenXMLSetupShapeHelper* hook) {
    if (!chart) return;
    static const Ref<String> styleName = String::literal(u"c:style");
    static const Ref<String> val = String::literal(u"val");
    int32_t style = 2;
    const XMLTag* root = chartSpace ? chartSpace->m_pXMLTag : nullptr;
    if (const XMLTag* styleTag = root ? OpenXMLHelper::FindSubTagOrFallback(root, styleName.get()) : nullptr) {
        if (!OpenXMLHelper::readIntegerAttribute(styleTag, val.get(), &style)) style = 2;
    }
    if (cast<TessaryPieChart>(chart)) {
        const uint32_t count = chart->GetCategoryCount();
        for (uint32_t i = 0; i < count; ++i)
            if (TessaryDataCategory* category = chart->GetCategory(i))
                category->m_color_ = GetDataPointColor(i, count, style, hook);
        return;
    }
    const uint32_t count = chart->GetSeriesCount();
    for (uint32_t i = 0; i < count; ++i)
        if (TessaryDataSeries* series = chart->GetSeries(i))
            series->m_color_ = GetDataPointColor(i, count, style, hook);
}

namespace {

// The model keeps a scatter or bubble chart's x values as the labels of its categories, which the
// drawing reads through series 0. A scatter chart's series 0 is its x series, drawn by none: each
// file series' y values move one place down while its label, colour and flags stay at its own
// index, since series s is drawn in the colour of series s - 1 and the legend lists series 0 to
// n - 2. A bubble chart of one series takes its sizes as a second series; of two, a third empty
// slot keeps the second from being read as sizes (several series are drawn at one size).
// A series' name: its reference's cached text, else the text it states itself (c:tx/c:v, as
// openpyxl writes a literal title).
Ref<String> chartSeriesName(const DML_21_2_ser_Base* ser) {
    const DML_21_2_tx_Series* tx = ser ? ser->m_pTx_Series.get() : nullptr;
    if (!tx) return nullptr;
    if (tx->m_pStrRef) return tx->m_pStrRef->GetString();
    return tx->m_pV_Numeric ? tx->m_pV_Numeric->m_psV : nullptr;
}

void readChartXYData(TessaryChartBase* chart, const DML_21_2_chart_Base* owner) {
    const bool scatter = cast<TessaryScatterChart>(chart) != nullptr;
    const DML_21_2_xVal* firstX = nullptr;
    const DML_21_2_bubbleSize* firstSizes = nullptr;
    uint32_t fileSeries = 0, lastIndex = 0;
    for (const Ref<DML_21_2_ser_Base>& ser : owner->m_pSers) {
        const uint32_t index = ser->m_pIdx ? ser->m_pIdx->m_uiIndex : 0;
        if (index >= kMaxChartSeriesIndex) continue;
        const DML_21_2_xVal* xVal = nullptr;
        const DML_21_2_yVal* yVal = nullptr;
        if (const auto* xy = dynamic_cast<const DML_21_2_ser_Scatter*>(ser.get())) {
            xVal = xy->m_pXVal.get();
            yVal = xy->m_pYVal.get();
        } else if (const auto* bubble = dynamic_cast<const DML_21_2_ser_Bubble*>(ser.get())) {
            xVal = bubble->m_pXVal.get();
            yVal = bubble->m_pYVal.get();
            if (!firstSizes) firstSizes = bubble->m_pBubbleSize.get();
        }
        TessaryDataSeries* named = chart->GetOrCreateDataSeries(index);
        if (Ref<String> name = chartSeriesName(ser.get())) named->m_psLabel_ = std::move(name);
        TessaryDataSeries* values = scatter ? chart->GetOrCreateDataSeries(index + 1) : named;
        if (yVal && values) readChartValues(chart, values, yVal->m_pNumRef.get());
        if (!firstX) firstX = xVal;
        ++fileSeries;
        lastIndex = index;
    }
    if (firstX)
        readChartLabelCaches(chart, firstX->m_pStrRef.get(), firstX->m_pNumRef.get(),
                             scatter && fileSeries ? chart->GetOrCreateDataSeries(0) : nullptr);
    if (scatter) return;
    if (fileSeries == 1) {
        if (TessaryDataSeries* sizes = chart->GetOrCreateDataSeries(lastIndex + 1); sizes && firstSizes)
            readChartValues(chart, sizes, firstSizes->m_pNumRef.get());
    } else if (chart->m_pSeries.size() == 2) {
        chart->m_pSeries.resize(3);
    }
}

// The solid fill a shape's properties give, packed; none without one.
std::optional<uint32_t> chartSolidFillColour(const DML_21_2_spPr* properties) {
    static const Ref<String> solidFillName = String::literal(u"a:solidFill");
    static const Ref<String> srgbName = String::literal(u"a:srgbClr");
    static const Ref<String> val = String::literal(u"val");
    const XMLTag* spPr = properties ? properties->m_pXMLTag : nullptr;
    const XMLTag* fill = spPr ? spPr->FindSubTag(solidFillName.get(), 0) : nullptr;
    const XMLTag* rgb = fill ? fill->FindSubTag(srgbName.get(), 0) : nullptr;
    const Ref<String> text = rgb ? rgb->GetUnquotedAttributeValue(val.get()) : nullptr;
    if (!text || text->length() != 6) return std::nullopt;
    const std::string hex = text->toUTF8();
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(hex.data(), hex.data() + 6, value, 16);
    if (error != std::errc() || end != hex.data() + 6) return std::nullopt;
    return value << 8 | 0xFF;
}

// A series without a theme colour (a package without a theme) keeps the reader's "no colour"
// unless its own properties give a solid fill. A pie's slices take their categories' colours: a
// point of the first series that gives its own solid fill, a theme's colour with its transforms
// too, is drawn in it, as the file's own program and LibreOffice draw it (the automatic colours
// differ from the file's past the sixth slice).
void readChartExplicitSeriesColours(TessaryChartBase* chart, const DML_21_2_chart_Base* owner,
                                    OpenXMLSetupShapeHelper* hook) {
    if (!chart || !owner) return;
    if (cast<TessaryPieChart>(chart)) {
        const DML_21_2_ser_Base* first = owner->m_pSers.empty() ? nullptr : owner->m_pSers[0].get();
        for (const Ref<DML_21_2_dPt>& point : first ? first->m_pDPts : std::vector<Ref<DML_21_2_dPt>>()) {
            const uint32_t index = point && point->m_idx ? point->m_idx->m_uiIndex : kMaxChartSeriesIndex;
            TessaryDataCategory* category = index < chart->GetCategoryCount() ? chart->GetCategory(index) : nullptr;
            if (!category) continue;
            const XMLTag* spPr = point->m_spPr ? point->m_spPr->m_pXMLTag : nullptr;
            const XMLTag* fill = OpenXMLHelper::findDrawingChildNamed(spPr, u"a:solidFill");
            uint32_t colour = kNoThemeColor;
            if (fill && DoGetSolidFillColor(nullptr, fill, nullptr, nullptr, &colour, hook) && colour != kNoThemeColor)
                category->m_color_ = colour;
        }
    }
    for (const Ref<DML_21_2_ser_Base>& ser : owner->m_pSers) {
        const uint32_t index = ser->m_pIdx ? ser->m_pIdx->m_uiIndex : 0;
        TessaryDataSeries* series = index < kMaxChartSeriesIndex ? chart->GetSeries(index) : nullptr;
        if (!series || series->m_color_ != kNoThemeColor) continue;
        if (const std::optional<uint32_t> colour = chartSolidFillColour(ser->m_pSpPr.get())) series->m_color_ = *colour;
    }
}

}  // namespace

void ReadChartData(TessaryChartBase* chart, DML_21_2_Base* chartTypeElement) {
    const DML_21_2_chart_Base* owner = chartTypeSeriesOwner(chartTypeElement);
    if (!chart || !owner) return;
    if (cast<TessaryScatterChart>(chart) || cast<TessaryBubbleChart>(chart)) {
        readChartXYData(chart, owner);
        return;
    }
    for (const Ref<DML_21_2_ser_Base>& ser : owner->m_pSers) {
        const uint32_t index = ser->m_pIdx ? ser->m_pIdx->m_uiIndex : 0;
        if (index >= kMaxChartSeriesIndex) continue;
        TessaryDataSeries* series = chart->GetOrCreateDataSeries(index);
        if (Ref<String> name = chartSeriesName(ser.get())) series->m_psLabel_ = std::move(name);
        readChartCategories(chart, ser->m_pCat.get());
        if (ser->m_pVal_Values) readChartValues(chart, series, ser->m_pVal_Values->m_pNumRef.get());
    }
}

void ReadChartSeriesInfo(TessaryChartBase* chart, DML_21_2_Base* chartTypeElement) {
    const DML_21_2_chart_Base* owner = chartTypeSeriesOwner(chartTypeElement);
    if (!chart || !owner) return;
    static const Ref<String> val = String::literal(u"val");
    static const Ref<String> ln = String::literal(u"a:ln");
    static const Ref<String> noFill = String::literal(u"a:noFill");
    for (const Ref<DML_21_2_ser_Base>& ser : owner->m_pSers) {
        const uint32_t index = ser->m_pIdx ? ser->m_pIdx->m_uiIndex : 0;
        if (index >= kMaxChartSeriesIndex) continue;
        TessaryDataSeries* series = chart->GetOrCreateDataSeries(index);
        const DML_21_2_symbol* symbol = ser->m_pMarker_ ? ser->m_pMarker_->m_pSymbol.get() : nullptr;
        if (symbol && symbol->m_pXMLTag) {
            const Ref<String> text = symbol->m_pXMLTag->GetUnquotedAttributeValue(val.get());
            if (text && text->view() == u"none") series->m_bMarkers = false;
        }
        const XMLTag* spPr = ser->m_pSpPr ? ser->m_pSpPr->m_pXMLTag : nullptr;
        const XMLTag* line = spPr ? spPr->FindSubTag(ln.get(), 0) : nullptr;
        if (line && line->FindSubTag(noFill.get(), 0)) series->m_bLine = false;
    }
}

Ref<TessaryChartLayout> ChartLayoutFromLayout(DML_21_2_layout* layout) {
    if (!layout) return nullptr;
    const Ref<TessaryChartLayout> result = make<TessaryChartLayout>();
    // Without a manual layout the area is placed automatically: inside the plot, in edge mode.
    result->m_bInner = true;
    result->m_bXModeEdge = result->m_bYModeEdge = result->m_bWModeEdge = result->m_bHModeEdge = true;
    const DML_21_2_manualLayout* manual = layout->m_pManualLayout.get();
    if (!manual) return result;
    if (manual->m_layoutTarget && manual->m_layoutTarget->m_psVal_ &&
        manual->m_layoutTarget->m_psVal_->view() == u"outer")
        result->m_bInner = false;
    result->m_bXModeEdge = GetLayoutMode(manual->m_xMode.get());
    result->m_bYModeEdge = GetLayoutMode(manual->m_yMode.get());
    result->m_bWModeEdge = GetLayoutMode(manual->m_wMode.get());
    result->m_bHModeEdge = GetLayoutMode(manual->m_hMode.get());
    result->SetLayout_(chartLayoutNumber(manual->m_x.get(), 0), chartLayoutNumber(manual->m_y.get(), 0),
                       chartLayoutNumber(manual->m_w.get(), 1), chartLayoutNumber(manual->m_h.get(), 1));
    return result;
}

bool GetLayoutMode(DML_21_2_Base* modeElement) {
    return !(modeElement && modeElement->m_psVal_ && modeElement->m_psVal_->view() == u"factor");
}

int32_t GetStyleFillPattern(int32_t chartStyle, int32_t* accentNumber) {
    switch (chartStyle) {
        case 1:
        case 9:
        case 17:
        case 25:
        case 33: return 1;
        case 41: return 4;
        case 2:
        case 10:
        case 18:
        case 26:
        case 34:
        case 42: return 2;
        default: break;
    }
    // ((s + 7) mod 8) - 1, kept in 0..7 for a style below 1 as well.
    if (accentNumber) *accentNumber = ((chartStyle + 7) % 8 + 8) % 8 - 1;
    return 0;
}

uint32_t GetDataPointColor(uint32_t index, uint32_t count, int32_t chartStyle, OpenXMLSetupShapeHelper* hook) {
    static const Ref<String> dk1 = String::literal(u"dk1");
    int32_t accent = 0;
    const int32_t kind = GetStyleFillPattern(chartStyle, &accent);
    const uint32_t q = index / 6, r = index % 6;
    uint32_t color = kNoThemeColor;
    uint32_t cycle = q, cycles = count ? (count - 1) / 6 + 1 : 0;
    if (kind == 0) {
        color = accent >= 0 ? GetThemeColor_(static_cast<uint32_t>(accent + 3), hook) : kNoThemeColor;
        cycle = index;
        cycles = count;
    } else if (kind == 2) {
        color = GetThemeColor_(4 + r, hook);
    } else {
        // clang-format off
        static constexpr double kLightGreyTints[] = {0.885, 0.55, 0.78, 0.925, 0.7, 0.3};
        static constexpr double kDarkGreyTints[] = {0.05, 0.55, 0.78, 0.15, 0.7, 0.3};
        // clang-format on
        color = GetThemeColorByName_(dk1.get(), hook);
        if (color != kNoThemeColor)
            color = ColorTransformHelper::ApplyTint(color, kind == 1 ? kLightGreyTints[r] : kDarkGreyTints[r]);
    }
    if (color == kNoThemeColor || cycles < 2) return color;
    const uint32_t t = cycle / (cycles - 1);
    const double d = t * 1.4 - 0.7;
    return d < 0 ? ColorTransformHelper::ApplyShade(color, -d) : ColorTransformHelper::ApplyTint(color, d);
}

}  // namespace tsr::OpenXMLReaderWriter
