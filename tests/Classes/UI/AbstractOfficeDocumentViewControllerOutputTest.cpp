// The editors' base controller turning a document into output and managing its screen furniture,
// on the headless host: PDF export of a paged and of a scrolling printable (read back by poppler's
// pdfinfo, pdftotext and pdftoppm), printing to PDF under the management print policy, the one
// popover at a time, the semi-modal panel and the segment rectangles the popovers anchor to.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "Classes/BuildConfiguration.h"
#include "Classes/UI/AbstractOfficeDocumentViewController.h"
#include "Classes/UI/Choosers/NewNoteObjectViewController.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/NumberedLinesPrintable.h"
#include "tests/Classes/UI/TestEditor.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/ImageSimilarity.h"
#include "tests/support/PDFInfo.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestApplicationHome.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

class PrintingEditor : public TestEditor {
public:
    Ref<NumberedLinesPrintable> printable;
    Object* printableObject() override { return printable.get(); }
};

struct EditorShown {
    HeadlessHost host;
    Ref<PrintingEditor> editor = make<PrintingEditor>();
    Ref<UINavigationController> navigation = make<UINavigationController>(editor);
    explicit EditorShown(Size size = HeadlessHost::kTabletSize) : host(size) {
        host.window()->setRootViewController(navigation);
        host.window()->makeKeyAndVisible();
        host.runUntilIdle();
    }
    ~EditorShown() { UIAlertView::takeShownAlerts(); }
};

// A word of pdftotext -bbox: its text and box.
struct PDFWord {
    std::string text;
    double xMin, yMin;
    int page;
};

std::vector<PDFWord> wordsOf(const std::string& pdf) {
    const ToolRun run = RunShell("pdftotext -bbox '" + pdf + "' -");
    std::vector<PDFWord> words;
    int page = -1;
    // clang-format off
    const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="[0-9.]+">([^<]*)</word>)re");
    // clang-format on
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("<page ") != std::string::npos) ++page;
        std::smatch m;
        if (std::regex_search(line, m, word)) words.push_back({m[3], std::stod(m[1]), std::stod(m[2]), page});
    }
    return words;
}

#define SKIP_WITHOUT_POPPLER()                                                            \
    if (!HaveCommand("pdfinfo") || !HaveCommand("pdftotext") || !HaveCommand("pdftoppm")) \
    GTEST_SKIP() << "no poppler-utils"

}  // namespace

// A paged printable is drawn at offset 0 on every page, a scrolling one at 0, h, 2h ...; both
// export the same page images and text, and each page's words stand where the first page's stand.
TEST(EditorPDFExport, PageOffsetsByKindAndWhatPopplerReads) {
    SKIP_WITHOUT_POPPLER();
    TemporaryFolder folder;
    struct Case {
        bool paged;
        std::vector<float> offsets;
    };
    const Case cases[] = {{true, {0, 0, 0}}, {false, {0, 792, 1584}}};
    for (const Case& c : cases) {
        Ref<PrintingEditor> editor = make<PrintingEditor>();
        editor->printable = make<NumberedLinesPrintable>(3, 10, c.paged);
        const std::string path = folder.native(c.paged ? "paged.pdf" : "scrolling.pdf");
        ASSERT_TRUE(editor->saveInPDFFormat(String::fromUTF8(path).get())) << c.paged;
        std::vector<float> offsets;
        for (const Rect& r : editor->printable->drawRects) {
            offsets.push_back(r.origin.y);
            EXPECT_EQ(r.size.width, 612);
            EXPECT_EQ(r.size.height, 792);
        }
        EXPECT_EQ(offsets, c.offsets) << c.paged;
        EXPECT_EQ(editor->printable->calls,
                  (std::vector<std::string>{"SetPageHeight 792", "prepare", "page 0", "page 1", "page 2", "finish"}));

        EXPECT_EQ(PDFPageSizesOf(PDFInfoOf(path)), (std::vector<std::string>{"612x792", "612x792", "612x792"}));
        // pdftotext reads each drawn line as one word, its box's top at the line's top.
        const std::vector<PDFWord> words = wordsOf(path);
        ASSERT_EQ(words.size(), 30u);
        for (int page = 0; page < 3; ++page)
            for (int k = 0; k < 10; ++k) {
                const PDFWord& line = words[size_t(page * 10 + k)];
                EXPECT_EQ(line.text, "Line " + std::to_string(page * 10 + k + 1));
                EXPECT_EQ(line.page, page);
                EXPECT_NEAR(line.xMin, NumberedLinesPrintable::kLineX, 0.5);
                EXPECT_NEAR(line.yMin, NumberedLinesPrintable::kFirstLineY + NumberedLinesPrintable::kLineStep * k, 0.5)
                    << (c.paged ? "paged" : "scrolling") << " page " << page << " line " << k;
            }
    }
    // The second page of either kind looks as the printable draws that page on its own.
    Ref<graphics::Context> bitmap = graphics::CreateBitmapContext(612, 792);
    ASSERT_TRUE(bitmap);
    bitmap->setFillColor(graphics::Color::whiteColor());
    bitmap->fillRect(RectMake(0, 0, 612, 792));
    Ref<NumberedLinesPrintable> alone = make<NumberedLinesPrintable>(3, 10, true);
    graphics::PushContext(bitmap.get());
    alone->drawPageIntoRect(1, RectMake(0, 0, 612, 792));
    graphics::PopContext();
    Ref<graphics::Image> drawn = bitmap->makeImage();
    const std::vector<double> expected = GreyOfImage(*drawn);
    for (const char* name : {"paged", "scrolling"}) {
        const std::string stem = folder.native(std::string(name) + "-page");
        ASSERT_EQ(RunShell("pdftoppm -r 72 -f 2 -l 2 -png -singlefile '" + folder.native(std::string(name) + ".pdf") +
                           "' '" + stem + "'")
                      .status,
                  0);
        const std::vector<double> rendered = GreyOfPNGFile(stem + ".png");
        ASSERT_EQ(rendered.size(), expected.size());
        EXPECT_GT(StructuralSimilarity(expected, rendered, 612, 792), 0.99) << name;
    }
}

// What the printable answers that cannot be believed gives one default page; its paper is taken
// in inches; a write that cannot happen answers false and leaves what was there.
TEST(EditorPDFExport, PageCountsSizesAndFailures) {
    SKIP_WITHOUT_POPPLER();
    TemporaryFolder folder;
    struct Case {
        int32_t pages;
        std::optional<Size> inches;
        std::vector<std::string> sizes;
    };
    const Case cases[] = {
        {0, std::nullopt, {"612x792"}},      {-5, std::nullopt, {"612x792"}},
        {200000, std::nullopt, {"612x792"}}, {2, Size{8.27f, 11.69f}, {"595x841", "595x841"}},
        {1, Size{0, 11}, {"612x792"}},       {1, Size{1e9f, 11}, {"612x792"}},
    };
    for (const Case& c : cases) {
        Ref<PrintingEditor> editor = make<PrintingEditor>();
        editor->printable = make<NumberedLinesPrintable>(c.pages, 2, true);
        editor->printable->pageSizeInches = c.inches;
        const std::string path = folder.native("out.pdf");
        ASSERT_TRUE(editor->saveInPDFFormat(String::fromUTF8(path).get())) << c.pages;
        EXPECT_EQ(PDFPageSizesOf(PDFInfoOf(path)), c.sizes) << c.pages;
    }
    Ref<PrintingEditor> editor = make<PrintingEditor>();
    editor->printable = make<NumberedLinesPrintable>(1, 1, true);
    EXPECT_FALSE(editor->saveInPDFFormat(String::fromUTF8(folder.native("missing/out.pdf")).get()));
    EXPECT_FALSE(std::filesystem::exists(folder.native("missing/out.pdf")));
    // No printable: nothing to export.
    Ref<TestEditor> plain = make<TestEditor>();
    const std::string kept = folder.native("kept.pdf");
    WriteFileText(kept, "before");
    EXPECT_FALSE(plain->saveInPDFFormat(String::fromUTF8(kept).get()));
    EXPECT_EQ(ReadFileText(kept), "before");
    // Nothing but the PDF is left in the folder: the temporary file was renamed into place.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 2u);
}

// Printing goes to the print host as a PDF of the job's orientation unless the management policy
// forbids it; then the "Feature disabled" alert, no job, and the open popover closes.
TEST(EditorPrinting, PolicyBothWaysAndOrientation) {
    SKIP_WITHOUT_POPPLER();
    TemporaryFolder folder;
    const std::string preferences = std::string(std::getenv("TESSARY_HOME")) + "/Library/Preferences";
    std::filesystem::create_directories(preferences);
    const std::string policy = preferences + "/management.plist";
    ScopedConfigurationOverride managed(ConfigurationValue::EnterpriseManagementBuild, true);
    int jobs = 0;
    UIPrintInteractionController::setPrintHost(
        [&jobs, inner = UIPrintInteractionController::printHostWritingInto(folder.path().string())](
            const std::vector<uint8_t>& pdf, const UIPrintInfo& info, std::string* error) {
            ++jobs;
            return inner(pdf, info, error);
        });
    struct Case {
        bool allowed;
        bool landscape;
        const char* job;
        const char* size;
        // The policy's entries: the feature list's or the print policy's own key.
        const char* entries;
    };
    const Case cases[] = {
        {true, false, "Portrait", "612x792", "<key>features</key><dict><key>0x69</key><true/></dict>"},
        {true, true, "Landscape", "792x612", "<key>print_policy</key><integer>1</integer>"},
        {false, false, "Forbidden", nullptr, "<key>features</key><dict><key>0x69</key><false/></dict>"},
        {false, false, "Refused", nullptr, "<key>print_policy</key><integer>0</integer>"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job);
        WriteFileText(policy, std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>") +
                                  c.entries + "</dict></plist>\n");
        // The tablet held upright or on its side: the status bar's orientation is the window's.
        EditorShown shown(c.landscape ? HeadlessHost::kTabletSize : Size{768, 1024});
        ASSERT_EQ(UIInterfaceOrientationIsLandscape(shown.host.window()->interfaceOrientation()), c.landscape);
        shown.editor->setTitle(String::fromUTF8(c.job));
        shown.editor->printable = make<NumberedLinesPrintable>(2, 5, true);
        Ref<UIPopoverController> popover = make<UIPopoverController>(make<UIViewController>());
        shown.editor->setPopover(popover, 2, 1);
        ASSERT_TRUE(popover->presentPopoverFromRect(RectMake(10, 10, 10, 10), shown.editor->view(),
                                                    UIPopoverArrowDirectionAny, false));
        const int before = jobs;
        shown.editor->printView(shown.editor->printable.get());
        shown.host.advance(1);
        const std::vector<Ref<UIAlertView>> alerts = UIAlertView::takeShownAlerts();
        const std::string file = folder.native(std::string(c.job) + ".pdf");
        if (!c.allowed) {
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0]->title()->toUTF8(), "Feature disabled");
            EXPECT_EQ(alerts[0]->message()->toUTF8(), "Your organisation does not allow printing.");
            EXPECT_EQ(jobs, before);
            EXPECT_FALSE(std::filesystem::exists(file));
            EXPECT_FALSE(popover->isPopoverVisible());
            EXPECT_EQ(shown.editor->popoverBarButtonIndex(), -1);
            continue;
        }
        EXPECT_TRUE(alerts.empty());
        EXPECT_EQ(jobs, before + 1);
        EXPECT_EQ(PDFPageSizesOf(PDFInfoOf(file)), (std::vector<std::string>{c.size, c.size})) << c.job;
        EXPECT_EQ(shown.editor->printRenderer(), nullptr) << "the renderer goes when the job ends";
        EXPECT_EQ(shown.editor->printable->calls.back(), "finish");
        // The renderer draws into the printable rectangle, 18 points in from the paper's edges.
        const std::vector<PDFWord> words = wordsOf(file);
        ASSERT_EQ(words.size(), 10u);
        EXPECT_EQ(words[5].text, "Line 6");
        EXPECT_EQ(words[5].page, 1);
        EXPECT_NEAR(words[5].xMin, NumberedLinesPrintable::kLineX, 0.5);
        EXPECT_NEAR(words[5].yMin, 18 + NumberedLinesPrintable::kFirstLineY, 0.5);
    }
    std::filesystem::remove(policy);
    UIPrintInteractionController::setPrintHost(nullptr);
}

// One popover at a time: opening another closes the first; any dismissal resets both indices.
TEST(EditorPopovers, OneAtATimeAndIndicesAfterDismissal) {
    EditorShown shown;
    PrintingEditor* editor = shown.editor.get();
    EXPECT_EQ(editor->popoverBarButtonIndex(), 0);
    EXPECT_EQ(editor->popoverSegmentIndex(), 0);
    Ref<UIPopoverController> first = make<UIPopoverController>(make<UIViewController>());
    editor->setPopover(first, 3, -1);
    ASSERT_TRUE(
        first->presentPopoverFromRect(RectMake(500, 300, 10, 10), editor->view(), UIPopoverArrowDirectionAny, false));
    Ref<UIPopoverController> second = make<UIPopoverController>(make<UIViewController>());
    editor->setPopover(second, 4, 2);
    EXPECT_FALSE(first->isPopoverVisible());
    EXPECT_EQ(editor->popOverController(), second.get());
    EXPECT_EQ(editor->popoverBarButtonIndex(), 4);
    EXPECT_EQ(editor->popoverSegmentIndex(), 2);
    ASSERT_TRUE(
        second->presentPopoverFromRect(RectMake(500, 300, 10, 10), editor->view(), UIPopoverArrowDirectionAny, false));
    // A tap outside the box: the popover tells the editor, which forgets it.
    second->outsideTapped();
    shown.host.runUntilIdle();
    EXPECT_FALSE(second->isPopoverVisible());
    EXPECT_EQ(editor->popOverController(), nullptr);
    EXPECT_EQ(editor->popoverBarButtonIndex(), -1);
    EXPECT_EQ(editor->popoverSegmentIndex(), -1);

    // The insert chooser in a popover from its button, registered at index 0 with the segment.
    Ref<UIBarButtonItem> insert = make<UIBarButtonItem>(u"Insert"_s, UIBarButtonItem::StylePlain, nullptr);
    editor->navigationItem()->setRightBarButtonItem(insert);
    shown.navigation->navigationBar()->refresh();
    shown.host.runUntilIdle();
    // Without the tables tab the chooser has two pages: the second, the shapes, is asked for.
    editor->showNoteObjectChooserFromButton(insert.get(), 1, 1);
    shown.host.runUntilIdle();
    ASSERT_NE(editor->popOverController(), nullptr);
    EXPECT_TRUE(editor->popOverController()->isPopoverVisible());
    EXPECT_NE(cast<UIPopoverController11>(editor->popOverController()), nullptr);
    EXPECT_EQ(editor->popoverBarButtonIndex(), 0);
    EXPECT_EQ(editor->popoverSegmentIndex(), 1);
    auto* navigation = cast<UINavigationController>(editor->popOverController()->contentViewController());
    ASSERT_NE(navigation, nullptr);
    auto* chooser = cast<NewNoteObjectViewController>(navigation->topViewController());
    ASSERT_NE(chooser, nullptr);
    ASSERT_NE(chooser->GetSegmentedControl(), nullptr);
    EXPECT_EQ(chooser->GetSegmentedControl()->selectedSegmentIndex(), 1);
    EXPECT_FALSE(chooser->showTableTab());
    editor->dismissExistingPopovers();
    EXPECT_EQ(editor->popoverBarButtonIndex(), -1);
}

// The panel slides to 125 points below the host's centre at 320 × (screen height − 250), leaves
// after 0.4 seconds, and an editor released meanwhile is not called back.
TEST(EditorSemiModal, PortraitPanelAndReleaseDuringTheAnimation) {
    EditorShown shown(Size{320, 480});
    PrintingEditor* editor = shown.editor.get();
    UIView* hostView = shown.navigation->view();
    const Point centre = hostView->center();
    editor->pushSemiModalViewController(make<UIViewController>());
    EXPECT_TRUE(editor->isSemiModalViewControllerVisible());
    UIView* panel = hostView->viewWithTag(AbstractOfficeDocumentViewController::kSemiModalPanelTag);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->bounds().size, (Size{320, 230}));
    shown.host.advance(0.35);
    EXPECT_EQ(panel->presentation().center, (Point{centre.x, centre.y + 125}));
    editor->popSemiModalViewController();
    EXPECT_FALSE(editor->isSemiModalViewControllerVisible());
    shown.host.advance(0.2);
    EXPECT_EQ(panel->superview(), hostView) << "still sliding out";
    shown.host.advance(0.3);
    EXPECT_EQ(hostView->viewWithTag(AbstractOfficeDocumentViewController::kSemiModalPanelTag), nullptr);
    // Dismissing with none shown does nothing.
    editor->popSemiModalViewController();

    // A panel pushed and dismissed by an editor that goes before the animations end.
    Ref<UINavigationController> host = make<UINavigationController>(make<UIViewController>());
    shown.host.window()->setRootViewController(host);
    shown.host.runUntilIdle();
    {
        Ref<PrintingEditor> brief = make<PrintingEditor>();
        brief->pushSemiModalViewController(make<UIViewController>(), host.get());
        brief->dismissSemiModalViewController(host.get());
    }
    shown.host.advance(1);
    EXPECT_EQ(host->view()->viewWithTag(AbstractOfficeDocumentViewController::kSemiModalPanelTag), nullptr);
}

// The editors' working area: the screen under the status bar and the navigation bar, given back
// the top layout guide's length, upright or on its side.
TEST(EditorLayout, AppRectAndTopLayoutGuide) {
    struct Case {
        Size screen;
        Rect rect;
    };
    const Case cases[] = {{HeadlessHost::kTabletSize, RectMake(0, 0, 1024, 768)},
                          {Size{768, 1024}, RectMake(0, 0, 768, 1024)},
                          {HeadlessHost::kPhoneSize, RectMake(0, 0, 320, 568)}};
    for (const Case& c : cases) {
        EditorShown shown(c.screen);
        shown.editor->viewDidLayoutSubviews();
        EXPECT_EQ(shown.editor->getNavigationControllerBottom(), 64);
        EXPECT_EQ(shown.editor->getAppRect(), c.rect) << c.screen.width;
        shown.navigation->setNavigationBarHidden(true);
        shown.editor->viewDidLayoutSubviews();
        EXPECT_EQ(shown.editor->getNavigationControllerBottom(), 20);
        EXPECT_EQ(shown.editor->getAppRect(), c.rect) << c.screen.width;
    }
}

TEST(EditorLayout, SegmentRectanglesAndCloseSaveButtons) {
    EditorShown shown;
    Ref<UISegmentedControl> control = make<UISegmentedControl>(std::vector<Ref<String>>{u"a"_s, u"b"_s, u"c"_s});
    control->setFrame(RectMake(100, 7, 151, 30));
    struct Case {
        int32_t index;
        Rect rect;
    };
    const Case cases[] = {{0, RectMake(0, 7, 50, 30)}, {2, RectMake(100, 7, 50, 30)}, {3, Rect{}}, {-1, Rect{}}};
    for (const Case& c : cases)
        EXPECT_EQ(shown.editor->rectOfButtonInSegmentedView(control.get(), c.index), c.rect) << c.index;

    for (const bool save : {false, true}) {
        struct SaveButtonEditor : PrintingEditor {
            bool offerSave = false;
            bool shouldShowSaveButtonInIPadNavigationBar() const override { return offerSave; }
        };
        Ref<SaveButtonEditor> editor = make<SaveButtonEditor>();
        editor->offerSave = save;
        editor->prepareToSetupCloseAndSaveButtons();
        auto* bar = cast<UIToolbar>(editor->substituteLeftBarButtonItem()->customView());
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(bar->items().size(), save ? 2u : 1u);
        EXPECT_EQ(bar->items()[0]->title()->toUTF8(), "Close");
        if (save) EXPECT_EQ(bar->items()[1]->title()->toUTF8(), "Save");
    }
}
