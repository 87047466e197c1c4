// Function nodes: the node's side of a function call (the handler lookup, the choice of the result
// kind, the argument count check, the flattening of ranges and the feeding of the call iterator),
// and the seven functions the node computes itself: PI, SUMPRODUCT, T, VLOOKUP, HLOOKUP, FIND and
// SEARCH.
#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>
#include <vector>

#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/spreadsheet/ExactLookupIndex.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellArray.h"
#include "engine/spreadsheet/cells/CellCriteria.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/cells/CellReference.h"
#include "engine/spreadsheet/formula/ArrayExpression.h"
#include "engine/spreadsheet/formula/CalculatedCell.h"
#include "engine/spreadsheet/formula/FormulaEvaluation.h"
#include "engine/spreadsheet/functions/FamilyFunctionHandler.h"
#include "engine/spreadsheet/functions/FunctionArguments.h"
#include "engine/spreadsheet/functions/FunctionHandler.h"
#include "engine/spreadsheet/functions/LookupFunctions.h"
#include "engine/spreadsheet/grammar/DefinedNameCell.h"
#include "platform/foundation/Null.h"
#include "platform/foundation/TextServices.h"

namespace tsr {

namespace RR = RirizoReruzu;

namespace {

// The engine's pi: the 15-digit constant every function of the library uses.
constexpr double kPi = 3.14159265358979;

// A whole number from an argument: truncated toward zero, clamped to 32 bits.
int32_t TruncatedInt32(double value) {
    if (std::isnan(value)) return 0;
    const double whole = std::trunc(value);
    if (whole >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (whole <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(whole);
}

// Appends the cells the sheet stores in a range, row by row. Empty positions are left out: the
// list functions skip them anyway, and a whole-column or whole-sheet range then costs what the
// sheet holds rather than one entry per position (a function that counts blanks counts them from
// the range's size).
bool AppendRangeCells(MutableArray* destination, CellRange* range, WorksheetError* error) {
    if (!range->GetValid()) {
        error->SetInvalidReference();
        return false;
    }
    // A range of one position stands for one value, empty or not, as a reference would.
    if (range->GetPositionCount() == 1) {
        Ref<Cell> cell = range->GetCellInRange(0, 0, error);
        destination->addObject(cell ? Ref<Object>(cell) : Ref<Object>(Null::null()));
        return true;
    }
    range->ForEachStoredCell([&](uint32_t, uint32_t, Cell* cell) {
        destination->addObject(Ref<Object>(cell));
        return true;
    });
    return true;
}

// The kind of a value in a lookup: numbers and dates are one kind, texts and logicals others.
int32_t LookupRank(int32_t baseType) {
    switch (baseType) {
        case CellTypeNumber:
        case CellTypeDateTime: return 0;
        case CellTypeText: return 1;
        case CellTypeLogical: return 2;
        default: return -1;
    }
}

// The value looked up by VLOOKUP and HLOOKUP, read once.
struct LookupKey {
    int32_t rank = -1;
    double number = 0.0;
    Ref<String> text;
    // An exact match of a text key holding "*", "?" or "~" matches it as a pattern, as other
    // spreadsheets do; a sorted walk compares the text as it is.
    Ref<CellCriteria> pattern;
    bool logical = false;

    // The key against one key cell: -1, 0 or 1, or 2 when the cell holds nothing comparable (an
    // empty cell, an error value, a value of another kind than the key's: a number never matches a
    // text that looks like it, and a sorted walk steps over keys of other kinds).
    int32_t Compare(Cell* cell, MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) const {
        const int32_t cellRank = LookupRank(cell->GetBaseType(stack, error));
        if (Failed(error) || cellRank != rank) return 2;
        switch (rank) {
            case 0: return RR::CompareDoubles(number, cell->GetNumberValue(stack, row, column, false, error));
            case 1: {
                Ref<String> other = cell->newValue(nullptr, false, stack, row, column, error);
                if (pattern) return pattern->WildcardMatchText(other.get()) ? 0 : 1;
                return RR::CompareStringsNoCase(text.get(), other.get());
            }
            default: return RR::CompareBooleans(logical, cell->GetLogicalValue(stack, row, column, error));
        }
    }
};


// SEARCH's patterns: "?" stands for any one character, "*" for any run of characters, and "~"
// makes the next character plain. The leftmost start from which the pattern matches is found in
// one pass over the text, following every partial match at once with the earliest start that
// reaches it. -1 when there is none.
int32_t FindWildcardFrom(std::u16string_view text, std::u16string_view pattern, uint32_t start) {
    struct Token {
        enum Kind { Plain, One, Any } kind;
        char16_t unit;
    };
    std::vector<Token> tokens;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char16_t c = pattern[i];
        if (c == u'~' && i + 1 < pattern.size()) tokens.push_back({Token::Plain, text::FoldCase(pattern[++i])});
        else if (c == u'?') tokens.push_back({Token::One, 0});
        else if (c == u'*') tokens.push_back({Token::Any, 0});
        else tokens.push_back({Token::Plain, text::FoldCase(c)});
    }
    constexpr uint32_t kNoStart = 0xFFFFFFFFu;
    const size_t m = tokens.size();
    std::vector<uint32_t> earliest(m + 1, kNoStart);
    std::vector<uint32_t> next(m + 1, kNoStart);
    uint32_t found = kNoStart;
    for (uint32_t i = start; i <= text.size(); ++i) {
        earliest[0] = std::min(earliest[0], i);
        for (size_t p = 0; p < m; ++p)
            if (tokens[p].kind == Token::Any) earliest[p + 1] = std::min(earliest[p + 1], earliest[p]);
        found = std::min(found, earliest[m]);
        if (i == text.size()) break;
        const char16_t unit = text::FoldCase(text[i]);
        std::fill(next.begin(), next.end(), kNoStart);
        for (size_t p = 0; p < m; ++p) {
            if (earliest[p] == kNoStart) continue;
            const Token& token = tokens[p];
            if (token.kind == Token::Any) next[p] = std::min(next[p], earliest[p]);
            else if (token.kind == Token::One || token.unit == unit) next[p + 1] = std::min(next[p + 1], earliest[p]);
        }
        earliest.swap(next);
    }
    return found == kNoStart ? -1 : static_cast<int32_t>(found);
}

bool HasWildcards(std::u16string_view pattern) { return pattern.find_first_of(u"?*~") != std::u16string_view::npos; }

// Where one value is wanted (a plain formula, an operand), a function whose value is an array
// stands for its first element, as other spreadsheets show it: =MMULT(A1:B2,C1:C2) shows the
// product's top cell in any row. The element as a constant cell; null with the holder set when
// the call fails or the element is an error.
Ref<Cell> FirstArrayElement(CalculatedCell* node, MutableArray* stack, uint32_t row, uint32_t column,
                            WorksheetError* error) {
    ArrayExpression::Value elements;
    if (!ArrayExpression::EvaluateFunction(node, stack, row, column, &elements, error)) return nullptr;
    if (elements.elements.empty()) {
        error->SetInvalidValue();
        return nullptr;
    }
    const ArrayExpression::Element& first = elements.elements.front();
    if (first.type == CellTypeError) {
        error->SetErrorType(static_cast<int32_t>(first.number));
        return nullptr;
    }
    return ArrayExpression::ConstantCell(first);
}
}  // namespace

// --- names --------------------------------------------------------------------------------------

Ref<String> CalculatedCell::FindHandlerFunctionName(int32_t function) {
    FunctionHandler* handler = FunctionHandler::FindFunctionHandler(function);
    if (!handler || !handler->GetName()) return nullptr;
    return handler->GetName()->copy();
}

// --- the typed requests --------------------------------------------------------------------------

int32_t CalculatedCell::GetFunctionBaseType(MutableArray* stack, CellContext* context, WorksheetError* error) {
    switch (GetFunction()) {
        case FunctionPI:
        case FunctionSUMPRODUCT:
        case FunctionFIND:
        case FunctionSEARCH: return CellTypeNumber;
        case FunctionT: return CellTypeText;
        case FunctionVLOOKUP: return GetVLookupBaseType(stack, context, error);
        case FunctionHLOOKUP: return GetHLookupBaseType(stack, context, error);
        default: break;
    }
    if (ArrayExpression::IsArrayOnlyFunction(this)) {
        Ref<Cell> element =
            FirstArrayElement(this, stack, context ? context->m_uiRow : 0, context ? context->m_uiCol : 0, error);
        return element ? element->GetBaseType(stack, error) : BaseTypeUnset;
    }
    FunctionHandler* handler = FunctionHandler::FindFunctionHandler(GetFunction());
    if (!handler) {
        error->SetInvalidName();
        return BaseTypeUnset;
    }
    int32_t displayType = 0;
    // A context without a place (the default) reads the arguments as at the sheet's first cell.
    const uint32_t row = context && context->m_uiRow != 0xFFFFFFFFu ? context->m_uiRow : 0;
    const uint32_t column = context && context->m_uiCol != 0xFFFFFFFFu ? context->m_uiCol : 0;
    Ref<Array> args = GetCallArguments(stack, row, column);
    return handler->GetType(args.get(), stack, context, &displayType, error);
}

Ref<String> CalculatedCell::GetFunctionTextValue(CellFormat* format, MutableArray* stack, uint32_t row, uint32_t column,
                                                 WorksheetError* error) {
    switch (GetFunction()) {
        case FunctionVLOOKUP: return GetVLookupValueAsText(format, stack, row, column, error);
        case FunctionHLOOKUP: return GetHLookupValueAsText(format, stack, row, column, error);
        case FunctionT: return GetTextValueAsText(format, stack, row, column, error);
        default: break;
    }
    if (ArrayExpression::IsArrayOnlyFunction(this)) {
        Ref<Cell> element = FirstArrayElement(this, stack, row, column, error);
        Ref<String> text = element ? element->newValue(format, false, stack, row, column, error) : nullptr;
        return Failed(error) ? error->GetErrorValue() : text;
    }
    CellContext context(nullptr, row, column);
    FunctionHandler* handler =
        IsBuiltInFunction(GetFunction()) ? nullptr : FunctionHandler::FindFunctionHandler(GetFunction());
    if (!handler) {
        GetFunctionBaseType(stack, &context, error);
        if (Failed(error)) return nullptr;
        return GetNumberValueAsText(format, stack, row, column, false, error, 0, 0, 0);
    }
    int32_t displayType = 0;
    Ref<Array> args = GetCallArguments(stack, row, column);
    const int32_t type = handler->GetType(args.get(), stack, &context, &displayType, error);
    if (Failed(error)) return error->GetErrorValue();
    if (format && format->GetDisplayType() != 0) displayType = format->GetDisplayType();
    switch (type) {
        case CellTypeEmpty: return nullptr;
        case CellTypeText: return IterateStringFunctionArgs(format, stack, row, column, handler, error);
        case CellTypeDateTime:
            return GetDateTimeValueAsText(format, stack, row, column, error, displayType, handler->GetDateFormatType(),
                                          handler->GetTimeFormatType());
        case CellTypeLogical: return GetLogicalValueAsText(format, stack, row, column, error);
        case CellTypeError: {
            // An error-typed result shows the text of its code and raises nothing: the text an
            // error cell of that code shows (#NULL! too, which the holder's texts lack).
            const double code = GetNumberValue(stack, row, column, false, error);
            if (Failed(error)) return error->GetErrorValue();
            if (Ref<String> text = WorkbookHelper::GetErrorValue(TruncatedInt32(code))) return text;
            return WorksheetError::GetErrorTypeString(TruncatedInt32(code));
        }
        default: return GetNumberValueAsText(format, stack, row, column, false, error, displayType, 0, 0);
    }
}

double CalculatedCell::GetFunctionNumberValue(MutableArray* stack, uint32_t row, uint32_t column, bool textIsInvalid,
                                              WorksheetError* error) {
    if (ArrayExpression::IsArrayOnlyFunction(this)) {
        Ref<Cell> element = FirstArrayElement(this, stack, row, column, error);
        return element ? element->GetNumberValue(stack, row, column, textIsInvalid, error) : 0.0;
    }
    CellContext context(nullptr, row, column);
    const int32_t type = GetFunctionBaseType(stack, &context, error);
    if (Failed(error)) return 0.0;
    switch (type) {
        case CellTypeText: {
            // The text result of a function counts as its leading number.
            Ref<String> text = GetFunctionTextValue(nullptr, stack, row, column, error);
            if (Failed(error)) return 0.0;
            return RR::DoubleValue(text.get());
        }
        case CellTypeDateTime: {
            Ref<Date> date = GetFunctionDateValue(stack, row, column, error);
            if (Failed(error) || !date) return 0.0;
            Worksheet* sheet = GetParentWorksheet();
            return RR::DateAsNumber(date.get(), sheet && sheet->Use1904DateSystem());
        }
        case CellTypeLogical: {
            // Logicals count as 1 and 0 in arithmetic.
            const bool value = GetFunctionLogicalValue(stack, row, column, error);
            return Failed(error) ? 0.0 : (value ? 1.0 : 0.0);
        }
        default: break;
    }
    switch (GetFunction()) {
        case FunctionPI:
            if (GetArgumentCount() != 0) {
                error->SetInvalidArgs();
                return 0.0;
            }
            return kPi;
        case FunctionSUMPRODUCT: return CalculateSumProduct(stack, row, column, error);
        case FunctionFIND: return GetFindValueAsNumber(stack, row, column, error);
        case FunctionSEARCH: return GetSearchValueAsNumber(stack, row, column, error);
        case FunctionVLOOKUP: return GetVLookupValueAsNumber(stack, row, column, error);
        case FunctionHLOOKUP: return GetHLookupValueAsNumber(stack, row, column, error);
        default: break;
    }
    FunctionHandler* handler = FunctionHandler::FindFunctionHandler(GetFunction());
    if (!handler) return 0.0;
    return IterateNumberFunctionArgs(stack, row, column, textIsInvalid, handler, error);
}

Ref<Date> CalculatedCell::GetFunctionDateValue(MutableArray* stack, uint32_t row, uint32_t column,
                                               WorksheetError* error) {
    switch (GetFunction()) {
        case FunctionPI:
        case FunctionSUMPRODUCT:
        case FunctionT:
        case FunctionFIND:
        case FunctionSEARCH: error->SetInvalidDate(); return nullptr;
        case FunctionVLOOKUP: return GetVLookupValueAsDate(stack, row, column, error);
        case FunctionHLOOKUP: return GetHLookupValueAsDate(stack, row, column, error);
        default: break;
    }
    if (ArrayExpression::IsArrayOnlyFunction(this)) {
        Ref<Cell> element = FirstArrayElement(this, stack, row, column, error);
        return element ? element->GetDateValue(stack, row, column, error) : nullptr;
    }
    FunctionHandler* handler = FunctionHandler::FindFunctionHandler(GetFunction());
    if (!handler) return nullptr;
    return IterateDateFunctionArgs(stack, row, column, handler, error);
}

bool CalculatedCell::GetFunctionLogicalValue(MutableArray* stack, uint32_t row, uint32_t column,
                                             WorksheetError* error) {
    switch (GetFunction()) {
        case FunctionVLOOKUP: return GetVLookupValueAsLogical(stack, row, column, error);
        case FunctionHLOOKUP: return GetHLookupValueAsLogical(stack, row, column, error);
        case FunctionT: error->SetInvalidValue(); return false;
        case FunctionPI:
        case FunctionSUMPRODUCT:
        case FunctionFIND:
        case FunctionSEARCH: {
            // A number stands for TRUE when it is not zero, as everywhere a logical is wanted.
            const double number = GetFunctionNumberValue(stack, row, column, false, error);
            return !Failed(error) && RR::CompareDoubles(number, 0.0) != 0;
        }
        default: break;
    }
    if (ArrayExpression::IsArrayOnlyFunction(this)) {
        Ref<Cell> element = FirstArrayElement(this, stack, row, column, error);
        return element && element->GetLogicalValue(stack, row, column, error);
    }
    FunctionHandler* handler = FunctionHandler::FindFunctionHandler(GetFunction());
    if (!handler) {
        error->SetInvalidValue();
        return false;
    }
    // Functions whose result is a number or a date answer a logical request by that number.
    CellContext context(nullptr, row, column);
    Ref<Array> args = GetCallArguments(stack, row, column);
    const int32_t type = handler->GetType(args.get(), stack, &context, nullptr, error);
    if (Failed(error)) return false;
    switch (type) {
        case CellTypeNumber:
        case CellTypeDateTime: {
            const double number = GetFunctionNumberValue(stack, row, column, false, error);
            return !Failed(error) && RR::CompareDoubles(number, 0.0) != 0;
        }
        case CellTypeEmpty: return false;
        case CellTypeError: {
            const double code = IterateNumberFunctionArgs(stack, row, column, false, handler, error);
            if (!Failed(error))
                error->SetErrorType(TruncatedInt32(code) > 0 ? TruncatedInt32(code) : WorksheetError::ErrorNull);
            return false;
        }
        case CellTypeText: error->SetInvalidValue(); return false;
        default: return IterateLogicalFunctionArgs(stack, row, column, handler, error);
    }
}

// --- handler calls -------------------------------------------------------------------------------

namespace {

// One written argument as the values a handler sees: a range or an array constant spreads into its
// cells, anything else is itself.
bool appendCallArgumentCells(MutableArray* destination, const Ref<Object>& entry, WorksheetError* error) {
    CellBase* argument = FunctionHandler::Argument(entry.get());
    if (!argument) {
        destination->addObject(Null::null());
        return true;
    }
    switch (argument->GetType()) {
        case CellBase::ValueKindRange: {
            auto* range = cast<CellRange>(argument);
            if (!range || !AppendRangeCells(destination, range, error)) {
                if (!range) error->SetInvalidReference();
                return false;
            }
            return true;
        }
        case CellBase::ValueKindArray: {
            auto* array = cast<CellArray>(argument);
            if (!array) {
                destination->addObject(entry);
                return true;
            }
            return array->GetCellsInArray(destination, error);
        }
        default: destination->addObject(entry); return true;
    }
}

thread_local bool t_evaluatesArrayFormula = false;

}  // namespace

bool CalculatedCell::EvaluatesArrayFormula() { return t_evaluatesArrayFormula; }

CalculatedCell::ArrayFormulaScope::ArrayFormulaScope(bool arrayFormula) : m_bPrevious(t_evaluatesArrayFormula) {
    t_evaluatesArrayFormula = arrayFormula;
}

CalculatedCell::ArrayFormulaScope::~ArrayFormulaScope() { t_evaluatesArrayFormula = m_bPrevious; }

bool CalculatedCell::GetArgumentCells(MutableArray* destination, WorksheetError* error) {
    for (const Ref<Object>& entry : GetArgs_()->objects())
        if (!appendCallArgumentCells(destination, entry, error)) return false;
    return true;
}

namespace {

// Whether an argument yields a reference: a call of INDIRECT or OFFSET, or a range operator.
bool isReferenceCall(Object* entry) { return LookupFunctions::YieldsReference(FunctionHandler::Argument(entry)); }

// The node of an argument that calls a function whose value is an array (MMULT, TRANSPOSE ...),
// or null.
Ref<CalculatedCell> arrayOnlyCallOf(Object* entry) {
    auto* cell = cast<Cell>(FunctionHandler::Argument(entry));
    if (!cell || cell->GetCellType() != CellBase::CellTypeFormula || !cell->HasFormulaNode()) return nullptr;
    Ref<CalculatedCell> node = cell->GetFormulaNode();
    return ArrayExpression::IsArrayOnlyFunction(node.get()) ? node : nullptr;
}

// Elements as the array constant that holds them, row by row.
Ref<CellArray> arrayOfElements(const ArrayExpression::Value& value, Worksheet* sheet) {
    Ref<MutableArray> rows = MutableArray::create();
    for (uint32_t r = 0; r < value.rows; ++r) {
        Ref<MutableArray> line = MutableArray::create();
        for (uint32_t c = 0; c < value.columns; ++c) {
            const size_t at = size_t{r} * value.columns + c;
            if (at < value.elements.size())
                line->addObject(Ref<Object>(ArrayExpression::ConstantCell(value.elements[at])));
        }
        rows->addObject(Ref<Object>(std::move(line)));
    }
    return CellArray::cellArray(sheet, std::move(rows));
}

// Functions of several arguments each of which is one value: a range among them is intersected as
// for a function of one argument (ROUND(A1:A9,0) in row 3 rounds A3).
bool takesOneValuePerArgument(int32_t function) {
    static const std::unordered_set<int32_t> functions = WorkbookHelper::FunctionIdsNamed(
        {u"ROUND", u"ROUNDUP", u"ROUNDDOWN", u"TRUNC", u"MOD",  u"POWER", u"LOG",  u"ATAN2", u"QUOTIENT", u"MROUND",
         u"TEXT",  u"LEFT",    u"RIGHT",     u"MID",   u"REPT", u"FIXED", u"DATE", u"TIME",  u"EDATE",    u"EOMONTH"});
    return functions.count(function) > 0;
}

// Where one value is wanted, a range stands for its cell in the formula's own row (a column) or
// column (a row), as every spreadsheet reads =ABS(A1:A9) outside an array formula; a formula
// outside the range gets #VALUE! as that value, which ISNUMBER, ISERROR and the like then judge.
Ref<Object> IntersectedArgument(const Ref<Object>& entry, uint32_t row, uint32_t column) {
    auto* range = cast<CellRange>(FunctionHandler::Argument(entry.get()));
    if (!range || range->GetPositionCount() == 1) return entry;
    WorksheetError own;
    if (Ref<CellReference> cell = range->IntersectionAt(row, column, &own)) return Ref<Object>(std::move(cell));
    ArrayExpression::Element failed;
    failed.type = CellBase::CellTypeError;
    failed.number = own.GetErrorType();
    return Ref<Object>(ArrayExpression::ConstantCell(failed));
}

}  // namespace

Ref<Array> CalculatedCell::GetCallArguments(MutableArray* stack, uint32_t row, uint32_t column) {
    MutableArray* args = GetArgs_();
    Ref<MutableArray> resolved;
    // A function of one value (ISNUMBER, ABS) takes an array's first element, as the call itself
    // stands for it where one value is wanted.
    FunctionHandler* handler = FunctionHandler::FindFunctionHandler(GetFunction());
    const bool takesArrays = !handler || handler->GetMaxArgs() > 1;
    // A function of one value (ISNUMBER, ABS, LEN, and ROUND or TEXT in each argument) takes a
    // range as its cell in the formula's row or column; one that reads its range as such (ROWS,
    // AREAS, TRANSPOSE) and array formulas take the range whole.
    const bool intersects = handler && !handler->GetPassRangesAsIs() && !EvaluatesArrayFormula() &&
                            (handler->GetMaxArgs() == 1 || takesOneValuePerArgument(GetFunction()));
    const auto replace = [&](uint32_t i, Ref<Object> value) {
        if (!resolved) {
            resolved = MutableArray::create();
            for (const Ref<Object>& kept : args->objects()) resolved->addObject(kept);
        }
        resolved->replaceObjectAtIndex(i, std::move(value));
    };
    for (uint32_t i = 0; i < args->count(); ++i) {
        Object* entry = args->objectAtIndex(i);
        // The commonest arguments, a plain reference, a constant and an expression that is no
        // call (E1>5000, I1*2), are neither a name, a range, nor a call that makes a reference or
        // an array: they stand as written. Only the classes themselves are sure of that (a name
        // is a kind of cell).
        if (const CellBase* written = FunctionHandler::Argument(entry)) {
            const std::type_info& kind = typeid(*written);
            if (kind == typeid(CellReference)) continue;
            if (kind == typeid(Cell)) {
                const auto* cell = static_cast<const Cell*>(written);
                if (cell->GetCellType() != CellBase::CellTypeFormula) continue;
                if (!cell->HasPendingFormula_()) {
                    const CalculatedCell* node = cell->GetDecodedFormulaNode_();
                    if (!node || (node->GetType() != NodeRangeOperator && node->GetType() != NodeFunction)) continue;
                }
            }
        }
        // A name of a place is that place written in the argument: SUM(Sales) adds the range,
        // ABS(Sales) takes its cell in the formula's row.
        Ref<Object> place;
        if (cast<DefinedNameCell>(FunctionHandler::Argument(entry)) && isReferenceCall(entry)) {
            WorksheetError own;
            place = LookupFunctions::AsReference(FunctionHandler::Argument(entry), stack, row, column, &own);
            if (place) entry = place.get();
        }
        if (intersects && cast<CellRange>(FunctionHandler::Argument(entry))) {
            Ref<Object> cell = IntersectedArgument(Ref<Object>(entry), row, column);
            if (cell.get() != entry || place) replace(i, std::move(cell));
            continue;
        }
        if (place) {
            replace(i, std::move(place));
            continue;
        }
        const bool reference = isReferenceCall(entry);
        const Ref<CalculatedCell> arrayCall = reference || !takesArrays ? nullptr : arrayOnlyCallOf(entry);
        if (!reference && !arrayCall) continue;
        WorksheetError own;
        if (reference) {
            Ref<CellBase> made =
                LookupFunctions::AsReference(FunctionHandler::Argument(entry), stack, row, column, &own);
            if (made) replace(i, Ref<Object>(std::move(made)));
            continue;
        }
        // A function whose value is an array is that array to the function it is passed to:
        // SUM(MMULT(...)) adds every element, INDEX(TRANSPOSE(...),2) takes the second.
        ArrayExpression::Value elements;
        if (ArrayExpression::EvaluateFunction(arrayCall.get(), stack, row, column, &elements, &own))
            replace(i, Ref<Object>(arrayOfElements(elements, GetParentWorksheet())));
    }
    if (resolved) return resolved;
    return Ref<Array>(args);
}

namespace {

// How a handler reads what is written in its arguments' places.
struct CallValueRules {
    // A function of a list of numbers (SUM, MAX, COUNT, AVERAGE) takes an empty argument, SUM(1,,2),
    // as the number 0, as the spreadsheets do.
    bool missingIsZero = false;
};

CallValueRules CallValueRulesOf(FunctionHandler* handler, bool numeric) {
    CallValueRules rules;
    const bool collects = cast<FamilyFunctionHandler>(handler) != nullptr;
    rules.missingIsZero = numeric && !collects && handler->GetMaxArgs() == FunctionHandler::UnlimitedArgs;
    return rules;
}

// The values a handler's callbacks see, and how many: the written arguments as they are, or
// flattened. Null when flattening failed (the holder says why).
Ref<Array> CallValues(Array* written, FunctionHandler* handler, MutableArray* stack, uint32_t row, uint32_t column,
                      WorksheetError* error, CallValueRules rules = {}) {
    if (handler->GetPassRangesAsIs()) return Ref<Array>(written);
    Ref<MutableArray> values = MutableArray::create();
    // One value per written argument unless a range or array spreads: room for those at once.
    values->mutableObjects().reserve(written->count());
    if (!CalculatedCell::EvaluatesArrayFormula()) {
        for (const Ref<Object>& entry : written->objects()) {
            if (rules.missingIsZero && !FunctionHandler::Argument(entry.get())) {
                values->addObject(Ref<Object>(ArrayExpression::ConstantCell({CellBase::CellTypeNumber, 0.0, {}})));
                continue;
            }
            if (!appendCallArgumentCells(values.get(), entry, error)) return nullptr;
        }
        return values;
    }
    // In an array formula an argument that is an operator over ranges is read element by element,
    // as an argument that takes an array reads it: {=SUM(A2:A11*B2:B11)} sums ten products.
    for (const Ref<Object>& entry : written->objects()) {
        CellBase* argument = FunctionHandler::Argument(entry.get());
        if (!argument || !ArrayExpression::IsArrayExpression(argument)) {
            if (!appendCallArgumentCells(values.get(), entry, error)) return nullptr;
            continue;
        }
        ArrayExpression::Value elements;
        if (!ArrayExpression::Evaluate(argument, stack, row, column, &elements, error)) return nullptr;
        for (const ArrayExpression::Element& element : elements.elements)
            values->addObject(ArrayExpression::ConstantCell(element));
    }
    return values;
}

// Runs the iteration: once with no value when there are none, else value by value until an
// error stops it.
template <class Step>
void Iterate(Array* values, Step step, WorksheetError* error) {
    const uint32_t count = values->count();
    if (count == 0) {
        step(nullptr, 0, 0);
        return;
    }
    const int32_t signedCount = count > uint32_t(std::numeric_limits<int32_t>::max())
                                    ? std::numeric_limits<int32_t>::max()
                                    : static_cast<int32_t>(count);
    for (int32_t j = 0; j < signedCount; ++j) {
        if (error->HasError()) return;
        step(FunctionHandler::Argument(values->objectAtIndex(static_cast<uint32_t>(j))), j, signedCount);
    }
}

}  // namespace

double CalculatedCell::IterateNumberFunctionArgs(MutableArray* stack, uint32_t row, uint32_t column, bool textIsInvalid,
                                                 FunctionHandler* handler, WorksheetError* error) {
    if (!handler->AcceptsArgumentCount(GetArgumentCount())) {
        error->SetInvalidArgs();
        return 0.0;
    }
    Ref<Array> written = GetCallArguments(stack, row, column);
    Ref<Array> values = CallValues(written.get(), handler, stack, row, column, error, CallValueRulesOf(handler, true));
    if (!values) return 0.0;
    double result = 0.0;
    Ref<ArgumentIterator> iterator = handler->newArgumentIterator(written.get(), static_cast<int32_t>(values->count()));
    Iterate(
        values.get(),
        [&](CellBase* value, int32_t index, int32_t count) {
            iterator->IterateNumeric(value, &result, index, count, stack, row, column, textIsInvalid, error);
        },
        error);
    return result;
}

Ref<String> CalculatedCell::IterateStringFunctionArgs(CellFormat* format, MutableArray* stack, uint32_t row,
                                                      uint32_t column, FunctionHandler* handler,
                                                      WorksheetError* error) {
    if (!handler->AcceptsArgumentCount(GetArgumentCount())) {
        error->SetInvalidArgs();
        return nullptr;
    }
    Ref<Array> written = GetCallArguments(stack, row, column);
    Ref<Array> values = CallValues(written.get(), handler, stack, row, column, error, CallValueRulesOf(handler, false));
    if (!values) return error->GetErrorValue();
    Ref<MutableString> result = MutableString::create();
    Ref<ArgumentIterator> iterator = handler->newArgumentIterator(written.get(), static_cast<int32_t>(values->count()));
    Iterate(
        values.get(),
        [&](CellBase* value, int32_t index, int32_t count) {
            iterator->IterateString(value, format, result.get(), index, count, stack, row, column, error);
        },
        error);
    return result;
}

Ref<Date> CalculatedCell::IterateDateFunctionArgs(MutableArray* stack, uint32_t row, uint32_t column,
                                                  FunctionHandler* handler, WorksheetError* error) {
    if (!handler->AcceptsArgumentCount(GetArgumentCount())) {
        error->SetInvalidArgs();
        return nullptr;
    }
    Ref<Array> written = GetCallArguments(stack, row, column);
    Ref<Array> values = CallValues(written.get(), handler, stack, row, column, error, CallValueRulesOf(handler, false));
    if (!values) return nullptr;
    Ref<ObjectRef> holder = make<ObjectRef>();
    Ref<ArgumentIterator> iterator = handler->newArgumentIterator(written.get(), static_cast<int32_t>(values->count()));
    Iterate(
        values.get(),
        [&](CellBase* value, int32_t index, int32_t count) {
            iterator->IterateDateTime(value, holder.get(), index, count, stack, row, column, error);
        },
        error);
    return cast<Date>(holder->Dereference());
}

bool CalculatedCell::IterateLogicalFunctionArgs(MutableArray* stack, uint32_t row, uint32_t column,
                                                FunctionHandler* handler, WorksheetError* error) {
    if (!handler->AcceptsArgumentCount(GetArgumentCount())) {
        error->SetInvalidArgs();
        return false;
    }
    Ref<Array> written = GetCallArguments(stack, row, column);
    Ref<Array> values = CallValues(written.get(), handler, stack, row, column, error, CallValueRulesOf(handler, false));
    if (!values) return false;
    bool result = false;
    Ref<ArgumentIterator> iterator = handler->newArgumentIterator(written.get(), static_cast<int32_t>(values->count()));
    Iterate(
        values.get(),
        [&](CellBase* value, int32_t index, int32_t count) {
            iterator->IterateLogical(value, &result, index, count, stack, row, column, error);
        },
        error);
    return result;
}

// --- SUMPRODUCT ---------------------------------------------------------------------------------

double CalculatedCell::CalculateSumProduct(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) {
    const uint32_t argumentCount = GetArgumentCount();
    if (argumentCount == 0) {
        error->SetInvalidArgs();
        return 0.0;
    }
    // Ranges are read cell by cell at each position, array constants entry by entry; a single
    // value serves every position only when every argument is a single value.
    struct Factor {
        CellBase* value = nullptr;
        CellRange* range = nullptr;
        Ref<MutableArray> entries;
        // An operator over ranges, evaluated element by element: (E2:E6>2)*G2:G6.
        bool computed = false;
        ArrayExpression::Value elements;
    };
    std::vector<Factor> factors(argumentCount);
    const Ref<Array> args = GetCallArguments(stack, row, column);
    int64_t size = 0;
    for (uint32_t i = 0; i < argumentCount; ++i) {
        Factor& factor = factors[i];
        factor.value = FunctionHandler::WrittenArgument(args.get(), i);
        int64_t count = 0;
        if (factor.value) {
            if (factor.value->GetType() == CellBase::ValueKindRange) {
                factor.range = cast<CellRange>(factor.value);
                if (!factor.range || !factor.range->GetValid()) {
                    error->SetInvalidReference();
                    return 0.0;
                }
                // At most 2^34; only the stored positions are walked, so no cap is needed.
                count = static_cast<int64_t>(factor.range->GetPositionCount());
            } else if (auto* array = cast<CellArray>(factor.value)) {
                factor.entries = MutableArray::create();
                array->GetCellsInArray(factor.entries.get(), error);
                count = factor.entries->count();
            } else if (ArrayExpression::IsArrayExpression(factor.value)) {
                if (!ArrayExpression::Evaluate(factor.value, stack, row, column, &factor.elements, error)) return 0.0;
                factor.computed = true;
                count = static_cast<int64_t>(factor.elements.elements.size());
            } else {
                count = factor.value->GetValueCount();
            }
        }
        if (size == 0) {
            size = count;
        } else if (count != size) {
            error->SetInvalidValue();
            return 0.0;
        }
    }
    if (Failed(error) || size == 0) return 0.0;

    // A position where no range stores a cell holds 0 in every range, so its product adds 0 and
    // raises nothing: with a range among the factors only the positions some range stores are
    // walked, in order, and a whole-column product costs what the columns hold.
    // A computed factor holds every position already, and one may be an error where no range
    // stores a cell: then every position is walked.
    std::vector<int64_t> positions;
    bool sparse = false;
    const bool computed = std::any_of(factors.begin(), factors.end(), [](const Factor& f) { return f.computed; });
    for (const Factor& factor : factors) {
        if (!factor.range || computed) continue;
        sparse = true;
        const uint32_t top = factor.range->GetTopRow(), left = factor.range->GetLeftCol();
        const int64_t width = factor.range->GetWidth();
        factor.range->ForEachStoredCell([&](uint32_t cellRow, uint32_t cellColumn, Cell*) {
            const int64_t index = int64_t{cellRow - top} * width + (cellColumn - left);
            if (index < size) positions.push_back(index);
            return true;
        });
    }
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    const int64_t walked = sparse ? static_cast<int64_t>(positions.size()) : size;

    double sum = 0.0;
    for (int64_t step = 0; step < walked && !Failed(error); ++step) {
        const int64_t j = sparse ? positions[static_cast<size_t>(step)] : step;
        double product = 1.0;
        for (const Factor& factor : factors) {
            if (Failed(error)) break;
            double v = 0.0;
            CellBase* value = factor.value;
            Ref<CellBase> keep;
            if (factor.computed) {
                // As in ranges, only numbers count: a truth value, a text or an empty element is 0.
                const ArrayExpression::Element& e = factor.elements.elements[static_cast<size_t>(j)];
                if (e.type == CellTypeError) error->SetErrorType(static_cast<int32_t>(e.number));
                else if (e.type == CellTypeNumber) v = e.number;
                product *= v;
                continue;
            }
            if (factor.range) {
                keep = factor.range->GetCellInRangeByIndex(static_cast<uint64_t>(j), error);
                value = keep.get();
            } else if (factor.entries) {
                value = FunctionHandler::Argument(factor.entries->objectAtIndex(static_cast<uint32_t>(j)));
            }
            if (factor.range || factor.entries) {
                // Inside ranges and arrays only numbers count: texts, logicals and empty cells are 0.
                const int32_t type = value ? value->GetBaseType(stack, error) : CellTypeEmpty;
                if (type == CellTypeError) FunctionArguments::RaiseErrorOf(value, stack, row, column, error);
                else if (type == CellTypeNumber || type == CellTypeDateTime)
                    v = value->GetNumberValue(stack, row, column, false, error);
            } else if (value) {
                v = value->GetNumberValue(stack, row, column, true, error);
            }
            product *= v;
        }
        sum += product;
    }
    return Failed(error) ? 0.0 : sum;
}

// --- T --------------------------------------------------------------------------------------------

Ref<String> CalculatedCell::GetTextValueAsText(CellFormat* format, MutableArray* stack, uint32_t row, uint32_t column,
                                               WorksheetError* error) {
    const Ref<Array> args = GetCallArguments(stack, row, column);
    CellBase* argument = GetArgumentCount() == 1 ? FunctionHandler::WrittenArgument(args.get(), 0) : nullptr;
    if (!argument) {
        error->SetInvalidArgs();
        return nullptr;
    }
    Ref<CellBase> keep;
    if (argument->GetType() == CellBase::ValueKindRange) {
        // A one-cell range is that cell; a larger one is refused.
        auto* range = cast<CellRange>(argument);
        if (!range || !range->GetValid()) {
            error->SetInvalidReference();
            return nullptr;
        }
        if (range->GetPositionCount() != 1) {
            error->SetInvalidArgs();
            return nullptr;
        }
        keep = range->GetCellInRange(0, 0, error);
        argument = keep.get();
        if (!argument) return String::create(std::u16string());
    }
    const int32_t type = argument->GetBaseType(stack, error);
    if (Failed(error)) return nullptr;
    if (type == CellTypeError) {
        FunctionArguments::RaiseErrorOf(argument, stack, row, column, error);
        return nullptr;
    }
    // A value that fails when computed (1/0 is a number until then) fails T as well.
    Ref<String> text = argument->newValue(type == CellTypeText ? format : nullptr, false, stack, row, column, error);
    if (Failed(error)) return nullptr;
    if (type != CellTypeText) return String::create(std::u16string());
    return text;
}

// --- VLOOKUP and HLOOKUP ----------------------------------------------------------------------------

namespace {

// VLOOKUP (vertical) and HLOOKUP: the same walk along the first column or the first row.
uint32_t FindLookupPosition(CalculatedCell* node, bool vertical, CellBase* lookup, CellRange* table, bool sorted,
                            MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error);

Ref<Cell> FindLookupCell(CalculatedCell* node, bool vertical, MutableArray* stack, uint32_t row, uint32_t column,
                         WorksheetError* error) {
    const uint32_t count = node->GetArgumentCount();
    if (count != 3 && count != 4) {
        error->SetInvalidArgs();
        return nullptr;
    }
    const Ref<Array> args = node->GetCallArguments(stack, row, column);
    const auto argument = [&](uint32_t i) { return FunctionHandler::WrittenArgument(args.get(), i); };
    bool sorted = true;
    if (count == 4) {
        Ref<CellBase> keep;
        CellBase* flag = FunctionArguments::SingleValue(argument(3), keep, error);
        if (Failed(error)) return nullptr;
        // An omitted or empty flag asks for an exact match.
        const int32_t type = flag ? flag->GetBaseType(stack, error) : CellTypeEmpty;
        if (Failed(error)) return nullptr;
        switch (type) {
            case CellTypeEmpty: sorted = false; break;
            case CellTypeNumber:
            case CellTypeDateTime:
                sorted = RR::CompareDoubles(flag->GetNumberValue(stack, row, column, false, error), 0.0) != 0;
                break;
            case CellTypeLogical: sorted = flag->GetLogicalValue(stack, row, column, error); break;
            case CellTypeError: FunctionArguments::RaiseErrorOf(flag, stack, row, column, error); return nullptr;
            default: error->SetInvalidValue(); return nullptr;
        }
    }
    if (Failed(error)) return nullptr;

    Ref<CellBase> keepLookup;
    CellBase* lookup = argument(0);
    if (lookup && lookup->GetType() == CellBase::ValueKindRange) {
        lookup = FunctionArguments::SingleValue(lookup, keepLookup, error);
        if (Failed(error)) return nullptr;
        if (!lookup) {
            error->SetNA();
            return nullptr;
        }
    }
    CellBase* tableArgument = argument(1);
    CellBase* index = argument(2);
    // A table that is an error (INDIRECT of a text that names no place) is that error.
    if (tableArgument && tableArgument->GetType() != CellBase::ValueKindRange) {
        WorksheetError own;
        tableArgument->newValue(nullptr, false, stack, row, column, &own);
        if (own.HasError()) {
            error->SetErrorType(own.GetErrorType());
            return nullptr;
        }
    }
    if (!lookup || !tableArgument || tableArgument->GetType() != CellBase::ValueKindRange || !index) {
        error->SetInvalidArgs();
        return nullptr;
    }
    auto* table = cast<CellRange>(tableArgument);
    if (!table || !table->GetValid()) {
        error->SetInvalidReference();
        return nullptr;
    }
    const int32_t indexType = index->GetBaseType(stack, error);
    if (Failed(error)) return nullptr;
    if (indexType != CellTypeNumber) {
        error->SetInvalidArgs();
        return nullptr;
    }
    const int32_t k = TruncatedInt32(index->GetNumberValue(stack, row, column, false, error));
    if (Failed(error)) return nullptr;
    if (k < 1) {
        error->SetInvalidValue();
        return nullptr;
    }
    if (static_cast<uint32_t>(k) > (vertical ? table->GetWidth() : table->GetHeight())) {
        error->SetInvalidReference();
        return nullptr;
    }
    const uint32_t match = vertical ? node->GetVLookupRow(lookup, table, sorted, stack, row, column, error)
                                    : node->GetHLookupCol(lookup, table, sorted, stack, row, column, error);
    if (Failed(error)) return nullptr;
    Worksheet* sheet = table->GetRefWorksheet() ? table->GetRefWorksheet() : node->GetParentWorksheet();
    if (!sheet) return nullptr;
    const uint32_t offset = static_cast<uint32_t>(k - 1);
    const uint32_t resultRow = vertical ? match : table->GetTopRow() + offset;
    const uint32_t resultColumn = vertical ? table->GetLeftCol() + offset : match;
    Ref<Cell> cell = sheet->GetCell(resultColumn, resultRow);
    if (cell) FormulaEvaluation::NoteCellPlace(cell.get(), resultRow, resultColumn);
    return cell;
}

// A key cell as the exact lookup index holds it: read by the walk's own rules, and only when it is
// a constant whose reading can neither fail nor depend on other cells.
ExactLookupIndex::KeyValue exactLookupKeyOf(Cell* cell, MutableArray* stack, uint32_t row, uint32_t column) {
    using KeyValue = ExactLookupIndex::KeyValue;
    KeyValue value;
    if (!cell) return value;
    switch (cell->GetCellType()) {
        case CellTypeEmpty:
        case CellTypeText:
        case CellTypeNumber:
        case CellTypeDateTime:
        case CellTypeLogical:
        case CellTypeError: break;
        default: value.kind = KeyValue::NeedsWalk; return value;
    }
    if (typeid(*cell) != typeid(Cell)) {
        value.kind = KeyValue::NeedsWalk;
        return value;
    }
    WorksheetError scratch;
    const int32_t rank = LookupRank(cell->GetBaseType(stack, &scratch));
    if (!Failed(&scratch) && rank == 0) {
        value.kind = KeyValue::Number;
        value.number = cell->GetNumberValue(stack, row, column, false, &scratch);
    } else if (!Failed(&scratch) && rank == 2) {
        value.kind = KeyValue::Logical;
        value.number = cell->GetLogicalValue(stack, row, column, &scratch) ? 1.0 : 0.0;
    }
    if (Failed(&scratch)) value.kind = KeyValue::NeedsWalk;
    return value;
}

uint32_t FindLookupPosition(CalculatedCell* node, bool vertical, CellBase* lookup, CellRange* table, bool sorted,
                            MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) {
    LookupKey key;
    const int32_t type = lookup ? lookup->GetBaseType(stack, error) : CellTypeEmpty;
    if (Failed(error)) return 0;
    key.rank = LookupRank(type);
    switch (type) {
        case CellTypeText:
            key.text = lookup->newValue(nullptr, false, stack, row, column, error);
            if (!sorted && key.text && HasWildcards(key.text->view()))
                key.pattern = make<CellCriteria>(CellCriteria::CriteriaMatch, key.text.get());
            break;
        case CellTypeLogical: key.logical = lookup->GetLogicalValue(stack, row, column, error); break;
        case CellTypeNumber:
        case CellTypeDateTime: key.number = lookup->GetNumberValue(stack, row, column, false, error); break;
        case CellTypeError: FunctionArguments::RaiseErrorOf(lookup, stack, row, column, error); return 0;
        default: error->SetInvalidValue(); return 0;
    }
    if (Failed(error)) return 0;

    Worksheet* sheet = table->GetRefWorksheet() ? table->GetRefWorksheet() : node->GetParentWorksheet();
    // Key positions past what the sheet stores hold no cell and are skipped, so the walk stops
    // there.
    const uint32_t first = vertical ? table->GetTopRow() : table->GetLeftCol();
    uint32_t last = vertical ? table->GetBottomRow() : table->GetRightCol();
    const uint32_t stored = sheet ? (vertical ? sheet->GetRowCount() : sheet->GetColCount()) : 0;
    if (stored == 0) {
        error->SetNA();
        return 0;
    }
    if (last >= stored) last = stored - 1;
    // An exact lookup of a number or logical is answered from the key line's index where that
    // gives the walk's answer; a text key, whose equality is the locale's, is walked.
    if (!sorted && ExactLookupIndex::IsUsed() && sheet->IsCachingEnabled() && (key.rank == 0 || key.rank == 2)) {
        using KeyValue = ExactLookupIndex::KeyValue;
        KeyValue wanted;
        wanted.kind = key.rank == 0 ? KeyValue::Number : KeyValue::Logical;
        wanted.number = key.rank == 0 ? key.number : (key.logical ? 1.0 : 0.0);
        const uint32_t line = vertical ? table->GetLeftCol() : table->GetTopRow();
        auto read = [&](uint32_t at) {
            const uint32_t keyRow = vertical ? at : line;
            const uint32_t keyColumn = vertical ? line : at;
            Ref<Cell> cell = sheet->GetCell(keyColumn, keyRow);
            return exactLookupKeyOf(cell.get(), stack, keyRow, keyColumn);
        };
        uint32_t position = 0;
        switch (sheet->GetExactLookupIndex().Find(vertical, line, stored, first, last, wanted, read, &position)) {
            case ExactLookupIndex::Answer::Found: return position;
            case ExactLookupIndex::Answer::NotFound: error->SetNA(); return 0;
            case ExactLookupIndex::Answer::Walk: break;
        }
    }
    bool haveCandidate = false;
    uint32_t candidate = 0;
    for (uint32_t position = first; position <= last && position >= first; ++position) {
        const uint32_t keyRow = vertical ? position : table->GetTopRow();
        const uint32_t keyColumn = vertical ? table->GetLeftCol() : position;
        Ref<Cell> cell = sheet->GetCell(keyColumn, keyRow);
        if (!cell) continue;
        const int32_t c = key.Compare(cell.get(), stack, keyRow, keyColumn, error);
        if (c == 0) return position;
        if (c == 2 || !sorted) continue;
        if (c > 0) {
            haveCandidate = true;
            candidate = position;
        } else {
            break;
        }
    }
    if (sorted && haveCandidate) return candidate;
    if (!Failed(error)) error->SetNA();
    return 0;
}

}  // namespace

uint32_t CalculatedCell::GetVLookupRow(CellBase* lookup, CellRange* table, bool sorted, MutableArray* stack,
                                       uint32_t row, uint32_t column, WorksheetError* error) {
    return FindLookupPosition(this, true, lookup, table, sorted, stack, row, column, error);
}

uint32_t CalculatedCell::GetHLookupCol(CellBase* lookup, CellRange* table, bool sorted, MutableArray* stack,
                                       uint32_t row, uint32_t column, WorksheetError* error) {
    return FindLookupPosition(this, false, lookup, table, sorted, stack, row, column, error);
}

Ref<Cell> CalculatedCell::GetVLookupValue(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) {
    return FindLookupCell(this, true, stack, row, column, error);
}

Ref<Cell> CalculatedCell::GetHLookupValue(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) {
    return FindLookupCell(this, false, stack, row, column, error);
}

namespace {

Ref<String> FoundText(Cell* cell, CellFormat* format, MutableArray* stack, uint32_t row, uint32_t column,
                      WorksheetError* error) {
    if (Failed(error) || !cell) return nullptr;
    return cell->newValue(format, true, stack, row, column, error);
}

double FoundNumber(Cell* cell, MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) {
    if (Failed(error) || !cell) return 0.0;
    return cell->GetNumberValue(stack, row, column, false, error);
}

Ref<Date> FoundDate(Cell* cell, MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) {
    if (Failed(error) || !cell) return nullptr;
    return cell->GetDateValue(stack, row, column, error);
}

bool FoundLogical(Cell* cell, MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) {
    if (Failed(error) || !cell) return false;
    return cell->GetLogicalValue(stack, row, column, error);
}

int32_t FoundBaseType(Cell* cell, MutableArray* stack, WorksheetError* error) {
    if (Failed(error)) return BaseTypeUnset;
    if (!cell) return CellTypeEmpty;
    return cell->GetBaseType(stack, error);
}

}  // namespace

Ref<String> CalculatedCell::GetVLookupValueAsText(CellFormat* format, MutableArray* stack, uint32_t row,
                                                  uint32_t column, WorksheetError* error) {
    Ref<Cell> cell = GetVLookupValue(stack, row, column, error);
    return FoundText(cell.get(), format, stack, row, column, error);
}

Ref<String> CalculatedCell::GetHLookupValueAsText(CellFormat* format, MutableArray* stack, uint32_t row,
                                                  uint32_t column, WorksheetError* error) {
    Ref<Cell> cell = GetHLookupValue(stack, row, column, error);
    return FoundText(cell.get(), format, stack, row, column, error);
}

double CalculatedCell::GetVLookupValueAsNumber(MutableArray* stack, uint32_t row, uint32_t column,
                                               WorksheetError* error) {
    Ref<Cell> cell = GetVLookupValue(stack, row, column, error);
    return FoundNumber(cell.get(), stack, row, column, error);
}

double CalculatedCell::GetHLookupValueAsNumber(MutableArray* stack, uint32_t row, uint32_t column,
                                               WorksheetError* error) {
    Ref<Cell> cell = GetHLookupValue(stack, row, column, error);
    return FoundNumber(cell.get(), stack, row, column, error);
}

Ref<Date> CalculatedCell::GetVLookupValueAsDate(MutableArray* stack, uint32_t row, uint32_t column,
                                                WorksheetError* error) {
    Ref<Cell> cell = GetVLookupValue(stack, row, column, error);
    return FoundDate(cell.get(), stack, row, column, error);
}

Ref<Date> CalculatedCell::GetHLookupValueAsDate(MutableArray* stack, uint32_t row, uint32_t column,
                                                WorksheetError* error) {
    Ref<Cell> cell = GetHLookupValue(stack, row, column, error);
    return FoundDate(cell.get(), stack, row, column, error);
}

bool CalculatedCell::GetVLookupValueAsLogical(MutableArray* stack, uint32_t row, uint32_t column,
                                              WorksheetError* error) {
    Ref<Cell> cell = GetVLookupValue(stack, row, column, error);
    return FoundLogical(cell.get(), stack, row, column, error);
}

bool CalculatedCell::GetHLookupValueAsLogical(MutableArray* stack, uint32_t row, uint32_t column,
                                              WorksheetError* error) {
    Ref<Cell> cell = GetHLookupValue(stack, row, column, error);
    return FoundLogical(cell.get(), stack, row, column, error);
}

int32_t CalculatedCell::GetVLookupBaseType(MutableArray* stack, CellContext* context, WorksheetError* error) {
    Ref<Cell> cell = GetVLookupValue(stack, context ? context->m_uiRow : 0, context ? context->m_uiCol : 0, error);
    return FoundBaseType(cell.get(), stack, error);
}

int32_t CalculatedCell::GetHLookupBaseType(MutableArray* stack, CellContext* context, WorksheetError* error) {
    Ref<Cell> cell = GetHLookupValue(stack, context ? context->m_uiRow : 0, context ? context->m_uiCol : 0, error);
    return FoundBaseType(cell.get(), stack, error);
}

// --- FIND and SEARCH ----------------------------------------------------------------------------------

double CalculatedCell::DoGetSearchValueAsNumber(bool caseSensitive, MutableArray* stack, uint32_t row, uint32_t column,
                                                WorksheetError* error) {
    const uint32_t count = GetArgumentCount();
    if (count != 2 && count != 3) {
        error->SetInvalidArgs();
        return 0.0;
    }
    const Ref<Array> args = GetCallArguments(stack, row, column);
    uint32_t start = 0;
    if (count == 3) {
        Ref<CellBase> keep;
        CellBase* startArgument = FunctionHandler::WrittenArgument(args.get(), 2);
        if (!startArgument ||
            (startArgument->GetType() == CellBase::ValueKindRange &&
             (!cast<CellRange>(startArgument) || cast<CellRange>(startArgument)->GetPositionCount() != 1))) {
            error->SetInvalidArgs();
            return 0.0;
        }
        startArgument = FunctionArguments::SingleValue(startArgument, keep, error);
        if (Failed(error)) return 0.0;
        const int32_t type = startArgument ? startArgument->GetBaseType(stack, error) : CellTypeEmpty;
        if (Failed(error)) return 0.0;
        switch (type) {
            case CellTypeEmpty: break;
            case CellTypeNumber: {
                const double number = std::trunc(startArgument->GetNumberValue(stack, row, column, false, error));
                const uint32_t u =
                    (number >= 1.0) ? (number >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(number)) : 0;
                if (u == 0) {
                    error->SetInvalidArgs();
                    return 0.0;
                }
                start = u - 1;
                break;
            }
            case CellTypeError: FunctionArguments::RaiseErrorOf(startArgument, stack, row, column, error); return 0.0;
            default: error->SetInvalidValue(); return 0.0;
        }
    }
    if (Failed(error)) return 0.0;
    Ref<CellBase> keepFind;
    Ref<CellBase> keepWithin;
    CellBase* find = FunctionHandler::WrittenArgument(args.get(), 0);
    CellBase* within = FunctionHandler::WrittenArgument(args.get(), 1);
    for (CellBase** argument : {&find, &within}) {
        if (!*argument) {
            error->SetInvalidArgs();
            return 0.0;
        }
        if ((*argument)->GetType() == CellBase::ValueKindRange) {
            auto* range = cast<CellRange>(*argument);
            if (!range || range->GetPositionCount() != 1) {
                error->SetInvalidArgs();
                return 0.0;
            }
            *argument = FunctionArguments::SingleValue(*argument, argument == &find ? keepFind : keepWithin, error);
            if (Failed(error)) return 0.0;
        }
    }
    Ref<String> findText = find ? find->newValue(nullptr, false, stack, row, column, error) : nullptr;
    Ref<String> withinText = within ? within->newValue(nullptr, false, stack, row, column, error) : nullptr;
    if (Failed(error)) return 0.0;
    const uint32_t length = withinText ? withinText->length() : 0;
    // A start past the end of the text, and an empty text sought, find nothing.
    if (start >= length || !findText || findText->length() == 0) {
        error->SetInvalidValue();
        return 0.0;
    }
    int32_t position = -1;
    if (caseSensitive) position = RR::FindStringFrom(withinText.get(), findText.get(), start);
    else if (HasWildcards(findText->view())) position = FindWildcardFrom(withinText->view(), findText->view(), start);
    else position = RR::FindStringFromNoCase(withinText.get(), findText.get(), start);
    if (position < 0) {
        error->SetInvalidValue();
        return 0.0;
    }
    return static_cast<double>(position) + 1.0;
}

double CalculatedCell::GetFindValueAsNumber(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) {
    return DoGetSearchValueAsNumber(true, stack, row, column, error);
}

double CalculatedCell::GetSearchValueAsNumber(MutableArray* stack, uint32_t row, uint32_t column,
                                              WorksheetError* error) {
    return DoGetSearchValueAsNumber(false, stack, row, column, error);
}

}  // namespace tsr
