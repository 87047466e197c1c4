/*
 * Parses short XML texts and checks how tags answer lookups: children by name and position,
 * attributes by name and prefix, collection under several prefixes or a namespace address, and
 * comparison of whole trees. Tags come out of a document as plain pointers and are compared by
 * identity, so each document stays referenced while its tags are in use. Results arrive both as
 * return values and through out-parameters, and the tests fix what an out-parameter holds after a
 * miss as well as after a hit.
 */
#include <gtest/gtest.h>

#include "engine/foundation/ObjectRef.h"
#include "tests/engine/containers/XMLTestSupport.h"

namespace tsr {
namespace {

using xmltest::Parse;
using xmltest::U;
using xmltest::Utf8;

TEST(XMLTagLookUp, FindSubTagCountsMatches) {
    // Each i holds the element's own position among the children, so match n must carry n * 2: for
    // n = 1 the search passes b at position 1 and lands on the a at position 2.
    Ref<XMLDocument> document = Parse("<r><a i='0'/><b/><a i='2'/><c/><a i='4'/></r>");
    XMLTag* r = document->GetRootTag();
    for (uint32_t n = 0; n < 3; ++n) {
        XMLTag* a = r->FindSubTag(U("a"), n);
        ASSERT_TRUE(a);
        EXPECT_EQ(Utf8(a->GetUnquotedAttributeValue(U("i"))), std::to_string(n * 2));
    }
    // Three elements match, so 3 is one past the last match, just as 5 is one past the last of the
    // five children at 0 to 4.
    EXPECT_EQ(r->FindSubTag(U("a"), 3), nullptr);
    EXPECT_EQ(r->GetSubTag(5), nullptr);
    EXPECT_EQ(Utf8(r->GetSubTag(3)->GetName_()), "c");
}

// One question put to two tags of the same name, w:p: keptMatches is the answer of the tag read
// from text, setMatches that of the tag named through its constructor.
struct NameCase {
    const char* prefix;  // nullptr: absent
    const char* local;
    bool keptMatches;
    bool setMatches;
};

TEST(XMLTagLookUp, PrefixAndLocalNameMatching) {
    Ref<XMLDocument> document = Parse("<r><w:p/></r>");
    XMLTag* kept = document->GetRootTag()->GetSubTag(0);
    Ref<XMLTag> set = make<XMLTag>(U("w:p"), false, false);
    // With an empty prefix the local part must carry the whole name, while a null prefix does not
    // stand for any prefix. The W, P row tells the two tags apart: letter case counts for the
    // parsed tag but not for the constructed one.
    const NameCase cases[] = {
        {"w", "p", true, true},  {"", "w:p", true, true},  {nullptr, "p", false, false},
        {"W", "P", false, true}, {"w", "q", false, false}, {"x", "p", false, false},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(std::string(c.prefix ? c.prefix : "(none)") + " " + c.local);
        Ref<String> prefix = c.prefix ? U(c.prefix) : nullptr;
        EXPECT_EQ(kept->MatchFullName(prefix, U(c.local)), c.keptMatches);
        EXPECT_EQ(set->MatchFullName(prefix, U(c.local)), c.setMatches);
    }
    // FindSubTag compares the name as written, prefix included, so a bare p misses w:p;
    // FindSubTagEx takes the two parts separately.
    EXPECT_TRUE(document->GetRootTag()->FindSubTag(U("w:p"), 0));
    EXPECT_FALSE(document->GetRootTag()->FindSubTag(U("p"), 0));
    EXPECT_TRUE(document->GetRootTag()->FindSubTagEx(U("w"), U("p"), 0));
    // MatchName minds letter case even on the tag whose MatchFullName does not.
    EXPECT_FALSE(set->MatchName(U("W:P")));
}

TEST(XMLTagLookUp, FindAttributeOutIndex) {
    Ref<XMLDocument> document = Parse("<r><e/><f a='1' b='2' c='3'/></r>");
    XMLTag* e = document->GetRootTag()->GetSubTag(0);
    XMLTag* f = document->GetRootTag()->GetSubTag(1);
    // 77 is a value none of these searches can yield, so it shows whether index was written. An
    // element without attributes leaves it alone, but a miss among three attributes leaves 2, the
    // last position. The index therefore means something only when the returned pointer is not
    // null.
    uint32_t index = 77;
    EXPECT_EQ(e->FindAttribute(U("a"), &index), nullptr);
    EXPECT_EQ(index, 77u);
    EXPECT_EQ(f->FindAttribute(U("z"), &index), nullptr);
    EXPECT_EQ(index, 2u);
    EXPECT_TRUE(f->FindAttribute(U("b"), &index));
    EXPECT_EQ(index, 1u);
    EXPECT_TRUE(f->FindAttributeEx(nullptr, U("c"), &index));
    EXPECT_EQ(index, 2u);
}

TEST(XMLTagLookUp, AttributeValues) {
    Ref<XMLDocument> document = Parse("<e val='on' empty=\"\" amp='a&amp;b' r:id='7'/>");
    XMLTag* e = document->GetRootTag();
    EXPECT_EQ(Utf8(e->GetUnquotedAttributeValue(U("val"))), "on");
    ObjectRef raw;
    // GetAttributeValue hands back the value with its surrounding quotes, in the style of the
    // source; the unquoted variants strip them.
    EXPECT_TRUE(e->GetAttributeValue(U("val"), &raw, false));
    EXPECT_EQ(Utf8(raw.Str()), "'on'");

    ObjectRef empty;
    EXPECT_TRUE(e->GetUnquotedAttributeValue(U("empty"), &empty));
    EXPECT_EQ(Utf8(empty.Str()), "");
    Ref<String> emptyValue = e->GetUnquotedAttributeValue(U("empty"));
    // An attribute that is present but empty gives an empty string, an absent one gives null;
    // callers can tell the two apart only by testing the pointer first.
    ASSERT_TRUE(emptyValue);
    EXPECT_TRUE(emptyValue->empty());

    ObjectRef missing;
    EXPECT_FALSE(e->GetUnquotedAttributeValue(U("none"), &missing));
    EXPECT_EQ(missing.Object(), nullptr);
    EXPECT_EQ(e->GetUnquotedAttributeValue(U("none")), nullptr);

    EXPECT_EQ(Utf8(e->GetUnquotedAttributeValue(U("amp"))), "a&b");
    ObjectRef encoded;
    EXPECT_TRUE(e->GetAttributeValue(U("amp"), &encoded, false));
    EXPECT_EQ(Utf8(encoded.Str()), "'a&amp;b'");
    ObjectRef decoded;
    // The last argument decides whether references are decoded. It does not affect the quotes,
    // which stay in both forms.
    EXPECT_TRUE(e->GetAttributeValueEx(nullptr, U("amp"), &decoded, true));
    EXPECT_EQ(Utf8(decoded.Str()), "'a&b'");
    EXPECT_EQ(Utf8(e->GetUnquotedAttributeValueEx(U("r"), U("id"))), "7");
}

TEST(XMLTagLookUp, UnquotedValueUnderPrefixes) {
    Ref<XMLDocument> both = Parse("<e name='plain' r:name='prefixed'/>");
    Ref<Array> rThenPlain = Array::create({U("r"), U("")});
    ObjectRef first;
    // The plain attribute stands first in the element, yet the value comes from r, the first
    // prefix in the array.
    EXPECT_TRUE(both->GetRootTag()->GetUnquotedNamespaceAttributeValue(U("name"), rThenPlain, &first));
    EXPECT_EQ(Utf8(first.Str()), "prefixed");

    Ref<XMLDocument> plain = Parse("<e name='plain'/>");
    Ref<Array> rs = Array::create({U("r"), U("s")});
    ObjectRef last;
    // Neither r:name nor s:name exists, so the lookup falls back to the attribute without a
    // prefix, though the array has no empty entry. A null array reaches it too.
    EXPECT_TRUE(plain->GetRootTag()->GetUnquotedNamespaceAttributeValue(U("name"), rs, &last));
    EXPECT_EQ(Utf8(last.Str()), "plain");
    ObjectRef none;
    EXPECT_TRUE(plain->GetRootTag()->GetUnquotedNamespaceAttributeValue(U("name"), nullptr, &none));
    EXPECT_FALSE(plain->GetRootTag()->GetUnquotedNamespaceAttributeValue(U("other"), rs, &none));
}

TEST(XMLTagLookUp, SubTagPositions) {
    Ref<XMLDocument> document = Parse("<r><a/><b><x/><y/></b></r>");
    XMLTag* r = document->GetRootTag();
    XMLTag* b = r->GetSubTag(1);
    XMLTag* y = b->GetSubTag(1);
    EXPECT_EQ(r->GetSubTagIndex(b), 1);
    // GetSubTagIndex looks at direct children only, and y is a grandchild. FindSubTagIndex goes
    // deeper: its 1 is the position of y inside b, the tag handed back as parent, not a position
    // inside r.
    EXPECT_EQ(r->GetSubTagIndex(y), -1);
    ObjectRef parent;
    EXPECT_EQ(r->FindSubTagIndex(y, &parent), 1);
    EXPECT_EQ(parent.Object(), b);
    ObjectRef untouched;
    // A tag does not count as its own descendant, and a miss leaves the parent reference null.
    EXPECT_EQ(r->FindSubTagIndex(r, &untouched), -1);
    EXPECT_EQ(untouched.Object(), nullptr);
    EXPECT_EQ(y->GetSubTagIndex(r), -1);
}

TEST(XMLTagLookUp, CollectingSubTags) {
    Ref<XMLDocument> document = Parse("<r><p/><w:p/><q/><p/></r>");
    XMLTag* r = document->GetRootTag();
    Ref<MutableArray> all = MutableArray::create({U("before")});
    r->GetAllSubTags(all);
    // The four children are appended after the entry already there, so the array is not cleared
    // first.
    EXPECT_EQ(all->count(), 5u);
    Ref<MutableArray> found = MutableArray::create();
    // The array is walked prefix by prefix and repeats are not merged: the empty prefix gives
    // positions 0 and 3, and each w gives position 1 again, four entries in all. The unprefixed
    // matches lead although w is listed first, so the result follows neither the array nor
    // document order.
    r->FindSubTagsEx(U("p"), Array::create({U("w"), U(""), U("w")}), found);
    ASSERT_EQ(found->count(), 4u);
    EXPECT_EQ(found->objectAtIndex(0), r->GetSubTag(0));
    EXPECT_EQ(found->objectAtIndex(1), r->GetSubTag(3));
    EXPECT_EQ(found->objectAtIndex(2), r->GetSubTag(1));
    EXPECT_EQ(found->objectAtIndex(3), r->GetSubTag(1));

    Ref<XMLDocument> mixed = Parse("<r><x:c/><c/></r>");
    // x:c comes first and its prefix is listed, yet the unprefixed c is preferred.
    EXPECT_EQ(XMLHelper::GetFirstSubTag(mixed->GetRootTag(), U("c"), Array::create({U("x")})),
              mixed->GetRootTag()->GetSubTag(1));
    EXPECT_EQ(XMLHelper::GetFirstSubTag(Parse("<r/>")->GetRootTag(), U("c"), nullptr), nullptr);
}

TEST(XMLTagLookUp, SubTagsByNamespace) {
    const char* uri = "http://schemas.example.org/main";
    Ref<XMLDocument> document = Parse(
        "<r xmlns:z='http://schemas.example.org/main'>"
        "<y:p xmlns:y='HTTP://SCHEMAS.EXAMPLE.ORG/MAIN'/><y:p/><x:p/></r>");
    Ref<MutableArray> found = MutableArray::create();
    // Position 0 matches through its own declaration of y, whose address differs from uri only in
    // letter case. That declaration ends with its element, so y at position 1 is unbound and
    // misses. Position 2 matches by the prefix x alone, with no declaration for it.
    document->GetRootTag()->FindSubTagsWithFullName(U("p"), U("x"), U(uri), found);
    ASSERT_EQ(found->count(), 2u);
    EXPECT_EQ(found->objectAtIndex(0), document->GetRootTag()->GetSubTag(0));
    EXPECT_EQ(found->objectAtIndex(1), document->GetRootTag()->GetSubTag(2));
}

struct MatchCase {
    const char* name;
    const char* a;
    const char* b;
    bool equal;
};

TEST(XMLTagLookUp, TreeComparison) {
    // Attribute order counts, quote style does not, and text is compared after decoding, so &amp;
    // equals &#38;. Once an element has sub-elements its own text is ignored: x and y beside c
    // equal z and w.
    const MatchCase cases[] = {
        {"quote styles", "<e a='1' b=\"2\"/>", "<e a=\"1\" b='2'/>", true},
        {"attribute order", "<e a='1' b='2'/>", "<e b='2' a='1'/>", false},
        {"references", "<e>&amp;</e>", "<e>&#38;</e>", true},
        {"text beside sub-elements", "<e>x<c/>y</e>", "<e>z<c/>w</e>", true},
        {"different text", "<e>x</e>", "<e>y</e>", false},
        {"different child", "<e><c/></e>", "<e><d/></e>", false},
        {"child count", "<e><c/></e>", "<e><c/><c/></e>", false},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<XMLDocument> a = Parse(c.a);
        Ref<XMLDocument> b = Parse(c.b);
        // The comparison is made on the root tags and again on the documents, which must agree.
        EXPECT_EQ(a->GetRootTag()->Match(b->GetRootTag()), c.equal);
        EXPECT_EQ(a->Match(b), c.equal);
    }
    EXPECT_FALSE(Parse("<e/>")->Match(nullptr));
}

}  // namespace
}  // namespace tsr
