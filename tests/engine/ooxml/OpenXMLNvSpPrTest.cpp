#include <gtest/gtest.h>

#include <string>

#include "engine/ooxml/OpenXMLNvSpPr.h"
#include "tests/engine/containers/XMLTestSupport.h"

namespace tsr {
namespace {

using xmltest::Parse;
using xmltest::U;
using xmltest::Utf8;

// A p:sp whose cNvSpPr carries txBox when given, with a placeholder of that type when given.
std::string ShapeXML(const char* txBox, const char* placeholderType) {
    std::string xml = "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"s\"/><p:cNvSpPr";
    if (txBox) xml += std::string(" txBox=\"") + txBox + "\"";
    xml += "/><p:nvPr>";
    if (placeholderType) xml += std::string("<p:ph type=\"") + placeholderType + "\"/>";
    xml += "</p:nvPr></p:nvSpPr><p:spPr/></p:sp>";
    return xml;
}

std::string PlaceholderType(XMLTag* ph) {
    return ph ? Utf8(ph->GetUnquotedAttributeValue(U("type")).get()) : std::string("<none>");
}

TEST(OpenXMLNvSpPr, TextBoxStatedByTheShapeOrItsOverridingObject) {
    struct Case {
        const char* name;
        const char* own;  // null: no txBox
        bool withOverriding;
        const char* overriding;
        int32_t expected;
    };
    const Case cases[] = {
        {"nothing stated", nullptr, false, nullptr, -1},
        {"own 1", "1", false, nullptr, 1},
        {"own 0", "0", false, nullptr, 0},
        {"own 1, overriding says nothing", "1", true, nullptr, 1},
        {"own 1, overriding 0: the overriding object decides", "1", true, "0", 0},
        {"own missing, overriding 1", nullptr, true, "1", 1},
        {"own 0, overriding true", "0", true, "true", 1},
        {"neither states it", nullptr, true, nullptr, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<XMLDocument> shape = Parse(ShapeXML(c.own, nullptr).c_str());
        Ref<XMLDocument> layout = Parse(ShapeXML(c.overriding, nullptr).c_str());
        ASSERT_TRUE(shape && layout);
        Ref<OpenXMLNvSpPr> layoutProperties = make<OpenXMLNvSpPr>(layout->GetRootTag());
        OpenXMLNvSpPr properties(shape->GetRootTag(), c.withOverriding ? layoutProperties.get() : nullptr);
        EXPECT_EQ(properties.DoIsTextBox(), c.expected);
        EXPECT_EQ(properties.IsTextBox(), c.expected == 1);
    }
}

TEST(OpenXMLNvSpPr, PlaceholderOfTheShapeOrItsOverridingObject) {
    struct Case {
        const char* name;
        const char* own;
        const char* overriding;
        const char* expected;
    };
    const Case cases[] = {
        {"own placeholder wins", "title", "body", "title"},
        {"taken from the overriding object", nullptr, "body", "body"},
        {"neither has one", nullptr, nullptr, "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<XMLDocument> shape = Parse(ShapeXML(nullptr, c.own).c_str());
        Ref<XMLDocument> layout = Parse(ShapeXML(nullptr, c.overriding).c_str());
        OpenXMLNvSpPr layoutProperties(layout->GetRootTag());
        OpenXMLNvSpPr properties(shape->GetRootTag(), &layoutProperties);
        EXPECT_EQ(PlaceholderType(properties.GetPlaceholderTag()), c.expected);
    }
}

TEST(OpenXMLNvSpPr, NonVisualGroupByElementAndPrefix) {
    struct Case {
        const char* name;
        const char* xml;
        const char* placeholder;
        int32_t txBox;
    };
    const Case cases[] = {
        {"a picture reads nvPicPr, not nvSpPr",
         "<p:pic><p:nvSpPr><p:cNvSpPr txBox=\"1\"/><p:nvPr><p:ph type=\"body\"/></p:nvPr></p:nvSpPr>"
         "<p:nvPicPr><p:cNvPicPr/><p:nvPr><p:ph type=\"pic\"/></p:nvPr></p:nvPicPr></p:pic>",
         "pic", -1},
        {"a shape without a prefix", "<sp><nvSpPr><cNvSpPr txBox=\"1\"/><nvPr><ph type=\"body\"/></nvPr></nvSpPr></sp>",
         "body", 1},
        {"another prefix on the group is not the shape's",
         "<xdr:sp><a:nvSpPr><a:cNvSpPr txBox=\"1\"/><a:nvPr><a:ph type=\"body\"/></a:nvPr></a:nvSpPr></xdr:sp>",
         "<none>", -1},
        {"a connector reads nvSpPr like any non-picture",
         "<p:cxnSp><p:nvSpPr><p:cNvSpPr txBox=\"0\"/><p:nvPr/></p:nvSpPr></p:cxnSp>", "<none>", 0},
        {"no non-visual group", "<p:sp><p:spPr/></p:sp>", "<none>", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<XMLDocument> document = Parse(c.xml);
        ASSERT_TRUE(document);
        OpenXMLNvSpPr properties(document->GetRootTag());
        EXPECT_EQ(PlaceholderType(properties.GetPlaceholderTag()), c.placeholder);
        EXPECT_EQ(properties.DoIsTextBox(), c.txBox);
    }
}

TEST(OpenXMLNvSpPr, ReadOnceAndNullShape) {
    Ref<XMLDocument> document = Parse(ShapeXML("1", nullptr).c_str());
    OpenXMLNvSpPr properties(document->GetRootTag());
    EXPECT_FALSE(properties.m_bSetup);
    EXPECT_EQ(properties.m_b3TxBox, -1);
    EXPECT_TRUE(properties.IsTextBox());
    EXPECT_TRUE(properties.m_bSetup);
    // Later edits of the tree are not read again.
    XMLTag* nvPr = document->GetRootTag()->GetSubTag(0)->GetSubTag(2);
    nvPr->CreateSubTagWithAttribute(U("p:ph"), U("type"), U("\"body\""));
    EXPECT_EQ(properties.GetPlaceholderTag(), nullptr);

    OpenXMLNvSpPr nothing(nullptr);
    EXPECT_EQ(nothing.GetPlaceholderTag(), nullptr);
    EXPECT_EQ(nothing.DoIsTextBox(), -1);
    EXPECT_FALSE(nothing.IsTextBox());
}

}  // namespace
}  // namespace tsr
