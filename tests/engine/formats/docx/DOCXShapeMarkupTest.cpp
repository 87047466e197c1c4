// The VML markup of shapes drawn into a package and the shapetypes of the complex presets: styles,
// ids, wrap elements and the fixed definitions, as the saved part carries them.
#include <gtest/gtest.h>

#include <string>

#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXHelper_Shapes.h"
#include "engine/formats/docx/DOCXRun.h"
#include "engine/formats/docx/DOCXRunProperties.h"
#include "tests/engine/containers/XMLTestSupport.h"
#include "tests/engine/formats/docx/DOCXFragments.h"

namespace tsr {
namespace {

// Checks the VML that DOCXHelper writes for drawn shapes by building it on small parsed fragments
// and comparing text, attributes and child counts. The basic shapes go through functions that
// return the new pict tag, while the complex presets append a shapetype to a pict the test
// supplies. One test draws through a package instead, so that the ids come from its drawing
// numbers. The small helpers accept a null tag and turn a missing element or attribute into a
// plain value, so lookups can be nested and a gap shows as a failed comparison.
std::string shapeMarkupText(const XMLTag* tag) { return tag ? xmltest::Write(const_cast<XMLTag*>(tag), -1) : ""; }

// Occurrence counts from zero among the children of that name. A null parent gives null, so the
// result of one lookup can be passed straight to the next.
XMLTag* shapeMarkupChild(const XMLTag* parent, const char16_t* name, uint32_t occurrence = 0) {
    return parent ? parent->FindSubTag(String::literal(name).get(), occurrence) : nullptr;
}

// "(none)" stands for a missing tag as well as a missing attribute, so the tables below can expect
// absence with the same string comparison as a value.
std::string shapeMarkupAttribute(const XMLTag* tag, const char16_t* name) {
    Ref<String> value = tag ? tag->GetUnquotedAttributeValue(String::literal(name).get()) : nullptr;
    return value ? value->toUTF8() : "(none)";
}

// The caller holds the returned reference only as a temporary. It lives to the end of the full
// expression, long enough for the call that receives its raw pointer.
Ref<String> shapeMarkupId(const char16_t* id) { return String::literal(id); }

TEST(DOCXShapeMarkup, InlineOvalHasItsStyleAndNoWrap) {
    Ref<XMLDocument> run = testing::ParseDOCXFragment("<w:r/>");
    // The box is given in twips, twenty to the point: 1440 by 720 becomes 72pt by 36pt. The true
    // asks for inline placement, which replaces the position and margins with the char and line
    // anchors.
    XMLTag* pict =
        DOCXHelper::DoAddEllipseTags(run->GetRootTag(), shapeMarkupId(u"_x0000_s_2").get(), true, 0, 0, 1440, 720);
    EXPECT_EQ(shapeMarkupText(pict),
              "<w:pict><v:oval id=\"_x0000_s_2\" style=\"width:72.000000pt;height:36.000000pt;"
              "mso-position-horizontal-relative:char;mso-position-vertical-relative:line\">"
              "<w10:wrap type=\"none\"/></v:oval></w:pict>");
}

TEST(DOCXShapeMarkup, FloatingShapesWriteSignedMarginsAndTheirExtras) {
    Ref<XMLDocument> run = testing::ParseDOCXFragment("<w:r/>");
    // The shapetype's id comes before the shape's. Negative offsets keep their sign and fraction:
    // -720 twips is -36pt, and -1 is -0.05pt rather than being rounded to zero.
    XMLTag* pict = DOCXHelper::DoAddLineTags(run->GetRootTag(), shapeMarkupId(u"_x0000_t_1").get(),
                                             shapeMarkupId(u"_x0000_s_2").get(), false, -720, -1, 2880, 1440);
    XMLTag* shape = shapeMarkupChild(pict, u"v:shape");
    EXPECT_EQ(shapeMarkupText(shape),
              "<v:shape id=\"_x0000_s_2\" type=\"#_x0000_t_1\" style=\"position:absolute;margin-left:-36.000000pt;"
              "margin-top:-0.050000pt;width:144.000000pt;height:72.000000pt;z-index:auto;v-text-anchor:middle\""
              " o:connectortype=\"straight\"><w10:wrap type=\"square\"/></v:shape>");
    EXPECT_EQ(pict->GetSubTag(0)->GetName_()->toUTF8(), "v:shapetype") << "the definition comes first";

    // Each basic shape: its shapetype's kind, and the attributes after the shape's style.
    const struct {
        // All eight functions share this signature, so one loop can drive them. Positions and
        // sizes are 16-bit twips.
        XMLTag* (*tags)(XMLTag*, const String*, const String*, bool, int16_t, int16_t, int16_t, int16_t);
        const char* spt;
        const char* connector;
        // This is the adj on the shape itself, while typeAdjust is the one on its shapetype. The
        // elbow connector has both, and its shape's list starts with a comma because the first
        // value is left empty.
        const char* adjust;
        const char* typeAdjust;
        bool stroke;
    } cases[] = {
        {DOCXHelper::DoAddLineTags, "32", "straight", "(none)", "(none)", false},
        {DOCXHelper::DoAddElbowConnectorTags, "34", "elbow", ",26178,-56077", "10800", true},
        {DOCXHelper::DoAddCurvedConnectorTags, "38", "curved", "10800,-22468,-83553", "(none)", false},
        {DOCXHelper::DoAddTriangleTags, "5", "(none)", "(none)", "10800", true},
        {DOCXHelper::DoAddDiamondTags, "4", "(none)", "(none)", "(none)", true},
        {DOCXHelper::DoAddPentagonTags, "56", "(none)", "(none)", "(none)", true},
        {DOCXHelper::DoAddHexagonTags, "9", "(none)", "(none)", "5400", true},
        {DOCXHelper::DoAddOctagonTags, "10", "(none)", "(none)", "6326", true},
    };
    for (const auto& c : cases) {
        Ref<XMLDocument> element = testing::ParseDOCXFragment("<w:r/>");
        // "T" and "S" differ so that swapped ids would show: the shapetype must carry T, and the
        // shape must refer to it as "#T".
        XMLTag* drawn =
            c.tags(element->GetRootTag(), shapeMarkupId(u"T").get(), shapeMarkupId(u"S").get(), false, 0, 0, 20, 20);
        XMLTag* type = shapeMarkupChild(drawn, u"v:shapetype");
        XMLTag* drawnShape = shapeMarkupChild(drawn, u"v:shape");
        SCOPED_TRACE(c.spt);
        EXPECT_EQ(shapeMarkupAttribute(type, u"id"), "T");
        EXPECT_EQ(shapeMarkupAttribute(type, u"coordsize"), "21600,21600");
        EXPECT_EQ(shapeMarkupAttribute(type, u"o:spt"), c.spt);
        EXPECT_EQ(shapeMarkupAttribute(type, u"adj"), c.typeAdjust);
        EXPECT_EQ(shapeMarkupChild(type, u"v:stroke") != nullptr, c.stroke);
        EXPECT_EQ(shapeMarkupAttribute(drawnShape, u"type"), "#T");
        EXPECT_EQ(shapeMarkupAttribute(drawnShape, u"o:connectortype"), c.connector);
        EXPECT_EQ(shapeMarkupAttribute(drawnShape, u"adj"), c.adjust);
    }
}

TEST(DOCXShapeMarkup, IdsFollowThePicturesDrawingNumbers) {
    Ref<DOCXDocument> package = make<DOCXDocument>();
    DOCXHelper::SetupEmptyDOCXDocument(package.get(), false);
    // The returned numbers are dropped; the calls only move the counter, so the next number handed
    // out is 4.
    for (int i = 0; i < 3; ++i) package->GetNextDrawingNumber_();  // a picture took number 3
    Ref<DOCXParagraph> paragraph = package->NewParagraph(0);
    DOCXRun* triangleRun = paragraph->NewRun(0);
    XMLTag* triangle = DOCXHelper::AddTriangle(package.get(), triangleRun, false, 0, 0, 100, 100);
    // A triangle uses two numbers, 4 for its shapetype and then 5 for the shape that refers to it.
    EXPECT_EQ(shapeMarkupAttribute(shapeMarkupChild(triangle, u"v:shapetype"), u"id"), "_x0000_t_4");
    EXPECT_EQ(shapeMarkupAttribute(shapeMarkupChild(triangle, u"v:shape"), u"id"), "_x0000_s_5");
    EXPECT_EQ(shapeMarkupAttribute(shapeMarkupChild(triangle, u"v:shape"), u"type"), "#_x0000_t_4");
    // The getter returns the value and reports through the flag whether the property is present.
    // Starting from false shows that the call itself set it.
    bool set = false;
    EXPECT_TRUE(triangleRun->GetRunProperties()->GetNoProof(&set));
    EXPECT_TRUE(set) << "proofing is switched off for the shape's run";
    // An oval is written as a plain v:oval without a shapetype, so it takes one number, 6,
    // straight after the triangle's 5.
    XMLTag* oval = DOCXHelper::AddEllipse(package.get(), paragraph->NewRun(1), false, 0, 0, 100, 100);
    EXPECT_EQ(shapeMarkupAttribute(shapeMarkupChild(oval, u"v:oval"), u"id"), "_x0000_s_6");
}

// The complex presets' definitions, by what distinguishes them.
TEST(DOCXShapeMarkup, ComplexPresetShapeTypes) {
    const struct {
        // These functions return nothing, so the loop has to find the new shapetype by its
        // position in the pict.
        void (*tags)(XMLTag*, const String*);
        const char* spt;
        const char* adjust;
        uint32_t formulas;
        uint32_t handles;
        bool complex;
    } cases[] = {
        {DOCXHelper::DoAddRightArrowTags, "13", "16200,5400", 7, 1, false},
        {DOCXHelper::DoAddUpArrowTags, "68", "5400,5400", 5, 1, false},
        {DOCXHelper::DoAddLRArrowTags, "69", "4320,5400", 7, 1, false},
        {DOCXHelper::DoAddCWCurveArrowTags, "103", "12960,19440,7200", 45, 3, true},
        {DOCXHelper::DoAddACCurveArrowTags, "102", "12960,19440,14400", 49, 3, true},
        {DOCXHelper::DoAddChevronTags, "55", "16200", 3, 1, false},
        {DOCXHelper::DoAddBlockArrowLeftTags, "77", "7200,5400,3600,8100", 8, 3, false},
        {DOCXHelper::DoAddRightChiseledArrowTags, "94", "16200,5400", 7, 1, false},
        {DOCXHelper::DoAddBlockArrowUpTags, "79", "7200,5400,3600,8100", 8, 3, false},
        {DOCXHelper::DoAddCalloutEllipseTags, "63", "1350,25920", 23, 1, false},
        {DOCXHelper::DoAddLightningTags, "73", "(none)", 0, 0, false},
        {DOCXHelper::DoAddSunTags, "183", "5400", 21, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spt);
        // The pict starts with one child, so an appended shapetype lands at index 1. Had it been
        // put in front, index 1 would hold the v:shape and the name check would fail.
        Ref<XMLDocument> pict = testing::ParseDOCXFragment("<w:pict><v:shape/></w:pict>");
        c.tags(pict->GetRootTag(), shapeMarkupId(u"_x0000_t_9").get());
        XMLTag* type = pict->GetRootTag()->GetSubTag(1);
        ASSERT_NE(type, nullptr) << "appended as the last child";
        EXPECT_EQ(type->GetName_()->toUTF8(), "v:shapetype");
        EXPECT_EQ(type->GetAttributes()->objectAtIndex(0)->GetName_()->toUTF8(), "id");
        EXPECT_EQ(shapeMarkupAttribute(type, u"id"), "_x0000_t_9");
        EXPECT_EQ(shapeMarkupAttribute(type, u"coordsize"), "21600,21600");
        EXPECT_EQ(shapeMarkupAttribute(type, u"o:spt"), c.spt);
        EXPECT_EQ(shapeMarkupAttribute(type, u"adj"), c.adjust);
        XMLTag* formulas = shapeMarkupChild(type, u"v:formulas");
        // A missing v:formulas counts as zero, which is what the lightning row expects; the
        // handles are counted the same way.
        EXPECT_EQ(formulas ? formulas->GetSubTagCount() : 0u, c.formulas);
        XMLTag* handles = shapeMarkupChild(type, u"v:handles");
        EXPECT_EQ(handles ? handles->GetSubTagCount() : 0u, c.handles);
        XMLTag* path = shapeMarkupChild(type, u"v:path");
        EXPECT_EQ(shapeMarkupAttribute(path, u"o:extrusionok"), c.complex ? "f" : "(none)");
        EXPECT_EQ(shapeMarkupChild(type, u"o:complex") != nullptr, c.complex);
        EXPECT_EQ(shapeMarkupAttribute(shapeMarkupChild(type, u"v:stroke"), u"joinstyle"), "miter");
        if (c.complex) {
            // The o:complex element must also come last among the shapetype's children, which its
            // mere presence would not show.
            EXPECT_EQ(type->GetSubTag(type->GetSubTagCount() - 1)->GetName_()->toUTF8(), "o:complex");
        }
    }
}

TEST(DOCXShapeMarkup, PresetDetailsThatDifferFromTheRest) {
    Ref<XMLDocument> pict = testing::ParseDOCXFragment("<w:pict/>");
    // Both definitions go into the same pict in call order, so the callout is child 0 and the sun
    // is child 1.
    DOCXHelper::DoAddCalloutEllipseTags(pict->GetRootTag(), shapeMarkupId(u"c").get());
    DOCXHelper::DoAddSunTags(pict->GetRootTag(), shapeMarkupId(u"s").get());
    XMLTag* callout = pict->GetRootTag()->GetSubTag(0);
    // The single handle is bound to both adjust values, #0 and #1, so moving it changes the two
    // together.
    EXPECT_EQ(shapeMarkupText(shapeMarkupChild(callout, u"v:handles")),
              "<v:handles><v:h position=\"#0,#1\"/></v:handles>");
    EXPECT_EQ(shapeMarkupAttribute(shapeMarkupChild(callout, u"v:path"), u"o:connectangles"), "(none)");
    // Occurrence 22 is the last of the callout's 23 formulas, so this also pins the end of the
    // list.
    EXPECT_EQ(shapeMarkupAttribute(shapeMarkupChild(shapeMarkupChild(callout, u"v:formulas"), u"v:f", 22), u"eqn"),
              "if @20 #1 @14");
    XMLTag* sun = pict->GetRootTag()->GetSubTag(1);
    EXPECT_EQ(shapeMarkupText(shapeMarkupChild(sun, u"v:path")),
              "<v:path o:connecttype=\"rect\" textboxrect=\"@9,@9,@8,@8\"/>");
    // Only the start of the long path is compared. The expected text is exactly 30 characters and
    // stops in the middle of a coordinate, so its length and the substr count must change
    // together.
    EXPECT_EQ(shapeMarkupAttribute(sun, u"path").substr(0, 30), "m21600,10800l@15@14@15@18xem18");
}

}  // namespace
}  // namespace tsr
