// A deck saved by LibreOffice (tests/fixtures/presentation/show/NOTE: 8 slides, the first and
// third hidden) played on the headless host onto a second 1920 x 1080 window with a person's
// touches: the slides it steps through, the copy on the second window drawn like the slide itself,
// the laser dot at the same place of both slides, the end of the show, and a deck left unchanged:
// not marked changed, and once saved over its file, read by LibreOffice as the source was.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/UI/presentation/PresentationViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "platform/foundation/Data.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/presentation/ShowDeckFiles.h"
#include "tests/Classes/UI/presentation/ShowEditorOnHost.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/ImageSimilarity.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;

namespace {

// The slide drawn by a slide view of that size of its own: what the copy must look like.
Ref<graphics::Image> referenceSlideImage(PresentationDocument* deck, Slide* slide, Size size) {
    Ref<SingleSlideView> view = make<SingleSlideView>(Rect{{0, 0}, size});
    view->setSlideWidth(deck->slideWidth());
    view->setSlideHeight(deck->slideHeight());
    view->setPage(slide);
    view->layoutSubviews();
    return view->imageOfSlide();
}

UIActionSheet* findShowActionSheet(UIView* view) {
    if (auto* sheet = dynamic_cast<UIActionSheet*>(view)) return sheet->isVisible() ? sheet : nullptr;
    for (const Ref<UIView>& sub : view->subviews())
        if (UIActionSheet* found = findShowActionSheet(sub.get())) return found;
    return nullptr;
}

double showSimilarity(const graphics::Image& a, const graphics::Image& b) {
    if (a.width() != b.width() || a.height() != b.height()) return 0;
    return tsr::testing::StructuralSimilarity(tsr::testing::GreyOfImage(a), tsr::testing::GreyOfImage(b), a.width(),
                                              a.height());
}

// The show played through on the editor of a deck file: every check of the run, then the deck
// saved over its file.
void playShowThroughAndSave(const std::string& path) {
    tsr::testing::ShowEditorOfFile h(path);
    HeadlessHost& host = h.host;
    Ref<PresentationViewController> editor = h.editor;
    PresentationDocument* deck = h.deck();
    ASSERT_TRUE(deck);
    ASSERT_EQ(deck->GetSlideCount(), 8u);
    EXPECT_TRUE(deck->slideAtIndex(0)->GetHidden());
    EXPECT_FALSE(deck->slideAtIndex(1)->GetHidden());
    EXPECT_TRUE(deck->slideAtIndex(2)->GetHidden());
    EXPECT_FALSE(editor->IsDirty());

    Ref<UIScreen> second = UIScreen::connectScreen({1920, 1080}, 1);
    Ref<UIWindow> external = make<UIWindow>(RectMake(0, 0, 1920, 1080));
    PresentationViewController::setExternalWindowSource([&external] { return external.get(); });
    editor->playPressed();
    host.runUntilIdle();
    // Two screens: the prompt, answered by a tap on its second button.
    UIActionSheet* sheet = findShowActionSheet(host.window());
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->numberOfButtons(), 2);
    EXPECT_EQ(sheet->buttonTitleAtIndex(0)->toUTF8(), "Main screen");
    EXPECT_EQ(sheet->buttonTitleAtIndex(1)->toUTF8(), "External screen");
    UIButton* external2 = sheet->buttons()[1].get();
    const Rect bb = external2->bounds();
    host.tap(external2->convertPointToView({bb.size.width / 2, bb.size.height / 2}, nullptr));
    // The bars fade for a second, then the slide zooms to fit for another: a finger landing on
    // the scroll view while it zooms would only stop it.
    host.advance(2.5);
    host.runUntilIdle();
    ASSERT_TRUE(editor->isPlaying());
    EXPECT_FALSE(editor->IsDirty());

    SingleSlideView* device = editor->singleSlideView();
    auto centre = [&] {
        const Rect b = device->bounds();
        return device->convertPointToView({b.size.width / 2, b.size.height / 2}, nullptr);
    };
    std::vector<int32_t> sequence{editor->scrollingSlideList()->selectedSlideIndex()};
    auto tapAt = [&](Point at) {
        host.touchDown(2, at);
        host.advance(0.02);
        host.touchUp(2, at);
    };
    // Each step's copy on the second window against the slide drawn at that size.
    auto checkCopy = [&](int32_t index) {
        SingleSlideView* copy = editor->externalScreenView();
        ASSERT_NE(copy, nullptr);
        EXPECT_NEAR(copy->frame().size.height, 1080, 1e-3);
        copy->layoutSubviews();
        Ref<graphics::Image> shown = copy->imageOfSlide();
        Ref<graphics::Image> expected =
            referenceSlideImage(deck, deck->slideAtIndex(uint32_t(index)), copy->frame().size);
        ASSERT_TRUE(shown && expected);
        EXPECT_GE(showSimilarity(*shown, *expected), 0.98) << "slide " << index;
        Ref<graphics::Image> other =
            referenceSlideImage(deck, deck->slideAtIndex(uint32_t(index == 7 ? 6 : 7)), copy->frame().size);
        EXPECT_LT(showSimilarity(*shown, *other), 0.98) << "slide " << index << " is told apart";
    };
    // The first slide shown on the second window is the deck's first, then it follows the device.
    tapAt(centre());
    host.advance(0.5);
    sequence.push_back(editor->scrollingSlideList()->selectedSlideIndex());
    checkCopy(sequence.back());
    const Point c = centre();
    host.drag({c.x + 150, c.y}, {c.x - 150, c.y}, 6, 0.2);
    host.advance(0.5);
    sequence.push_back(editor->scrollingSlideList()->selectedSlideIndex());
    checkCopy(sequence.back());
    host.drag({c.x - 150, c.y}, {c.x + 150, c.y}, 6, 0.2);
    host.advance(0.5);
    sequence.push_back(editor->scrollingSlideList()->selectedSlideIndex());
    checkCopy(sequence.back());
    EXPECT_EQ(sequence, (std::vector<int32_t>{1, 3, 4, 3}));

    // The dot, held 0.6 s, at the same place of both slides.
    host.touchDown(1, c);
    host.advance(0.65);
    UIView* dot = device->laserDotView();
    // Lifting the finger advances, which replaces the copy: it is held here.
    Ref<SingleSlideView> copy(editor->externalScreenView());
    ASSERT_NE(dot, nullptr);
    ASSERT_NE(copy, nullptr);
    UIView* copyDot = copy->laserDotView();
    ASSERT_NE(copyDot, nullptr);
    const Rect d = dot->frame(), e = copyDot->frame();
    EXPECT_NEAR(d.origin.x / device->frame().size.width, e.origin.x / copy->frame().size.width, 1e-4);
    EXPECT_NEAR(d.origin.y / device->frame().size.height, e.origin.y / copy->frame().size.height, 1e-4);
    EXPECT_DOUBLE_EQ(e.size.width, 20);
    host.touchUp(1, c);
    EXPECT_EQ(copy->laserDotView(), nullptr);
    EXPECT_EQ(editor->scrollingSlideList()->selectedSlideIndex(), 4);
    host.advance(1);

    // A double tap: its first tap advances, then the show ends a tenth of a second later.
    tapAt(c);
    host.advance(0.1);
    tapAt(c);
    EXPECT_EQ(editor->scrollingSlideList()->selectedSlideIndex(), 5);
    EXPECT_TRUE(editor->isPlaying());
    host.advance(0.3);
    EXPECT_FALSE(editor->isPlaying());
    EXPECT_EQ(editor->externalScreenView(), nullptr);
    EXPECT_TRUE(external->subviews().empty());
    host.advance(2);
    EXPECT_FALSE(editor->IsDirty());
    UIScreen::disconnectScreen(second.get());

    // Saved as it stands: the file is written again even though nothing changed.
    const auto before = std::filesystem::last_write_time(path);
    std::filesystem::last_write_time(path, before - std::chrono::hours(1));
    EXPECT_TRUE(editor->save());
    EXPECT_GT(std::filesystem::last_write_time(path), before - std::chrono::hours(1));
    EXPECT_FALSE(editor->IsDirty());
}

// The window's picture as the host draws it.
std::string showWindowPicture(HeadlessHost& host) {
    Ref<Data> png = host.pngData();
    return png ? std::string(reinterpret_cast<const char*>(png->bytes()), png->length()) : std::string();
}

// The slide's shadow is left out while the show runs, where it changes no pixel (the slide on
// black, clipped to its bounds), and given back when the show ends.
TEST(SlideShowDeck, TheSlidesShadowIsLeftOutWhileTheShowRuns) {
    tsr::testing::ShowEditorOnHost h(3, {});
    SingleSlideView* device = h.editor->singleSlideView();
    const float own = make<SingleSlideView>(Rect{{0, 0}, {100, 75}})->layer()->shadowOpacity;
    ASSERT_GT(own, 0);
    EXPECT_FLOAT_EQ(device->layer()->shadowOpacity, own);
    // The whole window drawn again with the slide's shadow as it is then.
    auto drawnWithShadow = [&](float opacity) {
        device->layer()->shadowOpacity = opacity;
        h.host.composeAll();
        return showWindowPicture(h.host);
    };
    h.editor->playPressed();
    h.host.advance(2.5);
    h.host.runUntilIdle();
    ASSERT_TRUE(h.editor->isPlaying());
    EXPECT_FLOAT_EQ(device->layer()->shadowOpacity, 0);
    const std::string without = drawnWithShadow(0);
    // The same turn drawn with the shadow: not a pixel differs.
    const std::string with = drawnWithShadow(own);
    ASSERT_FALSE(without.empty());
    EXPECT_TRUE(without == with) << "the shadow changes the show's picture";
    device->layer()->shadowOpacity = 0;
    h.editor->exitPlayMode();
    h.host.advance(2);
    h.host.runUntilIdle();
    EXPECT_FALSE(h.editor->isPlaying());
    EXPECT_FLOAT_EQ(device->layer()->shadowOpacity, own);
}

TEST(SlideShowDeck, PlayedOnASecondScreenWithTouchesThenSavedAsItWas) {
    tsr::testing::TemporaryFolder folder;
    const std::string arguments =
        tsr::testing::EditShowDeckCopies(folder, [](const std::string& path, size_t) { playShowThroughAndSave(path); });
    if (HasFatalFailure()) return;
    // One LibreOffice start reads the four decks: each saved deck's masters' fills, slides, hidden
    // flags, slide fills and shapes with their places are the source's, line for line.
    const tsr::testing::ToolRun run = tsr::testing::RunPythonChecker(
        std::string(TSR_FIXTURES_DIR) + "/presentation/show/check_dressed_decks.py --whole" + arguments);
    if (run.status == tsr::testing::kToolMissing) GTEST_SKIP() << run.output;
    ASSERT_EQ(run.status, 0) << run.output;
    for (const std::string kind : {"pptx", "ppt"}) {
        SCOPED_TRACE(kind);
        const std::vector<std::string> source = tsr::testing::ShowDeckListing(run.output, "source-" + kind);
        EXPECT_GE(source.size(), 17u) << run.output;
        EXPECT_EQ(tsr::testing::ShowDeckListing(run.output, kind), source) << run.output;
    }
}

}  // namespace
