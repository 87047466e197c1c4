/*
 * Checks the cloud library's text encodings: hex numbers, UTF-8 held in strings, XML escapes and
 * percent escapes. An encoded string carries one byte in each UTF-16 unit, so UTF8Encode has to
 * run before URIEncode, which looks at low bytes. Small tables pin down single rules, and longer
 * generated texts compare the block-wise code with a plain unit-by-unit model written in the test.
 * Pointer comparisons check when a call hands back its input, a new object or the shared empty
 * string.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "CloudSDK/Services/CloudRirizoReruzu_Encodings.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Utf.h"

using namespace tsr;
namespace CR = tsr::CloudRirizoReruzu;

namespace {

// Keeps null as null, so a table can hold an absent string beside an empty one. The text ends at
// its first zero unit; cases with an inner U+0000 build their string with an explicit length
// instead.
Ref<String> cloudEncodingText(const char16_t* text) { return text ? String::create(std::u16string(text)) : nullptr; }

// Makes a null answer visible and different from an empty string, with no null access when a call
// fails.
std::u16string cloudEncodingResult(const String* s) { return s ? s->u16() : u"<null>"; }

}  // namespace

// Letters go on past F, up to Z as 35: 7fz is 7 * 256 + 15 * 16 + 35 = 2067. Reading stops at the
// first other character, so 12-3 gives 0x12 = 18 and #FF gives 0. Nine digits keep the low 32
// bits.
TEST(CloudEncodings, HexValueReadsEveryLetterAsADigit) {
    struct Case {
        const char16_t* text;
        uint32_t expected;
    } cases[] = {
        {u"1F", 31},
        {u"1f", 31},
        {u"7fz", 2067},
        {u"12-3", 18},
        {u"", 0},
        {nullptr, 0},
        {u"g", 16},
        {u"Z", 35},
        {u"#FF", 0},
        {u"FFFFFFFF", 0xFFFFFFFFu},
        {u"123456789", 0x23456789u},
    };
    for (const Case& c : cases) EXPECT_EQ(CR::HexValue(cloudEncodingText(c.text)), c.expected);
}

TEST(CloudEncodings, UTF8ByteStrings) {
    struct Case {
        const char* name;
        std::u16string text;
        std::u16string bytes;
    } cases[] = {
        {"ASCII", u"abc", u"abc"},
        {"two bytes", u"\u00E9", u"\u00C3\u00A9"},
        {"three bytes", u"\u20AC", u"\u00E2\u0082\u00AC"},
        {"surrogate pair", u"\U0001F600", u"\u00F0\u009F\u0098\u0080"},
        {"ends at U+0000", std::u16string(u"a\0b", 3), u"a"},
        {"lone surrogate", u"\xD800x", u"\u00EF\u00BF\u00BDx"},
    };
    for (const Case& c : cases) {
        const Ref<String> encoded = CR::UTF8Encode(String::create(c.text));
        EXPECT_EQ(cloudEncodingResult(encoded), c.bytes) << c.name;
        // The overload with pointer and length must follow the same rules, including the stop at
        // U+0000 although the length reaches past it.
        EXPECT_EQ(cloudEncodingResult(CR::UTF8Encode(c.text.data(), static_cast<uint32_t>(c.text.size()))), c.bytes)
            << c.name;
    }
    for (const Case& c : cases) {
        // These two cases lose information when encoded: the text after U+0000 is gone, and the
        // lone surrogate has become U+FFFD. Decoding cannot bring the original back.
        if (std::string(c.name) == "lone surrogate" || std::string(c.name) == "ends at U+0000") continue;
        EXPECT_EQ(cloudEncodingResult(CR::UTF8Decode(String::create(c.bytes))), c.text) << c.name;
    }

    const Ref<String> empty = CR::UTF8Encode(u""_s);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    // Null gives an empty string that is an object of its own, not the shared one that URIEncode
    // answers for null.
    EXPECT_NE(CR::UTF8Encode(nullptr).get(), CR::GetEmptyString().get());
    EXPECT_TRUE(CR::UTF8Encode(nullptr, 0)->empty());

    // Decoding ends at the first zero byte, takes only the low byte of each unit, and answers
    // null for bytes that are not UTF-8.
    EXPECT_EQ(cloudEncodingResult(CR::UTF8Decode(String::create(std::u16string(u"a\0\u00C3", 3)))), u"a");
    // The low bytes of these units are C3 and A9, which together decode to U+00E9.
    EXPECT_EQ(cloudEncodingResult(CR::UTF8Decode(u"\u01C3\u02A9"_s)), u"\u00E9");
    EXPECT_EQ(CR::UTF8Decode(u"\u00C3"_s), nullptr);
    // These bytes spell the surrogate U+D800, which strict UTF-8 forbids even though the bit
    // pattern is well formed.
    EXPECT_EQ(CR::UTF8Decode(u"\u00ED\u00A0\u0080"_s), nullptr);
    EXPECT_TRUE(CR::UTF8Decode(nullptr)->empty());

    const uint8_t data[] = {'a', 0xC3, 0xA9};
    EXPECT_EQ(cloudEncodingResult(CR::UTF8DecodeData(data, 3)), u"a\u00E9");
    // A length of 2 cuts the sequence after its lead byte, so the whole answer is null, not the
    // part before it.
    EXPECT_EQ(CR::UTF8DecodeData(data, 2), nullptr);
    EXPECT_TRUE(CR::UTF8DecodeData(data, 0)->empty());
}

// Long byte strings decode eight units at a time and a slice of 2,048 at a time: each kind of
// unit placed on every side of those edges must decode as the strict UTF-8 decoder reads the low
// bytes up to the first zero.
TEST(CloudEncodings, UTF8DecodeAcrossBlockAndSliceEdges) {
    struct Insert {
        const char* name;
        std::u16string units;
    } inserts[] = {
        {"two bytes", u"\u00C3\u00A9"},
        {"three bytes", u"\u00E2\u0082\u00AC"},
        {"four bytes", u"\u00F0\u009F\u0098\u0080"},
        {"high bytes ignored", u"\u0141\u01C3\u02A9"},
        {"zero byte", std::u16string(u"\0\u00FF", 2)},
        {"zero low byte", u"\u0100z"},
        {"cut sequence", u"\u00E2\u0082"},
        {"lone continuation", u"\u0080"},
        {"encoded surrogate", u"\u00ED\u00A0\u0080"},
    };
    // The model to compare with: it takes one unit at a time and stops at a zero low byte, so
    // U+0100 ends the text just as U+0000 does. Failure becomes the same marker that
    // cloudEncodingResult gives for null.
    const auto strictDecode = [](const std::u16string& units) -> std::u16string {
        std::string bytes;
        for (const char16_t u : units) {
            if ((u & 0xFF) == 0) break;
            bytes += static_cast<char>(u & 0xFF);
        }
        const std::optional<std::u16string> text = utf::decodeUTF8(bytes);
        return text ? *text : u"<null>";
    };
    for (const Insert& insert : inserts) {
        // The positions surround the edges at 8, 16, 2048 and 4096. A four-byte sequence at 4093
        // fills 4093 to 4096, so its last byte falls into the next slice.
        for (const size_t at : {0, 1, 7, 8, 9, 15, 2040, 2045, 2046, 2047, 2048, 2049, 2055, 4093}) {
            std::u16string units(4100, u'x');
            // Replaces as many units as it inserts, so the length stays 4100 and later edges do
            // not move.
            units.replace(at, insert.units.size(), insert.units);
            EXPECT_EQ(cloudEncodingResult(CR::UTF8Decode(String::create(units))), strictDecode(units))
                << insert.name << " at " << at;
        }
    }
}

TEST(CloudEncodings, UTF8FormsHandBackTheInputWhenNothingChanges) {
    const Ref<String> ascii = u"plain"_s;
    // Identity matters here, not just equal text: ASCII is its own UTF-8, so no new string is
    // made.
    EXPECT_EQ(CR::UTF8EncodeTakingOwnership(ascii).get(), ascii.get());
    EXPECT_EQ(CR::UTF8EncodeWithAutoRelease(ascii).get(), ascii.get());
    EXPECT_EQ(CR::UTF8EncodeTakingOwnership(nullptr), nullptr);
    EXPECT_EQ(cloudEncodingResult(CR::UTF8EncodeTakingOwnership(u"\u00E9"_s)), u"\u00C3\u00A9");
    EXPECT_EQ(cloudEncodingResult(CR::UTF8EncodeWithAutoRelease(u"\u00E9"_s)), u"\u00C3\u00A9");

    const char16_t units[] = {u'x', 0x80, u'y'};
    // The numbers are start and count: from index 2 one unit covers just the y, while 0 and 3 take
    // in 0x80, the first value that needs two bytes.
    EXPECT_FALSE(CR::NeedsUTF8Encoding(units, 2, 1));
    EXPECT_TRUE(CR::NeedsUTF8Encoding(units, 0, 3));
    EXPECT_FALSE(CR::NeedsUTF8Encoding(nullptr));
    EXPECT_FALSE(CR::NeedsUTF8Encoding(u""_s));
}

TEST(CloudEncodings, XMLEscaping) {
    struct Case {
        const char* name;
        const char16_t* text;
        bool keepNonASCII;
        const char16_t* expected;  // null for an absent answer
    } cases[] = {
        {"markup", u"<&\"'>", false, u"&lt;&amp;&quot;'&gt;"},
        {"non-ASCII as a reference", u"\u00E9", false, u"&#233;"},
        {"non-ASCII kept", u"\u00E9<", true, u"\u00E9&lt;"},
        {"each surrogate on its own", u"\U0001F600", false, u"&#55357;&#56832;"},
        {"control characters kept", u"a\tb", false, u"a\tb"},
        {"empty", u"", false, nullptr},
        {"null", nullptr, true, nullptr},
    };
    for (const Case& c : cases) {
        // Empty and null input both give null, so a caller has to handle a missing result. The
        // apostrophe stays as it is, and a surrogate pair becomes two references, 55357 and 56832,
        // one for each unit.
        const Ref<MutableString> encoded = CR::XMLEncode(cloudEncodingText(c.text), c.keepNonASCII);
        EXPECT_EQ(cloudEncodingResult(encoded), c.expected ? c.expected : u"<null>") << c.name;
    }
    EXPECT_FALSE(CR::NeedsXMLEncoding(u"'"_s, false));
    EXPECT_TRUE(CR::NeedsXMLEncoding(u"\u00E9"_s, false));
    EXPECT_FALSE(CR::NeedsXMLEncoding(u"\u00E9"_s, true));
    EXPECT_FALSE(CR::NeedsXMLEncoding(nullptr, false));

    const Ref<String> plain = u"plain"_s;
    EXPECT_EQ(CR::XMLEncodeTakingOwnership(plain, false).get(), plain.get());
    EXPECT_EQ(CR::XMLEncodeWithAutoRelease(plain, false).get(), plain.get());
    EXPECT_EQ(cloudEncodingResult(CR::XMLEncodeTakingOwnership(u"a&b"_s, false)), u"a&amp;b");
    EXPECT_EQ(cloudEncodingResult(CR::XMLEncodeWithAutoRelease(u"\u00E9"_s, false)), u"&#233;");
}

// Runs between escapes are found eight units at a time: every escaped kind on every side of a
// block's edge, in both modes, against escaping one unit at a time.
TEST(CloudEncodings, XMLEscapingAcrossBlockEdges) {
    // The markup tests come before the test for 0x80, and keepNonASCII affects just the latter.
    // U+007F therefore stays in both modes, while U+FFFF becomes &#65535; unless kept.
    const auto escapeEach = [](const std::u16string& text, bool keepNonASCII) {
        std::u16string out;
        for (const char16_t c : text) {
            if (c == u'<') out += u"&lt;";
            else if (c == u'>') out += u"&gt;";
            else if (c == u'&') out += u"&amp;";
            else if (c == u'"') out += u"&quot;";
            else if (c >= 0x80 && !keepNonASCII) {
                out += u"&#";
                for (const char digit : std::to_string(int{c})) out += static_cast<char16_t>(digit);
                out += u';';
            } else {
                out += c;
            }
        }
        return out;
    };
    for (const char16_t special : {u'<', u'>', u'&', u'"', u'\u00E9', u'\u20AC', u'\uFFFF', u'\u007F'}) {
        for (const size_t at : {0, 6, 7, 8, 9, 15, 16, 30, 31}) {
            std::u16string text(32, u'a');
            text[at] = special;
            // Adds a second escape 13 units further on, wrapping round: for 30 it lands on 43 % 32
            // = 11. It cannot hit the special unit itself, and it checks that the run after one
            // escape is picked up correctly.
            text[(at + 13) % 32] = u'&';
            for (const bool keepNonASCII : {false, true}) {
                EXPECT_EQ(cloudEncodingResult(CR::XMLEncode(String::create(text), keepNonASCII)),
                          escapeEach(text, keepNonASCII))
                    << int(special) << " at " << at << (keepNonASCII ? ", kept" : "");
            }
        }
    }
    // Long texts are escaped a slice of output at a time: escapes of every width every few units,
    // so that slices end before, inside and after an escape, and texts ending on every offset of
    // a block; the longest is counted past the point where the length's counters are summed.
    const std::u16string pattern = u"ab<cd\u00E9e&fg\"hij>kl\uFFFFmno\u20ACp";
    for (const size_t length : {2040, 2047, 2048, 2049, 2055, 4099, 6150, 131080}) {
        std::u16string text;
        while (text.size() < length) text += pattern;
        text.resize(length);
        for (const bool keepNonASCII : {false, true}) {
            EXPECT_EQ(cloudEncodingResult(CR::XMLEncode(String::create(text), keepNonASCII)),
                      escapeEach(text, keepNonASCII))
                << length << (keepNonASCII ? ", kept" : "");
        }
    }
}

TEST(CloudEncodings, PercentEncoding) {
    struct Case {
        const char* name;
        const char16_t* text;
        const char16_t* expected;
    } cases[] = {
        {"after UTF-8", u"a b/\u00C3\u00A9", u"a%20b/%c3%a9"},
        {"never encoded", u"-._~/AZaz09", u"-._~/AZaz09"},
        {"low byte only", u"\u0141", u"%41"},
        {"percent itself", u"%", u"%25"},
    };
    // The whole unit decides whether to escape, but its low byte is what gets written: U+0141
    // becomes %41 although 0x41 alone is a plain A. Hex digits are lower case, and a percent sign
    // is escaped again, so encoding twice changes the text.
    for (const Case& c : cases)
        EXPECT_EQ(cloudEncodingResult(CR::DoURIEncode(cloudEncodingText(c.text))), c.expected) << c.name;
    // Unlike UTF8Encode, this call does not stop at U+0000 but writes it as %00.
    EXPECT_EQ(cloudEncodingResult(CR::DoURIEncode(String::create(std::u16string(u"a\0b", 3)))), u"a%00b");
    EXPECT_TRUE(CR::DoURIEncode(nullptr)->empty());

    EXPECT_EQ(cloudEncodingResult(CR::URIEncode(CR::UTF8Encode(u"a b/\u00E9"_s))), u"a%20b/%c3%a9");
    const Ref<String> clean = u"docs/file.txt"_s;
    // URIEncode makes a new string even when nothing needs escaping; URIEncodeTakingOwnership
    // hands the same object back.
    const Ref<String> copy = CR::URIEncode(clean);
    EXPECT_NE(copy.get(), clean.get());
    EXPECT_EQ(copy->u16(), clean->u16());
    EXPECT_EQ(CR::URIEncode(nullptr).get(), CR::GetEmptyString().get());
    EXPECT_EQ(CR::URIEncodeTakingOwnership(clean).get(), clean.get());
    EXPECT_EQ(cloudEncodingResult(CR::URIEncodeTakingOwnership(u"a b"_s)), u"a%20b");
    EXPECT_FALSE(CR::NeedsURIEncoding(nullptr));
    EXPECT_TRUE(CR::NeedsURIEncoding(u"a+b"_s));
    EXPECT_TRUE(CR::CHR_TO_BE_URI_ENCODED(u'\u00E9'));
    EXPECT_FALSE(CR::CHR_TO_BE_URI_ENCODED(u'~'));
}
