#include "engine/spreadsheet/functions/DateTimeFunctionHandlers.h"

#include "engine/spreadsheet/cells/CellBase.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "engine/spreadsheet/functions/DateTimeFunctions.h"
#include "engine/spreadsheet/functions/FunctionFamilies.h"

namespace tsr {

namespace {

constexpr int32_t kDate = CellBase::CellTypeDateTime;
constexpr int32_t kNumber = CellBase::CellTypeNumber;
constexpr int32_t kGroup = FunctionHandler::GroupDateTime;
// The time format type of NOW: hours and minutes.
constexpr int32_t kTimeFormatHHMM = 3;

struct Entry {
    FunctionRegistration registration;
    Ref<FunctionHandler> (*create)(const FunctionRegistration&);
};

template <class Handler>
Ref<FunctionHandler> Create(const FunctionRegistration& registration) {
    return make<Handler>(registration);
}

const Entry kEntries[] = {
    {{kGroup, 200, u"DATE", kDate, CellFormat::DisplayTypeDate, 3, 3, false,
      u"The DATE() function returns the current date."},
     Create<DateFunctionHandler>},
    {{kGroup, 201, u"TIME", kDate, CellFormat::DisplayTypeTime, 3, 3, false,
      u"The TIME() function converts hours, minutes and seconds to a serial number, formatted as a time."},
     Create<TimeFunctionHandler>},
    {{kGroup, 202, u"NOW", kDate, CellFormat::DisplayTypeDateTime, 0, 0, false,
      u"The NOW() function returns the current date and time formatted as a date and time."},
     Create<NowFunctionHandler>},
    {{kGroup, 203, u"TODAY", kDate, CellFormat::DisplayTypeDate, 0, 0, false,
      u"The TODAY() function returns the current date formatted as a date."},
     Create<TodayFunctionHandler>},
    {{kGroup, 204, u"YEAR", kNumber, 0, 1, 1, false, u"The YEAR() function returns the year of the date argument."},
     Create<YearFunctionHandler>},
    {{kGroup, 205, u"MONTH", kNumber, 0, 1, 1, false, u"The MONTH() function returns the month of the date argument."},
     Create<MonthFunctionHandler>},
    {{kGroup, 206, u"DAY", kNumber, 0, 1, 1, false, u"The DAY() function returns the day of the date argument."},
     Create<DayFunctionHandler>},
    {{kGroup, 207, u"HOUR", kNumber, 0, 1, 1, false, u"The HOUR() function returns the hour of the date argument."},
     Create<HourFunctionHandler>},
    {{kGroup, 208, u"MINUTE", kNumber, 0, 1, 1, false,
      u"The MINUTE() function returns the minute of the date argument."},
     Create<MinuteFunctionHandler>},
    {{kGroup, 209, u"SECOND", kNumber, 0, 1, 1, false,
      u"The SECOND() function returns the second of the date argument."},
     Create<SecondFunctionHandler>},
    {{kGroup, 210, u"WEEKNUM", kNumber, 0, 1, 2, false,
      u"The WEEKNUM() function returns the week number of the year of a date."},
     Create<WeekNumFunctionHandler>},
    {{kGroup, 211, u"WEEKDAY", kNumber, 0, 1, 2, false,
      u"The WEEKDAY() function returns a number from 1 to 7 identifying the day of the week of a date."},
     Create<WeekdayFunctionHandler>},
    {{kGroup, 224, u"DATEVALUE", kNumber, 0, 1, 1, false,
      u"The DATEVALUE() function converts a date string to a date serial number."},
     Create<DateValueFunctionHandler>},
    {{kGroup, 225, u"TIMEVALUE", kNumber, 0, 1, 1, false,
      u"The TIMEVALUE() function converts a time string to a time serial number."},
     Create<TimeValueFunctionHandler>},
    {{kGroup, 226, u"DATEDIF", kNumber, 0, 3, 3, false,
      u"The DATEDIF() function calculates the time period or difference between two dates."},
     Create<DateDifFunctionHandler>},
    {{kGroup, 1020, u"EOMONTH", kNumber, 0, 2, 2, false,
      u"The EOMONTH() function returns the serial number for the last day of the month that is a specified number "
      u"of months before or after start_date. Use EOMONTH to calculate maturity dates or due dates that fall on the "
      u"last day of the month."},
     Create<EOMonthFunctionHandler>},
    {{kGroup, 1076, u"YEARFRAC", kNumber, 0, 2, 3, false,
      u"The YEARFRAC() function calculates the fraction of a year represented by the number of whole days from "
      u"start_date to end_date. Use the YEARFRAC function to identify the proportion of a whole year's benefits or "
      u"obligations to assign to a specific term."},
     Create<YearFracFunctionHandler>},
    {{kGroup, 1086, u"DAYS360", kNumber, 0, 2, 3, false,
      u"The DAYS360() function calculates the number of days from one date to another date based on a 360-day "
      u"year (twelve 30-day months), which is used in some accounting calculations. Use this function to help "
      u"compute payments if your accounting system is based on twelve 30-day months."},
     Create<YearFracFunctionHandler>},
};

}  // namespace

Ref<Date> DateResultFunctionHandler::ComputeDate(const FunctionCall& call, CollectedArgumentIterator*) {
    return DateTimeFunctions::EvaluateDate(m_eFunction, call);
}

double DateNumberFunctionHandler::ComputeNumber(const FunctionCall& call, CollectedArgumentIterator*) {
    return DateTimeFunctions::EvaluateNumber(m_eFunction, call);
}

namespace FunctionFamilies {

Ref<FunctionHandler> newDateTimeFunctionHandler(int32_t function) {
    for (const Entry& entry : kEntries) {
        if (entry.registration.function != function) continue;
        Ref<FunctionHandler> handler = entry.create(entry.registration);
        if (function == DateTimeFunctions::kNOW) handler->m_eTimeFormatType = kTimeFormatHHMM;
        return handler;
    }
    return nullptr;
}

}  // namespace FunctionFamilies

}  // namespace tsr
