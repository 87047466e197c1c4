/*
 * Turns JSON text into the project's objects and such objects back into text. Reading goes through
 * JSONTextReader, a recursive descent whose methods share one cursor, m_at: each starts on the
 * first byte of its token and on success leaves the cursor just past it. A null result means
 * failure, since the JSON word null is read as the Null object, and the message is kept in the
 * reader until the entry point copies it out. Writing goes the other way in two steps:
 * jsonValueFromObject builds a library tree, then the public function dumps it compact or
 * indented. Both directions bound nesting by kMaximumDepth, which also bounds the recursion.
 */
#include "platform/net/JSONSerialization.h"

#include <locale.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/foundation/Array.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/Null.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/String.h"
#include "platform/foundation/Utf.h"

namespace tsr {

namespace {

using OrderedJSON = nlohmann::ordered_json;

// A caller that passes no error string simply gets no message.
void setJSONError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

// The reader: one pass over the bytes, each value made straight into the project's objects.
// The writer below leans on the library; reading is on every storage listing's path, and the
// library's reader costs a character-by-character copy of every token, a tree of its own and a
// second walk to convert that tree, several times the work of reading the text once.
class JSONTextReader {
public:
    // The bytes are borrowed, and m_keys holds views into them, so they must outlive the reader. A
    // reader serves one document: nothing rewinds the cursor or clears the failure.
    JSONTextReader(const unsigned char* begin, const unsigned char* end, size_t maximumDepth)
        : m_begin(begin), m_at(begin), m_end(end), m_maximumDepth(maximumDepth) {}

    Ref<Object> readDocument() {
        // A byte-order mark may lead the text, as the reader before this one allowed.
        if (m_end - m_at >= 3 && m_at[0] == 0xEF && m_at[1] == 0xBB && m_at[2] == 0xBF) m_at += 3;
        skipSpace();
        // The root is at depth 0. With a maximum depth of 1, [1] is read but [[1]] is refused,
        // because the inner array asks to enter depth 1. Plain values are not counted.
        Ref<Object> value = readValue(0);
        if (!value) return nullptr;
        skipSpace();
        // Without this test a text such as {} x would be accepted on the strength of its first
        // value.
        if (m_at != m_end) return fail("text follows the JSON value");
        return value;
    }

    const std::string& failure() const { return m_failure; }
    bool tooDeep() const { return m_tooDeep; }

private:
    // The first failure wins, so an outer level that gives up later cannot hide the inner cause.
    // The offset is taken from m_at, which is why some callers move the cursor to the offending
    // byte first. Returning null lets readers of objects write return fail(...); those returning
    // bool use the comma operator to return false.
    Ref<Object> fail(const char* why) {
        if (m_failure.empty()) m_failure = std::string(why) + " at byte " + std::to_string(size_t(m_at - m_begin));
        return nullptr;
    }

    void skipSpace() {
        while (m_at != m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t')) ++m_at;
    }

    bool literal(const char* word, size_t length) {
        // The length is compared first so that memcmp stays inside the text. What follows the word
        // is not looked at here: in truex the word is read and the x is then refused by whoever
        // expects a comma, a bracket or the end.
        if (size_t(m_end - m_at) < length || std::memcmp(m_at, word, length) != 0) return false;
        m_at += length;
        return true;
    }

    // Callers skip white space beforehand; a space here counts as an unknown value. The first byte
    // alone decides the kind. Arrays and objects pass their own depth on, and their children are
    // read at depth + 1.
    Ref<Object> readValue(size_t depth) {
        if (m_at == m_end) return fail("the text ends where a value should be");
        switch (*m_at) {
            case '{': return readObject(depth);
            case '[': return readArray(depth);
            case '"': {
                Ref<String> text = readString();
                return text;
            }
            case 't':
                if (literal("true", 4)) return Number::withBool(true);
                return fail("not a JSON value");
            case 'f':
                if (literal("false", 5)) return Number::withBool(false);
                return fail("not a JSON value");
            case 'n':
                if (literal("null", 4)) return Ref<Object>(Null::null());
                return fail("not a JSON value");
            default:
                if (*m_at == '-' || (*m_at >= '0' && *m_at <= '9')) return readNumber();
                return fail("not a JSON value");
        }
    }

    // Called before a bracket is consumed, so the reported offset is that of the bracket that went
    // too deep. m_tooDeep lets the caller tell this refusal from malformed text.
    bool enter(size_t depth) {
        if (depth < m_maximumDepth) return true;
        m_tooDeep = true;
        fail("the text nests too deeply");
        return false;
    }

    // Items and members gather in scratch lists kept per level, so that each array and object
    // is made once at its full size rather than grown value by value.
    // Reached by index, not kept by reference: reading a nested value may grow the list of levels.
    template <typename Item>
    static void startLevel(std::vector<std::vector<Item>>& levels, size_t depth) {
        if (levels.size() <= depth) levels.resize(depth + 1);
        // Clearing keeps the capacity, so sibling arrays or objects at the same depth reuse one
        // buffer.
        levels[depth].clear();
    }

    Ref<Object> readArray(size_t depth) {
        if (!enter(depth)) return nullptr;
        ++m_at;
        skipSpace();
        // The empty array is settled before the loop, so inside the loop a value is required each
        // time. That is what refuses [1,]: after the comma, readValue meets the closing bracket.
        if (m_at != m_end && *m_at == ']') {
            ++m_at;
            return Array::create();
        }
        startLevel(m_items, depth);
        for (;;) {
            skipSpace();
            Ref<Object> item = readValue(depth + 1);
            if (!item) return nullptr;
            // The list is looked up again after readValue returns, since a nested array may have
            // resized m_items.
            m_items[depth].push_back(std::move(item));
            skipSpace();
            if (m_at == m_end) return fail("the text ends inside an array");
            if (*m_at == ',') {
                ++m_at;
                continue;
            }
            if (*m_at != ']') return fail("an array's items need a comma between them");
            ++m_at;
            // A reference is fine from here on: no further value is read before the array is made.
            std::vector<Ref<Object>>& items = m_items[depth];
            // The items are moved into a new vector rather than handing over the scratch vector
            // itself, which would give away the buffer kept for this level.
            Ref<Array> array = Array::create(
                std::vector<Ref<Object>>(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end())));
            items.clear();
            return array;
        }
    }

    Ref<Object> readObject(size_t depth) {
        if (!enter(depth)) return nullptr;
        ++m_at;
        skipSpace();
        if (m_at != m_end && *m_at == '}') {
            ++m_at;
            return MutableDictionary::create();
        }
        // Pairs gather in reading order, repeated names included. Repeats are dealt with once the
        // closing brace is reached.
        startLevel(m_members, depth);
        // Names read through the remembered keys are one string per spelling, so two of them are
        // the same name exactly when they are the same string.
        bool allRemembered = true;
        for (;;) {
            skipSpace();
            // This also refuses a comma before the closing brace, because the brace is not a
            // quote.
            if (m_at == m_end || *m_at != '"') return fail("an object's member needs a string for its name");
            bool remembered = false;
            Ref<String> key = readKey(&remembered);
            if (!key) return nullptr;
            allRemembered = allRemembered && remembered;
            skipSpace();
            if (m_at == m_end || *m_at != ':') return fail("a member's name needs a colon after it");
            ++m_at;
            skipSpace();
            Ref<Object> value = readValue(depth + 1);
            if (!value) return nullptr;
            m_members[depth].emplace_back(std::move(key), std::move(value));
            skipSpace();
            if (m_at == m_end) return fail("the text ends inside an object");
            if (*m_at == ',') {
                ++m_at;
                continue;
            }
            if (*m_at != '}') return fail("an object's members need a comma between them");
            ++m_at;
            std::vector<std::pair<Ref<String>, Ref<Object>>>& members = m_members[depth];
            Ref<MutableDictionary> dictionary = MutableDictionary::create();
            dictionary->reserve(members.size());
            if (allRemembered && members.size() <= kMembersCheckedInPlace && namesDistinct(members)) {
                for (auto& [name, member] : members)
                    dictionary->appendObjectForNewKey(std::move(member), std::move(name));
            } else {
                // A repeated name keeps its first place and takes the last value.
                for (auto& [name, member] : members) dictionary->setObjectForKey(std::move(member), std::move(name));
            }
            members.clear();
            return dictionary;
        }
    }

    // Up to this many members an object's names are checked for repeats by comparing them in
    // turn; larger objects leave it to the dictionary's index.
    static constexpr size_t kMembersCheckedInPlace = 16;

    // Compares identity, not text, so it is valid only for remembered names. The cost is
    // quadratic: 16 members take at most 120 comparisons. Empty and single-member lists are
    // distinct.
    static bool namesDistinct(const std::vector<std::pair<Ref<String>, Ref<Object>>>& members) {
        for (size_t i = 1; i < members.size(); ++i)
            for (size_t k = 0; k < i; ++k)
                if (members[i].first.get() == members[k].first.get()) return false;
        return true;
    }

    // Member names repeat across the records of a listing: one string serves every use of a name
    // spelt without escapes (strings never change, so sharing them cannot be seen). remembered
    // tells whether the name is one of those.
    Ref<String> readKey(bool* remembered) {
        *remembered = false;
        // m_at stays on the opening quote during this scan, so that readString can still start
        // from there if the short way fails.
        const unsigned char* start = m_at + 1;
        const unsigned char* run = start;
        while (run != m_end && *run != '"' && *run != '\\' && *run >= 0x20 && *run < 0x80) ++run;
        // An escape, a byte outside ASCII, a control character or the end of the text leaves the
        // name to readString, which decodes it or reports the fault. Such names are not
        // remembered.
        if (run == m_end || *run != '"') return readString();
        const std::string_view spelling(reinterpret_cast<const char*>(start), size_t(run - start));
        auto found = m_keys.find(spelling);
        if (found != m_keys.end()) {
            m_at = run + 1;
            *remembered = true;
            return found->second;
        }
        Ref<String> key = readString();
        // The limit bounds the table for texts with very many different names. Beyond it names are
        // still read, but each use gets its own string and remembered stays false.
        if (key && m_keys.size() < kMaximumRememberedKeys) {
            // The map's key is a view of the input, not of the new string, so looking a name up or
            // storing it copies no characters.
            m_keys.emplace(spelling, key);
            *remembered = true;
        }
        return key;
    }

    // Gives -1 for anything that is not a hex digit, which readHexQuad passes on as its own
    // failure.
    static int hexDigit(unsigned char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // The four hex digits after "\u"; -1 when they are not there.
    int32_t readHexQuad() {
        // The cursor moves only when all four digits are valid. For 00e9 the unit goes 0, 0, 14,
        // then 14 * 16 + 9 = 233.
        if (m_end - m_at < 4) return -1;
        int32_t unit = 0;
        for (int k = 0; k < 4; ++k) {
            const int digit = hexDigit(m_at[k]);
            if (digit < 0) return -1;
            unit = unit * 16 + digit;
        }
        m_at += 4;
        return unit;
    }

    static bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

    // Expects the cursor on the opening quote. The first loop looks for a closing quote with
    // nothing but plain ASCII before it; anything else falls to the slower loop below, which
    // decodes into m_scratch.
    Ref<String> readString() {
        ++m_at;
        const unsigned char* run = m_at;
        while (run != m_end && *run != '"' && *run != '\\' && *run >= 0x20 && *run < 0x80) ++run;
        if (run != m_end && *run == '"') {
            // Plain ASCII, the usual case: widened straight into the string's own storage.
            std::u16string text(size_t(run - m_at), u'\0');
            for (size_t k = 0; k < text.size(); ++k) text[k] = char16_t(m_at[k]);
            m_at = run + 1;
            return String::create(std::move(text));
        }
        // One buffer serves all strings because a string cannot contain another. The ASCII already
        // scanned is copied first, so the loop resumes at the byte that stopped the scan.
        m_scratch.clear();
        for (const unsigned char* k = m_at; k != run; ++k) m_scratch.push_back(char16_t(*k));
        m_at = run;
        for (;;) {
            if (m_at == m_end) {
                fail("the text ends inside a string");
                return nullptr;
            }
            const unsigned char c = *m_at;
            if (c == '"') {
                ++m_at;
                return String::create(std::u16string_view(m_scratch));
            }
            // JSON requires control characters inside a string to be escaped, so a raw line break
            // ends the reading here.
            if (c < 0x20) {
                fail("a string holds a control character");
                return nullptr;
            }
            if (c < 0x80 && c != '\\') {
                m_scratch.push_back(char16_t(c));
                ++m_at;
            } else if (c == '\\') {
                if (!readEscape()) return nullptr;
            } else if (!readMultibyte()) {
                return nullptr;
            }
        }
    }

    // Entered with the cursor on the backslash. On success it appends one or two UTF-16 units to
    // m_scratch and leaves the cursor after the whole escape, both halves included for a surrogate
    // pair.
    bool readEscape() {
        ++m_at;
        if (m_at == m_end) return fail("the text ends inside a string"), false;
        const unsigned char c = *m_at++;
        switch (c) {
            case '"': m_scratch.push_back(u'"'); return true;
            case '\\': m_scratch.push_back(u'\\'); return true;
            case '/': m_scratch.push_back(u'/'); return true;
            case 'b': m_scratch.push_back(u'\b'); return true;
            case 'f': m_scratch.push_back(u'\f'); return true;
            case 'n': m_scratch.push_back(u'\n'); return true;
            case 'r': m_scratch.push_back(u'\r'); return true;
            case 't': m_scratch.push_back(u'\t'); return true;
            case 'u': break;
            default: return fail("a string holds an unknown escape"), false;
        }
        const int32_t unit = readHexQuad();
        if (unit < 0) return fail("a \\u escape needs four hex digits"), false;
        if (unit >= 0xDC00 && unit <= 0xDFFF) return fail("a string holds a lone low surrogate"), false;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // The text's UTF-16 must stay whole: a high surrogate only with its low one.
            if (m_end - m_at < 2 || m_at[0] != '\\' || m_at[1] != 'u')
                return fail("a string holds a lone high surrogate"), false;
            m_at += 2;
            const int32_t low = readHexQuad();
            if (low < 0xDC00 || low > 0xDFFF) return fail("a string holds a lone high surrogate"), false;
            m_scratch.push_back(char16_t(unit));
            m_scratch.push_back(char16_t(low));
            return true;
        }
        m_scratch.push_back(char16_t(unit));
        return true;
    }

    // One UTF-8 sequence of two to four bytes, checked as strictly as the standard asks (no
    // overlong forms, no encoded surrogates, nothing past U+10FFFF).
    bool readMultibyte() {
        const unsigned char c = *m_at;
        const size_t left = size_t(m_end - m_at);
        uint32_t point = 0;
        size_t length = 0;
        // Lead bytes 0xC0 and 0xC1 are left out because they could only spell values under 0x80 in
        // two bytes. They and stray continuation bytes reach the last branch.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            // The count is tested before the bytes, here and in the longer forms, so a sequence
            // cut off by the end of the text is refused without reading past it.
            if (left < 2 || !continuation(m_at[1])) return fail("a string is not UTF-8"), false;
            point = (uint32_t(c & 0x1F) << 6) | (m_at[1] & 0x3F);
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (left < 3 || !continuation(m_at[1]) || !continuation(m_at[2]))
                return fail("a string is not UTF-8"), false;
            // After 0xE0 a second byte under 0xA0 would spell a value below 0x800, an overlong
            // form; after 0xED one above 0x9F would spell a surrogate.
            if ((c == 0xE0 && m_at[1] < 0xA0) || (c == 0xED && m_at[1] > 0x9F))
                return fail("a string is not UTF-8"), false;
            // For the bytes E2 82 AC this is 0x2000 | 0x80 | 0x2C = 0x20AC.
            point = (uint32_t(c & 0x0F) << 12) | (uint32_t(m_at[1] & 0x3F) << 6) | (m_at[2] & 0x3F);
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (left < 4 || !continuation(m_at[1]) || !continuation(m_at[2]) || !continuation(m_at[3]))
                return fail("a string is not UTF-8"), false;
            // After 0xF0 a second byte under 0x90 would spell a value below 0x10000; after 0xF4
            // one above 0x8F would pass 0x10FFFF.
            if ((c == 0xF0 && m_at[1] < 0x90) || (c == 0xF4 && m_at[1] > 0x8F))
                return fail("a string is not UTF-8"), false;
            point = (uint32_t(c & 0x07) << 18) | (uint32_t(m_at[1] & 0x3F) << 12) | (uint32_t(m_at[2] & 0x3F) << 6) |
                    (m_at[3] & 0x3F);
        } else {
            return fail("a string is not UTF-8"), false;
        }
        m_at += length;
        // Values that do not fit one UTF-16 unit are split into a surrogate pair. For U+1F600 the
        // remainder is 0xF600: its upper bits, 0x3D, give 0xD83D and its lower ten, 0x200, give
        // 0xDE00.
        if (point >= 0x10000) {
            point -= 0x10000;
            m_scratch.push_back(char16_t(0xD800 + (point >> 10)));
            m_scratch.push_back(char16_t(0xDC00 + (point & 0x3FF)));
        } else {
            m_scratch.push_back(char16_t(point));
        }
        return true;
    }

    static const unsigned char* digitsEnd(const unsigned char* at, const unsigned char* end) {
        while (at != end && *at >= '0' && *at <= '9') ++at;
        return at;
    }

    // Integers that fit 64 bits are read digit by digit; the rest, and every number with a
    // fraction or an exponent, are converted from the text in place.
    Ref<Object> readNumber() {
        // start keeps the sign for the conversion from text, while m_at moves on to the first
        // digit for the integer loop. The grammar is checked in full before any conversion, so
        // forms the library might take but JSON does not never reach it.
        const unsigned char* start = m_at;
        const bool negative = *m_at == '-';
        if (negative) ++m_at;
        if (m_at == m_end || *m_at < '0' || *m_at > '9') return fail("a number needs a digit");
        // A leading 0 is a complete integer part. In 012 the part ends after the 0, and the test
        // further down finds the 1.
        const unsigned char* integerEnd = *m_at == '0' ? m_at + 1 : digitsEnd(m_at, m_end);
        bool whole = true;
        const unsigned char* at = integerEnd;
        if (at != m_end && *at == '.') {
            whole = false;
            const unsigned char* fraction = digitsEnd(at + 1, m_end);
            if (fraction == at + 1) {
                // The cursor is moved so that the message gives the place where the digit was
                // expected, not the start of the number.
                m_at = at + 1;
                return fail("a number's point needs a digit after it");
            }
            at = fraction;
        }
        if (at != m_end && (*at == 'e' || *at == 'E')) {
            whole = false;
            const unsigned char* exponent = at + 1;
            if (exponent != m_end && (*exponent == '+' || *exponent == '-')) ++exponent;
            const unsigned char* exponentEnd = digitsEnd(exponent, m_end);
            if (exponentEnd == exponent) {
                m_at = exponent;
                return fail("a number's exponent needs a digit");
            }
            at = exponentEnd;
        }
        // Only a leading 0 can leave a digit here; in the other cases digitsEnd has consumed them
        // all.
        if (at != m_end && *at >= '0' && *at <= '9') {
            m_at = at;
            return fail("a number cannot start with 0 and go on");
        }
        if (whole) {
            uint64_t magnitude = 0;
            bool fits = true;
            for (const unsigned char* k = m_at; k != integerEnd; ++k) {
                const unsigned digit = unsigned(*k - '0');
                // Tests for overflow before it happens. With magnitude 1844674407370955161, a last
                // digit of 5 gives exactly UINT64_MAX and passes; a 6 lowers the bound to
                // 1844674407370955160 and the number is converted as a double instead.
                if (magnitude > (UINT64_MAX - digit) / 10) {
                    fits = false;
                    break;
                }
                magnitude = magnitude * 10 + digit;
            }
            if (fits) {
                m_at = at;
                // 9223372036854775807 stays an integer and 9223372036854775808 becomes a double,
                // with the rounding that brings. -0 gives the integer 0, while -0.0 is converted
                // as a double.
                if (!negative) {
                    if (magnitude <= uint64_t(INT64_MAX)) return Number::withInt(int64_t(magnitude));
                    return Number::withDouble(double(magnitude));
                }
                if (magnitude <= uint64_t(INT64_MAX)) return Number::withInt(-int64_t(magnitude));
                // The lowest integer has its own case because its magnitude, one more than
                // INT64_MAX, cannot be held as a positive int64_t and then negated.
                if (magnitude == uint64_t(INT64_MAX) + 1) return Number::withInt(INT64_MIN);
                return Number::withDouble(-double(magnitude));
            }
        }
        double value = 0;
        // from_chars ignores the locale and takes an end pointer, so the text needs neither a copy
        // nor a terminator.
        const auto [end, code] =
            std::from_chars(reinterpret_cast<const char*>(start), reinterpret_cast<const char*>(at), value);
        // This code covers both overflow and underflow and leaves value untouched, so a second
        // conversion has to tell them apart.
        if (code == std::errc::result_out_of_range) {
            // Too small a magnitude reads as zero; too large has no JSON reading of its own.
            if (!readOutOfRangeNumber(start, at, value)) {
                m_at = start;
                return fail("a number is too large");
            }
        } else if (code != std::errc() || end != reinterpret_cast<const char*>(at)) {
            m_at = start;
            return fail("not a number");
        }
        m_at = at;
        return Number::withDouble(value);
    }

    // strtod_l gives a zero or tiny value for 1e-400, which is accepted, and infinity for 1e400,
    // which is not. It needs a terminated string, hence the copy, and the C locale keeps the point
    // as the decimal separator whatever the process has set. The locale is made once and kept.
    static bool readOutOfRangeNumber(const unsigned char* start, const unsigned char* end, double& value) {
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
        const std::string text(reinterpret_cast<const char*>(start), size_t(end - start));
        value = strtod_l(text.c_str(), nullptr, cLocale);
        return std::isfinite(value);
    }

    static constexpr size_t kMaximumRememberedKeys = 4096;

    // Kept only to turn the cursor into a byte offset for messages.
    const unsigned char* m_begin;
    const unsigned char* m_at;
    const unsigned char* m_end;
    size_t m_maximumDepth;
    bool m_tooDeep = false;
    std::string m_failure;
    std::u16string m_scratch;
    // The views point into the text being read.
    std::unordered_map<std::string_view, Ref<String>> m_keys;
    std::vector<std::vector<Ref<Object>>> m_items;  // by level
    std::vector<std::vector<std::pair<Ref<String>, Ref<Object>>>> m_members;  // by level
};

// Fills out from the object, calling itself for members and items. On false, out may be partly
// built and must not be used; error then holds the reason. The depth test also ends the recursion
// for a container that holds itself.
bool jsonValueFromObject(const Object* object, size_t depth, OrderedJSON& out, std::string* error) {
    if (depth > JSONSerialization::kMaximumDepth) {
        // Appended rather than concatenated: GCC 12 warns falsely on the temporary's copy.
        std::string message = "the object nests deeper than ";
        message += std::to_string(JSONSerialization::kMaximumDepth);
        setJSONError(error, std::move(message));
        return false;
    }
    // A null pointer and the Null object are written alike, so a missing root gives the text null.
    if (!object || object == Null::null()) {
        out = nullptr;
        return true;
    }
    if (auto* string = cast<const String>(object)) {
        out = utf::encodeUTF8(string->view());
        return true;
    }
    if (auto* number = cast<const Number>(object)) {
        switch (number->kind()) {
            // Booleans are kept apart from integers so that true is written as true and not as 1.
            case Number::Kind::Boolean: out = number->longLongValue() != 0; return true;
            case Number::Kind::Integer: out = number->longLongValue(); return true;
            case Number::Kind::Double:
                // The library would write such a value as null without complaint; refusing it
                // keeps the loss from passing unnoticed.
                if (!std::isfinite(number->doubleValue())) {
                    setJSONError(error, "JSON has no infinite or not-a-number value");
                    return false;
                }
                out = number->doubleValue();
                return true;
        }
    }
    if (auto* dictionary = cast<const Dictionary>(object)) {
        // Set before the loop because a fresh library value is null: an empty dictionary must come
        // out as {}. The same holds for the empty array below. The ordered type keeps members in
        // the order entries() gives them.
        out = OrderedJSON::object();
        for (const auto& [key, value] : dictionary->entries()) {
            auto* name = cast<String>(key.get());
            if (!name) {
                // The whole conversion fails on such a key; the member is not skipped.
                setJSONError(error, "a dictionary key is not a string");
                return false;
            }
            OrderedJSON converted;
            if (!jsonValueFromObject(value.get(), depth + 1, converted, error)) return false;
            out[utf::encodeUTF8(name->view())] = std::move(converted);
        }
        return true;
    }
    if (auto* array = cast<const Array>(object)) {
        out = OrderedJSON::array();
        for (const Ref<Object>& item : array->objects()) {
            OrderedJSON converted;
            if (!jsonValueFromObject(item.get(), depth + 1, converted, error)) return false;
            out.push_back(std::move(converted));
        }
        return true;
    }
    setJSONError(error, "an object of a kind JSON cannot hold");
    return false;
}

}  // namespace

namespace JSONSerialization {

Ref<Object> JSONObjectWithBytes(const void* bytes, size_t length, size_t maximumDepth, std::string* error,
                                bool* tooDeep) {
    // Reset first, so the flag is meaningful after success as well as failure.
    if (tooDeep) *tooDeep = false;
    const auto* begin = static_cast<const unsigned char*>(bytes);
    // A null pointer is read as empty text whatever the length says, and fails for want of a
    // value. The caller may lower the depth limit but not raise it above kMaximumDepth.
    JSONTextReader reader(begin, begin + (begin ? length : 0), std::min(maximumDepth, kMaximumDepth));
    Ref<Object> read = reader.readDocument();
    if (!read) {
        // error is written only on failure; after success it still holds whatever the caller had
        // in it.
        setJSONError(error, reader.failure());
        if (tooDeep) *tooDeep = reader.tooDeep();
    }
    return read;
}

Ref<Object> JSONObjectWithBytes(const void* bytes, size_t length, std::string* error) {
    return JSONObjectWithBytes(bytes, length, kMaximumDepth, error, nullptr);
}

Ref<Object> JSONObjectWithData(const Data* data, std::string* error) {
    if (!data) {
        setJSONError(error, "no data");
        return nullptr;
    }
    return JSONObjectWithBytes(data->bytes(), data->length(), error);
}

// An empty result means failure, since even a null object gives four characters and an empty
// string gives its two quotes.
std::string stringWithJSONObject(const Object* object, std::string* error) {
    OrderedJSON value;
    if (!jsonValueFromObject(object, 0, value, error)) return {};
    // Our strings are UTF-16 and may hold a lone surrogate, which encodes to replacement text;
    // dumping never throws on that account.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string prettyStringWithJSONObject(const Object* object, std::string* error) {
    OrderedJSON value;
    if (!jsonValueFromObject(object, 0, value, error)) return {};
    return value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Failure is a null result here, not empty data. The bytes are the compact UTF-8 text without a
// terminating zero.
Ref<Data> dataWithJSONObject(const Object* object, std::string* error) {
    OrderedJSON value;
    if (!jsonValueFromObject(object, 0, value, error)) return nullptr;
    const std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return Data::create(text.data(), text.size());
}

}  // namespace JSONSerialization

}  // namespace tsr
