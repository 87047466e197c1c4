/*
 * Appends the text parts of WebDAV answers to a growing byte buffer: plain UTF-8, percent-encoded
 * hrefs, escaped XML text, HTTP dates and decimal numbers. The text functions walk UTF-16 units,
 * join surrogate pairs through answerCodePointAt and encode through answerUTF8, while the href and
 * XML ones copy runs of plain ASCII whole. Only the date function keeps anything between calls,
 * its last text, separately for each thread.
 */
#include "webdav/WebDAVAnswerText.h"

#include <cmath>
#include <cstdio>

#include "platform/foundation/Calendar.h"

namespace tsr {

namespace {

bool isAnswerHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isAnswerLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The UTF-8 of a code point into out; answers its length.
size_t answerUTF8(uint32_t c, unsigned char out[4]) {
    if (c < 0x80) {
        out[0] = static_cast<unsigned char>(c);
        return 1;
    }
    if (c < 0x800) {
        // U+00E9 becomes C3 A9: the top bits give 3, the low six 29.
        out[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
        out[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        // U+20AC becomes E2 82 AC. Surrogates would fit this range too, but answerCodePointAt has
        // replaced them by then.
        out[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
        out[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<unsigned char>(0xF0 | (c >> 18));
    out[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return 4;
}

void appendAnswerCodePoint(WebDAVAnswerBytes& bytes, uint32_t c) {
    unsigned char utf8[4];
    // answerUTF8 fills the array while the view's length is worked out, so the bytes are in place
    // before append reads them.
    bytes.append(std::string_view(reinterpret_cast<const char*>(utf8), answerUTF8(c, utf8)));
}

// The code point starting at text[i], advancing i past a surrogate pair; a lone surrogate is
// U+FFFD.
uint32_t answerCodePointAt(std::u16string_view text, size_t& i) {
    const char16_t c = text[i];
    if (isAnswerHighSurrogate(c) && i + 1 < text.size() && isAnswerLowSurrogate(text[i + 1])) {
        // Leaves i on the low half, and the caller's own ++i steps past it. D83D DE00 gives 10000
        // + F400 + 200, which is U+1F600.
        const uint32_t low = text[++i];
        return 0x10000 + ((uint32_t{c} - 0xD800) << 10) + (low - 0xDC00);
    }
    if (c >= 0xD800 && c <= 0xDFFF) return 0xFFFD;
    return c;
}

// The characters XML 1.0 allows. It leaves out most control characters, the surrogates, U+FFFE and
// U+FFFF, which may not appear even as references.
bool isAnswerXMLChar(uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           c >= 0x10000;
}

bool isAnswerURIUnreserved(unsigned char c) {
    // The slash is let through so that a path keeps its separators.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/';
}

void appendAnswerTwoDigits(WebDAVAnswerBytes& bytes, int32_t value) {
    if (value >= 0 && value < 100) {
        bytes.push_back(static_cast<char>('0' + value / 10));
        bytes.push_back(static_cast<char>('0' + value % 10));
        return;
    }
    char digits[16];
    // Values outside two digits are written in full, 123 as "123" and -5 as "-5"; the longest
    // 32-bit value takes 11 characters.
    const int length = std::snprintf(digits, sizeof digits, "%02d", value);
    bytes.append(std::string_view(digits, static_cast<size_t>(length)));
}

// Appends the units, all ASCII, one byte each.
void appendAnswerASCII(WebDAVAnswerBytes& bytes, const char16_t* units, size_t count) {
    char* at = bytes.extend(count);
    for (size_t k = 0; k < count; ++k) at[k] = static_cast<char>(units[k]);
}

}  // namespace

void AppendWebDAVUTF8(WebDAVAnswerBytes& bytes, std::u16string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        // A zero unit ends the text here and in AppendWebDAVHRef, whereas AppendWebDAVXMLText
        // writes U+FFFD for it and goes on.
        if (text[i] == 0) return;
        appendAnswerCodePoint(bytes, answerCodePointAt(text, i));
    }
}

void AppendWebDAVHRef(WebDAVAnswerBytes& bytes, std::u16string_view uri) {
    static constexpr char kLowerHex[] = "0123456789abcdef";
    unsigned char utf8[4];
    for (size_t i = 0; i < uri.size(); ++i) {
        // A run of units that stand for themselves goes in whole.
        size_t run = i;
        while (run < uri.size() && uri[run] < 0x80 && uri[run] != 0 &&
               isAnswerURIUnreserved(static_cast<unsigned char>(uri[run])))
            ++run;
        // The run may be empty, when the unit at i needs encoding itself.
        appendAnswerASCII(bytes, uri.data() + i, run - i);
        i = run;
        if (i >= uri.size() || uri[i] == 0) return;
        const size_t count = answerUTF8(answerCodePointAt(uri, i), utf8);
        for (size_t k = 0; k < count; ++k) {
            const unsigned char b = utf8[k];
            // Each UTF-8 byte is escaped by itself: a space gives %20 and U+00E9 gives %c3%a9. A
            // percent sign becomes %25, so a uri that is already escaped would be escaped twice.
            bytes.push_back('%');
            bytes.push_back(kLowerHex[b >> 4]);
            bytes.push_back(kLowerHex[b & 0xF]);
        }
    }
}

void AppendWebDAVXMLText(WebDAVAnswerBytes& bytes, std::u16string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        // A run of printable ASCII other than the markup characters goes in whole.
        size_t run = i;
        while (run < text.size() && text[run] >= 0x20 && text[run] < 0x80 && text[run] != '<' && text[run] != '>' &&
               text[run] != '&' && text[run] != '"')
            ++run;
        appendAnswerASCII(bytes, text.data() + i, run - i);
        i = run;
        if (i >= text.size()) return;
        uint32_t c = answerCodePointAt(text, i);
        // One disallowed character would make the whole answer ill-formed XML, so it is replaced,
        // not passed on.
        if (!isAnswerXMLChar(c)) c = 0xFFFD;
        switch (c) {
            case '<': bytes.append(std::string_view("&lt;")); break;
            case '>': bytes.append(std::string_view("&gt;")); break;
            case '&': bytes.append(std::string_view("&amp;")); break;
            // Escaping the double quote lets the text stand inside a double-quoted attribute as
            // well.
            case '"': bytes.append(std::string_view("&quot;")); break;
            default: appendAnswerCodePoint(bytes, c);
        }
    }
}

namespace {

void appendHTTPDateText(WebDAVAnswerBytes& bytes, const Date* date) {
    static constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The fields of the date in GMT, as the calendar helpers give them (31 Dec 1899 for none).
    calendar::DateFields fields;
    if (date) {
        fields = calendar::FieldsFromDate(date->timeIntervalSinceReferenceDate(), true);
    } else {
        fields.year = 1899;
        fields.month = 12;
        fields.day = 31;
        fields.hour = fields.minute = fields.second = 0;
    }
    // The weekday from the day count since 1970 (a Thursday) agrees with the fields for every
    // date, including those the calendar helpers move for serial-number compatibility.
    const double seconds = date ? date->timeIntervalSince1970() : 0.0;
    // floor, not truncation: one second before 1970 belongs to day -1, not to day 0.
    const int64_t days = static_cast<int64_t>(std::floor(seconds / 86400.0));
    // Day 0 gives 4, Thursday. In C++ the remainder of a negative number is negative or zero,
    // hence the second step: day -5 gives -1, then 6, Saturday.
    const int weekday = static_cast<int>(((days + 4) % 7 + 7) % 7);
    bytes.append(kWeekdays[weekday]);
    bytes.append(std::string_view(", "));
    appendAnswerTwoDigits(bytes, fields.day);
    bytes.push_back(' ');
    // A month outside 1 to 12 is written as Jan, which keeps the index inside the table.
    bytes.append(kMonths[(fields.month >= 1 && fields.month <= 12) ? fields.month - 1 : 0]);
    bytes.push_back(' ');
    if (fields.year >= 0) {
        AppendWebDAVDecimal(bytes, static_cast<uint64_t>(fields.year));
    } else {
        bytes.push_back('-');
        // AppendWebDAVDecimal takes no sign, so the minus is written first; the year is widened
        // before it is negated so that its lowest value cannot overflow.
        AppendWebDAVDecimal(bytes, static_cast<uint64_t>(-static_cast<int64_t>(fields.year)));
    }
    bytes.push_back(' ');
    appendAnswerTwoDigits(bytes, fields.hour);
    bytes.push_back(':');
    appendAnswerTwoDigits(bytes, fields.minute);
    bytes.push_back(':');
    appendAnswerTwoDigits(bytes, fields.second);
    bytes.append(std::string_view(" GMT"));
}

}  // namespace

void AppendHTTPDate(WebDAVAnswerBytes& bytes, const Date* date) {
    // A listing's entries often share their date: the last date's text is kept.
    thread_local bool madeOne = false, madeForNone = false;
    thread_local double madeFor = 0;
    thread_local std::string made;
    const double key = date ? date->timeIntervalSinceReferenceDate() : 0.0;
    // A missing date and one exactly at the reference date both have the key 0; madeForNone tells
    // them apart.
    if (madeOne && madeForNone == !date && (!date || madeFor == key)) {
        bytes.append(made);
        return;
    }
    const size_t start = bytes.size();
    appendHTTPDateText(bytes, date);
    // The text was written straight into the answer, so it is copied back from where it began.
    made.assign(bytes.view().substr(start));
    madeOne = true;
    madeForNone = !date;
    madeFor = key;
}

Ref<String> WebDAVBytesText(std::string_view bytes) {
    std::u16string text(bytes.size(), u'\0');
    // Each byte becomes one unit with no decoding, the form SocketDataObject::writeLine sends. The
    // cast to unsigned keeps E9 as U+00E9 where a signed char would give U+FFE9.
    for (size_t i = 0; i < bytes.size(); ++i) text[i] = static_cast<unsigned char>(bytes[i]);
    return String::create(std::move(text));
}

void WebDAVAnswerBytes::grow(size_t more) {
    // Doubling keeps the copying small over many appends. With 200 of 256 bytes used and 100 more
    // wanted, 56 are free, so the capacity becomes 512.
    size_t capacity = m_capacity ? m_capacity : 256;
    while (capacity - m_size < more) capacity *= 2;
    std::unique_ptr<char[]> larger(new char[capacity]);
    // An empty buffer may have no storage yet, and memcpy must not be given a null pointer.
    if (m_size) std::memcpy(larger.get(), m_data.get(), m_size);
    m_data = std::move(larger);
    m_capacity = capacity;
}

void AppendWebDAVDecimal(WebDAVAnswerBytes& bytes, uint64_t value) {
    // The largest 64-bit value has exactly 20 digits. They are filled in from the end, lowest
    // first, and the loop runs at least once so that 0 is written as "0".
    char digits[20];
    char* first = digits + sizeof digits;
    do {
        *--first = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    bytes.append(std::string_view(first, static_cast<size_t>(digits + sizeof digits - first)));
}

}  // namespace tsr
