/*
 * Turns a header or footer code into the text and face of its left, centre and right sections in a
 * single pass. Read keeps a pointer to the current section, which &L, &C and &R switch, and adds
 * literal characters and field values to it. WithNamedSections rewrites a code without changing
 * what Read makes of it, and DateText and TimeText build strings in the form the date and time
 * fields show.
 */
#include "engine/spreadsheet/PageHeaderFooter.h"

#include <algorithm>

namespace tsr::PageHeaderFooter {

namespace {

char16_t upper(char16_t unit) { return unit >= u'a' && unit <= u'z' ? char16_t(unit - u'a' + u'A') : unit; }

bool isDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

std::u16string decimal(int64_t value) {
    std::u16string text;
    for (const char unit : std::to_string(value)) text.push_back(char16_t(unit));
    return text;
}

// Values outside 0 to 99 are clamped so that the result stays two digits: 123 gives "99" and -5
// gives "00".
std::u16string twoDigits(int32_t value) {
    const int32_t kept = std::clamp(value, 0, 99);
    return {char16_t(u'0' + kept / 10), char16_t(u'0' + kept % 10)};
}

// Matches anywhere in the text and ignores ASCII case, so a style of "Bold Italic" holds both
// "bold" and "italic".
bool containsWord(std::u16string_view text, std::u16string_view word) {
    if (word.size() > text.size()) return false;
    for (size_t at = 0; at + word.size() <= text.size(); ++at) {
        bool same = true;
        for (size_t i = 0; i < word.size() && same; ++i) same = upper(text[at + i]) == upper(word[i]);
        if (same) return true;
    }
    return false;
}

}  // namespace

std::u16string DateText(int32_t year, int32_t month, int32_t day) {
    std::u16string text = twoDigits(month) + u"/" + twoDigits(day) + u"/";
    // The clamp leaves at most four digits, so the padding count below cannot go negative; year 27
    // becomes "0027".
    std::u16string digits = decimal(std::clamp(year, 0, 9999));
    text.append(std::max<size_t>(4, digits.size()) - digits.size(), u'0');
    return text + digits;
}

std::u16string TimeText(int32_t hour, int32_t minute, int32_t second) {
    return twoDigits(hour) + u":" + twoDigits(minute) + u":" + twoDigits(second);
}

std::u16string WithNamedSections(std::u16string_view code) {
    if (code.empty()) return {};
    // Only the very start is tested. "&P&LLeft" becomes "&C&P&LLeft", which reads the same because
    // Read starts in the centre.
    const bool named = code.size() > 1 && code[0] == u'&' &&
                       (upper(code[1]) == u'L' || upper(code[1]) == u'C' || upper(code[1]) == u'R');
    return named ? std::u16string(code) : u"&C" + std::u16string(code);
}

Sections Read(std::u16string_view code, const Fields& fields) {
    Sections sections;
    Section* section = &sections.centre;
    for (size_t i = 0; i < code.size(); ++i) {
        const char16_t unit = code[i];
        // An ampersand that ends the code is dropped, which also keeps the read of the next unit
        // inside the text.
        if (unit != u'&' || i + 1 == code.size()) {
            if (unit != u'&') section->text.push_back(unit);
            continue;
        }
        const char16_t next = code[++i];
        if (isDigit(next)) {
            // A size in points: its digits (at most three) and nothing else.
            int32_t points = 0;
            // i already stands on the first digit. "&1234" gives size 123 and leaves "4" as text;
            // i then goes back to the last digit taken, since the loop steps past it.
            size_t end = i;
            while (end < code.size() && end < i + 3 && isDigit(code[end])) points = points * 10 + (code[end++] - u'0');
            section->points = std::max(section->points, float(points));
            i = end - 1;
            continue;
        }
        if (next == u'"') {
            // &"face,style": up to the closing quote.
            const size_t close = code.find(u'"', i + 1);
            const std::u16string_view face =
                code.substr(i + 1, close == std::u16string_view::npos ? std::u16string_view::npos : close - i - 1);
            // Without a comma there is only a face name, and the section's style stays as it was.
            // Styles only switch on: a later "Regular" does not undo an earlier "Bold".
            const size_t comma = face.find(u',');
            if (comma != std::u16string_view::npos) {
                const std::u16string_view style = face.substr(comma + 1);
                section->bold = section->bold || containsWord(style, u"bold");
                section->italic = section->italic || containsWord(style, u"italic");
            }
            // An unclosed quote takes the rest of the code as the face, so nothing after it
            // reaches the text.
            i = close == std::u16string_view::npos ? code.size() : close;
            continue;
        }
        // Letters count in either case, so "&p" is the page number too.
        switch (upper(next)) {
            case u'&': section->text.push_back(u'&'); break;
            case u'L': section = &sections.left; break;
            case u'C': section = &sections.centre; break;
            case u'R': section = &sections.right; break;
            case u'P': section->text += decimal(fields.page); break;
            case u'N': section->text += decimal(fields.pages); break;
            case u'A': section->text += fields.sheet; break;
            case u'F': section->text += fields.file; break;
            case u'D': section->text += fields.date; break;
            case u'T': section->text += fields.time; break;
            case u'B': section->bold = true; break;
            case u'I': section->italic = true; break;
            // A colour: six hexadecimal digits, or a theme colour's "ttSnnn".
            case u'K': i = std::min(code.size() - 1, i + 6); break;
            // Only the code's letter is skipped; whatever follows it is read as usual.
            default: break;  // &Z (the folder), &G (a picture), &U, &E, &S, &X, &Y, &O, &H
        }
    }
    return sections;
}

}  // namespace tsr::PageHeaderFooter
