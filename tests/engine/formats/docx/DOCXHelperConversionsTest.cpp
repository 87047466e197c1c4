// The markup conversions: VML shapes and preset names, arrowheads and anchors, the table region
// bits, deleted runs, units, colour text and the text of a new run.
#include "engine/formats/docx/DOCXHelper_Conversions.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/containers/XMLTag.h"
#include "tests/engine/formats/docx/DOCXFragments.h"

namespace tsr {
namespace {

using testing::ParseDOCXFragment;
using testing::RunOver;
using testing::Utf8Of;
using testing::WrittenChildren;

// Feeds single values and small hand-written elements to the DOCXHelper conversions and compares
// the results with tables of expected values. The cases lean towards edges: unknown numbers and
// names, null strings, values on either side of a threshold, and characters XML cannot hold. Where
// a conversion exists in both directions the two are checked side by side, which shows that some
// of them lose detail. Missing text is printed as "(null)", so a null result can be listed in the
// tables like any other.
Ref<String> text16(const char16_t* text) { return String::literal(text); }

TEST(DOCXHelperConversions, PresetNamesOfShapeTypes) {
    struct Case {
        int32_t type;
        const char* name;  // "(null)" for no name at all
    } cases[] = {
        {1, "rect"},           {24, "notPrimitive"},  {0, "notPrimitive"}, {-5, "notPrimitive"},       {100, "(null)"},
        {99, "circularArrow"}, {101, "uturnArrow"},   {136, "rect"},       {140, "chevron"},           {183, "sun"},
        {202, "rect"},         {203, "notPrimitive"}, {5, "triangle"},     {32, "straightConnector1"},
    };
    // Two kinds of failure are kept apart: 0, -5 and 203 still give the name "notPrimitive",
    // whereas 100 gives no string at all. A caller therefore has to be ready for null as well.
    for (const Case& c : cases) EXPECT_EQ(Utf8Of(DOCXHelper::PrstFromShapeType(c.type).get()), c.name) << c.type;
}

TEST(DOCXHelperConversions, ShapesOfAPictureAndTheirPresetNames) {
    Ref<XMLDocument> pict = ParseDOCXFragment(
        "<w:pict><v:shapetype id=\"_x0000_t_4\" o:spt=\"5\"/><v:rect/><v:shape type=\"#_X0000_T_4\"/></w:pict>");
    XMLTag* shape = DOCXHelper::GetXMLShapeFromXMLPict(pict->GetRootTag());
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->NameView(), u"v:shape");
    // The type reference loses its "#" and is matched to the id without regard to case. The preset
    // comes from "o:spt", where 5 is the triangle; the 4 in the id would have meant a diamond.
    EXPECT_EQ(Utf8Of(DOCXHelper::GetShapeTypeFromXMLShapeTag(pict->GetRootTag(), shape).get()), "triangle");

    struct Case {
        const char* pict;
        const char* shapeName;
        const char* preset;
    } cases[] = {
        {"<w:pict><v:group/></w:pict>", "v:group", "(null)"},
        {"<w:pict><v:shapetype id=\"t\"/></w:pict>", "(none)", "(null)"},
        {"<w:pict><v:oval/><v:roundrect/></w:pict>", "v:roundrect", "roundRect"},
        {"<w:pict><v:shape/></w:pict>", "v:shape", "(null)"},
        // A shapetype without "o:spt" reads as type 0.
        {"<w:pict><v:shapetype id=\"t\"/><v:shape type=\"#t\"/></w:pict>", "v:shape", "notPrimitive"},
    };
    for (const Case& c : cases) {
        Ref<XMLDocument> fragment = ParseDOCXFragment(c.pict);
        XMLTag* found = DOCXHelper::GetXMLShapeFromXMLPict(fragment->GetRootTag());
        EXPECT_EQ(found ? found->GetName_()->toUTF8() : "(none)", c.shapeName) << c.pict;
        // The shape found may be null, as for a picture with just a shapetype, and the lookup must
        // then answer null. With both an oval and a rounded rectangle present, the later one is
        // chosen.
        EXPECT_EQ(Utf8Of(DOCXHelper::GetShapeTypeFromXMLShapeTag(fragment->GetRootTag(), found).get()), c.preset)
            << c.pict;
    }
}

TEST(DOCXHelperConversions, ArrowheadsAndTextAnchorsBothWays) {
    EXPECT_EQ(Utf8Of(DOCXHelper::GetArrowFromArrowheadStyle(2).get()), "classic");
    EXPECT_EQ(DOCXHelper::GetArrowFromArrowheadStyle(0), nullptr);
    EXPECT_EQ(DOCXHelper::GetArrowFromArrowheadStyle(6), nullptr);
    EXPECT_EQ(DOCXHelper::GetArrowheadStyleFromArrow(text16(u"open").get()), 5);
    EXPECT_EQ(DOCXHelper::GetArrowheadStyleFromArrow(text16(u"none").get()), 0);
    EXPECT_EQ(DOCXHelper::GetArrowheadStyleFromArrow(nullptr), 0);

    // Both limits belong to the middle: 0.3 and 0.6 give null, which means medium, and the ratio
    // has to pass them to be named. Reading back yields one fixed ratio per name, so 0.61 becomes
    // "long" and returns as 0.75.
    struct RatioCase {
        double ratio;
        const char* length;
        const char* width;
    } ratios[] = {
        {0.29, "short", "narrow"}, {0.3, "(null)", "(null)"}, {0.6, "(null)", "(null)"}, {0.61, "long", "wide"}};
    for (const RatioCase& c : ratios) {
        EXPECT_EQ(Utf8Of(DOCXHelper::GetStringFromArrowLength(c.ratio).get()), c.length) << c.ratio;
        EXPECT_EQ(Utf8Of(DOCXHelper::GetStringFromArrowWidth(c.ratio).get()), c.width) << c.ratio;
    }
    EXPECT_EQ(DOCXHelper::GetArrowLengthFromString(text16(u"long").get()), 0.75);
    EXPECT_EQ(DOCXHelper::GetArrowWidthFromString(text16(u"narrow").get()), 0.15);
    EXPECT_EQ(DOCXHelper::GetArrowWidthFromString(text16(u"medium").get()), 0.5);
    EXPECT_EQ(DOCXHelper::GetArrowLengthFromString(nullptr), 0.5);

    // The mapping back is not exact. "bottom-baseline" reads as 2, which is written as plain
    // "bottom", so the baseline part is lost. Unknown names read as 0, and the unknown number 9 is
    // written as "top".
    EXPECT_EQ(DOCXHelper::ETATFromVTextAnchor(text16(u"bottom-baseline").get()), 2);
    EXPECT_EQ(DOCXHelper::ETATFromVTextAnchor(text16(u"middle-center").get()), 4);
    EXPECT_EQ(DOCXHelper::ETATFromVTextAnchor(text16(u"sideways").get()), 0);
    EXPECT_EQ(Utf8Of(DOCXHelper::VTextAnchorFromETAT(2).get()), "bottom");
    EXPECT_EQ(Utf8Of(DOCXHelper::VTextAnchorFromETAT(5).get()), "bottom-center");
    EXPECT_EQ(Utf8Of(DOCXHelper::VTextAnchorFromETAT(9).get()), "top");
}

TEST(DOCXHelperConversions, RegionBitsOfCnfStyleAndOverrideTypes) {
    struct Case {
        const char* value;
        uint32_t mask;
    } cases[] = {
        {"100000000000", 1u},
        {"000000001000", 256u},
        {"1", 1u},
        {"", 0u},
        {"0101x1", 2u | 8u | 32u},
        // Characters past the twelve region positions are ignored.
        {"0000000000001111", 0u},
    };
    // The character at index i sets bit i, counted from the left: the "1" at index 8 gives 256. In
    // "0101x1" the "x" sets nothing but still takes up its place, so the last "1" is bit 5, or 32.
    for (const Case& c : cases) {
        EXPECT_EQ(DOCXHelper::DoGetCnfValue(String::fromUTF8(c.value).get()), c.mask) << c.value;
        Ref<XMLDocument> cnf = ParseDOCXFragment(std::string("<w:cnfStyle w:val=\"") + c.value + "\"/>");
        EXPECT_EQ(DOCXHelper::GetCnfValue(cnf->GetRootTag()), c.mask) << c.value;
    }
    EXPECT_EQ(DOCXHelper::GetCnfValue(ParseDOCXFragment("<w:cnfStyle/>")->GetRootTag()), 0u);
    EXPECT_EQ(DOCXHelper::DoGetCnfValue(nullptr), 0u);
    // The north-east cell is bit 8, so 256 matches, while 255, with all eight lower bits set, does
    // not. The whole table has no bit of its own and fails to match even when all bits are set.
    EXPECT_TRUE(DOCXHelper::TableStyleTypeMatchesConditionalFormatValue(text16(u"neCell").get(), 256u));
    EXPECT_FALSE(DOCXHelper::TableStyleTypeMatchesConditionalFormatValue(text16(u"neCell").get(), 255u));
    EXPECT_TRUE(DOCXHelper::TableStyleTypeMatchesConditionalFormatValue(text16(u"swCell").get(), 1u << 11));
    EXPECT_FALSE(DOCXHelper::TableStyleTypeMatchesConditionalFormatValue(text16(u"wholeTable").get(), ~0u));
}

TEST(DOCXHelperConversions, RunsTurnIntoDeletedTextAndBack) {
    Ref<XMLDocument> fragment =
        ParseDOCXFragment("<w:r><w:rPr/><w:t xml:space=\"preserve\"> a </w:t><w:t>b</w:t></w:r>");
    Ref<DOCXRun> run = RunOver(fragment->GetRootTag());
    DOCXHelper::ConvertDOCXRunToDeleted(run.get());
    EXPECT_TRUE(run->m_bDeletedText);
    // The text element is renamed in place, so its "xml:space" attribute stays with it. Without
    // that attribute the blanks around "a" could be dropped by a reader.
    EXPECT_EQ(WrittenChildren(fragment->GetRootTag()),
              "<w:rPr/><w:delText xml:space=\"preserve\"> a </w:delText><w:t>b</w:t>");
    // The way back must restore the original markup exactly and clear the flag, since the run's
    // state and its element names have to agree.
    DOCXHelper::ConvertDOCXRunToUndeleted(run.get());
    EXPECT_FALSE(run->m_bDeletedText);
    EXPECT_EQ(WrittenChildren(fragment->GetRootTag()), "<w:rPr/><w:t xml:space=\"preserve\"> a </w:t><w:t>b</w:t>");
}

TEST(DOCXHelperConversions, UnitsColoursAndRunText) {
    struct UnitCase {
        int32_t emu;
        int16_t twips;
    } units[] = {{914400, 1440},
                 {635, 0},
                 {1270, 1},
                 {-914400, -1440},
                 // 2^31 - 1 EMUs is 3381864 twips, whose low 16 bits (39528) are kept.
                 {INT32_MAX, static_cast<int16_t>(39528 - 65536)}};
    for (const UnitCase& c : units) EXPECT_EQ(DOCXHelper::EMUToTwips(c.emu), c.twips) << c.emu;
    EXPECT_EQ(DOCXHelper::TwipsToEMU(1440), 914400);
    EXPECT_EQ(DOCXHelper::TwipsToEMU(11), 6984);
    // The most negative 16-bit value is -32768 * 635 = -20807680, far inside 32 bits, so this
    // direction cannot overflow.
    EXPECT_EQ(DOCXHelper::TwipsToEMU(INT16_MIN), -20807680);

    EXPECT_EQ(Utf8Of(DOCXHelper::ShapeColorStringFromColor(0xFF0000FFu).get()), "#FF0000");
    // Zero red still takes two digits; without the padding the string would be too short to be a
    // six-digit colour. The alpha byte FF is not written.
    EXPECT_EQ(Utf8Of(DOCXHelper::ShapeColorStringFromColor(0x00A0B0FFu).get()), "#00A0B0");
    // A transparent colour still names its red, green and blue.
    EXPECT_EQ(Utf8Of(DOCXHelper::ShapeColorStringFromColor(0x12345600u).get()), "#123456");

    // Ends in an explicit 0 because the text is passed as a bare pointer without a length. Tab,
    // carriage return and line feed are the control characters that XML 1.0 allows, and the
    // ampersand comes through unescaped.
    const char16_t raw[] = {u'a', 0x0001, u'b', u'\t', u'c', 0x001F, u'\r', u'\n', u'&', 0x00E9, 0};
    EXPECT_EQ(DOCXHelper::ProcessTextForOutput(String::literal(raw).get())->view(), u"ab\tc\r\n&\u00e9");
    EXPECT_TRUE(DOCXHelper::ProcessTextForOutput(nullptr)->empty());
    // What XML cannot hold goes; a whole surrogate pair stays.
    const char16_t unpaired[] = {u'a', 0xD800, u'b', 0xDC00, 0xFFFE, 0xFFFF, 0xD83D, 0xDE00, 0xDBFF, 0};
    // A high surrogate stays only with a low one right after it: D800 is followed by "b" and DBFF
    // by the end, so both go, as does the lone DC00. D83D with DE00 is U+1F600 and is kept.
    EXPECT_EQ(DOCXHelper::ProcessTextForOutput(String::literal(unpaired).get())->view(), u"ab\U0001F600");
}

}  // namespace
}  // namespace tsr
