// The document view's formatting commands on the headless host: the tri-state trait queries over
// each kind of selection, what the toggles leave in every run, the pending style at the caret,
// each command as one undo step, the values held to what the saved formats keep, indents and list
// levels, lists, columns, the queries' defaults, and the commands on the table overlay's rows,
// columns and cells with the header counts held to the table's size.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "app/wordprocessor/light/TableProperties.h"
#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "app/wordprocessor/view/CoreTextPosition.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "app/wordprocessor/view/TableSelectionOverlayView.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/app/wordprocessor/DocViewTestSupport.h"
#include "tests/app/wordprocessor/PageLayoutTestSupport.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

using testing::layout::LayoutDocument;

// A view over paragraphs whose runs are styled before it is bound, with the undo group the editor
// keeps open between edits.
struct FormattingView {
    LayoutDocument d;
    HeadlessHost host;
    Ref<CoreTextScrollView> view;
    testing::ScriptedDocViewOwner owner;
    // Each paragraph takes its characters plus one offset for its end, so "one", "two" begin at 0
    // and 4. With sections above 1 a single further section opens at the middle paragraph: of two
    // paragraphs, the second goes into it.
    explicit FormattingView(std::vector<const char16_t*> paragraphs, int sections = 1) {
        Section1* section = d.addSection();
        for (size_t i = 0; i < paragraphs.size(); ++i) {
            if (sections > 1 && i == paragraphs.size() / 2) section = d.addSection();
            d.addParagraph(section, paragraphs[i]);
        }
        // The paragraphs went straight into the model, so what the content cached meanwhile is
        // dropped before offsets are looked up.
        d.content()->ClearCache();
    }
    // The end is exclusive: style(6, 10) reaches the characters at 6 to 9. The style handed over
    // holds just what the callback sets on it. Call this before bind(), which clears the undo
    // steps it may leave.
    void style(uint32_t from, uint32_t to, const std::function<void(CharacterStyle*)>& set) {
        Ref<CharacterStyle> style = make<CharacterStyle>();
        set(style.get());
        d.document->SetTextStyle(d.at(from).get(), d.at(to).get(), style.get());
    }
    // Must come after all styling and before any use of the view, which does not exist until here.
    // It ends with the caret at the start of the text.
    void bind() {
        // Building the document may have recorded steps of its own; with them gone, undoOnce() and
        // steps() see only what the test's commands did.
        undo()->RemoveAllActions();
        view = make<CoreTextScrollView>(Rect{{0, 0}, HeadlessHost::kTabletSize});
        testing::BindDocViewToDocument(view.get(), d.document.get(), host, owner);
        // Edits gather in this open group, and undoOnce() and steps() both close it and open
        // another, so a group is open whenever a test issues a command.
        undo()->StartTethering();
        select(0, 0);
    }
    OfficeUndoManager* undo() const { return d.document->GetUndoManager(); }
    // Equal offsets make a caret; otherwise the character at the second offset is left out, as in
    // style().
    void select(uint32_t from, uint32_t to) {
        Ref<DocumentRange> r = d.document->newRange(from, to);
        view->SelectRange(r.get());
    }
    // The undo button: the open group closed, one step undone, a new group opened.
    void undoOnce() {
        while (undo()->GetTetherCount() > 0) undo()->StopTethering(nullptr);
        // Undoing while a group was still open would leave the newest edits outside the step,
        // hence the loop above that closes nested groups too.
        undo()->Undo(nullptr);
        undo()->StartTethering();
    }
    // Closing the group turns the edits made since the last call into a step that can be counted.
    // Calling this therefore splits the history: edits before and after it belong to different
    // steps.
    uint32_t steps() {
        while (undo()->GetTetherCount() > 0) undo()->StopTethering(nullptr);
        const uint32_t n = undo()->GetUndoActionCount();
        undo()->StartTethering();
        return n;
    }
    // The trait of the character at the offset.
    bool trait(uint32_t offset, bool (CharacterStyle::*getter)(bool*) const) const {
        // A position answers for the character before it, so the character at offset 6 is read at
        // position 7.
        CharacterStyle* style = d.at(offset + 1)->GetCharacterStyle();
        bool on = false;
        // The getter's own answer is ignored: a trait that is not stored leaves the flag false,
        // the same as one stored as off.
        if (style) (style->*getter)(&on);
        return on;
    }
    // One digit for each character, the end excluded, so a whole paragraph's runs compare as one
    // string and a failure shows which character differs.
    std::string traits(uint32_t from, uint32_t to, bool (CharacterStyle::*getter)(bool*) const) const {
        std::string out;
        for (uint32_t i = from; i < to; ++i) out.push_back(trait(i, getter) ? '1' : '0');
        return out;
    }
    // As the layout draws it: unsized text at the layout's own size.
    double fontSize(uint32_t offset) const {
        double size = DocumentInfo::kDefaultFontSize;
        // The default stays in place when there is no style or the style has no size, so an
        // unsized run reads as a number and not as missing.
        if (CharacterStyle* style = d.at(offset + 1)->GetCharacterStyle()) style->GetFontSize(&size);
        return size;
    }
    ParagraphStyle1* paragraph(uint32_t offset) const { return d.at(offset)->GetParagraph()->GetParagraphStyle(); }
    // In inches, as the model stores it; tests that think in points multiply by 72. A paragraph
    // without margins counts as not indented.
    double leftIndent(uint32_t offset) const {
        const MarginInfo* margins = paragraph(offset)->GetMarginInfo();
        return margins ? margins->GetLeftMargin() : 0;
    }
    // Zero also stands for a paragraph that stores no level.
    uint32_t level(uint32_t offset) const {
        uint32_t l = 0;
        paragraph(offset)->GetIndentLevel(&l);
        return l;
    }
};

// Pointers to the getters let trait() and traits() serve all three traits with the same code.
constexpr auto kBold = &CharacterStyle::GetBold;
constexpr auto kItalic = &CharacterStyle::GetItalic;
constexpr auto kUnderline = &CharacterStyle::GetUnderline;

// "plain BOLD plain" | "all bold" | "after": offsets 0-15, 17-24, 26-30.
struct MixedRuns : FormattingView {
    // The bold ranges are set before bind(), so they are part of the starting document and no undo
    // can take them away.
    MixedRuns() : FormattingView({u"plain BOLD plain", u"all bold", u"after"}) {
        style(6, 10, [](CharacterStyle* s) { s->SetBold_(true); });
        style(17, 25, [](CharacterStyle* s) { s->SetBold_(true); });
        bind();
    }
};

// The queries answer 1 for on, 0 for off and -1 for mixed. A caret looks at the character before
// it, while a selection looks at its own characters: 10 to 14 is plain although the character at 9
// is bold. Selecting 3 to 8 takes in plain 3 to 5 and bold 6 to 7, hence -1.
TEST(CoreTextScrollViewFormatting, TraitQueriesAnswerForEachKindOfSelection) {
    struct Case {
        const char* what;
        uint32_t from, to;
        int32_t bold;
    } cases[] = {
        {"caret in plain text", 2, 2, 0},
        {"caret after a bold character", 8, 8, 1},
        {"within the bold run", 7, 9, 1},
        {"across plain and bold runs", 3, 8, -1},
        {"plain text after a bold character", 10, 14, 0},
        {"from a bold paragraph into a plain one (only the first is compared)", 17, 29, 1},
    };
    for (const Case& c : cases) {
        // A new document for each case keeps one selection or pending style from colouring the
        // next.
        MixedRuns v;
        v.select(c.from, c.to);
        EXPECT_EQ(v.view->boldFromInsertionPoint(), c.bold) << c.what;
        EXPECT_EQ(v.view->italicFromInsertionPoint(), 0) << c.what;
    }
}

// A toggle decides once for the whole selection, from the same tri-state answer the queries give:
// mixed or off turns the trait on everywhere, on turns it off everywhere. The two traits not
// toggled must come through unchanged in each run, even where the selection spans several.
TEST(CoreTextScrollViewFormatting, TogglesLeaveEachRunAsTheOtherTraitsWere) {
    struct Case {
        const char* what;
        std::function<void(FormattingView&)> act;
        std::string bold, italic, underline;  // of "plain BOLD plain"
    } cases[] = {
        {"bold over a partly bold selection makes it all bold",
         [](FormattingView& v) {
             // Characters 3 to 12 are selected: three plain, the four bold, three plain. The mixed
             // answer makes all ten bold and leaves the three at either end alone.
             v.select(3, 13);
             v.view->performBold();
         },
         "0001111111111000", "0000000000000000", "0000000000000000"},
        {"bold twice makes it all plain",
         [](FormattingView& v) {
             // The first toggle makes the selection uniformly bold, so the second finds it on and
             // clears it, including the word that was bold to begin with.
             v.select(3, 13);
             v.view->performBold();
             v.view->performBold();
         },
         "0000000000000000", "0000000000000000", "0000000000000000"},
        {"italic over all-bold, partly underlined text keeps bold on and underline as it was",
         [](FormattingView& v) {
             v.select(7, 9);
             v.view->performUnderline();
             v.select(6, 10);
             // Only the middle two of the four selected characters are underlined, so the italic
             // toggle below works across three runs that differ in underline.
             EXPECT_EQ(v.view->underlineFromInsertionPoint(), -1);
             v.view->performItalic();
         },
         "0000001111000000", "0000001111000000", "0000000110000000"},
    };
    for (const Case& c : cases) {
        MixedRuns v;
        c.act(v);
        EXPECT_EQ(v.traits(0, 16, kBold), c.bold) << c.what;
        EXPECT_EQ(v.traits(0, 16, kItalic), c.italic) << c.what;
        EXPECT_EQ(v.traits(0, 16, kUnderline), c.underline) << c.what;
    }
}

// With no characters to change, a command at the caret is kept as a style for the next typing. It
// still has to count as an undo step, and later commands must add to the pending style, not
// replace it.
TEST(CoreTextScrollViewFormatting, AtTheCaretTheStylesPendForTypingAndAreOneStepEach) {
    MixedRuns v;
    v.select(2, 2);
    // This call closes the group opened so far, so the bold below is alone in the next one.
    const uint32_t before = v.steps();
    v.view->performBold();
    EXPECT_EQ(v.steps(), before + 1);
    EXPECT_EQ(v.view->boldFromInsertionPoint(), 1);
    v.view->performItalic();
    EXPECT_EQ(v.view->italicFromInsertionPoint(), 1);
    // Bold is asked again because the italic command could have pended a style with italic alone.
    EXPECT_EQ(v.view->boldFromInsertionPoint(), 1);
    // The size query reads the character before the caret, not the pending style.
    v.view->setFontSize(30);
    // The caret is at 2, so the character before it is the one at 1, which the size command left
    // as it was.
    EXPECT_EQ(v.view->fontSizeFromInsertionPoint(), int32_t(v.fontSize(1)));
    // The typed characters land at 2 and 3 and take on the pending bold, italic and size. The old
    // character at 2 moves to 4, where the last check finds it still plain.
    v.view->insertText(u"xy");
    EXPECT_TRUE(v.trait(2, kBold));
    EXPECT_TRUE(v.trait(3, kItalic));
    EXPECT_EQ(v.fontSize(3), 30);
    EXPECT_FALSE(v.trait(4, kBold));
}

// Each command runs on the same selection, and one undo must bring back everything it changed.
// Commands that change two things, such as an indent with its level or a bullet with its indent,
// report both, so a half-undone step shows up.
TEST(CoreTextScrollViewFormatting, EachCommandIsUndoneInOneStep) {
    struct Case {
        const char* what;
        std::function<void(CoreTextScrollView*)> act;
        // A string, so that run patterns, sizes, colours and paired values can all be compared in
        // the same loop.
        std::function<std::string(FormattingView&)> state;
    } cases[] = {
        {"bold", [](CoreTextScrollView* w) { w->performBold(); },
         [](FormattingView& v) { return v.traits(0, 16, kBold); }},
        {"italic", [](CoreTextScrollView* w) { w->performItalic(); },
         [](FormattingView& v) { return v.traits(0, 16, kItalic); }},
        {"underline", [](CoreTextScrollView* w) { w->performUnderline(); },
         [](FormattingView& v) { return v.traits(0, 16, kUnderline); }},
        {"size", [](CoreTextScrollView* w) { w->setFontSize(20); },
         [](FormattingView& v) { return std::to_string(v.fontSize(4)); }},
        {"text colour", [](CoreTextScrollView* w) { w->setTextColor(0x00FF00FFu); },
         [](FormattingView& v) {
             // The colour query reads the character before the selection.
             v.select(5, 5);
             // A caret at 5 reads the character at 4, which lies inside the range the command
             // coloured.
             return std::to_string(v.view->textColorFromInsertionPoint());
         }},
        {"centre", [](CoreTextScrollView* w) { w->centerAlign(); },
         [](FormattingView& v) { return std::to_string(v.view->textAlignmentFromInsertionPoint()); }},
        {"line spacing", [](CoreTextScrollView* w) { w->setLineSpacingMultiplier(2); },
         [](FormattingView& v) { return std::to_string(v.view->lineSpacingMultiplierFromInsertionPoint()); }},
        {"space after", [](CoreTextScrollView* w) { w->setParagraphBottomMargin(9); },
         [](FormattingView& v) { return std::to_string(v.view->paragraphBottomMarginFromInsertionPoint()); }},
        {"indent", [](CoreTextScrollView* w) { w->indentRight(); },
         [](FormattingView& v) { return std::to_string(v.leftIndent(0)) + "/" + std::to_string(v.level(0)); }},
        {"bullet with its indent", [](CoreTextScrollView* w) { w->bullet(); },
         [](FormattingView& v) {
             return std::to_string(v.view->GetListType()) + "/" + std::to_string(v.leftIndent(0));
         }},
        {"columns", [](CoreTextScrollView* w) { w->setColumnCountAtInsertionPoint(3); },
         [](FormattingView& v) { return std::to_string(v.view->columnCountAtInsertionPoint()); }},
    };
    for (const Case& c : cases) {
        MixedRuns v;
        v.select(2, 14);
        const std::string before = c.state(v);
        // Reading the state may have moved the selection, as the colour reader does. Without this
        // the command would act on a caret and only pend a style.
        v.select(2, 14);
        c.act(v.view.get());
        v.select(2, 14);
        const std::string after = c.state(v);
        // A command that did nothing would also pass the undo check below, so the change itself is
        // proved first.
        EXPECT_NE(after, before) << c.what;
        v.undoOnce();
        v.select(2, 14);
        EXPECT_EQ(c.state(v), before) << c.what;
    }
}

// Out-of-range values are moved to the nearest limit, infinity included, while a value that is not
// a number is refused and leaves the old one. Sizes run from 1 to 1638, columns from 1 to 12, and
// spacing between paragraphs from 0 to 1584 points.
TEST(CoreTextScrollViewFormatting, ValuesAreHeldToWhatTheSavedFormatsKeep) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::function<void(CoreTextScrollView*)> act;
        // Counts, sizes and margins are all read as double so that one comparison serves every
        // row.
        std::function<double(FormattingView&)> read;
        double expected;
    } cases[] = {
        {"size 0", [](CoreTextScrollView* w) { w->setFontSize(0); }, [](FormattingView& v) { return v.fontSize(3); },
         1},
        {"size -4", [](CoreTextScrollView* w) { w->setFontSize(-4); }, [](FormattingView& v) { return v.fontSize(3); },
         1},
        {"size 5000", [](CoreTextScrollView* w) { w->setFontSize(5000); },
         [](FormattingView& v) { return v.fontSize(3); }, 1638},
        {"size infinite", [inf](CoreTextScrollView* w) { w->setFontSize(inf); },
         [](FormattingView& v) { return v.fontSize(3); }, 1638},
        {"size not a number", [nan](CoreTextScrollView* w) { w->setFontSize(nan); },
         [](FormattingView& v) { return v.fontSize(3); }, -1},
        {"no columns", [](CoreTextScrollView* w) { w->setColumnCountAtInsertionPoint(0); },
         [](FormattingView& v) { return v.view->columnCountAtInsertionPoint(); }, 1},
        // The model keeps at most 12, fewer than either format.
        {"99 columns", [](CoreTextScrollView* w) { w->setColumnCountAtInsertionPoint(99); },
         [](FormattingView& v) { return v.view->columnCountAtInsertionPoint(); }, 12},
        {"negative space before", [](CoreTextScrollView* w) { w->setParagraphTopMargin(-10); },
         [](FormattingView& v) { return v.view->paragraphTopMarginFromInsertionPoint(); }, 0},
        {"huge space after", [](CoreTextScrollView* w) { w->setParagraphBottomMargin(1e9f); },
         [](FormattingView& v) { return v.view->paragraphBottomMarginFromInsertionPoint(); }, 1584},
        {"line spacing 0", [](CoreTextScrollView* w) { w->setLineSpacingMultiplier(0); },
         [](FormattingView& v) { return v.view->lineSpacingMultiplierFromInsertionPoint(); }, 0.06},
        {"line spacing not a number", [nan](CoreTextScrollView* w) { w->setLineSpacingMultiplier(nan); },
         [](FormattingView& v) { return v.view->lineSpacingMultiplierFromInsertionPoint(); }, -1},
        {"fifty indents",
         [](CoreTextScrollView* w) {
             // Fifty steps of half an inch would come to 25 inches; the indent stops at 22, which
             // is the same length as the 1584 points allowed for space after.
             for (int i = 0; i < 50; ++i) w->indentRight();
         },
         [](FormattingView& v) { return v.leftIndent(0); }, 22},
    };
    for (const Case& c : cases) {
        MixedRuns v;
        // A real selection and not a caret, so the size is stored in the characters, among them
        // the one at 3 that the size rows read.
        v.select(2, 5);
        // Needed for the rows expecting -1, which compare with the starting value instead of a
        // fixed number.
        const double before = c.read(v);
        c.act(v.view.get());
        v.select(2, 5);
        // -1: nothing is stored, the value stays as it was.
        if (c.expected == -1) EXPECT_EQ(c.read(v), before) << c.what;
        else EXPECT_NEAR(c.read(v), c.expected, 1e-4) << c.what;
    }
}

TEST(CoreTextScrollViewFormatting, IndentsMoveHalfAnInchAndListLevelsStayWithinTheFormats) {
    FormattingView v({u"one", u"two"});
    v.bind();
    v.select(0, 0);
    v.view->indentRight();
    v.view->indentRight();
    // Two steps of half an inch make one inch, 72 points, and each step also raised the level by
    // one.
    EXPECT_NEAR(v.leftIndent(0) * 72, 72, 1e-6);
    EXPECT_EQ(v.level(0), 2u);
    // These would bring the level to 12; it stops at 8, the highest of the nine levels counted
    // from 0.
    for (int i = 0; i < 10; ++i) v.view->indentRight();
    EXPECT_EQ(v.level(0), 8u);
    v.view->resetIndent();
    EXPECT_EQ(v.leftIndent(0), 0);
    EXPECT_EQ(v.level(0), 0u);
    // The indent may go below zero, out into the margin, but the level has no value under 0 and
    // stays there.
    v.view->indentLeft();
    EXPECT_NEAR(v.leftIndent(0), -0.5, 1e-6);
    EXPECT_EQ(v.level(0), 0u);
    // Without the level flag only the indent moves.
    v.view->indentRight(false);
    // The half inch to the right cancels the -0.5 left by the step before.
    EXPECT_EQ(v.leftIndent(0), 0);
    EXPECT_EQ(v.level(0), 0u);
    // The other paragraph is untouched.
    EXPECT_EQ(v.leftIndent(4), 0);
}

// Indenting does not adjust each paragraph's own style: the first paragraph's properties,
// alignment included, are given to the whole selection along with the new indent.
TEST(CoreTextScrollViewFormatting, IndentingASelectionGivesItTheFirstParagraphsProperties) {
    FormattingView v({u"one", u"two", u"three"});
    // The first paragraph is aligned right, the second centred, and the third, at 8, has no
    // alignment set, so both a differing value and an absent one are covered.
    for (auto [at, alignment] : {std::pair{0u, ParagraphStyle1::kAlignRight}, {4u, ParagraphStyle1::kAlignCenter}}) {
        Ref<ParagraphStyle1> style = make<ParagraphStyle1>();
        style->SetAlignment_(alignment);
        v.d.document->SetParagraphStyleEx(v.d.at(at).get(), v.d.at(at).get(), style.get());
    }
    v.bind();
    // From inside the first paragraph to inside the third: a paragraph that is only partly
    // selected is changed as a whole.
    v.select(1, 10);
    v.view->indentRight();
    for (uint32_t at : {0u, 4u, 8u}) {
        // Starting from a value that is not an alignment keeps a paragraph with none stored from
        // passing.
        int32_t alignment = -1;
        v.paragraph(at)->GetAlignment(&alignment);
        EXPECT_EQ(alignment, ParagraphStyle1::kAlignRight) << at;
        EXPECT_NEAR(v.leftIndent(at), 0.5, 1e-6) << at;
    }
}

// GetListType() answers 1 for no list, 2 for bullets and 3 for numbers. Making a list adds half an
// inch of indent and removing it takes that back, while switching kinds must leave the indent
// alone.
TEST(CoreTextScrollViewFormatting, ListsAreMadeRemovedAndSwitched) {
    FormattingView v({u"item"});
    v.bind();
    v.select(1, 1);
    EXPECT_EQ(v.view->GetListType(), 1);
    v.view->bullet();
    EXPECT_EQ(v.view->GetListType(), 2);
    EXPECT_NEAR(v.leftIndent(0) * 72, 36, 1e-6);
    // With false the bullets turn into numbers instead of being removed, and the indent stays at
    // 36 points, not 72.
    v.view->numberingWithToggle(false);
    EXPECT_EQ(v.view->GetListType(), 3);
    EXPECT_NEAR(v.leftIndent(0) * 72, 36, 1e-6);
    // Either toggle removes any list, and takes the indent back.
    v.view->bullet();
    EXPECT_EQ(v.view->GetListType(), 1);
    EXPECT_NEAR(v.leftIndent(0), 0, 1e-6);
    v.view->numbering();
    EXPECT_EQ(v.view->GetListType(), 3);
    v.view->clearBulleting();
    EXPECT_EQ(v.view->GetListType(), 1);
    EXPECT_EQ(v.leftIndent(0), 0);
}

TEST(CoreTextScrollViewFormatting, ParagraphQueriesAnswerTheirDefaultsAndStoredValues) {
    FormattingView v({u"plain", u"exact"});
    Ref<ParagraphStyle1> exact = make<ParagraphStyle1>();
    // Spacing given as a point size has no multiplier, which is what the query on this paragraph
    // has to cope with.
    exact->GetOrCreateLineSpacing()->SetLineSpacingPointSize_(14);
    v.d.document->SetParagraphStyleEx(v.d.at(7).get(), v.d.at(7).get(), exact.get());
    v.bind();
    v.select(1, 1);
    EXPECT_EQ(v.view->textAlignmentFromInsertionPoint(), 0);
    EXPECT_EQ(v.view->lineSpacingMultiplierFromInsertionPoint(), 1.0f);
    EXPECT_EQ(v.view->paragraphTopMarginFromInsertionPoint(), 0.0f);
    EXPECT_EQ(v.view->GetListType(), 1);
    // The caret is in ordinary text, with no table overlay, and the query then answers -1.
    EXPECT_EQ(v.view->verticalAlignment(), -1);
    v.select(7, 7);
    // The exact 14 points do not leak into the answer: the multiplier reads as the default of 1.
    EXPECT_EQ(v.view->lineSpacingMultiplierFromInsertionPoint(), 1.0f);
    v.view->setParagraphTopMargin(6);
    // The command takes points and the model keeps inches, so 6 is stored as 6/72; the query below
    // turns it back into points.
    EXPECT_NEAR(v.paragraph(7)->GetMarginInfo()->GetTopMargin(), 6.0 / 72, 1e-6);
    EXPECT_FLOAT_EQ(v.view->paragraphTopMarginFromInsertionPoint(), 6.0f);
    v.view->setLineSpacingMultiplier(1.5f);
    // A multiplier set over the exact point size takes its place, or the query would still answer
    // 1.
    EXPECT_FLOAT_EQ(v.view->lineSpacingMultiplierFromInsertionPoint(), 1.5f);
}

// The selection runs from the first section into the second, whose text holds offset 20, yet only
// the section where it starts gets the columns.
TEST(CoreTextScrollViewFormatting, ColumnsChangeOnlyTheSectionOfTheSelectionStart) {
    FormattingView v({u"first section", u"second section"}, 2);
    v.bind();
    v.select(2, 20);
    v.view->setColumnCountAtInsertionPoint(2);
    EXPECT_EQ(v.d.document->GetSectionAtOffset(2)->GetColumnCount(), 2u);
    EXPECT_EQ(v.d.document->GetSectionAtOffset(20)->GetColumnCount(), 1u);
}

// The table of the formatting fixture (3 x 3, "A1" ... "C3") under the overlay.
struct OverlayView {
    HeadlessHost host;
    Ref<Document1> document;
    Ref<CoreTextScrollView> view;
    testing::ScriptedDocViewOwner owner;
    Ref<TableSelectionOverlayView> overlay;
    // Unlike FormattingView, this opens a saved document, finds the laid-out frame of its table
    // and places the overlay on it. The frame comes from the page layout, so the view has to be
    // bound to the document first.
    OverlayView() {
        const Ref<String> path = String::fromUTF8(testing::FixturePath("docview/formatting/formatting.docx"));
        document = DOCXReaderWriter::DocumentFromDOCXFile(path.get(), nullptr, nullptr);
        view = make<CoreTextScrollView>(Rect{{0, 0}, HeadlessHost::kTabletSize});
        testing::BindDocViewToDocument(view.get(), document.get(), host, owner);
        Ref<DocumentPosition> at = document->newOffsetPosition(find(u"A1"));
        CoreTextPageInfo* page = view->documentInfo()->GetPageContainingDocumentPosition(at.get(), false);
        overlay = make<TableSelectionOverlayView>(Rect{});
        overlay->setTable(page->GetTableFrameFromDocumentPosition(at.get(), true));
        // The view is both the overlay's delegate and its superview. While the overlay sits in it,
        // formatting commands go to the overlay's region and not to the text selection; taking the
        // overlay out ends that.
        overlay->setDelegate(view.get());
        view->addSubview(overlay);
    }
    // Copies the text one unit per offset, so an index in the string is an offset in the document.
    // It gives the first match, and the text asked for must be there: a miss comes back as
    // 0xFFFFFFFF, which is no offset.
    uint32_t find(const std::u16string& what) const {
        std::u16string all;
        for (uint32_t i = 0; i < document->GetGlyphLength(); ++i) all.push_back(document->GetCharacterAtOffset(i));
        return uint32_t(all.find(what));
    }
    // Judges a cell by its first character, one position past the start because a position reads
    // the character before it.
    bool bold(const std::u16string& cell) const {
        bool on = false;
        if (CharacterStyle* s = document->newOffsetPosition(find(cell) + 1)->GetCharacterStyle()) s->GetBold(&on);
        return on;
    }
    // The overlay holds the laid-out frame; the model's table, with its rows and cells, is one
    // step further in.
    Table1* table() const { return overlay->table()->table(); }
};

TEST(CoreTextScrollViewFormatting, OverlayCommandsActOnTheSelectedRowColumnOrCell) {
    struct Case {
        const char* what;
        // Row, then column, both counted from 0, with the last two flags choosing a whole row or a
        // whole column. Row 1 with the row flag is A2 to C2; {2, 1} with neither flag is the
        // single cell B3.
        _table_region region;
        std::vector<std::u16string> boldCells;
    } cases[] = {
        {"a row", {1, 0, 0, 0, true, false}, {u"A2", u"B2", u"C2"}},
        {"a column", {0, 2, 0, 0, false, true}, {u"C1", u"C2", u"C3"}},
        {"a cell", {2, 1, 0, 0, false, false}, {u"B3"}},
    };
    const std::vector<std::u16string> all = {u"A1", u"B1", u"C1", u"A2", u"B2", u"C2", u"A3", u"B3", u"C3"};
    for (const Case& c : cases) {
        OverlayView o;
        // The fixture's table might not have been found on the page, and everything below goes
        // through it.
        ASSERT_TRUE(o.overlay->table()) << c.what;
        o.overlay->setSelectedRegion(c.region);
        EXPECT_EQ(o.view->boldFromInsertionPoint(), 0) << c.what;
        o.view->performBold();
        for (const std::u16string& cell : all) {
            // All nine cells are checked, not just the chosen ones, so bold spilling into a
            // neighbour fails as well.
            const bool wanted = std::find(c.boldCells.begin(), c.boldCells.end(), cell) != c.boldCells.end();
            EXPECT_EQ(o.bold(cell), wanted) << c.what << " " << std::string(cell.begin(), cell.end());
        }
        // The query follows the overlay's region too, and that is why the second toggle below
        // turns bold off.
        EXPECT_EQ(o.view->boldFromInsertionPoint(), 1) << c.what;
        o.view->performBold();
        for (const std::u16string& cell : c.boldCells) EXPECT_FALSE(o.bold(cell)) << c.what;
    }
}

// With a cell selected in the overlay, the text background command fills the cell. The text inside
// must not gain a highlight as well.
TEST(CoreTextScrollViewFormatting, OverlayBackgroundShadesCellsAndLeavesTheHighlight) {
    OverlayView o;
    o.overlay->setSelectedRegion({0, 0, 0, 0, false, false});
    o.view->setTextBackgroundColor(0x336699FFu);
    TableCell1* cell = cast<TableCell1>(o.table()->GetRow(0)->GetObject(0));
    ASSERT_TRUE(cell);
    uint32_t highlight = 0;
    CharacterStyle* style = o.document->newOffsetPosition(o.find(u"A1") + 1)->GetCharacterStyle();
    // Having no style at all is as good as a style without a highlight, so either one passes.
    EXPECT_FALSE(style && style->GetHighlightColor(&highlight));
    // The query answers 255 here, not the fill just given to the cell.
    EXPECT_EQ(o.view->backgroundColorFromInsertionPoint(), 255u);
    TableCell1* other = cast<TableCell1>(o.table()->GetRow(0)->GetObject(1));
    // Comparing with the unselected neighbour shows that the fill reached this cell alone, without
    // relying on how the model encodes the colour.
    EXPECT_NE(cell->GetBackgroundColor_(), other->GetBackgroundColor_());
}

TEST(CoreTextScrollViewFormatting, HeaderCountsAreHeldToTheTableAndNothingWithoutTheOverlay) {
    OverlayView o;
    o.view->SetHeaderRowCount(2);
    EXPECT_EQ(o.view->GetHeaderRowCount(), 2u);
    o.view->SetHeaderRowCount(10);
    // The table has three rows, so 10 is cut to 3.
    EXPECT_EQ(o.view->GetHeaderRowCount(), 3u);
    o.view->SetHeaderColumnCount(7);
    EXPECT_EQ(o.view->GetHeaderColumnCount(), 3u);
    Ref<TableProperties> chosen = make<TableProperties>();
    chosen->numberOfHeaderRows = 1;
    chosen->numberOfFooterRows = 40;
    // Each count is held by itself: 40 footer rows become 3 even though a header row is set as
    // well, and a negative count becomes 0.
    chosen->numberOfHeaderColumns = -3;
    o.view->tableWasSelected(chosen.get());
    EXPECT_EQ(o.view->GetHeaderRowCount(), 1u);
    EXPECT_EQ(o.view->GetFooterRowCount(), 3u);
    EXPECT_EQ(o.view->GetHeaderColumnCount(), 0u);
    // From here the view has no table to act on: the getters answer 0, although a header row was
    // set above, and the setters pass without effect.
    o.overlay->removeFromSuperview();
    EXPECT_EQ(o.view->GetHeaderRowCount(), 0u);
    o.view->SetFooterRowCount(2);
    o.view->tableWasSelected(chosen.get());
    EXPECT_EQ(o.view->GetFooterRowCount(), 0u);
}

}  // namespace
}  // namespace tsr
