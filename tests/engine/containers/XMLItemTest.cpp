/*
 * Checks how the elements and attributes of an XML tree are read, changed, copied and written
 * back. A test gets its tree from Parse or builds it with make, changes it through the tag's own
 * methods, then compares getters, child positions or the text that xmltest::Write gives. Raw
 * pointers taken from a tree are used while the Ref to that tree is still in scope.
 */
#include <gtest/gtest.h>

#include "engine/containers/XMLStringStreamReader.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "tests/engine/containers/XMLTestSupport.h"

namespace tsr {
namespace {

using xmltest::Parse;
using xmltest::U;
using xmltest::Utf8;

// The two ends are stripped separately, so the marks need not match: a value opened with a single
// and closed with a double quotation mark loses both. A lone mark gives an empty value, not a
// negative length.
TEST(XMLItem, UnquotedValues) {
    struct Case {
        const char16_t* stored;
        const char16_t* unquoted;
    } cases[] = {
        {u"\"\"", u""}, {u"\"", u""}, {u"'a\"", u"a"}, {u"plain", u"plain"}, {u"'x", u"x"}, {u"", u""},
    };
    for (const Case& c : cases) {
        XMLAttribute attribute(U("n"), String::create(std::u16string(c.stored)));
        EXPECT_EQ(attribute.GetUnquotedValue(false)->u16(), c.unquoted);
    }
    XMLAttribute empty(U("n"), String::create(std::u16string(u"\"\"")));
    // Compares pointers: the empty result is the shared empty string, not a new one.
    EXPECT_EQ(empty.GetUnquotedValue(false).get(), RirizoReruzu::GetEmptyString().get());
}

TEST(XMLItem, NamespaceOfANameFromTheText) {
    Ref<XMLDocument> document = Parse("<r xmlns:r='u' xmlns='v'/>");
    XMLTag* r = document->GetRootTag();
    auto* prefixed = static_cast<XMLAttribute*>(r->GetAttributes()->objectAtIndex(0));
    auto* plain = static_cast<XMLAttribute*>(r->GetAttributes()->objectAtIndex(1));
    ObjectRef rest;
    EXPECT_TRUE(prefixed->MatchNamespace(U("xmlns"), &rest));
    EXPECT_EQ(Utf8(rest.Str()), "r");
    ObjectRef none;
    EXPECT_FALSE(plain->MatchNamespace(U("xmlns"), &none));
    EXPECT_EQ(none.Object(), nullptr);
    EXPECT_EQ(Utf8(prefixed->GetNamespace()), "xmlns");
    EXPECT_EQ(plain->GetNamespace(), nullptr);
    // A name set by the program matches in full without regard to letter case, yet MatchNamespace
    // refuses it even with the exact prefix.
    XMLAttribute set(U("W:P"), nullptr);
    EXPECT_TRUE(set.MatchFullName(U("w"), U("p")));
    EXPECT_FALSE(set.MatchNamespace(U("W"), &none));
}

// n says how many children of the same name the new one goes behind. Among a, b, a, c, an a with n
// 1 lands before the second a, at index 2; with n 2 or 9 it follows the last a, at index 3. atEnd
// decides for a name not yet there: d goes to index 4 or, without it, to 0.
TEST(XMLItem, OrderedInsert) {
    auto children = [](std::initializer_list<const char*> names) {
        Ref<XMLTag> tag = make<XMLTag>(U("r"), false, false);
        for (const char* n : names) tag->CreateSubTag(U(n), false);
        return tag;
    };
    struct Case {
        const char* name;
        uint32_t n;
        int32_t atEnd;
        int32_t index;
    } cases[] = {{"a", 0, 0, 0}, {"a", 1, 0, 2}, {"a", 2, 0, 3}, {"a", 9, 1, 3}, {"d", 0, 1, 4}, {"d", 0, 0, 0}};
    for (const Case& c : cases) {
        Ref<XMLTag> tag = children({"a", "b", "a", "c"});
        XMLTag* inserted = tag->CreateOrderedSubTag(U(c.name), c.n, c.atEnd);
        EXPECT_EQ(tag->GetSubTagIndex(inserted), c.index) << c.name << " " << c.n;
    }
    Ref<XMLTag> empty = children({});
    EXPECT_EQ(empty->GetSubTagIndex(empty->CreateOrderedSubTag(U("a"), 3, 1)), 0);
}

TEST(XMLItem, TextSetByTheProgram) {
    Ref<XMLDocument> document = Parse("<r>kept</r>");
    XMLTag* r = document->GetRootTag();
    // A null text leaves the parsed one in place. After a real one GetCText(false) reads empty,
    // and the new text shows in the written form.
    r->SetCText(Ref<String>(nullptr));
    EXPECT_EQ(Utf8(r->GetCText(false)), "kept");
    r->SetCText(U("set"));
    EXPECT_EQ(Utf8(r->GetCText(false)), "");
    EXPECT_EQ(xmltest::Write(r, -1), "<r>set</r>");
}

TEST(XMLItem, SettingAndDeletingAttributes) {
    Ref<XMLDocument> document = Parse("<r a='1' b='2'/>");
    XMLTag* r = document->GetRootTag();
    // An existing attribute keeps its place, a new one goes last, and a null value removes the
    // attribute or, as with d, adds nothing. AddAttribute with null does add one, holding two
    // quotation marks.
    r->SetAttribute(U("a"), U("x"));
    r->SetAttribute(U("c"), U("3"));
    r->SetAttribute(U("b"), nullptr);
    r->SetAttribute(U("d"), nullptr);
    EXPECT_EQ(xmltest::Write(r, -1), "<r a=\"x\" c=\"3\"/>");
    XMLAttribute* added = r->AddAttribute(U("e"), nullptr);
    EXPECT_EQ(Utf8(added->ValueOverride()), "\"\"");
    r->DeleteAttributeByName(U("a"));
    EXPECT_EQ(r->GetAttributeCount(), 2u);
}

TEST(XMLItem, CopiesHoldValuesInDoubleQuotes) {
    Ref<XMLDocument> document = Parse("<r a='it' b='say \"x\"'/>");
    Ref<XMLTag> copy = document->GetRootTag()->copy();
    auto* a = static_cast<XMLAttribute*>(copy->GetAttributes()->objectAtIndex(0));
    EXPECT_EQ(Utf8(a->ValueOverride()), "\"it\"");
    // The inner quotation marks are escaped on the way out, so the copy is still well-formed.
    EXPECT_EQ(xmltest::Write(copy.get(), -1), "<r a=\"it\" b=\"say &quot;x&quot;\"/>");

    auto* original = static_cast<XMLAttribute*>(document->GetRootTag()->GetAttributes()->objectAtIndex(0));
    original->SetValue_(U("later"), true, true);
    Ref<XMLAttribute> attributeCopy = original->copy();
    EXPECT_EQ(Utf8(attributeCopy->GetUnquotedValue(false)), "later");
    EXPECT_EQ(Utf8(attributeCopy->GetName_()), "a");
}

TEST(XMLItem, SubTagEditing) {
    Ref<XMLTag> r = make<XMLTag>(U("r"), false, false);
    XMLTag* a = r->GetOrCreateSubTag(U("a"), false);
    EXPECT_EQ(r->GetOrCreateSubTag(U("a"), false), a);
    XMLTag* b = r->GetOrCreateSubTagEx(U("b"), false, 0);
    EXPECT_EQ(r->GetSubTagIndex(b), 0);
    r->CreateSubTagWithAttribute(U("c"), U("k"), U("v"));
    EXPECT_EQ(xmltest::Write(r.get(), 0), "<r><b/><a/><c k=\"v\"/></r>");
    EXPECT_EQ(r->DeleteSubTagByName(U("a")), 1);
    EXPECT_EQ(r->DeleteSubTagByName(U("a")), -1);
    EXPECT_TRUE(r->DeleteSubTag(b));
    EXPECT_FALSE(r->DeleteSubTag(b));
    Ref<XMLTag> other = make<XMLTag>(U("o"), false, false);
    // With false another object takes index 1; with true other itself goes in, at index 2.
    r->AddTag(other, false);
    EXPECT_NE(r->GetSubTag(1), other.get());
    r->AddTag(other, true);
    EXPECT_EQ(r->GetSubTag(2), other.get());
    r->DeleteAllSubTags();
    EXPECT_EQ(r->GetSubTagCount(), 0u);
    EXPECT_TRUE(r->GetSubTags());
}

TEST(XMLItem, StringStreamReader) {
    XMLStringStreamReader reader(U("ab"));
    char16_t c = 0;
    EXPECT_TRUE(reader.ReadChar(&c));
    EXPECT_EQ(c, u'a');
    EXPECT_TRUE(reader.ReadChar(&c));
    EXPECT_EQ(c, u'b');
    EXPECT_FALSE(reader.ReadChar(&c));
    // A null string reads as an empty one, and writing is refused.
    XMLStringStreamReader none(nullptr);
    EXPECT_FALSE(none.ReadChar(&c));
    EXPECT_FALSE(none.WriteChar(u'x'));
}

}  // namespace
}  // namespace tsr
