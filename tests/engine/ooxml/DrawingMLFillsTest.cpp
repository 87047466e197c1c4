// Fills, lines and pictures of shapes read from a slide: explicit fills after style fills, the
// gradient and pattern models, pictures only from entries of the package reached through its
// checked load, their crop, opacity and original size, and line widths, dashes and arrowheads.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLHelper.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryLineStyle.h"
#include "engine/ooxml/OpenXMLReaderWriter_Fills.h"
#include "engine/ooxml/OpenXMLReaderWriter_Shapes.h"
#include "tests/support/drawing/DrawingMLSlideHook.h"
#include "tests/support/drawing/DrawingMLTestPackage.h"

namespace tsr {
namespace {

using FillsSlide = tsr::testing::DrawingMLTestSlide;

// An sp of the given preset, 2 x 1 inches, with spPr content after the geometry and an optional
// style.
std::string filledShape(const std::string& spPr, const std::string& style = "", const std::string& prst = "rect",
                        const std::string& cx = "1828800") {
    return "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"s\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm>"
           "<a:off x=\"0\" y=\"0\"/><a:ext cx=\"" +
           cx + "\" cy=\"914400\"/></a:xfrm><a:prstGeom prst=\"" + prst + "\"><a:avLst/></a:prstGeom>" + spPr +
           "</p:spPr>" + style + "</p:sp>";
}

std::string picture(const std::string& blipFill, const std::string& cx = "1371600") {
    return "<p:pic><p:nvPicPr><p:cNvPr id=\"4\" name=\"p\"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr>" + blipFill +
           "<p:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"" + cx +
           "\" cy=\"914400\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr></p:pic>";
}

// The stop at a position, whatever order the gradient keeps them in; 0 when there is none.
uint32_t gradientStopColor(const TessaryGradient* gradient, double position) {
    for (const auto& stop : gradient->GetGraduationColors())
        if (stop->GetPercentage() == position) return stop->GetColor_();
    return 0;
}

// A shape whose fill is solid or none: its type, colour and opacity, and no picture.
struct PlainFillCase {
    const char* what;
    std::string shape;
    int32_t type;
    uint32_t color;
    double opacity;
};

void expectPlainFill(const PlainFillCase& c) {
    FillsSlide slide(c.shape);
    TessaryGraphicObjectBase* shape = slide.shape(0);
    ASSERT_NE(shape, nullptr) << c.what;
    TessaryFillStyle* fill = shape->GetFillStyle();
    EXPECT_EQ(fill->GetFillType(), c.type) << c.what;
    EXPECT_EQ(fill->GetColor_(), c.color) << c.what;
    EXPECT_NEAR(fill->GetOpacity(), c.opacity, 1e-9) << c.what;
    EXPECT_EQ(fill->GetImage(), nullptr) << c.what;
}

TEST(DrawingMLFills, SolidNoneAndGroupFills) {
    const PlainFillCase cases[] = {
        {"solid",
         filledShape("<a:solidFill><a:srgbClr val=\"00FF00\"><a:alpha val=\"40000\"/></a:srgbClr>"
                     "</a:solidFill>"),
         kTessaryFillSolid, 0x00FF00FF, 0x66 / 255.0},
        // accent1 maps to the theme's accent2 through the master's colour map.
        {"scheme colour through the colour map",
         filledShape("<a:solidFill><a:schemeClr val=\"accent1\"/></a:solidFill>"), kTessaryFillSolid, 0xC0504DFF, 1.0},
        {"no fill", filledShape("<a:noFill/>"), kTessaryFillNone, 0xFFFFFFFF, 1.0},
        // A group fill keeps what the shape had: here nothing, the solid fill is not read.
        {"group fill beside a solid fill",
         filledShape("<a:grpFill/><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>"), kTessaryFillNone,
         0xFFFFFFFF, 1.0},
    };
    for (const auto& c : cases) expectPlainFill(c);
}

// A style's fill reference picks a theme fill; its colour stands for phClr there and is resolved
// without the colour map. An explicit fill in spPr comes after and replaces it.
TEST(DrawingMLFills, StyleFillReferences) {
    auto styled = [](const std::string& fillRef, const std::string& spPr = "") {
        return filledShape(spPr, "<p:style><a:lnRef idx=\"0\"/>" + fillRef +
                                     "<a:effectRef idx=\"0\"/><a:fontRef idx=\"minor\"/></p:style>");
    };
    const std::string red = "<a:fillRef idx=\"1\"><a:srgbClr val=\"112233\"/></a:fillRef>";
    const PlainFillCase cases[] = {
        {"1: the solid fill in the reference's colour", styled(red), kTessaryFillSolid, 0x112233FF, 1.0},
        // The colour map would turn accent1 into accent2 (C0504D); a style fill does not consult it.
        {"1: a scheme placeholder colour without the colour map",
         styled("<a:fillRef idx=\"1\"><a:schemeClr val=\"accent1\"/></a:fillRef>"), kTessaryFillSolid, 0x4F81BDFF, 1.0},
        // The solid style fill is stored even when phClr has nothing to stand for: no colour, which
        // is white with nothing of it showing.
        {"1: no placeholder colour", styled("<a:fillRef idx=\"1\"/>"), kTessaryFillSolid, 0xFFFFFFFF, 0.0},
        {"1002: the second background fill", styled("<a:fillRef idx=\"1002\"><a:srgbClr val=\"FF0000\"/></a:fillRef>"),
         kTessaryFillSolid, 0x102030FF, 1.0},
        {"3: a picture style fill changes nothing",
         styled("<a:fillRef idx=\"3\"><a:srgbClr val=\"112233\"/></a:fillRef>"), kTessaryFillNone, 0xFFFFFFFF, 1.0},
        {"1000: selects nothing", styled("<a:fillRef idx=\"1000\"><a:srgbClr val=\"112233\"/></a:fillRef>"),
         kTessaryFillNone, 0xFFFFFFFF, 1.0},
        {"0: selects nothing", styled("<a:fillRef idx=\"0\"><a:srgbClr val=\"112233\"/></a:fillRef>"), kTessaryFillNone,
         0xFFFFFFFF, 1.0},
        {"an explicit fill replaces the style's", styled(red, "<a:solidFill><a:srgbClr val=\"00FF00\"/></a:solidFill>"),
         kTessaryFillSolid, 0x00FF00FF, 1.0},
        {"a group fill takes no style fill", styled(red, "<a:grpFill/>"), kTessaryFillNone, 0xFFFFFFFF, 1.0},
    };
    for (const auto& c : cases) expectPlainFill(c);

    // 2: the theme's gradient, its phClr stops in the reference's colour (the first one tinted).
    FillsSlide gradient(styled("<a:fillRef idx=\"2\"><a:srgbClr val=\"112233\"/></a:fillRef>"));
    ASSERT_NE(gradient.shape(0), nullptr);
    TessaryFillStyle* fill = gradient.shape(0)->GetFillStyle();
    EXPECT_EQ(fill->GetFillType(), kTessaryFillGradient);
    ASSERT_NE(fill->m_pGradient, nullptr);
    EXPECT_EQ(fill->m_pGradient->GetGradientStyle(), 0);
    EXPECT_DOUBLE_EQ(fill->m_pGradient->GetAngle(), 90.0);
    ASSERT_EQ(fill->m_pGradient->GetGraduationColors().size(), 2u);
    EXPECT_EQ(gradientStopColor(fill->m_pGradient.get(), 1.0), 0x112233FFu);
    const uint32_t tinted = gradientStopColor(fill->m_pGradient.get(), 0.0);
    EXPECT_NE(tinted, 0x112233FFu);
    EXPECT_NE(tinted, 0xFFFFFF00u);
}

TEST(DrawingMLFills, GradientStopsAndStyles) {
    FillsSlide slide(
        filledShape("<a:gradFill><a:gsLst><a:gs pos=\"100000\"><a:srgbClr val=\"0000FF\"/></a:gs>"
                    "<a:gs pos=\"0\"><a:srgbClr val=\"FF0000\"/></a:gs><a:gs pos=\"50%\"><a:prstClr val=\"red\"/>"
                    "</a:gs></a:gsLst><a:lin ang=\"2700000\"/></a:gradFill>") +
        filledShape("<a:gradFill><a:gsLst/><a:path path=\"circle\"/></a:gradFill>") +
        filledShape("<a:gradFill><a:path path=\"rect\"/></a:gradFill>") +
        filledShape("<a:gradFill><a:path path=\"shape\"/></a:gradFill>"));
    ASSERT_EQ(slide.objects.size(), 4u);
    TessaryGradient* linear = slide.shape(0)->GetFillStyle()->m_pGradient.get();
    ASSERT_NE(linear, nullptr);
    EXPECT_EQ(slide.shape(0)->GetFillStyle()->GetFillType(), kTessaryFillGradient);
    EXPECT_EQ(linear->GetGradientStyle(), 0);
    EXPECT_DOUBLE_EQ(linear->GetAngle(), 45.0);
    ASSERT_EQ(linear->GetGraduationColors().size(), 3u);
    // A preset colour is no colour a fill can find: the stop is kept with no colour.
    EXPECT_EQ(gradientStopColor(linear, 0.0), 0xFF0000FFu);
    EXPECT_EQ(gradientStopColor(linear, 0.5), 0xFFFFFF00u);
    EXPECT_EQ(gradientStopColor(linear, 1.0), 0x0000FFFFu);
    const int32_t pathStyles[] = {1, 2, 3};
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_NE(slide.shape(i + 1)->GetFillStyle()->m_pGradient, nullptr) << i;
        EXPECT_EQ(slide.shape(i + 1)->GetFillStyle()->m_pGradient->GetGradientStyle(), pathStyles[i]) << i;
    }
}

TEST(DrawingMLFills, PatternFill) {
    FillsSlide slide(filledShape("<a:pattFill prst=\"pct5\"><a:fgClr><a:srgbClr val=\"102030\"/></a:fgClr>"
                                 "<a:bgClr><a:schemeClr val=\"bg1\"/></a:bgClr></a:pattFill>") +
                     filledShape("<a:pattFill prst=\"Pct5\"/>"));
    ASSERT_EQ(slide.objects.size(), 2u);
    TessaryPattern* pattern = slide.shape(0)->GetFillStyle()->m_pPattern.get();
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(slide.shape(0)->GetFillStyle()->GetFillType(), kTessaryFillPattern);
    EXPECT_EQ(pattern->GetPatternType(), 32);
    EXPECT_EQ(pattern->GetForegroundColor_(), 0x102030FFu);
    EXPECT_EQ(pattern->GetBackgroundColor_(), 0xFFFFFFFFu);
    // Names are matched exactly; missing colours are stored as no colour.
    TessaryPattern* unknown = slide.shape(1)->GetFillStyle()->m_pPattern.get();
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->GetPatternType(), -1);
    EXPECT_EQ(unknown->GetForegroundColor_(), 0xFFFFFF00u);
}

// Only a relationship of the part that names an entry inside the package loads a picture.
TEST(DrawingMLFills, PicturesComeOnlyFromEntriesOfThePackage) {
    const std::string expected = tsr::testing::DrawingMLTestPicture();
    struct {
        const char* id;
        bool loads;
    } cases[] = {
        {"rId1", true},  // ../media/image1.png
        {"rId6", true},  // an absolute target
        {"rId3", false},  // external
        {"rId4", false},  // climbs above the package root
        {"rId5", false},  // no such entry
        {"rId9", false},  // no such relationship
    };
    for (const auto& c : cases) {
        FillsSlide slide(picture("<p:blipFill><a:blip r:embed=\"" + std::string(c.id) + "\"/></p:blipFill>") +
                         filledShape("<a:blipFill><a:blip r:embed=\"" + std::string(c.id) + "\"/></a:blipFill>"));
        ASSERT_EQ(slide.objects.size(), 2u) << c.id;
        auto* image = cast<TessaryImage>(slide.shape(0));
        ASSERT_NE(image, nullptr) << c.id;
        // A picture object always holds attributes; the bytes are what is loaded.
        EXPECT_EQ(image->GetImage() && image->GetImage()->m_pData_, c.loads) << c.id;
        ImageAttributes1* fillPicture = slide.shape(1)->GetFillStyle()->GetImage();
        EXPECT_EQ(fillPicture != nullptr, c.loads) << c.id;
        if (!c.loads) {
            EXPECT_EQ(slide.shape(1)->GetFillStyle()->GetFillType(), kTessaryFillNone) << c.id;
            continue;
        }
        ASSERT_NE(image->GetImage()->m_pData_, nullptr) << c.id;
        const Data* bytes = image->GetImage()->m_pData_.get();
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes->bytes()), bytes->length()), expected) << c.id;
        EXPECT_EQ(image->GetImage()->m_type, ImageAttributes1::PNG) << c.id;
        EXPECT_EQ(slide.shape(1)->GetFillStyle()->GetFillType(), kTessaryFillPicture) << c.id;
        // The shape's size in twips.
        EXPECT_EQ(image->GetImage()->m_uiOriginalWidth, 2160) << c.id;
        EXPECT_EQ(fillPicture->m_uiOriginalWidth, 2880) << c.id;
        EXPECT_EQ(fillPicture->m_uiOriginalHeight, 1440) << c.id;
    }
}

TEST(DrawingMLFills, PictureCropOpacityAndSize) {
    FillsSlide slide(picture("<p:blipFill><a:blip r:embed=\"rId1\"><a:alphaModFix amt=\"50000\"/></a:blip>"
                             "<a:srcRect l=\"10000\" t=\"20%\" b=\"5000\"/><a:stretch/></p:blipFill>") +
                     // 30 inches is more than the 16-bit original size holds: it stops at its largest value.
                     picture("<p:blipFill><a:blip r:embed=\"rId1\"/></p:blipFill>", "27432000") +
                     // The picture inside mc:Fallback is found; mc:Choice is never read.
                     picture("<mc:AlternateContent><mc:Choice Requires=\"x\"><p:blipFill><a:blip r:embed=\"rId5\"/>"
                             "</p:blipFill></mc:Choice><mc:Fallback><p:blipFill><a:blip r:embed=\"rId1\"/>"
                             "<a:srcRect r=\"25000\"/></p:blipFill></mc:Fallback></mc:AlternateContent>"));
    ASSERT_EQ(slide.objects.size(), 3u);
    auto* cropped = cast<TessaryImage>(slide.shape(0));
    ASSERT_NE(cropped, nullptr);
    EXPECT_DOUBLE_EQ(cropped->GetFillStyle()->GetOpacity(), 0.5);
    double left = -1, top = -1, right = -1, bottom = -1;
    cropped->GetCropInfo(&left, &top, &right, &bottom);
    EXPECT_DOUBLE_EQ(left, 0.1);
    EXPECT_DOUBLE_EQ(top, 0.2);
    EXPECT_DOUBLE_EQ(right, 0.0);
    EXPECT_DOUBLE_EQ(bottom, 0.05);

    auto* wide = cast<TessaryImage>(slide.shape(1));
    ASSERT_NE(wide, nullptr);
    ASSERT_NE(wide->GetImage(), nullptr);
    EXPECT_EQ(wide->GetImage()->m_uiOriginalWidth, OpenXMLReaderWriter::kMaxPictureOriginalTwips);
    EXPECT_EQ(wide->GetImage()->m_uiOriginalHeight, 1440);
    EXPECT_DOUBLE_EQ(wide->GetFillStyle()->GetOpacity(), 1.0);

    auto* fallback = cast<TessaryImage>(slide.shape(2));
    ASSERT_NE(fallback, nullptr);
    ASSERT_NE(fallback->GetImage(), nullptr);
    EXPECT_NE(fallback->GetImage()->m_pData_, nullptr);
    fallback->GetCropInfo(&left, &top, &right, &bottom);
    EXPECT_DOUBLE_EQ(right, 0.25);
}

// A path gradient's focus rectangle gives the model's focus nearest its centre; without one the
// model's default corner stays.
TEST(DrawingMLFills, PathGradientFocus) {
    const struct {
        const char* what;
        const char* fillToRect;
        int32_t direction;
    } cases[] = {
        {"centred", "<a:fillToRect l=\"50000\" t=\"50000\" r=\"50000\" b=\"50000\"/>", 2},
        {"top left", "<a:fillToRect r=\"100000\" b=\"100000\"/>", 4},
        {"top right", "<a:fillToRect l=\"100000\" b=\"100000\"/>", 3},
        {"bottom left", "<a:fillToRect t=\"100000\" r=\"100000\"/>", 1},
        {"bottom right", "<a:fillToRect l=\"100000\" t=\"100000\"/>", 0},
        {"a focus area nearer the centre", "<a:fillToRect l=\"30000\" t=\"20000\" r=\"40000\" b=\"30000\"/>", 2},
        {"none", "", 0},
    };
    for (const auto& c : cases) {
        FillsSlide slide(
            filledShape(std::string("<a:gradFill><a:path path=\"circle\">") + c.fillToRect + "</a:path></a:gradFill>"));
        ASSERT_NE(slide.shape(0), nullptr) << c.what;
        TessaryGradient* gradient = slide.shape(0)->GetFillStyle()->m_pGradient.get();
        ASSERT_NE(gradient, nullptr) << c.what;
        EXPECT_EQ(gradient->GetDirection(), c.direction) << c.what;
    }
}

TEST(DrawingMLFills, LineWidthColourAndDash) {
    struct {
        const char* what;
        std::string ln;
        bool hasLine;
        double thickness;
        uint32_t color;
        int32_t dash;
    } cases[] = {
        {"width and colour", "<a:ln w=\"25400\"><a:solidFill><a:srgbClr val=\"ABCDEF\"/></a:solidFill></a:ln>", true,
         2.0, 0xABCDEFFF, 0},
        // A width of 0 sets none: the default width stays.
        {"width 0", "<a:ln w=\"0\"><a:prstDash val=\"sysDot\"/></a:ln>", true, 0.75, 0x000000FF, 4},
        {"width beyond 32 bits", "<a:ln w=\"99999999999\"/>", true, 0.75, 0x000000FF, 0},
        // Not plain digits: read as any number is, blanks and a sign first.
        {"width with a sign", "<a:ln w=\" +12700\"/>", true, 1.0, 0x000000FF, 0},
        // No line: nothing else is read.
        {"no fill with a dash", "<a:ln w=\"25400\"><a:noFill/><a:prstDash val=\"dash\"/></a:ln>", false, 0.75,
         0x000000FF, 0},
        {"gradient line takes its first stop",
         "<a:ln><a:gradFill><a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"010203\"/>"
         "</a:gs></a:gsLst></a:gradFill><a:prstDash val=\"lgDashDot\"/></a:ln>",
         true, 0.75, 0x010203FF, 3},
        {"values with references", "<a:ln w=\"&#49;2700\"><a:prstDash val=\"&#100;ash\"/></a:ln>", true, 1.0,
         0x000000FF, 2},
        {"a dash other than a preset's name", "<a:ln><a:prstDash val=\"Dash\"/></a:ln>", true, 0.75, 0x000000FF, 0},
        // Custom patterns (LibreOffice writes its own dash styles so) take the nearest style by
        // their first dash, in line widths: a dot up to a quarter width, else 1, 2 or 4 widths.
        {"custom dash of 4 widths", "<a:ln><a:custDash><a:ds d=\"400000\" sp=\"400000\"/></a:custDash></a:ln>", true,
         0.75, 0x000000FF, 3},
        {"custom dots", "<a:ln cap=\"rnd\"><a:custDash><a:ds d=\"10000\" sp=\"300000\"/></a:custDash></a:ln>", true,
         0.75, 0x000000FF, 4},
        {"custom dash in percent, first stop counts",
         "<a:ln><a:custDash><a:ds d=\"200%\" sp=\"100%\"/><a:ds d=\"10000\" sp=\"100000\"/></a:custDash></a:ln>", true,
         0.75, 0x000000FF, 2},
        {"custom dash of one width", "<a:ln><a:custDash><a:ds d=\"120000\" sp=\"80000\"/></a:custDash></a:ln>", true,
         0.75, 0x000000FF, 1},
        {"a preset wins over a custom dash",
         "<a:ln><a:custDash><a:ds d=\"400000\" sp=\"400000\"/></a:custDash><a:prstDash val=\"dash\"/></a:ln>", true,
         0.75, 0x000000FF, 2},
        {"custom dash without stops", "<a:ln><a:custDash/></a:ln>", true, 0.75, 0x000000FF, 0},
        {"custom dash without space", "<a:ln><a:custDash><a:ds d=\"400000\" sp=\"0\"/></a:custDash></a:ln>", true, 0.75,
         0x000000FF, 0},
    };
    for (const auto& c : cases) {
        FillsSlide slide(filledShape(c.ln));
        TessaryGraphicObjectBase* shape = slide.shape(0);
        ASSERT_NE(shape, nullptr) << c.what;
        TessaryLineStyle* line = shape->GetLineStyle();
        EXPECT_EQ(line->GetHasLine(), c.hasLine) << c.what;
        EXPECT_DOUBLE_EQ(line->GetThickness(), c.thickness) << c.what;
        EXPECT_EQ(line->GetColor_(), c.color | 0xFF) << c.what;
        EXPECT_EQ(line->GetStyle(), c.dash) << c.what;
    }
}

TEST(DrawingMLFills, ArrowheadsOfLines) {
    const std::string ends =
        "<a:ln w=\"12700\"><a:headEnd type=\"diamond\" w=\"sm\" len=\"lg\"/><a:tailEnd type=\"stealth\"/></a:ln>";
    FillsSlide slide(
        "<p:cxnSp><p:nvCxnSpPr><p:cNvPr id=\"5\" name=\"c\"/><p:cNvCxnSpPr/><p:nvPr/></p:nvCxnSpPr>"
        "<p:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"0\"/></a:xfrm>"
        "<a:prstGeom prst=\"line\"><a:avLst/></a:prstGeom>" +
        ends + "</p:spPr></p:cxnSp>" + filledShape(ends));
    ASSERT_EQ(slide.objects.size(), 2u);
    auto* line = cast<TessaryLine>(slide.shape(0));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetStartArrowheadStyle(), 3);
    EXPECT_DOUBLE_EQ(line->GetStartArrowWidth(), 0.25);
    EXPECT_DOUBLE_EQ(line->GetStartArrowLength(), 0.75);
    EXPECT_EQ(line->GetEndArrowheadStyle(), 2);
    // Missing sizes are medium.
    EXPECT_DOUBLE_EQ(line->GetEndArrowWidth(), 0.5);
    EXPECT_DOUBLE_EQ(line->GetEndArrowLength(), 0.5);
    // A shape that is not a line keeps no arrowheads, but its line is read.
    EXPECT_EQ(cast<TessaryLine>(slide.shape(1)), nullptr);
    EXPECT_DOUBLE_EQ(slide.shape(1)->GetLineStyle()->GetThickness(), 1.0);
}

// What an a:ln holding the children gives, read after an edit of its parsed tree.
OpenXMLReaderWriter::DrawingLineValues lineValuesOf(const std::string& children,
                                                    const std::function<void(XMLTag* line)>& edit) {
    const Ref<XMLDocument> tree = XMLHelper::ParseXML(
        String::fromUTF8("<a:ln xmlns:a=\"a\" xmlns:b=\"b\">" + children + "</a:ln>").get(), false, false);
    edit(tree->GetRootTag());
    return OpenXMLReaderWriter::readDrawingLineValues(nullptr, tree->GetRootTag(), nullptr, nullptr, nullptr);
}

// An end's three attributes are told apart by their lengths; a name of that length is still
// compared, the first of a name counts, values may hold references, and a name the program set is
// read as it is held.
TEST(DrawingMLFills, ArrowheadAttributes) {
    struct {
        const char* what;
        const char* end;
        const char* renamed;  // the first attribute's new name, or none
        int32_t style;
        double width;
        double length;
    } cases[] = {
        {"all three", "<a:headEnd type=\"oval\" w=\"lg\" len=\"sm\"/>", nullptr, 4, 0.75, 0.25},
        {"names of the same lengths", "<a:headEnd typf=\"oval\" x=\"lg\" lem=\"sm\"/>", nullptr, 0, 0.5, 0.5},
        {"a prefixed name", "<a:headEnd len=\"lg\" type=\"arrow\" b:len=\"sm\" xmlns:b=\"b\"/>", nullptr, 5, 0.5, 0.75},
        {"the first of a name", "<a:headEnd xyz=\"sm\" type=\"arrow\" len=\"lg\"/>", "len", 5, 0.5, 0.25},
        {"references", "<a:headEnd type=\"&#116;riangle\" w=\"&#115;m\" len=\"l&#103;\"/>", nullptr, 1, 0.25, 0.75},
        {"renamed to a name", "<a:headEnd kind=\"lg\" type=\"oval\"/>", "len", 4, 0.5, 0.75},
        {"renamed away", "<a:headEnd type=\"oval\" w=\"lg\"/>", "kind", 0, 0.75, 0.5},
    };
    for (const auto& c : cases) {
        const OpenXMLReaderWriter::DrawingLineValues values = lineValuesOf(c.end, [&c](XMLTag* line) {
            if (c.renamed) line->GetSubTag(0)->m_pAttributes[0]->SetName(String::fromUTF8(c.renamed));
        });
        EXPECT_TRUE(values.m_start.m_bPresent) << c.what;
        EXPECT_FALSE(values.m_end.m_bPresent) << c.what;
        EXPECT_EQ(values.m_start.m_iStyle, c.style) << c.what;
        EXPECT_DOUBLE_EQ(values.m_start.m_dWidth, c.width) << c.what;
        EXPECT_DOUBLE_EQ(values.m_start.m_dLength, c.length) << c.what;
    }
}

// A line's children are found by their whole names, the first of each name counting; a name the
// program set is read as it is held.
TEST(DrawingMLFills, LineChildrenByName) {
    struct {
        const char* what;
        const char* children;
        const char* renamed;  // the first child's new name, or none
        bool hasLine;
        int32_t dash;  // -1: none read
        int32_t start;  // arrowhead styles, -1: none
        int32_t end;
    } cases[] = {
        {"the first dash", "<a:prstDash val=\"dot\"/><a:prstDash val=\"dash\"/>", nullptr, true, 1, -1, -1},
        {"another namespace", "<b:prstDash val=\"dot\"/><b:headEnd type=\"oval\"/>", nullptr, true, -1, -1, -1},
        {"both ends", "<a:tailEnd type=\"oval\"/><a:headEnd type=\"arrow\"/>", nullptr, true, -1, 5, 4},
        {"names of the ends' length", "<a:tailEnx type=\"oval\"/><a:hexdEnd type=\"oval\"/>", nullptr, true, -1, -1,
         -1},
        {"no fill", "<a:prstDash val=\"dash\"/><a:noFill/>", nullptr, false, -1, -1, -1},
        {"renamed to a dash", "<a:x val=\"dash\"/>", "a:prstDash", true, 2, -1, -1},
        {"no fill renamed away", "<a:noFill/><a:tailEnd type=\"oval\"/>", "a:noFillx", true, -1, -1, 4},
    };
    for (const auto& c : cases) {
        const OpenXMLReaderWriter::DrawingLineValues values = lineValuesOf(c.children, [&c](XMLTag* line) {
            if (c.renamed) line->GetSubTag(0)->SetName(String::fromUTF8(c.renamed));
        });
        EXPECT_EQ(values.m_bHasLine, c.hasLine) << c.what;
        EXPECT_EQ(values.m_bHasDash ? values.m_iDash : -1, c.dash) << c.what;
        EXPECT_EQ(values.m_start.m_bPresent ? values.m_start.m_iStyle : -1, c.start) << c.what;
        EXPECT_EQ(values.m_end.m_bPresent ? values.m_end.m_iStyle : -1, c.end) << c.what;
    }
}

}  // namespace
}  // namespace tsr
