#include <gtest/gtest.h>

#include "engine/richtext/model/CharacterStyle.h"
#include "tests/support/richtext/TreeDump.h"

namespace tsr {
namespace {

namespace rt = tsr::testing::richtext;

TextRun* readRun(Paragraph1* paragraph, std::u16string_view text, bool bold) {
    TextRun* run = paragraph->NewTextRun(0xFFFFFFFFu);
    for (char16_t c : text) run->AppendChar(c);
    if (bold) {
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
             readRun(paragraph, u"\x93there\x94", true);
             s.name("p1", paragraph);
             s.content()->ClearCache();
         },
         "DocumentContent g0+10 d0+10\n"
         "  Section1 g0+10 d0+10\n"
         "    Paragraph1 g0+10 d0+10 mark\n"
         "      TextRun g0+2 d0+2 \"Hi\"\n"
         "      TextRun g2+7 d2+7 \"\\\"there\\\"\" style=0001\n"},
        {"deleted text kept as a hidden run and a deleted picture character",
         [](rt::Scenario& s) {
             auto hidden = make<HiddenTextRun>();
             hidden->SetText(String::literal(u"old").get());
             s.node<Paragraph1>("p1")->AddObject_(hidden.get(), 1);
             auto picture = make<DeletedContent>();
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
         "      TextRun g2+7 d5+7 \"\\\"there\\\"\" style=0001\n"
         "      DeletedContent g9+0 d12+1 deleted\n"},
        {"a table of two cells and a second section",
         [](rt::Scenario& s) {
             Section1* first = s.content()->GetFirstObject() ? cast<Section1>(s.content()->GetFirstObject()) : nullptr;
             Table1* table = first->NewTable(0xFFFFFFFFu);
             TableRow1* row = table->NewRow(0xFFFFFFFFu);
             readRun(cast<Paragraph1>(row->NewCell(0xFFFFFFFFu)->GetObject(0)), u"a", false);
             row->NewCell(0xFFFFFFFFu);
             first->NewParagraph(0xFFFFFFFFu);
             Section1* second = s.content()->NewSection(0xFFFFFFFFu);
             readRun(second->NewParagraph(0), u"z", false);
             s.content()->ClearCache();
         },
         "DocumentContent g0+18 d0+22\n"
         "  Section1 g0+16 d0+20\n"
         "    Paragraph1 g0+10 d0+14 mark\n"
         "      TextRun g0+2 d0+2 \"Hi\"\n"
         "      HiddenTextRun g2+0 d2+3 deleted \"old\"\n"
         "      TextRun g2+7 d5+7 \"\\\"there\\\"\" style=0001\n"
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
         "      TextRun g16+1 d20+1 \"z\"\n"},
        {"the paragraph mark taken away is reported",
         [](rt::Scenario& s) { s.node<Paragraph1>("p1")->SetHasEndMarker(false); },
         "DocumentContent g0+17 d0+21\n"
         "  Section1 g0+15 d0+19\n"
         "    Paragraph1 g0+9 d0+13\n"
         "      TextRun g0+2 d0+2 \"Hi\"\n"
         "      HiddenTextRun g2+0 d2+3 deleted \"old\"\n"
         "      TextRun g2+7 d5+7 \"\\\"there\\\"\" style=0001\n"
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

// The checker finds what it is there to find.
TEST(Scenario, TheInvariantCheckerReportsBrokenTrees) {
    auto document = make<Document1>();
    DocumentContent* content = document->GetDocumentContent();
    Section1* section = content->NewSection(0);
    EXPECT_EQ(rt::checkTreeInvariants(content).size(), 1u);  // a section without its paragraph
    Paragraph1* paragraph = section->NewParagraph(0);
    TextRun* run = readRun(paragraph, u"ab", false);
    EXPECT_TRUE(rt::checkTreeInvariants(content).empty());

    run->m_ulParentObjectNumber = 0;
    EXPECT_EQ(rt::checkTreeInvariants(content).size(), 1u);
    run->SetParent(paragraph);

    content->GetGlyphLength();
    run->GetText()->append(u"c");  // changed without a report: the cached lengths are stale
    const auto problems = rt::checkTreeInvariants(content);
    EXPECT_EQ(problems.size(), 4u);  // the run, its paragraph, the section and the root
    EXPECT_TRUE(paragraph->m_bGlyphLengthLoaded);  // the check put the stale caches back
    EXPECT_EQ(paragraph->m_ulGlyphLength, 3u);
}

}  // namespace
}  // namespace tsr
