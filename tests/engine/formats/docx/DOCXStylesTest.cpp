// Styles: the default of each type, and the formatting answers through a style's own
// properties, its table blocks and its based-on chain.
#include "engine/formats/docx/DOCXStyles.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/formats/docx/DOCXDocument.h"
#include "tests/engine/formats/docx/DOCXFragments.h"

namespace tsr {
namespace {

using testing::ParseDOCXFragment;
using testing::Utf8Of;

// The styles part read as the package reads it; the package document is kept for its prefix.
struct StylesFixture {
    explicit StylesFixture(const std::string& styleElements)
        : package(make<DOCXDocument>()),
          styles(package->StylesFromXML(ParseDOCXFragment("<w:styles>" + styleElements + "</w:styles>"))) {}
    DOCXStyle* style(const char16_t* id) const {
        return dynamic_cast<DOCXStyle*>(styles->FindStyle(String::literal(id).get()));
    }

    Ref<DOCXDocument> package;
    Ref<DOCXStyles> styles;
};

constexpr uint32_t kFirstRowBit = 1u;
constexpr uint32_t kLastRowBit = 2u;

TEST(DOCXStyles, TheLaterDefaultOfATypeWins) {
    StylesFixture f(
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"A\"/>"
        "<w:style w:type=\"paragraph\" w:default=\"true\" w:styleId=\"B\"/>"
        "<w:style w:type=\"character\" w:default=\"0\" w:styleId=\"C\"/>"
        "<w:style w:type=\"table\" w:default=\"on\" w:styleId=\"T\"/>"
        "<w:style w:type=\"Table\" w:default=\"1\" w:styleId=\"U\"/>");
    EXPECT_EQ(f.styles->m_pDefaultParagraphStyle, f.style(u"B"));
    EXPECT_EQ(f.styles->m_pDefaultCharacterStyle, nullptr);
    EXPECT_EQ(f.styles->m_pDefaultTableStyle, f.style(u"T"));
    EXPECT_EQ(f.styles->m_pDefaultNumberingStyle, nullptr);
    EXPECT_EQ(f.styles->m_pStyles_->count(), 5u);
}

TEST(DOCXStyles, RunFormattingThroughTableBlocksAndBasedOn) {
    StylesFixture f(
        "<w:style w:type=\"paragraph\" w:styleId=\"Base\"><w:name w:val=\"Base\"/><w:rPr><w:b/><w:i w:val=\"0\"/>"
        "<w:rFonts w:ascii=\"Serif\"/><w:color w:val=\"auto\"/></w:rPr></w:style>"
        "<w:style w:type=\"character\" w:styleId=\"Strong\"><w:basedOn w:val=\"Base\"/></w:style>"
        "<w:style w:type=\"table\" w:styleId=\"Grid\"><w:rPr><w:sz w:val=\"20\"/><w:color w:val=\"auto\"/></w:rPr>"
        "<w:tblStylePr w:type=\"firstRow\"><w:rPr><w:sz w:val=\"28\"/><w:b w:val=\"0\"/><w:u w:val=\"none\"/>"
        "<w:color w:val=\"FF0000\"/></w:rPr></w:tblStylePr>"
        "<w:tblStylePr w:type=\"lastRow\"><w:rPr><w:color w:val=\"auto\"/><w:highlight w:val=\"yellow\"/></w:rPr>"
        "</w:tblStylePr></w:style>"
        "<w:style w:type=\"character\" w:styleId=\"Orphan\"><w:basedOn w:val=\"Missing\"/></w:style>");
    DOCXStyle* strong = f.style(u"Strong");
    ASSERT_TRUE(strong);
    bool set = false;
    EXPECT_TRUE(strong->GetBold(&set, 0));
    EXPECT_TRUE(set);
    // An explicit off is an answer: the flag is set.
    set = false;
    EXPECT_FALSE(strong->GetItalic(&set, 0));
    EXPECT_TRUE(set);
    EXPECT_EQ(Utf8Of(strong->GetFont_(0).get()), "Serif");
    EXPECT_EQ(Utf8Of(strong->m_psBasedOn.get()), "Base");

    DOCXStyle* grid = f.style(u"Grid");
    ASSERT_TRUE(grid);
    set = false;
    EXPECT_EQ(grid->GetFontSize(&set, kFirstRowBit), 10.0);  // its own size answers first
    EXPECT_EQ(grid->GetTableStyleFontSize(&set, kFirstRowBit), 14.0);
    EXPECT_EQ(grid->GetTableStyleFontSize(&set, kLastRowBit), 10.0);
    // A block's bold is on whatever its value says; its "none" underline is 0 and still set.
    set = false;
    EXPECT_TRUE(grid->GetBold(&set, kFirstRowBit));
    EXPECT_TRUE(set);
    set = false;
    EXPECT_FALSE(grid->GetBold(&set, kLastRowBit));
    EXPECT_FALSE(set);
    set = false;
    EXPECT_EQ(grid->GetUnderlineStyle(&set, kFirstRowBit), 0);
    EXPECT_TRUE(set);
    // "auto" is no colour, in the style and in a block.
    EXPECT_EQ(grid->GetTableStyleTextColor(0), nullptr);
    EXPECT_EQ(Utf8Of(grid->GetTableStyleTextColor(kFirstRowBit | kLastRowBit).get()), "FF0000");
    EXPECT_EQ(Utf8Of(grid->GetHighlight_(kLastRowBit).get()), "yellow");
    EXPECT_EQ(grid->GetHighlight_(kFirstRowBit), nullptr);

    DOCXStyle* orphan = f.style(u"Orphan");
    set = false;
    EXPECT_EQ(orphan->GetFontSize(&set, 0), 0.0);
    EXPECT_FALSE(set);
    EXPECT_EQ(orphan->GetFont_(0), nullptr);
}

TEST(DOCXStyles, ParagraphFormattingThroughBasedOn) {
    StylesFixture f(
        "<w:style w:type=\"paragraph\" w:styleId=\"Normal\"><w:pPr><w:jc w:val=\"both\"/>"
        "<w:ind w:left=\"100\" w:firstLine=\"50\" w:hanging=\"30\"/><w:spacing w:line=\"360\" w:lineRule=\"ATLEAST\"/>"
        "<w:contextualSpacing/><w:pBdr><w:bottom w:val=\"single\"/></w:pBdr></w:pPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Body\"><w:basedOn w:val=\"Normal\"/><w:pPr><w:ind "
        "w:left=\"-40000\"/>"
        "<w:spacing w:after=\"200\" w:lineRule=\"double\"/></w:pPr></w:style>");
    DOCXStyle* body = f.style(u"Body");
    ASSERT_TRUE(body);
    bool set = false;
    EXPECT_EQ(Utf8Of(body->GetAlign(&set).get()), "both");
    EXPECT_TRUE(set);
    set = false;
    // Hanging wins over first line.
    EXPECT_EQ(body->GetFirstLeftMargin(&set), -30);
    set = false;
    // Out of the short's range: held at its limit.
    EXPECT_EQ(body->GetLeftMargin(&set), -32768);
    set = false;
    EXPECT_EQ(body->GetBottomMargin(&set), 200);
    set = false;
    EXPECT_EQ(body->GetTopMargin(&set), 0);
    EXPECT_FALSE(set);
    // A rule outside the three is present and 0: the based-on one is not asked.
    set = false;
    EXPECT_EQ(body->GetSpacingLineRule(&set), 0);
    EXPECT_TRUE(set);
    EXPECT_EQ(f.style(u"Normal")->GetSpacingLineRule(&set), 3);
    set = false;
    EXPECT_EQ(body->GetSpacingLine(&set), 360u);
    set = false;
    EXPECT_TRUE(body->GetNoSpaceWhenAdjacentSameStyle(&set));
    bool left = true, bottom = false;
    EXPECT_TRUE(body->GetBorders(&left, nullptr, nullptr, &bottom));
    EXPECT_FALSE(left);
    EXPECT_TRUE(bottom);
}

TEST(DOCXStyles, ABasedOnLoopEndsAsAMissingStyle) {
    StylesFixture f(
        "<w:style w:type=\"paragraph\" w:styleId=\"A\"><w:basedOn w:val=\"B\"/></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"B\"><w:basedOn w:val=\"A\"/></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Self\"><w:basedOn w:val=\"Self\"/><w:rPr><w:i/></w:rPr></w:style>");
    DOCXStyle* a = f.style(u"A");
    bool set = false;
    EXPECT_FALSE(a->GetBold(&set, 0));
    EXPECT_FALSE(set);
    EXPECT_EQ(a->GetFont_(kFirstRowBit), nullptr);
    EXPECT_EQ(a->GetLeftMargin(&set), 0);
    EXPECT_EQ(a->GetAlign(&set), nullptr);
    EXPECT_FALSE(a->GetBorders(nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(set);
    // A style based on itself still answers from its own properties.
    EXPECT_TRUE(f.style(u"Self")->GetItalic(&set, 0));
}

}  // namespace
}  // namespace tsr
