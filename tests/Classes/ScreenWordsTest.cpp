// A person's first look at each screen on the headless host: the file browser, then each kind of
// document opened from it. No text a view shows is one of the string table's identifier keys
// ("CLOSE_BTN") or a picture's file name ("save.png", or its cut "save.pn").
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "Classes/OfficeFileManager.h"
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "platform/store/PlatformFileManager.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIKit.h"
#include "tests/Classes/ScreenLookups_Names.generated.h"
#include "tests/support/Files.h"
#include "tests/support/HeadlessApplicationHost.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

// Launches the application on a headless host once per sample document and checks that no text in
// the visible view tree is a string-table key or a picture's file name. The walk pairs a text with
// the type of the view showing it, so a failure names its source. The file browser is judged
// first, then the screen of the opened document, with the current alert's words added to the list.
// The documents folder is a global setting, so it is set before launch and cleared at the end of a
// pass.
std::string utf8Of(const String* text) { return text ? text->toUTF8() : std::string(); }

// Every text the visible views show, with where it stands.
void collectShownTexts(UIView* view, std::vector<std::pair<std::string, std::string>>& out) {
    // A hidden or fully transparent view ends the walk for its whole subtree, so words nobody can
    // see are not judged.
    if (!view || view->isHidden() || view->alpha() <= 0) return;
    const std::string kind = typeid(*view).name();
    if (auto* label = dynamic_cast<UILabel*>(view)) out.push_back({utf8Of(label->text()), kind});
    if (auto* item = dynamic_cast<UIBarButtonItemView*>(view)) out.push_back({utf8Of(item->shownTitle()), kind});
    if (auto* button = dynamic_cast<UIButton*>(view)) out.push_back({utf8Of(button->currentTitle()), kind});
    if (auto* segments = dynamic_cast<UISegmentedControl*>(view))
        for (size_t i = 0; i < segments->numberOfSegments(); ++i)
            out.push_back({utf8Of(segments->titleForSegmentAtIndex(i)), kind});
    // Children are walked whatever the view itself was, so a label inside a button is listed as
    // well as the button's own title.
    for (const Ref<UIView>& child : view->subviews()) collectShownTexts(child.get(), out);
}

const std::set<std::string>& identifierKeys() {
    static const std::set<std::string> keys = [] {
        std::set<std::string> found;
        for (std::u16string_view key : testing::kLookedUpTextKeys) {
            // An underscore and no small ASCII letter or space make a key an identifier:
            // "CLOSE_BTN" counts, while "OK" has no underscore and stays out, since it may rightly
            // appear on screen.
            const bool identifier = key.find(u'_') != std::u16string_view::npos &&
                                    key.find_first_of(u"abcdefghijklmnopqrstuvwxyz ") == std::u16string_view::npos;
            if (identifier) found.insert(String::create(key)->toUTF8());
        }
        return found;
    }();
    return keys;
}

// The text must be at least two characters longer than the ending. "save.pn" has 7, more than 3 +
// 1, and matches; "a.p" has 3, not more than 2 + 1, and does not.
bool looksLikeAPictureName(const std::string& text) {
    for (const char* end : {".png", ".pn", ".p"})
        if (text.size() > std::strlen(end) + 1 &&
            text.compare(text.size() - std::strlen(end), std::string::npos, end) == 0)
            return true;
    return false;
}

void expectPersonsWords(UIWindow* window, const std::string& screen) {
    std::vector<std::pair<std::string, std::string>> shown;
    collectShownTexts(window, shown);
    // The alert is asked for directly, so its words are checked whether or not the window's tree
    // holds it.
    if (UIAlertView* alert = UIAlertView::currentAlert()) {
        shown.push_back({utf8Of(alert->title()), "alert"});
        shown.push_back({utf8Of(alert->message()), "alert"});
    }
    size_t words = 0;
    for (const auto& [text, where] : shown) {
        if (text.empty()) continue;
        ++words;
        EXPECT_EQ(identifierKeys().count(text), 0u) << screen << ": the key " << text << " shown by " << where;
        EXPECT_FALSE(looksLikeAPictureName(text)) << screen << ": " << text << " shown by " << where;
    }
    // The walk saw the screen's words, not an empty window.
    EXPECT_GE(words, 2u) << screen;
}

TEST(ScreenWords, TheBrowserAndEachEditorShowWordsNotKeys) {
    // With an empty key list the checks below would pass for any text, so the list's size is
    // proved first.
    ASSERT_GT(identifierKeys().size(), 30u);
    for (const char* name : {"Budget.xlsx", "Letter.docx", "Slides.pptx", "notes.txt"}) {
        SCOPED_TRACE(name);
        testing::TemporaryFolder documents;
        if (std::string(name) == "notes.txt") WriteFileText(documents.native(name), "A line of notes.\n");
        else
            std::filesystem::copy_file(FixturePath(std::string("app/shell/documents/") + name),
                                       documents.path() / name);
        platformstore::setDocumentsFolder(documents.path().string());
        OfficeFileManager::defaultManager()->setBoolSettingForKey(true, String::literal(u"user_guide_copied").get());
        testing::HeadlessApplicationHost app;
        app.launch<RozadeDirudAzaRazuzedi>();
        app.host.advance(1);
        expectPersonsWords(app.host.window(), "the file browser");
        // The one row, under its day's heading, opens the document beside the list.
        app.host.tap({150, 88});
        app.host.advance(3);
        ASSERT_NE(RozadeDirudAzaRazuzedi::shared()->openSheet(), nullptr) << "the document did not open";
        expectPersonsWords(app.host.window(), name);
        while (UIAlertView* alert = UIAlertView::currentAlert()) alert->dismissWithClickedButtonIndex(0);
        UIAlertView::takeShownAlerts();
        app.host.advance(1);
        app.launchWithoutDelegate();
        // The override goes before the temporary folder is destroyed at the end of the loop body,
        // so the setting does not outlive the folder it names.
        platformstore::setDocumentsFolder(std::nullopt);
    }
}

}  // namespace
}  // namespace tsr
