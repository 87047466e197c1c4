#include "platform/services/TextChecker.h"

#include <fstream>
#include <mutex>

#include "platform/foundation/TextServices.h"
#include "platform/foundation/Utf.h"

namespace tsr {

namespace {

struct TextCheckerFactorySlot {
    std::mutex lock;
    std::function<Ref<TextChecker>()> factory;
};

TextCheckerFactorySlot& textCheckerFactorySlot() {
    static TextCheckerFactorySlot slot;
    return slot;
}

Ref<TextChecker> makeSystemWordListChecker() {
    Ref<WordListTextChecker> checker = make<WordListTextChecker>();
    checker->loadWordsFromFile("en", "/usr/share/dict/words");
    return checker;
}

// The code point at the index and how many units it takes; a lone surrogate stands for itself.
uint32_t checkerCodePointAt(std::u16string_view string, size_t at, size_t& units) {
    const char16_t c = string[at];
    units = 1;
    if (c >= 0xD800 && c <= 0xDBFF && at + 1 < string.size()) {
        const char16_t low = string[at + 1];
        if (low >= 0xDC00 && low <= 0xDFFF) {
            units = 2;
            return 0x10000 + ((uint32_t(c) - 0xD800) << 10) + (uint32_t(low) - 0xDC00);
        }
    }
    return c;
}

// One edit apart: a unit added, removed or changed, or two neighbouring units swapped.
bool oneEditApart(std::u16string_view a, std::u16string_view b) {
    if (a.size() > b.size()) std::swap(a, b);
    if (b.size() - a.size() > 1) return false;
    size_t i = 0;
    while (i < a.size() && a[i] == b[i]) ++i;
    if (a.size() == b.size()) {
        if (i == a.size()) return false;
        if (a.substr(i + 1) == b.substr(i + 1)) return true;
        return i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i] && a.substr(i + 2) == b.substr(i + 2);
    }
    return a.substr(i) == b.substr(i + 1);
}

}  // namespace

Ref<TextChecker> TextChecker::create() {
    TextCheckerFactorySlot& slot = textCheckerFactorySlot();
    std::function<Ref<TextChecker>()> factory;
    {
        std::lock_guard<std::mutex> guard(slot.lock);
        factory = slot.factory;
    }
    return factory ? factory() : makeSystemWordListChecker();
}

void TextChecker::setFactory(std::function<Ref<TextChecker>()> factory) {
    TextCheckerFactorySlot& slot = textCheckerFactorySlot();
    std::lock_guard<std::mutex> guard(slot.lock);
    slot.factory = std::move(factory);
}

void WordListTextChecker::setWords(std::string_view language, const std::vector<std::u16string>& words) {
    WordList list;
    list.ordered = words;
    list.lookup.insert(words.begin(), words.end());
    m_lists.insert_or_assign(std::string(language), std::move(list));
}

bool WordListTextChecker::loadWordsFromFile(std::string_view language, const char* path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::vector<std::u16string> words;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) words.push_back(utf::decodeUTF8Lossy(line));
    }
    setWords(language, words);
    return true;
}

bool WordListTextChecker::hasWordsFor(std::string_view language) const { return listFor(language) != nullptr; }

const WordListTextChecker::WordList* WordListTextChecker::listFor(std::string_view language) const {
    auto found = m_lists.find(language);
    return found == m_lists.end() ? nullptr : &found->second;
}

bool WordListTextChecker::isKnownWord(const WordList& list, std::u16string_view word) const {
    if (list.lookup.count(std::u16string(word))) return true;
    return list.lookup.count(text::ToLower(word)) != 0;
}

std::vector<TextCheckerRange> WordListTextChecker::wordRanges(std::u16string_view string) {
    std::vector<TextCheckerRange> ranges;
    size_t at = 0;
    while (at < string.size()) {
        size_t units = 1;
        if (!text::IsLetter(checkerCodePointAt(string, at, units))) {
            at += units;
            continue;
        }
        const size_t start = at;
        while (at < string.size() && text::IsLetter(checkerCodePointAt(string, at, units))) at += units;
        ranges.push_back(TextCheckerRange{start, at - start});
    }
    return ranges;
}

TextCheckerRange WordListTextChecker::rangeOfMisspelledWordInString(std::u16string_view string, size_t startingAt,
                                                                    bool wrap, std::string_view language) {
    const WordList* list = listFor(language);
    if (!list) return {};
    TextCheckerRange wrapped;
    for (const TextCheckerRange& word : wordRanges(string)) {
        if (isKnownWord(*list, string.substr(word.location, word.length))) continue;
        if (word.location >= startingAt) return word;
        if (wrap && !wrapped.found()) wrapped = word;
    }
    return wrapped;
}

std::vector<std::u16string> WordListTextChecker::guessesForWordRange(TextCheckerRange range, std::u16string_view string,
                                                                     std::string_view language) {
    std::vector<std::u16string> guesses;
    const WordList* list = listFor(language);
    if (!list || !range.found() || range.location > string.size()) return guesses;
    const std::u16string_view word = string.substr(range.location, range.length);
    const std::u16string lower = text::ToLower(word);
    for (const std::u16string& candidate : list->ordered) {
        if (oneEditApart(candidate, word) || oneEditApart(candidate, lower)) guesses.push_back(candidate);
        if (guesses.size() == kMaximumGuesses) break;
    }
    return guesses;
}

}  // namespace tsr
