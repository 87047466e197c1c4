// The local-network server's request reader against http_parser on the same bytes: the requests
// litmus, cadaver and curl sent (tests/fixtures/webdav/requests), header blocks and chunked
// bodies. Our reader also maps each target into the served folder, which asks the file system;
// that step (MapRequestTarget) is timed on its own so that the parsing can be compared alone. A second pair
// feeds a header block a byte at a time, and one twice as long, to show the reader stays linear.
//
// Prints processor-time ratios: ours / http_parser (goal <= 2.0, that is at least half its
// throughput), and the long block's time / the short block's (goal <= 2.2).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#ifdef TSR_HAVE_HTTP_PARSER
#include <http_parser.h>
#endif

#include "platform/foundation/Data.h"
#include "webdav/WebDAVContextObject.h"
#include "webdav/WebDAVHelper.h"
#include "webdav/WebDAVServerPaths.h"

namespace {

using namespace tsr;

struct WebDAVBenchRequests {
    std::vector<Ref<MutableData>> blocks;
    std::vector<Ref<String>> uris;
    std::vector<bool> chunked;
    uint64_t bytes = 0;
};

const WebDAVBenchRequests& webdavBenchRequests() {
    static const WebDAVBenchRequests requests = [] {
        WebDAVBenchRequests out;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(TSR_FIXTURES_DIR "/webdav/requests"))
            if (entry.path().extension() == ".http") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            std::ifstream in(file, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            const std::string bytes = text.str();
            out.blocks.push_back(MutableData::create(std::vector<uint8_t>(bytes.begin(), bytes.end())));
            out.bytes += bytes.size();
            Ref<WebDAVContextObject> context = WebDAVContextObject::init(nullptr, nullptr);
            ParseRequestHeaders(out.blocks.back(), context);
            out.uris.push_back(context->m_psDecodedURI);
            out.chunked.push_back(context->m_bChunkedData);
        }
        return out;
    }();
    return requests;
}

// The served folder: an empty folder of its own, so that every look-up asks the file system.
void useWebDAVBenchRoot() {
    // Never destroyed, so that the exit handler can still name it.
    static const std::string* root = [] {
        auto* path = new std::string("/tmp/tsr-webdav-bench-XXXXXX");
        if (!::mkdtemp(path->data())) std::abort();
        // Empty at the end as at the start: it goes with the process.
        std::atexit([] { ::rmdir(root->c_str()); });
        return path;
    }();
    SetWebDAVServerRoot(String::fromUTF8(*root));
}

void BM_WebDAVParseOurs(benchmark::State& state) {
    useWebDAVBenchRoot();
    const auto& requests = webdavBenchRequests();
    // One context, reset between requests, as a connection keeps its own.
    Ref<WebDAVContextObject> context = WebDAVContextObject::init(nullptr, nullptr);
    for (auto _ : state) {
        for (const auto& block : requests.blocks) {
            context->Reset();
            if (!ReadRequestHeaderBlock(block, context)) std::abort();
            if (context->m_bChunkedData) {
                const uint8_t* decoded = nullptr;
                uint64_t length = 0, thisCall = 0;
                if (!WebDAVHelper::ChunkedDataComplete(block, context, false, &decoded, &length, &thisCall, nullptr))
                    std::abort();
            }
            benchmark::DoNotOptimize(context->m_eCommand);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * requests.bytes));
}
BENCHMARK(BM_WebDAVParseOurs);

// What the request record asks for before any header is interpreted: the header lines as a list
// of strings, and a chunked body gathered into its buffer of 1 MiB initial capacity.
void BM_WebDAVLinesAndBodyOnly(benchmark::State& state) {
    const auto& requests = webdavBenchRequests();
    Ref<WebDAVContextObject> context = WebDAVContextObject::init(nullptr, nullptr);
    for (auto _ : state) {
        for (size_t i = 0; i < requests.blocks.size(); ++i) {
            const Ref<MutableData>& block = requests.blocks[i];
            context->Reset();
            Ref<MutableArray> lines;
            if (!WebDAVHelper::ExtractHeaderLines(block, &context->m_uiBufferOffset, &lines, &context->m_HeaderScan,
                                                  nullptr))
                std::abort();
            if (requests.chunked[i]) {
                const uint8_t* decoded = nullptr;
                uint64_t length = 0, thisCall = 0;
                WebDAVHelper::ChunkedDataComplete(block, context, false, &decoded, &length, &thisCall, nullptr);
            }
            benchmark::DoNotOptimize(lines.get());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * requests.bytes));
}
BENCHMARK(BM_WebDAVLinesAndBodyOnly);

void BM_WebDAVTargetLookup(benchmark::State& state) {
    useWebDAVBenchRoot();
    const auto& requests = webdavBenchRequests();
    Ref<WebDAVContextObject> context = WebDAVContextObject::init(nullptr, nullptr);
    for (auto _ : state) {
        for (const auto& uri : requests.uris) {
            context->m_psDecodedURI = uri;
            MapRequestTarget(context);
            benchmark::DoNotOptimize(context->m_psFileOrFolder.get());
        }
    }
}
BENCHMARK(BM_WebDAVTargetLookup);

#ifdef TSR_HAVE_HTTP_PARSER
struct HttpParserTally {
    size_t url = 0, fields = 0, values = 0, body = 0;
    bool complete = false;
};

void BM_WebDAVParseHttpParser(benchmark::State& state) {
    const auto& requests = webdavBenchRequests();
    http_parser_settings settings;
    http_parser_settings_init(&settings);
    settings.on_url = [](http_parser* p, const char*, size_t n) {
        static_cast<HttpParserTally*>(p->data)->url += n;
        return 0;
    };
    settings.on_header_field = [](http_parser* p, const char*, size_t n) {
        static_cast<HttpParserTally*>(p->data)->fields += n;
        return 0;
    };
    settings.on_header_value = [](http_parser* p, const char*, size_t n) {
        static_cast<HttpParserTally*>(p->data)->values += n;
        return 0;
    };
    settings.on_body = [](http_parser* p, const char*, size_t n) {
        static_cast<HttpParserTally*>(p->data)->body += n;
        return 0;
    };
    settings.on_message_complete = [](http_parser* p) {
        static_cast<HttpParserTally*>(p->data)->complete = true;
        return 0;
    };
    for (auto _ : state) {
        for (const auto& block : requests.blocks) {
            http_parser parser;
            http_parser_init(&parser, HTTP_REQUEST);
            HttpParserTally tally;
            parser.data = &tally;
            const size_t used =
                http_parser_execute(&parser, &settings, reinterpret_cast<const char*>(block->bytes()), block->length());
            if (used != block->length() || !tally.complete) std::abort();
            benchmark::DoNotOptimize(tally);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * requests.bytes));
}
BENCHMARK(BM_WebDAVParseHttpParser);
#endif

Ref<MutableData> webdavBenchHeaderBlock(int lines) {
    std::string text = "PROPFIND /Reports/Quarter%201/ HTTP/1.1\r\n";
    for (int i = 0; i < lines; ++i)
        text += "X-Header-" + std::to_string(i) + ": value number " + std::to_string(i) + " of a header block\r\n";
    text += "\r\n";
    return MutableData::create(std::vector<uint8_t>(text.begin(), text.end()));
}

void BM_WebDAVByteByByte(benchmark::State& state) {
    useWebDAVBenchRoot();
    const Ref<MutableData> block = webdavBenchHeaderBlock(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Ref<WebDAVContextObject> context = WebDAVContextObject::init(nullptr, nullptr);
        context->m_pBuffer = MutableData::create();
        context->m_pBuffer->mutableVector().reserve(block->length());
        bool complete = false;
        for (size_t i = 0; i < block->length(); ++i) {
            context->m_pBuffer->appendBytes(block->bytes() + i, 1);
            complete = ParseRequestHeaders(context->m_pBuffer, context);
        }
        if (!complete) std::abort();
    }
}
BENCHMARK(BM_WebDAVByteByByte)->Arg(40)->Arg(80);

class WebDAVBenchReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations)
                m_seconds[run.benchmark_name()] = run.cpu_accumulated_time / static_cast<double>(run.iterations);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double ours = m_seconds["BM_WebDAVParseOurs"], lookup = m_seconds["BM_WebDAVTargetLookup"];
        const double yardstick = m_seconds["BM_WebDAVParseHttpParser"];
        std::printf("\n");
        if (ours > 0 && yardstick > 0) {
            std::printf("ours / http_parser, without the target look-up: %.2f (goal <= 2.0)\n", ours / yardstick);
            if (lookup > 0)
                std::printf("ours / http_parser, with it:                    %.2f\n", (ours + lookup) / yardstick);
        }
        const double floor = m_seconds["BM_WebDAVLinesAndBodyOnly"];
        if (floor > 0 && yardstick > 0)
            std::printf("header lines and body alone / http_parser:      %.2f\n", floor / yardstick);
        const double shortBlock = m_seconds["BM_WebDAVByteByByte/40"], longBlock = m_seconds["BM_WebDAVByteByByte/80"];
        if (shortBlock > 0 && longBlock > 0)
            std::printf("byte by byte, twice the block / the block:      %.2f (goal <= 2.2)\n", longBlock / shortBlock);
    }

private:
    std::map<std::string, double> m_seconds;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    WebDAVBenchReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
