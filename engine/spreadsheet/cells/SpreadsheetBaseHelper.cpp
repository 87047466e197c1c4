/*
 * Converts between zero-based row and column indexes and A1 notation, and chooses number formats
 * for display settings. All reference text is built by the two append helpers at the top, while
 * the parsers gather their digits through Accumulate and bring them into int32_t range at the end.
 * Most of the format choosers return a fixed nonzero number when the settings match one; otherwise
 * they return 0 and hand the format text out through custom. Nothing is kept between calls.
 */
#include "engine/spreadsheet/cells/SpreadsheetBaseHelper.h"

#include <climits>
#include <string>

#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/foundation/RirizoReruzu_TextEdit.h"

namespace tsr::SpreadsheetBaseHelper {

namespace {

// "A".."Z" and "a".."z" count 1..26; anything else 0.
int32_t LetterValue(char16_t c) {
    if (c >= u'A' && c <= u'Z') return c - u'A' + 1;
    if (c >= u'a' && c <= u'z') return c - u'a' + 1;
    return 0;
}

// The C library's classes in the default locale, which the notation is defined by: ASCII only.
bool IsAlphabetic(char16_t c) { return LetterValue(c) != 0; }
// The range from tab to carriage return also takes in line feed, vertical tab and form feed.
bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

std::u16string ZeroRun(uint32_t count) { return std::u16string(count, u'0'); }

// A caller that wants only the number may pass null for custom.
void Store(ObjectRef* custom, Ref<String> text) {
    if (custom) custom->SetRef(std::move(text));
}

// Column and row accumulate in 64 bits and saturate, so an endless text cannot wrap around into a
// small valid index.
constexpr int64_t kAccumulatorLimit = int64_t{1} << 40;
// The limit is tested before multiplying, so a result stays below about 2.9e13, far inside 64
// bits. Past the limit the value no longer changes, however long the text is.
int64_t Accumulate(int64_t value, int64_t base, int64_t add) {
    if (value >= kAccumulatorLimit) return value;
    return value * base + add;
}
// Only the upper end is clamped, as the callers pass no negative value.
int32_t ToIndex(int64_t value) { return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value); }

// Written backwards into a buffer that holds any column's letters and any row's digits: a
// reference's text is made for every reference of every formula shown, checked or saved.
void appendColumnLetters(std::u16string& out, uint32_t column) {
    // The largest uint32_t column needs seven letters, so eight places are enough.
    char16_t letters[8];
    size_t first = sizeof(letters) / sizeof(letters[0]);
    // Widened before the one is added, or the largest column would wrap to 0 and print nothing.
    uint64_t n = uint64_t(column) + 1;
    while (n > 0 && first > 0) {
        // Letters have no zero digit, hence the n - 1 in both steps. Column 27 starts as n 28: 27
        // % 26 is 1, giving B, then n becomes 1 and gives A, so the text is "AB".
        letters[--first] = char16_t(u'A' + (n - 1) % 26);
        n = (n - 1) / 26;
    }
    out.append(letters + first, letters + sizeof(letters) / sizeof(letters[0]));
}

// The one-based row number.
void appendRowDigits(std::u16string& out, uint32_t row) {
    // The largest row number, 4294967296, has ten digits.
    char16_t digits[12];
    size_t start = sizeof(digits) / sizeof(digits[0]);
    uint64_t number = uint64_t(row) + 1;
    do {
        digits[--start] = char16_t(u'0' + number % 10);
        number /= 10;
    } while (number > 0 && start > 0);
    out.append(digits + start, digits + sizeof(digits) / sizeof(digits[0]));
}

}  // namespace

Ref<String> GetColumnString(uint32_t column) {
    std::u16string letters;
    appendColumnLetters(letters, column);
    return String::create(std::move(letters));
}

Ref<String> GetRowString(uint32_t row) {
    std::u16string digits;
    appendRowDigits(digits, row);
    return String::create(std::move(digits));
}

// The row comes first in the arguments but the column comes first in the text: row 6 and column 1,
// both absolute, give "$B$7".
void AppendReferenceString(std::u16string& out, uint32_t row, uint32_t column, bool absoluteRow, bool absoluteColumn) {
    if (absoluteColumn) out += u'$';
    appendColumnLetters(out, column);
    if (absoluteRow) out += u'$';
    appendRowDigits(out, row);
}

void AppendColumnString(std::u16string& out, uint32_t column, bool absolute) {
    if (absolute) out += u'$';
    appendColumnLetters(out, column);
}

void AppendRowString(std::u16string& out, uint32_t row, bool absolute) {
    if (absolute) out += u'$';
    appendRowDigits(out, row);
}

Ref<String> GetReferenceString(uint32_t row, uint32_t column, bool absoluteRow, bool absoluteColumn) {
    std::u16string text;
    AppendReferenceString(text, row, column, absoluteRow, absoluteColumn);
    return String::create(std::move(text));
}

// The corners are written in the order given, without sorting and without "$": 0, 0, 2, 1 gives
// "A1:B3".
Ref<String> GetRangeString(uint32_t firstRow, uint32_t firstColumn, uint32_t lastRow, uint32_t lastColumn) {
    std::u16string text;
    AppendReferenceString(text, firstRow, firstColumn, false, false);
    text += u':';
    AppendReferenceString(text, lastRow, lastColumn, false, false);
    return String::create(std::move(text));
}

// Reads letters as base 26 with digits 1 to 26, then takes one off: "AB" is 1 * 26 + 2 = 28, so
// index 27. An empty or null text gives 0, the same as "A", so a caller that must tell them apart
// has to check first.
int32_t GetColIndex(const String* letters) {
    if (RirizoReruzu::IsEmptySafe(letters)) return 0;
    int64_t value = 0;
    for (char16_t c : letters->view()) {
        const int32_t letter = LetterValue(c);
        value = Accumulate(value, 26, letter);
        // Callers pass letters only; anything else ends the scan where it stands.
        if (letter == 0) break;
    }
    return value > 0 ? ToIndex(value - 1) : ToIndex(value);
}

// Skips blanks, takes one optional sign, and reads digits up to the first other character. "7"
// gives 6, while "0" and a text without digits both give 0.
int32_t GetRowIndex(const String* digits) {
    if (RirizoReruzu::IsEmptySafe(digits)) return 0;
    const std::u16string_view t = digits->view();
    size_t i = 0;
    while (i < t.size() && IsBlank(t[i])) ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) negative = t[i++] == u'-';
    int64_t value = 0;
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') value = Accumulate(value, 10, t[i++] - u'0');
    // A negative number is returned as written, not made zero-based: "-3" gives -3. The size test
    // comes first so that the cast cannot overflow.
    if (negative) return value > INT32_MAX ? INT32_MIN : -static_cast<int32_t>(value);
    return value > 0 ? ToIndex(value - 1) : 0;
}

// Accepts letters followed by digits and nothing else, so "B7" gives column 1 and row 6, while
// "$B$7" is refused at its first character. The sheet's size is not checked here: an overlong
// number comes back as INT32_MAX with a true result, and the range test is left to the caller.
bool GetColRowIndexes(const String* reference, int32_t* column, int32_t* row) {
    if (RirizoReruzu::IsEmptySafe(reference)) return false;
    int64_t col = 0;
    int64_t rw = 0;
    bool letters = true;
    bool valid = true;
    for (char16_t c : reference->view()) {
        if (letters) {
            if (IsAlphabetic(c)) {
                col = Accumulate(col, 26, LetterValue(c));
                continue;
            }
            // The first character after the letters must be 1 to 9, which refuses "A0" and "A07".
            // A text starting with a digit also gets through here, and is refused later for its
            // missing column.
            if (c < u'1' || c > u'9') {
                valid = false;
                break;
            }
            rw = c - u'0';
            letters = false;
        } else {
            if (c < u'0' || c > u'9') {
                valid = false;
                break;
            }
            rw = Accumulate(rw, 10, c - u'0');
        }
    }
    // Catches a text that ended before both parts were seen, such as "B" or "7".
    valid = valid && col != 0 && rw != 0;
    if (valid) {
        --col;
        --rw;
    }
    // The outputs are written on failure too, and then hold the raw counts: "B" leaves column 2
    // and row 0. Use them only when the result is true.
    if (column) *column = ToIndex(col);
    if (row) *row = ToIndex(rw);
    return valid;
}

// A single reference fills both corners, so "B7" reads as a range of one cell. If the left part
// fails, the last column and row are left untouched.
bool GetRangeIndexes(const String* range, int32_t* firstColumn, int32_t* firstRow, int32_t* lastColumn,
                     int32_t* lastRow) {
    ObjectRef left;
    ObjectRef right;
    if (RirizoReruzu::SplitString_(range, u':', &left, &right)) {
        if (!GetColRowIndexes(left.Str(), firstColumn, firstRow)) return false;
        return GetColRowIndexes(right.Str(), lastColumn, lastRow);
    }
    if (!GetColRowIndexes(range, firstColumn, firstRow)) return false;
    // The last corner is copied from the caller's first one, so it is filled only when both
    // pointers were passed.
    if (lastColumn && firstColumn) *lastColumn = *firstColumn;
    if (lastRow && firstRow) *lastRow = *firstRow;
    return true;
}

// --- number formats ------------------------------------------------------------------------------

uint32_t GetTextNumberFormat() { return 49; }

// Builds two sections, the positive format and the negative one, joined by a semicolon. Two
// decimals with thousands, red and minus give #,##0.00;[Red]\-#,##0.00. The order of the steps
// sets the nesting in the negative section: minus next to the digits, then the symbol, then the
// brackets around both, and the colour in front of everything.
Ref<String> GetNumberFormatString(uint32_t decimals, bool thousands, bool redNegatives, bool showMinus,
                                  bool bracketNegatives, const String* symbol, bool symbolBefore) {
    std::u16string p = u"0";
    if (decimals > 0) p += u"." + ZeroRun(decimals);
    if (thousands) p = u"#,##" + p;
    std::u16string n = p;
    if (showMinus) n = u"\\-" + n;
    if (symbol) {
        // Quoted so that letters in a currency symbol are taken as plain text, not as format
        // codes.
        const std::u16string quoted = u"\"" + symbol->u16() + u"\"";
        if (symbolBefore) {
            p = quoted + p;
            n = quoted + n;
        } else {
            p += quoted;
            n += quoted;
        }
    }
    if (bracketNegatives) n = u"(" + n + u")";
    if (redNegatives) n = u"[Red]" + n;
    return String::create(p + u";" + n);
}

// With 0 or 2 decimals the answer is a fixed number and custom is not written: two decimals with
// thousands and no brackets give 3 + 1 = 4. Other counts, such as 3, return 0 with the text in
// custom.
uint32_t GetNumberNumberFormat(uint32_t decimals, bool thousands, bool redNegatives, bool showMinus,
                               bool bracketNegatives, ObjectRef* custom) {
    if (decimals == 0 || decimals == 2) {
        const uint32_t base = decimals == 0 ? 0 : 1;
        if (!thousands) return 1 + base;
        if (!bracketNegatives) return 3 + base;
        if (decimals == 0) return redNegatives ? 38 : 37;
        return redNegatives ? 40 : 39;
    }
    Store(custom, GetNumberFormatString(decimals, thousands, redNegatives, showMinus, bracketNegatives, nullptr, true));
    return 0;
}

uint32_t GetCurrencyNumberFormat(uint32_t decimals, bool thousands, bool redNegatives, bool showMinus,
                                 bool bracketNegatives, const String* symbol, bool symbolBefore, ObjectRef* custom) {
    const bool dollar = symbol && symbol->view() == u"$";
    // The fixed numbers apply only when all these settings hold together; another symbol, a null
    // one or a minus sign leads to a built text.
    if (!showMinus && dollar && symbolBefore && thousands && bracketNegatives) {
        if (decimals == 0) return redNegatives ? 6 : 5;
        if (decimals == 2) return redNegatives ? 8 : 7;
    }
    Store(custom,
          GetNumberFormatString(decimals, thousands, redNegatives, showMinus, bracketNegatives, symbol, symbolBefore));
    return 0;
}

uint32_t GetPercentageNumberFormat(uint32_t decimals, bool showPercent, ObjectRef* custom) {
    if (showPercent && decimals == 0) return 9;
    if (showPercent && decimals == 2) return 10;
    // Three decimals with the percent sign give "0.000%".
    std::u16string text = u"0." + ZeroRun(decimals);
    if (showPercent) text += u"%";
    Store(custom, String::create(std::move(text)));
    return 0;
}

uint32_t GetEngineeringNumberFormat(uint32_t decimals, ObjectRef* custom) {
    if (decimals == 1) return 48;
    if (decimals == 2) return 11;
    Store(custom, String::create(u"##0." + ZeroRun(decimals) + u"E+0"));
    return 0;
}

Ref<String> GetDateNumberFormatString(int32_t dateFormatType) {
    static const char16_t* const strings[] = {
        u"m/d/yy",  u"mm/dd/yyyy", u"mm/dd/yy",   u"m/d/yy",     u"dd/mm/yyyy",   u"dd/mm/yy",    u"d/m/yy",
        nullptr,    nullptr,       u"yyyy-mm-dd", u"yyyy-dd-mm", u"dd mmmm yyyy", u"d mmmm yyyy", u"d mmmm yy",
        u"dd mmmm", u"d mmmm",     u"mmmm yyyy",  u"mmmm yy",    u"mmm-yy",       u"dd-mmmm",     u"ddd",
        u"dd",      u"m/d",        nullptr,       u"dd/mmm/yy",  u"yyyy/mm/dd"};
    // Types 7, 8 and 23 have no text and give null, as does a type outside the table. The bound 25
    // is the last index and must move with the table.
    if (dateFormatType < 0 || dateFormatType > 25 || !strings[dateFormatType]) return nullptr;
    return String::literal(strings[dateFormatType]);
}

Ref<String> GetTimeNumberFormatString(int32_t timeFormatType) {
    static const char16_t* const strings[] = {
        u"[$-F400]h:mm:ss\\ AM/PM", u"hh:mm\\ AM/PM", u"hh:mm:ss\\ AM/PM", u"hh:mm",  u"hh:mm:ss", u"h:mm\\ AM/PM",
        u"h:mm:ss\\ AM/PM",         u"h:mm",          u"h:mm:ss",          u"[h]:mm", u"[h]:mm:ss"};
    // This table has no gaps, so only a type outside 0 to 10 gives null. Square brackets around h
    // count elapsed hours, which may go past 24.
    if (timeFormatType < 0 || timeFormatType > 10) return nullptr;
    return String::literal(strings[timeFormatType]);
}

uint32_t GetDateNumberFormat(int32_t dateFormatType, ObjectRef* custom) {
    switch (dateFormatType) {
        case 0:
        // Types 0 and 3 have the same text in the table, so they share a number.
        case 3: return 14;
        case 13: return 15;
        case 15: return 16;
        case 18: return 17;
        // A type without a text stores null in custom and still returns 0, so the caller must be
        // ready for a null text.
        default: Store(custom, GetDateNumberFormatString(dateFormatType)); return 0;
    }
}

uint32_t GetTimeNumberFormat(int32_t timeFormatType, ObjectRef* custom) {
    switch (timeFormatType) {
        case 3: return 20;
        case 5: return 18;
        case 6: return 19;
        case 8: return 21;
        case 10: return 46;
        default: Store(custom, GetTimeNumberFormatString(timeFormatType)); return 0;
    }
}

// Two pairs are settled first: 0 with 0 gets its own text instead of the two table entries joined,
// and 3 with 3 returns a number without touching custom. Other pairs are joined by a space: date
// type 9 and time type 4 give "yyyy-mm-dd hh:mm:ss".
uint32_t GetDateTimeNumberFormat(int32_t dateFormatType, int32_t timeFormatType, ObjectRef* custom) {
    if (dateFormatType == 0 && timeFormatType == 0) {
        Store(custom, String::literal(u"dd/mm/yy\\ hh:mm"));
        return 0;
    }
    if (dateFormatType == 3 && timeFormatType == 3) return 22;
    Ref<MutableString> text = MutableString::create();
    text->appendString(GetDateNumberFormatString(dateFormatType));
    text->appendCharacter(u' ');
    text->appendString(GetTimeNumberFormatString(timeFormatType));
    Store(custom, text);
    return 0;
}

}  // namespace tsr::SpreadsheetBaseHelper
