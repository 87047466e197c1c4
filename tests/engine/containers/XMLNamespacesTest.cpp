/*
 * Checks how a prefix is found for a namespace URI, how declarations are gathered, how a prefix is
 * put before a name, and how colour strings become numbers. Lookups look at the element asked and
 * not at its parents. GetUsedNamespaces fills two parallel arrays, which GetNamespaceFromURI then
 * searches.
 */
#include <gtest/gtest.h>

#include "tests/engine/containers/XMLTestSupport.h"

namespace tsr {
namespace {

using xmltest::Parse;
using xmltest::U;
using xmltest::Utf8;

constexpr const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

TEST(XMLNamespaces, PrefixDeclaredForAURI) {
    Ref<XMLDocument> defaultOnly = Parse("<w xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'/>");
    EXPECT_EQ(defaultOnly->GetRootTag()->GetTagAttributeNamespaceForURI(U(kMain)), nullptr);

    // x wins over y because it is declared first, and its upper-case HTTP shows that URIs compare
    // without regard to letter case.
    Ref<XMLDocument> prefixed = Parse(
        "<x:w xmlns:r='other' xmlns:x='HTTP://schemas.openxmlformats.org/spreadsheetml/2006/main' "
        "xmlns:y='http://schemas.openxmlformats.org/spreadsheetml/2006/main'><c/></x:w>");
    EXPECT_EQ(Utf8(prefixed->GetRootTag()->GetTagAttributeNamespaceForURI(U(kMain))), "x");
    EXPECT_EQ(prefixed->GetRootTag()->GetSubTag(0)->GetTagAttributeNamespaceForURI(U(kMain)), nullptr);

    Ref<MutableArray> prefixes = MutableArray::create();
    Ref<MutableArray> uris = MutableArray::create();
    XMLHelper::GetUsedNamespaces(prefixed->GetRootTag()->GetSubTag(0), prefixes, uris);
    EXPECT_EQ(prefixes->count(), 0u);

    // The declared value is decoded before it is compared.
    Ref<XMLDocument> encoded = Parse("<w xmlns:a='u?x=1&amp;y=2'/>");
    EXPECT_EQ(Utf8(encoded->GetRootTag()->GetTagAttributeNamespaceForURI(U("u?x=1&y=2"))), "a");
}

TEST(XMLNamespaces, CollectedDeclarations) {
    Ref<XMLDocument> document = Parse("<w xmlns='d' xmlns:p='pu' other='o' xmlns:q='pu'/>");
    // Results are appended behind what the arrays already hold: kept stays at index 0, then d, p
    // and q make four. Both p and q stand for pu, and the lookup returns the first.
    Ref<MutableArray> prefixes = MutableArray::create({U("kept")});
    Ref<MutableArray> uris = MutableArray::create({U("kept")});
    XMLHelper::GetUsedNamespaces(document->GetRootTag(), prefixes, uris);
    ASSERT_EQ(prefixes->count(), 4u);
    ASSERT_EQ(uris->count(), 4u);
    EXPECT_EQ(Utf8(static_cast<String*>(prefixes->objectAtIndex(1))), "");
    EXPECT_EQ(Utf8(static_cast<String*>(prefixes->objectAtIndex(2))), "p");
    EXPECT_EQ(Utf8(static_cast<String*>(uris->objectAtIndex(1))), "d");
    Ref<String> defaultPrefix = XMLHelper::GetNamespaceFromURI(prefixes, uris, U("D"));
    ASSERT_TRUE(defaultPrefix);
    // An empty prefix means the default namespace, null an unknown URI.
    EXPECT_TRUE(defaultPrefix->empty());
    EXPECT_EQ(Utf8(XMLHelper::GetNamespaceFromURI(prefixes, uris, U("pu"))), "p");
    EXPECT_EQ(XMLHelper::GetNamespaceFromURI(prefixes, uris, U("none")), nullptr);
}

TEST(XMLNamespaces, PrependNamespace) {
    EXPECT_EQ(Utf8(XMLHelper::PrependNamespace(U("c"), U("p"))), "p:c");
    EXPECT_EQ(Utf8(XMLHelper::PrependNamespace(U("c"), U(""))), "c");
    EXPECT_EQ(Utf8(XMLHelper::PrependNamespace(U("c"), nullptr)), "c");
    EXPECT_EQ(Utf8(XMLHelper::PrependNamespace(nullptr, U("p"))), "p:");
}

// Results hold red, green, blue, then FF. Eight digits lose their leading pair, so 80FF8000 equals
// FF8000; three digits are read as the plain number F80, not doubled. Bad or missing text gives
// 0x000000FF.
TEST(XMLNamespaces, Colours) {
    struct Case {
        const char* text;
        uint32_t colour;
    } cases[] = {
        {"#FF8000", 0xFF8000FF}, {"#80FF8000", 0xFF8000FF}, {"#F80", 0x000F80FF}, {"#ff8000", 0xFF8000FF},
        {"FF8000", 0x000000FF},  {"#", 0x000000FF},         {"#GG", 0x000000FF},  {"", 0x000000FF},
    };
    for (const Case& c : cases) EXPECT_EQ(XMLHelper::ColorFromXMLColor(U(c.text)), c.colour) << c.text;
    EXPECT_EQ(XMLHelper::ColorFromXMLColor(nullptr), 0xFFu);
}

}  // namespace
}  // namespace tsr
