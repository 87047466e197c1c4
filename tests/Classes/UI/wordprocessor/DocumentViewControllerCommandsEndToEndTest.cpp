// The word-processing editor's commands end to end (tests/fixtures/wpeditor/commands, see its
// NOTE): a python-docx document formatted through the format bar, its popovers, the named styles
// and the tools list on a tablet, and through the menu toolbar, the colour grid, the docked font
// picker and the pushed tools list on a phone, printed to PDF and saved, then read back by
// python-docx and lxml and by pdftotext; and the choosers' screens against reviewed pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/UI/Choosers/FillChooserView.h"
#include "Classes/UI/Choosers/InsertBreakViewController.h"
#include "Classes/UI/Choosers/ParagraphStyleChooserView.h"
#include "Classes/UI/Choosers/ParagraphStyleViewController.h"
#include "Classes/UI/Choosers/QuickColorView.h"
#include "Classes/UI/MenuItem.h"
#include "Classes/UI/MenuToolbar.h"
#include "Classes/UI/SlidingToolbar.h"
#include "Classes/UI/ZoomLabel.h"
#include "Classes/UI/foundation/FontPicker.h"
#include "Classes/UI/wordprocessor/DocumentNewToolsViewController.h"
#include "Classes/UI/wordprocessor/DocumentViewController.h"
#include "Classes/UI/wordprocessor/InsertTextViewController.h"
#include "Classes/UI/wordprocessor/PageViewFormattingDelegate.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPopoverController.h"
#include "platform/ui/UIValueControls.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/WordEditorOnHost.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/ReviewedWindowPicture.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// The picture folder and the TSR_WRITE name are the same for each screen, so callers differ only
// in the picture's name.
void commandsScreen(HeadlessHost& host, const char* name) {
    ExpectWindowLooksAsReviewed(host, "wpeditor/commands/screens", name, "TSR_WRITE_WPEDITOR_COMMANDS_SCREENS");
}

// Setting the index from code sends no event in UIKit, so the value-changed event is sent by hand,
// as a tap would. Half a second of host time then passes before the caller looks at the result. A
// failed ASSERT leaves only this helper; the calling test runs on.
void sendSegment(UISegmentedControl* control, int32_t segment, HeadlessHost& host) {
    ASSERT_NE(control, nullptr);
    control->setSelectedSegmentIndex(segment);
    control->sendActionsForControlEvents(UIControlEventValueChanged);
    host.advance(0.5);
}

// The tools list needs a delegate to be drawn, but the picture test makes no choice in it, so the
// notifications do nothing and the queries answer false or null.
struct NoToolsDelegate : DocumentNewToolsViewControllerDelegate {
    void spellCheckChanged(DocumentNewToolsViewController*) override {}
    void wordCountChanged(DocumentNewToolsViewController*) override {}
    void markersEnabledChanged(DocumentNewToolsViewController*) override {}
    void wrapToScreenChanged(DocumentNewToolsViewController*) override {}
    void searchChosen() override {}
    void printChosen() override {}
    void beginRulerEditing() override {}
    void saveAs() override {}
    bool SaveAsDisabled() override { return false; }
    bool isSaveBack() const override { return false; }
    bool getDocumentWrapToScreenWidth() override { return false; }
    UIViewController* toolsHostViewController() override { return nullptr; }
};

// What python-docx and lxml must find in the formatted session's saved file, whichever device
// made it.
void ExpectFormattingReadBack(const std::string& path) {
    // The quotes keep a path with spaces together as one argument to the script.
    const ToolRun read = RunPythonChecker(FixturePath("wpeditor/commands/read_formatting.py") + " '" + path + "'");
    ASSERT_EQ(read.status, 0) << read.output;
    std::vector<std::string> lines;
    std::istringstream in(read.output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The three lines are indexed below, so a short output must end the check here; an EXPECT
    // would go on to read past the end of the vector.
    ASSERT_GE(lines.size(), 3u) << read.output;
    // python-docx's own words: the first run holds the formatted word.
    EXPECT_NE(lines[0].find(R"("runs": [{"text": "Alpha", "bold": true)"), std::string::npos) << lines[0];
    // The sessions set 0xCC2200FF; the file holds the colour as CC2200, without the last byte.
    EXPECT_NE(lines[0].find(R"("size": 20.0, "color": "CC2200")"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(R"("font": "Liberation Serif")"), std::string::npos) << lines[0];
    // In python-docx alignment 3 is justified, and a line spacing given as a float is a multiple
    // of single spacing, so 2.0 is double.
    EXPECT_NE(lines[1].find(R"("alignment": 3, "line_spacing": 2.0)"), std::string::npos) << lines[1];
    // The document's own Heading 1 (python-docx's template: bold, 14 points, colour 365F91) takes
    // the chooser's row of that name.
    EXPECT_NE(lines[2].find(R"("bold": true, "italic": null, "size": 14.0, "color": "365F91")"), std::string::npos)
        << lines[2];
}

}  // namespace

TEST(WordEditorCommandsEndToEnd, TheChoosersLookAsReviewed) {
    struct Screen {
        const char* name;
        Size window;
    };
    for (Screen s : {Screen{"styles-phone", HeadlessHost::kPhoneSize}, Screen{"breaks-phone", HeadlessHost::kPhoneSize},
                     Screen{"tools-phone", HeadlessHost::kPhoneSize}, Screen{"tools-tablet", HeadlessHost::kTabletSize},
                     Screen{"note-phone", HeadlessHost::kPhoneSize}}) {
        SCOPED_TRACE(s.name);
        // Each screen gets a host of its own, so nothing shown for one case can appear in the next
        // picture.
        HeadlessHost host(s.window);
        ParagraphStyleChooserViewDelegate styles;
        NoToolsDelegate tools;
        Ref<UIViewController> root;
        // As a std::string the name is compared by its characters; comparing the const char* with
        // a literal would compare addresses.
        const std::string name = s.name;
        if (name == "styles-phone") {
            root = make<ParagraphStyleViewController>(&styles, nullptr);
        } else if (name == "breaks-phone") {
            root = make<InsertBreakViewController>(UITableView::StylePlain);
        } else if (name == "note-phone") {
            Ref<InsertTextViewController> note = make<InsertTextViewController>();
            note->setTitle(String::literal(u"Insert Footnote"));
            root = note;
        } else {
            // Both tools cases come here, so the phone and the tablet picture show the same list
            // with the same two switches on, and differ only in how it is presented.
            Ref<DocumentNewToolsViewController> list = make<DocumentNewToolsViewController>(UITableView::StylePlain);
            list->setViewDelegate(&tools);
            list->setSpellCheckEnabled(true);
            list->setWordCountEnabled(true);
            list->setTitle(String::literal(u"Tools"));
            root = list;
        }
        Ref<UINavigationController> navigation = make<UINavigationController>(root);
        Ref<UIPopoverController> popover;
        if (name == "tools-tablet") {
            // On a tablet the list is a popover's content, hung from the tools button's place.
            Ref<UIViewController> screen = make<UIViewController>();
            host.window()->setRootViewController(screen);
            host.window()->makeKeyAndVisible();
            // The plain screen has to be in the window before the popover is presented, since the
            // popover is anchored to a rectangle in that screen's view.
            host.runUntilIdle();
            root->setContentSizeForViewInPopover({320, 430});
            popover = make<UIPopoverController>(navigation);
            popover->setPopoverContentSize({320, 430});
            // The anchor is a 40 by 40 square at the top edge, from 900 to 940 across. With the
            // arrow pointing up, the popover hangs below it.
            popover->presentPopoverFromRect(RectMake(900, 0, 40, 40), screen->view(), UIPopoverArrowDirectionUp, false);
        } else {
            host.window()->setRootViewController(navigation);
            host.window()->makeKeyAndVisible();
        }
        host.runUntilIdle();
        // Typing waits until the screen has been shown and has settled. Refused text stops the
        // test here, before a picture of an empty note is compared.
        if (name == "note-phone") ASSERT_TRUE(host.insertText(u"A note typed here."));
        host.advance(1);
        commandsScreen(host, s.name);
        // Only the tablet case has a popover; it is taken down while its host and anchor view
        // still exist.
        if (popover) popover->dismissPopoverAnimated(false);
    }
}

TEST(WordEditorCommandsEndToEnd, AFormattedSessionSavesWhatIndependentReadersFind) {
    // The readers are tried before a session is made, so a machine without them skips the test
    // instead of failing it at the read-back.
    if (RunPythonChecker("-c 'import docx, lxml'").status != 0) GTEST_SKIP() << "python-docx or lxml is missing";
    CommandsEditorOnHost session("wpeditor/python-docx.docx", HeadlessHost::kTabletSize);
    // The references point into the session, which must therefore outlive them; the editor is held
    // by a Ref of its own.
    HeadlessHost& host = session.host;
    DocumentEditorSettings& settings = session.settings;
    TemporaryFolder& folder = session.folder;
    const std::string name = session.name;
    Ref<DocumentViewController> editor = session.editor;
    CoreTextScrollView* page = editor->pageView();
    ASSERT_NE(editor->loadedDocument(), nullptr);
    // Equal start and end give a caret with nothing selected, which is enough for the paragraph
    // commands further down.
    auto select = [&](uint32_t start, uint32_t end) { session.select(start, end); };
    // The index is a place in the format bar's items, whose custom view is the segmented control.
    // A null result is caught by the ASSERT in sendSegment.
    auto control = [&](int32_t index) {
        return cast<UISegmentedControl>(editor->formatBar()->items()[size_t(index)]->customView());
    };

    // "Alpha": bold, a text colour from the popover, 20 points from the font popover.
    select(0, 5);
    sendSegment(control(DocumentViewController::GetCharacterStyleControlButtonIndex()), 0, host);
    // Segment 0 above makes the word bold at once; segment 3 opens the colour popover that the
    // next lines look for.
    sendSegment(control(DocumentViewController::GetCharacterStyleControlButtonIndex()), 3, host);
    auto* colours = cast<FillColorViewController>(editor->popOverController()->contentViewController());
    ASSERT_NE(colours, nullptr);
    colours->SetColor(0xCC2200FF);
    // Setting the colour from code is followed by the chooser's change callback, called by hand on
    // the editor, which puts the colour on the selected text.
    editor->propertiesChangedInPageableFillChooserView(colours->chooserView());
    host.advance(0.5);
    // The word is selected afresh, so the font goes to the same five characters whatever the
    // colour popover did to the selection.
    select(0, 5);
    sendSegment(editor->GetFontControl(), 1, host);
    // Unlike the colour chooser, the font picker sits inside a navigation controller, as the view
    // of its top controller.
    auto* fonts = cast<UINavigationController>(editor->popOverController()->contentViewController());
    ASSERT_NE(fonts, nullptr);
    auto* picker = cast<FontPicker>(fonts->topViewController()->view());
    ASSERT_NE(picker, nullptr);
    picker->SetSelectedFontName(String::literal(u"Liberation Serif"));
    picker->SetSelectedFontSize(20);
    // One call applies both the name and the size, so both must be set on the picker first.
    editor->iPadFontChanged();
    host.advance(0.5);
    // The second line justified and double spaced (the paragraph panel's Layout page operation).
    select(30, 30);
    // Segment 3 justifies the paragraph holding the caret, which reads back as alignment 3.
    sendSegment(control(15), 3, host);
    editor->formattingDelegate()->setLineSpacingMultiplier(2.0f);
    // The third line in "Heading 1" from the named styles: the document's own.
    select(62, 62);
    Ref<ParagraphStyleChooserView> chooser = make<ParagraphStyleChooserView>();
    chooser->setViewDelegate(editor->formattingDelegate());
    // The chooser is never put in a window: calling its row selection directly sends the style to
    // the formatting delegate. Section 0, row 2 is the row for Heading 1, whose bold 14 points and
    // 365F91 are read back later.
    chooser->tableViewDidSelectRowAtIndexPath(chooser.get(), {0, 2});
    host.runUntilIdle();
    // Paragraph marks, screen layout and back, the word count from the tools list.
    sendSegment(control(13), 0, host);
    EXPECT_TRUE(page->GetDrawParagraphMarkers());
    // This list is never shown. It only carries the switch values, which the editor reads from the
    // controller passed to its callbacks, so each switch is set before the matching call.
    Ref<DocumentNewToolsViewController> tools = make<DocumentNewToolsViewController>(UITableView::StylePlain);
    tools->setWrapToScreenEnabled(true);
    editor->wrapToScreenChanged(tools.get());
    host.advance(1);
    EXPECT_TRUE(page->documentInfo()->wrapToScreenWidth());
    // Layout is switched back before printing, so the session tests both directions of the change.
    tools->setWrapToScreenEnabled(false);
    editor->wrapToScreenChanged(tools.get());
    host.advance(1);
    tools->setWordCountEnabled(true);
    editor->wordCountChanged(tools.get());
    EXPECT_FALSE(editor->wordCountLabel()->isHidden());
    ASSERT_NE(editor->wordCountLabel()->text(), nullptr);
    // Only the number is looked for, so the label's other wording is free to change. The phone
    // session expects the same 457, since formatting adds no words.
    EXPECT_NE(editor->wordCountLabel()->text()->toUTF8().find("457"), std::string::npos);

    // Printed: page layout, and a PDF holding the text.
    editor->printChosen();
    host.advance(1);
    EXPECT_EQ(settings.getDocumentWrapToScreenWidth(), 1);
    const std::string pdf = (folder.path() / "formatted.pdf").string();
    // The PDF goes into the session's temporary folder under its own name, beside the document and
    // not over it.
    ASSERT_TRUE(editor->saveInPDFFormat(String::fromUTF8(pdf).get()));
    // Without pdftotext the text check is left out, but the PDF must still have been written. The
    // final "-" in its command sends the text to standard output.
    if (HaveCommand("pdftotext")) {
        const std::string text = RunShell("pdftotext '" + pdf + "' -").output;
        EXPECT_NE(text.find("Alpha beta gamma delta."), std::string::npos) << text;
        EXPECT_NE(text.find("Nothing to find here."), std::string::npos);
    }

    // The save comes last, so the file read back holds the formatting after the layout changes and
    // the printing as well.
    ASSERT_TRUE(editor->save());
    ExpectFormattingReadBack(folder.native(name));
}

namespace {

// The phone menu toolbar's entry of that title, in a group's pop-up or on the bar itself.
UIBarButtonItem* phoneMenuEntry(DocumentViewController* editor, const char* title) {
    // Returns null when there is no toolbar or no title matches exactly. The result is a raw
    // pointer to an entry the toolbar holds.
    MenuToolbar* toolbar = editor->menuToolbar();
    if (!toolbar) return nullptr;
    // Each item is tried before its own entries, and a group's entries before the next item; the
    // first match wins. A group whose own title matches is therefore returned itself, and untitled
    // items are passed over.
    for (const Ref<UIBarButtonItem>& item : toolbar->itemsToAdd()) {
        if (item->title() && item->title()->toUTF8() == title) return item.get();
        // Plain bar buttons fail this cast and have no entries to search.
        if (auto* group = dynamic_cast<MenuItem*>(item.get()))
            for (const Ref<MenuItem>& entry : group->subItems())
                if (entry->title() && entry->title()->toUTF8() == title) return entry.get();
    }
    return nullptr;
}

}  // namespace

// The same formatting on a phone, through its menu toolbar, its colour grid, the docked font
// picker and the pushed tools list; the saved file reads as the tablet's does.
TEST(WordEditorCommandsEndToEnd, APhoneFormattedSessionSavesWhatIndependentReadersFind) {
    if (RunPythonChecker("-c 'import docx, lxml'").status != 0) GTEST_SKIP() << "python-docx or lxml is missing";
    CommandsEditorOnHost session("wpeditor/python-docx.docx", HeadlessHost::kPhoneSize);
    HeadlessHost& host = session.host;
    TemporaryFolder& folder = session.folder;
    const std::string name = session.name;
    UINavigationController* navigation = session.navigation.get();
    Ref<DocumentViewController> editor = session.editor;
    CoreTextScrollView* page = editor->pageView();
    ASSERT_NE(editor->loadedDocument(), nullptr);
    auto select = [&](uint32_t start, uint32_t end) { session.select(start, end); };
    // Finds a command by its title and fires it as a tap would. The ASSERTs name the title that
    // failed but leave only the lambda, so the test continues with the next step.
    auto choose = [&](const char* title) {
        UIBarButtonItem* entry = phoneMenuEntry(editor.get(), title);
        ASSERT_NE(entry, nullptr) << title;
        ASSERT_TRUE(entry->sendAction()) << title;
        host.advance(0.5);
    };

    select(0, 5);
    choose("Bold");
    choose("Text Color");
    QuickColorView* grid = editor->quickColorView();
    // The grid must both exist and be visible: a hidden one would mean that the Text Color command
    // had not opened it.
    ASSERT_NE(grid, nullptr);
    ASSERT_FALSE(grid->isHidden());
    grid->setColor(0xCC2200FF);
    grid->setMoreColors(false);
    // This call takes no argument: the editor gets the choice from the grid, so the grid's state
    // is set first.
    editor->colorSelected();
    host.advance(0.5);
    select(0, 5);
    choose("Font Style");
    // The phone's picker comes from the editor itself, with no popover to go through, and is asked
    // for after the Font Style command has run.
    FontPicker* picker = editor->dockedFontPicker();
    ASSERT_NE(picker, nullptr);
    picker->SetSelectedFontName(String::literal(u"Liberation Serif"));
    picker->SetSelectedFontSize(20);
    // As with the tablet's font popover, name and size are set first and applied together by one
    // call.
    editor->fontPickerDone();
    host.advance(0.5);
    select(30, 30);
    // The empty selection at 30 picks the second line's paragraph, the one the tablet session
    // justifies, so the same read-back fits both.
    choose("Justify Align");
    editor->formattingDelegate()->setLineSpacingMultiplier(2.0f);
    select(62, 62);
    Ref<ParagraphStyleChooserView> chooser = make<ParagraphStyleChooserView>();
    chooser->setViewDelegate(editor->formattingDelegate());
    // The same row as on the tablet, again through a chooser that is not on screen, so the third
    // line gets the same style.
    chooser->tableViewDidSelectRowAtIndexPath(chooser.get(), {0, 2});
    host.runUntilIdle();

    // The tools list, pushed: marks, screen layout and back, the word count.
    editor->toolButtonPressed(editor->toolsButton());
    host.advance(1);
    // The list is taken from the top of the navigation stack after a second of host time, which
    // shows that the button pushed it. A different controller there stops the test.
    auto* tools = cast<DocumentNewToolsViewController>(navigation->topViewController());
    ASSERT_NE(tools, nullptr);
    tools->setMarkersEnabled(true);
    // The notifications go through the list's own delegate, so this also tests that the editor
    // connected itself when it pushed the list; the tablet session calls the editor directly.
    tools->viewDelegate()->markersEnabledChanged(tools);
    EXPECT_TRUE(page->GetDrawParagraphMarkers());
    tools->setWrapToScreenEnabled(true);
    // The switch is changed before the delegate is told, because the callback carries only the
    // list and no value.
    tools->viewDelegate()->wrapToScreenChanged(tools);
    host.advance(1);
    EXPECT_TRUE(page->documentInfo()->wrapToScreenWidth());
    tools->setWrapToScreenEnabled(false);
    tools->viewDelegate()->wrapToScreenChanged(tools);
    host.advance(1);
    tools->setWordCountEnabled(true);
    tools->viewDelegate()->wordCountChanged(tools);
    // The raw tools pointer is not used after this line, since the pop may drop the last reference
    // to the list.
    navigation->popViewControllerAnimated(false);
    host.advance(1);
    // The editor must be back on top before its label is checked, so the count is seen on the
    // screen the user returns to.
    ASSERT_EQ(navigation->topViewController(), editor.get());
    EXPECT_FALSE(editor->wordCountLabel()->isHidden());
    ASSERT_NE(editor->wordCountLabel()->text(), nullptr);
    EXPECT_NE(editor->wordCountLabel()->text()->toUTF8().find("457"), std::string::npos);

    editor->printChosen();
    host.advance(1);
    const std::string pdf = (folder.path() / "phone.pdf").string();
    // A failed export ends the test here, so pdftotext is never run on a file that was not
    // written.
    ASSERT_TRUE(editor->saveInPDFFormat(String::fromUTF8(pdf).get()));
    if (HaveCommand("pdftotext")) {
        const std::string text = RunShell("pdftotext '" + pdf + "' -").output;
        EXPECT_NE(text.find("Alpha beta gamma delta."), std::string::npos) << text;
    }
    ASSERT_TRUE(editor->save());
    // The same expectations serve both devices, so any difference between the phone's and the
    // tablet's formatting in these three lines makes one of the two tests fail.
    ExpectFormattingReadBack(folder.native(name));
}
