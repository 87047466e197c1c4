// The picture frame view: decoding by type, the crop, the picture drawn upright and stretched,
// metafiles played through the metafile drawing, and the notice of a picture that cannot be
// shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/UI/frames/ImageFrameView.h"
#include "app/drawing/PictureMetafilePlayer.h"
#include "app/drawing/UIEMFHelper.h"
#include "engine/drawing/emf/EMFHelper.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/foundation/ErrorOb.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/PictureCodec.h"
#include "tests/Classes/UI/frames/InchSlideContainer.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

// 100 x 50 pixels: red and blue over green and yellow, each quarter a solid colour, so that a
// picture drawn upside down, mirrored or cropped wrongly shows another colour at a corner.
Ref<Data> quarteredPNG() {
    std::vector<uint8_t> pixels(100 * 50 * 3);
    for (uint32_t y = 0; y < 50; ++y)
        for (uint32_t x = 0; x < 100; ++x) {
            uint8_t* p = &pixels[(y * 100 + x) * 3];
            const bool right = x >= 50, bottom = y >= 25;
            p[0] = (!right || bottom) ? (bottom && !right ? 0 : 255) : 0;
            p[1] = bottom ? 255 : 0;
            p[2] = right && !bottom ? 255 : 0;
        }
    Ref<Picture> picture = make<Picture>(100, 50, PixelLayout::RGB, pixels);
    return picture::EncodePictureAsPNG(picture.get());
}

Ref<Data> fixtureData(const std::string& relative) {
    const std::vector<uint8_t> bytes = testing::ReadFileBytes(testing::FixturePath(relative));
    return Data::create(bytes.data(), bytes.size());
}

// A 10-inch slide 720 points wide (72 points an inch, scale 1) with one picture from (1, 1) to
// (3, 2) inches: 144 x 72 points at (72, 72).
struct PictureSlide {
    Ref<TessaryObjectGroup> top = make<TessaryObjectGroup>(nullptr, true);
    Ref<testing::InchSlideContainer> slide;
    TessaryImage* image = nullptr;
    ImageFrameView* view = nullptr;

    PictureSlide(Data* data, int32_t type, double slideWidth = 10) {
        RegisterPictureMetafilePlayer();
        slide = make<testing::InchSlideContainer>(RectMake(0, 0, 720, 540), slideWidth);
        image = top->NewImage(1, 1, 2, 1);
        Ref<ImageAttributes1> picture = make<ImageAttributes1>();
        picture->m_pData_ = Ref<Data>(data);
        picture->m_type = type;
        image->SetImage(picture.get());
    }
    void show() {
        view = dynamic_cast<ImageFrameView*>(slide->insertQuilletObject(image));
        ASSERT_NE(view, nullptr);
        view->applyTransformations();
    }
    Ref<graphics::Image> draw() {
        Ref<graphics::Context> context = graphics::CreateBitmapContext(720, 540);
        context->setFillColor(graphics::Color::whiteColor());
        context->fillRect(RectMake(0, 0, 720, 540));
        slide->drawHierarchyInContext(context.get(), slide->bounds());
        return context->makeImage();
    }
};

std::string colourAt(const graphics::Image& image, uint32_t x, uint32_t y) {
    uint8_t p[4];
    image.pixelAt(x, y, p);
    auto near = [&](int r, int g, int b) {
        return std::abs(p[0] - r) < 8 && std::abs(p[1] - g) < 8 && std::abs(p[2] - b) < 8;
    };
    if (near(255, 0, 0)) return "red";
    if (near(0, 0, 255)) return "blue";
    if (near(0, 255, 0)) return "green";
    if (near(255, 255, 0)) return "yellow";
    if (near(255, 255, 255)) return "white";
    return "other";
}

TEST(ImageFrameView, CropsTheKeptBitmapAndStretchesItOverTheShape) {
    struct Row {
        double l, t, r, b;
        Rect cropped;  // GetCroppedRect of the 100 x 50 picture
        const char* topLeft;  // what the slide shows just inside the shape's corners
        const char* bottomRight;
    };
    // clang-format off
    const Row rows[] = {
        {0, 0, 0, 0,         {0, 0, 100, 50},   "red",   "yellow"},
        {0.1, 0.2, 0.1, 0.2, {10, 10, 80, 30},  "red",   "yellow"},
        {0.5, 0, 0, 0,       {50, 0, 50, 50},   "blue",  "yellow"},
        {0, 0.5, 0.5, 0,     {0, 25, 50, 25},   "green", "green"},
        // Crops that meet or cross draw nothing rather than a rectangle turned inside out.
        {0.6, 0, 0.4, 0,     {60, 0, 0, 50},    "white", "white"},
        {0, 0.7, 0, 0.5,     {0, 35, 100, -10}, "white", "white"},
    };
    // clang-format on
    Ref<Data> png = quarteredPNG();
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.l) + " " + std::to_string(row.t) + " " + std::to_string(row.r) + " " +
                     std::to_string(row.b));
        PictureSlide s(png.get(), ImageAttributes1::PNG);
        s.image->m_cropLeftPercentage = row.l;
        s.image->m_cropTopPercentage = row.t;
        s.image->m_cropRightPercentage = row.r;
        s.image->m_cropBottomPercentage = row.b;
        s.show();
        ASSERT_NE(s.view->GetImageRef(), nullptr);
        EXPECT_EQ(s.view->GetImageRef()->width(), 100u);
        EXPECT_EQ(s.view->GetImageRef()->format(), graphics::ImageFormat::ARGB32);
        const Rect r = s.view->GetCroppedRect({100, 50});
        EXPECT_NEAR(r.origin.x, row.cropped.origin.x, 1e-4);
        EXPECT_NEAR(r.origin.y, row.cropped.origin.y, 1e-4);
        EXPECT_NEAR(r.size.width, row.cropped.size.width, 1e-4);
        EXPECT_NEAR(r.size.height, row.cropped.size.height, 1e-4);
        Ref<graphics::Image> drawn = s.draw();
        ASSERT_TRUE(drawn);
        EXPECT_EQ(colourAt(*drawn, 76, 76), row.topLeft);
        EXPECT_EQ(colourAt(*drawn, 211, 139), row.bottomRight);
        EXPECT_EQ(colourAt(*drawn, 60, 60), "white");  // outside the shape
    }
}

TEST(ImageFrameView, DecodesByTheStoredType) {
    struct Row {
        const char* name;
        Ref<Data> data;
        int32_t type;
        uint32_t width, height;  // 0: nothing decodes
    };
    Ref<Data> png = quarteredPNG();
    Ref<Data> jpeg = fixtureData("light/pictures/photo.jpg");
    // A baseline frame header announcing 65,535 x 65,535 pixels, and nothing after it.
    const uint8_t hugeHeader[] = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0xFF, 0xFF, 0xFF, 0xFF,
                                  0x03, 0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01};
    const Row rows[] = {
        {"PNG", png, ImageAttributes1::PNG, 100, 50},
        {"JPEG", jpeg, ImageAttributes1::JPEG, 40, 30},
        {"truncated JPEG", Data::create(jpeg->bytes(), jpeg->length() / 3), ImageAttributes1::JPEG, 0, 0},
        {"PNG stored as JPEG", png, ImageAttributes1::JPEG, 0, 0},
        {"PNG of another type", png, ImageAttributes1::TIFF, 100, 50},
        {"JPEG of no known type", jpeg, 0, 40, 30},
        {"bytes no codec reads", Data::create("not a picture at all", 20), 42, 0, 0},
        {"no bytes", Data::create("", 0), ImageAttributes1::PNG, 0, 0},
        {"JPEG header of 65535 x 65535", Data::create(hugeHeader, sizeof hugeHeader), ImageAttributes1::JPEG, 0, 0},
        {"broken enhanced metafile", Data::create("\x01\x00\x00\x00\x08\x00\x00\x00", 8), ImageAttributes1::EMF, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PictureSlide s(row.data.get(), row.type);
        s.show();
        graphics::Image* image = s.view->GetImageRef();
        if (row.width == 0) {
            EXPECT_EQ(image, nullptr);
            continue;
        }
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width(), row.width);
        EXPECT_EQ(image->height(), row.height);
    }
}

TEST(ImageFrameView, PlaysMetafilesIntoBitmaps) {
    // An enhanced metafile's bitmap takes the metafile's own size whatever the view's.
    Ref<Data> emf = fixtureData("drawing/render/emf_dib8.emf");
    Ref<ErrorOb> error = make<ErrorOb>();
    Ref<EMFObject> parsed = EMFHelper::ReadFromEMFData(emf->bytes(), uint32_t(emf->length()), error.get());
    int64_t w = 0, h = 0;
    ASSERT_TRUE(parsed && UIEMFHelper::PlaybackSizeOfEMFObject(parsed.get(), w, h));
    for (double slideWidth : {10.0, 5.0}) {
        PictureSlide s(emf.get(), ImageAttributes1::EMF, slideWidth);
        s.show();
        ASSERT_NE(s.view->GetImageRef(), nullptr);
        EXPECT_EQ(s.view->GetImageRef()->width(), uint32_t(w));
    }
    PictureSlide wmf(fixtureData("drawing/render/dib8.wmf").get(), ImageAttributes1::WMF);
    wmf.show();
    ASSERT_NE(wmf.view->GetImageRef(), nullptr);
    // The bytes say which metafile they are, whatever the type: LibreOffice's packages file an
    // enhanced metafile under a Windows metafile's name, which read as one shows nothing.
    PictureSlide emfAsWMF(emf.get(), ImageAttributes1::WMF);
    emfAsWMF.show();
    ASSERT_NE(emfAsWMF.view->GetImageRef(), nullptr);
    EXPECT_EQ(emfAsWMF.view->GetImageRef()->width(), uint32_t(w));
    PictureSlide wmfAsEMF(fixtureData("drawing/render/dib8.wmf").get(), ImageAttributes1::EMF);
    wmfAsEMF.show();
    ASSERT_NE(wmfAsEMF.view->GetImageRef(), nullptr);
    EXPECT_EQ(wmfAsEMF.view->GetImageRef()->width(), wmf.view->GetImageRef()->width());
}

// The inked rows of the view's rectangle, its border left out: the notice's text.
void inkedRows(const graphics::Image& image, const Rect& r, int& first, int& last) {
    first = -1, last = -1;
    for (int y = int(r.origin.y) + 3; y < int(r.origin.y + r.size.height) - 3; ++y)
        for (int x = int(r.origin.x) + 3; x < int(r.origin.x + r.size.width) - 3; ++x) {
            uint8_t p[4];
            image.pixelAt(uint32_t(x), uint32_t(y), p);
            if (p[0] < 200) {
                if (first < 0) first = y;
                last = y;
                break;
            }
        }
}

TEST(ImageFrameView, APictureThatCannotBeDecodedShowsTheNoticeCentred) {
    int heights[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        // Scale 1 and 2: a 10-inch and a 5-inch slide over 720 points.
        PictureSlide s(Data::create("\xFF\xD8\xFF", 3).get(), ImageAttributes1::JPEG, i == 0 ? 10 : 5);
        s.show();
        ASSERT_EQ(s.view->GetImageRef(), nullptr);
        Ref<graphics::Image> drawn = s.draw();
        const Rect f = s.view->frame();
        int first = 0, last = 0;
        inkedRows(*drawn, f, first, last);
        ASSERT_GE(first, 0) << "no notice drawn";
        heights[i] = last - first + 1;
        // Centred within the view's rectangle, to a pixel or two of the glyphs' asymmetry.
        EXPECT_NEAR((first + last) / 2.0, f.origin.y + f.size.height / 2, 3.0);
        // The grey frame round the view's rectangle.
        uint8_t p[4];
        drawn->pixelAt(uint32_t(f.origin.x + f.size.width / 2), uint32_t(f.origin.y), p);
        EXPECT_LT(p[0], 250);
        EXPECT_EQ(p[0], p[2]);
    }
    // 14 points at scale 1, 28 at scale 2.
    EXPECT_NEAR(double(heights[1]) / heights[0], 2.0, 0.25);
}

TEST(ImageFrameView, MovesKeepingThePicturesSize) {
    Ref<TessaryObjectGroup> top = make<TessaryObjectGroup>(nullptr, true);
    Ref<testing::InchSlideContainer> slide = make<testing::InchSlideContainer>(RectMake(0, 0, 720, 540), 10);
    TessaryImage* image = top->NewImage(1, 2, 10, 20);  // from (1, 2) to (11, 22)
    auto* view = dynamic_cast<ImageFrameView*>(slide->insertQuilletObject(image));
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->SupportsEmbeddedText());
    EXPECT_EQ(view->GetShapeTextView(), nullptr);
    view->SetContentPosition(5, 7);
    EXPECT_DOUBLE_EQ(image->GetPosition()->GetX(), 5);
    EXPECT_DOUBLE_EQ(image->GetPosition()->GetY(), 7);
    EXPECT_DOUBLE_EQ(image->GetEnd()->GetX(), 15);
    EXPECT_DOUBLE_EQ(image->GetEnd()->GetY(), 27);
}

}  // namespace
}  // namespace tsr
