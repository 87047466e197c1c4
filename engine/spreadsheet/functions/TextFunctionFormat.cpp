/*
 * Turns a number or a text into what a cell shows under a format code such as "0.00;(0)". The code
 * is cut at semicolons, each section is read into tokens, and a second pass settles which tokens
 * are dates or minutes; the renderers need both passes done, in that order. A number is given a
 * section by condition or sign, which is drawn as a date, a fraction or a decimal number; a text
 * gets a text section or comes back unchanged. No state is kept here between calls; the decimal
 * and group characters are asked for anew.
 */
#include "engine/spreadsheet/functions/TextFunctionFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/foundation/RirizoReruzu_DateText.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/spreadsheet/ErrorCode.h"
#include "engine/spreadsheet/functions/DateOperations.h"
#include "platform/foundation/String.h"

namespace tsr::TextFunctionFormat {

namespace RR = RirizoReruzu;

namespace {

// 31 December 9999 in the 1900 system; later serials have no date of four-digit year.
constexpr double kLastSerial = 2958466.0;
// Serial 0 of the 1904 system is serial 1462 of the 1900 system.
constexpr int64_t kDays1904To1900 = 1462;

// Minute and FractionOfSecond never come from Tokenize: ResolveDateCodes makes them out of Month
// and of Point with its zeros. Before that step every "m" run outside brackets is a Month.
enum class Kind {
    Literal,
    Digit,
    Point,
    Group,
    Percent,
    Exponent,
    Slash,
    Year,
    Month,
    Minute,
    Day,
    Hour,
    Second,
    AmPm,
    Elapsed,
    FractionOfSecond,
    At,
    General
};

struct Token {
    explicit Token(Kind k, std::u16string t = {}) : kind(k), text(std::move(t)) {}
    Kind kind;
    std::u16string text;  // Literal: the text; Exponent: "E" or "e"; AmPm: the marker as written
    char16_t ch = 0;  // Digit: '0', '#', '?'; Elapsed: 'h', 'm', 's'
    int32_t count = 0;  // runs of date codes, elapsed width, fraction digits
    bool flag = false;  // Exponent: "+" written; AmPm: the two-letter form
};

// Tokenize fills the tokens, the condition and hasAt; ResolveDateCodes then rewrites the tokens of
// a date section and sets isDate, by which FormatNumber chooses the renderer. conditionOp is empty
// unless hasCondition is set, so test that before indexing it.
struct Section {
    std::vector<Token> tokens;
    bool hasCondition = false;
    std::u16string conditionOp;
    double conditionValue = 0.0;
    bool isDate = false;
    bool hasAt = false;
};

char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

// Only s is lowered, so word has to be given in lower case. The position must not pass the end of
// s, or the unsigned subtraction wraps and the length test no longer holds.
bool StartsWithNoCase(std::u16string_view s, size_t at, std::u16string_view word) {
    if (s.size() - at < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        if (Lower(s[at + i]) != word[i]) return false;
    }
    return true;
}

// Splits at ";" outside quotes, escapes and brackets.
std::vector<std::u16string> SplitSections(std::u16string_view format) {
    // Starts with one empty section, so even an empty code yields one and FormatNumber can take
    // sections[0] without a test. Each splitting ";" adds another, also at the end: "0;" is two
    // sections, the second empty.
    std::vector<std::u16string> sections(1);
    bool quoted = false;
    for (size_t i = 0; i < format.size(); ++i) {
        const char16_t c = format[i];
        if (quoted) {
            if (c == u'"') quoted = false;
            // Quotes, escapes and brackets are copied along rather than removed, because Tokenize
            // reads the section again and needs them to tell literals from codes.
            sections.back().push_back(c);
        } else if (c == u'"') {
            quoted = true;
            sections.back().push_back(c);
        } else if ((c == u'\\' || c == u'_' || c == u'*') && i + 1 < format.size()) {
            sections.back().push_back(c);
            // The character after the mark is taken without a look at it, so "\;" does not split
            // and an escaped quote opens no quoted run.
            sections.back().push_back(format[++i]);
        } else if (c == u'[') {
            const size_t close = format.find(u']', i);
            const size_t end = close == std::u16string_view::npos ? format.size() : close + 1;
            sections.back().append(format.substr(i, end - i));
            // The loop's own ++i then moves past the bracket. An unclosed "[" takes the whole rest
            // of the code, and Tokenize refuses it later.
            i = end - 1;
        } else if (c == u';') {
            sections.emplace_back();
        } else {
            sections.back().push_back(c);
        }
    }
    return sections;
}

void AddLiteral(Section& section, std::u16string_view text) {
    if (!section.tokens.empty() && section.tokens.back().kind == Kind::Literal) {
        section.tokens.back().text.append(text);
    } else {
        section.tokens.emplace_back(Kind::Literal, std::u16string(text));
    }
}

// Expects content to start with "<", ">" or "=", which Tokenize has checked. When no number
// follows, it returns false and leaves the section untouched.
bool ParseCondition(std::u16string_view content, Section& section) {
    size_t opLength = 1;
    // The two-character operators are tried first: with "<=5" read as "<", the number would start
    // at "=5" and strtod would find none.
    if (content.size() >= 2 &&
        (content.substr(0, 2) == u"<=" || content.substr(0, 2) == u">=" || content.substr(0, 2) == u"<>")) {
        opLength = 2;
    }
    const std::string number = String::create(content.substr(opLength))->toUTF8();
    char* end = nullptr;
    const double value = std::strtod(number.c_str(), &end);
    if (end == number.c_str()) return false;
    section.hasCondition = true;
    section.conditionOp = std::u16string(content.substr(0, opLength));
    section.conditionValue = value;
    return true;
}

// Compares the signed value as given, before any percent or thousands scaling: "[<1]0%" tests 0.5,
// not the 50 that is shown.
bool ConditionHolds(const Section& section, double value) {
    const std::u16string& op = section.conditionOp;
    const double c = section.conditionValue;
    if (op == u"<") return value < c;
    if (op == u">") return value > c;
    if (op == u"=") return value == c;
    if (op == u"<=") return value <= c;
    if (op == u">=") return value >= c;
    if (op == u"<>") return value != c;
    return false;
}

// Reads one section into tokens; false for a format that cannot be read.
bool Tokenize(std::u16string_view s, Section& section) {
    // The code is read with the same separators the result is written with. Where the decimal
    // character is ",", the code "0,00" has two decimals.
    const char16_t point = RR::get_cDecimalSeparator();
    const char16_t group = RR::get_cThousandSeparator();
    // Just the first decimal character becomes a Point. With "." in that part, "dd.mm.yyyy" holds
    // one Point, which ResolveDateCodes turns back into text, and a second "." that falls through
    // to a literal at once.
    bool pointSeen = false;
    size_t i = 0;
    while (i < s.size()) {
        const char16_t c = s[i];
        const char16_t lower = Lower(c);
        if (c == u'"') {
            const size_t close = s.find(u'"', i + 1);
            // A quote left open runs to the end of the section; i then lands past the end and the
            // loop stops.
            const size_t end = close == std::u16string_view::npos ? s.size() : close;
            AddLiteral(section, s.substr(i + 1, end - i - 1));
            i = end + 1;
        } else if (c == u'\\') {
            if (i + 1 >= s.size()) return false;
            AddLiteral(section, s.substr(i + 1, 1));
            i += 2;
        } else if (c == u'_') {
            // The character after "_" is skipped, and one space stands for the gap whatever that
            // character is.
            AddLiteral(section, u" ");
            i += 2;
        } else if (c == u'*') {
            // The fill character goes with its "*": the result has no cell width to fill.
            i += 2;
        } else if (c == u'[') {
            const size_t close = s.find(u']', i);
            if (close == std::u16string_view::npos) return false;
            const std::u16string_view content = s.substr(i + 1, close - i - 1);
            const char16_t first = content.empty() ? 0 : Lower(content[0]);
            // Elapsed time is one of the letters h, m and s, repeated through the whole bracket.
            // "[hh]" gives count 2, while "[hm]" fails the loop below and is passed over as a
            // colour is. An empty "[]" has first 0 and cannot match.
            bool elapsed = first == u'h' || first == u'm' || first == u's';
            for (char16_t u : content) elapsed = elapsed && Lower(u) == first;
            if (elapsed) {
                Token token(Kind::Elapsed);
                token.ch = first;
                token.count = static_cast<int32_t>(content.size());
                section.tokens.push_back(token);
            } else if (first == u'<' || first == u'>' || first == u'=') {
                if (!ParseCondition(content, section)) return false;
            } else if (first == u'$') {
                // A currency tag shows its symbol ("[$€-2]" is "€"); a bare locale tag
                // ("[$-409]") shows nothing.
                const std::u16string_view symbol = content.substr(1, content.find(u'-') - 1);
                // Without a "-" the find gives npos and substr takes all that is left, so "[$kr]"
                // shows "kr".
                if (!symbol.empty()) AddLiteral(section, symbol);
            }
            // Colours and locales change nothing in the text.
            i = close + 1;
        } else if (c == u'0' || c == u'#' || c == u'?') {
            Token token(Kind::Digit);
            token.ch = c;
            section.tokens.push_back(token);
            ++i;
        } else if (c == point && !pointSeen) {
            pointSeen = true;
            section.tokens.emplace_back(Kind::Point);
            ++i;
        } else if (c == u'/' && !section.tokens.empty() && section.tokens.back().kind == Kind::Digit &&
                   i + 1 < s.size() &&
                   (s[i + 1] == u'0' || s[i + 1] == u'#' || s[i + 1] == u'?' ||
                    (s[i + 1] >= u'1' && s[i + 1] <= u'9'))) {
            // A fraction; a written denominator ("?/4") is kept in the token.
            Token token(Kind::Slash);
            size_t j = i + 1;
            // A "0" right after the slash is a placeholder, but later zeros belong to the number:
            // "?/10" gives count 10, while "?/00" leaves count 0 and its zeros are read as Digit
            // tokens. The limit inside the loop also keeps the multiplication by ten far within
            // int32.
            while (j < s.size() && s[j] >= u'0' && s[j] <= u'9' && !(j == i + 1 && s[j] == u'0')) {
                token.count = token.count * 10 + (s[j] - u'0');
                if (token.count > 99999) return false;
                ++j;
            }
            section.tokens.push_back(token);
            i = j;
        } else if (c == group) {
            section.tokens.emplace_back(Kind::Group);
            ++i;
        } else if (c == u'%') {
            section.tokens.emplace_back(Kind::Percent);
            ++i;
        } else if (lower == u'e' && i + 1 < s.size() && (s[i + 1] == u'+' || s[i + 1] == u'-')) {
            Token token(Kind::Exponent, std::u16string(1, c));
            token.flag = s[i + 1] == u'+';
            section.tokens.push_back(token);
            i += 2;
        } else if (c == u'@') {
            // Lets FormatText find a text section in a code with fewer than four sections.
            section.hasAt = true;
            section.tokens.emplace_back(Kind::At);
            ++i;
        } else if (StartsWithNoCase(s, i, u"general")) {
            section.tokens.emplace_back(Kind::General);
            i += 7;
        } else if (StartsWithNoCase(s, i, u"am/pm") || StartsWithNoCase(s, i, u"a/p")) {
            const size_t length = StartsWithNoCase(s, i, u"am/pm") ? 5 : 3;
            Token token(Kind::AmPm, std::u16string(s.substr(i, length)));
            token.flag = length == 5;
            section.tokens.push_back(token);
            i += length;
        } else if (lower == u'y' || lower == u'm' || lower == u'd' || lower == u'h' || lower == u's') {
            size_t j = i;
            while (j < s.size() && Lower(s[j]) == lower) ++j;
            // An "m" is a Month for now, whatever stands around it, since the tokens to its right
            // have not been read yet.
            Kind kind = Kind::Year;
            switch (lower) {
                case u'm': kind = Kind::Month; break;
                case u'd': kind = Kind::Day; break;
                case u'h': kind = Kind::Hour; break;
                case u's': kind = Kind::Second; break;
                default: break;
            }
            Token token{kind};
            token.count = static_cast<int32_t>(j - i);
            section.tokens.push_back(token);
            i = j;
        } else {
            // Whatever no branch above takes shows as it stands, so "$", "(" and a "/" that makes
            // no fraction need no quotes.
            AddLiteral(section, s.substr(i, 1));
            ++i;
        }
    }
    return true;
}

// FractionOfSecond is not listed: it does not exist yet when the section is searched for date
// codes, and the search around an "m" steps over it as over literals.
bool IsDateKind(Kind k) {
    return k == Kind::Year || k == Kind::Month || k == Kind::Minute || k == Kind::Day || k == Kind::Hour ||
           k == Kind::Second || k == Kind::AmPm || k == Kind::Elapsed;
}

// Settles what the date codes mean: "m" next to hours or seconds is minutes, "." with zeros after
// seconds is a fraction of a second. False when date codes and digit placeholders are mixed.
bool ResolveDateCodes(Section& section) {
    std::vector<Token>& t = section.tokens;
    bool anyDate = false;
    for (const Token& token : t) anyDate = anyDate || IsDateKind(token.kind);
    if (!anyDate) return true;
    section.isDate = true;
    std::vector<Token> resolved;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind == Kind::Point && i + 1 < t.size() && t[i + 1].kind == Kind::Digit && t[i + 1].ch == u'0') {
            Token fraction(Kind::FractionOfSecond);
            // Takes the run of zeros into one token, so ".00" becomes count 2. The inner ++i
            // leaves i on the last zero, and the for loop goes on from there.
            while (i + 1 < t.size() && t[i + 1].kind == Kind::Digit && t[i + 1].ch == u'0') {
                ++fraction.count;
                ++i;
            }
            // With three digits at most, the scale in RenderDate stays at 1000 or less and divides
            // its microseconds evenly.
            if (fraction.count > 3) return false;
            resolved.push_back(fraction);
        } else if (t[i].kind == Kind::Point) {
            resolved.emplace_back(Kind::Literal, std::u16string(1, RR::get_cDecimalSeparator()));
        } else if (t[i].kind == Kind::Group) {
            resolved.emplace_back(Kind::Literal, std::u16string(1, RR::get_cThousandSeparator()));
        } else if (t[i].kind == Kind::Percent) {
            resolved.emplace_back(Kind::Literal, u"%");
        } else if (t[i].kind == Kind::Digit || t[i].kind == Kind::Exponent || t[i].kind == Kind::Slash) {
            // There is no number to fill a placeholder in a date, so "yyyy 0" is unreadable as a
            // whole.
            return false;
        } else {
            resolved.push_back(t[i]);
        }
    }
    t = std::move(resolved);
    for (size_t i = 0; i < t.size(); ++i) {
        // Three or more letters keep their meaning as a month; just "m" and "mm" can be minutes.
        if (t[i].kind != Kind::Month || t[i].count > 2) continue;
        bool minute = false;
        // Looks back to the nearest date code and no further. In "d/m h:m" the first m has Day
        // before it and Hour after it, so it stays a month; the second has Hour before it and
        // becomes Minute.
        for (size_t j = i; j-- > 0;) {
            if (!IsDateKind(t[j].kind)) continue;
            minute = t[j].kind == Kind::Hour || (t[j].kind == Kind::Elapsed && t[j].ch == u'h');
            break;
        }
        // Runs when the look back found no hour. In "mm:ss" nothing stands before the m and Second
        // comes after it, so it is minutes.
        for (size_t j = i + 1; !minute && j < t.size(); ++j) {
            if (!IsDateKind(t[j].kind)) continue;
            minute = t[j].kind == Kind::Second || (t[j].kind == Kind::Elapsed && t[j].ch == u's');
            break;
        }
        if (minute) t[i].kind = Kind::Minute;
    }
    return true;
}

std::u16string Widen(std::string_view digits) { return std::u16string(digits.begin(), digits.end()); }

// Fills with zeros up to width and never cuts: 7 at width 2 is "07", but 2024 at width 2 stays
// "2024", which is why RenderDate takes a two-digit year modulo 100 first.
std::u16string Padded(int64_t value, int32_t width) {
    std::string digits = std::to_string(value);
    if (static_cast<int32_t>(digits.size()) < width) digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    return Widen(digits);
}

// A null name becomes empty text.
std::u16string NameText(const Ref<String>& name) { return name ? name->u16() : std::u16string(); }

std::u16string MonthName(int64_t month, bool shortForm) {
    const int32_t m = static_cast<int32_t>(month);
    return NameText(shortForm ? RR::GetShortMonthName(m) : RR::GetMonthName(m));
}

std::u16string DayName(int64_t weekday, bool shortForm) {
    const int32_t w = static_cast<int32_t>(weekday);
    return NameText(shortForm ? RR::GetShortDayName(w) : RR::GetDayName(w));
}

int32_t RenderDate(const Section& section, double serial, bool date1904, std::u16string* out) {
    // The negated test refuses NaN as well as negative values. The upper bound keeps the
    // microsecond count below, at most about 2.6e17, within int64. Nothing has been written to out
    // at this point.
    if (!(serial >= 0.0) || serial >= kLastSerial) return kNotADate;
    int32_t fractionDigits = 0;
    bool twelveHour = false;
    // Both facts are needed before the first token is drawn: an hour takes its twelve-hour form
    // even when the AM/PM marker stands later in the code, and the time is rounded once, to the
    // widest fraction.
    for (const Token& token : section.tokens) {
        if (token.kind == Kind::FractionOfSecond) fractionDigits = std::max(fractionDigits, token.count);
        if (token.kind == Kind::AmPm) twelveHour = true;
    }
    // Without fractions of a second, the time is rounded to the second before it is split, so
    // 23:59:59.6 shows as the next day's 00:00:00 rather than as 23:59:59 or 23:59:60.
    int64_t scale = 1;
    // scale is the number of units in a second: 1, 10, 100 or 1000. total counts these units from
    // serial 0.
    for (int32_t i = 0; i < fractionDigits; ++i) scale *= 10;
    const int64_t unitsPerDay = 86400 * scale;
    int64_t total = std::llround(serial * static_cast<double>(unitsPerDay));
    if (fractionDigits > 0) {
        // With them, the shown digits are the fraction rounded within its own second, as
        // LibreOffice shows it: 10.627 s is 00:10.6, and 59.96 s stays 00:59.9 rather than
        // carrying into the next minute. Microseconds first take out the error of the day
        // fraction, so 11 s, held as 10.999999999999998, is 11.0.
        constexpr int64_t kMicro = 1000000;
        const int64_t micro = std::llround(serial * 86400.0 * static_cast<double>(kMicro));
        const int64_t divisor = kMicro / scale;
        // For 10.627 s and one digit, micro is 10627000 and divisor 100000: 627000 gives 6, the
        // remainder 27000 is under half, and total becomes 10 * 10 + 6 = 106.
        int64_t digits = (micro % kMicro) / divisor;
        if (2 * ((micro % kMicro) % divisor) >= divisor) ++digits;
        if (digits >= scale) digits = scale - 1;
        total = micro / kMicro * scale + digits;
    }
    // The days are split off after the rounding, so a time that rounds up to midnight moves the
    // date along with the clock.
    const int64_t days = total / unitsPerDay;
    const int64_t rest = total % unitsPerDay;
    const int64_t seconds = rest / scale;
    const int64_t fraction = rest % scale;
    const int64_t hour = seconds / 3600;
    const int64_t minute = seconds / 60 % 60;
    const int64_t second = seconds % 60;

    // Days of the 1900 system, whose serial 1 is a Sunday.
    const int64_t days1900 = days + (date1904 ? kDays1904To1900 : 0);
    // Serial 0 of the 1900 system names no day that programs agree on; those that count their
    // days from 30 December 1899 show that date, and authors of workbooks saw it so.
    const DateOperations::YMD ymd = days1900 == 0 ? DateOperations::YMD{1899, 12, 30}
                                                  : DateOperations::CivilFromSerial(static_cast<double>(days1900));
    const int64_t year = ymd.year, month = ymd.month, day = ymd.day;
    // Serial 1 gives 7 % 7 + 1 = 1, Sunday. Serial 45292, 1 January 2024, gives 45298 % 7 + 1 = 2,
    // Monday. Serial 0 gives 7, Saturday, which fits 30 December 1899.
    const int64_t weekday = (days1900 + 6) % 7 + 1;

    for (const Token& token : section.tokens) {
        switch (token.kind) {
            case Kind::Literal: out->append(token.text); break;
            case Kind::Year: out->append(token.count <= 2 ? Padded(year % 100, 2) : Padded(year, 4)); break;
            case Kind::Month:
                if (token.count <= 2) {
                    out->append(Padded(month, token.count));
                } else if (token.count == 3) {
                    out->append(MonthName(month, true));
                } else if (token.count == 5) {
                    // Exactly five letters ask for the initial; four, or six and more, write the
                    // whole name.
                    out->append(MonthName(month, false).substr(0, 1));
                } else {
                    out->append(MonthName(month, false));
                }
                break;
            case Kind::Minute: out->append(Padded(minute, std::min(token.count, 2))); break;
            case Kind::Day:
                if (token.count <= 2) {
                    out->append(Padded(day, token.count));
                } else if (token.count == 3) {
                    out->append(DayName(weekday, true));
                } else {
                    out->append(DayName(weekday, false));
                }
                break;
            case Kind::Hour: {
                int64_t shown = hour;
                // A twelve-hour clock has no 0: hours 0 and 12 both show 12, and 13 shows 1. The
                // AmPm case works from hour, which stays on the 24-hour scale.
                if (twelveHour) shown = hour % 12 == 0 ? 12 : hour % 12;
                out->append(Padded(shown, std::min(token.count, 2)));
                break;
            }
            case Kind::Second: out->append(Padded(second, std::min(token.count, 2))); break;
            case Kind::Elapsed: {
                // Counts from serial 0 with the days included, and cuts rather than rounds: 1.5 is
                // 129600 seconds, so "[h]" shows 36 and "[m]" shows 2160.
                const int64_t wholeSeconds = total / scale;
                const int64_t value = token.ch == u'h'   ? wholeSeconds / 3600
                                      : token.ch == u'm' ? wholeSeconds / 60
                                                         : wholeSeconds;
                out->append(Padded(value, token.count));
                break;
            }
            case Kind::FractionOfSecond: {
                out->push_back(RR::get_cDecimalSeparator());
                // Padding to the widest fraction brings back the leading zeros: 5 thousandths are
                // "005". A narrower token in the same section takes the front digits of that, here
                // "0" for one digit.
                std::u16string digits = Padded(fraction, fractionDigits);
                out->append(digits.substr(0, static_cast<size_t>(token.count)));
                break;
            }
            case Kind::AmPm: {
                const bool am = hour < 12;
                // "am/pm" shows "AM" or "PM" as "AM/PM" does; only the one-letter marker keeps its case.
                const bool lowerCase = !token.flag && (token.text[0] == u'a' || token.text[0] == u'p');
                std::u16string marker = token.flag ? (am ? u"AM" : u"PM") : (am ? u"A" : u"P");
                if (lowerCase) {
                    for (char16_t& u : marker) u = Lower(u);
                }
                out->append(marker);
                break;
            }
            default: break;
        }
    }
    return 0;
}

// Digits of a whole number into the placeholders, right-aligned; the first placeholder takes
// every digit that has none of its own. Digits are empty for a zero integer part.
std::vector<std::u16string> FillPlaceholders(const std::vector<char16_t>& placeholders, std::string_view digits) {
    // Works from the right. "1234" in "#0" puts 4 in the 0 and "123" in the #; "7" in "000" goes
    // to the last slot and the others write their own 0. An unused "#" stays empty. With no
    // placeholders at all the digits are dropped.
    std::vector<std::u16string> filled(placeholders.size());
    size_t remaining = digits.size();
    for (size_t k = placeholders.size(); k-- > 0;) {
        if (remaining > 0) {
            if (k == 0) {
                filled[k] = Widen(digits.substr(0, remaining));
                remaining = 0;
            } else {
                filled[k] = std::u16string(1, static_cast<char16_t>(digits[--remaining]));
            }
        } else if (placeholders[k] == u'0') {
            filled[k] = u"0";
        } else if (placeholders[k] == u'?') {
            filled[k] = u" ";
        }
    }
    return filled;
}

// Inserts the group character into the placeholder texts, every third digit from the right.
void GroupFilled(std::vector<std::u16string>& filled, char16_t group) {
    // count runs on across the slots, since the first one can hold many digits. For "#,##0" and
    // 1234567 the slots are "1234", "5", "6" and "7"; they become "1,234", ",5", "6" and "7".
    size_t count = 0;
    size_t total = 0;
    for (const std::u16string& f : filled) total += f.size();
    for (size_t k = filled.size(); k-- > 0;) {
        std::u16string grouped;
        for (size_t j = filled[k].size(); j-- > 0;) {
            grouped.insert(grouped.begin(), filled[k][j]);
            ++count;
            // The test against total keeps a mark from standing before the first digit of 123456.
            // Filled zeros count as digits, so "0,000" shows 5 as "0,005".
            if (count % 3 == 0 && count < total) grouped.insert(grouped.begin(), group);
        }
        filled[k] = grouped;
    }
    // A separator after a "?" that stands blank is blank too: "?,???" shows 5 as "    5", its
    // digits where a longer number's stand.
    char16_t previous = 0;
    for (std::u16string& f : filled) {
        for (char16_t& c : f) {
            if (c == group && previous == u' ') c = u' ';
            previous = c;
        }
    }
}

std::u16string GeneralText(double magnitude) {
    Ref<MutableString> text = MutableString::create();
    RR::FormatDoubleString(text, magnitude);
    return text->u16();
}

// The closest fraction n/d to value (0 <= value < 1) with d up to maxDenominator (smallest d on ties).
void BestFraction(double value, int64_t maxDenominator, int64_t* numerator, int64_t* denominator) {
    double best = 2.0;
    *numerator = 0;
    *denominator = 1;
    for (int64_t d = 1; d <= maxDenominator; ++d) {
        const int64_t n = std::llround(value * static_cast<double>(d));
        const double miss = std::fabs(value - static_cast<double>(n) / static_cast<double>(d));
        // The margin keeps rounding noise from replacing 1/2 by the equal 2/4. For 0.3 and
        // denominators up to 9, 1/3 misses by 0.033 and is later replaced by 2/7, which misses by
        // 0.014.
        if (miss < best - 1e-12) {
            best = miss;
            *numerator = n;
            *denominator = d;
        }
    }
}

// A section with a fraction ("# ?/?", "?/4"): the placeholders right before "/" take the
// numerator, those after it (or the written number) the denominator, and placeholders before them,
// set off by other text, the whole part.
int32_t RenderFraction(const Section& section, double magnitude, std::u16string* out) {
    const std::vector<Token>& t = section.tokens;
    // The search has no bound of its own: RenderNumber calls this function just for sections that
    // hold a Slash.
    size_t slash = 0;
    while (t[slash].kind != Kind::Slash) ++slash;
    // Tokenize makes a Slash only right after a Digit, so the numerator has at least one
    // placeholder.
    size_t numeratorStart = slash;
    while (numeratorStart > 0 && t[numeratorStart - 1].kind == Kind::Digit) --numeratorStart;
    std::vector<char16_t> wholeSlots, numeratorSlots, denominatorSlots;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind != Kind::Digit) continue;
        if (i < numeratorStart) {
            wholeSlots.push_back(t[i].ch);
        } else if (i < slash) {
            numeratorSlots.push_back(t[i].ch);
        } else {
            denominatorSlots.push_back(t[i].ch);
        }
    }
    for (const Token& token : t) {
        if (token.kind == Kind::Percent) magnitude *= 100.0;
    }
    if (!std::isfinite(magnitude) || magnitude >= 1e15) return ErrorValue;
    double whole = 0.0;
    double part = magnitude;
    // Without placeholders for a whole part the numerator carries everything: "?/?" shows 2.5 as
    // "5/2".
    if (!wholeSlots.empty()) {
        whole = std::floor(magnitude);
        part = magnitude - whole;
    }
    int64_t numerator = 0, denominator = 1;
    const int64_t fixed = t[slash].count;
    if (fixed > 0) {
        denominator = fixed;
        // A written denominator is kept and not reduced: "?/8" shows 0.5 as "4/8".
        numerator = std::llround(part * static_cast<double>(fixed));
    } else {
        int64_t maxDenominator = 1;
        // Two placeholders allow denominators up to 100 - 1 = 99. Slots past the fourth add
        // nothing, which holds the search in BestFraction to 9999 steps.
        for (size_t k = 0; k < std::min<size_t>(denominatorSlots.size(), 4); ++k) maxDenominator *= 10;
        BestFraction(part, std::max<int64_t>(maxDenominator - 1, 1), &numerator, &denominator);
    }
    // Under "# ?/?", 2.95 splits into 2 and 0.95, whose best fraction is 1/1. The carry makes it 3
    // with no fraction rather than "2 1/1".
    if (!wholeSlots.empty() && numerator == denominator) {
        whole += 1.0;
        numerator = 0;
    }
    std::string wholeDigits, unused;
    RoundedDecimal(whole, 0, &wholeDigits, &unused);
    // A zero whole part has no digits, so "#" writes nothing while "0" writes its own zero: 0.5 is
    // "1/2" under "# ?/?" and "0 1/2" under "0 ?/?".
    if (wholeDigits == "0") wholeDigits.clear();
    const std::vector<std::u16string> filledWhole = FillPlaceholders(wholeSlots, wholeDigits);
    const std::vector<std::u16string> filledNumerator = FillPlaceholders(numeratorSlots, std::to_string(numerator));
    std::u16string denominatorText = Widen(std::to_string(denominator));
    for (size_t k = denominatorText.size(); k < denominatorSlots.size(); ++k) {
        if (denominatorSlots[k] == u'?') denominatorText.push_back(u' ');
        if (denominatorSlots[k] == u'0') denominatorText.push_back(u'0');
    }
    // A whole number shows blanks where its fraction would stand.
    const bool blankFraction = !wholeSlots.empty() && numerator == 0 && whole != 0.0;
    // Without a whole part to show, the text that separates it from the fraction goes too.
    bool wholeShown = false;
    for (const std::u16string& f : filledWhole) wholeShown = wholeShown || !f.empty();
    // Left at t.size() when the section has no whole part; the literals are then all written.
    // Otherwise the ones between the last whole placeholder and the numerator can be dropped.
    size_t lastWhole = t.size();
    for (size_t i = 0; i < numeratorStart; ++i) {
        if (t[i].kind == Kind::Digit) lastWhole = i;
    }
    size_t wholeIndex = 0, numeratorIndex = 0;
    bool denominatorWritten = false;
    // Collected apart from out, so that the finished fraction can be replaced by blanks of the
    // same length: 3 under "# ?/?" is "3", the space, and three blanks.
    std::u16string fraction;
    for (size_t i = 0; i < t.size(); ++i) {
        switch (t[i].kind) {
            case Kind::Literal:
                if (wholeShown || lastWhole == t.size() || i < lastWhole || i > numeratorStart) out->append(t[i].text);
                break;
            case Kind::Digit:
                if (i < numeratorStart) {
                    out->append(filledWhole[wholeIndex++]);
                } else if (i < slash) {
                    fraction.append(filledNumerator[numeratorIndex++]);
                } else if (!denominatorWritten) {
                    fraction.append(denominatorText);
                    denominatorWritten = true;
                }
                break;
            case Kind::Slash:
                fraction.push_back(u'/');
                if (fixed > 0) fraction.append(denominatorText);
                break;
            case Kind::Percent: out->push_back(u'%'); break;
            default: break;
        }
        // The fraction is complete at its last denominator placeholder, or at the slash itself
        // when the denominator was written as a number. Writing it out here keeps it ahead of the
        // text that follows.
        const bool fractionEnds = i + 1 == t.size() || (i >= slash && t[i + 1].kind != Kind::Digit);
        if (i >= slash && fractionEnds && !fraction.empty()) {
            if (blankFraction) fraction.assign(fraction.size(), u' ');
            out->append(fraction);
            fraction.clear();
        }
    }
    return 0;
}

int32_t RenderNumber(const Section& section, double magnitude, std::u16string* out) {
    for (const Token& token : section.tokens) {
        // Fractions leave before the roles are worked out, since the placeholders around a slash
        // are not split at a decimal character.
        if (token.kind == Kind::Slash) return RenderFraction(section, magnitude, out);
    }
    const std::vector<Token>& t = section.tokens;
    const char16_t point = RR::get_cDecimalSeparator();
    const char16_t group = RR::get_cThousandSeparator();
    // t.size() stands for "not there"; if one of them occurs more than once, the first counts.
    size_t pointAt = t.size(), exponentAt = t.size();
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind == Kind::Point && pointAt == t.size()) pointAt = i;
        if (t[i].kind == Kind::Exponent && exponentAt == t.size()) exponentAt = i;
    }
    const size_t integerEnd = std::min(pointAt, exponentAt);
    std::vector<char16_t> integerSlots, fractionSlots, exponentSlots;
    std::vector<int> role(t.size(), -1);  // 0 integer, 1 fraction, 2 exponent digit; 3 grouping mark, 4 scaling mark
    bool grouping = false;
    int32_t percent = 0;
    int32_t scaleDown = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind == Kind::Digit) {
            if (i > exponentAt) {
                role[i] = 2;
                exponentSlots.push_back(t[i].ch);
            } else if (i > pointAt) {
                role[i] = 1;
                fractionSlots.push_back(t[i].ch);
            } else {
                role[i] = 0;
                integerSlots.push_back(t[i].ch);
            }
        } else if (t[i].kind == Kind::Percent) {
            ++percent;
        } else if (t[i].kind == Kind::Group && i > 0 && (t[i - 1].kind == Kind::Digit || role[i - 1] == 4)) {
            // A group mark between integer placeholders asks for grouping of the whole integer
            // part, wherever it stands: "0,0" shows 1234 as "1,234". A mark that follows neither a
            // placeholder nor a scaling mark keeps role -1 and is shown as it is.
            size_t next = i + 1;
            while (next < t.size() && t[next].kind == Kind::Group) ++next;
            const bool digitFollows = next < t.size() && t[next].kind == Kind::Digit;
            if (digitFollows && i < integerEnd) {
                role[i] = 3;
                grouping = true;
            } else if (!digitFollows) {
                // With an exponent it shows nothing and scales nothing, before the "E" as after
                // its digits: the mantissa and its exponent already say the whole value, so
                // "#,E+#" shows 123456.789 as "1E+5", not as thousands.
                role[i] = 4;
                // Each trailing mark divides by 1000: "0.0,," shows 1234567 as "1.2".
                if (exponentAt == t.size()) ++scaleDown;
            }
        }
    }
    const bool hasExponent = exponentAt < t.size();
    // Under an exponent "%" is only its sign, as "," is: "#%E-#" shows 123456.789 as "1%E5". The
    // scaled mantissa would say another value with the same exponent.
    if (!hasExponent) {
        for (int32_t i = 0; i < percent; ++i) magnitude *= 100.0;
    }
    for (int32_t i = 0; i < scaleDown; ++i) magnitude /= 1000.0;
    // Tested again after the scaling, because a percent sign can take a large finite value to
    // infinity.
    if (!std::isfinite(magnitude)) return ErrorValue;

    int64_t exponent = 0;
    std::string integerDigits, fractionDigits;
    const int32_t decimals = static_cast<int32_t>(fractionSlots.size());
    if (hasExponent) {
        const int64_t slots = static_cast<int64_t>(integerSlots.size());
        bool hashInInteger = false;
        for (char16_t c : integerSlots) hashInInteger = hashInInteger || c == u'#';
        // Engineering form ("##0.0E+0") keeps exponents at multiples of the integer width; the
        // plain form fills exactly the integer placeholders.
        auto chooseExponent = [&](int64_t e) -> int64_t {
            // With "##0.0E+0", slots is 3 and 12345 has e = 4, so the exponent is floor(4 / 3) * 3
            // = 3 and the text "12.3E+3". With "00.0E+0" it is 4 - 2 + 1 = 3. The floor matters
            // below one: e = -1 must give -3, where integer division would give 0.
            if (slots > 1 && hashInInteger)
                return static_cast<int64_t>(std::floor(static_cast<double>(e) / slots)) * slots;
            return e - slots + 1;
        };
        if (magnitude > 0.0) {
            const int64_t e = static_cast<int64_t>(std::floor(std::log10(magnitude)));
            exponent = chooseExponent(e);
            RoundedDecimal(magnitude / std::pow(10.0, static_cast<double>(exponent)), decimals, &integerDigits,
                           &fractionDigits);
            // Rounding may carry into a new digit (9.999 to 10.00): take the next exponent then.
            const int64_t integerLength = integerDigits == "0" ? 0 : static_cast<int64_t>(integerDigits.size());
            // Under "##0.0E+0", 999.96 rounds to 1000.0, four digits for three slots. The exponent
            // is chosen again from e + 1 = 3, and the mantissa, worked out afresh from magnitude,
            // becomes 1.0.
            if (integerLength > slots) {
                exponent = chooseExponent(e + 1);
                RoundedDecimal(magnitude / std::pow(10.0, static_cast<double>(exponent)), decimals, &integerDigits,
                               &fractionDigits);
            }
        } else {
            // Zero has no finite logarithm, so it keeps exponent 0.
            RoundedDecimal(0.0, decimals, &integerDigits, &fractionDigits);
        }
    } else {
        RoundedDecimal(magnitude, decimals, &integerDigits, &fractionDigits);
    }
    // Empty digits stand for zero from here on: "#.00" shows 0.5 as ".50", and just a "0"
    // placeholder brings the zero back.
    if (integerDigits == "0") integerDigits.clear();

    // Without integer placeholders the integer digits stand before the decimal character.
    const bool implicitInteger =
        integerSlots.empty() && !integerDigits.empty() && (pointAt < t.size() || exponentAt < t.size());
    // When the section has no integer placeholder, no decimal character and no exponent, the
    // digits go nowhere: a section of plain text shows just its text.
    std::vector<std::u16string> filledInteger = FillPlaceholders(integerSlots, integerDigits);
    if (grouping) GroupFilled(filledInteger, group);
    // Counts the fraction digits up to the last one that is not zero. Under "0.0#", 1.5 has the
    // digits "50" and significant is 1, so the "#" writes nothing, where a "?" would write a
    // blank.
    size_t significant = fractionDigits.size();
    while (significant > 0 && fractionDigits[significant - 1] == '0') --significant;
    const std::string exponentDigits = std::to_string(exponent < 0 ? -exponent : exponent);
    const std::vector<std::u16string> filledExponent = FillPlaceholders(exponentSlots, exponentDigits);

    size_t integerIndex = 0, fractionIndex = 0, exponentIndex = 0;
    bool implicitWritten = false;
    for (size_t i = 0; i < t.size(); ++i) {
        const Token& token = t[i];
        // ".00" shows 12.5 as "12.50": the 12 is written when the loop reaches the Point, after
        // any text that stands before it.
        if (implicitInteger && !implicitWritten && (i == pointAt || i == exponentAt)) {
            out->append(Widen(integerDigits));
            implicitWritten = true;
        }
        switch (token.kind) {
            case Kind::Literal: out->append(token.text); break;
            case Kind::Digit:
                if (role[i] == 0) {
                    out->append(filledInteger[integerIndex++]);
                } else if (role[i] == 1) {
                    const size_t j = fractionIndex++;
                    if (j < significant) {
                        out->push_back(static_cast<char16_t>(fractionDigits[j]));
                    } else if (token.ch == u'0') {
                        out->push_back(u'0');
                    } else if (token.ch == u'?') {
                        out->push_back(u' ');
                    }
                } else {
                    out->append(filledExponent[exponentIndex++]);
                }
                break;
            case Kind::Point: out->push_back(point); break;
            case Kind::Group:
                // Marks that group or scale have done their work above and leave no character of
                // their own.
                if (role[i] < 0) out->push_back(group);
                break;
            case Kind::Percent: out->push_back(u'%'); break;
            case Kind::Exponent:
                out->append(token.text);
                // A negative exponent shows its minus under "E-" and "E+" alike; the plus needs
                // the "E+" form.
                if (exponent < 0) {
                    out->push_back(u'-');
                } else if (token.flag) {
                    out->push_back(u'+');
                }
                break;
            case Kind::At:
            case Kind::General: out->append(GeneralText(magnitude)); break;
            default: break;
        }
    }
    if (implicitInteger && !implicitWritten) out->append(Widen(integerDigits));
    return 0;
}

// One unreadable section fails the whole code, even if the value would have used another. On false
// the list may already hold earlier sections, so callers must not use it.
bool ParseSections(std::u16string_view format, std::vector<Section>* sections) {
    for (const std::u16string& text : SplitSections(format)) {
        Section section;
        if (!Tokenize(text, section) || !ResolveDateCodes(section)) return false;
        sections->push_back(std::move(section));
    }
    return true;
}

}  // namespace

// Rounds halves up in magnitude on decimal digits, not on the binary value. The "%.14e" gives 15
// significant digits, so 1.005, held in binary slightly below that, reads as 1.00500000000000 and
// becomes 1.01 at two decimals. The sign is dropped; zero, NaN and infinity give "0" with zeros
// for decimals.
void RoundedDecimal(double value, int32_t decimals, std::string* integerDigits, std::string* fractionDigits) {
    const double magnitude = std::fabs(value);
    const int32_t fraction = std::max(decimals, 0);
    std::string digits;  // significant digits, the first one standing at 10^exponent
    int32_t exponent = 0;
    if (magnitude > 0.0 && std::isfinite(magnitude)) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.14e", magnitude);
        const char* e = std::strchr(buffer, 'e');
        exponent = static_cast<int32_t>(std::strtol(e + 1, nullptr, 10));
        // Picking out just the digits leaves the decimal mark behind, whichever one the C locale
        // writes.
        for (const char* p = buffer; p < e; ++p) {
            if (*p >= '0' && *p <= '9') digits.push_back(*p);
        }
        // Keep the digits down to 10^-decimals and round at the first dropped one.
        const int64_t keep = static_cast<int64_t>(exponent) + 1 + decimals;
        // keep counts digits from the first one: 12.345 has exponent 1, so two decimals keep 1 + 1
        // + 2 = 4. Negative decimals round left of the point: 1250 at -2 keeps 3 + 1 - 2 = 2
        // digits and becomes 1300.
        if (keep < 0) {
            // Even the first digit stands below the one that decides the rounding, so the result
            // is zero: 0.04 at no decimals has exponent -2 and keep -1.
            digits.clear();
        } else if (keep < static_cast<int64_t>(digits.size())) {
            const bool up = digits[static_cast<size_t>(keep)] >= '5';
            digits.resize(static_cast<size_t>(keep));
            if (up) {
                size_t k = digits.size();
                while (k > 0 && digits[k - 1] == '9') digits[--k] = '0';
                // Either each kept digit was a 9 or none was kept. 999.5 at no decimals turns into
                // 1000 with exponent 3; 0.6, with keep 0, turns into 1 with exponent 0.
                if (k == 0) {
                    digits.insert(digits.begin(), '1');
                    ++exponent;
                } else {
                    ++digits[k - 1];
                }
            }
            if (digits.empty()) digits.clear();
        }
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
    }
    // Spread the digits over the integer and fraction places.
    integerDigits->clear();
    fractionDigits->assign(static_cast<size_t>(fraction), '0');
    if (digits.empty()) {
        integerDigits->assign("0");
        return;
    }
    const int64_t integerCount = static_cast<int64_t>(exponent) + 1;
    if (integerCount <= 0) {
        integerDigits->assign("0");
    } else {
        for (int64_t k = 0; k < integerCount; ++k) {
            // Trailing zeros were taken off above, so places past the stored digits are filled
            // here: 1300 is held as "13" with exponent 3.
            integerDigits->push_back(k < static_cast<int64_t>(digits.size()) ? digits[static_cast<size_t>(k)] : '0');
        }
    }
    for (int64_t k = 0; k < fraction; ++k) {
        // Negative for the zeros right after the point: 0.05 has exponent -2 and integerCount -1,
        // so the first place keeps its 0 and the second takes digits[0].
        const int64_t source = integerCount + k;
        if (source >= 0 && source < static_cast<int64_t>(digits.size())) {
            (*fractionDigits)[static_cast<size_t>(k)] = digits[static_cast<size_t>(source)];
        }
    }
}

std::u16string GroupDigits(std::string_view digits, char16_t group) {
    std::u16string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A mark goes before a digit when the count from it to the end is a multiple of three: in
        // "1234567" before the 2 (six left) and the 5 (three left). The input must be digits
        // alone, since a sign would be counted as one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(group);
        out.push_back(static_cast<char16_t>(digits[i]));
    }
    return out;
}

// Returns 0 on success, ErrorValue for a value that is not finite or a code that cannot be read,
// and kNotADate when a date section gets a serial outside its range. An empty code gives empty
// text and 0.
int32_t FormatNumber(double value, std::u16string_view format, bool date1904, std::u16string* out) {
    out->clear();
    if (!std::isfinite(value)) return ErrorValue;
    if (format.empty()) return 0;
    std::vector<Section> sections;
    if (!ParseSections(format, &sections)) return ErrorValue;
    // A fourth section is for texts only.
    if (sections.size() > 3) sections.resize(3);

    const Section* chosen = &sections[0];
    // With a single section the minus goes before the whole result: "$0" shows -5 as "-$5".
    bool showSign = value < 0;
    bool anyCondition = false;
    for (const Section& s : sections) anyCondition = anyCondition || s.hasCondition;
    if (anyCondition) {
        chosen = nullptr;
        for (const Section& s : sections) {
            // The first section that takes the value wins, and one without a condition takes every
            // value: under "[>100]0.0;0", 50 lands in the second. The choice by sign further down
            // is not made once any section has a condition.
            if (s.hasCondition ? ConditionHolds(s, value) : true) {
                chosen = &s;
                break;
            }
        }
        // A value that no section's condition takes shows as General does, with its sign:
        // "[<10]0\" Wow\"" shows 11 as "11".
        if (!chosen) {
            out->assign(GeneralText(std::fabs(value)));
            if (value < 0) out->insert(out->begin(), u'-');
            return 0;
        }
        // A section of its own for negative values shows them without the sign, as without conditions.
        showSign = value < 0 && !(chosen != &sections[0] && chosen->hasCondition && chosen->conditionOp[0] == u'<' &&
                                  chosen->conditionValue <= 0);
    } else if (sections.size() >= 2 && value < 0) {
        // The section itself says how a negative number looks, so "0;(0)" shows -5 as "(5)".
        chosen = &sections[1];
        showSign = false;
    } else if (sections.size() >= 3 && value == 0) {
        // Zero has a section of its own from three sections on; with two it stays in the first.
        chosen = &sections[2];
    }

    // Dates get the signed value, so a negative one comes back as kNotADate. Numbers get the
    // magnitude, and their sign is added below.
    if (chosen->isDate) return RenderDate(*chosen, value, date1904, out);
    const int32_t result = RenderNumber(*chosen, std::fabs(value), out);
    // A value that rounds to zero in this format shows no sign.
    bool anyNonZeroDigit = false;
    // -0.04 under "0.0" gives "0.0", which holds no digit from 1 to 9, so it gets no minus.
    for (char16_t c : *out) anyNonZeroDigit = anyNonZeroDigit || (c >= u'1' && c <= u'9');
    if (result == 0 && showSign && anyNonZeroDigit) out->insert(out->begin(), u'-');
    return result;
}

int32_t FormatText(std::u16string_view text, std::u16string_view format, std::u16string* out) {
    out->clear();
    std::vector<Section> sections;
    if (!ParseSections(format, &sections)) return ErrorValue;
    const Section* textSection = nullptr;
    if (sections.size() >= 4) {
        // A fourth section serves texts even without "@"; its literals then stand in place of the
        // text.
        textSection = &sections[3];
    } else {
        for (const Section& s : sections) {
            // There is no break, so the last section with "@" is the one used.
            if (s.hasAt) textSection = &s;
        }
    }
    if (!textSection) {
        out->assign(text);
        return 0;
    }
    for (const Token& token : textSection->tokens) {
        // Just literals and the text itself are written; placeholders and date codes in a text
        // section leave nothing. The code "Item "@, with Item in its quotes, shows pen as "Item
        // pen".
        if (token.kind == Kind::Literal) out->append(token.text);
        if (token.kind == Kind::At) out->append(text);
    }
    return 0;
}

// Scans the characters without parsing, so a quoted "@" or ";" counts too. True is therefore just
// a maybe, while false means that FormatText would find no text section.
bool MayHaveTextSection(std::u16string_view format) {
    return format.find(u'@') != std::u16string_view::npos || std::count(format.begin(), format.end(), u';') >= 3;
}

bool HidesText(std::u16string_view format) {
    // Four sections take three separators: most codes have none, and are not parsed for it (the
    // writer asks this of every cell).
    if (std::count(format.begin(), format.end(), u';') < 3) return false;
    // Quoted semicolons pass the count above, so the sections are counted again once parsed. A
    // colour leaves no token, so ";;;[Red]" hides text as well.
    std::vector<Section> sections;
    // ";;;" is four empty sections: its text section is there and writes nothing.
    return ParseSections(format, &sections) && sections.size() >= 4 && sections[3].tokens.empty();
}

}  // namespace tsr::TextFunctionFormat
