// The VML markup of the ten basic shapes a user draws into an open package, and the element and
// style every shape shares. The shapetype definitions are fixed markup, kept as text and copied
// into the run's "w:pict" behind the id the package hands out.
#include "engine/formats/docx/DOCXHelper_Shapes.h"

#include <string>

#include "engine/containers/XMLHelper.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXRun.h"
#include "engine/formats/docx/DOCXRunProperties.h"
#include "platform/foundation/Format.h"

namespace tsr::DOCXHelper {

using OpenXMLHelper::AppendTemplateTag;

namespace {

// clang-format off
// The basic shapes' definitions: the shapetype's attributes after "id" and "coordsize", and its
// children, in order.
constexpr const char16_t kLineShapeType[] =
    u"<v:shapetype o:spt=\"32\" o:oned=\"t\" path=\"m,l21600,21600e\" filled=\"f\">"
    u"<v:path arrowok=\"t\" fillok=\"f\" o:connecttype=\"none\"/><o:lock v:ext=\"edit\" shapetype=\"t\"/>"
    u"</v:shapetype>";
// Blank coordinates in a path count as 0 and "@0" is the first formula's result, here the adjust
// value itself. With "adj" at 10800 the line runs 0,0 to 10800,0 to 10800,21600 to 21600,21600, so
// the bend sits halfway across the 21600-wide coordinate space.
constexpr const char16_t kElbowConnectorShapeType[] =
    u"<v:shapetype o:spt=\"34\" o:oned=\"t\" adj=\"10800\" path=\"m,l@0,0@0,21600,21600,21600e\" filled=\"f\">"
    u"<v:stroke joinstyle=\"miter\"/><v:formulas><v:f eqn=\"val #0\"/></v:formulas>"
    u"<v:path arrowok=\"t\" fillok=\"f\" o:connecttype=\"none\"/>"
    u"<v:handles><v:h position=\"#0,center\"/></v:handles><o:lock v:ext=\"edit\" shapetype=\"t\"/>"
    u"</v:shapetype>";
// The three formulas give 5400, 10800 and 16200 for the default adjust value of 10800. The path is
// then two Bezier curves: from 0,0 to 10800,10800, and on to 21600,21600, meeting in the centre.
// Formulas are referred to by position, so adding or moving one renumbers every "@n" in the path.
constexpr const char16_t kCurvedConnectorShapeType[] =
    u"<v:shapetype o:spt=\"38\" o:oned=\"t\""
    u" path=\"m,c@0,0@1,5400@1,10800@1,16200@2,21600,21600,21600e\" filled=\"f\">"
    u"<v:formulas><v:f eqn=\"mid #0 0\"/><v:f eqn=\"val #0\"/><v:f eqn=\"mid #0 21600\"/></v:formulas>"
    u"<v:path arrowok=\"t\" fillok=\"f\" o:connecttype=\"none\"/>"
    u"<v:handles><v:h position=\"#0,center\"/></v:handles><o:lock v:ext=\"edit\" shapetype=\"t\"/>"
    u"</v:shapetype>";
// The adjust value places the apex along the top edge, and the handle lets it slide over the full
// width. At 10800 the formulas give 10800, 5400 and 16200, so the side connection points
// 5400,10800 and 16200,10800 lie on the middles of the slanted sides. The "r" in the path is a
// relative line: from 0,21600 it moves 21600 to the right.
constexpr const char16_t kTriangleShapeType[] =
    u"<v:shapetype o:spt=\"5\" adj=\"10800\" path=\"m@0,l,21600r21600,xe\">"
    u"<v:stroke joinstyle=\"miter\"/>"
    u"<v:formulas><v:f eqn=\"val #0\"/><v:f eqn=\"prod #0 1 2\"/><v:f eqn=\"sum @1 10800 0\"/></v:formulas>"
    u"<v:path gradientshapeok=\"t\" o:connecttype=\"custom\""
    u" o:connectlocs=\"@0,0;@1,10800;0,21600;10800,21600;21600,21600;@2,10800\""
    u" textboxrect=\"0,10800,10800,18000;5400,10800,16200,18000;10800,10800,21600,18000;0,7200,7200,21600;"
    u"7200,7200,14400,21600;14400,7200,21600,21600\"/>"
    u"<v:handles><v:h position=\"#0,topLeft\" xrange=\"0,21600\"/></v:handles>"
    u"</v:shapetype>";
// Has neither adjust value nor formulas: the path joins the middles of the four edges, starting at
// 10800,0. The text rectangle, 5400 to 16200 both ways, is the largest centred square that still
// touches the slanted sides.
constexpr const char16_t kDiamondShapeType[] =
    u"<v:shapetype o:spt=\"4\" path=\"m10800,l,10800,10800,21600,21600,10800xe\">"
    u"<v:stroke joinstyle=\"miter\"/>"
    u"<v:path gradientshapeok=\"t\" o:connecttype=\"rect\" textboxrect=\"5400,5400,16200,16200\"/>"
    u"</v:shapetype>";
// The relative step of 13200 goes from 4200,21600 to 17400,21600, the right end of the base. The
// connection points repeat the five corners and add the middle of the base, so a change to the
// path's corners needs the same change there.
constexpr const char16_t kPentagonShapeType[] =
    u"<v:shapetype o:spt=\"56\" path=\"m10800,l,8259,4200,21600r13200,l21600,8259xe\">"
    u"<v:stroke joinstyle=\"miter\"/>"
    u"<v:path gradientshapeok=\"t\" o:connecttype=\"custom\""
    u" o:connectlocs=\"10800,0;0,8259;4200,21600;10800,21600;17400,21600;21600,8259\""
    u" textboxrect=\"4200,5077,17400,21600\"/>"
    u"</v:shapetype>";
// The adjust value is the inset of the top and bottom corners. At 5400 the second formula gives
// 21600 - 5400 = 16200, and the corners run 5400,0; 0,10800; 5400,21600; 16200,21600; 21600,10800;
// 16200,0. The handle stops at 10800, where the left and right corners meet.
constexpr const char16_t kHexagonShapeType[] =
    u"<v:shapetype o:spt=\"9\" adj=\"5400\" path=\"m@0,l,10800@0,21600@1,21600,21600,10800@1,xe\">"
    u"<v:stroke joinstyle=\"miter\"/>"
    u"<v:formulas><v:f eqn=\"val #0\"/><v:f eqn=\"sum width 0 #0\"/><v:f eqn=\"sum height 0 #0\"/>"
    u"<v:f eqn=\"prod @0 2929 10000\"/><v:f eqn=\"sum width 0 @3\"/><v:f eqn=\"sum height 0 @3\"/></v:formulas>"
    u"<v:path gradientshapeok=\"t\" o:connecttype=\"rect\""
    u" textboxrect=\"1800,1800,19800,19800;3600,3600,18000,18000;6300,6300,15300,15300\"/>"
    u"<v:handles><v:h position=\"#0,topLeft\" xrange=\"0,10800\"/></v:handles>"
    u"</v:shapetype>";
// The adjust value is the cut at each corner: with 6326, "@1" and "@2" are both 21600 - 6326 =
// 15274, which gives the eight corners from 6326,0 round to 15274,0. The last four formulas, "@6"
// to "@9", are the full and half sizes, used for the connection points in the middle of each edge.
// Their numbers come from their place in the list.
constexpr const char16_t kOctagonShapeType[] =
    u"<v:shapetype o:spt=\"10\" adj=\"6326\" path=\"m@0,l0@0,0@2@0,21600@1,21600,21600@2,21600@0@1,xe\">"
    u"<v:stroke joinstyle=\"miter\"/>"
    u"<v:formulas><v:f eqn=\"val #0\"/><v:f eqn=\"sum width 0 #0\"/><v:f eqn=\"sum height 0 #0\"/>"
    u"<v:f eqn=\"prod @0 2929 10000\"/><v:f eqn=\"sum width 0 @3\"/><v:f eqn=\"sum height 0 @3\"/>"
    u"<v:f eqn=\"val width\"/><v:f eqn=\"val height\"/><v:f eqn=\"prod width 1 2\"/>"
    u"<v:f eqn=\"prod height 1 2\"/></v:formulas>"
    u"<v:path gradientshapeok=\"t\" limo=\"10800,10800\" o:connecttype=\"custom\""
    u" o:connectlocs=\"@8,0;0,@9;@8,@7;@6,@9\""
    u" textboxrect=\"0,0,21600,21600;2700,2700,18900,18900;5400,5400,16200,16200\"/>"
    u"<v:handles><v:h position=\"#0,topLeft\" switch=\"\" xrange=\"0,10800\"/></v:handles>"
    u"</v:shapetype>";
// clang-format on

// The attributes a basic shape's "v:shape" carries after its style.
struct BasicShapeExtras {
    // Null leaves "o:connectortype" off, as for the closed shapes; the line and the two connectors
    // set it.
    const char16_t* connectorType = nullptr;
    // Null leaves "adj" off the shape, so the default in the shapetype applies. The straight line
    // sets a connector type but no adjust values.
    const char16_t* adjust = nullptr;
};

// Does no escaping of its own. The ids and the type reference pass through escapedAttributeValue
// before they get here, while the style is built from fixed text and numbers and needs none.
void setShapeMarkupAttribute(XMLTag* tag, const char16_t* name, const String* value) {
    tag->SetAttribute(String::literal(name).get(), value);
}

// Shared by the eight shapes that need a shapetype. Builds the "w:pict" with the definition and
// then the shape inside it, and returns the "w:pict", not the "v:shape". Without a run element
// nothing is written and the result is null.
XMLTag* basicShapeTags(XMLTag* runTag, const char16_t* definition, const String* shapeTypeId, const String* shapeId,
                       bool isInline, int16_t x, int16_t y, int16_t width, int16_t height, BasicShapeExtras extras) {
    if (!runTag) return nullptr;
    XMLTag* pict = AppendTemplateTag(runTag, u"w:pict");
    // The definition goes in ahead of the shape, so the shape's "#" reference names a shapetype
    // that already stands in the same "w:pict".
    AppendShapeTypeDefinition(pict, shapeTypeId, definition);
    // Here the shape id comes before the shapetype id, the reverse of this function's own
    // parameters. Both are string pointers, so the compiler would accept them swapped.
    XMLTag* shape = CreateXMLShapeTag(pict, shapeId, shapeTypeId, isInline, x, y, width, height);
    // The extras are added last, after the id, type and style that CreateXMLShapeTag has written.
    if (extras.connectorType)
        shape->AddAttribute(String::literal(u"o:connectortype").get(), String::literal(extras.connectorType).get());
    if (extras.adjust) shape->AddAttribute(String::literal(u"adj").get(), String::literal(extras.adjust).get());
    return pict;
}

// The oval and the rectangle are VML elements with a geometry of their own, so there is no
// shapetype to define and no "type" to set. That is why this calls SetXMLShapeTag directly instead
// of going through CreateXMLShapeTag. It too returns the "w:pict".
XMLTag* plainShapeTags(XMLTag* runTag, const char16_t* element, const String* shapeId, bool isInline, int16_t x,
                       int16_t y, int16_t width, int16_t height) {
    if (!runTag) return nullptr;
    XMLTag* pict = AppendTemplateTag(runTag, u"w:pict");
    XMLTag* shape = AppendTemplateTag(pict, element);
    setShapeMarkupAttribute(shape, u"id", escapedAttributeValue(shapeId).get());
    SetXMLShapeTag(shape, isInline, x, y, width, height);
    return pict;
}

// Proofing off for the run, as for pictures: the checker has nothing to read in a drawing.
void prepareShapeRun(DOCXRun* run) { run->GetRunProperties()->SetNoProof(true); }

// Tested before anything is changed, so a refused call neither touches the run's properties nor
// uses up a number.
bool hasShapeRun(const DOCXDocument* document, const DOCXRun* run) {
    return document && run && run->m_pXMLContainerTag;
}

}  // namespace

// A point is 20 twips. The divisor is a double to keep the fraction: -30 gives "-1.500000pt",
// where integer division would drop the half point. The 16-bit range ends at 32767 twips, or
// 1638.35 points.
Ref<String> ShapePointsText(int16_t twips) { return String::fromUTF8(format::Printf("%lfpt", twips / 20.0)); }

// For a floating shape at 1440, 720 with size 2880 by 1440 the style reads
// "position:absolute;margin-left:72.000000pt;margin-top:36.000000pt;width:144.000000pt;height:72.000000pt;z-index:auto;v-text-anchor:middle".
// Works on any shape element, which lets "v:shape", "v:oval" and "v:rect" share it.
void SetXMLShapeTag(XMLTag* shape, bool isInline, int16_t x, int16_t y, int16_t width, int16_t height) {
    if (!shape) return;
    std::u16string style;
    // An inline shape sits in the text like a character, so x and y are ignored for it.
    if (!isInline) {
        style += u"position:absolute;margin-left:";
        style += ShapePointsText(x)->view();
        style += u";margin-top:";
        style += ShapePointsText(y)->view();
        style += u";";
    }
    style += u"width:";
    style += ShapePointsText(width)->view();
    style += u";height:";
    style += ShapePointsText(height)->view();
    style += u";";
    // The last part carries no semicolon; every part before it ends with its own, so a new
    // property belongs above this line.
    style += isInline ? u"mso-position-horizontal-relative:char;mso-position-vertical-relative:line"
                      : u"z-index:auto;v-text-anchor:middle";
    setShapeMarkupAttribute(shape, u"style", String::create(std::move(style)).get());
    // The wrap is a child element appended on each call, unlike the style attribute, so call this
    // once per shape or it gets a second wrap.
    AppendTemplateTag(shape, u"w10:wrap", {{u"type", isInline ? u"none" : u"square"}});
}

// Returns the "v:shape" itself, so that a caller can add further attributes to it, as
// basicShapeTags does; null without a "w:pict".
XMLTag* CreateXMLShapeTag(XMLTag* pict, const String* shapeId, const String* shapeTypeId, bool isInline, int16_t x,
                          int16_t y, int16_t width, int16_t height) {
    if (!pict) return nullptr;
    XMLTag* shape = AppendTemplateTag(pict, u"v:shape");
    setShapeMarkupAttribute(shape, u"id", escapedAttributeValue(shapeId).get());
    // The "#" turns the id into a reference inside the document: a shapetype with the id "T" is
    // referred to as "#T". The definition in the "w:pict" must have been given the same id.
    std::u16string reference(u"#");
    if (shapeTypeId) reference += shapeTypeId->view();
    setShapeMarkupAttribute(shape, u"type", escapedAttributeValue(String::create(std::move(reference)).get()).get());
    SetXMLShapeTag(shape, isInline, x, y, width, height);
    return shape;
}

// --- markup of each basic shape ----------------------------------------------------------------

XMLTag* DoAddLineTags(XMLTag* runTag, const String* shapeTypeId, const String* shapeId, bool isInline, int16_t x,
                      int16_t y, int16_t width, int16_t height) {
    return basicShapeTags(runTag, kLineShapeType, shapeTypeId, shapeId, isInline, x, y, width, height,
                          {u"straight", nullptr});
}

XMLTag* DoAddElbowConnectorTags(XMLTag* runTag, const String* shapeTypeId, const String* shapeId, bool isInline,
                                int16_t x, int16_t y, int16_t width, int16_t height) {
    // The leading comma leaves the first adjust value empty, so the bend keeps the shapetype's
    // default of 10800; only the second and third values are set here.
    return basicShapeTags(runTag, kElbowConnectorShapeType, shapeTypeId, shapeId, isInline, x, y, width, height,
                          {u"elbow", u",26178,-56077"});
}

XMLTag* DoAddCurvedConnectorTags(XMLTag* runTag, const String* shapeTypeId, const String* shapeId, bool isInline,
                                 int16_t x, int16_t y, int16_t width, int16_t height) {
    // Unlike the elbow connector, this one states the first adjust value, with the same 10800 the
    // shapetype has as its default.
    return basicShapeTags(runTag, kCurvedConnectorShapeType, shapeTypeId, shapeId, isInline, x, y, width, height,
                          {u"curved", u"10800,-22468,-83553"});
}

XMLTag* DoAddTriangleTags(XMLTag* runTag, const String* shapeTypeId, const String* shapeId, bool isInline, int16_t x,
                          int16_t y, int16_t width, int16_t height) {
    // The empty braces leave both extras null: the closed shapes carry no connector type, and the
    // triangle's apex stays at the shapetype's 10800, the middle.
    return basicShapeTags(runTag, kTriangleShapeType, shapeTypeId, shapeId, isInline, x, y, width, height, {});
}

XMLTag* DoAddDiamondTags(XMLTag* runTag, const String* shapeTypeId, const String* shapeId, bool isInline, int16_t x,
                         int16_t y, int16_t width, int16_t height) {
    return basicShapeTags(runTag, kDiamondShapeType, shapeTypeId, shapeId, isInline, x, y, width, height, {});
}

XMLTag* DoAddPentagonTags(XMLTag* runTag, const String* shapeTypeId, const String* shapeId, bool isInline, int16_t x,
                          int16_t y, int16_t width, int16_t height) {
    return basicShapeTags(runTag, kPentagonShapeType, shapeTypeId, shapeId, isInline, x, y, width, height, {});
}

XMLTag* DoAddHexagonTags(XMLTag* runTag, const String* shapeTypeId, const String* shapeId, bool isInline, int16_t x,
                         int16_t y, int16_t width, int16_t height) {
    return basicShapeTags(runTag, kHexagonShapeType, shapeTypeId, shapeId, isInline, x, y, width, height, {});
}

XMLTag* DoAddOctagonTags(XMLTag* runTag, const String* shapeTypeId, const String* shapeId, bool isInline, int16_t x,
                         int16_t y, int16_t width, int16_t height) {
    return basicShapeTags(runTag, kOctagonShapeType, shapeTypeId, shapeId, isInline, x, y, width, height, {});
}

// Takes no shapetype id, which makes its signature fit PlainShapeTags; the shapes with a
// definition fit ShapeTypeTags.
XMLTag* DoAddEllipseTags(XMLTag* runTag, const String* shapeId, bool isInline, int16_t x, int16_t y, int16_t width,
                         int16_t height) {
    return plainShapeTags(runTag, u"v:oval", shapeId, isInline, x, y, width, height);
}

XMLTag* DoAddRectTags(XMLTag* runTag, const String* shapeId, bool isInline, int16_t x, int16_t y, int16_t width,
                      int16_t height) {
    return plainShapeTags(runTag, u"v:rect", shapeId, isInline, x, y, width, height);
}

// --- the package's side: ids and proofing ---------------------------------------------------------

namespace {

using ShapeTypeTags = XMLTag* (*)(XMLTag*, const String*, const String*, bool, int16_t, int16_t, int16_t, int16_t);
using PlainShapeTags = XMLTag* (*)(XMLTag*, const String*, bool, int16_t, int16_t, int16_t, int16_t);

// The shapetype's number is taken before the shape's, so the two are consecutive.
XMLTag* addShapeWithType(DOCXDocument* document, DOCXRun* run, ShapeTypeTags tags, bool isInline, int16_t x, int16_t y,
                         int16_t width, int16_t height) {
    // A null result means nothing was changed; otherwise the run has its proofing switched off,
    // two numbers are spent and the markup is in the run's element.
    if (!hasShapeRun(document, run)) return nullptr;
    prepareShapeRun(run);
    // Held in a Ref until the markup is written, since the function behind the pointer gets only a
    // plain pointer to the text.
    const Ref<String> shapeTypeId = document->GetNextShapeTypeAsString();
    const Ref<String> shapeId = document->GetNextDrawingNumberAsString_();
    return tags(run->m_pXMLContainerTag.get(), shapeTypeId.get(), shapeId.get(), isInline, x, y, width, height);
}

// The counterpart for the oval and the rectangle: it takes a single number from the package, as no
// shapetype needs an id.
XMLTag* addPlainShape(DOCXDocument* document, DOCXRun* run, PlainShapeTags tags, bool isInline, int16_t x, int16_t y,
                      int16_t width, int16_t height) {
    if (!hasShapeRun(document, run)) return nullptr;
    prepareShapeRun(run);
    const Ref<String> shapeId = document->GetNextDrawingNumberAsString_();
    return tags(run->m_pXMLContainerTag.get(), shapeId.get(), isInline, x, y, width, height);
}

}  // namespace

// Like the Add operations below, it only picks the markup function; the checks, proofing and ids
// are left to the shared helper. Positions and sizes are in twips.
XMLTag* AddLine(DOCXDocument* document, DOCXRun* run, bool isInline, int16_t x, int16_t y, int16_t width,
                int16_t height) {
    return addShapeWithType(document, run, DoAddLineTags, isInline, x, y, width, height);
}

XMLTag* AddElbowConnector(DOCXDocument* document, DOCXRun* run, bool isInline, int16_t x, int16_t y, int16_t width,
                          int16_t height) {
    return addShapeWithType(document, run, DoAddElbowConnectorTags, isInline, x, y, width, height);
}

XMLTag* AddCurvedConnector(DOCXDocument* document, DOCXRun* run, bool isInline, int16_t x, int16_t y, int16_t width,
                           int16_t height) {
    return addShapeWithType(document, run, DoAddCurvedConnectorTags, isInline, x, y, width, height);
}

XMLTag* AddTriangle(DOCXDocument* document, DOCXRun* run, bool isInline, int16_t x, int16_t y, int16_t width,
                    int16_t height) {
    return addShapeWithType(document, run, DoAddTriangleTags, isInline, x, y, width, height);
}

XMLTag* AddDiamond(DOCXDocument* document, DOCXRun* run, bool isInline, int16_t x, int16_t y, int16_t width,
                   int16_t height) {
    return addShapeWithType(document, run, DoAddDiamondTags, isInline, x, y, width, height);
}

XMLTag* AddPentagon(DOCXDocument* document, DOCXRun* run, bool isInline, int16_t x, int16_t y, int16_t width,
                    int16_t height) {
    return addShapeWithType(document, run, DoAddPentagonTags, isInline, x, y, width, height);
}

XMLTag* AddHexagon(DOCXDocument* document, DOCXRun* run, bool isInline, int16_t x, int16_t y, int16_t width,
                   int16_t height) {
    return addShapeWithType(document, run, DoAddHexagonTags, isInline, x, y, width, height);
}

XMLTag* AddOctagon(DOCXDocument* document, DOCXRun* run, bool isInline, int16_t x, int16_t y, int16_t width,
                   int16_t height) {
    return addShapeWithType(document, run, DoAddOctagonTags, isInline, x, y, width, height);
}

// Goes through addPlainShape, as does the rectangle, because its markup function has no shapetype
// parameter.
XMLTag* AddEllipse(DOCXDocument* document, DOCXRun* run, bool isInline, int16_t x, int16_t y, int16_t width,
                   int16_t height) {
    return addPlainShape(document, run, DoAddEllipseTags, isInline, x, y, width, height);
}

XMLTag* AddRectangle(DOCXDocument* document, DOCXRun* run, bool isInline, int16_t x, int16_t y, int16_t width,
                     int16_t height) {
    return addPlainShape(document, run, DoAddRectTags, isInline, x, y, width, height);
}

}  // namespace tsr::DOCXHelper
