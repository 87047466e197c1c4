// Paragraph and list properties: what they read from "w:pPr" and what their setters leave in it.
#include "engine/formats/docx/DOCXParagraphProperties.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/containers/XMLTag.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/formats/docx/DOCXSectionProperties.h"
#include "tests/engine/formats/docx/DOCXFragments.h"

namespace tsr {
namespace {

using testing::ParseDOCXFragment;
using testing::Utf8Of;
using testing::WrittenChildren;

// The paragraph's properties, set up over its "w:pPr" (or none).
struct PropertiesFixture : testing::ParsedParagraph {
    // The base is constructed first, so paragraph is already parsed when its properties are
    // fetched here.
    explicit PropertiesFixture(const std::string& children)
        : ParsedParagraph(children), properties(paragraph->GetParagraphProperties()) {}

    // A plain pointer obtained from the paragraph that the base holds, so it is used only while
    // the fixture lives.
    DOCXParagraphProperties* properties;
};

TEST(DOCXParagraphProperties, ReadsTheChildrenOfTheProperties) {
    PropertiesFixture f(
        "<w:pPr><w:pStyle w:val=\"Heading1\"/><w:jc w:val=\"left\"/><w:jc w:val=\"center\"/>"
        "<w:ind w:left=\"720\" w:hanging=\"360\" w:right=\"10\"/>"
        "<w:spacing w:before=\"120\" w:after=\"240\" w:line=\"276\" w:lineRule=\"auto\"/>"
        "<w:contextualSpacing w:val=\"0\"/><w:cnfStyle w:val=\"100000000000\"/>"
        "<w:numPr><w:ilvl w:val=\"3\"/><w:numId w:val=\"5\"/></w:numPr><w:rPr><w:vanish/></w:rPr>"
        "<w:pBdr><w:top w:val=\"single\"/><w:left w:val=\"none\"/><w:right w:val=\"nil\"/></w:pBdr>"
        "<w:shd w:val=\"clear\" w:fill=\"FF0000\"/></w:pPr><w:r><w:t>x</w:t></w:r>");
    DOCXParagraphProperties* p = f.properties;
    EXPECT_EQ(Utf8Of(p->GetStyle()), "Heading1");
    // A later child of a name replaces an earlier one.
    EXPECT_EQ(Utf8Of(p->GetAlign()), "center");
    EXPECT_EQ(Utf8Of(p->GetLeftIndent()), "720");
    EXPECT_EQ(Utf8Of(p->GetIndentHang()), "360");
    EXPECT_EQ(Utf8Of(p->GetRightIndent()), "10");
    // The w:ind above has no w:firstLine, and a missing attribute reads as null, not as an empty
    // string.
    EXPECT_EQ(p->GetIndentFirstLine(), nullptr);
    EXPECT_EQ(Utf8Of(p->GetSpacingBefore()), "120");
    EXPECT_EQ(Utf8Of(p->GetSpacingAfter()), "240");
    EXPECT_EQ(Utf8Of(p->GetSpacingLine()), "276");
    EXPECT_EQ(Utf8Of(p->GetSpacingLineRule()), "auto");
    // An on/off property: present, and off by its value (it was read as on).
    EXPECT_TRUE(p->HasContextualSpacing());
    EXPECT_FALSE(p->GetContextualSpacing());
    // This getter returns a holder instead of a plain pointer; the text is copied to UTF-8 before
    // that temporary ends.
    EXPECT_EQ(Utf8Of(p->GetCnfStyle_().get()), "100000000000");
    EXPECT_EQ(p->GetNumberProperties()->GetListLevel(), 3u);
    EXPECT_EQ(Utf8Of(p->GetNumberProperties()->GetNumId()), "5");
    // w:vanish sits in the w:rPr nested in the properties, not directly under w:pPr.
    EXPECT_TRUE(p->GetVanish());
    // Each flag starts as the opposite of what is expected, so an output that GetBorders leaves
    // unwritten fails the test. "none" and "nil" both count as no border, and so does the bottom,
    // which has no element at all.
    bool left = true, right = true, top = false, bottom = true;
    EXPECT_TRUE(p->GetBorders(&left, &right, &top, &bottom));
    EXPECT_FALSE(left);
    EXPECT_FALSE(right);
    EXPECT_TRUE(top);
    EXPECT_FALSE(bottom);
    uint32_t color = 0;
    // The colour is asked for twice because a repeated read must give the same answer. The fill
    // digits FF0000 land in the upper three bytes and the lowest byte is FF, giving 0xFF0000FF.
    for (int call = 0; call < 2; ++call) {
        EXPECT_TRUE(p->GetShadingColor(&color));
        EXPECT_EQ(color, 0xFF0000FFu);
    }
    // Setting what is already set changes nothing; turned on, the one element says so.
    const std::string before = f.written();
    p->SetContextualSpacing(false);
    EXPECT_EQ(f.written(), before);
    p->SetContextualSpacing(true);
    EXPECT_TRUE(p->GetContextualSpacing());
    const std::string on = f.written();
    EXPECT_NE(on.find("<w:contextualSpacing/>"), std::string::npos) << on;
    // Together with the check before it, this shows that the old element was changed or replaced:
    // a new one added beside the old would still leave the "0" value in front of w:cnfStyle.
    EXPECT_EQ(on.find("w:val=\"0\"/><w:cnfStyle"), std::string::npos) << on;
}

TEST(DOCXParagraphProperties, AParagraphWithoutPropertiesReadsNothingButAnswersObjects) {
    PropertiesFixture f("<w:r><w:t>x</w:t></w:r>");
    DOCXParagraphProperties* p = f.properties;
    EXPECT_EQ(p->GetAlign(), nullptr);
    EXPECT_EQ(p->GetSpacingLine(), nullptr);
    EXPECT_EQ(p->GetLeftIndent(), nullptr);
    EXPECT_FALSE(p->GetVanish());
    // Without properties GetBorders returns false and leaves its outputs alone, so top keeps its
    // starting value. Null is accepted for the sides the caller does not want.
    bool top = true;
    EXPECT_FALSE(p->GetBorders(nullptr, nullptr, &top, nullptr));
    EXPECT_TRUE(top);
    EXPECT_FALSE(p->GetShadingColor(nullptr));
    // The list and section objects exist even when there is no w:pPr, so absence shows in what
    // they answer: level 0, and HasProperties false. The assertions stop the test before a null
    // pointer could be dereferenced.
    ASSERT_TRUE(p->GetNumberProperties());
    EXPECT_EQ(p->GetNumberProperties()->GetListLevel(), 0u);
    ASSERT_TRUE(p->GetSectionProperties());
    EXPECT_FALSE(p->GetSectionProperties()->HasProperties());
    // Nothing was written by asking.
    EXPECT_EQ(f.written(), "<w:r><w:t>x</w:t></w:r>");
}

TEST(DOCXParagraphProperties, SettersMakeAndRemoveTheirElements) {
    struct Case {
        const char* label;
        const char* children;
        // A plain function pointer, so the lambdas below cannot capture anything; an edit works
        // only on the properties passed to it.
        void (*edit)(DOCXParagraphProperties*);
        // Compared as a whole string, so the order of elements and attributes matters as well as
        // their values.
        const char* written;
    } cases[] = {
        {"left indent made with its properties first", "<w:r/>",
         [](DOCXParagraphProperties* p) { p->SetLeftIndent(String::literal(u"720").get()); },
         "<w:pPr><w:ind w:left=\"720\"/></w:pPr><w:r/>"},
        {"the emptied indentation goes, the properties stay", "<w:r/>",
         [](DOCXParagraphProperties* p) {
             // The first call creates both w:pPr and w:ind. The second takes away the only
             // attribute, and w:ind goes with it, while the empty w:pPr remains.
             p->SetLeftIndent(String::literal(u"720").get());
             p->SetLeftIndent(nullptr);
         },
         "<w:pPr/><w:r/>"},
        {"a hanging indent keeps the left one", "<w:pPr><w:ind w:left=\"720\"/></w:pPr>",
         [](DOCXParagraphProperties* p) { p->SetIndentHang(String::literal(u"360").get()); },
         "<w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr>"},
        {"no alignment removes the whole element", "<w:pPr><w:jc w:val=\"center\" w:other=\"1\"/></w:pPr>",
         [](DOCXParagraphProperties* p) { p->SetAlign(nullptr); }, "<w:pPr/>"},
        {"each new element goes first", "",
         [](DOCXParagraphProperties* p) {
             // Each setter inserts its element at the front of w:pPr, so the result is in reverse
             // order of the calls: indent, alignment, style.
             p->SetStyle(String::literal(u"Title").get());
             p->SetAlign(String::literal(u"right").get());
             p->SetRightIndent(String::literal(u"10").get());
         },
         "<w:pPr><w:ind w:right=\"10\"/><w:jc w:val=\"right\"/><w:pStyle w:val=\"Title\"/></w:pPr>"},
        {"no style removes the reference rather than leave it without a value",
         "<w:pPr><w:pStyle w:val=\"Title\"/><w:jc w:val=\"left\"/></w:pPr>",
         [](DOCXParagraphProperties* p) { p->SetStyle(nullptr); }, "<w:pPr><w:jc w:val=\"left\"/></w:pPr>"},
        {"decoded text is written escaped", "",
         [](DOCXParagraphProperties* p) { p->SetStyle(String::literal(u"A&B").get()); },
         "<w:pPr><w:pStyle w:val=\"A&amp;B\"/></w:pPr>"},
        {"spacing keeps its other values", "<w:pPr><w:spacing w:before=\"1\"/></w:pPr>",
         [](DOCXParagraphProperties* p) {
             // The existing w:spacing is reused, and new attributes follow w:before in the order
             // of the calls.
             p->SetSpacingAfter(String::literal(u"2").get());
             // Line and rule are set in one call because the rule depends on the line: in the next
             // case a null line drops the rule "exact" as well, which empties w:spacing and
             // removes it.
             p->SetSpacingLine(String::literal(u"240").get(), String::literal(u"auto").get());
         },
         "<w:pPr><w:spacing w:before=\"1\" w:after=\"2\" w:line=\"240\" w:lineRule=\"auto\"/></w:pPr>"},
        {"a rule without a line on a spacing that held only the line writes nothing",
         "<w:pPr><w:spacing w:line=\"240\"/></w:pPr>",
         [](DOCXParagraphProperties* p) { p->SetSpacingLine(nullptr, String::literal(u"exact").get()); }, "<w:pPr/>"},
        {"contextual spacing goes first too", "<w:pPr><w:jc w:val=\"left\"/></w:pPr>",
         [](DOCXParagraphProperties* p) {
             // Called first, so it ends up second: the indent made afterwards goes in front of it,
             // and w:jc, already there, comes last.
             p->SetContextualSpacing(true);
             p->SetIndentFirstLine(String::literal(u"5").get());
         },
         "<w:pPr><w:ind w:firstLine=\"5\"/><w:contextualSpacing/><w:jc w:val=\"left\"/></w:pPr>"},
        {"list membership goes after what the properties hold", "<w:pPr><w:pStyle w:val=\"L\"/><w:rPr/></w:pPr>",
         [](DOCXParagraphProperties* p) { p->GetNumberProperties()->SetValues(2, String::literal(u"5").get()); },
         "<w:pPr><w:pStyle w:val=\"L\"/><w:rPr/><w:numPr><w:ilvl w:val=\"2\"/><w:numId w:val=\"5\"/></w:numPr>"
         "</w:pPr>"},
        {"list membership removed", "<w:pPr><w:numPr><w:ilvl w:val=\"2\"/><w:numId w:val=\"5\"/></w:numPr></w:pPr>",
         [](DOCXParagraphProperties* p) { p->GetNumberProperties()->RemoveXMLPropertiesTag(); }, "<w:pPr/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new paragraph is parsed for each case, so no edit carries over into the next.
        PropertiesFixture f(c.children);
        c.edit(f.properties);
        EXPECT_EQ(f.written(), c.written);
    }
}

TEST(DOCXParagraphProperties, ListLevelAndTabStopsFollowTheEdits) {
    PropertiesFixture f("<w:pPr><w:tabs><w:tab w:val=\"left\" w:pos=\"720\"/></w:tabs></w:pPr>");
    // The same object is kept through setting, removal and refilling, so its answers must follow
    // the element and not values remembered from before.
    DOCXNumberProperties* number = f.properties->GetNumberProperties();
    number->SetValues(2, String::literal(u"5").get());
    EXPECT_EQ(number->GetListLevel(), 2u);
    number->RemoveXMLPropertiesTag();
    // After removal the values are back to those of a paragraph in no list: level 0 and a null id.
    EXPECT_EQ(number->GetListLevel(), 0u);
    EXPECT_EQ(number->GetNumId(), nullptr);
    // Filled again after removal.
    number->SetNumId(String::literal(u"9").get());
    // Only the id was set after the removal, so no w:ilvl is written and the earlier level 2 does
    // not return. The new w:numPr goes after w:tabs.
    EXPECT_EQ(f.written(),
              "<w:pPr><w:tabs><w:tab w:val=\"left\" w:pos=\"720\"/></w:tabs><w:numPr><w:numId w:val=\"9\"/></w:numPr>"
              "</w:pPr>");

    PropertiesFixture other("<w:pPr/>");
    // The argument is the source and the object called is the target. The source also holds a
    // w:numPr at this point, and only its tab stops are copied.
    other.properties->CopyTabStops(f.properties);
    EXPECT_EQ(other.written(), "<w:pPr><w:tabs><w:tab w:val=\"left\" w:pos=\"720\"/></w:tabs></w:pPr>");
    PropertiesFixture none("<w:pPr/>");
    // A source without tab stops clears those of the target instead of leaving them, and the
    // target's list membership stays.
    f.properties->CopyTabStops(none.properties);
    EXPECT_EQ(f.written(), "<w:pPr><w:numPr><w:numId w:val=\"9\"/></w:numPr></w:pPr>");
}

TEST(DOCXParagraphProperties, ASectionBreakIsReadFromItsProperties) {
    PropertiesFixture f("<w:pPr><w:sectPr><w:pgSz w:w=\"12240\"/></w:sectPr></w:pPr>");
    DOCXSectionProperties* section = f.properties->GetSectionProperties();
    ASSERT_TRUE(section);
    EXPECT_TRUE(section->HasProperties());
    // The section's properties tag is the w:sectPr itself, not the w:pPr around it.
    EXPECT_EQ(section->m_pXMLPropertiesTag->NameView(), u"w:sectPr");
}

}  // namespace
}  // namespace tsr
