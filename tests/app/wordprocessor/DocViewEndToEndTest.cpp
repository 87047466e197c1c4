// The document view end to end on the headless host: documents that python-docx and LibreOffice
// wrote (tests/fixtures/docview, see the NOTE there) bound to the scroll view in a tablet and a
// phone window and driven on the virtual clock. Scrolled to each page, zoomed to 2 and back,
// rotated, zoomed to the caret and right out, the caret moved through the text: the window's
// picture is compared with the pages as printing draws them at the same scale (greyscale over
// white, SSIM in 7 x 7 windows over the visible part of the page), the caret stays in view, and the
// document, saved again, still reads as its source to python-docx and is not marked changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "app/wordprocessor/view/CursorController.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/richtext/edit/Document1.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/app/wordprocessor/DocViewTestSupport.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/ImageSimilarity.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

constexpr double kWindowSimilarity = 0.98;
// The first page holds the grid table, whose dotted gridlines the screen draws and printing
// leaves out; at the phone's 38 pixels an inch they are a tenth of the table's rows (0.967).
constexpr double kTablePageSimilarity = 0.95;

Ref<Document1> readDocViewFixture(const std::string& name) {
    const Ref<String> path = String::fromUTF8(testing::FixturePath("docview/" + name));
    if (name.ends_with(".docx")) return DOCXReaderWriter::DocumentFromDOCXFile(path.get(), nullptr, nullptr);
    return DOCReaderWriter::DocumentFromDOCFile(path.get(), nullptr, nullptr);
}

// Page n as printing draws it, pixelsPerInch view pixels to the inch, on white, from a copy of
// the document of its own, into a picture of the window's size with the page's top-left corner
// at the given point (which may fall between pixels, as the view's page may).
Ref<graphics::Image> printedDocViewPage(const std::string& name, int32_t n, float pixelsPerInch, Size window,
                                        Point corner) {
    Ref<Document1> document = readDocViewFixture(name);
    if (!document) return nullptr;
    Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(document.get(), 72);
    CoreTextPageInfo* page = nullptr;
    for (int32_t i = 0; i <= n; ++i) page = DocumentLayoutHelper::EnsurePageSetup(i, info.get());
    if (!page) return nullptr;
    Ref<CoreTextScrollView> printer = make<CoreTextScrollView>(Rect{});
    printer->setDocumentInfo(info);
    const double width = page->GetPaperWidth() * pixelsPerInch, height = page->GetPaperHeight() * pixelsPerInch;
    Ref<graphics::Context> context = graphics::CreateBitmapContext(uint32_t(window.width), uint32_t(window.height));
    context->setFillColor(graphics::Color::whiteColor());
    context->fillRect({{0, 0}, window});
    context->translateCTM(corner.x, corner.y);
    const Rect target{{0, 0}, {float(width), float(height)}};
    printer->SetPageHeight(int32_t(height));
    printer->prepareForPrintRendering(target);
    printer->prepareForPrintPage(n, target);
    printer->drawPage(n, target, context.get());
    printer->finishPrintRendering();
    return context->makeImage();
}

std::vector<double> cropGrey(const std::vector<double>& plane, uint32_t stride, uint32_t x0, uint32_t y0, uint32_t w,
                             uint32_t h) {
    std::vector<double> out;
    out.reserve(size_t(w) * h);
    for (uint32_t y = y0; y < y0 + h; ++y)
        out.insert(out.end(), plane.begin() + std::ptrdiff_t(size_t(y) * stride + x0),
                   plane.begin() + std::ptrdiff_t(size_t(y) * stride + x0 + w));
    return out;
}

struct DocViewRun {
    std::string name;
    Size window;
    HeadlessHost host;
    Ref<Document1> document;
    Ref<CoreTextScrollView> view;
    testing::ScriptedDocViewOwner owner;
    int32_t pages = 0;

    DocViewRun(std::string file, Size size) : name(std::move(file)), window(size), host(size) {
        document = readDocViewFixture(name);
        if (!document) return;
        view = make<CoreTextScrollView>(Rect{{0, 0}, window});
        owner.view = view.get();
        owner.appRect = {{0, 0}, window};
        view->setDelegate(&owner);
        view->setViewDelegate(&owner);
        view->setMinimumZoomScale(1);
        view->setMaximumZoomScale(3);
        host.window()->addSubview(view);
        // Bound as the editor binds it: the first paper fills the window's width.
        view->SetDocument(document.get());
        CoreTextPageInfo* first = view->documentInfo()->GetPageInfo(0);
        view->setPixelsPerLogicalUnit(first && first->GetPaperWidth() > 0 ? float(window.width / first->GetPaperWidth())
                                                                          : 1.0f);
        view->setOuterframe(owner.appRect);
        view->loadPage(0);
        view->setPage(0);
        view->loadPage(1);
        pages = int32_t(view->CalculatePageCount());
        host.runUntilIdle();
    }

    void scrollToPage(int32_t n) {
        view->setContentOffset({0, view->YFromPage(n)});
        host.runUntilIdle();
    }

    // The window's picture over the part of page n that shows, against printing's drawing of it
    // at the view's scale, the page's top at the window's top.
    double similarityOfPage(int32_t n) {
        CoreTextPageView* shown = nullptr;
        for (uint32_t slot = 0; slot < 3; ++slot)
            if (view->pageViewInSlot(slot)->pageInfo() && view->pageViewInSlot(slot)->pageInfo()->pageNumber() == n)
                shown = view->pageViewInSlot(slot);
        if (!shown) return 0;
        host.composeAll();
        const Rect frame = shown->frame();
        const Point corner{frame.origin.x - view->contentOffset().x, frame.origin.y - view->contentOffset().y};
        Ref<graphics::Image> printed = printedDocViewPage(name, n, view->LogicalUnitToUnit(1), window, corner);
        if (!printed) return 0;
        // The part of the page inside the window, in whole pixels.
        const uint32_t x0 = uint32_t(std::max(0.0f, std::ceil(corner.x)));
        const uint32_t y0 = uint32_t(std::max(0.0f, std::ceil(corner.y)));
        const uint32_t x1 = uint32_t(std::min(window.width, std::floor(corner.x + frame.size.width)));
        const uint32_t y1 = uint32_t(std::min(window.height, std::floor(corner.y + frame.size.height)));
        if (x1 <= x0 + 7 || y1 <= y0 + 7) return 0;
        const uint32_t w = x1 - x0, h = y1 - y0;
        const std::vector<double> ours =
            cropGrey(testing::GreyOfImage(*host.image()), uint32_t(window.width), x0, y0, w, h);
        const std::vector<double> theirs =
            cropGrey(testing::GreyOfImage(*printed), uint32_t(window.width), x0, y0, w, h);
        return testing::StructuralSimilarity(ours, theirs, w, h);
    }
};

struct DocViewCase {
    const char* file;
    Size window;
};

class DocViewEndToEnd : public ::testing::TestWithParam<DocViewCase> {};

TEST_P(DocViewEndToEnd, ScrollZoomRotateAndMoveTheCaretWithoutChangingTheDocument) {
    DocViewRun run(GetParam().file, GetParam().window);
    ASSERT_TRUE(run.document) << run.name;
    CoreTextScrollView* view = run.view.get();
    ASSERT_GE(run.pages, 20) << "the fixtures run over twenty pages";
    const std::vector<int32_t> compared{0, run.pages / 3, run.pages / 2, run.pages - 1};

    // Every page in turn at the top of the window, shown by the middle page view.
    for (int32_t n = 0; n < run.pages; ++n) {
        run.scrollToPage(n);
        const int32_t middle = view->PageFromY(view->contentOffset().y + view->frame().size.height / 2);
        EXPECT_EQ(int32_t(view->displayedPage()), middle) << n;
        if (std::find(compared.begin(), compared.end(), n) != compared.end())
            EXPECT_GE(run.similarityOfPage(n), n == 0 ? kTablePageSimilarity : kWindowSimilarity) << "page " << n;
    }

    // Zoomed to 2 as a pinch ends, and back.
    run.scrollToPage(compared[1]);
    const float height = view->contentSize().height;
    view->setZoomScale(2.0, true);
    run.host.advance(1);
    EXPECT_NEAR(view->scaleFactor(), 2, 1e-4);
    EXPECT_NEAR(view->contentSize().height, 2 * height, height * 1e-4);
    run.scrollToPage(compared[1]);
    EXPECT_GE(run.similarityOfPage(compared[1]), kWindowSimilarity) << "at 2";
    view->setZoomScale(0.5, true);
    run.host.advance(1);
    EXPECT_NEAR(view->scaleFactor(), 1, 1e-4);
    EXPECT_NEAR(view->contentSize().height, height, height * 1e-4);

    // Rotated with the caret on page 17: page 17 is at the top edge after it.
    const int32_t caretPage = std::min(17, run.pages - 2);
    DocumentInfo* info = view->documentInfo();
    CoreTextPageInfo* page17 = info->GetPageInfo(caretPage);
    ASSERT_TRUE(page17 && !page17->columnInfos().empty() && page17->columnInfos().front()->start());
    const uint32_t onPage17 = page17->columnInfos().front()->start()->GetGlyphOffset() + 1;
    info->setInsertionPoint(run.document->newOffsetPosition(onPage17).get());
    run.scrollToPage(caretPage);
    view->updateCursorPosition();
    view->willRotate();
    view->setFrameAboveKeyboard({{0, 0}, {run.window.height, run.window.width}});
    view->setPixelsPerLogicalUnit(float(run.window.height / info->GetPageInfo(0)->GetPaperWidth()));
    run.owner.appRect = {{0, 0}, {run.window.height, run.window.width}};
    view->setOuterframe(run.owner.appRect);
    view->didRotate();
    run.host.runUntilIdle();
    EXPECT_EQ(view->PageFromY(view->contentOffset().y), caretPage);
    EXPECT_EQ(int32_t(view->displayedPage()), caretPage);
    EXPECT_FLOAT_EQ(view->contentOffset().x, 0);
    // And back.
    view->willRotate();
    view->setFrameAboveKeyboard({{0, 0}, run.window});
    view->setPixelsPerLogicalUnit(float(run.window.width / info->GetPageInfo(0)->GetPaperWidth()));
    run.owner.appRect = {{0, 0}, run.window};
    view->setOuterframe(run.owner.appRect);
    view->didRotate();
    run.host.runUntilIdle();
    EXPECT_EQ(view->PageFromY(view->contentOffset().y), caretPage);

    // To the caret and right out.
    view->zoomToCaret();
    run.host.advance(1);
    EXPECT_FALSE(view->autoZooming());
    EXPECT_NEAR(view->scaleFactor(), 2.5, 1e-4);
    const Rect caret = view->GetOrCreateCursorController()->GetCursorRect(info->insertionPoint());
    EXPECT_GE(caret.origin.y + caret.size.height, view->contentOffset().y);
    EXPECT_LE(caret.origin.y, view->contentOffset().y + view->frame().size.height);
    view->ZoomRightOut();
    run.host.advance(1);
    EXPECT_NEAR(view->scaleFactor(), 1, 1e-4);

    // The caret moved through the text without typing: each place scrolled into view.
    const uint32_t length = run.document->GetGlyphLength();
    for (uint32_t step = 1; step < 16; ++step) {
        const uint32_t offset = length * step / 16;
        info->setInsertionPoint(run.document->newOffsetPosition(offset).get());
        view->scrollCaretIntoView(true, false, true, 20);
        run.host.runUntilIdle();
        // The caret's line, from its top to the line's height, lies in the window.
        const Point p = view->GetPointFromDocumentPosition(info->insertionPoint());
        CoreTextPageInfo* page = info->GetPageContainingDocumentPosition(info->insertionPoint(), false);
        ASSERT_TRUE(page);
        const float h =
            view->TextUnitsToPixels(DocumentLayoutHelper::GetHeightOfLineAtDocumentPositionOnPageFavourStartOfLine(
                info->insertionPoint(), info->GetPageInfo(page->pageNumber(), true), info->GetFavourStartOfLine()));
        if (h <= 0) continue;  // a place on no line
        EXPECT_GE(p.y, view->contentOffset().y - 0.5f) << offset;
        EXPECT_LE(p.y + h, view->contentOffset().y + view->frame().size.height + 0.5f) << offset;
    }

    // Nothing was changed, and a copy saved again reads as the source.
    EXPECT_FALSE(run.document->IsDirty());
    if (!testing::HavePythonModule("docx")) GTEST_SKIP() << "python3-docx is not installed";
    testing::TemporaryFolder folder;
    ASSERT_TRUE(
        DOCXReaderWriter::DocumentToDOCXFile(run.document.get(), folder.engine("saved.docx").get(), nullptr, nullptr));
    const testing::ToolRun check = testing::RunPythonChecker(testing::FixturePath("docview/check_saved_text.py") + " " +
                                                             testing::FixturePath("docview/docview_sections.txt") +
                                                             " " + folder.native("saved.docx"));
    EXPECT_EQ(check.status, 0) << check.output;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DocViewEndToEnd,
                         ::testing::Values(DocViewCase{"docview_sections.docx", HeadlessHost::kTabletSize},
                                           DocViewCase{"docview_sections.docx", HeadlessHost::kPhoneSize},
                                           DocViewCase{"docview_sections.doc", HeadlessHost::kTabletSize},
                                           DocViewCase{"docview_sections.doc", HeadlessHost::kPhoneSize}));

}  // namespace
}  // namespace tsr
