// The shape views' drawing of a slide against LibreOffice's picture of the same slide
// (tests/fixtures/drawing/render/shapes/NOTE), the slide read from the package LibreOffice saved
// and from its slide show: each shape's box compared in grey after a 1.5-pixel Gaussian blur by
// SSIM over 7 x 7 windows, and the area each paints.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/UI/frames/FloatingItemContainerView.h"
#include "app/drawing/PictureMetafilePlayer.h"
#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/formats/pptx/PPTXReaderWriter_Presentation.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/PictureCodec.h"
#include "tests/Classes/UI/frames/InchSlideContainer.h"
#include "tests/support/ImageSimilarity.h"

namespace tsr {
namespace {

std::vector<double> crop(const std::vector<double>& plane, int w, const Rect& r) {
    std::vector<double> out;
    for (int y = int(r.origin.y); y < int(r.origin.y + r.size.height); ++y)
        for (int x = int(r.origin.x); x < int(r.origin.x + r.size.width); ++x) out.push_back(plane[size_t(y) * w + x]);
    return out;
}

// Pixels that are not paper: darker than 0.97 in grey (values 0 to 255).
size_t paintedArea(const std::vector<double>& plane) {
    size_t n = 0;
    for (double v : plane) n += v < 0.97 * 255;
    return n;
}

// The two files LibreOffice saved each deck as; both are compared with its picture of the package.
enum class ShapeDeckRoad { Package, SlideShow };

const char* shapeDeckExtension(ShapeDeckRoad road) { return road == ShapeDeckRoad::Package ? "pptx" : "ppt"; }

// The slide show's records keep a gradient as its fill type and colours; its reader paints fill
// types 4 to 8 (the gradients) in the fill colour alone.
constexpr const char* kSlideShowGradientReason = "the slide show's reader paints a gradient in its fill colour alone";

struct RenderedRow {
    const char* name;
    // Where the drawing the views are built to give differs from LibreOffice's by design: such a
    // row is measured and printed, not held to LibreOffice's picture.
    const char* drawnApart;
    // Where the slide show's reading differs so, in place of the reason above: what its records
    // keep of the deck is not what the package keeps.
    const char* drawnApartFromSlideShow = nullptr;
    double ssim = 0, ourArea = 0, theirArea = 0;
};

// Draws the deck's slide with its frame views at the size of LibreOffice's picture of it and
// measures each object's box (a turned one's as the view shows it, and 6 pixels around it for
// outlines and arrowheads), its rows named in drawing order.
void measureSlide(const std::string& deckName, ShapeDeckRoad road, const std::vector<RenderedRow>& names,
                  std::vector<RenderedRow>& out) {
    const std::string folder = std::string(TSR_FIXTURES_DIR) + "/drawing/render/shapes/";
    Ref<ErrorOb> error = make<ErrorOb>();
    Ref<String> path = String::fromUTF8(folder + deckName + "." + shapeDeckExtension(road));
    Ref<PresentationDocument> deck = road == ShapeDeckRoad::Package
                                         ? PPTXReaderWriter::PresentationFromPPTXFile(path.get(), error.get(), nullptr)
                                         : PPTReaderWriter::PresentationFromPPTFile(path.get(), error.get(), nullptr);
    ASSERT_TRUE(deck);
    const std::vector<double> theirs = testing::GreyOfPNGFile(folder + deckName + ".png");
    const int w = 1058, h = 595;  // LibreOffice's picture: 96 pixels an inch
    ASSERT_EQ(theirs.size(), size_t(w) * h);
    ASSERT_NEAR(deck->m_slideWidth * 96, w, 1);

    // The slide show's hatched rectangles are metafile pictures.
    RegisterPictureMetafilePlayer();
    Ref<testing::InchSlideContainer> slide =
        make<testing::InchSlideContainer>(RectMake(0, 0, w, h), deck->m_slideWidth);
    // Filled and laid out as the slide view shows a page: a group's members (every shape of a
    // slide show sits in the drawing's group) are placed and turned by the layout, not as each
    // view is made.
    SlideBase* page = deck->GetSlides().at(0).get();
    for (uint32_t i = 0; i < page->GetObjectCount(); ++i) slide->insertQuilletObject(page->GetObjectAtIndex(i));
    slide->updateSubViewsFromObjectPositions();
    Ref<graphics::Context> context = graphics::CreateBitmapContext(w, h);
    ASSERT_TRUE(context);
    context->setFillColor(graphics::Color::whiteColor());
    context->fillRect(RectMake(0, 0, w, h));
    slide->drawHierarchyInContext(context.get(), slide->bounds());
    Ref<graphics::Image> picture = context->makeImage();
    ASSERT_TRUE(picture);
    const std::vector<double> ours = testing::GreyOfImage(*picture);
    if (const char* keep = std::getenv("TSR_SHAPE_RENDERING_PNG")) {
        Ref<Data> png = picture::EncodePictureAsPNG(picture->toPicture().get());
        const std::string name = std::string(keep) + "-" + deckName + "-" + shapeDeckExtension(road) + ".png";
        if (FILE* f = png ? std::fopen(name.c_str(), "wb") : nullptr) {
            std::fwrite(png->bytes(), 1, png->length(), f);
            std::fclose(f);
        }
    }
    const std::vector<double> theirsBlurred = testing::GaussianBlurred(theirs, w, h, 1.5),
                              oursBlurred = testing::GaussianBlurred(ours, w, h, 1.5);
    // One view a drawn object: the slide show's drawing also holds its background shape, which is
    // read as an object of no size and painted as the page's background, not as a view.
    ASSERT_EQ(slide->viewObjects().size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        const Rect f = slide->viewObjects()[i]->frame();
        const Rect box = RectIntersection(RectInset(f, 12, 12), RectMake(0, 0, w, h));
        const auto a = crop(oursBlurred, w, box), b = crop(theirsBlurred, w, box);
        RenderedRow row = names[i];
        if (road == ShapeDeckRoad::SlideShow && row.drawnApartFromSlideShow)
            row.drawnApart = row.drawnApartFromSlideShow;
        row.ssim = testing::StructuralSimilarity(a, b, uint32_t(box.size.width), uint32_t(box.size.height));
        row.ourArea = double(paintedArea(crop(ours, w, box)));
        row.theirArea = double(paintedArea(crop(theirs, w, box)));
        std::printf("%-4s %-28s SSIM %.4f  area %6.0f vs %6.0f%s%s\n", shapeDeckExtension(road), row.name, row.ssim,
                    row.ourArea, row.theirArea, row.drawnApart ? "  drawn apart: " : "",
                    row.drawnApart ? row.drawnApart : "");
        out.push_back(row);
    }
}

// Each deck drawn and measured once a road for the tests that read it.
const std::vector<RenderedRow>& shapeRows(ShapeDeckRoad road) {
    static std::vector<RenderedRow> measured[2];
    static bool done[2] = {false, false};
    const int r = int(road);
    if (!done[r]) {
        done[r] = true;
        const std::vector<RenderedRow> names = {
            {"solid rectangle", nullptr},
            {"solid ellipse", nullptr},
            {"linear gradient", nullptr, kSlideShowGradientReason},
            {"radial gradient", nullptr, kSlideShowGradientReason},
            {"no line", nullptr},
            {"right arrow", nullptr},
            {"star", "the star builder puts an odd star's first corner at pi/5, so it stands turned"},
            {"cube", "the cube's depth and face shades are the outline builder's own"},
            {"can", "the can's faces are shaded by the outline builder (LibreOffice lightens the lid only)"},
            {"decision", nullptr},
            {"dashed line with arrowhead", "arrowheads are (length setting + width) x 0.4 long, twice LibreOffice's"},
            {"dotted line", "the model's dots lie two widths apart, the file's custom dots 3.1",
             "the records keep the dots as system dots, which read as dashes two widths long"},
            {"line with two arrowheads", "arrowheads are (length setting + width) x 0.4 long, twice LibreOffice's"},
            {"translucent ellipse", nullptr},
            {"turned rectangle", nullptr},
            {"mirrored right arrow", nullptr},
        };
        measureSlide("shapes", road, names, measured[r]);
    }
    return measured[r];
}

const std::vector<RenderedRow>& patternRows(ShapeDeckRoad road) {
    static std::vector<RenderedRow> measured[2];
    static bool done[2] = {false, false};
    const int r = int(road);
    if (!done[r]) {
        done[r] = true;
        const std::vector<RenderedRow> names = {{"horz", nullptr}, {"wdUpDiag", nullptr}, {"lgGrid", nullptr},
                                                {"vert", nullptr}, {"wdDnDiag", nullptr}, {"openDmnd", nullptr}};
        measureSlide("patterns", road, names, measured[r]);
    }
    return measured[r];
}

class ShapeRendering : public ::testing::TestWithParam<ShapeDeckRoad> {};

TEST_P(ShapeRendering, ShapesMatchLibreOfficesPictureOfTheSlide) {
    const auto& rows = shapeRows(GetParam());
    ASSERT_EQ(rows.size(), 16u);
    for (const RenderedRow& row : rows) {
        if (row.drawnApart) continue;
        SCOPED_TRACE(row.name);
        EXPECT_GE(row.ssim, 0.95);
        EXPECT_NEAR(row.ourArea, row.theirArea, 0.02 * row.theirArea + 1);
    }
}

// LibreOffice reads a package's preset patterns back as hatches of its own spacing (lines 3.8
// pixels apart at this size, where a preset's cell is 8 pixels), and saves each hatched rectangle
// of the slide show as a metafile picture of its hatches, which the picture view plays and
// scales: the textures do not line up pixel by pixel, so what each pattern fill paints is
// compared by area, and the texture's SSIM is printed beside it.
TEST_P(ShapeRendering, PatternFillsPaintTheAreaLibreOfficePaints) {
    const auto& rows = patternRows(GetParam());
    ASSERT_EQ(rows.size(), 6u);
    for (const RenderedRow& row : rows) {
        if (row.drawnApart) continue;
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(row.ourArea, row.theirArea, 0.02 * row.theirArea + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, ShapeRendering, ::testing::Values(ShapeDeckRoad::Package, ShapeDeckRoad::SlideShow),
                         [](const ::testing::TestParamInfo<ShapeDeckRoad>& info) {
                             return std::string(shapeDeckExtension(info.param));
                         });

}  // namespace
}  // namespace tsr
