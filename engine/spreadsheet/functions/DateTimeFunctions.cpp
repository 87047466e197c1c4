/*
 * Evaluates the date and time functions: arguments are read into numbers and serials,
 * DateOperations does the calendar arithmetic, and the result goes back as a date or a number. The
 * argument readers report trouble through call.error and still return a value, so each branch
 * reads its arguments first and checks Failed before using them. Codes from DateOperations reach
 * the same error object through Fail. The arithmetic uses 1900-system serials, and number results
 * that name a day pass through From1900 last.
 */
#include "engine/spreadsheet/functions/DateTimeFunctions.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/CellBase.h"
#include "engine/spreadsheet/functions/ArgumentValues.h"
#include "engine/spreadsheet/functions/DateOperations.h"
#include "engine/spreadsheet/functions/TextOperations.h"

namespace tsr::DateTimeFunctions {

namespace AV = ArgumentValues;
namespace DO = DateOperations;
namespace RR = RirizoReruzu;

namespace {

// The value means something only once Failed(call) has been checked, since problems go to
// call.error and not into the result.
double NumberAt(const FunctionCall& call, size_t index) {
    return AV::Number(call.At(index), call.stack, call.row, call.column, call.error);
}

// Same contract as NumberAt, but the argument is read as a date.
double SerialAt(const FunctionCall& call, size_t index) {
    return AV::DateSerial(call.At(index), call.stack, call.row, call.column, call.error);
}


// Returns 0.0 so that number functions can record an error and leave in one statement;
// EvaluateDate ignores the value and returns null itself.
double Fail(const FunctionCall& call, int32_t code) {
    call.error->SetErrorType(code);
    return 0.0;
}

// The serial's time of day in whole seconds (0 .. 86399), rounded as dates made from serials are.
int64_t SecondsOfDay(double serial) {
    // Subtracting the floor leaves a fraction from 0 up to 1, for negative serials too. Serial
    // 1.75 gives 0.75 * 86400 = 64800, which is 18:00.
    const int64_t seconds = std::llround((serial - std::floor(serial)) * 86400.0);
    // The last half second of a day rounds up to 86400, which is no time of day: 0.999999 gives
    // 86399.91, then 86400, then 0. The day itself is not moved on.
    return seconds >= 86400 ? 0 : seconds;
}

// The 1900-system weekday, 1 Sunday .. 7 Saturday; serial 1 (1 January 1900) counts as a Sunday.
int32_t WeekdayOf(double serial) {
    // Serial 1 gives 7 % 7 + 1 = 1, Sunday. Serial 43831 (1 January 2020) gives 43837 % 7 + 1 = 4,
    // Wednesday.
    const int64_t days = static_cast<int64_t>(std::floor(serial));
    return static_cast<int32_t>((days + 6) % 7 + 1);
}

// DATEVALUE / TIMEVALUE read a text only.
double ParsedText(const FunctionCall& call, bool* ok) {
    *ok = false;
    const std::u16string text = AV::Text(call.At(0), call.stack, call.row, call.column, call.error);
    // ok is still false here and on the next failure, so the caller can tell a failed read from a
    // text whose serial is 0.
    if (Failed(call)) return 0.0;
    double serial = 0.0;
    if (!AV::SerialFromText(text, &serial, false)) return Fail(call, WorksheetError::ErrorValue);
    *ok = true;
    return serial;
}

// NETWORKDAYS: the days from start to end (either way, both counted) that are no Saturday,
// Sunday or holiday, negative when end comes first. WORKDAY: the day that many such days after
// (or before) start. The holidays are every value after the second, empty cells left out.
double WorkingDays(int32_t function, const FunctionCall& call) {
    // The second argument is a count of days for WORKDAY and a date for NETWORKDAYS. Dates lose
    // their time of day so that the walk below moves from whole day to whole day.
    const double start = std::floor(SerialAt(call, 0));
    const double second = function == kWORKDAY ? NumberAt(call, 1) : std::floor(SerialAt(call, 1));
    std::vector<double> holidays;
    for (size_t i = 2; i < call.Count(); ++i) {
        CellBase* holiday = call.At(i);
        // An empty cell in a holiday range must not be read as a date, so it is passed over before
        // SerialAt.
        if (!holiday || holiday->GetBaseType(call.stack, call.error) == CellBase::CellTypeEmpty) continue;
        holidays.push_back(std::floor(SerialAt(call, i)));
    }
    // One check covers both arguments and the whole holiday list.
    if (Failed(call)) return 0.0;
    // binary_search needs sorted input. Repeated holidays do no harm, as a day is only looked up,
    // and floored values make the exact comparison with a whole day work.
    std::sort(holidays.begin(), holidays.end());
    const auto working = [&](double day) {
        const int32_t weekday = WeekdayOf(day);
        return weekday != 1 && weekday != 7 && !std::binary_search(holidays.begin(), holidays.end(), day);
    };
    // A walk a day at a time, bounded by the calendar the serials can name.
    constexpr double kWorkingDaysLimit = 3000000.0;
    if (function == kNETWORKDAYS) {
        const double from = std::min(start, second), to = std::max(start, second);
        // Refused before the loop starts, so a huge span costs nothing.
        if (to - from > kWorkingDaysLimit) return Fail(call, WorksheetError::ErrorNum);
        double count = 0.0;
        // From Monday, serial 2, to Friday, serial 6, this counts 5; with the arguments exchanged
        // the answer is -5.
        for (double day = from; day <= to; day += 1.0) count += working(day) ? 1.0 : 0.0;
        return second < start ? -count : count;
    }
    // Part days are cut toward zero, so -1.9 counts as -1. With 0 days the walk does not run and
    // start is returned, working day or not.
    const double days = std::trunc(second);
    if (std::fabs(days) > kWorkingDaysLimit) return Fail(call, WorksheetError::ErrorNum);
    const double step = days < 0 ? -1.0 : 1.0;
    double day = start;
    for (double left = std::fabs(days); left > 0;) {
        // The step comes before the test, so start itself is not counted. One day after Friday,
        // serial 6, passes 7 and 8 and stops at Monday, 9.
        day += step;
        // A walk backward ends with #NUM! once it passes serial 1, the first day.
        if (day < 1.0) return Fail(call, WorksheetError::ErrorNum);
        if (working(day)) left -= 1.0;
    }
    // WORKDAY answers a day, so it is converted; the count from NETWORKDAYS above is not.
    return AV::From1900(call.At(0), day);
}

}  // namespace

Ref<Date> EvaluateDate(int32_t function, const FunctionCall& call) {
    // These functions read single values by position, so a range opened into cells is refused
    // before any argument is read.
    if (call.RangeWasOpened()) {
        call.error->SetInvalidValue();
        return nullptr;
    }
    switch (function) {
        case kDATE: {
            const double y = NumberAt(call, 0), m = NumberAt(call, 1), d = NumberAt(call, 2);
            if (Failed(call)) return nullptr;
            DO::YMD date;
            // A code other than 0 is an error, and date is then not used.
            if (const int32_t code = DO::DateFromFields(y, m, d, &date)) {
                Fail(call, code);
                return nullptr;
            }
            // Any valid calendar day: no field needs a carry any more.
            return RR::CreateDate(static_cast<int32_t>(date.year), static_cast<uint32_t>(date.month),
                                  static_cast<uint32_t>(date.day), 0, 0, 0, false);
        }
        case kTIME: {
            const double h = NumberAt(call, 0), m = NumberAt(call, 1), s = NumberAt(call, 2);
            if (Failed(call)) return nullptr;
            double serial = 0.0;
            if (const int32_t code = DO::TimeSerial(h, m, s, &serial)) {
                Fail(call, code);
                return nullptr;
            }
            return RR::NumberAsDate(serial, false);
        }
        case kNOW: return RR::CloneDate(RR::CurrentDateTime(), false);
        // Reads the same clock as NOW, but goes through DateFromDateTime instead of being cloned.
        case kTODAY: return RR::DateFromDateTime(RR::CurrentDateTime(), false);
        default: call.error->SetInvalidName(); return nullptr;
    }
}

double EvaluateNumber(int32_t function, const FunctionCall& call) {
    // The working-day functions take their holidays as a list, a range opened into its cells.
    if (function == kNETWORKDAYS || function == kWORKDAY) return WorkingDays(function, call);
    // Must stay below the working-day branch, which accepts opened ranges for its holidays.
    if (call.RangeWasOpened()) return Fail(call, WorksheetError::ErrorValue);
    CellBase* first = call.At(0);
    switch (function) {
        case kYEAR:
        case kMONTH:
        case kDAY: {
            const double serial = SerialAt(call, 0);
            if (Failed(call)) return 0.0;
            const DO::YMD date = DO::CivilFromSerial(serial);
            return static_cast<double>(function == kYEAR ? date.year : function == kMONTH ? date.month : date.day);
        }
        case kHOUR:
        case kMINUTE:
        case kSECOND: {
            const double serial = SerialAt(call, 0);
            if (Failed(call)) return 0.0;
            // The fields are split from one rounded count, so they agree with each other. 14:05:09
            // is 50709 seconds: 50709 / 3600 = 14, 845 % 60 = 5 and 50709 % 60 = 9.
            const int64_t seconds = SecondsOfDay(serial);
            return static_cast<double>(function == kHOUR     ? seconds / 3600
                                       : function == kMINUTE ? seconds / 60 % 60
                                                             : seconds % 60);
        }
        case kWEEKDAY:
        case kWEEKNUM: {
            const double serial = SerialAt(call, 0);
            // An omitted or null second argument means type 1, weeks starting on Sunday.
            const double type = call.Has(1) && call.At(1) ? NumberAt(call, 1) : 1.0;
            if (Failed(call)) return 0.0;
            double result = 0.0;
            const int64_t returnType = TextOperations::WholeNumber(type);
            // The weekday is taken from the serial and not from the calendar day, so both
            // functions follow the same 1900-system numbering.
            const int32_t code = function == kWEEKDAY
                                     ? DO::Weekday(WeekdayOf(serial), returnType, &result)
                                     : DO::WeekNum(DO::CivilFromSerial(serial), WeekdayOf(serial), returnType, &result);
            return code ? Fail(call, code) : result;
        }
        case kDATEVALUE:
        case kTIMEVALUE: {
            bool ok = false;
            const double serial = ParsedText(call, &ok);
            // ParsedText has already recorded the error.
            if (!ok) return 0.0;
            // A fraction of a day is the same in either date system, so only DATEVALUE converts
            // its result.
            if (function == kTIMEVALUE) return serial - std::floor(serial);
            return AV::From1900(first, std::floor(serial));
        }
        case kEOMONTH: {
            const double serial = SerialAt(call, 0);
            const double months = NumberAt(call, 1);
            if (Failed(call)) return 0.0;
            double result = 0.0;
            if (const int32_t code = DO::EndOfMonth(DO::CivilFromSerial(serial), months, &result)) {
                return Fail(call, code);
            }
            return AV::From1900(first, result);
        }
        case kEDATE: {
            const double serial = SerialAt(call, 0);
            const double months = NumberAt(call, 1);
            if (Failed(call)) return 0.0;
            double result = 0.0;
            // Unlike EOMONTH, this keeps the day of the month where the new month has it.
            if (const int32_t code = DO::MonthsLater(DO::CivilFromSerial(serial), months, &result)) {
                return Fail(call, code);
            }
            return AV::From1900(first, result);
        }
        case kDATEDIF: {
            const double start = SerialAt(call, 0);
            const double end = SerialAt(call, 1);
            // The text is held in a local because DateDif receives a pointer into it.
            const std::u16string unit = AV::Text(call.At(2), call.stack, call.row, call.column, call.error);
            if (Failed(call)) return 0.0;
            double result = 0.0;
            const int32_t code = DO::DateDif(start, end, unit.c_str(), &result);
            return code ? Fail(call, code) : result;
        }
        case kYEARFRAC: {
            const double start = SerialAt(call, 0);
            const double end = SerialAt(call, 1);
            const double basis = call.Has(2) ? NumberAt(call, 2) : 0.0;
            if (Failed(call)) return 0.0;
            double result = 0.0;
            const int32_t code = DO::YearFrac(start, end, TextOperations::WholeNumber(basis), &result);
            return code ? Fail(call, code) : result;
        }
        case kDAYS360: {
            double start = std::floor(SerialAt(call, 0));
            double end = std::floor(SerialAt(call, 1));
            const bool european = call.Has(2) && AV::Logical(call.At(2), call.stack, call.row, call.column, call.error);
            if (Failed(call)) return 0.0;
            // The European method counts the same way in both directions; the US method is
            // asymmetric, and follows the order given.
            double sign = 1.0;
            // With exchanged dates the European count is taken forward and negated, so both
            // directions give the same size. The US method gets the dates as they came, with sign
            // left at 1.
            if (european && end < start) {
                std::swap(start, end);
                sign = -1.0;
            }
            return sign * DO::Days360(DO::CivilFromSerial(start), DO::CivilFromSerial(end), european);
        }
        // Also reached by the ids of DATE, TIME, NOW and TODAY, which EvaluateDate handles.
        default: return Fail(call, WorksheetError::ErrorName);
    }
}

}  // namespace tsr::DateTimeFunctions
