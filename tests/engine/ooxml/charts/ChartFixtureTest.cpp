#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/ooxml/charts/DML_ChartRichText.h"
#include "engine/ooxml/charts/DML_Charts.h"
#include "tests/engine/ooxml/ElementFixtureParts.h"
#include "tests/support/ElementConservation.h"

// The chart parts of tests/fixtures/ooxml/charts: an openpyxl workbook re-saved by LibreOffice, and
// a LibreOffice Writer text and Impress slide with a chart (see the NOTE there). The lines written
// here must be the ones the fixture script wrote from openpyxl's reading of the same parts.
namespace tsr {
namespace {

std::string chartFixtureText(const String* text) { return text ? text->toUTF8() : std::string("-"); }

const char* chartFixtureLegendPosition(const DML_21_2_legendPos& position) {
    if (position.m_bBottom) return "b";
    if (position.m_bTop) return "t";
    if (position.m_bLeft) return "l";
    if (position.m_bRight) return "r";
    if (position.m_bTopRight) return "tr";
    return "(none)";
}

void chartFixtureManualLayout(const char* owner, const DML_21_2_layout* layout, std::vector<std::string>& lines) {
    if (!layout || !layout->m_pManualLayout) return;
    const DML_21_2_manualLayout& manual = *layout->m_pManualLayout;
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
    for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i) {
        XMLTag* child = tag->GetSubTag(i);
        if (child->MatchName(std::u16string_view(u"c:title"))) {
            Ref<DML_21_2_title> title = DML_21_2_title::ParseTitle(child, nullptr);
            std::string text = "-";
            if (title->m_pTx_Chart && title->m_pTx_Chart->m_pRich) {
                text = title->m_pTx_Chart->m_pRich->GetString()->toUTF8();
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
                    const auto* point = static_cast<const DML_21_2_pt_String*>(base.get());
                    lines.push_back("    pt " + std::to_string(point->m_uiIdx) + " " +
                                    chartFixtureText(point->m_pV_Text ? point->m_pV_Text->m_psV.get() : nullptr));
                }
            }
        }
        chartFixtureTitlesAndReferences(child, lines);
    }
}

void chartFixturePartLines(XMLTag* root, std::vector<std::string>& lines) {
    Ref<DML_21_2_chartSpace> space = DML_21_2_chartSpace::ParseChartSpace(root, nullptr);
    const std::vector<std::string> lost = testing::ConservationDifferences(space.get(), "DML_21_2_chartSpace");
    EXPECT_TRUE(lost.empty()) << (lost.empty() ? "" : lost.front());
    if (!root->MatchName(std::u16string_view(u"c:chartSpace"))) {
        // A default namespace: no child is one of ours, so every one is kept as it is.
        const uint32_t kept = space->GetUnrecognisedSubTags() ? space->GetUnrecognisedSubTags()->count() : 0;
        EXPECT_EQ(kept, root->GetSubTagCount());
        EXPECT_FALSE(space->m_pChart_);
        lines.push_back("unprefixed children=" + std::to_string(kept));
        return;
    }
    lines.push_back("lang " + chartFixtureText(space->m_pLang ? space->m_pLang->m_psLang.get() : nullptr));
    lines.push_back(std::string("roundedCorners ") +
                    (space->m_pRoundedCorners ? (space->m_pRoundedCorners->m_bRoundedCorners ? "1" : "0") : "-"));
    lines.push_back("style " + (space->m_pStyle ? std::to_string(space->m_pStyle->m_uiStyle) : std::string("-")));
    const DML_21_2_chart_* chart = space->m_pChart_.get();
    const DML_21_2_legend* legend = chart ? chart->m_pLegend.get() : nullptr;
    lines.push_back(std::string("legendPos ") +
                    (legend && legend->m_pLegendPos ? chartFixtureLegendPosition(*legend->m_pLegendPos) : "-"));
    if (legend) chartFixtureManualLayout("legend", legend->m_pLayout.get(), lines);
    if (chart && chart->m_pTitle) chartFixtureManualLayout("title", chart->m_pTitle->m_pLayout.get(), lines);
    if (chart && chart->m_pView3D) {
        const DML_21_2_view3D& view = *chart->m_pView3D;
        lines.push_back("view3D rotX=" + (view.m_pRotX ? std::to_string(view.m_pRotX->m_iRotX) : std::string("-")) +
                        " rotY=" + (view.m_pRotY ? std::to_string(view.m_pRotY->m_iRotY) : std::string("-")));
    }
    chartFixtureTitlesAndReferences(root, lines);
}

TEST(ChartFixtures, PartsGiveWhatOpenpyxlReads) {
    std::vector<std::pair<std::string, std::vector<std::string>>> packages;
    for (const char* package : {"lo_charts.docx", "lo_charts.pptx", "lo_charts.xlsx", "openpyxl_charts.xlsx"}) {
        std::vector<std::string> lines;
        const auto parts =
            testing::ReadElementFixtureParts(package, std::regex("/charts/chart[0-9]+\\.xml$"), "ooxml/charts/");
        EXPECT_FALSE(parts.empty()) << package;
        for (const testing::ElementFixturePart& part : parts) {
            SCOPED_TRACE(part.name);
            lines.push_back("part " + part.name);
            chartFixturePartLines(part.document->GetRootTag(), lines);
        }
        packages.emplace_back(package, std::move(lines));
    }
    testing::ExpectFixtureJsonLines(testing::PackageLinesJson(packages), "charts.json", "ooxml/charts/");
}

}  // namespace
}  // namespace tsr
