// The loupe's geometry: its two sizes whatever frame it is made with, where it centres itself,
// the rectangular loupe's magnification by line height, and what it draws without a source.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Classes/UI/NewMagnifierView.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/RecordingContext.h"

namespace tsr {
namespace {

TEST(NewMagnifierView, TheRoundLoupeIs100AndTheRectangularOne140By60) {
    Ref<NewMagnifierView> loupe = NewMagnifierView::initWithFrame(RectMake(5, 5, 300, 20));
    EXPECT_EQ(loupe->frame().size.width, 100);
    EXPECT_EQ(loupe->frame().size.height, 100);
    EXPECT_FALSE(loupe->selectionStyle());
    EXPECT_EQ(loupe->backgroundLoopColor(), 0xFFFFFFFFu);
    loupe->setSelectionStyle(true);
    EXPECT_EQ(loupe->bounds().size.width, 140);
    EXPECT_EQ(loupe->bounds().size.height, 60);
    loupe->setSelectionStyle(false);
    EXPECT_EQ(loupe->bounds().size.width, 100);
    EXPECT_EQ(loupe->bounds().size.height, 100);
}

TEST(NewMagnifierView, ItCentresOnTheTouchPointLessTheOffsetsOfThatMoment) {
    Ref<NewMagnifierView> loupe = make<NewMagnifierView>();
    loupe->setXOffset(0);
    loupe->setYOffset(80);
    loupe->setTouchPoint({200, 300});
    EXPECT_EQ(loupe->center().x, 200);
    EXPECT_EQ(loupe->center().y, 220);
    // Offsets changed afterwards move nothing until the point is set again.
    loupe->setYOffset(0);
    EXPECT_EQ(loupe->center().y, 220);
}

TEST(NewMagnifierView, TheRectangularZoomMakesTheLine24PointsHigh) {
    struct Case {
        float lineHeight;
        double zoom;
    } cases[] = {
        {20, 1.2},
        {10, 2.4},
        {0, 1.2},
        {-3, 1.2},
        {std::numeric_limits<float>::infinity(), 1.2},
        {std::numeric_limits<float>::quiet_NaN(), 1.2},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(NewMagnifierView::rectangularZoom(c.lineHeight), c.zoom) << c.lineHeight;
}

TEST(NewMagnifierView, WithoutASourceOnlyTheBackgroundAndTheFrameAreDrawn) {
    for (bool rectangular : {false, true}) {
        Ref<NewMagnifierView> loupe = make<NewMagnifierView>();
        loupe->setSelectionStyle(rectangular);
        loupe->setLineHeight(std::numeric_limits<float>::quiet_NaN());
        Ref<graphics::Context> context = graphics::CreateRecordingContext(200);
        loupe->drawRect(loupe->bounds(), context.get());
        const auto& ops = graphics::RecordingOf(context.get())->operations;
        bool image = false, stroke = false;
        for (const auto& op : ops) {
            image = image || op.kind == graphics::RecordedOperation::Kind::Image;
            stroke = stroke || op.kind == graphics::RecordedOperation::Kind::Stroke;
            EXPECT_NE(op.kind, graphics::RecordedOperation::Kind::Glyphs);
        }
        EXPECT_TRUE(image) << "the background picture";
        EXPECT_TRUE(stroke) << "the frame";
    }
}

}  // namespace
}  // namespace tsr
