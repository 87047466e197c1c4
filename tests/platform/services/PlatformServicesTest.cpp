/*
 * Checks the in-process pasteboard and the spelling checker, first with dictionaries the tests
 * write and then with the machine's own. The fixture puts small affix and word files in a
 * temporary folder and points the checker at it, so expected positions and guesses can be worked
 * out by hand. The general pasteboard, dictionary folders, current locale and learned words are
 * shared by the process, so a test that changes one puts it back. Ranges count UTF-16 units. The
 * last test takes the hunspell program as its reference and skips itself where the program or
 * dictionary is absent.
 */
#include <gtest/gtest.h>

#include "platform/services/Pasteboard.h"
#include "platform/services/TextChecker.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "platform/foundation/TextServices.h"
#include "platform/foundation/Utf.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

TEST(InProcessPasteboard, SettingReplacesTheItemsAndAddingKeepsThem) {
    Ref<InProcessPasteboard> pasteboard = make<InProcessPasteboard>();
    EXPECT_FALSE(pasteboard->dataForPasteboardType(u"private"));
    std::vector<uint8_t> bytes = {1, 2, 3};
    // Mutable on purpose: the test alters these bytes after handing them over, while the vector
    // keeps the values expected back.
    Ref<MutableData> data = MutableData::create(bytes);
    pasteboard->setData(data.get(), u"private");
    pasteboard->addItem(Data::create(std::vector<uint8_t>{9}).get(), kUTTypeUTF8PlainText);
    // The pasteboard holds its own copy of the bytes.
    data->mutableBytes()[0] = 7;
    ASSERT_TRUE(pasteboard->dataForPasteboardType(u"private"));
    EXPECT_EQ(pasteboard->dataForPasteboardType(u"private")->vector(), bytes);
    EXPECT_EQ(pasteboard->items().size(), 2u);
    // Empty data still makes an item: the two earlier items go and the count becomes 1, not 0.
    pasteboard->setData(Data::create().get(), u"other");
    EXPECT_FALSE(pasteboard->dataForPasteboardType(u"private"));
    EXPECT_EQ(pasteboard->items().size(), 1u);

    Pasteboard::setGeneralPasteboard(pasteboard);
    EXPECT_EQ(Pasteboard::generalPasteboard(), pasteboard.get());
    // Null drops the installed pasteboard, yet the next call still returns a usable, empty one. It
    // also keeps this test's items from reaching later tests.
    Pasteboard::setGeneralPasteboard(nullptr);
    EXPECT_NE(Pasteboard::generalPasteboard(), pasteboard.get());
    EXPECT_TRUE(Pasteboard::generalPasteboard()->items().empty());
}

// A dictionary of a few words alone, so that which words are misspelt is known exactly.
class SmallDictionary : public ::testing::Test {
protected:
    void SetUp() override {
        // The TRY line lists the letters hunspell substitutes when it looks for suggestions;
        // without it fewer near misses would be found.
        folder.write("en_US.aff", "SET UTF-8\nTRY esiarntolcdugmphbyfvkw'\n");
        // A hunspell word file begins with its word count, here 8, followed by one word a line.
        folder.write("en_US.dic", "8\nthe\ncat\nact\ncoat\nat\ncaf\u00e9\ndon't\nParis\n");
        folder.write("fr_FR.aff", std::string("SET ISO8859-1\nTRY \xe9t\n"));
        // "été" in Latin-1: a dictionary in another encoding than UTF-8.
        folder.write("fr_FR.dic", std::string("1\n\xe9t\xe9\n"));
        UITextChecker::setDictionaryFolders({folder.native("")});
    }
    // The folder list is static, so it outlives the fixture; left set, it would still name this
    // temporary folder when a later test wants the machine's dictionaries.
    void TearDown() override { UITextChecker::setDictionaryFolders({}); }
    // Inside tsr a plain testing means tsr::testing, the support namespace, which is why the base
    // class is spelt ::testing::Test.
    testing::TemporaryFolder folder;
};

TEST_F(SmallDictionary, FindsTheFirstWordTheDictionaryLacksFromAnIndexWithWrap) {
    Ref<UITextChecker> checker = make<UITextChecker>();
    // The words start at 0 (The), 4 (cta), 9 (Café), 14 (x), 17 (zebra) and 23 (CAT). The
    // capitalised and all-capital forms pass although the dictionary has them in lower case.
    const std::u16string text = u"The cta, Caf\u00e9 x2 zebra CAT";
    struct Case {
        size_t from;
        bool wrap;
        size_t location, length;
    };
    // Starting at 5, inside "cta", passes over that word and finds the "x" of "x2" with length 1,
    // since a digit is not part of a word. From 24 nothing is left, so the answer is npos and 0,
    // or "cta" at 4 with wrap. From 15 with wrap "zebra" still comes first: wrapping matters only
    // when nothing lies ahead.
    for (const Case& c : {Case{0, false, 4, 3}, Case{5, false, 14, 1}, Case{16, false, 17, 5},
                          Case{24, false, std::u16string::npos, 0}, Case{24, true, 4, 3}, Case{15, true, 17, 5}}) {
        const TextCheckerRange found = checker->rangeOfMisspelledWordInString(text, c.from, c.wrap, "en");
        EXPECT_EQ(found.location, c.location) << c.from << " " << c.wrap;
        EXPECT_EQ(found.length, c.length) << c.from << " " << c.wrap;
    }
    // An apostrophe between letters is inside the word; a quote around one is not.
    EXPECT_FALSE(checker->rangeOfMisspelledWordInString(u"'don't' don\u2019t", 0, false, "en_US").found());
    // The whole of "won't" is reported, 5 units from 4, and not a piece cut off at the apostrophe.
    const TextCheckerRange wont = checker->rangeOfMisspelledWordInString(u"the won't", 0, false, "en_US");
    EXPECT_EQ(wont.location, 4u);
    EXPECT_EQ(wont.length, 5u);
    // A proper noun keeps its capital.
    EXPECT_EQ(checker->rangeOfMisspelledWordInString(u"Paris paris", 0, false, "en").location, 6u);
}

TEST_F(SmallDictionary, LanguagesAreMatchedToTheInstalledDictionaries) {
    EXPECT_EQ(UITextChecker::availableLanguages(), (std::vector<std::string>{"en_US", "fr_FR"}));
    Ref<UITextChecker> checker = make<UITextChecker>();
    // A language without a dictionary has nothing misspelt and no guesses.
    for (const char* language : {"en", "en_US", "en-US", "en_GB", "fr"})
        EXPECT_TRUE(checker->rangeOfMisspelledWordInString(u"zebra", 0, false, language).found()) << language;
    // The last two have no language part at all; an empty part must match nothing, not count as a
    // prefix of each installed name.
    for (const char* language : {"de", "", "_"}) {
        EXPECT_FALSE(checker->rangeOfMisspelledWordInString(u"zebra", 0, false, language).found()) << language;
        EXPECT_TRUE(checker->guessesForWordRange(TextCheckerRange{0, 5}, u"zebra", language).empty()) << language;
    }
    // The Latin-1 dictionary: its word is found, and a guess comes back in UTF-16.
    EXPECT_FALSE(checker->rangeOfMisspelledWordInString(u"\u00e9t\u00e9", 0, false, "fr").found());
    // The range counts UTF-16 units, so {0, 3} covers all of "éta" although its first letter takes
    // two bytes in UTF-8.
    EXPECT_EQ(checker->guessesForWordRange(TextCheckerRange{0, 3}, u"\u00e9ta", "fr"),
              (std::vector<std::u16string>{u"\u00e9t\u00e9"}));
    // A word the dictionary's encoding cannot hold is misspelt, not an error.
    EXPECT_TRUE(checker->rangeOfMisspelledWordInString(u"\u0436\u0443\u043a", 0, false, "fr").found());

    struct LocaleCase {
        const char* locale;
        const char* language;
    };
    // The encoding suffix is dropped, a hyphen becomes an underscore, and "C", which names no
    // language, gives en_US. The result is not limited to installed dictionaries: de_DE comes back
    // although the folder holds English and French alone.
    for (const LocaleCase& c : {LocaleCase{"de_DE", "de_DE"}, LocaleCase{"en_GB.UTF-8", "en_GB"},
                                LocaleCase{"pt-BR", "pt_BR"}, LocaleCase{"C", "en_US"}}) {
        text::SetCurrentLocale(c.locale);
        EXPECT_EQ(UITextChecker::currentLanguage(), c.language) << c.locale;
    }
    // Null takes the override away; otherwise the "C" of the last case would stay in force for
    // later tests.
    text::SetCurrentLocale(nullptr);
}

TEST_F(SmallDictionary, GuessesAndLearnedAndIgnoredWords) {
    Ref<UITextChecker> checker = make<UITextChecker>();
    const std::u16string text = u"the cta";
    // The range {4, 3} picks "cta" out of the text. "act", "coat" and "at" are near it too, but
    // the swap of two letters that gives "cat" has to come first.
    const std::vector<std::u16string> guesses = checker->guessesForWordRange(TextCheckerRange{4, 3}, text, "en");
    ASSERT_FALSE(guesses.empty());
    EXPECT_EQ(guesses.front(), u"cat");
    EXPECT_TRUE(checker->guessesForWordRange(TextCheckerRange{}, text, "en").empty());
    // Position 40 lies beyond the 7 units of the text; such a range gives an empty list instead of
    // reading past the end.
    EXPECT_TRUE(checker->guessesForWordRange(TextCheckerRange{40, 3}, text, "en").empty());

    // Ignoring is this checker's; learning is every checker's until unlearned.
    Ref<UITextChecker> other = make<UITextChecker>();
    checker->ignoreWord(u"cta");
    EXPECT_FALSE(checker->rangeOfMisspelledWordInString(text, 0, false, "en").found());
    EXPECT_TRUE(other->rangeOfMisspelledWordInString(text, 0, false, "en").found());
    UITextChecker::learnWord(u"cta");
    EXPECT_TRUE(UITextChecker::hasLearnedWord(u"cta"));
    EXPECT_FALSE(other->rangeOfMisspelledWordInString(text, 0, false, "en").found());
    // Learned words are static state, so leaving "cta" learned would make it pass in later tests
    // as well.
    UITextChecker::unlearnWord(u"cta");
    EXPECT_TRUE(other->rangeOfMisspelledWordInString(text, 0, false, "en").found());
    // Setting an empty list forgets the ignored word. This has to follow the unlearning, or "cta"
    // would still be accepted as a learned word and the check below would fail.
    checker->setIgnoredWords({});
    EXPECT_TRUE(checker->rangeOfMisspelledWordInString(text, 0, false, "en").found());
}

// The machine's English dictionary: for each misspelt word, the guesses include what the hunspell
// program itself suggests with the same dictionary.
TEST(UITextChecker, EnglishGuessesIncludeTheHunspellProgramsSuggestions) {
    if (!testing::HaveCommand("hunspell")) GTEST_SKIP() << "the hunspell program is not installed";
    if (!UITextChecker::hasDictionaryFor("en_US")) GTEST_SKIP() << "no en_US dictionary is installed";
    const std::vector<std::string> misspelt = {"recieve",    "teh",     "speling",  "acommodate", "beleive",
                                               "definately", "occured", "seperate", "untill",     "wierd"};
    std::string input;
    for (const std::string& word : misspelt) input += word + "\n";
    testing::TemporaryFolder folder;
    folder.write("words", input);
    // With -a the program answers in its line-by-line pipe format, which the loop below parses.
    const testing::ToolRun run = testing::RunShell("hunspell -d en_US -a < '" + folder.native("words") + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    std::map<std::string, std::vector<std::string>> expected;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        // "& word count offset: guess, guess" for a misspelt word with guesses.
        if (line.rfind("& ", 0) != 0) continue;
        // For "& teh 2 0: the, tea" the colon is at 9 and the word is the 3 characters from 2.
        // Guesses start at 11: the comma at 14 ends "the", the next starts at 16, and with no
        // comma left "tea" runs to the end of the line.
        const size_t colon = line.find(": ");
        const std::string word = line.substr(2, line.find(' ', 2) - 2);
        std::vector<std::string>& guesses = expected[word];
        for (size_t at = colon + 2; at < line.size();) {
            const size_t comma = line.find(", ", at);
            guesses.push_back(line.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
            at = comma == std::string::npos ? line.size() : comma + 2;
        }
    }
    // A word the program accepts or has no guesses for gets no "& " line. Without this check the
    // lookup by word further down would insert an empty list and the comparison would pass without
    // testing anything.
    ASSERT_EQ(expected.size(), misspelt.size()) << run.output;

    Ref<UITextChecker> checker = make<UITextChecker>();
    for (const std::string& word : misspelt) {
        // "I " puts the word at index 2. The words are plain ASCII, so their byte length equals
        // their length in UTF-16 units.
        const std::u16string sentence = u"I " + utf::decodeUTF8Lossy(word) + u" it.";
        const TextCheckerRange range = checker->rangeOfMisspelledWordInString(sentence, 0, false, "en");
        ASSERT_EQ(range.location, 2u) << word;
        ASSERT_EQ(range.length, word.size()) << word;
        std::vector<std::string> ours;
        for (const std::u16string& guess : checker->guessesForWordRange(range, sentence, "en"))
            ours.push_back(utf::encodeUTF8(guess));
        const std::vector<std::string>& theirs = expected[word];
        // Order is not compared, and the program's suggestions beyond kMaximumGuesses are not
        // required.
        for (size_t k = 0; k < theirs.size() && k < UITextChecker::kMaximumGuesses; ++k)
            EXPECT_NE(std::find(ours.begin(), ours.end(), theirs[k]), ours.end()) << word << " → " << theirs[k];
    }
    // A correct sentence guards against a checker that passes the loop above by flagging too much.
    EXPECT_FALSE(checker->rangeOfMisspelledWordInString(u"The cat sat on the mat.", 0, false, "en").found());
}

}  // namespace
}  // namespace tsr
