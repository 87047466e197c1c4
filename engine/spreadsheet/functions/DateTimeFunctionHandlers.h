/*
 * Declares two base classes, one overriding ComputeDate and the other ComputeNumber, and a set of
 * final classes below them that only inherit constructors. The final classes add no behaviour: the
 * id a handler was registered with decides what is computed, so moving a class to the other base
 * changes the kind of result but not the function.
 */
#pragma once
// The handlers of the date and time functions; the work is DateTimeFunctions'.
#include "engine/spreadsheet/functions/FamilyFunctionHandler.h"

namespace tsr {

// DATE, TIME, NOW and TODAY: a date.
class DateResultFunctionHandler : public FamilyFunctionHandler {
public:
    using FamilyFunctionHandler::FamilyFunctionHandler;

protected:
    // Null when the evaluation fails; the error is then in the call.
    Ref<Date> ComputeDate(const FunctionCall& call, CollectedArgumentIterator* iterator) override;
};

// Months and days out of range are carried, so only the year can fail the call.
class DateFunctionHandler final : public DateResultFunctionHandler {
    using DateResultFunctionHandler::DateResultFunctionHandler;
};
class TimeFunctionHandler final : public DateResultFunctionHandler {
    using DateResultFunctionHandler::DateResultFunctionHandler;
};
class NowFunctionHandler final : public DateResultFunctionHandler {
    using DateResultFunctionHandler::DateResultFunctionHandler;
};
class TodayFunctionHandler final : public DateResultFunctionHandler {
    using DateResultFunctionHandler::DateResultFunctionHandler;
};

// The functions that answer a number.
class DateNumberFunctionHandler : public FamilyFunctionHandler {
public:
    using FamilyFunctionHandler::FamilyFunctionHandler;

protected:
    // Gives 0.0 on failure, with the error in the call.
    double ComputeNumber(const FunctionCall& call, CollectedArgumentIterator* iterator) override;
};

// YEAR, MONTH and DAY share one branch: the serial becomes a calendar day once and the id picks
// the field.
class YearFunctionHandler final : public DateNumberFunctionHandler {
    using DateNumberFunctionHandler::DateNumberFunctionHandler;
};
class MonthFunctionHandler final : public DateNumberFunctionHandler {
    using DateNumberFunctionHandler::DateNumberFunctionHandler;
};
class DayFunctionHandler final : public DateNumberFunctionHandler {
    using DateNumberFunctionHandler::DateNumberFunctionHandler;
};
// HOUR, MINUTE and SECOND also share a branch, which rounds to whole seconds before splitting
// them.
class HourFunctionHandler final : public DateNumberFunctionHandler {
    using DateNumberFunctionHandler::DateNumberFunctionHandler;
};
class MinuteFunctionHandler final : public DateNumberFunctionHandler {
    using DateNumberFunctionHandler::DateNumberFunctionHandler;
};
class SecondFunctionHandler final : public DateNumberFunctionHandler {
    using DateNumberFunctionHandler::DateNumberFunctionHandler;
};
// The numbering argument may be left out and then counts as 1, here and for WEEKNUM.
class WeekdayFunctionHandler final : public DateNumberFunctionHandler {
    using DateNumberFunctionHandler::DateNumberFunctionHandler;
};
class WeekNumFunctionHandler final : public DateNumberFunctionHandler {
    using DateNumberFunctionHandler::DateNumberFunctionHandler;
};
// Keeps the whole day of the parsed text and drops its time.
class DateValueFunctionHandler final : public DateNumberFunctionHandler {
    using DateNumberFunctionHandler::DateNumberFunctionHandler;
};
// The counterpart of DATEVALUE: keeps the fraction of the day and drops the date.
class TimeValueFunctionHandler final : public DateNumberFunctionHandler {
    using DateNumberFunctionHandler::DateNumberFunctionHandler;
};
// EOMONTH (1020) and EDATE (1018), told apart by the id.
class EOMonthFunctionHandler final : public DateNumberFunctionHandler {
    using DateNumberFunctionHandler::DateNumberFunctionHandler;
};
// NETWORKDAYS (1054) and WORKDAY (1073), told apart by the id.
class WorkingDaysFunctionHandler final : public DateNumberFunctionHandler {
    using DateNumberFunctionHandler::DateNumberFunctionHandler;
};
class DateDifFunctionHandler final : public DateNumberFunctionHandler {
    using DateNumberFunctionHandler::DateNumberFunctionHandler;
};
// YEARFRAC (1076) and DAYS360 (1086), told apart by the id.
class YearFracFunctionHandler final : public DateNumberFunctionHandler {
    using DateNumberFunctionHandler::DateNumberFunctionHandler;
};

}  // namespace tsr
