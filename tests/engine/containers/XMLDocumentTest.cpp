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

TEST(XMLDocument, ReleasingAParsedTreeSparesWhatIsHeldOrChangedElsewhere) {
    // Most of a parsed tree ends without its destructors; every item below must take the
    // ordinary road instead, and what is still held must stay whole.
    Ref<XMLTag> held;
    Ref<XMLAttribute> heldAttribute;
    WeakRef<XMLTag> watched;
    WeakRef<XMLAttribute> watchedAttribute;
    Ref<XMLTag> graft;  // from another parse, held here as well
    Ref<XMLTag> moved;  // from another parse, handed over whole
    {
        Ref<XMLDocument> other = Parse("<o><g k='v'><h/></g><m n='1'><p q='2'/></m></o>");
        ASSERT_TRUE(other);
        graft = other->GetRootTag()->GetSubTag(0);
        moved = other->GetRootTag()->GetSubTag(1);
    }
    {
        Ref<XMLDocument> document =
            Parse("<r><a x='1'><b y='2'>t<c/></b></a><d z='3' w='4'/><e>u</e><f/><g v='5'/></r>");
        ASSERT_TRUE(document);
        XMLTag* r = document->GetRootTag();
        held = r->GetSubTag(0)->GetSubTag(0);  // b, inside a
        heldAttribute = r->GetSubTag(1)->FindAttribute(U("w"), nullptr);
        watched = r->GetSubTag(2);  // e
        watchedAttribute = r->GetSubTag(4)->FindAttribute(U("v"), nullptr);
        r->GetSubTag(3)->SetCText(U("set"));  // f holds a string of its own
        r->GetSubTag(3)->CreateSubTag(U("made"), false);  // and a tag the program made
        r->GetSubTag(2)->AddTag(graft, true);
        r->GetSubTag(2)->AddTag(std::move(moved), true);
    }
    EXPECT_FALSE(watched.lock());
    EXPECT_FALSE(watchedAttribute.lock());
    ASSERT_TRUE(held);
    EXPECT_EQ(Utf8(held->GetName_()), "b");
    EXPECT_EQ(Utf8(held->GetUnquotedAttributeValue(U("y"))), "2");
    EXPECT_EQ(Utf8(held->GetCText(false)), "t");
    ASSERT_EQ(held->GetSubTagCount(), 1u);
    EXPECT_EQ(Utf8(held->GetSubTag(0)->GetName_()), "c");
    EXPECT_EQ(Utf8(heldAttribute->GetName_()), "w");
    EXPECT_EQ(Utf8(heldAttribute->GetUnquotedValue(false)), "4");
    ASSERT_EQ(graft->GetSubTagCount(), 1u);
    EXPECT_EQ(Utf8(graft->GetSubTag(0)->GetName_()), "h");
    EXPECT_EQ(Utf8(graft->GetUnquotedAttributeValue(U("k"))), "v");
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
