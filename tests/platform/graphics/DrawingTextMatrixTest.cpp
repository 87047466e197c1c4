// The text matrix: glyph runs are placed through it before the CTM, and saving or restoring the
// state leaves it as it is, as on the platform.
#include <gtest/gtest.h>

#include <limits>

#include "platform/graphics/RecordingContext.h"
#include "platform/text/TextFont.h"

namespace tsr::graphics {
namespace {

TEST(DrawingTextMatrix, GlyphsGoThroughTheTextMatrixThenTheTransform) {
    Ref<text::TextFont> font = text::TextFont::fontWithName(u"ArialMT", 10);
    ASSERT_TRUE(font && font->face());
    GlyphRun run;
    run.face = font->face();
    run.pointSize = 10;
    run.glyphs = {36};
    run.positions = {{0, 0}};
    run.text = u"A";
    Ref<Context> context = CreateRecordingContext(100);
    context->setTextMatrix({2, 0, 0, 2, 0, 0});
    context->setTextPosition(5, 7);
    context->saveGState();
    context->setTextMatrix({1, 0, 0, 1, std::numeric_limits<double>::infinity(), 0});  // ignored
    context->restoreGState();
    EXPECT_EQ(context->getTextMatrix(), (Transform{2, 0, 0, 2, 5, 7})) << "not part of the saved state";
    context->showGlyphRun(run);
    context->setTextMatrix({1, 0, 0, 0, 0, 0});
    context->showGlyphRun(run);  // a singular text matrix leaves nothing to draw
    const auto& ops = RecordingOf(context.get())->operations;
    std::vector<const RecordedOperation*> glyphs;
    for (const RecordedOperation& op : ops)
        if (op.kind == RecordedOperation::Kind::Glyphs) glyphs.push_back(&op);
    ASSERT_EQ(glyphs.size(), 1u);
    // Text space (2, 0, 0, 2, 5, 7), then the flipped context's (1, 0, 0, -1, 0, 100).
    EXPECT_EQ(glyphs[0]->ctm, (Transform{2, 0, 0, -2, 5, 93}));
}

}  // namespace
}  // namespace tsr::graphics
