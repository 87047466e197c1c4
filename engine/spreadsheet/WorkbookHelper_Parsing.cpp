// Typed text through the grammars: numbers, dates, times and date-time stamps; operator texts;
// references and ranges from the parts the formula grammar matched.
#include <algorithm>

#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/foundation/RirizoReruzu_TextEdit.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/cells/CellReference.h"
#include "engine/spreadsheet/grammar/BNFHelper.h"

namespace tsr::WorkbookHelper {

namespace RR = RirizoReruzu;

namespace {

// The same numbers that GetDateTimeDisplayType returns for a date, a time and both.
constexpr int32_t kDisplayTypeDate = 4;
constexpr int32_t kDisplayTypeTime = 5;
constexpr int32_t kDisplayTypeDateTime = 6;

// The characters at which DateTimeFromString may split a date from a time; the index readers below
// use the grammar's own whitespace test instead.
bool IsBlankOrTab(char16_t c) { return c == u' ' || c == u'\t'; }
bool IsWhitespace(char16_t c) { return BNFStream::IsWhitespace(c); }

// Column letters as a zero-based index. Whitespace between the letters is ignored (the grammar
// lets it stand there); the count saturates one past the sheet's last column, so no run of letters
// can overflow.
int64_t ColumnIndexOf(const String* letters) { return letters ? ColumnIndexOfLetters(letters->view()) : -1; }

int64_t RowIndexOf(const String* digits) { return digits ? RowIndexOfDigits(digits->view()) : -1; }

// Narrows an index to the int32 that the cell factories take. Large values are capped instead of
// wrapping round to a different, possibly valid index; -1 for "none" passes unchanged.
int32_t ToField(int64_t index) { return index > INT32_MAX ? INT32_MAX : static_cast<int32_t>(index); }

// The referred sheet: the named one, or the cell's own; found tells whether a name resolved.
Worksheet* TargetSheet(Worksheet* worksheet, const String* sheetName, bool* found) {
    *found = true;
    // Without a name the lookup counts as successful even when the worksheet is null. Callers
    // therefore test the returned sheet as well as the found flag.
    if (!sheetName || sheetName->length() == 0) return worksheet;
    // The name is looked up in the workbook of the cell's own sheet, so without a worksheet no
    // name can resolve.
    Workbook* workbook = worksheet ? worksheet->GetWorkbook() : nullptr;
    Worksheet* target = workbook ? workbook->FindWorksheetByName(sheetName) : nullptr;
    *found = target != nullptr;
    return target;
}

}  // namespace

bool NumberFromString(const String* text, double* number) { return BNFHelper::NumberFromText(text, number); }

Ref<Date> DateFromString(const String* text, bool withSingle, int32_t* dateFormatType) {
    // Gives the grammar a place to write the format type when the caller does not want it.
    int32_t unused = 0;
    return BNFHelper::DateFromText(text, withSingle, dateFormatType ? dateFormatType : &unused);
}

Ref<Date> TimeFromString(const String* text, bool withSingle, int32_t* timeFormatType) {
    // The caller's current type is handed in as the starting value, and the caller's variable is
    // written only once a time has been read.
    int32_t found = timeFormatType ? *timeFormatType : 0;
    Ref<Date> time = BNFHelper::TimeFromText(text, withSingle, &found);
    if (!time) return nullptr;
    // A plain time lies on 31 December 1899, so a later year means that the hours ran past
    // midnight. 25:30:00 falls in 1900 and gets type 9; 25:30:15 has seconds and gets type 10.
    if (timeFormatType) {
        *timeFormatType = found;
        // Hours past a day show as elapsed hours.
        if (RR::GetYear(time, true) > 1899) *timeFormatType = RR::GetSecond(time, true) == 0 ? 9 : 10;
    }
    return time;
}

Ref<Date> DateTimeFromString(const String* text, int32_t* displayType, int32_t* dateFormatType,
                             int32_t* timeFormatType) {
    // All three out pointers are required here, unlike in DateFromString and TimeFromString, where
    // the type pointer may be null.
    if (!text || !displayType || !dateFormatType || !timeFormatType) return nullptr;
    Ref<MutableString> trimmed = RR::TrimString(text);
    const std::u16string_view all = trimmed->view();
    // Work goes on in local copies, so that a text that turns out to be neither date nor time
    // leaves the caller's types as they were.
    int32_t dateType = *dateFormatType;
    int32_t timeType = *timeFormatType;
    Ref<Date> result;
    int32_t display = *displayType;

    const bool hasBlank = std::find_if(all.begin(), all.end(), IsBlankOrTab) != all.end();
    // One unbroken word is tried as a full date, then as a time, and last as a lone year or day.
    // The loose reading comes last so that it cannot take a text that a stricter one understands.
    // A lone hour is not accepted in this branch.
    if (!hasBlank) {
        if ((result = DateFromString(trimmed, false, &dateType))) {
            display = kDisplayTypeDate;
        } else if ((result = TimeFromString(trimmed, false, &timeType))) {
            display = kDisplayTypeTime;
        } else if ((result = DateFromString(trimmed, true, &dateType))) {
            display = kDisplayTypeDate;
        }
    } else if ((result = DateFromString(trimmed, false, &dateType))) {
        // A date written with blanks ("31 January 2020").
        display = kDisplayTypeDate;
    } else {
        // A date and a time: the date ends at one of the blanks ("31 Jan 2020 10:30" has two
        // candidates), the first from the left that leaves a time after it.
        for (size_t separator = 0; separator < all.size() && !result; ++separator) {
            // In "31 Jan 2020 10:30" the splits at index 2 and 6 leave "Jan 2020 10:30" and "2020
            // 10:30", which are not times. The split at index 11 leaves "10:30" and succeeds,
            // which ends the loop.
            if (!IsBlankOrTab(all[separator])) continue;
            Ref<String> dateText = String::create(all.substr(0, separator));
            // Trimmed because several blanks may separate the two parts, and the split at the
            // first of them leaves the others in front of the time.
            Ref<MutableString> timeText = RR::TrimString(String::create(all.substr(separator + 1)));
            // Each split starts from fresh copies, so the format types found in a failed attempt
            // do not leak into the next one.
            int32_t tryDate = dateType;
            int32_t tryTime = timeType;
            Ref<Date> date = DateFromString(dateText, true, &tryDate);
            // The time is parsed only when the left part is a date. Both parts may be lone values
            // here, as the other part gives them their context.
            Ref<Date> time = date ? TimeFromString(timeText, true, &tryTime) : nullptr;
            if (date && time) {
                result = RR::MergeDateAndTime(date, time, true);
                dateType = tryDate;
                timeType = tryTime;
                display = kDisplayTypeDateTime;
            }
        }
        // Reached when no split worked: the text may still be a single time that contains a blank
        // itself.
        if (!result && (result = TimeFromString(trimmed, false, &timeType))) display = kDisplayTypeTime;
    }
    if (!result) return nullptr;
    *displayType = display;
    *dateFormatType = dateType;
    *timeFormatType = timeType;
    return result;
}

// The second character matters only after "<" and ">". Pass a null character when there is none.
bool IsOperator(char16_t first, char16_t second, int32_t* code, bool* twoCharacters) {
    int32_t found = -1;
    bool two = false;
    switch (first) {
        case u'+': found = 2; break;
        case u'-': found = 3; break;
        case u'*': found = 4; break;
        case u'/': found = 5; break;
        case u'=': found = 7; break;
        case u'^': found = 14; break;
        case u'&': found = 18; break;
        case u'<':
            // The longer operators are tested first. Any other second character leaves a plain
            // "<", so "<5" gives 9 with the flag clear, while "<=" gives 12 with it set.
            if (second == u'>') found = 8, two = true;
            else if (second == u'=') found = 12, two = true;
            else found = 9;
            break;
        case u'>':
            if (second == u'=') found = 11, two = true;
            else found = 10;
            break;
        default: break;
    }
    // The flag is written before the failure return, so it is also cleared for a character that is
    // no operator; the code is left untouched in that case.
    if (twoCharacters) *twoCharacters = two;
    if (found < 0) return false;
    if (code) *code = found;
    return true;
}

bool IsUnaryOperator(char16_t c, int32_t* code) {
    // Signs have their own codes: a leading "-" is 16, whereas the subtraction that IsOperator
    // finds is 3.
    int32_t found = c == u'-' ? 16 : c == u'+' ? 17 : -1;
    if (found < 0) return false;
    if (code) *code = found;
    return true;
}

bool IsOperatorString(std::u16string_view text, int32_t* code) {
    if (text.empty()) return false;
    // Only the start of the text is examined, so "+5" counts as an operator text with code 2. The
    // caller does not learn whether one or two characters matched.
    return IsOperator(text[0], text.size() > 1 ? text[1] : u'\0', code, nullptr);
}

bool IsOperatorString(const String* text, int32_t* code) { return text && IsOperatorString(text->view(), code); }

bool IsUnaryOperatorString(std::u16string_view text, int32_t* code) {
    return !text.empty() && IsUnaryOperator(text[0], code);
}

bool IsUnaryOperatorString(const String* text, int32_t* code) {
    return text && IsUnaryOperatorString(text->view(), code);
}

// Whitespace between the letters is ignored (the grammar lets it stand there); the count
// saturates one past the sheet's last column, so no run of letters can overflow.
int64_t ColumnIndexOfLetters(std::u16string_view letters) {
    // A value still at 0 after the loop, for an empty or all-whitespace text, comes out as -1, the
    // mark for no index.
    int64_t value = 0;
    for (char16_t c : letters) {
        if (IsWhitespace(c)) continue;
        int32_t digit = 0;
        // Just the 26 Latin letters in either case count, which keeps each digit between 1 and 26;
        // any other character makes the whole text invalid.
        if (c >= u'a' && c <= u'z') digit = c - u'a' + 1;
        else if (c >= u'A' && c <= u'Z') digit = c - u'A' + 1;
        else return -1;
        // Base 26 with digits from 1 to 26 and no zero: "Z" is 26 and gives index 25, "AA" is 1 *
        // 26 + 1 = 27 and gives 26.
        value = value * 26 + digit;
        // Once past the limit the value returns to the same cap after each further letter. The
        // result is then kMaxColumns, one beyond the last valid index.
        if (value > CellRefBase::kMaxColumns) value = CellRefBase::kMaxColumns + 1;
    }
    return value - 1;
}

// Rows are written from 1, so "1" gives 0 and "10" gives 9. "0" gives -1, the same as no digits at
// all, and leading zeros change nothing.
int64_t RowIndexOfDigits(std::u16string_view digits) {
    int64_t value = 0;
    for (char16_t c : digits) {
        if (IsWhitespace(c)) continue;
        if (c < u'0' || c > u'9') return -1;
        value = value * 10 + (c - u'0');
        // Capped inside the loop, before the next multiplication, so that a digit run of any
        // length stays within the integer's range.
        if (value > CellRefBase::kMaxRows) value = CellRefBase::kMaxRows + 1;
    }
    return value - 1;
}

Ref<CellBase> CreateCellReference(Worksheet* worksheet, const String* sheetName, bool columnFixed, const String* column,
                                  bool rowFixed, const String* row) {
    // An absent or malformed part arrives as index -1 and is passed on, so the caller still gets a
    // reference object instead of null.
    return CreateCellReferenceAt(worksheet, sheetName, columnFixed, ColumnIndexOf(column), rowFixed, RowIndexOf(row));
}

Ref<CellBase> CreateCellReferenceAt(Worksheet* worksheet, const String* sheetName, bool columnFixed, int64_t column,
                                    bool rowFixed, int64_t row) {
    bool found = false;
    Worksheet* target = TargetSheet(worksheet, sheetName, &found);
    Ref<CellReference> reference =
        CellReference::cellReference(worksheet, target, ToField(column), ToField(row), columnFixed, rowFixed);
    // The reference is created first and then marked, so a formula naming an unknown sheet keeps a
    // cell value that is invalid. The second test covers a null worksheet without a sheet name,
    // where found is true.
    if (!found || !target) reference->SetValid(false);
    return reference;
}

Ref<CellBase> CreateCellRange(Worksheet* worksheet, const String* sheetName, bool columnFixed1, const String* column1,
                              bool rowFixed1, const String* row1, bool columnFixed2, const String* column2,
                              bool rowFixed2, const String* row2) {
    return CreateCellRangeAt(worksheet, sheetName, columnFixed1, ColumnIndexOf(column1), rowFixed1, RowIndexOf(row1),
                             columnFixed2, ColumnIndexOf(column2), rowFixed2, RowIndexOf(row2));
}

Ref<CellBase> CreateCellRangeAt(Worksheet* worksheet, const String* sheetName, bool columnFixed1, int64_t column1,
                                bool rowFixed1, int64_t row1, bool columnFixed2, int64_t column2, bool rowFixed2,
                                int64_t row2) {
    bool found = false;
    // One sheet name serves both corners, so a range lies on a single sheet and the name is
    // resolved once.
    Worksheet* target = TargetSheet(worksheet, sheetName, &found);
    // The factory takes the four indices first and the four fixed flags after them, unlike this
    // function's own parameter order. The corners are passed as written, without sorting them
    // here.
    Ref<CellRange> range = CellRange::cellRange(worksheet, target, ToField(column1), ToField(row1), ToField(column2),
                                                ToField(row2), columnFixed1, rowFixed1, columnFixed2, rowFixed2);
    if (!found || !target) range->SetValid(false);
    return range;
}

}  // namespace tsr::WorkbookHelper
