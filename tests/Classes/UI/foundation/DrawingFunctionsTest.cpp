// Packed model colours to drawing colours and back, and the gradient helpers over the current
// context.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/RecordingContext.h"
#include "tests/support/Files.h"
#include "tests/support/ImageSimilarity.h"

namespace tsr {
namespace {

TEST(DrawingFunctions, PackedColoursConvertBothWays) {
    // Red is the highest byte and alpha the lowest: FF, 80, 33, 00 become 1, 128/255, 51/255 and
    // 0.
    const graphics::Color color = CGColorFromRGBA(0xFF803300);
    EXPECT_DOUBLE_EQ(color.red, 1);
    EXPECT_DOUBLE_EQ(color.green, 128 / 255.0);
    EXPECT_DOUBLE_EQ(color.blue, 51 / 255.0);
    EXPECT_DOUBLE_EQ(color.alpha, 0);
    EXPECT_EQ(color.componentCount, 4);
    struct Case {
        graphics::Color color;
        uint32_t rgba;
    };
    // Packing multiplies by 255 and drops the fraction: 0.999 gives 254.745 and so FE, 0.5 gives
    // 127.5 and so 7F, 0.25 gives 63.75 and so 3F. The last case claims three components, which
    // packing answers with 0 even though its channels are filled in.
    const Case cases[] = {
        {CGColorFromRGBA(0x12345678), 0x12345678},
        {graphics::Color::rgb(0.999, 0.5, 0.25, 1), 0xFE7F3FFF},  // truncated, not rounded
        {graphics::Color::blackColor(), 0x000000FF},
        {graphics::Color::grayColor(), 0x7F7F7FFF},  // a grey's one value in red, green and blue
        {graphics::Color{0.5, 0.5, 0.5, 1, 3}, 0},  // neither four components nor two
    };
    for (const Case& c : cases) EXPECT_EQ(RGBAFromCGColor(c.color), c.rgba) << std::hex << c.rgba;
}

TEST(DrawingFunctions, FillAndStrokeColoursAreSetApart) {
    Ref<graphics::Context> context = graphics::CreateRecordingContext(10);
    SetFillColorRGBA(context.get(), 0xFF0000FF);
    SetStrokeColorRGBA(context.get(), 0x0000FF80);
    // Both are read after both were set, so a setter that wrote to the other's colour would show
    // here.
    EXPECT_EQ(RGBAFromCGColor(context->state().fillColor), 0xFF0000FFu);
    EXPECT_EQ(RGBAFromCGColor(context->state().strokeColor), 0x0000FF80u);
}

TEST(DrawingFunctions, AGradientInARectangleRunsAcrossItWithinIt) {
    const float black[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1};
    for (bool vertical : {false, true}) {
        // A fresh transparent image for each direction, with the rectangle covering pixels 5 to 14
        // both ways.
        ASSERT_TRUE(graphics::BeginImageContext({20, 20}));
        DrawLinearGradientInRect({{5, 5}, {10, 10}}, black, white, vertical);
        graphics::Context* context = graphics::GetCurrentContext();
        // Zero means that every state saved during the call was restored, so drawing that follows
        // in this context is not affected by it.
        EXPECT_EQ(context->savedStateCount(), 0u);
        // The image has to be taken while its context is still current; the reference keeps it
        // after the context has ended.
        Ref<graphics::Image> image = graphics::GetImageFromCurrentImageContext();
        graphics::EndImageContext();
        // Red stands for the grey value, since all three channels are equal between black and
        // white. Alpha tells whether a pixel was painted at all.
        auto at = [&](uint32_t x, uint32_t y) {
            uint8_t rgba[4];
            image->pixelAt(x, y, rgba);
            return std::pair<int, int>(rgba[0], rgba[3]);
        };
        EXPECT_EQ(at(2, 2).second, 0) << "nothing outside the rectangle";
        EXPECT_EQ(at(17, 17).second, 0);
        // Dark at the start edge, light at the far one, along the direction asked for.
        const auto start = vertical ? at(10, 5) : at(5, 10);
        // Pixels 5 and 14 are the first and last inside. Their centres lie 5% and 95% along the
        // gradient, so the ideal values are about 13 and 242, well within the limits of 40 and
        // 215.
        const auto end = vertical ? at(10, 14) : at(14, 10);
        EXPECT_LT(start.first, 40) << vertical;
        EXPECT_GT(end.first, 215) << vertical;
        // Two pixels at the same distance along the gradient but at opposite sides of the
        // rectangle must have the same shade.
        const auto across = vertical ? at(5, 10) : at(10, 5);
        const auto across2 = vertical ? at(14, 10) : at(10, 14);
        EXPECT_NEAR(across.first, across2.first, 2) << "constant across the gradient";
    }
}

TEST(DrawingFunctions, ALinearGradientGoesToTheCurrentContextOnly) {
    const float red[4] = {1, 0, 0, 1}, blue[4] = {0, 0, 1, 1};
    DrawLinearGradient({0, 0}, {1, 1}, red, blue);  // no current context: nothing to draw into
    Ref<graphics::Context> context = graphics::CreateRecordingContext(10);
    // From here the context is the current one, which is where the helper draws. The pop after the
    // call matters too, as the current context outlives this test.
    graphics::PushContext(context.get());
    DrawLinearGradient({1, 2}, {3, 4}, red, blue);
    graphics::PopContext();
    const auto& ops = graphics::RecordingOf(context.get())->operations;
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].kind, graphics::RecordedOperation::Kind::Gradient);
    // The four coordinates passed in all differ, so start.y = 2 and end.x = 3 would reveal swapped
    // points or swapped axes.
    EXPECT_FLOAT_EQ(ops[0].start.y, 2);
    EXPECT_FLOAT_EQ(ops[0].end.x, 3);
    EXPECT_TRUE(ops[0].extendStart) << "the start colour goes on before the start";
    EXPECT_FALSE(ops[0].extendEnd) << "nothing beyond the end";
    ASSERT_EQ(ops[0].gradient.stops.size(), 2u);
    EXPECT_EQ(ops[0].gradient.stops[1].color, graphics::Color::rgb(0, 0, 1));
}

TEST(DrawingFunctions, BlendedColoursRunBetweenTheTwoAndBeyond) {
    struct Case {
        uint32_t from, to;
        float t;
        graphics::Color blended;
    };
    // Each channel is from + (to - from) * t, alpha included. At t = 1 the third case ends on the
    // second colour with alpha 0. At t = 1.5 the channels reach 1.5 * 128 / 255 = 192/255. Two
    // equal colours give the same colour for any t, even -3.
    const Case cases[] = {
        {0x000000FF, 0xFFFFFFFF, 0.5f, graphics::Color::rgb(0.5, 0.5, 0.5, 1)},
        {0x000000FF, 0xFFFFFFFF, 0, graphics::Color::rgb(0, 0, 0, 1)},
        {0xFF000080, 0x00FF0000, 1, graphics::Color::rgb(0, 1, 0, 0)},
        // Not clamped: a fraction past the end goes on in the same direction.
        {0x000000FF, 0x808080FF, 1.5f, graphics::Color::rgb(192 / 255.0, 192 / 255.0, 192 / 255.0, 1)},
        {0x804020FF, 0x804020FF, -3, graphics::Color::rgb(128 / 255.0, 64 / 255.0, 32 / 255.0, 1)},
    };
    for (const Case& c : cases) {
        const graphics::Color got = BlendedCGColor(c.from, c.to, c.t);
        EXPECT_EQ(got.componentCount, 4);
        EXPECT_NEAR(got.red, c.blended.red, 1e-6) << std::hex << c.from << " " << c.to << " " << c.t;
        EXPECT_NEAR(got.green, c.blended.green, 1e-6);
        EXPECT_NEAR(got.blue, c.blended.blue, 1e-6);
        EXPECT_NEAR(got.alpha, c.blended.alpha, 1e-6);
    }
}

// A recording context whose base space is the user space, so recorded points read as drawn.
Ref<graphics::Context> unflippedRecordingContext() {
    Ref<graphics::Context> context = graphics::CreateRecordingContext(0);
    // Set before any drawing, because points are recorded through the matrix in force when they
    // are added.
    context->setCTM(graphics::Transform{});
    return context;
}

void expectRecordedPoint(Point p, double x, double y, const char* what) {
    EXPECT_NEAR(p.x, x, 1e-9) << what;
    EXPECT_NEAR(p.y, y, 1e-9) << what;
}

// The rounded rectangles' outlines as recorded: straight edges end where the radius leaves each
// corner, and every corner curve starts and ends on the corner's two edges, its control points on
// those edges too (so the arc is tangent to both).
TEST(DrawingFunctions, RoundedRectanglesRoundTheCornersAskedForWithinTheRadiusLimits) {
    using Kind = graphics::PathElement::Kind;
    // radius is what the caller asks for and limited what the path must use: the smaller of the
    // radius and half of either side. So 50 in a 40 by 20 box becomes 10, and 6 in an 8 by 30 box
    // becomes 4. top and bottom say which pair of corners is rounded; a radius of 0 leaves all
    // four square.
    struct Case {
        const char* name;
        void (*add)(graphics::Context*, const Rect&, double);
        Rect rect;
        double radius, limited;
        bool top, bottom;
    };
    const Case cases[] = {
        {"all", AddRoundedRectPath, {{10, 20}, {60, 30}}, 5, 5, true, true},
        {"radius limited by the height", AddRoundedRectPath, {{0, 0}, {40, 20}}, 50, 10, true, true},
        {"radius limited by the width", AddRoundedRectPath, {{0, 0}, {8, 30}}, 6, 4, true, true},
        {"top", AddTopRoundedRectPath, {{10, 20}, {60, 30}}, 5, 5, true, false},
        {"bottom", AddBottomRoundedRectPath, {{10, 20}, {60, 30}}, 5, 5, false, true},
        {"no radius", AddRoundedRectPath, {{10, 20}, {60, 30}}, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<graphics::Context> context = unflippedRecordingContext();
        c.add(context.get(), c.rect, c.radius);
        // The add functions merely build the current path. Filling it turns it into the one
        // recorded operation whose outline is examined.
        context->fillPath();
        const auto& ops = graphics::RecordingOf(context.get())->operations;
        ASSERT_EQ(ops.size(), 1u);
        const std::vector<graphics::PathElement>& path = ops[0].path.elements();
        const float minX = c.rect.origin.x, minY = c.rect.origin.y;
        const float maxX = minX + c.rect.size.width, maxY = minY + c.rect.size.height;
        const float r = float(c.limited);
        ASSERT_FALSE(path.empty());
        // Starting in the middle of an edge keeps the start away from every corner, so all four
        // are drawn alike. For the box at (10, 20) of 60 by 30 the start is (10, 35).
        expectRecordedPoint(path[0].p[0], minX, (minY + maxY) / 2, "starts at the middle of the left edge");
        EXPECT_EQ(path.back().kind, Kind::Close);
        // The corners in drawing order and whether each is rounded.
        const struct {
            Point corner, enter, leave;
            bool rounded;
        } corners[] = {
            {{minX, minY}, {minX, minY + r}, {minX + r, minY}, c.top},
            {{maxX, minY}, {maxX - r, minY}, {maxX, minY + r}, c.top},
            {{maxX, maxY}, {maxX, maxY - r}, {maxX - r, maxY}, c.bottom},
            {{minX, maxY}, {minX + r, maxY}, {minX, maxY - r}, c.bottom},
        };
        // Element 0 is the starting point, checked above. A rounded corner then takes two
        // elements, a line and a curve, and a square one takes a single line.
        size_t at = 1;
        int curves = 0;
        for (const auto& corner : corners) {
            ASSERT_LT(at, path.size());
            ASSERT_EQ(path[at].kind, Kind::LineTo);
            if (!corner.rounded) {
                // A square corner is a line straight to the corner point, with no curve after it.
                expectRecordedPoint(path[at++].p[0], corner.corner.x, corner.corner.y, "a square corner");
                continue;
            }
            expectRecordedPoint(path[at++].p[0], corner.enter.x, corner.enter.y, "the edge ends where the arc begins");
            ASSERT_LT(at, path.size());
            ASSERT_EQ(path[at].kind, Kind::CurveTo);
            // In a curve element p[0] and p[1] are the control points and p[2] is the end.
            const graphics::PathElement& arc = path[at++];
            ++curves;
            expectRecordedPoint(arc.p[2], corner.leave.x, corner.leave.y, "the arc ends on the next edge");
            // The first control point lies on the edge the arc leaves, the second on the one it
            // joins: each shares a coordinate with the corner.
            const bool enterVertical = corner.enter.x == corner.corner.x;
            // The first corner is entered along the left edge, so its first control point shares
            // the corner's x and the second its y. The next corner is entered along the top edge,
            // and the two swap.
            EXPECT_NEAR(enterVertical ? arc.p[0].x : arc.p[0].y, enterVertical ? corner.corner.x : corner.corner.y,
                        1e-9);
            EXPECT_NEAR(enterVertical ? arc.p[1].y : arc.p[1].x, enterVertical ? corner.corner.y : corner.corner.x,
                        1e-9);
        }
        // With four rounded corners at ends at 1 + 4 * 2 = 9 and the path has 10 elements. With
        // two it is 7 of 8, and with none 5 of 6.
        EXPECT_EQ(at + 1, path.size()) << "nothing after the four corners but the close";
        EXPECT_EQ(curves, (c.top ? 2 : 0) + (c.bottom ? 2 : 0));
    }
}

TEST(DrawingFunctions, StrokingARoundedRectangleUsesTheContextsLine) {
    Ref<graphics::Context> context = unflippedRecordingContext();
    // Width and colour are set on the context beforehand. The helper takes neither, so it must
    // leave both as it finds them.
    context->setLineWidth(3);
    SetStrokeColorRGBA(context.get(), 0x00FF00FF);
    StrokeRoundedRect(context.get(), {{0, 0}, {40, 20}}, 4);
    const auto& ops = graphics::RecordingOf(context.get())->operations;
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].kind, graphics::RecordedOperation::Kind::Stroke);
    EXPECT_EQ(ops[0].line.width, 3);
    EXPECT_EQ(RGBAFromCGColor(ops[0].color), 0x00FF00FFu);
    // The box is that of the path and not of the painted line, so it is 40 wide and not 43.
    const Rect box = ops[0].path.boundingBox();
    EXPECT_NEAR(box.size.width, 40, 1e-9);
    EXPECT_NEAR(box.size.height, 20, 1e-9);
    // Stroking uses up the current path. Were it left in place, the next fill or stroke would draw
    // this outline again.
    EXPECT_TRUE(context->isPathEmpty());
}

TEST(DrawingFunctions, AHandleKnobIsAShadowARingABodyAndAGloss) {
    using Kind = graphics::RecordedOperation::Kind;
    for (bool frame : {true, false}) {
        SCOPED_TRACE(frame ? "frame handle" : "other handle");
        Ref<graphics::Context> context = unflippedRecordingContext();
        DrawHandleKnob(context.get(), 30, 40, frame);
        // The clip for the gloss must not outlast the call, or whatever is drawn next would be cut
        // to the knob.
        EXPECT_EQ(context->savedStateCount(), 0u);
        const auto& ops = graphics::RecordingOf(context.get())->operations;
        // Three filled discs, then save, clip, radial gradient and restore, in this order.
        ASSERT_EQ(ops.size(), 7u);
        // The knob's centre is (30, 40). The white ring has radius 6, so its box starts at (24,
        // 34). The shadow is the same disc moved by 2 in y, and the body has radius 5. The frame
        // flag swaps the green and blue parts of the body colour.
        const struct {
            Rect box;
            graphics::Color color;
        } discs[] = {
            {{{24, 36}, {12, 12}}, graphics::Color::rgb(0.2, 0.2, 0.2, 0.2)},
            {{{24, 34}, {12, 12}}, graphics::Color::rgb(1, 1, 1, 1)},
            {{{25, 35}, {10, 10}}, frame ? graphics::Color::rgb(0.2, 0.3, 0.8) : graphics::Color::rgb(0.2, 0.8, 0.3)},
        };
        // The order of the operations is the order of painting: the shadow lies lowest, the ring
        // covers most of it, and the body leaves one unit of the ring showing.
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(ops[i].kind, Kind::Fill) << i;
            EXPECT_EQ(ops[i].color, discs[i].color) << i;
            const Rect box = ops[i].path.boundingBox();
            expectRecordedPoint(box.origin, discs[i].box.origin.x, discs[i].box.origin.y, "disc origin");
            EXPECT_NEAR(box.size.width, discs[i].box.size.width, 1e-9) << i;
            EXPECT_NEAR(box.size.height, discs[i].box.size.height, 1e-9) << i;
        }
        EXPECT_EQ(ops[3].kind, Kind::Save);
        ASSERT_EQ(ops[4].kind, Kind::Clip);
        // Radius 4 around the same centre gives a box from (26, 36) that is 8 wide, one unit
        // inside the body.
        const Rect clip = ops[4].path.boundingBox();
        expectRecordedPoint(clip.origin, 26, 36, "the gloss lies in the innermost circle");
        EXPECT_NEAR(clip.size.width, 8, 1e-9);
        ASSERT_EQ(ops[5].kind, Kind::RadialGradient);
        // The gradient grows from a point at (30, 36) to the circle of radius 4 around (30, 40).
        // That end circle is the clip circle itself, so the gloss fills it without being extended
        // at either end.
        const graphics::RecordedOperation& gloss = ops[5];
        expectRecordedPoint(gloss.start, 30, 36, "from the top of that circle");
        expectRecordedPoint(gloss.end, 30, 40, "to its centre");
        EXPECT_EQ(gloss.startRadius, 0);
        EXPECT_EQ(gloss.endRadius, 4);
        EXPECT_FALSE(gloss.extendStart);
        EXPECT_FALSE(gloss.extendEnd);
        // Stops at 0.7 and 1, the first colour also at 0 so that it fills the start as well.
        const graphics::Color inner =
            frame ? graphics::Color::rgb(0.18, 0.48, 0.91) : graphics::Color::rgb(0.18, 0.91, 0.48);
        // Two colours make three stops. Without the repeated one at 0, the stretch before 0.7
        // would have no stop at its beginning.
        ASSERT_EQ(gloss.gradient.stops.size(), 3u);
        EXPECT_EQ(gloss.gradient.stops[0].location, 0);
        EXPECT_EQ(gloss.gradient.stops[0].color, inner);
        EXPECT_EQ(gloss.gradient.stops[1].location, 0.7);
        EXPECT_EQ(gloss.gradient.stops[1].color, inner);
        EXPECT_EQ(gloss.gradient.stops[2].location, 1.0);
        EXPECT_EQ(gloss.gradient.stops[2].color,
                  frame ? graphics::Color::rgb(0.05, 0.26, 0.62) : graphics::Color::rgb(0.05, 0.62, 0.26));
        EXPECT_EQ(ops[6].kind, Kind::Restore);
    }
}

// A separable Gaussian blur of a grey plane (edges repeated), so that the comparison below weighs
// shapes rather than the two renderers' anti-aliasing of single pixels.
std::vector<double> greyBlurredBy(const std::vector<double>& grey, int width, int height, double sigma) {
    // Three standard deviations hold nearly all of the weight. For a sigma of 1.5 the reach is
    // ceil(4.5) = 5, which makes 11 weights.
    const int reach = int(std::ceil(3 * sigma));
    std::vector<double> kernel;
    double total = 0;
    // emplace_back returns the element it has added, so one expression both stores the weight and
    // sums it.
    for (int i = -reach; i <= reach; ++i) total += kernel.emplace_back(std::exp(-i * i / (2 * sigma * sigma)));
    // With the weights adding up to 1, an evenly grey area keeps its value and the blur neither
    // darkens nor lightens the picture.
    for (double& k : kernel) k /= total;
    // Blurs along one direction into a new plane. Writing into the input would feed pixels already
    // blurred into their neighbours' sums.
    auto pass = [&](const std::vector<double>& in, bool across) {
        std::vector<double> out(in.size());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                double sum = 0;
                for (int i = -reach; i <= reach; ++i) {
                    // Clamping repeats the border pixel: at x = 0 the offsets -5 to 0 all read
                    // column 0, so the edge does not fade towards black.
                    const int sx = across ? std::clamp(x + i, 0, width - 1) : x;
                    const int sy = across ? y : std::clamp(y + i, 0, height - 1);
                    sum += kernel[size_t(i + reach)] * in[size_t(sy) * width + sx];
                }
                out[size_t(y) * width + x] = sum;
            }
        return out;
    };
    // A Gaussian is separable, so a pass across and then one down equals the full square blur,
    // with 2 * 11 reads per pixel instead of 11 * 11.
    return pass(pass(grey, true), false);
}

// The pictures of tests/fixtures/appfunctions, drawn again through the helpers and compared with
// rsvg-convert's rendering of SVGs of the same shapes (see the NOTE there): SSIM of the greys,
// each blurred by 1.5 pixels, over 7 x 7 windows, at least 0.98.
TEST(DrawingFunctions, ShapesMatchAnIndependentRenderer) {
    const float red[4] = {1, 0, 0, 1}, blue[4] = {0, 0, 1, 1};
    const float black[4] = {0, 0, 0, 1}, halfGreen[4] = {0, 1, 0, 0.5};
    // Each name selects the reference picture and also the property under which the score is
    // recorded. The last entry captures the colour arrays above by reference, so they must stay in
    // scope while the loop runs.
    const std::pair<const char*, std::function<void(graphics::Context*)>> pictures[] = {
        {"knobs",
         [](graphics::Context* c) {
             // At scale 4 the knob centres (7, 7) and (18, 16) land on pixels (28, 28) and (72,
             // 64), and a ring of radius 6 is 24 pixels in radius. The small shapes become large
             // enough to compare.
             c->scaleCTM(4, 4);
             DrawHandleKnob(c, 7, 7, true);
             DrawHandleKnob(c, 18, 16, false);
         }},
        {"rounded",
         [](graphics::Context* c) {
             c->setFillColor(graphics::Color::rgb(0.9, 0.3, 0.1));
             AddRoundedRectPath(c, {{8, 6}, {84, 24}}, 9);
             c->fillPath();
             c->setFillColor(graphics::Color::rgb(0.1, 0.5, 0.2));
             AddTopRoundedRectPath(c, {{8, 38}, {38, 24}}, 9);
             c->fillPath();
             c->setFillColor(graphics::Color::rgb(0.2, 0.2, 0.7));
             AddBottomRoundedRectPath(c, {{54, 38}, {38, 24}}, 9);
             c->fillPath();
             c->setLineWidth(2);
             c->setStrokeColor(graphics::Color::blackColor());
             // A radius of 50 is limited to half the height, 10, so the two ends become half
             // circles.
             StrokeRoundedRect(c, {{30, 72}, {40, 20}}, 50);
         }},
        {"gradients",
         [&](graphics::Context*) {
             // These helpers take no context and draw into the current one, which is the image
             // context begun in the loop below. That is why the parameter has no name.
             DrawLinearGradientInRect({{10, 10}, {80, 35}}, red, blue, false);
             DrawLinearGradientInRect({{10, 55}, {80, 35}}, black, halfGreen, true);
         }},
    };
    for (const auto& [name, draw] : pictures) {
        SCOPED_TRACE(name);
        const std::vector<double> reference =
            testing::GreyOfPNGFile(testing::FixturePath(std::string("appfunctions/") + name + ".png"));
        // The blur and the comparison index both planes as 100 by 100, so a reference of another
        // size has to stop the test here.
        ASSERT_EQ(reference.size(), 100u * 100u);
        ASSERT_TRUE(graphics::BeginImageContext({100, 100}));
        graphics::Context* context = graphics::GetCurrentContext();
        // A new image is transparent. The white ground gives the half-transparent green something
        // to mix with and sets the grey of the empty area around the shapes.
        context->setFillColor(graphics::Color::whiteColor());
        context->fillRect({{0, 0}, {100, 100}});
        draw(context);
        Ref<graphics::Image> image = graphics::GetImageFromCurrentImageContext();
        graphics::EndImageContext();
        ASSERT_TRUE(image);
        // Both pictures go through the same blur, so it cannot favour either one; what is left to
        // differ is the place, size and shade of the shapes.
        const double similarity =
            testing::StructuralSimilarity(greyBlurredBy(testing::GreyOfImage(*image), 100, 100, 1.5),
                                          greyBlurredBy(reference, 100, 100, 1.5), 100, 100);
        RecordProperty(std::string("ssim_") + name, std::to_string(similarity));
        EXPECT_GE(similarity, 0.98);
    }
}

}  // namespace
}  // namespace tsr
