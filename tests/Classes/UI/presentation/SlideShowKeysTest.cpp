// The slide show from a keyboard on the headless host: the arrows and the page keys step through
// the visible slides, other keys change nothing, Escape ends the show and the editor's bars come
// back, and once it has ended the keys no longer reach the show.
#include <gtest/gtest.h>

#include <string>

#include "Classes/UI/presentation/PresentationViewController.h"
#include "Classes/UI/presentation/ScrollingSlideList.h"
#include "tests/Classes/UI/presentation/ShowEditorOnHost.h"

using namespace tsr;

TEST(SlideShowKeys, ArrowsStepThroughTheVisibleSlidesAndEscapeEndsTheShow) {
    tsr::testing::ShowEditorOnHost h(5, {2});
    EXPECT_FALSE(h.host.key("Right")) << "no show yet: nobody takes the key";
    h.editor->playPressed();
    h.host.advance(1.5);
    ASSERT_TRUE(h.editor->isPlaying());
    ASSERT_EQ(h.current(), 0);
    struct Step {
        const char* key;
        bool taken;
        int32_t slide;  // shown after the key
    };
    for (const Step& step : {Step{"Right", true, 1}, Step{"Down", true, 3}, Step{"Left", true, 1},
                             Step{"PageDown", true, 3}, Step{"Up", true, 1}, Step{"PageUp", true, 0},
                             Step{"Left", true, 0}, Step{"a", false, 0}, Step{"Enter", true, 1}}) {
        SCOPED_TRACE(step.key);
        EXPECT_EQ(h.host.key(step.key), step.taken);
        EXPECT_EQ(h.current(), step.slide);
        EXPECT_EQ(h.shown(), h.deck->slideAtIndex(uint32_t(step.slide)));
        EXPECT_TRUE(h.editor->isPlaying());
    }
    EXPECT_TRUE(h.host.key("Escape"));
    EXPECT_FALSE(h.editor->isPlaying());
    EXPECT_FALSE(h.editor->singleSlideView()->playMode());
    EXPECT_TRUE(h.navigation->isNavigationBarHidden());
    h.host.advance(3);
    // On a tablet on its side the zoom back to 100 % is corrected as after a pinch, which brings
    // the bar (and its Close and Save) and the strip back.
    EXPECT_FALSE(h.navigation->isNavigationBarHidden());
    EXPECT_TRUE(h.editor->isScrollingSlideListVisible());
    // The editor shows the slide the show ended on; the keys are no longer the show's.
    EXPECT_EQ(h.shown(), h.deck->slideAtIndex(1));
    EXPECT_FALSE(h.host.key("Right"));
    EXPECT_EQ(h.current(), 1);
    EXPECT_FALSE(h.editor->IsDirty());
}
