// The DrawingML property readers of OpenXMLHelper: text-body properties, transforms, adjust
// guides, the name tables, and integer attributes that overflow.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLHelper.h"
#include "engine/containers/XMLTag.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/ooxml/OpenXMLGrpXfrm.h"
#include "engine/ooxml/OpenXMLHelper.h"

namespace tsr {
namespace {

// Parses small XML fragments and calls the static readers of OpenXMLHelper on the root tag,
// without a slide or a package. Most readers return whether they found something and write through
// an out parameter, so the tests first fill that parameter with a value no correct reading gives
// and then check whether it was replaced. Integers that do not fit in 32 bits count as missing, a
// rule that the insets, transforms and line widths share. The guide tests also write to the tree
// and read the result back.
constexpr const char* kDrawingPropsNamespaces =
    " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
    " xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\""
    " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"";

// The text is the root's inside; the root is a p:sp unless given.
Ref<XMLDocument> parseDrawingProps(const std::string& inner, const std::string& root = "p:sp",
                                   const std::string& attributes = "") {
    // The attributes follow the namespace declarations in the start tag, so a caller can add a
    // further xmlns as well as plain attributes such as rot.
    const std::string text = "<" + root + kDrawingPropsNamespaces + " " + attributes + ">" + inner + "</" + root + ">";
    // The tests work with plain pointers to tags, so they hold on to the returned document for as
    // long as they read from it.
    return XMLHelper::ParseXML(String::fromUTF8(text.c_str()).get(), false, false);
}

TEST(OpenXMLDrawingProps, CheckedIntegersTreatOverflowAsAbsent) {
    struct {
        const char16_t* text;
        // Tells whether the number fits, not whether the text was one: guide gives true with 0,
        // because no digits is not an overflow. Leading blanks and a plus sign are accepted, and
        // reading stops at the first other character, so 12px gives 12.
        bool read;
        int32_t value;
    } cases[] = {
        {u"2147483647", true, 2147483647},
        {u"-2147483648", true, INT32_MIN},
        {u"2147483648", false, 7},
        {u"-2147483649", false, 7},
        {u"99999999999999", false, 7},
        {u" 12px", true, 12},
        {u"guide", true, 0},
        {u"+5", true, 5},
    };
    for (const auto& c : cases) {
        // Starts at 7, which none of the readable cases gives, so an expected 7 means that the
        // value was left alone.
        int32_t value = 7;
        EXPECT_EQ(OpenXMLHelper::numberFromStringChecked(String::literal(c.text).get(), &value), c.read)
            << String::literal(c.text)->toUTF8();
        EXPECT_EQ(value, c.value) << String::literal(c.text)->toUTF8();
    }
    int32_t untouched = 7;
    // A null string is handled like an overflow: false, and the value stays.
    EXPECT_FALSE(OpenXMLHelper::numberFromStringChecked(nullptr, &untouched));
    EXPECT_EQ(untouched, 7);
}

TEST(OpenXMLDrawingProps, TextAnchoring) {
    struct {
        const char* bodyPr;
        // True as soon as a:bodyPr has anchor or anchorCtr, even if the value is then left alone:
        // anchor="dist" is found but keeps 99.
        bool found;
        // The codes are 0 for t and 2 for b, and anchorCtr adds 3, so b with centring gives 5 and
        // ctr with centring 4.
        int32_t anchoring;
    } cases[] = {
        {"<a:bodyPr anchor=\"ctr\" anchorCtr=\"1\"/>", true, 4},
        {"<a:bodyPr anchorCtr=\"1\"/>", true, 99},  // centring alone leaves the value
        {"<a:bodyPr anchor=\"t\"/>", true, 0},
        {"<a:bodyPr anchor=\"b\" anchorCtr=\"0\"/>", true, 2},
        {"<a:bodyPr anchor=\"b\" anchorCtr=\"true\"/>", true, 5},
        {"<a:bodyPr anchor=\"dist\"/>", true, 99},
        {"<a:bodyPr wrap=\"none\"/>", false, 99},
        {"<a:p/>", false, 99},
    };
    for (const auto& c : cases) {
        const Ref<XMLDocument> doc = parseDrawingProps(c.bodyPr, "p:txBody");
        // 99 is no anchoring code, so it marks the cases where nothing was written.
        int32_t anchoring = 99;
        EXPECT_EQ(OpenXMLHelper::GetETAT(doc->GetRootTag(), &anchoring), c.found) << c.bodyPr;
        EXPECT_EQ(anchoring, c.anchoring) << c.bodyPr;
    }
}

TEST(OpenXMLDrawingProps, InsetsWrapAndAutofit) {
    const Ref<XMLDocument> doc = parseDrawingProps(
        "<a:bodyPr lIns=\"91440\" tIns=\"45720\" rIns=\"99999999999\" wrap=\"square\">"
        "<a:normAutofit fontScale=\"62500\" lnSpcReduction=\"20%\"/></a:bodyPr>",
        "p:txBody");
    const XMLTag* body = doc->GetRootTag();
    double inches = -1;
    EXPECT_TRUE(OpenXMLHelper::GetLeftInset(body, &inches));
    // 91440 of the 914400 units in an inch are 0.1, and 45720 are 0.05.
    EXPECT_DOUBLE_EQ(inches, 0.1);
    EXPECT_TRUE(OpenXMLHelper::GetTopInset(body, &inches));
    EXPECT_DOUBLE_EQ(inches, 0.05);
    // Beyond 32 bits the inset counts as not given; so does one that is missing.
    inches = -1;
    EXPECT_FALSE(OpenXMLHelper::GetRightInset(body, &inches));
    EXPECT_FALSE(OpenXMLHelper::GetBottomInset(body, &inches));
    // Neither call wrote: one value is too large for 32 bits and the other is not in the file. The
    // caller's own default survives in both cases.
    EXPECT_EQ(inches, -1);

    // Set to the opposite of the expected answer, so that only a real write can pass; the none
    // case below starts from true for the same reason.
    bool wrap = false;
    EXPECT_TRUE(OpenXMLHelper::GetWrapText(body, &wrap));
    EXPECT_TRUE(wrap);
    double scale = 1.0;
    double reduction = 0.0;
    EXPECT_TRUE(OpenXMLHelper::GetNormAutoFitInfo(body, &scale, &reduction));
    // The two attributes use the two notations for a share: 62500 is in 1/100000 and gives 0.625,
    // while 20% carries its sign and gives 0.2.
    EXPECT_DOUBLE_EQ(scale, 0.625);
    EXPECT_DOUBLE_EQ(reduction, 0.2);

    const Ref<XMLDocument> plain = parseDrawingProps("<a:bodyPr wrap=\"none\"/>", "p:txBody");
    wrap = true;
    EXPECT_TRUE(OpenXMLHelper::GetWrapText(plain->GetRootTag(), &wrap));
    EXPECT_FALSE(wrap);
    const Ref<XMLDocument> bare = parseDrawingProps("<a:bodyPr/>", "p:txBody");
    wrap = true;
    // Without a wrap attribute the reader returns false and keeps the value, so true here is the
    // caller's own and not a default of the reader.
    EXPECT_FALSE(OpenXMLHelper::GetWrapText(bare->GetRootTag(), &wrap));
    EXPECT_TRUE(wrap);
    EXPECT_FALSE(OpenXMLHelper::GetNormAutoFitInfo(bare->GetRootTag(), &scale, &reduction));
}

TEST(OpenXMLDrawingProps, GroupAndFrameTransforms) {
    const Ref<XMLDocument> doc = parseDrawingProps(
        "<a:off x=\"914400\" y=\"457200\"/><a:ext cx=\"1828800\" cy=\"99999999999\"/>"
        "<a:chExt cx=\"914400\" cy=\"914400\"/>",
        "a:xfrm", "rot=\"5400000\" flipH=\"1\"");
    OpenXMLGrpXfrm transform;
    // Values other than 0 are set beforehand because the fragment has no a:chOff; they show the
    // difference between kept and cleared.
    transform.m_xChOffset = 3.0;
    transform.m_yChOffset = 4.0;
    OpenXMLHelper::GetGroupTransformValues(doc->GetRootTag(), &transform);
    // Rotation is stored in 1/60000 of a degree: 5400000 / 60000 = 90.
    EXPECT_DOUBLE_EQ(transform.m_degRotation, 90.0);
    EXPECT_TRUE(transform.m_bFlipH);
    EXPECT_FALSE(transform.m_bFlipV);
    // In inches: 914400 is 1, 457200 is 0.5 and 1828800 is 2.
    EXPECT_DOUBLE_EQ(transform.m_xOffset, 1.0);
    EXPECT_DOUBLE_EQ(transform.m_yOffset, 0.5);
    EXPECT_DOUBLE_EQ(transform.m_cxExt, 2.0);
    EXPECT_DOUBLE_EQ(transform.m_cyExt, 0.0);  // an overflowing length counts as not given: 0
    EXPECT_DOUBLE_EQ(transform.m_cxChExt, 1.0);
    // Without a:chOff the child offset stays.
    EXPECT_DOUBLE_EQ(transform.m_xChOffset, 3.0);
    EXPECT_DOUBLE_EQ(transform.m_yChOffset, 4.0);

    // A frame takes offset and extent only.
    OpenXMLGrpXfrm frame;
    // The frame is read from the same tag, which does hold rot and flipH. The 10 must survive,
    // since a reader that took the rotation would put 90 here.
    frame.m_degRotation = 10.0;
    OpenXMLHelper::GetGraphicFrameTransformValues(doc->GetRootTag(), &frame);
    EXPECT_DOUBLE_EQ(frame.m_degRotation, 10.0);
    EXPECT_FALSE(frame.m_bFlipH);
    EXPECT_DOUBLE_EQ(frame.m_xOffset, 1.0);
    // The tag states a child extent of one inch, and the frame reader passes over it.
    EXPECT_DOUBLE_EQ(frame.m_cxChExt, 0.0);
}

// A group's transform as files write it (offset, extent, child offset, child extent, plain digits)
// is read in place; every other form must read as the look-up by name and the number reading do.
TEST(OpenXMLDrawingProps, GroupTransformsInCommonAndOtherForms) {
    struct {
        const char* what;
        const char* attributes;
        const char* children;
        // Only the horizontal values are compared; the vertical ones are 0 in each case. One inch
        // is 914400, so 457200 is 0.5 and 2743200 is 3.
        double degrees, x, cx, chX, chCx;
    } cases[] = {
        {"as written", "rot=\"5400000\"",
         "<a:off x=\"914400\" y=\"0\"/><a:ext cx=\"1828800\" cy=\"0\"/><a:chOff x=\"457200\" y=\"0\"/>"
         "<a:chExt cx=\"2743200\" cy=\"0\"/>",
         90, 1, 2, 0.5, 3},
        {"children in another order", "",
         "<a:chExt cx=\"2743200\" cy=\"0\"/><a:chOff x=\"457200\" y=\"0\"/><a:ext cx=\"1828800\" cy=\"0\"/>"
         "<a:off x=\"914400\" y=\"0\"/>",
         0, 1, 2, 0.5, 3},
        {"a child repeated", "",
         "<a:off x=\"914400\" y=\"0\"/><a:off x=\"0\" y=\"0\"/><a:ext cx=\"1828800\" cy=\"0\"/>"
         "<a:chOff x=\"457200\" y=\"0\"/>",
         0, 1, 2, 0.5, 0},
        {"a child of another prefix", "",
         "<a:off x=\"914400\" y=\"0\"/><a:ext cx=\"1828800\" cy=\"0\"/><b:chOff x=\"457200\" y=\"0\"/>"
         "<a:chExt cx=\"2743200\" cy=\"0\"/>",
         0, 1, 2, 0, 3},
        {"rotation and values by references", "rot=\"&#53;400000\"",
         "<a:off x=\"&#57;14400\" y=\"0\"/><a:ext cx=\"1828800\" cy=\"0\"/><a:chOff x=\"457200\" y=\"0\"/>"
         "<a:chExt cx=\"2743200\" cy=\"0\"/>",
         90, 1, 2, 0.5, 3},
        {"signs, blanks and nine digits", "rot=\"-5400000\"",
         "<a:off x=\"+914400\" y=\"0\"/><a:ext cx=\" 1828800\" cy=\"0\"/><a:chOff x=\"000457200\" y=\"0\"/>"
         "<a:chExt cx=\"-2743200\" cy=\"0\"/>",
         -90, 1, 2, 0.5, -3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Ref<XMLDocument> doc = parseDrawingProps(c.children, "a:xfrm", c.attributes);
        // A fresh transform for each case, so a child that is not found shows as 0. With a
        // repeated a:off the first one counts (1, not 0). b:chOff stands where a:chOff is expected
        // but has another prefix, so the child offset keeps its initial 0.
        OpenXMLGrpXfrm transform;
        OpenXMLHelper::GetGroupTransformValues(doc->GetRootTag(), &transform);
        // The reference &#53; is the digit 5, so the escaped rotation is again 5400000 and gives
        // 90. A leading minus is kept: -5400000 gives -90.
        EXPECT_DOUBLE_EQ(transform.m_degRotation, c.degrees);
        EXPECT_DOUBLE_EQ(transform.m_xOffset, c.x);
        EXPECT_DOUBLE_EQ(transform.m_cxExt, c.cx);
        EXPECT_DOUBLE_EQ(transform.m_xChOffset, c.chX);
        // Missing in the repeated-child case, where the extra a:off takes up one of the four
        // places and a:chExt is left out, so 0 is expected. A negative extent is not clamped:
        // -2743200 gives -3.
        EXPECT_DOUBLE_EQ(transform.m_cxChExt, c.chCx);
    }
}

// An offset's and an extent's values are found by name however the file orders or adds to them;
// one not there reads as 0.
TEST(OpenXMLDrawingProps, TransformPairsInAnyOrder) {
    struct {
        const char* off;
        const char* ext;
        // An attribute given twice counts by its first value: x="914400" x="0" reads 1, and y,
        // which is not there, reads 0. Names must match whole, so neither xx nor c nor cyy is
        // taken for x, cx or cy.
        double x, y, cx, cy;
    } cases[] = {
        {"x=\"914400\" y=\"457200\"", "cx=\"1828800\" cy=\"914400\"", 1, 0.5, 2, 1},
        {"y=\"457200\" x=\"914400\"", "cy=\"914400\" cx=\"1828800\"", 1, 0.5, 2, 1},
        {"x=\"914400\" x=\"0\"", "cx=\"1828800\" cx=\"0\"", 1, 0, 2, 0},
        {"x=\"914400\" q=\"1\" y=\"457200\"", "cx=\"1828800\"", 1, 0.5, 2, 0},
        {"xx=\"914400\" yy=\"457200\"", "c=\"1\" cyy=\"2\"", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const Ref<XMLDocument> doc =
            parseDrawingProps(std::string("<a:off ") + c.off + "/><a:ext " + c.ext + "/>", "a:xfrm", "");
        // Made anew for each case, so that no value of the case before can stand in for a missing
        // attribute.
        OpenXMLGrpXfrm frame;
        OpenXMLHelper::GetGraphicFrameTransformValues(doc->GetRootTag(), &frame);
        SCOPED_TRACE(std::string(c.off) + " " + c.ext);
        EXPECT_DOUBLE_EQ(frame.m_xOffset, c.x);
        EXPECT_DOUBLE_EQ(frame.m_yOffset, c.y);
        EXPECT_DOUBLE_EQ(frame.m_cxExt, c.cx);
        EXPECT_DOUBLE_EQ(frame.m_cyExt, c.cy);
    }
}

TEST(OpenXMLDrawingProps, AdjustGuidesReadWrittenAndRemoved) {
    // The geometry starts without a list of guides, the state in which the first write has the
    // most to create.
    const Ref<XMLDocument> doc = parseDrawingProps("<p:spPr><a:prstGeom prst=\"roundRect\"/></p:spPr>");
    XMLTag* shape = doc->GetRootTag();
    // No a:avLst yet: setting makes it and the guide.
    OpenXMLHelper::SetAdjustPercentage(shape, 0.5);
    // Looked up once and then kept: the later writes and the removal change the list below this
    // tag, not the tag itself.
    const XMLTag* prstGeom =
        OpenXMLHelper::findDrawingChildNamed(OpenXMLHelper::findDrawingChildNamed(shape, u"p:spPr"), u"a:prstGeom");
    // Asked for in capitals on purpose: guide names are matched without regard to case, while the
    // name written to the file is the small adj.
    const XMLTag* guide = OpenXMLHelper::FindGuide(prstGeom, String::literal(u"ADJ").get());
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->GetUnquotedAttributeValue(String::literal(u"name").get())->toUTF8(), "adj");
    // The share is written in 1/100000, so 0.5 becomes 50000.
    EXPECT_EQ(guide->GetUnquotedAttributeValue(String::literal(u"fmla").get())->toUTF8(), "val 50000");
    // A second write replaces the formula rather than adding a guide.
    OpenXMLHelper::SetAdjustPercentage(shape, 0.25);
    // adj and adj1 are separate guides. After three writes the list holds two entries, because the
    // second write to adj reused the first one.
    OpenXMLHelper::SetAdjust1Percentage(shape, 0.75);
    EXPECT_EQ(OpenXMLHelper::findDrawingChildNamed(prstGeom, u"a:avLst")->GetSubTagCount(), 2u);
    double value = 0;
    EXPECT_TRUE(OpenXMLHelper::GetAdjustPercentage(prstGeom, &value));
    EXPECT_DOUBLE_EQ(value, 0.25);
    EXPECT_TRUE(OpenXMLHelper::GetAdjust1Percentage(prstGeom, &value));
    EXPECT_DOUBLE_EQ(value, 0.75);

    // Takes away adj only. The read after it fails and leaves -1 in place, while adj1 can still be
    // read.
    OpenXMLHelper::RemoveAdjustGuide(shape);
    value = -1;
    EXPECT_FALSE(OpenXMLHelper::GetAdjustPercentage(prstGeom, &value));
    EXPECT_EQ(value, -1);
    EXPECT_TRUE(OpenXMLHelper::GetAdjust1Percentage(prstGeom, &value));

    // A shape without a:prstGeom is not given one.
    const Ref<XMLDocument> custom = parseDrawingProps("<p:spPr><a:custGeom/></p:spPr>");
    OpenXMLHelper::SetAdjustPercentage(custom->GetRootTag(), 0.5);
    // The count stays at 1, the a:custGeom itself, so the write added nothing next to it.
    EXPECT_EQ(OpenXMLHelper::findDrawingChildNamed(custom->GetRootTag(), u"p:spPr")->GetSubTagCount(), 1u);
}

TEST(OpenXMLDrawingProps, GuideFormulas) {
    struct {
        const char16_t* formula;
        double value;
    } cases[] = {
        {u"val 50000", 0.5}, {u"VAL 25%", 0.25}, {u"val", 0.0}, {u"*/ w adj 100000", 0.0}, {u"val 0", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(OpenXMLHelper::GetFormulaValueFromString(String::literal(c.formula).get()), c.value)
            << String::literal(c.formula)->toUTF8();
    // Null also gives 0, so a caller cannot tell a missing formula from val 0 by the result.
    EXPECT_DOUBLE_EQ(OpenXMLHelper::GetFormulaValueFromString(nullptr), 0.0);
    EXPECT_EQ(OpenXMLHelper::GetStringFromFormulaValue(0.5)->toUTF8(), "val 50000");
    // A share below zero is written as 0: -1 does not become -100000.
    EXPECT_EQ(OpenXMLHelper::GetStringFromFormulaValue(-1.0)->toUTF8(), "val 0");
}

TEST(OpenXMLDrawingProps, NameTables) {
    // Pattern names of one length share units (pct45 against pct40 and pct50): a name is known by
    // all of its units, not the one that tells the table's names apart.
    struct {
        const char16_t* name;
        // -1 stands for an unknown name, because 0 is a real pattern (cross). Case counts here,
        // unlike in the guide names: Pct5 and ltHorZ are unknown.
        int32_t pattern;
    } patterns[] = {
        {u"cross", 0},   {u"pct40", 31}, {u"pct5", 32},   {u"pct50", 33},       {u"zigZag", 53},
        {u"Pct5", -1},   {u"", -1},      {u"ltHorz", 21}, {u"dkHorz", 9},       {u"wdUpDiag", 51},
        {u"ltHorZ", -1}, {u"pct45", -1}, {u"pct55", -1},  {u"smConfettiX", -1},
    };
    for (const auto& c : patterns)
        EXPECT_EQ(OpenXMLHelper::PatternTypeFromPatternValue(String::literal(c.name).get()), c.pattern)
            << String::literal(c.name)->toUTF8();
    EXPECT_EQ(OpenXMLHelper::PatternTypeFromPatternValue(nullptr), -1);

    // Each name goes through all three tables, so a row also shows what the other two answer for a
    // name they do not know.
    struct {
        const char16_t* name;
        // An unknown name gives 0, the same as solid, so the line is then drawn without dashes.
        int32_t dash;
        // The index starts at 0 with dk1, so 0 cannot mean unknown; that is 0xFFFFFFFF. Case
        // matters: Accent1 is not found.
        uint32_t scheme;
        int32_t arrowhead;
    } names[] = {
        {u"solid", 0, 0xFFFFFFFF, 0},
        {u"sysDash", 1, 0xFFFFFFFF, 0},
        {u"sysDashDotDot", 2, 0xFFFFFFFF, 0},
        {u"lgDashDot", 3, 0xFFFFFFFF, 0},
        {u"sysDot", 4, 0xFFFFFFFF, 0},
        {u"dk1", 0, 0, 0},
        {u"lt2", 0, 3, 0},
        {u"accent6", 0, 9, 0},
        {u"folHlink", 0, 11, 0},
        {u"Accent1", 0, 0xFFFFFFFF, 0},
        {u"stealth", 0, 0xFFFFFFFF, 2},
        {u"arrow", 0, 0xFFFFFFFF, 5},
    };
    for (const auto& c : names) {
        const Ref<String> name = String::literal(c.name);
        EXPECT_EQ(OpenXMLHelper::LineStyleFromPrstDash(name.get()), c.dash) << name->toUTF8();
        EXPECT_EQ(OpenXMLHelper::GetClrSchemeIndex(name.get()), c.scheme) << name->toUTF8();
        EXPECT_EQ(OpenXMLHelper::ArrowheadStyleFromString(name.get()), c.arrowhead) << name->toUTF8();
    }
    EXPECT_EQ(OpenXMLHelper::StringFromArrowheadStyle(3)->toUTF8(), "diamond");
    // 0 is what the reading gives for a name it does not know, and it has no name to write back; 6
    // lies past the last style. Both give null, so a caller must check before using the string.
    EXPECT_EQ(OpenXMLHelper::StringFromArrowheadStyle(0), nullptr);
    EXPECT_EQ(OpenXMLHelper::StringFromArrowheadStyle(6), nullptr);
    EXPECT_DOUBLE_EQ(OpenXMLHelper::ArrowheadDimensionFromString(String::literal(u"sm").get()), 0.25);
    EXPECT_DOUBLE_EQ(OpenXMLHelper::ArrowheadDimensionFromString(String::literal(u"lg").get()), 0.75);
    // A missing size reads as 0.5, the middle one, which is written as med.
    EXPECT_DOUBLE_EQ(OpenXMLHelper::ArrowheadDimensionFromString(nullptr), 0.5);
    EXPECT_EQ(OpenXMLHelper::StringFromArrowheadDimension(0.29)->toUTF8(), "sm");
    EXPECT_EQ(OpenXMLHelper::StringFromArrowheadDimension(0.5)->toUTF8(), "med");
    // The size is not rounded to the nearest of the three: 0.6 is closer to 0.5 than to 0.75 and
    // still becomes lg.
    EXPECT_EQ(OpenXMLHelper::StringFromArrowheadDimension(0.6)->toUTF8(), "lg");
}

TEST(OpenXMLDrawingProps, PictureLineUsesItsShortDashTable) {
    struct {
        const char* line;
        // True when at least one detail was read. An a:ln whose only attribute overflows counts as
        // not found, and so does a picture with no a:ln at all.
        bool found;
        double width;
        uint32_t color;
        // The short table knows fewer names than LineStyleFromPrstDash: sysDash gives 0 here and 1
        // there. A dash element with an unlisted name still writes 0, whereas no dash element
        // leaves -1.
        int32_t dash;
        // Handed back apart from the colour: an alpha of 40000 gives 0.4, while the colour itself
        // stays opaque at 0xFF0000FF.
        double alpha;
    } cases[] = {
        {"<a:ln w=\"25400\"><a:solidFill><a:srgbClr val=\"FF0000\"><a:alpha val=\"40000\"/></a:srgbClr>"
         "</a:solidFill><a:prstDash val=\"lgDash\"/></a:ln>",
         true, 2.0, 0xFF0000FF, 3, 0.4},
        {"<a:ln><a:prstDash val=\"sysDash\"/></a:ln>", true, -1, 0, 0, 1},  // not in the short table
        {"<a:ln w=\"99999999999\"/>", false, -1, 0, -1, 1},
        {"<a:noFill/>", false, -1, 0, -1, 1},
    };
    for (const auto& c : cases) {
        const Ref<XMLDocument> doc = parseDrawingProps(std::string("<p:spPr>") + c.line + "</p:spPr>", "p:pic");
        // The four start values show field by field what was written; in the second case the width
        // and colour stay as set here and only the dash changes.
        double width = -1;
        uint32_t color = 0;
        int32_t dash = -1;
        double alpha = 1;
        EXPECT_EQ(OpenXMLHelper::GetLineDetailsFromXMLPicTag(doc->GetRootTag(), &color, &width, &dash, &alpha), c.found)
            << c.line;
        EXPECT_DOUBLE_EQ(width, c.width) << c.line;
        EXPECT_EQ(color, c.color) << c.line;
        EXPECT_EQ(dash, c.dash) << c.line;
        EXPECT_DOUBLE_EQ(alpha, c.alpha) << c.line;
    }
}

TEST(OpenXMLDrawingProps, ShapeLookupsInTheShapesOwnNamespace) {
    const Ref<XMLDocument> doc = parseDrawingProps(
        "<xdr:nvPicPr><xdr:nvPr><xdr:ph type=\"pic\"/></xdr:nvPr></xdr:nvPicPr>"
        "<xdr:spPr><a:xfrm/><a:prstGeom prst=\"ellipse\"/></xdr:spPr>",
        "xdr:pic", "xmlns:xdr=\"x\"");
    const XMLTag* picture = doc->GetRootTag();
    // Receives the tag in which the geometry was found, here the shape-properties tag, next to the
    // preset name that is returned.
    ObjectRef holder;
    const Ref<String> preset = OpenXMLHelper::GetShapePrst(picture, &holder);
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(preset->toUTF8(), "ellipse");
    ASSERT_NE(holder.Object(), nullptr);
    // The prefix is taken from the shape: a root named xdr:pic is searched for xdr:spPr and not
    // p:spPr. The placeholder look-up below follows the same rule.
    EXPECT_EQ(dynamic_cast<XMLTag*>(holder.Object())->NameView(), u"xdr:spPr");
    ASSERT_NE(OpenXMLHelper::GetXMLXFrmTagFromXMLPicTag(picture), nullptr);
    const XMLTag* placeholder = OpenXMLHelper::GetShapePlaceholderTag(picture);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->NameView(), u"xdr:ph");

    // A shape looks under nvSpPr, not nvPicPr; without spPr the holder is emptied.
    const Ref<XMLDocument> shape = parseDrawingProps("<p:nvPicPr><p:nvPr><p:ph/></p:nvPr></p:nvPicPr><a:noFill/>");
    // The root is p:sp, so the non-visual properties are expected under p:nvSpPr; the placeholder
    // that stands under p:nvPicPr is not found.
    EXPECT_EQ(OpenXMLHelper::GetShapePlaceholderTag(shape->GetRootTag()), nullptr);
    EXPECT_EQ(OpenXMLHelper::GetShapePrst(shape->GetRootTag(), &holder), nullptr);
    // The holder still pointed into the picture's document from the call above. Emptying it keeps
    // a caller from taking that old tag for a result of this shape.
    EXPECT_EQ(holder.Object(), nullptr);
    // The a:noFill is looked for directly under the tag given, which has no shape properties here.
    EXPECT_TRUE(OpenXMLHelper::GetNoFill(shape->GetRootTag()));
}

TEST(OpenXMLDrawingProps, FallbackListLevelAndShading) {
    const Ref<XMLDocument> doc = parseDrawingProps(
        "<mc:AlternateContent><mc:Choice Requires=\"v\"><p:blipFill n=\"choice\"/></mc:Choice>"
        "<mc:Fallback><p:blipFill n=\"fallback\"/></mc:Fallback></mc:AlternateContent>"
        "<a:lvl2pPr/>");
    // The wanted tag is not a direct child, so the search goes on in mc:Fallback. The mc:Choice
    // comes first in the file and holds the same name, yet it is passed over.
    const XMLTag* found = OpenXMLHelper::FindSubTagOrFallback(doc->GetRootTag(), String::literal(u"p:blipFill").get());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetUnquotedAttributeValue(String::literal(u"n").get())->toUTF8(), "fallback");
    EXPECT_EQ(OpenXMLHelper::FindSubTagOrFallback(doc->GetRootTag(), String::literal(u"p:spPr").get()), nullptr);
    // Levels count from 0 and the tag names from 1, so level 1 is a:lvl2pPr. Level 0 has no tag
    // here and gives null.
    ASSERT_NE(OpenXMLHelper::GetListLevelXMLTag(doc->GetRootTag(), 1), nullptr);
    EXPECT_EQ(OpenXMLHelper::GetListLevelXMLTag(doc->GetRootTag(), 0), nullptr);
    EXPECT_EQ(OpenXMLHelper::GetListLevelXMLTag(nullptr, 1), nullptr);
    // The nine names a list style holds, and past them the names a hostile file may use.
    const Ref<XMLDocument> levels =
        parseDrawingProps("<a:lvl0pPr n=\"0\"/><a:lvl1pPr n=\"1\"/><a:lvl9pPr n=\"9\"/><a:lvl10pPr n=\"10\"/>");
    // The name is always made from level + 1, also outside 0 to 8: -1 looks for a:lvl0pPr and 9
    // for a:lvl10pPr. Nothing is clamped to the nearest valid level.
    for (const auto& [level, name] : {std::pair{-1, "0"}, std::pair{0, "1"}, std::pair{8, "9"}, std::pair{9, "10"}}) {
        const XMLTag* tag = OpenXMLHelper::GetListLevelXMLTag(levels->GetRootTag(), level);
        ASSERT_NE(tag, nullptr) << level;
        EXPECT_EQ(tag->GetUnquotedAttributeValue(String::literal(u"n").get())->toUTF8(), name);
    }

    const Ref<XMLDocument> shading = XMLHelper::ParseXML(
        String::literal(u"<w:shd xmlns:w='w' w:val='pct50' w:color='FF0000' w:fill='00FF00'/>").get(), false, false);
    // The fill alone decides: the pct50 pattern does not mix the red of w:color into it, and the
    // result is opaque green.
    EXPECT_EQ(OpenXMLHelper::ColorFromShdTag(shading->GetRootTag()), 0x00FF00FFu);
    // With neither colour nor fill the result is white with an alpha of 0, which differs from a
    // stated white, 0xFFFFFFFF.
    EXPECT_EQ(OpenXMLHelper::ColorFromShd(String::literal(u"solid").get(), nullptr, nullptr), 0xFFFFFF00u);
}

}  // namespace
}  // namespace tsr
