// Scripted sessions on the light view (tests/fixtures/light/runs/NOTE): a plain-text document the
// script wrote is read, edited through the text input, the fingers and the formatting commands on
// the headless host's virtual clock, and saved. The saved .txt equals the script's expected bytes;
// the saved .docx is read by python-docx and by LibreOffice. (The package writer keeps no
// paragraph alignment yet: the centred paragraph is checked in the model.)
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/wordprocessor/light/DOCXCreatorDocumentIterator.h"
#include "app/wordprocessor/light/PlainTextFiles.h"
#include "tests/app/wordprocessor/LightViewInteractionSupport.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

using lighttest::InteractiveLightView;

std::string lightRunsScript() { return "'" + testing::FixturePath("light/runs/make_texts.py") + "'"; }

// The session's starting document, as our plain-text reader reads the script's file, in a view.
struct LightSession {
    testing::TemporaryFolder folder;
    std::unique_ptr<InteractiveLightView> v;
    std::string name;

    explicit LightSession(std::string session) : name(std::move(session)) {
        const testing::ToolRun made =
            testing::RunPythonChecker(lightRunsScript() + " start '" + folder.native("") + "'");
        if (made.status != 0) return;
        Ref<Document> read = ReadDocumentFromTextFile(String::fromUTF8(folder.native(name + ".txt")).get());
        if (!read) return;
        v = std::make_unique<InteractiveLightView>(std::vector<std::u16string>{});
        v->document = read;
        v->view->setDocument(read);
        v->host.runUntilIdle();
        v->view->becomeFirstResponder();
    }
    void type(const std::u16string& text) {
        for (char16_t c : text) v->host.insertText(std::u16string(1, c));
    }
    // Saves both forms; the .txt must be the script's expected text exactly.
    void saveAndCompare() {
        const std::string txt = folder.native(name + ".saved.txt");
        ASSERT_TRUE(WriteDocumentToTextFile(v->document.get(), String::fromUTF8(txt).get()));
        const testing::ToolRun expected = testing::RunPythonChecker(lightRunsScript() + " expect " + name);
        ASSERT_EQ(expected.status, 0) << expected.output;
        EXPECT_EQ(testing::ReadFileText(txt), expected.output) << name;
        ASSERT_TRUE(WriteDocumentToDOCXFile(v->document.get(), String::fromUTF8(docx()).get()));
    }
    std::string docx() const { return folder.native(name + ".docx"); }
    // The checker's lines for the saved package; empty when its tool is missing.
    std::vector<std::string> check(const std::string& mode) const {
        const testing::ToolRun run = testing::RunPythonChecker("'" + testing::FixturePath("light/check_light_docx.py") +
                                                               "' " + mode + " '" + docx() + "'");
        if (run.status == testing::kToolMissing) return {};
        EXPECT_EQ(run.status, 0) << run.output;
        std::vector<std::string> lines;
        std::istringstream in(run.output);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("== ", 0) != 0) lines.push_back(line);
        return lines;
    }
    // LibreOffice's text export of the package against the lines of our .txt.
    void libreOfficeAgrees() const {
        const std::vector<std::string> lines = check("lotext");
        if (lines.empty()) return;
        // The .txt is the script's text exactly (saveAndCompare): its lines stand for it.
        const testing::ToolRun expected = testing::RunPythonChecker(lightRunsScript() + " lines " + name);
        ASSERT_EQ(expected.status, 0) << expected.output;
        std::istringstream saved(expected.output);
        std::vector<std::string> ours, theirs;
        for (std::string line; std::getline(saved, line);) ours.push_back(line);
        // LibreOffice's export writes the list labels ("    1. "), ours none.
        for (std::string line : lines) {
            const size_t text = line.find_first_not_of(' ');
            const size_t dot = line.find(". ");
            if (text != std::string::npos && text > 0 && dot != std::string::npos &&
                line.find_first_not_of("0123456789", text) == dot)
                line = line.substr(dot + 2);
            theirs.push_back(line);
        }
        EXPECT_EQ(theirs, ours) << name;
    }
};

TEST(LightViewSession, TypingComposingAndAReturnSaveTheTypedText) {
    LightSession s("compose");
    ASSERT_TRUE(s.v) << "python3 and the session script";
    InteractiveLightView& v = *s.v;
    v.taps(v.pointOf(0, 5), 1);
    EXPECT_EQ(v.caretIndex(), 5);
    s.type(u"\nTyped words here caf");
    v.host.setMarkedText(u"e", 1, 0);
    v.host.setMarkedText(u"\u00e9", 1, 0);
    v.host.unmarkText();
    s.type(u" ");
    v.host.setMarkedText(u"\u65e5", 1, 0);
    v.host.setMarkedText(u"\u65e5\u672c", 2, 0);
    v.host.unmarkText();
    s.saveAndCompare();
    const std::vector<std::string> texts = s.check("texts");
    if (!texts.empty()) {
        ASSERT_GE(texts.size(), 3u);
        EXPECT_EQ(texts[1], "Typed words here caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac");
    }
    s.libreOfficeAgrees();
}

TEST(LightViewSession, BackspaceAcrossAJoinAndUndoRedoBackAndForth) {
    LightSession s("undo");
    ASSERT_TRUE(s.v) << "python3 and the session script";
    InteractiveLightView& v = *s.v;
    v.taps(v.pointOf(1, 0), 1);
    v.host.key("Backspace");
    EXPECT_EQ(v.text().substr(0, 15), u"alpha betagamma");
    for (int round = 0; round < 3; ++round) {
        v.view->performUndo();
        EXPECT_EQ(v.text().substr(0, 16), u"alpha beta\ngamma") << round;
        v.view->performRedo();
        EXPECT_EQ(v.text().substr(0, 15), u"alpha betagamma") << round;
    }
    // A double tap selects a word, a long press shows the loupe and places the caret.
    v.host.advance(1.0);
    v.taps(v.pointOf(0, 7), 2);
    EXPECT_EQ(v.selection(), "0:6-0:15");
    v.host.advance(1.0);
    UIMenuController::sharedMenuController()->setMenuVisible(false);
    v.host.touchDown(1, v.pointOf(0, 2));
    v.host.advance(0.55);
    EXPECT_TRUE(v.view->longPress);
    v.host.touchUp(1, v.pointOf(0, 2));
    EXPECT_EQ(v.caretIndex(), 2);
    s.saveAndCompare();
    s.libreOfficeAgrees();
}

TEST(LightViewSession, BoldAndEnlargeAWordCentreAParagraphAndNumberTwo) {
    LightSession s("format");
    ASSERT_TRUE(s.v) << "python3 and the session script";
    InteractiveLightView& v = *s.v;
    v.taps(v.pointOf(0, 1), 2);
    EXPECT_EQ(v.selection(), "0:0-0:5");
    v.view->performBold();
    v.view->biggerFont();
    v.view->centerAlign();
    EXPECT_EQ(v.paragraph(0)->alignment(), 1);
    // The arrow keys take the caret to the items.
    v.caretAt(0, 2);
    v.view->lastPointTouched.x = v.view->insertionPoint()->pt().x;
    v.host.key("Down");
    EXPECT_EQ(v.paragraphIndexOf(v.view->insertionPoint()), 1);
    v.selectParagraphs(1, 2);
    v.view->numberingWithToggle(false);
    EXPECT_TRUE(v.paragraph(1)->isBulleted() && v.paragraph(2)->isBulleted());
    s.saveAndCompare();
    const std::vector<std::string> described = s.check("describe");
    if (!described.empty()) {
        bool boldTitle = false, numbered = false;
        for (const std::string& line : described) {
            if (line.find("r \"Title\"") != std::string::npos)
                boldTitle = line.find("|b=1") != std::string::npos && line.find("size=12.5") != std::string::npos;
            numbered = numbered || line.find("list=number") != std::string::npos;
        }
        EXPECT_TRUE(boldTitle);
        EXPECT_TRUE(numbered);
    }
    s.libreOfficeAgrees();
}

}  // namespace
}  // namespace tsr
