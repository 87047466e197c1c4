// The fill chooser (960 x 460) and the colour palette (320 x 400) drawn 1,000 times onto image
// surfaces, against rsvg-convert drawing an SVG of the same swatches, shades, cells and labels
// (bench/chooser_draw_svg.py writes it, 1,000 copies in one file) once to a PNG. Processor time
// of each side in one run, rsvg-convert's start-up on a one-copy SVG shown beside it; goal 3x.
// With --once W H the program draws a palette of W x H points 100 times, for callgrind's
// instruction counts (twice the area: goal <= 2.2):
//   valgrind --tool=callgrind --toggle-collect='*chooserDrawBenchPalette*' \
//     build/release/bench/bench_chooser_draw_bench --once 320 400
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Classes/UI/Choosers/ColorPickerView.h"
#include "Classes/UI/Choosers/FillChooserView.h"
#include "bench/ProcessCpuTime.h"
#include "platform/graphics/DrawingContext.h"

namespace {

using namespace tsr;

constexpr int kChooserDrawBenchRounds = 1000;

// Kept out of line: callgrind counts the instructions inside it.
[[gnu::noinline]] void chooserDrawBenchPalette(double width, double height, int rounds) {
    Ref<ColorPickerView> palette = make<ColorPickerView>(RectMake(0, 0, width, height));
    palette->setSelectedColor(0x00FF00FF);
    Ref<graphics::Context> surface = graphics::CreateBitmapContext(uint32_t(width), uint32_t(height));
    for (int i = 0; i < rounds; ++i) palette->drawPalette(surface.get(), palette->bounds());
}

double oursSeconds(int rounds) {
    Ref<PageableFillChooserView> outer = make<PageableFillChooserView>();
    outer->setFrame(RectMake(0, 0, 320, 480));
    outer->layoutIfNeeded();
    FillChooserView* grid = outer->pagedView()->chooserView();
    // A pick, so the marker is drawn too.
    grid->pickColorAtPoint({50, 360});
    Ref<ColorPickerView> palette = make<ColorPickerView>(RectMake(0, 0, 320, 400));
    palette->setSelectedColor(0x00FF00FF);
    Ref<graphics::Context> gridSurface = graphics::CreateBitmapContext(960, 460);
    Ref<graphics::Context> paletteSurface = graphics::CreateBitmapContext(320, 400);
    const double before = bench::cpuSeconds(RUSAGE_SELF);
    for (int i = 0; i < rounds; ++i) {
        gridSurface->setFillColor(graphics::Color::rgb(0.9, 0.9, 0.93));
        gridSurface->fillRect(grid->bounds());
        grid->drawRect(grid->bounds(), gridSurface.get());
        palette->drawPalette(paletteSurface.get(), palette->bounds());
    }
    return bench::cpuSeconds(RUSAGE_SELF) - before;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--once") == 0) {
        chooserDrawBenchPalette(std::atof(argv[2]), std::atof(argv[3]), 100);
        return 0;
    }
    const std::string folder = argc > 1 ? argv[1] : "/tmp";
    const std::string script = std::string(TSR_SOURCE_DIR) + "/bench/chooser_draw_svg.py";
    const std::string many = folder + "/chooser_draw_bench_many.svg", one = folder + "/chooser_draw_bench_one.svg";
    const std::string png = folder + "/chooser_draw_bench.png";
    bench::shellCpuSeconds("/usr/bin/python3 '" + script + "' " + std::to_string(kChooserDrawBenchRounds) + " '" +
                           many + "'");
    bench::shellCpuSeconds("/usr/bin/python3 '" + script + "' 1 '" + one + "'");
    std::vector<double> ours, peer, startup;
    oursSeconds(20);  // warm the fonts and caches
    for (int round = 0; round < 3; ++round) {
        ours.push_back(oursSeconds(kChooserDrawBenchRounds));
        peer.push_back(bench::shellCpuSeconds("rsvg-convert -o '" + png + "' '" + many + "'"));
        startup.push_back(bench::shellCpuSeconds("rsvg-convert -o '" + png + "' '" + one + "'"));
    }
    const double o = bench::median(ours), p = bench::median(peer), s = bench::median(startup);
    std::printf("ours %.3f s, rsvg-convert %.3f s (start-up and one copy %.3f s): ratio %.2f, less start-up %.2f\n", o,
                p, s, p / o, (p - s) / o);
    return 0;
}
