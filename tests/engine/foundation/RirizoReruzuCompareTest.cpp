#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Arrays.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/foundation/RirizoReruzu_TextEdit.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/TextServices.h"

using namespace tsr;
namespace RR = tsr::RirizoReruzu;

namespace {

// nullptr stands for a null string.
Ref<String> S(const char16_t* text) { return text ? String::create(std::u16string_view(text)) : nullptr; }

class RirizoReruzuCompare : public ::testing::Test {
protected:
    void SetUp() override { tsr::text::SetCurrentLocale("en_US"); }
    void TearDown() override { tsr::text::SetCurrentLocale(nullptr); }
};

TEST_F(RirizoReruzuCompare, MatchAndCompareTreatNullAndEmptyAlike) {
    struct Case {
        const char16_t *a, *b;
        bool match, matchNoCase;
        int32_t order;
    };
    const Case cases[] = {
        {nullptr, u"", true, true, 0},
        {u"", u"a", false, false, 1},
        {u"a", nullptr, false, false, -1},
        {nullptr, nullptr, true, true, 0},
        {u"a", u"a", true, true, 0},
        {u"a", u"A", false, true, -1},
        {u"a", u"B", false, false, -1},
        {u"b", u"a", false, false, 1},
        {u"e", u"\u00e9", false, false, -1},
        // Canonically equivalent forms (precomposed and combining accent) are the same text.
        {u"\u00e9", u"e\u0301", true, true, 0},
    };
    for (const Case& c : cases) {
        const Ref<String> a = S(c.a), b = S(c.b);
        EXPECT_EQ(RR::MatchString(a, b), c.match);
        EXPECT_EQ(RR::MatchStringNoCase(a, b), c.matchNoCase);
        EXPECT_EQ(RR::CompareStrings(a, b), c.order);
        EXPECT_EQ(RR::MatchStringWithRelease(a, b), c.matchNoCase);
        EXPECT_EQ(RR::MatchStringWithRelease_(a, b), c.matchNoCase);
    }
    EXPECT_EQ(RR::CompareStringsNoCase(u"a"_s, u"A"_s), 0);
    EXPECT_EQ(RR::CompareStringsNoCase(u""_s, u"A"_s), 1);
    EXPECT_EQ(RR::CompareStringsNoCase(u"b"_s, u"A"_s), 1);

    EXPECT_TRUE(RR::MatchStringLiteral(nullptr, u""_s));
    EXPECT_TRUE(RR::MatchStringLiteral(u""_s, nullptr));
    EXPECT_FALSE(RR::MatchStringLiteral(u"x"_s, u""_s));
    EXPECT_FALSE(RR::MatchStringLiteral(u"x"_s, nullptr));
    EXPECT_TRUE(RR::MatchStringLiteral(u"x"_s, u"x"_s));
    EXPECT_TRUE(RR::MatchStringLiteralNoCase(u"Xy"_s, u"xY"_s));
    EXPECT_TRUE(RR::MatchStringWithChar(u"="_s, u'='));
    EXPECT_FALSE(RR::MatchStringWithChar(u"=="_s, u'='));
}

TEST_F(RirizoReruzuCompare, CharacterSearch) {
    auto dots = u"a.b.c"_s;
    EXPECT_EQ(RR::FindChar(dots, u'.'), 1);
    EXPECT_EQ(RR::ReverseFindChar(dots, u'.'), 3);
    EXPECT_EQ(RR::FindCharFrom(dots, u'.', 4), -1);
    EXPECT_EQ(RR::FindCharFrom(dots, u'.', 2), 3);
    EXPECT_EQ(RR::FindCharEx(dots, u'.', 2, true), 1);
    EXPECT_EQ(RR::FindCharEx(dots, u'.', 5, true), -1);
    EXPECT_EQ(RR::FindChar(nullptr, u'.'), -1);
    EXPECT_EQ(RR::ReverseFindChar(u""_s, u'.'), -1);
    EXPECT_EQ(RR::ReverseFindChar(dots, u'x'), -1);

    EXPECT_EQ(RR::FindOneOf(dots, u""_s), -1);
    EXPECT_EQ(RR::FindOneOf(dots, nullptr), -1);
    EXPECT_EQ(RR::FindOneOf(nullptr, u"."_s), -1);
    EXPECT_EQ(RR::FindOneOf(dots, u"cb"_s), 2);
}

TEST_F(RirizoReruzuCompare, SubstringSearch) {
    struct Case {
        const char16_t *text, *sought;
        uint32_t start;
        int32_t exact, noCase;
    };
    const Case cases[] = {
        {u"Hello World", u"World", 0, 6, 6}, {u"Hello World", u"WORLD", 0, -1, 6},
        {u"Hello World", u"", 0, -1, -1},    {u"", u"", 0, -1, -1},
        {u"abcabc", u"bc", 2, 4, 4},         {u"abcabc", u"bc", 6, -1, -1},
        {u"ab", u"abc", 0, -1, -1},          {u"Stra\u00dfe", u"STRASSE", 0, -1, -1},
        {u"x\u0130y", u"\u0130Y", 0, -1, 1}, {u"\u00c9T\u00c9", u"\u00e9t\u00e9", 0, -1, 0},
    };
    for (const Case& c : cases) {
        const Ref<String> text = S(c.text), sought = S(c.sought);
        EXPECT_EQ(RR::FindStringFrom(text, sought, c.start), c.exact) << c.start;
        EXPECT_EQ(RR::FindStringFromNoCase(text, sought, c.start), c.noCase) << c.start;
        if (c.start == 0) {
            EXPECT_EQ(RR::FindString(text, sought), c.exact);
            EXPECT_EQ(RR::FindStringNoCase(text, sought), c.noCase);
            EXPECT_EQ(RR::FindStringLiteralNoCase(text, sought), c.noCase);
        }
    }
    EXPECT_EQ(RR::FindString(nullptr, u"a"_s), -1);
    EXPECT_THROW(RR::FindString(u"a"_s, nullptr), Exception);
    EXPECT_THROW(RR::FindStringFrom(u"a"_s, u"a"_s, 2), Exception);

    // A caller that loops on the result advances past every match and stops.
    auto text = u"a--b--c"_s;
    int matches = 0;
    for (uint32_t from = 0;;) {
        const int32_t at = RR::FindStringFrom(text, u"--"_s, from);
        if (at < 0) break;
        ++matches;
        from = static_cast<uint32_t>(at) + 2;
    }
    EXPECT_EQ(matches, 2);
}

TEST_F(RirizoReruzuCompare, ByteSearch) {
    const uint8_t bytes[] = {'P', 'K', 3, 4, 'x', 'P', 'K', 5, 6};
    EXPECT_EQ(RR::FindStringInBinrayFrom(bytes, 9, u"PK"_s, 0), 0);
    EXPECT_EQ(RR::FindStringInBinrayFrom(bytes, 9, u"PK"_s, 1), 5);
    EXPECT_EQ(RR::FindStringInBinrayFrom(bytes, 9, u"PK\u0005\u0006"_s, 0), 5);
    EXPECT_EQ(RR::FindStringInBinrayFrom(bytes, 8, u"PK\u0005\u0006"_s, 0), -1);  // runs past length
    EXPECT_EQ(RR::FindStringInBinrayFrom(bytes, 9, u"PK"_s, 8), -1);
    EXPECT_EQ(RR::FindStringInBinrayFrom(bytes, 9, u"\u0150K"_s, 0), -1);  // 0x150 never equals 0x50
    EXPECT_EQ(RR::FindStringInBinrayFrom(bytes, 9, u""_s, 0), -1);
    EXPECT_EQ(RR::FindStringInBinrayFrom(bytes, 9, u"x"_s, 0xFFFFFFFFu), -1);

    EXPECT_EQ(RR::FindCharInBinrayFrom(bytes, 9, 'K', 2), 6);
    EXPECT_EQ(RR::FindCharInBinrayFrom(bytes, 6, 'K', 2), -1);
    EXPECT_EQ(RR::FindCharInBinrayFrom(bytes, 9, 0x14B, 0), -1);
}

TEST_F(RirizoReruzuCompare, QuoteAwareSearch) {
    EXPECT_EQ(RR::FindUnquotedChar(u"a\"b,c\",d"_s, u',', 0), 6);
    // An escaped quote does not close the quoted text.
    EXPECT_EQ(RR::FindUnquotedChar(u"a\"b,c\\\",d\",e"_s, u',', 0), 10);
    // Outside quotes a backslash is an ordinary unit.
    EXPECT_EQ(RR::FindUnquotedChar(u"a\\,b"_s, u',', 0), 2);
    EXPECT_EQ(RR::FindUnquotedChar(u"a,b"_s, u',', 3), -1);
    EXPECT_EQ(RR::FindUnquotedChar(u"\"a,b"_s, u',', 0), -1);
    EXPECT_EQ(RR::FindUnquotedChar(nullptr, u',', 0), -1);

    EXPECT_EQ(RR::FindUnquotedClosingBracket(u"(a(\")\")b)"_s, u'(', u')', 0), 8);
    EXPECT_EQ(RR::FindUnquotedClosingBracket(u"f(x)"_s, u'(', u')', 1), 3);
    EXPECT_EQ(RR::FindUnquotedClosingBracket(u"(a"_s, u'(', u')', 0), -1);
    // A close met at depth 0 goes to -1; the search ends only when a later close brings it back to 0.
    EXPECT_EQ(RR::FindUnquotedClosingBracket(u"a)()"_s, u'(', u')', 0), -1);
    EXPECT_EQ(RR::FindUnquotedClosingBracket(u"a)(()"_s, u'(', u')', 0), 4);
    EXPECT_EQ(RR::FindUnquotedClosingBracket(u"()"_s, u'(', u')', 2), -1);
}

TEST_F(RirizoReruzuCompare, Trimming) {
    auto target = MutableString::create(u"\t a b \u2003 ");
    RR::TrimMutableString(target);
    EXPECT_EQ(target->u16(), u"a b");
    EXPECT_EQ(RR::TrimString(u"\u00a0x\u00a0"_s)->u16(), u"\u00a0x\u00a0");
    EXPECT_EQ(RR::TrimString(u"\r\n\v\f\u2002"_s)->u16(), u"");
    Ref<MutableString> fromNull = RR::TrimString(nullptr);
    ASSERT_TRUE(fromNull);
    EXPECT_TRUE(fromNull->empty());
    auto source = u" s "_s;
    EXPECT_EQ(RR::TrimString(source)->u16(), u"s");
    EXPECT_EQ(source->u16(), u" s ");
    RR::TrimMutableString(nullptr);
}

TEST_F(RirizoReruzuCompare, QuoteStripping) {
    struct Case {
        const char16_t *in, *out;
    };
    const Case strip[] = {{u"\"abc", u"abc"}, {u"\"", u""}, {u"\"a\"", u"a"},
                          {u"a\"", u"a"},     {u"", u""},   {u"''", u"''"}};
    for (const Case& c : strip) {
        auto target = MutableString::create(c.in);
        RR::StripQuotes(target);
        EXPECT_EQ(target->u16(), c.out);
    }
    auto single = MutableString::create(u"'x'");
    RR::StripSingleQuotes(single);
    EXPECT_EQ(single->u16(), u"x");

    auto partial = u"\"abc"_s;
    EXPECT_EQ(RR::StripQuotesTakingOwnership(partial).get(), partial.get());
    auto lone = u"\""_s;
    EXPECT_EQ(RR::StripQuotesTakingOwnership(lone).get(), lone.get());
    Ref<String> stripped = RR::StripQuotesTakingOwnership(u"\"ab\""_s);
    EXPECT_EQ(stripped->u16(), u"ab");
    EXPECT_EQ(RR::StripQuotesTakingOwnership(nullptr), nullptr);

    const Case unescaped[] = {
        {u"\"a\\\"b\"", u"a\"b"},
        {u"\"\\\\\"x\"", u"\"x"},  // backslash pairs go first
        {u"a\\\"b\"", u"a\\\"b"},  // no leading quote: nothing is unescaped, the trailing quote still goes
        {u"", u""},
    };
    for (const Case& c : unescaped) EXPECT_EQ(RR::BaseStripQuotes3(S(c.in), u'"', true)->u16(), c.out);
    EXPECT_EQ(RR::BaseStripQuotes3(u"\"a\\\"b\""_s, u'"', false)->u16(), u"a\\\"b");
    EXPECT_TRUE(RR::BaseStripQuotes3(nullptr, u'"', true)->empty());
    EXPECT_EQ(RR::BaseStripQuotes2(u"'q'"_s, u'\'')->u16(), u"q");
    EXPECT_EQ(RR::BaseStripQuotes(u"\"x'"_s)->u16(), u"x");
    EXPECT_EQ(RR::BaseStripQuotes(u"'\"x\"'"_s)->u16(), u"\"x\"");
}

TEST_F(RirizoReruzuCompare, ProperCase) {
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"hELLO wORLD", u"Hello World"},       {u"2nd", u"2Nd"}, {u"o'neil", u"O'Neil"},
        {u"\u00e9cole abc", u"\u00e9Cole Abc"}, {u"", u""},
    };
    for (const auto& [in, out] : cases) {
        auto target = MutableString::create(in);
        RR::MakeProperCase(target);
        EXPECT_EQ(target->u16(), out);
    }
    RR::MakeProperCase(nullptr);
}

TEST_F(RirizoReruzuCompare, Replacement) {
    struct Case {
        const char16_t *text, *sought, *replacement;
        bool ignoreCase;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"a-b-c", u"-", u"+", false, u"a+b+c"},
        {u"a-b-c", u"-", nullptr, false, u"abc"},
        {u"aaa", u"aa", u"b", false, u"ba"},
        {u"aAa", u"a", u"x", false, u"xAx"},
        {u"aAa", u"a", u"x", true, u"xxx"},
        {u"abc", u"", u"x", false, u"abc"},
        {u"x", u"x", u"xx", false, u"xx"},
        {u"", u"a", u"b", false, u""},
        {u"\u00c9t\u00e9", u"\u00e9", u"e", true, u"ete"},
    };
    for (const Case& c : cases) {
        const Ref<String> sought = S(c.sought), replacement = S(c.replacement);
        auto target = MutableString::create(c.text);
        RR::ReplaceInMutable(target, sought, replacement, c.ignoreCase);
        EXPECT_EQ(target->u16(), c.expected);
        EXPECT_EQ(RR::Replace(S(c.text), sought, replacement, c.ignoreCase)->u16(), c.expected);
        if (c.replacement) {
            EXPECT_EQ(RR::ReplaceLiteral(S(c.text), sought, replacement, c.ignoreCase)->u16(), c.expected);
        }
    }
    EXPECT_EQ(RR::Replace(nullptr, u"a"_s, u"b"_s, false), nullptr);
    EXPECT_EQ(RR::ReplaceLiteral(nullptr, u"a"_s, u"b"_s, false), nullptr);
    EXPECT_THROW(RR::ReplaceInMutable(MutableString::create(u"a"), nullptr, u"b"_s, false), Exception);
    RR::ReplaceInMutable(nullptr, u"a"_s, u"b"_s, false);
    auto literal = MutableString::create(u"x.y");
    RR::ReplaceInMutableLiteral1(literal, u"."_s, u"::"_s, false);
    EXPECT_EQ(literal->u16(), u"x::y");
    RR::ReplaceInMutableLiteral2(literal, u"::"_s, u"/"_s, false);
    EXPECT_EQ(literal->u16(), u"x/y");

    auto unchanged = u"abc"_s;
    EXPECT_EQ(RR::ReplaceTakingOwnership(unchanged, u"z"_s, u"y"_s, false).get(), unchanged.get());
    EXPECT_EQ(RR::ReplaceTakingOwnership(unchanged, u"B"_s, u"y"_s, false).get(), unchanged.get());
    Ref<String> replaced = RR::ReplaceTakingOwnership(unchanged, u"B"_s, u"y"_s, true);
    EXPECT_EQ(replaced->u16(), u"ayc");
    EXPECT_EQ(unchanged->u16(), u"abc");
}

TEST_F(RirizoReruzuCompare, SplittingAtACharacter) {
    auto head = MutableString::create(u"old");
    auto tail = MutableString::create(u"old");
    EXPECT_TRUE(RR::DoSplitString(u"key=value=x"_s, u'=', head, tail));
    EXPECT_EQ(head->u16(), u"key");
    EXPECT_EQ(tail->u16(), u"value=x");
    EXPECT_FALSE(RR::DoSplitString(u"novalue"_s, u'=', head, tail));
    EXPECT_EQ(head->u16(), u"novalue");
    EXPECT_TRUE(tail->empty());
    EXPECT_FALSE(RR::DoSplitString(nullptr, u'=', head, nullptr));
    EXPECT_TRUE(head->empty());
    EXPECT_TRUE(RR::DoSplitString(u"=v"_s, u'=', nullptr, tail));
    EXPECT_EQ(tail->u16(), u"v");

    ObjectRef headHolder, tailHolder;
    EXPECT_TRUE(RR::SplitString_(u"a:b"_s, u':', &headHolder, &tailHolder));
    EXPECT_EQ(headHolder.MutableStr()->u16(), u"a");
    EXPECT_EQ(tailHolder.MutableStr()->u16(), u"b");
    EXPECT_FALSE(RR::SplitString_(u"ab"_s, u':', &headHolder, &tailHolder));
    EXPECT_EQ(headHolder.MutableStr()->u16(), u"ab");
    EXPECT_TRUE(tailHolder.MutableStr()->empty());
    ObjectRef fresh;
    EXPECT_FALSE(RR::SplitString_(nullptr, u':', &fresh, nullptr));
    ASSERT_NE(fresh.MutableStr(), nullptr);
    EXPECT_TRUE(fresh.MutableStr()->empty());
}

TEST_F(RirizoReruzuCompare, SplittingIntoFields) {
    struct Case {
        const char16_t* text;
        std::vector<const char16_t*> fields;  // nullptr: the null marker
    };
    const Case cases[] = {
        {u"a,,\"b,c\",", {u"a", nullptr, u"\"b,c\"", nullptr}},
        {u"", {nullptr}},
        {nullptr, {nullptr}},
        {u"x", {u"x"}},
        {u",", {nullptr, nullptr}},
        {u"\"\",a", {u"\"\"", u"a"}},
        {u"\"open,still", {u"\"open,still"}},
    };
    for (const Case& c : cases) {
        auto array = RR::CreateArray();
        RR::AddObjectToArray(array, u"kept"_s, true);  // the array is not emptied first
        RR::SplitStringIntoArray(S(c.text), u',', array);
        ASSERT_EQ(array->count(), c.fields.size() + 1);
        for (size_t i = 0; i < c.fields.size(); ++i) {
            Object* field = array->objectAtIndex(static_cast<uint32_t>(i + 1));
            if (!c.fields[i]) {
                EXPECT_EQ(field, Null::null());
            } else {
                ASSERT_NE(cast<String>(field), nullptr);
                EXPECT_EQ(cast<String>(field)->u16(), c.fields[i]);
            }
        }
    }
    RR::SplitStringIntoArray(u"a,b"_s, u',', nullptr);
}

TEST_F(RirizoReruzuCompare, FindStringInArrays) {
    auto array = RR::CreateArray();
    RR::AddObjectToArray(array, u"Alpha"_s, true);
    RR::AddObjectToArray(array, nullptr, true);
    RR::AddObjectToArray(array, u""_s, true);
    RR::AddObjectToArray(array, u"beta"_s, true);
    EXPECT_EQ(RR::FindStringInArray(array, u""_s), 1);
    EXPECT_EQ(RR::FindStringInArray(array, nullptr), 1);
    EXPECT_EQ(RR::FindStringInArray(array, u"beta"_s), 3);
    EXPECT_EQ(RR::FindStringInArray(array, u"alpha"_s), -1);
    EXPECT_EQ(RR::FindStringInArrayNoCase(array, u"alpha"_s), 0);
    EXPECT_EQ(RR::FindStringInArrayNoCase(array, u"gamma"_s), -1);
    EXPECT_EQ(RR::FindStringInArray(nullptr, u"x"_s), -1);
}

}  // namespace
