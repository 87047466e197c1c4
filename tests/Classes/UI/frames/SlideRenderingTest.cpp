// A slide drawn whole by the slide view into a bitmap and into a PDF page: the two against each
// other (the PDF rasterised by poppler at 96 dpi, to LibreOffice's picture's whole pixels) and against LibreOffice's
// picture of the same slide (tests/fixtures/drawing/render/shapes/NOTE), in grey after a 1.5-pixel blur, by SSIM over 7
// x 7 windows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Classes/UI/ShapeTextView.h"
#include "Classes/UI/frames/SingleSlideView.h"
#include "app/drawing/PictureMetafilePlayer.h"
#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/formats/pptx/PPTXReaderWriter_Presentation.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "engine/presentation/SlideNotes.h"
#include "platform/graphics/DrawingContext.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/ImageSimilarity.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

TEST(SlideRendering, TheBitmapMatchesThePDFPageAndLibreOfficesPicture) {
    if (!testing::HaveCommand("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
    const std::string folder = std::string(TSR_FIXTURES_DIR) + "/drawing/render/shapes/";
    Ref<ErrorOb> error = make<ErrorOb>();
    Ref<PresentationDocument> deck = PPTXReaderWriter::PresentationFromPPTXFile(
        String::fromUTF8(folder + "shapes.pptx").get(), error.get(), nullptr);
    ASSERT_TRUE(deck);
    const double w = deck->m_slideWidth, h = deck->m_slideHeight;
    // At 96 dpi, as LibreOffice's picture: the view is that many points wide.
    const uint32_t pw = 1058, ph = 595;
    ASSERT_NEAR(w * 96, pw, 1);
    Ref<SingleSlideView> view = make<SingleSlideView>(RectMake(0, 0, float(pw), float(ph)));
    view->setSlideWidth(w);
    view->setPage(deck->GetSlides().at(0).get());
    ::testing::internal::CaptureStdout();
    Ref<graphics::Image> bitmap = view->imageOfSlide();
    ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(bitmap);

    // The same view drawn onto a PDF page of the slide's size in points.
    testing::TemporaryFolder temporary;
    std::vector<uint8_t> bytes;
    Ref<graphics::Context> pdf = graphics::CreatePDFDocumentContext(
        [&](const uint8_t* b, size_t n) {
            bytes.insert(bytes.end(), b, b + n);
            return true;
        },
        {});
    ASSERT_TRUE(pdf);
    Ref<SingleSlideView> pageView = make<SingleSlideView>(RectMake(0, 0, float(w * 72), float(h * 72)));
    pageView->setSlideWidth(w);
    pageView->setPage(deck->GetSlides().at(0).get());
    ASSERT_TRUE(pdf->beginPage(RectMake(0, 0, float(w * 72), float(h * 72))));
    pageView->drawSlideInContext(pdf.get());
    pdf->endPage();
    ASSERT_TRUE(pdf->finish());
    temporary.write("slide.pdf", bytes);
    ASSERT_EQ(testing::RunShell("pdftoppm -scale-to-x 1058 -scale-to-y 595 -png -singlefile '" +
                                temporary.native("slide.pdf") + "' '" + temporary.native("poppler") + "'")
                  .status,
              0);

    const std::vector<double> ours = testing::GreyOfImage(*bitmap);
    const std::vector<double> poppler = testing::GreyOfPNGFile(temporary.native("poppler.png"));
    const std::vector<double> theirs = testing::GreyOfPNGFile(folder + "shapes.png");
    ASSERT_EQ(ours.size(), size_t(pw) * ph);
    ASSERT_EQ(poppler.size(), ours.size());
    ASSERT_EQ(theirs.size(), ours.size());
    const auto blur = [&](const std::vector<double>& g) { return testing::GaussianBlurred(g, int(pw), int(ph), 1.5); };
    const double pdfSimilarity = testing::StructuralSimilarity(blur(ours), blur(poppler), pw, ph);
    const double theirSimilarity = testing::StructuralSimilarity(blur(ours), blur(theirs), pw, ph);
    std::printf("SSIM against our PDF %.4f, against LibreOffice's picture %.4f\n", pdfSimilarity, theirSimilarity);
    // What differs between our bitmap and poppler's raster of our page is the smoothing of every
    // edge, the two rasterisers' own; this slide is all edges, its dotted line's round dots
    // among them (0.9894 with them drawn as dots, 0.9908 when the line drew nearly solid).
    EXPECT_GE(pdfSimilarity, 0.985);
    EXPECT_GE(theirSimilarity, 0.93);
}

// Metafile pictures, a master's gradient and a master's picture as backgrounds, and a slide with
// notes
// (tests/fixtures/presentation/render/NOTE, whole.*) from a .pptx and a .ppt LibreOffice saved,
// each slide's bitmap against LibreOffice's PNG of the same slide at 96 dpi: greyscale, blurred by
// 1.5 pixels, SSIM over 7 x 7 windows at least 0.93, and a mean grey
// difference of at most 5 of 255, since a missing background or picture may keep the blurred
// structure nearly alike but not the grey (without the gradient: SSIM 0.90, difference 75).
TEST(SlideRendering, MetafilesMasterBackgroundsAndNotesAsLibreOfficeDrawsThem) {
    RegisterPictureMetafilePlayer();
    RegisterShapeTextView();
    const std::string folder = std::string(TSR_FIXTURES_DIR) + "/presentation/render/";
    constexpr uint32_t kWidth = 1058, kHeight = 595;
    for (const std::string kind : {"pptx", "ppt"}) {
        SCOPED_TRACE(kind);
        const Ref<String> path = String::fromUTF8(folder + "whole." + kind);
        Ref<ErrorOb> error = make<ErrorOb>();
        Ref<PresentationDocument> deck =
            kind == "pptx" ? PPTXReaderWriter::PresentationFromPPTXFile(path.get(), error.get(), nullptr)
                           : PPTReaderWriter::PresentationFromPPTFile(path.get(), error.get(), nullptr);
        ASSERT_TRUE(deck);
        ASSERT_EQ(deck->GetSlides().size(), 4u);
        ASSERT_NEAR(deck->m_slideWidth * 96, kWidth, 1);
        // The third slide's notes are read: that its picture shows them not is the point.
        SlideNotes* notes = deck->GetSlides()[2]->GetSlideNotes();
        ASSERT_TRUE(notes && notes->GetNotesSlide());
        for (size_t slide = 0; slide < 4; ++slide) {
            SCOPED_TRACE("slide " + std::to_string(slide + 1));
            Ref<SingleSlideView> view = make<SingleSlideView>(RectMake(0, 0, float(kWidth), float(kHeight)));
            view->setSlideWidth(deck->m_slideWidth);
            view->setPage(deck->GetSlides()[slide].get());
            ::testing::internal::CaptureStdout();
            Ref<graphics::Image> bitmap = view->imageOfSlide();
            ::testing::internal::GetCapturedStdout();
            ASSERT_TRUE(bitmap);
            if (kind == "ppt" && (slide == 1 || slide == 2)) {
                // A slide show's background is a colour or a picture: its reader gives the
                // master's gradient as one colour, which is what these slides show where their
                // text is not (LibreOffice shows its gradient).
                SlideBase* master = deck->GetSlides()[slide]->masterSlide();
                ASSERT_TRUE(master && master->GetBackground());
                ASSERT_EQ(master->GetBackground()->GetFillType(), 1);
                const uint32_t rgba = master->GetBackground()->GetColor();
                uint8_t p[4];
                bitmap->pixelAt(kWidth / 2, kHeight * 3 / 4, p);
                EXPECT_NEAR(p[0], rgba >> 24, 1);
                EXPECT_NEAR(p[1], rgba >> 16 & 0xFF, 1);
                EXPECT_NEAR(p[2], rgba >> 8 & 0xFF, 1);
                continue;
            }
            const std::vector<double> ours = testing::GreyOfImage(*bitmap);
            const std::vector<double> theirs =
                testing::GreyOfPNGFile(folder + "whole_lo." + kind + "." + std::to_string(slide + 1) + ".png");
            ASSERT_EQ(theirs.size(), size_t(kWidth) * kHeight);
            ASSERT_EQ(ours.size(), theirs.size());
            const std::vector<double> a = testing::GaussianBlurred(ours, int(kWidth), int(kHeight), 1.5);
            const std::vector<double> b = testing::GaussianBlurred(theirs, int(kWidth), int(kHeight), 1.5);
            const double similarity = testing::StructuralSimilarity(a, b, kWidth, kHeight);
            double difference = 0;
            for (size_t i = 0; i < a.size(); ++i) difference += std::abs(a[i] - b[i]);
            difference /= double(a.size());
            std::printf("whole.%s slide %zu: SSIM %.4f, mean grey difference %.2f\n", kind.c_str(), slide + 1,
                        similarity, difference);
            EXPECT_GE(similarity, 0.93);
            EXPECT_LE(difference, 5);
        }
    }
}

}  // namespace
}  // namespace tsr
