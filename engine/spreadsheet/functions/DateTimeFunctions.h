#pragma once
// The date and time functions computed from a whole call. Date arguments are read as date values:
// numbers and date cells as serials of their workbook, texts parsed as dates.
#include <cstdint>

#include "engine/spreadsheet/functions/FunctionCall.h"
#include "platform/foundation/Date.h"

namespace tsr::DateTimeFunctions {

inline constexpr int32_t kDATE = 200;
inline constexpr int32_t kTIME = 201;
inline constexpr int32_t kNOW = 202;
inline constexpr int32_t kTODAY = 203;
inline constexpr int32_t kYEAR = 204;
inline constexpr int32_t kMONTH = 205;
inline constexpr int32_t kDAY = 206;
inline constexpr int32_t kHOUR = 207;
inline constexpr int32_t kMINUTE = 208;
inline constexpr int32_t kSECOND = 209;
inline constexpr int32_t kWEEKNUM = 210;
inline constexpr int32_t kWEEKDAY = 211;
inline constexpr int32_t kDATEVALUE = 224;
inline constexpr int32_t kTIMEVALUE = 225;
inline constexpr int32_t kDATEDIF = 226;
inline constexpr int32_t kEOMONTH = 1020;
inline constexpr int32_t kYEARFRAC = 1076;
inline constexpr int32_t kDAYS360 = 1086;
inline constexpr int32_t kEDATE = 1018;
inline constexpr int32_t kNETWORKDAYS = 1054;
inline constexpr int32_t kWORKDAY = 1073;

// DATE, TIME, NOW and TODAY: the date whose serial the formula shows (null on error).
Ref<Date> EvaluateDate(int32_t function, const FunctionCall& call);
// Every other function of the family; serial results are in the workbook's own date system.
double EvaluateNumber(int32_t function, const FunctionCall& call);

}  // namespace tsr::DateTimeFunctions
