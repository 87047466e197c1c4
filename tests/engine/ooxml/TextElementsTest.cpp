#include <gtest/gtest.h>

#include <string>

#include "engine/ooxml/A4_1_CT_TextBody.h"
#include "engine/ooxml/DML_Text.h"
#include "engine/ooxml/SchemaGroups.h"
#include "tests/engine/containers/XMLTestSupport.h"
#include "tests/engine/ooxml/ElementKeptItems.h"
#include "tests/support/ElementConservation.h"

namespace tsr {
namespace {

using xmltest::Parse;
using xmltest::Utf8;
using xmltest::Write;

// A paragraph reads none of its content: properties, runs and end properties stay its kept tags in
// document order, which is what the chart title text walks. A spacing value lands in the base's.
TEST(TextElements, ParagraphsKeepTheirContentAsTags) {
    Ref<XMLDocument> document = Parse(
        "<a:p><a:pPr algn=\"ctr\"/><a:r><a:t>one</a:t></a:r><a:r><a:t>two</a:t></a:r><a:endParaRPr/>"
        "<a:extLst/></a:p>");
    Ref<DML_21_1_2_2_p> paragraph = DML_21_1_2_2_p::ParseP(document->GetRootTag(), nullptr);
    EXPECT_EQ(testing::KeptChildNames(paragraph.get()), "a:pPr a:r a:r a:endParaRPr");
    EXPECT_TRUE(paragraph->m_extLst_);
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ((*paragraph->GetUnrecognisedSubTags())[i], document->GetRootTag()->GetSubTag(i));
    }
    EXPECT_TRUE(testing::ConservationDifferences(paragraph.get(), "DML_21_1_2_2_p").empty());

    Ref<XMLDocument> spacing = Parse("<a:spcPts val=\"600\"/>");
    Ref<DML_21_1_2_2_spcPts> points = DML_21_1_2_2_spcPts::ParseSpcPts(spacing->GetRootTag(), nullptr);
    EXPECT_EQ(Utf8(points->m_psVal_.get()), "600");
    EXPECT_EQ(testing::KeptAttributeNames(points.get()), "(null)");
}

// Every text class, whatever its base, reads only a font's four attributes; the rest is kept, and
// asking it to write adds nothing.
TEST(TextElements, EveryTextClassKeepsWhatItDoesNotRead) {
    size_t classes = 0;
    for (const testing::ReflectedClass& cls : testing::ReflectedClasses()) {
        if (!cls.parse || std::string_view(cls.name).rfind("DML_21_1_2_", 0) != 0) continue;
        ++classes;
        const std::string element = String::create(std::u16string_view(cls.element))->toUTF8();
        SCOPED_TRACE(element);
        const std::string xml = "<" + element + " typeface=\"T\" b=\"1\"><a:solidFill/><a:latin/></" + element + ">";
        Ref<XMLDocument> document = Parse(xml.c_str());
        Ref<OpenXMLBase> object = cls.parse(document->GetRootTag(), nullptr);
        const bool font = dynamic_cast<DML_21_1_FontBase*>(object.get()) != nullptr;
        EXPECT_EQ(testing::KeptAttributeNames(object.get()), font ? "b" : "typeface b");
        EXPECT_EQ(testing::KeptChildNames(object.get()), "a:solidFill a:latin");
        EXPECT_TRUE(testing::ConservationDifferences(object.get(), cls.name).empty());
        Ref<XMLDocument> parent = Parse("<c:rich/>");
        object->CreateXMLTag(parent->GetRootTag());
        EXPECT_EQ(parent->GetRootTag()->GetSubTagCount(), 0u);
    }
    EXPECT_EQ(classes, 54u);
}

// The text body takes its three kinds of child in any order and number, answers false to any
// other name (another prefix included) without changing, and writes nothing under its tag.
TEST(TextElements, ChartTextBody) {
    Ref<XMLDocument> document = Parse(
        "<c:rich><a:p><a:r><a:t>late</a:t></a:r></a:p><a:bodyPr rot=\"1\"/><a:lstStyle/><a:bodyPr rot=\"2\"/>"
        "<a:p/><c:p/><a:P/><a:extLst/><a:p/></c:rich>");
    XMLTag* rich = document->GetRootTag();
    Ref<A4_1_CT_TextBody> body = make<A4_1_CT_TextBody>();
    EXPECT_TRUE(body->m_pPs.empty());
    EXPECT_EQ(body->m_bodyPr, nullptr);
    std::string answers;
    for (uint32_t i = 0; i < rich->GetSubTagCount(); ++i)
        answers += body->ParseSubTag(rich->GetSubTag(i), nullptr) ? "1" : "0";
    EXPECT_EQ(answers, "111110001");
    ASSERT_TRUE(body->m_bodyPr && body->m_lstStyle);
    EXPECT_EQ(body->m_bodyPr->m_pXMLTag, rich->GetSubTag(3));
    ASSERT_EQ(body->m_pPs.size(), 3u);
    EXPECT_EQ(body->m_pPs[0]->m_pXMLTag, rich->GetSubTag(0));
    EXPECT_EQ(body->m_pPs[1]->m_pXMLTag, rich->GetSubTag(4));
    EXPECT_EQ(body->m_pPs[2]->m_pXMLTag, rich->GetSubTag(8));

    const std::string before = Write(document.get());
    Ref<XMLDocument> target = Parse("<c:rich/>");
    body->AddSubTags(target->GetRootTag());
    make<A4_1_CT_TextBody>()->AddSubTags(target->GetRootTag());
    EXPECT_EQ(target->GetRootTag()->GetSubTagCount(), 0u);
    EXPECT_EQ(Write(document.get()), before);
}

// The groups are names only: each answers false to what belongs to it as to anything else.
TEST(TextElements, SchemaGroupsAnswerFalse) {
    Ref<XMLDocument> document = Parse("<a:spPr prst=\"rect\"><a:solidFill/></a:spPr>");
    XMLTag* solidFill = document->GetRootTag()->GetSubTag(0);
    XMLAttribute* attribute = document->GetRootTag()->m_pAttributes[0];
    size_t elementGroups = 0, attributeGroups = 0;
    for (const testing::ReflectedGroup& group : testing::ReflectedGroups()) {
        SCOPED_TRACE(group.name);
        Ref<Object> object = group.make();
        if (auto* elements = dynamic_cast<EG_Base*>(object.get())) {
            ++elementGroups;
            EXPECT_FALSE(elements->ParseSubTag(solidFill, nullptr));
            EXPECT_FALSE(elements->ParseSubTag(nullptr, nullptr));
            elements->AddSubTags(document->GetRootTag());
        } else if (auto* attributes = dynamic_cast<AG_Base*>(object.get())) {
            ++attributeGroups;
            EXPECT_FALSE(attributes->ParseAttribute(attribute, nullptr));
            attributes->AddAttributes(document->GetRootTag());
        } else {
            ADD_FAILURE() << "on neither root";
        }
    }
    EXPECT_EQ(elementGroups, 73u);
    EXPECT_EQ(attributeGroups, 12u);
    EXPECT_EQ(document->GetRootTag()->GetSubTagCount(), 1u);
    EXPECT_EQ(document->GetRootTag()->GetAttributeCount(), 1u);
    EG_FillProperties fill;
    EXPECT_FALSE(fill.ParseSubTag(solidFill, nullptr));
}

}  // namespace
}  // namespace tsr
