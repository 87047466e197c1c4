// The shape views drawing preset shapes: every preset of
// tests/fixtures/drawing/geometry/preset_shapes.fodp with a linear gradient fill and a dashed
// outline, in a grid on a 1920 x 1080 slide, each drawn 20 times into an image context of that
// size. shape_draw_bench.py sets this against LibreOffice exporting the same deck to PNG in
// processor time of the process trees (goal: ours at most 1/10), and counts instructions for
// twice the shapes under callgrind (goal <= 2.2).
//   build/release/bench/bench_shape_draw_bench                # Google Benchmark runs
//   build/release/bench/bench_shape_draw_bench --once N       # N shapes drawn 20 times, once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Classes/UI/frames/FloatingItemContainerView.h"
#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "platform/graphics/DrawingContext.h"

namespace {

using namespace tsr;

// The presets of preset_shapes.fodp, in its order.
constexpr const char16_t* kShapeDrawBenchPresets[] = {
    u"rightArrow",
    u"triangle",
    u"flowChartDecision",
    u"diamond",
    u"parallelogram",
    u"ellipse",
    u"roundRect",
    u"star5",
    u"cube",
    u"can",
    u"leftBrace",
    u"rightBrace",
    u"bentArrow",
    u"star24",
    u"blockArc",
    u"circularArrow",
    u"uturnArrow",
    u"curvedRightArrow",
    u"curvedLeftArrow",
    u"curvedUpArrow",
    u"curvedDownArrow",
    u"sun",
    u"moon",
    u"star4",
    u"doubleWave",
    u"leftArrowCallout",
    u"rightArrowCallout",
    u"upArrowCallout",
    u"downArrowCallout",
};
constexpr int kShapeDrawBenchPresetCount = int(std::size(kShapeDrawBenchPresets));
constexpr int kShapeDrawBenchRepeats = 20;

// N shapes on a 1920 x 1080 slide (one logical unit a point), 8 to a row of 240 x 216 points,
// lying over the first ones again past five rows.
struct ShapeDrawBenchSlide {
    Ref<TessaryObjectGroup> objects = make<TessaryObjectGroup>(nullptr, true);
    Ref<FloatingItemContainerView> container = make<FloatingItemContainerView>(RectMake(0, 0, 1920, 1080));
    Ref<graphics::Context> context = graphics::CreateBitmapContext(1920, 1080);

    explicit ShapeDrawBenchSlide(int count) {
        for (int i = 0; i < count; ++i) {
            const double x = 20 + (i % 8) * 240, y = 20 + (i / 8 % 5) * 216;
            Ref<String> name =
                String::create(std::u16string_view(kShapeDrawBenchPresets[i % kShapeDrawBenchPresetCount]));
            TessaryComplexShape* shape = objects->NewComplexShape_(x, y, 200, 180, name.get());
            TessaryFillStyle* fill = shape->GetFillStyle();
            fill->SetFillType_(kTessaryFillGradient);
            fill->m_pGradient = make<TessaryGradient>(fill);
            fill->m_pGradient->m_angle_ = 45;
            fill->m_pGradient->m_pGraduationColors.push_back(make<TessaryGraduationColor>(0, 0x3366CCFF));
            fill->m_pGradient->m_pGraduationColors.push_back(make<TessaryGraduationColor>(1, 0xCC6633FF));
            shape->SetLineStyles_(0x000000FF, 2, 2);
            shape->SetHasLine_(true);
        }
        container->insertQuilletObject(objects.get());
    }
    // Every shape drawn once, each in its own place, over a white page.
    void draw() {
        context->setFillColor(graphics::Color::whiteColor());
        context->fillRect(RectMake(0, 0, 1920, 1080));
        for (const auto& view : container->viewObjects()) {
            const Rect f = view->frame();
            context->saveGState();
            context->translateCTM(f.origin.x, f.origin.y);
            view->drawRect(view->bounds(), context.get());
            context->restoreGState();
        }
    }
};

// Kept out of line: callgrind counts the instructions inside it.
[[gnu::noinline]] void shapeDrawBenchRun(int count) {
    ShapeDrawBenchSlide slide(count);
    for (int i = 0; i < kShapeDrawBenchRepeats; ++i) slide.draw();
    benchmark::DoNotOptimize(slide.context.get());
}

void DrawPresets(benchmark::State& state) {
    ShapeDrawBenchSlide slide(int(state.range(0)));
    for (auto _ : state)
        for (int i = 0; i < kShapeDrawBenchRepeats; ++i) slide.draw();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
        const int count = std::atoi(argv[2]);
        if (count <= 0) return 1;
        shapeDrawBenchRun(count);
        std::printf("%d shapes drawn %d times\n", count, kShapeDrawBenchRepeats);
        return 0;
    }
    benchmark::RegisterBenchmark("DrawPresets", DrawPresets)
        ->Arg(kShapeDrawBenchPresetCount)
        ->Arg(2 * kShapeDrawBenchPresetCount)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
