#include "engine/foundation/RirizoReruzu_Compare.h"

#include "engine/foundation/RirizoReruzu_Arrays.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/TextServices.h"

namespace tsr::RirizoReruzu {
namespace {

int32_t sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

bool match(const String* a, const String* b, bool ignoreCase) {
    const bool aEmpty = IsEmptySafe(a);
    const bool bEmpty = IsEmptySafe(b);
    if (aEmpty || bEmpty) return aEmpty && bEmpty;
    return ignoreCase ? text::LocalizedCaseInsensitiveEqual(a->view(), b->view())
                      : text::LocalizedEqual(a->view(), b->view());
}

int32_t order(const String* a, const String* b, bool ignoreCase) {
    const bool aEmpty = IsEmptySafe(a);
    const bool bEmpty = IsEmptySafe(b);
    if (aEmpty || bEmpty) return aEmpty == bEmpty ? 0 : (aEmpty ? 1 : -1);
    return sign(ignoreCase ? text::LocalizedCaseInsensitiveCompare(a->view(), b->view())
                           : text::LocalizedCompare(a->view(), b->view()));
}

int32_t findIn(const String* string, const String* sought, uint32_t start, bool ignoreCase) {
    if (!string) return -1;
    if (!sought) throw Exception("NSInvalidArgumentException", "Null search string");
    if (start > string->length()) throw Exception("NSRangeException", "Search start beyond the end");
    const std::u16string_view haystack = string->view();
    const std::u16string_view needle = sought->view();
    if (needle.empty() || needle.size() > haystack.size() - start) return -1;
    if (!ignoreCase) {
        const size_t at = haystack.find(needle, start);
        return at == std::u16string_view::npos ? -1 : static_cast<int32_t>(at);
    }
    std::u16string folded(needle.size(), u'\0');
    for (size_t k = 0; k < needle.size(); ++k) folded[k] = text::FoldCase(needle[k]);
    const size_t at = text::FindFolded(haystack, folded, start);
    return at == std::u16string_view::npos ? -1 : static_cast<int32_t>(at);
}

// Double quotes open and close quoted text; inside it a backslash escapes the next unit.
class QuoteScanner {
public:
    // True when c lies inside quoted text (the closing quote included) and is consumed here.
    bool insideQuotes(char16_t c) {
        if (!m_quoted) return false;
        if (m_escaped) m_escaped = false;
        else if (c == u'"') m_quoted = false;
        else if (c == u'\\') m_escaped = true;
        return true;
    }
    // An unquoted unit that the caller did not take: a double quote opens quoted text.
    void unquoted(char16_t c) {
        if (c == u'"') m_quoted = true;
    }

private:
    bool m_quoted = false;
    bool m_escaped = false;
};

template <class Match>
int32_t findStringInArray(const Array* array, const String* string, Match matches) {
    const uint32_t count = CountSafe(array);
    for (uint32_t i = 0; i < count; ++i)
        if (matches(cast<String>(GetObjectAt_(array, i)), string)) return static_cast<int32_t>(i);
    return -1;
}

}  // namespace

// --- equality and order ---------------------------------------------------------

bool MatchString(const String* a, const String* b) { return match(a, b, false); }

bool MatchStringNoCase(const String* a, const String* b) { return match(a, b, true); }

bool MatchStringLiteral(const String* string, const String* literal) { return match(string, literal, false); }

bool MatchStringLiteralNoCase(const String* string, const String* literal) { return match(string, literal, true); }

bool MatchStringWithChar(const String* string, char16_t character) {
    return MatchString(string, StringWithChar(character));
}

bool MatchStringWithRelease(Ref<String> string, const String* other) { return MatchStringNoCase(string, other); }

bool MatchStringWithRelease_(Ref<String> string, const String* other) { return MatchStringNoCase(string, other); }

int32_t CompareStrings(const String* a, const String* b) { return order(a, b, false); }

int32_t CompareStringsNoCase(const String* a, const String* b) { return order(a, b, true); }

// --- character search -------------------------------------------------------------

int32_t FindCharEx(const String* string, char16_t character, uint32_t start, bool backwards) {
    const uint32_t length = GetLengthSafe(string);
    if (length <= start) return -1;
    const std::u16string_view units = string->view();
    const size_t at = backwards ? units.rfind(character, start) : units.find(character, start);
    return at == std::u16string_view::npos ? -1 : static_cast<int32_t>(at);
}

int32_t FindCharFrom(const String* string, char16_t character, uint32_t start) {
    return FindCharEx(string, character, start, false);
}

int32_t FindChar(const String* string, char16_t character) { return FindCharEx(string, character, 0, false); }

int32_t ReverseFindChar(const String* string, char16_t character) {
    const uint32_t length = GetLengthSafe(string);
    if (length == 0) return -1;
    return FindCharEx(string, character, length - 1, true);
}

int32_t FindOneOf(const String* string, const String* characters) {
    if (!string || IsEmptySafe(characters)) return -1;
    const size_t at = string->view().find_first_of(characters->view());
    return at == std::u16string_view::npos ? -1 : static_cast<int32_t>(at);
}

// --- substring search ---------------------------------------------------------------

int32_t FindString(const String* string, const String* sought) { return findIn(string, sought, 0, false); }

int32_t FindStringNoCase(const String* string, const String* sought) { return findIn(string, sought, 0, true); }

int32_t FindStringLiteralNoCase(const String* string, const String* sought) { return findIn(string, sought, 0, true); }

int32_t FindStringFrom(const String* string, const String* sought, uint32_t start) {
    return findIn(string, sought, start, false);
}

int32_t FindStringFromNoCase(const String* string, const String* sought, uint32_t start) {
    return findIn(string, sought, start, true);
}

int32_t FindStringInBinrayFrom(const uint8_t* bytes, uint32_t length, const String* pattern, uint32_t start) {
    const uint64_t n = GetLengthSafe(pattern);
    if (!bytes || n == 0 || n + start > length) return -1;
    const char16_t* units = pattern->data();
    for (uint64_t p = start; p < uint64_t(length) + 1 - n; ++p) {
        uint64_t k = 0;
        while (k < n && units[k] == bytes[p + k]) ++k;
        if (k == n) return static_cast<int32_t>(p);
    }
    return -1;
}

int32_t FindCharInBinrayFrom(const uint8_t* bytes, uint32_t length, uint16_t value, uint32_t start) {
    if (!bytes) return -1;
    for (uint32_t i = start; i < length; ++i)
        if (bytes[i] == value) return static_cast<int32_t>(i);
    return -1;
}

// --- quote-aware search ----------------------------------------------------------------

int32_t FindUnquotedChar(const String* string, char16_t character, uint32_t start) {
    const uint32_t length = GetLengthSafe(string);
    QuoteScanner quotes;
    for (uint32_t i = start; i < length; ++i) {
        const char16_t c = string->data()[i];
        if (quotes.insideQuotes(c)) continue;
        if (c == character) return static_cast<int32_t>(i);
        quotes.unquoted(c);
    }
    return -1;
}

int32_t FindUnquotedClosingBracket(const String* string, char16_t open, char16_t close, uint32_t start) {
    const uint32_t length = GetLengthSafe(string);
    int64_t depth = 0;
    QuoteScanner quotes;
    for (uint32_t i = start; i < length; ++i) {
        const char16_t c = string->data()[i];
        if (quotes.insideQuotes(c)) continue;
        if (c == open) {
            ++depth;
        } else if (c == close) {
            if (--depth == 0) return static_cast<int32_t>(i);
        } else {
            quotes.unquoted(c);
        }
    }
    return -1;
}

// --- string search in arrays ---------------------------------------------------------

int32_t FindStringInArray(const Array* array, const String* string) {
    return findStringInArray(array, string, MatchString);
}

int32_t FindStringInArrayNoCase(const Array* array, const String* string) {
    return findStringInArray(array, string, MatchStringNoCase);
}

}  // namespace tsr::RirizoReruzu
