// The shape chooser's 48 previews built and its four pages drawn onto an image surface, 100
// times, against LibreOffice headless rendering the same shapes (bench/shape_chooser_fodp.py
// writes the four one-slide decks) to PNG, one page a deck, in one run with a warmed private
// profile. Processor time of each side's process tree; the peer's time for one rendering of the
// four pages against ours for one, and its start-up (an empty deck) beside it; goal 10x. With
// --once N the program builds N copies of the 48 previews in one chooser and draws every page
// once, for callgrind's instruction counts (twice the previews: goal <= 2.2):
//   valgrind --tool=callgrind --toggle-collect='*shapeChooserBenchRun*' \
//     build/release/bench/bench_shape_chooser_bench --once 1
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Classes/UI/Choosers/ShapeChooserView.h"
#include "bench/ProcessCpuTime.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryLineStyle.h"
#include "platform/graphics/DrawingContext.h"

namespace {

using namespace tsr;

constexpr int kShapeChooserBenchRounds = 100;

// Kept out of line: callgrind counts the instructions inside it.
[[gnu::noinline]] size_t shapeChooserBenchRun(int copies) {
    Ref<ShapeChooserView> chooser = make<ShapeChooserView>(RectMake(0, 0, 320, 460));
    Ref<TessaryLineStyle> line = make<TessaryLineStyle>(nullptr);
    line->SetColor_(0x000000FF);
    line->SetThickness_(1.0);
    line->SetHasLine_(true);
    Ref<TessaryFillStyle> fill = make<TessaryFillStyle>(nullptr);
    for (int i = 1; i < copies; ++i) {
        fill->SetColor_(0xFF8000FF);
        chooser->createShapePageWithLineStyle(line.get(), fill.get());
    }
    // The grid without its first layout's growth, which would leave the previews as slivers until
    // the clock moves.
    chooser->m_bNeedsLayout = false;
    const size_t count = chooser->subviews().size();
    for (size_t i = 0; i < count; ++i)
        chooser->subviews()[i]->setFrame(ShapeChooserView::CellOfPreview(int32_t(i), 320));
    Ref<graphics::Context> surface = graphics::CreateBitmapContext(320, 460);
    const int pages = int((count + 11) / 12);
    for (int page = 0; page < pages; ++page) {
        // Each page as the strip shows it when swiped there.
        chooser->setContentOffset({320.0 * page, 0});
        surface->saveGState();
        surface->translateCTM(-320.0 * page, 0);
        chooser->drawHierarchyInContext(surface.get(), chooser->bounds());
        surface->restoreGState();
    }
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
        const int copies = std::atoi(argv[2]);
        if (copies < 1) return 1;
        std::printf("%zu previews\n", shapeChooserBenchRun(copies));
        return 0;
    }
    const std::string folder = argc > 1 ? argv[1] : "/tmp/shape-chooser-bench";
    const std::string script = std::string(TSR_SOURCE_DIR) + "/bench/shape_chooser_fodp.py";
    bench::shellCpuSeconds("/usr/bin/python3 '" + script + "' '" + folder + "'");
    bench::shellCpuSeconds("printf '' > '" + folder + "/empty.txt'");
    const std::string soffice = "soffice --headless --norestore -env:UserInstallation=file://" + folder +
                                "/profile --convert-to png --outdir '" + folder + "/out' ";
    const std::string pages = "'" + folder + "/page1.fodp' '" + folder + "/page2.fodp' '" + folder + "/page3.fodp' '" +
                              folder + "/page4.fodp' > /dev/null 2>&1";
    bench::shellCpuSeconds(soffice + pages);  // warms the profile
    std::vector<double> ours, peer, startup;
    for (int round = 0; round < 2; ++round) {
        const double before = bench::cpuSeconds(RUSAGE_SELF);
        for (int i = 0; i < kShapeChooserBenchRounds; ++i) shapeChooserBenchRun(1);
        ours.push_back((bench::cpuSeconds(RUSAGE_SELF) - before) / kShapeChooserBenchRounds);
        peer.push_back(bench::shellCpuSeconds(soffice + pages));
        startup.push_back(bench::shellCpuSeconds(soffice + "'" + folder + "/empty.txt' > /dev/null 2>&1"));
    }
    const double o = bench::median(ours), p = bench::median(peer), s = bench::median(startup);
    std::printf(
        "ours %.4f s a rendering of the four pages, LibreOffice %.3f s (start-up %.3f s): ratio %.1f, "
        "less start-up %.1f\n",
        o, p, s, p / o, (p - s) / o);
    return 0;
}
