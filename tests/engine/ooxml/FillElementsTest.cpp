/*
 * Checks how the DrawingML fill, picture and line-detail classes turn tags into objects, and what
 * they leave as kept tags. An XML string is parsed, its root goes to a factory, called directly or
 * found by class name in the reflection table, and the text fields are compared exactly as
 * written. Where the kept names and the conservation check are asked as well, an item has to end
 * in a field, in a kept list or among the allowed losses, such as an earlier duplicate. Two tests
 * draw their classes from the reflection table itself, so a class added there that fits their
 * filter is tested without a change here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ooxml/DML_ChoiceBases.h"
#include "engine/ooxml/DML_Colors.h"
#include "engine/ooxml/DML_Effects.h"
#include "engine/ooxml/DML_Fills.h"
#include "tests/engine/containers/XMLTestSupport.h"
#include "tests/engine/ooxml/ElementKeptItems.h"
#include "tests/support/ElementConservation.h"

namespace tsr {
namespace {

using xmltest::Parse;
using xmltest::Utf8;

// The colour choice keeps one colour per model: a second of a model replaces the first, colours
// of two models are both kept, and each lands only in its own field.
TEST(FillElements, SolidFillColourChoice) {
    // The expected value of each colour field, one member per colour model, in alphabetical order
    // of the models.
    struct Case {
        const char* xml;
        const char* hsl;
        const char* prst;
        const char* scheme;
        const char* scrgb;
        const char* srgb;
        const char* sys;
    };
    // Says that a field holds no object. It is not the same as Utf8's null marker, which stands
    // for a colour that is present but has no "val", like the a:hslClr of the fourth row.
    const char* none = "(none)";
    // In the first row 00FF00 replaces FF0000 within one field. The fourth row fills three fields
    // at once, two of them with colours that have no "val", so the presence of an object is tested
    // apart from its value.
    const Case cases[] = {
        {"<a:solidFill><a:srgbClr val=\"FF0000\"/><a:srgbClr val=\"00FF00\"/></a:solidFill>", none, none, none, none,
         "00FF00", none},
        {"<a:solidFill><a:prstClr val=\"red\"/></a:solidFill>", none, "red", none, none, none, none},
        {"<a:solidFill><a:schemeClr val=\"accent1\"/><a:srgbClr val=\"123456\"/></a:solidFill>", none, none, "accent1",
         none, "123456", none},
        {"<a:solidFill><a:sysClr val=\"window\"/><a:hslClr hue=\"0\"/><a:scrgbClr r=\"1\"/></a:solidFill>", "<null>",
         none, none, "<null>", none, "window"},
        {"<a:solidFill/>", none, none, none, none, none, none},
    };
    // Takes the base type, to which each of the six typed references converts, because "val" is
    // read into the base's m_psVal_ and not into a field of the colour class.
    auto colour = [&](const Ref<OpenXMLBase>& model) { return model ? Utf8(model->m_psVal_.get()) : none; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        Ref<XMLDocument> document = Parse(c.xml);
        Ref<DML_20_1_8_solidFill> fill = DML_20_1_8_solidFill::ParseSolidFill(document->GetRootTag(), nullptr);
        EXPECT_EQ(colour(fill->m_hslClr), c.hsl);
        EXPECT_EQ(colour(fill->m_prstClr), c.prst);
        EXPECT_EQ(colour(fill->m_schemeClr), c.scheme);
        EXPECT_EQ(colour(fill->m_scrgbClr), c.scrgb);
        EXPECT_EQ(colour(fill->m_srgbClr), c.srgb);
        EXPECT_EQ(colour(fill->m_sysClr), c.sys);
        // The replaced a:srgbClr of the first row must not turn up here: an earlier duplicate is
        // dropped, not moved to the kept tags.
        EXPECT_EQ(testing::KeptChildNames(fill.get()), "(null)");
        EXPECT_TRUE(testing::ConservationDifferences(fill.get(), "DML_20_1_8_solidFill").empty());
    }
}

// Every class whose content is the colour choice reads it the same way, transforms included.
TEST(FillElements, ColourChoiceInEveryHolder) {
    for (const testing::ReflectedClass& cls : testing::ReflectedClasses()) {
        // Compares the base named in the table entry, so a class that derives from the colour base
        // through another class is not visited. Entries without a factory cannot be made from a
        // tag and are passed over.
        if (!cls.parse || std::string_view(cls.base) != "DML_20_1_ClrBase") continue;
        const std::string element = String::create(std::u16string_view(cls.element))->toUTF8();
        SCOPED_TRACE(element);
        // Built from the class's own element name, with one colour that has a transform, to reach
        // two levels down, and an a:noFill, which is no colour and has to be kept. The joined
        // string is a temporary, alive until Parse returns, so the pointer from c_str() is good
        // for that call only.
        Ref<XMLDocument> document = Parse(("<" + element + "><a:schemeClr val=\"tx1\"><a:lumMod val=\"75000\"/>" +
                                           "</a:schemeClr><a:noFill/></" + element + ">")
                                              .c_str());
        Ref<OpenXMLBase> object = cls.parse(document->GetRootTag(), nullptr);
        // Null if the object does not derive from the base that its table entry names, so the
        // entry is checked against the real class as well.
        auto* holder = dynamic_cast<DML_20_1_ClrBase*>(object.get());
        ASSERT_NE(holder, nullptr);
        ASSERT_TRUE(holder->m_schemeClr);
        EXPECT_EQ(Utf8(holder->m_schemeClr->m_psVal_.get()), "tx1");
        ASSERT_TRUE(holder->m_schemeClr->m_lumMod);
        EXPECT_EQ(testing::KeptChildNames(holder), "a:noFill");
        EXPECT_TRUE(testing::ConservationDifferences(holder, cls.name).empty());
    }
}

// A fill-choice holder reads no fill: each fill child, "a:noFill" beside "a:gradFill" too, stays a
// kept tag in document order and no fill object is made. The factories of the fills themselves
// read their own content only, so a fill inside "a:noFill" is kept there too.
TEST(FillElements, FillChoiceHoldersKeepTheirFillsAsTags) {
    // The expected kept names are written as the helpers give them: separated by one space, or
    // "(null)" if the list was never made.
    struct Case {
        const char* className;
        const char* xml;
        const char* keptChildren;
        const char* keptAttributes;
    };
    // "blend" is missing from the kept attributes because the overlay claims it, while the unknown
    // "x" stays. The "val" of a:grpFill goes to the base's value, so nothing is kept in the last
    // row.
    const Case cases[] = {
        {"DML_20_1_8_fill", "<a:fill><a:noFill/><a:gradFill><a:gsLst/></a:gradFill></a:fill>", "a:noFill a:gradFill",
         "(null)"},
        {"DML_20_1_8_fillOverlay",
         "<a:fillOverlay blend=\"mult\"><a:solidFill><a:srgbClr val=\"1\"/></a:solidFill>"
         "</a:fillOverlay>",
         "a:solidFill", "(null)"},
        {"DML_20_1_8_fillOverlay", "<a:fillOverlay x=\"1\"><a:gradFill/><a:noFill/></a:fillOverlay>",
         "a:gradFill a:noFill", "x"},
        {"DML_20_1_8_noFill", "<a:noFill k=\"v\"><a:gradFill/></a:noFill>", "a:gradFill", "k"},
        {"DML_20_1_8_grpFill", "<a:grpFill val=\"1\"/>", "(null)", "(null)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        Ref<XMLDocument> document = Parse(c.xml);
        XMLTag* root = document->GetRootTag();
        const testing::ReflectedClass* cls = testing::FindReflectedClass(c.className);
        ASSERT_NE(cls, nullptr);
        Ref<OpenXMLBase> holder = cls->parse(root, nullptr);
        EXPECT_EQ(testing::KeptChildNames(holder.get()), c.keptChildren);
        EXPECT_EQ(testing::KeptAttributeNames(holder.get()), c.keptAttributes);
        // The kept children must be the parsed tags themselves, in the same positions. The
        // a:grpFill row has no children and a null list, and the loop bound keeps that list from
        // being dereferenced.
        for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) {
            EXPECT_EQ((*holder->GetUnrecognisedSubTags())[i], root->GetSubTag(i));
        }
        EXPECT_TRUE(testing::ConservationDifferences(holder.get(), c.className).empty());
    }
    // The table shows only that "blend" is not kept; this shows where it went. It has its own
    // field and does not land in the base's value, which stays null.
    Ref<XMLDocument> document =
        Parse("<a:fillOverlay blend=\"screen\"><a:solidFill><a:srgbClr val=\"1\"/></a:solidFill></a:fillOverlay>");
    Ref<DML_20_1_8_fillOverlay> overlay = DML_20_1_8_fillOverlay::ParseFillOverlay(document->GetRootTag(), nullptr);
    EXPECT_EQ(Utf8(overlay->m_psBlend.get()), "screen");
    EXPECT_EQ(overlay->m_psVal_, nullptr);
}

// A stop list collects all its a:gs children in a vector, where the single fields of other classes
// hold just the last of a kind. A child of another name adds no stop, and the conservation check
// still has to find it accounted for.
TEST(FillElements, GradientStopList) {
    struct Case {
        const char* xml;
        std::vector<std::string> positions;  // each stop's "pos" and colour
    };
    const Case cases[] = {
        {"<a:gsLst/>", {}},
        {"<a:gsLst><a:extra/></a:gsLst>", {}},
        {"<a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"FF0000\"/></a:gs><a:gs pos=\"50000\"><a:schemeClr val=\"accent2\"/>"
         "</a:gs><a:gs pos=\"100000\"><a:srgbClr val=\"0000FF\"/></a:gs></a:gsLst>",
         {"0 FF0000", "50000 accent2", "100000 0000FF"}},
        // Stops in the order written, not sorted by position.
        {"<a:gsLst><a:gs pos=\"100000\"><a:sysClr val=\"window\"/></a:gs><a:gs pos=\" 7\"><a:prstClr val=\"red\"/>"
         "</a:gs></a:gsLst>",
         {"100000 window", " 7 red"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        Ref<XMLDocument> document = Parse(c.xml);
        XMLTag* root = document->GetRootTag();
        Ref<DML_20_1_8_gsLst> list = DML_20_1_8_gsLst::ParseGsLst(root, nullptr);
        std::vector<std::string> got;
        for (const Ref<DML_20_1_8_gs>& stop : list->m_pGss) {
            // Takes the first colour present, in the order srgb, scheme, sys, preset; each stop in
            // the table has one colour, so the order decides nothing. The casts give the branches
            // a common pointer type, which the conditional operator needs. The last branch may be
            // null, and the "-" below covers that.
            const OpenXMLBase* colour = stop->m_srgbClr     ? static_cast<OpenXMLBase*>(stop->m_srgbClr.get())
                                        : stop->m_schemeClr ? static_cast<OpenXMLBase*>(stop->m_schemeClr.get())
                                        : stop->m_sysClr    ? static_cast<OpenXMLBase*>(stop->m_sysClr.get())
                                                            : static_cast<OpenXMLBase*>(stop->m_prstClr.get());
            // Joins position and colour with one space. The position is not trimmed, so the stop
            // written with " 7" gives " 7 red", with its leading space.
            got.push_back(Utf8(stop->m_psPos.get()) + " " + (colour ? Utf8(colour->m_psVal_.get()) : "-"));
        }
        EXPECT_EQ(got, c.positions);
        EXPECT_TRUE(testing::ConservationDifferences(list.get(), "DML_20_1_8_gsLst").empty());
    }
}

// The gradient's own attributes stay text; linear and path shading are read side by side; a
// shading under another prefix is no shading.
TEST(FillElements, GradientFill) {
    Ref<XMLDocument> document = Parse(
        "<a:gradFill flip=\"xy\" rotWithShape=\"1\"><a:gsLst/><a:lin ang=\"5400000\" scaled=\"0\"/>"
        "<a:path path=\"circle\"><a:fillToRect l=\"50000\" t=\"50000\" r=\"50000\" b=\"50000\"/></a:path>"
        "<a:tileRect r=\"-1\"/></a:gradFill>");
    Ref<DML_20_1_8_gradFill> fill = DML_20_1_8_gradFill::ParseGradFill(document->GetRootTag(), nullptr);
    EXPECT_EQ(Utf8(fill->m_psFlip.get()), "xy");
    EXPECT_EQ(Utf8(fill->m_psRotWithShape.get()), "1");
    ASSERT_TRUE(fill->m_gsLst);
    // An empty a:gsLst still makes an object; just its vector of stops is empty.
    EXPECT_TRUE(fill->m_gsLst->m_pGss.empty());
    ASSERT_TRUE(fill->m_lin);
    EXPECT_EQ(Utf8(fill->m_lin->m_psAng.get()), "5400000");
    EXPECT_EQ(Utf8(fill->m_lin->m_psScaled.get()), "0");
    ASSERT_TRUE(fill->m_path);
    EXPECT_EQ(Utf8(fill->m_path->m_psPath.get()), "circle");
    ASSERT_TRUE(fill->m_path->m_fillToRect);
    EXPECT_EQ(Utf8(fill->m_path->m_fillToRect->m_psB.get()), "50000");
    ASSERT_TRUE(fill->m_tileRect);
    EXPECT_EQ(Utf8(fill->m_tileRect->m_psR.get()), "-1");
    // The tag has only "r", so the left edge is null and is not filled with a default such as 0.
    EXPECT_EQ(fill->m_tileRect->m_psL, nullptr);
    EXPECT_EQ(testing::KeptChildNames(fill.get()), "(null)");
    EXPECT_TRUE(testing::ConservationDifferences(fill.get(), "DML_20_1_8_gradFill").empty());

    // The prefix "b" is bound to the DrawingML namespace, yet b:lin is not read: names are matched
    // with their prefix as written, not by namespace. The same goes for "a", which these strings
    // use without declaring it. The declaration of "b" is itself kept like any unclaimed
    // attribute.
    Ref<XMLDocument> prefixed = Parse(
        "<a:gradFill xmlns:b=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><b:lin "
        "ang=\"1\"/></a:gradFill>");
    Ref<DML_20_1_8_gradFill> other = DML_20_1_8_gradFill::ParseGradFill(prefixed->GetRootTag(), nullptr);
    EXPECT_FALSE(other->m_lin);
    EXPECT_EQ(testing::KeptChildNames(other.get()), "b:lin");
    EXPECT_EQ(testing::KeptAttributeNames(other.get()), "xmlns:b");
}

// The edges of a relative rectangle are text as written; an absent edge is null, an empty one is
// an empty text.
TEST(FillElements, RelativeRectangleEdges) {
    struct Case {
        const char* className;
        const char* xml;
        const char* l;
        const char* t;
        const char* r;
        const char* b;
    };
    // The third row gives the edges as b, t, r, l with the values 1 to 4, so an exchange of two
    // fields would show. The fourth row has "l" twice, and the later value, 2, is the one read.
    const Case cases[] = {
        {"DML_20_1_8_srcRect", "<a:srcRect l=\"1000\" r=\"2000\"/>", "1000", "<null>", "2000", "<null>"},
        {"DML_20_1_8_srcRect", "<a:srcRect l=\"\" r=\"-5%\" t=\"x\"/>", "", "x", "-5%", "<null>"},
        {"DML_20_1_8_fillRect", "<a:fillRect b=\"1\" t=\"2\" r=\"3\" l=\"4\"/>", "4", "2", "3", "1"},
        {"DML_20_1_8_fillToRect", "<a:fillToRect l=\"1\" l=\"2\"/>", "2", "<null>", "<null>", "<null>"},
        {"DML_20_1_8_tileRect", "<a:tileRect/>", "<null>", "<null>", "<null>", "<null>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        Ref<XMLDocument> document = Parse(c.xml);
        // XML does not allow an attribute twice in one tag, so a strict parser would refuse the
        // row with the doubled "l". The document is therefore asserted before its root is used.
        ASSERT_TRUE(document);
        Ref<OpenXMLBase> object = testing::FindReflectedClass(c.className)->parse(document->GetRootTag(), nullptr);
        // The edges are fields of a shared rectangle base, so one cast serves the four classes;
        // null means that a class does not derive from it.
        auto* rect = dynamic_cast<DML_20_1_RectBase*>(object.get());
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(Utf8(rect->m_psL.get()), c.l);
        EXPECT_EQ(Utf8(rect->m_psT.get()), c.t);
        EXPECT_EQ(Utf8(rect->m_psR.get()), c.r);
        EXPECT_EQ(Utf8(rect->m_psB.get()), c.b);
        // The edges are claimed even when their text is no number, such as "x", so none of them is
        // left among the kept attributes.
        EXPECT_EQ(testing::KeptAttributeNames(rect), "(null)");
        EXPECT_TRUE(testing::ConservationDifferences(rect, c.className).empty());
    }
}

// The relationship identifiers are text as written, under the prefix "r" only; the declaration of
// "r" on the blip itself is dropped, any other declaration kept.
TEST(FillElements, BlipAttributes) {
    struct Case {
        const char* xml;
        const char* embed;
        const char* link;
        const char* cstate;
        const char* kept;
    };
    // The quotation marks are part of the string, so it can follow "xmlns:r=" directly.
    const char* ns = "\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    // The composed strings need names of their own because the table holds only their c_str()
    // pointers. A temporary would be gone before the loop reads it.
    const std::string blipWithR = std::string("<a:blip xmlns:r=") + ns + " r:embed=\"rId2\" cstate=\"print\"/>";
    const std::string blipWithA =
        std::string("<a:blip xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" xmlns:r=") + ns +
        " r:link=\"rId7\"/>";
    const std::string otherPrefix = std::string("<a:blip xmlns:rel=") + ns + " rel:embed=\"rId3\" embed=\"rId4\"/>";
    // In the first row xmlns:r is neither read nor kept. In the third, "rel" is bound to the same
    // namespace as "r" in the others, yet rel:embed is not taken as an identifier, nor is a plain
    // "embed"; all three attributes stay in order. The last row uses "r" undeclared and twice, and
    // rId9, the later value, wins.
    const Case cases[] = {
        {blipWithR.c_str(), "rId2", "<null>", "print", "(null)"},
        {blipWithA.c_str(), "<null>", "rId7", "<null>", "xmlns:a"},
        {otherPrefix.c_str(), "<null>", "<null>", "<null>", "xmlns:rel rel:embed embed"},
        {"<a:blip r:embed=\"\" r:embed=\"rId9\"/>", "rId9", "<null>", "<null>", "(null)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        Ref<XMLDocument> document = Parse(c.xml);
        ASSERT_TRUE(document);
        Ref<DML_20_1_8_blip> blip = DML_20_1_8_blip::ParseBlip(document->GetRootTag(), nullptr);
        EXPECT_EQ(Utf8(blip->m_psEmbed.get()), c.embed);
        EXPECT_EQ(Utf8(blip->m_psLink.get()), c.link);
        EXPECT_EQ(Utf8(blip->m_psCstate.get()), c.cstate);
        EXPECT_EQ(testing::KeptAttributeNames(blip.get()), c.kept);
        // None of these tags has a "val", so the base's value stays null; an identifier that
        // landed there by mistake would show.
        EXPECT_EQ(blip->m_psVal_, nullptr);
        EXPECT_TRUE(testing::ConservationDifferences(blip.get(), "DML_20_1_8_blip").empty());
    }
}

// The picture effects of a blip are the effect classes, even where a name is also a colour
// transform's; one effect per kind, the later one kept.
TEST(FillElements, BlipPictureEffects) {
    // a:alphaModFix stands here twice, with 10000 and then 30000, and the tags between them do not
    // keep the second from replacing the first.
    Ref<XMLDocument> document = Parse(
        "<a:blip r:embed=\"rId1\"><a:alphaModFix amt=\"10000\"/><a:lum bright=\"20000\" contrast=\"-10000\"/>"
        "<a:tint amt=\"5\" hue=\"6\" val=\"7\"/><a:alphaMod><a:cont><a:blur rad=\"1\"/></a:cont></a:alphaMod>"
        "<a:alphaModFix amt=\"30000\"/><a:fillOverlay blend=\"over\"><a:solidFill/></a:fillOverlay>"
        "<a:duotone><a:schemeClr val=\"bg1\"/><a:srgbClr val=\"000000\"/></a:duotone><a:glow rad=\"3\"/>"
        "<a:extLst><a:ext uri=\"{x}\"/></a:extLst></a:blip>");
    XMLTag* root = document->GetRootTag();
    Ref<DML_20_1_8_blip> blip = DML_20_1_8_blip::ParseBlip(root, nullptr);
    ASSERT_TRUE(blip->m_alphaModFix);
    EXPECT_EQ(Utf8(blip->m_alphaModFix->m_psAmt.get()), "30000");
    ASSERT_TRUE(blip->m_lum);
    EXPECT_EQ(Utf8(blip->m_lum->m_psBright.get()), "20000");
    EXPECT_EQ(Utf8(blip->m_lum->m_psContrast.get()), "-10000");
    ASSERT_TRUE(blip->m_tint);
    EXPECT_EQ(Utf8(blip->m_tint->m_psAmt.get()), "5");
    EXPECT_EQ(Utf8(blip->m_tint->m_psHue.get()), "6");
    // "val" is read into the base's value, while "amt" and "hue" are fields of the effect class. A
    // colour transform's class would not account for those two.
    EXPECT_EQ(Utf8(blip->m_tint->m_psVal_.get()), "7");
    ASSERT_TRUE(blip->m_alphaMod);
    ASSERT_TRUE(blip->m_alphaMod->m_cont);
    // The picture reads a:alphaMod, and that reads its container, but the blur inside stays a tag
    // of the container.
    EXPECT_EQ(testing::KeptChildNames(blip->m_alphaMod->m_cont.get()), "a:blur");
    ASSERT_TRUE(blip->m_fillOverlay);
    EXPECT_EQ(Utf8(blip->m_fillOverlay->m_psBlend.get()), "over");
    EXPECT_EQ(testing::KeptChildNames(blip->m_fillOverlay.get()), "a:solidFill");
    ASSERT_TRUE(blip->m_duotone);
    ASSERT_TRUE(blip->m_extLst);
    // An effect of the effect list is out of place in a picture.
    EXPECT_EQ(testing::KeptChildNames(blip.get()), "a:glow");
    EXPECT_TRUE(testing::ConservationDifferences(blip.get(), "DML_20_1_8_blip").empty());
}

// The picture fill reads its two attributes and hands each child to that child's own factory. The
// values within a child differ from one another, so fields that were mixed up would show.
TEST(FillElements, PictureFill) {
    Ref<XMLDocument> document = Parse(
        "<a:blipFill dpi=\"96\" rotWithShape=\"true\"><a:blip r:embed=\"rId5\"/><a:srcRect t=\"10\"/>"
        "<a:stretch><a:fillRect l=\"1\"/><a:fillRect r=\"2\"/></a:stretch>"
        "<a:tile tx=\"1\" ty=\"2\" sx=\"3\" sy=\"4\" flip=\"none\" algn=\"tl\"/></a:blipFill>");
    Ref<DML_20_1_8_blipFill> fill = DML_20_1_8_blipFill::ParseBlipFill(document->GetRootTag(), nullptr);
    EXPECT_EQ(Utf8(fill->m_psDpi.get()), "96");
    EXPECT_EQ(Utf8(fill->m_psRotWithShape.get()), "true");
    ASSERT_TRUE(fill->m_blip);
    EXPECT_EQ(Utf8(fill->m_blip->m_psEmbed.get()), "rId5");
    ASSERT_TRUE(fill->m_srcRect);
    EXPECT_EQ(Utf8(fill->m_srcRect->m_psT.get()), "10");
    // Stretch and tile both kept; of two fill rectangles the second.
    ASSERT_TRUE(fill->m_stretch);
    ASSERT_TRUE(fill->m_stretch->m_fillRect);
    // "l" was set only on the first a:fillRect. Null here shows that the second one replaced the
    // whole object and was not merged into the first.
    EXPECT_EQ(fill->m_stretch->m_fillRect->m_psL, nullptr);
    EXPECT_EQ(Utf8(fill->m_stretch->m_fillRect->m_psR.get()), "2");
    ASSERT_TRUE(fill->m_tile);
    // Listed alphabetically by field name, so tx=1, ty=2, sx=3 and sy=4 of the tag appear as 3, 4,
    // 1, 2 at the end.
    const std::vector<std::string> tile = {Utf8(fill->m_tile->m_psAlgn.get()), Utf8(fill->m_tile->m_psFlip.get()),
                                           Utf8(fill->m_tile->m_psSx.get()),   Utf8(fill->m_tile->m_psSy.get()),
                                           Utf8(fill->m_tile->m_psTx.get()),   Utf8(fill->m_tile->m_psTy.get())};
    EXPECT_EQ(tile, (std::vector<std::string>{"tl", "none", "3", "4", "1", "2"}));
    EXPECT_TRUE(testing::ConservationDifferences(fill.get(), "DML_20_1_8_blipFill").empty());
}

// Foreground and background use different colour models, so if the two holders were exchanged, the
// checks on m_srgbClr and m_schemeClr would already fail before any value is compared.
TEST(FillElements, PatternFill) {
    Ref<XMLDocument> document = Parse(
        "<a:pattFill prst=\"dkDnDiag\"><a:fgClr><a:srgbClr val=\"111111\"/></a:fgClr>"
        "<a:bgClr><a:schemeClr val=\"bg1\"/></a:bgClr></a:pattFill>");
    Ref<DML_20_1_8_pattFill> fill = DML_20_1_8_pattFill::ParsePattFill(document->GetRootTag(), nullptr);
    EXPECT_EQ(Utf8(fill->m_psPrst.get()), "dkDnDiag");
    ASSERT_TRUE(fill->m_fgClr);
    ASSERT_TRUE(fill->m_fgClr->m_srgbClr);
    EXPECT_EQ(Utf8(fill->m_fgClr->m_srgbClr->m_psVal_.get()), "111111");
    ASSERT_TRUE(fill->m_bgClr);
    ASSERT_TRUE(fill->m_bgClr->m_schemeClr);
    EXPECT_EQ(Utf8(fill->m_bgClr->m_schemeClr->m_psVal_.get()), "bg1");
    EXPECT_TRUE(testing::ConservationDifferences(fill.get(), "DML_20_1_8_pattFill").empty());
}

// A line end reads nothing: "type", "w" and "len" stay kept in the order written.
TEST(FillElements, LineEndsKeepTheirAttributesInOrder) {
    struct Case {
        const char* className;
        const char* xml;
        const char* kept;
    };
    // The two a:headEnd rows and the first a:tailEnd row each use a different order, so a fixed
    // order of names could not satisfy them all. With no attributes the list is never made.
    const Case cases[] = {
        {"DML_20_1_8_headEnd", "<a:headEnd type=\"triangle\" w=\"med\" len=\"lg\"/>", "type w len"},
        {"DML_20_1_8_headEnd", "<a:headEnd len=\"sm\" type=\"arrow\"/>", "len type"},
        {"DML_20_1_8_tailEnd", "<a:tailEnd w=\"lg\" len=\"sm\" type=\"oval\"/>", "w len type"},
        {"DML_20_1_8_tailEnd", "<a:tailEnd/>", "(null)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        Ref<XMLDocument> document = Parse(c.xml);
        XMLTag* root = document->GetRootTag();
        Ref<OpenXMLBase> end = testing::FindReflectedClass(c.className)->parse(root, nullptr);
        EXPECT_NE(dynamic_cast<DML_20_1_LineEndBase*>(end.get()), nullptr);
        EXPECT_EQ(testing::KeptAttributeNames(end.get()), c.kept);
        // Compares with the tag's own attribute objects by address. The bare a:tailEnd has a null
        // kept list, and the loop does not run for it.
        for (uint32_t i = 0; i < root->GetAttributeCount(); ++i) {
            EXPECT_EQ((*end->GetUnrecognisedAttributes())[i], root->m_pAttributes[i]);
        }
        EXPECT_TRUE(testing::ConservationDifferences(end.get(), c.className).empty());
    }
}

// Dashes and joins: one dash stop field (the last kept), the preset's name in the base's value.
TEST(FillElements, DashesAndJoins) {
    Ref<XMLDocument> document =
        Parse("<a:custDash><a:ds d=\"1\" sp=\"2\"/><a:ds d=\"3\" sp=\"4\"/><a:ds d=\"5\" sp=\"6\"/></a:custDash>");
    XMLTag* root = document->GetRootTag();
    Ref<DML_20_1_8_custDash> dash = DML_20_1_8_custDash::ParseCustDash(root, nullptr);
    ASSERT_TRUE(dash->m_ds);
    // The address ties the field to the third stop, index 2. The two stops before it are neither
    // in the field nor among the kept children, and the conservation check accepts their loss.
    EXPECT_EQ(dash->m_ds->m_pXMLTag, root->GetSubTag(2));
    EXPECT_EQ(Utf8(dash->m_ds->m_psD.get()), "5");
    EXPECT_EQ(Utf8(dash->m_ds->m_psSp.get()), "6");
    EXPECT_EQ(testing::KeptChildNames(dash.get()), "(null)");
    EXPECT_TRUE(testing::ConservationDifferences(dash.get(), "DML_20_1_8_custDash").empty());

    struct Case {
        const char* className;
        const char* xml;
        const char* val;
    };
    // These classes are checked through the base's value alone. A round join without "val" leaves
    // it null, and a bevel takes whatever text its "val" holds.
    const Case cases[] = {
        {"DML_20_1_8_prstDash", "<a:prstDash val=\"dash\"/>", "dash"},
        {"DML_20_1_8_round", "<a:round/>", "<null>"},
        {"DML_20_1_8_bevel", "<a:bevel val=\"x\"/>", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        Ref<XMLDocument> joins = Parse(c.xml);
        Ref<OpenXMLBase> object = testing::FindReflectedClass(c.className)->parse(joins->GetRootTag(), nullptr);
        EXPECT_EQ(Utf8(object->m_psVal_.get()), c.val);
        EXPECT_EQ(testing::KeptAttributeNames(object.get()), "(null)");
    }
    // The limit is read from "lim" into a field of the miter class, so it cannot be checked
    // through the base's value as in the table above.
    Ref<XMLDocument> miterTag = Parse("<a:miter lim=\"800000\"/>");
    Ref<DML_20_1_8_miter> miter = DML_20_1_8_miter::ParseMiter(miterTag->GetRootTag(), nullptr);
    EXPECT_EQ(Utf8(miter->m_psLim.get()), "800000");
}

// Every fill, line-detail and effect class, over a tag carrying each name its chain claims twice
// and a few it does not, gives back the tag less only the earlier of each pair: a claim read into
// the wrong field, or an item neither read nor kept, shows here.
TEST(FillElements, EveryClassConservesARichTag) {
    for (const testing::ReflectedClass& cls : testing::ReflectedClasses()) {
        // Chooses by the prefix of the class name, so classes of other sections are left out, as
        // are entries that have no factory.
        if (!cls.parse || !std::string_view(cls.name).starts_with("DML_20_1_8_")) continue;
        SCOPED_TRACE(cls.name);
        const std::string element = String::create(std::u16string_view(cls.element))->toUTF8();
        // "odd" and a:unknown stand for items that no class is expected to claim, and so try the
        // path into the kept lists. "val" is there for the base, and xmlns:r for a class that
        // treats this declaration specially, as a:blip does.
        std::string attributes = " val=\"v\" xmlns:r=\"urn:r\" odd=\"1\"";
        std::string children = "<a:unknown/>";
        // Goes up by one for each claimed name, attribute or child, so no two claims in a tag
        // share a number.
        int serial = 0;
        // Walks the whole chain of the class, so names claimed by its base classes are put into
        // the tag too.
        for (const testing::ReflectedClass* chained : testing::ReflectedChain(cls.name)) {
            for (const testing::ReflectedField& field : chained->fields) {
                const std::string name = String::create(std::u16string_view(field.name))->toUTF8();
                if (field.IsAttribute()) {
                    // The declaration already stands in the fixed text above, so a class that
                    // claims it does not get it a second time.
                    if (name != "xmlns:r") attributes += " " + name + "=\"" + std::to_string(++serial) + "\"";
                    continue;
                }
                // Each claimed child is written as a pair, the first with a number in "n" and the
                // second bare. If serial stands at 4, a claimed a:ds comes as one with n="5"
                // followed by one without attributes. The second of the pair is then the one that
                // a single field must hold.
                children += "<" + name + " n=\"" + std::to_string(++serial) + "\"/><" + name + "/>";
            }
        }
        Ref<XMLDocument> document = Parse(("<" + element + attributes + ">" + children + "</" + element + ">").c_str());
        ASSERT_TRUE(document);
        Ref<OpenXMLBase> object = cls.parse(document->GetRootTag(), nullptr);
        const std::vector<std::string> differences = testing::ConservationDifferences(object.get(), cls.name);
        // Prints the first difference only; the trace above adds the name of the class it belongs
        // to.
        EXPECT_TRUE(differences.empty()) << (differences.empty() ? "" : differences[0]);
    }
}

}  // namespace
}  // namespace tsr
