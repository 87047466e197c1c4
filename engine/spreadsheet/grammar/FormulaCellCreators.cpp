#include "engine/spreadsheet/grammar/FormulaCellCreators.h"

#include "engine/foundation/RirizoReruzu_TextEdit.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellArray.h"
#include "engine/spreadsheet/grammar/ConstantCellCreators.h"
#include "engine/spreadsheet/grammar/DefinedNameCell.h"
#include "engine/spreadsheet/grammar/UnknownFunctionCell.h"
#include "platform/foundation/Null.h"

namespace tsr {

namespace RR = RirizoReruzu;

namespace {

Ref<CellBase> ValueOf(BNFResult* part, const String* text, BNFCreateObjectCookie* cookie) {
    return part ? cast<CellBase>(part->CreateObject_(text, cookie)) : nullptr;
}

Worksheet* SheetOf(BNFCreateObjectCookie* cookie) { return SpreadsheetBNFCreateObjectCookie::WorksheetOf(cookie); }

Ref<Object> EntryOf(Ref<CellBase> value) {
    if (!value) return Null::null();
    return value;
}

}  // namespace

Ref<Object> FormulaCellCreator::CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) {
    Ref<CellBase> value = ValueOf(result ? result->GetLastSubResult() : nullptr, text, cookie);
    if (!value) return nullptr;
    if (value->GetType() == CellBase::ValueKindReference) {
        Ref<Cell> cell = Cell::cell(SheetOf(cookie));
        cell->SetReferenceValue(std::move(value));
        return cell;
    }
    if (value->GetType() == CellBase::ValueKindRange) {
        Ref<Cell> cell = Cell::cell(SheetOf(cookie));
        cell->SetRangeValue(std::move(value));
        return cell;
    }
    // A name alone is held by a formula node, so that its cell is evaluated as every formula is.
    if (auto* cell = cast<Cell>(value.get());
        cell && cell->GetCellType() == CellBase::CellTypeFormula && !cast<DefinedNameCell>(cell))
        return value;
    Ref<Cell> cell = Cell::cell(SheetOf(cookie));
    cell->SetConstantValue(std::move(value));
    return cell;
}

Ref<Object> BracketedCellCreator::CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) {
    Ref<CellBase> value = ValueOf(result ? result->GetSubResult(1) : nullptr, text, cookie);
    if (!value) return nullptr;
    value->SetBracketed(true);
    return value;
}

Ref<Object> UnaryEquationCellCreator::CreateObject_(const String* text, BNFResult* result,
                                                    BNFCreateObjectCookie* cookie) {
    BNFResult* op = result ? result->GetSubResult(0) : nullptr;
    BNFResult* character = op ? op->GetSubResult(0) : nullptr;
    int32_t kind = 0;
    const std::u16string_view sign = character ? character->GetResultView(text) : std::u16string_view();
    if (!WorkbookHelper::IsUnaryOperatorString(sign, &kind)) return nullptr;
    Ref<CellBase> operand = ValueOf(result->GetLastSubResult(), text, cookie);
    Ref<Cell> cell = Cell::cell(SheetOf(cookie));
    cell->SetUnaryEquationValue(kind, std::move(operand));
    return cell;
}

Ref<Object> PercentEquationCellCreator::CreateObject_(const String* text, BNFResult* result,
                                                      BNFCreateObjectCookie* cookie) {
    if (!result || result->GetSubResultCount() < 2) return nullptr;
    Ref<CellBase> operand = ValueOf(result->GetSubResult(0), text, cookie);
    if (!operand) return nullptr;
    // The operand stands alone, so a bracketed chain in it is regrouped here and not with ours.
    if (operand->GetType() == CellBase::ValueKindCell) WorkbookHelper::SetupCellOperatorPrecedences(operand);
    for (size_t i = 1; i < result->GetSubResultCount(); ++i) {
        Ref<Cell> cell = Cell::cell(SheetOf(cookie));
        cell->SetUnaryEquationValue(CalculatedCell::NodePercent, std::move(operand));
        operand = std::move(cell);
    }
    return operand;
}

Ref<Object> BinaryEquationCellCreator::CreateObject_(const String* text, BNFResult* result,
                                                     BNFCreateObjectCookie* cookie) {
    if (!result || result->GetSubResultCount() < 3) return nullptr;
    Ref<CellBase> left = ValueOf(result->GetSubResult(0), text, cookie);
    Ref<CellBase> right = ValueOf(result->GetLastSubResult(), text, cookie);
    BNFResult* op = result->GetSubResult(1)->GetSubResult(0);
    int32_t kind = 0;
    // Read from the text in place: a sheet of formulas has an operator in most of them.
    const std::u16string_view sign = op ? op->GetResultView(text) : std::u16string_view();
    if (!WorkbookHelper::IsOperatorString(sign, &kind)) return nullptr;
    Ref<Cell> cell = Cell::cell(SheetOf(cookie));
    cell->SetEquationValue(std::move(left), kind, std::move(right));
    return cell;
}

Ref<Object> RangeEquationCellCreator::CreateObject_(const String* text, BNFResult* result,
                                                    BNFCreateObjectCookie* cookie) {
    if (!result || result->GetSubResultCount() < 3) return nullptr;
    Ref<CellBase> left = ValueOf(result->GetSubResult(0), text, cookie);
    Ref<CellBase> right = ValueOf(result->GetLastSubResult(), text, cookie);
    if (!left || !right) return nullptr;
    Ref<Cell> cell = Cell::cell(SheetOf(cookie));
    cell->SetEquationValue(std::move(left), CalculatedCell::NodeRangeOperator, std::move(right));
    return cell;
}

Ref<Object> FunctionCellCreator::CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) {
    if (!result || result->GetSubResultCount() == 0) return nullptr;
    const bool prefixed = result->GetSubResult(0)->GetNodeName() != u"FUNCTION_NAME";
    BNFResult* nameResult = result->GetSubResult(prefixed ? 1 : 0);
    const size_t listIndex = prefixed ? 3 : 2;
    if (!nameResult) return nullptr;
    Ref<MutableString> name = RR::TrimString(nameResult->GetResultText(text));

    Ref<MutableArray> arguments = MutableArray::create();
    if (result->GetSubResultCount() != listIndex + 1) {
        AddArgumentListArgument(text, result->GetSubResult(listIndex), arguments, cookie);
    }
    int32_t function = -1;
    if (!WorkbookHelper::IsFunctionName(name, &function)) {
        return make<UnknownFunctionCell>(SheetOf(cookie), name, arguments);
    }
    Ref<Cell> cell = Cell::cell(SheetOf(cookie));
    cell->SetFunctionValue(function, arguments);
    return cell;
}

void FunctionCellCreator::AddArgumentListArgument(const String* text, BNFResult* argumentList, MutableArray* arguments,
                                                  BNFCreateObjectCookie* cookie) {
    if (!argumentList || !arguments) return;
    // ARGUMENT_LIST is an argument followed by any number of (separator, argument) pairs, where
    // any argument may be empty. An empty one is kept as missing (null), so that F(,1) has two
    // arguments and F() none.
    auto add = [&](BNFResult* argument) {
        Ref<CellBase> value = argument ? ValueOf(argument, text, cookie) : nullptr;
        if (value && value->GetType() == CellBase::ValueKindCell) WorkbookHelper::SetupCellOperatorPrecedences(value);
        arguments->addObject(EntryOf(std::move(value)));
    };
    const size_t count = argumentList->GetSubResultCount();
    for (size_t i = 0; i < count; ++i) {
        BNFResult* part = argumentList->GetSubResult(i);
        if (part->GetNodeName() != u"ARGUMENT_LIST_X") {
            add(part);
            continue;
        }
        if (i == 0) add(nullptr);
        add(part->GetSubResultCount() > 1 ? part->GetLastSubResult() : nullptr);
    }
}

Ref<Object> ArrayCellCreator::CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) {
    Ref<MutableArray> rows = MutableArray::create();
    SetupArray(result ? result->GetSubResult(1) : nullptr, rows, text, cookie);
    return CellArray::cellArray(SheetOf(cookie), rows);
}

void ArrayCellCreator::SetupArray(BNFResult* rows, MutableArray* rowList, const String* text,
                                  BNFCreateObjectCookie* cookie) {
    if (!rows || !rowList) return;
    auto addRow = [&](BNFResult* rowResult) {
        Ref<MutableArray> row = MutableArray::create();
        if (rowResult) {
            for (size_t i = 0; i < rowResult->GetSubResultCount(); ++i)
                SetupRow(row, rowResult->GetSubResult(i), text, cookie);
        }
        rowList->addObject(row);
    };
    for (size_t i = 0; i < rows->GetSubResultCount(); ++i) {
        BNFResult* part = rows->GetSubResult(i);
        addRow(part->GetNodeName() == u"ARRAY_ROWS_X" ? part->GetLastSubResult() : part);
    }
}

void ArrayCellCreator::SetupRow(MutableArray* row, BNFResult* values, const String* text,
                                BNFCreateObjectCookie* cookie) {
    if (!row || !values) return;
    for (size_t i = 0; i < values->GetSubResultCount(); ++i) {
        BNFResult* part = values->GetSubResult(i);
        BNFResult* value = part->GetNodeName() == u"ARRAY_VALUES_X" ? part->GetLastSubResult() : part;
        row->addObject(EntryOf(ValueOf(value, text, cookie)));
    }
}

}  // namespace tsr
