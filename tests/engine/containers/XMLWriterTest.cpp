/*
 * Writes XML trees to memory and compares the bytes with fixed expectations, for trees parsed from
 * text and for trees built by calls. The two kinds are escaped differently: parsed text keeps
 * references that are already valid, while text set by the program is taken as plain characters.
 * Further tests cover the declaration, a stream that refuses data, and a final pass in which
 * xmllint judges the output independently.
 */
#include <gtest/gtest.h>

#include "engine/foundation/BaseBinaryOutputStream.h"
#include "tests/engine/containers/XMLTestSupport.h"

namespace tsr {
namespace {

using xmltest::Parse;
using xmltest::U;
using xmltest::Utf8;
using xmltest::Write;

struct ModeCase {
    const char* name;
    int32_t mode;
    const char* expected;
};

TEST(XMLWriter, EmptyElementsByMode) {
    // The closing tag in the source is not remembered: only mode 1 writes the pair, while -1 and 0
    // shorten it.
    Ref<XMLDocument> parsed = Parse("<b></b>");
    const ModeCase parsedCases[] = {{"-1", -1, "<b/>"}, {"0", 0, "<b/>"}, {"1", 1, "<b></b>"}};
    for (const ModeCase& c : parsedCases) EXPECT_EQ(Write(parsed->GetRootTag(), c.mode), c.expected) << c.name;

    // The second constructor argument asks for a separate closing tag. Mode -1 respects that wish,
    // while 0 and 1 override it.
    Ref<XMLTag> expand = make<XMLTag>(U("e"), true, false);
    const ModeCase expandCases[] = {{"-1", -1, "<e></e>"}, {"0", 0, "<e/>"}, {"1", 1, "<e></e>"}};
    for (const ModeCase& c : expandCases) EXPECT_EQ(Write(expand.get(), c.mode), c.expected) << c.name;
    // With an attribute present the short form is written in all three modes, even in mode 1 and
    // for a tag made to expand.
    expand->AddAttribute(U("a"), U("1"));
    for (int32_t mode : {-1, 0, 1}) EXPECT_EQ(Write(expand.get(), mode), "<e a=\"1\"/>");

    Ref<XMLTag> emptyText = make<XMLTag>(U("t"), false, false);
    // An empty text counts as no content, so mode 0 still shortens the element.
    emptyText->SetCText(U(""));
    EXPECT_EQ(Write(emptyText.get(), 0), "<t/>");
    EXPECT_EQ(Write(emptyText.get(), 1), "<t></t>");
}

// The input is UTF-16 so that a row can hold a lone surrogate, which valid UTF-8 cannot express;
// the expected text is the UTF-8 bytes written.
struct WrittenTextCase {
    const char* name;
    const char16_t* text;
    const char* expected;
};

// Each text parsed, its root written back.
template <size_t N>
void ExpectParsedRootWritesAs(const WrittenTextCase (&cases)[N]) {
    for (const WrittenTextCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<XMLDocument> document = XMLHelper::ParseXML(String::create(std::u16string(c.text)), false, false);
        // A failed ASSERT leaves only this helper: the remaining rows are skipped, but the calling
        // test carries on after the call.
        ASSERT_TRUE(document);
        EXPECT_EQ(Write(document->GetRootTag(), -1), c.expected);
    }
}

TEST(XMLWriter, TextSetByTheProgramIsEscaped) {
    // Text set through SetCText is not read as markup, so &amp; gains a second level of escaping.
    // The row with dropped characters is split into several literals because a hex escape takes
    // every hex digit that follows: the d after \xD800 and the e after \xDC00 would otherwise join
    // the escape.
    const WrittenTextCase cases[] = {
        {"markup characters", u"a<b&c", "<t>a&lt;b&amp;c</t>"},
        {"quotes and greater-than", u"\"it's\" >", "<t>&quot;it's&quot; &gt;</t>"},
        {"a reference is text, not markup", u"&amp;", "<t>&amp;amp;</t>"},
        {"non-ASCII in UTF-8", u"\u00E9\U0001F600", "<t>\xC3\xA9\xF0\x9F\x98\x80</t>"},
        {"characters outside XML are dropped",
         u"a\u0001b\uFFFEc\xD800"
         u"d\xDC00"
         u"e",
         "<t>abcde</t>"},
        {"tab, line feed and carriage return stay", u"a\tb\nc\rd", "<t>a\tb\nc\rd</t>"},
    };
    for (const WrittenTextCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<XMLTag> tag = make<XMLTag>(U("t"), false, false);
        tag->SetCText(String::create(std::u16string(c.text)));
        EXPECT_EQ(Write(tag.get(), -1), c.expected);
    }
}

TEST(XMLWriter, KeptTextIsWrittenAsItStood) {
    // References that XML itself defines are copied as they stand; others are resolved or escaped.
    // &#55357; and &#56832; are the halves D83D and DE00, which join to U+1F600 and are written as
    // four bytes. &#38x; resolves to an ampersand and so has to be escaped again. Inside CDATA
    // &amp; is five ordinary characters, hence &amp;amp;.
    const WrittenTextCase cases[] = {
        {"references stay", u"<t>a&amp;b&#233;&#x41;&apos;</t>", "<t>a&amp;b&#233;&#x41;&apos;</t>"},
        {"non-ASCII in UTF-8", u"<t>\u00E9</t>", "<t>\xC3\xA9</t>"},
        {"stray ampersand escaped", u"<t>AT&T & co</t>", "<t>AT&amp;T &amp; co</t>"},
        {"undefined reference escaped", u"<t>&bogus;</t>", "<t>&amp;bogus;</t>"},
        {"engine-only reference written as its character", u"<t>&eacute;&nbsp;</t>", "<t>\xC3\xA9 </t>"},
        {"lenient character reference normalised", u"<t>&#+65;&#38x;</t>", "<t>A&amp;</t>"},
        {"split surrogate references joined", u"<t>&#55357;&#56832;</t>", "<t>\xF0\x9F\x98\x80</t>"},
        {"end of CDATA marker escaped", u"<t>a]]>b</t>", "<t>a]]&gt;b</t>"},
        {"CDATA content escaped", u"<t><![CDATA[<x> & &amp;]]></t>", "<t>&lt;x&gt; &amp; &amp;amp;</t>"},
    };
    ExpectParsedRootWritesAs(cases);
    // A reference to a control character is no XML: such text never reaches the writer.
    EXPECT_FALSE(Parse("<t>a&#1;b</t>"));
}

TEST(XMLWriter, CDataTextReadsBackUnchanged) {
    Ref<XMLDocument> document = Parse("<t><![CDATA[<x> & &amp;]]></t>");
    EXPECT_EQ(Utf8(document->GetRootTag()->GetCText(true)), "<x> & &amp;");
    // The CDATA section is not written back as one, only its content in escaped form, so the test
    // compares decoded text after a second parse rather than the markup.
    Ref<XMLDocument> again = Parse(Write(document->GetRootTag(), -1).c_str());
    ASSERT_TRUE(again);
    EXPECT_EQ(Utf8(again->GetRootTag()->GetCText(true)), "<x> & &amp;");
}

TEST(XMLWriter, AttributeValues) {
    // Values keep the quotes they were read with. Inside them < and a stray ampersand are escaped
    // but > is left, unlike in text set by the program. Of two attributes with the same name the
    // first is written.
    const WrittenTextCase cases[] = {
        {"apostrophes kept", u"<e a='1'/>", "<e a='1'/>"},
        {"markup in a kept value", u"<e a=\"x<y>&z\"/>", "<e a=\"x&lt;y>&amp;z\"/>"},
        {"apostrophe inside apostrophes cannot occur, quote can", u"<e a='say \"x\"'/>", "<e a='say \"x\"'/>"},
        {"repeated attribute written once", u"<e a='1' a='2'/>", "<e a='1'/>"},
        {"name characters XML forbids dropped", u"<e a\"b='1'/>", "<e ab='1'/>"},
    };
    ExpectParsedRootWritesAs(cases);
    Ref<XMLTag> tag = make<XMLTag>(U("e"), false, false);
    // AddAttribute leaves an existing &amp; alone and escapes only the stray ampersand, whereas
    // SetCText would escape both.
    tag->AddAttribute(U("q"), U("a\"b<c&amp;d&e"));
    tag->AddAttributeEx(U("raw"), U("x"), false, false);
    tag->DoAddAttribute(make<XMLAttribute>());
    // The attribute was added without a name, so it has to be reached by position: q is 0, raw is
    // 1 and this one is 2. Having no value, it is written with an empty pair of quotes.
    static_cast<XMLAttribute*>(tag->GetAttributes()->objectAtIndex(2))->SetName(U("novalue"));
    EXPECT_EQ(Write(tag.get(), -1), "<e q=\"a&quot;b&lt;c&amp;d&amp;e\" raw=\"x\" novalue=\"\"/>");
}

TEST(XMLWriter, NamesFromTheTextInUTF8) {
    Ref<XMLDocument> document = Parse("<caf\xC3\xA9 \xC3\xBC='1'><\xE6\x97\xA5/></caf\xC3\xA9>");
    ASSERT_TRUE(document);
    EXPECT_EQ(Write(document->GetRootTag(), -1), "<caf\xC3\xA9 \xC3\xBC='1'><\xE6\x97\xA5/></caf\xC3\xA9>");
    Ref<MemoryOutputStream> stream = make<MemoryOutputStream>(0);
    // Only the name goes out, without brackets or attributes.
    EXPECT_TRUE(document->GetRootTag()->WriteNameToStream(stream));
    EXPECT_EQ(xmltest::WrittenText(stream), "caf\xC3\xA9");
}

TEST(XMLWriter, SubElementsWinOverText) {
    Ref<XMLDocument> document = Parse("<p>a<b/>c<d>x</d>e</p>");
    // Since p has sub-elements, its own pieces a, c and e are not written; d has none and keeps
    // its x. Writing mixed content therefore loses text.
    EXPECT_EQ(Write(document->GetRootTag(), -1), "<p><b/><d>x</d></p>");
}

TEST(XMLWriter, Declaration) {
    // The written encoding is UTF-8 whatever the source named. Values that are accepted keep their
    // own quotes, while those the writer supplies get double quotes, so both styles can meet in
    // one declaration. A bad version becomes 1.0, but a bad standalone is left out.
    struct Case {
        const char* name;
        const char* xml;
        const char* expected;
    } cases[] = {
        {"encoding replaced in its place", "<?xml version='1.0' encoding='ISO-8859-1' standalone='yes'?><r/>",
         "<?xml version='1.0' encoding=\"UTF-8\" standalone='yes'?><r/>"},
        {"order version, encoding, standalone", "<?xml standalone=\"no\" version=\"1.0\"?><r/>",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?><r/>"},
        {"no declaration in the text", "<r/>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r/>"},
        {"values XML refuses are replaced or left out", "<?xml version='x' standalone='maybe'?><r/>",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r/>"},
        {"content of the declaration tag not written", "<?xml version='1.0'?>junk<r/>",
         "<?xml version='1.0' encoding=\"UTF-8\"?><r/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<XMLDocument> document = Parse(c.xml);
        ASSERT_TRUE(document);
        EXPECT_EQ(Write(document.get()), c.expected);
        EXPECT_EQ(Write(document.get()), c.expected);  // the same bytes again
    }
    Ref<XMLDocument> built = make<XMLDocument>();
    // A document made without parsing already has a root tag, which only needs a name. The true
    // passed to CreateSubTag is what makes the child appear as <c></c> in the default mode -1.
    built->GetRootTag()->SetName(U("root"));
    built->GetRootTag()->CreateSubTag(U("c"), true);
    EXPECT_EQ(Write(built.get()), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><c></c></root>");
    // After writing, the header tag of the tree reports the same encoding as the bytes.
    EXPECT_EQ(Utf8(built->GetHeaderTag()->GetUnquotedAttributeValue(U("encoding"))), "UTF-8");
}

// Refuses all data and counts the attempts, which shows whether the writer goes on after a
// failure.
class RefusingStream : public BaseBinaryOutputStream {
public:
    int32_t WriteData(const void*, uint32_t, uint32_t) override {
        ++offers;
        return -1;
    }
    bool WriteByte(uint8_t) override {
        ++offers;
        return false;
    }
    // Claims to have space so that the refusal is met at a write call and not at a check made
    // beforehand.
    bool HasSpaceAvailable() override { return true; }
    int offers = 0;
};

TEST(XMLWriter, RefusingStream) {
    Ref<XMLDocument> document = Parse("<r><c>text</c></r>");
    Ref<RefusingStream> stream = make<RefusingStream>();
    EXPECT_FALSE(document->WriteToStream(stream, -1));
    // Exactly one attempt means that the first refusal ends the whole write and is reported as
    // false. The tag gets a fresh stream below so that its count starts at 0.
    EXPECT_EQ(stream->offers, 1);
    Ref<RefusingStream> tagStream = make<RefusingStream>();
    EXPECT_FALSE(document->GetRootTag()->WriteToStream(tagStream, -1));
    EXPECT_EQ(tagStream->offers, 1);
}

// Everything the writer produces from hostile or odd trees must be well-formed to an
// independent parser.
TEST(XMLWriter, OutputIsWellFormed) {
    // Without the tool the test is skipped, not failed; the other tests do not depend on it.
    if (!xmltest::HaveXmllint()) GTEST_SKIP() << "xmllint is not installed (Debian libxml2-utils)";
    // These trees hold names that begin with a digit, hyphen or dot, a quote inside a name, and a
    // repeated attribute. The first input also names UTF-16, which would contradict the written
    // bytes if it were copied through.
    const char16_t* inputs[] = {
        u"<?xml version='1.0' encoding='UTF-16' standalone='yes'?><r a='1' b=\"x<y&z\"><c>&bogus; & ]]></c></r>",
        u"<r><![CDATA[<a> ]]]]><d/></r>",
        u"<r>&#9;&#55357;&#56832;&#65;&eacute;</r>",
        u"<r a='1' a='2' b\"c='3'><x:y/></r>",
        u"<1r><-a/><.b/></1r>",
        u"<r a=\"&#xD;&#x10FFFF;\"/>",
    };
    for (const char16_t* input : inputs) {
        Ref<XMLDocument> document = XMLHelper::ParseXML(String::create(std::u16string(input)), false, false);
        ASSERT_TRUE(document);
        std::string written = Write(document.get());
        // Prefixes are names only here: declare the one the inputs use so the namespace check passes.
        const size_t end = written.find("?>") + 2;
        // A declaration is allowed only at the very start, so the wrapper element goes in right
        // behind it. For <?xml version="1.0" encoding="UTF-8"?> the marker is found at 36, and end
        // is 38.
        EXPECT_EQ(xmltest::XmllintErrors(written.substr(0, end) + "<w xmlns:x='u'>" + written.substr(end) + "</w>"), "")
            << written;
    }
    Ref<XMLDocument> built = make<XMLDocument>();
    built->GetRootTag()->SetName(U("r"));
    XMLTag* c = built->GetRootTag()->CreateSubTag(U("c"), false);
    // The explicit length of 8 is needed because the literal contains a null character: measured
    // as a C string it would end after the first five. The backspace and the lone surrogate at the
    // end are likewise not allowed in XML.
    c->SetCText(String::create(std::u16string_view(u"\"<&>'\0\u0008\xDBFF", 8)));
    c->AddAttribute(U("v"), String::create(std::u16string(u"'\"<&\u0001")));
    c->AddAttributeEx(U("w"), U("it's"), false, false);
    const std::string written = Write(built.get());
    // No prefix is used in this tree, so it is checked without the wrapper.
    EXPECT_EQ(xmltest::XmllintErrors(written), "") << written;
}

}  // namespace
}  // namespace tsr
