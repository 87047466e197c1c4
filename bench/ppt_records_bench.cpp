// Reading the record streams of a slide show into records and writing them back: the document
// stream record after record (each as the class the record reflection table gives its type, the
// others kept as bytes, as the tests read it) and the Current User stream, then both written
// again, for decks of 300 and 600 slides. Every slide carries two animations: the slides' timing
// trees alone, each read as a time node container and written back, are timed apart, and so are
// the streams read into records alone (PPTRecordsRead), the floor under opening a deck.
//   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTSR_BUILD_BENCH=ON
//   cmake --build build/release --target bench_ppt_records_bench
//   PPT_RECORDS_BENCH_DIR=DIR build/release/bench/bench_ppt_records_bench
// DIR holds deck-300.ppt and deck-600.ppt, which bench/ppt_records_bench.py makes with LibreOffice
// (it also runs this program beside LibreOffice and the fixtures' walker); without it the program
// says so and stops. With --once N it reads and writes deck-N.ppt once and exits: callgrind counts
// the instructions of roundTripPPTBenchDeck; --once-trees N does the same for the timing trees
// alone (roundTripPPTBenchTrees), --once-floor N for their floor (roundTripPPTBenchTreesFloor).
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
#include "engine/formats/ppt/records/PPTTimeNodeRecords.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"
#include "tests/support/ppt/PPTRecordWalk.h"

namespace {

struct PPTBenchTree {
    uint32_t at;
    uint32_t size;  // header included
};

struct PPTBenchDeck {
    std::vector<uint8_t> document;
    std::vector<uint8_t> user;
    std::vector<PPTBenchTree> trees;
    size_t treeBytes = 0;
};

constexpr uint16_t kPPTBenchTimeNode = 0xF144;
constexpr uint16_t kPPTBenchBinaryTagData = 0x138B;

// Every time node that stands inside no other, from start to end: the walk goes into containers
// and binary tags' data as the fixtures' walker does, so both take the same trees.
void findPPTBenchTrees(const std::vector<uint8_t>& bytes, size_t start, size_t end, std::vector<PPTBenchTree>& trees) {
    size_t at = start;
    while (at + 8 <= end) {
        const uint16_t word = tsr::LittleEndian::LoadWord(bytes.data() + at);
        const uint16_t type = tsr::LittleEndian::LoadWord(bytes.data() + at + 2);
        const size_t length = tsr::LittleEndian::LoadDWord(bytes.data() + at + 4);
        if (length > end - at - 8) return;
        if (type == kPPTBenchTimeNode) trees.push_back({uint32_t(at), uint32_t(8 + length)});
        else if ((word & 0xF) == 0xF || type == kPPTBenchBinaryTagData)
            findPPTBenchTrees(bytes, at + 8, at + 8 + length, trees);
        at += 8 + length;
    }
}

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
        findPPTBenchTrees(deck.document, 0, deck.document.size(), deck.trees);
        for (const PPTBenchTree& tree : deck.trees) deck.treeBytes += tree.size;
    }
    return deck.document.empty() ? nullptr : &deck;
}

// Reads both streams into records; false when they did not read whole.
bool readPPTBenchStreams(const PPTBenchDeck& deck, tsr::PPTReadWriteHelper* context,
                         std::vector<tsr::testing::PPTStreamRecord>* records) {
    bool complete = false;
    *records = tsr::testing::ReadPPTStreamRecords(deck.document, context, &complete);
    tsr::MemoryInputStream userStream(deck.user.data(), uint32_t(deck.user.size()));
    return complete && context->m_pCurrentUserAtom->ReadFromStream(&userStream, context);
}

// Reads both streams into records and writes them back; the bytes written, 0 when a step failed.
[[gnu::noinline]] size_t roundTripPPTBenchDeck(const PPTBenchDeck& deck) {
    auto context = tsr::make<tsr::PPTReadWriteHelper>();
    std::vector<tsr::testing::PPTStreamRecord> records;
    if (!readPPTBenchStreams(deck, context.get(), &records)) return 0;
    tsr::MemoryOutputStream document(uint32_t(deck.document.size()));
    for (const tsr::testing::PPTStreamRecord& entry : records)
        if (!entry.record->WriteToStream(&document, context.get())) return 0;
    tsr::MemoryOutputStream user;
    if (!context->m_pCurrentUserAtom->WriteToStream(&user, context.get())) return 0;
    return document.GetPosition() + user.GetPosition();
}

// Reads both streams into records alone, nothing written: the floor under opening a deck into a
// presentation, which reads every record before it builds anything. The bytes read, 0 when the
// streams did not read whole.
[[gnu::noinline]] size_t readPPTBenchDeck(const PPTBenchDeck& deck) {
    auto context = tsr::make<tsr::PPTReadWriteHelper>();
    std::vector<tsr::testing::PPTStreamRecord> records;
    return readPPTBenchStreams(deck, context.get(), &records) ? deck.document.size() + deck.user.size() : 0;
}

// The floor under the timing trees' round trip: one object per record made by the record
// machinery the typed records share, a container holding its children, an atom its body's bytes,
// with no field decoded and no choice made.
class PPTBenchFloorContainer : public tsr::PPTRecordBase {
public:
    PPTBenchFloorContainer() : tsr::PPTRecordBase(0xF, 0, 0) {}
    bool ReadBody(tsr::BaseBinaryInputStream* stream, tsr::Object* context) override {
        tsr::PPTBodyReader body(this, stream, context);
        while (const tsr::RecordHeader* header = body.PeekHeader()) {
            if (header->recVer == 0xF) body.Take(children.emplace_back(tsr::make<PPTBenchFloorContainer>()).get());
            else body.Take(children.emplace_back(tsr::make<tsr::PPTBlobRecordBase>(0, 0, 0)).get());
        }
        return body.Finish();
    }
    bool WriteBody(tsr::BaseBinaryOutputStream* stream, tsr::Object* context) override {
        return tsr::PPTWriteRecords(children, stream, context);
    }
    uint32_t GetLength() override { return tsr::PPTRecordBase::GetLength() + tsr::PPTRecordsLength(children); }

    std::vector<tsr::Ref<tsr::PPTRecordBase>> children;
};

[[gnu::noinline]] size_t roundTripPPTBenchTreesFloor(const PPTBenchDeck& deck) {
    auto context = tsr::make<tsr::PPTReadWriteHelper>();
    tsr::MemoryOutputStream written(uint32_t(deck.treeBytes));
    for (const PPTBenchTree& tree : deck.trees) {
        tsr::MemoryInputStream stream(deck.document.data() + tree.at, tree.size);
        auto node = tsr::make<PPTBenchFloorContainer>();
        if (!node->ReadFromStream(&stream, context.get()) || !node->WriteToStream(&written, context.get())) return 0;
    }
    return written.GetPosition();
}

// Reads each timing tree as a time node container and writes it back; the bytes written, 0 when a
// step failed.
[[gnu::noinline]] size_t roundTripPPTBenchTrees(const PPTBenchDeck& deck) {
    auto context = tsr::make<tsr::PPTReadWriteHelper>();
    tsr::MemoryOutputStream written(uint32_t(deck.treeBytes));
    for (const PPTBenchTree& tree : deck.trees) {
        tsr::MemoryInputStream stream(deck.document.data() + tree.at, tree.size);
        auto node = tsr::make<tsr::ExtTimeNodeContainer>();
        if (!node->ReadFromStream(&stream, context.get()) || stream.GetOffset() != tree.size ||
            !node->WriteToStream(&written, context.get()))
            return 0;
    }
    return written.GetPosition();
}

// Runs step (a reading of both streams, or a reading and writing back) over the deck, which must
// answer every byte of both.
template <size_t (*step)(const PPTBenchDeck&)>
void PPTRecordsRun(benchmark::State& state) {
    const PPTBenchDeck* deck = pptBenchDeck(int(state.range(0)));
    if (!deck) {
        state.SkipWithError("no deck: set PPT_RECORDS_BENCH_DIR (bench/ppt_records_bench.py makes the decks)");
        return;
    }
    for (auto _ : state) {
        const size_t bytes = step(*deck);
        if (bytes != deck->document.size() + deck->user.size()) {
            state.SkipWithError("the streams did not read (and write back) whole");
            break;
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(deck->document.size() + deck->user.size()));
}

void PPTRecordsRoundTrip(benchmark::State& state) { PPTRecordsRun<roundTripPPTBenchDeck>(state); }
void PPTRecordsRead(benchmark::State& state) { PPTRecordsRun<readPPTBenchDeck>(state); }
BENCHMARK(PPTRecordsRoundTrip)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);
BENCHMARK(PPTRecordsRead)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);

template <size_t (*roundTrip)(const PPTBenchDeck&)>
void PPTTimingTreesRun(benchmark::State& state) {
    const PPTBenchDeck* deck = pptBenchDeck(int(state.range(0)));
    if (!deck || deck->trees.empty()) {
        state.SkipWithError("no deck with timing trees: set PPT_RECORDS_BENCH_DIR (bench/ppt_records_bench.py)");
        return;
    }
    for (auto _ : state) {
        const size_t written = roundTrip(*deck);
        if (written != deck->treeBytes) {
            state.SkipWithError("the timing trees did not read and write back whole");
            break;
        }
        benchmark::DoNotOptimize(written);
    }
    state.counters["trees"] = double(deck->trees.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(deck->treeBytes));
}
void PPTTimingTreesRoundTrip(benchmark::State& state) { PPTTimingTreesRun<roundTripPPTBenchTrees>(state); }
void PPTTimingTreesFloor(benchmark::State& state) { PPTTimingTreesRun<roundTripPPTBenchTreesFloor>(state); }
BENCHMARK(PPTTimingTreesRoundTrip)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);
BENCHMARK(PPTTimingTreesFloor)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const bool floor = argc == 3 && std::strcmp(argv[1], "--once-floor") == 0;
    const bool trees = floor || (argc == 3 && std::strcmp(argv[1], "--once-trees") == 0);
    if (argc == 3 && (trees || std::strcmp(argv[1], "--once") == 0)) {
        const PPTBenchDeck* deck = pptBenchDeck(std::atoi(argv[2]));
        if (!deck || (trees && deck->trees.empty())) {
            std::fprintf(stderr, "no deck-%s.ppt%s in PPT_RECORDS_BENCH_DIR\n", argv[2],
                         trees ? " with timing trees" : "");
            return 1;
        }
        if (floor) return roundTripPPTBenchTreesFloor(*deck) ? 0 : 1;
        return (trees ? roundTripPPTBenchTrees(*deck) : roundTripPPTBenchDeck(*deck)) ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
