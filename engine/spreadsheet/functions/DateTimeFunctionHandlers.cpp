/*
 * Connects the family's function ids to handler classes and passes each evaluation on to
 * DateTimeFunctions. The creator picks a handler from the table by registration; the handler then
 * sends its own id, m_eFunction, together with the call to EvaluateDate or EvaluateNumber,
 * depending on which of the two base classes it derives from. Nothing is stored between
 * evaluations here.
 */
#include "engine/spreadsheet/functions/DateTimeFunctionHandlers.h"

#include "engine/spreadsheet/functions/DateTimeFunctions.h"
#include "engine/spreadsheet/functions/FunctionFamilies.h"

namespace tsr {

namespace {

// Three classes stand under two ids each (YEARFRAC and DAYS360, EOMONTH and EDATE, NETWORKDAYS and
// WORKDAY). That works because the evaluators branch on the id and not on the class. A new id
// needs a row here and a branch in the evaluator its base class calls.
constexpr FamilyMember kDateTimeFamily[] = {
    {DateTimeFunctions::kDATE, NewFamilyHandler<DateFunctionHandler>},
    {DateTimeFunctions::kTIME, NewFamilyHandler<TimeFunctionHandler>},
    {DateTimeFunctions::kNOW, NewFamilyHandler<NowFunctionHandler>},
    {DateTimeFunctions::kTODAY, NewFamilyHandler<TodayFunctionHandler>},
    {DateTimeFunctions::kYEAR, NewFamilyHandler<YearFunctionHandler>},
    {DateTimeFunctions::kMONTH, NewFamilyHandler<MonthFunctionHandler>},
    {DateTimeFunctions::kDAY, NewFamilyHandler<DayFunctionHandler>},
    {DateTimeFunctions::kHOUR, NewFamilyHandler<HourFunctionHandler>},
    {DateTimeFunctions::kMINUTE, NewFamilyHandler<MinuteFunctionHandler>},
    {DateTimeFunctions::kSECOND, NewFamilyHandler<SecondFunctionHandler>},
    {DateTimeFunctions::kWEEKNUM, NewFamilyHandler<WeekNumFunctionHandler>},
    {DateTimeFunctions::kWEEKDAY, NewFamilyHandler<WeekdayFunctionHandler>},
    {DateTimeFunctions::kDATEVALUE, NewFamilyHandler<DateValueFunctionHandler>},
    {DateTimeFunctions::kTIMEVALUE, NewFamilyHandler<TimeValueFunctionHandler>},
    {DateTimeFunctions::kDATEDIF, NewFamilyHandler<DateDifFunctionHandler>},
    {DateTimeFunctions::kEOMONTH, NewFamilyHandler<EOMonthFunctionHandler>},
    {DateTimeFunctions::kYEARFRAC, NewFamilyHandler<YearFracFunctionHandler>},
    {DateTimeFunctions::kDAYS360, NewFamilyHandler<YearFracFunctionHandler>},
    {DateTimeFunctions::kEDATE, NewFamilyHandler<EOMonthFunctionHandler>},
    {DateTimeFunctions::kNETWORKDAYS, NewFamilyHandler<WorkingDaysFunctionHandler>},
    {DateTimeFunctions::kWORKDAY, NewFamilyHandler<WorkingDaysFunctionHandler>},
};

}  // namespace

// The iterator is not needed, as arguments are read from the call by position. A null result comes
// with the error set in call.error.
Ref<Date> DateResultFunctionHandler::ComputeDate(const FunctionCall& call, CollectedArgumentIterator*) {
    return DateTimeFunctions::EvaluateDate(m_eFunction, call);
}

// A failure also gives 0.0, so only call.error tells it from a true zero.
double DateNumberFunctionHandler::ComputeNumber(const FunctionCall& call, CollectedArgumentIterator*) {
    return DateTimeFunctions::EvaluateNumber(m_eFunction, call);
}

namespace FunctionFamilies {

Ref<FunctionHandler> newDateTimeFunctionHandler(const FunctionRegistration& registration) {
    return NewMemberHandler(kDateTimeFamily, registration);
}

}  // namespace FunctionFamilies

}  // namespace tsr
