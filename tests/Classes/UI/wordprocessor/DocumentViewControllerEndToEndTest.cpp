// A scripted session of the word-processing editor on the headless host's virtual clock, on a
// tablet in both orientations and a phone: open (a wrong password, then the right one), type a
// sentence, undo and redo twice, find "gamma" and step through every match both ways, pinch to
// 1.8 and back, rotate, show and hide the keyboard, wait for the auto-save, save and close. The
// find steps land where Python's str.find puts them on an independent tool's text, the saved
// file reads back with the sentence in python-docx or antiword, a protected one is still
// protected and opens again, and the screens match reviewed pictures
// (tests/fixtures/wpeditor/screens; TSR_WRITE_WPEDITOR_SCREENS=folder writes them instead).
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/OfficeFileManager.h"
#include "Classes/UI/UITextAlert.h"
#include "Classes/UI/ZoomLabel.h"
#include "Classes/UI/wordprocessor/DocumentViewController.h"
#include "Classes/UI/wordprocessor/SearchBarView.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/ReviewedWindowPicture.h"
#include "tests/support/TestApplicationHome.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

struct SessionWordOpener : OfficeDocumentOpener {
    int closed = 0, autoSaved = 0;
    void documentWasClosed(ZozuraVerazEzazed*) override { ++closed; }
    void documentFileWasAutoSaved(const String*) override { ++autoSaved; }
    void documentDataWasAutoSaved(const Data*) override { ++autoSaved; }
};

struct SessionCase {
    const char* name;
    const char* fixture;  // under tests/fixtures
    const char* password;
    Size window;
};

std::vector<uint32_t> offsetsByPython(const std::string& path, const char* password) {
    const ToolRun run =
        RunPythonChecker(FixturePath("wpeditor/find_offsets.py") +
                         (password ? std::string(" --password '") + password + "'" : "") + " '" + path + "' gamma");
    EXPECT_EQ(run.status, 0) << run.output;
    std::vector<uint32_t> offsets;
    std::istringstream lines(run.output);
    for (uint32_t n = 0; lines >> n;) offsets.push_back(n);
    return offsets;
}

void postFindNotice(const char16_t* name) {
    NotificationCenter::defaultCenter().postNotification(String::literal(name).get(), nullptr);
}

}  // namespace

TEST(WordEditorSession, AScriptedSessionSavesWhatWasTypedAndFindsWherePythonDoes) {
    if (RunPythonChecker("-c 'import docx, msoffcrypto'").status != 0 || !HaveCommand("antiword") ||
        !HaveCommand("soffice"))
        GTEST_SKIP() << "python-docx, msoffcrypto-tool, antiword or LibreOffice is not installed";
    // clang-format off
    const SessionCase cases[] = {
        {"tablet-landscape", "wpeditor/lo-rc4.doc",        "gamma-Key7", {1024, 768}},
        {"tablet-portrait",  "wpeditor/python-docx.docx",  nullptr,      {768, 1024}},
        {"phone",            "wpeditor/lo.docx",           nullptr,      {320, 568}},
        {"phone-aes",        "docx/lo-agile-sha512-aes256.docx", "p\xC3\xA4ss-W0rd", {320, 568}},
    };
    // clang-format on
    for (const SessionCase& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessHost host(c.window);
        // The file sits in the documents folder of the run's fresh application home, where the
        // auto-save writes its copy beside it.
        const std::filesystem::path documents = OfficeFileManager::defaultManager()->GetDocumentsFolder()->toUTF8();
        std::filesystem::create_directories(documents);
        const std::string name =
            std::string("session-") + c.name + std::filesystem::path(c.fixture).extension().string();
        const std::string path = (documents / name).string();
        std::filesystem::copy_file(FixturePath(c.fixture), path, std::filesystem::copy_options::overwrite_existing);
        struct RemovedAfter {
            std::string path;
            ~RemovedAfter() { std::filesystem::remove(path); }
        } removedAfter{path};
        const Ref<String> enginePath = String::fromUTF8(path);
        const std::vector<uint32_t> expected = offsetsByPython(path, c.password);

        SessionWordOpener opener;
        Ref<UIViewController> list = make<UIViewController>();
        Ref<UINavigationController> navigation = make<UINavigationController>(list);
        Ref<DocumentViewController> editor = make<DocumentViewController>();
        Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
        item->setFilename(enginePath);
        item->setName(String::fromUTF8(std::filesystem::path(name).stem().string()));
        item->setFileSize(std::filesystem::file_size(path));
        editor->setSheet(item);
        editor->setRootViewController(&opener);
        UIAlertView::takeShownAlerts();
        host.window()->setRootViewController(navigation);
        host.window()->makeKeyAndVisible();
        host.runUntilIdle();
        navigation->pushViewControllerAnimated(editor, false);
        host.runUntilIdle();
        host.advance(1);
        auto screen = [&](const char* step) {
            ExpectWindowLooksAsReviewed(host, "wpeditor/screens", std::string(c.name) + "-" + step,
                                        "TSR_WRITE_WPEDITOR_SCREENS");
        };

        // Open: a wrong password first where the file has one.
        if (c.password) {
            auto* prompt = cast<UITextAlert>(UIAlertView::currentAlert());
            ASSERT_NE(prompt, nullptr);
            prompt->textField()->setText(u"not it"_s);
            prompt->dismissWithClickedButtonIndex(1);
            host.advance(1);
            prompt = cast<UITextAlert>(UIAlertView::currentAlert());
            ASSERT_NE(prompt, nullptr);
            prompt->textField()->setText(String::fromUTF8(c.password));
            prompt->dismissWithClickedButtonIndex(1);
            host.advance(1);
        }
        ASSERT_EQ(UIAlertView::currentAlert(), nullptr);
        Document1* document = editor->loadedDocument();
        ASSERT_NE(document, nullptr);
        CoreTextScrollView* page = editor->pageView();
        screen("opened");

        // Type a sentence at the start, with the keyboard up.
        editor->showKeyboard(nullptr);
        host.advance(1);
        ASSERT_TRUE(page->isFirstResponder());
        page->SelectRange(document->newRange(0, 0).get());
        ASSERT_TRUE(host.insertText(u"Typed "));
        page->SetUndoBoundary();
        ASSERT_TRUE(host.insertText(u"here. "));
        host.advance(1);
        screen("typed");
        const uint32_t typedLength = document->GetGlyphLength();

        // Undo and redo twice.
        editor->DoUndo();
        editor->DoUndo();
        EXPECT_EQ(document->GetGlyphLength(), typedLength - 12);
        editor->DoRedo();
        editor->DoRedo();
        EXPECT_EQ(document->GetGlyphLength(), typedLength);
        host.advance(1);

        // Hide the keyboard, then find "gamma" and step through every match both ways.
        editor->showKeyboard(nullptr);
        if (page->isFirstResponder()) page->resignFirstResponder();
        host.advance(1);
        editor->showSearchBar(true);
        host.runUntilIdle();
        ASSERT_NE(editor->searchBar(), nullptr);
        ASSERT_TRUE(host.insertText(u"gamma"));
        host.advance(1);
        auto at = [&] { return page->documentInfo()->GetSelectionRange()->GetStart()->glyphOffset(); };
        if (!expected.empty()) {
            // The sentence typed at the start moved every match on by its length.
            for (size_t i = 0; i < expected.size(); ++i) {
                if (i > 0) postFindNotice(kSearchBarViewSearchNext);
                EXPECT_EQ(at(), expected[i] + 12) << "next " << i;
            }
            screen("found");
            for (size_t i = expected.size() - 1; i > 0; --i) {
                postFindNotice(kSearchBarViewSearchPrevious);
                EXPECT_EQ(at(), expected[i - 1] + 12) << "previous " << i;
            }
        }
        editor->showSearchBar(false);
        host.advance(1);

        // Pinch to 1.8 and back.
        const float scale = page->scaleFactor();
        editor->scrollViewWillBeginZooming(page, page->GetContentWrapperView());
        page->setMaximumZoomScale(std::max(page->maximumZoomScale(), 1.8));
        page->setZoomScale(1.8);
        editor->scrollViewDidZoom(page);
        EXPECT_EQ(editor->zoomLabel()->text()->toUTF8(), std::to_string(int(scale * 180 + 1e-3)) + "%");
        editor->scrollViewDidEndZoomingWithViewAtScale(page, page->GetContentWrapperView(), 1.8);
        host.advance(1);
        editor->scrollViewWillBeginZooming(page, page->GetContentWrapperView());
        page->setMinimumZoomScale(std::min(page->minimumZoomScale(), 1 / 1.8));
        page->setZoomScale(1 / 1.8);
        editor->scrollViewDidEndZoomingWithViewAtScale(page, page->GetContentWrapperView(), 1 / 1.8);
        host.advance(1);
        EXPECT_NEAR(page->scaleFactor(), scale, 1e-4);

        // Rotate, and back.
        for (UIInterfaceOrientation to : {c.window.width > c.window.height ? UIInterfaceOrientation::Portrait
                                                                           : UIInterfaceOrientation::LandscapeLeft,
                                          c.window.width > c.window.height ? UIInterfaceOrientation::LandscapeLeft
                                                                           : UIInterfaceOrientation::Portrait}) {
            const UIInterfaceOrientation from = host.window()->interfaceOrientation();
            editor->willRotateToInterfaceOrientation(to, 0.3);
            host.window()->rotateToInterfaceOrientation(to, 0.3);
            host.advance(1);
            editor->didRotateFromInterfaceOrientation(from);
            host.advance(1);
        }
        screen("rotated-back");

        // Show and hide the keyboard; then the auto-save comes after its interval.
        editor->showKeyboard(nullptr);
        host.advance(1);
        EXPECT_GT(page->keyboardHeight(), 0);
        page->resignFirstResponder();
        host.advance(1);
        EXPECT_FLOAT_EQ(page->keyboardHeight(), 0);
        host.advance(AbstractOfficeDocumentViewController::kAutoSaveInterval + 10);
        EXPECT_GE(opener.autoSaved, 1);

        // Save and close.
        ASSERT_TRUE(editor->save());
        editor->closeDocument();
        host.advance(1);
        EXPECT_EQ(opener.closed, 1);
        EXPECT_NE(navigation->topViewController(), editor.get());
        editor->StopAutoSaveTimer();

        const ToolRun read =
            RunPythonChecker(FixturePath("wpeditor/read_saved.py") +
                             (c.password ? std::string(" --password '") + c.password + "'" : "") + " '" + path + "'");
        ASSERT_EQ(read.status, 0) << read.output;
        EXPECT_NE(read.output.find("Typed here. "), std::string::npos) << read.output;

        // It opens again, the password asked for again where it has one.
        Ref<ZozuraVerazEzazed> again = make<ZozuraVerazEzazed>();
        again->setFilename(enginePath);
        if (c.password) again->setPassword(String::fromUTF8(c.password));
        bool asynchronous = false, needsPassword = false;
        EXPECT_TRUE(again->load(false, &asynchronous, &needsPassword));
        if (c.password) {
            Ref<ZozuraVerazEzazed> without = make<ZozuraVerazEzazed>();
            without->setFilename(enginePath);
            EXPECT_FALSE(without->load(false, &asynchronous, &needsPassword));
            EXPECT_TRUE(needsPassword);
        }
        UIAlertView::takeShownAlerts();
    }
}
