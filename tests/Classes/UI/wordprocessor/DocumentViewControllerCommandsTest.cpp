// The word-processing editor's commands on the headless host: the format bar's and the phone
// menu's formatting, the colour and font pickers, the named styles, the break chooser, the tools
// list with its stored switches, the style panel chosen per selection, the note-text dialog and
// the word-count badge.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/UI/Choosers/ColorPickerView.h"
#include "Classes/UI/Choosers/FillChooserView.h"
#include "Classes/UI/Choosers/InsertBreakViewController.h"
#include "Classes/UI/Choosers/ObjectStyleViewControllers.h"
#include "Classes/UI/Choosers/ParagraphStyleChooserView.h"
#include "Classes/UI/Choosers/ParagraphStyleStandaloneViewController.h"
#include "Classes/UI/Choosers/ParagraphStyleViewController.h"
#include "Classes/UI/Choosers/QuickColorView.h"
#include "Classes/UI/Choosers/SwitchableViewController.h"
#include "Classes/UI/Choosers/TableStyleViewController.h"
#include "Classes/UI/GenericChooserViewController.h"
#include "Classes/UI/MenuToolbar.h"
#include "Classes/UI/SlidingToolbar.h"
#include "Classes/UI/foundation/FontPicker.h"
#include "Classes/UI/wordprocessor/DocumentNewToolsViewController.h"
#include "Classes/UI/wordprocessor/DocumentViewController.h"
#include "Classes/UI/wordprocessor/InsertTextViewController.h"
#include "Classes/UI/wordprocessor/PageViewFormattingDelegate.h"
#include "Classes/UI/wordprocessor/TrackChangesOptionsViewController.h"
#include "Classes/UI/wordprocessor/WordCountLabel.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/NamedStyle.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPopoverController.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIValueControls.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/DialogTaps.h"
#include "tests/Classes/UI/WordEditorOnHost.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/ImageSimilarity.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// The first word of the fixture's first line ("Alpha ...") and a span that ends past it.
constexpr uint32_t kWordEnd = 5;

}  // namespace

// The steps run on one document and each builds on the one before: the first tap makes 0 to 5
// bold, the next selection is mixed because of that, and the last tap takes the bold off again.
// Moving or dropping a step changes what the later ones start from.
TEST(WordEditorCommands, TheCharacterControlTogglesOverTheSelectionAndShowsItsState) {
    CommandsEditorOnHost h("wpeditor/python-docx.docx");
    ASSERT_NE(h.document(), nullptr);
    // The controller itself gives the control's index, so this lookup keeps working if the bar's
    // items are reordered.
    UISegmentedControl* style = h.barControl(DocumentViewController::GetCharacterStyleControlButtonIndex());
    h.select(0, kWordEnd);
    h.tapSegment(style, 0);
    // The result is read from the document's text, not from the bar, so a control that changed its
    // own look alone would fail here.
    EXPECT_EQ(h.boldOver(0, kWordEnd), 1);
    // Half bold: the bar shows the mixed image, and one more tap makes all of it bold.
    h.select(0, kWordEnd + 3);
    // Entry 0 of the image names belongs to bold and entry 1 to italic, in the order of the
    // segments. Five of the eight selected characters are bold at this point, which is what makes
    // the state mixed.
    EXPECT_EQ(h.editor->fontStyleImageNames()[0], "bold_invalid");
    h.tapSegment(style, 0);
    EXPECT_EQ(h.boldOver(0, kWordEnd + 3), 1);
    EXPECT_EQ(h.editor->fontStyleImageNames()[0], "bold_on");
    // A selection that is bold throughout is the one case where the tap removes the style. From
    // the mixed state above, the same tap added it.
    h.tapSegment(style, 0);
    EXPECT_EQ(h.boldOver(0, kWordEnd + 3), 0);
    // At a caret the style waits for the typing: the bar shows it on though no text is bold.
    h.select(kWordEnd + 10, kWordEnd + 10);
    h.tapSegment(style, 1);
    EXPECT_EQ(h.editor->fontStyleImageNames()[1], "Italicised_on");
    EXPECT_EQ(h.editor->fontStyleImageNames()[0], "bold");
    // The character after the caret, 15 to 16, is selected to show that the waiting italic never
    // reached text that was already there. A toggle that styled the neighbouring character would
    // report 1.
    h.select(kWordEnd + 10, kWordEnd + 11);
    EXPECT_EQ(h.page()->italicFromInsertionPoint(), 0);
}

// Two controls are checked, both found by their fixed index in the bar: 15 for alignment and 13
// for the paragraph marks. Inserting an item before them in the bar means changing these numbers.
TEST(WordEditorCommands, ParagraphControlsReachThePageViewBySegment) {
    CommandsEditorOnHost h("wpeditor/python-docx.docx");
    ASSERT_NE(h.document(), nullptr);
    UISegmentedControl* alignment = h.barControl(15);
    ASSERT_NE(alignment, nullptr);
    struct Case {
        int32_t segment;
        int32_t alignment;
    };
    // Segment and alignment value are equal in these cases, but they are listed apart because they
    // are separate numbers. Segment 0 comes last so that its tap has something to undo: the case
    // before it leaves the paragraph at 2.
    for (Case c : {Case{3, 3}, Case{1, 1}, Case{2, 2}, Case{0, 0}}) {
        SCOPED_TRACE(c.segment);
        // A bare caret is enough here, since alignment belongs to the whole paragraph and not to
        // the characters selected.
        h.select(2, 2);
        h.tapSegment(alignment, c.segment);
        EXPECT_EQ(h.alignmentAt(2), c.alignment);
    }
    // The marks control flips the stored setting and the page, and keeps its image in step.
    UISegmentedControl* marks = h.barControl(13);
    // The expectations need the marks to be off at the start: the first tap has to turn them on
    // and the second off. After each tap the setting and the page are both read, because the page
    // could be repainted without the choice being stored, or the reverse.
    h.tapSegment(marks, 0);
    EXPECT_TRUE(h.settings.GetDrawParagraphMarkers());
    EXPECT_TRUE(h.page()->GetDrawParagraphMarkers());
    h.tapSegment(marks, 0);
    EXPECT_FALSE(h.settings.GetDrawParagraphMarkers());
    EXPECT_FALSE(h.page()->GetDrawParagraphMarkers());
}

TEST(WordEditorCommands, TheMarksSettingFollowsIntoTheNextDocument) {
    // Declared before the editor's host on purpose. The editor is handed this object's address,
    // and locals are destroyed in reverse order, so the settings are still alive while the editor
    // is torn down.
    DocumentEditorSettings shared;
    shared.SetDrawParagraphMarkers(true);
    CommandsEditorOnHost h("wpeditor/lo.docx");
    // Settings are read at load: give them before a reload.
    h.editor->setSettings(&shared);
    // The host has already loaded the document once with its own settings, so the second load is
    // what brings the shared ones in. The page is asked for again afterwards, not remembered from
    // before the reload.
    h.editor->doLoadSheet();
    h.host.advance(1);
    ASSERT_NE(h.page(), nullptr);
    EXPECT_TRUE(h.page()->GetDrawParagraphMarkers());
}

TEST(WordEditorCommands, TheColourPopoverAppliesTextOrHighlightBySegment) {
    CommandsEditorOnHost h("wpeditor/python-docx.docx");
    ASSERT_NE(h.document(), nullptr);
    UISegmentedControl* style = h.barControl(DocumentViewController::GetCharacterStyleControlButtonIndex());
    struct Case {
        int32_t segment;
        uint32_t color;
        bool text;
    };
    // Both cases run on the same word of the same document. The two colours differ, so a highlight
    // that wrongly changed the text colour, or the reverse, can't pass by matching the other
    // case's value.
    for (Case c : {Case{3, 0xCC2200FF, true}, Case{4, 0x33AA55FF, false}}) {
        SCOPED_TRACE(c.segment);
        h.select(0, kWordEnd);
        h.tapSegment(style, c.segment);
        UIPopoverController* popover = h.editor->popOverController();
        ASSERT_NE(popover, nullptr);
        // Text colour and highlight open the same kind of chooser, so the editor has to remember
        // which segment opened it. That index decides where the chosen colour goes once the
        // popover reports a change.
        EXPECT_EQ(h.editor->popoverSegmentIndex(), c.segment);
        auto* chooser = cast<FillColorViewController>(popover->contentViewController());
        ASSERT_NE(chooser, nullptr);
        chooser->SetColor(c.color);
        // The test makes the chooser's report to the editor itself, after giving the chooser its
        // colour. The order matters, since the editor is expected to take up the colour that the
        // chooser holds when the report arrives.
        h.editor->propertiesChangedInPageableFillChooserView(chooser->chooserView());
        // Half a second of host time lets the popover finish closing before the editor is asked
        // whether it still has one.
        h.host.advance(0.5);
        EXPECT_EQ(h.editor->popOverController(), nullptr);
        // The word is selected again before reading, so that the colour comes from the text and
        // not from whatever selection the popover left behind.
        h.select(0, kWordEnd);
        EXPECT_EQ(c.text ? h.page()->textColorFromInsertionPoint() : h.page()->backgroundColorFromInsertionPoint(),
                  c.color);
    }
}

TEST(WordEditorCommands, TheFontPopoverStartsFromTheBarAndAppliesFaceThenSizeAsTwoSteps) {
    CommandsEditorOnHost h("wpeditor/python-docx.docx");
    ASSERT_NE(h.document(), nullptr);
    h.select(0, kWordEnd);
    // The size is set on the page directly, so the bar has to be told to refresh before its title
    // can be expected to read "12 pt".
    h.page()->setFontSize(12);
    h.editor->updateFontToolbar();
    UISegmentedControl* font = h.editor->GetFontControl();
    ASSERT_EQ(font->numberOfSegments(), 2u);
    EXPECT_EQ(font->titleForSegmentAtIndex(1)->toUTF8(), "12 pt");
    // The bar's titles, not the document, fill the picker.
    font->setTitle(String::literal(u"20 pt"), 1);
    // The document still says 12 and the bar now says 20, so the 20 expected from the picker below
    // can come from the bar alone. With equal values the test could not tell the two sources
    // apart.
    h.tapSegment(font, 0);
    UIPopoverController* popover = h.editor->popOverController();
    ASSERT_NE(popover, nullptr);
    auto* navigation = cast<UINavigationController>(popover->contentViewController());
    ASSERT_NE(navigation, nullptr);
    // The picker is the view of the popover's top page, so it is reached through the navigation
    // controller and not from the popover itself.
    auto* picker = cast<FontPicker>(navigation->topViewController()->view());
    ASSERT_NE(picker, nullptr);
    // The host's popover tells only its navigation controller that it appears, not the page on
    // top of it: the page's appearance is the editor's hook, called as the page would.
    h.editor->OnFontChooserAppear(navigation->topViewController());
    EXPECT_EQ(picker->GetSelectedFontSize(), 20);
    // 28 differs from both the document's 12 and the bar's 20, so finding it in the text later
    // proves that the picker's choice was applied.
    picker->SetSelectedFontSize(28);
    Document1* document = h.document();
    // The count is taken just before Apply, because setting the size to 12 above may already have
    // added undo steps of its own.
    const uint32_t before = document->GetUndoManager()->GetUndoActionCount();
    PressDialogBarButton(h.host, navigation, "Apply");
    EXPECT_EQ(h.editor->popOverController(), nullptr);
    h.select(0, kWordEnd);
    EXPECT_EQ(h.page()->fontSizeFromInsertionPoint(), 28);
    EXPECT_EQ(font->titleForSegmentAtIndex(1)->toUTF8(), "28 pt");
    // Face and size are applied one after the other, each as its own undo step, so the count grows
    // by two or more. With 3 steps before, for example, at least 5 are expected after. The check
    // is a lower bound and leaves room for further steps.
    EXPECT_GE(document->GetUndoManager()->GetUndoActionCount(), before + 2);
}

TEST(WordEditorCommands, ThePhoneColourGridTogglesAppliesAndOpensMoreColours) {
    CommandsEditorOnHost h("wpeditor/python-docx.docx", HeadlessHost::kPhoneSize);
    ASSERT_NE(h.document(), nullptr);
    h.select(0, kWordEnd);
    h.editor->textColor();
    // One grid serves both text colour and fill colour. Its tag records which of the two opened
    // it, and that is how a later choice finds its target.
    QuickColorView* grid = h.editor->quickColorView();
    EXPECT_FALSE(grid->isHidden());
    EXPECT_EQ(grid->tag(), DocumentViewController::kTextColorTag);
    EXPECT_FALSE(h.editor->view()->viewWithTag(DocumentViewController::kGreyOverlayTag)->isHidden());
    // It bulges in: out to 1.2 times, then back to its size.
    EXPECT_DOUBLE_EQ(grid->transform().a, 1.2);
    h.host.advance(1);
    EXPECT_DOUBLE_EQ(grid->transform().a, 1.0);
    EXPECT_DOUBLE_EQ(grid->transform().d, 1.0);
    // The same item again hides the grid rather than opening it once more.
    h.editor->textColor();
    EXPECT_TRUE(grid->isHidden());
    EXPECT_TRUE(h.editor->view()->viewWithTag(DocumentViewController::kGreyOverlayTag)->isHidden());

    h.editor->fillColor();
    h.host.advance(1);
    // The test plays the part of a tap on a swatch: it sets the colour and the "more colours"
    // flag, then calls the editor's handler, which works from those two values. The flag is
    // cleared explicitly so that the handler applies the colour and doesn't push the full chooser.
    grid->setColor(0x2244AAFF);
    grid->setMoreColors(false);
    h.editor->colorSelected();
    EXPECT_TRUE(grid->isHidden());
    h.select(0, kWordEnd);
    EXPECT_EQ(h.page()->backgroundColorFromInsertionPoint(), 0x2244AAFFu);

    // "More colors": the full chooser is pushed, and leaving it applies its colour.
    h.editor->textColor();
    // The grid still holds 0x2244AAFF from the step before, while the full chooser is given
    // 0x11EE22FF. The final check therefore also shows that the chooser's colour wins over the
    // grid's.
    grid->setMoreColors(true);
    h.editor->colorSelected();
    // The push onto the navigation stack is animated, so the top controller is read after a second
    // of host time.
    h.host.advance(1);
    EXPECT_EQ(h.navigation->topViewController(), h.editor->moreColorsChooser());
    h.editor->moreColorsChooser()->setColor(0x11EE22FF);
    h.editor->moreColorsSelected();
    h.select(0, kWordEnd);
    EXPECT_EQ(h.page()->textColorFromInsertionPoint(), 0x11EE22FFu);
}

TEST(WordEditorCommands, ThePhoneFontPickerDocksAppliesOrCancels) {
    CommandsEditorOnHost h("wpeditor/python-docx.docx", HeadlessHost::kPhoneSize);
    ASSERT_NE(h.document(), nullptr);
    // Cancel runs first and Done second, in one editor. The second round thereby also shows that
    // the picker can be docked again after it has been dismissed.
    for (bool done : {false, true}) {
        SCOPED_TRACE(done);
        h.select(0, kWordEnd);
        // Each round starts from a known 14 points, so the values the picker opens with and
        // returns to don't depend on the fixture or on the other round.
        h.page()->setFontSize(14);
        const int32_t sizeBefore = h.page()->fontSizeFromInsertionPoint();
        ASSERT_EQ(sizeBefore, 14);
        h.editor->fontStyle();
        FontPicker* picker = h.editor->dockedFontPicker();
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->GetSelectedFontSize(), sizeBefore);
        EXPECT_TRUE(h.editor->menuToolbar()->isHidden());
        const Rect app = h.editor->getAppRect();
        // The picker's bottom edge, its top plus its height, has to meet the bottom of the app's
        // area. That is what docked means here, whatever height the picker has.
        EXPECT_DOUBLE_EQ(picker->frame().origin.y + picker->frame().size.height, app.size.height);
        // The new size is chosen in both rounds. On Cancel it has to be thrown away, so the text
        // stays at 14, while on Done it becomes 36.
        picker->SetSelectedFontSize(36);
        if (done) h.editor->fontPickerDone();
        else h.editor->fontPickerCancel();
        // The editor has to let go of its picker on both ways out, and the toolbar that the picker
        // replaced has to come back.
        EXPECT_EQ(h.editor->dockedFontPicker(), nullptr);
        EXPECT_FALSE(h.editor->menuToolbar()->isHidden());
        h.select(0, kWordEnd);
        EXPECT_EQ(h.page()->fontSizeFromInsertionPoint(), done ? 36 : sizeBefore);
    }
}

namespace {

// A page view stand-in for the named styles: a scale, and the style chosen.
struct NamedStyleListener : ParagraphStyleChooserViewDelegate {
    float scale = 1;
    std::vector<std::string> chosen;
    // The chooser asks its delegate to turn a point size into the size to draw at. With the scale
    // at 1.5, a 36-point style is drawn at 54.
    float naturalScaleFactorForPoint(float points) override { return points * scale; }
    // Names are collected in a list and not kept as a single last value, so a style reported
    // twice, or reported when none was chosen, shows up as well.
    void paragraphStyleChooserViewDidChooseNamedStyle(NamedStyle* style) override {
        chosen.push_back(style->styleName()->toUTF8());
    }
};

}  // namespace

TEST(ParagraphStyleChooserView, SevenStylesDrawnInTheirFacesAtThePageScale) {
    HeadlessHost host(HeadlessHost::kTabletSize);
    NamedStyleListener listener;
    listener.scale = 1.5f;
    Ref<ParagraphStyleChooserView> chooser = make<ParagraphStyleChooserView>();
    chooser->setViewDelegate(&listener);
    std::vector<std::string> names;
    // The order counts as much as the names, because a row number is a position in this list. Row
    // 2 is "Heading 1", which the selection at the end of the test relies on.
    for (const Ref<NamedStyle>& style : chooser->styles()) names.push_back(style->styleName()->toUTF8());
    EXPECT_EQ(names, (std::vector<std::string>{"Title", "Subtitle", "Heading 1", "Heading 2", "Subheading 1",
                                               "Subheading 2", "Body"}));
    // Section 0 holds the styles and section 1 the single "Style Options" row. A section past
    // those answers 0 rows.
    EXPECT_EQ(chooser->tableViewNumberOfRowsInSection(chooser.get(), 1), 1);
    EXPECT_EQ(chooser->tableViewNumberOfRowsInSection(chooser.get(), 2), 0);
    struct Case {
        int32_t row;
        float labelSize;
    };
    // The label sizes are the styles' own sizes times the 1.5 set above: 36 gives 54 for Title, 18
    // gives 27 for Heading 1 and 12 gives 18 for Body. The heights have a floor of 40, which keeps
    // small styles easy to tap.
    for (Case c : {Case{0, 54}, Case{2, 27}, Case{6, 18}}) {
        SCOPED_TRACE(c.row);
        Ref<UITableViewCell> cell = chooser->tableViewCellForRowAtIndexPath(chooser.get(), {0, c.row});
        EXPECT_FLOAT_EQ(cell->textLabel()->font()->pointSize(), c.labelSize);
        EXPECT_GE(chooser->tableViewHeightForRowAtIndexPath(chooser.get(), {0, c.row}), 40.0);
    }
    // Title's row has to be taller than Body's, so the height follows the drawn text and is not
    // simply the floor for all rows.
    EXPECT_GT(chooser->tableViewHeightForRowAtIndexPath(chooser.get(), {0, 0}),
              chooser->tableViewHeightForRowAtIndexPath(chooser.get(), {0, 6}));
    EXPECT_EQ(chooser->tableViewHeightForRowAtIndexPath(chooser.get(), {1, 0}), 40.0);
    // A style without a size is measured at 12 points.
    Ref<NamedStyle> bare = make<NamedStyle>();
    // Starts at 0 so that the 12 read afterwards must have been written by the call, through its
    // out parameter.
    float size = 0;
    ParagraphStyleChooserView::faceNameOfStyle(bare.get(), &size);
    EXPECT_EQ(size, 12.0f);
    chooser->tableViewDidSelectRowAtIndexPath(chooser.get(), {0, 2});
    EXPECT_EQ(listener.chosen, std::vector<std::string>{"Heading 1"});
}

TEST(ParagraphStyleChooserView, StyleOptionsOpensThePanelWithoutApplyingAStyle) {
    HeadlessHost host(HeadlessHost::kTabletSize);
    NamedStyleListener listener;
    // The panel passes its first argument on to its style chooser as the delegate. That is why the
    // same listener can tell, further down, whether a style was applied.
    Ref<ParagraphStyleViewController> panel = make<ParagraphStyleViewController>(&listener, nullptr);
    Ref<UINavigationController> navigation = make<UINavigationController>(panel);
    host.window()->setRootViewController(navigation);
    host.window()->makeKeyAndVisible();
    host.runUntilIdle();
    // The style chooser is the first of the panel's views, and its row is selected by a direct
    // call in place of a tap.
    auto* chooser = cast<ParagraphStyleChooserView>(panel->views()[0].get());
    ASSERT_NE(chooser, nullptr);
    chooser->tableViewDidSelectRowAtIndexPath(chooser, {1, 0});
    host.advance(1);
    auto* options = cast<ParagraphStyleStandaloneViewController>(navigation->topViewController());
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->title()->toUTF8(), "Style Options");
    // The options row goes through the same selection method as the styles, so an empty list shows
    // that the section is checked before a style is looked up.
    EXPECT_TRUE(listener.chosen.empty());
    // The pushed page states its own popover height, 480 points, so that the popover can size
    // itself to it.
    EXPECT_EQ(options->contentSizeForViewInPopover().height, 480);
}

TEST(WordEditorCommands, ChoosingHeadingOneAppliesItsFaceToTheParagraphAtTheCaret) {
    CommandsEditorOnHost h("wpeditor/python-docx.docx");
    ASSERT_NE(h.document(), nullptr);
    // The caret stands inside the first paragraph with nothing selected. The style still has to
    // cover the whole paragraph, which is why the first word is read back as a range from its
    // start.
    h.select(2, 2);
    PageViewFormattingDelegate* formatting = h.editor->formattingDelegate();
    Ref<ParagraphStyleChooserView> chooser = make<ParagraphStyleChooserView>();
    // The chooser reports to the editor's real formatting delegate here, so this goes all the way
    // from the row to the document's text. The earlier chooser tests stop at a listener.
    chooser->setViewDelegate(formatting);
    chooser->tableViewDidSelectRowAtIndexPath(chooser.get(), {0, 2});
    h.select(0, kWordEnd);
    // The document has a "Heading 1" of its own (python-docx's template: 14 points, bold), which
    // takes the row in place of the chooser's 18-point one.
    EXPECT_EQ(h.page()->fontSizeFromInsertionPoint(), 14);
    EXPECT_EQ(h.page()->boldFromInsertionPoint(), 1);
}

// A document read with styles of its own lists them after the chooser's rows (those it uses and
// those its style sheet offers first); choosing one puts the caret's paragraph in it by name,
// with its formatting, and the kept package names it on that paragraph for python-docx, until
// the choice is undone.
TEST(WordEditorCommands, TheDocumentsOwnStylesAreListedAndChosenByName) {
    CommandsEditorOnHost h("docx/pd_styles.docx");
    ASSERT_NE(h.document(), nullptr);
    Ref<ParagraphStyleChooserView> chooser = make<ParagraphStyleChooserView>();
    chooser->setViewDelegate(h.editor->formattingDelegate());
    std::vector<std::string> names;
    // Names are gathered in row order, so a name's position in the list can be used directly as
    // the row to select.
    for (const Ref<NamedStyle>& style : chooser->styles()) names.push_back(style->styleName()->toUTF8());
    // A count of exactly 1 checks two things: the style is offered, and it is not offered twice.
    // The second matters for names such as "Title" and "Heading 1", which are among the chooser's
    // own rows and are expected from this document too.
    for (const char* expected : {"Normal", "Tessary Quote", "Tessary Lead", "Heading 1", "Heading 2", "Title"})
        EXPECT_EQ(std::count(names.begin(), names.end(), expected), 1) << expected;
    // Character, table and hidden styles are not paragraph styles to choose.
    for (const char* absent : {"Tessary Term", "Table Grid", "heading 4", "Heading 4"})
        EXPECT_EQ(std::count(names.begin(), names.end(), absent), 0) << absent;
    const auto lead = std::find(names.begin(), names.end(), "Tessary Lead");
    ASSERT_NE(lead, names.end());
    // "A numbered item in Normal.": the last paragraph, a list item in Normal.
    DocumentContent* content = h.document()->GetDocumentContent();
    // The offset of the last glyph is the length less one, and the paragraph that contains it is
    // the last one in the body.
    Paragraph1* lastParagraph = content->GetParagraphAtOffset(content->GetGlyphLength() - 1);
    ASSERT_NE(lastParagraph, nullptr);
    // Two glyphs into the paragraph, so the caret is clearly inside it and not on the boundary
    // with the paragraph before.
    const uint32_t last = lastParagraph->GetGlyphOffset() + 2;
    h.select(last, last);
    EXPECT_EQ(h.page()->boldFromInsertionPoint(), 0);
    chooser->tableViewDidSelectRowAtIndexPath(chooser.get(), {0, int32_t(lead - names.begin())});
    h.select(last, last);
    EXPECT_EQ(h.page()->boldFromInsertionPoint(), 1);
    // The paragraph is looked up again after the edit and not taken from the pointer found
    // earlier, so the check reads what the document holds now.
    Paragraph1* paragraph = h.document()->GetDocumentContent()->GetParagraphAtOffset(last);
    ASSERT_NE(paragraph, nullptr);
    EXPECT_EQ(paragraph->GetParagraphStyle()->GetNamedStyle()->styleName()->toUTF8(), "Tessary Lead");
    const std::string chosen = h.folder.native("chosen.docx"), undone = h.folder.native("undone.docx");
    // The first file has to be written before the undo, since both saves come from the same
    // document in memory. The pair then shows the choice and its reversal, and one run of the
    // checker reads both.
    ASSERT_TRUE(DOCXReaderWriter::DocumentToDOCXFile(h.document(), String::fromUTF8(chosen).get(), nullptr, nullptr));
    h.editor->DoUndo();
    h.host.runUntilIdle();
    EXPECT_EQ(paragraph->GetParagraphStyle()->GetNamedStyle()->styleName()->toUTF8(), "Normal");
    ASSERT_TRUE(DOCXReaderWriter::DocumentToDOCXFile(h.document(), String::fromUTF8(undone).get(), nullptr, nullptr));
    const ToolRun run =
        RunPythonChecker("'" + FixturePath("docx/style_names.py") + "' '" + chosen + "' '" + undone + "'");
    // Skipping ends the test at this point, but the checks on the document in memory have already
    // run, so they count even where python3 is not installed.
    if (run.status == kToolMissing) GTEST_SKIP() << "the style names need python3 with python-docx";
    ASSERT_EQ(run.status, 0) << run.output;
    // The last paragraph in each file, before the file's end marker.
    const auto lastLine = [](const std::string& text, size_t end) {
        const size_t stop = text.rfind('\n', end - 1);
        return text.substr(text.rfind('\n', stop - 1) + 1, stop - text.rfind('\n', stop - 1) - 1);
    };
    const size_t firstEnd = run.output.find("==\n");
    ASSERT_NE(firstEnd, std::string::npos);
    EXPECT_EQ(lastLine(run.output, firstEnd), "Tessary Lead | -") << run.output;
    // The output closes with the three characters of the end marker, "==" and a newline. Size less
    // 3 is therefore where that marker begins, and the line before it is the second file's last
    // paragraph.
    EXPECT_EQ(lastLine(run.output, run.output.size() - 3), "Normal | -") << run.output;
}

// A style chosen in a table cell or in the header reaches the kept package's paragraph there,
// as in the body: python-docx names it in the save, and the undo's save names the old style.
TEST(WordEditorCommands, AStyleChosenInACellOrAHeaderIsNamedInTheSave) {
    struct Case {
        const char* where;
        const char* before;  // python-docx's line for the paragraph in the unedited file
        const char* after;
    };
    // The header's line carries a "header: " prefix in the checker's listing and the cell's line
    // does not. This is why the two cases are also searched for differently further down.
    const Case cases[] = {{"cell", "Normal | -", "Tessary Lead | -"},
                          {"header", "header: Header | -", "header: Tessary Lead | -"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // Each case opens the document afresh, so an edit, an undo step or a selection from the
        // cell case can't show up in the header case.
        CommandsEditorOnHost h("docx/pd_styles.docx");
        ASSERT_NE(h.document(), nullptr);
        Ref<ParagraphStyleChooserView> chooser = make<ParagraphStyleChooserView>();
        chooser->setViewDelegate(h.editor->formattingDelegate());
        // The list is kept in a variable because `lead` points into it, and its distance from the
        // beginning is later used as the row number.
        const std::vector<Ref<NamedStyle>> styles = chooser->styles();
        const auto lead = std::find_if(styles.begin(), styles.end(), [](const Ref<NamedStyle>& style) {
            return style->styleName()->toUTF8() == "Tessary Lead";
        });
        ASSERT_NE(lead, styles.end());
        Paragraph1* paragraph = nullptr;
        Ref<DocumentRange> inside;
        if (std::string(c.where) == "cell") {
            // "cell 00", the table's first cell.
            DocumentContent* content = h.document()->GetDocumentContent();
            // Walks the body paragraph by paragraph until one starts with the wanted text. The
            // loop ends at the end of the content, at an offset without a paragraph, or at the
            // first match.
            for (uint32_t at = 0; at < content->GetGlyphLength() && !paragraph;) {
                Paragraph1* each = content->GetParagraphAtOffset(at);
                if (!each) break;
                // Searching backwards from position 0 can match at the very start and nowhere
                // else, so this tests for a prefix. A paragraph that merely mentions the text
                // further in is passed over.
                if (each->GetText(false)->toUTF8().rfind("cell 00", 0) == 0) paragraph = each;
                // Steps to the glyph after this paragraph: one that starts at 10 and is 6 long
                // leads to 16. The minimum step of 1 keeps the loop moving if a paragraph reports
                // a length of 0.
                at = each->GetGlyphOffset() + std::max<uint32_t>(each->GetGlyphLength(), 1);
            }
            ASSERT_NE(paragraph, nullptr);
            inside = h.document()->newRange(paragraph->GetGlyphOffset() + 2, paragraph->GetGlyphOffset() + 2);
        } else {
            HeaderFooter1* header = h.document()->GetSection(0)->GetDefaultHeader();
            ASSERT_NE(header, nullptr);
            // A header is a content of its own, with offsets that start again from its beginning.
            // The range is therefore built on the header itself, since offset 2 of the body would
            // be a different place.
            inside = DocumentRange::initWithOffsets(header, 2, 2);
            paragraph = header->GetParagraphAtOffset(2);
        }
        ASSERT_NE(paragraph, nullptr);
        // The name is taken from the document before the edit, so the check after the undo
        // compares with what was really there and needs no fixed name per case.
        const std::string old = paragraph->GetParagraphStyle()->GetNamedStyle()->styleName()->toUTF8();
        // The range knows which content it belongs to, so the same call places the caret in a cell
        // or in a header. The editor is then told of the change by hand, before the style is
        // chosen for that caret.
        h.page()->SelectRange(inside.get());
        h.editor->selectionChanged();
        h.host.runUntilIdle();
        // The iterator's distance from the start of the list is the style's row in section 0.
        chooser->tableViewDidSelectRowAtIndexPath(chooser.get(), {0, int32_t(lead - styles.begin())});
        h.host.runUntilIdle();
        EXPECT_EQ(paragraph->GetParagraphStyle()->GetNamedStyle()->styleName()->toUTF8(), "Tessary Lead");
        const std::string chosen = h.folder.native("chosen.docx"), undone = h.folder.native("undone.docx");
        ASSERT_TRUE(
            DOCXReaderWriter::DocumentToDOCXFile(h.document(), String::fromUTF8(chosen).get(), nullptr, nullptr));
        h.editor->DoUndo();
        h.host.runUntilIdle();
        // The paragraph pointer found before the edit is used again here, so the undo has to
        // restore the style on that same paragraph object.
        EXPECT_EQ(paragraph->GetParagraphStyle()->GetNamedStyle()->styleName()->toUTF8(), old);
        ASSERT_TRUE(
            DOCXReaderWriter::DocumentToDOCXFile(h.document(), String::fromUTF8(undone).get(), nullptr, nullptr));
        const ToolRun run = RunPythonChecker("'" + FixturePath("docx/style_names.py") + "' --headers '" + chosen +
                                             "' '" + undone + "'");
        if (run.status == kToolMissing) GTEST_SKIP() << "the style names need python3 with python-docx";
        ASSERT_EQ(run.status, 0) << run.output;
        // The output is one listing per file, each closed by "==" and a newline. The first listing
        // runs up to the first marker, and the second begins 3 characters later and ends at the
        // next marker.
        const size_t split = run.output.find("==\n");
        ASSERT_NE(split, std::string::npos);
        // The search starts after the first marker, as it would otherwise find that same marker
        // again and make the second listing empty.
        const size_t end = run.output.find("==\n", split + 3);
        ASSERT_NE(end, std::string::npos);
        const std::string first = run.output.substr(0, split), second = run.output.substr(split + 3, end - split - 3);
        const auto linesOf = [](const std::string& listing) {
            std::vector<std::string> lines;
            // Cuts at each newline, so "a\nb\n" gives "a" and "b". Text after a last newline would
            // be dropped, which loses nothing here because each listing ends with a newline before
            // its marker.
            for (size_t from = 0, to; (to = listing.find('\n', from)) != std::string::npos; from = to + 1)
                lines.push_back(listing.substr(from, to - from));
            return lines;
        };
        std::vector<std::string> chosenLines = linesOf(first);
        const std::vector<std::string> undoneLines = linesOf(second);
        // The cell's paragraph follows its table's line; the header's is the one header line.
        const bool cell = std::string(c.where) == "cell";
        size_t line = 0;
        while (line < chosenLines.size() && chosenLines[line].rfind(cell ? "table " : "header: ", 0) != 0) ++line;
        // The table's own line was found above, and its first cell's paragraph is the line after
        // it. A header needs no such step, as the line found is already the right one.
        if (cell) ++line;
        // If no line matched, the index has run to the end of the list or past it. This has to
        // stop the test before the list is read at that position.
        ASSERT_LT(line, chosenLines.size()) << run.output;
        EXPECT_EQ(chosenLines[line], c.after) << run.output;
        // Every other paragraph is as the undo leaves it, and that one as the file had it.
        chosenLines[line] = c.before;
        EXPECT_EQ(chosenLines, undoneLines) << run.output;
    }
}

TEST(InsertBreakViewController, RowsReportTheirNumberAndInsertNothing) {
    // The listener just records the numbers. No document is involved, so the chooser is shown to
    // leave the inserting to its delegate.
    struct Listener : InsertBreakViewControllerDelegate {
        std::vector<int32_t> types;
        void breakWasInserted(int32_t type) override { types.push_back(type); }
    } listener;
    HeadlessHost host(HeadlessHost::kTabletSize);
    Ref<InsertBreakViewController> chooser = make<InsertBreakViewController>(UITableView::StylePlain);
    chooser->setViewDelegate(&listener);
    Ref<UINavigationController> navigation = make<UINavigationController>(chooser);
    host.window()->setRootViewController(navigation);
    host.window()->makeKeyAndVisible();
    host.runUntilIdle();
    UITableView* table = chooser->tableView();
    EXPECT_EQ(table->numberOfRowsInSection(0), 6);
    EXPECT_EQ(chooser->tableViewCellForRowAtIndexPath(table, {0, 4})->text()->toUTF8(), "Section Break (continuous)");
    // The rows are tapped out of order, 5 and then 2, so the numbers reported have to come from
    // the rows themselves and not from a running count.
    TapDialogRow(host, table, {0, 5});
    TapDialogRow(host, table, {0, 2});
    EXPECT_EQ(listener.types, (std::vector<int32_t>{5, 2}));
    // The chooser stays up for the next break.
    EXPECT_EQ(navigation->topViewController(), chooser.get());
}

namespace {

// Stands in for the editor behind the tools list. It writes each call into one list, in order, and
// answers the list's questions from plain flags that a test sets beforehand.
struct ToolsListener : DocumentNewToolsViewControllerDelegate {
    std::vector<std::string> calls;
    bool saveAsDisabled = false, saveBack = false, wrapped = false;
    // Starts as true so that a later false can only have come from a call made while the list was
    // set to page layout.
    bool lastWrapTold = true;
    UIViewController* host = nullptr;
    void spellCheckChanged(DocumentNewToolsViewController* t) override {
        // The state is read from the list during the call, so the text also shows that the list
        // had taken over the switch's new position before it told its delegate.
        calls.push_back(std::string("spell:") + (t->spellCheckEnabled() ? "on" : "off"));
    }
    void wordCountChanged(DocumentNewToolsViewController* t) override {
        calls.push_back(std::string("words:") + (t->wordCountEnabled() ? "on" : "off"));
    }
    void markersEnabledChanged(DocumentNewToolsViewController* t) override {
        calls.push_back(std::string("marks:") + (t->markersEnabled() ? "on" : "off"));
    }
    void wrapToScreenChanged(DocumentNewToolsViewController* t) override {
        lastWrapTold = t->wrapToScreenEnabled();
        calls.push_back("wrap");
    }
    void searchChosen() override { calls.push_back("find"); }
    void printChosen() override { calls.push_back("print"); }
    void beginRulerEditing() override { calls.push_back("ruler"); }
    void saveAs() override { calls.push_back("saveAs"); }
    bool SaveAsDisabled() override { return saveAsDisabled; }
    bool isSaveBack() const override { return saveBack; }
    bool getDocumentWrapToScreenWidth() override { return wrapped; }
    // The controller that the list is told to work from. It stays null unless a test sets it.
    UIViewController* toolsHostViewController() override { return host; }
};

}  // namespace

TEST(DocumentNewToolsViewController, RowsPerDeviceAndSaveAs) {
    struct Case {
        Size window;
        bool saveAsDisabled, saveBack;
        int32_t rows;
    };
    // A phone shows three rows more than a tablet, 9 against 6. "Save As" drops out in two
    // separate ways, when it is disabled and when the document is saved back, and either one alone
    // brings a phone down to 8.
    for (Case c : {Case{HeadlessHost::kTabletSize, false, false, 6}, Case{HeadlessHost::kPhoneSize, false, false, 9},
                   Case{HeadlessHost::kPhoneSize, false, true, 8}, Case{HeadlessHost::kPhoneSize, true, false, 8}}) {
        SCOPED_TRACE(c.rows);
        HeadlessHost host(c.window);
        ToolsListener listener;
        listener.saveAsDisabled = c.saveAsDisabled;
        listener.saveBack = c.saveBack;
        Ref<DocumentNewToolsViewController> tools = make<DocumentNewToolsViewController>(UITableView::StylePlain);
        tools->setViewDelegate(&listener);
        EXPECT_EQ(tools->tableViewNumberOfRowsInSection(tools->tableView(), 0), c.rows);
    }
}

TEST(DocumentNewToolsViewController, SwitchesReportAtOnceAndTheirRowsAreNotSelectable) {
    HeadlessHost host(HeadlessHost::kPhoneSize);
    ToolsListener listener;
    Ref<DocumentNewToolsViewController> tools = make<DocumentNewToolsViewController>(UITableView::StylePlain);
    tools->setViewDelegate(&listener);
    // Set before the list is shown, so that its switch starts on. That is why the first tap below
    // reports "spell:off" while the other two, which start off, report "on".
    tools->setSpellCheckEnabled(true);
    Ref<UINavigationController> navigation = make<UINavigationController>(tools);
    host.window()->setRootViewController(navigation);
    host.window()->makeKeyAndVisible();
    host.runUntilIdle();
    UITableView* table = tools->tableView();
    // Rows 2, 3 and 7 carry switches, so a tap beside the switch must not select the row. The
    // remaining rows of the phone's nine act on selection and have to allow it.
    for (int32_t row : {2, 3, 7}) EXPECT_FALSE(tools->tableViewWillSelectRowAtIndexPath(table, {0, row})) << row;
    for (int32_t row : {0, 1, 4, 5, 6, 8})
        EXPECT_TRUE(tools->tableViewWillSelectRowAtIndexPath(table, {0, row})) << row;
    struct Case {
        int32_t row, tag;
        const char* told;
    };
    for (Case c : {Case{2, DocumentNewToolsViewController::kSpellCheckSwitchTag, "spell:off"},
                   Case{3, DocumentNewToolsViewController::kWordCountSwitchTag, "words:on"},
                   Case{7, DocumentNewToolsViewController::kMarkersSwitchTag, "marks:on"}}) {
        SCOPED_TRACE(c.row);
        UITableViewCell* cell = table->cellForRowAtIndexPath({0, c.row});
        ASSERT_NE(cell, nullptr);
        // The switch is the cell's accessory view. Its tag is checked too, because the tag tells
        // the three switches apart.
        auto* control = cast<UISwitch>(cell->accessoryView());
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->tag(), c.tag);
        // Cleared for each case, so the comparison below also fails if one tap reports twice or
        // reaches another switch's method.
        listener.calls.clear();
        host.tap(DialogMiddleOf(control));
        host.advance(0.5);
        EXPECT_EQ(listener.calls, std::vector<std::string>{c.told});
    }
}

// The "Track Changes" row (the sixth on either device) opens the reviewing options of the editor
// the list serves; a list serving something else opens nothing.
TEST(DocumentNewToolsViewController, TheTrackChangesRowOpensTheEditorsReviewingOptions) {
    HeadlessHost host(HeadlessHost::kPhoneSize);
    // The editor is created once and outlives both rounds, so the list never points at an editor
    // that is gone.
    Ref<DocumentViewController> editor = make<DocumentViewController>();
    for (bool servesTheEditor : {true, false}) {
        SCOPED_TRACE(servesTheEditor);
        ToolsListener listener;
        Ref<DocumentNewToolsViewController> tools = make<DocumentNewToolsViewController>(UITableView::StylePlain);
        if (servesTheEditor) tools->setViewDelegate(editor.get());
        else tools->setViewDelegate(&listener);
        Ref<UINavigationController> navigation = make<UINavigationController>(tools);
        host.window()->setRootViewController(navigation);
        host.window()->makeKeyAndVisible();
        host.runUntilIdle();
        tools->tableViewDidSelectRowAtIndexPath(tools->tableView(), {0, 5});
        host.advance(0.5);
        // A null result is a proper outcome here and not an error: in the second round the top
        // page is still the tools list, so the conversion is expected to fail.
        auto* options = dynamic_cast<TrackChangesOptionsViewController*>(navigation->topViewController());
        if (servesTheEditor) {
            ASSERT_NE(options, nullptr);
            // The options have to report to the same editor that the list serves, or changes made
            // there would reach no document.
            EXPECT_EQ(options->viewDelegate(), editor.get());
        } else {
            EXPECT_EQ(options, nullptr);
            EXPECT_EQ(navigation->topViewController(), tools.get());
        }
        // The host lives on into the next round while the listener and the controllers end with
        // this one. Taking them off the window first keeps it from holding on to them.
        host.window()->setRootViewController(nullptr);
    }
}

TEST(DocumentNewToolsViewController, RowsActInTheirOrderOnAPhone) {
    struct Case {
        int32_t row;
        const char* told;
        bool listPoppedFirst;
    };
    // Search and "Save As" take the list away before the editor is told, while printing and ruler
    // editing are told with the list still on top. In all four cases the list is gone in the end.
    for (Case c : {Case{0, "find", true}, Case{1, "print", false}, Case{6, "ruler", false}, Case{8, "saveAs", true}}) {
        SCOPED_TRACE(c.row);
        HeadlessHost host(HeadlessHost::kPhoneSize);
        // A plain page underneath the list, so that there is something to return to and a clear
        // sign that the list has been popped.
        Ref<UIViewController> below = make<UIViewController>();
        Ref<UINavigationController> navigation = make<UINavigationController>(below);
        host.window()->setRootViewController(navigation);
        host.window()->makeKeyAndVisible();
        // Adds the moment of the call to what the base listener records. Each override first notes
        // whether the list is on top and then lets the base class log the call.
        struct OrderListener : ToolsListener {
            UINavigationController* navigation = nullptr;
            bool listOnTopWhenTold = false;
            void note() { listOnTopWhenTold = cast<DocumentNewToolsViewController>(navigation->topViewController()); }
            void searchChosen() override {
                note();
                ToolsListener::searchChosen();
            }
            void printChosen() override {
                note();
                ToolsListener::printChosen();
            }
            void beginRulerEditing() override {
                note();
                ToolsListener::beginRulerEditing();
            }
            void saveAs() override {
                note();
                ToolsListener::saveAs();
            }
        } listener;
        // Has to be set before a row is tapped, because `note` goes through this pointer without
        // checking it.
        listener.navigation = navigation.get();
        Ref<DocumentNewToolsViewController> tools = make<DocumentNewToolsViewController>(UITableView::StylePlain);
        tools->setViewDelegate(&listener);
        navigation->pushViewControllerAnimated(tools, false);
        host.runUntilIdle();
        TapDialogRow(host, tools->tableView(), {0, c.row});
        host.advance(1);
        EXPECT_EQ(listener.calls, std::vector<std::string>{c.told});
        // False is also the flag's starting value, so it means something only together with the
        // check above, which proves that the call was made.
        EXPECT_EQ(listener.listOnTopWhenTold, !c.listPoppedFirst);
        EXPECT_EQ(navigation->topViewController(), below.get());
    }
}

TEST(DocumentNewToolsViewController, TheViewChooserSetsTheLayoutBeforeTellingTheEditor) {
    HeadlessHost host(HeadlessHost::kPhoneSize);
    Ref<UIViewController> below = make<UIViewController>();
    Ref<UINavigationController> navigation = make<UINavigationController>(below);
    host.window()->setRootViewController(navigation);
    host.window()->makeKeyAndVisible();
    ToolsListener listener;
    listener.wrapped = true;
    listener.host = below.get();
    Ref<DocumentNewToolsViewController> tools = make<DocumentNewToolsViewController>(UITableView::StylePlain);
    tools->setViewDelegate(&listener);
    tools->setWrapToScreenEnabled(true);
    navigation->pushViewControllerAnimated(tools, false);
    host.runUntilIdle();
    EXPECT_EQ(tools->viewDescFromCurrentView()->toUTF8(), "Screen layout");
    // The row's value is a label of its own inside the cell, found by its tag, and it has to show
    // the same text as the description computed above.
    auto* value = cast<UILabel>(tools->tableView()->cellForRowAtIndexPath({0, 4})->contentView()->viewWithTag(
        DocumentNewToolsViewController::kViewValueLabelTag));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->text()->toUTF8(), "Screen layout");
    TapDialogRow(host, tools->tableView(), {0, 4});
    host.advance(1);
    auto* chooser = cast<GenericChooserViewController>(navigation->topViewController());
    ASSERT_NE(chooser, nullptr);
    // The chooser's values are positions in its list: 0 is screen layout and 1 is page layout. It
    // opens on 0 because the list is wrapped to the screen.
    EXPECT_EQ(chooser->value(), 0);
    ASSERT_EQ(chooser->selections().size(), 2u);
    EXPECT_EQ(chooser->selections()[1]->description()->toUTF8(), "Page layout");
    chooser->setValue(1);
    // Setting the value alone isn't treated as the choice. Leaving the chooser's page is the step
    // that passes the value on to the tools list.
    chooser->doExitPageAction();
    host.advance(1);
    // The listener stores what the list says at the moment of the call. Had the editor been told
    // first, it would have read the old state, true.
    EXPECT_FALSE(listener.lastWrapTold);
    // One choice closes both the chooser and the tools list beneath it, back to the page that was
    // there before.
    EXPECT_EQ(navigation->topViewController(), below.get());
}

TEST(WordEditorCommands, ToolSwitchesAreStoredAndApplied) {
    CommandsEditorOnHost h("wpeditor/python-docx.docx");
    ASSERT_NE(h.page(), nullptr);
    // This list is never shown. It just carries the switch values, and the editor's handlers are
    // called with it directly, as the list would do after a tap.
    Ref<DocumentNewToolsViewController> tools = make<DocumentNewToolsViewController>(UITableView::StylePlain);
    tools->setSpellCheckEnabled(false);
    h.editor->spellCheckChanged(tools.get());
    EXPECT_FALSE(h.settings.getDocumentSpellCheckEnabled());
    // Storing the setting is not enough: the open page's own information has to change too,
    // without a reload.
    EXPECT_FALSE(h.page()->documentInfo()->IsSpellCheckEnabled());
    tools->setWordCountEnabled(false);
    h.editor->wordCountChanged(tools.get());
    EXPECT_FALSE(h.settings.getDocumentWordCountEnabled());
    EXPECT_TRUE(h.editor->wordCountLabel()->isHidden());
    // Turned back on as well, so the badge is shown to return and not merely to disappear.
    tools->setWordCountEnabled(true);
    h.editor->wordCountChanged(tools.get());
    EXPECT_FALSE(h.editor->wordCountLabel()->isHidden());
    tools->setMarkersEnabled(true);
    h.editor->markersEnabledChanged(tools.get());
    EXPECT_TRUE(h.settings.GetDrawParagraphMarkers());
    // Screen layout, stored as 2; printing goes back to page layout and stores 1.
    tools->setWrapToScreenEnabled(true);
    h.editor->wrapToScreenChanged(tools.get());
    // Gives the page a second of host time to change its layout before the new state is read.
    h.host.advance(1);
    EXPECT_EQ(h.settings.getDocumentWrapToScreenWidth(), 2);
    EXPECT_TRUE(h.page()->documentInfo()->wrapToScreenWidth());
    h.editor->printChosen();
    h.host.advance(1);
    EXPECT_EQ(h.settings.getDocumentWrapToScreenWidth(), 1);
    EXPECT_FALSE(h.page()->documentInfo()->wrapToScreenWidth());
    ASSERT_NE(h.editor->printPageView(), nullptr);
    // The print view is a page view of its own but shows the very document being edited, so
    // unsaved changes are part of what is printed.
    EXPECT_EQ(h.editor->printPageView()->documentInfo()->document(), h.document());
}

TEST(WordEditorCommands, TheInfoButtonOpensThePanelForTheSelection) {
    CommandsEditorOnHost h("wpeditor/python-docx.docx");
    ASSERT_NE(h.page(), nullptr);
    h.select(2, 2);
    // The page is made the active text target before the button is pressed, so the editor has a
    // text selection to choose the panel for.
    h.page()->becomeFirstResponder();
    h.editor->infoButtonPressed(h.editor->infoButton());
    UIPopoverController* popover = h.editor->popOverController();
    ASSERT_NE(popover, nullptr);
    auto* navigation = cast<UINavigationController>(popover->contentViewController());
    ASSERT_NE(navigation, nullptr);
    auto* paragraph = cast<ParagraphStyleViewController>(navigation->topViewController());
    ASSERT_NE(paragraph, nullptr);
    // A caret in plain text gets the paragraph panel, with the named styles and the choice of
    // column count both switched on.
    EXPECT_TRUE(paragraph->showParagraphStyleChooser());
    EXPECT_TRUE(paragraph->layoutPage()->showColumnCountSelector());
}

// On a phone, with the text wrapped to the screen, a heading numbered at its own margin keeps its
// number on the screen: on paper the number stands in the page's margin, which here is a few
// points. The window's two columns at its left edge hold no ink, the columns after them the
// numbers' (tests/fixtures/docview/numbers).
TEST(WordEditorCommands, OnAPhoneAHeadingsNumberStaysOnTheScreen) {
    CommandsEditorOnHost h("docview/numbers/headings.docx", HeadlessHost::kPhoneSize);
    h.editor->SetDocumentWrapToScreenWidth(true, false);
    h.host.advance(1);
    // Checked as one chain, so a missing page or missing page information fails the test here and
    // is not dereferenced further down.
    ASSERT_TRUE(h.page() && h.page()->documentInfo() && h.page()->documentInfo()->wrapToScreenWidth());
    // The image is read straight from the window, so everything has to be drawn into it first.
    h.host.composeAll();
    graphics::Image* window = h.host.image();
    const std::vector<double> grey = GreyOfImage(*window);
    const uint32_t w = window->width();
    // Below the bars, over the three headings.
    const Rect page = h.page()->convertRectToView(h.page()->bounds(), nullptr);
    // The top is kept from going negative before it becomes an unsigned number. The band is at
    // most 200 rows high and ends at the window's bottom if that comes first: a page starting at
    // row 64 would be searched from 64 to 263.
    const uint32_t top = uint32_t(std::max(0.0, double(page.origin.y))), bottom = std::min(window->height(), top + 200);
    // Counts the dark pixels, those below 128 of 255, in the columns from the first up to but not
    // including the second. The grey values lie row after row, so the pixel at column x of row y
    // is entry y times w plus x.
    auto inkIn = [&](uint32_t fromColumn, uint32_t toColumn) {
        uint32_t dark = 0;
        for (uint32_t y = top; y < bottom; ++y)
            for (uint32_t x = fromColumn; x < toColumn; ++x) dark += grey[y * w + x] < 128 ? 1 : 0;
        return dark;
    };
    // Columns 0 and 1 have to be empty, since a digit touching them would be cut off by the
    // screen's edge. Columns 2 to 15 must then hold more than 30 dark pixels, so the test can't
    // pass with the numbers missing altogether.
    EXPECT_EQ(inkIn(0, 2), 0u) << "a number is cut at the screen's edge";
    EXPECT_GT(inkIn(2, 16), 30u) << "no numbers before the headings";
}

TEST(InsertTextViewController, DonePassesWhatIsTypedOnceAndKeepsItsOwnRange) {
    HeadlessHost host(HeadlessHost::kPhoneSize);
    struct Listener : InsertTextViewControllerDelegate {
        std::vector<std::string> texts;
        void didInsertTextItem(InsertTextViewController* dialog) override {
            texts.push_back(dialog->GetText()->toUTF8());
        }
    } listener;
    Ref<UIViewController> below = make<UIViewController>();
    host.window()->setRootViewController(below);
    host.window()->makeKeyAndVisible();
    Ref<InsertTextViewController> dialog = make<InsertTextViewController>();
    dialog->setDelegate(&listener);
    dialog->setType(InsertTextViewController::kComment);
    Ref<UINavigationController> navigation = make<UINavigationController>(dialog);
    // Presented without animation, so that the dialog is in place once the host is idle. The text
    // view is asked for after that, and it should already have the keyboard focus.
    below->presentModalViewController(navigation, false);
    host.runUntilIdle();
    ASSERT_NE(dialog->textView(), nullptr);
    EXPECT_TRUE(dialog->textView()->isFirstResponder());
    EXPECT_EQ(dialog->GetText()->toUTF8(), "");
    // The dialog's own method, without an argument, is called in place of pressing Done. It then
    // calls the delegate's method of the same name and hands over the dialog.
    dialog->didInsertTextItem();
    host.advance(1);
    // Exactly one entry, holding an empty text: Done with nothing typed still reports to the
    // delegate, and does so once.
    EXPECT_EQ(listener.texts, std::vector<std::string>{""});
    EXPECT_EQ(dialog->type(), InsertTextViewController::kComment);
}

TEST(WordCountLabel, EachTouchThatEndsOnItTellsTheDelegateOnce) {
    HeadlessHost host(HeadlessHost::kTabletSize);
    struct Listener : WordCountLabelDelegate {
        int touched = 0;
        void wordCountLabelWasTouched() override { ++touched; }
    } listener;
    Ref<UIViewController> screen = make<UIViewController>();
    host.window()->setRootViewController(screen);
    host.window()->makeKeyAndVisible();
    // The label covers 100 to 180 across and 100 to 130 down, so the taps at (140, 115) land in
    // its middle and the one at (400, 400) lies well outside.
    Ref<WordCountLabel> label = make<WordCountLabel>(RectMake(100, 100, 80, 30));
    // A UIKit label ignores touches by default, so without this the taps would pass it by.
    label->setUserInteractionEnabled(true);
    label->setViewDelegate(&listener);
    screen->view()->addSubview(label);
    host.tap({140, 115});
    host.advance(0.5);
    // The pause before it makes this a second touch of its own, so the count has to reach 2. The
    // last tap, away from the label, must leave it there.
    host.tap({140, 115});
    host.advance(0.5);
    host.tap({400, 400});
    EXPECT_EQ(listener.touched, 2);
}
