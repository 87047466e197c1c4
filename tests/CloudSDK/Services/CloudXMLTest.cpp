/*
 * Checks how the cloud XML library decodes references, parses, searches, edits, copies and writes
 * element trees, mostly through tables of input and expected text. A body goes through cloudParse
 * into a document, and cloudTreeLine flattens its header and root tags into one comparable line.
 * Writing goes through a sink in memory that can be told to run out of room, which shows what a
 * failed write leaves behind. Many cases set parsed nodes, whose names and values are slices of a
 * text buffer, against nodes built or changed by hand, whose strings override such slices, because
 * the two follow different rules for matching, decoding and escaping.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CloudSDK/Services/CloudRirizoReruzu_Arrays.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "CloudSDK/Services/CloudXML.h"
#include "platform/foundation/Foundation.h"
#include "tests/engine/containers/XMLTestSupport.h"

using namespace tsr;
namespace CR = tsr::CloudRirizoReruzu;
namespace CH = tsr::CloudXMLHelper;

namespace {

// Null shows as "<null>" so that a comparison can tell an absent string from an empty one.
std::string cloudXmlUtf8(const String* s) { return s ? s->toUTF8() : "<null>"; }

// A stream that keeps what it is given and refuses every write after `room` bytes.
class CloudXMLTestSink : public CloudBaseBinaryOutputStream {
public:
    // The default room is the largest size_t, so a sink made without an argument takes whatever
    // the tests write.
    explicit CloudXMLTestSink(size_t room = SIZE_MAX) : m_room(room) {}
    bool HasSpaceAvailable() override { return bytes.size() < m_room; }
    bool WriteByte(uint8_t byte) override {
        if (bytes.size() >= m_room) return false;
        bytes.push_back(static_cast<char>(byte));
        return true;
    }
    int32_t WriteData(const void* buffer, uint32_t offset, uint32_t count) override {
        // A block is taken whole or not at all: with room 5 and 3 bytes held, a block of 3 is
        // refused with -1 and the 3 bytes stay as they were. The contents therefore end at the
        // border of an accepted write.
        if (bytes.size() + count > m_room) return -1;
        bytes.append(static_cast<const char*>(buffer) + offset, count);
        return static_cast<int32_t>(count);
    }
    std::string bytes;

private:
    size_t m_room;
};

// The source becomes a UTF-16 string first, so the parser's byte-decoding flag is off. The keep
// flag makes the parser retain leading white space in texts. Markup that the parser refuses comes
// back as a null Ref.
Ref<CloudXMLDocument> cloudParse(const char* xml, bool keep = false) {
    return CH::CloudParseXML(String::fromUTF8(xml).get(), false, keep);
}

// The tree as one line: name, [attributes as stored], {raw text}, (sub-tags).
std::string cloudTreeLine(const CloudXMLTag* tag) {
    std::string out = cloudXmlUtf8(tag->GetName_().get());
    if (tag->GetAttributeCount()) {
        out += "[";
        for (uint32_t i = 0; i < tag->GetAttributeCount(); ++i) {
            const CloudXMLAttribute* a = tag->GetAttributeAt(i);
            // Values are taken undecoded and with their stored quotes, so the expected lines also
            // show whether a value is held in single or double quotes.
            out += (i ? " " : "") + cloudXmlUtf8(a->GetName_().get()) + "=" + cloudXmlUtf8(a->GetValue_(false).get());
        }
        out += "]";
    }
    Ref<String> text = tag->GetCText(false);
    // Text is printed ahead of the sub-tags wherever it stood in the source, and empty text leaves
    // no braces: <a></a> and <a/> both read "a".
    if (!text->empty()) out += "{" + cloudXmlUtf8(text.get()) + "}";
    if (tag->GetSubTagCount()) {
        out += "(";
        for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i) out += (i ? "," : "") + cloudTreeLine(tag->GetSubTag(i));
        out += ")";
    }
    return out;
}

// Writes into a sink without a limit. A failed write is reported by EXPECT_TRUE, since ASSERT_TRUE
// cannot be used in a function that returns a value, and the bytes that did arrive are still
// returned.
std::string cloudWritten(const CloudXMLItem* item, int32_t mode) {
    CloudXMLTestSink sink;
    EXPECT_TRUE(item->WriteToStream(&sink, mode));
    return sink.bytes;
}

}  // namespace

// ===== character references ====================================================================

TEST(CloudXMLReferences, DecodesInOnePassDroppingWhatMeansNothing) {
    // Numbers are cut to 16 bits: 65601 - 65536 = 65 and -65471 + 65536 = 65, both "A", while
    // 65536 leaves 0 and gives nothing. A reference runs from an ampersand to the next ';',
    // whatever lies between, so in "&a;&b&c;&d" the units "&b&c;" are one unknown reference and
    // vanish, and "&d" stays because no ';' follows it.
    struct Case {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"&lt;b&gt;", u"<b>"},
        {u"&#65;&#x41;", u"A"},  // no hexadecimal form
        {u"Tom&apos;s", u"Toms"},  // apos is not a reference here
        {u"a & b; c", u"a  c"},  // "& b" is one reference meaning nothing
        {u"R&D", u"R&D"},  // no ';' ahead
        {u"&nbsp;", u" "},  // a plain space
        {u"&#0;x&#65536;", u"x"},  // zero low bits give nothing
        {u"&#65601;", u"A"},  // low 16 bits only
        {u"&AMP;&;&#;", u""},  // names are case-sensitive; empty references vanish
        {u"&amp;lt;", u"&lt;"},  // decoded text is not scanned again
        {u"&circ;&tilde;&Eth;&euro;", u"^~\u00D0\u20AC"},
        {u"&#-65471;", u"A"},  // signed, then the low 16 bits
        {u"&a;&b&c;&d", u"&d"},  // the ';' search restarts after each reference
        {u"&lt;&&x&", u"<&&x&"},  // past the last ';' the rest stands, every ampersand kept
        {u"", u""},
    };
    for (const Case& c : cases) {
        Ref<MutableString> decoded = CH::XMLDecode_(String::create(std::u16string_view(c.in)).get());
        EXPECT_EQ(decoded->u16(), std::u16string(c.out)) << cloudXmlUtf8(String::create(std::u16string_view(c.in)));
    }
    // Null decodes to an empty string rather than to null, so the result can be used without a
    // test.
    EXPECT_TRUE(CH::XMLDecode_(nullptr)->empty());
    // The atom decoder gets the reference with its ampersand but without the ';'. It answers null
    // for a reference it does not know, where the whole-text decoder drops the reference.
    EXPECT_EQ(CH::XMLDecodeAtom(u"&#x41"_s.get()), nullptr);
    EXPECT_EQ(CH::XMLDecodeAtom(u"&hellip"_s.get())->u16(), u"\u2026");
}

TEST(CloudXMLReferences, TakingOwnershipReturnsTheArgumentWhenNothingIsEncoded) {
    Ref<String> plain = u"plain"_s;
    String* before = plain.get();
    // Pointers are compared, not texts, so a copy with equal contents would fail here.
    EXPECT_EQ(CH::XMLDecodeTakingOwnership(plain).get(), before);
    EXPECT_EQ(CH::XMLDecodeTakingOwnership(u"a&amp;b"_s)->u16(), u"a&b");
    EXPECT_FALSE(CH::IsXMLEncoded(nullptr));
    EXPECT_FALSE(CH::IsXMLEncoded(u""_s.get()));
}

// ===== element tree ============================================================================

TEST(CloudXMLTree, NamespaceOfSliceAndOverrideNames) {
    // The names lie at units 0 to 5, 7 to 10 and 12 to 13. A name without a colon has a null
    // namespace, while one that starts with a colon has an empty one, and the expected values keep
    // the two apart.
    const std::u16string text = u"D:href|href|:x";
    struct Case {
        uint32_t offset, length;
        const char* expected;
    } cases[] = {{0, 6, "D"}, {7, 4, "<null>"}, {12, 2, ""}, {0, 0, "<null>"}};
    for (const Case& c : cases) {
        Ref<CloudXMLTag> tag = make<CloudXMLTag>();
        tag->init(text.data(), c.offset, c.length, false, false);
        EXPECT_EQ(cloudXmlUtf8(tag->GetNamespace().get()), c.expected) << c.offset;
    }
    Ref<CloudXMLTag> built = make<CloudXMLTag>();
    built->init(u"D:href"_s.get(), false, false);
    EXPECT_EQ(cloudXmlUtf8(built->GetNamespace().get()), "D");
    // An empty override hides the slice from readers but not from the prefix test.
    built->SetName(text.data(), 0, 6);
    built->SetName(u""_s.get());
    EXPECT_EQ(cloudXmlUtf8(built->GetName_().get()), "");
    EXPECT_EQ(cloudXmlUtf8(built->GetNamespace().get()), "D");
    // A tag given a null name reads back as having an empty name, not a null one.
    Ref<CloudXMLTag> absentName = make<CloudXMLTag>();
    absentName->init(static_cast<const String*>(nullptr), false, false);
    EXPECT_EQ(cloudXmlUtf8(absentName->GetName_().get()), "");
}

TEST(CloudXMLTree, UnquotedValuesTrimEachEndOnItsOwn) {
    struct Case {
        const char16_t* stored;
        bool decode;
        const char* expected;
    } cases[] = {
        {u"\"abc\"", false, "abc"}, {u"'abc'", false, "abc"},      {u"\"abc'", false, "abc"},
        {u"abc", false, "abc"},     {u"\"abc", false, "abc"},      {u"\"", false, ""},
        {u"\"\"", false, ""},       {u"\"a&amp;b\"", true, "a&b"}, {u"\"a&amp;b\"", false, "a&amp;b"},
    };
    // Each value is tried both as a slice and as a held string, and the two must agree. The ends
    // are looked at separately, so mismatched quotes both go and "abc with a single leading quote
    // loses just that one. A lone quote is first and last unit at once and must give an empty
    // value, not a negative length.
    for (const Case& c : cases) {
        const std::u16string stored = c.stored;
        Ref<CloudXMLAttribute> sliced = make<CloudXMLAttribute>();
        sliced->init(u"n", 1, stored.data(), static_cast<uint32_t>(stored.size()));
        EXPECT_EQ(cloudXmlUtf8(sliced->GetUnquotedValue(c.decode).get()), c.expected) << c.expected;
        Ref<CloudXMLAttribute> held = make<CloudXMLAttribute>();
        held->init(u"n"_s.get(), String::create(stored).get());
        EXPECT_EQ(cloudXmlUtf8(held->GetUnquotedValue(c.decode).get()), c.expected) << c.expected;
    }
}

TEST(CloudXMLTree, ValueOverrideWinsAndQuotesAreAddedOnRequest) {
    const std::u16string text = u"\"a&amp;b\"";
    Ref<CloudXMLAttribute> a = make<CloudXMLAttribute>();
    a->init(u"n", 1, text.data(), static_cast<uint32_t>(text.size()));
    // Decoding touches the references inside the value and leaves the quotes around it in place.
    EXPECT_EQ(cloudXmlUtf8(a->GetValue_(true).get()), "\"a&b\"");
    EXPECT_EQ(cloudXmlUtf8(a->GetValue_(false).get()), "\"a&amp;b\"");
    a->SetValue_(u"x"_s.get(), false, false);
    // Setting an override also drops the length of the slice it replaces.
    EXPECT_EQ(a->m_uiValueLength, 0u);
    EXPECT_EQ(cloudXmlUtf8(a->GetValue_(false).get()), "x");
    EXPECT_EQ(cloudXmlUtf8(a->GetUnquotedValue(false).get()), "x");
    a->SetValueEx(text.data(), 0, 3);  // hidden behind the override
    EXPECT_EQ(cloudXmlUtf8(a->GetValue_(false).get()), "x");
    a->SetValue_(nullptr, false, true);
    // With the last flag set, a null value becomes a pair of quotes with nothing between them.
    EXPECT_EQ(cloudXmlUtf8(a->GetValue_(false).get()), "\"\"");
    a->SetValue_(nullptr, false, false);
    // The slice set above does not come back when the override is null: the value reads as empty.
    EXPECT_EQ(cloudXmlUtf8(a->GetValue_(false).get()), "");
}

TEST(CloudXMLTree, TextOverrideIsPlainAndListsStartAbsent) {
    Ref<CloudXMLTag> tag = make<CloudXMLTag>();
    tag->init(u"t"_s.get(), false, false);
    Ref<String> text = u"a &amp; b"_s;
    tag->SetCText(text.get());
    // An override counts as plain text already, so the "&amp;" in it is literal. The same string
    // object comes back whether or not decoding is asked for.
    EXPECT_EQ(tag->GetCText(true).get(), text.get());
    EXPECT_EQ(tag->GetCText(false).get(), text.get());
    // The list of sub-tags is null until something is added. Asking for a sub-tag by index or for
    // the attribute count still works on such a tag.
    EXPECT_EQ(tag->GetSubTag(0), nullptr);
    EXPECT_EQ(tag->GetAttributeCount(), 0u);
    EXPECT_EQ(tag->GetSubTags(), nullptr);
}

// ===== parser ==================================================================================

TEST(CloudXMLParser, BuildsLenientTrees) {
    // An empty expected header or root stands for a tag with an empty name, since a parsed
    // document has both tags whatever its text holds. Several rows rest on one rule, that the
    // later thing replaces the earlier: of two texts in a tag the last stays, as in <a>x<b/>y</a>,
    // which gives "y", and of two top-level tags the last becomes the root. An attribute name with
    // no value before the '>' is dropped. Leading white space goes unless keep or
    // xml:space="preserve" holds it, while trailing white space stays.
    struct Case {
        const char* xml;
        bool keep;
        const char* header;
        const char* root;
    } cases[] = {
        {"<a>b</a>", false, "", "a{b}"},
        {"<?xml version=\"1.0\" encoding='utf-8'?><a/>", false, "xml[version=\"1.0\" encoding='utf-8']", "a"},
        {"", false, "", ""},
        {"<", false, "", ""},
        {"\xEF\xBB\xBF<a/>", false, "", "a"},
        {"<a><b></a>", false, "", "a(b)"},
        {"<a x = \"1\"y=\"2\"/>", false, "", "a[x=\"1\" y=\"2\"]"},
        {"<a b></a>", false, "", "a"},
        {"< a >", false, "", "a"},
        {"<a / >", false, "", "a"},
        {"<a>&lt;</a>", false, "", "a{&lt;}"},
        {"<a> x </a>", false, "", "a{x }"},
        {"<a> x </a>", true, "", "a{ x }"},
        {"<a xml:space=\"preserve\">  x</a>", false, "", "a[xml:space=\"preserve\"]{  x}"},
        {"<a>x<!-- c -->y</a>", false, "", "a{y}"},
        {"<a>x<![CDATA[y]]></a>", false, "", "a{y}"},
        {"<a><![CDATA[<b>]]></a>", false, "", "a{<b>}"},
        {"<a>x<b/>y</a>", false, "", "a{y}(b)"},
        {"<a/><b/>", false, "", "b"},
        {"<!DOCTYPE html><html>", false, "", "DOCTYPE"},
        {"<?xml ?>between<a/>after", false, "xml{between}", "a"},
        {"<?xml ?></a><b/>", false, "xml", "b"},
        {"<a v='\"<>'/>", false, "", "a[v='\"<>']"},
        {"<a>x<!--b c=''/>", false, "", "a{x}(--b[c=''])"},
        // Unterminated comments and CDATA sections are read as tags, the later ones too.
        {"<r><!--a b=''/><!--a b=''/><![CDATA[c d=''/><![CDATA[c d=''/>", false, "",
         "r(--a[b=''],--a[b=''],[CDATA[c[d=''],[CDATA[c[d=''])"},
        {"<r><!--a--><![CDATA[]]><!--b-->x", false, "", "r"},
        {"<D:a xmlns:D=\"DAV:\"><D:b>\xC3\xA9</D:b></D:a>", false, "", "D:a[xmlns:D=\"DAV:\"](D:b{\xC3\xA9})"},
        // Names, texts and values are taken in whole runs: runs longer than a block of eight units,
        // runs ended by white space beyond ASCII, and runs the body ends inside, never registered.
        {"<a v='0123456789\"abcdef'>0123456789abcdef&gt;</a>", false, "",
         "a[v='0123456789\"abcdef']{0123456789abcdef&gt;}"},
        {"<a>x<b v='0123456789abcdefgh", false, "", "a{x}(b)"},
        {"<a v='1'>0123456789abcdefgh", false, "", "a[v='1']"},
        {"<a><bcdefghijklmnopq", false, "", "a"},
        {"<abcdefghijklmnop\xE2\x80\x83x=''/>", false, "", "abcdefghijklmnop[x='']"},
    };
    for (const Case& c : cases) {
        Ref<CloudXMLDocument> doc = cloudParse(c.xml, c.keep);
        // The lines below dereference the document, so a refused body has to end the test here.
        ASSERT_TRUE(doc) << c.xml;
        EXPECT_EQ(cloudTreeLine(doc->GetHeaderTag()), c.header) << c.xml;
        EXPECT_EQ(cloudTreeLine(doc->GetRootTag()), c.root) << c.xml;
    }
}

TEST(CloudXMLParser, StringReaderAndWhiteSpaceSelfTest) {
    Ref<CloudXMLStringStreamReader> reader = make<CloudXMLStringStreamReader>();
    reader->init(u"ab"_s.get());
    char16_t c = 0;
    // The next read still has to give "a", which shows that a null target consumed nothing.
    EXPECT_TRUE(reader->ReadChar(nullptr));  // answers without moving on
    EXPECT_TRUE(reader->ReadChar(&c));
    EXPECT_EQ(c, u'a');
    EXPECT_TRUE(reader->ReadChar(&c));
    EXPECT_EQ(c, u'b');
    EXPECT_FALSE(reader->ReadChar(&c));
    // The reader serves input alone and refuses to be written to.
    EXPECT_FALSE(reader->WriteChar(u'x'));
    EXPECT_TRUE(CH::TestPreserveWhitespace());
}

TEST(CloudXMLParser, FailsOnBrokenMarkup) {
    // Some of these are close to bodies that parse. <a b> is accepted, but a name without a value
    // followed by another attribute is not. The doctype row differs from the accepted <!DOCTYPE
    // html><html> by its line break alone. A lone </a> fails with nothing open, though one after
    // an xml header is passed over.
    const char* failing[] = {
        "</a>",       "<<a>",       "<a<b>",       "<a x='1' <", "<a//>",
        "<a x='1'?>", "<a/ x='1'>", "<a x y='1'>", "<a x=1/>",   "<!DOCTYPE html>\n<html>",
    };
    for (const char* xml : failing) EXPECT_FALSE(cloudParse(xml)) << xml;
}

TEST(CloudXMLParser, BytesAreDecodedAsUTF8AndInvalidBytesGiveAnEmptyDocument) {
    // Each unit carries one byte.
    using namespace std::literals;
    auto bytesOf = [](std::string_view bytes) {
        std::u16string units;
        // The loop variable is unsigned so that the byte 0xC3 becomes the unit 0x00C3. A signed
        // char would be extended to 0xFFC3.
        for (unsigned char b : bytes) units.push_back(b);
        return String::create(units);
    };
    // The sv literal carries its length, so the zero byte and <b/> reach the parser. Reading on
    // past the zero would make b the root, since a later top-level tag replaces an earlier one.
    Ref<CloudXMLDocument> doc = CH::CloudParseXML(bytesOf("<a>\xC3\xA9</a>\0<b/>"sv).get(), true, false);
    ASSERT_TRUE(doc);
    EXPECT_EQ(cloudTreeLine(doc->GetRootTag()), "a{\xC3\xA9}");
    // The byte 0xFF occurs nowhere in UTF-8. The parser answers with an empty document here, not
    // with null as it does for broken markup.
    Ref<CloudXMLDocument> invalid = CH::CloudParseXML(bytesOf("<a>\xFF</a>").get(), true, false);
    ASSERT_TRUE(invalid);
    EXPECT_EQ(cloudTreeLine(invalid->GetRootTag()), "");
    // Only a unit's low byte counts, eight units at a time and one by one: a unit of 0x0162 is
    // "b", one of 0x0100 a zero byte that ends the text, wherever it falls in a block.
    for (const size_t at : {3, 8, 9, 15, 16, 17}) {
        std::u16string units = u"<a>0123456789abcdefghij</a>";
        // "<a>" fills units 0 to 2, so unit 4 is the digit 1, and the expected text starts "0b23".
        units[4] = 0x0162;
        std::u16string cut = units;
        // The cut falls on units 7, 12, 13, 19, 20 and 21, all within the text at units 3 to 22.
        // The text then ends before a '<' closes the run, so the run is not stored and the bare
        // tag is left.
        cut[at + 4] = 0x0100;
        Ref<CloudXMLDocument> wide = CH::CloudParseXML(String::create(units).get(), true, false);
        ASSERT_TRUE(wide);
        EXPECT_EQ(cloudTreeLine(wide->GetRootTag()), "a{0b23456789abcdefghij}");
        Ref<CloudXMLDocument> ended = CH::CloudParseXML(String::create(cut).get(), true, false);
        ASSERT_TRUE(ended);
        EXPECT_EQ(cloudTreeLine(ended->GetRootTag()), "a") << at;
    }
}

TEST(CloudXMLParser, DepthIsBoundedAndNodesOutliveTheirDocument) {
    std::string deep;
    // None of the tags is closed, so 4096 of them nest to exactly the greatest depth allowed. One
    // more makes the parser give up on the whole body.
    for (int i = 0; i < 4096; ++i) deep += "<a>";
    EXPECT_TRUE(cloudParse(deep.c_str()));
    deep += "<a>";
    EXPECT_FALSE(cloudParse(deep.c_str()));

    // Both are declared outside the block so that they live on when the document goes at its end.
    // One is a parsed child whose strings are slices, the other a copy of the root.
    Ref<CloudXMLTag> kept;
    Ref<CloudXMLItem> clone;
    {
        Ref<CloudXMLDocument> doc = cloudParse("<r><child x='1'>text</child></r>");
        kept = doc->GetRootTag()->GetSubTag(0);
        clone = doc->GetRootTag()->Clone();
    }
    // Read under the sanitizer: the text block must still be alive.
    EXPECT_EQ(cloudTreeLine(kept.get()), "child[x='1']{text}");
    EXPECT_EQ(cloudTreeLine(static_cast<CloudXMLTag*>(clone.get())), "r(child[x=\"1\"]{text})");
}

// ===== writing =================================================================================

TEST(CloudXMLWriting, EmptyTagsFollowTheMode) {
    Ref<CloudXMLTag> bare = make<CloudXMLTag>();
    bare->init(u"a"_s.get(), true, false);
    Ref<CloudXMLDocument> withAttribute = cloudParse("<a b='1'/>");
    Ref<CloudXMLDocument> header = cloudParse("<?xml version='1.0'?>text<a/>");
    // The header now has text and a sub-tag, and its row expects neither of them in the output.
    header->GetHeaderTag()->CreateSubTag(u"s"_s.get(), false);
    struct Case {
        const CloudXMLTag* tag;
        int32_t mode;
        const char* bytes;
    } cases[] = {
        {bare.get(), 0, "<a/>"},
        {bare.get(), 1, "<a></a>"},
        {bare.get(), 2, "<a></a>"},
        {withAttribute->GetRootTag(), 0, "<a b='1'/>"},
        {withAttribute->GetRootTag(), 1, "<a b='1'/>"},
        {header->GetHeaderTag(), 1, "<?xml version='1.0'?>"},
    };
    for (const Case& c : cases) EXPECT_EQ(cloudWritten(c.tag, c.mode), c.bytes) << c.bytes;
    bare->m_bExpandEmptyTag = false;
    EXPECT_EQ(cloudWritten(bare.get(), 2), "<a/>");
}

TEST(CloudXMLWriting, OverridesAreEscapedAndSlicesWrittenAsStored) {
    Ref<CloudXMLTag> tag = make<CloudXMLTag>();
    tag->init(u"t"_s.get(), false, false);
    // In a text set by hand the '<', the '&' and the double quote are escaped. The apostrophe
    // stands, and the accented letter goes out as its two UTF-8 bytes.
    tag->SetCText(u"a<b & c '\u00E9\""_s.get());
    EXPECT_EQ(cloudWritten(tag.get(), 0), "<t>a&lt;b &amp; c '\xC3\xA9&quot;</t>");

    // The comment splits the text into two runs, and the second replaces the first, so the output
    // holds "y" alone.
    Ref<CloudXMLDocument> parsed = cloudParse("<\xC3\xA9>a&amp;b<!---->y</\xC3\xA9>");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(cloudWritten(parsed->GetRootTag(), 0), "<\xC3\xA9>y</\xC3\xA9>");
    // A slice still has the source's references in it. Escaping it again would turn "&amp;" into
    // "&amp;amp;".
    parsed = cloudParse("<p>a&amp;b</p>");
    EXPECT_EQ(cloudWritten(parsed->GetRootTag(), 0), "<p>a&amp;b</p>");
    // The text of a CDATA section is stored without its markers, so the writer has to put them
    // back. Otherwise "<a&b>" would be read as markup.
    parsed = cloudParse("<p>x<![CDATA[<a&b>]]></p>");
    EXPECT_EQ(cloudWritten(parsed->GetRootTag(), 0), "<p><![CDATA[<a&b>]]></p>");

    // Sub-tags hide the text; stored values are written without quotes added.
    Ref<CloudXMLTag> both = make<CloudXMLTag>();
    both->init(u"b"_s.get(), false, false);
    both->SetCText(u"hidden"_s.get());
    both->CreateSubTag(u"c"_s.get(), false);
    both->AddAttributeEx(u"x"_s.get(), u"x"_s.get(), false, false);
    // A null value leaves nothing after the '=' sign.
    both->AddAttributeEx(u"e"_s.get(), nullptr, false, false);
    EXPECT_EQ(cloudWritten(both.get(), 0), "<b x=x e=><c/></b>");
}

TEST(CloudXMLWriting, AFailedWriteStopsEverything) {
    Ref<CloudXMLDocument> doc = cloudParse("<a><bb>text</bb></a>");
    const std::string full = "<a><bb>text</bb></a>";
    // The opening tags end at bytes 3 and 7, the text at 11, "</bb>" at 16 and "</a>" at 20. The
    // rooms thus stop the writer at its first byte, within each of the following pieces, and right
    // before the last closing tag.
    for (size_t room : {size_t{0}, size_t{5}, size_t{8}, size_t{14}, size_t{16}}) {
        CloudXMLTestSink sink(room);
        EXPECT_FALSE(doc->GetRootTag()->WriteToStream(&sink, 0)) << room;
        // What arrived must be a prefix of the full output. A writer that went on after a refusal
        // could fit a later, shorter piece into the room left, and the bytes would then differ.
        EXPECT_EQ(full.compare(0, sink.bytes.size(), sink.bytes), 0) << sink.bytes;
        if (room < 15) {
            EXPECT_EQ(sink.bytes.find("</bb>"), std::string::npos) << sink.bytes;
        }
        // Even with room 16, where the inner tag is complete, the four bytes of the outer closing
        // tag do not fit and no part of it may show up.
        EXPECT_EQ(sink.bytes.find("</a"), std::string::npos) << sink.bytes;
    }
}

// ===== search, editing and copying =============================================================

TEST(CloudXMLSearch, NameMatchingOfSlicesIsExactAndOfOverridesIgnoresCase) {
    Ref<CloudXMLDocument> doc = cloudParse("<D:prop xmlns:D='DAV:' xmlns='urn:x'/>");
    CloudXMLTag* parsed = doc->GetRootTag();
    Ref<CloudXMLTag> built = make<CloudXMLTag>();
    built->init(u"D:prop"_s.get(), false, false);
    // With an empty prefix the local name is held against the whole stored name, so "prop" fails
    // and "D:prop" fits. The last row shows that a name must match to its end: "pro" is not enough
    // for "prop".
    struct Case {
        const CloudXMLTag* tag;
        const char16_t* prefix;
        const char16_t* local;
        bool full;
    } cases[] = {
        {parsed, u"D", u"prop", true},  {parsed, u"d", u"prop", false},     {parsed, u"", u"prop", false},
        {parsed, u"", u"D:prop", true}, {built.get(), u"d", u"PROP", true}, {built.get(), u"D", u"pro", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.tag->MatchFullName(String::create(std::u16string_view(c.prefix)).get(),
                                       String::create(std::u16string_view(c.local)).get()),
                  c.full)
            << cloudXmlUtf8(String::create(std::u16string_view(c.prefix))) << ":"
            << cloudXmlUtf8(String::create(std::u16string_view(c.local)));
    EXPECT_TRUE(parsed->MatchName(u"D:prop"_s.get()));
    EXPECT_FALSE(parsed->MatchName(u"d:prop"_s.get()));
    // Ignoring case belongs to MatchFullName. MatchName compares exactly, for a built tag as for a
    // parsed one.
    EXPECT_FALSE(built->MatchName(u"d:prop"_s.get()));

    CloudObjectRef local;
    // On a match the part after the colon is handed out, which for "xmlns:D" is the declared
    // prefix.
    EXPECT_TRUE(parsed->GetAttributeAt(0)->MatchNamespace(u"xmlns"_s.get(), &local));
    EXPECT_EQ(cloudXmlUtf8(local.Str()), "D");
    CloudObjectRef untouched;
    // The second attribute is a plain "xmlns" with no colon, so there is no match and the output
    // reference keeps its null.
    EXPECT_FALSE(parsed->GetAttributeAt(1)->MatchNamespace(u"xmlns"_s.get(), &untouched));
    EXPECT_TRUE(untouched.RefIsNull());
}

TEST(CloudXMLSearch, LookupsAndNamespaceDeclarations) {
    Ref<CloudXMLDocument> doc =
        cloudParse("<r xmlns:D='DAV:'><a n='1'/><b/><a n='2'><g/></a><Q:y xmlns:Q='DAV:'/><D:y/><E:y/></r>");
    CloudXMLTag* root = doc->GetRootTag();
    // The index counts among the sub-tags of that name: 1 is the second "a", although it is the
    // root's third sub-tag.
    EXPECT_EQ(cloudTreeLine(root->FindSubTag(u"a"_s.get(), 1)), "a[n='2'](g)");
    EXPECT_EQ(root->FindSubTag(u"a"_s.get(), 2), nullptr);

    CloudXMLTag* second = root->GetSubTag(2);
    CloudObjectRef parent;
    // The search goes below the direct sub-tags. It gives the index within the tag that holds the
    // match and hands that tag out as the parent.
    EXPECT_EQ(root->FindSubTagIndex(second->GetSubTag(0), &parent), 0);
    EXPECT_EQ(parent.Object(), second);
    Ref<CloudXMLTag> stranger = make<CloudXMLTag>();
    stranger->init(u"g"_s.get(), false, false);
    // Tags are compared by identity. The stranger is also named "g" but is not in the tree, so the
    // answer is -1.
    EXPECT_EQ(root->FindSubTagIndex(stranger.get(), &parent), -1);

    // The URI is compared without regard to case. The lookup reads the tag's own declarations and
    // not those of its ancestors, which is why the sub-tag below has no prefix to offer.
    EXPECT_EQ(cloudXmlUtf8(root->GetTagAttributeNamespaceForURI(u"dav:"_s.get()).get()), "D");
    EXPECT_EQ(root->GetSubTag(0)->GetTagAttributeNamespaceForURI(u"DAV:"_s.get()), nullptr);

    // Q:y's own declaration binds Q to the URI; without a URI only the D prefix counts.
    Ref<MutableArray> found = CR::CreateArray();
    root->FindSubTagsWithFullName(u"y"_s.get(), u"D"_s.get(), u"DAV:"_s.get(), found.get());
    // Q:y is found by its URI and D:y by its prefix, in document order. E:y has neither and stays
    // out.
    ASSERT_EQ(CR::CountSafe(found.get()), 2u);
    EXPECT_EQ(CR::GetObjectAt_(found.get(), 0), root->GetSubTag(3));
    EXPECT_EQ(CR::GetObjectAt_(found.get(), 1), root->GetSubTag(4));
    // Emptied so that the next count is that of the second search alone.
    CR::EmptyArray(found.get());
    root->FindSubTagsWithFullName(u"y"_s.get(), u"D"_s.get(), nullptr, found.get());
    ASSERT_EQ(CR::CountSafe(found.get()), 1u);
    EXPECT_EQ(CR::GetObjectAt_(found.get(), 0), root->GetSubTag(4));

    Ref<MutableArray> prefixes = CR::CreateArray();
    // An empty prefix in the list stands for the bare attribute name. A null list, tried below,
    // finds the bare name too.
    CR::AddObjectToArray(prefixes.get(), u""_s.get(), true);
    CloudObjectRef value;
    EXPECT_TRUE(root->GetSubTag(0)->GetUnquotedNamespaceAttributeValue(u"n"_s.get(), prefixes.get(), &value));
    EXPECT_EQ(cloudXmlUtf8(value.Str()), "1");
    EXPECT_TRUE(root->GetSubTag(0)->GetUnquotedNamespaceAttributeValue(u"n"_s.get(), nullptr, &value));
    EXPECT_FALSE(root->GetSubTag(1)->GetUnquotedNamespaceAttributeValue(u"n"_s.get(), prefixes.get(), &value));
}

TEST(CloudXMLEditing, AttributesAndSubTagsAreAddedReplacedAndRemoved) {
    Ref<CloudXMLTag> tag = make<CloudXMLTag>();
    tag->init(u"t"_s.get(), false, false);
    tag->SetAttribute(u"a"_s.get(), u"1"_s.get());
    tag->SetAttribute(u"b"_s.get(), u"2"_s.get());
    // Setting a name that is already there replaces the value in place, so "a" stays ahead of "b".
    tag->SetAttribute(u"a"_s.get(), u"3"_s.get());
    EXPECT_EQ(cloudTreeLine(tag.get()), "t[a=\"3\" b=\"2\"]");
    tag->SetAttribute(u"a"_s.get(), nullptr);
    // A null value removes the attribute. Removing it a second time finds nothing and changes
    // nothing.
    tag->SetAttribute(u"a"_s.get(), nullptr);
    EXPECT_EQ(cloudTreeLine(tag.get()), "t[b=\"2\"]");
    // Null items are ignored by both add methods, and the counts below stay as they were.
    tag->DoAddAttribute(nullptr);
    tag->AddTag(nullptr, true);
    EXPECT_EQ(tag->GetAttributeCount(), 1u);
    EXPECT_EQ(tag->GetSubTagCount(), 0u);

    tag->CreateSubTag(u"x"_s.get(), false);
    tag->CreateSubTagWithAttribute(u"y"_s.get(), u"k"_s.get(), u"v"_s.get());
    // Index 0 puts the new tag in front of the others. An index beyond the end, such as 99,
    // appends it.
    tag->CreateSubTagEx(u"w"_s.get(), false, 0);
    tag->CreateSubTagEx(u"z"_s.get(), false, 99);
    // The existing "x" is returned and no second one is made. Its index is 1 because "w" was put
    // before it.
    EXPECT_EQ(tag->GetOrCreateSubTag(u"x"_s.get(), false), tag->GetSubTag(1));
    EXPECT_EQ(cloudTreeLine(tag.get()), "t[b=\"2\"](w,x,y[k=\"v\"],z)");
    // The result is the index that the removed tag had, 2 in w, x, y, z, or -1 if no sub-tag has
    // the name.
    EXPECT_EQ(tag->DeleteSubTagByName(u"y"_s.get()), 2);
    EXPECT_EQ(tag->DeleteSubTagByName(u"y"_s.get()), -1);
    tag->DeleteAttributeByName(u"b"_s.get());
    EXPECT_EQ(cloudTreeLine(tag.get()), "t(w,x,z)");
    tag->DeleteAllSubTags();
    EXPECT_EQ(tag->GetSubTagCount(), 0u);
}

TEST(CloudXMLCopying, ClonesMatchTheirSourceAndQuoteValuesWithDoubleQuotes) {
    Ref<CloudXMLDocument> doc = cloudParse("<r a='1' b=\"x&amp;y\">t<s k='v'>u</s></r>");
    Ref<CloudXMLItem> clone = doc->GetRootTag()->Clone();
    // The copy puts double quotes around values held in single ones but keeps them encoded, so
    // "&amp;" stays as it is.
    EXPECT_EQ(cloudTreeLine(static_cast<CloudXMLTag*>(clone.get())), "r[a=\"1\" b=\"x&amp;y\"]{t}(s[k=\"v\"]{u})");
    // Source and copy quote their values differently and must still match, in both directions.
    EXPECT_TRUE(clone->Match(doc->GetRootTag()));
    EXPECT_TRUE(doc->GetRootTag()->Match(clone.get()));

    Ref<CloudXMLDocument> reordered = cloudParse("<r b=\"x&amp;y\" a='1'>t<s k='v'>u</s></r>");
    // Attributes are matched in order, so the same two attributes swapped make the tags differ.
    EXPECT_FALSE(doc->GetRootTag()->Match(reordered->GetRootTag()));
    // Here the root lacks its text and the sub-tag's text differs in case.
    Ref<CloudXMLDocument> otherText = cloudParse("<r a='1' b=\"x&amp;y\"><s k='v'>U</s></r>");
    EXPECT_FALSE(doc->GetRootTag()->Match(otherText->GetRootTag()));

    CloudXMLAttribute* a = doc->GetRootTag()->GetAttributeAt(0);
    a->SetValue_(u"new"_s.get(), true, true);
    Ref<CloudXMLItem> attributeClone = a->Clone();
    // The value already carries the quotes added when it was set. Copying must not put a second
    // pair around it.
    EXPECT_EQ(cloudXmlUtf8(static_cast<CloudXMLAttribute*>(attributeClone.get())->GetValue_(false).get()), "\"new\"");
}

// ===== documents and namespaces ================================================================

TEST(CloudXMLDocuments, NamespaceDeclarationsAndPrefixes) {
    Ref<CloudXMLDocument> doc = cloudParse(
        "<p xmlns:E='urn:e'><D:multistatus xmlns:D='DAV:' xmlns=\"urn:x\" id='1' XMLNS:Q='q' xmlnsR='r'>"
        "<D:response/><response/></D:multistatus></p>");
    CloudXMLTag* ms = doc->GetRootTag()->GetSubTag(0);
    Ref<MutableArray> prefixes = CR::CreateArray();
    Ref<MutableArray> uris = CR::CreateArray();
    // The scan covers the declarations of the given tag, so the parent's E is missing from the
    // result. XMLNS:Q fails by its case and xmlnsR by its missing colon, which leaves D and the
    // default namespace, recorded as an empty prefix. An entry in one array belongs to the entry
    // at the same index in the other.
    CH::GetUsedNamespaces(ms, prefixes.get(), uris.get());
    ASSERT_EQ(CR::CountSafe(prefixes.get()), 2u);
    EXPECT_EQ(cloudXmlUtf8(cast<String>(CR::GetObjectAt_(prefixes.get(), 0))), "D");
    EXPECT_EQ(cloudXmlUtf8(cast<String>(CR::GetObjectAt_(prefixes.get(), 1))), "");
    EXPECT_EQ(cloudXmlUtf8(cast<String>(CR::GetObjectAt_(uris.get(), 1))), "urn:x");
    EXPECT_EQ(cloudXmlUtf8(CH::GetNamespaceFromURI(prefixes.get(), uris.get(), u"dav:"_s.get()).get()), "D");
    EXPECT_EQ(CH::GetNamespaceFromURI(prefixes.get(), uris.get(), u"urn:e"_s.get()), nullptr);
    EXPECT_EQ(cloudXmlUtf8(CH::PrependNamespace(u"response"_s.get(), u"D"_s.get()).get()), "D:response");
    // An empty prefix adds no colon, so a default namespace gives a plain name.
    EXPECT_EQ(cloudXmlUtf8(CH::PrependNamespace(u"response"_s.get(), u""_s.get()).get()), "response");

    // Built attributes declare only through the bare name.
    Ref<CloudXMLTag> built = make<CloudXMLTag>();
    built->init(u"b"_s.get(), false, false);
    built->AddAttribute(u"xmlns:D"_s.get(), u"DAV:"_s.get());
    built->AddAttribute(u"xmlns"_s.get(), u"urn:y"_s.get());
    Ref<MutableArray> builtPrefixes = CR::CreateArray();
    Ref<MutableArray> builtUris = CR::CreateArray();
    CH::GetUsedNamespaces(built.get(), builtPrefixes.get(), builtUris.get());
    // Of the two attributes added by hand, "xmlns" counts as a declaration and "xmlns:D" does not.
    EXPECT_EQ(CR::CountSafe(builtPrefixes.get()), 1u);

    Ref<MutableArray> dav = CR::CreateArray();
    CR::AddObjectToArray(dav.get(), u"D"_s.get(), true);
    // The unprefixed response is the answer although D:response stands before it and D is in the
    // list. With a null list, as in the last check, the name is given in full.
    EXPECT_EQ(CH::GetFirstSubTag(ms, u"response"_s.get(), dav.get()), ms->GetSubTag(1));
    EXPECT_EQ(CH::GetFirstSubTag(ms, u"href"_s.get(), dav.get()), nullptr);
    EXPECT_EQ(CH::GetFirstSubTag(ms, u"D:response"_s.get(), nullptr), ms->GetSubTag(0));
}

TEST(CloudXMLDocuments, ColoursFromHexText) {
    // The last six digits become the upper three bytes and the low byte is FF. In "#12345678" the
    // leading 12 is shifted out, leaving 0x345678FF. Text without the '#', empty text and null all
    // give 0xFF.
    struct Case {
        const char16_t* text;
        uint32_t colour;
    } cases[] = {
        {u"#FF0000", 0xFF0000FF}, {u"red", 0xFF}, {u"", 0xFF}, {u"#12345678", 0x345678FF}, {u"#0a0B0c", 0x0A0B0CFF}};
    for (const Case& c : cases)
        EXPECT_EQ(CH::ColorFromXMLColor(String::create(std::u16string_view(c.text)).get()), c.colour);
    EXPECT_EQ(CH::ColorFromXMLColor(nullptr), 0xFFu);
}

TEST(CloudXMLDocuments, WritingSetsTheEncodingAndRootsDecideMatching) {
    Ref<CloudXMLDocument> empty = make<CloudXMLDocument>();
    empty->init();
    // A new document has a header and a root with empty names, and an empty tag without a name is
    // written as "</>".
    EXPECT_EQ(cloudWritten(empty->GetRootTag(), 0), "</>");
    CloudXMLTestSink sink;
    EXPECT_TRUE(empty->WriteToStream(&sink, 0));
    // Writing the document, unlike writing its root tag, adds an encoding to the header, because
    // the bytes that follow are UTF-8.
    EXPECT_EQ(sink.bytes, "<? encoding=\"UTF-8\"?></>");

    Ref<CloudXMLDocument> doc = cloudParse("<?xml version='1.0' encoding='latin1'?><a x='1'>t</a>");
    CloudXMLTestSink out;
    EXPECT_TRUE(doc->WriteToStream(&out, 0));
    // An encoding that is already there is replaced where it stands, and the version keeps its
    // single quotes.
    EXPECT_EQ(out.bytes, "<?xml version='1.0' encoding=\"UTF-8\"?><a x='1'>t</a>");
    Ref<CloudXMLDocument> again = CH::CloudParseXML(String::fromUTF8(out.bytes).get(), false, false);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->Match(doc.get()));
    Ref<CloudXMLDocument> otherHeader = cloudParse("<?other?><a x=\"1\">t</a>");
    // The headers differ in name and attributes, yet the documents match, because the roots alone
    // are compared.
    EXPECT_TRUE(otherHeader->Match(doc.get()));

    // Three bytes are too few for the header, and once it fails the root must not be started.
    CloudXMLTestSink refusing(3);
    EXPECT_FALSE(doc->WriteToStream(&refusing, 0));
    EXPECT_EQ(refusing.bytes.find("<a"), std::string::npos);

    CloudXMLTag* root = doc->GetRootTag();
    // The root is replaced by itself. The document must not let go of the old tag in a way that
    // destroys the new one.
    doc->ReplaceRootTag(Ref<CloudXMLTag>(root));
    EXPECT_EQ(doc->GetRootTag(), root);
}

TEST(CloudXMLDocuments, WebDAVBodiesWrittenBackAreWellFormedAndEqual) {
    // The check for well-formed output is left to xmllint, so without that program the test is
    // skipped.
    if (!xmltest::HaveXmllint()) GTEST_SKIP() << "xmllint is not installed (Debian libxml2-utils)";
    const char* bodies[] = {
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<D:multistatus xmlns:D=\"DAV:\" xmlns:ns1=\"urn:x\">"
        "<D:response><D:href>/a%20b/</D:href><D:propstat><D:prop><D:getcontentlength>12</D:getcontentlength>"
        "<D:resourcetype><D:collection/></D:resourcetype><ns1:n a='&lt;&amp;'>\xE6\x97\xA5\xE6\x9C\xAC</ns1:n>"
        "</D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response></D:multistatus>\n",
        "<?xml version=\"1.0\"?><propfind xmlns=\"DAV:\"><prop><getlastmodified/><displayname/></prop></propfind>",
        "<?xml version=\"1.0\"?><D:lockinfo xmlns:D='DAV:'><D:owner><![CDATA[<me>]]></D:owner><!-- c --></D:lockinfo>",
    };
    for (const char* body : bodies) {
        Ref<CloudXMLDocument> doc = cloudParse(body);
        ASSERT_TRUE(doc) << body;
        // Both ways of writing empty tags have to survive the round trip: the output must be well
        // formed and must parse to a tree that matches the first one. Comments are not part of the
        // tree, so the one in the last body is gone from the output without spoiling the match.
        for (int32_t mode : {0, 1}) {
            CloudXMLTestSink sink;
            ASSERT_TRUE(doc->WriteToStream(&sink, mode));
            EXPECT_EQ(xmltest::XmllintErrors(sink.bytes), "") << sink.bytes;
            Ref<CloudXMLDocument> again = cloudParse(sink.bytes.c_str());
            ASSERT_TRUE(again) << sink.bytes;
            EXPECT_TRUE(again->Match(doc.get())) << sink.bytes;
        }
    }
}

// Text set by hand may end its buffer right after a "<![CDATA[": writing it must not look for a
// closing "]]>" past that end (the sanitizer catches the over-read).
TEST(CloudXMLDocuments, HandSetTextEndingAfterASectionOpeningIsWrittenAsText) {
    Ref<CloudXMLDocument> doc = cloudParse("<a><![CDATA[<me>]]></a>");
    ASSERT_TRUE(doc);
    static const char16_t kSource[] = u"<![CDATA[x";
    // The literal has a closing zero after its ten units. Copying just the ten into a heap block
    // of that size makes the block end right after the "x", so that a read beyond it is noticed.
    std::unique_ptr<char16_t[]> exact(new char16_t[10]);
    std::copy(kSource, kSource + 10, exact.get());
    // The slice is the one unit at offset 9, the "x", and the nine units before it spell the
    // section opening. With no "]]>" behind it the text is written plain, without section markers.
    doc->GetRootTag()->SetCText(exact.get(), 9, 1);
    CloudXMLTestSink sink;
    ASSERT_TRUE(doc->GetRootTag()->WriteToStream(&sink, 0));
    EXPECT_EQ(sink.bytes, "<a>x</a>");
}
