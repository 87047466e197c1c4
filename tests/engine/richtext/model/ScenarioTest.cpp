/*
 * Builds small document trees step by step and compares a text dump after each step with the
 * expected one. The steps of a scenario share one tree, so each dump includes the effect of the
 * steps before it, and nodes registered with name() are found again with node(). In a dump, g
 * gives the start and length in glyphs and d the same in the DOC file's characters, where hidden
 * and deleted content counts too. The last test needs no scenario: it breaks a tree on purpose and
 * counts what the invariant checker reports.
 */
#include <gtest/gtest.h>

#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/undo/DocUndoAction.h"
#include "tests/support/richtext/TreeDump.h"

namespace tsr {
namespace {

namespace rt = tsr::testing::richtext;

// Appends a run at the end of the paragraph, since the index 0xFFFFFFFF means behind the last
// child. The run belongs to the tree; the returned pointer is for further set-up.
TextRun* readRun(Paragraph1* paragraph, std::u16string_view text, bool bold) {
    TextRun* run = paragraph->NewTextRun(0xFFFFFFFFu);
    // Characters go in one at a time because AppendChar also translates them: U+0093 and U+0094
    // around "there" appear in the dump as plain double quotes.
    for (char16_t c : text) run->AppendChar(c);
    if (bold) {
        // Runs that are not bold get no style object at all, which lets the document's defaults
        // show through in the later scenario.
        auto style = make<CharacterStyle>();
        style->SetBold_(true);
        run->SetStyle(style.get());
    }
    return run;
}

// Trees built the way the readers build them: factories, AddObject_, the storing setters, and a
// cache clear when the reading is done (readers report no length changes).
TEST(Scenario, TreesBuiltTheReadersWay) {
    rt::runScenario({
        {"a section with one paragraph of two runs",
         [](rt::Scenario& s) {
             Section1* section = s.content()->NewSection(0);
             Paragraph1* paragraph = section->NewParagraph(0);
             readRun(paragraph, u"Hi", false);
             // Seven glyphs with the two quotes, so the paragraph is 2 + 7 + 1 for its mark, 10 in
             // all.
             readRun(paragraph, u"\x93there\x94", true);
             s.name("p1", paragraph);
             s.content()->ClearCache();
         },
         "DocumentContent g0+10 d0+10\n"
         "  Section1 g0+10 d0+10\n"
         "    Paragraph1 g0+10 d0+10 mark\n"
         "      TextRun g0+2 d0+2 \"Hi\"\n"
         "      TextRun g2+7 d2+7 \"\\\"there\\\"\" style=0001 [bold]\n"},
        {"deleted text kept as a hidden run and a deleted picture character",
         [](rt::Scenario& s) {
             auto hidden = make<HiddenTextRun>();
             hidden->SetText(String::literal(u"old").get());
             // Index 1 puts the hidden run between the two visible ones. It takes no glyphs but
             // three DOC characters, so "there" stays at glyph 2 and moves to DOC position 5.
             s.node<Paragraph1>("p1")->AddObject_(hidden.get(), 1);
             auto picture = make<DeletedContent>();
             // The length is stored by hand, along with the flag that marks it as loaded. The dump
             // still shows d12+1 after the cache is cleared, and the DOC total becomes 10 + 3 + 1
             // = 14.
             picture->m_cpDOCLength = 1;
             picture->m_bDOCLengthLoaded = true;
             s.node<Paragraph1>("p1")->AddObject_(picture.get(), 0xFFFFFFFFu);
             s.content()->ClearCache();
         },
         "DocumentContent g0+10 d0+14\n"
         "  Section1 g0+10 d0+14\n"
         "    Paragraph1 g0+10 d0+14 mark\n"
         "      TextRun g0+2 d0+2 \"Hi\"\n"
         "      HiddenTextRun g2+0 d2+3 deleted \"old\"\n"
         "      TextRun g2+7 d5+7 \"\\\"there\\\"\" style=0001 [bold]\n"
         "      DeletedContent g9+0 d12+1 deleted\n"},
        {"a table of two cells and a second section",
         [](rt::Scenario& s) {
             Section1* first = s.content()->GetFirstObject() ? cast<Section1>(s.content()->GetFirstObject()) : nullptr;
             Table1* table = first->NewTable(0xFFFFFFFFu);
             TableRow1* row = table->NewRow(0xFFFFFFFFu);
             // A new cell already holds a paragraph, so the text goes into its object 0 and no
             // paragraph is created here.
             readRun(cast<Paragraph1>(row->NewCell(0xFFFFFFFFu)->GetObject(0)), u"a", false);
             // This cell keeps its empty paragraph, which is one glyph long for the mark. The row
             // is then 2 + 1 for its cells and 1 for its own end, 4 in all.
             row->NewCell(0xFFFFFFFFu);
             first->NewParagraph(0xFFFFFFFFu);
             // With another section behind it, the first one counts one glyph more than its
             // children: 10 + 4 + 1 + 1 = 16. In the first step, as the only section, it was
             // exactly as long as its paragraph.
             Section1* second = s.content()->NewSection(0xFFFFFFFFu);
             readRun(second->NewParagraph(0), u"z", false);
             // The new nodes were stored without reporting their lengths, so the cached ones have
             // to go before the dump reads them. The next step needs no such call: SetHasEndMarker
             // alone moves everything behind the mark back by one.
             s.content()->ClearCache();
         },
         "DocumentContent g0+18 d0+22\n"
         "  Section1 g0+16 d0+20\n"
         "    Paragraph1 g0+10 d0+14 mark\n"
         "      TextRun g0+2 d0+2 \"Hi\"\n"
         "      HiddenTextRun g2+0 d2+3 deleted \"old\"\n"
         "      TextRun g2+7 d5+7 \"\\\"there\\\"\" style=0001 [bold]\n"
         "      DeletedContent g9+0 d12+1 deleted\n"
         "    Table1 g10+4 d14+4\n"
         "      TableRow1 g10+4 d14+4\n"
         "        TableCell1 g10+2 d14+2\n"
         "          Paragraph1 g10+2 d14+2 mark\n"
         "            TextRun g10+1 d14+1 \"a\"\n"
         "        TableCell1 g12+1 d16+1\n"
         "          Paragraph1 g12+1 d16+1 mark\n"
         "    Paragraph1 g14+1 d18+1 mark\n"
         "  Section1 g16+2 d20+2\n"
         "    Paragraph1 g16+2 d20+2 mark\n"
         "      TextRun g16+1 d20+1 \"z\"\n",
         // A mark after the first paragraph (not its section's last), a cell mark U+0007 after each
         // cell and the row, the section mark U+000C, and a mark at the end of the main text; the
         // last paragraphs of the section and of the cells have theirs from what encloses them.
         // The table and section marks are the DOC file's own: the projection once wrote
         // paragraph marks there, which no file holds.
         "Hiold\\\"there\\\"\\ra\\u0007\\u0007\\u0007\\u000Cz\\r"},
        {"the paragraph mark taken away is reported",
         [](rt::Scenario& s) { s.node<Paragraph1>("p1")->SetHasEndMarker(false); },
         "DocumentContent g0+17 d0+21\n"
         "  Section1 g0+15 d0+19\n"
         "    Paragraph1 g0+9 d0+13\n"
         "      TextRun g0+2 d0+2 \"Hi\"\n"
         "      HiddenTextRun g2+0 d2+3 deleted \"old\"\n"
         "      TextRun g2+7 d5+7 \"\\\"there\\\"\" style=0001 [bold]\n"
         "      DeletedContent g9+0 d12+1 deleted\n"
         "    Table1 g9+4 d13+4\n"
         "      TableRow1 g9+4 d13+4\n"
         "        TableCell1 g9+2 d13+2\n"
         "          Paragraph1 g9+2 d13+2 mark\n"
         "            TextRun g9+1 d13+1 \"a\"\n"
         "        TableCell1 g11+1 d15+1\n"
         "          Paragraph1 g11+1 d15+1 mark\n"
         "    Paragraph1 g13+1 d17+1 mark\n"
         "  Section1 g15+2 d19+2\n"
         "    Paragraph1 g15+2 d19+2 mark\n"
         "      TextRun g15+1 d19+1 \"z\"\n"},
    });
}

// A numbered paragraph of level 0 without a number of its own.
void numberParagraphForScenario(Paragraph1* paragraph) {
    // Gives the paragraph a style of its own, shown as own-style in the dump. Neither a level nor
    // a number is stored, so both are resolved from the tree: level 0, and a number that depends
    // on the numbered paragraphs before it.
    ParagraphStyle1* style = paragraph->GetOrCreateParagraphStyle();
    style->SetList_(true);
    style->SetNumbered_(true);
}

// The paragraph-style edit of the document over a paragraph, as the setters of the paragraph
// formatting records hand a partial style to it.
void setParagraphStyleForScenario(rt::Scenario& s, Paragraph1* paragraph, ParagraphStyle1* partial) {
    Ref<DocumentPosition> start = paragraph->newStartPosition();
    // The last glyph of the paragraph, so the range does not reach into the next one: a paragraph
    // of 5 glyphs ends at offset 4, its mark. The paragraph must therefore hold at least one
    // glyph.
    Ref<DocumentPosition> end = paragraph->newOffsetPosition(paragraph->GetGlyphLength() - 1);
    // Only what the partial style sets is changed. Centring the first paragraph leaves its
    // first-line offset of 0.25 inherited from the defaults.
    s.content()->DoSetParagraphStyle(start.get(), end.get(), partial, false);
}

// Paragraphs of runs, hidden runs and marks, whose formatting resolves from their own styles, the
// document's defaults and each other (list numbers), through edits and their undo snapshots.
TEST(Scenario, ParagraphFormattingResolvesThroughTheTree) {
    rt::runScenario({
        {"three paragraphs, two of them numbered",
         [](rt::Scenario& s) {
             Section1* section = s.content()->NewSection(0);
             Paragraph1* first = section->NewParagraph(0);
             readRun(first, u"Hi", false);
             // Appended between the two visible runs, so the order of these calls is the order of
             // the text. The paragraph has 2 + 2 + 1 = 5 glyphs but 8 DOC characters.
             first->NewHiddenTextRun(0xFFFFFFFFu)->SetText(String::literal(u"old").get());
             readRun(first, u"yo", true);
             Paragraph1* second = section->NewParagraph(0xFFFFFFFFu);
             readRun(second, u"one", false);
             numberParagraphForScenario(second);
             Paragraph1* third = section->NewParagraph(0xFFFFFFFFu);
             readRun(third, u"two", false);
             // Second in the list only because it follows another numbered paragraph; the dump
             // shows #1 and #2 although no number was stored.
             numberParagraphForScenario(third);
             s.name("p1", first);
             s.name("p2", second);
             s.name("p3", third);
             s.content()->ClearCache();
         },
         "DocumentContent g0+13 d0+16\n"
         "  Section1 g0+13 d0+16\n"
         "    Paragraph1 g0+5 d0+8 mark\n"
         "      TextRun g0+2 d0+2 \"Hi\"\n"
         "      HiddenTextRun g2+0 d2+3 deleted \"old\"\n"
         "      TextRun g2+2 d5+2 \"yo\" style=0001 [bold]\n"
         "    Paragraph1 g5+4 d8+4 mark own-style [numbered:L0#1]\n"
         "      TextRun g5+3 d8+3 \"one\"\n"
         "    Paragraph1 g9+4 d12+4 mark own-style [numbered:L0#2]\n"
         "      TextRun g9+3 d12+3 \"two\"\n"},
        {"the document's defaults reach what sets nothing of its own",
         [](rt::Scenario& s) {
             // Reaches the runs without a character style, hidden text included. The bold run has
             // its own style and does not show the 14 points.
             s.content()->GetOrCreateDefaultCharacterStyle()->SetFontSize_(14.0, 1.0);
             // Unlike the font size, this also reaches paragraphs with a style of their own, as
             // long as that style does not set the offset: the numbered ones show first=0.25 too.
             s.content()->GetOrCreateDefaultParagraphStyle()->SetFirstLineOffset_(0.25);
         },
         "DocumentContent g0+13 d0+16\n"
         "  Section1 g0+13 d0+16\n"
         "    Paragraph1 g0+5 d0+8 mark [first=0.25]\n"
         "      TextRun g0+2 d0+2 \"Hi\" [14pt]\n"
         "      HiddenTextRun g2+0 d2+3 deleted \"old\" [14pt]\n"
         "      TextRun g2+2 d5+2 \"yo\" style=0001 [bold]\n"
         "    Paragraph1 g5+4 d8+4 mark own-style [first=0.25 numbered:L0#1]\n"
         "      TextRun g5+3 d8+3 \"one\" [14pt]\n"
         "    Paragraph1 g9+4 d12+4 mark own-style [first=0.25 numbered:L0#2]\n"
         "      TextRun g9+3 d12+3 \"two\" [14pt]\n"},
        {"the first paragraph centred and indented, and numbered with an explicit 7",
         [](rt::Scenario& s) {
             auto partial = make<ParagraphStyle1>();
             partial->SetAlignment_(ParagraphStyle1::kAlignCenter);
             partial->GetOrCreateMarginInfo()->SetLeftMargin_(0.5);
             partial->SetList_(true);
             partial->SetNumbered_(true);
             // An explicit number restarts the count for what follows: the next two paragraphs,
             // with no number stored, go from 1 and 2 to 8 and 9.
             partial->SetNumber_(7);
             setParagraphStyleForScenario(s, s.node<Paragraph1>("p1"), partial.get());
         },
         "DocumentContent g0+13 d0+16\n"
         "  Section1 g0+13 d0+16\n"
         "    Paragraph1 g0+5 d0+8 mark own-style [center left=0.5 first=0.25 numbered:L0#7]\n"
         "      TextRun g0+2 d0+2 \"Hi\" [14pt]\n"
         "      HiddenTextRun g2+0 d2+3 deleted \"old\" [14pt]\n"
         "      TextRun g2+2 d5+2 \"yo\" style=0001 [bold]\n"
         "    Paragraph1 g5+4 d8+4 mark own-style [first=0.25 numbered:L0#8]\n"
         "      TextRun g5+3 d8+3 \"one\" [14pt]\n"
         "    Paragraph1 g9+4 d12+4 mark own-style [first=0.25 numbered:L0#9]\n"
         "      TextRun g9+3 d12+3 \"two\" [14pt]\n"},
        // Restoring gives each paragraph's own style back as the snapshot held it: the first-line
        // offset the paragraphs inherited stays inherited (it once became an own 0 here).
        {"a snapshot, the second paragraph moved to level 1 and cut, then the snapshot restored",
         [](rt::Scenario& s) {
             auto list = MutableArray::create();
             Ref<DocumentPosition> start = s.content()->newStartPosition();
             // The full length, not length - 1, so the range ends behind the last mark and takes
             // in all three paragraphs.
             Ref<DocumentPosition> end = s.content()->newOffsetPosition(s.content()->GetGlyphLength());
             // Fills the list with the paragraphs' styles, and has to come before the edits below.
             // Text and runs are not part of the snapshot.
             s.content()->CopyParagraphStyles(start.get(), end.get(), list.get());
             auto deeper = make<ParagraphStyle1>();
             deeper->SetIndentLevel_(1);
             setParagraphStyleForScenario(s, s.node<Paragraph1>("p2"), deeper.get());
             auto* run = cast<TextRun>(s.node<Paragraph1>("p2")->GetObject(0));
             // Split leaves "o" in the run and returns "ne" as a run that is not yet in the
             // paragraph; the Ref holds it until the next line inserts it at index 1, right behind
             // its first half.
             Ref<TextRun> tail = run->Split(1);
             s.node<Paragraph1>("p2")->AddObject_(tail.get(), 1);
             // Counters that SetParagraphStyles advances through the pointers, so they start at 0
             // for a restore from the head of the list.
             uint32_t index = 0, offset = 0;
             // Puts level 0 back on the second paragraph, and with it number 8, but the cut
             // remains: the dump still shows "o" and "ne" as two runs. The cut changed no length,
             // so start and end still span the whole text.
             s.content()->SetParagraphStyles(start.get(), end.get(), list.get(), &index, &offset);
             // One list entry was used for each of the three paragraphs.
             EXPECT_EQ(index, 3u);
         },
         "DocumentContent g0+13 d0+16\n"
         "  Section1 g0+13 d0+16\n"
         "    Paragraph1 g0+5 d0+8 mark own-style [center left=0.5 first=0.25 numbered:L0#7]\n"
         "      TextRun g0+2 d0+2 \"Hi\" [14pt]\n"
         "      HiddenTextRun g2+0 d2+3 deleted \"old\" [14pt]\n"
         "      TextRun g2+2 d5+2 \"yo\" style=0001 [bold]\n"
         "    Paragraph1 g5+4 d8+4 mark own-style [first=0.25 numbered:L0#8]\n"
         "      TextRun g5+1 d8+1 \"o\" [14pt]\n"
         "      TextRun g6+2 d9+2 \"ne\" [14pt]\n"
         "    Paragraph1 g9+4 d12+4 mark own-style [first=0.25 numbered:L0#9]\n"
         "      TextRun g9+3 d12+3 \"two\" [14pt]\n"},
        {"the last paragraph loses its mark", [](rt::Scenario& s) { s.node<Paragraph1>("p3")->SetHasEndMarker(false); },
         "DocumentContent g0+12 d0+15\n"
         "  Section1 g0+12 d0+15\n"
         "    Paragraph1 g0+5 d0+8 mark own-style [center left=0.5 first=0.25 numbered:L0#7]\n"
         "      TextRun g0+2 d0+2 \"Hi\" [14pt]\n"
         "      HiddenTextRun g2+0 d2+3 deleted \"old\" [14pt]\n"
         "      TextRun g2+2 d5+2 \"yo\" style=0001 [bold]\n"
         "    Paragraph1 g5+4 d8+4 mark own-style [first=0.25 numbered:L0#8]\n"
         "      TextRun g5+1 d8+1 \"o\" [14pt]\n"
         "      TextRun g6+2 d9+2 \"ne\" [14pt]\n"
         "    Paragraph1 g9+3 d12+3 own-style [first=0.25 numbered:L0#9]\n"
         "      TextRun g9+3 d12+3 \"two\" [14pt]\n"},
    });
}

// Edits through the document's entry points after a tree was read: the runner undoes them back to
// the tree as read and redoes them, each state dumping as the step that made it.
TEST(Scenario, RecordedEditsAreUndoneAndRedoneStepByStep) {
    // Makes a new partial style on every call. The temporary Ref in centred().get() lives until
    // the end of the full expression, so the pointer holds for the whole call it is passed to.
    const auto centred = [] {
        auto partial = make<ParagraphStyle1>();
        partial->SetAlignment_(ParagraphStyle1::kAlignCenter);
        return partial;
    };
    rt::runScenario({
        {"two paragraphs as read",
         [](rt::Scenario& s) {
             Section1* section = s.content()->NewSection(0);
             Paragraph1* first = section->NewParagraph(0);
             readRun(first, u"ab", false);
             Paragraph1* second = section->NewParagraph(0xFFFFFFFFu);
             readRun(second, u"cd", true);
             s.name("p1", first);
             s.name("p2", second);
             s.content()->ClearCache();
         },
         "DocumentContent g0+6 d0+6\n"
         "  Section1 g0+6 d0+6\n"
         "    Paragraph1 g0+3 d0+3 mark\n"
         "      TextRun g0+2 d0+2 \"ab\"\n"
         "    Paragraph1 g3+3 d3+3 mark\n"
         "      TextRun g3+2 d3+2 \"cd\" style=0001 [bold]\n"},
        {"the first paragraph centred",
         [&](rt::Scenario& s) {
             Paragraph1* paragraph = s.node<Paragraph1>("p1");
             Ref<DocumentPosition> start = paragraph->newStartPosition();
             // Offset 1 lies inside "ab", short of the mark, yet the whole paragraph is centred: a
             // paragraph style applies to each paragraph the range touches.
             Ref<DocumentPosition> end = paragraph->newOffsetPosition(1);
             // Goes through the document, not its content as in the scenario above, so that the
             // edit is recorded for undo.
             s.document->SetParagraphStyleEx(start.get(), end.get(), centred().get());
         },
         "DocumentContent g0+6 d0+6\n"
         "  Section1 g0+6 d0+6\n"
         "    Paragraph1 g0+3 d0+3 mark own-style [center]\n"
         "      TextRun g0+2 d0+2 \"ab\"\n"
         "    Paragraph1 g3+3 d3+3 mark\n"
         "      TextRun g3+2 d3+2 \"cd\" style=0001 [bold]\n"},
        {"the second paragraph right-to-left", [](rt::Scenario& s) { s.node<Paragraph1>("p2")->SetRTL(true); },
         "DocumentContent g0+6 d0+6\n"
         "  Section1 g0+6 d0+6\n"
         "    Paragraph1 g0+3 d0+3 mark own-style [center]\n"
         "      TextRun g0+2 d0+2 \"ab\"\n"
         "    Paragraph1 g3+3 d3+3 mark rtl=1\n"
         "      TextRun g3+2 d3+2 rtl=1 \"cd\" style=0001 [bold]\n"},
        {"one undo step of two edits: the whole text centred, the first paragraph left-to-right",
         [&](rt::Scenario& s) {
             // Must be declared before the edits: the group stays open until the end of this
             // scope, which makes both edits one undo step.
             UndoGroupScope group(s.document.get(), u"Format");
             Ref<DocumentPosition> start = s.content()->newStartPosition();
             Ref<DocumentPosition> end = s.content()->newOffsetPosition(s.content()->GetGlyphLength() - 1);
             // The first paragraph is already centred, so only the second one changes visibly.
             // Undoing the step must leave the first centred while the second loses its style.
             s.document->SetParagraphStyleEx(start.get(), end.get(), centred().get());
             // Turns an inherited setting into an explicit 0 on the paragraph and its run. Undo
             // has to return both to inheriting, which the dump shows by leaving rtl out.
             s.node<Paragraph1>("p1")->SetRTL(false);
         },
         "DocumentContent g0+6 d0+6\n"
         "  Section1 g0+6 d0+6\n"
         "    Paragraph1 g0+3 d0+3 mark rtl=0 own-style [center]\n"
         "      TextRun g0+2 d0+2 rtl=0 \"ab\"\n"
         "    Paragraph1 g3+3 d3+3 mark rtl=1 own-style [center]\n"
         "      TextRun g3+2 d3+2 rtl=1 \"cd\" style=0001 [bold]\n"},
    });
}

// The checker finds what it is there to find.
TEST(Scenario, TheInvariantCheckerReportsBrokenTrees) {
    auto document = make<Document1>();
    DocumentContent* content = document->GetDocumentContent();
    Section1* section = content->NewSection(0);
    EXPECT_EQ(rt::checkTreeInvariants(content).size(), 1u);  // a section without its paragraph
    Paragraph1* paragraph = section->NewParagraph(0);
    TextRun* run = readRun(paragraph, u"ab", false);
    // The baseline: with its paragraph in place the tree has no problems, so those counted below
    // come from the damage done there.
    EXPECT_TRUE(rt::checkTreeInvariants(content).empty());

    // Breaks only the link from the run up to its parent; the paragraph still lists the run as its
    // child.
    run->m_ulParentObjectNumber = 0;
    EXPECT_EQ(rt::checkTreeInvariants(content).size(), 1u);
    // Repairs the link, so that it does not add to the count of the next check.
    run->SetParent(paragraph);

    // Loads the cached lengths of the whole tree first. Without loaded caches the change below
    // would leave nothing stale to find.
    content->GetGlyphLength();
    run->GetText()->append(u"c");  // changed without a report: the cached lengths are stale
    const auto problems = rt::checkTreeInvariants(content);
    EXPECT_EQ(problems.size(), 4u);  // the run, its paragraph, the section and the root
    EXPECT_TRUE(paragraph->m_bGlyphLengthLoaded);  // the check put the stale caches back
    // Still the stale length, "ab" and the mark; a fresh count with the "c" would give 4. The
    // checker measures anew to compare but leaves the tree as it found it.
    EXPECT_EQ(paragraph->m_ulGlyphLength, 3u);
}

}  // namespace
}  // namespace tsr
