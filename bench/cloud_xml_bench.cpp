// The storage library's XML parser on generated WebDAV multi-status bodies of 10,000 and 20,000
// responses (about 5 and 10 MB), against pugixml in one run:
//   CloudParseXMLEx over a ready buffer (the document made and the tree released outside the
//   timing) against pugixml's load_buffer of the same body's UTF-8 bytes, goal at most 1.5 times;
//   the whole CloudParseXML from the UTF-8 byte string (one byte a unit, as the server hands a body
//   over) against the same load_buffer, goal at most 2.5 times;
//   a body of the same size made of unterminated comments, parsed by CloudParseXMLEx, against the
//   ordinary body, and a text of ampersands without semicolons decoded by XMLDecode_ against the
//   ordinary body's text, goals at most 2 times.
// Growth (twice the body, at most 2.2 times the instructions) is measured with callgrind:
//   valgrind --tool=callgrind --toggle-collect='tsr::CloudXMLHelper::CloudParseXMLEx*'
//       bench_cloud_xml_bench --benchmark_filter='CloudParseXMLEx/10000$'
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "CloudSDK/Services/CloudXML.h"
#include "bench/CpuTimeRatioReporter.h"
#include "platform/foundation/Foundation.h"

#ifdef TSR_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

namespace {

using namespace tsr;
namespace CH = tsr::CloudXMLHelper;

std::string benchXmlMultistatus(int responses) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<D:multistatus xmlns:D=\"DAV:\" "
        "xmlns:ns0=\"urn:uuid:c2f41010-65b3-11d1-a29f-00aa00c14882/\">\n";
    for (int i = 0; i < responses; ++i) {
        const std::string n = std::to_string(i);
        xml += "<D:response>\n<D:href>/files/r%C3%A9sum%C3%A9%20" + n + ".doc</D:href>\n<D:propstat>\n<D:prop>\n";
        xml += "<D:displayname>r\xC3\xA9sum\xC3\xA9 &amp; notes " + n + ".doc</D:displayname>";
        xml += "<D:getcontentlength>" + std::to_string(1000 + i * 7) + "</D:getcontentlength>";
        xml += "<D:getlastmodified ns0:dt=\"dateTime.rfc1123\">Thu, 17 Dec 2026 00:33:40 GMT</D:getlastmodified>";
        xml += "<D:getetag>\"" + std::to_string(0x5f3a00 + i) + "-3e8\"</D:getetag>";
        xml += "<D:resourcetype/><D:getcontenttype>application/msword</D:getcontenttype></D:prop>\n";
        xml += "<D:status>HTTP/1.1 200 OK</D:status>\n</D:propstat>\n</D:response>\n";
    }
    return xml + "</D:multistatus>\n";
}

// As large as the ordinary body: comments that never end.
std::string benchXmlComments(size_t bytes) {
    std::string xml = "<D:multistatus xmlns:D=\"DAV:\">";
    while (xml.size() < bytes) xml += "<!-- open <D:x/>";
    return xml;
}

std::string benchXmlAmpersands(size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += "fish & chips &amp salt &";
    return text;
}

struct BenchXmlInput {
    std::string utf8;
    Ref<String> text;  // decoded
    Ref<String> byteString;  // one byte a unit
};

const BenchXmlInput& benchXmlInput(int64_t kind, int64_t responses) {
    static std::map<std::pair<int64_t, int64_t>, BenchXmlInput> inputs;
    BenchXmlInput& input = inputs[{kind, responses}];
    if (input.utf8.empty()) {
        const std::string body = benchXmlMultistatus(static_cast<int>(responses));
        input.utf8 = kind == 0 ? body : kind == 1 ? benchXmlComments(body.size()) : benchXmlAmpersands(body.size());
        input.text = String::fromUTF8(input.utf8);
        input.byteString = String::create(std::u16string(input.utf8.begin(), input.utf8.end()));
    }
    return input;
}

void benchXmlParseEx(benchmark::State& state, int64_t kind) {
    const BenchXmlInput& input = benchXmlInput(kind, state.range(0));
    const uint32_t length = input.text->length();
    for (auto _ : state) {
        state.PauseTiming();
        auto* units = static_cast<char16_t*>(std::malloc(size_t{length} * sizeof(char16_t)));
        std::memcpy(units, input.text->data(), size_t{length} * sizeof(char16_t));
        Ref<CloudXMLDocument> document = make<CloudXMLDocument>();
        document->init(units, length);
        Ref<CloudXMLDocumentParser> parser = make<CloudXMLDocumentParser>();
        parser->init(document.get());
        Ref<CloudXMLParserOptions> options = make<CloudXMLParserOptions>();
        options->init();
        state.ResumeTiming();
        benchmark::DoNotOptimize(CH::CloudParseXMLEx(parser.get(), options.get()));
        state.PauseTiming();
        parser = nullptr;
        document = nullptr;
        state.ResumeTiming();
    }
}

void CloudParseXMLExBench(benchmark::State& state) { benchXmlParseEx(state, 0); }
void CloudParseXMLExCommentsBench(benchmark::State& state) { benchXmlParseEx(state, 1); }

void CloudParseXMLBench(benchmark::State& state) {
    const BenchXmlInput& input = benchXmlInput(0, state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(CH::CloudParseXML(input.byteString.get(), true, false));
}

void XMLDecodeBench(benchmark::State& state, int64_t kind) {
    const BenchXmlInput& input = benchXmlInput(kind, state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(CH::XMLDecode_(input.text.get()));
}

#ifdef TSR_HAVE_PUGIXML
void PugixmlLoadBufferBench(benchmark::State& state) {
    const BenchXmlInput& input = benchXmlInput(0, state.range(0));
    pugi::xml_document document;
    for (auto _ : state) {
        const pugi::xml_parse_result result = document.load_buffer(input.utf8.data(), input.utf8.size());
        if (!result) state.SkipWithError("pugixml refused the body");
    }
}
#endif

}  // namespace

int main(int argc, char** argv) {
    auto add = [](const char* name, void (*bench)(benchmark::State&)) {
        benchmark::RegisterBenchmark(name, bench)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(5);
    };
    add("CloudParseXMLEx", CloudParseXMLExBench);
    add("CloudParseXML", CloudParseXMLBench);
    add("CloudParseXMLEx_comments", CloudParseXMLExCommentsBench);
    add("XMLDecode_", [](benchmark::State& state) { XMLDecodeBench(state, 0); });
    add("XMLDecode_ampersands", [](benchmark::State& state) { XMLDecodeBench(state, 2); });
    const std::string suffix = "/10000/iterations:5";
    std::vector<tsr::bench::CpuTimeRatio> ratios = {
        {"unterminated comments / ordinary body, CloudParseXMLEx", "CloudParseXMLEx_comments" + suffix,
         "CloudParseXMLEx" + suffix, 2.0},
        {"ampersands / ordinary text, XMLDecode_", "XMLDecode_ampersands" + suffix, "XMLDecode_" + suffix, 2.0},
    };
#ifdef TSR_HAVE_PUGIXML
    add("pugixml_load_buffer", PugixmlLoadBufferBench);
    ratios.push_back(
        {"CloudParseXMLEx / load_buffer", "CloudParseXMLEx" + suffix, "pugixml_load_buffer" + suffix, 1.5});
    ratios.push_back({"CloudParseXML / load_buffer", "CloudParseXML" + suffix, "pugixml_load_buffer" + suffix, 2.5});
#endif
    benchmark::Initialize(&argc, argv);
    tsr::bench::CpuTimeRatioReporter reporter(ratios);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
