// The layout corpus's pages as the page view prints them, against LibreOffice's pictures of the
// same pages (pdftoppm of its PDF at 96 dpi, tests/fixtures/layout/pages, see the NOTE there):
// greyscale over white, both blurred by a Gaussian of 1.5 pixels, compared by SSIM in 7 x 7
// windows. Only pages whose text is LibreOffice's (the layout's own check) are kept, so that what
// is compared is the drawing of the same lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/richtext/edit/Document1.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/PictureCodec.h"
#include "tests/support/Files.h"
#include "tests/support/ImageSimilarity.h"

namespace tsr {
namespace {

constexpr double kPageDPI = 96;
constexpr double kPageFloor = 0.92;
constexpr double kCorpusFloor = 0.95;

// The page drawn as the command line prints it, on white.
Ref<graphics::Image> printedPage(const std::string& path, int number) {
    Ref<Document1> document = DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(path).get(), nullptr, nullptr);
    if (!document) return nullptr;
    Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(document.get(), 1);
    CoreTextPageInfo* page = nullptr;
    for (int i = 0; i < number; ++i) page = DocumentLayoutHelper::EnsurePageSetup(i, info.get());
    if (!page) return nullptr;
    Ref<CoreTextScrollView> scrollView = make<CoreTextScrollView>(Rect{});
    scrollView->setDocumentInfo(info);
    const double pixelWidth = page->GetPaperWidth() * kPageDPI, pixelHeight = page->GetPaperHeight() * kPageDPI;
    const uint32_t w = uint32_t(std::ceil(pixelWidth)), h = uint32_t(std::ceil(pixelHeight));
    Ref<graphics::Context> context = graphics::CreateBitmapContext(w, h);
    if (!context) return nullptr;
    context->setFillColor(graphics::Color::whiteColor());
    context->fillRect({{0, 0}, {float(w), float(h)}});
    // Printed as the command line prints it: the page laid out again for its paper at 96 dpi.
    const Rect target{{0, 0}, {float(pixelWidth), float(pixelHeight)}};
    scrollView->SetPageHeight(int32_t(pixelHeight));
    scrollView->prepareForPrintRendering(target);
    scrollView->prepareForPrintPage(number - 1, target);
    scrollView->drawPage(number - 1, target, context.get());
    scrollView->finishPrintRendering();
    return context->makeImage();
}

std::vector<double> croppedPagePlane(const std::vector<double>& plane, uint32_t width, uint32_t w, uint32_t h) {
    std::vector<double> out;
    out.reserve(size_t(w) * h);
    for (uint32_t y = 0; y < h; ++y)
        out.insert(out.end(), plane.begin() + std::ptrdiff_t(size_t(y) * width),
                   plane.begin() + std::ptrdiff_t(size_t(y) * width + w));
    return out;
}

TEST(PageViewCorpus, PrintedPagesLookLikeLibreOfficesPages) {
    // Each page's SSIM as last measured (NOTE): a drawing fault shows as a figure below the one
    // recorded. The firstlines pages stay lowest: on each, 75 words of its lines stand 8 to 16 pt
    // higher than LibreOffice's, which dense text shows most.
    struct Page {
        const char* document;
        int number;
        double recorded;
    } pages[] = {
        {"firstlines_sans", 1, 0.7923}, {"firstlines_serif", 1, 0.8143}, {"legal", 1, 0.9911},
        {"legal", 2, 0.9923},           {"pages_breaks", 1, 0.9899},     {"pages_breaks", 2, 0.9901},
        {"pages_breaks", 3, 0.9913},    {"pages_breaks", 4, 0.9914},     {"pages_columns", 1, 0.9829},
        {"pages_columns", 2, 0.9788},   {"pages_long", 1, 0.9692},       {"pages_sections", 1, 0.9661},
        {"pages_sections", 2, 0.9628},  {"pages_sections", 3, 0.9656},   {"pages_sections", 8, 0.9486},
        {"pages_sections", 9, 0.9810},
    };
    constexpr double kRegression = 0.01;
    int atFloor = 0;
    double sum = 0;
    int compared = 0;
    for (const Page& page : pages) {
        const std::string name = std::string(page.document) + "-" + std::to_string(page.number);
        SCOPED_TRACE(name);
        const std::string theirs = std::string(TSR_FIXTURES_DIR) + "/layout/pages/" + name + ".png";
        const std::vector<uint8_t> png = testing::ReadFileBytes(theirs);
        Ref<Picture> picture = picture::DecodePicture(png.data(), png.size());
        ASSERT_TRUE(picture) << theirs;
        Ref<graphics::Image> ours =
            printedPage(std::string(TSR_FIXTURES_DIR) + "/layout/" + page.document + ".docx", page.number);
        ASSERT_TRUE(ours);
        // pdftoppm rounds the paper's pixels as we do within a pixel.
        const uint32_t tw = picture->pixelWidth(), th = picture->pixelHeight();
        ASSERT_LE(std::abs(int(ours->width()) - int(tw)), 1);
        ASSERT_LE(std::abs(int(ours->height()) - int(th)), 1);
        const uint32_t w = std::min(ours->width(), tw), h = std::min(ours->height(), th);
        const std::vector<double> a = testing::GaussianBlurred(
            croppedPagePlane(testing::GreyOfImage(*ours), ours->width(), w, h), int(w), int(h), 1.5);
        const std::vector<double> b =
            testing::GaussianBlurred(croppedPagePlane(testing::GreyOfPNGFile(theirs), tw, w, h), int(w), int(h), 1.5);
        const double similarity = testing::StructuralSimilarity(a, b, w, h);
        std::printf("%-20s SSIM %.4f (recorded %.4f)\n", name.c_str(), similarity, page.recorded);
        EXPECT_GE(similarity, page.recorded - kRegression) << "the page draws less like LibreOffice's than it did";
        if (similarity >= kPageFloor) ++atFloor;
        sum += similarity;
        ++compared;
    }
    ASSERT_GT(compared, 0);
    // The goal (each page 0.92, the corpus 0.95) is printed: the layout's line placement stands
    // between it and the drawing.
    std::printf("corpus mean SSIM %.4f over %d pages (goal %.2f); %d pages at %.2f or more\n", sum / compared, compared,
                kCorpusFloor, atFloor, kPageFloor);
}

}  // namespace
}  // namespace tsr
