#pragma once
// The spelling checker: the first misspelt word of a string from an index, and replacement
// guesses for a word, in a language given by its code ("en", "en_US", "de"). UITextChecker checks
// with the Hunspell dictionaries installed on the machine; a language with no dictionary has no
// misspelt words.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/foundation/Object.h"

namespace tsr {

struct TextCheckerRange {
    size_t location = std::u16string_view::npos;
    size_t length = 0;
    bool found() const { return location != std::u16string_view::npos; }
};

class TextChecker : public Object {
public:
    // What the program checks with: the installed factory's checker, by default a UITextChecker
    // over the machine's dictionaries.
    static Ref<TextChecker> create();
    // For tests and a desktop layer; none puts the default back.
    static void setFactory(std::function<Ref<TextChecker>()> factory);

    // The first misspelt word starting at or after the index (searching to the end, and from the
    // string's start again only with wrap); not found when there is none.
    virtual TextCheckerRange rangeOfMisspelledWordInString(std::u16string_view string, size_t startingAt, bool wrap,
                                                           std::string_view language) = 0;
    virtual std::vector<std::u16string> guessesForWordRange(TextCheckerRange range, std::u16string_view string,
                                                            std::string_view language) = 0;

    // Words are runs of letters, with an apostrophe between two letters kept inside ("don't"):
    // what a checker looks up, and what tests compare with.
    static std::vector<TextCheckerRange> wordRanges(std::u16string_view string);
};

class UITextChecker : public TextChecker {
public:
    // The guesses are at most this many, in the dictionary's order of likelihood.
    static constexpr size_t kMaximumGuesses = 10;

    // Dictionaries are found as <folder>/<language>.aff beside <language>.dic; by default in the
    // machine's Hunspell folders. Tests point this at their own; an empty list puts the default
    // back. Checkers made afterwards see the change.
    static void setDictionaryFolders(std::vector<std::string> folders);
    // The languages a dictionary is installed for ("en_US", "de_DE"), sorted.
    static std::vector<std::string> availableLanguages();
    // The language of the current locale ("en_US" for en_US.UTF-8), for checking what the user types.
    static std::string currentLanguage();

    // Learned words are spelt right in every language for every checker of the process; ignored
    // words only for this checker (the document it checks).
    static void learnWord(std::u16string_view word);
    static void unlearnWord(std::u16string_view word);
    static bool hasLearnedWord(std::u16string_view word);
    void ignoreWord(std::u16string_view word);
    const std::unordered_set<std::u16string>& ignoredWords() const { return m_ignored; }
    void setIgnoredWords(std::vector<std::u16string> words);

    TextCheckerRange rangeOfMisspelledWordInString(std::u16string_view string, size_t startingAt, bool wrap,
                                                   std::string_view language) override;
    std::vector<std::u16string> guessesForWordRange(TextCheckerRange range, std::u16string_view string,
                                                    std::string_view language) override;

    // Whether the language has a dictionary: "en" is answered by en_US (else any en_*).
    static bool hasDictionaryFor(std::string_view language);

private:
    bool isSpeltRight(std::u16string_view word, std::string_view language);

    std::unordered_set<std::u16string> m_ignored;
};

}  // namespace tsr
