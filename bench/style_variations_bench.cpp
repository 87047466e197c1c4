// The style chooser's six variations of each of 200 shapes: the copies made and varied
// (ExampleShapeFromShape, VaryShape) and the header of six previews drawn onto an image surface,
// against LibreOffice giving the same 200 rectangles the same six outline and fill looks through
// python3-uno and exporting the page as a PNG after each shape (bench/style_variations_uno.py).
// Processor time of each side in one run, the peer's office start-up and an empty page's
// export shown beside it; goal 10x.
// With --once N the program varies and draws N shapes, for callgrind's instruction counts (twice
// the shapes: goal <= 2.2):
//   valgrind --tool=callgrind --toggle-collect='*styleVariationsBenchShapes*' \
//     build/release/bench/bench_style_variations_bench --once 200
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Classes/UI/Choosers/StyleChooserView.h"
#include "Classes/UI/frames/ShapeFrameViews.h"
#include "bench/ProcessCpuTime.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "platform/graphics/DrawingContext.h"

namespace {

using namespace tsr;

constexpr int kStyleVariationsBenchShapes = 200;

// Kept out of line: callgrind counts the instructions inside it.
[[gnu::noinline]] void styleVariationsBenchShapes(int count) {
    Ref<TessaryObjectGroup> page = make<TessaryObjectGroup>(nullptr, true);
    Ref<StyleChooserView> chooser = make<StyleChooserView>(RectMake(0, 0, 320, 460), UITableView::StylePlain);
    Ref<graphics::Context> surface = graphics::CreateBitmapContext(320, 408);
    const double w = chooser->GetShapeWidth();
    for (int i = 0; i < count; ++i) {
        QuilletRectangle* shape = page->NewRectangle(i, i, i + 100, i + 80);
        shape->GetFillStyle()->SetColor_(0x3366CCFF + (uint32_t(i) << 8));
        shape->GetFillStyle()->SetFillType_(kTessaryFillSolid);
        Ref<RectangleFrameView> view = make<RectangleFrameView>(RectMake(0, 0, 100, 80));
        view->SetQuilletObjectBase(shape);
        chooser->setShapeFrameView(view.get());
        chooser->AddVariations();
        BaseOfficeDocumentFrameView* header = chooser->sectionHeader();
        header->setFrame(RectMake(0, 0, 320, 408));
        const std::vector<Ref<UIView>> previews = header->subviews();
        for (size_t n = 0; n < previews.size(); ++n)
            previews[n]->setFrame(RectMake(30 + double(n % 2) * (w + 30), 27 + double(n / 2) * 127, w, 100));
        surface->setFillColor(graphics::Color::rgb(1, 1, 1));
        surface->fillRect(header->bounds());
        header->drawHierarchyInContext(surface.get(), header->bounds());
    }
}

double oursSeconds(int count) {
    const double before = bench::cpuSeconds(RUSAGE_SELF);
    styleVariationsBenchShapes(count);
    return bench::cpuSeconds(RUSAGE_SELF) - before;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
        styleVariationsBenchShapes(std::atoi(argv[2]));
        return 0;
    }
    const std::string folder = argc > 1 ? argv[1] : "/tmp";
    const std::string script = std::string(TSR_SOURCE_DIR) + "/bench/style_variations_uno.py";
    std::vector<double> ours, peer, startup;
    oursSeconds(10);  // warm the fonts and caches
    for (int round = 0; round < 3; ++round) {
        ours.push_back(oursSeconds(kStyleVariationsBenchShapes));
        peer.push_back(bench::shellCpuSeconds("/usr/bin/python3 '" + script + "' " +
                                              std::to_string(kStyleVariationsBenchShapes) + " '" + folder + "'"));
        startup.push_back(bench::shellCpuSeconds("/usr/bin/python3 '" + script + "' 0 '" + folder + "'"));
    }
    const double o = bench::median(ours), p = bench::median(peer), s = bench::median(startup);
    std::printf("ours %.3f s, LibreOffice %.3f s (start-up without shapes %.3f s): ratio %.2f, less start-up %.2f\n", o,
                p, s, p / o, (p - s) / o);
    return 0;
}
