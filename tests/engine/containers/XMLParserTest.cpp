/*
 * Pins down which texts the lenient parser takes, what tree it builds from them and what it says
 * when it refuses. Most tests send a text through Parse or XMLHelper::ParseXML, where null means
 * refused, then compare getters or the one-line form that Dump gives of header and root. Names and
 * attributes are read several units at a time, with a fall back to single units, so the later
 * tables slide names across block borders and expect the same trees. The last test calls the base
 * class's callbacks by themselves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/containers/XMLDocumentParser.h"
#include "engine/containers/XMLHelper.h"
#include "tests/engine/containers/XMLTestSupport.h"

namespace tsr {
namespace {

using xmltest::Parse;
using xmltest::U;
using xmltest::Utf8;

// name labels a failing row in the trace. parses says whether a document comes out, not whether
// the text is well-formed XML: several accepted rows are not.
struct AcceptCase {
    const char* name;
    const char* xml;
    bool parses;
};

// What is missing is often forgiven, what is misplaced is not. Input may stop inside a tag, repeat
// an attribute or close a with an end tag named b, as end tags are counted and not compared by
// name. An end tag with nothing open, a '<' inside a tag, a second slash, an unquoted value or a
// document type declaration fails the whole parse, and no partial tree comes back.
TEST(XMLParser, AcceptsLenientInputAndFailsOnlyOnBrokenMarkup) {
    const AcceptCase cases[] = {
        {"empty text", "", true},
        {"one character", "<", true},
        {"unclosed start tag", "<a>text", true},
        {"unfinished tag", "<a x='1", true},
        {"end tag name not checked", "<a></b>", true},
        {"text outside the root", "junk<a/>junk", true},
        {"repeated attribute", "<a x='1' x='2'/>", true},
        {"end tag first", "</a>", false},
        {"end tag after the root was closed", "<a></a></a>", false},
        {"'<' after '<'", "<a><<b/></a>", false},
        {"'>' after '<'", "<a><>b</a>", false},
        {"'<' in a tag name", "<a<b/>", false},
        {"'<' inside a tag", "<a <b/>", false},
        {"'<' inside an attribute name", "<a b<c='1'/>", false},
        {"two slashes", "<a//>", false},
        {"slash after end tag name", "<r></a/></r>", false},
        {"two slashes with a blank", "<a/ />", false},
        {"attribute in an end tag", "<a></a x='1'>", false},
        {"attribute after the slash", "<a/ x='1'>", false},
        {"unquoted value", "<a x=1/>", false},
        {"name, blank, slash", "<a x /><b/>", false},
        {"value-less attribute before another", "<a x y='1'/>", false},
        {"'?' inside an ordinary tag", "<a x='1' ?>", false},
        {"document type declaration", "<!DOCTYPE r><r/>", false},
        {"document type with internal subset", "<!DOCTYPE r [<!ENTITY e 'x'>]><r>&e;</r>", false},
        {"document type in lower case", "<!doctype r><r/>", false},
        {"document type with a word before the element", "<!DOCTYPE r word>\n<r/>", false},
        {"declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><r/>", true},
        {"'<!' that opens nothing", "<r><!x/></r>", true},
    };
    for (const AcceptCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Parse(c.xml) != nullptr, c.parses);
    }
}

// A text with no element still gives a document whose header and root are both present with empty
// names, so asking the root for its children works and gives 0.
TEST(XMLParser, EmptyTextGivesUnnamedHeaderAndRoot) {
    for (const char* xml : {"", "<", "x"}) {
        Ref<XMLDocument> document = Parse(xml);
        ASSERT_TRUE(document);
        EXPECT_EQ(Utf8(document->GetRootTag()->GetName_()), "");
        EXPECT_EQ(Utf8(document->GetHeaderTag()->GetName_()), "");
        EXPECT_EQ(document->GetRootTag()->GetSubTagCount(), 0u);
    }
}

TEST(XMLParser, ByteOrderMarkOnlyAtTheStart) {
    Ref<XMLDocument> document =
        XMLHelper::ParseXML(String::create(std::u16string(u"\uFEFF<r>\uFEFFx</r>")), false, false);
    ASSERT_TRUE(document);
    EXPECT_EQ(Utf8(document->GetRootTag()->GetName_()), "r");
    EXPECT_EQ(document->GetRootTag()->GetCText(false)->u16(), u"\uFEFFx");
    // The mark with its bytes swapped is dropped as well, but the units after it are read as they
    // stand: '<' is still found, so no swapping takes place.
    Ref<XMLDocument> swapped = XMLHelper::ParseXML(String::create(std::u16string(u"\uFFFE<r/>")), false, false);
    ASSERT_TRUE(swapped);
    EXPECT_EQ(Utf8(swapped->GetRootTag()->GetName_()), "r");
}

TEST(XMLParser, AttributeValuesKeepTheirQuotesAndMarkup) {
    Ref<XMLDocument> document = Parse("<e a='1' b=\"it's\" c='say \"x\"' d=\"<&>\" e = '2' />");
    ASSERT_TRUE(document);
    XMLTag* e = document->GetRootTag();
    ASSERT_EQ(e->GetAttributeCount(), 5u);
    // Stored values include their quotation marks, and the mark that opened a value is the one
    // that ends it, so the apostrophe in b and the double quotes in c survive. Markup characters
    // in a value are plain content. The blanks around the equals sign of e belong to neither name
    // nor value.
    const char* expected[] = {"'1'", "\"it's\"", "'say \"x\"'", "\"<&>\"", "'2'"};
    for (uint32_t i = 0; i < 5; ++i) {
        auto* a = static_cast<XMLAttribute*>(e->GetAttributes()->objectAtIndex(i));
        EXPECT_EQ(Utf8(a->GetValue_(false)), expected[i]);
    }
    auto* first = static_cast<XMLAttribute*>(e->GetAttributes()->objectAtIndex(0));
    // The length counts both quotation marks, so a value of one digit has three units.
    EXPECT_EQ(first->m_uiValueLength, 3u);
    EXPECT_EQ(Utf8(first->GetName_()), "a");
}

TEST(XMLParser, AttributeNameSkipsSlashAndGreaterThan) {
    // The '/' and '>' belong to the attribute name's run and do not end the tag.
    Ref<XMLDocument> document = Parse("<a b/>c='1'/>");
    ASSERT_TRUE(document);
    EXPECT_EQ(document->GetRootTag()->GetAttributeCount(), 1u);
    Ref<XMLDocument> unfinished = Parse("<a b/>");
    ASSERT_TRUE(unfinished);
    EXPECT_EQ(unfinished->GetRootTag()->GetAttributeCount(), 0u);
}

// preserve is the default passed to Parse for the whole text; an xml:space attribute in xml can
// switch the keeping of blanks on where it is false. text is what GetCText(false) must give, still
// encoded.
struct TextCase {
    const char* name;
    const char* xml;
    bool preserve;
    const char16_t* text;
};

// With preserve off, blanks at the front of a run are skipped and those at its end stay, so x
// between two pairs of blanks gives x and two blanks, while a run of nothing but blanks gives no
// text. Markup must end a run for it to be recorded, which is why text cut off by the end of the
// input is lost. En, em and no-break spaces count as text here, although the first two end a name
// inside a tag.
TEST(XMLParser, WhiteSpaceRulesOfTextRuns) {
    const TextCase cases[] = {
        {"leading blanks skipped, trailing kept", "<a>  x  </a>", false, u"x  "},
        {"default preserve keeps all", "<a>  x  </a>", true, u"  x  "},
        {"xml:space keeps all", "<a xml:space=\"preserve\">  x  </a>", false, u"  x  "},
        {"xml:space ignores letter case of the value", "<a xml:space='Preserve'>  x</a>", false, u"  x"},
        {"other xml:space value", "<a xml:space='default'>  x</a>", false, u"x"},
        {"blank-only text not reported", "<a>  </a>", false, u""},
        {"blank-only text preserved", "<a xml:space='preserve'>  </a>", false, u"  "},
        {"text at end of input not reported", "<a>text", false, u""},
        {"entities stay encoded", "<a>&lt;x&gt;</a>", false, u"&lt;x&gt;"},
        {"en and em spaces are text", "<a>\u2002\u2003x</a>", false, u"\u2002\u2003x"},
        {"an en space alone is text", "<a>\u2002</a>", false, u"\u2002"},
        {"no-break space is text", "<a>\u00A0x</a>", false, u"\u00A0x"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<XMLDocument> document = Parse(c.xml, c.preserve);
        ASSERT_TRUE(document);
        EXPECT_EQ(document->GetRootTag()->GetCText(false)->u16(), c.text);
    }
}

TEST(XMLParser, PreserveFlagHoldsUntilTheNextTextRun) {
    // The blanks between </b> and <c/> are reported and land on a (current there); the
    // flag then falls back, so the blanks inside c's sibling are dropped.
    Ref<XMLDocument> document = Parse("<a xml:space='preserve'><b/>  <c>  y</c></a>");
    ASSERT_TRUE(document);
    XMLTag* a = document->GetRootTag();
    // Were the flag still on for the next run, c would read as two blanks and y.
    EXPECT_EQ(a->GetCText(false)->u16(), u"  ");
    EXPECT_EQ(a->GetSubTag(1)->GetCText(false)->u16(), u"y");
}

// An element's text is decoded from the parse's own text, bounded by the element: a reference is
// read within it, one cut off at its end stays as written, CDATA stays literal, and the result is
// a copy of its own.
TEST(XMLParser, MutableTextIsDecodedWhereTheParseHoldsIt) {
    // The second and third elements split one reference between them. A decoder that read on past
    // an element's end might join the pieces; kept within bounds it leaves both as written.
    Ref<XMLDocument> document =
        Parse("<r><t>a &amp; b&#x41;&#66;&lt;</t><t>x&amp</t><t>;y</t><t><![CDATA[&amp;]]></t><t/><t>&amp;</t></r>");
    ASSERT_TRUE(document);
    XMLTag* root = document->GetRootTag();
    ASSERT_EQ(root->GetSubTagCount(), 6u);
    // The first entry mixes named references with a hexadecimal and a decimal one: hex 41 is 65,
    // the letter A, and decimal 66 is B. The CDATA entry keeps its reference as five literal
    // units, and the element without content gives an empty string, not null.
    const char16_t* const decoded[] = {u"a & bAB<", u"x&amp", u";y", u"&amp;", u"", u"&"};
    for (uint32_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(root->GetSubTag(i)->GetMutableCText(true)->u16(), decoded[i]);
    }
    EXPECT_EQ(root->GetSubTag(1)->GetMutableCText(false)->u16(), u"x&amp");
    // Appending to the returned string must change nothing else: the next call gives the decoded
    // text without the mark, and GetCText(false) still shows it encoded.
    Ref<MutableString> text = root->GetSubTag(0)->GetMutableCText(true);
    text->appendString(U("!").get());
    EXPECT_EQ(root->GetSubTag(0)->GetMutableCText(true)->u16(), u"a & bAB<");
    EXPECT_EQ(root->GetSubTag(0)->GetCText(false)->u16(), u"a &amp; b&#x41;&#66;&lt;");
}

TEST(XMLParser, CDataAndComments) {
    // A CDATA section ends at two closing brackets followed by '>' and nothing less. In the second
    // text the single brackets and the bare '>' are content; ending at the first of them would cut
    // the text down to a.
    Ref<XMLDocument> cdata = Parse("<a><![CDATA[x<y]]></a>");
    ASSERT_TRUE(cdata);
    EXPECT_EQ(cdata->GetRootTag()->GetCText(false)->u16(), u"x<y");
    Ref<XMLDocument> brackets = Parse("<a><![CDATA[a]b]c>d]]></a>");
    ASSERT_TRUE(brackets);
    EXPECT_EQ(brackets->GetRootTag()->GetCText(false)->u16(), u"a]b]c>d");

    Ref<XMLDocument> comment = Parse("<a><!--a-b-c > d--><b/></a>");
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->GetRootTag()->GetCText(false)->u16(), u"");
    ASSERT_EQ(comment->GetRootTag()->GetSubTagCount(), 1u);
    EXPECT_EQ(Utf8(comment->GetRootTag()->GetSubTag(0)->GetName_()), "b");

    // A comment with nothing in it closes on the dashes right after its opening ones. If that end
    // were missed, the parser would skip on over b and the count would be 0.
    Ref<XMLDocument> empty = Parse("<a><!----><b/></a>");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->GetRootTag()->GetSubTagCount(), 1u);
}

TEST(XMLParser, ProcessingInstructionsAreSkipped) {
    // An instruction is skipped up to its own end mark, so the element written inside it does not
    // become a child, and the header stays unnamed.
    Ref<XMLDocument> inside = Parse("<r><?pi data <x/> ?><c/></r>");
    ASSERT_TRUE(inside);
    EXPECT_EQ(Utf8(inside->GetHeaderTag()->GetName_()), "");
    EXPECT_EQ(inside->GetHeaderTag()->GetSubTagCount(), 0u);
    ASSERT_EQ(inside->GetRootTag()->GetSubTagCount(), 1u);
    EXPECT_EQ(Utf8(inside->GetRootTag()->GetSubTag(0)->GetName_()), "c");

    // The declaration gives the header its name and attributes. The second instruction must not
    // add to them: progid would raise the count from 1 to 2.
    Ref<XMLDocument> prolog = Parse("<?xml version='1.0'?><?mso-application progid=\"x\"?><r/>");
    ASSERT_TRUE(prolog);
    XMLTag* header = prolog->GetHeaderTag();
    EXPECT_EQ(Utf8(header->GetName_()), "xml");
    EXPECT_EQ(header->GetAttributeCount(), 1u);
    EXPECT_EQ(Utf8(prolog->GetRootTag()->GetName_()), "r");

    // A second declaration later on is no declaration.
    Ref<XMLDocument> late = Parse("<r><?xml version='2'?><c/></r>");
    ASSERT_TRUE(late);
    EXPECT_EQ(late->GetHeaderTag()->GetAttributeCount(), 0u);
    EXPECT_EQ(late->GetRootTag()->GetSubTagCount(), 1u);
}

TEST(XMLParser, DeclarationForms) {
    Ref<XMLDocument> spaced = Parse("<?xml version=\"1.0\" ?><r/>");
    ASSERT_TRUE(spaced);
    EXPECT_EQ(Utf8(spaced->GetHeaderTag()->GetName_()), "xml");
    EXPECT_EQ(spaced->GetHeaderTag()->GetAttributeCount(), 1u);
    Ref<XMLDocument> bare = Parse("<?xml?><r/>");
    ASSERT_TRUE(bare);
    EXPECT_EQ(Utf8(bare->GetHeaderTag()->GetName_()), "xml");
    EXPECT_EQ(Utf8(bare->GetRootTag()->GetName_()), "r");
}

TEST(XMLParser, WhiteSpaceBeforeTheTagName) {
    Ref<XMLDocument> document = Parse("< a>x</ a>");
    ASSERT_TRUE(document);
    EXPECT_EQ(Utf8(document->GetRootTag()->GetName_()), "a");
}

// Builds depth start tags followed by as many end tags, so the innermost element is depth levels
// down. With 2 the result is two elements named a, one inside the other; with 0 it is an empty
// string.
std::string nestedElements(uint32_t depth) {
    std::string xml;
    for (uint32_t i = 0; i < depth; ++i) xml += "<a>";
    for (uint32_t i = 0; i < depth; ++i) xml += "</a>";
    return xml;
}

TEST(XMLParser, NestingDepthIsCapped) {
    const auto nested = nestedElements;
    // The limit itself is allowed and one level more is refused, which pins down the exact
    // comparison.
    EXPECT_TRUE(Parse(nested(XMLDocumentParser::kMaxDepth).c_str()));
    EXPECT_FALSE(Parse(nested(XMLDocumentParser::kMaxDepth + 1).c_str()));
    // Self-closed siblings do not add depth.
    std::string wide = "<r>";
    // Ten thousand is well above the depth limit of 4,096, so if a self-closed element did not
    // give its level back this text would be refused.
    for (int i = 0; i < 10000; ++i) wide += "<c/>";
    wide += "</r>";
    Ref<XMLDocument> document = Parse(wide.c_str());
    ASSERT_TRUE(document);
    EXPECT_EQ(document->GetRootTag()->GetSubTagCount(), 10000u);
}

// A short text starts its region from a small chunk: one whose tree outgrows it (many small
// elements, attributes and runs in a few hundred units) takes further chunks and keeps every item.
TEST(XMLParser, ShortTextsWhoseTreesOutgrowTheirFirstChunk) {
    // Wraps count copies of item in one root r, whose children can then be counted to see that
    // none was lost when the tree went on into a further chunk.
    const auto repeated = [](const std::string& item, int count) {
        std::string text = "<r>";
        for (int i = 0; i < count; ++i) text += item;
        return text + "</r>";
    };
    struct Case {
        const char* what;
        std::string xml;
        uint32_t children;
    } cases[] = {
        {"empty elements", repeated("<a/>", 60), 60},
        {"attributes", repeated("<a b='1' c='2'/>", 40), 40},
        {"text runs", repeated("<a>x</a>", 90), 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Guards the premise that the texts are short. The longest is the row of text runs, 90
        // times 8 units plus 7 for the root, 727 in all; a new row of 1,024 units or more stops
        // here instead of passing without testing the small first chunk.
        ASSERT_LT(c.xml.size(), 1024u);
        Ref<XMLDocument> document = Parse(c.xml.c_str());
        ASSERT_TRUE(document);
        XMLTag* root = document->GetRootTag();
        ASSERT_EQ(root->GetSubTagCount(), c.children);
        // The last child is the likeliest to lie in an added chunk. Reading its name, attribute
        // and text shows that its content is intact, not just counted.
        XMLTag* last = root->GetSubTag(c.children - 1);
        EXPECT_EQ(std::u16string(last->NameView()), u"a");
        if (last->GetAttributeCount() > 0) {
            EXPECT_EQ(Utf8(last->GetUnquotedAttributeValue(String::literal(u"c").get()).get()), "2");
        }
        if (c.what == std::string("text runs")) {
            EXPECT_EQ(std::u16string(last->CTextView()), u"x");
        }
    }
}

// What a failed parse says about the text, and references to no XML character, which make a
// document that the markup alone would let through fail.
TEST(XMLParser, SaysWhyATextDoesNotParse) {
    const auto nested = nestedElements;
    // said is the exact message, compared as a whole. For a bad reference it quotes the reference
    // as written, so the rows also pin down where the parser sees it start and end.
    struct Case {
        const char* name;
        std::string xml;
        const char* said;  // empty: parses
    };
    // A character reference must name a character XML allows. Tab, line feed and carriage return
    // pass where 0, 1 and 27 do not, and D7FF, E000 and 10FFFF are accepted edges around the
    // surrogates and at the top. Surrogate halves are refused alone but taken as a pair: 55357 is
    // D83D and 56832 is DE00, together U+1F600. The eleven-digit number is more than 32 bits can
    // hold and has to be refused, not cut down.
    const Case cases[] = {
        {"too deep", nested(XMLDocumentParser::kMaxDepth + 1), "is not well-formed XML (nesting deeper than 4,096)"},
        {"document type", "<!DOCTYPE r [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><r>&e;</r>",
         "holds a document type declaration (DOCTYPE), which is never read"},
        {"broken markup", "<a><<b/></a>", "is not well-formed XML"},
        {"reference to 0", "<r>a&#0;b</r>", "is not well-formed XML (&#0; names no XML character)"},
        {"reference past U+10FFFF", "<r>&#x110000;</r>", "is not well-formed XML (&#x110000; names no XML character)"},
        {"eleven digits", "<r>&#99999999999;</r>", "is not well-formed XML (&#99999999999; names no XML character)"},
        {"in an attribute", "<r a='&#x1;'/>", "is not well-formed XML (&#x1; names no XML character)"},
        {"a control character", "<r>&#27;</r>", "is not well-formed XML (&#27; names no XML character)"},
        {"a lone low surrogate", "<r>&#xDC00;</r>", "is not well-formed XML (&#xDC00; names no XML character)"},
        {"a high surrogate then text", "<r>&#55357;x</r>", "is not well-formed XML (&#55357; names no XML character)"},
        {"after a comment", "<r><!-- &#0; -->&#xFFFE;</r>", "is not well-formed XML (&#xFFFE; names no XML character)"},
        {"across eight units", "<r>abcd&#0;</r>", "is not well-formed XML (&#0; names no XML character)"},
        {"across thirty-two units", "<r>" + std::string(28, 'a') + "&#0;</r>",
         "is not well-formed XML (&#0; names no XML character)"},
        {"after ampersands in blocks of thirty-two",
         "<r>" + std::string(60, 'a') + "&amp;" + std::string(40, 'b') + "&#1;</r>",
         "is not well-formed XML (&#1; names no XML character)"},
        {"after ampersands that start none", "<r>&amp;&lt;x&&#1;</r>",
         "is not well-formed XML (&#1; names no XML character)"},
        // Wherever the reference stands: the parse notes ampersands as it reads, and runs the
        // pass only when it met one.
        {"in a long attribute value", "<r a='" + std::string(20, 'x') + "&#1;' b='2'/>",
         "is not well-formed XML (&#1; names no XML character)"},
        {"in a tag name", "<r><a&#1;/></r>", "is not well-formed XML (&#1; names no XML character)"},
        {"starting a tag name", "<r><&#1;/></r>", "is not well-formed XML (&#1; names no XML character)"},
        {"in a long tag name", "<r><" + std::string(20, 'a') + "&#1;/></r>",
         "is not well-formed XML (&#1; names no XML character)"},
        {"starting an end tag's name", "<r><a></&#1;></r>", "is not well-formed XML (&#1; names no XML character)"},
        {"in an end tag's name", "<r><a></a&#1;></r>", "is not well-formed XML (&#1; names no XML character)"},
        {"starting an attribute name", "<r &#1;='1'/>", "is not well-formed XML (&#1; names no XML character)"},
        {"starting a second attribute name", "<r a='1' &#1;='1'/>",
         "is not well-formed XML (&#1; names no XML character)"},
        {"in an attribute name", "<r a&#1;='1'/>", "is not well-formed XML (&#1; names no XML character)"},
        {"in a long attribute name", "<r " + std::string(20, 'a') + "&#1;='1'/>",
         "is not well-formed XML (&#1; names no XML character)"},
        {"before the root", "&#1;<r/>", "is not well-formed XML (&#1; names no XML character)"},
        {"after the root", "<r/>&#1;", "is not well-formed XML (&#1; names no XML character)"},
        {"in what the parse skips as an instruction after '< '", "< ?pi &#1;?><r/>",
         "is not well-formed XML (&#1; names no XML character)"},
        {"in what the parse skips as a comment after '< '", "<r>< !-- &#1; --></r>",
         "is not well-formed XML (&#1; names no XML character)"},
        {"surrogate pair", "<r>&#55357;&#56832;</r>", ""},
        {"tab, line feed, carriage return", "<r>&#9;&#10;&#13;&#xD7FF;&#xE000;&#x10FFFF;</r>", ""},
        {"inside a comment", "<r><!-- &#0; --></r>", ""},
        {"inside CDATA", "<r><![CDATA[&#0;]]></r>", ""},
        {"inside a processing instruction", "<r><?pi &#0;?></r>", ""},
        {"not a number", "<r>&#xZZ;&#;</r>", ""},
    };
    // Some padded rows put the '&' on a block border: after three units of start tag and 28
    // letters it is unit 31, counted from 0, and the rest of the reference lies in the next block
    // of 32. References in comments, CDATA and instructions are plain content and pass, but a
    // construct with a blank after its '<' is checked although the parse skips it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string failure;
        Ref<XMLDocument> document = XMLHelper::ParseXML(U(c.xml.c_str()), false, false, &failure);
        // An empty said stands for success, so its first character decides whether null is
        // expected. The comparison after it then also demands that a successful parse leaves
        // failure empty.
        EXPECT_EQ(document == nullptr, *c.said != 0);
        EXPECT_EQ(failure, c.said);
        // The form without a reason refuses the same texts.
        EXPECT_EQ(Parse(c.xml.c_str()) == nullptr, *c.said != 0);
    }
}

TEST(XMLParser, BufferFormAdoptsOrCopies) {
    const std::u16string text = u"<r a='1'>t</r>";
    // The buffer comes from malloc because passing true hands it to the document, which frees it.
    // The test must neither free it nor use it once the document is gone.
    auto* adopted = static_cast<char16_t*>(std::malloc(text.size() * sizeof(char16_t)));
    std::copy(text.begin(), text.end(), adopted);
    Ref<XMLDocument> document = XMLHelper::ParseXML(adopted, static_cast<uint32_t>(text.size()), true, false);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->m_szXML, adopted);
    EXPECT_EQ(document->GetRootTag()->GetCText(false)->u16(), u"t");

    // With false the caller keeps its buffer and the document works on a copy. Overwriting the
    // source with x after the parse proves that names are no longer read from it: the root is
    // still r.
    std::u16string copied = text;
    Ref<XMLDocument> copy = XMLHelper::ParseXML(copied.data(), static_cast<uint32_t>(copied.size()), false, false);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->m_szXML, copied.data());
    copied.assign(copied.size(), u'x');
    EXPECT_EQ(Utf8(copy->GetRootTag()->GetName_()), "r");

    // Ownership goes over even when the parse fails. A lone end tag makes it fail, and the caller
    // gets null with no buffer left to free.
    auto* failing = static_cast<char16_t*>(std::malloc(4 * sizeof(char16_t)));
    std::copy_n(u"</a>", 4, failing);
    EXPECT_FALSE(XMLHelper::ParseXML(failing, 4, true, false));  // freed with the failed document
}

TEST(XMLParser, DecodesUTF8HeldInUnitsWhenAsked) {
    // "é" as two units holding its UTF-8 bytes.
    const std::u16string bytes = {u'<', u'r', u'>', 0xC3, 0xA9, u'<', u'/', u'r', u'>'};
    // The second argument asks for the decoding. C3 and A9 together are the UTF-8 form of U+00E9,
    // so two units of the input become one in the text.
    Ref<XMLDocument> document = XMLHelper::ParseXML(String::create(bytes), true, false);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->GetRootTag()->GetCText(false)->u16(), u"\u00E9");
    // C3 announces one more byte, but '<' follows, which cannot continue a UTF-8 sequence. The
    // whole parse is refused; the bad byte is neither skipped nor replaced.
    const std::u16string broken = {u'<', u'r', u'>', 0xC3, u'<', u'/', u'r', u'>'};
    EXPECT_FALSE(XMLHelper::ParseXML(String::create(broken), true, false));
}

// The tree as one line: name, [attributes as written], "text", then the sub-elements in braces.
std::string Dump(const XMLTag* tag) {
    // Values keep their quotation marks and the text is printed even when empty, so two trees that
    // differ in either give different lines. Sub-elements are dumped by the same function, which
    // nests their braces.
    std::string out = Utf8(tag->GetName_());
    for (uint32_t i = 0; i < tag->GetAttributeCount(); ++i) {
        auto* a = static_cast<XMLAttribute*>(tag->GetAttributes()->objectAtIndex(i));
        out += " [" + Utf8(a->GetName_()) + "=" + Utf8(a->GetValue_(false)) + "]";
    }
    out += " \"" + Utf8(tag->GetCText(false)) + "\"";
    if (tag->GetSubTagCount()) {
        out += " {";
        for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i) out += (i ? ", " : "") + Dump(tag->GetSubTag(i));
        out += "}";
    }
    return out;
}

// tree joins the two Dump results with a bar. A text without a declaration has an unnamed header,
// whose dump is a blank and two quotation marks, so such a line begins with them.
struct AttributeRunCase {
    const char* xml;
    const char* tree;  // header tag, then root; "fails" for a failed parse
};

// The rows break a run at a double blank, a tab, an en space, a missing blank, a slash, an
// unquoted value or the end of the text. Cut-off input keeps the attributes already finished: with
// x complete and y lacking its closing mark, the tree holds x alone.
TEST(XMLParser, AttributeRunsReadInOneGoMatchTheUnitByUnitReading) {
    // Runs of name="value" parted by single spaces are read in one go; each case ends such a
    // run on a unit after which the unit-by-unit reading must take over unchanged. The trees
    // are what that reading alone gave for these texts.
    const AttributeRunCase cases[] = {
        {"<a x='1' y=\"2\" z='3'>t</a>", " \"\" | a [x='1'] [y=\"2\"] [z='3'] \"t\""},
        {"<r><a x='1' y='2'/><b/></r>", " \"\" | r \"\" {a [x='1'] [y='2'] \"\", b \"\"}"},
        {"<r><a x='1'  y='2'/><b x='1'\ty='2'/></r>",
         " \"\" | r \"\" {a [x='1'] [y='2'] \"\", b [x='1'] [y='2'] \"\"}"},
        {"<a x='1' / >", " \"\" | a [x='1'] \"\""},
        {"<a x='1' //>", "fails"},
        {"<a x='1' y = '2' z='3'/>", " \"\" | a [x='1'] [y='2'] [z='3'] \"\""},
        {"<a x='1' y=2/>", "fails"},
        {"<a x='1' y=/>", "fails"},
        {"<a x='1' y='2", " \"\" | a [x='1'] \"\""},
        {"<a x='1' y=", " \"\" | a [x='1'] \"\""},
        {"<a x='1' y", " \"\" | a [x='1'] \"\""},
        {"<a x='1' ", " \"\" | a [x='1'] \"\""},
        {"<a x='1'", " \"\" | a [x='1'] \"\""},
        {"<a x='1' ?>", "fails"},
        {"<a x='1' <b/>", "fails"},
        {"<a x='1' ='2'/>", " \"\" | a [x='1'] \"\""},
        {"<a x='1' 'y'='2'/>", " \"\" | a [x='1'] ['y'='2'] \"\""},
        {"<a x='1' y/>z='2'>t</a>", " \"\" | a [x='1'] [y/='2'] \"t\""},
        {"<r><a x='1'>t</a><b x='1'/>u<c x='1' y='2'/></r>",
         " \"\" | r \"u\" {a [x='1'] \"t\", b [x='1'] \"\", c [x='1'] [y='2'] \"\"}"},
        {"<r><a x='1'/ ><b x='1'/x/></r>", "fails"},
        {"<r><a x='1'/", " \"\" | r \"\" {a [x='1'] \"\"}"},
        {"<r><a x='1'/></r>junk<b/>", " \"\" | b \"\" {a [x='1'] \"\"}"},
        {"<a x='1'>", " \"\" | a [x='1'] \"\""},
        {"<a x='1' y='2'z='3'/>", " \"\" | a [x='1'] [y='2'] [z='3'] \"\""},
        {"<a x='1'y='2'/>", " \"\" | a [x='1'] [y='2'] \"\""},
        {"<r><a x='1'/></r x='2' y='3'>", "fails"},
        {"<a x='1' xml:space='preserve'>  t</a>", " \"\" | a [x='1'] [xml:space='preserve'] \"  t\""},
        {"<?xml version='1.0' encoding='UTF-8'?><a/>", "xml [version='1.0'] [encoding='UTF-8'] \"\" | a \"\""},
        {"<?xml version='1.0' encoding='UTF-8' ?><a/>", "xml [version='1.0'] [encoding='UTF-8'] \"\" | a \"\""},
        {"<a x='1' \u2002y='2'/>", " \"\" | a [x='1'] [y='2'] \"\""},
    };
    // A further start tag after the root was closed renames the root and keeps its children, so r
    // holding a, followed by b, reads as b holding a. A value with no name before its '=' is
    // dropped while the rest of the tag stands.
    for (const AttributeRunCase& c : cases) {
        SCOPED_TRACE(c.xml);
        Ref<XMLDocument> document = Parse(c.xml);
        EXPECT_EQ(document ? Dump(document->GetHeaderTag()) + " | " + Dump(document->GetRootTag()) : "fails", c.tree);
    }
}

TEST(XMLParser, TagsReadWholeMatchTheUnitByUnitReading) {
    // Start and end tags whose name is followed by '>', '/>' or a single space and an
    // attribute are read in one go; each case leaves that road on a unit after which the
    // unit-by-unit reading must take over unchanged. The trees are what that reading alone
    // gave for these texts.
    const AttributeRunCase cases[] = {
        {"<r><a>t</a><b/><c x='1'/></r>", " \"\" | r \"\" {a \"t\", b \"\", c [x='1'] \"\"}"},
        {"<r><a >t</a ></r>", " \"\" | r \"\" {a \"t\"}"},
        {"<r><a/ ></r >", " \"\" | r \"\" {a \"\"}"},
        {"<r><a /><b ></r>", " \"\" | r \"\" {a \"\", b \"\"}"},
        {"<r><a\tx='1'/><b  x='1'/><c\nx='1'></c></r>",
         " \"\" | r \"\" {a [x='1'] \"\", b [x='1'] \"\", c [x='1'] \"\"}"},
        {"<r><a b></a><c =''/><d/x='1'/></r>", "fails"},
        {"<r><a<b/></r>", "fails"},
        {"<r></ r>", " \"\" | r \"\""},
        {"</r>", "fails"},
        {"<r></r></r>", "fails"},
        {"<r></a></r>", "fails"},
        {"<r></a", " \"\" | r \"\""},
        {"<r></a/>", "fails"},
        {"<r><a", " \"\" | r \"\""},
        {"<r><ab", " \"\" | r \"\""},
        {"<r><ab/", " \"\" | r \"\" {ab \"\"}"},
        {"<r><ab>", " \"\" | r \"\" {ab \"\"}"},
        {"<r>t<a/>u</r>", " \"\" | r \"u\" {a \"\"}"},
        {"<r>  <a/>  </r>", " \"\" | r \"\" {a \"\"}"},
        {"<r><!-- c --><a/><![CDATA[x]]><b/></r>", " \"\" | r \"x\" {a \"\", b \"\"}"},
        {"<r><?pi?><a/></r>", " \"\" | r \"\" {a \"\"}"},
        {"<r><a/><?xml version='1.0'?><b/></r>", " \"\" | r \"\" {a \"\", b \"\"}"},
        {"<r></!-- c --><a/></r>", "fails"},
        {"<r><!DOCTYPE x></r>", "fails"},
        {"<r>\u2002<a/></r>", " \"\" | r \"\u2002\" {a \"\"}"},
        {"<r><a\u2002x='1'/></r\u2002>", " \"\" | r \"\" {a [x='1'] \"\"}"},
        {"<r><\u00E9 x='1'/><\u00E9>t</\u00E9></r>", " \"\" | r \"\" {\u00E9 [x='1'] \"\", \u00E9 \"t\"}"},
        {"<r><a=/><b?/></r>", " \"\" | r \"\" {a= \"\", b? \"\"}"},
        {"<?xml version='1.0'?><r><a x='1'/></r>", "xml [version='1.0'] \"\" | r \"\" {a [x='1'] \"\"}"},
        // Names of sixteen units and more: their first units are read one by one, the rest
        // several at a time.
        {"<r><abcdefghijklmnop>t</abcdefghijklmnop></r>", " \"\" | r \"\" {abcdefghijklmnop \"t\"}"},
        {"<r><abcdefghijklmnopq\tx='1'/></r>", " \"\" | r \"\" {abcdefghijklmnopq [x='1'] \"\"}"},
        {"<r><abcdefghijklmnopqrst x='1'/></r>", " \"\" | r \"\" {abcdefghijklmnopqrst [x='1'] \"\"}"},
        {"<r><abcdefghijklmnopqrstuvw\u2002x='1'/></r>", " \"\" | r \"\" {abcdefghijklmnopqrstuvw [x='1'] \"\"}"},
        {"<r><abcdefghijklmnopqrstuv></abcdefghijklmnopqrstuv ></r>", " \"\" | r \"\" {abcdefghijklmnopqrstuv \"\"}"},
        {"<r><a abcdefghijklmnopqrstuvwxyz='1' b='2'/><b abcdefghijklmnopqrstuvwxyz ='1'/></r>",
         " \"\" | r \"\" {a [abcdefghijklmnopqrstuvwxyz='1'] [b='2'] \"\", b [abcdefghijklmnopqrstuvwxyz='1'] \"\"}"},
        {"<r><abcdefghijklmnopqrstuvwxyz", " \"\" | r \"\""},
    };
    // An element keeps its latest recorded text run: t before a and u after it leave r with u,
    // while blank-only runs leave it empty. The en space shows both its roles: as content it is
    // r's text, after a name it ends the name.
    for (const AttributeRunCase& c : cases) {
        SCOPED_TRACE(c.xml);
        Ref<XMLDocument> document = Parse(c.xml);
        EXPECT_EQ(document ? Dump(document->GetHeaderTag()) + " | " + Dump(document->GetRootTag()) : "fails", c.tree);
    }
}

// Names are scanned several units at a time. The tables below put what ends a name, and units
// that must not, at every position across two blocks of eight and at the text's last units: a
// unit the scan misses as an end runs the name into what follows it.

// Units a name may hold beside letters, each put last in a name: ASCII that names hold, units
// whose low byte is one that ends names or the block scan ('\t', ' ', '/', '<', '=', '>', '&'),
// the en and em spaces' neighbours, a character past U+FFFF as its two units, and units the
// scan stops at early though they end no name ('#', ',', '-', '.', U+2000, U+2001, U+2010,
// U+2013, and from U+8000 on). The empty one leaves the name of letters alone.
const std::u16string kUnitsInNames[] = {u"",       u"a",      u":",      u"1",      u"\u0109", u"\u0120",
                                        u"\u012F", u"\u013C", u"\u013D", u"\u013E", u"\u2000", u"\u2001",
                                        u"\u2004", u"\u00A0", u"\u3000", u"#",      u"\u0126", u"\U0001F600",
                                        u"-",      u".",      u",",      u"\u2010", u"\u2013", u"\u8A9E"};
// Everything a name's end is read as a space for.
const std::u16string kSpacesEndingNames[] = {u" ", u"\t", u"\n", u"\v", u"\f", u"\r", u"\u2002", u"\u2003"};

std::string Utf8Units(const std::u16string& units) { return Utf8(String::create(units).get()); }

// Takes UTF-16 units as they are, since the names under test need exact units at exact places. The
// result is null when the text is refused.
Ref<XMLDocument> ParseUnitText(const std::u16string& text) {
    return XMLHelper::ParseXML(String::create(text), false, false);
}

// Each case's text, made from a name, and the tree it must give (Dump's form of the root).
struct NameEndCase {
    const char* what;
    // Plain function pointers, so a case can give lambdas that capture nothing. text builds the
    // input in UTF-16 units from the name and the space; tree gets the same name in UTF-8, as Dump
    // writes it, and returns the expected line.
    std::u16string (*text)(const std::u16string& name, const std::u16string& space);
    std::string (*tree)(const std::string& name);
    bool spaced;  // once for every space in kSpacesEndingNames
};

// Runs the cases for names of 1 to 22 units ending in each of kUnitsInNames; the failures, at most
// a dozen of them, are given with their texts.
void ExpectNameEndCases(const std::vector<NameEndCase>& cases) {
    // Mismatches are gathered and checked once at the end. A spaced case alone runs 24 endings
    // times 21 fillers times 8 spaces, 4,032 texts, and an EXPECT for each could bury the first
    // useful message.
    std::vector<std::string> failures;
    size_t failed = 0;
    for (const NameEndCase& c : cases) {
        for (const std::u16string& last : kUnitsInNames) {
            for (size_t filler = 0; filler <= 20; ++filler) {
                // The leading n keeps the name from being empty or starting with the unit under
                // test. The fillers move the last unit along one place per turn, through 21
                // places, more than two blocks of eight, so a scan error tied to one position
                // comes up.
                const std::u16string name = u"n" + std::u16string(filler, u'a') + last;
                for (const std::u16string& space : kSpacesEndingNames) {
                    const std::u16string text = c.text(name, space);
                    Ref<XMLDocument> document = ParseUnitText(text);
                    const std::string got = document ? Dump(document->GetRootTag()) : "fails";
                    const std::string want = c.tree(Utf8Units(name));
                    // The order of the conditions matters: failed goes up for a mismatch and not
                    // otherwise, and it goes on counting after the twelfth, when texts are no
                    // longer stored.
                    if (got != want && ++failed <= 12)
                        failures.push_back(std::string(c.what) + ": " + Utf8Units(text) + " gave " + got);
                    // A case that ignores the space would give the same text eight times.
                    if (!c.spaced) break;
                }
            }
        }
    }
    EXPECT_EQ(failed, 0u) << ::testing::PrintToString(failures);
}

TEST(XMLParser, NamesEndOnTheSameUnitsWhereverTheyFallInTheText) {
    // The name stands before the unit under test, and what follows shows in the tree. If the scan
    // ran past the end, that part would join the name; if it stopped early, the name would come
    // out short. In the row with '?' and '=' the name is used twice, so both units are met in
    // mid-name at shifting places.
    ExpectNameEndCases({
        {"tag name, a space, an attribute",
         [](const std::u16string& n, const std::u16string& sp) { return u"<r><" + n + sp + u"x='1'/></r>"; },
         [](const std::string& n) { return "r \"\" {" + n + " [x='1'] \"\"}"; }, true},
        {"empty element", [](const std::u16string& n, const std::u16string&) { return u"<r><" + n + u"/></r>"; },
         [](const std::string& n) { return "r \"\" {" + n + " \"\"}"; }, false},
        {"start and end tag",
         [](const std::u16string& n, const std::u16string&) { return u"<r><" + n + u">t</" + n + u"></r>"; },
         [](const std::string& n) { return "r \"\" {" + n + " \"t\"}"; }, false},
        {"end tag name, a space",
         [](const std::u16string& n, const std::u16string& sp) { return u"<r><" + n + u"></" + n + sp + u"></r>"; },
         [](const std::string& n) { return "r \"\" {" + n + " \"\"}"; }, true},
        {"'?' and '=' inside a tag name",
         [](const std::u16string& n, const std::u16string&) { return u"<r><" + n + u"?=" + n + u"/></r>"; },
         [](const std::string& n) { return "r \"\" {" + n + "?=" + n + " \"\"}"; }, false},
        {"attribute name, '='", [](const std::u16string& n, const std::u16string&) { return u"<r " + n + u"='1'/>"; },
         [](const std::string& n) { return "r [" + n + "='1'] \"\""; }, false},
        {"attribute name, a space, '='",
         [](const std::u16string& n, const std::u16string& sp) { return u"<r " + n + sp + u"='1'/>"; },
         [](const std::string& n) { return "r [" + n + "='1'] \"\""; }, true},
        {"second attribute name",
         [](const std::u16string& n, const std::u16string&) { return u"<r a='1' " + n + u"?='2'>t</r>"; },
         [](const std::string& n) { return "r [a='1'] [" + n + "?='2'] \"t\""; }, false},
        // The unit-by-unit reading skips a '/' after an attribute's name.
        {"attribute name, '/'", [](const std::u16string& n, const std::u16string&) { return u"<r " + n + u"/='1'/>"; },
         [](const std::string& n) { return "r [" + n + "='1'] \"\""; }, false},
    });
}

// What survives depends on how far the text got. A tag name with no unit after it is dropped,
// while a blank, slash or '>' behind it is enough to add the element. An attribute is added once
// its value is closed: a bare name, a name with '=' and an opened value add none, yet the a read
// before them stays. A cut-off end tag changes nothing here, as the element a is closed already.
TEST(XMLParser, NamesCutByTheTextsEndAreReadAsTheUnitByUnitReadingDid) {
    // Where fewer than eight units are left after a name, as a truncated part leaves them.
    ExpectNameEndCases({
        {"text ends in a tag name", [](const std::u16string& n, const std::u16string&) { return u"<r><" + n; },
         [](const std::string&) { return std::string("r \"\""); }, false},
        {"text ends after a tag name's space",
         [](const std::u16string& n, const std::u16string& sp) { return u"<r><" + n + sp; },
         [](const std::string& n) { return "r \"\" {" + n + " \"\"}"; }, true},
        {"text ends after a tag name's '/'",
         [](const std::u16string& n, const std::u16string&) { return u"<r><" + n + u"/"; },
         [](const std::string& n) { return "r \"\" {" + n + " \"\"}"; }, false},
        {"text ends after a tag name's '>'",
         [](const std::u16string& n, const std::u16string&) { return u"<r><" + n + u">"; },
         [](const std::string& n) { return "r \"\" {" + n + " \"\"}"; }, false},
        {"text ends in an end tag's name",
         [](const std::u16string& n, const std::u16string&) { return u"<r><a/></" + n; },
         [](const std::string&) { return std::string("r \"\" {a \"\"}"); }, false},
        {"text ends in an attribute name",
         [](const std::u16string& n, const std::u16string&) { return u"<r a='1' " + n; },
         [](const std::string&) { return std::string("r [a='1'] \"\""); }, false},
        {"text ends after an attribute name's '='",
         [](const std::u16string& n, const std::u16string&) { return u"<r " + n + u"="; },
         [](const std::string&) { return std::string("r \"\""); }, false},
        {"text ends in a value", [](const std::u16string& n, const std::u16string&) { return u"<r " + n + u"='" + n; },
         [](const std::string&) { return std::string("r \"\""); }, false},
    });
}

TEST(XMLParser, AReferenceToNoCharacterIsRefusedWhereverItStands) {
    // The parse notes an '&' wherever its scans pass one; a missed one would let the reference
    // through, as the pass that finds it runs only then.
    const std::function<std::string(const std::string&)> places[] = {
        [](const std::string& a) { return "<r><" + a + "&#1;/></r>"; },
        [](const std::string& a) { return "<r><" + a + "&#1; x='1'/></r>"; },
        [](const std::string& a) { return "<r><" + a + "&#1;"; },
        [](const std::string& a) { return "<r><a></a" + a + "&#1;></r>"; },
        [](const std::string& a) { return "<r " + a + "&#1;='1'/>"; },
        [](const std::string& a) { return "<r a='1' b" + a + "&#1;='1'/>"; },
        [](const std::string& a) { return "<r a='" + a + "&#1;'/>"; },
        [](const std::string& a) { return "<r a='1' b='" + a + "&#1;" + a + "'>t</r>"; },
        [](const std::string& a) { return "<r>" + a + "&#1;</r>"; },
        [](const std::string& a) { return "<r><![CDATA[x]]>" + a + "&#1;</r>"; },
    };
    for (const auto& place : places) {
        // Up to 20 letters go before the reference, which moves its '&' through every offset of a
        // block of eight and of sixteen. Ten places times 21 lengths give 210 texts.
        for (size_t before = 0; before <= 20; ++before) {
            const std::string xml = place(std::string(before, 'a'));
            SCOPED_TRACE(xml);
            std::string failure;
            EXPECT_FALSE(XMLHelper::ParseXML(U(xml.c_str()), false, false, &failure));
            // The message must be the same everywhere, even for the text that breaks off inside a
            // tag name, which would parse without the reference. A refusal for another reason
            // would not pass.
            EXPECT_EQ(failure, "is not well-formed XML (&#1; names no XML character)");
        }
    }
}

// Overrides nothing, so calls on it reach the callbacks of XMLParser itself.
class RecordingParser : public XMLParser {};

TEST(XMLParser, BaseCallbacksClearTheirArguments) {
    RecordingParser parser;
    // The variables start out non-zero so that a cleared one can be told from one left alone. a
    // and b are filled again before the second call, because the first has reset them.
    uint32_t a = 5, b = 6, c = 7, d = 8;
    EXPECT_TRUE(parser.RegisterTag(&a, &b, true, true));
    EXPECT_EQ(a + b, 0u);
    a = 1, b = 2;
    // The base class makes no attribute: the result is null and the three numbers behind the
    // pointers are 0, so a caller reads nothing stale.
    EXPECT_EQ(parser.RegisterAttribute(&a, &b, &c, nullptr, false), nullptr);
    EXPECT_EQ(a + b + c, 0u);
    EXPECT_EQ(d, 8u);
    // Both flags start as true and must come back false.
    bool end = true, header = true;
    parser.RegisterEndOfTag(&end, &header);
    EXPECT_FALSE(end || header);
}

}  // namespace
}  // namespace tsr
