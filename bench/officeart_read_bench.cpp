// Reading and traversing an OfficeArt drawing into drawing objects, against a bare walk of the same
// bytes' 8-byte record headers in the same process. Drawings of 10,000 and 40,000 shapes are made
// with the shape builders (rectangles, ellipses, triangles and right arrows, each with a fill
// colour, a line width and a rotation). Prints each size's ratio to the walk (goal: within 15×)
// and the 40,000-shape run against the 10,000-shape run (goal: within 4.5×, linear). The ratios are
// of processor time, best of a few runs each: on a shared machine the wall time of the longer runs
// moves with the other processes' load far more than the processor time does, and a ratio against a
// sub-millisecond walk would measure the load. Wall times are printed beside them.
//
// Whether the goal can be met at all by a converter that makes objects per shape is printed too:
// the drawing objects the traverser makes for these shapes, made and freed alone with nothing read,
// and one bare allocation of a shape object's size per shape, each as a ratio to the same walk.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "bench/MetafileBenchReport.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/officeart/OfficeBinaryHelper.h"
#include "engine/drawing/officeart/OfficeBinaryReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/OfficeDocumentHelper_Shapes.h"
#include "tests/support/drawing/BuildingProtocolInfo.h"
#include "tests/support/drawing/ShapeMakingTraverser.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes builtDrawing(uint32_t shapes) {
    auto info = tsr::make<tsr::testing::BuildingProtocolInfo>(1025);
    tsr::Ref<tsr::OfficeArtDgContainer> drawing = tsr::testing::EmptyKeptDrawing(1024);
    for (uint32_t i = 0; i < shapes; ++i) {
        tsr::OfficeArtSpContainer* shape = nullptr;
        switch (i % 4) {
            case 0: shape = tsr::OfficeBinaryHelper::CreateRectangleContainer(drawing.get(), info.get()); break;
            case 1: shape = tsr::OfficeBinaryHelper::CreateEllipseContainer(drawing.get(), info.get()); break;
            case 2: shape = tsr::OfficeBinaryHelper::CreateTriangleContainer(drawing.get(), info.get()); break;
            default: shape = tsr::OfficeBinaryHelper::CreateShapeContainer(drawing.get(), 13, info.get()); break;
        }
        if (!shape) continue;
        tsr::OfficeBinaryHelper::SetShapeFillColor(shape, 0x729FCFFF + (i << 8));
        tsr::OfficeBinaryHelper::SetShapeLineThickness(shape, 1 + i % 3);
        tsr::OfficeBinaryHelper::SetShapeRotation(shape, (i % 8) * 0.5);
    }
    tsr::MemoryOutputStream stream;
    drawing->SetupHeaderForWrite();
    drawing->Write(&stream);
    uint32_t length = 0;
    const uint8_t* bytes = stream.GetBytes(&length);
    return Bytes(bytes, bytes + length);
}

const Bytes& corpus(uint32_t shapes) {
    static const Bytes small = builtDrawing(10000), large = builtDrawing(40000);
    return shapes == 10000 ? small : large;
}

// The shortest processor time of runs calls of run, in seconds.
template <class Run>
double bestCpuSeconds(int runs, Run run) {
    auto now = [] {
        timespec time{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
        return double(time.tv_sec) + time.tv_nsec * 1e-9;
    };
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const double start = now();
        run();
        best = std::min(best, now() - start);
    }
    return best;
}

// The yardstick: every record header, descending into containers (version 0xF).
size_t walkHeaders(const Bytes& bytes, size_t start, size_t end) {
    size_t records = 0;
    for (size_t at = start; at + 8 <= end;) {
        const uint32_t word = bytes[at] | bytes[at + 1] << 8;
        const size_t length = bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16 | size_t(bytes[at + 7]) << 24;
        ++records;
        if ((word & 0xF) == 0xF) records += walkHeaders(bytes, at + 8, std::min(end, at + 8 + length));
        at += 8 + length;
    }
    return records;
}

// The read alone, to tell the reader's share of the time from the traverser's.
size_t readOnly(const Bytes& bytes) {
    auto error = tsr::make<tsr::ErrorOb>();
    tsr::Ref<tsr::OfficeArtDgContainer> drawing =
        tsr::OfficeArtReader::ReadDrawing(bytes.data(), uint32_t(bytes.size()), error.get());
    return drawing ? 1 : 0;
}

size_t readAndTraverse(const Bytes& bytes) {
    auto error = tsr::make<tsr::ErrorOb>();
    tsr::Ref<tsr::OfficeArtDgContainer> drawing =
        tsr::OfficeArtReader::ReadDrawing(bytes.data(), uint32_t(bytes.size()), error.get());
    if (!drawing) return 0;
    tsr::testing::ShapeMakingTraverser traverser;
    drawing->Traverse(&traverser);
    return traverser.m_made.size();
}

// The objects the traverser makes for the drawing's shapes, with the properties the builders gave
// them, and nothing read: what a converter of these shapes into these objects cannot go below.
size_t makeObjectsAlone(uint32_t shapes) {
    static const int32_t kMsospt[4] = {1, 3, 5, 13};  // rectangle, ellipse, triangle, right arrow
    std::vector<tsr::Ref<tsr::TessaryObjectBase>> made;
    for (uint32_t i = 0; i < shapes; ++i) {
        const int32_t msospt = kMsospt[i % 4];
        const int32_t code = tsr::OfficeBinaryReaderWriter::ShapeTypeFromMSOSPT(msospt);
        const bool named = code == 7 || code == 8 || code >= 15;
        tsr::Ref<tsr::String> preset = named ? tsr::OfficeDocumentHelper::PrstFromMSOSPT(msospt) : nullptr;
        tsr::Ref<tsr::TessaryObjectBase> object =
            tsr::TessaryObjectBase::CreateObjectFromType_(code, preset.get(), nullptr);
        auto* shape = tsr::cast<tsr::TessaryGraphicObjectBase>(object.get());
        if (!shape) continue;
        shape->SetFillColor_(0x729FCFFF + (i << 8));
        shape->SetLineThickness_(1 + i % 3);
        shape->SetRotation_((i % 8) * 0.5);
        shape->GetEmbeddedText(true)->SetTextAlignment_(1);
        made.push_back(std::move(object));
    }
    return made.size();
}

// One allocation of a shape object's size per shape, kept in a list and freed: the least any
// converter that makes an object per shape does.
size_t allocateAlone(uint32_t shapes) {
    std::vector<void*> blocks;
    for (uint32_t i = 0; i < shapes; ++i) blocks.push_back(::operator new(sizeof(tsr::QuilletRectangle)));
    benchmark::DoNotOptimize(blocks.data());
    for (void* block : blocks) ::operator delete(block);
    return blocks.size();
}

void BM_ReadAndTraverse(benchmark::State& state) {
    const Bytes& bytes = corpus(uint32_t(state.range(0)));
    for (auto _ : state)
        if (readAndTraverse(bytes) != size_t(state.range(0))) state.SkipWithError("not every shape made");
    state.SetItemsProcessed(int64_t(state.iterations() * state.range(0)));
}

void BM_HeaderWalk(benchmark::State& state) {
    const Bytes& bytes = corpus(uint32_t(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(walkHeaders(bytes, 0, bytes.size()));
}

BENCHMARK(BM_ReadAndTraverse)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeaderWalk)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    double ours[2] = {}, walk[2] = {}, read[2] = {}, oursWall[2] = {}, walkWall[2] = {};
    const uint32_t sizes[2] = {10000, 40000};
    for (int k = 0; k < 2; ++k) {
        const Bytes& bytes = corpus(sizes[k]);
        auto traverse = [&] { benchmark::DoNotOptimize(readAndTraverse(bytes)); };
        auto walkAll = [&] { benchmark::DoNotOptimize(walkHeaders(bytes, 0, bytes.size())); };
        ours[k] = bestCpuSeconds(5, traverse);
        read[k] = bestCpuSeconds(5, [&] { benchmark::DoNotOptimize(readOnly(bytes)); });
        // The walk takes well under a millisecond: the best of more runs, so that one interruption
        // does not make it look slower.
        walk[k] = bestCpuSeconds(50, walkAll);
        oursWall[k] = tsr::bench::BestSeconds(5, traverse);
        walkWall[k] = tsr::bench::BestSeconds(50, walkAll);
        std::printf(
            "%u shapes, %.1f MB, %zu records, processor time: read and traverse %.2f ms (read alone %.2f ms), "
            "header walk %.3f ms: ratio %.1f (goal <= 15; read alone %.1f); wall: %.2f ms against %.3f ms, "
            "ratio %.1f\n",
            sizes[k], bytes.size() / 1048576.0, walkHeaders(bytes, 0, bytes.size()), ours[k] * 1e3, read[k] * 1e3,
            walk[k] * 1e3, ours[k] / walk[k], read[k] / walk[k], oursWall[k] * 1e3, walkWall[k] * 1e3,
            oursWall[k] / walkWall[k]);
        const double objects = bestCpuSeconds(5, [&] { benchmark::DoNotOptimize(makeObjectsAlone(sizes[k])); });
        const double allocations = bestCpuSeconds(5, [&] { benchmark::DoNotOptimize(allocateAlone(sizes[k])); });
        std::printf(
            "  least cost per shape, processor time: the drawing objects alone %.2f ms, ratio %.1f; one bare "
            "allocation per shape %.3f ms, ratio %.1f\n",
            objects * 1e3, objects / walk[k], allocations * 1e3, allocations / walk[k]);
    }
    std::printf("40,000 against 10,000 shapes, processor time: %.2f (goal <= 4.5, linear); wall: %.2f\n",
                ours[1] / ours[0], oursWall[1] / oursWall[0]);
    return 0;
}
