// Reading the record streams of a slide show into records and writing them back: the document
// stream record after record (each as the class the record reflection table gives its type, the
// others kept as bytes, as the tests read it) and the Current User stream, then both written
// again, for decks of 300 and 600 slides.
//   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTSR_BUILD_BENCH=ON
//   cmake --build build/release --target bench_ppt_records_bench
//   PPT_RECORDS_BENCH_DIR=DIR build/release/bench/bench_ppt_records_bench
// DIR holds deck-300.ppt and deck-600.ppt, which bench/ppt_records_bench.py makes with LibreOffice
// (it also runs this program beside LibreOffice and the fixtures' walker); without it the program
// says so and stops. With --once N it reads and writes deck-N.ppt once and exits: callgrind counts
// the instructions of roundTripPPTBenchDeck.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/formats/ppt/PPTReadWriteHelper.h"
#include "engine/formats/ppt/records/PPTPersistRecords.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"
#include "tests/support/ppt/PPTRecordWalk.h"

namespace {

struct PPTBenchDeck {
    std::vector<uint8_t> document;
    std::vector<uint8_t> user;
};

std::vector<uint8_t> pptBenchStream(const std::string& path, const char16_t* name) {
    tsr::ErrorOb error;
    uint32_t length = 0;
    tsr::Ref<tsr::MutableData> data = tsr::CompoundFileHelper::ReadStreamFromCompoundFile(
        tsr::String::fromUTF8(path).get(), tsr::String::literal(name).get(), &length, &error);
    return data ? std::vector<uint8_t>(data->bytes(), data->bytes() + data->length()) : std::vector<uint8_t>();
}

const PPTBenchDeck* pptBenchDeck(int slides) {
    static std::map<int, PPTBenchDeck> decks;
    auto found = decks.find(slides);
    if (found != decks.end()) return found->second.document.empty() ? nullptr : &found->second;
    PPTBenchDeck& deck = decks[slides];
    if (const char* folder = std::getenv("PPT_RECORDS_BENCH_DIR")) {
        const std::string path = std::string(folder) + "/deck-" + std::to_string(slides) + ".ppt";
        deck.document = pptBenchStream(path, u"\\PowerPoint Document");
        deck.user = pptBenchStream(path, u"\\Current User");
    }
    return deck.document.empty() ? nullptr : &deck;
}

// Reads both streams into records and writes them back; the bytes written, 0 when a step failed.
[[gnu::noinline]] size_t roundTripPPTBenchDeck(const PPTBenchDeck& deck) {
    auto context = tsr::make<tsr::PPTReadWriteHelper>();
    bool complete = false;
    const std::vector<tsr::testing::PPTStreamRecord> records =
        tsr::testing::ReadPPTStreamRecords(deck.document, context.get(), &complete);
    tsr::MemoryInputStream userStream(deck.user.data(), uint32_t(deck.user.size()));
    if (!complete || !context->m_pCurrentUserAtom->ReadFromStream(&userStream, context.get())) return 0;
    tsr::MemoryOutputStream document(uint32_t(deck.document.size()));
    for (const tsr::testing::PPTStreamRecord& entry : records)
        if (!entry.record->WriteToStream(&document, context.get())) return 0;
    tsr::MemoryOutputStream user;
    if (!context->m_pCurrentUserAtom->WriteToStream(&user, context.get())) return 0;
    return document.GetPosition() + user.GetPosition();
}

void PPTRecordsRoundTrip(benchmark::State& state) {
    const PPTBenchDeck* deck = pptBenchDeck(int(state.range(0)));
    if (!deck) {
        state.SkipWithError("no deck: set PPT_RECORDS_BENCH_DIR (bench/ppt_records_bench.py makes the decks)");
        return;
    }
    for (auto _ : state) {
        const size_t written = roundTripPPTBenchDeck(*deck);
        if (written != deck->document.size() + deck->user.size()) {
            state.SkipWithError("the streams did not read and write back whole");
            break;
        }
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(deck->document.size() + deck->user.size()));
}
BENCHMARK(PPTRecordsRoundTrip)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
        const PPTBenchDeck* deck = pptBenchDeck(std::atoi(argv[2]));
        if (!deck) {
            std::fprintf(stderr, "no deck-%s.ppt in PPT_RECORDS_BENCH_DIR\n", argv[2]);
            return 1;
        }
        return roundTripPPTBenchDeck(*deck) ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
