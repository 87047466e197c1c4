// The drawing wrapper over hand-written "w:drawing" and "w:pict" fragments, and the VML readers
// that work on one drawing without a package: path texts, fills, groups, and the DrawingML text
// bodies of the shape helper.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/objects/TessaryPathPoint.h"
#include "engine/formats/docx/DOCXDrawing.h"
#include "engine/formats/docx/DOCXReaderWriter_Drawings.h"
#include "engine/foundation/AngleHelper.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "tests/engine/formats/docx/DOCXFragments.h"

namespace tsr {
namespace {

using testing::ParseDOCXFragment;
using testing::Utf8Of;

// A drawing over the parsed element; the fixture keeps the tree alive.
struct DrawingFragment {
    // The wrapper gets its element by direct assignment, without an owner or a package. Text that
    // fails to parse leaves the element null. Members are destroyed in reverse order, so the
    // drawing goes before the tree it points into.
    explicit DrawingFragment(const std::string& element)
        : document(ParseDOCXFragment(element)), drawing(make<DOCXDrawing>(nullptr, true)) {
        drawing->m_pXMLDrawingTag_ = document ? document->GetRootTag() : nullptr;
    }
    Ref<XMLDocument> document;
    Ref<DOCXDrawing> drawing;
};

// The style is put between double quotes, so it must not contain any itself. Attributes and
// children go in as they stand and bring their own quotes and tags.
std::string vmlPict(const std::string& style, const std::string& attributes = "", const std::string& children = "") {
    return "<w:pict><v:shape style=\"" + style + "\" " + attributes + ">" + children + "</v:shape></w:pict>";
}

// The two sizes differ on purpose: the inline extent is 914400 by 457200 and the picture's own
// transform is twice that, so a test can tell which one was read. Lengths are in EMU, 914400 to
// the inch and 12700 to the point.
const std::string kInlinePicture =
    "<w:drawing><wp:inline><wp:extent cx=\"914400\" cy=\"457200\"/><a:graphic><a:graphicData>"
    "<pic:pic><pic:blipFill><a:blip r:embed=\"rId7\"/></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
    "<a:ext cx=\"1828800\" cy=\"914400\"/></a:xfrm><a:ln w=\"25400\"><a:solidFill><a:srgbClr val=\"FF0000\"/>"
    "</a:solidFill></a:ln></pic:spPr></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing>";

TEST(DOCXDrawingWrapper, InlineDrawingGivesItsExtentsPictureAndOutline) {
    DrawingFragment f(kInlinePicture);
    DOCXDrawing* d = f.drawing.get();
    EXPECT_TRUE(d->IsInline());
    // The element does contain a "pic:pic", yet the answer is false. The VML cases further down
    // answer true even for a plain rectangle, so this tells "w:pict" from "w:drawing" and not
    // whether there is an image.
    EXPECT_FALSE(d->IsPicture());
    EXPECT_FALSE(d->IsChart());
    // Starting at 7 shows that an inline drawing has its position written as zero, not merely left
    // alone.
    int32_t x = 7, y = 7, w = 0, h = 0;
    d->GetPosition(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // The original extent comes from "wp:extent", while GetExtent below takes the "a:ext" of the
    // shape's transform.
    d->GetOriginalExtent(&w, &h);
    EXPECT_EQ(w, 914400);
    EXPECT_EQ(h, 457200);
    d->GetExtent(&w, &h);
    EXPECT_EQ(w, 1828800);
    EXPECT_EQ(h, 914400);
    EXPECT_EQ(Utf8Of(d->GetBlipEmbedRefId().get()), "rId7");
    uint32_t color = 0xFF;
    double width = 0, opacity = 1;
    int32_t dash = -1;
    EXPECT_TRUE(d->GetLineDetails(&color, &width, &dash, &opacity));
    // Colours are packed as RGBA with alpha in the low byte, so the shift leaves plain RGB.
    EXPECT_EQ(color >> 8, 0xFF0000u);
    // 25400 EMU / 12700 = 2 points.
    EXPECT_DOUBLE_EQ(width, 2.0);
}

TEST(DOCXDrawingWrapper, AnchorWithAlignedHorizontalPositionReadsXAsZero) {
    DrawingFragment f(
        "<w:drawing><wp:anchor behindDoc=\"0\"><wp:positionH relativeFrom=\"column\"><wp:align>center</wp:align>"
        "</wp:positionH><wp:positionV relativeFrom=\"paragraph\"><wp:posOffset>-457200</wp:posOffset>"
        "</wp:positionV><wp:extent cx=\"100\" cy=\"200\"/></wp:anchor></w:drawing>");
    EXPECT_FALSE(f.drawing->IsInline());
    int32_t x = 5, y = 5, w = 0, h = 0;
    // The horizontal position holds an alignment word and no offset, so x goes from 5 to 0. The
    // vertical offset keeps its sign: -457200 is half an inch upwards.
    f.drawing->GetPosition(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, -457200);
    f.drawing->GetOriginalExtent(&w, &h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 200);
}

TEST(DOCXDrawingWrapper, VMLStylePositionsAndSizes) {
    // Expected positions and sizes are in EMU, whatever unit the style text uses.
    struct Case {
        const char* name;
        std::string element;
        bool inlined;
        int32_t x, y, width, height;
    };
    // Every unit ends up in EMU: 36pt is 36 * 12700 = 457200, and 100px is 75 points, so 952500. A
    // height that is not found falls back to 12 points, 152400, which is what " height" gives.
    // "3em" and "50%" give the same 152400, as their numbers are not used.
    const std::vector<Case> cases = {
        {"absolute with z-index",
         vmlPict("position:absolute;margin-left:36pt;margin-top:1in;width:2in;height:72pt;z-index:5"), false, 457200,
         914400, 1828800, 914400},
        // A bare number, or one in "px", is a CSS pixel, three quarters of a point.
        {"unitless zero margin", vmlPict("margin-left:0;width:2in;height:72pt"), true, 0, 0, 1828800, 914400},
        {"pixels bare and named", vmlPict("margin-left:100;margin-top:8px;width:100px;height:40"), true, 952500,
         76200, 952500, 381000},
        // " height" is another key than "height"; " 2in" still parses.
        {"blanks after separators", vmlPict("width: 2in; height: 1in"), true, 0, 0, 1828800, 152400},
        {"centimetres and millimetres", vmlPict("width:2.54cm;height:25.4mm"), true, 0, 0, 914400, 914400},
        {"em and percent are 12 points", vmlPict("width:3em;height:50%"), true, 0, 0, 152400, 152400},
        {"a rectangle alone is no inline shape",
         "<w:pict><v:rect style=\"margin-top:10pt;width:1in;height:1in\"/></w:pict>", false, 0, 127000, 914400, 914400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingFragment f(c.element);
        EXPECT_EQ(f.drawing->IsInline(), c.inlined);
        EXPECT_TRUE(f.drawing->IsPicture());
        // No case expects -1, so an output that was not written shows up at once.
        int32_t x = -1, y = -1, w = -1, h = -1;
        f.drawing->GetPosition(&x, &y);
        f.drawing->GetOriginalExtent(&w, &h);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }
}

TEST(DOCXDrawingWrapper, VMLOutlineDashAndOpacity) {
    // The last four fields are what the outputs hold after the call, including those that the call
    // leaves at their starting values.
    struct Case {
        const char* name;
        std::string attributes, stroke;
        bool answer;
        uint32_t color;
        double width;
        int32_t dash;
        double opacity;
    };
    // A line switched off on the shape itself still answers true, with width 0 and its dash read,
    // but its colour is not taken: the green stays out. Blue comes back as 0x0000FFFF, RGB
    // followed by full alpha. Opacity may be a percentage or a fixed-point number over 65536, so
    // "50%" and "32768f" both give 0.5.
    const std::vector<Case> cases = {
        {"not stroked, dashed", "stroked=\"f\" strokecolor=\"#00FF00\"", "<v:stroke dashstyle=\"dash\"/>", true, 0xFF,
         0, 2, 1.0},
        {"colour and weight", "strokecolor=\"#0000FF\" strokeweight=\"2pt\"", "", true, 0x0000FFFF, 2.0, 9, 1.0},
        // A shape that says nothing of its line has the format's default one, black at 0.75 points.
        {"nothing said", "", "", true, 0x000000FF, 0.75, 9, 1.0},
        {"dots with round caps", "", "<v:stroke dashstyle=\"1 1\" endcap=\"round\" opacity=\"50%\"/>", true,
         0x000000FF, 0.75, 4, 0.5},
        {"dots with flat caps", "", "<v:stroke dashstyle=\"1 1\"/>", true, 0x000000FF, 0.75, 1, 1.0},
        {"a capital Dot is no dot", "", "<v:stroke dashstyle=\"Dot\" opacity=\"32768f\"/>", true, 0x000000FF, 0.75, 0,
         0.5},
        {"a picture has no line", "", "<v:imagedata r:id=\"rId7\"/>", false, 0xFF, 0, 9, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingFragment f(vmlPict("width:1in", c.attributes, c.stroke));
        // These starting values are part of the expectations: a dash of 9 means that no dash style
        // was found, and the picture case leaves all four untouched.
        uint32_t color = 0xFF;
        double width = 0, opacity = 1.0;
        int32_t dash = 9;
        EXPECT_EQ(f.drawing->GetLineDetails(&color, &width, &dash, &opacity), c.answer);
        EXPECT_EQ(color, c.color);
        EXPECT_DOUBLE_EQ(width, c.width);
        EXPECT_EQ(dash, c.dash);
        EXPECT_DOUBLE_EQ(opacity, c.opacity);
    }
    // A shape type that turns its line off turns it off for the shapes of its type.
    for (const bool stroked : {false, true}) {
        SCOPED_TRACE(stroked ? "type stroked" : "type not stroked");
        DrawingFragment f(std::string("<w:pict><v:shapetype id=\"_x0000_t75\" coordsize=\"21600,21600\" stroked=\"") +
                          (stroked ? "t" : "f") + "\"/><v:shape type=\"#_x0000_t75\" style=\"width:1in\"/></w:pict>");
        // Outputs that are not wanted may be null. With the line turned off by the type the answer
        // is false, unlike a shape that says stroked="f" itself, which answers true with width 0.
        double width = 0;
        EXPECT_EQ(f.drawing->GetLineDetails(nullptr, &width, nullptr, nullptr), stroked);
        EXPECT_DOUBLE_EQ(width, stroked ? 0.75 : 0);
    }
}

TEST(DOCXDrawingWrapper, AdjustmentsArrowsCornersAndShapetypes) {
    struct AdjustCase {
        const char* adj;
        double expected;
    };
    // Adjustments are fractions of 21600, so 5400 gives 0.25, and only the first number of a list
    // is used. Without the attribute the call still answers true and leaves the value alone, so
    // callers must set a default beforehand.
    for (const AdjustCase& c :
         std::vector<AdjustCase>{{"adj=\"10800\"", 0.5}, {"adj=\"5400,10800\"", 0.25}, {"", -1}}) {
        SCOPED_TRACE(c.adj);
        DrawingFragment f(vmlPict("", c.adj));
        double value = -1;
        EXPECT_TRUE(f.drawing->GetShapeAdjust(&value));
        EXPECT_DOUBLE_EQ(value, c.expected);
    }

    // Only the end arrow is given, so the start answers false. "long" reads as 0.75, and the
    // width, which is not stated, comes out as 0.5.
    DrawingFragment arrows(vmlPict("", "", "<v:stroke endarrow=\"block\" endarrowlength=\"long\"/>"));
    int32_t style = 0;
    double length = 0, width = 0;
    EXPECT_FALSE(arrows.drawing->GetStartArrowDetails(&style, &length, &width));
    EXPECT_TRUE(arrows.drawing->GetEndArrowDetails(&style, &length, &width));
    EXPECT_EQ(style, 1);
    EXPECT_DOUBLE_EQ(length, 0.75);
    EXPECT_DOUBLE_EQ(width, 0.5);

    // The "f" suffix marks a fixed-point number over 65536: 10923 is about one sixth.
    DrawingFragment rounded("<w:pict><v:roundrect arcsize=\"10923f\"/></w:pict>");
    double ratio = 0;
    EXPECT_TRUE(rounded.drawing->GetRoundedRect(&ratio));
    EXPECT_NEAR(ratio, 10923 / 65536.0, 1e-12);

    // The reference and the id differ in case and still match.
    DrawingFragment typed("<w:pict><v:shapetype id=\"_x0000_t5\" o:spt=\"5\"/><v:shape type=\"#_X0000_T5\"/></w:pict>");
    EXPECT_TRUE(typed.drawing->DoGetShapeTypeXMLTag(String::literal(u"#_X0000_T5").get()));
    // Without its "#" a reference names the id as it stands.
    EXPECT_TRUE(typed.drawing->DoGetShapeTypeXMLTag(String::literal(u"_x0000_t5").get()));
    // Only a leading "#" is dropped; another extra character in front makes the reference miss.
    EXPECT_FALSE(typed.drawing->DoGetShapeTypeXMLTag(String::literal(u"x_x0000_t5").get()));
    EXPECT_EQ(Utf8Of(typed.drawing->GetShapeType().get()), "triangle");
}

TEST(DOCXDrawingWrapper, FractionsAndTheirPrintedForm) {
    struct Case {
        const char* text;
        double value;
    };
    // A percentage is read as a whole number, so "12.5%" loses its half and gives 0.12. The "f"
    // form divides by 65536, a bare number is taken as it is, and empty text gives 0.
    const std::vector<Case> cases = {{"50%", 0.5},   {"12.5%", 0.12}, {"32768f", 0.5},   {"65536f", 1.0},
                                     {"0.25", 0.25}, {"-50%", -0.5},  {"-32768f", -0.5}, {"", 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(DOCXDrawing::GetRealValue(String::fromUTF8(c.text).get()), c.value);
    }
    // The printed form has six fixed decimals, whatever the value needs.
    EXPECT_EQ(Utf8Of(DOCXDrawing::GetRealFromValue(0.5).get()), "0.500000");
    // The value before it is quoted and contains a semicolon, and "a" is still found behind it.
    EXPECT_EQ(
        Utf8Of(DOCXDrawing::GetStyleValue(String::literal(u"a").get(), String::literal(u"b:\"x;y\";a:1").get()).get()),
        "1");
}

// --- paths ----------------------------------------------------------------------------------------

std::string vmlNumber(double value) {
    // Ten significant digits print 0.1 without binary noise and still show 1215752191 in full,
    // where the default six would round it. The longest such text fits the buffer.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.10g", value);
    return buffer;
}

// Each path as "M x,y L x,y C ... Z", flags after it, paths separated by " | ".
std::string pathsOf(TessaryGraphicObjectBase* shape) {
    std::string out;
    for (const auto& path : shape->m_pPaths) {
        if (!out.empty()) out += " | ";
        std::string points;
        for (const auto& p : path->m_pPoints) {
            if (!points.empty()) points += " ";
            // Points are printed exactly as stored. A curve carries three pairs, with its end
            // point last, while a move or a line uses just the first pair.
            switch (p->m_type) {
                case TessaryPathPoint::kMove: points += "M" + vmlNumber(p->m_x1_) + "," + vmlNumber(p->m_y1_); break;
                case TessaryPathPoint::kLine: points += "L" + vmlNumber(p->m_x1_) + "," + vmlNumber(p->m_y1_); break;
                case TessaryPathPoint::kCubic:
                    points += "C" + vmlNumber(p->m_x1_) + "," + vmlNumber(p->m_y1_) + "," + vmlNumber(p->m_x2_) + "," +
                              vmlNumber(p->m_y2_) + "," + vmlNumber(p->m_x3_) + "," + vmlNumber(p->m_y3_);
                    break;
                case TessaryPathPoint::kClose: points += "Z"; break;
                // An unknown type stays visible in the text, so the comparison fails instead of
                // passing over it.
                default: points += "?"; break;
            }
        }
        out += points;
        // The flags are printed only when switched off, which keeps the expectation of an ordinary
        // path short.
        if (!path->m_bFill) out += " [no fill]";
        if (!path->m_bBorders) out += " [no stroke]";
    }
    return out;
}

TEST(DOCXVMLPaths, PathTextsIntoPaths) {
    // The one size serves as both width and height of the coordinate space, and the expected
    // points are divided by it.
    struct Case {
        const char* path;
        int32_t size;
        std::string expected;
    };
    // Missing numbers count as 0: "m,l,21600r21600,xe" moves to 0,0, draws to 0,21600 and then
    // goes 21600 to the right, giving 0,1 and 1,1. Leftovers are joined as text: "3,4" before
    // "5,6" becomes "3,45,6", hence L3,45 and L6,0. In the same way "1,2" and "3,4" become
    // "1,23,4" after the arc. Wrapping takes 2000000000 + 2000000000 to 4000000000 - 4294967296 =
    // -294967296.
    const std::vector<Case> cases = {
        {"m0,0l21600,0,21600,21600,0,21600xe", 21600, "M0,0 L1,0 L1,1 L0,1 Z"},
        {"m,l,21600r21600,xe", 21600, "M0,0 L0,1 L1,1 Z"},
        {"t10,10r5,5", 100, "M0.1,0.1 L0.15,0.15"},
        {"m10,10v1,1,2,2,3,3", 1, "M10,10 C11,11,12,12,13,13"},
        {"m0,0l10,10em5,5l1,1", 100, "M0,0 L0.1,0.1 | M0.05,0.05 L0.01,0.01"},
        {"m0,0l1,1nfns", 1, "M0,0 L1,1 [no fill] [no stroke]"},
        // A move reads one pair; the rest leads the line's arguments with nothing between them.
        {"m1,2,3,4l5,6", 1, "M1,2 L3,45 L6,0"},
        // An arc draws nothing and hands its arguments on.
        {"m0,0at1,2l3,4", 1, "M0,0 L1,23 L4,0"},
        {"m1-2,0", 1, "M-12,0"},
        {"m12 ,0", 1, "M104,0"},
        // Unsigned folding: the run wraps modulo 2^32 instead of overflowing.
        {"m99999999999,0", 1, "M1215752191,0"},
        // Relative points wrap in 32 bits like their arguments.
        {"t2000000000,0t2000000000,0", 1, "M2000000000,0 M-294967296,0"},
        {"", 1, ""},
        {"m0,0l1,1", 0, "(no path)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto shape = make<TessaryComplexShape>(nullptr, nullptr);
        // The answer is true for every case, even for empty text and for a size of 0, so success
        // does not mean that something was drawn.
        EXPECT_TRUE(DOCXReaderWriter::SetupComplexShapePathFromPathString(shape.get(), String::fromUTF8(c.path).get(),
                                                                          c.size, c.size));
        // A shape without paths and a shape with one empty path would print alike. Empty text
        // leaves an empty path, and a size of 0 leaves none.
        EXPECT_EQ(shape->m_pPaths.empty() ? std::string("(no path)") : pathsOf(shape.get()), c.expected);
    }
}

TEST(DOCXVMLPaths, ArgumentsAreTakenFromTheFront) {
    struct Case {
        const char* text;
        int32_t value;
        const char* rest;
    };
    // Each character folds in as value * 10 + (character - '0'), and a blank counts too: 12 * 10 +
    // (32 - 48) = 104. A minus anywhere negates the whole number, so "1-2" is -12. The comma that
    // ends an argument is removed with it.
    const std::vector<Case> cases = {{"1-2,5", -12, "5"}, {"", 0, ""}, {"12 ", 104, ""}, {",7", 0, "7"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The text must be mutable, because each call cuts the argument it read off the front.
        Ref<MutableString> text = MutableString::create();
        text->appendString(String::fromUTF8(c.text).get());
        // 99 shows that even empty text writes a 0.
        int32_t value = 99;
        DOCXReaderWriter::ExtractPathArgument(text.get(), &value);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(Utf8Of(text.get()), c.rest);
    }
    // A command leaves what it did not read.
    auto shape = make<TessaryComplexShape>(nullptr, nullptr);
    Ref<MutableString> text = MutableString::create();
    text->appendString(String::literal(u"4,6,8").get());
    int32_t x = 1, y = 1;
    // No path is passed in, so the move starts one, adds it to the shape and returns it. The
    // position is updated in place in unscaled units, 1 + 4 = 5 and 1 + 6 = 7, and only the stored
    // point is divided by 10.
    TessaryPath* path = DOCXReaderWriter::HandleCommand(shape.get(), nullptr, 0, text.get(), &x, &y, true, 10, 10);
    ASSERT_TRUE(path);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 7);
    EXPECT_EQ(Utf8Of(text.get()), "8");
    EXPECT_EQ(pathsOf(shape.get()), "M0.5,0.7");
}

// --- fills and groups -----------------------------------------------------------------------------

std::string stopsOf(const TessaryGradient* gradient) {
    std::vector<std::pair<double, uint32_t>> stops;
    // Alpha is shifted out, so a stop without a colour reads as plain white, FFFFFF.
    for (const auto& stop : gradient->GetGraduationColors())
        stops.emplace_back(stop->GetPercentage(), stop->GetColor_() >> 8);
    // Sorting by position makes the text independent of the order in which the gradient lists its
    // stops.
    std::sort(stops.begin(), stops.end());
    std::string out;
    for (const auto& [position, color] : stops) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%s%g:%06X", out.empty() ? "" : " ", position, color);
        out += buffer;
    }
    return out;
}

TEST(DOCXVMLFills, FillKindsColoursAndGradientStops) {
    // An empty stops text means that the stops are not compared, not that there are none.
    struct Case {
        const char* name;
        std::string shapeAttributes, children;
        int32_t fillType;
        uint32_t color;  // the solid colour's RGB, when solid
        int32_t gradientStyle;  // -1 without gradient
        double angle;
        std::string stops;
    };
    // Angles come out a quarter turn back: 0 becomes 270 and 90 becomes 0. A "colors" list wins
    // over "color" and "color2" where it names the same position, as its red at 0 replaces the
    // white. Where it names only 0.5, written "32768f", the ends still come from the two
    // attributes.
    const std::vector<Case> cases = {
        {"fill colour alone", "fillcolor=\"#FF0000\"", "", 1, 0xFF0000, -1, 0, ""},
        {"solid fill takes the shape's colour", "fillcolor=\"#00FF00\"", "<v:fill type=\"solid\"/>", 1, 0x00FF00, -1, 0,
         ""},
        {"linear gradient at angle 0", "", "<v:fill type=\"gradient\" color=\"#FF0000\" color2=\"#0000FF\"/>", 3, 0, 0,
         270, "0:FF0000 1:0000FF"},
        {"linear gradient at angle 90", "", "<v:fill type=\"gradient\" angle=\"90\"/>", 3, 0, 0, 0, ""},
        {"three named stops", "",
         "<v:fill type=\"gradient\" color=\"#FFFFFF\" color2=\"#000000\" colors=\"0 #ff0000;.5 #00ff00;1 #0000ff\"/>",
         3, 0, 0, 270, "0:FF0000 0.5:00FF00 1:0000FF"},
        // No "color2": the last stop is no colour (white without alpha).
        {"fixed-point stop", "", "<v:fill type=\"gradientRadial\" color=\"#FFFFFF\" colors=\"32768f #ff0000\"/>", 3, 0,
         1, 0, "0:FFFFFF 0.5:FF0000 1:FFFFFF"},
        {"no type leaves the fill as it was", "fillcolor=\"#FF0000\"", "<v:fill color=\"#00FF00\"/>", 0, 0, -1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingFragment f(vmlPict("width:1in;height:1in", c.shapeAttributes, c.children));
        // A new shape for each case, so a fill type of 0 really means that nothing was set.
        auto shape = make<QuilletRectangle>(nullptr);
        DOCXReaderWriter::SetupShapeBackground(nullptr, shape.get(), f.drawing.get(), nullptr);
        TessaryFillStyle* fill = shape->GetFillStyle();
        EXPECT_EQ(fill->GetFillType(), c.fillType);
        if (c.fillType == 1) {
            EXPECT_EQ(fill->GetColor_() >> 8, c.color);
        }
        // Leave before GetOrCreateGradient, which would give a gradient to a fill that has none.
        if (c.gradientStyle < 0) continue;
        TessaryGradient* gradient = fill->GetOrCreateGradient();
        EXPECT_EQ(gradient->GetGradientStyle(), c.gradientStyle);
        if (c.gradientStyle == 0) {
            // The stored angle may lie outside one turn, so it is normalised before comparing.
            EXPECT_DOUBLE_EQ(AngleHelper::NormalizeDegrees(gradient->GetAngle(), true), c.angle);
        }
        if (!c.stops.empty()) {
            EXPECT_EQ(stopsOf(gradient), c.stops);
        }
    }
}

TEST(DOCXVMLGroups, EveryChildBecomesAMemberAndNestedGroupsTheirOwn) {
    DrawingFragment f(
        "<w:pict><v:group><v:rect/><v:group><v:oval/></v:group><o:lock v:ext=\"edit\"/></v:group></w:pict>");
    auto group = make<TessaryObjectGroup>(nullptr, false);
    // The call takes both the outer "w:pict" and the group element found inside it.
    DOCXReaderWriter::SetupGroupFromXMLGroupTag(group.get(), f.drawing->m_pXMLDrawingTag_, f.drawing->GetXMLShapeTag());
    // The lock element counts as a member too, which makes three. The indexing below depends on
    // this count.
    ASSERT_EQ(group->GetSubObjectCount(), 3u);
    EXPECT_TRUE(cast<QuilletRectangle>(group->GetSubObjects()[0].get()));
    // The nested group keeps its oval to itself, so the outer count does not include it.
    auto* nested = cast<TessaryObjectGroup>(group->GetSubObjects()[1].get());
    ASSERT_TRUE(nested);
    ASSERT_EQ(nested->GetSubObjectCount(), 1u);
    EXPECT_TRUE(cast<QuilletEllipse>(nested->GetSubObjects()[0].get()));
    // An element that names no shape is a rectangle.
    EXPECT_TRUE(cast<QuilletRectangle>(group->GetSubObjects()[2].get()));
}

// --- text bodies ----------------------------------------------------------------------------------

struct TextBodyRun {
    // Plain copies of what a run's style resolves to. The size already includes the font scale,
    // the colour is RGBA, and a missing font name is written as "-".
    std::string text;
    bool bold, italic, underline;
    double size;
    uint32_t color;
    std::string font;
};

// Margins are appended to both lists, which must not be null, one entry per paragraph even when it
// has no runs. Callers that reuse the lists have to clear them first.
std::vector<std::vector<TextBodyRun>> textBodyParagraphs(Document1* document, std::vector<double>* tops,
                                                         std::vector<double>* bottoms) {
    std::vector<std::vector<TextBodyRun>> out;
    Section1* section = document->GetSection(0);
    // A document without a section gives an empty result. The qualified calls pick the
    // BaseChildObject1 version of the child list and bypass any override.
    for (uint32_t i = 0; section && i < section->BaseChildObject1::GetObjectCount(); ++i) {
        auto* paragraph = cast<Paragraph1>(section->BaseChildObject1::GetObject(i));
        if (!paragraph) continue;
        // The GetOrCreate calls may add an empty style to a paragraph that had none, so this
        // reading can change the document.
        MarginInfo* margins = paragraph->GetOrCreateParagraphStyle()->GetOrCreateMarginInfo();
        tops->push_back(margins->GetTopMargin_());
        bottoms->push_back(margins->GetBottomMargin_());
        std::vector<TextBodyRun> runs;
        for (uint32_t j = 0; j < paragraph->BaseChildObject1::GetObjectCount(); ++j) {
            auto* run = cast<TextRun>(paragraph->BaseChildObject1::GetObject(j));
            if (!run) continue;
            CharacterStyle* c = run->GetOrCreateCharacterStyle();
            runs.push_back({Utf8Of(run->GetText()), c->GetBold_(), c->GetItalic_(), c->GetUnderline_(),
                            c->GetFontSize_() * c->GetFontScale_(), c->GetTextColor_(),
                            c->GetFontName_() ? Utf8Of(c->GetFontName_()) : "-"});
        }
        out.push_back(runs);
    }
    return out;
}

// The body text supplies the paragraphs and, if needed, a list style before them. The font scale
// is passed on to every run.
Ref<Document1> textBodyDocument(const std::string& body, double fontScale = 1.0) {
    Ref<XMLDocument> parsed = ParseDOCXFragment("<a:txBody>" + body + "</a:txBody>");
    return DOCXReaderWriter::DocumentFromTxBody(nullptr, parsed->GetRootTag(), nullptr, nullptr, nullptr, fontScale, 0);
}

TEST(DOCXTextBodies, RunsTakeTheirOwnParagraphAndListLevelDefaults) {
    std::vector<double> tops, bottoms;
    // Sizes are in hundredths of a point, so 1800 is 18. No colour is given, and the run comes out
    // in opaque black.
    Ref<Document1> bold = textBodyDocument(
        "<a:p><a:r><a:rPr sz=\"1800\" b=\"1\"><a:latin typeface=\"Arial\"/></a:rPr><a:t>Big</a:t></a:r></a:p>");
    auto paragraphs = textBodyParagraphs(bold.get(), &tops, &bottoms);
    ASSERT_EQ(paragraphs.size(), 1u);
    ASSERT_EQ(paragraphs[0].size(), 1u);
    EXPECT_EQ(paragraphs[0][0].text, "Big");
    EXPECT_TRUE(paragraphs[0][0].bold);
    EXPECT_DOUBLE_EQ(paragraphs[0][0].size, 18.0);
    EXPECT_EQ(paragraphs[0][0].color, 0x000000FFu);
    EXPECT_EQ(paragraphs[0][0].font, "Arial");
    EXPECT_DOUBLE_EQ(bottoms[0], 0.0);

    // Without clearing, index 0 would still hold the margins of the previous document.
    tops.clear(), bottoms.clear();
    // A break splits the text into two paragraphs. The margins on both sides of the split are
    // zero, so no gap opens between the lines.
    Ref<Document1> broken = textBodyDocument("<a:p><a:r><a:t>one</a:t></a:r><a:br/><a:r><a:t>two</a:t></a:r></a:p>");
    paragraphs = textBodyParagraphs(broken.get(), &tops, &bottoms);
    ASSERT_EQ(paragraphs.size(), 2u);
    EXPECT_DOUBLE_EQ(bottoms[0], 0.0);
    EXPECT_DOUBLE_EQ(tops[1], 0.0);
    ASSERT_EQ(paragraphs[1].size(), 1u);
    EXPECT_EQ(paragraphs[1][0].text, "two");

    tops.clear(), bottoms.clear();
    // Levels count from 0 in "lvl" but from 1 in the element names, so lvl="1" takes its defaults
    // from "lvl2pPr". The first run states nothing of its own and gets 1400 / 100 * 0.5 = 7
    // points. The second sets only underline and bold.
    Ref<Document1> levelled = textBodyDocument(
        "<a:lstStyle><a:lvl2pPr><a:defRPr b=\"1\" i=\"1\" u=\"sng\" sz=\"1400\"><a:solidFill><a:srgbClr "
        "val=\"00FF00\"/>"
        "</a:solidFill></a:defRPr></a:lvl2pPr></a:lstStyle>"
        "<a:p><a:pPr lvl=\"1\"/><a:r><a:t>deep</a:t></a:r><a:r><a:rPr u=\"none\" b=\"0\"/><a:t>own</a:t></a:r></a:p>",
        0.5);
    paragraphs = textBodyParagraphs(levelled.get(), &tops, &bottoms);
    ASSERT_EQ(paragraphs.size(), 1u);
    ASSERT_EQ(paragraphs[0].size(), 2u);
    const TextBodyRun& deep = paragraphs[0][0];
    EXPECT_TRUE(deep.bold && deep.italic && deep.underline);
    EXPECT_DOUBLE_EQ(deep.size, 7.0);
    EXPECT_EQ(deep.color, 0x00FF00FFu);
    // "none" decides like any value: the underline the level gives is not taken.
    EXPECT_FALSE(paragraphs[0][1].underline);
    EXPECT_FALSE(paragraphs[0][1].bold);
    // Defaults are merged one property at a time: italic, which the run does not mention, still
    // comes from the level.
    EXPECT_TRUE(paragraphs[0][1].italic);
}

}  // namespace
}  // namespace tsr
