#pragma once
// The spelling checker: the first misspelt word of a string from an index, and replacement
// guesses for a word, in a language given by its code ("en", "de"). The word-list checker knows
// the words of one list per language; a language it has no list for has no misspelt words.
#include <cstddef>
#include <functional>
#include <map>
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
    // What the program checks with: the installed factory's checker, by default a word-list
    // checker over the machine's English word list (/usr/share/dict/words) when there is one.
    static Ref<TextChecker> create();
    // For tests and a desktop layer; none puts the default back.
    static void setFactory(std::function<Ref<TextChecker>()> factory);

    // The first misspelt word starting at or after the index (searching to the end, and from the
    // string's start again only with wrap); not found when there is none.
    virtual TextCheckerRange rangeOfMisspelledWordInString(std::u16string_view string, size_t startingAt, bool wrap,
                                                           std::string_view language) = 0;
    virtual std::vector<std::u16string> guessesForWordRange(TextCheckerRange range, std::u16string_view string,
                                                            std::string_view language) = 0;
};

class WordListTextChecker : public TextChecker {
public:
    // The guesses are at most this many, in the list's order.
    static constexpr size_t kMaximumGuesses = 10;

    // The words of the language; a word is also spelt right when its lower-case form is listed.
    void setWords(std::string_view language, const std::vector<std::u16string>& words);
    // One word a line, UTF-8; false when the file cannot be read.
    bool loadWordsFromFile(std::string_view language, const char* path);
    bool hasWordsFor(std::string_view language) const;

    TextCheckerRange rangeOfMisspelledWordInString(std::u16string_view string, size_t startingAt, bool wrap,
                                                   std::string_view language) override;
    // The listed words one edit (a letter added, removed, changed, or two neighbours swapped)
    // away from the word in the range.
    std::vector<std::u16string> guessesForWordRange(TextCheckerRange range, std::u16string_view string,
                                                    std::string_view language) override;

    // Words are the runs of letters: what the checker looks up, and what tests compare with.
    static std::vector<TextCheckerRange> wordRanges(std::u16string_view string);

private:
    struct WordList {
        std::vector<std::u16string> ordered;
        std::unordered_set<std::u16string> lookup;
    };
    bool isKnownWord(const WordList& list, std::u16string_view word) const;
    const WordList* listFor(std::string_view language) const;

    std::map<std::string, WordList, std::less<>> m_lists;
};

}  // namespace tsr
