// The presentation editor's show and slide contents on the headless host: the play list over
// hidden slides, the screen prompt and the copy on a second window, the background chooser's
// answers per fill kind, inserted pictures scaled to 500 points, the style panel's answers, and
// the rulers' edge and centre lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/UI/Choosers/BackgroundImageOrColorViewController.h"
#include "Classes/UI/frames/ShapeFrameView.h"
#include "Classes/UI/presentation/PresentationViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/presentation/ShowEditorOnHost.h"
#include "tests/support/WindowDrawnInPart.h"

using namespace tsr;

namespace {

using tsr::testing::ShowEditorOnHost;

// The picture makes a full round trip: an RGB buffer with its third channel at 200 is encoded as
// PNG and decoded again by UIImage, so the callers hand over an image that came from real file
// data.
Ref<UIImage> solidPhoto(uint32_t w, uint32_t h) {
    // Widening w first makes the whole product size_t arithmetic; 2000 x 1000 needs 6,000,000
    // bytes, three per pixel.
    std::vector<uint8_t> pixels(size_t(w) * h * 3, 0);
    for (size_t i = 0; i < pixels.size(); i += 3) pixels[i + 2] = 200;
    Ref<Data> png = picture::EncodePictureAsPNG(make<Picture>(w, h, PixelLayout::RGB, pixels).get());
    return UIImage::imageWithData(png.get());
}

TEST(SlideShow, ThePlayListSkipsHiddenSlides) {
    // One deck and the answers expected of it. The next index equals the slide count when no
    // visible slide follows. The previous index is -1 from slide 0, and 0 from a later slide with
    // no visible one before it, even if slide 0 is hidden.
    struct Row {
        int32_t slides;
        std::vector<int32_t> hidden;
        int32_t first;
        std::vector<int32_t> next;  // from 0, 1, ...
        std::vector<int32_t> previous;  // from 0, 1, ...
    };
    // In the first row slides 1 and 3 are visible: from 1 the next is 3, from 3 it is 4, the
    // count, and going back from 3 skips 2 and gives 1. With all three slides hidden the first to
    // play is the last slide, 2.
    const Row rows[] = {
        {4, {0, 2}, 1, {1, 3, 3, 4}, {-1, 0, 1, 1}},
        {4, {}, 0, {1, 2, 3, 4}, {-1, 0, 1, 2}},
        {3, {0, 1, 2}, 2, {3, 3, 3}, {-1, 0, 0}},
        {1, {}, 0, {1}, {-1}},
    };
    for (const Row& row : rows) {
        // The trace number packs both sizes, so 402 is the deck of four slides with two hidden.
        SCOPED_TRACE(row.slides * 100 + int32_t(row.hidden.size()));
        ShowEditorOnHost h(row.slides, row.hidden);
        EXPECT_EQ(h.editor->indexOfFirstSlideToPlay(), row.first);
        for (int32_t i = 0; i < row.slides; ++i) {
            EXPECT_EQ(h.editor->indexOfNextSlideToPlayFrom(i), row.next[size_t(i)]) << i;
            EXPECT_EQ(h.editor->indexOfPreviousSlideToPlayFrom(i), row.previous[size_t(i)]) << i;
        }
    }
}

TEST(SlideShow, PlayingStepsThroughTheVisibleSlidesAndEndsAfterTheLast) {
    ShowEditorOnHost h(4, {0, 2});
    // One screen: no prompt, the show starts at once on the first visible slide.
    h.editor->playPressed();
    h.host.advance(1.5);
    EXPECT_TRUE(h.editor->isPlaying());
    EXPECT_TRUE(h.editor->prefersStatusBarHidden());
    EXPECT_EQ(h.current(), 1);
    EXPECT_EQ(h.shown(), h.deck->slideAtIndex(1));
    EXPECT_TRUE(h.editor->singleSlideView()->playMode());
    EXPECT_TRUE(h.editor->zoomingDisabled());
    EXPECT_EQ(h.editor->viewForZoomingInScrollView(h.editor->scrollView()), nullptr);
    // The previous index from slide 1 is 0, which is hidden, as the first row of the play list
    // test shows. The show has to stay on 1 and not step onto the hidden slide.
    h.editor->showPreviousSlideInPlayList();
    EXPECT_EQ(h.current(), 1);
    h.editor->showNextSlideInPlayList();
    EXPECT_EQ(h.current(), 3);
    EXPECT_EQ(h.shown(), h.deck->slideAtIndex(3));
    // From slide 3 the next index is 4, the slide count, and that ends the show. The playing flags
    // drop at once, while zooming is checked only after two more seconds of host time.
    h.editor->showNextSlideInPlayList();
    EXPECT_FALSE(h.editor->isPlaying());
    EXPECT_FALSE(h.editor->singleSlideView()->playMode());
    h.host.advance(2);
    EXPECT_FALSE(h.editor->zoomingDisabled());
    // The editor shows the last slide played; the show changed nothing in the deck.
    EXPECT_EQ(h.shown(), h.deck->slideAtIndex(3));
    EXPECT_FALSE(h.editor->IsDirty());
}

// With a second screen connected, Play waits for an answer to the screen prompt. The test then
// answers through the delegate method with a sheet of its own, which the editor can recognise by
// its tag.
TEST(SlideShow, ASecondScreenIsOfferedAndShowsACopyAtItsHeight) {
    ShowEditorOnHost h(3, {});
    // The screen is registered through a static call and not through the editor, so the reference
    // is kept to disconnect it at the end; otherwise it could still count as a second screen for a
    // later test.
    Ref<UIScreen> second = UIScreen::connectScreen({1920, 1080}, 1);
    Ref<UIWindow> external = make<UIWindow>(RectMake(0, 0, 1920, 1080));
    PresentationViewController::setExternalWindowSource([&external] { return external.get(); });
    h.editor->playPressed();
    h.host.runUntilIdle();
    EXPECT_FALSE(h.editor->isPlaying());
    Ref<UIActionSheet> sheet = make<UIActionSheet>(nullptr, nullptr, nullptr, nullptr, nullptr);
    sheet->setTag(PresentationViewController::kChooseScreenActionSheetTag);
    // Dismissed otherwise: nothing.
    h.editor->actionSheet(sheet.get(), 5);
    EXPECT_FALSE(h.editor->isPlaying());
    h.editor->actionSheet(sheet.get(), 1);
    h.host.advance(1.5);
    ASSERT_TRUE(h.editor->isPlaying());
    SingleSlideView* copy = h.editor->externalScreenView();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->superview(), external.get());
    EXPECT_EQ(copy->tag(), PresentationViewController::kExternalScreenViewTag);
    EXPECT_EQ(copy->viewDelegate(), nullptr);
    const Rect main = h.editor->singleSlideView()->frame();
    // The copy fills the window's height of 1080 and keeps the main view's proportions, centred
    // across. A 4:3 main view would give a width of 1440 and a left edge at (1920 - 1440) / 2 =
    // 240.
    const double w = 1080 * main.size.width / main.size.height;
    EXPECT_NEAR(copy->frame().size.height, 1080, 1e-3);
    EXPECT_NEAR(copy->frame().size.width, w, 1e-3);
    EXPECT_NEAR(copy->frame().origin.x, (1920 - w) / 2, 1e-3);
    // A copy of the slide, not the deck's own.
    ASSERT_NE(copy->GetSlide(), nullptr);
    EXPECT_NE(copy->GetSlide(), h.deck->slideAtIndex(0));
    // Held, so that the next copy cannot be given the freed one's address.
    const Ref<SingleSlideView> heldCopy(copy);
    // A step replaces the copy with a new view instead of changing the slide in the old one. The
    // single subview afterwards proves that the old copy was taken out of the window.
    h.editor->showNextSlideInPlayList();
    ASSERT_NE(h.editor->externalScreenView(), nullptr);
    EXPECT_NE(h.editor->externalScreenView(), copy);
    EXPECT_EQ(external->subviews().size(), 1u);
    // Ending the show has to clear the other screen as well: the copy is dropped, the window is
    // left empty and the window itself is hidden.
    h.editor->exitPlayMode();
    EXPECT_EQ(h.editor->externalScreenView(), nullptr);
    EXPECT_TRUE(external->subviews().empty());
    EXPECT_TRUE(external->isHidden());
    UIScreen::disconnectScreen(second.get());
}

TEST(SlideShow, TheSecondScreenGoingAwayLeavesTheShowOnTheDevice) {
    ShowEditorOnHost h(3, {});
    Ref<UIScreen> second = UIScreen::connectScreen({1920, 1080}, 1);
    Ref<UIWindow> external = make<UIWindow>(RectMake(0, 0, 1920, 1080));
    bool connected = true;
    // The source is asked through the flag, so the test can make the external window unavailable
    // while its own reference keeps the window alive for the checks.
    PresentationViewController::setExternalWindowSource([&] { return connected ? external.get() : nullptr; });
    Ref<UIActionSheet> sheet = make<UIActionSheet>(nullptr, nullptr, nullptr, nullptr, nullptr);
    sheet->setTag(PresentationViewController::kChooseScreenActionSheetTag);
    h.editor->actionSheet(sheet.get(), 1);
    h.host.advance(1.5);
    ASSERT_NE(h.editor->externalScreenView(), nullptr);
    // The dot is put on the device's own slide view, so its absence later shows that losing the
    // screen clears it there too, not just on the copy.
    h.editor->singleSlideView()->showLaserDotAtRelativePoint({0.5, 0.5});
    // The flag changes before the screen is disconnected, so an editor that asks for the window
    // while handling the disconnection already gets null. The checks follow with no time advanced,
    // so the clean-up has to happen within the call.
    connected = false;
    UIScreen::disconnectScreen(second.get());
    EXPECT_EQ(h.editor->externalScreenView(), nullptr);
    EXPECT_TRUE(external->subviews().empty());
    EXPECT_EQ(h.editor->singleSlideView()->laserDotView(), nullptr);
    EXPECT_TRUE(h.editor->isPlaying());
    // A step normally builds a fresh copy; with no window to put it on, the show must still move
    // to slide 1 and leave the copy null.
    h.editor->showNextSlideInPlayList();
    EXPECT_EQ(h.current(), 1);
    EXPECT_EQ(h.editor->externalScreenView(), nullptr);
}

TEST(SlideShow, TheBackgroundChooserSetsNoneAColourOrAPicture) {
    ShowEditorOnHost h(2, {});
    SlideBase* slide = h.deck->slideAtIndex(0);
    BackgroundImageOrColorViewController chooser;
    chooser.setDelegate(h.editor.get());
    // The colour page's picks, through the fill chooser as a tap would make them.
    struct Row {
        // The low byte decides the fill: zero, as in 0xFFFFFF00, means no fill, while FF gives a
        // solid one. The empty pick stands between two solid ones, so the change is tried in both
        // directions.
        uint32_t pick;
        int32_t fillType;
    };
    for (const Row& row :
         {Row{0xFF0000FF, kTessaryFillSolid}, Row{0xFFFFFF00, kTessaryFillNone}, Row{0x00FF00FF, kTessaryFillSolid}}) {
        SCOPED_TRACE(row.pick);
        // Marking the document clean in each round makes every pick prove that it sets the dirty
        // flag itself; otherwise the first pick would cover for the later ones.
        h.editor->markClean();
        h.host.image();
        chooser.fillChooserView()->colorWasChosen(row.pick);
        ASSERT_NE(slide->GetBackground(), nullptr);
        EXPECT_EQ(slide->GetBackground()->GetFillType(), row.fillType);
        // OR-ing in 0xFF leaves the stored low byte out of the comparison, so just the three
        // colour bytes count. The solid picks both end in FF, so they can be compared unchanged.
        if (row.fillType == kTessaryFillSolid) EXPECT_EQ(slide->GetBackground()->GetColor_() | 0xFF, row.pick);
        EXPECT_TRUE(h.editor->IsDirty()) << "fill type " << row.fillType;
        // The slide drawn again with its new background, not only the model changed.
        h.host.runUntilIdle();
        EXPECT_TRUE(tsr::testing::WindowDrawnInPartEqualsWhole(h.host));
    }
    // A 2,000-pixel photo becomes a 500-point-wide PNG fill.
    h.host.image();
    // Scaling to 500 wide is a factor of 0.25 here, so the height of 1000 becomes 250.
    h.editor->imageAddedFromBackgroundChooser(solidPhoto(2000, 1000).get());
    h.host.runUntilIdle();
    EXPECT_TRUE(tsr::testing::WindowDrawnInPartEqualsWhole(h.host));
    ImageAttributes1* picture = slide->GetBackground()->GetImage();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(slide->GetBackground()->GetFillType(), kTessaryFillPicture);
    EXPECT_EQ(picture->m_type, ImageAttributes1::PNG);
    EXPECT_EQ(picture->m_uiOriginalWidth, 500);
    EXPECT_EQ(picture->m_uiOriginalHeight, 250);
    // The recorded sizes could be right while the stored bytes still held the large photo, so the
    // data itself is decoded and measured.
    Ref<Picture> decoded = picture::DecodePicture(picture->m_pData_->bytes(), picture->m_pData_->length());
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->pixelWidth(), 500u);
}

TEST(SlideShow, CameraPicturesAreIgnoredByTheBackgroundChooser) {
    // A stand-alone delegate that counts pictures, so the chooser's filtering is tested without an
    // editor.
    struct Answers : BackgroundImageOrColorViewControllerDelegate {
        int pictures = 0;
        void imageAddedFromBackgroundChooser(UIImage*) override { ++pictures; }
        void colorChosenFromBackgroundChooser(uint32_t) override {}
    } answers;
    BackgroundImageOrColorViewController chooser;
    chooser.setDelegate(&answers);
    Ref<UIImage> photo = solidPhoto(8, 8);
    for (auto source : {UIImagePickerController::SourceType::PhotoLibrary, UIImagePickerController::SourceType::Camera,
                        UIImagePickerController::SourceType::SavedPhotosAlbum}) {
        // The source type is set on the chooser's own picker before the answer is delivered, since
        // that picker is what the callback receives. Of the three answers the camera's is dropped,
        // which leaves two.
        chooser.imagePickerController()->setSourceType(source);
        chooser.imagePickerController(chooser.imagePickerController(), photo.get());
    }
    EXPECT_EQ(answers.pictures, 2);
}

TEST(SlideShow, InsertedObjectsAreSizedAndThePanelsChangesApply) {
    ShowEditorOnHost h(1, {});
    SlideBase* slide = h.deck->slideAtIndex(0);
    h.editor->imageAdded(solidPhoto(2000, 1000).get());
    ASSERT_EQ(slide->GetObjectCount(), 1u);
    EXPECT_EQ(h.editor->lastNewQuilletObjectPageIndexChosen(), 0u);
    BaseOfficeDocumentFrameView* active = h.editor->singleSlideView()->activeFrameView();
    ASSERT_NE(active, nullptr);
    auto* object = dynamic_cast<TessaryGraphicObjectBase*>(active->GetQuilletObjectBase());
    ASSERT_NE(object, nullptr);
    // 500 points of picture on a slide view narrower than 1,000 points: half the view wide.
    const double viewWidthInches = h.editor->singleSlideView()->slideWidth();
    const double pictureInches = object->GetEnd()->GetX() - object->GetPosition()->GetX();
    const double viewPoints = h.editor->singleSlideView()->frame().size.width;
    // The expected width is capped at half the view. With a scale factor of 1 and a view 800
    // points wide, 500 exceeds 400, so the picture gets half the slide's width; on a view of 1,200
    // points it would keep its 500, converted to slide units. Working out both cases keeps the
    // check valid for other view sizes.
    const double expected = 500 * h.editor->singleSlideView()->getScaleFactor() > viewPoints / 2
                                ? viewWidthInches / 2
                                : h.editor->singleSlideView()->LogicalUnitFromUnit(
                                      float(500 * h.editor->singleSlideView()->getScaleFactor()));
    EXPECT_NEAR(pictureInches, expected, 1e-3);
    EXPECT_TRUE(h.editor->IsDirty());

    Ref<QuilletRectangle> star = make<QuilletRectangle>(nullptr);
    h.editor->shapeChosen(star.get());
    EXPECT_EQ(h.editor->lastNewQuilletObjectPageIndexChosen(), 1u);
    ASSERT_EQ(slide->GetObjectCount(), 2u);
    auto* shape = dynamic_cast<ShapeFrameView*>(h.editor->singleSlideView()->activeFrameView());
    ASSERT_NE(shape, nullptr);
    // Despite the method's name the value arrives as opacity: 0.4 is stored as 0.4, not as 0.6.
    // The tolerance absorbs the float to double difference.
    h.editor->TransparencyChanged(0.4f, shape);
    auto* shapeObject = dynamic_cast<TessaryGraphicObjectBase*>(shape->GetQuilletObjectBase());
    ASSERT_NE(shapeObject, nullptr);
    ASSERT_NE(shapeObject->GetFillStyle(), nullptr);
    EXPECT_NEAR(shapeObject->GetFillStyle()->GetOpacity(), 0.4, 1e-6);
    h.editor->markClean();
    h.host.runUntilIdle();
    // The strip's scaled thumbnail rounds a level or two apart where it is drawn in part (seen on
    // a row of its lower edge), so two levels are allowed.
    constexpr uint8_t kThumbnailRounding = 2;
    EXPECT_TRUE(tsr::testing::WindowDrawnInPartEqualsWhole(h.host, kThumbnailRounding));
    // The shape was added after the picture and so sits at index 1; order 0 moves it to the front
    // of the slide's object list. The document was marked clean above, so the dirty flag must come
    // from this call.
    h.editor->SetZOrder(0, shape);
    EXPECT_TRUE(h.editor->IsDirty());
    h.host.runUntilIdle();
    EXPECT_TRUE(tsr::testing::WindowDrawnInPartEqualsWhole(h.host, kThumbnailRounding));
    EXPECT_EQ(slide->GetObjectAtIndex(0), shapeObject);

    // Edit Object with nothing selected opens nothing.
    h.editor->singleSlideView()->setActiveFrameView(nullptr);
    h.editor->infoButtonPressed();
    EXPECT_EQ(h.editor->objectPanel(), nullptr);
    h.editor->singleSlideView()->setActiveFrameView(shape);
    h.editor->infoButtonPressed();
    // The panel's class follows the kind of object selected, which is why the test checks the type
    // and not merely that a panel opened.
    EXPECT_NE(dynamic_cast<QuilletShapeStyleViewController*>(h.editor->objectPanel()), nullptr);
}

TEST(SlideShow, RulersShowTheDraggedObjectsEdgesAndCentre) {
    ShowEditorOnHost h(1, {});
    h.editor->shapeChosen(make<QuilletRectangle>(nullptr).get());
    BaseOfficeDocumentFrameView* shape = h.editor->singleSlideView()->activeFrameView();
    ASSERT_NE(shape, nullptr);
    h.editor->downOnDraggable(shape);
    // Time has to pass before the rulers are inspected, as they are expected at full opacity by
    // then.
    h.host.advance(0.2);
    SlideRuler* horizontal = h.editor->horizontalRuler();
    SlideRuler* vertical = h.editor->verticalRuler();
    ASSERT_NE(horizontal, nullptr);
    ASSERT_NE(vertical, nullptr);
    EXPECT_EQ(horizontal->tag(), PresentationViewController::kHorizontalRulerTag);
    EXPECT_EQ(vertical->tag(), PresentationViewController::kVerticalRulerTag);
    EXPECT_TRUE(vertical->isVertical());
    EXPECT_DOUBLE_EQ(vertical->frame().size.width, 18);
    EXPECT_DOUBLE_EQ(horizontal->frame().size.height, 18);
    EXPECT_DOUBLE_EQ(horizontal->alpha(), 1);

    // A ruler with the positions, along its length, of the dragged shape's two edges: left and
    // right for the horizontal one, top and bottom for the vertical one.
    struct Probe {
        SlideRuler* ruler;
        double a, b;
    };
    // Each ruler has its own offset, which is added to the shape's frame to turn it into ruler
    // coordinates.
    const Point o = horizontal->GetViewOffset();
    const Point ov = vertical->GetViewOffset();
    const Rect f = shape->GetContainerFrame();
    for (const Probe& p : {Probe{horizontal, o.x + f.origin.x, o.x + f.origin.x + f.size.width},
                           Probe{vertical, ov.y + f.origin.y, ov.y + f.origin.y + f.size.height}}) {
        SCOPED_TRACE(p.ruler->isVertical());
        const Rect b = p.ruler->bounds();
        // The bitmap has one pixel per point of the ruler, so a position along the ruler can be
        // used directly as a pixel index.
        Ref<graphics::Context> context = graphics::CreateBitmapContext(uint32_t(b.size.width), uint32_t(b.size.height));
        p.ruler->drawRect(b, context.get());
        Ref<graphics::Image> image = context->makeImage();
        // A one-point line on a whole coordinate covers half of the pixel on either side: the
        // redder of the two (the lines are yellow and orange over a dark band) is compared,
        // within 70 levels of the pure colour.
        auto strongest = [&](double along) {
            std::vector<int> best{0, 0, 255};
            for (int d = -1; d <= 0; ++d) {
                uint8_t px[4];
                const uint32_t i = uint32_t(along + d), across = 2;
                if (p.ruler->isVertical()) image->pixelAt(across, i, px);
                else image->pixelAt(i, across, px);
                // The first pixel is taken unconditionally and the second replaces it only if it
                // is redder. For a line at 100, pixels 99 and 100 are compared.
                if (d == -1 || px[0] > best[0]) best = {px[0], px[1], px[2]};
            }
            return best;
        };
        for (double edge : {p.a, p.b}) {
            const std::vector<int> c = strongest(edge);
            EXPECT_GE(c[0], 230);
            EXPECT_GE(c[1], 230);
            EXPECT_LE(c[2], 120) << edge;
        }
        const std::vector<int> centre = strongest((p.a + p.b) / 2);
        EXPECT_GE(centre[0], 230);
        // Green tells the two line colours apart: the centre line must lie between 110 and 190,
        // while the edge lines need at least 230.
        EXPECT_NEAR(centre[1], 150, 40);
        EXPECT_LE(centre[2], 120);
        // Between the lines the ruler's own dark band (black at 0.6).
        const std::vector<int> between = strongest((3 * p.a + p.b) / 4);
        EXPECT_LE(between[0], 60);
    }
    h.editor->upOnDraggable(shape);
    h.host.advance(0.3);
    // The rulers outlast the finger: they are still there 0.3 seconds after it lifts and must be
    // gone once 0.8 seconds have passed and the host is idle.
    EXPECT_NE(h.editor->horizontalRuler(), nullptr);
    h.host.advance(0.5);
    h.host.runUntilIdle();
    EXPECT_EQ(h.editor->horizontalRuler(), nullptr);
    EXPECT_EQ(h.editor->verticalRuler(), nullptr);
}

}  // namespace
