// The read-only viewer on the headless host: text in the encodings files come in, the please-wait
// page before the document, the reading position kept per file, the scroll bar, the load error,
// and printing what is shown (read back by pdftotext).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/UI/Viewers/GenericFileView.h"
#include "Classes/UI/Viewers/GenericFileViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/UIPrintInteractionController.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIValueControls.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestApplicationHome.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// A view that holds no text, such as one showing a PDF or nothing, gives an empty string.
std::string shownTextOf(const GenericFileView* view) {
    const UIWebViewDocument& document = view->document();
    return document.text ? document.text->string()->toUTF8() : std::string();
}

// The viewer pushed over a list screen on the tablet host, for one file of the folder.
struct ViewerOnHost {
    // Destroyed last of the members, so the controllers below never outlive the host they are
    // shown on.
    HeadlessHost host;
    TemporaryFolder folder;
    Ref<UINavigationController> navigation = make<UINavigationController>(make<UIViewController>());
    Ref<GenericFileViewController> viewer;

    // The shown alerts are kept in one list for the whole process. Emptying it here and in the
    // destructor keeps one test's alerts out of the next test's count.
    ViewerOnHost() {
        host.window()->setRootViewController(navigation);
        host.runUntilIdle();
        UIAlertView::takeShownAlerts();
    }
    ~ViewerOnHost() { UIAlertView::takeShownAlerts(); }

    // The file must already be in the folder. A new viewer is made on every call, so a position
    // found after reopening cannot come from the old viewer's state. The item is set before the
    // push, and on return the document has loaded or failed.
    void open(const std::string& name) {
        viewer = make<GenericFileViewController>();
        Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
        item->setFilename(folder.engine(name));
        item->setName(String::fromUTF8(name));
        viewer->setTitle(String::fromUTF8(name));
        viewer->setSheet(item);
        navigation->pushViewControllerAnimated(viewer, false);
        host.runUntilIdle();
    }
    // The viewer member still holds the controller afterwards, so whatever is saved on closing
    // must be saved when the screen is left, not when it is destroyed.
    void close() {
        navigation->popViewControllerAnimated(false);
        host.runUntilIdle();
    }
};

}  // namespace

TEST(GenericFileView, TextEncodingsAsABrowserReadsThem) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* label;  // as the viewer gives it; empty: the bytes decide
        const char* shown;
    };
    // The accented letter takes the two bytes C3 A9 in UTF-8 and the single byte E9 in
    // windows-1252, which is how the cases tell the two readings apart.
    const std::string e_acute_utf8 = "caf\xC3\xA9";
    // The UTF-16 texts contain zero bytes, so their length is given: 2 for the mark plus 4
    // characters of 2 bytes is 10. The little-endian literal is split after its mark because the c
    // would otherwise be read as another hex digit. Bytes that are not valid UTF-8 fall back to
    // windows-1252, where 80 is the euro sign.
    const Case cases[] = {
        {"UTF-8 without a mark", e_acute_utf8, "", "caf\xC3\xA9"},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + e_acute_utf8, "", "caf\xC3\xA9"},
        {"UTF-16 little-endian with a mark",
         std::string("\xFF\xFE"
                     "c\0a\0f\0\xE9\0",
                     10),
         "", "caf\xC3\xA9"},
        {"UTF-16 big-endian with a mark", std::string("\xFE\xFF\0c\0a\0f\0\xE9", 10), "", "caf\xC3\xA9"},
        {"windows-1252 bytes", "caf\xE9 \x80", "", "caf\xC3\xA9 \xE2\x82\xAC"},
        {"us-ascii label reads as windows-1252", "caf\xE9", "us-ascii", "caf\xC3\xA9"},
        {"a mark wins over the label", "\xEF\xBB\xBF" + e_acute_utf8, "us-ascii", "caf\xC3\xA9"},
        {"an unknown label", "caf\xE9", "x-nobody-knows", "caf\xC3\xA9"},
    };
    for (const Case& c : cases) {
        Ref<GenericFileView> view = make<GenericFileView>(RectMake(0, 0, 400, 300));
        view->loadData(c.bytes, "text/plain", c.label);
        EXPECT_EQ(view->content(), GenericFileView::Content::Text) << c.name;
        EXPECT_EQ(shownTextOf(view.get()), c.shown) << c.name;
    }
}

TEST(GenericFileView, PlainTextKeepsMarkupSpacesAndLines) {
    Ref<GenericFileView> view = make<GenericFileView>(RectMake(0, 0, 400, 300));
    // The tags and the ampersand must come out as typed and the double space must stay; the one
    // change is that the CR LF pair becomes a single line feed.
    view->loadData("<b>not bold</b> & co\r\na  b\n", "text/plain", "utf-8");
    const std::string shown = shownTextOf(view.get());
    EXPECT_EQ(shown, "<b>not bold</b> & co\na  b\n");
}

TEST(GenericFileView, KindsByNameAndRefusals) {
    struct Case {
        const char* path;
        const char* mime;
    };
    // The extension is matched without regard to case. An unknown one gives an empty type, and so
    // does a dot that belongs to a folder's name, as in the last path.
    const Case cases[] = {
        {"/d/a.PDF", "application/pdf"}, {"/d/a.png", "image/png"},  {"/d/a.Csv", "text/csv"},
        {"/d/a.html", "text/html"},      {"/d/a.TXT", "text/plain"}, {"/d/a.docx", ""},
        {"/d.x/noextension", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(GenericFileView::MIMETypeForPath(c.path), c.mime) << c.path;

    // Bytes that are no PDF, no picture or a kind it does not show fail the load; nothing is shown.
    struct FailureHeard : UIWebViewDelegate {
        int failed = 0, finished = 0;
        void webViewDidFinishLoad(UIWebView*) override { ++finished; }
        void webViewDidFailLoadWithError(UIWebView*, const std::string&) override { ++failed; }
    };
    // The same bytes serve for all three kinds: they begin like a PDF but hold no document, they
    // are no picture, and the zip type is not one the view shows.
    for (const char* mime : {"application/pdf", "image/png", "application/zip"}) {
        // Declared before the view, so the delegate is still there when the view is destroyed.
        FailureHeard heard;
        Ref<GenericFileView> view = make<GenericFileView>(RectMake(0, 0, 400, 300));
        view->setWebDelegate(&heard);
        view->loadData("%PDF-1.4 truncated", mime, "");
        // Checked straight after loadData with no run loop turned, so the failure has to be
        // reported within the call, once and without a finish as well.
        EXPECT_EQ(heard.failed, 1) << mime;
        EXPECT_EQ(heard.finished, 0) << mime;
        EXPECT_EQ(view->content(), GenericFileView::Content::None) << mime;
    }
}

TEST(GenericFileViewController, PleaseWaitPageThenTheDocumentAsText) {
    ViewerOnHost shown;
    // Capital TXT is text all the same; bytes that are no Unicode still show.
    shown.folder.write("NOTES.TXT", std::string("Grand total \xA3"
                                                "5\n"));
    shown.open("NOTES.TXT");
    // Opening ran the host until idle, so the please-wait page must already have given way to the
    // document.
    ASSERT_TRUE(shown.viewer->mainViewLoaded());
    EXPECT_EQ(shown.viewer->webView()->content(), GenericFileView::Content::Text);
    // The lone byte A3 is not valid UTF-8, so it is read as windows-1252 and becomes the pound
    // sign, C2 A3. The 5 stands in its own literal so that it is not taken for a hex digit.
    EXPECT_EQ(shownTextOf(shown.viewer->webView()),
              "Grand total \xC2\xA3"
              "5\n");
    EXPECT_TRUE(UIAlertView::takeShownAlerts().empty());
}

TEST(GenericFileViewController, ReadingPositionPerFileSurvivesAReopen) {
    ViewerOnHost shown;
    std::string text;
    for (int line = 0; line < 400; ++line) text += "Line " + std::to_string(line) + "\n";
    shown.folder.write("long.txt", text);
    shown.open("long.txt");
    GenericFileView* view = shown.viewer->webView();
    // Makes sure that 1234 is a position this document can really scroll to.
    ASSERT_GT(view->scrollHeight(), 2000);
    EXPECT_EQ(view->scrollY(), 0) << "a file never seen opens at its top";
    view->scrollTo(1234);
    shown.close();
    // Positions are kept by path and can be read without a viewer, here while the file is closed.
    EXPECT_EQ(GenericFileViewController::lastYOffsetOfFile(shown.folder.engine("long.txt").get()), 1234);

    shown.open("long.txt");
    EXPECT_EQ(shown.viewer->webView()->scrollY(), 1234);
    UISlider* bar = shown.viewer->scrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->value(), 1234);
    // The slider counts in the page's own units, from the top to the full content height, so its
    // value equals the scroll position.
    EXPECT_EQ(bar->maximumValue(), shown.viewer->webView()->scrollHeight());
    EXPECT_FALSE(bar->isHidden()) << "a long document shows its scroll bar";

    // Dragging the bar to its end scrolls the page to its end, no further.
    bar->setValue(bar->maximumValue());
    // Called by hand, as a drag would do after moving the slider.
    shown.viewer->scrollChanged();
    GenericFileView* again = shown.viewer->webView();
    // The slider's maximum is the full height, but the page stops one view height earlier: with a
    // content of 3000 and a view of 500, at 2500.
    EXPECT_EQ(again->scrollY(), int32_t(again->contentSize().height - again->bounds().size.height));

    // An empty path stores nothing; a path never seen reads 0.
    GenericFileViewController::setLastYOffset(77, String::literal(u"").get());
    EXPECT_EQ(GenericFileViewController::lastYOffsetOfFile(String::literal(u"").get()), 0);
    EXPECT_EQ(GenericFileViewController::lastYOffsetOfFile(String::literal(u"/never/seen.txt").get()), 0);
}

TEST(GenericFileViewController, ShortDocumentShowsNoScrollBarAndTapsKeepItHidden) {
    ViewerOnHost shown;
    shown.folder.write("short.txt", std::string("one line\n"));
    shown.open("short.txt");
    shown.host.advance(1);
    UISlider* bar = shown.viewer->scrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isHidden());
    // A tap would bring up the bar of a long document; this one fits the view, so the bar must
    // stay hidden.
    shown.viewer->touchesEnded();
    shown.host.advance(1);
    EXPECT_TRUE(bar->isHidden());
    // The scroll bar's timer was started all the same, and hides it after five seconds.
    EXPECT_TRUE(shown.viewer->scrollBarTimerPending());
    // Half a second beyond the timer's span, so it has certainly fired.
    shown.host.advance(GenericFileViewController::kScrollBarShowSeconds + 0.5);
    EXPECT_FALSE(shown.viewer->scrollBarTimerPending());
}

TEST(GenericFileViewController, AFileThatCannotBeShownAlertsAndLeaves) {
    ViewerOnHost shown;
    shown.folder.write("broken.pdf", std::string("%PDF-1.7 but nothing else"));
    shown.open("broken.pdf");
    // Takes the alerts out of the shared list, so the one found here is not seen again later.
    std::vector<Ref<UIAlertView>> alerts = UIAlertView::takeShownAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title()->toUTF8(), "Error");
    EXPECT_EQ(alerts[0]->message()->toUTF8(), "Error loading document");
    // Leaving hangs on this dismissal: once it is handled, only the list screen remains on the
    // stack.
    alerts[0]->dismissWithClickedButtonIndex(0);
    shown.host.runUntilIdle();
    EXPECT_EQ(shown.navigation->viewControllers().size(), 1u);
}

TEST(GenericFileViewController, PDFPagesShownAndPrintedWithTheirText) {
    if (!graphics::PDFPages::available()) GTEST_SKIP() << "poppler-glib is not installed";
    ViewerOnHost shown;
    std::filesystem::copy_file(FixturePath("app/viewers/three-pages.pdf"), shown.folder.native("three.pdf"));
    shown.open("three.pdf");
    GenericFileView* view = shown.viewer->webView();
    ASSERT_EQ(view->content(), GenericFileView::Content::PDF);
    ASSERT_EQ(view->pdfPages()->pageCount(), 3);
    // Three A4 pages at the view's width, one under another.
    EXPECT_GT(view->scrollHeight(), 3 * view->bounds().size.width);

    std::vector<std::vector<uint8_t>> printed;
    // Stands in for the printer: it keeps the PDF it is handed and reports success. It refers to
    // the local vector, so it is removed right after printing, with no assertion in between that
    // could return early.
    UIPrintInteractionController::setPrintHost(
        [&printed](const std::vector<uint8_t>& pdf, const UIPrintInfo&, std::string*) {
            printed.push_back(pdf);
            return true;
        });
    shown.viewer->print();
    shown.host.runUntilIdle();
    UIPrintInteractionController::setPrintHost(nullptr);
    ASSERT_EQ(printed.size(), 1u);
    // Skips just the reading back; the checks on the view and the single print job have already
    // run.
    if (!HaveCommand("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    const std::string out = shown.folder.native("printed.pdf");
    WriteFileBytes(out, printed.front());
    const std::string source = shown.folder.native("three.pdf");
    EXPECT_EQ(RunShell("pdfinfo '" + out + "' | sed -n 's/^Pages: *//p'").output, "3\n");
    // Equal output means the printed pages carry real text, in the same order as the source, and
    // not pictures of it.
    EXPECT_EQ(RunShell("pdftotext '" + out + "' -").output, RunShell("pdftotext '" + source + "' -").output);
}
