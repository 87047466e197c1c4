#pragma once
// The process-wide grammars (number, date, time and the cell-input grammar with its formulas),
// built on first use, and the conversions of text that use them. Main thread only: the grammars
// are shared without locks.
#include <cstdint>

#include "engine/spreadsheet/grammar/BNFNode.h"
#include "platform/foundation/Date.h"

namespace tsr {

class CellBase;
class CellFormat;
class ObjectRef;
class Worksheet;

namespace BNFHelper {

// Texts longer than this are never parsed: they stay text.
inline constexpr uint32_t kMaxParsedLength = 8192;
// Formulas whose brackets nest deeper than this stay text.
inline constexpr uint32_t kMaxNesting = 100;

BNFNode* get_pBNFNumber();
void set_pBNFNumber(Ref<BNFNode> grammar);
BNFNode* get_pBNFDate();
void set_pBNFDate(Ref<BNFNode> grammar);
BNFNode* get_pBNFDateWithSingle();
void set_pBNFDateWithSingle(Ref<BNFNode> grammar);
BNFNode* get_pBNFTime();
void set_pBNFTime(Ref<BNFNode> grammar);
BNFNode* get_pBNFTimeWithSingle();
void set_pBNFTimeWithSingle(Ref<BNFNode> grammar);
BNFNode* get_pRoot();
void set_pRoot(Ref<BNFNode> grammar);

BNFNode* GetBNFNumber();
BNFNode* GetBNFDate(bool withSingle);
BNFNode* GetBNFTime(bool withSingle);

// A date, or null; the slot is read as the format type the text is expected in and updated with
// the one it was found in.
Ref<Date> DateFromText(const String* text, bool withSingle, int32_t* dateFormatType);
// A time of day on 31 December 1899 (later days when the hours pass 23), or null.
Ref<Date> TimeFromText(const String* text, bool withSingle, int32_t* timeFormatType);
// Whether the text begins with a number; the number read goes to the out value when given.
bool NumberFromText(const String* text, double* number);

// The value of a typed text: an empty cell, a constant, a formula, or a text cell holding the text
// as given when it fits no rule.
Ref<CellBase> CellFromText(Worksheet* worksheet, const String* text, CellFormat* format);
// The number a text stands for where a value is wanted (="3"+4, SQRT("4")): true only when the
// whole text, blanks around it aside, is a number, percentage, currency amount, date or time as
// typing it into a cell would read it, or a number as files write one ("1.5", "1e3") whatever the
// locale. Dates and times give their serial on the worksheet's date system. Logicals, errors and
// formulas are no numbers here, nor is the empty text. The kind found (CellTypeNumber or
// CellTypeDateTime, a time of day included) goes to the out type when given.
bool NumberFromValueText(Worksheet* worksheet, const String* text, double* number, int32_t* type = nullptr);
BNFNode* SetupBNF();
// The sheet name of a WORKSHEET_NAME match: trimmed when unquoted; quoted names without their
// apostrophes and with "''" made "'".
Ref<String> GetWorksheetName(BNFResult* result, const String* text);
// The letters of a COL match or the digits of a ROW match; fixed tells whether "$" came first.
Ref<String> GetRefRowOrCol(BNFResult* result, const String* text, bool* fixed);
// The same as a view into the text, which the caller keeps alive.
std::u16string_view GetRefRowOrColText(BNFResult* result, const String* text, bool* fixed);
void GetRefRowAndCol(BNFResult* result, const String* text, bool* columnFixed, ObjectRef* column, bool* rowFixed,
                     ObjectRef* row);

// Releases the cell-input grammar / every cached grammar; the next request builds them afresh
// (with the locale's separators of that moment).
void CleanupBNF();
void Reset();

}  // namespace BNFHelper

}  // namespace tsr
