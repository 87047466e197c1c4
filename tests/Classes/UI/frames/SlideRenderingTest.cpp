// A slide drawn whole by the slide view into a bitmap and into a PDF page: the two against each
// other (the PDF rasterised by poppler at 96 dpi, to LibreOffice's picture's whole pixels) and against LibreOffice's
// picture of the same slide (tests/fixtures/drawing/render/shapes/NOTE), in grey after a 1.5-pixel blur, by SSIM over 7
// x 7 windows.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Classes/UI/frames/SingleSlideView.h"
#include "engine/formats/pptx/PPTXReaderWriter_Presentation.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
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
    EXPECT_GE(pdfSimilarity, 0.99);
    EXPECT_GE(theirSimilarity, 0.93);
}

}  // namespace
}  // namespace tsr
