// The plain-text editor on the headless host over .txt files in a temporary folder: opening,
// typing, saving (read back from the file), load failures, closing (and no delayed save after
// it), the command sets per device, search, the spelling switch, the statistics and the toolbar
// page kept over a rotation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/BuildConfiguration.h"
#include "Classes/UI/Choosers/ColorPickerView.h"
#include "Classes/UI/Choosers/NewNoteObjectViewController.h"
#include "Classes/UI/Choosers/QuickColorView.h"
#include "Classes/UI/MenuToolbar.h"
#include "Classes/UI/Shell/DetailViewController.h"
#include "Classes/UI/SlidingToolbar.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/UITextAlert.h"
#include "Classes/UI/foundation/FontPicker.h"
#include "Classes/UI/wordprocessor/DocumentStatisticsViewController.h"
#include "Classes/UI/wordprocessor/DocumentToolsViewController.h"
#include "Classes/UI/wordprocessor/SearchReplaceViewController.h"
#include "Classes/UI/wordprocessor/WordProcessorViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/ImageBlock.h"
#include "app/wordprocessor/light/InsertionPoint.h"
#include "app/wordprocessor/light/LightByteFormat.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/PlainTextFiles.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/light/TableProperties.h"
#include "platform/foundation/Utf.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/UIPrintInteractionController.h"
#include "platform/services/Pasteboard.h"
#include "platform/services/UIPasteboard.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIGeometry.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImagePickerController.h"
#include "platform/ui/UIMenuController.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPopoverController.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIValueControls.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/LightEditorOnHost.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/ImageSimilarity.h"
#include "tests/support/InkBlobs.h"
#include "tests/support/ReviewedWindowPicture.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::u16string> labelsOf(const std::vector<Ref<String>>& labels) {
    std::vector<std::u16string> out;
    for (const Ref<String>& label : labels) out.emplace_back(label->view());
    return out;
}

TEST(PlainTextEditor, OpensTypesAndSavesTheTextBackToItsFile) {
    TextEditorOnHost h("alpha beta\ngamma");
    h.load();
    ASSERT_NE(h.document(), nullptr);
    EXPECT_EQ(h.view()->document(), h.document());
    EXPECT_EQ(h.text(), u"alpha beta\ngamma");
    EXPECT_DOUBLE_EQ(h.view()->presentation().alpha, 1);
    EXPECT_FALSE(h.editor->IsDirty());
    h.caretAtEnd();
    h.view()->insertText(u" delta");
    EXPECT_TRUE(h.editor->IsDirty());
    ASSERT_TRUE(h.editor->save());
    EXPECT_FALSE(h.editor->IsDirty());
    EXPECT_EQ(h.opener.saved, 1);
    // The file's own line end between its lines.
    EXPECT_EQ(fileText(h.path), "alpha beta\ngamma delta");
}

// Typing into a text file and saving it keeps the file's encoding, its line ends and its last
// break: a character the file's one-byte form cannot hold makes it UTF-8. Python's codecs read the
// saved bytes back as the text the editor shows.
TEST(PlainTextEditor, SavingKeepsTheFilesEncodingLineEndsAndLastBreak) {
    const struct {
        const char* what;
        std::string file;
        const char16_t* typed;
        std::string saved;
        const char* codec;  // Python's name of the saved encoding
    } cases[] = {
        {"UTF-8, LF, a last break", "caf\xC3\xA9 au lait\nfin\n", u" !", "caf\xC3\xA9 au lait\nfin !\n", "utf-8"},
        {"UTF-8 with its mark, CR", "\xEF\xBB\xBF\xCE\xB1\rz", u"\u00E9", "\xEF\xBB\xBF\xCE\xB1\rz\xC3\xA9",
         "utf-8-sig"},
        {"UTF-16LE with its mark, CR LF",
         std::string("\xFF\xFE"
                     "a\0\r\0\n\0b\0",
                     10),
         u"\u00E9",
         std::string("\xFF\xFE"
                     "a\0\r\0\n\0b\0\xE9\0",
                     12),
         "utf-16"},
        {"UTF-16BE with its mark, LF", std::string("\xFE\xFF\0a\0\n\0b", 8), u"c",
         std::string("\xFE\xFF\0a\0\n\0b\0c", 10), "utf-16"},
        {"ISO 8859-1 whose characters still fit", "\xE9t\xE9\rhiver", u"\u00E0", "\xE9t\xE9\rhiver\xE0", "latin-1"},
        {"ISO 8859-1 and a character past it", "\xE9t\xE9\rhiver", u"\u20AC", "\xC3\xA9t\xC3\xA9\rhiver\xE2\x82\xAC",
         "utf-8"},
        {"ASCII and a letter past it", "one\r\ntwo", u"\u00E9", "one\r\ntwo\xC3\xA9", "utf-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TextEditorOnHost h(nullptr);
        std::ofstream(h.path, std::ios::binary) << c.file;
        h.load();
        ASSERT_NE(h.document(), nullptr);
        h.caretAtEnd();
        h.view()->insertText(c.typed);
        ASSERT_TRUE(h.editor->save());
        const std::string saved = fileText(h.path);
        EXPECT_EQ(saved, c.saved);
        if (!HavePython()) continue;
        // The text as Python decodes it, lines split on any line end, as UTF-8.
        const ToolRun run = RunPythonChecker(
            "-c 'import sys; t = open(sys.argv[1], \"rb\").read().decode(sys.argv[2]); "
            "sys.stdout.buffer.write(\"\\n\".join(t.splitlines()).encode(\"utf-8\"))' '" +
            h.path + "' " + c.codec);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output, utf::encodeUTF8(h.text()));
    }
}

TEST(PlainTextEditor, AnEmptyFileOpensWithOneParagraphToTypeInto) {
    TextEditorOnHost h("");
    h.load();
    ASSERT_NE(h.document(), nullptr);
    EXPECT_EQ(h.document()->objects()->count(), 1u);
    h.caretAtEnd();
    h.view()->insertText(u"x");
    EXPECT_EQ(h.text(), u"x");
}

TEST(PlainTextEditor, AFileThatCannotBeReadShowsTheLoadFailureAndClosesOnOK) {
    TextEditorOnHost h(nullptr);
    h.load();
    std::vector<Ref<UIAlertView>> alerts = UIAlertView::takeShownAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->tag(), AbstractOfficeDocumentViewController::kLoadFailedAlertTag);
    EXPECT_EQ(std::u16string(alerts[0]->title()->view()), u"Load Failed");
    // The file is not there: said so, as every command says it.
    EXPECT_EQ(std::u16string(alerts[0]->message()->view()), u"Not found.");
    EXPECT_EQ(h.view()->document(), nullptr);
    alerts[0]->dismissWithClickedButtonIndex(0);
    h.host.runUntilIdle();
    EXPECT_EQ(h.opener.closed, 1);
    EXPECT_NE(h.navigation->viewControllers().back().get(), h.editor.get());
}

TEST(PlainTextEditor, AFailedSaveLeavesTheDocumentDirty) {
    TextEditorOnHost h("text");
    h.load();
    h.caretAtEnd();
    h.view()->insertText(u"!");
    // A folder where the file was: the write fails.
    std::filesystem::remove(h.path);
    std::filesystem::create_directory(h.path);
    EXPECT_FALSE(h.editor->save());
    EXPECT_TRUE(h.editor->IsDirty());
    UIAlertView::takeShownAlerts();
}

TEST(PlainTextEditor, ClosingDetachesUnloadsAndNoDelayedSaveReachesTheFile) {
    TextEditorOnHost h("kept");
    h.load();
    h.caretAtEnd();
    h.view()->insertText(u" changed");
    h.editor->doCancelDocument();
    h.host.runUntilIdle();
    EXPECT_EQ(h.view()->document(), nullptr);
    EXPECT_FALSE(h.item->isLoaded());
    EXPECT_EQ(h.opener.closed, 1);
    EXPECT_NE(h.navigation->viewControllers().back().get(), h.editor.get());
    h.editor->saveWithDelay();
    h.host.advance(1);
    EXPECT_EQ(fileText(h.path), "kept");
}

// The password prompt for a protected word-processing item this editor opens when the engine's
// model is off: the document's own message, a wrong password asked again with the field cleared,
// the right one loading it; Cancel leaves; without encryption support the "Passworded File" alert.
TEST(PlainTextEditor, AProtectedDocumentAsksForItsPasswordUntilItIsRight) {
    ScopedConfigurationOverride lightModel(ConfigurationValue::UseEngineWordProcessor, false);
    struct Case {
        const char* name;
        bool encryptionSupported;
        bool cancel;
    };
    for (const Case& c :
         {Case{"wrong then right", true, false}, Case{"cancel", true, true}, Case{"no encryption", false, false}}) {
        SCOPED_TRACE(c.name);
        ScopedConfigurationOverride encryption(ConfigurationValue::EncryptedFilesSupported, c.encryptionSupported);
        TextEditorOnHost h(nullptr);
        const std::string locked = (h.folder.path() / "locked.docx").string();
        std::filesystem::copy_file(FixturePath("docx/lo-agile-sha512-aes256.docx"), locked);
        h.item->setFilename(String::fromUTF8(locked));
        h.load();
        std::vector<Ref<UIAlertView>> alerts = UIAlertView::takeShownAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        auto title = [](UIAlertView* alert) { return alert->title() ? alert->title()->toUTF8() : ""; };
        if (!c.encryptionSupported) {
            EXPECT_EQ(title(alerts[0].get()), "Passworded File");
            alerts[0]->dismissWithClickedButtonIndex(0);
            EXPECT_EQ(h.opener.closed, 1);
            continue;
        }
        EXPECT_EQ(title(alerts[0].get()), "Password required");
        EXPECT_EQ(alerts[0]->message() ? alerts[0]->message()->toUTF8() : "", "ENTER_DOCUMENT_PASSWORD");
        auto* prompt = cast<UITextAlert>(alerts[0].get());
        ASSERT_NE(prompt, nullptr);
        EXPECT_TRUE(prompt->textField()->isSecureTextEntry());
        if (c.cancel) {
            alerts[0]->dismissWithClickedButtonIndex(0);
            EXPECT_EQ(h.opener.closed, 1);
            EXPECT_FALSE(h.item->isLoaded());
            continue;
        }
        prompt->textField()->setText(String::literal(u"wrong"));
        alerts[0]->dismissWithClickedButtonIndex(1);
        alerts = UIAlertView::takeShownAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(title(alerts[0].get()), "Wrong password");
        prompt = cast<UITextAlert>(alerts[0].get());
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->textField()->text() ? prompt->textField()->text()->toUTF8() : "", "");
        prompt->textField()->setText(String::fromUTF8("p\xC3\xA4ss-W0rd"));
        alerts[0]->dismissWithClickedButtonIndex(1);
        h.host.advance(1);
        EXPECT_TRUE(h.item->isLoaded());
        EXPECT_TRUE(UIAlertView::takeShownAlerts().empty());
        EXPECT_EQ(h.opener.closed, 0);
    }
}

TEST(PlainTextEditor, ThePhoneMenuOffersSaveFindToolsUndoAndRedoForPlainText) {
    {
        TextEditorOnHost h("a");
        h.editor->view();
        EXPECT_EQ(labelsOf(h.editor->menuLabels()),
                  (std::vector<std::u16string>{u"Save", u"Find", u"Tools", u"Undo", u"Redo"}));
        EXPECT_EQ(h.editor->view()->viewWithTag(WordProcessorViewController::kMenuToolbarTag), h.editor->toolBarView());
    }
    {
        TextEditorOnHost h("a", HeadlessHost::kPhoneSize, false);
        h.editor->view();
        EXPECT_EQ(labelsOf(h.editor->menuLabels()), (std::vector<std::u16string>{u"Find", u"Tools", u"Undo", u"Redo"}));
    }
}

TEST(PlainTextEditor, TheTabletBarHasSaveSearchToolsAndUndoPushedLeft) {
    TextEditorOnHost h("a", HeadlessHost::kTabletSize);
    h.editor->view();
    SlidingToolbar* bar = h.editor->formatBarView();
    ASSERT_NE(bar, nullptr);
    std::vector<Ref<UIBarButtonItem>> items = bar->items();
    ASSERT_EQ(items.size(), 14u);
    auto segments = [&](size_t index) {
        auto* control = dynamic_cast<UISegmentedControl*>(items[index]->customView());
        return control ? int32_t(control->numberOfSegments()) : -1;
    };
    EXPECT_EQ(segments(0), 1);  // save
    EXPECT_EQ(segments(WordProcessorViewController::kSearchItemIndex), 1);
    EXPECT_EQ(segments(WordProcessorViewController::kSpellStatisticsItemIndex),
              UIPrintInteractionController::isPrintingAvailable() ? 3 : 2);
    EXPECT_EQ(segments(6), 2);  // undo, redo
    for (size_t k = 7; k < items.size(); ++k)
        EXPECT_EQ(items[k]->systemItem(), UIBarButtonItem::SystemItemFlexibleSpace);
    // The document area starts below the 44-point bar.
    const Rect area = h.editor->rectOfVisibleView();
    EXPECT_FLOAT_EQ(area.origin.y - h.editor->view()->frame().origin.y, 44);
}

TEST(PlainTextEditor, SearchFindsForwardAndBackAndSaysWhenThereIsNoMore) {
    TextEditorOnHost h("alpha gamma beta gamma");
    h.load();
    // Before any search the next and previous steps do nothing.
    h.editor->searchNext();
    EXPECT_TRUE(UIAlertView::takeShownAlerts().empty());
    h.editor->searchText();
    h.host.runUntilIdle();
    SearchReplaceViewController* form = h.editor->searchReplaceViewController();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(h.navigation->viewControllers().back().get(), form);
    ASSERT_NE(form->searchText(), nullptr);
    form->searchText()->setText(String::literal(u"gamma"));
    h.editor->startSearchReplace(form);
    auto* p = cast<Paragraph>(h.document()->GetObjectAtIndex(0));
    EXPECT_TRUE(h.view()->selectedRange()->selected());
    EXPECT_EQ(p->charIndexOfInsertionPoint(h.view()->selectedRange()->ipstart()), 6);
    h.editor->searchNext();
    EXPECT_EQ(p->charIndexOfInsertionPoint(h.view()->selectedRange()->ipstart()), 17);
    h.editor->searchPrevious();
    EXPECT_EQ(p->charIndexOfInsertionPoint(h.view()->selectedRange()->ipstart()), 6);
    EXPECT_TRUE(UIAlertView::takeShownAlerts().empty());
    h.editor->searchPrevious();
    std::vector<Ref<UIAlertView>> alerts = UIAlertView::takeShownAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(std::u16string(alerts[0]->title()->view()), u"Find Text");
    // On a phone the same form comes back.
    h.navigation->popViewControllerAnimated(false);
    h.host.runUntilIdle();
    h.editor->searchText();
    EXPECT_EQ(h.editor->searchReplaceViewController(), form);
}

TEST(PlainTextEditor, OnATabletEachSearchStartsWithANewForm) {
    TextEditorOnHost h("a", HeadlessHost::kTabletSize);
    h.load();
    h.editor->searchText();
    // Held, so that the new form cannot be given the freed one's address.
    const Ref<SearchReplaceViewController> first(h.editor->searchReplaceViewController());
    h.editor->popoverCancelled();
    h.editor->searchText();
    EXPECT_NE(h.editor->searchReplaceViewController(), first.get());
    EXPECT_EQ(h.editor->popoverBarButtonIndex(), WordProcessorViewController::kSearchItemIndex);
    EXPECT_EQ(h.editor->popoverSegmentIndex(), -1);
    h.editor->popoverCancelled();
}

TEST(PlainTextEditor, TheSpellingSwitchShowsTheViewsStateAndAppliesTheFlip) {
    TextEditorOnHost h("mispeled wrod");
    h.load();
    h.view()->spellCheckEnabled = true;
    h.editor->showSpellOption();
    h.host.runUntilIdle();
    auto* navigation = dynamic_cast<UINavigationController*>(h.editor->presentedViewController());
    ASSERT_NE(navigation, nullptr);
    auto* tools = dynamic_cast<DocumentToolsViewController*>(navigation->viewControllers().front().get());
    ASSERT_NE(tools, nullptr);
    EXPECT_TRUE(tools->spellCheckEnabled());
    Ref<UITableViewCell> cell = tools->tableViewCellForRowAtIndexPath(tools->tableView(), {0, 0});
    auto* control = dynamic_cast<UISwitch*>(cell->contentView()->viewWithTag(DocumentToolsViewController::kSwitchTag));
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->isOn());
    control->setOn(false);
    tools->spellCheckEnabledChanged(control);
    h.host.advance(1);
    EXPECT_FALSE(h.view()->spellCheckEnabled);
    EXPECT_EQ(h.editor->presentedViewController(), nullptr);
}

TEST(PlainTextEditor, StatisticsCountTheDocumentAsItIsWhenOpened) {
    TextEditorOnHost h("one  two");
    h.load();
    h.editor->showStatistics();
    h.host.runUntilIdle();
    auto* navigation = dynamic_cast<UINavigationController*>(h.editor->presentedViewController());
    ASSERT_NE(navigation, nullptr);
    auto* statistics = dynamic_cast<DocumentStatisticsViewController*>(navigation->viewControllers().front().get());
    ASSERT_NE(statistics, nullptr);
    EXPECT_EQ(statistics->wordCount, 2u);
    EXPECT_EQ(statistics->nonWSCharCount, 6u);
    statistics->done();
    h.host.runUntilIdle();
    h.caretAtEnd();
    h.view()->insertText(u" three");
    statistics->viewWillAppear(false);
    EXPECT_EQ(statistics->wordCount, 3u);
}

TEST(PlainTextEditor, APhoneRotationKeepsTheToolbarPage) {
    TextEditorOnHost h("a");
    h.load();
    PenwickToolbar* bar = h.editor->toolBarViewControl();
    ASSERT_NE(bar, nullptr);
    bar->setPage(1);
    h.editor->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation::LandscapeLeft);
    h.editor->willRotateToInterfaceOrientation(UIInterfaceOrientation::LandscapeLeft, 0.3);
    h.editor->didRotateFromInterfaceOrientation(UIInterfaceOrientation::Portrait);
    EXPECT_EQ(bar->currentPage(), 1);
}

TEST(PlainTextEditor, WordProcessingItemsAddFormattingAndInsertionGroupsToThePhoneMenu) {
    TextEditorOnHost h(nullptr, HeadlessHost::kPhoneSize, true, "letter.docx");
    EXPECT_EQ(labelsOf(h.editor->menuLabels()),
              (std::vector<std::u16string>{u"Save", u"Bold", u"Left Align", u"Indent Left", u"Bullet Paragraph",
                                           u"Insert Table", u"Find", u"Tools", u"Undo", u"Redo"}));
}

namespace {

// "beta" of the first paragraph selected.
void selectBetaOfFirstParagraph(TextEditorOnHost& h) {
    auto* first = cast<Paragraph>(h.document()->GetObjectAtIndex(0));
    SelectionRange* range = h.view()->selectedRange();
    range->ipstart()->setParagraph(first);
    range->ipend()->setParagraph(first);
    first->updateInsertionPointFromCharIndex(range->ipstart(), 6);
    first->updateInsertionPointFromCharIndex(range->ipend(), 10);
    h.document()->updateInsertionPointPosition(range->ipstart());
    h.document()->updateInsertionPointPosition(range->ipend());
    range->setSelected(true);
    h.view()->setNeedsDisplay();
}

Point centreOf(const Rect& r) { return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2}; }

Ref<Data> greyPNG(uint32_t width, uint32_t height) {
    std::vector<uint8_t> pixels(size_t(width) * height * 4, 0x80);
    Ref<Picture> picture = make<Picture>(width, height, PixelLayout::RGBA, std::move(pixels));
    return UIImage::imageWithPicture(picture.get())->pngData();
}

}  // namespace

// The phone's colour grid, font picker, table chooser and picture library, each shown (and its
// screen compared with its reviewed picture), used, and its choice found in the document.
TEST(PlainTextEditor, ThePhonesColourFontTableAndPictureScreensApplyWhatIsChosen) {
    TextEditorOnHost h("alpha beta gamma");
    h.load();
    selectBetaOfFirstParagraph(h);
    // Text Color opens the grid over the grey overlay; pressed again it closes it.
    h.editor->textColor();
    QuickColorView* grid = h.editor->quickColorView();
    UIView* overlay = h.editor->view()->viewWithTag(WordProcessorViewController::kGreyOverlayTag);
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(grid->isHidden());
    EXPECT_FALSE(overlay->isHidden());
    EXPECT_EQ(grid->tag(), WordProcessorViewController::kTextColorTag);
    h.host.advance(1.0);
    ExpectWindowLooksAsReviewed(h.host, "light/editor", "commands-320x568-colour",
                                "TESSARY_WRITE_LIGHT_EDITOR_SCREENS");
    h.editor->textColor();
    EXPECT_TRUE(grid->isHidden());
    EXPECT_TRUE(overlay->isHidden());
    // A colour picked from the grid colours the selection; the fill colour has its own tag.
    h.editor->textColor();
    h.host.advance(1.0);
    const std::optional<graphics::Color> second = QuickColorView::colorFromRow(0, 1);
    ASSERT_TRUE(second.has_value());
    ASSERT_TRUE(grid->pickColorAtPoint(centreOf(grid->rectFromRow(0, 1))));
    EXPECT_TRUE(grid->isHidden());
    const uint32_t picked = grid->color();
    EXPECT_EQ(h.view()->textColorFromInsertionPoint(), picked);
    h.editor->fillColor();
    EXPECT_EQ(grid->tag(), WordProcessorViewController::kFillColorTag);
    h.editor->colorSelectionCancelled();
    EXPECT_TRUE(grid->isHidden());
    EXPECT_EQ(h.view()->textColorFromInsertionPoint(), picked) << "cancel applies nothing";

    // Font Style docks the picker with Done and Cancel; Cancel changes nothing, Done applies.
    const int32_t sizeBefore = h.view()->fontSizeFromInsertionPoint();
    h.editor->fontStyle();
    FontPicker* picker = h.editor->fontPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->GetSelectedFontSize(), sizeBefore);
    EXPECT_NE(h.editor->navigationItem()->leftBarButtonItem(), h.editor->closeButton());
    h.host.advance(1.0);
    ExpectWindowLooksAsReviewed(h.host, "light/editor", "commands-320x568-font", "TESSARY_WRITE_LIGHT_EDITOR_SCREENS");
    picker->SetSelectedFontSize(24);
    h.editor->fontPickerCancel();
    EXPECT_EQ(h.editor->fontPicker(), nullptr);
    EXPECT_EQ(h.view()->fontSizeFromInsertionPoint(), sizeBefore);
    EXPECT_EQ(h.editor->navigationItem()->leftBarButtonItem(), h.editor->closeButton());
    EXPECT_EQ(h.editor->navigationItem()->rightBarButtonItem(), h.editor->showKeyboardButton());
    h.editor->fontStyle();
    h.editor->fontPicker()->SetSelectedFontSize(24);
    h.editor->fontPickerDone();
    EXPECT_EQ(h.view()->fontSizeFromInsertionPoint(), 24);
    EXPECT_EQ(h.editor->navigationItem()->leftBarButtonItem(), h.editor->closeButton());

    // Insert Table pushes the chooser; its choice becomes a table of that size.
    h.caretAtEnd();
    h.editor->table();
    h.host.advance(1.0);
    auto* chooser = dynamic_cast<CreateTableViewController*>(h.navigation->topViewController());
    ASSERT_NE(chooser, nullptr);
    ExpectWindowLooksAsReviewed(h.host, "light/editor", "commands-320x568-table", "TESSARY_WRITE_LIGHT_EDITOR_SCREENS");
    Ref<TableProperties> properties = make<TableProperties>();
    properties->numberOfNormalRows = 2;
    properties->numberOfNormalColumns = 3;
    chooser->tableWasSelected(properties.get());
    h.host.advance(1.0);
    EXPECT_EQ(h.navigation->topViewController(), h.editor.get());
    Table* table = nullptr;
    for (uint32_t k = 0; k < h.document()->objects()->count(); ++k)
        if (auto* t = cast<Table>(h.document()->GetObjectAtIndex(int32_t(k)))) table = t;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(DocumentView::GetColumnCount(table), 3u);

    // Insert Picture shows the library; the picture chosen is inserted and the library goes.
    TemporaryFolder library;
    {
        const Ref<Data> png = greyPNG(60, 30);
        std::ofstream((library.path() / "sky.png").string(), std::ios::binary)
            .write(reinterpret_cast<const char*>(png->bytes()), std::streamsize(png->length()));
    }
    UIImagePickerController::setPhotoLibraryFolder(library.path().string());
    h.caretAtEnd();
    h.editor->insertPicture();
    h.host.advance(1.0);
    auto* pictures = dynamic_cast<UIImagePickerController*>(h.editor->presentedViewController());
    ASSERT_NE(pictures, nullptr);
    ExpectWindowLooksAsReviewed(h.host, "light/editor", "commands-320x568-picture",
                                "TESSARY_WRITE_LIGHT_EDITOR_SCREENS");
    pictures->pick("sky.png");
    h.host.advance(1.0);
    UIImagePickerController::setPhotoLibraryFolder("");
    EXPECT_EQ(h.editor->presentedViewController(), nullptr);
    bool inserted = false;
    for (uint32_t k = 0; k < h.document()->objects()->count(); ++k)
        if (auto* p = cast<Paragraph>(h.document()->GetObjectAtIndex(int32_t(k))))
            for (const Ref<Object>& object : p->objects()->objects())
                inserted |= cast<ImageBlock>(object.get()) != nullptr;
    EXPECT_TRUE(inserted);
}

// On a tablet the colour grid and the table chooser come in popovers; a picked colour or a chosen
// table closes them.
TEST(PlainTextEditor, OnATabletColourAndTableComeInPopovers) {
    TextEditorOnHost h("alpha beta gamma", HeadlessHost::kTabletSize);
    h.load();
    selectBetaOfFirstParagraph(h);
    h.editor->iPadTextColor(WordProcessorViewController::kCharacterStyleItemIndex, 3);
    h.host.advance(1.0);
    UIPopoverController* popover = h.editor->popOverController();
    ASSERT_NE(popover, nullptr);
    auto* content = dynamic_cast<QuickColorViewController*>(popover->contentViewController());
    ASSERT_NE(content, nullptr);
    ExpectWindowLooksAsReviewed(h.host, "light/editor", "commands-1024x768-colour",
                                "TESSARY_WRITE_LIGHT_EDITOR_SCREENS");
    QuickColorView* grid = content->colorView();
    ASSERT_TRUE(grid->pickColorAtPoint(centreOf(grid->rectFromRow(1, 2))));
    EXPECT_EQ(h.view()->textColorFromInsertionPoint(), grid->color());
    h.host.advance(1.0);
    EXPECT_EQ(h.editor->popOverController(), nullptr);

    h.caretAtEnd();
    h.editor->table();
    h.host.advance(1.0);
    ASSERT_NE(h.editor->popOverController(), nullptr);
    auto* holder = dynamic_cast<UINavigationController*>(h.editor->popOverController()->contentViewController());
    ASSERT_NE(holder, nullptr);
    auto* chooser = dynamic_cast<CreateTableViewController*>(holder->viewControllers().front().get());
    ASSERT_NE(chooser, nullptr);
    Ref<TableProperties> properties = make<TableProperties>();
    properties->numberOfNormalRows = 1;
    properties->numberOfNormalColumns = 2;
    chooser->tableWasSelected(properties.get());
    h.host.advance(1.0);
    EXPECT_EQ(h.editor->popOverController(), nullptr);
    bool made = false;
    for (uint32_t k = 0; k < h.document()->objects()->count(); ++k)
        made |= cast<Table>(h.document()->GetObjectAtIndex(int32_t(k))) != nullptr;
    EXPECT_TRUE(made);
}

// A word-processing item's tablet bar: the font control, the character-style, alignment,
// bullets, indent and table-and-picture controls before search, each segment doing its command;
// the font control's popover opens on the bar's titles and applies its choice.
TEST(PlainTextEditor, OnATabletWordProcessingItemsHaveTheFormattingControls) {
    TextEditorOnHost h(nullptr, HeadlessHost::kTabletSize, true, "letter.docx");
    h.item->setWorkbook(CreateDocumentFromString(String::literal(u"alpha beta gamma").get()));
    h.load();
    ASSERT_NE(h.document(), nullptr);
    SlidingToolbar* bar = h.editor->formatBarView();
    ASSERT_NE(bar, nullptr);
    std::vector<Ref<UIBarButtonItem>> items = bar->items();
    ASSERT_EQ(items.size(), 22u);
    auto controlAt = [&](int32_t index) {
        return dynamic_cast<UISegmentedControl*>(items[size_t(index)]->customView());
    };
    const std::vector<std::pair<int32_t, int32_t>> segmentsAt = {
        {WordProcessorViewController::kFontItemIndex, 2},
        {WordProcessorViewController::kCharacterStyleItemIndex, 5},
        {6, 4},
        {11, 2},
        {13, 2},
        {WordProcessorViewController::kTableAndPictureItemIndex, 2},
        {WordProcessorViewController::kFormattingSearchItemIndex, 1},
        {21, 2}};
    for (const auto& [index, segments] : segmentsAt) {
        ASSERT_NE(controlAt(index), nullptr) << index;
        EXPECT_EQ(controlAt(index)->numberOfSegments(), size_t(segments)) << index;
    }
    for (int32_t k = 7; k <= 10; ++k) EXPECT_EQ(items[size_t(k)]->systemItem(), UIBarButtonItem::SystemItemFixedSpace);
    UISegmentedControl* font = controlAt(WordProcessorViewController::kFontItemIndex);
    EXPECT_EQ(font->titleForSegmentAtIndex(1)->toUTF8(),
              std::to_string(h.view()->fontSizeFromInsertionPoint()) + " pt");
    auto press = [&](int32_t index, int32_t segment) {
        controlAt(index)->setSelectedSegmentIndex(segment);
        controlAt(index)->sendActionsForControlEvents(UIControlEventValueChanged);
        h.host.advance(1.0);
    };
    selectBetaOfFirstParagraph(h);
    const int32_t leftAligned = h.view()->textAlignmentFromInsertionPoint();
    press(6, 1);
    EXPECT_NE(h.view()->textAlignmentFromInsertionPoint(), leftAligned);
    press(6, 0);
    EXPECT_EQ(h.view()->textAlignmentFromInsertionPoint(), leftAligned);
    press(WordProcessorViewController::kCharacterStyleItemIndex, 3);
    ASSERT_NE(h.editor->popOverController(), nullptr);
    EXPECT_NE(dynamic_cast<QuickColorViewController*>(h.editor->popOverController()->contentViewController()), nullptr);
    h.editor->popoverCancelled();
    // The font popover starts from the bar's titles; Apply sets the size and the bar follows.
    press(WordProcessorViewController::kFontItemIndex, 1);
    UIPopoverController* popover = h.editor->popOverController();
    ASSERT_NE(popover, nullptr);
    auto* navigation = dynamic_cast<UINavigationController*>(popover->contentViewController());
    ASSERT_NE(navigation, nullptr);
    auto* picker = dynamic_cast<FontPicker*>(navigation->topViewController()->view());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->GetSelectedFontSize(), h.view()->fontSizeFromInsertionPoint());
    ExpectWindowLooksAsReviewed(h.host, "light/editor", "commands-1024x768-font", "TESSARY_WRITE_LIGHT_EDITOR_SCREENS");
    picker->SetSelectedFontSize(18);
    h.editor->iPadFontChanged();
    h.host.advance(1.0);
    EXPECT_EQ(h.view()->fontSizeFromInsertionPoint(), 18);
    EXPECT_EQ(font->titleForSegmentAtIndex(1)->toUTF8(), "18 pt");
    EXPECT_EQ(h.editor->popOverController(), nullptr);
    // The table segment opens the table chooser from item 15.
    press(WordProcessorViewController::kTableAndPictureItemIndex, 0);
    ASSERT_NE(h.editor->popOverController(), nullptr);
    h.editor->popoverCancelled();
}

TEST(PlainTextEditor, TheShellMakesThisEditorForPlainTextItems) {
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    item->setFilename(String::literal(u"/tmp/any.txt"));
    const auto kind = DetailViewController::editorKindForItem(item.get());
    EXPECT_EQ(kind, DetailViewController::EditorKind::WordProcessor);
    Ref<AbstractOfficeDocumentViewController> made = DetailViewController::makeEditor(kind);
    EXPECT_NE(dynamic_cast<WordProcessorViewController*>(made.get()), nullptr);
}

}  // namespace

namespace {

Ref<Data> e2eUtf8(const char* text) { return Data::create(text, std::strlen(text)); }

Ref<UIImage> e2ePicture(uint32_t width, uint32_t height) {
    std::vector<uint8_t> pixels(size_t(width) * height * 4, 0x40);
    Ref<Picture> picture = make<Picture>(width, height, PixelLayout::RGBA, std::move(pixels));
    return UIImage::imageWithPicture(picture.get());
}

std::string e2eSqueezed(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool space = c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f';
        if (space && (out.empty() || out.back() == ' ')) continue;
        out += space ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// python-docx's reading of the session's package (check_light_docx.py describe): the two
// paragraphs with their bold copies and the pasted picture, the table of four rows of five empty
// cells, and the paragraph with the inserted picture (the extent is its natural size; the writer
// puts the shown size in the picture's own frame); the parts' lengths are left out.
std::string e2eDescribedPackage() {
    const std::string plain = "|font=Helvetica|size=10|b=0|i=0|u=0|color=000000|hl=none\n";
    const std::string bold = "|font=Helvetica|size=10|b=1|i=0|u=0|color=000000|hl=none\n";
    std::string out = "p line=1\n  r \"alpha \"" + plain + "  r \"beta\"" + bold + "  r \" gamma\"" + plain +
                      "p line=1\n  r \"delta gamma end\"" + plain + "  r \"betabeta\"" + bold + "  r \" plain\"" +
                      plain + "  pic cx=304165 cy=151765\ntable cols=5\n";
    for (int row = 0; row < 4; ++row) {
        out += "row\n";
        for (int cell = 0; cell < 5; ++cell) out += "cell fill=none\n  p line=1\n";
    }
    // The dragged picture at the size it is shown at (a third of its 1.25 x 0.625 inches: half
    // as wide on a page zoomed by one and a half), not its natural size.
    return out + "p line=1\n  pic cx=380365 cy=189865\n";
}

// A point inside the character at the index, in the window: where a finger lands on it.
Point e2eWindowPointOf(DocumentView* view, Paragraph* paragraph, int32_t characterIndex) {
    Ref<InsertionPoint> at = make<InsertionPoint>();
    at->setParagraph(paragraph);
    paragraph->updateInsertionPointFromCharIndex(at.get(), characterIndex);
    view->document()->updateInsertionPointPosition(at.get());
    const Point inView{at->pt().x + 1, at->pt().y + view->heightOfLineAtInsertionPoint(at.get()) / 2};
    return view->convertPointToView(inView, nullptr);
}

void e2eTaps(HeadlessHost& host, Point at, int count) {
    for (int k = 0; k < count; ++k) {
        host.touchDown(1, at);
        host.touchUp(1, at);
        host.advance(0.05);
    }
    // The edit menu or the timers a touch started settle before the next step.
    host.advance(1.0);
    UIMenuController::sharedMenuController()->setMenuVisible(false);
}

// A row or a column more from the table overlay, as a finger gives it: a tap on the side button
// opens the stepper, a tap in its upper half steps the count up.
void e2eStepTableByTouch(HeadlessHost& host, LightTableOverlayView* overlay, bool column) {
    ASSERT_NE(overlay, nullptr);
    auto tap = [&host, overlay](Point inOverlay) {
        const Point at = overlay->convertPointToView(inOverlay, nullptr);
        ASSERT_TRUE(RectContainsPoint(host.window()->bounds(), at)) << at.x << "," << at.y;
        host.touchDown(1, at);
        host.touchUp(1, at);
        host.advance(1.0);
    };
    const Rect button = column ? overlay->GetColumnButtonRect() : overlay->GetRowButtonRect();
    tap({button.origin.x + button.size.width / 2, button.origin.y + button.size.height / 2});
    UIView* stepper = overlay->openStepper();
    ASSERT_NE(stepper, nullptr);
    const Rect f = stepper->frame();
    tap({f.origin.x + 20, f.origin.y + f.size.height / 2 - 8});
}

// What the window shows at a step against its reviewed picture (tests/fixtures/light/editor).
// Every step on the phone held upright; the others, whose pictures cost most to compare, at
// the picture step and the tablet's statistics popover.
void e2eScreen(TextEditorOnHost& h, const std::string& size, const char* step) {
    const std::string name(step);
    if (size != "320x568" && name != "picture" && !(size == "1024x768" && name == "statistics")) return;
    DocumentView* view = h.view();
    // The caret blinks on the virtual clock: drawn in every picture, whatever the phase.
    if (view) view->caretOn = true;
    h.host.runUntilIdle();
    ExpectWindowLooksAsReviewed(h.host, "light/editor", size + "-" + step, "TESSARY_WRITE_LIGHT_EDITOR_SCREENS");
}

}  // namespace

// One session per device and orientation: open, tap into the text and type on the keyboard,
// double-tap a word, make it bold, copy it and paste it twice, paste plain text and a picture, a
// table with a row and a column added, a picture resized by dragging its handle, undo and redo,
// search both ways, spelling off, the statistics, a PDF and the save, as .txt and as .docx. The
// saved .txt is read back as bytes; the PDF through pdftotext; each .docx by python-docx; the
// screens at five steps against their reviewed pictures.
TEST(PlainTextEditorEndToEnd, ASessionPerDeviceAndOrientation) {
    TemporaryFolder packages;
    std::vector<std::string> docxFiles;
    for (Size window : {Size{1024, 768}, Size{768, 1024}, Size{320, 568}, Size{568, 320}}) {
        const std::string size = std::to_string(int(window.width)) + "x" + std::to_string(int(window.height));
        SCOPED_TRACE(size);
        Pasteboard::setGeneralPasteboard(nullptr);
        TextEditorOnHost h("alpha beta gamma\ndelta gamma", window);
        h.load();
        ASSERT_NE(h.document(), nullptr);
        DocumentView* view = h.view();
        e2eScreen(h, size, "opened");
        // A tap after "delta gamma" puts the caret there; the keyboard types " end".
        auto* first = cast<Paragraph>(h.document()->GetObjectAtIndex(0));
        auto* second = cast<Paragraph>(h.document()->GetObjectAtIndex(1));
        e2eTaps(h.host, e2eWindowPointOf(view, second, 11), 1);
        EXPECT_EQ(view->insertionPoint()->paragraph(), second);
        for (char16_t c : std::u16string(u" end")) EXPECT_TRUE(h.host.insertText(std::u16string(1, c)));
        EXPECT_EQ(h.text(), u"alpha beta gamma\ndelta gamma end");
        // A double tap on "beta" selects it; made bold, copied and pasted twice after "end".
        e2eTaps(h.host, e2eWindowPointOf(view, first, 7), 2);
        SelectionRange* range = view->selectedRange();
        ASSERT_TRUE(range->selected());
        EXPECT_EQ(first->charIndexOfInsertionPoint(range->ipstart()), 6);
        EXPECT_EQ(first->charIndexOfInsertionPoint(range->ipend()), 10);
        view->performBold();
        view->copy(nullptr);
        h.caretAtEnd();
        view->paste(nullptr);
        view->paste(nullptr);
        EXPECT_EQ(h.text(), u"alpha beta gamma\ndelta gamma endbetabeta");
        // Plain text, then a picture, from other applications.
        Pasteboard::generalPasteboard()->setData(e2eUtf8(" plain").get(), kUTTypeUTF8PlainText);
        view->paste(nullptr);
        Pasteboard::generalPasteboard()->setData(e2ePicture(40, 20)->pngData().get(), kUTTypePNG);
        view->paste(nullptr);
        e2eScreen(h, size, "pasted");
        // A 3 x 4 table at the end, a row and a column added from its overlay.
        view->insertText(u"\n");
        Table* table = view->tableWithRows(3, 4);
        ASSERT_NE(table, nullptr);
        h.host.advance(1.0);
        e2eStepTableByTouch(h.host, view->tableOverlay(), false);
        e2eStepTableByTouch(h.host, view->tableOverlay(), true);
        EXPECT_EQ(DocumentView::GetColumnCount(table), 5u);
        // Undo takes the new column away, redo brings it back.
        // Undo and redo put a copy of the table in its place.
        auto lastTable = [&h] {
            Table* found = nullptr;
            for (uint32_t k = 0; k < h.document()->objects()->count(); ++k)
                if (auto* t = cast<Table>(h.document()->GetObjectAtIndex(int32_t(k)))) found = t;
            return found;
        };
        h.editor->performUndo();
        ASSERT_NE(lastTable(), nullptr);
        EXPECT_EQ(DocumentView::GetColumnCount(lastTable()), 4u);
        h.editor->performRedo();
        ASSERT_NE(lastTable(), nullptr);
        EXPECT_EQ(DocumentView::GetColumnCount(lastTable()), 5u);
        view->selectTable(lastTable());
        h.host.advance(1.0);
        e2eScreen(h, size, "table");
        // A picture in the last paragraph, made half as wide by dragging its corner handle.
        auto* last = cast<Paragraph>(h.document()->GetObjectAtIndex(int32_t(h.document()->objects()->count() - 1)));
        view->insertionPoint()->setParagraph(last);
        last->moveInsertionPointToEnd(view->insertionPoint());
        view->selectedRange()->fromInsertionPoint(view->insertionPoint());
        view->selectedRange()->setSelected(false);
        view->insertImage(e2ePicture(100, 50).get());
        auto pictureIn = [](Paragraph* paragraph) {
            ImageBlock* found = nullptr;
            for (const Ref<Object>& object : paragraph->objects()->objects())
                if (auto* image = cast<ImageBlock>(object.get())) found = image;
            return found;
        };
        ImageBlock* picture = pictureIn(last);
        ASSERT_NE(picture, nullptr);
        view->hideSelectionOverlayForTable(false);
        view->selectedImageBlock = picture;
        Rect frame;
        ASSERT_TRUE(view->selectedImageRect(frame));
        const Point handle =
            view->convertPointToView({frame.origin.x + frame.size.width, frame.origin.y + frame.size.height}, nullptr);
        const Point target = view->convertPointToView({frame.origin.x + 50, frame.origin.y}, nullptr);
        ASSERT_TRUE(RectContainsPoint(h.host.window()->bounds(), handle)) << handle.x << "," << handle.y;
        h.host.advance(1.0);
        h.host.touchDown(1, handle);
        EXPECT_EQ(view->imageResizeHandle, 8);
        h.host.touchMove(1, {(handle.x + target.x) / 2, (handle.y + target.y) / 2});
        h.host.touchMove(1, target);
        h.host.touchUp(1, target);
        EXPECT_NEAR(picture->GetDisplayWidth(), 50, 1);
        h.host.advance(1.0);
        UIMenuController::sharedMenuController()->setMenuVisible(false);
        e2eScreen(h, size, "picture");
        // Search "gamma" forward from the start, then back.
        view->insertionPoint()->setParagraph(first);
        first->moveInsertionPointToStart(view->insertionPoint());
        view->selectedRange()->fromInsertionPoint(view->insertionPoint());
        h.editor->searchText();
        h.host.runUntilIdle();
        SearchReplaceViewController* form = h.editor->searchReplaceViewController();
        ASSERT_NE(form, nullptr);
        if (!form->searchText()) form->tableViewCellForRowAtIndexPath(form->tableView(), {0, 0});
        ASSERT_NE(form->searchText(), nullptr);
        form->searchText()->setText(String::literal(u"gamma"));
        h.editor->startSearchReplace(form);
        EXPECT_EQ(first->charIndexOfInsertionPoint(view->selectedRange()->ipstart()), 11);
        h.editor->searchNext();
        EXPECT_EQ(h.document()->hintedIndexOf(view->selectedRange()->ipstart()->paragraph()), 1);
        h.editor->searchPrevious();
        EXPECT_EQ(view->selectedRange()->ipstart()->paragraph(), first);
        if (h.editor->popOverController()) h.editor->popoverCancelled();
        if (!IsIPad() && h.navigation->viewControllers().back().get() != h.editor.get())
            h.navigation->popViewControllerAnimated(false);
        h.host.runUntilIdle();
        // Spelling off: no marks are left.
        h.editor->spellCheckEnabledChanged(true);
        h.editor->spellCheckEnabledChanged(false);
        EXPECT_FALSE(view->spellCheckEnabled);
        // The statistics screen over the document as it stands.
        h.editor->showStatistics();
        h.host.advance(1.0);
        DocumentStatisticsViewController* statistics = nullptr;
        if (auto* navigation = dynamic_cast<UINavigationController*>(h.editor->presentedViewController()))
            statistics = dynamic_cast<DocumentStatisticsViewController*>(navigation->viewControllers().front().get());
        else if (UIPopoverController* popover = h.editor->popOverController())
            statistics = dynamic_cast<DocumentStatisticsViewController*>(popover->contentViewController());
        ASSERT_NE(statistics, nullptr);
        EXPECT_GE(statistics->wordCount, 8u);
        e2eScreen(h, size, "statistics");
        if (h.editor->popOverController()) h.editor->popoverCancelled();
        else statistics->done();
        h.host.advance(1.0);
        // Printed to a PDF: its text is the document's.
        const std::string pdf = (h.folder.path() / "notes.pdf").string();
        ASSERT_TRUE(h.editor->saveInPDFFormat(String::fromUTF8(pdf).get()));
        if (HaveCommand("pdftotext")) {
            const std::string text = RunShell("pdftotext -layout '" + pdf + "' -").output;
            EXPECT_NE(e2eSqueezed(text).find("alpha beta gamma delta gamma endbetabeta plain"), std::string::npos)
                << text;
        }
        // Saved: the file holds the text. Then saved again under a .docx name, as Save As does
        // once its form has named the new file.
        ASSERT_TRUE(h.editor->save());
        const std::string saved = fileText(h.path);
        // In the file's own form: its line feed between the lines.
        EXPECT_EQ(saved.rfind("alpha beta gamma\ndelta gamma endbetabeta plain", 0), 0u) << saved;
        docxFiles.push_back((packages.path() / (size + ".docx")).string());
        h.item->setFilename(String::fromUTF8(docxFiles.back()));
        ASSERT_TRUE(h.editor->save());
        h.editor->doCancelDocument();
        h.host.runUntilIdle();
        EXPECT_EQ(h.opener.closed, 1);
        UIAlertView::takeShownAlerts();
        Pasteboard::setGeneralPasteboard(nullptr);
    }
    // Every package as python-docx reads it: the paragraphs, the bold copies, the table grid of
    // four rows of five cells and both pictures at their shown sizes.
    std::string files;
    for (const std::string& file : docxFiles) files += " '" + file + "'";
    const ToolRun run = RunPythonChecker("'" + FixturePath("light/check_light_docx.py") + "' describe" + files);
    if (run.status == kToolMissing) GTEST_SKIP() << "python-docx is not installed";
    ASSERT_EQ(run.status, 0) << run.output;
    std::map<std::string, std::vector<std::string>> described;
    std::string current;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("== ", 0) == 0) current = line.substr(3);
        else described[current].push_back(line);
    }
    for (const std::string& file : docxFiles) {
        SCOPED_TRACE(file);
        std::string joined;
        for (std::string line : described[file]) {
            // A picture part's length is the PNG writer's business: it must be there, of any size.
            const size_t bytes = line.find(" bytes=");
            if (bytes != std::string::npos) {
                EXPECT_GT(std::atoi(line.c_str() + bytes + 7), 0) << line;
                line.erase(bytes);
            }
            joined += line + "\n";
        }
        EXPECT_EQ(joined, e2eDescribedPackage());
    }
}

// On text of plain words the statistics are LibreOffice's: the document saved as .txt and as
// .docx, both converted by one LibreOffice start to flat documents, whose meta statistics give
// the words, the characters other than white space and the paragraphs.
TEST(PlainTextEditorEndToEnd, StatisticsAgreeWithLibreOfficeOnPlainWords) {
    if (!HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    TextEditorOnHost h("the quick brown fox\njumps over the lazy dog\n\nthree more words");
    h.load();
    Ref<DocumentStatisticsViewController> statistics =
        DocumentStatisticsViewController::controllerWithDocument(h.document());
    statistics->computeCounts();
    const std::string folder = h.folder.path().string();
    h.item->setFilename(String::fromUTF8(folder + "/words.docx"));
    ASSERT_TRUE(h.editor->save());
    const ToolRun converted =
        RunShell("cd '" + folder + "' && HOME='" + folder +
                 "' timeout -k 10 600 soffice --headless --convert-to fodt notes.txt words.docx > /dev/null 2>&1");
    for (const char* flat : {"notes.fodt", "words.fodt"}) {
        SCOPED_TRACE(flat);
        const ToolRun run = RunShell("grep -o '<meta:document-statistic[^>]*>' '" + folder + "/" + flat + "'");
        if (run.output.empty()) GTEST_SKIP() << "LibreOffice made no flat document: " << converted.output;
        auto field = [&](const std::string& name) {
            const size_t at = run.output.find(name + "=\"");
            if (at == std::string::npos) return -1L;
            return std::strtol(run.output.c_str() + at + name.size() + 2, nullptr, 10);
        };
        EXPECT_EQ(long(statistics->wordCount), field("meta:word-count")) << run.output;
        EXPECT_EQ(long(statistics->nonWSCharCount), field("meta:non-whitespace-character-count")) << run.output;
        EXPECT_EQ(long(statistics->paragraphs), field("meta:paragraph-count")) << run.output;
    }
}

// --- the full colour chooser and the print panel --------------------------------------------------

namespace {

void moreColorsTap(HeadlessHost& host, Point at) {
    host.touchDown(1, at);
    host.touchUp(1, at);
    host.advance(1.0);
}

std::string moreColorsHex(uint32_t packed) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%06X", unsigned(packed >> 8));
    return hex;
}

}  // namespace

// "More colors" under the colour grid, tapped on the phone, pushes the full chooser; a tap on one
// of its cells and going back colours the selected word with that cell's colour, which python-docx
// finds on the word's run once the document is saved as .docx. On a tablet the chooser takes the
// popover's place and its Apply button applies.
TEST(PlainTextEditor, MoreColorsColoursTheSelectionWithTheChoosersColour) {
    struct Case {
        Size window;
        int32_t row, col;
    };
    for (const Case& c : {Case{HeadlessHost::kPhoneSize, 3, 2}, Case{HeadlessHost::kTabletSize, 6, 5}}) {
        SCOPED_TRACE(c.window.width);
        TextEditorOnHost h("alpha beta gamma", c.window);
        h.load();
        selectBetaOfFirstParagraph(h);
        QuickColorView* grid = nullptr;
        if (IsIPad()) {
            h.editor->iPadTextColor(WordProcessorViewController::kCharacterStyleItemIndex, 3);
            h.host.advance(1.0);
            grid = h.editor->quickColorViewController()->colorView();
        } else {
            h.editor->textColor();
            h.host.advance(1.0);
            grid = h.editor->quickColorView();
        }
        ASSERT_NE(grid, nullptr);
        UIButton* more = grid->moreColorsButton();
        ASSERT_NE(more, nullptr);
        const Rect bounds = more->bounds();
        moreColorsTap(h.host, more->convertPointToView({bounds.size.width / 2, bounds.size.height / 2}, nullptr));
        ColorChooserViewController* chooser = h.editor->GetMoreColorsChooser();
        if (IsIPad()) {
            ASSERT_NE(h.editor->popOverController(), nullptr);
            auto* holder =
                dynamic_cast<UINavigationController*>(h.editor->popOverController()->contentViewController());
            ASSERT_NE(holder, nullptr);
            EXPECT_EQ(holder->topViewController(), static_cast<UIViewController*>(chooser));
        } else {
            EXPECT_EQ(h.navigation->topViewController(), static_cast<UIViewController*>(chooser))
                << "the full chooser is pushed";
        }
        ColorPickerView* palette = chooser->colorChooserView();
        ASSERT_NE(palette, nullptr);
        const Size size = palette->bounds().size;
        const uint32_t expected = ColorPickerView::packedColorOf(
            ColorPickerView::getColorFrom(palette->getHue(), palette->hueStep(), c.row, c.col));
        moreColorsTap(h.host, palette->convertPointToView({(c.col + 0.5) * size.width / kColorPickerColumns,
                                                           (c.row + 0.5) * size.height / kColorPickerRows},
                                                          nullptr));
        EXPECT_EQ(chooser->color(), expected);
        if (IsIPad()) {
            UIBarButtonItem* apply = chooser->navigationItem()->rightBarButtonItem();
            ASSERT_NE(apply, nullptr);
            apply->sendAction();
        } else {
            h.navigation->popViewControllerAnimated(true);
        }
        h.host.advance(1.0);
        EXPECT_EQ(h.navigation->topViewController(), h.editor.get());
        EXPECT_EQ(h.editor->popOverController(), nullptr);
        EXPECT_EQ(h.view()->textColorFromInsertionPoint(), expected);

        const std::string docx = (h.folder.path() / "coloured.docx").string();
        h.item->setFilename(String::fromUTF8(docx));
        ASSERT_TRUE(h.editor->save());
        const ToolRun run =
            RunPythonChecker("'" + FixturePath("light/check_light_docx.py") + "' describe '" + docx + "'");
        if (run.status == kToolMissing) GTEST_SKIP() << "python-docx is not installed";
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("r \"beta\"|font=Helvetica|size=10|b=0|i=0|u=0|color=" + moreColorsHex(expected)),
                  std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find("r \"alpha \"|font=Helvetica|size=10|b=0|i=0|u=0|color=000000"), std::string::npos)
            << run.output;
    }
}

// Print goes through the print panel: the document's pages drawn by the print renderer into the
// PDF the host receives. pdftotext finds every line once and in order, no line lost or doubled at
// a page break, and pdfinfo counts as many pages as carry text.
TEST(PlainTextEditor, PrintHandsThePagesToThePrintHostInOrder) {
    if (!HaveCommand("pdftotext") || !HaveCommand("pdfinfo")) GTEST_SKIP() << "poppler-utils are not installed";
    std::string text;
    constexpr int kLines = 150;
    for (int k = 1; k <= kLines; ++k) text += "line" + std::to_string(k) + " of the printed text\n";
    for (Size window : {HeadlessHost::kPhoneSize, HeadlessHost::kTabletSize}) {
        SCOPED_TRACE(window.width);
        TemporaryFolder printed;
        UIPrintInteractionController::setPrintHost(
            UIPrintInteractionController::printHostWritingInto(printed.path().string()));
        TextEditorOnHost h(text.c_str(), window);
        h.load();
        h.editor->print();
        h.host.advance(1.0);
        h.host.runUntilIdle();
        UIPrintInteractionController::setPrintHost(nullptr);
        std::vector<std::string> pdfs;
        for (const auto& entry : std::filesystem::directory_iterator(printed.path()))
            if (entry.path().extension() == ".pdf") pdfs.push_back(entry.path().string());
        ASSERT_EQ(pdfs.size(), 1u) << "one job reached the host";
        const ToolRun info = RunShell("pdfinfo '" + pdfs[0] + "'");
        ASSERT_EQ(info.status, 0) << info.output;
        const size_t at = info.output.find("Pages:");
        ASSERT_NE(at, std::string::npos) << info.output;
        const long pages = std::strtol(info.output.c_str() + at + 6, nullptr, 10);
        const ToolRun run = RunShell("pdftotext -layout '" + pdfs[0] + "' -");
        ASSERT_EQ(run.status, 0) << run.output;
        // The pages as pdftotext separates them, and the line numbers in reading order.
        std::vector<int> numbers;
        long pagesWithText = 0;
        std::istringstream byPage(run.output);
        for (std::string page; std::getline(byPage, page, '\f');) {
            bool any = false;
            for (size_t k = page.find("line"); k != std::string::npos; k = page.find("line", k + 4)) {
                numbers.push_back(std::atoi(page.c_str() + k + 4));
                any = true;
            }
            pagesWithText += any ? 1 : 0;
        }
        std::vector<int> expected;
        for (int k = 1; k <= kLines; ++k) expected.push_back(k);
        EXPECT_EQ(numbers, expected);
        EXPECT_GE(pages, 2) << "150 lines do not fit one page";
        EXPECT_EQ(pages, pagesWithText);
    }
}

// --- the table overlay -----------------------------------------------------------------------------

namespace {

void overlayTap(HeadlessHost& host, LightTableOverlayView* overlay, Point inOverlay) {
    const Point at = overlay->convertPointToView(inOverlay, nullptr);
    host.touchDown(1, at);
    host.touchUp(1, at);
    host.advance(1.0);
    // The whole table's button brings up the table's edit menu; the next tap is the overlay's.
    UIMenuController::sharedMenuController()->setMenuVisible(false);
}

}  // namespace

// A table selected as a whole shows the overlay over the light table's grid. A tap in a cell
// selects that cell, a tap on the left track a whole row and on the top track a whole column; the
// overlay reports those cells of the light table in order, and a fill colour chosen then colours
// exactly those cells. The overlay with its selected cell is compared with its reviewed screen.
TEST(PlainTextEditor, TheTableOverlaySelectsCellsRowsAndColumnsByTouch) {
    TextEditorOnHost h("alpha beta gamma");
    h.load();
    h.caretAtEnd();
    h.view()->insertText(u"\n");
    Table* table = h.view()->tableWithRows(3, 3);
    ASSERT_NE(table, nullptr);
    h.host.advance(1.0);
    LightTableOverlayView* overlay = h.view()->tableOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->GetNumberOfRows(), 3);
    EXPECT_EQ(overlay->GetNumberOfColumns(), 3);
    // The overlay's grid is the light table's: its cells' widths and its rows' heights.
    auto cellAt = [table](int32_t row, int32_t col) {
        return cast<TableRow>(table->objects()->objectAtIndex(uint32_t(row)))->cellAtIndex(col);
    };
    EXPECT_FLOAT_EQ(overlay->XFromCol(2, 0) - overlay->XFromCol(0, 0), float(cellAt(0, 0)->width() * 2));
    const float rowHeight = cast<TableRow>(table->objects()->objectAtIndex(0))->height();
    EXPECT_FLOAT_EQ(overlay->YFromRow(1) - overlay->YFromRow(0), rowHeight);

    const float cellWidth = float(cellAt(0, 0)->width());
    overlayTap(h.host, overlay, {overlay->XFromCol(1, 1) + cellWidth / 2, overlay->YFromRow(1) + rowHeight / 2});
    ASSERT_EQ(h.view()->tableOverlay(), overlay) << "a tap in the overlay keeps the table selected";
    EXPECT_TRUE(overlay->IsCellSelected());
    EXPECT_EQ(overlay->selectedCells(), std::vector<TableCell*>{cellAt(1, 1)});
    ASSERT_EQ(h.view()->m_selectedCells.size(), 1u);
    EXPECT_EQ(h.view()->m_selectedCells[0].get(), cellAt(1, 1));
    ExpectWindowLooksAsReviewed(h.host, "light/editor", "320x568-overlay-cell", "TESSARY_WRITE_LIGHT_EDITOR_SCREENS");

    struct Case {
        const char* what;
        Point at;
        std::vector<TableCell*> cells;
    };
    const Case cases[] = {
        {"row", {10, overlay->YFromRow(2) + rowHeight / 2}, {cellAt(2, 0), cellAt(2, 1), cellAt(2, 2)}},
        {"whole table",
         centreOf(overlay->GetCornerButtonRect()),
         {cellAt(0, 0), cellAt(0, 1), cellAt(0, 2), cellAt(1, 0), cellAt(1, 1), cellAt(1, 2), cellAt(2, 0),
          cellAt(2, 1), cellAt(2, 2)}},
        {"column", {overlay->XFromCol(0) + cellWidth / 2, 10}, {cellAt(0, 0), cellAt(1, 0), cellAt(2, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        overlayTap(h.host, overlay, c.at);
        EXPECT_EQ(overlay->IsRowSelected(), std::string(c.what) == "row");
        EXPECT_EQ(overlay->IsColumnSelected(), std::string(c.what) == "column");
        EXPECT_EQ(overlay->selectedCells(), c.cells);
        // The cells the formatting commands take are the ones the overlay reports.
        std::vector<TableCell*> commanded;
        for (const Ref<TableCell>& cell : h.view()->m_selectedCells) commanded.push_back(cell.get());
        EXPECT_EQ(commanded, c.cells);
    }
    // A fill colour from the grid goes to the column's cells and to no other.
    h.editor->fillColor();
    h.host.advance(1.0);
    QuickColorView* grid = h.editor->quickColorView();
    ASSERT_TRUE(grid->pickColorAtPoint(centreOf(grid->rectFromRow(0, 1))));
    const uint32_t fill = grid->color();
    for (int32_t row = 0; row < 3; ++row)
        for (int32_t col = 0; col < 3; ++col)
            EXPECT_EQ(cellAt(row, col)->m_colBackground() == fill, col == 0) << row << "," << col;
}

// The overlay's side buttons open its steppers: a tap on the column stepper's upper half adds a
// column and on the row stepper's lower half removes the last row, each one undo step; a double
// tap in a cell starts editing the table there, with the caret in that cell.
TEST(PlainTextEditor, TheTableOverlaysSteppersAndDoubleTapEditTheTable) {
    TextEditorOnHost h("alpha beta gamma");
    h.load();
    h.caretAtEnd();
    h.view()->insertText(u"\n");
    ASSERT_NE(h.view()->tableWithRows(3, 3), nullptr);
    h.host.advance(1.0);
    auto lastTable = [&h] {
        Table* found = nullptr;
        for (uint32_t k = 0; k < h.document()->objects()->count(); ++k)
            if (auto* t = cast<Table>(h.document()->GetObjectAtIndex(int32_t(k)))) found = t;
        return found;
    };
    auto rowsOfTable = [](Table* table) {
        int32_t rows = 0;
        for (const Ref<Object>& object : table->objects()->objects()) rows += cast<TableRow>(object.get()) ? 1 : 0;
        return rows;
    };
    struct Case {
        const char* what;
        bool columns;
        bool up;
        uint32_t columnsAfter;
        int32_t rowsAfter;
    };
    const Case cases[] = {{"a column more", true, true, 4, 3}, {"the last row less", false, false, 4, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LightTableOverlayView* overlay = h.view()->tableOverlay();
        ASSERT_NE(overlay, nullptr);
        const Rect button = c.columns ? overlay->GetColumnButtonRect() : overlay->GetRowButtonRect();
        overlayTap(h.host, overlay, centreOf(button));
        UIView* stepper = overlay->openStepper();
        ASSERT_NE(stepper, nullptr);
        EXPECT_EQ(stepper->tag(),
                  c.columns ? TableSelectionOverlayView::kColumnStepperTag : TableSelectionOverlayView::kRowStepperTag);
        // A point of the stepper's half that lies inside the overlay, where a finger reaches it.
        const Rect f = stepper->frame();
        const Point at{f.origin.x + 20, c.up ? f.origin.y + f.size.height / 2 - 8 : f.origin.y + f.size.height / 2 + 8};
        overlayTap(h.host, overlay, at);
        ASSERT_NE(lastTable(), nullptr);
        EXPECT_EQ(DocumentView::GetColumnCount(lastTable()), c.columnsAfter);
        EXPECT_EQ(rowsOfTable(lastTable()), c.rowsAfter);
        EXPECT_EQ(h.view()->tableOverlay(), overlay);
        EXPECT_EQ(overlay->GetNumberOfColumns(), int32_t(c.columnsAfter)) << "the overlay follows the table";
        EXPECT_EQ(overlay->GetNumberOfRows(), c.rowsAfter);
    }
    h.editor->performUndo();
    EXPECT_EQ(rowsOfTable(lastTable()), 3);
    EXPECT_EQ(DocumentView::GetColumnCount(lastTable()), 4u);
    h.editor->performUndo();
    EXPECT_EQ(DocumentView::GetColumnCount(lastTable()), 3u);

    // Selected again, then a double tap in the bottom middle cell edits the table there.
    Table* table = lastTable();
    h.view()->selectTable(table);
    h.host.advance(1.0);
    LightTableOverlayView* overlay = h.view()->tableOverlay();
    ASSERT_NE(overlay, nullptr);
    TableCell* target = cast<TableRow>(table->objects()->objectAtIndex(2))->cellAtIndex(1);
    const Point inCell{overlay->XFromCol(1, 2) + float(target->width()) / 2,
                       overlay->YFromRow(2) + cast<TableRow>(table->objects()->objectAtIndex(2))->height() / 2};
    const Point at = overlay->convertPointToView(inCell, nullptr);
    h.host.touchDown(1, at);
    h.host.touchUp(1, at);
    h.host.advance(0.05);
    h.host.touchDown(1, at);
    h.host.touchUp(1, at);
    h.host.advance(1.0);
    EXPECT_EQ(h.view()->m_pTableBeingEdited.get(), table);
    EXPECT_FALSE(h.view()->tableOverlayShown());
    ASSERT_NE(h.view()->insertionPoint()->paragraph(), nullptr);
    EXPECT_EQ(h.view()->insertionPoint()->paragraph()->parent(), target);
    EXPECT_TRUE(h.view()->isFirstResponder()) << "the keyboard comes for the cell";
}

// The tablet bar's find button opens the find form wherever in its drawn box it is tapped: the
// box is as wide as its segment, not wider with a part that answers nothing.
TEST(PlainTextEditor, TheFindButtonAnswersAcrossItsWholeBox) {
    TextEditorOnHost h("alpha gamma", HeadlessHost::kTabletSize);
    h.load();
    std::vector<Ref<UIBarButtonItem>> items = h.editor->formatBarView()->items();
    auto* find = dynamic_cast<UISegmentedControl*>(items[WordProcessorViewController::kSearchItemIndex]->customView());
    ASSERT_NE(find, nullptr);
    const Rect box = find->convertRectToView(find->bounds(), nullptr);
    EXPECT_DOUBLE_EQ(find->rectForSegmentAtIndex(0).size.width, find->bounds().size.width);
    for (double across : {0.05, 0.5, 0.95}) {
        SCOPED_TRACE(across);
        h.editor->popoverCancelled();
        h.host.runUntilIdle();
        const Ref<SearchReplaceViewController> before(h.editor->searchReplaceViewController());
        h.host.tap({box.origin.x + box.size.width * across, box.origin.y + box.size.height / 2});
        h.host.advance(0.5);
        EXPECT_TRUE(h.editor->searchReplaceViewController() && h.editor->searchReplaceViewController() != before.get())
            << "no find form from a tap there";
    }
    h.editor->popoverCancelled();
}

// Emoji with a skin-tone modifier and emoji joined by a zero-width joiner, typed into a text,
// are drawn each as one colour glyph of the colour emoji face, not as a box or two glyphs each: the
// line's coloured ink is two blobs, each about as wide as it is high (a thumb beside its tone
// swatch, or a woman beside a laptop, would be twice as wide), and no ink stands outside them.
TEST(PlainTextEditor, TypedEmojiSequencesDrawAsOneColourGlyphEach) {
    TextEditorOnHost h("", HeadlessHost::kTabletSize);
    h.load();
    h.caretAtEnd();
    h.view()->insertText(u"\U0001F44D\U0001F3FD   \U0001F469\u200D\U0001F4BB");
    EXPECT_EQ(h.text(), u"\U0001F44D\U0001F3FD   \U0001F469\u200D\U0001F4BB");
    h.view()->resignFirstResponder();
    h.host.advance(1);
    h.host.composeAll();
    graphics::Image* window = h.host.image();
    const Rect area = RectIntegral(h.view()->convertRectToView(h.view()->bounds(), nullptr));
    const uint32_t x0 = uint32_t(std::max(0.0f, area.origin.x)), y0 = uint32_t(std::max(0.0f, area.origin.y));
    const uint32_t x1 = std::min(window->width(), uint32_t(RectGetMaxX(area)));
    const uint32_t y1 = std::min(window->height(), uint32_t(RectGetMaxY(area)));
    const std::vector<tsr::testing::InkBlob> blobs =
        tsr::testing::InkBlobsOf(x0, y0, x1, y1, [&](uint32_t x, uint32_t y, uint8_t* rgb) {
            uint8_t p[4];
            window->pixelAt(x, y, p);
            std::copy(p, p + 3, rgb);
        });
    ASSERT_EQ(blobs.size(), 2u) << "ink other than the two emoji";
    for (const tsr::testing::InkBlob& b : blobs) {
        SCOPED_TRACE(b.left);
        EXPECT_TRUE(b.coloured);
        EXPECT_GT(b.bottom - b.top, 8u);
        EXPECT_LT(b.aspect(), 1.5);
        EXPECT_GT(b.aspect(), 0.6);
    }
}

// A plain text's right-to-left lines stand at the right margin and the others at the left, as the
// text's readers show them: a text holds no alignment, and its lines follow their first strongly
// directed character. Saved, the file is what it was. On the window the Hebrew line's ink lies at
// the right, the English one's at the left.
TEST(PlainTextEditor, RightToLeftLinesStandAtTheRightMargin) {
    const char* text =
        "Plain English line\n"
        "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D\n"  // Hebrew words
        "123 \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85\n";  // digits, then Arabic: its first strong character is Arabic
    TextEditorOnHost h(text, HeadlessHost::kTabletSize);
    h.load();
    ASSERT_NE(h.document(), nullptr);
    std::vector<int32_t> alignments;
    for (int32_t k = 0; k < 3; ++k)
        alignments.push_back(cast<Paragraph>(h.document()->GetObjectAtIndex(k))->alignment());
    EXPECT_EQ(alignments, (std::vector<int32_t>{0, 2, 2}));
    h.host.composeAll();
    graphics::Image* window = h.host.image();
    const std::vector<double> grey = GreyOfImage(*window);
    const uint32_t w = window->width();
    const Rect area = h.view()->convertRectToView(h.view()->bounds(), nullptr);
    // The text's lines as bands of rows with ink, below the bars, each with its leftmost and
    // rightmost inked column.
    std::vector<std::pair<uint32_t, uint32_t>> bands;
    bool inBand = false;
    for (uint32_t y = uint32_t(std::max(0.0, double(area.origin.y))); y < window->height(); ++y) {
        std::pair<uint32_t, uint32_t> row{w, 0};
        for (uint32_t x = uint32_t(std::max(0.0, double(area.origin.x))); x < w; ++x)
            if (grey[y * w + x] < 128) row = {std::min(row.first, x), std::max(row.second, x)};
        if (row.second == 0) {
            inBand = false;
            continue;
        }
        if (!inBand) bands.push_back(row);
        bands.back() = {std::min(bands.back().first, row.first), std::max(bands.back().second, row.second)};
        inBand = true;
    }
    ASSERT_GE(bands.size(), 3u);
    auto inkSpan = [&](size_t index) { return bands[index]; };
    const auto english = inkSpan(0), hebrew = inkSpan(1), arabic = inkSpan(2);
    EXPECT_LT(english.first, w / 4);
    EXPECT_GT(hebrew.first, w / 2) << "the Hebrew line starts at the left";
    EXPECT_GT(hebrew.second, w * 3 / 4);
    EXPECT_GT(arabic.first, w / 2);
    ASSERT_TRUE(h.editor->save());
    EXPECT_EQ(ReadFileText(h.path), text);
}

namespace {

// Each paragraph's text and alignment, "text|alignment", in order.
std::vector<std::string> alignedParagraphs(const TextEditorOnHost& h) {
    std::vector<std::string> out;
    for (uint32_t k = 0; k < h.document()->objects()->count(); ++k)
        if (auto* p = cast<Paragraph>(h.document()->GetObjectAtIndex(int32_t(k))))
            out.push_back(utf::encodeUTF8(p->textFromDocumentObject()->view()) + "|" + std::to_string(p->alignment()));
    return out;
}

// python-docx's texts and alignments of a saved package, "text|name" a paragraph; empty when
// python-docx is missing.
std::vector<std::string> savedAlignedParagraphs(TextEditorOnHost& h, const std::string& name) {
    const std::string docx = (h.folder.path() / name).string();
    h.item->setFilename(String::fromUTF8(docx));
    EXPECT_TRUE(h.editor->save());
    const std::string checker = "'" + FixturePath("light/check_light_docx.py") + "' ";
    const ToolRun texts = RunPythonChecker(checker + "texts '" + docx + "'");
    const ToolRun aligns = RunPythonChecker(checker + "aligns '" + docx + "'");
    if (texts.status == kToolMissing || aligns.status == kToolMissing) return {};
    EXPECT_EQ(texts.status, 0) << texts.output;
    EXPECT_EQ(aligns.status, 0) << aligns.output;
    auto lines = [](const std::string& output) {
        std::vector<std::string> out;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("== ", 0) != 0) out.push_back(line);
        return out;
    };
    const std::vector<std::string> t = lines(texts.output), a = lines(aligns.output);
    EXPECT_EQ(t.size(), a.size()) << texts.output << aligns.output;
    std::vector<std::string> out;
    for (size_t k = 0; k < t.size() && k < a.size(); ++k) out.push_back(t[k] + "|" + a[k]);
    return out;
}

}  // namespace

// A paragraph selected from its start through its mark (the selection the handles leave at the
// next paragraph's start) goes as a whole: copied through the edit menu and pasted at another
// paragraph's start it is a paragraph of its own in its own alignment, and the one pasted into
// keeps its own, not the alignment of the paragraph after the copied one; deleted, the paragraph
// after it keeps its own. In the editor, in python-docx's reading of the save, and through undo
// and redo. The paragraphs are aligned through the tablet's format bar; a left-aligned paragraph is
// saved with no alignment of its own, which python-docx reads as none.
TEST(PlainTextEditor, AParagraphWithItsMarkIsCopiedAndDeletedWhole) {
    for (const bool deleting : {false, true}) {
        SCOPED_TRACE(deleting ? "deleted" : "pasted");
        Pasteboard::setGeneralPasteboard(nullptr);
        TextEditorOnHost h(nullptr, HeadlessHost::kTabletSize, true, "letter.docx");
        h.item->setWorkbook(CreateDocumentFromString(String::literal(u"first para\nsecond para\nthird para").get()));
        h.load();
        ASSERT_NE(h.document(), nullptr);
        ASSERT_EQ(h.document()->objects()->count(), 3u);
        DocumentView* view = h.view();
        auto paragraph = [&](int32_t k) { return cast<Paragraph>(h.document()->GetObjectAtIndex(k)); };
        auto align = [&](int32_t k, int32_t segment) {
            e2eTaps(h.host, e2eWindowPointOf(view, paragraph(k), 3), 1);
            auto* control = dynamic_cast<UISegmentedControl*>(h.editor->formatBarView()->items()[6]->customView());
            ASSERT_NE(control, nullptr);
            control->setSelectedSegmentIndex(segment);
            control->sendActionsForControlEvents(UIControlEventValueChanged);
            h.host.advance(1.0);
        };
        align(0, 1);
        align(2, 2);
        const std::vector<std::string> before = {"first para|1", "second para|0", "third para|2"};
        ASSERT_EQ(alignedParagraphs(h), before);
        SelectionRange* range = view->selectedRange();
        range->ipstart()->setParagraph(paragraph(0));
        range->ipend()->setParagraph(paragraph(1));
        paragraph(0)->updateInsertionPointFromCharIndex(range->ipstart(), 0);
        paragraph(1)->updateInsertionPointFromCharIndex(range->ipend(), 0);
        h.document()->updateInsertionPointPosition(range->ipstart());
        h.document()->updateInsertionPointPosition(range->ipend());
        range->setSelected(true);
        std::vector<std::string> edited, read;
        if (deleting) {
            view->deleteBackward();
            edited = {"second para|0", "third para|2"};
            read = {"second para|none", "third para|right"};
        } else {
            ASSERT_TRUE(view->performAction("copy:", nullptr));
            e2eTaps(h.host, e2eWindowPointOf(view, paragraph(2), 0), 1);
            ASSERT_EQ(view->insertionPoint()->paragraph(), paragraph(2));
            ASSERT_EQ(paragraph(2)->charIndexOfInsertionPoint(view->insertionPoint()), 0);
            ASSERT_TRUE(view->performAction("paste:", nullptr));
            edited = {"first para|1", "second para|0", "first para|1", "third para|2"};
            read = {"first para|center", "second para|none", "first para|center", "third para|right"};
        }
        EXPECT_EQ(alignedParagraphs(h), edited);
        const std::vector<std::string> saved = savedAlignedParagraphs(h, "edited.docx");
        if (!saved.empty()) EXPECT_EQ(saved, read);
        h.editor->performUndo();
        EXPECT_EQ(alignedParagraphs(h), before) << "undone";
        const std::vector<std::string> undone = savedAlignedParagraphs(h, "undone.docx");
        if (!undone.empty())
            EXPECT_EQ(undone, (std::vector<std::string>{"first para|center", "second para|none", "third para|right"}));
        h.editor->performRedo();
        EXPECT_EQ(alignedParagraphs(h), edited) << "redone";
        if (saved.empty()) GTEST_SKIP() << "python-docx is not installed";
    }
}
