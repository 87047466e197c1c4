/*
 * Checks the text services against tables of expected answers: locale-aware comparison, equality
 * and keys, then case mapping, folding, searching and character classes. The current locale is
 * state that outlives a call, so the fixture sets it before each test and resets it after, and
 * tests that need another one switch it before they compare or make keys. Comparisons are the
 * reference that equality tests, hash keys and sort keys are held to, while the later tests state
 * their results outright.
 */
#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/TextServices.h"

using namespace tsr;

namespace {

// Reduces a comparison result to -1, 0 or 1, so that the tests depend on its sign and not on its
// size.
int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

class TextServicesTest : public ::testing::Test {
protected:
    // A fixed locale keeps the expected orders from depending on the machine that runs the tests.
    void SetUp() override { text::SetCurrentLocale("en_US"); }
    void TearDown() override { text::SetCurrentLocale(nullptr); }
};

TEST_F(TextServicesTest, ComparesInTheCurrentLocalesOrder) {
    struct Case {
        const char* locale;
        std::u16string a, b;
        // Expected signs of a against b: "a" and "A" give -1 with case and 0 without.
        int caseSensitive, caseInsensitive;
    };
    const std::vector<Case> cases = {
        {"en_US", u"apple", u"Banana", -1, -1},  // letters before case: not code-unit order
        {"en_US", u"a", u"A", -1, 0},
        {"en_US", u"ABC", u"abc", 1, 0},
        {"en_US", u"e", u"\u00E9", -1, -1},  // accents still count without case
        {"en_US", u"\u00E9t\u00E9", u"ete", 1, 1},
        {"en_US", u"", u"a", -1, -1},
        {"en_US", u"same", u"same", 0, 0},
        {"sv_SE", u"\u00E4", u"z", 1, 1},  // Swedish puts a-umlaut after z
        {"de_DE", u"\u00E4", u"z", -1, -1},  // German beside a
    };
    for (const auto& c : cases) {
        // The subtraction gives the row's index, which works because c is a reference into the
        // vector; a copy would have an unrelated address.
        SCOPED_TRACE(std::string(c.locale) + " case " + std::to_string(&c - cases.data()));
        // Set for each row, since the same pair can change order: a-umlaut against z is 1 in
        // Swedish and -1 in German.
        text::SetCurrentLocale(c.locale);
        EXPECT_STREQ(text::CurrentLocale(), c.locale);
        EXPECT_EQ(sign(text::LocalizedCompare(c.a, c.b)), c.caseSensitive);
        // Swapping the arguments must flip the sign: "a" against "A" is -1, so "A" against "a"
        // must be 1, and equal texts stay at 0.
        EXPECT_EQ(sign(text::LocalizedCompare(c.b, c.a)), -c.caseSensitive);
        EXPECT_EQ(sign(text::LocalizedCaseInsensitiveCompare(c.a, c.b)), c.caseInsensitive);
    }
}

// The key stands in for the comparison in hash tables, so it must agree with it exactly: in
// each locale, over case, width, accents, ligatures, ignorable characters and locale tailorings.
TEST_F(TextServicesTest, CaseInsensitiveKeysAreEqualExactlyWhenTheComparisonIs) {
    struct Case {
        const char* locale;
        std::u16string a, b;
        bool equal;
    };
    // The row with U+0000 passes its length of 4, because a string built from the bare pointer
    // would end at the zero and hold just "S".
    const std::vector<Case> cases = {
        {"en_US", u"sum", u"SUM", true},
        {"en_US", u"Error.Type", u"ERROR.TYPE", true},
        {"en_US", u"e", u"\u00E9", false},
        {"en_US", u"SUM", u"SUM ", false},
        {"en_US", u"\uFF33\uFF35\uFF2D", u"SUM", true},  // full-width letters differ only in width
        {"en_US", std::u16string(u"S\u0000UM", 4), u"SUM", true},  // an ignorable character
        {"en_US", u"\u00C5", u"A\u030A", true},  // composed and decomposed
        {"en_US", u"", u"", true},
        {"tr_TR", u"sin", u"SIN", false},  // dotted i is not the lower case of I here
        {"tr_TR", u"s\u0131n", u"SIN", true},
        {"tr_TR", u"sum", u"SUM", true},
        {"da_DK", u"aa", u"\u00E5", true},  // a tailoring, not a case difference
        {"en_US", u"aa", u"\u00E5", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " case " + std::to_string(&c - cases.data()));
        text::SetCurrentLocale(c.locale);
        EXPECT_EQ(text::LocalizedCaseInsensitiveCompare(c.a, c.b) == 0, c.equal);
        // Checked in both directions: a row marked false needs different keys, so a key that
        // merely collides now and then, as a hash may, would not do.
        EXPECT_EQ(text::LocalizedCaseInsensitiveKey(c.a) == text::LocalizedCaseInsensitiveKey(c.b), c.equal);
    }
    // Keys are of the locale they were made in.
    text::SetCurrentLocale("en_US");
    const std::string english = text::LocalizedCaseInsensitiveKey(u"sin");
    EXPECT_EQ(english, text::LocalizedCaseInsensitiveKey(u"SIN"));
    // Both keys are made afresh after the switch. If anything kept from the English pass were used
    // again, they would come out equal and the check would fail.
    text::SetCurrentLocale("tr_TR");
    EXPECT_NE(text::LocalizedCaseInsensitiveKey(u"sin"), text::LocalizedCaseInsensitiveKey(u"SIN"));
}

// The equality tests and the sort keys answer as the comparisons do, also where the tests skip
// the collator (ASCII in an English locale): every pair of ASCII characters, and texts with case,
// length, control character, accent, contraction and tailoring differences, in locales with and
// without rules of their own.
TEST_F(TextServicesTest, EqualityAnswersAsTheComparison) {
    // Several entries matter as pairs in one locale: "aa" and a-ring in Danish, "c" and "ch" in
    // Czech, "sin", "SIN" and the dotless spelling in Turkish.
    std::vector<std::u16string> texts = {u"\\WordDocument",
                                         u"\\worddocument",
                                         u"\\WORDDOCUMENT",
                                         u"\\Main",
                                         u"\\1Table",
                                         u"\\1table",
                                         u"\\0Table",
                                         u"\\Data",
                                         u"\\EncryptionInfo",
                                         std::u16string(u"a\u0001b", 3),
                                         u"ab",
                                         u"a b",
                                         u"aa",
                                         u"\u00E5",
                                         u"AA",
                                         u"sin",
                                         u"SIN",
                                         u"s\u0131n",
                                         u"ch",
                                         u"c",
                                         u"e",
                                         u"\u00E9",
                                         u"",
                                         u"Ab-c",
                                         u"ab-C",
                                         u"\\\u0005SummaryInformation",
                                         u"\\SummaryInformation",
                                         u"\\\u0001CompObj",
                                         u"\\\u0001compobj\u007F",
                                         u"a\tb",
                                         u"a\rb",
                                         u"a\u0085b"};
    // The count-and-character constructor gives a text of one unit even for U+0000. With these 128
    // the list holds 160 texts, so each locale checks 160 * 160 = 25600 ordered pairs.
    for (char16_t c = 0; c <= 0x7F; ++c) texts.push_back(std::u16string(1, c));
    for (const char* locale : {"en_US", "en_GB", "en", "en_US_POSIX", "tr_TR", "da_DK", "cs_CZ"}) {
        SCOPED_TRACE(locale);
        text::SetCurrentLocale(locale);
        std::vector<std::string> keys;
        // Made after the locale is set and in the order of texts, so keys[i] belongs to texts[i]
        // in this locale. One key per text serves all its pairs.
        for (const std::u16string& a : texts) keys.push_back(text::LocalizedSortKey(a));
        auto sign = [](int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); };
        for (size_t i = 0; i < texts.size(); ++i) {
            // Starts at 0 and not at i, so that each pair is tried both ways round and each text
            // also meets itself.
            for (size_t j = 0; j < texts.size(); ++j) {
                const std::u16string &a = texts[i], &b = texts[j];
                // ASSERT ends the test at the first mismatch, where EXPECT could report thousands
                // of pairs.
                ASSERT_EQ(text::LocalizedEqual(a, b), text::LocalizedCompare(a, b) == 0);
                ASSERT_EQ(text::LocalizedCaseInsensitiveEqual(a, b), text::LocalizedCaseInsensitiveCompare(a, b) == 0);
                // Sort keys put the texts in the comparison's order.
                ASSERT_EQ(sign(keys[i].compare(keys[j])), sign(text::LocalizedCompare(a, b))) << i << " " << j;
            }
        }
    }
}

TEST_F(TextServicesTest, AMachineInTheCLocaleComparesAsEnglish) {
    // ICU's default locale belongs to the whole process, so it is kept here and put back at the
    // end.
    const icu::Locale original = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("en_US_POSIX"), status);  // what ICU makes of LANG=C
    // Drops the "en_US" set by the fixture; with that still in force, the name checked next would
    // say nothing about the machine's default.
    text::SetCurrentLocale(nullptr);
    EXPECT_STREQ(text::CurrentLocale(), "en_US");
    EXPECT_EQ(text::LocalizedCaseInsensitiveCompare(u"ABC", u"abc"), 0);
    // Tells English order from code-unit order, in which "B" (0x42) comes before "a" (0x61).
    EXPECT_LT(text::LocalizedCompare(u"apple", u"Banana"), 0);
    // An ordinary default must come through under its own name, not be replaced by English as the
    // C locale is.
    icu::Locale::setDefault(icu::Locale("fr_CA"), status);
    text::SetCurrentLocale(nullptr);
    EXPECT_STREQ(text::CurrentLocale(), "fr_CA");
    // Runs before TearDown selects the default again. The checks above are EXPECTs, which do not
    // return early; an ASSERT failing there would skip this line and leave the changed default to
    // later tests.
    icu::Locale::setDefault(original, status);
}

TEST_F(TextServicesTest, ComparesFromManyThreadsAtOnce) {
    std::vector<std::thread> threads;
    // One counter for each thread, sized before any starts: no two threads write the same element
    // and the vector never reallocates, so no lock is needed.
    std::vector<int> wrong(8, 0);
    for (int t = 0; t < 8; ++t) {
        // The index is captured by value because the loop goes on changing it; the counters can be
        // captured by reference because they outlive the joined threads.
        threads.emplace_back([t, &wrong] {
            for (int i = 0; i < 500; ++i) {
                if (text::LocalizedCompare(u"apple", u"Banana") >= 0) ++wrong[t];
                if (text::LocalizedCaseInsensitiveCompare(u"ABC", u"abc") != 0) ++wrong[t];
            }
        });
    }
    // Joining makes the counts visible to this thread before they are read, and a std::thread
    // destroyed while still joinable would terminate the program.
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < 8; ++t) EXPECT_EQ(wrong[t], 0);
}

TEST_F(TextServicesTest, MapsCaseWithFullUnicodeMappings) {
    struct Case {
        // Capitalizing raises the first letter of a word and lowers the rest. Spaces and tabs
        // start a new word, an apostrophe or hyphen does not: "x-ray" becomes "X-ray".
        std::u16string text, upper, lower, capitalized;
    };
    const std::vector<Case> cases = {
        {u"stra\u00DFe", u"STRASSE", u"stra\u00DFe", u"Stra\u00DFe"},
        {u"\u00DF", u"SS", u"\u00DF", u"Ss"},
        {u"hello WORLD\tagain", u"HELLO WORLD\tAGAIN", u"hello world\tagain", u"Hello World\tAgain"},
        {u"o'neil  x-ray", u"O'NEIL  X-RAY", u"o'neil  x-ray", u"O'neil  X-ray"},
        {u"\u0130stanbul", u"\u0130STANBUL", u"i\u0307stanbul", u"\u0130stanbul"},  // same in every locale
        {u"\u039F\u0394\u039F\u03A3", u"\u039F\u0394\u039F\u03A3", u"\u03BF\u03B4\u03BF\u03C2",
         u"\u039F\u03B4\u03BF\u03C2"},
        {u"\uFB01x", u"FIX", u"\uFB01x", u"Fix"},
        {u"\U00010428\U00010400", u"\U00010400\U00010400", u"\U00010428\U00010428", u"\U00010400\U00010428"},
        {u"", u"", u"", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases.data());
        EXPECT_EQ(text::ToUpper(c.text), c.upper);
        EXPECT_EQ(text::ToLower(c.text), c.lower);
        EXPECT_EQ(text::Capitalize(c.text), c.capitalized);
    }
    // Case mapping ignores the current locale, unlike the comparisons: Turkish rules would give
    // U+0130 here.
    text::SetCurrentLocale("tr_TR");
    EXPECT_EQ(text::ToUpper(u"i"), u"I");
}

TEST_F(TextServicesTest, FoldsOneCodeUnitKeepingLength) {
    // Each unit folds to exactly one unit. Both small sigmas meet in U+03C3, U+0130 stays because
    // its full folding takes two units, and half of a surrogate pair comes back unchanged.
    const std::vector<std::pair<char16_t, char16_t>> cases = {
        {u'A', u'a'},           {u'a', u'a'},           {u'\u00C9', u'\u00E9'},
        {u'\u00DF', u'\u00DF'},  // no "ss": the length must stay
        {u'\u03A3', u'\u03C3'}, {u'\u03C2', u'\u03C3'}, {u'\u0130', u'\u0130'},
        {u'\u212A', u'k'},      {u'\xD801', u'\xD801'}, {u'1', u'1'},
    };
    for (const auto& [c, folded] : cases) {
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_EQ(text::FoldCase(c), folded);
    }
}

TEST_F(TextServicesTest, FoldsASCIIInlineAsTheFullFoldDoes) {
    // Covers all 128 ASCII units, so the function for the units beyond must answer these as well.
    for (char16_t c = 0; c < 0x80; ++c) {
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_EQ(text::FoldCase(c), text::FoldCaseBeyondASCII(c));
    }
}

TEST_F(TextServicesTest, FindsAFoldedTextUnderTheFold) {
    struct Case {
        std::u16string_view text, folded;
        // The sought text is given already folded. The result counts from the beginning of the
        // text and not from start: "abc" in "abcabc" from 1 is found at 3.
        size_t start, at;
    };
    constexpr size_t none = std::u16string_view::npos;
    // Letters differ in case by the bit 0x20, but so do "@" (0x40) and "`" (0x60): setting that
    // bit on every unit would find "`a" at 0 instead of 2. A start at or past the end finds
    // nothing.
    const std::vector<Case> cases = {
        {u"Total Sales", u"sales", 0, 6},
        {u"SALES", u"sales", 0, 0},
        {u"\u212Aelvin", u"kelvin", 0, 0},  // a unit beyond ASCII folding onto the first letter
        {u"@a`a", u"`a", 0, 2},  // a first unit that is not a letter takes no case bit
        {u"{a[a", u"[a", 0, 2},
        {u"abcabc", u"abc", 1, 3},
        {u"abc", u"abc", 1, none},
        {u"ab", u"abc", 0, none},
        {u"abc", u"c", 3, none},
        {u"abc", u"c", 4, none},
        {u"\u00C9t\u00C9", u"\u00E9t\u00E9", 0, 0},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(text::FindFolded(cases[i].text, cases[i].folded, cases[i].start), cases[i].at);
    }
}

TEST_F(TextServicesTest, ClassifiesCharacters) {
    struct Case {
        // Holds a whole code point, as U+1D41A would not fit in one UTF-16 unit.
        uint32_t c;
        bool letter, digit, space, alphanumeric, punctuation, upper, lower;
    };
    // Alphanumeric is wider than letter or digit together, as one half shows, and a letter need be
    // neither upper nor lower, as U+4E2D shows.
    const std::vector<Case> cases = {
        {'a', true, false, false, true, false, false, true},
        {'Z', true, false, false, true, false, true, false},
        {'5', false, true, false, true, false, false, false},
        {0x0663, false, true, false, true, false, false, false},  // Arabic-Indic three
        {0x00BD, false, false, false, true, false, false, false},  // one half: a number, not a digit
        {' ', false, false, true, false, false, false, false},
        {'\n', false, false, true, false, false, false, false},
        {0x00A0, false, false, true, false, false, false, false},
        {0x3000, false, false, true, false, false, false, false},
        {'.', false, false, false, false, true, false, false},
        {0x00BF, false, false, false, false, true, false, false},
        {'+', false, false, false, false, false, false, false},  // a symbol, not punctuation
        {0x0301, true, false, false, true, false, false, false},  // combining acute counts as a letter
        {0x01C5, true, false, false, true, false, true, false},  // title case counts as upper
        {0x4E2D, true, false, false, true, false, false, false},
        {0x1D41A, true, false, false, true, false, false, true},  // mathematical bold small a
    };
    for (const auto& c : cases) {
        // The trace prints the code point in decimal, so a failure for 0x0663 is reported under
        // 1635.
        SCOPED_TRACE(c.c);
        EXPECT_EQ(text::IsLetter(c.c), c.letter);
        EXPECT_EQ(text::IsDigit(c.c), c.digit);
        EXPECT_EQ(text::IsWhiteSpace(c.c), c.space);
        EXPECT_EQ(text::IsAlphanumeric(c.c), c.alphanumeric);
        EXPECT_EQ(text::IsPunctuation(c.c), c.punctuation);
        EXPECT_EQ(text::IsUpper(c.c), c.upper);
        EXPECT_EQ(text::IsLower(c.c), c.lower);
    }
}

}  // namespace
