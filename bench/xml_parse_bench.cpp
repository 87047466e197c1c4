// Full tree parse of generated document parts: the engine's XML parser against pugixml.
//   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTSR_BUILD_BENCH=ON
//   cmake --build build/release --target bench_xml_parse_bench && build/release/bench/bench_xml_parse_bench
// Prints MB/s (of the UTF-8 text) per parser and document, then the ratios. TreeAlone makes the
// same tree without reading the text: the tree builder is handed the tags, attributes and texts a
// parse found, so its time is what the elements, attributes and lists cost to make and release,
// the least a parse into such a tree takes; Floor adds to it one vector pass over the text, the
// least reading a parse can do; FloorWithDecoding adds the widening of the UTF-8 bytes into a new
// string, the least the decoding before a parse can do. PugixmlTreeAlone is the yardstick's
// counterpart of TreeAlone: pugixml's own tree of the part, made through its interface from a
// record of what its parse built, and released.
#include <benchmark/benchmark.h>

#include <malloc.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/containers/XMLDocumentParser.h"
#include "engine/containers/XMLHelper.h"
#include "engine/containers/XMLNodePool.h"
#include "engine/containers/XMLParseRegion.h"
#include "engine/containers/XMLTag.h"

#ifdef TSR_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

namespace {

constexpr size_t kTargetBytes = 4u << 20;

// A worksheet part: rows of numeric and shared-string cells.
std::string SheetPart() {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheetData>";
    for (int row = 1; xml.size() < kTargetBytes; ++row) {
        xml += "<row r=\"" + std::to_string(row) + "\" spans=\"1:12\">";
        for (int col = 0; col < 12; ++col) {
            const std::string ref = std::string(1, static_cast<char>('A' + col)) + std::to_string(row);
            if (col % 3 == 0)
                xml += "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string((row * 7 + col) % 500) + "</v></c>";
            else xml += "<c r=\"" + ref + "\" s=\"3\"><v>" + std::to_string(row * 1.25 + col) + "</v></c>";
        }
        xml += "</row>";
    }
    return xml + "</sheetData></worksheet>";
}

// A word-processing body: paragraphs of long runs with a little formatting and escapes.
std::string TextPart() {
    static const char* kWords[] = {"lorem",        "ipsum", "dolor",       "sit",        "amet",         "caf\xC3\xA9",
                                   "na\xC3\xAFve", "&amp;", "consectetur", "adipiscing", "\xE2\x80\x94", "elit"};
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
    unsigned seed = 1;
    while (xml.size() < kTargetBytes) {
        xml += "<w:p><w:pPr><w:pStyle w:val=\"Normal\"/><w:jc w:val=\"both\"/></w:pPr>";
        for (int run = 0; run < 3; ++run) {
            xml += run == 1 ? "<w:r><w:rPr><w:b/><w:i/></w:rPr><w:t xml:space=\"preserve\">"
                            : "<w:r><w:t xml:space=\"preserve\">";
            for (int word = 0; word < 40; ++word) {
                seed = seed * 1103515245u + 12345u;
                xml += kWords[(seed >> 16) % 12];
                xml += ' ';
            }
            xml += "</w:t></w:r>";
        }
        xml += "</w:p>";
    }
    return xml + "</w:body></w:document>";
}

// A slide's shape tree: many small elements with several attributes each.
std::string DrawingPart() {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<p:sld xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
        "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"><p:cSld><p:spTree>";
    for (int id = 2; xml.size() < kTargetBytes; ++id) {
        const std::string n = std::to_string(id);
        xml += "<p:sp><p:nvSpPr><p:cNvPr id=\"" + n + "\" name=\"Shape " + n +
               "\" descr=\"\"/>"
               "<p:cNvSpPr><a:spLocks noGrp=\"1\" noChangeArrowheads=\"1\"/></p:cNvSpPr><p:nvPr userDrawn=\"1\"/>"
               "</p:nvSpPr><p:spPr bwMode=\"auto\"><a:xfrm rot=\"" +
               std::to_string(id * 60000 % 21600000) + "\" flipH=\"0\" flipV=\"1\"><a:off x=\"" +
               std::to_string(id * 12700) + "\" y=\"" + std::to_string(id * 25400) +
               "\"/><a:ext cx=\"914400\" cy=\"457200\"/></a:xfrm>"
               "<a:prstGeom prst=\"roundRect\"><a:avLst><a:gd name=\"adj\" fmla=\"val 16667\"/></a:avLst>"
               "</a:prstGeom><a:solidFill><a:srgbClr val=\"4F81BD\"><a:alpha val=\"50000\"/><a:lumMod "
               "val=\"75000\"/></a:srgbClr></a:solidFill><a:ln w=\"12700\" cap=\"rnd\" cmpd=\"sng\">"
               "<a:solidFill><a:schemeClr val=\"tx1\"/></a:solidFill><a:prstDash val=\"solid\"/>"
               "<a:round/><a:headEnd type=\"none\" w=\"med\" len=\"med\"/></a:ln></p:spPr></p:sp>";
    }
    return xml + "</p:spTree></p:cSld></p:sld>";
}

struct Part {
    const char* name;
    std::string utf8;
    tsr::Ref<tsr::String> utf16;
};

std::map<std::string, Part>& Parts() {
    static std::map<std::string, Part> parts = [] {
        std::map<std::string, Part> p;
        for (auto [name, text] : {std::pair{"sheet", SheetPart()}, {"text", TextPart()}, {"drawing", DrawingPart()}})
            p[name] = Part{name, text, tsr::String::createFromUTF8(text)};
        return p;
    }();
    return parts;
}

void Tessary(benchmark::State& state, const char* name) {
    const Part& part = Parts().at(name);
    for (auto _ : state) {
        tsr::Ref<tsr::XMLDocument> document = tsr::XMLHelper::ParseXML(part.utf16, false, false);
        if (!document) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(document.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * part.utf8.size()));
}

// The road an XML part takes in a package: UTF-8 bytes decoded into a string, then parsed.
void TessaryWithDecoding(benchmark::State& state, const char* name) {
    const Part& part = Parts().at(name);
    for (auto _ : state) {
        tsr::Ref<tsr::String> text = tsr::String::createFromUTF8(part.utf8);
        tsr::Ref<tsr::XMLDocument> document = tsr::XMLHelper::ParseXML(text, false, false);
        if (!document) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(document.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * part.utf8.size()));
}

// What the parser reports to the tree builder for a part, as the slices its tree holds.
struct BuilderEvent {
    enum Kind : uint8_t { Start, Attribute, Close, Text, End } kind;
    bool empty;
    uint32_t offset, length, valueOffset, valueLength;
};

void RecordBuilderEvents(const tsr::XMLTag* tag, std::vector<BuilderEvent>& events) {
    events.push_back({BuilderEvent::Start, false, tag->m_uiNameOffset, tag->m_uiNameLength, 0, 0});
    for (uint32_t i = 0; i < tag->GetAttributeCount(); ++i) {
        const tsr::XMLAttribute* a = tag->GetAttributes()->objectAtIndex(i);
        events.push_back({BuilderEvent::Attribute, false, a->m_uiNameOffset, a->m_uiNameLength, a->m_uiValueOffset,
                          a->m_uiValueLength});
    }
    const bool empty = tag->GetSubTagCount() == 0 && tag->m_uiCTextLength == 0;
    events.push_back({BuilderEvent::Close, empty, 0, 0, 0, 0});
    if (empty) return;
    if (tag->m_uiCTextLength)
        events.push_back({BuilderEvent::Text, false, tag->m_uiCTextOffset, tag->m_uiCTextLength, 0, 0});
    for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i) RecordBuilderEvents(tag->GetSubTag(i), events);
    events.push_back({BuilderEvent::End, false, 0, 0, 0, 0});
}

std::vector<BuilderEvent> BuilderEventsOf(const Part& part) {
    std::vector<BuilderEvent> events;
    tsr::Ref<tsr::XMLDocument> parsed = tsr::XMLHelper::ParseXML(part.utf16, false, false);
    if (parsed) RecordBuilderEvents(parsed->GetRootTag(), events);
    return events;
}

// The tree of a part made from the recorded reports and released with the document.
void BuildTreeFromEvents(const Part& part, const std::vector<BuilderEvent>& events) {
    tsr::Ref<tsr::XMLDocument> document = tsr::XMLDocument::initWithText(part.utf16);
    {
        tsr::XMLDocumentParser builder(document);
        tsr::XMLNodePool::ParseScope nodes;
        builder.UseStorage(tsr::XMLNodePool::KeepForParse(document->m_pXMLBuffer.get()),
                           tsr::XMLNodePool::CurrentParseArena());
        for (const BuilderEvent& e : events) {
            switch (e.kind) {
                case BuilderEvent::Start: builder.StartTag(e.offset, e.length); break;
                case BuilderEvent::Attribute:
                    builder.AddAttribute(e.offset, e.length, e.valueOffset, e.valueLength);
                    break;
                case BuilderEvent::Close: builder.CloseStartTag(e.empty); break;
                case BuilderEvent::Text: {
                    uint32_t offset = e.offset, length = e.length;
                    builder.RegisterCText(&offset, &length);
                    break;
                }
                case BuilderEvent::End: builder.EndTag(); break;
            }
        }
        builder.FinishLists();
    }
    benchmark::DoNotOptimize(document.get());
}

void TessaryTreeAlone(benchmark::State& state, const char* name) {
    const Part& part = Parts().at(name);
    const std::vector<BuilderEvent> events = BuilderEventsOf(part);
    if (events.empty()) return state.SkipWithError("parse failed");
    for (auto _ : state) BuildTreeFromEvents(part, events);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * part.utf8.size()));
}

// The least a parse into this tree can do: the tree alone, and one look at every unit of the
// text for the units markup turns on ('<', '>', '=' and the quotes), eight units at a time.
uint32_t CountMarkupUnits(const tsr::String* text) {
    const char16_t* s = text->data();
    const uint32_t n = text->length();
    uint32_t count = 0, q = 0;
#ifdef __SSE2__
    const __m128i less = _mm_set1_epi16(u'<'), greater = _mm_set1_epi16(u'>');
    const __m128i equals = _mm_set1_epi16(u'='), quote = _mm_set1_epi16(u'"');
    for (; n - q >= 8; q += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + q));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(units, less), _mm_cmpeq_epi16(units, greater)),
                                         _mm_or_si128(_mm_cmpeq_epi16(units, equals), _mm_cmpeq_epi16(units, quote)));
        count += static_cast<uint32_t>(__builtin_popcount(static_cast<unsigned>(_mm_movemask_epi8(hit)))) / 2;
    }
#endif
    for (; q < n; ++q) count += s[q] == u'<' || s[q] == u'>' || s[q] == u'=' || s[q] == u'"';
    return count;
}

void TessaryFloor(benchmark::State& state, const char* name) {
    const Part& part = Parts().at(name);
    const std::vector<BuilderEvent> events = BuilderEventsOf(part);
    if (events.empty()) return state.SkipWithError("parse failed");
    for (auto _ : state) {
        benchmark::DoNotOptimize(CountMarkupUnits(part.utf16.get()));
        BuildTreeFromEvents(part, events);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * part.utf8.size()));
}

// The least the road with decoding can do: the floor, after every byte of the UTF-8 text is
// widened to a unit of a new string (a decoder writes each unit at least once; for these parts'
// markup, nearly all ASCII, that widening is the decoding).
void TessaryFloorWithDecoding(benchmark::State& state, const char* name) {
    const Part& part = Parts().at(name);
    const std::vector<BuilderEvent> events = BuilderEventsOf(part);
    if (events.empty()) return state.SkipWithError("parse failed");
    const auto* bytes = reinterpret_cast<const unsigned char*>(part.utf8.data());
    for (auto _ : state) {
        tsr::Ref<tsr::String> widened = tsr::make<tsr::String>(std::u16string(bytes, bytes + part.utf8.size()));
        benchmark::DoNotOptimize(widened.get());
        benchmark::DoNotOptimize(CountMarkupUnits(part.utf16.get()));
        BuildTreeFromEvents(part, events);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * part.utf8.size()));
}

#ifdef TSR_HAVE_PUGIXML
void Pugixml(benchmark::State& state, const char* name) {
    const Part& part = Parts().at(name);
    for (auto _ : state) {
        pugi::xml_document document;
        if (!document.load_buffer(part.utf8.data(), part.utf8.size())) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(document.first_child());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * part.utf8.size()));
}

// The yardstick's own tree without its reading, the counterpart of TessaryTreeAlone: the
// elements, attributes and text nodes pugixml's parse of the part made, built again through its
// own interface from a record of that tree and released. Its names and values are copied into
// the new document (the interface has no other way), which its parse writes in place instead:
// if anything, this overstates what pugixml's tree costs.
struct PugixmlEvent {
    enum Kind : uint8_t { Element, Attribute, Text, End } kind;
    const char* name;  // null-terminated in the recorded document
    const char* value;
    size_t valueLength;
};

void RecordPugixmlEvents(pugi::xml_node node, std::vector<PugixmlEvent>& events) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            events.push_back({PugixmlEvent::Text, nullptr, child.value(), std::strlen(child.value())});
            continue;
        }
        if (child.type() != pugi::node_element) continue;
        events.push_back({PugixmlEvent::Element, child.name(), nullptr, 0});
        for (pugi::xml_attribute a = child.first_attribute(); a; a = a.next_attribute())
            events.push_back({PugixmlEvent::Attribute, a.name(), a.value(), std::strlen(a.value())});
        RecordPugixmlEvents(child, events);
        events.push_back({PugixmlEvent::End, nullptr, nullptr, 0});
    }
}

void PugixmlTreeAlone(benchmark::State& state, const char* name) {
    const Part& part = Parts().at(name);
    pugi::xml_document recorded;
    if (!recorded.load_buffer(part.utf8.data(), part.utf8.size())) return state.SkipWithError("parse failed");
    std::vector<PugixmlEvent> events;
    RecordPugixmlEvents(recorded, events);
    std::vector<pugi::xml_node> open;
    for (auto _ : state) {
        pugi::xml_document document;
        open.assign(1, document);
        for (const PugixmlEvent& e : events) {
            switch (e.kind) {
                case PugixmlEvent::Element: open.push_back(open.back().append_child(e.name)); break;
                case PugixmlEvent::Attribute:
                    open.back().append_attribute(e.name).set_value(e.value, e.valueLength);
                    break;
                case PugixmlEvent::Text:
                    open.back().append_child(pugi::node_pcdata).set_value(e.value, e.valueLength);
                    break;
                case PugixmlEvent::End: open.pop_back(); break;
            }
        }
        benchmark::DoNotOptimize(document.first_child());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * part.utf8.size()));
}
#endif

// The console output plus a table of MB/s and ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With --benchmark_repetitions the median of the repetitions stands for the run.
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((run.run_type != Run::RT_Iteration && !median) || run.error_occurred) continue;
            const std::string full = run.run_name.str();
            const size_t slash = full.find('/');
            const std::string parser = full.substr(0, slash);
            std::string part = full.substr(slash + 1);
            part = part.substr(0, part.find('/'));
            // The rate the console line shows (bytes over the run's processor time).
            const auto rate = run.counters.find("bytes_per_second");
            if (rate == run.counters.end()) continue;
            if (!median && m_median.count(full)) continue;
            if (median) m_median.insert(full);
            m_rates[part][parser] = rate->second.value / 1e6;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-8s %6s %9s %12s %10s %7s %11s %9s %10s %16s %16s %16s %12s\n", "part", "MB", "Tessary",
                    "Tessary+UTF8", "tree alone", "floor", "floor+UTF8", "pugixml", "its tree", "ratio",
                    "tree alone ratio", "floor ratio", "trees ratio");
        for (auto& [part, rates] : m_rates) {
            const double ours = rates["Tessary"];
            const double decoded = rates["TessaryWithDecoding"];
            const double tree = rates["TessaryTreeAlone"];
            const double floor = rates["TessaryFloor"];
            const double floorDecoded = rates["TessaryFloorWithDecoding"];
            const double yardstick = rates.count("pugixml") ? rates["pugixml"] : 0;
            const double itsTree = rates.count("PugixmlTreeAlone") ? rates["PugixmlTreeAlone"] : 0;
            const auto ratio = [yardstick](double rate) {
                return yardstick > 0 && rate > 0 ? std::to_string(rate / yardstick).substr(0, 4) : std::string("n/a");
            };
            const std::string trees =
                itsTree > 0 && tree > 0 ? std::to_string(tree / itsTree).substr(0, 4) : std::string("n/a");
            std::printf("%-8s %6.2f %9.1f %12.1f %10.1f %7.1f %11.1f %9.1f %10.1f %16s %16s %16s %12s\n", part.c_str(),
                        static_cast<double>(Parts().at(part).utf8.size()) / 1e6, ours, decoded, tree, floor,
                        floorDecoded, yardstick, itsTree, (ratio(ours) + " / " + ratio(decoded)).c_str(),
                        ratio(tree).c_str(), (ratio(floor) + " / " + ratio(floorDecoded)).c_str(), trees.c_str());
        }
        std::printf(
            "MB/s of processor time; ratio: Tessary / pugixml, parse alone / with the UTF-8 decoding; tree alone: the\n"
            "elements, attributes and lists of the parse made and released without reading the text, against the\n"
            "yardstick's whole parse; floor: the tree alone and one vector pass over the text for the units markup\n"
            "turns on (the least a parse into this tree does), alone / after widening the UTF-8 bytes into a new\n"
            "string (the least the decoding does); its tree: pugixml's own tree made from a record of it and\n"
            "released, without reading the text; trees ratio: our tree alone against it\n");
    }

private:
    std::map<std::string, std::map<std::string, double>> m_rates;
    std::set<std::string> m_median;
};

}  // namespace

int main(int argc, char** argv) {
    // Both parsers free whole trees every iteration. Keep the freed memory in the process, so
    // that the cost of handing pages back and faulting them in again (very high on some virtual
    // machines) does not swamp the parsing being measured.
    // The C library refuses a mapping threshold above 32 MB (and then maps every block from
    // 128 KB up, as setting the trim threshold turns its adaptive threshold off): ask for the
    // largest it takes.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    if (!mallopt(M_MMAP_THRESHOLD, 32 << 20)) std::fprintf(stderr, "note: freed memory goes back to the system\n");
    for (const char* name : {"sheet", "text", "drawing"}) {
        benchmark::RegisterBenchmark((std::string("Tessary/") + name).c_str(), Tessary, name)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("TessaryWithDecoding/") + name).c_str(), TessaryWithDecoding, name)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("TessaryTreeAlone/") + name).c_str(), TessaryTreeAlone, name)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("TessaryFloor/") + name).c_str(), TessaryFloor, name)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("TessaryFloorWithDecoding/") + name).c_str(),
                                     TessaryFloorWithDecoding, name)
            ->Unit(benchmark::kMillisecond);
#ifdef TSR_HAVE_PUGIXML
        benchmark::RegisterBenchmark((std::string("pugixml/") + name).c_str(), Pugixml, name)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("PugixmlTreeAlone/") + name).c_str(), PugixmlTreeAlone, name)
            ->Unit(benchmark::kMillisecond);
#endif
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
