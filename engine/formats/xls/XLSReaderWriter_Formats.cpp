#include <string_view>

#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/spreadsheet/cells/CellFormat.h"

namespace tsr::XLSReaderWriter {

namespace {

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

// Format codes are ASCII, so an ASCII case fold is the case-insensitive search they need.
bool Contains(std::u16string_view text, std::u16string_view sought) {
    if (sought.size() > text.size()) return false;
    for (size_t i = 0; i + sought.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < sought.size() && Lower(text[i + k]) == Lower(sought[k])) ++k;
        if (k == sought.size()) return true;
    }
    return false;
}

bool ContainsAny(std::u16string_view text, std::initializer_list<std::u16string_view> sought) {
    for (std::u16string_view s : sought) {
        if (Contains(text, s)) return true;
    }
    return false;
}

int32_t DateFormatTypeOf(std::u16string_view p, int32_t current) {
    struct Rule {
        std::initializer_list<std::u16string_view> patterns;
        int32_t type;
    };
    static const Rule rules[] = {
        {{u"[$-F800]"}, 0},
        {{u"dd/mm/yyyy", u"dd.mm.yyyy", u"dd-mm-yyyy"}, 4},
        {{u"dd/mm/yy", u"dd.mm.yy", u"dd-mm-yy", u"dd/mmm/yy", u"dd.mmm.yy", u"dd-mmm-yy"}, 5},
        {{u"d/m/yy", u"d.m.yy", u"d-m-yy"}, 6},
        {{u"mm/dd/yyyy", u"mm.dd.yyyy", u"mm-dd-yyyy"}, 1},
        {{u"mm/dd/yy", u"mm.dd.yy", u"mm-dd-yy"}, 2},
        {{u"m/d/yy", u"m.d.yy", u"m-d-yy"}, 3},
        {{u"yyyy-dd-mm"}, 10},
        {{u"yyyy/mm/dd"}, 25},
        {{u"yyyy-mm-dd"}, 9},
        {{u"m/d", u"m.d", u"m-d"}, 22},
        {{u"dd mmm yyyy"}, 11},
        {{u"d mmm yyyy"}, 12},
        {{u"dd-mmm"}, 19},
        {{u"d mmm yy"}, 13},
        {{u"dd mmm"}, 14},
        {{u"d mmm", u"d-mmm"}, 15},
        {{u"mmm yyyy"}, 16},
        {{u"mmm yy"}, 17},
        {{u"mmm-yy"}, 18},
        {{u"ddd"}, 20},
        {{u"dd"}, 21},
    };
    for (const Rule& rule : rules) {
        if (ContainsAny(p, rule.patterns)) return rule.type;
    }
    return current;
}

int32_t TimeFormatTypeOf(std::u16string_view p, int32_t current) {
    if (Contains(p, u"[$-F400]")) return 0;
    const bool s = Contains(p, u"m:s");
    const bool a = Contains(p, u"tt") || Contains(p, u"AM/PM");
    const bool hh = Contains(p, u"hh:m");
    const bool h = Contains(p, u"h:m");
    const bool elapsed = Contains(p, u"[h]:m");
    if (hh && s && a) return 2;
    if (h && s && a) return 6;
    if (hh && a) return 1;
    if (h && a) return 5;
    if (hh && s) return 4;
    if (h && s) return 8;
    if (hh) return 3;
    if (h) return 7;
    if (elapsed && s) return 10;
    if (elapsed) return 9;
    return current;
}

// The first two sections of a format string. Sections end at a ";" outside quotation marks (a
// quoted text may hold one; backslashes do not escape quotation marks). The count found, 1 or 2.
size_t SplitSections(std::u16string_view text, std::u16string_view (&sections)[2]) {
    size_t count = 0;
    size_t start = 0;
    bool quoted = false;
    for (size_t i = 0; i < text.size() && count < 2; ++i) {
        if (text[i] == u'"') {
            quoted = !quoted;
        } else if (text[i] == u';' && !quoted) {
            sections[count++] = text.substr(start, i - start);
            start = i + 1;
        }
    }
    if (count < 2) sections[count++] = text.substr(start);
    return count;
}

}  // namespace

int32_t GetFormatDisplayType(const String* part, int32_t* dateFormatType, int32_t* timeFormatType,
                             uint32_t* currencyCode, bool* symbolBefore) {
    if (symbolBefore) *symbolBefore = true;
    const std::u16string_view p = part ? part->view() : std::u16string_view();
    if (p == u"0") return CellFormat::DisplayTypeNumber;
    if (p == u"m/d/yy") {
        if (dateFormatType) *dateFormatType = 3;
        return CellFormat::DisplayTypeDate;
    }
    if (p == u"0.00%") return CellFormat::DisplayTypePercentage;

    const bool isDate = ContainsAny(p, {u"yy", u"mmm", u"ddd", u"dd", u"m/d", u"d/m"});
    if (isDate && dateFormatType) *dateFormatType = DateFormatTypeOf(p, *dateFormatType);
    const bool hasTime = ContainsAny(p, {u"h:m", u"[h]:m", u"m:s"});
    if (hasTime) {
        if (timeFormatType) *timeFormatType = TimeFormatTypeOf(p, *timeFormatType);
        return isDate ? CellFormat::DisplayTypeDateTime : CellFormat::DisplayTypeTime;
    }
    if (isDate) return CellFormat::DisplayTypeDate;

    struct Currency {
        char16_t symbol;
        uint32_t code;
    };
    static const Currency currencies[] = {{u'\u00A3', 1001}, {u'\u20AC', 1000}, {u'\u00A5', 1003}, {u'$', 1002}};
    for (const Currency& c : currencies) {
        const size_t at = p.find(c.symbol);
        if (at == std::u16string_view::npos) continue;
        if (currencyCode) *currencyCode = c.code;
        const size_t zero = p.find(u'0');
        if (symbolBefore) *symbolBefore = zero != std::u16string_view::npos && at < zero;
        return CellFormat::DisplayTypeCurrency;
    }
    if (p.find(u'%') != std::u16string_view::npos) return CellFormat::DisplayTypePercentage;
    if (Contains(p, u"E+")) return CellFormat::DisplayTypeEngineering;
    if (Contains(p, u"General")) return CellFormat::DisplayTypeGeneral;
    return CellFormat::DisplayTypeNumber;
}

Ref<MutableString> UnmodifyFormatPart(const String* part) {
    Ref<MutableString> result = MutableString::create();
    if (!part) return result;
    const std::u16string_view p = part->view();
    std::u16string& out = result->mutableU16();
    for (size_t i = 0; i < p.size(); ++i) {
        const char16_t c = p[i];
        if (c == u'\\') {
            if (i + 1 < p.size()) out.push_back(p[++i]);
        } else if (c == u'_' || c == u'*') {
            ++i;
        } else {
            out.push_back(c);
        }
    }
    return result;
}

int32_t GetFormatDecimalPlaces(const String* part) {
    const std::u16string_view p = part ? part->view() : std::u16string_view();
    const size_t point = p.find(u"0.");
    if (point == std::u16string_view::npos) return p.find(u'0') == std::u16string_view::npos ? 2 : 0;
    int32_t count = 0;
    for (size_t i = point + 2; i < p.size() && p[i] == u'0'; ++i) ++count;
    return count;
}

bool GetFormatBracketNegatives(const String* part) {
    const std::u16string_view n = part ? part->view() : std::u16string_view();
    if (n.size() < 2) return false;
    return (n.starts_with(u"(") && n.ends_with(u")")) || (n.starts_with(u"\\(") && n.ends_with(u"\\)"));
}

void SetupCellFormatFromXLSFormat(CellFormat* format, const String* xlsFormat) {
    if (!format || !xlsFormat) return;
    const std::u16string_view text = xlsFormat->view();
    if (text == u"@") {
        const int32_t display = CellFormat::DisplayTypeText;
        format->SetFormatValue(&display, CellFormat::AttrDisplayType);
        return;
    }
    std::u16string_view sections[2];
    const size_t count = SplitSections(text, sections);
    Ref<String> rawPositive = String::create(sections[0]);
    Ref<String> rawNegative = count > 1 ? String::create(sections[1]) : nullptr;
    Ref<MutableString> positive = UnmodifyFormatPart(rawPositive);
    Ref<MutableString> negative = UnmodifyFormatPart(rawNegative);

    int32_t dateType = 0;
    int32_t timeType = 0;
    uint32_t currency = 1002;
    bool before = true;
    const int32_t display = GetFormatDisplayType(positive, &dateType, &timeType, &currency, &before);
    const int32_t decimals = GetFormatDecimalPlaces(positive);
    const bool thousands = Contains(positive->view(), u"#,##");
    const bool showMinus = negative->empty() || negative->view().find(u'-') != std::u16string_view::npos;
    const bool brackets = GetFormatBracketNegatives(negative);
    const bool red = Contains(negative->view(), u"[red]");
    const int32_t position = before ? 0 : 1;
    const bool showPercent = true;

    format->SetFormatValue(&dateType, CellFormat::AttrDateFormatType);
    format->SetFormatValue(&timeType, CellFormat::AttrTimeFormatType);
    format->SetFormatValue(&decimals, CellFormat::AttrDecimalPlaces);
    format->SetFormatValue(&thousands, CellFormat::AttrThousandSeparator);
    format->SetFormatValue(&showMinus, CellFormat::AttrShowNegativeSymbol);
    format->SetFormatValue(&brackets, CellFormat::AttrBracketNegatives);
    format->SetFormatValue(&red, CellFormat::AttrRedNegatives);
    format->SetFormatValue(&currency, CellFormat::AttrCurrencyCode);
    format->SetFormatValue(&position, CellFormat::AttrCurrencySymbolPosition);
    format->SetFormatValue(&showPercent, CellFormat::AttrShowPercentageSymbol);
    format->SetFormatValue(&display, CellFormat::AttrDisplayType);
}

}  // namespace tsr::XLSReaderWriter
