// The element tree of a slide table against the XML parse of the same part: a generated table of
// 200 and 400 rows of 20 cells, each cell with its properties (margins, borders, a fill) and a text
// body of one paragraph of two runs, as an office suite writes them.
//   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTSR_BUILD_BENCH=ON
//   cmake --build build/release --target bench_ooxml_elements_bench
//   build/release/bench/bench_ooxml_elements_bench
// Prints the time per part of each, then the ratios the goals are stated in: the element tree at
// most the parse (ParseTbl / parse <= 1.0) and 400 rows at most 2.2 times 200 (ParseTbl 400 / 200).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/CpuTimeRatioReporter.h"
#include "engine/containers/XMLHelper.h"
#include "engine/ooxml/DML_Tables.h"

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

const ElementsBenchPart& elementsBenchPart(int rows) {
    static std::map<int, ElementsBenchPart> parts;
    ElementsBenchPart& part = parts[rows];
    if (!part.text) {
        part.text = tsr::String::createFromUTF8(elementsBenchTable(rows));
        part.document = tsr::XMLHelper::ParseXML(part.text, false, false);
    }
    return part;
}

// The yardstick: the part's text into an XML tree.
void XmlParse(benchmark::State& state) {
    const ElementsBenchPart& part = elementsBenchPart(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        tsr::Ref<tsr::XMLDocument> document = tsr::XMLHelper::ParseXML(part.text, false, false);
        if (!document) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(document.get());
    }
}

// The element tree over the parsed part, as the table import makes it.
void ParseTbl(benchmark::State& state) {
    const ElementsBenchPart& part = elementsBenchPart(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        tsr::Ref<tsr::DML_21_1_3_tbl> table = tsr::DML_21_1_3_tbl::ParseTbl(part.document->GetRootTag(), nullptr);
        if (table->m_pTrs.size() != static_cast<size_t>(state.range(0))) state.SkipWithError("rows lost");
        benchmark::DoNotOptimize(table.get());
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Both sides free whole trees every iteration: keep freed memory in the process, so that
    // handing pages back does not swamp what is measured (see xml_parse_bench.cpp).
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    for (int rows : {200, 400}) {
        benchmark::RegisterBenchmark("XmlParse", XmlParse)->Arg(rows)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("ParseTbl", ParseTbl)->Arg(rows)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    tsr::bench::CpuTimeRatioReporter reporter({
        {"ParseTbl / XML parse, 200 rows", "ParseTbl/200", "XmlParse/200", 1.0},
        {"ParseTbl 400 rows / 200 rows", "ParseTbl/400", "ParseTbl/200", 2.2},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
