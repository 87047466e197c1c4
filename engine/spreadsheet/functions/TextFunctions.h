#pragma once
// The string functions (CHAR ... UPPER, and TEXT) computed from a whole call. Texts longer than a
// formula may hold, bad counts and positions give "#VALUE!"; an argument holding an error gives that
// error. A range opened into several arguments gives "#VALUE!", except for CONCATENATE, which joins
// the cells' texts in row order.
#include <cstdint>
#include <string>

#include "engine/spreadsheet/functions/FunctionCall.h"

namespace tsr {
class Cell;
}  // namespace tsr

namespace tsr::TextFunctions {

inline constexpr int32_t kFIXED = 42;
inline constexpr int32_t kTEXT = 58;
inline constexpr int32_t kDOLLAR = 62;
inline constexpr int32_t kEXACT = 72;
inline constexpr int32_t kLEFT = 100;
inline constexpr int32_t kRIGHT = 101;
inline constexpr int32_t kMID = 102;
inline constexpr int32_t kCONCATENATE = 105;
inline constexpr int32_t kLOWER = 106;
inline constexpr int32_t kUPPER = 107;
inline constexpr int32_t kCLEAN = 108;
inline constexpr int32_t kTRIM = 109;
inline constexpr int32_t kREPT = 110;
inline constexpr int32_t kCHAR = 111;
inline constexpr int32_t kPROPER = 112;
inline constexpr int32_t kLEN = 113;
inline constexpr int32_t kVALUE = 74;
inline constexpr int32_t kREPLACE = 114;
inline constexpr int32_t kSUBSTITUTE = 115;
inline constexpr int32_t kCODE = 116;
inline constexpr int32_t kROMAN = 1093;
inline constexpr int32_t kHYPERLINK = 1092;
inline constexpr int32_t kASC = 117;
inline constexpr int32_t kPHONETIC = 1080;
inline constexpr int32_t kBAHTTEXT = 1097;
inline constexpr int32_t kBASE = 2010;
inline constexpr int32_t kDECIMAL = 2011;

// The text result of a text-valued function; errors go to the call's holder.
std::u16string EvaluateText(int32_t function, const FunctionCall& call);
// LEN, VALUE, CODE and DECIMAL.
double EvaluateNumber(int32_t function, const FunctionCall& call);
// EXACT.
bool EvaluateLogical(int32_t function, const FunctionCall& call);

// The link a cell's formula is: the first argument of a HYPERLINK call that is the whole formula
// (=HYPERLINK("https://example.com","Example")), read as text at the cell's own place. False for
// any other cell, and for a link that is an error or empty.
bool LinkOfCell(Cell* cell, uint32_t row, uint32_t column, std::u16string* link);

}  // namespace tsr::TextFunctions
