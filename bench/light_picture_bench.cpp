// Pictures decoded and written again as PNG, the round an image block makes of its picture, over
// a 2,048 by 2,048 RGBA PNG written by Pillow and one of twice the pixels (2,048 by 4,096).
// bench/light_picture_bench.py writes the two files, runs this program on them, times Pillow
// making the same round in the same run and counts instructions under callgrind. Alone:
//   TSR_PICTURE_BENCH_DIR=folder build/release/bench/bench_light_picture_bench
// where the folder holds rgba-1.png and rgba-2.png. With --once FILE the program makes one round
// on the file and exits, for callgrind (--collect-atstart=no --toggle-collect='*lightPictureRound*').
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/CpuTimeRatioReporter.h"
#include "platform/graphics/PictureCodec.h"

namespace {

std::vector<uint8_t> g_pictureBenchFiles[3];

std::vector<uint8_t> readPictureBenchFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Decodes the bytes and writes the picture as PNG; answers the PNG's length (0: a failure).
__attribute__((noinline)) size_t lightPictureRound(const std::vector<uint8_t>& bytes) {
    tsr::Ref<tsr::Picture> picture = tsr::picture::DecodePicture(bytes.data(), bytes.size());
    if (!picture) return 0;
    tsr::Ref<tsr::Data> png = tsr::picture::EncodePictureAsPNG(picture.get());
    return png ? png->length() : 0;
}

void PictureRound(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = g_pictureBenchFiles[state.range(0)];
    for (auto _ : state) {
        const size_t written = lightPictureRound(bytes);
        if (written == 0) state.SkipWithError("the picture did not make the round");
        benchmark::DoNotOptimize(written);
    }
}

void PictureDecode(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = g_pictureBenchFiles[state.range(0)];
    for (auto _ : state) {
        tsr::Ref<tsr::Picture> picture = tsr::picture::DecodePicture(bytes.data(), bytes.size());
        if (!picture) state.SkipWithError("the picture did not decode");
        benchmark::DoNotOptimize(picture.get());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
        const size_t written = lightPictureRound(readPictureBenchFile(argv[2]));
        std::printf("%zu bytes of PNG\n", written);
        return written ? 0 : 1;
    }
    const char* folder = std::getenv("TSR_PICTURE_BENCH_DIR");
    if (!folder) {
        std::printf("skipped: TSR_PICTURE_BENCH_DIR names no folder (bench/light_picture_bench.py sets it)\n");
        return 0;
    }
    for (int size : {1, 2}) {
        g_pictureBenchFiles[size] =
            readPictureBenchFile(std::string(folder) + "/rgba-" + std::to_string(size) + ".png");
        if (g_pictureBenchFiles[size].empty()) {
            std::printf("skipped: %s/rgba-%d.png cannot be read\n", folder, size);
            return 0;
        }
        benchmark::RegisterBenchmark("PictureRound", PictureRound)->Arg(size)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("PictureDecode", PictureDecode)->Arg(size)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    tsr::bench::CpuTimeRatioReporter reporter({
        {"round, twice the pixels / the pixels", "PictureRound/2", "PictureRound/1", 0},
        {"decoding's share of the round", "PictureDecode/1", "PictureRound/1", 0},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
