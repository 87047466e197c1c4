// The slide-show decks LibreOffice saved (tests/fixtures/presentation/show/NOTE) dressed in the
// editor on the headless host as a person would: a red background on slide 2 and a photo behind
// slide 3 from the background chooser, a 2,000-pixel photo and a five-point star on slide 4, the
// star at 40 % opacity and dragged with the rulers shown, then saved over the file. LibreOffice's
// flat export of each saved deck shows the fills, the 500-pixel picture at the frame's width, the
// star and its opacity, and every other slide as the source had it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/UI/Choosers/BackgroundImageOrColorViewController.h"
#include "Classes/UI/Choosers/ShapeChooserView.h"
#include "Classes/UI/Choosers/ShapePreviewViews.h"
#include "Classes/UI/frames/ShapeFrameView.h"
#include "Classes/UI/presentation/PresentationViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLineStyle.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImagePickerController.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/presentation/ShowDeckFiles.h"
#include "tests/Classes/UI/presentation/ShowEditorOnHost.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;

namespace {

// A photo of two halves, so that a picture squeezed or cut is told apart.
Ref<UIImage> dressedDeckPhoto(uint32_t w, uint32_t h) {
    std::vector<uint8_t> pixels(size_t(w) * h * 3, 0);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* p = &pixels[(size_t(y) * w + x) * 3];
            p[x < w / 2 ? 1 : 2] = 200;
        }
    Ref<Data> png = picture::EncodePictureAsPNG(make<Picture>(w, h, PixelLayout::RGB, pixels).get());
    return UIImage::imageWithData(png.get());
}

using DressedDeckEditor = tsr::testing::ShowEditorOfFile;

struct DressedDeckResult {
    double pictureWidthPoints = 0;
};

// The edits on one deck, saved over its file; what the checks need of the model.
DressedDeckResult dressDeck(const std::string& path) {
    DressedDeckResult result;
    DressedDeckEditor h(path);
    EXPECT_NE(h.deck(), nullptr);
    if (!h.deck()) return result;
    EXPECT_EQ(h.deck()->GetSlideCount(), 8u);
    BackgroundImageOrColorViewController chooser;
    chooser.setDelegate(h.editor.get());

    // Slide 2: red from the colour page.
    h.tapThumbnail(1);
    EXPECT_EQ(h.editor->singleSlideView()->GetSlide(), h.deck()->slideAtIndex(1));
    chooser.fillChooserView()->colorWasChosen(0xFF0000FF);
    // Slide 3: a photo from the library.
    h.tapThumbnail(2);
    chooser.imagePickerController()->setSourceType(UIImagePickerController::SourceType::PhotoLibrary);
    chooser.imagePickerController(chooser.imagePickerController(), dressedDeckPhoto(2000, 1000).get());
    EXPECT_EQ(h.deck()->slideAtIndex(2)->GetBackground()->GetFillType(), kTessaryFillPicture);

    // Slide 4: the photo, then a star made as the shape chooser makes its shapes.
    h.tapThumbnail(3);
    h.editor->imageAdded(dressedDeckPhoto(2000, 1000).get());
    h.host.runUntilIdle();
    BaseOfficeDocumentFrameView* pictureFrame = h.editor->singleSlideView()->activeFrameView();
    EXPECT_NE(pictureFrame, nullptr);
    if (auto* picture =
            pictureFrame ? dynamic_cast<TessaryGraphicObjectBase*>(pictureFrame->GetQuilletObjectBase()) : nullptr)
        result.pictureWidthPoints = (picture->GetEnd()->GetX() - picture->GetPosition()->GetX()) * 72;
    Ref<ShapeChooserView> shapes = make<ShapeChooserView>(Rect{{0, 0}, {320, 400}});
    Ref<TessaryLineStyle> line = make<TessaryLineStyle>(nullptr);
    line->SetColor_(0x000000FF);
    line->SetThickness_(1.0);
    line->SetHasLine_(true);
    Ref<TessaryFillStyle> fill = make<TessaryFillStyle>(nullptr);
    fill->SetColor_(0xFF8000FF);
    ExampleComplexShape* preview = shapes->AddComplexShape(line.get(), fill.get(), u"star5");
    EXPECT_NE(preview, nullptr);
    if (!preview) return result;
    h.editor->shapeChosen(preview->GetQuilletObjectBase());
    h.host.runUntilIdle();
    auto* star = dynamic_cast<ShapeFrameView*>(h.editor->singleSlideView()->activeFrameView());
    EXPECT_NE(star, nullptr);
    if (!star) return result;
    EXPECT_NE(dynamic_cast<TessaryComplexShape*>(star->GetQuilletObjectBase()), nullptr);
    h.editor->TransparencyChanged(0.4f, star);

    // A tap selects it, as a person does before moving a shape; then a finger drags it by
    // (60, 30) points: the rulers come once the finger has been down a while and stay while it
    // moves, and go once it lifts.
    auto* starObject = dynamic_cast<TessaryGraphicObjectBase*>(star->GetQuilletObjectBase());
    const double startX = starObject ? starObject->GetPosition()->GetX() : 0;
    const double startY = starObject ? starObject->GetPosition()->GetY() : 0;
    const Rect b = star->bounds();
    const Point from = star->convertPointToView({b.size.width / 2, b.size.height * 0.55}, nullptr);
    h.host.tap(from);
    h.host.advance(1);
    h.host.runUntilIdle();
    h.host.touchDown(1, from);
    for (int step = 1; step <= 10; ++step) {
        h.host.advance(0.04);
        h.host.touchMove(1, {from.x + 6.0 * step, from.y + 3.0 * step});
    }
    SlideRuler* horizontal = h.editor->horizontalRuler();
    SlideRuler* vertical = h.editor->verticalRuler();
    EXPECT_TRUE(horizontal && vertical) << "rulers shown while the star moves";
    if (horizontal && vertical) {
        EXPECT_NE(horizontal->superview(), nullptr);
        EXPECT_DOUBLE_EQ(horizontal->alpha(), 1);
        EXPECT_DOUBLE_EQ(vertical->alpha(), 1);
    }
    h.host.touchUp(1, {from.x + 60, from.y + 30});
    h.host.advance(1);
    h.host.runUntilIdle();
    EXPECT_EQ(h.editor->horizontalRuler(), nullptr);
    if (starObject) {
        SingleSlideView* slide = h.editor->singleSlideView();
        EXPECT_NEAR(starObject->GetPosition()->GetX() - startX, slide->LogicalUnitFromUnit(60), 1e-3);
        EXPECT_NEAR(starObject->GetPosition()->GetY() - startY, slide->LogicalUnitFromUnit(30), 1e-3);
    }

    EXPECT_TRUE(h.editor->IsDirty());
    EXPECT_TRUE(h.editor->save());
    EXPECT_FALSE(h.editor->IsDirty());
    return result;
}

TEST(SlideShowDressedDecks, BackgroundsAPictureAndAStarReachLibreOffice) {
    TemporaryFolder folder;
    const std::string show = std::string(TSR_FIXTURES_DIR) + "/presentation/show/";
    std::vector<double> pictureWidths;
    const std::string arguments = tsr::testing::EditShowDeckCopies(
        folder, [&](const std::string& path, size_t) { pictureWidths.push_back(dressDeck(path).pictureWidthPoints); });
    const ToolRun run = RunPythonChecker(show + "check_dressed_decks.py" + arguments);
    if (run.status == kToolMissing) GTEST_SKIP() << run.output;
    ASSERT_EQ(run.status, 0) << run.output;
    for (size_t k = 0; k < 2; ++k) {
        const std::string kind = k == 0 ? "pptx" : "ppt";
        SCOPED_TRACE(kind);
        const std::vector<std::string> source = tsr::testing::ShowDeckListing(run.output, "source-" + kind);
        const std::vector<std::string> saved = tsr::testing::ShowDeckListing(run.output, kind);
        ASSERT_EQ(source.size(), 16u) << run.output;
        // Slides 2 and 3 take their new fills; slide 4 gains the picture and the star after its
        // box; everything else is as LibreOffice wrote it.
        std::vector<std::string> expected;
        for (const std::string& line : source) {
            if (line.rfind("2 fill=", 0) == 0) {
                expected.push_back("2 fill=solid #ff0000");
                continue;
            }
            if (line.rfind("3 fill=", 0) == 0) {
                expected.push_back("3 fill=bitmap 500x250");
                continue;
            }
            expected.push_back(line);
            if (line.rfind("4 shape", 0) == 0) {
                expected.push_back("4 picture pixels=500x250");
                // LibreOffice names a package's preset geometry by its own prefix.
                expected.push_back(std::string("4 shape kind=") + (k == 0 ? "ooxml-" : "") +
                                   "star5 fill=#ff8000 opacity=40%");
            }
        }
        // The picture's frame is as wide as the editor placed it, within half a point.
        std::vector<std::string> seen;
        for (const std::string& line : saved) {
            const std::string prefix = "4 picture width=";
            if (line.rfind(prefix, 0) != 0) {
                seen.push_back(line);
                continue;
            }
            const size_t space = line.find(' ', prefix.size());
            EXPECT_NEAR(std::stod(line.substr(prefix.size(), space - prefix.size())), pictureWidths[k], 0.5) << line;
            seen.push_back("4 picture" + line.substr(space));
        }
        EXPECT_EQ(seen, expected) << run.output;
    }
}

}  // namespace
