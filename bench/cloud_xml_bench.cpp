// The storage library's XML parser on generated WebDAV multi-status bodies of 10,000 and 20,000
// responses (about 5 and 10 MB), against pugixml in one run:
//   CloudParseXMLEx over a ready buffer (the document made and the tree released outside the
//   timing) against pugixml's load_buffer of the same body's UTF-8 bytes, goal at most 1.5 times;
//   the whole CloudParseXML from the UTF-8 byte string (one byte a unit, as the server hands a body
//   over) against the same load_buffer, goal at most 2.5 times;
//   a body of the same size made of unterminated comments, parsed by CloudParseXMLEx, against the
//   ordinary body, and a text of ampersands without semicolons decoded by XMLDecode_ against the
//   ordinary body's text, goals at most 2 times.
// The floor under the first goal, CloudXMLTreeFloor: the calls the parse makes to its tree builder,
// recorded once and replayed into a new document, the same tree built without reading the text;
// its time against load_buffer's is what that goal could reach at best.
// Growth (twice the body, at most 2.2 times the instructions) is measured with callgrind, counting
// inside the benchmark's function (the untimed warm-up calls in main stay out) and reading
// CloudParseXMLEx's inclusive count, its five timed calls, with callgrind_annotate --inclusive=yes:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*CloudParseXMLExBench*'
//       bench_cloud_xml_bench --benchmark_filter='^CloudParseXMLEx/10000/'
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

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

// A document over its own copy of the text and a parser building into it, made outside the timing.
Ref<CloudXMLDocumentParser> benchXmlNewParser(const BenchXmlInput& input, Ref<CloudXMLDocument>& document) {
    const uint32_t length = input.text->length();
    auto* units = static_cast<char16_t*>(std::malloc(size_t{length} * sizeof(char16_t)));
    std::memcpy(units, input.text->data(), size_t{length} * sizeof(char16_t));
    document = make<CloudXMLDocument>();
    document->init(units, length);
    Ref<CloudXMLDocumentParser> parser = make<CloudXMLDocumentParser>();
    parser->init(document.get());
    return parser;
}

void benchXmlParseEx(benchmark::State& state, int64_t kind) {
    const BenchXmlInput& input = benchXmlInput(kind, state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Ref<CloudXMLDocument> document;
        Ref<CloudXMLDocumentParser> parser = benchXmlNewParser(input, document);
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

// The floor under the parse: the calls the parse makes to its tree builder, recorded once and
// replayed into a new document, so that the same tree is built without a unit of the text read.
struct BenchXmlCall {
    enum Kind : uint8_t { Tag, Attribute, EndOfTag, Text } kind;
    bool endTag, declaration;
    uint32_t a, b, c, d;
};

class BenchXmlRecordingParser : public CloudXMLDocumentParser {
public:
    std::vector<BenchXmlCall> calls;
    bool RegisterTag(uint32_t& start, uint32_t& length, bool endTag, bool declaration) override {
        calls.push_back({BenchXmlCall::Tag, endTag, declaration, start, length, 0, 0});
        return CloudXMLDocumentParser::RegisterTag(start, length, endTag, declaration);
    }
    CloudXMLAttribute* RegisterAttribute(uint32_t& nameStart, uint32_t& nameLength, uint32_t& valueStart,
                                         uint32_t& valueLength, bool declaration) override {
        calls.push_back({BenchXmlCall::Attribute, false, declaration, nameStart, nameLength, valueStart, valueLength});
        return CloudXMLDocumentParser::RegisterAttribute(nameStart, nameLength, valueStart, valueLength, declaration);
    }
    void RegisterEndOfTag(bool& endTag, bool& declaration) override {
        calls.push_back({BenchXmlCall::EndOfTag, endTag, declaration, 0, 0, 0, 0});
        CloudXMLDocumentParser::RegisterEndOfTag(endTag, declaration);
    }
    void RegisterCText(uint32_t& start, uint32_t& length) override {
        calls.push_back({BenchXmlCall::Text, false, false, start, length, 0, 0});
        CloudXMLDocumentParser::RegisterCText(start, length);
    }
};

const std::vector<BenchXmlCall>& benchXmlCalls(int64_t responses) {
    static std::map<int64_t, std::vector<BenchXmlCall>> recorded;
    std::vector<BenchXmlCall>& calls = recorded[responses];
    if (calls.empty()) {
        const BenchXmlInput& input = benchXmlInput(0, responses);
        Ref<CloudXMLDocument> document = make<CloudXMLDocument>();
        document->init(input.text.get());
        Ref<BenchXmlRecordingParser> parser = make<BenchXmlRecordingParser>();
        parser->init(document.get());
        Ref<CloudXMLParserOptions> options = make<CloudXMLParserOptions>();
        options->init();
        CH::CloudParseXMLEx(parser.get(), options.get());
        calls = std::move(parser->calls);
    }
    return calls;
}

void CloudXMLTreeFloorBench(benchmark::State& state) {
    const BenchXmlInput& input = benchXmlInput(0, state.range(0));
    const std::vector<BenchXmlCall>& calls = benchXmlCalls(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Ref<CloudXMLDocument> document;
        Ref<CloudXMLDocumentParser> parser = benchXmlNewParser(input, document);
        state.ResumeTiming();
        for (BenchXmlCall call : calls) {
            switch (call.kind) {
                case BenchXmlCall::Tag: parser->RegisterTag(call.a, call.b, call.endTag, call.declaration); break;
                case BenchXmlCall::Attribute:
                    parser->RegisterAttribute(call.a, call.b, call.c, call.d, call.declaration);
                    break;
                case BenchXmlCall::EndOfTag: parser->RegisterEndOfTag(call.endTag, call.declaration); break;
                case BenchXmlCall::Text: parser->RegisterCText(call.a, call.b); break;
            }
        }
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
    add("CloudXMLTreeFloor", CloudXMLTreeFloorBench);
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
    // What the first goal could reach at best: the tree the parse builds, built without reading.
    ratios.push_back({"tree floor / load_buffer", "CloudXMLTreeFloor" + suffix, "pugixml_load_buffer" + suffix, 0});
#endif
    // Blocks of the 10,000-response runs come from the heap and are kept there when freed, and
    // every input is made and every operation run once before anything is timed: otherwise a
    // benchmark that ran after another reused its warm pages while the first mapped and touched
    // fresh ones in each iteration, and the ratios measured the order of the runs (the ampersand
    // text alone decoded in 0.56 of the ordinary text's time, and in 6.7 times it after the parses).
    // The 20,000-response runs' blocks lie past the largest threshold glibc takes, so both sides
    // map theirs.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    for (const int64_t kind : {0, 1, 2}) {
        const BenchXmlInput& input = benchXmlInput(kind, 10000);
        benchmark::DoNotOptimize(CH::CloudParseXML(input.text.get(), false, false));
        benchmark::DoNotOptimize(CH::XMLDecode_(input.text.get()));
        if (kind == 0) benchmark::DoNotOptimize(CH::CloudParseXML(input.byteString.get(), true, false));
    }
#ifdef TSR_HAVE_PUGIXML
    {
        pugi::xml_document document;
        const BenchXmlInput& input = benchXmlInput(0, 10000);
        benchmark::DoNotOptimize(document.load_buffer(input.utf8.data(), input.utf8.size()));
    }
#endif
    benchmark::Initialize(&argc, argv);
    tsr::bench::CpuTimeRatioReporter reporter(ratios);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
