// The element tree of a slide table against the XML parse of the same part: a generated table of
// 200 and 400 rows of 20 cells, each cell with its properties (margins, borders, a fill) and a text
// body of one paragraph of two runs, as an office suite writes them. Then the same for a chart
// part: a bar chart of 10 series, each with 10,000 and 20,000 cached points of categories and of
// values, a name and its axes, read by ParseChartSpace.
//   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTSR_BUILD_BENCH=ON
//   cmake --build build/release --target bench_ooxml_elements_bench
//   build/release/bench/bench_ooxml_elements_bench
// Prints the time per part of each, then the ratios the goals are stated in: the element tree at
// most the parse (ParseTbl / parse <= 1.0, ParseChartSpace / parse <= 1.0) and twice the content at
// most 2.2 times the time (ParseTbl 400 / 200, ParseChartSpace 20,000 / 10,000 points).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/CpuTimeRatioReporter.h"
#include "engine/containers/XMLHelper.h"
#include "engine/ooxml/DML_Tables.h"
#include "engine/ooxml/charts/DML_ChartPlot.h"
#include "engine/ooxml/charts/DML_Charts.h"

namespace {

constexpr int kCellsPerRow = 20;

std::string elementsBenchCell(int row, int col) {
    const std::string text = "r" + std::to_string(row) + "c" + std::to_string(col);
    std::string xml = col == 0 && row % 7 == 0 ? "<a:tc gridSpan=\"2\">" : "<a:tc>";
    xml +=
        "<a:txBody><a:bodyPr lIns=\"90000\" rIns=\"90000\" tIns=\"45000\" bIns=\"45000\" anchor=\"t\">"
        "<a:noAutofit/></a:bodyPr><a:lstStyle/><a:p><a:r><a:rPr lang=\"en-US\" sz=\"1800\" b=\"0\">"
        "<a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill><a:latin typeface=\"Arial\"/></a:rPr><a:t>" +
        text +
        "</a:t></a:r><a:r><a:rPr lang=\"en-US\" sz=\"1800\" b=\"1\"/><a:t> cell</a:t></a:r>"
        "<a:endParaRPr lang=\"en-US\" sz=\"1800\"/></a:p></a:txBody>"
        "<a:tcPr anchor=\"t\" marL=\"90000\" marR=\"90000\"><a:lnL w=\"12700\"><a:solidFill><a:srgbClr "
        "val=\"c9211e\"/></a:solidFill></a:lnL><a:lnR><a:noFill/></a:lnR><a:lnT><a:noFill/></a:lnT>"
        "<a:lnB w=\"12700\"><a:solidFill><a:srgbClr val=\"00a933\"/></a:solidFill></a:lnB><a:solidFill>"
        "<a:srgbClr val=\"729fcf\"/></a:solidFill></a:tcPr></a:tc>";
    return xml;
}

std::string elementsBenchTable(int rows) {
    std::string xml =
        "<a:tbl xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:tblPr firstRow=\"1\" "
        "bandRow=\"1\"><a:tableStyleId>{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}</a:tableStyleId></a:tblPr><a:tblGrid>";
    for (int col = 0; col < kCellsPerRow; ++col) xml += "<a:gridCol w=\"457200\"/>";
    xml += "</a:tblGrid>";
    for (int row = 0; row < rows; ++row) {
        xml += "<a:tr h=\"370840\">";
        for (int col = 0; col < kCellsPerRow; ++col) xml += elementsBenchCell(row, col);
        xml += "</a:tr>";
    }
    return xml + "</a:tbl>";
}

struct ElementsBenchPart {
    tsr::Ref<tsr::String> text;
    tsr::Ref<tsr::XMLDocument> document;
};

// A part's text, made once per size by its maker, and its XML tree.
template <std::string (*Make)(int)>
const ElementsBenchPart& elementsBenchPart(int size) {
    static std::map<int, ElementsBenchPart> parts;
    ElementsBenchPart& part = parts[size];
    if (!part.text) {
        part.text = tsr::String::createFromUTF8(Make(size));
        part.document = tsr::XMLHelper::ParseXML(part.text, false, false);
    }
    return part;
}

// The yardstick: the part's text into an XML tree.
template <std::string (*Make)(int)>
void XmlParse(benchmark::State& state) {
    const ElementsBenchPart& part = elementsBenchPart<Make>(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        tsr::Ref<tsr::XMLDocument> document = tsr::XMLHelper::ParseXML(part.text, false, false);
        if (!document) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(document.get());
    }
}

// The element tree over the parsed part, as the table import makes it.
void ParseTbl(benchmark::State& state) {
    const ElementsBenchPart& part = elementsBenchPart<elementsBenchTable>(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        tsr::Ref<tsr::DML_21_1_3_tbl> table = tsr::DML_21_1_3_tbl::ParseTbl(part.document->GetRootTag(), nullptr);
        if (table->m_pTrs.size() != static_cast<size_t>(state.range(0))) state.SkipWithError("rows lost");
        benchmark::DoNotOptimize(table.get());
    }
}

constexpr int kChartBenchSeries = 10;

std::string chartBenchSeries(int series, int points) {
    const std::string column(1, static_cast<char>('B' + series));
    std::string xml =
        "<c:ser><c:idx val=\"" + std::to_string(series) + "\"/><c:order val=\"" + std::to_string(series) +
        "\"/><c:tx><c:strRef><c:f>Data!$" + column +
        "$1</c:f><c:strCache><c:ptCount val=\"1\"/><c:pt idx=\"0\"><c:v>Series " + std::to_string(series) +
        "</c:v></c:pt></c:strCache></c:strRef></c:tx><c:spPr><a:solidFill><a:srgbClr "
        "val=\"4f81bd\"/></a:solidFill></c:spPr><c:invertIfNegative val=\"0\"/><c:cat><c:strRef>"
        "<c:f>Data!$A$2:$A$" +
        std::to_string(points + 1) + "</c:f><c:strCache><c:ptCount val=\"" + std::to_string(points) + "\"/>";
    for (int i = 0; i < points; ++i) {
        xml += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>Row " + std::to_string(i) + "</c:v></c:pt>";
    }
    xml += "</c:strCache></c:strRef></c:cat><c:val><c:numRef><c:f>Data!$" + column + "$2:$" + column + "$" +
           std::to_string(points + 1) + "</c:f><c:numCache><c:formatCode>General</c:formatCode><c:ptCount val=\"" +
           std::to_string(points) + "\"/>";
    for (int i = 0; i < points; ++i) {
        xml += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>" + std::to_string((i * 37 + series) % 1000) +
               ".25</c:v></c:pt>";
    }
    return xml + "</c:numCache></c:numRef></c:val></c:ser>";
}

std::string chartBenchPart(int points) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><c:chartSpace "
        "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><c:lang val=\"en-US\"/><c:chart>"
        "<c:plotArea><c:layout/><c:barChart><c:barDir val=\"col\"/><c:grouping val=\"clustered\"/>"
        "<c:varyColors val=\"0\"/>";
    for (int series = 0; series < kChartBenchSeries; ++series) xml += chartBenchSeries(series, points);
    xml +=
        "<c:gapWidth val=\"150\"/><c:axId val=\"1\"/><c:axId val=\"2\"/></c:barChart><c:catAx><c:axId val=\"1\"/>"
        "<c:scaling><c:orientation val=\"minMax\"/></c:scaling><c:delete val=\"0\"/><c:axPos val=\"b\"/>"
        "<c:numFmt formatCode=\"General\" sourceLinked=\"1\"/><c:tickLblPos val=\"nextTo\"/>"
        "<c:crossAx val=\"2\"/><c:crosses val=\"autoZero\"/><c:auto val=\"1\"/><c:lblAlgn val=\"ctr\"/>"
        "<c:lblOffset val=\"100\"/></c:catAx><c:valAx><c:axId val=\"2\"/><c:scaling><c:orientation "
        "val=\"minMax\"/></c:scaling><c:axPos val=\"l\"/><c:majorGridlines/><c:numFmt formatCode=\"General\" "
        "sourceLinked=\"1\"/><c:tickLblPos val=\"nextTo\"/><c:crossAx val=\"1\"/><c:crosses val=\"autoZero\"/>"
        "<c:crossBetween val=\"between\"/></c:valAx></c:plotArea><c:legend><c:legendPos val=\"r\"/></c:legend>"
        "<c:plotVisOnly val=\"1\"/></c:chart></c:chartSpace>";
    return xml;
}

// The chart space over the parsed part, as the chart readers make it.
void ParseChartSpace(benchmark::State& state) {
    const ElementsBenchPart& part = elementsBenchPart<chartBenchPart>(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        tsr::Ref<tsr::DML_21_2_chartSpace> space =
            tsr::DML_21_2_chartSpace::ParseChartSpace(part.document->GetRootTag(), nullptr);
        const tsr::DML_21_2_plotArea* area = space->m_pChart_ ? space->m_pChart_->m_pPlotArea.get() : nullptr;
        if (!area || !area->m_pBarChart || area->m_pBarChart->m_pSers.size() != kChartBenchSeries) {
            state.SkipWithError("series lost");
        }
        benchmark::DoNotOptimize(space.get());
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Both sides free whole trees every iteration: keep freed memory in the process, so that
    // handing pages back does not swamp what is measured (see xml_parse_bench.cpp).
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    for (int rows : {200, 400}) {
        benchmark::RegisterBenchmark("XmlParse", XmlParse<elementsBenchTable>)
            ->Arg(rows)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("ParseTbl", ParseTbl)->Arg(rows)->Unit(benchmark::kMillisecond);
    }
    for (int points : {10000, 20000}) {
        benchmark::RegisterBenchmark("XmlParseChart", XmlParse<chartBenchPart>)
            ->Arg(points)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("ParseChartSpace", ParseChartSpace)->Arg(points)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    tsr::bench::CpuTimeRatioReporter reporter({
        {"ParseTbl / XML parse, 200 rows", "ParseTbl/200", "XmlParse/200", 1.0},
        {"ParseTbl 400 rows / 200 rows", "ParseTbl/400", "ParseTbl/200", 2.2},
        {"ParseChartSpace / XML parse, 10,000 points", "ParseChartSpace/10000", "XmlParseChart/10000", 1.0},
        {"ParseChartSpace 20,000 points / 10,000", "ParseChartSpace/20000", "ParseChartSpace/10000", 2.2},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
