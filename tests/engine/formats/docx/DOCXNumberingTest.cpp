// The numbering part: its entries read from the part, the id counters kept above every id of
// the part, and the markup of new bulleted and numbered list definitions.
#include "engine/formats/docx/DOCXNumbering.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/foundation/ObjectRef.h"
#include "tests/engine/formats/docx/DOCXFragments.h"

namespace tsr {
namespace {

using testing::ParseDOCXFragment;
using testing::Utf8Of;
using testing::WrittenChildren;

// Wraps the given markup in a w:numbering root and reads it through a package made just for this
// call. That package is a local released on return, so the tests work only with what the returned
// numbering holds.
Ref<DOCXNumbering> ReadNumberingPart(const std::string& children) {
    auto package = make<DOCXDocument>();
    return package->NumberingFromXML(ParseDOCXFragment("<w:numbering>" + children + "</w:numbering>"));
}

// The part holds definitions 0 and 3, instances 1, 2 and 9, and a closing element that is neither.
// The gaps between the ids keep an entry's id and its place in the list apart, so a lookup by
// place cannot pass for a lookup by id.
TEST(DOCXNumbering, ReadListsEntriesInOrderAndCountsAboveTheirIds) {
    Ref<DOCXNumbering> numbering = ReadNumberingPart(
        "<w:abstractNum w:abstractNumId=\"0\"/><w:abstractNum w:abstractNumId=\"3\"/>"
        "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
        "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"3\"/></w:num><w:num w:numId=\"9\"/><w:numIdMacAtCleanup/>");
    ASSERT_EQ(numbering->m_pAbstractNums->count(), 2u);
    ASSERT_EQ(numbering->m_pNums->count(), 3u);
    // Instance 2 is the second w:num, so it must be the object at index 1, the same one the list
    // holds and not a copy.
    DOCXListNum* second = numbering->FindListNum(String::literal(u"2").get());
    ASSERT_TRUE(second);
    EXPECT_EQ(second, numbering->m_pNums->objectAtIndex(1));
    // The link goes by id: instance 2 names definition 3, which is the second definition and so
    // lies at index 1.
    EXPECT_EQ(numbering->FindListAbstractNum(second->m_psAbstractNumId.get()),
              numbering->m_pAbstractNums->objectAtIndex(1));
    // The entry points into the part's own tree. Children 0 and 1 of the root are the definitions,
    // so the instances start at child 2 and instance 2 is child 3.
    EXPECT_EQ(second->m_pNum.get(), numbering->m_pXMLDocument->GetRootTag()->GetSubTag(3));
    // The lookup compares ids as text, so "02" does not find the instance written as "2".
    EXPECT_EQ(numbering->FindListNum(String::literal(u"02").get()), nullptr);
    // An instance without a w:abstractNumId child is still listed, with a null definition id, so
    // that id needs a null check before it is followed.
    EXPECT_EQ(numbering->FindListNum(String::literal(u"9").get())->m_psAbstractNumId, nullptr);
    // Each counter starts one above the highest id of its own kind: 3 gives 4 for the definitions
    // and 9 gives 10 for the instances.
    EXPECT_EQ(numbering->GetAndUpdateNextAbstractListNumber(), 4u);
    EXPECT_EQ(numbering->GetAndUpdateNextListNumber_(), 10u);
    // The element that belongs to neither list stays in the tree as child 5, after two definitions
    // and three instances.
    EXPECT_EQ(numbering->m_pXMLDocument->GetRootTag()->GetSubTag(5)->NameView(), u"w:numIdMacAtCleanup");
}

TEST(DOCXNumbering, CountersNeverHandOutAnIdThePartUses) {
    auto created = make<DOCXNumbering>();
    // With no entries the definition ids start at 0 and the instance ids at 1. The two counters
    // are separate, and each call moves its own on by one.
    EXPECT_EQ(created->GetAndUpdateNextAbstractListNumber(), 0u);
    EXPECT_EQ(created->GetAndUpdateNextAbstractListNumber(), 1u);
    EXPECT_EQ(created->GetAndUpdateNextListNumber_(), 1u);
    EXPECT_EQ(created->GetAndUpdateNextListNumber_(), 2u);

    auto raised = make<DOCXNumbering>();
    // The counter is set low by hand so that its rise comes from AddListNum alone: adding 7 lifts
    // it from 3 to 8, and adding 2 afterwards must not pull it back.
    raised->m_uiNextListNumber_ = 3;
    auto seven = make<DOCXListNum>(raised.get());
    seven->m_psNumId = String::literal(u"7");
    raised->AddListNum(seven);
    EXPECT_EQ(raised->m_uiNextListNumber_, 8u);
    auto two = make<DOCXListNum>(raised.get());
    two->m_psNumId = String::literal(u"2");
    raised->AddListNum(two);
    EXPECT_EQ(raised->m_uiNextListNumber_, 8u);

    // One part read from markup, with the first id each counter must hand out for it.
    struct Case {
        const char* name;
        std::string part;
        uint32_t nextAbstract, nextNum;
    };
    // A negative id counts as 0, so definition -3 makes the next one 1, while a part without
    // definitions gives 0. The highest id decides and not the last: 40 followed by 6 gives 41. One
    // above 4294967295 does not fit in 32 bits, so there the instance counter stays at 1.
    const Case cases[] = {
        {"negative ids take nothing above 0", "<w:abstractNum w:abstractNumId=\"-3\"/><w:num w:numId=\"-1\"/>", 1, 1},
        {"sparse ids",
         "<w:abstractNum w:abstractNumId=\"2\"/><w:abstractNum w:abstractNumId=\"11\"/>"
         "<w:num w:numId=\"40\"/><w:num w:numId=\"6\"/>",
         12, 41},
        // An id past 32 bits cannot raise the counter; the counter still keeps clear of it.
        {"ids at the top of the range", "<w:num w:numId=\"4294967295\"/><w:num w:numId=\"99999999999\"/>", 0, 1},
    };
    for (const Case& c : cases) {
        Ref<DOCXNumbering> numbering = ReadNumberingPart(c.part);
        EXPECT_EQ(numbering->GetAndUpdateNextAbstractListNumber(), c.nextAbstract) << c.name;
        EXPECT_EQ(numbering->GetAndUpdateNextListNumber_(), c.nextNum) << c.name;
    }
    // A counter that reaches an id written with leading zeros steps over it.
    Ref<DOCXNumbering> padded = ReadNumberingPart("<w:num w:numId=\"0002\"/>");
    // The counter is put back onto the used id, so the check made while handing out has to catch
    // it. That check goes by value, 0002 being 2, unlike the text comparison of FindListNum.
    padded->m_uiNextListNumber_ = 2;
    EXPECT_EQ(padded->GetAndUpdateNextListNumber_(), 3u);
    Ref<DOCXNumbering> top = ReadNumberingPart("<w:num w:numId=\"4294967295\"/><w:num w:numId=\"0\"/>");
    // The search wraps around: 4294967295 is taken, the next value is 0, which is taken too, and 1
    // is the first free id.
    top->m_uiNextListNumber_ = UINT32_MAX;
    EXPECT_EQ(top->GetAndUpdateNextListNumber_(), 1u);
}

// The written "w:lvl" at that place among the definition's levels.
std::string ListLevelMarkup(XMLTag* abstractNum, uint32_t level) {
    // Counts the w:lvl children only, so the elements in front of them do not shift the level.
    uint32_t seen = 0;
    for (uint32_t i = 0; i < abstractNum->GetSubTagCount(); ++i) {
        XMLTag* child = abstractNum->GetSubTag(i);
        // The name is tested first, so the count moves on for levels alone. In the bulleted
        // definition below, level 0 is child 3.
        if (child->NameView() == u"w:lvl" && seen++ == level) return xmltest::Write(child, -1);
    }
    return "(none)";
}

TEST(DOCXHelperListDefinitions, DefinitionsGoBeforeTheFirstInstanceAndInstancesLast) {
    Ref<XMLDocument> part = DOCXHelper::SetupNumbering();
    ObjectRef abstractNum, num;
    // The first two strings are the ids of the definition and the instance; the other two end up
    // in w:nsid and w:tmpl. The two references receive the new tags, which are the very nodes
    // placed in the tree.
    DOCXHelper::AddNumberingBulletedList(part, String::literal(u"0").get(), String::literal(u"1").get(),
                                         String::literal(u"80000000").get(), String::literal(u"00000001").get(),
                                         &abstractNum, &num);
    XMLTag* root = part->GetRootTag();
    ASSERT_EQ(root->GetSubTagCount(), 2u);
    EXPECT_EQ(root->GetSubTag(0), abstractNum.Object());
    EXPECT_EQ(root->GetSubTag(1), num.Object());
    EXPECT_EQ(xmltest::Write(root->GetSubTag(1), -1), "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>");
    auto* bullets = cast<XMLTag>(abstractNum.Object());
    // Three leading elements and nine levels make twelve children.
    ASSERT_EQ(bullets->GetSubTagCount(), 12u);
    // Searching backwards from position 0 can only match at the start, so a result of 0 means the
    // children begin with this text.
    EXPECT_EQ(
        WrittenChildren(bullets).rfind("<w:nsid w:val=\"80000000\"/><w:multiLevelType w:val=\"hybridMultilevel\"/>"
                                       "<w:tmpl w:val=\"00000001\"/><w:lvl w:ilvl=\"0\"",
                                       0),
        0u);
    EXPECT_EQ(ListLevelMarkup(bullets, 0),
              "<w:lvl w:ilvl=\"0\" w:tplc=\"08090001\"><w:start w:val=\"1\"/><w:numFmt w:val=\"bullet\"/>"
              "<w:lvlText w:val=\"\xEF\x82\xB7\"/><w:lvlJc w:val=\"left\"/><w:pPr><w:ind w:left=\"720\" "
              "w:hanging=\"360\"/></w:pPr><w:rPr><w:rFonts w:ascii=\"Symbol\" w:hAnsi=\"Symbol\" w:hint=\"default\"/>"
              "</w:rPr></w:lvl>");
    // The left indent is 720 for each level counted from one, so level 4 gets 720 * 5 = 3600.
    // Unlike level 0, this level is marked tentative.
    EXPECT_EQ(ListLevelMarkup(bullets, 4),
              "<w:lvl w:ilvl=\"4\" w:tplc=\"08090003\" w:tentative=\"1\"><w:start w:val=\"1\"/>"
              "<w:numFmt w:val=\"bullet\"/><w:lvlText w:val=\"o\"/><w:lvlJc w:val=\"left\"/><w:pPr>"
              "<w:ind w:left=\"3600\" w:hanging=\"360\"/></w:pPr><w:rPr><w:rFonts w:ascii=\"Courier New\" "
              "w:hAnsi=\"Courier New\" w:cs=\"Courier New\" w:hint=\"default\"/></w:rPr></w:lvl>");
    EXPECT_NE(ListLevelMarkup(bullets, 8).find("w:tplc=\"08090005\" w:tentative=\"1\""), std::string::npos);
    EXPECT_NE(ListLevelMarkup(bullets, 8).find("w:ascii=\"Wingdings\""), std::string::npos);

    // A second list in the same part shows the insertion point: the order becomes definition,
    // definition, instance, instance. The schema of w:numbering wants the definitions in front of
    // the instances.
    ObjectRef second, secondNum;
    DOCXHelper::AddNumberingNumberedList(part, String::literal(u"1").get(), String::literal(u"2").get(),
                                         String::literal(u"80000001").get(), String::literal(u"00000002").get(),
                                         &second, &secondNum);
    ASSERT_EQ(root->GetSubTagCount(), 4u);
    EXPECT_EQ(root->GetSubTag(1), second.Object());
    EXPECT_EQ(root->GetSubTag(3), secondNum.Object());
    auto* numbers = cast<XMLTag>(second.Object());
    struct Level {
        uint32_t level;
        const char* markup;
    };
    // The placeholder in w:lvlText counts from one, so level 4 is written "%5.". Level 5 differs
    // in being right aligned with a hanging indent of 180, and level 6 has the decimal format of
    // level 0 again.
    const Level levels[] = {
        {0,
         "<w:lvl w:ilvl=\"0\" w:tplc=\"0809000F\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/>"
         "<w:lvlText w:val=\"%1.\"/><w:lvlJc w:val=\"left\"/><w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/>"
         "</w:pPr></w:lvl>"},
        {4,
         "<w:lvl w:ilvl=\"4\" w:tplc=\"08090019\" w:tentative=\"1\"><w:start w:val=\"1\"/>"
         "<w:numFmt w:val=\"lowerLetter\"/><w:lvlText w:val=\"%5.\"/><w:lvlJc w:val=\"left\"/><w:pPr>"
         "<w:ind w:left=\"3600\" w:hanging=\"360\"/></w:pPr></w:lvl>"},
        {5,
         "<w:lvl w:ilvl=\"5\" w:tplc=\"08090019\" w:tentative=\"1\"><w:start w:val=\"1\"/>"
         "<w:numFmt w:val=\"lowerLetter\"/><w:lvlText w:val=\"%6.\"/><w:lvlJc w:val=\"right\"/><w:pPr>"
         "<w:ind w:left=\"4320\" w:hanging=\"180\"/></w:pPr></w:lvl>"},
        {6,
         "<w:lvl w:ilvl=\"6\" w:tplc=\"0809000F\" w:tentative=\"1\"><w:start w:val=\"1\"/>"
         "<w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%7.\"/><w:lvlJc w:val=\"left\"/><w:pPr>"
         "<w:ind w:left=\"5040\" w:hanging=\"360\"/></w:pPr></w:lvl>"},
    };
    for (const Level& l : levels) EXPECT_EQ(ListLevelMarkup(numbers, l.level), l.markup) << l.level;

    // Definitions without instances: the new one comes first.
    Ref<XMLDocument> bare = ParseDOCXFragment("<w:numbering><w:abstractNum w:abstractNumId=\"0\"/></w:numbering>");
    ObjectRef third, thirdNum;
    DOCXHelper::AddNumberingNumberedList(bare, String::literal(u"1").get(), String::literal(u"1").get(),
                                         String::literal(u"80000001").get(), String::literal(u"00000002").get(), &third,
                                         &thirdNum);
    // With no w:num to insert before, the new definition goes to the front: the new one is child
    // 0, the old one child 1 and the instance child 2.
    ASSERT_EQ(bare->GetRootTag()->GetSubTagCount(), 3u);
    EXPECT_EQ(bare->GetRootTag()->GetSubTag(0), third.Object());
    EXPECT_EQ(bare->GetRootTag()->GetSubTag(2), thirdNum.Object());
}

}  // namespace
}  // namespace tsr
