// The document ruler in the word-processing editor on a tablet, on documents python-docx and
// LibreOffice wrote (tests/fixtures/wpeditor/ruler, see its NOTE): indents and tab stops dragged,
// retyped, inserted and deleted with the finger on the virtual clock, at zoom 1 and 1.5, then
// saved and read back by python-docx and by LibreOffice's flat export; the edited ruler against
// a reviewed picture; the shake's undo-or-redo question; and what the editor answers to the page
// view's reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/UI/wordprocessor/DocumentViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "Classes/iPhone/DocumentRuler.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/TabInfo.h"
#include "engine/richtext/model/TabStop1.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/ReviewedWindowPicture.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// One paragraph as read_ruler.py prints it: indents in twips, tab stops by position.
struct RulerReadParagraph {
    long left = 0, firstLine = 0, right = 0;
    std::map<long, std::string> tabs;
};
using RulerReadFile = std::vector<RulerReadParagraph>;

std::map<std::string, RulerReadFile> readRulerFiles(const std::vector<std::string>& paths) {
    std::string arguments = FixturePath("wpeditor/ruler/read_ruler.py");
    for (const std::string& p : paths) arguments += " '" + p + "'";
    const ToolRun run = RunPythonChecker(arguments);
    EXPECT_EQ(run.status, 0) << run.output;
    std::map<std::string, RulerReadFile> files;
    std::istringstream lines(run.output);
    RulerReadFile* current = nullptr;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("# ", 0) == 0) {
            current = &files[line.substr(2)];
            continue;
        }
        if (!current) continue;
        std::istringstream words(line);
        RulerReadParagraph p;
        words >> p.left >> p.firstLine >> p.right;
        for (std::string tab; words >> tab;)
            if (const size_t colon = tab.find(':'); colon != std::string::npos)
                p.tabs[std::stol(tab.substr(0, colon))] = tab.substr(colon + 1);
        current->push_back(p);
    }
    return files;
}

std::string describeRulerRead(const RulerReadParagraph& p) {
    std::string out = std::to_string(p.left) + " " + std::to_string(p.firstLine) + " " + std::to_string(p.right);
    for (const auto& [at, kind] : p.tabs) out += " " + std::to_string(at) + ":" + kind;
    return out;
}

// Within a twip of each other, every value and every stop.
bool sameRulerRead(const RulerReadParagraph& a, const RulerReadParagraph& b) {
    auto near = [](long x, long y) { return std::labs(x - y) <= 1; };
    if (!near(a.left, b.left) || !near(a.firstLine, b.firstLine) || !near(a.right, b.right)) return false;
    if (a.tabs.size() != b.tabs.size()) return false;
    for (auto i = a.tabs.begin(), j = b.tabs.begin(); i != a.tabs.end(); ++i, ++j)
        if (!near(i->first, j->first) || i->second != j->second) return false;
    return true;
}

struct RulerEditorOpener : OfficeDocumentOpener {
    void documentWasClosed(ZozuraVerazEzazed*) override {}
};

// The editor on a copy of a fixture, on a tablet in landscape, pushed over a list screen.
struct RulerEditorOnHost {
    HeadlessHost host{HeadlessHost::kTabletSize};
    TemporaryFolder& folder;
    RulerEditorOpener opener;
    Ref<UIViewController> list = make<UIViewController>();
    Ref<UINavigationController> navigation = make<UINavigationController>(list);
    Ref<DocumentViewController> editor = make<DocumentViewController>();
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    std::string name;

    RulerEditorOnHost(TemporaryFolder& into, const std::string& fixture)
        : folder(into), name("edited-" + std::filesystem::path(fixture).filename().string()) {
        std::filesystem::copy_file(FixturePath(fixture), folder.native(name));
        item->setFilename(folder.engine(name));
        item->setName(String::fromUTF8(std::filesystem::path(name).stem().string()));
        item->setFileSize(std::filesystem::file_size(folder.native(name)));
        editor->setSheet(item);
        editor->setRootViewController(&opener);
        UIAlertView::takeShownAlerts();
        host.window()->setRootViewController(navigation);
        host.window()->makeKeyAndVisible();
        host.runUntilIdle();
        navigation->pushViewControllerAnimated(editor, false);
        host.runUntilIdle();
        host.advance(1);
    }
    ~RulerEditorOnHost() {
        editor->StopAutoSaveTimer();
        while (UIAlertView* alert = UIAlertView::currentAlert()) {
            alert->setDelegate(nullptr);
            alert->dismissWithClickedButtonIndex(0);
        }
        UIAlertView::takeShownAlerts();
    }
    CoreTextScrollView* page() const { return editor->pageView(); }
    Document1* document() const { return editor->loadedDocument(); }
    DocumentRuler* ruler() const { return editor->documentRuler(); }
    std::string path() const { return folder.native(name); }

    // The caret at the start of paragraph n (0-based), the keyboard up, so the ruler shows it.
    void caretInParagraph(uint32_t n) {
        uint32_t offset = 0;
        for (uint32_t seen = 0; seen < n && offset < document()->GetGlyphLength(); ++offset)
            if (document()->GetCharacterAtOffset(offset) == u'\r') ++seen;
        if (!page()->isFirstResponder()) editor->showKeyboard(nullptr);
        host.advance(1);
        page()->SelectRange(document()->newRange(offset + 1, offset + 1).get());
        host.advance(1);
    }
    ParagraphStyle1* style() const { return page()->GetActiveParagraphStyle(); }
    double left() const { return style()->GetMarginInfo() ? style()->GetMarginInfo()->GetLeftMargin() : 0; }
    double right() const { return style()->GetMarginInfo() ? style()->GetMarginInfo()->GetRightMargin() : 0; }
    double firstLine() const {
        double offset = 0;
        style()->GetFirstLineOffset(&offset);
        return offset;
    }
    // Screen pixels of one logical inch on the ruler.
    double inch() const { return ruler()->logicalUnitsToPixels(1); }
    Point inWindow(const UIView* view, Point at) const { return view->convertPointToView(at, nullptr); }
    // An indent marker's position is kHalfWidth into it: a finger there moves it by just the drag.
    Point centreOf(const UIView* marker) const {
        const double x = dynamic_cast<const RulerBarMoverView*>(marker) ? RulerBarMoverView::kHalfWidth
                                                                        : marker->bounds().size.width / 2;
        return inWindow(marker, {x, marker->bounds().size.height / 2});
    }
    void dragBy(const UIView* marker, double dx, double dy = 0) {
        const Point from = centreOf(marker);
        host.advance(1);
        host.drag(from, {from.x + dx, from.y + dy}, 6, 0.3);
        host.advance(0.5);
    }
    void doubleTap(Point at) {
        host.advance(1);
        host.tap(at);
        host.advance(0.1);
        host.tap(at);
        host.advance(0.5);
    }
    TabStopMoverView* tabAt(double inches) const {
        for (const Ref<TabStopMoverView>& tab : ruler()->tabs())
            if (std::fabs(ruler()->tabPositionOfMarker(tab.get()) - inches) < 0.01) return tab.get();
        return nullptr;
    }
};

long twipsOf(double inches) { return std::lround(inches * 1440); }

}  // namespace

TEST(DocumentRulerSession, DraggedIndentsAndTabStopsSaveWhereIndependentReadersFindThem) {
    if (!HavePythonModule("docx") || !HavePythonModule("lxml") || !HaveCommand("soffice"))
        GTEST_SKIP() << "python-docx, lxml or LibreOffice is not installed";
    const std::vector<std::string> fixtures = {"wpeditor/ruler/ruler.docx", "wpeditor/ruler/ruler.doc"};
    std::vector<std::string> originals;
    for (const std::string& f : fixtures) originals.push_back(FixturePath(f));

    // Every saved file is read in one run of the reader, after the last session.
    TemporaryFolder saved;
    std::vector<std::string> savedPaths;
    std::vector<double> rightIndents;  // inches, where the ruler stopped each
    for (const std::string& fixture : fixtures) {
        SCOPED_TRACE(fixture);
        RulerEditorOnHost h(saved, fixture);
        ASSERT_NE(h.document(), nullptr);
        h.caretInParagraph(0);
        ASSERT_TRUE(h.editor->rulerVisible());

        DocumentRuler* ruler = h.ruler();
        ASSERT_NE(ruler, nullptr);
        ASSERT_NE(h.style(), nullptr);
        const double left0 = h.left(), first0 = h.firstLine();
        ASSERT_NEAR(left0, 1.0, 1e-3);
        ASSERT_NEAR(first0, 0.5, 1e-3);
        ASSERT_EQ(ruler->tabs().size(), 3u);

        // The left indent half an inch on; the first line keeps its offset from it.
        h.dragBy(ruler->leftIndent(), 0.5 * h.inch());
        EXPECT_NEAR(h.left(), 1.5, 0.01);
        EXPECT_NEAR(h.firstLine(), 0.5, 1e-3);
        // The first-line marker to within 0.05 inch of the left indent snaps onto it.
        h.dragBy(ruler->firstLineLeftIndent(), -(0.5 - 0.04) * h.inch());
        EXPECT_EQ(h.firstLine(), 0);
        // The right indent dragged far over the left one stops 12 points right of it.
        h.dragBy(ruler->rightIndent(), -6 * h.inch());
        EXPECT_NEAR(ruler->rightIndent()->frame().origin.x - ruler->leftIndent()->frame().origin.x, 12, 0.5);
        const double rightAfter = h.right();
        EXPECT_GT(rightAfter, 0.5);
        rightIndents.push_back(rightAfter);

        // A double tap on the ruler at 4 inches adds a left stop there; two more on its marker
        // make it centred, then right-aligned.
        const double newAt = 4.0;
        const Point onRuler = h.inWindow(ruler, {ruler->leftEdge() + newAt * h.inch(), 10});
        h.doubleTap(onRuler);
        ASSERT_EQ(ruler->tabs().size(), 4u);
        ASSERT_NE(h.tabAt(newAt), nullptr);
        EXPECT_EQ(h.tabAt(newAt)->GetType(), TabStop1::kLeft);
        for (int32_t type : {1, 2}) {
            h.doubleTap(h.centreOf(h.tabAt(newAt)));
            ASSERT_NE(h.tabAt(newAt), nullptr);
            EXPECT_EQ(h.tabAt(newAt)->GetType(), type);
        }
        // The last stop dragged down off the ruler goes; undo brings it back.
        const double lastAt = h.style()->GetTabInfo()->GetTabStop(3)->GetPosition();
        h.dragBy(h.tabAt(lastAt), 0, 60);
        EXPECT_EQ(h.style()->GetTabInfo()->GetTabStopCount(), 3u);
        h.editor->DoUndo();
        h.host.advance(1);
        ASSERT_NE(h.style(), nullptr);
        EXPECT_EQ(h.style()->GetTabInfo()->GetTabStopCount(), 4u);
        EXPECT_NEAR(h.left(), 1.5, 0.01);
        if (fixture.ends_with(".docx"))
            ExpectWindowLooksAsReviewed(h.host, "wpeditor/ruler", "tablet-ruler-edited", "TSR_WRITE_RULER_SCREENS");

        // A right-to-left paragraph: its left indent is measured from the right edge, so the
        // marker moves left to widen it.
        h.caretInParagraph(2);
        ASSERT_TRUE(ruler->GetRTL());
        const double rtlLeft0 = h.left();
        h.dragBy(ruler->leftIndent(), -0.25 * h.inch());
        EXPECT_NEAR(h.left(), rtlLeft0 + 0.25, 0.01);

        // At zoom 1.5 the same half inch is half as far again on screen.
        CoreTextScrollView* page = h.page();
        h.editor->scrollViewWillBeginZooming(page, page->GetContentWrapperView());
        page->setMaximumZoomScale(std::max(page->maximumZoomScale(), 1.5));
        page->setZoomScale(1.5);
        h.editor->scrollViewDidEndZoomingWithViewAtScale(page, page->GetContentWrapperView(), 1.5);
        h.host.advance(1);
        h.caretInParagraph(1);
        EXPECT_NEAR(ruler->zoomScale(), 1.5, 1e-3);
        const double hangingLeft0 = h.left();
        h.dragBy(ruler->leftIndent(), 0.5 * h.inch());
        EXPECT_NEAR(h.left(), hangingLeft0 + 0.5, 0.01);
        EXPECT_NEAR(h.firstLine(), -0.5, 1e-3);

        ASSERT_TRUE(h.editor->save());
        savedPaths.push_back(h.path());
    }
    ASSERT_EQ(savedPaths.size(), fixtures.size());

    std::vector<std::string> all = originals;
    all.insert(all.end(), savedPaths.begin(), savedPaths.end());
    const std::map<std::string, RulerReadFile> read = readRulerFiles(all);
    for (size_t i = 0; i < fixtures.size(); ++i) {
        SCOPED_TRACE(fixtures[i]);
        const std::string originalName = std::filesystem::path(originals[i]).filename().string();
        const std::string savedName = std::filesystem::path(savedPaths[i]).filename().string();
        ASSERT_TRUE(read.count(originalName) && read.count(savedName));
        // What the readers must find: the fixture's own reading with the edits made.
        RulerReadFile want = read.at(originalName);
        ASSERT_EQ(want.size(), 3u);
        want[0].left += twipsOf(0.5);
        want[0].firstLine = 0;
        want[0].tabs[twipsOf(4.0)] = "right";
        want[2].left += twipsOf(0.25);
        want[1].left += twipsOf(0.5);
        // The right indent is where the ruler stopped it.
        want[0].right = twipsOf(rightIndents[i]);
        const RulerReadFile& got = read.at(savedName);
        ASSERT_EQ(got.size(), 3u);
        for (size_t p = 0; p < 3; ++p)
            EXPECT_TRUE(sameRulerRead(got[p], want[p])) << "paragraph " << p << ": read " << describeRulerRead(got[p])
                                                        << ", expected " << describeRulerRead(want[p]);
    }
}

TEST(DocumentRulerSession, AShakeAsksUndoOrRedoAndTheAnswerTakesOneStep) {
    TemporaryFolder folder;
    RulerEditorOnHost h(folder, "wpeditor/python-docx.docx");
    ASSERT_NE(h.document(), nullptr);
    h.caretInParagraph(0);
    const uint32_t length = h.document()->GetGlyphLength();
    ASSERT_TRUE(h.host.insertText(u"Shaken "));
    h.page()->SetUndoBoundary();
    ASSERT_EQ(h.document()->GetGlyphLength(), length + 7);
    UIAlertView::takeShownAlerts();

    struct Answer {
        int32_t button;
        uint32_t lengthAfter;
    };
    // Undo takes the words back; Redo puts them again; a second Redo has nothing to do.
    for (const Answer& a : {Answer{0, length}, Answer{1, length + 7}, Answer{1, length + 7}}) {
        SCOPED_TRACE(a.button);
        h.host.shake();
        h.host.advance(0.5);
        UIAlertView* alert = UIAlertView::currentAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->tag(), DocumentViewController::kShakeAlertTag);
        EXPECT_EQ(alert->title(), nullptr);
        ASSERT_NE(alert->message(), nullptr);
        EXPECT_EQ(alert->message()->toUTF8(), "Undo or Redo recent changes.");
        ASSERT_EQ(alert->buttonTitles().size(), 2u);
        EXPECT_EQ(alert->cancelButtonIndex(), 0);
        EXPECT_EQ(alert->buttonTitles()[0]->toUTF8(), "Undo");
        EXPECT_EQ(alert->buttonTitles()[1]->toUTF8(), "Redo");
        alert->dismissWithClickedButtonIndex(a.button);
        h.host.advance(0.5);
        EXPECT_EQ(UIAlertView::currentAlert(), nullptr);
        EXPECT_EQ(h.document()->GetGlyphLength(), a.lengthAfter);
    }
}

// What the editor answers to each of the page view's reports, one log line a step on a tablet:
// the ruler shown, the info and insert buttons, the word count's label, the font toolbar's size
// and the ruler's direction.
TEST(DocumentRulerSession, ThePageViewsReportsAnswerAsTheLogSays) {
    TemporaryFolder folder;
    RulerEditorOnHost h(folder, "wpeditor/ruler/ruler.docx");
    ASSERT_NE(h.document(), nullptr);
    ASSERT_NE(h.ruler(), nullptr);
    const auto state = [&h] {
        UISegmentedControl* font = h.editor->fontControl();
        String* size = font ? font->titleForSegmentAtIndex(1) : nullptr;
        ZoomLabel* words = h.editor->wordCountLabel();
        UIBarButtonItem* info = h.editor->infoButton();
        UIBarButtonItem* insert = h.editor->insertObjectButton();
        return std::string("ruler=") + (h.editor->rulerVisible() ? "shown" : "hidden") +
               " info=" + (info ? (info->isEnabled() ? "on" : "off") : "none") +
               " insert=" + (insert ? (insert->isEnabled() ? "on" : "off") : "none") +
               " words=" + (words && words->text() ? words->text()->toUTF8() : "-") +
               " size=" + (size ? size->toUTF8() : "-") + " rtl=" + (h.ruler()->GetRTL() ? "yes" : "no");
    };
    std::vector<std::string> log;
    const auto step = [&](const std::string& name) { log.push_back(name + ": " + state()); };
    step("opened");
    h.caretInParagraph(0);
    step("caret in the first paragraph");
    ASSERT_TRUE(h.host.insertText(u"Two more "));
    h.host.advance(1);
    step("two words and a space typed");
    ASSERT_TRUE(h.host.key("Return"));
    h.host.advance(1);
    step("return");
    h.caretInParagraph(3);
    step("caret in the right-to-left paragraph");
    h.page()->resignFirstResponder();
    h.host.advance(1);
    step("keyboard down");
    // The file sets no size, so the bar shows the size the text is drawn at (it showed 0 pt).
    const std::vector<std::string> expected = {
        "opened: ruler=hidden info=off insert=on words=42 words size=11 pt rtl=no",
        "caret in the first paragraph: ruler=shown info=on insert=on words=42 words size=11 pt rtl=no",
        "two words and a space typed: ruler=shown info=on insert=on words=44 words size=11 pt rtl=no",
        "return: ruler=shown info=on insert=on words=44 words size=11 pt rtl=no",
        "caret in the right-to-left paragraph: ruler=shown info=on insert=on words=44 words size=11 pt rtl=yes",
        "keyboard down: ruler=hidden info=off insert=on words=44 words size=11 pt rtl=yes",
    };
    EXPECT_EQ(log, expected);
}
