#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/containers/XMLNodePool.h"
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
    // Where parses cut regions, an element held keeps the whole parsed tree, the watched items
    // with it: they go with the last of what was held.
    held = nullptr;
    heldAttribute = nullptr;
    EXPECT_FALSE(watched.lock());
    EXPECT_FALSE(watchedAttribute.lock());
}

// Parses cut from regions for the length of a test, as they do outside the memory-checked tree.
class ParseRegionsOn {
public:
    ParseRegionsOn() : m_bBefore(XMLNodePool::SetParseRegionsForTesting(true)) {}
    ~ParseRegionsOn() { XMLNodePool::SetParseRegionsForTesting(m_bBefore); }
    ParseRegionsOn(const ParseRegionsOn&) = delete;
    ParseRegionsOn& operator=(const ParseRegionsOn&) = delete;

private:
    bool m_bBefore;
};

std::string repeatedText(const std::string& item, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += item;
    return text;
}

// A tree released as the parse built it is taken back in one step, without its nodes' destructors;
// one that was held, moved, added to or set on since must be released node by node. Each case
// does something to a parsed tree, then the document goes and the case's check reads what it
// kept; when the check (and what it holds) is gone too, the parsed text must be gone, which it is
// only once the region is. A region given back too early fails the check under the address
// checker, one never given back keeps the text (and leaks what the case added).
TEST(XMLDocument, ATreeReleasedWholeSparesOnlyWhatWasHeldOrChanged) {
    ParseRegionsOn regions;
    using Check = std::function<void()>;
    const std::string sheet =
        "<w:sheet xmlns:w='urn:s'><d>" +
        repeatedText("<row r='1'><c r='A1' t='s'><v>7</v></c><c r='B1'><v>2.5</v></c></row>", 3000) +
        "</d><e/></w:sheet>";
    // The innermost element at the deepest a parse allows.
    const std::string deep = repeatedText("<a>", 4095) + "<b k='&lt;'>in</b>" + repeatedText("</a>", 4095);
    const std::string wide = "<r>" + repeatedText("<c v='1'/>", 100000) + "<last x='&#x41;'>end</last></r>";
    const std::string longValue =
        "<r><e v='" + std::string(1 << 20, 'x') + "&amp;'>" + std::string(1 << 20, 'y') + "</e></r>";
    const auto innermost = [](XMLTag* tag) {
        while (tag->GetSubTagCount()) tag = tag->GetSubTag(tag->GetSubTagCount() - 1);
        return tag;
    };
    struct Case {
        const char* what;
        std::string xml;
        std::function<Check(XMLDocument*)> change;
    } cases[] = {
        {"nothing held", sheet, [](XMLDocument*) { return Check(); }},
        {"an element deep inside held", sheet,
         [](XMLDocument* d) {
             Ref<XMLTag> cell = d->GetRootTag()->GetSubTag(0)->GetSubTag(2999)->GetSubTag(1);
             return Check([cell] {
                 EXPECT_EQ(Utf8(cell->GetUnquotedAttributeValue(U("r"))), "B1");
                 EXPECT_EQ(Utf8(cell->GetSubTag(0)->GetCText(true)), "2.5");
             });
         }},
        {"an attribute held", sheet,
         [](XMLDocument* d) {
             Ref<XMLAttribute> type =
                 d->GetRootTag()->GetSubTag(0)->GetSubTag(5)->GetSubTag(0)->FindAttribute(U("t"), nullptr);
             return Check([type] { EXPECT_EQ(Utf8(type->GetUnquotedValue(false)), "s"); });
         }},
        {"an element taken out of its parent and held", sheet,
         [](XMLDocument* d) {
             XMLTag* data = d->GetRootTag()->GetSubTag(0);
             Ref<XMLTag> row = data->GetSubTag(10);
             EXPECT_TRUE(data->DeleteSubTag(row));
             return Check([row] {
                 ASSERT_EQ(row->GetSubTagCount(), 2u);
                 EXPECT_EQ(Utf8(row->GetSubTag(0)->GetSubTag(0)->GetCText(false)), "7");
             });
         }},
        {"an outermost element taken off the root and held", sheet,
         [](XMLDocument* d) {
             Ref<XMLTag> data = d->GetRootTag()->GetSubTag(0);
             d->GetRootTag()->m_pSubTags.removeObjectAtIndex(0);
             return Check([data] { EXPECT_EQ(data->GetSubTagCount(), 3000u); });
         }},
        {"rows handed whole to a tag the program made", sheet,
         [](XMLDocument* d) {
             Ref<XMLTag> holder = make<XMLTag>(U("h"), false, false);
             d->GetRootTag()->GetSubTag(0)->m_pSubTags.TakeAll(
                 [&holder](XMLTag* row) { holder->m_pSubTags.insertObject(Ref<XMLTag>::adopt(row), 0); });
             return Check([holder] {
                 ASSERT_EQ(holder->GetSubTagCount(), 3000u);
                 EXPECT_EQ(Utf8(holder->GetSubTag(0)->GetUnquotedAttributeValue(U("r"))), "1");
             });
         }},
        {"an element the program made, added to a parsed leaf", sheet,
         [](XMLDocument* d) {
             d->GetRootTag()->GetSubTag(0)->GetSubTag(1)->GetSubTag(0)->GetSubTag(0)->CreateSubTag(U("made"), false);
             return Check();
         }},
        {"an attribute the program made, added to a parsed element", sheet,
         [](XMLDocument* d) {
             d->GetRootTag()->GetSubTag(0)->GetSubTag(1)->AddAttribute(U("ht"), U("12"));
             return Check();
         }},
        {"a parsed element named again", sheet,
         [](XMLDocument* d) {
             d->GetRootTag()->GetSubTag(0)->GetSubTag(1)->SetName(U("named"));
             return Check();
         }},
        {"an element watched", sheet,
         [](XMLDocument* d) {
             auto watched = std::make_shared<WeakRef<XMLTag>>(d->GetRootTag()->GetSubTag(0)->GetSubTag(4));
             // Holds nothing: the text is gone by now.
             return Check([watched] { EXPECT_FALSE(watched->lock()); });
         }},
        {"the root replaced, the declaration kept", "<?xml version='1.0' encoding='UTF-8'?>" + sheet,
         [](XMLDocument* d) {
             d->ReplaceRootTag(make<XMLTag>(U("other"), false, false));
             EXPECT_EQ(Utf8(d->GetHeaderTag()->GetUnquotedAttributeValue(U("version"))), "1.0");
             return Check();
         }},
        {"names with a namespace, references and CDATA, innermost held",
         "<w:r xmlns:w='urn:w'><w:p w:a='x&amp;y&#65;'>t&lt;1<w:t><![CDATA[<raw>&amp;]]></w:t></w:p></w:r>",
         [innermost](XMLDocument* d) {
             Ref<XMLTag> p = d->GetRootTag()->GetSubTag(0);
             Ref<XMLTag> t = innermost(p);
             return Check([p, t] {
                 EXPECT_TRUE(p->MatchFullName(U("w"), U("p")));
                 EXPECT_EQ(Utf8(p->GetUnquotedAttributeValueEx(U("w"), U("a"))), "x&yA");
                 EXPECT_EQ(Utf8(p->GetCText(true)), "t<1");
                 EXPECT_EQ(Utf8(t->GetCText(true)), "<raw>&amp;");
             });
         }},
        {"nested as deep as a parse allows, innermost held", deep,
         [innermost](XMLDocument* d) {
             Ref<XMLTag> b = innermost(d->GetRootTag());
             return Check([b] {
                 EXPECT_EQ(Utf8(b->GetName_()), "b");
                 EXPECT_EQ(Utf8(b->GetUnquotedAttributeValue(U("k"))), "<");
             });
         }},
        {"nested as deep as a parse allows, nothing held", deep, [](XMLDocument*) { return Check(); }},
        {"a hundred thousand siblings, the last held", wide,
         [](XMLDocument* d) {
             Ref<XMLTag> last = d->GetRootTag()->GetSubTag(100000);
             return Check([last] {
                 EXPECT_EQ(Utf8(last->GetUnquotedAttributeValue(U("x"))), "A");
                 EXPECT_EQ(Utf8(last->GetCText(false)), "end");
             });
         }},
        {"a value and a text of a megabyte each, the attribute held", longValue,
         [](XMLDocument* d) {
             Ref<XMLAttribute> value = d->GetRootTag()->GetSubTag(0)->FindAttribute(U("v"), nullptr);
             Ref<XMLTag> element = d->GetRootTag()->GetSubTag(0);
             return Check([value, element] {
                 EXPECT_EQ(Utf8(value->GetUnquotedValue(true)), std::string(1 << 20, 'x') + "&");
                 EXPECT_EQ(element->CTextView().size(), size_t{1} << 20);
             });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WeakRef<XMLTextBuffer> text;
        Check check;
        {
            Ref<XMLDocument> document = Parse(c.xml.c_str());
            ASSERT_TRUE(document);
            text = document->m_pXMLBuffer.get();
            check = c.change(document.get());
        }
        if (check) check();
        check = nullptr;
        EXPECT_FALSE(text.lock());
    }
}

// Elements moved between two parsed documents, and tags the program made around parsed ones:
// each document's text must stay while anything still reads it and go once both documents are
// gone, whichever goes first. A region that held another which held it back would keep both
// texts (and leak); one given back while read fails under the address checker.
TEST(XMLDocument, ElementsMovedBetweenDocumentsKeepTheirRegionAndNoMore) {
    ParseRegionsOn regions;
    struct Case {
        const char* what;
        std::function<void(XMLDocument* a, XMLDocument* b)> move;
        bool aGoesFirst;
        // The tree of the document that goes last, read after the other one went.
        std::string survivor;
    } cases[] = {
        {"an element of one added to the other, its own document gone first",
         [](XMLDocument* a, XMLDocument* b) {
             b->GetRootTag()->GetSubTag(0)->AddTag(a->GetRootTag()->GetSubTag(0), true);
         },
         true, "<b><p><x k='1'><y/></x></p><q v='2'/></b>"},
        {"an element taken out of one and added to the other, the other gone first",
         [](XMLDocument* a, XMLDocument* b) {
             Ref<XMLTag> x = a->GetRootTag()->GetSubTag(0);
             a->GetRootTag()->DeleteSubTag(x);
             b->GetRootTag()->AddTag(x, true);
         },
         false, "<a><z/></a>"},
        // The second move takes a copy (a copy writes its values in double quotes).
        {"each given an element of the other",
         [](XMLDocument* a, XMLDocument* b) {
             b->GetRootTag()->GetSubTag(0)->AddTag(a->GetRootTag()->GetSubTag(0), true);
             a->GetRootTag()->GetSubTag(1)->AddTag(b->GetRootTag()->GetSubTag(1), true);
         },
         false, "<a><x k='1'><y/></x><z><q v=\"2\"/></z></a>"},
        {"a tag the program made, holding an element of one, added to the other",
         [](XMLDocument* a, XMLDocument* b) {
             Ref<XMLTag> made = make<XMLTag>(U("h"), false, false);
             made->AddTag(a->GetRootTag()->GetSubTag(0), true);
             b->GetRootTag()->GetSubTag(0)->AddTag(made, true);
             made->AddAttribute(U("n"), U("3"));  // set after it joined
         },
         true, "<b><p><h n=\"3\"><x k='1'><y/></x></h></p><q v='2'/></b>"},
        {"parsed elements wrapped in a tag the program made, put back in their own tree",
         [](XMLDocument* a, XMLDocument*) {
             XMLTag* root = a->GetRootTag();
             Ref<XMLTag> wrapper = make<XMLTag>(U("w"), false, false);
             Ref<XMLTag> x = root->GetSubTag(0);
             root->DeleteSubTag(x);
             wrapper->AddTag(x, true);
             wrapper->AddTag(x->copy(), true);
             root->GetSubTag(0)->AddTag(wrapper, true);
             x->SetAttribute(U("k"), U("9"));  // the moved element itself, not a copy, is in the tree
         },
         false, "<a><z><w><x k=\"9\"><y/></x><x k=\"1\"><y/></x></w></z></a>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<XMLDocument> a = Parse("<a><x k='1'><y/></x><z/></a>");
        Ref<XMLDocument> b = Parse("<b><p/><q v='2'/></b>");
        ASSERT_TRUE(a && b);
        WeakRef<XMLTextBuffer> aText = a->m_pXMLBuffer.get();
        WeakRef<XMLTextBuffer> bText = b->m_pXMLBuffer.get();
        c.move(a.get(), b.get());
        (c.aGoesFirst ? a : b) = nullptr;
        XMLTag* last = (c.aGoesFirst ? b : a)->GetRootTag();
        EXPECT_EQ(xmltest::Write(last, -1), c.survivor);
        a = nullptr;
        b = nullptr;
        EXPECT_FALSE(aText.lock());
        EXPECT_FALSE(bText.lock());
    }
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
