/*
 * Checks how the DrawingML effect classes read their tags, and what they put out when asked to
 * write. A test parses a literal XML string, hands the root tag to a class's factory and compares
 * the typed fields, the names the object kept unrecognised and the conservation check, which is
 * expected to report no difference. Objects point back into the parsed tree through m_pXMLTag and
 * their kept items, so a test holds the document for as long as it compares tags. The closing
 * tests go the other way and call CreateXMLTag on a fresh parent to see which tags appear there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ooxml/DML_ChoiceBases.h"
#include "engine/ooxml/DML_Colors.h"
#include "engine/ooxml/DML_EffectTags.h"
#include "engine/ooxml/DML_Effects.h"
#include "tests/engine/containers/XMLTestSupport.h"
#include "tests/engine/ooxml/ElementKeptItems.h"
#include "tests/support/ElementConservation.h"

namespace tsr {
namespace {

using xmltest::Parse;
using xmltest::U;
using xmltest::Utf8;

// Each effect of a list is read wherever it stands, one per kind: the later of two of a kind is
// kept, and nothing records the order of two kinds.
TEST(EffectElements, EffectListHoldsOneEffectPerKind) {
    // Children 0 and 2 are both outer shadows, with blurRad 1 and 3. The other kinds read here
    // carry values of their own, so a value that reached the wrong field would show.
    Ref<XMLDocument> document = Parse(
        "<a:effectLst><a:outerShdw blurRad=\"1\"/><a:glow rad=\"2\"><a:schemeClr val=\"accent1\"/></a:glow>"
        "<a:outerShdw blurRad=\"3\"/><a:softEdge rad=\"4\"/><a:reflection stA=\"5\"/><a:blur grow=\"0\"/>"
        "<a:innerShdw dist=\"6\"/><a:prstShdw prst=\"shdw1\"/><a:fillOverlay blend=\"darken\"/><a:effectDag/>"
        "</a:effectLst>");
    XMLTag* root = document->GetRootTag();
    Ref<DML_20_1_8_effectLst> list = DML_20_1_8_effectLst::ParseEffectLst(root, nullptr);
    ASSERT_TRUE(list->m_outerShdw);
    // The tag's address settles which of the two shadows won: index 2 is the third child, after
    // the first shadow and the glow.
    EXPECT_EQ(list->m_outerShdw->m_pXMLTag, root->GetSubTag(2));
    EXPECT_EQ(Utf8(list->m_outerShdw->m_psBlurRad.get()), "3");
    ASSERT_TRUE(list->m_glow);
    EXPECT_EQ(Utf8(list->m_glow->m_psRad.get()), "2");
    ASSERT_TRUE(list->m_glow->m_schemeClr);
    ASSERT_TRUE(list->m_softEdge);
    EXPECT_EQ(Utf8(list->m_softEdge->m_psRad.get()), "4");
    ASSERT_TRUE(list->m_reflection);
    EXPECT_EQ(Utf8(list->m_reflection->m_psStA.get()), "5");
    ASSERT_TRUE(list->m_blur);
    EXPECT_EQ(Utf8(list->m_blur->m_psGrow.get()), "0");
    ASSERT_TRUE(list->m_innerShdw);
    EXPECT_EQ(Utf8(list->m_innerShdw->m_psDist.get()), "6");
    ASSERT_TRUE(list->m_prstShdw);
    EXPECT_EQ(Utf8(list->m_prstShdw->m_psPrst.get()), "shdw1");
    ASSERT_TRUE(list->m_fillOverlay);
    EXPECT_EQ(Utf8(list->m_fillOverlay->m_psBlend.get()), "darken");
    // An effect graph is no effect of a list.
    EXPECT_EQ(testing::KeptChildNames(list.get()), "a:effectDag");
    // The first shadow is in no field and not among the kept children, yet no difference is
    // expected: an earlier duplicate is a loss that the check allows.
    EXPECT_TRUE(testing::ConservationDifferences(list.get(), "DML_20_1_8_effectLst").empty());

    // Glow before shadow, with no duplicate: both fields are filled, so reading does not depend on
    // the kinds arriving in one fixed order.
    Ref<XMLDocument> glowFirst = Parse(
        "<a:effectLst><a:glow rad=\"2\"><a:schemeClr val=\"accent1\"/></a:glow><a:outerShdw blurRad=\"3\"/>"
        "</a:effectLst>");
    Ref<DML_20_1_8_effectLst> other = DML_20_1_8_effectLst::ParseEffectLst(glowFirst->GetRootTag(), nullptr);
    EXPECT_EQ(Utf8(other->m_glow->m_psRad.get()), "2");
    EXPECT_EQ(Utf8(other->m_outerShdw->m_psBlurRad.get()), "3");
}

// An effect container reads nothing: its attributes and effects are the tree's own items, kept in
// document order, and no effect object is made inside it.
TEST(EffectElements, ContainersKeepTheirContent) {
    struct Case {
        const char* className;
        const char* xml;
        const char* keptAttributes;
        const char* keptChildren;
    };
    // The first two rows swap "type" and "name" to show that kept attributes follow the tag and
    // not a fixed order. In the last row the lone "val" goes to the base's value, so neither list
    // is ever made.
    const Case cases[] = {
        {"DML_20_1_8_effectDag", "<a:effectDag type=\"tree\" name=\"dag1\"><a:blur rad=\"1\"/></a:effectDag>",
         "type name", "a:blur"},
        {"DML_20_1_8_effectDag", "<a:effectDag name=\"n\" type=\"sib\"><a:outerShdw/><a:cont/><a:blur/></a:effectDag>",
         "name type", "a:outerShdw a:cont a:blur"},
        {"DML_20_1_8_cont", "<a:cont type=\"sib\"><a:alphaOutset rad=\"1\"/><a:relOff tx=\"2\"/><a:xfrm/></a:cont>",
         "type", "a:alphaOutset a:relOff a:xfrm"},
        {"DML_20_1_8_cont", "<a:cont val=\"1\"/>", "(null)", "(null)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        Ref<XMLDocument> document = Parse(c.xml);
        XMLTag* root = document->GetRootTag();
        // The factory found by class name returns the base type, so one loop serves both classes;
        // the cast below gives null if the object is no effect container.
        Ref<OpenXMLBase> container = testing::FindReflectedClass(c.className)->parse(root, nullptr);
        EXPECT_NE(dynamic_cast<DML_20_1_EffectContainerBase*>(container.get()), nullptr);
        EXPECT_EQ(testing::KeptAttributeNames(container.get()), c.keptAttributes);
        EXPECT_EQ(testing::KeptChildNames(container.get()), c.keptChildren);
        // Compares addresses, since the kept children are the parsed tags themselves and not
        // copies. For a root without children the loop does not run, which matters because the
        // kept list is then null and must not be dereferenced.
        for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) {
            EXPECT_EQ((*container->GetUnrecognisedSubTags())[i], root->GetSubTag(i));
        }
        EXPECT_TRUE(testing::ConservationDifferences(container.get(), c.className).empty());
    }

    // Unlike a container, a:alphaMod does read its child into a field and so keeps nothing itself.
    // Reading stops one level further down, where the container holds both effects as plain tags.
    Ref<XMLDocument> document =
        Parse("<a:alphaMod><a:cont type=\"tree\"><a:alphaFloor/><a:grayscl/></a:cont></a:alphaMod>");
    Ref<DML_20_1_8_alphaMod> mod = DML_20_1_8_alphaMod::ParseAlphaMod(document->GetRootTag(), nullptr);
    ASSERT_TRUE(mod->m_cont);
    EXPECT_EQ(testing::KeptChildNames(mod->m_cont.get()), "a:alphaFloor a:grayscl");
    EXPECT_EQ(testing::KeptChildNames(mod.get()), "(null)");
}

// The outer shadow's nine attributes are text as written, with the colour of the colour choice.
TEST(EffectElements, OuterShadowAttributesAsWritten) {
    Ref<XMLDocument> document = Parse(
        "<a:outerShdw blurRad=\"40000\" dist=\"23000\" dir=\"5400000\" sx=\"101%\" sy=\"-1\" kx=\"0\" ky=\"\" "
        "algn=\"ctr\" rotWithShape=\"0\"><a:srgbClr val=\"000000\"><a:alpha val=\"35000\"/></a:srgbClr>"
        "</a:outerShdw>");
    Ref<DML_20_1_8_outerShdw> shadow = DML_20_1_8_outerShdw::ParseOuterShdw(document->GetRootTag(), nullptr);
    // Listed alphabetically by field name, not in the order of the tag. The empty "ky" must come
    // back as an empty text; an absent attribute would give Utf8's null marker instead.
    const std::vector<std::string> got = {
        Utf8(shadow->m_psAlgn.get()),         Utf8(shadow->m_psBlurRad.get()), Utf8(shadow->m_psDir.get()),
        Utf8(shadow->m_psDist.get()),         Utf8(shadow->m_psKx.get()),      Utf8(shadow->m_psKy.get()),
        Utf8(shadow->m_psRotWithShape.get()), Utf8(shadow->m_psSx.get()),      Utf8(shadow->m_psSy.get())};
    EXPECT_EQ(got, (std::vector<std::string>{"ctr", "40000", "5400000", "23000", "0", "", "0", "101%", "-1"}));
    ASSERT_TRUE(shadow->m_srgbClr);
    ASSERT_TRUE(shadow->m_srgbClr->m_alpha);
    EXPECT_EQ(Utf8(shadow->m_srgbClr->m_alpha->m_psVal_.get()), "35000");
    // All nine attributes were claimed by fields; one that was missed would be listed here by
    // name.
    EXPECT_EQ(testing::KeptAttributeNames(shadow.get()), "(null)");
    EXPECT_TRUE(testing::ConservationDifferences(shadow.get(), "DML_20_1_8_outerShdw").empty());
}

// A duotone's two colours land one per model: two of one model leave the second only.
TEST(EffectElements, DuotoneColours) {
    struct Case {
        const char* xml;
        const char* scheme;
        const char* srgb;
    };
    // The last two rows hold the same pair in both orders and expect the same result, so the
    // fields cannot tell which colour came first. In the first row tx2 replaces bg1, and bg1 is
    // not kept either.
    const Case cases[] = {
        {"<a:duotone><a:schemeClr val=\"bg1\"/><a:schemeClr val=\"tx2\"/></a:duotone>", "tx2", "(none)"},
        {"<a:duotone><a:schemeClr val=\"bg1\"/><a:srgbClr val=\"1F4E79\"/></a:duotone>", "bg1", "1F4E79"},
        {"<a:duotone><a:srgbClr val=\"1F4E79\"/><a:schemeClr val=\"bg1\"/></a:duotone>", "bg1", "1F4E79"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        Ref<XMLDocument> document = Parse(c.xml);
        Ref<DML_20_1_8_duotone> duotone = DML_20_1_8_duotone::ParseDuotone(document->GetRootTag(), nullptr);
        // "(none)" means that there is no colour object at all, as distinct from a colour object
        // without a "val".
        EXPECT_EQ(duotone->m_schemeClr ? Utf8(duotone->m_schemeClr->m_psVal_.get()) : "(none)", c.scheme);
        EXPECT_EQ(duotone->m_srgbClr ? Utf8(duotone->m_srgbClr->m_psVal_.get()) : "(none)", c.srgb);
        EXPECT_EQ(testing::KeptChildNames(duotone.get()), "(null)");
        EXPECT_TRUE(testing::ConservationDifferences(duotone.get(), "DML_20_1_8_duotone").empty());
    }
}

// Both ends of the change use the same FFFFFF, and only the second has an alpha child. Alpha is
// therefore what tells the two holders apart: if m_clrFrom and m_clrTo were exchanged, the two
// alpha checks would fail.
TEST(EffectElements, ColourChange) {
    Ref<XMLDocument> document = Parse(
        "<a:clrChange useA=\"0\"><a:clrFrom><a:srgbClr val=\"FFFFFF\"/></a:clrFrom>"
        "<a:clrTo><a:srgbClr val=\"FFFFFF\"><a:alpha val=\"0\"/></a:srgbClr></a:clrTo></a:clrChange>");
    Ref<DML_20_1_8_clrChange> change = DML_20_1_8_clrChange::ParseClrChange(document->GetRootTag(), nullptr);
    EXPECT_EQ(Utf8(change->m_psUseA.get()), "0");
    ASSERT_TRUE(change->m_clrFrom);
    ASSERT_TRUE(change->m_clrFrom->m_srgbClr);
    ASSERT_TRUE(change->m_clrTo);
    ASSERT_TRUE(change->m_clrTo->m_srgbClr);
    EXPECT_TRUE(change->m_clrTo->m_srgbClr->m_alpha);
    EXPECT_FALSE(change->m_clrFrom->m_srgbClr->m_alpha);
    EXPECT_TRUE(testing::ConservationDifferences(change.get(), "DML_20_1_8_clrChange").empty());
}

// The effect graph writes only an empty "a:effectDag" under the parent and takes it as its tag,
// whatever it kept.
TEST(EffectElements, EffectGraphWritesAnEmptyTag) {
    Ref<XMLDocument> document =
        Parse("<a:effectDag type=\"tree\" name=\"n\" val=\"1\"><a:blur rad=\"1\"/></a:effectDag>");
    Ref<DML_20_1_8_effectDag> dag = DML_20_1_8_effectDag::ParseEffectDag(document->GetRootTag(), nullptr);
    // The graph must have kept a child here, or the empty tag written below would prove nothing.
    ASSERT_NE(dag->GetUnrecognisedSubTags(), nullptr);
    Ref<XMLTag> parent = make<XMLTag>(U("a:effectLst"), false, false);
    // A sibling put in first shows that the graph's tag is appended: the count goes from 1 to 2
    // and the new tag stands at index 1.
    parent->CreateSubTag(U("a:before").get(), false);
    dag->CreateXMLTag(parent.get());
    ASSERT_EQ(parent->GetSubTagCount(), 2u);
    XMLTag* written = parent->GetSubTag(1);
    EXPECT_EQ(dag->m_pXMLTag, written);
    EXPECT_EQ(Utf8(written->GetName_().get()), "a:effectDag");
    EXPECT_EQ(written->GetAttributeCount(), 0u);
    EXPECT_EQ(written->GetSubTagCount(), 0u);
    // The kept items are still the source's own.
    EXPECT_EQ(testing::KeptChildNames(dag.get()), "a:blur");
    EXPECT_EQ(xmltest::Write(written, 0), "<a:effectDag/>");

    // A null parent is accepted and leaves the object with no tag, not with the one from the call
    // before.
    dag->CreateXMLTag(nullptr);
    EXPECT_EQ(dag->m_pXMLTag, nullptr);
}

// The effect reference names its tag "a:effect" whatever it was made over, and writes through the
// base writer: the value and the kept items, not "ref".
TEST(EffectElements, EffectReferenceNamesItsTag) {
    struct Case {
        const char* xml;
        const char* ref;
        const char* written;
    };
    // In the second row p:other is written as a:effect: "ref" is left out, "val" comes first, then
    // the kept attribute and child. The third row has no "ref", so the field is null, and the tag
    // is still written.
    const Case cases[] = {
        {"<a:effect ref=\"fx1\"/>", "fx1", "<a:effect/>"},
        {"<p:other ref=\"fx2\" val=\"v\" extra=\"e\"><a:kept/></p:other>", "fx2",
         "<a:effect val=\"v\" extra=\"e\"><a:kept/></a:effect>"},
        {"<x/>", "<null>", "<a:effect/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        Ref<XMLDocument> document = Parse(c.xml);
        Ref<DML_20_1_8_effect> effect = DML_20_1_8_effect::ParseEffect(document->GetRootTag(), nullptr);
        ASSERT_NE(effect->m_psTagName, nullptr);
        EXPECT_EQ(Utf8(effect->m_psTagName), "a:effect");
        EXPECT_EQ(Utf8(effect->m_psRef.get()), c.ref);
        // Runs before CreateXMLTag, which makes the written tag, without its "ref", the object's
        // own.
        EXPECT_TRUE(testing::ConservationDifferences(effect.get(), "DML_20_1_8_effect").empty());
        Ref<XMLTag> parent = make<XMLTag>(U("a:effectStyle"), false, false);
        effect->CreateXMLTag(parent.get());
        ASSERT_EQ(parent->GetSubTagCount(), 1u);
        EXPECT_EQ(effect->m_pXMLTag, parent->GetSubTag(0));
        EXPECT_EQ(xmltest::Write(parent->GetSubTag(0), 0), c.written);
    }
    // Without any tag the factory still returns an object whose tag name is set, so the name does
    // not come from the source.
    Ref<DML_20_1_8_effect> unmade = DML_20_1_8_effect::ParseEffect(nullptr, nullptr);
    EXPECT_EQ(Utf8(unmade->m_psTagName), "a:effect");
}

// The other effect classes write nothing, like every element class of the section.
TEST(EffectElements, OtherEffectsWriteNothing) {
    Ref<XMLDocument> document = Parse("<a:effectLst><a:glow rad=\"1\"/></a:effectLst>");
    Ref<DML_20_1_8_effectLst> list = DML_20_1_8_effectLst::ParseEffectLst(document->GetRootTag(), nullptr);
    // The list and its glow are both asked to write under this one parent, so a count of zero
    // covers the two.
    Ref<XMLTag> parent = make<XMLTag>(U("parent"), false, false);
    list->CreateXMLTag(parent.get());
    list->m_glow->CreateXMLTag(parent.get());
    EXPECT_EQ(parent->GetSubTagCount(), 0u);
    // An object that writes nothing also stays on its source tag, whereas the graph and the
    // reference move to the tag they wrote.
    EXPECT_EQ(list->m_pXMLTag, document->GetRootTag());
}

}  // namespace
}  // namespace tsr
