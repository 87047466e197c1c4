// The query codec: escaping and unescaping texts, and writing and reading a URL's query.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "exchange/URLQuery.h"
#include "platform/foundation/Number.h"

namespace tsr {
namespace {

Ref<String> text16(std::u16string_view text) { return String::create(text); }

// Each character outside the unreserved set is escaped as its UTF-8 bytes, one uppercase %XX per
// byte, so the euro sign becomes three escapes and the emoji four. The codec does not look for
// escapes already present: "%41" comes out as "%2541", so encoding a text twice changes it twice.
TEST(URLQuery, EncodeEscapesAllButUnreservedCharacters) {
    struct Case {
        std::u16string_view in;
        const char* out;
    };
    // clang-format off
    const Case cases[] = {
        {u"a b&c", "a%20b%26c"},
        {u"50%", "50%25"},
        {u"AZaz09-._~", "AZaz09-._~"},
        {u"!*'();:@&=+$,/?%#[]", "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D"},
        {u"\u00e9\u20ac", "%C3%A9%E2%82%AC"},
        {u"\U0001F600", "%F0%9F%98%80"},
        {u"%41", "%2541"},
        {u"\n\x7f", "%0A%7F"},
        {u"", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        Ref<String> encoded = NSURL::urlEncode(text16(c.in).get());
        // Stops before the dereference below. It also pins that empty input gives an empty string
        // here, not null.
        ASSERT_TRUE(encoded);
        EXPECT_EQ(encoded->toUTF8(), c.out);
    }
    EXPECT_EQ(NSURL::urlEncode(nullptr), nullptr);
    // A lone high surrogate has no UTF-8 form, so the whole text is refused with null instead of
    // being encoded with a replacement character.
    EXPECT_EQ(NSURL::urlEncode(text16(std::u16string(1, char16_t(0xD800))).get()), nullptr);
}

// The plus must be read before or apart from the escapes: in "a+b%2Bc" the bare plus turns into a
// space while the escaped one stays a plus. Failure covers the whole text, both for broken escapes
// ("%4", "%zz") and for bytes that are not UTF-8, such as "%C3" cut short or "%ED%A0%80", which
// would spell a surrogate.
TEST(URLQuery, DecodeReadsPlusAsSpaceAndEscapesAsUTF8) {
    struct Case {
        std::u16string_view in;
        std::optional<std::u16string_view> out;
    };
    // clang-format off
    const Case cases[] = {
        {u"a+b%2Bc", u"a b+c"},
        {u"%E2%82%AC", u"\u20ac"},
        {u"%e2%82%ac", u"\u20ac"},
        {u"\u00e9+%C3%A9", u"\u00e9 \u00e9"},
        {u"plain", u"plain"},
        {u"", u""},
        {u"%FF", std::nullopt},
        {u"%zz", std::nullopt},
        {u"%4", std::nullopt},
        {u"abc%", std::nullopt},
        {u"%C3", std::nullopt},
        {u"%ED%A0%80", std::nullopt},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.in.begin(), c.in.end()));
        Ref<String> decoded = NSURL::urlDecode(text16(c.in).get());
        // The optional keeps refusal apart from an empty result: "" must decode to an empty
        // string, "%FF" to null.
        ASSERT_EQ(decoded != nullptr, c.out.has_value());
        if (decoded) EXPECT_EQ(decoded->view(), *c.out);
    }
    EXPECT_EQ(NSURL::urlDecode(nullptr), nullptr);
}

TEST(URLQuery, EncodeThenDecodeGivesTheTextBack) {
    // The text holds a space, a percent and a plus together. Since the encoder writes "%20" and
    // "%2B", the decoder's reading of a bare plus as a space cannot alter the result.
    const std::u16string text = u"Quarterly report: 50% + \u00e9t\u00e9 \u20ac & more/\U0001F600?";
    Ref<String> encoded = NSURL::urlEncode(text16(text).get());
    ASSERT_TRUE(encoded);
    EXPECT_EQ(NSURL::urlDecode(encoded.get())->view(), text);
}

TEST(URLQuery, QueryStringKeepsTheSetsOrderAndSkipsPairsThatDoNotEncode) {
    Ref<MutableDictionary> one = MutableDictionary::create();
    // The value comes first and the key second, so this stores "My File" under "title".
    one->setObjectForKey(String::literal(u"My File"), String::literal(u"title"));
    EXPECT_EQ(NSURL::queryStringForAttributes(one.get())->toUTF8(), "?title=My%20File");

    // The keys are not in alphabetical order, so the expected string shows that pairs come out as
    // they were set. Booleans are written as 1 and 0, numbers in decimal, and keys are escaped
    // just as values are.
    Ref<MutableDictionary> several = MutableDictionary::create();
    several->setObjectForKey(String::literal(u"z"), String::literal(u"second"));
    several->setObjectForKey(Number::withBool(true), String::literal(u"yes"));
    several->setObjectForKey(Number::withBool(false), String::literal(u"no"));
    several->setObjectForKey(Number::withInt(42), String::literal(u"n"));
    several->setObjectForKey(String::literal(u"a=b"), String::literal(u"k&k"));
    EXPECT_EQ(NSURL::queryStringForAttributes(several.get())->toUTF8(), "?second=z&yes=1&no=0&n=42&k%26k=a%3Db");

    // A pair that cannot be escaped does not take the "?".
    Ref<MutableDictionary> skipped = MutableDictionary::create();
    skipped->setObjectForKey(String::create(std::u16string(1, char16_t(0xDC00))), String::literal(u"bad"));
    skipped->setObjectForKey(String::literal(u"1"), String::literal(u"good"));
    EXPECT_EQ(NSURL::queryStringForAttributes(skipped.get())->toUTF8(), "?good=1");
    // With pairs present but none writable the result is an empty string, while a dictionary
    // without pairs gives null below. Callers have to handle both.
    Ref<MutableDictionary> allSkipped = MutableDictionary::create();
    allSkipped->setObjectForKey(String::create(std::u16string(1, char16_t(0xDC00))), String::literal(u"bad"));
    EXPECT_EQ(NSURL::queryStringForAttributes(allSkipped.get())->toUTF8(), "");

    EXPECT_EQ(NSURL::queryStringForAttributes(MutableDictionary::create().get()), nullptr);
    EXPECT_EQ(NSURL::queryStringForAttributes(nullptr), nullptr);
}

// Components are cut at "&" and then at the first "=", so "c=x=y" gives "x=y" under "c", while an
// empty component or a bare "flag" is dropped. Keys are decoded whatever decodeValues says; a
// value that does not decode costs its pair only when decoding is asked for. A repeated key keeps
// its last value, and the fragment is not read.
TEST(URLQuery, ExtractSplitsComponentsAtTheirFirstEquals) {
    struct Case {
        const char* url;
        bool decodeValues;
        std::vector<std::pair<std::u16string, std::u16string>> expected;
    };
    // clang-format off
    const Case cases[] = {
        {"s://h?a=1&&b=2&flag&c=x=y", false, {{u"a", u"1"}, {u"b", u"2"}, {u"c", u"x=y"}}},
        {"s://h?t=a%20b+c", false, {{u"t", u"a%20b+c"}}},
        {"s://h?t=a%20b+c", true, {{u"t", u"a b c"}}},
        {"s://h?k=", true, {{u"k", u""}}},
        {"s://h?=v", true, {{u"", u"v"}}},
        {"s://h?k=1&k=2", true, {{u"k", u"2"}}},
        {"s://h?my%20key=1", false, {{u"my key", u"1"}}},
        {"s://h?my%20key=1", true, {{u"my key", u"1"}}},
        {"s://h?bad%FF=1&v=%FF&ok=1", true, {{u"ok", u"1"}}},
        {"s://h?v=%FF", false, {{u"v", u"%FF"}}},
        {"s://h?a=1#b=2", true, {{u"a", u"1"}}},
        {"s://h", true, {}},
        {"s://h?", true, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The same URL appears with both settings, so the trace needs the flag to tell the two
        // cases apart.
        SCOPED_TRACE(std::string(c.url) + (c.decodeValues ? " decoded" : " raw"));
        Ref<URL> url = URL::URLWithString(std::string_view(c.url));
        ASSERT_TRUE(url);
        Ref<MutableDictionary> found = NSURL::extractQueryAttributes(url.get(), c.decodeValues);
        ASSERT_TRUE(found);
        // Together with the lookups below, the count rules out extra keys such as "flag" or an
        // undecodable one.
        EXPECT_EQ(found->count(), c.expected.size());
        for (const auto& [key, value] : c.expected) {
            const String* got = cast<String>(found->objectForKey(String::create(key).get()));
            ASSERT_TRUE(got) << std::string(key.begin(), key.end());
            EXPECT_EQ(got->view(), value);
        }
    }
    // A null URL still gives a dictionary, unlike queryStringForAttributes, which answers null
    // with null.
    EXPECT_EQ(NSURL::extractQueryAttributes(nullptr, true)->count(), 0u);
}

}  // namespace
}  // namespace tsr
