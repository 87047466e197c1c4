// The drawing reader over a generated slide part against the XML parse of the same part: 10,000
// and 20,000 shapes of several presets with solid, gradient, pattern and no fills, lines with
// widths, dashes and arrowheads, scheme colours resolved through the master's colour map and a
// theme, and every tenth shape in a group of five members.
//   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTSR_BUILD_BENCH=ON
//   cmake --build build/release --target bench_drawingml_read_bench
//   build/release/bench/bench_drawingml_read_bench
// Prints the time per part of each, then the ratios the goals are stated in: the whole read (the
// parse and AddShapesToContainer over its tree) at most twice the parse alone, and twice the shapes
// at most 2.2 times the time. Tables of 50 x 20 cells (10 and 20 of them in a slide) and charts of
// 10 series x 1,000 points (2 and 4 chart parts, each parsed and read with ChartFromChartSpace):
// twice the content at most 2.2 times the time.
// On a busy machine the times of one build swing by half from run to run. The work itself is
// repeatable under valgrind, with a last-level cache smaller than the parsed tree so that first
// touches show as misses (prefetches are not modelled there):
//   valgrind --tool=callgrind --cache-sim=yes --LL=2097152,16,64
//       build/release/bench/bench_drawingml_read_bench --benchmark_filter='ReadShapes/10000'
//       --benchmark_min_time=0.01   (one command)
//   callgrind_annotate --inclusive=yes --show=Ir,DLmr,DLmw --sort=DLmr callgrind.out.PID
// One iteration there is the parse, AddShapesToContainer, the drawing objects freed and, at the
// end, the tree freed (under the hook's destructor); the part's text is made once before it.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <map>
#include <string>

#include "bench/CpuTimeRatioReporter.h"
#include "engine/containers/XMLHelper.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/objects/TessaryTable.h"
#include "engine/ooxml/OpenXMLReaderWriter_Charts.h"
#include "engine/ooxml/OpenXMLReaderWriter_Shapes.h"
#include "engine/ooxml/charts/DML_Charts.h"
#include "tests/support/drawing/DrawingMLSlideHook.h"
#include "tests/support/drawing/DrawingMLTestPackage.h"

namespace {

std::string drawingBenchShape(int id) {
    static const char* const kPresets[] = {"rect", "roundRect", "ellipse", "rightArrow", "star5", "triangle"};
    static const char* const kFills[] = {
        "<a:solidFill><a:srgbClr val=\"4F81BD\"><a:alpha val=\"50000\"/></a:srgbClr></a:solidFill>",
        "<a:solidFill><a:schemeClr val=\"accent1\"><a:lumMod val=\"75000\"/></a:schemeClr></a:solidFill>",
        "<a:gradFill><a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"0000FF\"/></a:gs><a:gs pos=\"100000\">"
        "<a:schemeClr val=\"bg1\"/></a:gs></a:gsLst><a:lin ang=\"5400000\"/></a:gradFill>",
        "<a:pattFill prst=\"ltHorz\"><a:fgClr><a:srgbClr val=\"00FF00\"/></a:fgClr><a:bgClr><a:srgbClr "
        "val=\"FFFFFF\"/></a:bgClr></a:pattFill>",
        "<a:noFill/>"};
    const std::string n = std::to_string(id);
    return "<p:sp><p:nvSpPr><p:cNvPr id=\"" + n + "\" name=\"Shape " + n +
           "\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm rot=\"" + std::to_string(id * 60000 % 21600000) +
           "\"><a:off x=\"" + std::to_string(id * 1270 % 9000000) + "\" y=\"" + std::to_string(id * 2540 % 6000000) +
           "\"/><a:ext cx=\"914400\" cy=\"457200\"/></a:xfrm><a:prstGeom prst=\"" + kPresets[id % 6] +
           "\"><a:avLst/></a:prstGeom>" + kFills[id % 5] +
           "<a:ln w=\"12700\"><a:solidFill><a:schemeClr val=\"tx1\"/></a:solidFill><a:prstDash val=\"dash\"/>"
           "<a:headEnd type=\"triangle\" w=\"med\" len=\"med\"/></a:ln></p:spPr><p:style><a:lnRef idx=\"1\">"
           "<a:schemeClr val=\"accent1\"/></a:lnRef><a:fillRef idx=\"1\"><a:schemeClr val=\"accent1\"/></a:fillRef>"
           "<a:effectRef idx=\"0\"/><a:fontRef idx=\"minor\"/></p:style></p:sp>";
}

std::string drawingBenchSlide(int shapes) {
    std::string xml =
        "<p:sld xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
        "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><p:cSld><p:spTree>";
    for (int id = 0; id < shapes;) {
        if (id % 10 == 0) {
            xml +=
                "<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"g\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
                "<p:grpSpPr><a:xfrm><a:off x=\"914400\" y=\"914400\"/><a:ext cx=\"1828800\" cy=\"1828800\"/>"
                "<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"3657600\" cy=\"3657600\"/></a:xfrm></p:grpSpPr>";
            for (int member = 0; member < 5 && id < shapes; ++member) xml += drawingBenchShape(id++);
            xml += "</p:grpSp>";
        } else {
            xml += drawingBenchShape(id++);
        }
    }
    return xml + "</p:spTree></p:cSld></p:sld>";
}

struct DrawingBenchPart {
    tsr::Ref<tsr::String> text;
    tsr::Ref<tsr::OpenXMLDocument> package;
};

const DrawingBenchPart& drawingBenchPart(int shapes) {
    static std::map<int, DrawingBenchPart> parts;
    DrawingBenchPart& part = parts[shapes];
    if (!part.text) {
        part.text = tsr::String::createFromUTF8(drawingBenchSlide(shapes));
        part.package = tsr::testing::DrawingMLTestPackage("<p:sld xmlns:p=\"p\"/>");
    }
    return part;
}

size_t drawingBenchCount(const tsr::OpenXMLReaderWriter::DrawingObjectList& objects) {
    size_t count = 0;
    for (const auto& object : objects) {
        if (auto* group = tsr::cast<tsr::TessaryObjectGroup>(object.get()))
            count += drawingBenchCount(group->GetSubObjects());
        else ++count;
    }
    return count;
}

// The yardstick: the part's text into an XML tree.
void XmlParse(benchmark::State& state) {
    const DrawingBenchPart& part = drawingBenchPart(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        tsr::Ref<tsr::XMLDocument> document = tsr::XMLHelper::ParseXML(part.text, false, false);
        if (!document) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(document.get());
    }
}

// The whole read: the parse, then every shape of the tree into drawing objects.
void ReadShapes(benchmark::State& state) {
    const DrawingBenchPart& part = drawingBenchPart(static_cast<int>(state.range(0)));
    tsr::Ref<tsr::testing::DrawingMLSlideHook> hook =
        tsr::make<tsr::testing::DrawingMLSlideHook>(part.package.get(), tsr::testing::kDrawingMLTestSlidePath);
    for (auto _ : state) {
        // The last iteration's tree is freed first, as the yardstick frees its own, so that two
        // trees are never held at once.
        hook->SetSlide(nullptr);
        hook->SetSlide(tsr::XMLHelper::ParseXML(part.text, false, false));
        const tsr::OpenXMLReaderWriter::DrawingObjectList objects = hook->ReadShapeTree(nullptr);
        if (drawingBenchCount(objects) != static_cast<size_t>(state.range(0))) state.SkipWithError("shapes lost");
        benchmark::DoNotOptimize(objects.data());
    }
}

// A slide of graphic frames, each a table of 50 rows x 20 columns with a header row and bands.
std::string drawingBenchTableSlide(int tables) {
    std::string xml =
        "<p:sld xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
        "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"><p:cSld><p:spTree>";
    for (int t = 0; t < tables; ++t) {
        xml +=
            "<p:graphicFrame><p:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"9144000\" cy=\"9144000\"/></p:xfrm>"
            "<a:graphic><a:graphicData uri=\"t\"><a:tbl><a:tblPr firstRow=\"1\" bandRow=\"1\"/><a:tblGrid>";
        for (int c = 0; c < 20; ++c) xml += "<a:gridCol w=\"457200\"/>";
        xml += "</a:tblGrid>";
        for (int r = 0; r < 50; ++r) {
            xml += "<a:tr h=\"182880\">";
            for (int c = 0; c < 20; ++c)
                xml += "<a:tc><a:txBody><a:bodyPr/><a:p><a:r><a:t>" + std::to_string(r * 20 + c) +
                       "</a:t></a:r></a:p></a:txBody><a:tcPr anchor=\"ctr\"><a:lnT><a:solidFill><a:srgbClr "
                       "val=\"000000\"/></a:solidFill></a:lnT></a:tcPr></a:tc>";
            xml += "</a:tr>";
        }
        xml += "</a:tbl></a:graphicData></a:graphic></p:graphicFrame>";
    }
    return xml + "</p:spTree></p:cSld></p:sld>";
}

// A chart part of 10 series of 1,000 cached points each.
std::string drawingBenchChartPart() {
    std::string xml =
        "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart>"
        "<c:plotArea><c:lineChart>";
    for (int s = 0; s < 10; ++s) {
        xml +=
            "<c:ser><c:idx val=\"" + std::to_string(s) + "\"/><c:cat><c:strRef><c:strCache><c:ptCount val=\"1000\"/>";
        for (int i = 0; i < 1000; ++i)
            xml += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>C" + std::to_string(i) + "</c:v></c:pt>";
        xml += "</c:strCache></c:strRef></c:cat><c:val><c:numRef><c:numCache><c:ptCount val=\"1000\"/>";
        for (int i = 0; i < 1000; ++i)
            xml += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>" + std::to_string(i * 0.25 + s) + "</c:v></c:pt>";
        xml += "</c:numCache></c:numRef></c:val></c:ser>";
    }
    return xml + "</c:lineChart></c:plotArea></c:chart></c:chartSpace>";
}

void ReadTables(benchmark::State& state) {
    static std::map<int64_t, tsr::Ref<tsr::String>> texts;
    tsr::Ref<tsr::String>& text = texts[state.range(0)];
    if (!text) text = tsr::String::createFromUTF8(drawingBenchTableSlide(static_cast<int>(state.range(0))));
    const DrawingBenchPart& part = drawingBenchPart(10000);
    tsr::Ref<tsr::testing::DrawingMLSlideHook> hook =
        tsr::make<tsr::testing::DrawingMLSlideHook>(part.package.get(), tsr::testing::kDrawingMLTestSlidePath);
    for (auto _ : state) {
        hook->SetSlide(tsr::XMLHelper::ParseXML(text, false, false));
        const tsr::OpenXMLReaderWriter::DrawingObjectList objects = hook->ReadShapeTree(nullptr);
        if (objects.size() != static_cast<size_t>(state.range(0))) state.SkipWithError("tables lost");
        benchmark::DoNotOptimize(objects.data());
    }
}

void ReadCharts(benchmark::State& state) {
    static const tsr::Ref<tsr::String> text = tsr::String::createFromUTF8(drawingBenchChartPart());
    for (auto _ : state) {
        for (int64_t c = 0; c < state.range(0); ++c) {
            tsr::Ref<tsr::XMLDocument> document = tsr::XMLHelper::ParseXML(text, false, false);
            const tsr::Ref<tsr::DML_21_2_chartSpace> space =
                tsr::DML_21_2_chartSpace::ParseChartSpace(document->GetRootTag(), nullptr);
            const tsr::Ref<tsr::TessaryChartBase> chart =
                tsr::OpenXMLReaderWriter::ChartFromChartSpace(nullptr, space.get(), nullptr, nullptr, nullptr);
            if (!chart || chart->GetSeriesCount() != 10) state.SkipWithError("series lost");
            benchmark::DoNotOptimize(chart.get());
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Both sides free whole trees every iteration: keep freed memory in the process, so that
    // handing pages back does not swamp what is measured (see xml_parse_bench.cpp).
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    for (int shapes : {10000, 20000}) {
        benchmark::RegisterBenchmark("XmlParse", XmlParse)->Arg(shapes)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("ReadShapes", ReadShapes)->Arg(shapes)->Unit(benchmark::kMillisecond);
    }
    for (int tables : {10, 20})
        benchmark::RegisterBenchmark("ReadTables", ReadTables)->Arg(tables)->Unit(benchmark::kMillisecond);
    for (int charts : {2, 4})
        benchmark::RegisterBenchmark("ReadCharts", ReadCharts)->Arg(charts)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    tsr::bench::CpuTimeRatioReporter reporter({
        {"whole read / XML parse, 10,000 shapes", "ReadShapes/10000", "XmlParse/10000", 2.0},
        {"whole read 20,000 / 10,000 shapes", "ReadShapes/20000", "ReadShapes/10000", 2.2},
        {"20 / 10 tables of 50 x 20 cells", "ReadTables/20", "ReadTables/10", 2.2},
        {"4 / 2 charts of 10 series x 1,000 points", "ReadCharts/4", "ReadCharts/2", 2.2},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
