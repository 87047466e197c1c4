// Where a finger on the presentation editor's slide lands: past the slide's edge only a shape
// reaching off the slide takes it, the rest belongs to what lies under the slide; and while an
// action sheet stands, a tap on the slide goes to the sheet's dimming layer, which cancels it.
#include <gtest/gtest.h>

#include "Classes/UI/ShapeTextView.h"
#include "Classes/UI/frames/ShapeFrameView.h"
#include "Classes/UI/frames/SingleSlideView.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "platform/ui/UIAlertView.h"
#include "tests/Classes/UI/presentation/ShowEditorOnHost.h"

namespace tsr {
namespace {

bool isWithin(UIView* view, const UIView* ancestor) {
    for (UIView* v = view; v; v = v->superview())
        if (v == ancestor) return true;
    return false;
}

UIActionSheet* visibleSheet(UIWindow* window) {
    for (const Ref<UIView>& sub : window->subviews())
        if (auto* sheet = dynamic_cast<UIActionSheet*>(sub.get()); sheet && sheet->isVisible()) return sheet;
    return nullptr;
}

TEST(SlideTouches, ASlideTakesTouchesOnItselfAndOnShapesPastItsEdgeOnly) {
    RegisterShapeTextView();
    Ref<PresentationDocument> deck = testing::ShowEditorOnHost::blankDeck(1, {});
    const double w = deck->m_slideWidth;
    // Two inches wide, half of it past the slide's right edge.
    ASSERT_NE(deck->slideAtIndex(0)->addRectangleAtX(w - 1, 2, w + 1, 3), nullptr);
    testing::ShowEditorOnHost h(deck);
    SingleSlideView* slide = h.editor->singleSlideView();
    ShapeFrameView* shape = nullptr;
    for (const Ref<UIView>& sub : slide->subviews())
        if (auto* found = dynamic_cast<ShapeFrameView*>(sub.get())) shape = found;
    ASSERT_NE(shape, nullptr);
    const Rect edge = slide->convertRectToView(slide->bounds(), nullptr);
    const Rect box = shape->convertRectToView(shape->bounds(), nullptr);
    const double right = edge.origin.x + edge.size.width;
    ASSERT_LT(right + 8, h.host.window()->bounds().size.width) << "the slide leaves a margin on its right";
    const Point pastEdgeOnShape{right + 6, box.origin.y + box.size.height / 2};
    const Point pastEdgeBeside{right + 6, box.origin.y - 40};
    const Point onSlideBeside{edge.origin.x + 40, edge.origin.y + 40};

    // clang-format off
    const struct { Point at; const UIView* within; bool inside; const char* what; } hits[] = {
        {pastEdgeOnShape, shape, true,  "the shape's part past the edge"},
        {pastEdgeBeside,  slide, false, "the margin beside the slide"},
        {onSlideBeside,   slide, true,  "the slide's empty face"},
    };
    // clang-format on
    for (const auto& hit : hits)
        EXPECT_EQ(isWithin(h.host.window()->hitTest(hit.at, nullptr), hit.within), hit.inside) << hit.what;

    // A tap on the shape's part past the edge selects it; one on the slide's face lets it go.
    h.host.tap(pastEdgeOnShape);
    h.host.advance(0.4);
    EXPECT_EQ(slide->activeFrameView(), shape);
    h.host.advance(1);
    h.host.tap(onSlideBeside);
    h.host.advance(0.4);
    EXPECT_EQ(slide->activeFrameView(), nullptr);

    // The close prompt stands: a tap on the shape cancels the prompt and selects nothing.
    h.deck->SetDirty();
    h.editor->closeDocument();
    h.host.runUntilIdle();
    ASSERT_NE(visibleSheet(h.host.window()), nullptr);
    h.host.advance(1);
    h.host.tap({box.origin.x + 10, box.origin.y + box.size.height / 2});
    h.host.advance(0.4);
    EXPECT_EQ(visibleSheet(h.host.window()), nullptr);
    EXPECT_EQ(slide->activeFrameView(), nullptr);
    EXPECT_EQ(h.opener.closed, 0);
}

}  // namespace
}  // namespace tsr
