/*
 * Translates between the number formats of a binary workbook and the display settings of cells, in
 * both directions. On reading, a format index becomes either a few settings, stored only where
 * they differ from the sheet's defaults, or a format string the cell keeps. On writing, a style is
 * reduced to a built-in index where one matches and to a string otherwise, and the strings go out
 * as FORMAT records. One table of built-in formats serves both directions, so a change there
 * affects lookup, matching and output together. WriteCustomFormats leaves its result in the
 * style's m_wFormatIndex, so it has to run before anything that writes that index.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/formats/xls/XLSInfo.h"
#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/formats/xls/XLSRecord.h"
#include "engine/formats/xls/XLSRecordNumbers.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/RirizoReruzu_Currency.h"
#include "engine/spreadsheet/WorkbookStyles.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"

namespace tsr::XLSReaderWriter {

namespace {

// Distinct custom strings are numbered upwards from here in order of first use: the first gets
// 165, the second 166. It must stay above the highest built-in index, 49, or a custom string would
// take over a built-in's number.
constexpr uint16_t kFirstCustomFormat = 165;
// The format's own limit on decimal places; it keeps a built string within reason.
constexpr int32_t kMaxDecimals = 30;

// Pairs an index with its text; entries are found by the index field, not by their place in the
// table.
struct StandardFormat {
    uint16_t index;
    const char16_t* text;
};

constexpr StandardFormat kStandardFormats[] = {
    {0, u"General"},
    {1, u"0"},
    {2, u"0.00"},
    {3, u"#,##0"},
    {4, u"#,##0.00"},
    {5, u"\"$\"#,##0_);\\(\"$\"#,##0\\)"},
    {6, u"\"$\"#,##0_);[Red]\\(\"$\"#,##0\\)"},
    {7, u"\"$\"#,##0.00_);\\(\"$\"#,##0.00\\)"},
    {8, u"\"$\"#,##0.00_);[Red]\\(\"$\"#,##0.00\\)"},
    {9, u"0%"},
    {10, u"0.00%"},
    {11, u"0.00E+00"},
    {12, u"# ?/?"},
    {13, u"# ?\?/?\?"},
    {14, u"m/d/yy"},
    {15, u"d-mmmm-yy"},
    {16, u"d-mmm"},
    {17, u"mmm-yy"},
    {18, u"h:mm AM/PM"},
    {19, u"h:mm:ss AM/PM"},
    {20, u"h:mm"},
    {21, u"h:mm:ss"},
    {22, u"m/d/yy h:mm"},
    {37, u"#,##0_);\\(#,##0\\)"},
    {38, u"#,##0_);[Red]\\(#,##0\\)"},
    {39, u"#,##0.00_);\\(#,##0.00\\)"},
    {40, u"#,##0.00_);[Red]\\(#,##0.00\\)"},
    {41, u"_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)"},
    {42, u"_(\"$\"* #,##0_);_(\"$\"* \\(#,##0\\);_(\"$\"* \"-\"_);_(@_)"},
    {43, u"_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"??_);_(@_)"},
    {44, u"_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)"},
    {45, u"mm:ss"},
    {46, u"[h]:mm:ss"},
    {47, u"mm:ss.0"},
    {48, u"##0.00E+0"},
    {49, u"@"},
};

// The built-in strings as shared objects, made once.
const std::vector<Ref<String>>& StandardFormatStrings() {
    static const std::vector<Ref<String>> strings = [] {
        // The list is indexed directly by format index, so its size must be the highest index plus
        // one. The slots of 23 to 36 stay null.
        std::vector<Ref<String>> list(50);
        for (const StandardFormat& f : kStandardFormats) list[f.index] = String::literal(f.text);
        return list;
    }();
    return strings;
}

// The settings a built-in index stands for on reading a cell; -1 leaves a setting alone.
struct IndexSettings {
    // The rows below are positional, in the order of these fields. {38, 1, -1, -1, 0, 1, 1} reads
    // as index 38, display 1, no date or time type, 0 decimals, thousands separator on, red
    // negatives on.
    uint16_t index;
    int32_t display;
    int32_t dateType = -1;
    int32_t timeType = -1;
    int32_t decimals = -1;
    int32_t thousands = -1;
    int32_t red = -1;
};

// clang-format off
const IndexSettings kIndexSettings[] = {
    {1, 1, -1, -1, 0},           {2, 1, -1, -1, 2},           {3, 1, -1, -1, 0, 1},     {37, 1, -1, -1, 0, 1},
    {4, 1, -1, -1, 2, 1},        {39, 1, -1, -1, 2, 1},       {38, 1, -1, -1, 0, 1, 1}, {40, 1, -1, -1, 2, 1, 1},
    {9, 3, -1, -1, 0},           {10, 3, -1, -1, 2},          {11, 8, -1, -1, 2},       {48, 8, -1, -1, 1},
    {14, 4, 0},                  {15, 4, 13},                 {16, 4, 15},              {17, 4, 18},
    {18, 5, -1, 5},              {19, 5, -1, 6},              {20, 5, -1, 3},           {21, 5, -1, 4},
    {46, 5, -1, 10},             {22, 6, 0, 0},               {49, 7},
};
// clang-format on

// Built-in formats the settings cannot show exactly (fractions, minutes and seconds, scientific
// notation with its written digits, day-month forms with hyphens): the cell keeps the string.
bool IsWithoutSettings(uint16_t index) {
    // This is asked before the settings table, so an index found in both is handled by its string.
    switch (index) {
        case 11:
        case 12:
        case 13:
        case 15:
        case 16:
        case 45:
        case 47:
        case 48: return true;
        default: return false;
    }
}

// One character from U+0100 up makes the whole string two bytes per character. A pound sign
// (U+00A3) still fits in one byte, a euro sign (U+20AC) does not.
bool Is16Bit(std::u16string_view text) {
    return std::any_of(text.begin(), text.end(), [](char16_t c) { return c >= 0x0100; });
}

// Shared objects for a fixed table of texts, made once.
template <size_t N>
std::vector<Ref<String>> MakeStrings(const char16_t* const (&texts)[N]) {
    std::vector<Ref<String>> strings;
    for (const char16_t* text : texts) strings.push_back(String::literal(text));
    return strings;
}

// A leading colour such as "[Red]" or "[Color12]" changes nothing in the text.
std::u16string_view WithoutLeadingColour(std::u16string_view section) {
    // Colour names are not checked: any run of letters and digits in brackets is dropped.
    // "[$-F800]" stays because of its "$" and "-", while "[h]:mm" becomes ":mm", which
    // IsPlainNumberSection then refuses.
    if (section.empty() || section[0] != u'[') return section;
    const size_t close = section.find(u']');
    // A closing bracket at position 1 means "[]", which holds no name and is left in place.
    if (close == std::u16string_view::npos || close < 2) return section;
    for (size_t i = 1; i < close; ++i) {
        const char16_t c = section[i];
        const bool letterOrDigit = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
        if (!letterOrDigit) return section;
    }
    return section.substr(close + 1);
}

// "0", "0.00", "#,##0.000", "0%": what the number and percentage display types write themselves.
bool IsPlainNumberSection(std::u16string_view section) {
    // The index walks over an optional "#,##", exactly one "0", an optional point with zeros and
    // an optional "%", and the section is plain only if that reaches its end. "#,##0.00" goes 4,
    // 5, 6, 8 and matches its size of 8; "00" stops at 1 and fails.
    size_t i = 0;
    if (section.starts_with(u"#,##")) i = 4;
    if (i >= section.size() || section[i] != u'0') return false;
    ++i;
    if (i < section.size() && section[i] == u'.') {
        const size_t digits = ++i;
        while (i < section.size() && section[i] == u'0') ++i;
        // A point with no zero after it, as in "0.", is not something the display types produce.
        if (i == digits) return false;
    }
    if (i < section.size() && section[i] == u'%') ++i;
    return i == section.size();
}

// Only the first argument is folded, and only A to Z, so the second must already be in lower case.
bool EqualsNoCaseAscii(std::u16string_view text, std::u16string_view lowerWord) {
    if (text.size() != lowerWord.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i] >= u'A' && text[i] <= u'Z' ? static_cast<char16_t>(text[i] + 32) : text[i];
        if (c != lowerWord[i]) return false;
    }
    return true;
}

bool ContainsNoCaseAscii(std::u16string_view text, std::u16string_view lowerWord) {
    // Adding on the left side, rather than subtracting from the size, keeps the unsigned
    // arithmetic from wrapping when the word is longer than the text.
    for (size_t i = 0; i + lowerWord.size() <= text.size(); ++i) {
        if (EqualsNoCaseAscii(text.substr(i, lowerWord.size()), lowerWord)) return true;
    }
    return false;
}

}  // namespace

// True means the display types can show the string by themselves; false means the string is needed
// for the right result. "0.00;[Red]-0.00" passes: the colour and the minus are taken off and
// "0.00" equals the positive section. "0.00;(0.00)" fails for want of a minus.
bool DisplayTypesRenderFormat(std::u16string_view xlsFormat) {
    if (xlsFormat == u"@" || EqualsNoCaseAscii(xlsFormat, u"general")) return true;
    // The system's own date and time formats follow the machine's settings, which only the
    // display types know.
    if (ContainsNoCaseAscii(xlsFormat, u"[$-f800]") || ContainsNoCaseAscii(xlsFormat, u"[$-f400]")) return true;
    const size_t split = xlsFormat.find(u';');
    const std::u16string_view positive = WithoutLeadingColour(xlsFormat.substr(0, split));
    if (!IsPlainNumberSection(positive)) return false;
    if (split == std::u16string_view::npos) return true;
    // Everything after the first semicolon is taken, so a third section remains part of this text
    // and makes the final comparison fail: "0;-0;0" compares "0;0" with "0".
    std::u16string_view negative = WithoutLeadingColour(xlsFormat.substr(split + 1));
    if (negative.starts_with(u"\\-")) {
        negative.remove_prefix(2);
    } else if (negative.starts_with(u"-")) {
        negative.remove_prefix(1);
    } else {
        return false;
    }
    return negative == positive;
}

// The pointer is borrowed from the shared list and must not be released by the caller. It is null
// for 23 to 36 and for anything above 49.
String* GetStandardFormat(uint16_t formatIndex) {
    const std::vector<Ref<String>>& strings = StandardFormatStrings();
    return formatIndex < strings.size() ? strings[formatIndex].get() : nullptr;
}

// --- reading ---------------------------------------------------------------------------------------

Ref<String> GetCellNumberFormatSettings(XLSInfo* info, Worksheet* sheet, uint16_t formatIndex,
                                        NumberFormatSettings* settings) {
    // A returned string is for the cell to keep; with null, whatever is in settings is the entire
    // answer, and that may be nothing.
    if (!sheet || !settings) return nullptr;
    *settings = NumberFormatSettings{};
    // Gives null when there is no info or the workbook has no FORMAT record for the index.
    auto fileFormat = [&]() -> Ref<String> {
        const FormatRecord* record = info ? info->FindFormatRecordByIndex(formatIndex) : nullptr;
        return record ? record->m_psFormat : nullptr;
    };
    if (IsWithoutSettings(formatIndex)) {
        // The workbook's own record comes before the built-in text, which only fills in when the
        // record is absent.
        Ref<String> format = fileFormat();
        return format ? format : Ref<String>(GetStandardFormat(formatIndex));
    }
    // For an index in this table the workbook's FORMAT record is not consulted. Only differences
    // from the sheet are reported: index 4 on a sheet that defaults to 2 decimals leaves decimals
    // unset, so the cell goes on following the sheet.
    for (const IndexSettings& s : kIndexSettings) {
        if (s.index != formatIndex) continue;
        if (s.display != sheet->GetDefaultDisplayType()) settings->display = s.display;
        if (s.dateType >= 0 && s.dateType != sheet->GetDefaultDateFormatType()) settings->dateType = s.dateType;
        if (s.timeType >= 0 && s.timeType != sheet->GetDefaultTimeFormatType()) settings->timeType = s.timeType;
        if (s.decimals >= 0 && s.decimals != sheet->GetDefaultDecimalPlaces()) settings->decimals = s.decimals;
        if (s.thousands >= 0 && (s.thousands != 0) != sheet->GetDefaultThousandSeparator()) {
            settings->thousands = s.thousands;
        }
        if (s.red >= 0 && (s.red != 0) != sheet->GetDefaultRedNegatives()) settings->red = s.red;
        return nullptr;
    }
    // Index 0, 5 to 8, 41 to 44 and the custom ones arrive here. Unlike the branch above there is
    // no fallback to the built-in text, so without a record the cell gets neither settings nor
    // string.
    return fileFormat();
}

void SetupCellNumberFormatFromIndex(XLSInfo* info, Worksheet* sheet, uint32_t column, uint32_t row,
                                    uint16_t formatIndex) {
    if (!sheet) return;
    NumberFormatSettings s;
    Ref<String> format = GetCellNumberFormatSettings(info, sheet, formatIndex, &s);
    // A negative value means the setting was not reported, and the sheet's setter is not called,
    // leaving the default in force.
    if (s.display >= 0) sheet->DoSetCellDisplayType(column, row, s.display, true);
    if (s.dateType >= 0) sheet->DoSetCellDateFormatType(column, row, s.dateType, true);
    if (s.timeType >= 0) sheet->DoSetCellTimeFormatType(column, row, s.timeType, true);
    if (s.decimals >= 0) sheet->DoSetCellDecimalPlaces(column, row, s.decimals, true);
    if (s.thousands >= 0) sheet->DoSetCellThousandSeparator(column, row, s.thousands != 0, true);
    if (s.red >= 0) sheet->DoSetCellRedNegatives(column, row, s.red != 0, true);
    if (!format) return;
    // The cell is requested only when there is a string to keep, and the string is dropped if no
    // cell can be had.
    if (Ref<Cell> cell = sheet->GetOrCreateCell(column, row)) cell->SetXLSFormat(std::move(format));
}

void SetupCellCurrencyFromCountry(Worksheet* sheet, uint32_t column, uint32_t row, uint16_t country) {
    if (!sheet) return;
    // A country not listed below keeps this code with position -1. AdjustDisplayTypeFormat writes
    // 1002 as a dollar sign and puts it in front for every position but 1.
    uint32_t code = 1002;
    int32_t position = -1;
    switch (country) {
        case 1:
            code = 1002;
            position = 0;
            break;
        case 2:
            code = 26;
            position = 0;
            break;
        // These countries put the symbol after the number: country 49 gives code 1000 at position
        // 1, which is later written as "0.00[$€-2]" for two decimals.
        case 30:
        case 32:
        case 33:
        case 34:
        case 49:
        case 351:
        case 358:
            code = 1000;
            position = 1;
            break;
        // Same code as the group above, but with the symbol in front.
        case 31:
        case 39:
        case 43:
            code = 1000;
            position = 0;
            break;
        case 44:
            code = 1001;
            position = 0;
            break;
        case 61:
            code = 8;
            position = 0;
            break;
        case 64:
            code = 100;
            position = 0;
            break;
        case 81:
            code = 1003;
            position = 0;
            break;
        case 86:
            code = 30;
            position = 0;
            break;
        default: break;
    }
    sheet->DoSetCellCurrencyCode(column, row, code, true);
    sheet->DoSetCellCurrencySymbolPosition(column, row, position, true);
}

// --- the strings of the date and time format types ----------------------------------------------

String* GetDateFormat(int32_t type) {
    static constexpr const char16_t* kDates[] = {
        u"[$-F800]m/d/yy",
        u"mm/dd/yyyy",
        u"mm/dd/yy",
        u"m/d/yy",
        u"dd/mm/yyyy",
        u"dd/mm/yy",
        u"d/m/yy",
        u"[$-F800]m/d/yy",
        u"[$-F800]m/d/yy",
        u"yyyy-mm-dd",
        u"yyyy-dd-mm",
        u"dd mmm yyyy",
        u"d mmm yyyy",
        u"d mmm yy",
        u"dd mmm",
        u"d mmm",
        u"mmm yyyy",
        u"mmm yy",
        u"mmm-yy",
        u"dd-mmm",
        u"ddd",
        u"dd",
        u"m/d",
        u"[$-F800]m/d/yy",
        u"dd/mmm/yy",
        u"yyyy/mm/dd",
    };
    static const std::vector<Ref<String>> strings = MakeStrings(kDates);
    // Types 7, 8, 23 and every unknown one are the system's long date.
    return strings[type >= 0 && size_t(type) < strings.size() ? size_t(type) : 0].get();
}

// Works like GetDateFormat: position is type, and a negative or unknown type falls back to entry
// 0, the system's time.
String* GetTimeFormat(int32_t type) {
    static constexpr const char16_t* kTimes[] = {
        u"[$-F400]hh:mm", u"hh:mm tt", u"hh:mm:ss tt", u"hh:mm",  u"hh:mm:ss",  u"h:mm tt",
        u"h:mm:ss tt",    u"h:mm",     u"h:mm:ss",     u"[h]:mm", u"[h]:mm:ss",
    };
    static const std::vector<Ref<String>> strings = MakeStrings(kTimes);
    // The sign is tested before the cast, since a negative type would turn into a huge size_t.
    return strings[type >= 0 && size_t(type) < strings.size() ? size_t(type) : 0].get();
}

// --- choosing the format of a style --------------------------------------------------------------

void AdjustDisplayTypeFormat(WorkbookStyle* style, MutableString* positive, MutableString* negative) {
    // Both strings are changed in place and must already hold their digits. NumberFormatString
    // calls this after adding the minus and before the brackets, so a leading symbol lands outside
    // the minus but inside the brackets.
    if (!style || !style->m_pCellFormat || !positive || !negative) return;
    CellFormat* f = style->m_pCellFormat.get();
    switch (f->GetDisplayType()) {
        case CellFormat::DisplayTypeCurrency: {
            const uint32_t code = f->GetCurrencyCode();
            const int32_t position = f->GetCurrencySymbolPosition();
            std::u16string symbol;
            bool before = true;
            switch (code) {
                case 1002: symbol = u"\"$\""; break;
                case 1001: symbol = u"[$\u00A3-809]"; break;
                case 1000: symbol = u"[$\u20AC-2]"; break;
                case 1003: symbol = u"[$\u00A5-411]"; break;
                default: {
                    bool prefix = true;
                    // The prefix flag receives the currency's own preference for the symbol's
                    // side, which counts only when the cell's position is -1. The text is quoted
                    // below so that its letters are not read as format codes.
                    const String* text = RirizoReruzu::GetCurrencySymbol(code, &prefix);
                    if (text) symbol = u"\"" + text->u16() + u"\"";
                    before = position == 0 || (position == -1 && prefix);
                    break;
                }
            }
            // For these four codes position -1 means in front; only 1 puts the symbol behind.
            if (code >= 1000 && code <= 1003) before = position != 1;
            // A code with no known symbol leaves both strings as plain numbers.
            if (symbol.empty()) break;
            if (before) {
                positive->mutableU16().insert(0, symbol);
                negative->mutableU16().insert(0, symbol);
            } else {
                positive->mutableU16().append(symbol);
                negative->mutableU16().append(symbol);
            }
            break;
        }
        case CellFormat::DisplayTypePercentage:
            if (f->GetShowPercentageSymbol()) {
                positive->mutableU16().push_back(u'%');
                negative->mutableU16().push_back(u'%');
            }
            break;
        case CellFormat::DisplayTypeEngineering: positive->mutableU16().append(u"E+00"); break;
        default: break;
    }
}

namespace {

enum class Kind { Empty, Number, Date, Other };

// Only types 0, 2 and 5 are told apart. With Other, the number, percentage, date and time cases of
// BuiltInIndexFor give no index.
Kind KindOf(int32_t type) {
    switch (type) {
        case 0: return Kind::Empty;
        case 2: return Kind::Number;
        case 5: return Kind::Date;
        default: return Kind::Other;
    }
}

// Step three of the mapping: a built-in index (>= 0), a string, or nothing (-1 and no string).
int32_t BuiltInIndexFor(CellFormat* f, Kind kind, Ref<String>* text) {
    const int32_t display = f->GetDisplayType();
    const bool emptyOrNumber = kind == Kind::Empty || kind == Kind::Number;
    const bool emptyOrDate = kind == Kind::Empty || kind == Kind::Date;
    const bool brackets = f->GetBracketNegatives();
    const bool thousands = f->GetThousandSeparator();
    const int32_t decimals = f->GetDecimalPlaces();
    switch (display) {
        case CellFormat::DisplayTypeGeneral:
            // A date value under the general display type would appear as a bare serial number
            // with index 0, so it gets an explicit date and time string.
            if (kind == Kind::Date) {
                *text = String::literal(u"[$-F800]m/d/yy hh:mm:ss");
                return -1;
            }
            return 0;
        case CellFormat::DisplayTypeNumber:
            if (!emptyOrNumber || brackets) return -1;
            if (decimals != 0 && decimals != 2) return -1;
            if (!thousands) return decimals == 0 ? 1 : 2;
            if (decimals == 0) return f->GetRedNegatives() ? 38 : 3;
            return f->GetRedNegatives() ? 40 : 4;
        case CellFormat::DisplayTypeCurrency:
            if (kind != Kind::Empty || brackets || !thousands) return -1;
            if (decimals == 0) return 5;
            return decimals == 2 ? 7 : -1;
        case CellFormat::DisplayTypePercentage:
            if (!emptyOrNumber || brackets) return -1;
            if (decimals == 0) return 9;
            return decimals == 2 ? 10 : -1;
        case CellFormat::DisplayTypeDate:
            if (!emptyOrDate) return -1;
            // These pairs mirror the rows of kIndexSettings, so such a type and its index lead to
            // each other; type 3 joins type 0 on index 14, whose text is the same "m/d/yy".
            switch (f->GetDateFormatType()) {
                case 0:
                case 3: return 14;
                case 13: return 15;
                case 15: return 16;
                case 18: return 17;
                default: return -1;
            }
        case CellFormat::DisplayTypeTime: {
            if (!emptyOrDate) return -1;
            const int32_t time = f->GetTimeFormatType();
            switch (time) {
                case 3: return 20;
                case 4: return 21;
                case 5: return 18;
                case 6: return 19;
                case 10: return 46;
                case 0:
                case 1:
                case 2:
                case 7:
                case 8:
                // These types have no built-in index. Handing out the string here also skips the
                // NonStandardNumberFormat() test that the remaining date types still have to pass.
                case 9: *text = Ref<String>(GetTimeFormat(time)); return -1;
                default: return -1;
            }
        }
        case CellFormat::DisplayTypeDateTime: {
            if (!emptyOrDate) return -1;
            const int32_t date = f->GetDateFormatType();
            const int32_t time = f->GetTimeFormatType();
            // Both halves must be the system type or type 3, as index 22 is the only built-in that
            // joins a date and a time.
            return (date == 0 || date == 3) && (time == 0 || time == 3) ? 22 : -1;
        }
        case CellFormat::DisplayTypeEngineering:
            if (!emptyOrNumber || brackets) return -1;
            if (decimals == 1) return 48;
            return decimals == 2 ? 11 : -1;
        default: return display > CellFormat::DisplayTypeEngineering && kind == Kind::Empty ? 0 : -1;
    }
}

// Builds "positive;negative" from the inside out, so the order of steps matters. Code 1001 in
// front, 2 decimals, thousands separator, brackets and red negatives without a minus give
// "[$£-809]#,##0.00;[Red]([$£-809]#,##0.00)". The caller must have checked the style and its cell
// format for null.
Ref<String> NumberFormatString(WorkbookStyle* style) {
    CellFormat* f = style->m_pCellFormat.get();
    Ref<MutableString> positive = MutableString::create(u"0");
    Ref<MutableString> negative = MutableString::create(u"0");
    // A request for 40 places is cut to 30; zero or a negative count adds no decimal point at all.
    const int32_t decimals = std::min(f->GetDecimalPlaces(), kMaxDecimals);
    if (decimals > 0) {
        const std::u16string places = u"." + std::u16string(static_cast<size_t>(decimals), u'0');
        positive->mutableU16().append(places);
        negative->mutableU16().append(places);
    }
    if (f->GetThousandSeparator()) {
        positive->mutableU16().insert(0, u"#,##");
        negative->mutableU16().insert(0, u"#,##");
    }
    // The backslash makes the minus a literal character, one of the two spellings
    // DisplayTypesRenderFormat accepts.
    if (f->GetShowNegativeSymbol()) negative->mutableU16().insert(0, u"\\-");
    AdjustDisplayTypeFormat(style, positive, negative);
    // Done after the symbol and percent sign are in place, so that the brackets enclose them too.
    if (f->GetBracketNegatives()) {
        negative->mutableU16().insert(0, u"(");
        negative->mutableU16().push_back(u')');
    }
    // Last of the insertions at the front, because a colour has to open its section, ahead of
    // bracket and symbol.
    if (f->GetRedNegatives()) negative->mutableU16().insert(0, u"[Red]");
    positive->mutableU16().push_back(u';');
    positive->appendString(negative);
    return positive;
}

}  // namespace

// There are three outcomes: a string with formatIndex untouched, null with formatIndex set, or
// null with formatIndex untouched when the style has nothing to say. To tell the last two apart
// the caller must preset the index to a value no built-in has.
Ref<String> GetFormatFromWorkbookStyle(WorkbookStyle* style, uint16_t* formatIndex) {
    if (!style || !style->m_pCellFormat) return nullptr;
    CellFormat* f = style->m_pCellFormat.get();
    // A format string from the file that nobody has changed goes back as it came; one that is a
    // built-in string goes back as that built-in index.
    if (const String* kept = f->GetFileXLSFormat_()) {
        for (const StandardFormat& standard : kStandardFormats) {
            if (kept->view() == standard.text) {
                if (formatIndex) *formatIndex = standard.index;
                return nullptr;
            }
        }
        return String::create(kept->view());
    }
    // Text goes to index 49, "@", whatever the type of the value.
    if (f->GetDisplayType() == CellFormat::DisplayTypeText) {
        if (formatIndex) *formatIndex = 49;
        return nullptr;
    }
    const Kind kind = KindOf(style->m_eType);
    Ref<String> text;
    const int32_t index = BuiltInIndexFor(f, kind, &text);
    if (text) return String::create(text->view());
    if (index >= 0) {
        if (formatIndex) *formatIndex = static_cast<uint16_t>(index);
        return nullptr;
    }
    // Having no matching index is not enough to earn a string: the cell format must also report a
    // non-standard number format, otherwise the style yields nothing.
    if (!f->NonStandardNumberFormat()) return nullptr;
    switch (f->GetDisplayType()) {
        case CellFormat::DisplayTypeDate: return String::create(GetDateFormat(f->GetDateFormatType())->view());
        case CellFormat::DisplayTypeTime: return String::create(GetTimeFormat(f->GetTimeFormatType())->view());
        case CellFormat::DisplayTypeDateTime: {
            // Date type 9 with time type 4 gives "yyyy-mm-dd hh:mm:ss".
            Ref<MutableString> both = MutableString::create(GetDateFormat(f->GetDateFormatType())->view());
            both->mutableU16().push_back(u' ');
            both->appendString(GetTimeFormat(f->GetTimeFormatType()));
            return both;
        }
        case CellFormat::DisplayTypeNumber:
        case CellFormat::DisplayTypeCurrency:
        case CellFormat::DisplayTypePercentage:
        case CellFormat::DisplayTypeEngineering: return NumberFormatString(style);
        case CellFormat::DisplayTypeGeneral:
            return kind == Kind::Empty || kind == Kind::Number ? NumberFormatString(style) : nullptr;
        default: return nullptr;
    }
}

// --- FORMAT records ------------------------------------------------------------------------------

bool WriteFormat(BaseBinaryOutputStream* stream, uint16_t formatIndex, const String* format) {
    // The body is the index, the character count, an option byte telling the character width, then
    // the characters. A null format is written as an empty string.
    if (!stream) return false;
    std::u16string_view text = format ? format->view() : std::u16string_view();
    // The count field has 16 bits, so longer text is cut to 65535 characters to keep count and
    // content in step.
    if (text.size() > 0xFFFF) text = text.substr(0, 0xFFFF);
    const bool wide = Is16Bit(text);
    const size_t width = wide ? 2 : 1;

    std::vector<uint8_t> body;
    LittleEndianAppender out(body);
    out.AppendWord(formatIndex);
    // This is the length of the whole text, not of the part in this record; a reader needs it to
    // know how much to collect from the CONTINUE records.
    out.AppendWord(static_cast<uint16_t>(text.size()));
    out.AppendByte(wide ? 1 : 0);
    // What fits in the record; the rest goes on in CONTINUE records, each with its own option byte.
    size_t fits = std::min(text.size(), (kMaxXLSRecordData - body.size()) / width);
    // The five header bytes are already in the body and were taken off the room. The division
    // rounds down, so a two-byte character is never split between records.
    out.AppendCharacters(text.substr(0, fits), wide);
    if (!XLSDocument::WriteRecord(stream, kXLSRecordFormat, body.data(), static_cast<uint16_t>(body.size()))) {
        return false;
    }
    size_t done = fits;
    while (done < text.size()) {
        // The appender goes on filling the same vector, so it is emptied here to start a new
        // record body.
        body.clear();
        out.AppendByte(wide ? 1 : 0);
        // Only the option byte precedes the characters in a continuation, hence one byte less than
        // the record limit.
        fits = std::min(text.size() - done, (kMaxXLSRecordData - 1) / width);
        out.AppendCharacters(text.substr(done, fits), wide);
        if (!XLSDocument::WriteRecord(stream, kXLSRecordContinue, body.data(), static_cast<uint16_t>(body.size()))) {
            return false;
        }
        done += fits;
    }
    return true;
}

bool WriteStandardFormats(BaseBinaryOutputStream* stream, XLSInfo*) {
    // Records go out in table order, and the first failed write ends the loop, leaving the earlier
    // records in the stream.
    for (const StandardFormat& f : kStandardFormats) {
        if (!WriteFormat(stream, f.index, GetStandardFormat(f.index))) return false;
    }
    return true;
}

bool WriteCustomFormats(BaseBinaryOutputStream* stream, XLSInfo* info) {
    if (!info) return true;
    // Position n in this list belongs to index 165 + n, so a string may be added only once its
    // record is written under that number.
    std::vector<Ref<String>> written;
    for (WorkbookStyle* style : GetWrittenStyles(info)) {
        // Serves as the "not set" mark for GetFormatFromWorkbookStyle; the built-in indexes end at
        // 49 and cannot be mistaken for it.
        uint16_t index = 0xFFFF;
        Ref<String> text = GetFormatFromWorkbookStyle(style, &index);
        if (text) {
            // Strings are compared by content, so styles with equal text share one FORMAT record
            // even when their string objects differ.
            auto found = std::find_if(written.begin(), written.end(),
                                      [&](const Ref<String>& s) { return s->view() == text->view(); });
            if (found != written.end()) {
                style->m_wFormatIndex = static_cast<uint16_t>(kFirstCustomFormat + (found - written.begin()));
                continue;
            }
            // Format indexes are 16-bit; a workbook with more distinct formats than that keeps
            // the general format for the surplus rather than writing a wrapped index.
            if (kFirstCustomFormat + written.size() > 0xFFFE) {
                // The highest index handed out is 65534, which leaves room for 65370 distinct
                // strings. Styles that repeat an earlier string still find it above and keep their
                // format.
                style->m_wFormatIndex = 0;
                continue;
            }
            const auto next = static_cast<uint16_t>(kFirstCustomFormat + written.size());
            // The text is written before it is moved into the list, since it is empty afterwards.
            if (!WriteFormat(stream, next, text)) return false;
            style->m_wFormatIndex = next;
            written.push_back(std::move(text));
        } else if (index != 0xFFFF) {
            // Built-in formats need no record here. A style that yields neither string nor index
            // keeps the m_wFormatIndex it had.
            style->m_wFormatIndex = index;
        }
    }
    return true;
}

}  // namespace tsr::XLSReaderWriter
