/*
 * Checks how XML references in UTF-16 text become characters again, and what is left exactly as
 * written. A table of input and expected output pins the basic rules, then separate tests cover
 * position in long runs, surrogate pairs, which string object comes back, a round trip through the
 * encoder, and very large input. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/foundation/RirizoReruzu_XMLText.h"
#include "tests/engine/containers/XMLTestSupport.h"

namespace tsr {
namespace {

using xmltest::U;

struct DecodeCase {
    // Read up to its terminating zero, so a case cannot contain a U+0000 unit.
    const char* name;
    const char16_t* text;
    // Equals text in the cases where the decoder must change nothing.
    const char16_t* decoded;
};

TEST(XMLDecode, References) {
    const DecodeCase cases[] = {
        {"the five XML entities", u"&lt;&gt;&amp;&quot;&apos;", u"<>&\"'"},
        {"decoded ampersand starts nothing", u"&amp;lt;", u"&lt;"},
        {"decimal", u"&#65;&#0065;", u"AA"},
        {"decimal read leniently", u"&#+65;&# 65;&#65xyz;", u"AAA"},
        {"hexadecimal", u"&#x41;&#X42;&#x1F600;", u"AB\U0001F600"},
        {"highest code point", u"&#x10FFFF;", u"\U0010FFFF"},
        {"beyond the highest stays", u"&#x110000;&#1114112;", u"&#x110000;&#1114112;"},
        {"zero and no digits stay", u"&#0;&#;&#x;&#xG;", u"&#0;&#;&#x;&#xG;"},
        {"unknown names stay", u"&bogus;&AMP;&ETH;&divide;&sigmaf;&lArr;", u"&bogus;&AMP;&ETH;&divide;&sigmaf;&lArr;"},
        {"engine's own values", u"&Eth;&nbsp;&circ;&tilde;&eacute;&euro;", u"\u00D0 ^~\u00E9\u20AC"},
        {"stray ampersands stay", u"&T; R&D", u"&T; R&D"},
        {"ampersand and semicolon", u"&;", u"&;"},
        {"nested ampersand", u"&a&amp;", u"&a&"},
        {"no ampersand", u"plain <text>", u"plain <text>"},
        {"trailing ampersand", u"x&", u"x&"},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(XMLHelper::XMLDecode_(String::create(std::u16string(c.text)))->u16(), c.decoded);
    }
}

TEST(XMLDecode, AReferenceAnywhereInALongTextIsFound) {
    // Long runs are searched sixteen units at a time: a reference at each place of the blocks
    // and of the tail, alone and with a second one further on, and IsXMLEncoded alike.
    for (size_t at = 0; at + 5 <= 45; ++at)
        for (size_t second : {size_t(0), size_t(7), size_t(16)}) {
            // 45 units make two blocks of sixteen and a tail of 13.
            std::u16string text(45, u'x'), decoded(45, u'x');
            text.replace(at, 5, u"&amp;");
            decoded.replace(at, 5, u"&");
            // A second of 0 means the first reference stands alone. A second one that would pass
            // the end is left out: with a gap of 16 it fits only up to at = 20.
            if (second && at + 5 + second + 4 <= text.size()) {
                text.replace(at + 5 + second, 4, u"&lt;");
                // The first reference shrank from five units to one, so everything after it sits
                // four places earlier: with at 0 and second 7, text offset 12 becomes decoded
                // offset 8.
                decoded.replace(at + 1 + second, 4, u"<");
            }
            SCOPED_TRACE(::testing::Message() << "at " << at << ", second " << second);
            EXPECT_EQ(XMLHelper::XMLDecode_(String::create(text))->u16(), decoded);
            EXPECT_TRUE(XMLHelper::IsXMLEncoded(String::create(text)));
        }
    EXPECT_FALSE(XMLHelper::IsXMLEncoded(String::create(std::u16string(45, u'x'))));
}

TEST(XMLDecode, SurrogateReferencesRoundTrip) {
    // Each unit of a character outside the basic plane as its own decimal reference.
    EXPECT_EQ(XMLHelper::XMLDecode_(U("&#55357;&#56832;"))->u16(), u"\U0001F600");
}

TEST(XMLDecode, OwnershipForms) {
    EXPECT_TRUE(XMLHelper::XMLDecode_(nullptr)->empty());
    EXPECT_TRUE(XMLHelper::XMLDecode_(U(""))->empty());
    // Null stays null here, while XMLDecode_ turns it into an empty string.
    EXPECT_EQ(XMLHelper::XMLDecodeTakingOwnership(nullptr), nullptr);
    Ref<String> plain = U("plain");
    Ref<MutableString> copy = XMLHelper::XMLDecode_(plain);
    // Pointers are compared, not contents: XMLDecode_ returns a separate string even when nothing
    // needs decoding, whereas the ownership forms hand back the same object.
    EXPECT_NE(copy.get(), plain.get());
    EXPECT_TRUE(copy->isEqual(plain));
    EXPECT_EQ(XMLHelper::XMLDecodeTakingOwnership(plain).get(), plain.get());
    EXPECT_EQ(XMLHelper::XMLDecodeMutableTakingOwnership(plain).get(), plain.get());
    Ref<String> encoded = U("a&amp;b");
    Ref<String> decoded = XMLHelper::XMLDecodeTakingOwnership(encoded);
    EXPECT_NE(decoded.get(), encoded.get());
    EXPECT_EQ(decoded->u16(), u"a&b");
}

TEST(XMLDecode, IsXMLEncodedAndAtoms) {
    // A lone ampersand is enough; no complete reference is required.
    EXPECT_TRUE(XMLHelper::IsXMLEncoded(U("abc&")));
    EXPECT_FALSE(XMLHelper::IsXMLEncoded(U("abc")));
    EXPECT_FALSE(XMLHelper::IsXMLEncoded(nullptr));
    // The atom is passed without its semicolon, and an unknown name gives null rather than the
    // text unchanged.
    EXPECT_EQ(XMLHelper::XMLDecodeAtom(U("&lt"))->u16(), u"<");
    EXPECT_EQ(XMLHelper::XMLDecodeAtom(U("&#x1F600"))->u16(), u"\U0001F600");
    EXPECT_EQ(XMLHelper::XMLDecodeAtom(U("&nope")), nullptr);
}

TEST(XMLDecode, ReadsBackTheEngineEncoder) {
    const std::u16string original = u"<a href=\"x\">&'\u00E9\U0001F600</a>";
    for (bool keepNonASCII : {false, true}) {
        Ref<MutableString> encoded = RirizoReruzu::XMLEncode(String::create(original), keepNonASCII);
        ASSERT_TRUE(encoded);
        EXPECT_EQ(XMLHelper::XMLDecode_(encoded)->u16(), original);
    }
}

TEST(XMLDecode, HostileTextStaysLinear) {
    // Many ampersands before one far semicolon: each is looked at once.
    std::u16string text(2'000'000, u'&');
    text += u";";
    Ref<MutableString> decoded = XMLHelper::XMLDecode_(String::create(text));
    EXPECT_EQ(decoded->length(), text.size());
}

}  // namespace
}  // namespace tsr
