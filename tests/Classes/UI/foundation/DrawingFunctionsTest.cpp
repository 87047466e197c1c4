// Packed model colours to drawing colours and back, and the gradient helpers over the current
// context.
#include <gtest/gtest.h>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/RecordingContext.h"

namespace tsr {
namespace {

TEST(DrawingFunctions, PackedColoursConvertBothWays) {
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
    EXPECT_EQ(RGBAFromCGColor(context->state().fillColor), 0xFF0000FFu);
    EXPECT_EQ(RGBAFromCGColor(context->state().strokeColor), 0x0000FF80u);
}

TEST(DrawingFunctions, AGradientInARectangleRunsAcrossItWithinIt) {
    const float black[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1};
    for (bool vertical : {false, true}) {
        ASSERT_TRUE(graphics::BeginImageContext({20, 20}));
        DrawLinearGradientInRect({{5, 5}, {10, 10}}, black, white, vertical);
        graphics::Context* context = graphics::GetCurrentContext();
        EXPECT_EQ(context->savedStateCount(), 0u);
        Ref<graphics::Image> image = graphics::GetImageFromCurrentImageContext();
        graphics::EndImageContext();
        auto at = [&](uint32_t x, uint32_t y) {
            uint8_t rgba[4];
            image->pixelAt(x, y, rgba);
            return std::pair<int, int>(rgba[0], rgba[3]);
        };
        EXPECT_EQ(at(2, 2).second, 0) << "nothing outside the rectangle";
        EXPECT_EQ(at(17, 17).second, 0);
        // Dark at the start edge, light at the far one, along the direction asked for.
        const auto start = vertical ? at(10, 5) : at(5, 10);
        const auto end = vertical ? at(10, 14) : at(14, 10);
        EXPECT_LT(start.first, 40) << vertical;
        EXPECT_GT(end.first, 215) << vertical;
        const auto across = vertical ? at(5, 10) : at(10, 5);
        const auto across2 = vertical ? at(14, 10) : at(10, 14);
        EXPECT_NEAR(across.first, across2.first, 2) << "constant across the gradient";
    }
}

TEST(DrawingFunctions, ALinearGradientGoesToTheCurrentContextOnly) {
    const float red[4] = {1, 0, 0, 1}, blue[4] = {0, 0, 1, 1};
    DrawLinearGradient({0, 0}, {1, 1}, red, blue);  // no current context: nothing to draw into
    Ref<graphics::Context> context = graphics::CreateRecordingContext(10);
    graphics::PushContext(context.get());
    DrawLinearGradient({1, 2}, {3, 4}, red, blue);
    graphics::PopContext();
    const auto& ops = graphics::RecordingOf(context.get())->operations;
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].kind, graphics::RecordedOperation::Kind::Gradient);
    EXPECT_FLOAT_EQ(ops[0].start.y, 2);
    EXPECT_FLOAT_EQ(ops[0].end.x, 3);
    ASSERT_EQ(ops[0].gradient.stops.size(), 2u);
    EXPECT_EQ(ops[0].gradient.stops[1].color, graphics::Color::rgb(0, 0, 1));
}

}  // namespace
}  // namespace tsr
