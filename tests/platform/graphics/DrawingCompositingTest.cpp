// Radial gradients, clips by path, rectangle and mask, transparency layers and blend modes, read
// back from bitmaps (colours within a stated tolerance) and from recordings (exact).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/RecordingContext.h"

namespace tsr::graphics {
namespace {

struct CompositedPixel {
    int r, g, b, a;
};

CompositedPixel compositedPixelAt(const Image& image, uint32_t x, uint32_t y) {
    uint8_t rgba[4];
    image.pixelAt(x, y, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

// Channels within tolerance of what is expected: Cairo rounds premultiplied values.
void expectPixelNear(const Image& image, uint32_t x, uint32_t y, CompositedPixel expected, int tolerance,
                     const std::string& what) {
    const CompositedPixel p = compositedPixelAt(image, x, y);
    EXPECT_NEAR(p.r, expected.r, tolerance) << what << " at " << x << "," << y;
    EXPECT_NEAR(p.g, expected.g, tolerance) << what << " at " << x << "," << y;
    EXPECT_NEAR(p.b, expected.b, tolerance) << what << " at " << x << "," << y;
    EXPECT_NEAR(p.a, expected.a, tolerance) << what << " at " << x << "," << y;
}

const Color kCompositeRed = Color::rgb(1, 0, 0);
const Color kCompositeBlue = Color::rgb(0, 0, 1);

// Circles about (50, 50): the start of radius 10 red, the end of radius 40 blue. Inside the start
// circle and outside the end circle show only where that end is extended.
TEST(DrawingCompositing, ARadialGradientFillsBetweenItsCirclesAndBeyondOnlyWhereExtended) {
    struct Case {
        bool extendStart, extendEnd;
        CompositedPixel centre, corner;
    };
    const Case cases[] = {
        {false, false, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {true, false, {255, 0, 0, 255}, {0, 0, 0, 0}},
        {false, true, {0, 0, 0, 0}, {0, 0, 255, 255}},
        {true, true, {255, 0, 0, 255}, {0, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        const std::string what =
            std::string("extend ") + (c.extendStart ? "start" : "-") + "/" + (c.extendEnd ? "end" : "-");
        Ref<Context> context = CreateBitmapContext(100, 100);
        context->drawRadialGradient({{{0, kCompositeRed}, {1, kCompositeBlue}}}, {50, 50}, 10, {50, 50}, 40,
                                    c.extendStart, c.extendEnd);
        Ref<Image> image = context->makeImage();
        expectPixelNear(*image, 50, 50, c.centre, 1, what);
        expectPixelNear(*image, 3, 3, c.corner, 1, what);
        // Half way between the circles, half of each colour.
        expectPixelNear(*image, 75, 50, {128, 0, 128, 255}, 8, what);
    }
}

TEST(DrawingCompositing, GradientStopsKeepTheirAlphaAndTheStatesAlphaMultipliesIt) {
    Ref<Context> context = CreateBitmapContext(40, 10);
    const Gradient gradient{{{0, Color::rgb(0, 1, 0, 0.5)}, {1, Color::rgb(0, 1, 0, 0.5)}}};
    context->drawLinearGradient(gradient, {0, 0}, {20, 0}, true, true);
    context->clipToRect({{20, 0}, {20, 10}});
    context->setAlpha(0.5);
    context->drawRadialGradient(gradient, {30, 5}, 0, {30, 5}, 100, true, true);
    Ref<Image> image = context->makeImage();
    expectPixelNear(*image, 5, 5, {0, 255, 0, 128}, 2, "stop alpha");
    // 0.5 over 0.5, then 0.25 over that: 0.5 + 0.25 * 0.5.
    expectPixelNear(*image, 30, 5, {0, 255, 0, 159}, 2, "stop alpha times the state's");
}

// Two squares one inside the other, drawn the same way round: the winding rule keeps the inner
// one, the even-odd rule makes it a hole.
TEST(DrawingCompositing, APathClipsByEitherRule) {
    for (bool evenOdd : {false, true}) {
        Ref<Context> context = CreateBitmapContext(30, 30);
        context->addRect({{0, 0}, {30, 30}});
        context->addRect({{10, 10}, {10, 10}});
        evenOdd ? context->eoClip() : context->clip();
        context->setFillColor(kCompositeRed);
        context->fillRect({{0, 0}, {30, 30}});
        Ref<Image> image = context->makeImage();
        expectPixelNear(*image, 15, 15, evenOdd ? CompositedPixel{0, 0, 0, 0} : CompositedPixel{255, 0, 0, 255}, 0,
                        evenOdd ? "even-odd" : "winding");
        expectPixelNear(*image, 5, 5, {255, 0, 0, 255}, 0, "outer ring");
    }
}

TEST(DrawingCompositing, TheClipBoundingBoxFollowsClipsTransformsAndRestores) {
    const auto expectRect = [](const Rect& r, float x, float y, float w, float h, const char* what) {
        EXPECT_FLOAT_EQ(r.origin.x, x) << what;
        EXPECT_FLOAT_EQ(r.origin.y, y) << what;
        EXPECT_FLOAT_EQ(r.size.width, w) << what;
        EXPECT_FLOAT_EQ(r.size.height, h) << what;
    };
    Ref<Context> context = CreateBitmapContext(100, 80);
    expectRect(context->getClipBoundingBox(), 0, 0, 100, 80, "the surface before a clip");
    context->clipToRect({{10, 20}, {50, 40}});
    expectRect(context->getClipBoundingBox(), 10, 20, 50, 40, "a rectangle");
    context->saveGState();
    context->addEllipseInRect({{40, 0}, {40, 40}});
    context->eoClip();
    expectRect(context->getClipBoundingBox(), 40, 20, 20, 20, "the ellipse's box within it");
    context->scaleCTM(2, 2);
    expectRect(context->getClipBoundingBox(), 20, 10, 10, 10, "in the scaled user space");
    context->restoreGState();
    expectRect(context->getClipBoundingBox(), 10, 20, 50, 40, "after the restore");
    context->clipToRect({{90, 0}, {5, 5}});
    EXPECT_EQ(context->getClipBoundingBox().size.width, 0) << "disjoint clips leave nothing";

    // A recording has no extent: unbounded until clipped.
    Ref<Context> recording = CreateRecordingContext(100);
    EXPECT_TRUE(std::isinf(recording->getClipBoundingBox().size.width));
    recording->clipToRect({{1, 2}, {3, 4}});
    expectRect(recording->getClipBoundingBox(), 1, 2, 3, 4, "a recording's clip");
}

// A 2 × 1 mask over the whole surface: its white half lets the fill through, its black half
// keeps it out, and a grey one lets half through; the clip ends with its state. A mask with alpha
// masks by its alpha.
TEST(DrawingCompositing, AMaskImageClipsByItsGreyOrItsAlpha) {
    const std::vector<uint8_t> grey = {255, 255, 255, 0, 0, 0, 128, 128, 128};
    Ref<Image> greyMask = Image::createFromRGBBytes(3, 1, 9, grey.data(), grey.size());
    const uint32_t words[3] = {0xFF000000u, 0x00000000u, 0x80000000u};
    Ref<Image> alphaMask = Image::create(3, 1, ImageFormat::ARGB32, 12, reinterpret_cast<const uint8_t*>(words), 12);
    for (Image* mask : {greyMask.get(), alphaMask.get()}) {
        const std::string what = mask == greyMask.get() ? "grey mask" : "alpha mask";
        Ref<Context> context = CreateBitmapContext(30, 20);
        context->saveGState();
        // Unsmoothed, so that the mask's pixels stand as squares with sharp edges.
        context->setInterpolationQuality(InterpolationQuality::None);
        context->clipToMask({{0, 0}, {30, 10}}, *mask);
        context->setFillColor(kCompositeRed);
        context->fillRect({{0, 0}, {30, 20}});
        context->restoreGState();
        context->setFillColor(kCompositeBlue);
        context->fillRect({{0, 15}, {30, 5}});
        Ref<Image> image = context->makeImage();
        // The flipped context puts the mask's first row at the rectangle's larger y; one row
        // covers it all. Outside the mask's rectangle nothing shows.
        expectPixelNear(*image, 5, 5, {255, 0, 0, 255}, 1, what);
        expectPixelNear(*image, 15, 5, {0, 0, 0, 0}, 1, what);
        expectPixelNear(*image, 25, 5, {255, 0, 0, 128}, 2, what);
        expectPixelNear(*image, 5, 12, {0, 0, 0, 0}, 1, what);
        expectPixelNear(*image, 15, 17, {0, 0, 255, 255}, 1, what + ", after the restore");
    }
}

// A 2 x 1 grey mask over a 30 x 10 surface: white (x < 15) lets through, black keeps out.
Ref<Image> halfWhiteMask() {
    const std::vector<uint8_t> grey = {255, 255, 255, 0, 0, 0};
    return Image::createFromRGBBytes(2, 1, 6, grey.data(), grey.size());
}

// What is drawn under a mask reaches the surface as it is drawn, whether or not a save stands
// before it: an image taken while the mask is in force shows it.
TEST(DrawingCompositing, WhatIsDrawnUnderAMaskShowsBeforeTheMasksStateEnds) {
    for (bool saved : {true, false}) {
        const std::string what = saved ? "after a save" : "without a save";
        Ref<Context> context = CreateBitmapContext(30, 10);
        if (saved) context->saveGState();
        context->setInterpolationQuality(InterpolationQuality::None);
        context->clipToMask({{0, 0}, {30, 10}}, *halfWhiteMask());
        context->setFillColor(kCompositeRed);
        context->fillRect({{0, 0}, {30, 10}});
        Ref<Image> image = context->makeImage();
        expectPixelNear(*image, 5, 5, {255, 0, 0, 255}, 1, what);
        expectPixelNear(*image, 25, 5, {0, 0, 0, 0}, 1, what);
        if (saved) context->restoreGState();
        context->fillRect({{0, 0}, {30, 10}});
        // The restore brings back the black fill colour too.
        expectPixelNear(*context->makeImage(), 25, 5, {0, 0, 0, saved ? 255 : 0}, 1,
                        what + ": the mask ends with its state");
    }
}

// Under a mask, a blend mode combines what is drawn with what lies beneath, and a copy or a clear
// replaces only where the shape is, as without a mask. Grey 0.5 beneath; the shape covers x 5 to
// 20, the mask x below 15.
TEST(DrawingCompositing, UnderAMaskBlendModesMeetWhatLiesBeneath) {
    struct Case {
        const char* name;
        BlendMode mode;
        Color color;
        CompositedPixel shapeInMask;
    };
    const Case cases[] = {
        {"normal", BlendMode::Normal, kCompositeRed, {255, 0, 0, 255}},
        {"multiply", BlendMode::Multiply, kCompositeRed, {128, 0, 0, 255}},
        {"screen", BlendMode::Screen, kCompositeBlue, {128, 128, 255, 255}},
        {"copy", BlendMode::Copy, Color::rgb(1, 0, 0, 0.5), {255, 0, 0, 128}},
        {"clear", BlendMode::Clear, kCompositeRed, {0, 0, 0, 0}},
    };
    const CompositedPixel beneath{128, 128, 128, 255};
    for (const Case& c : cases) {
        Ref<Context> context = CreateBitmapContext(30, 10);
        context->setFillColor(Color::grey(128 / 255.0));
        context->fillRect({{0, 0}, {30, 10}});
        context->saveGState();
        context->setInterpolationQuality(InterpolationQuality::None);
        context->clipToMask({{0, 0}, {30, 10}}, *halfWhiteMask());
        context->setBlendMode(c.mode);
        context->setFillColor(c.color);
        context->fillRect({{5, 0}, {15, 10}});
        context->restoreGState();
        Ref<Image> image = context->makeImage();
        expectPixelNear(*image, 10, 5, c.shapeInMask, 2, std::string(c.name) + ", the shape within the mask");
        expectPixelNear(*image, 2, 5, beneath, 1, std::string(c.name) + ", the mask outside the shape");
        expectPixelNear(*image, 17, 5, beneath, 1, std::string(c.name) + ", the shape outside the mask");
    }
}

// Two masks of grey 0.5 let a quarter through; a layer begun under a mask is masked as one
// picture: its two overlapping squares at alpha 0.5 show as one, and only where the mask lets
// them.
TEST(DrawingCompositing, MasksNarrowOneAnotherAndTakeALayerAsAWhole) {
    const std::vector<uint8_t> half = {128, 128, 128};
    Ref<Image> grey = Image::createFromRGBBytes(1, 1, 3, half.data(), half.size());
    Ref<Context> context = CreateBitmapContext(30, 10);
    context->saveGState();
    context->clipToMask({{0, 0}, {30, 10}}, *grey);
    context->saveGState();
    context->clipToMask({{0, 0}, {30, 10}}, *grey);
    context->setFillColor(kCompositeRed);
    context->fillRect({{0, 0}, {30, 10}});
    context->restoreGState();
    context->restoreGState();
    expectPixelNear(*context->makeImage(), 15, 5, {255, 0, 0, 64}, 2, "two masks of a half");

    Ref<Context> layered = CreateBitmapContext(30, 10);
    layered->setInterpolationQuality(InterpolationQuality::None);
    layered->clipToMask({{0, 0}, {30, 10}}, *halfWhiteMask());
    layered->setAlpha(0.5);
    layered->beginTransparencyLayer();
    layered->setFillColor(kCompositeRed);
    layered->fillRect({{0, 0}, {20, 10}});
    layered->fillRect({{10, 0}, {20, 10}});
    layered->endTransparencyLayer();
    Ref<Image> image = layered->makeImage();
    expectPixelNear(*image, 5, 5, {255, 0, 0, 128}, 2, "the layer, one square");
    expectPixelNear(*image, 12, 5, {255, 0, 0, 128}, 2, "the layer, the overlap");
    expectPixelNear(*image, 20, 5, {0, 0, 0, 0}, 1, "the layer, outside the mask");
}

// Two overlapping opaque squares in a layer of alpha 0.5 show as one picture at half alpha; drawn
// at alpha 0.5 without the layer, their overlap is darker.
TEST(DrawingCompositing, ATransparencyLayerCompositesItsDrawingAsOne) {
    for (bool layer : {true, false}) {
        Ref<Context> context = CreateBitmapContext(30, 10);
        context->setAlpha(0.5);
        if (layer) context->beginTransparencyLayer();
        context->setFillColor(kCompositeRed);
        context->fillRect({{0, 0}, {20, 10}});
        context->fillRect({{10, 0}, {20, 10}});
        if (layer) context->endTransparencyLayer();
        EXPECT_EQ(context->state().alpha, 0.5);
        Ref<Image> image = context->makeImage();
        expectPixelNear(*image, 5, 5, {255, 0, 0, 128}, 2, layer ? "layer" : "no layer");
        expectPixelNear(*image, 15, 5, {255, 0, 0, layer ? 128 : 191}, 2, layer ? "layer" : "no layer");
    }
}

// Each mode over an opaque background of (200, 100, 50), painting (100, 200, 150); Copy and Clear
// with a half-transparent paint, which they put in place of what is there.
TEST(DrawingCompositing, EachBlendModeCombinesAsItsFormulaSays) {
    const auto channel = [](double v) { return int(std::lround(v * 255)); };
    const double b[3] = {200 / 255.0, 100 / 255.0, 50 / 255.0}, s[3] = {100 / 255.0, 200 / 255.0, 150 / 255.0};
    const auto each = [&](double (*f)(double, double)) {
        return CompositedPixel{channel(f(b[0], s[0])), channel(f(b[1], s[1])), channel(f(b[2], s[2])), 255};
    };
    struct Case {
        BlendMode mode;
        const char* name;
        double alpha;
        CompositedPixel expected;
    };
    const Case cases[] = {
        {BlendMode::Normal, "normal", 1, {100, 200, 150, 255}},
        {BlendMode::Multiply, "multiply", 1, each([](double x, double y) { return x * y; })},
        {BlendMode::Screen, "screen", 1, each([](double x, double y) { return x + y - x * y; })},
        {BlendMode::Overlay, "overlay", 1,
         each([](double x, double y) { return x <= 0.5 ? 2 * x * y : 1 - 2 * (1 - x) * (1 - y); })},
        {BlendMode::Darken, "darken", 1, each([](double x, double y) { return std::min(x, y); })},
        {BlendMode::Lighten, "lighten", 1, each([](double x, double y) { return std::max(x, y); })},
        {BlendMode::Copy, "copy", 0.5, {100, 200, 150, 128}},
        {BlendMode::Clear, "clear", 0.5, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Ref<Context> context = CreateBitmapContext(4, 4);
        context->setFillColor(Color::rgb(b[0], b[1], b[2]));
        context->fillRect({{0, 0}, {4, 4}});
        context->setBlendMode(c.mode);
        context->setFillColor(Color::rgb(s[0], s[1], s[2], c.alpha));
        context->fillRect({{0, 0}, {4, 4}});
        expectPixelNear(*context->makeImage(), 2, 2, c.expected, 2, c.name);
    }
}

// The recording keeps a layer's alpha and mode at its beginning, plain drawing inside it, and the
// state it ends to; a restore inside the layer cannot reach past its beginning, and an end
// without a beginning records nothing.
TEST(DrawingCompositing, ARecordingKeepsLayersAndWhatIsInForceAroundThem) {
    using Kind = RecordedOperation::Kind;
    Ref<Context> context = CreateRecordingContext(100);
    std::vector<RecordedOperation>& ops = RecordingOf(context.get())->operations;
    context->endTransparencyLayer();
    EXPECT_TRUE(ops.empty());
    context->setAlpha(0.25);
    context->setBlendMode(BlendMode::Multiply);
    context->beginTransparencyLayer();
    context->restoreGState();
    EXPECT_EQ(context->transparencyLayerCount(), 1u);
    context->saveGState();
    context->fillRect({{0, 0}, {1, 1}});
    context->endTransparencyLayer();
    EXPECT_EQ(context->savedStateCount(), 0u) << "the save inside the layer is restored by its end";
    context->fillRect({{0, 0}, {1, 1}});
    const std::vector<Kind> kinds = {Kind::BeginLayer, Kind::Save,     Kind::Fill,
                                     Kind::Restore,    Kind::EndLayer, Kind::Fill};
    ASSERT_EQ(ops.size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(ops[i].kind, kinds[i]) << i;
    EXPECT_EQ(ops[0].alpha, 0.25);
    EXPECT_EQ(ops[0].blend, BlendMode::Multiply);
    EXPECT_EQ(ops[2].alpha, 1);
    EXPECT_EQ(ops[2].blend, BlendMode::Normal);
    EXPECT_EQ(ops[5].alpha, 0.25);
    EXPECT_EQ(ops[5].blend, BlendMode::Multiply);
}

}  // namespace
}  // namespace tsr::graphics
