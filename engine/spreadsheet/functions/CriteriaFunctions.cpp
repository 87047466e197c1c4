#include "engine/spreadsheet/functions/CriteriaFunctions.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/cells/CellReference.h"
#include "engine/spreadsheet/formula/FormulaEvaluation.h"
#include "engine/spreadsheet/functions/ArgumentValues.h"
#include "engine/spreadsheet/functions/StatisticalKernels.h"
#include "engine/spreadsheet/grammar/BNFHelper.h"
#include "platform/foundation/TextServices.h"

namespace tsr::CriteriaFunctions {

namespace AV = ArgumentValues;
namespace RR = RirizoReruzu;

namespace {

int32_t ErrorCodeOfText(std::u16string_view text) {
    static const struct {
        const char16_t* text;
        int32_t code;
    } kErrors[] = {{u"#NULL!", 1}, {u"#DIV/0!", 2}, {u"#VALUE!", 3}, {u"#REF!", 4},
                   {u"#NAME?", 5}, {u"#NUM!", 6},   {u"#N/A", 7}};
    for (const auto& e : kErrors) {
        if (text::EqualIgnoringCase(text, e.text)) return e.code;
    }
    return 0;
}

// The top-left corner and the sheet of a reference or range argument; false for anything else.
bool Corner(CellBase* value, Worksheet** sheet, uint32_t* row, uint32_t* column) {
    if (RR::IsNull(value)) return false;
    if (value->GetType() == CellBase::ValueKindReference) {
        auto* reference = static_cast<CellReference*>(value);
        *sheet = reference->GetRefWorksheet();
        *row = static_cast<uint32_t>(std::max(reference->GetRow(), 0));
        *column = static_cast<uint32_t>(std::max(reference->GetCol(), 0));
        return reference->GetValid();
    }
    if (value->GetType() == CellBase::ValueKindRange) {
        auto* range = static_cast<CellRange*>(value);
        *sheet = range->GetRefWorksheet();
        *row = range->GetTopRow();
        *column = range->GetLeftCol();
        return range->GetValid();
    }
    return false;
}

// A number in the forms a cell takes typed text as a number: a percentage ("12%"), an amount
// with a currency symbol ("$12"), as a spreadsheet reads the operand of a criterion.
bool NumberAsTyped(const String* text, double* value) {
    const Ref<Cell> typed = cast<Cell>(BNFHelper::CellFromText(nullptr, text, nullptr));
    if (!typed || typed->GetCellType() != CellBase::CellTypeNumber) return false;
    *value = typed->GetNumber_();
    return true;
}

}  // namespace

int32_t GetOperatorType(const String* text, Ref<String>* operand) {
    const std::u16string_view t = text ? text->view() : std::u16string_view();
    struct Operator {
        std::u16string_view symbol;
        int32_t type;
    };
    static const Operator kOperators[] = {
        {u">=", CellCriteria::CriteriaGreaterEqual}, {u"<=", CellCriteria::CriteriaLessEqual},
        {u"<>", CellCriteria::CriteriaNotEqual},     {u">", CellCriteria::CriteriaGreater},
        {u"<", CellCriteria::CriteriaLess},          {u"=", CellCriteria::CriteriaEqual}};
    for (const Operator& op : kOperators) {
        if (t.starts_with(op.symbol)) {
            *operand = String::create(t.substr(op.symbol.size()));
            return op.type;
        }
    }
    *operand = String::create(t);
    return -1;
}

Ref<CellCriteria> CriteriaFromText(const String* text) {
    Ref<String> operand;
    int32_t type = GetOperatorType(text, &operand);
    if (type < 0) type = CellCriteria::CriteriaEqual;
    const std::u16string& o = operand->u16();
    if (o.empty()) return make<CellCriteria>(type, CellBase::CellTypeEmpty, 0.0);
    double value = 0.0;
    if (AV::NumberFromText(o, &value) || NumberAsTyped(operand, &value))
        return make<CellCriteria>(type, CellBase::CellTypeNumber, value, operand.get());
    if (text::EqualIgnoringCase(o, u"TRUE")) return make<CellCriteria>(type, CellBase::CellTypeLogical, 1.0);
    if (text::EqualIgnoringCase(o, u"FALSE")) return make<CellCriteria>(type, CellBase::CellTypeLogical, 0.0);
    if (const int32_t code = ErrorCodeOfText(o)) return make<CellCriteria>(type, CellBase::CellTypeError, code);
    if (AV::SerialFromText(o, &value, false)) return make<CellCriteria>(type, CellBase::CellTypeDateTime, value);
    if (type == CellCriteria::CriteriaEqual) type = CellCriteria::CriteriaMatch;
    if (type == CellCriteria::CriteriaNotEqual) type = CellCriteria::CriteriaNoMatch;
    return make<CellCriteria>(type, operand);
}

Ref<CellCriteria> CriteriaFromArgument(CellBase* argument, MutableArray* stack) {
    if (RR::IsNull(argument) || argument->GetType() == CellBase::ValueKindRange ||
        argument->GetType() == CellBase::ValueKindArray) {
        return nullptr;
    }
    // A fresh stack: the criterion does not depend on the cells being tested.
    (void)stack;
    Ref<MutableArray> fresh = MutableArray::create();
    WorksheetError error;
    const int32_t type = argument->GetBaseType(fresh, &error);
    if (type == CellBase::CellTypeText) {
        Ref<String> text = argument->newValue(nullptr, true, fresh, 0, 0, &error);
        if (error.HasError()) return nullptr;
        return CriteriaFromText(text);
    }
    if (type == CellBase::BaseTypeUnset) return nullptr;
    const double value = argument->GetNumberValue(fresh, 0, 0, false, &error);
    // An empty criteria cell stands for 0.
    if (type == CellBase::CellTypeEmpty)
        return make<CellCriteria>(CellCriteria::CriteriaEqual, CellBase::CellTypeNumber, 0.0);
    return make<CellCriteria>(CellCriteria::CriteriaEqual, type, value);
}

double CountIf(const FunctionCall& call, CellCriteria* criteria) {
    if (!criteria) {
        call.error->SetInvalidValue();
        return 0.0;
    }
    double count = 0.0;
    for (size_t i = 0; i + 1 < call.Count(); ++i) {
        if (criteria->Match(call.args[i], call.stack)) count += 1.0;
    }
    // A range reaches the call as its stored cells only; its other positions are empty cells,
    // counted here when an empty cell meets the criterion.
    CellBase* source = call.written.empty() ? nullptr : call.written.front();
    if (source && source->GetType() == CellBase::ValueKindRange && criteria->Match(nullptr, call.stack)) {
        auto* range = static_cast<CellRange*>(source);
        const uint64_t stored = range->ForEachStoredCell([](uint32_t, uint32_t, Cell*) { return true; });
        count += static_cast<double>(range->GetPositionCount() - stored);
    }
    return count;
}

double SumIf(const FunctionCall& call, CellCriteria* criteria) {
    if (!criteria) {
        call.error->SetInvalidValue();
        return 0.0;
    }
    Worksheet* sumSheet = nullptr;
    uint32_t sumRow = 0, sumColumn = 0;
    const bool hasSumRange = call.Count() >= 3;
    if (hasSumRange && !Corner(call.At(2), &sumSheet, &sumRow, &sumColumn)) {
        call.error->SetInvalidArgs();
        return 0.0;
    }
    Worksheet* sheet = nullptr;
    uint32_t top = 0, left = 0;
    CellBase* source = call.At(0);
    if (!Corner(source, &sheet, &top, &left)) {
        call.error->SetInvalidArgs();
        return 0.0;
    }
    if (!sheet) return 0.0;
    double sum = 0.0;
    auto visit = [&](uint32_t row, uint32_t column) {
        const Ref<Cell> cell = sheet->GetCell(column, row);
        if (!criteria->Match(cell, call.stack)) return true;
        Ref<Cell> summed = cell;
        uint32_t summedRow = row, summedColumn = column;
        if (hasSumRange) {
            const uint64_t r = static_cast<uint64_t>(sumRow) + (row - top);
            const uint64_t c = static_cast<uint64_t>(sumColumn) + (column - left);
            summedRow = static_cast<uint32_t>(r);
            summedColumn = static_cast<uint32_t>(c);
            summed = (sumSheet && r < Worksheet::kMaxRows && c < Worksheet::kMaxCols)
                         ? sumSheet->GetCell(summedColumn, summedRow)
                         : nullptr;
        }
        if (!summed) return true;
        FormulaEvaluation::NoteCellPlace(summed.get(), summedRow, summedColumn);
        WorksheetError error;
        const int32_t type = summed->GetBaseType(call.stack, &error);
        if (type != CellBase::CellTypeNumber && type != CellBase::CellTypeDateTime) return true;
        const double value = summed->GetNumberValue(call.stack, call.row, call.column, false, &error);
        if (!error.HasError()) sum += value;
        return true;
    };
    if (source->GetType() == CellBase::ValueKindReference) {
        visit(top, left);
    } else {
        // Only stored cells can match and be added, except that an empty position which meets the
        // criterion adds its stored partner in the sum range: those positions join the walk, in
        // the same row-by-row order, so the sum is added up as a walk of every position would.
        auto* range = static_cast<CellRange*>(source);
        if (!hasSumRange || !sumSheet || !criteria->Match(nullptr, call.stack)) {
            range->ForEachStoredCell([&](uint32_t row, uint32_t column, Cell*) { return visit(row, column); });
            return sum;
        }
        std::vector<std::pair<uint32_t, uint32_t>> positions;
        range->ForEachStoredCell([&](uint32_t row, uint32_t column, Cell*) {
            positions.emplace_back(row, column);
            return true;
        });
        const uint64_t bottom = uint64_t{sumRow} + range->GetHeight() - 1;
        const uint64_t right = uint64_t{sumColumn} + range->GetWidth() - 1;
        const Ref<CellRange> partner = CellRange::cellRange(
            sumSheet, sumSheet, static_cast<int32_t>(sumColumn), static_cast<int32_t>(sumRow),
            static_cast<int32_t>(std::min<uint64_t>(right, Worksheet::kMaxCols - 1)),
            static_cast<int32_t>(std::min<uint64_t>(bottom, Worksheet::kMaxRows - 1)), false, false, false, false);
        partner->ForEachStoredCell([&](uint32_t row, uint32_t column, Cell*) {
            positions.emplace_back(top + (row - sumRow), left + (column - sumColumn));
            return true;
        });
        std::sort(positions.begin(), positions.end());
        positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
        for (const auto& [row, column] : positions) visit(row, column);
    }
    return sum;
}

namespace {

// A written range or reference as its sheet, top-left corner and size; false for anything else.
struct CriteriaBlock {
    Worksheet* sheet = nullptr;
    uint32_t top = 0, left = 0, height = 1, width = 1;
    CellRange* range = nullptr;
};

bool blockOf(CellBase* value, CriteriaBlock* block) {
    if (!Corner(value, &block->sheet, &block->top, &block->left)) return false;
    if (value->GetType() == CellBase::ValueKindRange) {
        block->range = static_cast<CellRange*>(value);
        block->height = block->range->GetHeight();
        block->width = block->range->GetWidth();
    }
    return true;
}

// The cell of the block at an offset from its corner; none past the sheet.
Ref<Cell> cellOfBlock(const CriteriaBlock& block, uint32_t rowOffset, uint32_t columnOffset) {
    const uint64_t row = uint64_t{block.top} + rowOffset, column = uint64_t{block.left} + columnOffset;
    if (!block.sheet || row >= Worksheet::kMaxRows || column >= Worksheet::kMaxCols) return nullptr;
    Ref<Cell> cell = block.sheet->GetCell(static_cast<uint32_t>(column), static_cast<uint32_t>(row));
    if (cell) FormulaEvaluation::NoteCellPlace(cell.get(), static_cast<uint32_t>(row), static_cast<uint32_t>(column));
    return cell;
}

}  // namespace

double MultipleCriteria(int32_t function, const FunctionCall& call) {
    // Where the pairs of range and criterion start, and which argument holds the values.
    const bool averageIf = function == kAVERAGEIF;
    const size_t firstPair = function == kCOUNTIFS || averageIf ? 0 : 1;
    // AVERAGEIF without a range to average averages the range it tests.
    const bool hasValues = function != kCOUNTIFS;
    const size_t valuesAt = averageIf ? (call.Count() >= 3 ? 2 : 0) : 0;
    const size_t pairEnd = averageIf ? 2 : call.Count();
    if (pairEnd <= firstPair || (pairEnd - firstPair) % 2 != 0) {
        call.error->SetInvalidArgs();
        return 0.0;
    }
    std::vector<CriteriaBlock> blocks;
    std::vector<Ref<CellCriteria>> criteria;
    for (size_t i = firstPair; i < pairEnd; i += 2) {
        CriteriaBlock block;
        Ref<CellCriteria> criterion = CriteriaFromArgument(call.At(i + 1), call.stack);
        if (!blockOf(call.At(i), &block) || !criterion) {
            call.error->SetInvalidValue();
            return 0.0;
        }
        if (!blocks.empty() && (block.height != blocks.front().height || block.width != blocks.front().width)) {
            call.error->SetInvalidValue();
            return 0.0;
        }
        blocks.push_back(block);
        criteria.push_back(std::move(criterion));
    }
    CriteriaBlock values;
    if (hasValues) {
        if (!blockOf(call.At(valuesAt), &values)) {
            call.error->SetInvalidValue();
            return 0.0;
        }
        if (!averageIf && (values.height != blocks.front().height || values.width != blocks.front().width)) {
            call.error->SetInvalidValue();
            return 0.0;
        }
    }
    double sum = 0.0, count = 0.0;
    const auto visit = [&](uint32_t rowOffset, uint32_t columnOffset) {
        for (size_t i = 0; i < blocks.size(); ++i) {
            const Ref<Cell> cell = cellOfBlock(blocks[i], rowOffset, columnOffset);
            if (!criteria[i]->Match(cell, call.stack)) return;
        }
        if (!hasValues) {
            count += 1.0;
            return;
        }
        const Ref<Cell> cell = cellOfBlock(values, rowOffset, columnOffset);
        if (!cell) return;
        WorksheetError error;
        const int32_t type = cell->GetBaseType(call.stack, &error);
        if (type != CellBase::CellTypeNumber && type != CellBase::CellTypeDateTime) return;
        const double value = cell->GetNumberValue(call.stack, call.row, call.column, false, &error);
        if (error.HasError()) return;
        sum += value;
        count += 1.0;
    };
    // A criterion an empty cell does not meet leaves only its range's stored cells to visit.
    size_t driver = blocks.size();
    for (size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i].range && !criteria[i]->Match(nullptr, call.stack)) driver = i;
    if (driver < blocks.size()) {
        const CriteriaBlock& block = blocks[driver];
        block.range->ForEachStoredCell([&](uint32_t row, uint32_t column, Cell*) {
            visit(row - block.top, column - block.left);
            return true;
        });
    } else {
        const CriteriaBlock& first = blocks.front();
        for (uint32_t r = 0; r < first.height; ++r)
            for (uint32_t c = 0; c < first.width; ++c) visit(r, c);
    }
    if (function == kCOUNTIFS) return count;
    if (function == kSUMIFS) return sum;
    if (count == 0.0) {
        call.error->SetDivByZero();
        return 0.0;
    }
    return sum / count;
}

namespace {

// A header's text as a field name.
std::u16string databaseHeaderText(const Ref<Cell>& cell, const FunctionCall& call) {
    if (!cell) return std::u16string();
    WorksheetError error;
    const Ref<String> text = cell->newValue(nullptr, true, call.stack, call.row, call.column, &error);
    return text && !error.HasError() ? text->u16() : std::u16string();
}

// The database's column (from 0) a header text names; -1 for none.
int64_t databaseColumnNamed(const CriteriaBlock& database, const std::u16string& name, const FunctionCall& call) {
    for (uint32_t c = 0; c < database.width; ++c)
        if (!name.empty() && text::EqualIgnoringCase(databaseHeaderText(cellOfBlock(database, 0, c), call), name))
            return c;
    return -1;
}

}  // namespace

double Database(int32_t function, const FunctionCall& call) {
    CriteriaBlock database, conditions;
    if (!blockOf(call.At(0), &database) || !blockOf(call.At(2), &conditions) || database.height < 1 ||
        conditions.height < 1) {
        call.error->SetInvalidValue();
        return 0.0;
    }
    // The field: a header's name, or a column counted from 1; none for the counts alone.
    const bool counting = function == 2000 || function == 2008;
    int64_t field = -1;
    if (CellBase* written = call.At(1)) {
        WorksheetError error;
        const int32_t type = written->GetBaseType(call.stack, &error);
        if (type == CellBase::CellTypeText) {
            field =
                databaseColumnNamed(database, AV::Text(written, call.stack, call.row, call.column, call.error), call);
        } else if (type != CellBase::CellTypeEmpty) {
            const double number = AV::Number(written, call.stack, call.row, call.column, call.error);
            field = number >= 1 && number <= database.width ? static_cast<int64_t>(number) - 1 : -1;
        }
        if (Failed(call)) return 0.0;
        if (field < 0 && !(counting && type == CellBase::CellTypeEmpty)) {
            call.error->SetInvalidValue();
            return 0.0;
        }
    } else if (!counting) {
        call.error->SetInvalidValue();
        return 0.0;
    }
    // Each criteria row: its criteria and the database columns they test. A header that names no
    // column makes its row's criteria meet nothing but an empty cell's.
    std::vector<int64_t> columns;
    for (uint32_t c = 0; c < conditions.width; ++c)
        columns.push_back(databaseColumnNamed(database, databaseHeaderText(cellOfBlock(conditions, 0, c), call), call));
    struct Condition {
        int64_t column;
        Ref<CellCriteria> criteria;
    };
    std::vector<std::vector<Condition>> alternatives;
    for (uint32_t r = 1; r < conditions.height; ++r) {
        std::vector<Condition> row;
        for (uint32_t c = 0; c < conditions.width; ++c) {
            const Ref<Cell> cell = cellOfBlock(conditions, r, c);
            WorksheetError error;
            if (!cell || cell->GetBaseType(call.stack, &error) == CellBase::CellTypeEmpty) continue;
            Ref<CellCriteria> criteria = CriteriaFromArgument(cell.get(), call.stack);
            if (criteria) row.push_back({columns[c], std::move(criteria)});
        }
        alternatives.push_back(std::move(row));
    }
    std::vector<double> numbers;
    double filled = 0.0;
    // Records past the sheet's stored rows are empty and hold nothing to fold.
    uint64_t records = database.height - 1;
    if (database.sheet)
        records = std::min<uint64_t>(records, database.sheet->GetRowCount() > database.top
                                                  ? database.sheet->GetRowCount() - database.top - 1
                                                  : 0);
    for (uint32_t r = 1; r <= records; ++r) {
        bool meets = alternatives.empty();
        for (const std::vector<Condition>& row : alternatives) {
            bool all = true;
            for (const Condition& condition : row) {
                const Ref<Cell> cell =
                    condition.column < 0 ? nullptr : cellOfBlock(database, r, static_cast<uint32_t>(condition.column));
                if (condition.column < 0 || !condition.criteria->Match(cell, call.stack)) {
                    all = false;
                    break;
                }
            }
            if (all) {
                meets = true;
                break;
            }
        }
        if (!meets) continue;
        if (field < 0) {
            filled += 1.0;
            numbers.push_back(0.0);
            continue;
        }
        const Ref<Cell> cell = cellOfBlock(database, r, static_cast<uint32_t>(field));
        WorksheetError error;
        const int32_t type = cell ? cell->GetBaseType(call.stack, &error) : CellBase::CellTypeEmpty;
        if (type == CellBase::CellTypeEmpty) continue;
        filled += 1.0;
        if (type != CellBase::CellTypeNumber && type != CellBase::CellTypeDateTime) continue;
        const double value = cell->GetNumberValue(call.stack, call.row, call.column, false, &error);
        if (!error.HasError()) numbers.push_back(value);
    }
    // The database functions' ids in SUBTOTAL's numbers of the same aggregates.
    static constexpr int32_t kDatabaseAggregates[] = {2, 9, 1, 5, 4, 7, 10, 11, 3, 8};
    const FunctionKernels::KernelResult result =
        FunctionKernels::Aggregate(kDatabaseAggregates[function - kFirstDatabaseFunction], numbers, filled);
    if (!result.ok()) {
        call.error->SetErrorType(result.error);
        return 0.0;
    }
    return result.value;
}

}  // namespace tsr::CriteriaFunctions
