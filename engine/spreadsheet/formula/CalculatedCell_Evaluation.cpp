// Typed evaluation of formula nodes: base type, display text, number, date and logical value of
// every node kind, with the type rules of the operators. Errors travel only through the shared
// error holder; every step tests it after each operand and returns its empty result early.
#include <algorithm>
#include <cmath>

#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/foundation/RirizoReruzu_DateText.h"
#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/formula/CalculatedCell.h"
#include "engine/spreadsheet/formula/FormulaEvaluation.h"
#include "engine/spreadsheet/functions/ArgumentValues.h"
#include "engine/spreadsheet/functions/FunctionArguments.h"
#include "engine/spreadsheet/functions/LookupFunctions.h"
#include "engine/spreadsheet/functions/MathKernels.h"

namespace tsr {

namespace RR = RirizoReruzu;

namespace {

// A null operand is an empty value.
int32_t TypeOf(CellBase* value, MutableArray* stack, WorksheetError* error) {
    return value ? value->GetBaseType(stack, error) : CellTypeEmpty;
}

// The type of an operand of arithmetic or a sign where no formula position is known (a node's
// own type, kept for the cell): a range stands for one of its cells, which arithmetic reads as a
// number, so 1+2*B1:B3 is a number like 2*B1:B3 rather than a type nothing can tell.
// The range operator node an operand is (A1:OFFSET(A1,2,0)), or null: like a written range, it
// stands for one of its cells.
CalculatedCell* RangeOperatorOf(CellBase* value) {
    auto* cell = cast<Cell>(value);
    if (!cell || cell->GetCellType() != CellTypeFormula || !cell->HasFormulaNode()) return nullptr;
    // The cell keeps its node, so the pointer outlives the reference taken here.
    const Ref<CalculatedCell> node = cell->GetFormulaNode();
    return node && node->GetType() == CalculatedCell::NodeRangeOperator ? node.get() : nullptr;
}

int32_t ArithmeticOperandType(CellBase* value, MutableArray* stack, WorksheetError* error) {
    if (cast<CellRange>(value) || RangeOperatorOf(value)) return CellTypeNumber;
    return TypeOf(value, stack, error);
}

// The type of an operand asked for from the formula at (row, column): a range there is its cell in
// that row or column (its values intersect the same way).
int32_t TypeAt(CellBase* value, MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) {
    // Asked of every operand: the remembered cast, as a plain one walks the class tree each time.
    if (auto* range = cast<CellRange>(value)) return range->BaseTypeAt(stack, row, column, error);
    if (CalculatedCell* node = RangeOperatorOf(value)) {
        Ref<CalculatedCell> leaf = node->GetRangeOperatorLeaf(stack, row, column, error);
        if (!leaf) return BaseTypeUnset;
        CellBase* place = leaf->GetLHS();
        if (auto* range = cast<CellRange>(place)) return range->BaseTypeAt(stack, row, column, error);
        return leaf->GetBaseType(stack, error);
    }
    return TypeOf(value, stack, error);
}

// An operand that holds an error value (a constant, NA(), a cell showing one) makes the result
// that error: its number alone would be the error's code.
bool RaiseOperandErrorValue(CellBase* value, MutableArray* stack, uint32_t row, uint32_t column,
                            WorksheetError* error) {
    if (!value) return false;
    const int32_t type = TypeAt(value, stack, row, column, error);
    if (error->HasError()) return true;
    if (type != CellTypeError) return false;
    return FunctionArguments::RaiseErrorOf(value, stack, row, column, error);
}

double NumberOf(CellBase* value, MutableArray* stack, uint32_t row, uint32_t column, bool textIsInvalid,
                WorksheetError* error) {
    if (!value || RaiseOperandErrorValue(value, stack, row, column, error)) return 0.0;
    return value->GetNumberValue(stack, row, column, textIsInvalid, error);
}

Ref<Date> DateOf(CellBase* value, MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) {
    return value ? value->GetDateValue(stack, row, column, error) : nullptr;
}

Ref<String> TextOf(CellBase* value, CellFormat* format, bool forceFormat, MutableArray* stack, uint32_t row,
                   uint32_t column, WorksheetError* error) {
    return value ? value->newValue(format, forceFormat, stack, row, column, error) : nullptr;
}

// Evaluates an operand for its error alone, so that the first operand that fails decides the
// result whatever the operator does with the values afterwards (=NA()=NA() is #N/A).
bool OperandFails(CellBase* value, MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) {
    if (!value) return false;
    if (RaiseOperandErrorValue(value, stack, row, column, error)) return true;
    switch (TypeAt(value, stack, row, column, error)) {
        case CellTypeNumber:
        case CellTypeDateTime:
        case CellTypeLogical: value->GetNumberValue(stack, row, column, false, error); break;
        case CellTypeText: TextOf(value, nullptr, false, stack, row, column, error); break;
        default: break;
    }
    return error->HasError();
}

// A date a sum makes, shown as a date cell of the formula's format shows it: a general format
// shows the date, a number format its serial with the format's places (a stored 0.00 shows
// 43861.44); without a format, as a date cell without one.
Ref<String> MomentText(CellFormat* format, const Date* date, bool date1904) {
    if (format && format->GetDisplayType() == CellFormat::DisplayTypeGeneral)
        return format->GetDateTimeValue(date, 0, 0, 0, true, date1904);
    return WorkbookHelper::GetDateTimeValue(format, RR::DateAsNumber(date, date1904), true, date1904);
}

bool IsNumberOrEmpty(int32_t type) { return type == CellTypeEmpty || type == CellTypeNumber; }

// The type an operand has in arithmetic: a logical counts as the number 1 or 0 (TRUE+1 is 2), a
// text as the number it spells (="3"+4 is 7, "abc" is #VALUE! when read), and an error value as a
// number whose reading reports the error.
int32_t ArithmeticType(int32_t type) {
    return (type == CellTypeLogical || type == CellTypeText || type == CellTypeError) ? CellTypeNumber : type;
}

// Applies a comparison operator to a three-way result.
bool Compare(int32_t kind, int32_t c) {
    switch (kind) {
        case CalculatedCell::NodeEqual: return c == 0;
        case CalculatedCell::NodeNotEqual: return c != 0;
        case CalculatedCell::NodeLess: return c < 0;
        case CalculatedCell::NodeGreater: return c > 0;
        case CalculatedCell::NodeGreaterEqual: return c >= 0;
        default: return c <= 0;
    }
}

// Numbers that show the same at 15 significant digits are equal (0.1+0.2=0.3 is TRUE); the
// orderings agree with that. Not-a-number is unequal to everything and orders nowhere.
bool CompareNumbers(int32_t kind, double l, double r) {
    // Fifteen digits move a normal number by at most 5e-15 of itself: two that lie further apart
    // than 1e-13 of the larger cannot show the same, and are not written out to find that.
    const double larger = std::max(std::fabs(l), std::fabs(r));
    const bool farApart = larger >= 1e-290 && std::fabs(l - r) > 1e-13 * larger;
    if (!farApart && !std::isnan(l) && !std::isnan(r) && l != r &&
        FunctionKernels::ApproxValue(l) == FunctionKernels::ApproxValue(r))
        r = l;
    switch (kind) {
        case CalculatedCell::NodeEqual: return l == r;
        case CalculatedCell::NodeNotEqual: return !(l == r);
        case CalculatedCell::NodeLess: return l < r;
        case CalculatedCell::NodeGreater: return l > r;
        case CalculatedCell::NodeGreaterEqual: return l >= r;
        default: return l <= r;
    }
}

}  // namespace

// --- range operator ----------------------------------------------------------------------------------

Ref<CalculatedCell> CalculatedCell::GetRangeOperatorLeaf(MutableArray* stack, uint32_t row, uint32_t column,
                                                         WorksheetError* error) {
    Worksheet* sheet = GetParentWorksheet();
    Ref<CellBase> span = LookupFunctions::SpanOf(m_pLHS, m_pRHS, stack, row, column, sheet, error);
    if (!span) return nullptr;
    // Read as the leaf a written reference or range is: one cell, or the cell of the range in the
    // formula's own row or column.
    Ref<CalculatedCell> leaf = calculatedCell(sheet);
    if (span->GetType() == CellBase::ValueKindRange) leaf->SetRange(std::move(span));
    else leaf->SetReference(std::move(span));
    return leaf;
}

// --- base type ---------------------------------------------------------------------------------------

int32_t CalculatedCell::GetBaseType(MutableArray* stack, WorksheetError* error) {
    switch (m_eType) {
        case NodeReference: {
            // A formula that refers to an empty cell is 0, as every spreadsheet shows it.
            const int32_t type = TypeOf(m_pLHS, stack, error);
            return type == CellTypeEmpty ? CellTypeNumber : type;
        }
        case NodeConstant:
        case NodeRange:
        case NodeArray: return TypeOf(m_pLHS, stack, error);
        case NodeFunction: {
            CellContext context(nullptr, 0, 0);
            return GetFunctionBaseType(stack, &context, error);
        }
        case NodeRangeOperator: {
            Ref<CalculatedCell> leaf = GetRangeOperatorLeaf(stack, 0, 0, error);
            return leaf ? leaf->GetBaseType(stack, error) : BaseTypeUnset;
        }
        case NodeEqual:
        case NodeNotEqual:
        case NodeLess:
        case NodeGreater:
        case NodeGreaterEqual:
        case NodeLessEqual: return CellTypeLogical;
        case NodeConcatenate: return CellTypeText;
        case NodeUnaryPlus: return ArithmeticOperandType(m_pRHS, stack, error);
        case NodeNegate: {
            // Minus reads the number its operand stands for: --"3" is the number 3, -TRUE is -1.
            const int32_t type = ArithmeticOperandType(m_pRHS, stack, error);
            const bool readsNumber =
                type == CellTypeDateTime || type == CellTypeText || type == CellTypeLogical || type == CellTypeEmpty;
            return readsNumber ? CellTypeNumber : type;
        }
        case NodePercent: {
            const int32_t type = ArithmeticOperandType(m_pRHS, stack, error);
            return type == BaseTypeUnset ? BaseTypeUnset : CellTypeNumber;
        }
        case NodeAdd:
        case NodeSubtract:
        case NodeMultiply:
        case NodeDivide:
        case NodePower: {
            const int32_t l = ArithmeticType(ArithmeticOperandType(m_pLHS, stack, error));
            if (error->HasError() || l == BaseTypeUnset) return BaseTypeUnset;
            const int32_t r = ArithmeticType(ArithmeticOperandType(m_pRHS, stack, error));
            if (error->HasError() || r == BaseTypeUnset) return BaseTypeUnset;
            const bool additive = m_eType == NodeAdd || m_eType == NodeSubtract;
            // Only a sum keeps a date a date: a difference of two is days, and a product, a
            // quotient or a power of a date is the arithmetic of its serial number.
            if (l == r) return (l == CellTypeDateTime && m_eType != NodeAdd) ? CellTypeNumber : l;
            if (r == CellTypeEmpty) return l;
            if (l == CellTypeEmpty) return r;
            if ((l == CellTypeNumber && r == CellTypeDateTime) || (l == CellTypeDateTime && r == CellTypeNumber))
                return additive ? CellTypeDateTime : CellTypeNumber;
            if (l == CellTypeNumber || r == CellTypeNumber) return CellTypeNumber;
            return BaseTypeUnset;
        }
        default: return BaseTypeUnset;
    }
}

// --- display text ------------------------------------------------------------------------------------

Ref<String> CalculatedCell::GetValue(CellFormat* format, MutableArray* stack, uint32_t row, uint32_t column,
                                     WorksheetError* error) {
    switch (m_eType) {
        case NodeReference:
        case NodeRange: {
            const int32_t type = TypeAt(m_pLHS, stack, row, column, error);
            if (error->HasError()) return nullptr;
            if (type == CellTypeEmpty) return GetNumberValueAsText(format, stack, row, column, false, error, 0, 0, 0);
            return TextOf(m_pLHS, format, true, stack, row, column, error);
        }
        case NodeConstant:
        case NodeArray: return TextOf(m_pLHS, format, true, stack, row, column, error);
        case NodeFunction: return GetFunctionTextValue(format, stack, row, column, error);
        case NodeRangeOperator: {
            Ref<CalculatedCell> leaf = GetRangeOperatorLeaf(stack, row, column, error);
            return leaf ? leaf->GetValue(format, stack, row, column, error) : nullptr;
        }
        case NodeAdd: return GetAddValue(format, stack, row, column, error);
        case NodeSubtract: return GetSubtractValue(format, stack, row, column, error);
        // A date operand is its serial number, as in every spreadsheet: =B2*1 is 45351.
        case NodeMultiply:
        case NodeDivide:
        case NodePower: return GetNumberValueAsText(format, stack, row, column, false, error, 0, 0, 0);
        case NodeEqual:
        case NodeNotEqual:
        case NodeLess:
        case NodeGreater:
        case NodeGreaterEqual:
        case NodeLessEqual: return GetLogicalValueAsText(format, stack, row, column, error);
        case NodePercent: return GetNumberValueAsText(format, stack, row, column, false, error, 0, 0, 0);
        case NodeNegate:
        case NodeUnaryPlus: {
            const int32_t type = TypeAt(m_pRHS, stack, row, column, error);
            if (error->HasError() || RaiseOperandErrorValue(m_pRHS, stack, row, column, error)) return nullptr;
            // Unary plus leaves a text or a date as it is; minus reads the number either stands for.
            if ((type == CellTypeText || type == CellTypeDateTime) && m_eType == NodeUnaryPlus)
                return TextOf(m_pRHS, format, true, stack, row, column, error);
            return GetNumberValueAsText(format, stack, row, column, false, error, 0, 0, 0);
        }
        case NodeConcatenate: {
            // A number joins by its value in general form, never by the cell's display: "x"&F1 with
            // F1 the date 31 Jan 2020 is "x43861", as every spreadsheet joins it.
            const std::u16string left = ArgumentValues::Text(m_pLHS, stack, row, column, error);
            if (error->HasError()) return nullptr;
            const std::u16string right = ArgumentValues::Text(m_pRHS, stack, row, column, error);
            if (error->HasError()) return nullptr;
            return String::create(left + right);
        }
        default: RaiseError();
    }
}

// --- number ------------------------------------------------------------------------------------------

double CalculatedCell::GetNumberValue(MutableArray* stack, uint32_t row, uint32_t column, bool textIsInvalid,
                                      WorksheetError* error) {
    switch (m_eType) {
        case NodeReference:
        case NodeRange:
        case NodeConstant:
        case NodeArray: return NumberOf(m_pLHS, stack, row, column, textIsInvalid, error);
        case NodeFunction: return GetFunctionNumberValue(stack, row, column, textIsInvalid, error);
        case NodeRangeOperator: {
            Ref<CalculatedCell> leaf = GetRangeOperatorLeaf(stack, row, column, error);
            return leaf ? leaf->GetNumberValue(stack, row, column, textIsInvalid, error) : 0.0;
        }
        // A comparison counts as 1 or 0 in arithmetic: (1<2)*5 is 5.
        case NodeEqual:
        case NodeNotEqual:
        case NodeLess:
        case NodeGreater:
        case NodeGreaterEqual:
        case NodeLessEqual: {
            const bool result = GetComparisonLogicalValue(stack, row, column, error);
            return error->HasError() ? 0.0 : (result ? 1.0 : 0.0);
        }
        case NodePercent: {
            const double value = NumberOf(m_pRHS, stack, row, column, textIsInvalid, error);
            return error->HasError() ? 0.0 : value / 100.0;
        }
        case NodeNegate:
        case NodeUnaryPlus: {
            if (!m_pRHS) return 0.0;
            const double value = NumberOf(m_pRHS, stack, row, column, textIsInvalid, error);
            if (error->HasError()) return 0.0;
            return m_eType == NodeNegate ? -value : value;
        }
        case NodeAdd:
        case NodeSubtract:
        case NodeMultiply:
        case NodeDivide:
        case NodePower: {
            const int32_t l = TypeAt(m_pLHS, stack, row, column, error);
            if (error->HasError()) return 0.0;
            const int32_t r = TypeAt(m_pRHS, stack, row, column, error);
            if (error->HasError()) return 0.0;
            // Two dates apart count calendar days in the 1900 system, which has the serial of a
            // day that never was; the 1904 system has none, and there a serial below 1 is a day
            // of January 1904, not the time of day the date conversion makes of it.
            Worksheet* sheet = GetParentWorksheet();
            const bool date1904 = sheet && sheet->Use1904DateSystem();
            if (l == CellTypeDateTime && r == CellTypeDateTime && m_eType == NodeSubtract && !date1904) {
                Ref<Date> left = DateOf(m_pLHS, stack, row, column, error);
                if (error->HasError() || !left) return 0.0;
                Ref<Date> right = DateOf(m_pRHS, stack, row, column, error);
                if (error->HasError()) return 0.0;
                return RR::DateDiffDays(left, right);
            }
            const double left = NumberOf(m_pLHS, stack, row, column, textIsInvalid, error);
            if (error->HasError()) return 0.0;
            const double right = NumberOf(m_pRHS, stack, row, column, textIsInvalid, error);
            if (error->HasError()) return 0.0;
            switch (m_eType) {
                case NodeAdd: return left + right;
                case NodeSubtract: return left - right;
                case NodeMultiply: return left * right;
                case NodeDivide:
                    if (right == 0.0) {
                        error->SetDivByZero();
                        return 0.0;
                    }
                    return left / right;
                default: return std::pow(left, right);
            }
        }
        default: return 0.0;
    }
}

// --- date --------------------------------------------------------------------------------------------

Ref<Date> CalculatedCell::GetDateValue(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) {
    Worksheet* sheet = GetParentWorksheet();
    const bool date1904 = sheet && sheet->Use1904DateSystem();
    switch (m_eType) {
        case NodeReference:
        case NodeRange:
        case NodeConstant: return DateOf(m_pLHS, stack, row, column, error);
        case NodeFunction: return GetFunctionDateValue(stack, row, column, error);
        case NodeRangeOperator: {
            Ref<CalculatedCell> leaf = GetRangeOperatorLeaf(stack, row, column, error);
            return leaf ? leaf->GetDateValue(stack, row, column, error) : nullptr;
        }
        case NodeArray: return nullptr;
        case NodeAdd: {
            const int32_t l = TypeAt(m_pLHS, stack, row, column, error);
            if (error->HasError()) return nullptr;
            const int32_t r = TypeAt(m_pRHS, stack, row, column, error);
            if (error->HasError()) return nullptr;
            if ((l == CellTypeDateTime && r == CellTypeNumber) || (l == CellTypeNumber && r == CellTypeDateTime)) {
                CellBase* dateSide = l == CellTypeDateTime ? m_pLHS.get() : m_pRHS.get();
                CellBase* numberSide = l == CellTypeDateTime ? m_pRHS.get() : m_pLHS.get();
                Ref<Date> date = DateOf(dateSide, stack, row, column, error);
                if (error->HasError()) return nullptr;
                const double days = NumberOf(numberSide, stack, row, column, false, error);
                if (error->HasError() || !date) return nullptr;
                return RR::DateAdd(date, days, 2);
            }
            Ref<Date> left = DateOf(m_pLHS, stack, row, column, error);
            if (error->HasError()) return nullptr;
            Ref<Date> right = DateOf(m_pRHS, stack, row, column, error);
            if (error->HasError()) return nullptr;
            return RR::AddDates(left, right);
        }
        case NodeSubtract: {
            const int32_t l = TypeAt(m_pLHS, stack, row, column, error);
            if (error->HasError()) return nullptr;
            const int32_t r = TypeAt(m_pRHS, stack, row, column, error);
            if (error->HasError()) return nullptr;
            const bool numeric = WorkbookHelper::IsNumericOrDate(l) && WorkbookHelper::IsNumericOrDate(r);
            if (!numeric) {
                error->SetInvalidDate();
                return nullptr;
            }
            const double left = NumberOf(m_pLHS, stack, row, column, false, error);
            if (error->HasError()) return nullptr;
            const double right = NumberOf(m_pRHS, stack, row, column, false, error);
            if (error->HasError()) return nullptr;
            const double difference = left - right;
            if (difference < 0) {
                error->SetInvalidDate();
                return nullptr;
            }
            return RR::NumberAsDate(difference, date1904);
        }
        default: error->SetInvalidDate(); return nullptr;
    }
}

// --- logical -----------------------------------------------------------------------------------------

bool CalculatedCell::GetLogicalValue(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) {
    switch (m_eType) {
        case NodeReference:
        case NodeRange:
        case NodeConstant:
        case NodeArray: return m_pLHS && m_pLHS->GetLogicalValue(stack, row, column, error);
        case NodeFunction: return GetFunctionLogicalValue(stack, row, column, error);
        case NodeRangeOperator: {
            Ref<CalculatedCell> leaf = GetRangeOperatorLeaf(stack, row, column, error);
            return leaf && leaf->GetLogicalValue(stack, row, column, error);
        }
        case NodeEqual:
        case NodeNotEqual:
        case NodeLess:
        case NodeGreater:
        case NodeGreaterEqual:
        case NodeLessEqual: return GetComparisonLogicalValue(stack, row, column, error);
        default: return false;
    }
}

bool CalculatedCell::GetComparisonLogicalValue(MutableArray* stack, uint32_t row, uint32_t column,
                                               WorksheetError* error) {
    if (OperandFails(m_pLHS, stack, row, column, error) || OperandFails(m_pRHS, stack, row, column, error))
        return false;
    const int32_t l = TypeAt(m_pLHS, stack, row, column, error);
    if (error->HasError()) return false;
    const int32_t r = TypeAt(m_pRHS, stack, row, column, error);
    if (error->HasError()) return false;
    Worksheet* sheet = GetParentWorksheet();
    const bool date1904 = sheet && sheet->Use1904DateSystem();
    auto numberOrLogical = [](int32_t type) {
        return type == CellTypeEmpty || type == CellTypeNumber || type == CellTypeLogical;
    };

    if (l == CellTypeEmpty && r == CellTypeEmpty) {
        return m_eType == NodeEqual || m_eType == NodeGreaterEqual || m_eType == NodeLessEqual;
    }
    if (l == CellTypeLogical && r == CellTypeLogical) {
        const bool left = m_pLHS->GetLogicalValue(stack, row, column, error);
        if (error->HasError()) return false;
        const bool right = m_pRHS->GetLogicalValue(stack, row, column, error);
        if (error->HasError()) return false;
        if (m_eType == NodeEqual) return left == right;
        if (m_eType == NodeNotEqual) return left != right;
        error->SetInvalidName();
        return false;
    }
    if (numberOrLogical(l) && numberOrLogical(r)) {
        const double left = NumberOf(m_pLHS, stack, row, column, false, error);
        if (error->HasError()) return false;
        const double right = NumberOf(m_pRHS, stack, row, column, false, error);
        if (error->HasError()) return false;
        return CompareNumbers(m_eType, left, right);
    }
    if (l == CellTypeDateTime && r == CellTypeDateTime) {
        Ref<Date> left = DateOf(m_pLHS, stack, row, column, error);
        if (error->HasError()) return false;
        Ref<Date> right = DateOf(m_pRHS, stack, row, column, error);
        if (error->HasError()) return false;
        return Compare(m_eType, RR::CompareDates(left, right, true));
    }
    if ((l == CellTypeDateTime && IsNumberOrEmpty(r)) || (IsNumberOrEmpty(l) && r == CellTypeDateTime)) {
        double left = 0.0;
        double right = 0.0;
        if (l == CellTypeDateTime) {
            Ref<Date> date = DateOf(m_pLHS, stack, row, column, error);
            if (error->HasError()) return false;
            left = RR::DateAsNumber(date, date1904);
            right = NumberOf(m_pRHS, stack, row, column, false, error);
        } else {
            left = NumberOf(m_pLHS, stack, row, column, false, error);
            if (error->HasError()) return false;
            Ref<Date> date = DateOf(m_pRHS, stack, row, column, error);
            right = RR::DateAsNumber(date, date1904);
        }
        if (error->HasError()) return false;
        return Compare(m_eType, RR::CompareDoubles(left, right));
    }
    // A text never equals a number: every number, date and logical orders before every text
    // (9<"10" is TRUE, "a"=1 is FALSE), as the reference spreadsheet orders them.
    auto kindRank = [](int32_t type) {
        return (type == CellTypeNumber || type == CellTypeDateTime || type == CellTypeLogical) ? 0
               : type == CellTypeText                                                          ? 1
                                                                                               : -1;
    };
    if (kindRank(l) >= 0 && kindRank(r) >= 0 && kindRank(l) != kindRank(r)) {
        return Compare(m_eType, kindRank(l) < kindRank(r) ? -1 : 1);
    }
    if (l == CellTypeText || r == CellTypeText) {
        Ref<String> left = TextOf(m_pLHS, nullptr, false, stack, row, column, error);
        if (error->HasError()) return false;
        Ref<String> right = TextOf(m_pRHS, nullptr, false, stack, row, column, error);
        if (error->HasError()) return false;
        if (m_eType == NodeEqual) return RR::MatchStringNoCase(left, right);
        if (m_eType == NodeNotEqual) return !RR::MatchStringNoCase(left, right);
        return Compare(m_eType, RR::CompareStringsNoCase(left, right));
    }
    error->SetInvalidName();
    return false;
}

// --- texts of "+" and "-" ----------------------------------------------------------------------------

Ref<String> CalculatedCell::GetAddValue(CellFormat* format, MutableArray* stack, uint32_t row, uint32_t column,
                                        WorksheetError* error) {
    const int32_t l = ArithmeticType(TypeAt(m_pLHS, stack, row, column, error));
    const int32_t r = ArithmeticType(TypeAt(m_pRHS, stack, row, column, error));
    if (l == BaseTypeUnset || r == BaseTypeUnset || error->HasError()) return error->GetErrorValue();
    Worksheet* sheet = GetParentWorksheet();
    const bool date1904 = sheet && sheet->Use1904DateSystem();

    if (IsNumberOrEmpty(l) && IsNumberOrEmpty(r)) {
        const double left = NumberOf(m_pLHS, stack, row, column, false, error);
        if (error->HasError()) return nullptr;
        const double right = NumberOf(m_pRHS, stack, row, column, false, error);
        if (error->HasError()) return nullptr;
        return WorkbookHelper::GetNumberValue(format, CellTypeNumber, left + right, nullptr, date1904);
    }
    if ((l == CellTypeDateTime && IsNumberOrEmpty(r)) || (IsNumberOrEmpty(l) && r == CellTypeDateTime)) {
        CellBase* dateSide = l == CellTypeDateTime ? m_pLHS.get() : m_pRHS.get();
        CellBase* numberSide = l == CellTypeDateTime ? m_pRHS.get() : m_pLHS.get();
        Ref<Date> date = DateOf(dateSide, stack, row, column, error);
        if (error->HasError()) return nullptr;
        const double days = NumberOf(numberSide, stack, row, column, false, error);
        if (error->HasError() || !date) return nullptr;
        Ref<Date> moved = RR::DateAdd(date, days, 2);
        return MomentText(format, moved, date1904);
    }
    if (l == CellTypeDateTime || r == CellTypeDateTime) {
        Ref<Date> left = DateOf(m_pLHS, stack, row, column, error);
        if (error->HasError()) return nullptr;
        Ref<Date> right = DateOf(m_pRHS, stack, row, column, error);
        if (error->HasError()) return nullptr;
        Ref<Date> sum = RR::AddDates(left, right);
        if (!sum) return nullptr;
        // Two times of day make a time, shown as one; a date plus a time (DATE(2020,1,31)+
        // TIME(10,30,0)) is a moment, and its time alone would hide the day. A format the file
        // stored on the cell wins over either.
        const bool ownFormat =
            format && (format->GetDisplayType() != CellFormat::DisplayTypeGeneral || format->GetRenderedFileFormat_());
        if (RR::DateAsNumber(sum, date1904) < 1 && !ownFormat)
            return RR::GetTimeString(sum, format ? format->GetTimeFormatType() : 0, true);
        return MomentText(format, sum, date1904);
    }
    error->SetInvalidValue();
    return error->GetErrorValue();
}

Ref<String> CalculatedCell::GetSubtractValue(CellFormat* format, MutableArray* stack, uint32_t row, uint32_t column,
                                             WorksheetError* error) {
    const int32_t l = ArithmeticType(TypeAt(m_pLHS, stack, row, column, error));
    const int32_t r = ArithmeticType(TypeAt(m_pRHS, stack, row, column, error));
    if (l == BaseTypeUnset || r == BaseTypeUnset || error->HasError()) return error->GetErrorValue();
    Worksheet* sheet = GetParentWorksheet();
    const bool date1904 = sheet && sheet->Use1904DateSystem();
    auto numeric = [](int32_t type) {
        return type == CellTypeEmpty || type == CellTypeNumber || type == CellTypeDateTime;
    };
    if (!numeric(l) || !numeric(r)) {
        error->SetInvalidValue();
        return error->GetErrorValue();
    }

    const double left = NumberOf(m_pLHS, stack, row, column, false, error);
    if (error->HasError()) return nullptr;
    const double right = NumberOf(m_pRHS, stack, row, column, false, error);
    if (error->HasError()) return nullptr;
    const double difference = left - right;
    int32_t baseType = CellTypeNumber;
    int32_t displayType = 0;
    int32_t timeType = 0;
    if (l == CellTypeDateTime && r == CellTypeDateTime) {
        if (left < 0 && right < 0) {
            baseType = CellTypeDateTime;
            displayType = CellFormat::DisplayTypeTime;
            timeType = difference < 0 ? 3 : 9;
        }
    } else if (l == CellTypeDateTime || r == CellTypeDateTime) {
        const double dateNumber = l == CellTypeDateTime ? left : right;
        baseType = CellTypeDateTime;
        displayType = dateNumber < 0 ? CellFormat::DisplayTypeTime : CellFormat::DisplayTypeDate;
    }
    if (format) return format->GetNumberValue(baseType, difference, nullptr, displayType, 0, timeType, date1904);
    return WorkbookHelper::GetNumberValue(nullptr, baseType, difference, nullptr, date1904);
}

// --- rendering ---------------------------------------------------------------------------------------

Ref<String> CalculatedCell::GetNumberValueAsText(CellFormat* format, MutableArray* stack, uint32_t row, uint32_t column,
                                                 bool textIsInvalid, WorksheetError* error, int32_t displayType,
                                                 int32_t dateFormatType, int32_t timeFormatType) {
    const double number = GetNumberValue(stack, row, column, textIsInvalid, error);
    if (error->HasError()) return error->GetErrorValue();
    if (!textIsInvalid) FormulaEvaluation::KeepRenderedNumber(this, number);
    Worksheet* sheet = GetParentWorksheet();
    const bool date1904 = sheet && sheet->Use1904DateSystem();
    if (format)
        return format->GetNumberValue(-1, number, nullptr, displayType, dateFormatType, timeFormatType, date1904);
    return CellFormat::DoGetNumberAsText(-1, number, nullptr, displayType, 2, false, true, false, 1002, 0, true,
                                         dateFormatType, timeFormatType, date1904);
}

Ref<String> CalculatedCell::GetDateTimeValueAsText(CellFormat* format, MutableArray* stack, uint32_t row,
                                                   uint32_t column, WorksheetError* error, int32_t displayType,
                                                   int32_t dateFormatType, int32_t timeFormatType) {
    Ref<Date> date = GetDateValue(stack, row, column, error);
    if (error->HasError()) return error->GetErrorValue();
    Worksheet* sheet = GetParentWorksheet();
    const bool date1904 = sheet && sheet->Use1904DateSystem();
    if (format) return format->GetDateTimeValue(date, displayType, dateFormatType, timeFormatType, true, date1904);
    return CellFormat::DoGetDateTimeValue(date, displayType, dateFormatType, timeFormatType, 2, false, true, false,
                                          1002, 0, true, true, date1904);
}

Ref<String> CalculatedCell::GetLogicalValueAsText(CellFormat* format, MutableArray* stack, uint32_t row,
                                                  uint32_t column, WorksheetError* error) {
    const bool value = GetLogicalValue(stack, row, column, error);
    if (error->HasError()) return error->GetErrorValue();
    return WorkbookHelper::GetLogicalValue(format, value);
}

}  // namespace tsr
