// A document python-docx wrote (tests/fixtures/ui/paragraph/make_paragraph_docx.py) read into the
// light model, formatted on the headless tablet by taps on the paragraph popover, the quick
// palette, the full colour chooser and the table panels, saved as .docx and read back by
// python-docx (tests/fixtures/light/check_light_docx.py) and LibreOffice
// (tests/fixtures/ui/paragraph/check_paragraph_fodt.py).
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/UI/Choosers/ColorPickerView.h"
#include "Classes/UI/Choosers/ParagraphStyleViewController.h"
#include "Classes/UI/Choosers/QuickColorView.h"
#include "Classes/UI/Choosers/TableStyleViewController.h"
#include "Classes/UI/GenericChooserViewController.h"
#include "Classes/UI/Tinting.h"
#include "Classes/UI/foundation/FontManager.h"
#include "app/wordprocessor/light/DOCXCreatorDocumentIterator.h"
#include "app/wordprocessor/light/EngineDocumentConversion.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/richtext/edit/Document1.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/Choosers/LightPanelTextView.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

// Runs a checker script on a saved file and returns what it printed, one entry per line. When the
// tool is missing it sets skipped and returns an empty list, so callers have to look at skipped
// before they index the result.
std::vector<std::string> panelCheckerLines(const std::string& script, const std::string& mode, const std::string& path,
                                           bool& skipped) {
    // The mode is left unquoted, so an empty one adds no argument, while the script and file paths
    // are quoted to survive spaces.
    const testing::ToolRun run =
        testing::RunPythonChecker("'" + testing::FixturePath(script) + "' " + mode + " '" + path + "'");
    skipped = run.status == testing::kToolMissing;
    if (skipped) return {};
    // A failed run is reported without stopping here, because a fatal assertion cannot be used in
    // a function that returns a value. The callers' own size checks stop the test if too little
    // came back.
    EXPECT_EQ(run.status, 0) << run.output;
    std::vector<std::string> lines;
    std::istringstream in(run.output);
    // Lines that start with "== " are dropped, so positions in the result count the described
    // items alone.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("== ", 0) != 0) lines.push_back(line);
    return lines;
}

// Holds a headless tablet, an editor screen, the document view and the popover currently open,
// with helpers that turn a place in a view into a tap. It is also the owner the colour palette
// asks for. Members are built in the order written, and destroyed in reverse, so the host outlives
// the views.
struct PanelSession : QuickColorViewOwner {
    HeadlessHost host;
    Ref<UIViewController> editor = make<UIViewController>();
    Ref<DocumentView> view = make<DocumentView>(1.0f);
    // Built from the view, so it has to stay declared after it.
    testing::LightPanelTextView textView{view.get()};
    Ref<UIPopoverController> popover;

    PanelSession() {
        host.window()->setRootViewController(editor);
        host.runUntilIdle();
    }
    void colorSelectionCancelled() override {}
    // In a navigation controller, as the panels are shown, or bare, as the palette is.
    void present(Ref<UIViewController> content, Size size, bool navigated = true) {
        // The old popover is closed before its reference is replaced, so two are never open at
        // once and taps reach the new one.
        if (popover) popover->dismissPopoverAnimated(false);
        popover = make<UIPopoverController>(navigated ? Ref<UIViewController>(make<TintedNavigationController>(content))
                                                      : content);
        popover->setPopoverContentSize(size);
        popover->presentPopoverFromRect(RectMake(500, 10, 40, 40), editor->view(), UIPopoverArrowDirectionAny, false);
        // Taps are aimed through converted coordinates, so the presentation has to have settled
        // before the first of them.
        host.runUntilIdle();
        host.advance(1);
    }
    // Null when no popover is open or when its content was presented bare, as the palette is.
    // Callers use it right after presenting a page with navigation.
    tsr::UINavigationController* navigation() const {
        return popover ? dynamic_cast<tsr::UINavigationController*>(popover->contentViewController()) : nullptr;
    }
    // The point is in the view's own coordinates and is converted to the window's for the host.
    // The clock then moves on so that two taps in a row are not taken as a double tap.
    void tapIn(UIView* view, Point at) {
        host.tap(view->convertPointToView(at, nullptr));
        host.advance(1);
    }
    void tapCentre(UIView* view, const Rect& rect) {
        tapIn(view, Point{rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2});
    }
    // A row far down, such as a font in a long list, may lie outside the visible part, where a tap
    // would miss it. The table therefore scrolls first, and the row's rectangle is converted only
    // afterwards.
    void tapRow(UITableView* table, int32_t section, int32_t row) {
        table->scrollToRowAtIndexPath({section, row}, UITableView::ScrollPositionMiddle, false);
        host.runUntilIdle();
        tapCentre(table, table->rectForRowAtIndexPath({section, row}));
    }
    // A stepper counts up in its upper half and down in its lower half, so the taps go to a
    // quarter or three quarters of its height: 20 or 60 in one 80 high. A null stepper ends this
    // helper, not the calling test.
    void step(NumberUpDownView* stepper, bool up, int times) {
        ASSERT_NE(stepper, nullptr);
        const Size size = stepper->bounds().size;
        for (int i = 0; i < times; ++i)
            tapIn(stepper, Point{size.width / 2, up ? size.height / 4 : size.height * 3 / 4});
    }
    // Finds the segmented control in a table's header. Layout runs first because the header views
    // may not exist before it, and cells are skipped because a row can hold segmented controls of
    // its own. Null if there is none, which tapSegment reports.
    tsr::UISegmentedControl* header(UITableView* table) {
        table->layoutIfNeeded();
        for (const Ref<UIView>& sub : table->subviews()) {
            if (dynamic_cast<UITableViewCell*>(sub.get())) continue;
            for (const Ref<UIView>& inner : sub->subviews())
                if (auto* control = dynamic_cast<tsr::UISegmentedControl*>(inner.get())) return control;
        }
        return nullptr;
    }
    void tapSegment(tsr::UISegmentedControl* control, size_t index) {
        ASSERT_NE(control, nullptr);
        tapCentre(control, control->rectForSegmentAtIndex(index));
    }
    // Selects from character 0 up to the character count, so a change applies to the whole
    // paragraph and leaves it as one run. The insertion point moves to the start as well, so that
    // queries and changes refer to the same paragraph.
    void selectParagraph(Paragraph* paragraph) {
        Ref<InsertionPoint> a = make<InsertionPoint>(), b = make<InsertionPoint>();
        paragraph->updateInsertionPointFromCharIndex(a.get(), 0);
        paragraph->updateInsertionPointFromCharIndex(b.get(), paragraph->getCharacterCount());
        view->selectRange(a.get(), b.get());
        view->insertionPoint()->fromInsertionPoint(a.get());
    }
};

// Three paragraphs go through the paragraph popover and a colour chooser, then the table through
// its own panels. The result is checked in the model, in the saved file, and in what a second
// program reads from that file. Expected values come from the model or the chosen preset where the
// amount is not fixed by the taps.
TEST(ParagraphPanelsEndToEnd, TapsOnThePanelsReachTheSavedDocument) {
    if (!testing::HavePython()) GTEST_SKIP() << "python3 is not installed";
    testing::TemporaryFolder folder;
    const std::string source = folder.native("three.docx"), saved = folder.native("formatted.docx");
    const testing::ToolRun made = testing::RunPythonChecker(
        "'" + testing::FixturePath("ui/paragraph/make_paragraph_docx.py") + "' '" + source + "'");
    // A failed import also ends with a non-zero status, so it is looked for before the status is
    // asserted. Otherwise a machine without the module would fail the test rather than skip it.
    if (made.status == testing::kToolMissing || made.output.find("No module named") != std::string::npos)
        GTEST_SKIP() << "python-docx is not installed";
    ASSERT_EQ(made.status, 0) << made.output;
    // Loading takes two steps: the reader gives an engine document, and the conversion below turns
    // that into the light model the view edits.
    Ref<Document1> engine = DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(source).get(), nullptr, nullptr);
    ASSERT_NE(engine, nullptr);
    Ref<Document> document = CreateDocumentFromEngineDocument(engine.get());
    ASSERT_NE(document, nullptr);
    PanelSession s;
    s.view->setDocument(document);
    // Line breaks depend on the width, so it is set before the lines are calculated.
    document->setWidth(600);
    document->recalculateLines();

    Ref<Array> families = FontManager::GetAllFontFamilyNames();
    const int32_t serif = FontManager::IndexOfFontFamilyName(String::literal(u"Liberation Serif").get());
    // The lookup could answer some other index when the font is not installed. Checking the name
    // at that index keeps the later pick from choosing another family unnoticed.
    ASSERT_EQ(cast<String>(families->objectAtIndex(uint32_t(serif)))->toUTF8(), "Liberation Serif");

    // Packed with alpha in the low byte, so these are opaque red and opaque blue. Zero marks the
    // paragraph whose colour is only known once the full chooser has been tapped.
    const uint32_t quickColours[3] = {0xFF0000FF, 0, 0x0000FFFF};  // the middle one from "More colors"
    uint32_t moreColor = 0;
    // Sizes before any tap. Two steps up are expected to give the start size plus 2 in both
    // checkers' output.
    std::vector<int32_t> startSizes;
    for (int32_t index = 0; index < 3; ++index) {
        auto* paragraph = cast<Paragraph>(document->GetObjectAtIndex(index));
        ASSERT_NE(paragraph, nullptr) << index;
        s.selectParagraph(paragraph);
        startSizes.push_back(s.textView.fontSizeFromInsertionPoint());

        // A new popover for each paragraph, because a stepper takes its starting number when its
        // row is first built and keeps it afterwards. A reused one would count on from the
        // previous paragraph's values.
        Ref<ParagraphStyleViewController> popover = make<ParagraphStyleViewController>(&s.textView);
        s.present(popover, popover->contentSizeForViewInPopover());
        ParagraphStyleView* style = popover->stylePage();
        // Family from the font chooser, then two steps of size, bold and underline.
        s.tapRow(style, 3, 0);
        // Section 3 of the style page is the font row, and tapping it pushes the chooser onto the
        // navigation stack.
        auto* fonts = dynamic_cast<GenericChooserViewController*>(s.navigation()->topViewController());
        ASSERT_NE(fonts, nullptr);
        s.tapRow(fonts->myTableView(), 0, serif);
        // The pick takes the chooser off the stack again, and the clock has to move before the
        // popover is back on top.
        s.host.advance(1);
        ASSERT_EQ(s.navigation()->topViewController(), popover.get());
        s.step(style->fontSizeSelectorView(), true, 2);
        // Segments 0 and 2 are bold and underline. The header is looked up again for each tap
        // because a reload may have replaced the control.
        s.tapSegment(s.header(style), 0);
        s.tapSegment(s.header(style), 2);
        // The List page: numbering and one indent step; the Layout page: centred, 1.5 lines, 12
        // points above.
        popover->setSelectedPageIndex(1);
        s.host.runUntilIdle();
        // The export writes no margins for a list item: the last paragraph stays out of the list
        // so that its indent and space above reach the file.
        if (index < 2) s.tapRow(popover->listPage(), 0, 2);
        // Segment 1 indents to the right, also for the last paragraph, which stays outside the
        // list.
        s.tapSegment(s.header(popover->listPage()), 1);
        popover->setSelectedPageIndex(2);
        s.host.runUntilIdle();
        ParagraphLayoutView* layout = popover->layoutPage();
        s.tapSegment(s.header(layout), 1);
        // python-docx's defaults give 1.15 lines (w:line="276"): seven steps of 0.05 make 1.5.
        s.step(layout->lineSpacingSelector(), true, 7);
        // Each step adds 1 point, so twelve of them from 0 give 12 points, which the file stores
        // as 240 twentieths of a point.
        s.step(layout->spaceAboveSelector(), true, 12);

        // The text colour from the quick palette, or through it from the full chooser.
        Ref<QuickColorViewController> quick = make<QuickColorViewController>();
        // Shown bare at exactly 240 by 280, since the taps below are fixed points in the palette
        // and depend on that size.
        s.present(quick, Size{240, 280}, false);
        QuickColorView* palette = quick->colorView();
        palette->setViewController(&s);
        bool wantsMore = false;
        // The action refers to locals of this pass through the loop, so it must not run after the
        // pass ends. It keeps a tap on "More colors" apart from a tap on a colour, which goes
        // straight to the text.
        palette->setColorSelectedAction([&s, palette, &wantsMore] {
            if (palette->moreColors()) wantsMore = true;
            else s.textView.setTextColor(palette->color());
        });
        if (quickColours[index]) s.tapIn(palette, Point{index == 0 ? 80.0f : 200.0f, 100});
        else s.tapIn(palette, Point{60, 240});
        // Only the middle paragraph may ask for the full chooser. A tap that misses its swatch and
        // lands on the button would show up here.
        EXPECT_EQ(wantsMore, quickColours[index] == 0) << index;
        if (wantsMore) {
            // The editor hands over to the full chooser in a popover of its own and applies its
            // colour when it closes.
            Ref<ColorChooserViewController> chooser = make<ColorChooserViewController>();
            // The chooser opens on the paragraph's current colour, as it would in an editor.
            chooser->setColor(s.textView.textColorFromInsertionPoint());
            s.present(chooser, chooser->contentSizeForViewInPopoverView());
            // Aims at (220, 140), the middle of column 5 and row 3, both counted from zero, on a
            // grid with a pitch of 40.
            s.tapIn(chooser->colorChooserView(), Point{5 * 40 + 20, 3 * 40 + 20});
            // The colour is remembered because the expected text for the second paragraph needs it
            // later.
            moreColor = chooser->color();
            s.textView.setTextColor(moreColor);
        }
        s.popover->dismissPopoverAnimated(false);
        s.host.runUntilIdle();
    }
    // Zero is the starting value, so this proves that the full chooser was really reached and gave
    // a colour.
    ASSERT_NE(moreColor, 0u);

    // The table: a header column and a footer row with the steppers, then a preset style.
    auto* table = cast<Table>(document->GetObjectAtIndex(3));
    ASSERT_NE(table, nullptr);
    // Row 1 lies below the header row. Putting the insertion point in its first cell is what makes
    // the table the one the panels work on.
    auto* bodyCell = cast<TableRow>(table->GetObjectAtIndex(1))->cellAtIndex(0);
    cast<Paragraph>(bodyCell->firstDocumentObject())->updateInsertionPointFromCharIndex(s.view->insertionPoint(), 0);
    // The loop left the last paragraph selected. Without clearing that, the panels could act on
    // the paragraph and not on the table.
    s.view->selectionRange()->setSelected(false);
    Ref<TableStyleViewController> panels = make<TableStyleViewController>(&s.textView);
    s.present(panels, panels->contentSizeForViewInPopover());
    TableChooserView* presets = panels->tablePage()->chooserView();
    ASSERT_FALSE(presets->subviews().empty());
    auto* example = dynamic_cast<ExampleTable*>(presets->subviews()[3].get());
    ASSERT_NE(example, nullptr);
    // The example fills its own bounds, so their centre is a tap on that preset.
    s.tapCentre(example, example->bounds());
    // The preset picked is needed again below, where its colours are compared with the saved cell
    // fills.
    ASSERT_NE(s.textView.lastStyle(), nullptr);
    panels->setSelectedPageIndex(1);
    s.host.runUntilIdle();
    TableHeaderStyleView* headers = panels->headersPage();
    s.step(headers->headerColumnsSelector(), true, 1);
    s.step(headers->footerRowsSelector(), true, 1);
    // Read from the model before saving, so a failure here points at the panels and one further
    // down at the export or the checkers.
    const Ref<TableProperties> applied = table->GetCalculatedTableProperties();
    EXPECT_EQ(applied->numberOfHeaderColumns, 1);
    EXPECT_EQ(applied->numberOfFooterRows, 1);

    ASSERT_TRUE(SaveDocumentToDOCXFile(document.get(), String::fromUTF8(saved).get()));
    bool skipped = false;
    const std::vector<std::string> described =
        panelCheckerLines("light/check_light_docx.py", "describe", saved, skipped);
    if (skipped) GTEST_SKIP() << "python-docx is not installed";
    // Drops the alpha byte and prints six upper-case digits: 0xFF0000FF shifted right by 8 gives
    // "FF0000". The buffer needs seven characters with the terminator.
    auto hex = [](uint32_t rgba) {
        char text[8];
        std::snprintf(text, sizeof text, "%06X", rgba >> 8);
        return std::string(text);
    };
    // The same colours with the zero placeholder replaced by what the full chooser returned.
    const uint32_t colours[3] = {quickColours[0], moreColor, quickColours[2]};
    auto* last = cast<Paragraph>(document->GetObjectAtIndex(2));
    EXPECT_EQ(last->topMargin(), 12) << "the 12 points above as the model keeps them";
    // The left margin is taken from the model, so the check is that the file agrees with it,
    // whatever one indent step amounts to. The 240 is 12 points at 20 units a point.
    const std::string lastHead = "p left=" + std::to_string(last->leftMarginTwips()) + " before=240 after=200 line=1.5";
    const char* texts[3] = {"The first paragraph of the check.", "A second paragraph, formatted apart.",
                            "The third and last paragraph."};
    // Two lines for each paragraph, one for the paragraph and one for its single run, six
    // altogether. Formatting that reached only part of the text would split the run and shift the
    // lines.
    std::vector<std::string> expected;
    for (int index = 0; index < 3; ++index) {
        // The list items keep the margin their indent gave them and the 12 points above.
        const int32_t left = cast<Paragraph>(document->GetObjectAtIndex(index))->leftMarginTwips();
        // A left margin of zero is not printed by the checker, so it is left out of the expected
        // line as well.
        expected.push_back(index < 2 ? "p" + (left ? " left=" + std::to_string(left) : std::string()) +
                                           " before=240 after=200 list=number/2 line=1.5"
                                     : lastHead);
        expected.push_back(std::string("  r \"") + texts[index] +
                           "\"|font=Liberation Serif|size=" + std::to_string(startSizes[size_t(index)] + 2) +
                           "|b=1|i=0|u=1|color=" + hex(colours[index]) + "|hl=none");
        // Every paragraph was centred in the model, and LibreOffice reads it centred below.
        EXPECT_EQ(cast<Paragraph>(document->GetObjectAtIndex(index))->alignment(), 1) << index;
    }
    // Guards the range of six taken from the front on the next line.
    ASSERT_GE(described.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(described.begin(), described.begin() + 6), expected);

    // The table as the preset colours it with one header column and a footer row.
    const TableProperties* preset = s.textView.lastStyle();
    // Gathers the fill of each cell in the order printed. The prefix "cell fill=" is 10 characters
    // long, so the rest of the line is the colour.
    std::vector<std::string> fills;
    for (const std::string& line : described)
        if (line.rfind("cell fill=", 0) == 0) fills.push_back(line.substr(10));
    // Four rows of three columns, row by row: the header row is 0 to 2, the body 3 to 8 and the
    // footer 9 to 11.
    ASSERT_EQ(fills.size(), 12u);
    for (int column = 0; column < 3; ++column) {
        // Column 0 is included here, so the header row and the footer row take precedence over the
        // header column in the corners.
        EXPECT_EQ(fills[size_t(column)], hex(preset->headerRowColor)) << "header row " << column;
        EXPECT_EQ(fills[size_t(9 + column)], hex(preset->footerColor)) << "footer row " << column;
    }
    for (int row = 1; row <= 2; ++row) {
        // Body rows start at positions 3 and 6, and their first cell belongs to the header column
        // that the stepper added.
        EXPECT_EQ(fills[size_t(row * 3)], hex(preset->headerColumnColor)) << "header column, row " << row;
        // Looks at the middle column, positions 4 and 7. The second body row takes the alternate
        // colour only if the preset alternates.
        EXPECT_EQ(fills[size_t(row * 3 + 1)],
                  hex(row == 2 && preset->alternatingRowColors ? preset->rowColorAlternate : preset->rowColor))
            << "body, row " << row;
    }

    // LibreOffice reads the same formatting.
    const std::vector<std::string> office =
        panelCheckerLines("ui/paragraph/check_paragraph_fodt.py", "", saved, skipped);
    if (skipped) GTEST_SKIP() << "LibreOffice is not installed";
    // Three paragraph lines and then one for the table, which is read as office[3] at the end.
    ASSERT_GE(office.size(), 4u);
    for (int index = 0; index < 3; ++index) {
        std::string colour = hex(colours[index]);
        // This checker's colours are compared in lower case. The cast is needed because tolower is
        // undefined for negative char values.
        for (char& c : colour) c = char(std::tolower(static_cast<unsigned char>(c)));
        const std::string line = office[size_t(index)];
        EXPECT_EQ(line.rfind(std::string(texts[index]) + "|", 0), 0u) << line;
        // Each property is looked for on its own, so their order in the line does not matter. The
        // bars around a part keep a value from matching inside a longer one: "|size=13pt|" does
        // not match 113pt.
        for (const std::string& part :
             {std::string("|align=center|"), std::string("|line=150%"), std::string("|font=Liberation Serif|"),
              "|size=" + std::to_string(startSizes[size_t(index)] + 2) + "pt|", std::string("|bold=bold|"),
              std::string("|underline=solid|"), "|color=#" + colour})
            EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
    }
    // 12 points are a sixth of an inch (LibreOffice writes 0.1665in), not 12 pixels' 0.15in.
    EXPECT_NE(office[2].find("|top=0.166"), std::string::npos) << office[2];
    // The table line is taken from its header, which the preset makes bold without any tap on the
    // bold button.
    EXPECT_NE(office[3].find("|bold=bold|"), std::string::npos) << "the preset's bold header: " << office[3];
}

}  // namespace
}  // namespace tsr
