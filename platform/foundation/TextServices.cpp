#include "platform/foundation/TextServices.h"

#include <unicode/coll.h>
#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace tsr::text {
namespace {

struct Collators {
    std::unique_ptr<icu::Collator> caseSensitive;
    std::unique_ptr<icu::Collator> caseInsensitive;  // letters differ by base or accent only
};

// Collators are built once per locale and shared: comparing with a built collator only reads it.
// Locale names are interned so that CurrentLocale's pointer stays valid whatever happens later.
struct LocaleState {
    std::mutex mutex;
    std::set<std::string> names;
    const std::string* current = nullptr;
    std::map<std::string, Collators> collators;
};

// The machine's locale. A machine set to the C or POSIX locale (servers, build machines) has no
// language of its own; its collation would order by code and tell "A" from "a" at every
// strength, so such a machine compares as plain English instead.
std::string machineLocaleName() {
    const icu::Locale& locale = icu::Locale::getDefault();
    const std::string name = locale.getName();
    if (name.empty() || std::string(locale.getVariant()) == "POSIX" || name == "c") return "en_US";
    return name;
}

LocaleState& state() {
    static LocaleState* instance = [] {
        auto* s = new LocaleState;
        s->current = &*s->names.insert(machineLocaleName()).first;
        return s;
    }();
    return *instance;
}

const Collators& collatorsForCurrentLocale() {
    LocaleState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.collators.find(*s.current);
    if (it != s.collators.end()) return it->second;
    const icu::Locale locale(s.current->c_str());
    Collators made;
    UErrorCode status = U_ZERO_ERROR;
    made.caseSensitive.reset(icu::Collator::createInstance(locale, status));
    if (U_FAILURE(status) || !made.caseSensitive) {
        status = U_ZERO_ERROR;
        made.caseSensitive.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    }
    if (made.caseSensitive) {
        made.caseSensitive->setStrength(icu::Collator::TERTIARY);
        made.caseInsensitive.reset(made.caseSensitive->clone());
        made.caseInsensitive->setStrength(icu::Collator::SECONDARY);
    }
    return s.collators.emplace(*s.current, std::move(made)).first->second;
}

int compareWith(const icu::Collator* collator, std::u16string_view a, std::u16string_view b) {
    if (!collator) return a < b ? -1 : (a > b ? 1 : 0);
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result =
        collator->compare(a.data(), static_cast<int32_t>(a.size()), b.data(), static_cast<int32_t>(b.size()), status);
    if (U_FAILURE(status)) return a < b ? -1 : (a > b ? 1 : 0);
    return result == UCOL_LESS ? -1 : (result == UCOL_GREATER ? 1 : 0);
}

enum class Mapping { Upper, Lower };

std::u16string mapCase(std::u16string_view text, Mapping mapping) {
    if (text.empty()) return {};
    const auto length = static_cast<int32_t>(text.size());
    // Full mappings grow text at most threefold (U+0390 -> three code points of one unit each).
    std::u16string out(text.size() * 3 + 4, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    auto run = [&] {
        // The root locale: the result must not change with the user's language (no dotless i).
        return mapping == Mapping::Upper
                   ? u_strToUpper(out.data(), static_cast<int32_t>(out.size()), text.data(), length, "", &status)
                   : u_strToLower(out.data(), static_cast<int32_t>(out.size()), text.data(), length, "", &status);
    };
    int32_t written = run();
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.assign(static_cast<size_t>(written) + 1, u'\0');
        status = U_ZERO_ERROR;
        written = run();
    }
    if (U_FAILURE(status)) return std::u16string(text);
    out.resize(static_cast<size_t>(written));
    return out;
}

std::u16string titleCaseOf(UChar32 c) {
    icu::UnicodeString one(c);
    one.toTitle(nullptr, icu::Locale::getRoot(), U_TITLECASE_NO_LOWERCASE | U_TITLECASE_NO_BREAK_ADJUSTMENT);
    return std::u16string(one.getBuffer(), static_cast<size_t>(one.length()));
}

}  // namespace

namespace {

// English has no collation rules of its own, so its collators are the root's; POSIX orders by
// code and tells "A" from "a" at every strength, and a keyword may pick other rules.
bool collatesAsRoot(const std::string& locale) {
    if (locale.compare(0, 2, "en") != 0 || (locale.size() > 2 && locale[2] != '_')) return false;
    return locale.find('@') == std::string::npos && locale.find("POSIX") == std::string::npos;
}

// The root collation ignores the ASCII controls other than the five spaces (tab to carriage
// return) wholly, and gives every other ASCII character a primary weight of its own, shared only
// by the two cases of a letter, with no contraction among them.
bool asciiIgnorable(char16_t c) { return c <= 0x08 || (c >= 0x0E && c <= 0x1F) || c == 0x7F; }

bool allAscii(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c <= 0x7F; });
}

char16_t foldAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

// 1 or 0 when the answer is known without a collator, -1 otherwise.
int knownEquality(std::u16string_view a, std::u16string_view b, bool ignoreCase) {
    if (a == b) return 1;
    if (!allAscii(a) || !allAscii(b)) return -1;
    {
        LocaleState& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!collatesAsRoot(*s.current)) return -1;
    }
    size_t i = 0, j = 0;
    for (;;) {
        while (i < a.size() && asciiIgnorable(a[i])) ++i;
        while (j < b.size() && asciiIgnorable(b[j])) ++j;
        if (i == a.size() || j == b.size()) return i == a.size() && j == b.size() ? 1 : 0;
        const bool same = ignoreCase ? foldAsciiLetter(a[i]) == foldAsciiLetter(b[j]) : a[i] == b[j];
        if (!same) return 0;
        ++i;
        ++j;
    }
}

}  // namespace

bool LocalizedEqual(std::u16string_view a, std::u16string_view b) {
    const int known = knownEquality(a, b, false);
    return known >= 0 ? known == 1 : LocalizedCompare(a, b) == 0;
}

bool LocalizedCaseInsensitiveEqual(std::u16string_view a, std::u16string_view b) {
    const int known = knownEquality(a, b, true);
    return known >= 0 ? known == 1 : LocalizedCaseInsensitiveCompare(a, b) == 0;
}

int LocalizedCompare(std::u16string_view a, std::u16string_view b) {
    return compareWith(collatorsForCurrentLocale().caseSensitive.get(), a, b);
}

int LocalizedCaseInsensitiveCompare(std::u16string_view a, std::u16string_view b) {
    return compareWith(collatorsForCurrentLocale().caseInsensitive.get(), a, b);
}

namespace {

std::string collationKey(const icu::Collator* collator, std::u16string_view text) {
    // Binary comparison of collation keys gives the collator's own answer.
    const auto length = static_cast<int32_t>(text.size());
    std::string key(64, '\0');
    int32_t needed = collator->getSortKey(text.data(), length, reinterpret_cast<uint8_t*>(key.data()),
                                          static_cast<int32_t>(key.size()));
    if (needed > static_cast<int32_t>(key.size())) {
        key.assign(static_cast<size_t>(needed), '\0');
        needed = collator->getSortKey(text.data(), length, reinterpret_cast<uint8_t*>(key.data()),
                                      static_cast<int32_t>(key.size()));
    }
    key.resize(static_cast<size_t>(std::max(needed, 0)));
    return key;
}

}  // namespace

std::string LocalizedCaseInsensitiveKey(std::u16string_view text) {
    const icu::Collator* collator = collatorsForCurrentLocale().caseInsensitive.get();
    if (!collator) {
        // Without a collator texts compare by code unit, so the units themselves are the key.
        return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
    }
    return collationKey(collator, text);
}

std::string LocalizedSortKey(std::u16string_view text) {
    const icu::Collator* collator = collatorsForCurrentLocale().caseSensitive.get();
    if (collator) return collationKey(collator, text);
    // Without a collator texts compare by code unit: the units high byte first keep that order.
    std::string key;
    key.reserve(text.size() * 2);
    for (const char16_t unit : text) {
        key.push_back(static_cast<char>(unit >> 8));
        key.push_back(static_cast<char>(unit & 0xFF));
    }
    return key;
}

std::u16string ToUpper(std::u16string_view text) { return mapCase(text, Mapping::Upper); }

std::u16string ToLower(std::u16string_view text) { return mapCase(text, Mapping::Lower); }

std::u16string Capitalize(std::u16string_view text) {
    // A word is any run of characters between white space; its first character takes its title
    // case form and the rest is lowered as one piece, so context rules (final sigma) still apply.
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        size_t next = i;
        UChar32 c;
        U16_NEXT(text.data(), next, text.size(), c);
        if (u_isUWhiteSpace(c)) {
            out.append(text.substr(i, next - i));
            i = next;
            continue;
        }
        out += titleCaseOf(c);
        size_t end = next;
        while (end < text.size()) {
            size_t after = end;
            UChar32 d;
            U16_NEXT(text.data(), after, text.size(), d);
            if (u_isUWhiteSpace(d)) break;
            end = after;
        }
        out += mapCase(text.substr(next, end - next), Mapping::Lower);
        i = end;
    }
    return out;
}

char16_t FoldCaseBeyondASCII(char16_t c) {
    if (c >= 0xD800 && c <= 0xDFFF) return c;
    const UChar32 folded = u_foldCase(c, U_FOLD_CASE_DEFAULT);
    return folded <= 0xFFFF ? static_cast<char16_t>(folded) : c;
}

size_t FindFolded(std::u16string_view text, std::u16string_view folded, size_t start) {
    const size_t size = folded.size();
    if (size == 0 || start > text.size() || size > text.size() - start) return std::u16string_view::npos;
    const char16_t first = folded[0];
    // When the first folded unit is an ASCII letter, an ASCII unit with 0x20 set is that letter
    // in either case and no other unit below 0x80 folds to it: the first test needs no fold.
    const char16_t caseBit = first >= u'a' && first <= u'z' ? 0x20 : 0;
    for (size_t p = start, last = text.size() - size; p <= last; ++p) {
        const char16_t c = text[p];
        if (c < 0x80 ? (c | caseBit) != first : FoldCaseBeyondASCII(c) != first) continue;
        size_t k = 1;
        while (k < size && FoldCase(text[p + k]) == folded[k]) ++k;
        if (k == size) return p;
    }
    return std::u16string_view::npos;
}

bool IsLetter(uint32_t codePoint) {
    return (U_GET_GC_MASK(static_cast<UChar32>(codePoint)) & (U_GC_L_MASK | U_GC_M_MASK)) != 0;
}

bool IsDigit(uint32_t codePoint) { return u_charType(static_cast<UChar32>(codePoint)) == U_DECIMAL_DIGIT_NUMBER; }

bool IsWhiteSpace(uint32_t codePoint) { return u_isUWhiteSpace(static_cast<UChar32>(codePoint)); }

bool IsAlphanumeric(uint32_t codePoint) {
    return (U_GET_GC_MASK(static_cast<UChar32>(codePoint)) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

bool IsPunctuation(uint32_t codePoint) { return (U_GET_GC_MASK(static_cast<UChar32>(codePoint)) & U_GC_P_MASK) != 0; }

bool IsUpper(uint32_t codePoint) {
    return (U_GET_GC_MASK(static_cast<UChar32>(codePoint)) & (U_GC_LU_MASK | U_GC_LT_MASK)) != 0;
}

bool IsLower(uint32_t codePoint) { return u_charType(static_cast<UChar32>(codePoint)) == U_LOWERCASE_LETTER; }

void SetCurrentLocale(const char* localeId) {
    LocaleState& s = state();
    const std::string name = (localeId && *localeId) ? icu::Locale(localeId).getName() : machineLocaleName();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.current = &*s.names.insert(name).first;
}

const char* CurrentLocale() {
    LocaleState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.current->c_str();
}

namespace {

char16_t NumberSymbol(icu::DecimalFormatSymbols::ENumberFormatSymbol which, char16_t fallback) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::DecimalFormatSymbols symbols(icu::Locale(CurrentLocale()), status);
    if (U_FAILURE(status)) return fallback;
    const icu::UnicodeString& symbol = symbols.getConstSymbol(which);
    return symbol.length() > 0 ? symbol.charAt(0) : fallback;
}

}  // namespace

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && FoldCase(a[i]) != FoldCase(b[i])) return false;
    return true;
}

char16_t DecimalSeparator() { return NumberSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol, u'.'); }

char16_t GroupingSeparator() { return NumberSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol, u','); }

}  // namespace tsr::text
