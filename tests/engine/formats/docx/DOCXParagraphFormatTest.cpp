// A paragraph's formatting through its own properties and its style, and its list membership:
// the list state read through "w:numPr" and styles, item numbers, joining a neighbour's list or
// starting a new one, and leaving a list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXNumbering.h"
#include "engine/formats/docx/DOCXParagraphProperties.h"
#include "engine/formats/docx/DOCXStructuredDocumentTag.h"
#include "engine/formats/docx/DOCXStyles.h"
#include "engine/formats/docx/DOCXTable.h"
#include "tests/engine/formats/docx/DOCXFragments.h"

namespace tsr {
namespace {

using testing::ParseDOCXFragment;
using testing::Utf8Of;
using testing::WrittenChildren;

// A package document with a body, and with a styles and a numbering part when they are given.
struct ListPackage {
    // Wraps each string in its root tag, so tests pass only the children of w:body, w:numbering
    // and w:styles. A numbering or styles argument that is empty leaves that part unset on the
    // package, which is how a document without styles or lists is made.
    ListPackage(const std::string& body, const std::string& numbering, const std::string& styles = "")
        : package(make<DOCXDocument>()), bodyTree(ParseDOCXFragment("<w:body>" + body + "</w:body>")) {
        package->m_pDOCXMainDocument = make<DOCXMainDocument>();
        // The main document gets a plain pointer back to its package, so that a paragraph reached
        // from the body can find the numbering and styles parts. The package has to outlive every
        // use of it.
        main()->m_pDOCXDocument = package.get();
        main()->m_pXMLContainerTag = bodyTree->GetRootTag();
        if (!numbering.empty())
            package->m_pNumbering =
                package->NumberingFromXML(ParseDOCXFragment("<w:numbering>" + numbering + "</w:numbering>"));
        if (!styles.empty())
            package->m_pStyles = package->StylesFromXML(ParseDOCXFragment("<w:styles>" + styles + "</w:styles>"));
    }
    DOCXMainDocument* main() const { return package->m_pDOCXMainDocument.get(); }
    // The index counts all top-level objects of the body, tables and content controls included, so
    // it must name a position that holds a paragraph.
    DOCXParagraph* paragraph(uint32_t index) const { return cast<DOCXParagraph>(main()->GetDocumentObject(index)); }
    // Gives the markup inside w:p without the w:p tag itself, so a paragraph with no children yet
    // shows exactly what a setter added.
    std::string written(uint32_t index) const { return WrittenChildren(paragraph(index)->m_pXMLContainerTag); }
    // Only for packages built with a numbering string: the numbering part is dereferenced without
    // a check.
    XMLTag* numberingRoot() const { return package->m_pNumbering->m_pXMLDocument->GetRootTag(); }

    Ref<DOCXDocument> package;
    Ref<XMLDocument> bodyTree;
};

// The id and level are text rather than numbers, so a test can also write values that are out of
// range, such as level "-1". Item("5", "1") has a w:numPr with ilvl 1 and numId 5, followed by one
// run with the text x; a style, when given, goes before the w:numPr.
std::string Item(const char* numId, const char* level, const char* text = "x", const char* style = nullptr) {
    std::string properties = "<w:pPr>";
    if (style) properties += std::string("<w:pStyle w:val=\"") + style + "\"/>";
    properties +=
        std::string("<w:numPr><w:ilvl w:val=\"") + level + "\"/><w:numId w:val=\"" + numId + "\"/></w:numPr></w:pPr>";
    return "<w:p>" + properties + "<w:r><w:t>" + text + "</w:t></w:r></w:p>";
}

// Abstract 0: decimal levels starting at 1, then a bulleted level, then one without a format;
// abstract 1: decimal. Instances 5 and 6 use abstract 0, 7 uses abstract 1.
const std::string kListDefinitions =
    "<w:abstractNum w:abstractNumId=\"0\">"
    "<w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/><w:pPr><w:ind "
    "w:left=\"700\"/></w:pPr></w:lvl>"
    "<w:lvl w:ilvl=\"1\"><w:start w:val=\"3\"/><w:numFmt w:val=\"lowerLetter\"/><w:pPr><w:ind "
    "w:left=\"1440\"/></w:pPr></w:lvl>"
    "<w:lvl w:ilvl=\"2\"><w:numFmt w:val=\"bullet\"/></w:lvl><w:lvl w:ilvl=\"3\"/></w:abstractNum>"
    "<w:abstractNum w:abstractNumId=\"1\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt "
    "w:val=\"decimal\"/></w:lvl>"
    "</w:abstractNum>"
    "<w:num w:numId=\"5\"><w:abstractNumId w:val=\"0\"/></w:num><w:num w:numId=\"6\"><w:abstractNumId "
    "w:val=\"0\"/></w:num>"
    "<w:num w:numId=\"7\"><w:abstractNumId w:val=\"1\"/></w:num>";

// The results of GetListInfo gathered into one value, so a single comparison covers all four and a
// failure prints them together.
struct ListState {
    bool inList = false, bulleted = false;
    uint32_t level = 0, number = 0;
    bool operator==(const ListState&) const = default;
};

// GoogleTest picks this up to print a mismatch; without it the values would be shown as raw bytes.
std::ostream& operator<<(std::ostream& out, const ListState& s) {
    return out << "{in " << s.inList << ", bulleted " << s.bulleted << ", level " << s.level << ", number " << s.number
               << "}";
}

// Reading is not free of effects: GetListInfo also leaves the paragraph in a state that SetNoList
// later acts on, so a call here can matter even when its result is dropped.
ListState ListStateOf(DOCXParagraph* paragraph) {
    ListState state;
    paragraph->GetListInfo(&state.inList, &state.bulleted, &state.level, &state.number, nullptr);
    return state;
}

// The number reported is the level's start value on the first item of a list at that level, and 0
// on items that continue it. In the second case level 0 gives 1, the deeper item gives 3 from the
// start of level 1, and the return to level 0 gives 0, not 1, because that level has already
// begun.
TEST(DOCXParagraphLists, ItemNumbersStartEachLevelOnceAndContinueIt) {
    struct Case {
        const char* name;
        std::string body;
        // One entry per paragraph, in body order; the loop below reads as many paragraphs as there
        // are entries.
        std::vector<ListState> expected;
    };
    // Level 12 is reported as 8 and level -1 as 0. Level 8 is not defined in the abstract list and
    // reads as bulleted with number 0, like level 3, which is defined but has no format. Instance
    // 8 has no w:num, so its paragraph counts as outside any list.
    const Case cases[] = {
        {"three items of one list",
         Item("5", "0") + Item("5", "0") + Item("5", "0"),
         {{true, false, 0, 1}, {true, false, 0, 0}, {true, false, 0, 0}}},
        {"a deeper item keeps the run",
         Item("5", "0") + Item("5", "1") + Item("5", "0"),
         {{true, false, 0, 1}, {true, false, 1, 3}, {true, false, 0, 0}}},
        // The other list's item ends the walk back; the list was used at level 0 already.
        {"another list's item ends it",
         Item("5", "0") + Item("7", "0") + Item("5", "0"),
         {{true, false, 0, 1}, {true, false, 0, 1}, {true, false, 0, 0}}},
        {"bulleted and formatless levels", Item("5", "2") + Item("6", "3"), {{true, true, 2, 0}, {true, true, 3, 0}}},
        // Levels index nine-entry tables: out-of-range levels are brought into them.
        {"levels out of range", Item("5", "12") + Item("5", "-1"), {{true, true, 8, 0}, {true, false, 0, 1}}},
        {"an unknown instance is no list", Item("8", "0") + "<w:p/>", {{false, false, 0, 0}, {false, false, 0, 0}}},
    };
    for (const Case& c : cases) {
        // A fresh package for every case, so that a list already started in one case cannot turn a
        // first item of the next into a continuing one.
        ListPackage f(c.body, kListDefinitions);
        for (uint32_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(ListStateOf(f.paragraph(i)), c.expected[i]) << c.name << ", paragraph " << i;
    }
}

TEST(DOCXParagraphLists, StateComesFromTheStyleChainWhichEndsOnALoop) {
    // Child has an empty w:pPr, so its list can only be found one step up, in Listed. A and B are
    // based on each other and neither names a list, so a walk without an end condition would never
    // return.
    const std::string styles =
        "<w:style w:type=\"paragraph\" w:styleId=\"Listed\"><w:pPr><w:numPr><w:ilvl w:val=\"1\"/>"
        "<w:numId w:val=\"5\"/></w:numPr></w:pPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Child\"><w:basedOn w:val=\"Listed\"/><w:pPr/></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"A\"><w:basedOn w:val=\"B\"/><w:pPr/></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"B\"><w:basedOn w:val=\"A\"/><w:pPr/></w:style>";
    ListPackage f(
        "<w:p><w:pPr><w:pStyle w:val=\"Child\"/></w:pPr></w:p><w:p><w:pPr><w:pStyle w:val=\"A\"/></w:pPr></w:p>",
        kListDefinitions, styles);
    // Level 1 and start value 3 both come through Child and Listed, since the paragraph itself has
    // no w:numPr.
    EXPECT_EQ(ListStateOf(f.paragraph(0)), (ListState{true, false, 1, 3}));
    EXPECT_EQ(ListStateOf(f.paragraph(1)), (ListState{false, false, 0, 0}));
    // The level's own indent stands in for a missing one of the paragraph's.
    EXPECT_EQ(f.paragraph(0)->GetLeftMargin(1, 99), 1440);
    // The first argument picks the level whose indent is used, not the paragraph's own level: this
    // item is at level 1, yet asking for level 0 gives 700. The 99 would show up only if no indent
    // were found.
    EXPECT_EQ(f.paragraph(0)->GetLeftMargin(0, 99), 700);
}

TEST(DOCXParagraphFormat, GettersFallBackOnTheStyleAndItsBasedOnChain) {
    // The two default styles differ in their spacing, 160 against 7, so the value read tells which
    // of them was used.
    const std::string styles =
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:pPr><w:spacing w:after=\"160\"/></w:pPr>"
        "</w:style>"
        "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\"><w:pPr><w:spacing w:after=\"7\"/></w:pPr>"
        "</w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Base\"><w:pPr><w:jc w:val=\"center\"/>"
        "<w:spacing w:line=\"300\" w:lineRule=\"exact\"/><w:ind w:hanging=\"200\"/></w:pPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Child\"><w:basedOn w:val=\"Base\"/><w:pPr/></w:style>";
    // Four paragraphs: 0 takes everything from its style, 1 overrides parts of the same style, 2
    // has formatting but no style id, and 3 is a list item without a style id.
    ListPackage f(
        "<w:p><w:pPr><w:pStyle w:val=\"Child\"/></w:pPr></w:p>"
        "<w:p><w:pPr><w:pStyle w:val=\"Child\"/><w:spacing w:lineRule=\"multiple\"/><w:ind "
        "w:firstLine=\"5\"/></w:pPr></w:p>"
        "<w:p><w:pPr><w:spacing w:lineRule=\"AtLeast\"/><w:ind w:hanging=\"360\" w:firstLine=\"9\"/></w:pPr></w:p>" +
            Item("5", "0"),
        kListDefinitions, styles);
    DOCXParagraph* child = f.paragraph(0);
    EXPECT_EQ(Utf8Of(child->GetAlign().get()), "center");
    // Hanging and first-line indents share one signed value: a hanging indent of 200 reads as
    // -200, a first line of 5 as 5.
    EXPECT_EQ(child->GetFirstLeftMargin(), -200);
    EXPECT_EQ(child->GetSpacingLine(), 300u);
    EXPECT_EQ(child->GetSpacingLineRule(), 2);
    // An own rule that names no rule is 0, whatever the style says.
    EXPECT_EQ(f.paragraph(1)->GetSpacingLineRule(), 0);
    // The paragraph's own firstLine wins over the hanging indent that its style inherits from
    // Base.
    EXPECT_EQ(f.paragraph(1)->GetFirstLeftMargin(), 5);
    EXPECT_EQ(f.paragraph(2)->GetSpacingLineRule(), 3);
    // With both attributes present, hanging takes precedence: -360, not 9.
    EXPECT_EQ(f.paragraph(2)->GetFirstLeftMargin(), -360);
    // Without an id: the default paragraph style, a list item's too (it took the default table
    // style's spacing and faces, where LibreOffice sets it as the paragraphs around it).
    EXPECT_EQ(f.paragraph(2)->GetBottomMargin(1), 160);
    EXPECT_EQ(f.paragraph(3)->GetBottomMargin(1), 160);
    EXPECT_EQ(Utf8Of(f.paragraph(3)->GetStyle(nullptr)->m_psStyleId.get()), "Normal");

    // Without any style the defaults given stand.
    ListPackage bare("<w:p/>", "");
    // No styles part and no properties: a margin returns the fallback passed in, while alignment
    // and style come back as null, so callers must check those two.
    EXPECT_EQ(bare.paragraph(0)->GetRightMargin(120), 120);
    EXPECT_EQ(bare.paragraph(0)->GetAlign(), nullptr);
    EXPECT_EQ(bare.paragraph(0)->GetStyle(nullptr), nullptr);
}

TEST(DOCXParagraphFormat, SettersWriteIndentsAndSpacing) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*edit)(DOCXParagraph*);
        const char* written;
    };
    // The rule codes are those the getter returns, 2 being exact. Code 0 is what the getter gives
    // for a rule it does not know, so reading such a rule and setting it again writes auto.
    const Case cases[] = {
        {"hanging", [](DOCXParagraph* p) { p->SetFirstLeftMargin(-360); }, "<w:pPr><w:ind w:hanging=\"360\"/></w:pPr>"},
        // "hanging" takes no negative value: a positive first line is written as "firstLine".
        {"first line", [](DOCXParagraph* p) { p->SetFirstLeftMargin(360); },
         "<w:pPr><w:ind w:firstLine=\"360\"/></w:pPr>"},
        {"auto line", [](DOCXParagraph* p) { p->SetSpacingLine(360, 1); },
         "<w:pPr><w:spacing w:line=\"360\" w:lineRule=\"auto\"/></w:pPr>"},
        {"code 0 is auto too", [](DOCXParagraph* p) { p->SetSpacingLine(240, 0); },
         "<w:pPr><w:spacing w:line=\"240\" w:lineRule=\"auto\"/></w:pPr>"},
        {"exact line", [](DOCXParagraph* p) { p->SetSpacingLine(280, 2); },
         "<w:pPr><w:spacing w:line=\"280\" w:lineRule=\"exact\"/></w:pPr>"},
    };
    for (const Case& c : cases) {
        // The paragraph starts without a w:pPr, so every setter also has to create the tag it
        // writes into.
        ListPackage f("<w:p/>", "");
        c.edit(f.paragraph(0));
        EXPECT_EQ(f.written(0), c.written) << c.name;
    }
    // Each form replaces the other.
    ListPackage f("<w:p><w:pPr><w:ind w:left=\"1\" w:firstLine=\"20\"/></w:pPr></w:p>", "");
    // The old firstLine has to go: hanging wins when both are present, so one left behind would be
    // hidden here, and a leftover hanging would mask the later change to 50. The left indent is
    // not touched.
    f.paragraph(0)->SetFirstLeftMargin(-360);
    EXPECT_EQ(f.written(0), "<w:pPr><w:ind w:left=\"1\" w:hanging=\"360\"/></w:pPr>");
    f.paragraph(0)->SetFirstLeftMargin(50);
    EXPECT_EQ(f.written(0), "<w:pPr><w:ind w:left=\"1\" w:firstLine=\"50\"/></w:pPr>");
    EXPECT_EQ(f.paragraph(0)->GetFirstLeftMargin(), 50);
}

TEST(DOCXParagraphLists, BulletingJoinsABulletedNeighbourOrStartsANewList) {
    const std::string numbering =
        "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"bullet\"/></w:lvl></w:abstractNum>"
        "<w:abstractNum w:abstractNumId=\"1\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"decimal\"/></w:lvl></w:abstractNum>"
        "<w:num w:numId=\"3\"><w:abstractNumId w:val=\"0\"/></w:num><w:num w:numId=\"4\"><w:abstractNumId "
        "w:val=\"1\"/></w:num>";
    // The neighbour is a bulleted item with a style and the second paragraph is plain, so both the
    // style and the numId expected below can only come from the neighbour.
    ListPackage joined(Item("3", "0", "a", "ListBullet") + "<w:p/>", numbering);
    joined.paragraph(1)->SetBulleted(0);
    EXPECT_EQ(joined.written(1),
              "<w:pPr><w:pStyle w:val=\"ListBullet\"/><w:numPr><w:ilvl w:val=\"0\"/><w:numId "
              "w:val=\"3\"/></w:numPr></w:pPr>");
    // Still the two abstract lists and two instances from the start: joining adds no definitions.
    EXPECT_EQ(joined.numberingRoot()->GetSubTagCount(), 4u);
    EXPECT_EQ(ListStateOf(joined.paragraph(1)), (ListState{true, true, 0, 0}));

    // A numbered neighbour does not count: a new bulleted list with the next ids.
    ListPackage started(Item("4", "0", "a", "ListNumber") + "<w:p/>", numbering);
    // The argument is the level, written as ilvl 1. The highest instance id is 4 and the highest
    // abstract id is 1, so the new list gets 5 and 2.
    started.paragraph(1)->SetBulleted(1);
    EXPECT_EQ(started.written(1),
              "<w:pPr><w:pStyle w:val=\"ListParagraph\"/><w:numPr><w:ilvl w:val=\"1\"/><w:numId w:val=\"5\"/>"
              "</w:numPr></w:pPr>");
    XMLTag* root = started.numberingRoot();
    // One abstract list and one instance are added to the four. The abstract goes in at index 2,
    // after the existing ones and before the first w:num, since the schema wants all w:abstractNum
    // tags ahead of the w:num tags; the instance goes last, at index 5.
    ASSERT_EQ(root->GetSubTagCount(), 6u);
    EXPECT_EQ(
        testing::Utf8Of(root->GetSubTag(2)->GetUnquotedAttributeValue(String::literal(u"w:abstractNumId").get()).get()),
        "2");
    EXPECT_EQ(xmltest::Write(root->GetSubTag(5), -1), "<w:num w:numId=\"5\"><w:abstractNumId w:val=\"2\"/></w:num>");
    EXPECT_EQ(xmltest::Write(root->GetSubTag(2)->GetSubTag(0), -1), "<w:nsid w:val=\"80000002\"/>");
    EXPECT_EQ(xmltest::Write(root->GetSubTag(2)->GetSubTag(2), -1), "<w:tmpl w:val=\"00000003\"/>");
    // The new instance is found as a list of bullets at the level set.
    EXPECT_EQ(ListStateOf(started.paragraph(1)), (ListState{true, true, 1, 0}));

    // Numbering joins the numbered neighbour instead.
    ListPackage numbered(Item("4", "0", "a", "ListNumber") + "<w:p/>", numbering);
    // The item is written at level 0, so the leading 2 is not the level. The neighbour's numId 4
    // is reused together with its style.
    numbered.paragraph(1)->SetNumbered(2, 0);
    EXPECT_EQ(numbered.written(1),
              "<w:pPr><w:pStyle w:val=\"ListNumber\"/><w:numPr><w:ilvl w:val=\"0\"/><w:numId "
              "w:val=\"4\"/></w:numPr></w:pPr>");
}

TEST(DOCXParagraphLists, LeavingAListActsOnTheStateLastRead) {
    ListPackage f(Item("5", "0", "a", "ListNumber"), kListDefinitions);
    DOCXParagraph* item = f.paragraph(0);
    const std::string before = f.written(0);
    // Nothing has read the list state yet, so this call changes nothing, even though the markup
    // has a w:numPr.
    item->SetNoList();
    EXPECT_EQ(f.written(0), before);
    // Called for its effect on the paragraph; the result is not needed. After it the same
    // SetNoList call removes the w:numPr and puts the style back to Normal, leaving the run as it
    // was.
    ListStateOf(item);
    item->SetNoList();
    EXPECT_EQ(f.written(0), "<w:pPr><w:pStyle w:val=\"Normal\"/></w:pPr><w:r><w:t>a</w:t></w:r>");
    EXPECT_FALSE(item->m_pDOCXListNum);
}

TEST(DOCXParagraphLists, PreviousParagraphStaysInItsStory) {
    // Body positions: 0 paragraph, 1 table, 2 paragraph, 3 content control, 4 paragraph.
    ListPackage f(
        "<w:p/><w:tbl><w:tr><w:tc><w:p/><w:p/></w:tc></w:tr></w:tbl><w:p/>"
        "<w:sdt><w:sdtContent><w:p/></w:sdtContent></w:sdt><w:p/>",
        "");
    auto* table = cast<DOCXTable>(f.main()->GetDocumentObject(1));
    DOCXTableCell* cell = table->GetRow(0)->GetCell(0);
    auto* firstInCell = cast<DOCXParagraph>(cell->GetDocumentObject(0));
    auto* lastInCell = cast<DOCXParagraph>(cell->GetDocumentObject(1));
    EXPECT_EQ(f.paragraph(0)->GetPrevParagraph(), nullptr);
    // Going back stops at the start of a cell, although paragraph 0 stands before the table.
    EXPECT_EQ(firstInCell->GetPrevParagraph(), nullptr);
    EXPECT_EQ(lastInCell->GetPrevParagraph(), firstInCell);
    // From outside, the walk does enter the table and lands on its last paragraph. Going back is
    // therefore not the mirror of going forward, which also leads out of a cell.
    EXPECT_EQ(f.paragraph(2)->GetPrevParagraph(), lastInCell);
    auto* control = cast<DOCXStructuredDocumentTag>(f.main()->GetDocumentObject(3));
    // A content control is looked into as well: the paragraph before number 4 is the one inside
    // the control, not number 2.
    EXPECT_EQ(f.paragraph(4)->GetPrevParagraph(), control->m_pSDTContent->GetDocumentObject(0));
    // Out of the cell and past the table.
    EXPECT_EQ(lastInCell->GetNextParagraph(), f.paragraph(2));
}

}  // namespace
}  // namespace tsr
