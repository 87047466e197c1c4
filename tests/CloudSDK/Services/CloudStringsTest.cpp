/*
 * Exercises the CR string helpers on fixed inputs, from null handling and byte decoding through
 * editing, comparison, substrings, trimming and replacement. Many tests are tables: a local struct
 * array holds the cases and one loop runs them, usually attaching the case name to a failure.
 * Results are compared as UTF-16 text, through cloudText where a null result should show up as a
 * mismatch. Calls expected to report a caller error run inside cloudAssertionsDuring. The shared
 * empty string outlives a single test, so tests that need a new one release it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "engine/foundation/DebugHelper.h"
#include "platform/foundation/Foundation.h"

using namespace tsr;
namespace CR = tsr::CloudRirizoReruzu;

namespace {

// A null string becomes visible text, so an unexpected null fails a comparison with a readable
// message instead of being dereferenced.
std::u16string cloudText(const String* s) { return s ? s->u16() : u"<null>"; }

// Counts the assertions an expression raises through DebugHelper.
template <class F>
uint32_t cloudAssertionsDuring(F f) {
    // Only the difference counts, so assertions raised by earlier tests do not matter. The
    // unsigned subtraction stays right even if the counter wraps.
    const uint32_t before = DebugHelper::get_uiAssertions();
    f();
    return DebugHelper::get_uiAssertions() - before;
}

}  // namespace

// --- construction and access -----------------------------------------------------------------

TEST(CloudStrings, NullEmptyAndLengthQueries) {
    Ref<String> abc = u"abc"_s;
    Ref<String> empty = u""_s;
    EXPECT_TRUE(CR::IsNull(nullptr));
    EXPECT_TRUE(CR::IsNull(Null::null()));
    // An empty string is still an object: IsNull tells it apart from null, while IsEmptySafe below
    // treats the two alike.
    EXPECT_FALSE(CR::IsNull(empty));
    EXPECT_TRUE(CR::IsEmptySafe(nullptr));
    EXPECT_TRUE(CR::IsEmptySafe(empty));
    EXPECT_EQ(CR::GetLengthSafe(abc), 3u);
    // Differs from the engine, which raises for a null string.
    EXPECT_EQ(CR::GetLength_(nullptr), 0u);
    EXPECT_TRUE(CR::IsEmpty_(nullptr));

    // Index 2 is the last of three units. Index 3 equals the length, so it is the first one out of
    // range and answers 0.
    EXPECT_EQ(CR::GetAtSafe(abc, 2), u'c');
    EXPECT_EQ(CR::GetAtSafe(abc, 3), 0);
    EXPECT_EQ(CR::GetAtSafe(nullptr, 0), 0);
    EXPECT_EQ(CR::GetAt_(abc, 1), u'b');
    // Differs from the engine, which raises: a null string answers 0, an index past the end
    // is reported and answers 0 without reading.
    EXPECT_EQ(CR::GetAt_(nullptr, 0), 0);
    // Starts at 1 so that the 0 checked afterwards can only have come from the call.
    char16_t past = 1;
    EXPECT_EQ(cloudAssertionsDuring([&] { past = CR::GetAt_(abc, 3); }), 1u);
    EXPECT_EQ(past, 0);
}

TEST(CloudStrings, SharedEmptyStringAndCopies) {
    // This reference is kept to the end of the test. It keeps the old object alive past the
    // release, so its address cannot be reused and the pointer comparison with the fresh string
    // means something.
    Ref<String> shared = CR::GetEmptyString();
    EXPECT_EQ(CR::GetEmptyString().get(), shared.get());
    // For a null source the flag decides: false passes the null on, true gives the shared empty
    // string. An empty source gives the shared string even with false.
    EXPECT_EQ(CR::StringWithString(nullptr, false, 0), nullptr);
    EXPECT_EQ(CR::StringWithString(nullptr, true, 0).get(), shared.get());
    EXPECT_EQ(CR::StringWithString(u""_s, false, 0).get(), shared.get());
    EXPECT_EQ(CR::StringWithStringLiteral(nullptr, true, 0).get(), shared.get());

    // The source is changed after the copy is taken. If the two shared their text, the copy would
    // read "abcd".
    Ref<MutableString> source = MutableString::create(u"abc");
    Ref<String> copy = CR::StringWithString(source, false, 0);
    source->append(u"d");
    EXPECT_EQ(copy->u16(), u"abc");
    EXPECT_FALSE(copy->isMutable());

    // Here too false keeps a null and true turns it into an empty string.
    EXPECT_EQ(CR::CopyAndMakeMutable(nullptr, false), nullptr);
    EXPECT_TRUE(CR::CopyAndMakeMutable(nullptr, true)->empty());
    EXPECT_EQ(CR::MakeMutableAndRelease(u"q"_s)->u16(), u"q");

    // After a release the next request makes a new one; the old stays valid for its holders.
    CR::ReleaseEmptyString();
    Ref<String> fresh = CR::GetEmptyString();
    EXPECT_NE(fresh.get(), shared.get());
    EXPECT_TRUE(shared->empty());
}

TEST(CloudStrings, SharedEmptyStringIsOneObjectAcrossThreads) {
    // Without the release the string might already exist and the threads would only read it. Now
    // their first requests compete to create it.
    CR::ReleaseEmptyString();
    // Sized before any thread starts, so each worker writes its own element and the vector never
    // reallocates under them.
    std::vector<Ref<String>> seen(8);
    std::vector<std::thread> workers;
    // The index is captured by value because the loop goes on changing i while the threads run.
    for (size_t i = 0; i < seen.size(); ++i) workers.emplace_back([&seen, i] { seen[i] = CR::GetEmptyString(); });
    // Joining comes before the comparison: it makes every write to seen visible here, and a
    // std::thread destroyed while joinable would end the process.
    for (std::thread& worker : workers) worker.join();
    for (const Ref<String>& s : seen) EXPECT_EQ(s.get(), seen[0].get());
}

TEST(CloudStrings, StringsFromBytes) {
    // Read as little-endian pairs these bytes are 0x0041 (A) and 0x00E9 (é), with 0x7F left over
    // as half a unit. Offsets and lengths in the table count bytes, so offset 2 starts at the é.
    const uint8_t utf16[] = {0x41, 0x00, 0xE9, 0x00, 0x7F};
    struct Case {
        const char* name;
        uint32_t offset, length;
        StringEncoding encoding;
        std::u16string expected;
    } cases[] = {
        {"utf16 odd byte ignored", 0, 5, Encoding::Unicode, u"A\u00e9"},
        {"utf16le offset", 2, 2, Encoding::UTF16LittleEndian, u"\u00e9"},
        {"ascii high byte (the engine refuses it)", 2, 1, Encoding::ASCII, u"\u00e9"},
        {"ascii", 0, 1, Encoding::ASCII, u"A"},
    };
    for (const Case& c : cases) {
        Ref<String> s = CR::StringWithBytes(utf16, c.offset, c.length, c.encoding);
        // ASSERT rather than EXPECT, because the next line dereferences the result.
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_EQ(s->u16(), c.expected) << c.name;
    }
    // Length 0 makes a new empty string even for UTF-16; one UTF-16 byte gives the shared one.
    Ref<String> zero = CR::StringWithBytes(utf16, 0, 0, Encoding::Unicode);
    EXPECT_TRUE(zero->empty());
    EXPECT_NE(zero.get(), CR::GetEmptyString().get());
    EXPECT_EQ(CR::StringWithBytes(utf16, 0, 1, Encoding::Unicode).get(), CR::GetEmptyString().get());
    // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 is no continuation byte (0x80 to 0xBF). The
    // whole decode answers null rather than a partial or patched string.
    const uint8_t badUtf8[] = {0xC3, 0x28};
    EXPECT_EQ(CR::StringWithBytes(badUtf8, 0, 2, Encoding::UTF8), nullptr);

    // The byte 0xE9 becomes the unit U+00E9, so each char maps to the unit of the same value and
    // is not read as UTF-8.
    EXPECT_EQ(cloudText(CR::StringWithCString("x\xE9y")), u"x\u00e9y");
    // The numbers are offset, then length: three characters from index 2 of "abcdef" are "cde".
    EXPECT_EQ(cloudText(CR::StringWithChars("abcdef", 2, 3)), u"cde");
    const char16_t units[] = u"hello";
    EXPECT_EQ(cloudText(CR::StringWithTChars(units, 1, 3)), u"ell");
    EXPECT_EQ(cloudText(CR::StringWithChar(u'z')), u"z");
    EXPECT_TRUE(CR::MutableStringWithChar(u'z')->isMutable());
}

// --- editing through strings, holders and variables ----------------------------------------

TEST(CloudStrings, EditingInPlace) {
    Ref<MutableString> m = MutableString::create(u"mid");
    CR::DoAppendString(m, u"+"_s);
    // Appending null is accepted and adds nothing, unlike the null prepend further down, which
    // raises an assertion.
    CR::DoAppendString(m, nullptr);
    CR::DoAppendStringLiteral(m, nullptr);
    // From "mid+" the remaining edits give "<mid+", "<mid+>" and "[<mid+>". Each prepend lands
    // outside the one before it.
    CR::DoPrependString(m, u"<"_s);
    CR::DoAppendChar(m, u'>');
    CR::DoPrependChar(m, u'[');
    EXPECT_EQ(m->u16(), u"[<mid+>");
    CR::DoSetString(m, u"set"_s);
    EXPECT_EQ(m->u16(), u"set");
    // Setting a null string empties the target, whereas a null literal is reported below and
    // leaves the text as it was.
    CR::SetString(m, nullptr);
    EXPECT_EQ(m->u16(), u"");
    CR::SetStringLiteral(m, u"lit"_s);
    EXPECT_EQ(m->u16(), u"lit");

    // Caller errors that the engine does not catch are reported and change nothing here.
    EXPECT_EQ(cloudAssertionsDuring([&] { CR::DoPrependString(m, nullptr); }), 1u);
    EXPECT_EQ(cloudAssertionsDuring([&] { CR::SetStringLiteral(m, nullptr); }), 1u);  // the engine empties
    EXPECT_EQ(m->u16(), u"lit");
    CR::DoEmptyString(m);
    EXPECT_TRUE(m->empty());
}

TEST(CloudStrings, EditingThroughHoldersCreatesTheString) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. It lets calls
        // with different extra arguments share one table.
        void (*edit)(CloudObjectRef*);
        std::u16string expected;
    } cases[] = {
        {"append null", [](CloudObjectRef* h) { CR::AppendString_(h, nullptr); }, u""},
        {"prepend null", [](CloudObjectRef* h) { CR::PrependString_(h, nullptr); }, u""},
        {"prepend literal", [](CloudObjectRef* h) { CR::PrependStringLiteral_(h, u"p"_s); }, u"p"},
        {"append literal", [](CloudObjectRef* h) { CR::AppendStringLiteral_(h, u"a"_s); }, u"a"},
        {"append char", [](CloudObjectRef* h) { CR::AppendChar_(h, u'c'); }, u"c"},
        {"prepend char", [](CloudObjectRef* h) { CR::PrependChar_(h, u'c'); }, u"c"},
        {"set", [](CloudObjectRef* h) { CR::SetStringEx_(h, u"s"_s); }, u"s"},
        {"set null", [](CloudObjectRef* h) { CR::SetStringEx_(h, nullptr); }, u""},
        {"set literal", [](CloudObjectRef* h) { CR::SetStringExLiteral_(h, u"l"_s); }, u"l"},
        {"empty", [](CloudObjectRef* h) { CR::EmptyString_(h); }, u""},
        {"digits 2", [](CloudObjectRef* h) { CR::IntToString_(h, 7, 2); }, u"07"},
        {"format", [](CloudObjectRef* h) { CR::FormatIntStringLiteral_(h, u"n=%d"_s, -3); }, u"n=-3"},
    };
    for (const Case& c : cases) {
        // A fresh holder for each case, so the string found afterwards must have been created by
        // that edit, even when the operand was null.
        CloudObjectRef holder;
        c.edit(&holder);
        ASSERT_NE(holder.MutableStr(), nullptr) << c.name;
        EXPECT_EQ(holder.MutableStr()->u16(), c.expected) << c.name;
    }

    // This holder already owns "b", so the edits extend it: "bc", "abc", "<abc", "<abc>".
    CloudObjectRef holder(MutableString::create(u"b"));
    CR::AppendString_(&holder, u"c"_s);
    CR::PrependString_(&holder, u"a"_s);
    CR::PrependChar_(&holder, u'<');
    CR::AppendChar_(&holder, u'>');
    EXPECT_EQ(holder.MutableStr()->u16(), u"<abc>");
    CR::IntToString_(&holder, 1, 3);  // digits other than 0, 1, 2 leave the holder alone
    EXPECT_EQ(holder.MutableStr()->u16(), u"<abc>");
    CR::EmptyString_(&holder);
    EXPECT_EQ(holder.MutableStr()->u16(), u"");
}

// By-reference forms, which the engine does not have.
TEST(CloudStrings, EditingAVariableCreatesItsString) {
    Ref<MutableString> v;
    CR::AppendChar(v, u'x');
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->u16(), u"x");
    MutableString* same = v.get();
    CR::AppendString(v, u"yz"_s);
    CR::PrependString(v, u"<"_s);
    CR::PrependChar(v, u'[');
    EXPECT_EQ(v.get(), same);  // an existing string is edited, not replaced
    EXPECT_EQ(v->u16(), u"[<xyz");

    // One null variable per function. With a shared one, only the first call would have to create
    // a string.
    Ref<MutableString> appended, prepended, withChar;
    CR::AppendString(appended, nullptr);
    CR::PrependString(prepended, u"p"_s);
    CR::PrependChar(withChar, u'c');
    EXPECT_EQ(cloudText(appended), u"");
    EXPECT_EQ(cloudText(prepended), u"p");
    EXPECT_EQ(cloudText(withChar), u"c");
}

TEST(CloudStrings, IntegersAsText) {
    struct Case {
        // 0 and 1 print the plain number. 2 pads with a zero to at least two digits, so 7 gives
        // "07" while 123 is not cut. Any other count, such as 3 or -1, gives null.
        int32_t value, digits;
        const char16_t* expected;  // null: absent
    } cases[] = {{7, 2, u"07"}, {7, 1, u"7"}, {-5, 0, u"-5"}, {123, 2, u"123"}, {7, 3, nullptr}, {7, -1, nullptr}};
    for (const Case& c : cases) {
        Ref<MutableString> s = CR::IntToString(c.value, c.digits);
        if (!c.expected) EXPECT_EQ(s, nullptr) << c.value << " " << c.digits;
        else EXPECT_EQ(cloudText(s), c.expected) << c.value << " " << c.digits;
    }
    // The width of 3 puts one space before 42, and the brackets make that space visible in the
    // expected text.
    EXPECT_EQ(cloudText(CR::IntString(u"[%3d]"_s, 42)), u"[ 42]");
    EXPECT_EQ(cloudText(CR::IntStringLiteral(u"%x"_s, 255)), u"ff");
}

// --- matching and ordering ---------------------------------------------------------------------

TEST(CloudStrings, MatchingAndOrdering) {
    Ref<String> empty = u""_s;
    struct Case {
        const char* name;
        Ref<String> a, b;
        bool match, matchNoCase;
        // The order is not that of the code units: "ABC" against "abc" gives 1 although A (0x41)
        // is below a (0x61). Null and empty compare equal, and both sort after text.
        int32_t compare;
    } cases[] = {
        {"null, empty", nullptr, empty, true, true, 0},
        {"text, null", u"a"_s, nullptr, false, false, -1},
        {"empty, text: empty sorts last", empty, u"a"_s, false, false, 1},
        {"case", u"ABC"_s, u"abc"_s, false, true, 1},
        {"order", u"apple"_s, u"banana"_s, false, false, -1},
        {"accent", u"resume"_s, u"r\u00e9sum\u00e9"_s, false, false, -1},
        {"canonical equivalence", u"\u00e9"_s, u"e\u0301"_s, true, true, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CR::MatchString(c.a, c.b), c.match) << c.name;
        EXPECT_EQ(CR::MatchStringNoCase(c.a, c.b), c.matchNoCase) << c.name;
        EXPECT_EQ(CR::CompareStrings(c.a, c.b), c.compare) << c.name;
    }
    EXPECT_EQ(CR::CompareStringsNoCase(u"ABC"_s, u"abc"_s), 0);
    // Null sorts last here too, as in the case-sensitive "text, null" row.
    EXPECT_EQ(CR::CompareStringsNoCase(u"a"_s, nullptr), -1);
    EXPECT_TRUE(CR::MatchStringLiteral(empty, nullptr));
    EXPECT_FALSE(CR::MatchStringLiteral(u"a"_s, nullptr));
    EXPECT_TRUE(CR::MatchStringLiteralNoCase(u"Ab"_s, u"aB"_s));
}

// --- substrings ----------------------------------------------------------------------------------

TEST(CloudStrings, Substrings) {
    Ref<String> abcdef = u"abcdef"_s;
    struct Case {
        const char* name;
        // The calls run while the table is being built, so the loop only inspects finished
        // results.
        Ref<MutableString> result;
        const char16_t* expected;  // null: absent
    } cases[] = {
        {"from 2", CR::SubStringFromIndex(abcdef, 2), u"cdef"},
        {"from past end", CR::SubStringFromIndex(u"abc"_s, 5), u""},
        {"to 2", CR::SubStringToIndex(abcdef, 2), u"ab"},
        {"to past end", CR::SubStringToIndex(abcdef, 99), u"abcdef"},
        {"mid", CR::Mid(abcdef, 1, 3), u"bcd"},
        {"mid long count", CR::Mid(abcdef, 2, 10), u"cdef"},
        {"mid null", CR::Mid(nullptr, 0, 1), nullptr},
        {"from null", CR::SubStringFromIndex(nullptr, 0), nullptr},
        {"to null", CR::SubStringToIndex(nullptr, 0), nullptr},
    };
    for (const Case& c : cases) {
        // Cases that expect null leave here, before anything below dereferences the result.
        if (!c.expected) {
            EXPECT_EQ(c.result, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(c.result, nullptr) << c.name;
        EXPECT_TRUE(c.result->isMutable()) << c.name;
        EXPECT_EQ(c.result->u16(), c.expected) << c.name;
    }

    Ref<MutableString> m = MutableString::create(u"abcdef");
    // Traced: dropping one unit gives "bcdef", keeping the first four gives "bcde", and two units
    // from index 1 of that are "cd".
    CR::SubStringMutableFromIndex(m, 1);
    CR::SubStringMutableToIndex(m, 4);
    EXPECT_EQ(m->u16(), u"bcde");
    CR::MidMutable(m, 1, 2);
    EXPECT_EQ(m->u16(), u"cd");
    // Has no expectation of its own: a null target must simply be tolerated, and a crash would
    // fail the run.
    CR::MidMutable(nullptr, 0, 1);
}

// --- trimming, quotes and replacing -------------------------------------------------------------

TEST(CloudStrings, TrimmingAndQuotes) {
    struct Case {
        const char* name;
        std::u16string input;
        // Functions that take more than the string are wrapped in lambdas that fix the quote
        // character and the unescape flag. In the unescape row, backslash-quote becomes a quote
        // and a double backslash becomes one.
        Ref<MutableString> (*op)(const String*);
        std::u16string expected;
    } cases[] = {
        {"trim mixed white space", u" \tx y \u2003", CR::TrimString, u"x y"},
        {"trim all white space", u" \r\n\u2002", CR::TrimString, u""},
        {"trim leaves no-break space", u"\u00a0x\u00a0", CR::TrimString, u"\u00a0x\u00a0"},
        {"both quotes", u"\"'in'\"", CR::BaseStripQuotes, u"in"},
        {"leading quote only", u"\"abc", [](const String* s) { return CR::BaseStripQuotes2(s, u'"'); }, u"abc"},
        {"unescape after a leading quote", u"\"a\\\"b\\\\c\"",
         [](const String* s) { return CR::BaseStripQuotes3(s, u'"', true); }, u"a\"b\\c"},
        {"no leading quote: no unescape, trailing quote still dropped", u"a\\\"b\"",
         [](const String* s) { return CR::BaseStripQuotes3(s, u'"', true); }, u"a\\\"b"},
        {"escaped trailing quote is lost", u"\"ab\\\"",
         [](const String* s) { return CR::BaseStripQuotes3(s, u'"', true); }, u"ab"},
    };
    for (const Case& c : cases) {
        Ref<String> input = String::create(c.input);
        Ref<MutableString> out = c.op(input);
        ASSERT_NE(out, nullptr) << c.name;
        EXPECT_EQ(out->u16(), c.expected) << c.name;
    }
    // Null input gives an empty string here, not null as the substring functions do.
    EXPECT_TRUE(CR::TrimString(nullptr)->empty());
    EXPECT_TRUE(CR::BaseStripQuotes(nullptr)->empty());

    // These functions edit their argument. A quote is dropped at either end without needing a
    // partner, and a lone quote, being first and last at once, leaves an empty string.
    struct InPlace {
        std::u16string input;
        void (*op)(MutableString*);
        std::u16string expected;
    } inPlace[] = {
        {u"\"abc", CR::StripQuotes, u"abc"},
        {u"abc\"", CR::StripQuotes, u"abc"},
        {u"\"", CR::StripQuotes, u""},
        {u"'x'", CR::StripSingleQuotes, u"x"},
        {u"  a b\t", CR::TrimMutableString, u"a b"},
    };
    for (const InPlace& c : inPlace) {
        Ref<MutableString> m = MutableString::create(c.input);
        c.op(m);
        EXPECT_EQ(m->u16(), c.expected);
    }

    // Unlike StripQuotes above, which empties a lone quote, this form hands the same object back.
    // Only a real change, as with the quoted q, gives other text.
    Ref<String> single = u"\""_s;
    EXPECT_EQ(CR::StripQuotesTakingOwnership(single).get(), single.get());
    EXPECT_EQ(cloudText(CR::StripQuotesTakingOwnership(u"\"q\""_s)), u"q");
}

TEST(CloudStrings, Replacing) {
    struct Case {
        const char* name;
        std::u16string input, find;
        // A pointer rather than a string, so that an absent replacement can be told from an empty
        // one.
        const char16_t* replacement;  // null: absent
        bool noCase;
        std::u16string expected;
    } cases[] = {
        {"every occurrence", u"a-b-c", u"-", u"+", false, u"a+b+c"},
        {"no overlap", u"aaaa", u"aa", u"b", false, u"bb"},
        {"null replacement deletes", u"a-b-c", u"-", nullptr, false, u"abc"},
        {"case-insensitive", u"xAx", u"a", u"b", true, u"xbx"},
        {"case-sensitive misses", u"xAx", u"a", u"b", false, u"xAx"},
    };
    for (const Case& c : cases) {
        Ref<String> find = String::create(c.find);
        Ref<String> replacement = c.replacement ? String::create(std::u16string(c.replacement)) : nullptr;
        Ref<MutableString> m = MutableString::create(c.input);
        // Each case runs through the in-place form and then the copying form, on separately
        // created strings, so neither can affect the other. Matches are consumed from the left:
        // "aaaa" with "aa" has two, giving "bb", not three.
        CR::ReplaceInMutable(m, find, replacement, c.noCase);
        EXPECT_EQ(m->u16(), c.expected) << c.name;
        EXPECT_EQ(cloudText(CR::Replace(String::create(c.input), find, replacement, c.noCase)), c.expected) << c.name;
    }
    // A null source stays null in both copying forms, even though the search text is valid.
    EXPECT_EQ(CR::Replace(nullptr, u"a"_s, u"b"_s, false), nullptr);
    EXPECT_EQ(CR::ReplaceLiteral(nullptr, u"a"_s, u"b"_s, false), nullptr);
    EXPECT_EQ(cloudText(CR::ReplaceLiteral(u"abc"_s, u"b"_s, u"B"_s, false)), u"aBc");
    Ref<MutableString> empty = MutableString::create();
    CR::ReplaceInMutableLiteral1(empty, u"a"_s, u"b"_s, false);
    EXPECT_TRUE(empty->empty());

    // When nothing matches, the very same object comes back. "B" misses "abc" while case counts;
    // with the last flag true it matches b, and the result is "ayc".
    Ref<String> untouched = u"abc"_s;
    EXPECT_EQ(CR::ReplaceTakingOwnership(untouched, u"x"_s, u"y"_s, false).get(), untouched.get());
    EXPECT_EQ(CR::ReplaceTakingOwnership(untouched, u"B"_s, u"y"_s, false).get(), untouched.get());
    EXPECT_EQ(cloudText(CR::ReplaceTakingOwnership(untouched, u"B"_s, u"y"_s, true)), u"ayc");
}
