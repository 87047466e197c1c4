// The shapetype definitions of the complex preset shapes a package can receive (arrows, chevron,
// arrow callouts, oval callout, lightning bolt, sun): fixed VML preset geometry with its adjust
// values, formulas, connection sites, text rectangles and handles, kept as the element's text
// and copied behind the id the caller gives.
#include <string>

#include "engine/containers/XMLHelper.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXHelper_Shapes.h"

namespace tsr::DOCXHelper {

namespace {

// clang-format off
// Right arrow, drawing shape code 16.
constexpr const char16_t kRightArrowShapeType[] =
    u"<v:shapetype o:spt=\"13\" adj=\"16200,5400\" path=\"m@0,l@0@1,0@1,0@2@0@2@0,21600,21600,10800xe\">"
    u"<v:stroke joinstyle=\"miter\"/><v:formulas><v:f eqn=\"val #0\"/><v:f eqn=\"val #1\"/>"
    u"<v:f eqn=\"sum height 0 #1\"/><v:f eqn=\"sum 10800 0 #1\"/><v:f eqn=\"sum width 0 #0\"/>"
    u"<v:f eqn=\"prod @4 @3 10800\"/><v:f eqn=\"sum width 0 @5\"/></v:formulas>"
    u"<v:path o:connecttype=\"custom\" o:connectlocs=\"@0,0;0,10800;@0,21600;21600,10800\""
    u" o:connectangles=\"270,180,90,0\" textboxrect=\"0,@1,@6,@2\"/><v:handles>"
    u"<v:h position=\"#0,#1\" xrange=\"0,21600\" yrange=\"0,10800\"/></v:handles></v:shapetype>";
// Up arrow, drawing shape code 17.
constexpr const char16_t kUpArrowShapeType[] =
    u"<v:shapetype o:spt=\"68\" adj=\"5400,5400\" path=\"m0@0l@1@0@1,21600@2,21600@2@0,21600@0,10800,xe\">"
    u"<v:stroke joinstyle=\"miter\"/><v:formulas><v:f eqn=\"val #0\"/><v:f eqn=\"val #1\"/>"
    u"<v:f eqn=\"sum 21600 0 #1\"/><v:f eqn=\"prod #0 #1 10800\"/><v:f eqn=\"sum #0 0 @3\"/></v:formulas>"
    u"<v:path o:connecttype=\"custom\" o:connectlocs=\"10800,0;0,@0;10800,21600;21600,@0\""
    u" o:connectangles=\"270,180,90,0\" textboxrect=\"@1,@4,@2,21600\"/><v:handles>"
    u"<v:h position=\"#1,#0\" xrange=\"0,10800\" yrange=\"0,21600\"/></v:handles></v:shapetype>";
// Left-right arrow, drawing shape code 18.
constexpr const char16_t kLRArrowShapeType[] =
    u"<v:shapetype o:spt=\"69\" adj=\"4320,5400\""
    u" path=\"m,10800l@0,21600@0@3@2@3@2,21600,21600,10800@2,0@2@1@0@1@0,xe\">"
    u"<v:stroke joinstyle=\"miter\"/><v:formulas><v:f eqn=\"val #0\"/><v:f eqn=\"val #1\"/>"
    u"<v:f eqn=\"sum 21600 0 #0\"/><v:f eqn=\"sum 21600 0 #1\"/><v:f eqn=\"prod #0 #1 10800\"/>"
    u"<v:f eqn=\"sum #0 0 @4\"/><v:f eqn=\"sum 21600 0 @5\"/></v:formulas><v:path o:connecttype=\"custom\""
    u" o:connectlocs=\"@2,0;10800,@1;@0,0;0,10800;@0,21600;10800,@3;@2,21600;21600,10800\""
    u" o:connectangles=\"270,270,270,180,90,90,90,0\" textboxrect=\"@5,@1,@6,@3\"/><v:handles>"
    u"<v:h position=\"#0,#1\" xrange=\"0,10800\" yrange=\"0,10800\"/></v:handles></v:shapetype>";
// Curved left arrow, drawing shape code 19.
constexpr const char16_t kCWCurveArrowShapeType[] =
    u"<v:shapetype o:spt=\"103\" adj=\"12960,19440,7200\""
    u" path=\"wr@22,0@21@3,,0@21@4@22@14@21@1@21@7@2@12l@2@13,0@8@2@11at@22,0@21@3@2@10@24@16@22@14@21"
    u"@1@24@16,0@14xear@22@14@21@1@21@7@24@16nfe\"><v:stroke joinstyle=\"miter\"/><v:formulas>"
    u"<v:f eqn=\"val #0\"/><v:f eqn=\"val #1\"/><v:f eqn=\"val #2\"/><v:f eqn=\"sum #0 width #1\"/>"
    u"<v:f eqn=\"prod @3 1 2\"/><v:f eqn=\"sum #1 #1 width\"/><v:f eqn=\"sum @5 #1 #0\"/>"
    u"<v:f eqn=\"prod @6 1 2\"/><v:f eqn=\"mid width #0\"/><v:f eqn=\"ellipse #2 height @4\"/>"
    u"<v:f eqn=\"sum @4 @9 0\"/><v:f eqn=\"sum @10 #1 width\"/><v:f eqn=\"sum @7 @9 0\"/>"
    u"<v:f eqn=\"sum @11 width #0\"/><v:f eqn=\"sum @5 0 #0\"/><v:f eqn=\"prod @14 1 2\"/>"
    u"<v:f eqn=\"mid @4 @7\"/><v:f eqn=\"sum #0 #1 width\"/><v:f eqn=\"prod @17 1 2\"/>"
    u"<v:f eqn=\"sum @16 0 @18\"/><v:f eqn=\"val width\"/><v:f eqn=\"val height\"/>"
    u"<v:f eqn=\"sum 0 0 height\"/><v:f eqn=\"sum @16 0 @4\"/><v:f eqn=\"ellipse @23 @4 height\"/>"
    u"<v:f eqn=\"sum @8 128 0\"/><v:f eqn=\"prod @5 1 2\"/><v:f eqn=\"sum @5 0 128\"/>"
    u"<v:f eqn=\"sum #0 @16 @11\"/><v:f eqn=\"sum width 0 #0\"/><v:f eqn=\"prod @29 1 2\"/>"
    u"<v:f eqn=\"prod height height 1\"/><v:f eqn=\"prod #2 #2 1\"/><v:f eqn=\"sum @31 0 @32\"/>"
    u"<v:f eqn=\"sqrt @33\"/><v:f eqn=\"sum @34 height 0\"/><v:f eqn=\"prod width height @35\"/>"
    u"<v:f eqn=\"sum @36 64 0\"/><v:f eqn=\"prod #0 1 2\"/><v:f eqn=\"ellipse @30 @38 height\"/>"
    u"<v:f eqn=\"sum @39 0 64\"/><v:f eqn=\"prod @4 1 2\"/><v:f eqn=\"sum #1 0 @41\"/>"
    u"<v:f eqn=\"prod height 4390 32768\"/><v:f eqn=\"prod height 28378 32768\"/></v:formulas>"
    u"<v:path o:extrusionok=\"f\" o:connecttype=\"custom\""
    u" o:connectlocs=\"0,@15;@2,@11;0,@8;@2,@13;@21,@16\" o:connectangles=\"180,180,180,90,0\""
    u" textboxrect=\"@43,@41,@44,@42\"/><v:handles><v:h position=\"topLeft,#0\" yrange=\"@37,@27\"/>"
    u"<v:h position=\"topLeft,#1\" yrange=\"@25,@20\"/><v:h position=\"#2,bottomRight\" xrange=\"0,@40\"/>"
    u"</v:handles><o:complex v:ext=\"view\"/></v:shapetype>";
// Curved right arrow, drawing shape code 20.
constexpr const char16_t kACCurveArrowShapeType[] =
    u"<v:shapetype o:spt=\"102\" adj=\"12960,19440,14400\""
    u" path=\"ar,0@23@3@22,,0@4,0@15@23@1,0@7@2@13l@2@14@22@8@2@12wa,0@23@3@2@11@26@17,0@15@23@1@26@17"
    u"@22@15xear,0@23@3,0@4@26@17nfe\"><v:stroke joinstyle=\"miter\"/><v:formulas><v:f eqn=\"val #0\"/>"
    u"<v:f eqn=\"val #1\"/><v:f eqn=\"val #2\"/><v:f eqn=\"sum #0 width #1\"/><v:f eqn=\"prod @3 1 2\"/>"
    u"<v:f eqn=\"sum #1 #1 width\"/><v:f eqn=\"sum @5 #1 #0\"/><v:f eqn=\"prod @6 1 2\"/>"
    u"<v:f eqn=\"mid width #0\"/><v:f eqn=\"sum height 0 #2\"/><v:f eqn=\"ellipse @9 height @4\"/>"
    u"<v:f eqn=\"sum @4 @10 0\"/><v:f eqn=\"sum @11 #1 width\"/><v:f eqn=\"sum @7 @10 0\"/>"
    u"<v:f eqn=\"sum @12 width #0\"/><v:f eqn=\"sum @5 0 #0\"/><v:f eqn=\"prod @15 1 2\"/>"
    u"<v:f eqn=\"mid @4 @7\"/><v:f eqn=\"sum #0 #1 width\"/><v:f eqn=\"prod @18 1 2\"/>"
    u"<v:f eqn=\"sum @17 0 @19\"/><v:f eqn=\"val width\"/><v:f eqn=\"val height\"/>"
    u"<v:f eqn=\"prod height 2 1\"/><v:f eqn=\"sum @17 0 @4\"/><v:f eqn=\"ellipse @24 @4 height\"/>"
    u"<v:f eqn=\"sum height 0 @25\"/><v:f eqn=\"sum @8 128 0\"/><v:f eqn=\"prod @5 1 2\"/>"
    u"<v:f eqn=\"sum @5 0 128\"/><v:f eqn=\"sum #0 @17 @12\"/><v:f eqn=\"ellipse @20 @4 height\"/>"
    u"<v:f eqn=\"sum width 0 #0\"/><v:f eqn=\"prod @32 1 2\"/><v:f eqn=\"prod height height 1\"/>"
    u"<v:f eqn=\"prod @9 @9 1\"/><v:f eqn=\"sum @34 0 @35\"/><v:f eqn=\"sqrt @36\"/>"
    u"<v:f eqn=\"sum @37 height 0\"/><v:f eqn=\"prod width height @38\"/><v:f eqn=\"sum @39 64 0\"/>"
    u"<v:f eqn=\"prod #0 1 2\"/><v:f eqn=\"ellipse @33 @41 height\"/><v:f eqn=\"sum height 0 @42\"/>"
    u"<v:f eqn=\"sum @43 64 0\"/><v:f eqn=\"prod @4 1 2\"/><v:f eqn=\"sum #1 0 @45\"/>"
    u"<v:f eqn=\"prod height 4390 32768\"/><v:f eqn=\"prod height 28378 32768\"/></v:formulas>"
    u"<v:path o:extrusionok=\"f\" o:connecttype=\"custom\""
    u" o:connectlocs=\"0,@17;@2,@14;@22,@8;@2,@12;@22,@16\" o:connectangles=\"180,90,0,0,0\""
    u" textboxrect=\"@47,@45,@48,@46\"/><v:handles><v:h position=\"bottomRight,#0\" yrange=\"@40,@29\"/>"
    u"<v:h position=\"bottomRight,#1\" yrange=\"@27,@21\"/>"
    u"<v:h position=\"#2,bottomRight\" xrange=\"@44,@22\"/></v:handles><o:complex v:ext=\"view\"/>"
    u"</v:shapetype>";
// Chevron, drawing shape code 21.
constexpr const char16_t kChevronShapeType[] =
    u"<v:shapetype o:spt=\"55\" adj=\"16200\" path=\"m@0,l,0@1,10800,,21600@0,21600,21600,10800xe\">"
    u"<v:stroke joinstyle=\"miter\"/><v:formulas><v:f eqn=\"val #0\"/><v:f eqn=\"sum 21600 0 @0\"/>"
    u"<v:f eqn=\"prod #0 1 2\"/></v:formulas>"
    u"<v:path o:connecttype=\"custom\" o:connectlocs=\"@2,0;@1,10800;@2,21600;21600,10800\""
    u" o:connectangles=\"270,180,90,0\" textboxrect=\"0,0,10800,21600;0,0,16200,21600;0,0,21600,21600\"/>"
    u"<v:handles><v:h position=\"#0,topLeft\" xrange=\"0,21600\"/></v:handles></v:shapetype>";
// Left arrow callout, drawing shape code 22.
constexpr const char16_t kBlockArrowLeftShapeType[] =
    u"<v:shapetype o:spt=\"77\" adj=\"7200,5400,3600,8100\""
    u" path=\"m@0,l@0@3@2@3@2@1,,10800@2@4@2@5@0@5@0,21600,21600,21600,21600,xe\">"
    u"<v:stroke joinstyle=\"miter\"/><v:formulas><v:f eqn=\"val #0\"/><v:f eqn=\"val #1\"/>"
    u"<v:f eqn=\"val #2\"/><v:f eqn=\"val #3\"/><v:f eqn=\"sum 21600 0 #1\"/><v:f eqn=\"sum 21600 0 #3\"/>"
    u"<v:f eqn=\"sum #0 21600 0\"/><v:f eqn=\"prod @6 1 2\"/></v:formulas>"
    u"<v:path o:connecttype=\"custom\" o:connectlocs=\"@7,0;0,10800;@7,21600;21600,10800\""
    u" o:connectangles=\"270,180,90,0\" textboxrect=\"@0,0,21600,21600\"/><v:handles>"
    u"<v:h position=\"#0,topLeft\" xrange=\"@2,21600\"/><v:h position=\"topLeft,#1\" yrange=\"0,@3\"/>"
    u"<v:h position=\"#2,#3\" xrange=\"0,@0\" yrange=\"@1,10800\"/></v:handles></v:shapetype>";
// Notched right arrow, drawing shape code 23.
constexpr const char16_t kRightChiseledArrowShapeType[] =
    u"<v:shapetype o:spt=\"94\" adj=\"16200,5400\""
    u" path=\"m@0,l@0@1,0@1@5,10800,0@2@0@2@0,21600,21600,10800xe\"><v:stroke joinstyle=\"miter\"/>"
    u"<v:formulas><v:f eqn=\"val #0\"/><v:f eqn=\"val #1\"/><v:f eqn=\"sum height 0 #1\"/>"
    u"<v:f eqn=\"sum 10800 0 #1\"/><v:f eqn=\"sum width 0 #0\"/><v:f eqn=\"prod @4 @3 10800\"/>"
    u"<v:f eqn=\"sum width 0 @5\"/></v:formulas>"
    u"<v:path o:connecttype=\"custom\" o:connectlocs=\"@0,0;@5,10800;@0,21600;21600,10800\""
    u" o:connectangles=\"270,180,90,0\" textboxrect=\"@5,@1,@6,@2\"/><v:handles>"
    u"<v:h position=\"#0,#1\" xrange=\"0,21600\" yrange=\"0,10800\"/></v:handles></v:shapetype>";
// Up arrow callout, drawing shape code 24.
constexpr const char16_t kBlockArrowUpShapeType[] =
    u"<v:shapetype o:spt=\"79\" adj=\"7200,5400,3600,8100\""
    u" path=\"m0@0l@3@0@3@2@1@2,10800,0@4@2@5@2@5@0,21600@0,21600,21600,,21600xe\">"
    u"<v:stroke joinstyle=\"miter\"/><v:formulas><v:f eqn=\"val #0\"/><v:f eqn=\"val #1\"/>"
    u"<v:f eqn=\"val #2\"/><v:f eqn=\"val #3\"/><v:f eqn=\"sum 21600 0 #1\"/><v:f eqn=\"sum 21600 0 #3\"/>"
    u"<v:f eqn=\"sum #0 21600 0\"/><v:f eqn=\"prod @6 1 2\"/></v:formulas>"
    u"<v:path o:connecttype=\"custom\" o:connectlocs=\"10800,0;0,@7;10800,21600;21600,@7\""
    u" o:connectangles=\"270,180,90,0\" textboxrect=\"0,@0,21600,21600\"/><v:handles>"
    u"<v:h position=\"topLeft,#0\" yrange=\"@2,21600\"/><v:h position=\"#1,topLeft\" xrange=\"0,@3\"/>"
    u"<v:h position=\"#3,#2\" xrange=\"@1,10800\" yrange=\"0,@0\"/></v:handles></v:shapetype>";
// Oval callout, drawing shape code 25.
constexpr const char16_t kCalloutEllipseShapeType[] =
    u"<v:shapetype o:spt=\"63\" adj=\"1350,25920\" path=\"wr,,21600,21600@15@16@17@18l@21@22xe\">"
    u"<v:stroke joinstyle=\"miter\"/><v:formulas><v:f eqn=\"val #0\"/><v:f eqn=\"val #1\"/>"
    u"<v:f eqn=\"sum 10800 0 #0\"/><v:f eqn=\"sum 10800 0 #1\"/><v:f eqn=\"atan2 @2 @3\"/>"
    u"<v:f eqn=\"sumangle @4 11 0\"/><v:f eqn=\"sumangle @4 0 11\"/><v:f eqn=\"cos 10800 @4\"/>"
    u"<v:f eqn=\"sin 10800 @4\"/><v:f eqn=\"cos 10800 @5\"/><v:f eqn=\"sin 10800 @5\"/>"
    u"<v:f eqn=\"cos 10800 @6\"/><v:f eqn=\"sin 10800 @6\"/><v:f eqn=\"sum 10800 0 @7\"/>"
    u"<v:f eqn=\"sum 10800 0 @8\"/><v:f eqn=\"sum 10800 0 @9\"/><v:f eqn=\"sum 10800 0 @10\"/>"
    u"<v:f eqn=\"sum 10800 0 @11\"/><v:f eqn=\"sum 10800 0 @12\"/><v:f eqn=\"mod @2 @3 0\"/>"
    u"<v:f eqn=\"sum @19 0 10800\"/><v:f eqn=\"if @20 #0 @13\"/><v:f eqn=\"if @20 #1 @14\"/></v:formulas>"
    u"<v:path o:connecttype=\"custom\""
    u" o:connectlocs=\"10800,0;3163,3163;0,10800;3163,18437;10800,21600;18437,18437;21600,10800;18437,"
    u"3163;@21,@22\" textboxrect=\"3163,3163,18437,18437\"/><v:handles><v:h position=\"#0,#1\"/>"
    u"</v:handles></v:shapetype>";
// Lightning bolt, drawing shape code 26.
constexpr const char16_t kLightningShapeType[] =
    u"<v:shapetype o:spt=\"73\""
    u" path=\"m8472,l,3890,7602,8382,5022,9705r7200,4192l10012,14915r11588,6685l14767,12877r1810,-870l"
    u"11050,6797r1810,-717xe\"><v:stroke joinstyle=\"miter\"/><v:path o:connecttype=\"custom\""
    u" o:connectlocs=\"8472,0;0,3890;5022,9705;10012,14915;21600,21600;16577,12007;12860,6080\""
    u" o:connectangles=\"270,270,180,180,90,0,0\" textboxrect=\"8757,7437,13917,14277\"/></v:shapetype>";
// Sun, drawing shape code 27.
constexpr const char16_t kSunShapeType[] =
    u"<v:shapetype o:spt=\"183\" adj=\"5400\""
    u" path=\"m21600,10800l@15@14@15@18xem18436,3163l@17@12@16@13xem10800,l@14@10@18@10xem3163,3163l@1"
    u"2@13@13@12xem,10800l@10@18@10@14xem3163,18436l@13@16@12@17xem10800,21600l@18@15@14@15xem18436,1"
    u"8436l@16@17@17@16xem10800@19qx@19,10800,10800@20@20,10800,10800@19xe\">"
    u"<v:stroke joinstyle=\"miter\"/><v:formulas><v:f eqn=\"sum 10800 0 #0\"/>"
    u"<v:f eqn=\"prod @0 30274 32768\"/><v:f eqn=\"prod @0 12540 32768\"/><v:f eqn=\"sum @1 10800 0\"/>"
    u"<v:f eqn=\"sum @2 10800 0\"/><v:f eqn=\"sum 10800 0 @1\"/><v:f eqn=\"sum 10800 0 @2\"/>"
    u"<v:f eqn=\"prod @0 23170 32768\"/><v:f eqn=\"sum @7 10800 0\"/><v:f eqn=\"sum 10800 0 @7\"/>"
    u"<v:f eqn=\"prod @5 3 4\"/><v:f eqn=\"prod @6 3 4\"/><v:f eqn=\"sum @10 791 0\"/>"
    u"<v:f eqn=\"sum @11 791 0\"/><v:f eqn=\"sum @11 2700 0\"/><v:f eqn=\"sum 21600 0 @10\"/>"
    u"<v:f eqn=\"sum 21600 0 @12\"/><v:f eqn=\"sum 21600 0 @13\"/><v:f eqn=\"sum 21600 0 @14\"/>"
    u"<v:f eqn=\"val #0\"/><v:f eqn=\"sum 21600 0 #0\"/></v:formulas>"
    u"<v:path o:connecttype=\"rect\" textboxrect=\"@9,@9,@8,@8\"/><v:handles>"
    u"<v:h position=\"#0,center\" xrange=\"2700,10125\"/></v:handles></v:shapetype>";
// clang-format on

}  // namespace

// Builds one v:shapetype under pict and returns it, or null without a parent. The definition's own
// root is not inserted: its attributes and children are carried over to a new element that already
// has the caller's id. Shapes then refer to the type by that id, written as "#" plus the id.
XMLTag* AppendShapeTypeDefinition(XMLTag* pict, const String* shapeTypeId, const char16_t* definition) {
    if (!pict) return nullptr;
    XMLTag* shapeType = OpenXMLHelper::AppendTemplateTag(pict, u"v:shapetype");
    // The id and coordsize are set here for all types, so a definition should carry neither, or
    // the two sources would meet on one element.
    shapeType->AddAttribute(String::literal(u"id").get(), escapedAttributeValue(shapeTypeId).get());
    // The definitions are drawn on this 21600 by 21600 grid: 10800 is the middle, and "width" and
    // "height" in their formulas stand for 21600. Another size would distort every path and text
    // rectangle.
    shapeType->AddAttribute(String::literal(u"coordsize").get(), String::literal(u"21600,21600").get());
    // Fixed text: it parses, so a failure here is a fault in the table, which the tests read.
    const Ref<XMLDocument> parsed = XMLHelper::ParseXML(String::literal(definition).get(), false, false);
    // The parsed document owns this root and lives until the function returns, so nothing taken
    // from it may be kept by pointer.
    const XMLTag* root = parsed ? parsed->GetRootTag() : nullptr;
    // A definition that does not parse still leaves an element with its id and coordsize, so
    // references to it resolve, but it has no geometry.
    if (!root) return shapeType;
    if (XMLAttributeList* attributes = root->GetAttributes())
        for (XMLAttribute* attribute : *attributes)
            shapeType->AddAttribute(attribute->GetName_(), attribute->GetUnquotedValue(false));
    // Copies are added because the originals belong to the parsed document. Their order is kept.
    // Within v:formulas it matters: "@5" means the sixth formula, so a formula added or dropped in
    // the middle shifts every later reference.
    for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) shapeType->AddTag(root->GetSubTag(i)->copy(), true);
    return shapeType;
}

// The first adjust value is where the head begins, the second the top of the shaft. With 16200 and
// 5400 the shaft runs from y 5400 to 16200. Formula @5 gives 5400 * 5400 / 10800 = 2700, so the
// text rectangle ends at 21600 - 2700 = 18900, exactly where the head's slope crosses the shaft's
// edge.
void DoAddRightArrowTags(XMLTag* pict, const String* shapeTypeId) {
    AppendShapeTypeDefinition(pict, shapeTypeId, kRightArrowShapeType);
}
// The adjust values swap axes compared with the right arrow: #0 is the head's length down the y
// axis and #1 the shaft's left edge, hence the handle position "#1,#0". With 5400 and 5400, @3 is
// 2700 and text may start at y 5400 - 2700 = 2700, inside the head.
void DoAddUpArrowTags(XMLTag* pict, const String* shapeTypeId) {
    AppendShapeTypeDefinition(pict, shapeTypeId, kUpArrowShapeType);
}
// One pair of values shapes both heads, the right one being mirrored by 21600 - #0. With 4320 and
// 5400 the heads meet the shaft at x 4320 and 17280, and text runs from 2160 to 19440. The handle
// stops at 10800 on both axes, so the heads cannot pass each other.
void DoAddLRArrowTags(XMLTag* pict, const String* shapeTypeId) {
    AppendShapeTypeDefinition(pict, shapeTypeId, kLRArrowShapeType);
}
// The band lies between two equal half ellipses, one shifted down. With 12960, 19440 and 7200, @3
// makes each 15120 high and @14 shifts the second by 17280 - 12960 = 4320. The arrowhead points at
// the left edge, at y 17280 (@8), with its base at x 7200. The ellipses' box starts at x -21600,
// so only their right halves fall on the grid.
void DoAddCWCurveArrowTags(XMLTag* pict, const String* shapeTypeId) {
    AppendShapeTypeDefinition(pict, shapeTypeId, kCWCurveArrowShapeType);
}
// Mirrors the curved left arrow: the ellipses' box is 43200 wide (@23), so their left halves are
// the ones drawn, and the head points at the right edge. The third value is measured from the
// left, so 14400 matches the other's 7200, and @9 turns it back into 7200. That extra formula and
// the doubled height shift the numbering, so the formulas of the two types cannot be exchanged.
void DoAddACCurveArrowTags(XMLTag* pict, const String* shapeTypeId) {
    AppendShapeTypeDefinition(pict, shapeTypeId, kACCurveArrowShapeType);
}
// A single value sets both the point and the notch. With 16200 the point is 21600 - 16200 = 5400
// long and @1 cuts the notch equally deep, which keeps the two slanted ends parallel. At 21600
// both vanish and a rectangle is left. The left connection site sits in the notch, not on the edge
// of the grid.
void DoAddChevronTags(XMLTag* pict, const String* shapeTypeId) {
    AppendShapeTypeDefinition(pict, shapeTypeId, kChevronShapeType);
}
// Four values: the box's left side (7200), the head's top (5400), the head's base (3600) and the
// stem's top (8100). The lower halves are mirrored, giving a stem from 8100 to 13500 and a head
// from 5400 to 16200. Text stays in the box. The handle ranges refer to the other values, so
// dragging cannot make the head narrower than the stem or move its base into the box.
void DoAddBlockArrowLeftTags(XMLTag* pict, const String* shapeTypeId) {
    AppendShapeTypeDefinition(pict, shapeTypeId, kBlockArrowLeftShapeType);
}
// The right arrow's formulas with a notch in the tail. @5, 2700 for the values 16200 and 5400,
// serves twice: as the depth of the notch and as the reach of the text into the head. The notch
// thereby has the same slope as the head, and the text rectangle starts at x 2700, clear of it.
void DoAddRightChiseledArrowTags(XMLTag* pict, const String* shapeTypeId) {
    AppendShapeTypeDefinition(pict, shapeTypeId, kRightChiseledArrowShapeType);
}
// The left arrow callout with x and y exchanged, using the same eight formulas. With 7200 as the
// box's top, @7 is (7200 + 21600) / 2 = 14400, which here is the height of the side connection
// sites instead of the position of the top and bottom ones.
void DoAddBlockArrowUpTags(XMLTag* pict, const String* shapeTypeId) {
    AppendShapeTypeDefinition(pict, shapeTypeId, kBlockArrowUpShapeType);
}
// The two values are the tail's tip, which may lie outside the grid: 1350,25920 is below the oval.
// @19 measures its distance from the centre, about 17830 here, and @20 subtracts the radius 10800.
// As the result is positive, @21 and @22 take the tip itself. With a tip on or inside the oval
// they take the point on its edge in that direction, so no tail sticks out. The tail's root spans
// 11 degrees to each side.
void DoAddCalloutEllipseTags(XMLTag* pict, const String* shapeTypeId) {
    AppendShapeTypeDefinition(pict, shapeTypeId, kCalloutEllipseShapeType);
}
// The only type here without adjust values, formulas or handles, so its outline is fixed. The path
// mixes absolute lines (l) with relative ones (r): from 10012,14915 the step 11588,6685 ends at
// 21600,21600. Changing one absolute point therefore also moves the point reached by the relative
// step after it, and the connection sites, written as absolute numbers, would no longer match.
void DoAddLightningTags(XMLTag* pict, const String* shapeTypeId) {
    AppendShapeTypeDefinition(pict, shapeTypeId, kLightningShapeType);
}
// Unlike the other adjustable types, @0 is not the adjust value but 10800 minus it, the disc's
// radius; the value itself is @19. With 5400 the disc spans 5400 to 16200. 23170 / 32768 is the
// sine of 45 degrees, so @7 is about 3818 and the text rectangle, from 6982 to 14618, is the
// square that just fits in the disc. The handle's range of 2700 to 10125 keeps the radius between
// 8100 and 675.
void DoAddSunTags(XMLTag* pict, const String* shapeTypeId) {
    AppendShapeTypeDefinition(pict, shapeTypeId, kSunShapeType);
}

}  // namespace tsr::DOCXHelper
