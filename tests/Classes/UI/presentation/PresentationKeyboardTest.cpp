// The presentation editor on a phone while the on-screen keyboard comes and goes: the toolbar
// rides on the keyboard's top edge and slides there and back, the keyboard button shows its
// pressed picture while the keyboard is up, and the scroll view leaves the keyboard's height free
// under the slide. On the way, the slide without a background of its own shows its master's on
// the screen. The deck is LibreOffice's (tests/fixtures/presentation/render/NOTE, whole.ppt).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Classes/UI/MenuToolbar.h"
#include "Classes/UI/ShapeTextView.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ViewFactories.h"
#include "Classes/UI/frames/ShapeFrameView.h"
#include "Classes/UI/frames/SingleSlideView.h"
#include "Classes/UI/presentation/PresentationViewController.h"
#include "Classes/UI/presentation/ScrollingSlideList.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "platform/graphics/DrawingImage.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/presentation/ShowEditorOnHost.h"

namespace tsr {
namespace {

// The first frame view under view whose shape holds text to edit.
ShapeFrameView* keyboardTestTextShape(UIView* view) {
    if (auto* shape = dynamic_cast<ShapeFrameView*>(view); shape && shape->SupportsEmbeddedText()) return shape;
    for (const Ref<UIView>& sub : view->subviews())
        if (ShapeFrameView* found = keyboardTestTextShape(sub.get())) return found;
    return nullptr;
}

// Whether the item shows the application's picture of that name.
bool keyboardTestItemShows(UIBarButtonItem* item, const char16_t* name) {
    auto* shown = item ? dynamic_cast<UIImage*>(item->image()) : nullptr;
    Ref<UIImage> expected = ApplicationBundleImageNamed(String::literal(name).get());
    if (!shown || !expected) return false;
    Ref<Data> a = shown->pngData(), b = expected->pngData();
    return a && b && a->length() == b->length() && std::equal(a->bytes(), a->bytes() + a->length(), b->bytes());
}

TEST(PresentationKeyboard, TheToolbarRidesOnTheKeyboardThereAndBack) {
    RegisterShapeTextView();
    Ref<ErrorOb> error = make<ErrorOb>();
    Ref<PresentationDocument> deck = PPTReaderWriter::PresentationFromPPTFile(
        String::fromUTF8(std::string(TSR_FIXTURES_DIR) + "/presentation/render/whole.ppt").get(), error.get(), nullptr);
    ASSERT_TRUE(deck);
    ASSERT_EQ(deck->GetSlideCount(), 4u);

    HeadlessHost host(HeadlessHost::kPhoneSize);
    testing::ShowEditorOpener opener;
    Ref<UINavigationController> navigation = make<UINavigationController>(make<UIViewController>());
    Ref<PresentationViewController> editor = make<PresentationViewController>();
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    item->setWorkbook(deck);
    testing::OpenPresentationEditorOnHost(host, navigation.get(), editor.get(), item, &opener);
    ASSERT_TRUE(IsIPhone());

    // The second slide, chosen on the strip, has no background of its own: the master's colour
    // (the slide-show format's form of its gradient) fills the slide on the screen.
    host.tap(testing::StripThumbnailCentre(editor->scrollingSlideList(), 1));
    host.advance(0.4);
    host.runUntilIdle();
    SingleSlideView* view = editor->singleSlideView();
    ASSERT_EQ(view->GetSlide(), deck->slideAtIndex(1));
    ASSERT_EQ(deck->slideAtIndex(1)->GetBackground()->GetFillType(), 0);
    const uint32_t master = deck->slideAtIndex(1)->masterSlide()->GetBackground()->GetColor();
    const Rect slide = view->convertRectToView(view->bounds(), nullptr);
    uint8_t pixel[4];
    host.image()->pixelAt(uint32_t(slide.origin.x + slide.size.width / 2),
                          uint32_t(slide.origin.y + slide.size.height * 0.8), pixel);
    EXPECT_NEAR(pixel[0], master >> 24, 2);
    EXPECT_NEAR(pixel[1], master >> 16 & 0xFF, 2);
    EXPECT_NEAR(pixel[2], master >> 8 & 0xFF, 2);

    // Before: the toolbar at the foot of the screen, the keyboard button unpressed.
    UIView* toolbar = editor->presentationToolbar();
    ASSERT_NE(toolbar, nullptr);
    UIScrollView* scroll = editor->scrollView();
    const Rect before = toolbar->frame();
    const double insetBefore = scroll->contentInset().bottom;
    EXPECT_EQ(before.origin.y, editor->availableScreenHeight());
    EXPECT_EQ(before.size.height, 44);
    EXPECT_TRUE(keyboardTestItemShows(editor->showKeyboardButtonItem(), u"keyboard.png"));

    // The keyboard button with the title selected: the keyboard comes up and the toolbar sets out
    // for its top edge.
    ShapeFrameView* title = keyboardTestTextShape(view);
    ASSERT_NE(title, nullptr);
    view->setActiveFrameView(title);
    editor->toggleKeyboard();
    ASSERT_TRUE(editor->keyboardVisible());
    const float keyboard = float(editor->keyboardHeight());
    EXPECT_EQ(keyboard, 216);  // the upright phone's keyboard, the slide at zoom 1
    EXPECT_EQ(toolbar->frame().origin.y, before.origin.y - keyboard);
    EXPECT_EQ(toolbar->frame().size, before.size);
    EXPECT_TRUE(keyboardTestItemShows(editor->showKeyboardButtonItem(), u"keyboard_pressed.png"));
    host.advance(0.1);
    const float during = toolbar->presentationFrame().origin.y;
    EXPECT_LT(during, before.origin.y - 1);
    EXPECT_GT(during, before.origin.y - keyboard + 1);
    host.advance(0.5);
    host.runUntilIdle();
    EXPECT_EQ(toolbar->presentationFrame().origin.y, before.origin.y - keyboard);
    EXPECT_EQ(scroll->contentInset().bottom, insetBefore + keyboard);

    // The button again: the keyboard goes, the toolbar slides back down.
    editor->toggleKeyboard();
    EXPECT_FALSE(editor->keyboardVisible());
    EXPECT_EQ(toolbar->frame(), before);
    EXPECT_TRUE(keyboardTestItemShows(editor->showKeyboardButtonItem(), u"keyboard.png"));
    host.advance(0.1);
    const float back = toolbar->presentationFrame().origin.y;
    EXPECT_GT(back, before.origin.y - keyboard + 1);
    EXPECT_LT(back, before.origin.y - 1);
    host.advance(0.5);
    host.runUntilIdle();
    EXPECT_EQ(toolbar->presentationFrame(), before);
    EXPECT_EQ(scroll->contentInset().bottom, insetBefore);
    EXPECT_EQ(view->combinedKeyboardAndToolbarHeight(), 44);
    editor->StopAutoSaveTimer();
}

}  // namespace
}  // namespace tsr
