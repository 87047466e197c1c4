#pragma once
// COUNTIF and SUMIF computed from a whole call, and the forming of their criterion.
#include <cstdint>

#include "engine/spreadsheet/cells/CellCriteria.h"
#include "engine/spreadsheet/functions/FunctionCall.h"

namespace tsr {
class CellBase;
}

namespace tsr::CriteriaFunctions {

inline constexpr int32_t kSUMIF = 40;
inline constexpr int32_t kCOUNTIF = 41;
inline constexpr int32_t kAVERAGEIF = 45;
inline constexpr int32_t kSUMIFS = 700;
inline constexpr int32_t kCOUNTIFS = 701;
inline constexpr int32_t kAVERAGEIFS = 702;
// DCOUNT 2000, DSUM 2001, DAVERAGE 2002, DMIN 2003, DMAX 2004, DSTDEV 2005, DVAR 2006, DVARP 2007,
// DCOUNTA 2008, DSTDEVP 2009.
inline constexpr int32_t kFirstDatabaseFunction = 2000;
inline constexpr int32_t kLastDatabaseFunction = 2009;

// The comparison type of the operator that begins the text (">=", "<=", "<>", ">", "<", "="), with
// the rest of the text as the operand; -1 (and the whole text) without one.
int32_t GetOperatorType(const String* text, Ref<String>* operand);
// A criterion from a text such as ">=10", "<>apple", "app*", "TRUE", "#N/A", "2020-01-31" or "".
Ref<CellCriteria> CriteriaFromText(const String* text);
// The criterion a criteria argument (as written) stands for: a text is parsed as above, any
// other value means equality with it (an empty cell counts as 0). Null for a range or no argument.
Ref<CellCriteria> CriteriaFromArgument(CellBase* argument, MutableArray* stack);

// COUNTIF over the iterated cells (every argument but the last, which is the criteria argument).
double CountIf(const FunctionCall& call, CellCriteria* criteria);
// SUMIF over the written arguments: the range, the criteria, and an optional sum range that
// grows from its top-left cell to the size of the range.
double SumIf(const FunctionCall& call, CellCriteria* criteria);
// SUMIFS(sum, range, criteria, ...), COUNTIFS(range, criteria, ...), AVERAGEIFS(average, range,
// criteria, ...) and AVERAGEIF(range, criteria, average) over the written arguments: the positions
// where every range's cell meets its criterion, each criteria range the shape of the first (else
// "#VALUE!"); AVERAGEIF's range to average grows from its top-left cell to the range's size. An
// average of no number is "#DIV/0!".
double MultipleCriteria(int32_t function, const FunctionCall& call);
// The database functions over the written arguments (database, field, criteria): the records
// (the database's rows under its header) that meet a row of the criteria range (each of its cells
// under the header it names; an empty cell meets every value, and any row meets), their field's
// values folded by the function. The field is a header's text (any case) or a column from 1;
// DCOUNT and DCOUNTA without one count the records. "#VALUE!" for a field the database has not.
double Database(int32_t function, const FunctionCall& call);

}  // namespace tsr::CriteriaFunctions
