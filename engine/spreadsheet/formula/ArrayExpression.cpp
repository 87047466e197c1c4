#include "engine/spreadsheet/formula/ArrayExpression.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellArray.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/cells/CellType.h"
#include "engine/spreadsheet/formula/CalculatedCell.h"
#include "engine/spreadsheet/functions/ArgumentValues.h"
#include "engine/spreadsheet/functions/FunctionArguments.h"
#include "engine/spreadsheet/functions/FunctionHandler.h"
#include "engine/spreadsheet/functions/LookupFunctions.h"
#include "engine/spreadsheet/functions/MathKernels.h"
#include "platform/foundation/Null.h"

namespace tsr::ArrayExpression {

namespace {

using Node = CalculatedCell;

// The formula node an operand of a tree holds, or null for any other operand.
Ref<CalculatedCell> NodeOfOperand(CellBase* value) {
    auto* cell = dynamic_cast<Cell*>(value);
    if (!cell || cell->GetCellType() != CellTypeFormula) return nullptr;
    return cell->GetFormulaNode();
}

bool IsElementOperator(int32_t kind) {
    switch (kind) {
        case Node::NodeAdd:
        case Node::NodeSubtract:
        case Node::NodeMultiply:
        case Node::NodeDivide:
        case Node::NodePower:
        case Node::NodeEqual:
        case Node::NodeNotEqual:
        case Node::NodeLess:
        case Node::NodeGreater:
        case Node::NodeGreaterEqual:
        case Node::NodeLessEqual:
        case Node::NodeConcatenate:
        case Node::NodeNegate:
        case Node::NodeUnaryPlus:
        case Node::NodePercent: return true;
        default: return false;
    }
}

// Functions whose value is an array: in an array formula each cell of the range shows its
// element ({=ROW(A1:A3)} shows 1, 2 and 3); anywhere else the function's handler answers.
constexpr int32_t kArrayFunctionRow = 51;
constexpr int32_t kArrayFunctionColumn = 52;
constexpr int32_t kArrayFunctionTranspose = 57;
constexpr int32_t kArrayFunctionMatrixProduct = 69;
constexpr int32_t kArrayFunctionInverse = 68;
constexpr int32_t kArrayFunctionFrequency = 433;
constexpr int32_t kArrayFunctionLinest = 409;
constexpr int32_t kArrayFunctionTrend = 410;
constexpr int32_t kArrayFunctionLogest = 411;
constexpr int32_t kArrayFunctionGrowth = 412;

bool IsArrayFunction(const Node* node) {
    if (node->GetType() != Node::NodeFunction) return false;
    switch (node->GetFunction()) {
        case kArrayFunctionRow:
        case kArrayFunctionColumn: return node->GetArgumentCount() == 1;
        case kArrayFunctionTranspose:
        case kArrayFunctionInverse: return node->GetArgumentCount() == 1;
        case kArrayFunctionMatrixProduct:
        case kArrayFunctionFrequency: return node->GetArgumentCount() == 2;
        case kArrayFunctionLinest:
        case kArrayFunctionTrend:
        case kArrayFunctionLogest:
        case kArrayFunctionGrowth: return node->GetArgumentCount() >= 1 && node->GetArgumentCount() <= 4;
        default: return false;
    }
}

// Functions of one value in every argument. Read element by element, a range or an array in an
// argument's place gives the call once for each element: {=SUM(LEN(A1:A3))} adds three lengths,
// {=SUM(IF(A1:A9>0,A1:A9))} the positive cells. A function that takes several values in one
// argument (SUM, INDEX, MATCH, COUNTIF) reads the range itself and is not among them.
bool IsFunctionOfOneValue(const Node* node) {
    if (node->GetType() != Node::NodeFunction) return false;
    static const std::unordered_set<int32_t> functions = WorkbookHelper::FunctionIdsNamed(
        {u"ABS",     u"INT",        u"ROUND",    u"ROUNDUP", u"ROUNDDOWN", u"SIGN",    u"SQRT",      u"EXP",
         u"LN",      u"LOG10",      u"MOD",      u"POWER",   u"LEN",       u"VALUE",   u"TIMEVALUE", u"DATEVALUE",
         u"UPPER",   u"LOWER",      u"PROPER",   u"TRIM",    u"LEFT",      u"RIGHT",   u"MID",       u"FIND",
         u"SEARCH",  u"SUBSTITUTE", u"REPT",     u"EXACT",   u"TEXT",      u"CODE",    u"CHAR",      u"IF",
         u"IFERROR", u"NOT",        u"ISNUMBER", u"ISTEXT",  u"ISNONTEXT", u"ISBLANK", u"ISERROR",   u"ISERR",
         u"ISNA",    u"ISLOGICAL",  u"YEAR",     u"MONTH",   u"DAY",       u"HOUR",    u"MINUTE",    u"SECOND",
         u"WEEKDAY", u"DATE",       u"TIME"});
    return functions.count(node->GetFunction()) > 0;
}

// The range an operand names, written bare or as a range formula; null for anything else.
CellRange* RangeOfOperand(CellBase* value) {
    if (!value) return nullptr;
    if (value->GetType() == CellBase::ValueKindRange) return dynamic_cast<CellRange*>(value);
    Ref<CalculatedCell> node = NodeOfOperand(value);
    if (!node || node->GetType() != Node::NodeRange || !node->GetLHS()) return nullptr;
    if (node->GetLHS()->GetType() != CellBase::ValueKindRange) return nullptr;
    return dynamic_cast<CellRange*>(node->GetLHS());
}

// How deep an expression is followed element by element; a deeper one (only a made-up formula
// nests operators so) is taken as one value by Spreads and refused as #VALUE! by EvaluateInto, so
// neither recursion can run the stack out.
constexpr uint32_t kMaxDepth = 64;

// Whether anything under the value spreads into several elements.
bool Spreads(CellBase* value, uint32_t depth = 0) {
    if (!value || depth > kMaxDepth) return false;
    if (value->GetType() == CellBase::ValueKindRange) {
        auto* range = dynamic_cast<CellRange*>(value);
        return range && range->GetPositionCount() > 1;
    }
    if (value->GetType() == CellBase::ValueKindArray) return true;
    Ref<CalculatedCell> node = NodeOfOperand(value);
    if (!node) return false;
    switch (node->GetType()) {
        case Node::NodeRange:
        case Node::NodeArray:
        case Node::NodeConstant: return Spreads(node->GetLHS(), depth + 1);
        case Node::NodeRangeOperator: return true;
        case Node::NodeFunction: {
            // The reference INDIRECT or OFFSET makes is known only once the call is evaluated: it
            // may be a range of several cells.
            if (LookupFunctions::MakesReference(node->GetFunction())) return true;
            if (IsFunctionOfOneValue(node.get())) {
                for (uint32_t i = 0; i < node->GetArgumentCount(); ++i)
                    if (Spreads(node->GetArgument(i), depth + 1)) return true;
                return false;
            }
            if (!IsArrayFunction(node.get())) return false;
            if (node->GetFunction() == kArrayFunctionRow || node->GetFunction() == kArrayFunctionColumn) {
                CellRange* range = RangeOfOperand(node->GetArgument(0));
                if (!range) return false;
                return node->GetFunction() == kArrayFunctionRow ? range->GetHeight() > 1 : range->GetWidth() > 1;
            }
            for (uint32_t i = 0; i < node->GetArgumentCount(); ++i) {
                if (Spreads(node->GetArgument(i), depth + 1)) return true;
            }
            return false;
        }
        default:
            if (!IsElementOperator(node->GetType())) return false;
            return Spreads(node->GetLHS(), depth + 1) || Spreads(node->GetRHS(), depth + 1);
    }
}

Element ErrorElement(int32_t code) {
    Element e;
    e.type = CellTypeError;
    e.number = code;
    return e;
}

// One value read as an element: a date is its serial number, an error value its code.
Element ElementOf(CellBase* value, MutableArray* stack, uint32_t row, uint32_t column) {
    Element e;
    if (!value) return e;
    WorksheetError error;
    const int32_t type = value->GetBaseType(stack, &error);
    if (error.HasError()) return ErrorElement(error.GetErrorType());
    switch (type) {
        case CellTypeEmpty: return e;
        case CellTypeError:
            FunctionArguments::RaiseErrorOf(value, stack, row, column, &error);
            return ErrorElement(error.HasError() ? error.GetErrorType() : ErrorValue);
        case CellTypeText: {
            e.type = CellTypeText;
            e.text = value->newValue(nullptr, false, stack, row, column, &error);
            if (!e.text) e.text = String::create(std::u16string());
            break;
        }
        case CellTypeLogical:
            e.type = CellTypeLogical;
            e.number = value->GetLogicalValue(stack, row, column, &error) ? 1.0 : 0.0;
            break;
        case CellTypeNumber:
        case CellTypeDateTime:
            e.type = CellTypeNumber;
            e.number = value->GetNumberValue(stack, row, column, false, &error);
            break;
        default: return ErrorElement(ErrorValue);
    }
    return error.HasError() ? ErrorElement(error.GetErrorType()) : e;
}

bool TooLarge(uint64_t rows, uint64_t columns, WorksheetError* error) {
    if (rows * columns <= kMaxElements) return false;
    error->SetInvalidValue();
    return true;
}

bool RangeElements(CellRange* range, MutableArray* stack, uint32_t row, uint32_t column, Value* out,
                   WorksheetError* error) {
    if (!range->GetValid()) {
        error->SetInvalidReference();
        return false;
    }
    if (TooLarge(range->GetHeight(), range->GetWidth(), error)) return false;
    out->rows = range->GetHeight();
    out->columns = range->GetWidth();
    out->elements.assign(static_cast<size_t>(range->GetPositionCount()), Element{});
    // Only the stored cells are read; every other position is empty.
    const uint32_t top = range->GetTopRow(), left = range->GetLeftCol();
    range->ForEachStoredCell([&](uint32_t cellRow, uint32_t cellColumn, Cell* cell) {
        const uint64_t index = uint64_t{cellRow - top} * out->columns + (cellColumn - left);
        if (index < out->elements.size()) out->elements[index] = ElementOf(cell, stack, row, column);
        return true;
    });
    return true;
}

bool ArrayElements(CellArray* array, MutableArray* stack, uint32_t row, uint32_t column, Value* out,
                   WorksheetError* error) {
    const uint32_t rows = array->GetRowCount(), columns = array->GetColumnCount();
    if (rows == 0 || columns == 0) {
        *out = Value{};
        out->elements.push_back(ErrorElement(ErrorValue));
        return true;
    }
    if (TooLarge(rows, columns, error)) return false;
    out->rows = rows;
    out->columns = columns;
    out->elements.clear();
    out->elements.reserve(size_t{rows} * columns);
    for (uint32_t r = 0; r < rows; ++r) {
        for (uint32_t c = 0; c < columns; ++c) {
            WorksheetError missing;
            CellBase* entry = array->GetCellInArray(r, c, &missing);
            out->elements.push_back(missing.HasError() ? ErrorElement(ErrorNA) : ElementOf(entry, stack, row, column));
        }
    }
    return true;
}

// An element as an operand of arithmetic: a truth value is 1 or 0, an empty one 0, a text the
// number it spells.
bool ArithmeticNumber(const Element& e, double* number, int32_t* errorCode) {
    switch (e.type) {
        case CellTypeError: *errorCode = static_cast<int32_t>(e.number); return false;
        case CellTypeText:
            if (e.text && ArgumentValues::NumberFromText(e.text->u16(), number)) return true;
            *errorCode = ErrorValue;
            return false;
        case CellTypeEmpty: *number = 0.0; return true;
        default: *number = e.number; return true;
    }
}

Element NumberElement(double number) {
    if (!std::isfinite(number)) return ErrorElement(ErrorNum);
    Element e;
    e.type = CellTypeNumber;
    e.number = number;
    return e;
}

Element Arithmetic(int32_t kind, const Element& a, const Element& b) {
    double left = 0.0, right = 0.0;
    int32_t code = ErrorValue;
    if (!ArithmeticNumber(a, &left, &code) || !ArithmeticNumber(b, &right, &code)) return ErrorElement(code);
    switch (kind) {
        case Node::NodeAdd: return NumberElement(left + right);
        case Node::NodeSubtract: return NumberElement(left - right);
        case Node::NodeMultiply: return NumberElement(left * right);
        case Node::NodeDivide: return right == 0.0 ? ErrorElement(ErrorDivZero) : NumberElement(left / right);
        default: return NumberElement(std::pow(left, right));
    }
}

// Spreadsheets order numbers before texts before truth values; an empty element is the empty
// value of the other side's kind.
int32_t KindRank(int32_t type) { return type == CellTypeText ? 1 : type == CellTypeLogical ? 2 : 0; }

Element Comparison(int32_t kind, Element a, Element b) {
    if (a.type == CellTypeError) return a;
    if (b.type == CellTypeError) return b;
    auto asEmptyOf = [](Element& empty, const Element& other) {
        if (empty.type != CellTypeEmpty) return;
        empty.type = other.type == CellTypeEmpty ? CellTypeNumber : other.type;
        empty.number = 0.0;
        if (empty.type == CellTypeText) empty.text = String::create(std::u16string());
    };
    asEmptyOf(a, b);
    asEmptyOf(b, a);
    int32_t c = 0;
    if (KindRank(a.type) != KindRank(b.type)) {
        c = KindRank(a.type) < KindRank(b.type) ? -1 : 1;
    } else if (a.type == CellTypeText) {
        c = RirizoReruzu::CompareStringsNoCase(a.text.get(), b.text.get());
    } else {
        double l = a.number, r = b.number;
        // Numbers that show the same at 15 significant digits are equal, as in a formula's own
        // comparison.
        if (l != r && FunctionKernels::ApproxValue(l) == FunctionKernels::ApproxValue(r)) r = l;
        c = l < r ? -1 : (l > r ? 1 : 0);
    }
    bool result = false;
    switch (kind) {
        case Node::NodeEqual: result = c == 0; break;
        case Node::NodeNotEqual: result = c != 0; break;
        case Node::NodeLess: result = c < 0; break;
        case Node::NodeGreater: result = c > 0; break;
        case Node::NodeGreaterEqual: result = c >= 0; break;
        default: result = c <= 0; break;
    }
    Element e;
    e.type = CellTypeLogical;
    e.number = result ? 1.0 : 0.0;
    return e;
}

Element Unary(int32_t kind, const Element& a) {
    if (kind == Node::NodeUnaryPlus) return a;
    double value = 0.0;
    int32_t code = ErrorValue;
    if (!ArithmeticNumber(a, &value, &code)) return ErrorElement(code);
    return NumberElement(kind == Node::NodeNegate ? -value : value / 100.0);
}

// The element at (r, c) of a value of the combined shape: a single value serves every position,
// a single row every row and a single column every column; past the value's own shape it is #N/A.
const Element* ElementAt(const Value& v, uint32_t r, uint32_t c) {
    const uint32_t vr = v.rows == 1 ? 0 : r, vc = v.columns == 1 ? 0 : c;
    if (vr >= v.rows || vc >= v.columns) return nullptr;
    return &v.elements[size_t{vr} * v.columns + vc];
}

// Two elements joined as "&" joins two values: a number by its value in general form, a truth
// value as TRUE or FALSE, an empty element as no text; an error on either side is the result.
Element Joined(const Element& a, const Element& b, MutableArray* stack, uint32_t row, uint32_t column) {
    if (a.type == CellTypeError) return a;
    if (b.type == CellTypeError) return b;
    WorksheetError error;
    std::u16string text = ArgumentValues::Text(ConstantCell(a).get(), stack, row, column, &error);
    text += ArgumentValues::Text(ConstantCell(b).get(), stack, row, column, &error);
    if (error.HasError()) return ErrorElement(error.GetErrorType());
    Element e;
    e.type = CellTypeText;
    e.text = String::create(std::move(text));
    return e;
}

bool Combine(int32_t kind, const Value& a, const Value& b, MutableArray* stack, uint32_t row, uint32_t column,
             Value* out, WorksheetError* error) {
    const uint32_t rows = std::max(a.rows, b.rows), columns = std::max(a.columns, b.columns);
    if (TooLarge(rows, columns, error)) return false;
    Value result;
    result.rows = rows;
    result.columns = columns;
    result.elements.reserve(size_t{rows} * columns);
    const bool arithmetic = kind == Node::NodeAdd || kind == Node::NodeSubtract || kind == Node::NodeMultiply ||
                            kind == Node::NodeDivide || kind == Node::NodePower;
    for (uint32_t r = 0; r < rows; ++r) {
        for (uint32_t c = 0; c < columns; ++c) {
            const Element* left = ElementAt(a, r, c);
            const Element* right = ElementAt(b, r, c);
            if (!left || !right) result.elements.push_back(ErrorElement(ErrorNA));
            else if (left->type == CellTypeError) result.elements.push_back(*left);
            else if (arithmetic) result.elements.push_back(Arithmetic(kind, *left, *right));
            else if (kind == Node::NodeConcatenate)
                result.elements.push_back(Joined(*left, *right, stack, row, column));
            else result.elements.push_back(Comparison(kind, *left, *right));
        }
    }
    *out = std::move(result);
    return true;
}

bool EvaluateInto(CellBase* value, MutableArray* stack, uint32_t row, uint32_t column, Value* out,
                  WorksheetError* error, uint32_t depth = 0);

// The row or column numbers of a range, one per row (a column of them) or per column (a row).
bool PlaceNumbers(bool rows, CellRange* range, Value* out, WorksheetError* error) {
    if (!range->GetValid()) {
        error->SetInvalidReference();
        return false;
    }
    const uint32_t count = rows ? range->GetHeight() : range->GetWidth();
    const uint32_t first = rows ? range->GetTopRow() : range->GetLeftCol();
    out->rows = rows ? count : 1;
    out->columns = rows ? 1 : count;
    out->elements.clear();
    out->elements.reserve(count);
    for (uint32_t i = 0; i < count; ++i) out->elements.push_back(NumberElement(double{first} + i + 1));
    return true;
}

void Transpose(Value* value) {
    Value turned;
    turned.rows = value->columns;
    turned.columns = value->rows;
    turned.elements.reserve(value->elements.size());
    for (uint32_t r = 0; r < turned.rows; ++r) {
        for (uint32_t c = 0; c < turned.columns; ++c)
            turned.elements.push_back(value->elements[size_t{c} * value->columns + r]);
    }
    *value = std::move(turned);
}

// The matrix product: as in other spreadsheets, shapes that do not fit or an element that is not
// a number (an empty cell, a text, a truth value) make the whole product #VALUE!, and an error
// element makes it that error.
bool MatrixProduct(const Value& a, const Value& b, Value* out, WorksheetError* error) {
    *out = Value{};
    auto fails = [&](int32_t code) {
        out->elements.assign(1, ErrorElement(code));
        return true;
    };
    if (a.columns != b.rows) return fails(ErrorValue);
    for (const Value* side : {&a, &b}) {
        for (const Element& e : side->elements) {
            if (e.type == CellTypeError) return fails(static_cast<int32_t>(e.number));
            if (e.type != CellTypeNumber) return fails(ErrorValue);
        }
    }
    if (TooLarge(a.rows, b.columns, error) || TooLarge(uint64_t{a.rows} * b.columns, a.columns, error)) return false;
    out->rows = a.rows;
    out->columns = b.columns;
    out->elements.reserve(size_t{a.rows} * b.columns);
    for (uint32_t r = 0; r < a.rows; ++r) {
        for (uint32_t c = 0; c < b.columns; ++c) {
            double sum = 0.0;
            for (uint32_t k = 0; k < a.columns; ++k)
                sum += a.elements[size_t{r} * a.columns + k].number * b.elements[size_t{k} * b.columns + c].number;
            out->elements.push_back(NumberElement(sum));
        }
    }
    return true;
}

// The inverse of a square matrix by Gauss-Jordan elimination, the largest pivot of each column
// first: as in other spreadsheets a matrix that is not square or holds anything but numbers is
// #VALUE!, one without an inverse (a pivot of 0) #NUM!, and an error element makes it that error.
bool MatrixInverse(const Value& a, Value* out, WorksheetError* error) {
    auto fails = [&](int32_t code) {
        *out = Value{};
        out->elements.assign(1, ErrorElement(code));
        return true;
    };
    for (const Element& e : a.elements) {
        if (e.type == CellTypeError) return fails(static_cast<int32_t>(e.number));
        if (e.type != CellTypeNumber) return fails(ErrorValue);
    }
    if (a.rows != a.columns) return fails(ErrorValue);
    const size_t n = a.rows;
    if (TooLarge(n, 2 * n, error)) return false;
    // The matrix with the identity beside it, row by row.
    std::vector<double> m(n * 2 * n, 0.0);
    for (size_t r = 0; r < n; ++r) {
        for (size_t c = 0; c < n; ++c) m[r * 2 * n + c] = a.elements[r * n + c].number;
        m[r * 2 * n + n + r] = 1.0;
    }
    for (size_t c = 0; c < n; ++c) {
        size_t pivot = c;
        for (size_t r = c + 1; r < n; ++r)
            if (std::fabs(m[r * 2 * n + c]) > std::fabs(m[pivot * 2 * n + c])) pivot = r;
        if (m[pivot * 2 * n + c] == 0.0) return fails(ErrorNum);
        if (pivot != c)
            for (size_t k = 0; k < 2 * n; ++k) std::swap(m[pivot * 2 * n + k], m[c * 2 * n + k]);
        const double head = m[c * 2 * n + c];
        for (size_t k = 0; k < 2 * n; ++k) m[c * 2 * n + k] /= head;
        for (size_t r = 0; r < n; ++r) {
            const double factor = m[r * 2 * n + c];
            if (r == c || factor == 0.0) continue;
            for (size_t k = 0; k < 2 * n; ++k) m[r * 2 * n + k] -= factor * m[c * 2 * n + k];
        }
    }
    *out = Value{};
    out->rows = out->columns = static_cast<uint32_t>(n);
    out->elements.reserve(n * n);
    for (size_t r = 0; r < n; ++r)
        for (size_t c = 0; c < n; ++c) out->elements.push_back(NumberElement(m[r * 2 * n + n + c]));
    return true;
}

// FREQUENCY: how many numbers of the data fall at or below each bin and above the one below it,
// and how many above the highest bin, one count a row; the bins may come in any order.
void Frequency(const Value& data, const Value& bins, Value* out) {
    std::vector<std::pair<double, size_t>> sorted;
    for (const Element& e : bins.elements)
        if (e.type == CellTypeNumber) sorted.emplace_back(e.number, sorted.size());
    std::sort(sorted.begin(), sorted.end());
    std::vector<double> counts(sorted.size() + 1, 0.0);
    for (const Element& e : data.elements) {
        if (e.type != CellTypeNumber) continue;
        const auto at = std::lower_bound(sorted.begin(), sorted.end(), e.number,
                                         [](const std::pair<double, size_t>& bin, double v) { return bin.first < v; });
        counts[at == sorted.end() ? sorted.size() : at->second] += 1.0;
    }
    *out = Value{};
    out->rows = static_cast<uint32_t>(counts.size());
    out->columns = 1;
    for (double count : counts) out->elements.push_back(NumberElement(count));
}

// The least-squares line through the pairs, of one x for each y, through the origin unless the
// constant is kept; with the statistics LINEST and LOGEST add under it.
struct LineFit {
    double slope = 0.0;
    double intercept = 0.0;
    double slopeError = 0.0;
    double interceptError = 0.0;
    double r2 = 0.0;
    double yError = 0.0;
    double f = 0.0;
    double degrees = 0.0;
    double regression = 0.0;
    double residual = 0.0;
};

LineFit FitLine(const std::vector<double>& x, const std::vector<double>& y, bool constant) {
    LineFit fit;
    const double n = static_cast<double>(x.size());
    double mx = 0.0, my = 0.0;
    if (constant) {
        for (size_t i = 0; i < x.size(); ++i) mx += x[i], my += y[i];
        mx /= n;
        my /= n;
    }
    double sxx = 0.0, sxy = 0.0;
    for (size_t i = 0; i < x.size(); ++i) {
        sxx += (x[i] - mx) * (x[i] - mx);
        sxy += (x[i] - mx) * (y[i] - my);
    }
    fit.slope = sxy / sxx;
    fit.intercept = constant ? my - fit.slope * mx : 0.0;
    for (size_t i = 0; i < x.size(); ++i) {
        const double fitted = fit.intercept + fit.slope * x[i];
        fit.residual += (y[i] - fitted) * (y[i] - fitted);
        fit.regression += constant ? (fitted - my) * (fitted - my) : fitted * fitted;
    }
    fit.degrees = n - (constant ? 2.0 : 1.0);
    fit.r2 = fit.regression / (fit.regression + fit.residual);
    fit.yError = std::sqrt(fit.residual / fit.degrees);
    fit.slopeError = fit.yError / std::sqrt(sxx);
    fit.interceptError = constant ? fit.yError * std::sqrt(1.0 / n + mx * mx / sxx) : 0.0;
    fit.f = fit.regression / (fit.residual / fit.degrees);
    return fit;
}

// LINEST, TREND, LOGEST and GROWTH of one x: the known y's, the known x's (1, 2, 3 ... when left
// out), for TREND and GROWTH the new x's (the known ones when left out), whether to keep the
// constant (TRUE when left out) and, for LINEST and LOGEST, the statistics. LOGEST and GROWTH fit
// the logarithms of the y's, #NUM! for one not above 0. Known x's of several columns (or rows)
// for one column (or row) of y's are #VALUE!: the fit of several x's is not made.
bool Regression(Node* node, MutableArray* stack, uint32_t row, uint32_t column, Value* out, WorksheetError* error,
                uint32_t depth) {
    const int32_t function = node->GetFunction();
    const bool logarithmic = function == kArrayFunctionLogest || function == kArrayFunctionGrowth;
    const bool predicts = function == kArrayFunctionTrend || function == kArrayFunctionGrowth;
    auto fails = [&](int32_t code) {
        *out = Value{};
        out->elements.assign(1, ErrorElement(code));
        return true;
    };
    const auto given = [&](uint32_t i) {
        CellBase* argument = i < node->GetArgumentCount() ? node->GetArgument(i) : nullptr;
        return argument && argument != static_cast<Object*>(Null::null()) ? argument : nullptr;
    };
    Value ys, xs, news, flag, stats;
    if (!EvaluateInto(given(0), stack, row, column, &ys, error, depth + 1)) return false;
    const bool xsGiven = given(1) != nullptr;
    if (xsGiven && !EvaluateInto(given(1), stack, row, column, &xs, error, depth + 1)) return false;
    const uint32_t flagAt = predicts ? 3 : 2;
    if (predicts && given(2) && !EvaluateInto(given(2), stack, row, column, &news, error, depth + 1)) return false;
    if (given(flagAt) && !EvaluateInto(given(flagAt), stack, row, column, &flag, error, depth + 1)) return false;
    if (!predicts && given(3) && !EvaluateInto(given(3), stack, row, column, &stats, error, depth + 1)) return false;
    const auto truth = [](const Value& v, bool otherwise) {
        if (v.elements.empty() || v.elements[0].type == CellTypeEmpty) return otherwise;
        return v.elements[0].number != 0.0;
    };
    const bool constant = truth(flag, true), withStats = truth(stats, false);
    if (!xsGiven) {
        xs = Value{};
        xs.rows = ys.rows;
        xs.columns = ys.columns;
        for (size_t i = 0; i < ys.elements.size(); ++i) xs.elements.push_back(NumberElement(double(i + 1)));
    }
    if (xs.elements.size() != ys.elements.size()) {
        const bool severalXs = (ys.columns == 1 && xs.rows == ys.rows && xs.columns > 1) ||
                               (ys.rows == 1 && xs.columns == ys.columns && xs.rows > 1);
        return fails(severalXs ? ErrorValue : ErrorRef);
    }
    std::vector<double> x, y;
    for (size_t i = 0; i < ys.elements.size(); ++i) {
        for (const Element* e : {&ys.elements[i], &xs.elements[i]})
            if (e->type == CellTypeError) return fails(static_cast<int32_t>(e->number));
        if (ys.elements[i].type != CellTypeNumber || xs.elements[i].type != CellTypeNumber) return fails(ErrorValue);
        double value = ys.elements[i].number;
        if (logarithmic) {
            if (!(value > 0.0)) return fails(ErrorNum);
            value = std::log(value);
        }
        y.push_back(value);
        x.push_back(xs.elements[i].number);
    }
    if (y.size() < (constant ? 2u : 1u)) return fails(ErrorValue);
    const LineFit fit = FitLine(x, y, constant);
    if (!std::isfinite(fit.slope) || !std::isfinite(fit.intercept)) return fails(ErrorDivZero);
    const auto level = [&](double v) { return logarithmic ? std::exp(v) : v; };
    *out = Value{};
    if (predicts) {
        const Value& at = given(2) ? news : xs;
        out->rows = at.rows;
        out->columns = at.columns;
        for (const Element& e : at.elements) {
            if (e.type == CellTypeError) out->elements.push_back(e);
            else if (e.type != CellTypeNumber) out->elements.push_back(ErrorElement(ErrorValue));
            else out->elements.push_back(NumberElement(level(fit.intercept + fit.slope * e.number)));
        }
        return true;
    }
    out->columns = 2;
    out->rows = withStats ? 5 : 1;
    out->elements = {NumberElement(level(fit.slope)), NumberElement(level(fit.intercept))};
    if (!withStats) return true;
    const auto statistic = [](double v) { return std::isfinite(v) ? NumberElement(v) : ErrorElement(ErrorDivZero); };
    out->elements.push_back(statistic(fit.slopeError));
    out->elements.push_back(constant ? statistic(fit.interceptError) : ErrorElement(ErrorNA));
    for (double v : {fit.r2, fit.yError, fit.f, fit.degrees, fit.regression, fit.residual})
        out->elements.push_back(statistic(v));
    return true;
}

bool ArrayFunction(Node* node, MutableArray* stack, uint32_t row, uint32_t column, Value* out, WorksheetError* error,
                   uint32_t depth) {
    switch (node->GetFunction()) {
        case kArrayFunctionRow:
        case kArrayFunctionColumn: {
            CellRange* range = RangeOfOperand(node->GetArgument(0));
            if (!range) {
                error->SetInvalidValue();
                return false;
            }
            return PlaceNumbers(node->GetFunction() == kArrayFunctionRow, range, out, error);
        }
        case kArrayFunctionTranspose:
            if (!EvaluateInto(node->GetArgument(0), stack, row, column, out, error, depth + 1)) return false;
            Transpose(out);
            return true;
        case kArrayFunctionFrequency: {
            Value data, bins;
            if (!EvaluateInto(node->GetArgument(0), stack, row, column, &data, error, depth + 1) ||
                !EvaluateInto(node->GetArgument(1), stack, row, column, &bins, error, depth + 1))
                return false;
            Frequency(data, bins, out);
            return true;
        }
        case kArrayFunctionLinest:
        case kArrayFunctionTrend:
        case kArrayFunctionLogest:
        case kArrayFunctionGrowth: return Regression(node, stack, row, column, out, error, depth);
        case kArrayFunctionInverse: {
            Value matrix;
            if (!EvaluateInto(node->GetArgument(0), stack, row, column, &matrix, error, depth + 1)) return false;
            return MatrixInverse(matrix, out, error);
        }
        default: {
            Value left, right;
            if (!EvaluateInto(node->GetArgument(0), stack, row, column, &left, error, depth + 1) ||
                !EvaluateInto(node->GetArgument(1), stack, row, column, &right, error, depth + 1))
                return false;
            return MatrixProduct(left, right, out, error);
        }
    }
}

// A function of one value called once for each element of its arguments, combined as an
// operator combines its operands: a single value serves every element, and an element that only
// some arguments have is #N/A.
bool CallForEachElement(Node* node, MutableArray* stack, uint32_t row, uint32_t column, Value* out,
                        WorksheetError* error, uint32_t depth) {
    const uint32_t count = node->GetArgumentCount();
    std::vector<Value> arguments(count);
    uint32_t rows = 1, columns = 1;
    for (uint32_t i = 0; i < count; ++i) {
        if (!EvaluateInto(node->GetArgument(i), stack, row, column, &arguments[i], error, depth + 1)) return false;
        rows = std::max(rows, arguments[i].rows);
        columns = std::max(columns, arguments[i].columns);
    }
    if (TooLarge(rows, columns, error)) return false;
    out->rows = rows;
    out->columns = columns;
    out->elements.reserve(size_t{rows} * columns);
    for (uint32_t r = 0; r < rows; ++r) {
        for (uint32_t c = 0; c < columns; ++c) {
            std::vector<Ref<Object>> cells;
            cells.reserve(count);
            bool shaped = true;
            for (const Value& argument : arguments) {
                const Element* element = ElementAt(argument, r, c);
                shaped = shaped && element;
                if (element) cells.push_back(Ref<Object>(ConstantCell(*element)));
            }
            if (!shaped) {
                out->elements.push_back(ErrorElement(ErrorNA));
                continue;
            }
            Ref<Cell> call = Cell::cell(node->GetParentWorksheet());
            call->SetFunctionValue(node->GetFunction(), std::move(cells));
            out->elements.push_back(ElementOf(call.get(), stack, row, column));
        }
    }
    return true;
}

bool EvaluateInto(CellBase* value, MutableArray* stack, uint32_t row, uint32_t column, Value* out,
                  WorksheetError* error, uint32_t depth) {
    *out = Value{};
    if (depth > kMaxDepth) {
        error->SetInvalidValue();
        return false;
    }
    if (value && value->GetType() == CellBase::ValueKindRange) {
        auto* range = dynamic_cast<CellRange*>(value);
        if (!range) {
            error->SetInvalidReference();
            return false;
        }
        return RangeElements(range, stack, row, column, out, error);
    }
    if (value && value->GetType() == CellBase::ValueKindArray) {
        if (auto* array = dynamic_cast<CellArray*>(value)) return ArrayElements(array, stack, row, column, out, error);
    }
    Ref<CalculatedCell> node = NodeOfOperand(value);
    if (node) {
        const int32_t kind = node->GetType();
        if (kind == Node::NodeRange || kind == Node::NodeArray ||
            (kind == Node::NodeConstant && Spreads(node->GetLHS(), depth + 1)))
            return EvaluateInto(node->GetLHS(), stack, row, column, out, error, depth + 1);
        if (IsArrayFunction(node.get()) && Spreads(value, depth))
            return ArrayFunction(node.get(), stack, row, column, out, error, depth);
        if (LookupFunctions::YieldsReference(value)) {
            // The range the call names, read as a written one; a call that names none is its error.
            WorksheetError own;
            const Ref<CellBase> reference = LookupFunctions::AsReference(value, stack, row, column, &own);
            if (!reference) {
                out->elements.push_back(ErrorElement(own.HasError() ? own.GetErrorType() : ErrorRef));
                return true;
            }
            if (reference->GetType() == CellBase::ValueKindRange)
                return EvaluateInto(reference.get(), stack, row, column, out, error, depth + 1);
            out->elements.push_back(ElementOf(reference.get(), stack, row, column));
            return true;
        }
        if (IsFunctionOfOneValue(node.get()) && Spreads(value, depth))
            return CallForEachElement(node.get(), stack, row, column, out, error, depth);
        if (IsElementOperator(kind) && Spreads(value, depth)) {
            if (kind == Node::NodeNegate || kind == Node::NodeUnaryPlus || kind == Node::NodePercent) {
                if (!EvaluateInto(node->GetRHS(), stack, row, column, out, error, depth + 1)) return false;
                for (Element& e : out->elements) e = Unary(kind, e);
                return true;
            }
            Value left, right;
            if (!EvaluateInto(node->GetLHS(), stack, row, column, &left, error, depth + 1) ||
                !EvaluateInto(node->GetRHS(), stack, row, column, &right, error, depth + 1))
                return false;
            return Combine(kind, left, right, stack, row, column, out, error);
        }
    }
    out->elements.push_back(ElementOf(value, stack, row, column));
    return true;
}

}  // namespace

bool IsArrayExpression(CellBase* value) {
    Ref<CalculatedCell> node = NodeOfOperand(value);
    return node &&
           (IsElementOperator(node->GetType()) || IsArrayFunction(node.get()) || IsFunctionOfOneValue(node.get())) &&
           Spreads(value);
}

bool IsSpreading(CellBase* value) { return Spreads(value); }

bool IsArrayOnlyFunction(const CalculatedCell* node) {
    return node && node->GetType() == Node::NodeFunction && IsArrayOnlyFunctionId(node->GetFunction());
}

bool IsArrayOnlyFunctionId(int32_t function) {
    switch (function) {
        case kArrayFunctionTranspose:
        case kArrayFunctionMatrixProduct:
        case kArrayFunctionInverse:
        case kArrayFunctionFrequency:
        case kArrayFunctionLinest:
        case kArrayFunctionTrend:
        case kArrayFunctionLogest:
        case kArrayFunctionGrowth: return true;
        default: return false;
    }
}

bool EvaluateFunction(CalculatedCell* node, MutableArray* stack, uint32_t row, uint32_t column, Value* out,
                      WorksheetError* error) {
    *out = Value{};
    if (!IsArrayOnlyFunction(node) || !IsArrayFunction(node)) {
        error->SetInvalidArgs();
        return false;
    }
    return ArrayFunction(node, stack, row, column, out, error, 0);
}

Ref<Cell> ConstantCell(const Element& element) {
    Ref<Cell> cell = Cell::cell(nullptr);
    if (element.type == CellBase::CellTypeText) {
        cell->SetType(CellBase::CellTypeText);
        cell->SetValueText_(element.text ? element.text : String::literal(u""));
    } else if (element.type != CellBase::CellTypeEmpty) {
        cell->SetNumericValue(element.number, element.type, 0);
    }
    return cell;
}

bool Evaluate(CellBase* value, MutableArray* stack, uint32_t row, uint32_t column, Value* out, WorksheetError* error) {
    return EvaluateInto(value, stack, row, column, out, error);
}

}  // namespace tsr::ArrayExpression
