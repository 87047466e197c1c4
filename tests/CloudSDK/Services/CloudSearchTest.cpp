/*
 * Runs the searching, splitting, digit grouping and buffer functions of CloudRirizoReruzu against
 * fixed expected answers. The search tests feed tables of small lambdas through one shared row
 * type, and a failing row prints its name. Across the searches -1 stands for "not found", and null
 * texts and out-of-range starts are expected to give it too. Two pieces of state outlive a single
 * call: the DebugHelper assertion counter, which is read as a difference, and the engine's number
 * separators, which one test changes and then puts back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "CloudSDK/Services/CloudRirizoReruzu_Dates.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Search.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "engine/foundation/DebugHelper.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "platform/foundation/Foundation.h"
#include "tests/CloudSDK/Services/CloudArrayFixtures.h"

using namespace tsr;
namespace CR = tsr::CloudRirizoReruzu;

using tsr::testing::CloudSpelled;

namespace {

// A null pointer stays a null String while u"" becomes an empty one, so a table can test the two
// inputs apart. The text is read up to its first zero unit, so a row cannot hold an embedded zero.
Ref<String> cloudSearchText(const char16_t* text) { return text ? String::create(std::u16string(text)) : nullptr; }

// One search of a text and the index it must answer.
struct CloudSearchCase {
    const char* name;
    // A plain function pointer, so the lambdas in the tables can capture nothing. Each one carries
    // its sought text and start index as literals.
    int32_t (*search)(const String*);
    const char16_t* text;
    int32_t expected;
};

// Returns how many assertions f added, not the counter itself, so reports left by earlier tests do
// not matter.
template <class F>
uint32_t cloudSearchAssertionsDuring(F f) {
    const uint32_t before = DebugHelper::get_uiAssertions();
    f();
    return DebugHelper::get_uiAssertions() - before;
}

}  // namespace

TEST(CloudSearch, CharacterSearches) {
    // Going backwards from 2 in "abcabc" passes c and b and stops at the a at 0; going forwards
    // stops at 3. The start must lie below the length in both directions: from 6 even the
    // backwards search answers -1, although an a stands at 3.
    const CloudSearchCase cases[] = {
        {"backwards from 2", [](const String* s) { return CR::FindCharEx(s, u'a', 2, true); }, u"abcabc", 0},
        {"forwards from 2", [](const String* s) { return CR::FindCharEx(s, u'a', 2, false); }, u"abcabc", 3},
        {"forwards from the length", [](const String* s) { return CR::FindCharEx(s, u'a', 6, false); }, u"abcabc", -1},
        {"backwards from the length", [](const String* s) { return CR::FindCharEx(s, u'a', 6, true); }, u"abcabc", -1},
        {"from", [](const String* s) { return CR::FindCharFrom(s, u'c', 3); }, u"abcabc", 5},
        {"first", [](const String* s) { return CR::FindChar(s, u'c'); }, u"abcabc", 2},
        {"absent", [](const String* s) { return CR::FindChar(s, u'z'); }, u"abcabc", -1},
        {"last", [](const String* s) { return CR::ReverseFindChar(s, u'b'); }, u"abcabc", 4},
        {"reverse in empty", [](const String* s) { return CR::ReverseFindChar(s, u'a'); }, u"", -1},
        {"reverse in null", [](const String* s) { return CR::ReverseFindChar(s, u'a'); }, nullptr, -1},
        {"first in null", [](const String* s) { return CR::FindChar(s, u'a'); }, nullptr, -1},
        {"one of", [](const String* s) { return CR::FindOneOf(s, u"xc"_s); }, u"abcabc", 2},
        {"one of an empty set", [](const String* s) { return CR::FindOneOf(s, u""_s); }, u"abcabc", -1},
        {"one of in null", [](const String* s) { return CR::FindOneOf(s, u"a"_s); }, nullptr, -1},
    };
    // The String made for the row is a temporary that lives until the whole EXPECT_EQ expression
    // ends, so the raw pointer handed to the search stays valid during the call.
    for (const CloudSearchCase& c : cases) EXPECT_EQ(c.search(cloudSearchText(c.text)), c.expected) << c.name;
}

TEST(CloudSearch, SubstringSearches) {
    // A match has to begin at or after the start: "ab" sought from 4 in "abcab" gives -1 because
    // its last occurrence begins at 3. An empty sought text is never found, unlike with
    // std::u16string::find, which would answer 0.
    const CloudSearchCase cases[] = {
        {"case-sensitive", [](const String* s) { return CR::FindString(s, u"bc"_s); }, u"abcabc", 1},
        {"case matters", [](const String* s) { return CR::FindString(s, u"ABC"_s); }, u"xxabc", -1},
        {"no case", [](const String* s) { return CR::FindStringNoCase(s, u"ABC"_s); }, u"xxabc", 2},
        {"literal no case", [](const String* s) { return CR::FindStringLiteralNoCase(s, u"aBc"_s); }, u"xxABC", 2},
        {"empty sought", [](const String* s) { return CR::FindString(s, u""_s); }, u"abc", -1},
        {"in null", [](const String* s) { return CR::FindString(s, u"a"_s); }, nullptr, -1},
        {"from 0 in empty", [](const String* s) { return CR::FindStringFrom(s, u"a"_s, 0); }, u"", -1},
        {"from null", [](const String* s) { return CR::FindStringFrom(s, u"a"_s, 0); }, nullptr, -1},
        {"from 2", [](const String* s) { return CR::FindStringFrom(s, u"bc"_s, 2); }, u"abcabc", 4},
        {"must lie after start", [](const String* s) { return CR::FindStringFrom(s, u"ab"_s, 4); }, u"abcab", -1},
        {"from no case", [](const String* s) { return CR::FindStringFromNoCase(s, u"BC"_s, 2); }, u"abcabc", 4},
        {"from the end", [](const String* s) { return CR::FindStringFrom(s, u"c"_s, 3); }, u"abc", -1},
    };
    for (const CloudSearchCase& c : cases) EXPECT_EQ(c.search(cloudSearchText(c.text)), c.expected) << c.name;
}

TEST(CloudSearch, CallerErrorsAreReportedInsteadOfRaised) {
    // The engine raises for both; this layer reports them and finds nothing.
    int32_t found = 0;
    // Start 4 is one past the length of "abc", which is 3. Each of these calls must raise the
    // counter by exactly one and still return normally.
    EXPECT_EQ(cloudSearchAssertionsDuring([&] { found = CR::FindStringFrom(u"abc"_s, u"c"_s, 4); }), 1u);
    EXPECT_EQ(found, -1);
    EXPECT_EQ(cloudSearchAssertionsDuring([&] { found = CR::FindString(u"abc"_s, nullptr); }), 1u);
    EXPECT_EQ(found, -1);
    EXPECT_EQ(cloudSearchAssertionsDuring([&] { found = CR::FindStringFromNoCase(u"abc"_s, u"C"_s, 99); }), 1u);
    EXPECT_EQ(found, -1);
}

TEST(CloudSearch, ByteBufferSearches) {
    const uint8_t bytes[] = {'x', 'a', 'b', 'c', 'a', 'b'};
    const uint32_t n = sizeof bytes;
    // The buffer reads x a b c a b, so "ab" is found at 1, or at 4 when starting from 2, and "abc"
    // from 4 has only two bytes left. U+0161 has the low byte 0x61, which is 'a': a search that
    // cut units down to bytes would wrongly find the pattern at 1. In the last row 4294967295 + 2
    // wraps to 1 in 32 bits, which would slip past a simple comparison with the length 6.
    struct Case {
        const char* name;
        const char16_t* pattern;
        uint32_t length;
        uint32_t start;
        int32_t expected;
    } cases[] = {
        {"first", u"ab", n, 0, 1},
        {"from past the first", u"ab", n, 2, 4},
        {"ends at the last byte", u"cab", n, 0, 3},
        {"longer than what is left", u"abc", n, 4, -1},
        {"empty pattern", u"", n, 0, -1},
        {"empty pattern at the end", u"", n, n, -1},
        {"unit above 0xFF never matches", u"\u0161b", n, 0, -1},
        {"start plus length past 32 bits", u"ab", n, std::numeric_limits<uint32_t>::max(), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CR::FindStringInBinrayFrom(bytes, c.length, cloudSearchText(c.pattern), c.start), c.expected)
            << c.name;
    EXPECT_EQ(CR::FindStringInBinrayFrom(bytes, n, nullptr, 0), -1);
    EXPECT_EQ(CR::FindCharInBinrayFrom(bytes, n, u'b', 3), 5);
    EXPECT_EQ(CR::FindCharInBinrayFrom(bytes, n, u'x', 1), -1);
    // The low byte of 0x178 is 0x78, the 'x' at index 0, so this too fails if the unit is narrowed
    // before comparing.
    EXPECT_EQ(CR::FindCharInBinrayFrom(bytes, n, 0x178, 0), -1);
}

TEST(CloudSearch, UnquotedSearches) {
    // In the quoted row the escaped quote at 4 does not end the stretch that opens at 0; the quote
    // at 7 does. The commas at 2 and 6 are therefore skipped and the one at 9 is found. For
    // brackets the start must be the opening bracket itself: in "(a(b)c)" the inner pair closes at
    // 4 and the outer one at 6, while starting "(a)" at 1 finds nothing.
    const CloudSearchCase cases[] = {
        {"plain comma", [](const String* s) { return CR::FindUnquotedChar(s, u',', 0); }, u"a,b", 1},
        {"comma after a quoted stretch", [](const String* s) { return CR::FindUnquotedChar(s, u',', 0); },
         u"\"x,\\\"y,\"z,w", 9},
        {"negative start", [](const String* s) { return CR::FindUnquotedChar(s, u',', -1); }, u"a,b", -1},
        {"start at the length", [](const String* s) { return CR::FindUnquotedChar(s, u',', 3); }, u"a,b", -1},
        {"the quote itself", [](const String* s) { return CR::FindUnquotedChar(s, u'"', 0); }, u"ab\"c\"", 2},
        {"bracket from the opening one", [](const String* s) { return CR::FindUnquotedClosingBracket(s, '(', ')', 0); },
         u"(a(b)c)", 6},
        {"bracket inside quotes skipped",
         [](const String* s) { return CR::FindUnquotedClosingBracket(s, '(', ')', 0); }, u"(\")\")", 4},
        {"started after the opening one",
         [](const String* s) { return CR::FindUnquotedClosingBracket(s, '(', ')', 1); }, u"(a)", -1},
        {"open equals close", [](const String* s) { return CR::FindUnquotedClosingBracket(s, '|', '|', 0); }, u"|a|",
         -1},
    };
    for (const CloudSearchCase& c : cases) EXPECT_EQ(c.search(cloudSearchText(c.text)), c.expected) << c.name;
}

TEST(CloudSearch, SplittingOnce) {
    Ref<MutableString> head = MutableString::create(u"old");
    Ref<MutableString> tail = MutableString::create(u"old");
    // Only the first separator splits, so the second '=' stays in the tail.
    EXPECT_TRUE(CR::DoSplitString(u"key=value=x"_s, u'=', head, tail));
    EXPECT_EQ(head->u16(), u"key");
    EXPECT_EQ(tail->u16(), u"value=x");
    // Without a separator the whole text goes to the head and the tail is emptied. The "value=x"
    // left from the call before must not survive.
    EXPECT_FALSE(CR::DoSplitString(u"key"_s, u'=', head, tail));
    EXPECT_EQ(head->u16(), u"key");
    EXPECT_EQ(tail->u16(), u"");
    // A null text empties the head, and a null tail is accepted.
    EXPECT_FALSE(CR::DoSplitString(nullptr, u'=', head, nullptr));
    EXPECT_EQ(head->u16(), u"");

    // The same two holders serve both calls, so the second must replace what the first stored.
    // When nothing is split the tail holds an empty string object, not null, and the cast below
    // relies on that.
    CloudObjectRef headRef;
    CloudObjectRef tailRef;
    EXPECT_TRUE(CR::SplitString_(u"a:b"_s, u':', &headRef, &tailRef));
    EXPECT_EQ(cast<String>(headRef.Object())->u16(), u"a");
    EXPECT_EQ(cast<String>(tailRef.Object())->u16(), u"b");
    EXPECT_FALSE(CR::SplitString_(u"ab"_s, u':', &headRef, &tailRef));
    EXPECT_EQ(cast<String>(headRef.Object())->u16(), u"ab");
    EXPECT_TRUE(cast<String>(tailRef.Object())->empty());
    headRef.ReleaseRef();
    tailRef.ReleaseRef();
}

TEST(CloudSearch, SplittingIntoFields) {
    struct Case {
        const char16_t* text;
        char16_t separator;
        // An empty text and a null one both give a single null marker, not an empty list. A
        // separator inside quotes does not split and the quotes stay in the field, yet a quote can
        // itself be the separator, as in the last row.
        std::u16string expected;  // fields joined by '|', '-' for the null marker
    } cases[] = {
        {u"a,,b", u',', u"a|-|b"}, {u"\"x,y\",z", u',', u"\"x,y\"|z"},
        {u"", u',', u"-"},         {nullptr, u',', u"-"},
        {u"a,", u',', u"a|-"},     {u"a\"b", u'"', u"a|b"},
    };
    for (const Case& c : cases) {
        Ref<MutableArray> fields = CR::CreateArray();
        // An element placed beforehand shows that splitting appends to the array without clearing
        // it. The loop below therefore starts at 1, and index 0 is checked at the end.
        CR::AddObjectToArray(fields, u"kept"_s, true);
        CR::SplitStringIntoArray(cloudSearchText(c.text), c.separator, fields);
        std::u16string joined;
        for (uint32_t i = 1; i < CR::CountSafe(fields); ++i) {
            if (i > 1) joined += u'|';
            Object* field = CR::GetObjectAt_(fields, i);
            // Empty fields are stored as a null marker that is no String, so the marker has to be
            // recognised before the cast.
            joined += CR::IsNull(field) ? u"-" : cast<String>(field)->u16();
        }
        EXPECT_EQ(joined, c.expected) << (c.text ? String::create(std::u16string(c.text))->toUTF8() : "null");
        EXPECT_EQ(cast<String>(CR::GetObjectAt_(fields, 0))->u16(), u"kept");
    }
}

TEST(CloudSearch, ThousandSeparatorsReadTheLibrarysOwnSeparators) {
    // The engine's separators are shared by the whole process, so they are kept here and put back
    // at the end; otherwise later tests would format numbers with the swapped pair.
    const char16_t engineDecimal = RirizoReruzu::get_cDecimalSeparator();
    const char16_t engineThousand = RirizoReruzu::get_cThousandSeparator();
    // The engine's separators are set the other way round, so a mix-up shows.
    RirizoReruzu::set_cDecimalSeparator(u',');
    RirizoReruzu::set_cThousandSeparator(u'.');
    CR::set_cDecimalSeparator(u'.');
    CR::set_cThousandSeparator(u',');
    // Groups of three are counted leftwards from the decimal separator, or from the end if there
    // is none, and units other than digits take up a place: "12a4567" falls into 1, 2a4 and 567. A
    // leading minus gets no separator after it, although "-123456" has six digits behind it.
    struct Case {
        const char16_t* before;
        const char16_t* after;
    } cases[] = {
        {u"1234567", u"1,234,567"},
        {u"1234.5", u"1,234.5"},
        {u"-123456", u"-123,456"},
        {u"123", u"123"},
        {u"", u""},
        {u".5", u".5"},
        {u"$1234", u"$1,234"},
        {u"12a4567", u"1,2a4,567"},
    };
    for (const Case& c : cases) {
        Ref<MutableString> text = MutableString::create(c.before);
        CR::AddThousandSeparators(text);
        EXPECT_EQ(text->u16(), c.after);
    }
    CR::AddThousandSeparators(nullptr);
    RirizoReruzu::set_cDecimalSeparator(engineDecimal);
    RirizoReruzu::set_cThousandSeparator(engineThousand);
}

TEST(CloudSearch, CharacterBuffers) {
    uint8_t buffer[8];
    // Filling with 0xEE makes every byte that the call leaves alone visible.
    std::fill(std::begin(buffer), std::end(buffer), 0xEE);
    // Sizes are in bytes and include the terminator: two units and a zero unit make 6. The seventh
    // byte must still be 0xEE.
    EXPECT_EQ(CR::StringToBuffer(u"ab"_s, buffer, sizeof buffer), 6u);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 7), (std::vector<uint8_t>{0x61, 0, 0x62, 0, 0, 0, 0xEE}));

    std::fill(std::begin(buffer), std::end(buffer), 0xEE);
    // Null is written as an empty text, so the terminator alone fills the 2 bytes.
    EXPECT_EQ(CR::StringToBuffer(nullptr, buffer, 2), 2u);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 3), (std::vector<uint8_t>{0, 0, 0xEE}));

    // A size below what the text needs receives nothing at all, and learns the size it needs.
    std::fill(std::begin(buffer), std::end(buffer), 0xEE);
    // Three units and the terminator need 8 bytes, so 7 is one byte short.
    EXPECT_EQ(CR::StringToBuffer(u"\u0161bc"_s, buffer, 7), 8u);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 8), std::vector<uint8_t>(8, 0xEE));

    // The caller owns the returned memory and must release it with std::free, not delete. The
    // bytes of each unit come low one first, so U+0161 reads 0x61, 0x01.
    uint8_t* bytes = CR::GetBuffer(u"\u0161b"_s);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 6), (std::vector<uint8_t>{0x61, 0x01, 0x62, 0, 0, 0}));
    std::free(bytes);
    // Null yields an allocated buffer holding just the terminator, so the result can be read and
    // freed like any other.
    char16_t* units = CR::GetTCharBuffer(nullptr);
    EXPECT_EQ(units[0], 0);
    std::free(units);
    units = CR::GetTCharBuffer(u"xy"_s);
    EXPECT_EQ(std::u16string(units), u"xy");
    std::free(units);
}
