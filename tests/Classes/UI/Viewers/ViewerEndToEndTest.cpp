// The viewer end to end on the tablet host, over files independent tools made: a UTF-16 text, a
// Windows-1252 table, a LibreOffice PDF and a PNG. What it shows is read back (the text it lays
// out, the screen's pixels against pdftoppm's rendering of the same page), what it prints is read
// by pdftotext, and the reading position survives closing and opening again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/UI/Viewers/GenericFileView.h"
#include "Classes/UI/Viewers/GenericFileViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "platform/graphics/UIPrintInteractionController.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/ImageSimilarity.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestApplicationHome.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// One viewer at a time on a host of its own. open() pushes it and close() pops it, while the
// folder outlives both, so a file can be opened again at the same path. Members are destroyed in
// reverse order, so the viewer and navigation references go before the host.
struct ViewerEndToEnd {
    HeadlessHost host;
    TemporaryFolder folder;
    Ref<UINavigationController> navigation = make<UINavigationController>(make<UIViewController>());
    Ref<GenericFileViewController> viewer;

    ViewerEndToEnd() {
        host.window()->setRootViewController(navigation);
        host.runUntilIdle();
        // Empties the list of shown alerts, so that a later check of it counts just those raised
        // during the test.
        UIAlertView::takeShownAlerts();
    }
    GenericFileView* open(const std::string& fixture) {
        const std::string name = std::filesystem::path(fixture).filename().string();
        // The copy is made on the first opening. A second one must find the same file again, and
        // copy_file without options fails when its target exists.
        if (!std::filesystem::exists(folder.native(name)))
            std::filesystem::copy_file(FixturePath("app/viewers/" + fixture), folder.native(name));
        viewer = make<GenericFileViewController>();
        Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
        item->setFilename(folder.engine(name));
        viewer->setTitle(String::fromUTF8(name));
        // The item is handed over before the push, so the viewer knows its file by the time it
        // comes on screen.
        viewer->setSheet(item);
        navigation->pushViewControllerAnimated(viewer, false);
        host.advance(1);
        // A plain pointer into the current viewer. The next open() replaces that viewer, so take
        // what is needed from the old view before calling it.
        return viewer->webView();
    }
    void close() {
        navigation->popViewControllerAnimated(false);
        host.runUntilIdle();
    }
    // The viewer's print, as the PDF the print panel hands the host.
    std::string print(const std::string& name) {
        std::vector<uint8_t> pdf;
        // The callback writes into a local of this method, so it must be removed again before the
        // method returns.
        UIPrintInteractionController::setPrintHost(
            [&pdf](const std::vector<uint8_t>& bytes, const UIPrintInfo&, std::string*) {
                pdf = bytes;
                return true;
            });
        viewer->print();
        // The host runs until idle while the callback is still set, so that a print job finished
        // by queued work also reaches it.
        host.runUntilIdle();
        UIPrintInteractionController::setPrintHost(nullptr);
        const std::string path = folder.native(name);
        // If the callback was not reached, the bytes are empty and so is the file. The caller then
        // sees the failure as missing text.
        WriteFileBytes(path, pdf);
        return path;
    }
};

std::string shownText(const GenericFileView* view) {
    // A view without a text document gives an empty string, so callers can compare without a null
    // check.
    return view->document().text ? view->document().text->string()->toUTF8() : std::string();
}

// pdftotext's lines without the page breaks and the spaces at their ends.
std::vector<std::string> textLinesOfPDF(const std::string& path) {
    const std::string text = RunShell("pdftotext -layout '" + path + "' -").output;
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        // A last line without a newline ends at the end of the text; start then moves past the
        // size and the loop stops.
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // pdftotext puts a form feed after a page, so it turns up at the front of the next page's
        // first line. It is removed wherever it stands.
        line.erase(std::remove(line.begin(), line.end(), '\f'), line.end());
        while (!line.empty() && line.back() == ' ') line.pop_back();
        // Blank lines are dropped and indentation is cut, so two PDFs with different margins still
        // compare equal: "   Title  " becomes "Title".
        const size_t first = line.find_first_not_of(' ');
        if (first != std::string::npos) lines.push_back(line.substr(first));
        start = end + 1;
    }
    return lines;
}

}  // namespace

TEST(ViewerEndToEnd, TextInTheirEncodingsShownAndPrinted) {
    ViewerEndToEnd on;
    GenericFileView* note = on.open("utf16-note.txt");
    ASSERT_EQ(note->content(), GenericFileView::Content::Text);
    // The literal is split before the 5 because a hex escape takes every hex digit that follows:
    // "\xAC5" would be one escape and not the last byte of the euro sign followed by a 5.
    EXPECT_EQ(shownText(note),
              "Viewer check, line one\nSecond line: na\xC3\xAFve caf\xC3\xA9 \xE2\x80\x93 \xE2\x82\xAC"
              "5\nThird line ends the note\n")
        << shownText(note);
    if (HaveCommand("pdftotext")) {
        const std::vector<std::string> expected = {"Viewer check, line one",
                                                   "Second line: na\xC3\xAFve caf\xC3\xA9 \xE2\x80\x93 \xE2\x82\xAC"
                                                   "5",
                                                   "Third line ends the note"};
        EXPECT_EQ(textLinesOfPDF(on.print("note-printed.pdf")), expected);
    }
    on.close();

    GenericFileView* prices = on.open("cp1252-prices.csv");
    ASSERT_EQ(prices->content(), GenericFileView::Content::Text);
    // In Windows-1252 the euro sign is the single byte 0x80 and é is 0xE9. Finding their UTF-8
    // forms shows that the bytes were decoded and not passed through.
    EXPECT_NE(shownText(prices).find("Caf\xC3\xA9 cr\xC3\xA8me;3,50 \xE2\x82\xAC"), std::string::npos)
        << shownText(prices);
    on.close();

    GenericFileView* picture = on.open("shapes.png");
    ASSERT_EQ(picture->content(), GenericFileView::Content::Picture);
    EXPECT_EQ(picture->pageRect(0).size, (Size{240, 160})) << "a picture smaller than the view keeps its size";
    EXPECT_TRUE(UIAlertView::takeShownAlerts().empty());
}

TEST(ViewerEndToEnd, PDFPagesMatchAnIndependentRenderingAndThePositionSurvives) {
    if (!graphics::PDFPages::available() || !HaveCommand("pdftoppm") || !HaveCommand("pdftotext"))
        GTEST_SKIP() << "poppler-glib or poppler-utils is not installed";
    ViewerEndToEnd on;
    GenericFileView* view = on.open("three-pages.pdf");
    ASSERT_EQ(view->content(), GenericFileView::Content::PDF);

    // The first page on the screen against pdftoppm's rendering at the same size.
    on.host.composeAll();
    const graphics::Image* screen = on.host.image();
    ASSERT_NE(screen, nullptr);
    // As in UIKit, a null view asks for window coordinates. They serve below as pixel indexes into
    // the screen image, so the comparison relies on one pixel per point.
    const Rect page = view->convertRectToView(view->pageRect(0), nullptr);
    // Rounding up skips a first pixel that the page covers in part: an origin of 10.5 starts the
    // sample at 11. The width and height give up two pixels to stay inside the far edges.
    const uint32_t x0 = uint32_t(std::ceil(page.origin.x)), y0 = uint32_t(std::ceil(page.origin.y));
    const uint32_t width = uint32_t(page.size.width) - 2;
    // A page taller than the screen is compared as far as the screen shows it. The check below
    // keeps the sample from shrinking to a strip that proves little.
    const uint32_t height = std::min(uint32_t(page.size.height) - 2, screen->height() - y0);
    ASSERT_GT(height, 200u);
    const std::vector<double> whole = GreyOfImage(*screen);
    std::vector<double> shown;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) shown.push_back(whole[size_t(y0 + y) * screen->width() + x0 + x]);
    const std::string reference = on.folder.native("reference");
    // Page 1 alone, scaled to the whole-number size the page has on screen. With -singlefile the
    // output is named reference.png, without a page number.
    ASSERT_EQ(RunShell("pdftoppm -png -f 1 -l 1 -singlefile -scale-to-x " + std::to_string(uint32_t(page.size.width)) +
                       " -scale-to-y " + std::to_string(uint32_t(page.size.height)) + " '" +
                       FixturePath("app/viewers/three-pages.pdf") + "' '" + reference + "'")
                  .status,
              0);
    const std::vector<double> full = GreyOfPNGFile(reference + ".png");
    const uint32_t referenceWidth = uint32_t(page.size.width);
    std::vector<double> expected;
    // The index stays inside the reference: x ends at referenceWidth - 3, so the last column read
    // is referenceWidth - 2, and the rows are bounded in the same way.
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) expected.push_back(full[size_t(y + 1) * referenceWidth + x + 1]);
    const double similarity = StructuralSimilarity(shown, expected, width, height);
    ::testing::Test::RecordProperty("ssim_viewer_pdf_page", std::to_string(similarity));
    // Identical pictures score 1. The margin leaves room for two renderers that smooth glyph edges
    // differently.
    EXPECT_GE(similarity, 0.98);

    // Printed, its text is the source's.
    EXPECT_EQ(textLinesOfPDF(on.print("printed.pdf")), textLinesOfPDF(FixturePath("app/viewers/three-pages.pdf")));

    // Scrolled to the second page, closed and opened again: the second page again.
    const int32_t second = int32_t(view->pageRect(1).origin.y);
    view->scrollTo(second);
    on.close();
    GenericFileView* again = on.open("three-pages.pdf");
    EXPECT_EQ(again->scrollY(), second);
}
