// Decks saved by LibreOffice (tests/fixtures/presentation/editor/NOTE: six slides titled "Slide 1"
// to "Slide 6", the fifth hidden, on two masters) opened from the documents folder in the
// presentation editor on the headless host and edited as a person would: taps on the strip, the
// "+" button and its chooser, the strip's menu, a long press and drag, a pinch, printing, saving
// and closing. LibreOffice, olefile and pdftotext then read what was saved and printed, in one
// checker run. The editor's first screen per device and orientation is compared with reviewed
// pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/UI/Shell/DetailViewController.h"
#include "Classes/UI/ZoomLabel.h"
#include "Classes/UI/presentation/PresentationViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "platform/store/PlatformFileManager.h"
#include "platform/ui/UIMenuController.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/presentation/ShowEditorOnHost.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/ReviewedWindowPicture.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// A deck copied into a fresh documents folder and opened there, as the file browser opens it.
struct DocumentsDeckEditor {
    HeadlessHost host;
    ShowEditorOpener opener;
    Ref<UIViewController> list = make<UIViewController>();
    Ref<UINavigationController> navigation = make<UINavigationController>(list);
    Ref<PresentationViewController> editor;
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    std::string path;

    DocumentsDeckEditor(const TemporaryFolder& folder, const std::string& name, Size window) : host(window) {
        path = folder.native("Documents/" + name);
        std::filesystem::copy_file(std::string(TSR_FIXTURES_DIR) + "/presentation/editor/" + name, path,
                                   std::filesystem::copy_options::overwrite_existing);
        editor = OpenDocumentsFolderDeck(host, navigation.get(), item, path, name, &opener);
    }
    ~DocumentsDeckEditor() {
        if (editor) editor->StopAutoSaveTimer();
        UIMenuController::sharedMenuController()->setMenuVisible(false);
    }
    PresentationDocument* deck() const { return editor->presentationDocument(); }
    ScrollingSlideList* strip() const { return editor->scrollingSlideList(); }
    Point thumbnail(int32_t i) const { return StripThumbnailCentre(strip(), i); }
    // A person scrolls a thumbnail off the screen into view first (the phone's strip shows three).
    void bringIntoView(int32_t i) {
        const Rect r = strip()->GetSlideRectAtIndex(i), visible = strip()->bounds();
        if (r.origin.x >= visible.origin.x && r.origin.y >= visible.origin.y &&
            r.origin.x + r.size.width <= visible.origin.x + visible.size.width &&
            r.origin.y + r.size.height <= visible.origin.y + visible.size.height - 40)
            return;
        strip()->setContentOffset({strip()->isVertical() ? 0 : std::max(0.0, double(r.origin.x) - 20),
                                   strip()->isVertical() ? std::max(0.0, double(r.origin.y) - 20) : 0});
        host.runUntilIdle();
    }
    void tapThumbnail(int32_t i) {
        bringIntoView(i);
        host.tap(thumbnail(i));
        host.advance(0.4);
        host.runUntilIdle();
    }
    // "+", then the chooser's cell of that layout.
    void addSlide(int32_t layout) { AddSlideThroughChooser(host, editor.get(), layout); }
    // A second tap on the selected slide opens its menu; then a tap on the item.
    void menuCommand(int32_t slide, const std::string& action) {
        tapThumbnail(slide);
        host.tap(thumbnail(slide));
        host.runUntilIdle();
        TapShownMenuAction(host, action);
    }
    // Held 0.6 s, then carried thumbnail by thumbnail to the target and let go.
    void dragSlide(int32_t from, int32_t to) {
        bringIntoView(from);
        EXPECT_TRUE(DragStripThumbnail(host, strip(), from, to)) << "the strip took the thumbnail up";
    }
    // Two fingers on the slide moved apart (or together) by the factor.
    void pinch(double factor) {
        SingleSlideView* slide = editor->singleSlideView();
        const Rect b = slide->bounds();
        const Point c = slide->convertPointToView({b.size.width / 2, b.size.height / 2}, nullptr);
        const double d0 = 80, d1 = 80 * factor;
        host.touchDown(5, {c.x - d0, c.y});
        host.touchDown(6, {c.x + d0, c.y});
        for (int step = 1; step <= 8; ++step) {
            const double d = d0 + (d1 - d0) * step / 8;
            host.touchMove(5, {c.x - d, c.y});
            host.touchMove(6, {c.x + d, c.y});
            host.advance(0.02);
        }
        host.touchUp(5, {c.x - d1, c.y});
        host.touchUp(6, {c.x + d1, c.y});
        host.advance(1.6);
        host.runUntilIdle();
    }
};

// What the checker prints for a deck of these titles (- for none), hidden flags and placeholders.
std::string expectedListing(const std::string& kind, const std::vector<std::string>& rows) {
    std::string out;
    for (size_t i = 0; i < rows.size(); ++i) out += kind + " " + std::to_string(i + 1) + " " + rows[i] + "\n";
    return out;
}

std::string linesStartingWith(const std::string& text, const std::string& prefix) {
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        if (line.rfind(prefix, 0) == 0) out += line + "\n";
        at = end + 1;
    }
    return out;
}

// The scripted run: select, add two slides, duplicate, hide, delete, reorder, pinch, print,
// save, close. Answers the print-out's path.
std::string editDeck(DocumentsDeckEditor& h, const TemporaryFolder& folder, const std::string& pdfName) {
    h.tapThumbnail(2);
    EXPECT_EQ(h.strip()->selectedSlideIndex(), 2);
    EXPECT_EQ(h.editor->singleSlideView()->GetSlide(), h.deck()->slideAtIndex(2));
    h.addSlide(kSlideLayoutTitleAndContent);
    h.addSlide(kSlideLayoutTwoContent);
    EXPECT_EQ(h.deck()->GetSlideCount(), 8u);
    EXPECT_EQ(h.strip()->selectedSlideIndex(), 7);
    h.menuCommand(1, "duplicate");
    EXPECT_EQ(h.deck()->GetSlideCount(), 9u);
    h.menuCommand(2, "hideSlide");
    EXPECT_TRUE(h.deck()->slideAtIndex(2)->GetHidden());
    h.menuCommand(3, "delete:");
    EXPECT_EQ(h.deck()->GetSlideCount(), 8u);
    Slide* first = h.deck()->slideAtIndex(0);
    h.dragSlide(0, 2);
    EXPECT_EQ(h.deck()->slideAtIndex(2), first);
    EXPECT_EQ(h.strip()->slideCount(), 8);

    // Out to half again, then back to about the load-time size: it snaps to "Fit".
    const float fit = h.editor->singleSlideView()->getScaleFactor();
    h.pinch(1.5);
    EXPECT_GT(h.editor->singleSlideView()->getScaleFactor(), fit * 1.2f);
    h.pinch(0.98 / 1.5);
    EXPECT_NEAR(h.editor->singleSlideView()->getScaleFactor(), fit, 1e-4);
    if (ZoomLabel* label = h.editor->zoomLabel()) EXPECT_EQ(label->text()->view(), u"Fit");

    const std::string pdf = folder.native(pdfName);
    EXPECT_TRUE(h.editor->saveInPDFFormat(String::fromUTF8(pdf).get()));
    EXPECT_TRUE(h.editor->IsDirty());
    EXPECT_TRUE(h.editor->save());
    EXPECT_FALSE(h.editor->IsDirty());
    h.editor->closeDocument();
    h.host.advance(1);
    h.host.runUntilIdle();
    EXPECT_EQ(h.opener.closed, 1);
    return pdf;
}

TEST(PresentationEditorDecks, EditedSavedAndPrintedAsLibreOfficeAndOlefileReadThem) {
    TemporaryFolder folder;
    std::filesystem::create_directory(folder.native("Documents"));
    platformstore::setDocumentsFolder(folder.native("Documents"));
    std::string pptx, ppt, pdf;
    {
        // The package on a tablet held sideways.
        DocumentsDeckEditor h(folder, "editor.pptx", HeadlessHost::kTabletSize);
        ASSERT_NE(h.editor, nullptr);
        ASSERT_EQ(h.deck()->GetSlideCount(), 6u);
        EXPECT_TRUE(h.deck()->slideAtIndex(4)->GetHidden());
        pdf = editDeck(h, folder, "editor.pdf");
        pptx = h.path;
    }
    {
        // The binary deck on a phone.
        DocumentsDeckEditor h(folder, "editor.ppt", HeadlessHost::kPhoneSize);
        ASSERT_NE(h.editor, nullptr);
        ASSERT_EQ(h.deck()->GetSlideCount(), 6u);
        editDeck(h, folder, "editor-phone.pdf");
        ppt = h.path;
    }
    platformstore::setDocumentsFolder(std::nullopt);
    // With the variable set to a folder the saved decks and the print-out are kept there, to look at.
    if (const char* keep = std::getenv("TSR_KEEP_PRESENTATION_EDITOR_DECKS"))
        for (const std::string& saved : {pptx, ppt, pdf})
            std::filesystem::copy_file(saved, std::filesystem::path(keep) / std::filesystem::path(saved).filename(),
                                       std::filesystem::copy_options::overwrite_existing);

    const ToolRun run = RunPythonChecker(std::string(TSR_FIXTURES_DIR) + "/presentation/editor/check_saved_decks.py '" +
                                         pptx + "' '" + ppt + "' '" + pdf + "'");
    if (run.status == kToolMissing) GTEST_SKIP() << run.output;
    ASSERT_EQ(run.status, 0) << run.output;
    // Slide 1 dragged behind the duplicate of slide 2 (hidden, its title still a title) and slide
    // 2; slide 3 deleted; the two new slides at the end with their empty title and outline
    // placeholders.
    const std::vector<std::string> rows = {
        "title=Slide 2 hidden=0 shapes=1 classes=title",   "title=Slide 2 hidden=1 shapes=1 classes=title",
        "title=Slide 1 hidden=0 shapes=1 classes=title",   "title=Slide 4 hidden=0 shapes=1 classes=title",
        "title=Slide 5 hidden=1 shapes=1 classes=title",   "title=Slide 6 hidden=0 shapes=1 classes=title",
        "title=- hidden=0 shapes=2 classes=title,outline", "title=- hidden=0 shapes=3 classes=title,outline,outline",
    };
    EXPECT_EQ(linesStartingWith(run.output, "pptx "), expectedListing("pptx", rows)) << run.output;
    // The copy of a slide read from slide-show records holds its title and nothing else: no empty
    // box of no size at the corner, a copy of the drawing's background shape.
    EXPECT_EQ(linesStartingWith(run.output, "ppt "), expectedListing("ppt", rows)) << run.output;
    EXPECT_EQ(linesStartingWith(run.output, "olefile "), "olefile slides=8\n");
    // Two slides a page, each title in its half.
    EXPECT_EQ(linesStartingWith(run.output, "pdf "),
              "pdf pages=4\n"
              "pdf 1 top=Slide 2 bottom=Slide 2\n"
              "pdf 2 top=Slide 1 bottom=Slide 4\n"
              "pdf 3 top=Slide 5 bottom=Slide 6\n"
              "pdf 4 top=- bottom=-\n");
}

// The editor's first screen, strip and slide, per device and orientation.
TEST(PresentationEditorDecks, TheFirstScreenLooksAsReviewed) {
    struct Case {
        const char* name;
        Size window;
    };
    const Case cases[] = {{"tablet-landscape", {1024, 768}}, {"tablet-portrait", {768, 1024}}, {"phone", {320, 568}}};
    TemporaryFolder folder;
    std::filesystem::create_directory(folder.native("Documents"));
    for (const Case& c : cases) {
        DocumentsDeckEditor h(folder, "editor.pptx", c.window);
        ASSERT_NE(h.editor, nullptr);
        h.host.runUntilIdle();
        ExpectWindowLooksAsReviewed(h.host, "presentation/editor", std::string("screen-") + c.name,
                                    "TSR_WRITE_PRESENTATION_EDITOR_PICTURES");
    }
}

}  // namespace
