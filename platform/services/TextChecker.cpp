#include "platform/services/TextChecker.h"

#include <unicode/ucnv.h>
#include <hunspell.hxx>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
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

bool isCheckerApostrophe(char16_t c) { return c == u'\'' || c == u'\u2019'; }

// One loaded dictionary and the converter between UTF-16 and its encoding. Hunspell is not safe
// to call from two threads at once, so each dictionary has its own lock.
struct LoadedDictionary {
    std::mutex lock;
    std::unique_ptr<Hunspell> speller;
    bool utf8 = true;
    std::string encoding;
};

// Process-wide: the folders searched, the dictionaries loaded from them (loading one reads
// megabytes, so checkers share them), and the learned words.
struct DictionaryRegistry {
    std::mutex lock;
    std::vector<std::string> folders;
    std::map<std::string, std::unique_ptr<LoadedDictionary>, std::less<>> loaded;
    // A requested language → its dictionary (or none), so that checking a word reads no folder.
    std::map<std::string, LoadedDictionary*, std::less<>> resolved;
    std::unordered_set<std::u16string> learned;
};

DictionaryRegistry& dictionaryRegistry() {
    static DictionaryRegistry registry;
    return registry;
}

std::vector<std::string> defaultDictionaryFolders() {
    return {"/usr/share/hunspell", "/usr/share/myspell", "/usr/share/myspell/dicts"};
}

std::vector<std::string> dictionaryFoldersLocked(const DictionaryRegistry& registry) {
    return registry.folders.empty() ? defaultDictionaryFolders() : registry.folders;
}

// language → the .aff path without its extension, for every dictionary in the folders (the first
// folder that has a language wins).
std::map<std::string, std::string> findDictionaries(const std::vector<std::string>& folders) {
    std::map<std::string, std::string> found;
    for (const std::string& folder : folders) {
        std::error_code error;
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            const std::filesystem::path& path = it->path();
            if (path.extension() != ".aff") continue;
            std::filesystem::path dic = path;
            dic.replace_extension(".dic");
            if (!std::filesystem::exists(dic, error)) continue;
            found.emplace(path.stem().string(), (path.parent_path() / path.stem()).string());
        }
    }
    return found;
}

// The installed language that answers for a requested one: itself ("en_US"), the same with "-"
// written "_", or for a bare language ("en") its own region (en_US, de_DE) before any other.
std::string matchDictionaryLanguage(const std::map<std::string, std::string>& installed, std::string_view wanted) {
    std::string language(wanted);
    std::replace(language.begin(), language.end(), '-', '_');
    if (installed.count(language)) return language;
    const std::string base = language.substr(0, language.find('_'));
    if (base.empty()) return {};
    std::string upper = base;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (base == "en" && installed.count("en_US")) return "en_US";
    if (installed.count(base + "_" + upper)) return base + "_" + upper;
    if (installed.count(base)) return base;
    for (const auto& [name, path] : installed)
        if (name.rfind(base + "_", 0) == 0) return name;
    return {};
}

LoadedDictionary* dictionaryFor(std::string_view language) {
    DictionaryRegistry& registry = dictionaryRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    if (auto known = registry.resolved.find(language); known != registry.resolved.end()) return known->second;
    const std::vector<std::string> folders = dictionaryFoldersLocked(registry);
    const std::map<std::string, std::string> installed = findDictionaries(folders);
    const std::string name = matchDictionaryLanguage(installed, language);
    if (name.empty()) {
        registry.resolved.emplace(std::string(language), nullptr);
        return nullptr;
    }
    const std::string& base = installed.at(name);
    // Keyed by path, so that dictionaries of a test's folder never answer for the machine's.
    auto found = registry.loaded.find(base);
    if (found != registry.loaded.end()) {
        registry.resolved.emplace(std::string(language), found->second.get());
        return found->second.get();
    }
    auto dictionary = std::make_unique<LoadedDictionary>();
    dictionary->speller = std::make_unique<Hunspell>((base + ".aff").c_str(), (base + ".dic").c_str());
    dictionary->encoding = dictionary->speller->get_dict_encoding();
    std::string lowered = dictionary->encoding;
    for (char& c : lowered) c = char(std::tolower(static_cast<unsigned char>(c)));
    dictionary->utf8 = lowered.empty() || lowered == "utf-8" || lowered == "utf8";
    LoadedDictionary* result = dictionary.get();
    registry.loaded.emplace(base, std::move(dictionary));
    registry.resolved.emplace(std::string(language), result);
    return result;
}

// Between UTF-16 and the dictionary's encoding; a word the encoding cannot hold comes back empty.
std::string toDictionaryEncoding(const LoadedDictionary& dictionary, std::u16string_view word) {
    if (dictionary.utf8) return utf::encodeUTF8(word);
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(dictionary.encoding.c_str(), &status);
    if (U_FAILURE(status)) return {};
    ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    std::string out(word.size() * 4 + 4, '\0');
    const int32_t length = ucnv_fromUChars(converter, out.data(), int32_t(out.size()),
                                           reinterpret_cast<const UChar*>(word.data()), int32_t(word.size()), &status);
    ucnv_close(converter);
    if (U_FAILURE(status)) return {};
    out.resize(size_t(length));
    return out;
}

std::u16string fromDictionaryEncoding(const LoadedDictionary& dictionary, const std::string& bytes) {
    if (dictionary.utf8) return utf::decodeUTF8Lossy(bytes);
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(dictionary.encoding.c_str(), &status);
    if (U_FAILURE(status)) return {};
    std::u16string out(bytes.size() * 2 + 2, u'\0');
    const int32_t length = ucnv_toUChars(converter, reinterpret_cast<UChar*>(out.data()), int32_t(out.size()),
                                         bytes.data(), int32_t(bytes.size()), &status);
    ucnv_close(converter);
    if (U_FAILURE(status)) return {};
    out.resize(size_t(length));
    return out;
}

}  // namespace

Ref<TextChecker> TextChecker::create() {
    TextCheckerFactorySlot& slot = textCheckerFactorySlot();
    std::function<Ref<TextChecker>()> factory;
    {
        std::lock_guard<std::mutex> guard(slot.lock);
        factory = slot.factory;
    }
    if (factory) return factory();
    return make<UITextChecker>();
}

void TextChecker::setFactory(std::function<Ref<TextChecker>()> factory) {
    TextCheckerFactorySlot& slot = textCheckerFactorySlot();
    std::lock_guard<std::mutex> guard(slot.lock);
    slot.factory = std::move(factory);
}

std::vector<TextCheckerRange> TextChecker::wordRanges(std::u16string_view string) {
    std::vector<TextCheckerRange> ranges;
    size_t at = 0;
    while (at < string.size()) {
        size_t units = 1;
        if (!text::IsLetter(checkerCodePointAt(string, at, units))) {
            at += units;
            continue;
        }
        const size_t start = at;
        while (at < string.size()) {
            if (text::IsLetter(checkerCodePointAt(string, at, units))) {
                at += units;
            } else if (isCheckerApostrophe(string[at]) && at + 1 < string.size() &&
                       text::IsLetter(checkerCodePointAt(string, at + 1, units))) {
                at += 1;
            } else {
                break;
            }
        }
        ranges.push_back(TextCheckerRange{start, at - start});
    }
    return ranges;
}

void UITextChecker::setDictionaryFolders(std::vector<std::string> folders) {
    DictionaryRegistry& registry = dictionaryRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.folders = std::move(folders);
    registry.resolved.clear();
}

std::vector<std::string> UITextChecker::availableLanguages() {
    DictionaryRegistry& registry = dictionaryRegistry();
    std::vector<std::string> folders;
    {
        std::lock_guard<std::mutex> guard(registry.lock);
        folders = dictionaryFoldersLocked(registry);
    }
    std::vector<std::string> languages;
    for (const auto& [name, path] : findDictionaries(folders)) languages.push_back(name);
    return languages;
}

std::string UITextChecker::currentLanguage() {
    std::string locale = text::CurrentLocale() ? text::CurrentLocale() : "";
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::replace(locale.begin(), locale.end(), '-', '_');
    std::string lowered = locale;
    for (char& c : lowered) c = char(std::tolower(static_cast<unsigned char>(c)));
    // The C locale names no language; the program's own language is English.
    if (lowered.empty() || lowered == "c" || lowered == "posix" || lowered == "en_us_posix") return "en_US";
    return locale;
}

bool UITextChecker::hasDictionaryFor(std::string_view language) { return dictionaryFor(language) != nullptr; }

void UITextChecker::learnWord(std::u16string_view word) {
    DictionaryRegistry& registry = dictionaryRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.learned.insert(std::u16string(word));
}

void UITextChecker::unlearnWord(std::u16string_view word) {
    DictionaryRegistry& registry = dictionaryRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.learned.erase(std::u16string(word));
}

bool UITextChecker::hasLearnedWord(std::u16string_view word) {
    DictionaryRegistry& registry = dictionaryRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    return registry.learned.count(std::u16string(word)) != 0;
}

void UITextChecker::ignoreWord(std::u16string_view word) { m_ignored.insert(std::u16string(word)); }

void UITextChecker::setIgnoredWords(std::vector<std::u16string> words) {
    m_ignored = std::unordered_set<std::u16string>(words.begin(), words.end());
}

bool UITextChecker::isSpeltRight(std::u16string_view word, std::string_view language) {
    if (m_ignored.count(std::u16string(word)) || hasLearnedWord(word)) return true;
    LoadedDictionary* dictionary = dictionaryFor(language);
    if (!dictionary) return true;
    std::string encoded = toDictionaryEncoding(*dictionary, word);
    // Hunspell knows the typographic apostrophe only in some dictionaries; the plain one in all.
    if (dictionary->utf8) {
        for (size_t at = 0; (at = encoded.find("\u2019", at)) != std::string::npos;) encoded.replace(at, 3, "'");
    }
    if (encoded.empty()) return false;
    std::lock_guard<std::mutex> guard(dictionary->lock);
    return dictionary->speller->spell(encoded);
}

TextCheckerRange UITextChecker::rangeOfMisspelledWordInString(std::u16string_view string, size_t startingAt, bool wrap,
                                                              std::string_view language) {
    if (!hasDictionaryFor(language)) return {};
    TextCheckerRange wrapped;
    for (const TextCheckerRange& word : wordRanges(string)) {
        if (word.location < startingAt && (!wrap || wrapped.found())) continue;
        if (isSpeltRight(string.substr(word.location, word.length), language)) continue;
        if (word.location >= startingAt) return word;
        wrapped = word;
    }
    return wrapped;
}

std::vector<std::u16string> UITextChecker::guessesForWordRange(TextCheckerRange range, std::u16string_view string,
                                                               std::string_view language) {
    std::vector<std::u16string> guesses;
    if (!range.found() || range.location > string.size()) return guesses;
    LoadedDictionary* dictionary = dictionaryFor(language);
    if (!dictionary) return guesses;
    const std::string encoded = toDictionaryEncoding(*dictionary, string.substr(range.location, range.length));
    if (encoded.empty()) return guesses;
    std::vector<std::string> suggested;
    {
        std::lock_guard<std::mutex> guard(dictionary->lock);
        suggested = dictionary->speller->suggest(encoded);
    }
    for (const std::string& guess : suggested) {
        std::u16string decoded = fromDictionaryEncoding(*dictionary, guess);
        if (decoded.empty()) continue;
        guesses.push_back(std::move(decoded));
        if (guesses.size() == kMaximumGuesses) break;
    }
    return guesses;
}

}  // namespace tsr
