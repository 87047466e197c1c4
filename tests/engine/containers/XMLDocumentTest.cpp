#include <gtest/gtest.h>

#include "tests/engine/containers/XMLTestSupport.h"

namespace tsr {
namespace {

using xmltest::Parse;
using xmltest::U;
using xmltest::Utf8;

TEST(XMLDocument, EmptyDocument) {
    Ref<XMLDocument> document = make<XMLDocument>();
    EXPECT_EQ(document->m_szXML, nullptr);
    EXPECT_EQ(document->m_uiXMLLength, 0u);
    EXPECT_EQ(Utf8(document->m_psVersion), "1.0");
    EXPECT_EQ(Utf8(document->m_psEncoding), "UTF-8");
    EXPECT_TRUE(document->GetHeaderTag()->m_bHeaderTag);
    EXPECT_FALSE(document->GetRootTag()->m_bHeaderTag);
    EXPECT_EQ(Utf8(document->GetRootTag()->GetName_()), "");
}

TEST(XMLDocument, DeclarationAndRoot) {
    Ref<XMLDocument> document = Parse("<?xml version=\"1.1\" encoding=\"ISO-8859-1\"?><r a='1'>t</r>");
    ASSERT_TRUE(document);
    EXPECT_EQ(Utf8(document->GetHeaderTag()->GetName_()), "xml");
    EXPECT_EQ(document->GetHeaderTag()->GetAttributeCount(), 2u);
    EXPECT_EQ(Utf8(document->GetRootTag()->GetName_()), "r");
    EXPECT_EQ(document->GetRootTag()->GetAttributeCount(), 1u);
    EXPECT_EQ(Utf8(document->GetRootTag()->GetCText(false)), "t");
    EXPECT_EQ(Utf8(document->m_psVersion), "1.0");
    EXPECT_EQ(Utf8(document->m_psEncoding), "UTF-8");
}

struct TreeCase {
    const char* name;
    const char* xml;
    const char* rootName;
    uint32_t children;
    const char* rootText;
};

TEST(XMLDocument, TreeBuilding) {
    const TreeCase cases[] = {
        {"two children", "<r><c/><c></c></r>", "r", 2, ""},
        {"second top-level element renames the root", "<a></a><b x='1'/>", "b", 0, ""},
        {"only the last text run is kept", "<p>a<b/>c</p>", "p", 1, "c"},
        {"end tag after declaration", "<?xml version='1.0'?></x><r/>", "r", 0, ""},
    };
    for (const TreeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<XMLDocument> document = Parse(c.xml);
        ASSERT_TRUE(document);
        XMLTag* root = document->GetRootTag();
        EXPECT_EQ(Utf8(root->GetName_()), c.rootName);
        EXPECT_EQ(root->GetSubTagCount(), c.children);
        EXPECT_EQ(Utf8(root->GetCText(false)), c.rootText);
    }
    Ref<XMLDocument> renamed = Parse("<a></a><b x='1'/>");
    EXPECT_EQ(renamed->GetRootTag()->GetAttributeCount(), 1u);
    EXPECT_FALSE(Parse("<?xml version='1.0'?></x></y><r/>"));
}

TEST(XMLDocument, TextBeforeTheRootGoesToTheDeclaration) {
    Ref<XMLDocument> document = Parse("<?xml version='1.0'?>junk<r/>");
    ASSERT_TRUE(document);
    EXPECT_EQ(Utf8(document->GetHeaderTag()->GetCText(false)), "junk");
}

TEST(XMLDocument, ReplaceRootTag) {
    Ref<XMLDocument> document = make<XMLDocument>();
    Ref<XMLTag> root(document->GetRootTag());
    document->ReplaceRootTag(root);
    EXPECT_EQ(document->GetRootTag(), root.get());
    Ref<XMLTag> other = make<XMLTag>(U("n"), false, false);
    document->ReplaceRootTag(other);
    EXPECT_EQ(document->GetRootTag(), other.get());
}

TEST(XMLDocument, TreesOutliveTheirDocument) {
    Ref<XMLTag> copied;
    Ref<XMLTag> kept;
    Ref<XMLAttribute> attribute;
    {
        Ref<XMLDocument> document = Parse("<r><w:p a='x&amp;y'>t&lt;1<s/></w:p><q b='v'>text</q></r>");
        ASSERT_TRUE(document);
        copied = document->GetRootTag()->GetSubTag(0)->copy();
        kept = document->GetRootTag()->GetSubTag(1);
        attribute = kept->FindAttribute(U("b"), nullptr)->copy();
    }
    // Copies hold the text their slices point into themselves, whoever held it for the original.
    EXPECT_NE(copied->GetTextBuffer(), nullptr);
    EXPECT_NE(copied->GetSubTag(0)->GetTextBuffer(), nullptr);
    EXPECT_NE(attribute->GetTextBuffer(), nullptr);
    // The document and its buffer are gone as far as the caller is concerned.
    EXPECT_EQ(Utf8(copied->GetName_()), "w:p");
    EXPECT_TRUE(copied->MatchFullName(U("w"), U("p")));
    EXPECT_EQ(Utf8(copied->GetUnquotedAttributeValue(U("a"))), "x&y");
    EXPECT_EQ(Utf8(copied->GetCText(true)), "t<1");
    EXPECT_EQ(Utf8(copied->GetSubTag(0)->GetName_()), "s");
    EXPECT_EQ(Utf8(kept->GetCText(false)), "text");
    EXPECT_EQ(Utf8(attribute->GetName_()), "b");
    EXPECT_EQ(Utf8(attribute->GetUnquotedValue(false)), "v");
    EXPECT_EQ(xmltest::Write(copied.get(), -1), "<w:p a=\"x&amp;y\"><s/></w:p>");
}

TEST(XMLDocument, DeepTreesAreReleasedAndWrittenWithoutRecursion) {
    // Far deeper than the parser allows: only the program can build this.
    Ref<XMLTag> root = make<XMLTag>(U("a"), false, false);
    XMLTag* tag = root.get();
    for (int i = 0; i < 100000; ++i) tag = tag->CreateSubTag(U("a"), false);
    const std::string written = xmltest::Write(root.get(), 0);
    EXPECT_EQ(written.size(), 100000u * 7 + 4);
    root.reset();
    SUCCEED();
}

}  // namespace
}  // namespace tsr
