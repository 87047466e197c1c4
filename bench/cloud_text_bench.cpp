// The storage library's text codecs on 10 MB of mixed text (ASCII with markup, Latin-1, Greek,
// CJK and characters outside the BMP), each against a yardstick on the same text in one run:
//   UTF8Decode (a byte string to text) against ICU's u_strFromUTF8 of the same bytes,
//   UTF8Encode (text to a byte string) against ICU's u_strToUTF8,
//   XMLEncode (non-ASCII kept) against libxml2's xmlEncodeSpecialChars of the UTF-8 form.
// The conversions themselves are the floor. Goals: at most 1.5 times the yardstick's processor time.
// Growth (twice the text, at most 2.2 times the instructions) is measured with callgrind on the
// 10 MB and 20 MB runs, counting only inside the operation, for example:
//   valgrind --tool=callgrind --toggle-collect='tsr::CloudRirizoReruzu::UTF8Decode*'
//       bench_cloud_text_bench --benchmark_filter='UTF8Decode/10485760$'
#include <benchmark/benchmark.h>
#include <unicode/ustring.h>

#include <malloc.h>

#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "CloudSDK/Services/CloudRirizoReruzu_Encodings.h"
#include "bench/CpuTimeRatioReporter.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Utf.h"

#if TSR_HAVE_LIBXML2
#include <libxml/entities.h>
#include <libxml/parser.h>
#endif

namespace {

using namespace tsr;
namespace CR = tsr::CloudRirizoReruzu;

// Words as a server's listings and bodies hold them: mostly ASCII, some accented Latin, Greek,
// CJK, an emoji now and then, and markup characters to escape.
std::u16string benchCloudText(size_t units) {
    static const char16_t* const kWords[] = {u"document",
                                             u"folder",
                                             u"r\u00E9sum\u00E9",
                                             u"na\u00EFve",
                                             u"\u03B1\u03C1\u03C7\u03B5\u03AF\u03BF",
                                             u"\u6587\u4EF6",
                                             u"<b>",
                                             u"&amp;",
                                             u"\"quoted\"",
                                             u"\U0001F4C4",
                                             u"2024-01-05",
                                             u"Stra\u00DFe",
                                             u"report_final.docx",
                                             u"x<y>z"};
    std::mt19937 random(166);
    std::u16string text;
    text.reserve(units + 32);
    while (text.size() < units) {
        text += kWords[random() % (sizeof kWords / sizeof kWords[0])];
        text += random() % 9 == 0 ? u'\n' : u' ';
    }
    // Never end inside a surrogate pair.
    while (text.size() > units && !(text.back() >= 0xD800 && text.back() <= 0xDBFF)) text.pop_back();
    return text;
}

struct BenchCloudInput {
    Ref<String> text;
    std::string utf8;
    Ref<String> byteString;  // the UTF-8 bytes one per unit, as UTF8Decode takes them
};

const BenchCloudInput& benchCloudInput(size_t units) {
    static std::map<size_t, BenchCloudInput> inputs;
    BenchCloudInput& input = inputs[units];
    if (!input.text) {
        input.text = String::create(benchCloudText(units));
        input.utf8 = utf::encodeUTF8(input.text->view());
        input.byteString = String::create(std::u16string(input.utf8.begin(), input.utf8.end()));
    }
    return input;
}

void UTF8DecodeBench(benchmark::State& state) {
    const BenchCloudInput& input = benchCloudInput(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(CR::UTF8Decode(input.byteString));
}

void IcuFromUTF8Bench(benchmark::State& state) {
    const BenchCloudInput& input = benchCloudInput(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        std::vector<UChar> out(input.utf8.size() + 1);
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = 0;
        u_strFromUTF8(out.data(), static_cast<int32_t>(out.size()), &length, input.utf8.data(),
                      static_cast<int32_t>(input.utf8.size()), &status);
        if (U_FAILURE(status)) state.SkipWithError("u_strFromUTF8 failed");
        benchmark::DoNotOptimize(out.data());
    }
}

void UTF8EncodeBench(benchmark::State& state) {
    const BenchCloudInput& input = benchCloudInput(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(CR::UTF8Encode(input.text));
}

void IcuToUTF8Bench(benchmark::State& state) {
    const BenchCloudInput& input = benchCloudInput(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        std::vector<char> out(3 * static_cast<size_t>(input.text->length()) + 1);
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = 0;
        u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &length, input.text->data(),
                    static_cast<int32_t>(input.text->length()), &status);
        if (U_FAILURE(status)) state.SkipWithError("u_strToUTF8 failed");
        benchmark::DoNotOptimize(out.data());
    }
}

void XMLEncodeBench(benchmark::State& state) {
    const BenchCloudInput& input = benchCloudInput(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(CR::XMLEncode(input.text, true));
}

#if TSR_HAVE_LIBXML2
void LibxmlEncodeBench(benchmark::State& state) {
    const BenchCloudInput& input = benchCloudInput(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        xmlChar* out = xmlEncodeSpecialChars(nullptr, reinterpret_cast<const xmlChar*>(input.utf8.c_str()));
        benchmark::DoNotOptimize(out);
        xmlFree(out);
    }
}
#endif

}  // namespace

int main(int argc, char** argv) {
    constexpr int64_t kTenMegabytes = 10 << 20;
    std::vector<tsr::bench::CpuTimeRatio> ratios;
    auto pair = [&](const char* ours, void (*oursBench)(benchmark::State&), const char* yardstick,
                    void (*yardstickBench)(benchmark::State&)) {
        for (const char* name : {ours, yardstick}) {
            benchmark::RegisterBenchmark(name, name == ours ? oursBench : yardstickBench)
                ->Arg(kTenMegabytes)
                ->Arg(2 * kTenMegabytes)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(5);
        }
        const std::string suffix = "/" + std::to_string(kTenMegabytes) + "/iterations:5";
        ratios.push_back({std::string(ours) + " / " + yardstick + ", 10 MB", ours + suffix, yardstick + suffix, 1.5});
    };
    pair("UTF8Decode", UTF8DecodeBench, "u_strFromUTF8", IcuFromUTF8Bench);
    pair("UTF8Encode", UTF8EncodeBench, "u_strToUTF8", IcuToUTF8Bench);
#if TSR_HAVE_LIBXML2
    pair("XMLEncode", XMLEncodeBench, "xmlEncodeSpecialChars", LibxmlEncodeBench);
#else
    benchmark::RegisterBenchmark("XMLEncode", XMLEncodeBench)->Arg(kTenMegabytes)->Unit(benchmark::kMillisecond);
#endif
    // Blocks of the 10 MB runs (about 25 MB) come from the heap and are kept there when freed,
    // and every output is made once before anything is timed: otherwise whichever side ran first
    // mapped and first-touched fresh pages in each iteration while the other reused them warm.
    // The 20 MB runs' blocks lie past the largest threshold glibc takes, so both sides map theirs.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    {
        const BenchCloudInput& input = benchCloudInput(kTenMegabytes);
        benchmark::DoNotOptimize(CR::UTF8Decode(input.byteString));
        benchmark::DoNotOptimize(CR::UTF8Encode(input.text));
        benchmark::DoNotOptimize(CR::XMLEncode(input.text, true));
        std::vector<UChar> wide(input.utf8.size() + 1);
        std::vector<char> narrow(3 * static_cast<size_t>(input.text->length()) + 1);
        benchmark::DoNotOptimize(wide.data());
        benchmark::DoNotOptimize(narrow.data());
    }
    benchmark::Initialize(&argc, argv);
    tsr::bench::CpuTimeRatioReporter reporter(ratios);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
