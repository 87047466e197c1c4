// Layers drawn into contexts: delegates, the tree's order and placement, opacity and shadow as
// one picture, and a tiled layer drawing only the tiles a rectangle touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/graphics/CALayer.h"
#include "platform/graphics/RecordingContext.h"

namespace tsr {
namespace {

using graphics::RecordedOperation;
using Kind = RecordedOperation::Kind;

// Fills the layer's bounds in its colour and notes each call with the clip it was made under.
struct FillingDelegate : CALayerDelegate {
    graphics::Color colour;
    std::vector<Rect> clips;
    void drawLayerInContext(CALayer* layer, graphics::Context* context) override {
        clips.push_back(context->getClipBoundingBox());
        context->setFillColor(colour);
        context->fillRect(layer->bounds());
    }
};

TEST(CALayer, ATreeDrawsEachLayerAtItsFrameOverItsSuperlayer) {
    FillingDelegate red, blue;
    red.colour = graphics::Color::rgb(1, 0, 0);
    blue.colour = graphics::Color::rgb(0, 0, 1);
    Ref<CALayer> root = CALayer::layer(), child = CALayer::layer(), hidden = CALayer::layer();
    root->frame = {{10, 20}, {50, 40}};
    root->delegate = &red;
    child->frame = {{5, 5}, {10, 10}};
    child->delegate = &blue;
    hidden->hidden = true;
    hidden->delegate = &red;
    root->addSublayer(child);
    root->addSublayer(hidden);
    Ref<graphics::Context> context = graphics::CreateRecordingContext(100);
    root->renderInContext(context.get());
    EXPECT_FALSE(root->needsDisplay());
    std::vector<RecordedOperation> fills;
    for (const RecordedOperation& op : graphics::RecordingOf(context.get())->operations)
        if (op.kind == Kind::Fill) fills.push_back(op);
    ASSERT_EQ(fills.size(), 2u) << "the hidden layer draws nothing";
    EXPECT_EQ(fills[0].color, red.colour);
    EXPECT_EQ(fills[1].color, blue.colour);
    // The child's top-left corner at (15, 25), in the flipped base space of height 100.
    const Rect box = fills[1].path.boundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 15);
    EXPECT_FLOAT_EQ(box.origin.y, 100 - 25 - 10);
    EXPECT_EQ(context->savedStateCount(), 0u);

    child->removeFromSuperlayer();
    EXPECT_EQ(root->sublayers().size(), 1u);
    EXPECT_EQ(child->superlayer(), nullptr);
}

// A layer with opacity and a shadow is one picture: the transparency layer casts the shadow
// (down in the layer is a negative height in base space) and its contents cast none.
TEST(CALayer, OpacityAndShadowApplyToTheLayerAsAWhole) {
    FillingDelegate green;
    green.colour = graphics::Color::rgb(0, 1, 0);
    Ref<CALayer> layer = CALayer::layer();
    layer->frame = {{0, 0}, {20, 20}};
    layer->delegate = &green;
    layer->opacity = 0.5;
    layer->shadowOpacity = 0.25;
    layer->shadowOffset = {2, 4};
    layer->shadowRadius = 6;
    Ref<graphics::Context> context = graphics::CreateRecordingContext(100);
    layer->renderInContext(context.get());
    const auto& ops = graphics::RecordingOf(context.get())->operations;
    auto begin =
        std::find_if(ops.begin(), ops.end(), [](const RecordedOperation& op) { return op.kind == Kind::BeginLayer; });
    ASSERT_NE(begin, ops.end());
    EXPECT_EQ(begin->alpha, 0.5);
    EXPECT_EQ(begin->shadow, (graphics::Shadow{{2, -4}, 6, graphics::Color::grey(0, 0.25)}));
    auto fill = std::find_if(ops.begin(), ops.end(), [](const RecordedOperation& op) { return op.kind == Kind::Fill; });
    ASSERT_NE(fill, ops.end());
    EXPECT_FALSE(fill->shadow.casts());
    EXPECT_EQ(fill->alpha, 1);
}

// A page column of 100 pages of 600 points, tiles of 256: a damaged rectangle inside one tile
// draws that tile alone, one across a corner four, and a bitmap's clip only what it shows.
TEST(CALayer, ATiledLayerDrawsOnlyTheTilesARectangleTouches) {
    FillingDelegate grey;
    grey.colour = graphics::Color::grayColor();
    Ref<CATiledLayer> pages = CATiledLayer::layer();
    pages->frame = {{0, 0}, {512, 60000}};
    pages->delegate = &grey;
    Ref<graphics::Context> recording = graphics::CreateRecordingContext(100);
    struct Case {
        Rect damaged;
        uint32_t tiles;
    };
    const Case cases[] = {
        {{{300, 30000}, {10, 10}}, 1}, {{{250, 250}, {10, 10}}, 4},   {{{0, 0}, {512, 512}}, 4},
        {{{600, 0}, {10, 10}}, 0},     {{{0, 59990}, {600, 600}}, 2},
    };
    for (const Case& c : cases) {
        grey.clips.clear();
        EXPECT_EQ(pages->drawTilesInRect(recording.get(), c.damaged), c.tiles)
            << c.damaged.origin.x << "," << c.damaged.origin.y;
        EXPECT_EQ(grey.clips.size(), c.tiles);
    }
    grey.clips.clear();
    pages->drawTilesInRect(recording.get(), {{300, 30000}, {10, 10}});
    ASSERT_EQ(grey.clips.size(), 1u);
    EXPECT_FLOAT_EQ(grey.clips[0].origin.x, 256);
    EXPECT_FLOAT_EQ(grey.clips[0].origin.y, 29952);
    EXPECT_FLOAT_EQ(grey.clips[0].size.width, 256);

    grey.clips.clear();
    Ref<graphics::Context> bitmap = graphics::CreateBitmapContext(300, 200);
    pages->renderInContext(bitmap.get());
    EXPECT_EQ(grey.clips.size(), 2u) << "the tiles under a 300 by 200 picture";
}

// Rounded corners, a border and a mask: the corner shows what lies beneath, the border lies just
// inside the bounds over the sublayer, and the mask cuts the sublayer to the rounded bounds.
TEST(CALayer, RoundedCornersBordersAndTheMaskShape) {
    Ref<CALayer> card = CALayer::layer();
    card->frame = {{10, 10}, {40, 40}};
    card->backgroundColor = graphics::Color::whiteColor();
    card->cornerRadius = 10;
    card->borderWidth = 4;
    card->borderColor = graphics::Color::rgb(0, 0, 1);
    FillingDelegate red;
    red.colour = graphics::Color::rgb(1, 0, 0);
    Ref<CALayer> inner = CALayer::layer();
    inner->frame = {{20, 20}, {40, 40}};
    inner->delegate = &red;
    card->addSublayer(inner);
    struct Case {
        bool masks;
        uint32_t x, y;
        uint32_t rgb;
    };
    const Case cases[] = {
        {true, 11, 11, 0x000000},  // outside the rounded corner
        {true, 12, 30, 0x0000ff},  // the border
        {true, 25, 25, 0xffffff},  // the background
        {true, 40, 40, 0xff0000},  // the sublayer, inside
        {true, 48, 35, 0x0000ff},  // the border over the sublayer
        {true, 55, 55, 0x000000},  // the sublayer, masked away
        {false, 55, 55, 0xff0000},  // the sublayer, not masked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << (c.masks ? " masked" : ""));
        card->masksToBounds = c.masks;
        Ref<graphics::Context> bitmap = graphics::CreateBitmapContext(70, 70);
        bitmap->setFillColor(graphics::Color::blackColor());
        bitmap->fillRect({{0, 0}, {70, 70}});
        card->renderInContext(bitmap.get());
        uint8_t p[4];
        bitmap->makeImage()->pixelAt(c.x, c.y, p);
        EXPECT_EQ(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2], c.rgb);
    }
}

}  // namespace
}  // namespace tsr
