/*
 * Turns the chart parts of four Office packages into plain text lines and compares them with the
 * expected lines in charts.json. For each part, chartFixturePartLines parses the chart space and
 * appends its general settings, then the plot area with its groups and axes, and at the end the
 * titles and string references found by walking the tags. The helpers either return a piece of a
 * line or append to one shared vector, so the order of the calls is the order of the expected
 * file. Wording, spacing and order are all part of the comparison, and absent values are mostly
 * shown as "-".
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/ooxml/charts/DML_ChartAxes.h"
#include "engine/ooxml/charts/DML_ChartPlot.h"
#include "engine/ooxml/charts/DML_ChartRichText.h"
#include "engine/ooxml/charts/DML_ChartSeries.h"
#include "engine/ooxml/charts/DML_Charts.h"
#include "tests/engine/ooxml/ElementFixtureParts.h"
#include "tests/support/ElementConservation.h"

// The chart parts of tests/fixtures/ooxml/charts: an openpyxl workbook re-saved by LibreOffice, and
// a LibreOffice Writer text and Impress slide with a chart (see the NOTE there). The lines written
// here must be the ones the fixture script wrote from openpyxl's reading of the same parts.
namespace tsr {
namespace {

// A null text becomes "-", the same mark the lines use for an element that is absent.
std::string chartFixtureText(const String* text) { return text ? text->toUTF8() : std::string("-"); }

// The flags are tested in a fixed order and the first one set decides. "(none)" shows up only if
// no flag is set, which keeps that state apart from "-", used when there is no position element.
const char* chartFixtureLegendPosition(const DML_21_2_legendPos& position) {
    if (position.m_bBottom) return "b";
    if (position.m_bTop) return "t";
    if (position.m_bLeft) return "l";
    if (position.m_bRight) return "r";
    if (position.m_bTopRight) return "tr";
    return "(none)";
}

void chartFixtureManualLayout(const char* owner, const DML_21_2_layout* layout, std::vector<std::string>& lines) {
    // Without a manual layout no line is written at all, not even one with "-", so the number of
    // lines for a part depends on its content.
    if (!layout || !layout->m_pManualLayout) return;
    const DML_21_2_manualLayout& manual = *layout->m_pManualLayout;
    // The order of this table is the order in the line, whatever the order in the part. Base
    // pointers are enough, since the text that is printed sits in the common base class.
    const std::pair<const char*, const OpenXMLBase*> fields[] = {{"layoutTarget", manual.m_layoutTarget.get()},
                                                                 {"xMode", manual.m_xMode.get()},
                                                                 {"yMode", manual.m_yMode.get()},
                                                                 {"wMode", manual.m_wMode.get()},
                                                                 {"hMode", manual.m_hMode.get()},
                                                                 {"x", manual.m_x.get()},
                                                                 {"y", manual.m_y.get()},
                                                                 {"w", manual.m_w.get()},
                                                                 {"h", manual.m_h.get()}};
    std::string line = std::string("manualLayout ") + owner + " ";
    bool first = true;
    // Only elements that are present are named. With xMode "edge" and x "0.25" on a legend the
    // line reads "manualLayout legend xMode=edge x=0.25".
    for (const auto& [name, field] : fields) {
        if (!field) continue;
        line += std::string(first ? "" : " ") + name + "=" + chartFixtureText(field->m_psVal_.get());
        first = false;
    }
    lines.push_back(line);
}

// Every "c:title" and "c:strRef" below the tag, each made on its own by its factory, in document
// order.
void chartFixtureTitlesAndReferences(XMLTag* tag, std::vector<std::string>& lines) {
    // Walks the tags and not the object tree, so it also finds titles of axes and names of series,
    // wherever they are nested, and runs the factories of these two classes apart from a chart
    // space.
    for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i) {
        XMLTag* child = tag->GetSubTag(i);
        if (child->MatchName(std::u16string_view(u"c:title"))) {
            Ref<DML_21_2_title> title = DML_21_2_title::ParseTitle(child, nullptr);
            // The "-" remains for a title without rich text, for example one that takes its text
            // from a cell; that text then appears in the strRef lines below it.
            std::string text = "-";
            if (title->m_pTx_Chart && title->m_pTx_Chart->m_pRich) {
                text = title->m_pTx_Chart->m_pRich->GetString()->toUTF8();
                // Paragraphs are separated by '\r', which becomes '|' so that a title stays on one
                // line: two paragraphs "A" and "B" give "A|B".
                for (char& c : text) c = c == '\r' ? '|' : c;
            }
            lines.push_back("  title " + text);
        } else if (child->MatchName(std::u16string_view(u"c:strRef"))) {
            Ref<DML_21_2_strRef> ref = DML_21_2_strRef::ParseStrRef(child, nullptr);
            lines.push_back("  strRef f=" + chartFixtureText(ref->m_pF ? ref->m_pF->m_psCText.get() : nullptr));
            if (const DML_21_2_strCache* cache = ref->m_pStrCache.get()) {
                lines.push_back(
                    "    ptCount=" + (cache->m_pPtCount_ ? std::to_string(cache->m_pPtCount_->m_uiPointCount) : "-") +
                    " first=" + chartFixtureText(ref->GetString().get()));
                for (const Ref<DML_21_2_Base>& base : cache->m_pPts_) {
                    // The unchecked cast relies on a string cache holding string points only.
                    const auto* point = static_cast<const DML_21_2_pt_String*>(base.get());
                    lines.push_back("    pt " + std::to_string(point->m_uiIdx) + " " +
                                    chartFixtureText(point->m_pV_Text ? point->m_pV_Text->m_psV.get() : nullptr));
                }
            }
        }
        // Also goes down into a title or reference just handled, so a reference inside a title is
        // listed right after the title's own line.
        chartFixtureTitlesAndReferences(child, lines);
    }
}


// A data source's cached points: their count and the first point's text, "-" without a cache.
template <class Source>
std::string chartFixtureCache(const Source* source) {
    // Used for both categories and values. The numeric cache is looked for first. The string cache
    // comes second, and only for a source type that has such a field: the requires expression
    // decides this at compile time, so types without m_pStrRef still compile.
    if (!source) return "-";
    const DML_21_2_cache_Base* cache = nullptr;
    if (source->m_pNumRef && source->m_pNumRef->m_pNumCache) {
        cache = source->m_pNumRef->m_pNumCache.get();
    } else if constexpr (requires { source->m_pStrRef; }) {
        if (source->m_pStrRef && source->m_pStrRef->m_pStrCache) cache = source->m_pStrRef->m_pStrCache.get();
    }
    if (!cache) return "-";
    std::string first = "-";
    if (!cache->m_pPts_.empty()) {
        // Both kinds of cache share one list type, so the type of the first point decides which
        // value field is read.
        const OpenXMLBase* point = cache->m_pPts_.front().get();
        if (const auto* number = dynamic_cast<const DML_21_2_pt_Numeric*>(point)) {
            first = chartFixtureText(number->m_pV_Numeric ? number->m_pV_Numeric->m_psV.get() : nullptr);
        } else if (const auto* text = dynamic_cast<const DML_21_2_pt_String*>(point)) {
            first = chartFixtureText(text->m_pV_Text ? text->m_pV_Text->m_psV.get() : nullptr);
        }
    }
    // Counts the points present and not the stated ptCount. Three points starting with "Jan" give
    // "3:Jan", and an empty cache gives "0:-".
    return std::to_string(cache->m_pPts_.size()) + ":" + first;
}

std::string chartFixtureFlag(bool value) { return value ? "1" : "0"; }

std::string chartFixtureSeries(const DML_21_2_ser_Base& series) {
    // The name is the first cached text of the series' string reference. It stays "-" if the
    // series has no such reference or the reference has no cached text.
    std::string name = "-";
    if (series.m_pTx_Series && series.m_pTx_Series->m_pStrRef) {
        name = chartFixtureText(series.m_pTx_Series->m_pStrRef->GetString().get());
    }
    // The marker style is printed as the number behind the enumerator, so renumbering that
    // enumeration would change the expected lines.
    const std::string symbol = series.m_pMarker_ && series.m_pMarker_->m_pSymbol
                                   ? std::to_string(series.m_pMarker_->m_pSymbol->m_eMarkerStyle)
                                   : "-";
    return "    ser idx=" + (series.m_pIdx ? std::to_string(series.m_pIdx->m_uiIndex) : "-") +
           " order=" + (series.m_pOrder ? std::to_string(series.m_pOrder->m_uiOrder) : "-") + " name=" + name +
           " cat=" + chartFixtureCache(series.m_pCat.get()) + " val=" + chartFixtureCache(series.m_pVal_Values.get()) +
           " symbol=" + symbol;
}

std::string chartFixtureLabels(const DML_21_2_dLbls* labels) {
    // Three states are kept apart: "-" for no labels element, "none" for one without any of these
    // flags, and otherwise the flags present. An absent flag is left out, while one that is
    // present and false gives, for example, "showVal=0".
    if (!labels) return "-";
    const std::pair<const char*, const OpenXMLBase*> flags[] = {
        {"showLegendKey", labels->m_pShowLegendKey.get()},    {"showVal", labels->m_pShowVal.get()},
        {"showCatName", labels->m_pShowCatName.get()},        {"showSerName", labels->m_pShowSerName.get()},
        {"showPercent", labels->m_pShowPercent.get()},        {"showBubbleSize", labels->m_pShowBubbleSize.get()},
        {"showLeaderLines", labels->m_pShowLeaderLines.get()}};
    std::string text;
    for (const auto& [name, element] : flags) {
        if (!element) continue;
        bool value = false;
        // Each flag class has a boolean of its own name, so the value can be read only after a
        // cast to the right class. Casts that do not fit give null and leave value as it is.
        if (const auto* f = dynamic_cast<const DML_21_2_showLegendKey*>(element)) value = f->m_bShowLegendKey;
        if (const auto* f = dynamic_cast<const DML_21_2_showVal*>(element)) value = f->m_bShowVal;
        if (const auto* f = dynamic_cast<const DML_21_2_showCatName*>(element)) value = f->m_bShowCatName;
        if (const auto* f = dynamic_cast<const DML_21_2_showSerName*>(element)) value = f->m_bShowSerName;
        if (const auto* f = dynamic_cast<const DML_21_2_showPercent*>(element)) value = f->m_bShowPercent;
        if (const auto* f = dynamic_cast<const DML_21_2_showBubbleSize*>(element)) value = f->m_bShowBubbleSize;
        if (const auto* f = dynamic_cast<const DML_21_2_showLeaderLines*>(element)) value = f->m_bShowLeaderLines;
        text += (text.empty() ? "" : " ") + std::string(name) + "=" + chartFixtureFlag(value);
    }
    return text.empty() ? "none" : text;
}

// One group: its axis ids and options, a pie's first explosion, its series and data labels.
void chartFixtureGroup(const char* kind, const DML_21_2_chart_Base& group, std::vector<std::string>& lines) {
    // The ids are joined by commas in the order the group holds them, for example "10,20"; a group
    // without axes prints "-".
    std::string ids;
    for (const Ref<DML_21_2_axId>& id : group.m_pAxIds) ids += (ids.empty() ? "" : ",") + std::to_string(id->m_uiAxId);
    std::string options;
    std::string grouping = "-";
    // The casts go to the base classes, so the kinds of bar chart share this code. A group of
    // another family skips the block and keeps "-" as its grouping unless the line or area case
    // below sets it.
    if (const auto* bar = dynamic_cast<const DML_21_2_bar_chart_Base*>(&group)) {
        if (bar->m_pBarDir_) options += "bar=" + chartFixtureFlag(bar->m_pBarDir_->m_bBar) + " ";
        if (const DML_21_2_grouping_Bar* flags = bar->m_pGrouping_Bar_.get()) {
            grouping = "clustered=" + chartFixtureFlag(flags->m_bClustered) +
                       " stacked=" + chartFixtureFlag(flags->m_bStacked) +
                       " percentStacked=" + chartFixtureFlag(flags->m_bPercentStacked);
        }
    }
    // Line and area groups keep a grouping of the same type under different field names. At most
    // one of the two casts should fit, and a single pointer then serves both.
    const DML_21_2_grouping_* lineOrArea = nullptr;
    if (const auto* line = dynamic_cast<const DML_21_2_line_chart_Base*>(&group)) lineOrArea = line->m_pGrouping_.get();
    if (const auto* area = dynamic_cast<const DML_21_2_area_chart_Base*>(&group))
        lineOrArea = area->m_pGrouping__.get();
    if (lineOrArea) {
        grouping = "stacked=" + chartFixtureFlag(lineOrArea->m_bStacked) +
                   " percentStacked=" + chartFixtureFlag(lineOrArea->m_bPercentStacked);
    }
    options += "grouping " + grouping;
    // The gap width is read from the bar base class, but the overlap below only from
    // DML_21_2_barChart and the smoothing only from DML_21_2_lineChart, so other kinds of the same
    // family print neither.
    if (const auto* bar = dynamic_cast<const DML_21_2_bar_chart_Base*>(&group); bar && bar->m_pGapWidth_) {
        options += " gapWidth=" + std::to_string(bar->m_pGapWidth_->m_uiGapWidth);
    }
    if (const auto* bar = dynamic_cast<const DML_21_2_barChart*>(&group); bar && bar->m_pOverlap) {
        options += " overlap=" + std::to_string(bar->m_pOverlap->m_iOverlap);
    }
    if (const auto* line = dynamic_cast<const DML_21_2_lineChart*>(&group); line && line->m_pSmooth) {
        options += " smooth=" + chartFixtureFlag(line->m_pSmooth->m_bSmooth);
    }
    // A clustered bar group of columns could give "  group barChart axIds=10,20 bar=0 grouping
    // clustered=1 stacked=0 percentStacked=0 gapWidth=150". The options that are absent leave no
    // gap, because each brings its own space.
    lines.push_back(std::string("  group ") + kind + " axIds=" + (ids.empty() ? "-" : ids) + " " + options);
    // The test for an empty list must come before front(). The unchecked cast after it relies on a
    // pie group holding pie series. Only the first series is asked for its explosion, and this
    // line comes before the series lines.
    if (dynamic_cast<const DML_21_2_pie_chart_Base*>(&group) && !group.m_pSers.empty()) {
        const auto& first = static_cast<const DML_21_2_ser_Pie&>(*group.m_pSers.front());
        lines.push_back("    explosion=" +
                        (first.m_pExplosion ? std::to_string(first.m_pExplosion->m_uiExplosion) : std::string("-")));
    }
    for (const Ref<DML_21_2_ser_Base>& series : group.m_pSers) lines.push_back(chartFixtureSeries(*series));
    lines.push_back("    dLbls " + chartFixtureLabels(group.m_pDLbls_.get()));
}

// Three flags are tested, and "r" is the answer for all that is left.
const char* chartFixtureAxisPosition(const DML_21_2_axPos& position) {
    if (position.m_bBottom) return "b";
    if (position.m_bTop) return "t";
    if (position.m_bLeft) return "l";
    return "r";
}

void chartFixturePlotArea(const DML_21_2_plotArea* area, std::vector<std::string>& lines) {
    // A missing plot area still gives a line, so the expected text shows its absence.
    if (!area) {
        lines.push_back("plotArea -");
        return;
    }
    lines.push_back("plotArea");
    // The groups in the order of their tags in the part, as openpyxl lists them.
    std::vector<std::pair<const XMLTag*, const DML_21_2_chart_Base*>> groups;
    // The plot area has one field for each kind of group, which loses their order in the part. The
    // fields present are collected here with their source tags so that the loop below can restore
    // it. Null fields must be skipped, because the tag is read through the pointer.
    for (const DML_21_2_chart_Base* group : std::initializer_list<const DML_21_2_chart_Base*>{
             area->m_pArea3DChart.get(), area->m_pAreaChart.get(), area->m_pBar3DChart.get(), area->m_pBarChart.get(),
             area->m_pBubbleChart.get(), area->m_pDoughnutChart.get(), area->m_pLine3DChart.get(),
             area->m_pLineChart.get(), area->m_pOfPieChart.get(), area->m_pPie3DChart.get(), area->m_pPieChart.get(),
             area->m_pRadarChart.get(), area->m_pScatterChart.get(), area->m_pStockChart.get(),
             area->m_pSurface3DChart.get(), area->m_pSurfaceChart.get()}) {
        if (group) groups.emplace_back(group->m_pXMLTag, group);
    }
    for (uint32_t i = 0; i < area->m_pXMLTag->GetSubTagCount(); ++i) {
        for (const auto& [tag, group] : groups) {
            // Tags are compared by address: each group remembers the very tag it was made from. A
            // new kind of group needs an entry in the list above, or it will print no lines.
            if (tag != area->m_pXMLTag->GetSubTag(i)) continue;
            const std::string name = tag->GetName_()->toUTF8();
            // Cuts the two characters of the "c:" prefix, so "c:barChart" is printed as
            // "barChart".
            chartFixtureGroup(name.substr(2).c_str(), *group, lines);
        }
    }
    // Axes need no sorting step like the groups: they are held in one list and printed in its
    // order, with the kind taken from the source tag.
    for (const Ref<DML_21_2_Base>& base : area->m_pAxes) {
        const std::string kind = base->m_pXMLTag->GetName_()->toUTF8().substr(2);
        const DML_21_2_axId* id = nullptr;
        const DML_21_2_axPos* position = nullptr;
        const DML_21_2_crosses* crosses = nullptr;
        const DML_21_2_numFmt* format = nullptr;
        // The four axis classes have fields of the same names, so one generic lambda serves them
        // all. A cast that does not fit passes null, and the early return keeps it from
        // overwriting what the fitting one has stored.
        auto take = [&](const auto* axis) {
            if (!axis) return;
            id = axis->m_pAxId.get();
            position = axis->m_pAxPos.get();
            crosses = axis->m_pCrosses.get();
            format = axis->m_pNumFmt.get();
        };
        take(dynamic_cast<const DML_21_2_catAx*>(base.get()));
        take(dynamic_cast<const DML_21_2_valAx*>(base.get()));
        take(dynamic_cast<const DML_21_2_dateAx*>(base.get()));
        take(dynamic_cast<const DML_21_2_serAx*>(base.get()));
        std::string crossing = "-";
        // Max is tested before min, and "autoZero" stands for a crosses element with neither flag
        // set; "-" means there is no such element.
        if (crosses) crossing = crosses->m_bMax ? "max" : crosses->m_bMin ? "min" : "autoZero";
        std::string number = "-";
        // The format code and the flag that links it to the source are joined by a slash, as in
        // "General/1".
        if (format)
            number = chartFixtureText(format->m_psFormatCode.get()) + "/" + chartFixtureFlag(format->m_bSourceLinked);
        lines.push_back("  axis " + kind + " id=" + (id ? std::to_string(id->m_uiAxId) : std::string("-")) +
                        " axPos=" + (position ? chartFixtureAxisPosition(*position) : "-") + " crosses=" + crossing +
                        " numFmt=" + number);
    }
}

void chartFixturePartLines(XMLTag* root, std::vector<std::string>& lines) {
    // Parsing gives an object even when the root has another name, so the conservation check can
    // run on it before the name is looked at.
    Ref<DML_21_2_chartSpace> space = DML_21_2_chartSpace::ParseChartSpace(root, nullptr);
    // Checked for each part, whatever its lines say: the list names what the tree failed to keep
    // of the source, and the first entry is shown on failure. The test for empty guards front().
    const std::vector<std::string> lost = testing::ConservationDifferences(space.get(), "DML_21_2_chartSpace");
    EXPECT_TRUE(lost.empty()) << (lost.empty() ? "" : lost.front());
    if (!root->MatchName(std::u16string_view(u"c:chartSpace"))) {
        // A default namespace: no child is one of ours, so every one is kept as it is.
        const uint32_t kept = space->GetUnrecognisedSubTags() ? space->GetUnrecognisedSubTags()->count() : 0;
        EXPECT_EQ(kept, root->GetSubTagCount());
        EXPECT_FALSE(space->m_pChart_);
        lines.push_back("unprefixed children=" + std::to_string(kept));
        // Nothing was read into fields for such a part, so its single line with the number of
        // children is all there is to compare.
        return;
    }
    lines.push_back("lang " + chartFixtureText(space->m_pLang ? space->m_pLang->m_psLang.get() : nullptr));
    lines.push_back(std::string("roundedCorners ") +
                    (space->m_pRoundedCorners ? (space->m_pRoundedCorners->m_bRoundedCorners ? "1" : "0") : "-"));
    lines.push_back("style " + (space->m_pStyle ? std::to_string(space->m_pStyle->m_uiStyle) : std::string("-")));
    const DML_21_2_chart_* chart = space->m_pChart_.get();
    // The legend is null if either the chart or its legend is absent, so the lines below need to
    // test only this one pointer.
    const DML_21_2_legend* legend = chart ? chart->m_pLegend.get() : nullptr;
    lines.push_back(std::string("legendPos ") +
                    (legend && legend->m_pLegendPos ? chartFixtureLegendPosition(*legend->m_pLegendPos) : "-"));
    if (legend) chartFixtureManualLayout("legend", legend->m_pLayout.get(), lines);
    if (chart && chart->m_pTitle) chartFixtureManualLayout("title", chart->m_pTitle->m_pLayout.get(), lines);
    // The rotations are printed only if the part has a 3-D view; inside it a missing angle still
    // gives "-".
    if (chart && chart->m_pView3D) {
        const DML_21_2_view3D& view = *chart->m_pView3D;
        lines.push_back("view3D rotX=" + (view.m_pRotX ? std::to_string(view.m_pRotX->m_iRotX) : std::string("-")) +
                        " rotY=" + (view.m_pRotY ? std::to_string(view.m_pRotY->m_iRotY) : std::string("-")));
    }
    chartFixturePlotArea(chart ? chart->m_pPlotArea.get() : nullptr, lines);
    // Starts again from the root, so the titles and references of the chart, its axes and its
    // series all come after the plot area lines.
    chartFixtureTitlesAndReferences(root, lines);
}

TEST(ChartFixtures, PartsGiveWhatOpenpyxlReads) {
    // A vector of pairs and not a map, so the packages keep the order of the list below.
    std::vector<std::pair<std::string, std::vector<std::string>>> packages;
    for (const char* package : {"lo_charts.docx", "lo_charts.pptx", "lo_charts.xlsx", "openpyxl_charts.xlsx"}) {
        std::vector<std::string> lines;
        // The pattern runs to the end of the name and allows only digits after "chart", so
        // "/charts/chart1.xml" matches, while style, colour or relationship files of the same
        // folder do not.
        const auto parts =
            testing::ReadElementFixtureParts(package, std::regex("/charts/chart[0-9]+\\.xml$"), "ooxml/charts/");
        // Without this check a package in which no chart part is found would show up only as an
        // empty list of lines.
        EXPECT_FALSE(parts.empty()) << package;
        for (const testing::ElementFixturePart& part : parts) {
            // Adds the part's name to failures raised inside the helpers, which otherwise would
            // not tell which part was being read.
            SCOPED_TRACE(part.name);
            lines.push_back("part " + part.name);
            chartFixturePartLines(part.document->GetRootTag(), lines);
        }
        // The vector is moved out and declared anew in each round, so the next package starts
        // without lines.
        packages.emplace_back(package, std::move(lines));
    }
    // The comparison comes after all packages are read, since one file holds the expected lines
    // for all of them.
    testing::ExpectFixtureJsonLines(testing::PackageLinesJson(packages), "charts.json", "ooxml/charts/");
}

}  // namespace
}  // namespace tsr
