// Shadows: cast beneath what is drawn, offset in base space, blurred, and clamped before Cairo;
// recorded with the operations they fall under.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/RecordingContext.h"

namespace tsr::graphics {
namespace {

int shadowAlphaAt(const Image& image, uint32_t x, uint32_t y) {
    uint8_t rgba[4];
    image.pixelAt(x, y, rgba);
    return rgba[3];
}

// A red square from (10, 10) to (30, 30), its shadow 10 to the right and 10 down (a negative
// height in the flipped context's base space).
Ref<Image> squareWithShadow(double blur, const Color& colour) {
    Ref<Context> context = CreateBitmapContext(60, 60);
    context->setShadowWithColor({10, -10}, blur, colour);
    context->setFillColor(Color::rgb(1, 0, 0));
    context->fillRect({{10, 10}, {20, 20}});
    return context->makeImage();
}

TEST(DrawingShadow, AShadowFallsBeneathTheDrawingAtItsOffset) {
    Ref<Image> image = squareWithShadow(0, Color::rgb(0, 0, 1, 0.5));
    uint8_t rgba[4];
    image->pixelAt(20, 20, rgba);
    EXPECT_EQ(rgba[0], 255) << "the drawing stands over its shadow";
    EXPECT_EQ(rgba[2], 0);
    image->pixelAt(35, 35, rgba);
    EXPECT_EQ(rgba[2], 255);
    EXPECT_NEAR(rgba[3], 128, 1);
    EXPECT_EQ(shadowAlphaAt(*image, 38, 5), 0) << "nothing above the shadow's offset";
    EXPECT_EQ(shadowAlphaAt(*image, 45, 45), 0);
}

// Blurred, the shadow's edge is half covered, its middle fully and the fall-off wider the larger
// the blur; the platform's default colour is black at a third.
TEST(DrawingShadow, ABlurSoftensTheShadowsEdges) {
    const Ref<Image> sharp = squareWithShadow(0, Color::blackColor());
    const Ref<Image> soft = squareWithShadow(8, Color::blackColor());
    const Ref<Image> softer = squareWithShadow(16, Color::blackColor());
    // Row 30, below the square: only the shadow's (x 20..40, y 20..40) middle column.
    EXPECT_EQ(shadowAlphaAt(*sharp, 30, 39), 255);
    EXPECT_EQ(shadowAlphaAt(*sharp, 30, 41), 0);
    EXPECT_NEAR(shadowAlphaAt(*soft, 30, 40), 128, 20) << "the edge half covered";
    EXPECT_GT(shadowAlphaAt(*soft, 30, 42), 30);
    EXPECT_LT(shadowAlphaAt(*soft, 30, 37), 250);
    EXPECT_GT(shadowAlphaAt(*softer, 30, 46), shadowAlphaAt(*soft, 30, 46));

    Ref<Context> context = CreateBitmapContext(60, 60);
    context->setShadow({10, -10}, 0);
    context->fillRect({{10, 10}, {20, 20}});
    EXPECT_NEAR(shadowAlphaAt(*context->makeImage(), 35, 35), 85, 1);
}

TEST(DrawingShadow, ShadowValuesCairoCouldNotTakeAreClampedOrRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        Size offset;
        double blur;
        bool casts;
        double blurTaken;
    };
    const Case cases[] = {
        {"a blur of a million", {3, 3}, 1e6, true, kMaximumShadowBlur},
        {"a blur that is not a number", {3, 3}, nan, true, 0},
        {"a negative blur", {3, 3}, -5, true, 0},
        {"an offset that is not finite", {std::numeric_limits<float>::infinity(), 0}, 2, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Context> context = CreateBitmapContext(40, 40);
        context->setShadow(c.offset, c.blur);
        EXPECT_EQ(context->state().shadow.casts(), c.casts);
        EXPECT_EQ(context->state().shadow.blur, c.blurTaken);
        // Drawn with it, then without: both show, so Cairo has not failed the context.
        context->setFillColor(Color::rgb(1, 0, 0));
        context->fillRect({{0, 0}, {10, 10}});
        context->setShadow({0, 0}, 0);
        context->setShadowWithColor({0, 0}, 0, Color::clearColor());
        context->fillRect({{30, 30}, {10, 10}});
        Ref<Image> image = context->makeImage();
        EXPECT_EQ(shadowAlphaAt(*image, 5, 5), 255);
        EXPECT_EQ(shadowAlphaAt(*image, 35, 35), 255);
    }
}

// A recording marks what each operation casts: the shadow set before a clip falls under the
// fill, goes with the restore, and a layer casts it as a whole while its contents cast none.
TEST(DrawingShadow, ARecordingKeepsShadowsWithTheStateTheyWereSetIn) {
    using Kind = RecordedOperation::Kind;
    Ref<Context> context = CreateRecordingContext(100);
    const std::vector<RecordedOperation>& ops = RecordingOf(context.get())->operations;
    context->saveGState();
    context->setShadowWithColor({2, -3}, 4, Color::rgb(0, 0, 1, 0.5));
    context->clipToRect({{0, 0}, {50, 50}});
    context->fillRect({{1, 1}, {5, 5}});
    context->beginTransparencyLayer();
    context->fillRect({{1, 1}, {5, 5}});
    EXPECT_FALSE(context->state().shadow.casts());
    context->endTransparencyLayer();
    context->restoreGState();
    context->fillRect({{1, 1}, {5, 5}});
    const std::vector<Kind> kinds = {Kind::Save, Kind::Clip,     Kind::Fill,    Kind::BeginLayer,
                                     Kind::Fill, Kind::EndLayer, Kind::Restore, Kind::Fill};
    ASSERT_EQ(ops.size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(ops[i].kind, kinds[i]) << i;
    const Shadow set{{2, -3}, 4, Color::rgb(0, 0, 1, 0.5)};
    EXPECT_EQ(ops[2].shadow, set);
    EXPECT_EQ(ops[3].shadow, set);
    EXPECT_FALSE(ops[4].shadow.casts()) << "inside the layer";
    EXPECT_FALSE(ops[7].shadow.casts()) << "after the restore";
}

// A dot spread by the blur keeps its weight (give or take the rounding), falls off from its middle
// alike on every side, and stays centred.
TEST(DrawingShadow, ABlurOfAnAlphaPlaneKeepsItsWeightAndCentre) {
    for (double deviation : {1.0, 2.0, 3.0}) {
        SCOPED_TRACE(deviation);
        std::vector<uint8_t> plane(21 * 21, 0);
        for (int y = 9; y <= 11; ++y)
            for (int x = 9; x <= 11; ++x) plane[size_t(y) * 21 + x] = 255;
        BlurAlphaPlane(plane.data(), 21, 21, 21, deviation);
        int sum = 0;
        for (uint8_t v : plane) sum += v;
        EXPECT_NEAR(sum, 9 * 255, 9 * 255 / 10);
        const auto at = [&](int x, int y) { return plane[size_t(y) * 21 + x]; };
        EXPECT_GT(at(10, 10), at(13, 10));
        EXPECT_GT(at(13, 10), 0);
        EXPECT_EQ(at(13, 10), at(7, 10)) << "left and right alike";
        EXPECT_EQ(at(10, 13), at(10, 7)) << "above and below alike";
        EXPECT_NEAR(at(13, 10), at(10, 13), 1) << "across and down alike, but for the rounding";
    }
}

// The blur is three boxes each way, rows first, each box's rounded average of the samples it
// holds with clear pixels beyond the plane: the same, sample for sample, as those boxes taken
// one pixel at a time, for odd and even widths (an even one's third box a sample wider) and rows
// padded past the plane's width (left as they were), and a rectangle whose rows are alike.
TEST(DrawingShadow, ABlurIsItsThreeBoxesEachWayExactly) {
    const auto boxes = [](std::vector<uint8_t>& plane, int width, int height, int stride, double deviation) {
        const int box = std::max(1, int(std::floor(deviation * 3 * std::sqrt(2 * M_PI) / 4 + 0.5)));
        if (box == 1) return;
        const int half = box / 2;
        const bool even = box % 2 == 0;
        const int befores[3] = {half, even ? half - 1 : half, half};
        const int afters[3] = {even ? half - 1 : half, half, half};
        for (int across = 1; across >= 0; --across)
            for (int pass = 0; pass < 3; ++pass) {
                const std::vector<uint8_t> was = plane;
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x) {
                        int sum = 0;
                        for (int k = -befores[pass]; k <= afters[pass]; ++k) {
                            const int sx = across ? x + k : x, sy = across ? y : y + k;
                            if (sx >= 0 && sx < width && sy >= 0 && sy < height) sum += was[size_t(sy) * stride + sx];
                        }
                        const int samples = befores[pass] + afters[pass] + 1;
                        plane[size_t(y) * stride + x] = uint8_t((sum + samples / 2) / samples);
                    }
            }
    };
    const struct {
        int width, height, stride;
        double deviation;
        bool block;  // a rectangle of one alpha, its rows alike, rather than noise
    } planes[] = {{40, 30, 40, 2.0, false}, {33, 47, 36, 3.0, false}, {64, 20, 70, 4.0, false},
                  {9, 60, 9, 6.5, false},   {25, 25, 32, 0.4, false}, {50, 44, 56, 3.0, true}};
    for (const auto& p : planes) {
        SCOPED_TRACE(p.deviation);
        std::vector<uint8_t> plane(size_t(p.stride) * p.height);
        uint32_t seed = 7;
        for (uint8_t& v : plane) {
            seed = seed * 1103515245 + 12345;
            v = (seed >> 16) % 3 == 0 ? 0 : uint8_t(seed >> 24);
        }
        if (p.block)
            for (int y = 0; y < p.height; ++y)
                for (int x = 0; x < p.width; ++x)
                    plane[size_t(y) * p.stride + x] = x >= 12 && x < 38 && y >= 10 && y < 30 ? 178 : 0;
        std::vector<uint8_t> expected = plane;
        boxes(expected, p.width, p.height, p.stride, p.deviation);
        BlurAlphaPlane(plane.data(), p.width, p.height, p.stride, p.deviation);
        EXPECT_EQ(plane, expected);
    }
}

// A window redrawing a damaged region draws the shadowed content again under a clip. Where the
// clip holds all of what casts the shadow, its pixels must be those of the whole drawing however
// far the blur reaches and wherever the clip sits in the window, and nothing may land outside it.
// (What a clip cuts away casts no shadow: the shadow is of what is drawn.)
TEST(DrawingShadow, AShadowDrawnUnderAClipEqualsThatPartOfTheWholeDrawing) {
    struct Band {
        const char* name;
        Rect clip;
        double blur;
    };
    const Band bands[] = {
        {"a region holding the drawing and all its shadow", {{20, 20}, {160, 160}}, 12},
        {"a region holding the drawing, cutting its shadow's blur", {{25, 25}, {115, 100}}, 16},
        {"a region reaching the window's right and bottom edges", {{28, 28}, {172, 172}}, 20},
        {"a region cutting the drawing, without blur to reach past it", {{29, 29}, {60, 60}}, 0},
        {"no blur", {{30, 30}, {110, 100}}, 0},
    };
    for (const Band& b : bands) {
        SCOPED_TRACE(b.name);
        const auto draw = [&](Context& context) {
            context.setShadowWithColor({7, -9}, b.blur, Color::rgb(0, 0, 0.4, 0.6));
            context.setFillColor(Color::rgb(1, 0.5, 0));
            context.fillRect({{30, 30}, {100, 90}});
        };
        Ref<Context> whole = CreateBitmapContext(200, 200);
        draw(*whole);
        Ref<Context> banded = CreateBitmapContext(200, 200);
        banded->saveGState();
        banded->clipToRect(b.clip);
        draw(*banded);
        banded->restoreGState();
        const Ref<Image> expected = whole->makeImage(), got = banded->makeImage();
        int wrongInside = 0, drawnOutside = 0;
        for (uint32_t y = 0; y < 200; ++y)
            for (uint32_t x = 0; x < 200; ++x) {
                uint8_t want[4], have[4];
                expected->pixelAt(x, y, want);
                got->pixelAt(x, y, have);
                const bool inside = x >= b.clip.origin.x && x < b.clip.origin.x + b.clip.size.width &&
                                    y >= b.clip.origin.y && y < b.clip.origin.y + b.clip.size.height;
                if (inside) {
                    for (int k = 0; k < 4; ++k)
                        if (want[k] != have[k]) {
                            ++wrongInside;
                            break;
                        }
                } else if (have[3] != 0) {
                    ++drawnOutside;
                }
            }
        EXPECT_EQ(wrongInside, 0);
        EXPECT_EQ(drawnOutside, 0);
    }
}

// A shadow is the blur of the whole alpha plane of what casts it, however little of the plane the
// platform blurs: its tail, as far as the blur carries, is there.
TEST(DrawingShadow, AShadowIsTheBlurOfTheWholePlane) {
    for (double blur : {3.0, 8.0, 20.0}) {
        SCOPED_TRACE(blur);
        const int size = 200;
        Ref<Context> context = CreateBitmapContext(size, size);
        context->setShadowWithColor({100, 0}, blur, Color::blackColor());
        context->fillRect({{20, 60}, {40, 30}});
        const Ref<Image> image = context->makeImage();
        std::vector<uint8_t> plane(size_t(size) * size, 0);
        for (int y = 60; y < 90; ++y)
            for (int x = 20; x < 60; ++x) plane[size_t(y) * size + x] = 255;
        BlurAlphaPlane(plane.data(), size, size, size, blur / 2);
        int differing = 0;
        // The shadow's right half and its tail, 100 points right of the drawing.
        for (int y = 0; y < size; ++y)
            for (int x = 100; x < size; ++x)
                if (std::abs(shadowAlphaAt(*image, uint32_t(x), uint32_t(y)) - plane[size_t(y) * size + x - 100]) > 1)
                    ++differing;
        EXPECT_EQ(differing, 0);
    }
}

// The window keeps blurred shadows from one drawing to the next by the alpha that casts them. A
// shadow drawn again moved, under another clip, on another context or from another shape of the
// same size must be, pixel for pixel, what a first drawing of it gives (one on a thread of its
// own, where nothing is kept yet).
TEST(DrawingShadow, AShadowKeptFromAnEarlierDrawingIsTheOneDrawnAfresh) {
    struct Scene {
        const char* name;
        uint32_t width, height;
        Rect clip, shape;
        bool round;
        double blur;
    };
    const Scene scenes[] = {
        {"a box and its shadow", 200, 200, {{0, 0}, {200, 200}}, {{30, 30}, {60, 50}}, false, 12},
        {"the box moved by whole pixels", 200, 200, {{0, 0}, {200, 200}}, {{70, 50}, {60, 50}}, false, 12},
        {"the box moved by half a pixel", 200, 200, {{0, 0}, {200, 200}}, {{70.5, 50}, {60, 50}}, false, 12},
        {"under a moved clip holding it", 200, 200, {{40, 30}, {150, 150}}, {{70, 50}, {60, 50}}, false, 12},
        {"under a clip cutting the box", 200, 200, {{0, 0}, {100, 200}}, {{70, 50}, {60, 50}}, false, 12},
        {"under a clip cutting only its shadow", 200, 200, {{60, 40}, {80, 70}}, {{70, 50}, {60, 50}}, false, 12},
        {"an ellipse the box's size", 200, 200, {{0, 0}, {200, 200}}, {{70, 50}, {60, 50}}, true, 12},
        {"a smaller context, the shadow at its edge", 110, 90, {{0, 0}, {110, 90}}, {{40, 20}, {60, 50}}, false, 12},
        {"the first box, a little less blurred", 200, 200, {{0, 0}, {200, 200}}, {{30, 30}, {60, 50}}, false, 11},
        {"the first box again", 200, 200, {{0, 0}, {200, 200}}, {{30, 30}, {60, 50}}, false, 12},
    };
    const auto draw = [](const Scene& scene) {
        Ref<Context> context = CreateBitmapContext(scene.width, scene.height);
        context->saveGState();
        context->clipToRect(scene.clip);
        context->setShadowWithColor({7, -9}, scene.blur, Color::rgb(0, 0, 0.4, 0.6));
        context->setFillColor(Color::rgb(1, 0.5, 0));
        if (scene.round) {
            context->addEllipseInRect(scene.shape);
            context->fillPath();
        } else {
            context->fillRect(scene.shape);
        }
        context->restoreGState();
        return context->makeImage();
    };
    // Twice through on this thread: the second time every shadow has been kept.
    for (const Scene& scene : scenes) draw(scene);
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.name);
        const Ref<Image> got = draw(scene);
        Ref<Image> fresh;
        std::thread([&] { fresh = draw(scene); }).join();
        int differing = 0;
        for (uint32_t y = 0; y < scene.height; ++y)
            for (uint32_t x = 0; x < scene.width; ++x) {
                uint8_t want[4], have[4];
                fresh->pixelAt(x, y, want);
                got->pixelAt(x, y, have);
                for (int k = 0; k < 4; ++k)
                    if (want[k] != have[k]) {
                        ++differing;
                        break;
                    }
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(shadowAlphaAt(*got, uint32_t(scene.shape.origin.x) + 8, uint32_t(scene.shape.origin.y) + 53), 0)
            << "a shadow is drawn below the shape";
    }
}

// A shadowed layer at an opacity: its shadow and its drawing both at that opacity, within two
// levels of a shape filled at that alpha (the layer's shadow is blurred from its coverage and then
// faded, the fill's from its faded alpha, so the two round apart by a level, and the shape over
// it by another). A kept drawing of the layer, made at any opacity, composites at the opacity in
// force exactly as the layer does.
TEST(DrawingShadow, AFadedLayerCastsItsShadowAtItsOpacityAsAKeptDrawingOfItDoes) {
    const Shadow shadow{{6, -8}, 10, Color::rgb(0, 0, 0.4, 0.6)};
    const Rect shape{{40, 30}, {70, 50}};
    const auto ground = [](Context& context) {
        context.setFillColor(Color::rgb(0.9, 0.85, 0.7));
        context.fillRect({{0, 0}, {160, 130}});
        context.setShadowWithColor(Size{6, -8}, 10, Color::rgb(0, 0, 0.4, 0.6));
    };
    const auto drawShape = [&](Context* context) {
        context->setFillColor(Color::rgb(0.1, 0.5, 1));
        context->fillRect(shape);
    };
    const auto differing = [](const Image& a, const Image& b, int tolerance) {
        int count = 0;
        for (uint32_t y = 0; y < a.height(); ++y)
            for (uint32_t x = 0; x < a.width(); ++x) {
                uint8_t p[4], q[4];
                a.pixelAt(x, y, p);
                b.pixelAt(x, y, q);
                for (int k = 0; k < 4; ++k)
                    if (std::abs(p[k] - q[k]) > tolerance) {
                        ++count;
                        break;
                    }
            }
        return count;
    };
    // Kept once, at an opacity none of the cases below draws at.
    Ref<Context> keeper = CreateBitmapContext(160, 130);
    ground(*keeper);
    keeper->setAlpha(0.37);
    const Rect everything{{0, 0}, {160, 130}};
    const Ref<ShadowedDrawing> kept = keeper->makeShadowedDrawing(shape, everything, drawShape);
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(kept->shadow, shadow);
    for (const double alpha : {0.05, 0.3, 0.5, 0.8, 1.0}) {
        SCOPED_TRACE(alpha);
        Ref<Context> layer = CreateBitmapContext(160, 130);
        ground(*layer);
        layer->setAlpha(alpha);
        layer->beginTransparencyLayer();
        drawShape(layer.get());
        layer->endTransparencyLayer();
        Ref<Context> filled = CreateBitmapContext(160, 130);
        ground(*filled);
        filled->setAlpha(alpha);
        drawShape(filled.get());
        Ref<Context> fromKept = CreateBitmapContext(160, 130);
        ground(*fromKept);
        fromKept->setAlpha(alpha);
        ASSERT_TRUE(fromKept->drawShadowedDrawing(*kept, shape, everything));
        const Ref<Image> expected = layer->makeImage();
        EXPECT_EQ(differing(*expected, *filled->makeImage(), 2), 0) << "the layer against a faded fill";
        EXPECT_EQ(differing(*expected, *fromKept->makeImage(), 0), 0) << "the kept drawing against the layer";
        // The shadow shows below the shape (offset 8 down, the blur's tail beyond), darkening
        // the ground by about a third of its red at 0.3.
        if (alpha >= 0.3) {
            uint8_t under[4];
            expected->pixelAt(75, 84, under);
            EXPECT_LT(under[0], 220);
        }
    }
}

// An opaque rectangle's shadow made from its edges, against the shadowed layer it stands for
// (the rectangle filled in a transparency layer casting the shadow, its whole alpha blurred): a
// channel at most kRectangleShadowTolerance apart anywhere, over sizes from a thumbnail's to a
// page's, edges at fractions of a pixel, blurs from none to the largest, offsets whole and not,
// colours and a context scaled twice. Measured: a page at fractions of a pixel one level apart
// (a pixel of its edge), every other case none.
constexpr int kRectangleShadowTolerance = 1;

TEST(DrawingShadow, AnOpaqueRectanglesShadowFromItsEdgesIsTheLayersShadow) {
    struct Case {
        const char* name;
        Rect rect;
        double blur;
        Size offset;
        Color colour;
        double scale;
    };
    const Case cases[] = {
        {"a page, whole points", {{40, 30}, {612, 792}}, 16, {0, -3}, Color::rgb(0, 0, 0, 0.7), 1},
        {"a page at fractions", {{40.37, 30.81}, {611.5, 791.25}}, 16, {0, -3}, Color::rgb(0, 0, 0, 0.7), 1},
        {"a slide, twice scaled", {{20.25, 14.5}, {180, 135}}, 8, {2.5, -3.75}, Color::rgb(0.2, 0, 0.4, 0.6), 2},
        {"a thumbnail, a small blur", {{11.1, 12.9}, {70, 52}}, 3, {1, -1}, Color::rgb(0, 0, 1, 0.5), 1},
        {"no blur at all", {{10.5, 10.5}, {40, 30}}, 0, {4.5, -4.5}, Color::rgb(1, 0, 0, 1), 1},
        {"a blur too small to move anything", {{10.3, 10.6}, {40, 30}}, 0.4, {3, -2}, Color::blackColor(), 1},
        {"the largest blur", {{150.5, 160.25}, {300, 200}}, kMaximumShadowBlur, {10, -10}, Color::blackColor(), 1},
        {"narrower than its blur", {{100.75, 50.5}, {3.5, 400}}, 20, {0, 0}, Color::rgb(0, 0.3, 0, 0.9), 1},
        {"within one pixel", {{80.2, 90.3}, {0.5, 0.4}}, 6, {0, 0}, Color::blackColor(), 1},
        // The layer's alpha holds only what the surface has room for, so its shadow fades where
        // the surface cuts the rectangle; the edges' does not, as the layer's on a larger surface.
        {"cut by the surface", {{-30.5, 500.25}, {300, 400}}, 12, {-6, 8}, Color::rgb(0, 0, 0, 0.7), 1},
    };
    // The shadowed layer is drawn this far inside a larger surface, cut by nothing.
    const int margin = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t width = 720, height = 860;
        // 0: no shadow, 1: the shadowed layer, 2: from the edges.
        const auto draw = [&](int way) {
            const int inset = way == 1 ? margin : 0;
            Ref<Context> context = CreateBitmapContext(width + 2 * inset, height + 2 * inset);
            context->setFillColor(Color::rgb(0.6, 0.62, 0.65));
            context->fillRect({{0, 0}, {float(width + 2 * inset), float(height + 2 * inset)}});
            context->translateCTM(inset, inset);
            context->scaleCTM(c.scale, c.scale);
            context->setShadowWithColor(c.offset, c.blur * c.scale, c.colour);
            context->setFillColor(Color::rgb(1, 1, 0.95));
            if (way == 0) {
                context->setShadowWithColor({0, 0}, 0, Color::clearColor());
                context->fillRect(c.rect);
            } else if (way == 2) {
                EXPECT_TRUE(context->drawShadowOfOpaqueRect(c.rect));
                context->setShadowWithColor({0, 0}, 0, Color::clearColor());
                context->fillRect(c.rect);
            } else {
                context->beginTransparencyLayer();
                context->fillRect(c.rect);
                context->endTransparencyLayer();
            }
            return context->makeImage();
        };
        const Ref<Image> plain = draw(0), layer = draw(1), edges = draw(2);
        int worst = 0, shadowed = 0;
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x) {
                uint8_t want[4], have[4], none[4];
                layer->pixelAt(x + margin, y + margin, want);
                edges->pixelAt(x, y, have);
                plain->pixelAt(x, y, none);
                for (int k = 0; k < 4; ++k) worst = std::max(worst, std::abs(int(want[k]) - int(have[k])));
                shadowed += std::memcmp(want, none, 4) != 0;
            }
        EXPECT_LE(worst, kRectangleShadowTolerance);
        EXPECT_GT(shadowed, 0) << "the case casts a shadow that shows";
    }
}

// A rectangle's shadow from its edges comes from a plane kept by the rectangle's place and blur:
// each of these, drawn again after all the others (so from a kept plane where one serves), is
// exactly what a thread that kept nothing draws. Rectangles alike but for their blur, a fraction
// of a pixel, their size or their place must not share a plane.
TEST(DrawingShadow, AnOpaqueRectanglesShadowDrawnAgainIsTheOneDrawnAfresh) {
    struct Case {
        const char* name;
        Rect rect;
        double blur;
    };
    const Case cases[] = {
        {"a slide", {{40, 30}, {300, 220}}, 8},
        {"the slide, more blurred", {{40, 30}, {300, 220}}, 11},
        {"the slide at a fraction", {{40.5, 30.25}, {300, 220}}, 8},
        {"the slide, narrower", {{40, 30}, {290, 220}}, 8},
        {"the slide, moved", {{60, 50}, {300, 220}}, 8},
        {"a thumbnail", {{10, 12}, {100, 80}}, 8},
    };
    const auto draw = [](const Case& c) {
        Ref<Context> context = CreateBitmapContext(400, 320);
        context->setFillColor(Color::rgb(0.6, 0.62, 0.65));
        context->fillRect({{0, 0}, {400, 320}});
        context->setShadowWithColor({2, -3}, c.blur, Color::rgb(0, 0, 0.2, 0.7));
        EXPECT_TRUE(context->drawShadowOfOpaqueRect(c.rect));
        return context->makeImage();
    };
    for (const Case& c : cases) draw(c);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<Image> again = draw(c);
        Ref<Image> fresh;
        std::thread([&] { fresh = draw(c); }).join();
        int differing = 0;
        for (uint32_t y = 0; y < 320; ++y)
            for (uint32_t x = 0; x < 400; ++x) {
                uint8_t want[4], have[4];
                fresh->pixelAt(x, y, want);
                again->pixelAt(x, y, have);
                differing += std::memcmp(want, have, 4) != 0;
            }
        EXPECT_EQ(differing, 0);
    }
}

// A kept drawing of an opaque rectangle composited under a clip (the region a window redraws)
// shows, inside the clip, what it shows composited whole, and the ground outside; opaque, it is
// exactly its shadow from the edges with the rectangle drawn over it, however the clip cuts the
// pixels the rectangle covers whole, which hide the shadow.
TEST(DrawingShadow, AKeptOpaqueRectangleUnderAClipIsThatPartOfItWhole) {
    struct Case {
        const char* name;
        Rect rect, clip;
        double alpha;
        Size offset = {2, -5};
        // A patch inside the rectangle its drawing leaves half clear: the ground shows through.
        bool seeThrough = false;
    };
    const Case cases[] = {
        {"under no clip", {{40, 30}, {100, 80}}, {{0, 0}, {200, 160}}, 1},
        {"at fractions of a pixel", {{40.5, 30.25}, {100.25, 79.5}}, {{0, 0}, {200, 160}}, 1},
        {"under a clip inside it", {{40, 30}, {100, 80}}, {{60, 50}, {30, 20}}, 1},
        {"under a clip across its edge", {{40.5, 30.25}, {100, 80}}, {{20, 60}, {60, 30}}, 1},
        {"under a clip holding only its shadow", {{40, 30}, {100, 80}}, {{30, 112}, {130, 30}}, 1},
        {"under a clip along its bottom edge", {{40, 30.5}, {100, 80}}, {{0, 105}, {200, 10}}, 1},
        {"faded, across its edge", {{40.5, 30.25}, {100, 80}}, {{20, 60}, {60, 30}}, 0.5},
        {"its shadow at fractions of a pixel", {{40, 30}, {100, 80}}, {{0, 0}, {200, 160}}, 1, {2.5, -5.25}},
        {"its shadow's far edge under a clip", {{40, 30}, {100, 80}}, {{120, 20}, {50, 120}}, 1, {2.5, -5.25}},
        {"letting the ground through inside", {{40, 30}, {100, 80}}, {{0, 0}, {200, 160}}, 1, {2, -5}, true},
    };
    const Rect everything{{0, 0}, {200, 160}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto context = [&](double alpha) {
            Ref<Context> made = CreateBitmapContext(200, 160);
            made->setFillColor(Color::rgb(0.6, 0.62, 0.65));
            made->fillRect(everything);
            made->setShadowWithColor(c.offset, 8, Color::rgb(0, 0, 0.2, 0.7));
            made->setAlpha(alpha);
            return made;
        };
        const Rect patch{{c.rect.origin.x + 10, c.rect.origin.y + 10}, {30, 20}};
        const auto drawRectangle = [&](Context* drawing) {
            drawing->setFillColor(Color::rgb(1, 1, 0.95));
            drawing->fillRect(c.rect);
            if (c.seeThrough) drawing->setBlendMode(BlendMode::Copy);
            drawing->setFillColor(Color::rgb(0.1, 0.3, 0.7, c.seeThrough ? 0.5 : 1));
            drawing->fillRect(patch);
            drawing->setBlendMode(BlendMode::Normal);
        };
        // Made opaque (as only an opaque rectangle is kept), composited at the case's alpha.
        Ref<Context> keeper = context(1);
        const Ref<ShadowedDrawing> kept = keeper->makeShadowedDrawing(c.rect, everything, drawRectangle, &c.rect);
        ASSERT_NE(kept, nullptr);
        Ref<Context> whole = context(c.alpha), clipped = context(c.alpha);
        ASSERT_TRUE(whole->drawShadowedDrawing(*kept, c.rect, everything));
        clipped->clipToRect(c.clip);
        ASSERT_TRUE(clipped->drawShadowedDrawing(*kept, c.rect, everything));
        const Ref<Image> ground = context(1)->makeImage(), all = whole->makeImage(), part = clipped->makeImage();
        int differing = 0, shadowed = 0;
        for (uint32_t y = 0; y < 160; ++y)
            for (uint32_t x = 0; x < 200; ++x) {
                const bool inside = x >= c.clip.origin.x && x < c.clip.origin.x + c.clip.size.width &&
                                    y >= c.clip.origin.y && y < c.clip.origin.y + c.clip.size.height;
                uint8_t want[4], have[4], bare[4];
                (inside ? all : ground)->pixelAt(x, y, want);
                part->pixelAt(x, y, have);
                ground->pixelAt(x, y, bare);
                differing += std::memcmp(want, have, 4) != 0;
                shadowed += inside && std::memcmp(have, bare, 4) != 0;
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(shadowed, 0) << "the clip shows some of the drawing or its shadow";
        if (c.seeThrough) {
            // Half the patch's colour over the ground, not the half-clear patch in its place.
            uint8_t have[4], bare[4];
            all->pixelAt(uint32_t(patch.origin.x) + 5, uint32_t(patch.origin.y) + 5, have);
            ground->pixelAt(uint32_t(patch.origin.x) + 5, uint32_t(patch.origin.y) + 5, bare);
            EXPECT_EQ(int(have[3]), 255) << "the ground shows through";
            EXPECT_NEAR(have[0], 0.5 * 0.1 * 255 + 0.5 * bare[0], 2);
            continue;
        }
        if (c.alpha < 1) continue;
        Ref<Context> edges = context(1);
        edges->clipToRect(c.clip);
        ASSERT_TRUE(edges->drawShadowOfOpaqueRect(c.rect));
        edges->setShadowWithColor({0, 0}, 0, Color::clearColor());
        drawRectangle(edges.get());
        const Ref<Image> fromEdges = edges->makeImage();
        int apart = 0;
        for (uint32_t y = 0; y < 160; ++y)
            for (uint32_t x = 0; x < 200; ++x) {
                uint8_t want[4], have[4];
                fromEdges->pixelAt(x, y, want);
                part->pixelAt(x, y, have);
                apart += std::memcmp(want, have, 4) != 0;
            }
        EXPECT_EQ(apart, 0) << "against the shadow from the edges and the rectangle over it";
    }
}

// Where the shadow cannot be made from the rectangle's edges, nothing is drawn and the caller
// draws the shadowed layer.
TEST(DrawingShadow, AnOpaqueRectanglesShadowIsRefusedWhereItIsNotTheLayers) {
    const Rect rect{{20, 20}, {40, 30}};
    struct Case {
        const char* name;
        std::function<Ref<Context>()> make;
    };
    const Case cases[] = {
        {"no shadow", [] { return CreateBitmapContext(100, 100); }},
        {"a turned transform",
         [] {
             Ref<Context> context = CreateBitmapContext(100, 100);
             context->setShadow({3, -3}, 4);
             context->rotateCTM(0.1);
             return context;
         }},
        {"under an alpha",
         [] {
             Ref<Context> context = CreateBitmapContext(100, 100);
             context->setShadow({3, -3}, 4);
             context->setAlpha(0.5);
             return context;
         }},
        {"another blend mode",
         [] {
             Ref<Context> context = CreateBitmapContext(100, 100);
             context->setShadow({3, -3}, 4);
             context->setBlendMode(BlendMode::Multiply);
             return context;
         }},
        {"under a mask",
         [] {
             Ref<Context> context = CreateBitmapContext(100, 100);
             context->setShadow({3, -3}, 4);
             Ref<Context> maskContext = CreateBitmapContext(100, 100);
             maskContext->setFillColor(Color::blackColor());
             maskContext->fillRect({{0, 0}, {50, 100}});
             context->clipToMask({{0, 0}, {100, 100}}, *maskContext->makeImage());
             return context;
         }},
        {"a page without pixels",
         [] {
             Ref<Context> context = CreatePDFContext([](const uint8_t*, size_t) { return true; }, 100, 100);
             context->setShadow({3, -3}, 4);
             return context;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Context> context = c.make();
        ASSERT_NE(context, nullptr);
        EXPECT_FALSE(context->drawShadowOfOpaqueRect(rect));
        if (Ref<Image> image = context->makeImage()) {
            int drawn = 0;
            for (uint32_t y = 0; y < image->height(); ++y)
                for (uint32_t x = 0; x < image->width(); ++x) drawn += shadowAlphaAt(*image, x, y) != 0;
            EXPECT_EQ(drawn, 0);
        }
    }
}

}  // namespace
}  // namespace tsr::graphics
