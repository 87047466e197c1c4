// The word-processing editor on the headless host, on documents python-docx and LibreOffice wrote
// (tests/fixtures/wpeditor, see its NOTE): the load road with its password loop and failures, the
// frames per device, orientation and ruler state, undo cookies, the find steps, the labels and
// the bars, and a saved document read back by python-docx and antiword.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Classes/UI/ActivityScreen.h"
#include "Classes/UI/MenuItem.h"
#include "Classes/UI/MenuToolbar.h"
#include "Classes/UI/Shell/DetailViewController.h"
#include "Classes/UI/SlidingToolbar.h"
#include "Classes/UI/UITextAlert.h"
#include "Classes/UI/ZoomLabel.h"
#include "Classes/UI/wordprocessor/DocumentViewController.h"
#include "Classes/UI/wordprocessor/SearchBarView.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/LayoutGeometry.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "app/wordprocessor/view/CursorController.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/PaperInfo.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIResponder.h"
#include "platform/ui/UIValueControls.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;
using namespace tsr::testing;
namespace lg = tsr::layoutgeometry;

namespace {

// Opens lo-rc4.doc. The prompt test types it, and the saving test types it and then also hands it
// to the script that reads the saved file back.
const char* const kFixturePassword = "gamma-Key7";

// A null string becomes "(none)", so a missing title or label shows up as a readable mismatch in
// the failure output instead of being dereferenced.
std::string utf8Text(const String* text) { return text ? text->toUTF8() : std::string("(none)"); }

// Takes the place of the screen that opened the document. It counts the calls rather than setting
// a flag, so a test can demand exactly one closing and would notice a second.
struct ClosingOpener : OfficeDocumentOpener {
    int closed = 0;
    void documentWasClosed(ZozuraVerazEzazed*) override { ++closed; }
};

// One editor on a copy of a fixture, pushed over a list screen.
struct WordEditorOnHost {
    // Members are destroyed in reverse order, so the editor and the navigation controller are let
    // go while the host, the folder and the opener still exist. The editor is given a plain
    // pointer to the opener, so the opener has to stay declared above it.
    HeadlessHost host;
    TemporaryFolder folder;
    ClosingOpener opener;
    Ref<UIViewController> list = make<UIViewController>();
    Ref<UINavigationController> navigation = make<UINavigationController>(list);
    // The fixture keeps its own reference, so a test can still ask the editor questions after it
    // has been popped from the navigation controller.
    Ref<DocumentViewController> editor = make<DocumentViewController>();
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    std::string name;

    // Only prepares the item and the editor; nothing is loaded until open(). Tests use that gap to
    // overwrite the file, to save a blank document over it, or to switch the save button off.
    WordEditorOnHost(const std::string& fixture, Size window = HeadlessHost::kTabletSize,
                     const std::string& fixtureFolder = "wpeditor/")
        : host(window), name(std::filesystem::path(fixture).filename().string()) {
        // A fixture's name, or a file's absolute path.
        const bool absolute = std::filesystem::path(fixture).is_absolute();
        // Works on a copy, so a test that saves or spoils the file leaves the shared fixture as it
        // was. The copy keeps only the last part of the path, and its extension with it.
        std::filesystem::copy_file(absolute ? fixture : FixturePath(fixtureFolder + fixture), folder.native(name));
        item->setFilename(folder.engine(name));
        item->setName(String::fromUTF8(std::filesystem::path(name).stem().string()));
        item->setFileSize(std::filesystem::file_size(folder.native(name)));
        editor->setSheet(item);
        editor->setRootViewController(&opener);
        // The record of shown alerts is static and so outlives each editor. It is emptied here and
        // again in the destructor, so one test does not see another's alerts.
        UIAlertView::takeShownAlerts();
    }
    // Leaves nothing behind for the next test: the autosave timer is stopped first, then the
    // alerts still showing are taken down one after another.
    ~WordEditorOnHost() {
        editor->StopAutoSaveTimer();
        while (UIAlertView* alert = UIAlertView::currentAlert()) {
            // The delegate goes before the dismissal, so button 0 is not reported to an editor
            // that is being torn down. For a load failure or a password prompt that report would
            // close the document.
            alert->setDelegate(nullptr);
            alert->dismissWithClickedButtonIndex(0);
        }
        UIAlertView::takeShownAlerts();
    }
    // Shows the list screen first, so the editor has something to be popped back to, then pushes
    // the editor without animation. The last second of host time lets the load and the fade-in
    // finish; a file with a password is left standing at its prompt.
    void open() {
        host.window()->setRootViewController(navigation);
        host.window()->makeKeyAndVisible();
        host.runUntilIdle();
        navigation->pushViewControllerAnimated(editor, false);
        host.runUntilIdle();
        host.advance(1);
    }
    CoreTextScrollView* page() const { return editor->pageView(); }
    // Null as long as nothing has been loaded, for instance after a wrong password. text() then
    // gives an empty string.
    Document1* document() const { return editor->loadedDocument(); }
    std::string path() const { return folder.native(name); }
    bool onTop() const { return navigation->topViewController() == editor.get(); }
    // The document's text, paragraph marks as '|'.
    std::u16string text() const {
        std::u16string out;
        Document1* d = document();
        // One character goes out for each glyph offset, and a paragraph mark is swapped for a
        // single '|'. An index into the result is therefore a glyph offset too, which is what lets
        // the find tests compare findAll() with selectionStart().
        for (uint32_t i = 0; d && i < d->GetGlyphLength(); ++i) {
            const char16_t c = d->GetCharacterAtOffset(i);
            out.push_back(c == u'\r' ? u'|' : c);
        }
        return out;
    }
    // A caret is a range whose start and end are equal. The document must be loaded, since the
    // range is made by it.
    void caretAt(uint32_t offset) {
        Ref<DocumentRange> r = document()->newRange(offset, offset);
        page()->SelectRange(r.get());
    }
    uint32_t selectionStart() const { return page()->documentInfo()->GetSelectionRange()->GetStart()->glyphOffset(); }
    uint32_t selectionEnd() const { return page()->documentInfo()->GetSelectionRange()->GetEnd()->glyphOffset(); }
    // Inserts directly into the page, whichever view has the keyboard, and replaces a selection if
    // there is one. host.insertText() is the other way in: it delivers to the first responder,
    // such as the search field.
    void typeText(const char16_t* text) {
        page()->insertTextAtCurrentInsertionPoint(String::literal(text).get());
        host.runUntilIdle();
    }
    // The password prompt answered: OK with the text, or Cancel.
    void answerPassword(const char* password) {
        // The cast gives null when no alert is up or when it is of another kind, such as the load
        // failure. The assertion then leaves only this helper, not the test that called it.
        auto* alert = cast<UITextAlert>(UIAlertView::currentAlert());
        ASSERT_NE(alert, nullptr);
        if (password) {
            // The text has to be in the field before the button is pressed, because the dismissal
            // is what sets off the next attempt to load.
            alert->textField()->setText(String::fromUTF8(password));
            alert->dismissWithClickedButtonIndex(1);
        } else {
            alert->dismissWithClickedButtonIndex(0);
        }
        // Gives the new attempt time to end, either with a loaded document or with the next prompt
        // on screen.
        host.advance(1);
    }
};

// Start offsets of all matches in rising order. The search resumes one character after each hit,
// so overlapping matches count as well: "aa" in "aaaa" gives 0, 1 and 2.
std::vector<size_t> findAll(const std::u16string& text, const std::u16string& what) {
    std::vector<size_t> at;
    for (size_t p = text.find(what); p != std::u16string::npos; p = text.find(what, p + 1)) at.push_back(p);
    return at;
}

}  // namespace

TEST(WordEditor, TheFileBrowserMakesThisEditorForWordProcessingDocuments) {
    // Only the file name is set and no such file exists, so the choice of editor has to come from
    // the name.
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    for (const char* file : {"a.docx", "b.doc"}) {
        item->setFilename(String::fromUTF8(file));
        const auto kind = DetailViewController::editorKindForItem(item.get());
        EXPECT_TRUE(cast<DocumentViewController>(DetailViewController::makeEditor(kind).get())) << file;
    }
}

TEST(WordEditor, EachFixtureOpensFadesInAndCountsItsWords) {
    for (const char* fixture : {"python-docx.docx", "lo.docx", "lo.doc"}) {
        SCOPED_TRACE(fixture);
        WordEditorOnHost h(fixture);
        h.open();
        ASSERT_NE(h.document(), nullptr);
        ASSERT_NE(h.page(), nullptr);
        // The page must lay out the very object the editor loaded, not an equal one; otherwise
        // edits made through the page would miss the document that gets saved.
        EXPECT_EQ(h.page()->documentInfo()->document(), h.document());
        EXPECT_DOUBLE_EQ(h.page()->alpha(), 1.0);
        EXPECT_GE(h.page()->pageCount(), 1);
        const std::u16string text = h.text();
        EXPECT_NE(text.find(u"Alpha beta gamma delta."), std::u16string::npos);
        ZoomLabel* words = h.editor->wordCountLabel();
        ASSERT_NE(words, nullptr);
        EXPECT_FALSE(words->isHidden());
        // 4 + 7 + 4 + 2 words, then 40 filler lines of 11 words.
        EXPECT_EQ(utf8Text(words->text()), "457 words");
        // Loading, laying out and counting words must not count as an edit.
        EXPECT_FALSE(h.editor->IsDirty());
    }
}

TEST(WordEditor, ABrokenFileShowsLoadFailedAndItsDismissalClosesTheEditor) {
    WordEditorOnHost h("python-docx.docx");
    {
        // The copy is overwritten before the editor looks at it. It keeps the zip signature at the
        // front, so the file is taken for an archive and fails while its records are read, not
        // because its type is unknown.
        std::FILE* f = std::fopen(h.path().c_str(), "wb");
        std::fputs("PK\3\4 not really a package", f);
        std::fclose(f);
    }
    h.open();
    UIAlertView* alert = UIAlertView::currentAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->tag(), AbstractOfficeDocumentViewController::kLoadFailedAlertTag);
    EXPECT_EQ(utf8Text(alert->title()), "Load Failed");
    // The archive reader's cause, as every command gives it.
    EXPECT_EQ(utf8Text(alert->message()), "Damaged: the zip archive ends inside a record.");
    // The failed editor stays on screen behind its alert. Only the dismissal pops it and tells the
    // opener, once.
    EXPECT_TRUE(h.onTop());
    alert->dismissWithClickedButtonIndex(0);
    h.host.advance(1);
    EXPECT_FALSE(h.onTop());
    EXPECT_EQ(h.opener.closed, 1);
    EXPECT_EQ(h.item->workbook(), nullptr);
}

TEST(WordEditor, ThePasswordPromptRepeatsUntilTheRightPasswordAndCancelCloses) {
    struct Case {
        const char* fixture;
        const char* folder;
        const char* password;
    };
    // One binary document and one package, so both formats go through the same prompt loop. The
    // second password has a letter outside ASCII, written as its two UTF-8 bytes, so the text must
    // come through the field and into the decryption unharmed.
    const Case cases[] = {
        {"lo-rc4.doc", "wpeditor/", kFixturePassword},
        {"lo-agile-sha512-aes256.docx", "docx/", "p\xC3\xA4ss-W0rd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        {
            // The block ends this editor before the Cancel half starts, so the second one begins
            // with a fresh copy and no alert showing.
            WordEditorOnHost h(c.fixture, HeadlessHost::kTabletSize, c.folder);
            h.open();
            auto* prompt = cast<UITextAlert>(UIAlertView::currentAlert());
            ASSERT_NE(prompt, nullptr);
            EXPECT_EQ(prompt->tag(), AbstractOfficeDocumentViewController::kPasswordAlertTag);
            // Copied out now, because the first prompt is gone by the time the titles are
            // compared. The second prompt has to read differently, so the user can tell a refused
            // password from a first request.
            const std::string firstTitle = utf8Text(prompt->title());
            h.answerPassword("wrong one");
            auto* again = cast<UITextAlert>(UIAlertView::currentAlert());
            ASSERT_NE(again, nullptr);
            EXPECT_NE(utf8Text(again->title()), firstTitle);
            // A refused password must not leave a half-read document in the editor.
            EXPECT_EQ(h.document(), nullptr);
            h.answerPassword(c.password);
            EXPECT_EQ(UIAlertView::currentAlert(), nullptr);
            ASSERT_NE(h.document(), nullptr);
            EXPECT_TRUE(h.onTop());
        }
        {
            // Cancel is tried on the very first prompt. It has to close the editor just as a
            // dismissed load failure does: popped from the list, and the opener told once.
            WordEditorOnHost h(c.fixture, HeadlessHost::kTabletSize, c.folder);
            h.open();
            h.answerPassword(nullptr);
            EXPECT_FALSE(h.onTop());
            EXPECT_EQ(h.opener.closed, 1);
        }
    }
}

TEST(WordEditor, NewDocumentPaperFollowsTheSettingAndStaysPortrait) {
    // Overrides the one setting the paper code is asked about here, so each row picks its own
    // value without touching stored preferences.
    struct PaperSetting : DocumentEditorSettings {
        int32_t value = 0;
        int32_t getDefaultPaperSize() override { return value; }
    };
    struct Case {
        int32_t setting;
        double width, height;
    };
    // clang-format off
    const Case cases[] = {
        {0, 8.5, 11.0}, {1, 8.5, 14.0}, {2, 8.27, 11.69}, {3, 5.83, 8.27},
        {4, 1.25, 2.5}, {-1, 1.25, 2.5},  // outside the table: the size the paper had
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        PaperSetting setting;
        setting.value = c.setting;
        Ref<PaperInfo> paper = make<PaperInfo>();
        // An odd size, turned to landscape, so a value the call leaves alone can be told from one
        // it sets. With setting 1 the paper becomes 8.5 by 14; with 4 or -1 it stays 1.25 by 2.5
        // but still turns to portrait.
        paper->SetWidth_(1.25);
        paper->SetHeight_(2.5);
        paper->SetPortrait_(false);
        DocumentViewController::SetPaperPropertiesFromDefaultTemplate(paper.get(), &setting);
        EXPECT_TRUE(paper->GetPortrait());
        EXPECT_DOUBLE_EQ(paper->GetWidth(), c.width);
        EXPECT_DOUBLE_EQ(paper->GetHeight(), c.height);
    }
}

// The vertical positions are in the editor view's own coordinates. On a tablet the ruler's top
// lies 44 below the format bar's in every row: -70 + 44 = -26 when hidden and -2 + 44 = 42 when
// shown, so both move down together by 68. On a phone the hidden ruler is parked exactly its own
// height above the view, at -40.
TEST(WordEditor, ViewsSitByDeviceOrientationAndRulerState) {
    struct Case {
        const char* name;
        Size window;
        bool ruler;
        bool formatBar, menuToolbar;
        double formatBarY;  // tablet
        double rulerY;  // the ruler's top
        double toolbarY;  // phone: the menu toolbar's top
        bool navigationBarHidden;
    };
    // The navigation controller lays the editor's views out below its bar, so nothing of the bars
    // lies over them: the ruler and the tablet's format bar hide above the views' top, under the
    // navigation bar, until the page takes the keyboard, and then come down to just below it. The
    // phone's toolbar stands at the foot of the 524-point view (the landscape phone hides it below).
    // clang-format off
    const Case cases[] = {
        {"tablet landscape, ruler hidden",  {1024, 768}, false, true,  false, -70, -26, 0,   false},
        {"tablet landscape, ruler shown",   {1024, 768}, true,  true,  false, -2,  42,  0,   false},
        {"tablet portrait, ruler hidden",   {768, 1024}, false, true,  false, -70, -26, 0,   false},
        {"phone portrait, ruler hidden",    {320, 568},  false, false, true,  0,   -40, 480, false},
        {"phone portrait, ruler shown",     {320, 568},  true,  false, true,  0,   0,   480, false},
        {"phone landscape, ruler hidden",   {568, 320},  false, false, true,  0,   -40, 320, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WordEditorOnHost h("python-docx.docx", c.window);
        h.open();
        // Asked for only after the load, since the ruler belongs to the opened document's views.
        // The extra second lets it reach its final place before the frames are read.
        if (c.ruler) {
            h.editor->ShowRulerBar(true);
            h.host.advance(1);
        }
        EXPECT_EQ(h.editor->rulerVisible(), c.ruler);
        EXPECT_EQ(h.editor->formatBar() != nullptr, c.formatBar);
        EXPECT_EQ(h.editor->menuToolbar() != nullptr, c.menuToolbar);
        const Rect app = h.editor->getAppRect();
        EXPECT_EQ(h.page()->frame().size.width, app.size.width);
        ASSERT_NE(h.editor->ruler(), nullptr);
        EXPECT_DOUBLE_EQ(h.editor->ruler()->frame().origin.y, c.rulerY);
        EXPECT_DOUBLE_EQ(h.editor->ruler()->frame().size.height, 40);
        // A tablet has no menu toolbar and a phone has no format bar, so these two comparisons run
        // only for the bar the row expects. The 0 in the other column is a filler that is not
        // compared.
        if (c.formatBar) EXPECT_DOUBLE_EQ(h.editor->formatBar()->frame().origin.y, c.formatBarY);
        if (c.menuToolbar) EXPECT_DOUBLE_EQ(h.editor->menuToolbar()->frame().origin.y, c.toolbarY);
        EXPECT_EQ(h.navigation->isNavigationBarHidden(), c.navigationBarHidden);
        // Every view the editor finds by tag is there.
        for (int32_t tag : {DocumentViewController::kZoomLabelTag, DocumentViewController::kPageViewTag,
                            DocumentViewController::kRulerTag, DocumentViewController::kWordCountLabelTag})
            EXPECT_NE(h.editor->view()->viewWithTag(tag), nullptr) << tag;
    }
}

// Typing as a person starts it: the page takes the keyboard, and on a tablet the format bar and
// the ruler come down to just below the navigation bar; the page's text comes down with them and
// is never under them, neither in a document that was opened nor in a new one, and it stays put
// while the words are typed. A phone keeps its ruler away while typing.
// The phone's bottom toolbar stands at the foot of the window with the keyboard down, whole, and
// above the keyboard with it up.
TEST(WordEditor, ThePhonesToolbarStandsAtTheWindowsFoot) {
    WordEditorOnHost h("python-docx.docx", {320, 568});
    h.open();
    ASSERT_NE(h.document(), nullptr);
    MenuToolbar* toolbar = h.editor->menuToolbar();
    ASSERT_NE(toolbar, nullptr);
    UIWindow* window = h.host.window();
    // Measured anew on each call, in window coordinates, because the toolbar moves with the
    // keyboard and its frame is relative to the view that holds it.
    const auto inWindow = [&] { return toolbar->convertRectToView(toolbar->bounds(), window); };
    EXPECT_FALSE(toolbar->isHidden());
    EXPECT_NEAR(lg::maxY(inWindow()), window->bounds().size.height, 1);
    h.editor->showKeyboard(nullptr);
    h.host.advance(1);
    // Without the page as first responder there would be no keyboard, and the check below would
    // compare against a height of 0.
    ASSERT_TRUE(h.page()->isFirstResponder());
    const double keyboard = h.page()->keyboardHeight();
    ASSERT_GT(keyboard, 0);
    EXPECT_LE(lg::maxY(inWindow()), window->bounds().size.height - keyboard + 1);
    // Taking the keyboard away from the page, rather than pressing the button again, must bring
    // the toolbar back too.
    h.page()->resignFirstResponder();
    h.host.advance(1);
    EXPECT_NEAR(lg::maxY(inWindow()), window->bounds().size.height, 1);
}

TEST(WordEditor, TypingBringsTheBarsDownWithoutCoveringOrMovingTheText) {
    struct Case {
        const char* name;
        Size window;
        bool newDocument;
    };
    // clang-format off
    const Case cases[] = {
        {"tablet landscape",              {1024, 768}, false},
        {"tablet portrait",               {768, 1024}, false},
        {"tablet landscape, new document", {1024, 768}, true},
        {"phone portrait",                {320, 568},  false},
        {"phone portrait, new document",  {320, 568},  true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WordEditorOnHost h("python-docx.docx", c.window);
        if (c.newDocument) {
            // As the file browser makes one: a blank document saved under the name, then opened.
            Ref<PaperInfo> paper = make<PaperInfo>();
            paper->SetWidth_(8.5);
            paper->SetHeight_(11);
            paper->SetPortrait_(true);
            // The blank document is saved over the copied fixture, since the item already carries
            // that file name. The workbook is then dropped, so open() has to read the file back
            // instead of finding the document in memory.
            h.item->setWorkbook(DOCXReaderWriter::NewDocumentForDOCX(paper.get()));
            ASSERT_TRUE(h.item->save());
            h.item->setWorkbook(nullptr);
            h.item->setIsNewFile(true);
        }
        h.open();
        ASSERT_NE(h.document(), nullptr);
        UIWindow* window = h.host.window();
        auto inWindow = [&](UIView* v) { return v->convertRectToView(v->bounds(), window); };
        // The bottom edge of the navigation bar in window coordinates. The bars, the ruler and the
        // caret live in different views, so everything here is converted to the window before it
        // is compared.
        const double navigationBottom = lg::maxY(inWindow(h.navigation->navigationBar()));
        // The caret's line: the first line of the page.
        auto caretTop = [&] { return inWindow(h.page()->cursorController()->GetCursorView()).origin.y; };

        h.editor->showKeyboard(nullptr);
        h.host.advance(1);
        ASSERT_TRUE(h.page()->isFirstResponder());
        // Placed after the keyboard has come up, so the text lands at the very start of the page,
        // the place the bars are most likely to cover.
        h.caretAt(0);
        ASSERT_TRUE(h.host.insertText(u"Typed"));
        h.host.advance(1);
        double coveredTo = navigationBottom;  // the lowest bar that shows
        if (SlidingToolbar* bar = h.editor->formatBar()) {
            const Rect b = inWindow(bar);
            // The bar may sit up to two points under the navigation bar, in line with the -2 it
            // has in the frame table of the test above.
            EXPECT_NEAR(b.origin.y, navigationBottom, 2);
            const Rect r = inWindow(h.editor->ruler());
            EXPECT_FALSE(h.editor->ruler()->isHidden());
            // The ruler starts exactly where the format bar ends, with neither gap nor overlap, so
            // its lower edge is the lowest one the text has to clear.
            EXPECT_DOUBLE_EQ(r.origin.y, lg::maxY(b));
            coveredTo = lg::maxY(r);
        } else {
            EXPECT_FALSE(h.editor->rulerVisible());
            // The phone's ruler is still there but has to lie wholly above the lower edge of the
            // navigation bar, where it covers no text.
            EXPECT_LE(lg::maxY(inWindow(h.editor->ruler())), navigationBottom);
        }
        // Read once the bars have settled. The second piece of text must leave it exactly the
        // same, so a page that scrolls a little with each keystroke fails here.
        const double top = caretTop();
        EXPECT_GE(top, coveredTo);
        ASSERT_TRUE(h.host.insertText(u" more"));
        h.host.advance(1);
        EXPECT_DOUBLE_EQ(caretTop(), top);
        EXPECT_EQ(h.text().substr(0, 10), u"Typed more");
    }
}

TEST(WordEditor, RotatingThePhoneHidesAndShowsItsBarsAndKeepsThePageWidth) {
    WordEditorOnHost h("python-docx.docx", HeadlessHost::kPhoneSize);
    h.open();
    const float portraitPixels = h.page()->pixelsPerLogicalUnit();
    // The navigation controller does not pass rotations on to the screens it holds: the window turns,
    // and the editor is told as its container would tell it.
    auto rotate = [&](UIInterfaceOrientation to) {
        // Read before the window turns; afterwards the window would report the new orientation.
        // The order matters as well: the editor is told of the turn, the window turns, and only
        // then is the editor told that it has ended.
        const UIInterfaceOrientation from = h.host.window()->interfaceOrientation();
        h.editor->willRotateToInterfaceOrientation(to, 0.3);
        EXPECT_TRUE(h.editor->rotating());
        // An assertion inside the lambda leaves the lambda only, so after a failed turn the checks
        // that follow still run, against the old orientation.
        ASSERT_TRUE(h.host.window()->rotateToInterfaceOrientation(to, 0.3));
        h.host.advance(1);
        h.editor->didRotateFromInterfaceOrientation(from);
        h.host.advance(1);
    };
    rotate(UIInterfaceOrientation::LandscapeLeft);
    EXPECT_TRUE(h.navigation->isNavigationBarHidden());
    EXPECT_FALSE(h.editor->rotating());
    EXPECT_DOUBLE_EQ(h.page()->alpha(), 1.0);
    // At scale 1 the paper's width fills the wider screen.
    EXPECT_GT(h.page()->pixelsPerLogicalUnit(), portraitPixels);
    // In landscape the toolbar's top is at or below the foot of the view, so none of it shows.
    EXPECT_GE(h.editor->menuToolbar()->frame().origin.y, h.editor->getAppRect().size.height);
    rotate(UIInterfaceOrientation::Portrait);
    EXPECT_FALSE(h.navigation->isNavigationBarHidden());
    // Back in portrait the scale is the one from the start, so a turn there and back adds no drift
    // to the zoom.
    EXPECT_FLOAT_EQ(h.page()->pixelsPerLogicalUnit(), portraitPixels);
}

TEST(WordEditor, TheKeyboardMovesThePhoneToolbarAboveItAndBack) {
    WordEditorOnHost h("python-docx.docx", HeadlessHost::kPhoneSize);
    h.open();
    // The toolbar's place with the keyboard down. It must rise by exactly the keyboard's height
    // and later return to this same value.
    const double restingY = h.editor->menuToolbar()->frame().origin.y;
    h.editor->showKeyboard(nullptr);
    h.host.advance(1);
    ASSERT_TRUE(h.page()->isFirstResponder());
    const float kb = h.page()->keyboardHeight();
    ASSERT_GT(kb, 0);
    EXPECT_DOUBLE_EQ(h.editor->menuToolbar()->frame().origin.y, restingY - kb);
    // A phone shows the ruler only while it is being edited (the tools' "Ruler").
    EXPECT_FALSE(h.editor->rulerVisible());
    h.editor->showKeyboard(nullptr);  // the keyboard button again hides it on a phone
    h.host.advance(1);
    EXPECT_FALSE(h.page()->isFirstResponder());
    EXPECT_FLOAT_EQ(h.page()->keyboardHeight(), 0);
    EXPECT_DOUBLE_EQ(h.editor->menuToolbar()->frame().origin.y, restingY);
    // Read-only: the keyboard button brings no keyboard.
    h.editor->SetReadOnly(true);
    h.editor->showKeyboard(nullptr);
    h.host.advance(1);
    EXPECT_FALSE(h.page()->isFirstResponder());
}

// After every kind of command the window drawn from the command's damage alone is the window drawn
// whole: a keystroke damages the lines it changed, the other commands the pages they laid out
// again, whoever made the edit (the view's primitives, the editor's undo, the review). The caret
// starts in the first paragraph's "gamma" of the plain fixture, or of the review fixture (tracked
// insertions, deletions and comments) for the review; every command must change the window.
TEST(WordEditor, EveryCommandsDamageRedrawsWhatAWholeRedrawWould) {
    struct Case {
        const char* name;
        bool review;
        // Puts the editor into the state the command needs, such as a selection, copied text or a
        // step to undo. It is drawn before the first picture is taken, so its changes are not
        // mistaken for the command's.
        std::function<void(WordEditorOnHost&)> before;  // run to idle before the command
        std::function<void(WordEditorOnHost&)> command;
    };
    // Finds a word's glyph offset in the current text, so the cases name words rather than fixed
    // positions and still hold when an earlier step has moved the text.
    const auto at = [](WordEditorOnHost& h, const char16_t* word) {
        const size_t found = h.text().find(word);
        EXPECT_NE(found, std::u16string::npos) << "no " << String::create(std::u16string(word))->toUTF8();
        return uint32_t(found);
    };
    const auto select = [&](WordEditorOnHost& h, const char16_t* word) {
        const uint32_t from = at(h, word);
        Ref<DocumentRange> r = h.document()->newRange(from, from + uint32_t(std::u16string_view(word).size()));
        h.page()->SelectRange(r.get());
    };
    const auto typed = [](WordEditorOnHost& h) {
        h.page()->insertText(u"x");
        h.host.runUntilIdle();
        // Closes the undo step, so the undo and redo cases work on exactly this one letter.
        h.page()->SetUndoBoundary();
    };
    const auto nothing = [](WordEditorOnHost&) {};
    const Case cases[] = {
        {"typing", false, nothing, [](WordEditorOnHost& h) { h.page()->insertText(u"x"); }},
        {"a space splitting a word", false, nothing, [](WordEditorOnHost& h) { h.page()->insertText(u" "); }},
        {"backspace", false, nothing, [](WordEditorOnHost& h) { h.page()->deleteBackward(); }},
        {"Return", false, nothing, [](WordEditorOnHost& h) { h.page()->insertText(u"\n"); }},
        {"a selection deleted", false, [&](WordEditorOnHost& h) { select(h, u"ray burst"); },
         [](WordEditorOnHost& h) { h.page()->deleteBackward(); }},
        {"paste", false,
         [&](WordEditorOnHost& h) {
             // Copies "beta " with its space and then moves the caret to a later place in the
             // text, so the paste inserts there and does not replace what was copied.
             select(h, u"beta ");
             h.page()->copy(nullptr);
             h.caretAt(at(h, u"Nothing"));
         },
         [](WordEditorOnHost& h) { h.page()->paste(nullptr); }},
        {"undo", false, typed, [](WordEditorOnHost& h) { h.editor->DoUndo(); }},
        {"redo", false,
         [&](WordEditorOnHost& h) {
             typed(h);
             h.editor->DoUndo();
         },
         [](WordEditorOnHost& h) { h.editor->DoRedo(); }},
        {"a word replaced, as find and replace does", false, nothing,
         [&](WordEditorOnHost& h) {
             // Four letters give way to eight, so the rest of the line has to move, and not only
             // the word itself be drawn again.
             const uint32_t from = at(h, u"seen");
             Ref<DocumentRange> r = h.document()->newRange(from, from + 4);
             h.page()->ReplaceTextInRange(r.get(), String::literal(u"observed").get());
         }},
        {"bold", false, [&](WordEditorOnHost& h) { select(h, u"delta"); },
         [](WordEditorOnHost& h) { h.page()->performBold(); }},
        {"accepting the changes", true, nothing,
         [](WordEditorOnHost& h) { h.editor->AcceptOrRejectAllTrackChanges(true); }},
        {"rejecting the changes", true, nothing,
         [](WordEditorOnHost& h) { h.editor->AcceptOrRejectAllTrackChanges(false); }},
    };
    const auto pixels = [](WordEditorOnHost& h) {
        const graphics::Image* image = h.host.image();
        EXPECT_TRUE(image);
        // Copies the bytes, because the host goes on drawing into its image while the test still
        // needs the earlier picture. Whole rows are taken, any padding included.
        return image ? std::vector<uint8_t>(image->bytes(), image->bytes() + image->bytesPerRow() * image->height())
                     : std::vector<uint8_t>{};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WordEditorOnHost h(c.review ? "review.docx" : "python-docx.docx", HeadlessHost::kTabletSize,
                           c.review ? "wpeditor/review/" : "wpeditor/");
        h.open();
        h.page()->becomeFirstResponder();
        // Two letters into the word, between "ga" and "mma". A typed space therefore splits a
        // word, Return breaks the line there, and backspace has a letter to remove.
        if (!c.review) h.caretAt(at(h, u"gamma") + 2);
        h.host.runUntilIdle();
        c.before(h);
        h.host.runUntilIdle();
        // A full drawing as the starting point, so whatever differs later is due to the command
        // alone.
        h.host.composeAll();
        const std::vector<uint8_t> before = pixels(h);
        c.command(h);
        // One pass draws just what the command marked as damaged. This picture has to be taken
        // before the composeAll() below, which would draw over any part that was missed.
        h.host.runOnce();
        const std::vector<uint8_t> partial = pixels(h);
        h.host.composeAll();
        const std::vector<uint8_t> whole = pixels(h);
        // Keeps the next check honest: if the command had changed nothing, the partial and the
        // whole drawing would match without proving anything.
        EXPECT_TRUE(whole != before) << "the command changed nothing on the window";
        EXPECT_TRUE(partial == whole) << "the damage left part of the window as it was";
    }
}

TEST(WordEditor, UndoRestoresTheTextAndPlacesTheCaretFromItsCookie) {
    WordEditorOnHost h("python-docx.docx");
    h.open();
    const std::u16string before = h.text();
    h.caretAt(5);
    h.page()->becomeFirstResponder();
    h.typeText(u"X");
    // Splits the typing into two undo steps, "X" and "YZ". Without the boundary there would be no
    // sure stop at "AlphaX " between the full text and the original.
    h.page()->SetUndoBoundary();
    h.typeText(u"YZ");
    ASSERT_EQ(h.text().substr(0, 9), u"AlphaXYZ ");
    EXPECT_TRUE(h.editor->IsDirty());
    h.editor->DoUndo();
    EXPECT_EQ(h.text().substr(0, 7), u"AlphaX ");
    h.editor->DoUndo();
    EXPECT_EQ(h.text(), before);
    // One glyph undone: a caret, not a selection.
    EXPECT_EQ(h.selectionStart(), h.selectionEnd());
    // Two redos replay the two steps in their first order, "X" and then "YZ", and must end in a
    // caret as well, not with the restored letters selected.
    h.editor->DoRedo();
    h.editor->DoRedo();
    EXPECT_EQ(h.text().substr(0, 9), u"AlphaXYZ ");
    EXPECT_EQ(h.selectionStart(), h.selectionEnd());
    // Nothing left to redo: nothing happens.
    const std::u16string after = h.text();
    h.editor->DoRedo();
    EXPECT_EQ(h.text(), after);
}

TEST(WordEditor, AnUndoSelectionPastTheEndOfAShortenedTextIsBroughtInside) {
    WordEditorOnHost h("python-docx.docx");
    h.open();
    // Stops one glyph short of the end, so the final glyph stays out of the replacement.
    Ref<DocumentRange> whole = h.document()->newRange(0, h.document()->GetGlyphLength() - 1);
    // The length is taken before the text is replaced, because the range that follows must be
    // built from the old offsets.
    const uint32_t length = h.document()->GetGlyphLength();
    // A range taken before the text was cut down to a line.
    Ref<DocumentRange> stale = h.document()->newRange(length - 10, length - 1);
    h.page()->SelectRange(whole.get());
    h.typeText(u"short");
    // Makes sure the case is real: the text must now be shorter than the place where the old range
    // starts, or there would be nothing to bring inside.
    ASSERT_LT(h.document()->GetGlyphLength(), length - 10);
    h.editor->SetSelectionFromUndoRedoCookieSelectionRange(stale.get());
    EXPECT_LT(h.selectionEnd(), h.document()->GetGlyphLength());
    EXPECT_LE(h.selectionStart(), h.selectionEnd());
}

TEST(WordEditor, UndoWithNothingToUndoChangesNothing) {
    WordEditorOnHost h("lo.docx");
    h.open();
    // Loading a file must not leave an undo step behind, or the first undo would take apart what
    // was just read.
    ASSERT_FALSE(h.document()->GetUndoManager()->CanUndo());
    const std::u16string before = h.text();
    h.editor->DoUndo();
    EXPECT_EQ(h.text(), before);
    EXPECT_FALSE(h.editor->IsDirty());
}

namespace {

// The find bar opened and "gamma" typed into it, the delay run out.
void findGamma(WordEditorOnHost& h) {
    // The bar gives its text field the keyboard when it appears, so the text sent through the host
    // lands in the field and not in the document. The assertion on the first responder guards
    // that.
    h.editor->showSearchBar(true);
    h.host.runUntilIdle();
    ASSERT_NE(h.editor->searchBar(), nullptr);
    ASSERT_TRUE(h.editor->searchBar()->textField()->isFirstResponder());
    ASSERT_TRUE(h.host.insertText(u"gamma"));
    // The search starts a short while after the last keystroke, not at once. A second of host time
    // is enough for it to run and select a match.
    h.host.advance(1);
}

// Sends what the search bar would send, so the tests can press next and previous without finding
// the buttons. The notices go through the shared default centre, where the editor listens for
// them.
void postSearchBarNotification(const char16_t* name) {
    NotificationCenter::defaultCenter().postNotification(String::literal(name).get(), nullptr);
}

}  // namespace

TEST(WordEditor, FindStepsThroughEveryMatchAndWrapsAtBothEnds) {
    WordEditorOnHost h("python-docx.docx");
    h.open();
    // The expected offsets are searched for in the loaded text, so the test depends on there being
    // three matches and not on where they stand.
    const std::vector<size_t> expected = findAll(h.text(), u"gamma");
    ASSERT_EQ(expected.size(), 3u);
    findGamma(h);
    EXPECT_EQ(h.selectionStart(), expected[0]);
    EXPECT_EQ(h.selectionEnd(), expected[0] + 5);
    for (size_t i = 1; i < expected.size(); ++i) {
        postSearchBarNotification(kSearchBarViewSearchNext);
        EXPECT_EQ(h.selectionStart(), expected[i]) << i;
    }
    postSearchBarNotification(kSearchBarViewSearchNext);  // past the last: the first again
    EXPECT_EQ(h.selectionStart(), expected[0]);
    // On to the second match, so that the step back which follows has somewhere to go. The steps
    // from here are: second, first, and the first once more.
    postSearchBarNotification(kSearchBarViewSearchNext);
    postSearchBarNotification(kSearchBarViewSearchPrevious);
    EXPECT_EQ(h.selectionStart(), expected[0]);
    postSearchBarNotification(kSearchBarViewSearchPrevious);  // before the first: the first again
    EXPECT_EQ(h.selectionStart(), expected[0]);
}

TEST(WordEditor, FindAfterAnEditRestartsFromTheCaret) {
    WordEditorOnHost h("python-docx.docx");
    h.open();
    findGamma(h);
    postSearchBarNotification(kSearchBarViewSearchNext);  // on the second match
    h.editor->showSearchBar(false);
    h.host.runUntilIdle();
    // The bar has to be gone, so that the next findGamma() opens a new one with an empty field
    // instead of adding to the old word.
    ASSERT_EQ(h.editor->searchBar(), nullptr);
    // Text typed at the start moves every match on.
    h.caretAt(0);
    // Puts two new matches in front, at 0 and 6, and moves the three old ones on by 12, which
    // makes five. The caret is left at 12, yet the new search starts with the match at 0.
    h.typeText(u"gamma gamma ");
    findGamma(h);
    const std::vector<size_t> now = findAll(h.text(), u"gamma");
    EXPECT_EQ(h.selectionStart(), now[0]);
    postSearchBarNotification(kSearchBarViewSearchNext);
    EXPECT_EQ(h.selectionStart(), now[1]);
    // An edit while the bar is up: next starts again from the caret rather than the old offsets.
    h.caretAt(now[3]);
    h.typeText(u"ab");
    // The two typed letters moved match 3 on by two, so the caret now stands right in front of it.
    // The search from the caret takes that match, at now[3] + 2, which is later[3] in the new
    // text.
    h.caretAt(now[3] + 2);
    postSearchBarNotification(kSearchBarViewSearchNext);
    const std::vector<size_t> later = findAll(h.text(), u"gamma");
    EXPECT_EQ(h.selectionStart(), later[3]);
}

TEST(WordEditor, AFailedFindLeavesNoMatchAndLateNoticesDoNothing) {
    WordEditorOnHost h("python-docx.docx");
    h.open();
    h.caretAt(3);
    h.editor->showSearchBar(true);
    h.host.runUntilIdle();
    ASSERT_TRUE(h.host.insertText(u"omega"));
    h.host.advance(1);
    // A search without a result leaves the caret where the user had put it, and next and previous
    // then have no match to step to.
    EXPECT_EQ(h.selectionStart(), 3u);
    postSearchBarNotification(kSearchBarViewSearchNext);
    postSearchBarNotification(kSearchBarViewSearchPrevious);
    EXPECT_EQ(h.selectionStart(), 3u);
    h.editor->showSearchBar(false);
    h.host.runUntilIdle();
    EXPECT_EQ(h.editor->searchBar(), nullptr);
    // Such notices can still arrive after the bar has closed. With no bar to take the search word
    // from, the editor has to ignore them and leave the caret at 3.
    for (const char16_t* notice : {kSearchBarViewBeginSearch, kSearchBarViewSearchNext, kSearchBarViewSearchPrevious,
                                   kSearchBarViewFinishedSearching})
        postSearchBarNotification(notice);
    EXPECT_EQ(h.selectionStart(), 3u);
}

TEST(WordEditor, ClosingTheEditorDropsAPendingFindAndTheQuickMessage) {
    WordEditorOnHost h("python-docx.docx");
    h.open();
    h.editor->showSearchBar(true);
    h.host.runUntilIdle();
    // An extra reference, so the bar can still be asked about its timer after the closed editor
    // has let go of it.
    Ref<SearchBarView> bar(h.editor->searchBar());
    ASSERT_TRUE(h.host.insertText(u"g"));
    // No host time has passed since the keystroke, so the search is still waiting when the
    // document is closed.
    ASSERT_TRUE(bar->searchTimerPending());
    h.editor->showQuickMessage(u"Saved"_s.get());
    int begun = 0;
    // Counts the start of any search from here on. The handler refers to the local counter, so it
    // must be removed from the shared centre before the test ends.
    const uint64_t token = NotificationCenter::defaultCenter().addObserver(
        String::literal(kSearchBarViewBeginSearch).get(), [&](const String*, const Dictionary*) { ++begun; });
    h.editor->closeDocument();
    // Far longer than both the search delay and the life of a quick message, so anything left
    // waiting would have fired by now.
    h.host.advance(5);
    NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_FALSE(h.onTop());
    EXPECT_FALSE(bar->searchTimerPending());
    EXPECT_EQ(begun, 0);
}

// An editor let go while its quick message shows (its window gone, not closed: what a test
// leaves, or a relaunch) is freed, and the message's removal goes with it. The removal once held
// the editor, and with it the document, until it fired, in whatever came next.
TEST(WordEditor, AnEditorLetGoWithAQuickMessageShowingIsFreedAndLeavesNothingWaiting) {
    // Declared outside the block and holding no reference, so it can tell whether the last real
    // reference went away with the fixture.
    WeakRef<DocumentViewController> editor;
    {
        WordEditorOnHost h("python-docx.docx");
        h.open();
        // Lets the delayed work that opening starts run out first, so the removal of the quick
        // message is what remains to be tested.
        h.host.advance(5);
        h.editor->showQuickMessage(u"Saved"_s.get());
        editor = WeakRef<DocumentViewController>(h.editor.get());
    }
    EXPECT_EQ(editor.get(), nullptr) << "the quick message's removal kept the editor";
}

TEST(WordEditor, LabelsShowTruncatedZoomAndOneQuickMessageAtATime) {
    WordEditorOnHost h("python-docx.docx");
    h.open();
    struct Case {
        float zoom;
        const char* shown;
    };
    // The percentage is cut off, not rounded: 1.257 gives 125, not 126. The last row guards the
    // other side: 1.8f is stored a little below 1.8, so 100 times it is about 179.999995, and the
    // label must still say 180.
    for (const Case& c : {Case{0.999f, "99%"}, Case{1.257f, "125%"}, Case{1.8f, "180%"}}) {
        h.editor->updateZoomLabel(c.zoom);
        EXPECT_EQ(utf8Text(h.editor->zoomLabel()->text()), c.shown);
        EXPECT_FALSE(h.editor->zoomLabel()->isHidden());
    }
    h.editor->showQuickMessage(u"first"_s.get());
    h.host.advance(1);
    // Holds the first label, so its superview can be asked for after the second message has taken
    // its place.
    Ref<ZoomLabel> first(h.editor->quickMessage());
    ASSERT_NE(first, nullptr);
    h.editor->showQuickMessage(u"second"_s.get());
    h.host.advance(1);
    EXPECT_EQ(first->superview(), nullptr);
    ZoomLabel* second = h.editor->quickMessage();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(utf8Text(second->text()), "second");
    EXPECT_DOUBLE_EQ(second->alpha(), 1.0);
    // By now the first message is 3.5 seconds old, so its own removal would already have been due.
    // The second is still there, which shows that the first one's removal did not take it along.
    // One second later, at 3.5 seconds of its own, the second is gone.
    h.host.advance(1.5);  // 2.5 seconds after it came
    EXPECT_NE(h.editor->quickMessage(), nullptr);
    h.host.advance(1);
    EXPECT_EQ(h.editor->quickMessage(), nullptr);
}

TEST(WordEditor, APinchIsFoldedIntoTheScaleAndTheLabelHides) {
    WordEditorOnHost h("python-docx.docx");
    h.open();
    CoreTextScrollView* page = h.page();
    const float before = page->scaleFactor();
    // The limit is read before the pinch, because the end of the pinch changes it.
    const double maximum = page->maximumZoomScale();
    // The calls are made by hand in the order a scroll view makes them: the start, a change of
    // zoom, the end. The zoom is set before scrollViewDidZoom(), since the label is read from the
    // page's current zoom.
    h.editor->scrollViewWillBeginZooming(page, page->GetContentWrapperView());
    EXPECT_TRUE(h.editor->scrollViewZooming());
    page->setZoomScale(1.4);
    h.editor->scrollViewDidZoom(page);
    EXPECT_EQ(utf8Text(h.editor->zoomLabel()->text()), "140%");
    h.editor->scrollViewDidEndZoomingWithViewAtScale(page, page->GetContentWrapperView(), 1.4);
    EXPECT_FALSE(h.editor->scrollViewZooming());
    // A pinch to 1.4 is moved into the page's own scale and the scroll view goes back to 1. The
    // limit is divided by 1.4 in return, so scale times limit is the same as before and repeated
    // pinches cannot creep past the largest size.
    EXPECT_NEAR(page->scaleFactor(), before * 1.4f, 1e-4);
    EXPECT_NEAR(page->maximumZoomScale(), maximum / 1.4, 1e-6);
    EXPECT_DOUBLE_EQ(page->zoomScale(), 1.0);
    EXPECT_TRUE(h.editor->zoomLabel()->isHidden());
}

TEST(WordEditor, TheTabletFormatBarAndThePhoneMenuFollowTheSaveButton) {
    for (bool save : {true, false}) {
        SCOPED_TRACE(save);
        {
            WordEditorOnHost h("python-docx.docx");
            // Set before open(), because the bars are built while the editor's views load.
            h.editor->setShowSaveButton(save);
            h.open();
            const std::vector<Ref<UIBarButtonItem>> items = h.editor->formatBar()->items();
            // The bar has 17 items with or without the save button; only the contents of the first
            // one change. The places of the font control and of undo and redo therefore stay the
            // same, which is why fixed indexes work here.
            ASSERT_EQ(items.size(), 17u);
            EXPECT_EQ(items[0]->customView() != nullptr, save);
            EXPECT_TRUE(
                cast<UISegmentedControl>(items[DocumentViewController::GetFontControlButtonIndex()]->customView()));
            // The undo and redo pair reaches the editor's undo.
            auto* undoRedo = cast<UISegmentedControl>(items[8]->customView());
            ASSERT_NE(undoRedo, nullptr);
            EXPECT_EQ(undoRedo->numberOfSegments(), 2u);
            EXPECT_EQ(h.editor->rightNavigationToolbar()->items().size(), 5u);
            EXPECT_FALSE(h.editor->infoButton()->isEnabled());
        }
        {
            WordEditorOnHost h("python-docx.docx", HeadlessHost::kPhoneSize);
            h.editor->setShowSaveButton(save);
            h.open();
            MenuToolbar* toolbar = h.editor->menuToolbar();
            ASSERT_NE(toolbar, nullptr);
            // Counts only the items that open a submenu and passes over plain buttons and spaces.
            // Without the save button one whole menu is missing, so five become four.
            size_t menus = 0;
            for (const Ref<UIBarButtonItem>& item : toolbar->items())
                if (auto* menu = cast<MenuItem>(item.get()); menu && !menu->subItems().empty()) ++menus;
            EXPECT_EQ(menus, save ? 5u : 4u);
        }
    }
}

TEST(WordEditor, ASessionSavesTheSentenceWhereIndependentReadersFindIt) {
    // The check rests on programs outside this project, so a machine without them skips the test
    // instead of failing it.
    if (RunPythonChecker("-c 'import docx'").status != 0 || !HaveCommand("antiword"))
        GTEST_SKIP() << "python-docx or antiword is not installed";
    const std::string reader = FixturePath("wpeditor/read_saved.py");
    struct Case {
        const char* fixture;
        const char* password;
    };
    for (const Case& c :
         {Case{"python-docx.docx", nullptr}, Case{"lo.doc", nullptr}, Case{"lo-rc4.doc", kFixturePassword}}) {
        SCOPED_TRACE(c.fixture);
        WordEditorOnHost h(c.fixture);
        h.open();
        if (c.password) h.answerPassword(c.password);
        ASSERT_NE(h.document(), nullptr);
        // At the very start, so the typed sentence and the fixture's first one join up. The
        // reader's output can then be searched for both in one piece, which shows the old text has
        // survived the save too.
        h.caretAt(0);
        h.typeText(u"A typed sentence. ");
        EXPECT_TRUE(h.editor->IsDirty());
        ASSERT_TRUE(h.editor->save());
        // A successful save clears the mark set by typing.
        EXPECT_FALSE(h.editor->IsDirty());
        // A separate process reads the file from disk, so an error made alike in this program's
        // writer and reader cannot hide. The password is passed only for the encrypted document,
        // and the path is quoted in case the temporary folder's name has spaces.
        const ToolRun read = RunPythonChecker(reader + (c.password ? std::string(" --password ") + c.password : "") +
                                              " '" + h.path() + "'");
        ASSERT_EQ(read.status, 0) << read.output;
        EXPECT_NE(read.output.find("A typed sentence. Alpha beta gamma delta."), std::string::npos) << read.output;
    }
}

// A new document's font box names the font and size its first letters are drawn in, the same
// before they are typed as after: not a size of 0.
TEST(WordEditor, ANewDocumentsFontBoxShowsTheFontAndSizeTypingThereGets) {
    for (const char* name : {"new.docx", "new.doc"}) {
        SCOPED_TRACE(name);
        // What the file browser writes for a new document, then opens.
        Ref<PaperInfo> paper = make<PaperInfo>();
        paper->SetWidth_(8.5);
        paper->SetHeight_(11);
        paper->SetPortrait_(true);
        const bool docx = std::string(name).ends_with(".docx");
        // The blank document is made and written by the code for the chosen format, since the two
        // formats could differ in the default font they store.
        Ref<Document1> blank =
            docx ? DOCXReaderWriter::NewDocumentForDOCX(paper.get()) : DOCReaderWriter::NewDocumentForDOC(paper.get());
        TemporaryFolder scratch;
        const Ref<String> written = scratch.engine(name);
        ASSERT_TRUE(docx ? DOCXReaderWriter::DocumentToDOCXFile(blank.get(), written.get(), nullptr, nullptr)
                         : DOCReaderWriter::DocumentToDOCFile(blank.get(), written.get(), nullptr, nullptr));
        // An absolute path, so the fixture copies this file as it is and does not look among the
        // stored fixtures.
        WordEditorOnHost h(scratch.native(name));
        h.open();
        ASSERT_TRUE(h.page() && h.page()->documentInfo());
        const std::vector<Ref<UIBarButtonItem>> items = h.editor->formatBar()->items();
        // The font box is a segmented control with the font's name in the first segment and the
        // size in the second. It is found through the editor's own index, so another item added
        // before it does not break the test.
        auto* box = cast<UISegmentedControl>(items[DocumentViewController::GetFontControlButtonIndex()]->customView());
        ASSERT_NE(box, nullptr);
        const std::string before =
            utf8Text(box->titleForSegmentAtIndex(0)) + " " + utf8Text(box->titleForSegmentAtIndex(1));
        EXPECT_EQ(before, "Helvetica 11 pt");
        h.typeText(u"Hello");
        // The same control is read again after typing, so the box must have been right from the
        // start and not only once there were letters to read the font from.
        EXPECT_EQ(utf8Text(box->titleForSegmentAtIndex(0)) + " " + utf8Text(box->titleForSegmentAtIndex(1)), before);
    }
}
