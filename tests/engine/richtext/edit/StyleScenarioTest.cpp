// Formatting edits in the scenario table, with a recording DOC document attached: after every
// step, and every undo and redo of the steps, the document's DOC text equals what the model shows.
#include <gtest/gtest.h>

#include "engine/formats/doc/DOC_STD.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/NamedStyle.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/TabInfo.h"
#include "tests/support/richtext/TreeBuilders.h"
#include "tests/support/richtext/TreeDump.h"

namespace tsr {
namespace {

namespace rt = tsr::testing::richtext;

// Takes glyph offsets with the end exclusive. The temporary positions live until the call returns,
// so callers need not hold them.
void setTextStyleInScenario(rt::Scenario& s, uint32_t from, uint32_t to, const Ref<CharacterStyle>& style) {
    s.document->SetTextStyle(s.content()->newOffsetPosition(from).get(), s.content()->newOffsetPosition(to).get(),
                             style.get());
}

// Each step gives a name, an edit and the tree dump it must leave. Only the first also gives the
// DOC text, as formatting changes no characters and "hello" and "world" with their marks stay
// twelve throughout.
TEST(StyleScenario, FormattingAndNamedStylesAreUndoneAndRedoneWithTheDOCFileFollowing) {
    // Declared before the scenario because the heading keeps its address, and the steps, undos and
    // redos may all reach it.
    DOC_STD headingDefinition;
    headingDefinition.stdf->stdfBase->sti = 1;
    // Filled by the first step and used by the last, so both capture it by reference. It cannot be
    // made here, because it needs the scenario's document.
    Ref<NamedStyle> heading;
    rt::runScenario({
        // Undoing a character style gives the runs their styles back but leaves them cut where the
        // edit cut them: the runs are read already cut at the ends of the formatting steps, so
        // that undoing them gives exactly the trees before them.
        {"two paragraphs read from DOC",
         [&](rt::Scenario& s) {
             Section1* section = s.content()->NewSection(0);
             Paragraph1* first = section->NewParagraph(0);
             // The boundaries at 1, 2 and 4, and the one at 9 in the next paragraph, are the ends
             // of the bold range 2 to 9 and the italic range 1 to 4. Changing a range below means
             // changing these cuts too.
             for (const char16_t* text : {u"h", u"e", u"ll", u"o"}) rt::appendTextRun(first, text);
             Paragraph1* second = section->NewParagraph(0xFFFFFFFFu);
             for (const char16_t* text : {u"wor", u"ld"}) rt::appendTextRun(second, text);
             s.content()->ClearCache();
             // Attached once the tree is complete, so building it is not an edit for the DOC file
             // to follow.
             s.attachRecordingDOCDocument();
             heading = make<NamedStyle>(s.document.get());
             heading->m_psName = String::literal(u"Heading");
             heading->m_pSTD = &headingDefinition;
             // Size is the only character property set, so the last step can show it being added
             // to bold text without clearing the bold.
             heading->m_pCharacterStyle->SetFontSize_(16.0, 1.0);
             s.content()->m_namedStyles->addObject(heading);
         },
         "DocumentContent g0+12 d0+12\n"
         "  Section1 g0+12 d0+12\n"
         "    Paragraph1 g0+6 d0+6 mark\n"
         "      TextRun g0+1 d0+1 \"h\"\n"
         "      TextRun g1+1 d1+1 \"e\"\n"
         "      TextRun g2+2 d2+2 \"ll\"\n"
         "      TextRun g4+1 d4+1 \"o\"\n"
         "    Paragraph1 g6+6 d6+6 mark\n"
         "      TextRun g6+3 d6+3 \"wor\"\n"
         "      TextRun g9+2 d9+2 \"ld\"\n",
         "hello\\rworld\\r"},
        {"bold over the paragraph mark",
         [](rt::Scenario& s) {
             auto bold = make<CharacterStyle>();
             bold->SetBold_(true);
             // Covers "ll", "o", the mark at 5 and "wor". The mark is no run and shows no style in
             // the dump, but the range goes on past it into the second paragraph.
             setTextStyleInScenario(s, 2, 9, bold);
         },
         "DocumentContent g0+12 d0+12\n"
         "  Section1 g0+12 d0+12\n"
         "    Paragraph1 g0+6 d0+6 mark\n"
         "      TextRun g0+1 d0+1 \"h\"\n"
         "      TextRun g1+1 d1+1 \"e\"\n"
         "      TextRun g2+2 d2+2 \"ll\" style=0001 [bold]\n"
         "      TextRun g4+1 d4+1 \"o\" style=0001 [bold]\n"
         "    Paragraph1 g6+6 d6+6 mark\n"
         "      TextRun g6+3 d6+3 \"wor\" style=0001 [bold]\n"
         "      TextRun g9+2 d9+2 \"ld\"\n"},
        {"italic over part of the bold text",
         [](rt::Scenario& s) {
             auto italic = make<CharacterStyle>();
             italic->SetItalic_(true);
             // Only italic is set in the style passed in, so "ll" keeps its bold and shows 0003,
             // the flags 0001 and 0002 together, while "e" shows 0002 alone.
             setTextStyleInScenario(s, 1, 4, italic);
         },
         "DocumentContent g0+12 d0+12\n"
         "  Section1 g0+12 d0+12\n"
         "    Paragraph1 g0+6 d0+6 mark\n"
         "      TextRun g0+1 d0+1 \"h\"\n"
         "      TextRun g1+1 d1+1 \"e\" style=0002 [italic]\n"
         "      TextRun g2+2 d2+2 \"ll\" style=0003 [bold italic]\n"
         "      TextRun g4+1 d4+1 \"o\" style=0001 [bold]\n"
         "    Paragraph1 g6+6 d6+6 mark\n"
         "      TextRun g6+3 d6+3 \"wor\" style=0001 [bold]\n"
         "      TextRun g9+2 d9+2 \"ld\"\n"},
        {"both paragraphs centred with a tab stop",
         [](rt::Scenario& s) {
             auto partial = make<ParagraphStyle1>();
             partial->SetAlignment_(ParagraphStyle1::kAlignCenter);
             // The dump prints the alignment but not the tab stop, so for this step the expected
             // tree pins only the centring.
             partial->GetOrCreateTabInfo()->AddTabStop_(1.0, TabStop1::kRight, TabStop1::kNoLeader);
             // Glyph 3 is in the first paragraph and 8 in the second. Touching a part of each is
             // enough for both to be centred whole.
             s.document->SetParagraphStyleEx(s.content()->newOffsetPosition(3).get(),
                                             s.content()->newOffsetPosition(8).get(), partial.get());
         },
         "DocumentContent g0+12 d0+12\n"
         "  Section1 g0+12 d0+12\n"
         "    Paragraph1 g0+6 d0+6 mark own-style [center]\n"
         "      TextRun g0+1 d0+1 \"h\"\n"
         "      TextRun g1+1 d1+1 \"e\" style=0002 [italic]\n"
         "      TextRun g2+2 d2+2 \"ll\" style=0003 [bold italic]\n"
         "      TextRun g4+1 d4+1 \"o\" style=0001 [bold]\n"
         "    Paragraph1 g6+6 d6+6 mark own-style [center]\n"
         "      TextRun g6+3 d6+3 \"wor\" style=0001 [bold]\n"
         "      TextRun g9+2 d9+2 \"ld\"\n"},
        {"the second paragraph a heading",
         [&](rt::Scenario& s) {
             // A caret in the second paragraph styles all of it: "wor" becomes bold at 16pt and
             // "ld" 16pt, and the paragraph keeps its own centring.
             s.document->SetNamedStyle(s.content()->newOffsetPosition(7).get(), s.content()->newOffsetPosition(7).get(),
                                       heading.get());
             // Earlier steps have filled the log, so only its last line is checked: offset 6, six
             // characters with the mark, and the index from the definition.
             EXPECT_EQ(s.recordingDoc->log().lines().back(), "SetParagraphSTI(6, 6, 1)");
         },
         "DocumentContent g0+12 d0+12\n"
         "  Section1 g0+12 d0+12\n"
         "    Paragraph1 g0+6 d0+6 mark own-style [center]\n"
         "      TextRun g0+1 d0+1 \"h\"\n"
         "      TextRun g1+1 d1+1 \"e\" style=0002 [italic]\n"
         "      TextRun g2+2 d2+2 \"ll\" style=0003 [bold italic]\n"
         "      TextRun g4+1 d4+1 \"o\" style=0001 [bold]\n"
         "    Paragraph1 g6+6 d6+6 mark own-style [center]\n"
         "      TextRun g6+3 d6+3 \"wor\" style=0001 [bold 16pt]\n"
         "      TextRun g9+2 d9+2 \"ld\" style=0000 [16pt]\n"},
    });
}

}  // namespace
}  // namespace tsr
