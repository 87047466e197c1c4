// The slide view: its units, the frame views of a slide and its master, the backgrounds painted
// by fill type, group-aware selection, new objects sized by the view, and the picture of the
// slide it renders.
#include <gtest/gtest.h>

#include <algorithm>

#include <limits>
#include <string>
#include <vector>

#include "Classes/UI/frames/ImageFrameView.h"
#include "Classes/UI/frames/PathAction.h"
#include "Classes/UI/frames/SingleSlideView.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/formats/ppt/records/PPTShapeRecords.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/PictureCodec.h"

namespace tsr {
namespace {

// Rows are packed with no padding, three bytes a pixel, so the default 4 x 4 picture fills 48
// bytes. The cast to size_t comes before the multiplication, which keeps a large width times
// height from wrapping in 32 bits.
Ref<Data> solidPNG(uint8_t r, uint8_t g, uint8_t b, uint32_t w = 4, uint32_t h = 4) {
    std::vector<uint8_t> pixels(size_t(w) * h * 3);
    for (size_t i = 0; i < pixels.size(); i += 3) pixels[i] = r, pixels[i + 1] = g, pixels[i + 2] = b;
    return picture::EncodePictureAsPNG(make<Picture>(w, h, PixelLayout::RGB, pixels).get());
}

// What the owner heard, in order.
class RecordingSlideDelegate : public SingleSlideViewDelegate {
public:
    void contentChangedInSingleSlideView(SingleSlideView*) override { log.push_back("contentChanged"); }
    void frameSelectionChanged(BaseOfficeDocumentFrameView*) override { log.push_back("frameSelectionChanged"); }
    void showNextSlideInPlayList(SingleSlideView*) override { log.push_back("next"); }
    void exitPlayMode(SingleSlideView*) override { log.push_back("exit"); }
    void framePositionModified(BaseOfficeDocumentFrameView*) override { log.push_back("framePositionModified"); }
    void frameExtentModified(BaseOfficeDocumentFrameView*) override { log.push_back("frameExtentModified"); }
    void downOnDraggable(BaseOfficeDocumentFrameView*) override { log.push_back("downOnDraggable"); }
    void upOnDraggable(BaseOfficeDocumentFrameView*) override { log.push_back("upOnDraggable"); }
    void showPreviousSlideInPlayList(SingleSlideView*) override { log.push_back("previous"); }
    void showSlideBackgroundChooserAtRect(const Rect&) override { log.push_back("backgroundChooser"); }
    // Holds one entry a call, oldest first, and is never cleared, so a test that wants the latest
    // notification reads its back.
    std::vector<std::string> log;
};

// A 10 x 7.5-inch deck shown 720 x 540 points: 72 points an inch.
struct Deck {
    Ref<PresentationDocument> document = make<PresentationDocument>();
    // Raw pointers to what the document made: nothing here holds a reference to the master or the
    // slide, so they rely on the document held beside them.
    MasterSlide* master = nullptr;
    Slide* slide = nullptr;
    Ref<SingleSlideView> view = make<SingleSlideView>(RectMake(0, 0, 720, 540));
    RecordingSlideDelegate delegate;
    // Sets the page size and the delegate but shows no page: each test first gives the slide and
    // master their objects and fills, then calls setPage itself.
    Deck() {
        master = document->NewMasterSlide();
        slide = document->CreateSlide(0, master);
        view->setSlideWidth(10);
        view->setSlideHeight(7.5);
        view->setViewDelegate(&delegate);
    }
    // Each call draws into a fresh bitmap the size of the view, so pixel (x, y) of the result is
    // point (x, y) of the view and nothing is left over from an earlier drawing. A page must have
    // been set before.
    Ref<graphics::Image> draw() {
        Ref<graphics::Context> context = graphics::CreateBitmapContext(720, 540);
        view->drawSlideInContext(context.get());
        return context->makeImage();
    }
};

// Drops the fourth byte, alpha, and returns a vector so that a whole colour is compared, and
// printed on failure, in one expectation.
std::vector<uint8_t> rgbAt(const graphics::Image& image, uint32_t x, uint32_t y) {
    uint8_t p[4];
    image.pixelAt(x, y, p);
    return {p[0], p[1], p[2]};
}

TEST(SingleSlideView, ConvertsInchesToPointsByItsWidth) {
    Deck deck;
    // 720 points over 10 inches gives 72 points for one inch, and 36 points back gives 36 / 72 =
    // 0.5 inch.
    EXPECT_FLOAT_EQ(deck.view->UnitFromLogicalUnit(1), 72);
    EXPECT_DOUBLE_EQ(deck.view->LogicalUnitFromUnit(36), 0.5);
    EXPECT_FLOAT_EQ(deck.view->TextScaleFactor(), 1);
    deck.view->setScaleFactor(2);
    EXPECT_FLOAT_EQ(deck.view->TextScaleFactor(), 0.5);
    EXPECT_FALSE(deck.view->ViewMayBeRotated());
}

// The sizes the renderer refuses before drawing: a side of 0 or less, one that is not a number,
// and one over 200 inches. The readers' whole units can give the first and the last, which
// tests/cli's TessarySlideRendering.RefusesWhatItCannotDraw reads from files; a side that is not
// a number no file gives, so it is checked here.
TEST(SingleSlideView, DrawsOnlySlideSizesOfAFiniteScale) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const double emu = 1.0 / 914400;  // the smallest side a package can give
    struct Row {
        double width, height;
        bool drawable;
    };
    // Bad values are tried in the width alone and in the height alone, so a check of one side
    // cannot pass for both. 200 is still allowed and 200.001 is not; -0.0 equals 0 and is refused
    // with it. A NaN makes every ordered comparison false, so a test for "0 or less, or over 200"
    // would let it through; the accepted range has to be what is tested.
    const Row rows[] = {
        {10, 7.5, true},   {200, 200, true},      {emu, emu, true},  {0, 7.5, false},     {10, 0, false},
        {-10, 7.5, false}, {10, -0.0, false},     {nan, 7.5, false}, {10, nan, false},    {inf, 7.5, false},
        {10, -inf, false}, {200.001, 7.5, false}, {10, 1e9, false},  {-inf, -inf, false},
    };
    for (const Row& row : rows) {
        // std::to_string keeps six decimals, so the row of smallest sides is traced as 0.000001 x
        // 0.000001.
        SCOPED_TRACE(std::to_string(row.width) + " x " + std::to_string(row.height));
        EXPECT_EQ(SingleSlideView::IsDrawableSlideSize(row.width, row.height), row.drawable);
    }
}

TEST(SingleSlideView, ShowsMasterObjectsBelowTheSlidesAndKeepsItsViewsForTheSameSlide) {
    Deck deck;
    QuilletRectangle* logo = deck.master->NewRectangle(0.1, 0.1, 1, 1);
    QuilletRectangle* title = deck.master->NewRectangle(1, 1, 9, 2);
    // The atom hung on the rectangle is what makes it a placeholder; without it the title would be
    // a plain rectangle like the logo, and would be shown as one.
    Ref<PlaceholderAtom> placeholder = make<PlaceholderAtom>();
    placeholder->position = 0;
    title->m_pCookie = placeholder.get();
    QuilletRectangle* own = deck.slide->NewRectangle(2, 2, 4, 4);
    deck.view->setPage(deck.slide);
    ASSERT_EQ(deck.view->viewObjects().size(), 2u);
    // The master's title prompt gets no view; its logo lies below and takes no touches.
    EXPECT_EQ(deck.view->viewObjects()[0]->GetQuilletObjectBase(), logo);
    EXPECT_FALSE(deck.view->viewObjects()[0]->isUserInteractionEnabled());
    EXPECT_EQ(deck.view->viewObjects()[1]->GetQuilletObjectBase(), own);
    EXPECT_TRUE(deck.view->viewObjects()[1]->isUserInteractionEnabled());
    // Kept as an address only, to tell whether the second setPage with the same slide left the
    // view in place or made a new one.
    const BaseOfficeDocumentFrameView* before = deck.view->viewObjects()[1].get();
    deck.view->setPage(deck.slide);
    ASSERT_EQ(deck.view->viewObjects().size(), 2u);
    EXPECT_EQ(deck.view->viewObjects()[1].get(), before);
    // Hiding the background graphics leaves the master's objects out.
    Slide* second = deck.document->CreateSlide(1, deck.master);
    // This slide has no objects of its own, so an empty list shows both that the logo is left out
    // and that the first slide's views are gone.
    second->SetHideBackgroundGraphics_(true);
    deck.view->setPage(second);
    EXPECT_TRUE(deck.view->viewObjects().empty());
}

TEST(SingleSlideView, PaintsTheMastersBackgroundAndThenTheSlidesByFillType) {
    struct Row {
        const char* name;
        int32_t fillType;
        Ref<Data> picture;
        std::vector<uint8_t> expected;
    };
    const std::vector<uint8_t> masterRed = {255, 0, 0};
    const Row rows[] = {
        {"none shows the master's", 0, nullptr, masterRed},
        {"solid", 1, nullptr, {0, 0, 255}},
        {"picture", 2, solidPNG(0, 255, 0), {0, 255, 0}},
        {"undecodable picture paints nothing", 2, Data::create("junk", 4), masterRed},
        {"pattern paints nothing", 4, nullptr, masterRed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new deck for each row, so no fill or picture carries over from the row before.
        Deck deck;
        deck.master->GetBackground()->SetFillType_(1);
        // Colours are packed red, green, blue, alpha from the high byte down: 0xFF0000FF is opaque
        // red, and the slide's 0x0000FFFF opaque blue.
        deck.master->GetBackground()->DoSetColor(0xFF0000FF);
        TessaryFillStyle* b = deck.slide->GetBackground();
        b->SetFillType_(row.fillType);
        // Set for every row, not just the solid one: if a picture or pattern fill fell back to the
        // fill colour, the pixels would come out blue instead of the expected red or green.
        b->DoSetColor(0x0000FFFF);
        if (row.picture) {
            Ref<ImageAttributes1> picture = make<ImageAttributes1>();
            picture->m_pData_ = row.picture;
            // The junk bytes are labelled PNG as well, so that row differs from the good picture
            // only in its data.
            picture->m_type = ImageAttributes1::PNG;
            b->SetImage_(picture.get());
        }
        // Hiding background graphics hides the master's objects, never its background.
        deck.slide->SetHideBackgroundGraphics_(true);
        deck.view->setPage(deck.slide);
        Ref<graphics::Image> drawn = deck.draw();
        ASSERT_TRUE(drawn);
        // Points near two opposite corners are read, so a 4 x 4 picture drawn once at its own size
        // would fail: the fill has to cover the page.
        EXPECT_EQ(rgbAt(*drawn, 10, 10), row.expected);
        EXPECT_EQ(rgbAt(*drawn, 710, 530), row.expected);
    }
}

TEST(SingleSlideView, GroupedRectanglesAreSelectedTogetherAndNotResized) {
    Deck deck;
    TessaryObjectGroup* group = deck.slide->NewGroup();
    group->NewRectangle(1, 1, 2, 2);
    group->NewRectangle(3, 1, 4, 2);
    deck.slide->NewRectangle(5, 5, 6, 6);
    deck.view->setPage(deck.slide);
    // Two group members and one loose rectangle: the group itself gets no view. Views 0 and 1 are
    // the members and view 2 is the loose one.
    ASSERT_EQ(deck.view->viewObjects().size(), 3u);
    BaseOfficeDocumentFrameView* member = deck.view->viewObjects()[0].get();
    BaseOfficeDocumentFrameView* alone = deck.view->viewObjects()[2].get();
    EXPECT_EQ(deck.view->FramesToSelectFromFrameView(member).size(), 2u);
    EXPECT_FALSE(deck.view->frameMayBeResized(member));
    ASSERT_EQ(deck.view->FramesToSelectFromFrameView(alone).size(), 1u);
    EXPECT_TRUE(deck.view->frameMayBeResized(alone));
    // Making one member active is enough for the selection to widen to both frames of its group.
    deck.view->setActiveFrameView(member);
    EXPECT_EQ(deck.view->GetSelectedOrGroupedFrames().size(), 2u);
    EXPECT_EQ(deck.delegate.log.back(), "frameSelectionChanged");
}

TEST(SingleSlideView, NewObjectsAreSizedByTheView) {
    Deck deck;
    deck.view->setPage(deck.slide);
    // A rectangle from the chooser: a square a quarter of the view wide (2.5 inches), centred.
    Ref<QuilletRectangle> rectangle = make<QuilletRectangle>(nullptr);
    // The rectangle passed in serves as a pattern: the slide gets an object of its own, which is
    // why the two pointers must differ. With the centre at (5, 3.75) inches and a side of 2.5, it
    // runs from 3.75 to 6.25 across and starts 2.5 down.
    BaseOfficeDocumentFrameView* view = deck.view->insertQuilletObjectFromObject(rectangle.get());
    ASSERT_NE(view, nullptr);
    auto* made = dynamic_cast<TessaryGraphicObjectBase*>(view->GetQuilletObjectBase());
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, rectangle.get());
    EXPECT_NEAR(made->GetPosition()->GetX(), 5 - 1.25, 1e-6);
    EXPECT_NEAR(made->GetPosition()->GetY(), 3.75 - 1.25, 1e-6);
    EXPECT_NEAR(made->GetEnd()->GetX(), 5 + 1.25, 1e-6);
    EXPECT_EQ(deck.view->activeFrameView(), view);
    EXPECT_EQ(deck.slide->GetObjectCount(), 1u);

    // A photo narrower than half the view keeps its size; a wider one is halved to fit.
    struct Row {
        uint32_t w, h;
        double widthInches, heightInches;
    };
    // At 72 points an inch, 144 x 72 pixels give 2 x 1 inches. 1440 pixels exceed half the view,
    // 360 points, and come down to a quarter, 360 x 90 points or 5 x 1.25 inches, with the
    // proportions kept.
    for (const Row& row : {Row{144, 72, 2, 1}, Row{1440, 360, 5, 1.25}}) {
        SCOPED_TRACE(row.w);
        Ref<Data> png = solidPNG(0, 0, 0, row.w, row.h);
        Ref<Picture> decoded = picture::DecodePicture(png->bytes(), png->length());
        Ref<graphics::Image> image = PremultipliedImageOfPicture(decoded.get());
        // The point is the middle of the view in points, 5 inches across, and becomes the
        // picture's centre; hence the left edge expected at 5 less half the width.
        BaseOfficeDocumentFrameView* pictureView = deck.view->NewImageFrameAtPoint({360, 270}, image.get());
        ASSERT_NE(pictureView, nullptr);
        auto* picture = dynamic_cast<TessaryGraphicObjectBase*>(pictureView->GetQuilletObjectBase());
        ASSERT_NE(picture, nullptr);
        EXPECT_NEAR(picture->GetEnd()->GetX() - picture->GetPosition()->GetX(), row.widthInches, 1e-4);
        EXPECT_NEAR(picture->GetEnd()->GetY() - picture->GetPosition()->GetY(), row.heightInches, 1e-4);
        EXPECT_NEAR(picture->GetPosition()->GetX(), 5 - row.widthInches / 2, 1e-4);
    }
}

TEST(SingleSlideView, RendersItsPictureAndReportsTheTime) {
    Deck deck;
    deck.slide->GetBackground()->SetFillType_(1);
    deck.slide->GetBackground()->DoSetColor(0x00FF00FF);
    deck.view->setPage(deck.slide);
    ::testing::internal::CaptureStdout();
    Ref<graphics::Image> image = deck.view->imageOfSlide();
    // Ends the capture before the first assertion: an ASSERT that returned earlier would leave
    // standard output captured for the tests that follow.
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 720u);
    EXPECT_EQ(image->height(), 540u);
    EXPECT_EQ(rgbAt(*image, 360, 270), (std::vector<uint8_t>{0, 255, 0}));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the time after the prefix varies from run to run and is not compared.
    EXPECT_EQ(out.rfind("renderInContext took ", 0), 0u) << out;
}

// A slide drawn as a page leaves out the shadow that sets it off the screen: under its opaque face
// and off the page the shadow changes no pixel, and the view keeps it for the screen afterwards.
TEST(SingleSlideView, DrawsAsAPageWithoutItsShadowChangingNoPixel) {
    Deck deck;
    deck.slide->GetBackground()->SetFillType_(1);
    deck.slide->GetBackground()->DoSetColor(0x3366CCFF);
    // The two rectangles sit in opposite corners of the page, so the comparison also covers
    // objects that reach its edges.
    deck.slide->NewRectangle(0, 0, 3, 2);
    deck.slide->NewRectangle(7, 5.5, 10, 7.5);
    deck.view->setPage(deck.slide);
    deck.view->layoutSubviews();
    Ref<graphics::Context> shadowed = graphics::CreateBitmapContext(720, 540);
    // Drawn before the page drawing, while the view still has its shadow untouched; the other way
    // round, a shadow lost in draw() would make both pictures agree for the wrong reason.
    deck.view->drawHierarchyInContext(shadowed.get(), deck.view->bounds());
    Ref<graphics::Image> withShadow = shadowed->makeImage();
    Ref<graphics::Image> asPage = deck.draw();
    ASSERT_TRUE(withShadow && asPage);
    for (uint32_t y = 0; y < 540; ++y)
        for (uint32_t x = 0; x < 720; ++x) {
            uint8_t a[4], b[4];
            withShadow->pixelAt(x, y, a);
            asPage->pixelAt(x, y, b);
            // Compares alpha as well as colour, and stops at the first differing pixel instead of
            // reporting up to 388,800 of them.
            ASSERT_TRUE(std::equal(a, a + 4, b)) << x << "," << y;
        }
    // Read after both drawings, so it shows that drawing as a page did not leave the shadow
    // switched off.
    EXPECT_DOUBLE_EQ(deck.view->layer()->shadowOpacity, 0.7);
}

}  // namespace
}  // namespace tsr
